// Byte-text helpers shared by the style model and the page engine.
//
// Pages and style sheets are handled as bytes (single-byte text, no
// transcoding), so these helpers fold ASCII letters only: the bytes of
// non-ASCII text pass through unchanged. Positions are 0-based byte offsets;
// "not found" is std::string::npos.
//
//   minuscules / majuscules      ASCII case change of a whole text
//   chercher_sans_casse          case-insensitive search from a position
//   egal_sans_casse              whole texts equal, ASCII case ignored
//   commence_par_sans_casse      prefix test, ASCII case ignored
//   rogner                       trim blanks (code 32) at both ends only
//   remplacer_tout               exact replace of every occurrence
//   est_blanc_html               space, tab, line feed, carriage return, form feed
//   caractere_windows_1252       the character a browser reads for a windows-1252 byte
//   copier_octets                copy of a few bytes, inline
//   trouver_octet                first place of a byte, inline
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace cassora {

constexpr char minuscule_ascii(char c) noexcept {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr char majuscule_ascii(char c) noexcept {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// The first and the last sizeof(Mot) of n bytes, n from sizeof(Mot) to
// twice that: together they hold every byte, overlapping when n is less
// than two words. Short texts are compared and copied through them, inline,
// which costs less than a library call.
template <class Mot>
struct DeuxMots {
  Mot debut;
  Mot fin;
};

template <class Mot>
inline DeuxMots<Mot> lire_deux_mots(const char* p, std::size_t n) noexcept {
  DeuxMots<Mot> mots;
  std::memcpy(&mots.debut, p, sizeof(Mot));
  std::memcpy(&mots.fin, p + n - sizeof(Mot), sizeof(Mot));
  return mots;
}

// Copies n bytes, from sizeof(Mot) to twice that, as its two words.
template <class Mot>
inline void copier_deux_mots(char* vers, const char* depuis, std::size_t n) noexcept {
  const DeuxMots<Mot> mots = lire_deux_mots<Mot>(depuis, n);
  std::memcpy(vers, &mots.debut, sizeof(Mot));
  std::memcpy(vers + n - sizeof(Mot), &mots.fin, sizeof(Mot));
}

// Copies n bytes to a place that does not overlap them. Field values are
// mostly a few bytes long: up to 16 they are moved inline, which costs less
// than the library call.
inline void copier_octets(char* vers, const char* depuis, std::size_t n) noexcept {
  if (n > 16) {
    std::memcpy(vers, depuis, n);
  } else if (n >= 8) {
    copier_deux_mots<std::uint64_t>(vers, depuis, n);
  } else if (n >= 4) {
    copier_deux_mots<std::uint32_t>(vers, depuis, n);
  } else if (n > 0) {
    const char premier = depuis[0], milieu = depuis[n / 2], dernier = depuis[n - 1];
    vers[0] = premier;
    vers[n / 2] = milieu;
    vers[n - 1] = dernier;
  }
}

// Eight bytes read as one word, their ASCII capitals lowered (the other
// bytes, those above 127 included, kept).
constexpr std::uint64_t minuscules_mot(std::uint64_t mot) noexcept {
  constexpr std::uint64_t un = 0x0101010101010101ULL;
  const std::uint64_t sept_bits = mot & (0x7F * un);
  const std::uint64_t depuis_a = sept_bits + (0x80 - 'A') * un;
  const std::uint64_t apres_z = sept_bits + (0x80 - 'Z' - 1) * un;
  const std::uint64_t capitales = depuis_a & ~apres_z & ~mot & (0x80 * un);
  return mot | (capitales >> 2);
}

// The zero bytes of a word, each flagged by its top bit. No zero byte goes
// unflagged, but above the lowest one a byte that is not zero may be flagged
// too (a 0x01 byte right above a zero one): the lowest flag, and whether
// there is one, are always right.
constexpr std::uint64_t octets_nuls(std::uint64_t mot) noexcept {
  constexpr std::uint64_t un = 0x0101010101010101ULL;
  return (mot - un) & ~mot & (0x80 * un);
}

// The bytes of a word equal to c, each flagged by its top bit, every flag
// exact (no carry crosses a byte): for walking all of them, lowest first.
constexpr std::uint64_t octets_egaux(std::uint64_t mot, char c) noexcept {
  constexpr std::uint64_t un = 0x0101010101010101ULL;
  constexpr std::uint64_t bas = 0x7F * un;
  const std::uint64_t x = mot ^ (static_cast<unsigned char>(c) * un);
  return ~(((x & bas) + bas) | x | bas);
}

// The first `c` in t[i, n), or n: eight bytes at a time, inline, where the
// library's search would cost a call for the few bytes it mostly passes
// (marks a few bytes apart in a trace, a span's end after a few words).
inline std::size_t trouver_octet(const char* t, std::size_t i, std::size_t n, char c) noexcept {
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t un = 0x0101010101010101ULL;
    const std::uint64_t motif = un * static_cast<unsigned char>(c);
    for (; i + 8 <= n; i += 8) {
      std::uint64_t mot;
      std::memcpy(&mot, t + i, 8);
      // The lowest byte flagged is the first one equal to c.
      const std::uint64_t egaux = octets_nuls(mot ^ motif);
      if (egaux != 0) return i + static_cast<std::size_t>(std::countr_zero(egaux) >> 3);
    }
  }
  for (; i < n; ++i)
    if (t[i] == c) return i;
  return n;
}

// The blanks that separate a tag's name and attributes in HTML.
constexpr bool est_blanc_html(char c) noexcept {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

std::string minuscules(std::string_view texte);
std::string majuscules(std::string_view texte);

// The character a browser reads for a byte of a windows-1252 page (and of
// an iso-8859-1 one, read as windows-1252); the five bytes windows-1252
// leaves unassigned read as the control characters of the same number.
char32_t caractere_windows_1252(unsigned char octet) noexcept;

// First position >= depart where motif occurs, ASCII case ignored; npos when
// absent. An empty motif is found at depart (when depart <= size).
std::size_t chercher_sans_casse(std::string_view texte, std::string_view motif,
                                std::size_t depart = 0) noexcept;
// The same answer, found through the byte at `ancre` in the motif, which
// must have no case: only the places where that byte stands are tried, so a
// byte rare in the text makes the search jump from candidate to candidate.
std::size_t chercher_sans_casse_par(std::string_view texte, std::string_view motif,
                                    std::size_t depart, std::size_t ancre) noexcept;

bool egal_sans_casse(std::string_view a, std::string_view b) noexcept;
bool commence_par_sans_casse(std::string_view texte, std::string_view prefixe) noexcept;

// Removes the blanks (code 32) at both ends; tabs and line breaks stay.
std::string_view rogner(std::string_view texte) noexcept;

// Replaces every occurrence of `de` (exact, non-empty) by `par`, left to right.
std::string remplacer_tout(std::string_view texte, std::string_view de, std::string_view par);

}  // namespace cassora
