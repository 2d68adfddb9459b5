// The layout rules of the style edit panel, without widgets: every measure in
// twips (15 to a pixel), as doubles where the rules divide, rounded to whole
// twips with halves to the even number wherever a rule rounds.
//
//   rangees_par_hauteur     the four value rows by the panel's height
//   grille_decorations      the five decoration boxes by the panel's width
//   ligne_couleur           the colour row by its container's width
//   placer_valeur_taille    the size row's value label by the width
//   limiter_largeur         the width limit and the top band's neighbours
#pragma once

#include <array>
#include <string_view>

#include "app/core/fiches_fenetres.h"

namespace cassora {

// Halves to the even number, as every rounding of the panel's layout.
double arrondi_panneau(double valeur);

// ---- Value rows by height ------------------------------------------------------------

// A value row: its top and height in the panel, and whether it shows its
// combo (one line) in place of its list.
struct RangeeValeur {
  double haut = 0;
  double hauteur = 0;
  bool combo = false;
};

// Rows in the order family, size, weight, style (top to bottom).
struct RangeesPanneau {
  RangeeValeur famille;
  RangeeValeur taille;
  RangeeValeur graisse;
  RangeeValeur style;
};

// H is the panel's inner height; the title bar (225), colour row (500) and
// decoration row (500) take the rest.
RangeesPanneau rangees_par_hauteur(double hauteur_interieure);

// ---- Decoration boxes ------------------------------------------------------------------

struct Position {
  double gauche = 0;
  double haut = 0;
};

// The five boxes in the panel's order (underline, overline, line-through,
// blink, none), by the panel's inner width and the decoration row's width.
// `legende_large`: the caption is also set to left 120, top 0, width 1350.
struct GrilleDecorations {
  std::array<Position, 5> cases;
  bool legende_large = false;
};
GrilleDecorations grille_decorations(double largeur_interieure, double largeur_rangee);

// ---- Colour row ----------------------------------------------------------------------

struct Rectangle {
  double gauche = 0;
  double haut = 0;
  double largeur = 0;
  double hauteur = 0;
};

// The colour row inside its container of that inner width; the button strip
// `Picture3` is `largeur_boutons` wide.
struct LigneCouleur {
  Position barre_boutons;     // Picture3
  Rectangle nuance_texte;     // Picture31
  Rectangle nuance_fond;      // Picture32
  Position texte_couleur;     // Label100(0)
  Position legende_fond;      // Label1(6), 2000 wide
  std::string_view texte_legende_fond;  // "background-color" or "background"
  Position texte_fond;        // Label100(1)
};
LigneCouleur ligne_couleur(double largeur_conteneur, double largeur_boutons);

// ---- Size row's value label --------------------------------------------------------------

// Where the value label goes and where the size list and combo then go.
struct PlacementValeurTaille {
  Position etiquette;
  double gauche_liste = 1100;
  double largeur_liste = 0;
};
// `fin_ok`: OK's left + width; W the panel's inner width; `largeur_exterieure`
// its outer width.
PlacementValeurTaille placer_valeur_taille(double fin_ok, double largeur_etiquette,
                                           double largeur_interieure, double largeur_exterieure);

// ---- Width limit ------------------------------------------------------------------------

inline constexpr double largeur_maximale_panneau = 5250;

// What the width limit does to the panel (record 1 of the window records).
struct LimiteLargeur {
  // The panel is moved and sized to (gauche, its top, largeur, its height).
  bool deplacer = false;
  double gauche = 0;
  double largeur = 0;
  // Two windows in the top band: the other one gets the rest of the band.
  bool partager_bande = false;
  // Indexes of the records changed, to be stored.
  std::array<bool, nombre_fiches> fiches_changees{};
};

// Applies the limit to the records (changed in place) for a panel wider than
// 5250 at `gauche_panneau`, with a top band `largeur_bande` wide. A panel in
// the left band, or alone (or with more than two others) in the top band,
// keeps its width. A panel recorded in slot 2 of a two-window band is taken
// as slot 1 (slot 2 does not exist there).
LimiteLargeur limiter_largeur(std::array<fiche_fenetre, nombre_fiches>& fiches,
                              double gauche_panneau, double largeur_bande);

}  // namespace cassora
