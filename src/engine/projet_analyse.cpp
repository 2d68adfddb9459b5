// The project value. See projet_analyse.h.
#include "engine/projet_analyse.h"

namespace cassora {

const Preferences& preferences_par_defaut_moteur() {
  static const Preferences defaut;
  return defaut;
}

}  // namespace cassora
