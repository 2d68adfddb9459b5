// Span merging: which generated span tags a saved page can leave out.
//
// At save every span marker of an analysed page becomes a <span class="...">
// element. Before that rewrite the page's span trace (one entry per
// generated element: id "#" style "*" length "µ", in page order) is read
// back into one record per element, and two patterns are marked:
//   "F" (fusion)   two consecutive spans of one style become one span: the
//                  first one's end tag and the second one's start tag go;
//   "C" (nesting)  of three consecutive spans X Y X, the first X span is
//                  stretched over the other two when the final style sheet
//                  makes Y look the same inside X: the first X's end tag and
//                  the second X's start tag go.
// Spans that open right after a block tag (ids ending "bf") start a new
// group; merges never cross groups. Names are compared after mapping family
// siblings to their masters (dico_styles_freres); the main style never merges
// (its spans are unwrapped by the rewrite anyway). All comparisons of names
// and values here are exact.
//
// Nothing here touches the page text; the rewrite reads the drop flags.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "styles/outils_texte.h"

namespace cassora {

// One generated element of a page.
struct fiche_span {
  std::string id_span;        // "l_" + number + "bf" / "lf" (span) or "af" (link)
  std::int32_t rang_span = 0;  // the entry's number in the trace, from 0
  bool span_adjacent = false;     // "F" record right after the previous "F" record
  bool suivant_adjacent = false;  // the next "F" record comes right after this one
  std::string style_span;      // the style's key without its dot
  std::string genre_span = "S";  // "S" as read, "F" fused with the next, "C" nests the next two
  bool supprimer_fermeture = false;  // the rewrite leaves out this span's end tag
  bool supprimer_ouverture = false;  // the rewrite leaves out this span's start tag
};

// Working state of the page being saved; rebuilt for every page.
struct EtatFusion {
  std::vector<fiche_span> spans_page;  // the records in trace order; index == rang_span
  std::vector<fiche_span> groupe_spans;  // the group being analysed
  std::vector<fiche_span> liste_fusions;  // the "F" records found, in order
  std::vector<fiche_span> liste_imbrications;  // the "C" records found, in order
};

struct EtatStyles;
struct EtatFamilles;
struct ProjetAnalyse;

// Parses a span trace into records (kind "S", flags clear). An entry without
// its "#", "*" or "µ" ends the parse: what follows it is not read.
std::vector<fiche_span> lire_entrees_trace(std::string_view trace);

// Where the run of whole groups of the trace that starts at `debut` and
// holds at least `entrees` entries ends: at the first entry after those that
// opens after a block tag, or at the trace's end (an entry that cannot be
// read ends the run there too, as it ends the parse). Merges never cross
// groups, so the records of such runs, read and marked one run at a time,
// are marked as the whole trace's are: a large page's rewrite holds one run's
// records at a time. Ranks (rang_span) count from the run's start.
std::size_t fin_tranche_trace(std::string_view trace, std::size_t debut, std::size_t entrees);

// Reads the run of whole groups of the trace that starts at `debut`, as
// fin_tranche_trace finds it, into etat.spans_page and marks it, as
// lire_trace_spans_texte does on that run's text, in one walk over it;
// answers where the run ends (fin_tranche_trace), `trouve` what
// lire_trace_spans_texte answers. The rewrite reads a page's trace so.
std::size_t lire_tranche_spans(const ProjetAnalyse& projet, std::string_view trace,
                               std::size_t debut, std::size_t entrees, EtatFusion& etat,
                               bool& trouve);

// Reads the trace of page `numero_page` of the page table into spans_page,
// groups the records and marks each group. True when at least one "F" or "C"
// record was found. The state is the project's span merge, or `etat`: the
// project is then only read, so that several pages can be merged at once,
// each with its own state.
bool lire_trace_spans(ProjetAnalyse& projet, int numero_page);
bool lire_trace_spans(const ProjetAnalyse& projet, int numero_page, EtatFusion& etat);
// The same on a trace text (what lire_trace_spans does after fetching it).
bool lire_trace_spans_texte(ProjetAnalyse& projet, std::string_view trace);
bool lire_trace_spans_texte(const ProjetAnalyse& projet, std::string_view trace,
                            EtatFusion& etat);

// Analyses groupe_spans, appends to the two lists; true when it appended.
bool reperer_fusions_groupe(ProjetAnalyse& projet);
bool reperer_fusions_groupe(const ProjetAnalyse& projet, EtatFusion& etat);

// Whether a span of style Y (name without dot) looks the same nested inside
// a span of style X as on its own, by the final style sheet's rules.
bool imbrication_autorisee(const EtatStyles& styles, std::string_view nom_y,
                           std::string_view nom_x);

// Sets span_adjacent and suivant_adjacent in liste_fusions.
void marquer_fusions_adjacentes(EtatFusion& etat);

// Carries the marks over to spans_page, empties both lists, sets the drop
// flags.
void appliquer_marques_fusion(EtatFusion& etat);

// The comparison name of a style name: its master's name for a family
// sibling, else itself (a view of the table's text, or of `nom_style`).
std::string_view nom_comparaison(const EtatFamilles& familles, std::string_view nom_style);

// A link record or element: its id holds an "a", case ignored ("l_12af").
// The engine and Local mode both read the kind of a run this way. Inline:
// the rewrite asks it of every record.
inline bool est_id_lien(std::string_view id) noexcept {
  // "a" and "A" are the only bytes that give "a" with the 0x20 bit set. An
  // id of 4 to 8 bytes, the common case, is tested as one word: its first
  // and last four bytes.
  const char* p = id.data();
  const std::size_t n = id.size();
  if constexpr (std::endian::native == std::endian::little) {
    if (n >= 4 && n <= 8) {
      std::uint32_t debut, fin;
      std::memcpy(&debut, p, 4);
      std::memcpy(&fin, p + n - 4, 4);
      constexpr std::uint64_t un = 0x0101010101010101ULL;
      const std::uint64_t x =
          ((static_cast<std::uint64_t>(debut) << 32 | fin) | 0x20 * un) ^ ('a' * un);
      return octets_nuls(x) != 0;  // a zero byte: an "a"
    }
  }
  for (std::size_t i = 0; i < n; ++i)
    if ((p[i] | 0x20) == 'a') return true;
  return false;
}

// The main style's name without its dot (empty when none).
std::string nom_style_principal_sans_point(const EtatStyles& styles);

}  // namespace cassora
