// Searches written for speed, held to the rules they stand for: the end of
// a tag found in one pass, and the names of the elements without end tag.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/attributs_balise.h"
#include "engine/balayage.h"

namespace cassora {
namespace {

// Length of the tag at the front of the text by the rule, 0 when it has no
// end yet.
std::size_t fin_par_la_regle(std::string_view texte) {
  for (std::size_t i = 1; i < texte.size(); ++i)
    if (texte[i] == '>' && guillemets_complets(texte.substr(0, i + 1))) return i + 1;
  return 0;
}

// The tokeniser ends a tag at the first ">" before which every quoted value
// is closed (guillemets_complets on the text through that ">").
TEST(LireBalise, EndsWhereTheQuoteRuleSays) {
  struct Cas {
    const char* texte;
    std::size_t longueur;  // 0: no whole tag yet
  };
  const Cas cas[] = {
      {"<a>", 3},
      {"<a b=\"x>y\">z", 11},
      {"<a b='x>\"y'>z", 12},
      {"<a b=  \"x\" c=y>", 15},
      {"<a b=x\"y>z", 9},    // a quote inside an unquoted value is not examined
      {"<a \"b>c\">", 6},    // nor a quote that no "=" opens
      {"<a b= >\"c", 7},     // an "=" followed by the ">" ends the tag
      {"<a b==\"c>", 9},     // the second "=" is the first character of the value
      {"<a b=\"c", 0},
      {"<a b=  ", 0},
      {"<a b=\"x\" c='y>", 0},
  };
  for (const Cas& c : cas) {
    EtatBalayage etat;
    const fiche_jeton j = lire_jeton(etat, c.texte);
    EXPECT_EQ(j.jeton_trouve ? j.longueur_jeton : 0, c.longueur) << c.texte;
    EXPECT_EQ(c.longueur, fin_par_la_regle(c.texte)) << c.texte;
  }
}

TEST(LireBalise, RandomTagsEndWhereTheQuoteRuleSays) {
  const std::vector<std::string> fragments = {">", "=", "= ", " =", "\"", "'", " ", "a", "<", "=\"",
                                              "='", "x>"};
  std::mt19937 aleas(7);
  for (int essai = 0; essai < 20000; ++essai) {
    std::string texte = "<a";
    const std::size_t nombre = 1 + aleas() % 14;
    for (std::size_t i = 0; i < nombre; ++i) texte += fragments[aleas() % fragments.size()];
    EtatBalayage etat;
    const fiche_jeton j = lire_jeton(etat, texte);
    ASSERT_EQ(j.jeton_trouve ? j.longueur_jeton : 0, fin_par_la_regle(texte)) << texte;
    if (j.jeton_trouve) {
      ASSERT_EQ(j.genre_jeton, GenreJeton::balise);
    }
  }
}

TEST(ElementVide, KnowsExactlyTheElementsWithoutEndTag) {
  const char* const vides[] = {"area",  "br",     "col",   "embed", "hr",  "img",
                               "input", "param", "source", "track", "wbr"};
  for (const char* nom : vides) EXPECT_TRUE(element_vide(nom)) << nom;
  const char* const autres[] = {"",      "b",     "a",    "p",     "/br",  "br/",  "BR",
                                "bra",   "ar",    "hrx",  "cols",  "im",   "imgs", "wbrr",
                                "areas", "embe",  "input2", "param", "sourc", "trackx", "tr",
                                "td",    "th",    "em",   "table", "span", "font", "emb",
                                "track", "inpux", "pbram", "sauce", "xrack", "ba",  "cal"};
  for (const char* nom : autres) {
    const bool attendu =
        std::find_if(std::begin(vides), std::end(vides), [&](const char* v) {
          return std::string_view(v) == nom;
        }) != std::end(vides);
    EXPECT_EQ(element_vide(nom), attendu) << nom;
  }
}

}  // namespace
}  // namespace cassora
