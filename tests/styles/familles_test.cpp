/*
 * Each test fills a small style registry through the fixture, runs the family functions on it,
 * then checks the markers, the registry order, the family state or the main style. Styles with
 * equal formatting make a family, and regrouper_familles_styles writes a marker on each member
 * naming its master, the family's total volume and its interface name. choisir_style_principal
 * weighs styles by those markers and associer_freres_au_maitre maps siblings from them, so tests
 * regroup first, or write markers by hand, when families matter. All of them work on the state
 * shared through etat_styles() and etat_familles().
 */
#include "styles/familles.h"

#include <gtest/gtest.h>

#include "registre_de_test.h"
#include "site/core/analyse_programme.h"

namespace cassora {
namespace {

using test::ModeleStylesTest;
using test::Valeurs;

// One field changed from the default is enough to change the family key, so a style added with
// these values stays out of the family of those added with {}.
Valeurs en_gras() {
  Valeurs v;
  v.GRAS = "bold";
  return v;
}

Valeurs en_rouge() {
  Valeurs v;
  v.COULEUR = "#FF0000";
  return v;
}

// ---- Markers -------------------------------------------------------------------

struct CasMarqueur {
  const char* texte;
  fiche_famille attendu;
};

// The marker is cut at each "**" into kind, master key, total volume and interface name. A
// non-empty text whose first piece is not exactly "M" reads as a sibling, and pieces that are not
// there stay empty.
TEST(LireFamilleStyle, KindAndFields) {
  const CasMarqueur cas[] = {
      {"", {GenreFamille::aucune, "", "", ""}},
      {"M**.style2**1520**.style2**", {GenreFamille::maitre, ".style2", "1520", ".style2"}},
      {"S**.style2**1520**.Titre**", {GenreFamille::frere, ".style2", "1520", ".Titre"}},
      {"m**.style2**1**.x**", {GenreFamille::frere, ".style2", "1", ".x"}},  // exact "M" only
      {"M", {GenreFamille::maitre, "", "", ""}},                             // no marker at all
      {"S**.style4", {GenreFamille::frere, ".style4", "", ""}},              // cut short
  };
  for (const auto& c : cas) EXPECT_EQ(lire_famille_style(c.texte), c.attendu) << c.texte;
}

// The fields are joined with no separator and lowered, so "12PT" then "Arial" start the key as
// "12ptarial". Neutral values such as "none" and "TRANSPARENT" are written into the key too.
TEST(CleFamille, LinkStatesComeThirdAndCaseIsFolded) {
  style s;
  s.T640 = "12PT";
  s.POLICE = "Arial";
  s.CUMULGISC = "X**";
  s.GRAS = "bold";
  s.ITALIQUE = "normal";
  s.SOULIGNE = "none";
  s.COULEUR = "#FF0000";
  s.COULEUR_BG = "TRANSPARENT";
  EXPECT_EQ(cle_famille(s), "12ptarialx**boldnormalnone#ff0000transparent");
}

// ---- Family rebuild --------------------------------------------------------------

class FamillesTest : public ModeleStylesTest {};

// .style2 and .style9 share the default formatting: 1000 + 520 gives the 1520 in both markers, and
// 1000 makes .style2 the master. The bold .style5 is alone, so it gets no marker, yet it counts as
// the second distinct style.
TEST_F(FamillesTest, MasterIsLargestVolumeAndMarkersNameIt) {
  ajouter(".style2", 1000, {}, ".style2");
  ajouter(".style5", 7, en_gras(), ".style5");
  ajouter(".style9", 520, {}, ".style9");
  regrouper_familles_styles(etat_styles(), etat_familles());
  EXPECT_EQ(fiche(".style2").STYLEFREREPERE, "M**.style2**1520**.style2**");
  EXPECT_EQ(fiche(".style9").STYLEFREREPERE, "S**.style2**1520**.style2**");
  EXPECT_EQ(fiche(".style5").STYLEFREREPERE, "");
  EXPECT_EQ(etat_familles().nombre_styles_distincts, 2u);
}

// A later member must be strictly larger to become master: at 10 against 10, .a stays, and the
// total is 20.
TEST_F(FamillesTest, EqualVolumesGiveTheFirstMember) {
  ajouter(".a", 10, {}, ".a");
  ajouter(".b", 10, {}, ".b");
  regrouper_familles_styles(etat_styles(), etat_familles());
  EXPECT_EQ(fiche(".a").STYLEFREREPERE, "M**.a**20**.a**");
  EXPECT_EQ(fiche(".b").STYLEFREREPERE, "S**.a**20**.a**");
}

TEST_F(FamillesTest, UnusedFamilyTakesItsFirstMember) {
  ajouter(".a", 0);
  ajouter(".b", 0);
  regrouper_familles_styles(etat_styles(), etat_familles());
  // Unused styles have no interface name yet: the family has none either.
  EXPECT_EQ(fiche(".a").STYLEFREREPERE, "M**.a**0****");
  // The four asterisks are the separator after the volume 0, an empty name, then the closing
  // separator.
  EXPECT_EQ(fiche(".b").STYLEFREREPERE, "S**.a**0****");
  EXPECT_EQ(etat_familles().nombre_styles_distincts, 0u);
}

// A name counts as the member's own when it differs from its key. The master .b is named ".b", so
// the family takes ".x" from .a, the first with its own name, and not the later ".z"; the volume
// is 5 + 10 + 3 = 18.
TEST_F(FamillesTest, FamilyInterfaceNameIsFirstOwnNameUnlessTheMasterHasOne) {
  ajouter(".a", 5, {}, ".x");
  ajouter(".b", 10, {}, ".b");
  ajouter(".c", 3, {}, ".z");
  regrouper_familles_styles(etat_styles(), etat_familles());
  EXPECT_EQ(fiche(".b").STYLEFREREPERE, "M**.b**18**.x**");
  EXPECT_EQ(fiche(".a").STYLEFREREPERE, "S**.b**18**.x**");

  // A larger member's own name replaces it.
  vider_modele();
  ajouter(".a", 5, {}, ".x");
  ajouter(".b", 10, {}, ".y");
  regrouper_familles_styles(etat_styles(), etat_familles());
  EXPECT_EQ(fiche(".a").STYLEFREREPERE, "S**.b**15**.y**");
}

struct CasOrdre {
  const char* nom;
  std::vector<int> familles;  // family of S1..S4 (0 alone, otherwise a formatting number)
  std::vector<std::string> attendu;
  // GoogleTest finds this function by argument lookup and prints the case's name on a failure,
  // instead of the raw bytes of the struct.
  friend void PrintTo(const CasOrdre& c, std::ostream* os) { *os << c.nom; }
};

class OrdreFamilles : public ModeleStylesTest, public ::testing::WithParamInterface<CasOrdre> {};

TEST_P(OrdreFamilles, FamiliesMoveAfterTheOthersByTheirLastMember) {
  const auto& cas = GetParam();
  // Starts above the family numbers used in the cases, so a lone style never shares its size with
  // a family: {1, 0, 1} gives 1pt, 100pt, 1pt.
  int seul = 100;
  for (std::size_t i = 0; i < cas.familles.size(); ++i) {
    Valeurs v;
    v.T640 = std::to_string(cas.familles[i] == 0 ? seul++ : cas.familles[i]) + "pt";
    ajouter(".S" + std::to_string(i + 1), 10, v);
  }
  regrouper_familles_styles(etat_styles(), etat_familles());
  // With {1, 2, 2, 1}, one family ends at .S3 and the other at .S4, so .S2 and .S3 come before .S1
  // and .S4 although .S1 was added first.
  EXPECT_EQ(ordre(), cas.attendu);
}

INSTANTIATE_TEST_SUITE_P(
    Cas, OrdreFamilles,
    ::testing::Values(CasOrdre{"S1S4_S2S3", {1, 2, 2, 1}, {".S2", ".S3", ".S1", ".S4"}},
                      CasOrdre{"S1S3_S2Alone", {1, 0, 1}, {".S2", ".S1", ".S3"}},
                      CasOrdre{"NoFamily", {0, 0, 0}, {".S1", ".S2", ".S3"}},
                      CasOrdre{"S1S2_S3Alone", {1, 1, 0}, {".S3", ".S1", ".S2"}}),
    [](const auto& info) { return std::string(info.param.nom); });

// A style alone in its formatting must end with an empty marker, whatever an earlier pass left,
// since the choice of the main style reads it.
TEST_F(FamillesTest, RebuildClearsStaleMarkers) {
  ajouter(".a", 10)->STYLEFREREPERE = "S**.z**1**.z**";
  regrouper_familles_styles(etat_styles(), etat_familles());
  EXPECT_EQ(fiche(".a").STYLEFREREPERE, "");
}

TEST_F(FamillesTest, DistinctCountIgnoresStylesWithoutText) {
  ajouter(".a", 10);
  ajouter(".b", 0, en_gras());  // made by a preview pass or a former sheet
  ajouter(".c", 4);             // same formatting as .a
  ajouter(".d", 2, en_rouge());
  regrouper_familles_styles(etat_styles(), etat_familles());
  // One for .a and .c together, one for .d; the bold .b has no volume and adds nothing.
  EXPECT_EQ(etat_familles().nombre_styles_distincts, 2u);
}

TEST_F(FamillesTest, NoStyleCountsNone) {
  regrouper_familles_styles(etat_styles(), etat_familles());
  EXPECT_EQ(etat_familles().nombre_styles_distincts, 0u);
}

// ---- Main style -----------------------------------------------------------------

TEST_F(FamillesTest, FamilyWeighsItsTotalAndGivesItsMaster) {
  // Alone, .single at 80 beats .m at 60, but the family weighs 60 + 40 = 100 and wins through its
  // master.
  ajouter(".single", 80, en_gras(), ".single");
  ajouter(".m", 60, {}, ".m");
  ajouter(".s", 40, {}, ".s");
  regrouper_familles_styles(etat_styles(), etat_familles());
  choisir_style_principal(etat_styles(), etat_familles());
  EXPECT_EQ(etat_styles().cle_style_principal, ".m");
}

TEST_F(FamillesTest, SiblingCandidateGivesItsMaster) {
  ajouter(".m", 60);
  ajouter(".s", 40);
  // Markers are written by hand because regrouping after the volume change would make .s the
  // master. Here .m can't be a candidate at volume 0, but .s still carries the total and names .m.
  fiche(".m").STYLEFREREPERE = "M**.m**100**.m**";
  fiche(".s").STYLEFREREPERE = "S**.m**100**.m**";
  fiche(".m").VOLUMEOCTETS = 0;  // the master fell out of use since the markers were made
  choisir_style_principal(etat_styles(), etat_familles());
  EXPECT_EQ(etat_styles().cle_style_principal, ".m");
}

// Without markers each style weighs its own volume, and an equal 50 does not replace the first.
TEST_F(FamillesTest, TieKeepsTheFirstInRegistryOrder) {
  ajouter(".a", 50);
  ajouter(".b", 50, en_gras());
  choisir_style_principal(etat_styles(), etat_familles());
  EXPECT_EQ(etat_styles().cle_style_principal, ".a");
}

TEST_F(FamillesTest, LinkAndUnusedStylesAreNeverMain) {
  ajouter(".t", 5);
  ajouter(".vide", 0, en_gras());
  ajouter_lien(".lien", 500, std::vector<std::string>(16, "x"));
  choisir_style_principal(etat_styles(), etat_familles());
  EXPECT_EQ(etat_styles().cle_style_principal, ".t");
}

TEST_F(FamillesTest, DecoratedOrBackedStylesAreNeverMain) {
  // On the body a decoration would spread over every run, and the body rule
  // has no background: such styles keep their spans.
  Valeurs souligne;
  souligne.SOULIGNE = "underline";
  Valeurs fond;
  fond.COULEUR_BG = "#FFFF00";
  Valeurs sans;
  // The mixed case checks that neutral values are recognised whatever their case; otherwise
  // .simple would be rejected like the two larger styles.
  sans.SOULIGNE = "NONE";
  sans.COULEUR_BG = "Transparent";
  ajouter(".souligne", 500, souligne);
  ajouter(".fond", 400, fond);
  ajouter(".simple", 10, sans);
  choisir_style_principal(etat_styles(), etat_familles());
  EXPECT_EQ(etat_styles().cle_style_principal, ".simple");
}

TEST_F(FamillesTest, NoUsedTextStyleClearsTheMainStyle) {
  // A former choice must be cleared, not left standing, when no candidate is found.
  etat_styles().cle_style_principal = ".ancien";
  ajouter(".ancien", 0);
  ajouter_lien(".lien", 500, std::vector<std::string>(16, "x"));
  choisir_style_principal(etat_styles(), etat_familles());
  EXPECT_EQ(etat_styles().cle_style_principal, "");
}

// The new main style loses ".Titre" to take ".MainStyle", and the former holder falls back to its
// own key as its name, so two styles never show the same one.
TEST_F(FamillesTest, MainStyleNameMovesToTheNewMainStyle) {
  ajouter(".style1", 10, {}, ".MainStyle");
  ajouter(".style2", 90, en_gras(), ".Titre");
  choisir_style_principal(etat_styles(), etat_familles());
  EXPECT_EQ(etat_styles().cle_style_principal, ".style2");
  EXPECT_EQ(fiche(".style1").FAUX_NOM_INTERFACE, ".style1");
  EXPECT_EQ(fiche(".style2").FAUX_NOM_INTERFACE, ".MainStyle");
  // Choosing the main style leaves the registry order alone.
  EXPECT_EQ(ordre(), (std::vector<std::string>{".style1", ".style2"}));
}

// The name moves only from a holder still in use; at volume 0, .style1 keeps it even though
// .style2 becomes main.
TEST_F(FamillesTest, HolderOutOfUseKeepsTheNameAndNoStyleTakesIt) {
  ajouter(".style1", 0, {}, ".MainStyle");
  ajouter(".style2", 90, en_gras(), ".style2");
  choisir_style_principal(etat_styles(), etat_familles());
  EXPECT_EQ(etat_styles().cle_style_principal, ".style2");
  EXPECT_EQ(fiche(".style1").FAUX_NOM_INTERFACE, ".MainStyle");
  EXPECT_EQ(fiche(".style2").FAUX_NOM_INTERFACE, ".style2");
}

// The name is only ever passed on from a holder, not created for the main style.
TEST_F(FamillesTest, NoHolderGivesNoMainStyleName) {
  ajouter(".style1", 10, {}, ".style1");
  choisir_style_principal(etat_styles(), etat_familles());
  EXPECT_EQ(etat_styles().cle_style_principal, ".style1");
  EXPECT_EQ(fiche(".style1").FAUX_NOM_INTERFACE, ".style1");
}

// ---- Sibling map -----------------------------------------------------------------

TEST_F(FamillesTest, SiblingsMapToTheirMasterWithoutDotsAndMainMovesToTheMaster) {
  ajouter(".style2", 100, {}, ".style2");
  ajouter(".style5", 30, {}, ".style5");
  ajouter(".style7", 20, en_gras(), ".style7");
  regrouper_familles_styles(etat_styles(), etat_familles());
  // A sibling is set as main by hand, to see it replaced by its master .style2.
  etat_styles().cle_style_principal = ".style5";
  etat_familles().dico_styles_freres.insert({"stale", "x"});

  associer_freres_au_maitre(etat_styles(), etat_familles());
  const auto& freres = etat_familles().dico_styles_freres;
  // The stale entry is gone, and neither the master nor the lone .style7 has an entry.
  ASSERT_EQ(freres.size(), 1u);
  EXPECT_EQ(freres.at("style5"), "style2");
  EXPECT_EQ(etat_styles().cle_style_principal, ".style2");
}

}  // namespace
}  // namespace cassora
