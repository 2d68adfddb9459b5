// The colour arithmetic of the colour picker: colour texts, the spectrum
// image, the luminance rule and the hand-over of its result.
//
// Colour texts are "#" and six hexadecimal digits, red first; the word
// "transparent" (lower case) stands for no background.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace cassora {

struct CouleurRvb {
  int rouge = 0;
  int vert = 0;
  int bleu = 0;
  friend bool operator==(const CouleurRvb&, const CouleurRvb&) = default;
};

// "#" and the three components as two upper-case hexadecimal digits each.
std::string texte_hexa(const CouleurRvb& c);

// The starting text of the picker as it reads it: a text of 7 characters
// loses its first (the "#"), then convertir_hexa_en_rgb (styles/valeurs_css.h) reads
// the rest (a character that is not a hexadecimal digit counts 0, an empty
// text gives black).
CouleurRvb couleur_depart(std::string_view texte);

// One component at luminance L (0 black to 51 white) from the base value b:
// below 25.5 a darkening towards black, from it a lightening towards white.
int composante_luminance(double luminance, int base);
CouleurRvb couleur_luminance(double luminance, const CouleurRvb& base);

// The spectrum: 93 by 100 pixels; the hue runs from red at the left edge
// through yellow, green, cyan, blue and magenta back to red at the right
// edge, the saturation from full at the top row to mid grey at the bottom.
inline constexpr int largeur_spectre = 93;
inline constexpr int hauteur_spectre = 100;
CouleurRvb couleur_spectre(int x, int y);

// The result handed over at OK: the colour upper-cased, "transparent" kept
// in lower case.
std::string resultat_pipette(std::string_view couleur_choisie);

// The highlight palette after an element's colour changed: the first entry
// equal to the old colour (exact text) takes the new one; false when none
// did.
bool remplacer_couleur_palette(std::array<std::string, 101>& palette, const std::string& ancienne,
                               const std::string& nouvelle);

}  // namespace cassora
