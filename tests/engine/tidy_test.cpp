// HTML Tidy through the program's worker: how each page is read, the
// charset conversions there and back, the style values and raw text made
// safe before Tidy, the result checks, and the worker's output against the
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

// Every page is read as a browser reads it: the encoding standard's labels,
// a byte-order mark first, anything unknown as windows-1252.
TEST(EncodageTidy, EachPageIsReadAsBrowsersReadIt) {
  struct Cas {
    std::string page;
    std::string nom;
    bool latin1;
  };
  const Cas cas[] = {
      {"<html><body><p>x</p></body></html>", "windows-1252", true},
      {tete("iso-8859-1"), "windows-1252", true},
      {tete("ISO-8859-1"), "windows-1252", true},
      {tete("us-ascii"), "windows-1252", false},
      {tete("windows-1252"), "windows-1252", false},
      {tete("utf-8"), "utf-8", false},
      {"\xEF\xBB\xBF<html><body><p>x</p></body></html>", "utf-8", false},
      {"\xEF\xBB\xBF" + tete("iso-8859-1"), "utf-8", false},
      {tete("utf-16"), "utf-8", false},
      {tete("gb2312"), "gbk", false},
      {tete("GB2312"), "gbk", false},
      {tete("shift_jis"), "shift_jis", false},
      {tete("big5"), "big5", false},
      {tete("euc-kr"), "euc-kr", false},
      {tete(" KOI8-R "), "koi8-r", false},
      {tete("x-user-defined"), "x-user-defined", false},
      {tete("iso-2022-jp"), "iso-2022-jp", false},
      {tete("iso-2022-kr"), "replacement", false},
      {tete("utf-7"), "windows-1252", false},
      {tete("x-no-such-charset"), "windows-1252", false},
  };
  for (const Cas& c : cas) {
    const EncodageTidy e = encodage_tidy(c.page);
    EXPECT_EQ(e.lu.nom, c.nom) << c.page;
    EXPECT_EQ(e.latin1, c.latin1) << c.page;
  }
}

// Decoding as browsers decode, and back: each case's bytes read as the
// text, and the text written back gives `ecrit`.
TEST(ConversionCharset, ReadAsBrowsersAndWrittenBackWithReferences) {
  struct Cas {
    const char* label;
    std::string octets;
    std::string utf8;
    std::string ecrit;
  };
  const Cas cas[] = {
      // The five bytes windows-1252 leaves unassigned are control characters.
      {"iso-8859-1", "\x80\x81\x8D\x8F\x90\x9D\xE9", "\xE2\x82\xAC\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D\xC3\xA9",
       "\x80\x81\x8D\x8F\x90\x9D\xE9"},
      {"x-user-defined", "a\x80\xFF", "a\xEF\x9E\x80\xEF\x9F\xBF", "a\x80\xFF"},
      // GB18030 bytes under a gb2312 label read; written back, what GBK
      // lacks is a reference, and 0x80 is the euro sign.
      {"gb2312", "\xD6\xD0\x81\x30\x81\x30\x80\xA2\xE3", "\xE4\xB8\xAD\xC2\x80\xE2\x82\xAC\xE2\x82\xAC",
       "\xD6\xD0&#128;\x80\x80"},
      // An invalid byte reads as U+FFFD, and the bytes after it still read.
      {"gb2312", "\xFF\xD6\xD0", "\xEF\xBF\xBD\xE4\xB8\xAD", "&#65533;\xD6\xD0"},
      {"big5", "\xA4\xA4\xFF", "\xE4\xB8\xAD\xEF\xBF\xBD", "\xA4\xA4&#65533;"},
      {"utf-8", "a\xE4\xB8z\xC3", "a\xEF\xBF\xBDz\xEF\xBF\xBD", "a\xEF\xBF\xBDz\xEF\xBF\xBD"},
      {"koi8-r", "\xC1", "\xD0\xB0", "\xC1"},
  };
  for (const Cas& c : cas) {
    const CharsetPage charset = charset_navigateur(c.label);
    EXPECT_EQ(decoder_page(c.octets, charset), c.utf8) << c.label;
    EXPECT_EQ(encoder_page(c.utf8, charset), c.ecrit) << c.label;
  }
  // Written natively only what reads back as itself: Shift_JIS has a byte
  // pair for U+2014 that browsers read as U+2015.
  const CharsetPage sjis = charset_navigateur("shift_jis");
  EXPECT_EQ(encoder_page("\xE2\x80\x94 \xE2\x80\x95 \xE6\x97\xA5", sjis), "&#8212; \x81\x5C \x93\xFA");
  // Characters outside the charset, in a windows-1252 page.
  EXPECT_EQ(encoder_page("A \xE4\xB8\xAD \xE2\x86\x92 \xCE\xB1 \xE2\x88\x92 \xE2\x80\x94 \xF0\x9F\x98\x80",
                         charset_navigateur("")),
            "A &#20013; &#8594; &#945; &#8722; \x97 &#128512;");
  EXPECT_EQ(charset_navigateur("utf-16le").nom, "utf-8");
  EXPECT_TRUE(charset_navigateur("iso-2022-jp").ecrit_en_utf8);
}

TEST(NeutraliserStyles, StyleValuesAndRawTextCannotBecomeMarkup) {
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
      // A "</" that does not end a script or style block reaches Tidy as
      // text; a text area's is Tidy's to read.
      {R"(<style type="text/css"></b><script>pwn('a')</script></stylex></style>)",
       R"(<style type="text/css"><\/b><script>pwn('a')<\/script><\/stylex></style>)"},
      {R"(<SCRIPT>document.write("</p><img src=x onerror=y()>")</script ><textarea></p></textarea>)",
       R"(<SCRIPT>document.write("<\/p><img src=x onerror=y()>")</script ><textarea></p></textarea>)"},
      {R"(<style title="a<b">p{color:red} </textarea><script>x()</script>)",
       R"(<style title="a<b">p{color:red} <\/textarea><script>x()<\/script>)"},
      {R"(<style>p{color:red} </textarea><script>x()</script>)",
       R"(<style>p{color:red} <\/textarea><script>x()<\/script>)"},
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

// What runs in a page, as a browser cuts it: Tidy's result may hold no
// more of it than the page Tidy was given.
TEST(Tidy, ResultHoldingWhatRunsThatThePageDidNotIsFound) {
  struct Cas {
    const char* page;
    ActifsPage attendu;
  };
  const Cas cas[] = {
      {"<p>a</p>", {}},
      {"<script>x()</script><SCRIPT src=a.js></SCRIPT>", {2, 0, 0, 0}},
      {"<iframe src=a></iframe><frame src=b><object data=c></object><embed src=d><applet>", {0, 5, 0, 0}},
      {"<img src=x onerror=\"y()\"><body ONLOAD=z()>", {0, 0, 2, 0}},
      {"<a href=\" JaVa&#x09;script&colon;x()\">a</a><form action='vbscript:y'>", {0, 0, 0, 2}},
      // Text, comments, and raw text are no markup.
      {"&lt;script&gt; <!-- <script> --> <style></b><script>x()</script></style>"
       "<title><img onerror=x></title><noscript><script>a</script></noscript><a href=\"a.htm#javascript:\">",
       {0, 0, 0, 0}},
  };
  for (const Cas& c : cas) {
    const ActifsPage a = actifs_page(c.page);
    EXPECT_EQ(a.scripts, c.attendu.scripts) << c.page;
    EXPECT_EQ(a.cadres, c.attendu.cadres) << c.page;
    EXPECT_EQ(a.gestionnaires, c.attendu.gestionnaires) << c.page;
    EXPECT_EQ(a.urls, c.attendu.urls) << c.page;
  }
  const std::string avant = "<style></b><script>pwn()</script></style><p onclick=\"f()\">a</p>";
  EXPECT_FALSE(actifs_ajoutes(avant, avant));
  EXPECT_TRUE(actifs_ajoutes(avant, "<style></style><b></b><script>pwn()</script><p onclick=\"f()\">a</p>"));
  EXPECT_TRUE(actifs_ajoutes("<p>&#9788;img src=x onerror=y()&#9790;</p>", "<p><img src=x onerror=y()></p>"));
}

// Tidy's output made the saved page: in the page's charset, its meta and an
// XML declaration naming it (none for UTF-8), CDATA behind comment marks.
TEST(Tidy, ResultIsWrittenBackInThePageCharset) {
  const auto sortie = [](const std::string& charset) {
    return "\n<!DOCTYPE html>\n<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
           "charset=utf-8\" /><title>" + charset + "</title><script type=\"text/javascript\">\n"
           "//<![CDATA[\nx()\n//]]>\n</script></head><body><p>\xC3\xA9 \xE4\xB8\xAD \xE2\x80\x94</p></body></html>";
  };
  struct Cas {
    std::string page;
    const char* declaration;  // nullptr: none
    const char* meta;
    const char* texte;
  };
  const Cas cas[] = {
      {tete("utf-8"), nullptr, "utf-8", "\xC3\xA9 \xE4\xB8\xAD \xE2\x80\x94"},
      {tete("ISO-8859-1"), "windows-1252", "windows-1252", "\xE9 &#20013; \x97"},
      {tete("gb2312"), "GBK", "gb2312", "\xA8\xA6 \xD6\xD0 \xA1\xAA"},
      {tete("shift_jis"), "Shift_JIS", "shift_jis", "&#233; \x92\x86 &#8212;"},
      {tete("iso-2022-jp"), nullptr, "utf-8", "\xC3\xA9 \xE4\xB8\xAD \xE2\x80\x94"},
      {tete("utf-7"), "windows-1252", "windows-1252", "\xE9 &#20013; \x97"},
  };
  for (const Cas& c : cas) {
    const std::string page = texte_de_tidy(encodage_tidy(c.page), sortie("t"));
    if (c.declaration)
      EXPECT_TRUE(page.starts_with(std::string("<?xml version=\"1.0\" encoding=\"") + c.declaration +
                                   "\"?>\n<!DOCTYPE"))
          << page;
    else
      EXPECT_TRUE(page.starts_with("\n<!DOCTYPE")) << page;
    EXPECT_NE(page.find(std::string("charset=") + c.meta + "\""), std::string::npos) << page;
    EXPECT_NE(page.find(std::string("<p>") + c.texte + "</p>"), std::string::npos) << page;
  }
  // Latin-1 without bytes of 0x80-0x9F stays declared as Latin-1.
  const std::string latin1 = texte_de_tidy(encodage_tidy("<p>x</p>"), "\n<html><head><meta "
      "http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" /></head><body>\xC3\xA9</body></html>");
  EXPECT_TRUE(latin1.starts_with("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n<html>")) << latin1;
  EXPECT_NE(latin1.find("charset=iso-8859-1\""), std::string::npos) << latin1;
}

// ---- The worker against the `tidy` program ------------------------------------

std::string lire(const std::string& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Pages of every kind Tidy meets: legacy doctypes, framesets, scripts and
// style blocks, clean-up classes, errors Tidy writes the page through, and
// Latin-1 pages. Each, given as UTF-8, comes out of the worker as out of
// one `tidy` run with the options of that run.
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
    // Both are given the page as UTF-8.
    const std::string utf8 = texte_pour_tidy(encodage_tidy(texte), texte);
    const FinTidy fin = poste.convertir(utf8);
    const std::string fichier = dossier.path().toStdString() + "/" + nom + ".htm";
    std::ofstream(fichier, std::ios::binary) << utf8;
    const FinTidy attendue =
        lancer_tidy(tidy, QString::fromStdString(fichier), QStringLiteral("utf8"), 60000);
    ASSERT_TRUE(attendue.fini && !attendue.plante) << nom;
    EXPECT_TRUE(fin.fini && !fin.plante) << nom;
    EXPECT_EQ(fin.code, attendue.code) << nom;
    EXPECT_EQ(fin.page, lire(fichier)) << nom;
  }

}

}  // namespace
}  // namespace cassora
