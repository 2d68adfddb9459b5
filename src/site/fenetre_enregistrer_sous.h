// The save-as window `enregistre_sous`: where a project is saved.
//
// The user picks a parent folder in a folder tree of the places that can take
// a new file, and types the name of a new folder, which the save creates. OK
// stores the output folder (`etat_projet().dossier_sortie` and its two parts)
// and runs the save; when the window was opened by the Close command or by
// the quit procedure, that command runs again afterwards. The window makes
// itself modal and takes its place from window record 7.
//
// OK is offered only when a parent is chosen and the parent followed by the
// name is free (no folder, file or link of that name), or is the project's own
// output folder (saved again), and the result lies neither inside the work
// folder nor inside the site folder that was opened.
//
// While OK is refused for a folder the user named, the label that shows the
// new folder's path tells why instead, naming the folder.
//
// Closing the window from its title bar counts as Cancel: the Close or quit
// that opened it is dropped, so that a later save does not close the project
// or end the program unasked.
#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>

#include "site/core/analyse_programme.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidgetItem;

namespace cassora {

class ArbreDossiers;

// Whether a folder name holds a character refused in names:
// * / | < > ? : \ and the double quote.
bool nom_dossier_interdit(const QString& nom);

// The longest new folder name accepted under `parent` (its text, closing '/'
// included) for a site whose longest path below its root is
// `longueur_chemin_max`: 253 - parent length - longueur_chemin_max.
int longueur_nom_permise(const QString& parent, std::int32_t longueur_chemin_max);

// Why OK is refused for parent `parent` (closing '/' included, empty when
// none is chosen) and name `nom` (see the file comment).
enum class RefusSortie {
  aucun,          // OK is offered
  incomplet,      // no parent chosen, or no name typed (empty, "." or "..")
  existe,         // a folder, a file or a link of that name is there already
  chevauchement,  // the folder would lie in the site or the work folder, or hold one
};
RefusSortie refus_sortie(const QString& parent, const QString& nom);

// Whether OK may be pressed for parent `parent` and name `nom`.
bool sortie_possible(const QString& parent, const QString& nom);

// The output folder of a parent and a name: the parent followed directly by
// the name, without the closing '/' (the root folder keeps it).
QString dossier_sortie_de(const QString& parent, const QString& nom);

class EnregistreSous : public QWidget {
  Q_OBJECT

 public:
  EnregistreSous();
  ~EnregistreSous() override;

  // Controls, by their names.
  ArbreDossiers* TreeView1() const { return m_tree_view1; }
  QLabel* Label3() const { return m_label3; }
  QLineEdit* Text3() const { return m_text3; }
  QPushButton* Command2() const { return m_command2; }  // OK
  QPushButton* Command1() const { return m_command1; }  // Cancel
  // Element 0: the chosen parent with its closing '/', or empty; element 1:
  // the name last accepted.
  const std::array<QString, 2>& chemin_propose() const { return m_chemin_propose; }

  // The handlers, also for tests.
  void TreeView1_NodeClick(QTreeWidgetItem* noeud);
  void Text3_Change();
  void Command2_Click();
  void Command1_Click();
  // Enables or disables OK; why it is refused (aucun when it is not).
  RefusSortie verifier_deverouillage_boutonOK();
  void actualiser_richtextbox1();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void creer_controles();
  void charger();
  void disposer();
  void liberer();

  ArbreDossiers* m_tree_view1;
  QLabel* m_label2;
  QLabel* m_label3;
  QLabel* m_label1;
  QLineEdit* m_text3;
  QWidget* m_picture1;
  QPushButton* m_command2;
  QPushButton* m_command1;

  std::array<QString, 2> m_chemin_propose;
  QString m_dernier_nom_valide;
  bool m_par_ok = false;    // closed by OK: the save follows
  bool m_liberee = false;   // modality given back, preferences written
  bool m_en_change = false;  // the name box's handler is running
};

// Loads the window when it is not loaded and shows it; returns it.
EnregistreSous* afficher_fenetre_enregistre_sous();
// The window, or none while it is not loaded.
EnregistreSous* fenetre_enregistre_sous();

}  // namespace cassora
