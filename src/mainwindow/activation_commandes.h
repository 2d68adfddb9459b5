// Which commands answer: the busy state, the command groups and the small
// procedures that switch fixed sets of controls together.
//
// The state is the controls' own: these procedures set the Enabled state (and
// where said the visibility, pressed state or back colour) of the main
// window's menu items, toolbar buttons and lists, of the styles window, the
// page list window, the property editor's edit panel and the processing
// window, and later readers rely on the control's state. Controls of a tool
// window that is not loaded are passed over (fenetres_outils.h). A command
// whose service is not there yet (services_principaux.h) is left disabled
// whatever the sets say, so that none looks as if it worked.
//
// The command groups of the main window, members in the order they are set:
//   file:       Save, Save as, button 1 of the main toolbar (then the toolbar
//               repainted), Close, Exit
//   styles:     Sort Styles, Elements Highlighting, Highlight all items,
//               Unhighlight all items, Change highlighting color of Selected
//               item, Apply the Style, Change Color
//   undo, redo: button 2 of the main toolbar, Undo, button 3, Redo
//   navigation: Previous page, Start Page, Next page, Refresh, buttons 1 to 4
//               of the preview toolbar, the page pickers Combo2 and Combo3
#pragma once

#include <cstdint>

namespace cassora {

// ---- Busy state ---------------------------------------------------------------

// The busy state on or off. Pending events run first, always.
// On: the hourglass pointer; Help and About disabled; the busy indicator shown;
// Pages List disabled; in Global by List, Local and Global Hover the page
// list, the styles list and the styles window's eleven toolbars disabled (their
// buttons keep their own states); the file group off, so Exit too, and the
// main window refuses to close.
// Off: Help and About enabled, the indicator hidden; then by the mode in force:
// mode 1 Pages List; modes 2, 3 and 8 the lists, the toolbars, the file group
// and Pages List; mode 5 the file group; then the default pointer. Calls do
// not nest: one call off ends the state whatever the calls on before it.
// Exit is never left disabled by the state: switching it off enables Exit
// again when Exit was enabled as the state took it in the same mode (modes 0,
// 98 and 9898 give back nothing else), and always in mode 0.
void definir_etat_occupe(bool occupe);

// Whether the busy state is on.
bool est_occupe();

// The screen's pointer: the hourglass, or the default (every pointer that the
// program put over the windows removed).
void definir_pointeur_sablier(bool sablier);

// ---- Command groups -------------------------------------------------------------

void activer_groupe_fichier(bool actif);
void activer_groupe_styles(bool actif);
void desactiver_annuler_retablir();
void activer_groupe_navigation(bool actif);

// Undo and Redo of the global mode in force from its history: both off
// (`historique_a_reprendre` set first), then, in mode 2 or 8 with a history
// that has entries, Redo on when some are undone and Undo on while some are
// not. Other modes leave both off.
void activer_annuler_retablir_selon_historique();

// ---- Edit panel, tabs, preview bar ------------------------------------------------

// Locks (true) or unlocks the style edit panel of the property editor. The
// size box answers in both states and only changes colour; the unit box stays
// disabled; locking disables the styles window's buttons 1 to 10, unlocking
// leaves them to the mode's toolbar set. Also switches Elements Highlighting
// and Sort Styles of the main window.
void verrouiller_panneau_edition(bool verrouiller);

// In modes 2, 3, 5 and 8 only: tab buttons 2 to 5 disabled (true) or enabled
// while the preview loads a page. A tab clicked while they were locked is
// chosen when they are unlocked (relancer_changement_retenu).
void verrouiller_onglets_modes(bool verrouiller);

// The WYSIWYG bar over the page pickers and the refresh commands, by whether
// the shown page is over the text-tag limit. Never shown in Navigation mode.
void afficher_bandeau_trop_de_tags();

// In modes 2, 3, 5 and 8 only: for a page over the text-tag limit every
// element unchecked, then the Global Hover and Local tabs, their Mode menu
// items and the styles window's highlight buttons (5 and 6) disabled; for
// any other page the same six enabled.
void activer_commandes_selon_limite_tags();

// The Global Hover and Local buttons of the processing window, disabled when
// a page of the site went over the text-tag limit during the analysis.
void activer_boutons_fenetre_traitement();

// ---- Styles window toolbar sets ------------------------------------------------------
// Each set lets pending events run, sets the eleven buttons, repaints the
// toolbars and lets pending events run again.
//
//   button | none (Hover) | frozen (Hover) | Global by List | Local
//   0      | off          | on             | on             | on, pressed
//   1-4    | off          | on             | on             | off, released
//   5,6,7  | off          | on             | on             | on
//   8      | off          | on             | off            | off
//   9      | off          | off            | off            | off
//   10     | off          | on             | on             | on

void rafraichir_barres_styles();
void desactiver_barres_styles();
void activer_barres_styles_survol_fige();
void activer_barres_styles_mode_liste();
void activer_barres_styles_mode_local();

// ---- Closing a project ----------------------------------------------------------

// Unloads the styles window, the property editor, the page list window, the
// preview browser window and the save's progress window, in this order,
// letting pending events run before, between and after. Each window is closed
// at once and destroyed once control is back in the event loop, so that a
// caller running inside one of them is never left in a destroyed window.
void decharger_fenetres_outils();

// Disables every main-window command whose service is not there yet. Run at
// the end of every procedure here and of the mode switch.
void retirer_commandes_sans_service();

}  // namespace cassora
