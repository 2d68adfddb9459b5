// Speed of the page scan on generated pages: a page of mixed tags and text,
// and pages whose comment or quoted value never ends (the rest of the page is
// then read as one growing working text, which must stay linear). Each runs
// at 1 MB and 4 MB: the bytes per second should not drop with the size.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

#include "engine/balayage.h"
#include "styles/outils_texte.h"

namespace {

using namespace cassora;

// Handlers that leave every token as it is.
struct GestionnaireNeutre : GestionnaireJetons {
  explicit GestionnaireNeutre(EtatBalayage& e) : etat(e) {}
  EtatBalayage& etat;
  void traiter_texte(int) override {}
  void traiter_balise(int) override { etat.texte_stylable = true; }
  std::string lire_regles_css(const std::string& bloc) override { return bloc; }
  void afficher_progression_page(int, const std::string&) override {}
};

// A page of the shape word processors and older editors write: nested font
// tags, tables, links, comments, small scripts and a style block.
std::string page_melangee(std::size_t taille) {
  std::string page =
      "<html><head><title>Essai</title>\n<style type=\"text/css\">\n<!--\n"
      "p { font-family: Arial; color: #333333 }\n.note { font-size: 9pt }\n-->\n</style>\n"
      "</head>\n<body bgcolor=\"#FFFFFF\" text=\"#000000\" link=\"#0000FF\">\n";
  int n = 0;
  while (page.size() < taille) {
    page += "<table width=\"100%\" border=0><tr><td valign=top bgcolor='#EEEEEE'>\n";
    page += "<p align=\"left\"><font face=\"Verdana, Arial\" size=2 color=\"#003366\">Le texte ";
    page += "numéro " + std::to_string(++n) + " a < b et <b>du gras</b>, <i>de l'italique</i>";
    page += " &nbsp;<a href=\"page" + std::to_string(n % 50) + ".htm\" title=\"aller > là\">";
    page += "un lien</a>.</font></p>\n<!-- commentaire " + std::to_string(n) + " -->\n";
    page += "<script language=JavaScript>if (a<b) document.write(\"</p>\");</SCRIPT>\n";
    page += "<p class=note>Une note en <span style=\"color:red\">rouge</span>.</p>";
    page += "</td></tr></table>\n";
  }
  page += "</body></html>\n";
  return page;
}

void mesurer(benchmark::State& state, const std::string& page) {
  EtatBalayage etat;
  GestionnaireNeutre gestionnaire(etat);
  for (auto _ : state) {
    const bool ok = balayer_page(etat, page, 0, gestionnaire);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(etat.morceaux_sortie.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(page.size()));
}

void BM_BalayerPageMelangee(benchmark::State& state) {
  mesurer(state, page_melangee(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_BalayerPageMelangee)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

void BM_BalayerCommentaireOuvert(benchmark::State& state) {
  // The rest of the page holds no "-->": the comment runs to its end.
  const std::string page = "<html><body><p>avant</p><!-- jamais fermé " +
                           remplacer_tout(page_melangee(state.range(0)), "-->", "- ->");
  mesurer(state, page);
}
BENCHMARK(BM_BalayerCommentaireOuvert)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

void BM_BalayerGuillemetOuvert(benchmark::State& state) {
  std::string page = "<html><body><p>avant</p><a title=\"jamais fermé ";
  while (page.size() < static_cast<std::size_t>(state.range(0))) page += "texte > suite <b>x</b> ";
  mesurer(state, page);
}
BENCHMARK(BM_BalayerGuillemetOuvert)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

}  // namespace
