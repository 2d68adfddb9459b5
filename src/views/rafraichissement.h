// The styles list on screen after a change: check states, the grouping
// criterion, the regrouping refresh and the choice of the current row.
//
// Every change of styles or criterion ends in regrouper_et_rafraichir_styles:
// with its regroup flag it rebuilds the elements and refills the list (the
// global modes), with its reselect flag it selects the remembered element
// again, shows it in the inspector page and scrolls the preview to it. A
// refill that gives the list no row is a failed regrouping (0), which the
// callers end with the fatal exit.
//
// Flags are the program's 16-bit truth values: -1 yes, 0 no.
#pragma once

#include <QString>
#include <cstdint>

namespace cassora {

// Removes (-1) or restores (0) the check boxes of the styles list; the
// columns are fitted again after a change only.
void bloquer_cases_a_cocher(std::int16_t valeur);

// Reads the check state of every row into etat_coches ("1" checked, "0" not,
// one a row) and the mode and criterion into signature_etat_coches.
void relever_elements_coches();

// Checks (non-zero) or unchecks (0) every element and row under the busy
// state, then rebuilds the preview's highlight.
void cocher_tous_elements(std::int16_t valeur);

// Element highlighting commands: 5 check all, 6 uncheck all, 7 the colour
// picker on the selected element's highlight colour.
void gerer_surlignage(std::int16_t code);

// -1 enables, 0 disables the highlight-colour commands of the selected item.
void activer_couleur_surlignage(std::int16_t valeur);

// Grouping criterion index 0 to 4 (criterion index + 1) in the global modes:
// stored, regrouped, every element unchecked. Other indexes keep the
// criterion and still regroup; other modes do nothing.
void choisir_critere_regroupement(std::int16_t index);

// The refresh after a change of styles or criterion; -1 done, 0 when the
// refilled list received no row.
std::int16_t regrouper_et_rafraichir_styles(std::int16_t regrouper, std::int16_t reselectionner,
                                            std::int16_t ligne_memorisee);

// Regroups and checks every element (Global Hover freeze, undo and redo);
// 0 when the regrouping failed.
std::int16_t regrouper_et_cocher_tout();

// Selects the row of the remembered element (the first row when none
// matches) and answers its Key; empty with an empty list.
QString selectionner_element_courant();

// Lets pending events run, scrolls the selected row into view, repaints.
void montrer_element_selectionne();

// Enables the grouping tools of the mode.
void activer_outils_regroupement();

// Ticks the check box of row n (1-based).
void recocher_ligne(std::int32_t ligne);

// Fills the entries of the service tables that the elements, the styles list
// and this refresh answer (views, working modes, main window, page pass).
void inscrire_services_liste_styles();

}  // namespace cassora
