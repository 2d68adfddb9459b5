// The look carried across Tidy: what the page is given before Tidy, what
// Tidy's result is given after, the whole round through the Tidy worker, and
// the hostile corpus read safely.
#include "engine/apparence_xhtml.h"

#include <gtest/gtest.h>

#include "corpus_pages.h"
#include "engine/tidy.h"
#include "styles/outils_texte.h"

namespace cassora {
namespace {

TEST(PreparerApparenceXhtml, RewritesWhatTidyWouldLose) {
  struct Cas {
    const char* nom;
    std::string page;
    std::string attendue;
  };
  const Cas cas[] = {
      {"table_in_center", "<center><table><tr><td>x</td></tr></table></center>",
       "<center><table align=\"center\" style=\"text-align:start\"><tr><td>x</td></tr></table>"
       "</center>"},
      // The centring stops at the table: not its inner tables.
      {"nested_table",
       "<center><div><TABLE border=1 style='color:red'><tr><td><table><tr><td>x</table></table>",
       "<center><div><TABLE align=\"center\" border=1 style='text-align:start;color:red'><tr><td>"
       "<table><tr><td>x</table></table>"},
      // What says its own alignment, Tidy keeps: nothing to add.
      {"aligned_elements",
       "<center><table align=left></table><div align=\"right\"><table></table></div>"
       "<div style=\"text-align:left\"><table></table></div><table><tr><td align=left><table>"
       "</table><th><table></table></table></center>",
       "<center><table align=left></table><div align=\"right\"><table></table></div>"
       "<div style=\"text-align:left\"><table></table></div><table align=\"center\" "
       "style=\"text-align:start\"><tr><td align=left><table></table><th><table></table></table>"
       "</center>"},
      // The centring ends with its element, or with the cell it is in.
      {"after_center",
       "<center>x</center><table></table><table><tr><td><center>y</td><td><table></table></table>"
       "<table><tr><td><center><table></table></center><table>",
       "<center>x</center><table></table><table><tr><td><center>y</td><td><table></table></table>"
       "<table><tr><td><center><table align=\"center\" style=\"text-align:start\"></table>"
       "</center><table>"},
      {"nobr", "<nobr>[ Home ]</nobr> <NOBR class=a>b</NOBR></nobr>",
       "<span style=\"white-space:nowrap\">[ Home ]</span> <span style=\"white-space:nowrap\" "
       "class=a>b</span></nobr>"},
      {"nobr_with_style", "<nobr style=\"color:red\">x</nobr><nobr style>y</nobr>",
       "<span style=\"white-space:nowrap;color:red\">x</span><span "
       "style=\"white-space:nowrap\">y</span>"},
      {"paragraphs", "<p>a<P class=\"x\">b</p>", "<p data-cassora-p>a<P data-cassora-p class=\"x\">b</p>"},
      {"images", "<img src=a.gif><img alt=\"\" src=b.gif><IMG\nsrc=c.gif alt=c>",
       "<img alt=\"cassora:sans-alt\" src=a.gif><img alt=\"\" src=b.gif><IMG\nsrc=c.gif alt=c>"},
      // Text elements, comments and quoted values hold no tags.
      {"not_tags",
       "<script>if (a<p) document.write(\"<img src=x><p>\")</script><!-- <p> --><title><p>"
       "</title><textarea><nobr></textarea><a title='<img src=y>'>z</a><![CDATA[<p>]]>",
       "<script>if (a<p) document.write(\"<img src=x><p>\")</script><!-- <p> --><title><p>"
       "</title><textarea><nobr></textarea><a title='<img src=y>'>z</a><![CDATA[<p>]]>"},
      // A script ends only at its own end tag.
      {"script_end", "<script>x='</scripts><p>'</script><p>",
       "<script>x='</scripts><p>'</script><p data-cassora-p>"},
      // Unfinished at the end of the page: left alone.
      {"unfinished", "<p title=\"x>y", "<p title=\"x>y"},
  };
  for (const Cas& c : cas) {
    std::string page = c.page;
    preparer_apparence_xhtml(page);
    EXPECT_EQ(page, c.attendue) << c.nom;
  }
}

TEST(PreparerApparenceXhtml, ReadsTheBodyMargins) {
  struct Cas {
    const char* page;
    const char* marges;
  };
  const Cas cas[] = {
      {"<body leftmargin=\"0\" topmargin=\"0\" marginwidth=\"0\" marginheight=\"0\">",
       "margin-top: 0px; margin-right: 0px; margin-bottom: 0px; margin-left: 0px;"},
      {"<body marginwidth=10 leftmargin=\" 5.5%\">",
       "margin-right: 5.5%; margin-left: 5.5%;"},
      {"<body topmargin=\"12px\" bgcolor=white>", "margin-top: 12px; margin-bottom: 12px;"},
      // The first value of an attribute counts, a later body adds what the
      // first lacks, and a value without a number gives nothing.
      {"<body topmargin=3 topmargin=9><body topmargin=7 leftmargin=.5 marginheight=none "
       "marginwidth=\"4.\">",
       "margin-top: 3px; margin-right: 4px; margin-bottom: 3px; margin-left: 4px;"},
      {"<body><p>no margins</p>", ""},
      {"<!-- <body leftmargin=0> --><body>", ""},
  };
  for (const Cas& c : cas) {
    std::string page = c.page;
    EXPECT_EQ(preparer_apparence_xhtml(page).marges_body, c.marges) << c.page;
  }
}

TEST(RendreApparenceXhtml, MendsTidysResult) {
  ApparenceXhtml tout;
  tout.paragraphes_marques = true;
  tout.images_marquees = true;
  tout.marges_body = "margin-left: 0px;";
  const std::string tidy =
      "<html>\n  <head>\n    <title>t</title>\n    <link rel=\"stylesheet\" href=\"a.css\" />\n"
      "  </head>\n  <body>\n    <p>\n      bare <img alt=\"cassora:sans-alt\" src=\"a.gif\" />"
      "\n    </p>\n    <p data-cassora-p=\"\">\n      own\n    </p>\n    <p class=\"c1\"\n"
      "    data-cassora-p=\"\">classed</p><p></p><p data-cassora-p=\"\"></p>"
      "<blockquote><p>quoted</p></blockquote><dt>a<br data-cassora-p=\"\" /></dt><noframes>"
      "<p data-cassora-p=\"\">b</p></noframes><img src=\"b.gif\"\n alt=\"cassora:sans-alt\" />"
      "<img src=\"c.gif\" alt=\"img\" /><script>\n//<![CDATA[\ndocument.write(\"<p>x<\\/p>\")\n"
      "//]]>\n</script></body>\n</html>\n";
  const std::string attendue =
      "<html>\n  <head>\n    <title>t</title>\n    <style type=\"text/css\">body {margin-left: "
      "0px;}</style>\n    <link rel=\"stylesheet\" href=\"a.css\" />\n"
      "  </head>\n  <body>\n    <p style=\"margin:0\">\n      bare <img src=\"a.gif\" />"
      "\n    </p>\n    <p>\n      own\n    </p>\n    <p class=\"c1\">classed</p><p></p><p></p>"
      "<blockquote><p style=\"margin:0\">quoted</p></blockquote><dt>a<br /></dt><noframes>"
      "<p>b</p></noframes><img src=\"b.gif\" />"
      "<img src=\"c.gif\" alt=\"img\" /><script>\n//<![CDATA[\ndocument.write(\"<p>x<\\/p>\")\n"
      "//]]>\n</script></body>\n</html>\n";
  std::string page = tidy;
  rendre_apparence_xhtml(page, tout);
  EXPECT_EQ(page, attendue);

  // Nothing noted before Tidy: nothing changes.
  page = tidy;
  rendre_apparence_xhtml(page, ApparenceXhtml());
  EXPECT_EQ(page, tidy);
  // Without a style block or sheet in the head, the rule goes before its end.
  page = "<html><head><title>t</title></head><body></body></html>";
  ApparenceXhtml marges;
  marges.marges_body = "margin-top: 0px;";
  rendre_apparence_xhtml(page, marges);
  EXPECT_EQ(page,
            "<html><head><title>t</title><style type=\"text/css\">body {margin-top: 0px;}</style> "
            "</head><body></body></html>");
}

// A page that already holds a marker (text about the program, say) keeps
// it: that step is left out.
TEST(RendreApparenceXhtml, APageHoldingAMarkerKeepsIt) {
  const std::string original =
      "<p>Write data-cassora-p or alt=\"cassora:sans-alt\"</p><img src=a.gif>";
  std::string page = original;
  const ApparenceXhtml apparence = preparer_apparence_xhtml(page);
  EXPECT_FALSE(apparence.paragraphes_marques);
  EXPECT_FALSE(apparence.images_marquees);
  EXPECT_EQ(page, original);
  rendre_apparence_xhtml(page, apparence);
  EXPECT_EQ(page, original);
}

// The whole round through the Tidy worker: what Tidy drops or moves comes
// back in markup and CSS it keeps.
TEST(ApparenceXhtmlTidy, TidysResultSaysTheOriginalsLook) {
  const std::string page =
      "<html><head><title>t</title></head><body leftmargin=\"0\" topmargin=\"0\">Bare text"
      "<p>Own paragraph</p><center><table><tr><td>cell</td></tr></table></center>"
      "<p><nobr>[ Home ] [ Next ]</nobr> <img src=\"missing.gif\"></p></body></html>";
  std::string avant = page;
  const ApparenceXhtml apparence = preparer_apparence_xhtml(avant);
  PosteTidy poste(QStringLiteral(CASSORA_POSTE_TIDY), 60000);
  FinTidy fin = poste.convertir(texte_pour_tidy(encodage_tidy(page), avant));
  ASSERT_TRUE(fin.fini && !fin.plante && !fin.page.empty());
  rendre_apparence_xhtml(fin.page, apparence);
  const std::string& s = fin.page;
  EXPECT_NE(s.find("body {margin-top: 0px; margin-right: 0px; margin-bottom: 0px; margin-left: "
                   "0px;}"),
            std::string::npos)
      << s;
  EXPECT_NE(s.find("<p style=\"margin:0\">\n      Bare text"), std::string::npos) << s;
  EXPECT_NE(s.find("<p>\n      Own paragraph"), std::string::npos) << s;
  EXPECT_NE(s.find("<table align=\"center\" class=\"c"), std::string::npos) << s;
  EXPECT_NE(s.find("{text-align:start}"), std::string::npos) << s;
  EXPECT_NE(s.find("{white-space:nowrap}"), std::string::npos) << s;
  EXPECT_NE(s.find("\"missing.gif\" />"), std::string::npos) << s;
  EXPECT_EQ(s.find("alt="), std::string::npos) << s;
  EXPECT_EQ(s.find("cassora:"), std::string::npos) << s;
}

// Every page of the hostile corpus is read to its end; the step before Tidy
// adds no tag, the two steps without Tidy between them give back the page
// but for its tables and no-wrap runs, and with Tidy between them no marker
// is left, wherever Tidy moved it.
TEST(ApparenceXhtmlCorpus, EveryPageIsReadSafely) {
  const auto pages = test::pages_du_corpus();
  if (pages.empty()) GTEST_SKIP() << "no corpus";
  const auto compter = [](std::string_view texte, std::string_view motif) {
    int n = 0;
    for (std::size_t p = chercher_sans_casse(texte, motif); p != std::string_view::npos;
         p = chercher_sans_casse(texte, motif, p + 1))
      ++n;
    return n;
  };
  PosteTidy poste(QStringLiteral(CASSORA_POSTE_TIDY), 60000);
  for (const auto& chemin : pages) {
    const std::string original = test::lire_octets(chemin);
    std::string page = original;
    const ApparenceXhtml apparence = preparer_apparence_xhtml(page);
    EXPECT_EQ(compter(page, "<"), compter(original, "<")) << chemin;
    FinTidy fin = poste.convertir(texte_pour_tidy(encodage_tidy(original), page));
    rendre_apparence_xhtml(fin.page, apparence);
    EXPECT_EQ(fin.page.find("data-cassora-p"), std::string::npos) << chemin;
    EXPECT_EQ(fin.page.find("cassora:sans-alt"), std::string::npos) << chemin;
    rendre_apparence_xhtml(page, apparence);
    if (chercher_sans_casse(original, "nobr") == std::string::npos &&
        chercher_sans_casse(original, "center") == std::string::npos) {
      EXPECT_EQ(page, original) << chemin;
    }
  }
}

}  // namespace
}  // namespace cassora
