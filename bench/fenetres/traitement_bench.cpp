// The processing window's OK (copy and analysis of a site, with the progress
// rows and the report list moving) against the same processing without
// windows, on the same generated site, in every iteration. Counter "ratio":
// the window's time over the headless time (goal: 1.3 at most).
//
// Runs offscreen unless QT_QPA_PLATFORM says otherwise. The site has 1,000
// pages by default; set CASSORA_BENCH_PAGES for another size.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <filesystem>

#include "../moteur_neuf.h"
#include "../site_genere.h"
#include "app/core/demarrage_etat.h"
#include "site/core/analyse_programme.h"
#include "site/core/chemins_etiquettes.h"
#include "site/core/pages.h"
#include "site/core/scan_site.h"
#include "site/core/traitement_site.h"
#include "site/fenetre_traitement.h"

namespace {

using namespace cassora;
namespace fs = std::filesystem;

// The program's windows without the modal message box and the main window's
// busy state, which the bench has no use for.
class FenetresBanc : public FenetresProgramme {
 public:
  QString afficher_message_modal(const QString&, const QString&, const QString&) override {
    return QStringLiteral("1");
  }
  void definir_etat_occupe(bool) override {}
  void fermer_projet() override { decharger_fenetre_traitement(); }
};

// The project's folders for a new processing of the site (a work folder
// that does not exist yet).
void preparer_projet(const fs::path& site, const fs::path& travail) {
  bench::vider_moteur();
  EtatProjet& projet = etat_projet();
  projet.dossier_site = site.generic_string() + "/";
  projet.dossier_travail = travail.generic_string();
  projet.convertir_xhtml = false;
}

void BM_FenetreTraitement(benchmark::State& state) {
  const int nombre = static_cast<int>(state.range(0));
  const fs::path& site = bench::site_sur_disque(nombre, 16);
  // Each run has its own work folder, both removed after the iteration, so
  // that neither run pays for the removal of the other's files.
  const fs::path travail_sans = site.parent_path() / "tempcassora_sans";
  const fs::path travail = site.parent_path() / "tempcassora";
  FenetresBanc fenetres;
  double total_fenetre = 0, total_sans = 0;
  for (auto _ : state) {
    // Headless.
    preparer_projet(site, travail_sans);
    installer_fenetres_moteur(nullptr);
    QElapsedTimer chrono;
    chrono.start();
    if (!scanner_site() || !verifier_ancien_projet() || !copier_et_analyser_site()) {
      state.SkipWithError("the headless processing failed");
      break;
    }
    const double sans = static_cast<double>(chrono.nsecsElapsed()) / 1e6;

    // The window's OK, the scan and the window's set-up not timed.
    preparer_projet(site, travail);
    installer_fenetres_moteur(&fenetres);
    etat_demarrage().dossier_travail = QString::fromStdString(travail.generic_string());
    etat_chemins_site().chemins_etiquettes = {QString::fromStdString(site.generic_string()),
                                              QString::fromStdString((site / "page1.htm").generic_string())};
    if (!scanner_site() || !verifier_ancien_projet()) {
      state.SkipWithError("the scan failed");
      break;
    }
    afficher_fenetre_traitement(0, 0);
    FenetreTraitement* fenetre = fenetre_traitement();
    QCoreApplication::processEvents();
    chrono.restart();
    fenetre->CommandOK_Click();
    QCoreApplication::processEvents();  // what is left to paint
    const double avec = static_cast<double>(chrono.nsecsElapsed()) / 1e6;
    decharger_fenetre_traitement();
    installer_fenetres_moteur(nullptr);
    QCoreApplication::processEvents();

    fs::remove_all(travail_sans);
    fs::remove_all(travail);
    state.SetIterationTime(avec / 1000.0);
    total_fenetre += avec;
    total_sans += sans;
  }
  state.counters["headless_ms"] = total_sans / static_cast<double>(state.iterations());
  state.counters["ratio"] = total_sans > 0 ? total_fenetre / total_sans : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::RegisterBenchmark("BM_FenetreTraitement", BM_FenetreTraitement)
      ->Arg(bench::nombre_pages_bench(1000))
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond)
      ->UseManualTime();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
