// The CSS declaration parser: what it reads, what it cuts out, what it leaves.
#include "engine/declarations_css.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "engine/format.h"
#include "engine/page_analyse.h"
#include "site/core/analyse_programme.h"
#include "styles/valeurs_css.h"

namespace cassora {
namespace {

// Feeds short style texts to analyser_declarations and compares the record that comes back: the
// values read into format_declare, the text left in reste_declarations and the sans_reste flag.
// The fourth argument picks absorbing (true, what is read is cut out of the text) or reading
// (false, the text stays whole); the last one is the character that opens the text. The parser
// works on program-wide state for values, format and page, so the fixtures reset the page format
// before each test, and a test that touches other shared state sets or restores it itself. The
// table covers absorbing mode row by row; the later tests cover reading mode, shared state and
// malformed texts.
class DeclarationsCss : public ::testing::Test {
 protected:
  // One test below changes the default colour, and the parser falls back on that default. The
  // reset puts the built-in defaults back, so the order of the tests does not matter.
  void SetUp() override { reinitialiser_format_page(etat_format()); }
};

// Absorbing mode, one case per row: the text, then what is read and left.
struct CasAbsorbe {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // letters, digits and underscores, as GoogleTest requires.
  const char* nom;
  const char* texte;
  // '{' for the block of a rule, '"' or '\'' for a style attribute, whose text may run on past its
  // closing quote into other attributes.
  char ouvrant;
  // Compared byte for byte, so it includes the opening character, the blanks around what was cut
  // and any "\r\n" the parser writes.
  const char* reste;
  // True when nothing worth keeping is left; the parser must then return an empty
  // reste_declarations in absorbing mode, and drapeau_format must carry the same value.
  bool sans_reste;
  // From here on an omitted value means that the property must come back empty. Rows are filled by
  // position, so a new field belongs at the end, or the existing rows would shift.
  const char* couleur = "";
  const char* graisse = "";
  const char* style_police = "";
  const char* decoration = "";
  const char* taille = "";
  const char* famille = "";
};

// Expected values are in the parser's normal form: colours as upper-case hex, families in lower
// case without a blank after the comma. In RgbBorne, 300 is held to 255 (FF), -5 to 0 (00) and
// 20.4 becomes 20 (14), giving #FF0014; in RgbPourcentages, 50% of 255 is 127.5, rounded to 128
// (80). A "font" shorthand or a "12px/14px" size puts what the record has no field for back at the
// front, as "line-height:14px;" followed by a line break.
const CasAbsorbe cas_absorbes[] = {
    {"BlocVide", "{}", '{', "", true},
    {"CouleurEtMarge", "{color: red; margin: 0}", '{', "{margin: 0}", false, "#FF0000"},
    {"BlancsApresAccolade", "{ color:red }", '{', "", true, "#FF0000"},
    {"AttributSeul", "\"color:red\">", '"', "", true, "#FF0000"},
    {"AttributSuiviDAutres", "\"color:red\" class=\"x\">", '"', "\"\" class=\"x\">", false,
     "#FF0000"},
    {"CouleurApresFond", "{background-color: #fff; color: blue}", '{', "{background-color: #fff; }",
     false, "#0000FF"},
    {"CouleurApresDeuxAutresCouleurs",
     "{border-top-color: red; border-left-color: red; color: #000066}", '{',
     "{border-top-color: red; border-left-color: red; }", false, "#000066"},
    {"TailleDansNomMso", "{mso-ansi-font-size: 12pt; font-size: 10pt}", '{', "{font-size: 10pt}",
     false},
    {"GraisseInconnue", "{font-weight: 650}", '{', "", true, "", "normal"},
    {"GraisseImportant", "{font-weight: bold !important}", '{', "", true, "", "normal"},
    {"DecorationNone", "{text-decoration: none underline}", '{', "", true, "", "", "", "none"},
    {"DecorationSansUnderline", "{text-decoration: overline}", '{', "", true, "", "", "",
     " overline"},
    {"DecorationComposee", "{text-decoration: underline blink}", '{', "", true, "", "", "",
     "underline blink"},
    {"CommentaireDansValeur", "{color: red /* title */}", '{', "", true, "#FF0000"},
    {"CommentaireEntreMots", "{font-weight:/* a */bold; font-family: Arial /* b */, serif}", '{',
     "", true, "", "bold", "", "", "", "arial,serif"},
    {"MajusculesEtBlancs", "{FONT-SIZE : 12PT; Font-Style: Italic}", '{', "", true, "", "",
     "italic", "", "12pt"},
    {"StyleInconnu", "{font-style: slanted}", '{', "", true, "", "", "normal"},
    {"Famille", "{font-family: Arial, Helvetica}", '{', "", true, "", "", "", "", "",
     "arial,helvetica"},
    {"TailleAvecInterligne", "{font-size: 12px/14px; color: red}", '{', "{line-height:14px;\r\n }",
     false, "#FF0000", "", "", "", "12px"},
    {"RaccourciComplet", "{font: italic small-caps bold 12px/14px arial, sans-serif}", '{',
     "{font-variant:small-caps;line-height:14px;\r\n\r\n}", false, "", "bold", "italic", "", "12px",
     "arial,sans-serif"},
    {"RaccourciMotsDeFamille", "{font: bold 12pt times new roman}", '{',
     "{font: new roman;\r\n\r\n}", false, "", "bold", "", "", "12pt", "times"},
    {"RaccourciNormal", "{font: normal 10pt verdana}", '{', "", true, "", "normal", "normal", "",
     "10pt", "verdana"},
    {"SansTerminateurLaisse", "color: red", '{', "color: red", false},
    {"AutresDeclarationsGardees", "{margin: 0; background: red; padding: 2px}", '{',
     "{margin: 0; background: red; padding: 2px}", false},
    {"ToutesLesMso", "{mso-a: 1; color: red; mso-b: 2; mso-c: 3}", '{', "", true, "#FF0000"},
    {"MsoQuiNeComptePas", "{x-mso-a: 1; mso-b: 2}", '{', "{x-mso-a: 1; }", false},
    {"MsoSansTerminateur", "mso-a: 1", '"', "mso-a: 1", false},
    {"SeulementUneCouleurLue", "{color: red; color: blue}", '{', "{color: blue}", false, "#FF0000"},
    // What is left is written back as it was written; only names and
    // keywords are compared without case.
    {"ResteEnCasseEcrite", "{MARGIN: 0; Color: Red; Background: URL(Images/Back.GIF)}", '{',
     "{MARGIN: 0;  Background: URL(Images/Back.GIF)}", false, "#FF0000"},
    {"AdresseDAttributGardee", "\"background-image: url(Images/Back.GIF); color: red\">", '"',
     "\"background-image: url(Images/Back.GIF); \">", false, "#FF0000"},
    {"RaccourciMotsEcrits", "{font: bold 12pt Times New Roman}", '{',
     "{font: New Roman;\r\n\r\n}", false, "", "bold", "", "", "12pt", "times"},
    // A Word style attribute: the ";" that ends "&quot;" ends no declaration,
    // and every "mso-" declaration goes whole.
    {"ReferencesDeWord",
     "\"font-family:Arial; mso-fareast-font-family:&quot;Times New "
     "Roman&quot;;mso-bidi-font-family:&quot;Times New Roman&quot;;mso-ansi-language:EN-GB\">",
     '"', "", true, "", "", "", "", "", "arial"},
    {"ReferencesGardeesEntieres", "\"font-family:&quot;Courier New&quot;;quotes:&quot;;&quot; "
     "&#39;;&#39;;color:red\">", '"', "\"quotes:&quot;;&quot; &#39;;&#39;;\">", false,
     "#FF0000", "", "", "", "", "\"courier new\""},
    {"ReferenceNumerique", "\"font-family:&#34;Courier New&#x22;, mono&#115;pace\">", '"', "",
     true, "", "", "", "", "", "\"courier new\",monospace"},
    {"PointVirguleDansUneChaine", "{text-decoration: \"a;b\" underline; color: red}", '{', "",
     true, "#FF0000", "", "", "underline"},
    // An attribute in apostrophes: its quoted family, and what it keeps.
    {"AttributEnApostrophes", "'font-family:\"Courier New\"'", '\'', "", true, "", "", "", "",
     "", "\"courier new\""},
    {"AttributEnApostrophesAvecReste", "'font-family:\"Courier New\"; Margin: 0'", '\'',
     "'Margin: 0'", false, "", "", "", "", "", "\"courier new\""},
    {"Rgb", "{color: rgb(204,0,0)}", '{', "", true, "#CC0000"},
    {"RgbPourcentages", "\"color:RGB( 100%, 50%, 0% )\">", '"', "", true, "#FF8000"},
    {"RgbBorne", "{color: rgb(300, -5, 20.4)}", '{', "", true, "#FF0014"},
};

// A GoogleTest fixture serves either TEST_F or TEST_P, not both, so the table needs a class of its
// own with the same reset.
class DeclarationsAbsorbees : public ::testing::TestWithParam<CasAbsorbe> {
 protected:
  void SetUp() override { reinitialiser_format_page(etat_format()); }
};

// Runs once for each row. The checks are EXPECT, so a failing row shows every field that differs,
// not just the first one.
TEST_P(DeclarationsAbsorbees, ReadsAndCutsTheModelledDeclarations) {
  const CasAbsorbe& c = GetParam();
  const fiche_declaration d = analyser_declarations(etat_valeurs_css(), page_analyse_programme(),
                                                    c.texte, true, 0, c.ouvrant);
  EXPECT_EQ(d.reste_declarations, c.reste);
  EXPECT_EQ(d.sans_reste, c.sans_reste);
  EXPECT_EQ(d.format_declare.drapeau_format, c.sans_reste);
  EXPECT_EQ(d.format_declare.couleur_texte, c.couleur);
  EXPECT_EQ(d.format_declare.graisse, c.graisse);
  EXPECT_EQ(d.format_declare.style_police, c.style_police);
  EXPECT_EQ(d.format_declare.decoration, c.decoration);
  EXPECT_EQ(d.format_declare.taille_police, c.taille);
  EXPECT_EQ(d.format_declare.famille_police, c.famille);
  // A page's background colour is never taken into the record here: the row CouleurApresFond
  // expects it to stay in the leftover text. The selector and the link states are not part of a
  // declaration text, so they must stay empty as well.
  EXPECT_EQ(d.format_declare.couleur_fond, "");
  EXPECT_EQ(d.format_declare.selecteur, "");
  EXPECT_EQ(d.format_declare.etats_lien, "");
}

// The lambda names each instance after its row, so that a single row can be picked with a test
// filter instead of by its number.
INSTANTIATE_TEST_SUITE_P(Table, DeclarationsAbsorbees, ::testing::ValuesIn(cas_absorbes),
                         [](const auto& info) { return std::string(info.param.nom); });

// #333333 differs from the built-in #000000, so the result can only come from the default held in
// etat_format() when the call is made.
TEST_F(DeclarationsCss, UnknownColourFallsBackOnThePageDefault) {
  etat_format().defauts.couleur_defaut = "#333333";
  EXPECT_EQ(analyser_declarations(etat_valeurs_css(), page_analyse_programme(), "{color: nonsense}",
                                  true, 0, '{')
                .format_declare.couleur_texte,
            "#333333");
}

TEST_F(DeclarationsCss, FontNameIsDecodedBeforeItsCaseIsFolded) {
  // The trail bytes of these double-byte names include capitals ("S", "V",
  // "N" in Shift_JIS, "L" in Big5): folded first, they named other characters.
  struct Cas {
    // Name of the encoding as a page would declare it; the parser reads it from the page state,
    // not from an argument.
    const char* jeu;
    const char* texte;
    const char* famille;
  };
  // The literal is split in "\x83" "b" because b is a hex digit and would otherwise be read as
  // part of the escape. In the expected names each double-byte character is a CSS escape of six
  // digits. Such an escape swallows one blank after it, so the single blank of the first name is
  // expected as two: one ends the escape, the other belongs to the name.
  const Cas cas[] = {
      {"shift_jis", "\"font-family:'\x82l\x82r \x82o\x83S\x83V\x83" "b\x83N'\">",
       "\"\\00ff2d\\00ff33  \\00ff30\\0030b4\\0030b7\\0030c3\\0030af\""},
      {"big5", "\"font-family:\xB7L\xB3n\xA5\xBF\xB6\xC2\xC5\xE9\">",
       "\\005fae\\008edf\\006b63\\009ed1\\009ad4"},
  };
  PageAnalyse& page = page_analyse_programme();
  for (const Cas& c : cas) {
    page.balise.jeu_caracteres_declare = c.jeu;
    const fiche_declaration d =
        analyser_declarations(etat_valeurs_css(), page, c.texte, true, 0, '"');
    EXPECT_EQ(d.format_declare.famille_police, c.famille) << c.jeu;
    EXPECT_TRUE(d.sans_reste) << c.jeu;
  }
  // The page state is shared by the whole program and SetUp does not reset it. Left at "big5", it
  // would make the parser decode the texts of later tests differently. The checks in the loop are
  // EXPECT, so this line is reached even when one fails.
  page.balise.jeu_caracteres_declare.clear();
}

// With false as fourth argument nothing is cut: the values land in the record and the whole text
// comes back, folded to lower case. Since text remains, sans_reste and drapeau_format are both
// false, although every declaration was understood.
TEST_F(DeclarationsCss, ReadingModeKeepsTheWholeLowerCasedText) {
  const fiche_declaration d =
      analyser_declarations(etat_valeurs_css(), page_analyse_programme(),
                            "{Color: Red; FONT: bold 12px/14px Times New Roman}", false, 0, '{');
  EXPECT_EQ(d.reste_declarations, "{color: red; font: bold 12px/14px times new roman}");
  EXPECT_EQ(d.format_declare.couleur_texte, "#FF0000");
  EXPECT_EQ(d.format_declare.graisse, "bold");
  EXPECT_EQ(d.format_declare.taille_police, "12px");
  EXPECT_FALSE(d.sans_reste);
  EXPECT_FALSE(d.format_declare.drapeau_format);
}

// In reading mode sans_reste tells that no declaration was found, not that the returned text is
// empty: "{ ; }" comes back unchanged with the flag set.
TEST_F(DeclarationsCss, ReadingModeWithoutDeclarationsHasNoLeftover) {
  for (const char* texte : {"{}", "{ ; }"}) {
    const fiche_declaration d =
        analyser_declarations(etat_valeurs_css(), page_analyse_programme(), texte, false, 0, '{');
    EXPECT_TRUE(d.sans_reste) << texte;
    EXPECT_EQ(d.reste_declarations, texte);
  }
}

TEST_F(DeclarationsCss, BackgroundIsReadOnlyFromTheProgramsOwnSheet) {
  // Mode 1 stands for the program's own sheet, the case where background-color goes into the
  // record.
  const fiche_declaration propre =
      analyser_declarations(etat_valeurs_css(), page_analyse_programme(),
                            "{background-color: #ffcc00; color: red}", false, 1, '{');
  EXPECT_EQ(propre.format_declare.couleur_fond, "#FFCC00");
  EXPECT_EQ(propre.format_declare.couleur_texte, "#FF0000");

  // With mode 0, a page's text, the same declaration is not read and stays in the leftover, so
  // that absorbing does not lose it.
  const fiche_declaration page = analyser_declarations(
      etat_valeurs_css(), page_analyse_programme(), "\"background-color: #ffcc00\"", true, 0, '"');
  EXPECT_EQ(page.format_declare.couleur_fond, "");
  EXPECT_EQ(page.reste_declarations, "\"background-color: #ffcc00\"");
}

// Absorbing removes such declarations; reading must step over them without changing the text and
// still reach the colour behind them.
TEST_F(DeclarationsCss, ReadingModePassesOverMsoDeclarations) {
  const fiche_declaration d =
      analyser_declarations(etat_valeurs_css(), page_analyse_programme(),
                            "{mso-a: 1; mso-b: 2; color: red}", false, 0, '{');
  EXPECT_EQ(d.reste_declarations, "{mso-a: 1; mso-b: 2; color: red}");
  EXPECT_EQ(d.format_declare.couleur_texte, "#FF0000");
}

TEST_F(DeclarationsCss, RelativeSizeIsNoted) {
  // The parser raises this flag when it meets a relative unit, and SetUp does not lower it.
  // Without this line an earlier test could leave it raised and the last check would prove
  // nothing.
  etat_valeurs_css().unite_relative_vue = false;
  EXPECT_EQ(analyser_declarations(etat_valeurs_css(), page_analyse_programme(), "{font-size: 80%}",
                                  true, 0, '{')
                .format_declare.taille_police,
            "80%");
  EXPECT_TRUE(etat_valeurs_css().unite_relative_vue);
}

// The text does not begin with the '{' announced, so there is no opening character to insert
// after. The line height taken from "1em/2em" then goes to the very start; the blank before "x: y"
// is the one that followed the declaration cut out.
TEST_F(DeclarationsCss, ExtraDeclarationGoesToTheFrontWithoutOpeningCharacter) {
  const fiche_declaration d = analyser_declarations(etat_valeurs_css(), page_analyse_programme(),
                                                    "font-size: 1em/2em; x: y", true, 0, '{');
  EXPECT_EQ(d.reste_declarations, "line-height:2em;\r\n x: y");
}

TEST_F(DeclarationsCss, EndsOnHostileTexts) {
  // Nothing here may loop or read out of bounds.
  for (const char* texte :
       {"mso-", "mso-mso-mso-", "\"mso-a\"", "{mso-a:;mso-b:;mso-", "x-mso-;mso-;;mso-", "{color",
        "{color:", "color;", "\"", "{", ";;;", "{font:}", "{font: ;}", "{font:/;}", "{font-size:/}",
        "{text-decoration:}", "{background-color:", "\"font: \"\"\" a b\""}) {
    for (const bool retirer : {true, false})
      for (const int mode : {0, 1})
        for (const char ouvrant : {'{', '"', 'x'})
          (void)analyser_declarations(etat_valeurs_css(), page_analyse_programme(), texte, retirer,
                                      mode, ouvrant);
  }
  // There is no value to compare: returning from every call is the result. A loop shows as a test
  // that never ends.
  SUCCEED();
}

TEST_F(DeclarationsCss, LeftoverNeverGainsBracesOrQuotes) {
  // What the parser writes back is only moved from the text, never copied:
  // random declaration texts keep at most their braces and quotes.
  const std::string_view morceaux[] = {
      "{", "}", "\"", ";", ":", " ", "\r\n", "/", ",", "color", "font-size", "font:", "mso-",
      "text-decoration", "font-weight", "font-family", "background-color:", "bold", "12px",
      "arial", "small-caps", "italic", "red", "x"};
  // The fixed seed repeats the same texts on every run with a given standard library, so a failure
  // can be reproduced. The bounds of the distribution are inclusive, hence the size minus one.
  std::mt19937 hasard(7);
  std::uniform_int_distribution<std::size_t> choix(0, std::size(morceaux) - 1);
  const auto compter = [](std::string_view t, char c) { return std::count(t.begin(), t.end(), c); };
  for (int essai = 0; essai < 3000; ++essai) {
    // The texts alternate between attribute and rule block, and the first character is then passed
    // as the opening one, so here the two always agree.
    std::string texte = essai % 2 ? "{" : "\"";
    for (int i = 0; i < 12; ++i) texte += morceaux[choix(hasard)];
    const char ouvrant = texte[0];
    const fiche_declaration d = analyser_declarations(etat_valeurs_css(), page_analyse_programme(),
                                                      texte, true, 0, ouvrant);
    for (const char c : {'{', '}', '"'})
      ASSERT_LE(compter(d.reste_declarations, c), compter(texte, c)) << texte;
  }
}

}  // namespace
}  // namespace cassora
