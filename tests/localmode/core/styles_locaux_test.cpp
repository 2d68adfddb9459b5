// Local edits, temporary styles and the commit, on the tables.
#include "localmode/core/styles_locaux.h"

#include <gtest/gtest.h>

#include "localmode/core/table_elements.h"
#include "site/core/analyse_programme.h"
#include "site/core/pages.h"
#include "styles/listes_styles.h"
#include "styles/proprietes_styles.h"
#include "styles/tables_voisines.h"

using namespace cassora;

namespace {

// Fills the text properties the tests compare. Two styles made with the same colour and size
// differ in nothing but their key, which is what lets an edit find an existing style again.
ref_style style_texte(const std::string& cle, const std::string& couleur, const std::string& taille) {
  auto s = std::make_shared<style>();
  s->NOM = cle;
  s->COULEUR = couleur;
  s->T640 = taille;
  s->POLICE = "arial";
  s->GRAS = "normal";
  s->ITALIQUE = "normal";
  s->SOULIGNE = "none";
  s->COULEUR_BG = "transparent";
  return s;
}

class StylesLocaux : public testing::Test {
 protected:
  // Site styles 1 and 2 differ in colour only, and all three elements start as style1. The tables
  // are global and have to be emptied first.
  void SetUp() override {
    etat_styles() = EtatStyles{};
    tables_page_locale() = TablesPageLocale{};
    etat_projet() = EtatProjet{};
    ajouter_site(style_texte(".style1", "#000000", "12pt"));
    ajouter_site(style_texte(".style2", "#FF0000", "12pt"));
    etat.tableau_elements_page = lire_trace_elements(
        "l_0bf#style1*5\xC2\xB5l_1lf#style1*7\xC2\xB5l_2af#style1*3\xC2\xB5");
  }
  // A style must be entered in both tables: by key, and by signature, through which an edit finds
  // a style that already has the wanted formatting.
  void ajouter_site(const ref_style& s) {
    etat_styles().dico_styles.ajouter_a_la_fin(s->NOM, s);
    etat_styles().dico_signatures[signature_style(*s)] = s->NOM;
  }
  // One property edit on every selected element, as the session makes it.
  void editer(std::int16_t code, const std::string& valeur) {
    // The template is prepared once and then applied to each selected element, starting from that
    // element's own class.
    preparer_gabarit(etat, code, valeur);
    // Marks the session as edited; without it a commit would have nothing to do.
    etat.session_locale_modifiee = -1;
    for (auto& paire : etat.selection_elements)
      paire.texte_b = cle_style_modifie(etat, paire.texte_b).substr(1);
  }
  // The two counters go with the state: one level of classes exists at the start and none is
  // undone.
  EtatLocal etat;
  std::int16_t niveaux = 1, annules = 0;
};

}  // namespace

TEST(EcrireTableEtatsLien, EntriesPerStateAndCode) {
  // One table serves all calls below, and each call still finds just its own entries, so writing
  // must first clear what the previous call left.
  table_etats_lien t;
  const auto cases = [&](std::int16_t etat, std::int16_t code) {
    ecrire_table_etats_lien(t, etat, code, "v");
    std::vector<int> ecrites;
    for (int i = 0; i < 16; ++i)
      if (t[static_cast<std::size_t>(i)] == "v") ecrites.push_back(i);
    return ecrites;
  };
  // Code 1 fills entries 12 to 15, one per link state. Codes 2 to 4 share entries 0 to 11 in
  // groups of three, which begin at 3, 6, 0 and 9 for states 1 to 4. State 2 with code 3 is thus 6
  // + 1 = 7. State 0 writes all four states.
  EXPECT_EQ(cases(0, 1), (std::vector<int>{12, 13, 14, 15}));
  EXPECT_EQ(cases(0, 2), (std::vector<int>{0, 3, 6, 9}));
  EXPECT_EQ(cases(3, 1), (std::vector<int>{14}));
  EXPECT_EQ(cases(3, 4), (std::vector<int>{2}));
  EXPECT_EQ(cases(1, 2), (std::vector<int>{3}));
  EXPECT_EQ(cases(2, 3), (std::vector<int>{7}));
  EXPECT_EQ(cases(4, 1), (std::vector<int>{15}));
  EXPECT_EQ(cases(4, 4), (std::vector<int>{11}));
  // A state or code outside the known range writes nothing.
  EXPECT_TRUE(cases(5, 1).empty());
  EXPECT_TRUE(cases(0, 5).empty());
}

TEST(FusionnerEtatsLien, TableEntriesReplaceValues) {
  table_etats_lien t;
  // State 3 with code 1 is entry 14; the other entries stay empty and must let the values of the
  // list through.
  ecrire_table_etats_lien(t, 3, 1, "#00ff00");
  std::string liste;
  for (int i = 0; i < 16; ++i) liste += "v" + std::to_string(i) + "**";
  const auto valeurs = decouper_etats_lien(fusionner_etats_lien(t, liste));
  EXPECT_EQ(valeurs[14], "#00ff00");
  EXPECT_EQ(valeurs[13], "v13");
}

// Follows two elements through four edits. Each result is looked up by its formatting first, and a
// temporary style is made only when neither the site nor the session has one like it.
TEST_F(StylesLocaux, EditsMakeTemporaryStylesNumberedFromZeroAndShared) {
  etat.selection_elements = {{"l_0bf", "style1"}, {"l_1lf", "style1"}};
  editer(5, "20pt");
  // Two elements of the same class and edit share one temporary style.
  EXPECT_EQ(etat.selection_elements[0].texte_b, "T0");
  EXPECT_EQ(etat.selection_elements[1].texte_b, "T0");
  // The next edit starts from T0: the element keeps both changes.
  editer(1, "#0000FF");
  EXPECT_EQ(etat.selection_elements[0].texte_b, "T1");
  const ref_style t1 = etat.dico_styles_provisoires.at(".T1");
  EXPECT_EQ(t1->T640, "20pt");
  EXPECT_EQ(t1->COULEUR, "#0000FF");
  // Back to an existing formatting: the site's style, no new temporary style.
  editer(5, "12pt");
  editer(1, "#FF0000");
  EXPECT_EQ(etat.selection_elements[0].texte_b, "style2");
  // T0 is 20pt black, T1 is 20pt blue and T2 is 12pt blue, the step between the last two edits.
  // The final formatting, 12pt red, is style2 and adds none.
  EXPECT_EQ(etat.dico_styles_provisoires.size(), 3u);
}

TEST_F(StylesLocaux, WeightStyleDecorationAreLowerCased) {
  preparer_gabarit(etat, 2, "BOLD");
  EXPECT_EQ(etat.style_edition_locale.GRAS, "bold");
  preparer_gabarit(etat, 1, "#ABCDEF");
  EXPECT_EQ(etat.style_edition_locale.COULEUR, "#ABCDEF");
  // Preparing the second edit empties the first, so a template carries one property at a time and
  // cannot bring an old one along.
  EXPECT_TRUE(etat.style_edition_locale.GRAS.empty());
}

TEST_F(StylesLocaux, NomStyleDefinitifSkipsTakenKeys) {
  // Adds 55 styles to the two of the setup, 57 in all. The numbering goes on from that count:
  // .style58 is proposed although .style3 is free.
  for (int i = 3; i <= 57; ++i) ajouter_site(style_texte(".x" + std::to_string(i), "#1", "1pt"));
  EXPECT_EQ(nom_style_definitif(etat), ".style58");
  tables_page_locale().dico_styles_page.insert({".style58", style_texte(".style58", "", "")});
  EXPECT_EQ(nom_style_definitif(etat), ".style59");
  // A name the user gave another style is taken as well, whatever its case.
  etat_styles().noms_interface = ".style1*.Style59*.style600*";
  EXPECT_EQ(nom_style_definitif(etat), ".style60");
}

TEST_F(StylesLocaux, CommitGivesPermanentKeysAndOneLevel) {
  etat.selection_elements = {{"l_0bf", "style1"}, {"l_1lf", "style1"}};
  editer(5, "30pt");  // T0
  // Moves the second element to another base, so that the same size edit gives two formattings,
  // one black and one red.
  etat.selection_elements[1].texte_b = "style2";
  editer(5, "31pt");  // l_0bf: T1 from T0; l_1lf: T2 from style2
  // Temporary classes T1 and T2 are different classes.
  std::vector<fiche_deux_textes> poser;
  // Gives the temporary styles in use permanent keys, opens a new level with the selection's
  // classes, and returns in poser the elements whose class must be replaced in the displayed page.
  ASSERT_TRUE(valider_session(etat, niveaux, annules, poser));
  EXPECT_EQ(niveaux, 2);
  ASSERT_EQ(poser.size(), 2u);
  EXPECT_EQ(poser[0], (fiche_deux_textes{"l_0bf", "style3"}));
  EXPECT_EQ(poser[1], (fiche_deux_textes{"l_1lf", "style4"}));
  // Level 1 is the new one. The third element was not selected and carries its class over from
  // level 0.
  EXPECT_EQ(classe_niveau(etat.tableau_elements_page[0], 1), "style3");
  EXPECT_EQ(classe_niveau(etat.tableau_elements_page[2], 1), "style1");
  const auto& page = tables_page_locale().dico_styles_page;
  ASSERT_TRUE(page.contains(".style3"));
  EXPECT_EQ(page.at(".style3")->FAUX_NOM_INTERFACE, ".style3");
  EXPECT_TRUE(etat.dico_styles_provisoires.empty());
  EXPECT_EQ(etat.page_locale_modifiee, -1);
  EXPECT_TRUE(etat_projet().projet_modifie);
  // Dropped temporary styles (T0) leave no signature behind.
  for (const auto& [signature, cle] : etat_styles().dico_signatures)
    EXPECT_FALSE(cle.starts_with(".T")) << signature;
  // Nothing edited since: no second commit.
  EXPECT_FALSE(valider_session(etat, niveaux, annules, poser));
  EXPECT_EQ(niveaux, 2);
}

TEST_F(StylesLocaux, CommitOfApplyOnlyOpensALevelAndKeepsSiteClasses) {
  etat.selection_elements = {{"l_0bf", "style2"}};
  // Set by hand because editer is not used: applying an existing style counts as an edit too.
  etat.session_locale_modifiee = -1;
  std::vector<fiche_deux_textes> poser;
  ASSERT_TRUE(valider_session(etat, niveaux, annules, poser));
  // The element already shows style2, a permanent class, so nothing in the displayed page has to
  // be renamed.
  EXPECT_TRUE(poser.empty());
  EXPECT_EQ(niveaux, 2);
  EXPECT_EQ(classe_niveau(etat.tableau_elements_page[0], 1), "style2");
  // style1 became style2: a change the page and the project must save.
  EXPECT_EQ(etat.page_locale_modifiee, -1);
  EXPECT_TRUE(etat_projet().projet_modifie);
}

TEST_F(StylesLocaux, LinkFlagEditsOnlyLinkStates) {
  auto lien = style_texte(".style5", "", "12pt");
  lien->CUMULGISC = "";
  // Sixteen values, each closed by two stars; the last four are the colours of the link states.
  for (int i = 0; i < 16; ++i) lien->CUMULGISC += (i >= 12 ? "#000000" : "normal") + std::string("**");
  ajouter_site(lien);
  etat.mode_lien_local = -1;
  etat.etat_lien_local = 2;  // hover
  etat.selection_elements = {{"l_2af", "style5"}};
  editer(1, "#FF00FF");
  const ref_style t = etat.dico_styles_provisoires.at(".T0");
  const auto v = decouper_etats_lien(t->CUMULGISC);
  // State 2 with code 1 is entry 12 + 2 - 1 = 13. The neighbouring state keeps its colour, and the
  // style's plain colour stays empty because in link mode the edit goes to the list of states.
  EXPECT_EQ(v[13], "#FF00FF");
  EXPECT_EQ(v[12], "#000000");
  EXPECT_TRUE(t->COULEUR.empty());
}

TEST_F(StylesLocaux, PageClassesUnknownToTheSite) {
  const auto page_style = style_texte(".style9", "#1", "1pt");
  tables_page_locale().dico_styles_page.insert({".style9", page_style});
  etat.tableau_elements_page[1].classes_niveaux = {"style9"};
  etat.tableau_elements_page[2].classes_niveaux = {"style9"};
  const auto classes = recenser_classes_page(etat, 0);
  // The first element's style1 is a site style and is left out; style9, used by two elements, is
  // listed once.
  ASSERT_EQ(classes.size(), 1u);
  EXPECT_EQ(classes.at(".style9"), page_style);
  // The key joins the property values without separators, so a change in their order or number
  // changes every grouping. style_texte sets just two of the three "normal" values.
  EXPECT_EQ(cle_regroupement_style(*page_style, critere::style),
            "1ptarialnormalnormalnone#1transparent");
}
