// Grouping styles into elements: keys by criterion, palette colours, the
// volume order, the style names of an element and the shared-key check.
#include "views/core/elements.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "site/core/analyse_programme.h"
#include "styles/listes_styles.h"
#include "styles/registre_de_test.h"

namespace cassora {
namespace {

// Checks the views core by filling a registry with small styles and comparing the elements that
// come out with results worked out by hand. The Elements fixture carries most tests: ajouter
// stores styles, then construire sets the criterion, groups them by key and sorts, leaving table,
// dictionary and order in vues to be read. Other tests call the key, colour and lookup functions
// directly, some on rows written into vues by the test. The link-change test works on the
// program-wide etat_styles instead, so it resets that state around each case.
style style_texte(const std::string& nom, double volume) { return test::style_valeurs(nom, volume); }

// A link style: twelve state values, then the four colours.
style style_lien(std::string nom, double volume) {
  // Starts from the plain text style, so a link differs from it only by CUMULGISC. The list holds
  // weight, slant and decoration for four states in turn, so value 3 * e + k is item k of state e.
  style s = style_texte(std::move(nom), volume);
  s.CUMULGISC =
      "bold**normal**underline**normal**normal**none**normal**italic**none**normal**normal**none**"
      "#FF0000**#00FF00**#0000FF**#800080**";
  return s;
}

// Each test gets its own vues and registry, so nothing grouped in one test reaches the next.
class Elements : public ::testing::Test {
 protected:
  EtatVues vues;
  RegistreStyles registre;

  // The palette must be filled before any build, since the tests compare the colours that elements
  // take from it.
  void SetUp() override { remplir_palette_surlignage(vues); }

  // The registry receives a copy: a field changed on the caller's style after this call does not
  // reach the grouping, so tests set every field first.
  void ajouter(const style& s) { registre.ajouter_a_la_fin(s.NOM, std::make_shared<style>(s)); }

  void construire(std::int16_t critere) {
    vues.critere_liste = critere;
    // A test may build twice on the same vues, as the unused-styles test does, so the label
    // dictionary is emptied before the labels are given out again.
    vider_dico_elements(vues);
    construire_elements(vues, registre, genre_elements::liste);
    trier_elements_par_volume(vues);
  }
};

TEST_F(Elements, UnusedOrUnnamedStylesMakeNoElement) {
  construire(critere::style);
  EXPECT_TRUE(vues.tableau_elements.empty());
  EXPECT_TRUE(vues.ordre_elements.empty());

  ajouter(style_texte(".style1", 0));
  ajouter(style_texte("   ", 9));
  // The size of its own gives this style a key no other style has, so a negative volume could not
  // go unnoticed by joining another element.
  style negatif = style_texte(".style3", -4);
  negatif.T640 = "9pt";
  ajouter(negatif);
  construire(critere::style);
  EXPECT_TRUE(vues.tableau_elements.empty());
  EXPECT_TRUE(vues.dico_elements.empty());
}

TEST_F(Elements, TwinsJoinOneElementWithSummedVolume) {
  ajouter(style_texte(".style1", 10));
  // Only the size differs from .style1, which is enough for a separate element under the style
  // criterion. It sits between the twins to show that they need not be neighbours.
  style autre = style_texte(".style2", 4);
  autre.T640 = "20pt";
  ajouter(autre);
  ajouter(style_texte(".style3", 5));
  construire(critere::style);

  ASSERT_EQ(vues.tableau_elements.size(), 2u);
  const fiche_element& premier = vues.tableau_elements[0];
  EXPECT_EQ(premier.libelle_element, "Elément 1");
  EXPECT_EQ(premier.styles_element, ".style1**.style3**");
  // 10 from .style1 plus 5 from .style3; the 4 of .style2 stays in its own element.
  EXPECT_DOUBLE_EQ(premier.volume_element, 15);
  EXPECT_EQ(premier.couleur_element, "#FFE4E1");
  EXPECT_EQ(premier.element_coche, 0);
  EXPECT_EQ(vues.tableau_elements[1].libelle_element, "Elément 2");
  EXPECT_EQ(vues.tableau_elements[1].couleur_element, "#E6E6FA");
  // Labels count from 1 while the dictionary gives the index in tableau_elements, which counts
  // from 0.
  EXPECT_EQ(vues.dico_elements.at("Elément 2"), 1);
  // After the sort, element_courant holds the element read last.
  EXPECT_EQ(vues.element_courant.libelle_element, "Elément 2");
}

// Two styles, the criterion they are grouped by, and the result: 1 element when their keys are
// equal, 2 when they differ.
struct CasCle {
  const char* nom;
  std::int16_t critere;
  style a;
  style b;
  std::size_t elements;
};

// WithParamInterface adds the parameter alone. Elements already derives from testing::Test, so
// TestWithParam would bring in that base a second time.
class ClesRegroupement : public Elements, public ::testing::WithParamInterface<CasCle> {};

TEST_P(ClesRegroupement, GroupsByTheCriterionKey) {
  ajouter(GetParam().a);
  ajouter(GetParam().b);
  construire(GetParam().critere);
  EXPECT_EQ(vues.tableau_elements.size(), GetParam().elements);
}

// Takes the style by value and returns the changed copy, so a case can be written as one
// expression inside the table below.
style avec(style s, std::string style::*champ, std::string valeur) {
  s.*champ = std::move(valeur);
  return s;
}

// Letter case counts for backgrounds and colours but not for fonts: "#00ff00" and "#00FF00" split,
// "Arial" and "arial" join. A criterion also ignores the fields outside it, so bold and normal
// styles of one size share an element.
INSTANTIATE_TEST_SUITE_P(
    Cas, ClesRegroupement,
    ::testing::Values(CasCle{"BackgroundCaseSplitsUnderStyle", critere::style,
                             avec(style_texte(".s1", 1), &style::COULEUR_BG, "Transparent"),
                             style_texte(".s2", 1), 2},
                      CasCle{"FontCaseJoinsUnderFont", critere::police,
                             avec(style_texte(".s1", 1), &style::POLICE, "Arial"),
                             style_texte(".s2", 1), 1},
                      CasCle{"LinkAndTextSplitUnderColour", critere::couleur, style_lien(".s1", 1),
                             style_texte(".s2", 1), 2},
                      CasCle{"DifferentWeightsJoinUnderSize", critere::taille,
                             avec(style_texte(".s1", 1), &style::GRAS, "bold"),
                             style_texte(".s2", 1), 1},
                      CasCle{"ColourCaseSplitsUnderColour", critere::couleur,
                             avec(style_texte(".s1", 1), &style::COULEUR, "#00ff00"),
                             avec(style_texte(".s2", 1), &style::COULEUR, "#00FF00"), 2},
                      CasCle{"NoCriterionMakesOneElementEach", critere::aucun,
                             style_texte(".s1", 1), style_texte(".s2", 1), 2}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(CleRegroupementStyle, LinkStyleUsesItsStateParts) {
  const style lien = style_lien(".s1", 1);
  // A link's colour key is its four state colours, each closed by "**", then the background. Its
  // gisc key is the first twelve values with no closing "**", whereas a text style's three values
  // are joined without separators.
  EXPECT_EQ(cle_regroupement_style(lien, critere::couleur),
            "#FF0000**#00FF00**#0000FF**#800080**transparent");
  EXPECT_EQ(cle_regroupement_style(lien, critere::gisc),
            "bold**normal**underline**normal**normal**none**normal**italic**none**normal**normal**"
            "none");
  EXPECT_EQ(cle_regroupement_style(style_texte(".s", 1), critere::gisc), "normalnormalnone");
  EXPECT_EQ(cle_regroupement_style(style_texte(".s", 1), 6), "");
  // The list is cut by position: colours that are not in the "#" form
  // ("TRANSPARENT", empty) and a short list split at the twelfth value.
  style sans_diese = lien;
  // The second colour is empty, which shows as four asterisks in a row. The empty place has to be
  // kept, or the later colours would shift to other states.
  sans_diese.CUMULGISC =
      "bold**normal**underline**normal**normal**none**normal**italic**none**normal**normal**none**"
      "TRANSPARENT****#0000FF**TRANSPARENT**";
  EXPECT_EQ(cle_regroupement_style(sans_diese, critere::couleur),
            "TRANSPARENT****#0000FF**TRANSPARENT**transparent");
  EXPECT_EQ(cle_regroupement_style(sans_diese, critere::gisc),
            cle_regroupement_style(lien, critere::gisc));
  sans_diese.CUMULGISC = "bold**";
  // With one value in the list all four colours are missing: four empty parts give eight asterisks
  // before the background.
  EXPECT_EQ(cle_regroupement_style(sans_diese, critere::couleur), "********transparent");
  // Twelve parts need eleven separators of two asterisks, hence 22 after "bold", even though
  // eleven of the parts are empty.
  EXPECT_EQ(cle_regroupement_style(sans_diese, critere::gisc), "bold" + std::string(22, '*'));
}

// A change on a link style gives the key the list builds for a style of that
// formatting, whatever the form of its colours, so the changed element is
// found sharing its key with another one (and the list regroups).
TEST(CleRegroupementStyle, LinkChangeKeyMatchesTheKeyOfTheList) {
  struct Cas {
    const char* nom;
    std::int16_t critere;
    std::int16_t code;
    std::string valeur;
  };
  const Cas cas[] = {
      {"WeightVisited", critere::gisc, code_propriete::graisse, "bold"},
      {"Background", critere::couleur, code_propriete::fond, "#FFFFCC"},
  };
  for (const Cas& c : cas) {
    // etat_styles() outlives the loop round, so the styles of the previous case must go before two
    // of the same names are added.
    etat_styles() = EtatStyles{};
    // Two link styles whose colours are "TRANSPARENT" or empty; the second
    // already has what the change gives the first.
    std::array<std::string, nombre_etats_lien> v;
    for (std::size_t e = 0; e < 4; ++e) {
      v[3 * e] = "normal";
      v[3 * e + 1] = "normal";
      v[3 * e + 2] = "none";
    }
    // Only the first and last colours are written; v[13] and v[14] stay empty, so one list covers
    // both forms.
    v[12] = "TRANSPARENT";
    v[15] = "TRANSPARENT";
    style a = style_lien(".style1", 5);
    a.CUMULGISC = joindre_etats_lien(v);
    style b = a;
    b.NOM = ".style2";
    // Index 9 is 3 * 3, the first item of the fourth state. It is set after a received its joined
    // list, so only b can get the bold weight.
    v[9] = "bold";  // the visited weight
    if (c.code == code_propriete::graisse) b.CUMULGISC = joindre_etats_lien(v);
    if (c.code == code_propriete::fond) b.COULEUR_BG = c.valeur;
    etat_styles().dico_styles.ajouter_a_la_fin(a.NOM, std::make_shared<style>(a));
    etat_styles().dico_styles.ajouter_a_la_fin(b.NOM, std::make_shared<style>(b));

    EtatVues vues;
    remplir_palette_surlignage(vues);
    vues.critere_liste = c.critere;
    construire_elements(vues, etat_styles().dico_styles, genre_elements::liste);
    // Two elements prove that the keys differ before the change; otherwise the match checked below
    // would mean nothing.
    ASSERT_EQ(vues.tableau_elements.size(), 2u) << c.nom;

    const ResultatModification r = modifier_propriete_styles(
        etat_styles(), {"style1"}, c.code, c.valeur, false, [] { return std::int16_t{4}; });
    // Element 1 was built from .style2, which already has the changed value, so its key is the one
    // the change on .style1 must return.
    EXPECT_EQ(r.cle_regroupement, vues.tableau_elements[1].cle_element) << c.nom;
    // The new key is put into the existing row without a rebuild, so two rows now carry it and the
    // shared-key check can find both.
    vues.tableau_elements[0].cle_element = r.cle_regroupement;
    vues.cle_regroupement_modifiee = r.cle_regroupement;
    EXPECT_TRUE(cle_dans_plusieurs_elements(vues)) << c.nom;
  }
  etat_styles() = EtatStyles{};
}

TEST_F(Elements, PaletteWrapsAfterTheHundredthElement) {
  for (int n = 0; n < 143; ++n) {
    style s = style_texte(".style" + std::to_string(n + 1), 1);
    // A size for each style gives 143 separate keys under the size criterion, so index and style
    // number stay in step.
    s.T640 = std::to_string(n + 1) + "px";
    ajouter(s);
  }
  construire(critere::taille);
  ASSERT_EQ(vues.tableau_elements.size(), 143u);
  EXPECT_EQ(vues.tableau_elements[99].couleur_element, "#FF1493");
  // Index 100 takes the first colour again. Colours therefore do not identify an element: indexes
  // 84 and 142 also share one.
  EXPECT_EQ(vues.tableau_elements[100].couleur_element, "#FFE4E1");
  EXPECT_EQ(vues.tableau_elements[100].libelle_element, "Elément 101");
  EXPECT_EQ(vues.tableau_elements[142].couleur_element, "#00FFFF");
  EXPECT_EQ(vues.tableau_elements[84].couleur_element, "#00FFFF");
  // The slot after the hundredth colour exists but is empty, so the index must wrap before it is
  // used to read the palette.
  EXPECT_EQ(vues.palette_surlignage[100], "");
}

struct CasTri {
  const char* nom;
  std::vector<double> volumes;
  // Each expected row is a volume and the index of its element in tableau_elements.
  std::vector<ligne_ordre> attendu;
};

class TriParVolume : public Elements, public ::testing::WithParamInterface<CasTri> {};

TEST_P(TriParVolume, SelectionSortSwapsRows) {
  int n = 0;
  for (double volume : GetParam().volumes) {
    style s = style_texte(".style" + std::to_string(++n), volume);
    // Separate sizes keep equal volumes in separate elements, which the tie cases depend on.
    s.T640 = std::to_string(n) + "px";
    ajouter(s);
  }
  construire(critere::taille);
  EXPECT_EQ(vues.ordre_elements, GetParam().attendu);
}

// For 5, 5, 7 the first step swaps rows 0 and 2, giving 7, 5 (row 1), 5 (row 0). The two fives end
// up reversed, so a stable sort would fail here.
INSTANTIATE_TEST_SUITE_P(
    Cas, TriParVolume,
    ::testing::Values(CasTri{"LargestLast", {5, 5, 7}, {{7, 2}, {5, 1}, {5, 0}}},
                      CasTri{"SmallestFirst", {3, 5, 5}, {{5, 1}, {5, 2}, {3, 0}}},
                      CasTri{"Single", {4}, {{4, 0}}}),
    [](const auto& info) { return std::string(info.param.nom); });

// Many rows with few distinct volumes: the order is the one the plain
// selection sort that swaps gives, step for step.
TEST_F(Elements, LongListKeepsTheSwapOrderOfEqualVolumes) {
  std::vector<ligne_ordre> attendu;
  for (int n = 0; n < 300; ++n) {
    const double volume = static_cast<double>((n * 7919) % 13);
    // The remainder runs from 0 to 12. Adding 1 keeps every volume above zero, since a style of
    // volume 0 makes no element and would shift the indexes of those after it.
    style s = style_texte(".style" + std::to_string(n + 1), volume + 1);
    s.T640 = std::to_string(n + 1) + "px";
    ajouter(s);
    attendu.push_back({volume + 1, n});
  }
  for (std::size_t i = 0; i < attendu.size(); ++i) {
    // The comparison below is strict, so the earliest of several equal volumes is taken; using >=
    // would change the order of ties.
    std::size_t meilleure = i;
    for (std::size_t j = i + 1; j < attendu.size(); ++j)
      if (attendu[j].volume > attendu[meilleure].volume) meilleure = j;
    std::swap(attendu[i], attendu[meilleure]);
  }
  construire(critere::taille);
  EXPECT_EQ(vues.ordre_elements, attendu);
}

// Styles of one key far apart in the registry join the first element of
// that key, in registry order.
TEST_F(Elements, SharedKeysJoinTheirFirstElementAcrossTheRegistry) {
  for (int n = 0; n < 60; ++n) {
    style s = style_texte(".style" + std::to_string(n + 1), 1);
    // Sizes cycle through 10px, 11px and 12px, so each of the three elements gathers 20 styles of
    // volume 1.
    s.T640 = std::to_string(n % 3 + 10) + "px";
    ajouter(s);
  }
  construire(critere::taille);
  ASSERT_EQ(vues.tableau_elements.size(), 3u);
  // Element 1 holds the styles numbered 2, 5, 8, 11 and so on; the 30 characters end inside the
  // fourth name.
  EXPECT_EQ(vues.tableau_elements[1].styles_element.substr(0, 30), ".style2**.style5**.style8**.st");
  EXPECT_DOUBLE_EQ(vues.tableau_elements[2].volume_element, 20);
  EXPECT_EQ(vues.element_courant.libelle_element, "Elément 3");
}

TEST(ConvertirHexaEnRgb, ReadsPairsAndCountsOtherCharactersAsZero) {
  EXPECT_EQ(convertir_hexa_en_rgb("ff8000"), (fiche_rgb{255, 128, 0}));
  // "12" is 18. In "G4" the G counts as 0, leaving 4, and the missing third pair gives 0.
  EXPECT_EQ(convertir_hexa_en_rgb("12G4"), (fiche_rgb{18, 4, 0}));
  EXPECT_EQ(convertir_hexa_en_rgb(""), (fiche_rgb{0, 0, 0}));
  EXPECT_EQ(convertir_hexa_en_rgb("FCFDA6"), (fiche_rgb{252, 253, 166}));
}

TEST_F(Elements, ListsTheStyleNamesOfAnElement) {
  vues.tableau_elements.push_back({"Elément 1", "#FFE4E1", 0, 3, ".style3**.style12**", "k"});
  vues.dico_elements.emplace("Elément 1", 0);
  // The names come back in stored order without their leading dot or the "**" that closes each
  // one.
  EXPECT_EQ(lister_styles_element(vues, "Elément 1"),
            (std::vector<std::string>{"style3", "style12"}));
  EXPECT_EQ(vues.element_courant.libelle_element, "Elément 1");

  // An unknown label, or one whose index is outside the table, lists nothing.
  vues.dico_elements.emplace("Elément 2", 5);
  EXPECT_TRUE(lister_styles_element(vues, "Elément 9").empty());
  EXPECT_TRUE(lister_styles_element(vues, "Elément 2").empty());
}

TEST_F(Elements, SharedKeyNeedsTwoElementsWhateverTheCase) {
  vues.cle_regroupement_modifiee = "ARIAL";
  auto ajouter_element = [this](std::string cle) {
    const auto n = static_cast<std::int32_t>(vues.tableau_elements.size());
    // n was read before the row is added, so it is the new row's index and n + 1 its label number.
    vues.tableau_elements.push_back(
        {libelle_element_numero(n + 1), "#000000", 0, 1, ".s**", std::move(cle)});
    vues.dico_elements.emplace(vues.tableau_elements.back().libelle_element, n);
  };
  ajouter_element("verdana");
  EXPECT_FALSE(cle_dans_plusieurs_elements(vues));
  ajouter_element("arial");
  EXPECT_FALSE(cle_dans_plusieurs_elements(vues));
  ajouter_element("Arial");
  ajouter_element("arial");
  EXPECT_TRUE(cle_dans_plusieurs_elements(vues));
  EXPECT_EQ(vues.element_courant.libelle_element, "Elément 3");  // stopped at the second match
}

TEST_F(Elements, HoverGroupMatchesTheHoverStyleKey) {
  ajouter(style_texte(".style1", 3));
  vues.critere_survol = critere::police;
  vues.style_survole = ".style1";
  EXPECT_TRUE(style_correspond_au_groupe(vues, registre, "arial"));
  // The group key is compared exactly, unlike in the shared-key check, so callers must pass the
  // font in the form the key has.
  EXPECT_FALSE(style_correspond_au_groupe(vues, registre, "Arial"));
  vues.style_survole = ".nothing";
  EXPECT_FALSE(style_correspond_au_groupe(vues, registre, "arial"));
}

}  // namespace
}  // namespace cassora
