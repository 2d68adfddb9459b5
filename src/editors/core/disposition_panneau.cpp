// The layout rules of the style edit panel (see the header).
#include "editors/core/disposition_panneau.h"

#include <cmath>

namespace cassora {

double arrondi_panneau(double valeur) {
  // std::nearbyint follows the rounding mode in force, which is to nearest,
  // halves to even, unless someone changed it; do it by hand to be sure.
  const double bas = std::floor(valeur);
  const double reste = valeur - bas;
  if (reste < 0.5) return bas;
  if (reste > 0.5) return bas + 1;
  return std::fmod(bas, 2.0) == 0 ? bas : bas + 1;
}

// ---- Value rows by height ------------------------------------------------------------

RangeesPanneau rangees_par_hauteur(double H) {
  const double A = H - 1225;  // the four value rows' share
  RangeesPanneau r;
  double f = 0, s = 0, g = 0, i = 0;

  // Font-style row: its list only when the panel is tall enough.
  if (H > 4425) {
    i = 800;
  } else {
    i = 400;
    r.style.combo = true;
  }
  // Three-way share.
  double q = (A - i) / 3;
  g = q;
  f = arrondi_panneau(q);
  s = q;
  // Weight row on its combo, two-way share.
  if (q < 800) {
    r.graisse.combo = true;
    g = 400;
    q = (A - i - 400) / 2;
    f = arrondi_panneau(q);
    s = q;
  }
  bool tout_en_combo = false;
  if (f < 750) {
    r.famille.combo = true;
    r.taille.combo = true;
    f = 400;
    s = A - i - g - 400;
    tout_en_combo = true;
  }
  if (s < 1100) {
    r.taille.combo = true;
    f = arrondi_panneau(f + s - 750);
    s = 750;
  }
  // All four on their combos: what is left (or missing) is shared out.
  if (tout_en_combo) {
    const double reste = arrondi_panneau((A - 400 - 750 - g - i) / 4);
    f = 400 + reste;
    s = 750 + reste;
    g += reste;
    i += reste;
  }

  r.famille.haut = 675;
  r.famille.hauteur = f;
  r.taille.haut = 675 + f;
  r.taille.hauteur = s;
  r.graisse.haut = 675 + f + s;
  r.graisse.hauteur = g;
  r.style.haut = 675 + f + s + g;
  r.style.hauteur = i;
  return r;
}

// ---- Decoration boxes ------------------------------------------------------------------

GrilleDecorations grille_decorations(double W, double largeur_rangee) {
  double a = 120, c1 = 1150, c2 = 1000, haut_aucune = 240;
  GrilleDecorations grille;
  if (W > 5200) {
    a = 1300;
    c1 = (largeur_rangee - 1300) / 3;
    c2 = arrondi_panneau(c1);
    haut_aucune = 0;
    grille.legende_large = true;
  } else if (W > 4575) {
    a = 1300, c1 = 1000, c2 = 1000, haut_aucune = 0;
  } else if (W > 4365) {
    a = 1300, c1 = 800, c2 = 1000, haut_aucune = 0;
  } else if (W > 3885) {
    a = 120, c1 = 1300, c2 = 1200;
  } else if (W > 3675) {
    a = 120, c1 = 1200, c2 = 1100;
  }
  grille.cases[0] = {a + c1, 0};         // underline
  grille.cases[1] = {a + c1, 240};       // overline
  grille.cases[2] = {a + c1 + c2, 0};    // line-through
  grille.cases[3] = {a + c1 + c2, 240};  // blink
  grille.cases[4] = {a, haut_aucune};    // none
  return grille;
}

// ---- Colour row ----------------------------------------------------------------------

LigneCouleur ligne_couleur(double largeur, double largeur_boutons) {
  LigneCouleur l;
  l.barre_boutons = {largeur / 2 - 400, 50};
  l.nuance_texte = {l.barre_boutons.gauche - 470, 40, 380, 260};
  l.nuance_fond = {l.barre_boutons.gauche + largeur_boutons + 100, 40, 380, 260};
  l.texte_couleur = {120, 200};
  if (largeur >= 4300) {
    l.texte_legende_fond = "background-color";
    l.legende_fond = {largeur - 1300, 0};
  } else {
    l.texte_legende_fond = "background";
    l.legende_fond = {largeur - 940, 0};
    if (largeur < 3700) {
      l.nuance_texte.largeur = 320;
      l.nuance_fond.largeur = 320;
      l.nuance_texte.gauche += 100;
      l.nuance_fond.gauche -= 60;
    }
  }
  l.texte_fond = {l.legende_fond.gauche, 200};
  return l;
}

// ---- Size row's value label --------------------------------------------------------------

PlacementValeurTaille placer_valeur_taille(double fin_ok, double largeur_etiquette, double W,
                                           double largeur_exterieure) {
  PlacementValeurTaille p;
  p.largeur_liste = W - 1100;
  if (fin_ok + 100 + largeur_etiquette + 150 >= W) {
    // Second line, under the size fields.
    p.etiquette = {120, 200};
    if (largeur_etiquette + 150 > 1100) {
      p.gauche_liste = largeur_etiquette + 190;
      p.largeur_liste = largeur_exterieure - largeur_etiquette - 390;
    }
    return p;
  }
  p.etiquette = {fin_ok + 100, 60};
  return p;
}

// ---- Width limit ------------------------------------------------------------------------

namespace {

constexpr int panneau = index_fenetre::editionflottant;
constexpr std::int16_t bande_haute = 1;
constexpr std::int16_t bande_gauche = 3;

// Index of the record in that slot of the top band; -1 when none.
int fiche_de_case(const std::array<fiche_fenetre, nombre_fiches>& fiches, int case_bande) {
  for (int i = 0; i < nombre_fiches; ++i)
    if (fiches[i].etat_ancrage == bande_haute && fiches[i].position_bande == case_bande) return i;
  return -1;
}

double largeur_de_case(const std::array<fiche_fenetre, nombre_fiches>& fiches, int case_bande) {
  const int i = fiche_de_case(fiches, case_bande);
  return i < 0 ? 0 : fiches[i].largeur;
}

void ecrire(fiche_fenetre& fiche, double gauche, double largeur) {
  fiche.gauche = borner_16_bits(static_cast<std::int32_t>(arrondi_panneau(gauche)));
  fiche.largeur = borner_16_bits(static_cast<std::int32_t>(arrondi_panneau(largeur)));
}

}  // namespace

LimiteLargeur limiter_largeur(std::array<fiche_fenetre, nombre_fiches>& fiches,
                              double gauche_panneau, double B) {
  constexpr double L = largeur_maximale_panneau;
  LimiteLargeur r;
  fiche_fenetre& moi = fiches[panneau];

  if (moi.etat_ancrage == 0) {
    moi.largeur = static_cast<std::int16_t>(L);
    r.fiches_changees[panneau] = true;
    r.deplacer = true;
    r.gauche = gauche_panneau;
    r.largeur = L;
    return r;
  }
  if (moi.etat_ancrage == bande_gauche || moi.etat_ancrage != bande_haute) return r;

  int dans_bande = 0;
  for (const fiche_fenetre& f : fiches)
    if (f.etat_ancrage == bande_haute) ++dans_bande;
  const double w0 = largeur_de_case(fiches, 0);
  const double w2 = largeur_de_case(fiches, 2);
  const int ma_case = moi.position_bande;

  auto placer_moi = [&](double gauche) {
    ecrire(moi, gauche, L);
    r.fiches_changees[panneau] = true;
    r.deplacer = true;
    r.gauche = arrondi_panneau(gauche);
    r.largeur = L;
  };
  auto placer_autre = [&](int case_bande, double gauche, double largeur) {
    const int i = fiche_de_case(fiches, case_bande);
    if (i < 0 || i == panneau) return;
    ecrire(fiches[i], gauche, largeur);
    r.fiches_changees[i] = true;
  };

  if (dans_bande == 2) {
    placer_moi(ma_case == 0 ? 0 : B - L);
    r.partager_bande = true;
  } else if (dans_bande == 3) {
    if (ma_case == 0) {
      placer_autre(1, L, B - L - w2);
      placer_moi(0);
    } else if (ma_case == 1) {
      // The left edge compared at the pixel: the live position comes from
      // pixels, the record from twips.
      if (std::abs(gauche_panneau - w0) < twips_par_pixel / 2.0) placer_autre(2, w0 + L, B - L - w0);
      placer_moi(w0);
    } else if (ma_case == 2) {
      placer_autre(1, w0, B - L - w0);
      placer_moi(B - L);
    }
  }
  return r;
}

}  // namespace cassora
