// The values of the style edit panel, without widgets: the size units and
// named sizes, the number check and the number normaliser of the size row,
// the decoration value of the five decoration boxes, the split of a size into
// number and unit, and the state that the panel shares with the rest of the
// program across its reloads.
//
// Texts are bytes (UTF-8 from the widgets); case-insensitive searches fold
// ASCII letters only. Positions are 0-based.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "styles/codes_proprietes.h"  // the property codes the panel sends

namespace cassora {

// ---- Rows ----------------------------------------------------------------------------

namespace ligne_panneau {
inline constexpr std::int16_t famille = 0;     // font-family
inline constexpr std::int16_t style = 1;       // font-style
inline constexpr std::int16_t graisse = 2;     // font-weight
inline constexpr std::int16_t taille = 3;      // font-size (named sizes)
inline constexpr std::int16_t decoration = 10;  // the five decoration boxes
}  // namespace ligne_panneau

// The property code a pick in row 0 to 3 sends.
std::int16_t code_de_ligne(int ligne);

// ---- Size row ---------------------------------------------------------------------

// Units of the unit scroll bar, by its value 0 to 8.
inline constexpr std::array<std::string_view, 9> unites_taille = {"pt", "px", "in", "cm", "mm",
                                                                  "em", "ex", "pc", "%"};
// The named sizes, in the order of the size list.
inline constexpr std::array<std::string_view, 9> tailles_nommees = {
    "xx-small", "x-small", "small", "medium", "large", "x-large", "xx-large", "larger", "smaller"};
// The entries of the style and weight lists, in order.
inline constexpr std::array<std::string_view, 3> valeurs_style_police = {"normal", "italic",
                                                                        "oblique"};
inline constexpr std::array<std::string_view, 13> valeurs_graisse = {
    "normal", "bold", "bolder", "lighter", "100", "200", "300",
    "400",    "500",  "600",    "700",     "800", "900"};

// One of the nine named sizes (exact comparison).
bool est_taille_nommee(std::string_view valeur);

// The scroll bar value of a unit (exact comparison); none for another text.
std::optional<int> valeur_unite(std::string_view unite);

// A size split at its unit: the unit searched in the order em, ex, px, pt, in,
// mm, cm, %, pc; the first whose first occurrence, ignoring case, lies after
// the first character gives the split. Number and unit trimmed of blanks.
struct TailleDecoupee {
  std::string nombre;
  std::string unite;
};
std::optional<TailleDecoupee> decouper_taille_panneau(std::string_view valeur);

// The number check of the size box.
enum class VerdictNombre {
  accepte,             // digits and at most one "." (the empty text too)
  trop_long,           // more than 6 characters: "More than 6 chars is forbidden"
  caractere_interdit,  // a character other than .0123456789 met first
  second_point,        // a second "." met first: refused without a message
};
VerdictNombre verifier_nombre_taille(std::string_view texte);

// The two messages of the number check: literals, the same in every language.
inline constexpr std::string_view message_trop_long = "More than 6 chars is forbidden";
inline constexpr std::string_view message_caractere_interdit =
    "The only allowed chars are .0123456789";

// The number normaliser (`ameliorerpartiechiffree`): trailing zeros of the
// decimals removed, leading zeros removed (one before a "." stays), a final
// "." removed, and an empty result, "-" or "-0" made "0".
std::string ameliorerpartiechiffree(std::string texte);

// ---- Decoration boxes -------------------------------------------------------------

// The five boxes in the panel's order: underline, overline, line-through,
// blink, none.
inline constexpr std::array<std::string_view, 5> mots_decoration = {"underline", "overline",
                                                                   "line-through", "blink", "none"};
inline constexpr int case_aucune = 4;
using CasesDecoration = std::array<bool, 5>;

// `coder_attribut_underline`: "none" when "none" is checked, else the checked
// words in the order underline, overline, line-through, blink, separated by
// one blank; empty when no box is checked.
std::string coder_attribut_underline(const CasesDecoration& cases);

// The boxes a text-decoration value checks (`cocher_decorations_panneau`):
// each word searched anywhere, ignoring case; "none" wins over the others.
CasesDecoration cases_de_decoration(std::string_view valeur);

// ---- Shared state -----------------------------------------------------------------

// What the edit panel keeps across its reloads (the window's own members
// start afresh at every load).
struct EtatPanneauEdition {
  // The remembered value of rows 0 to 3 (family, style, weight, size): the
  // value last shown in the row or last picked in its combo. Typing into a
  // combo is put back to it; empty until the row first showed or took one.
  std::array<std::string, 4> valeurs_memorisees;
};

EtatPanneauEdition& etat_panneau_edition();

}  // namespace cassora
