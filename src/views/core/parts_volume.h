// Share texts of a text volume: the per-cent of volume_total that a style or
// an element carries, as the styles list and the inspector page show it.
//
// Both texts start from the number's general text form: at most 15
// significant digits, no trailing zeros, the user's decimal separator, and
// the exponent form ("1.2345E-05") below 0.0001. The list text cuts to two
// decimals (not rounded) and pads shares under 10 with a leading "0", so that
// the rows line up; tiny shares get a short exponent form "0,12E-04" (the
// comma whatever the separator). The plain text only cuts.
//
// Positions are 1-based where a function says so (they are shown to no one).
#pragma once

#include <QChar>
#include <cstdint>
#include <string>
#include <string_view>

#include "site/core/analyse_programme.h"

namespace cassora {

// The user's decimal separator, from the regional settings.
QChar separateur_decimal_utilisateur();

// The general text form of a number with the given decimal separator.
std::string forme_generale_nombre(double valeur, QChar separateur);

// 1-based position of the first "." or "," in the text; 0 when neither.
std::int16_t position_separateur_decimal(std::string_view texte);

// The list share text of a share in per cent, without " %".
std::string texte_part_liste(double part, QChar separateur);

// The plain share text of a share in per cent, without " %".
std::string texte_part_simple(double part, QChar separateur);

// The share of volume_total that a volume is, in per cent; 0 when the total
// is not positive (no text at all: nothing to share).
double part_du_volume(double volume, double volume_total);

// The plain share text of a volume given in its general text form (either
// separator is read), against etat_styles().volume_total; callers append
// " %".
std::string formater_pourcentage_volume(std::string_view volume);
// The same for a volume given as a number.
std::string formater_pourcentage_volume(double volume);

}  // namespace cassora
