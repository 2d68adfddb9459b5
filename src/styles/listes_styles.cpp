// Splitting and joining "**" lists, and small text search helpers.
#include "styles/listes_styles.h"

#include <algorithm>
#include <cstring>

#include "styles/outils_texte.h"

namespace cassora {

std::vector<std::string> decouper_liste_etoiles(std::string_view liste) {
  std::vector<std::string> valeurs;
  // remove_prefix shortens this function's own view, so the caller's text is untouched and each
  // search starts just past the marker consumed. Two markers in a row, "****", therefore give two
  // empty values.
  for (auto p = liste.find(marqueur_liste); p != std::string_view::npos;
       p = liste.find(marqueur_liste)) {
    valeurs.emplace_back(liste.substr(0, p));
    liste.remove_prefix(p + marqueur_liste.size());
  }
  return valeurs;
}

std::vector<std::string> decouper_liste_etoiles_ou_unique(std::string& texte) {
  if (texte.find(marqueur_liste) == std::string::npos) return {texte};
  // The values are copied out as strings before the erase below shifts the text they came from.
  std::vector<std::string> valeurs = decouper_liste_etoiles(texte);
  // What follows the last marker stays in the caller's variable.
  texte.erase(0, texte.rfind(marqueur_liste) + marqueur_liste.size());
  return valeurs;
}

std::string joindre_liste_etoiles(const std::vector<std::string>& valeurs) {
  std::string liste;
  for (const auto& v : valeurs) {
    liste += v;
    liste += marqueur_liste;
  }
  return liste;
}

std::array<std::string, nombre_etats_lien> decouper_etats_lien(std::string_view liste) {
  const auto vues = vues_etats_lien(liste);
  std::array<std::string, nombre_etats_lien> etats;
  // Each view is copied into a string here, so the result stays valid when the caller then
  // overwrites the list it came from, as modifier_propriete_styles does with CUMULGISC.
  for (std::size_t i = 0; i < etats.size(); ++i) etats[i] = vues[i];
  return etats;
}

std::array<std::string_view, nombre_etats_lien> vues_etats_lien(std::string_view liste) noexcept {
  std::array<std::string_view, nombre_etats_lien> etats{};
  std::size_t i = 0;
  for (auto p = liste.find(marqueur_liste); p != std::string_view::npos && i < etats.size();
       p = liste.find(marqueur_liste)) {
    // The test on i in the loop keeps a seventeenth value from being written past the array.
    // Entries not reached keep the empty view they were initialised with.
    etats[i++] = liste.substr(0, p);
    liste.remove_prefix(p + marqueur_liste.size());
  }
  return etats;
}

std::string joindre_etats_lien(const std::array<std::string, nombre_etats_lien>& valeurs) {
  std::array<std::string_view, nombre_etats_lien> vues;
  for (std::size_t i = 0; i < vues.size(); ++i) vues[i] = valeurs[i];
  std::string liste;
  joindre_etats_lien(liste, vues);
  return liste;
}

void joindre_etats_lien(std::string& liste,
                        const std::array<std::string_view, nombre_etats_lien>& valeurs) {
  // The exact size comes first, so the bytes can be written without further growth: sixteen empty
  // values still take 32 bytes of markers. The views must not point into `liste`, because the
  // resize may move its text and the copies overwrite it.
  std::size_t taille = valeurs.size() * marqueur_liste.size();
  for (const auto v : valeurs) taille += v.size();
  liste.resize(taille);
  char* sortie = liste.data();
  for (const auto v : valeurs) {
    copier_octets(sortie, v.data(), v.size());
    sortie += v.size();
    std::memcpy(sortie, marqueur_liste.data(), marqueur_liste.size());
    sortie += marqueur_liste.size();
  }
}

const std::string& valeur_liste(const std::vector<std::string>& valeurs, std::size_t i) noexcept {
  // The result is a reference, so the empty text needs static storage to outlive the call.
  static const std::string vide;
  return i < valeurs.size() ? valeurs[i] : vide;
}

std::int16_t deux_derniers_chiffres(std::int16_t n) noexcept {
  // The last two characters of the decimal text: "-7" keeps its sign,
  // "-123" gives 23.
  if (n > -10 && n < 0) return n;
  // Widening to int before the sign change keeps -32768 from overflowing; it gives 68.
  const int absolu = n < 0 ? -static_cast<int>(n) : n;
  return static_cast<std::int16_t>(absolu % 100);
}

std::size_t derniere_des_deux_positions(std::string_view texte, std::size_t depart,
                                        std::string_view a, std::string_view b) noexcept {
  const auto pa = chercher_sans_casse(texte, a, depart);
  const auto pb = chercher_sans_casse(texte, b, depart);
  // npos is the largest size_t, so std::max alone would answer npos when just one text is found.
  // Both absences are settled before it.
  if (pa == std::string::npos) return pb;
  if (pb == std::string::npos) return pa;
  return std::max(pa, pb);
}

}  // namespace cassora
