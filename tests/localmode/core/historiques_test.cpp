// The histories never drop an edit: the Local commit marks every class
// change for saving, split-off parts follow their element through Undo and
// Redo, a push after undone entries drops them whatever happened between,
// and undo and redo give each style of a change its own values.
//
// One table of user walks on the core tables; each walk checks what it must.
#include <gtest/gtest.h>

#include <functional>

#include "editors/core/annulation.h"
#include "editors/core/annulation_moteur.h"
#include "localmode/core/etat_local.h"
#include "localmode/core/scission.h"
#include "localmode/core/styles_locaux.h"
#include "localmode/core/table_elements.h"
#include "site/core/analyse_programme.h"
#include "site/core/pages.h"
#include "styles/proprietes_styles.h"
#include "styles/registre_de_test.h"
#include "styles/tables_voisines.h"

using namespace cassora;

namespace {

ref_style ajouter_style(const std::string& cle, const std::string& couleur,
                        const std::string& liens = {}) {
  test::Valeurs v;
  v.COULEUR = couleur;
  auto s = std::make_shared<style>(test::style_valeurs(cle, 10, v));
  s->CUMULGISC = liens;
  etat_styles().dico_styles.ajouter_a_la_fin(cle, s);
  etat_styles().dico_signatures[signature_style(*s)] = cle;
  return s;
}

// A link-state list whose four colours are `couleur`.
std::string liste_lien(const std::string& couleur) {
  std::string liste;
  for (int i = 0; i < 16; ++i) liste += (i >= 12 ? couleur : std::string("normal")) + "**";
  return liste;
}

// The Local page: three runs of class style1, one history level.
struct PageLocale {
  EtatLocal etat;
  std::int16_t niveaux = 1, annules = 0;

  PageLocale() {
    charger_table_elements(etat, "l_0bf#style1*5\xC2\xB5l_1lf#style1*7\xC2\xB5l_5lf#style1*11\xC2\xB5",
                           niveaux, annules);
  }
  // One session: a property edit on the elements, then its end.
  void session(const std::vector<std::string>& ids, std::int16_t code, const std::string& valeur) {
    etat.selection_elements.clear();
    for (const std::string& id : ids)
      etat.selection_elements.push_back(
          {id, classe_niveau(etat.tableau_elements_page[static_cast<std::size_t>(
                                 chercher_element_page(etat.tableau_elements_page, id))],
                             static_cast<std::int16_t>(niveaux - annules - 1))});
    preparer_gabarit(etat, code, valeur);
    etat.session_locale_modifiee = -1;
    for (auto& paire : etat.selection_elements)
      paire.texte_b = cle_style_modifie(etat, paire.texte_b).substr(1);
    std::vector<fiche_deux_textes> poser;
    valider_session(etat, niveaux, annules, poser);
  }
  const std::string& classe(const std::string& id, std::int16_t niveau) const {
    return classe_niveau(
        etat.tableau_elements_page[static_cast<std::size_t>(chercher_element_page(etat.tableau_elements_page, id))],
        niveau);
  }
};

// A change made as the global modes make it, pushed into the mode's history.
void changer(const std::vector<std::string>& noms, std::int16_t code, const std::string& valeur,
             std::int16_t mode = 2) {
  const ResultatModification r = modifier_propriete_styles(etat_styles(), noms, code, valeur, false,
                                                           [] { return std::int16_t(0); });
  fiche_annulation f;
  f.action_annulation = r.action;
  f.valeur_avant = r.valeur_avant;
  f.valeur_apres = r.valeur_apres;
  f.valeurs_avant = r.valeurs_avant;
  f.valeurs_apres = r.valeurs_apres;
  f.styles_concernes = noms;
  empiler_annulation(f, mode);
}

// A pick of k rows in the history list.
void choisir(bool annuler, std::int16_t k) {
  EtatAnnulation& e = etat_annulation();
  e.niveaux_annules_avant = e.niveaux_annules;
  e.niveaux_annules = static_cast<std::int16_t>(e.niveaux_annules + (annuler ? k : -k));
  appliquer_entrees_annulation(annuler, k);
}

std::string couleur(const std::string& cle) { return etat_styles().dico_styles.trouver(cle)->COULEUR; }

struct CasHistorique {
  const char* nom;
  std::function<void()> parcours;
};

class Historiques : public testing::TestWithParam<CasHistorique> {
 protected:
  void SetUp() override {
    etat_styles() = EtatStyles{};
    tables_page_locale() = TablesPageLocale{};
    etat_projet() = EtatProjet{};
    etat_annulation() = EtatAnnulation{};
    ajouter_style(".style1", "#000000");
    ajouter_style(".style2", "#FF0000");
    ajouter_style(".style3", "#0000FF");
  }
};

const CasHistorique cas_historiques[] = {
    {"LocalEditToAnExistingStyleIsSaved",
     [] {
       PageLocale page;
       page.session({"l_1lf"}, 1, "#FF0000");  // style1 made red: style2 exactly
       EXPECT_EQ(page.classe("l_1lf", 1), "style2");
       EXPECT_TRUE(page.etat.dico_styles_provisoires.empty());
       EXPECT_EQ(page.etat.page_locale_modifiee, -1);
       EXPECT_TRUE(etat_projet().projet_modifie);
     }},
    {"LocalSessionBackToTheSameClassesMarksNothing",
     [] {
       PageLocale page;
       page.etat.selection_elements = {{"l_1lf", "style1"}};
       page.etat.session_locale_modifiee = -1;  // edited, then edited back
       std::vector<fiche_deux_textes> poser;
       ASSERT_TRUE(valider_session(page.etat, page.niveaux, page.annules, poser));
       EXPECT_EQ(page.etat.page_locale_modifiee, 0);
       EXPECT_FALSE(etat_projet().projet_modifie);
     }},
    {"SplitWhileUndoneKeepsTheRedoOfItsParts",
     [] {
       PageLocale page;
       page.session({"l_5lf"}, 1, "#0000FF");  // level 1: style3
       page.annules = 1;                        // undone: the page shows style1
       std::int32_t dernier = 8;
       const PlanScission plan = planifier_scission(scission::deux, "l_5lf", dernier);
       enregistrer_scission(page.etat.tableau_elements_page, page.niveaux, scission::deux, plan,
                            "style1", "Hel", "lo wo", "rld");
       for (const std::string& id : {plan.id_avant, plan.id_garde, plan.id_apres}) {
         EXPECT_EQ(page.classe(id, 0), "style1") << id;
         EXPECT_EQ(page.classe(id, 1), "style3") << id;
       }
       // Redo brings level 1 back for the element and both parts.
       page.annules = 0;
       EXPECT_EQ(changements_de_niveau(page.etat.tableau_elements_page, 1, 0).size(), 3u);
     }},
    {"PushAfterUndoAndModeChangeDropsTheUndone",
     [] {
       for (const char* c : {"#111111", "#222222", "#333333"}) changer({"style1"}, 1, c);
       choisir(true, 2);
       EXPECT_EQ(couleur(".style1"), "#111111");
       etat_annulation().historique_a_reprendre = -1;  // to Global Hover and back
       changer({"style2"}, 1, "#444444");
       EXPECT_EQ(etat_annulation().historique_liste.size(), 2u);
       EXPECT_TRUE(lignes_historique(false).empty());
       // Undoing everything never brings an undone colour back.
       choisir(true, 2);
       EXPECT_EQ(couleur(".style1"), "#000000");
       EXPECT_EQ(couleur(".style2"), "#FF0000");
     }},
    {"UndoAndRedoGiveEachStyleItsOwnValues",
     [] {
       changer({"style1", "style2", "gone", "style3"}, 1, "#00FF00");
       choisir(true, 1);
       EXPECT_EQ(couleur(".style1"), "#000000");
       EXPECT_EQ(couleur(".style2"), "#FF0000");
       EXPECT_EQ(couleur(".style3"), "#0000FF");
       choisir(false, 1);
       for (const char* c : {".style1", ".style2", ".style3"}) EXPECT_EQ(couleur(c), "#00FF00") << c;
     }},
    {"RedoOfALinkStateChangeGivesEachLinkItsOwnList",
     [] {
       const auto a = ajouter_style(".style4", "", liste_lien("#000001"));
       const auto b = ajouter_style(".style5", "", liste_lien("#000002"));
       b->CUMULGISC.replace(0, 8, "bold**");  // b's link state differs in weight too
       const std::string a_avant = a->CUMULGISC, b_avant = b->CUMULGISC;
       changer({"style4", "style5"}, 1, "#ABCDEF");
       const std::string a_apres = a->CUMULGISC, b_apres = b->CUMULGISC;
       ASSERT_NE(a_apres, b_apres);
       choisir(true, 1);
       EXPECT_EQ(a->CUMULGISC, a_avant);
       EXPECT_EQ(b->CUMULGISC, b_avant);
       choisir(false, 1);
       EXPECT_EQ(a->CUMULGISC, a_apres);
       EXPECT_EQ(b->CUMULGISC, b_apres);
     }},
};

}  // namespace

TEST_P(Historiques, NoEditIsDropped) { GetParam().parcours(); }

INSTANTIATE_TEST_SUITE_P(Parcours, Historiques, testing::ValuesIn(cas_historiques),
                         [](const testing::TestParamInfo<CasHistorique>& i) {
                           return std::string(i.param.nom);
                         });
