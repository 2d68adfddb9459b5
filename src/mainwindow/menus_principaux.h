// The main window's menu tree and toolbar buttons, as data.
//
// Each menu item has the name other parts of the program know it by (a
// control array's items carry their index: "edission(0)"), the menu that
// holds it, its string-table text number and its shortcut. The window builds
// its menus from this table and the window-text setter captions them from it,
// so both always agree. Toolbar buttons are numbered from 1, left to right.
#pragma once

#include <QString>
#include <span>

namespace cassora {

// One item of the menu tree, in menu order.
struct ElementMenu {
  const char16_t* nom;     // the item's name; separators are named "rien..."
  const char16_t* parent;  // the menu holding it; nullptr for a menu of the menu bar
  int numero_texte;        // string-table text number of its caption; 0 for a separator
  const char* raccourci;   // shortcut in QKeySequence's portable form, or nullptr
  bool cochable;           // carries a check mark when checked
};

// The whole menu tree: the menus of the menu bar in order, each followed by
// its items (a submenu's items follow the submenu's own line).
std::span<const ElementMenu> elements_menu_principal();

// The three toolbars of the strip.
enum class BarrePrincipale { des_menus, tabstrip, resultat };

// Text numbers of a toolbar's tooltips, button 1 first. In the main toolbar
// the tutorial button (5) has the number 0: its tooltip is a literal, the same
// in every language.
std::span<const int> textes_boutons(BarrePrincipale barre);

// The name a toolbar is known by ("Toolbar_des_menus", ...).
QString nom_barre(BarrePrincipale barre);

}  // namespace cassora
