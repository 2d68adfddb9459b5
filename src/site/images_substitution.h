// The drawing of the preview placeholders: a background picture of the
// element's kind stretched to the placeholder's size, the label picture's
// top-left corner copied unscaled at (0, 0), saved as a BMP file. The
// pictures come from the img folder beside the program.
#pragma once

#include <QString>

#include "engine/substitution_images.h"

namespace cassora {

// Draws one placeholder with the pictures of `dossier_images`; false when a
// picture cannot be read or the bitmap cannot be written.
bool dessiner_image_substitution(const DemandeImage& demande, const QString& dossier_images);

// Installs the drawing for the engine, with the program's img folder.
void installer_images_substitution();

}  // namespace cassora
