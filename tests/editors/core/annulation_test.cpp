// The undo histories: the push rule, the rows the history list offers, the
// entries a pick applies and what applying them does to the style registry.
#include "editors/core/annulation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/core/textes.h"
#include "editors/core/annulation_moteur.h"
#include "site/core/analyse_programme.h"
#include "styles/style.h"

namespace cassora {
namespace {

// Builds a colour entry for the tests. Styles are named without the leading dot of their registry
// key: "style1" here stands for the style registered as ".style1". The "color" action decides
// which style field the two values go to, so a test for another property overwrites
// action_annulation, as the size entry further down does.
fiche_annulation fiche_couleur(const std::string& avant, const std::string& apres,
                               std::vector<std::string> styles = {"style1"}) {
  fiche_annulation f;
  f.libelle_annulation = "10 %";
  f.action_annulation = "color";
  f.valeur_avant = avant;
  f.valeur_apres = apres;
  f.styles_concernes = std::move(styles);
  return f;
}

// A numbered entry, its number in valeur_apres.
fiche_annulation numero(int n) { return fiche_couleur("", std::to_string(n)); }

// The indexes point into historique_courant, not into one mode's own history, and are read at
// once: a push or a reset between obtaining them and this call would make them name other entries.
std::vector<std::string> numeros(const std::vector<std::size_t>& index) {
  std::vector<std::string> n;
  for (std::size_t i : index) n.push_back(etat_annulation().historique_courant[i].valeur_apres);
  return n;
}

// Keys in the registry's iteration order, which is what an undo or redo changes when it moves a
// style to the end.
std::vector<std::string> ordre_registre() {
  std::vector<std::string> cles;
  for (const auto& e : etat_styles().dico_styles) cles.push_back(e.cle);
  return cles;
}

class AnnulationTest : public ::testing::Test {
 protected:
  // The histories, the registry and the interface language are global state, so each test starts
  // from fresh values; TearDown does the same so that nothing leaks into a later test.
  void SetUp() override {
    etat_annulation() = EtatAnnulation{};
    etat_styles() = EtatStyles{};
    langue_interface = langue_anglais;
  }
  void TearDown() override { SetUp(); }

  // The registry and the caller share one style object, so a test can go on reading the returned
  // pointer after undo has changed or moved the style. The key keeps its dot.
  static ref_style ajouter_style(const std::string& cle, const std::string& couleur = "#000000") {
    auto s = std::make_shared<style>();
    s->NOM = cle;
    s->COULEUR = couleur;
    s->VOLUMEOCTETS = 10;
    etat_styles().dico_styles.ajouter_a_la_fin(cle, s);
    return s;
  }

  // Pushes entries 1..n in mode 2.
  static void empiler(int n, std::int16_t mode = 2) {
    // Numbering from 1 makes the label the entry's age: after empiler(5), "1" is the oldest and
    // "5" the newest.
    for (int i = 1; i <= n; ++i) empiler_annulation(numero(i), mode);
  }

  // What the history list does on a click of row k, then the engine.
  static BilanAnnulation choisir(bool annuler, std::int16_t k) {
    // The count before the pick must be saved before it is moved, because entrees_a_appliquer
    // starts from niveaux_annules_avant. Undoing 2 of 5 saves 0, sets the count to 2 and applies 5
    // then 4; redoing 2 afterwards saves 2 and returns to 0. k is not bounded here, so callers
    // keep it within the entries available.
    EtatAnnulation& e = etat_annulation();
    e.niveaux_annules_avant = e.niveaux_annules;
    e.niveaux_annules += annuler ? k : -k;
    return appliquer_entrees_annulation(annuler, k);
  }
};

TEST_F(AnnulationTest, UndoTwoOfFiveThenPushDropsTheUndone) {
  empiler(5);
  choisir(true, 2);
  EXPECT_EQ(numeros(lignes_historique(true)), (std::vector<std::string>{"3", "2", "1"}));
  // The older undone change first: the next one to redo.
  EXPECT_EQ(numeros(lignes_historique(false)), (std::vector<std::string>{"4", "5"}));

  // Pushing with two levels undone discards 4 and 5 for good: 5 - 2 + 1 leaves four entries, and
  // the undone count returns to 0.
  empiler_annulation(numero(6), 2);
  EtatAnnulation& e = etat_annulation();
  EXPECT_EQ(e.niveaux_annules, 0);
  EXPECT_EQ(numeros(lignes_historique(true)), (std::vector<std::string>{"6", "3", "2", "1"}));
  EXPECT_TRUE(lignes_historique(false).empty());
  EXPECT_EQ(e.historique_liste.size(), 4u);
}

TEST_F(AnnulationTest, PushIntoOneModeEmptiesTheOther) {
  empiler(3, 2);
  empiler_annulation(numero(9), 8);
  EtatAnnulation& e = etat_annulation();
  EXPECT_TRUE(e.historique_liste.empty());
  ASSERT_EQ(e.historique_survol.size(), 1u);
  // historique_courant follows the mode of the last push, so it holds the same single entry as
  // historique_survol.
  EXPECT_EQ(e.historique_courant.size(), 1u);
  empiler(1, 2);
  EXPECT_TRUE(e.historique_survol.empty());
  EXPECT_EQ(e.historique_liste.size(), 1u);
}

TEST_F(AnnulationTest, FirstPushAfterModeChangeDropsTheUndoneEntries) {
  empiler(5);
  choisir(true, 2);
  etat_annulation().historique_a_reprendre = -1;  // to Global Hover and back
  // The two undone levels still count after the mode change, so 4 and 5 go as in a plain push, and
  // the push also clears the -1 mark.
  empiler_annulation(numero(6), 2);
  EXPECT_EQ(numeros(lignes_historique(true)), (std::vector<std::string>{"6", "3", "2", "1"}));
  EXPECT_EQ(etat_annulation().historique_a_reprendre, 0);
}

TEST_F(AnnulationTest, EntriesToApplyFollowThePick) {
  struct Cas {
    const char* nom;
    int undone_before;
    bool annuler;
    int k;
    std::vector<std::string> attendu;
  };
  // With five entries and u undone, undo starts at entry 5 - u and goes down, redo at 5 - u + 1
  // and goes up. For u = 2 undo gives 3, 2, 1; for u = 3 redo gives 3, 4, 5. A k of 9 is cut at
  // the end of the history.
  const Cas cas[] = {
      {"undo newest first", 0, true, 3, {"5", "4", "3"}},
      {"undo after two undone", 2, true, 3, {"3", "2", "1"}},
      {"redo oldest first", 3, false, 3, {"3", "4", "5"}},
      {"redo one", 3, false, 1, {"3"}},
      {"undo past the oldest stops at it", 3, true, 9, {"2", "1"}},
      {"redo past the newest stops at it", 1, false, 9, {"5"}},
  };
  empiler(5);
  for (const Cas& c : cas) {
    // Selecting entries changes nothing in the history, so one set of five serves every case; only
    // the saved count varies.
    etat_annulation().niveaux_annules_avant = static_cast<std::int16_t>(c.undone_before);
    EXPECT_EQ(numeros(entrees_a_appliquer(c.annuler, c.k)), c.attendu) << c.nom;
  }
}

TEST_F(AnnulationTest, UndoAndRedoSetValuesAndMoveStylesToTheEnd) {
  ajouter_style(".style1", "#000000");
  ajouter_style(".style2", "#111111");
  ajouter_style(".style3", "#222222");
  fiche_annulation taille = fiche_couleur("12pt", "14pt", {"style1"});
  taille.action_annulation = "font-size";
  taille.page_annulation = "a.htm";
  fiche_annulation couleur = fiche_couleur("#000000", "#FF0000", {"style1", "style3"});
  couleur.page_annulation = "b.htm";
  // Puts the registry in the state that follows both changes, since that is where an undo starts
  // from.
  etat_styles().dico_styles.trouver(".style1")->T640 = "14pt";
  for (const char* c : {".style1", ".style3"})
    etat_styles().dico_styles.trouver(c)->COULEUR = "#FF0000";
  empiler_annulation(taille, 2);
  empiler_annulation(couleur, 2);

  const BilanAnnulation undo = choisir(true, 2);
  auto& reg = etat_styles().dico_styles;
  EXPECT_EQ(reg.trouver(".style1")->T640, "12pt");
  // An entry without each style's values gives all of them the one recorded.
  EXPECT_EQ(reg.trouver(".style1")->COULEUR, "#000000");
  EXPECT_EQ(reg.trouver(".style3")->COULEUR, "#000000");
  ASSERT_TRUE(undo.derniere);
  EXPECT_EQ(undo.derniere->page_annulation, "a.htm");  // the oldest of the two, applied last
  EXPECT_TRUE(undo.derniere_propriete);
  // Colour (style1, style3) then size (style1): each moved to the end.
  EXPECT_EQ(ordre_registre(), (std::vector<std::string>{".style2", ".style3", ".style1"}));

  const BilanAnnulation redo = choisir(false, 2);
  EXPECT_EQ(reg.trouver(".style1")->T640, "14pt");
  EXPECT_EQ(reg.trouver(".style3")->COULEUR, "#FF0000");
  // Redo runs oldest first, so the colour entry is now the last applied and its page is the one
  // reported.
  EXPECT_EQ(redo.derniere->page_annulation, "b.htm");
  EXPECT_EQ(etat_annulation().niveaux_annules, 0);
}

TEST_F(AnnulationTest, PropertyEntryPassesOverAStyleNoLongerRegistered) {
  ajouter_style(".style1", "#FF0000");
  // The unregistered name comes first, which shows that skipping it does not stop the styles after
  // it.
  empiler_annulation(fiche_couleur("#000000", "#FF0000", {"gone", "style1"}), 2);
  choisir(true, 1);
  EXPECT_EQ(etat_styles().dico_styles.trouver(".style1")->COULEUR, "#000000");
  EXPECT_FALSE(etat_styles().dico_styles.contient(".gone"));
}

TEST_F(AnnulationTest, StandardisationRestoresSnapshotsWhateverTheLanguage) {
  auto s1 = ajouter_style(".style1");
  auto s2 = ajouter_style(".style2");
  ajouter_style(".style3");
  EtatAnnulation& e = etat_annulation();
  // Three slots make index 2 valid; the entry's valeur_avant, "2", selects the slot in both lists.
  e.instantanes_avant.resize(3);
  e.instantanes_apres.resize(3);
  // Snapshot fields are split by "$" in this order: size, colour, background, weight, italic,
  // underline, font, then CUMULGISC, which may be empty. The lower-case colour comes back as
  // "#AB00CD".
  e.instantanes_avant[2].insert(
      {".style2", "10pt$#ab00cd$transparent$bold$italic$underline$arial$"});
  e.instantanes_avant[2].insert(
      {".style1", "9pt$#000000$#FFFFFF$normal$normal$none$verdana$#FF0000**normal**"});
  e.instantanes_avant[2].insert({".gone", "1pt$#000000$$$$$$"});
  e.instantanes_apres[2].insert({".style1", "20pt$#111111$transparent$bold$normal$none$arial$"});
  e.instantanes_apres[2].insert({".style2", "damaged"});

  fiche_annulation fusion;
  fusion.action_annulation = "Uniformisation";  // pushed while the interface was French
  fusion.valeur_avant = "2";
  empiler_annulation(fusion, 2);
  ASSERT_EQ(langue_interface, langue_anglais);

  const BilanAnnulation undo = choisir(true, 1);
  EXPECT_FALSE(undo.derniere_propriete);
  EXPECT_EQ(s2->T640, "10pt");
  EXPECT_EQ(s2->COULEUR, "#AB00CD");
  EXPECT_EQ(s2->COULEUR_BG, "transparent");
  EXPECT_EQ(s2->GRAS, "bold");
  EXPECT_EQ(s2->ITALIQUE, "italic");
  EXPECT_EQ(s2->SOULIGNE, "underline");
  EXPECT_EQ(s2->POLICE, "arial");
  EXPECT_EQ(s2->CUMULGISC, "");
  EXPECT_EQ(s1->POLICE, "verdana");
  EXPECT_EQ(s1->CUMULGISC, "#FF0000**normal**");
  // Restored styles go to the end in the order they were inserted in the snapshot, after .style3,
  // which it does not mention.
  EXPECT_EQ(ordre_registre(), (std::vector<std::string>{".style3", ".style2", ".style1"}));
  EXPECT_FALSE(etat_styles().dico_styles.contient(".gone"));

  // Redo reads instantanes_apres, so .style1 takes 20pt while .style2 keeps the 10pt that the undo
  // gave it.
  choisir(false, 1);
  EXPECT_EQ(s1->T640, "20pt");
  EXPECT_EQ(s2->T640, "10pt");  // a damaged snapshot text leaves its style alone
}

TEST_F(AnnulationTest, StandardisationIsKnownInEveryLanguageOnly) {
  for (const char* action : {"Uniformisation", "Standardisation", "Vereinheitlichung", "Uniformazione", "Unificación"})
    EXPECT_TRUE(est_action_standardisation(action)) << action;
  for (const char* action : {"", "color", "blending", "font-size x4"})
    EXPECT_FALSE(est_action_standardisation(action)) << action;
}

TEST_F(AnnulationTest, StandardisationWithAnIndexOutsideTheSnapshotsChangesNothing) {
  auto s = ajouter_style(".style1", "#123456");
  fiche_annulation fusion;
  fusion.action_annulation = "Standardisation";
  // Covers a number beyond the slots, an empty text, a non-number and a negative; each is refused
  // with false before any style is touched.
  for (const char* index : {"7", "", "x", "-1"}) {
    fusion.valeur_avant = index;
    EXPECT_FALSE(appliquer_fiche_annulation(fusion, true)) << index;
  }
  EXPECT_EQ(s->COULEUR, "#123456");
}

TEST_F(AnnulationTest, LinkStateComesBackForLinkActionsOnly) {
  struct Cas {
    const char* action;
    bool reprise;
  };
  // The " x4" ending separates link actions from plain ones: "color x4" brings the state back,
  // "color" does not.
  const Cas cas[] = {
      {"color x4", true},           {"font-weight x4", true}, {"font-style x4", true},
      {"text-decoration x4", true}, {"color", false},         {"font-size", false},
      {"background-color", false},  {"Standardisation", false}};
  for (const Cas& c : cas) {
    fiche_annulation f;
    f.action_annulation = c.action;
    f.etat_lien_annulation = 3;
    const auto etat = etat_lien_a_reprendre(f);
    EXPECT_EQ(etat.has_value(), c.reprise) << c.action;
    if (etat) {
      EXPECT_EQ(*etat, 3);
    }
  }
}

TEST_F(AnnulationTest, ColumnsFittedAfterTextChangesByStyleOnly) {
  fiche_annulation f;
  // Grouping 1 is by style. Under grouping 2 even "color", accepted here, asks for no fitting.
  f.critere_annulation = 1;
  for (const char* a : {"color", "font-family", "font-size", "text-decoration x4"}) {
    f.action_annulation = a;
    EXPECT_TRUE(ajuster_colonnes_apres(f)) << a;
  }
  for (const char* a : {"background-color", "Standardisation"}) {
    f.action_annulation = a;
    EXPECT_FALSE(ajuster_colonnes_apres(f)) << a;
  }
  f.action_annulation = "color";
  f.critere_annulation = 2;
  EXPECT_FALSE(ajuster_colonnes_apres(f));
}

TEST_F(AnnulationTest, EmptyingEverythingLeavesTwoEmptySnapshots) {
  empiler(3);
  EtatAnnulation& e = etat_annulation();
  // A non-zero count and five slots make the reset visible; instantanes_apres, never sized here,
  // must also end with two.
  e.niveaux_annules = 1;
  e.instantanes_avant.resize(5);
  vider_historiques_et_instantanes();
  EXPECT_TRUE(e.historique_liste.empty());
  EXPECT_TRUE(e.historique_courant.empty());
  EXPECT_EQ(e.niveaux_annules, 0);
  EXPECT_EQ(e.instantanes_avant.size(), 2u);
  EXPECT_EQ(e.instantanes_apres.size(), 2u);
  EXPECT_TRUE(e.instantanes_avant[1].empty());
}

}  // namespace
}  // namespace cassora
