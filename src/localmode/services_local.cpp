// The table of the Local mode's services.
#include "localmode/services_local.h"

namespace cassora {

ServicesLocal& services_local() {
  static ServicesLocal services;
  return services;
}

}  // namespace cassora
