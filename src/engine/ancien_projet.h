// The style sheet of a former project: a site that the program processed
// before holds its own sheet, CSScassora/cassora.css, in its root. At the
// start of an analysis run, before any page, that sheet is read back so that
// the pages rewritten earlier keep their classes:
//   - its base rules (the rule of "body" and the text elements, and the body
//     size rule that a relative size adds) give the values that the writer
//     factored out of the styles (`format_regles_base`);
//   - each class rule becomes a style under the same name, completed from the
//     base values;
//   - the four pseudo-class rules of a link style give its link-state list;
//   - the body rule becomes the main style, named ".MainStyle";
//   - the class registry and the signature index are rebuilt from the styles.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/declarations_css.h"
#include "engine/format.h"
#include "styles/style.h"

namespace cassora {

struct PageAnalyse;

// State of the former sheet's reading (a member of the project value).
struct EtatAncienProjet {
  // The sheet's base rules read as declarations: the fields of the rule for
  // body and the text elements, the size taken from the body size rule when
  // the sheet has one. Emptied before each sheet is read.
  fiche_declaration format_regles_base;
  // The link-state list in eight pieces, kept from rule to rule: 0 to 3 the
  // weight, style and decoration of :link, :active, :hover, :visited (each
  // value + "**"), 4 to 7 the colour of :active, :hover, :link, :visited
  // (+ "**"). Joined in order they give a CUMULGISC. A state that a link
  // style's rules leave out keeps what the link style before it left.
  std::array<std::string, 8> segments_etats_lien = {"******", "******", "******", "******",
                                                    "**",     "**",     "**",     "**"};
  // The main style made from the body rule; null until a body rule is read.
  ref_style style_principal;
  // The sheet has a body rule: its main style is registered after the
  // sheet's other styles.
  bool feuille_avec_body = false;
  bool operator==(const EtatAncienProjet&) const = default;
};

struct ProjetAnalyse;

// Forgets the former sheet of an earlier run (segments, main style, body
// flag, base rules); the analysis run calls it when it starts.
void reinitialiser_ancien_projet(EtatAncienProjet& etat);

// Reads the former project's sheet (the project's chemin_ancienne_feuille)
// into the style registry, the main style, the class registry and the
// signature index. A sheet that cannot be read throws std::runtime_error.
void lire_ancienne_feuille(ProjetAnalyse& projet, PageAnalyse& page);

// The same from the sheet's text (already read).
void lire_texte_ancienne_feuille(ProjetAnalyse& projet, PageAnalyse& page, std::string_view texte);

// Fills format_regles_base from the sheet's base rules.
void lire_regles_base(ProjetAnalyse& projet, const PageAnalyse& page, std::string_view texte);

// When the sheet had a body rule: the main style gets a new style name and
// the interface name ".MainStyle", becomes cle_style_principal and is added
// to dico_styles.
void enregistrer_style_principal(ProjetAnalyse& projet);

// The record completed from the base values: family, size, weight, style
// and background where the record leaves them empty; for a class rule
// (regle_classe) the colour and decoration too; for a link state the
// decoration is "underline" and the colour the base one where empty.
fiche_format completer_par_regles_base(const EtatAncienProjet& ancien, bool regle_classe,
                                       const fiche_format& fiche);

// Makes or updates the style of one selector of the sheet (lower case) from
// its rule's declarations: a class rule gives a style, "body" the main style,
// a link pseudo-class the style's link-state list; any other selector
// ("#cassora", "td", "#cassora img") makes nothing.
void creer_style_ancienne_regle(ProjetAnalyse& projet, PageAnalyse& page,
                                std::string_view selecteur, fiche_format& format_declare);

}  // namespace cassora
