/*
 * Folds case, compares, searches, trims and replaces in byte text, one byte at a time in meaning
 * even where eight are read at once. Both searches pick candidate places cheaply, then confirm
 * them with egaux_sans_casse, the same comparison that egal_sans_casse and the prefix test rely
 * on. That comparison trusts its caller for the length, so each caller checks sizes before calling
 * it. The anchored search hands over to the plain one when its anchor cannot be used. Nothing here
 * keeps state between calls.
 */
#include "styles/outils_texte.h"

#include <algorithm>
#include <cstring>

namespace cassora {

// Each byte gives exactly one byte, so a position found in the lowered copy is valid in the
// original too.
std::string minuscules(std::string_view texte) {
  std::string r(texte);
  for (char& c : r) c = minuscule_ascii(c);
  return r;
}

char32_t caractere_windows_1252(unsigned char octet) noexcept {
  static constexpr char16_t octets_80_9f[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  // The table covers 0x80 to 0x9F: byte 0x85 reads entry 5, while 0xE9 lies outside and is
  // answered as its own number.
  return octet >= 0x80 && octet < 0xA0 ? octets_80_9f[octet - 0x80] : octet;
}

std::string majuscules(std::string_view texte) {
  std::string r(texte);
  for (char& c : r) c = majuscule_ascii(c);
  return r;
}

namespace {

// egal_sans_casse on two texts of n bytes each, inline: the searches below
// compare a candidate with their motif for each place they try.
[[gnu::always_inline]] inline bool egaux_sans_casse(const char* a, const char* b,
                                                    std::size_t n) noexcept {
  // Both pointers must have n readable bytes. A length of 0 falls through to the byte loop, which
  // does not run, and compares equal.
  if (n < 8) {
    if (n >= 4) {
      // The first and last four bytes, as one word.
      const auto paire = [n](const char* p) {
        // For n = 5 the two reads cover bytes 0 to 3 and 1 to 4. The overlap is harmless, since it
        // is the same in both texts.
        const DeuxMots<std::uint32_t> m = lire_deux_mots<std::uint32_t>(p, n);
        return static_cast<std::uint64_t>(m.debut) << 32 | m.fin;
      };
      const std::uint64_t u = paire(a), v = paire(b);
      // Identical words are accepted at once; the case folding is paid for only when they differ.
      return u == v || minuscules_mot(u) == minuscules_mot(v);
    }
    for (std::size_t i = 0; i < n; ++i)
      if (minuscule_ascii(a[i]) != minuscule_ascii(b[i])) return false;
    return true;
  }
  // Eight bytes at a time; the last word overlaps the one before it.
  const auto mot = [](const char* p) {
    std::uint64_t m;
    std::memcpy(&m, p, 8);
    return m;
  };
  const auto egaux = [&mot](const char* x, const char* y) {
    const std::uint64_t u = mot(x), v = mot(y);
    return u == v || minuscules_mot(u) == minuscules_mot(v);
  };
  // The bound is strict because the final word is left to the return below: n = 16 compares at 0
  // here and at 8 there, n = 17 at 0 and 8 here and at 9 there. No read passes n.
  for (std::size_t i = 0; i + 8 < n; i += 8)
    if (!egaux(a + i, b + i)) return false;
  return egaux(a + n - 8, b + n - 8);
}

}  // namespace

std::size_t chercher_sans_casse(std::string_view texte, std::string_view motif,
                                std::size_t depart) noexcept {
  // The order of these three tests matters: the first keeps the subtraction in the third from
  // wrapping round, and the second protects motif.front() further down.
  if (depart > texte.size()) return std::string::npos;
  if (motif.empty()) return depart;
  if (motif.size() > texte.size() - depart) return std::string::npos;
  // The first character in either case, then the rest of the pattern.
  const char premier = minuscule_ascii(motif.front());
  const char premier_majuscule = majuscule_ascii(premier);
  const std::string_view reste = motif.substr(1);
  // Last place where the whole pattern still fits: 7 for a pattern of 3 bytes in a text of 10.
  const std::size_t dernier = texte.size() - motif.size();
  if (premier == premier_majuscule) {
    // A first character without case: memchr finds the candidates, and
    // most of them fail on the second character, compared here.
    const char* const base = texte.data();
    const char second = reste.empty() ? '\0' : minuscule_ascii(reste.front());
    for (std::size_t i = depart; i <= dernier;) {
      // The searched range stops at `dernier`, so every candidate has the full pattern's length
      // after it and base[i + 1] can be read when `reste` is not empty.
      const void* trouve = std::memchr(base + i, premier, dernier + 1 - i);
      if (trouve == nullptr) break;
      i = static_cast<std::size_t>(static_cast<const char*>(trouve) - base);
      if (reste.empty() || (minuscule_ascii(base[i + 1]) == second &&
                            egaux_sans_casse(base + i + 1, reste.data(), reste.size())))
        return i;
      ++i;
    }
    return std::string::npos;
  }
  for (std::size_t i = depart; i <= dernier; ++i) {
    const char c = texte[i];
    if (c != premier && c != premier_majuscule) continue;
    if (egaux_sans_casse(texte.data() + i + 1, reste.data(), reste.size())) return i;
  }
  return std::string::npos;
}

std::size_t chercher_sans_casse_par(std::string_view texte, std::string_view motif,
                                    std::size_t depart, std::size_t ancre) noexcept {
  // An anchor past the end, which includes every anchor in an empty pattern, or one that is a
  // letter goes to the plain search: memchr would see only one of a letter's two cases.
  if (ancre >= motif.size() || minuscule_ascii(motif[ancre]) != majuscule_ascii(motif[ancre]))
    return chercher_sans_casse(texte, motif, depart);
  if (depart > texte.size() || motif.size() > texte.size() - depart) return std::string::npos;
  // An occurrence at i holds the anchor at i + ancre: the anchors met in
  // order give the occurrences in order.
  const char* const base = texte.data();
  const std::size_t dernier = texte.size() - motif.size() + ancre;  // last anchor place
  // Starting at depart + ancre keeps j - ancre from falling below `depart`. With a text of 10
  // bytes, a pattern of 3 and anchor 1, places up to 8 are tried.
  for (std::size_t j = depart + ancre; j <= dernier;) {
    const void* trouve = std::memchr(base + j, motif[ancre], dernier + 1 - j);
    if (trouve == nullptr) break;
    j = static_cast<std::size_t>(static_cast<const char*>(trouve) - base);
    if (egaux_sans_casse(base + j - ancre, motif.data(), motif.size())) return j - ancre;
    ++j;
  }
  return std::string::npos;
}

bool egal_sans_casse(std::string_view a, std::string_view b) noexcept {
  return a.size() == b.size() && egaux_sans_casse(a.data(), b.data(), a.size());
}

bool commence_par_sans_casse(std::string_view texte, std::string_view prefixe) noexcept {
  return texte.size() >= prefixe.size() && egal_sans_casse(texte.substr(0, prefixe.size()), prefixe);
}

std::string_view rogner(std::string_view texte) noexcept {
  const auto debut = texte.find_first_not_of(' ');
  if (debut == std::string_view::npos) return {};
  const auto fin = texte.find_last_not_of(' ');
  // The result is a view into the caller's text, which must outlive it.
  return texte.substr(debut, fin - debut + 1);
}

std::string remplacer_tout(std::string_view texte, std::string_view de, std::string_view par) {
  // An empty `de` would be found at `pos` without ever moving it, and the loop would not end.
  if (de.empty()) return std::string(texte);
  std::string r;
  r.reserve(texte.size());
  std::size_t pos = 0;
  for (;;) {
    const auto trouve = texte.find(de, pos);
    if (trouve == std::string_view::npos) break;
    r.append(texte.substr(pos, trouve - pos));
    r.append(par);
    // The search resumes after the match in the source, so inserted text is never searched again:
    // replacing "aa" by "a" in "aaa" gives "aa".
    pos = trouve + de.size();
  }
  r.append(texte.substr(pos));
  return r;
}

}  // namespace cassora
