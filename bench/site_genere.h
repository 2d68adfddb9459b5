// The generated site of the benchmarks: pages of 10 to 50 KB with nested
// font tags, tables and links, their colours taken among a chosen number of
// distinct values (so that the site holds about that many styles). A quarter
// of the pages lie in the sub-folder "sub". Each site is generated once per
// shape (pages, colours, the classes of each page's style block) and kept
// for the whole run, in a temporary folder the benchmark may use as its
// scratch space.
#pragma once

#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace cassora::bench {

// Number of pages of the generated site: CASSORA_BENCH_PAGES when set to a
// positive number, else `par_defaut`.
inline int nombre_pages_bench(int par_defaut) {
  if (const char* valeur = std::getenv("CASSORA_BENCH_PAGES")) {
    const int n = std::atoi(valeur);
    if (n > 0) return n;
  }
  return par_defaut;
}

// Font faces of the generated pages: the first alone, or up to all of them.
inline constexpr const char* polices_generees[] = {"Verdana", "Arial", "Times New Roman",
                                                    "Georgia", "Tahoma", "Courier New"};

// The classes of a generated page's style block, which its paragraphs use.
enum class ClassesPage {
  aucune,
  // A class of its own, as web editors wrote them: each such page changes
  // what the pages after it read.
  propre,
  // ".style1", with a colour of its own, on paragraphs and spans, as web
  // editors numbered their classes page by page: the names the program
  // gives its styles.
  numerotee,
  // A class of its own in a sheet of its own (feuille_page_generee), which
  // the page links: each page reads a sheet no page before it read.
  feuille,
};

// The sheet of the page of that number, for ClassesPage::feuille: its
// path in the site folder, and its text.
inline std::pair<std::string, std::string> feuille_page_generee(int numero) {
  char couleur[8];
  std::snprintf(couleur, sizeof couleur, "#%06X", numero * 41 % 0xFFFFFF);
  return {"css/page" + std::to_string(numero) + ".css",
          ".page" + std::to_string(numero) + " { color: " + couleur + " }\n"};
}

// A page of `taille` bytes or a little more; its colours are taken among
// `couleurs` distinct values, its font faces among the first `polices` of
// polices_generees (as Word-made pages draw on several).
inline std::string generer_page(std::size_t taille, int numero, int couleurs, int polices = 1,
                                ClassesPage classes = ClassesPage::aucune) {
  char couleur_classe[8];
  std::snprintf(couleur_classe, sizeof couleur_classe, "#%06X", numero * 41 % 0xFFFFFF);
  const std::string classe =
      classes == ClassesPage::numerotee ? "style1" : "page" + std::to_string(numero);
  const bool avec_classe = classes != ClassesPage::aucune;
  const bool dans_le_bloc = avec_classe && classes != ClassesPage::feuille;
  // Pages whose number is a multiple of 4 lie in "sub" (nom_page_generee).
  const std::string lien = classes == ClassesPage::feuille
                               ? "<link rel=\"stylesheet\" href=\"" +
                                     std::string(numero % 4 == 0 ? "../" : "") +
                                     feuille_page_generee(numero).first + "\">\n"
                               : std::string();
  std::string page =
      "<html><head><title>Page " + std::to_string(numero) + "</title>\n" + lien +
      "<style type=\"text/css\">p { font-family: Arial }" +
      (dans_le_bloc ? " ." + classe + " { color: " + couleur_classe + " }" : std::string()) +
      "</style>\n</head>\n"
      "<body bgcolor=\"#FFFFFF\" text=\"#000000\">\n";
  const std::string paragraphe = avec_classe ? "<p class=\"" + classe + "\">" : "<p>";
  int n = numero * 7;
  while (page.size() < taille) {
    ++n;
    char couleur[8];
    std::snprintf(couleur, sizeof couleur, "#%06X", (n % couleurs) * 97 % 0xFFFFFF);
    page += "<table border=\"0\"><tr><td><font face=\"";
    page += polices_generees[(n / 3) % std::clamp(polices, 1, 6)];
    page += "\" size=\"2\">";
    // The program's own styles are looked for under a span's class.
    const std::string texte = classes == ClassesPage::numerotee
                                  ? "<span class=\"style1\">Texte " + std::to_string(n) + "</span>"
                                  : "Texte " + std::to_string(n);
    page += paragraphe + texte + " <font color=\"" + couleur + "\">en couleur <b>et";
    page += " gras <i>et italique</i></b></font> suite.</p>\n";
    page += "<p><a href=\"page" + std::to_string(n % 50) + ".htm\">Un lien <b>fort</b></a> et ";
    page += "<a href=\"#haut\" id=\"l" + std::to_string(n) + "\">une ancre</a>.</p>";
    page += "</font></td><td><font size=\"1\">Note &nbsp;" + std::to_string(n) + "</font>";
    page += "</td></tr></table>\n";
  }
  page += "</body></html>\n";
  return page;
}

// Name of the page of that number: a quarter of the pages lie in "sub".
inline std::string nom_page_generee(int numero) {
  return (numero % 4 == 0 ? "sub/page" : "page") + std::to_string(numero) + ".htm";
}

// Size of the page of that number: 10 to 50 KB.
inline std::size_t taille_page_generee(int numero) {
  return 10000 + static_cast<std::size_t>(numero % 5) * 10000;
}

struct SiteGenere {
  QTemporaryDir dossier;                                   // scratch space of the benchmark
  std::vector<std::pair<std::string, std::string>> pages;  // name (with "sub/"), bytes
  std::vector<std::pair<std::string, std::string>> feuilles;  // the pages' sheets, if any
  std::int64_t octets = 0;                                 // bytes of all the pages
};

inline const SiteGenere& site_genere(int nombre, int couleurs,
                                     ClassesPage classes = ClassesPage::aucune) {
  static std::vector<std::unique_ptr<SiteGenere>> sites;
  static std::vector<std::tuple<int, int, ClassesPage>> cles;
  for (std::size_t i = 0; i < cles.size(); ++i)
    if (cles[i] == std::make_tuple(nombre, couleurs, classes)) return *sites[i];
  auto site = std::make_unique<SiteGenere>();
  for (int i = 0; i < nombre; ++i) {
    std::string nom = nom_page_generee(i);
    std::string texte = generer_page(taille_page_generee(i), i, couleurs, 1, classes);
    site->octets += static_cast<std::int64_t>(texte.size());
    site->pages.emplace_back(std::move(nom), std::move(texte));
    if (classes == ClassesPage::feuille) site->feuilles.push_back(feuille_page_generee(i));
  }
  cles.emplace_back(nombre, couleurs, classes);
  sites.push_back(std::move(site));
  return *sites.back();
}

// The same site written straight into a folder "site" of a temporary folder
// (nothing kept in memory), once per (pages, colours, fonts); the benchmark
// may use the folder's parent as its scratch space.
inline const std::filesystem::path& site_sur_disque(int nombre, int couleurs, int polices = 1) {
  struct SiteDisque {
    QTemporaryDir dossier;
    std::filesystem::path racine;
  };
  static std::vector<std::unique_ptr<SiteDisque>> sites;
  static std::vector<std::tuple<int, int, int>> cles;
  for (std::size_t i = 0; i < cles.size(); ++i)
    if (cles[i] == std::make_tuple(nombre, couleurs, polices)) return sites[i]->racine;
  auto site = std::make_unique<SiteDisque>();
  site->racine = std::filesystem::path(site->dossier.path().toStdString()) / "site";
  std::filesystem::create_directories(site->racine / "sub");
  for (int i = 0; i < nombre; ++i)
    std::ofstream(site->racine / nom_page_generee(i), std::ios::binary)
        << generer_page(taille_page_generee(i), i, couleurs, polices);
  cles.emplace_back(nombre, couleurs, polices);
  sites.push_back(std::move(site));
  return sites.back()->racine;
}

}  // namespace cassora::bench
