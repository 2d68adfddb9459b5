// The table of services the main window calls (see the header).
#include "mainwindow/services_principaux.h"

namespace cassora {

ServicesFenetrePrincipale& services_fenetre_principale() {
  static ServicesFenetrePrincipale services;
  return services;
}

}  // namespace cassora
