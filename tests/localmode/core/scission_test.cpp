// Splitting a text-run span: ids, kept text, source texts and records.
#include "localmode/core/scission.h"

#include <gtest/gtest.h>

#include "localmode/core/table_elements.h"

using namespace cassora;

namespace {

// Reads an element list and gives every record the requested number of levels, each a copy of the
// class read. The count must be at least 1, since level 0 holds that class.
std::vector<fiche_element_page> table_de(std::string_view trace, std::int16_t niveaux) {
  auto table = lire_trace_elements(trace);
  for (auto& f : table) f.classes_niveaux.resize(static_cast<std::size_t>(niveaux), f.classes_niveaux[0]);
  return table;
}

// Flattens the table to "id(volume) " per record, so that one string comparison checks ids, order
// and volumes together.
std::string ids(const std::vector<fiche_element_page>& table) {
  std::string s;
  for (const auto& f : table) s += f.id_element_page + "(" + f.volume_element_page + ") ";
  return s;
}

// One split of the run "Hello world". In mode 0 the front keeps the old element and the back gets
// a new one, in mode 2 it is the reverse, and in mode 3 the middle stays while both sides are new.
// A part that the mode does not use is left empty.
struct CasScission {
  const char* nom;
  std::int16_t mode;
  std::string id;
  std::string avant, milieu, apres;
  std::string source_attendue;
  std::string table_attendue;
  // Can differ from id: when a new front is put before a "b" element, the front takes over the "b"
  // and the kept part becomes "l", so l_3bf turns into l_3lf.
  std::string id_garde;
};

class Scission : public testing::TestWithParam<CasScission> {};

// Runs the steps of a split in the order they depend on each other: the plan fixes the ids, then
// the source and the element table are both changed from that one plan. Planning again for the
// table would draw other numbers, and the two would no longer name the same elements.
TEST_P(Scission, SourceTableAndIdsMoveTogether) {
  const CasScission& c = GetParam();
  std::string source = "<p>x<span id=\"" + c.id + "\" class=\"style2\">Hello world</span>y</p>";
  // The record l_1lf in front is not touched by the split and must come out unchanged. The volume
  // 11 is the length of "Hello world".
  auto table = table_de("l_1lf#style1*3\xC2\xB5" + c.id + "#style2*11\xC2\xB5", 1);
  // Last number in use, so new ids start at 9. With two new parts the front takes 9 and the back
  // 10.
  std::int32_t dernier = 8;

  const PlanScission plan = planifier_scission(c.mode, c.id, dernier);
  EXPECT_EQ(plan.id_garde, c.id_garde);
  const std::string garde = texte_garde(c.mode, c.avant, c.milieu, c.apres);
  ASSERT_TRUE(scinder_source(source, c.mode, plan, c.avant, garde, c.apres));
  EXPECT_EQ(source, c.source_attendue);
  // Volumes are recounted from the three parts: "Hel", "lo wo" and "rld" give 3, 5 and 3, which
  // add up to the 11 of the undivided run.
  enregistrer_scission(table, 1, c.mode, plan, "style2", c.avant, c.milieu, c.apres);
  EXPECT_EQ(ids(table), c.table_attendue);
}

// The ids expected here follow from the starting number 8 in the test body; changing that number
// changes every new id below.
INSTANTIATE_TEST_SUITE_P(
    Modes, Scission,
    testing::Values(
        // Part after: the blank that begins the back part stays there alone.
        CasScission{"PartAfter", 0, "l_5lf", "Hello", "", " world",
                    "<p>x<span id=\"l_5lf\" class=\"style2\">Hello</span>"
                    "<span id=\"l_9lf\" class=\"style2\"> world</span>y</p>",
                    "l_1lf(3) l_5lf(5) l_9lf(6) ", "l_5lf"},
        // Part before on a "b" element: the front takes a new "b" id.
        CasScission{"PartBeforeOfBlockStart", 2, "l_3bf", "Hello ", "", "world",
                    "<p>x<span id=\"l_9bf\" class=\"style2\">Hello </span>"
                    "<span id=\"l_3lf\" class=\"style2\">world</span>y</p>",
                    "l_1lf(3) l_9bf(6) l_3lf(5) ", "l_3lf"},
        CasScission{"Both", 3, "l_5lf", "Hel", "lo wo", "rld",
                    "<p>x<span id=\"l_9lf\" class=\"style2\">Hel</span>"
                    "<span id=\"l_5lf\" class=\"style2\">lo wo</span>"
                    "<span id=\"l_10lf\" class=\"style2\">rld</span>y</p>",
                    "l_1lf(3) l_9lf(3) l_5lf(5) l_10lf(3) ", "l_5lf"},
        CasScission{"BothOfBlockStart", 3, "l_3bf", "Hel", "lo wo", "rld",
                    "<p>x<span id=\"l_9bf\" class=\"style2\">Hel</span>"
                    "<span id=\"l_3lf\" class=\"style2\">lo wo</span>"
                    "<span id=\"l_10lf\" class=\"style2\">rld</span>y</p>",
                    "l_1lf(3) l_9bf(3) l_3lf(5) l_10lf(3) ", "l_3lf"}),
    [](const testing::TestParamInfo<CasScission>& i) { return std::string(i.param.nom); });

TEST(TexteGarde, KeptTextIsThePartAsItStands) {
  EXPECT_EQ(texte_garde(0, "Hello", "", " world"), "Hello");
  // Blanks at the edge of the kept part belong to it: trimming them here would remove characters
  // from the page.
  EXPECT_EQ(texte_garde(2, "Hello", "", " world"), " world");
  EXPECT_EQ(texte_garde(3, "a", "b", " c"), "b");
  EXPECT_EQ(texte_garde(3, "a", "b ", " c"), "b ");
}

// The page's text outside tags, byte for byte.
std::string hors_balises(std::string_view s) {
  std::string t;
  bool balise = false;
  for (const char c : s) {
    // The order of the three tests matters: "<" switches copying off before the character is added
    // and ">" switches it on after, so neither bracket gets into the result. "a<b>c" gives "ac".
    if (c == '<') balise = true;
    if (!balise) t += c;
    if (c == '>') balise = false;
  }
  return t;
}

// The texts of the runs of a source, in order.
std::vector<std::string> textes_spans(std::string_view s) {
  std::vector<std::string> t;
  // Expects runs that are closed and not nested, as in the sources of these tests; an inner span
  // would end the outer one's text too early.
  for (std::size_t p = s.find("<span "); p != std::string_view::npos; p = s.find("<span ", p + 1)) {
    const std::size_t g = s.find('>', p), e = s.find("</span>", g);
    // For "<span x>ab</span>" the start tag ends at 7 and the closing tag begins at 10, so 10 - 7
    // - 1 = 2 characters are taken from 8: "ab".
    t.emplace_back(s.substr(g + 1, e - g - 1));
  }
  return t;
}

// The browser's texts only say where to cut. What ends up in the page must come from the source,
// so parts is spelled as source is, references and line ends included, even where avant, milieu
// and apres are spelled differently.
struct CasTexteGarde {
  const char* nom;
  std::string source;     // the run as the source holds it
  std::int16_t mode;
  std::string avant, milieu, apres;  // the browser's texts of the split
  std::vector<std::string> parts;     // the runs in the source afterwards
};

class ScissionGardeLeTexte : public testing::TestWithParam<CasTexteGarde> {};

TEST_P(ScissionGardeLeTexte, TextOutsideTagsUnchanged) {
  const CasTexteGarde& c = GetParam();
  // The text around the run ends and begins with a blank, so a blank lost or added at the outer
  // edges shows up in the comparison as well.
  const std::string avant_scission =
      "<pre>a <span id=\"l_5lf\" class=\"s\">" + c.source + "</span> b</pre>";
  std::string source = avant_scission;
  std::int32_t dernier = 8;
  const PlanScission plan = planifier_scission(c.mode, "l_5lf", dernier);
  ASSERT_TRUE(scinder_source(source, c.mode, plan, c.avant,
                             texte_garde(c.mode, c.avant, c.milieu, c.apres), c.apres));
  // This alone would accept a cut in the wrong place, since the joined text would be the same; the
  // comparison of the parts below checks the places.
  EXPECT_EQ(hors_balises(source), hors_balises(avant_scission));
  EXPECT_EQ(textes_spans(source), c.parts);
}

// In NamedReferences the browser's front part is 6 bytes long, with two for the accented letter,
// while the source spells that letter as an 8-character reference. The cut at 6 therefore has to
// land at 3 + 8 + 1 = 12 in the source.
INSTANTIATE_TEST_SUITE_P(
    Bords, ScissionGardeLeTexte,
    testing::Values(
        // Selections ending before a blank, starting at one, ending on one.
        CasTexteGarde{"EndsBeforeBlank", "remove slope from", 0, "remove slope", "", " from",
                      {"remove slope", " from"}},
        CasTexteGarde{"TrailingBlankOfRun", "Last updated: ", 0, "Last updated:", "", " ",
                      {"Last updated:", " "}},
        CasTexteGarde{"MiddleBeforeBlank", "remove slope from", 3, "remove ", "slope", " from",
                      {"remove ", "slope", " from"}},
        CasTexteGarde{"StartsWithBlank", "a  b", 2, "a", "", "  b", {"a", "  b"}},
        CasTexteGarde{"EndsOnBlank", "a b c", 3, "a", " b ", "c", {"a", " b ", "c"}},
        // At the run's edges: one character at either end.
        CasTexteGarde{"FirstCharacter", "xyz", 0, "x", "", "yz", {"x", "yz"}},
        CasTexteGarde{"LastCharacter", "xyz", 2, "xy", "", "z", {"xy", "z"}},
        // References the browser writes otherwise, next to the cuts.
        CasTexteGarde{"NamedReferences", "caf&eacute; &amp; th&#233;", 2, "caf\xC3\xA9 ", "",
                      "&amp; th\xC3\xA9", {"caf&eacute; ", "&amp; th&#233;"}},
        CasTexteGarde{"NbspAtCut", "one&#160;two&nbsp;three", 3, "one&nbsp;", "two",
                      "&nbsp;three", {"one&#160;", "two", "&nbsp;three"}},
        CasTexteGarde{"LatinByte", "d\xE9j\xE0 vu", 2, "d\xE9j\xE0 ", "", "vu",
                      {"d\xE9j\xE0 ", "vu"}},
        CasTexteGarde{"ReferenceOutsideEncoding", "x &#x3B1; y", 0, "x ?", "", " y",
                      {"x &#x3B1;", " y"}},
        CasTexteGarde{"QuoteAndLessThan", "&quot;a&lt;b&quot;", 3, "\"a", "&lt;", "b\"",
                      {"&quot;a", "&lt;", "b&quot;"}},
        // Line ends as the author wrote them.
        CasTexteGarde{"CrLf", "one\r\ntwo", 2, "one\n", "", "two", {"one\r\n", "two"}}),
    [](const testing::TestParamInfo<CasTexteGarde>& i) { return std::string(i.param.nom); });

// Edit after edit on the same run: no blank is ever added.
TEST(ScissionGardeLeTexte, RepeatedSplitsAddNothing) {
  const std::string depart = "<p><span id=\"l_5lf\" class=\"s\">Last updated: </span></p>";
  std::string source = depart;
  std::int32_t dernier = 8;
  // The counter is shared by all calls, as in a session, so each split draws fresh ids and a later
  // split can name a run made by an earlier one.
  const auto scinder = [&](std::int16_t mode, const std::string& id, const std::string& avant,
                           const std::string& milieu, const std::string& apres) {
    const PlanScission plan = planifier_scission(mode, id, dernier);
    return scinder_source(source, mode, plan, avant, texte_garde(mode, avant, milieu, apres), apres);
  };
  ASSERT_TRUE(scinder(0, "l_5lf", "Last updated:", "", " "));
  // The back part " updated:" becomes l_10lf, because the first split used number 9 for the final
  // blank.
  ASSERT_TRUE(scinder(0, "l_5lf", "Last", "", " updated:"));
  // Splits that new run again: its leading blank becomes a run of its own and "updated:" stays in
  // l_10lf.
  ASSERT_TRUE(scinder(2, "l_10lf", " ", "", "updated:"));
  EXPECT_EQ(hors_balises(source), hors_balises(depart));
  EXPECT_EQ(textes_spans(source), (std::vector<std::string>{"Last", " ", "updated:", " "}));
}

// A browser text that does not stand for the run's text is written as given.
TEST(ReporterCoupes, MismatchOrCutInsideACharacter) {
  // Offsets 1 and 6 lie just before and just after the reference, so both are usable cuts.
  EXPECT_EQ(reporter_coupes("a&amp;b", "a&amp;b", {1, 6}), (std::vector<std::size_t>{1, 6}));
  // The texts differ at offset 2, behind the requested cut, and still no cut is given: the whole
  // text has to correspond.
  EXPECT_EQ(reporter_coupes("abc", "abd", {1}), std::nullopt);
  EXPECT_EQ(reporter_coupes("abc", "abcd", {1}), std::nullopt);
  // Offset 3 falls inside the reference; cutting there would leave two broken halves in the page.
  EXPECT_EQ(reporter_coupes("a&amp;b", "a&amp;b", {3}), std::nullopt);
  std::string source = "<span id=\"l_5lf\" class=\"s\">abc</span>";
  std::int32_t n = 0;
  const PlanScission plan = planifier_scission(0, "l_5lf", n);
  // "x" and "y" do not correspond to "abc", so no cut can be carried over. The split still
  // succeeds, with the given texts in place of the old one.
  ASSERT_TRUE(scinder_source(source, 0, plan, "x", "x", "y"));
  EXPECT_EQ(textes_spans(source), (std::vector<std::string>{"x", "y"}));
}

TEST(NouvelIdElement, KindsAndCounting) {
  std::int32_t n = 8;
  EXPECT_EQ(nouvel_id_element(0, n), "l_9lf");
  EXPECT_EQ(nouvel_id_element(1, n), "l_10bf");
  // An unknown kind yields an empty id but still uses up a number, hence 11 after three calls that
  // began at 8.
  EXPECT_EQ(nouvel_id_element(7, n), "");
  EXPECT_EQ(n, 11);
}

TEST(ScinderSource, MissingSpanLeavesTextUnchanged) {
  // The id exists, but on a link and not on a span, so there is no run to split.
  std::string source = "<a id=\"l_5lf\" class=\"s\">x</a>";
  std::int32_t n = 0;
  const PlanScission plan = planifier_scission(0, "l_5lf", n);
  EXPECT_FALSE(source_permet_scission(source, "l_5lf"));
  EXPECT_FALSE(scinder_source(source, 0, plan, "x", "x", ""));
  EXPECT_EQ(source, "<a id=\"l_5lf\" class=\"s\">x</a>");
  // The tag name is matched whatever its case; a span without a closing tag, as in the next check,
  // is refused.
  EXPECT_TRUE(source_permet_scission("<p><SPAN id=\"l_5lf\">x</span>", "l_5lf"));
  EXPECT_FALSE(source_permet_scission("<p><span id=\"l_5lf\">x", "l_5lf"));
}

// New records carry the anchor's classes at every level.
TEST(InsererFicheElementPage, CopiesAllLevels) {
  auto table = lire_trace_elements("l_5lf#a*11\xC2\xB5");
  // Three different classes, so that a record filled from a single level would be noticed.
  table[0].classes_niveaux = {"a", "b", "c"};
  inserer_fiche_element_page(table, 3, "l_9lf", "c", "l_5lf", insertion::apres, "Hello", "",
                             " world");
  ASSERT_EQ(table.size(), 2u);
  // The class passed in is "c", yet levels 0 and 1 get "a" and "b". Otherwise an undo would show
  // the new part in a class that its neighbour did not have at that level.
  EXPECT_EQ(table[1].classes_niveaux, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(table[1].classe_ecrite, "a");
}

}  // namespace
