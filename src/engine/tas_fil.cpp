// The heap of a worker thread, in large pages. See tas_fil.h.
#include "engine/tas_fil.h"

#include <cstdint>
#include <cstdlib>

#if defined(__linux__) && defined(__GLIBC__)
#include <sys/mman.h>

#include <cstdio>
#include <cstring>
#include <vector>
#endif

namespace cassora {

#if defined(__linux__) && defined(__GLIBC__) && defined(MADV_HUGEPAGE)

namespace {

// The size of a thread's heap region in glibc: twice the largest threshold
// above which it maps a block by itself (4 MB times the size of a long).
constexpr std::uintptr_t taille_region = 2 * 4 * 1024 * 1024 * sizeof(long);

// A mapping of the region: opened (read and write) or only reserved.
struct Morceau {
  std::uintptr_t debut = 0;
  std::uintptr_t fin = 0;
  bool ouvert = false;
};

// The mappings of [debut, debut + taille_region), in address order; false
// unless they are a thread's heap region as glibc makes it: private
// anonymous mappings with no gap between them, the first opened and
// starting at `debut`, each either opened or reserved, the last ending at
// the region's end.
bool lire_region(std::uintptr_t debut, std::vector<Morceau>& morceaux) {
  const std::uintptr_t fin = debut + taille_region;
  std::FILE* cartes = std::fopen("/proc/self/maps", "re");
  if (!cartes) return false;
  char ligne[512];
  bool conforme = true;
  bool debut_de_ligne = true;
  while (conforme && std::fgets(ligne, sizeof ligne, cartes)) {
    // The rest of a line longer than the buffer (a long file name) is
    // passed over.
    const bool suite = !debut_de_ligne;
    debut_de_ligne = std::strchr(ligne, '\n') != nullptr;
    if (suite) continue;
    unsigned long de = 0, a = 0, decalage = 0, noeud = 0;
    char droits[5] = {};
    int lu = 0;
    if (std::sscanf(ligne, "%lx-%lx %4s %lx %*x:%*x %lu %n", &de, &a, droits, &decalage, &noeud,
                    &lu) < 5)
      continue;
    if (a <= debut) continue;
    if (de >= fin) break;
    // Anonymous: no file, and no name but the one a C library may give its
    // arenas.
    const char* nom = ligne + lu;
    const bool anonyme = noeud == 0 && (*nom == '\n' || *nom == '\0' || *nom == '[');
    const bool ouvert = std::strcmp(droits, "rw-p") == 0;
    const bool reserve = std::strcmp(droits, "---p") == 0;
    const std::uintptr_t attendu = morceaux.empty() ? debut : morceaux.back().fin;
    conforme = anonyme && (ouvert || reserve) && de == attendu && a <= fin &&
               (ouvert || !morceaux.empty());
    morceaux.push_back({de, a, ouvert});
  }
  std::fclose(cartes);
  return conforme && !morceaux.empty() && morceaux.back().fin == fin;
}

}  // namespace

bool preparer_tas_fil() noexcept {
  // The region the thread's heap gives a small block from; the one the
  // thread prepared last needs nothing more.
  thread_local std::uintptr_t preparee = 0;
  void* bloc = std::malloc(1);
  if (!bloc) return false;
  const std::uintptr_t debut = reinterpret_cast<std::uintptr_t>(bloc) & ~(taille_region - 1);
  std::free(bloc);
  if (debut == preparee) return true;
  try {
    std::vector<Morceau> morceaux;
    if (!lire_region(debut, morceaux)) return false;
    // Marked first: the room opened next is then faulted in large pages.
    if (::madvise(reinterpret_cast<void*>(debut), taille_region, MADV_HUGEPAGE) != 0) return false;
    // The reserved room opened now, in one piece with the rest: a large
    // page is only given where the mapping holds all of it, and the heap
    // opens its room a few small pages at a time. Opening it takes no
    // memory until the heap writes there.
    for (const Morceau& morceau : morceaux)
      if (!morceau.ouvert && ::mprotect(reinterpret_cast<void*>(morceau.debut),
                                        morceau.fin - morceau.debut, PROT_READ | PROT_WRITE) != 0)
        return false;
  } catch (...) {
    return false;  // no room to read the mappings
  }
  preparee = debut;
  return true;
}

#else

bool preparer_tas_fil() noexcept { return false; }

#endif

}  // namespace cassora
