// What the program does to a folder it must leave alone, as the system
// tells it (inotify): every open, read, write, creation, removal or change
// of an entry of the watched folders, the folders' own listing included.
#pragma once

#include <sys/inotify.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace cassora::test {

class TemoinOuvertures {
 public:
  explicit TemoinOuvertures(const std::vector<std::string>& dossiers) {
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    for (const std::string& dossier : dossiers)
      if (fd_ >= 0)
        ::inotify_add_watch(fd_, dossier.c_str(),
                            IN_OPEN | IN_ACCESS | IN_MODIFY | IN_ATTRIB | IN_CREATE | IN_DELETE |
                                IN_MOVED_FROM | IN_MOVED_TO | IN_DONT_FOLLOW);
  }
  ~TemoinOuvertures() {
    if (fd_ >= 0) ::close(fd_);
  }
  TemoinOuvertures(const TemoinOuvertures&) = delete;
  TemoinOuvertures& operator=(const TemoinOuvertures&) = delete;

  bool actif() const { return fd_ >= 0; }

  // What happened since the watch began (or the last call): one line per
  // event, "open", "create", ... and the entry's name.
  std::vector<std::string> evenements() {
    std::vector<std::string> vus;
    alignas(struct inotify_event) char tampon[8192];
    for (;;) {
      const ssize_t lu = ::read(fd_, tampon, sizeof tampon);
      if (lu <= 0) break;
      for (ssize_t i = 0; i < lu;) {
        const auto* e = reinterpret_cast<const struct inotify_event*>(tampon + i);
        std::string quoi = (e->mask & IN_OPEN)     ? "open"
                           : (e->mask & IN_ACCESS) ? "read"
                           : (e->mask & IN_MODIFY) ? "write"
                           : (e->mask & IN_ATTRIB) ? "attributes"
                           : (e->mask & IN_CREATE) ? "create"
                           : (e->mask & IN_DELETE) ? "delete"
                                                   : "move";
        if (e->len > 0) quoi += std::string(" ") + e->name;
        vus.push_back(quoi);
        i += static_cast<ssize_t>(sizeof(struct inotify_event) + e->len);
      }
    }
    return vus;
  }

 private:
  int fd_ = -1;
};

}  // namespace cassora::test
