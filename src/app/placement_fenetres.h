// Windows and their saved records.
//
// A window with a record registers itself (`suivre_placement_fenetre`) so that
// the save of the preferences reads its live placement; the site window and
// the dialogs take their saved record when they open
// (`placer_fenetre_enregistree`). Records hold twips, windows pixels: 15
// twips to a pixel. Left and Top are the window's frame position, Width and
// Height its size, as Qt's pos() and size() give them and move() and
// resize() set them, so a placement saved and applied again comes back the same.
#pragma once

#include <QString>

#include "app/core/fiches_fenetres.h"

class QWidget;

namespace cassora {

// Applies the record at `index` to `fenetre`. Index 3 (site window):
// maximised when the record says so, otherwise normal state, then moved and
// sized. Indexes 6 to 12 (dialogs): moved and sized, state untouched. Any
// other index: nothing (the main window and the dock manager place those).
// The record is applied as it is, unchecked.
void placer_fenetre_enregistree(QWidget* fenetre, int index);

// The live placement of a window, in twips.
PlacementVivante placement_de_fenetre(const QWidget* fenetre);

// Registers `fenetre` under `nom_fenetre` with the save of the preferences
// until it is destroyed. `parquee`, when given, tells whether the window is
// parked off screen (the save then writes its place from before parking).
void suivre_placement_fenetre(QWidget* fenetre, const QString& nom_fenetre,
                              std::function<bool()> parquee = {});

}  // namespace cassora
