// Selection to whole elements on the texts.
#include "localmode/core/decoupe_selection.h"

#include <gtest/gtest.h>

using namespace cassora;

// The link in the middle has to be passed over: only the first and last of the three elements are
// reported, each with its id and text.
TEST(LireElementsExtremes, FirstAndLastElementOfTheSelection) {
  const std::string h =
      "<p><span id=\"l_5lf\" class=\"s\">lo world</span><a id=\"l_6af\" class=\"t\">go</a>"
      "<span id=\"l_7lf\" class=\"s\">Fo</span></p>";
  ElementsExtremes e;
  ASSERT_EQ(lire_elements_extremes(h, e), LectureExtremes::lue);
  EXPECT_EQ(e.premier_id, "l_5lf");
  EXPECT_EQ(e.premier_texte, "lo world");
  EXPECT_EQ(e.dernier_id, "l_7lf");
  EXPECT_EQ(e.dernier_texte, "Fo");

  // Text holding no tag and a tag cut off inside its id are told apart by the return value. `e`
  // still holds the earlier result, so only that value is checked.
  EXPECT_EQ(lire_elements_extremes("lo wo", e), LectureExtremes::sans_element);
  EXPECT_EQ(lire_elements_extremes("<span id=\"l_5lf", e), LectureExtremes::illisible);
}

TEST(GenreEntreElements, KindsFromTheIdsBetween) {
  const std::string corps =
      "<span id=\"l_1lf\" class=\"s\">a</span><a id=\"l_2af\" class=\"t\">b</a>"
      "<span id=\"l_3lf\" class=\"s\">c</span><span id=\"l_4lf\">d</span>"
      "<a id=\"l_5af\">e</a><a id=\"l_6af\">f</a>";
  EXPECT_EQ(genre_entre_elements("l_1lf", "l_1lf", corps), genre::texte);
  EXPECT_EQ(genre_entre_elements("l_2af", "l_2af", corps), genre::liens);
  // Both ends are spans, yet the link l_2af between them makes the range mixed; comparing the two
  // ends alone would give texte.
  EXPECT_EQ(genre_entre_elements("l_1lf", "l_3lf", corps), genre::mixte);
  EXPECT_EQ(genre_entre_elements("l_3lf", "l_4lf", corps), genre::texte);
  EXPECT_EQ(genre_entre_elements("l_5af", "l_6af", corps), genre::liens);
  EXPECT_EQ(genre_entre_elements("l_4lf", "l_5af", corps), genre::mixte);
}

TEST(TexteElement, TextBetweenTheTagAndTheNextTag) {
  // l_12lf stands first so that a search matching only the start of the id, l_1, would return "x"
  // instead of "one".
  const std::string corps = "<span id=\"l_12lf\" class=\"s\">x</span><span id=\"l_1lf\">one</span>";
  EXPECT_EQ(texte_element(corps, "l_1lf"), "one");
  EXPECT_EQ(texte_element(corps, "l_2lf"), std::nullopt);
}

// `t` is the element's whole text, `s` the selected part and `mot` the word handed over by the
// callback. `mot` is empty in the rows where `s` occurs at most once.
struct CasUnElement {
  const char* nom;
  std::string t, s, mot;
  bool possible, entier;
  // The mode tells which piece holds the selection: 0 is `avant`, 2 is `apres`, 3 is `milieu`.
  // With 0 and 2 the text splits in two and `milieu` stays empty.
  std::int16_t mode;
  std::string avant, milieu, apres;
};

class DecouperUnElement : public testing::TestWithParam<CasUnElement> {};

TEST_P(DecouperUnElement, ModeAndTexts) {
  const CasUnElement& c = GetParam();
  const DecoupeElement d = decouper_un_element(c.t, c.s, [&] { return c.mot; });
  EXPECT_EQ(d.possible, c.possible);
  // A refused or whole-element result has no split to compare, so the zeros and empty strings in
  // those rows are only fillers.
  if (!c.possible) return;
  EXPECT_EQ(d.entier, c.entier);
  if (c.entier) return;
  EXPECT_EQ(d.mode, c.mode);
  EXPECT_EQ(d.avant, c.avant);
  EXPECT_EQ(d.milieu, c.milieu);
  EXPECT_EQ(d.apres, c.apres);
}

// In "cat category" the selection "cat" occurs at 0 and 4. The word "category" starts at 4, so the
// cut leaves "cat " before and "egory" after.
INSTANTIATE_TEST_SUITE_P(
    Cas, DecouperUnElement,
    testing::Values(
        CasUnElement{"Whole", "Hello world", "Hello world", "", true, true, 0, "", "", ""},
        CasUnElement{"Middle", "Hello world", "lo wo", "", true, false, 3, "Hel", "lo wo", "rld"},
        CasUnElement{"Start", "Hello world", "Hello", "", true, false, 0, "Hello", "", " world"},
        CasUnElement{"End", "Hello world", "world", "", true, false, 2, "Hello ", "", "world"},
        CasUnElement{"NotInText", "Hello world", "xyz", "", false, false, 0, "", "", ""},
        // "cat" inside "category": the word picks the second occurrence.
        CasUnElement{"WordPicksOccurrence", "cat category", "cat", "category", true, false, 3,
                     "cat ", "cat", "egory"},
        // Either "the" of the run: the word occurs again, refused.
        CasUnElement{"AmbiguousRefused", "the cat and the dog", "the", "the", false, false, 0, "",
                     "", ""},
        // Same length, other case: no split into an empty span.
        CasUnElement{"SameLengthOtherCase", "Hello", "hello", "", true, true, 0, "", "", ""}),
    [](const testing::TestParamInfo<CasUnElement>& i) { return std::string(i.param.nom); });

// The first element must end with the selected part, and the last element must begin with it.
TEST(DecouperExtremites, PartsOfFirstAndLastElements) {
  DecoupeElement d = decouper_premier_element("Hello world", "world");
  EXPECT_TRUE(d.possible);
  EXPECT_EQ(d.mode, 2);
  EXPECT_EQ(d.avant, "Hello ");
  EXPECT_TRUE(decouper_premier_element("abc", "abc").entier);
  // A selected part that is not the end of the text is refused, never cut
  // at a wrong place.
  EXPECT_FALSE(decouper_premier_element("Hello\nworld", "Helloworld").possible);
  // An empty part is refused, although every text ends with the empty string.
  EXPECT_FALSE(decouper_premier_element("abc", "").possible);

  d = decouper_dernier_element("Hello world", "Hel");
  EXPECT_TRUE(d.possible);
  EXPECT_EQ(d.mode, 0);
  EXPECT_EQ(d.apres, "lo world");
  // "world" is in the text but not at its start, so it cannot be the last element's selected part.
  EXPECT_FALSE(decouper_dernier_element("Hello world", "world").possible);
}
