// Changes to a page's text noted as stretches and what replaces them, then
// written in one pass: every other byte is copied as it is.
#ifndef CASSORA_ENGINE_RETOUCHES_H
#define CASSORA_ENGINE_RETOUCHES_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace cassora {

// A stretch of the page [debut, debut + longueur) and what replaces it.
struct Retouche {
  std::size_t debut = 0;
  std::size_t longueur = 0;
  std::string texte;
};

// The page with its retouches (in page order, not overlapping).
inline std::string retoucher(std::string_view page, const std::vector<Retouche>& retouches) {
  std::string sortie;
  sortie.reserve(page.size() + retouches.size() * 24);
  std::size_t copie = 0;
  for (const Retouche& r : retouches) {
    sortie.append(page, copie, r.debut - copie);
    sortie += r.texte;
    copie = r.debut + r.longueur;
  }
  sortie.append(page.substr(copie));
  return sortie;
}

}  // namespace cassora

#endif  // CASSORA_ENGINE_RETOUCHES_H
