// The style property editor `editionflottant`: the dockable edit panel
// through which the user changes one CSS property at a time.
//
// Rows, top to bottom: colour (text colour and background buttons with their
// swatches and texts), font-family (value list, combo, font-list button),
// font-size (named sizes list and combo, number box, unit box, unit scroll
// bar, OK, value label), font-weight, font-style, text-decoration (five check
// boxes). A pick sends a property code and a value: in Global by List and
// Global Hover to the selected styles-list element (the views'
// `appliquer_modif_element`), in Local mode to the page selection (the Local
// mode's `modifier_propriete_selection`); in any other mode nothing is sent.
//
// Change rules the handlers rely on, as the rest of the program writes the
// controls too: a text box's change handling runs whenever its text changes,
// whoever wrote it; the scroll bar's whenever its value changes; a decoration
// box's whenever its state changes, and it does nothing while
// `cases_en_maj` is set; typing into a combo is put back to the row's
// remembered value, but only typing: a value the program writes stays.
//
// One instance, loaded on first use (`charger_editeur`), registered with its
// controls in fenetres_outils() while it lives, and with the dock manager,
// which gives it its title bar and frame and handles its moves and resizes;
// its rows are placed inside contentsRect(), below the bar. The display and locking
// procedures are in panneau_edition.h; the layout in disposition_editeur.cpp.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollBar;
class QToolBar;

namespace cassora {

// The controls of the window, with the names the rest of the program uses.
struct ControlesEditeur {
  // Value rows 0 family, 1 style, 2 weight, 3 size.
  std::array<QListWidget*, 4> ListView3{};  // value lists (one column)
  std::array<QComboBox*, 4> Combo1{};       // the same values, drop-down
  std::array<QLabel*, 7> Label1{};          // captions: 0-3 the rows, 4 decoration, 5 color, 6 background
  // Size row.
  std::array<QLineEdit*, 2> Text1{};  // 0 the number, 1 the unit (always disabled)
  QScrollBar* VScroll1 = nullptr;     // the unit, 0 to 8
  QPushButton* Command1 = nullptr;    // OK
  QLabel* Label3 = nullptr;           // the current size; "NULL" until first written
  // Decoration row.
  std::array<QCheckBox*, 5> Check1{};  // underline, overline, line-through, blink, none
  // Colour row.
  QToolBar* Toolbar1 = nullptr;          // 1 text colour, 2 background colour
  QWidget* Picture31 = nullptr;          // text colour swatch
  QWidget* Picture32 = nullptr;          // background swatch
  std::array<QLabel*, 2> Label100{};     // the colour texts
  QToolBar* Toolbar2 = nullptr;          // 1 the font-list composer
  // Containers.
  std::array<QWidget*, 4> Picture1{};  // rows 0 to 3
  QWidget* P1new = nullptr;            // colour row
  QWidget* P2new = nullptr;            // decoration row
  QWidget* Picture2 = nullptr;         // holds Toolbar2
  QWidget* Picture3 = nullptr;         // holds Toolbar1
  QWidget* cache = nullptr;            // cover used while laying out, hidden
};

class EditeurProprietes : public QWidget {
  Q_OBJECT

 public:
  explicit EditeurProprietes(QWidget* parent = nullptr);
  ~EditeurProprietes() override;

  ControlesEditeur& controles() { return m_c; }

  // ---- The window's own state (starts afresh at every load) ----
  // The size value that OK sends: the number box text followed by the unit
  // box text, or a named size picked in the size row.
  QString valeur_taille;
  // The last number box text that passed the number check.
  QString dernier_nombre_valide;
  // The size row changed since the last OK.
  bool taille_modifiee = false;

  // `Label3` still reads "NULL": no size change sets taille_modifiee yet.
  bool etiquette_taille_vierge() const;

  // Layout of the size row's value label (after its text changed).
  void autosizerlabel();
  // The colour row's layout.
  void disposer_ligne_couleur();
  // The drop-down width of combo `index` fitted to its entries.
  void AutoFitWidth(int index);
  // The language texts: the three buttons' tooltips and the title.
  void textes_fenetre_edition();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* objet, QEvent* event) override;

 private:
  // Construction and load (editeur_proprietes.cpp).
  void creer_controles();
  void inscrire_controles();
  void remplir_les_box();
  void init_edition_flottant();
  void remplit_les_gras();
  void remplit_les_italique();
  void remplit_les_taille();

  // Handlers (editeur_proprietes.cpp).
  void ListView3_ItemClick(int ligne);
  void Combo1_Click(int ligne);
  void Combo1_Change(int ligne);
  void Check1_Click(int index);
  void Text1_Change(int index);
  void VScroll1_Change();
  void Command1_Click();
  void Toolbar1_ButtonClick(int bouton);
  void Toolbar2_ButtonClick();
  // A value picked in row 0 to 3 (list or combo): the family row remembers
  // it as the panel's family, a size pick counts as a size change, and the
  // value goes to the styles (envoyer_valeur_panneau).
  void envoyer_choix_ligne(int ligne, const QString& texte);
  // After a pick in the size row: Label3 and valeur_taille show it.
  void montrer_taille_choisie(int ligne, const QString& texte);

  // Layout (disposition_editeur.cpp).
  void Form_Resize();
  void redim_les_picture();
  void magouille_de_non_depassement();
  void P2new_Resize();
  void ecarter_cases_decoration();
  void colorer_listes_selon_etat();
  // Places a row container: `haut` is measured from the window's top as
  // designed, the title bar's 225 twips included.
  void placer_rangee(QWidget* rangee, double gauche, double haut, double largeur, double hauteur);

  ControlesEditeur m_c;
};

// The loaded instance, or nullptr.
EditeurProprietes* editeur_proprietes();

// Loads the window once (a child of the main window when there is one),
// shows it and answers it.
EditeurProprietes* charger_editeur();

// The rule of sending a value: modes 2 and 8 to the views'
// appliquer_modif_element, mode 3 to the Local mode's
// modifier_propriete_selection, any other mode nothing. The colour picker
// sends its colours through it too.
void envoyer_valeur_panneau(std::int16_t code, const std::string& valeur);

// The message box of the number check (a literal text, OK only). Tests
// replace it; an empty function shows nothing.
std::function<void(const QString& texte)>& message_panneau();

// Fills the editing tools' panel entries (services_editeurs: charger_editeur,
// remplir_panneau_depuis_style, afficher_valeur_panneau,
// vider_panneau_edition, activer_panneau_selon_critere,
// disposer_panneau_edition) and the editor's language texts.
void inscrire_services_editeur_proprietes();

}  // namespace cassora
