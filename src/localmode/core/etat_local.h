// State of Local page mode that the views, the editing tools and the working
// modes read and set, and the Local mode's own tables: the elements of the
// shown page with their class history, the selection, the editing session
// and its temporary styles.
//
// One instance for the program (`etat_local()`). Flags the Local mode shares
// with older code are 16-bit -1 (true) / 0 (false); the rest are bools.
// The history's level counters (niveaux_historique_page, niveaux_annules_page)
// live with the Undo and Redo commands (mainwindow/commandes_contextuelles.h)
// and are handed to the table operations here.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "styles/dictionnaire.h"
#include "styles/fiches_texte.h"
#include "styles/style.h"

namespace cassora {

// One element (text run span or link) of the page shown in Local mode.
struct fiche_element_page {
  // The element's id attribute ("l_12lf", "l_3bf", "l_7af").
  std::string id_element_page;
  // Its class, without the dot, at each level of the class history; entry 0
  // is the class as loaded. Holds at least niveaux_historique_page entries.
  std::vector<std::string> classes_niveaux;
  // Length of its text as decimal text.
  std::string volume_element_page;
  // The class the page file holds for it: the level-0 class at the load,
  // the saved level's class after each save. The save searches the page
  // texts with it, so that a second save finds what the first one wrote.
  std::string classe_ecrite;
};

// Link-state entries of a CUMULGISC list (16 values).
using table_etats_lien = std::array<std::string, 16>;

struct EtatLocal {
  // ---- Session ----
  // -1 while a selection session is open.
  std::int16_t session_locale_active = 0;
  // -1 from the opening of a session to its end (a mouse-up then ends it).
  std::int16_t session_locale_ouverte = 0;
  // A mouse-up of the page is being handled; another one came meanwhile and
  // waits for it.
  bool relache_en_cours = false;
  bool relache_en_attente = false;
  // -1 once an edit or Apply the Style changed the selection in this session:
  // its end commits.
  std::int16_t session_locale_modifiee = 0;
  // -1 after a property edit not followed by Apply the Style: the session's
  // end refreshes the styles list.
  std::int16_t edition_locale_en_attente = 0;
  // -1 each time a selection is analysed (the edit panel's colour buttons
  // read and clear it).
  std::int16_t nouvelle_selection_locale = 0;
  // The kind of the Local selection (0 none, 1 text, 3 text and links,
  // 4 links) and whether a session's panel was prepared for it (-1).
  std::int16_t genre_selection = 0;
  std::int16_t selection_locale_valide = 0;
  // -1 while the page edited in Local mode has class changes not yet saved.
  std::int16_t page_locale_modifiee = 0;

  // ---- Selection ----
  // The selected elements in page order: texte_a the id, texte_b its class
  // (without dot) as the last pass over them left it.
  std::vector<fiche_deux_textes> selection_elements;
  // The class all selected elements carry; empty when they differ.
  std::string classe_commune_selection;

  // ---- Edits ----
  // -1: edits go to the link elements of the selection; 0: to its text.
  std::int16_t mode_lien_local = 0;
  // Link state the edits go to: 0 all four, 1 active, 2 hover, 3 link,
  // 4 visited.
  std::int16_t etat_lien_local = 0;
  // Entries of the last link edit; "0" keeps the element's own value.
  table_etats_lien table_etats_lien_locale{"0", "0", "0", "0", "0", "0", "0", "0",
                                           "0", "0", "0", "0", "0", "0", "0", "0"};
  // The edit template: only COULEUR, GRAS, ITALIQUE, SOULIGNE, T640, POLICE,
  // COULEUR_BG and CUMULGISC are used; empty keeps the element's value.
  style style_edition_locale;
  // Temporary styles of the open session, ".T0", ".T1", ... -> style.
  dictionnaire<ref_style> dico_styles_provisoires;

  // ---- Page elements ----
  // The elements of the shown page, in page order.
  std::vector<fiche_element_page> tableau_elements_page;
  // "." + level-0 class -> total volume (decimal text) of its elements, as
  // the page file stands (load, then each save).
  dictionnaire<std::string> dico_volumes_classes;
};

EtatLocal& etat_local();

// The Local mode's page state back to nothing (no page shown): elements,
// selection, session and temporary styles emptied, flags cleared.
void vider_etat_local(EtatLocal& etat);

}  // namespace cassora
