/*
 * Checks how the main style's rule in a finished sheet is turned into a rule for body and its text
 * elements, and how the other rules' relative font sizes are divided to suit. The first tests pass
 * sheet text and a style record to texte_avec_regle_body and compare strings, so nothing touches
 * the disk. The ReecrireRegleBody tests register styles, have ecrire_feuille_de_style write the
 * sheet in a temporary folder, then let reecrire_regle_body read and rewrite it, an order the
 * second step depends on.
 */
#include "styles/regle_body.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "registre_de_test.h"
#include "site/core/analyse_programme.h"
#include "styles/feuille_de_style.h"

namespace cassora {
namespace {

using test::lignes;
using test::ModeleStylesTest;
using test::Valeurs;

// Ends with a blank, and the rule texts start with another, so two blanks stand before the brace
// in the expected output.
const std::string selecteurs =
    "body,td,th,caption,h1,h2,h3,h4,h5,h6,ins,address,dfn,cite,em,strong,big,small,pre,samp,"
    "kbd,tt,code,listing,var ";
// The same list without body, which gets its size on a line of its own. Relative sizes multiply
// when nested: with 0.8em on both body and td, cell text would come to 0.64.
const std::string elements =
    "td,th,caption,h1,h2,h3,h4,h5,h6,ins,address,dfn,cite,em,strong,big,small,pre,samp,kbd,tt,"
    "code,listing,var {font-size:1em}";
constexpr std::string_view badge_image = "#cassora img {border: 0;}";

style principal(std::string taille, std::string nom_interface = ".MainStyle") {
  style p;
  p.NOM = ".style1";
  // The sheet below spells this name .mainstyle, so the tests also need the rule to be found
  // whatever the case.
  p.FAUX_NOM_INTERFACE = std::move(nom_interface);
  p.T640 = std::move(taille);
  p.GRAS = "normal";
  p.ITALIQUE = "normal";
  p.SOULIGNE = "none";
  p.POLICE = "verdana";
  p.COULEUR = "#333333";
  p.COULEUR_BG = "#FFFFFF";  // never written into the body rule
  return p;
}

// A final sheet as the writer gives it, with the main rule first.
std::string feuille_finale(std::string_view taille_principale) {
  // Each line is one case for the division: em above and below 1, percent, an absolute unit, a
  // size at the end of a :hover rule, and a rule with no font size.
  return lignes(
      {".mainstyle {font-size: " + std::string(taille_principale) +
           " ;font-weight: normal ;font-style: normal ;text-decoration:none ;font-family: "
           "verdana ;color: #333333 ;background-color: #FFFFFF}",
       ".style2 {font-size: 1.2em ;font-weight: bold ;}", ".style3 {font-size: 0.7em ;}",
       ".style4 {font-size: 120% ;}", ".style5 {font-size: 12pt ;}",
       ".style6:hover{color:#FF0000 ;font-size: 1.2em ;}", badge_image});
}

// Has no font-size, since a relative main size goes on the separate body line. The uneven blanks
// around the semicolons are compared exactly.
const std::string corps_relatif =
    selecteurs +
    " {font-weight: normal ; font-style: normal; text-decoration:none ; font-family: verdana "
    ";color: #333333}";

TEST(TexteAvecRegleBody, RelativeMainSizeGivesThreeLinesAndDividesTheOthers) {
  // With 0.8 as divisor, 1.2em gives 1.5em, 0.7em gives 0.875em and 120% gives 150%, while 12pt
  // stays. A divided size also loses the blank before its semicolon; an untouched one keeps it.
  EXPECT_EQ(
      texte_avec_regle_body(feuille_finale("0.8em"), principal("0.8em")),
      lignes({corps_relatif, elements, "body {font-size:0.8em}",
              ".style2 {font-size: 1.5em;font-weight: bold ;}", ".style3 {font-size: 0.875em;}",
              ".style4 {font-size: 150%;}", ".style5 {font-size: 12pt ;}",
              ".style6:hover{color:#FF0000 ;font-size: 1.5em;}", badge_image}));
}

TEST(TexteAvecRegleBody, PercentMainSizeKeepsItsFormOnTheBody) {
  const std::string texte = texte_avec_regle_body(feuille_finale("80%"), principal("80%"));
  // The line ends on both sides show that this is a whole line, not the tail of the element rule.
  EXPECT_NE(texte.find("\r\nbody {font-size:80%}\r\n"), std::string::npos);
  EXPECT_NE(texte.find(".style4 {font-size: 150%;}"), std::string::npos);
}

TEST(TexteAvecRegleBody, AbsoluteMainSizeGivesOneRuleAndDividesNothing) {
  EXPECT_EQ(
      texte_avec_regle_body(feuille_finale("10pt"), principal("10pt")),
      lignes({selecteurs + " {font-size: 10pt; font-weight: normal ; font-style: normal; "
                           "text-decoration:none ; font-family: verdana ;color: #333333}",
              ".style2 {font-size: 1.2em ;font-weight: bold ;}", ".style3 {font-size: 0.7em ;}",
              ".style4 {font-size: 120% ;}", ".style5 {font-size: 12pt ;}",
              ".style6:hover{color:#FF0000 ;font-size: 1.2em ;}", badge_image}));
}

TEST(TexteAvecRegleBody, ValuesAreLowerCasedAndEscaped) {
  style p = principal("10pt");
  p.COULEUR = "#FF0000";
  p.POLICE = "\"Caf\xE9 Sans\",Arial";
  // The sheet passed in still says verdana and #333333, so these values can only come from the
  // record, not from the rule being replaced.
  const std::string texte = texte_avec_regle_body(feuille_finale("10pt"), p);
  // The blank after the escape is doubled: an escape eats one blank.
  EXPECT_NE(texte.find("font-family: \"caf\\0000e9  sans\",arial ;color: #ff0000}"),
            std::string::npos);
}

TEST(TexteAvecRegleBody, UnreadableSizesStayAndTheBodyRuleIsStillWritten) {
  // Another rule's unreadable size stays; the others are divided.
  std::string feuille = feuille_finale("0.8em");
  // Put ahead of the main rule, this also shows that the body rule takes the main rule's place and
  // not the top of the sheet.
  feuille.insert(0, ".style9 {font-size: 1.2.3em ;}\r\n");
  std::string texte = texte_avec_regle_body(feuille, principal("0.8em"));
  EXPECT_TRUE(texte.starts_with(".style9 {font-size: 1.2.3em ;}\r\n" + corps_relatif));
  EXPECT_NE(texte.find(".style2 {font-size: 1.5em;"), std::string::npos);

  // A main size that cannot divide (unreadable, or 0) divides nothing.
  for (const char* taille : {"1.2.3em", "0em"}) {
    texte = texte_avec_regle_body(feuille_finale(taille), principal(taille));
    EXPECT_TRUE(texte.starts_with(corps_relatif + "\r\n" + elements +
                                  "\r\nbody {font-size:" + taille + "}\r\n"))
        << taille;
    EXPECT_NE(texte.find(".style2 {font-size: 1.2em ;"), std::string::npos) << taille;
  }
}

TEST(TexteAvecRegleBody, RuleIsFoundByItsWholeNameAtTheStartOfALine) {
  style p = principal("10pt", "");  // no interface name: the rule is named by NOM
  // Three traps for the search for .style1: a longer name that begins with it, the name in the
  // middle of a line, and the real rule in capitals.
  const std::string feuille =
      lignes({".style12 {font-size: 9pt ;}", ".x {font-family: a.style1 {b ;}",
              ".STYLE1 {font-size: 10pt ;color: #333333 ;}"});
  EXPECT_EQ(texte_avec_regle_body(feuille, p),
            lignes({".style12 {font-size: 9pt ;}", ".x {font-family: a.style1 {b ;}",
                    selecteurs + " {font-size: 10pt; font-weight: normal ; font-style: normal; "
                                 "text-decoration:none ; font-family: verdana ;color: #333333}"}));
}

TEST(TexteAvecRegleBody, MissingRuleLeavesTheDividedSheet) {
  const std::string feuille = lignes({".style2 {font-size: 1.2em ;}"});
  // The size is still divided (1.2 / 0.8 = 1.5), but no body rule is added when there is no main
  // rule to replace.
  EXPECT_EQ(texte_avec_regle_body(feuille, principal("0.8em", ".Absent")),
            lignes({".style2 {font-size: 1.5em;}"}));
}

// ---- The file at save ------------------------------------------------------------

class ReecrireRegleBody : public ModeleStylesTest {
 protected:
  void SetUp() override {
    ModeleStylesTest::SetUp();
    ASSERT_TRUE(dossier.isValid());
    // With the folder in place, a failure to read can only come from the missing sheet.
    ASSERT_TRUE(QDir(dossier.path()).mkdir("CSScassora"));
  }
  std::string contenu() const {
    QFile f(dossier.path() + "/CSScassora/cassora.css");
    // Opened without text mode, so CRLF line ends reach the comparison unchanged. The marker keeps
    // a missing file from passing for an empty sheet.
    if (!f.open(QIODevice::ReadOnly)) return "<unreadable>";
    return f.readAll().toStdString();
  }
  QTemporaryDir dossier;
};

TEST_F(ReecrireRegleBody, FinalSheetThenBodyRule) {
  Valeurs v;
  v.T640 = "0.8em";
  v.POLICE = "verdana";
  v.COULEUR = "#333333";
  ajouter(".style1", 100, v, ".MainStyle");
  Valeurs titre = v;
  titre.T640 = "1.2em";
  titre.GRAS = "bold";
  ajouter(".style2", 10, titre, ".Titre");
  etat_styles().cle_style_principal = ".style1";

  ASSERT_TRUE(ecrire_feuille_de_style(etat_styles(), etat_familles(), FormeFeuille::finale,
                                      dossier.path()));
  const auto resultat = reecrire_regle_body(etat_styles(), dossier.path());
  ASSERT_TRUE(resultat) << resultat.erreur.toStdString();
  // Only font-size values are divided: the 1em margin of #cassora stays. The .titre rule holds
  // just the size and weight, the two values in which it differs from the main style.
  EXPECT_EQ(
      contenu(),
      lignes({corps_relatif, elements, "body {font-size:0.8em}",
              ".titre {font-size: 1.5em;font-weight: bold ;}",
              "#cassora {text-align: center; margin: 1em 0; line-height: 15px; height: 15px;}",
              badge_image}));
}

TEST_F(ReecrireRegleBody, FailuresAreReportedAndLeaveTheSheet) {
  // No sheet to read.
  ajouter(".style1", 100, {}, ".MainStyle");
  etat_styles().cle_style_principal = ".style1";
  auto resultat = reecrire_regle_body(etat_styles(), dossier.path());
  EXPECT_FALSE(resultat);
  EXPECT_FALSE(resultat.erreur.isEmpty());
  // A failed rewrite must not leave a new file behind.
  EXPECT_FALSE(QFile::exists(dossier.path() + "/CSScassora/cassora.css"));

  // A main style key that names no style.
  ASSERT_TRUE(ecrire_feuille_de_style(etat_styles(), etat_familles(), FormeFeuille::finale,
                                      dossier.path()));
  // Taken before the key is broken, so the comparison below would catch even a partial rewrite.
  const std::string avant = contenu();
  etat_styles().cle_style_principal = ".absent";
  resultat = reecrire_regle_body(etat_styles(), dossier.path());
  EXPECT_FALSE(resultat);
  EXPECT_EQ(contenu(), avant);
}

}  // namespace
}  // namespace cassora
