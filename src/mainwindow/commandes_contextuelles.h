// The contextual Undo, Redo and Save commands: one entry point each, shared by
// the Edit menu items, the main toolbar's buttons 1 to 3 and, for Save, the
// processing window's "Save as .." button.
//
// In the two global modes Undo and Redo open the undo window of the style
// editing tools, listing what can be undone (or redone); in Local mode they
// step the shown page's class history by one level at once. The histories
// are the editing tools' and the Local mode's: they reach the commands
// through `ServicesAnnulation`. While a hook is empty the command does
// nothing at all (its menu item and button stay disabled, as no history
// exists to enable them).
//
// Save opens the save-as window for a project never saved, saves again into
// the output folder a project modified since, and does nothing otherwise.
#pragma once

#include <cstdint>
#include <functional>

namespace cassora {

// The class history of the page shown in Local mode, as the Local mode sets
// it when a page loads and at every class change.
struct EtatHistoriquePage {
  // Levels of the history; 1 when the page has just loaded (its state then).
  std::int16_t niveaux_historique_page = 1;
  // Levels currently undone, 0 to niveaux_historique_page - 1.
  std::int16_t niveaux_annules_page = 0;
};

EtatHistoriquePage& etat_historique_page();

struct ServicesAnnulation {
  // Global modes: shows the undo window, listing the entries to undo (true,
  // `liste_annuler` -1) or to redo (false).
  std::function<void(bool liste_annuler)> afficher_undo_redo;
  // Local mode, after the undone count has changed: every element of the page
  // gets its class of the level now current (true undo, false redo).
  std::function<void(bool annuler)> annuler_retablir_niveau_local;
  // Local mode: rebuilds the styles window's rows of the page's own styles.
  std::function<void()> rafraichir_styles_de_page;
};

ServicesAnnulation& services_annulation();

void commande_annuler();
void commande_retablir();
void commande_enregistrer_projet();

// Fills the main window's Undo, Redo and Save entries. Call before the main
// window is made.
void inscrire_commandes_contextuelles();

}  // namespace cassora
