// The finders of the token at the front of the working text (comment, tag,
// run of text), inline: the page scan calls them once per token, and a call
// with its saved registers and its answer written to memory costs about as
// much as finding a short tag. lire_jeton (balayage.h) answers the same.
//
// Positions are 0-based offsets into the working text.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "engine/balayage.h"

namespace cassora {

namespace jetons {

inline constexpr std::size_t npos = std::string_view::npos;

inline fiche_jeton trouve(std::size_t longueur, GenreJeton genre) noexcept {
  return {true, longueur, genre};
}

// A comment: "<!--" through the first "-->" ("<!-->" is a whole comment).
inline fiche_jeton lire_commentaire(EtatBalayage& etat, std::string_view texte) {
  const std::size_t depart = std::max<std::size_t>(2, etat.reprise_recherche);
  const std::size_t fin = texte.find("-->", depart);
  if (fin == npos) {
    etat.reprise_recherche = std::max<std::size_t>(2, texte.size() - 2);
    return {};
  }
  return trouve(fin + 3, GenreJeton::commentaire);
}

// A tag: through the first ">" before which every quoted value is closed
// (the rule of parcourir_guillemets, applied in one pass over the tag). The
// scan stops at the end of the working text in one of two states, kept for
// the next call: inside a quoted value (guillemet_attendu its quote,
// reprise_fin_balise where the search for it goes on), or outside any value
// (reprise_fin_balise the first byte not yet looked at; an "=" whose value
// has not begun yet is looked at again).
inline fiche_jeton lire_balise(EtatBalayage& etat, std::string_view texte) {
  const char* const p = texte.data();
  const std::size_t n = texte.size();
  std::size_t i = std::max<std::size_t>(1, etat.reprise_fin_balise);
  char attendu = etat.guillemet_attendu;
  for (;;) {
    if (attendu != 0) {
      const std::size_t fermant = texte.find(attendu, i);
      if (fermant == npos) {
        etat.reprise_fin_balise = n;
        etat.guillemet_attendu = attendu;
        return {};
      }
      i = fermant + 1;
      attendu = 0;
    }
    while (i < n && p[i] != '=' && p[i] != '>') ++i;
    if (i < n && p[i] == '=') {
      std::size_t j = i + 1;
      while (j < n && p[j] == ' ') ++j;
      if (j == n) {
        etat.reprise_fin_balise = i;
        etat.guillemet_attendu = 0;
        return {};
      }
      const char c = p[j];
      if (c == '"' || c == '\'') {
        attendu = c;
      } else if (c == '>') {
        i = j;
        break;
      }
      i = j + 1;  // past the opening quote, or past the value's first character
      continue;
    }
    if (i == n) {
      etat.reprise_fin_balise = n;
      etat.guillemet_attendu = 0;
      return {};
    }
    break;  // the ">" at i
  }
  etat.reprise_fin_balise = 0;
  etat.guillemet_attendu = 0;
  return trouve(i + 1, GenreJeton::balise);
}

// A run of text: up to the first "<" followed by a tag-start character. A
// "<" that is the last byte of the working text decides nothing yet.
inline fiche_jeton lire_texte(EtatBalayage& etat, std::string_view texte) {
  std::size_t pos = etat.reprise_recherche;
  for (;;) {
    const std::size_t inferieur = texte.find('<', pos);
    if (inferieur == npos) {
      etat.reprise_recherche = texte.size();
      return {};
    }
    if (inferieur + 1 == texte.size()) {
      etat.reprise_recherche = inferieur;
      return {};
    }
    if (inferieur > 0 && debut_de_balise(texte[inferieur + 1]))
      return trouve(inferieur, GenreJeton::texte);
    pos = inferieur + 1;
  }
}

}  // namespace jetons

// The token at the front of the working text, as lire_jeton finds it.
[[gnu::always_inline]] inline fiche_jeton lire_jeton_devant(EtatBalayage& etat,
                                                            std::string_view texte_travail) {
  if (texte_travail.size() < 2) return {};
  if (texte_travail[0] == '<' && debut_de_balise(texte_travail[1])) {
    if (texte_travail.starts_with("<!--")) return jetons::lire_commentaire(etat, texte_travail);
    return jetons::lire_balise(etat, texte_travail);
  }
  return jetons::lire_texte(etat, texte_travail);
}

}  // namespace cassora
