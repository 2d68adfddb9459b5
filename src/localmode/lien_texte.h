// The link-state picker `lientexte`: a small tool window beside the page
// during a Local editing session whose selection holds links. It chooses
// where the property edits go (the selection's text or its links) and, for
// links, to which state (all four, Link, Active, Hover, Visited). Its OK
// button and its title-bar pictures end the session.
#pragma once

#include <QWidget>
#include <array>

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;

namespace cassora {

class FenetreLienTexte : public QWidget {
  Q_OBJECT

 public:
  explicit FenetreLienTexte(QWidget* parent = nullptr);
  ~FenetreLienTexte() override;

  // Captions, Text and x4 chosen, the link-state table all "0", the edit
  // template emptied.
  void initialis();
  // Option1: 0 Text, 1 Link.
  void Option1_Click(int index);
  // Option3: 0 x4, 1 Link, 2 Active, 3 Hover, 4 Visited.
  void Option3_Click(int index);

  // The controls, by their names.
  QLabel* picTitle = nullptr;
  std::array<QLabel*, 2> PP{};  // 0 right end, 1 left end of the title bar
  std::array<QRadioButton*, 2> Option1{};
  QPushButton* Command1 = nullptr;
  QWidget* Frame1 = nullptr;
  QWidget* Picture1 = nullptr;
  std::array<QRadioButton*, 5> Option3{};

  // The window's one size, set by its texts.
  QSize taille() const { return m_taille; }

 protected:
  bool eventFilter(QObject* objet, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void disposer_selon_textes();

  QSize m_taille;
  QPoint m_prise;          // pointer position where the title bar was taken
  bool m_en_prise = false; // the left button holds the title bar
};

// The picker, or nullptr while it is not loaded.
FenetreLienTexte* lien_texte();
// Loads the picker afresh (initialised, at its window record) and shows it.
void afficher_lien_texte();
// Unloads it (saving the window records); nothing when it is not loaded.
void decharger_lien_texte();
// Enables or disables its Text option.
void activer_option_texte(bool actif);
// Chooses its Link option (with the option's effect) unless it is chosen.
void choisir_option_lien();

}  // namespace cassora
