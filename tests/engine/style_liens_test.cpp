// Link styling: the page's link formatting and the record of link runs.
#include "engine/style_liens.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "balise_fixture.h"
#include "engine/attributs_balise.h"
#include "engine/texte_runs.h"
#include "site/core/analyse_programme.h"
#include "styles/listes_styles.h"

namespace cassora {
namespace {

using test::BaliseTest;
using test::fiche;
using test::RunVu;

// These tests check how a link run gets its formatting, starting from the page's link record and
// adding rules, surrounding text and tags inside the link. Rules are merged into format_lien_page,
// and composer_style_lien() turns that record and the open tags into the record stored with the
// run. What can differ between link states travels in one string of 16 entries, each ended by
// "**"; size, font and background have plain fields. Since merged rules stay in the page's record,
// a link can affect the ones after it. Tests that register rules must reset the page first and
// scan with balayer(), because analyser() would reset them away.
const std::string liste_par_defaut =
    "normal**normal**underline**normal**normal**underline**normal**normal**underline**"
    "normal**normal**underline**#FF0000**#0000FF**#0000FF**#8B008B**";

// A link-state list with the given entries set.
std::string liste(std::initializer_list<std::pair<std::size_t, std::string>> entrees) {
  // Entries 0 to 11 are weight, style and decoration for each of the four states in turn, and 12
  // to 15 are the four colours. Entries not given stay empty, which a merge reads as "leave as it
  // is". So {13, "#FF00FF"} changes the second state's colour and nothing else. An index must be
  // below nombre_etats_lien, as it is not checked here.
  std::array<std::string, nombre_etats_lien> etats;
  for (const auto& [i, v] : entrees) etats[i] = v;
  return joindre_etats_lien(etats);
}

using StyleLiens = BaliseTest;

TEST_F(StyleLiens, LinkWithoutRulesGetsTheDefaultStates) {
  analyser("<a href=\"x.htm\">Go</a><br>");
  ASSERT_EQ(gestionnaire.runs.size(), 1u);
  const RunVu& r = run(0);
  ASSERT_TRUE(r.dans_lien);
  EXPECT_EQ(r.format_lien.etats_lien, liste_par_defaut);
  EXPECT_EQ(r.format_lien.taille_police, "12pt");
  EXPECT_EQ(r.format_lien.famille_police, "\"times new roman\"");
  EXPECT_EQ(r.format_lien.couleur_fond, "transparent");
  // For a link, colour and weight live in the state list, so the plain fields stay empty.
  EXPECT_EQ(r.format_lien.couleur_texte, "");
  EXPECT_EQ(r.format_lien.graisse, "");
  EXPECT_FALSE(etat_format().dans_lien);
}

TEST_F(StyleLiens, BoldInsideTheLinkAppliesToAllFourStates) {
  analyser("<a href=\"x.htm\"><b>Go</b></a><br>");
  const auto etats = decouper_etats_lien(run(0).format_lien.etats_lien);
  // The weights sit three entries apart, one for each state.
  for (const std::size_t i : {0u, 3u, 6u, 9u}) EXPECT_EQ(etats[i], "bold") << i;
  EXPECT_EQ(etats[1], "normal");
  EXPECT_EQ(etats[14], "#0000FF");
}

// The look a link takes from its page: the weight and style of the text
// around it unless a rule gives links their own, and a colour set inside it
// for all four states.
struct CasLien {
  // Becomes part of the test's name, so it must be unique and made of letters and digits.
  const char* nom;
  const char* page;     // the link's run is the page's last run
  const char* graisse;  // entries 0, 3, 6, 9
  const char* style;    // entries 1, 4, 7, 10
  const char* couleur;  // entries 12 to 15; empty: the default colours
  const char* regle_a = "";  // weight of an "a" link rule, when there is one
};

class LienDansSaPage : public BaliseTest, public ::testing::WithParamInterface<CasLien> {};

TEST_P(LienDansSaPage, TakesTheLookThePageGivesIt) {
  const CasLien& cas = GetParam();
  reinitialiser_etat_page(projet_analyse_programme(), page_analyse_programme());
  // Registered for all cases, but it only acts on the one whose paragraph has the class "note".
  // The record sets nothing but the style, so weight and colours must come out as defaults.
  etat_format().selecteurs_classes.enregistrer(".note", [] {
    fiche_format f;
    f.style_police = "italic";
    return f;
  }());
  // An empty string means that the case has no link rule.
  if (*cas.regle_a) {
    fiche_format regle;
    regle.etats_lien = liste({{0, cas.regle_a}, {3, cas.regle_a}, {6, cas.regle_a}, {9, cas.regle_a}});
    etat_format().selecteurs_liens.enregistrer("a", regle);
  }
  balayer(cas.page);
  ASSERT_FALSE(gestionnaire.runs.empty());
  // Text before the link makes runs of its own: "Tools .. " comes first and the link "Next" is
  // last.
  const RunVu& r = gestionnaire.runs.back();
  ASSERT_TRUE(r.dans_lien);
  const auto etats = decouper_etats_lien(r.format_lien.etats_lien);
  for (const std::size_t i : {0u, 3u, 6u, 9u}) EXPECT_EQ(etats[i], cas.graisse) << i;
  for (const std::size_t i : {1u, 4u, 7u, 10u}) EXPECT_EQ(etats[i], cas.style) << i;
  // Without a colour of its own the link keeps the four defaults, which differ by state; a colour
  // set inside it replaces all four with one value.
  const std::array<std::string, 4> couleurs =
      *cas.couleur ? std::array<std::string, 4>{cas.couleur, cas.couleur, cas.couleur, cas.couleur}
                   : std::array<std::string, 4>{"#FF0000", "#0000FF", "#0000FF", "#8B008B"};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(etats[12 + i], couleurs[i]) << 12 + i;
  EXPECT_EQ(r.format_lien.couleur_texte, "");
}

// Weight and style come in from outside the link, but colour does not: a font colour around the
// link leaves the defaults, and the same font tag inside it replaces them. What counts is what is
// open when the run is made, so a font tag closed before the text has no effect. In
// LinkRuleWeightWins the surrounding b would give "bold", but the "a" rule already fills the
// weight entries with "normal".
INSTANTIATE_TEST_SUITE_P(
    Cas, LienDansSaPage,
    ::testing::Values(
        CasLien{"BoldAroundTheLink", "<b>Tools .. <a href=\"x.htm\">Next</a></b>", "bold",
                "normal", ""},
        CasLien{"ItalicAroundTheLink", "<i><a href=\"x.htm\">y</a></i>", "normal", "italic", ""},
        CasLien{"ClassOfTheParagraph", "<p class=\"note\">Une <a href=\"x.htm\">y</a></p>",
                "normal", "italic", ""},
        CasLien{"HeadingAroundTheLink", "<h2><a href=\"x.htm\">y</a></h2>", "bold", "normal", ""},
        CasLien{"LinkRuleWeightWins", "<b><a href=\"x.htm\">y</a></b>", "normal", "normal", "",
                "normal"},
        CasLien{"FontColourInsideTheLink",
                "<a href=\"x.htm\"><font color=\"#CC0000\">y</font></a>", "normal", "normal",
                "#CC0000"},
        CasLien{"FontColourAroundTheLink",
                "<font color=\"#CC0000\"><a href=\"x.htm\">y</a></font>", "normal", "normal", ""},
        CasLien{"ColourOfTheLinksStyleAttribute",
                "<a href=\"x.htm\" style=\"color: #00ff00\"><b>y</b></a>", "bold", "normal",
                "#00FF00"},
        CasLien{"ColourClosedBeforeTheRun",
                "<a href=\"x.htm\"><font color=\"#CC0000\"></font>y</a>", "normal", "normal",
                ""}),
    [](const ::testing::TestParamInfo<CasLien>& info) { return std::string(info.param.nom); });

TEST_F(StyleLiens, BodyLinkColoursStayInTheTag) {
  // The text colour is taken out of the body tag, while the link colour stays there and is also
  // copied into the link formatting, in upper case.
  EXPECT_EQ(analyser("<body text=\"#333333\" link=\"#cc0000\"><a href=\"x.htm\">y</a>"),
            "<body link=\"#cc0000\"><a href=\"x.htm\">y</a>");
  EXPECT_EQ(decouper_etats_lien(run(0).format_lien.etats_lien)[14], "#CC0000");
}

TEST_F(StyleLiens, StyleAttributeOfTheLinkGoesIntoTheLink) {
  analyser("<a href=\"x.htm\" style=\"font-style:italic; font-size:9pt\">Go</a><br>");
  const auto etats = decouper_etats_lien(run(0).format_lien.etats_lien);
  for (const std::size_t i : {1u, 4u, 7u, 10u}) EXPECT_EQ(etats[i], "italic") << i;
  // Size is not part of the state list, so it goes into its own field, while the italic fills all
  // four style entries.
  EXPECT_EQ(run(0).format_lien.taille_police, "9pt");
}

TEST_F(StyleLiens, AnchorWithoutReferenceIsText) {
  // Without an href the tag opens no link, and its text is recorded as an ordinary run.
  analyser("<a name=\"top\">Top</a><br>");
  EXPECT_FALSE(run(0).dans_lien);
}

TEST_F(StyleLiens, HoverRuleChangesOnlyItsEntry) {
  reinitialiser_etat_page(projet_analyse_programme(), page_analyse_programme());
  fiche_format regle;
  regle.etats_lien = liste({{13, "#FF00FF"}});
  etat_format().selecteurs_liens.enregistrer("a", regle);
  balayer("<a href=\"x.htm\">A</a><a href=\"y.htm\">B</a><br>");
  // The expected list is the default one with a single entry replaced, which shows that the 15
  // empty entries of the rule overwrite nothing.
  auto attendu = decouper_etats_lien(liste_par_defaut);
  attendu[13] = "#FF00FF";
  EXPECT_EQ(run(0).format_lien.etats_lien, joindre_etats_lien(attendu));
  // The end of the first link does not undo the rule.
  EXPECT_EQ(run(1).format_lien.etats_lien, joindre_etats_lien(attendu));
}

TEST_F(StyleLiens, ProgramLinkStyleAsClass) {
  auto s = std::make_shared<style>();
  s->NOM = ".style3";
  s->T640 = "9pt";
  s->POLICE = "verdana";
  s->CUMULGISC = liste({{0, "bold"}, {14, "#00FF00"}});
  // Program styles are kept outside the page state, so this one survives the reset made by
  // analyser(). The key has the leading dot that the class attribute lacks.
  etat_styles().dico_styles.ajouter_a_la_fin(".style3", s);
  // A class that names a program style is removed from the tag once its formatting has been taken
  // in.
  EXPECT_EQ(analyser("<a href=\"x.htm\" class=\"style3\">A</a><a href=\"y.htm\">B</a><br>"),
            "<a href=\"x.htm\">A</a><a href=\"y.htm\">B</a><br>");
  for (const std::size_t r : {0u, 1u}) {
    // The second link is composed from the page's link formatting as the
    // first left it.
    EXPECT_EQ(run(r).format_lien.taille_police, "9pt");
    EXPECT_EQ(run(r).format_lien.famille_police, "verdana");
    const auto etats = decouper_etats_lien(run(r).format_lien.etats_lien);
    EXPECT_EQ(etats[0], "bold");
    // Only the first state was given a weight; the second keeps the normal one.
    EXPECT_EQ(etats[3], "normal");
    EXPECT_EQ(etats[14], "#00FF00");
  }
}

TEST_F(StyleLiens, OtherClassStaysAndItsRulesReachTheLink) {
  reinitialiser_etat_page(projet_analyse_programme(), page_analyse_programme());
  etat_format().selecteurs_classes.enregistrer(".menu", fiche("#00FF00", "bold"));
  fiche_format survol;
  survol.etats_lien = liste({{13, "#FF00FF"}});
  etat_format().selecteurs_liens.enregistrer(".menu", survol);
  // The class is not a program style, so the tag is left as it was. "Menu" still finds ".menu",
  // because the name is compared without regard to case.
  EXPECT_EQ(balayer("<a href=\"x.htm\" class=\"Menu\">A</a><br>"),
            "<a href=\"x.htm\" class=\"Menu\">A</a><br>");
  const auto etats = decouper_etats_lien(run(0).format_lien.etats_lien);
  EXPECT_EQ(etats[0], "bold");
  EXPECT_EQ(etats[12], "#00FF00");
  EXPECT_EQ(etats[13], "#FF00FF");  // the link rule is merged after the text rule
  EXPECT_EQ(etats[14], "#00FF00");
}

TEST_F(StyleLiens, IdRuleIsMergedLast) {
  reinitialiser_etat_page(projet_analyse_programme(), page_analyse_programme());
  etat_format().selecteurs_id.enregistrer("#top", fiche("#123456"));
  fiche_format regle_a;
  // Both rules want entry 12. The "a" rule would make it white, so finding #123456 there shows
  // that the id rule came later.
  regle_a.etats_lien = liste({{12, "#FFFFFF"}});
  etat_format().selecteurs_liens.enregistrer("a", regle_a);
  EXPECT_EQ(balayer("<a href=\"x.htm\" id=\"Top\">A</a><br>"),
            "<a href=\"x.htm\" id=\"Top\">A</a><br>");
  const auto etats = decouper_etats_lien(run(0).format_lien.etats_lien);
  EXPECT_EQ(etats[12], "#123456");
  EXPECT_EQ(etats[15], "#123456");
}

TEST_F(StyleLiens, LinkEndClearsTheLinkState) {
  analyser("<a href=\"x.htm\"><b>A");
  EXPECT_TRUE(etat_format().dans_lien);
  // The weights opened inside the link are kept as one string, each with "**" in front.
  EXPECT_EQ(etat_format().pile_lien_graisse, "**bold");
  etat_texte_runs().lien_deja_marque = true;
  // Scans on from the open link, since balayer() does not reset; the end tag alone has to clear
  // everything.
  balayer("</a>");
  EXPECT_FALSE(etat_format().dans_lien);
  EXPECT_FALSE(etat_texte_runs().lien_deja_marque);
  EXPECT_EQ(etat_format().format_lien_courant, fiche_format{});
  EXPECT_EQ(etat_format().pile_lien_graisse, "");
}

// A page pass composes every link run into one record: what an earlier run
// left in any of its fields must not show through.
TEST_F(StyleLiens, ComposingOverAnEarlierRecordGivesTheFreshRecord) {
  analyser("<a href=\"x.htm\"><b><font color=\"red\" face=\"Arial\">A");
  ASSERT_TRUE(etat_format().dans_lien);
  // Each field gets a value that this link could not produce, so one that is not overwritten shows
  // up in the comparison.
  fiche_format gardee = fiche("#ABCDEF", "900", "99pt");
  gardee.drapeau_format = true;
  // Long values make the strings hold storage of their own, so that reuse of an already filled
  // string is tested too.
  for (std::string* champ : {&gardee.selecteur, &gardee.famille_police, &gardee.couleur_fond,
                             &gardee.style_police, &gardee.decoration, &gardee.etats_lien})
    *champ = "une valeur bien plus longue que le tampon court d'un texte";
  composer_style_lien(etat_format(), gardee);
  // The overload that returns a new record is the reference for the one that writes into an
  // existing record.
  EXPECT_EQ(gardee, composer_style_lien(etat_format()));
  // Guards against both records being equal merely because nothing was composed.
  EXPECT_EQ(decouper_etats_lien(gardee.etats_lien)[0], "bold");
}

TEST(AppliquerRegleTexteLien, FillsTheFourEntriesOfEachValue) {
  // The same object that etat_format() returns below, so the changes made by the call are visible
  // through f. There is no fixture here, hence the explicit reset.
  EtatFormat& f = etat_format();
  reinitialiser_format_page(f);
  fiche_format regle = fiche("#00FF00", "bold", "8pt");
  regle.couleur_fond = "#FFFF00";
  regle.decoration = "none";
  appliquer_regle_texte_lien(etat_format(), regle);
  EXPECT_EQ(f.format_lien_page.taille_police, "8pt");
  EXPECT_EQ(f.format_lien_page.couleur_fond, "#FFFF00");
  // Each text value is copied into its entry for all four states. The rule has no style, so those
  // entries stay empty, and "none" replaces the default underline.
  EXPECT_EQ(f.format_lien_page.etats_lien,
            "bold****none**bold****none**bold****none**bold****none**"
            "#00FF00**#00FF00**#00FF00**#00FF00**");
}

TEST(AppliquerRegleLien, TakesNoBackgroundAndKeepsUnsetEntries) {
  EtatFormat& f = etat_format();
  reinitialiser_format_page(f);
  fiche_format regle;
  regle.couleur_fond = "#FFFF00";
  regle.famille_police = "arial";
  regle.etats_lien = liste({{8, "none"}});
  appliquer_regle_lien(etat_format(), regle);
  // The background of a link rule is ignored, unlike that of a text rule, while its font is taken.
  EXPECT_EQ(f.format_lien_page.couleur_fond, "");
  EXPECT_EQ(f.format_lien_page.famille_police, "arial");
  auto attendu = decouper_etats_lien(etats_lien_par_defaut(f));
  // Entry 8 is the decoration of the third state; the other underlines must remain.
  attendu[8] = "none";
  EXPECT_EQ(f.format_lien_page.etats_lien, joindre_etats_lien(attendu));
}

}  // namespace
}  // namespace cassora
