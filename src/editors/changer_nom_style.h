// The rename dialog `changer_nom_style`: gives the selected style a new
// interface name, the name the user sees in the styles list and that the
// final style sheet uses for its rule. The class name, the registry key and
// the pages are not touched; nothing is pushed on the undo history and the
// style sheet is not rewritten (noms_interface is kept up to date instead).
//
// A name is 1 to 40 letters and digits, not beginning with a digit, not
// already an interface name (whatever the case); it is stored lower-cased.
// Only a wrong length is reported (string 912); every other refusal puts the
// old name back silently and keeps the dialog open.
//
// A new dialog at each opening, destroyed when it closes; modal by hand
// while open; its place is window record 12.
#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <string>

class QLineEdit;
class QPushButton;

namespace cassora {

class ChangerNomStyle : public QWidget {
  Q_OBJECT

 public:
  // Builds the dialog and runs its Load.
  ChangerNomStyle();
  ~ChangerNomStyle() override;

  QLineEdit* Text1() const { return m_text1; }
  QPushButton* Command1() const { return m_command1; }
  QPushButton* Command2() const { return m_command2; }
  const QString& ancien_nom() const { return m_ancien_nom; }

  // Fills the box with the selected style's interface name.
  void attribuer_le_nom();
  // -1 when the name is accepted (unchanged, or valid and applied), 0 when
  // it is refused.
  std::int16_t verif_pertinence_textbox();
  // OK: closes only when the name is accepted.
  void Command1_Click();

 protected:
  void closeEvent(QCloseEvent* evenement) override;
  void changeEvent(QEvent* evenement) override;
  void mouseMoveEvent(QMouseEvent* evenement) override;

 private:
  void charger();
  void fermer_fenetre();

  QLineEdit* m_text1;
  QPushButton* m_command1;
  QPushButton* m_command2;
  // The interface name shown when the dialog opened, without its dot.
  QString m_ancien_nom;
  // The selected style's class name, without its dot.
  std::string m_nom_classe;
  bool m_fermee = false;
};

// The open rename dialog; nullptr while it is closed.
ChangerNomStyle* fenetre_changer_nom_style();

// Opens the rename dialog without waiting.
void afficher_changer_nom_style();

// Fills services_fenetre_principale().afficher_changer_nom_style.
void inscrire_services_changer_nom_style();

}  // namespace cassora
