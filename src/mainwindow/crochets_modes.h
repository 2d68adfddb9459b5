// What the working modes ask of the other parts of the program.
//
// A mode set-up shows the site window, regroups the styles, fills the lists,
// shows a page, offers to save a Local-mode page; the no-site state clears the
// project state of the site windows, the views and the Local mode. Those parts
// fill their entries here when they are built (before the main window is
// created). An empty entry means that its part is not there yet: the step is
// passed over, and what the step would have shown or cleared does not exist.
// Entries answering a question say what an empty entry counts as.
//
// The main window's own services (column fitting, band layout, the preview's
// navigation) are in services_principaux.h; the sort-button tooltips of the
// styles window in app/configuration.h (textes_fenetres_outils).
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

namespace cassora {

// The undo history of a global mode as the Undo and Redo commands read it.
struct EtatHistorique {
  std::int32_t nombre_entrees = 0;   // entries in the history
  std::int32_t niveaux_annules = 0;  // entries currently undone
};

struct CrochetsModes {
  // ---- Site projects ----
  // Shows the site window without waiting (mode 1).
  std::function<void()> afficher_fenetre_site;
  // The start page chosen in the site window, relative to the site root
  // (`page_depart`); empty entry: no start page.
  std::function<QString()> page_depart;
  // The no-site state's share of the site windows: `nombre_anciennes_feuilles`,
  // `profondeur_liste_site`, `parties_dossier_sortie`,
  // `enregistrer_sous_depuis_fermeture` and `quitter_apres_enregistrement`
  // set to 0 or emptied, `projet_modifie` false, `projet_enregistre` 0, the
  // start page (`page_depart` and its work-folder path) forgotten.
  std::function<void()> effacer_etat_site;
  // Whether the open project has unsaved changes; empty entry: none.
  std::function<bool()> projet_modifie;
  // Before the program ends on an unsupported display: asks whether to save
  // the modified project (text 914) and saves it when the answer is Yes.
  // False when the save goes on in the save-as window, which ends the program
  // once it has saved: the program must not end now.
  std::function<bool()> proposer_enregistrement_avant_fin;

  // ---- Views and preview ----
  // Loads (once) the three dockable tool windows and the preview browser
  // window, so that the window records can be applied to them.
  std::function<void()> charger_fenetres_outils;
  // `recharger_apercu` = -1: the preview may load the page it shows again.
  std::function<void()> autoriser_rechargement_apercu;
  // Asks whether to save the page edited in Local mode; ends by applying the
  // Local toolbar set of the styles window.
  std::function<void()> proposer_sauvegarde_page_locale;
  // Leaving the page shown in Local mode: an open editing session is ended
  // (committed), then the save question is asked. Nothing outside Local mode.
  std::function<void()> quitter_page_locale;
  // Refills the styles list for the current criterion and enables the
  // grouping tools.
  std::function<void()> activer_outils_regroupement;
  // `critere_liste` (Global by List) or `critere_survol` (Global Hover) set
  // to 1 (by style) when it is 0.
  std::function<void()> initialiser_critere_liste;
  std::function<void()> initialiser_critere_survol;
  // Rebuilds the elements and the styles list (regroup flag), selects the
  // current element again (reselect flag) and shows it; 0 when the list
  // received no row.
  std::function<std::int16_t(std::int16_t regrouper, std::int16_t reselectionner,
                             std::int16_t defiler)>
      regrouper_et_rafraichir_styles;
  // Fits the columns of the styles list.
  std::function<void()> ajuster_colonnes_liste_styles;
  // `survol_fige` = 0: no hovered element frozen.
  std::function<void()> liberer_survol_fige;
  // Writes and shows the "No Hover Style" inspector page.
  std::function<void()> ecrire_page_aucun_style_survole;
  // Global Hover back to no hover style chosen (locks the edit panel).
  std::function<void()> reinitialiser_mode_survol;
  // Fills the page list with every new, modified and not modified page.
  std::function<void()> remplir_liste_toutes_pages;
  // Shows a page (relative name) in the preview; -1 when it is shown, 0 when
  // loading it failed (the project is then closed).
  std::function<std::int16_t(const QString& page)> afficher_page_navigateur;
  // Rebuilds the styles list for Local mode.
  std::function<void()> reinitialiser_liste_styles_locale;
  // Checks (-1) or unchecks (0) every element of the styles list.
  std::function<void(std::int16_t etat)> cocher_tous_elements;
  // Fills the page pickers Combo2 and Combo3.
  std::function<void()> remplir_combos_pages;
  // Empties `dico_elements`.
  std::function<void()> effacer_elements;
  // Navigates the styles window's browser to a file; errors ignored.
  std::function<void(const QString& chemin)> naviguer_navigateur_styles;

  // ---- Local page mode ----
  // Rebuilds the preview's live style sheet, with highlight backgrounds (-1)
  // or without (0).
  std::function<void(std::int16_t surlignage)> reconstruire_feuille_dynamique;
  // `genre_selection` and `selection_locale_valide` set to 0: no selection.
  std::function<void()> effacer_selection_locale;
  // The no-site state's share of Local mode: `page_locale_modifiee` = 0,
  // `classe_a_appliquer` emptied.
  std::function<void()> effacer_etat_local;

  // ---- Style editing tools ----
  // `historique_a_reprendre` = -1: the next undo record of the mode starts
  // from no undone entry.
  std::function<void()> marquer_historique_a_reprendre;
  // The history of a global mode (2 Global by List, 8 Global Hover); empty
  // entry: no entries.
  std::function<EtatHistorique(std::int16_t mode)> lire_historique;

  // ---- Dock manager ----
  // Moves the named window, or every loaded one for "all", to its record and
  // sizes both dock bands.
  std::function<void(const QString& nom)> appliquer_fiches_fenetres;

  // ---- Start-up ----
  // The fatal exit of a processing step: the message "Internal error during
  // postprocessing. End of this project." and the project closed.
  std::function<void()> fermer_projet_sur_erreur;
  // Whether the display will do, without acting on it; empty entry: the
  // primary screen read as start-up reads it.
  std::function<bool()> affichage_suffisant;
  // The display check that ends the program on an unsupported display
  // (false then); empty entry: start-up's `verifier_affichage`.
  std::function<bool()> verifier_affichage;
};

CrochetsModes& crochets_modes();

}  // namespace cassora
