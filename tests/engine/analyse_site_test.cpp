// The site analysis run: progress, report rows, end steps, failures, a
// second run; and the whole road on fixture sites (copy, page table,
// analysis) through the code the processing window runs.
#include "engine/analyse_site.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <stdexcept>
#include <string>

#include "analyse_outils.h"
#include "engine/services_moteur.h"
#include "site/core/analyse_programme.h"
#include "site/core/copie_site.h"
#include "site/core/traitement_site.h"
#include "styles/valeurs_css.h"

namespace cassora::test {
namespace {

// ---- Overall progress -----------------------------------------------------------------

TEST(PourcentagePages, RoundsHalvesToEven) {
  const auto suite = [](int nombre) {
    std::vector<int> p;
    for (int i = 1; i <= nombre; ++i) p.push_back(pourcentage_pages(i, nombre));
    return p;
  };
  EXPECT_EQ(suite(3), (std::vector<int>{33, 67, 100}));
  EXPECT_EQ(suite(8), (std::vector<int>{12, 25, 38, 50, 62, 75, 88, 100}));
  EXPECT_EQ(suite(1), (std::vector<int>{100}));
  EXPECT_EQ(pourcentage_pages(1, 200), 0);  // 0.5 goes to 0
  EXPECT_EQ(pourcentage_pages(3, 200), 2);  // 1.5 goes to 2
  EXPECT_EQ(pourcentage_pages(1, 40000), 0);
  EXPECT_EQ(pourcentage_pages(0, 0), 0);
}

// ---- The run ----------------------------------------------------------------------------

class AnalyseSite : public AnalyseTest {
 protected:
  static std::string page_simple(const std::string& texte) {
    return "<html><head></head><body><p>" + texte + "</p></body></html>";
  }
};

TEST_F(AnalyseSite, ProgressRowsAndReportRowsInOrder) {
  poser_pages({{"a.htm", page_simple("Un")}, {"b.htm", "rien"}, {"c.htm", page_simple("Trois")}});
  ASSERT_TRUE(analyser_site(projet_analyse_programme(), page_analyse_programme()));

  EXPECT_EQ(fenetres_.appels_commencant_par("titre"),
            (std::vector<std::string>{"titre 2 File 0/3", "titre 2 File 1/3", "titre 2 File 2/3",
                                      "titre 2 File 3/3"}));
  EXPECT_EQ(fenetres_.appels_commencant_par("progression 1"),
            (std::vector<std::string>{"progression 1 0 0%", "progression 1 33 33%",
                                      "progression 1 67 67%", "progression 1 100 100%"}));
  EXPECT_EQ(fenetres_.appels_commencant_par("rapport"),
            (std::vector<std::string>{"rapport a.htm|8|1 Ko| ", "rapport b.htm|3|1 Ko| ",
                                      "rapport c.htm|8|1 Ko| ", "rapport code2|1| | "}));
  EXPECT_TRUE(fenetres_.messages.empty());
  EXPECT_FALSE(etat_projet().echec_projet);
}

TEST_F(AnalyseSite, EndStepsGivePageMapsTracesAndThePreviewSheet) {
  poser_pages({{"a.htm", page_simple("Un <b>deux</b>")}, {"b.htm", page_simple("Trois")}});
  ASSERT_TRUE(analyser_site(projet_analyse_programme(), page_analyse_programme()));

  EXPECT_EQ(etat_pages().dico_pages.at("a.htm"), 0);
  EXPECT_EQ(etat_pages().dico_pages.at("b.htm"), 1);
  EXPECT_EQ(page(0).trace_page, "l_0bf#style1*3\xC2\xB5l_1lf#style2*4\xC2\xB5");
  EXPECT_EQ(page(1).trace_page, "l_0bf#style1*5\xC2\xB5");
  const auto& styles = etat_styles().dico_styles;
  EXPECT_EQ(styles.trouver(".style1")->PAGES_01_HTML, "11");
  EXPECT_EQ(styles.trouver(".style2")->PAGES_01_HTML, "10");
  EXPECT_EQ(etat_styles().volume_total, 12);
  EXPECT_TRUE(fs::is_regular_file(travail_ / "CSScassora/cassora.css"));
  EXPECT_NE(lire_fichier(travail_ / "CSScassora/cassora.css").find(".style2"), std::string::npos);
  // The selector registries other than the tag registry are left empty.
  EXPECT_EQ(etat_format().selecteurs_classes.taille(), 0u);
  EXPECT_EQ(etat_format().selecteurs_id.taille(), 0u);
}

// ---- Font names in the pages' charsets ----------------------------------------------------

// A page of the charset with one run set in the face.
std::string page_police(const std::string& charset, const std::string& face) {
  std::string tete = "<html><head>";
  if (!charset.empty())
    tete += "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=" + charset + "\">";
  return tete + "</head><body><p><font face=\"" + face + "\">Texte</font></p></body></html>";
}

// The font families of the used styles, in registry order.
std::vector<std::string> polices_utilisees() {
  std::vector<std::string> polices;
  for (const auto& entree : etat_styles().dico_styles)
    if (entree.fiche->VOLUMEOCTETS > 0 && entree.fiche->POLICE != etat_format().defauts.police_defaut)
      polices.push_back(entree.fiche->POLICE);
  return polices;
}

TEST_F(AnalyseSite, FontNamesTakeTheirCharactersFromTheirPagesCharset) {
  struct Cas {
    const char* page;
    std::string charset;
    std::string face;     // the bytes of the page
    std::string stocke;   // the style's POLICE and the sheet's text
    const char* montre;   // what the lists and editors show (UTF-8)
  };
  const std::vector<Cas> cas = {
      {"gb.htm", "gb2312", "\xCB\xCE\xCC\xE5", "\\005b8b\\004f53", "\xE5\xAE\x8B\xE4\xBD\x93"},
      {"latin.htm", "iso-8859-1", "Tr\xE9" "buchet", "tr\\0000e9buchet", "tr\xC3\xA9" "buchet"},
      {"cp.htm", "windows-1252", "a\x93z\x94", "a\\00201cz\\00201d",
       "a\xE2\x80\x9Cz\xE2\x80\x9D"},
      {"sans.htm", "", "caf\xE9", "caf\\0000e9", "caf\xC3\xA9"},
  };
  installer_services_moteur();  // the program's tag handling, font faces included
  std::vector<std::pair<std::string, std::string>> pages;
  for (const Cas& c : cas) pages.push_back({c.page, page_police(c.charset, c.face)});
  // The same characters in UTF-8: the same value, so the same style.
  pages.push_back({"utf8.htm", page_police("utf-8", "\xE5\xAE\x8B\xE4\xBD\x93")});
  poser_pages(pages);
  ASSERT_TRUE(analyser_site(projet_analyse_programme(), page_analyse_programme()));

  std::vector<std::string> attendues;
  for (const Cas& c : cas) attendues.push_back(c.stocke);
  std::vector<std::string> polices = polices_utilisees();
  std::sort(polices.begin(), polices.end());
  std::sort(attendues.begin(), attendues.end());
  EXPECT_EQ(polices, attendues);

  const std::string feuille = lire_fichier(travail_ / "CSScassora/cassora.css");
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.page);
    EXPECT_NE(feuille.find("font-family: " + c.stocke + " ;"), std::string::npos);
    EXPECT_EQ(texte_valeur_css(c.stocke).toStdString(), c.montre);
  }
}

TEST_F(AnalyseSite, SiteWithoutPages) {
  fs::remove_all(travail_ / "CSScassora");  // the run makes the sheet's folder when missing
  poser_pages({});
  ASSERT_TRUE(analyser_site(projet_analyse_programme(), page_analyse_programme()));
  EXPECT_EQ(fenetres_.appels_commencant_par("titre"),
            (std::vector<std::string>{"titre 2 File 0/0"}));
  EXPECT_EQ(fenetres_.appels_commencant_par("rapport"),
            (std::vector<std::string>{"rapport code2|1| | "}));
  EXPECT_TRUE(fs::is_regular_file(travail_ / "CSScassora/cassora.css"));
}

TEST_F(AnalyseSite, FailureOnTheThirdOfFivePages) {
  poser_pages({{"a.htm", page_simple("Un")},
               {"b.htm", page_simple("Deux")},
               {"sub/c.htm", page_simple("Trois")},
               {"d.htm", page_simple("Quatre")},
               {"e.htm", page_simple("Cinq")}});
  fs::remove(travail_ / "sub/c.htm");
  EXPECT_FALSE(analyser_site(projet_analyse_programme(), page_analyse_programme()));

  EXPECT_EQ(page(0).statut_page, "Nouveau");
  EXPECT_EQ(page(1).statut_page, "Nouveau");
  EXPECT_NE(page_ecrite("b.htm").find("l_0bf"), std::string::npos);
  EXPECT_TRUE(page(2).statut_page.empty());
  EXPECT_TRUE(page(3).statut_page.empty());
  EXPECT_EQ(page_ecrite("d.htm"), page_simple("Quatre"));
  EXPECT_TRUE(etat_projet().echec_projet);

  // Busy state off, window gone, then the message naming the page, then the close.
  const std::vector<std::string> fin(fenetres_.appels.end() - 4, fenetres_.appels.end());
  EXPECT_EQ(fin[0], "occupe 0");
  EXPECT_EQ(fin[1], "fermer_fenetre_traitement");
  EXPECT_EQ(fin[2],
            "message Cassora|Read / Write file error. End of this project\nFile sub/c.htm|1");
  EXPECT_EQ(fin[3], "fermer_projet");
  EXPECT_TRUE(fenetres_.appels_commencant_par("rapport code2").empty());
}

TEST_F(AnalyseSite, FormerSheetThatCannotBeReadEndsTheRun) {
  etat_projet().ancien_projet = true;
  etat_projet().chemin_ancienne_feuille = "/site/CSScassora/cassora.css";
  services_page().lire_ancienne_feuille = [](ProjetAnalyse&, PageAnalyse&) {
    throw std::runtime_error("lecture");
  };
  poser_pages({{"a.htm", page_simple("Un")}});
  EXPECT_FALSE(analyser_site(projet_analyse_programme(), page_analyse_programme()));
  ASSERT_EQ(fenetres_.messages.size(), 1u);
  EXPECT_TRUE(fenetres_.messages[0].endsWith(QStringLiteral("/site/CSScassora/cassora.css")));
  EXPECT_TRUE(page(0).statut_page.empty());
}

TEST_F(AnalyseSite, FormerSheetIsReadOnlyForAFormerProject) {
  int lectures = 0;
  services_page().lire_ancienne_feuille = [&lectures](ProjetAnalyse&, PageAnalyse&) { ++lectures; };
  poser_pages({{"a.htm", page_simple("Un")}});
  ASSERT_TRUE(analyser_site(projet_analyse_programme(), page_analyse_programme()));
  EXPECT_EQ(lectures, 0);
  etat_projet().ancien_projet = true;
  ASSERT_TRUE(analyser_site(projet_analyse_programme(), page_analyse_programme()));
  EXPECT_EQ(lectures, 1);
}

TEST_F(AnalyseSite, SecondRunStartsFromEmptyTables) {
  const std::string lien =
      "<html><head></head><body><a href=\"http://x.org/\">Dehors</a> <b>Gras</b>"
      "</body></html>";
  poser_pages({{"a.htm", lien}});
  ASSERT_TRUE(analyser_site(projet_analyse_programme(), page_analyse_programme()));
  ASSERT_EQ(etat_passe_page().liste_copies_apercu, "axw.htm**");
  ASSERT_EQ(etat_styles().dico_styles.size(), 2u);

  // The same site copied again: new names, no style left from the first run.
  poser_pages({{"a.htm", page_simple("Seul")}});
  ASSERT_TRUE(analyser_site(projet_analyse_programme(), page_analyse_programme()));
  EXPECT_TRUE(etat_passe_page().liste_copies_apercu.empty());
  EXPECT_EQ(etat_styles().dico_styles.size(), 1u);
  EXPECT_EQ(page(0).styles_de_page, ".style1*");
  EXPECT_EQ(etat_styles().dico_styles.trouver(".style1")->VOLUMEOCTETS, 4);
}

// ---- The whole road on fixture sites --------------------------------------------------------

class RouteSite : public AnalyseTest {
 protected:
  // Copies a fixture site to a scratch place (symbolic links can then be
  // added) and points the project at it.
  fs::path preparer_site(const std::string& nom) {
    const fs::path site = racine_ / "site";
    fs::copy(fs::path(CASSORA_TEST_DATA) / "sites" / nom, site, fs::copy_options::recursive);
    etat_projet().dossier_site = site.generic_string() + "/";
    return site;
  }
};

TEST_F(RouteSite, SimpleSiteGivesEveryVerdictAndLeavesTheSiteAlone) {
  const fs::path site = preparer_site("simple");
  const auto avant = contenu_dossier(site);
  ASSERT_TRUE(copier_et_analyser_site());
  EXPECT_EQ(contenu_dossier(site), avant);

  // Pages of the sub-folders first, then the root's, in name order.
  EXPECT_EQ(
      fenetres_.appels_commencant_par("rapport"),
      (std::vector<std::string>{"rapport sub/liens.htm|8|1 Ko| ", "rapport cadres.htm|30|1 Ko| ",
                                "rapport exclu.htm|3|1 Ko| ", "rapport index.htm|8|1 Ko| ",
                                "rapport sanstexte.htm|300|1 Ko| ", "rapport vide.htm|3|1 Ko| ",
                                "rapport code2|1| | "}));
  EXPECT_EQ(fenetres_.appels_commencant_par("progression 0"),
            (std::vector<std::string>{"progression 0 5 5%", "progression 0 50 50%",
                                      "progression 0 80 80%", "progression 0 100 100%"}));
  EXPECT_EQ(fenetres_.appels.front(), "occupe 1");
  EXPECT_EQ(fenetres_.appels.back(), "occupe 0");

  // Every file was copied; pages that are not written keep their bytes.
  EXPECT_EQ(lire_fichier(travail_ / "notes.txt"), avant.at("notes.txt"));
  EXPECT_EQ(lire_fichier(travail_ / "exclu.htm"), avant.at("exclu.htm"));
  EXPECT_EQ(lire_fichier(travail_ / "sanstexte.htm"), avant.at("sanstexte.htm"));

  // The link page: its abbr kept, only the link's own id renamed, and a
  // preview copy for its outside link.
  const std::string liens = lire_fichier(travail_ / "sub/liens.htm");
  EXPECT_NE(liens.find("id1=\"haut\"><abbr title=\"Hypertext\">HTML</abbr> en page</a>"),
            std::string::npos)
      << liens;
  EXPECT_NE(liens.find("index.htm?id=3"), std::string::npos);
  EXPECT_NE(liens.find("example.com/?id=4"), std::string::npos);
  EXPECT_EQ(page(0).nom_copie_apercu, "sub/liensxw.htm");
  EXPECT_TRUE(fs::is_regular_file(travail_ / "sub/liensxw.htm"));

  // Each page's trace has one entry per marker, in id order.
  for (const auto& p : etat_pages().tableau_pages) {
    const std::string& trace = p.trace_page;
    std::size_t entrees = 0;
    for (std::size_t q = trace.find("\xC2\xB5"); q != std::string::npos;
         q = trace.find("\xC2\xB5", q + 1))
      ++entrees;
    EXPECT_EQ(entrees, static_cast<std::size_t>(p.nombre_balises_texte)) << p.nom_page;
    if (p.nombre_balises_texte > 0) {
      EXPECT_TRUE(trace.starts_with("l_0")) << p.nom_page;
    }
  }
}

TEST_F(RouteSite, PageThatCannotBeReadEndsTheProjectAndTheSiteIsUntouched) {
  const fs::path site = preparer_site("simple");
  const auto avant = contenu_dossier(site);
  // The second page's file leaves the site before its pass (the analysis
  // reads the pages there), and comes back once the run is over.
  int remises = 0;
  const fs::path ailleurs = racine_ / "cadres.htm";
  services_page().reinitialiser_etat_page = [&](ProjetAnalyse&, PageAnalyse&) {
    services_page_par_defaut().reinitialiser_etat_page(projet_analyse_programme(),
                                                       page_analyse_programme());
    if (++remises == 3) fs::rename(site / "cadres.htm", ailleurs);
  };
  EXPECT_FALSE(copier_et_analyser_site());
  ASSERT_GE(remises, 3);
  fs::rename(ailleurs, site / "cadres.htm");
  EXPECT_EQ(contenu_dossier(site), avant);
  ASSERT_EQ(fenetres_.messages.size(), 1u);
  EXPECT_EQ(fenetres_.messages[0],
            QStringLiteral("Read / Write file error. End of this project\nFile cadres.htm"));
  EXPECT_TRUE(etat_projet().echec_projet);
  EXPECT_EQ(fenetres_.appels.back(), "fermer_projet");
}

TEST_F(RouteSite, WorkFolderInsideTheSiteIsRefused) {
  const fs::path site = preparer_site("simple");
  const auto avant = contenu_dossier(site);
  etat_projet().dossier_travail = (site / "tempcassora").generic_string();
  EXPECT_FALSE(copier_et_analyser_site());
  EXPECT_EQ(contenu_dossier(site), avant);
  EXPECT_EQ(fenetres_.messages.size(), 1u);
  EXPECT_EQ(fenetres_.appels.back(), "fermer_projet");
}

TEST_F(RouteSite, SymbolicLinksLeavingTheSiteAreNotFollowed) {
  const fs::path site = preparer_site("simple");
  const fs::path dehors = racine_ / "dehors";
  ecrire_fichier(dehors / "secret.htm", "<html><head></head><body>secret</body></html>");
  fs::create_symlink(dehors / "secret.htm", site / "secret.htm");
  fs::create_directory_symlink(dehors, site / "dossier_dehors");
  fs::create_symlink(site / "index.htm", site / "alias.htm");
  fs::create_directory_symlink(site, site / "sub/boucle");
  // Real folders beside and below the others: each is copied, breadth first.
  ecrire_fichier(site / "Autre/b.htm", "b");
  ecrire_fichier(site / "sub/fond/c.htm", "c");

  const ResultatCopie copie =
      copier_site(etat_projet().dossier_site, etat_projet().dossier_travail);
  ASSERT_TRUE(copie) << copie.erreur;
  std::vector<std::string> noms;
  for (const auto& f : copie.fichiers) noms.push_back(f.chemin_relatif);
  EXPECT_EQ(noms, (std::vector<std::string>{"Autre/b.htm", "sub/liens.htm", "sub/fond/c.htm",
                                            "alias.htm", "cadres.htm", "exclu.htm", "index.htm",
                                            "notes.txt", "sanstexte.htm", "style.css",
                                            "vide.htm"}));
  EXPECT_EQ(lire_fichier(travail_ / "sub/fond/c.htm"), "c");
  EXPECT_FALSE(fs::exists(travail_ / "secret.htm"));
  EXPECT_FALSE(fs::exists(travail_ / "dossier_dehors"));
  // A link back to a folder that holds it stays a link, relative, and is
  // never followed.
  EXPECT_TRUE(fs::is_symlink(travail_ / "sub/boucle"));
  EXPECT_EQ(fs::read_symlink(travail_ / "sub/boucle"), "..");
  ASSERT_EQ(copie.liens_dossiers.size(), 1u);
  EXPECT_EQ(copie.liens_dossiers[0].nom, "sub/boucle");
  EXPECT_TRUE(copie.liens_dossiers[0].boucle);
  EXPECT_FALSE(fs::is_symlink(travail_ / "alias.htm"));
  EXPECT_EQ(lire_fichier(travail_ / "alias.htm"), lire_fichier(site / "index.htm"));
}

TEST_F(RouteSite, CopyOverReadOnlyLeftOversAndPageTable) {
  const fs::path site = preparer_site("simple");
  ecrire_fichier(travail_ / "index.htm", "ancien");
  fs::permissions(travail_ / "index.htm", fs::perms::owner_read, fs::perm_options::replace);
  fs::permissions(site / "sub/liens.htm", fs::perms::owner_read, fs::perm_options::replace);
  const ResultatCopie copie =
      copier_site(etat_projet().dossier_site, etat_projet().dossier_travail);
  ASSERT_TRUE(copie) << copie.erreur;
  EXPECT_EQ(lire_fichier(travail_ / "index.htm"), lire_fichier(site / "index.htm"));
  EXPECT_NE(fs::status(travail_ / "sub/liens.htm").permissions() & fs::perms::owner_write,
            fs::perms::none);
  EXPECT_EQ(fs::status(site / "sub/liens.htm").permissions(), fs::perms::owner_read);

  construire_table_pages(copie.fichiers);
  ASSERT_EQ(etat_pages().nombre_pages(), 6);
  EXPECT_EQ(page(0).nom_page, "sub/liens.htm");
  EXPECT_EQ(page(0).profondeur_dossier, 1);
  EXPECT_EQ(page(0).chemin_travail, travail_.generic_string() + "/sub/liens.htm");
  EXPECT_EQ(page(0).taille_fichier, "1 Ko");
  EXPECT_EQ(page(0).date_fichier.size(), 10u);
  EXPECT_EQ(page(3).nom_page, "index.htm");
  EXPECT_EQ(page(3).profondeur_dossier, 0);
}

// The copy leaves the pages to the analysis: it only opens them, and notes
// where each is read and its copy's permissions. Afterwards the pages the
// analysis did not write are copied, and a page that cannot be copied then
// is reported as the copy reports it: the site's file, or the work folder.
TEST_F(RouteSite, PagesLeftByTheCopyAreCopiedAfterwardsWhenNotWritten) {
  const fs::path site = preparer_site("simple");
  fs::permissions(site / "exclu.htm", fs::perms(0604), fs::perm_options::replace);
  // A page's copy left by an earlier run is copied over, as before.
  ecrire_fichier(travail_ / "cadres.htm", "ancienne");
  const ResultatCopie copie =
      copier_site(etat_projet().dossier_site, etat_projet().dossier_travail, est_page_html);
  ASSERT_TRUE(copie) << copie.erreur;
  EXPECT_EQ(lire_fichier(travail_ / "cadres.htm"), lire_fichier(site / "cadres.htm"));
  EXPECT_EQ(lire_fichier(travail_ / "notes.txt"), lire_fichier(site / "notes.txt"));
  EXPECT_FALSE(fs::exists(travail_ / "index.htm"));
  EXPECT_FALSE(fs::exists(travail_ / "sub/liens.htm"));
  construire_table_pages(copie.fichiers);
  ASSERT_EQ(etat_pages().nombre_pages(), 6);
  EXPECT_EQ(page(0).chemin_source, (fs::canonical(site) / "sub/liens.htm").string());
  EXPECT_EQ(page(0).taille_fichier, "1 Ko");
  EXPECT_EQ(page(1).nom_page, "cadres.htm");
  EXPECT_EQ(page(1).chemin_source, "");
  EXPECT_EQ(page(2).nom_page, "exclu.htm");
  EXPECT_EQ(page(2).droits_copie, 0604u | 0600u);

  // The analysis wrote index.htm; the site's vide.htm has gone meanwhile.
  ecrire_fichier(travail_ / "index.htm", "ecrite");
  const std::string vide = lire_fichier(site / "vide.htm");
  fs::remove(site / "vide.htm");
  const auto& pages = etat_pages().tableau_pages;
  ResultatCopie reste =
      completer_copies_pages(pages, etat_projet().dossier_site, etat_projet().dossier_travail);
  EXPECT_FALSE(reste);
  EXPECT_EQ(reste.erreur, etat_projet().dossier_site + "vide.htm");
  EXPECT_EQ(reste.code_erreur, ENOENT);

  ecrire_fichier(site / "vide.htm", vide);
  reste = completer_copies_pages(pages, etat_projet().dossier_site, etat_projet().dossier_travail);
  ASSERT_TRUE(reste) << reste.erreur;
  EXPECT_EQ(lire_fichier(travail_ / "index.htm"), "ecrite");
  for (const char* nom : {"sub/liens.htm", "exclu.htm", "cadres.htm", "vide.htm"})
    EXPECT_EQ(lire_fichier(travail_ / nom), lire_fichier(site / nom)) << nom;
  EXPECT_EQ(fs::status(travail_ / "exclu.htm").permissions(), fs::perms(0604 | 0600));
  EXPECT_EQ(fs::last_write_time(travail_ / "exclu.htm"), fs::last_write_time(site / "exclu.htm"));

  // A work folder that cannot take a copy: a file where its folder goes.
  fs::remove_all(travail_ / "sub");
  ecrire_fichier(travail_ / "sub", "un fichier");
  reste = completer_copies_pages(pages, etat_projet().dossier_site, etat_projet().dossier_travail);
  EXPECT_FALSE(reste);
  EXPECT_EQ(reste.erreur, etat_projet().dossier_travail);
  EXPECT_EQ(reste.code_erreur, ENOTDIR);
}

// Files are copied a folder's file after another's, not in listing order;
// when several fail, the one reported is still the first in listing order
// (sub-folders before the root's own files). Here the root's file fails
// early in the copy's order and the sub-folder's last file fails too: the
// latter, first in listing order, is reported.
TEST_F(RouteSite, CopyReportsTheFirstFailureInListingOrder) {
  const fs::path site = racine_ / "plusieurs";
  for (const char* nom : {"a/1.htm", "a/2.htm", "a/3.htm", "a/4.htm", "b/1.htm", "r.htm"})
    ecrire_fichier(site / nom, nom);
  // Copies that cannot be made: a dangling link where a sub-folder's file
  // goes (its target's folder is missing: no such file), a folder where the
  // root's file goes (a folder).
  fs::create_directories(travail_ / "a");
  fs::create_symlink(racine_ / "absent/cible.htm", travail_ / "a/4.htm");
  fs::create_directories(travail_ / "r.htm");
  const ResultatCopie copie = copier_site(site.generic_string() + "/", travail_.generic_string());
  EXPECT_FALSE(copie);
  EXPECT_EQ(copie.erreur, travail_.generic_string());
  EXPECT_EQ(copie.code_erreur, ENOENT);
  // Every file of the folders before the failing one was copied.
  for (const char* nom : {"a/1.htm", "a/2.htm", "a/3.htm"})
    EXPECT_EQ(lire_fichier(travail_ / nom), nom) << nom;
}

// A worker's table holds one page under its number: that page is found, no
// other (its depth reads 0, its record is refused).
TEST(EtatPagesTable, AWorkersTableHoldsItsPageUnderItsNumber) {
  EtatPages pages;
  pages.tableau_pages.resize(1);
  pages.tableau_pages[0].profondeur_dossier = 2;
  pages.premier_numero = 7;
  EXPECT_EQ(pages.trouver(7), &pages.tableau_pages[0]);
  for (const std::int32_t autre : {0, 6, 8, -1, std::numeric_limits<std::int32_t>::min(),
                                   std::numeric_limits<std::int32_t>::max()}) {
    EXPECT_EQ(pages.trouver(autre), nullptr) << autre;
    EXPECT_EQ(pages.profondeur(autre), 0) << autre;
    EXPECT_THROW(pages.fiche(autre), std::out_of_range) << autre;
  }
  EXPECT_EQ(pages.profondeur(7), 2);
  EXPECT_EQ(&pages.fiche(7), &pages.tableau_pages[0]);
}

TEST(EstPageHtml, Extensions) {
  EXPECT_TRUE(est_page_html("a.htm"));
  EXPECT_TRUE(est_page_html("sub/a.HTML"));
  EXPECT_FALSE(est_page_html("page.shtml"));
  EXPECT_FALSE(est_page_html("page.htm.bak"));
  EXPECT_FALSE(est_page_html("htm"));
}

// ---- Values of one's own --------------------------------------------------------------

// The analysis works on the values it is handed: a project value and a page
// value of the test's own, over a copy of the same pages in a folder of their
// own, give what the program's values give (report rows, page records,
// registry order and volumes, written pages), and leave the program's values
// as they were.
TEST_F(AnalyseSite, ValuesOfItsOwnGiveWhatTheProgramsValuesGive) {
  installer_services_moteur();
  const std::vector<std::pair<std::string, std::string>> pages = {
      {"a.htm", page_simple("Un <b>deux</b> <font color=red>trois</font>")},
      {"b.htm",
       "<html><head><style>.note {color: green; font-style: italic}</style></head>"
       "<body><p class=note>Note</p><a href=\"a.htm\">lien <i>fort</i></a></body></html>"},
      {"c.htm", page_simple("<span class=note>encore</span> <u>souligne</u>")},
      {"sub/d.htm", page_simple("<font size=5 face=arial>grand</font> Un")}};
  const auto registre = [](const EtatStyles& styles) {
    std::vector<std::string> lignes;
    for (const auto& entree : styles.dico_styles)
      lignes.push_back(entree.cle + "|" + signature_style(*entree.fiche) + "|" +
                       std::to_string(entree.fiche->VOLUMEOCTETS) + "|" +
                       entree.fiche->PAGES_01_HTML);
    return lignes;
  };
  const auto fiches = [](const EtatPages& table) {
    std::vector<std::string> lignes;
    for (const auto& f : table.tableau_pages)
      lignes.push_back(f.nom_page + "|" + f.statut_page + "|" + f.trace_page + "|" +
                       f.styles_de_page + "|" + std::to_string(f.nombre_balises_texte));
    return lignes;
  };

  poser_pages(pages);
  ASSERT_TRUE(analyser_site(projet_analyse_programme(), page_analyse_programme()));
  const auto rapports_programme = fenetres_.rapports;
  const auto registre_programme = registre(etat_styles());
  const auto fiches_programme = fiches(etat_pages());
  const auto fichiers_programme = contenu_dossier(travail_);

  const fs::path travail = racine_ / "autre";
  fs::create_directories(travail / "CSScassora");
  for (const auto& [nom, texte] : pages) ecrire_fichier(travail / nom, texte);
  ProjetAnalyse projet;
  projet.projet = etat_projet();
  projet.projet.dossier_travail = travail.generic_string();
  projet.pages = etat_pages();
  for (auto& fiche : projet.pages.tableau_pages) {
    fiche_page neuve;  // as the table was built, before any analysis
    neuve.nom_page = fiche.nom_page;
    neuve.chemin_travail = projet.projet.dossier_travail + "/" + fiche.nom_page;
    neuve.profondeur_dossier = fiche.profondeur_dossier;
    neuve.taille_fichier = fiche.taille_fichier;
    neuve.date_fichier = fiche.date_fichier;
    fiche = std::move(neuve);
  }
  PageAnalyse page;
  fenetres_.rapports.clear();
  ASSERT_TRUE(analyser_site(projet, page));

  EXPECT_EQ(fenetres_.rapports, rapports_programme);
  EXPECT_EQ(registre(projet.styles), registre_programme);
  EXPECT_EQ(fiches(projet.pages), fiches_programme);
  EXPECT_EQ(contenu_dossier(travail), fichiers_programme);
  EXPECT_EQ(registre(etat_styles()), registre_programme);
  EXPECT_EQ(fiches(etat_pages()), fiches_programme);
}

}  // namespace
}  // namespace cassora::test
