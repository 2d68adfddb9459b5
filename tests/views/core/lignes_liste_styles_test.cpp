// The rows and headers of the styles list by mode, criterion and fill kind.
#include "views/core/lignes_liste_styles.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/core/textes.h"
#include "styles/registre_de_test.h"
#include "views/core/elements.h"

namespace cassora {
namespace {

// Checks the text of the styles list, from the elements built out of a registry to the headers and
// rows shown. In the fixture, remplir takes the same path for each mode: it empties the label
// dictionary, groups the styles, sorts by volume and then produces the rows. The order matters
// because rows read the elements and their order from vues, and a hover fill also writes back into
// those elements. Cell values and the page lookup are tested through direct calls, with no
// registry.
constexpr std::int16_t mode_liste = 2;
constexpr std::int16_t mode_local = 3;
constexpr std::int16_t mode_survol = 8;

// Bold by default, so the weight shows up in the keys and cells expected below.
style style_base(const std::string& nom, double volume) {
  return test::style_valeurs(nom, volume, {.GRAS = "bold"});
}

class LignesListeStyles : public ::testing::Test {
 protected:
  EtatVues vues;
  RegistreStyles registre;

  void SetUp() override {
    // The interface language is a program-wide setting, and the header tests compare English
    // texts.
    langue_interface = langue_anglais;
    remplir_palette_surlignage(vues);
  }

  // The returned reference is to the style the registry holds, so a field set after the call still
  // counts in the next fill. It stays valid while the registry keeps the style.
  style& ajouter(const style& s) {
    auto fiche = std::make_shared<style>(s);
    registre.ajouter_a_la_fin(s.NOM, fiche);
    return *fiche;
  }

  std::vector<ligne_liste_styles> remplir(std::int16_t mode, std::int16_t genre) {
    vider_dico_elements(vues);
    // The mode alone decides how elements are built; the caller chooses the kind of row fill
    // separately and has to pass one that suits the mode.
    const std::int16_t genre_construction =
        mode == mode_local ? genre_elements::local
                           : (mode == mode_survol ? genre_elements::survol : genre_elements::liste);
    construire_elements(vues, registre, genre_construction);
    trier_elements_par_volume(vues);
    // 200 is the total volume the shares are taken from, so a volume of 150 reads "75 %".
    return lignes_liste_styles(vues, registre, 200, mode, genre, "#FCFDA6", QLatin1Char('.'));
  }
};

TEST_F(LignesListeStyles, HeadersByLayout) {
  vues.critere_liste = critere::style;
  EXPECT_EQ(
      entetes_liste_styles(vues, mode_liste),
      (std::array<QString, 3>{QString(), "Style" + QString(9, ' '), "Volume" + QString(6, ' ')}));
  vues.critere_liste = critere::taille;
  EXPECT_EQ(entetes_liste_styles(vues, mode_liste),
            (std::array<QString, 3>{QString(), "Volume" + QString(9, ' '), "font-size"}));
  vues.critere_survol = critere::gisc;
  // Hover mode follows critere_survol: critere_liste is still set to the size here and has no
  // effect.
  EXPECT_EQ(entetes_liste_styles(vues, mode_survol)[2], "B I U");
  // Local mode always shows the style layout.
  vues.critere_liste = critere::couleur;
  EXPECT_EQ(entetes_liste_styles(vues, mode_local)[1], "Style" + QString(9, ' '));
}

TEST_F(LignesListeStyles, StyleLayoutShowsNameThenShare) {
  style& famille = ajouter(style_base(".style1", 150));
  // The row shows "Titles", the name held in this field, instead of the style's own name.
  famille.STYLEFREREPERE = "M**.style1**150**.Titles**";
  style lien = style_base(".style2", 40);
  // Placeholder letters fill the twelve state values; a filled list is what makes the row a link,
  // marked by " L" after its name.
  lien.CUMULGISC = "a**b**c**d**e**f**g**h**i**j**k**l**#FF0000**#00FF00**#0000FF**#800080**";
  ajouter(lien);
  style sans_point = style_base(".style3", 10);
  sans_point.T640 = "8pt";
  sans_point.FAUX_NOM_INTERFACE = "Plain";
  ajouter(sans_point);

  vues.critere_liste = critere::style;
  const auto lignes = remplir(mode_liste, genre_remplissage::liste);
  ASSERT_EQ(lignes.size(), 3u);
  EXPECT_EQ(lignes[0],
            (ligne_liste_styles{"Elément 1",
                                famille.T640 + famille.POLICE + "boldnormalnone#000000transparent",
                                "Titles", "75 %", "#FFE4E1"}));
  EXPECT_EQ(lignes[1].sous_item_1, "style2 L");
  EXPECT_EQ(lignes[1].sous_item_2, "20 %");
  EXPECT_EQ(lignes[2].sous_item_1, "Plain");
  // 10 of 200 is 5 percent, padded to two digits.
  EXPECT_EQ(lignes[2].sous_item_2, "05 %");
}

struct CasValeur {
  const char* nom;
  std::int16_t critere;
  bool lien;
  const char* fond;
  const char* attendu;
};

class ValeursRegroupement : public ::testing::TestWithParam<CasValeur> {};

TEST_P(ValeursRegroupement, GroupLayoutValue) {
  style s = style_base(".s", 1);
  s.COULEUR_BG = GetParam().fond;
  // A short list is enough here, since the link cases expect fixed text and not the values in it.
  if (GetParam().lien) s.CUMULGISC = "x**#FF0000**";
  EXPECT_EQ(valeur_regroupement(s, GetParam().critere), GetParam().attendu);
}

// A background is left out only when it is exactly "transparent"; "Transparent" is shown after the
// colour. Font and size are single values, so a link shows its font as a text style does.
INSTANTIATE_TEST_SUITE_P(
    Cas, ValeursRegroupement,
    ::testing::Values(
        CasValeur{"ColourTransparent", critere::couleur, false, "transparent", "#000000"},
        CasValeur{"ColourWithBackground", critere::couleur, false, "Transparent",
                  "#000000 Transparent"},
        CasValeur{"ColourLink", critere::couleur, true, "transparent", "Link x4"},
        CasValeur{"Font", critere::police, true, "transparent", "arial"},
        CasValeur{"Size", critere::taille, false, "transparent", "12pt"},
        CasValeur{"BoldItalicUnderline", critere::gisc, false, "transparent", "bold normal none"},
        CasValeur{"BoldItalicUnderlineLink", critere::gisc, true, "transparent", "Link x4"},
        CasValeur{"OtherCriterion", critere::style, false, "transparent", ""}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST_F(LignesListeStyles, HoverFillListsOnlyTheHoverGroupInHoverColour) {
  ajouter(style_base(".style1", 100));
  style autre = style_base(".style2", 60);
  autre.POLICE = "verdana";
  ajouter(autre);
  style meme_police = style_base(".style3", 40);
  // A different size does not matter under the font criterion, so this style still joins .style1.
  meme_police.T640 = "20pt";
  ajouter(meme_police);

  vues.critere_survol = critere::police;
  vues.style_survole = ".style3";
  const auto lignes = remplir(mode_survol, genre_remplissage::survol);
  ASSERT_EQ(lignes.size(), 1u);
  EXPECT_EQ(lignes[0].cle, "Elément 1");
  EXPECT_EQ(lignes[0].couleur, "#FCFDA6");
  // .style1 and .style3 together make 140 of 200.
  EXPECT_EQ(lignes[0].sous_item_1, "70 %");
  EXPECT_EQ(lignes[0].sous_item_2, "arial");
  // The fill marks the matching element in vues and replaces its palette colour there too, so the
  // table no longer has the colour given at the build.
  EXPECT_EQ(vues.tableau_elements[0].element_coche, -1);
  EXPECT_EQ(vues.tableau_elements[0].couleur_element, "#FCFDA6");
  EXPECT_EQ(vues.tableau_elements[1].element_coche, 0);

  vues.style_survole.clear();
  // With no style hovered there is no group to match, so no row is made.
  EXPECT_TRUE(remplir(mode_survol, genre_remplissage::survol).empty());
}

TEST_F(LignesListeStyles, LocalFillTagsBeginWithD) {
  ajouter(style_base(".style1", 100));
  const auto lignes = remplir(mode_local, genre_remplissage::local);
  ASSERT_EQ(lignes.size(), 1u);
  // The "D" comes before the full formatting key, so code comparing a local tag with a key has to
  // allow for it.
  EXPECT_EQ(lignes[0].tag, "D12ptarialboldnormalnone#000000transparent");
}

TEST(ElementPresentPage, AnyStyleOfTheElementNamedInThePage) {
  // .style1 is absent but .style7 is found despite the capitals: one match is enough and case is
  // ignored.
  EXPECT_TRUE(element_present_page(".style1**.style7**", ".style3*.STYLE7*"));
  // The closing asterisk is part of the match; without it .style1 would be found inside .style10.
  EXPECT_FALSE(element_present_page(".style1**", ".style10*.style11*"));
  EXPECT_FALSE(element_present_page(".style1**", ""));
  EXPECT_TRUE(element_present_page(".style1**", ".style1*"));
}

}  // namespace
}  // namespace cassora
