#include "styles/outils_texte.h"

#include <gtest/gtest.h>

namespace cassora {
namespace {

TEST(OutilsTexte, FoldsAsciiOnly) {
  EXPECT_EQ(minuscules("AbC \xC9t\xE9"), "abc \xC9t\xE9");  // Latin-1 bytes untouched
  EXPECT_EQ(majuscules("font-Size"), "FONT-SIZE");
}

TEST(OutilsTexte, CaseInsensitiveSearch) {
  struct Cas { const char* texte; const char* motif; std::size_t depart; std::size_t attendu; };
  const Cas cas[] = {
      {"<P><FONT color=red>", "<font", 0, 3},
      {"<font><FONT>", "<font", 1, 6},
      {"abc", "", 2, 2},
      {"abc", "x", 0, std::string::npos},
      {"abc", "c", 4, std::string::npos},
  };
  for (const auto& c : cas)
    EXPECT_EQ(chercher_sans_casse(c.texte, c.motif, c.depart), c.attendu) << c.texte << " / " << c.motif;
}

TEST(OutilsTexte, TrimsBlanksOnly) {
  EXPECT_EQ(rogner("  a b  "), "a b");
  EXPECT_EQ(rogner("\t a \n"), "\t a \n");
  EXPECT_EQ(rogner("   "), "");
}

TEST(OutilsTexte, ReplacesEveryOccurrence) {
  EXPECT_EQ(remplacer_tout("a**b**", "**", "*"), "a*b*");
  EXPECT_EQ(remplacer_tout("aaa", "aa", "b"), "ba");
}

}  // namespace
}  // namespace cassora
