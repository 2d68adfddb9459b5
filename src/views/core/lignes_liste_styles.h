// The rows of the styles list as texts: what each column shows for each
// element, and the column headers, by working mode and criterion.
//
// The styles list widget (views/liste_styles.h) puts these rows on screen;
// the choices live here so that they test without a display.
//
// Two layouts. The style layout (Local mode, and the global modes grouping by
// style) shows the style name, then the share; the group layout shows the
// share, then the value the styles share (colour, font, size, B I U).
#pragma once

#include <QChar>
#include <QString>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "site/core/analyse_programme.h"
#include "styles/style.h"
#include "views/core/etat_vues.h"

namespace cassora {

// Fill kinds of the styles list.
namespace genre_remplissage {
inline constexpr std::int16_t liste = 1;   // Global by List: every element
inline constexpr std::int16_t survol = 2;  // Global Hover: the hover style's group only
inline constexpr std::int16_t local = 3;   // Local mode: every element, Tag "D" + key
}  // namespace genre_remplissage

// One row, as the fill writes it.
struct ligne_liste_styles {
  std::string cle;          // Key: the element's label
  std::string tag;          // Tag: the grouping key ("D" + key in Local mode)
  std::string sous_item_1;  // column 1 (SubItems(1))
  std::string sous_item_2;  // column 2 (SubItems(2))
  std::string couleur;      // the element's colour: its swatch key
  bool operator==(const ligne_liste_styles&) const = default;
};

// The criterion of a working mode: critere_liste in Global by List,
// critere_survol in Global Hover, 1 in Local mode, 0 otherwise.
std::int16_t critere_du_mode(const EtatVues& vues, std::int16_t mode);

// True when the list shows the style layout in this mode.
bool disposition_par_style(const EtatVues& vues, std::int16_t mode);

// Headers of the three columns (the first always empty), in the interface
// language.
std::array<QString, 3> entetes_liste_styles(const EtatVues& vues, std::int16_t mode);

// The grouping value of a style for the group layout (criteria 2 to 5);
// empty for another criterion.
std::string valeur_regroupement(const style& s, std::int16_t critere);

// The name the style layout shows for a style: its family's group interface
// name when it has a family (the family record is left in
// etat_familles().repere_famille), else its interface name (its NOM when it
// has none); one leading "." removed; " L" after a link style's name.
std::string nom_style_affiche(const style& s);

// Builds the rows of a fill, in the order of ordre_elements. Kind 2 lists only
// the elements of the hover style's group and gives each of them the hover
// colour and the checked state in tableau_elements. element_courant ends on
// the last listed element. `separateur` is the user's decimal separator.
std::vector<ligne_liste_styles> lignes_liste_styles(EtatVues& vues, const RegistreStyles& registre,
                                                    double volume_total, std::int16_t mode,
                                                    std::int16_t genre,
                                                    const std::string& couleur_survol,
                                                    QChar separateur);

// Whether an element of a "**" style list is named in a page's style list
// ("*" + keys each followed by "*"), letter case ignored.
bool element_present_page(const std::string& styles_element, const std::string& styles_de_page);

}  // namespace cassora
