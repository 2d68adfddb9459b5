// The value pickers of the standardise dialog: the property options, the
// value list (font families, weights, styles), the size panel and the
// decoration boxes. They write into the dialog's value labels only; OK
// applies the labels (uniformiser.h). The pickers are members of `Fusion`,
// implemented in choix_valeurs_uniformiser.cpp. Their fixed value lists
// (valeurs_graisse and valeurs_style_police, unsorted), the size units and
// named sizes and the number box's two literal messages (message_trop_long,
// message_caractere_interdit) are the edit panel's, in
// editors/core/valeurs_panneau.h.
#pragma once

#include <array>
#include <string_view>

#include "editors/core/valeurs_panneau.h"

namespace cassora {

// Colour picker contexts of the dialog.
inline constexpr short pipette_fusion_texte = 333;  // tab Text colour -> label 0
inline constexpr short pipette_fusion_lien = 3330;  // tab Link colour -> label 7
inline constexpr short pipette_fusion_fond = 334;   // background -> label 1

// The dialog's OK with a size pick that holds no number: "Type a number for
// the size, or pick a size in the list".
inline constexpr int texte_taille_sans_nombre = 714;

}  // namespace cassora
