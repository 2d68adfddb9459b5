// Relative font sizes brought back to the page's base size.
//
// A style sheet whose "body" rule has a relative size ("0.8em", "80%") makes
// every other "em" or "%" size of the page count from the body's size. When
// such a sheet is read, the relative sizes it set are multiplied by the
// body's number, so that the selector registries and the style table hold
// sizes that count from the page's base size ("1.5em" under a body of
// "0.8em" is "1.2em"); the final sheet's body rule divides them again at save.
//
// Sizes are rescaled once, by the sheet that set them: the caller hands over
// the size fields of the records that the sheet just read registered, never
// those of sheets read before. A size whose number cannot be read
// ("1.2.3em") is left as it is.
//
// The engine's selector registries are reached through the small views
// below (size fields and a look-up of the tag registry), so that this file
// needs no engine type.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "styles/style.h"

namespace cassora {

// True when the size is relative: the unit that decouper_taille gives is
// "em" ("%" arrives as "em").
bool est_taille_relative(std::string_view taille);

// The number of a size as decouper_taille splits it ("80%" and "0.8em" give
// 0.8); none when it cannot be read.
std::optional<double> nombre_taille(std::string_view taille);

// The size with the number before its relative marker ("%" or "em", the
// first of them) multiplied, respectively divided, by the factor, followed by
// the marker: ("1.5em", 0.8) -> "1.2em", (" 120% ", 0.8) divided -> "150%".
// None when the size has no marker or its number cannot be read (the size
// then stays as it is), and, for the division, when the divisor is 0.
std::optional<std::string> multiplier_taille_relative(std::string_view taille, double facteur);
std::optional<std::string> diviser_taille_relative(std::string_view taille, double diviseur);

// One size field of a selector record that the sheet just read registered.
struct TailleSelecteur {
  std::string_view selecteur;  // the record's selector; "body" is never rescaled
  std::string* taille_police;  // the record's size field, changed in place
};

// The size field of a text element's record in the tag registry; an
// element that has no record gets a new, empty one first.
using TailleElement = std::function<std::string&(std::string_view element)>;

// After a style sheet or style block whose reading met a relative size:
// when the body size (the size of the tag registry's "body" record; empty
// when there is none) is relative and readable, multiplies every relative
// size among the sheet's records by the body's number (each field once,
// even when listed twice), then gives the text elements without a size the
// body's size (tailles_elements_texte). Records without a relative marker
// (absolute sizes, keywords, empty, "Annul") stay as they are.
//
// The fields are all changed before the first call of `taille_element`, so
// a registry that grows in that call does not invalidate them.
void ajuster_tailles_relatives(std::string_view taille_body,
                               std::span<const TailleSelecteur> tailles_de_la_feuille,
                               const TailleElement& taille_element);

// Gives every text element (td ... var) whose record has no size the size
// `nombre` + `unite` ("0.8" + "em"); a record with a size, "Annul"
// included, keeps it.
void tailles_elements_texte(std::string_view unite, std::string_view nombre,
                            const TailleElement& taille_element);

// Hands each style to the engine's class registry (its NOM as the selector,
// its values as the record).
using EnregistrerClasse = std::function<void(const style& s)>;

// The last step of reading a former project's sheet: when the main style
// (cle_style_principal) has a relative, readable size, every other relative
// size of the style table that is not the main style's size is multiplied
// by its number; then, in registry order, each style is handed to the class
// registry and dico_signatures is rebuilt (a later style of the same
// signature wins).
void reconstruire_index_styles(EtatStyles& styles, const EnregistrerClasse& enregistrer_classe);

}  // namespace cassora
