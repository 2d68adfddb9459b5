// The working modes: the one mode switch, the set-up of each mode, the
// parking of the dockable tool windows for Navigation mode, the no-site state
// and the placement of the windows when the processing window hands over.
//
// `mode_travail` (etat_principal.h, `mode::` values) takes these values:
//   0    no site open                          remettre_mode_sans_site
//   1    open a site: the site window          installer_mode_ouverture
//   98   the processing window is open         the site window
//   9898 parked windows return, or the processing window hands over to
//        Global by List, Global Hover or Local (the dock manager then sizes
//        the bands from the records as in modes 2, 3 and 8)
//   2    Global by List                        installer_mode_liste
//   8    Global Hover                          installer_mode_survol
//   3    Local                                 installer_mode_local
//   5    Navigation                            installer_mode_navigation
//
// Tabs of the mode tab strip and their modes: 1 open (mode 1), 2 Global by
// List (2), 3 Global Hover (8), 4 Local (3), 5 Navigation (5); Mode menu item
// i stands for tab i + 2. Every choice of a mode (tab strip, Mode menu,
// File > Open, the processing window) ends in `changer_mode_travail`.
//
// What the set-ups ask of windows built elsewhere goes through crochets_modes.h
// and services_principaux.h; a step whose part is not there is passed over.
#pragma once

#include <cstdint>

namespace cassora {

struct BarreBoutons;

// The mode switch, tab 1 to 5 (other values are ignored): presses the tab,
// empties the last-clicked values, shows the start page when no page is shown,
// sets the tabs and the Mode menu, leaves the page of Local mode (its open
// session ended, then the save question), brings back parked windows (tabs 2 to 4),
// runs the tab's set-up, opens the tutorial at the tab's place when it is on,
// ends the busy state, repeats the display check, fits the lists of the mode
// and applies the mode's toolbar set of the styles window.
// When the set-up closed the project (a failed regrouping, a page that could
// not be read), the switch only ends the busy state. When the display check
// fails with unsaved changes, saving is offered before the program ends.
// A switch asked for while one runs (a tab clicked while the set-up lets
// events run) waits until the running one has finished and then runs, the
// last one asked winning; it is dropped when the finished switch left its tab
// disabled (the project closed meanwhile).
// A click on a tab locked while the preview loads a page (verrouiller_onglets_modes)
// is kept, and the switch to it runs once the load has ended.
void changer_mode_travail(std::int16_t onglet);

// Keeps tab 2 to 5, clicked while the tabs are locked for a page load, as the
// tab to switch to (the last click wins). Nothing when they are not locked.
void retenir_onglet_verrouille(std::int16_t onglet);

// Called when the tabs are unlocked: the tab kept meanwhile is switched to,
// from the event loop; a switch under way takes it itself when it ends.
void relancer_changement_retenu();

// Lets the tab buttons 2 to 5 of the mode tab strip report clicks made while
// they are locked (retenir_onglet_verrouille). Called once by the main window.
void suivre_clics_onglets_verrouilles(const BarreBoutons& onglets);

// The set-ups, run by changer_mode_travail only.
void installer_mode_ouverture();
void installer_mode_liste();
void installer_mode_survol();
void installer_mode_local();
void installer_mode_navigation();

// Selects the current page's row in the page list window, unless the list is
// empty or the selected row is already that page; a page not in the list
// changes nothing.
void selectionner_page_courante();

// Parks the three dockable windows off screen for Navigation mode, saving
// their places and the two band sizes, and shrinks both bands to 15 twips.
void parquer_fenetres_ancrables();

// Brings parked windows back to their places and the bands to their sizes,
// then lays the bands out again; nothing unless the windows are parked.
void rappeler_fenetres_parquees();

// The no-site state (mode 0), entered at the main window's Load, when the
// site window is cancelled and when a project closes: the main window's
// commands set for it, the project state cleared, the work folder emptied and
// rebuilt, every window record applied.
void remettre_mode_sans_site();

// When the processing window hands over to a mode: writes the preferences,
// puts the main window, the preview window and the three dockable windows at
// their records, lays the bands out, fills the page pickers and shows a blank
// inspector page in the styles window.
void restaurer_disposition_fenetres();

// While the tutorial is on, opens the tutorial file of the interface language
// (French, else English) when it is beside the program; nothing otherwise.
// The context is the place in the tutorial that the caller stands for (100 to
// 900); the desktop's viewer opens the file at its start.
void ouvrir_tutoriel(int contexte);

// Fills the main window's services of the working modes (the mode switch and
// the no-site state). To be run before the main window is created.
void inscrire_services_modes_travail();

}  // namespace cassora
