// The numbers the style views and the editing tools share: the property codes
// of an edit (the edit panel, the colour picker and the registry change all
// use them) and the grouping criteria of the styles list.
#pragma once

#include <cstdint>

namespace cassora {

// Property codes of an edit; code 6 and any other code change no property.
namespace code_propriete {
inline constexpr std::int16_t couleur = 1;       // color
inline constexpr std::int16_t graisse = 2;       // font-weight
inline constexpr std::int16_t style_police = 3;  // font-style
inline constexpr std::int16_t decoration = 4;    // text-decoration
inline constexpr std::int16_t taille = 5;        // font-size
inline constexpr std::int16_t police = 7;        // font-family
inline constexpr std::int16_t fond = 8;          // background-color
}  // namespace code_propriete

// Grouping criteria of the styles list (`critere_liste`, `critere_survol`).
namespace critere {
inline constexpr std::int16_t aucun = 0;    // not chosen yet
inline constexpr std::int16_t style = 1;    // each style on its own
inline constexpr std::int16_t couleur = 2;  // common colour
inline constexpr std::int16_t police = 3;   // common font family
inline constexpr std::int16_t taille = 4;   // common size
inline constexpr std::int16_t gisc = 5;     // common bold/italic/underline
}  // namespace critere

}  // namespace cassora
