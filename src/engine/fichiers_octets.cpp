// Whole-file reads and writes by byte path. See fichiers_octets.h.
#include "engine/fichiers_octets.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace cassora {

bool lire_fichier_octets(const std::string& chemin, std::string& texte, int& code) {
  const int fd = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    code = errno;
    return false;
  }
  texte.clear();
  char tampon[65536];
  for (;;) {
    const ssize_t lu = ::read(fd, tampon, sizeof tampon);
    if (lu < 0 && errno == EINTR) continue;
    if (lu < 0) {
      code = errno;
      ::close(fd);
      return false;
    }
    if (lu == 0) break;
    texte.append(tampon, static_cast<std::size_t>(lu));
  }
  ::close(fd);
  return true;
}

bool ecrire_fichier_octets(const std::string& chemin, std::string_view texte, int& code) {
  const int fd = ::open(chemin.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    code = errno;
    return false;
  }
  std::size_t fait = 0;
  while (fait < texte.size()) {
    const ssize_t ecrit = ::write(fd, texte.data() + fait, texte.size() - fait);
    if (ecrit < 0 && errno == EINTR) continue;
    if (ecrit < 0) {
      code = errno;
      ::close(fd);
      return false;
    }
    fait += static_cast<std::size_t>(ecrit);
  }
  if (::close(fd) != 0) {
    code = errno;
    return false;
  }
  return true;
}

}  // namespace cassora
