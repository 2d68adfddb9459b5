// Qt's own texts (the window menu of the program's inner windows, the edit
// menu of a text field, the browser's menu) in the interface language: Qt's
// translations of the system, when installed, for French, German, Italian
// and Spanish; English is Qt's own.
#pragma once

#include <cstdint>

namespace cassora {

// Puts Qt's translations of the language in force (`langue_interface`) in
// place of the former ones, and gives the window menus of the main window's
// inner windows their texts again (Qt writes them only when it makes them).
// A translation the system lacks leaves Qt's English.
void appliquer_traductions_qt();

}  // namespace cassora
