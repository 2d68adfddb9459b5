// The font-list composer `poltext`: the user builds font-family lists (one
// or more installed fonts and a generic family, "arial,helvetica,sans-serif"),
// stores them, deletes stored lists no style uses, and edits a stored list;
// an edited list that styles use is renamed in those styles.
//
// The edit area is read-only: names are appended and removed with the four
// one-button toolbars only, and the button rules refuse every duplicate (a
// font already in the area, a completed list equal to a stored one). The
// stored lists are the list table of editors/core/polices.h; they reach the
// settings when the window closes, whatever happened.
//
// Opened by the edit panel's font-list button, without a parent; it makes
// itself modal by hand, is created at each opening and destroyed when it
// closes. Its title bar is its own strip with a close box.
#pragma once

#include <QWidget>
#include <array>
#include <string>

#include "styles/dictionnaire.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace cassora {

struct ControlesComposeur {
  QWidget* picTitle = nullptr;          // title strip (drags the window)
  QLabel* titre = nullptr;              // its caption
  QToolButton* PP0 = nullptr;           // its close box
  QGroupBox* Frame1 = nullptr;          // "Available Fonts"
  QLabel* Label2 = nullptr;             // text 780 "Single Font"
  QTreeWidget* ListView1 = nullptr;     // installed fonts, sorted
  QLabel* Label1 = nullptr;             // text 781 "Generic Font"
  QTreeWidget* ListView2 = nullptr;     // the five generic families
  QGroupBox* Frame3 = nullptr;          // "Edition Area"
  QLineEdit* Text1 = nullptr;           // the edit area (read-only)
  QPushButton* Command4 = nullptr;      // Add
  QGroupBox* Frame2 = nullptr;          // "Multiple fonts"
  QTreeWidget* ListView3 = nullptr;     // the stored lists
  QPushButton* Command5 = nullptr;      // Delete
  QPushButton* Command1 = nullptr;      // OK
  // 0 append the font, 1 append the generic family, 2 remove the last name,
  // 3 take the selected stored list for editing.
  std::array<QToolBar*, 4> Toolbar1{};
};

class ComposeurPolices : public QWidget {
  Q_OBJECT

 public:
  ComposeurPolices();
  ~ComposeurPolices() override;

  ControlesComposeur& controles() { return m_c; }
  // The one button of toolbar i.
  QAction* bouton(int i) const;

  void Toolbar1_zero();
  void Toolbar1_un();
  void Toolbar1_deux();
  void Toolbar1_trois();
  void Command4_Click();  // Add
  void Command5_Click();  // Delete
  void ListView1_Click();
  void ListView3_Click();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* objet, QEvent* event) override;

 private:
  void creer_controles();
  void charger();
  void prepare();
  void checkdoublon();
  bool izitunsreamdoublon(const QString& texte) const;
  void isoler_stream_police(const QString& texte);
  // Delete: enabled for a selected stored list that no style uses.
  void regle_suppression();
  // The edit button: enabled exactly when the area is empty and a stored
  // list exists.
  void regle_bouton_edition();
  void selectionner_premiere_liste();
  void fermer_fenetre();

  ControlesComposeur m_c;
  // The names standing in the edit area (key = item), so a font is refused
  // twice in one list.
  dictionnaire<std::string> m_polices_zone_edition;
  // The former text of the stored list taken for editing in this opening.
  std::string m_liste_en_edition;
  QPoint m_prise;  // where the title strip was grabbed, for dragging
  bool m_fermee = false;
};

// The open composer, or nullptr.
ComposeurPolices* fenetre_composeur_polices();
// Opens the composer (a new one unless it is open) without waiting.
void afficher_composeur_polices();

}  // namespace cassora
