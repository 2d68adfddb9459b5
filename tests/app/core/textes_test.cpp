/*
 * Checks the table of interface texts and the two ways to read it. texte_fixe takes a full id and
 * ignores the language in force, while texte_langue adds an offset that depends on the shared
 * langue_interface. Each language has a block of one thousand ids: number 708 in French is id
 * 1708, "Nouveau".
 */
#include "app/core/textes.h"

#include <gtest/gtest.h>

namespace cassora {
namespace {

// Restores the interface language after each test.
class Textes : public ::testing::Test {
 protected:
  // The language is a global, so a test that left Spanish in force would change what later tests
  // read.
  void TearDown() override { langue_interface = langue_anglais; }
};

// Every number the interface fetches with the language offset.
constexpr int numeros_en_usage[] = {
    103, 104, 105, 106, 107, 108, 109, 110, 111, 114, 115, 116, 119, 120, 121, 127, 129, 130,
    131, 134, 146, 147, 148, 149, 150, 151, 152, 153, 154, 155, 157, 158, 159, 160, 161, 162,
    164, 165, 166, 187, 188, 189, 190, 191, 192, 194, 196, 197, 198, 199, 202, 203, 204, 205,
    206, 207, 208, 209, 218, 219, 220, 221, 222, 230, 231, 234, 250, 251, 252, 253, 260, 261,
    262, 280, 281, 283, 284, 285, 286, 287, 318, 320, 321, 322, 323, 324, 325, 326, 327, 400,
    401, 402, 403, 404, 405, 406, 407, 415, 416, 417, 418, 419, 423, 430, 431, 432, 433, 434,
    451, 454, 455, 456, 457, 458, 459, 460, 461, 462, 463, 466, 470, 476, 477, 478, 479, 503,
    509, 511, 540, 542, 543, 559, 560, 569, 570, 594, 700, 702, 703, 704, 705, 708, 710, 711,
    712, 713, 724, 725, 810, 832, 850, 851, 852, 856, 857, 858, 910, 911, 912, 913, 914, 919,
    921, 928, 937, 938, 939, 940, 941, 942, 943, 944, 945, 946, 947, 948
};

// Adding a number to the list demands it in all five blocks: 103 stands for 1103, 2103, 3103, 4103
// and 5103. An entry that exists but is empty fails as well.
TEST_F(Textes, EveryNumberInUseExistsInAllFiveLanguages) {
  for (int langue = 1; langue <= 5; ++langue) {
    for (const int n : numeros_en_usage) {
      EXPECT_TRUE(texte_existe(langue * 1000 + n)) << "id " << langue * 1000 + n;
      EXPECT_FALSE(texte_fixe(langue * 1000 + n).isEmpty()) << "id " << langue * 1000 + n;
    }
  }
}

TEST_F(Textes, FixedIdsKeepTheirTextInEveryLanguage) {
  struct Cas { int id; const char* texte; };
  const Cas cas[] = {
      {106, "Cassora"},
      {107, "CSScassora"},
      {110, "Elément "},
      {112, "Cassora has to be reinstalled"},
      {120, "End of the program"},
      {127, "Lowest resolution required is 800x600 65536 colors depth"},
      {128, "Tidy.exe is missing"},
      {129, "Permission denied"},
      {1149, "Page HTML sans texte "},
      {1159, "Page HTML avec Frame "},
      {1708, "Nouveau"},
      {1710, "Non Modifié"},
      {1711, "Modifié"},
      {1712, "Exclu"},
      {1833, "style"},
      {1263, "Français"},
      {2263, "English"},
      {3263, "Deutsch"},
      {4263, "Italiano"},
      {5263, "Español"},
  };
  // The whole list is read again under each language; id 1149 must stay French even when another
  // language is in force.
  for (int langue = 1; langue <= 5; ++langue) {
    langue_interface = static_cast<std::int16_t>(langue);
    for (const auto& c : cas) EXPECT_EQ(texte_fixe(c.id), QString::fromUtf8(c.texte)) << c.id;
  }
}

TEST_F(Textes, LanguageOffsetSelectsTheText) {
  langue_interface = langue_anglais;
  // The same number gives two texts: with the offset 106 is "Value" in English, without it
  // "Cassora".
  EXPECT_EQ(texte_langue(106), "Value");
  EXPECT_EQ(texte_fixe(106), "Cassora");
  // Trailing spaces are part of the text and must be kept.
  EXPECT_EQ(texte_langue(463), "Volume         ");
  EXPECT_EQ(texte_langue(832), "Style            ");
  EXPECT_EQ(texte_langue(281), " Operations");
  langue_interface = langue_francais;
  EXPECT_EQ(texte_langue(115), "Oui");
  EXPECT_EQ(texte_langue(708), "Nouveau");
  langue_interface = langue_espagnol;
  EXPECT_EQ(texte_langue(114), "Aceptar");
  EXPECT_EQ(texte_langue(115), QString::fromUtf8("Sí"));
}

}  // namespace
}  // namespace cassora
