// Splitting a text-run span: ids, kept text, source texts and records.
#include "localmode/core/scission.h"

#include <gtest/gtest.h>

#include "localmode/core/table_elements.h"

using namespace cassora;

namespace {

std::vector<fiche_element_page> table_de(std::string_view trace, std::int16_t niveaux) {
  auto table = lire_trace_elements(trace);
  for (auto& f : table) f.classes_niveaux.resize(static_cast<std::size_t>(niveaux), f.classes_niveaux[0]);
  return table;
}

std::string ids(const std::vector<fiche_element_page>& table) {
  std::string s;
  for (const auto& f : table) s += f.id_element_page + "(" + f.volume_element_page + ") ";
  return s;
}

struct CasScission {
  const char* nom;
  std::int16_t mode;
  std::string id;
  std::string avant, milieu, apres;
  std::string source_attendue;
  std::string table_attendue;
  std::string id_garde;
};

class Scission : public testing::TestWithParam<CasScission> {};

TEST_P(Scission, SourceTableAndIdsMoveTogether) {
  const CasScission& c = GetParam();
  std::string source = "<p>x<span id=\"" + c.id + "\" class=\"style2\">Hello world</span>y</p>";
  auto table = table_de("l_1lf#style1*3\xC2\xB5" + c.id + "#style2*11\xC2\xB5", 1);
  std::int32_t dernier = 8;

  const PlanScission plan = planifier_scission(c.mode, c.id, dernier);
  EXPECT_EQ(plan.id_garde, c.id_garde);
  const std::string garde = texte_garde(c.mode, c.avant, c.milieu, c.apres);
  ASSERT_TRUE(scinder_source(source, c.mode, plan, c.avant, garde, c.apres));
  EXPECT_EQ(source, c.source_attendue);
  enregistrer_scission(table, 1, c.mode, plan, "style2", c.avant, c.milieu, c.apres);
  EXPECT_EQ(ids(table), c.table_attendue);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, Scission,
    testing::Values(
        // Part after: the kept text gets the blank that begins the back part.
        CasScission{"PartAfter", 0, "l_5lf", "Hello", "", " world",
                    "<p>x<span id=\"l_5lf\" class=\"style2\">Hello </span>"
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

TEST(TexteGarde, PartBeforeAddsNoBlank) {
  EXPECT_EQ(texte_garde(2, "Hello", "", " world"), " world");
  EXPECT_EQ(texte_garde(3, "a", "b ", " c"), "b ");
}

TEST(NouvelIdElement, KindsAndCounting) {
  std::int32_t n = 8;
  EXPECT_EQ(nouvel_id_element(0, n), "l_9lf");
  EXPECT_EQ(nouvel_id_element(1, n), "l_10bf");
  EXPECT_EQ(nouvel_id_element(7, n), "");
  EXPECT_EQ(n, 11);
}

TEST(ScinderSource, MissingSpanLeavesTextUnchanged) {
  std::string source = "<a id=\"l_5lf\" class=\"s\">x</a>";
  std::int32_t n = 0;
  const PlanScission plan = planifier_scission(0, "l_5lf", n);
  EXPECT_FALSE(source_permet_scission(source, "l_5lf"));
  EXPECT_FALSE(scinder_source(source, 0, plan, "x", "x", ""));
  EXPECT_EQ(source, "<a id=\"l_5lf\" class=\"s\">x</a>");
  EXPECT_TRUE(source_permet_scission("<p><SPAN id=\"l_5lf\">x</span>", "l_5lf"));
  EXPECT_FALSE(source_permet_scission("<p><span id=\"l_5lf\">x", "l_5lf"));
}

// New records carry the anchor's classes at every level.
TEST(InsererFicheElementPage, CopiesAllLevels) {
  auto table = lire_trace_elements("l_5lf#a*11\xC2\xB5");
  table[0].classes_niveaux = {"a", "b", "c"};
  inserer_fiche_element_page(table, 3, "l_9lf", "c", "l_5lf", insertion::apres, "Hello", "",
                             " world");
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table[1].classes_niveaux, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(table[1].classe_ecrite, "a");
}

}  // namespace
