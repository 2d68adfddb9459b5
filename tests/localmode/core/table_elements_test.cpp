// The Local page's element table and its class history.
#include "localmode/core/table_elements.h"

#include <gtest/gtest.h>

using namespace cassora;

namespace {

// The classes of level n in table order, so a whole level can be compared at once.
std::vector<std::string> classes_a(const std::vector<fiche_element_page>& table, std::int16_t n) {
  std::vector<std::string> classes;
  for (const auto& f : table) classes.push_back(classe_niveau(f, n));
  return classes;
}

}  // namespace

TEST(LireTraceElements, ReadsIdsClassesAndVolumes) {
  const auto table = lire_trace_elements("l_1bf#style3*12\xC2\xB5l_2lf#style7*40\xC2\xB5");
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table[0].id_element_page, "l_1bf");
  EXPECT_EQ(table[0].classes_niveaux, std::vector<std::string>{"style3"});
  EXPECT_EQ(table[0].classe_ecrite, "style3");
  EXPECT_EQ(table[1].volume_element_page, "40");
  // Writing level 0 gives back the text that was read, down to the mark that closes the last
  // record.
  EXPECT_EQ(ecrire_trace_elements(table, 0), "l_1bf#style3*12\xC2\xB5l_2lf#style7*40\xC2\xB5");
}

TEST(ChargerTableElements, EmptyListGivesNoElementAndFreshHistory) {
  EtatLocal etat;
  // The selection and both counters start with leftovers of a previous page; loading must drop
  // them even when the new list is empty.
  etat.selection_elements = {{"x", "y"}};
  std::int16_t l = 5, u = 2;
  charger_table_elements(etat, "", l, u);
  EXPECT_TRUE(etat.tableau_elements_page.empty());
  EXPECT_TRUE(etat.selection_elements.empty());
  EXPECT_TRUE(etat.dico_volumes_classes.empty());
  EXPECT_EQ(l, 1);
  EXPECT_EQ(u, 0);
  EXPECT_TRUE(changements_de_niveau(etat.tableau_elements_page, 0, 1).empty());
}

TEST(ChargerTableElements, VolumesAddUpPerClass) {
  EtatLocal etat;
  std::int16_t l = 0, u = 0;
  charger_table_elements(
      etat, "l_0bf#style3*12\xC2\xB5l_1lf#style1*4\xC2\xB5l_2lf#style3*40\xC2\xB5", l, u);
  ASSERT_EQ(etat.dico_volumes_classes.size(), 2u);
  // Sums 12 + 40 over two separate elements and keeps the total as text. The key has a leading
  // dot, which the class in the list does not.
  EXPECT_EQ(etat.dico_volumes_classes.at(".style3"), "52");
  // The classes come in list order; sorted by name, .style1 would be first.
  EXPECT_EQ(etat.dico_volumes_classes.begin()->first, ".style3");
}

// Commit, undo, redo, then a commit after an undo drops the undone level.
TEST(HistoriqueClasses, LevelsStepAndCommitAfterUndoDiscardsRedo) {
  auto table = lire_trace_elements("l_0bf#a*1\xC2\xB5l_1lf#b*1\xC2\xB5l_2lf#c*1\xC2\xB5");
  std::int16_t l = 1, u = 0;

  // Appends a copy of the shown level and counts it, so l goes from 1 to 2; the class is then set
  // in that copy and level 0 stays intact for the undo.
  ouvrir_niveau_historique(table, l, u);
  fixer_classe_niveau_courant(table, l, "x", "l_1lf");
  // An id that is not in the table is ignored.
  fixer_classe_niveau_courant(table, l, "zz", "absent");
  EXPECT_EQ(l, 2);
  EXPECT_EQ(classes_a(table, 1), (std::vector<std::string>{"a", "x", "c"}));

  // Undo: level 0 shown; only l_1lf changes.
  u = 1;
  // The level shown is l - u - 1 = 2 - 1 - 1 = 0. The result lists the elements that differ from
  // level 1, with the class they have at level 0.
  const auto annule = changements_de_niveau(table, static_cast<std::int16_t>(l - u - 1), 1);
  ASSERT_EQ(annule.size(), 1u);
  EXPECT_EQ(annule[0], (fiche_deux_textes{"l_1lf", "b"}));

  // Redo brings level 1 back.
  u = 0;
  EXPECT_EQ(changements_de_niveau(table, 1, 0), (std::vector<fiche_deux_textes>{{"l_1lf", "x"}}));

  // Level 2, undo it, then commit: level 2 is replaced by a copy of level 1.
  ouvrir_niveau_historique(table, l, u);
  fixer_classe_niveau_courant(table, l, "y", "l_2lf");
  EXPECT_EQ(l, 3);
  u = 1;
  ouvrir_niveau_historique(table, l, u);
  // Still 3: the undone level is removed and a copy of level 1 added in its place. The "y" set on
  // l_2lf is gone and nothing is left to redo.
  EXPECT_EQ(l, 3);
  EXPECT_EQ(u, 0);
  EXPECT_EQ(classes_a(table, 2), (std::vector<std::string>{"a", "x", "c"}));
}

TEST(EcrireStylesDePage, DistinctClassesInOrderOfFirstUse) {
  const auto table =
      lire_trace_elements("l_0bf#s3*1\xC2\xB5l_1lf#s12*1\xC2\xB5l_2lf#s3*1\xC2\xB5");
  // s3 is used twice and listed once, at its first place. Each name gets a dot in front and a star
  // behind.
  EXPECT_EQ(ecrire_styles_de_page(table, 0), ".s3*.s12*");
}
