// The one instance of the Local mode's shared state.
#include "localmode/core/etat_local.h"

namespace cassora {

EtatLocal& etat_local() {
  static EtatLocal etat;
  return etat;
}

void vider_etat_local(EtatLocal& etat) { etat = EtatLocal{}; }

}  // namespace cassora
