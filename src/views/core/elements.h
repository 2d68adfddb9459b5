// Elements: the styles grouped under a criterion, as the styles list shows
// them, and the highlight palette that colours them.
//
// An element is a group of used styles that share one grouping key under the
// criterion in force (1 each style, 2 colours, 3 font family, 4 size, 5 bold/
// italic/underline). The elements are built from the style registry in its
// order, numbered in creation order ("Elément 1", "Elément 2", ...), coloured
// from the palette by their index, and put in volume order for the list.
//
// Every operation leaves in `element_courant` the record it read or wrote
// last, as the other views expect. Lookups by label are guarded: a label
// that dico_elements does not hold, or an index outside tableau_elements,
// reads as no element.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "styles/proprietes_styles.h"  // cle_regroupement_style
#include "styles/style.h"
#include "styles/valeurs_css.h"  // fiche_rgb, convertir_hexa_en_rgb
#include "views/core/etat_vues.h"

namespace cassora {

// Kinds of element building (`construire_elements`): the criterion comes
// from critere_liste, critere_survol, or is 1 (Local mode).
namespace genre_elements {
inline constexpr std::int16_t liste = 1;
inline constexpr std::int16_t survol = 2;
inline constexpr std::int16_t local = 3;
}  // namespace genre_elements

// The label prefix "Elément " (fixed string-table text 110, UTF-8).
std::string prefixe_element();
// The label of element number n (1-based): prefix followed by n.
std::string libelle_element_numero(std::int64_t numero);

// The grouping key of a style under a criterion: cle_regroupement_style
// (styles/proprietes_styles.h), the rule the registry change uses as well.

// The criterion a kind of building uses; 0 (no criterion) for other kinds.
std::int16_t critere_du_genre(const EtatVues& vues, std::int16_t genre);

// Palette colour of the element at index n: entry n, or from index 100 on
// the entry of n's last two decimal digits.
const std::string& couleur_palette(const EtatVues& vues, std::int32_t index);

// Empties dico_elements.
void vider_dico_elements(EtatVues& vues);

// Builds tableau_elements and dico_elements from the registry under the
// criterion of the kind. The caller empties dico_elements first. Styles
// with no volume or a blank NOM are left out; a style joins the first
// element of equal key (exact comparison), else starts a new one.
void construire_elements(EtatVues& vues, const RegistreStyles& registre, std::int16_t genre);

// Builds ordre_elements from dico_elements and sorts it, largest volume
// first. The sort is a selection sort that swaps, so the order of equal
// volumes depends on the rows between them (kept on purpose: the list shows
// rows in this order).
void trier_elements_par_volume(EtatVues& vues);

// Writes the 100 palette colours (entry 100 stays empty).
void remplir_palette_surlignage(EtatVues& vues);

// The colour of a palette text: convertir_hexa_en_rgb (styles/valeurs_css.h).

// Index of the element of a label in tableau_elements; none when dico_elements
// does not hold the label or its index is outside the table.
std::optional<std::int32_t> index_element(const EtatVues& vues, std::string_view libelle);

// The element's style names without their first character (the dot), in
// list order; the list stops at the first empty name. element_courant takes
// the element. An unknown label gives no name and leaves element_courant.
std::vector<std::string> lister_styles_element(EtatVues& vues, std::string_view libelle);

// The first style key (with its dot) of a "**" style list; empty when none.
std::string premier_style_element(std::string_view styles_element);

// True when two or more elements have cle_element equal to
// cle_regroupement_modifiee, letter case ignored. Stops at the second match;
// element_courant takes the last element examined.
bool cle_dans_plusieurs_elements(EtatVues& vues);

// True when the grouping key of the hover style (style_survole) under
// critere_survol equals the key exactly. False when there is no hover style.
bool style_correspond_au_groupe(const EtatVues& vues, const RegistreStyles& registre,
                                std::string_view cle);

// The element table cleared (the site analysis starts afresh): elements,
// their dictionary and the order table.
void reinitialiser_elements(EtatVues& vues);

}  // namespace cassora
