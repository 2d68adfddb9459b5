// The undo histories of the two global modes.
//
// Every change of style properties made in Global by List or Global Hover
// (property editor, colour picker, standardise dialog) is one entry of the
// history of its mode. At most one of the two histories holds entries: a push
// into one empties the other. The last `niveaux_annules` entries of a history
// are undone; a push drops them.
//
// Histories hold their entries only (oldest first), so the number of entries
// is the vector's size.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "styles/dictionnaire.h"

namespace cassora {

// One undoable change.
struct fiche_annulation {
  // First column of the history list: the changed element's share followed
  // by " %"; empty for a standardisation.
  std::string libelle_annulation;
  // "color", "font-weight", ... ("color x4" ... for a link style's state
  // list); for a standardisation string 203 of the interface language.
  std::string action_annulation;
  // Value before and after; the whole CUMULGISC for an "x4" action; for a
  // standardisation valeur_avant is the index of its snapshot pair. For a
  // property entry these are the last style's values, shown by the history
  // list; each style's own values are in valeurs_avant and valeurs_apres.
  std::string valeur_avant;
  std::string valeur_apres;
  // The changed styles' class names without their dot; empty for a
  // standardisation.
  std::vector<std::string> styles_concernes;
  // Each style's value before and after the change, in the order of
  // styles_concernes: styles that had different values get their own back.
  // An entry without them (other sizes) gives every style valeur_avant and
  // valeur_apres.
  std::vector<std::string> valeurs_avant;
  std::vector<std::string> valeurs_apres;
  // page_courante when the change was made.
  std::string page_annulation;
  // The grouping criterion then in force, 1 to 5.
  std::int16_t critere_annulation = 1;
  // 2 (Global by List) or 8 (Global Hover).
  std::int16_t mode_annulation = 2;
  // Global by List: Tag of the selected row before and after the change.
  // Global Hover: etiquette_avant is the selected row's Key.
  std::string etiquette_avant;
  std::string etiquette_apres;
  // Global Hover: the hover style's class with its dot.
  std::string cle_style_annulation;
  // "x4" actions: the link state used (0 all four, 1 link, 2 active, 3 hover,
  // 4 visited).
  std::int16_t etat_lien_annulation = 0;
};

struct EtatAnnulation {
  std::vector<fiche_annulation> historique_liste;   // Global by List
  std::vector<fiche_annulation> historique_survol;  // Global Hover
  // Copy of the history that received the last push; the history list and
  // the undo engine read only this copy.
  std::vector<fiche_annulation> historique_courant;
  // Entries at the end of the history that are undone (one counter for both).
  std::int16_t niveaux_annules = 0;
  // niveaux_annules when the user clicked a row of the history list.
  std::int16_t niveaux_annules_avant = 0;
  // -1: the history list offers undo steps; 0: redo steps.
  std::int16_t liste_annuler = -1;
  // -1 after a change of working mode, until the next push. The push drops
  // the undone entries all the same.
  std::int16_t historique_a_reprendre = 0;
  // Standardisation snapshots: for standardisation i, every style key ->
  // T640$COULEUR$COULEUR_BG$GRAS$ITALIQUE$SOULIGNE$POLICE$CUMULGISC before
  // and after it.
  // Emptied at the end of processing, they hold two empty dictionaries
  // (indexes 0 and 1); a standardisation takes the next index.
  std::vector<dictionnaire<std::string>> instantanes_avant;
  std::vector<dictionnaire<std::string>> instantanes_apres;
};

EtatAnnulation& etat_annulation();

// The history of a global mode (2 or 8); the list history for any other.
std::vector<fiche_annulation>& historique_du_mode(std::int16_t mode);

// Pushes one entry into the history of the mode (2 or 8): the undone entries
// are dropped, the entry goes last, niveaux_annules becomes 0, the other
// history is emptied and historique_courant becomes a copy. The caller sets
// the Undo and Redo commands.
void empiler_annulation(const fiche_annulation& fiche, std::int16_t mode);

// Empties both histories (and sets niveaux_annules to 0): the save of the
// page edited in Local mode.
void vider_historiques();

// Everything afresh: both histories, historique_courant and the snapshots
// (two empty dictionaries each), niveaux_annules 0. The end of the
// processing of a site, and the font-list composer after a list in use
// changed.
void vider_historiques_et_instantanes();

// Whether the action text names a standardisation: string 203 of any
// interface language, so that an entry pushed before the language changed
// is still recognised.
bool est_action_standardisation(const std::string& action);

// The rows of the history list, as indexes into historique_courant in row
// order: undo (true) the entries in effect, newest first; redo the undone
// entries, the next to redo first.
std::vector<std::size_t> lignes_historique(bool annuler);

// The entries that applying k rows handles, in the order they are applied,
// from niveaux_annules_avant: undo the k newest in effect, newest first;
// redo the k next undone, oldest first. Indexes outside the history are left
// out.
std::vector<std::size_t> entrees_a_appliquer(bool annuler, std::int32_t nombre);

}  // namespace cassora
