// Roots of the folder trees: desktop, home folder, mounted volumes.
#include "site/core/racines_arbre.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>
#include <algorithm>
#include <numeric>

namespace cassora {

namespace {

// The type must match an entry exactly, case included: "fuse.sshfs" counts as network, while a
// FUSE type outside the list falls through to the later tests of `genre_volume`.
bool est_systeme_reseau(const QString& type) {
  static const QStringList types = {QStringLiteral("nfs"),         QStringLiteral("nfs4"),
                                    QStringLiteral("cifs"),        QStringLiteral("smb3"),
                                    QStringLiteral("smbfs"),       QStringLiteral("ncpfs"),
                                    QStringLiteral("afs"),         QStringLiteral("9p"),
                                    QStringLiteral("ceph"),        QStringLiteral("glusterfs"),
                                    QStringLiteral("davfs"),       QStringLiteral("fuse.sshfs"),
                                    QStringLiteral("fuse.davfs2"), QStringLiteral("fuse.glusterfs"),
                                    QStringLiteral("fuse.rclone")};
  return types.contains(type);
}

// Stopping at one character keeps "/" whole, while "/media/x/" becomes "/media/x".
// `racines_systeme` compares mount points as text, so each must pass through here first.
QString sans_barre_finale(QString chemin) {
  while (chemin.size() > 1 && chemin.endsWith(u'/')) chemin.chop(1);
  return chemin;
}

}  // namespace

// The first matching test wins, so the order decides mixed cases: a read-only NFS share stays
// `reseau`, which the save-as tree offers, while a read-only volume under /media is
// `lecture_seule`, not `amovible`.
GenreVolume genre_volume(const QString& racine, const QString& type_systeme, bool lecture_seule) {
  if (est_systeme_reseau(type_systeme)) return GenreVolume::reseau;
  if (type_systeme == u"tmpfs" || type_systeme == u"ramfs") return GenreVolume::memoire;
  if (lecture_seule) return GenreVolume::lecture_seule;
  // The closing '/' in the prefixes leaves a volume mounted at "/media" itself as `local`.
  if (racine.startsWith(u"/media/") || racine.startsWith(u"/run/media/")) {
    return GenreVolume::amovible;
  }
  return GenreVolume::local;
}

bool volume_offert(GenreVolume genre, ArbreCible cible) {
  if (cible == ArbreCible::site) return true;
  return genre == GenreVolume::local || genre == GenreVolume::reseau;
}

RacinesArbre racines_systeme() {
  RacinesArbre racines;
  racines.dossier_personnel = sans_barre_finale(QDir::homePath());
  const QString bureau = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
  racines.bureau = !bureau.isEmpty() && QFileInfo(bureau).isDir() ? sans_barre_finale(bureau)
                                                                  : racines.dossier_personnel;

  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    if (!volume.isValid() || !volume.isReady()) continue;
    const QString racine = sans_barre_finale(volume.rootPath());
    // A file mounted over another file (containers do it) is no volume.
    if (!QFileInfo(racine).isDir()) continue;
    // One mount point can be listed more than once, when mounts are stacked on it; the first one
    // met is kept and gives the kind.
    const bool deja = std::any_of(racines.volumes.begin(), racines.volumes.end(),
                                  [&](const VolumeMonte& v) { return v.racine == racine; });
    if (deja) continue;
    racines.volumes.push_back(
        {racine,
         genre_volume(racine, QString::fromLatin1(volume.fileSystemType()), volume.isReadOnly())});
  }
  // The order is by character code, case kept; "/" comes first because it is a prefix of every
  // other absolute path.
  std::sort(racines.volumes.begin(), racines.volumes.end(),
            [](const VolumeMonte& a, const VolumeMonte& b) { return a.racine < b.racine; });
  return racines;
}

// Sorts indexes instead of the texts, then rebuilds both lists from them. Names {"b", "A", "a"}
// give the order {1, 2, 0}, so names become {"A", "a", "b"} and each path follows its name.
void trier_listes_paralleles(std::vector<QString>& noms, std::vector<QString>& chemins) {
  std::vector<std::size_t> ordre(noms.size());
  std::iota(ordre.begin(), ordre.end(), std::size_t{0});
  std::stable_sort(ordre.begin(), ordre.end(), [&](std::size_t a, std::size_t b) {
    return noms[a].compare(noms[b], Qt::CaseInsensitive) < 0;
  });
  std::vector<QString> noms_tries;
  std::vector<QString> chemins_tries;
  noms_tries.reserve(noms.size());
  chemins_tries.reserve(chemins.size());
  for (const std::size_t i : ordre) {
    noms_tries.push_back(noms[i]);
    // The test prevents a read past the end when `chemins` is the shorter list; the pairing holds
    // only for equal lengths.
    if (i < chemins.size()) chemins_tries.push_back(chemins[i]);
  }
  noms = std::move(noms_tries);
  chemins = std::move(chemins_tries);
}

}  // namespace cassora
