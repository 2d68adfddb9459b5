/*
 * Checks the helpers for values stored in one string, each value ended by "**". Lists are split,
 * joined again and compared, with cut-off, empty and overlong input included, since a value
 * without its marker is treated differently from one that has it. Two small helpers are covered as
 * well: one reduces a number to its last two digits, the other finds the later of two marks in a
 * text.
 */
#include "styles/listes_styles.h"

#include <gtest/gtest.h>

namespace cassora {
namespace {

using Valeurs = std::vector<std::string>;

TEST(DecouperListeEtoiles, ValuesBeforeEachMarker) {
  struct Cas {
    const char* liste;
    Valeurs valeurs;
  };
  const Cas cas[] = {
      {"x**y**", {"x", "y"}},
      {"x**y", {"x"}},  // text after the last marker is not a value
      {"", {}},
      {"xy", {}},
      {"****", {"", ""}},
      {"a***b**", {"a", "*b"}},  // three stars end the value at the first two
      {".style3**.style7**", {".style3", ".style7"}},
  };
  for (const auto& c : cas) EXPECT_EQ(decouper_liste_etoiles(c.liste), c.valeurs) << c.liste;
}

TEST(DecouperListeEtoiles, SingleValueOrConsumedList) {
  std::string unique = ".style3";
  EXPECT_EQ(decouper_liste_etoiles_ou_unique(unique), Valeurs{".style3"});
  EXPECT_EQ(unique, ".style3");

  std::string vide;
  EXPECT_EQ(decouper_liste_etoiles_ou_unique(vide), Valeurs{""});

  // A list with markers is emptied as it is split, and only text after the last marker stays
  // behind; a text without a marker is returned whole and left intact.
  std::string liste = ".style3**.style7**";
  EXPECT_EQ(decouper_liste_etoiles_ou_unique(liste), (Valeurs{".style3", ".style7"}));
  EXPECT_EQ(liste, "");

  std::string avec_reste = "a**b**c";
  EXPECT_EQ(decouper_liste_etoiles_ou_unique(avec_reste), (Valeurs{"a", "b"}));
  EXPECT_EQ(avec_reste, "c");
}

TEST(EtatsLien, SixteenValuesShortListsReadEmpty) {
  std::string complete;
  for (int i = 0; i < 16; ++i) complete += "v" + std::to_string(i) + "**";
  const auto etats = decouper_etats_lien(complete);
  EXPECT_EQ(etats[0], "v0");
  EXPECT_EQ(etats[15], "v15");
  EXPECT_EQ(joindre_etats_lien(etats), complete);
  EXPECT_EQ(decouper_liste_etoiles(complete).size(), 16u);

  // A hand-edited list with three values: the missing thirteen are empty.
  const auto courte = decouper_etats_lien("bold**italic**none**");
  EXPECT_EQ(courte[2], "none");
  EXPECT_EQ(courte[3], "");
  EXPECT_EQ(courte[15], "");
  // Thirteen missing values at two stars each make 26.
  EXPECT_EQ(joindre_etats_lien(courte), "bold**italic**none**" + std::string(26, '*'));

  // Extra values past the sixteenth are ignored.
  EXPECT_EQ(decouper_etats_lien(complete + "x**")[15], "v15");

  const Valeurs deux = {"a", "b"};
  EXPECT_EQ(valeur_liste(deux, 1), "b");
  EXPECT_EQ(valeur_liste(deux, 14), "");
  EXPECT_EQ(joindre_liste_etoiles(deux), "a**b**");
}

TEST(DeuxDerniersChiffres, LastTwoDigits) {
  // The results match reading back the last two characters of the number: "105" gives "05", so 5,
  // while "-7" keeps its sign and "-123" loses it.
  const std::pair<std::int16_t, std::int16_t> cas[] = {{7, 7}, {105, 5}, {1234, 34}, {100, 0},
                                                       {0, 0}, {-7, -7}, {-123, 23}};
  for (const auto& [n, attendu] : cas) EXPECT_EQ(deux_derniers_chiffres(n), attendu) << n;
}

TEST(DerniereDesDeuxPositions, LaterOfTheTwo) {
  // From 0 the first brace is at 1 and the first quote at 3, so the answer is 3, not the last mark
  // in the text.
  const std::string_view texte = "a}b\"c} \"d";
  EXPECT_EQ(derniere_des_deux_positions(texte, 0, "}", "\""), 3u);
  EXPECT_EQ(derniere_des_deux_positions(texte, 4, "}", "\""), 7u);
  EXPECT_EQ(derniere_des_deux_positions("font: x}", 0, "}", "\""), 7u);  // brace only
  EXPECT_EQ(derniere_des_deux_positions("abc", 0, "}", "\""), std::string::npos);
  EXPECT_EQ(derniere_des_deux_positions("xAbyB", 0, "a", "b"), 2u);  // case ignored
}

}  // namespace
}  // namespace cassora
