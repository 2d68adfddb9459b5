// Speed of the site analysis on a generated site: pages of 10 to 50 KB with
// nested font tags, tables and links, analysed with the page services in
// force. Reports pages per second and bytes of HTML per second; each site
// runs with few and with many distinct formattings, which must not change
// the speed (the analysis stays linear in the size of the site and in the
// number of styles).
//
// The site has 200 pages by default; set CASSORA_BENCH_PAGES (for example
// to 2000) for a larger one. It is generated once, in a temporary folder;
// every iteration copies the pages back into the work folder (not timed)
// and analyses them.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/analyse_site.h"
#include "site/core/analyse_programme.h"
#include "site/core/pages.h"
#include "site/core/scan_site.h"
#include "site_genere.h"

namespace {

using namespace cassora;
namespace fs = std::filesystem;
using bench::site_genere;
using bench::SiteGenere;

void BM_AnalyseSite(benchmark::State& state) {
  const int nombre = static_cast<int>(state.range(0));
  const int couleurs = static_cast<int>(state.range(1));
  const SiteGenere& site = site_genere(nombre, couleurs);
  const fs::path travail = fs::path(site.dossier.path().toStdString()) / "tempcassora";
  fs::create_directories(travail / "sub");
  fs::create_directories(travail / "CSScassora");
  etat_projet().dossier_travail = travail.generic_string();

  std::vector<FichierSite> fichiers;
  for (const auto& [nom, texte] : site.pages) fichiers.push_back({nom, "1 Ko", "01/01/2024"});

  for (auto _ : state) {
    state.PauseTiming();
    for (const auto& [nom, texte] : site.pages) {
      std::ofstream sortie(travail / nom, std::ios::binary | std::ios::trunc);
      sortie << texte;
    }
    construire_table_pages(fichiers);
    state.ResumeTiming();
    if (!analyser_site(projet_analyse_programme(), page_analyse_programme())) {
      state.SkipWithError("the analysis failed");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * site.octets);
  state.counters["pages/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * nombre,
                                                 benchmark::Counter::kIsRate);
}

const int enregistrement = [] {
  const int pages = bench::nombre_pages_bench(200);
  benchmark::RegisterBenchmark("BM_AnalyseSite", BM_AnalyseSite)
      ->Args({pages, 16})
      ->Args({pages, 1024})
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  return 0;
}();

}  // namespace
