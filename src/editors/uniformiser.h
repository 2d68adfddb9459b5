// The standardise dialog `fusion`: one value per chosen property on every
// used style of the site, in one undoable step.
//
// The dialog shows, per property, the value every used style shares or "-"
// where they differ (tab Text for text styles, tab Link for the four link
// states, background, family and size on both). The pickers (the property
// options and the value list, size and decoration panels, in
// choix_valeurs_uniformiser.cpp; the colour picker window for colours) write
// into the value labels; OK sets every value that does not read "-" and
// records one undo entry backed by snapshots of every style; Cancel and the
// close box change nothing.
//
// Each label's value is kept as the exact bytes a style holds (`m_valeurs`);
// the label shows it. Layout measures are twips (15 to a pixel).
//
// The dialog opens from Styles > Standardise the Styles (Global by List
// only), without a parent, makes itself modal by hand, and is created at each
// opening and destroyed when it closes.
#pragma once

#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "editors/core/uniformisation.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace cassora {

// The controls, with the names the dialog's rules use.
struct ControlesFusion {
  QTabBar* TabStrip1 = nullptr;            // tab 0 Text, tab 1 Link
  QWidget* Picture5 = nullptr;             // property panel
  std::array<QRadioButton*, 7> Option1{};  // color, background-color, font-family, font-size,
                                           // font-weight, font-style, text-decoration
  std::array<QWidget*, 2> Picture3{};      // tab panels: 0 labels 0, 4, 5, 6; 1 labels 7-10
  std::array<QLabel*, nombre_etiquettes_fusion> Label1{};  // the value labels
  QWidget* Picture1 = nullptr;             // column header
  QLabel* Label2 = nullptr;                // "Value"
  QGroupBox* Frame1 = nullptr;             // the picker frame
  QTreeWidget* ListView1 = nullptr;        // value list
  QWidget* Picture2 = nullptr;             // size panel
  std::array<QLineEdit*, 2> Text1{};       // 0 the number, 1 the unit (read-only)
  QScrollBar* VScroll1 = nullptr;          // the unit, 0 to 8
  QPushButton* Command3 = nullptr;         // size OK
  QLabel* Label3 = nullptr;                // the size last confirmed or clicked
  QTreeWidget* ListView2 = nullptr;        // named sizes
  QWidget* P2new = nullptr;                // decoration panel
  std::array<QCheckBox*, 5> Check1{};      // underline, overline, line-through, blink, none
  QPushButton* Command1 = nullptr;         // OK
  QPushButton* Command2 = nullptr;         // Cancel
  QLabel* Label4 = nullptr;                // what OK changes: every style of the site
};

class Fusion : public QWidget {
  Q_OBJECT

 public:
  Fusion();
  ~Fusion() override;

  ControlesFusion& controles() { return m_c; }
  // The value behind label n (exact bytes).
  const std::string& valeur(int n) const { return m_valeurs.at(static_cast<std::size_t>(n)); }
  // Sets label n's value and shows it.
  void definir_valeur(int n, const std::string& valeur);
  std::int16_t label_cible() const { return m_label_cible; }

  // OK: takes a size picked in the size picker but not yet confirmed with
  // its own OK, applies the labels (procedure_fusion_partielle), then
  // closes. A pending size without a number is refused with a message, and
  // the dialog stays open.
  void Command1_Click();
  // Applies the value labels to the styles; nothing when every label reads
  // "-" or every used style already has the values (no undo entry then).
  void procedure_fusion_partielle();
  // Lays out the value column and the picker frame.
  void calculer_sup_position();

  // ---- Pickers (choix_valeurs_uniformiser.cpp) ----
  void Option1_Click(int index);
  void vider_remplir_listview(int index);
  void ListView1_ItemClick(QTreeWidgetItem* entree);
  void remplir_taille();
  void Text1_Change(int index);
  void VScroll1_Change();
  void ListView2_ItemClick(QTreeWidgetItem* entree);
  void Command3_Click();
  // The size picker's pending pick written into label `cible`.
  void prendre_taille(std::int16_t cible);
  // A pending size pick into the size label; false (with a message) when it
  // holds no size.
  bool prendre_taille_en_attente();
  void Check1_Click(int index);
  void analyser_label_ordonner_lescheck();
  void TabStrip1_Click();
  // The colour picker's result for a context (333, 3330, 334).
  void recevoir_couleur(std::int16_t contexte, const std::string& couleur);

  // The system message box of the number box; tests replace it.
  static std::function<void(const QString& texte)>& message_systeme();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void creer_controles();
  void charger();
  void analyser_caracteres_communs_remplir_les_labels();
  void redo_undo_special_fusion(std::int32_t emplacement);
  void misenplace();
  void fermer_fenetre();
  std::array<bool, 5> cases_cochees() const;
  // The label the open value list, size panel or decoration boxes write.
  std::int16_t cible_ecriture() const;
  void montrer_message_systeme(const QString& texte);

  ControlesFusion m_c;
  std::array<std::string, nombre_etiquettes_fusion> m_valeurs;
  // Label written by the value list, the size picker and the decoration boxes.
  std::int16_t m_label_cible = 0;
  // The property option whose panel is shown (2 to 6), -1 when none.
  int m_option_ouverte = -1;
  // The size picker's current value, its last valid number, whether it
  // changed since its last OK, and the guard of the boxes set from a label.
  std::string m_valeur_taille;
  QString m_dernier_nombre_valide;
  bool m_taille_modifiee = false;
  bool m_cases_par_code = false;
  bool m_fermee = false;
};

// The open dialog, or nullptr.
Fusion* fenetre_fusion();
// Opens the dialog (a new one unless it is open) without waiting.
void afficher_fusion();
// The colour picker's hand-over: context 333 text colour, 3330 link colour,
// 334 background; nothing when the dialog is not open.
void ecrire_couleur_uniformiser(std::int16_t contexte, const std::string& couleur);

}  // namespace cassora
