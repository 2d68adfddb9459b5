// The quit procedure: every way of closing the main window (File > Exit, the
// close box, the session's end) passes through it.
//
// It writes the preferences, offers to save a modified project, removes the
// work folder and closes every other window of the program. While the program
// is busy the main window refuses to close before this runs (Exit disabled).
// A quit never loses a project that the user wanted saved: when the save goes
// on in the save-as window, or when the save failed, the quit is cancelled
// and the program keeps running with the project and the work folder as they
// were; the next attempt asks again.
#pragma once

#include <cstdint>

namespace cassora {

// 1: the quit is cancelled; 0: the quit goes on (the main window closes).
std::int16_t procedure_de_fermeture();

// Fills the main window's quit entry. Call before the main window is made.
void inscrire_procedure_de_fermeture();

}  // namespace cassora
