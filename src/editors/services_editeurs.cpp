// The table of the editing tools' services.
#include "editors/services_editeurs.h"

namespace cassora {

ServicesEditeurs& services_editeurs() {
  static ServicesEditeurs services;
  return services;
}

}  // namespace cassora
