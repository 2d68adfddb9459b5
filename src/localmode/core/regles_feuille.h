// The rules of the preview's live style sheet, as texts.
//
// The live sheet shows the current rules of the styles and the highlight of
// the checked elements without writing files. Every rule is put in front of
// the rules already in the sheet, so the lists here are in order of
// addition: of two rules of equal specificity the one added first wins.
//
// Declarations are written as the program always wrote them (empty values
// included: the browser ignores them); only link-state colours are
// lower-cased.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "styles/dictionnaire.h"
#include "styles/style.h"

namespace cassora {

struct EtatVues;

struct RegleCss {
  std::string selecteur;     // ".style3", ".style7:hover"
  std::string declarations;  // "color:#000080;font-family:arial;..."
  // A highlight or background rule with a plain selector: once one has been
  // added, a failing rule no longer ends the rebuild.
  bool fond_simple = false;
  // Rules of one style's full rules share a number: a failing one drops the
  // rest of its style's rules.
  std::int32_t groupe = 0;
};

// The full rules of one style: one for a text style, four (:visited,
// :active, :link, :hover) for a link style.
std::vector<RegleCss> regles_style(const style& s, const std::string& cle, bool lien,
                                   std::int32_t groupe);

// The rules of the dynamic rebuild: highlight (-1) or own-background (0)
// rules for the styles of the styles-list elements, then the full rules of
// every site style and, in Local mode, of the page's styles. The elements'
// work record (element_courant) is left on the last element visited.
std::vector<RegleCss> regles_dynamiques(std::int16_t mode, EtatVues& vues, bool mode_local);

// The rules of the Local rebuild: the page's committed styles and, with
// option 2, the session's temporary styles.
std::vector<RegleCss> regles_locales(std::int16_t option,
                                     const dictionnaire<ref_style>& provisoires);

}  // namespace cassora
