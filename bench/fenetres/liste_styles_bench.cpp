// The styles list after one edit, with a site of 5,000 styles: a property
// change on the selected row (Global by List), then the one regrouping and
// refresh of the list that follows it (regrouper_et_rafraichir_styles).
// Counter "ratio_objectif": the refresh's time over its goal, 50 ms.
// Counter "edition_ms": the whole edit as the edit panel runs it
// (appliquer_modif_element, with the refresh), for information.
// Counter "premier_ms": the first edit's refresh after the list was built,
// for information and left out of the timed ones: it pays once for what the
// process has not run yet (the refill's code paths), and its edit moves the
// edited style to the end of the registry, which renumbers half of the
// elements (the second refresh renumbers them again, and is timed).
//
// The web engine starts before the styles exist, as in the program, whose
// site window shows a browser before any site is opened. Started later, by
// the list's first shown element, it forks the process for its helpers
// while the registry and the list are in memory: every page of them is then
// shared copy-on-write, and the next refresh takes a fault on each page it
// writes, several times the refresh's own work.
//
// The styles list is a real list in a shown stand-in of the styles window,
// offscreen unless QT_QPA_PLATFORM says otherwise. Set CASSORA_BENCH_STYLES
// for another number of styles.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTreeWidget>
#include <QWebEngineProfile>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "../../tests/mainwindow/fenetres_factices.h"
#include "app/core/textes.h"
#include "engine/passe_page.h"
#include "site/core/analyse_programme.h"
#include "site/core/pages.h"
#include "styles/codes_proprietes.h"
#include "styles/style.h"
#include "views/core/elements.h"
#include "views/core/etat_vues.h"
#include "views/edition_elements.h"
#include "views/liste_styles.h"
#include "views/rafraichissement.h"
#include "views/services_vues.h"

namespace {

using namespace cassora;

constexpr double objectif_ms = 50;

int nombre_styles_bench() {
  if (const char* valeur = std::getenv("CASSORA_BENCH_STYLES")) {
    const int n = std::atoi(valeur);
    if (n > 0) return n;
  }
  return 5000;
}

constexpr int nombre_pages = 50;

// `nombre` styles as a site's analysis leaves them: a few fonts and sizes,
// many colours, volumes with ties, each used on one of 50 pages.
void creer_styles(int nombre) {
  EtatPages& pages = etat_pages();
  pages = EtatPages{};
  for (int p = 0; p < nombre_pages; ++p) {
    fiche_page page;
    page.nom_page = "page" + std::to_string(p) + ".htm";
    page.statut_page = texte_fixe(id_fixe::statut_nouveau).toStdString();
    pages.dico_pages.emplace(page.nom_page, p);
    pages.tableau_pages.push_back(std::move(page));
  }
  etat_principal().page_courante = QStringLiteral("page0.htm");
  EtatStyles& styles = etat_styles();
  styles.dico_styles.vider();
  styles.volume_total = 0;
  static const char* const polices[] = {"arial", "verdana", "times new roman", "georgia"};
  static const char* const tailles[] = {"8pt", "10pt", "12pt", "14pt", "18pt"};
  for (int i = 1; i <= nombre; ++i) {
    auto s = std::make_shared<style>();
    s->NOM = ".style" + std::to_string(i);
    s->VOLUMEOCTETS = 100 + (i * 37) % 5000;
    s->POLICE = polices[i % 4];
    s->T640 = tailles[i % 5];
    s->GRAS = i % 3 == 0 ? "bold" : "normal";
    s->ITALIQUE = i % 7 == 0 ? "italic" : "normal";
    s->SOULIGNE = "none";
    char couleur[8];
    std::snprintf(couleur, sizeof couleur, "#%06X", (i * 97) % 0xFFFFFF);
    s->COULEUR = couleur;
    s->COULEUR_BG = "transparent";
    s->PAGES_01_HTML = std::string(nombre_pages, '0');
    s->PAGES_01_HTML[static_cast<std::size_t>(i % nombre_pages)] = '1';
    styles.volume_total += s->VOLUMEOCTETS;
    styles.dico_styles.ajouter_a_la_fin(s->NOM, s);
  }
}

// The program's windows as the styles list needs them, for one benchmark.
struct Banc {
  QStringList journal;
  std::unique_ptr<essai::FenetresFactices> outils;
  std::unique_ptr<FenetrePrincipale> principale;
  QTreeWidget* liste = nullptr;

  explicit Banc(int nombre) {
    // The web engine and its helper processes, before any style exists.
    QWebEngineProfile::defaultProfile();
    essai::remettre_etat_a_zero();
    etat_vues() = EtatVues{};
    essai::brancher_services_muets();
    essai::brancher_crochets(journal);
    services_vues() = ServicesVues{};
    inscrire_services_liste_styles();
    inscrire_services_edition_elements();
    remplir_palette_surlignage(etat_vues());
    outils = std::make_unique<essai::FenetresFactices>(QStringList{QStringLiteral("index.htm")});
    delete fenetres_outils().styles.ListView1.data();
    liste = creer_liste_styles(outils->styles.data());
    fenetres_outils().styles.ListView1 = liste;
    // No inspector page to show: its browser is a placeholder.
    fenetres_outils().styles.WebBrowser1 = nullptr;
    outils->styles->resize(320, 600);
    liste->setGeometry(0, 0, 320, 600);
    outils->styles->show();
    principale = std::make_unique<FenetrePrincipale>();
    etat_principal().mode_travail = mode::liste;
    etat_vues().critere_liste = critere::style;
    creer_styles(nombre);
    regrouper_et_rafraichir_styles(-1, -1, -1);
    QCoreApplication::processEvents();
  }

  ~Banc() {
    principale.reset();
    outils.reset();
    crochets_modes() = CrochetsModes{};
    services_vues() = ServicesVues{};
    services_fenetre_principale() = ServicesFenetrePrincipale{};
    etat_styles().dico_styles.vider();
    etat_vues() = EtatVues{};
  }

  // Selects row `n` as a click does.
  void selectionner(int n) {
    QTreeWidgetItem* ligne = liste->topLevelItem(n);
    liste->setCurrentItem(ligne);
    ligne->setSelected(true);
  }
};

double ms(const QElapsedTimer& chrono) { return static_cast<double>(chrono.nsecsElapsed()) / 1e6; }

void BM_RegroupementListeStyles(benchmark::State& state) {
  Banc banc(static_cast<int>(state.range(0)));
  if (banc.liste->topLevelItemCount() < 20) {
    state.SkipWithError("the styles list was not filled");
    return;
  }
  double total_rafraichissement = 0, total_edition = 0;
  // The edit of the selected row, then the refresh on its own.
  const auto editer_et_rafraichir = [&banc](const char* taille) {
    banc.selectionner(10);
    const std::vector<std::string> noms =
        lister_styles_element(etat_vues(), cle_ligne(banc.liste->topLevelItem(10)).toStdString());
    appliquer_propriete_aux_styles(noms, code_propriete::taille, taille);
    QElapsedTimer chrono;
    chrono.start();
    regrouper_et_rafraichir_styles(-1, -1, 0);
    QCoreApplication::processEvents();  // what is left to paint
    return ms(chrono);
  };
  const double premier = editer_et_rafraichir("14pt");
  int n = 0;
  for (auto _ : state) {
    const double rafraichissement = editer_et_rafraichir(n % 2 == 0 ? "15pt" : "16pt");

    // The whole edit as the edit panel runs it.
    banc.selectionner(20);
    QElapsedTimer chrono;
    chrono.start();
    appliquer_modif_element(code_propriete::taille, n % 2 == 0 ? "16pt" : "15pt");
    QCoreApplication::processEvents();
    const double edition = ms(chrono);

    state.SetIterationTime(rafraichissement / 1000.0);
    total_rafraichissement += rafraichissement;
    total_edition += edition;
    ++n;
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["rows"] = banc.liste->topLevelItemCount();
  state.counters["edition_ms"] = total_edition / iterations;
  state.counters["premier_ms"] = premier;
  state.counters["ratio_objectif"] = total_rafraichissement / iterations / objectif_ms;
}

BENCHMARK(BM_RegroupementListeStyles)
    ->Arg(nombre_styles_bench())
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

}  // namespace
