// The roots of the folder trees and the order of their folders.
//
// A folder tree shows the desktop folder at its top, then the user's home
// folder, the Computer with the mounted volumes under it, and the desktop's
// own sub-folders. Those roots come from the system (`racines_systeme`);
// tests pass their own.
//
// Volumes are sorted into kinds by their mount: the site tree offers every
// volume, the save-as tree only the local and network ones (a removable,
// read-only or memory volume is no place to save a site).
#pragma once

#include <QString>
#include <vector>

#include "site/core/outils_chemins.h"

namespace cassora {

enum class GenreVolume {
  local,          // a disk of this machine
  reseau,         // a network share (NFS, SMB, SSHFS, ...)
  amovible,       // mounted under /media or /run/media by the desktop
  lecture_seule,  // mounted read-only (optical discs, images)
  memoire,        // RAM disks (tmpfs, ramfs)
};

struct VolumeMonte {
  QString racine;  // mount point, without closing '/' except for "/" itself
  GenreVolume genre = GenreVolume::local;
  bool operator==(const VolumeMonte&) const = default;
};

// The roots of a folder tree.
struct RacinesArbre {
  QString bureau;                    // desktop folder (the home folder when there is none)
  QString dossier_personnel;         // the user's home folder
  std::vector<VolumeMonte> volumes;  // mounted volumes, in path order, "/" first
};

// The roots of this machine: the desktop folder of QStandardPaths when it
// exists, the home folder, and the mounted volumes that are ready.
RacinesArbre racines_systeme();

// The kind of a mount, from its mount point, file-system type and
// read-only flag.
GenreVolume genre_volume(const QString& racine, const QString& type_systeme, bool lecture_seule);

// Whether a tree offers a volume of this kind.
bool volume_offert(GenreVolume genre, ArbreCible cible);

// Sorts two parallel lists by the texts of the first, case ignored; equal
// texts keep their order. Both lists must have the same length.
void trier_listes_paralleles(std::vector<QString>& noms, std::vector<QString>& chemins);

}  // namespace cassora
