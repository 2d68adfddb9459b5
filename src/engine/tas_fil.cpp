// The heap of a worker thread, in large pages. See tas_fil.h.
#include "engine/tas_fil.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>

#include "engine/fichiers_octets.h"

#if defined(__linux__) && defined(__GLIBC__)
#include <sys/mman.h>
#endif

namespace cassora {

namespace {

// The next field of a mappings line (up to a blank), taken off the line.
std::string_view champ_suivant(std::string_view& ligne) {
  const std::size_t debut = ligne.find_first_not_of(' ');
  if (debut == std::string_view::npos) {
    ligne = {};
    return {};
  }
  ligne.remove_prefix(debut);
  const std::size_t fin = std::min(ligne.find(' '), ligne.size());
  const std::string_view champ = ligne.substr(0, fin);
  ligne.remove_prefix(fin);
  return champ;
}

bool lire_hexa(std::string_view texte, std::uintptr_t& valeur) {
  const auto [fin, erreur] = std::from_chars(texte.data(), texte.data() + texte.size(), valeur, 16);
  return erreur == std::errc() && fin == texte.data() + texte.size();
}

}  // namespace

std::vector<MorceauTas> lire_region_tas(std::string_view cartes, std::uintptr_t debut,
                                        std::uintptr_t taille) {
  const std::uintptr_t fin = debut + taille;
  std::vector<MorceauTas> morceaux;
  while (!cartes.empty()) {
    const std::size_t fin_ligne = std::min(cartes.find('\n'), cartes.size());
    std::string_view ligne = cartes.substr(0, fin_ligne);
    cartes.remove_prefix(std::min(fin_ligne + 1, cartes.size()));
    // "debut-fin droits decalage peripherique noeud [nom]"
    const std::string_view plage = champ_suivant(ligne);
    const std::string_view droits = champ_suivant(ligne);
    champ_suivant(ligne);  // offset
    champ_suivant(ligne);  // device
    const std::string_view noeud = champ_suivant(ligne);
    const std::size_t debut_nom = ligne.find_first_not_of(' ');
    const std::string_view nom =
        debut_nom == std::string_view::npos ? std::string_view() : ligne.substr(debut_nom);
    const std::size_t tiret = plage.find('-');
    std::uintptr_t de = 0, a = 0;
    if (tiret == std::string_view::npos || !lire_hexa(plage.substr(0, tiret), de) ||
        !lire_hexa(plage.substr(tiret + 1), a))
      return {};
    if (a <= debut) continue;
    if (de >= fin) break;
    // Anonymous: no file, and no name but the one a C library may give its
    // arenas (not the first thread's heap, nor a stack).
    const bool anonyme = noeud == "0" && (nom.empty() || nom.starts_with("[anon:"));
    const bool ouvert = droits == "rw-p";
    const bool reserve = droits == "---p";
    const std::uintptr_t attendu = morceaux.empty() ? debut : morceaux.back().fin;
    // Opened room after reserved room is not a heap's (a stack above its
    // guard page, say).
    const bool apres_reserve = !morceaux.empty() && !morceaux.back().ouvert;
    if (!anonyme || !(ouvert || reserve) || de != attendu || a > fin ||
        (ouvert ? apres_reserve : morceaux.empty()))
      return {};
    morceaux.push_back({de, a, ouvert});
  }
  if (morceaux.empty() || morceaux.back().fin != fin) return {};
  return morceaux;
}

#if defined(__linux__) && defined(__GLIBC__) && defined(MADV_HUGEPAGE)

bool preparer_tas_fil() noexcept {
  // The size of a thread's heap region in glibc on a 64-bit system: twice
  // the largest threshold above which it maps a block by itself (4 MB times
  // the size of a long). Elsewhere the regions are smaller, and none is
  // found at this size.
  constexpr std::uintptr_t taille_region = 2 * 4 * 1024 * 1024 * sizeof(long);
  // The region the thread's heap gives a small block from; the one the
  // thread prepared last needs nothing more.
  thread_local std::uintptr_t preparee = 0;
  void* bloc = std::malloc(1);
  if (!bloc) return false;
  const std::uintptr_t debut = reinterpret_cast<std::uintptr_t>(bloc) & ~(taille_region - 1);
  std::free(bloc);
  if (debut == preparee) return true;
  try {
    std::string cartes;
    int code = 0;
    if (!lire_fichier_octets("/proc/self/maps", cartes, code)) return false;
    const std::vector<MorceauTas> morceaux = lire_region_tas(cartes, debut, taille_region);
    if (morceaux.empty()) return false;
    // Marked first: the room opened next is then faulted in large pages.
    if (::madvise(reinterpret_cast<void*>(debut), taille_region, MADV_HUGEPAGE) != 0) return false;
    // The reserved room opened now, in one piece with the rest: a large
    // page is only given where the mapping holds all of it, and the heap
    // opens its room a few small pages at a time. Opening it takes no
    // memory until the heap writes there.
    for (const MorceauTas& morceau : morceaux)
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
