// The element table of the page shown in Local mode and its class history.
//
// The element list is one text: for every element in page order its id, "#",
// its class without the dot, "*", its volume as decimal text and the micro
// sign (UTF-8), e.g. "l_1bf#style3*12µl_2lf#style7*40µ".
//
// History: L levels (niveaux_historique_page), U of them undone
// (niveaux_annules_page); the page shows level c = L - U - 1, level 0 is the
// page as loaded. The counters belong to the Undo and Redo commands and are
// passed in. Every element holds at least L classes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "localmode/core/etat_local.h"
#include "styles/dictionnaire.h"
#include "styles/fiches_texte.h"

namespace cassora {

// Verbs: lire_ parses, ecrire_ builds a text, classe_ reads a record.

// Parses an element list. A last entry without its "*" or micro sign takes
// the rest of the text for the missing fields (the program never writes one).
std::vector<fiche_element_page> lire_trace_elements(std::string_view trace);

// The element list of the table at level `niveau`.
std::string ecrire_trace_elements(const std::vector<fiche_element_page>& table,
                                  std::int16_t niveau);

// The class of an element at a level; empty when the record has no such level.
const std::string& classe_niveau(const fiche_element_page& fiche, std::int16_t niveau);

// A volume text as a whole number (0 when it is not a number).
std::int64_t lire_volume(std::string_view volume);

// "." + class -> total volume of its elements, by the classes the page file
// holds (classe_ecrite), in order of first use.
dictionnaire<std::string> calculer_volumes_classes(const std::vector<fiche_element_page>& table);

// Load of the table: the elements of the list with one level, the selection
// and the volumes reset; L = 1, U = 0.
void charger_table_elements(EtatLocal& etat, std::string_view trace, std::int16_t& niveaux,
                            std::int16_t& annules);

// Opens a level: the undone levels are dropped, the new level starts as a
// copy of the level shown; U = 0.
void ouvrir_niveau_historique(std::vector<fiche_element_page>& table, std::int16_t& niveaux,
                              std::int16_t& annules);

// The first element with that id gets the class at level L - 1; an unknown
// id changes nothing.
void fixer_classe_niveau_courant(std::vector<fiche_element_page>& table, std::int16_t niveaux,
                                 const std::string& classe, const std::string& id);

// The elements whose class at `niveau` differs from their class at
// `niveau_quitte`: texte_a the id, texte_b the class at `niveau`.
std::vector<fiche_deux_textes> changements_de_niveau(const std::vector<fiche_element_page>& table,
                                                     std::int16_t niveau,
                                                     std::int16_t niveau_quitte);

// The page's style list at a level: "." + class + "*" for every distinct
// class, in order of first use.
std::string ecrire_styles_de_page(const std::vector<fiche_element_page>& table,
                                  std::int16_t niveau);

// Index of the first element with that id (exact), or -1.
std::int32_t chercher_element_page(const std::vector<fiche_element_page>& table,
                                   std::string_view id);

}  // namespace cassora
