// Property changes on the styles of an element: the link-state list, its two
// parts, the change on the registry, the row texts, the link-state values of
// the edit panel and the row kept for the shown page.
#include "styles/proprietes_styles.h"

#include <gtest/gtest.h>

#include "registre_de_test.h"
#include "site/core/analyse_programme.h"
#include "styles/listes_styles.h"

namespace cassora {
namespace {

// A link-state list whose value i is "v<i>" (colours "#C<i>").
std::string liste_numerotee() {
  // Twelve state values come first, three for each of link, active, hover and visited, then four
  // colours. Since all sixteen values differ, a value that changes or moves shows up by its index.
  std::array<std::string, nombre_etats_lien> v;
  for (std::size_t i = 0; i < 12; ++i) v[i] = "v" + std::to_string(i);
  for (std::size_t i = 12; i < 16; ++i) v[i] = "#C" + std::to_string(i);
  return joindre_etats_lien(v);
}

// The indexes whose value differs from liste_numerotee() after the change.
std::vector<int> indices_changes(const std::string& liste) {
  const auto avant = decouper_etats_lien(liste_numerotee());
  const auto apres = decouper_etats_lien(liste);
  std::vector<int> changes;
  for (std::size_t i = 0; i < nombre_etats_lien; ++i)
    if (avant[i] != apres[i]) changes.push_back(static_cast<int>(i));
  return changes;
}

struct CasEtatsLien {
  const char* nom;
  // 0 is weight, 1 slant and 2 decoration; other numbers name no property.
  int propriete;
  // 0 stands for all four states and 1 to 4 for link, active, hover and visited. 12 to 15 give the
  // index of a colour directly, and 100 means all four colours.
  int code_etat;
  std::vector<int> changes;
};

class ModifierValeurEtatsLien : public ::testing::TestWithParam<CasEtatsLien> {};

TEST_P(ModifierValeurEtatsLien, SetsTheNamedValuesOnly) {
  const CasEtatsLien& c = GetParam();
  const std::string liste = modifier_valeur_etats_lien(liste_numerotee(), "X", c.propriete, c.code_etat);
  EXPECT_EQ(indices_changes(liste), c.changes);
  EXPECT_EQ(decouper_etats_lien(liste).size(), 16u);
}

// One state's index is 3 * (code - 1) + property, so the weight of visited is 3 * 3 + 0 = 9.
// Property 3 has to be refused: with state 2 the same sum would give 6, the weight of hover. A
// colour code does not depend on the property.
INSTANTIATE_TEST_SUITE_P(
    Table, ModifierValeurEtatsLien,
    ::testing::Values(CasEtatsLien{"WeightAllStates", 0, 0, {0, 3, 6, 9}},
                      CasEtatsLien{"SlantAllStates", 1, 0, {1, 4, 7, 10}},
                      CasEtatsLien{"WeightVisited", 0, 4, {9}},
                      CasEtatsLien{"SlantVisited", 1, 4, {10}},
                      CasEtatsLien{"DecorationVisited", 2, 4, {11}},
                      CasEtatsLien{"WeightLink", 0, 1, {0}},
                      CasEtatsLien{"HoverColour", 0, 13, {13}},
                      CasEtatsLien{"AllColours", 0, 100, {12, 13, 14, 15}},
                      CasEtatsLien{"PropertyOutsideRangeAllStates", 3, 0, {}},
                      CasEtatsLien{"PropertyOutsideRangeOneState", 3, 2, {}},
                      CasEtatsLien{"UnknownStateCode", 0, 7, {}}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(ModifierValeurEtatsLien, ShortListComesBackWithSixteenValues) {
  // "bold" is value 0, the 24 stars are the empty values 1 to 12, X is value 13, and the last four
  // stars are values 14 and 15.
  EXPECT_EQ(modifier_valeur_etats_lien("bold**", "X", 0, 13),
            "bold**" + std::string(24, '*') + "X**" + "****");
}

TEST(ScinderEtatsEtCouleursLien, SplitsAtTheTwelfthValue) {
  const fiche_deux_textes p = scinder_etats_et_couleurs_lien(liste_numerotee());
  // The first part loses its closing marker, while the colour part keeps the marker after each
  // value.
  EXPECT_EQ(p.texte_a, "v0**v1**v2**v3**v4**v5**v6**v7**v8**v9**v10**v11");
  EXPECT_EQ(p.texte_b, "#C12**#C13**#C14**#C15**");
}

TEST(ScinderEtatsEtCouleursLien, ColoursWithoutHashSplitByPosition) {
  std::array<std::string, nombre_etats_lien> v;
  v.fill("normal");
  // No "#" opens the colours here, so a cut made at the first "#" would land two values too late.
  v[12] = "TRANSPARENT";
  v[13] = "";
  v[14] = "#FF0000";  // a later colour with a "#" does not move the cut
  v[15] = "TRANSPARENT";
  const fiche_deux_textes p = scinder_etats_et_couleurs_lien(joindre_etats_lien(v));
  EXPECT_EQ(p.texte_b, "TRANSPARENT****#FF0000**TRANSPARENT**");
  EXPECT_EQ(p.texte_a.find("TRANSPARENT"), std::string::npos);
  // Four empty colours leave their four markers.
  EXPECT_EQ(scinder_etats_et_couleurs_lien("").texte_b, "********");
}

// ---- The change on the registry ----------------------------------------------------

class ModifierProprieteStyles : public test::ModeleStylesTest {
 protected:
  // The sixteen states in CUMULGISC set this style apart from the text styles that the other tests
  // make with ajouter alone.
  ref_style ajouter_lien(const std::string& nom) {
    ref_style s = ajouter(nom, 10);
    s->CUMULGISC = liste_numerotee();
    return s;
  }
  // The keys in the registry's own order, which a change alters.
  static std::vector<std::string> ordre() { return etat_styles().dico_styles.cles(); }
};

TEST_F(ModifierProprieteStyles, LinkColourAllStatesSetsTheFourColours) {
  ajouter_lien(".style1");
  // Names are passed without the dot that the registry key carries. The callable at the end
  // supplies the link state, here 0 for all of them.
  const ResultatModification r =
      modifier_propriete_styles(etat_styles(), {"style1"}, code_propriete::couleur, "#00FF00",
                                false, [] { return std::int16_t{0}; });
  const auto v = decouper_etats_lien(etat_styles().dico_styles.trouver(".style1")->CUMULGISC);
  for (int i = 12; i < 16; ++i) EXPECT_EQ(v[i], "#00FF00");
  EXPECT_TRUE(r.lien_modifie);
  EXPECT_EQ(r.action, "color x4");
  EXPECT_EQ(r.valeur_avant, liste_numerotee());
  // For a colour change the grouping key is the colour part of the list, markers included.
  EXPECT_EQ(r.cle_regroupement, "#00FF00**#00FF00**#00FF00**#00FF00**");
}

TEST_F(ModifierProprieteStyles, LinkColourHoverSetsOnlyValueThirteen) {
  ajouter_lien(".style1");
  const ResultatModification r =
      modifier_propriete_styles(etat_styles(), {"style1"}, code_propriete::couleur, "#00FF00",
                                false, [] { return std::int16_t{3}; });
  // State 3 is hover, whose colour sits at 13 because the colours are stored as active, hover,
  // link, visited.
  EXPECT_EQ(indices_changes(r.valeur_apres), std::vector<int>{13});
  EXPECT_EQ(r.etat_lien, 3);
}

TEST_F(ModifierProprieteStyles, LinkWeightVisitedGivesTheWeightPartAsKey) {
  ajouter_lien(".style1");
  const ResultatModification r =
      modifier_propriete_styles(etat_styles(), {"style1"}, code_propriete::graisse, "bold", false,
                                [] { return std::int16_t{4}; });
  EXPECT_EQ(indices_changes(r.valeur_apres), std::vector<int>{9});
  // The "x4" stays although a single state changed, so it does not count the changed states.
  EXPECT_EQ(r.action, "font-weight x4");
  // A weight change takes the twelve state values as its key and leaves the colours out.
  EXPECT_EQ(r.cle_regroupement, "v0**v1**v2**v3**v4**v5**v6**v7**v8**bold**v10**v11");
}

TEST_F(ModifierProprieteStyles, TextKeysFollowTheProperty) {
  struct Cas {
    std::int16_t code;
    std::string valeur;
    std::string cle;
    std::string colonne;
  };
  // Text colour and background share one key. A transparent background is dropped from it when the
  // background is the property changed, but kept when the text colour is. The column separates the
  // values with blanks, the key does not.
  const std::vector<Cas> cas = {
      {code_propriete::couleur, "#FF0000", "#FF0000transparent", "#FF0000"},
      {code_propriete::fond, "transparent", "#000000", "#000000"},
      {code_propriete::fond, "#FFFFFF", "#000000#FFFFFF", "#000000 #FFFFFF"},
      {code_propriete::graisse, "bold", "boldnormalnone", "bold normal none"},
      {code_propriete::taille, "14pt", "14pt", "14pt"},
      {code_propriete::police, "verdana", "verdana", "verdana"},
  };
  for (const Cas& c : cas) {
    // Each case needs a style with default values; otherwise the #FF0000 of the first case would
    // remain in the keys of the two background cases.
    vider_modele();
    ajouter(".style1", 10);
    const ResultatModification r =
        modifier_propriete_styles(etat_styles(), {"style1"}, c.code, c.valeur, false, {});
    EXPECT_EQ(r.cle_regroupement, c.cle) << c.code << " " << c.valeur;
    EXPECT_EQ(texte_colonne_valeur(*r.dernier_style, c.code), c.colonne) << c.code;
    EXPECT_EQ(r.action, nom_css_propriete(c.code));
  }
}

TEST_F(ModifierProprieteStyles, GroupingByStyleGivesTheFullKey) {
  ajouter(".style1", 10);
  const ResultatModification r =
      modifier_propriete_styles(etat_styles(), {"style1"}, code_propriete::taille, "9pt", true, {});
  // Grouping by style joins all the values of the style without separators, whichever property was
  // changed.
  EXPECT_EQ(r.cle_regroupement, "9ptarialnormalnormalnone#000000transparent");
}

TEST_F(ModifierProprieteStyles, ChangedStylesMoveToTheEndAndUnknownNamesArePassedOver) {
  ajouter(".style1", 10);
  ajouter(".style2", 10);
  ajouter(".style3", 10);
  const ResultatModification r = modifier_propriete_styles(
      etat_styles(), {"style1", "absent", "style2"}, code_propriete::police, "arial", false, {});
  // Each changed style is moved to the end in turn: moving .style1 gives 2, 3, 1, and moving
  // .style2 then gives 3, 1, 2.
  EXPECT_EQ(ordre(), (std::vector<std::string>{".style3", ".style1", ".style2"}));
  EXPECT_EQ(r.dernier_style->NOM, ".style2");
}

TEST_F(ModifierProprieteStyles, CodeSixChangesNothingButTheRowShowsTheSize) {
  ref_style s = ajouter(".style1", 10);
  // A copy, because s refers to the registry's own style and would show any change on both sides
  // of the comparison.
  const style avant = *s;
  const ResultatModification r =
      modifier_propriete_styles(etat_styles(), {"style1"}, 6, "20pt", false, {});
  EXPECT_EQ(signature_style(*s), signature_style(avant));
  EXPECT_EQ(r.action, "");
  EXPECT_EQ(texte_colonne_valeur(*s, 6), "12pt");
}

TEST_F(ModifierProprieteStyles, LinkRowKeepsItsTextForLinkStateProperties) {
  ref_style s = ajouter_lien(".style1");
  // An empty result tells the caller to leave the row's text alone, as one column text cannot
  // stand for four states. The font is common to all the states, so it does have a text.
  EXPECT_FALSE(texte_colonne_valeur(*s, code_propriete::couleur));
  EXPECT_FALSE(texte_colonne_valeur(*s, code_propriete::decoration));
  EXPECT_EQ(texte_colonne_valeur(*s, code_propriete::police), "arial");
}

// ---- Link-state values for the edit panel ------------------------------------------

TEST(ValeursEtatLien, OneStateAndAllStates) {
  std::array<std::string, nombre_etats_lien> v;
  for (int e = 0; e < 4; ++e) {
    v[3 * e] = "bold";
    // Only hover is italic, which makes the slant the one text property that differs between
    // states.
    v[3 * e + 1] = e == 2 ? "italic" : "normal";
    v[3 * e + 2] = "none";
  }
  v[12] = "#ff0000";
  v[13] = "#FF0000";  // compared with its case: differs
  v[14] = "#ff0000";
  v[15] = "#ff0000";
  const std::string liste = joindre_etats_lien(v);
  // State 3 reads values 6 to 8 and the colour at 13, returned without its "#".
  EXPECT_EQ(valeurs_etat_lien(liste, 3), (ValeursEtatLien{"bold", "italic", "none", "FF0000"}));
  // State 0 gives a value only where all four states agree, so slant and colour come back empty.
  EXPECT_EQ(valeurs_etat_lien(liste, 0), (ValeursEtatLien{"bold", "", "none", ""}));
  v[13] = "#ff0000";
  EXPECT_EQ(valeurs_etat_lien(joindre_etats_lien(v), 0).couleur, "ff0000");
  // A state outside 0 to 4 gives empty values and not a read past the list.
  EXPECT_EQ(valeurs_etat_lien(liste, 5), ValeursEtatLien{});
}

TEST(PremierBoutonCoche, FirstCheckedOrZero) {
  EXPECT_EQ(premier_bouton_coche(true, {false, false, true, true, false}), 2);
  EXPECT_EQ(premier_bouton_coche(true, {}), 0);
  // With false as the first argument the answer is 0, even though button 3 is checked.
  EXPECT_EQ(premier_bouton_coche(false, {false, false, false, true, false}), 0);
}

// ---- Keeping a row of the shown page ------------------------------------------------

TEST(EtiquetteLigneDePage, KeepsOrMovesToTheFirstRowOfThePage) {
  // Rows hold their styles with two stars after each name, the page's list with one.
  const std::vector<LigneElement> lignes = {
      {"k1", ".style1**"}, {"k2", ".style2**.style3**"}, {"k3", ".style4**"}};
  // The remembered row holds the page's first listed style.
  EXPECT_EQ(etiquette_ligne_de_page(lignes, ".STYLE3*.style4*", "k2"), "k2");
  // It does not: the first row that does.
  EXPECT_EQ(etiquette_ligne_de_page(lignes, ".style4*.style3*", "k1"), "k2");
  // ".style1*" is not found inside ".style11*".
  EXPECT_EQ(etiquette_ligne_de_page(lignes, ".style11*", "k1"), "k1");
  // With no remembered row none is chosen, although k3 holds the page's style.
  EXPECT_EQ(etiquette_ligne_de_page(lignes, ".style4*", ""), "");
  EXPECT_EQ(etiquette_ligne_de_page(lignes, "", "k3"), "k3");
}

}  // namespace
}  // namespace cassora
