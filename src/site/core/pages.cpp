// The page table and the project state the engine reads.
#include "site/core/pages.h"

#include <algorithm>

#include "styles/outils_texte.h"

namespace cassora {

bool est_page_html(std::string_view chemin) noexcept {
  const auto finit_par = [chemin](std::string_view fin) {
    return chemin.size() >= fin.size() &&
           egal_sans_casse(chemin.substr(chemin.size() - fin.size()), fin);
  };
  return finit_par(".htm") || finit_par(".html");
}

std::int16_t profondeur_chemin(std::string_view chemin_relatif) noexcept {
  return static_cast<std::int16_t>(std::count(chemin_relatif.begin(), chemin_relatif.end(), '/'));
}

}  // namespace cassora
