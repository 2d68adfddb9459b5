// The room a control's text needs in its own font, with the frame and
// margins its style draws around it: what a window gives a button so that
// its caption is never cut.
#pragma once

class QPushButton;

namespace cassora {

// Width in pixels that shows the button's text whole (icon not counted).
int largeur_texte_bouton(const QPushButton* bouton);

}  // namespace cassora
