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

#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/analyse_site.h"
#include "site/core/pages.h"
#include "site/core/scan_site.h"

namespace {

using namespace cassora;
namespace fs = std::filesystem;

int nombre_pages_bench() {
  if (const char* valeur = std::getenv("CASSORA_BENCH_PAGES")) {
    const int n = std::atoi(valeur);
    if (n > 0) return n;
  }
  return 200;
}

// A page of `taille` bytes or a little more; its colours are taken among
// `couleurs` distinct values, so that the site holds about that many styles.
std::string generer_page(std::size_t taille, int numero, int couleurs) {
  std::string page =
      "<html><head><title>Page " + std::to_string(numero) +
      "</title>\n<style type=\"text/css\">p { font-family: Arial }</style>\n</head>\n"
      "<body bgcolor=\"#FFFFFF\" text=\"#000000\">\n";
  int n = numero * 7;
  while (page.size() < taille) {
    ++n;
    char couleur[8];
    std::snprintf(couleur, sizeof couleur, "#%06X", (n % couleurs) * 97 % 0xFFFFFF);
    page += "<table border=\"0\"><tr><td><font face=\"Verdana\" size=\"2\">";
    page += "<p>Texte " + std::to_string(n) + " <font color=\"" + couleur + "\">en couleur <b>et";
    page += " gras <i>et italique</i></b></font> suite.</p>\n";
    page += "<p><a href=\"page" + std::to_string(n % 50) + ".htm\">Un lien <b>fort</b></a> et ";
    page += "<a href=\"#haut\" id=\"l" + std::to_string(n) + "\">une ancre</a>.</p>";
    page += "</font></td><td><font size=\"1\">Note &nbsp;" + std::to_string(n) + "</font>";
    page += "</td></tr></table>\n";
  }
  page += "</body></html>\n";
  return page;
}

struct SiteGenere {
  QTemporaryDir dossier;
  std::vector<std::pair<std::string, std::string>> pages;  // name, bytes
  std::int64_t octets = 0;
};

const SiteGenere& site_genere(int nombre, int couleurs) {
  static std::vector<std::unique_ptr<SiteGenere>> sites;
  static std::vector<std::pair<int, int>> cles;
  for (std::size_t i = 0; i < cles.size(); ++i)
    if (cles[i] == std::make_pair(nombre, couleurs)) return *sites[i];
  auto site = std::make_unique<SiteGenere>();
  for (int i = 0; i < nombre; ++i) {
    const std::size_t taille = 10000 + static_cast<std::size_t>(i % 5) * 10000;  // 10..50 KB
    std::string nom = (i % 4 == 0 ? "sub/page" : "page") + std::to_string(i) + ".htm";
    std::string texte = generer_page(taille, i, couleurs);
    site->octets += static_cast<std::int64_t>(texte.size());
    site->pages.emplace_back(std::move(nom), std::move(texte));
  }
  cles.emplace_back(nombre, couleurs);
  sites.push_back(std::move(site));
  return *sites.back();
}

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
    if (!analyser_site()) {
      state.SkipWithError("the analysis failed");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * site.octets);
  state.counters["pages/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * nombre,
                                                 benchmark::Counter::kIsRate);
}

const int enregistrement = [] {
  const int pages = nombre_pages_bench();
  benchmark::RegisterBenchmark("BM_AnalyseSite", BM_AnalyseSite)
      ->Args({pages, 16})
      ->Args({pages, 1024})
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  return 0;
}();

}  // namespace
