// The page pass: structure check and syntax choice, badge removal, verdicts
// and statuses with their report rows, the written page and its preview copy,
// the text-tag limit, file errors.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "analyse_outils.h"
#include "app/core/textes.h"
#include "site/core/analyse_programme.h"

namespace cassora::test {
namespace {

// Base of the page-pass tests. The tests either run the whole pass through passer or call its
// first steps, lire_page and then verifier_structure_page, by hand to look at the state between
// them. Results are read back from the page table, the style registry, the recording windows and
// the files in the work folder.
class PassePage : public AnalyseTest {
 protected:
  // Runs the pass on page i as the analysis run does (reset first).
  bool passer(int i) {
    // The pages of a test share one page value, so what the former page left must go before the
    // next pass. What is gathered over the whole site outlives this reset: the list of preview
    // copies still names the first page after the second one's pass.
    services_page().reinitialiser_etat_page(projet_analyse_programme(), page_analyse_programme());
    // True means the page was dealt with, which includes pages that are excluded or left
    // unwritten. False is the answer to a file error or a scan that threw.
    return traiter_page(projet_analyse_programme(), page_analyse_programme(), i);
  }
  // The report codes in the order the rows came in. Rows of earlier passes stay in the list until
  // a test clears it, so three passes in a row give three codes.
  std::vector<int> codes_rapport() const {
    std::vector<int> codes;
    for (const auto& ligne : fenetres_.rapports) codes.push_back(ligne.code);
    return codes;
  }
};

TEST_F(PassePage, SmallPageIsWrittenWithMarkersTraceAndStatusNouveau) {
  const std::string texte =
      "<html><head><title>T</title></head><body><p>Hello <b>world</b></p><p>Bye</p></body></html>";
  poser_pages({{"index.htm", texte}});
  ASSERT_TRUE(passer(0));

  // Each run of text gets its own span, numbered from 0 in page order. The span goes inside the b
  // tag, and the title's text gets none.
  EXPECT_EQ(page_ecrite("index.htm"),
            "<html><head><title>T</title></head><body><p><span id=\"l_0bf\" class=\"style1\">"
            "Hello </span><b><span id=\"l_1lf\" class=\"style2\">world</span></b></p><p>"
            "<span id=\"l_2bf\" class=\"style1\">Bye</span></p></body></html>");
  // One entry per marker: id, "#", style name without its dot, "*", the run's length in bytes,
  // then the two UTF-8 bytes of the micro sign as end mark. "Hello " counts 6 because its trailing
  // space belongs to the run.
  EXPECT_EQ(etat_texte_runs().trace_elements,
            "l_0bf#style1*6\xC2\xB5l_1lf#style2*5\xC2\xB5l_2bf#style1*3\xC2\xB5");
  const auto& styles = etat_styles().dico_styles;
  ASSERT_EQ(styles.size(), 2u);
  // "Hello " and "Bye" look the same and so share one style: 6 + 3 = 9 bytes.
  EXPECT_EQ(styles.trouver(".style1")->VOLUMEOCTETS, 9);
  EXPECT_EQ(styles.trouver(".style2")->VOLUMEOCTETS, 5);
  EXPECT_EQ(styles.trouver(".style2")->GRAS, "bold");
  EXPECT_EQ(page(0).statut_page, "Nouveau");
  // Here the names keep their dot, each ends with "*", and a style used by two runs is listed
  // once.
  EXPECT_EQ(page(0).styles_de_page, ".style1*.style2*");
  EXPECT_EQ(page(0).nombre_balises_texte, 3);
  ASSERT_EQ(fenetres_.rapports.size(), 1u);
  EXPECT_EQ(fenetres_.rapports[0],
            (FenetresEnregistreuses::LigneRapport{"index.htm", 8, "1 Ko", " "}));
  // The page bar goes from 0 to 100.
  const auto barres = fenetres_.appels_commencant_par("progression 2");
  // front() and back() on an empty vector are undefined, so the test has to stop here if no bar
  // call was recorded.
  ASSERT_FALSE(barres.empty());
  EXPECT_EQ(barres.front(), "progression 2 0  0%");
  EXPECT_EQ(barres.back(), "progression 2 100 100%");
}

// ---- Structure check -------------------------------------------------------------

// What stands at a page's name in the work folder, and whether it reads:
// a plain file (an empty one as an empty text), never a folder, nor a pipe,
// which is not waited for.
TEST_F(PassePage, OnlyPlainFilesAreReadAsPages) {
  // A plain file is first written for every name, so that the page table holds all five. The last
  // three are then replaced or removed behind the table's back.
  poser_pages({{"p.htm", "<html></html>"}, {"vide.htm", ""}, {"dossier.htm", "x"},
               {"tube.htm", "x"}, {"absente.htm", "x"}});
  fs::remove(travail_ / "dossier.htm");
  fs::create_directories(travail_ / "dossier.htm");
  fs::remove(travail_ / "tube.htm");
  // Opening a pipe for reading normally blocks until a writer comes. None ever does here, so a
  // reader that opened it that way would hang the test instead of failing it.
  ASSERT_EQ(::mkfifo((travail_ / "tube.htm").c_str(), 0600), 0);
  fs::remove(travail_ / "absente.htm");
  ProjetAnalyse& projet = projet_analyse_programme();
  PageAnalyse& page = page_analyse_programme();
  // The page with text is read before the empty one on purpose: the empty text expected next then
  // proves that the former page's text was replaced.
  ASSERT_TRUE(lire_page(projet, page, 0));
  EXPECT_EQ(etat_passe_page().texte_page, "<html></html>");
  EXPECT_TRUE(lire_page(projet, page, 1));
  EXPECT_EQ(etat_passe_page().texte_page, "");
  for (const int n : {2, 3, 4}) EXPECT_FALSE(lire_page(projet, page, n)) << n;
}

// One document and the answer expected from the structure check. The name becomes part of the
// test's name, so it may hold only letters and digits.
struct CasStructure {
  const char* nom;
  std::string texte;
  bool passe;
};

// Test names and failure messages show the case by its name.
inline void PrintTo(const CasStructure& cas, std::ostream* os) { *os << cas.nom; }

// PassePage already derives from the googletest Test class, so only the parameter interface is
// added. TestWithParam would bring in a second Test base.
class StructurePage : public PassePage, public ::testing::WithParamInterface<CasStructure> {};

TEST_P(StructurePage, WholeDocumentOrExcluded) {
  const std::string texte = GetParam().texte;
  poser_pages({{"p.htm", texte}});
  services_page().reinitialiser_etat_page(projet_analyse_programme(), page_analyse_programme());
  ASSERT_TRUE(lire_page(projet_analyse_programme(), page_analyse_programme(), 0));
  // The check takes no text argument: it works on what lire_page has just stored, so the read must
  // come first.
  EXPECT_EQ(verifier_structure_page(projet_analyse_programme(), page_analyse_programme(), 0),
            GetParam().passe);
  if (!GetParam().passe) {
    EXPECT_EQ(page(0).statut_page, "Exclu");
    EXPECT_EQ(codes_rapport(), std::vector<int>{3});
    // An excluded page is neither scanned nor written; its bar still ends
    // full, the page being done with.
    fenetres_.rapports.clear();
    // The same page now goes through the whole pass. Being excluded is a normal outcome, hence
    // true.
    EXPECT_TRUE(passer(0));
    EXPECT_EQ(page_ecrite("p.htm"), texte);
    const auto barres = fenetres_.appels_commencant_par("progression 2");
    ASSERT_FALSE(barres.empty());
    EXPECT_EQ(barres.back(), "progression 2 100 100%");
  }
}

const std::string corps_complet = "<html><head></head><body>x</body></html>";

// The head must be opened and closed, and so must either the body or the frameset.
// FramesetAfterAnOpenBody passes on its closed frameset although its body stays open, while
// HeadEndMissing fails because a second start tag does not stand in for the end tag. Before the
// first tag, only blanks and a byte order mark are let through.
INSTANTIATE_TEST_SUITE_P(
    Pages, StructurePage,
    ::testing::Values(
        CasStructure{"BlankLinesFirst", "\r\n \t\n" + corps_complet, true},
        CasStructure{"UpperCaseTags", "<HTML><HEAD></HEAD><BODY>x</BODY></HTML>", true},
        CasStructure{"Frameset", "<html><head></head><frameset></frameset></html>", true},
        CasStructure{"ByteOrderMarkFirst", "\xEF\xBB\xBF" + corps_complet, true},
        CasStructure{"ByteOrderMarkThenText", "\xEF\xBB\xBFTitre" + corps_complet, false},
        CasStructure{"TextFirst", "Titre" + corps_complet, false},
        CasStructure{"BodyNotClosed", "<html><head></head><body>x</html>", false},
        CasStructure{"FramesetNotClosed", "<html><head></head><frameset></html>", false},
        CasStructure{"NoHead", "<html><body>x</body></html>", false},
        CasStructure{"Empty", "", false},
        // Tags in any place count: end tags at the top, start tags at the bottom.
        CasStructure{"EndTagsFirst", "</HTML></head></body><p>x<html><HEAD><body>", true},
        CasStructure{"FramesetAfterAnOpenBody",
                     "<html><head></head><body><frameset></frameset></html>", true},
        CasStructure{"HeadEndOnlyAfterTheBody", "<html><head><body>x</body></head></html>", true},
        CasStructure{"BodyEndInsideTheHead",
                     "<html><head></body></head><body>x</html><p>y", true},
        CasStructure{"HeadEndMissing", "<html><head><body>x</body></html><head>", false}),
    [](const auto& info) { return std::string(info.param.nom); });

// The first page leaves its text in the shared state. If reading an empty file left that text in
// place, the second page would pass as a whole document instead of being excluded.
TEST_F(PassePage, EmptyFileAfterAnotherPageReadsAsEmpty) {
  poser_pages({{"a.htm", corps_complet}, {"b.htm", ""}});
  ASSERT_TRUE(passer(0));
  ASSERT_TRUE(passer(1));
  EXPECT_EQ(page(1).statut_page, "Exclu");
  EXPECT_TRUE(etat_passe_page().texte_page.empty());
}

TEST_F(PassePage, HeaderTagIsNoHeadTag) {
  // Passes the text search ("<head" in "<header>"), fails the verdict.
  const std::string texte = "<html><header>x</header><body><p>Texte</p></body></html></head>";
  // The "</head>" after the end of the document lets the search for the end tag succeed as well.
  // The page therefore reaches the scan, and the verdict after it excludes the page with the same
  // status and code as the structure check would.
  poser_pages({{"p.htm", texte}});
  ASSERT_TRUE(passer(0));
  EXPECT_EQ(page(0).statut_page, "Exclu");
  EXPECT_EQ(codes_rapport(), std::vector<int>{3});
  EXPECT_EQ(page_ecrite("p.htm"), texte);
}

// The project's conversion choice and the text put before a whole document, with the syntax
// expected from the two together.
struct CasSyntaxe {
  const char* nom;
  bool convertir_xhtml;
  std::string debut;
  bool xhtml;
};

// Test names and failure messages show the case by its name.
inline void PrintTo(const CasSyntaxe& cas, std::ostream* os) { *os << cas.nom; }

class SyntaxePage : public PassePage, public ::testing::WithParamInterface<CasSyntaxe> {};

TEST_P(SyntaxePage, XhtmlUnlessHtml401IsKept) {
  etat_projet().convertir_xhtml = GetParam().convertir_xhtml;
  poser_pages({{"p.htm", GetParam().debut + corps_complet}});
  ASSERT_TRUE(lire_page(projet_analyse_programme(), page_analyse_programme(), 0));
  ASSERT_TRUE(verifier_structure_page(projet_analyse_programme(), page_analyse_programme(), 0));
  EXPECT_EQ(etat_passe_page().page_xhtml, GetParam().xhtml);
}

// "html 4.01" is in lower case here and in upper case in the last case below. Both must be
// recognised, so the comparison cannot depend on case.
const std::string doctype_401 = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD html 4.01 Transitional//EN\">";

// The syntax is XHTML unless conversion is off and the doctype names HTML 4.01. In the last case
// the joined text starts "<!DOCTYPE HTML 4.01<html>", so the doctype ends at the html tag's ">"
// and still holds the version.
INSTANTIATE_TEST_SUITE_P(
    Doctypes, SyntaxePage,
    ::testing::Values(CasSyntaxe{"ConvertChosen", true, doctype_401, true},
                      CasSyntaxe{"Html401", false, doctype_401, false},
                      CasSyntaxe{"OtherDoctype", false, "<!DOCTYPE html>", true},
                      CasSyntaxe{"NoDoctype", false, "", true},
                      // The doctype runs to the first ">" after it, here the html tag's.
                      CasSyntaxe{"DoctypeToFirstGreaterThan", false, "<!DOCTYPE HTML 4.01", false}),
    [](const auto& info) { return std::string(info.param.nom); });

// The mode browsers show a page in, by what stands before its first element.
struct CasQuirks {
  const char* nom;
  std::string debut;
  bool quirks;
};

// Googletest finds this overload through the argument's namespace, so it has to stay beside the
// struct. Without it a failure would print the struct's raw bytes.
inline void PrintTo(const CasQuirks& cas, std::ostream* os) { *os << cas.nom; }

// The function under test takes nothing but the page's text, so no engine state or work folder is
// set up.
class ModePage : public ::testing::TestWithParam<CasQuirks> {};

TEST_P(ModePage, QuirksModeAsBrowsersChooseIt) {
  EXPECT_EQ(page_en_mode_quirks(GetParam().debut + corps_complet), GetParam().quirks);
}

// For HTML 4.01 Transitional the system identifier decides: quirks without it, not with it. HTML
// 4.0 Transitional is in quirks mode even with one. The almost-standards mode counts as not
// quirks. An XML declaration or a comment may stand before the doctype, but text there makes it
// count for nothing, as does a name other than html or an identifier without quotes.
INSTANTIATE_TEST_SUITE_P(
    Doctypes, ModePage,
    ::testing::Values(
        CasQuirks{"NoDoctype", "", true},
        CasQuirks{"Html5", "<!doctype HTML>", false},
        CasQuirks{"Html401StrictWithoutAddress",
                  "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">", false},
        CasQuirks{"Html401TransitionalWithoutAddress", doctype_401, true},
        CasQuirks{"Html401TransitionalWithAddress",
                  "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"\n"
                  "  \"http://www.w3.org/TR/html4/loose.dtd\">",
                  false},
        CasQuirks{"Html40Transitional",
                  "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\" "
                  "'http://www.w3.org/TR/REC-html40/loose.dtd'>",
                  true},
        CasQuirks{"Html32", "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\">", true},
        CasQuirks{"XhtmlTransitionalIsAlmostStandards",
                  "<?xml version=\"1.0\"?>\n<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 "
                  "Transitional//EN\" \"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">",
                  false},
        CasQuirks{"CommentBeforeDoctype", "<!-- saved -->\n<!DOCTYPE html>", false},
        CasQuirks{"TextBeforeDoctype", "x<!DOCTYPE html>", true},
        CasQuirks{"OtherName", "<!DOCTYPE htmlx>", true},
        CasQuirks{"UnquotedIdentifier", "<!DOCTYPE html PUBLIC -//W3C//DTD HTML 4.01//EN>", true},
        CasQuirks{"SystemOnly", "<!DOCTYPE html SYSTEM \"about:legacy-compat\">", false}),
    [](const auto& info) { return std::string(info.param.nom); });

// ---- Badge ---------------------------------------------------------------------------

class BadgePage : public PassePage, public ::testing::WithParamInterface<const char*> {};

TEST_P(BadgePage, FoundInEveryFormAndCutWhenNotAllowed) {
  // The page lies one folder down, hence "../". The folder name is in upper case, unlike the real
  // CSScassora, so the badge must be found whatever the case.
  const std::string badge =
      texte_depart_badge() + "../CSSCASSORA/cassora.png\" alt=\"cassora\"" + GetParam();
  const std::string texte = "<html><head></head><body><p>x</p>" + badge + "</body></html>";
  poser_pages({{"sub/p.htm", texte}});

  preferences().lien_badge_autorise = true;
  ASSERT_TRUE(lire_page(projet_analyse_programme(), page_analyse_programme(), 0));
  ASSERT_TRUE(verifier_structure_page(projet_analyse_programme(), page_analyse_programme(), 0));
  EXPECT_TRUE(etat_passe_page().badge_present);
  EXPECT_EQ(etat_passe_page().texte_page, texte);

  // The page is read again so that the second check starts from the file's text. The flag says
  // that a badge was found, not that it is still there: it is true in both rounds, and only the
  // text differs.
  preferences().lien_badge_autorise = false;
  ASSERT_TRUE(lire_page(projet_analyse_programme(), page_analyse_programme(), 0));
  ASSERT_TRUE(verifier_structure_page(projet_analyse_programme(), page_analyse_programme(), 0));
  EXPECT_TRUE(etat_passe_page().badge_present);
  EXPECT_EQ(etat_passe_page().texte_page, "<html><head></head><body><p>x</p></body></html>");
}

// The three ways the block may end: a plain tag end, a self-closed one, and one with a space
// before it and closing tags in upper case.
INSTANTIATE_TEST_SUITE_P(Fins, BadgePage,
                         ::testing::Values("></a></div>", "/></a></div>", " /></A></DIV>"));

TEST(RetirerBadge, WithoutClosingTextNothingIsCut) {
  // This test has no fixture to empty the engine, so the project is set to its defaults by hand.
  // The CSS folder name passed below comes from there.
  etat_projet() = EtatProjet{};
  std::string texte = "a" + texte_depart_badge() + "CSScassora/cassora.png\" alt=\"cassora\">b";
  const std::string avant = texte;
  retirer_badge(texte, etat_projet().nom_dossier_css);
  EXPECT_EQ(texte, avant);
  // One call removes one block.
  const std::string bloc =
      texte_depart_badge() + "CSScassora/cassora.png\" alt=\"cassora\"/></a></div>";
  // Of two blocks it is the leftmost that goes: 1, block, 2, block, 3 becomes 1, 2, block, 3.
  texte = "1" + bloc + "2" + bloc + "3";
  retirer_badge(texte, etat_projet().nom_dossier_css);
  EXPECT_EQ(texte, "12" + bloc + "3");
}

// ---- Verdicts -------------------------------------------------------------------------

TEST_F(PassePage, VerdictsOfFramesAndEmptyPages) {
  const std::string cadres =
      "<html><head></head><frameset><frame src=\"a.htm\"><noframes><body><p>Sans</p></body>"
      "</noframes></frameset></html>";
  // Neither the title nor a non-breaking space between blanks counts as text.
  const std::string sans_texte = "<html><head><title>T</title></head><body> &nbsp; </body></html>";
  const std::string cadres_sans_texte =
      "<html><head></head><frameset><noframes><body> </body></noframes></frameset></html>";
  poser_pages({{"c.htm", cadres}, {"v.htm", sans_texte}, {"cv.htm", cadres_sans_texte}});
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(passer(i));

  // Having no text outweighs having frames: the third page is a frameset, yet it gets 300 and not
  // 30.
  EXPECT_EQ(codes_rapport(), (std::vector<int>{30, 300, 300}));
  // The trailing space is part of the status value, so code that compares statuses has to include
  // it.
  EXPECT_EQ(page(0).statut_page, "Page HTML avec Frame ");
  EXPECT_EQ(page(1).statut_page, "Page HTML sans texte ");
  EXPECT_EQ(page(2).statut_page, "Page HTML sans texte ");
  EXPECT_NE(page_ecrite("c.htm"), cadres);  // a frameset page with text is written
  EXPECT_EQ(page_ecrite("v.htm"), sans_texte);
  EXPECT_EQ(page_ecrite("cv.htm"), cadres_sans_texte);
}

TEST_F(PassePage, FormerProjectPagesWithAndWithoutNewStyles) {
  // The former sheet left one style with the page's plain text formatting.
  auto ancien = std::make_shared<style>();
  // These values must give the very signature the scan computes for plain text in a paragraph,
  // down to the quotes inside the font name. With one value off, page a would get a new style and
  // be reported as modified.
  ancien->NOM = ".style1";
  ancien->T640 = "12pt";
  ancien->POLICE = "\"times new roman\"";
  ancien->GRAS = "normal";
  ancien->ITALIQUE = "normal";
  ancien->SOULIGNE = "none";
  ancien->COULEUR = "#000000";
  ancien->COULEUR_BG = "transparent";
  // A style is held in two tables: its signature leads to its name, and its name to its record.
  // Both need the entry, and the signature can only be taken once the fields are set.
  etat_styles().dico_signatures.insert_or_assign(signature_style(*ancien), ancien->NOM);
  etat_styles().dico_styles.ajouter_a_la_fin(ancien->NOM, ancien);

  const std::string tete =
      "<html><head><link rel=\"stylesheet\" href=\"CSScassora/cassora.css\"></head><body>";
  poser_pages({{"a.htm", tete + "<p>Texte</p></body></html>"},
               {"b.htm", tete + "<p>Texte <b>gras</b></p></body></html>"},
               {"c.htm", "<html><head></head><body><p>Texte</p></body></html>"}});
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(passer(i));

  // The link to the sheet is what marks a page as one of the former project. Page a needs no new
  // style (9), page b adds one for its bold text (7), and page c has no link and counts as new
  // (8), although its text fits the former style.
  EXPECT_EQ(codes_rapport(), (std::vector<int>{9, 7, 8}));
  EXPECT_EQ(page(0).statut_page, "Non Modifié");
  EXPECT_EQ(page(1).statut_page, "Modifié");
  EXPECT_EQ(page(2).statut_page, "Nouveau");
}

// ---- Preview copies -------------------------------------------------------------------

TEST_F(PassePage, OutsideReferenceGivesAPreviewCopyBesideThePage) {
  const std::string texte =
      "<html><head></head><body><p><a href=\"http://example.com/\">Loin</a></p><script>x()</script>"
      "</body></html>";
  poser_pages({{"sub/index.htm", texte}, {"sub/b.htm", texte}});
  // Written after the page table is built, so the name is taken on disk only. The preview of b.htm
  // must avoid it and gets the suffix twice: b, xw, xw.
  ecrire_fichier(travail_ / "sub/bxw.htm", "taken");
  ASSERT_TRUE(passer(0));
  ASSERT_TRUE(passer(1));

  EXPECT_TRUE(page(0).avec_copie_apercu);
  EXPECT_EQ(page(0).nom_copie_apercu, "sub/indexxw.htm");
  EXPECT_EQ(page(1).nom_copie_apercu, "sub/bxwxw.htm");
  // Each name ends with "**", and the list grows from page to page.
  EXPECT_EQ(etat_passe_page().liste_copies_apercu, "sub/indexxw.htm**sub/bxwxw.htm**");
  EXPECT_EQ(page_ecrite("sub/bxw.htm"), "taken");

  const std::string analysee = page_ecrite("sub/index.htm");
  const std::string apercu = page_ecrite("sub/indexxw.htm");
  EXPECT_NE(analysee.find("href=\"http://example.com/\""), std::string::npos);
  EXPECT_NE(analysee.find("<script>"), std::string::npos);
  // The preview differs from the written page in two ways: the outside address is made unusable by
  // its altered scheme, and the script's content is gone.
  EXPECT_NE(apercu.find("http1://example.com/"), std::string::npos) << apercu;
  EXPECT_EQ(apercu.find("x()"), std::string::npos) << apercu;
  // Both scans mark the same run the same way; the preview pass credits nothing.
  EXPECT_NE(apercu.find("<a id=\"l_0af\" class=\"style1\""), std::string::npos);
  // "Loin" is 4 bytes and stands on two pages, so 8. Had the preview scans been credited too, it
  // would be 16.
  EXPECT_EQ(etat_styles().dico_styles.trouver(".style1")->VOLUMEOCTETS, 8);
  EXPECT_TRUE(etat_balayage().passe_apercu);
}

// q.htm does not exist anywhere, but a relative link is enough to stay inside the site.
TEST_F(PassePage, PageInsideTheSiteNeedsNoPreviewCopy) {
  poser_pages({{"p.htm", "<html><head></head><body><a href=\"q.htm\">Ici</a></body></html>"}});
  ASSERT_TRUE(passer(0));
  EXPECT_FALSE(page(0).avec_copie_apercu);
  EXPECT_TRUE(etat_passe_page().liste_copies_apercu.empty());
  EXPECT_FALSE(fs::exists(travail_ / "pxw.htm"));
}

// ---- Text-tag limit -----------------------------------------------------------------------

TEST_F(PassePage, LimitIsExceededPastItsValue) {
  // Each paragraph holds one run of text, so the argument is also the number of markers the page
  // will get.
  const auto page_de = [](int runs) {
    std::string corps;
    for (int i = 0; i < runs; ++i) corps += "<p>x</p>";
    return "<html><head></head><body>" + corps + "</body></html>";
  };
  poser_pages({{"a.htm", page_de(1000)}, {"b.htm", page_de(1001)}});
  preferences().limite_balises_texte = 1000;
  ASSERT_TRUE(passer(0));
  EXPECT_EQ(page(0).nombre_balises_texte, 1000);
  EXPECT_FALSE(etat_passe_page().limite_depassee_site);
  ASSERT_TRUE(passer(1));
  EXPECT_TRUE(etat_passe_page().limite_depassee_site);

  // Cleared by hand so that the last check speaks of the pass below alone.
  etat_passe_page().limite_depassee_site = false;
  // Zero means no limit: the same 1001 markers no longer raise the flag.
  preferences().limite_balises_texte = 0;
  ASSERT_TRUE(passer(1));
  EXPECT_FALSE(etat_passe_page().limite_depassee_site);
}

TEST_F(PassePage, DefaultLimitSetsItsFlagAt5001Markers) {
  const auto page_de = [](int runs) {
    std::string corps;
    // "<p>x</p>" is 8 bytes long.
    corps.reserve(static_cast<std::size_t>(runs) * 8);
    for (int i = 0; i < runs; ++i) corps += "<p>x</p>";
    return "<html><head></head><body>" + corps + "</body></html>";
  };
  poser_pages({{"a.htm", page_de(5000)}, {"b.htm", page_de(5001)}});
  // The two page sizes are chosen around this default. If it changes, the test stops here rather
  // than failing further down for no visible reason.
  ASSERT_EQ(preferences().limite_balises_texte, 5000);
  ASSERT_TRUE(passer(0));
  EXPECT_FALSE(etat_passe_page().limite_depassee_site);
  ASSERT_TRUE(passer(1));
  EXPECT_EQ(page(1).nombre_balises_texte, 5001);
  EXPECT_TRUE(etat_passe_page().limite_depassee_site);
}

// ---- File errors ------------------------------------------------------------------------------

TEST_F(PassePage, MissingWorkingCopyFails) {
  poser_pages({{"p.htm", corps_complet}});
  fs::remove(travail_ / "p.htm");
  EXPECT_FALSE(passer(0));
  // The pass itself only returns false. It adds no report row for the page.
  EXPECT_TRUE(fenetres_.rapports.empty());
}

TEST_F(PassePage, PageThatCannotBeWrittenFails) {
  poser_pages({{"p.htm", corps_complet}});
  // While the page is scanned its working copy turns into a folder.
  services_page().traiter_balise = [this](ProjetAnalyse&, PageAnalyse& page, int n) {
    // The default handling runs first, because it fills in the normalised tag that the next line
    // looks at.
    services_page_par_defaut().traiter_balise(projet_analyse_programme(), page, n);
    // The last tag is the right moment: the page's text has long been read and the result is not
    // yet written. With a folder at its path, the file cannot be opened for writing.
    if (etat_balayage().balise_normalisee.texte_b == "/html") {
      fs::remove(travail_ / "p.htm");
      fs::create_directory(travail_ / "p.htm");
    }
  };
  EXPECT_FALSE(passer(0));
}

TEST_F(PassePage, FailedScanStopsBeforeTheVerdictAndKeepsTheCount) {
  // The two paragraphs come before the hr, so both markers are already counted when the scan fails
  // there.
  poser_pages({{"p.htm", "<html><head></head><body><p>a</p><p>b</p><hr></body></html>"}});
  services_page().traiter_balise = [](ProjetAnalyse&, PageAnalyse& page, int n) {
    services_page_par_defaut().traiter_balise(projet_analyse_programme(), page, n);
    if (etat_balayage().balise_normalisee.texte_b == "hr") throw std::runtime_error("echec");
  };
  // The exception does not leave traiter_page. It comes back as false, like a file error.
  EXPECT_FALSE(passer(0));
  EXPECT_EQ(page(0).nombre_balises_texte, 2);
  EXPECT_TRUE(page(0).statut_page.empty());
  EXPECT_TRUE(fenetres_.rapports.empty());
  // The page is written only after a completed scan, so the working copy still has its first
  // bytes.
  EXPECT_EQ(page_ecrite("p.htm"), "<html><head></head><body><p>a</p><p>b</p><hr></body></html>");
}

}  // namespace
}  // namespace cassora::test
