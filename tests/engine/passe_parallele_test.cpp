// Pages analysed ahead of their turn on workers give exactly what a run on
// one thread gives: report rows, page records, registry order, numbers and
// volumes, the run's lists and flags, and every byte written.
#include "engine/passe_parallele.h"

#include <gtest/gtest.h>

#if defined(__linux__)
#include <sched.h>
#endif

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "../../bench/site_genere.h"
#include "analyse_outils.h"
#include "corpus_pages.h"
#include "engine/analyse_site.h"
#include "engine/services_moteur.h"
#include "engine/substitution_images.h"
#include "site/core/analyse_programme.h"
#include "site/core/copie_site.h"
#include "site/core/scan_site.h"

namespace cassora::test {
namespace {

using Pages = std::vector<std::pair<std::string, std::string>>;

// Everything a run leaves that a reader of the project can see.
struct Bilan {
  std::vector<FenetresEnregistreuses::LigneRapport> rapports;
  std::vector<std::string> registre;
  std::vector<std::string> fiches;
  std::map<std::string, std::string> fichiers;
  std::map<std::string, unsigned> droits;  // of every file written
  std::string copies_apercu;
  bool limite_depassee = false;
  std::int32_t dernier_numero_element = 0;
  bool reussi = false;
  std::vector<QString> messages;
  bool operator==(const Bilan&) const = default;
};

class PasseParallele : public AnalyseTest {
 protected:
  void SetUp() override {
    AnalyseTest::SetUp();
    site_ = poser_dossier_site();
  }

  // Analyses the pages on `fils` threads: from scratch, or after a run of
  // the pages of `avant_` on one thread, in the state that run left.
  Bilan analyser(const Pages& pages, int fils) {
    vider_moteur();
    installer_services_moteur();
    if (!avant_.empty()) {
      lancer(avant_, 1);
      installer_services_moteur();
    }
    return lancer(pages, fils);
  }

  Bilan lancer(const Pages& pages, int fils) {
    etat_projet().dossier_site = site_.generic_string() + "/";
    etat_projet().dossier_travail = travail_.generic_string();
    if (!ancienne_feuille_.empty()) {
      etat_projet().ancien_projet = true;
      etat_projet().chemin_ancienne_feuille = ancienne_feuille_;
    }
    fs::remove_all(travail_);
    fs::create_directories(travail_ / "CSScassora");
    if (copie_ == Copie::posee) {
      poser_pages(pages);
    } else {
      // The pages in the site folder, copied into the work folder as the
      // processing window copies them: whole, or left to the analysis.
      for (const auto& [nom, texte] : pages)
        if (!fs::exists(site_ / nom)) ecrire_fichier(site_ / nom, texte);
      const ResultatCopie copie =
          copier_site(etat_projet().dossier_site, etat_projet().dossier_travail,
                      copie_ == Copie::laissee ? est_page_html : nullptr);
      EXPECT_TRUE(copie) << copie.erreur;
      construire_table_pages(copie.fichiers);
    }
    if (!page_cassee_.empty()) {  // a working copy that cannot be read
      fs::remove(travail_ / page_cassee_);
      fs::create_directories(travail_ / page_cassee_);
    }
    if (!copie_cassee_.empty())  // a copy that cannot be written: a folder stands there
      fs::create_directories(travail_ / copie_cassee_);
    ProjetAnalyse& projet = projet_analyse_programme();
    PageAnalyse& page = page_analyse_programme();
    projet.fils_analyse = fils;
    projet.pages_par_fil = pages_par_fil_;
    projet.retenir_departs = retenir_departs_;
    const Preferences* preferences_programme = projet.preferences;
    projet.preferences = &preferences_;
    // Placeholders drawn as small files, as the window-side drawing does.
    installer_dessin_images(projet, page, [](const DemandeImage& d) {
      ecrire_fichier(d.chemin, std::to_string(d.largeur) + "x" + std::to_string(d.hauteur));
      return true;
    });
    fenetres_.rapports.clear();
    fenetres_.messages.clear();
    if (echec_lent_) {
      // The pass of the page that holds an hr tag fails, slowly: the
      // workers meanwhile analyse and write the pages after it.
      services_page().traiter_balise = [](ProjetAnalyse& p, PageAnalyse& a, int n) {
        services_page_par_defaut().traiter_balise(p, a, n);
        if (a.balayage.balise_normalisee.texte_b == "hr") {
          std::this_thread::sleep_for(std::chrono::milliseconds(30));
          throw std::runtime_error("echec");
        }
      };
    }

    Bilan b;
    b.reussi = analyser_site(projet, page);
    if (b.reussi) {
      const ResultatCopie reste = completer_copies_pages(
          projet.pages.tableau_pages, etat_projet().dossier_site, etat_projet().dossier_travail);
      EXPECT_TRUE(reste) << reste.erreur;
    }
    if (echec_lent_) services_page().traiter_balise = services_page_par_defaut().traiter_balise;
    b.rapports = fenetres_.rapports;
    b.messages = fenetres_.messages;
    for (const auto& e : projet.styles.dico_styles)
      b.registre.push_back(e.cle + "|" + signature_style(*e.fiche) + "|" +
                           std::to_string(e.fiche->VOLUMEOCTETS) + "|" + e.fiche->PAGES_01_HTML +
                           "|" + (e.fiche->NOUVEAU ? "N" : "-"));
    for (const auto& f : projet.pages.tableau_pages)
      b.fiches.push_back(f.nom_page + "|" + f.statut_page + "|" + f.trace_page + "|" +
                         f.styles_de_page + "|" + std::to_string(f.nombre_balises_texte) + "|" +
                         (f.avec_copie_apercu ? "A" : "-") + f.nom_copie_apercu);
    b.fichiers = contenu_dossier(travail_);
    for (const auto& [nom, texte] : b.fichiers) {
      struct stat infos {};
      ::stat((travail_ / nom).c_str(), &infos);
      b.droits[nom] = infos.st_mode & 07777;
    }
    b.copies_apercu = page.passe.liste_copies_apercu;
    b.limite_depassee = page.passe.limite_depassee_site;
    b.dernier_numero_element = page.texte_runs.dernier_numero_element;
    prises_en_avance_ = page.passe.pages_prises_en_avance;
    installer_dessin_images(projet, page, {});
    projet.preferences = preferences_programme;
    projet.fils_analyse = 0;
    projet.pages_par_fil = 8;
    projet.retenir_departs = true;
    return b;
  }

  // One thread, then 2, 3, 4 and 8: the same in every respect.
  void comparer(const Pages& pages) {
    const Bilan un = analyser(pages, 1);
    const bool reussira = page_cassee_.empty() && copie_cassee_.empty() && !echec_lent_;
    ASSERT_EQ(un.reussi, reussira);
    for (const int fils : {2, 3, 4, 8}) {
      const Bilan plusieurs = analyser(pages, fils);
      // Most pages must come from the workers, or the comparison shows nothing.
      if (reussira && compter_avance_) {
        EXPECT_GT(prises_en_avance_, static_cast<int>(pages.size()) / 3) << fils << " threads";
      }
      EXPECT_EQ(plusieurs.reussi, un.reussi) << fils << " threads";
      std::printf("%d threads: %d of %zu pages taken ahead\n", fils, prises_en_avance_, pages.size());
      EXPECT_EQ(plusieurs.rapports, un.rapports) << fils << " threads";
      EXPECT_EQ(plusieurs.registre, un.registre) << fils << " threads";
      EXPECT_EQ(plusieurs.fiches, un.fiches) << fils << " threads";
      EXPECT_TRUE(plusieurs.fichiers == un.fichiers) << fils << " threads: written files differ";
      EXPECT_EQ(plusieurs.droits, un.droits) << fils << " threads";
      EXPECT_EQ(plusieurs.copies_apercu, un.copies_apercu) << fils << " threads";
      EXPECT_EQ(plusieurs.limite_depassee, un.limite_depassee) << fils << " threads";
      EXPECT_EQ(plusieurs.dernier_numero_element, un.dernier_numero_element) << fils << " threads";
      EXPECT_EQ(plusieurs.messages, un.messages) << fils << " threads";
    }
  }

  // How the pages reach the work folder: written there (the page table
  // built over them), or from the site folder through the copy, which
  // copies them or leaves them to the analysis.
  enum class Copie { posee, copiee, laissee };
  Copie copie_ = Copie::posee;
  fs::path site_;
  Preferences preferences_;
  int prises_en_avance_ = 0;
  std::string page_cassee_;
  std::string copie_cassee_;
  bool echec_lent_ = false;  // the pass of a page with an hr tag fails, slowly
  std::string ancienne_feuille_;  // the former sheet, for a former project
  Pages avant_;                   // pages analysed by a run before the one compared
  bool compter_avance_ = true;    // most pages must come from the workers
  bool retenir_departs_ = false;  // the workers always go ahead again
  int pages_par_fil_ = 1;         // small sites go to the workers too
};

std::string page_html(const std::string& tete, const std::string& corps) {
  return "<html><head><title>t</title>" + tete + "</head><body>" + corps + "</body></html>";
}

// A site where every thing a page can leave to the pages after it happens,
// early and late: styles created by first use, class rules in style blocks
// (the same block again, and a new one), linked sheets met first and again
// (one missing), preview copies whose names collide, placeholders drawn
// once, a table left open, frameset, excluded and empty pages, a page over
// the text-tag limit and a class naming a generated style.
Pages site_varie() {
  Pages pages;
  const char* couleurs[] = {"red", "green", "blue", "#123456", "#FFCC00", "navy", "teal"};
  for (int i = 0; i < 60; ++i) {
    const std::string n = std::to_string(i);
    const std::string couleur = couleurs[(i * 3) % 7];
    const std::string texte = "<p>Texte " + n + " <font color=\"" + couleur + "\">en couleur <b>" +
                              n + "</b></font> <a href=\"p1.htm\">lien <i>" + n + "</i></a></p>";
    std::string page;
    switch (i % 12) {
      case 0: page = page_html("", texte + "<font size=" + std::to_string(1 + i / 12) + ">taille</font> <span class=note>classe d'une page avant</span> <p class=c" + std::to_string(i - 3) + ">classe de la page 9 avant</p> <u>un</u> <s>deux</s> <u>un encore</u>"); break;
      case 1: page = page_html("<style>.note {color: green; font-style: italic}</style>", texte + "<p class=note>note</p>"); break;
      case 2: page = page_html("<link rel=stylesheet href=\"css/site.css\">", texte + "<p class=fond>fond</p>"); break;
      case 3: page = page_html("<script>var x = 1;</script>", texte + "<img src=\"http://ailleurs/x.gif\" width=40 height=20>"); break;
      case 4: page = page_html("", texte + "<table><tr><td>ouverte <font color=maroon>cellule</font>"); break;
      case 5: page = page_html("<link rel=stylesheet href=\"css/absente.css\">", texte); break;
      case 6: page = "<html><head></head><frameset><frame src=\"a.htm\"></frameset></html>"; break;
      case 7: page = "pas une page " + n; break;
      case 8: page = page_html("", "<img src=\"a.gif\"> <span class=style" + std::to_string(i / 2) + ">nom d'un style " + n + "</span> <font color=\"#" + std::to_string(100000 + i) + "\">neuf</font>"); break;
      case 9: page = page_html("<style>.c" + n + " {font-weight: bold}</style>", texte + "<span class=c" + n + ">gras</span> <span class=style2>deux</span>"); break;
      case 10: {
        std::string long_texte;
        for (int k = 0; k < 12; ++k) long_texte += "<b>" + std::to_string(k) + "</b> <i>x</i> ";
        page = page_html("", texte + long_texte);
        break;
      }
      default: page = page_html("<script src=\"http://ailleurs/s.js\"></script>", texte + "<applet code=\"http://ailleurs/a.class\" width=30 height=30>texte d'applet</applet> apres"); break;
    }
    const std::string nom = i == 3 ? "a.htm" : i == 15 ? "axw.htm" : i % 5 == 0 ? "sub/p" + n + ".htm" : "p" + n + ".htm";
    pages.emplace_back(nom, page);
  }
  return pages;
}

TEST_F(PasseParallele, SiteOfEveryKindGivesWhatOneThreadGives) {
  ecrire_fichier(site_ / "css/site.css", ".fond {background-color: yellow} a {color: #123456}");
  preferences_.limite_balises_texte = 20;
  comparer(site_varie());
}

// Whole pages that leave the next one nothing of their own: the workers'
// first pages, analysed ahead before any page ended, are taken all the
// same, none left to its turn.
TEST_F(PasseParallele, WholePagesAreAllTakenFromTheWorkers) {
  Pages pages;
  for (int i = 0; i < 40; ++i)
    pages.emplace_back("p" + std::to_string(i) + ".htm",
                       page_html("", "<p>Texte <b>" + std::to_string(i) +
                                         "</b> <font color=red>rouge</font></p>"));
  comparer(pages);
  for (const int fils : {2, 4, 8}) {
    analyser(pages, fils);
    EXPECT_EQ(prises_en_avance_, 40) << fils << " threads";
  }
}

// Pages the copy leaves to the analysis, which reads them in the site
// folder and writes their working copies: the same run, on every number of
// threads, as when the copy copied them, down to the copies' permissions;
// the copies the analysis does not write (excluded pages, frames) are made
// afterwards, keeping the site file's date. The site has a page named as
// another page's preview copy, which the analysis writes only later.
TEST_F(PasseParallele, PagesLeftToTheAnalysisGiveWhatTheirCopyGives) {
  ecrire_fichier(site_ / "css/site.css", ".fond {background-color: yellow} a {color: #123456}");
  preferences_.limite_balises_texte = 20;
  const Pages pages = site_varie();
  for (const auto& [nom, texte] : pages) ecrire_fichier(site_ / nom, texte);
  // Pages with permissions of their own, which a new file would not get;
  // an excluded page ("pas une page") with others, and an old date.
  for (const auto& [nom, texte] : pages)
    fs::permissions(site_ / nom, fs::perms(0640), fs::perm_options::replace);
  ASSERT_EQ(pages[1].first, "p1.htm");
  ASSERT_EQ(pages[7].first, "p7.htm");
  fs::permissions(site_ / "p7.htm", fs::perms(0404), fs::perm_options::replace);
  const auto date = fs::file_time_type::clock::now() - std::chrono::hours(24 * 365);
  fs::last_write_time(site_ / "p7.htm", date);

  copie_ = Copie::copiee;
  const Bilan copiee = analyser(pages, 1);
  ASSERT_TRUE(copiee.reussi);
  EXPECT_EQ(copiee.droits.at("p1.htm"), 0640u);
  EXPECT_EQ(copiee.droits.at("p7.htm"), 0604u);
  EXPECT_EQ(copiee.fichiers.at("p7.htm"), pages[7].second);
  ASSERT_EQ(pages[15].first, "axw.htm");
  EXPECT_NE(copiee.fichiers.at("axw.htm"), pages[15].second);  // analysed, not a preview copy
  EXPECT_TRUE(copiee.fichiers.contains("axwxw.htm"));

  copie_ = Copie::laissee;
  comparer(pages);
  const Bilan laissee = analyser(pages, 1);
  EXPECT_EQ(laissee, copiee);
  EXPECT_EQ(fs::last_write_time(travail_ / "p7.htm"), fs::last_write_time(site_ / "p7.htm"));
}

// A class naming a style that a page shortly before creates, or the page
// itself before it: a worker that analysed the page before the style
// existed must leave it to its turn.
TEST_F(PasseParallele, ClassNamingAStyleCreatedJustBeforeGivesWhatOneThreadGives) {
  Pages pages = site_varie();
  pages[22].second = page_html("", "<p>Une <font color=\"#ABCDEF\">couleur neuve</font></p>");
  pages[23].second = page_html("", "<p>Sans classe</p>");
  const Bilan un = analyser(pages, 1);
  ASSERT_TRUE(un.reussi);
  std::string cle;  // the style page 22 creates
  for (const std::string& ligne : un.registre)
    if (ligne.find("#abcdef") != std::string::npos) cle = ligne.substr(1, ligne.find('|') - 1);
  ASSERT_FALSE(cle.empty());
  pages[23].second = page_html("", "<p>Avant <span class=" + cle + ">nomme</span> apres</p>");
  comparer(pages);
  // The same name on the page that makes the style, after the text that
  // makes it.
  pages[23].second = page_html("", "<p>Sans classe</p>");
  pages[22].second =
      page_html("", "<p>Une <font color=\"#ABCDEF\">couleur neuve</font> <span class=" + cle +
                        ">nomme</span></p>");
  compter_avance_ = false;
  comparer(pages);
}

// A style block after the text that made a page's new style, giving a
// rule to a class of the name that style took: on one thread the name did
// not have to avoid the class yet, so the page is analysed in its turn.
TEST_F(PasseParallele, ClassRuleAfterTheTextNamingItsNewStyleGivesWhatOneThreadGives) {
  Pages pages;
  for (int i = 0; i < 40; ++i) {
    const std::string classe = "style" + std::to_string(i + 1);
    pages.emplace_back(
        "p" + std::to_string(i) + ".htm",
        page_html("", "<p><font color=\"#" + std::to_string(100000 + i) +
                          "\">neuf</font></p><style>." + classe +
                          " { font-weight: bold }</style><p class=\"" + classe + "\">gras</p>"));
  }
  compter_avance_ = false;
  comparer(pages);
}

// Every page with classes named as the program names its styles (.style1,
// .style2, as web editors numbered them page by page), some in other
// letter case or with a leading zero, and now and then a class of a name
// new styles may yet take: a page whose names its new styles cannot take
// goes ahead.
TEST_F(PasseParallele, PagesNamingTheirClassesAsStylesGiveWhatOneThreadGives) {
  Pages pages;
  for (int i = 0; i < 60; ++i) {
    const std::string n = std::to_string(i);
    std::string regles =
        ".style1 { color: #" + std::to_string(100000 + i % 9) +
        " } .style2 { font-weight: bold } .style3 { font-size: " + std::to_string(8 + i % 4) +
        "pt } ";
    std::string corps = "<p class=\"style1\">Texte " + n + " <font color=\"#" +
                        std::to_string(200000 + i) +
                        "\">neuf</font> <span class=\"style2\">x</span>"
                        "</p><p class=\"style3\">fin</p>";
    if (i % 11 == 4) corps += "<p class=\"Style2\">autre casse</p><p class=\"style02\">zero</p>";
    if (i % 7 == 5) corps += "<p class=\"style" + std::to_string(i + 4) + "\">peut-etre</p>";
    pages.emplace_back("p" + n + ".htm", page_html("<style>" + regles + "</style>", corps));
  }
  comparer(pages);
}

// A page that cannot be read ends the run on it, with its name, and the
// pages after it that the workers had analysed are left as they were.
TEST_F(PasseParallele, PageThatCannotBeReadEndsTheRunAsOnOneThread) {
  ecrire_fichier(site_ / "css/site.css", ".fond {background-color: yellow}");
  Pages pages = site_varie();
  for (auto& [nom, texte] : pages)
    if (texte.find("<frameset") == std::string::npos && texte.find("<html") != std::string::npos)
      texte = page_html("", "<p>Texte <b>gras</b> <font color=red>rouge</font></p>");
  page_cassee_ = pages[41].first;
  comparer(pages);
  const Bilan b = analyser(pages, 4);
  EXPECT_FALSE(b.reussi);
  ASSERT_EQ(b.messages.size(), 1u);
  EXPECT_TRUE(b.messages[0].contains(QString::fromStdString(page_cassee_)));
  EXPECT_EQ(b.fichiers.at(pages[45].first), pages[45].second);
}

// A page whose pass fails late, once the workers have analysed and written
// pages after it: the run ends on it as on one thread, and their working
// copies are put back as they were read, with the program's badge in every
// other one (their pass cut it out, the user not allowing it).
TEST_F(PasseParallele, PagesWrittenAheadOfAPageThatFailsArePutBackAsRead) {
  preferences_.lien_badge_autorise = false;
  const std::string badge =
      texte_depart_badge() + "CSScassora/cassora.png\" alt=\"cassora\"></a></div>";
  Pages pages;
  for (int i = 0; i < 60; ++i) {
    const std::string n = std::to_string(i);
    pages.emplace_back("p" + n + ".htm",
                       page_html("", "<p>Texte <b>" + n + "</b> <font color=red>rouge</font></p>" +
                                         (i % 2 == 0 ? badge : std::string()) +
                                         (i == 20 ? "<hr>" : "")));
  }
  echec_lent_ = true;
  comparer(pages);
  const Bilan b = analyser(pages, 4);
  ASSERT_EQ(b.messages.size(), 1u);
  EXPECT_TRUE(b.messages[0].contains(QStringLiteral("p20.htm")));
  for (int i = 21; i < 60; ++i) EXPECT_EQ(b.fichiers.at(pages[i].first), pages[i].second) << i;

  // Pages read in the site: the copies written ahead go, none is left as
  // the analysis wrote it (the project closes; nothing copies the pages).
  copie_ = Copie::laissee;
  const Bilan laissee = analyser(pages, 4);
  ASSERT_EQ(laissee.messages, b.messages);
  for (int i = 21; i < 60; ++i) EXPECT_FALSE(laissee.fichiers.contains(pages[i].first)) << i;
}

// Every page linking a sheet of its own, some in a sub-folder, one sheet
// missing, one linked twice, one empty; sheets shared by several pages
// and met first on a page the workers analysed ahead; a large sheet,
// which the pages read in their turn; and a sheet of
// classes named as the program names its styles, linked in the body after
// the text that made a new style: a page that read a sheet first goes
// ahead, its copy written in its turn unless a page before it read the
// sheet first.
TEST_F(PasseParallele, PagesLinkingSheetsOfTheirOwnGiveWhatOneThreadGives) {
  Pages pages;
  for (int i = 0; i < 40; ++i) {
    const std::string n = std::to_string(i);
    const std::string dossier = i % 4 == 0 ? "sub/" : "";
    const std::string haut = i % 4 == 0 ? "../" : "";
    if (i != 7)
      ecrire_fichier(site_ / ("css/p" + n + ".css"),
                     i == 9
                         ? std::string()
                         : ".c" + n + " { color: #" + std::to_string(100000 + i * 7) +
                               " } td { font-weight: bold } @media print { p { color: black } }");
    std::string tete = "<link rel=\"stylesheet\" href=\"" + haut + "css/p" + n + ".css\">";
    if (i % 11 == 3) tete += tete;
    if (i >= 12)
      tete +=
          "<link rel=stylesheet href=\"" + haut + "css/commun" + std::to_string(i % 3) + ".css\">";
    if (i >= 30) tete += "<link rel=stylesheet href=\"" + haut + "css/grande.css\">";
    std::string corps = "<p class=\"c" + n + "\">Texte <font color=\"#" +
                        std::to_string(200000 + i % 5) +
                        "\">en <b>gras</b></font></p><table><tr><td>cellule</td></tr></table>";
    if (i % 13 == 6)
      corps += "<p><font color=\"#ABC" + n + "\">neuf</font></p><link rel=stylesheet href=\"" +
               haut + "css/corps.css\"><p><span class=\"style" + std::to_string(i / 2) +
               "\">nomme</span></p>";
    pages.emplace_back(dossier + "p" + n + ".htm", page_html(tete, corps));
  }
  std::string corps;
  for (int k = 1; k < 40; ++k) corps += ".style" + std::to_string(k) + " { font-style: italic } ";
  ecrire_fichier(site_ / "css/corps.css", corps);
  ecrire_fichier(site_ / "css/grande.css", "/* " + std::string(80 * 1024, 'x') +
                                               " */ .c31 { font-weight: bold } td { color: red }");
  for (int k = 0; k < 3; ++k)
    ecrire_fichier(site_ / ("css/commun" + std::to_string(k) + ".css"),
                   ".c" + std::to_string(20 + k) + " { font-style: italic } p { color: #00" +
                       std::to_string(k) + "000 }");
  comparer(pages);
  // A sheet whose copy cannot be written ends the run on the first page
  // that reads it, as on one thread.
  copie_cassee_ = "css/commun1.css";
  compter_avance_ = false;
  comparer(pages);
}

// A former project: its sheet's styles are credited and the pages' new
// styles made as on one thread, also where the sheet, edited by hand,
// holds class names like the marks of a worker's new styles or holding the
// "*" of the page records (such rules make no style).
TEST_F(PasseParallele, FormerProjectGivesWhatOneThreadGives) {
  const fs::path feuille = site_ / "CSScassora/cassora.css";
  const std::string declarations =
      " {font-size: 12px; font-weight: normal; font-style: normal; text-decoration: none; "
      "font-family: arial; color: ";
  ecrire_fichier(feuille, "body {font-family: Arial; font-size: 12px; color: #000000}\n"
                          ".style1" + declarations + "#FF0000}\n"
                          ".\x01x" + declarations + "#00FF00}\n" +
                          std::string(".\x01") + "2\x02" + declarations + "#0000FF}\n"
                          ".a**b" + declarations + "#FFFF00}\n");
  ancienne_feuille_ = feuille.generic_string();
  Pages pages;
  for (int i = 0; i < 40; ++i) {
    const std::string n = std::to_string(i);
    std::string neufs = "<font color=\"#" + std::to_string(100000 + i) + "\">neuf " + n + "</font>";
    if (i == 20) neufs += " <font color=\"#ABCDE1\">un</font> <font color=\"#ABCDE2\">deux</font>";
    pages.emplace_back("p" + n + ".htm",
                       page_html("<link rel=stylesheet href=\"CSScassora/cassora.css\">",
                                 "<p><font color=\"#FF0000\" face=Arial>rouge</font> "
                                 "<font color=\"#00FF00\" face=Arial>vert</font> "
                                 "<font color=\"#FFFF00\" face=Arial>jaune</font> " +
                                     neufs + "</p>"));
  }
  comparer(pages);
}

// A second run on the same program state: the signature index the first
// run's sheet left names styles by keys that this run gives, in another
// order, to other formattings (or not yet). A worker that met such a key
// not given yet must not be taken as having looked it up in vain: its
// page's turn looks the formatting up again, as one thread does.
TEST_F(PasseParallele, RunAfterAnotherGivesWhatOneThreadGives) {
  avant_ = site_varie();
  Pages pages(avant_.rbegin(), avant_.rend());
  for (std::size_t i = 0; i < pages.size(); ++i) pages[i].first = "r" + std::to_string(i) + ".htm";
  comparer(pages);
}

// The benchmarks' generated site, small, with few and with many distinct
// colours: with many, nearly every page creates styles the workers' copies
// lack, some of them created by the pages just before it too; and a second
// run meets the whole index of the first.
TEST_F(PasseParallele, GeneratedSiteOfFewAndManyStylesGivesWhatOneThreadGives) {
  for (const int couleurs : {16, 1024}) {
    SCOPED_TRACE(couleurs);
    Pages pages;
    for (int i = 0; i < 48; ++i)
      pages.emplace_back(bench::nom_page_generee(i),
                         bench::generer_page(2000 + static_cast<std::size_t>(i % 5) * 1500, i,
                                             couleurs));
    comparer(pages);
    avant_ = pages;
    comparer(pages);
    avant_.clear();
  }
}

// More cores than the site has shares of eight pages, as on a machine of
// many cores: the site runs on as many threads as it has shares, not on one
// alone, and gives what one thread gives.
TEST_F(PasseParallele, SiteOfFewSharesForManyCoresGoesAheadOnFewerThreads) {
  pages_par_fil_ = 8;
  Pages pages;
  for (int i = 0; i < 48; ++i)
    pages.emplace_back(bench::nom_page_generee(i),
                       bench::generer_page(2000 + static_cast<std::size_t>(i % 5) * 1500, i, 16));
  const Bilan un = analyser(pages, 1);
  const Bilan plusieurs = analyser(pages, 64);
  EXPECT_GT(prises_en_avance_, 24);
  EXPECT_EQ(plusieurs, un);
}

// Every page with a style block of its own, as web editors wrote them, its
// class used by its paragraphs: each page's new class rule is registered in
// its turn, and the pages go ahead, with the workers held back when starts
// do not pay for themselves.
TEST_F(PasseParallele, PagesEachWithTheirOwnStyleBlockGiveWhatOneThreadGives) {
  Pages pages;
  for (int i = 0; i < 40; ++i)
    pages.emplace_back("p" + std::to_string(i) + ".htm",
                       page_html("<style>.c" + std::to_string(i) + " { color: #" +
                                     std::to_string(100000 + i * 7) + " }</style>",
                                 "<p class=\"c" + std::to_string(i) + "\">Texte <font color=\"#" +
                                     std::to_string(200000 + i) + "\">en <b>gras</b></font></p>"));
  retenir_departs_ = true;
  compter_avance_ = false;
  comparer(pages);
}

// The same class names in every page's style block, each page giving them
// rules of its own, as web editors numbered them page by page (.titre1,
// .titre2): each page's rules start afresh, so the pages go ahead; a page
// that leans on the rule an earlier page gave is analysed in its turn.
TEST_F(PasseParallele, PagesGivingTheSameClassesRulesOfTheirOwnGiveWhatOneThreadGives) {
  Pages pages;
  for (int i = 0; i < 60; ++i) {
    std::string regles = ".titre1 { color: #" + std::to_string(100000 + i % 9) +
                         " } .titre2 { font-weight: bold; font-size: " + std::to_string(8 + i % 5) +
                         "pt } ";
    if (i % 10 == 7) regles = ".titre2 { font-style: italic } ";  // .titre1 as a page before left it
    pages.emplace_back("p" + std::to_string(i) + ".htm",
                       page_html("<style>" + regles + "</style>",
                                 "<p class=\"titre1\">Texte " + std::to_string(i) +
                                     " <span class=\"titre2\">suite</span></p>"));
  }
  comparer(pages);
}

// Style blocks whose classes other pages lean on: a page using the class of
// a page shortly before it, a page giving an earlier page's class a rule of
// its own, a class named as a generated style, a class kept whole by its
// selector, a link class rule. Pages whose new classes no page before them
// used go ahead; the others are analysed again in their turn.
TEST_F(PasseParallele, PagesSharingTheClassesOfTheirStyleBlocksGiveWhatOneThreadGives) {
  Pages pages;
  for (int i = 0; i < 60; ++i) {
    const std::string k = "k" + std::to_string(i);
    std::string regles = "." + k + " { color: #" + std::to_string(100000 + i * 7) + " } ";
    std::string corps = "<p class=\"" + k + "\">Texte <font color=\"#" +
                        std::to_string(200000 + i % 7) + "\">en <b>gras</b></font></p>";
    if (i % 7 == 3) corps += "<p class=\"k" + std::to_string(i - 2) + "\">celle d'avant</p>";
    if (i % 11 == 5) regles += ".k" + std::to_string(i - 4) + " { font-style: italic } ";
    if (i % 13 == 6) regles += ".style" + std::to_string(i / 6) + " { font-weight: bold } ";
    if (i % 17 == 8) regles += "." + k + " > span { color: red } ";
    if (i % 9 == 4) {
      regles += "a." + k + ":hover { color: #00FF00 } ";
      corps += "<a class=\"" + k + "\" href=\"p0.htm\">un lien</a>";
    }
    pages.emplace_back("p" + std::to_string(i) + ".htm",
                       page_html("<style>" + regles + "</style>", corps));
  }
  comparer(pages);
}

// When the workers go ahead again after a drop: an early drop alone holds
// nothing back, nor does a start that paid for itself; two starts in a row
// that did not hold the pages in their turn until the next start would be
// an eighth of their time, longer when the registry grew since the start
// and after each further such start.
TEST(PeseeDeparts, HoldsThePagesInTheirTurnAfterStartsThatDidNotPay) {
  struct Depart {
    int pris;           // pages taken ahead before its drop
    std::size_t styles;  // the registry's size at the start
  };
  struct Cas {
    const char* nom;
    std::vector<Depart> departs;  // each: start 4 ms, drop 1 ms, pages in their turn of 1 ms
    std::size_t styles_ensuite;
    int en_son_tour;  // pages in their turn held after the last drop (0: none)
  };
  const std::vector<Cas> cas = {
      {"one early drop", {{0, 0}}, 0, 0},
      {"two drops in a row", {{0, 0}, {0, 0}}, 0, 40},
      {"a start that paid in between", {{0, 0}, {100, 0}}, 0, 0},
      {"three in a row", {{0, 0}, {0, 0}, {0, 0}}, 0, 80},
      {"the registry four times larger", {{0, 0}, {0, 2000}}, 8000, 160},
      {"a small registry grown", {{0, 0}, {0, 10}}, 900, 40},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    PeseeDeparts pesee(8);
    int tenues = 0;
    for (const Depart& d : c.departs) {
      pesee.depart(d.styles);
      pesee.premiere_page(0.004);
      for (int i = 0; i < d.pris; ++i) pesee.prise();
      pesee.abandon(0.001);
      pesee.page_en_son_tour(0.001);  // the dropped page
      tenues = 0;
      while (pesee.attendre(c.styles_ensuite) && tenues < 1000) {
        pesee.page_en_son_tour(0.001);
        ++tenues;
      }
    }
    // The dropped page itself is one of the pages in their turn.
    EXPECT_EQ(tenues == 0 ? 0 : tenues + 1, c.en_son_tour);
  }
}

// The fixture sites of the end-to-end tests, each as eight copies of it in
// one site (so that the workers have pages to take): its pages as the run's
// pages, its other files (sheets, images) in the site folder.
TEST_F(PasseParallele, FixtureSitesGiveWhatOneThreadGives) {
  // Many of some sites' pages are analysed in their turn (sheets of their
  // own, say), which is compared too.
  compter_avance_ = false;
  const fs::path donnees = CASSORA_TEST_DATA;
  for (const char* nom : {"sites/classes_par_page", "sites/parcours", "sites/parcours_local",
                          "sites/rendu", "sites/simple", "site_formats"}) {
    SCOPED_TRACE(nom);
    const fs::path racine = donnees / nom;
    ASSERT_TRUE(fs::is_directory(racine));
    fs::remove_all(site_);
    Pages pages;
    for (const auto& entree : fs::recursive_directory_iterator(racine)) {
      if (!entree.is_regular_file()) continue;
      const std::string relatif = fs::relative(entree.path(), racine).generic_string();
      const std::string extension = entree.path().extension().string();
      const std::string octets = lire_octets(entree.path());
      for (int copie = 0; copie < 8; ++copie) {
        const std::string nom = (copie == 0 ? "" : "c" + std::to_string(copie) + "/") + relatif;
        if (extension == ".htm" || extension == ".html")
          pages.emplace_back(nom, octets);
        else
          ecrire_fichier(site_ / nom, octets);
      }
    }
    std::sort(pages.begin(), pages.end());
    comparer(pages);
  }
}

TEST_F(PasseParallele, HostileCorpusAsOneSiteGivesWhatOneThreadGives) {
  const auto fichiers = pages_du_corpus();
  if (fichiers.empty()) GTEST_SKIP() << "corpus not found: " << dossier_corpus();
  Pages pages;
  for (std::size_t i = 0; i < fichiers.size(); ++i)
    pages.emplace_back("c" + std::to_string(i) + ".htm", lire_octets(fichiers[i]));
  comparer(pages);
}

// Tasks spread over the cores, by new threads or by a run's workers: every
// task runs once when none fails; when some fail, the lowest failing index
// is the answer, whatever the order the threads met them in (new threads
// start no task after a failure; a run's workers do them all).
using Executeur =
    std::function<std::size_t(std::size_t, const std::function<bool(std::size_t)>&)>;

void verifier_executeur(const Executeur& executer, bool toutes_faites) {
  struct Cas {
    std::size_t nombre;
    std::vector<std::size_t> echecs;
    std::size_t attendu;
  };
  for (const Cas& cas : {Cas{0, {}, 0}, Cas{1, {}, 1}, Cas{5, {}, 5}, Cas{1000, {}, 1000},
                         Cas{1000, {999}, 999}, Cas{1000, {700, 3, 400}, 3}, Cas{10, {0}, 0}}) {
    std::vector<std::atomic<int>> passages(cas.nombre);
    const std::size_t premier = executer(cas.nombre, [&](std::size_t i) {
      ++passages[i];
      return std::find(cas.echecs.begin(), cas.echecs.end(), i) == cas.echecs.end();
    });
    EXPECT_EQ(premier, cas.attendu) << cas.nombre;
    for (std::size_t i = 0; i < cas.nombre; ++i) {
      EXPECT_LE(passages[i].load(), 1) << i;
      if (i < cas.attendu || toutes_faites) {
        EXPECT_EQ(passages[i].load(), 1) << i;
      }
    }
  }
}

TEST(ExecuterEnParallele, RunsEveryTaskOnceAndAnswersTheFirstFailure) {
  verifier_executeur(
      [](std::size_t nombre, const std::function<bool(std::size_t)>& tache) {
        return executer_en_parallele(nombre, 4, tache);
      },
      false);
}

#if defined(__linux__)
// Without a count asked for, one thread per core the program may run on: a
// program confined to some of the machine's cores runs no more threads than
// those.
TEST(NombreFils, OnePerCoreTheProgramMayRunOn) {
  cpu_set_t avant;
  ASSERT_EQ(::sched_getaffinity(0, sizeof avant, &avant), 0);
  std::vector<int> permis;
  for (int c = 0; c < CPU_SETSIZE; ++c)
    if (CPU_ISSET(c, &avant)) permis.push_back(c);
  EXPECT_EQ(nombre_fils(0), static_cast<int>(permis.size()));
  for (const std::size_t coeurs : {std::size_t{1}, std::size_t{2}}) {
    if (coeurs > permis.size()) continue;
    cpu_set_t confine;
    CPU_ZERO(&confine);
    for (std::size_t i = 0; i < coeurs; ++i) CPU_SET(permis[i], &confine);
    ASSERT_EQ(::sched_setaffinity(0, sizeof confine, &confine), 0);
    EXPECT_EQ(nombre_fils(0), static_cast<int>(coeurs));
    EXPECT_EQ(nombre_fils(5), 5) << "a count asked for stands";
    ASSERT_EQ(::sched_setaffinity(0, sizeof avant, &avant), 0);
  }
}
#endif

// Threads for a run of pages: those asked for (or one per core), no more
// than the shares of pages, one below two shares.
TEST(NombreFils, NoMoreThreadsThanSharesOfPages) {
  struct Cas {
    int demandes, pages, par_fil, attendus;
  };
  for (const Cas& c : {Cas{8, 1000, 8, 8}, Cas{8, 64, 8, 8}, Cas{8, 63, 8, 7}, Cas{8, 16, 8, 2},
                       Cas{8, 15, 8, 1}, Cas{8, 0, 8, 1}, Cas{64, 500, 8, 62}, Cas{1, 1000, 8, 1},
                       Cas{4, 3, 1, 3}, Cas{4, 10, 0, 4}})
    EXPECT_EQ(fils_pour_taches(c.demandes, static_cast<std::size_t>(c.pages),
                               static_cast<std::size_t>(c.par_fil)),
              c.attendus)
        << c.demandes << " asked, " << c.pages << " pages, " << c.par_fil << " a thread";
}

// Two pieces of work at once: both run, the first on another thread while
// the second runs here (each waits to see the other start), and what they
// throw comes out once both are done, the first's before the second's.
TEST(FaireEnsemble, RunsBothAtOnceAndThrowsWhatTheyThrew) {
  struct Cas {
    bool echec_a;
    bool echec_b;
    const char* attendu;  // the message thrown, or null
  };
  for (const Cas& cas : {Cas{false, false, nullptr}, Cas{true, false, "a"},
                         Cas{false, true, "b"}, Cas{true, true, "a"}}) {
    std::atomic<int> partis{0};
    std::atomic<int> finis{0};
    std::atomic<int> ensemble{0};  // saw the other start before ending
    const auto travail = [&](bool echec, const char* nom) {
      return [&partis, &finis, &ensemble, echec, nom] {
        ++partis;
        for (int i = 0; partis.load() < 2 && i < 2000; ++i)
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (partis.load() == 2) ++ensemble;
        ++finis;
        if (echec) throw std::runtime_error(nom);
      };
    };
    const std::function<void()> a = travail(cas.echec_a, "a");
    const std::function<void()> b = travail(cas.echec_b, "b");
    std::string lance;
    try {
      faire_ensemble(a, b);
    } catch (const std::runtime_error& e) {
      lance = e.what();
    }
    EXPECT_EQ(finis.load(), 2);
    EXPECT_EQ(ensemble.load(), 2);
    EXPECT_EQ(lance, cas.attendu ? cas.attendu : "");
  }
}

// The same tasks shared with a run's workers, which have pages of their
// own to analyse (pages without a working copy: each is left to its turn),
// and on one thread.
TEST_F(PasseParallele, TasksSharedWithTheWorkersRunOnceAndAnswerTheFirstFailure) {
  for (const int fils : {1, 4}) {
    vider_moteur();
    installer_services_moteur();
    etat_projet().dossier_travail = travail_.generic_string();
    ProjetAnalyse& projet = projet_analyse_programme();
    projet.pages.tableau_pages.resize(6);
    for (std::size_t i = 0; i < projet.pages.tableau_pages.size(); ++i) {
      projet.pages.tableau_pages[i].nom_page = "absente" + std::to_string(i) + ".htm";
      projet.pages.tableau_pages[i].chemin_travail =
          (travail_ / projet.pages.tableau_pages[i].nom_page).generic_string();
    }
    PassePages passe(projet, page_analyse_programme(), fils);
    verifier_executeur(
        [&passe](std::size_t nombre, const std::function<bool(std::size_t)>& tache) {
          return passe.executer(nombre, tache);
        },
        true);
  }
}

}  // namespace
}  // namespace cassora::test
