// The one instance of the editing tools' shared state.
#include "editors/core/etat_editeurs.h"

namespace cassora {

EtatEditeurs& etat_editeurs() {
  static EtatEditeurs etat;
  return etat;
}

}  // namespace cassora
