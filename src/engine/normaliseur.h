// The tag normaliser: gives every tag the page scan dispatches one regular
// written form (lower-case tag and attribute names, values in double quotes,
// control characters as spaces), so that the tag handling only ever meets
// that form. It also watches for references outside the site ("http:"
// values): in the first scan of a page it marks the page for a preview copy;
// in the preview scan it makes the tag harmless for the offline preview.
#pragma once

#include <string_view>

#include "engine/balayage.h"
#include "styles/fiches_texte.h"

namespace cassora {

// Normalises one tag token ("<" through ">"). Answers texte_a = the tag in
// its regular form and texte_b = its name in lower case ("/p" for an end
// tag; "br/" for "<br/>"). In the preview pass, a tag with an outside
// reference is rewritten: an img, applet or object tag becomes a placeholder
// (etat.remplacer_par_image), a base tag disappears (both texts empty), any
// other tag has its first "http:" turned into "http1:". Sets
// etat.copie_apercu_requise when the tag refers outside the site.
fiche_deux_textes normaliser_balise(EtatBalayage& etat, std::string_view balise, int numero_page);

// The same, written into `resultat`.
void normaliser_balise(EtatBalayage& etat, std::string_view balise, int numero_page,
                       fiche_deux_textes& resultat);

// The same on the token `jeton`, rewritten where it stands (a tag already in
// the regular form is left untouched, not even copied); travail.texte_b
// receives the name, travail.texte_a serves as scratch.
void normaliser_jeton(EtatBalayage& etat, JetonCourant& jeton, int numero_page,
                      fiche_deux_textes& travail);

// The same, every tag taken through all four passes: a tag already in the
// regular form is otherwise let through as it is, and must come out the same.
void normaliser_balise_par_passes(EtatBalayage& etat, std::string_view balise, int numero_page,
                                  fiche_deux_textes& resultat);

}  // namespace cassora
