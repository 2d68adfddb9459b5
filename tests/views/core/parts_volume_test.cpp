// Share texts of the styles list and of the inspector page.
#include "views/core/parts_volume.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <string>

#include "site/core/analyse_programme.h"
#include "styles/style.h"

namespace cassora {
namespace {

// One share with its three expected texts. The list form is stored with its percent sign, which
// the test appends because the function returns the number alone.
struct CasPart {
  double part;
  const char* generale;
  const char* liste;
  const char* simple;
};

class TextesPart : public ::testing::TestWithParam<CasPart> {};

TEST_P(TextesPart, CutsToTwoDecimalsWithoutRounding) {
  const CasPart& c = GetParam();
  EXPECT_EQ(forme_generale_nombre(c.part, QLatin1Char('.')), c.generale);
  EXPECT_EQ(texte_part_liste(c.part, QLatin1Char('.')) + " %", c.liste);
  EXPECT_EQ(texte_part_simple(c.part, QLatin1Char('.')), c.simple);
}

// The list form pads a one-digit whole part, so 5.5 gives 05.5, and extra decimals are dropped:
// 12.3456 gives 12.34. With an exponent the point moves one place left and the exponent rises by
// one, so 1.2345E-05 becomes 0,12E-04. 1E-05 has no separator to move and is only padded.
INSTANTIATE_TEST_SUITE_P(
    Parts, TextesPart,
    ::testing::Values(CasPart{100, "100", "100 %", "100"}, CasPart{50, "50", "50 %", "50"},
                      CasPart{5, "5", "05 %", "5"}, CasPart{5.5, "5.5", "05.5 %", "5.5"},
                      CasPart{12.3456, "12.3456", "12.34 %", "12.34"},
                      CasPart{0.5, "0.5", "00.5 %", "0.5"},
                      CasPart{0.123456, "0.123456", "00.12 %", "0.12"},
                      CasPart{0.0001, "0.0001", "00.00 %", "0.00"},
                      CasPart{0.000012345, "1.2345E-05", "0,12E-04 %", "1.2E-05"},
                      CasPart{0.000015, "1.5E-05", "0,15E-04 %", "1.5E-05"},
                      CasPart{0.00001, "1E-05", "01E-05 %", "1E-05"},
                      CasPart{1.0 / 3, "0.333333333333333", "00.33 %", "0.33"}));

TEST(TextesPartSeparateur, UsesTheUsersSeparator) {
  EXPECT_EQ(texte_part_liste(12.3456, QLatin1Char(',')), "12,34");
  EXPECT_EQ(texte_part_simple(5.5, QLatin1Char(',')), "5,5");
  // The exponent form keeps its comma whatever the separator.
  EXPECT_EQ(texte_part_liste(0.000015, QChar(0x066B)), "0,15E-04");
  EXPECT_EQ(texte_part_liste(0.5, QChar(0x066B)),
            "00" + QString(QChar(0x066B)).toStdString() + "5");
}

TEST(PositionSeparateurDecimal, FirstPointOrComma) {
  // Positions count from one, which leaves zero free to mean that no separator was found.
  EXPECT_EQ(position_separateur_decimal("12.34"), 3);
  EXPECT_EQ(position_separateur_decimal("1,2.3"), 2);
  EXPECT_EQ(position_separateur_decimal("100"), 0);
}

TEST(FormaterPourcentageVolume, SharesOfTheTotal) {
  // The expected texts use a point, so the default locale is fixed before any share is formatted.
  QLocale::setDefault(QLocale::c());
  etat_styles().volume_total = 400;
  EXPECT_EQ(formater_pourcentage_volume(std::string_view("50")), "12.5");
  // The text may use a comma: 1.5 of 400 is 0.375 %, cut to 0.37 and not rounded up.
  EXPECT_EQ(formater_pourcentage_volume(std::string_view("1,5")), "0.37");
  EXPECT_EQ(formater_pourcentage_volume(400.0), "100");
  // No text in the site: no share to divide.
  etat_styles().volume_total = 0;
  EXPECT_EQ(formater_pourcentage_volume(10.0), "0");
}

}  // namespace
}  // namespace cassora
