// The tag handler, through the page scan: small pages and their exact
// analysed output.
#include "engine/balise.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "balise_fixture.h"
#include "engine/attributs_balise.h"
#include "engine/texte_runs.h"
#include "site/core/analyse_programme.h"
#include "styles/listes_styles.h"
#include "styles/outils_texte.h"

namespace cassora {
namespace {

using test::BaliseTest;

// ---- Texts the handler writes -----------------------------------------------

std::string badge(const std::string& prefixe, bool xhtml) {
  // Builds the badge block as it stands just before the body's end tag. The opening text comes
  // from the engine, so the tests follow it, while the folder, image name and closings are spelled
  // out here. The prefix leads back to the site root: "../" for a page one folder deep, empty for
  // a root page.
  return texte_depart_badge() + prefixe + "CSScassora/cassora.png\" alt=\"cassora\"" +
         (xhtml ? "/></a></div>" : "></a></div>");
}

// Ends in " />" whichever kind of page is scanned: PageSousDossierHtml expects these same two meta
// texts with xhtml off. The badge image and the style sheet link do change their ending with
// page_xhtml, which is why the sheet needs two constants.
const std::string type_iso =
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\" />";
const std::string generateur =
    "<meta name=\"generator\" content=\"Cassora see https://www.example.com/cassora/\" />";
// The two sheet constants differ in two ways at once, the path prefix and the ending, because the
// two full-page cases pair a root page with XHTML and a subfolder page with HTML.
const std::string feuille_racine_xhtml =
    "<link rel=\"stylesheet\" href=\"CSScassora/cassora.css\" type=\"text/css\"/>";
const std::string feuille_sous_dossier_html =
    "<link rel=\"stylesheet\" href=\"../CSScassora/cassora.css\" type=\"text/css\">";

// Ties the badge written at the end of a body to the function that takes it out again. Both the
// prefixed XHTML form and the bare HTML form must go without leaving a character behind, so a
// change to the badge text has to be matched in retirer_badge.
TEST(TexteBadge, IsTheBlockTheBadgeRemoverRecognises) {
  std::string page = "<body>x" + badge("../", true) + "</body>";
  retirer_badge(page, etat_projet().nom_dossier_css);
  EXPECT_EQ(page, "<body>x</body>");
  page = "<body>x" + badge("", false) + "</body>";
  retirer_badge(page, etat_projet().nom_dossier_css);
  EXPECT_EQ(page, "<body>x</body>");
}

// ---- A table of pages ---------------------------------------------------------

struct CasPage {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // characters googletest accepts there: letters, digits and underscores, with no spaces or
  // hyphens.
  std::string nom;
  std::string page;
  std::string attendu;
  // Index into the page table that SetUp fills: 0 is index.htm in the root, 1 is sub/page.htm,
  // whose depth of 1 gives the "../" prefix.
  int numero_page = 0;
  bool xhtml = true;
};

// Several cases pin how end tags find their start tags. A bare font or bold tag is dropped, so its
// end tag must be dropped as well; one with a class or id becomes a span, so its end tag must
// become one too. In PolicesImbriquees the fonts are a, bare, b: the first end tag closes span b,
// the second writes nothing, the third closes span a. A mere count of open tags could not tell
// these apart.
std::vector<CasPage> cas_pages() {
  // Shared by PageRacineXhtml and PageSousDossierHtml, so the differences between their two
  // outputs come from the page number and the xhtml flag alone.
  const std::string page = "<html><head><title>T</title></head><body><p>x</p></body></html>";
  return {
      // Word-processor leftovers.
      {"BalisesOfficeSupprimees", "<p><o:p></o:p>x<![if !vml]>y<![endif]></p>", "<p>xy</p>"},
      {"HtmlOffice", "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" lang=\"fr\">",
       "<html>"},
      {"MetaWordSupprimee", "<meta name=\"ProgId\" content=\"Word.Document\">", ""},

      // Presentational tags.
      {"GrasNu", "<b>x</b>", "x"},
      {"GrasAvecClasse", "<B CLASS=\"x\">t</B>", "<span class=\"x\">t</span>"},
      {"ItaliqueEtSouligneNus", "<i>a</i><u>b</u>", "ab"},
      {"PoliceNue", "<font face=\"Arial\" size=\"2\">t</font>", "t"},
      {"PoliceAvecClasse", "<font color=\"#ff0000\" class=\"x\">t</font>",
       "<span class=\"x\">t</span>"},
      // A font tag met again goes out as it did the first time.
      {"PolicesRepetees",
       "<font class=\"x\" color=\"red\">a</font><font size=\"2\">b</font>"
       "<font class=\"x\" color=\"red\">c<font size=\"2\">d</font></font>"
       "<font class=\"x\" color=\"red\"><font class=\"x\" color=\"red\">e</font>f</font>g",
       "<span class=\"x\">a</span>b<span class=\"x\">cd</span>"
       "<span class=\"x\"><span class=\"x\">e</span>f</span>g"},
      {"BasefontAvecId", "<basefont size=\"3\" id=\"b\">t</basefont>", "<span id=\"b\">t</span>"},
      {"FinPoliceSansOuverture", "</font>t", "t"},
      {"BarreNue", "<s>a</s><strike>b</strike>", "ab"},
      {"BarreGardeSesAttributs", "<s class=\"k\">a</s><strike id=\"z\">b</strike>",
       "<span class=\"k\">a</span><span id=\"z\">b</span>"},
      {"GrasImbriques", "<b class=\"x\"><b class=\"y\">A</b>B</b>C",
       "<span class=\"x\"><span class=\"y\">A</span>B</span>C"},
      {"GrasNuDansGrasAvecClasse", "<b class=\"x\"><b>A</b>B</b>C", "<span class=\"x\">AB</span>C"},
      {"PoliceEtGrasCroises", "<font color=\"red\" class=\"a\"><b class=\"c\">A</font>B</b>",
       "<span class=\"a\"><span class=\"c\">A</span>B</span>"},
      {"PolicesImbriquees",
       "<font class=\"a\"><font face=\"arial\">A<font class=\"b\">B</font></font>C</font>",
       "<span class=\"a\">A<span class=\"b\">B</span>C</span>"},

      // Spans.
      {"FinSpanSansOuverture", "</span>x", "</span>x"},
      {"SpanNuGarde", "<span>x</span>", "<span>x</span>"},

      // Style attributes: formatting absorbed, the rest kept as written.
      {"StyleDeParagrapheEtSpan",
       "<p style=\"color:red; margin:0\"><span style=\"color:blue;font-weight:bold\">A</span></p>",
       "<p style=\"margin:0\">A</p>"},
      {"SpanAvecIdGarde", "<span id=\"k\" style=\"color:blue;font-weight:bold\">A</span>",
       "<span id=\"k\">A</span>"},
      {"StyleSeulRetire", "<p style=\"color:red\">x</p>", "<p>x</p>"},
      {"AutresAttributsIntacts", "<p title=\"A;B\" style=\"Color:Red; Margin:0\" lang=\"FR\">x</p>",
       "<p title=\"A;B\" style=\"Margin:0\" lang=\"FR\">x</p>"},
      {"LienAvecStyleIntact",
       "<a href=\"Page.HTM\" style=\"font-weight:bold\" title=\"Un;Deux\">x</a>",
       "<a href=\"Page.HTM\" title=\"Un;Deux\">x</a>"},
      {"SpanAvecTitreGarde", "<span style=\"color:red\" title=\"A;B\">x</span>",
       "<span title=\"A;B\">x</span>"},
      {"SpanAvecClasseInconnueGarde", "<span class=\"x\" style=\"color:red\">y</span>",
       "<span class=\"x\">y</span>"},
      {"FondGardeDansLeStyle", "<p style=\"background-color: #ff0; color: red\">x</p>",
       "<p style=\"background-color: #ff0; \">x</p>"},
      {"DeclarationsMsoRetirees", "<p style=\"mso-margin-top-alt:auto; color:red\">x</p>",
       "<p>x</p>"},
      {"NomStyleDansUnAutreAttribut", "<div data-style=\"color:red\">x</div>",
       "<div data-style=\"color:red\">x</div>"},

      // Head and body ends.
      {"PageRacineXhtml", page,
       "<html><head><title>T</title>" + type_iso + generateur + feuille_racine_xhtml +
           "</head><body><p>x</p>" + badge("", true) + "</body></html>"},
      {"PageSousDossierHtml", page,
       "<html><head><title>T</title>" + type_iso + generateur + feuille_sous_dossier_html +
           "</head><body><p>x</p>" + badge("../", false) + "</body></html>",
       1, false},
      {"BaseDeplaceeSansBadge",
       "<html><head><base href=\"x/\"><title>T</title></head><body>x</body></html>",
       "<html><head><title>T</title>" + type_iso + generateur + feuille_racine_xhtml +
           "<base href=\"x/\"></head><body>x</body></html>"},
      {"MetasRecriteesEnPlace",
       "<html><head><meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\">"
       "<meta name=\"generator\" content=\"Editor 5\"></head><body>x</body></html>",
       "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" >"
       "<meta name=\"generator\" content=\"Editor 5 ,Cassora see "
       "https://www.example.com/cassora/\" >" +
           std::string("<link rel=\"stylesheet\" href=\"CSScassora/cassora.css\" "
                       "type=\"text/css\">") +
           "</head><body>x" + badge("", false) + "</body></html>",
       0, false},
      {"MetaTypeSansJeu", "<meta http-equiv=\"Content-Type\" content=\"text/html\">", type_iso},
      {"MetaGenerateurDejaComplete",
       "<meta name=\"generator\" content=\"Editor 5 ,Cassora see "
       "https://www.example.com/cassora/\" "
       "/>",
       "<meta name=\"generator\" content=\"Editor 5 ,Cassora see "
       "https://www.example.com/cassora/\" "
       "/>"},
      {"MetaCharsetHtml5", "<html><head><meta charset=\"GB2312\"></head><body>x</body></html>",
       "<html><head><meta charset=\"GB2312\">"
       "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=GB2312\" />" +
           generateur + feuille_racine_xhtml + "</head><body>x" + badge("", true) +
           "</body></html>"},
      {"CharsetDouteuxIgnore",
       "<meta http-equiv=\"content-type\" content=\"text/html; charset=a<b\">", type_iso},
      // The link colours stay for the links that get no class.
      {"CouleursDuBody",
       "<body text=\"#333333\" bgcolor=\"#ffffff\" link=\"#0000ff\" vlink=\"#800080\">",
       "<body bgcolor=\"#ffffff\" link=\"#0000ff\" vlink=\"#800080\">"},
      {"LienVersLaFeuilleDuProgramme",
       "<link rel=\"stylesheet\" href=\"../CSScassora/cassora.css\" type=\"text/css\">", ""},
      {"LienVersUneAutreFeuille", "<link rel=\"stylesheet\" href=\"autre.css\">",
       "<link rel=\"stylesheet\" href=\"autre.css\">"},
  };
}

// Takes SetUp from BaliseTest, so each row of the table starts from the same preferences, page
// table and empty styles, whatever the row before it left in the global state.
class PagesAnalysees : public BaliseTest, public ::testing::WithParamInterface<CasPage> {};

TEST_P(PagesAnalysees, GiveTheirExactOutput) {
  const CasPage& c = GetParam();
  // Has to come after SetUp, which puts the flag back to true, and before the scan, which writes
  // the tag endings that depend on it.
  etat_passe_page().page_xhtml = c.xhtml;
  EXPECT_EQ(analyser(c.page, c.numero_page), c.attendu);
}

// The lambda names each test after its row, giving for example
// Table/PagesAnalysees.GiveTheirExactOutput/GrasNu, so a failure points to the row and one row can
// be run alone with a filter.
INSTANTIATE_TEST_SUITE_P(Table, PagesAnalysees, ::testing::ValuesIn(cas_pages()),
                         [](const auto& info) { return info.param.nom; });

// ---- Head and body ---------------------------------------------------------------

TEST_F(BaliseTest, GeneratorTextIsAddedOnce) {
  etat_passe_page().page_xhtml = false;
  const std::string une_fois = analyser("<meta name=\"generator\" content=\"Editor 5\">");
  EXPECT_EQ(une_fois,
            "<meta name=\"generator\" content=\"Editor 5 ,Cassora see "
            "https://www.example.com/cassora/\" >");
  // Feeds the first output back in as a new page. A generator tag that already holds the added
  // text must come out byte for byte the same, or the text would grow each time a site is
  // processed.
  EXPECT_EQ(analyser(une_fois), une_fois);
}

TEST_F(BaliseTest, ByteOrderMarkNamesTheCharset) {
  // The mark is put in texte_page and left out of the scanned text, which shows that the charset
  // is taken from the stored page and not from the tags going by. The per-page reset in analyser
  // must therefore leave texte_page alone.
  etat_passe_page().texte_page = "\xEF\xBB\xBF<html>";
  analyser("<html><head></head>");
  EXPECT_EQ(
      texte_sortie(etat_balayage()),
      "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />" +
          generateur + feuille_racine_xhtml + "</head>");
}

// A page that names no charset is declared UTF-8 when its text is valid
// UTF-8 beyond ASCII, ISO-8859-1 otherwise.
TEST_F(BaliseTest, UndeclaredPageIsDeclaredByItsBytes) {
  // One bad sequence is enough to rule out UTF-8, even after a good one: in the "cut short" row,
  // E4 announces three bytes and only two are there. When adding a row, note that a hex escape in
  // C++ takes in every hex digit that follows, so a letter from a to f or a digit right after it
  // must go in a separate literal.
  const struct {
    const char* texte;
    const char* jeu;
  } cas[] = {
      {"<p>\xE4\xB8\xAD\xE6\x96\x87 caf\xC3\xA9 \xF0\x9F\x98\x80</p>", "utf-8"},
      {"<p>caf\xE9</p>", "iso-8859-1"},            // Latin-1
      {"<p>plain</p>", "iso-8859-1"},              // nothing beyond ASCII
      {"<p>\xC0\xAF</p>", "iso-8859-1"},           // overlong form
      {"<p>\xED\xA0\x80</p>", "iso-8859-1"},       // a surrogate
      {"<p>\xF4\x90\x80\x80</p>", "iso-8859-1"},   // past U+10FFFF
      {"<p>\xC3\xA9 \xE4\xB8</p>", "iso-8859-1"},  // cut short
      // Past a long run of ASCII, which is passed over by the word.
      {"<p>a long run of plain text before the one word that is not caf\xE9</p>", "iso-8859-1"},
      {"<p>a long run of plain text before the one word that is not caf\xC3\xA9</p>", "utf-8"},
  };
  for (const auto& c : cas) {
    reinitialiser_etat_page(projet_analyse_programme(), page_analyse_programme());
    const std::string page = std::string("<html><head></head><body>") + c.texte + "</body>";
    etat_passe_page().texte_page = page;
    // Scans the head alone, though the bytes that decide are in the body. The meta tag is written
    // at the head's end tag, before a scan would reach the body, so the answer has to come from
    // texte_page, set just above.
    balayer("<html><head></head>");
    EXPECT_EQ(texte_sortie(etat_balayage()),
              "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=" +
                  std::string(c.jeu) + "\" />" + generateur + feuille_racine_xhtml + "</head>")
        << c.texte;
  }
}

TEST_F(BaliseTest, NoBadgeWhenThePreferenceForbidsIt) {
  // This changes the global preferences; SetUp turns the badge back on for the next test of this
  // fixture. The page has no head end tag, so no style sheet link is expected either.
  preferences().lien_badge_autorise = false;
  EXPECT_EQ(analyser("<body>x</body>"), "<body>x</body>");
}

TEST_F(BaliseTest, NoSecondBadgeWhenThePageHadOne) {
  // Set before analyser, so the test also needs the per-page reset to leave badge_present as it
  // is.
  etat_passe_page().badge_present = true;
  EXPECT_EQ(analyser("<body>x</body>"), "<body>x</body>");
}

TEST_F(BaliseTest, StructureFlagsFollowTheTagsMet) {
  analyser("<html><head></head><frameset></frameset><body></body></html>");
  // A reference to the global state and not a copy, so after the second analyser call the same p
  // shows the flags of the second page. That page stops inside its head, and the flags for what it
  // lacks must have gone back to false.
  const EtatPassePage& p = etat_passe_page();
  EXPECT_TRUE(p.balise_html_vue && p.fin_html_vue && p.balise_head_vue && p.fin_head_vue);
  EXPECT_TRUE(p.balise_body_vue && p.fin_body_vue && p.balise_frameset_vue && p.fin_frameset_vue);
  analyser("<html><head>");
  EXPECT_FALSE(p.fin_head_vue || p.balise_body_vue || p.fin_html_vue);
}

TEST_F(BaliseTest, BodyColoursBecomeThePageDefaults) {
  analyser("<body text=\"#333333\" link=\"#0000ff\" vlink=\"green\">x<br>");
  const EtatFormat& f = etat_format();
  EXPECT_EQ(f.defauts.couleur_defaut, "#333333");
  EXPECT_EQ(f.pile_couleur, "#333333");
  EXPECT_EQ(run(0).format.couleur_texte, "#333333");
  // The link states are kept as one text and split here into numbered entries. Entry 14 takes the
  // link colour and entry 15 the vlink colour, both turned into upper-case hex: "#0000ff" gives
  // "#0000FF" and "green" gives "#008000".
  const auto etats = decouper_etats_lien(f.format_lien_page.etats_lien);
  EXPECT_EQ(etats[14], "#0000FF");
  EXPECT_EQ(etats[15], "#008000");
  EXPECT_EQ(etats[12], "#FF0000");
  EXPECT_EQ(etats[13], "#0000FF");
}

// The second page checks that the mark belongs to one page: a link to some other sheet must not
// inherit the answer of the page before.
TEST_F(BaliseTest, OwnStyleSheetMarksThePageProcessedBefore) {
  analyser("<link rel=\"stylesheet\" href=\"CSScassora/cassora.css\">");
  EXPECT_TRUE(etat_passe_page().page_deja_traitee);
  analyser("<link rel=\"stylesheet\" href=\"autre.css\">");
  EXPECT_FALSE(etat_passe_page().page_deja_traitee);
}

TEST_F(BaliseTest, RunAfterTitleIsNotStyled) {
  analyser("<title>T</title>x<textarea>y</textarea>z<br>");
  // Four pieces of text stand in the page but only two runs are handed on: the contents of the
  // title and of the textarea do not reach traiter_texte, so they get no formatting.
  ASSERT_EQ(gestionnaire.runs.size(), 2u);
  EXPECT_EQ(run(0).texte, "x");
  EXPECT_EQ(run(1).texte, "z");
}

TEST_F(BaliseTest, BlockTagsMarkTheNextRunAsFollowingABlock) {
  analyser("x");
  // The flag is cleared by hand and the tag then scanned with balayer, not analyser, so that no
  // page reset comes in between and the change can only come from the tag. An end tag with no
  // start tag is enough to set it, while a line break is not.
  etat_texte_runs().apres_bloc = false;
  balayer("</p>");
  EXPECT_TRUE(etat_texte_runs().apres_bloc);
  etat_texte_runs().apres_bloc = false;
  balayer("<br>");
  EXPECT_FALSE(etat_texte_runs().apres_bloc);
}

TEST_F(BaliseTest, TableAndCellFlags) {
  analyser("<table><tr>");
  EXPECT_TRUE(etat_format().dans_table);
  EXPECT_TRUE(etat_format().fond_a_reinitialiser);
  // Goes on with the same page, as balayer does not reset, so the table opened above is still
  // open. The flag raised by the row lasts only until another tag such as this one is met.
  balayer("<b>");
  EXPECT_FALSE(etat_format().fond_a_reinitialiser);
  balayer("</table>");
  EXPECT_FALSE(etat_format().dans_table);
}

// ---- Formatting of presentational tags ----------------------------------------------

TEST_F(BaliseTest, FontTagSetsAndItsEndTagReverts) {
  // Values are brought to one form on the way in: the face goes to lower case, size 2 becomes 9pt
  // and red becomes #FF0000. After the end tag all three return to the page defaults, and the font
  // stack must be empty again, or a later end tag would undo the wrong font.
  analyser("<font face=\"Arial\" size=\"2\" color=\"red\">a</font>b<br>");
  ASSERT_EQ(gestionnaire.runs.size(), 2u);
  EXPECT_EQ(run(0).format.famille_police, "arial");
  EXPECT_EQ(run(0).format.taille_police, "9pt");
  EXPECT_EQ(run(0).format.couleur_texte, "#FF0000");
  EXPECT_EQ(run(1).format.famille_police, "\"times new roman\"");
  EXPECT_EQ(run(1).format.taille_police, "12pt");
  EXPECT_EQ(run(1).format.couleur_texte, "#000000");
  EXPECT_TRUE(etat_balise().pile_polices.empty());
}

TEST_F(BaliseTest, NestedFontTagsRevertOnlyWhatEachSet) {
  // The inner font sets only a size, so its end tag takes 20pt back to 12pt and leaves the red of
  // the outer font in place for "c". The colour goes back to black only with the outer end tag.
  analyser("<font color=\"red\">a<font size=\"5\">b</font>c</font>d<br>");
  ASSERT_EQ(gestionnaire.runs.size(), 4u);
  EXPECT_EQ(run(1).format.couleur_texte, "#FF0000");
  EXPECT_EQ(run(1).format.taille_police, "20pt");
  EXPECT_EQ(run(2).format.couleur_texte, "#FF0000");
  EXPECT_EQ(run(2).format.taille_police, "12pt");
  EXPECT_EQ(run(3).format.couleur_texte, "#000000");
}

// A font tag met again on the page reads as it did, unless what its reading
// depends on has changed: a colour that cannot be read takes the page's
// default, which the body's text colour sets.
TEST_F(BaliseTest, RepeatedFontTagFollowsThePageDefaults) {
  // The first "zz" is read while the default is still black. The body tag then changes the
  // default, so the second one must be read afresh and give #333333; the third repeats it with
  // nothing changed. The two red tags show that a readable colour does not depend on the default.
  analyser(
      "<font color=\"zz\">a</font><body text=\"#333333\"><font color=\"zz\">b</font>"
      "<font color=\"zz\">c</font><font color=\"red\">d</font><font color=\"red\">e</font><br>");
  const std::string_view couleurs[] = {"#000000", "#333333", "#333333", "#FF0000", "#FF0000"};
  ASSERT_EQ(gestionnaire.runs.size(), std::size(couleurs));
  for (std::size_t i = 0; i < std::size(couleurs); ++i)
    EXPECT_EQ(run(i).format.couleur_texte, couleurs[i]) << i;
}

// A font tag read on an earlier page reads as the new page says: its
// default colour, and the charset its face is decoded in. And the same
// when the tags read so far fill the room kept for them.
TEST_F(BaliseTest, FontTagReadOnAnEarlierPageFollowsTheNewPage) {
  struct Cas {
    std::string_view page;
    std::string_view couleur, famille;
  };
  const std::string_view meta_koi8 =
      "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=koi8-r\">";
  // The default goes from #333333 to black and back between pages whose font tag is the same, so a
  // reading carried over from the page before would show the wrong colour.
  const Cas cas[] = {
      {"<body text=\"#333333\"><font color=\"zz\" face=\"\xE1\xE2\">a</font>", "#333333", ""},
      {"<font color=\"zz\" face=\"\xE1\xE2\">a</font>", "#000000", ""},
      {"<body text=\"#333333\"><font color=\"zz\" face=\"\xE1\xE2\">a</font>", "#333333", ""},
  };
  std::vector<std::string> familles;
  // Three rounds of three pages: no charset, koi8-r, no charset again. The face read on page c of
  // round r lands at index 3 * r + c, so 0 and 1 are from the first round, 3 and 4 from the koi8-r
  // round, and 6 opens the third. Comparing 0 with 6 checks that the koi8-r reading does not
  // outlive its round.
  for (const std::string_view entete : {std::string_view(), meta_koi8, std::string_view()}) {
    for (const Cas& c : cas) {
      analyser(std::string(entete) + std::string(c.page) + "<br>");
      ASSERT_FALSE(gestionnaire.runs.empty()) << c.page;
      EXPECT_EQ(run(0).format.couleur_texte, c.couleur) << entete << c.page;
      familles.push_back(run(0).format.famille_police);
    }
  }
  // The face reads alike in one charset, and apart in the other.
  EXPECT_EQ(familles[0], familles[1]);
  EXPECT_EQ(familles[0], familles[6]);
  EXPECT_EQ(familles[3], familles[4]);
  EXPECT_NE(familles[0], familles[3]);

  // Page after page of tags never met before, past the room kept, then the
  // first of them again.
  const auto couleur = [](int i) {
    // Eight characters are just enough for "#", six hex digits and the final zero; the modulo
    // keeps the number within six digits. 4099 shares no factor with 0xFFFFFF, so the colours do
    // not repeat within the range used: 1 gives #001003 and 10 gives #00A01E. They are in upper
    // case because the handler gives its colours that way.
    char texte[8];
    std::snprintf(texte, sizeof texte, "#%06X", i * 4099 % 0xFFFFFF);
    return std::string(texte);
  };
  // Each page brings ten new tags, and the loop runs until at least limite + 20 different ones
  // have been read, which is past the room kept however limite is set.
  for (int i = 0; i < static_cast<int>(PolicesLues::limite) + 20; i += 10) {
    std::string page;
    for (int j = i; j < i + 10; ++j) page += "<font color=\"" + couleur(j) + "\">x</font>";
    analyser(page + "<br>");
    ASSERT_EQ(gestionnaire.runs.size(), 10u);
    for (int j = 0; j < 10; ++j)
      EXPECT_EQ(run(static_cast<std::size_t>(j)).format.couleur_texte, couleur(i + j));
  }
  // Colour 0 is #000000, the same as the default of a plain page. The body sets another default so
  // that a black first run proves the tag itself was read, and the "zz" run proves the new default
  // is followed.
  analyser("<body text=\"#333333\"><font color=\"" + couleur(0) +
           "\">x</font><font color=\"zz\">y</font><br>");
  EXPECT_EQ(run(0).format.couleur_texte, couleur(0));
  EXPECT_EQ(run(1).format.couleur_texte, "#333333");
}

TEST_F(BaliseTest, StrayFontEndTagRevertsNothing) {
  // No font is open when its end tag comes. It must not close the bold in its place, so "b" is
  // still bold.
  analyser("<b>a</font>b</b>");
  EXPECT_EQ(run(1).format.graisse, "bold");
}

TEST_F(BaliseTest, BoldSpanCarriesItsWeight) {
  // The output span carries only the class; the weight travels in the format record. Once the tag
  // ends, both the next run and the saved weight in pile_graisse must be back to normal.
  analyser("<b class=\"x\">a</b>b<br>");
  EXPECT_EQ(run(0).format.graisse, "bold");
  EXPECT_EQ(run(1).format.graisse, "normal");
  EXPECT_EQ(etat_format().pile_graisse, "normal");
}

TEST_F(BaliseTest, StrikeTagGivesLineThrough) {
  analyser("<strike class=\"k\">a</strike>b<br>");
  EXPECT_EQ(run(0).format.decoration, "line-through");
  EXPECT_EQ(run(1).format.decoration, "none");
}

// ---- Cells -------------------------------------------------------------------------------

TEST_F(BaliseTest, EndTagOfAnElementOpenOutsideTheTableIsIgnoredInACell) {
  for (const bool quirks : {false, true}) {
    reinitialiser_etat_page(projet_analyse_programme(), page_analyse_programme());
    // Set after the reset, and the scan uses balayer, which does not reset again, so the chosen
    // mode is in force when the first tag is read.
    etat_passe_page().mode_quirks = quirks;
    EXPECT_EQ(balayer("<b>a<table><tr><td></b>b<b></td></tr></table>c</b>d<br>"),
              "a<table><tr><td>b</td></tr></table>cd<br>");
    ASSERT_EQ(gestionnaire.runs.size(), 4u);
    // In the cell, the end tag does not reach the bold opened outside. Standard mode therefore
    // still gives "b" in bold, while in quirks mode the cell does not take over the weight from
    // around the table. The bold left open in the cell ends with it: otherwise the end tag after
    // "c" would close that one, and "d" would stay bold.
    EXPECT_EQ(run(1).format.graisse, quirks ? "normal" : "bold") << quirks;
    EXPECT_EQ(run(2).format.graisse, "bold") << quirks;
    EXPECT_EQ(run(3).format.graisse, "normal") << quirks;
  }
  // The same holds for a font and a styled element; what the cell opened
  // still ends with its end tag.
  reinitialiser_etat_page(projet_analyse_programme(), page_analyse_programme());
  etat_passe_page().mode_quirks = false;
  // The two end tags at the start of the cell are ignored, so "a" is red and bold. The italic is
  // opened and closed inside the cell and works as usual. After the table, "d" is still bold, the
  // div's own end tag makes "e" normal but still red, and the font's makes "f" black.
  balayer("<font color=\"red\"><div style=\"font-weight:bold\"><table><tr><td></font></div>"
           "a<i>b</i>c</td></tr></table>d</div>e</font>f<br>");
  ASSERT_EQ(gestionnaire.runs.size(), 6u);
  EXPECT_EQ(run(0).format.couleur_texte, "#FF0000");
  EXPECT_EQ(run(0).format.graisse, "bold");
  EXPECT_EQ(run(2).format.style_police, "normal");
  EXPECT_EQ(run(3).format.graisse, "bold");
  EXPECT_EQ(run(4).format.graisse, "normal");
  EXPECT_EQ(run(4).format.couleur_texte, "#FF0000");
  EXPECT_EQ(run(5).format.couleur_texte, "#000000");
}

TEST_F(BaliseTest, LinkLeftOpenInACellEndsWithTheCell) {
  // Neither link has an end tag. The first stops at its cell's end tag, the second at the start of
  // the next cell, since that cell's end tag is left out too.
  analyser("<table><tr><td><a href=\"x.htm\">a</td><td>b</td></tr><tr><td><a href=\"y.htm\">c"
           "<td>d</table>e<br>");
  ASSERT_EQ(gestionnaire.runs.size(), 5u);
  EXPECT_TRUE(run(0).dans_lien);
  EXPECT_FALSE(run(1).dans_lien);
  EXPECT_TRUE(run(2).dans_lien);
  EXPECT_FALSE(run(3).dans_lien);
  EXPECT_FALSE(run(4).dans_lien);
  // A link open around the table goes on in its cells.
  analyser("<a href=\"x.htm\">a<table><tr><td>b</td><td>c</td></tr></table>d</a>e<br>");
  ASSERT_EQ(gestionnaire.runs.size(), 5u);
  EXPECT_TRUE(run(2).dans_lien);
  EXPECT_TRUE(run(3).dans_lien);
  EXPECT_FALSE(run(4).dans_lien);
}

// ---- Helpers ---------------------------------------------------------------------------

TEST_F(BaliseTest, SuiteBaliseApres) {
  etat_balayage().jeton_courant = "<b class=\"x\">";
  // The answer keeps the space before the first attribute, so it can be put straight after a new
  // tag name. Spaces with nothing behind them count as nothing.
  EXPECT_EQ(suite_balise_apres(etat_balayage().jeton_courant.vue(), "b"), " class=\"x\"");
  etat_balayage().jeton_courant = "<b  >";
  EXPECT_EQ(suite_balise_apres(etat_balayage().jeton_courant.vue(), "b"), "");
}

TEST_F(BaliseTest, ExtraireValeurAttribut) {
  etat_balayage().jeton_courant = "<font color=\"Red\" class=\"x\">";
  const std::size_t p = chercher_attribut(etat_balayage().jeton_courant.vue(), "color");
  EXPECT_EQ(p, 6u);
  EXPECT_EQ(extraire_valeur_attribut(etat_balayage().jeton_courant.vue(), p, false),
            (fiche_deux_textes{"red", "<font color=\"Red\" class=\"x\">"}));
  // With the last argument true the attribute is cut out of the tag, but the spaces on both sides
  // stay, hence the two spaces. The value comes back in lower case either way.
  EXPECT_EQ(extraire_valeur_attribut(etat_balayage().jeton_courant.vue(), p, true),
            (fiche_deux_textes{"red", "<font  class=\"x\">"}));
  etat_balayage().jeton_courant = "<font color=\"Red>";
  // Without a closing quote the value runs up to the ">", and the tag comes back whole even though
  // removal was asked for.
  EXPECT_EQ(extraire_valeur_attribut(etat_balayage().jeton_courant.vue(), 6, true),
            (fiche_deux_textes{"red", "<font color=\"Red>"}));
  // The value alone, whatever shape the tag has.
  for (const std::string_view balise :
       {"<font color=\"Red\" class=\"x\">", "<font color=\"Red>", "<font color=Red>",
        "<font color=\"\">", "<font color=\"R\"\"d\">"})
    EXPECT_EQ(valeur_attribut(balise, 6), extraire_valeur_attribut(balise, 6, false).texte_a)
        << balise;
}

TEST(ChercherAttribut, FindsOnlyWhereAnAttributeStarts) {
  EXPECT_EQ(chercher_attribut("<a data-id=\"1\" id=\"2\">", "id"), 15u);
  // The first "id=" follows a space but lies inside the title's value, so the search must go on to
  // position 22. In the tag above, "data-id" is passed over because its "id" follows a hyphen.
  EXPECT_EQ(chercher_attribut("<a title=\" id=&quot;\" id=\"2\">", "id"), 22u);
  EXPECT_EQ(chercher_attribut("<a title=\"x\">", "id"), std::string::npos);
  EXPECT_EQ(chercher_attribut("<a ID=\"x\">", "id"), 3u);
  EXPECT_EQ(chercher_attribut("<a id=x>", "id"), std::string::npos);
}

// Against the rule written out plainly, on every tag of a small alphabet of
// spaces, quotes and name letters: an attribute starts right after a space
// that lies outside any quoted value, and is the name, "=" and a quote.
TEST(ChercherAttribut, AgreesWithThePlainRuleOnEveryShortTag) {
  // Quotes are counted from the start of the tag even when the search begins later, so a start
  // that falls inside a value is known to be inside it. The length test leaves room for the name,
  // "=" and a quote, which keeps the reads below in bounds; once it fails, later positions have
  // even less room, so the search can stop.
  const auto regle = [](std::string_view balise, std::string_view nom, std::size_t depart) {
    bool dans_valeur = false;
    for (std::size_t i = 0; i < balise.size(); ++i) {
      if (balise[i] == '"') {
        dans_valeur = !dans_valeur;
        continue;
      }
      if (dans_valeur || i < depart || i == 0 || balise[i - 1] != ' ') continue;
      if (balise.size() - i < nom.size() + 2) return std::string_view::npos;
      if (egal_sans_casse(balise.substr(i, nom.size()), nom) && balise[i + nom.size()] == '=' &&
          balise[i + nom.size() + 1] == '"')
        return i;
    }
    return std::string_view::npos;
  };
  // Six characters, with a capital D so that case is tested too. Lengths 1 to 8 give 2,015,538
  // tags. Eight is enough for a short quoted value in front of a full match, which itself takes
  // five characters with its space.
  constexpr std::string_view alphabet = " \"=iDx";
  std::string balise;
  for (int taille = 1; taille <= 8; ++taille) {
    std::vector<std::size_t> chiffres(static_cast<std::size_t>(taille), 0);
    for (;;) {
      balise.clear();
      for (const std::size_t c : chiffres) balise += alphabet[c];
      // A match needs four characters after its space, so in tags of at most eight it starts at
      // position 4 or before. Starting from 2 skips a match at 1, and starting from 5, at times
      // past the end of the tag, must find nothing.
      for (const std::size_t depart : {0u, 2u, 5u})
        ASSERT_EQ(chercher_attribut(balise, "id", depart), regle(balise, "id", depart))
            << "[" << balise << "] from " << depart;
      // Counts up like an odometer with the first digit moving fastest: a digit that reaches 6
      // goes back to 0 and carries to the next. For length 2 this runs from (0,0), (1,0) up to
      // (5,5); the next step rolls every digit over, k reaches the length and the loop ends.
      std::size_t k = 0;
      while (k < chiffres.size() && ++chiffres[k] == alphabet.size()) chiffres[k++] = 0;
      if (k == chiffres.size()) break;
    }
  }
}

}  // namespace
}  // namespace cassora
