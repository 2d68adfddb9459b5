// Runs of text: which runs are visible, the style each visible run is
// credited to, the span markers written around them and the page's span
// trace.
//
// Every visible run of a page (after its html, head, /head and body tags)
// gets its style's class through a marker with a generated id:
//
//   outside a link   <span id="l_{n}{x}f" class="{class}">{run}</span>
//                    x = "b" for the first marker after a block tag, else "l"
//   a link's first   <a id="l_{n}af" class="{class}" ...the link's own
//   run              attributes, its id renamed id1=...>{run}
//   a link's later   <span id="LL{m}" style="{declarations}">{run}</span>
//   runs             only when their formatting differs from the link's
//
// {n} counts the page's markers from 0 (compteur_elements_page), {m} its inner
// link spans. Every span or link marker adds one entry to the span trace:
//
//   {id}#{class}*{length}µ      e.g. "l_0bf#style2*5µ"
//
// with the micro sign written as the page's bytes write it: "\xC2\xB5" (UTF-8).
// The trace is kept in completed pieces of 1000 bytes plus a short tail, so
// that appending stays cheap on pages with thousands of markers.
//
// The link marker takes the link's start tag back out of the page output.
// The tag's place in the output is noted when the tag goes out
// (noter_balise_lien), so the marker rewrites that very tag, never another
// tag that happens to begin with "<a" (abbr, acronym, address, area).
//
// Positions are 0-based byte offsets; lengths count bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/balayage.h"
#include "engine/format.h"
#include "styles/dictionnaire.h"

namespace cassora {

struct EtatStyles;

// The micro sign that ends every trace entry, in UTF-8.
inline constexpr std::string_view fin_entree_trace = "\xC2\xB5";
// Size of the trace's completed pieces.
inline constexpr std::size_t taille_bloc_trace = 1000;

// State of the text runs of the page being analysed (a member of the page
// value). Reset for every page by
// reinitialiser_etat_texte_runs, except dernier_numero_element.
struct EtatTexteRuns {
  // Length of the run in hand as it stood in the page (blanks, line breaks
  // and entity text included): the volume credited to its style.
  double longueur_texte = 0;
  // A visible run was counted on the page; read by the page verdict.
  bool page_avec_texte = false;
  // Markers (span or link) written in the page; also the number of the next
  // id, so the first id of a page is number 0.
  std::int32_t compteur_elements_page = 0;
  // Not reset per page: one more than the highest id number written since it
  // was last cleared (when the main window returns to its no-site state);
  // the page mode numbers its new ids from it.
  std::int32_t dernier_numero_element = 0;
  // True at the start of a page and after a block tag (set by the tag
  // handler): the next span marker gets "b" instead of "l".
  bool apres_bloc = true;
  // The first run of the current link has been written with the link's id
  // and class; cleared by the link's end tag and the page reset.
  bool lien_deja_marque = false;
  // Key of the style of the current link's first run.
  std::string style_lien_courant;
  // The first run had formatting set inside the link (its style holds it):
  // a later run is then compared as the link composed for it.
  bool premier_run_lien_forme = false;
  // Text elements (those the saved sheet's body rule names) opened inside
  // the current link and not closed yet.
  std::int32_t elements_texte_dans_lien = 0;
  // Inner link spans written in the page; also the number of the next one.
  std::int32_t compteur_ll = 0;
  // The tail of the page's span trace; after assembler_trace, the whole
  // trace.
  std::string trace_elements;
  // The completed 1000-byte pieces of the trace, in order.
  std::vector<std::string> blocs_trace;
  // Offset, in the whole page output, of the start tag of the link now open
  // (noted when the tag goes out); npos when no link tag is noted. The link
  // marker takes the output back from there.
  std::size_t position_balise_lien = std::string::npos;
};

// Everything reinitialiser_etat_page resets here: counters, flags, the trace
// and the noted link tag (not dernier_numero_element).
void reinitialiser_etat_texte_runs(EtatTexteRuns& etat);

// What the run handler needs of the page being analysed, besides the shared
// state structs: the page's style list and what the style lookup reads.
struct ContexteRun {
  // The style registry the runs are credited to (the project's); never null
  // while a page is scanned.
  EtatStyles* styles = nullptr;
  // The page's style list (its record's styles_de_page).
  std::string* styles_de_page = nullptr;
  // Keys already recorded in that list during this pass: a run of a known
  // style does not search the list again. On a worker the page's credit
  // notes number them, else an index of the keys lower-cased
  // (ClesNoteesPage).
  ClesNoteesPage styles_notes;
  // The page links the program's own style sheet.
  bool page_deja_traitee = false;
  // The page has shown its html, head, /head and body tags: runs count.
  bool structure_ouverte = false;
  // The main style's signature (signature_sans_lien form).
  std::string signature_body;
  // Writes the formatting record of a link run (the link styling's
  // composition) into the record given.
  std::function<void(fiche_format& resultat)> composer_style_lien;
  // The record a link run is composed into, kept so that its fields' room
  // serves every link run.
  fiche_format format_lien;
  // Scratch text of the style lookup (the run's signature), kept so that its
  // buffer serves again from run to run.
  std::string signature;
  // The lookup's description of the run in hand, kept from run to run: its
  // class-selector test is made once for the registry it reads.
  RunAStyler run;
  const RegistreSelecteurs* classes_du_run = nullptr;
};

// A run is invisible when it is empty or only blanks, tabs, line breaks,
// backspaces, "&nbsp;" (any case) and "&#32;".
bool texte_visible(std::string_view run) noexcept;

// A tag met inside a link: counts the text elements it opens or closes
// (`nom`: the lower-case tag name, "/" first for an end tag).
void suivre_element_texte_dans_lien(EtatTexteRuns& etat, std::string_view nom);

// The run in jeton_courant: when it is visible and counts, credits it to its
// style and writes it with its marker (ecrire_marqueur_span). Invisible runs
// and runs before the page's structure tags are left unchanged.
void traiter_texte(EtatTexteRuns& etat, EtatBalayage& balayage, EtatFormat& format,
                   ContexteRun& contexte);

// Writes the marker of a visible run credited to the style `cle`: in a
// link, in jeton_courant; elsewhere straight to the output's tail
// (sortie_courante), the token then left empty.
void ecrire_marqueur_span(EtatTexteRuns& etat, EtatBalayage& balayage, const EtatFormat& format,
                          std::string_view cle);

// Notes where a link's start tag stands in the page output: called when the
// tag handler has handled an `a` start tag and a link is open, with what the
// output is to receive in jeton_courant (before the scan appends it). A
// token without the tag forgets the noted place; an anchor without href=
// (inside an open link) leaves it alone.
void noter_balise_lien(EtatTexteRuns& etat, const EtatBalayage& balayage);

// Brings the noted link tag into the output's tail (sortie_courante) and
// answers its offset there: the tag and everything written after it stand
// from that offset to the end, for the link marker to take back out. npos
// when no tag is noted or the output no longer holds it there. The output's
// text is unchanged either way.
std::size_t ramener_balise_lien(EtatTexteRuns& etat, EtatBalayage& balayage);

// Where the link marker renames the link's own id by inserting "1": right
// before the "=" of the tag's own id attribute (the first one, name compared
// case-insensitively, quoted values skipped), in the tag that starts the
// text. npos when the tag has no id with a value.
std::size_t position_renommage_id(std::string_view texte) noexcept;

// Appends a trace entry, then moves completed pieces out of the tail.
void ajouter_entree_trace(EtatTexteRuns& etat, std::string_view id, std::string_view cle,
                          double longueur);
void ranger_trace(EtatTexteRuns& etat);

// At the end of a page: the tail joins the pieces and trace_elements
// becomes the whole trace.
void assembler_trace(EtatTexteRuns& etat);

}  // namespace cassora
