// Pictures of the main window's toolbar buttons and of its busy indicator,
// drawn with QPainter (no image files).
#pragma once

#include <QIcon>

namespace cassora {

enum class IconePrincipale {
  // main toolbar
  enregistrer,
  annuler,
  retablir,
  aide,
  tutoriel,
  // mode tabs
  ouvrir_site,
  mode_liste,
  mode_survol,
  mode_local,
  mode_navigation,
  // preview toolbar
  precedent,
  page_depart,
  suivant,
  actualiser,
  // busy indicator
  occupe,
};

// The picture, drawn at 16 and 32 pixels.
QIcon icone_principale(IconePrincipale icone);

}  // namespace cassora
