// The whole road of a site, as the processing window's OK and the save run
// it without windows (the code of tests/tools/site_roundtrip): the scan,
// the copy into the work folder, the analysis with the program's page
// services, then the save as plain HTML; side by side, in every iteration,
// with two plain recursive copies (`cp -r`) of the same site folder.
// Counter "ratio": the road's time over the two copies' time (goal: 2 at
// most); "copies_ms": the two copies; "sauvegarde_ms": the save alone.
// Two shapes of site: few styles (16 colours, one font face) and many
// (1,024 colours and six font faces, as Word-made sites have).
// The road's split, in milliseconds: "scan_ms" (scan and former-project
// check), "copie_ms" (copy into the work folder, up to the page table),
// "analyse_ms" (the page pass and the preview sheet), and inside the save
// "sauv_copie_ms" (the work folder into the staging folder), "sauv_pages_ms"
// (the page rewrite) and "sauv_fin_ms" (final sheet, sync and swap). The
// steps are told apart by the progress the road shows.
//
// "memoire_max_mo": the process's peak resident memory, in MB, after the
// runs (the site itself is generated on disk, not kept in memory).
//
// The generated site (bench/site_genere.h) has 10,000 pages by default; set
// CASSORA_BENCH_PAGES for another size. It is written once into a temporary
// folder.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <QElapsedTimer>
#include <QProcess>
#include <filesystem>
#include <fstream>

#include "engine/fenetres_moteur.h"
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

// Silent windows that note when the road's steps end, from its progress:
// the copy row at 100 % (the page table built), the save's first
// page-counter title (its copy done) and its last progress call (its pages
// done).
class FenetresChrono : public FenetresSilencieuses {
 public:
  explicit FenetresChrono(const QElapsedTimer& chrono) : chrono_(chrono) {}
  qint64 table_faite = 0, copie_sauvegarde_faite = 0, derniere_progression = 0;

  void afficher_progression(RangeeProgression rangee, int valeur, const QString&) override {
    if (rangee == RangeeProgression::copie && valeur == 100) table_faite = chrono_.nsecsElapsed();
    derniere_progression = chrono_.nsecsElapsed();
  }
  void titre_progression(RangeeProgression rangee, const QString&) override {
    if (rangee == RangeeProgression::pages && copie_sauvegarde_faite == 0)
      copie_sauvegarde_faite = chrono_.nsecsElapsed();
  }

 private:
  const QElapsedTimer& chrono_;
};

double ms(qint64 ns) { return static_cast<double>(ns) / 1e6; }

void BM_RouteSite(benchmark::State& state) {
  const int nombre = static_cast<int>(state.range(0));
  const fs::path& site = bench::site_sur_disque(nombre, static_cast<int>(state.range(1)),
                                                static_cast<int>(state.range(2)));
  const fs::path scratch = site.parent_path() / "route";
  const fs::path travail = scratch / "tempcassora";
  const fs::path sortie = scratch / "sortie";
  double total_route = 0, total_copies = 0, total_sauvegarde = 0;
  double total_scan = 0, total_copie = 0, total_analyse = 0;
  double total_sauv_copie = 0, total_sauv_pages = 0, total_sauv_fin = 0;
  for (auto _ : state) {
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    const double copies = deux_copies_ms(site, scratch);

    QElapsedTimer chrono;
    FenetresChrono fenetres(chrono);
    InstallationFenetres installation(fenetres);
    chrono.start();
    bench::vider_moteur();
    EtatProjet& projet = etat_projet();
    projet.dossier_site = site.generic_string() + "/";
    projet.dossier_travail = travail.generic_string();
    projet.convertir_xhtml = false;
    if (!scanner_site() || !verifier_ancien_projet()) {
      state.SkipWithError("the scan failed");
      break;
    }
    const qint64 scan_fait = chrono.nsecsElapsed();
    if (!copier_et_analyser_site()) {
      state.SkipWithError("the processing failed");
      break;
    }
    OptionsSauvegarde options = options_sauvegarde_projet(sortie.generic_string());
    const qint64 debut_sauvegarde = chrono.nsecsElapsed();
    const ResultatSauvegarde resultat = enregistrer_site(options);
    const qint64 fin_sauvegarde = chrono.nsecsElapsed();
    total_sauvegarde += ms(fin_sauvegarde - debut_sauvegarde);
    total_scan += ms(scan_fait);
    total_copie += ms(fenetres.table_faite - scan_fait);
    total_analyse += ms(debut_sauvegarde - fenetres.table_faite);
    total_sauv_copie += ms(fenetres.copie_sauvegarde_faite - debut_sauvegarde);
    total_sauv_pages += ms(fenetres.derniere_progression - fenetres.copie_sauvegarde_faite);
    total_sauv_fin += ms(fin_sauvegarde - fenetres.derniere_progression);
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
  const auto moyenne = [&state](double total) {
    return total / static_cast<double>(state.iterations());
  };
  state.counters["sauvegarde_ms"] = moyenne(total_sauvegarde);
  state.counters["scan_ms"] = moyenne(total_scan);
  state.counters["copie_ms"] = moyenne(total_copie);
  state.counters["analyse_ms"] = moyenne(total_analyse);
  state.counters["sauv_copie_ms"] = moyenne(total_sauv_copie);
  state.counters["sauv_pages_ms"] = moyenne(total_sauv_pages);
  state.counters["sauv_fin_ms"] = moyenne(total_sauv_fin);
  struct rusage usage {};
  if (::getrusage(RUSAGE_SELF, &usage) == 0)
    state.counters["memoire_max_mo"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  state.counters["ratio"] = total_copies > 0 ? total_route / total_copies : 0;
  state.counters["pages/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * nombre,
                                                 benchmark::Counter::kIsRate);
}

const int enregistrement = [] {
  benchmark::RegisterBenchmark("BM_RouteSite", BM_RouteSite)
      ->Args({bench::nombre_pages_bench(10000), 16, 1})
      ->Args({bench::nombre_pages_bench(10000), 1024, 6})
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond)
      ->UseManualTime();
  return 0;
}();

}  // namespace
