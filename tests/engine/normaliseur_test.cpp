// The tag normaliser: the regular written form of a tag, and what becomes of
// outside references in the first scan and in the preview scan.
#include "engine/normaliseur.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>

namespace cassora {
namespace {

// One row of the table. The two flags default to false, so a row of four values describes a first
// scan that must leave the page unmarked; a row expecting a mark has to spell out both flags, as
// in "false, true" for an outside link met in the first scan.
struct CasNormalisation {
  // Ends up as the last part of the GoogleTest test name, so it must be unique in the table and
  // hold only letters, digits and underscores.
  const char* nom;
  std::string balise;
  std::string attendue;        // texte_a
  std::string nom_attendu;     // texte_b
  bool apercu = false;         // preview pass
  bool copie_requise = false;  // the page is marked for a preview copy
  // GoogleTest finds this overload by argument-dependent lookup and prints the row's name in place
  // of a dump of the structure's bytes.
  friend void PrintTo(const CasNormalisation& cas, std::ostream* flux) { *flux << cas.nom; }
};

// Empty fixture that only carries the parameter. Its runs are registered under
// "Balises/NormaliserBalise", which is why the plain TESTs below can use the same suite name
// without a fixture clash.
class NormaliserBalise : public ::testing::TestWithParam<CasNormalisation> {};

TEST_P(NormaliserBalise, GivesTheRegularForm) {
  const CasNormalisation& cas = GetParam();
  EtatBalayage etat;
  // Each row gets a fresh state, so a mark left by one tag cannot show up in the next. No
  // placeholder maker is installed here, and the outside image row therefore expects its tag back
  // unchanged while the page is still marked.
  etat.passe_apercu = cas.apercu;
  const fiche_deux_textes r = normaliser_balise(etat, cas.balise, 3);
  EXPECT_EQ(r.texte_a, cas.attendue);
  EXPECT_EQ(r.texte_b, cas.nom_attendu);
  EXPECT_EQ(etat.copie_apercu_requise, cas.copie_requise);
}

INSTANTIATE_TEST_SUITE_P(
    Balises, NormaliserBalise,
    ::testing::Values(
        CasNormalisation{"CapitalsUnquotedAndALineBreak", "<A HREF=x.htm\r\nTARGET='_top'>",
                         "<a href=\"x.htm\"  target=\"_top\">", "a"},
        CasNormalisation{"TabsAndUnquotedNumber", "<TD\tWIDTH=10\tBgColor=#FFCC00>",
                         "<td width=\"10\" bgcolor=\"#FFCC00\">", "td"},
        CasNormalisation{"NoAttributesLosesBlanksBeforeGreaterThan", "<BR   >", "<br>", "br"},
        CasNormalisation{"BlanksAroundALoneNameGo", "<  BR  >", "<br>", "br"},
        CasNormalisation{"BlanksAfterTheNameStayBeforeAttributes", "<  P   CLASS=x  >",
                         "<p   class=\"x\"  >", "p"},
        CasNormalisation{"NothingInside", "<   >", "<>", ""},
        CasNormalisation{"EndTagInCapitals", "</P>", "</p>", "/p"},
        CasNormalisation{"SlashWithoutBlankStaysInTheName", "<br/>", "<br/>", "br/"},
        CasNormalisation{"SlashAfterABlank", "<BR />", "<br />", "br"},
        CasNormalisation{"ValuesKeepTheirCase", "<FONT FACE=\"Arial\" Color=Red>",
                         "<font face=\"Arial\" color=\"Red\">", "font"},
        CasNormalisation{"ApostrophesBecomeDoubleQuotes", "<p class='x'>", "<p class=\"x\">", "p"},
        CasNormalisation{"ValueHoldingADoubleQuoteKeepsItsApostrophes",
                         "<button onClick='alert(\"x\")' ID=b>",
                         "<button onclick='alert(\"x\")' id=\"b\">", "button"},
        CasNormalisation{"UnquotedValueHoldingADoubleQuoteGetsApostrophes", "<a title=he\"llo>",
                         "<a title='he\"llo'>", "a"},
        CasNormalisation{"UnquotedValueHoldingBothQuotesStaysAsWritten",
                         "<a title=it's\"x\" class=c>", "<a title=it's\"x\" class=\"c\">", "a"},
        CasNormalisation{"MissingBlankBetweenAttributes", "<a href=\"x\"title=\"y\">",
                         "<a href=\"x\" title=\"y\">", "a"},
        CasNormalisation{"BlanksAroundEqualsDisappear", "<a href  =  \"x\" >", "<a href=\"x\" >",
                         "a"},
        CasNormalisation{"ManyBlanksBeforeEqualsDoNotHideTheNextAttribute", "<a B      =\"x\"C=d>",
                         "<a b=\"x\" c=\"d\">", "a"},
        CasNormalisation{"EqualsInsideValuesAreNotAttributes",
                         "<a title=\"a=b\" href=x.php?id= CLASS=c>",
                         "<a title=\"a=b\" href=\"x.php?id=\" class=\"c\">", "a"},
        CasNormalisation{"UnclosedQuoteLeftAsItWas", "<a b=\"x c=d>", "<a b=\"x c=\"d\">", "a"},
        CasNormalisation{"EqualsBeforeTheEndKeepsTheNameOnlyForm", "<A HREF=\"x\" B= >",
                         "<a HREF=\"x\" B= >", "a"},
        CasNormalisation{"OutsideLinkInTheFirstScan", "<A HREF=\"http://example.com/\">",
                         "<a href=\"http://example.com/\">", "a", false, true},
        CasNormalisation{"OutsideLinkInThePreview", "<a href=\"HTTP://example.com/\">",
                         "<a href=\"HTTP1://example.com/\">", "a", true, true},
        CasNormalisation{"OnlyTheFirstReferenceChanges",
                         "<a href=\"http://a/\" data-x=\"http://b/\">",
                         "<a href=\"http1://a/\" data-x=\"http://b/\">", "a", true, true},
        CasNormalisation{"ApostropheQuotedOutsideLinkInThePreview",
                         "<a title=\"t\" href='Http://a/\"b'>",
                         "<a title=\"t\" href='Http1://a/\"b'>", "a", true, true},
        CasNormalisation{"SchemeWithoutItsColonIsNotOutside", "<a b=\"http\">",
                         "<a b=\"http\">", "a", true, false},
        CasNormalisation{"SecureSchemeIsNotOutside", "<a href=\"https://example.com/\">",
                         "<a href=\"https://example.com/\">", "a", true, false},
        CasNormalisation{"OutsideBaseDisappearsInThePreview", "<BASE HREF=\"http://example.com/\">",
                         "", "", true, true},
        CasNormalisation{"OutsideBaseStaysInTheFirstScan", "<base href=\"http://example.com/\">",
                         "<base href=\"http://example.com/\">", "base", false, true},
        CasNormalisation{
            "BadgeImageIsSpared", "<img src=\"http://example.com/cassora.png\" alt=\"cassora\">",
            "<img src=\"http://example.com/cassora.png\" alt=\"cassora\">", "img", true, false},
        CasNormalisation{"W3cNamespaceIsSpared", "<html xmlns=\"http://www.w3.org/1999/xhtml\">",
                         "<html xmlns=\"http://www.w3.org/1999/xhtml\">", "html", true, false},
        CasNormalisation{"OutsideImageWithoutPlaceholderMakerStays",
                         "<img src=\"http://example.com/a.gif\">",
                         "<img src=\"http://example.com/a.gif\">", "img", true, true}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(NormaliserBalise, OutsideImageBecomesAPlaceholderInThePreview) {
  EtatBalayage etat;
  etat.passe_apercu = true;
  std::string vu;
  // Records its arguments to show what the maker receives: the tag already in regular form, lower
  // case and quoted although the input was neither, then the bare name and the caller's page
  // number.
  etat.remplacer_par_image = [&](const std::string& balise, const std::string& nom, int page) {
    vu = balise + "|" + nom + "|" + std::to_string(page);
    return std::string("<img src=\"CSScassora/xw/1.bmp\">");
  };
  const auto r = normaliser_balise(etat, "<IMG SRC=http://example.com/a.gif>", 7);
  // The maker's answer replaces the whole tag text, while the name still comes from the tag that
  // was read.
  EXPECT_EQ(r.texte_a, "<img src=\"CSScassora/xw/1.bmp\">");
  EXPECT_EQ(r.texte_b, "img");
  EXPECT_EQ(vu, "<img src=\"http://example.com/a.gif\">|img|7");
  EXPECT_TRUE(etat.copie_apercu_requise);

  // Outside the preview pass the placeholder maker is never asked.
  vu.clear();
  // The maker stays installed, so only the pass flag differs from the first call. The page mark is
  // still set from that call and would prove nothing here.
  etat.passe_apercu = false;
  EXPECT_EQ(normaliser_balise(etat, "<img src=\"http://example.com/a.gif\">", 7).texte_a,
            "<img src=\"http://example.com/a.gif\">");
  EXPECT_TRUE(vu.empty());
}

// The form writing into a record kept from tag to tag gives what a fresh
// record gets, whatever the record held before.
TEST(NormaliserBalise, ReusedRecordGivesTheFreshAnswer) {
  EtatBalayage etat;
  fiche_deux_textes reutilisee;
  // Long tags alternate with short ones, and "<>" with its empty name follows a tag with
  // attributes, so text left over from the tag before would show in the comparison.
  for (const char* balise :
       {"<TABLE WIDTH=100% BORDER=0 CELLPADDING=2 BGCOLOR=#FFFFFF>", "<b>", "<A HREF=\"x\" B= >",
        "</FONT>", "<  P   CLASS=x  >", "<>", "<blockquote cite=quelque-part.htm>"}) {
    normaliser_balise(etat, balise, 0, reutilisee);
    EXPECT_EQ(reutilisee, normaliser_balise(etat, balise, 0)) << balise;
  }
}

// A tag already in the regular form is let through without the passes
// (and, normalised where it stands, without a copy): on random regular tags, and on the same with a few bytes changed, added or
// taken out (case, blanks, quotes, control characters, "=", ">"), the
// answer is the passes' own, in both scans.
TEST(NormaliserBalise, RegularTagsLetThroughGiveWhatThePassesGive) {
  // The fixed seed makes a failure come back on the next run of the same build.
  std::mt19937 hasard(36);
  const auto mot = [&hasard](std::string_view alphabet, std::size_t longueur_max) {
    // The length runs from 0 to longueur_max inclusive, so empty values and one-letter names occur
    // too.
    std::string m(hasard() % (longueur_max + 1), ' ');
    for (char& c : m) c = alphabet[hasard() % alphabet.size()];
    return m;
  };
  const std::string_view troubles = "AZaz09 \t\r\n\b\"'=>/!<-:";
  int intactes = 0;
  for (int essai = 0; essai < 100000; ++essai) {
    std::string balise = hasard() % 4 == 0 ? "</" : "<";
    // The leading "f" keeps the name from being empty. None of the alphabets used here holds the
    // letters of "img" or "base", so even changed tags never reach those special cases, which the
    // table covers.
    balise += "f" + mot("az09", 3);
    for (int n = static_cast<int>(hasard() % 4); n > 0; --n) {
      // The value may hold ">", blanks, "=" and apostrophes but no double quote, so before any
      // change it ends only at the quote appended below.
      balise += " x" + mot("az09-_:.", 3) + "=\"" + mot("a> ='#/", 5);
      // About one attribute in five carries an outside reference, which makes the two scans differ
      // and sets the page mark.
      if (hasard() % 5 == 0) balise += "http://x";
      balise += '"';
    }
    balise += '>';
    const int changes = static_cast<int>(hasard() % 3);
    for (int k = 0; k < changes; ++k) {
      // The shortest tag is "<f>", three bytes, and at most two changes are made, so the size is
      // at least 2 here. Four changes could empty the string and divide by zero.
      const std::size_t i = hasard() % balise.size();
      const char c = troubles[hasard() % troubles.size()];
      switch (hasard() % 3) {
        case 0: balise[i] = c; break;
        case 1: balise.insert(i, 1, c); break;
        default: balise.erase(i, 1); break;
      }
    }
    for (const bool apercu : {false, true}) {
      // One state per route, so a mark set by one cannot hide its absence in another.
      EtatBalayage rapide, passes, sur_place;
      rapide.passe_apercu = passes.passe_apercu = sur_place.passe_apercu = apercu;
      fiche_deux_textes r, p, travail;
      normaliser_balise(rapide, balise, 0, r);
      // The full passes are the reference for the other two routes.
      normaliser_balise_par_passes(passes, balise, 0, p);
      JetonCourant jeton;
      jeton.placer(balise);
      // The result is read from the token itself; the work record is only checked for the tag's
      // name.
      normaliser_jeton(sur_place, jeton, 0, travail);
      // ASSERT stops at the first tag that differs, rather than reporting up to 200000 rounds.
      ASSERT_EQ(r.texte_a, p.texte_a) << balise;
      ASSERT_EQ(r.texte_b, p.texte_b) << balise;
      ASSERT_EQ(jeton.vue(), p.texte_a) << balise;
      ASSERT_EQ(travail.texte_b, p.texte_b) << balise;
      ASSERT_EQ(rapide.copie_apercu_requise, passes.copie_apercu_requise) << balise;
      ASSERT_EQ(sur_place.copie_apercu_requise, passes.copie_apercu_requise) << balise;
      // Counted in the first scan only, since the preview rewrites outside references; each tag
      // thus counts at most once.
      if (!apercu && changes == 0 && r.texte_a == balise) ++intactes;
    }
  }
  // About a third of the 100000 tags, some 33300, get no change, so nearly all of those must come
  // back untouched.
  EXPECT_GT(intactes, 30000);  // unchanged regular tags come out as they went in
}

// Normalising a second time must change nothing. The button tag matters here: its value holds
// double quotes, so its apostrophes must survive both rounds.
TEST(NormaliserBalise, NormalFormIsStable) {
  EtatBalayage etat;
  for (const char* balise :
       {"<A HREF=x.htm\r\nTARGET='_top'>", "<button onClick='alert(\"x\")' ID=b>",
        "<a title=\"a=b\" href=x.php?id= CLASS=c>", "<TD\tWIDTH=10\tBgColor=#FFCC00>"}) {
    const std::string une_fois = normaliser_balise(etat, balise, 0).texte_a;
    EXPECT_EQ(normaliser_balise(etat, une_fois, 0).texte_a, une_fois) << balise;
  }
}

}  // namespace
}  // namespace cassora
