// Lock files in shared folders (see verrou_fichier.h).
#include "site/core/verrou_fichier.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/core/textes.h"

namespace cassora {

namespace {

// The link test comes first: a link is reported as such whoever owns it, and ownership is judged
// before the kind.
NomEtranger juger(const struct stat& infos, bool dossier) {
  if (S_ISLNK(infos.st_mode)) return NomEtranger::lien;
  if (infos.st_uid != ::geteuid()) return NomEtranger::autre_proprietaire;
  if (dossier ? !S_ISDIR(infos.st_mode) : !S_ISREG(infos.st_mode)) return NomEtranger::autre_genre;
  return NomEtranger::aucun;
}

// Inode numbers repeat across file systems, so the device must match too.
bool meme_fichier(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

QString raison_nom_etranger(NomEtranger etranger) {
  switch (etranger) {
    case NomEtranger::aucun: return {};
    case NomEtranger::lien: return texte_langue(texte_nom_lien);
    case NomEtranger::autre_proprietaire: return texte_langue(texte_nom_autre_utilisateur);
    case NomEtranger::autre_genre: return texte_langue(texte_nom_autre_genre);
  }
  return {};
}

NomEtranger nom_etranger(const std::string& chemin, bool dossier) {
  struct stat infos;
  if (::lstat(chemin.c_str(), &infos) != 0) return NomEtranger::aucun;
  return juger(infos, dossier);
}

VerrouFichier::Etat VerrouFichier::prendre(const std::string& chemin) {
  liberer();
  etranger_ = NomEtranger::aucun;
  erreur_ = 0;
  const auto refus = [this](int code) {
    erreur_ = code;
    return Etat::refuse;
  };
  // A few rounds: the holder before may remove the file between our open
  // and our lock, and the name must still be the file we hold.
  for (int essai = 0; essai < 20; ++essai) {
    struct stat avant;
    const bool existe = ::lstat(chemin.c_str(), &avant) == 0;
    if (!existe && errno != ENOENT) return refus(errno);
    if (existe && (etranger_ = juger(avant, false)) != NomEtranger::aucun) return Etat::refuse;
    // With O_EXCL the creation fails if the name appeared since lstat, rather than opening a
    // stranger's file. O_CLOEXEC keeps a program started later from inheriting the descriptor,
    // which would hold the flock on after this process closes its own.
    const int fd = ::open(chemin.c_str(),
                          O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | (existe ? 0 : O_CREAT | O_EXCL),
                          0600);
    if (fd < 0) {
      if (errno == EEXIST || (existe && errno == ENOENT)) continue;  // the name changed meanwhile
      if (errno == ELOOP) {
        etranger_ = NomEtranger::lien;
        return Etat::refuse;
      }
      return refus(errno);
    }
    struct stat ouvert;
    if (::fstat(fd, &ouvert) != 0 || (existe && !meme_fichier(avant, ouvert)) ||
        juger(ouvert, false) != NomEtranger::aucun) {
      ::close(fd);
      continue;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      // Saved first, as close may change errno.
      const int e = errno;
      ::close(fd);
      if (e == EWOULDBLOCK || e == EAGAIN) return Etat::occupe;
      return refus(e);
    }
    // Holding the flock is not enough. If A unlinks and closes between our open and our flock, we
    // lock a file without a name, while C may create and lock a new one there: two holders at
    // once.
    struct stat apres;
    if (::lstat(chemin.c_str(), &apres) != 0 || !meme_fichier(apres, ouvert)) {
      ::close(fd);  // removed by its holder as it let it go: a new one is made
      continue;
    }
    fd_ = fd;
    chemin_ = chemin;
    return Etat::pris;
  }
  // Twenty rounds lost to a changing name count as a refusal with EAGAIN, not as `occupe`.
  return refus(EAGAIN);
}

void VerrouFichier::liberer() {
  if (fd_ < 0) return;
  // The file is unlinked while the lock is still held: once it is closed, another process could
  // take the same file, and the unlink would then remove the name of its lock.
  struct stat tenu, nomme;
  if (::fstat(fd_, &tenu) == 0 && ::lstat(chemin_.c_str(), &nomme) == 0 &&
      meme_fichier(tenu, nomme))
    ::unlink(chemin_.c_str());
  ::close(fd_);
  fd_ = -1;
}

}  // namespace cassora
