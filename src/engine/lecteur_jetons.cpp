// The tokeniser of the page scanner: finds the token at the front of the
// working text, and the end of a raw block (script, style, xmp).
//
// Every finder is called again on the same working text grown by one piece
// when it found nothing; it then resumes where it stopped instead of
// searching from the front again (the reprise_* fields of EtatBalayage), so
// that an unterminated comment, quote or raw block is read once. Since token
// boundaries depend on the bytes only, resuming finds exactly what a fresh
// search of the grown text would find.
//
// The finders of the front token are in lecteur_jetons.h, where the scan
// loop can take them in without a call.
//
// Positions are 0-based offsets into the working text.
#include "engine/lecteur_jetons.h"

#include <algorithm>

#include "engine/balayage.h"
#include "styles/outils_texte.h"

namespace cassora {

namespace {

constexpr std::size_t npos = std::string_view::npos;

// Scans a tag candidate from `pos` for attribute values opened by a quote.
// Answers true when each is closed; false when one is not, with its quote
// character left in `attendu`. Only the first character after "=" and its
// spaces decides: a quote inside an unquoted value is not examined.
bool parcourir_guillemets(std::string_view candidat, std::size_t pos, char& attendu) noexcept {
  for (;;) {
    const std::size_t egal = candidat.find('=', pos);
    if (egal == npos) return true;
    std::size_t i = egal + 1;
    while (i < candidat.size() && candidat[i] == ' ') ++i;
    if (i >= candidat.size()) return true;
    const char c = candidat[i];
    if (c == '"' || c == '\'') {
      const std::size_t fermant = candidat.find(c, i + 1);
      if (fermant == npos) {
        attendu = c;
        return false;
      }
      pos = fermant + 1;
    } else if (c == '>') {
      return true;
    } else {
      pos = i + 1;
    }
  }
}

// End of a script or style block: the first "/script" ("/style"), case
// ignored, whose next character other than spaces is ">". A candidate
// followed by anything else (a line break included) is passed over.
fiche_jeton fin_bloc_par_motif(EtatBalayage& etat, std::string_view texte, std::string_view motif,
                               std::size_t& reprise_fin, GenreJeton genre) {
  for (;;) {
    if (etat.candidat_fin_bloc == npos) {
      const std::size_t depart = std::max(reprise_fin, etat.reprise_recherche);
      const std::size_t candidat = chercher_sans_casse(texte, motif, depart);
      if (candidat == npos) {
        // The motif may straddle the end of the working text: look again
        // from its last bytes once the next piece is there.
        const std::size_t recul = motif.size() - 1;
        etat.reprise_recherche = std::max(depart, texte.size() > recul ? texte.size() - recul : 0);
        return {};
      }
      etat.candidat_fin_bloc = candidat;
      etat.reprise_recherche = candidat + motif.size();
    }
    std::size_t i = etat.reprise_recherche;
    while (i < texte.size() && texte[i] == ' ') ++i;
    if (i == texte.size()) {
      etat.reprise_recherche = i;
      return {};
    }
    if (texte[i] == '>') {
      etat.bloc_brut = BlocBrut::aucun;
      reprise_fin = 0;
      etat.candidat_fin_bloc = npos;
      etat.reprise_recherche = 0;
      return jetons::trouve(i + 1, genre);
    }
    reprise_fin = etat.candidat_fin_bloc + 1;
    etat.candidat_fin_bloc = npos;
    etat.reprise_recherche = reprise_fin;
  }
}

}  // namespace

fiche_jeton lire_jeton(EtatBalayage& etat, std::string_view texte_travail) {
  return lire_jeton_devant(etat, texte_travail);
}

bool guillemets_complets(std::string_view candidat) noexcept {
  char attendu = 0;
  return parcourir_guillemets(candidat, 0, attendu);
}

int detecter_bloc_brut(EtatBalayage& etat, std::string_view balise) noexcept {
  // Every name below is told from the others, and from most tags, by its
  // first two letters: sc, st, xm, te.
  if (balise.size() < 3) return 0;
  const char c1 = minuscule_ascii(balise[1]);
  const char c2 = minuscule_ascii(balise[2]);
  if (c1 == 's' && c2 == 'c' && commence_par_sans_casse(balise, "<script")) {
    etat.bloc_brut = BlocBrut::script;
    return 1;
  }
  if (c1 == 's' && c2 == 't' && commence_par_sans_casse(balise, "<style")) {
    etat.bloc_brut = BlocBrut::style;
    return 2;
  }
  if (c1 == 'x' && c2 == 'm' && commence_par_sans_casse(balise, "<xmp")) {
    etat.bloc_brut = BlocBrut::xmp;
    return 3;
  }
  if (c1 == 't' && c2 == 'e' && commence_par_sans_casse(balise, "<textarea") &&
      balise.size() > 9 &&
      (balise[9] == '>' || balise[9] == '/' || est_blanc_html(balise[9]))) {
    // "<textarea/>" opens the element all the same: browsers ignore the slash.
    etat.bloc_brut = BlocBrut::textarea;
    return 4;
  }
  return 0;
}

fiche_jeton fin_bloc_script(EtatBalayage& etat, std::string_view texte_travail) {
  return fin_bloc_par_motif(etat, texte_travail, "/script", etat.reprise_fin_script,
                            GenreJeton::commentaire);
}

fiche_jeton fin_bloc_style(EtatBalayage& etat, std::string_view texte_travail) {
  return fin_bloc_par_motif(etat, texte_travail, "/style", etat.reprise_fin_style,
                            GenreJeton::bloc_style);
}

namespace {

// The block up to and including `fin` (lower-case, case ignored in the text).
fiche_jeton fin_bloc_litteral(EtatBalayage& etat, std::string_view texte_travail,
                              std::string_view fin_bloc, GenreJeton genre) {
  const std::size_t fin = chercher_sans_casse(texte_travail, fin_bloc, etat.reprise_recherche);
  if (fin == npos) {
    const std::size_t garde = fin_bloc.size() - 1;
    etat.reprise_recherche = texte_travail.size() > garde ? texte_travail.size() - garde : 0;
    return {};
  }
  etat.bloc_brut = BlocBrut::aucun;
  etat.reprise_recherche = 0;
  return jetons::trouve(fin + fin_bloc.size(), genre);
}

}  // namespace

fiche_jeton fin_bloc_xmp(EtatBalayage& etat, std::string_view texte_travail) {
  return fin_bloc_litteral(etat, texte_travail, "</xmp>", GenreJeton::commentaire);
}

fiche_jeton fin_bloc_textarea(EtatBalayage& etat, std::string_view texte_travail) {
  return fin_bloc_litteral(etat, texte_travail, "</textarea>", GenreJeton::texte_brut);
}

}  // namespace cassora
