// Link styling.
//
// A run of text inside a link (an a element with href=) gets a link style:
// besides size, family and background, a link-state list of 16 values gives
// the weight, style, decoration and colour of each of the four link states:
//
//   0  1  2    weight, style, decoration of :link
//   3  4  5    the same for :active
//   6  7  8    the same for :hover
//   9 10 11    the same for :visited
//   12 13 14 15  colour of :active, :hover, :link, :visited
//
// The page's link formatting (format_lien_page in EtatFormat) starts from the
// defaults at every page, takes the body's link colours, and grows by the
// rules merged at each link of the page, in the order of the links. A weight
// or style no rule gave links is the one the link inherits from the text
// around it (a b or i element, a class of the paragraph). The formatting set
// inside the link itself (b, i, font color=, a style attribute...) lives in
// format_lien_courant and applies to all four states.
#pragma once

#include <string>

#include "engine/format.h"

namespace cassora {

struct PageAnalyse;
struct EtatValeursCss;
struct EtatStyles;

// State of the link styling for the page being analysed (a member of the
// page value). dans_lien lives in EtatFormat.
struct EtatLiens {
  // The current link was wrapped in a span carrying its class: the link's
  // end tag then closes that span too.
  bool lien_dans_span_classe = false;
};

// The a start tag in jeton_courant (normalised): starts the link state and
// merges the rules that apply to the link into the page's link formatting.
// An anchor without href= is not a link.
void traiter_lien(const EtatStyles& styles, PageAnalyse& page);

// Merges a link rule (states given one by one) into the page's link
// formatting: size and family when set, and every set entry of its list.
void appliquer_regle_lien(EtatFormat& etat, const fiche_format& regle);

// Merges a text rule (values for all four states) into the page's link
// formatting: size, background and family when set; weight, style, colour
// and decoration into the four entries of each.
void appliquer_regle_texte_lien(EtatFormat& etat, const fiche_format& regle);

// The formatting record of the current run of link text, from the page's
// link formatting, the run's text formatting and the formatting set inside
// the link.
fiche_format composer_style_lien(const EtatFormat& etat);
// The same written into `resultat`, whose fields keep their room: a record
// kept from run to run composes every link run without allocating.
void composer_style_lien(const EtatFormat& etat, fiche_format& resultat);

// Empties format_lien_courant's value fields and the link value stacks.
void vider_format_lien_courant(EtatFormat& etat);

}  // namespace cassora
