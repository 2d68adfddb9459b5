// Docking by drag and roll-up of the dockable tool windows.
//
// When the user releases a window dragged by its title bar, the drop place
// decides: a floating window docks into the left band when its Left is left
// of that band's right edge, else into the top band when its Top is above that
// band's bottom edge, else it stays floating, held inside the client area; a
// docked window leaves its band only when dropped past the band's far edge,
// and otherwise goes back to its slot; a rolled-up window never docks. The
// record rules are in mainwindow/core/regles_ancrage.h; here the windows
// follow and the bands are laid out again.
#pragma once

#include <cstdint>

#include "mainwindow/core/regles_ancrage.h"

class QWidget;

namespace cassora {

// End of a drag of a dockable window: dock, undock, snap back or keep floating.
void terminer_deplacement_fenetre(QWidget* fenetre);

// A window whose record was just set docked takes the band's last slot; the
// bands are laid out again.
void ancrer_fenetre(QWidget* fenetre, std::int16_t bande);

// A window whose record was just set floating: the later slots of its band
// move up; the bands are laid out again.
void desancrer_fenetre(QWidget* fenetre, std::int16_t bande);

// Rolls a floating window up to its title bar (`derouler` 0) or gives it back
// its size from before (non-zero), at its current place. A docked window, or
// one already in the state asked, is left alone.
void enrouler_fenetre(QWidget* fenetre, std::int16_t derouler);

// Outer size of a rolled-up window: the title bar and 1000 twips of inner
// width, plus the frame (the same for the three windows).
TailleTwips taille_enroulee();

}  // namespace cassora
