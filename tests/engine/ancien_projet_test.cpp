// A former project's sheet read back: styles completed from the base rules,
// link-state lists from pseudo-class rules, the main style from the body
// rule, and the round trip through the sheet writer.
#include "engine/ancien_projet.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/format.h"
#include "engine/regles_css.h"
#include "site/core/analyse_programme.h"
#include "site/core/pages.h"
#include "styles/familles.h"
#include "styles/feuille_de_style.h"
#include "styles/listes_styles.h"
#include "styles/regle_body.h"
#include "styles/style.h"

namespace cassora {
namespace {

// The base rule of a final sheet whose main style has an absolute size.
const std::string base_absolue =
    std::string(selecteurs_body) +
    " {font-size: 10pt; font-weight: normal ; font-style: normal; text-decoration:none ; "
    "font-family: arial ;color: #000000}\r\n";

// The engine keeps its styles, families, page format, CSS rules and former-project data in global
// objects that outlive a test. Clearing them on both sides of each test makes the results
// independent of the order in which tests run.
class AncienProjetTest : public ::testing::Test {
 protected:
  void SetUp() override { vider(); }
  void TearDown() override { vider(); }

  // Also called in the middle of the round trip, between writing and reading. It leaves
  // etat_projet() alone, so a test that sets the sheet path there has to put it back itself.
  static void vider() {
    etat_styles() = EtatStyles{};
    etat_familles() = EtatFamilles{};
    etat_format() = EtatFormat{};
    reinitialiser_format_page(etat_format());
    etat_regles_css() = EtatReglesCss{};
    reinitialiser_ancien_projet(etat_ancien_projet());
  }

  // Throws on an unknown key, so a missing style fails the test with its name instead of
  // dereferencing null. The reference lives only as long as the dictionary holds the style: don't
  // keep one across vider().
  static style& fiche(const std::string& cle) {
    const ref_style s = etat_styles().dico_styles.trouver(cle);
    if (!s) throw std::runtime_error("no style " + cle);
    return *s;
  }
  // Keys in the dictionary's own order, so that comparing the whole vector checks order, absence
  // of extras and names at once.
  static std::vector<std::string> ordre() { return etat_styles().dico_styles.cles(); }
};

// The class rule stands before the base rule in the text and must still be completed from it, so
// the result can't depend on the base rule being met first.
TEST_F(AncienProjetTest, ClassRuleIsCompletedFromTheBaseRules) {
  lire_texte_ancienne_feuille(projet_analyse_programme(), page_analyse_programme(),
                              ".style4 {font-weight: bold ;}\r\n" + base_absolue);
  const style& s = fiche(".style4");
  // The one value the class declares itself: bold has to survive the base rule's normal, while the
  // font, colour and size below come from the base.
  EXPECT_EQ(s.GRAS, "bold");
  EXPECT_EQ(s.POLICE, "arial");
  EXPECT_EQ(s.COULEUR, "#000000");
  // No rule in this sheet gives a background; transparent is the value filled in when none is
  // declared.
  EXPECT_EQ(s.COULEUR_BG, "transparent");
  EXPECT_EQ(s.ITALIQUE, "normal");
  EXPECT_EQ(s.SOULIGNE, "none");
  EXPECT_EQ(s.T640, "10pt");
  EXPECT_EQ(s.CUMULGISC, "");
  EXPECT_FALSE(s.NOUVEAU);
  // The text elements of the base rule make no style; body makes the main one.
  EXPECT_EQ(ordre(), (std::vector<std::string>{".style4", ".style2"}));
}

// Here the base rule comes first in the text, the reverse of the previous test, and the class
// still takes .style1 while the main style is numbered .style2.
TEST_F(AncienProjetTest, BodyRuleBecomesTheMainStyleAfterTheOthers) {
  lire_texte_ancienne_feuille(projet_analyse_programme(), page_analyse_programme(),
                              base_absolue + ".style1 {color: #FF0000 ;}\r\n");
  const auto& styles = etat_styles();
  ASSERT_EQ(styles.cle_style_principal, ".style2");
  const style& p = fiche(".style2");
  EXPECT_EQ(p.FAUX_NOM_INTERFACE, ".MainStyle");
  EXPECT_EQ(p.T640, "10pt");
  EXPECT_EQ(p.POLICE, "arial");
  EXPECT_EQ(p.COULEUR, "#000000");
  EXPECT_EQ(p.COULEUR_BG, "transparent");
  EXPECT_TRUE(etat_ancien_projet().feuille_avec_body);
  // Class registry and signature index rebuilt from the styles.
  EXPECT_TRUE(etat_format().selecteurs_classes.contient(".style1"));
  EXPECT_TRUE(etat_format().selecteurs_classes.contient(".style2"));
  EXPECT_EQ(etat_format().selecteurs_classes.trouver(".style1")->couleur_texte, "#FF0000");
  // The index goes from a style's signature to its key, so a style with the same values can be
  // found again without knowing its name.
  EXPECT_EQ(styles.dico_signatures.at(signature_style(fiche(".style1"))), ".style1");
}

// With no body rule the main style's key stays empty, and the class is the only entry in the
// dictionary.
TEST_F(AncienProjetTest, SheetWithoutBodyRuleRegistersNoMainStyle) {
  lire_texte_ancienne_feuille(projet_analyse_programme(), page_analyse_programme(),
                              ".style1 {color: red}");
  EXPECT_FALSE(etat_ancien_projet().feuille_avec_body);
  EXPECT_EQ(etat_styles().cle_style_principal, "");
  EXPECT_EQ(ordre(), std::vector<std::string>{".style1"});
}

TEST_F(AncienProjetTest, EmptySheetMakesNoStyles) {
  lire_texte_ancienne_feuille(projet_analyse_programme(), page_analyse_programme(), "   ");
  EXPECT_TRUE(etat_styles().dico_styles.empty());
  EXPECT_EQ(etat_format().selecteurs_classes.taille(), 0u);
}

// Class sizes in em are relative to the body's size, which this sheet gives only in its last rule.
// The 1.5em of .style2 therefore becomes 1.5 x 0.8 = 1.2em, although its rule is the first one in
// the text.
TEST_F(AncienProjetTest, RelativeBodySizeRuleGivesTheBaseSizeAndRescalesTheStyles) {
  const std::string feuille =
      ".style2 {font-size: 1.5em ;}\r\n" + std::string(selecteurs_body) +
      " {font-weight: normal ; font-style: normal; text-decoration:none ; font-family: arial "
      ";color: #333333}\r\n" +
      std::string(selecteurs_elements_texte) + " {font-size:1em}\r\nbody {font-size:0.8em}";
  lire_texte_ancienne_feuille(projet_analyse_programme(), page_analyse_programme(), feuille);
  // The base size is the one from the separate body rule, not the 1em that the rule for the text
  // elements declares.
  EXPECT_EQ(etat_ancien_projet().format_regles_base.format_declare.taille_police, "0.8em");
  EXPECT_EQ(etat_ancien_projet().format_regles_base.format_declare.couleur_texte, "#333333");
  // The key is read from the state because .style2 is already taken by a class of this sheet.
  const style& p = fiche(etat_styles().cle_style_principal);
  EXPECT_EQ(p.T640, "0.8em");
  EXPECT_EQ(p.COULEUR, "#333333");
  EXPECT_EQ(fiche(".style2").T640, "1.2em");
}

// The base rules are read by a separate call first, since the 10pt and arial expected below appear
// in none of the link rules.
TEST_F(AncienProjetTest, FourPseudoClassRulesGiveOneLinkStyle) {
  lire_regles_base(projet_analyse_programme(), page_analyse_programme(), base_absolue);
  const std::string liens =
      ".style9:visited{color:#8B008B ;}\r\n"
      ".style9:active{color:#FF0000 ;font-weight: bold ;}\r\n"
      ".style9:link{color:#0000FF ;text-decoration: none ;}\r\n"
      ".style9:hover{color:#00FF00 ;font-style: italic ;}\r\n";
  lire_regles_css_mode(projet_analyse_programme(), page_analyse_programme(), liens,
                       ModeLecture::ancienne_feuille);
  const style& s = fiche(".style9");
  // The rules arrive as visited, active, link, hover, but the list has fixed places: weight, slant
  // and decoration for each state as marked, then the colours in another order: active, hover,
  // link, visited. A state without a decoration gets underline, even though the base rule says
  // none.
  EXPECT_EQ(decouper_etats_lien(s.CUMULGISC), (std::array<std::string, nombre_etats_lien>{
                                                  "normal", "normal", "none",       // :link
                                                  "bold", "normal", "underline",    // :active
                                                  "normal", "italic", "underline",  // :hover
                                                  "normal", "normal", "underline",  // :visited
                                                  "#FF0000", "#00FF00", "#0000FF", "#8B008B"}));
  // The array above has a fixed size whatever the text holds; counting the raw segments also shows
  // a list that is too short or too long.
  EXPECT_EQ(decouper_liste_etoiles(s.CUMULGISC).size(), nombre_etats_lien);
  EXPECT_EQ(s.T640, "10pt");
  EXPECT_EQ(s.POLICE, "arial");
  // For a link style, weight and colour live in the list per state, so the plain fields stay empty
  // instead of taking the base rule's normal and #000000.
  EXPECT_EQ(s.GRAS, "");
  EXPECT_EQ(s.COULEUR, "");
  EXPECT_EQ(s.COULEUR_BG, "transparent");
}

// Places in the list: four states of three values fill 0 to 11, so visited has 9 to 11 with its
// decoration at 11. The colours follow at 12 to 15: active, hover, link, visited.
TEST_F(AncienProjetTest, OneStateAloneStillGivesSixteenValuesAtTheirPlaces) {
  fiche_format visite;
  visite.couleur_texte = "#8B008B";
  creer_style_ancienne_regle(projet_analyse_programme(), page_analyse_programme(),
                             ".style9:visited", visite);
  const auto valeurs = decouper_etats_lien(fiche(".style9").CUMULGISC);
  EXPECT_EQ(decouper_liste_etoiles(fiche(".style9").CUMULGISC).size(), nombre_etats_lien);
  EXPECT_EQ(valeurs[11], "underline");
  EXPECT_EQ(valeurs[15], "#8B008B");
  // The link colour was set by no rule so far, and its segment must be present but empty to keep
  // the later ones in place.
  EXPECT_EQ(valeurs[14], "");

  // The next link style starts from what this one left.
  fiche_format survol;
  survol.couleur_texte = "#00FF00";
  creer_style_ancienne_regle(projet_analyse_programme(), page_analyse_programme(), ".style10:hover",
                             survol);
  const auto suivant = decouper_etats_lien(fiche(".style10").CUMULGISC);
  EXPECT_EQ(suivant[13], "#00FF00");
  // The new style has no visited rule; this colour is the one left by .style9, so the order in
  // which link rules are read affects the result.
  EXPECT_EQ(suivant[15], "#8B008B");
}

TEST_F(AncienProjetTest, OtherPseudoClassMovesTheStyleLastWithTheSegmentsUnchanged) {
  lire_texte_ancienne_feuille(projet_analyse_programme(), page_analyse_programme(),
                              ".style2 {color: red}\r\n.style3 {color: blue}\r\n"
                              ".style2:first-line {color: green}");
  // The style is taken out and added again at the end, so .style2 now follows .style3 although its
  // class rule came first.
  EXPECT_EQ(ordre(), (std::vector<std::string>{".style3", ".style2"}));
  EXPECT_EQ(fiche(".style2").COULEUR, "#FF0000");
  // Sixteen empty segments, each closed by two stars: six stars for each state's three values and
  // two for each of the four colours, 32 in all. No link state was read before, so there is
  // nothing to carry over.
  EXPECT_EQ(fiche(".style2").CUMULGISC, std::string(4 * 6 + 4 * 2, '*'));
}

TEST_F(AncienProjetTest, SelectorsThatAreNoStylesMakeNothing) {
  lire_texte_ancienne_feuille(
      projet_analyse_programme(), page_analyse_programme(),
      "#cassora {text-align: center}\r\n#cassora img {border: 0;}\r\na:hover {color: red}\r\n"
      ".x p {color: red}\r\n@media print { .style7 {color: red} }");
  // Ids, descendant selectors, a pseudo-class on an element and a class inside @media are all
  // passed over. The second sheet below is read without clearing, which relies on this being
  // empty.
  EXPECT_TRUE(etat_styles().dico_styles.empty());

  // A sheet edited by hand: only a rule of one class with a CSS name makes
  // a style. Any other would give the pages a class that matches no rule.
  lire_texte_ancienne_feuille(
      projet_analyse_programme(), page_analyse_programme(),
      ".a**b {color: red}\n.e#f {color: red}\n.a.b {color: red}\n.1col {color: red}\n"
      ".-2 {color: red}\n.\x01x {color: red}\n.q\"r {color: red}\n.s*t:hover {color: red}\n"
      ".mon-nom {color: red}\n._x2 {color: red}\n.-y {color: red}\n.caf\xC3\xA9 {color: red}\n"
      ".lien:hover {color: red}");
  // Refused are names with a star, quote, control character or second selector, and those starting
  // with a digit or with a hyphen and a digit. A hyphen before a letter, an underscore and
  // non-ASCII bytes are accepted, and a lone :hover rule is enough to make .lien.
  EXPECT_EQ(ordre(), (std::vector<std::string>{".mon-nom", "._x2", ".-y", ".caf\xC3\xA9", ".lien"}));
}

TEST_F(AncienProjetTest, RepeatedClassRuleLetsItsOwnDeclarationsWin) {
  lire_texte_ancienne_feuille(projet_analyse_programme(), page_analyse_programme(),
                              base_absolue +
                                  ".style1 {font-weight: bold ;}\r\n"
                                  ".style1 {color: #FF0000 ;}");
  const style& s = fiche(".style1");
  // The second rule says nothing about weight. Completing it from the base must not put normal
  // back over the bold of the first rule.
  EXPECT_EQ(s.GRAS, "bold");
  EXPECT_EQ(s.COULEUR, "#FF0000");
  EXPECT_EQ(ordre().front(), ".style1");
}

TEST_F(AncienProjetTest, MainStyleOfAnEarlierRunDoesNotCarryOver) {
  lire_texte_ancienne_feuille(projet_analyse_programme(), page_analyse_programme(),
                              "body {color: red; font-weight: bold}");
  // Holding this pointer keeps the first style alive after the state is replaced, so the second
  // one can't be allocated at the same address and the comparison of pointers below means
  // something.
  const ref_style premier = etat_styles().dico_styles.trouver(etat_styles().cle_style_principal);
  ASSERT_EQ(premier->GRAS, "bold");

  // Only the styles are cleared; what the first reading left in the other global states is still
  // there when the second begins.
  etat_styles() = EtatStyles{};
  lire_texte_ancienne_feuille(projet_analyse_programme(), page_analyse_programme(),
                              "body {font-size: 0.8em}");
  const ref_style second = etat_styles().dico_styles.trouver(etat_styles().cle_style_principal);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, premier);
  // The second body rule gives a size only, so bold and red could come from nowhere but the first
  // reading.
  EXPECT_EQ(second->GRAS, "");
  EXPECT_EQ(second->COULEUR, "");
  EXPECT_EQ(second->T640, "0.8em");
}

TEST_F(AncienProjetTest, MissingSheetFileThrows) {
  etat_projet().chemin_ancienne_feuille = "/nonexistent/CSScassora/cassora.css";
  EXPECT_THROW(lire_ancienne_feuille(projet_analyse_programme(), page_analyse_programme()),
               std::runtime_error);
  // vider() doesn't reset the project, and a path left here would reach the tests that follow.
  etat_projet() = EtatProjet{};
}

TEST_F(AncienProjetTest, SheetIsReadFromTheFormerProjectsPath) {
  QTemporaryDir dossier;
  ASSERT_TRUE(dossier.isValid());
  const std::string chemin = dossier.path().toStdString() + "/cassora.css";
  // The temporary stream is closed at the end of this statement, so the whole text is on disk
  // before it is read. Binary mode keeps the \r\n endings as written.
  std::ofstream(chemin, std::ios::binary) << base_absolue << ".style1 {color: #FF0000 ;}\r\n";
  etat_projet().chemin_ancienne_feuille = chemin;
  lire_ancienne_feuille(projet_analyse_programme(), page_analyse_programme());
  EXPECT_EQ(fiche(".style1").COULEUR, "#FF0000");
  EXPECT_EQ(etat_styles().cle_style_principal, ".style2");
  etat_projet() = EtatProjet{};
}

// ---- Round trip through the sheet writer ----------------------------------------

struct Modele {
  // Filled by position with fields of one type: a value put in the wrong place compiles without a
  // word, so keep this order in step with the table of models.
  std::string nom, T640, GRAS, ITALIQUE, SOULIGNE, POLICE, COULEUR, COULEUR_BG, CUMULGISC;
};

// Puts the style straight into the dictionary under its name. The signature index and the class
// registry are not updated here.
ref_style ajouter_style(const Modele& m, double volume) {
  auto s = std::make_shared<style>();
  s->NOM = m.nom;
  s->T640 = m.T640;
  s->GRAS = m.GRAS;
  s->ITALIQUE = m.ITALIQUE;
  s->SOULIGNE = m.SOULIGNE;
  s->POLICE = m.POLICE;
  s->COULEUR = m.COULEUR;
  s->COULEUR_BG = m.COULEUR_BG;
  s->CUMULGISC = m.CUMULGISC;
  s->VOLUMEOCTETS = volume;
  etat_styles().dico_styles.ajouter_a_la_fin(m.nom, s);
  return s;
}

class AllerRetourFeuille : public AncienProjetTest,
                           public ::testing::WithParamInterface<const char*> {};

// A saved site opened again gives back its styles: the same names, values
// and link lists, the main style under ".MainStyle", so that the pages'
// classes find their styles again.
TEST_P(AllerRetourFeuille, SavedSheetGivesBackItsStyles) {
  const std::string taille_principale = GetParam();
  // Reading multiplies em sizes by the body's 0.8, so the 1.2em of .style2 comes back only if the
  // sheet holds 1.5em. With a 10pt main style, the sizes are absolute and must return unchanged.
  const bool relative = taille_principale.ends_with("em");
  // Sixteen values, each closed by two stars, the last one included: link, active, hover and
  // visited in threes, then the four colours.
  const std::string lien =
      "bold**normal**underline**normal**normal**none**bold**italic**underline**normal**normal**"
      "underline**#FF0000**#00FF00**#0000FF**#8B008B**";
  const std::vector<Modele> modeles = {
      {".style1", taille_principale, "normal", "normal", "none", "\"trebuchet ms\"", "#333333",
       "transparent", ""},
      {".style2", relative ? "1.2em" : "14pt", "bold", "normal", "underline", "\"trebuchet ms\"",
       "#FF0000", "#FFFF00", ""},
      {".style3", taille_principale, "", "", "", "\"trebuchet ms\"", "", "transparent", lien},
      {".style4", "9pt", "normal", "italic", "none", "courier", "#333333", "transparent", ""},
  };
  for (const auto& m : modeles) ajouter_style(m, 10);
  etat_styles().cle_style_principal = ".style1";
  const std::string feuille = texte_avec_regle_body(
      composer_feuille_de_style(etat_styles(), etat_familles(), FormeFeuille::finale),
      *etat_styles().dico_styles.trouver(".style1"));
  // Signatures are copied as strings before vider() empties the dictionary; afterwards there would
  // be no written style left to compare with.
  std::vector<std::string> signatures;
  for (const auto& m : modeles) signatures.push_back(signature_style(fiche(m.nom)));

  vider();
  lire_texte_ancienne_feuille(projet_analyse_programme(), page_analyse_programme(), feuille);

  // The main style went out as the body rule, not as a class, so .style1 is missing. It comes back
  // last under a new key, .style5, even though the number 1 is free.
  EXPECT_EQ(ordre(), (std::vector<std::string>{".style2", ".style3", ".style4", ".style5"}));
  // Starts at 1 because model 0 is the main style, whose key has changed; it is checked separately
  // below.
  for (std::size_t i = 1; i < modeles.size(); ++i) {
    EXPECT_EQ(signature_style(fiche(modeles[i].nom)), signatures[i]) << modeles[i].nom;
    EXPECT_TRUE(etat_format().selecteurs_classes.contient(modeles[i].nom));
  }
  const style& principal = fiche(etat_styles().cle_style_principal);
  EXPECT_EQ(principal.FAUX_NOM_INTERFACE, ".MainStyle");
  // Equal signatures under different keys show that the values came back, whatever the style is
  // now called.
  EXPECT_EQ(signature_style(principal), signatures[0]);
  EXPECT_EQ(fiche(".style3").CUMULGISC, lien);
}

// The parameters cover both forms of main size, because em sizes are rescaled on reading and
// points are not.
INSTANTIATE_TEST_SUITE_P(AncienProjet, AllerRetourFeuille, ::testing::Values("10pt", "0.8em"),
                         [](const auto& info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, which rules out using 0.8em itself. The std::string makes ==
                           // compare the text instead of two pointers.
                           return std::string(info.param) == "10pt" ? "AbsoluteMainSize"
                                                                    : "RelativeMainSize";
                         });

}  // namespace
}  // namespace cassora
