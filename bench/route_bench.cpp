// The whole road of a site, as the processing window's OK and the save run
// it without windows (the code of tests/tools/site_roundtrip): the scan,
// the copy into the work folder, the analysis with the program's page
// services, then the save as plain HTML; side by side, in every iteration,
// with two plain recursive copies (`cp -r`) of the same site folder.
// Counter "ratio": the road's time over the two copies' time (goal: 3 at
// most); "copies_ms": the two copies; "sauvegarde_ms": the save alone.
//
// The generated site (bench/site_genere.h) has 10,000 pages by default; set
// CASSORA_BENCH_PAGES for another size. It is written once into a temporary
// folder.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QProcess>
#include <filesystem>
#include <fstream>

#include "engine/services_moteur.h"
#include "moteur_neuf.h"
#include "site/core/analyse_programme.h"
#include "site/core/pages.h"
#include "site/core/sauvegarde_site.h"
#include "site/core/scan_site.h"
#include "site/core/traitement_site.h"
#include "site_genere.h"

namespace {

using namespace cassora;
namespace fs = std::filesystem;

// Two `cp -r` of the site, in milliseconds.
double deux_copies_ms(const fs::path& site, const fs::path& scratch) {
  QElapsedTimer chrono;
  chrono.start();
  for (const char* nom : {"cp1", "cp2"})
    QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), QString::fromStdString(site.string()),
                                             QString::fromStdString((scratch / nom).string())});
  const double ms = static_cast<double>(chrono.nsecsElapsed()) / 1e6;
  fs::remove_all(scratch / "cp1");
  fs::remove_all(scratch / "cp2");
  return ms;
}

void BM_RouteSite(benchmark::State& state) {
  const int nombre = static_cast<int>(state.range(0));
  const fs::path& site = bench::site_sur_disque(nombre, 16);
  const fs::path scratch = site.parent_path() / "route";
  const fs::path travail = scratch / "tempcassora";
  const fs::path sortie = scratch / "sortie";
  double total_route = 0, total_copies = 0, total_sauvegarde = 0;
  for (auto _ : state) {
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    const double copies = deux_copies_ms(site, scratch);

    QElapsedTimer chrono;
    chrono.start();
    bench::vider_moteur();
    EtatProjet& projet = etat_projet();
    projet.dossier_site = site.generic_string() + "/";
    projet.dossier_travail = travail.generic_string();
    projet.convertir_xhtml = false;
    if (!scanner_site() || !verifier_ancien_projet() || !copier_et_analyser_site()) {
      state.SkipWithError("the processing failed");
      break;
    }
    OptionsSauvegarde options = options_sauvegarde_projet(sortie.generic_string());
    const qint64 debut_sauvegarde = chrono.nsecsElapsed();
    const ResultatSauvegarde resultat = enregistrer_site(options);
    total_sauvegarde += static_cast<double>(chrono.nsecsElapsed() - debut_sauvegarde) / 1e6;
    if (!resultat) {
      state.SkipWithError(("the save failed: " + resultat.message.toStdString()).c_str());
      break;
    }
    const double route = static_cast<double>(chrono.nsecsElapsed()) / 1e6;
    state.SetIterationTime(route / 1000.0);
    total_route += route;
    total_copies += copies;
  }
  fs::remove_all(scratch);
  bench::vider_moteur();
  services_page() = services_page_par_defaut();
  state.counters["copies_ms"] = total_copies / static_cast<double>(state.iterations());
  state.counters["sauvegarde_ms"] = total_sauvegarde / static_cast<double>(state.iterations());
  state.counters["ratio"] = total_copies > 0 ? total_route / total_copies : 0;
  state.counters["pages/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * nombre,
                                                 benchmark::Counter::kIsRate);
}

const int enregistrement = [] {
  benchmark::RegisterBenchmark("BM_RouteSite", BM_RouteSite)
      ->Arg(bench::nombre_pages_bench(10000))
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond)
      ->UseManualTime();
  return 0;
}();

}  // namespace
