// Speed of the save on the generated site of the analysis benchmark: the
// whole save (copy of the work folder, page rewrite, final style sheet) of
// an analysed site, as plain HTML and converted to XHTML by HTML Tidy.
// Reports pages per second and bytes of HTML per second.
//
// The site has 50 pages by default; set CASSORA_BENCH_PAGES (for example to
// 2000) for a larger one. Every iteration starts from a fresh engine: the
// pages are written back into the work folder, analysed and the output
// folder emptied (none of it timed), then the site is saved. The XHTML case
// needs the `tidy` program on the PATH and is skipped without it.
#include <benchmark/benchmark.h>

#include <QStandardPaths>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/analyse_site.h"
#include "engine/services_moteur.h"
#include "site/core/analyse_programme.h"
#include "site/core/pages.h"
#include "site/core/sauvegarde_site.h"
#include "site/core/scan_site.h"
#include "moteur_neuf.h"
#include "site_genere.h"

namespace {

using namespace cassora;
namespace fs = std::filesystem;

// range(0): pages; range(1): 1 to convert to XHTML.
void BM_SauvegardeSite(benchmark::State& state) {
  const int nombre = static_cast<int>(state.range(0));
  const bool xhtml = state.range(1) != 0;
  OptionsSauvegarde options;
  if (xhtml) {
    options.chemin_tidy = QStandardPaths::findExecutable(QStringLiteral("tidy"));
    if (options.chemin_tidy.isEmpty()) {
      state.SkipWithError("skipped: tidy is not on the PATH");
      return;
    }
  }
  const bench::SiteGenere& site = bench::site_genere(nombre, 16);
  const fs::path racine = fs::path(site.dossier.path().toStdString());
  const fs::path travail = racine / "sauvegarde" / "tempcassora";
  const fs::path dossier_site = racine / "sauvegarde" / "site";
  const fs::path sortie = racine / "sauvegarde" / "sortie";
  fs::create_directories(dossier_site);
  options.dossier_sortie = sortie.generic_string();
  options.dossier_travail = travail.generic_string();
  options.dossier_site = dossier_site.generic_string();
  options.lien_badge_autorise = false;
  options.convertir_xhtml = xhtml;

  std::vector<FichierSite> fichiers;
  for (const auto& [nom, texte] : site.pages) fichiers.push_back({nom, "1 Ko", "01/01/2024"});

  for (auto _ : state) {
    state.PauseTiming();
    bench::vider_moteur();
    fs::remove_all(travail);
    fs::remove_all(sortie);
    fs::create_directories(travail / "sub");
    fs::create_directories(travail / "CSScassora");
    etat_projet().dossier_travail = options.dossier_travail;
    etat_projet().dossier_site = options.dossier_site + "/";
    etat_projet().convertir_xhtml = xhtml;
    for (const auto& [nom, texte] : site.pages) {
      std::ofstream fichier(travail / nom, std::ios::binary | std::ios::trunc);
      fichier << texte;
    }
    construire_table_pages(fichiers);
    const bool analyse = analyser_site(page_analyse_programme());
    state.ResumeTiming();
    if (!analyse) {
      state.SkipWithError("the analysis failed");
      break;
    }
    const ResultatSauvegarde resultat = enregistrer_site(options);
    if (!resultat) {
      state.SkipWithError(("the save failed: " + resultat.message.toStdString()).c_str());
      break;
    }
  }
  // The other benchmarks run with the plain page services and their own
  // folders: leave them a fresh engine.
  bench::vider_moteur();
  services_page() = services_page_par_defaut();
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * site.octets);
  state.counters["pages/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * nombre,
                                                 benchmark::Counter::kIsRate);
}

const int enregistrement = [] {
  const int pages = bench::nombre_pages_bench(50);
  benchmark::RegisterBenchmark("BM_SauvegardeSite", BM_SauvegardeSite)
      ->ArgNames({"pages", "xhtml"})
      ->Args({pages, 0})
      ->Args({pages, 1})
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  return 0;
}();

}  // namespace
