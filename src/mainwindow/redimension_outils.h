// A dockable tool window resized by the user, by its frame, floating or docked.
//
// A floating window is held to its least size. A docked window may move only
// the edges its band leaves free: the band's thickness follows it within its
// limits and its neighbours in the band give way. The record rules are in
// mainwindow/core/regles_ancrage.h; this layer reads the window's new place,
// runs them and applies the records again.
//
// Every resize of a registered window first lays its title bar out; a
// rolled-up window is then only held at its recorded size.
#pragma once

class QWidget;

namespace cassora {

// The resize handling of a dockable window that is not rolled up; nothing
// while the three windows of a band are being applied.
void gerer_redimension_flottant(QWidget* fenetre);

// The property editor's width rule: with two windows in the top band, the
// other one takes the rest of the band's width.
void partager_bande_haute_deux_fenetres(QWidget* fenetre);

// Installs on a registered window its resize handling and the frame the user
// resizes it by (called by inscrire_fenetre_ancrable).
void suivre_redimension(QWidget* fenetre, int numero);

}  // namespace cassora
