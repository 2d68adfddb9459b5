// Style attributes and the element stack.
//
// After the tag handler has done its tag-specific work, traiter_attributs_balise
// brings the formatting state up to date for the tag:
//   - the tag's own registered record (built-in records, CSS rules on tags);
//   - its style=, class= and id= attributes, through the declaration parser
//     and the class and id registries;
//   - contextual selectors made of the parent element's class or id and the
//     tag's name.
// An element whose attributes pushed formatting is remembered on the element
// stack, so that its end tag pops exactly what they pushed. A style= or
// class= attribute that held nothing but formatting is taken out of the tag
// (the formatting becomes a class of the program), and a span left with
// nothing of its own is dropped from the page together with its end tag.
//
// The element path (chemin_elements) is a string of segments, one per start
// tag: "**" + name + "%%" [+ "." + class] + "§§" [+ "#" + id]. Every end tag
// removes the last segment, whatever its name, so void tags (br, img, ...)
// leave their segment until some end tag removes it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/format.h"

namespace cassora {

struct PageAnalyse;
struct ProjetAnalyse;
struct EtatStyles;

// One element whose style, class or id pushed formatting.
struct fiche_pile_element {
  // "." + the class value, when the class pushed formatting.
  std::string classe_pile;
  // "#" + the id value, when the id pushed formatting.
  std::string id_pile;
  // The style attribute's value with its two double quotes, as parsed at the
  // start tag (parsed again at the end tag to know what to revert).
  std::string style_pile;
  // The tag name.
  std::string balise_pile;
  // Which of style, class and id pushed formatting, in that order: "100",
  // "010", "110", "001", "101", "011", "111"; "000" for a span or div that
  // pushed nothing.
  std::string regles_pile;
  bool operator==(const fiche_pile_element&) const = default;
};

// Value pushed on pile_spans for a span whose start tag stays in the page.
inline constexpr int span_garde = -10;

// State of the attribute handling for the page being analysed (a member of
// the page value). Reset for every page.
struct EtatAttributs {
  // Elements whose attributes pushed formatting, and every span and div,
  // innermost last.
  std::vector<fiche_pile_element> pile_elements;
  // One entry per open span: the span depth (profondeur_spans, counting this
  // span) when its start tag was dropped, span_garde when it was kept. The
  // span end tag pops it and is dropped when the entry equals the depth.
  std::vector<int> pile_spans;
  // Nesting depth of spans, counted while pile_spans holds entries; set back
  // to 0 by the first tag after pile_spans was emptied.
  int profondeur_spans = 0;
  // The element path (see the top of this file).
  std::string chemin_elements;

  // A contextual text selector matched the current element, and its record.
  // Cleared at every end tag: an override lasts until the next end tag.
  // Each record is empty while its flag is down.
  bool contexte_trouve = false;
  fiche_format format_contextuel;
  // A contextual link selector matched the current a tag, and its record.
  bool contexte_lien_trouve = false;
  fiche_format format_contextuel_lien;

  // The link styling has already taken care of the current a tag's class
  // attribute; reset at every tag.
  bool classe_lien_traitee = false;

  // The main style's formatting signature (size, family, weight, style,
  // decoration, colour, background, lower-cased, no separators), set when a
  // page links the program's own style sheet; the style lookup compares the
  // runs of such pages with it. Kept from page to page.
  std::string signature_body;
};

// Where the style=, class=, id= and href= attributes of a normalised tag
// start: the first of each, as chercher_attribut finds it (the style
// attribute in either quote), all found in one pass; npos for one the tag
// does not hold.
struct PositionsAttributs {
  std::size_t style = std::string::npos;
  std::size_t classe = std::string::npos;
  std::size_t id = std::string::npos;
  std::size_t href = std::string::npos;
};
PositionsAttributs reperer_attributs(std::string_view balise) noexcept;

// Handles the style, class and id attributes of the tag in jeton_courant and
// applies its registered record. `nom_balise` is the tag name in lower case,
// "/" in front for an end tag. The page index is not needed here.
void traiter_attributs_balise(ProjetAnalyse& projet, PageAnalyse& page,
                              const std::string& nom_balise, int numero_page);

// The main style (when there is one) becomes the page defaults, the live
// formatting and the record of the body and of the text elements; in every
// case each text stack becomes its page default alone.
void adopter_style_principal(const EtatStyles& styles, PageAnalyse& page);

// Elements that have no end tag (area, br, col, embed, hr, img, input,
// param, source, track, wbr): what their style, class or id set is theirs
// alone and ends with them. `nom` is the lower-case tag name.
bool element_vide(std::string_view nom) noexcept;

// Removes the last segment of chemin_elements (nothing when it has none).
void retirer_segment_chemin(EtatAttributs& etat);

// Tries the contextual selectors formed from the parent element's class or
// id and the current tag name.
void chercher_selecteurs_contextuels(PageAnalyse& page);

// The selector's registered record becomes the contextual override.
void prendre_format_contextuel(PageAnalyse& page, std::string_view selecteur);
void prendre_format_contextuel_lien(PageAnalyse& page, std::string_view selecteur);

// Clears the contextual overrides (flags and records).
void effacer_contexte(EtatAttributs& etat);

// Resets the attribute handling for a new page (part of the per-page reset).
void reinitialiser_etat_attributs(EtatAttributs& etat);

}  // namespace cassora
