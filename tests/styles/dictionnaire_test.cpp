#include "styles/dictionnaire.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

namespace cassora {
namespace {

// The index against a plain map, over keys that share long prefixes, differ
// in one byte or in length, and are added while the table grows many times,
// now and then losing the keys added last.
TEST(IndexCles, NumbersKeysInTheOrderTheyCameAndFindsNothingElse) {
  std::mt19937 alea(7);
  IndexCles index;
  std::map<std::string, std::size_t> attendu;
  const auto cle_au_hasard = [&alea] {
    static const std::string prefixes[] = {"", "td.", "#menu ", "a:hover.x", "/"};
    std::string cle = prefixes[alea() % 5];
    const std::size_t longueur = alea() % 20;
    for (std::size_t i = 0; i < longueur; ++i) cle += static_cast<char>('a' + alea() % 3);
    return cle;
  };
  for (int tour = 0; tour < 20000; ++tour) {
    const std::string cle = cle_au_hasard();
    const auto trouve = attendu.find(cle);
    const std::size_t attendu_numero = trouve == attendu.end() ? 0 : trouve->second;
    ASSERT_EQ(index.numero(cle), attendu_numero) << cle;
    if (attendu_numero == 0 && alea() % 2 == 0) {
      ASSERT_EQ(index.ajouter(cle), attendu.size() + 1) << cle;
      attendu.emplace(cle, attendu.size() + 1);
    }
    if (alea() % 200 == 0) {
      const std::size_t gardees = attendu.size() - std::min<std::size_t>(attendu.size(), alea() % 40);
      index.garder_premieres(gardees);
      std::erase_if(attendu, [gardees](const auto& e) { return e.second > gardees; });
    }
  }
  ASSERT_EQ(index.taille(), attendu.size());
  for (const auto& [cle, numero] : attendu) {
    EXPECT_EQ(index.numero(cle), numero) << cle;
    EXPECT_EQ(index.cle(numero), cle);
  }
  index.vider();
  EXPECT_EQ(index.taille(), 0u);
  EXPECT_EQ(index.numero(attendu.begin()->first), 0u);
  EXPECT_EQ(index.ajouter("x"), 1u);
  EXPECT_EQ(index.numero("x"), 1u);
}

// Keys compared inline by pieces must still differ at every byte: one
// changed byte, at each place of keys of every length around the pieces'
// sizes, makes them unequal; a copy in another buffer is equal.
TEST(ClesEgales, EveryByteCountsWhateverTheLength) {
  for (std::size_t n = 0; n <= 40; ++n) {
    std::string a;
    for (std::size_t i = 0; i < n; ++i) a += static_cast<char>('a' + i % 26);
    const std::string copie = a;
    EXPECT_TRUE(cles_egales(a, copie)) << n;
    EXPECT_FALSE(cles_egales(a, a + "x")) << n;
    if (n > 0) {
      EXPECT_FALSE(cles_egales(a, std::string_view(a).substr(0, n - 1))) << n;
    }
    for (std::size_t i = 0; i < n; ++i) {
      std::string autre = a;
      autre[i] = 'Z';
      EXPECT_FALSE(cles_egales(a, autre)) << n << " at " << i;
      EXPECT_FALSE(egalite_cle{}(autre, a)) << n << " at " << i;
    }
  }
}

// Lowering and hashing in one pass must leave the text as minuscules does
// and answer the hash of the lowered text, for every length around the
// word size and the 16-byte block (the last partial word or block overlaps
// lowered bytes) and with the bytes next to the capitals' range and bytes
// above 127 left alone.
TEST(BaisserEtHacher, LowersAsMinusculesAndHashesTheLoweredText) {
  const std::string octets = "AZaz@[`{09#\"\xC9\xE9\x80\xFF ";
  for (std::size_t n = 0; n <= 50; ++n) {
    for (std::size_t decalage = 0; decalage < octets.size(); decalage += 5) {
      std::string texte;
      for (std::size_t i = 0; i < n; ++i) texte += octets[(i * 7 + decalage) % octets.size()];
      const std::string attendu = minuscules(texte);
      std::string baisse = texte;
      const std::size_t h = baisser_et_hacher(baisse.data(), baisse.size());
      EXPECT_EQ(baisse, attendu) << n;
      EXPECT_EQ(h, hachage_cle{}(attendu)) << n;
    }
  }
}

}  // namespace
}  // namespace cassora
