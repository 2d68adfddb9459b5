// Rules of the preview's live style sheet.
#include "localmode/core/regles_feuille.h"

#include <gtest/gtest.h>

#include "site/core/analyse_programme.h"
#include "styles/tables_voisines.h"
#include "views/core/etat_vues.h"

using namespace cassora;

namespace {

// With `lien` set, the style also gets a link-state list, which turns its single rule into four.
ref_style nouveau(const std::string& cle, const std::string& fond, bool lien = false) {
  auto s = std::make_shared<style>();
  s->NOM = cle;
  s->COULEUR = "#000080";
  s->POLICE = "arial";
  s->GRAS = "bold";
  s->ITALIQUE = "normal";
  s->SOULIGNE = "none";
  s->T640 = "12pt";
  s->COULEUR_BG = fond;
  if (lien) {
    // Four groups of weight, style and decoration come first, then four colours. Counting from 0,
    // the visited rule takes entries 9 to 11 and colour 15, while the active rule takes colour 12.
    const char* valeurs[16] = {"bold", "normal", "none", "w3", "s4", "d5", "w6", "s7",
                               "d8", "normal", "italic", "underline", "#AA0000", "#BB0000",
                               "#CC0000", "#800080"};
    for (const char* v : valeurs) s->CUMULGISC += std::string(v) + "**";
  }
  return s;
}

// Joins selector and declarations so that a whole rule can be compared as one string.
std::vector<std::string> textes(const std::vector<RegleCss>& regles) {
  std::vector<std::string> t;
  for (const auto& r : regles) t.push_back(r.selecteur + "{" + r.declarations + "}");
  return t;
}

class ReglesFeuille : public testing::Test {
 protected:
  // Both tables outlive a test, so styles left by an earlier one would add rules and upset the
  // counts below. `vues` is a member and starts fresh with each test.
  void SetUp() override {
    etat_styles() = EtatStyles{};
    tables_page_locale() = TablesPageLocale{};
  }
  void ajouter(const ref_style& s) { etat_styles().dico_styles.ajouter_a_la_fin(s->NOM, s); }
  // `styles` is a list of names, each followed by "**". A checked element is stored as -1, an
  // unchecked one as 0.
  void element(const std::string& styles, bool coche) {
    fiche_element e;
    e.libelle_element = "Elément " + std::to_string(vues.tableau_elements.size() + 1);
    e.couleur_element = "#FCFDA6";
    e.element_coche = coche ? -1 : 0;
    e.styles_element = styles;
    // The index is taken before the push, while size() is still the position the new row will get.
    vues.dico_elements.insert({e.libelle_element, static_cast<std::int32_t>(vues.tableau_elements.size())});
    vues.tableau_elements.push_back(e);
  }
  EtatVues vues;
};

}  // namespace

TEST_F(ReglesFeuille, FullRulesOfTextAndLinkStyles) {
  // A transparent background is left out of the full rule; .style7 below has a colour and gets a
  // background declaration.
  EXPECT_EQ(textes(regles_style(*nouveau(".style3", "transparent"), ".style3", false, 1)),
            std::vector<std::string>{".style3{color:#000080;font-family:arial;font-weight:bold;"
                                     "font-style:normal;text-decoration:none;font-size:12pt}"});
  const auto s7 = nouveau(".style7", "#FFFFCC", true);
  s7->POLICE = "verdana";
  s7->T640 = "10pt";
  const auto regles = textes(regles_style(*s7, ".style7", true, 1));
  ASSERT_EQ(regles.size(), 4u);
  // Weight, style, decoration and colour come from the link list, not from the style's own bold
  // and #000080. The font, size and background remain the style's own.
  EXPECT_EQ(regles[0],
            ".style7:visited{;font-family:verdana;font-size:10pt;background:#FFFFCC;"
            "color:#800080; font-weight: normal ; font-style: italic; text-decoration:underline}");
  EXPECT_EQ(regles[1].substr(0, 15), ".style7:active{");
  // The link colour #AA0000 is written in lower case, whereas the background above keeps its
  // capitals.
  EXPECT_NE(regles[1].find("color:#aa0000;"), std::string::npos);
  EXPECT_EQ(regles[2].substr(0, 13), ".style7:link{");
  EXPECT_EQ(regles[3].substr(0, 14), ".style7:hover{");
}

TEST_F(ReglesFeuille, HighlightOnlyOnTransparentStylesOfCheckedElements) {
  ajouter(nouveau(".style1", "transparent"));
  ajouter(nouveau(".style2", "#123456"));
  ajouter(nouveau(".style7", "transparent", true));
  // Names are listed here without the leading dot and below with it; both forms must find the
  // dotted keys of the style table.
  element("style1**style2**", true);
  element(".style7**", true);
  const auto regles = regles_dynamiques(-1, vues, false);
  const auto t = textes(regles);
  ASSERT_GE(t.size(), 6u);
  EXPECT_EQ(t[0], ".style1{background:#FCFDA6}");
  EXPECT_TRUE(regles[0].fond_simple);
  // .style2 has a background of its own, so it keeps it even though its element is checked.
  EXPECT_EQ(t[1], ".style2{background:#123456}");
  EXPECT_EQ(t[2], ".style7:visited{background:#FCFDA6}");
  EXPECT_EQ(t[5], ".style7:hover{background:#FCFDA6}");
  EXPECT_FALSE(regles[2].fond_simple);
  // Then the full rules of every site style (1 + 1 + 4).
  EXPECT_EQ(t.size(), 6u + 6u);
  // The call also changes `vues`: the current element is left on the last one of the table.
  EXPECT_EQ(vues.element_courant.styles_element, ".style7**");

  vues.tableau_elements[0].element_coche = 0;
  EXPECT_EQ(textes(regles_dynamiques(-1, vues, false))[0], ".style1{background:transparent}");
  // Own backgrounds: one plain rule per style, links included.
  const auto propres = textes(regles_dynamiques(0, vues, false));
  // With 0 as first argument the link style takes one rule instead of four, so .style7 sits at
  // index 2, right after the two text styles.
  EXPECT_EQ(propres[2], ".style7{background:transparent}");
}

TEST_F(ReglesFeuille, NoElementsGivesFullRulesAndLocalModeAddsPageStyles) {
  ajouter(nouveau(".style1", "transparent"));
  tables_page_locale().dico_styles_page.insert({".style9", nouveau(".style9", "transparent")});
  // Without elements there are no background rules, and the page table's .style9 is left out until
  // the last argument is true.
  EXPECT_EQ(regles_dynamiques(-1, vues, false).size(), 1u);
  const auto local = textes(regles_dynamiques(-1, vues, true));
  ASSERT_EQ(local.size(), 2u);
  EXPECT_EQ(local[1].substr(0, 8), ".style9{");
}

TEST_F(ReglesFeuille, LocalRebuildWritesTemporaryStylesOnlyWithOption2) {
  tables_page_locale().dico_styles_page.insert({".style9", nouveau(".style9", "transparent")});
  dictionnaire<ref_style> provisoires;
  provisoires.insert({".T0", nouveau(".T0", "transparent", true)});
  EXPECT_EQ(regles_locales(1, provisoires).size(), 1u);
  const auto avec = textes(regles_locales(2, provisoires));
  // One rule for the page's .style9, then four for .T0, which is a link style.
  ASSERT_EQ(avec.size(), 5u);
  EXPECT_EQ(avec[1].substr(0, 12), ".T0:visited{");
}
