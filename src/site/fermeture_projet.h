// The windows' share of closing a project: fills the steps of the close
// (site/core/fermeture_projet.h) with the main window's no-project reset and
// the unloads of the tool, site and processing windows, and gives the
// working modes the fatal exit.
#pragma once

namespace cassora {

// Call before the main window is made.
void inscrire_services_fermeture_projet();

}  // namespace cassora
