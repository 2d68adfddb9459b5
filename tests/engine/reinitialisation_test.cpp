// The per-page reset: every page and every preview scan starts from the
// same state.
#include "engine/reinitialisation.h"

#include <gtest/gtest.h>

#include "balise_fixture.h"
#include "engine/attributs_balise.h"
#include "engine/balise.h"
#include "engine/texte_runs.h"
#include "site/core/analyse_programme.h"

namespace cassora {
namespace {

using test::BaliseTest;
using test::fiche;

using Reinitialisation = BaliseTest;

// These tests fill the engine's shared state, reset it, and then check either the state itself or
// the runs that the next scan produces. The state sits behind global accessors such as
// etat_balise() and etat_format(), so a field missed by the reset leaks into the next page.
// analyser() starts its page from a reset state, while balayer() scans over the state as it
// stands. Rules for a test are therefore registered after an explicit reinitialiser_etat_page()
// and then read with balayer(). The reset is not total: class rules and the font tags already read
// outlive it.
TEST_F(Reinitialisation, StartsFromTheBuiltInState) {
  // A page that leaves everything open and changed.
  analyser(
      "<html><head><base href=\"x/\"><meta name=\"generator\" content=\"e\"></head>"
      "<body text=\"#333333\" vlink=\"#00ff00\"><table><font color=\"red\" class=\"f\">"
      "<b class=\"b\"><div class=\"d\"><span style=\"color:blue\"><a href=\"x.htm\">"
      "<i>x");
  // The page has no applet, no object and no content-type meta tag, so these fields are set by
  // hand. Left at their initial values, they would pass the checks below even if the reset skipped
  // them.
  etat_balise().applet_remplacee = true;
  etat_balise().objet_remplace = true;
  etat_balise().meta_type_vue = true;
  etat_balise().jeu_caracteres_declare = "koi8-r";
  // Proves that the page really left traces; without this the checks for empty containers after
  // the reset would prove nothing.
  ASSERT_FALSE(etat_balise().polices_lues.lectures.empty());
  ASSERT_FALSE(etat_balise().tables_ouvertes.empty());
  ASSERT_EQ(etat_balise().couleur_texte_document, "#333333");
  etat_texte_runs().compteur_ll = 3;
  etat_texte_runs().lien_deja_marque = true;
  etat_styles().page_nouveaux_styles = true;
  etat_balayage().retirer_span_lien_interne = true;
  etat_liens().lien_dans_span_classe = true;

  reinitialiser_etat_page(projet_analyse_programme(), page_analyse_programme());

  EXPECT_EQ(etat_balise().balise_base, "");
  EXPECT_FALSE(etat_balise().base_deplacee);
  EXPECT_FALSE(etat_balise().meta_generateur_vue);
  EXPECT_FALSE(etat_balise().applet_remplacee);
  EXPECT_TRUE(etat_balise().pile_polices.empty());
  EXPECT_TRUE(etat_balise().pile_presentation.empty());
  EXPECT_FALSE(etat_balise().objet_remplace);
  EXPECT_FALSE(etat_balise().meta_type_vue);
  EXPECT_EQ(etat_balise().jeu_caracteres_declare, "");
  EXPECT_TRUE(etat_balise().tables_ouvertes.empty());
  EXPECT_TRUE(etat_balise().cellules_ouvertes.empty());
  EXPECT_EQ(etat_balise().nombre_cellules_ouvertes, 0u);
  EXPECT_EQ(etat_balise().couleur_texte_document, "#000000");
  // The font tags read stay: their readings are checked against the page
  // where they are met again.
  EXPECT_NE(etat_balise().polices_lues.balises.numero("<font color=\"red\" class=\"f\">"), 0u);
  const EtatAttributs& a = etat_attributs();
  EXPECT_TRUE(a.pile_elements.empty());
  EXPECT_TRUE(a.pile_spans.empty());
  EXPECT_EQ(a.chemin_elements, "");
  const EtatPassePage& p = etat_passe_page();
  // One assertion covers four flags: it fails as soon as one of them is still set.
  EXPECT_FALSE(p.balise_html_vue || p.fin_head_vue || p.balise_body_vue || p.page_deja_traitee);
  const EtatTexteRuns& t = etat_texte_runs();
  EXPECT_EQ(t.compteur_ll, 0);
  EXPECT_FALSE(t.lien_deja_marque);
  // The start of a page counts as the place after a block, so the reset value here is true, unlike
  // the flags around it.
  EXPECT_TRUE(t.apres_bloc);
  EXPECT_FALSE(etat_styles().page_nouveaux_styles);
  EXPECT_FALSE(etat_balayage().retirer_span_lien_interne);
  EXPECT_FALSE(etat_liens().lien_dans_span_classe);

  const EtatFormat& f = etat_format();
  EXPECT_FALSE(f.dans_lien);
  EXPECT_TRUE(f.dans_table);  // lasts until a table end tag
  EXPECT_EQ(f.defauts.couleur_defaut, "#000000");
  EXPECT_EQ(f.pile_couleur, "#000000");
  EXPECT_EQ(f.pile_graisse, "normal");
  // The record is compared whole, so the fields not set here must still have their default values
  // too, such as an empty list of link states.
  fiche_format attendu;
  attendu.selecteur = "NULL";
  attendu.famille_police = "\"times new roman\"";
  attendu.couleur_texte = "#000000";
  attendu.couleur_fond = "transparent";
  attendu.graisse = "normal";
  attendu.style_police = "normal";
  attendu.decoration = "none";
  attendu.taille_police = "12pt";
  EXPECT_EQ(f.format_texte, attendu);
  EXPECT_EQ(f.format_courant, attendu);
  // The built-in tag rules are back and nothing else: "p" is not among them, so a page rule for it
  // that survived would make 59.
  EXPECT_EQ(f.selecteurs_balises.taille(), 58u);
  // Weight and style are empty in each of the four states, and only the underline and the colours
  // are given. The empty entries are filled when a link is composed, from the text around it.
  EXPECT_EQ(f.format_lien_page.etats_lien,
            "****underline******underline******underline******underline**"
            "#FF0000**#0000FF**#0000FF**#8B008B**");
}

// A vector that is merely cleared keeps its buffer, so the test looks at capacity and not at size.
// One huge page would otherwise hold its memory for the whole run.
TEST_F(Reinitialisation, RoomOfAPageOfThousandsOfOpenTagsIsLetGo) {
  std::string page = "<html><body>";
  for (int i = 0; i < 5000; ++i) page += "<font color=\"red\"><b>x";
  analyser(page);
  ASSERT_GE(etat_balise().pile_polices.capacity(), 5000u);
  reinitialiser_etat_page(projet_analyse_programme(), page_analyse_programme());
  EXPECT_EQ(etat_balise().pile_polices.capacity(), 0u);
  EXPECT_EQ(etat_balise().pile_presentation.capacity(), 0u);
}

TEST_F(Reinitialisation, UnclosedTagsOfOnePageDoNotReachTheNext) {
  analyser("<b class=\"x\"><font class=\"f\"><span style=\"color:red\">a");
  // The end tags for font and b are dropped although this page never opened them, while the span's
  // end tag stays because no span of this page is open. The run must not be bold or red from the
  // page before.
  EXPECT_EQ(analyser("</span></font></b>b<br>"), "</span>b<br>");
  EXPECT_EQ(run(0).format.graisse, "normal");
  EXPECT_EQ(run(0).format.couleur_texte, "#000000");
}

TEST_F(Reinitialisation, LinkBackgroundOfOnePageIsGoneOnTheNext) {
  reinitialiser_etat_page(projet_analyse_programme(), page_analyse_programme());
  fiche_format regle = fiche("#00FF00");
  regle.couleur_fond = "#FFFF00";
  // Registered after the reset, which empties the id rules, and read by balayer(), which keeps
  // them.
  etat_format().selecteurs_id.enregistrer("#n", regle);
  balayer("<a href=\"x.htm\" id=\"n\">A</a><br>");
  EXPECT_EQ(run(0).format_lien.couleur_fond, "#FFFF00");
  // The same markup now goes through a reset first: the id rule is gone, and so is the yellow it
  // had put into the page's link formatting.
  analyser("<a href=\"x.htm\" id=\"n\">A</a><br>");
  EXPECT_EQ(run(0).format_lien.couleur_fond, "transparent");
}

TEST_F(Reinitialisation, TagRulesLastOnePageClassRulesTheWholeRun) {
  reinitialiser_etat_page(projet_analyse_programme(), page_analyse_programme());
  etat_format().selecteurs_balises.enregistrer("p", fiche("#FF0000"));
  etat_format().selecteurs_classes.enregistrer(".c", fiche("#00FF00"));
  etat_format().selecteurs_contextuels.enregistrer(".c p", fiche("#0000FF"));
  // An empty colour leaves the colour unset, so this rule carries a weight only.
  etat_format().selecteurs_liens.enregistrer("a", fiche("", "bold"));
  etat_format().selecteurs_id.enregistrer("#i", fiche("", "bold"));
  balayer("<p>x<br>");
  EXPECT_EQ(run(0).format.couleur_texte, "#FF0000");

  // The preview scan of the same page starts again from the same state.
  reinitialiser_etat_page(projet_analyse_programme(), page_analyse_programme());
  const EtatFormat& f = etat_format();
  EXPECT_FALSE(f.selecteurs_balises.contient("p"));
  EXPECT_EQ(f.selecteurs_contextuels.taille(), 0u);
  EXPECT_EQ(f.selecteurs_liens.taille(), 0u);
  EXPECT_EQ(f.selecteurs_id.taille(), 0u);
  EXPECT_TRUE(f.selecteurs_classes.contient(".c"));
  // The first paragraph shows that the red tag rule is gone, the second that the class rule still
  // works without being registered again.
  balayer("<p>x<br><p class=\"c\">y<br>");
  EXPECT_EQ(run(0).format.couleur_texte, "#000000");
  EXPECT_EQ(run(1).format.couleur_texte, "#00FF00");
}

}  // namespace
}  // namespace cassora
