// Speed of the save on the generated site of the analysis benchmark: the
// whole save (copy of the work folder, page rewrite, final style sheet) of
// an analysed site, as plain HTML and converted to XHTML by HTML Tidy.
// Reports pages per second and bytes of HTML per second.
//
// The site has 50 pages by default; set CASSORA_BENCH_PAGES (for example to
// 2000) for a larger one. Every iteration starts from a fresh engine: the
// pages are written back into the work folder, analysed and the output
// folder emptied (none of it timed), then the site is saved. The XHTML case
// runs the Tidy worker of this build.
//
// BM_XhtmlContreTidy: the whole XHTML save of a processed site (the generated
// site of the road benchmark, 1,000 pages unless CASSORA_BENCH_PAGES says
// otherwise) side by side, in the same run, with the same save with XHTML
// off and with the `tidy` program run page by page, one after the other,
// with the same options on the pages the save gives it. Counters: "ratio",
// the page-by-page runs' time over the XHTML save's (goal: 8 at least; 0
// when `tidy` is not on the PATH, that reference is then skipped);
// "contre_html", the XHTML save's time over the plain save's (goal: 1.5 at
// most); "tidy_ms", "xhtml_ms" and "html_ms" the times themselves;
// "xhtml_cpu_ms" and "html_cpu_ms" the processor time (user and system) of
// each save, its Tidy workers included, which a busy machine disturbs less
// than the elapsed time. The ratios are printed too.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QStandardPaths>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <atomic>
#include <thread>

#include "engine/analyse_site.h"
#include "engine/tidy.h"
#include "site/core/traitement_site.h"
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
  if (xhtml) options.chemin_tidy = QStringLiteral(CASSORA_POSTE_TIDY);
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
    const bool analyse = analyser_site(projet_analyse_programme(), page_analyse_programme());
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

// `tidy` on copies of each page of a plain save, with the same options,
// `en_parallele` runs at a time (1: one run after the other), in
// milliseconds; -1 when a run failed.
double tidy_page_par_page_ms(const QString& tidy, const fs::path& pages, const fs::path& copies,
                             int en_parallele) {
  std::vector<fs::path> fichiers;
  for (const auto& e : fs::recursive_directory_iterator(pages))
    if (e.is_regular_file() && e.path().extension() == ".htm") fichiers.push_back(e.path());
  fs::create_directories(copies);
  std::vector<std::pair<QString, QString>> runs;  // file, encoding
  for (std::size_t i = 0; i < fichiers.size(); ++i) {
    const fs::path copie = copies / ("page" + std::to_string(i) + ".htm");
    fs::copy_file(fichiers[i], copie, fs::copy_options::overwrite_existing);
    std::ifstream f(copie, std::ios::binary);
    const std::string texte((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // The page as the `tidy` program reads it by itself: UTF-8, or
    // windows-1252 for the rest.
    runs.emplace_back(QString::fromStdString(copie.string()),
                      encodage_tidy(texte).lu.nom == "utf-8" ? QStringLiteral("utf8")
                                                             : QStringLiteral("win1252"));
  }
  std::atomic<std::size_t> suivant{0};
  std::atomic<bool> echec{false};
  const auto poste = [&] {
    for (std::size_t i = suivant++; i < runs.size() && !echec; i = suivant++) {
      QString erreur;
      if (!executer_tidy(tidy, runs[i].first, 60000, erreur, runs[i].second)) echec = true;
    }
  };
  QElapsedTimer chrono;
  chrono.start();
  std::vector<std::thread> postes;
  for (int i = 1; i < en_parallele; ++i) postes.emplace_back(poste);
  poste();
  for (std::thread& t : postes) t.join();
  return echec ? -1 : static_cast<double>(chrono.nsecsElapsed()) / 1e6;
}

// The processor time used so far by this process and its ended children
// (user and system), in milliseconds.
double cpu_ms() {
  double ms = 0;
  for (const int qui : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
    rusage r{};
    ::getrusage(qui, &r);
    ms += (static_cast<double>(r.ru_utime.tv_sec) + static_cast<double>(r.ru_stime.tv_sec)) * 1e3 +
          (static_cast<double>(r.ru_utime.tv_usec) + static_cast<double>(r.ru_stime.tv_usec)) / 1e3;
  }
  return ms;
}

void BM_XhtmlContreTidy(benchmark::State& state) {
  const int nombre = static_cast<int>(state.range(0));
  const QString tidy = QStandardPaths::findExecutable(QStringLiteral("tidy"));
  const fs::path& site = bench::site_sur_disque(nombre, 16);
  const fs::path scratch = site.parent_path() / "xhtml";
  double total_xhtml = 0, total_html = 0, total_tidy = 0;
  double total_cpu_xhtml = 0, total_cpu_html = 0;
  for (auto _ : state) {
    fs::remove_all(scratch);
    bench::vider_moteur();
    EtatProjet& projet = etat_projet();
    projet.dossier_site = site.generic_string() + "/";
    projet.dossier_travail = (scratch / "tempcassora").generic_string();
    projet.convertir_xhtml = true;
    if (!scanner_site() || !verifier_ancien_projet() || !copier_et_analyser_site()) {
      state.SkipWithError("the processing failed");
      break;
    }
    // The plain save: the reference of the XHTML save, and the pages the
    // `tidy` program is given.
    OptionsSauvegarde options = options_sauvegarde_projet((scratch / "html").generic_string());
    options.convertir_xhtml = false;
    QElapsedTimer chrono;
    chrono.start();
    const double cpu_html = cpu_ms();
    if (!enregistrer_site(options)) {
      state.SkipWithError("the plain save failed");
      break;
    }
    const double html_ms = static_cast<double>(chrono.nsecsElapsed()) / 1e6;
    total_cpu_html += cpu_ms() - cpu_html;

    options.dossier_sortie = (scratch / "xhtml").generic_string();
    options.convertir_xhtml = true;
    options.chemin_tidy = QStringLiteral(CASSORA_POSTE_TIDY);
    chrono.restart();
    const double cpu_avant = cpu_ms();
    const ResultatSauvegarde resultat = enregistrer_site(options);
    const double xhtml_ms = static_cast<double>(chrono.nsecsElapsed()) / 1e6;
    total_cpu_xhtml += cpu_ms() - cpu_avant;
    if (!resultat) {
      state.SkipWithError(("the save failed: " + resultat.message.toStdString()).c_str());
      break;
    }
    double tidy_ms = 0;
    if (!tidy.isEmpty()) {
      tidy_ms = tidy_page_par_page_ms(tidy, scratch / "html", scratch / "tidy", 1);
      if (tidy_ms < 0) {
        state.SkipWithError("a page-by-page tidy run failed");
        break;
      }
    }
    state.SetIterationTime(xhtml_ms / 1000.0);
    total_xhtml += xhtml_ms;
    total_html += html_ms;
    total_tidy += tidy_ms;
  }
  fs::remove_all(scratch);
  bench::vider_moteur();
  services_page() = services_page_par_defaut();
  const double n = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  state.counters["xhtml_ms"] = total_xhtml / n;
  state.counters["html_ms"] = total_html / n;
  state.counters["tidy_ms"] = total_tidy / n;
  state.counters["xhtml_cpu_ms"] = total_cpu_xhtml / n;
  state.counters["html_cpu_ms"] = total_cpu_html / n;
  state.counters["ratio"] = total_xhtml > 0 ? total_tidy / total_xhtml : 0;
  state.counters["contre_html"] = total_html > 0 ? total_xhtml / total_html : 0;
  if (tidy.isEmpty())
    std::printf("XHTML save: `tidy` is not on the PATH, the page-by-page reference is skipped\n");
  else
    std::printf("XHTML save vs tidy page by page: %.1fx faster (goal: 8x at least)\n",
                total_xhtml > 0 ? total_tidy / total_xhtml : 0.0);
  std::printf("XHTML save vs plain save: %.2fx the time (goal: 1.5x at most)\n",
              total_html > 0 ? total_xhtml / total_html : 0.0);
}

const int enregistrement = [] {
  benchmark::RegisterBenchmark("BM_XhtmlContreTidy", BM_XhtmlContreTidy)
      ->Arg(bench::nombre_pages_bench(1000))
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond)
      ->UseManualTime();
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
