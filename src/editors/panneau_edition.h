// Display and locking of the style edit panel: a style's values shown in the
// panel, the panel emptied, the rows that the grouping criterion does not
// allow locked, the colour row laid out.
//
// These procedures write the panel's controls and rely on its change rules
// (editeur_proprietes.h): a value written into a row's combo stays there,
// writing the number box runs the number check and marks the size changed,
// setting the unit scroll bar runs the unit choice, and the decoration boxes
// are set under `cases_en_maj`. Each does nothing while the editor is not
// loaded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cassora {

// Fills the rows of the current mode's criterion from the style named first
// (class names without their dot; only the first is read). Local mode takes
// the page's own style when the page holds the key and shows every row.
void remplir_panneau_depuis_style(const std::vector<std::string>& classes);

// Shows a value in a row: 0 family, 1 style, 2 weight, 3 size (named sizes),
// 10 the decoration boxes. Rows 0 to 3 lower-case the caller's text first.
void afficher_valeur_panneau(std::int16_t ligne, std::string& valeur);

// Shows a font size ("12pt", "x-large") in the size row.
void afficher_taille_panneau(const std::string& valeur);

// Checks the decoration boxes for a text-decoration value. The caller sets
// `cases_en_maj` around it.
void cocher_decorations_panneau(const std::string& valeur);

// Empties the colour row, the size value, number and unit, and the
// decoration boxes; lists, combos, remembered values and the scroll bar stay.
void vider_panneau_edition();

// Leaves usable only the rows of a grouping criterion: 1 all, 2 colour,
// 3 font, 4 size, 5 bold/italic/underline; any other value locks everything.
void activer_panneau_selon_critere(std::int16_t critere);

// Lays out the colour row by its width.
void disposer_panneau_edition();

}  // namespace cassora
