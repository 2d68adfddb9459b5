// Geometry rules of the site window, on numbers (twips).
#include "site/disposition_site.h"

#include <gtest/gtest.h>

#include "app/core/textes.h"

namespace cassora {

// How a failed comparison shows a place.
static void PrintTo(const RectTwips& r, std::ostream* os) {
  *os << "(" << r.gauche << ", " << r.haut << ", " << r.largeur << " x " << r.hauteur << ")";
}

}  // namespace cassora

using namespace cassora;

namespace {

// A window of the saved default size: 15405 x 10110 outside, a frame of 60
// on each side and a caption of 345 (inner 15285 x 9705).
MesuresFenetreSite fenetre(std::int32_t largeur, std::int32_t hauteur) {
  return {largeur, hauteur, largeur - 120, hauteur - 405};
}

DispositionSite disposee(const MesuresFenetreSite& m) {
  DispositionSite d;
  disposer_fenetre_site(d, m);
  return d;
}

}  // namespace

// Adding 0.5 and truncating would fail here: 2440.5 must give 2440 while 2441.5 gives 2442. Just
// beside a half, 2.4999 and 2.5001 go to the nearest integer.
TEST(ArrondiPair, HalvesGoToTheEvenNeighbour) {
  const struct {
    double valeur;
    std::int32_t attendu;
  } cas[] = {{2.5, 2},   {3.5, 4},    {2440.5, 2440}, {2441.5, 2442}, {-0.5, 0},
             {-1.5, -2}, {2.4999, 2}, {2.5001, 3},    {1464.0, 1464}, {6672.6, 6673}};
  for (const auto& c : cas) EXPECT_EQ(arrondi_pair(c.valeur), c.attendu) << c.valeur;
}

// Width and height are raised separately: 6000 x 4999 becomes 6000 x 5000.
TEST(TailleCorrigeeSite, NormalWindowNeverBelow5000) {
  EXPECT_EQ(taille_corrigee_site({4000, 3000}, false), (TailleTwips{5000, 5000}));
  EXPECT_EQ(taille_corrigee_site({6000, 4999}, false), (TailleTwips{6000, 5000}));
  EXPECT_EQ(taille_corrigee_site({6000, 7000}, false), (TailleTwips{6000, 7000}));
  // A maximised window is never enlarged.
  EXPECT_EQ(taille_corrigee_site({4000, 3000}, true), (TailleTwips{4000, 3000}));
}

TEST(DisposerFenetreSite, DefaultWindowPlacesEveryControl) {
  const DispositionSite d = disposee(fenetre(15405, 10110));
  // 10110 x 0.66 = 6672.6
  EXPECT_EQ(d.Picture_haut, (RectTwips{0, 0, 15405, 6673}));
  // The panes stack without a gap: 6673 + 80 = 6753, and 10110 - 6753 leaves 3357. They use the
  // window's outer size, while the browser and the tree-and-list area use the inner one.
  EXPECT_EQ(d.splitterH, (RectTwips{0, 6673, 15405, 80}));
  EXPECT_EQ(d.Picture_bas, (RectTwips{0, 6753, 15405, 3357}));
  EXPECT_EQ(d.WebBrowser11, (RectTwips{0, 0, 15285, 9705 - 6673 - 80}));
  // The strip starts 700 above the pane's bottom and is 2900 narrower than the outer width: 15405
  // - 2900 = 12505.
  EXPECT_EQ(d.Picture40, (RectTwips{0, 5973, 12505, 700}));
  EXPECT_EQ(d.Picture1, (RectTwips{0, 0, 15285, 5873}));
  EXPECT_EQ(d.Picture_boutons, (RectTwips{12535, 5923, 2700, 500}));
  // 15285 x 0.5 = 7642.5: the half goes to the even 7642.
  EXPECT_EQ(d.splitter1, (RectTwips{7642, 0, 80, 5873}));
  EXPECT_EQ(d.TreeView1, (RectTwips{0, 0, 7642, 5873}));
  // The list starts after the splitter, 7642 + 80 = 7722, and takes the remaining 15285 - 7722 =
  // 7563. Starting at 365 leaves it 5873 - 365 = 5508 high.
  EXPECT_EQ(d.ListView2, (RectTwips{7722, 365, 7563, 5508}));
  EXPECT_EQ(d.Picture2, (RectTwips{7722, 0, 1050, 335}));
}

// The vertical splitter at a layout of the upper pane.
struct CasSplitter {
  const char* nom;
  std::int32_t largeur_volet;  // the pane's width W (the window's Width)
  std::int32_t largeur_zone;   // the tree-and-list area's width
  double proportion;
  std::int32_t attendu;
};

class SplitterAuDisposer : public testing::TestWithParam<CasSplitter> {};

// The right edge wins when the splitter is too near both: 0.5 x 2880 = 1440 in a pane of 3000 ends
// at 3000 - 1620 = 1380, even though that is under the left limit.
TEST_P(SplitterAuDisposer, KeptAwayFromBothEdges) {
  const CasSplitter& c = GetParam();
  DispositionSite d;
  d.proportion_arbre = c.proportion;
  // The call below lays out only what is inside the upper pane, so the pane itself must be set
  // first.
  d.Picture_haut = {0, 0, c.largeur_volet, 6000};
  disposer_volet_haut(d, {c.largeur_volet, 9000, c.largeur_zone, 8600});
  EXPECT_EQ(d.splitter1.gauche, c.attendu);
  EXPECT_EQ(d.TreeView1.largeur, std::max(0, c.attendu));
  // The proportion itself is left as it was.
  EXPECT_EQ(d.proportion_arbre, c.proportion);
}

// A splitter exactly at 1600 stays, while 0.3 x 4880 = 1464 moves to 1620. The right limit counts
// from the pane's width, not the area's: 10000 - 1620 = 8380. GoogleTest puts each name in the
// test's name, so names must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Cas, SplitterAuDisposer,
                         testing::Values(CasSplitter{"Middle", 10000, 9880, 0.5, 4940},
                                         CasSplitter{"TooNearLeft", 5000, 4880, 0.3, 1620},
                                         CasSplitter{"TooNearRight", 10000, 9880, 0.95, 8380},
                                         CasSplitter{"BothTooNearRightWins", 3000, 2880, 0.5, 1380},
                                         CasSplitter{"ExactlyAtTheLimit", 10000, 9880,
                                                     1600.0 / 9880, 1600},
                                         CasSplitter{"HalfToEven", 10000, 4881, 0.5, 2440}),
                         [](const auto& info) { return std::string(info.param.nom); });

TEST(DisposerVoletHaut, NegativeSizeLeavesTheControlWhereItWas) {
  // A maximised window in a small main window: the label strip would be
  // 2000 - 2900 wide and the area 1200 - 800 - 700 high.
  DispositionSite d = disposee(fenetre(15405, 10110));
  const RectTwips bande = d.Picture40;
  const RectTwips zone = d.Picture1;
  d.Picture_haut = {0, 0, 2000, 600};
  disposer_volet_haut(d, {2000, 1000, 1900, 700});
  EXPECT_EQ(d.Picture40, bande);
  EXPECT_EQ(d.Picture1, zone);
  // The steps after the failed ones still ran.
  EXPECT_EQ(d.Picture_boutons.gauche, 1900 - 2700 - 50);
  // Half of 1900 is 950, too near both edges, so the splitter lands at 380.
  EXPECT_EQ(d.splitter1.gauche, 2000 - 1620);
}

TEST(DisposerVoletBas, BrowserNeverGetsANegativeHeight) {
  DispositionSite d = disposee(fenetre(15405, 10110));
  d.Picture_haut.hauteur = 9000;
  // 8600 - 9000 - 80 is -480, so the height stops at 0. The browser is still placed, where
  // Picture40 and Picture1 keep their old place.
  disposer_volet_bas(d, {15405, 9000, 15285, 8600});
  EXPECT_EQ(d.WebBrowser11, (RectTwips{0, 0, 15285, 0}));
}

TEST(GlisserSplitter1, FollowsThePointerBetweenTheLimits) {
  const MesuresFenetreSite m = fenetre(10000, 9000);
  DispositionSite d = disposee(m);
  ASSERT_EQ(d.splitter1.gauche, 4940);
  // No drag under way: a move does nothing.
  EXPECT_FALSE(glisser_splitter1(d, 300, m));
  EXPECT_EQ(d.splitter1.gauche, 4940);

  // Moves count only after this call. Each is an offset from the splitter's current place: 4940 +
  // 300 = 5240.
  commencer_glissement_splitter1(d);
  EXPECT_TRUE(glisser_splitter1(d, 300, m));
  EXPECT_EQ(d.splitter1.gauche, 5240);
  // The proportion is taken over the area's width, 9880, as a layout does, so the next layout
  // finds the same place again.
  EXPECT_DOUBLE_EQ(d.proportion_arbre, 5240.0 / 9880);
  EXPECT_EQ(d.TreeView1, (RectTwips{0, 0, 5240, d.Picture1.hauteur}));
  // While dragged the list is 10 narrower than at a layout.
  EXPECT_EQ(d.ListView2.gauche, 5320);
  EXPECT_EQ(d.ListView2.largeur, 9880 - 5320 - 10);
  EXPECT_EQ(d.Picture2.gauche, 5320);
}

TEST(GlisserSplitter1, OneMovePastTheLimitThenPulledBackAndDragEnds) {
  const MesuresFenetreSite m = fenetre(10000, 9000);
  DispositionSite d = disposee(m);
  commencer_glissement_splitter1(d);
  // The limit is tested on the place before the move.
  EXPECT_TRUE(glisser_splitter1(d, 1000 - 4940, m));
  EXPECT_EQ(d.splitter1.gauche, 1000);
  // The splitter already stands at 1000, so it goes to 1620, the 15 is dropped, and false tells
  // the caller that nothing more is being dragged.
  EXPECT_FALSE(glisser_splitter1(d, 15, m));
  EXPECT_EQ(d.splitter1.gauche, 1620);
  EXPECT_FALSE(d.glissement_splitter1);
  // The user must press again to go on.
  EXPECT_FALSE(glisser_splitter1(d, 500, m));
  EXPECT_EQ(d.splitter1.gauche, 1620);
}

TEST(GlisserSplitter1, TooNearTheRightEdgeGoesTo1620FromIt) {
  const MesuresFenetreSite m = fenetre(10000, 9000);
  DispositionSite d = disposee(m);
  commencer_glissement_splitter1(d);
  ASSERT_TRUE(glisser_splitter1(d, 9000 - 4940, m));
  EXPECT_FALSE(glisser_splitter1(d, 0, m));
  EXPECT_EQ(d.splitter1.gauche, 10000 - 1620);
  // The proportion follows the pulled-back place, 8380, and not the 9000 of the last move.
  EXPECT_DOUBLE_EQ(d.proportion_arbre, 8380.0 / 9880);
}

TEST(TerminerGlissementSplitter1, ReleasePastALimitPullsTheSplitterBack) {
  const MesuresFenetreSite m = fenetre(10000, 9000);
  DispositionSite d = disposee(m);
  commencer_glissement_splitter1(d);
  // One fast move out of the window, then the button is released.
  ASSERT_TRUE(glisser_splitter1(d, 20000, m));
  // No move follows a release, so the limit has to be tested here too: 4940 + 20000 = 24940 goes
  // back to 8380.
  terminer_glissement_splitter1(d, m);
  EXPECT_FALSE(d.glissement_splitter1);
  EXPECT_EQ(d.splitter1.gauche, 10000 - 1620);

  // Released between the limits, it stays.
  commencer_glissement_splitter1(d);
  ASSERT_TRUE(glisser_splitter1(d, -3000, m));
  terminer_glissement_splitter1(d, m);
  EXPECT_EQ(d.splitter1.gauche, 5380);
}

TEST(GlisserSplitterH, PanesFollowAndTheProportionIsKeptAtTheNextResize) {
  const MesuresFenetreSite m = fenetre(15405, 10110);
  DispositionSite d = disposee(m);
  commencer_glissement_splitterH(d);
  EXPECT_TRUE(glisser_splitterH(d, -1673, m));
  EXPECT_EQ(d.splitterH, (RectTwips{0, 5000, 15405, 80}));
  EXPECT_DOUBLE_EQ(d.proportion_haut, 5000.0 / 10110);
  EXPECT_EQ(d.Picture_haut, (RectTwips{0, 0, 15405, 5000}));
  // During a drag the lower pane's height leaves out the bar's 80, giving 5110; a layout takes it
  // off, as in 10110 - 6753 = 3357.
  EXPECT_EQ(d.Picture_bas, (RectTwips{0, 5080, 15405, 10110 - 5000}));
  // The panes' contents followed.
  EXPECT_EQ(d.Picture40.haut, 5000 - 700);
  EXPECT_EQ(d.WebBrowser11.hauteur, 9705 - 5000 - 80);
  terminer_glissement_splitterH(d, m);

  disposer_fenetre_site(d, fenetre(15405, 12000));
  // 12000 x 5000 / 10110 is about 5934.7, so the upper pane becomes 5935 high.
  EXPECT_EQ(d.Picture_haut.hauteur, arrondi_pair(12000 * (5000.0 / 10110)));
}

TEST(GlisserSplitterH, WithinTwoThousandOfTheBottomGoesToHeightLess2020) {
  const MesuresFenetreSite m = fenetre(15405, 10110);
  DispositionSite d = disposee(m);
  commencer_glissement_splitterH(d);
  // The default layout puts the bar at 6673, so this offset of 2327 brings it to 9000. The move is
  // accepted because 6673 was within the limits.
  ASSERT_TRUE(glisser_splitterH(d, 9000 - 6673, m));
  EXPECT_FALSE(glisser_splitterH(d, 10, m));
  EXPECT_EQ(d.splitterH.haut, 10110 - 2020);
  EXPECT_FALSE(d.glissement_splitterH);
}

TEST(GlisserSplitterH, TooNearTheTopGoesTo2020) {
  const MesuresFenetreSite m = fenetre(15405, 10110);
  DispositionSite d = disposee(m);
  commencer_glissement_splitterH(d);
  ASSERT_TRUE(glisser_splitterH(d, 1500 - 6673, m));
  EXPECT_FALSE(glisser_splitterH(d, 0, m));
  EXPECT_EQ(d.splitterH.haut, 2020);
  // Released past the top limit, it is pulled back too.
  commencer_glissement_splitterH(d);
  // 2020 - 1900 = 120 is accepted for the same reason, and only the release corrects it.
  ASSERT_TRUE(glisser_splitterH(d, -1900, m));
  terminer_glissement_splitterH(d, m);
  EXPECT_EQ(d.splitterH.haut, 2020);
}

TEST(PlacerEtiquettes, PathsStartAfterTheWiderCaption) {
  // A margin of 100, the wider caption and a gap of 100 give 100 + 1200 + 100 = 1400.
  EXPECT_EQ(placer_etiquettes(1200, 900).gauche_chemins, 1400);
  EXPECT_EQ(placer_etiquettes(800, 1100).gauche_chemins, 1300);
  const PlacementEtiquettes p = placer_etiquettes(0, 0);
  EXPECT_EQ(p.gauche_legendes, 100);
  EXPECT_EQ(p.haut_ligne_dossier, 0);
  EXPECT_EQ(p.haut_ligne_page, 300);
}

TEST(PlacerBoutons, GermanHasTheWiderCancel) {
  for (std::int16_t langue : {langue_francais, langue_anglais, langue_italien, langue_espagnol}) {
    const PlacementBoutons p = placer_boutons(langue);
    EXPECT_EQ(p.Command_annuler1, (RectTwips{120, 100, 1200, hauteur_bouton_site}));
    EXPECT_EQ(p.command_suivant1, (RectTwips{1420, 100, 1200, hauteur_bouton_site}));
  }
  const PlacementBoutons allemand = placer_boutons(langue_allemand);
  // The second button still starts 100 after the first, 70 + 1400 + 100 = 1570, and ends at 2670,
  // inside the 2700 of Picture_boutons.
  EXPECT_EQ(allemand.Command_annuler1, (RectTwips{70, 100, 1400, hauteur_bouton_site}));
  EXPECT_EQ(allemand.command_suivant1, (RectTwips{1570, 100, 1100, hauteur_bouton_site}));
}

TEST(PositionFenetreTraitement, AtTheSiteWindowOnlyWhenBothAreAbove1000) {
  EXPECT_EQ(position_fenetre_traitement({800, 2000}), (PointTwips{1000, 1000}));
  // Exactly 1000 is not enough, and one coordinate too small drops both.
  EXPECT_EQ(position_fenetre_traitement({1000, 2000}), (PointTwips{1000, 1000}));
  EXPECT_EQ(position_fenetre_traitement({2000, 1000}), (PointTwips{1000, 1000}));
  EXPECT_EQ(position_fenetre_traitement({1001, 1500}), (PointTwips{1001, 1500}));
}

TEST(IndiceBarreSite, TextOfTheButtonPlaceUnderThePointer) {
  // The place is the whole part of x / 345: 344 is in place 0 and gives 404, 700 is in place 2 and
  // gives 406. The fifth place, up to 1725 included, has no value, while 0 means outside the bar,
  // past 1725 or below 330.
  const struct {
    double x, y;
    std::optional<int> attendu;
  } cas[] = {
      {10, 10, 404},  {344, 10, 404},    {345, 10, 405}, {700, 10, 406}, {1100, 10, 407},
      {1500, 10, {}}, {345 * 5, 10, {}}, {1800, 10, 0},  {10, 330, 404}, {10, 331, 0},
  };
  for (const auto& c : cas)
    EXPECT_EQ(indice_barre_site(c.x, c.y, 345, 330), c.attendu) << c.x << ", " << c.y;
  // With a width of 0, x cannot be turned into a place, so the answer is empty and not 0.
  EXPECT_EQ(indice_barre_site(10, 10, 0, 330), std::nullopt);
}
