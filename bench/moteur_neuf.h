// The engine's whole state set back to what a fresh program holds, with the
// program's own page services: the start of every iteration of a benchmark
// that runs the analysis or the save.
#pragma once

#include "engine/etat_moteur_neuf.h"
#include "engine/services_moteur.h"

namespace cassora::bench {

inline void vider_moteur() {
  test::vider_etat_moteur();
  installer_services_moteur();
}

}  // namespace cassora::bench
