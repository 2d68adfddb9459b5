// The site scan and copy side by side with a plain recursive copy (`cp -r`)
// of the same folder. The site has CASSORA_BENCH_FICHIERS files (1000 when
// unset; the target is about twice cp -r at 10000), spread over folders of
// 50 files, each a small page of about 2 KB.
#include <benchmark/benchmark.h>

#include <QProcess>
#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "site/core/analyse_programme.h"
#include "site/core/copie_site.h"
#include "site/core/pages.h"
#include "site/core/scan_site.h"

namespace {

namespace fs = std::filesystem;
using namespace cassora;

int nombre_fichiers() {
  const char* valeur = std::getenv("CASSORA_BENCH_FICHIERS");
  const int n = valeur ? std::atoi(valeur) : 0;
  return n > 0 ? n : 1000;
}

// The site, made once.
const fs::path& site_essai() {
  static QTemporaryDir dossier;
  static const fs::path site = [] {
    const fs::path racine = fs::path(dossier.path().toStdString()) / "site";
    const std::string page(2000, 'x');
    const int n = nombre_fichiers();
    for (int i = 0; i < n; ++i) {
      const fs::path sous = racine / ("d" + std::to_string(i / 50));
      if (i % 50 == 0) fs::create_directories(sous);
      std::ofstream(sous / ("p" + std::to_string(i) + ".htm"), std::ios::binary)
          << "<html><body><p>" << page << "</p></body></html>";
    }
    return racine;
  }();
  return site;
}

void BM_ScanEtCopie(benchmark::State& state) {
  const fs::path& site = site_essai();
  for (auto _ : state) {
    QTemporaryDir travail;
    etat_projet().dossier_site = site.generic_string() + "/";
    if (!scanner_site()) state.SkipWithError("scan failed");
    const ResultatCopie copie =
        copier_site(etat_projet().dossier_site, travail.path().toStdString() + "/tempcassora");
    if (!copie) state.SkipWithError("copy failed");
    benchmark::DoNotOptimize(copie.fichiers.size());
  }
  state.SetItemsProcessed(state.iterations() * nombre_fichiers());
}
BENCHMARK(BM_ScanEtCopie)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CpR(benchmark::State& state) {
  const fs::path& site = site_essai();
  for (auto _ : state) {
    QTemporaryDir travail;
    const int code = QProcess::execute(
        QStringLiteral("cp"), {QStringLiteral("-r"), QString::fromStdString(site.string()),
                               travail.path() + QStringLiteral("/tempcassora")});
    if (code != 0) state.SkipWithError("cp failed");
  }
  state.SetItemsProcessed(state.iterations() * nombre_fichiers());
}
BENCHMARK(BM_CpR)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
