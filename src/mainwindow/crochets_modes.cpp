// The table of what the working modes ask of the other parts (see the header).
#include "mainwindow/crochets_modes.h"

namespace cassora {

CrochetsModes& crochets_modes() {
  static CrochetsModes crochets;
  return crochets;
}

}  // namespace cassora
