// State of Local page mode that the views, the editing tools and the working
// modes read and set. The Local mode's own tables (the page's elements, the
// selection, the temporary styles) live beside its code.
#pragma once

#include <cstdint>

namespace cassora {

struct EtatLocal {
  // -1 while a selection session is open.
  std::int16_t session_locale_active = 0;
  // The kind of the Local selection (0 none, 1 text, 3 and 4 with links) and
  // whether it is valid (-1).
  std::int16_t genre_selection = 0;
  std::int16_t selection_locale_valide = 0;
  // -1 while the page edited in Local mode has class changes not yet saved.
  std::int16_t page_locale_modifiee = 0;
};

EtatLocal& etat_local();

}  // namespace cassora
