// Speed of the site analysis on a generated site: pages of 10 to 50 KB with
// nested font tags, tables and links, analysed with the program's own page
// services. Reports pages per second and bytes of HTML per second; each site
// runs with few and with many distinct formattings, which must not change
// the speed (the analysis stays linear in the size of the site and in the
// number of styles).
//
// The site has 200 pages by default; set CASSORA_BENCH_PAGES (for example
// to 2000) for a larger one. It is generated once, in a temporary folder;
// every iteration copies the pages back into the work folder (not timed)
// and analyses them. Each site runs on one thread, then on one thread per
// core: the second prints its speed-up over the first (vs_1_fil) and the
// share of pages taken from the workers (en_avance_%).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/analyse_site.h"
#include "engine/page_analyse.h"
#include "engine/passe_parallele.h"
#include "engine/projet_analyse.h"
#include "site/core/analyse_programme.h"
#include "site/core/pages.h"
#include "site/core/scan_site.h"
#include "moteur_neuf.h"
#include "site_genere.h"

namespace {

using namespace cassora;
namespace fs = std::filesystem;
using bench::site_genere;
using bench::SiteGenere;

// Wall time of the last run on one thread, per (pages, colours): the
// parallel run prints its ratio to it.
std::map<std::pair<int, int>, double>& temps_un_fil() {
  static std::map<std::pair<int, int>, double> temps;
  return temps;
}

void BM_AnalyseSite(benchmark::State& state) {
  const int nombre = static_cast<int>(state.range(0));
  const int couleurs = static_cast<int>(state.range(1));
  const int fils = static_cast<int>(state.range(2));
  const SiteGenere& site = site_genere(nombre, couleurs);
  bench::vider_moteur();  // the program's own page services
  const fs::path travail = fs::path(site.dossier.path().toStdString()) / "tempcassora";
  fs::create_directories(travail / "sub");
  fs::create_directories(travail / "CSScassora");
  etat_projet().dossier_travail = travail.generic_string();

  std::vector<FichierSite> fichiers;
  for (const auto& [nom, texte] : site.pages) fichiers.push_back({nom, "1 Ko", "01/01/2024"});

  projet_analyse_programme().fils_analyse = fils;
  double total = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (const auto& [nom, texte] : site.pages) {
      std::ofstream sortie(travail / nom, std::ios::binary | std::ios::trunc);
      sortie << texte;
    }
    construire_table_pages(fichiers);
    state.ResumeTiming();
    const auto debut = std::chrono::steady_clock::now();
    if (!analyser_site(projet_analyse_programme(), page_analyse_programme())) {
      state.SkipWithError("the analysis failed");
      break;
    }
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
  }
  projet_analyse_programme().fils_analyse = 0;
  const double par_run = total / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
  const auto cle = std::make_pair(nombre, couleurs);
  if (fils == 1) {
    temps_un_fil()[cle] = par_run;
  } else if (temps_un_fil().contains(cle)) {
    state.counters["vs_1_fil"] = temps_un_fil()[cle] / par_run;
  }
  state.counters["fils"] = nombre_fils(fils);
  state.counters["en_avance_%"] =
      100.0 * page_analyse_programme().passe.pages_prises_en_avance / std::max(nombre, 1);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * site.octets);
  state.counters["pages/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * nombre,
                                                 benchmark::Counter::kIsRate);
}

const int enregistrement = [] {
  const int pages = bench::nombre_pages_bench(200);
  benchmark::RegisterBenchmark("BM_AnalyseSite", BM_AnalyseSite)
      ->Args({pages, 16, 1})
      ->Args({pages, 16, 0})
      ->Args({pages, 1024, 1})
      ->Args({pages, 1024, 0})
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  return 0;
}();

}  // namespace
