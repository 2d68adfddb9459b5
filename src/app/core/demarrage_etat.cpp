// The one instance of what start-up sets up (see demarrage_etat.h).
#include "app/core/demarrage_etat.h"

namespace cassora {

EtatDemarrage& etat_demarrage() {
  static EtatDemarrage etat;
  return etat;
}

}  // namespace cassora
