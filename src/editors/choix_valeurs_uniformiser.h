// The value pickers of the standardise dialog: the property options, the
// value list (font families, weights, styles), the size panel and the
// decoration boxes. They write into the dialog's value labels only; OK
// applies the labels (uniformiser.h). The pickers are members of `Fusion`,
// implemented in choix_valeurs_uniformiser.cpp; their fixed value lists are
// here.
#pragma once

#include <array>
#include <string_view>

namespace cassora {

// The value list of "font-weight", in this order, unsorted.
inline constexpr std::array<std::string_view, 13> valeurs_graisse = {
    "normal", "bold", "bolder", "lighter", "100", "200", "300", "400", "500", "600", "700", "800", "900"};
// The value list of "font-style", in this order, unsorted.
inline constexpr std::array<std::string_view, 3> valeurs_style_police = {"normal", "italic", "oblique"};

// Colour picker contexts of the dialog.
inline constexpr short pipette_fusion_texte = 333;  // tab Text colour -> label 0
inline constexpr short pipette_fusion_lien = 3330;  // tab Link colour -> label 7
inline constexpr short pipette_fusion_fond = 334;   // background -> label 1

// The literal messages of the number box (English in every language).
inline constexpr std::string_view message_trop_long = "More than 6 chars is forbidden";
inline constexpr std::string_view message_caracteres = "The only allowed chars are .0123456789";

}  // namespace cassora
