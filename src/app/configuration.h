// The options window `configuration`.
//
// The user sets the preferences here: the two colours of the global modes
// (style viewer background, hover highlight), whether written pages keep the
// badge link, whether the processing window preselects the XHTML conversion,
// the text-tag limit of the live functions and the interface language. Every
// change goes into the preferences at once; there is no cancel. OK and the
// close box close the window alike: the preferences and window records are
// written, and after a pick in the language list the main window and the tool
// windows are given the texts of the new language.
//
// The window opens from Options > Configuration..., without a parent, and
// makes itself modal by hand (fenetre_modale.h). It is created at each
// opening and destroyed when it closes; it opens at its saved place (record
// 11) and its place is saved when it closes.
//
// When it opens, the preferences are read back from the settings, so that it
// shows what is stored. Settings that cannot be read back (no settings
// folder, a damaged value) change nothing: the values in memory stay, and the
// close writes them.
#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <functional>

class QComboBox;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace cassora {

// ---- Shared state ------------------------------------------------------------

struct EtatConfiguration {
  // True while the options window is open. The colour picker reads it: when
  // it closes it repaints this window's two swatches.
  bool fenetre_options_ouverte = false;
};

EtatConfiguration& etat_configuration();

// ---- Texts of the tool windows after a change of language --------------------

// The text setters of the tool windows, filled by those windows when they are
// built. An empty entry is skipped (its window is not there yet).
struct TextesFenetresOutils {
  std::function<void()> textes_fenetre_styles;   // styles window
  std::function<void()> textes_fenetre_edition;  // style property editor
  std::function<void()> textes_fenetre_pages;    // page list window
  // The sort-button tooltips of the styles window for each mode. The Hover
  // set also disables the highlight buttons (Toolbar2(5) to (7), button 1).
  std::function<void()> textes_tri_styles_mode_liste;
  std::function<void()> textes_tri_styles_mode_local;
  std::function<void()> textes_tri_styles_mode_survol;
  // The enabled state of those three highlight buttons, read and put back,
  // so that re-texting the sort buttons never changes what they allow.
  std::function<std::array<bool, 3>()> lire_boutons_surlignage;
  std::function<void(const std::array<bool, 3>&)> remettre_boutons_surlignage;
};

TextesFenetresOutils& textes_fenetres_outils();

// Gives the main window and the tool windows the texts of the interface
// language: the main window, the styles window, the editor, the page list,
// then the sort buttons of the current working mode only (Global by List,
// Local or Global Hover; none in another mode), with the highlight buttons'
// enabled state kept as it was.
void textes_apres_changement_langue();

// ---- The window -------------------------------------------------------------

class Configuration : public QWidget {
  Q_OBJECT

 public:
  // Builds the window and runs its Load (see the file comment).
  Configuration();
  ~Configuration() override;

  // Paints the two swatches from the two colour preferences (also called by
  // the colour picker when it closes).
  void peindre_echantillons();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void creer_controles();
  void charger();
  void relire_preferences();
  void remplir_listes();
  void textes();
  void disposer();
  // Makes room for captions longer than the design allows.
  void elargir_selon_textes();

  // Handlers, named after their control.
  void Check1_Click();
  void Option1_Click();
  void Combo1_Click();
  void Combo1_Change();
  void Combo2_Click();
  void Combo2_Change();
  void Toolbar1_ButtonClick(int index);
  void fermer_fenetre();

  QGroupBox* m_frame1;                       // "View": colours and language
  QLabel* m_label1;                          // style viewer background
  QLabel* m_picture1;                        // its swatch
  std::array<QWidget*, 2> m_picture5{};      // holders of the colour buttons
  std::array<QToolButton*, 2> m_toolbar1{};  // colour buttons: 0 background, 1 hover
  QLabel* m_label2;                          // hover highlight
  QLabel* m_picture2;                        // its swatch
  QLabel* m_label3;                          // interface language
  QComboBox* m_combo1;                       // language list
  QGroupBox* m_frame4;                       // "HTML Files process"
  QLabel* m_picture3;                        // the badge picture
  QCheckBox* m_check1;                       // keep the badge link
  QWidget* m_picture4;                       // holder of the two options
  std::array<QRadioButton*, 2> m_option1{};  // 0 convert to XHTML, 1 keep HTML
  QGroupBox* m_frame3;                       // "Wysiwyg Functionalities Locking"
  QLabel* m_label4;                          // text-tag limit
  QComboBox* m_combo2;                       // text-tag limit list
  QPushButton* m_command2;                   // OK

  // A language was picked in the language list during this opening: the
  // windows' texts are set again at the close (a pick of the language already
  // in force counts too).
  bool m_langue_modifiee = false;
  // Text of the language list as last shown or picked; typing puts it back.
  QString m_derniere_langue_choisie;
  // Text of the tag-limit list as last shown or picked; typing puts it back.
  QString m_derniere_limite_choisie;
  // The close has run (the close event may come twice: OK, then destruction).
  bool m_fermee = false;
};

// The open options window; nullptr while it is closed.
Configuration* fenetre_configuration();

// Opens the options window, or brings the open one to the front.
void afficher_configuration();

// Puts the options and about commands into the main window's service table
// (services_principaux.h). Start-up calls it before the main window is made.
void enregistrer_services_options_apropos();

}  // namespace cassora
