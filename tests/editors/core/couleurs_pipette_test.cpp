// The colour picker's arithmetic: colour texts, luminance, spectrum, result
// and the highlight palette.
#include "editors/core/couleurs_pipette.h"

#include <gtest/gtest.h>

namespace cassora {
namespace {

// A leading hash is optional when a colour is read, and the empty text gives black. Going back,
// each component is padded to two digits, so 10 becomes 0A.
TEST(CouleurDepart, DropsTheHashOfASevenCharacterText) {
  EXPECT_EQ(couleur_depart("#EEEDF3"), (CouleurRvb{0xEE, 0xED, 0xF3}));
  EXPECT_EQ(couleur_depart(""), (CouleurRvb{0, 0, 0}));
  EXPECT_EQ(couleur_depart("EEEDF3"), (CouleurRvb{0xEE, 0xED, 0xF3}));
  EXPECT_EQ(texte_hexa({10, 171, 255}), "#0AABFF");
}

// The level runs from 0 to 51 with its middle at 25.5, where the base comes back unchanged. Below
// the middle each component is scaled towards 0; above it, the distance left to 255 is shared out.
TEST(Luminance, EndsAreBlackAndWhiteWhateverTheBase) {
  for (CouleurRvb base :
       {CouleurRvb{255, 0, 0}, CouleurRvb{12, 200, 77}, CouleurRvb{128, 128, 128}}) {
    EXPECT_EQ(texte_hexa(couleur_luminance(0, base)), "#000000");
    EXPECT_EQ(texte_hexa(couleur_luminance(51, base)), "#FFFFFF");
    EXPECT_EQ(couleur_luminance(25.5, base), base);
  }
  // Integer part of the double-precision result on both sides of 25.5.
  EXPECT_EQ(composante_luminance(25, 200), 196);    // 25 * 200 / 25.5 = 196.08
  EXPECT_EQ(composante_luminance(27.5, 200), 204);  // 2 * 55 / 25.5 + 200 = 204.3
  // A component already at 255 has no distance left to climb: 2 * 0 / 25.5 + 255.
  EXPECT_EQ(composante_luminance(27.5, 255), 255);
}

TEST(Spectre, HueAcrossSaturationDown) {
  EXPECT_EQ(couleur_spectre(0, 0), (CouleurRvb{255, 0, 0}));
  // The hue goes full circle, so the last column is the same red as the first.
  EXPECT_EQ(couleur_spectre(largeur_spectre - 1, 0), (CouleurRvb{255, 0, 0}));
  // Green and blue at a third and two thirds of the width.
  const int tiers = (largeur_spectre - 1) / 3;
  EXPECT_EQ(couleur_spectre(tiers, 0).vert, 255);
  // The third of the width is an integer division and may land beside pure green, so a little red
  // is tolerated.
  EXPECT_LT(couleur_spectre(tiers, 0).rouge, 16);
  EXPECT_EQ(couleur_spectre(2 * tiers, 0).bleu, 255);
  // On the bottom row no saturation is left, so the column no longer matters.
  for (int x : {0, 20, 60, largeur_spectre - 1})
    EXPECT_EQ(couleur_spectre(x, hauteur_spectre - 1), (CouleurRvb{128, 128, 128})) << x;
}

TEST(ResultatPipette, UpperCaseExceptTransparent) {
  EXPECT_EQ(resultat_pipette("#fcfda6"), "#FCFDA6");
  EXPECT_EQ(resultat_pipette("transparent"), "transparent");
  EXPECT_EQ(resultat_pipette("TransParent"), "transparent");
}

TEST(PaletteSurlignage, OnlyTheFirstEqualEntryTakesTheNewColour) {
  std::array<std::string, 101> palette{};
  palette[3] = "#112233";
  palette[50] = "#112233";
  palette[100] = "#112233";  // outside the 100 colours
  EXPECT_TRUE(remplacer_couleur_palette(palette, "#112233", "#FFFFFF"));
  EXPECT_EQ(palette[3], "#FFFFFF");
  EXPECT_EQ(palette[50], "#112233");
  // A copy of the whole array shows that a failed search writes to no entry.
  std::array<std::string, 101> avant = palette;
  EXPECT_FALSE(remplacer_couleur_palette(palette, "#abcdef", "#000000"));
  EXPECT_EQ(palette, avant);
  // With the palette cleared, the only match sits at index 100, which the search must not reach.
  palette.fill({});
  palette[100] = "#aaaaaa";
  EXPECT_FALSE(remplacer_couleur_palette(palette, "#aaaaaa", "#000000"));
}

}  // namespace
}  // namespace cassora
