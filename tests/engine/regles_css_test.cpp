// Style rules: the rebuilt style block, the registration of selectors into
// the registries, the selectors kept whole, the body rule and relative sizes.
#include "engine/regles_css.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/format.h"
#include "site/core/analyse_programme.h"
#include "styles/listes_styles.h"

namespace cassora {
namespace {

// Each test works on the program's own global registries. They are emptied before the test, so
// that it does not depend on what ran earlier, and after it, so that its rules do not reach later
// tests.
class ReglesCssTest : public ::testing::Test {
 protected:
  void SetUp() override { vider(); }
  void TearDown() override { vider(); }

  // Preparing the page puts the built-in tag records back into the emptied format state. Tests
  // that read "h1", "td" or "var" without registering them first depend on that second step.
  static void vider() {
    etat_format() = EtatFormat{};
    reinitialiser_format_page(etat_format());
    etat_regles_css() = EtatReglesCss{};
    etat_styles().dico_styles.vider();
  }

  // Gives null for a key that is not registered. Closing tags have records of their own, under the
  // tag name with a slash in front, such as "/p".
  static const fiche_format* balise(const std::string& cle) {
    return etat_format().selecteurs_balises.trouver(cle);
  }
  static const fiche_format* classe(const std::string& cle) {
    return etat_format().selecteurs_classes.trouver(cle);
  }
  static const fiche_format* lien(const std::string& cle) {
    return etat_format().selecteurs_liens.trouver(cle);
  }
  // A selector without a link record gives an array of empty strings, the same as a record whose
  // places are empty. An expected "" therefore does not prove that the record exists; a filled
  // place does.
  static std::array<std::string, nombre_etats_lien> etats(const std::string& cle) {
    const fiche_format* f = lien(cle);
    return f ? decouper_etats_lien(f->etats_lien) : std::array<std::string, nombre_etats_lien>{};
  }
  // Every key of the five registries except the built-in tag records.
  static std::vector<std::string> cles_ajoutees() {
    std::vector<std::string> cles;
    // A freshly prepared state serves as the reference for what is built in. A rule merged into a
    // built-in record, as for "h1", adds no key and so does not show in the result.
    EtatFormat neuf;
    reinitialiser_format_page(neuf);
    const auto& f = etat_format();
    // The registries count their keys from 1, so the loop runs up to and including the size.
    for (std::size_t i = 1; i <= f.selecteurs_balises.taille(); ++i)
      if (!neuf.selecteurs_balises.contient(f.selecteurs_balises.cle(i)))
        cles.push_back(f.selecteurs_balises.cle(i));
    // The keys come out tags first, then ids, classes, contextual selectors and links, each in its
    // registry's order. Tests that compare whole vectors depend on this order.
    for (const auto* r :
         {&f.selecteurs_id, &f.selecteurs_classes, &f.selecteurs_contextuels, &f.selecteurs_liens})
      for (std::size_t i = 1; i <= r->taille(); ++i) cles.push_back(r->cle(i));
    return cles;
  }
};

// ---- Rebuilt block -----------------------------------------------------------

struct CasBloc {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // characters that GoogleTest accepts in a name.
  const char* nom;
  const char* bloc;
  // Compared character by character with the returned block, blanks and line ends included.
  const char* reconstruit;
};

class BlocReconstruit : public ReglesCssTest, public ::testing::WithParamInterface<CasBloc> {};

TEST_P(BlocReconstruit, KeepsWhatIsNotAbsorbed) {
  EXPECT_EQ(lire_regles_css(projet_analyse_programme(), page_analyse_programme(), GetParam().bloc),
            GetParam().reconstruit);
}

// A rule that loses declarations is written anew as selector, brace and remainder, while one that
// loses none keeps its text to the letter. In the first case both colours are absorbed: ".a" keeps
// its margin and loses the blank before its brace, and ".b", left with nothing, disappears with
// the blank in front of it. Link colours are written back in a rule of their own, with the colour
// in hexadecimal, after whatever else remains: "A:Hover {color: red; margin: 0}" gives two rules.
const CasBloc cas_blocs[] = {
    {"AbsorbedDeclarationsLeaveTheRule", ".a {color: red; margin: 0} .b {color: blue}",
     ".a{margin: 0}"},
    {"CommentMarkersAndEndTagStay", "\r\n<!--\r\n.a {color: red; margin: 0}\r\n-->\r\n</style>",
     "\r\n<!--\r\n.a{margin: 0}\r\n-->\r\n</style>"},
    {"WhollyAbsorbedFirstRuleKeepsTheCommentOpener",
     "\r\n<!--\r\n.a {color: red}\r\n-->\r\n</style>", "\r\n<!--\r\n\r\n-->\r\n</style>"},
    {"WhollyAbsorbedLaterRuleLeavesNoTrace", ".a {margin:0}\r\n.b {color:red}\r\n</style>",
     ".a{margin:0}\r\n</style>"},
    {"NoBraceComesBackUnchanged", "\r\n<!-- nothing -->\r\n</style>",
     "\r\n<!-- nothing -->\r\n</style>"},
    {"UnclosedRuleStaysFromTheLastWholeRule", ".a {color:red} .b {color: blue</style>",
     " .b {color: blue</style>"},
    {"CommentInFrontStaysAndTheSelectorAfterItCounts", "/* titles */ h1 {color: red; margin: 0}",
     "/* titles */ h1{margin: 0}"},
    {"ByteOrderMarkIsNoSelector", "\xEF\xBB\xBF.a {color: red; margin: 0}",
     "\xEF\xBB\xBF.a{margin: 0}"},
    {"StyleTagOfAWholeElementIsNoSelector", "<STYLE>.a {color: red}</STYLE>", "<style></style>"},
    {"GroupedSelectorsKeepTheirText", "P, Div.Note {color: red; margin: 0}",
     "p, div.Note{margin: 0}"},
    {"ImportStatementStays", "@import url(Base.css);\n.a {color: red}", "@import url(Base.css);\n"},
    {"MediaBlockComesOutBalancedAndUnchanged",
     "@media print { .a {color: red} .b {font-weight: bold} }\n.c {color: blue; x: y}",
     "@media print { .a {color: red} .b {font-weight: bold} }\n.c{x: y}"},
    {"FontFaceUnchanged", "@font-face {font-family: Kai; src: url(Kai.woff)}",
     "@font-face {font-family: Kai; src: url(Kai.woff)}"},
    {"UnbalancedAtRuleStaysAsItIs", "@media screen { .a {color: red}",
     "@media screen { .a {color: red}"},
    {"NestedRuleStaysWhole", ".a { color: red; &:hover { color: blue } }",
     ".a { color: red; &:hover { color: blue } }"},
    {"BraceInsideACommentDoesNotEndTheRule", ".a {color: red; /* } */ margin: 0}",
     ".a{/* } */ margin: 0}"},
    {"RuleWithoutSelectorStays", "{color: red}", "{color: red}"},
    {"LeftoverKeepsItsLetterCase", ".a {Color: Red; Background: URL(Img/Bg.PNG)}",
     ".a{Background: URL(Img/Bg.PNG)}"},
    {"LeftoverWithInsertedDeclarationsKeepsItsLetterCase",
     "P {Font-Size: 12PX/14PX; Font-Family: Arial; Cursor: Pointer}",
     "p{line-height:14px;\r\n  Cursor: Pointer}"},
    {"DashedClassKeepsItsWholeRule", ".Nav-Link {Color: Red; Background: URL(Img/A.PNG)}",
     ".Nav-Link {Color: Red; Background: URL(Img/A.PNG)}"},
    {"ChildCombinatorKeepsItsWholeRule", "ul > li {color: red}", "ul > li {color: red}"},
    {"AttributeSelectorKeepsItsWholeRule", "a[href] {color: red}", "a[href] {color: red}"},
    {"PseudoElementKeepsItsWholeRule", "p::first-line {font-weight: bold}",
     "p::first-line {font-weight: bold}"},
    {"RuleOnHrKeepsItsWholeRule", "hr {color: red}", "hr {color: red}"},
    // A comment stands between tokens: the selector around it counts.
    {"CommentAfterASelectorIsBetweenTokens", "h1 /* x */ {color: red; margin: 0}",
     "h1 /* x */{margin: 0}"},
    {"CommentInsideASelectorIsBetweenTokens", ".note /* c */ { color: #999999 }", ""},
    // A selector list with an empty item is invalid: browsers drop the rule,
    // and it stays as it is, registering nothing.
    {"ListEndingInACommaStaysAsItIs", ".a, .b, {color: red; font-weight: bold}",
     ".a, .b, {color: red; font-weight: bold}"},
    {"ListWithAnEmptyItemStaysAsItIs", ".a,, .b {color: red} .c {color: blue}",
     ".a,, .b {color: red}"},
    {"DescendantOfTagsKeepsItsWholeRule", "ul li {color: red}", "ul li {color: red}"},
    {"MixedListSplitsIntoTheAbsorbedAndTheKept", "p, .nav-link {color: red; margin: 0}",
     "p{margin: 0}.nav-link{color: red; margin: 0}"},
    {"MixedListWhollyAbsorbedKeepsOnlyTheKept", "p, ul > li {color: red}", "ul > li{color: red}"},
    // The colour and decoration given to links stay for the links that get
    // no class; the rest of the rule is absorbed as for any other selector.
    {"LinkColourStays", "a {color: #660066; text-decoration: none; font-weight: bold}",
     "a{color:#660066;text-decoration:none}"},
    {"LinkDecorationStays", "a:link {text-decoration: none}", "a:link{text-decoration:none}"},
    {"LinkStateColourStays", "A:Hover {color: red; margin: 0}",
     "a:hover{margin: 0}a:hover{color:#FF0000}"},
    {"LinkColourOfAGroupStaysForTheLinksOnly", "p, a:link, .menu a {color: red}",
     "a:link,.menu a{color:#FF0000}"},
    {"LinkRulesAsStrongAsTheProgramsLoseTheirColour",
     "a.nav:hover {color: red}\n#top a {color: red}\na {font-weight: bold}", ""},
};

// Names each case after its own field instead of its index, so a failure points at the row of the
// table.
INSTANTIATE_TEST_SUITE_P(ReglesCss, BlocReconstruit, ::testing::ValuesIn(cas_blocs),
                         [](const auto& info) { return std::string(info.param.nom); });

// ---- Registration ----------------------------------------------------------------

TEST_F(ReglesCssTest, AcceptanceClassRulesRegisterPureFormattingOnlyWhenAllIsAbsorbed) {
  lire_regles_css(projet_analyse_programme(), page_analyse_programme(),
                  ".a {color: red; margin: 0} .b {color: blue}");
  ASSERT_NE(classe(".a"), nullptr);
  ASSERT_NE(classe(".b"), nullptr);
  EXPECT_EQ(classe(".a")->couleur_texte, "#FF0000");
  // The margin of ".a" stays in the page, so the class is not pure formatting even though its
  // colour was registered. ".b" has nothing left and gets the flag.
  EXPECT_FALSE(classe(".a")->drapeau_format);
  EXPECT_EQ(classe(".b")->couleur_texte, "#0000FF");
  EXPECT_TRUE(classe(".b")->drapeau_format);
}

TEST_F(ReglesCssTest, CommentInASelectorRegistersTheSelectorAroundIt) {
  lire_regles_css(projet_analyse_programme(), page_analyse_programme(),
                  ".note /* c */ { color: #999999 }\np/**/.x {font-weight: bold}");
  ASSERT_NE(classe(".note"), nullptr);
  EXPECT_EQ(classe(".note")->couleur_texte, "#999999");
  EXPECT_TRUE(classe(".note")->drapeau_format);
  ASSERT_NE(classe("p.x"), nullptr);
  EXPECT_EQ(classe("p.x")->graisse, "bold");
}

TEST_F(ReglesCssTest, InvalidSelectorListRegistersNothing) {
  for (const char* bloc : {".a, .b, {color: red; font-weight: bold}",
                           ", .a {color: red}", "p,,.a {color: red}"}) {
    // The empty item stands last, first and in the middle in turn. The reset makes each list
    // answer for itself, so that the printed block is the one that registered something.
    vider();
    lire_regles_css(projet_analyse_programme(), page_analyse_programme(), bloc);
    EXPECT_EQ(cles_ajoutees(), std::vector<std::string>{}) << bloc;
  }
}

TEST_F(ReglesCssTest, ClassWhoseOtherRuleStaysInThePageKeepsItsTags) {
  // The background of ".box" stays in the page: the class must stay on the
  // tags, whichever of its rules comes first.
  for (const char* bloc : {".box{color:white;font-weight:bold} .box{background:#00659C}",
                           ".box{background:#00659C} .box{color:white;font-weight:bold}"}) {
    vider();
    const std::string reconstruit =
        lire_regles_css(projet_analyse_programme(), page_analyse_programme(), bloc);
    EXPECT_NE(reconstruit.find(".box{background:#00659C}"), std::string::npos) << reconstruit;
    ASSERT_NE(classe(".box"), nullptr) << bloc;
    EXPECT_EQ(classe(".box")->couleur_texte, "#FFFFFF") << bloc;
    EXPECT_EQ(classe(".box")->graisse, "bold") << bloc;
    // The flag must come out false in both orders. In the first, a purely formatting rule is
    // followed by one that stays, which has to take the flag down; in the second, the absorbed
    // rule comes later and must not raise it again.
    EXPECT_FALSE(classe(".box")->drapeau_format) << bloc;
  }
  // Two rules of pure formatting leave the class pure.
  vider();
  // This is the counterpart to the loop: without it, a reader that cleared the flag on each
  // repeated selector would pass as well.
  lire_regles_css(projet_analyse_programme(), page_analyse_programme(),
                  ".box{color:white} .box{font-weight:bold}");
  ASSERT_NE(classe(".box"), nullptr);
  EXPECT_TRUE(classe(".box")->drapeau_format);
}

TEST_F(ReglesCssTest, GroupedElementsRegisterLastFirstWithTheirClosingRecords) {
  lire_regles_css(projet_analyse_programme(), page_analyse_programme(),
                  "p, div {font-weight: bold}");
  // The group is registered from its last item to its first, and each opening record is followed
  // at once by its closing one. "p" and "div" appear here because they have no built-in record.
  EXPECT_EQ(cles_ajoutees(), (std::vector<std::string>{"div", "/div", "p", "/p"}));
  EXPECT_EQ(balise("p")->graisse, "bold");
  // The closing record holds "Annul" in the field that the rule sets on the opening record, so
  // that the weight ends with the tag.
  EXPECT_EQ(balise("/p")->graisse, "Annul");
  EXPECT_EQ(balise("/div")->graisse, "Annul");
}

TEST_F(ReglesCssTest, RuleOnABuiltInTagMergesIntoItsRecord) {
  lire_regles_css(projet_analyse_programme(), page_analyse_programme(), "h1 {color: red}");
  // The rule gives only a colour. The size of 25pt and the bold weight come from the built-in
  // record and must survive the merge, in the opening record and, as "Annul", in the closing one.
  EXPECT_EQ(balise("h1")->couleur_texte, "#FF0000");
  EXPECT_EQ(balise("h1")->taille_police, "25pt");
  EXPECT_EQ(balise("h1")->graisse, "bold");
  EXPECT_EQ(balise("/h1")->couleur_texte, "Annul");
  EXPECT_EQ(balise("/h1")->taille_police, "Annul");
}

TEST_F(ReglesCssTest, RepeatedSelectorMergesFieldByField) {
  lire_regles_css(projet_analyse_programme(), page_analyse_programme(),
                  ".x {color: red} .x {font-weight: bold}");
  // There is no reset between the two calls, so the second block meets the record left by the
  // first. Its blue replaces the red, while the weight, which it does not mention, stays bold. The
  // size of 1 shows that three rules share one record.
  lire_regles_css(projet_analyse_programme(), page_analyse_programme(), ".x {color: blue}");
  ASSERT_EQ(etat_format().selecteurs_classes.taille(), 1u);
  EXPECT_EQ(classe(".x")->couleur_texte, "#0000FF");
  EXPECT_EQ(classe(".x")->graisse, "bold");
}

TEST_F(ReglesCssTest, SelectorKindsGoToTheirRegistries) {
  lire_regles_css(projet_analyse_programme(), page_analyse_programme(),
                  "#top {color: red} .menu p {color: red} div.box {color: red} .Big {color: red}");
  EXPECT_TRUE(etat_format().selecteurs_id.contient("#top"));
  EXPECT_TRUE(etat_format().selecteurs_contextuels.contient(".menu p"));
  EXPECT_TRUE(etat_format().selecteurs_classes.contient("div.box"));
  // The registry key is in lower case although the sheet wrote ".Big". Normalising alone keeps the
  // capitals of a class name, so the rewritten rule and the key can differ in case.
  EXPECT_TRUE(etat_format().selecteurs_classes.contient(".big"));
}

TEST_F(ReglesCssTest, ContextualSelectorOverLinesIsOneSelector) {
  // The line end and the two blanks count as one blank in the key. Were they kept, the same
  // selector written on one line would get a second record.
  lire_regles_css(projet_analyse_programme(), page_analyse_programme(),
                  "div.menu\r\n  p {color: red}");
  EXPECT_EQ(cles_ajoutees(), (std::vector<std::string>{"div.menu p"}));
}

TEST_F(ReglesCssTest, LinkRulesFillTheirStatesPlaces) {
  lire_regles_css(projet_analyse_programme(), page_analyse_programme(),
                  "a {text-decoration: none} a.nav:hover {color: red}");
  // Places 0 to 11 form four groups of three, one for each link state, with the weight first and
  // the decoration third. A selector without a state fills all four groups, so the decoration
  // lands at 2, 5, 8 and 11.
  EXPECT_EQ(etats("a")[2], "none");
  EXPECT_EQ(etats("a")[5], "none");
  EXPECT_EQ(etats("a")[8], "none");
  EXPECT_EQ(etats("a")[11], "none");
  // Places 12 to 15 hold the colours. Hover is at 13 there, second of the four, although its
  // weight and decoration are in the third group, at 6 and 8. The tag is left out of the key:
  // "a.nav" is found under ".nav".
  EXPECT_EQ(etats(".nav")[13], "#FF0000");
  EXPECT_EQ(etats(".nav")[12], "");

  lire_regles_css(projet_analyse_programme(), page_analyse_programme(),
                  "a:HOVER {text-decoration: underline; font-weight: bold}");
  // The pseudo-class is recognised in capitals too. Only the hover places change: the underline
  // replaces "none" at 8, while place 2 keeps the value of the earlier block and the weight at 0
  // stays empty.
  EXPECT_EQ(etats("a")[8], "underline");
  EXPECT_EQ(etats("a")[6], "bold");
  EXPECT_EQ(etats("a")[2], "none");
  EXPECT_EQ(etats("a")[0], "");
}

TEST_F(ReglesCssTest, LinkRuleTakesSizeAndFamilyButNoBackground) {
  lire_regles_css(projet_analyse_programme(), page_analyse_programme(),
                  ".menu a:visited {font-size: 10pt; font-family: arial; color: green}");
  ASSERT_NE(lien(".menu a"), nullptr);
  // Size and family have no place per state and go into the record's ordinary fields, even from a
  // ":visited" rule. The colour does have one, so it goes to place 15 and the ordinary colour
  // field stays empty.
  EXPECT_EQ(lien(".menu a")->taille_police, "10pt");
  EXPECT_EQ(lien(".menu a")->famille_police, "arial");
  EXPECT_EQ(lien(".menu a")->couleur_texte, "");
  EXPECT_EQ(etats(".menu a")[15], "#008000");
}

TEST_F(ReglesCssTest, SelectorsTheTagHandlingNeverMeetsAreRegisteredButKept) {
  // The returned text is the input unchanged, colour included, and the selector is registered all
  // the same: the two outcomes are independent.
  EXPECT_EQ(
      lire_regles_css(projet_analyse_programme(), page_analyse_programme(), "td a {color: red}"),
      "td a {color: red}");
  EXPECT_EQ(
      lire_regles_css(projet_analyse_programme(), page_analyse_programme(), "ul li a {color: red}"),
      "ul li a {color: red}");
  // "td a" is stored as a link, with its colour in the places of the states, whereas three tags in
  // a row, as in "ul li a", go to the contextual registry even though the last one is a link.
  EXPECT_EQ(etats("td a")[14], "#FF0000");
  EXPECT_TRUE(etat_format().selecteurs_contextuels.contient("ul li a"));
}

TEST_F(ReglesCssTest, UnmodelledSelectorsRegisterNothing) {
  for (const char* bloc :
       {".my-class {color: red}", "ul > li {color: red}", "a[href] {color: red}",
        "p::first-line {color: red}", "hr {color: red}", "a:hover span {color: red}",
        "p:hover {color: red}", "td a.nav:hover {color: red}", "* {color: red}"})
    lire_regles_css(projet_analyse_programme(), page_analyse_programme(), bloc);
  // The blocks are read one after the other without a reset, so this single check covers them
  // together; the key it prints tells which selector got through.
  EXPECT_EQ(cles_ajoutees(), std::vector<std::string>{});
}

TEST_F(ReglesCssTest, ClassNamedByAKeptSelectorStaysOnTheTags) {
  lire_regles_css(projet_analyse_programme(), page_analyse_programme(),
                  ".b {color: blue} .c {color: red}");
  ASSERT_TRUE(classe(".b")->drapeau_format);
  // This rule stays in the page and needs class "b" on the tags to match. The flag set by the
  // earlier block must therefore be taken back, while ".c", which the kept rule does not name,
  // keeps its own.
  lire_regles_css(projet_analyse_programme(), page_analyse_programme(), ".b > span {margin: 0}");
  EXPECT_FALSE(classe(".b")->drapeau_format);
  EXPECT_TRUE(classe(".c")->drapeau_format);
  // Registered after the kept rule, in a later block: the same.
  lire_regles_css(projet_analyse_programme(), page_analyse_programme(), "p.b {color: green}");
  // The class names used by kept rules are remembered from one call to the next, and they count
  // for "p.b" as well as for ".b" alone.
  EXPECT_FALSE(classe("p.b")->drapeau_format);
}

// The hover colour is modelled for links only, and the class may stand on any other tag, so the
// rule stays in the page. Both records then have to give up the flag, even though ".nav {color:
// blue}" is wholly absorbed: without the class on the tags, the kept rule would match nothing.
TEST_F(ReglesCssTest, ClassPseudoClassIsRegisteredForLinksAndKeptForTheRest) {
  EXPECT_EQ(lire_regles_css(projet_analyse_programme(), page_analyse_programme(),
                            ".nav:hover {color: red} .nav {color: blue}"),
            ".nav:hover {color: red}");
  EXPECT_EQ(etats(".nav")[13], "#FF0000");
  EXPECT_FALSE(lien(".nav")->drapeau_format);
  EXPECT_FALSE(classe(".nav")->drapeau_format);
}

TEST_F(ReglesCssTest, BodyRuleBecomesThePageDefaults) {
  lire_regles_css(projet_analyse_programme(), page_analyse_programme(),
                  "body {color: navy; font-family: times new roman}");
  const auto& f = etat_format();
  EXPECT_EQ(f.defauts.couleur_defaut, "#000080");
  // A family name with blanks comes out in quotes, though the sheet wrote it without them.
  EXPECT_EQ(f.defauts.police_defaut, "\"times new roman\"");
  // The colour is also put into the current format and the colour stack, not just the defaults, so
  // text that follows without any style of its own already has it.
  EXPECT_EQ(f.format_courant.couleur_texte, "#000080");
  EXPECT_EQ(f.pile_couleur, "#000080");
  ASSERT_NE(balise("body"), nullptr);
  EXPECT_EQ(balise("body")->couleur_texte, "#000080");
  EXPECT_EQ(balise("/body")->couleur_texte, "Annul");
}

TEST_F(ReglesCssTest, BodyStyleQuotesAFamilyWithABlank) {
  style s;
  s.POLICE = "comic sans ms";
  // Called directly with a style that holds only a family, past the reading of any text. The
  // colour it lacks must not empty the page's default, which is still black afterwards.
  appliquer_style_body(etat_regles_css(), etat_format(), s);
  EXPECT_EQ(etat_format().defauts.police_defaut, "\"comic sans ms\"");
  EXPECT_EQ(balise("body")->famille_police, "\"comic sans ms\"");
  EXPECT_EQ(etat_format().defauts.couleur_defaut, "#000000");
}

TEST_F(ReglesCssTest, RelativeSizesCountFromTheBodySize) {
  lire_regles_css(projet_analyse_programme(), page_analyse_programme(),
                  "body {font-size: 0.8em} .x {font-size: 1.5em} h2 {font-size: 2em}");
  // The body keeps its own 0.8em, and the other relative sizes are multiplied by it: 1.5 × 0.8
  // gives 1.2em for ".x", and 2 × 0.8 gives 1.6em for "h2". The "td" and "var" records take the
  // body size although no rule names them.
  EXPECT_EQ(balise("body")->taille_police, "0.8em");
  EXPECT_EQ(classe(".x")->taille_police, "1.2em");
  EXPECT_EQ(balise("h2")->taille_police, "1.6em");
  EXPECT_EQ(balise("td")->taille_police, "0.8em");
  EXPECT_EQ(balise("var")->taille_police, "0.8em");

  // A later block rescales its own sizes only.
  lire_regles_css(projet_analyse_programme(), page_analyse_programme(), ".y {font-size: 2em}");
  // The body size of the earlier block still counts: 2 × 0.8 gives 1.6em. ".x" must stay at 1.2em;
  // scaled a second time it would be 0.96em.
  EXPECT_EQ(classe(".y")->taille_police, "1.6em");
  EXPECT_EQ(classe(".x")->taille_police, "1.2em");
}

// ---- Selector forms ----------------------------------------------------------------

struct CasClassement {
  const char* selecteur;
  // "absorbe" lets the formatting leave the sheet, "enregistre_et_garde" registers it and keeps
  // the rule too, and "garde" keeps the rule and registers nothing.
  TraitementSelecteur traitement;
};

TEST(ClasserSelecteur, ModelledFormsAreAbsorbed) {
  using T = TraitementSelecteur;
  const CasClassement cas[] = {
      {"p", T::absorbe},
      {"body", T::absorbe},
      {".nav", T::absorbe},
      {"p.note", T::absorbe},
      {"#top", T::absorbe},
      {".menu p", T::absorbe},
      {"div.menu p", T::absorbe},
      {"#side li", T::absorbe},
      {"a", T::absorbe},
      {"a:visited", T::absorbe},
      {"a.nav", T::absorbe},
      {"a.nav:hover", T::absorbe},
      {"a:hover.nav", T::absorbe},
      {".menu a", T::absorbe},
      {".menu a:hover", T::absorbe},
      {"h1_x", T::absorbe},
      {".nav:hover", T::enregistre_et_garde},
      {"td a", T::enregistre_et_garde},
      {"ul li", T::enregistre_et_garde},
      {"ul li a", T::enregistre_et_garde},
      {".a p.b", T::enregistre_et_garde},
      {"td a:hover", T::enregistre_et_garde},
      {"hr", T::garde},
      {".nav-link", T::garde},
      {"ul > li", T::garde},
      {"a[href]", T::garde},
      {"p::first-line", T::garde},
      {"p:hover", T::garde},
      {"a:focus", T::garde},
      {"a:hover span", T::garde},
      {"td a.nav:hover", T::garde},
      {"p#top", T::garde},
      {".a.b", T::garde},
      {"*", T::garde},
      {"/* x */ h1", T::garde},
      {"a:link:hover", T::garde},
      {"li + li", T::garde},
  };
  for (const auto& c : cas) EXPECT_EQ(classer_selecteur(c.selecteur), c.traitement) << c.selecteur;
}

TEST(NormaliserSelecteurs, LowersTagsAndPseudoClassesKeepsClassAndIdCase) {
  // Class and id names keep their capitals, and in "#Main P" the tag after the id does too. A
  // comma at the very end is dropped, but the empty item in "H1,,H2" remains visible, so
  // normalised text alone does not show that a list ended in a comma.
  const std::pair<const char*, const char*> cas[] = {
      {"P.Note", "p.Note"},
      {"A:HOVER", "a:hover"},
      {"A.Nav:HOVER", "a.Nav:hover"},
      {"#Main P", "#Main P"},
      {"DIV, SPAN,", "div, span"},
      {"H1,,H2", "h1,,h2"},
      {"", ""},
  };
  for (const auto& [entree, sortie] : cas)
    EXPECT_EQ(normaliser_selecteurs(entree), sortie) << entree;
}

TEST(ListeEtatsLien, PutsEachSetFieldAtItsStatesPlaces) {
  fiche_format f;
  f.couleur_texte = "#FF0000";
  f.graisse = "bold";
  // State 0 stands for a selector without a pseudo-class and fills the places of all four states;
  // a field that is not set leaves its places empty.
  const auto toutes = liste_etats_lien(0, f);
  for (int i : {12, 13, 14, 15}) EXPECT_EQ(toutes[i], "#FF0000");
  for (int i : {0, 3, 6, 9}) EXPECT_EQ(toutes[i], "bold");
  EXPECT_EQ(toutes[1], "");

  // State 4 is the visited one: last of the four, so its weight is at 9, where the fourth group of
  // three begins, and its colour at 15.
  const auto visite = liste_etats_lien(4, f);
  EXPECT_EQ(visite[15], "#FF0000");
  EXPECT_EQ(visite[9], "bold");
  // Places are parted by two asterisks. Nine pairs come before "bold", which puts it at place 9,
  // six more lead to the colour at place 15, and one pair ends the string.
  EXPECT_EQ(joindre_etats_lien(visite), "******************bold************#FF0000**");
}

}  // namespace
}  // namespace cassora
