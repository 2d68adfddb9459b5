// Local mode's editing session: the property edits that give the selected
// elements temporary styles, Apply the Style, and the end of the session
// that commits the temporary styles as permanent styles of the page and
// records the classes as one level of the page's class history.
#pragma once

#include <cstdint>
#include <string>

namespace cassora {

// One property edit (1 color, 2 font-weight, 3 font-style, 4 text-decoration,
// 5 font-size, 7 font-family, 8 background-color) for the selection.
void modifier_propriete_selection(std::int16_t code, const std::string& valeur);

// The temporary styles of the template (or link-state table) put on the
// selected elements of the kind being edited, shown at once.
void appliquer_styles_provisoires();

// Apply the Style: the style chosen in the styles list on the selected
// elements of its kind.
void appliquer_style_choisi();

// Ends the editing session: commit, views refreshed, panel cleared and
// locked, picker closed, Select All enabled.
void clore_session_locale();

// The commit of the session, when it changed something.
void valider_session_selection();

}  // namespace cassora
