// Linked style sheets: which references are read, where they resolve, what
// goes into the registries and the work copy, and the "Missing CSS: " rows.
#include "engine/feuilles_liees.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "engine/balayage.h"
#include "engine/fenetres_moteur.h"
#include "engine/format.h"
#include "engine/regles_css.h"
#include "site/core/analyse_programme.h"
#include "site/core/pages.h"

namespace cassora {
namespace {

namespace fs = std::filesystem;

// Follows a linked style sheet from the text of the link to its effects. The first two tests check
// plain functions: one takes the reference out of the tag's text, the other turns it into a path
// inside the site. The rest run lire_feuille_liee on a temporary site and check what it changes:
// rules added to the format registries, the reduced sheet written to the work folder, and a report
// row when the sheet is missing. Sheets are remembered for a whole run, until
// oublier_feuilles_liees is called, so the fixture forgets them around each test.
TEST(ExtraireHrefFeuille, OnlyQuotedStyleSheetReferencesAreRead) {
  // Each text begins at the "=" after the attribute's name. A reference counts only between two
  // double quotes and when it ends in ".css" in either case; it is returned as written.
  // "s.css?v=2" is refused because its end is no longer ".css".
  const std::pair<const char*, std::optional<std::string>> cas[] = {
      {"=\"style.css\" rel=\"stylesheet\">", "style.css"},
      {"=\"CSS/Site.CSS\">", "CSS/Site.CSS"},
      {"=\"a.cs\">", std::nullopt},
      {"=\"print.txt\">", std::nullopt},
      {"=style.css>", std::nullopt},
      {"=\"x.css>", std::nullopt},
      {"=\"s.css?v=2\">", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [texte, href] : cas) EXPECT_EQ(extraire_href_feuille(texte), href) << texte;
}

TEST(ResoudreCheminFeuille, ResolvesFromThePagesFolderAndNeverLeavesTheSite) {
  struct Cas {
    const char* href;
    const char* page;
    std::optional<std::string> chemin;
  };
  // The base is the folder of the page, even for a leading slash: "/css/a.css" on sub/page.htm
  // gives sub/css/a.css. Backslashes separate like slashes, empty and "." segments vanish, but
  // "x." is an ordinary name. From sub/, "a/../../b.css" climbs back exactly to the site's root
  // and gives b.css; one more ".." leaves the site and gives nothing. Schemes, drive letters and
  // server names give nothing either.
  const Cas cas[] = {
      {"style.css", "index.htm", "style.css"},
      {"/css/a.css", "sub/page.htm", "sub/css/a.css"},
      {"../a.css", "sub/deeper/page.htm", "sub/a.css"},
      {"./site.css", "docs/page.htm", "docs/site.css"},
      {"css\\a.css", "sub/page.htm", "sub/css/a.css"},
      {"a//b/./c.css", "index.htm", "a/b/c.css"},
      {"x./a.css", "index.htm", "x./a.css"},
      {"a/../../b.css", "sub/page.htm", "b.css"},
      {"../a.css", "index.htm", std::nullopt},
      {"a/../../../b.css", "sub/page.htm", std::nullopt},
      {"http://example.com/a.css", "index.htm", std::nullopt},
      {"file:///etc/a.css", "index.htm", std::nullopt},
      {"C:\\styles\\a.css", "index.htm", std::nullopt},
      {"//cdn.example.com/a.css", "index.htm", std::nullopt},
      {"\\\\server\\share\\a.css", "index.htm", std::nullopt},
  };
  for (const auto& c : cas) EXPECT_EQ(resoudre_chemin_feuille(c.href, c.page), c.chemin) << c.href;
  // The explicit length of 7 keeps the zero byte inside the view; built from the bare literal, the
  // view would end after "a".
  EXPECT_EQ(resoudre_chemin_feuille(std::string_view("a\0b.css", 7), "index.htm"), std::nullopt);
}

// Binary mode keeps "\r\n" as it is on disk, which the comparisons rely on. A file that cannot be
// opened reads as an empty string.
std::string lire(const fs::path& chemin) {
  std::ifstream entree(chemin, std::ios::binary);
  return {std::istreambuf_iterator<char>(entree), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, closed at the end of the statement, so the bytes are on disk before
// the next call reads them.
void ecrire(const fs::path& chemin, const std::string& texte) {
  fs::create_directories(chemin.parent_path());
  std::ofstream(chemin, std::ios::binary | std::ios::trunc) << texte;
}

// Builds a site and a work folder side by side in a temporary folder and points the program-wide
// project, page and format state at them.
class FeuillesLieesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temporaire_.isValid());
    const fs::path racine(temporaire_.path().toStdString());
    site_ = racine / "site";
    travail_ = racine / "tempcassora";
    fs::create_directories(site_);
    fs::create_directories(travail_);
    etat_projet() = EtatProjet{};
    etat_projet().dossier_site = site_.generic_string() + "/";
    etat_projet().dossier_travail = travail_.generic_string();
    etat_pages() = EtatPages{};
    // The last argument of lire_feuille_liee is an index into this table. Page 0 lies at the root
    // and page 1 in sub/, so the same reference can lead to two different sheets. Names and sizes
    // differ so that a report row shows which page it came from.
    etat_pages().tableau_pages.resize(2);
    etat_pages().tableau_pages[0].nom_page = "index.htm";
    etat_pages().tableau_pages[0].taille_fichier = "2 Ko";
    etat_pages().tableau_pages[1].nom_page = "sub/page.htm";
    etat_pages().tableau_pages[1].taille_fichier = "5 Ko";
    etat_balayage().passe_apercu = false;
    nouvelle_page();
    // The page reset above keeps the class rules, which last a whole run, so they have to be
    // emptied separately.
    etat_format().selecteurs_classes.vider();
    etat_regles_css() = EtatReglesCss{};
    // Several tests use the name style.css; a sheet remembered from an earlier one would be
    // applied instead of the file written here.
    oublier_feuilles_liees(projet_analyse_programme());
    installation_ = std::make_unique<InstallationFenetres>(fenetres_);
  }
  void TearDown() override {
    // The recording windows are taken out before the state is emptied; fenetres_ outlives the
    // installation that refers to it.
    installation_.reset();
    oublier_feuilles_liees(projet_analyse_programme());
    etat_projet() = EtatProjet{};
    etat_pages() = EtatPages{};
    etat_balayage().passe_apercu = false;
  }

  // Stands for the start of another page in the same run: tag rules are dropped, class rules and
  // remembered sheets stay.
  static void nouvelle_page() { reinitialiser_format_page(etat_format()); }
  // The key includes its dot, as in ".b". Null means that no rule was registered for it.
  static const fiche_format* classe(const std::string& cle) {
    return etat_format().selecteurs_classes.trouver(cle);
  }
  static const fiche_format* balise(const std::string& cle) {
    return etat_format().selecteurs_balises.trouver(cle);
  }

  QTemporaryDir temporaire_;
  fs::path site_;
  fs::path travail_;
  FenetresEnregistreuses fenetres_;
  // Declared after fenetres_, so that it would also be destroyed before it.
  std::unique_ptr<InstallationFenetres> installation_;
};

TEST_F(FeuillesLieesTest, SheetOfTheSiteIsAppliedAndRebuiltIntoTheWorkCopy) {
  // The colour of p goes to the registry and its margin stays in the copy. Nothing is left of .b,
  // so the whole rule disappears, and the blanks around the sheet go too.
  ecrire(site_ / "style.css", "  p {color: red; margin: 0}\r\n.b {color: blue}\r\n  ");
  // An older copy already stands in the work folder and must be replaced, not kept or appended to.
  ecrire(travail_ / "style.css", "the copy made before the analysis");
  lire_feuille_liee(projet_analyse_programme(), page_analyse_programme(),
                    "=\"style.css\" rel=\"stylesheet\">", 0);
  EXPECT_EQ(lire(travail_ / "style.css"), "p{margin: 0}\r\n");
  EXPECT_EQ(balise("p")->couleur_texte, "#FF0000");
  EXPECT_EQ(classe(".b")->couleur_texte, "#0000FF");
  EXPECT_TRUE(fenetres_.rapports.empty());
  // The site folder is never written.
  EXPECT_EQ(lire(site_ / "style.css"), "  p {color: red; margin: 0}\r\n.b {color: blue}\r\n  ");
}

// The two sheets differ in colour, so the registry tells which one was read: #008000 is the green
// of sub/css/a.css. The copy must keep the same relative path.
TEST_F(FeuillesLieesTest, PageInAFolderReadsTheSheetBesideIt) {
  ecrire(site_ / "sub/css/a.css", "h2 {color: green}");
  ecrire(site_ / "css/a.css", "h2 {color: red}");
  lire_feuille_liee(projet_analyse_programme(), page_analyse_programme(), "=\"/css/a.css\">", 1);
  EXPECT_EQ(balise("h2")->couleur_texte, "#008000");
  EXPECT_TRUE(fs::exists(travail_ / "sub/css/a.css"));
  EXPECT_FALSE(fs::exists(travail_ / "css/a.css"));
}

TEST_F(FeuillesLieesTest, MissingSheetAddsOneRowPerLinkingPageButNoneInThePreviewScan) {
  lire_feuille_liee(projet_analyse_programme(), page_analyse_programme(), "=\"absent.css\">", 0);
  // Resolves to the same absent file as the first call, yet page 1 gets its own row, holding the
  // reference as written and not as resolved.
  lire_feuille_liee(projet_analyse_programme(), page_analyse_programme(), "=\"../absent.css\">", 1);
  etat_balayage().passe_apercu = true;
  lire_feuille_liee(projet_analyse_programme(), page_analyse_programme(), "=\"absent.css\">", 0);
  EXPECT_EQ(fenetres_.rapports,
            (std::vector<FenetresEnregistreuses::LigneRapport>{
                {"index.htm", code_rapport::feuille_absente, "2 Ko", "absent.css"},
                {"sub/page.htm", code_rapport::feuille_absente, "5 Ko", "../absent.css"}}));
  EXPECT_FALSE(fs::exists(travail_ / "absent.css"));
}

TEST_F(FeuillesLieesTest, ReferencesThatAreNoStyleSheetsAreNotRead) {
  // The file exists, so the silence checked below comes from its ending. A reference of this kind
  // adds no row, unlike a missing sheet.
  ecrire(site_ / "print.txt", "p {color: red}");
  for (const char* lien : {"=\"a.cs\">", "=\"print.txt\">", "=style.css>", ""})
    lire_feuille_liee(projet_analyse_programme(), page_analyse_programme(), lien, 0);
  EXPECT_TRUE(fenetres_.rapports.empty());
  EXPECT_EQ(balise("p"), nullptr);
}

TEST_F(FeuillesLieesTest, SheetsOutsideTheSiteAreMissingAndNeverRead) {
  ecrire(site_.parent_path() / "dehors.css", "p {color: red}");
  // The name lies inside the site but its target does not, so checking the path's text alone would
  // let it through; the link has to be resolved.
  fs::create_symlink(site_.parent_path() / "dehors.css", site_ / "lien.css");
  lire_feuille_liee(projet_analyse_programme(), page_analyse_programme(), "=\"../dehors.css\">", 0);
  lire_feuille_liee(projet_analyse_programme(), page_analyse_programme(), "=\"lien.css\">", 0);
  lire_feuille_liee(projet_analyse_programme(), page_analyse_programme(),
                    ("=\"file://" + (site_.parent_path() / "dehors.css").string() + "\">"), 0);
  EXPECT_EQ(fenetres_.rapports.size(), 3u);
  EXPECT_EQ(balise("p"), nullptr);
  EXPECT_FALSE(fs::exists(travail_ / "lien.css"));
}

TEST_F(FeuillesLieesTest, SheetIsReadAndWrittenOncePerRunAndAppliedToEveryPage) {
  ecrire(site_ / "style.css", "p {color: red; margin: 0}");
  lire_feuille_liee(projet_analyse_programme(), page_analyse_programme(), "=\"style.css\">", 0);
  ASSERT_EQ(lire(travail_ / "style.css"), "p{margin: 0}");

  // Changes on disk after the first reading are not seen in this run.
  ecrire(site_ / "style.css", "p {color: blue}");
  // With the first copy gone, a second writing would show as a file that exists again.
  fs::remove(travail_ / "style.css");
  nouvelle_page();
  ASSERT_EQ(balise("p"), nullptr);
  // Another spelling of the same path must find the remembered sheet. The tag rule was dropped
  // with the old page, so the red comes from memory and not from the blue file now on disk.
  lire_feuille_liee(projet_analyse_programme(), page_analyse_programme(), "=\"./style.css\">", 0);
  EXPECT_EQ(balise("p")->couleur_texte, "#FF0000");
  EXPECT_FALSE(fs::exists(travail_ / "style.css"));

  // The next run reads it again.
  oublier_feuilles_liees(projet_analyse_programme());
  nouvelle_page();
  lire_feuille_liee(projet_analyse_programme(), page_analyse_programme(), "=\"style.css\">", 0);
  EXPECT_EQ(balise("p")->couleur_texte, "#0000FF");
  EXPECT_EQ(lire(travail_ / "style.css"), "");
}

// The absence is remembered as well: the file created after the first call stays unseen for the
// rest of the run, and the second link still adds its row.
TEST_F(FeuillesLieesTest, MissingSheetIsLookedForOncePerRunButReportedForEachPage) {
  lire_feuille_liee(projet_analyse_programme(), page_analyse_programme(), "=\"late.css\">", 0);
  ecrire(site_ / "late.css", "p {color: red}");
  lire_feuille_liee(projet_analyse_programme(), page_analyse_programme(), "=\"late.css\">", 0);
  EXPECT_EQ(fenetres_.rapports.size(), 2u);
  EXPECT_EQ(balise("p"), nullptr);
}

// A sheet of blanks alone is still a sheet, not a missing one: the old copy is emptied.
TEST_F(FeuillesLieesTest, EmptySheetGivesAnEmptyCopy) {
  ecrire(site_ / "vide.css", "   ");
  ecrire(travail_ / "vide.css", "old");
  lire_feuille_liee(projet_analyse_programme(), page_analyse_programme(), "=\"vide.css\">", 0);
  EXPECT_EQ(lire(travail_ / "vide.css"), "");
}

// Writing through the link would change a file outside the work folder. The link itself must give
// way to a regular file.
TEST_F(FeuillesLieesTest, LinkInTheWorkFolderIsReplacedNotFollowed) {
  const fs::path ailleurs = site_.parent_path() / "ailleurs.css";
  ecrire(ailleurs, "untouched");
  ecrire(site_ / "style.css", "p {margin: 0}");
  fs::create_symlink(ailleurs, travail_ / "style.css");
  lire_feuille_liee(projet_analyse_programme(), page_analyse_programme(), "=\"style.css\">", 0);
  EXPECT_EQ(lire(ailleurs), "untouched");
  EXPECT_FALSE(fs::is_symlink(travail_ / "style.css"));
  EXPECT_EQ(lire(travail_ / "style.css"), "p{margin: 0}");
}

// The path css/new/a.css passes through a link that leads outside. The call must fail before it
// creates even the folder "new" there, hence the check that the target is still empty.
TEST_F(FeuillesLieesTest, LinkedFolderOfTheWorkCopyLeadingOutsideIsNeverWrittenThrough) {
  const fs::path dehors = site_.parent_path() / "dehors";
  fs::create_directories(dehors);
  fs::create_symlink(dehors, travail_ / "css");
  ecrire(site_ / "css/new/a.css", "p {margin: 0}");
  EXPECT_THROW(lire_feuille_liee(projet_analyse_programme(), page_analyse_programme(),
                                 "=\"css/new/a.css\">", 0),
               std::runtime_error);
  EXPECT_TRUE(fs::is_empty(dehors));
}

// Two outcomes are told apart: a folder named like a sheet counts as missing and adds a row, while
// a sheet that was found but whose copy cannot be written stops the call with an exception.
TEST_F(FeuillesLieesTest, UnreadableSheetThrows) {
  fs::create_directories(site_ / "dossier.css");
  lire_feuille_liee(projet_analyse_programme(), page_analyse_programme(), "=\"dossier.css\">",
                    0);  // a folder is no sheet: missing
  EXPECT_EQ(fenetres_.rapports.size(), 1u);
  ecrire(site_ / "style.css", "p {color: red}");
  fs::create_directories(travail_ / "style.css");  // the copy cannot be written
  EXPECT_THROW(
      lire_feuille_liee(projet_analyse_programme(), page_analyse_programme(), "=\"style.css\">", 0),
      std::runtime_error);
}

}  // namespace
}  // namespace cassora
