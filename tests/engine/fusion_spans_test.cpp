// Span merging: whether a link between two spans of one style may nest in
// them.
#include "engine/fusion_spans.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "site/core/analyse_programme.h"
#include "styles/registre_de_test.h"

namespace cassora {
namespace {

using test::ModeleStylesTest;
using test::Valeurs;

// The 16 link-state values with one weight and one style for all four
// states, decorations underlined and the given colour.
std::vector<std::string> etats(const std::string& graisse, const std::string& style_police) {
  std::vector<std::string> v;
  for (int i = 0; i < 4; ++i) v.insert(v.end(), {graisse, style_police, "underline"});
  v.insert(v.end(), 4, "#0000FF");
  return v;
}

TEST_F(ModeleStylesTest, LinkNestsOnlyWhereItsRulesDeclareWhatTheSpanChanges) {
  ajouter(".style1", 100);  // main style: normal weight and style
  etat_styles().cle_style_principal = ".style1";
  Valeurs italique;
  italique.ITALIQUE = "italic";
  ajouter(".style2", 10, italique);
  Valeurs rouge;
  rouge.COULEUR = "#FF0000";
  ajouter(".style3", 10, rouge);
  Valeurs plus_grand;
  plus_grand.T640 = "15pt";
  ajouter(".style4", 10, plus_grand);
  ajouter_lien(".style5", 5, etats("normal", "normal"));
  ajouter_lien(".style6", 5, etats("normal", "italic"));

  // Its rules leave the style to the main style's: inside an italic span
  // the link would turn italic.
  EXPECT_FALSE(imbrication_autorisee(etat_styles(), "style5", "style2"));
  EXPECT_TRUE(imbrication_autorisee(etat_styles(), "style6", "style2"));
  // Its colour is its own: a red span changes nothing of it.
  EXPECT_TRUE(imbrication_autorisee(etat_styles(), "style5", "style3"));
  // Size as for a text style.
  EXPECT_FALSE(imbrication_autorisee(etat_styles(), "style5", "style4"));
}

}  // namespace
}  // namespace cassora
