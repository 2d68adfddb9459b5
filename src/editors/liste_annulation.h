// The undo/redo history list `undo_redo_prolo`: a small drop-down list of the
// changes of the global mode that can be undone (or redone), in the order in
// which they would be applied. Moving the pointer down the list highlights
// rows 1 to k and shows k; a click applies those k entries through the
// engine and closes the window. Keyboard moves in the list disarm the click.
//
// Opened by the Undo and Redo commands in Global by List and Global Hover
// (afficher_undo_redo); a new window at each opening, destroyed when it
// closes; modal by hand while open. Closing it without a click (its close
// box, or Escape) changes nothing.
#pragma once

#include <QWidget>
#include <cstdint>

class QLabel;
class QTreeWidget;

namespace cassora {

class ListeAnnulation : public QWidget {
  Q_OBJECT

 public:
  // Builds the window and runs its Load: modal, columns, rows, label.
  ListeAnnulation();
  ~ListeAnnulation() override;

  QTreeWidget* liste() const { return m_listview1; }
  QLabel* etiquette() const { return m_label1; }
  std::int16_t nombre_survole() const { return m_nombre_survole; }
  bool survol_arme() const { return m_survol_arme == -1; }

  // Hover selection down to row `ligne` (1-based): rows 1 to ligne selected,
  // the label showing the count, the click armed.
  void trouveritem(int ligne);
  // A click on row `ligne` (1-based); applies only while armed.
  void ListView1_ItemClick(int ligne);

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override;
  void closeEvent(QCloseEvent* evenement) override;
  void keyPressEvent(QKeyEvent* evenement) override;
  void mouseMoveEvent(QMouseEvent* evenement) override;

 private:
  void charger();
  void listview_undoredo_preparer();
  void remplit_les_trucs();
  void appeler_undo_physique(int nombre);
  void afficher_compte(int nombre);

  QTreeWidget* m_listview1;
  QLabel* m_label1;
  // Rows highlighted from the top by the pointer.
  std::int16_t m_nombre_survole = 0;
  // -1 once the pointer has moved over a row: a click applies only then.
  std::int16_t m_survol_arme = 0;
  bool m_fermee = false;
};

// The open history list; nullptr while it is closed.
ListeAnnulation* fenetre_liste_annulation();

// Sets liste_annuler (-1 undo, 0 redo) and shows the history list.
void afficher_undo_redo(bool annuler);

}  // namespace cassora
