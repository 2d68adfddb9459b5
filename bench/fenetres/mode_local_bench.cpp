// Local mode on a page of about 2,000 elements, in the program's own
// windows (main window, styles window, page list, preview), offscreen unless
// QT_QPA_PLATFORM says otherwise. A generated site is processed without
// windows once; its two large pages are entered in turns.
//
// BM_EntreePageLocale: entering the page as a click in the page list does
// it (the preview sent to the page, the page's rows marked in the styles
// list), then the preview's completion of the loaded document in Local mode
// (element table, document events, live sheet). Goal 50 ms.
// BM_AppliquerStyleLocal: "Apply the Style" of a styles-list row on a
// selection of the whole page (every element). Goal 50 ms. Counter
// "selection_ms": the selection's analysis before it; "validation_ms": the
// session's commit after it (for information).
//
// The web view's own load of the document (from the navigation request to
// its load-finished signal: reading, parsing, layout and the document-start
// scripts, all in the web engine's processes) is not the program's work: it
// is timed apart and left out of the measure (counter "chargement_vue_ms").
// Everything the program does before the request and from the signal on,
// its script calls into the loaded document included, is measured.
// Counter "feuille_vivante_ms": the live sheet's rebuild alone (the last
// step of the completion) within the entry, for information.
// Counter "ratio_objectif": the measure over its goal.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QWebEngineView>
#include <filesystem>
#include <fstream>
#include <memory>

#include "../moteur_neuf.h"
#include "../site_genere.h"
#include "app/core/demarrage_etat.h"
#include "app/services_programme.h"
#include "engine/fenetres_moteur.h"
#include "localmode/core/etat_local.h"
#include "localmode/document_apercu.h"
#include "localmode/edition_locale.h"
#include "localmode/selection_locale.h"
#include "mainwindow/activation_commandes.h"
#include "mainwindow/crochets_modes.h"
#include "mainwindow/etat_principal.h"
#include "mainwindow/fenetre_principale.h"
#include "mainwindow/fenetres_outils.h"
#include "site/core/analyse_programme.h"
#include "site/core/pages.h"
#include "site/core/scan_site.h"
#include "site/core/traitement_site.h"
#include "views/core/elements.h"
#include "views/core/etat_vues.h"
#include "views/fenetre_apercu.h"
#include "views/liste_styles.h"
#include "views/services_vues.h"

namespace {

using namespace cassora;
namespace fs = std::filesystem;

constexpr double objectif_ms = 50;

double ms(const QElapsedTimer& chrono) { return static_cast<double>(chrono.nsecsElapsed()) / 1e6; }

// The site's folder, removed at the end of the run.
QTemporaryDir& dossier_banc() {
  static QTemporaryDir dossier;
  return dossier;
}

// The processed site and the program's windows, set up once for both
// benchmarks.
struct Banc {
  QString page;   // the page entered
  QString autre;  // the page entered before it, in turns
  std::int32_t elements = 0;
  bool entree = false;  // a page was entered
  std::unique_ptr<FenetrePrincipale> principale;
  bool pret = false;

  Banc() {
    const fs::path racine = fs::path(dossier_banc().path().toStdString());
    const fs::path site = racine / "site";
    fs::create_directories(site / "sub");
    // index.htm and suite.htm hold about 2,000 elements each; four small
    // pages beside them.
    std::ofstream(site / "index.htm", std::ios::binary) << bench::generer_page(64000, 1, 400);
    std::ofstream(site / "suite.htm", std::ios::binary) << bench::generer_page(64000, 7, 400);
    for (int i = 2; i <= 5; ++i)
      std::ofstream(site / bench::nom_page_generee(i), std::ios::binary)
          << bench::generer_page(10000, i, 400);

    inscrire_services_programme();
    bench::vider_moteur();
    inscrire_services_programme();
    const QString travail = QString::fromStdString((racine / "tempcassora").generic_string());
    etat_demarrage().dossier_travail = travail;

    // The windows first, as at start-up: the main window's load enters the
    // no-site state, which empties the work folder and builds it anew. The
    // site processed before it would lose its pages there.
    principale = std::make_unique<FenetrePrincipale>();
    principale->resize(1280, 900);
    principale->show();
    if (crochets_modes().charger_fenetres_outils) crochets_modes().charger_fenetres_outils();
    QCoreApplication::processEvents();

    // Then the site, copied and analysed into the work folder the preview's
    // request filter lets through.
    EtatProjet& projet = etat_projet();
    projet.dossier_site = site.generic_string() + "/";
    projet.dossier_travail = travail.toStdString();
    projet.convertir_xhtml = false;
    installer_fenetres_moteur(nullptr);
    if (!scanner_site() || !verifier_ancien_projet() || !copier_et_analyser_site()) return;
    const EtatPages& pages = etat_pages();
    const auto trouvee = pages.dico_pages.find("index.htm");
    if (trouvee == pages.dico_pages.end()) return;
    elements = pages.tableau_pages[static_cast<std::size_t>(trouvee->second)].nombre_balises_texte;
    page = QStringLiteral("index.htm");
    autre = QStringLiteral("suite.htm");
    if (!fs::exists(racine / "tempcassora" / "index.htm")) return;

    EtatPrincipal& principal = etat_principal();
    principal.mode_travail = mode::local;
    principal.apercu_verrouille = false;
    principal.page_courante = page;
    reinitialiser_liste_styles_locale();
    QCoreApplication::processEvents();
    pret = fenetre_apercu() != nullptr && liste_styles() != nullptr;
  }

  // Enters the page: returns the program's time and, in `chargement`, the
  // web view's load; a negative time when the load did not finish.
  double entrer(double& chargement) {
    std::swap(page, autre);
    FenetreApercu* apercu = fenetre_apercu();
    QWebEngineView* vue = apercu->navigateur();
    QEventLoop attente;
    QElapsedTimer chrono;
    double fin_chargement = -1, fin_traitement = -1;
    // The view's signal ends the load; the preview's completion of the
    // document runs from the event loop after it and ends with the busy
    // state that the click put up.
    const auto charge = QObject::connect(vue, &QWebEngineView::loadFinished, [&] { fin_chargement = ms(chrono); });
    QTimer guet;
    QObject::connect(&guet, &QTimer::timeout, [&] {
      if (fin_chargement < 0 || est_occupe() || etat_vues().navigation_bloquee != 1) return;
      fin_traitement = ms(chrono);
      attente.quit();
    });
    QTimer::singleShot(30000, &attente, &QEventLoop::quit);

    chrono.start();
    // What a click on the page's row does (the page is not modified: no
    // save question).
    definir_etat_occupe(true);
    etat_vues().recharger_apercu = -1;
    const std::int16_t lu = afficher_page_navigateur(page);
    if (etat_principal().mode_travail == mode::local) marquer_elements_presents_page();
    const double demande = ms(chrono);
    guet.start(0);
    if (lu == -1) attente.exec();
    guet.stop();
    QObject::disconnect(charge);
    if (fin_chargement < 0 || fin_traitement < 0) return -1;
    entree = true;
    // The preview must show the page itself, with its elements (not an
    // error page of the web view).
    const std::optional<std::string> corps = document_apercu::html_corps();
    if (!corps || corps->find("id=\"l_") == std::string::npos) return -1;
    chargement = fin_chargement - demande;
    return demande + (fin_traitement - fin_chargement);
  }
};

// Kept to the end of the run: the windows go with the process.
Banc& banc() {
  static Banc* b = new Banc;
  return *b;
}

void BM_EntreePageLocale(benchmark::State& state) {
  Banc& b = banc();
  if (!b.pret) {
    state.SkipWithError("the site or the windows could not be set up");
    return;
  }
  double total = 0, total_chargement = 0, total_feuille = 0;
  // The completion's rebuild timed where it runs. (Timed again after the
  // entry, the same sheet text would find the browser's parse of it kept.)
  auto& crochet = crochets_modes().reconstruire_feuille_dynamique;
  const auto reconstruire = crochet;
  if (reconstruire)
    crochet = [&](std::int16_t surlignage) {
      QElapsedTimer chrono;
      chrono.start();
      reconstruire(surlignage);
      total_feuille += ms(chrono);
    };
  for (auto _ : state) {
    double chargement = 0;
    const double temps = b.entrer(chargement);
    if (temps < 0) {
      state.SkipWithError("the preview did not show the page");
      break;
    }
    state.SetIterationTime(temps / 1000.0);
    total += temps;
    total_chargement += chargement;
  }
  crochet = reconstruire;
  const double iterations = static_cast<double>(state.iterations());
  state.counters["elements"] = b.elements;
  state.counters["table"] = static_cast<double>(etat_local().tableau_elements_page.size());
  state.counters["chargement_vue_ms"] = total_chargement / iterations;
  state.counters["feuille_vivante_ms"] = total_feuille / iterations;
  state.counters["ratio_objectif"] = total / iterations / objectif_ms;
}

void BM_AppliquerStyleLocal(benchmark::State& state) {
  Banc& b = banc();
  if (!b.pret) {
    state.SkipWithError("the site or the windows could not be set up");
    return;
  }
  QTreeWidget* liste = liste_styles();
  double total = 0, total_selection = 0, total_validation = 0;
  std::size_t selection = 0;
  for (auto _ : state) {
    // The page the first benchmark entered; entered here when it ran alone.
    double chargement = 0;
    if ((!b.entree && b.entrer(chargement) < 0) || liste->topLevelItemCount() < 2) {
      state.SkipWithError("the page could not be entered");
      break;
    }
    QElapsedTimer chrono;
    chrono.start();
    selectionner_toute_la_page();
    total_selection += ms(chrono);
    selection = etat_local().selection_elements.size();
    if (etat_local().session_locale_ouverte != -1 || selection == 0) {
      state.SkipWithError("the whole page could not be selected");
      break;
    }
    // The second row of the styles list chosen, as a click does.
    const std::vector<std::string> noms =
        lister_styles_element(etat_vues(), cle_ligne(liste->topLevelItem(1)).toStdString());
    etat_vues().classe_a_appliquer = noms.empty() ? std::string() : noms.front();

    chrono.restart();
    appliquer_style_choisi();
    const double appliquer = ms(chrono);

    chrono.restart();
    clore_session_locale();
    total_validation += ms(chrono);
    // The page goes back as the site has it for the next iteration.
    etat_local().page_locale_modifiee = 0;

    state.SetIterationTime(appliquer / 1000.0);
    total += appliquer;
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["selection"] = static_cast<double>(selection);
  state.counters["selection_ms"] = total_selection / iterations;
  state.counters["validation_ms"] = total_validation / iterations;
  state.counters["ratio_objectif"] = total / iterations / objectif_ms;
}

BENCHMARK(BM_EntreePageLocale)->Iterations(6)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_AppliquerStyleLocal)->Iterations(4)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
