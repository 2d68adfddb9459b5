// The edit panel's layout rules: rows by height, decoration grid, colour row,
// value label, width limit.
#include "editors/core/disposition_panneau.h"

#include <gtest/gtest.h>

namespace cassora {
namespace {

struct CasHauteur {
  double H;
  // Heights and whether each row shows its combo: family, size, weight, style.
  double f, s, g, i;
  bool combo_f, combo_s, combo_g, combo_i;
};

void PrintTo(const CasHauteur& c, std::ostream* os) { *os << "H=" << c.H; }

class RangeesParHauteur : public testing::TestWithParam<CasHauteur> {};

TEST_P(RangeesParHauteur, SharesTheHeightBetweenTheFourRows) {
  const CasHauteur& c = GetParam();
  const RangeesPanneau r = rangees_par_hauteur(c.H);
  EXPECT_NEAR(r.famille.hauteur, c.f, 0.5);
  EXPECT_NEAR(r.taille.hauteur, c.s, 0.5);
  EXPECT_NEAR(r.graisse.hauteur, c.g, 0.5);
  EXPECT_NEAR(r.style.hauteur, c.i, 0.5);
  EXPECT_EQ(r.famille.combo, c.combo_f);
  EXPECT_EQ(r.taille.combo, c.combo_s);
  EXPECT_EQ(r.graisse.combo, c.combo_g);
  EXPECT_EQ(r.style.combo, c.combo_i);
  // Rows follow each other from 675 down.
  EXPECT_EQ(r.famille.haut, 675);
  EXPECT_DOUBLE_EQ(r.taille.haut, 675 + r.famille.hauteur);
  EXPECT_DOUBLE_EQ(r.graisse.haut, r.taille.haut + r.taille.hauteur);
  EXPECT_DOUBLE_EQ(r.style.haut, r.graisse.haut + r.graisse.hauteur);
}

INSTANTIATE_TEST_SUITE_P(
    Hauteurs, RangeesParHauteur,
    testing::Values(
        // The style row's list from 4426 on.
        CasHauteur{4425, 1116, 750, 933.33, 400, false, true, false, true},
        CasHauteur{4426, 850, 750, 800.33, 800, false, true, false, false},
        // The size row's list from 5325 on.
        CasHauteur{5324, 1450, 750, 1099.67, 800, false, true, false, false},
        CasHauteur{5325, 1100, 1100, 1100, 800, false, false, false, false},
        // All four combos; lower panels shrink them all alike.
        CasHauteur{3175, 400, 750, 400, 400, true, true, true, true},
        CasHauteur{3000, 356, 706, 356, 356, true, true, true, true}),
    [](const testing::TestParamInfo<CasHauteur>& info) {
      return "H" + std::to_string(static_cast<int>(info.param.H));
    });

TEST(ArrondiPanneau, HalvesGoToTheEvenNumber) {
  EXPECT_EQ(arrondi_panneau(2.5), 2);
  EXPECT_EQ(arrondi_panneau(3.5), 4);
  EXPECT_EQ(arrondi_panneau(-43.75), -44);
  EXPECT_EQ(arrondi_panneau(-0.5), 0);
  EXPECT_EQ(arrondi_panneau(849.67), 850);
}

TEST(GrilleDecorations, PlacesNoneBesideOrUnderTheCaptionByWidth) {
  // 5200: the 1000/1000 grid, "none" beside the caption.
  GrilleDecorations g = grille_decorations(5200, 5200);
  EXPECT_EQ(g.cases[4].gauche, 1300);
  EXPECT_EQ(g.cases[4].haut, 0);
  EXPECT_EQ(g.cases[0].gauche, 2300);
  EXPECT_EQ(g.cases[2].gauche, 3300);
  EXPECT_EQ(g.cases[1].haut, 240);
  EXPECT_FALSE(g.legende_large);
  // 4365: "none" under the caption.
  g = grille_decorations(4365, 4365);
  EXPECT_EQ(g.cases[4].gauche, 120);
  EXPECT_EQ(g.cases[4].haut, 240);
  EXPECT_EQ(g.cases[0].gauche, 120 + 1300);
  // Above 5200 the columns share the row.
  g = grille_decorations(6000, 6100);
  EXPECT_TRUE(g.legende_large);
  EXPECT_EQ(g.cases[0].gauche, 1300 + 1600);
  EXPECT_EQ(g.cases[3].gauche, 1300 + 1600 + 1600);
}

TEST(LigneCouleur, NarrowRowsShortenTheCaptionAndSwatches) {
  LigneCouleur l = ligne_couleur(4300, 700);
  EXPECT_EQ(l.texte_legende_fond, "background-color");
  EXPECT_EQ(l.legende_fond.gauche, 3000);
  EXPECT_EQ(l.barre_boutons.gauche, 1750);
  EXPECT_EQ(l.nuance_texte.gauche, 1280);
  EXPECT_EQ(l.nuance_fond.gauche, 2550);
  l = ligne_couleur(4299, 700);
  EXPECT_EQ(l.texte_legende_fond, "background");
  EXPECT_EQ(l.nuance_texte.largeur, 380);
  l = ligne_couleur(3699, 700);
  EXPECT_EQ(l.nuance_texte.largeur, 320);
  EXPECT_EQ(l.nuance_fond.largeur, 320);
  EXPECT_DOUBLE_EQ(l.nuance_texte.gauche, 3699 / 2.0 - 400 - 470 + 100);
  EXPECT_DOUBLE_EQ(l.texte_fond.gauche, l.legende_fond.gauche);
}

TEST(PlacerValeurTaille, MovesTheLabelToTheSecondLineWhenItDoesNotFit) {
  // Fits beside OK.
  PlacementValeurTaille p = placer_valeur_taille(3360, 500, 5250, 5250);
  EXPECT_EQ(p.etiquette.gauche, 3460);
  EXPECT_EQ(p.etiquette.haut, 60);
  EXPECT_EQ(p.gauche_liste, 1100);
  EXPECT_EQ(p.largeur_liste, 4150);
  // Second line, short label: the list stays at 1100.
  p = placer_valeur_taille(3360, 900, 4000, 4000);
  EXPECT_EQ(p.etiquette.gauche, 120);
  EXPECT_EQ(p.etiquette.haut, 200);
  EXPECT_EQ(p.gauche_liste, 1100);
  // Second line, long label: the list moves right of it.
  p = placer_valeur_taille(3360, 1200, 4000, 4030);
  EXPECT_EQ(p.gauche_liste, 1390);
  EXPECT_EQ(p.largeur_liste, 4030 - 1200 - 390);
}

// ---- Width limit ----------------------------------------------------------------

using Fiches = std::array<fiche_fenetre, nombre_fiches>;

// Windows docked in the top band: record index, slot, left, width.
struct Ancree {
  int index;
  std::int16_t case_bande, gauche, largeur;
};

Fiches fiches_bande(std::initializer_list<Ancree> ancrees) {
  Fiches fiches{};
  for (const Ancree& a : ancrees) {
    fiches[a.index].etat_ancrage = 1;
    fiches[a.index].position_bande = a.case_bande;
    fiches[a.index].gauche = a.gauche;
    fiches[a.index].largeur = a.largeur;
  }
  return fiches;
}

constexpr int moi = index_fenetre::editionflottant;
constexpr int styles = index_fenetre::special_cassora;
constexpr int pages = index_fenetre::listviewflottant;

TEST(LimiterLargeur, FloatingPanelSnapsBackTo5250) {
  Fiches fiches{};
  fiches[moi].largeur = 6000;
  const LimiteLargeur r = limiter_largeur(fiches, 1000, 15000);
  EXPECT_TRUE(r.deplacer);
  EXPECT_EQ(r.gauche, 1000);
  EXPECT_EQ(r.largeur, 5250);
  EXPECT_EQ(fiches[moi].largeur, 5250);
  EXPECT_TRUE(r.fiches_changees[moi]);
}

TEST(LimiterLargeur, LeftBandAndLonePanelKeepTheirWidth) {
  Fiches gauche{};
  gauche[moi].etat_ancrage = 3;
  gauche[moi].largeur = 6000;
  EXPECT_FALSE(limiter_largeur(gauche, 0, 15000).deplacer);
  EXPECT_EQ(gauche[moi].largeur, 6000);

  Fiches seule = fiches_bande({{moi, 0, 0, 15000}});
  EXPECT_FALSE(limiter_largeur(seule, 0, 15000).deplacer);
  EXPECT_EQ(seule[moi].largeur, 15000);
}

TEST(LimiterLargeur, TwoWindowsShareTheBand) {
  Fiches fiches = fiches_bande({{moi, 0, 0, 8000}, {styles, 1, 8000, 7000}});
  LimiteLargeur r = limiter_largeur(fiches, 0, 15000);
  EXPECT_TRUE(r.partager_bande);
  EXPECT_EQ(r.gauche, 0);
  EXPECT_EQ(fiches[moi].largeur, 5250);

  // Slot 1, and slot 2 taken as slot 1: at the band's right end.
  for (std::int16_t ma_case : {1, 2}) {
    fiches = fiches_bande({{styles, 0, 0, 7000}, {moi, ma_case, 7000, 8000}});
    r = limiter_largeur(fiches, 7000, 15000);
    EXPECT_EQ(r.gauche, 15000 - 5250) << ma_case;
    EXPECT_EQ(fiches[moi].gauche, 15000 - 5250) << ma_case;
    EXPECT_TRUE(r.partager_bande);
  }
}

TEST(LimiterLargeur, ThreeWindowsGiveTheRestToANeighbour) {
  // Panel in slot 0: slot 1 starts after it and takes what slot 2 leaves.
  Fiches fiches = fiches_bande({{moi, 0, 0, 6000}, {styles, 1, 6000, 5000}, {pages, 2, 11000, 4000}});
  LimiteLargeur r = limiter_largeur(fiches, 0, 15000);
  EXPECT_EQ(r.gauche, 0);
  EXPECT_EQ(fiches[styles].gauche, 5250);
  EXPECT_EQ(fiches[styles].largeur, 15000 - 5250 - 4000);
  EXPECT_FALSE(r.partager_bande);

  // Panel in slot 1 at w0: slot 2 follows it.
  fiches = fiches_bande({{styles, 0, 0, 4000}, {moi, 1, 4000, 6000}, {pages, 2, 10000, 5000}});
  r = limiter_largeur(fiches, 4000, 15000);
  EXPECT_EQ(r.gauche, 4000);
  EXPECT_EQ(fiches[pages].gauche, 9250);
  EXPECT_EQ(fiches[pages].largeur, 15000 - 5250 - 4000);
  EXPECT_TRUE(r.fiches_changees[pages]);

  // Panel in slot 1 away from w0: slot 2 left alone.
  fiches = fiches_bande({{styles, 0, 0, 4000}, {moi, 1, 4500, 6000}, {pages, 2, 10500, 4500}});
  r = limiter_largeur(fiches, 4500, 15000);
  EXPECT_EQ(fiches[pages].gauche, 10500);
  EXPECT_FALSE(r.fiches_changees[pages]);

  // Panel in slot 2: at the right end, slot 1 between.
  fiches = fiches_bande({{styles, 0, 0, 4000}, {pages, 1, 4000, 4000}, {moi, 2, 8000, 7000}});
  r = limiter_largeur(fiches, 8000, 15000);
  EXPECT_EQ(r.gauche, 15000 - 5250);
  EXPECT_EQ(fiches[pages].gauche, 4000);
  EXPECT_EQ(fiches[pages].largeur, 15000 - 5250 - 4000);
}

}  // namespace
}  // namespace cassora
