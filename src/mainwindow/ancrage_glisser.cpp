// Docking by drag and roll-up (see ancrage_glisser.h).
#include "mainwindow/ancrage_glisser.h"

#include <QWidget>

#include "app/core/fiches_fenetres.h"
#include "mainwindow/etat_principal.h"
#include "mainwindow/gestion_ancrage.h"

namespace cassora {

namespace {

// Keep floating: held inside the client area, its place recorded.
void garder_flottante(QWidget* fenetre, int numero) {
  // Must come before the rectangle is read, so that the recorded place is the one after the window
  // was brought back inside.
  contenir_fenetre_flottante(fenetre);
  fiche_fenetre f = etat_fenetres().tableau_fenetres[numero];
  const RectTwips r = rect_twips(fenetre);
  // Twips outgrow 16 bits quickly: at 96 dpi a pixel is 15 twips, so 2185 pixels already make
  // 32775, over the limit of 32767.
  f.gauche = borner_16_bits(r.gauche);
  f.haut = borner_16_bits(r.haut);
  memoriser_fiche_fenetre(f);
  contenir_fenetres_flottantes();
}

// Only the position comes from the record; the size is left as it is.
void remettre_a_sa_place(QWidget* fenetre, const fiche_fenetre& f) {
  fenetre->move(twips_en_pixels(f.gauche), twips_en_pixels(f.haut));
}

}  // namespace

void terminer_deplacement_fenetre(QWidget* fenetre) {
  const int numero = numero_fenetre_ancrable(fenetre);
  if (numero < 0) return;
  const std::optional<CadreAncrage> cadre = lire_cadre_ancrage();
  if (!cadre) return;
  EtatPrincipal& etat = etat_principal();
  // Decides the outcome from where the window was dropped; the cases below then carry it out on
  // screen.
  const ResultatDeplacement r = terminer_deplacement_fiche(
      numero, rect_twips(fenetre), *cadre, {etat.hauteur_bande_haute, etat.largeur_bande_gauche});
  // Copied after the decision, so any change that call made to the record is included.
  const fiche_fenetre f = etat_fenetres().tableau_fenetres[numero];
  switch (r.issue) {
    case IssueDeplacement::retour_enroulee:
      // A rolled-up window just goes back: nothing is recorded.
      remettre_a_sa_place(fenetre, f);
      return;
    case IssueDeplacement::retour_bande:
      remettre_a_sa_place(fenetre, f);
      memoriser_fiche_fenetre(f);
      contenir_fenetres_flottantes();
      return;
    case IssueDeplacement::sortie_bande:
      // Undocking lays the bands out again, so it comes before the floating place is read and
      // recorded.
      desancrer_fenetre(fenetre, r.bande);
      garder_flottante(fenetre, numero);
      return;
    case IssueDeplacement::entree_bande:
      ancrer_fenetre(fenetre, r.bande);
      contenir_fenetres_flottantes();
      return;
    case IssueDeplacement::reste_flottante:
      garder_flottante(fenetre, numero);
      return;
  }
}

void ancrer_fenetre(QWidget* fenetre, std::int16_t bande) {
  const int numero = numero_fenetre_ancrable(fenetre);
  if (numero < 0) return;
  // The record changes first, then the bands are laid out again; the window itself serves here
  // only to find its number.
  ancrer_fiche(numero, bande);
  reorganiser_bandes();
}

void desancrer_fenetre(QWidget* fenetre, std::int16_t bande) {
  const int numero = numero_fenetre_ancrable(fenetre);
  if (numero < 0) return;
  desancrer_fiche(numero, bande);
  reorganiser_bandes();
}

void enrouler_fenetre(QWidget* fenetre, std::int16_t derouler) {
  const int numero = numero_fenetre_ancrable(fenetre);
  if (numero < 0) return;
  // Any nonzero derouler unrolls. Without a resulting rectangle the window stays as it is.
  const std::optional<RectTwips> r =
      enrouler_fiche(numero, derouler != 0, rect_twips(fenetre), taille_enroulee());
  if (r) deplacer_fenetre(fenetre, *r);
}

TailleTwips taille_enroulee() {
  // The frame counts on both sides, hence twice the margin, converted to twips before it joins the
  // other measures.
  const std::int32_t cadre = pixels_en_twips(2 * marge_cadre_pixels);
  return {cadre + largeur_enroulee, cadre + hauteur_barre_titre};
}

}  // namespace cassora
