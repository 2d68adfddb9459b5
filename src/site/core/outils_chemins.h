// Path services of the folder trees and the file list: whether a path may
// be shown (hidden and special entries left out), whether a folder can take
// a new file, the long and short forms of a path, and the cut of a text at
// its first NUL.
//
// Nothing here writes to disk: whether a file could be created in a folder
// is asked of the system (permissions and read-only mounts), never tried.
#pragma once

#include <QString>
#include <cstdint>

namespace cassora {

// Which folder tree (or list) a service works for.
enum class ArbreCible : std::int16_t {
  site = 1,              // the site window's tree and file list
  enregistrer_sous = 2,  // the save-as window's tree: only folders that can take a file
};

// The verdict of `etat_chemin`.
struct fiche_etat_chemin {
  bool utilisable = false;  // the path may be shown and used
  bool cache = false;       // the path is hidden (also when it cannot be read at all)
  bool operator==(const fiche_etat_chemin&) const = default;
};

// True when a new file could be created in the folder: it exists, and the
// user may write and enter it on a writable mount. Nothing is written.
bool tester_ecriture_dossier(const QString& dossier);

// The check of a path before it is shown:
//   - save-as tree: a folder that cannot take a file gives (false, false);
//   - a path that cannot be read (missing, dangling link) gives (false, true);
//   - a special entry (pipe, socket, device), the counterpart of a system
//     file, is not usable;
//   - a name beginning with '.' is hidden.
fiche_etat_chemin etat_chemin(const QString& chemin, ArbreCible cible);

// Whether an entry with this verdict is shown, hidden entries being shown
// only when asked for.
bool chemin_montre(const fiche_etat_chemin& etat, bool afficher_caches);

// The long form of a path: its absolute form when it exists, else empty.
QString chemin_long(const QString& chemin);

// The short form of a path, for command lines: there are no short names
// here, so it is the path itself when it exists, else empty.
QString chemin_court(const QString& chemin);

// Cuts the text at its first NUL (the text is cut in place too) and
// returns it; a text without NUL comes back unchanged.
QString couper_au_nul(QString& texte);

}  // namespace cassora
