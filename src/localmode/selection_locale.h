// Local mode's selection: the element table of the shown page and its class
// history steps, and the turning of the user's selection in the preview into
// whole elements (text-run spans and links), with the splitting of a partly
// selected span, which opens an editing session.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace cassora {

// A page has loaded in Local mode: the element table from trace_elements,
// one history level, the selection and the page's styles emptied, Undo and
// Redo off.
void charger_table_elements();

// After the Undo (true) or Redo command changed the undone count: every
// element whose class differs between the level left and the level now
// shown takes its class in the page; the live sheet shows the page's styles.
void annuler_retablir_niveau_local(bool annuler);

// The preview's mouse-up in Local mode: ends an open session (its edits
// kept), then turns what the user selected into elements and opens a session
// on it; a click that selects nothing opens none. A mouse-up that comes while
// one is handled is handled after it.
void gerer_session_selection();

// Edit > Select All: the whole page body selected, then as a mouse-up.
void selectionner_toute_la_page();

// The kind of the selection (0 refused, 1 text, 3 mixed, 4 links), with the
// elements cut whole and re-selected.
std::int16_t analyser_selection();

// Splits the span `id` (mode 0, 2 or 3) in the page, its source texts and
// the element table; answers the id of the element holding the kept text.
// None, with nothing changed, when the element is not in the table, a
// source text lacks its span or the live page lacks the element.
std::optional<std::string> scinder_element(std::int16_t mode, const std::string& id,
                                           const std::string& avant, const std::string& milieu,
                                           const std::string& apres);

// The selection becomes the elements from `premier` to `dernier` (several
// true) or the one element `premier`, shown exactly in the browser; their
// common class is noted.
void reselectionner_elements(const std::string& premier, const std::string& dernier,
                             bool plusieurs);

// The edit panel for a new selection (-1) or for the end of a session (0).
void preparer_panneau_selon_selection(std::int16_t drapeau);

// Enables Apply the Style when the style chosen in the styles list fits the
// selection and the picker's choice.
void activer_appliquer_style();

}  // namespace cassora
