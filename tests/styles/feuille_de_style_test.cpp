/*
 * Styles are added to a registry through the shared fixture, the sheet is composed in its preview
 * or final form, and the text is compared line by line with what is expected. Composing also
 * changes the registry it reads: interface names, total volume, signatures and, for the preview
 * form, the choice of main style. The final form writes most rules as differences from that main
 * style, so its tests set the main style first. Value escaping is checked separately on plain
 * strings, and the last tests write real files in a temporary folder.
 */
#include "styles/feuille_de_style.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "registre_de_test.h"
#include "site/core/analyse_programme.h"

namespace cassora {
namespace {

using test::lignes;
using test::ModeleStylesTest;
using test::Valeurs;

// The two badge rules close the sheet in both forms, while the base rule below precedes them in
// the preview form only.
constexpr std::string_view badge =
    "#cassora {text-align: center; margin: 1em 0; line-height: 15px; height: 15px;}";
constexpr std::string_view badge_image = "#cassora img {border: 0;}";
constexpr std::string_view base =
    "body,td,th,caption,h1,h2,h3,h4,h5,h6,ins,address,dfn,cite,em,strong,big,small,pre,samp,"
    "kbd,tt,code,listing,var  {font-size: 1em}";

// Link states 0-15: weight, style, decoration of :link, :active, :hover,
// :visited, then the colours of :active, :hover, :link, :visited.
const std::vector<std::string> etats_exemple = {"bold",    "normal",  "underline",  // link
                                                "normal",  "italic",  "none",       // active
                                                "bold",    "normal",  "none",       // hover
                                                "normal",  "normal",  "underline",  // visited
                                                "#ff0000", "#00ff00", "#0000ff",   "#800080"};

// Slant, decoration and background are left unset; the sheets then show the slant as normal, the
// decoration as none, and no background.
Valeurs exemple_style3() {
  Valeurs v;
  v.T640 = "10pt";
  v.GRAS = "bold";
  v.POLICE = "arial,helvetica";
  v.COULEUR = "#000080";
  return v;
}

// Adds nothing to the shared model fixture; it gives these tests their own suite name and a base
// for the final-form and file fixtures.
class FeuilleTest : public ModeleStylesTest {};

// ---- Preview form ----------------------------------------------------------------

TEST_F(FeuilleTest, PreviewTextAndLinkRulesThenBaseAndBadge) {
  ajouter(".style3", 10, exemple_style3());
  Valeurs lien;
  lien.T640 = "10pt";
  lien.POLICE = "verdana";
  // The sixteen states supply weight, slant, decoration and colour, while size and font come from
  // the style itself and repeat in all four rules.
  ajouter_lien(".style7", 5, etats_exemple, lien);
  Valeurs fond = exemple_style3();
  // Lower-case hex digits here, and the capital in ".Style8" below, check that colours are written
  // in upper case and selectors in lower case.
  fond.COULEUR_BG = "#ffff00";
  ajouter(".Style8", 2, fond);

  // Link rules come out as visited, active, link, hover, not in the stored order. For :visited the
  // values are those at 9 to 11 (normal, normal, underline) and the colour at 15.
  EXPECT_EQ(
      composer_feuille_de_style(etat_styles(), etat_familles(), FormeFeuille::apercu),
      lignes({
          ".style3 {font-size: 10pt; font-weight: bold ; font-style: normal; text-decoration:none "
          "; font-family: arial,helvetica ;color: #000080}",
          ".style7:visited{color:#800080 ;font-size: 10pt; font-weight: normal ; font-style: "
          "normal; text-decoration:underline ; font-family: verdana}",
          ".style7:active{color:#FF0000 ;font-size: 10pt; font-weight: normal ; font-style: "
          "italic; text-decoration:none ; font-family: verdana}",
          ".style7:link{color:#0000FF ;font-size: 10pt; font-weight: bold ; font-style: normal; "
          "text-decoration:underline ; font-family: verdana}",
          ".style7:hover{color:#00FF00 ;font-size: 10pt; font-weight: bold ; font-style: normal; "
          "text-decoration:none ; font-family: verdana}",
          ".style8 {font-size: 10pt; font-weight: bold ; font-style: normal; text-decoration:none "
          "; font-family: arial,helvetica ;color: #000080 ;background-color: #FFFF00}",
          base,
          badge,
          badge_image,
      }));
}

TEST_F(FeuilleTest, NoUsedStyleLeavesOnlyTheFixedRules) {
  // A volume of 0 marks the style as unused, so it gets no rule.
  ajouter(".style1", 0);
  // Leftovers from an earlier composition are planted in the signatures, the names and the volume,
  // so that the checks below prove each one is reset and not merely added to.
  etat_styles().dico_signatures.insert({"stale", ".style1"});
  etat_styles().noms_interface = ".stale*";
  etat_styles().volume_total = 42;

  EXPECT_EQ(composer_feuille_de_style(etat_styles(), etat_familles(), FormeFeuille::apercu),
            lignes({base, badge, badge_image}));
  EXPECT_EQ(composer_feuille_de_style(etat_styles(), etat_familles(), FormeFeuille::finale),
            lignes({badge, badge_image}));
  EXPECT_EQ(etat_styles().noms_interface, "");
  EXPECT_EQ(etat_styles().volume_total, 0);
  EXPECT_TRUE(etat_styles().dico_signatures.empty());
  EXPECT_EQ(fiche(".style1").FAUX_NOM_INTERFACE, "");  // unused: left as it was
}

TEST_F(FeuilleTest, BookkeepingOfUsedStyles) {
  ajouter(".style1", 10);
  ajouter(".style2", 0, exemple_style3());
  // Its interface name is given in advance, so composing must keep ".Titre", whereas the empty
  // name of .style1 is filled in.
  ajouter(".style3", 5, {}, ".Titre");  // same formatting as .style1
  composer_feuille_de_style(etat_styles(), etat_familles(), FormeFeuille::apercu);

  const auto& etat = etat_styles();
  EXPECT_EQ(fiche(".style1").FAUX_NOM_INTERFACE, ".style1");  // filled with NOM
  EXPECT_EQ(etat.noms_interface, ".style1*.Titre*");
  // 10 + 5: the unused .style2 adds nothing.
  EXPECT_EQ(etat.volume_total, 15);
  ASSERT_EQ(etat.dico_signatures.size(), 1u);  // the unused style is not found by its signature
  EXPECT_EQ(etat.dico_signatures.begin()->second, ".style3");  // the last of a signature wins
}

// ---- Final form -------------------------------------------------------------------

class FeuilleFinaleTest : public FeuilleTest {
 protected:
  void SetUp() override {
    FeuilleTest::SetUp();
    ajouter(".style1", 100, {}, ".MainStyle");
    // Set by hand because the final form works with the main style already chosen and does not
    // pick one.
    etat_styles().cle_style_principal = ".style1";
  }
  // Gives line n, counted from 0, without its CRLF. Text after the last CRLF is not a line, and an
  // n past the end throws from at(), which fails the test. The vector is static so that the
  // returned reference outlives the call, but the next call clears it: compare or copy the line
  // before asking for another.
  static const std::string& ligne_de(const std::string& feuille, std::size_t n) {
    static std::vector<std::string> decoupees;
    decoupees.clear();
    // f is assigned in the condition before it is read, and d then jumps over the two bytes of the
    // CRLF.
    for (std::size_t d = 0, f; (f = feuille.find("\r\n", d)) != std::string::npos; d = f + 2)
      decoupees.push_back(feuille.substr(d, f - d));
    return decoupees.at(n);
  }
};

// The main rule lists all seven properties, even those at their defaults. For .style4 only weight
// and colour differ from the main style, so nothing else is written.
TEST_F(FeuilleFinaleTest, MainRuleCompleteOthersCarryTheirDifferences) {
  Valeurs v;
  v.GRAS = "bold";
  v.COULEUR = "#CC0000";
  ajouter(".style4", 10, v);
  EXPECT_EQ(composer_feuille_de_style(etat_styles(), etat_familles(), FormeFeuille::finale),
            lignes({".mainstyle {font-size: 12pt ;font-weight: normal ;font-style: normal "
                    ";text-decoration:none ;font-family: arial ;color: #000000 ;background-color: "
                    "transparent}",
                    ".style4 {font-weight: bold ;color: #CC0000 ;}", badge, badge_image}));
}

// Size and font differ from the main style, so they appear in all four states. Decoration follows
// another rule: "none" is written for :active and :hover although the main style also has none,
// and "underline" is left out for :visited and :link, since browsers underline links by default.
TEST_F(FeuilleFinaleTest, LinkRulesCarryColourAndDifferences) {
  Valeurs lien;
  lien.T640 = "10pt";
  lien.POLICE = "verdana";
  ajouter_lien(".style7", 5, etats_exemple, lien);
  const std::string feuille =
      composer_feuille_de_style(etat_styles(), etat_familles(), FormeFeuille::finale);
  EXPECT_EQ(ligne_de(feuille, 1),
            ".style7:visited{color:#800080 ;font-size: 10pt ;font-family: verdana ;}");
  EXPECT_EQ(ligne_de(feuille, 2),
            ".style7:active{color:#FF0000 ;font-size: 10pt ;font-style: italic ;text-decoration: "
            "none ;font-family: verdana ;}");
  EXPECT_EQ(
      ligne_de(feuille, 3),
      ".style7:link{color:#0000FF ;font-size: 10pt ;font-weight: bold ;font-family: verdana ;}");
  EXPECT_EQ(ligne_de(feuille, 4),
            ".style7:hover{color:#00FF00 ;font-size: 10pt ;font-weight: bold ;text-decoration: "
            "none ;font-family: verdana ;}");
}

TEST_F(FeuilleFinaleTest, HoverDifferingInColourAndDecorationOnly) {
  std::vector<std::string> etats(16);
  // In each group of three the last value is the decoration, so indexes 2, 5, 8 and 11 get
  // "underline" and the weights and slants get "normal", as in the main style.
  for (std::size_t i = 0; i < 12; ++i) etats[i] = i % 3 == 2 ? "underline" : "normal";
  etats[8] = "none";  // hover decoration
  // Colours are stored as active (12), hover (13), link (14), visited (15), an order that differs
  // from that of the states before them.
  etats[12] = etats[14] = etats[15] = "#0000FF";
  etats[13] = "#FF0000";  // hover colour
  ajouter_lien(".style7", 5, etats);
  EXPECT_EQ(
      ligne_de(composer_feuille_de_style(etat_styles(), etat_familles(), FormeFeuille::finale), 4),
      ".style7:hover{color:#FF0000 ;text-decoration: none ;}");

  // A background of its own is written on every state, without " ;".
  fiche(".style7").COULEUR_BG = "#ffff00";
  EXPECT_EQ(
      ligne_de(composer_feuille_de_style(etat_styles(), etat_familles(), FormeFeuille::finale), 3),
      ".style7:link{color:#0000FF ;background-color: #FFFF00}");
}

TEST_F(FeuilleFinaleTest, RenamedStyleTakesItsInterfaceNameInTheFinalFormOnly) {
  ajouter(".style5", 10, exemple_style3(), ".Titre");
  // The selector comes from the interface name in lower case. Slant, decoration and background are
  // missing because they equal the main style's.
  EXPECT_EQ(
      ligne_de(composer_feuille_de_style(etat_styles(), etat_familles(), FormeFeuille::finale), 1),
      ".titre {font-size: 10pt ;font-weight: bold ;font-family: arial,helvetica ;color: "
      "#000080 ;}");
  EXPECT_TRUE(
      ligne_de(composer_feuille_de_style(etat_styles(), etat_familles(), FormeFeuille::apercu), 1)
          .starts_with(".style5 {"));
}

TEST_F(FeuilleFinaleTest, SiblingHasAPreviewRuleButNoFinalRule) {
  ajouter(".style9", 40, {}, ".style9");
  // The family text starts with M for the master and S for a sibling. Both then carry the master's
  // key, the volume of the family (100 + 40 = 140) and the master's interface name.
  fiche(".style1").STYLEFREREPERE = "M**.style1**140**.MainStyle**";
  fiche(".style9").STYLEFREREPERE = "S**.style1**140**.MainStyle**";

  const std::string finale =
      composer_feuille_de_style(etat_styles(), etat_familles(), FormeFeuille::finale);
  EXPECT_EQ(finale.find(".style9"), std::string::npos);
  EXPECT_TRUE(finale.starts_with(".mainstyle {font-size: 12pt ;"));  // master still complete
  EXPECT_EQ(etat_styles().noms_interface, ".MainStyle*.style9*");    // still counted

  const std::string apercu =
      composer_feuille_de_style(etat_styles(), etat_familles(), FormeFeuille::apercu);
  // Searching from the CRLF makes sure the selector opens a line.
  EXPECT_NE(apercu.find("\r\n.style9 {font-size: 12pt;"), std::string::npos);
}

TEST_F(FeuilleFinaleTest, UpperCaseTransparentComparesExactlyButWritesLowerCase) {
  Valeurs v;
  // The main style has "transparent". The comparison is exact, so the two count as different and
  // the final form writes the background; the preview form leaves it out as transparent despite
  // the capitals.
  v.COULEUR_BG = "TRANSPARENT";
  v.GRAS = "bold";
  ajouter(".style2", 10, v);
  EXPECT_EQ(
      ligne_de(composer_feuille_de_style(etat_styles(), etat_familles(), FormeFeuille::finale), 1),
      ".style2 {font-weight: bold ;background-color: transparent}");
  EXPECT_EQ(
      ligne_de(composer_feuille_de_style(etat_styles(), etat_familles(), FormeFeuille::apercu), 1),
      ".style2 {font-size: 12pt; font-weight: bold ; font-style: normal; "
      "text-decoration:none ; font-family: arial ;color: #000000}");
}

TEST_F(FeuilleFinaleTest, WithoutMainStyleEveryValueThatIsSetIsWritten) {
  // Without a key there is no style to compare with, so even default values are written. The rule
  // keeps the name .mainstyle, which comes from the style's own interface name.
  etat_styles().cle_style_principal.clear();
  // An emptied value must drop its whole declaration, not leave "text-decoration:" with nothing
  // after it.
  fiche(".style1").SOULIGNE.clear();
  EXPECT_EQ(
      ligne_de(composer_feuille_de_style(etat_styles(), etat_familles(), FormeFeuille::finale), 0),
      ".mainstyle {font-size: 12pt ;font-weight: normal ;font-style: normal ;font-family: "
      "arial ;color: #000000 ;background-color: transparent}");
}

TEST_F(FeuilleFinaleTest, FinalFormKeepsTheMainStyleTheSaveWorksWith) {
  // 500 against 100 for .style1: a new choice of main style would take .style2, so an unchanged
  // key proves that the final form made none.
  ajouter(".style2", 500, exemple_style3(), ".style2");
  const std::string finale =
      composer_feuille_de_style(etat_styles(), etat_familles(), FormeFeuille::finale);
  EXPECT_EQ(etat_styles().cle_style_principal, ".style1");
  EXPECT_TRUE(finale.starts_with(".mainstyle {font-size: 12pt ;font-weight: normal ;"));
  EXPECT_EQ(fiche(".style2").FAUX_NOM_INTERFACE, ".style2");

  // The preview form chooses again, and the name moves.
  composer_feuille_de_style(etat_styles(), etat_familles(), FormeFeuille::apercu);
  EXPECT_EQ(etat_styles().cle_style_principal, ".style2");
  EXPECT_EQ(fiche(".style2").FAUX_NOM_INTERFACE, ".MainStyle");
}

// ---- Written values ------------------------------------------------------------------

struct CasValeur {
  // Becomes the end of the test's name, where GoogleTest accepts only letters, digits and
  // underscores, and must be unique among the cases.
  const char* nom;
  std::string valeur;
  std::string attendu;
  // GoogleTest finds this friend through the argument's type and prints the case name instead of
  // the raw bytes of the struct, some of which are control bytes or invalid UTF-8.
  friend void PrintTo(const CasValeur& c, std::ostream* os) { *os << c.nom; }
};

class EcrireValeurCss : public ::testing::TestWithParam<CasValeur> {};

// An escape is a backslash and six hex digits. With all six digits present, a following letter
// such as the "b" in the Tab case cannot be read as part of the number. The value is tried alone
// and appended to existing text, and both ways must give the same result.
TEST_P(EcrireValeurCss, EscapesWhatCouldMisreadOrBreakTheSheet) {
  EXPECT_EQ(ecrire_valeur_css(GetParam().valeur), GetParam().attendu);
  // Added to a sheet's text, the same, after what the text held.
  std::string texte = "font-family: ";
  ajouter_valeur_css(texte, GetParam().valeur);
  EXPECT_EQ(texte, "font-family: " + GetParam().attendu);
}

// Valid UTF-8 is escaped by code point: C3 A9 gives e9. Bytes that do not form UTF-8 are read one
// at a time, so a lone E9 also gives e9, CB CE gives cb and ce, and 80 gives 20ac as in code page
// 1252. CSS drops one blank after an escape, hence the second blank inside the quoted Chinese
// name. A slash is escaped only before a star, a quote only when it is never closed, and a
// backslash that already starts a hex escape is kept.
INSTANTIATE_TEST_SUITE_P(
    Cas, EcrireValeurCss,
    ::testing::Values(CasValeur{"Ascii", "\"times new roman\",serif", "\"times new roman\",serif"},
                      CasValeur{"PlainValues", "12pt bold #FF00FF rgb(1,2,3) 1.5em 50%",
                                "12pt bold #FF00FF rgb(1,2,3) 1.5em 50%"},
                      CasValeur{"Empty", "", ""},
                      CasValeur{"Delete", "a\x7F", "a\\00007f"},
                      CasValeur{"Utf8Chinese",
                                "\"\xE5\xBE\xAE\xE8\xBD\xAF \xE9\x9B\x85\xE9\xBB\x91\",arial",
                                "\"\\005fae\\008f6f  \\0096c5\\009ed1\",arial"},
                      CasValeur{"Utf8Accent", "caf\xC3\xA9", "caf\\0000e9"},
                      CasValeur{"Latin1Accent", "caf\xE9", "caf\\0000e9"},
                      CasValeur{"Gb2312ReadByteByByte", "\xCB\xCE", "\\0000cb\\0000ce"},
                      CasValeur{"Cp1252Euro", "a\x80", "a\\0020ac"},
                      CasValeur{"Utf8Astral", "\xF0\x9F\x98\x80", "\\01f600"},
                      CasValeur{"Structure", "a}b;c{d", "a\\00007db\\00003bc\\00007bd"},
                      CasValeur{"LineBreak", "a\r\nb", "a\\00000d\\00000ab"},
                      CasValeur{"Tab", "a\tb", "a\\000009b"},
                      CasValeur{"CommentOpening", "a/*b", "a\\00002f*b"},
                      CasValeur{"SlashAlone", "a/b*", "a/b*"},
                      CasValeur{"UnclosedQuote", "a\" x", "a\\000022 x"},
                      CasValeur{"UnclosedApostrophe", "'x", "\\000027x"},
                      CasValeur{"ClosedStringKeepsItsQuotes", "'a\"b;',c", "'a\"b\\00003b',c"},
                      CasValeur{"TrailingBackslash", "a\\", "a\\00005c"},
                      CasValeur{"BackslashBeforeBrace", "a\\}", "a\\00005c\\00007d"},
                      CasValeur{"StoredEscapeStays", "\\005b8b\\004f53", "\\005b8b\\004f53"}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST_F(FeuilleTest, NonAsciiFontNameIsEscapedInTheSheetButNotInTheStyle) {
  Valeurs v;
  v.POLICE = "caf\xE9";
  ajouter(".style1", 10, v);
  const std::string feuille =
      composer_feuille_de_style(etat_styles(), etat_familles(), FormeFeuille::apercu);
  EXPECT_NE(feuille.find("font-family: caf\\0000e9 ;"), std::string::npos);
  // Escaping applies to the text added to the sheet; the registry keeps the byte it was given.
  EXPECT_EQ(fiche(".style1").POLICE, "caf\xE9");
}

// ---- Files ----------------------------------------------------------------------------

class FichierFeuilleTest : public FeuilleTest {
 protected:
  // The folder is made here because writing the sheet does not create it. An ASSERT that fails in
  // SetUp keeps the test body from running.
  void SetUp() override {
    FeuilleTest::SetUp();
    ASSERT_TRUE(dossier.isValid());
    ASSERT_TRUE(QDir(dossier.path()).mkdir("CSScassora"));
  }
  QString chemin() const { return dossier.path() + "/CSScassora/cassora.css"; }
  // The file is opened without text mode, so CRLF is compared byte for byte. The marker text keeps
  // a file that cannot be opened from passing as an empty one.
  std::string contenu() const {
    QFile f(chemin());
    if (!f.open(QIODevice::ReadOnly)) return "<unreadable>";
    return f.readAll().toStdString();
  }
  // Deletes the folder and its content when the fixture is destroyed, after each test.
  QTemporaryDir dossier;
};

TEST_F(FichierFeuilleTest, WritesTheSheetThenRebuildsFamiliesAndFonts) {
  ajouter(".style1", 10);
  ajouter(".style2", 5);  // same formatting: a family
  {
    // The inner block closes the file, and so flushes it, before the sheet is written over it.
    QFile ancien(chemin());
    ASSERT_TRUE(ancien.open(QIODevice::WriteOnly));
    ancien.write("an older and much longer sheet that must be replaced whole\r\n");
  }
  const auto resultat =
      ecrire_feuille_de_style(etat_styles(), etat_familles(), FormeFeuille::apercu, dossier.path());
  ASSERT_TRUE(resultat) << resultat.erreur.toStdString();
  EXPECT_EQ(resultat.chemin, chemin());
  EXPECT_EQ(contenu(), lignes({".style1 {font-size: 12pt; font-weight: normal ; font-style: "
                               "normal; text-decoration:none ; font-family: arial ;color: #000000}",
                               ".style2 {font-size: 12pt; font-weight: normal ; font-style: "
                               "normal; text-decoration:none ; font-family: arial ;color: #000000}",
                               base, badge, badge_image}));
  // .style1 is the master of the family, with 10 + 5 = 15 as its volume, and the two styles count
  // as one distinct style.
  EXPECT_EQ(fiche(".style1").STYLEFREREPERE, "M**.style1**15**.style1**");
  EXPECT_EQ(etat_familles().nombre_styles_distincts, 1u);
  EXPECT_EQ(tables_polices().dico_polices_styles.at("arial"), ".style1**.style2**");
}

TEST_F(FichierFeuilleTest, MissingStyleSheetFolderFailsAndChangesNothing) {
  ajouter(".style1", 10);
  // A key that matches no style serves as a marker: the preview form chooses a main style again
  // and would replace it. Finding it unchanged, with the interface name still empty, shows that
  // the failure left the registry as it was.
  etat_styles().cle_style_principal = ".autre";
  const auto resultat = ecrire_feuille_de_style(etat_styles(), etat_familles(),
                                                FormeFeuille::apercu, dossier.path() + "/absent");
  EXPECT_FALSE(resultat);
  EXPECT_FALSE(resultat.erreur.isEmpty());
  // The path is filled in on failure too, so a caller can name the file that could not be written.
  EXPECT_EQ(resultat.chemin, dossier.path() + "/absent/CSScassora/cassora.css");
  EXPECT_EQ(etat_styles().cle_style_principal, ".autre");
  EXPECT_EQ(fiche(".style1").FAUX_NOM_INTERFACE, "");
}

TEST_F(FichierFeuilleTest, SheetPathTakenByAFolderFails) {
  // A folder bearing the sheet's own name cannot be opened or replaced as a file.
  ASSERT_TRUE(QDir(dossier.path()).mkpath("CSScassora/cassora.css"));
  const auto resultat =
      ecrire_feuille_de_style(etat_styles(), etat_familles(), FormeFeuille::finale, dossier.path());
  EXPECT_FALSE(resultat);
  EXPECT_FALSE(resultat.erreur.isEmpty());
  // Lists files only, so the folder cassora.css does not count; a temporary file left by the
  // failed write would.
  EXPECT_EQ(QDir(dossier.path() + "/CSScassora").entryList(QDir::Files), QStringList());
}

// The sheet replaced in place keeps the former file's permissions and
// leaves nothing beside it.
TEST_F(FichierFeuilleTest, ReplacedSheetKeepsItsPermissionsAndLeavesNoOtherFile) {
  ajouter(".style1", 10);
  // One set is private to the owner and one is readable by group and others, so a sheet written
  // with fixed default permissions would fail at least one pass. In Qt's bits the second set is
  // 0x6044; the user bits 0x0600 that the system may add are removed by the mask 0x7077.
  for (const QFileDevice::Permissions droits :
       {QFileDevice::ReadOwner | QFileDevice::WriteOwner,
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
            QFileDevice::ReadOther}) {
    {
      QFile ancien(chemin());
      ASSERT_TRUE(ancien.open(QIODevice::WriteOnly));
      ancien.write("older\r\n");
    }
    ASSERT_TRUE(QFile::setPermissions(chemin(), droits));
    ASSERT_TRUE(ecrire_feuille_de_style(etat_styles(), etat_familles(), FormeFeuille::finale,
                                        dossier.path()));
    // Without this check, a sheet that was never replaced would also pass the permission test.
    EXPECT_NE(contenu(), "older\r\n");
    // Owner, group and others (the "user" bits are the owner's for the owner).
    EXPECT_EQ(QFile::permissions(chemin()) & 0x7077, droits & 0x7077);
    EXPECT_EQ(QDir(dossier.path() + "/CSScassora").entryList(QDir::Files),
              QStringList{"cassora.css"});
  }
}

}  // namespace
}  // namespace cassora
