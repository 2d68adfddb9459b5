// The preview's live style sheet: one extra sheet inside the previewed page,
// after the page's own sheets, whose rules show the current rules of the
// styles and the highlight of the checked elements without writing files.
// Rebuilt in the modes Global by List, Global Hover and Local.
#pragma once

#include <cstdint>

namespace cassora {

// A page has loaded (modes 2, 3, 8): a new, empty live sheet.
void creer_feuille_apercu();

// The whole sheet rebuilt: highlight rules (-1) or own-background rules (0)
// for the styles of the styles-list elements, then the full rules of every
// site style and, in Local mode, of the page's styles. For a page over the
// text-tag limit nothing is written: with the "Auto" refresh method the
// preview is reloaded instead.
void reconstruire_feuille_dynamique(std::int16_t mode);

// Local mode: the sheet holds the full rules of the page's styles only, and
// with option 2 those of the session's temporary styles too.
void reconstruire_feuille_locale(std::int16_t option);

}  // namespace cassora
