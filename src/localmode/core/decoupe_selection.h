// The text arithmetic that turns a Local-mode selection into whole elements:
// reading element ids and texts out of the selection's HTML and the page
// body's HTML, the kind of a selection, and how one partly selected run is
// cut.
//
// The HTML is the browser's serialisation: an element's id attribute stands
// as id="l_..." (double quotes). An element's text is what stands between
// the ">" that follows its id and the next "<". Searches for marks ignore
// ASCII case; text equality is exact. Positions are 0-based bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "styles/fiches_texte.h"

namespace cassora {

// Kinds of a selection (genre_selection).
namespace genre {
inline constexpr std::int16_t aucun = 0;  // nothing usable
inline constexpr std::int16_t texte = 1;  // text elements only
inline constexpr std::int16_t mixte = 3;  // text and link elements
inline constexpr std::int16_t liens = 4;  // link elements only
}  // namespace genre

// The mark that opens an element's id attribute.
inline constexpr std::string_view marque_id_element = "id=\"l_";

// The element whose id mark stands at `p` in the HTML `h`: texte_1 "true" or
// "false", texte_2 the id, texte_3 its text; with "false" both are empty.
fiche_trois_textes lire_id_et_texte(std::size_t p, std::string_view h);

// The first and the last element named in a selection's HTML, each with its
// text; none when the HTML names no element or one cannot be read.
struct ElementsExtremes {
  std::string premier_id, premier_texte;
  std::string dernier_id, dernier_texte;
};
enum class LectureExtremes { sans_element, illisible, lue };
LectureExtremes lire_elements_extremes(std::string_view h, ElementsExtremes& extremes);

// The text of an element in the body's HTML; none when its id, the ">" or
// the "<" cannot be found.
std::optional<std::string> texte_element(std::string_view corps, std::string_view id);

// The kind of the run of elements from `premier` to `dernier`: the ids found
// in the body's HTML between the two (links hold an "a").
std::int16_t genre_entre_elements(const std::string& premier, const std::string& dernier,
                                  std::string_view corps);

// How one element whose text T is partly selected (S) is cut.
struct DecoupeElement {
  bool possible = false;  // false: the selection is refused
  bool entier = false;    // the whole element is selected: no split
  std::int16_t mode = 0;  // split mode (scission.h)
  std::string avant, milieu, apres;  // the split's three texts
};

// Word check: W is the selection expanded to whole words. ok with the
// position of S in T that W points at, or not ok (ambiguous).
struct VerificationMot {
  bool ok = false;
  std::size_t position = 0;
};
VerificationMot verifier_mot_selectionne(std::string_view t, std::string_view s,
                                         std::string_view w);

// Cuts one element: S found in T (first occurrence); when S occurs again in
// the part after it, the selection expanded to words (asked through
// `mot_etendu` only then) decides which occurrence is meant, or refuses.
DecoupeElement decouper_un_element(const std::string& t, const std::string& s,
                                   const std::function<std::string()>& mot_etendu);

// The first element of a run, whose selected part s1 must end its text t1:
// whole, or mode 2 with front = the unselected beginning. Refused when s1 is
// empty or is not the end of t1.
DecoupeElement decouper_premier_element(const std::string& t1, const std::string& s1);
// The last element of a run, whose selected part s2 must begin its text t2:
// whole, or mode 0 with back = the unselected end.
DecoupeElement decouper_dernier_element(const std::string& t2, const std::string& s2);

}  // namespace cassora
