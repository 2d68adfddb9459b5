// Rules of the dock bands, on the window records only.
//
// Three tool windows (the property editor, record 1; the page list window,
// record 4; the styles window, record 5) dock into the two bands of the main
// window or float over its client area. Every rule here rewrites their
// records in `etat_fenetres().tableau_fenetres` through
// `memoriser_fiche_fenetre` (so nothing is written while `placement_en_cours`
// is set); the window layer (gestion_ancrage.h) then moves the real windows
// to their records and sizes the bands. Keeping the rules on numbers lets each
// one be checked without a window.
//
// Units and frame: twips, in the client-area frame of the main window that the
// docked windows and both bands share. A computed value stored in a record is
// rounded to the nearest twip, halves to the even twip (`arrondi_fiche`).
// "Live" rectangles are the places the windows have now (whole pixels, so
// multiples of 15 twips); a live value is compared with a recorded one at the
// pixel's resolution (`meme_place`), so a record that does not fall on a whole
// pixel still counts as the place the window shows.
//
// Verbs: `repartir_`/`remplir_` lay a band out from the records alone;
// `ajuster_`/`partager_` let a band follow a window the user has resized;
// `contenir_` keeps a floating window inside the client area.
#pragma once

#include "app/core/taille_twips.h"

#include <cstdint>
#include <optional>

#include "app/core/fiches_fenetres.h"
#include "mainwindow/disposition_principale.h"

namespace cassora {

// Values of `etat_ancrage`.
namespace ancrage {
inline constexpr std::int16_t flottante = 0;
inline constexpr std::int16_t bande_haute = 1;   // Picturedebord(0)
inline constexpr std::int16_t bande_gauche = 3;  // Picturedebord(2)
}  // namespace ancrage

// Limits of the bands and of the windows in them, twips.
inline constexpr std::int32_t epaisseur_bande_vide = 15;  // a band without windows
inline constexpr std::int32_t hauteur_min_bande_haute =
    3480;  // also a left-band window's least height
inline constexpr std::int32_t largeur_min_bande_gauche =
    3735;  // also a top-band window's least width
inline constexpr std::int32_t largeur_max_bande_gauche = 5250;
inline constexpr std::int32_t hauteur_barre_titre = 225;  // the home-made title bar
inline constexpr std::int32_t largeur_enroulee = 1000;    // inner width of a rolled-up window

// Where the bands and the main window are when a rule runs.
struct CadreAncrage {
  RectTwips bande_haute;                // Picturedebord(0): length = its width
  RectTwips bande_gauche;               // Picturedebord(2): length = its height
  std::int32_t largeur_principale = 0;  // the main window's outer width
  std::int32_t hauteur_principale = 0;  // the main window's outer height
  std::int32_t haut_bande_etat = 0;     // top of the status band Picture_inerte
};

// The two band-size globals of the main window's state, by reference: the
// height given to a window docking in the top band (may hold a fraction: 40 %
// of the window's height) and the width given to one docking in the left band.
struct TaillesBandes {
  double& hauteur_bande_haute;
  std::int32_t& largeur_bande_gauche;
};


// ---- Small helpers ---------------------------------------------------------

// Nearest whole twip, halves to the even twip, bounded to the record's range.
std::int16_t arrondi_fiche(double twips);

// A live value (whole pixels) and a recorded one stand for the same pixel.
bool meme_place(std::int32_t vivant, std::int32_t enregistre);

// The record of a window name; -1 when the table has none. Exact comparison.
int index_fiche(const QString& nom_fenetre);

// The index of the record docked in `bande` at `emplacement`, first in table
// order; -1 when none.
int index_emplacement(std::int16_t bande, std::int16_t emplacement);

// Number of records docked in `bande`.
int nombre_dans_bande(std::int16_t bande);

// ---- Relayout of both bands from the records --------------------------------

// 40 % limits: the left band's width at most 40 % of the main window's width
// (rounded), the top band's height at most 40 % of its height (kept whole or
// fractional as it comes); when either changed, every record of the band
// takes the thickness.
void limiter_bandes(const CadreAncrage& cadre, TaillesBandes tailles);

// The band's only window fills its length (the thickness side is kept).
void remplir_bande_une_fenetre(std::int16_t bande, const CadreAncrage& cadre);

// Two windows share a band: the first in table order gets its share of the
// band in proportion to the recorded lengths, held so that both keep the
// least length (3735 wide in the top band, 3480 high in the left band); the
// other gets the rest. Nothing happens on a band without width (top) or
// under 15 twips high (left).
void repartir_bande_haute_deux_fenetres(const CadreAncrage& cadre);
void repartir_bande_gauche_deux_fenetres(const CadreAncrage& cadre);

// Three windows share a band in thirds. In the left band, when a third is not
// above 3480, the editor and the styles window get 3480 and the page list the
// rest, stacked without gaps in slot order.
void repartir_bande_haute_trois_fenetres(const CadreAncrage& cadre);
void repartir_bande_gauche_trois_fenetres(const CadreAncrage& cadre);

// The record side of the relayout: the limits, the editor floated (100 twips
// lower) when it is alone in the top band, then each band laid out by its
// number of windows. Returns whether the editor was floated.
bool reorganiser_fiches(const CadreAncrage& cadre, TaillesBandes tailles);

// Thickness of both bands at an apply, by working mode: 15 with no site, while
// a site is being opened and while the processing window is open; 0 in
// Navigation mode; from the records in the global modes, Local mode and while
// parked windows return (the last record of the band in table order, 15 for a
// band without windows or a record of thickness 0). None for any other value:
// the bands keep their sizes.
struct EpaisseursBandes {
  std::int32_t haute = epaisseur_bande_vide;
  std::int32_t gauche = epaisseur_bande_vide;
  friend bool operator==(const EpaisseursBandes&, const EpaisseursBandes&) = default;
};
std::optional<EpaisseursBandes> epaisseurs_bandes(std::int16_t mode_travail);

// Clamp of a floating window's rectangle: 100 twips clear of both bands, 500
// twips clear of the main window's right edge and 360 above the status band;
// a window that cannot fit shrinks.
RectTwips contenir_rectangle(RectTwips r, const CadreAncrage& cadre);

// Clamp of a dockable window's record: its place from `position` (the live
// one), its size as recorded; the record is stored. Returns where the window
// goes; none while placements are applied or for another record.
std::optional<RectTwips> contenir_fiche(int index, RectTwips position, const CadreAncrage& cadre);

// The band sizes the records left at the last run: the width of the last
// window of the left band (within 3735 to 5250) and the height of the last
// window of the top band (at least 3480); a band without a window keeps its
// default. Run when the main window loads, so that a window docking later
// gets the band's own size and not the default.
void tailles_bandes_depuis_fiches(TaillesBandes tailles);

// The default layout's record changes before each dock: step 1 the editor to
// the left band (3735 wide), step 2 the styles window to the top band, step 3
// the page list to the top band (3480 high). The caller docks the window of
// each step when it is loaded.
void preparer_disposition_par_defaut(int etape, TaillesBandes tailles);

// ---- Docking by drag and roll-up --------------------------------------------

// The floating size a window gets when it leaves a band.
TailleTwips taille_hors_bande(int index, std::int16_t bande);

// What the end of a drag does with a window (see `terminer_deplacement_fiche`).
enum class IssueDeplacement {
  retour_enroulee,  // rolled up and dropped on a band: back to its record's place, nothing else
  retour_bande,     // docked and not dropped out of its band: back to its slot
  sortie_bande,     // leaves `bande`: its record now floats with the band's floating size
  entree_bande,     // docks into `bande`: its record says so
  reste_flottante,  // stays floating where it was dropped
};
struct ResultatDeplacement {
  IssueDeplacement issue = IssueDeplacement::reste_flottante;
  std::int16_t bande = ancrage::flottante;
};

// The record side of a drop at `position` (the window's live place): a rolled
// up window never docks; a docked window leaves its band only when dropped
// past the band's far edge (below the top band, right of the left band); a
// floating one docks into the left band when its Left is left of that band's
// right edge, else into the top band when its Top is above that band's bottom
// edge. A window dropped out of the left band onto the top band moves there in
// the same drop. Records of leaving and docking windows are rewritten and
// stored.
ResultatDeplacement terminer_deplacement_fiche(int index, RectTwips position,
                                               const CadreAncrage& cadre, TaillesBandes tailles);

// A window whose record was just set docked takes the band's last slot.
void ancrer_fiche(int index, std::int16_t bande);
// A window whose record was just set floating leaves a gap: the band's later
// slots move up by one.
void desancrer_fiche(int index, std::int16_t bande);

// Roll-up (`derouler` false) or unroll of a floating window at `position`:
// rolling up keeps the size to give back and takes `taille_enroulee`;
// unrolling gives back the kept size at the window's current place. Returns
// where the window goes; none for a docked window, and none when the window
// is already in the state asked (a second roll-up would lose the kept size).
std::optional<RectTwips> enrouler_fiche(int index, bool derouler, RectTwips position,
                                        TailleTwips taille_enroulee);

// ---- A window resized by the user --------------------------------------------

// The window's band (1 or 3) when docked; for a floating one, records its
// place and its size held to the window's floating minimum (at least 3735
// wide for all three; high enough for their controls: 3480 for the editor and
// the page list, an inner 2430 for the styles window) and answers 0.
// `hauteur_interieure` is the window's inner height (outer less its frame).
std::int16_t etat_ancrage_fiche(int index, RectTwips fenetre, std::int32_t hauteur_interieure);

// Keeps the band's thickness within its limits from the window's new size and
// copies it into the band's records.
void verifier_limites_bande(int index, RectTwips fenetre, std::int16_t bande,
                            const CadreAncrage& cadre, TaillesBandes tailles);

// Whether the resize moved an edge the band holds or broke the least length,
// so that the window must go back to its record; least lengths in the top
// band are recorded on the way.
bool controler_redimension_ancree(int index, RectTwips fenetre, std::int16_t bande,
                                  const CadreAncrage& cadre);

// Highest slot used in the window's band; 0 when it floats.
std::int16_t dernier_emplacement_bande(int index);

// Records the window's new place and lets the band's other windows follow.
// Returns the number of windows in the band.
int ajuster_voisines_bande(int index, RectTwips fenetre, std::int16_t bande,
                           const CadreAncrage& cadre);

// Two windows in the top band: the other one takes the rest of the width.
void partager_bande_haute_deux_fenetres(int index, RectTwips fenetre, const CadreAncrage& cadre);
// Two windows in the left band: both at least 3480 high, the other takes the rest.
void partager_bande_gauche_deux_fenetres(int index, RectTwips fenetre, const CadreAncrage& cadre);
// Three windows in a band: the neighbours follow the resized window; a window
// left under the least length is repaired.
void ajuster_bande_haute_trois_fenetres(int index, RectTwips fenetre, const CadreAncrage& cadre);
void ajuster_bande_gauche_trois_fenetres(int index, RectTwips fenetre, const CadreAncrage& cadre);

}  // namespace cassora
