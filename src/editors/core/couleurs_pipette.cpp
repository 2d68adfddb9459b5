// The colour arithmetic of the colour picker (see couleurs_pipette.h).
#include "editors/core/couleurs_pipette.h"

#include <algorithm>
#include <cmath>

#include "styles/outils_texte.h"
#include "styles/valeurs_css.h"

namespace cassora {

// Holds the picker's calculations: colour to and from hexadecimal text, shades of a base colour,
// the colour at a point of the spectrum, and the final text. The functions keep no state; only
// remplacer_couleur_palette writes to its argument.
std::string texte_hexa(const CouleurRvb& c) {
  static constexpr char chiffres[] = "0123456789ABCDEF";
  std::string texte = "#";
  for (int v : {c.rouge, c.vert, c.bleu}) {
    // Keeps both digit indexes within 0 to 15; 200 gives 12 and 8, so "C8".
    v = std::clamp(v, 0, 255);
    texte += chiffres[v / 16];
    texte += chiffres[v % 16];
  }
  return texte;
}

CouleurRvb couleur_depart(std::string_view texte) {
  // Seven characters are taken as "#" and six digits; other lengths pass unchanged.
  if (texte.size() == 7) texte.remove_prefix(1);
  const fiche_rgb c = convertir_hexa_en_rgb(texte);
  return {c.rouge, c.vert, c.bleu};
}

int composante_luminance(double luminance, int base) {
  const double b = base;
  // Luminance 0 gives black, 25.5 the base itself and 51 white. For base 100, 12.75 gives 50 and
  // 38.25 gives 177 (177.5 rounded down).
  if (luminance < 25.5) return static_cast<int>(std::floor(luminance * b / 25.5));
  return static_cast<int>(std::floor((luminance - 25.5) * (255.0 - b) / 25.5 + b));
}

CouleurRvb couleur_luminance(double luminance, const CouleurRvb& base) {
  return {composante_luminance(luminance, base.rouge), composante_luminance(luminance, base.vert),
          composante_luminance(luminance, base.bleu)};
}

CouleurRvb couleur_spectre(int x, int y) {
  x = std::clamp(x, 0, largeur_spectre - 1);
  y = std::clamp(y, 0, hauteur_spectre - 1);
  // Hue 0 to 6 across the width: six sectors between the primaries and
  // secondaries, red again at the last column.
  const double teinte = 6.0 * x / (largeur_spectre - 1);
  // At the last column the hue is exactly 6; held in sector 5 with f = 1, it gives pure red.
  const int secteur = std::min(static_cast<int>(teinte), 5);
  const double f = teinte - secteur;
  const double monte = 255.0 * f, descend = 255.0 * (1 - f);
  double r = 0, v = 0, b = 0;
  switch (secteur) {
    case 0:
      r = 255, v = monte, b = 0;
      break;
    case 1:
      r = descend, v = 255, b = 0;
      break;
    case 2:
      r = 0, v = 255, b = monte;
      break;
    case 3:
      r = 0, v = descend, b = 255;
      break;
    case 4:
      r = monte, v = 0, b = 255;
      break;
    default:
      r = 255, v = 0, b = descend;
      break;
  }
  // Saturation: full at the top row, mid grey at the bottom row.
  const double t = static_cast<double>(y) / (hauteur_spectre - 1);
  const auto vers_gris = [t](double c) {
    // Halfway down, 255 becomes 192 and 0 becomes 64.
    return static_cast<int>(std::lround(c + (128.0 - c) * t));
  };
  return {vers_gris(r), vers_gris(v), vers_gris(b)};
}

std::string resultat_pipette(std::string_view couleur_choisie) {
  std::string resultat = majuscules(couleur_choisie);
  // Upper-casing comes first, so the keyword is recognised in any case.
  if (resultat == "TRANSPARENT") resultat = "transparent";
  return resultat;
}

bool remplacer_couleur_palette(std::array<std::string, 101>& palette, const std::string& ancienne,
                               const std::string& nouvelle) {
  // Only the first exact match in entries 0 to 99 is replaced; entry 100 is never examined.
  for (std::size_t i = 0; i < 100; ++i) {
    if (palette[i] == ancienne) {
      palette[i] = nouvelle;
      return true;
    }
  }
  return false;
}

}  // namespace cassora
