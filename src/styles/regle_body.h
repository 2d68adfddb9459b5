// The body rule written into the final style sheet at save.
//
// The final sheet first holds the main style as an ordinary class rule; the
// rewrite turns that rule into the rule of "body" and the text elements, so
// that text saved without a class takes the main style's formatting.
//
//   absolute size (e.g. "10pt"): one line, every property on the body and the
//     text elements;
//   relative size ("em" or "%"): three lines, the size on "body" alone, "1em"
//     on the text elements, and every other relative size of the sheet
//     divided by the body's number (in CSS an "em" or "%" size counts from
//     the enclosing element, here the body): "1.2em" over "0.8em" is "1.5em".
//
// The main style's background colour is not written into the body rule.
#pragma once

#include <QString>
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "styles/feuille_de_style.h"
#include "styles/style.h"

namespace cassora {

// The 24 text elements that take the body's formatting, in order.
inline constexpr std::array<std::string_view, 24> elements_texte = {
    "td",   "th", "caption", "h1",  "h2",    "h3",  "h4",   "h5",  "h6", "ins",  "address", "dfn",
    "cite", "em", "strong",  "big", "small", "pre", "samp", "kbd", "tt", "code", "listing", "var"};

// Whether `nom` (lower case) is one of the text elements.
inline bool est_element_texte(std::string_view nom) noexcept {
  return std::find(elements_texte.begin(), elements_texte.end(), nom) != elements_texte.end();
}

// "body" and the text elements, with the final blank the body rule keeps
// before its " {" (two blanks in all).
inline constexpr std::string_view selecteurs_body =
    "body,td,th,caption,h1,h2,h3,h4,h5,h6,ins,address,dfn,cite,em,strong,big,small,pre,samp,"
    "kbd,tt,code,listing,var ";
// The text elements alone.
inline constexpr std::string_view selecteurs_elements_texte =
    "td,th,caption,h1,h2,h3,h4,h5,h6,ins,address,dfn,cite,em,strong,big,small,pre,samp,kbd,tt,"
    "code,listing,var";

// The rule name of a style in the final sheet as the rewrite looks for it:
// its interface name when it has one, else its NOM.
std::string nom_regle_principale(const style& principal);

// The final sheet's text with the main style's rule turned into the body
// rule (and, for a relative size, the sheet's relative sizes divided). The
// rule is looked for at the start of a line, letter case ignored. A size
// whose number cannot be read stays as it is; a body number that cannot be
// read, or is 0, divides nothing, and the body rule is still written.
std::string texte_avec_regle_body(std::string_view feuille, const style& principal);

// Rewrites the final sheet in `dossier_sortie`'s style-sheet folder around
// the main style (cle_style_principal, which must name a registered style).
// The sheet is replaced atomically; any failure (no main style, sheet
// unreadable, not writable) leaves it as the final write left it and is
// reported.
ResultatEcriture reecrire_regle_body(const EtatStyles& styles, const QString& dossier_sortie,
                                     const QString& nom_dossier_css = QStringLiteral("CSScassora"));

}  // namespace cassora
