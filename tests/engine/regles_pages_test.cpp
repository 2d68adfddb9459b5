// Style rules through whole analysis runs: the real tag handling, text runs
// and rule readers wired into the page pass, over pages of a work folder
// and sheets of a site folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "analyse_outils.h"
#include "engine/analyse_site.h"
#include "engine/ancien_projet.h"
#include "engine/attributs_balise.h"
#include "engine/balise.h"
#include "engine/regles_css.h"
#include "engine/reinitialisation.h"
#include "engine/style_liens.h"
#include "site/core/analyse_programme.h"

namespace cassora::test {
namespace {

// Connects the real tag handling and rule readers to the service slots that the page pass calls,
// so that a test checks the written pages and the style dictionary after a complete run. The base
// class is set up first and torn down last, with the rules reset in between while its surroundings
// still exist.
class ReglesPages : public AnalyseTest {
 protected:
  void SetUp() override {
    AnalyseTest::SetUp();
    site_ = poser_dossier_site();
    ServicesPage& s = services_page();
    s.traiter_balise = cassora::traiter_balise;
    // The returned text is what the pass writes back in place of the block, so the wrapper has to
    // hand it on.
    s.lire_regles_css = [](ProjetAnalyse& projet, PageAnalyse& page, const std::string& bloc) {
      return cassora::lire_regles_css(projet, page, bloc);
    };
    s.reinitialiser_etat_page = cassora::reinitialiser_etat_page;
    s.composer_style_lien = [](const EtatFormat& format, fiche_format& resultat) {
      cassora::composer_style_lien(format, resultat);
    };
    s.signature_body = [](const PageAnalyse& page) { return page.attributs.signature_body; };
    s.lire_ancienne_feuille = cassora::lire_ancienne_feuille;
    s.reinitialiser_regles_analyse = cassora::reinitialiser_regles_analyse;
  }
  void TearDown() override {
    reinitialiser_regles_analyse(projet_analyse_programme());
    AnalyseTest::TearDown();
  }

  // The key of the only style whose colour is the given one.
  static std::string style_de_couleur(const std::string& couleur) {
    // Goes through the whole dictionary: an unknown colour gives an empty key, and if several
    // styles shared the colour, the last one would be returned. Tests check for an empty key
    // before they look the style up.
    std::string cle;
    for (const auto& entree : etat_styles().dico_styles)
      if (entree.fiche->COULEUR == couleur) cle = entree.cle;
    return cle;
  }

  static std::string html(const std::string& tete, const std::string& corps) {
    return "<html><head><title>t</title>" + tete + "</head><body>" + corps + "</body></html>";
  }

  fs::path site_;
};

TEST_F(ReglesPages, StyleBlockRulesStyleTheRunsAndLeaveTheBlockRebuilt) {
  poser_pages({{"index.htm", html("<style>\n.a {color: red; margin: 0} .b {color: blue}\n</style>",
                                  "<p class=\"b\">Hi</p><p class=\"a\">Yo</p>")}});
  ASSERT_TRUE(analyser_site(projet_analyse_programme(), page_analyse_programme()));
  const std::string ecrite = page_ecrite("index.htm");
  EXPECT_NE(ecrite.find("<style>\n.a{margin: 0}\n</style>"), std::string::npos) << ecrite;
  EXPECT_EQ(ecrite.find(".b"), std::string::npos) << ecrite;
  // The rule for "b" was absorbed completely, so the class leaves the tag. Class "a" must stay,
  // because its margin is still in the block.
  EXPECT_EQ(ecrite.find("class=\"b\""), std::string::npos) << ecrite;
  EXPECT_NE(ecrite.find("<p class=\"a\">"), std::string::npos) << ecrite;

  const std::string bleu = style_de_couleur("#0000FF");
  ASSERT_FALSE(bleu.empty());
  // The volume counts the text carrying the style: "Hi" makes 2.
  EXPECT_EQ(etat_styles().dico_styles.trouver(bleu)->VOLUMEOCTETS, 2);
  // Dictionary keys start with the dot of the selector, which the class attribute does not have.
  EXPECT_NE(ecrite.find("class=\"" + bleu.substr(1) + "\""), std::string::npos) << ecrite;
  EXPECT_FALSE(style_de_couleur("#FF0000").empty());
}

// Pages that each define the same class in their own block (as web editors
// wrote ".style1" page by page): a page's rules replace an earlier page's
// for that class, and add up within the page, as in CSS.
TEST_F(ReglesPages, EachPagesOwnRuleForAClassHoldsOnThatPage) {
  poser_pages(
      {{"a.htm", html("<style>.s1 {color: #FF0000; font-weight: bold}</style>",
                      "<p><span class=\"s1\">rouge gras</span></p>")},
       {"b.htm", html("<style>.s1 {color: #0000FF} .s1 {font-style: italic}</style>",
                      "<p><span class=\"s1\">bleu penche</span></p>")}});
  ASSERT_TRUE(analyser_site(projet_analyse_programme(), page_analyse_programme()));
  const std::string rouge = style_de_couleur("#FF0000");
  const std::string bleu = style_de_couleur("#0000FF");
  ASSERT_FALSE(rouge.empty());
  ASSERT_FALSE(bleu.empty());
  EXPECT_EQ(etat_styles().dico_styles.trouver(rouge)->GRAS, "bold");
  // Were the first page's record still in force, its bold would show here. The italic comes from
  // the second rule of the same block, which adds to the first instead of replacing it.
  EXPECT_EQ(etat_styles().dico_styles.trouver(bleu)->GRAS, "normal");
  EXPECT_EQ(etat_styles().dico_styles.trouver(bleu)->ITALIQUE, "italic");
}

TEST_F(ReglesPages, UnmodelledRuleKeepsItsClassOnThePage) {
  poser_pages({{"index.htm", html("<style>.b {color: blue} .b > i {margin: 0}</style>",
                                  "<p class=\"b\">Hi <i>there</i></p>")}});
  ASSERT_TRUE(analyser_site(projet_analyse_programme(), page_analyse_programme()));
  const std::string ecrite = page_ecrite("index.htm");
  EXPECT_NE(ecrite.find(".b > i {margin: 0}"), std::string::npos) << ecrite;
  // The kept rule ".b > i" needs the class on the paragraph. The colour is still absorbed into a
  // style, so the tag keeps its class while its text is styled by the program.
  EXPECT_NE(ecrite.find("<p class=\"b\">"), std::string::npos) << ecrite;
  EXPECT_FALSE(style_de_couleur("#0000FF").empty());
}

TEST_F(ReglesPages, LinkedSheetsAreReadFromTheSiteAndMissingOnesReportedOncePerPage) {
  // The same sheet lies in both folders: the site copy must come through unchanged, and the work
  // copy is the one rewritten without its colour.
  ecrire_fichier(site_ / "style.css", "p {color: red; margin: 0}\r\n");
  ecrire_fichier(travail_ / "style.css", "p {color: red; margin: 0}\r\n");
  const std::string liens =
      "<link rel=\"stylesheet\" href=\"style.css\">"
      "<link rel=\"stylesheet\" href=\"absent.css\">"
      "<link rel=\"stylesheet\" href=\"print.txt\">";
  const std::string liens_sous =
      "<link rel=\"stylesheet\" href=\"../style.css\">"
      "<link rel=\"stylesheet\" href=\"../absent.css\">";
  // The script makes the pages get a preview scan as well.
  poser_pages({{"sub/page.htm", html(liens_sous + "<script>x()</script>", "<p>Deep</p>")},
               {"index.htm", html(liens + "<script>x()</script>", "<p>Hi</p>")}});
  ASSERT_TRUE(analyser_site(projet_analyse_programme(), page_analyse_programme()));

  EXPECT_EQ(lire_fichier(travail_ / "style.css"), "p{margin: 0}\r\n");
  EXPECT_EQ(lire_fichier(site_ / "style.css"), "p {color: red; margin: 0}\r\n");
  const auto manquantes = fenetres_.appels_commencant_par("rapport ");
  const auto absentes =
      std::count_if(manquantes.begin(), manquantes.end(),
                    [](const std::string& l) { return l.find("|2|") != std::string::npos; });
  // Two pages each miss one sheet. The script brings a second scan of each page, and a report from
  // both scans would make four. The link to "print.txt" adds no such report.
  EXPECT_EQ(absentes, 2);
  EXPECT_NE(
      std::find(manquantes.begin(), manquantes.end(), "rapport sub/page.htm|2|1 Ko|../absent.css"),
      manquantes.end());
  EXPECT_NE(std::find(manquantes.begin(), manquantes.end(), "rapport index.htm|2|1 Ko|absent.css"),
            manquantes.end());
  const std::string rouge = style_de_couleur("#FF0000");
  ASSERT_FALSE(rouge.empty());
  // "Deep" and "Hi" make 4 + 2: the sheet styles both pages, whether reached as "../style.css"
  // from the subfolder or directly.
  EXPECT_EQ(etat_styles().dico_styles.trouver(rouge)->VOLUMEOCTETS, 6);
  // Confirms that the preview scan took place; without it, the count of reports above would prove
  // nothing about double reading.
  EXPECT_TRUE(page(0).avec_copie_apercu);
}

TEST_F(ReglesPages, FormerProjectsSheetGivesItsClassesBack) {
  const std::string feuille = std::string(
      "body,td,th,caption,h1,h2,h3,h4,h5,h6,ins,address,dfn,cite,em,strong,big,small,"
      "pre,samp,kbd,tt,code,listing,var  {font-size: 10pt; font-weight: normal ; "
      "font-style: normal; text-decoration:none ; font-family: arial ;color: #333333}\r\n"
      ".style2 {font-weight: bold ;color: #FF0000 ;}\r\n");
  ecrire_fichier(site_ / "CSScassora/cassora.css", feuille);
  // The flag and the path of the former sheet must be set before the run, which is when the link
  // in the page is recognised as that sheet.
  etat_projet().ancien_projet = true;
  etat_projet().chemin_ancienne_feuille = (site_ / "CSScassora/cassora.css").generic_string();
  poser_pages({{"index.htm",
                html("<link href=\"CSScassora/cassora.css\" rel=\"stylesheet\" type=\"text/css\">",
                     "<p>Main <span class=\"style2\">Red</span></p>")}});
  ASSERT_TRUE(analyser_site(projet_analyse_programme(), page_analyse_programme()));

  const auto& styles = etat_styles();
  const std::string principal = styles.cle_style_principal;
  ASSERT_FALSE(principal.empty());
  EXPECT_EQ(styles.dico_styles.trouver(principal)->FAUX_NOM_INTERFACE, ".MainStyle");
  // The red run goes back to its style; the main text to the main style.
  EXPECT_EQ(styles.dico_styles.trouver(".style2")->VOLUMEOCTETS, 3);
  // "Main " counts 5 with its blank before the span, and "Red" counts 3 under its former key.
  EXPECT_EQ(styles.dico_styles.trouver(principal)->VOLUMEOCTETS, 5);
  // Just the main style and ".style2" exist: the red run found its former style again, and no new
  // one was made beside it.
  EXPECT_EQ(styles.dico_styles.size(), 2u);
  const std::string ecrite = page_ecrite("index.htm");
  EXPECT_NE(ecrite.find("class=\"style2\""), std::string::npos) << ecrite;
}

}  // namespace
}  // namespace cassora::test
