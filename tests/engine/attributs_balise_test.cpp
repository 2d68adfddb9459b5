// Style, class and id attributes, the element stack, the span stack and the
// contextual selectors.
#include "engine/attributs_balise.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "balise_fixture.h"
#include "engine/balise.h"
#include "site/core/analyse_programme.h"
#include "styles/listes_styles.h"

namespace cassora {
namespace {

using test::BaliseTest;
using test::fiche;

// The tests put class, id or contextual rules and program styles into the page state, scan a piece
// of HTML and compare the rewritten tags, the format recorded for each run of text and the stacks
// left behind. A rule must be in place before the tag that needs it is read. A first scan with
// analyser can be followed by balayer, which carries on with the elements still open, so a test
// can look at the stack between a start tag and its end tag. A run is closed by the tag after it,
// which is why many inputs finish with a br.
class AttributsBalise : public BaliseTest {
 protected:
  // The rule is taken by value because its flag is set here before it is moved into the table.
  // Keys are given in lower case with their dot, since a tag written class="C" is looked up as
  // ".c". With formatage_seul true, the scan takes the class out of the tag once its rule is
  // applied.
  void enregistrer_classe(const std::string& cle, fiche_format f, bool formatage_seul = false) {
    f.drapeau_format = formatage_seul;
    etat_format().selecteurs_classes.enregistrer(cle, std::move(f));
  }
  // A style of the program, as a former project's sheet gives it back.
  ref_style ajouter_style(const std::string& cle) {
    // The dictionary and the caller share one object, so a test can go on filling in fields after
    // the style is registered and the scan will see them.
    auto s = std::make_shared<style>();
    s->NOM = cle;
    etat_styles().dico_styles.ajouter_a_la_fin(cle, s);
    return s;
  }
  // This is a reference to the live stack, so what it shows changes with the next scan.
  const std::vector<fiche_pile_element>& pile() { return etat_attributs().pile_elements; }
};

TEST_F(AttributsBalise, ClassRuleIsPushedAtTheStartAndPoppedAtTheEnd) {
  enregistrer_classe(".c", fiche("#FF0000"));
  // The class rule registered just above is still there after this reset: the record checked below
  // names it.
  reinitialiser_etat_page(projet_analyse_programme(), page_analyse_programme());
  EXPECT_EQ(balayer("<p class=\"C\">"), "<p class=\"C\">");
  ASSERT_EQ(pile().size(), 1u);
  // The three digits of regles_pile stand for style, class and id in that order, 1 where a rule
  // was applied. Here only the class matched, hence "010". The end tag relies on this record to
  // know what to take back.
  EXPECT_EQ(pile().back(), (fiche_pile_element{".c", "", "", "p", "010"}));
  balayer("x</p>y<br>");
  EXPECT_EQ(run(0).format.couleur_texte, "#FF0000");
  EXPECT_EQ(run(1).format.couleur_texte, "#000000");
  EXPECT_TRUE(pile().empty());
  // The whole colour stack is compared, so a colour left under or over the default would show here
  // even if the runs looked right.
  EXPECT_EQ(etat_format().pile_couleur, "#000000");
}

TEST_F(AttributsBalise, ClassHoldingOnlyFormattingLeavesTheTag) {
  enregistrer_classe(".c", fiche("#FF0000"), true);
  EXPECT_EQ(analyser("<p class=\"c\" lang=\"fr\">x</p>"), "<p lang=\"fr\">x</p>");
}

TEST_F(AttributsBalise, TagAndClassRuleWinsOverTheBareClass) {
  enregistrer_classe(".c", fiche("#FF0000"));
  // Both keys match the paragraph. Green in the run shows that "p.c" was the one used, and not the
  // red of ".c".
  enregistrer_classe("p.c", fiche("#00FF00"));
  analyser("<p class=\"c\">x<br>");
  EXPECT_EQ(run(0).format.couleur_texte, "#00FF00");
}

TEST_F(AttributsBalise, ClassAndIdRulesArePoppedTogether) {
  enregistrer_classe(".c", fiche("#FF0000"));
  reinitialiser_etat_page(projet_analyse_programme(), page_analyse_programme());
  etat_format().selecteurs_id.enregistrer("#i", fiche("", "bold"));
  balayer("<p class=\"c\" id=\"I\">");
  ASSERT_EQ(pile().size(), 1u);
  // One element gives one record even when two rules apply: "011" is class and id without style. A
  // single end tag must then undo both the colour and the weight.
  EXPECT_EQ(pile().back().regles_pile, "011");
  EXPECT_EQ(pile().back().id_pile, "#i");
  balayer("x</p>y<br>");
  EXPECT_EQ(run(0).format.graisse, "bold");
  EXPECT_EQ(run(1).format.graisse, "normal");
  EXPECT_EQ(run(1).format.couleur_texte, "#000000");
}

TEST_F(AttributsBalise, AttributesAfterOneTakenOutAreStillFound) {
  enregistrer_classe(".c", fiche("#FF0000"), true);
  reinitialiser_etat_page(projet_analyse_programme(), page_analyse_programme());
  etat_format().selecteurs_id.enregistrer("#i", fiche("", "bold"));
  // Taking the style and the class out shifts what follows them; a quoted
  // value that reads like an attribute is none.
  EXPECT_EQ(balayer("<p style=\"color:blue\" title=\" class=x\" class=\"c\" id=\"i\">"),
            "<p title=\" class=x\" id=\"i\">");
  ASSERT_EQ(pile().size(), 1u);
  EXPECT_EQ(pile().back().regles_pile, "111");
  // The class has gone from the tag but stays in the record, as the end tag still has to find the
  // rule it must undo. The id is never taken out of the tag, only recorded.
  EXPECT_EQ(pile().back().classe_pile, ".c");
  EXPECT_EQ(pile().back().id_pile, "#i");
}

TEST_F(AttributsBalise, PropertySetByClassAndStyleIsRevertedTwice) {
  enregistrer_classe(".c", fiche("#FF0000"));
  analyser("<p class=\"c\" style=\"color:blue\">x</p>y<br>");
  // The style attribute is applied first, the class last: the class wins.
  EXPECT_EQ(run(0).format.couleur_texte, "#FF0000");
  // Blue and then red were pushed for the same paragraph. If the end tag took back only one of
  // them, this run would be blue, "#0000FF".
  EXPECT_EQ(run(1).format.couleur_texte, "#000000");
  EXPECT_EQ(etat_format().pile_couleur, "#000000");
}

TEST_F(AttributsBalise, StyleAttributeOfASpanHoldingOnlyFormatting) {
  EXPECT_EQ(analyser("<span style=\"color:blue;font-weight:bold\">"), "");
  // The entry 1 marks a span whose start tag was left out of the output. The next matching end tag
  // reads it and is left out too, so "A</span>B" comes out as "AB".
  EXPECT_EQ(etat_attributs().pile_spans, std::vector<int>{1});
  ASSERT_EQ(pile().size(), 1u);
  // The value is kept with its quotes, exactly as written, because the declarations are needed
  // again at the end tag.
  EXPECT_EQ(pile().back().style_pile, "\"color:blue;font-weight:bold\"");
  EXPECT_EQ(pile().back().regles_pile, "100");
  EXPECT_EQ(balayer("A</span>B<br>"), "AB<br>");
  EXPECT_EQ(run(0).format.couleur_texte, "#0000FF");
  EXPECT_EQ(run(0).format.graisse, "bold");
  EXPECT_EQ(run(1).format.couleur_texte, "#000000");
  EXPECT_EQ(run(1).format.graisse, "normal");
  EXPECT_TRUE(etat_attributs().pile_spans.empty());
}

TEST_F(AttributsBalise, StyleAttributeKeepsWhatItDoesNotTurnIntoAStyleAsWritten) {
  struct Cas {
    const char* balise;
    const char* reecrite;
    // An empty family means that the case sets none, and the check on the run is skipped.
    const char* famille;
  };
  // A semicolon ends a declaration only when it is outside an entity and outside quotes: cutting
  // at the one in "&quot;" would split the family name in two. What is kept is copied with its own
  // case and blanks, so removing "color: red" from the first case leaves the "; " before it. When
  // nothing is left the attribute goes, and a span with no other attribute goes with it.
  const Cas cas[] = {
      // Image paths keep their case.
      {"<p style=\"Background-Image: url(Images/Back.GIF); color: red\">",
       "<p style=\"Background-Image: url(Images/Back.GIF); \">", ""},
      // Word's entity-quoted families go whole with their "mso-" names; the
      // family read is the one the span sets.
      {"<span style=\"font-family:Arial; mso-fareast-font-family:&quot;Times New "
       "Roman&quot;;mso-bidi-font-family:&quot;Times New Roman&quot;;mso-ansi-language:EN-GB\">",
       "", "arial"},
      {"<span style=\"font-family:&quot;Courier New&quot;;quotes:&quot;;&quot;\">",
       "<span style=\"quotes:&quot;;&quot;\">", "\"courier new\""},
      // A style attribute written in apostrophes (it holds double quotes).
      {"<span style='font-family:\"Courier New\"'>", "", "\"courier new\""},
      {"<p style='font-family:\"Courier New\"; Margin: 0' title=\"t\">",
       "<p style='Margin: 0' title=\"t\">", "\"courier new\""},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(analyser(c.balise), c.reecrite) << c.balise;
    // The element from the line above is still open, so this text takes its format.
    balayer("x<br>");
    if (*c.famille) {
      EXPECT_EQ(run(0).format.famille_police, c.famille) << c.balise;
    }
  }
}

TEST_F(AttributsBalise, DroppedAndKeptSpansNest) {
  // Each end tag must follow the fate of the innermost open span. Here the first one belongs to
  // the dropped span and vanishes, while the last is kept. In the second input it is the other way
  // round, so a mere count of dropped spans would remove the wrong tag.
  EXPECT_EQ(analyser("<span class=\"k\"><span style=\"color:red\">A</span>B</span>"),
            "<span class=\"k\">AB</span>");
  EXPECT_EQ(analyser("<span style=\"color:red\"><span class=\"k\">A</span>B</span>"),
            "<span class=\"k\">A</span>B");
}

TEST_F(AttributsBalise, SpanWhoseClassIsAProgramStyleIsDropped) {
  // The style makes the class one of the program's own, which lets the span go. The rule on the
  // next line is what gives the text its colour.
  ajouter_style(".style3");
  enregistrer_classe(".style3", fiche("#FF0000"));
  EXPECT_EQ(analyser("<span class=\"style3\">x</span><br>"), "x<br>");
  EXPECT_EQ(run(0).format.couleur_texte, "#FF0000");
  // With other attributes of its own the span stays.
  EXPECT_EQ(analyser("<span class=\"style3\" title=\"t\">x</span>"),
            "<span class=\"style3\" title=\"t\">x</span>");
}

TEST_F(AttributsBalise, LinkLosesAProgramStyleClass) {
  ajouter_style(".style3");
  // No rule is registered for the class here: being a program style is enough for it to be
  // removed. The link itself stays because of its href.
  EXPECT_EQ(analyser("<a href=\"x.htm\" class=\"style3\">x</a>"), "<a href=\"x.htm\">x</a>");
}

TEST_F(AttributsBalise, BackgroundInAStyleAttributeIsNotPushed) {
  analyser("<p style=\"background-color:#ffff00\">x<br>");
  EXPECT_EQ(run(0).format.couleur_fond, "transparent");
}

TEST_F(AttributsBalise, MismatchedEndTagLeavesTheStackButAppliesItsRecord) {
  enregistrer_classe(".c", fiche("#FF0000"));
  analyser("<b><p class=\"c\">a</b>b<br>");
  EXPECT_EQ(pile().size(), 1u);
  EXPECT_EQ(run(1).format.graisse, "normal");
  // The paragraph is still open when the bold ends, so its red carries on into this run although
  // the weight is back to normal.
  EXPECT_EQ(run(1).format.couleur_texte, "#FF0000");
}

TEST_F(AttributsBalise, SpanOrDivThatPushesNothingEndsWithItsOwnEndTag) {
  for (const char* page : {"<span style=\"color:red\">a <span class=\"il\">b</span> c</span> d<br>",
                           "<div style=\"color:red\">a <div>b</div> c</div> d<br>"}) {
    analyser(page);
    ASSERT_EQ(gestionnaire.runs.size(), 4u) << page;
    // The inner element has no rule to apply but must still use up its own end tag. Otherwise that
    // tag would close the outer element and " c" would lose its red.
    EXPECT_EQ(run(2).format.couleur_texte, "#FF0000") << page;
    EXPECT_EQ(run(3).format.couleur_texte, "#000000") << page;
    EXPECT_TRUE(pile().empty()) << page;
  }
  // Left open, it stands aside for the end tag of the element around it.
  analyser("<p style=\"color:red\">a<span>b</p>c<br>");
  EXPECT_EQ(run(2).format.couleur_texte, "#000000");
  EXPECT_TRUE(pile().empty());
}

TEST_F(AttributsBalise, ElementPath) {
  analyser("<div class=\"A\" id=\"B\"><br>");
  // Each element adds "**", its name, "%%", its class, two section signs (bytes C2 A7 in UTF-8)
  // and its id. Class and id are in lower case with their dot or hash, and nothing is written for
  // a missing one, as with the br.
  EXPECT_EQ(etat_attributs().chemin_elements, "**div%%.a\xC2\xA7\xC2\xA7#b**br%%\xC2\xA7\xC2\xA7");
  // An end tag removes the last entry whatever its name: this one takes away the br, which has no
  // end tag of its own.
  balayer("</div>");
  EXPECT_EQ(etat_attributs().chemin_elements, "**div%%.a\xC2\xA7\xC2\xA7#b");
  // The first end tag removes the div. The second finds the path already empty and must leave it
  // so.
  balayer("</div></div>");
  EXPECT_EQ(etat_attributs().chemin_elements, "");
}

// The positions as a search of each attribute finds them, byte by byte
// (after a blank, outside any quoted value); the style attribute also in
// apostrophes.
PositionsAttributs positions_attendues(std::string_view t) {
  // Returns the index of the first letter of the name, not of the blank before it. Double quotes
  // alone open and close a value, so an apostrophe does not hide what follows it.
  const auto premier = [&](auto&& est) {
    bool dans_valeur = false;
    for (std::size_t i = 0; i < t.size(); ++i) {
      if (t[i] == '"') {
        dans_valeur = !dans_valeur;
      } else if (t[i] == ' ' && !dans_valeur && i + 1 < t.size() && est(i + 1)) {
        return i + 1;
      }
    }
    return std::string_view::npos;
  };
  PositionsAttributs r;
  r.style = premier([&](std::size_t i) {
    return attribut_en(t, i, "style") ||
           (t.size() - i >= 7 && t[i + 5] == '=' && t[i + 6] == '\'' &&
            egal_sans_casse(t.substr(i, 5), "style"));
  });
  r.classe = premier([&](std::size_t i) { return attribut_en(t, i, "class"); });
  r.id = premier([&](std::size_t i) { return attribut_en(t, i, "id"); });
  r.href = premier([&](std::size_t i) { return attribut_en(t, i, "href"); });
  return r;
}

// The blanks and quotes are found by words of eight bytes: wherever they
// fall against the words, and in hostile tags (unclosed quotes, NUL and
// high bytes, attributes in values), the positions are those of the
// byte-by-byte search.
TEST(RepererAttributs, FindsWhatTheSearchOfEachAttributeFinds) {
  // A backslash does not protect a quote: in the fourth case the quote after it closes the title,
  // the next one opens a new value, and the second class falls inside it, so no class is found.
  // The case with a NUL gives its length, 23, because a plain literal would stop at that byte.
  const std::string cas[] = {
      "<a href=\"x\" id=\"y\">",
      "<p class=\"c\" style=\"color: red\" id=\"i\">",
      "<p STYLE='a \"b\"' Class=\"c\">",
      "<p title=\"x class=\\\"y\" class=\"z\">",
      "<p title=\"unclosed class=\"y\">",
      "<p title=\"open id=\"z",
      std::string("<p\0 id=\"a\"\xC3\xA9 class=\"b\">", 23),
      "<font face=\"Georgia\" size=\"2\">",
      "<p  id=\"a\"  id=\"b\">",
      "<p id=\"\">",
      "<p id=",
      "<b>",
      "<br >",
  };
  for (const std::string& t : cas) {
    const PositionsAttributs a = reperer_attributs(t), b = positions_attendues(t);
    EXPECT_EQ(a.style, b.style) << t;
    EXPECT_EQ(a.classe, b.classe) << t;
    EXPECT_EQ(a.id, b.id) << t;
    EXPECT_EQ(a.href, b.href) << t;
  }
  // Tags made of the bytes that matter, at every length up to 40.
  const std::string_view octets = " \"=ciltsyhrefd'a\x80";
  std::uint32_t graine = 12345;
  for (int k = 0; k < 20000; ++k) {
    std::string t;
    // Lengths go round from 0 to 40, so tags that are empty, shorter than a word or ending inside
    // one are all tried several hundred times.
    const std::size_t n = k % 41;
    for (std::size_t i = 0; i < n; ++i) {
      // The seed is fixed, so a failure can be reproduced. Unsigned arithmetic wraps without
      // error, and the high bits are used because the low ones repeat after a short cycle.
      graine = graine * 1664525u + 1013904223u;
      t += octets[(graine >> 16) % octets.size()];
    }
    const PositionsAttributs a = reperer_attributs(t), b = positions_attendues(t);
    ASSERT_EQ(a.style, b.style) << t;
    ASSERT_EQ(a.classe, b.classe) << t;
    ASSERT_EQ(a.id, b.id) << t;
    ASSERT_EQ(a.href, b.href) << t;
  }
}

TEST_F(AttributsBalise, ContextualTextSelectorLastsUntilTheNextEndTag) {
  etat_format().selecteurs_contextuels.enregistrer(".m p", fiche("#FF0000"));
  balayer("<div class=\"m\"><p>x<br>y</p>z<br>");
  EXPECT_EQ(run(0).format.couleur_texte, "#FF0000");
  // The br does not end the rule, but the end tag of the paragraph does, even though the third run
  // is still inside the div.
  EXPECT_EQ(run(1).format.couleur_texte, "#FF0000");
  EXPECT_EQ(run(2).format.couleur_texte, "#000000");
}

TEST_F(AttributsBalise, ContextualSelectorOfTheElementsClassWinsOverItsTagName) {
  etat_format().selecteurs_contextuels.enregistrer(".tip span", fiche("#00FF00"));
  // The span with this class matches both selectors, while the plain span matches only the one
  // above, which gives "c" its green.
  etat_format().selecteurs_contextuels.enregistrer(".tip .texte", fiche("#FF0000"));
  balayer("<font color=\"blue\"><div class=\"tip\">a<span class=\"texte\">b</span>"
          "<span>c</span></font></div>");
  ASSERT_EQ(gestionnaire.runs.size(), 3u);
  EXPECT_EQ(run(0).format.couleur_texte, "#0000FF");
  EXPECT_EQ(run(1).format.couleur_texte, "#FF0000");
  EXPECT_EQ(run(2).format.couleur_texte, "#00FF00");
}

TEST_F(AttributsBalise, ContextualLinkSelectorsTriedInOrder) {
  reinitialiser_etat_page(projet_analyse_programme(), page_analyse_programme());
  fiche_format classe, balise_classe;
  // Each field ends with two asterisks, so 26 of them make 13 empty fields and the colour lands at
  // index 13, where the checks read it.
  classe.etats_lien = std::string(13 * 2, '*') + "#111111**" + "****";
  balise_classe.etats_lien = std::string(13 * 2, '*') + "#222222**" + "****";
  etat_format().selecteurs_liens.enregistrer(".m a", classe);
  balayer("<div class=\"m\"><a href=\"x.htm\">");
  EXPECT_EQ(decouper_etats_lien(etat_format().format_lien_page.etats_lien)[13], "#111111");
  etat_format().selecteurs_liens.enregistrer("div.m a", balise_classe);
  // Both selectors now match the link. The one naming the tag as well as the class is taken,
  // although it was registered later.
  balayer("</a><a href=\"y.htm\">");
  EXPECT_EQ(decouper_etats_lien(etat_format().format_lien_page.etats_lien)[13], "#222222");
}

TEST_F(AttributsBalise, ProgramsOwnInnerLinkSpanIsDropped) {
  EXPECT_EQ(analyser("<a href=\"x.htm\"><span id=\"LL3\" style=\"font-weight:bold\">y</span></a>"),
            "<a href=\"x.htm\">y</span></a>");
}

TEST_F(AttributsBalise, MainStyleBecomesThePageDefaults) {
  ref_style s = ajouter_style(".style1");
  s->T640 = "10pt";
  s->POLICE = "comic sans";
  s->COULEUR = "#112233";
  s->COULEUR_BG = "";
  // Left empty on purpose: the page default then becomes "normal", but the heading takes the empty
  // value as it is.
  s->GRAS = "";
  s->ITALIQUE = "italic";
  etat_styles().cle_style_principal = ".style1";
  analyser("<link rel=\"stylesheet\" href=\"CSScassora/cassora.css\">x<h1>y</h1><br>");
  const EtatFormat& f = etat_format();
  EXPECT_EQ(f.defauts.police_defaut, "\"comic sans\"");
  EXPECT_EQ(f.defauts.fond_defaut, "");
  EXPECT_EQ(f.defauts.graisse_defaut, "normal");
  EXPECT_EQ(f.defauts.style_police_defaut, "italic");
  EXPECT_EQ(f.pile_fond, "");
  EXPECT_EQ(run(0).format.couleur_fond, "");
  EXPECT_EQ(run(0).format.famille_police, "comic sans");
  EXPECT_EQ(run(0).format.taille_police, "10pt");
  // The text elements take the main style's formatting in place of theirs.
  EXPECT_EQ(run(1).format.taille_police, "10pt");
  EXPECT_EQ(run(1).format.graisse, "");
  // Size, family, style and colour are joined without separators, and the empty weight and
  // background add nothing.
  EXPECT_EQ(etat_attributs().signature_body, "10ptcomic sansitalic#112233");
  EXPECT_TRUE(etat_passe_page().page_deja_traitee);
}

TEST_F(AttributsBalise, WithoutMainStyleOnlyTheStacksGoBackToTheDefaults) {
  analyser("<b><link rel=\"stylesheet\" href=\"CSScassora/cassora.css\">");
  // The bold is still open when the link is read, so "normal" here shows that the weight stack was
  // put back without waiting for an end tag.
  EXPECT_EQ(etat_format().pile_graisse, "normal");
  EXPECT_EQ(etat_format().defauts.couleur_defaut, "#000000");
}

}  // namespace
}  // namespace cassora
