// The inspector page texts: the style page, the element page and its
// link-state table, and the "No Hover Style" form.
#include "views/core/page_inspecteur.h"

#include <gtest/gtest.h>

#include <map>

#include "styles/listes_styles.h"

namespace cassora {
namespace {

bool contient(const std::string& texte, std::string_view morceau) {
  return texte.find(morceau) != std::string::npos;
}

// The search resumes one character past the start of the last match, so overlapping occurrences
// count as well.
std::size_t compter(const std::string& texte, std::string_view morceau) {
  std::size_t n = 0;
  for (std::size_t p = texte.find(morceau); p != std::string::npos; p = texte.find(morceau, p + 1)) ++n;
  return n;
}

// Opening shared by the style page and the element page. Tests compare it whole and use its length
// as the offset where the body starts, so the line breaks and the spelling of the tags matter.
const std::string entete =
    "<HTML><HEAD><META charset=\"utf-8\">\r\n<LINK rel=stylesheet href=\"CSScassora/cassora.css\" "
    "type=\"text/css\">\r\n</HEAD><BODY BGCOLOR=\"#EEEDF3\">\r\n<STYLE>TD,DIV {font-size: 11 pt} </STYLE>\r\n";
const std::string fin = "</body></html>\r\n";

// A small registry of its own: the pages look styles up through the context.
class PageInspecteur : public ::testing::Test {
 protected:
  ContextePageInspecteur ctx;
  // Keys keep the leading dot of a CSS class. The tests hand page_element bare names such as
  // style1, so the dot has to be added before the lookup or nothing is found.
  std::map<std::string, ref_style> styles;

  void SetUp() override {
    ctx.texte_volume = "Volume         ";
    ctx.texte_aucun_survol = "No Hover Style";
    ctx.texte_x4 = "x4";
    // Volumes are given as their share.
    ctx.part_volume = [](const std::string& volume) { return volume; };
    // An unknown key gives a null reference rather than an empty style, and the pages have to cope
    // with it. The lambda captures the fixture, so it is valid only as long as the test object
    // lives.
    ctx.trouver = [this](std::string_view cle) -> ref_style {
      const auto it = styles.find(std::string(cle));
      return it == styles.end() ? nullptr : it->second;
    };
  }

  // Registers a plain text style and returns the same shared record. A test can therefore change a
  // field after this call and the pages still see the change. Using a name twice replaces the
  // earlier entry.
  ref_style texte(const std::string& nom, double volume, const std::string& fond = "transparent") {
    auto s = std::make_shared<style>();
    s->NOM = nom;
    s->FAUX_NOM_INTERFACE = nom;
    s->VOLUMEOCTETS = volume;
    s->T640 = "12pt";
    s->POLICE = "arial";
    s->COULEUR = "#FF0000";
    s->COULEUR_BG = fond;
    s->GRAS = "bold";
    s->ITALIQUE = "normal";
    s->SOULIGNE = "none";
    styles[nom] = s;
    return s;
  }

  // A text style becomes a link style once CUMULGISC is filled. Each slot starts as normal, then
  // slots 12 to 15 take four different colours so that a test can tell which state a table cell or
  // rule was built from: #BB0000, from slot 13, is the one expected for Hover.
  ref_style lien(const std::string& nom, double volume) {
    ref_style s = texte(nom, volume);
    std::array<std::string, nombre_etats_lien> v;
    v.fill("normal");
    v[12] = "#AA0000";
    v[13] = "#BB0000";
    v[14] = "#CC0000";
    v[15] = "#DD0000";
    s->CUMULGISC = joindre_etats_lien(v);
    return s;
  }
};

TEST_F(PageInspecteur, BackgroundRowOnlyForAnythingButTransparent) {
  const std::string sans = page_style(*texte(".style1", 5), ctx);
  EXPECT_FALSE(contient(sans, "background-color"));
  // The capital letter matters: the comparison with transparent is exact, so this spelling counts
  // as a colour and gets its row.
  const std::string avec = page_style(*texte(".style2", 5, "Transparent"), ctx);
  EXPECT_TRUE(contient(avec, "<TR><TD><NOBR>background-color: </NOBR></TD><TD><NOBR><FONT "
                             "COLOR=\"Transparent\">Transparent</FONT></NOBR></TD></TR>\r\n"));
}

TEST_F(PageInspecteur, TextStylePage) {
  const std::string page = page_style(*texte(".style1", 25), ctx);
  EXPECT_EQ(page.substr(0, entete.size()), entete);
  EXPECT_TRUE(contient(page, "<DIV><NOBR><SPAN CLASS=\"style1\">style1</SPAN>&nbsp;&nbsp;&nbsp; Volume          "
                             ": 25 %</NOBR></DIV>\r\n<TABLE>\r\n<TR><TD><NOBR>color: "));
  EXPECT_TRUE(contient(page, "<TR><TD><NOBR><B>font-weight:  </B></NOBR></TD><TD><NOBR>bold</NOBR></TD></TR>"));
  // The default background is transparent and adds no row, which keeps the count at six.
  EXPECT_EQ(compter(page, "<TR>"), 6u);
  EXPECT_EQ(page.substr(page.size() - fin.size()), fin);
}

TEST_F(PageInspecteur, LinkStylePageHasAnEmptyHrefAndNoRadios) {
  const std::string page = page_style(*lien(".style7", 3), ctx);
  EXPECT_TRUE(contient(page, "<A href=\"\" CLASS=\"style7\">style7</A>"));
  EXPECT_TRUE(contient(page, "<TR><TD>Hover</TD><TD align=center><FONT COLOR=\"#BB0000\">#BB0000</FONT></TD>"));
  EXPECT_FALSE(contient(page, "<input"));
  EXPECT_FALSE(contient(page, "<style>"));
}

// The same zero volume gives two results. Alone, style1 is followed directly by the closing tags;
// next to style2, both styles print 0 %, so the number of styles asked for decides and not the
// value.
TEST_F(PageInspecteur, ZeroShareHiddenOnlyForALoneStyle) {
  texte(".style1", 0);
  texte(".style2", 0);
  const std::string seul = page_element({"style1"}, 2, true, ctx);
  EXPECT_TRUE(contient(seul, "<DIV><NOBR><SPAN class=\"style1\">style1</SPAN></NOBR></DIV>"));
  const std::string deux = page_element({"style1", "style2"}, 2, true, ctx);
  EXPECT_EQ(compter(deux, "&nbsp;&nbsp;&nbsp;0 %"), 2u);
  EXPECT_TRUE(contient(deux, "<style>\r\n\r\n.style1{color:#FF0000; font-weight: bold ; font-style: normal; "
                             "text-decoration:none; font-size:12pt; font-family:arial}\r\n.style2{"));
}

TEST_F(PageInspecteur, FamilyMemberLeftOutButLastStillClosesWithLinkTable) {
  texte(".style1", 4);
  ref_style membre = lien(".style2", 4);
  // The fields are separated by two asterisks, and the leading S marks a member of a family, where
  // M marks its master. The member gets no entry of its own, but being last in the list it must
  // still close the table and write its link states.
  membre->STYLEFREREPERE = "S**.style9**8**.Titre**";
  const std::string page = page_element({"style1", "style2"}, 1, true, ctx);
  EXPECT_FALSE(contient(page, "class=\"style2\">"));
  EXPECT_TRUE(contient(page, "</table>\r\n<DIV STYLE=margin-top:6pt>\r\n<table border="));
  EXPECT_TRUE(contient(page, "<input type=radio id=\"a.style2\"  name=R1>x4"));
  EXPECT_EQ(compter(page, "<input type=radio"), 5u);
  // The rule carries the colour in lower case although the slot holds #BB0000, and the search is
  // case-sensitive.
  EXPECT_TRUE(contient(page, ".style2:hover {color:#bb0000; font-weight: normal"));
}

TEST_F(PageInspecteur, FamilyShowsItsGroupNameAndVolume) {
  ref_style maitre = texte(".style3", 1);
  // The group's name and share come from this text: the page shows Titre without its dot, and 42 %
  // instead of the style's own volume of 1.
  maitre->STYLEFREREPERE = "M**.style3**42**.Titre**";
  const std::string page = page_element({"style3", "style1"}, 4, true, ctx);
  EXPECT_TRUE(contient(page, "<SPAN class=\"style3\">Titre</NOBR></SPAN></TD><TD><NOBR>&nbsp;&nbsp;&nbsp;42 %"));
}

TEST_F(PageInspecteur, SizeCriterionWithALinkFirstStartsWithALoneDiv) {
  lien(".style7", 3);
  const std::string page = page_element({"style7"}, 4, true, ctx);
  // Forty characters cover the 26 of the DIV tag, the line break and the first 12 of the table
  // tag. The layout table is written in capitals and the link-state table in lower case, which
  // lets the next search tell them apart.
  EXPECT_EQ(page.substr(entete.size(), 40), "<DIV STYLE=margin-top:6pt>\r\n<TABLE cellS");
  // Criterion 4 writes no link-state table.
  EXPECT_FALSE(contient(page, "<table border="));
}

TEST_F(PageInspecteur, EmptyElementIsHeadAndTail) {
  EXPECT_EQ(page_element({}, 1, true, ctx), entete + fin);
}

TEST_F(PageInspecteur, StyleCriterionGivesEveryTextStyleItsRows) {
  texte(".style1", 5);
  texte(".style2", 5);
  const std::string page = page_element({"style1", "style2"}, 1, true, ctx);
  EXPECT_EQ(compter(page, "<TR><TD><NOBR>font-family: </NOBR>"), 2u);
}

// The third argument is false here. The link table stays, but the radio buttons that the same
// criterion writes when it is true are gone.
TEST_F(PageInspecteur, LocalModeLinkTableHasNoRadios) {
  lien(".style7", 3);
  const std::string page = page_element({"style7"}, 1, false, ctx);
  EXPECT_TRUE(contient(page, "<table border="));
  EXPECT_FALSE(contient(page, "<input"));
}

TEST_F(PageInspecteur, UnknownStyleIsAnEmptyRecord) {
  // The lookup returns null for this name. The page is still written, with an empty class, and the
  // requested name is not echoed there.
  const std::string page = page_element({"absent"}, 1, true, ctx);
  EXPECT_TRUE(contient(page, "<SPAN class=\"\">"));
}

TEST_F(PageInspecteur, StoredValuesCannotOpenTags) {
  ref_style s = texte(".style1", 5);
  s->POLICE = "x></style><script>alert(1)</script>";
  const std::string page = page_element({"style1"}, 3, true, ctx);
  EXPECT_FALSE(contient(page, "<script>"));
  // The head closes its own block with a capital STYLE tag, which this search does not match. The
  // single hit is the end of the block of style rules, so the font value added no second one.
  EXPECT_EQ(compter(page, "</style>"), 1u);
}

TEST_F(PageInspecteur, ValuesShowTheirCharactersQuotedAndEscaped) {
  ref_style s = texte(".style1", 5);
  // The two CSS escapes stand for U+5B8B and U+4F53, whose UTF-8 bytes open the expected text.
  // Escapes are decoded first, then the ampersand and both kinds of quote become entities, in the
  // attribute as well as in the visible text.
  s->POLICE = "\\005b8b\\004f53,a&b\"c'd";
  const std::string page = page_style(*s, ctx);
  const std::string montre = "\xE5\xAE\x8B\xE4\xBD\x93,a&amp;b&quot;c&#39;d";
  EXPECT_TRUE(contient(page, "<FONT FACE=\"" + montre + "\">" + montre + "</FONT>"));
  // A value free of special characters comes out as it is, quoted.
  EXPECT_TRUE(contient(page, "<FONT COLOR=\"#FF0000\">#FF0000</FONT>"));
}

TEST_F(PageInspecteur, NoHoverStyleForm) {
  // This form has a shorter head without the style sheet link, so the shared opening cannot be
  // used for the comparison.
  EXPECT_EQ(page_aucun_style_survole(ctx),
            "<HTML><HEAD><META charset=\"utf-8\">\r\n</HEAD><BODY BGCOLOR=\"#EEEDF3\">\r\n<STYLE>DIV {font-size: 11 pt} </STYLE>\r\n"
            "<DIV>No Hover Style</DIV>\r\n</body></html>\r\n");
}

TEST(TexteNombreGeneral, GeneralForm) {
  EXPECT_EQ(texte_nombre_general(1520), "1520");
  EXPECT_EQ(texte_nombre_general(0.5), "0.5");
  // Small values switch to an exponent with a capital E and two digits.
  EXPECT_EQ(texte_nombre_general(0.000012345), "1.2345E-05");
}

}  // namespace
}  // namespace cassora
