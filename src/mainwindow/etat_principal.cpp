// The state of the main window and of the working modes (see the header).
#include "mainwindow/etat_principal.h"

namespace cassora {

EtatPrincipal& etat_principal() {
  static EtatPrincipal etat;
  return etat;
}

}  // namespace cassora
