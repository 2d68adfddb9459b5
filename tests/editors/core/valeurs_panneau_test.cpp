// The edit panel's values: number check and normaliser, size split, units,
// decoration value.
#include "editors/core/valeurs_panneau.h"

#include <gtest/gtest.h>

namespace cassora {
namespace {

// Feeds the panel's text helpers from small tables of input and expected result, with no window
// involved. Most tables are walked by a loop that adds the failing input to the message, so a
// broken row can be told from its neighbours. The decoration struct serves both directions: its
// boxes are the input when the attribute is written and the expected result when it is read back.
struct CasNormalisation {
  const char* entree;
  const char* attendu;
};

TEST(Ameliorerpartiechiffree, NormalisesTheSizeNumber) {
  // Zeros go only where they carry no value: "12.500" gives "12.5", "12.000" also loses its point,
  // "007" gives "7", but "105" and "1.05" keep theirs. A missing whole part is not filled in, so
  // ".5" stays ".5". Input with no digits, "" or "-", becomes "0", and "-0" drops its sign.
  const CasNormalisation cas[] = {
      {"12.50", "12.5"}, {"12.500", "12.5"}, {"12.000", "12"}, {"0.50", "0.5"},
      {"100.0", "100"},  {".5", ".5"},       {"0.", "0"},      {"", "0"},
      {"007", "7"},      {"00.5", "0.5"},    {"0.5", "0.5"},   {"000", "0"},
      {"10", "10"},      {"105", "105"},     {"-007", "-7"},   {"-0", "0"},
      {"-", "0"},        {"12.", "12"},      {"1.05", "1.05"},
  };
  for (const CasNormalisation& c : cas)
    EXPECT_EQ(ameliorerpartiechiffree(c.entree), c.attendu) << "input \"" << c.entree << "\"";
}

struct CasNombre {
  const char* texte;
  VerdictNombre verdict;
};

TEST(VerifierNombreTaille, AcceptsDigitsAndOnePointOnly) {
  // The length limit lies between six characters, accepted, and seven. Empty text is accepted too,
  // so it does not count as a fault.
  const CasNombre cas[] = {
      {"", VerdictNombre::accepte},
      {"123456", VerdictNombre::accepte},
      {"1234567", VerdictNombre::trop_long},
      {"1.2", VerdictNombre::accepte},
      {"1.2.", VerdictNombre::second_point},
      {"12a", VerdictNombre::caractere_interdit},
      {"-12", VerdictNombre::caractere_interdit},
      // Left to right: whichever fault comes first decides.
      {"1..a", VerdictNombre::second_point},
      {"1a..", VerdictNombre::caractere_interdit},
      // Characters are counted, not bytes: six accented letters are six.
      {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", VerdictNombre::caractere_interdit},
  };
  for (const CasNombre& c : cas)
    EXPECT_EQ(verifier_nombre_taille(c.texte), c.verdict) << "text \"" << c.texte << "\"";
}

struct CasTaille {
  const char* valeur;
  bool decoupee;
  const char* nombre;
  const char* unite;
};

TEST(DecouperTaillePanneau, SplitsAtTheFirstUnitAfterTheFirstCharacter) {
  const CasTaille cas[] = {
      {"12pt", true, "12", "pt"},
      {"1.5em", true, "1.5", "em"},
      {"120%", true, "120", "%"},
      {"12 px ", true, "12", "px"},
      {"10PT", true, "10", "PT"},  // found ignoring case, kept as written
      {"3pc", true, "3", "pc"},
      {"12", false, "", ""},  // a bare number
      {"pt", false, "", ""},  // a bare unit: at the first character only
      {"", false, "", ""},
  };
  for (const CasTaille& c : cas) {
    const auto taille = decouper_taille_panneau(c.valeur);
    // A mismatch here must end the test, because the lines below read through the optional. Rows
    // that expect no split stop at the continue, so their empty number and unit are not compared.
    ASSERT_EQ(taille.has_value(), c.decoupee) << c.valeur;
    if (!taille) continue;
    EXPECT_EQ(taille->nombre, c.nombre) << c.valeur;
    EXPECT_EQ(taille->unite, c.unite) << c.valeur;
  }
}

// Unlike the split above, the lookup respects case: "10PT" splits into "10" and "PT", yet "PT" has
// no value here.
TEST(ValeurUnite, FollowsTheScrollBarOrderExactly) {
  EXPECT_EQ(valeur_unite("pt"), 0);
  EXPECT_EQ(valeur_unite("em"), 5);
  EXPECT_EQ(valeur_unite("%"), 8);
  EXPECT_FALSE(valeur_unite("PT").has_value());
  EXPECT_TRUE(est_taille_nommee("x-large"));
  EXPECT_FALSE(est_taille_nommee("X-Large"));
}

struct CasDecoration {
  CasesDecoration cases;  // underline, overline, line-through, blink, none
  const char* valeur;
};

TEST(CoderAttributUnderline, JoinsTheCheckedWordsInFixedOrder) {
  // A checked none box wins over the others: underline and none together give just "none".
  const CasDecoration cas[] = {
      {{false, false, false, false, false}, ""},
      {{false, false, false, false, true}, "none"},
      {{true, false, false, false, true}, "none"},
      {{true, false, false, true, false}, "underline blink"},
      {{true, true, false, true, false}, "underline overline blink"},
      {{false, false, true, false, false}, "line-through"},
  };
  for (const CasDecoration& c : cas) EXPECT_EQ(coder_attribut_underline(c.cases), c.valeur);
}

TEST(CasesDeDecoration, FindsEachWordIgnoringCase) {
  // Reading follows the same priority, so "underline none" sets the none box and leaves underline
  // clear.
  const CasDecoration cas[] = {
      {{true, true, false, false, false}, "underline overline"},
      {{false, false, false, false, true}, "NONE"},
      {{false, false, false, false, true}, "underline none"},
      {{false, false, true, true, false}, "Line-Through Blink"},
      {{false, false, false, false, false}, ""},
  };
  for (const CasDecoration& c : cas) EXPECT_EQ(cases_de_decoration(c.valeur), c.cases) << c.valeur;
}

}  // namespace
}  // namespace cassora
