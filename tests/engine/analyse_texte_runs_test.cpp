// Runs of text: visibility, span and link markers, inner link spans, the
// span trace. Pages go through the page pass with the default page services
// (tags normalised, structure and link flags kept), so that the markers are
// seen as they are written into the page.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "analyse_outils.h"
#include "engine/texte_runs.h"
#include "site/core/analyse_programme.h"

namespace cassora::test {
namespace {

// ---- Visibility ---------------------------------------------------------------

struct CasVisibilite {
  const char* nom;
  std::string run;
  bool visible;
};

// Test names and failure messages show the case by its name.
inline void PrintTo(const CasVisibilite& cas, std::ostream* os) { *os << cas.nom; }

class TexteVisible : public ::testing::TestWithParam<CasVisibilite> {};

TEST_P(TexteVisible, FollowsTheRemovalOrder) {
  EXPECT_EQ(texte_visible(GetParam().run), GetParam().visible) << GetParam().run;
}

INSTANTIATE_TEST_SUITE_P(
    Runs, TexteVisible,
    ::testing::Values(CasVisibilite{"Empty", "", false}, CasVisibilite{"Blank", " ", false},
                      CasVisibilite{"Backspace", "\b", false},
                      CasVisibilite{"Nbsp", "&nbsp;", false},
                      CasVisibilite{"NbspUpperCase", "&NBSP;", false},
                      CasVisibilite{"Mixed", " &nbsp;\r\n\t&#32; &Nbsp; ", false},
                      CasVisibilite{"NbspThenWord", "&nbsp;Hello", true},
                      CasVisibilite{"Letter", "x", true}, CasVisibilite{"DigitsOnly", "32", true},
                      // Blanks go before "&#32;" is removed, so its pieces join up again.
                      CasVisibilite{"EntityCutByBlank", "&#3 2;", false},
                      // "&nbsp;" goes before the blanks: these pieces stay text.
                      CasVisibilite{"NbspCutByBlank", "&nb sp;", true},
                      // One pass per motif: what a removal forms stays.
                      CasVisibilite{"NbspFormedByRemoval", "&nb&nbsp;sp;", true},
                      CasVisibilite{"NonAsciiByte", "\xE9", true}),
    [](const auto& info) { return std::string(info.param.nom); });

// ---- Markers through the page pass -------------------------------------------

class TexteRuns : public AnalyseTest {
 protected:
  // Analyses one page with the services in force; answers what was written.
  std::string analyser(const std::string& texte) {
    poser_pages({{"p.htm", texte}});
    services_page().reinitialiser_etat_page(projet_analyse_programme(), page_analyse_programme());
    EXPECT_TRUE(traiter_page(projet_analyse_programme(), page_analyse_programme(), 0));
    return page_ecrite("p.htm");
  }

  // The page's trace, as the pass leaves it for the run to store.
  static const std::string& trace() { return etat_texte_runs().trace_elements; }

  static std::string page_body(const std::string& corps) {
    return "<html><head><title>T</title></head><body>" + corps + "</body></html>";
  }
};

TEST_F(TexteRuns, SpansCarryBlockOrLineIdsAndTheStyleClass) {
  const std::string ecrite = analyser(page_body("<p>Un <i>deux</i></p><p>trois</p>"));
  EXPECT_NE(ecrite.find("<p><span id=\"l_0bf\" class=\"style1\">Un </span><i>"
                        "<span id=\"l_1lf\" class=\"style2\">deux</span></i></p>"
                        "<p><span id=\"l_2bf\" class=\"style1\">trois</span></p>"),
            std::string::npos)
      << ecrite;
  EXPECT_EQ(trace(), "l_0bf#style1*3\xC2\xB5l_1lf#style2*4\xC2\xB5l_2bf#style1*5\xC2\xB5");
  EXPECT_EQ(page(0).nombre_balises_texte, 3);
}

TEST_F(TexteRuns, LengthCountsBlanksAndEntities) {
  analyser(page_body("<p>&nbsp;Hello</p>"));
  EXPECT_EQ(trace(), "l_0bf#style1*11\xC2\xB5");
  EXPECT_EQ(etat_styles().dico_styles.trouver(".style1")->VOLUMEOCTETS, 11);
}

TEST_F(TexteRuns, InvisibleRunsGetNothing) {
  const std::string corps = "<p> &nbsp;\n\t&#32; </p><p>x</p>";
  const std::string ecrite = analyser(page_body(corps));
  EXPECT_NE(ecrite.find("<p> &nbsp;\n\t&#32; </p>"), std::string::npos) << ecrite;
  EXPECT_EQ(trace(), "l_0bf#style1*1\xC2\xB5");
}

TEST_F(TexteRuns, RunsBeforeTheStructureTagsAreNotCounted) {
  // Text before the body tag, and a page whose head never closes.
  const std::string avant =
      analyser("<html><head><title>T</title></head>Avant<body></body></html>");
  EXPECT_NE(avant.find("</head>Avant<body>"), std::string::npos) << avant;
  EXPECT_FALSE(etat_texte_runs().page_avec_texte);

  const std::string sans_fin_head = analyser("<html><head><body><p>Texte</p></body></html>");
  EXPECT_NE(sans_fin_head.find("<p>Texte</p>"), std::string::npos) << sans_fin_head;
  EXPECT_EQ(page(0).nombre_balises_texte, 0);
}

TEST_F(TexteRuns, LinkStartTagTakesTheMarkerAndItsOwnIdIsRenamed) {
  const std::string ecrite =
      analyser(page_body("<p>Va <a href=\"x.htm\" id=\"top\">en haut</a> ici</p>"));
  EXPECT_NE(ecrite.find("<span id=\"l_0bf\" class=\"style1\">Va </span>"
                        "<a id=\"l_1af\" class=\"style2\" href=\"x.htm\" id1=\"top\">en haut</a>"
                        "<span id=\"l_2lf\" class=\"style1\"> ici</span>"),
            std::string::npos)
      << ecrite;
  EXPECT_NE(trace().find("l_1af#style2*7\xC2\xB5"), std::string::npos);
  EXPECT_FALSE(etat_styles().dico_styles.trouver(".style2")->CUMULGISC.empty());
}

// A tag whose name begins with "a" between the link's start tag and its
// first run stays as it was: the marker rewrites the link's own tag.
class TagsBeginningWithA : public TexteRuns, public ::testing::WithParamInterface<const char*> {};

TEST_P(TagsBeginningWithA, BeforeTheLinkTextStayIntact) {
  const std::string nom = GetParam();
  const std::string balise = "<" + nom + " title=\"t\">";
  const std::string ecrite =
      analyser(page_body("<p><a href=\"x.htm\">" + balise + "Lien</" + nom + "></a></p>"));
  // (address, a text element, also gets an inner span around the text.)
  EXPECT_NE(ecrite.find("<a id=\"l_0af\" class=\"style1\" href=\"x.htm\">" + balise),
            std::string::npos)
      << ecrite;
  EXPECT_NE(ecrite.find("Lien", ecrite.find(balise)), std::string::npos) << ecrite;
}

INSTANTIATE_TEST_SUITE_P(Tags, TagsBeginningWithA,
                         ::testing::Values("abbr", "acronym", "address", "area"));

TEST_F(TexteRuns, OnlyTheLinkTagsOwnIdIsRenamed) {
  const std::string ecrite = analyser(page_body(
      "<p><a title=\"voir id=2\" href=\"p.htm?id=3\" name=\"n\"><span id=\"s\">Lien</span></a>"
      "</p>"));
  EXPECT_NE(ecrite.find("<a id=\"l_0af\" class=\"style1\" title=\"voir id=2\" "
                        "href=\"p.htm?id=3\" name=\"n\"><span id=\"s\">Lien"),
            std::string::npos)
      << ecrite;
  EXPECT_EQ(ecrite.find("id1="), std::string::npos);
}

TEST_F(TexteRuns, AnchorInsideAnOpenLinkIsNotTheLinksTag) {
  const std::string ecrite =
      analyser(page_body("<p><a href=\"x.htm\"><a name=\"n\" title=\"href=y\">Texte</a></a></p>"));
  EXPECT_NE(ecrite.find("<a id=\"l_0af\" class=\"style1\" href=\"x.htm\">"
                        "<a name=\"n\" title=\"href=y\">Texte"),
            std::string::npos)
      << ecrite;
}

TEST(RenommerIdLien, TableOfTags) {
  const std::pair<std::string, std::string> cas[] = {
      {"<a href=\"x\" id=\"t\">suite id=\"u\"", "<a href=\"x\" id1=\"t\">suite id=\"u\""},
      {"<a ID=\"t\" href=\"x\">", "<a ID1=\"t\" href=\"x\">"},
      {"<a href='id=\"q\"' id=\"t\">", "<a href='id=\"q\"' id1=\"t\">"},
      {"<a href=\"?id=3\">id=4", "<a href=\"?id=3\">id=4"},
      {"<a data-id=\"1\" xid=\"2\">", "<a data-id=\"1\" xid=\"2\">"},
      {"<a href=\"x", "<a href=\"x"},
  };
  for (const auto& [avant, apres] : cas) {
    std::string texte = avant;
    if (const std::size_t p = position_renommage_id(texte); p != std::string::npos)
      texte.insert(p, 1, '1');
    EXPECT_EQ(texte, apres) << avant;
  }
}

TEST_F(TexteRuns, LaterLinkRunsGetAnInnerSpanOnlyWhenTheyDiffer) {
  const std::string ecrite =
      analyser(page_body("<p><a href=\"x.htm\">Un <i>deux</i><b>trois</b></a></p>"));
  // "deux": italic set inside the link; "trois": bold (the italic closed).
  EXPECT_NE(ecrite.find("<a id=\"l_0af\" class=\"style1\" href=\"x.htm\">Un <i>"
                        "<span id=\"LL0\" style=\"font-style:italic\">deux</span></i><b>"
                        "<span id=\"LL1\" style=\"font-weight:bold\">trois</span></b></a>"),
            std::string::npos)
      << ecrite;
  EXPECT_EQ(trace(), "l_0af#style1*3\xC2\xB5");  // inner spans have no entry
  EXPECT_EQ(page(0).nombre_balises_texte, 1);
}

// What the first run set inside the link shapes the link's style; a later
// run without it shows the link's own value, which its inner span restates.
TEST_F(TexteRuns, LaterLinkRunWithoutTheFirstRunsFormattingTakesTheLinksOwnBack) {
  const std::string ecrite =
      analyser(page_body("<p><a href=\"x.htm\"><b>Un</b> deux <b>trois</b></a></p>"));
  EXPECT_NE(ecrite.find("<a id=\"l_0af\" class=\"style1\" href=\"x.htm\"><b>Un</b>"
                        "<span id=\"LL0\" style=\"font-weight:normal\"> deux </span><b>trois</b></a>"),
            std::string::npos)
      << ecrite;
}

// The saved sheet's body rule names the text elements (strong, em, code,
// ...): text in one opened inside a link restates the link's look, from its
// first run on. One around the link changes nothing.
TEST_F(TexteRuns, LinkRunInATextElementOfTheLinkRestatesTheLinksLook) {
  const std::string ecrite = analyser(page_body(
      "<p><a href=\"x.htm\"><strong>Un</strong> deux <em>trois</em></a> "
      "<strong><a href=\"y.htm\">quatre</a></strong></p>"));
  EXPECT_NE(ecrite.find("<strong><span id=\"LL0\" style=\"font-weight:bold;font-style:normal;"
                        "font-size:12pt;font-family:'times new roman';color:#0000FF\">Un</span>"
                        "</strong><span id=\"LL1\" style=\"font-weight:normal\"> deux </span>"
                        "<em><span id=\"LL2\" style=\"font-weight:normal;font-style:italic;"
                        "font-size:12pt;font-family:'times new roman';color:#0000FF\">trois</span>"
                        "</em></a>"),
            std::string::npos)
      << ecrite;
  EXPECT_NE(ecrite.find("<strong><a id=\"l_1af\" class=\"style1\" href=\"y.htm\">quatre</a>"
                        "</strong>"),
            std::string::npos)
      << ecrite;
}

TEST_F(TexteRuns, LaterLinkRunInAColourSetInsideTheLinkGetsThatColour) {
  services_page().reinitialiser_etat_page = [](ProjetAnalyse&, PageAnalyse&) {
    services_page_par_defaut().reinitialiser_etat_page(projet_analyse_programme(),
                                                       page_analyse_programme());
    fiche_format rouge;
    rouge.selecteur = "em";
    rouge.couleur_texte = "#CC0000";
    enregistrer_format_balise(etat_format(), rouge);
    rouge.selecteur = "/em";
    rouge.couleur_texte = "Annul";
    enregistrer_format_balise(etat_format(), rouge);
  };
  const std::string ecrite =
      analyser(page_body("<p><a href=\"x.htm\">Un <em>deux</em> trois</a></p>"));
  // em is a text element: its run restates the link's look besides.
  EXPECT_NE(ecrite.find("Un <em><span id=\"LL0\" style=\"font-weight:normal;font-style:normal;"
                        "font-size:12pt;font-family:'times new roman';color:#CC0000\">deux</span>"
                        "</em> trois</a>"),
            std::string::npos)
      << ecrite;
}

TEST_F(TexteRuns, InnerSpanAfterAnOldInnerSpanLeavesItsEndTag) {
  // The tag handler drops a left-over inner span's start tag and says so;
  // the new span takes its place, the old end tag closes it.
  services_page().traiter_balise = [](ProjetAnalyse&, PageAnalyse& page, int n) {
    services_page_par_defaut().traiter_balise(projet_analyse_programme(), page, n);
    EtatBalayage& b = etat_balayage();
    if (b.jeton_courant.vue().starts_with("<span id=\"LL")) {
      b.span_lien_interne = true;
      b.retirer_span_lien_interne = true;
    }
  };
  const std::string ecrite = analyser(
      page_body("<p><a href=\"x.htm\">Un <b><span id=\"LL5\" style=\"font-weight:bold\">deux</span>"
                "</b></a></p>"));
  EXPECT_NE(ecrite.find("<b><span id=\"LL0\" style=\"font-weight:bold\">deux</span></b>"),
            std::string::npos)
      << ecrite;
}

TEST_F(TexteRuns, LinkTagFoundInAnEarlyPieceOfTheOutput) {
  const std::string commentaire = "<!--" + std::string(6000, 'c') + "-->";
  const std::string ecrite =
      analyser(page_body("<p><a href=\"x.htm\">" + commentaire + "Loin</a></p>"));
  EXPECT_NE(ecrite.find("<a id=\"l_0af\" class=\"style1\" href=\"x.htm\">" + commentaire + "Loin"),
            std::string::npos);
  EXPECT_EQ(ecrite.size(), page_body("<p><a id=\"l_0af\" class=\"style1\" href=\"x.htm\">" +
                                     commentaire + "Loin</a></p>")
                               .size());
}

TEST_F(TexteRuns, LinkWithoutNotedTagIsWrittenUnchangedAndTriedAgain) {
  // A handler that opens the link without letting its tag go out: the first
  // run finds no tag ("NULL") and stays as it is; the next one is again a
  // first run.
  services_page().traiter_balise = [](ProjetAnalyse&, PageAnalyse& page, int n) {
    services_page_par_defaut().traiter_balise(projet_analyse_programme(), page, n);
    EtatBalayage& b = etat_balayage();
    if (b.balise_normalisee.texte_b == "a") b.jeton_courant.clear();
  };
  const std::string ecrite = analyser(page_body("<p><a href=\"x.htm\">Un<i>deux</i></a></p>"));
  EXPECT_NE(ecrite.find("<p>Un<i>deux</i></a></p>"), std::string::npos) << ecrite;
  EXPECT_EQ(page(0).nombre_balises_texte, 0);
  EXPECT_FALSE(etat_texte_runs().lien_deja_marque);
}

TEST_F(TexteRuns, SecondLinkOfAnUnclosedLinkIsALaterRun) {
  const std::string ecrite =
      analyser(page_body("<p><a href=\"a.htm\">Un <a href=\"b.htm\"><b>deux</b></p>"));
  EXPECT_NE(ecrite.find("<a id=\"l_0af\" class=\"style1\" href=\"a.htm\">Un <a href=\"b.htm\"><b>"
                        "<span id=\"LL0\" style=\"font-weight:bold\">deux</span>"),
            std::string::npos)
      << ecrite;
}

TEST_F(TexteRuns, CountersAfterTenMarkers) {
  std::string corps;
  for (int i = 0; i < 10; ++i) corps += "<p>Ligne</p>";
  analyser(page_body(corps));
  EXPECT_EQ(etat_texte_runs().compteur_elements_page, 10);
  EXPECT_GE(etat_texte_runs().dernier_numero_element, 10);
}

TEST_F(TexteRuns, LongTraceIsTheConcatenationOfItsEntries) {
  std::string corps;
  std::string attendue;
  for (int i = 0; i < 300; ++i) {
    corps += "<p>Ligne " + std::to_string(i) + "</p>";
    attendue += "l_" + std::to_string(i) + "bf#style1*" +
                std::to_string(6 + std::to_string(i).size()) + "\xC2\xB5";
  }
  analyser(page_body(corps));
  ASSERT_GT(attendue.size(), 3 * taille_bloc_trace);
  EXPECT_TRUE(trace() == attendue);
}

// The marker's number and the run's length are written by hand up to four
// digits and by std::to_chars beyond: both must give std::to_string's digits
// at every change of width (up to the widest number the page's counter can
// hold before the marker counts it). The marked run goes straight to the
// output's tail, whether it is still read in the page or was rewritten.
TEST(EcrireMarqueurSpan, NumbersAtEveryWidthAreWrittenInFull) {
  const std::string page = "run";
  for (const bool dans_la_page : {true, false}) {
    for (const int n : {0, 9, 10, 99, 100, 999, 1000, 9999, 10000, 123456, 2147483646}) {
      EtatTexteRuns etat;
      EtatBalayage balayage;
      EtatFormat format;
      etat.compteur_elements_page = n;
      etat.longueur_texte = n;
      etat.apres_bloc = false;
      if (dans_la_page)
        balayage.jeton_courant.placer(page);
      else
        balayage.jeton_courant = "run";
      balayage.sortie_courante = "<p>";
      ecrire_marqueur_span(etat, balayage, format, ".style3");
      const std::string id = "l_" + std::to_string(n) + "lf";
      EXPECT_EQ(balayage.sortie_courante, "<p><span id=\"" + id + "\" class=\"style3\">run</span>");
      EXPECT_TRUE(balayage.jeton_courant.empty());
      EXPECT_EQ(etat.trace_elements, id + "#style3*" + std::to_string(n) + "\xC2\xB5");
    }
  }
}

TEST(RangerTrace, PiecesHoldAThousandBytesAndJoinBack) {
  EtatTexteRuns etat;
  std::string attendue;
  for (int i = 0; i < 200; ++i) {
    ajouter_entree_trace(etat, "l_" + std::to_string(i) + "lf", ".style12", 40);
    attendue += "l_" + std::to_string(i) + "lf#style12*40\xC2\xB5";
    EXPECT_LE(etat.trace_elements.size(), taille_bloc_trace);
  }
  for (const auto& bloc : etat.blocs_trace) EXPECT_EQ(bloc.size(), taille_bloc_trace);
  assembler_trace(etat);
  EXPECT_EQ(etat.trace_elements, attendue);
}

}  // namespace
}  // namespace cassora::test
