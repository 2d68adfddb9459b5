// Dialog modality by hand.
//
// Dialogs are shown without Qt's modal mode and make themselves modal: when a
// dialog opens, every other window of the program is disabled and remembered;
// when it closes, the windows it disabled are enabled again. A window that was
// disabled already when the dialog opened is left disabled, and every menu
// command gets back the state it had: closing a dialog gives back exactly the
// enabling it found.
//
// Dialogs may open over each other (a message box raised by the save-as
// window, the colour picker over the options window). Each open dialog keeps
// its own list, on a stack: closing the inner dialog enables the outer dialog
// again but leaves disabled every window the outer dialog still holds, so the
// outer dialog stays modal until it closes itself. A dialog destroyed without
// saying it closes is handled as if it had.
//
// A dialog belongs to a window: the innermost open dialog (the one that opened
// it), else the main window. It is made transient for that window when it
// opens, so that the window manager keeps it above its owner: a click on the
// disabled owner raises the owner, never over the dialog.
//
// A dialog should be a window of its own, shown without a parent. When it does
// have a parent window, the parent cannot be disabled as a whole (that would
// disable the dialog too): its other children are disabled one by one instead.
#pragma once

class QWidget;

namespace cassora {

// on: the dialog opens (disables every other window); off: it closes (enables
// again what it disabled and no open dialog still holds). Off for a dialog
// that holds nothing does nothing.
void rendre_fenetre_modale(QWidget* fenetre, bool on);

// The window a dialog opening now belongs to: the innermost open dialog that
// is shown, else the main window when it is shown, else the active window;
// nullptr when none is shown (a message before the main window exists).
QWidget* proprietaire_dialogue(const QWidget* dialogue);

}  // namespace cassora
