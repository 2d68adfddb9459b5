// One very large page against a 1 MB page of the same shape: the whole road
// (scan, copy, analysis with the program's page services, save as plain
// HTML) of a site holding that one page, in a child process of its own, so
// that its peak memory can be read. Counters: seconds and MB of peak memory
// per MB of HTML for both pages (memory above what a site of one tiny page
// takes), and their ratios, large over small (goal: 2 at most for both).
//
// The large page has 100 MB by default; set CASSORA_BENCH_PAGE_MO for
// another size. Its colours are taken among 20,000 values, so that it holds
// many distinct formattings, as long pages written by hand do.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>
#include <fstream>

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

struct Mesure {
  double secondes = 0;
  double mo_pic = 0;  // peak resident memory of the child, MB
};

// The road of the site `site`, in a child process; failure ends the run.
Mesure mesurer(const fs::path& site, const fs::path& scratch, benchmark::State& state) {
  fs::remove_all(scratch);
  fs::create_directories(scratch);
  QElapsedTimer chrono;
  chrono.start();
  const pid_t enfant = fork();
  if (enfant == 0) {
    bench::vider_moteur();
    EtatProjet& projet = etat_projet();
    projet.dossier_site = site.generic_string() + "/";
    projet.dossier_travail = (scratch / "tempcassora").generic_string();
    projet.convertir_xhtml = false;
    bool ok = scanner_site() && verifier_ancien_projet() && copier_et_analyser_site();
    if (ok) ok = static_cast<bool>(enregistrer_site(options_sauvegarde_projet((scratch / "sortie").generic_string())));
    _exit(ok ? 0 : 1);
  }
  int statut = 0;
  rusage usage{};
  wait4(enfant, &statut, 0, &usage);
  Mesure m;
  m.secondes = static_cast<double>(chrono.nsecsElapsed()) / 1e9;
  m.mo_pic = static_cast<double>(usage.ru_maxrss) / 1024.0;
  if (!WIFEXITED(statut) || WEXITSTATUS(statut) != 0) state.SkipWithError("the road failed");
  fs::remove_all(scratch);
  return m;
}

// A site folder holding one page of about `mo` MB.
fs::path site_une_page(const fs::path& racine, const char* nom, double mo) {
  const fs::path site = racine / nom;
  fs::create_directories(site);
  std::ofstream(site / "index.htm", std::ios::binary)
      << bench::generer_page(static_cast<std::size_t>(mo * 1024 * 1024), 1, 20000);
  return site;
}

void BM_GrandePage(benchmark::State& state) {
  double grande = 100;
  if (const char* valeur = std::getenv("CASSORA_BENCH_PAGE_MO"))
    if (std::atof(valeur) > 0) grande = std::atof(valeur);
  QTemporaryDir dossier;
  const fs::path racine(dossier.path().toStdString());
  const fs::path scratch = racine / "scratch";
  const fs::path minuscule = racine / "minuscule";
  fs::create_directories(minuscule);
  std::ofstream(minuscule / "index.htm")
      << "<html><head><title>t</title></head><body><p>texte</p></body></html>\n";
  const fs::path petite = site_une_page(racine, "petite", 1);
  const fs::path grosse = site_une_page(racine, "grande", grande);

  Mesure base, m1, mg;
  for (auto _ : state) {
    base = mesurer(minuscule, scratch, state);
    m1 = mesurer(petite, scratch, state);
    mg = mesurer(grosse, scratch, state);
    state.SetIterationTime(mg.secondes);
  }
  const double s1 = m1.secondes, sg = mg.secondes / grande;
  const double mem1 = m1.mo_pic - base.mo_pic, memg = (mg.mo_pic - base.mo_pic) / grande;
  state.counters["s_per_MB_1MB"] = s1;
  state.counters["s_per_MB_large"] = sg;
  state.counters["MB_per_MB_1MB"] = mem1;
  state.counters["MB_per_MB_large"] = memg;
  state.counters["ratio_time"] = s1 > 0 ? sg / s1 : 0;
  state.counters["ratio_memory"] = mem1 > 0 ? memg / mem1 : 0;
}
BENCHMARK(BM_GrandePage)->Iterations(1)->Unit(benchmark::kSecond)->UseManualTime();

}  // namespace
