// State of the style views: the elements shown in the styles list, the
// highlight palette, the grouping criteria, the remembered rows, the preview's
// navigation guard and the Global Hover state.
//
// An element is one row of the styles list: a group of styles that share one
// grouping key under the criterion of the mode. One instance for the program
// (`etat_vues()`); the views own it, the editing tools and the Local mode read
// and set the fields their comments name.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "styles/codes_proprietes.h"  // the grouping criteria (critere::)
#include "styles/dictionnaire.h"

namespace cassora {

// One row of the styles list.
struct fiche_element {
  // "Elément " (string 110 of the interface language) and a number; also the
  // row's key. UTF-8.
  std::string libelle_element;
  // Highlight colour, "#" and six hexadecimal digits.
  std::string couleur_element;
  // -1 when the row is checked and its styles are highlighted, else 0.
  std::int16_t element_coche = 0;
  // Sum of the VOLUMEOCTETS of its styles.
  double volume_element = 0;
  // Its style keys (with their dot), each followed by "**".
  std::string styles_element;
  // The grouping key its styles share.
  std::string cle_element;
};

// One row of the order table: an element's volume, taken when the table was
// built, and its position in dico_elements (its index in tableau_elements).
struct ligne_ordre {
  double volume = 0;
  std::int32_t index = 0;
  bool operator==(const ligne_ordre&) const = default;
};

struct EtatVues {
  // ---- Elements (one per row of the styles list) ----
  std::vector<fiche_element> tableau_elements;
  // libelle_element -> index in tableau_elements, in insertion order.
  dictionnaire<std::int32_t> dico_elements;
  // The work record: the element last read with lister_styles_element.
  fiche_element element_courant;
  // Order of the elements, largest total volume first; the styles list is
  // filled in this order (see ligne_ordre).
  std::vector<ligne_ordre> ordre_elements;
  // Highlight colours: entries 0 to 99 given to the elements in order
  // (filled when the main window loads); entry 100 stays empty.
  std::array<std::string, 101> palette_surlignage;

  // ---- Criteria and remembered rows ----
  std::int16_t critere_liste = critere::aucun;   // Global by List
  std::int16_t critere_survol = critere::aucun;  // Global Hover
  // Link state chosen on the inspector page: 0 all four, 1 link, 2 active,
  // 3 hover, 4 visited, 5 none checked.
  std::int16_t etat_lien_choisi = 0;
  // Tag of the remembered styles-list row (Global by List); rows are looked
  // up by it compared lower-cased.
  std::string etiquette_ligne_choisie;
  // Local mode: the Tag of the row last clicked or selected, without its
  // first character ("D").
  std::string classe_ligne_choisie;
  // Local mode: the class, without its dot, that Apply the Style puts on the
  // selection.
  std::string classe_a_appliquer;
  // Result of the last regrouping or refill of the styles list; 0 = failure.
  std::int16_t resultat_regroupement = -1;
  // The new grouping key of the element changed by the last property change.
  std::string cle_regroupement_modifiee;
  // Global Hover: the item text of the first row after the list was regrouped
  // and checked at a freeze.
  std::string texte_ligne_survol;

  // ---- Check states ----
  // One "0"/"1" per row of the styles list, in row order.
  std::string etat_coches;
  // The mode and criterion under which etat_coches was taken.
  std::string signature_etat_coches;
  // -1 while the styles list shows no check boxes.
  std::int16_t cases_a_cocher_bloquees = 0;

  // ---- Inspector page ----
  // Whether the inspector page last loaded offers the five link-state radio
  // inputs (all four, link, active, hover, visited), and their checked
  // states as read at the last reading.
  bool boutons_etat_lien_presents = false;
  std::array<bool, 5> boutons_etat_lien{};

  // ---- Preview ----
  // 1 once a document has completed: the preview then refuses every
  // navigation outside Navigation mode until the program sets it to 0.
  std::int16_t navigation_bloquee = 0;
  // -1 lets the next navigation go to the document already shown.
  std::int16_t recharger_apercu = 0;

  // ---- Global Hover ----
  // -1 while the highlight follows the pointer.
  std::int16_t survol_actif = 0;
  // -1 while a hover style is frozen for editing.
  std::int16_t survol_fige = 0;
  // NOM (with its dot) of the hover style; empty when none.
  std::string style_survole;
  // A copy of the hover highlight colour ("#" and six hexadecimal digits);
  // empty until the colour picker sets it. The colour itself is the
  // preference preferences().couleur_survol (app/core/preferences.h), which
  // the styles list reads.
  std::string couleur_survol;
};

EtatVues& etat_vues();

}  // namespace cassora
