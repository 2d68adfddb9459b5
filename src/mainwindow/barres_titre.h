// Home-made title bars of the tool windows without a system caption.
//
// The bar `picTitle` runs along the top edge of its window, 225 twips high,
// in the active-title colour, and shows the window's name (the same text as
// its tooltip). It holds an icon `PP(1)` at its left end, a small picture
// `PP(0)` at its right end and, in the dockable windows, three arrows
// `PPNabla(0..2)` laid on top of each other left of PP(0): 0 rolls a floating
// window up, 1 unrolls it, 2 is shown alone on a docked window and does
// nothing. The arrow on top of the stacking order is the one that can be seen
// and clicked.
//
// In a dockable window the bar, PP(0) and PP(1) drag the window with the left
// button, and releasing any button hands it to the dock manager
// (ancrage_glisser.h). In a fixed dialog (the font-list composer) the bar and
// PP(1) drag it, and PP(0) is its close box.
#pragma once

#include <QPoint>
#include <QWidget>
#include <array>

class QToolButton;

namespace cassora {

class BarreTitre : public QWidget {
  Q_OBJECT

 public:
  // The bar of a dockable window (`numero` 1, 4 or 5), or of a fixed dialog
  // (`numero` 0: a close box, no arrows, no docking).
  BarreTitre(QWidget* fenetre, int numero);

  QWidget* PP(int i) const { return m_pp[i]; }
  QToolButton* PPNabla(int i) const { return m_nabla[i]; }
  int numero() const { return m_numero; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* objet, QEvent* event) override;

 private:
  void PPNabla_Click(int index);

  QWidget* m_fenetre;
  int m_numero;
  std::array<QWidget*, 2> m_pp{};
  std::array<QToolButton*, 3> m_nabla{};
  QPoint m_debut_glisse;           // where the last press on the bar was, in the pressed control
  bool m_appui_sur_barre = false;  // a button went down on the bar and is not released yet
};

// The bar of a window; nullptr when it has none.
BarreTitre* barre_titre(const QWidget* fenetre);

// Gives a dockable window its bar (called by inscrire_fenetre_ancrable).
BarreTitre* installer_barre_titre(QWidget* fenetre, int numero);

// Lays out the bar of dockable window `numero` (1, 4, 5; any other number
// changes nothing) from its record: the arrows shown by its dock state and the
// one on top by its rolled-up state, PP(0) 262 twips from the inner right
// edge, the arrows 454 twips from it, PP(1) at the left (157 twips wide in the
// page list window, 202 in the others).
void placer_boutons_barre_titre(int numero);

// The bar's tooltip in the interface language: "Edit Styles Properties",
// "&Pages List" or "Sort Styles". The owners' text procedures call it again
// after a change of language.
void textes_barre_titre(QWidget* fenetre);

// Gives a fixed dialog without caption (the font-list composer) a title bar
// that drags it, with the close box PP(0) 350 twips left of the window's outer
// right edge: a click on it closes the window (close(), so the window's own
// closing runs). The window's content is kept below the bar through its
// contents margins. Returns the bar.
BarreTitre* installer_barre_titre_fixe(QWidget* fenetre);

}  // namespace cassora
