// The site scan, the former-project check, the page table, the size texts
// and the close of a project; and a whole processing run that leaves the
// site folder byte for byte as it was.
#include "site/core/scan_site.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include "app/core/textes.h"
#include "engine/fenetres_moteur.h"
#include "engine/services_moteur.h"
#include "site/core/analyse_programme.h"
#include "site/core/fermeture_projet.h"
#include "site/core/pages.h"
#include "site/core/traitement_site.h"

namespace cassora {
namespace {

namespace fs = std::filesystem;

// Parent folders are created first because an output stream does not create them itself. Binary
// mode keeps the byte count equal to the string's size, which the size checks rely on. The
// temporary stream closes at the end of the statement, so the content is on disk before a scan
// starts.
void ecrire(const fs::path& chemin, const std::string& texte) {
  fs::create_directories(chemin.parent_path());
  std::ofstream(chemin, std::ios::binary) << texte;
}

// Every entry below a folder (links not followed): relative path -> a hash
// of the content (files), the link's target (links) or "dir", with the
// permissions and the modification time.
std::map<std::string, std::string> empreinte(const fs::path& dossier) {
  std::map<std::string, std::string> resultat;
  // Default options: a link to a folder is listed as an entry but not entered, so a looping link
  // cannot trap this walk.
  for (auto it = fs::recursive_directory_iterator(dossier); it != fs::recursive_directory_iterator();
       ++it) {
    const fs::path& p = it->path();
    // symlink_status describes the link itself. The plain status call would follow it, and the
    // link branch below would then never be taken.
    const auto statut = fs::symlink_status(p);
    std::string valeur = std::to_string(static_cast<int>(statut.permissions())) + " ";
    if (fs::is_symlink(statut)) {
      valeur += "link " + fs::read_symlink(p).string();
    } else if (fs::is_directory(statut)) {
      valeur += "dir";
    } else {
      std::ifstream f(p, std::ios::binary);
      const std::string contenu((std::istreambuf_iterator<char>(f)), {});
      valeur += QCryptographicHash::hash(QByteArray::fromStdString(contenu),
                                         QCryptographicHash::Sha256)
                    .toHex()
                    .toStdString();
      // The time is recorded for files only; folders and links are compared by permissions and by
      // kind or target.
      valeur += " " + std::to_string(fs::last_write_time(p).time_since_epoch().count());
    }
    // Keys are relative with forward slashes, and the map sorts them, so two snapshots compare
    // with == whatever order the disk lists its entries in.
    resultat[fs::relative(p, dossier).generic_string()] = valeur;
  }
  return resultat;
}

// Gives each test its own temporary site. The project and scan states are reached through global
// accessors, so SetUp replaces both with fresh values; otherwise results of an earlier test would
// leak into the next.
class ScanSite : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temporaire_.isValid());
    base_ = fs::path(temporaire_.path().toStdString());
    site_ = base_ / "site";
    // The work folder lies beside the site, not inside it, so copies written there do not become
    // part of the scanned tree. It is only named here, not created.
    travail_ = base_ / "tempcassora";
    fs::create_directories(site_);
    etat_projet() = EtatProjet{};
    // The trailing slash matters: expected paths are built by appending directly to this string,
    // as in r + "sub/deep".
    etat_projet().dossier_site = site_.generic_string() + "/";
    etat_projet().dossier_travail = travail_.generic_string();
    etat_scan_site() = EtatScanSite{};
  }

  QTemporaryDir temporaire_;
  fs::path base_, site_, travail_;
  // Must stay declared before installation_, which holds on to it from construction; members are
  // destroyed in reverse order, so the recorder outlives its installation.
  FenetresEnregistreuses fenetres_;
  InstallationFenetres installation_{fenetres_};
};

TEST_F(ScanSite, EmptyRootHasNoFolderFileOrPage) {
  ASSERT_TRUE(scanner_site());
  const EtatScanSite& scan = etat_scan_site();
  EXPECT_EQ(scan.texte_taille_site, texte_taille_dossier(0));
  EXPECT_EQ(scan.texte_nombre_dossiers, "0");
  EXPECT_EQ(scan.texte_nombre_fichiers, "0");
  EXPECT_EQ(scan.nombre_pages, 0);
  // The folder list holds the root itself even though the folder count shown as text is 0: the
  // count leaves the root out.
  ASSERT_EQ(scan.liste_dossiers_site.size(), 1u);
  EXPECT_EQ(scan.liste_dossiers_site[0], etat_projet().dossier_site);
  // With no file to measure, the longest path falls back to the 10 characters of that folder name.
  // A longer relative path replaces it, as the next test shows with 14.
  EXPECT_EQ(scan.longueur_chemin_max, 10);  // "CSScassora"
  construire_table_pages(scan.liste_fichiers_site);
  EXPECT_EQ(etat_pages().nombre_pages(), 0);
}

TEST_F(ScanSite, ListsSubFoldersBreadthFirstAndRootFilesLast) {
  ecrire(site_ / "index.htm", "<p>x</p>");
  ecrire(site_ / "sub" / "a.HTML", "<p>a</p>");
  ecrire(site_ / "sub" / "deep" / "b.htm", "b");
  ecrire(site_ / "Autre" / "c.htm", "c");
  // Neither this name nor page.htm.bak counts as a page, and .cache is a file like the others: 7
  // files but 4 pages. The upper-case .HTML above does count.
  ecrire(site_ / "page.shtml", "s");
  ecrire(site_ / "page.htm.bak", "k");
  ecrire(site_ / ".cache", "hidden");
  ASSERT_TRUE(scanner_site());
  const EtatScanSite& scan = etat_scan_site();
  const std::string r = etat_projet().dossier_site;
  EXPECT_EQ(scan.liste_dossiers_site,
            (std::vector<std::string>{r + "Autre", r + "sub", r + "sub/deep", r}));
  // The paths are copied out now because building the page table empties the scan's file list.
  std::vector<std::string> fichiers;
  for (const auto& f : scan.liste_fichiers_site) fichiers.push_back(f.chemin_relatif);
  // Within one folder names follow character order: the dot of .cache comes before the letters,
  // and page.h before page.s.
  EXPECT_EQ(fichiers, (std::vector<std::string>{"Autre/c.htm", "sub/a.HTML", "sub/deep/b.htm",
                                                ".cache", "index.htm", "page.htm.bak",
                                                "page.shtml"}));
  EXPECT_EQ(scan.texte_nombre_dossiers, "3");
  EXPECT_EQ(scan.texte_nombre_fichiers, "7");
  EXPECT_EQ(scan.nombre_pages, 4);
  EXPECT_EQ(scan.longueur_chemin_max, static_cast<int>(std::string("sub/deep/b.htm").size()));

  construire_table_pages(scan.liste_fichiers_site);
  const auto& table = etat_pages().tableau_pages;
  // The table keeps the order of the file list without the non-pages: Autre/c.htm, sub/a.HTML,
  // sub/deep/b.htm, index.htm. The size is asserted first because the indexes below would
  // otherwise run past the end.
  ASSERT_EQ(table.size(), 4u);
  EXPECT_EQ(table[1].nom_page, "sub/a.HTML");
  EXPECT_EQ(table[1].profondeur_dossier, 1);
  EXPECT_EQ(table[1].chemin_travail, travail_.generic_string() + "/sub/a.HTML");
  EXPECT_EQ(table[3].nom_page, "index.htm");
  EXPECT_EQ(table[3].profondeur_dossier, 0);
  // The file holds 8 bytes, yet a page's size reads 1 Ko, unlike the folder size text, which shows
  // 500 bytes as 0.4 Ko.
  EXPECT_EQ(table[3].taille_fichier, "1 Ko");
  EXPECT_TRUE(etat_scan_site().liste_fichiers_site.empty());
}

// A folder large enough for its sizes and dates to be read on several
// threads keeps every file, in name order, with its own size.
TEST_F(ScanSite, LargeFolderKeepsItsOrderAndSizes) {
  constexpr int nombre = 1500;
  std::int64_t total = 0;
  // Files are created from the last name to the first, so creation order cannot pass for name
  // order.
  for (int i = nombre - 1; i >= 0; --i) {
    char nom[16];
    // Zero padding makes name order equal number order. The longest name takes 9 characters plus
    // the terminator, which fits the 16-byte buffer.
    std::snprintf(nom, sizeof nom, "f%04d.htm", i);
    // Sizes cycle from 0 to 600 bytes, so empty files are included and still count as pages. The
    // total is 214 full cycles of 2100 bytes plus 0 and 100, that is 449500.
    const std::string texte(static_cast<std::size_t>(i % 7) * 100, 'x');
    ecrire(site_ / nom, texte);
    total += static_cast<std::int64_t>(texte.size());
  }
  ASSERT_TRUE(scanner_site());
  const EtatScanSite& scan = etat_scan_site();
  ASSERT_EQ(scan.liste_fichiers_site.size(), static_cast<std::size_t>(nombre));
  EXPECT_EQ(scan.nombre_pages, nombre);
  EXPECT_EQ(scan.taille_site, total);
  EXPECT_EQ(scan.liste_fichiers_site.front().chemin_relatif, "f0000.htm");
  EXPECT_EQ(scan.liste_fichiers_site.back().chemin_relatif, "f1499.htm");
  EXPECT_TRUE(std::is_sorted(scan.liste_fichiers_site.begin(), scan.liste_fichiers_site.end(),
                             [](const FichierSite& a, const FichierSite& b) {
                               return a.chemin_relatif < b.chemin_relatif;
                             }));
}

// Covers links to a folder and a file outside, to the site root itself, to a file inside and to
// nothing. Only the link to an inside file is listed, under the link's own path; linked folders
// are neither entered nor counted, which leaves sub as the single folder.
TEST_F(ScanSite, SkipsLinksThatLeaveTheSiteAndNeverLoops) {
  ecrire(site_ / "index.htm", "i");
  ecrire(base_ / "dehors" / "secret.htm", "s");
  fs::create_directory_symlink(base_ / "dehors", site_ / "sortie");
  fs::create_symlink(base_ / "dehors" / "secret.htm", site_ / "secret.htm");
  fs::create_directories(site_ / "sub");
  fs::create_directory_symlink(site_, site_ / "sub" / "boucle");
  fs::create_symlink(site_ / "index.htm", site_ / "sub" / "alias.htm");
  fs::create_symlink(site_ / "absent.htm", site_ / "casse.htm");
  ASSERT_TRUE(scanner_site());
  std::vector<std::string> fichiers;
  for (const auto& f : etat_scan_site().liste_fichiers_site) fichiers.push_back(f.chemin_relatif);
  EXPECT_EQ(fichiers, (std::vector<std::string>{"sub/alias.htm", "index.htm"}));
  EXPECT_EQ(etat_scan_site().texte_nombre_dossiers, "1");
}

TEST_F(ScanSite, MissingRootFails) {
  etat_projet().dossier_site = (base_ / "absent").generic_string() + "/";
  EXPECT_FALSE(scanner_site());
}

// One site layout with its expected outcome. The sheets are paths relative to the site root, and
// ancien is compared only when accepte is true. The name becomes the test's suffix, so it must be
// unique and made of letters, digits or underscores.
struct CasAncienneFeuille {
  const char* nom;
  std::vector<std::string> feuilles;
  bool accepte;
  bool ancien;
};

// ScanSite already brings the test base class, so only the parameter interface is added. SetUp
// runs again for each case, and no sheet survives from one case to the next.
class AncienneFeuille : public ScanSite, public ::testing::WithParamInterface<CasAncienneFeuille> {};

TEST_P(AncienneFeuille, AcceptsOneSheetAtTheRootOnly) {
  const CasAncienneFeuille& cas = GetParam();
  ecrire(site_ / "index.htm", "i");
  for (const auto& f : cas.feuilles) ecrire(site_ / f, "body{}");
  ASSERT_TRUE(scanner_site());
  EXPECT_EQ(verifier_ancien_projet(), cas.accepte);
  if (cas.accepte) {
    EXPECT_EQ(etat_projet().ancien_projet, cas.ancien);
    // An accepted site must leave the window recorder untouched, whether or not a former sheet was
    // found.
    EXPECT_TRUE(fenetres_.appels.empty());
    if (cas.ancien) {
      // The stored path keeps the spelling found on disk: csscassora/CASSORA.css is recognised and
      // kept in that case.
      EXPECT_EQ(etat_projet().chemin_ancienne_feuille,
                etat_projet().dossier_site + cas.feuilles[0]);
    }
  } else {
    EXPECT_TRUE(etat_projet().echec_projet);
    ASSERT_EQ(fenetres_.messages.size(), 1u);
    // A refusal gives a single message made of three language texts, each ended by a carriage
    // return and line feed, the last one included.
    EXPECT_EQ(fenetres_.messages[0], texte_langue(946) + "\r\n" + texte_langue(947) + "\r\n" +
                                         texte_langue(948) + "\r\n");
    // Only the first and last recorded calls are fixed; whatever is recorded between them is left
    // open.
    EXPECT_EQ(fenetres_.appels.front(), "occupe 0");
    EXPECT_EQ(fenetres_.appels.back(), "fermer_projet");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cas, AncienneFeuille,
    ::testing::Values(
        CasAncienneFeuille{"None", {}, true, false},
        CasAncienneFeuille{"AtRoot", {"CSScassora/cassora.css"}, true, true},
        CasAncienneFeuille{"AtRootOtherCase", {"csscassora/CASSORA.css"}, true, true},
        CasAncienneFeuille{"InSubFolder", {"sub/CSScassora/cassora.css"}, false, false},
        CasAncienneFeuille{"RootAndSub", {"CSScassora/cassora.css", "sub/CSScassora/cassora.css"},
                           false, false},
        // The look-alike holds the sheet's path too: it counts, and a sheet
        // anywhere but directly in the root refuses the root.
        CasAncienneFeuille{"LookAlikeNames", {"oldCSScassora/cassora.css.bak"}, false, false},
        CasAncienneFeuille{"LookAlikeBesideRootSheet",
                           {"CSScassora/cassora.css", "CSScassora/cassora.css.bak"}, false, false}),
    [](const auto& info) { return std::string(info.param.nom); });

struct CasTaille {
  std::int64_t octets;
  const char* francais;
  const char* anglais;
};

TEST(TexteTailleDossier, CutsTheNumberAsTheLocaleWritesIt) {
  const QLocale fr(QLocale::French, QLocale::France);
  const QLocale en(QLocale::English, QLocale::UnitedStates);
  const CasTaille cas[] = {
      {0, "0 Ko", "0 Ko"},
      {500, "0,4 Ko", "0.4 Ko"},
      {1536, "1,5 Ko", "1.5 Ko"},
      {12800, "12 Ko", "12 Ko"},
      {150000, "146 Ko", "146 Ko"},
      {1048576, "1 Mo", "1 Mo"},
      {16252928, "15,5 Mo", "15.5 Mo"},
      {150LL * 1048576, "150 Mo", "150 Mo"},
      {1342177280LL, "1,2 Go", "1.2 Go"},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(texte_taille_dossier(c.octets, fr), QString::fromUtf8(c.francais)) << c.octets;
    EXPECT_EQ(texte_taille_dossier(c.octets, en), QString::fromUtf8(c.anglais)) << c.octets;
  }
  // 1024 Go is beyond the last unit, and the text is then empty. The LL suffix is needed, as
  // shifting a 32-bit int by 40 is undefined.
  EXPECT_TRUE(texte_taille_dossier(1LL << 40, fr).isEmpty());
}

TEST(TexteDateFichier, WritesTheLocalesShortDateWithoutTheTime) {
  // The moment is in local time, half an hour before midnight. Where local time is behind UTC, a
  // date worked out in UTC could already be the 6th, so the expected texts require a conversion
  // back to local time.
  const QDateTime moment(QDate(2008, 3, 5), QTime(23, 30));
  const std::int64_t secondes = moment.toSecsSinceEpoch();
  EXPECT_EQ(texte_date_fichier(secondes, QLocale(QLocale::French, QLocale::France)), "05/03/2008");
  EXPECT_EQ(texte_date_fichier(secondes, QLocale(QLocale::German, QLocale::Germany)), "05.03.08");
  EXPECT_EQ(texte_date_fichier(secondes, QLocale(QLocale::English, QLocale::UnitedStates)),
            "3/5/08");
}

TEST(FermerProjet, RunsTheStepsInOrder) {
  std::vector<std::string> journal;
  ServicesFermeture& s = services_fermeture();
  // The services are shared, and the lambdas below capture the local journal by reference. The
  // saved copy lets the test put the previous ones back before that journal goes away.
  const ServicesFermeture avant = s;
  s.remettre_mode_sans_site = [&] { journal.push_back("sans_site"); };
  s.decharger_fenetres_outils = [&] { journal.push_back("outils"); };
  s.laisser_passer_evenements = [&] { journal.push_back("evenements"); };
  s.decharger_fenetre_site = [&] { journal.push_back("site"); };
  s.decharger_fenetre_traitement = [&] { journal.push_back("traitement"); };
  FenetresEnregistreuses fenetres;
  InstallationFenetres installation(fenetres);
  fermer_projet_sur_erreur();
  // Restored before the first assertion, since a failed ASSERT returns at once and would leave
  // callbacks pointing at a dead journal.
  s = avant;
  ASSERT_EQ(fenetres.messages.size(), 1u);
  EXPECT_EQ(fenetres.messages[0], "Internal error during postprocessing. End of this project.");
  // Events are let through after each of the three unloading steps, but not between leaving the
  // site mode and unloading the tools.
  EXPECT_EQ(journal, (std::vector<std::string>{"sans_site", "outils", "evenements", "site",
                                               "evenements", "traitement", "evenements"}));
}

// A whole run (scan, check, copy, page table, analysis) on a site with
// hidden files, a former sheet, links and a page named like a scratch page:
// the site folder is unchanged to the byte, times and modes included.
TEST_F(ScanSite, FullRunLeavesTheSiteFolderUnchanged) {
  installer_services_moteur();
  ecrire(site_ / "index.htm",
         "<html><body><font face=\"Arial\" color=\"red\">Bonjour</font><p>texte</p></body></html>");
  ecrire(site_ / "ca1.htm", "<html><body><b>page du site</b></body></html>");
  ecrire(site_ / "sub" / "page.html", "<html><body><i>sous-page</i></body></html>");
  ecrire(site_ / ".htaccess", "Deny from all");
  ecrire(site_ / "CSScassora" / "cassora.css", ".style1 {color: #FF0000}\n");
  ecrire(base_ / "dehors.htm", "<p>dehors</p>");
  fs::create_symlink(base_ / "dehors.htm", site_ / "lien.htm");
  // Without write permission on the source, the run must manage with reading alone. The mode is
  // also part of the snapshot, so it has to be set before the snapshot is taken.
  fs::permissions(site_ / "sub" / "page.html", fs::perms::owner_read | fs::perms::group_read);
  const auto avant = empreinte(site_);

  ASSERT_TRUE(scanner_site());
  ASSERT_TRUE(verifier_ancien_projet());
  EXPECT_TRUE(etat_projet().ancien_projet);
  ASSERT_TRUE(copier_et_analyser_site());

  // Comparing whole maps catches added and removed entries as well as changed ones.
  EXPECT_EQ(empreinte(site_), avant);
  // The hidden file is copied along with the pages, while the link leading out of the site is left
  // behind.
  EXPECT_TRUE(fs::exists(travail_ / ".htaccess"));
  EXPECT_FALSE(fs::exists(travail_ / "lien.htm"));
  ASSERT_FALSE(fenetres_.rapports.empty());
  EXPECT_EQ(fenetres_.rapports.back().code, code_rapport::resume);
  // The three pages are index.htm, ca1.htm and sub/page.html; the sheet and .htaccess are not
  // pages, and lien.htm was skipped.
  EXPECT_EQ(etat_pages().nombre_pages(), 3);
}

}  // namespace
}  // namespace cassora
