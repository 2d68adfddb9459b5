#include "styles/outils_texte.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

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

// The search against the plain rule (every start tried in order), on every
// text and pattern of a small alphabet where letters of both cases and bytes
// without case mix, so that the runs of caseless bytes the search anchors on
// are met at every place, at the text's ends included.
TEST(OutilsTexte, CaseInsensitiveSearchFollowsThePlainRule) {
  const auto simple = [](std::string_view texte, std::string_view motif, std::size_t depart) {
    for (std::size_t i = depart; i + motif.size() <= texte.size(); ++i)
      if (minuscules(texte.substr(i, motif.size())) == minuscules(motif)) return i;
    return std::string::npos;
  };
  const std::string alphabet = "aB=\"1";
  const auto mots = [&alphabet](std::size_t longueur_max) {
    std::vector<std::string> tous{""};
    for (std::size_t debut = 0; debut < tous.size(); ++debut)
      if (tous[debut].size() < longueur_max)
        for (const char c : alphabet) tous.push_back(tous[debut] + c);
    return tous;
  };
  const std::vector<std::string> textes = mots(5);
  const std::vector<std::string> motifs = mots(3);
  for (const std::string& texte : textes)
    for (const std::string& motif : motifs)
      for (std::size_t depart = 0; depart <= texte.size(); ++depart)
        ASSERT_EQ(chercher_sans_casse(texte, motif, depart), simple(texte, motif, depart))
            << texte << " / " << motif << " / " << depart;
  // Longer patterns, taken at random from a wider alphabet (bytes next to
  // the letters' cases included).
  std::mt19937 hasard(27);
  const std::string large = "aAzZ@[`{<=/\" 1";
  const auto tirer = [&](std::size_t longueur_max) {
    std::string mot(hasard() % (longueur_max + 1), ' ');
    for (char& c : mot) c = large[hasard() % large.size()];
    return mot;
  };
  for (int essai = 0; essai < 200000; ++essai) {
    const std::string texte = tirer(14);
    const std::string motif = tirer(7);
    const std::size_t depart = hasard() % (texte.size() + 2);
    ASSERT_EQ(chercher_sans_casse(texte, motif, depart), simple(texte, motif, depart))
        << texte << " / " << motif << " / " << depart;
  }
  EXPECT_EQ(chercher_sans_casse("<P id=\"12\"><SPAN ID=\"12\">", "<span id=\"12\"", 0), 11u);
}

// Equality with ASCII case ignored, eight bytes at a time, against the
// plain rule: texts of every length up to 24 that differ only in case, or
// in one byte, bytes next to the letters' cases and above 127 included.
TEST(OutilsTexte, CaseInsensitiveEqualityFollowsThePlainRule) {
  const auto simple = [](std::string_view a, std::string_view b) {
    return minuscules(a) == minuscules(b);
  };
  std::mt19937 hasard(35);
  const std::string large = "aAzZ@[`{<=/\" 1\xC1\xE1\xDA\xFA\x80\xFF";
  for (int essai = 0; essai < 100000; ++essai) {
    std::string a(hasard() % 25, ' ');
    for (char& c : a) c = large[hasard() % large.size()];
    std::string b = a;
    for (char& c : b)
      if (hasard() % 2) c = c >= 'a' && c <= 'z' ? c - 32 : c >= 'A' && c <= 'Z' ? c + 32 : c;
    if (!b.empty() && hasard() % 2) b[hasard() % b.size()] = large[hasard() % large.size()];
    ASSERT_EQ(egal_sans_casse(a, b), simple(a, b)) << a << " / " << b;
  }
  EXPECT_FALSE(egal_sans_casse("abcdefghi", "abcdefgh"));
  EXPECT_TRUE(egal_sans_casse("<SPAN ID=\"S12\">", "<span id=\"s12\">"));
}

// The anchored search against the plain one: random texts over a few
// bytes, motifs cut from them or changed in case, every anchor place (those
// with a case take the plain search), every start.
TEST(OutilsTexte, AnchoredSearchFindsWhatThePlainSearchFinds) {
  std::mt19937 hasard(36);
  const std::string octets = "<sSpP_ \"=aA1";
  for (int essai = 0; essai < 20000; ++essai) {
    std::string texte(hasard() % 40, ' ');
    for (char& c : texte) c = octets[hasard() % octets.size()];
    std::string motif;
    if (!texte.empty() && hasard() % 4 != 0) {
      const std::size_t debut = hasard() % texte.size();
      motif = texte.substr(debut, 1 + hasard() % 8);
    } else {
      motif.assign(1 + hasard() % 4, ' ');
      for (char& c : motif) c = octets[hasard() % octets.size()];
    }
    for (char& c : motif)
      if (hasard() % 3 == 0) c = c >= 'a' && c <= 'z' ? c - 32 : c >= 'A' && c <= 'Z' ? c + 32 : c;
    const std::size_t depart = hasard() % (texte.size() + 2);
    for (std::size_t ancre = 0; ancre <= motif.size(); ++ancre)
      ASSERT_EQ(chercher_sans_casse_par(texte, motif, depart, ancre),
                chercher_sans_casse(texte, motif, depart))
          << texte << " / " << motif << " from " << depart << " anchor " << ancre;
  }
  EXPECT_EQ(chercher_sans_casse_par("<SPAN id=\"l_1lf\"><span id=\"l_2lf\">", "<span id=\"l_2lf\"", 0, 11),
            17u);
}

// Every length the inline copy takes apart: each byte lands once, in its
// place, and not one byte around the copy is touched.
TEST(OutilsTexte, ShortCopyWritesExactlyTheBytesGiven) {
  std::string source;
  for (int i = 0; i < 40; ++i) source += static_cast<char>('a' + i % 26);
  for (std::size_t n = 0; n <= 40; ++n) {
    std::string cible(n + 16, '#');
    copier_octets(cible.data() + 8, source.data(), n);
    EXPECT_EQ(cible, std::string(8, '#') + source.substr(0, n) + std::string(8, '#')) << n;
  }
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
