// Window records: where each of the thirteen remembered windows was placed.
//
// Thirteen windows keep a record of their placement between runs: the main
// window, the site window, the preview browser, the three dockable tool
// windows and seven dialogs. The records sit in `tableau_fenetres`, one fixed
// index per window, and are written to the settings with the preferences.
//
// Units: a record holds twips, 15 twips to a pixel, in 16-bit fields as stored.
// Live placements are read and converted in 32-bit and bounded to the 16-bit
// range only when they are stored, so a large or multi-screen desktop never
// overflows a record.
//
// Live windows: the windows of the program register here a reader of their
// current placement under their window name (`inscrire_fenetre_vivante`); the
// save of the preferences takes the placement of every registered visible
// window. A window that is not registered counts as not loaded.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace cassora {

// ---- Units ----------------------------------------------------------------

inline constexpr std::int32_t twips_par_pixel = 15;

constexpr std::int32_t pixels_en_twips(std::int32_t pixels) { return pixels * twips_par_pixel; }

// Nearest whole pixel.
constexpr std::int32_t twips_en_pixels(std::int32_t twips) {
  return twips >= 0 ? (twips + twips_par_pixel / 2) / twips_par_pixel
                    : -((-twips + twips_par_pixel / 2) / twips_par_pixel);
}

// Left and Top of the dockable windows parked off screen for Navigation mode.
inline constexpr std::int32_t position_parc = -10000;

// Whether a Left or Top read from a window is the park position: the move
// there goes through whole pixels, so the window holds it rounded (-10005).
constexpr bool est_position_parc(std::int32_t twips) {
  return twips > position_parc - twips_par_pixel && twips < position_parc + twips_par_pixel;
}

// Bounds a 32-bit value to the stored 16-bit range.
constexpr std::int16_t borner_16_bits(std::int32_t valeur) {
  return static_cast<std::int16_t>(valeur < -32768 ? -32768 : valeur > 32767 ? 32767 : valeur);
}

// ---- The record -----------------------------------------------------------

// The placement of one window. Positions and sizes in twips.
struct fiche_fenetre {
  std::int16_t gauche = 0;                    // Left
  std::int16_t haut = 0;                      // Top
  QString nom_fenetre = QStringLiteral("-");  // the window's name, key of the record
  std::int16_t largeur = 0;                   // Width
  std::int16_t hauteur = 0;                   // Height
  std::int16_t etat_ancrage = 0;       // 0 floating, 1 docked in the top band, 3 in the left band
  std::int16_t position_bande = 0;     // slot in its band, 0 to 2
  std::int16_t largeur_memorisee = 0;  // width given back when it leaves its band or unrolls
  std::int16_t hauteur_memorisee = 0;  // height given back likewise
  std::int16_t agrandie = 0;           // 1 maximised, else 0
  std::int16_t enroulee = 0;           // 1 rolled up to its title bar, else 0

  friend bool operator==(const fiche_fenetre&, const fiche_fenetre&) = default;
};

// The blank record: every number 0, window name "-".
inline fiche_fenetre fiche_fenetre_vide() { return {}; }

// ---- The table and its fixed indexes -------------------------------------

inline constexpr int nombre_fiches = 13;

namespace index_fenetre {
inline constexpr int menu_general = 0;        // main window
inline constexpr int editionflottant = 1;     // style property editor (dockable)
inline constexpr int browserflottant = 2;     // preview browser window
inline constexpr int treeviewflottant = 3;    // site window
inline constexpr int listviewflottant = 4;    // page list window (dockable)
inline constexpr int special_cassora = 5;     // styles window (dockable)
inline constexpr int picolor = 6;             // colour picker
inline constexpr int enregistre_sous = 7;     // save-as window
inline constexpr int fusion = 8;              // standardise dialog
inline constexpr int lientexte = 9;           // text/link state picker
inline constexpr int poltext = 10;            // font-family list composer
inline constexpr int configuration = 11;      // options window
inline constexpr int changer_nom_style = 12;  // rename dialog
}  // namespace index_fenetre

// The record name used in the stored value ("s1" ...; it does not follow the index).
QString nom_fiche(int index);
// The window name of the index ("menu_général" ...).
QString nom_fenetre_index(int index);
// The default record text of the index, without its "__".
QString texte_fiche_defaut(int index);
// Index of a record name, exact comparison; -1 when none.
int index_de_nom_fiche(const QString& nom_fiche);
// Index of a window name, exact comparison; -1 when none.
int index_de_fenetre(const QString& nom_fenetre);
// The three dockable tool windows (indexes 1, 4, 5).
bool est_fenetre_ancrable(int index);

// One row of `textes_fiches`.
struct TexteFiche {
  QString nom_fiche;    // record name, "s1" ...
  QString texte;        // last record text of the index, with its trailing "__"
  QString nom_fenetre;  // window name the save matches live windows against
};

// State of the window records.
struct EtatFenetres {
  // One record per window at its fixed index.
  std::array<fiche_fenetre, nombre_fiches> tableau_fenetres;
  // The record text last loaded or saved for each index: what the save writes
  // for a window it does not take live.
  std::array<TexteFiche, nombre_fiches> textes_fiches;
  // Set by the dock manager while it moves a dockable window to its saved
  // record, so that the stores the move triggers leave the record intact.
  bool placement_en_cours = false;
  // Written by the dock manager when it parks the tool windows off screen for
  // Navigation mode: elements 0 and 1, 2 and 3, 4 and 5 are the Left and Top,
  // in twips, that editionflottant, special_cassora and listviewflottant had
  // before parking.
  std::array<std::int16_t, 8> positions_parquees{};
};

EtatFenetres& etat_fenetres();

// Stores a complete record into the slot of its window name (exact,
// case-sensitive). Ignored while `placement_en_cours` is set and for a name
// outside the table.
void memoriser_fiche_fenetre(const fiche_fenetre& fiche);

// The stored text of a record, without its "__": record name, then height,
// width, left, top, dock state, slot, maximised, saved height, saved width,
// rolled up, joined by "*".
QString texte_de_fiche(const QString& nom_fiche, const fiche_fenetre& fiche);

// ---- Live windows ---------------------------------------------------------

// What the save reads of a loaded window. Positions and sizes in twips,
// 32-bit: they are bounded when stored.
struct PlacementVivante {
  bool visible = false;
  bool minimisee = false;
  bool agrandie = false;
  // A dockable tool window moved off screen for Navigation mode: the save
  // writes the place it had before (positions_parquees).
  bool parquee = false;
  std::int32_t gauche = 0;
  std::int32_t haut = 0;
  std::int32_t largeur = 0;
  std::int32_t hauteur = 0;
};

using LecteurPlacement = std::function<PlacementVivante()>;

// Registers a loaded window under its name; returns a token for removal.
int inscrire_fenetre_vivante(const QString& nom_fenetre, LecteurPlacement lecteur);
// Forgets a window (it is unloaded). An unknown token is ignored.
void retirer_fenetre_vivante(int jeton);
// The placement of the first registered window whose name, in lower case,
// equals `nom_fenetre`; none when no such window is loaded.
std::optional<PlacementVivante> placement_vivant(const QString& nom_fenetre);

}  // namespace cassora
