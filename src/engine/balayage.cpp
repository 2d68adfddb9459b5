// The page scan loop: reads the page piece by piece, cuts tokens from the
// front of the working text, dispatches them by kind and stores the output.
// See balayage.h for the working text and the output pieces.
#include "engine/balayage.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/lecteur_jetons.h"
#include "engine/normaliseur.h"
#include "styles/outils_texte.h"

namespace cassora {

std::size_t nombre_morceaux_page(std::size_t longueur) noexcept {
  return longueur == 0 ? 1 : (longueur + taille_morceau - 1) / taille_morceau;
}

namespace {

// Where one scan stands: all that is needed to go on after a token.
struct Balayeur {
  std::string_view page;            // the page's bytes, never copied
  int numero_page = 0;              // handed on to the handlers
  std::size_t nombre_morceaux = 1;  // pieces of the page
  std::size_t numero_morceau = 0;   // last piece read into the working text
  std::size_t debut = 0;            // front of the working text (first byte not cut)
  std::size_t fin = 0;              // end of the pieces read so far
  double dernier_pourcentage = 0;   // percentage last shown
  // The piece the progress was last worked out for: the share cannot move
  // before the next piece is read.
  std::size_t morceau_suivi = std::numeric_limits<std::size_t>::max();

  // debut <= fin <= the page's length, always: no check is needed.
  std::string_view texte_travail() const { return {page.data() + debut, fin - debut}; }
};

double pas_progression_pour(std::size_t longueur) noexcept {
  if (longueur < 20000) return 20;
  if (longueur < 50000) return 10;
  if (longueur < 100000) return 3;
  return 2;
}

// Moves the first 1000-byte pieces of the output tail into the stored pieces
// while the tail holds more than 1000 bytes.
void ranger_sortie(EtatBalayage& etat) {
  std::string& queue = etat.sortie_courante;
  if (queue.size() <= taille_morceau) return;
  std::size_t pos = 0;
  while (queue.size() - pos > taille_morceau) {
    etat.morceaux_sortie.emplace_back(queue, pos, taille_morceau);
    pos += taille_morceau;
  }
  queue.erase(0, pos);
}

// The token at the front of the working text, by the finder of the state the
// scan is in.
fiche_jeton lire_jeton_suivant(EtatBalayage& etat, std::string_view texte) {
  // Outside raw blocks (nearly every token) without going through the switch.
  if (etat.bloc_brut == BlocBrut::aucun) [[likely]] {
    etat.limite_travail_depassee = texte.size() > limite_texte_travail;
    return lire_jeton_devant(etat, texte);
  }
  switch (etat.bloc_brut) {
    case BlocBrut::aucun:
      break;
    case BlocBrut::xmp:
      return fin_bloc_xmp(etat, texte);
    case BlocBrut::textarea:
      return fin_bloc_textarea(etat, texte);
    case BlocBrut::script:
      etat.copie_apercu_requise = true;
      return fin_bloc_script(etat, texte);
    case BlocBrut::style:
      return fin_bloc_style(etat, texte);
  }
  return {};
}

// Replaces the last bytes of the token by `par` when they equal it, case
// ignored (the token is left as it is when they are `par` already).
void finir_en_minuscules(JetonCourant& jeton, std::string_view par) {
  const std::size_t n = par.size();
  const std::string_view texte = jeton.vue();
  if (texte.size() < n) return;
  const std::string_view fin = texte.substr(texte.size() - n);
  if (fin != par && egal_sans_casse(fin, par)) jeton.texte().replace(texte.size() - n, n, par);
}

// A comment, or the body and end tag of a script or xmp block.
void emettre_commentaire(EtatBalayage& etat) {
  if (etat.passe_apercu) {
    etat.jeton_courant.clear();
    return;
  }
  if (etat.jeton_courant.size() <= 9) return;
  finir_en_minuscules(etat.jeton_courant, "</script>");
  finir_en_minuscules(etat.jeton_courant, "</xmp>");
}

// A tag. Found in a working text over the limit, it goes out as written.
void emettre_balise(EtatBalayage& etat, const Balayeur& b, GestionnaireJetons& gestionnaire) {
  if (etat.limite_travail_depassee) return;
  const std::string_view balise = etat.jeton_courant.vue();
  const int bloc = peut_ouvrir_bloc_brut(balise) ? detecter_bloc_brut(etat, balise) : 0;
  if (bloc == 0) {
    gestionnaire.traiter_balise(b.numero_page);
    return;
  }
  etat.balise_normalisee = normaliser_balise(etat, balise, b.numero_page);
  etat.jeton_courant = etat.balise_normalisee.texte_a;
  if (etat.passe_apercu && bloc == 1) etat.jeton_courant.clear();
}

void emettre_jeton(EtatBalayage& etat, const Balayeur& b, GenreJeton genre,
                   GestionnaireJetons& gestionnaire) {
  // Tags and runs, nearly every token, without the switch's jump table.
  if (genre == GenreJeton::balise) [[likely]] {
    emettre_balise(etat, b, gestionnaire);
    return;
  }
  if (genre == GenreJeton::texte) {
    if (etat.texte_stylable) gestionnaire.traiter_texte(b.numero_page);
    return;
  }
  switch (genre) {
    case GenreJeton::texte:
      if (etat.texte_stylable) gestionnaire.traiter_texte(b.numero_page);
      break;
    case GenreJeton::bloc_style:
      etat.jeton_courant = gestionnaire.lire_regles_css(std::string(etat.jeton_courant.vue()));
      break;
    case GenreJeton::commentaire:
      emettre_commentaire(etat);
      break;
    case GenreJeton::balise:
      emettre_balise(etat, b, gestionnaire);
      break;
    case GenreJeton::texte_brut:  // a textarea's text, in the preview too
    case GenreJeton::aucun:
      break;
  }
}

// Refreshes the page's progress display when the share of pieces read has
// moved on by more than the step since the last refresh.
void suivre_progression(EtatBalayage& etat, Balayeur& b, GestionnaireJetons& gestionnaire) {
  if (b.numero_morceau == b.morceau_suivi) return;
  b.morceau_suivi = b.numero_morceau;
  double p = static_cast<double>(b.numero_morceau) / static_cast<double>(b.nombre_morceaux) * 100.0;
  if (p - b.dernier_pourcentage <= etat.pas_progression) return;
  p = std::min(p, 100.0);
  const int k = static_cast<int>(std::nearbyint(p));  // a half goes to the even neighbour
  gestionnaire.afficher_progression_page(k, std::to_string(k) + " %");
  b.dernier_pourcentage = p;
}

}  // namespace

bool balayer_page(EtatBalayage& etat, std::string_view texte_page, int numero_page,
                  GestionnaireJetons& gestionnaire) {
  Balayeur b;
  b.page = texte_page;
  b.numero_page = numero_page;
  b.nombre_morceaux = nombre_morceaux_page(texte_page.size());
  b.fin = std::min(texte_page.size(), taille_morceau);

  etat.morceaux_sortie.clear();
  etat.sortie_courante.clear();
  etat.jeton_courant.clear();
  etat.bloc_brut = BlocBrut::aucun;
  etat.limite_travail_depassee = false;
  oublier_reprises(etat);

  try {
    gestionnaire.afficher_progression_page(0, "0 %");
    etat.pas_progression = pas_progression_pour(texte_page.size());

    for (;;) {
      const std::string_view texte = b.texte_travail();
      const fiche_jeton jeton = lire_jeton_suivant(etat, texte);

      if (!jeton.jeton_trouve) {
        // No whole token in the working text: read the next piece, or at
        // the end of the page let the rest go out as it was written.
        if (++b.numero_morceau < b.nombre_morceaux) {
          b.fin = std::min(texte_page.size(), (b.numero_morceau + 1) * taille_morceau);
          continue;
        }
        etat.sortie_courante.append(texte);
        if (!etat.sortie_courante.empty()) {
          etat.morceaux_sortie.push_back(std::move(etat.sortie_courante));
          etat.sortie_courante.clear();
        }
        return true;
      }

      // The token is read where it stands in the page.
      etat.jeton_courant.placer({texte.data(), jeton.longueur_jeton});
      b.debut += jeton.longueur_jeton;
      oublier_reprises(etat);

      emettre_jeton(etat, b, jeton.genre_jeton, gestionnaire);

      if (etat.span_lien_interne && etat.retirer_span_lien_interne) {
        etat.jeton_courant.clear();
        etat.retirer_span_lien_interne = false;
      }
      // A dropped tag or a marked run (about half the tokens) leaves the
      // token empty: there is nothing to append.
      if (const std::string_view sortie = etat.jeton_courant.vue(); !sortie.empty())
        etat.sortie_courante.append(sortie);
      etat.jeton_courant.clear();
      ranger_sortie(etat);
      suivre_progression(etat, b, gestionnaire);
    }
  } catch (...) {
    // Any failure of a handler ends the page's scan; the page pass reports it.
    // The token it held is let go: it may be a view of the page.
    etat.jeton_courant.clear();
    return false;
  }
}

std::string texte_sortie(const EtatBalayage& etat) {
  std::size_t taille = etat.sortie_courante.size();
  for (const auto& morceau : etat.morceaux_sortie) taille += morceau.size();
  std::string texte;
  texte.reserve(taille);
  for (const auto& morceau : etat.morceaux_sortie) texte += morceau;
  texte += etat.sortie_courante;
  return texte;
}

}  // namespace cassora
