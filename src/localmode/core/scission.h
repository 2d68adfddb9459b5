// Splitting a text-run span of the Local page in two or three spans, on the
// texts: the new ids, the kept text, the edit of the page's source texts and
// the element records. The live page is changed by the document layer with
// the same ids and texts.
//
// Split modes: 0 part after (the selection begins the run; the rest goes to
// a new span after the element), 2 part before (the selection ends the run;
// the rest goes to a new span before it), 3 both. The element keeps the
// front text in mode 0, the back text in mode 2 and the middle text in
// mode 3. Texts are HTML as the browser serialises the body; lengths are
// bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "localmode/core/etat_local.h"

namespace cassora {

namespace scission {
inline constexpr std::int16_t apres = 0;  // part after
inline constexpr std::int16_t avant = 2;  // part before
inline constexpr std::int16_t deux = 3;   // parts before and after
}  // namespace scission

// Record modes of inserer_fiche_element_page.
namespace insertion {
inline constexpr std::int16_t avant = 1;    // new record before the anchor
inline constexpr std::int16_t apres = 2;    // new record after the anchor
inline constexpr std::int16_t renommer = 4; // the anchor takes the new id
}  // namespace insertion

// Next element id: the counter grows by one; kind 0 gives "l_<n>lf", kind 1
// "l_<n>bf", any other kind the empty text (the number is counted all the
// same).
std::string nouvel_id_element(std::int16_t genre, std::int32_t& dernier_numero);

// The ids of one split.
struct PlanScission {
  std::string ancien_id;  // the element's id before the split
  std::string id_garde;   // the element holding the kept text afterwards
  std::string id_avant;   // the new span before it (modes 2, 3)
  std::string id_apres;   // the new span after it (modes 0, 3)
  // Mode 2 or 3 on a "b" element: the front takes the "b", the element
  // becomes its "l" form (id_garde).
  bool renomme = false;
};

PlanScission planifier_scission(std::int16_t mode, const std::string& id,
                                std::int32_t& dernier_numero);

// The text the element keeps: front in mode 0, back in mode 2, middle in
// mode 3, exactly as it stands in the run (the page's text is never changed
// by a split).
std::string texte_garde(std::int16_t mode, const std::string& avant, const std::string& milieu,
                        const std::string& apres);

// Rewrites the element's span in a source text as the split spans (each
// repeating the element's other start-tag attributes). The span is found by
// id="<ancien_id>" (case ignored) as the second part of "<span id=...>" up
// to its "</span>". The parts are the run's source text cut where the
// browser's texts are cut (reporter_coupes), so that the text outside tags
// stays byte for byte as it was; the given texts are written only when the
// run's source text does not match them. False, and the text left
// unchanged, when the span is not there.
bool scinder_source(std::string& source, std::int16_t mode, const PlanScission& plan,
                    const std::string& avant, const std::string& garde,
                    const std::string& apres);

// Where cuts made in the browser's HTML text of a run (byte positions in
// `texte`, ascending) fall in the run's text as the source holds it: both
// are read character by character, a character reference matching the
// character it stands for (the browser writes most of them as the
// character itself), CR LF and CR matching LF. None when the texts do not
// stand for the same characters or a cut falls inside a character.
std::optional<std::vector<std::size_t>> reporter_coupes(std::string_view source,
                                                        std::string_view texte,
                                                        const std::vector<std::size_t>& coupes);

// Whether scinder_source can find the element's span in the text.
bool source_permet_scission(std::string_view source, const std::string& id);

// Inserts (mode 1 before, 2 after) a copy of the anchor's record under the
// new id, with the anchor's class at every level of the history (`classe`
// only fills levels the anchor's record lacks), and gives the anchor the
// volume of the text it keeps; mode 4 renames the anchor instead. An anchor
// not in the table changes nothing.
void inserer_fiche_element_page(std::vector<fiche_element_page>& table, std::int16_t niveaux,
                                const std::string& nouvel_id, const std::string& classe,
                                const std::string& ancre, std::int16_t mode,
                                const std::string& avant, const std::string& milieu,
                                const std::string& apres);

// All record changes of one split (the rename first, then the new records),
// `classe` being the element's class as the live page shows it.
void enregistrer_scission(std::vector<fiche_element_page>& table, std::int16_t niveaux,
                          std::int16_t mode, const PlanScission& plan, const std::string& classe,
                          const std::string& avant, const std::string& milieu,
                          const std::string& apres);

}  // namespace cassora
