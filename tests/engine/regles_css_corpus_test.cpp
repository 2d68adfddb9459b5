// The rule readers on hostile input: every file of the HTML torture corpus
// read as a style block and as a former sheet, and random CSS-like text.
// Each reading must end and answer, whatever the text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "corpus_pages.h"
#include "engine/ancien_projet.h"
#include "engine/format.h"
#include "engine/regles_css.h"
#include "site/core/analyse_programme.h"
#include "styles/style.h"

namespace cassora {
namespace {

namespace fs = std::filesystem;

// The readers write into program-wide state, so selectors of one text would otherwise still be
// registered when the next is read. The format state is emptied first and then prepared for a
// page, since the page preparation works on the object just replaced.
void vider() {
  etat_format() = EtatFormat{};
  reinitialiser_format_page(etat_format());
  etat_regles_css() = EtatReglesCss{};
  etat_styles() = EtatStyles{};
  reinitialiser_ancien_projet(etat_ancien_projet());
}

// Nothing is asserted on the results: a reading passes by returning, and a crash or an endless
// loop fails the run. The second reading starts on purpose without a reset, on the registries the
// first one filled; the former sheet then starts from an empty state.
void lire_de_toutes_les_facons(const std::string& texte) {
  vider();
  lire_regles_css(projet_analyse_programme(), page_analyse_programme(), texte);
  lire_regles_css_mode(projet_analyse_programme(), page_analyse_programme(), texte,
                       ModeLecture::ancienne_feuille);
  vider();
  lire_texte_ancienne_feuille(projet_analyse_programme(), page_analyse_programme(), texte);
}

TEST(ReglesCssCorpus, EveryTortureFileIsReadToItsEnd) {
  const auto chemins = test::pages_du_corpus();
  if (chemins.empty()) GTEST_SKIP() << "no corpus at " << test::dossier_corpus();
  for (const fs::path& chemin : chemins) lire_de_toutes_les_facons(test::lire_octets(chemin));
  // The state is shared by the whole test program, so the last text must not leave its rules to
  // the tests that follow.
  vider();
}

TEST(ReglesCssCorpus, RandomCssLikeTextIsReadToItsEnd) {
  // Braces are listed twice, which doubles their odds among the 37 pieces. Quotes, comment marks
  // and brackets are separate pieces, so that most openings find no matching end.
  const std::string_view morceaux[] = {"{",
                                       "}",
                                       "{",
                                       "}",
                                       ";",
                                       ",",
                                       ":",
                                       " ",
                                       "\n",
                                       "\"",
                                       "'",
                                       "/*",
                                       "*/",
                                       "<!--",
                                       "-->",
                                       "@media x",
                                       "@import y;",
                                       "a",
                                       ".b",
                                       "#c",
                                       "p",
                                       "body",
                                       "td",
                                       ":hover",
                                       ">",
                                       "[x]",
                                       "(",
                                       ")",
                                       "\\",
                                       "color:red;",
                                       "font: bold 12px/14px arial;",
                                       "font-size:1.5em;",
                                       "font-size:80%",
                                       "text-decoration:none",
                                       "mso-x:1;",
                                       "background-color:#fff;",
                                       "font-family:\"a b\""};
  // The fixed seed gives the same texts on each run with the same standard library, so a failing
  // text can be met again.
  std::mt19937 hasard(20240101);
  std::uniform_int_distribution<std::size_t> nombre(0, 40);
  // Both bounds of the distribution are included, hence the minus one: the size itself would index
  // past the array.
  std::uniform_int_distribution<std::size_t> choix(0, std::size(morceaux) - 1);
  for (int n = 0; n < 3000; ++n) {
    std::string texte;
    // The length is drawn once, when the loop starts. A draw of 0 leaves the text empty, which is
    // a case to read as well.
    for (std::size_t i = nombre(hasard); i > 0; --i) texte += morceaux[choix(hasard)];
    lire_de_toutes_les_facons(texte);
  }
  vider();
}

}  // namespace
}  // namespace cassora
