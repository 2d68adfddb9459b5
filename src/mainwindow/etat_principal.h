// State of the main window and of the working modes that other parts of the
// program read and set.
//
// One instance for the program (`etat_principal()`). The main window's Load
// sets the band sizes and the style-sheet folder name; the commands set the
// tutorial switch and the colour picker's context; the mode set-ups set the
// working mode; the page pickers and the preview set the shown page.
#pragma once

#include <QColor>
#include <QString>
#include <cstdint>

namespace cassora {

// Values of `mode_travail`.
namespace mode {
inline constexpr std::int16_t sans_site = 0;      // no site open
inline constexpr std::int16_t ouverture = 1;      // open a site: the site window
inline constexpr std::int16_t liste = 2;          // Global by List
inline constexpr std::int16_t local = 3;          // Local
inline constexpr std::int16_t navigation = 5;     // Navigation
inline constexpr std::int16_t survol = 8;         // Global Hover
inline constexpr std::int16_t traitement = 98;    // the processing window is open
inline constexpr std::int16_t transition = 9898;  // parked windows return / hand-over
}  // namespace mode

struct EtatPrincipal {
  // The working mode, one of the `mode::` values.
  std::int16_t mode_travail = mode::sans_site;
  // The tutorial switch (button 5 of the main toolbar): while on, mode
  // changes, save and close open the tutorial help at fixed places.
  bool tutoriel_actif = false;
  // What the colour picker edits when it opens: 0 the inspector page's
  // background, 1 the hover highlight, 2 the selected element's highlight
  // (400 and 401 from the options window).
  std::int16_t contexte_pipette = 0;
  // Thickness given to a window docked in the top band, twips; may hold a
  // fraction (40 % of the window's height). Set to 3480 at Load.
  double hauteur_bande_haute = 3480;
  // Thickness given to a window docked in the left band, twips; 3735 at Load.
  std::int32_t largeur_bande_gauche = 3735;
  // Back colour of the top dock band, taken at every resize of the main
  // window: the edit panel paints its locked lists with it.
  QColor couleur_verrou;
  // The style-sheet folder name, "CSScassora" (set at Load).
  QString nom_dossier_css;
  // True while the three dockable windows are parked off screen for
  // Navigation mode: a band's resize then lays nothing out.
  bool fenetres_parquees = false;
  // True while the preview loads a page and the mode tabs 2 to 5 are locked
  // for it: a click on a locked tab waits for the load to end.
  bool onglets_verrouilles = false;
  // The last clicked styles-list row, the last value picked in the property
  // editor and the last file clicked in the site window: a click equal to the
  // last one does nothing. Every mode switch empties them, so that the first
  // click after it always acts.
  QString derniere_etiquette_cliquee;
  QString derniere_valeur_editeur;
  QString dernier_fichier_clique;

  // Shared with the preview and the page lists:
  // The page shown in the preview, relative to the site root.
  QString page_courante;
  // The shown page has more styled runs than the text-tag limit: its live
  // functions (document events, live style sheet, check boxes) are off.
  bool apercu_verrouille = false;
};

EtatPrincipal& etat_principal();

}  // namespace cassora
