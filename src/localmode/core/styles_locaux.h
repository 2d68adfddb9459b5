// The styles of Local page mode on the texts: the link-state table of the
// edits, the temporary styles an edit gives the selected elements, the
// commit that turns them into permanent styles of the page, and the page's
// classes unknown to the site's styles.
//
// Style keys carry their dot (".style12", ".T0"); classes do not. Temporary
// keys are ".T" and a number, permanent keys "." + radical_nom_style + a
// number. Property codes: 1 color, 2 font-weight, 3 font-style,
// 4 text-decoration, 5 font-size, 7 font-family, 8 background-color.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "localmode/core/etat_local.h"
#include "styles/dictionnaire.h"
#include "styles/fiches_texte.h"
#include "styles/style.h"

namespace cassora {

// Link states of the Local edits (etat_lien_local).
namespace etat_lien {
inline constexpr std::int16_t tous = 0;
inline constexpr std::int16_t actif = 1;
inline constexpr std::int16_t survol = 2;
inline constexpr std::int16_t lien = 3;
inline constexpr std::int16_t visite = 4;
}  // namespace etat_lien

// All 16 entries "0", then the value into the entries of the code and the
// state (all four states for etat_lien::tous). Codes outside 1..4 and states
// outside 0..4 write nothing.
void ecrire_table_etats_lien(table_etats_lien& table, std::int16_t etat, std::int16_t code,
                             const std::string& valeur);

// The link-state list with every entry of the table that is not "0" put in:
// 16 values, each followed by "**".
std::string fusionner_etats_lien(const table_etats_lien& table, const std::string& liste);

// Empties the eight fields of the edit template (style_edition_locale): an
// empty field leaves the element's own value.
void vider_gabarit(EtatLocal& etat);

// Puts one property edit into the template (all eight fields emptied first)
// or, for a link colour, weight, style or decoration, into the link-state
// table. Weight, style and decoration values are lower-cased.
void preparer_gabarit(EtatLocal& etat, std::int16_t code, const std::string& valeur);

// The style an element of class `classe` now has: the temporary styles, then
// the site's, then the page's; the last that holds ".classe" wins. Null when
// none does.
ref_style style_courant_element(const EtatLocal& etat, const std::string& classe);

// The key of the style that equals the element's current style with the
// template (or the link-state table, link flag on) applied: an existing
// style of that formatting (dico_signatures), or a new temporary style
// ".T<n>" entered in dico_styles_provisoires and dico_signatures.
std::string cle_style_modifie(EtatLocal& etat, const std::string& classe);

// The next free permanent key: "." + radical + n from the number of site
// styles + 1 up, skipping what nouveau_nom_style skips (the site's keys and
// the interface names in use), the page's keys (lower case) and the keys
// this commit already gave.
std::string nom_style_definitif(const EtatLocal& etat);

// The page shown has class changes to save, and so has the project.
void marquer_page_modifiee(EtatLocal& etat);

// The commit of an editing session, on the tables: opens a history level,
// gives every temporary class of the selection a permanent key, records the
// selection's classes at the new level and moves the new styles into the
// page's styles. When any element's class differs from the level before,
// the page and the project are marked modified. Answers the (id, class)
// pairs to set in the live page; nothing (false) when the session changed
// nothing.
bool valider_session(EtatLocal& etat, std::int16_t& niveaux, std::int16_t& annules,
                     std::vector<fiche_deux_textes>& classes_a_poser);

// Adds to dico_styles_page every class of the level just opened that neither
// the site's nor the page's styles hold, with its temporary style.
void ranger_styles_session(EtatLocal& etat, std::int16_t niveaux);

// "." + class of the level shown -> the page's style, for the classes the
// site's styles do not hold, in order of first use.
dictionnaire<ref_style> recenser_classes_page(const EtatLocal& etat, std::int16_t niveau);

// The rows of Local mode group by style: their key is
// cle_regroupement_style(s, critere::style) (styles/proprietes_styles.h).

}  // namespace cassora
