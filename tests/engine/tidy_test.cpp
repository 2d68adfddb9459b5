// HTML Tidy through the program's worker: the encoding each page goes in,
// the style values made safe before Tidy, the result check of Tidy's style
// block, the charset conversions, and the worker's output against the
// `tidy` program's.
#include "engine/tidy.h"

#include <gtest/gtest.h>

#include <QStandardPaths>
#include <QTemporaryDir>
#include <fstream>
#include <map>

#include "engine/conversion_charset.h"

namespace cassora {
namespace {

std::string tete(const std::string& charset) {
  return "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=" + charset +
         "\"><title>t</title></head><body><p>x</p></body></html>";
}

TEST(EncodageTidy, EachPageGoesInAnEncodingTidyReads) {
  struct Cas {
    std::string page;
    std::string tidy;
    std::string conversion;
    bool latin1;
  };
  const Cas cas[] = {
      {"<html><body><p>x</p></body></html>", "win1252", "", true},
      {tete("iso-8859-1"), "win1252", "", true},
      {tete("ISO-8859-1"), "win1252", "", true},
      {tete("latin1"), "win1252", "", true},
      {tete("windows-1252"), "win1252", "", false},
      {tete("utf-8"), "utf8", "", false},
      {"\xEF\xBB\xBF<html><body><p>x</p></body></html>", "utf8", "", false},
      {tete("gb2312"), "utf8", "GBK", false},
      {tete("GB2312"), "utf8", "GBK", false},
      {tete("shift_jis"), "utf8", "CP932", false},
      {tete("big5"), "utf8", "BIG5-HKSCS", false},
      {tete("euc-kr"), "utf8", "CP949", false},
      {tete("iso-8859-2"), "utf8", "iso-8859-2", false},
      {tete("koi8-r"), "utf8", "koi8-r", false},
      {tete("iso-2022-jp"), "raw", "", false},
      {tete("x-no-such-charset"), "raw", "", false},
  };
  for (const Cas& c : cas) {
    const EncodageTidy e = encodage_tidy(c.page);
    EXPECT_EQ(e.tidy, c.tidy) << c.page;
    EXPECT_EQ(e.conversion, c.conversion) << c.page;
    EXPECT_EQ(e.latin1, c.latin1) << c.page;
  }
}

TEST(EncodageTidy, BytesNotValidInTheirCharsetGoAsTheyAre) {
  const std::string page = tete("gb2312") + "\xFF\xFF";
  EncodageTidy e = encodage_tidy(page);
  EXPECT_EQ(texte_pour_tidy(e, page), page);
  EXPECT_EQ(e.tidy, "raw");
  EXPECT_TRUE(e.conversion.empty());
}

TEST(ConversionCharset, CharactersTheCharsetLacksBecomeNumericReferences) {
  std::string sortie;
  // "中 © € é" into GBK: © and € are not there.
  ASSERT_TRUE(depuis_utf8("\xE4\xB8\xAD \xC2\xA9 \xE2\x82\xAC \xC3\xA9", "GBK", sortie));
  EXPECT_EQ(sortie, "\xD6\xD0 &#169; \x80 \xA8\xA6");
  ASSERT_TRUE(depuis_utf8("a\xF0\x9F\x98\x80z", "ISO-8859-1", sortie));
  EXPECT_EQ(sortie, "a&#128512;z");
  EXPECT_FALSE(depuis_utf8("a\xC3", "GBK", sortie)) << "truncated UTF-8";
  std::string utf8;
  ASSERT_TRUE(vers_utf8("\xD6\xD0\xCE\xC4", "GBK", utf8));
  EXPECT_EQ(utf8, "\xE4\xB8\xAD\xE6\x96\x87");
  EXPECT_FALSE(vers_utf8("\xFF\xFF", "GBK", utf8));
}

TEST(NeutraliserStyles, AngleBracketsInStyleValuesBecomeCssEscapes) {
  struct Cas {
    const char* avant;
    const char* apres;
  };
  const Cas cas[] = {
      {R"(<span style="font-family: &quot;&lt;/style&gt;&quot;">)",
       R"(<span style="font-family: &quot;\00003c/style\00003e&quot;">)"},
      {R"(<td bgcolor='&#60;/style&#x3E;x'>)", R"(<td bgcolor='\00003c/style\00003ex'>)"},
      {R"(<TD BGCOLOR=&LT;/style&gt>)", R"(<TD BGCOLOR=\00003c/style\00003e>)"},
      {R"(<font face="a<b>c" color="&#0060;">)", R"(<font face="a\00003cb\00003ec" color="\00003c">)"},
      {R"(<body text="&lt;" link="&lt;" vlink="&lt;" alink="&lt;" background="&lt;">)",
       R"(<body text="\00003c" link="\00003c" vlink="\00003c" alink="\00003c" background="\00003c">)"},
      // Other attributes, other references, and values without brackets.
      {R"(<p title="&lt;b&gt;" style="color: red">)", R"(<p title="&lt;b&gt;" style="color: red">)"},
      {R"(<p style="content: '&amp;lt;' &#61;">)", R"(<p style="content: '&amp;lt;' &#61;">)"},
      // Text, comments, scripts and style blocks are not attributes.
      {R"(a style="&lt;" <!-- <p style="&lt;"> --><script>x = '<p style="&lt;">';</script>)",
       R"(a style="&lt;" <!-- <p style="&lt;"> --><script>x = '<p style="&lt;">';</script>)"},
      {R"(<style>p { } /* <p style="&lt;"> */</style><p style="&lt;">)",
       R"(<style>p { } /* <p style="&lt;"> */</style><p style="\00003c">)"},
  };
  for (const Cas& c : cas) {
    std::string texte = c.avant;
    neutraliser_styles(texte);
    EXPECT_EQ(texte, c.apres) << c.avant;
  }
}

// Tidy's own style block holds its rules and nothing else: one that a value
// ended early, or that holds a "<", is no page to save.
TEST(Tidy, ResultWhoseGeneratedStyleBlockHoldsMarkupIsRefused) {
  const std::string avant = "<html><head><title>t</title></head><body><p>a</p></body></html>";
  const auto page = [](const std::string& regles) {
    return "<html><head><title>t</title><style type=\"text/css\">\n/*<![CDATA[*/\n" + regles +
           "\n/*]]>*/\n</style></head><body><p class=\"c1\">a</p></body></html>";
  };
  const std::set<std::string, std::less<>> aucune;
  EXPECT_TRUE(page_tidy_plausible(avant, page("p.c1 {color: red}"), aucune));
  EXPECT_TRUE(page_tidy_plausible(avant, page("body {\ncolor: red;\n}"), aucune));
  EXPECT_FALSE(page_tidy_plausible(
      avant, page("p.c1 {font-family: \"</style><script>x()</script>\"}"), aucune));
  EXPECT_FALSE(page_tidy_plausible(avant, page("p.c1 {color: <b}"), aucune));
  // The page's own style blocks may hold what they held.
  const std::string propre =
      "<html><head><title>t</title><style type=\"text/css\">\n/*<![CDATA[*/\n<!--\np { }\n-->\n"
      "/*]]>*/\n</style></head><body><p>a</p></body></html>";
  EXPECT_TRUE(page_tidy_plausible(avant, propre, aucune));
}

// ---- The worker against the `tidy` program ------------------------------------

std::string lire(const std::string& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Pages of every kind Tidy meets: legacy doctypes, framesets, scripts and
// style blocks, clean-up classes, errors Tidy writes the page through, and
// Latin-1 pages without bytes of 0x80-0x9F (read as windows-1252, they come
// out as the Latin-1 runs did). Each comes out of the worker as out of one
// `tidy` run with the options and encoding of that run.
TEST(PosteTidy, GivesWhatTheTidyProgramGives) {
  const QString tidy = QStandardPaths::findExecutable(QStringLiteral("tidy"));
  if (tidy.isEmpty()) GTEST_SKIP() << "the tidy program is not installed";
  const std::string latin1 =
      "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">";
  const std::map<std::string, std::string> pages = {
      {"html32", "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\"><html><head>" + latin1 +
                     "<title>t</title></head><body bgcolor=\"#ffffff\"><center><font face=\"Arial\" "
                     "size=\"2\" color=\"red\">Caf\xE9 <b>gras</b></font></center>"
                     "<table border=1><tr><td bgcolor=\"#ccc\">x<td>y</table></body></html>"},
      {"html401", "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
                  "\"http://www.w3.org/TR/html4/loose.dtd\"><html><head><title>t</title>"
                  "<style type=\"text/css\"><!--\np.x { color: red }\n--></style></head>"
                  "<body><p class=\"x\" style=\"margin-left: 2em\">a<u>b</u><s>c</s>"
                  "<span class=\"style1\">d</span></p><ul><li>un<li>deux</ul></body></html>"},
      {"frameset", "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Frameset//EN\"><html><head>"
                   "<title>f</title></head><frameset cols=\"20%,*\"><frame src=\"a.htm\">"
                   "<frame src=\"b.htm\"><noframes><body>no frames</body></noframes></frameset>"
                   "</html>"},
      {"scripts", "<html><head><title>s</title><script language=\"JavaScript\">\n"
                  "function f() { if (1 < 2 && 3 > 2) document.title = \"<b>\"; }\n</script>"
                  "</head><body onload=\"f()\"><p>a<script>document.write('<i>x</i>');</script>"
                  "</p><a href=\"caf\xE9 page.htm\">lien</a></body></html>"},
      {"errors", "<?xml version=\"1.0\"?><x/><p>text <zz>unknown</zz></p>"},
      {"utf8", "<html><head><meta charset=\"utf-8\"><title>\xE6\x97\xA5</title></head><body>"
               "<p>\xE6\x97\xA5\xE6\x9C\xAC &nbsp;&copy;</p></body></html>"},
      {"empty", ""},
  };
  QTemporaryDir dossier;
  ASSERT_TRUE(dossier.isValid());
  PosteTidy poste(QStringLiteral(CASSORA_POSTE_TIDY), 60000);
  for (const auto& [nom, texte] : pages) {
    const FinTidy fin = poste.convertir(texte, encodage_tidy(texte));
    const std::string fichier = dossier.path().toStdString() + "/" + nom + ".htm";
    std::ofstream(fichier, std::ios::binary) << pages.at(nom);
    // The encoding the program gave the `tidy` program.
    const EncodageTidy e = encodage_tidy(pages.at(nom));
    const QString encodage = e.latin1 ? QStringLiteral("latin1") : QString::fromStdString(e.tidy);
    const FinTidy attendue = lancer_tidy(tidy, QString::fromStdString(fichier), encodage, 60000);
    ASSERT_TRUE(attendue.fini && !attendue.plante) << nom;
    EXPECT_TRUE(fin.fini && !fin.plante) << nom;
    EXPECT_EQ(fin.code, attendue.code) << nom;
    EXPECT_EQ(fin.page, lire(fichier)) << nom;
  }
}

}  // namespace
}  // namespace cassora
