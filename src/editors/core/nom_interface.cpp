// The rules of a new interface name (see nom_interface.h).
//
// noms_interface is walked entry by entry ("*" ends each), so that a name is
// never found inside a longer one (tre2 beside titre2): chercher_nom_interface
// of the style registry.
#include "editors/core/nom_interface.h"

#include <string_view>

#include "styles/style.h"

namespace cassora {

namespace {

constexpr qsizetype longueur_max_nom = 40;

}  // namespace

VerdictNomInterface verifier_nom_interface(const QString& t, const QString& nom_actuel,
                                           const std::string& noms_interface) {
  if (t == nom_actuel) return VerdictNomInterface::inchange;
  if (t.isEmpty() || t.size() > longueur_max_nom) return VerdictNomInterface::longueur;
  for (qsizetype i = 0; i < t.size(); ++i) {
    const char16_t c = t.at(i).unicode();
    const bool lettre = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    const bool chiffre = c >= u'0' && c <= u'9';
    if (!lettre && !(chiffre && i > 0)) return VerdictNomInterface::caractere;
  }
  if (contient_nom_interface(noms_interface, t.toStdString()))
    return VerdictNomInterface::deja_pris;
  return VerdictNomInterface::accepte;
}

bool contient_nom_interface(const std::string& noms_interface, const std::string& nom) {
  return chercher_nom_interface(noms_interface, nom) != std::string_view::npos;
}

void remplacer_nom_interface(std::string& noms_interface, const std::string& ancien,
                             const std::string& nouveau) {
  const std::size_t debut = chercher_nom_interface(noms_interface, ancien);
  if (debut != std::string::npos) {
    std::size_t longueur = ancien.size() + 1;  // "." + ancien
    if (debut + longueur < noms_interface.size() && noms_interface[debut + longueur] == '*')
      ++longueur;  // and its "*"
    noms_interface.erase(debut, longueur);
  }
  noms_interface += '.';
  noms_interface += nouveau;
  noms_interface += '*';
}

}  // namespace cassora
