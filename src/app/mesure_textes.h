// The room a control's text needs in its own font, with the frame and
// margins its style draws around it: what a window gives a button so that
// its caption is never cut.
#pragma once

class QLineEdit;
class QPushButton;
class QString;

namespace cassora {

// Width in pixels that shows the button's text whole (icon not counted).
int largeur_texte_bouton(const QPushButton* bouton);

// Width in pixels that shows `texte` whole in the box, with its frame and
// the margins its style and the box keep around the text.
int largeur_texte_saisie(const QLineEdit* boite, const QString& texte);

}  // namespace cassora
