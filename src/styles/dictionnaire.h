// String-keyed, insertion-ordered dictionary: the program's one table type.
//
// Iteration follows insertion order, and the program relies on it (style
// sheet order, report order). Remove entries with `erase(key)` or
// `erase(iterator)`, which keep the order of the others; never with
// `unordered_erase`. Keys are exact: lower-case a key where case must not
// matter.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <tsl/ordered_map.h>

#include "styles/outils_texte.h"

namespace cassora {

// The bytes at p, of a length from 1 to 8, packed for comparison.
inline std::uint64_t mot_court(const char* p, std::size_t n) noexcept {
  std::uint32_t debut = 0, fin = 0;
  if (n >= 4) {
    const DeuxMots<std::uint32_t> mots = lire_deux_mots<std::uint32_t>(p, n);
    debut = mots.debut;
    fin = mots.fin;
  } else {
    debut = static_cast<unsigned char>(p[0]);
    fin = static_cast<std::uint32_t>(static_cast<unsigned char>(p[n / 2])) << 8 |
          static_cast<unsigned char>(p[n - 1]);
  }
  return static_cast<std::uint64_t>(debut) << 32 | fin;
}

// a == b. Keys are mostly short (tag names, selectors, style names, field
// values): up to 16 bytes they are compared inline, which costs less than
// the library call.
inline bool cles_egales(std::string_view a, std::string_view b) noexcept {
  const std::size_t n = a.size();
  if (n != b.size()) return false;
  if (n == 0) return true;
  const char* x = a.data();
  const char* y = b.data();
  if (n <= 8) return mot_court(x, n) == mot_court(y, n);
  if (n <= 16) {
    const DeuxMots<std::uint64_t> u = lire_deux_mots<std::uint64_t>(x, n);
    const DeuxMots<std::uint64_t> v = lire_deux_mots<std::uint64_t>(y, n);
    return ((u.debut ^ v.debut) | (u.fin ^ v.fin)) == 0;
  }
  return std::memcmp(x, y, n) == 0;
}

// The equality of the program's tables, looked up with a string_view.
struct egalite_cle {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const noexcept {
    return cles_egales(a, b);
  }
};

// Hash of a table keyed by strings that is looked up with a string_view: no
// key string is built per look-up. The keys are short (tag names,
// selectors, style names) or signatures of a hundred bytes: mixing them 8
// bytes at a time, inline, costs less than the library's hash.
inline constexpr std::uint64_t facteur_hachage = 0x9E3779B97F4A7C15ULL;

// One whole word of the key into the hash.
inline std::uint64_t melanger_mot(std::uint64_t h, std::uint64_t mot) noexcept {
  h = (h ^ mot) * facteur_hachage;
  return h ^ (h >> 29);
}

struct hachage_cle {
  using is_transparent = void;
  std::size_t operator()(std::string_view cle) const noexcept {
    const char* p = cle.data();
    std::size_t n = cle.size();
    std::uint64_t h = static_cast<std::uint64_t>(n) * facteur_hachage;
    for (; n > 8; p += 8, n -= 8) {
      std::uint64_t mot;
      std::memcpy(&mot, p, 8);
      h = melanger_mot(h, mot);
    }
    if (n > 0) h = (h ^ mot_court(p, n)) * facteur_hachage;
    return static_cast<std::size_t>(h ^ (h >> 32));
  }
};

#if defined(__GNUC__)
// Sixteen bytes as one vector of the compiler's (two machine words' worth,
// handled by one instruction where the processor has such registers).
using Octets16 = unsigned char __attribute__((vector_size(16)));

// The ASCII capitals of the 16 bytes at p put in lower case, in place, all
// at once: a byte is a capital when its distance above 'A' is under 26
// (bytes below 'A' wrap round to large distances).
inline void baisser_16(char* p) noexcept {
  Octets16 v;
  std::memcpy(&v, p, 16);
  const Octets16 capitales = reinterpret_cast<Octets16>(v - static_cast<unsigned char>('A') < 26);
  v |= capitales & 0x20;
  std::memcpy(p, &v, 16);
}
#endif

// Puts the ASCII capitals of the n bytes at p in lower case, in place, and
// answers hachage_cle of the lowered text (a formatting signature is
// lowered to be looked up at once), in one pass that does both. With a
// compiler that has vectors of bytes, a text of 16 bytes or more is lowered
// 16 bytes at a time, each block's two words mixed into the hash as soon as
// it is lowered, as long as more than the last 16 bytes are left; those are
// lowered from the end (the bytes lowered already stay as they are), and
// their words mixed as hachage_cle mixes a text's last words. A shorter text
// (or any, with another compiler) goes word by word.
inline std::size_t baisser_et_hacher(char* p, std::size_t n) noexcept {
#if defined(__GNUC__)
  if (n >= 16) {
    std::uint64_t h = static_cast<std::uint64_t>(n) * facteur_hachage;
    std::size_t i = 0;
    for (; i + 16 < n; i += 16) {
      baisser_16(p + i);
      std::uint64_t mots[2];
      std::memcpy(mots, p + i, 16);
      h = melanger_mot(melanger_mot(h, mots[0]), mots[1]);
    }
    baisser_16(p + n - 16);
    // From 1 to 16 bytes left: a whole word while more than 8, then the rest.
    if (n - i > 8) {
      std::uint64_t mot;
      std::memcpy(&mot, p + i, 8);
      h = melanger_mot(h, mot);
      i += 8;
    }
    h = (h ^ mot_court(p + i, n - i)) * facteur_hachage;
    return static_cast<std::size_t>(h ^ (h >> 32));
  }
#endif
  std::uint64_t h = static_cast<std::uint64_t>(n) * facteur_hachage;
  std::size_t i = 0;
  for (; n - i > 8; i += 8) {
    std::uint64_t mot;
    std::memcpy(&mot, p + i, 8);
    mot = minuscules_mot(mot);
    std::memcpy(p + i, &mot, 8);
    h = melanger_mot(h, mot);
  }
  if (i == n) return static_cast<std::size_t>(h ^ (h >> 32));  // an empty text
  // One to eight bytes are left. With eight bytes or more in all, the last
  // eight are lowered as one word: those lowered already stay as they are.
  if (n >= 8) {
    std::uint64_t mot;
    std::memcpy(&mot, p + n - 8, 8);
    mot = minuscules_mot(mot);
    std::memcpy(p + n - 8, &mot, 8);
  } else {
    for (std::size_t j = 0; j < n; ++j) p[j] = minuscule_ascii(p[j]);
  }
  h = (h ^ mot_court(p + i, n - i)) * facteur_hachage;
  return static_cast<std::size_t>(h ^ (h >> 32));
}

// The program's one table type (its hash does not bear on its order),
// looked up by string_view.
template <class Valeur>
using dictionnaire = tsl::ordered_map<std::string, Valeur, hachage_cle, egalite_cle>;

// Exact keys numbered 1, 2, ... in the order they were added, with a
// look-up that costs one hash and, most often, one comparison: for tables
// read on every tag of a page and rarely added to. Nothing is removed but
// the keys added last, or the whole index.
class IndexCles {
 public:
  // The key's number; 0 when the index does not hold it.
  std::size_t numero(std::string_view cle) const noexcept {
    return numero(cle, hachage_cle{}(cle));
  }
  // The same, the key's hash (hachage_cle) known. Inline wherever it is
  // called, whatever the compiler would choose: it runs on every tag and
  // every run of text, and is short.
  [[gnu::always_inline]] std::size_t numero(std::string_view cle, std::uint64_t h) const noexcept {
    if (cases_.empty()) return 0;
    const std::size_t masque = cases_.size() - 1;
    const auto empreinte = static_cast<std::uint32_t>(h >> 32);
    for (std::size_t i = h & masque;; i = (i + 1) & masque) {
      const Case c = cases_[i];
      if (c.numero == 0) return 0;
      if (c.empreinte == empreinte && cles_egales(cles_[c.numero - 1], cle)) return c.numero;
    }
  }
  // Adds a key the index does not hold; answers its number.
  std::size_t ajouter(std::string cle) {
    const std::uint64_t h = hachage_cle{}(cle);
    return ajouter(std::move(cle), h);
  }
  // The same, the key's hash (hachage_cle) known.
  std::size_t ajouter(std::string cle, std::uint64_t h) {
    cles_.push_back(std::move(cle));
    return indexer_derniere(h);
  }
  // The same from a view of the key: the key is built where the index keeps
  // it, rather than built by the caller and then moved in.
  std::size_t ajouter_vue(std::string_view cle, std::uint64_t h) {
    cles_.emplace_back(cle);
    return indexer_derniere(h);
  }
  // Removes the keys numbered above `n`. The cases hold the keys as if
  // placed one by one in the order of their numbers (growing places them
  // again so): clearing the newest key's case leaves every older key's run
  // of cases whole.
  void garder_premieres(std::size_t n) noexcept {
    while (cles_.size() > n) {
      const std::size_t numero = cles_.size();
      const std::size_t masque = cases_.size() - 1;
      for (std::size_t i = hachage_cle{}(cles_.back()) & masque;; i = (i + 1) & masque) {
        if (cases_[i].numero == numero) {
          cases_[i] = Case{};
          break;
        }
      }
      cles_.pop_back();
    }
  }
  // The key of a number from 1 to taille().
  const std::string& cle(std::size_t numero) const { return cles_.at(numero - 1); }
  std::size_t taille() const noexcept { return cles_.size(); }
  // Empties the index. Its room is kept for the keys to come (an index
  // filled and emptied page after page), but for a very large table, which
  // every emptying would have to clear.
  void vider() noexcept {
    cles_.clear();
    if (cases_.size() > 4096)
      cases_ = {};
    else
      std::fill(cases_.begin(), cases_.end(), Case{});
  }
  // Empties the index, handing its keys over, in the order of their numbers.
  std::vector<std::string> rendre_cles() noexcept {
    std::vector<std::string> cles = std::move(cles_);
    vider();
    return cles;
  }
  bool operator==(const IndexCles& autre) const { return cles_ == autre.cles_; }

 private:
  struct Case {
    std::uint32_t empreinte = 0;  // the hash's high half
    std::uint32_t numero = 0;     // 0: an empty case
  };
  // Places the key added last (of hash h); answers its number.
  std::size_t indexer_derniere(std::uint64_t h) {
    if (cles_.size() * 2 > cases_.size()) {
      // At most half full, so that a look-up for a missing key stops soon.
      std::vector<Case> anciennes(std::max<std::size_t>(16, cases_.size() * 2));
      cases_.swap(anciennes);
      for (std::size_t n = 1; n <= cles_.size(); ++n) placer(n, hachage_cle{}(cles_[n - 1]));
    } else {
      placer(cles_.size(), h);
    }
    return cles_.size();
  }
  void placer(std::size_t numero, std::uint64_t h) {
    const std::size_t masque = cases_.size() - 1;
    std::size_t i = h & masque;
    while (cases_[i].numero != 0) i = (i + 1) & masque;
    cases_[i] = {static_cast<std::uint32_t>(h >> 32), static_cast<std::uint32_t>(numero)};
  }

  std::vector<std::string> cles_;
  std::vector<Case> cases_;  // a power of two of them
};

}  // namespace cassora
