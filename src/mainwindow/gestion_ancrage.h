// The dock manager: the window layer over the band rules of
// mainwindow/core/regles_ancrage.h.
//
// The three dockable tool windows (the property editor `editionflottant`,
// record 1; the page list window `listviewflottant`, record 4; the styles
// window `special_cassora`, record 5) are plain child widgets of the main
// window. Each registers itself at load with `inscrire_fenetre_ancrable`,
// which gives it its home-made title bar, a frame the user can resize it by,
// and the handling of its resizes; its owner does nothing more for docking.
//
// The records are the truth: every rule rewrites records, then
// `appliquer_fiches_fenetres` moves the windows to them and sizes the two
// bands. Moving a window raises its resize handling at once
// (redimension_outils.h), and sizing a band raises the main window's relayout
// later; both settle once the records stop changing.
//
// Frame: positions are taken in the coordinates of the dockable windows'
// parent (the main window), where the bands are mapped too; twips, 15 to a
// pixel.
#pragma once

#include <QPointer>
#include <QString>
#include <array>
#include <optional>

#include "app/core/fiches_fenetres.h"
#include "mainwindow/core/regles_ancrage.h"

class QWidget;

namespace cassora {

// Width of the resizable frame round a dockable window, pixels. The frame is
// the difference between the outer and the inner size of the window.
inline constexpr int marge_cadre_pixels = 4;

struct EtatAncrage {
  // The registered dockable windows at their record's index (1, 4, 5).
  std::array<QPointer<QWidget>, nombre_fiches> fenetres;
  // Set while the three windows of one band are applied after a resize: the
  // windows' resize handling returns at once meanwhile.
  bool redimension_en_cours = false;
  // Depth of nested applies (a move raises a resize that applies again); a
  // chain that does not settle is cut off instead of exhausting the stack.
  int profondeur_application = 0;
};

EtatAncrage& etat_ancrage();

// Registers a dockable window at its load: `numero` is its record index (1
// property editor, 4 page list window, 5 styles window; any other number is
// ignored). The window gets its record's name as objectName, its title bar
// (barres_titre.h) and frame, its resize handling, and is followed by the save
// of the preferences. Its content must stay inside its contentsRect(): the
// window's layout does so by itself (the bar and the frame are kept out of it
// through the window's contents margins); a window that places its children
// by hand places them inside contentsRect(). Its own resize handling should
// read width() and height(), not the event's size, since the dock manager may
// move the window back inside the event.
void inscrire_fenetre_ancrable(QWidget* fenetre, int numero);

// The registered window of a record index; nullptr when it is not loaded.
QWidget* fenetre_ancrable(int numero);
// The record index of a registered window; -1 for any other.
int numero_fenetre_ancrable(const QWidget* fenetre);

// ---- Geometry helpers ---------------------------------------------------------

// A window's place and size in twips, in its parent's frame.
RectTwips rect_twips(const QWidget* fenetre);
// Moves and sizes a window to a rectangle in twips, in one move.
void deplacer_fenetre(QWidget* fenetre, const RectTwips& r);
// Where the bands, the main window and the status band are now; none without
// a main window.
std::optional<CadreAncrage> lire_cadre_ancrage();

// ---- Operations ------------------------------------------------------------------

// Relayout of both bands from the records, then apply of every record.
void reorganiser_bandes();

// Moves the named window (exact name), or every loaded dockable window for
// "all", to its record when it is not there already; sizes both bands by the
// working mode; clamps the floating windows. The main window, the preview
// window and the site window are never moved here; the dialogs place
// themselves from their records when they open.
void appliquer_fiches_fenetres(const QString& nom);

// Clamp pass over the floating dockable windows (nothing while placements
// are applied).
void contenir_fenetres_flottantes();

// Clamps one floating dockable window into the client area and stores its
// record; other windows are left where they are.
void contenir_fenetre_flottante(QWidget* fenetre);

// View > Restore windows position: the editor alone in a 3735-wide left band,
// the styles window in slot 0 and the page list in slot 1 of a 3480-high top
// band.
void disposition_par_defaut();

// Fills the dock manager's entries of the working modes and of the main
// window's services. To be run before the main window is created.
void inscrire_services_ancrage();

}  // namespace cassora
