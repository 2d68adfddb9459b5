// Geometry rules of the site window, as plain arithmetic in twips.
//
// The window is cut by a horizontal splitter into an upper pane (the folder
// tree and the file list side by side under a vertical splitter, the toolbar
// above the list, the label strip and the button box under them) and a lower
// pane (the preview browser). The splitters keep proportions, not places,
// when the window is resized; a splitter dragged too near an edge is pulled
// back to a fixed distance from it and its drag ends.
//
// The rules live here, on numbers only, so that each can be checked without a
// window; the site window keeps a `DispositionSite` as the truth of its
// geometry and copies it onto its widgets after each change.
//
// Units: twips, 15 to a pixel (app/core/fiches_fenetres.h). "Width" and
// "Height" are the window's outer size (frame and caption included),
// "inner width" and "inner height" its client area. Places are relative to
// the control's container, as the containers are nested: the upper pane
// holds the tree-and-list area, the label strip and the button box; the
// tree-and-list area holds the tree, the vertical splitter, the list and the
// toolbar holder; the lower pane holds the browser.
//
// Compromise: positions are computed in 32 bits, so windows wider or higher
// than 32767 twips (2184 pixels, a maximised window on a large screen) are
// laid out by the same rules rather than refused.
#pragma once

#include "app/core/taille_twips.h"

#include <cstdint>
#include <optional>

#include "mainwindow/disposition_principale.h"

namespace cassora {

// ---- Fixed sizes (twips) -------------------------------------------------------

inline constexpr std::int32_t taille_minimale_site = 5000;  // the window's least Width and Height
inline constexpr std::int32_t epaisseur_separateur_site = 80;  // both splitters
inline constexpr std::int32_t hauteur_bande_etiquettes = 700;  // the label strip `Picture40`
inline constexpr std::int32_t hauteur_porte_barre_site = 335;  // the toolbar holder `Picture2`
inline constexpr std::int32_t largeur_porte_barre_site = 1050;
inline constexpr std::int32_t largeur_boite_boutons = 2700;  // the button box `Picture_boutons`
inline constexpr std::int32_t hauteur_boite_boutons = 500;
inline constexpr std::int32_t hauteur_bouton_site = 375;  // Cancel and Next

// ---- Window state --------------------------------------------------------------

// The window's outer and inner sizes.
struct MesuresFenetreSite {
  std::int32_t largeur = 0;             // Width
  std::int32_t hauteur = 0;             // Height
  std::int32_t largeur_interieure = 0;  // inner width
  std::int32_t hauteur_interieure = 0;  // inner height
};

// The geometry of the window's containers and controls.
struct DispositionSite {
  // Left edge of the vertical splitter / width of the tree-and-list area.
  double proportion_arbre = 0.5;
  // Height of the upper pane / the window's Height.
  double proportion_haut = 0.66;
  // The vertical (splitter1) or horizontal (splitterH) splitter is being
  // dragged: pointer moves move it.
  bool glissement_splitter1 = false;
  bool glissement_splitterH = false;

  // In the window.
  RectTwips Picture_haut;  // upper pane
  RectTwips splitterH;     // horizontal splitter
  RectTwips Picture_bas;   // lower pane
  // In the upper pane.
  RectTwips Picture1;                                      // tree-and-list area
  RectTwips Picture40{0, 0, 0, hauteur_bande_etiquettes};  // label strip
  RectTwips Picture_boutons{0, 0, largeur_boite_boutons, hauteur_boite_boutons};
  // In the tree-and-list area.
  RectTwips TreeView1;
  RectTwips splitter1;
  RectTwips ListView2;
  RectTwips Picture2{0, 0, largeur_porte_barre_site, hauteur_porte_barre_site};  // toolbar holder
  // In the lower pane.
  RectTwips WebBrowser11;
};

// ---- Rules ---------------------------------------------------------------------

// Nearest whole number, a half going to the even one (2.5 -> 2, 3.5 -> 4).
std::int32_t arrondi_pair(double valeur);

// The window's size after the minimum: unless maximised, a Width or Height
// below 5000 becomes 5000.
TailleTwips taille_corrigee_site(TailleTwips taille, bool agrandie);

// The window's resize: the upper pane takes the window's Width and its
// Height times `proportion_haut`, the horizontal splitter and the lower pane
// follow, and both panes are laid out.
void disposer_fenetre_site(DispositionSite& d, const MesuresFenetreSite& m);

// The upper pane's layout, from its own width W and height H: the label
// strip along its bottom (W - 2900 wide), the tree-and-list area above it
// (inner width wide, H - 800 high), the button box at the lower right; the
// vertical splitter at the area's width times `proportion_arbre`, kept at
// least 1600 from either edge of the pane (else put at 1620 from it, the
// right edge winning), the tree left of it, the list right of it under the
// toolbar holder. A step whose width or height comes out negative leaves its
// control where it was; the next steps still run.
void disposer_volet_haut(DispositionSite& d, const MesuresFenetreSite& m);

// The lower pane's layout: the browser fills the client area below the
// upper pane and the splitter (never a negative height).
void disposer_volet_bas(DispositionSite& d, const MesuresFenetreSite& m);

// Start and end of a drag (a press and a release of the left button).
void commencer_glissement_splitter1(DispositionSite& d);
void commencer_glissement_splitterH(DispositionSite& d);

// One pointer move while the vertical splitter is dragged; `x` is the
// pointer's offset from the splitter's left edge. With L the splitter's left
// before the move: L and Width - L both at least 1600, the splitter follows
// the pointer; otherwise it goes to 1620 from the edge it came too near
// (the right one first) and the drag ends. The limits are tested on the
// place before the move. `proportion_arbre` follows, and the tree and the
// list (10 twips narrower than at a layout) are placed against it. Returns
// whether the drag goes on; nothing happens while no drag is under way.
bool glisser_splitter1(DispositionSite& d, std::int32_t x, const MesuresFenetreSite& m);

// The same for the horizontal splitter with the limits 2000 and 2020 from
// the window's top and Height; `proportion_haut` follows and both panes are
// laid out again.
bool glisser_splitterH(DispositionSite& d, std::int32_t y, const MesuresFenetreSite& m);

// The release of the button: the drag ends. A splitter that the last move
// carried past a limit is pulled back to 1620 (2020) from that edge, so that
// it never stays out of reach at the edge of, or outside, the window.
void terminer_glissement_splitter1(DispositionSite& d, const MesuresFenetreSite& m);
void terminer_glissement_splitterH(DispositionSite& d, const MesuresFenetreSite& m);

// The four labels of the strip: the two captions at left 100 (tops 0 and
// 300), the two paths at the wider caption's width + 200.
struct PlacementEtiquettes {
  std::int32_t gauche_legendes = 100;
  std::int32_t haut_ligne_dossier = 0;
  std::int32_t haut_ligne_page = 300;
  std::int32_t gauche_chemins = 0;
};
PlacementEtiquettes placer_etiquettes(std::int32_t largeur_legende_dossier,
                                      std::int32_t largeur_legende_page);

// Cancel and Next in the button box: both 1200 wide at top 100, Cancel at
// left 120 and Next at 1420; in German Cancel is 1400 wide at 70 and Next
// 1100 wide at 1570.
struct PlacementBoutons {
  RectTwips Command_annuler1;
  RectTwips command_suivant1;
};
PlacementBoutons placer_boutons(std::int16_t langue);

// Where the processing window opens: at the site window's Left and Top when
// both are above 1000, otherwise at (1000, 1000).
struct PointTwips {
  std::int32_t gauche = 0;
  std::int32_t haut = 0;
  friend bool operator==(const PointTwips&, const PointTwips&) = default;
};
PointTwips position_fenetre_traitement(PointTwips fenetre_site);

// What a pointer move over the site window's toolbar writes into status
// panel 1, `x` and `y` from the toolbar's top left corner, each button
// `largeur_bouton` wide and `hauteur_bouton` high: none when the panel keeps
// its text, 0 to empty it, else the number of the text to show (404 "Up",
// 405 "List", 406 "Details", 407 "Equalize the Columns Width" for the first
// four button places). Below the buttons or past the fifth place the panel
// is emptied; over the fifth place it keeps its text.
std::optional<int> indice_barre_site(double x, double y, std::int32_t largeur_bouton,
                                     std::int32_t hauteur_bouton);

}  // namespace cassora
