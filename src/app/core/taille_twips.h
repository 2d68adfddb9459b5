// A window size in twips (15 twips = 1 pixel), as the window records and
// the layout rules count it.
#pragma once

#include <cstdint>

namespace cassora {

struct TailleTwips {
  std::int32_t largeur = 0;
  std::int32_t hauteur = 0;
  friend bool operator==(const TailleTwips&, const TailleTwips&) = default;
};

}  // namespace cassora
