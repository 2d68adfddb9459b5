// Style lists in the "**" form, and small text search helpers.
//
// Most lists of the program live inside one string in which every value is
// followed by the marker "**" (the 16 link-state values of a link style, the
// style lists of elements, the list of preview copies, the family markers).
// A value may be empty; text after the last marker is not a value; the empty
// string is the empty list. (The formatting value stacks use the other form,
// values joined by "**" with no marker at either end.)
//
// Splitters answer the values only: the number of values is size(), and a
// text without any marker gives no value at all.
//
// Positions are 0-based byte offsets; "not found" is std::string::npos.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cassora {

inline constexpr std::string_view marqueur_liste = "**";

// Number of values of a link-state list (CUMULGISC, etats_lien).
inline constexpr std::size_t nombre_etats_lien = 16;

// The values of a "**" list, in order. Whatever follows the last marker is
// dropped: "a**b" gives {"a"}; "" and "ab" give {}. Three stars end a value
// at the first two: "a***b**" gives {"a", "*b"}.
std::vector<std::string> decouper_liste_etoiles(std::string_view liste);

// As decouper_liste_etoiles, but a text holding no marker is one value:
// {texte} (also when empty), and the text is left as it was. Otherwise the
// text is consumed: it is left holding what followed the last marker
// (nothing for a well-formed list).
std::vector<std::string> decouper_liste_etoiles_ou_unique(std::string& texte);

// Appends each value followed by the marker.
std::string joindre_liste_etoiles(const std::vector<std::string>& valeurs);

// The 16 values of a link-state list; a short or hand-edited list gives
// empty values for the missing entries (never reads past its end), and
// values past the sixteenth are ignored.
std::array<std::string, nombre_etats_lien> decouper_etats_lien(std::string_view liste);

// The same values as views into the list, which must outlive them.
std::array<std::string_view, nombre_etats_lien> vues_etats_lien(std::string_view liste) noexcept;

// A list that is split again and again: its values are kept with a copy of
// its text, and split anew only when the text changes. The views hold
// until the next call.
class DecoupeEtatsLien {
 public:
  const std::array<std::string_view, nombre_etats_lien>& vues(std::string_view liste) {
    if (!faite_ || liste != liste_) {
      liste_.assign(liste);
      vues_ = vues_etats_lien(liste_);
      faite_ = true;
    }
    return vues_;
  }

 private:
  std::string liste_;
  std::array<std::string_view, nombre_etats_lien> vues_{};
  bool faite_ = false;
};

// The 16 values joined again, each followed by the marker.
std::string joindre_etats_lien(const std::array<std::string, nombre_etats_lien>& valeurs);
// The same, written over `liste`.
void joindre_etats_lien(std::string& liste,
                        const std::array<std::string_view, nombre_etats_lien>& valeurs);

// The value at index i of a split list, or the empty text past its end.
const std::string& valeur_liste(const std::vector<std::string>& valeurs, std::size_t i) noexcept;

// The last two decimal digits of n, read back as a number: 7 -> 7, 105 -> 5,
// 1234 -> 34, 100 -> 0 (a negative n keeps its sign when it has one digit).
std::int16_t deux_derniers_chiffres(std::int16_t n) noexcept;

// Positions of a and b in the text from `depart` (ASCII case ignored); the
// later of the two when both occur, the one found when only one does, npos
// when neither does.
std::size_t derniere_des_deux_positions(std::string_view texte, std::size_t depart,
                                        std::string_view a, std::string_view b) noexcept;

}  // namespace cassora
