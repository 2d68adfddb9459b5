// Fills the service tables with what Local mode offers: services_local(),
// the working modes' hooks (live sheet, selection and state reset), the main
// window's Select All and Apply the Style, and the Local Undo and Redo steps.
#pragma once

namespace cassora {

// Call once before the main window is made.
void inscrire_services_local();

}  // namespace cassora
