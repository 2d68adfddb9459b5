// Geometry rules of the main window's frame, on numbers (twips): the strip's
// layout at Load and on resize, the splitter drag, the status panel widths,
// the toolbar hints and the page pickers' drop-down width.
#include "mainwindow/disposition_principale.h"

#include <gtest/gtest.h>

#include "app/core/textes.h"

namespace cassora {
namespace {

// ---- Load and the strip's layout ----

TEST(PlacerBandeauAuChargement, GivesThePagePickerTwoThirdsOfTheRoom) {
  // With 16500 the room is 16500 - 5700 - 80 - 150 = 10570; two thirds, truncated, is 7046, so the
  // splitter lands at 12746 and Combo3 gets the remaining 3524.
  DispositionBandeau d = disposition_bandeau_initiale();
  placer_bandeau_au_chargement(d, 16500);
  const std::int32_t separateur = 5700 + (16500 - 5700 - 80 - 150) * 2 / 3;
  EXPECT_EQ(d.splitter1, (RectTwips{separateur, 0, 80, 1500}));
  EXPECT_EQ(d.Combo2, (RectTwips{5700, 30, separateur - 5700, 315}));
  // Integer division can leave Combo2 just under twice Combo3's width (7046 against 7048), hence
  // the slack of 10.
  EXPECT_GT(d.Combo2.largeur, 2 * (16500 - separateur - 80 - 150) - 10);
  // The bar's width is taken from its left before the move (5760).
  EXPECT_EQ(d.Picture4, (RectTwips{5700, 30, 16500 - 5760 - 200, 375}));
  EXPECT_EQ(d.Combo3, (RectTwips{separateur + 80, 30, 16500 - separateur - 80 - 150, 315}));
}

// Two thirds of the room would put the splitter at 5700 + 2713 = 8413, below the floor of 9000, so
// 9000 wins and Combo2 gets 9000 - 5700 = 3300.
TEST(PlacerBandeauAuChargement, NarrowWindowKeepsTheSplitterAt9000) {
  DispositionBandeau d = disposition_bandeau_initiale();
  placer_bandeau_au_chargement(d, 10000);
  EXPECT_EQ(d.splitter1, (RectTwips{9000, 0, 80, 1500}));
  EXPECT_EQ(d.Combo2, (RectTwips{5700, 30, 3300, 315}));
}

TEST(PlacerBandeauAuChargement, NegativeWidthStopsTheRuleWhereItIs) {
  DispositionBandeau d = disposition_bandeau_initiale();
  const RectTwips combo3_avant = d.Combo3;
  // The width would be 5000 - 5760 - 200 = -960. Picture4 therefore keeps its left of 5760 and the
  // steps after it are not run, which is why Combo3 must come out identical.
  placer_bandeau_au_chargement(d, 5000);  // the bar would get a negative width
  EXPECT_EQ(d.Combo2.gauche, 5700);
  EXPECT_EQ(d.Picture4.gauche, 5760);
  EXPECT_EQ(d.Combo3, combo3_avant);
}

struct CasStrip {
  const char* nom;
  // Starting lefts of the splitter and of Combo2, then the window's width; the next line holds the
  // values expected after one layout.
  std::int32_t splitter, combo2, largeur_fenetre;
  std::int32_t splitter_apres, combo2_largeur, combo3_gauche, combo3_largeur;

  // GoogleTest finds this overload by argument-dependent lookup and prints the case's name on
  // failure instead of the struct's raw bytes.
  friend void PrintTo(const CasStrip& cas, std::ostream* os) { *os << cas.nom; }
};

class GererPictureToolbar : public ::testing::TestWithParam<CasStrip> {};

TEST_P(GererPictureToolbar, KeepsTheSplitterClearOfBothEdges) {
  const CasStrip& cas = GetParam();
  DispositionBandeau d = disposition_bandeau_initiale();
  // The splitter must stay at least 2000 from Combo2's left and from the right edge: 6000 is
  // pushed to 5250 + 2000 = 7250, and 15000 is pulled back to 16500 - 2000 = 14500. In both
  // corrected cases Combo3 runs right up to the edge, without the margin of 150.
  d.splitter1.gauche = cas.splitter;
  d.Combo2.gauche = cas.combo2;
  d.Picture4.gauche = 5700;
  gerer_picture_toolbar(d, cas.largeur_fenetre, cas.largeur_fenetre);
  EXPECT_EQ(d.splitter1.gauche, cas.splitter_apres);
  EXPECT_EQ(d.Combo2.gauche, 5250);
  // The width is measured from Combo2's left before it moves to 5250: in the first case 9000 -
  // 5700 = 3300, not 3750.
  EXPECT_EQ(d.Combo2.largeur, cas.combo2_largeur);
  EXPECT_EQ(d.Combo3.gauche, cas.combo3_gauche);
  EXPECT_EQ(d.Combo3.largeur, cas.combo3_largeur);
  // Same order for the bar: its width comes from the old left of 5700, then the left becomes 5250.
  EXPECT_EQ(d.Picture4, (RectTwips{5250, 30, cas.largeur_fenetre - 5700 - 200, 375}));
}

INSTANTIATE_TEST_SUITE_P(
    Cas, GererPictureToolbar,
    ::testing::Values(
        // Neither limit applies: Combo3 stops 150 short of the right edge. The
        // first layout after Load leaves Combo2 450 short of the splitter.
        CasStrip{"RoomOnBothSides", 9000, 5700, 16500, 9000, 3300, 9080, 16500 - 9080 - 150},
        CasStrip{"SplitterTooCloseToCombo2", 6000, 5250, 16500, 7250, 2000, 7330, 16500 - 7330},
        CasStrip{"SplitterTooCloseToRightEdge", 15000, 5250, 16500, 14500, 9250, 14580,
                 16500 - 14580}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(GererPictureToolbar, SplitterFollowsTheWindowUntilTheUserDragsIt) {
  DispositionBandeau d = disposition_bandeau_initiale();
  placer_bandeau_au_chargement(d, 9600);  // a window not yet at its size
  EXPECT_EQ(d.splitter1.gauche, 9000);
  // No drag has happened yet, so the two-thirds rule is applied again for the new width: 5700 +
  // 8846 = 14546.
  gerer_picture_toolbar(d, 19200, 19200);
  const std::int32_t separateur = 5700 + (19200 - 5700 - 80 - 150) * 2 / 3;
  EXPECT_EQ(d.splitter1.gauche, separateur);
  EXPECT_GT(d.Combo2.largeur, d.Combo3.largeur);
  glisser_separateur(d, -1000, 19200, 19200);
  // After the drag the splitter stays at 13546; the two-thirds rule would have moved it to 14746
  // for this width.
  gerer_picture_toolbar(d, 19500, 19500);
  EXPECT_EQ(d.splitter1.gauche, separateur - 1000);
}

TEST(PlacerPorteBarres, HoldersKeepTheirWidthsButTheMainToolbars) {
  DispositionBandeau d = disposition_bandeau_initiale();
  dimensionner_porte_barres(d);
  placer_porte_barres(d);
  // The holders run from left to right in the order 2, 0, 1: 120 + 1800 plus a gap of 20 gives
  // 1940, and 1940 + 1750 plus a gap of 35 gives 3725.
  EXPECT_EQ(d.Picture1[2], (RectTwips{120, 0, 1800, 335}));
  EXPECT_EQ(d.Picture1[0], (RectTwips{1940, 0, 1750, 335}));
  EXPECT_EQ(d.Picture1[1], (RectTwips{3725, 0, 1400, 335}));
}

// ---- Splitter drag ----

TEST(GlisserSeparateur, FollowsThePointerAndMovesCombo2To4850) {
  DispositionBandeau d = disposition_bandeau_initiale();
  d.Combo2.gauche = 5250;
  d.splitter1.gauche = 9000;
  EXPECT_TRUE(glisser_separateur(d, -3000, 16500, 16500));
  EXPECT_EQ(d.splitter1, (RectTwips{6000, 0, 80, 1500}));
  // The width, 750, is still measured from the old left of 5250 although the left itself becomes
  // 4850; a later step measures from 4850.
  EXPECT_EQ(d.Combo2, (RectTwips{4850, 30, 6000 - 5250, 315}));
  EXPECT_EQ(d.Combo3, (RectTwips{6080, 30, 16500 - 6080, 315}));
}

TEST(GlisserSeparateur, LimitsAreTestedBeforeTheMoveThenSnapAndEndTheDrag) {
  DispositionBandeau d = disposition_bandeau_initiale();
  d.Combo2.gauche = 5250;
  d.splitter1.gauche = 7300;
  // 2050 from Combo2: the step passes the limit...
  EXPECT_TRUE(glisser_separateur(d, -600, 16500, 16500));
  EXPECT_EQ(d.splitter1.gauche, 6700);
  // ...and the next one snaps back to 2000 from Combo2's left (now 4850).
  EXPECT_FALSE(glisser_separateur(d, -300, 16500, 16500));
  // The splitter stood at 6700, only 1850 from 4850, so the step of -300 is dropped and the limit
  // position 6850 is taken. The false result tells the caller that the drag is over.
  EXPECT_EQ(d.splitter1.gauche, 4850 + 2000);
  EXPECT_EQ(d.Combo2, (RectTwips{4850, 30, 2000, 315}));
}

TEST(GlisserSeparateur, StopsAt2020FromTheRightEdge) {
  DispositionBandeau d = disposition_bandeau_initiale();
  d.Combo2.gauche = 5250;
  d.splitter1.gauche = 15000;
  // 15000 is already beyond 16500 - 2020 = 14480, so the offset of 500 is not applied. This limit
  // is 2020, not the 2000 used by the layout on resize.
  EXPECT_FALSE(glisser_separateur(d, 500, 16500, 16500));
  EXPECT_EQ(d.splitter1.gauche, 16500 - 2020);
  EXPECT_EQ(d.Combo3, (RectTwips{16500 - 2020 + 80, 30, 2020 - 80, 315}));
}

// ---- Status panels ----

TEST(LargeursPanneauxEtat, AtTheMinimumWidthPanel3Gets2200) {
  const auto p = largeurs_panneaux_etat(12400);
  // The five widths add up to 12000, 400 less than the window's width.
  EXPECT_EQ(p, (std::array<std::int32_t, 5>{4340, 2480, 2200, 2480, 500}));
}

TEST(LargeursPanneauxEtat, EachFurtherTwipGoesOneQuarterToPanel3) {
  EXPECT_EQ(largeurs_panneaux_etat(12400 + 400)[2], 2200 + 100);
  EXPECT_EQ(largeurs_panneaux_etat(12400 + 4000)[2], 2200 + 1000);
}

// ---- Toolbar hints ----

class IndiceBarre : public ::testing::Test {
 protected:
  // The language is a global that one of these tests switches to French, so it is set again before
  // each test.
  void SetUp() override { langue_interface = langue_anglais; }
  static constexpr std::int32_t largeur = 345;  // a 23-pixel button
  static constexpr std::int32_t hauteur = 330;
};

struct CasIndice {
  BarrePrincipale barre;
  double p;  // pointer place, in button widths
  // Three outcomes: a text to show, an empty string that clears the panel, and nullopt that leaves
  // the panel as it is.
  std::optional<QString> attendu;
};

TEST_F(IndiceBarre, TableOfPlacesAndTexts) {
  // A shared edge belongs to the button on its right: 1.0 gives the second button's text. At 5.0
  // there is no button to the right, yet the pointer is not past the row either, so nothing
  // changes; 5.01 clears.
  const CasIndice cas[] = {
      {BarrePrincipale::tabstrip, 0.2, QStringLiteral("Open and process a web site")},
      {BarrePrincipale::tabstrip, 1.0, QStringLiteral("Global by List Mode")},
      {BarrePrincipale::tabstrip, 3.5, QStringLiteral("Local Mode")},
      {BarrePrincipale::tabstrip, 4.99, QStringLiteral("Navigation Mode")},
      {BarrePrincipale::des_menus, 0.5, QStringLiteral("Save")},
      {BarrePrincipale::des_menus, 2.5, QStringLiteral("Redo")},
      {BarrePrincipale::des_menus, 4.5, QStringLiteral("Tutorial on/off")},
      {BarrePrincipale::resultat, 1.5, QStringLiteral("Start Page")},
      {BarrePrincipale::resultat, 2.5, QStringLiteral("Next page")},
      {BarrePrincipale::resultat, 4.5, std::nullopt},  // no fifth button: unchanged
      {BarrePrincipale::tabstrip, 5.0, std::nullopt},  // exactly on the fifth's right edge
      {BarrePrincipale::des_menus, 5.0, std::nullopt},
      {BarrePrincipale::tabstrip, 5.01, QString()},  // past the buttons: emptied
      {BarrePrincipale::resultat, 6.0, QString()},
  };
  for (const CasIndice& c : cas) {
    // Adds the pointer's place to a failure message, since the rows share one assertion.
    SCOPED_TRACE(c.p);
    EXPECT_EQ(indice_barre(c.barre, c.p * largeur, 10, largeur, hauteur), c.attendu);
  }
}

TEST_F(IndiceBarre, BelowTheButtonsEmptiesThePanel) {
  EXPECT_EQ(indice_barre(BarrePrincipale::tabstrip, 10, hauteur + 1, largeur, hauteur), QString());
  // The bottom edge itself still counts as on the button; only one twip lower clears the panel.
  EXPECT_EQ(indice_barre(BarrePrincipale::tabstrip, 10, hauteur, largeur, hauteur),
            QStringLiteral("Open and process a web site"));
}

TEST_F(IndiceBarre, TextsFollowTheLanguageButTheTutorialsLiteral) {
  langue_interface = langue_francais;
  EXPECT_EQ(indice_barre(BarrePrincipale::tabstrip, 10, 10, largeur, hauteur), texte_langue(941));
  // Makes sure entry 941 really differs in French; otherwise the check above would pass even if
  // the language were ignored.
  EXPECT_NE(texte_langue(941), QStringLiteral("Open and process a web site"));
  EXPECT_EQ(indice_barre(BarrePrincipale::des_menus, 4.5 * largeur, 10, largeur, hauteur),
            QStringLiteral("Tutorial on/off"));
}

// ---- Drop-down width of a page picker ----

TEST(LargeurDeroulant, EmptyPickerSendsNothing) {
  // The arguments are the entries' text widths, the picker's own width and the screen's width.
  EXPECT_EQ(largeur_deroulant({}, 200, 1280), std::nullopt);
}

TEST(LargeurDeroulant, EntriesThatFitSendNothing) {
  // The comparison is strict: a need equal to the picker's width requires no widening.
  EXPECT_EQ(largeur_deroulant({100, 192}, 200, 1280), std::nullopt);  // 192 + 8 = 200
}

TEST(LargeurDeroulant, WidestEntryPlusEight) {
  EXPECT_EQ(largeur_deroulant({100, 300, 250}, 200, 1280), 308);
}

TEST(LargeurDeroulant, NeverWiderThanTheScreen) {
  // 5000 + 8 exceeds the screen, so the result is cut to 1280.
  EXPECT_EQ(largeur_deroulant({5000}, 200, 1280), 1280);
}

}  // namespace
}  // namespace cassora
