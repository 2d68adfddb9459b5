// One property change applied to the styles of an element, and the small
// operations it relies on: the link-state list of a link style and its two
// parts (the grouping keys of links use them), the link-state values the edit
// panel shows, and the choice of a styles-list row that holds a style of the
// shown page.
//
// Property codes of a change (the edit panel and the colour picker send them):
//   1 color, 2 font-weight, 3 font-style, 4 text-decoration, 5 font-size,
//   7 font-family, 8 background-color; any other code changes no property.
// A link style takes codes 1 to 4 in its link-state list (CUMULGISC) instead
// of its fields, in the link state chosen on the inspector page.
//
// Link states, as the inspector page's radios number them: 0 all four,
// 1 link, 2 active, 3 hover, 4 visited (5: no radio checked).
//
// The widget side (the selected row, the undo record, the commands) is in
// views/edition_elements.h; here only the registry is changed.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "styles/codes_proprietes.h"
#include "styles/fiches_texte.h"
#include "styles/style.h"

namespace cassora {

// The CSS name of a property code ("color" ...); empty for a code that
// changes nothing.
std::string nom_css_propriete(std::int16_t code);

// ---- Link-state list ------------------------------------------------------------

// The list with the values named by the state code set to `valeur`:
//   0        property p in all four states (values p, p+3, p+6, p+9);
//            p = 0 weight, 1 slant, 2 decoration, anything else sets nothing
//   1 to 4   property p in one state: value 3 * state + p - 3
//   12 to 15 that one colour value
//   100      the four colours, values 12 to 15
//   other    nothing.
// The list is always given back as 16 values each followed by "**" (a short
// list gets empty values for the missing ones).
std::string modifier_valeur_etats_lien(std::string_view liste, std::string_view valeur,
                                       int indice_propriete, int code_etat);

// The state code of the colour of a chosen link state: link 14, active 12,
// hover 13, visited 15, all four 100; any other state -1 (sets nothing).
int code_couleur_etat_lien(std::int16_t etat);

// The two parts of a link-state list: texte_a = the twelve weight, slant and
// decoration values joined by "**" (no marker at the end), texte_b = the four
// colours, each followed by "**". The list is cut by position, so a colour
// that is not in #RRGGBB form (empty, "TRANSPARENT") splits the same way.
fiche_deux_textes scinder_etats_et_couleurs_lien(std::string_view liste);

// ---- Grouping keys ------------------------------------------------------------------

// The grouping key of a style under a criterion 1 to 5 (critere::); the empty
// text for any other criterion. Parts are joined without separators:
//   1 style     T640 POLICE CUMULGISC GRAS ITALIQUE SOULIGNE COULEUR COULEUR_BG
//   2 couleur   COULEUR COULEUR_BG; a link style: the colour part of its
//               link-state list (texte_b above), then COULEUR_BG
//   3 police    POLICE lower-cased (the only criterion that folds case)
//   4 taille    T640
//   5 gisc      GRAS ITALIQUE SOULIGNE; a link style: the weight, slant and
//               decoration part of its list (texte_a above)
// A link style is one with a non-empty CUMULGISC. The elements of the styles
// list, the hover comparison, the Local-mode rows and the key a change gives
// (modifier_propriete_styles) all come from here.
std::string cle_regroupement_style(const style& s, std::int16_t critere);

// ---- The change -------------------------------------------------------------------

// What a change did, for the undo record and the styles-list row.
struct ResultatModification {
  // At least one link style was changed through its link-state list.
  bool lien_modifie = false;
  // CSS name of the last style handled (" x4" after it for a link-state change).
  std::string action;
  // The changed value of the last style handled, before and after (the whole
  // CUMULGISC for a link-state change).
  std::string valeur_avant;
  std::string valeur_apres;
  // Each named style's value before and after, in the order of the names
  // (empty for a name not in the registry): what undo and redo give back.
  std::vector<std::string> valeurs_avant;
  std::vector<std::string> valeurs_apres;
  // The link state read for the last link-state change.
  std::int16_t etat_lien = 0;
  // The grouping key of the last style handled (cle_regroupement_modifiee).
  std::string cle_regroupement;
  // The last style handled; null when no name was found in the registry.
  ref_style dernier_style;
};

// Changes every named style (names without their dot, looked up in
// dico_styles; an unknown name is passed over) by the code: the value is
// stored as it is. A link style's codes 1 to 4 ask `lire_etat_lien` for the
// chosen link state (0 to 4) each time. Each changed style moves to the end of
// the registry. `critere_style`: the mode groups by style (criterion 1), so the
// key is the full criterion-1 key whatever the property.
//
// The key is the style's grouping key under the criterion whose property
// changed (colour and background 2, weight/slant/decoration 5, size 4), with
// three departures: a link style's colour change keys on the colour part
// alone (without COULEUR_BG), a background set to exactly "transparent" keys
// on COULEUR alone (in both cases the key matches no other element, so the
// change never regroups the list), and a family change keys on POLICE as
// given, not lower-cased (the list's row search ignores case).
ResultatModification modifier_propriete_styles(EtatStyles& styles,
                                               const std::vector<std::string>& noms,
                                               std::int16_t code, const std::string& valeur,
                                               bool critere_style,
                                               const std::function<std::int16_t()>& lire_etat_lien);

// What the grouping-value column of the selected row shows after a change of
// the code on the style; none when the row keeps its text (a link style's
// colour, weight, slant or decoration).
std::optional<std::string> texte_colonne_valeur(const style& s, std::int16_t code);

// ---- Link-state values for the edit panel ------------------------------------------

// Weight, slant, decoration and colour (without its first character, the "#")
// of a link state of a link-state list. State 0: each value when it is the
// same in the four states, else empty (colours compared without their first
// character); state 5 or any other: all empty.
struct ValeursEtatLien {
  std::string graisse;
  std::string style_police;
  std::string decoration;
  std::string couleur;
  bool operator==(const ValeursEtatLien&) const = default;
};
ValeursEtatLien valeurs_etat_lien(std::string_view liste, std::int16_t etat);

// The first checked radio among the five of the inspector page (0 all four,
// 1 to 4 the states); 0 when none is checked or the page has none.
std::int16_t premier_bouton_coche(bool presents, const std::array<bool, 5>& coches);

// ---- Keeping a row of the shown page ------------------------------------------------

// One row of the styles list as the choice reads it.
struct LigneElement {
  std::string tag;             // the row's Tag (the element's grouping key)
  std::string styles_element;  // the element's keys with their dot, each + "**"
};

// The remembered row's tag to keep: `etiquette` when the first row with that
// tag holds a style of the page (one of its keys followed by "*" occurs in
// `styles_de_page`, case ignored), else the tag of the first row that holds
// one, else `etiquette` unchanged. An empty `etiquette` stays empty.
std::string etiquette_ligne_de_page(const std::vector<LigneElement>& lignes,
                                    std::string_view styles_de_page, const std::string& etiquette);

}  // namespace cassora
