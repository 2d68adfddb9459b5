// Opening a former project whose sheet holds about 5,000 styles: a generated
// site of 200 pages whose colours are taken among 5,000 values is processed
// and saved once (its output is a site the program processed before, with
// its sheet CSScassora/cassora.css); each iteration then opens that output
// as the site window's Next and the processing window's OK do it without
// windows: the scan, the former-project check, the copy and the analysis,
// which reads the former sheet back first.
// Counter "ratio_objectif": the opening's time over its goal, 1 s.
// Counters "styles": the styles of the former sheet; "lecture_feuille_ms":
// the reading of the former sheet alone.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <filesystem>

#include "site/core/analyse_programme.h"
#include "engine/ancien_projet.h"
#include "site/core/pages.h"
#include "site/core/sauvegarde_site.h"
#include "site/core/scan_site.h"
#include "site/core/traitement_site.h"
#include "styles/style.h"
#include "moteur_neuf.h"
#include "site_genere.h"

namespace {

using namespace cassora;
namespace fs = std::filesystem;

constexpr double objectif_ms = 1000;

// Processing of the site into the work folder, without windows.
bool traiter(const fs::path& site, const fs::path& travail) {
  bench::vider_moteur();
  EtatProjet& projet = etat_projet();
  projet.dossier_site = site.generic_string() + "/";
  projet.dossier_travail = travail.generic_string();
  projet.convertir_xhtml = false;
  return scanner_site() && verifier_ancien_projet() && copier_et_analyser_site();
}

// The former project: the generated site processed and saved once.
const fs::path* ancien_projet(int pages, int couleurs) {
  static fs::path sortie;
  if (!sortie.empty()) return &sortie;
  const fs::path& site = bench::site_sur_disque(pages, couleurs);
  const fs::path scratch = site.parent_path() / "ancien";
  fs::remove_all(scratch);
  if (!traiter(site, scratch / "tempcassora")) return nullptr;
  OptionsSauvegarde options = options_sauvegarde_projet((scratch / "sortie").generic_string());
  if (!enregistrer_site(options)) return nullptr;
  fs::remove_all(scratch / "tempcassora");
  sortie = scratch / "sortie";
  return &sortie;
}

void BM_OuvertureAncienProjet(benchmark::State& state) {
  const fs::path* sortie = ancien_projet(200, static_cast<int>(state.range(0)));
  if (!sortie) {
    state.SkipWithError("the former project could not be made");
    return;
  }
  const fs::path travail = sortie->parent_path() / "tempcassora";
  double total = 0, total_lecture = 0;
  std::size_t styles = 0;
  for (auto _ : state) {
    fs::remove_all(travail);
    QElapsedTimer chrono;
    chrono.start();
    if (!traiter(*sortie, travail) || !etat_projet().ancien_projet) {
      state.SkipWithError("the former project did not open as one");
      break;
    }
    const double ouverture = static_cast<double>(chrono.nsecsElapsed()) / 1e6;

    // The former sheet's reading alone, into an empty registry.
    etat_styles() = EtatStyles{};
    reinitialiser_ancien_projet(etat_ancien_projet());
    chrono.restart();
    lire_ancienne_feuille(projet_analyse_programme(), page_analyse_programme());
    total_lecture += static_cast<double>(chrono.nsecsElapsed()) / 1e6;
    styles = etat_styles().dico_styles.size();

    state.SetIterationTime(ouverture / 1000.0);
    total += ouverture;
  }
  fs::remove_all(travail);
  const double iterations = static_cast<double>(state.iterations());
  state.counters["styles"] = static_cast<double>(styles);
  state.counters["lecture_feuille_ms"] = total_lecture / iterations;
  state.counters["ratio_objectif"] = total / iterations / objectif_ms;
  bench::vider_moteur();
}

BENCHMARK(BM_OuvertureAncienProjet)
    ->Arg(5000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

}  // namespace
