// The rules of a new interface name (the name the user sees for a style and
// that the final style sheet uses for its rule), and the upkeep of
// `noms_interface`, the list of the used styles' interface names: each entry
// is the name with its leading dot followed by "*".
#pragma once

#include <QString>
#include <string>

namespace cassora {

enum class VerdictNomInterface {
  inchange,   // equal to the current name (exact): nothing to do
  longueur,   // fewer than 1 or more than 40 characters: a message says so
  caractere,  // a character other than a-z, A-Z, or a digit after the first
  deja_pris,  // already an entry of noms_interface, whatever the case
  accepte,    // may be applied
};

// The verdict on the text t for the style whose interface name (without its
// dot) is nom_actuel; the checks run in the order of the enumeration.
VerdictNomInterface verifier_nom_interface(const QString& t, const QString& nom_actuel,
                                           const std::string& noms_interface);

// Whether noms_interface holds the entry "." + nom + "*", compared without
// regard to case.
bool contient_nom_interface(const std::string& noms_interface, const std::string& nom);

// Removes the first entry "." + ancien + "*" (compared without regard to
// case) and appends "." + nouveau + "*".
void remplacer_nom_interface(std::string& noms_interface, const std::string& ancien,
                             const std::string& nouveau);

}  // namespace cassora
