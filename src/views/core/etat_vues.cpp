// The one instance of the views' state.
#include "views/core/etat_vues.h"

namespace cassora {

EtatVues& etat_vues() {
  static EtatVues etat;
  return etat;
}

}  // namespace cassora
