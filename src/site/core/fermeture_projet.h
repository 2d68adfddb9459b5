// Closing a project: the return to the no-project state, in which the main
// window offers only the opening of a site.
//
// Every road that ends a project comes here: the refusal of a site root, a
// failed scan, copy or analysis, a site without styled text, a failed page
// rewrite at save, the File > Close command and the fatal exit of the global
// modes. The steps reach the windows through `ServicesFermeture`, which the
// windows fill when the program starts (site/fermeture_projet.h); an empty
// entry is passed over, so the order of the steps can be tested without
// windows.
#pragma once

#include <functional>

namespace cassora {

// The steps of a close, in the order they run.
struct ServicesFermeture {
  // The main window back to the no-project state: mode 0, the work folder
  // emptied and rebuilt, the project flags cleared.
  std::function<void()> remettre_mode_sans_site;
  // The styles window, the style editor, the page list, the preview browser
  // and the save's progress window unloaded.
  std::function<void()> decharger_fenetres_outils;
  // Lets pending window events run, so that each window's unload handlers
  // have finished before the next window goes.
  std::function<void()> laisser_passer_evenements;
  // The site window unloaded.
  std::function<void()> decharger_fenetre_site;
  // The processing window unloaded (also when it is hidden after Previous).
  std::function<void()> decharger_fenetre_traitement;
};

ServicesFermeture& services_fermeture();

// Closes the current project: no-project state, tool windows unloaded, then
// the site window and the processing window, yielding between the unloads.
void fermer_projet();

// The fatal exit of the global modes (a regrouping after an edit failed):
// the message "Internal error during postprocessing. End of this project."
// (the same in every language), then the project closed.
void fermer_projet_sur_erreur();

}  // namespace cassora
