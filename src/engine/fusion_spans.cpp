// Span merging: reading a page's span trace and marking the span tags that
// the saved page can leave out.
//
// Verbs: lire_ reads the trace, reperer_ finds patterns in a group,
// marquer_/appliquer_ set the flags.
#include "engine/fusion_spans.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <span>

#include "engine/projet_analyse.h"
#include "engine/texte_runs.h"
#include "styles/dictionnaire.h"
#include "styles/familles.h"
#include "styles/listes_styles.h"
#include "styles/outils_texte.h"
#include "styles/style.h"

namespace cassora {

namespace {

// One entry of a trace from `pos`: its id before the '#', its style between
// the '#' and the '*', then the entry's end mark.
struct EntreeTrace {
  std::size_t diese = 0;   // the '#' after the id
  std::size_t etoile = 0;  // the '*' after the style
  std::size_t suite = 0;   // where the next entry starts
};
enum class LectureEntree { aucune, incomplete, complete };

// `aucune` when no '#' follows `pos`; `incomplete` when the '#' (in `e`) has
// no '*' or no end mark after it.
LectureEntree lire_entree_trace(const char* t, std::size_t n, std::size_t pos,
                                EntreeTrace& e) noexcept {
  static_assert(fin_entree_trace.size() == 2);
  const char fin0 = fin_entree_trace[0], fin1 = fin_entree_trace[1];
  e.diese = trouver_octet(t, pos, n, '#');
  if (e.diese == n) return LectureEntree::aucune;
  e.etoile = trouver_octet(t, e.diese + 1, n, '*');
  if (e.etoile >= n) return LectureEntree::incomplete;
  // The end mark's first byte, with its second byte after it.
  for (std::size_t fin = e.etoile + 1;;) {
    fin = trouver_octet(t, fin, n - 1, fin0);
    if (fin >= n - 1) break;
    if (t[fin + 1] == fin1) {
      e.suite = fin + 2;
      return LectureEntree::complete;
    }
    ++fin;
  }
  return LectureEntree::incomplete;
}

// Sets `s` to the n bytes at p. A record written over mostly has texts of
// the lengths it is given (ids and style names of one form): they are then
// copied in place, which costs less than the library's assign.
inline void poser_texte(std::string& s, const char* p, std::size_t n) {
  if (s.size() == n)
    copier_octets(s.data(), p, n);
  else
    s.assign(p, n);
}

// A span that opens right after a block tag: "b" as next-to-last character.
bool ouvre_apres_bloc(std::string_view id) { return id.size() >= 2 && id[id.size() - 2] == 'b'; }

// Walks the entries from `debut` up to the end of the trace or of the run
// of whole groups that holds at least `entrees` of them (one at least: a
// run is never empty), calling f(position, entry, rank) on each; answers
// where the run ends, the trace's size when it goes to the end (a
// malformed entry ends it there too).
template <class F>
std::size_t parcourir_tranche(const char* t, std::size_t n, std::size_t debut, std::size_t entrees,
                              F&& f) {
  entrees = std::max<std::size_t>(entrees, 1);
  std::size_t lues = 0;
  EntreeTrace e;
  for (std::size_t pos = debut; pos < n; pos = e.suite) {
    const LectureEntree lue = lire_entree_trace(t, n, pos, e);
    if (lue == LectureEntree::aucune) return n;
    if (lues >= entrees && ouvre_apres_bloc(std::string_view(t + pos, e.diese - pos))) return pos;
    if (lue == LectureEntree::incomplete) return n;
    f(pos, e, lues++);
  }
  return n;
}

// Reads the entries of the run parcourir_tranche walks into `spans`, and
// answers where the run ends. The records of the vector are written over
// where it holds some (their texts keep their room), and the vector is cut
// to the entries read.
std::size_t lire_entrees_tranche(const char* t, std::size_t n, std::size_t debut,
                                 std::size_t entrees, std::vector<fiche_span>& spans) {
  std::size_t lues = 0;
  const std::size_t fin = parcourir_tranche(
      t, n, debut, entrees, [&](std::size_t pos, const EntreeTrace& e, std::size_t rang) {
        lues = rang + 1;
        if (rang < spans.size()) {
          fiche_span& f = spans[rang];
          poser_texte(f.id_span, t + pos, e.diese - pos);
          f.rang_span = static_cast<std::int32_t>(rang);
          f.span_adjacent = false;
          f.suivant_adjacent = false;
          poser_texte(f.style_span, t + e.diese + 1, e.etoile - e.diese - 1);
          if (f.genre_span.size() != 1 || f.genre_span[0] != 'S') f.genre_span = "S";
          f.supprimer_fermeture = false;
          f.supprimer_ouverture = false;
        } else {
          // Made in place: no record is built to be moved in.
          fiche_span& f = spans.emplace_back();
          f.id_span.assign(t + pos, e.diese - pos);
          f.rang_span = static_cast<std::int32_t>(rang);
          f.style_span.assign(t + e.diese + 1, e.etoile - e.diese - 1);
        }
      });
  spans.resize(lues);
  return fin;
}

// Groups the records of spans_page and marks each group (see
// lire_trace_spans_texte).
bool marquer_groupes(const ProjetAnalyse& projet, EtatFusion& etat);

}  // namespace

std::vector<fiche_span> lire_entrees_trace(std::string_view trace) {
  std::vector<fiche_span> spans;
  lire_entrees_tranche(trace.data(), trace.size(), 0, static_cast<std::size_t>(-1), spans);
  return spans;
}

std::string_view nom_comparaison(const EtatFamilles& familles, std::string_view nom_style) {
  const auto& freres = familles.dico_styles_freres;
  if (freres.empty()) return nom_style;
  const auto it = freres.find(nom_style);
  return it != freres.end() ? std::string_view(it->second) : nom_style;
}

std::string nom_style_principal_sans_point(const EtatStyles& styles) {
  const std::string& cle = styles.cle_style_principal;
  return cle.starts_with('.') ? cle.substr(1) : cle;
}

namespace {

// Finds the marks of one group of records (see reperer_fusions_groupe).
bool reperer_fusions(const ProjetAnalyse& projet, std::span<const fiche_span> groupe,
                     EtatFusion& etat);

}  // namespace

std::size_t fin_tranche_trace(std::string_view trace, std::size_t debut, std::size_t entrees) {
  return parcourir_tranche(trace.data(), trace.size(), debut, entrees,
                           [](std::size_t, const EntreeTrace&, std::size_t) {});
}

std::size_t lire_tranche_spans(const ProjetAnalyse& projet, std::string_view trace,
                               std::size_t debut, std::size_t entrees, EtatFusion& etat,
                               bool& trouve) {
  etat.liste_fusions.clear();
  etat.liste_imbrications.clear();
  etat.groupe_spans.clear();
  const std::size_t fin =
      lire_entrees_tranche(trace.data(), trace.size(), debut, entrees, etat.spans_page);
  trouve = marquer_groupes(projet, etat);
  return fin;
}

bool lire_trace_spans(ProjetAnalyse& projet, int numero_page) {
  return lire_trace_spans(projet, numero_page, projet.fusion);
}

bool lire_trace_spans(const ProjetAnalyse& projet, int numero_page, EtatFusion& etat) {
  const auto& pages = projet.pages.tableau_pages;
  if (numero_page < 0 || numero_page >= static_cast<int>(pages.size())) {
    return lire_trace_spans_texte(projet, {}, etat);
  }
  return lire_trace_spans_texte(projet, pages[static_cast<std::size_t>(numero_page)].trace_page,
                                etat);
}

bool lire_trace_spans_texte(ProjetAnalyse& projet, std::string_view trace) {
  return lire_trace_spans_texte(projet, trace, projet.fusion);
}

bool lire_trace_spans_texte(const ProjetAnalyse& projet, std::string_view trace,
                            EtatFusion& etat) {
  bool trouve = false;
  lire_tranche_spans(projet, trace, 0, static_cast<std::size_t>(-1), etat, trouve);
  return trouve;
}

namespace {

bool marquer_groupes(const ProjetAnalyse& projet, EtatFusion& etat) {
  // The groups are runs of the page's records, each starting at a record
  // that opens after a block tag.
  bool trouve = false;
  const std::vector<fiche_span>& spans = etat.spans_page;
  if (spans.size() >= 2) {
    std::size_t debut = 0;
    for (std::size_t i = 0; i < spans.size(); ++i) {
      if (!ouvre_apres_bloc(spans[i].id_span)) continue;
      if (i > 0 && reperer_fusions(projet, {spans.data() + debut, i - debut}, etat)) trouve = true;
      debut = i;
    }
    if (reperer_fusions(projet, {spans.data() + debut, spans.size() - debut}, etat)) trouve = true;
  }
  return trouve;
}

}  // namespace

bool reperer_fusions_groupe(ProjetAnalyse& projet) {
  return reperer_fusions_groupe(projet, projet.fusion);
}

bool reperer_fusions_groupe(const ProjetAnalyse& projet, EtatFusion& etat) {
  return reperer_fusions(projet, etat.groupe_spans, etat);
}

namespace {

bool reperer_fusions(const ProjetAnalyse& projet, std::span<const fiche_span> groupe,
                     EtatFusion& etat) {
  if (groupe.size() < 2) return false;
  // nom_style_principal_sans_point, as a view of the key.
  std::string_view principal = projet.styles.cle_style_principal;
  if (principal.starts_with('.')) principal.remove_prefix(1);
  bool ajoute = false;

  // The names are views of the group's records and of the sibling table,
  // which neither loop changes. Without siblings a name is its own
  // comparison name. Names are short: they are compared inline
  // (cles_egales).
  const bool sans_freres = projet.familles.dico_styles_freres.empty();
  const auto comparaison = [&](const std::string& nom) -> std::string_view {
    return sans_freres ? std::string_view(nom) : nom_comparaison(projet.familles, nom);
  };
  // "F": a record followed by one of the same comparison name.
  std::string_view precedent;
  for (std::size_t i = 0; i < groupe.size(); ++i) {
    const std::string_view courant = comparaison(groupe[i].style_span);
    if (!precedent.empty() && cles_egales(precedent, courant) &&
        !cles_egales(precedent, principal)) {
      etat.liste_fusions.push_back(groupe[i - 1]);
      ajoute = true;
    }
    precedent = courant;
  }

  // "C": X Y X where Y can nest inside X; a matched triple shares no record
  // with the next one.
  std::string_view x, y;
  for (std::size_t i = 0; i < groupe.size(); ++i) {
    std::string_view z = comparaison(groupe[i].style_span);
    if (i >= 2 && !x.empty() && cles_egales(z, x) && !cles_egales(y, x) &&
        !cles_egales(x, principal) && !cles_egales(y, principal) &&
        imbrication_autorisee(projet.styles, y, x)) {
      etat.liste_imbrications.push_back(groupe[i - 2]);
      ajoute = true;
      x = {};
      y = {};
      z = {};
    }
    x = y;
    y = z;
  }
  return ajoute;
}

}  // namespace

bool imbrication_autorisee(const EtatStyles& styles, std::string_view nom_y,
                           std::string_view nom_x) {
  static const style vide;
  const ref_style y = trouver_style(styles, "." + std::string(nom_y));
  const ref_style x = trouver_style(styles, "." + std::string(nom_x));
  const std::string& cle_principale = styles.cle_style_principal;
  const ref_style p = cle_principale.empty() ? nullptr : styles.dico_styles.trouver(cle_principale);
  const style& sy = y ? *y : vide;
  const style& sx = x ? *x : vide;
  const style& sp = p ? *p : vide;

  using Champ = std::string style::*;
  constexpr std::array<Champ, 6> champs = {&style::T640,  &style::POLICE,   &style::COULEUR,
                                           &style::GRAS,  &style::ITALIQUE, &style::SOULIGNE};
  const auto passe = [&](Champ c) { return sy.*c != sp.*c || sx.*c == sp.*c; };
  if (sy.CUMULGISC.empty()) {  // a text style
    for (const Champ c : champs)
      if (!passe(c)) return false;
    return true;
  }
  // A link's rules declare size and family as a text rule does, and the
  // weight and style of each state only where they differ from the main
  // style's: a state that leaves them to the main style would take X's. Its
  // colour and decoration are always its own.
  if (!passe(&style::T640) || !passe(&style::POLICE)) return false;
  const auto etats = decouper_etats_lien(sy.CUMULGISC);
  for (std::size_t i = 0; i < 12; i += 3) {
    if (etats[i] == sp.GRAS && sx.GRAS != sp.GRAS) return false;
    if (etats[i + 1] == sp.ITALIQUE && sx.ITALIQUE != sp.ITALIQUE) return false;
  }
  return true;
}

void marquer_fusions_adjacentes(EtatFusion& etat) {
  auto& fusions = etat.liste_fusions;
  for (std::size_t i = 0; i < fusions.size(); ++i) {
    if (i == 0) {
      fusions[i].span_adjacent = false;
      continue;
    }
    const bool adjacent = fusions[i].rang_span == fusions[i - 1].rang_span + 1;
    fusions[i].span_adjacent = adjacent;
    fusions[i - 1].suivant_adjacent = adjacent;
  }
}

void appliquer_marques_fusion(EtatFusion& etat) {
  auto& spans = etat.spans_page;
  const auto reporter = [&spans](const fiche_span& marque, const char* genre) {
    if (marque.rang_span < 0 || static_cast<std::size_t>(marque.rang_span) >= spans.size()) return;
    fiche_span& cible = spans[static_cast<std::size_t>(marque.rang_span)];
    cible = marque;
    cible.genre_span = genre;
    cible.supprimer_fermeture = false;
    cible.supprimer_ouverture = false;
  };
  for (const auto& c : etat.liste_imbrications) {
    fiche_span copie = c;
    copie.span_adjacent = copie.suivant_adjacent = false;
    reporter(copie, "C");
  }
  etat.liste_imbrications.clear();
  for (const auto& f : etat.liste_fusions) reporter(f, "F");
  etat.liste_fusions.clear();

  // A dropped end tag always has its partner's start tag dropped with it:
  // a mark whose first or last record is a link (whose tags the rewrite
  // never drops) sets nothing, so that no span is left unclosed or closed
  // twice.
  const auto deux_spans = [&spans](std::size_t i, std::size_t j) {
    return j < spans.size() && !est_id_lien(spans[i].id_span) && !est_id_lien(spans[j].id_span);
  };
  for (std::size_t i = 0; i < spans.size(); ++i) {
    if (spans[i].genre_span == "C") {
      if (!deux_spans(i, i + 2)) continue;
      spans[i].supprimer_fermeture = true;
      spans[i + 2].supprimer_ouverture = true;
    } else if (spans[i].genre_span == "F") {
      if (!deux_spans(i, i + 1)) continue;
      spans[i].supprimer_fermeture = true;
      spans[i + 1].supprimer_ouverture = true;
      if (spans[i].span_adjacent && i > 0 && spans[i - 1].supprimer_fermeture)
        spans[i].supprimer_ouverture = true;
    }
  }
}

}  // namespace cassora
