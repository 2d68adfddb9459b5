// Speed of the site analysis on a generated site: pages of 10 to 50 KB with
// nested font tags, tables and links, analysed with the program's own page
// services. Reports pages per second and bytes of HTML per second; each site
// runs with few and with many distinct formattings, which must not change
// the speed (the analysis stays linear in the size of the site and in the
// number of styles), and with few formattings where every page's style
// block gives a class of its own (BM_AnalyseSite/pages/16/threads/1), as
// web editors wrote them: each page then changes the class rules the pages
// after it read; or gives ".style1" a colour of its own
// (BM_AnalyseSite/pages/16/threads/2), as web editors numbered their
// classes page by page, under the names the program gives its styles; or
// where every page links a sheet of its own giving it a class
// (BM_AnalyseSite/pages/16/threads/3).
//
// The site has 200 pages by default; set CASSORA_BENCH_PAGES (for example
// to 2000) for a larger one. It is generated once, in a temporary folder;
// every iteration copies the pages back into the work folder (not timed)
// and analyses them. Each site runs on one thread, then on 2, 4 and one
// thread per core: each prints its speed-up over the first (vs_1_fil; with
// --benchmark_repetitions, over the median of the first's repetitions), the
// share of pages taken from the workers (en_avance_%), and whether the run
// left exactly what the run on one thread left (identique: every byte of
// the work folder, the registry in order with signatures, volumes and page
// maps, and the page records). "cpu_ms" is the processor time of a run,
// every thread's: beside one thread's, what working on copies costs;
// "fautes" the page faults of a run (memory touched for the first time).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/analyse_site.h"
#include "engine/page_analyse.h"
#include "engine/passe_parallele.h"
#include "engine/projet_analyse.h"
#include "moteur_neuf.h"
#include "site/core/analyse_programme.h"
#include "site/core/pages.h"
#include "site/core/scan_site.h"
#include "site_genere.h"
#include "styles/style.h"

namespace {

using namespace cassora;
namespace fs = std::filesystem;
using bench::site_genere;
using bench::SiteGenere;

// Wall times of the runs on one thread (one per repetition, when the
// benchmark repeats) and the digest of the last, per (pages, colours): the
// parallel runs compare theirs with them, the time with the median of the
// repetitions so far (the last one alone may be a slow one, and a ratio
// against it says nothing of the threads).
struct RunUnFil {
  std::vector<double> temps;
  std::uint64_t empreinte = 0;
  double temps_median() const {
    std::vector<double> tries = temps;
    std::sort(tries.begin(), tries.end());
    const std::size_t n = tries.size();
    return n % 2 == 1 ? tries[n / 2] : (tries[n / 2 - 1] + tries[n / 2]) / 2;
  }
};

std::map<std::tuple<int, int, bench::ClassesPage>, RunUnFil>& runs_un_fil() {
  static std::map<std::tuple<int, int, bench::ClassesPage>, RunUnFil> runs;
  return runs;
}

// FNV-1a over texts, each followed by a 0 byte.
struct Empreinte {
  std::uint64_t valeur = 14695981039346656037ull;
  void ajouter(std::string_view texte) {
    for (const char c : texte) valeur = (valeur ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    valeur *= 1099511628211ull;
  }
};

// What the process used so far, every thread's: processor time, in
// seconds, and page faults.
struct Usage {
  double cpu_s = 0;
  double fautes = 0;
};

Usage usage_processus() {
  struct rusage usage {};
  if (::getrusage(RUSAGE_SELF, &usage) != 0) return {};
  const auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return {s(usage.ru_utime) + s(usage.ru_stime), static_cast<double>(usage.ru_minflt)};
}

// Everything the analysis left: the work folder's files, the registry and
// the page records.
std::uint64_t empreinte_run(const fs::path& travail) {
  Empreinte e;
  std::vector<fs::path> fichiers;
  for (const auto& entree : fs::recursive_directory_iterator(travail))
    if (entree.is_regular_file()) fichiers.push_back(entree.path());
  std::sort(fichiers.begin(), fichiers.end());
  for (const fs::path& chemin : fichiers) {
    e.ajouter(chemin.generic_string());
    std::ifstream flux(chemin, std::ios::binary);
    e.ajouter(std::string(std::istreambuf_iterator<char>(flux), std::istreambuf_iterator<char>()));
  }
  const ProjetAnalyse& projet = projet_analyse_programme();
  for (const auto& entree : projet.styles.dico_styles) {
    e.ajouter(entree.cle);
    e.ajouter(signature_style(*entree.fiche));
    e.ajouter(std::to_string(entree.fiche->VOLUMEOCTETS));
    e.ajouter(entree.fiche->PAGES_01_HTML);
  }
  for (const auto& fiche : projet.pages.tableau_pages) {
    e.ajouter(fiche.statut_page);
    e.ajouter(fiche.trace_page);
    e.ajouter(fiche.styles_de_page);
  }
  return e.valeur;
}

void BM_AnalyseSite(benchmark::State& state) {
  const int nombre = static_cast<int>(state.range(0));
  const int couleurs = static_cast<int>(state.range(1));
  const int fils = static_cast<int>(state.range(2));
  const auto classes = static_cast<bench::ClassesPage>(state.range(3));
  const SiteGenere& site = site_genere(nombre, couleurs, classes);
  bench::vider_moteur();  // the program's own page services
  const fs::path travail = fs::path(site.dossier.path().toStdString()) / "tempcassora";
  fs::create_directories(travail / "sub");
  fs::create_directories(travail / "CSScassora");
  etat_projet().dossier_travail = travail.generic_string();
  // The pages' sheets are read from the site folder.
  const fs::path dossier_site = fs::path(site.dossier.path().toStdString()) / "site";
  for (const auto& [nom, texte] : site.feuilles) {
    fs::create_directories((dossier_site / nom).parent_path());
    std::ofstream(dossier_site / nom, std::ios::binary) << texte;
  }
  etat_projet().dossier_site =
      site.feuilles.empty() ? std::string() : dossier_site.generic_string() + "/";

  std::vector<FichierSite> fichiers;
  for (const auto& [nom, texte] : site.pages) fichiers.push_back({nom, "1 Ko", "01/01/2024"});

  projet_analyse_programme().fils_analyse = fils;
  double total = 0, total_cpu = 0, total_fautes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (const auto& [nom, texte] : site.pages) {
      std::ofstream sortie(travail / nom, std::ios::binary | std::ios::trunc);
      sortie << texte;
    }
    construire_table_pages(fichiers);
    state.ResumeTiming();
    const auto debut = std::chrono::steady_clock::now();
    const Usage avant = usage_processus();
    if (!analyser_site(projet_analyse_programme(), page_analyse_programme())) {
      state.SkipWithError("the analysis failed");
      break;
    }
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
    const Usage apres = usage_processus();
    total_cpu += apres.cpu_s - avant.cpu_s;
    total_fautes += apres.fautes - avant.fautes;
  }
  projet_analyse_programme().fils_analyse = 0;
  const double par_run = total / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
  const auto cle = std::make_tuple(nombre, couleurs, classes);
  const std::uint64_t empreinte = empreinte_run(travail);
  if (fils == 1) {
    RunUnFil& un_fil = runs_un_fil()[cle];
    un_fil.temps.push_back(par_run);
    un_fil.empreinte = empreinte;
  } else if (runs_un_fil().contains(cle)) {
    state.counters["vs_1_fil"] = runs_un_fil()[cle].temps_median() / par_run;
    state.counters["identique"] = runs_un_fil()[cle].empreinte == empreinte ? 1 : 0;
  }
  const auto iterations = static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
  state.counters["cpu_ms"] = 1000.0 * total_cpu / iterations;
  state.counters["fautes"] = total_fautes / iterations;
  state.counters["fils"] =
      fils_pour_taches(fils, static_cast<std::size_t>(nombre),
                       static_cast<std::size_t>(projet_analyse_programme().pages_par_fil));
  state.counters["en_avance_%"] =
      100.0 * page_analyse_programme().passe.pages_prises_en_avance / std::max(nombre, 1);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * site.octets);
  state.counters["pages/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * nombre,
                                                 benchmark::Counter::kIsRate);
}

const int enregistrement = [] {
  const int pages = bench::nombre_pages_bench(200);
  benchmark::RegisterBenchmark("BM_AnalyseSite", BM_AnalyseSite)
      ->Args({pages, 16, 1, 0})
      ->Args({pages, 16, 2, 0})
      ->Args({pages, 16, 4, 0})
      ->Args({pages, 16, 0, 0})
      ->Args({pages, 1024, 1, 0})
      ->Args({pages, 1024, 2, 0})
      ->Args({pages, 1024, 4, 0})
      ->Args({pages, 1024, 0, 0})
      ->Args({pages, 16, 1, 1})
      ->Args({pages, 16, 0, 1})
      ->Args({pages, 16, 1, 2})
      ->Args({pages, 16, 0, 2})
      ->Args({pages, 16, 1, 3})
      ->Args({pages, 16, 0, 3})
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  return 0;
}();

}  // namespace
