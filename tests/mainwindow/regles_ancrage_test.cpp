// Band rules on the window records: relayout of one, two and three windows,
// limits, the clamp of floating windows, docking and undocking by drop,
// roll-up, and the band following a window the user resizes.
#include "mainwindow/core/regles_ancrage.h"

#include <gtest/gtest.h>

namespace cassora {
namespace {

// Indexes into the shared table of window records. Table order is separate from slot order in a
// band: two rules below depend on which record comes first or last in the table, so several tests
// place the windows in slots that run against it.
constexpr int E = index_fenetre::editionflottant;
constexpr int P = index_fenetre::listviewflottant;
constexpr int S = index_fenetre::special_cassora;

// Bands as the main window has them: the top band at Y 600, the left band
// below it down to the status band.
CadreAncrage cadre(std::int32_t largeur_haute = 15000, std::int32_t hauteur_gauche = 9000,
                   std::int32_t epaisseur_haute = 3480, std::int32_t epaisseur_gauche = 3735) {
  // With the defaults the left band starts at 600 + 3480 = 4080 and the status band at 4080 + 9000
  // = 13080. The main window is 30000 high, so 40 % of it is 12000 and stays out of the way; a
  // test about that limit has to lower the height itself.
  CadreAncrage c;
  c.bande_haute = {0, 600, largeur_haute, epaisseur_haute};
  c.bande_gauche = {0, 600 + epaisseur_haute, epaisseur_gauche, hauteur_gauche};
  c.largeur_principale = largeur_haute;
  c.hauteur_principale = 30000;
  c.haut_bande_etat = 600 + epaisseur_haute + hauteur_gauche;
  return c;
}

// The rules work on the process-wide records behind etat_fenetres(), so a test places its windows
// in that table, calls a rule with a frame and then reads the table back. The table outlives a
// test, which is why SetUp replaces it whole.
class ReglesAncrage : public ::testing::Test {
 protected:
  // The two band sizes differ in type: the height is a double and may keep a fraction, the width
  // is a whole number of twips.
  double hauteur_haute = 3480;
  std::int32_t largeur_gauche = 3735;
  // Refers to the two fields above instead of copying them. A test can set hauteur_haute or
  // largeur_gauche just before a call, and what a rule writes through tailles is read back from
  // the same fields.
  TaillesBandes tailles{hauteur_haute, largeur_gauche};

  void SetUp() override {
    // Slots, roll-up marks and the placement flag left by an earlier test go here. The names are
    // then put back for the whole table, since the fresh state replaces the records too.
    etat_fenetres() = EtatFenetres{};
    for (int i = 0; i < nombre_fiches; ++i) f(i).nom_fenetre = nom_fenetre_index(i);
    // All three floating by default, out of the way.
    for (int i : {E, P, S}) poser(i, ancrage::flottante, 0, {8000, 8000, 4000, 4000});
  }

  static fiche_fenetre& f(int i) { return etat_fenetres().tableau_fenetres[i]; }

  // Writes a record directly, with no rule applied, so a test can start from a layout the rules
  // would not produce. The values are narrowed to 16 bits, so coordinates and sizes given here
  // must stay within 32767.
  static void poser(int i, std::int16_t bande, std::int16_t place, RectTwips r) {
    f(i).etat_ancrage = bande;
    f(i).position_bande = place;
    f(i).gauche = static_cast<std::int16_t>(r.gauche);
    f(i).haut = static_cast<std::int16_t>(r.haut);
    f(i).largeur = static_cast<std::int16_t>(r.largeur);
    f(i).hauteur = static_cast<std::int16_t>(r.hauteur);
  }

  // Widens the four 16-bit fields back to a RectTwips so that a record can be compared with an
  // expected rectangle in one step.
  static RectTwips rect(int i) { return {f(i).gauche, f(i).haut, f(i).largeur, f(i).hauteur}; }
};

// ---- Relayout --------------------------------------------------------------------

TEST_F(ReglesAncrage, EditorAloneInTopBandFloatsHundredTwipsLower) {
  // The relayout answers true here because it changed a docking state: the window leaves the band
  // and its top goes from 600 to 700. Its width stays at the recorded 5000 and is not stretched to
  // the 15000 of the band.
  poser(E, ancrage::bande_haute, 0, {0, 600, 5000, 3480});
  EXPECT_TRUE(reorganiser_fiches(cadre(), tailles));
  EXPECT_EQ(f(E).etat_ancrage, ancrage::flottante);
  EXPECT_EQ(f(E).haut, 700);
  EXPECT_EQ(f(E).largeur, 5000);  // the band's fill no longer concerns it
}

TEST_F(ReglesAncrage, OneWindowFillsItsBandLengthKeepingItsThickness) {
  // Both records start off their band's origin and with the wrong length. The relayout takes
  // origin and length from the band but leaves the thickness alone: 3600 stays although the band
  // is 3480 thick, and 4200 stays although the left band is 3735 wide. No window changes state, so
  // the answer is false.
  poser(S, ancrage::bande_haute, 0, {300, 900, 4000, 3600});
  poser(E, ancrage::bande_gauche, 0, {200, 5000, 4200, 1000});
  EXPECT_FALSE(reorganiser_fiches(cadre(12000, 7000), tailles));
  EXPECT_EQ(rect(S), (RectTwips{0, 600, 12000, 3600}));
  EXPECT_EQ(rect(E), (RectTwips{0, 4080, 4200, 7000}));
}

TEST_F(ReglesAncrage, ThreeWindowsInTallLeftBandShareInThirds) {
  poser(E, ancrage::bande_gauche, 0, {0, 0, 3735, 1000});
  poser(P, ancrage::bande_gauche, 1, {0, 0, 3735, 1000});
  poser(S, ancrage::bande_gauche, 2, {0, 0, 3735, 1000});
  // A third of 12000 is 4000, enough for each window to have the 3480 used as least height, so the
  // three share equally and the recorded heights of 1000 play no part.
  reorganiser_fiches(cadre(15000, 12000), tailles);
  const std::int32_t Y = 4080;
  EXPECT_EQ(rect(E), (RectTwips{0, Y, 3735, 4000}));
  EXPECT_EQ(rect(P), (RectTwips{0, Y + 4000, 3735, 4000}));
  EXPECT_EQ(rect(S), (RectTwips{0, Y + 8000, 3735, 4000}));
}

TEST_F(ReglesAncrage, ThreeWindowsInShortLeftBandGiveThePageListTheRest) {
  poser(P, ancrage::bande_gauche, 0, {0, 0, 3735, 1000});
  poser(E, ancrage::bande_gauche, 1, {0, 0, 3735, 1000});
  poser(S, ancrage::bande_gauche, 2, {0, 0, 3735, 1000});
  // A third of 10000 would be 3333, under 3480. The other two windows get 3480 each and the page
  // list, here in slot 0, takes what is left: 10000 - 2 * 3480 = 3040. The offsets follow as 0,
  // 3040 and 6520.
  reorganiser_fiches(cadre(15000, 10000), tailles);
  const std::int32_t Y = 4080;
  EXPECT_EQ(rect(P), (RectTwips{0, Y, 3735, 3040}));
  EXPECT_EQ(rect(E), (RectTwips{0, Y + 3040, 3735, 3480}));
  EXPECT_EQ(rect(S), (RectTwips{0, Y + 6520, 3735, 3480}));
}

TEST_F(ReglesAncrage, ThreeWindowsInTopBandShareInThirds) {
  // The slots are given out of table order on purpose: the windows must line up by position_bande,
  // so P comes first and E last.
  poser(E, ancrage::bande_haute, 2, {0, 0, 1000, 3480});
  poser(P, ancrage::bande_haute, 0, {0, 0, 1000, 3480});
  poser(S, ancrage::bande_haute, 1, {0, 0, 1000, 3480});
  reorganiser_fiches(cadre(10000), tailles);
  EXPECT_EQ(rect(P), (RectTwips{0, 600, 3333, 3480}));
  EXPECT_EQ(rect(S), (RectTwips{3333, 600, 3333, 3480}));
  // The start of the third slot is rounded from two thirds of 10000, 6666.67, and gives 6667.
  // Adding two rounded widths would give 6666 and leave the band one twip short at its right end.
  EXPECT_EQ(rect(E), (RectTwips{6667, 600, 3333, 3480}));
}

// One sharing of a band between two windows. The lengths are widths in the top band and heights in
// the left band, so the same fields serve both directions.
struct CasDeux {
  const char* nom;
  std::int16_t bande;
  std::int16_t longueur_p, longueur_s;  // recorded lengths (page list first in table order)
  std::int32_t longueur_bande;
  std::int16_t attendu_p, attendu_s;
  // GoogleTest finds this by argument-dependent lookup and prints the case name in a failure
  // instead of the raw bytes of the struct.
  friend void PrintTo(const CasDeux& c, std::ostream* os) { *os << c.nom; }
};

class RepartirDeux : public ReglesAncrage, public ::testing::WithParamInterface<CasDeux> {};

// P comes first in the table but sits in slot 1. The share is worked out for P from the recorded
// lengths, held to the limits, and S gets the rest; a rule that took slot 0 first would fail here.
// Raised case: 10000 * 3000 / 12000 = 2500, lifted to 3735, which leaves 6265 for S.
TEST_P(RepartirDeux, FirstInTableOrderGetsItsShareWithinTheLeastLength) {
  const CasDeux& c = GetParam();
  const bool haute = c.bande == ancrage::bande_haute;
  // The styles window in slot 0, the page list in slot 1.
  poser(S, c.bande, 0,
        haute ? RectTwips{0, 0, c.longueur_s, 3480} : RectTwips{0, 0, 3735, c.longueur_s});
  poser(P, c.bande, 1,
        haute ? RectTwips{0, 0, c.longueur_p, 3480} : RectTwips{0, 0, 3735, c.longueur_p});
  // The case length becomes the width of the top band or the height of the left band; the other
  // dimension keeps its usual value.
  const CadreAncrage k = haute ? cadre(c.longueur_bande) : cadre(15000, c.longueur_bande);
  reorganiser_fiches(k, tailles);
  if (haute) {
    EXPECT_EQ(f(P).largeur, c.attendu_p);
    EXPECT_EQ(f(S).largeur, c.attendu_s);
    EXPECT_EQ(f(S).gauche, 0);
    EXPECT_EQ(f(P).gauche, c.longueur_bande - c.attendu_p);  // slot 1 ends at the band's end
  } else {
    // Lowered case: 6000 * 5000 / 6000 = 5000 would leave S only 1000, so P is cut to 6000 - 3480
    // = 2520. The band is too short for two windows of 3480, and the height kept for S wins over
    // that of P.
    const std::int32_t Y = k.bande_gauche.haut;
    EXPECT_EQ(f(P).hauteur, c.attendu_p);
    EXPECT_EQ(f(S).hauteur, c.attendu_s);
    EXPECT_EQ(f(S).haut, Y);
    EXPECT_EQ(f(P).haut, Y + c.longueur_bande - c.attendu_p);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cas, RepartirDeux,
    ::testing::Values(
        CasDeux{"TopShareRaisedToLeastWidth", ancrage::bande_haute, 3000, 9000, 10000, 3735, 6265},
        CasDeux{"TopShareProportional", ancrage::bande_haute, 6000, 4000, 10000, 6000, 4000},
        CasDeux{"LeftShareLoweredToLeaveLeastHeight", ancrage::bande_gauche, 5000, 1000, 6000, 2520,
                3480},
        // Records of no length share the band in halves instead of dividing by zero.
        CasDeux{"ZeroLengthsShareInHalves", ancrage::bande_haute, 0, 0, 10000, 5000, 5000}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST_F(ReglesAncrage, TwoWindowRelayoutNeedsABand) {
  poser(S, ancrage::bande_haute, 0, {1, 2, 3000, 3480});
  poser(P, ancrage::bande_haute, 1, {4, 5, 9000, 3480});
  // A band of length 0 gives nothing to share, so the relayout leaves both records as they are,
  // odd origins included, instead of writing widths of zero.
  reorganiser_fiches(cadre(0), tailles);
  EXPECT_EQ(rect(S), (RectTwips{1, 2, 3000, 3480}));
  EXPECT_EQ(rect(P), (RectTwips{4, 5, 9000, 3480}));
}

TEST_F(ReglesAncrage, NarrowMainWindowShrinksLeftBandAndItsWindows) {
  poser(E, ancrage::bande_gauche, 0, {0, 0, 4500, 5000});
  largeur_gauche = 4500;
  CadreAncrage k = cadre();
  // Only the main window's width is lowered, the band rectangles stay. The limit of 4000 is under
  // the current 4500, so it must reach both the band width and the record of the window docked
  // there; otherwise the two would disagree at the next relayout.
  k.largeur_principale = 10000;  // 40 % = 4000
  limiter_bandes(k, tailles);
  EXPECT_EQ(largeur_gauche, 4000);
  EXPECT_EQ(f(E).largeur, 4000);
}

TEST_F(ReglesAncrage, LowMainWindowLimitsTopBandToFortyPercentUnrounded) {
  poser(S, ancrage::bande_haute, 0, {0, 0, 5000, 5000});
  hauteur_haute = 5000;
  CadreAncrage k = cadre();
  // The odd height makes the limit fractional. The band height keeps 4000.4 as a double, while the
  // record can hold whole twips only and gets 4000.
  k.hauteur_principale = 10001;  // 40 % = 4000.4
  limiter_bandes(k, tailles);
  EXPECT_DOUBLE_EQ(hauteur_haute, 4000.4);
  EXPECT_EQ(f(S).hauteur, 4000);
}

TEST_F(ReglesAncrage, BandThicknessFollowsModeAndRecords) {
  // E has the later slot but the earlier place in the table. The expected 4100 shows that the
  // thickness comes from the last top-band record in table order, not from the last slot or from
  // the largest or first record found.
  poser(S, ancrage::bande_haute, 0, {0, 0, 5000, 4100});
  poser(E, ancrage::bande_haute, 1, {0, 0, 5000, 3900});  // earlier in table order: not the last
  // The argument is a working mode. For 0, 1 and 98 both bands are 15 thick whatever the records
  // say, and for 5 they are 0, although two windows are docked at the top all the while.
  EXPECT_EQ(epaisseurs_bandes(0), (EpaisseursBandes{15, 15}));
  EXPECT_EQ(epaisseurs_bandes(1), (EpaisseursBandes{15, 15}));
  EXPECT_EQ(epaisseurs_bandes(98), (EpaisseursBandes{15, 15}));
  EXPECT_EQ(epaisseurs_bandes(5), (EpaisseursBandes{0, 0}));
  for (std::int16_t m : {2, 3, 8, 9898})
    EXPECT_EQ(epaisseurs_bandes(m), (EpaisseursBandes{4100, 15}));
  // With S at height 0 and E floating, no record gives a usable thickness, so the top band falls
  // back to 15 instead of 0.
  f(S).hauteur = 0;
  f(E).etat_ancrage = ancrage::flottante;
  EXPECT_EQ(epaisseurs_bandes(2), (EpaisseursBandes{15, 15}));
  // A mode outside the known ones gives an empty result, which a caller has to tell apart from the
  // valid {0, 0} of mode 5.
  EXPECT_FALSE(epaisseurs_bandes(7));
}

// ---- Clamp of floating windows ------------------------------------------------------

TEST(ContenirRectangle, KeepsClearOfBandsRightEdgeAndStatusBand) {
  const CadreAncrage k = cadre(15000, 9000);  // B = 4080, R = 3735, M = 14500, F = 12720
  struct Cas {
    RectTwips avant, apres;
  } cas[] = {
      {{0, 5000, 4000, 3000}, {3835, 5000, 4000, 3000}},       // over the left band
      {{12000, 5000, 4000, 3000}, {10500, 5000, 4000, 3000}},  // past the right edge
      {{5000, 100, 4000, 3000}, {5000, 4180, 4000, 3000}},     // over the top band
      {{5000, 11000, 4000, 3000}, {5000, 9720, 4000, 3000}},   // too low: moved up
      {{5000, 11000, 4000, 10000}, {5000, 4180, 4000, 8540}},  // cannot fit: shrinks
      {{100, 5000, 12000, 3000}, {3835, 5000, 10665, 3000}},   // too wide: shrinks
  };
  // A window is pushed to 100 twips from a band, as in 3735 + 100 = 3835, and moved back from the
  // far limits, as in 14500 - 4000 = 10500. It shrinks only when the free span is too small: 14500
  // - 3835 = 10665 wide, or 12720 - 4180 = 8540 high.
  for (const Cas& c : cas) EXPECT_EQ(contenir_rectangle(c.avant, k), c.apres);
}

TEST_F(ReglesAncrage, ClampUsesLivePlaceAndRecordedSizeAndStoresIt) {
  // Record and live rectangle disagree in every value, so the result shows the source of each: the
  // place starts from the live 0, 5000 and the size is the recorded 2000 by 2500, not 999.
  poser(P, ancrage::flottante, 0, {9000, 9000, 2000, 2500});
  const auto r = contenir_fiche(P, {0, 5000, 999, 999}, cadre());
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, (RectTwips{3835, 5000, 2000, 2500}));
  EXPECT_EQ(rect(P), *r);
  // While a placement is under way the clamp gives an empty result, so a caller must test the
  // optional before using it.
  etat_fenetres().placement_en_cours = true;
  EXPECT_FALSE(contenir_fiche(P, {0, 0, 0, 0}, cadre()));
  EXPECT_FALSE(contenir_fiche(index_fenetre::fusion, {0, 0, 0, 0}, cadre()));
}

// ---- Docking by drop ---------------------------------------------------------------------

TEST_F(ReglesAncrage, FloatingWindowDocksLeftOnlyLeftOfTheBandsRightEdge) {
  const CadreAncrage k = cadre();  // left band's right edge 3735, top band's bottom 4080
  // The comparison is strict: a left edge of 3734 is inside the band and 3735 is outside. On
  // docking, the record takes the band's width of 3735 in place of the dropped 4000.
  ResultatDeplacement r = terminer_deplacement_fiche(P, {3734, 6000, 4000, 4000}, k, tailles);
  EXPECT_EQ(r.issue, IssueDeplacement::entree_bande);
  EXPECT_EQ(r.bande, ancrage::bande_gauche);
  EXPECT_EQ(f(P).largeur, 3735);

  // The first drop docked the window, so it has to be made floating again before the other side of
  // the limit can be tried.
  poser(P, ancrage::flottante, 0, {8000, 8000, 4000, 4000});
  r = terminer_deplacement_fiche(P, {3735, 6000, 4000, 4000}, k, tailles);
  EXPECT_EQ(r.issue, IssueDeplacement::reste_flottante);
  EXPECT_EQ(f(P).etat_ancrage, ancrage::flottante);

  // Over the corner of both bands: the left band wins.
  r = terminer_deplacement_fiche(P, {100, 700, 4000, 4000}, k, tailles);
  EXPECT_EQ(r.bande, ancrage::bande_gauche);
}

TEST_F(ReglesAncrage, FloatingWindowDocksTopWithTheBandHeight) {
  // Changed through the field, after tailles was built. The drop at X 5000 is clear of the left
  // band and Y 4000 is above 4080, so only the top band can take it.
  hauteur_haute = 3600.5;
  const auto r = terminer_deplacement_fiche(S, {5000, 4000, 4000, 2000}, cadre(), tailles);
  EXPECT_EQ(r.issue, IssueDeplacement::entree_bande);
  EXPECT_EQ(r.bande, ancrage::bande_haute);
  // Docking changes the height alone. Place and width remain those of the drop until a relayout
  // fits the window to its slot.
  EXPECT_EQ(rect(S), (RectTwips{5000, 4000, 4000, 3600}));  // half to even
}

TEST_F(ReglesAncrage, DockedWindowLeavesOnlyPastTheBandsFarEdge) {
  // The limit for leaving is strict as well: a top edge at exactly 4080 still counts as inside. A
  // return to the band leaves the record untouched, and that record is what the window goes back
  // to.
  poser(S, ancrage::bande_haute, 0, {0, 600, 8000, 3480});
  const CadreAncrage k = cadre();  // top band's bottom 4080
  // Sideways along the band, or down to exactly its bottom edge: back to its slot.
  EXPECT_EQ(terminer_deplacement_fiche(S, {2000, 700, 8000, 3480}, k, tailles).issue,
            IssueDeplacement::retour_bande);
  EXPECT_EQ(terminer_deplacement_fiche(S, {2000, 4080, 8000, 3480}, k, tailles).issue,
            IssueDeplacement::retour_bande);
  EXPECT_EQ(rect(S), (RectTwips{0, 600, 8000, 3480}));
  // Below it, even over the left band: it floats with the top band's floating size.
  const auto r = terminer_deplacement_fiche(S, {100, 5000, 8000, 3480}, k, tailles);
  EXPECT_EQ(r.issue, IssueDeplacement::sortie_bande);
  EXPECT_EQ(r.bande, ancrage::bande_haute);
  // The size on leaving is not the docked one, nor the live one: 3900 by 4300 from the top band,
  // and 3900 by 4620 from the left band below.
  EXPECT_EQ(rect(S), (RectTwips{100, 5000, 3900, 4300}));
  EXPECT_EQ(f(S).etat_ancrage, ancrage::flottante);

  poser(S, ancrage::bande_gauche, 0, {0, 4080, 3735, 9000});
  EXPECT_EQ(terminer_deplacement_fiche(S, {3735, 5000, 3735, 9000}, k, tailles).issue,
            IssueDeplacement::retour_bande);
  // One twip past the right edge is enough to leave. On an exit, the band in the result is the one
  // the window came from.
  EXPECT_EQ(terminer_deplacement_fiche(S, {3736, 5000, 3735, 9000}, k, tailles).bande,
            ancrage::bande_gauche);
  EXPECT_EQ(rect(S), (RectTwips{3736, 5000, 3900, 4620}));
}

// Out of the left band and dropped over the top band: it docks there in the
// same drop, and the left band closes the gap of its slot.
TEST_F(ReglesAncrage, LeftBandWindowDroppedOnTheTopBandMovesThere) {
  poser(E, ancrage::bande_gauche, 0, {0, 4080, 3735, 4000});
  poser(P, ancrage::bande_gauche, 1, {0, 8080, 3735, 4000});
  const CadreAncrage k = cadre();  // top band's bottom 4080, left band 3735 wide
  // X 5000 is past 3735, so the window leaves the left band, and Y 1000 is above 4080, so it
  // enters the top band. The caller gets a single result, the entry. The reverse way has no such
  // second step: a window leaving the top band over the left one floats.
  const auto r = terminer_deplacement_fiche(E, {5000, 1000, 3735, 4000}, k, tailles);
  EXPECT_EQ(r.issue, IssueDeplacement::entree_bande);
  EXPECT_EQ(r.bande, ancrage::bande_haute);
  EXPECT_EQ(f(E).etat_ancrage, ancrage::bande_haute);
  EXPECT_EQ(f(E).hauteur, 3480);
  // P moves from slot 1 to slot 0, which shows that the old band was renumbered although the
  // result names only the new one.
  EXPECT_EQ(f(P).position_bande, 0);
}

// The band sizes come back from the records: a window docking later gets the
// band's width and not the default one.
TEST_F(ReglesAncrage, BandSizesComeBackFromTheRecords) {
  poser(E, ancrage::bande_gauche, 0, {0, 4080, 4500, 4000});
  poser(S, ancrage::bande_haute, 0, {0, 600, 8000, 4200});
  // Locals in place of the fixture's fields: the temporary built in the call refers to them, so
  // the values read from the records come back here.
  double haute = 3480;
  std::int32_t gauche = 3735;
  tailles_bandes_depuis_fiches({haute, gauche});
  EXPECT_EQ(gauche, 4500);
  EXPECT_EQ(haute, 4200);
  // A recorded width of 9000 is not taken as it is but held to 5250, the same upper limit a resize
  // by the user meets.
  poser(E, ancrage::bande_gauche, 0, {0, 4080, 9000, 4000});
  tailles_bandes_depuis_fiches({haute, gauche});
  EXPECT_EQ(gauche, 5250);
}

TEST_F(ReglesAncrage, RolledUpWindowNeverDocks) {
  f(P).enroulee = 1;
  // A copy of the whole record, so that the comparison catches a change in any field and not just
  // in the rectangle.
  const fiche_fenetre avant = f(P);
  // X 100 would dock an unrolled window on the left. Rolled up, it is sent back with its record
  // unchanged; dropped clear of the bands, it may stay where it is.
  EXPECT_EQ(terminer_deplacement_fiche(P, {100, 6000, 1120, 345}, cadre(), tailles).issue,
            IssueDeplacement::retour_enroulee);
  EXPECT_EQ(f(P), avant);
  EXPECT_EQ(terminer_deplacement_fiche(P, {6000, 6000, 1120, 345}, cadre(), tailles).issue,
            IssueDeplacement::reste_flottante);
}

TEST_F(ReglesAncrage, DockingTakesTheLastSlotAndUndockingClosesTheGap) {
  poser(S, ancrage::bande_haute, 0, {0, 600, 8000, 3480});
  // The caller sets the docking state first and ancrer_fiche then gives the slot after those
  // already taken: S holds 0, so P gets 1.
  f(P).etat_ancrage = ancrage::bande_haute;
  ancrer_fiche(P, ancrage::bande_haute);
  EXPECT_EQ(f(P).position_bande, 1);

  poser(E, ancrage::bande_gauche, 0, {});
  poser(P, ancrage::bande_gauche, 2, {});
  poser(S, ancrage::bande_gauche, 1, {});
  // The same order applies to undocking: the window is marked floating, then the slots above the
  // one it held move down. S goes from 1 to 0 and P from 2 to 1, keeping their order. The empty
  // rectangles show that sizes do not matter for this.
  f(E).etat_ancrage = ancrage::flottante;
  desancrer_fiche(E, ancrage::bande_gauche);
  EXPECT_EQ(f(S).position_bande, 0);
  EXPECT_EQ(f(P).position_bande, 1);
}

// ---- Roll-up -------------------------------------------------------------------------------

TEST_F(ReglesAncrage, RollUpThenUnrollGivesBackTheSizeWhereTheWindowIsNow) {
  poser(S, ancrage::flottante, 0, {5000, 6000, 4500, 5200});
  const TailleTwips enroulee{1120, 345};
  // The second argument is false to roll up and true to unroll. The place comes from the live
  // rectangle and the size from the one given for the rolled-up state, while the 4500 by 5200 is
  // kept aside for later.
  auto r = enrouler_fiche(S, false, {5000, 6000, 4500, 5200}, enroulee);
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, (RectTwips{5000, 6000, 1120, 345}));
  EXPECT_EQ(f(S).enroulee, 1);
  // A second roll-up changes nothing: the kept size survives.
  EXPECT_FALSE(enrouler_fiche(S, false, {5000, 6000, 1120, 345}, enroulee));
  r = enrouler_fiche(S, true, {7000, 6500, 1120, 345}, enroulee);
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, (RectTwips{7000, 6500, 4500, 5200}));
  EXPECT_EQ(rect(S), *r);
  EXPECT_EQ(f(S).enroulee, 0);

  poser(E, ancrage::bande_gauche, 0, {0, 4080, 3735, 9000});
  // A docked window cannot be rolled up: the result is empty and the mark stays 0.
  EXPECT_FALSE(enrouler_fiche(E, false, rect(E), enroulee));
  EXPECT_EQ(f(E).enroulee, 0);
}

// ---- Resize by the user -------------------------------------------------------------------

TEST_F(ReglesAncrage, FloatingWindowsAreHeldToTheirLeastSize) {
  // Each row gives an inner height 120 under the outer one. The heights 2600 and 3300 are accepted
  // although too small windows are raised to 2760 and 3480, so the height at which the rule steps
  // in is lower than the height it puts in.
  struct Cas {
    int index;
    RectTwips fenetre;
    std::int32_t interieure;
    TailleTwips attendue;
  } cas[] = {
      // The page list floats at a size where its toolbar and rows can be used.
      {P, {5000, 5000, 1500, 1500}, 1380, {3735, 3480}},
      {P, {5000, 5000, 2000, 2000}, 1880, {3735, 3480}},
      {P, {5000, 5000, 4100, 3600}, 3480, {4100, 3600}},
      {S, {5000, 5000, 5000, 2500}, 2380, {5000, 2760}},
      {S, {5000, 5000, 3000, 2600}, 2480, {3735, 2600}},
      {E, {5000, 5000, 3000, 3200}, 3080, {3735, 3480}},
      {E, {5000, 5000, 4000, 3300}, 3180, {4000, 3300}},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(etat_ancrage_fiche(c.index, c.fenetre, c.interieure), ancrage::flottante);
    // Width and height are held separately: 5000 by 2500 keeps its width and has only its height
    // raised. The left edge is recorded too, replacing the 8000 set by SetUp.
    EXPECT_EQ((TailleTwips{f(c.index).largeur, f(c.index).hauteur}), c.attendue);
    EXPECT_EQ(f(c.index).gauche, 5000);
  }
  poser(E, ancrage::bande_gauche, 0, {0, 4080, 3735, 9000});
  // For a docked window the call just reports the band. The 100 by 100 passed in must not reach
  // the record, whose width belongs to the band.
  EXPECT_EQ(etat_ancrage_fiche(E, {0, 4080, 100, 100}, 0), ancrage::bande_gauche);
  EXPECT_EQ(f(E).largeur, 3735);
}

TEST_F(ReglesAncrage, LeftBandWidthFollowsWindowWithinItsLimits) {
  const std::pair<std::int32_t, std::int32_t> cas[] = {
      {6000, 5250}, {3000, 3735}, {4500, 4500}, {3735, 3735}, {5250, 5250}};
  for (const auto& [largeur, attendue] : cas) {
    // Placed afresh for each width, since the call rewrites every record in the band. Starting at
    // 4000, a value that is not among the expected ones, shows that the result was really written.
    poser(E, ancrage::bande_gauche, 0, {0, 4080, 4000, 4000});
    poser(S, ancrage::bande_gauche, 1, {0, 8080, 4000, 4000});
    largeur_gauche = 4000;
    // 40 % of the 15000 wide main window is 6000, above 5250, so here the fixed limits decide:
    // 6000 is cut to 5250 and 3000 raised to 3735. The neighbour must get the same width.
    verifier_limites_bande(E, {0, 4080, largeur, 4000}, ancrage::bande_gauche, cadre(), tailles);
    EXPECT_EQ(largeur_gauche, attendue) << largeur;
    EXPECT_EQ(f(E).largeur, attendue);
    EXPECT_EQ(f(S).largeur, attendue);
  }
  // Off the band's left edge, the width is not taken.
  largeur_gauche = 4000;
  verifier_limites_bande(E, {15, 4080, 4500, 4000}, ancrage::bande_gauche, cadre(), tailles);
  EXPECT_EQ(largeur_gauche, 4000);
}

TEST_F(ReglesAncrage, TopBandHeightFollowsWindowWithinItsLimits) {
  CadreAncrage k = cadre();
  // Lowered so that the 40 % limit falls among the tried heights: 6000 is cut to 4800, 2000 is
  // raised to 3480, and 4000 passes unchanged.
  k.hauteur_principale = 12000;  // 40 % = 4800
  const std::pair<std::int32_t, double> cas[] = {{2000, 3480}, {4000, 4000}, {6000, 4800}};
  for (const auto& [hauteur, attendue] : cas) {
    poser(S, ancrage::bande_haute, 0, {0, 600, 7000, 3480});
    poser(P, ancrage::bande_haute, 1, {7000, 600, 8000, 3480});
    verifier_limites_bande(S, {0, 600, 7000, hauteur}, ancrage::bande_haute, k, tailles);
    EXPECT_DOUBLE_EQ(hauteur_haute, attendue) << hauteur;
    EXPECT_EQ(f(P).hauteur, attendue);
  }
}

TEST_F(ReglesAncrage, MovingAHeldEdgeSendsTheWindowBack) {
  poser(S, ancrage::bande_haute, 0, {0, 600, 7500, 3480});
  poser(P, ancrage::bande_haute, 1, {7500, 600, 7500, 3480});
  poser(E, ancrage::bande_gauche, 0, {0, 4080, 3735, 9000});
  const CadreAncrage k = cadre();
  // Top edge of a top-band window; left edge of its slot 0; right edge of its last slot.
  EXPECT_TRUE(controler_redimension_ancree(S, {0, 450, 7500, 3630}, ancrage::bande_haute, k));
  EXPECT_TRUE(controler_redimension_ancree(S, {300, 600, 7200, 3480}, ancrage::bande_haute, k));
  EXPECT_TRUE(controler_redimension_ancree(P, {7500, 600, 7000, 3480}, ancrage::bande_haute, k));
  // Left edge and top edge of the left band's slot 0.
  EXPECT_TRUE(controler_redimension_ancree(E, {15, 4080, 3720, 9000}, ancrage::bande_gauche, k));
  EXPECT_TRUE(controler_redimension_ancree(E, {0, 4200, 3735, 8880}, ancrage::bande_gauche, k));
  // Free edges: slot 0's right edge, the left band's right edge.
  EXPECT_FALSE(controler_redimension_ancree(S, {0, 600, 7000, 3480}, ancrage::bande_haute, k));
  EXPECT_FALSE(controler_redimension_ancree(E, {0, 4080, 4500, 9000}, ancrage::bande_gauche, k));
  EXPECT_EQ(rect(S), (RectTwips{0, 600, 7500, 3480}));  // records left alone
}

TEST_F(ReglesAncrage, TwoTopWindowsKeepTheLeastWidthEach) {
  // Two windows must each keep 3735, so neither can pass 10000 - 3735 = 6265. Unlike a moved held
  // edge, this refusal also corrects the record, and the window is sent back to 6265 rather than
  // to its old 5000.
  const CadreAncrage k = cadre(10000);
  poser(S, ancrage::bande_haute, 0, {0, 600, 5000, 3480});
  poser(P, ancrage::bande_haute, 1, {5000, 600, 5000, 3480});
  // Slot 0 widened to 7000 would leave 3000: limited to 6265, the window goes back.
  EXPECT_TRUE(controler_redimension_ancree(S, {0, 600, 7000, 3480}, ancrage::bande_haute, k));
  EXPECT_EQ(f(S).largeur, 6265);
  // At 6265 the move is allowed and the other window takes the rest.
  const RectTwips fenetre{0, 600, 6265, 3480};
  // The control comes first and the neighbours are adjusted only when it answers false. The value
  // returned by the adjustment is the number of windows in the band.
  ASSERT_FALSE(controler_redimension_ancree(S, fenetre, ancrage::bande_haute, k));
  EXPECT_EQ(ajuster_voisines_bande(S, fenetre, ancrage::bande_haute, k), 2);
  EXPECT_EQ(rect(S), (RectTwips{0, 600, 6265, 3480}));
  EXPECT_EQ(rect(P), (RectTwips{6265, 600, 3735, 3480}));
}

TEST_F(ReglesAncrage, TwoLeftWindowsKeepTheLeastHeightEach) {
  const CadreAncrage k = cadre(15000, 9000);
  const std::int32_t Y = k.bande_gauche.haut;
  poser(E, ancrage::bande_gauche, 0, {0, static_cast<std::int16_t>(Y), 3735, 4500});
  poser(S, ancrage::bande_gauche, 1, {0, static_cast<std::int16_t>(Y + 4500), 3735, 4500});
  // Called without the control, the adjustment applies the least height by itself: 8000 would
  // leave 1000 of the 9000, so E is held to 9000 - 3480 = 5520 and S gets 3480 below it.
  EXPECT_EQ(ajuster_voisines_bande(E, {0, Y, 3735, 8000}, ancrage::bande_gauche, k), 2);
  EXPECT_EQ(rect(E), (RectTwips{0, Y, 3735, 5520}));
  EXPECT_EQ(rect(S), (RectTwips{0, Y + 5520, 3735, 3480}));
}

// Three equal slots of 5000 that fill a 15000 top band, with S, P and E from left to right.
class TroisEnHaut : public ReglesAncrage {
 protected:
  CadreAncrage k = cadre(15000);
  void SetUp() override {
    // Must run before the windows are placed: it resets the whole table and makes all three
    // windows float.
    ReglesAncrage::SetUp();
    poser(S, ancrage::bande_haute, 0, {0, 600, 5000, 3480});
    poser(P, ancrage::bande_haute, 1, {5000, 600, 5000, 3480});
    poser(E, ancrage::bande_haute, 2, {10000, 600, 5000, 3480});
  }
};

TEST_F(TroisEnHaut, NarrowingMiddleSlotMovesAndWidensTheLast) {
  // The right edge of the middle slot moves from 10000 to 9000. The slot before it is not
  // concerned; the last one starts at 9000 and grows to 6000 so that the band stays full.
  const RectTwips fenetre{5000, 600, 4000, 3480};
  ASSERT_FALSE(controler_redimension_ancree(P, fenetre, ancrage::bande_haute, k));
  EXPECT_EQ(ajuster_voisines_bande(P, fenetre, ancrage::bande_haute, k), 3);
  EXPECT_EQ(rect(S), (RectTwips{0, 600, 5000, 3480}));
  EXPECT_EQ(rect(P), (RectTwips{5000, 600, 4000, 3480}));
  EXPECT_EQ(rect(E), (RectTwips{9000, 600, 6000, 3480}));
}

TEST_F(TroisEnHaut, FirstSlotUnderLeastWidthGoesBackTo3735AndMiddleFollows) {
  // 3000 is under 3735, so the record is corrected and the resize refused. The neighbours are left
  // for the second resize that follows.
  EXPECT_TRUE(controler_redimension_ancree(S, {0, 600, 3000, 3480}, ancrage::bande_haute, k));
  EXPECT_EQ(rect(S), (RectTwips{0, 600, 3735, 3480}));
  // The window sent back to 3735 raises its resize once more.
  const RectTwips fenetre{0, 600, 3735, 3480};
  ASSERT_FALSE(controler_redimension_ancree(S, fenetre, ancrage::bande_haute, k));
  ajuster_voisines_bande(S, fenetre, ancrage::bande_haute, k);
  // The middle slot keeps its right edge at 10000 and takes the freed space, 10000 - 3735 = 6265,
  // so the last slot does not move.
  EXPECT_EQ(rect(P), (RectTwips{3735, 600, 10000 - 3735, 3480}));
  EXPECT_EQ(rect(E), (RectTwips{10000, 600, 5000, 3480}));
}

TEST_F(TroisEnHaut, LastSlotWidenedOverTheMiddleLeavesItTheLeastWidth) {
  // Slot 2's left edge dragged to 7800: slot 1 would be 2800 wide.
  const RectTwips fenetre{7800, 600, 7200, 3480};
  ASSERT_FALSE(controler_redimension_ancree(E, fenetre, ancrage::bande_haute, k));
  // The control lets this pass, because the left edge of the last slot is free. The adjustment
  // then holds the middle slot to 3735, which puts the last one at 5000 + 3735 = 8735 instead of
  // the dragged 7800.
  ajuster_voisines_bande(E, fenetre, ancrage::bande_haute, k);
  EXPECT_EQ(rect(S), (RectTwips{0, 600, 5000, 3480}));
  EXPECT_EQ(rect(P), (RectTwips{5000, 600, 3735, 3480}));
  EXPECT_EQ(rect(E), (RectTwips{8735, 600, 15000 - 8735, 3480}));
}

TEST_F(ReglesAncrage, ThreeLeftWindowsFollowTheMiddleOneWithinTheLeastHeight) {
  const CadreAncrage k = cadre(15000, 12000);
  const std::int16_t Y = static_cast<std::int16_t>(k.bande_gauche.haut);
  // Each adjustment rewrites the three records, so the stack is rebuilt before the next one.
  auto empiler = [&] {
    poser(E, ancrage::bande_gauche, 0, {0, Y, 3735, 4000});
    poser(P, ancrage::bande_gauche, 1, {0, static_cast<std::int16_t>(Y + 4000), 3735, 4000});
    poser(S, ancrage::bande_gauche, 2, {0, static_cast<std::int16_t>(Y + 8000), 3735, 4000});
  };
  // The middle window grown to 4400 from its bottom edge: the last one follows.
  empiler();
  ajuster_voisines_bande(P, {0, Y + 4000, 3735, 4400}, ancrage::bande_gauche, k);
  EXPECT_EQ(rect(E), (RectTwips{0, Y, 3735, 4000}));
  EXPECT_EQ(rect(P), (RectTwips{0, Y + 4000, 3735, 4400}));
  EXPECT_EQ(rect(S), (RectTwips{0, Y + 8400, 3735, 3600}));
  // Grown to 5000, the last one would be 3000 high: the stack goes back.
  empiler();
  // The middle window is not cut to the largest height that would fit, 8000 - 3480 = 4520, as the
  // top band would do: the change is dropped and all three are 4000 again.
  ajuster_voisines_bande(P, {0, Y + 4000, 3735, 5000}, ancrage::bande_gauche, k);
  EXPECT_EQ(rect(E), (RectTwips{0, Y, 3735, 4000}));
  EXPECT_EQ(rect(P), (RectTwips{0, Y + 4000, 3735, 4000}));
  EXPECT_EQ(rect(S), (RectTwips{0, Y + 8000, 3735, 4000}));
}

}  // namespace
}  // namespace cassora
