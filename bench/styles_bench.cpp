// The style registry under a million credited runs: the time per run must
// not grow with the number of styles (every credit moves a style to the end).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "site/core/analyse_programme.h"
#include "styles/style.h"

namespace {

using namespace cassora;

// Runs of a site: `nombre_runs` runs spread over `nombre_styles` formattings.
void BM_TrouverOuCreerStyle(benchmark::State& state) {
  const auto nombre_styles = static_cast<std::size_t>(state.range(0));
  constexpr std::size_t nombre_runs = 1'000'000;
  std::vector<FormatRun> formats(nombre_styles);
  for (std::size_t i = 0; i < nombre_styles; ++i) {
    formats[i].famille_police = "\"font " + std::to_string(i) + "\",serif";
    formats[i].couleur_texte = "#000000";
    formats[i].taille_police = std::to_string(8 + i % 30) + "pt";
  }
  const DefautsPage defauts;
  for (auto _ : state) {
    etat_styles() = EtatStyles{};
    for (std::size_t n = 0; n < nombre_runs; ++n) {
      RunAStyler run;
      run.format = formats[(n * 7919) % nombre_styles];
      run.defauts = &defauts;
      run.longueur_texte = 42;
      const auto cle = trouver_ou_creer_style(etat_styles(), run);
      benchmark::DoNotOptimize(cle.data());
    }
    calculer_presence_pages(etat_styles(), std::span<const std::string_view>{});
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * nombre_runs));
  state.counters["styles"] = static_cast<double>(etat_styles().dico_styles.size());
}
BENCHMARK(BM_TrouverOuCreerStyle)->Arg(10)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Credits only: every style exists, each run finds its signature and moves
// its style to the end.
void BM_CrediterStyleExistant(benchmark::State& state) {
  const auto nombre_styles = static_cast<std::size_t>(state.range(0));
  constexpr std::size_t nombre_runs = 1'000'000;
  const DefautsPage defauts;
  std::vector<FormatRun> formats(nombre_styles);
  etat_styles() = EtatStyles{};
  for (std::size_t i = 0; i < nombre_styles; ++i) {
    formats[i].famille_police = "\"font " + std::to_string(i) + "\",serif";
    formats[i].couleur_texte = "#000000";
    RunAStyler run;
    run.format = formats[i];
    run.defauts = &defauts;
    trouver_ou_creer_style(etat_styles(), run);
  }
  for (auto _ : state) {
    for (std::size_t n = 0; n < nombre_runs; ++n) {
      RunAStyler run;
      run.format = formats[(n * 7919) % nombre_styles];
      run.defauts = &defauts;
      run.longueur_texte = 42;
      const auto cle = trouver_ou_creer_style(etat_styles(), run);
      benchmark::DoNotOptimize(cle.data());
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * nombre_runs));
}
BENCHMARK(BM_CrediterStyleExistant)
    ->Arg(10)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

// The page map of a large site: one look-up per style and page.
void BM_CalculerPresencePages(benchmark::State& state) {
  const auto nombre_pages = static_cast<std::size_t>(state.range(0));
  constexpr std::size_t nombre_styles = 2000;
  etat_styles() = EtatStyles{};
  const DefautsPage defauts;
  std::vector<std::string> pages(nombre_pages);
  for (std::size_t i = 0; i < nombre_styles; ++i) {
    RunAStyler run;
    run.format.famille_police = "f" + std::to_string(i);
    run.defauts = &defauts;
    run.longueur_texte = 1;
    const auto cle = trouver_ou_creer_style(etat_styles(), run);
    for (std::size_t p = i % 7; p < nombre_pages; p += 7) ajouter_style_page(pages[p], cle);
  }
  for (auto _ : state) calculer_presence_pages(etat_styles(), std::span<const std::string>(pages));
  state.SetItemsProcessed(
      static_cast<std::int64_t>(state.iterations() * nombre_pages * nombre_styles));
}
BENCHMARK(BM_CalculerPresencePages)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
