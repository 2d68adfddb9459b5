// Fills the service tables through which the parts of the program reach one
// another, once, before the main window is made.
#pragma once

namespace cassora {

// Every part's services, in the order in which they build on one another:
// the engine's defaults first, then the windows that fill or wrap them.
void inscrire_services_programme();

}  // namespace cassora
