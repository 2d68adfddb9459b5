// The start-up of the program and the services that go with it.
//
// `demarrer_programme` runs once, before any window exists. In this order it
// gives the shared state its first values, takes the program folder, reads
// the preferences, checks the environment (the img folder's pictures, the
// program folder's disk, one instance, the temporary folder and the work
// folder, HTML Tidy, the display), writes the blank page and shows the main
// window, in which the program then idles. A failed check shows the program's
// message box under the title "End of the program" and the program ends at
// once: no window runs its closing handlers and nothing is saved; a work
// folder made by this start-up is deleted first.
//
// What the checks read comes from an `EnvironnementDemarrage`: the system's
// own by default, a test's own otherwise (see app/core/demarrage_verifications.h
// for the checks themselves).
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "app/core/demarrage_verifications.h"

class QColor;
class QProgressBar;

namespace cassora {

// The primary screen as the display check reads it.
struct AffichageEcran {
  int largeur = 0;         // width in device pixels
  int bits_par_pixel = 0;  // colour depth
};

// What start-up reads of the machine.
struct EnvironnementDemarrage {
  // The folder of the executable.
  QString dossier_programme;
  // The system's temporary folder: the work folder goes there.
  QString dossier_temporaire;
  // The user's runtime folder (XDG_RUNTIME_DIR), where the instance lock
  // goes when it is private; empty: the lock goes into the work folder.
  QString dossier_execution;
  // Reads the volume that holds a folder (the program folder's disk check).
  std::function<std::optional<VolumeDuDossier>(const QString&)> lire_volume;
  // Reads the display; also used by every later display check.
  std::function<AffichageEcran()> lire_affichage;
};

// The machine's own: the executable's folder, QDir::tempPath(), PATH, the
// mounted volumes and the primary screen.
EnvironnementDemarrage environnement_systeme();

// The primary screen's width in device pixels and its depth (0 and 0 without a screen).
AffichageEcran affichage_ecran_principal();

// The start-up procedure. True when the main window is shown and the event
// loop may run; false when a check failed and the program must end (its
// message was shown and answered).
bool demarrer_programme();
bool demarrer_programme(const EnvironnementDemarrage& environnement);

// The display check: true when the display will do. Otherwise it deletes the
// work folder, shows the message, asks the event loop to end
// (`terminer_programme`) and returns false; the caller then stops. Run at
// start-up and at every mode change.
bool verifier_affichage();

// Ends the event loop at once (no window's closing handler runs); `main`
// then runs `fermer_programme`. Before the loop runs, it does nothing: start-up
// ends by returning false.
void terminer_programme();

// What `main` runs after the event loop, or after a failed start-up: the main
// window destroyed as it is, the work folder deleted, the instance lock
// released.
void fermer_programme();

// The routing of the mode commands: source 0 a button 1 to 5 of the mode tab
// strip, source 1 an item 0 to 3 of the Mode menu (tabs 2 to 5); anything
// else is ignored. The switch itself is the working modes' `changer_mode_travail`.
void aiguiller_changement_mode(std::int16_t numero, std::int16_t source);

// Gives a progress bar's filled part this colour.
void couleur_barre_progression(QProgressBar* barre, const QColor& couleur);

}  // namespace cassora
