// Undo and redo in the global modes: the engine that applies the entries the
// history list chose, then brings back the style sheet, the live sheet, the
// grouping, the selected row, the page and the link state of the last entry
// handled, and refreshes the views.
//
// The registry side is in editors/core/annulation_moteur.h; the history list
// window in editors/liste_annulation.h.
#pragma once

#include <cstdint>

namespace cassora {

// Applies k entries of historique_courant, code 1 undo, 0 redo, after the
// history list has set niveaux_annules_avant and niveaux_annules. -1 done,
// 0 when regrouping the styles list failed (every step is run all the same).
std::int16_t undo_redo_physique(std::int16_t code, std::int16_t nombre);

// After an undo or redo in Global by List: ticks the row whose Tag (compared
// lower-cased) is etiquette_ligne_choisie, marks its element highlighted and
// rebuilds the live sheet with highlighting. A row or element not found ends
// it silently.
void checker_selected_item();

// Ticks the check box of row v (1-based) of the styles list.
void recheck_cet_item(std::int32_t ligne);

// Fills the undo entries of the service tables: services_editeurs()
// .undo_redo_physique, services_annulation().afficher_undo_redo (the history
// list), crochets_modes().marquer_historique_a_reprendre and lire_historique.
void inscrire_services_annulation();

}  // namespace cassora
