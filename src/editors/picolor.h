// The colour picker `picolor`: one small modal window that picks a colour for
// every place of the program that needs one.
//
// The caller sets `contexte_pipette` and shows the window (afficher_picolor);
// the context chooses the starting colour, whether "transparent" may be
// chosen and what OK does with the result:
//   0, 400   the inspector page's background preference (and the page shown)
//   1, 401   the hover highlight preference
//   2        the highlight colour of the element of the selected styles row
//   100, 101 the text colour, the background of the styles being edited
//   333, 3330, 334  the standardise dialog's text, link and background colour
// The result is "#" and six upper-case hexadecimal digits, or "transparent".
//
// The colour is picked on a fixed spectrum (the base colour under the
// cross), made lighter or darker on the luminance strip (L, 0 black to 51
// white; the current colour is the base colour at that luminance), or set
// component by component with three spin bars or by typing its value. Coordinates of the spectrum
// are its pixels with the image's top-left pixel at (1, 1) inside a one-pixel
// frame; the strip counts 55 units from the top, two pixels a unit.
//
// A new window at each opening, destroyed when it closes; modal by hand
// while open; its place is window record 6. Every close saves the
// preferences.
#pragma once

#include <QImage>
#include <QWidget>
#include <array>
#include <cstdint>
#include <string>

#include "editors/core/couleurs_pipette.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace cassora {

class SpectrePicolor;
class BarreLuminance;
class RegletteLuminance;
class TitrePicolor;

struct ControlesPicolor {
  TitrePicolor* picTitle = nullptr;       // home-made title bar
  std::array<QLabel*, 2> PP{};            // 0 the close glyph, 1 the drag handle icon
  QLabel* titre = nullptr;                // the title bar's text
  SpectrePicolor* Picture1 = nullptr;     // the spectrum and its cross
  BarreLuminance* Picture3 = nullptr;     // luminance bar of the base colour
  RegletteLuminance* Picture5 = nullptr;  // luminance strip with the marker
  std::array<QLineEdit*, 3> T{};          // TR, TG, TB: the values in decimal, typed or shown
  std::array<QLabel*, 3> Lb{};            // Lb10 "R", Lb11 "G", Lb12 "B"
  std::array<QScrollBar*, 3> VScroll1{};  // spin bars, 0 (top) to 255
  QWidget* Picture2 = nullptr;            // swatch of the current colour
  QLabel* Label144 = nullptr;             // "#RRGGBB"
  QCheckBox* Check1 = nullptr;            // "transparent"
  QWidget* Picture6 = nullptr;            // cover over the colour controls
  QPushButton* Command1 = nullptr;        // OK
  QPushButton* Command2 = nullptr;        // Cancel
};

class Picolor : public QWidget {
  Q_OBJECT

 public:
  // Builds the window and runs its Load for the current contexte_pipette.
  Picolor();
  ~Picolor() override;

  ControlesPicolor& controles() { return m_c; }
  CouleurRvb couleur() const { return {m_rouge, m_vert, m_bleu}; }
  CouleurRvb couleur_base() const { return {m_rouge_base, m_vert_base, m_bleu_base}; }
  double luminance() const { return m_luminance; }
  const std::string& couleur_choisie() const { return m_couleur_choisie; }
  const std::string& cle_ligne_choisie() const { return m_cle_ligne_choisie; }

  // ---- Routines of the window ----
  void initialiser_couleur_vignette();
  void remplissou();
  void GetColorAndDrawLuminance(int x, int y);
  void DrawCross(int x, int y);
  void SetIndicatorAndAdjustLuminance();

  // ---- Handlers ----
  // Spectrum, in its coordinates.
  void Picture1_MouseMove(Qt::MouseButtons boutons, int x, int y);
  void Picture1_MouseUp(Qt::MouseButton bouton, int x, int y);
  // Strip, y in its units (0 top to 55).
  void Picture5_MouseMove(Qt::MouseButtons boutons, double y);
  void VScroll1_Change(int index);
  // A value typed into TR, TG or TB (0 to 255) is the component at once;
  // leaving the box shows the value in force again.
  void T_Change(int index);
  void T_Validate(int index);
  void Check1_Click();
  void Command1_Click();

 protected:
  void closeEvent(QCloseEvent* evenement) override;
  void changeEvent(QEvent* evenement) override;
  void mouseMoveEvent(QMouseEvent* evenement) override;

 private:
  void creer_controles();
  void charger();
  void disposer();
  void peindre_echantillon(const QColor& couleur);
  void modifier_background_color_browser();
  void fermer_fenetre();

  ControlesPicolor m_c;
  std::int16_t m_contexte = 0;  // contexte_pipette at the opening
  int m_rouge = 0, m_vert = 0, m_bleu = 0;
  int m_rouge_base = 0, m_vert_base = 0, m_bleu_base = 0;
  double m_luminance = 27.5;
  std::string m_couleur_choisie;
  std::string m_cle_ligne_choisie;
  bool m_fermee = false;
};

// Context 2: the element of the styles-list row `cle_ligne` takes the colour
// as its highlight colour (the hover colour too in Global Hover); the first
// palette entry equal to its old colour follows; the live sheet is rebuilt
// and the styles list refilled with its check marks and selected row kept.
// False when refilling the list failed; true with nothing changed when no
// element has that key.
bool modifier_nom_couleur_famille(const std::string& cle_ligne, const std::string& couleur);

// Ticks the styles-list rows whose position holds "1" in the check states.
void recheck_les_items(const std::string& coches_memorisees);

// The open colour picker; nullptr while it is closed.
Picolor* fenetre_picolor();

// Shows the picker for the current contexte_pipette (a new one each time;
// an open one is closed first, so that it starts afresh). Context 2 without a
// selected styles-list row opens nothing.
void afficher_picolor();

// Fills services_fenetre_principale().afficher_picolor and
// services_editeurs().modifier_nom_couleur_famille.
void inscrire_services_picolor();

}  // namespace cassora
