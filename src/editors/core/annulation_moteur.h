// The registry side of undo and redo: setting the styles of history entries
// back (undo) or again (redo), and restoring the snapshots of a
// standardisation. The windows' side (sheet, grouping, rows, page) is in
// editors/annulation_moteur.h.
//
// Every style an entry touches moves to the end of the registry's order, as
// a style removed and added again does, and so to the end of the style
// sheet's rules.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "editors/core/annulation.h"
#include "styles/dictionnaire.h"
#include "styles/style.h"

namespace cassora {

// What applying a run of entries leaves for the windows' side: the last entry
// handled and its kind.
struct BilanAnnulation {
  // Copy of the last entry handled; none when no entry was applied.
  std::optional<fiche_annulation> derniere;
  // The last entry was a property entry (not a standardisation).
  bool derniere_propriete = false;
};

// Sets the property named by the action ("color", "font-size x4" ...) on the
// style; an action outside the table sets nothing. The "x4" actions set the
// whole link-state list.
void poser_propriete_action(style& s, const std::string& action, const std::string& valeur);

// Restores every style named in the snapshot from its "$"-joined text (T640,
// COULEUR upper-cased, COULEUR_BG, GRAS, ITALIQUE, SOULIGNE, POLICE, then
// CUMULGISC), in the snapshot's order, each moved to the end of the
// registry. Keys no longer in the registry are passed over.
void restaurer_instantane(const dictionnaire<std::string>& instantane);

// Applies one entry: undo (true) or redo. True when it was a property entry.
bool appliquer_fiche_annulation(const fiche_annulation& fiche, bool annuler);

// Applies the k entries of historique_courant that the history list chose
// (entrees_a_appliquer), in order.
BilanAnnulation appliquer_entrees_annulation(bool annuler, std::int32_t nombre);

// The link state to choose again after the entry: its etat_lien_annulation
// for an "x4" action; none for any other.
std::optional<std::int16_t> etat_lien_a_reprendre(const fiche_annulation& fiche);

// Whether the columns of the styles list are fitted after the entry: by-style
// grouping and an action that changes a column's text (not the background,
// not a standardisation).
bool ajuster_colonnes_apres(const fiche_annulation& fiche);

}  // namespace cassora
