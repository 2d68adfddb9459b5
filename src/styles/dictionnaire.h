// String-keyed, insertion-ordered dictionary: the program's one table type.
//
// Iteration follows insertion order, and the program relies on it (style
// sheet order, report order). Remove entries with `erase(key)` or
// `erase(iterator)`, which keep the order of the others; never with
// `unordered_erase`. Keys are exact: lower-case a key where case must not
// matter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

#include <tsl/ordered_map.h>

namespace cassora {

// The bytes at p, of a length from 1 to 8, packed for comparison.
inline std::uint64_t mot_court(const char* p, std::size_t n) noexcept {
  std::uint32_t debut = 0, fin = 0;
  if (n >= 4) {
    std::memcpy(&debut, p, 4);
    std::memcpy(&fin, p + n - 4, 4);
  } else {
    debut = static_cast<unsigned char>(p[0]);
    fin = static_cast<std::uint32_t>(static_cast<unsigned char>(p[n / 2])) << 8 |
          static_cast<unsigned char>(p[n - 1]);
  }
  return static_cast<std::uint64_t>(debut) << 32 | fin;
}

// Hash of a table keyed by strings that is looked up with a string_view: no
// key string is built per look-up. The keys are short (tag names,
// selectors, style names) or signatures of a hundred bytes: mixing them 8
// bytes at a time, inline, costs less than the library's hash.
struct hachage_cle {
  using is_transparent = void;
  std::size_t operator()(std::string_view cle) const noexcept {
    constexpr std::uint64_t k = 0x9E3779B97F4A7C15ULL;
    const char* p = cle.data();
    std::size_t n = cle.size();
    std::uint64_t h = static_cast<std::uint64_t>(n) * k;
    for (; n > 8; p += 8, n -= 8) {
      std::uint64_t mot;
      std::memcpy(&mot, p, 8);
      h = (h ^ mot) * k;
      h ^= h >> 29;
    }
    if (n > 0) h = (h ^ mot_court(p, n)) * k;
    return static_cast<std::size_t>(h ^ (h >> 32));
  }
};

// The program's one table type (its hash does not bear on its order).
template <class Valeur>
using dictionnaire = tsl::ordered_map<std::string, Valeur, hachage_cle>;

// Insertion-ordered table of exact keys, looked up by string_view.
template <class Valeur>
using table_cles = tsl::ordered_map<std::string, Valeur, hachage_cle, std::equal_to<>>;

}  // namespace cassora
