// The commands of the main window and of the styles window that Local mode
// switches: Select All, Apply the Style (menu item and the styles window's
// toolbar 9), Undo and Redo, the highlighting submenu. Absent controls are
// passed over.
#pragma once

namespace cassora {

// Edit > Select All.
void activer_selection_tout(bool actif);
// Apply the Style: the menu item and button 1 of the styles window's
// toolbar 9, together.
void activer_appliquer(bool actif);
// Only the styles window's Apply button (what a local edit enables).
void activer_bouton_appliquer(bool actif);
// Styles > Apply the Style only.
void activer_menu_appliquer(bool actif);
// Undo (button 2, Edit > Undo) or Redo (button 3, Edit > Redo).
void activer_annuler(bool actif);
void activer_retablir(bool actif);
// The Elements Highlighting submenu.
void activer_menu_surlignage(bool actif);

}  // namespace cassora
