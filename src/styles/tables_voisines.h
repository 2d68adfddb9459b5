// Tables of other subsystems that the style registry reads: the Local page
// mode's own style tables and the style editing tools' font tables.
//
// They live here, beside the registry that reads them, so that the style
// model stays free of window code; Local mode and the editing tools fill
// them. Keys are exact; font keys are lower case.
#pragma once

#include <string>

#include "styles/dictionnaire.h"
#include "styles/style.h"

namespace cassora {

// Style tables of the page shown in Local mode.
struct TablesPageLocale {
  // Key (with its dot) -> style created on the page and committed; the link
  // test looks here after dico_styles.
  dictionnaire<ref_style> dico_styles_page;
  // Key (with its dot) -> style of the page's classes that are not in
  // dico_styles; the style lookup and the rename look here after dico_styles.
  dictionnaire<ref_style> dico_classes_page;
};

TablesPageLocale& tables_page_locale();

// Font tables of the style editing tools; key and item are the same lower-
// case family or family list.
struct TablesPolices {
  dictionnaire<std::string> dico_polices_installees;  // installed families
  dictionnaire<std::string> dico_listes_polices;      // the user's font lists
  dictionnaire<std::string> dico_polices_inconnues;   // used families neither of them knows
  // POLICE value -> NOMs of the styles using it (used or not), each followed
  // by "**", in registry order; rebuilt after every style sheet write.
  dictionnaire<std::string> dico_polices_styles;
};

TablesPolices& tables_polices();

// Rebuilds dico_polices_styles from every style of dico_styles.
void construire_dico_polices_styles(const EtatStyles& styles);

}  // namespace cassora
