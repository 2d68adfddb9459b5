// Standardising the styles: the common values, the change with its
// snapshots, the undo entry, and the size and decoration pickers' rules.
#include "editors/core/uniformisation.h"

#include <gtest/gtest.h>

#include "site/core/analyse_programme.h"
#include "styles/listes_styles.h"

namespace cassora {
namespace {

using namespace valeurs_fusion;

// A link-state list whose four states share weight, style, decoration and
// colour (entries 12-15 the colours).
std::string etats(const std::string& couleur, const std::string& gras = "bold") {
  std::array<std::string, nombre_etats_lien> v;
  // Each step of three covers one link state: weight at i, style at i + 1, decoration at i + 2.
  // Four states fill entries 0 to 11.
  for (std::size_t i = 0; i < 12; i += 3) {
    v[i] = gras;
    v[i + 1] = "normal";
    v[i + 2] = "none";
  }
  for (std::size_t i = 12; i < 16; ++i) v[i] = couleur;
  return joindre_etats_lien(v);
}

// The styles and the undo state are global. Both are reset before and after each test, because
// slot numbers depend on how many snapshots are already there.
class UniformisationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    etat_styles() = EtatStyles{};
    etat_annulation() = EtatAnnulation{};
  }
  void TearDown() override { SetUp(); }

  // Registers a text style whose values are the common ground of the tests; each test then changes
  // only what it is about. A volume of 0 makes the style unused.
  static ref_style texte(const std::string& nom, double volume = 10) {
    auto s = std::make_shared<style>();
    s->NOM = nom;
    s->VOLUMEOCTETS = volume;
    s->T640 = "12pt";
    s->COULEUR = "#000000";
    s->COULEUR_BG = "transparent";
    s->GRAS = "normal";
    s->ITALIQUE = "normal";
    s->SOULIGNE = "none";
    s->POLICE = "arial";
    etat_styles().dico_styles.ajouter_a_la_fin(nom, s);
    return s;
  }
  // A link style differs from a text style by its filled CUMULGISC. Its own COULEUR is given a
  // value found neither in the text styles nor in the states, so a mix-up of the two colours would
  // show.
  static ref_style lien(const std::string& nom, double volume = 10) {
    ref_style s = texte(nom, volume);
    s->COULEUR = "#123456";
    s->CUMULGISC = etats("#0000FF");
    return s;
  }
  // The marker for "not common" also means "leave alone" when the values are applied, so what the
  // analysis returns can be passed on to the change as it is.
  static EtiquettesFusion aucun_choix() {
    EtiquettesFusion e;
    e.fill(std::string(valeur_non_commune));
    return e;
  }
};

TEST_F(UniformisationTest, CommonValuesOfTextAndLinkStyles) {
  texte(".style1");
  texte(".style2")->COULEUR = "#FF0000";
  lien(".style3");
  // Unused styles play no part.
  texte(".style4", 0)->T640 = "30pt";
  const EtiquettesFusion e = analyser_caracteres_communs();
  // The first value is "-" because .style1 is black and .style2 red. The size is still common, as
  // the 30pt belongs to a style with volume 0. The last four values are read from the link states.
  EXPECT_EQ(e, (EtiquettesFusion{"-", "transparent", "arial", "12pt", "normal", "normal", "none",
                                 "#0000FF", "bold", "normal", "none"}));
}

// The empty text, meaning that no used style of the kind exists, is kept apart from "-", meaning
// that the styles disagree.
TEST_F(UniformisationTest, AKindWithoutUsedStylesGivesEmptyValues) {
  texte(".style1");
  lien(".style2", 0);
  const EtiquettesFusion e = analyser_caracteres_communs();
  for (int i : {etiquette::couleur_lien, etiquette::gras_lien, etiquette::italique_lien,
                etiquette::decoration_lien})
    EXPECT_EQ(e[i], "") << i;
  EXPECT_EQ(e[etiquette::couleur_texte], "#000000");
}

TEST_F(UniformisationTest, DifferencesMakeAValueNotCommon) {
  // A link style whose states disagree on the colour; another link style
  // with one colour; a link style of another size; a background that
  // differs only by case.
  lien(".style1")->CUMULGISC = [] {
    auto v = decouper_etats_lien(etats("#0000FF"));
    // Entry 13 is the colour of the second state; one differing state is enough to spoil the link
    // colour, while the weights of the same list remain common.
    v[13] = "#FF0000";
    return joindre_etats_lien(v);
  }();
  lien(".style2");
  lien(".style3")->T640 = "14pt";
  texte(".style4")->COULEUR_BG = "TRANSPARENT";
  texte(".style5");
  const EtiquettesFusion e = analyser_caracteres_communs();
  EXPECT_EQ(e[etiquette::couleur_lien], "-");
  EXPECT_EQ(e[etiquette::gras_lien], "bold");
  EXPECT_EQ(e[etiquette::taille], "-");  // shared by both kinds
  EXPECT_EQ(e[etiquette::fond], "-");
  // The link styles have #123456 as their own colour, yet black stays common: only text styles are
  // compared for this value.
  EXPECT_EQ(e[etiquette::couleur_texte], "#000000");
}

TEST_F(UniformisationTest, NothingChosenChangesNothingAndTakesNoSlot) {
  const ref_style s = texte(".style1");
  EXPECT_FALSE(fusion_choisie(aucun_choix()));
  // A result of 0 means that nothing was changed; real slots start at 1.
  EXPECT_EQ(fusion_partielle_styles(aucun_choix()), 0);
  EXPECT_TRUE(etat_annulation().instantanes_avant.empty());
  EXPECT_EQ(s->T640, "12pt");
}

TEST_F(UniformisationTest, ChosenValuesReachUsedStylesOfTheirKind) {
  const ref_style t = texte(".style1");
  const ref_style l = lien(".style2");
  const ref_style inutilise = texte(".style3", 0);
  EtiquettesFusion e = aucun_choix();
  e[etiquette::couleur_texte] = "#111111";
  e[etiquette::couleur_lien] = "#222222";
  e[etiquette::taille] = "";  // the empty text is a value too
  e[etiquette::decoration_lien] = "underline";

  // The style is modified in place, so its text has to be taken before the call to have something
  // to compare the first snapshot with.
  const std::string avant_lien = ajoute_string(*l);
  const std::int32_t n = fusion_partielle_styles(e);
  ASSERT_EQ(n, 1);

  EXPECT_EQ(t->COULEUR, "#111111");
  EXPECT_EQ(t->T640, "");
  EXPECT_EQ(t->GRAS, "normal");
  EXPECT_EQ(l->COULEUR, "#123456");  // a link style's own colour stays
  EXPECT_EQ(l->T640, "");
  // Only the chosen link values are replaced, in all four states: colours at 12 to 15, decorations
  // at every third entry from 2. The weights keep "bold" because that value was left at the
  // marker.
  const auto v = decouper_etats_lien(l->CUMULGISC);
  for (std::size_t i : {12, 13, 14, 15}) EXPECT_EQ(v[i], "#222222");
  for (std::size_t i : {2, 5, 8, 11}) EXPECT_EQ(v[i], "underline");
  for (std::size_t i : {0, 3, 6, 9}) EXPECT_EQ(v[i], "bold");
  EXPECT_EQ(inutilise->COULEUR, "#000000");

  const EtatAnnulation& a = etat_annulation();
  // Starting from empty lists, the change fills slot 1 and leaves a free slot 2 behind it, hence
  // three entries in each list.
  ASSERT_EQ(a.instantanes_avant.size(), 3u);
  ASSERT_EQ(a.instantanes_apres.size(), 3u);
  EXPECT_EQ(a.instantanes_avant[1].at(".style2"), avant_lien);
  EXPECT_EQ(a.instantanes_apres[1].at(".style2"), ajoute_string(*l));
  // Unused styles are in the snapshots too, with the same text before and after.
  EXPECT_EQ(a.instantanes_avant[1].at(".style3"), a.instantanes_apres[1].at(".style3"));
  // Registry order kept.
  EXPECT_EQ(etat_styles().dico_styles.cles(),
            (std::vector<std::string>{".style1", ".style2", ".style3"}));
}

// The slot used is the last one in the list, and a new free one is added behind it: the size goes
// 2, 3, 4, 5 while the results are 1, 2, 3. Going back to 10pt is a change like the others, since
// the style holds 11pt by then.
TEST_F(UniformisationTest, SlotsAreNeverGivenTwice) {
  texte(".style1");
  EtiquettesFusion e = aucun_choix();
  e[etiquette::taille] = "10pt";
  // The reset form: slots 0 and 1, slot 1 empty.
  etat_annulation().instantanes_avant.resize(2);
  etat_annulation().instantanes_apres.resize(2);
  EXPECT_EQ(fusion_partielle_styles(e), 1);
  e[etiquette::taille] = "11pt";
  EXPECT_EQ(fusion_partielle_styles(e), 2);
  e[etiquette::taille] = "10pt";
  EXPECT_EQ(fusion_partielle_styles(e), 3);
  EXPECT_EQ(etat_annulation().instantanes_avant.size(), 5u);
}

// Values every used style already holds change nothing: no slot is taken,
// so no undo entry can be made of them; the next real change takes the next
// slot.
TEST_F(UniformisationTest, ValuesAlreadyHeldTakeNoSlot) {
  const ref_style t = texte(".style1");
  lien(".style2");
  texte(".style3", 0)->T640 = "9pt";  // unused: never changed
  etat_annulation().instantanes_avant.resize(2);
  etat_annulation().instantanes_apres.resize(2);
  // Each common value is written back to styles that already hold it. Only the unused .style3
  // differs, with 9pt, and it must not make this count as a change.
  EtiquettesFusion e = analyser_caracteres_communs();  // OK right after opening
  ASSERT_TRUE(fusion_choisie(e));
  EXPECT_EQ(fusion_partielle_styles(e), 0);
  EXPECT_EQ(etat_annulation().instantanes_avant.size(), 2u);
  EXPECT_EQ(etat_annulation().instantanes_apres.size(), 2u);
  EXPECT_EQ(t->T640, "12pt");

  e[etiquette::taille] = "large";
  EXPECT_EQ(fusion_partielle_styles(e), 1);
  EXPECT_EQ(t->T640, "large");
  // The same request again finds "large" already in place, so it returns 0 and the lists keep
  // their size.
  EXPECT_EQ(fusion_partielle_styles(e), 0);
  EXPECT_EQ(etat_annulation().instantanes_avant.size(), 3u);
}

// A snapshot is seven values in a fixed order, each closed by a dollar sign, the last included.
// The undo entry stores no styles itself: it keeps the slot number as text, 12 here, which leads
// back to the two snapshots.
TEST_F(UniformisationTest, SnapshotTextAndUndoEntry) {
  const ref_style t = texte(".style1");
  EXPECT_EQ(ajoute_string(*t), "12pt$#000000$transparent$normal$normal$none$arial$");
  const fiche_annulation f = fiche_annulation_fusion(12, "Standardisation", "a/b.htm", 3, "tag");
  EXPECT_EQ(f.valeur_avant, "12");
  EXPECT_EQ(f.action_annulation, "Standardisation");
  EXPECT_EQ(f.page_annulation, "a/b.htm");
  EXPECT_EQ(f.critere_annulation, 3);
  EXPECT_EQ(f.mode_annulation, 2);
  EXPECT_EQ(f.etiquette_avant, "tag");
  EXPECT_TRUE(f.libelle_annulation.empty() && f.valeur_apres.empty() && f.styles_concernes.empty());
}

// Zeros are dropped in front of the whole part and at the end of the decimals, then a point left
// bare goes too: "012.50" gives "12.5" and "100.0" gives "100", whose own zeros stay. ".5" is not
// given a zero, "0.50" keeps one, and a zero value loses its minus sign.
TEST(AmeliorerPartieChiffree, NormalisesTheNumber) {
  const std::pair<const char*, const char*> cas[] = {
      {"12.50", "12.5"}, {"012.50", "12.5"}, {"0.50", "0.5"}, {"100.0", "100"}, {".5", ".5"},
      {"0.", "0"},       {"", "0"},          {".", "0"},      {"000", "0"},     {"007", "7"},
      {"00.5", "0.5"},   {"105", "105"},     {"12.000", "12"}, {"-0", "0"},     {"-007", "-7"},
  };
  for (const auto& [entree, attendu] : cas) EXPECT_EQ(ameliorerpartiechiffree(entree), attendu) << entree;
}

// Six characters are still accepted, seven are not. The text is read from left to right and the
// first fault wins: "1..a" stops at the second point before reaching the letter, "a.." stops at
// the letter.
TEST(VerifierNombreTaille, FirstFaultDecides) {
  const std::pair<const char*, VerdictNombre> cas[] = {
      {"", VerdictNombre::accepte},
      {"123456", VerdictNombre::accepte},
      {"1234567", VerdictNombre::trop_long},
      {"12a", VerdictNombre::caractere_interdit},
      {"1.5.", VerdictNombre::second_point},
      {"1..a", VerdictNombre::second_point},
      {"a..", VerdictNombre::caractere_interdit},
  };
  for (const auto& [entree, attendu] : cas) EXPECT_EQ(verifier_nombre_taille(entree), attendu) << entree;
}

// The fifth box is "none" and overrides the others, even when they are ticked. With no box ticked
// the result is the empty text, a different value from "none". Reading back ignores case, and the
// "not common" marker ticks nothing.
TEST(DecorationBoxes, CodeAndReadBack) {
  EXPECT_EQ(coder_attribut_underline({true, false, false, true, false}), "underline blink");
  EXPECT_EQ(coder_attribut_underline({true, false, false, true, true}), "none");
  EXPECT_EQ(coder_attribut_underline({}), "");
  EXPECT_EQ(cases_depuis_decoration("none"), (std::array<bool, 5>{false, false, false, false, true}));
  EXPECT_EQ(cases_depuis_decoration("Underline LINE-THROUGH"),
            (std::array<bool, 5>{true, false, true, false, false}));
  EXPECT_EQ(cases_depuis_decoration("-"), (std::array<bool, 5>{}));
}

}  // namespace
}  // namespace cassora
