// Whole-file reads and writes by byte path. See fichiers_octets.h.
#include "engine/fichiers_octets.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace cassora {

bool lire_fichier_dans_tampon(const std::string& chemin, std::string& tampon, std::size_t& taille,
                              int& code) {
  taille = 0;
  // A pipe is opened without waiting for a writer, and refused with the rest.
  const int fd = ::open(chemin.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    code = errno;
    return false;
  }
  struct stat infos;
  const bool lu = ::fstat(fd, &infos) == 0;
  if (!lu || !S_ISREG(infos.st_mode)) {
    code = !lu ? errno : S_ISDIR(infos.st_mode) ? EISDIR : EINVAL;
    ::close(fd);
    return false;
  }
  // Room for one byte more than the file's size, so that the end is seen in
  // the same call; a file that grows meanwhile is read to its end all the
  // same.
  const std::size_t attendu = infos.st_size > 0 ? static_cast<std::size_t>(infos.st_size) : 0;
  if (tampon.size() < attendu + 1) tampon.resize(attendu + 1);
  for (;;) {
    if (taille == tampon.size())
      tampon.resize(tampon.size() + std::max<std::size_t>(tampon.size(), 65536));
    const ssize_t lu = ::read(fd, tampon.data() + taille, tampon.size() - taille);
    if (lu < 0 && errno == EINTR) continue;
    if (lu < 0) {
      code = errno;
      ::close(fd);
      return false;
    }
    if (lu == 0) break;
    taille += static_cast<std::size_t>(lu);
  }
  ::close(fd);
  return true;
}

bool lire_fichier_octets(const std::string& chemin, std::string& texte, int& code) {
  std::size_t taille = 0;
  const bool lu = lire_fichier_dans_tampon(chemin, texte, taille, code);
  texte.resize(taille);  // on a read error, what could be read
  return lu;
}

namespace {

// Writes every piece from the file's start, in as few calls as the system
// allows; 0 or the error number.
int ecrire_tout(int fd, std::span<const std::string_view> morceaux) {
  std::vector<iovec> blocs;
  blocs.reserve(morceaux.size());
  for (const std::string_view morceau : morceaux)
    if (!morceau.empty())
      blocs.push_back({const_cast<char*>(morceau.data()), morceau.size()});
  std::size_t premier = 0;
  while (premier < blocs.size()) {
    const int nombre = static_cast<int>(std::min<std::size_t>(blocs.size() - premier, IOV_MAX));
    ssize_t ecrit = ::writev(fd, blocs.data() + premier, nombre);
    if (ecrit < 0 && errno == EINTR) continue;
    if (ecrit < 0) return errno;
    // Pieces written whole are passed over; a piece written in part goes on
    // from where it stopped.
    while (premier < blocs.size() && static_cast<std::size_t>(ecrit) >= blocs[premier].iov_len) {
      ecrit -= static_cast<ssize_t>(blocs[premier].iov_len);
      ++premier;
    }
    if (ecrit > 0) {
      blocs[premier].iov_base = static_cast<char*>(blocs[premier].iov_base) + ecrit;
      blocs[premier].iov_len -= static_cast<std::size_t>(ecrit);
    }
  }
  return 0;
}

}  // namespace

bool ecrire_morceaux_octets(const std::string& chemin, std::span<const std::string_view> morceaux,
                            int& code, unsigned droits, bool imposer_droits,
                            bool lancer_ecriture) {
  const int fd = ::open(chemin.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, static_cast<mode_t>(droits));
  if (fd < 0) {
    code = errno;
    return false;
  }
  off_t longueur = 0;
  for (const std::string_view morceau : morceaux) longueur += static_cast<off_t>(morceau.size());
  int e = ecrire_tout(fd, morceaux);
  // What the file held beyond the new text goes.
  struct stat infos;
  if (e == 0 && ::fstat(fd, &infos) != 0) e = errno;
  if (e == 0 && infos.st_size > longueur && ::ftruncate(fd, longueur) != 0) e = errno;
  if (e == 0 && imposer_droits && ::fchmod(fd, static_cast<mode_t>(droits)) != 0) e = errno;
  // Only a start: its failure is the final sync's to meet.
#ifdef __linux__
  if (e == 0 && lancer_ecriture) ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#else
  (void)lancer_ecriture;
#endif
  if (::close(fd) != 0 && e == 0) e = errno;
  if (e != 0) {
    code = e;
    return false;
  }
  return true;
}

bool ecrire_fichier_octets(const std::string& chemin, std::string_view texte, int& code) {
  return ecrire_morceaux_octets(chemin, std::span<const std::string_view>(&texte, 1), code);
}

}  // namespace cassora
