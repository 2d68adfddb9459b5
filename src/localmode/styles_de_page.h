// The page's own styles in the styles window (Local mode): styles created on
// the shown page that the site's styles do not hold get rows of their own
// (Tag "P" + grouping key), or join the element of a row with the same
// grouping key. Rebuilt after every undo or redo step of the page and at the
// end of a session in which a property was edited.
#pragma once

#include <cstdint>
#include <string>

namespace cassora {

// The palette colour of the page row numbered n: entry n below 100, else
// the entry of n's last two digits.
std::string couleur_ligne_page(std::int32_t numero);

// Removes the page rows, collects the page classes of the level shown and
// adds their rows again, then refreshes the styles list without regrouping.
void rafraichir_styles_de_page();

}  // namespace cassora
