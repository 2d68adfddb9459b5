// What the Local page mode offers the views and the editing tools.
//
// Filled by the Local mode when it is built, before the main window exists;
// an empty entry: the caller passes over the step. The entries the working
// modes and the main window call are in mainwindow/crochets_modes.h
// (reconstruire_feuille_dynamique, effacer_selection_locale,
// effacer_etat_local), mainwindow/services_principaux.h
// (selectionner_toute_la_page, appliquer_style_choisi) and
// mainwindow/commandes_contextuelles.h (annuler_retablir_niveau_local,
// rafraichir_styles_de_page).
//
// The preview's document: every script of the program runs in
// QWebEngineScript::ApplicationWorld. The preview window's event script keeps
// the element the pointer entered last in Local mode in
// `window.cassoraSousSouris` of that world.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace cassora {

struct ServicesLocal {
  // A page has loaded in the preview in Local mode: the element table, the
  // selection and the class history start afresh from trace_elements.
  std::function<void()> charger_table_elements;
  // A page has loaded in modes 2, 3 and 8: the live style sheet is created
  // after the page's own sheets (empty).
  std::function<void()> creer_feuille_apercu;
  // The preview's mouse-up in Local mode.
  std::function<void()> gerer_session_selection;
  // Ends the selection session (commit, refresh, panel cleared).
  std::function<void()> clore_session_locale;
  // Enables or disables Apply the Style by the selection and the chosen style.
  std::function<void()> activer_appliquer_style;
  // Writes the edited page back into the work folder; false when a file
  // could not be written (reported; the records are left as they were).
  std::function<bool()> ecrire_page_locale;
  // Brings the styles' volumes and page flags up to date after the write.
  std::function<void()> mettre_a_jour_volumes_styles;
  // One property edit (code and value) for the Local selection.
  std::function<void(std::int16_t code, const std::string& valeur)> modifier_propriete_selection;
};

ServicesLocal& services_local();

}  // namespace cassora
