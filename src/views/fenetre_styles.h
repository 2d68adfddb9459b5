// The styles window `special_cassora`: one of the three dockable tool windows.
//
// In Global by List, Global Hover and Local mode it shows the styles list
// `ListView1` (one row per element, with a check box that highlights the
// element in the preview), the inspector page of the selected element or
// style in the browser `WebBrowser1`, and eleven one-button toolbars
// `Toolbar2(0)` to `Toolbar2(10)`: the five grouping criteria (toggle buttons
// acting as one radio group), highlight all, highlight none, highlight colour
// of the selected element, cancel the frozen hover style, Apply the Style and
// rename the selected style.
//
// Its title bar, frame, docking and resize bookkeeping are the dock
// manager's (mainwindow/gestion_ancrage.h): the window registers as dockable
// window 5 when it loads and lays its own content out inside contentsRect().
// Layout rules are in twips (15 to a pixel), measured as the designed window
// measures them: from the top of the title bar, 225 twips high.
#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>
#include <array>
#include <cstdint>

class QTreeWidget;
class QTreeWidgetItem;
class QToolBar;
class QWebEngineView;
class QWebChannel;

namespace cassora {

// ---- Layout, in twips -------------------------------------------------------------

// Height of the title bar above the content.
inline constexpr int hauteur_titre_styles = 225;

// Where the controls go. Holders and the panel in the window's inner frame;
// list, browser and splitter inside the panel.
struct DispositionFenetreStyles {
  std::array<QRect, 11> supports;  // toolbar holders Picture1(0..10)
  int colonne = 360;               // width taken by the holders: 360 one column, 710 two
  QRect panneau;                   // Picture88
  QRect liste;                     // ListView1
  QRect navigateur;                // WebBrowser1
  QRect separateur;                // splitterH (out of sight side by side)
  bool cote_a_cote = false;        // list and browser side by side
};

// The layout for the inner width and height (w, h) and the outer width and
// height (wo, ho): one column of holders when h is 4050 or more, side by side
// when wo is over 6000.
DispositionFenetreStyles disposer_fenetre_styles(int w, int h, int wo, int ho);

// One move of the splitter while it is dragged: `haut` its top in the panel,
// `y` the pointer inside it, `hauteur_liste` and `haut_navigateur` the list's
// height and the browser's top before the move.
struct DeplacementSeparateur {
  QRect separateur;
  QRect liste;
  QRect navigateur;
  bool fin_glisse = false;  // the splitter hit a limit: the drag ends
};
DeplacementSeparateur deplacer_separateur(int w, int h, int wo, int haut, int y, int hauteur_liste,
                                          int haut_navigateur);

// ---- The window ---------------------------------------------------------------------

class FenetreStyles : public QWidget {
  Q_OBJECT

 public:
  explicit FenetreStyles(QWidget* parent = nullptr);
  ~FenetreStyles() override;

  QTreeWidget* liste() const { return m_liste; }
  QWebEngineView* navigateur() const { return m_navigateur; }
  QToolBar* barre(int i) const { return m_barres[static_cast<std::size_t>(i)]; }
  QWidget* separateur() const { return m_separateur; }

  // Lays the window out from its current size (`special_cassora_resize`).
  void special_cassora_resize();

  // The handlers, also driven by the tests.
  void Toolbar2_ButtonClick(int index);
  void ListView1_ColumnClick(int colonne);
  void ListView1_ItemClick(QTreeWidgetItem* ligne);
  // Reads the check boxes after a click in the list (`TrouvItemsChecked`).
  void TrouvItemsChecked();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* objet, QEvent* event) override;

 private:
  void init_special_cassora();
  void Monge();
  void placer(QWidget* controle, const QRect& twips, const QPoint& origine);
  void Toolbar2_MouseMove(int index);
  bool splitterH_Souris(QEvent* event);
  void lier_page_inspecteur();

  std::array<QWidget*, 11> m_supports{};
  std::array<QToolBar*, 11> m_barres{};
  QWidget* m_panneau = nullptr;
  QTreeWidget* m_liste = nullptr;
  QWebEngineView* m_navigateur = nullptr;
  QWidget* m_separateur = nullptr;
  QWebChannel* m_canal = nullptr;
  // The left button is held down on the splitter.
  bool m_glisse_separateur = false;
  // The sort column and order before the header press being handled.
  int m_colonne_tri_avant = 0;
  Qt::SortOrder m_ordre_tri_avant = Qt::DescendingOrder;
};

// Loads the styles window when it is not loaded (a child of the main window,
// registered in fenetres_outils() and with the dock manager); returns it.
FenetreStyles* charger_fenetre_styles();
// The window, or none while it is not loaded.
FenetreStyles* fenetre_styles();

// Tooltips of buttons 5 to 10 (texts 230, 231, 234, 509, 161, 164) and of the
// title bar (text 218).
void textes_fenetre_styles();
// Tooltips of the criterion buttons 0 to 4 for each mode: texts 415 to 419
// (Global by List and Local), 430 to 434 (Global Hover, which also disables
// buttons 5 to 7).
void textes_tri_styles_mode_liste();
void textes_tri_styles_mode_local();
void textes_tri_styles_mode_survol();

// Fills the texts entries of textes_fenetres_outils() for this window and the
// services of the inspector page and of the edits (edition_elements.h).
void inscrire_services_fenetre_styles();

}  // namespace cassora
