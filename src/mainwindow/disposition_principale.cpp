// Geometry rules of the main window's frame (see the header), in twips.
//
// Verbs: placer_* sets places; gerer_*/glisser_* apply a layout rule that may
// stop early on a negative width (the controls keep the places reached).
#include "mainwindow/disposition_principale.h"

#include <algorithm>
#include <cmath>

#include "app/core/textes.h"

namespace cassora {

namespace {

// Holder indexes, by the control array's numbering.
constexpr int porte_onglets = 0;   // Picture1(0): the mode tabs
constexpr int porte_resultat = 1;  // Picture1(1): the preview toolbar
constexpr int porte_menus = 2;     // Picture1(2): the main toolbar

// Top of the pickers and of the WYSIWYG bar inside the strip.
constexpr std::int32_t haut_selecteurs = 30;

// Sets a control's left, top and width; false (nothing changed) when the
// width would be negative.
bool placer(RectTwips& r, std::int32_t gauche, std::int32_t haut, std::int32_t largeur) {
  if (largeur < 0) return false;
  r.gauche = gauche;
  r.haut = haut;
  r.largeur = largeur;
  return true;
}

std::int32_t arrondi(double twips) { return static_cast<std::int32_t>(std::lround(twips)); }

// The page picker lists every page, the frame picker mostly none: the page
// picker takes two thirds of the pickers' room, never ending before 9000.
std::int32_t separateur_selon_fenetre(std::int32_t largeur_fenetre) {
  const std::int32_t place = largeur_fenetre - 5700 - 80 - 150;
  return std::max<std::int32_t>(9000, 5700 + place * 2 / 3);
}

}  // namespace

DispositionBandeau disposition_bandeau_initiale() {
  DispositionBandeau d;
  d.Picture1[porte_menus] = {120, 0, 1815, 375};
  d.Picture1[porte_onglets] = {2040, 0, 1935, 375};
  d.Picture1[porte_resultat] = {3960, 0, 1575, 375};
  d.Combo2 = {6480, 0, 2175, 315};
  d.splitter1 = {7800, 30, 255, 405};
  d.Combo3 = {9120, 0, 2175, 315};
  d.Picture4 = {5760, 0, 6015, 375};
  return d;
}

void placer_bandeau_au_chargement(DispositionBandeau& d, std::int32_t largeur_fenetre) {
  d.splitter1 = {separateur_selon_fenetre(largeur_fenetre), 0, 80, 1500};
  d.separateur_suit_fenetre = true;
  if (!placer(d.Combo2, 5700, haut_selecteurs, d.splitter1.gauche - 5700)) return;
  const std::int32_t ancienne_gauche = d.Picture4.gauche;
  if (!placer(d.Picture4, 5700, haut_selecteurs, largeur_fenetre - ancienne_gauche - 200)) return;
  placer(d.Combo3, d.splitter1.gauche + 80, haut_selecteurs,
         largeur_fenetre - d.splitter1.gauche - 80 - 150);
}

void dimensionner_porte_barres(DispositionBandeau& d) {
  for (auto& porte : d.Picture1) porte.hauteur = 335;
  d.Picture1[porte_onglets].largeur = 1750;
  d.Picture1[porte_resultat].largeur = 1400;
  d.Picture1[porte_menus].largeur = 1750;
}

void placer_porte_barres(DispositionBandeau& d) {
  d.Picture1[porte_menus].gauche = 120;
  d.Picture1[porte_menus].haut = 0;
  d.Picture1[porte_menus].largeur = 1800;
  d.Picture1[porte_onglets].gauche = 1940;
  d.Picture1[porte_onglets].haut = 0;
  d.Picture1[porte_resultat].gauche = 3725;
  d.Picture1[porte_resultat].haut = 0;
}

void gerer_picture_toolbar(DispositionBandeau& d, std::int32_t largeur_fenetre,
                           std::int32_t largeur_client) {
  if (d.separateur_suit_fenetre) d.splitter1.gauche = separateur_selon_fenetre(largeur_fenetre);
  const std::int32_t s = d.splitter1.gauche;
  const std::int32_t c = d.Combo2.gauche;
  bool separateur_deplace = false;
  if (s - c < 2000) {
    d.splitter1.gauche = c + 2000;
    separateur_deplace = true;
  } else if (largeur_fenetre - s < 2000) {
    d.splitter1.gauche = largeur_fenetre - 2000;
    separateur_deplace = true;
  }
  if (!placer(d.Combo2, 5250, haut_selecteurs, d.splitter1.gauche - c)) return;
  const std::int32_t ancienne_gauche = d.Picture4.gauche;
  if (!placer(d.Picture4, 5250, haut_selecteurs, largeur_fenetre - ancienne_gauche - 200)) return;
  placer(d.Combo3, d.splitter1.gauche + 80, haut_selecteurs,
         largeur_client - d.splitter1.gauche - 80 - (separateur_deplace ? 0 : 150));
}

bool glisser_separateur(DispositionBandeau& d, std::int32_t x, std::int32_t largeur_fenetre,
                        std::int32_t largeur_client) {
  d.separateur_suit_fenetre = false;  // the user places it from now on
  const std::int32_t s = d.splitter1.gauche;
  const std::int32_t c = d.Combo2.gauche;
  bool continuer = false;
  if (s - c < 2000) {
    d.splitter1.gauche = c + 2000;
  } else if (largeur_fenetre - s < 2000) {
    d.splitter1.gauche = largeur_fenetre - 2020;
  } else {
    d.splitter1 = {s + x, 0, 80, 1500};
    continuer = true;
  }
  if (placer(d.Combo2, 4850, haut_selecteurs, d.splitter1.gauche - c))
    placer(d.Combo3, d.splitter1.gauche + 80, haut_selecteurs,
           largeur_client - d.splitter1.gauche - 80);
  return continuer;
}

std::array<std::int32_t, 5> largeurs_panneaux_etat(std::int32_t largeur_fenetre) {
  const double w = largeur_fenetre;
  std::array<std::int32_t, 5> p{};
  p[0] = arrondi(0.35 * w);
  p[1] = arrondi(0.2 * w);
  p[4] = 500;
  p[3] = arrondi(0.2 * w);
  p[2] = std::max<std::int32_t>(0, largeur_fenetre - (p[3] + p[0] + p[1] + p[4]) - 400);
  return p;
}

QString texte_bouton_tutoriel() { return QStringLiteral("Tutorial on/off"); }

std::optional<QString> indice_barre(BarrePrincipale barre, double x, double y,
                                    std::int32_t largeur_bouton, std::int32_t hauteur_bouton) {
  if (y > hauteur_bouton) return QString();
  if (largeur_bouton <= 0) return std::nullopt;
  const double p = x / largeur_bouton;
  if (p > 5) return QString();
  if (p == 5) return std::nullopt;
  // A pointer left of the first button (p below 0) counts as "below 1".
  const std::size_t bouton = p < 1 ? 0 : static_cast<std::size_t>(p);
  const auto numeros = textes_boutons(barre);
  if (bouton >= numeros.size()) return std::nullopt;  // past the last button: unchanged
  const int numero = numeros[bouton];
  if (numero == 0) return texte_bouton_tutoriel();
  return texte_langue(numero);
}

std::optional<std::int32_t> largeur_deroulant(const std::vector<std::int32_t>& largeurs_entrees,
                                              std::int32_t largeur_combo,
                                              std::int32_t largeur_ecran) {
  std::int32_t plus_large = 0;
  for (const std::int32_t largeur : largeurs_entrees)
    plus_large = std::max(plus_large, largeur + 8);
  plus_large = std::min(plus_large, largeur_ecran);
  if (largeur_combo < plus_large) return plus_large;
  return std::nullopt;
}

}  // namespace cassora
