// Names that assistive tools read for the buttons that show a picture only.
//
// A screen reader names a button by its text; a button that shows only its
// picture has none, and its tooltip is read at most as a description. These
// give such a button a name from the string table, in the interface
// language; the windows call them wherever they set the button's texts, so
// that a language change renames the buttons with the rest.
#pragma once

#include <QString>

class QAction;
class QWidget;

namespace cassora {

// The name of every button that shows `action` (a toolbar's), mnemonic
// ampersands left out.
void nommer_bouton(QAction* action, const QString& nom);

// The name of one button.
void nommer_bouton(QWidget* bouton, const QString& nom);

// A caption as it is read: mnemonic ampersands left out, "&&" read as "&".
QString sans_mnemonique(QString texte);

}  // namespace cassora
