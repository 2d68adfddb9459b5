// Geometry rules of the site window (see disposition_site.h).
//
// Verbs: disposer_* lays a container out; glisser_* is one pointer move of a
// drag; placer_* returns places for the caller to apply.
#include "site/disposition_site.h"

#include <algorithm>
#include <cmath>

#include "app/core/textes.h"

namespace cassora {

namespace {

// Distances of the vertical splitter from the upper pane's edges: below the
// limit it is put back at the snap distance.
constexpr std::int32_t limite_splitter1 = 1600;
constexpr std::int32_t retour_splitter1 = 1620;
// The same for the horizontal splitter and the window's top and Height.
constexpr std::int32_t limite_splitterH = 2000;
constexpr std::int32_t retour_splitterH = 2020;

// Room kept right of the label strip for the button box.
constexpr std::int32_t marge_bande_etiquettes = 2900;
// Gap between the tree-and-list area and the label strip.
constexpr std::int32_t ecart_zone_bande = 100;
// Gap between the toolbar holder and the list under it.
constexpr std::int32_t ecart_barre_liste = 30;
// The list is this much narrower while the splitter is dragged.
constexpr std::int32_t retrait_liste_glissement = 10;

// Moves and sizes a control; a negative size is refused and the control
// keeps its place (the layout goes on with its next step).
bool placer(RectTwips& r, std::int32_t gauche, std::int32_t haut, std::int32_t largeur,
            std::int32_t hauteur) {
  if (largeur < 0 || hauteur < 0) return false;
  r = {gauche, haut, largeur, hauteur};
  return true;
}

// Steps 5 to 8 of the upper pane's layout: the splitter at `gauche`, the
// tree left of it, the list right of it (`retrait` narrower) and the
// toolbar holder above the list.
void placer_arbre_et_liste(DispositionSite& d, std::int32_t gauche, std::int32_t retrait) {
  const RectTwips& zone = d.Picture1;
  placer(d.splitter1, gauche, 0, epaisseur_separateur_site, zone.hauteur);
  placer(d.TreeView1, 0, 0, d.splitter1.gauche, zone.hauteur);
  const std::int32_t gauche_liste = d.splitter1.gauche + d.splitter1.largeur;
  placer(d.ListView2, gauche_liste, d.Picture2.hauteur + ecart_barre_liste,
         zone.largeur - gauche_liste - retrait,
         zone.hauteur - d.Picture2.hauteur - ecart_barre_liste);
  d.Picture2.gauche = d.ListView2.gauche;
  d.Picture2.haut = 0;
}

// Where a splitter goes for `position`, given its limits from the near edge
// (0) and the far edge (`etendue`); none when it may stay.
std::optional<std::int32_t> retour_limite(std::int32_t position, std::int32_t etendue,
                                          std::int32_t limite, std::int32_t retour) {
  if (etendue - position < limite) return etendue - retour;
  if (position < limite) return retour;
  return std::nullopt;
}

void placer_splitter1(DispositionSite& d, std::int32_t gauche) {
  d.splitter1.gauche = gauche;
  if (d.Picture1.largeur > 0) {
    d.proportion_arbre = static_cast<double>(gauche) / d.Picture1.largeur;
  }
  placer_arbre_et_liste(d, gauche, retrait_liste_glissement);
}

void placer_splitterH(DispositionSite& d, std::int32_t haut, const MesuresFenetreSite& m) {
  // The proportion is taken on the panes as they were before this move.
  const std::int32_t total =
      d.Picture_bas.hauteur + d.Picture_haut.hauteur + epaisseur_separateur_site;
  d.splitterH = {0, haut, m.largeur, epaisseur_separateur_site};
  if (total > 0) d.proportion_haut = static_cast<double>(haut) / total;
  d.Picture_haut = {0, 0, m.largeur, std::max(0, haut)};
  d.Picture_bas = {0, haut + epaisseur_separateur_site, m.largeur, std::max(0, m.hauteur - haut)};
  disposer_volet_haut(d, m);
  disposer_volet_bas(d, m);
}

}  // namespace

std::int32_t arrondi_pair(double valeur) {
  double entier = std::floor(valeur);
  const double reste = valeur - entier;
  if (reste > 0.5 || (reste == 0.5 && std::fmod(entier, 2.0) != 0.0)) entier += 1.0;
  return static_cast<std::int32_t>(entier);
}

TailleTwips taille_corrigee_site(TailleTwips taille, bool agrandie) {
  if (agrandie) return taille;
  return {std::max(taille.largeur, taille_minimale_site),
          std::max(taille.hauteur, taille_minimale_site)};
}

void disposer_fenetre_site(DispositionSite& d, const MesuresFenetreSite& m) {
  const std::int32_t haut = std::max(0, arrondi_pair(m.hauteur * d.proportion_haut));
  d.Picture_haut = {0, 0, m.largeur, haut};
  disposer_volet_haut(d, m);
  d.splitterH = {0, d.Picture_haut.hauteur, m.largeur, epaisseur_separateur_site};
  d.Picture_bas = {0, d.Picture_haut.hauteur + epaisseur_separateur_site, m.largeur,
                   std::max(0, m.hauteur - d.Picture_haut.hauteur - epaisseur_separateur_site)};
  disposer_volet_bas(d, m);
}

void disposer_volet_haut(DispositionSite& d, const MesuresFenetreSite& m) {
  const std::int32_t w = d.Picture_haut.largeur;
  const std::int32_t h = d.Picture_haut.hauteur;

  placer(d.Picture40, 0, h - hauteur_bande_etiquettes, w - marge_bande_etiquettes,
         hauteur_bande_etiquettes);
  placer(d.Picture1, 0, 0, m.largeur_interieure, h - ecart_zone_bande - d.Picture40.hauteur);
  d.Picture_boutons.gauche = m.largeur_interieure - d.Picture_boutons.largeur - 50;
  d.Picture_boutons.haut = h - d.Picture_boutons.hauteur - 250;

  // The distance to the right edge is taken before the left correction;
  // when both edges are too near, the right one wins.
  std::int32_t p = arrondi_pair(d.Picture1.largeur * d.proportion_arbre);
  const std::int32_t distance = w - p;
  if (p < limite_splitter1) p = retour_splitter1;
  if (distance < limite_splitter1) p = w - retour_splitter1;
  placer_arbre_et_liste(d, p, 0);
}

void disposer_volet_bas(DispositionSite& d, const MesuresFenetreSite& m) {
  d.WebBrowser11 = {
      0, 0, m.largeur_interieure,
      std::max(0, m.hauteur_interieure - d.Picture_haut.hauteur - d.splitterH.hauteur)};
}

void commencer_glissement_splitter1(DispositionSite& d) { d.glissement_splitter1 = true; }

void commencer_glissement_splitterH(DispositionSite& d) { d.glissement_splitterH = true; }

bool glisser_splitter1(DispositionSite& d, std::int32_t x, const MesuresFenetreSite& m) {
  if (!d.glissement_splitter1) return false;
  const std::int32_t avant = d.splitter1.gauche;
  std::int32_t gauche = avant + x;
  if (const auto retour = retour_limite(avant, m.largeur, limite_splitter1, retour_splitter1)) {
    gauche = *retour;
    d.glissement_splitter1 = false;
  }
  placer_splitter1(d, gauche);
  return d.glissement_splitter1;
}

bool glisser_splitterH(DispositionSite& d, std::int32_t y, const MesuresFenetreSite& m) {
  if (!d.glissement_splitterH) return false;
  const std::int32_t avant = d.splitterH.haut;
  std::int32_t haut = avant + y;
  if (const auto retour = retour_limite(avant, m.hauteur, limite_splitterH, retour_splitterH)) {
    haut = *retour;
    d.glissement_splitterH = false;
  }
  placer_splitterH(d, haut, m);
  return d.glissement_splitterH;
}

void terminer_glissement_splitter1(DispositionSite& d, const MesuresFenetreSite& m) {
  const bool glissait = d.glissement_splitter1;
  d.glissement_splitter1 = false;
  if (!glissait) return;
  if (const auto retour =
          retour_limite(d.splitter1.gauche, m.largeur, limite_splitter1, retour_splitter1)) {
    placer_splitter1(d, *retour);
  }
}

void terminer_glissement_splitterH(DispositionSite& d, const MesuresFenetreSite& m) {
  const bool glissait = d.glissement_splitterH;
  d.glissement_splitterH = false;
  if (!glissait) return;
  if (const auto retour =
          retour_limite(d.splitterH.haut, m.hauteur, limite_splitterH, retour_splitterH)) {
    placer_splitterH(d, *retour, m);
  }
}

PlacementEtiquettes placer_etiquettes(std::int32_t largeur_legende_dossier,
                                      std::int32_t largeur_legende_page) {
  PlacementEtiquettes p;
  p.gauche_chemins = std::max(largeur_legende_dossier, largeur_legende_page) + 200;
  return p;
}

PlacementBoutons placer_boutons(std::int16_t langue) {
  constexpr std::int32_t haut = 100;
  if (langue == langue_allemand) {
    return {{70, haut, 1400, hauteur_bouton_site}, {1570, haut, 1100, hauteur_bouton_site}};
  }
  return {{120, haut, 1200, hauteur_bouton_site}, {1420, haut, 1200, hauteur_bouton_site}};
}

PointTwips position_fenetre_traitement(PointTwips fenetre_site) {
  if (fenetre_site.gauche > 1000 && fenetre_site.haut > 1000) return fenetre_site;
  return {1000, 1000};
}

std::optional<int> indice_barre_site(double x, double y, std::int32_t largeur_bouton,
                                     std::int32_t hauteur_bouton) {
  if (largeur_bouton <= 0) return std::nullopt;
  const double n = x / largeur_bouton;
  if (y > hauteur_bouton || n > 5) return 0;
  if (n < 1) return 404;
  if (n < 2) return 405;
  if (n < 3) return 406;
  if (n < 4) return 407;
  return std::nullopt;
}

}  // namespace cassora
