// The services of other parts of the program that the main window calls.
//
// The main window's menu items and toolbar buttons are thin: each forwards to
// a procedure of the working modes, the site windows, the views, the editors
// or the options. Those parts fill their entries here when they are built
// (before the main window is created). An entry left empty means that its
// part is not there yet: the main window disables the commands that need it
// when it loads, and a command that still reaches an empty entry does nothing.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace cassora {

struct ServicesFenetrePrincipale {
  // ---- Working modes ----
  // The mode switch with a tab number 1 to 5 (File > Open asks for tab 1).
  std::function<void(std::int16_t onglet)> changer_mode_travail;
  // The routing of the mode tabs (source 0, index 1 to 5) and of the Mode
  // menu (source 1, index 0 to 3).
  std::function<void(std::int16_t index, std::int16_t source)> aiguiller_changement_mode;
  // The no-project state, entered at the end of the main window's Load.
  std::function<void()> remettre_mode_sans_site;

  // ---- Project ----
  std::function<void()> commande_fermer_projet;       // File > Close
  std::function<void()> commande_enregistrer_projet;  // File > Save, main toolbar button 1
  std::function<void()> afficher_enregistre_sous;     // shows the save-as window
  std::function<void()> commande_annuler;             // Edit > Undo, button 2
  std::function<void()> commande_retablir;            // Edit > Redo, button 3
  // The quit procedure; returns 1 to cancel the quit, 0 to let it go on.
  std::function<std::int16_t()> procedure_de_fermeture;

  // ---- Local mode ----
  std::function<void()> selectionner_toute_la_page;  // Edit > Select All
  std::function<void()> appliquer_style_choisi;      // Styles > Apply the Style

  // ---- List views of the site window and of the page list window ----
  std::function<void()> vue_liste_fichiers_site;
  std::function<void()> vue_details_fichiers_site;
  std::function<void()> vue_liste_pages;
  std::function<void()> vue_details_pages;

  // ---- Views and preview ----
  // Text size of the preview browser, 0 smallest to 4 largest.
  std::function<void(std::int16_t niveau)> zoomer_texte_navigateur;
  // Grouping criterion from the Sort Styles menu, index 0 to 4.
  std::function<void(std::int16_t index)> choisir_critere_regroupement;
  // Element highlighting: 5 check all, 6 uncheck all, 7 colour of the selected.
  std::function<void(std::int16_t action)> gerer_surlignage;
  // Removes (-1) or restores (0) the check boxes of the styles list.
  std::function<void(std::int16_t etat)> bloquer_cases_a_cocher;
  // Fills the 100-colour highlight palette (at the main window's Load).
  std::function<void()> remplir_palette_surlignage;
  // Preview browser commands; errors are the browser's to ignore.
  std::function<void()> apercu_precedent;
  std::function<void()> apercu_page_depart;  // the start page in the work folder
  std::function<void()> apercu_suivant;
  std::function<void()> apercu_actualiser;
  std::function<void(const QString& chemin)> naviguer_apercu_vers;
  // The text-tag count of a page of the page table, by its relative name;
  // none when the table holds no such page.
  std::function<std::optional<std::int32_t>(const QString& nom_page)> nombre_balises_texte_page;
  // The work folder (pages are previewed from it).
  std::function<QString()> dossier_travail;

  // ---- Tool windows and dialogs ----
  std::function<void()> disposition_par_defaut;        // View > Restore windows position
  std::function<void()> reorganiser_bandes;            // relayout of the dock bands
  std::function<void()> contenir_fenetres_flottantes;  // floating windows kept inside
  std::function<void()> ajuster_colonnes_liste_site;
  std::function<void()> ajuster_colonnes_liste_pages;
  std::function<void()> afficher_picolor;            // colour picker (context set first)
  std::function<void()> afficher_changer_nom_style;  // rename dialog
  std::function<void()> afficher_fusion;             // standardise dialog
  std::function<void()> afficher_configuration;      // options window
  std::function<void()> afficher_a_propos;           // about box
};

ServicesFenetrePrincipale& services_fenetre_principale();

}  // namespace cassora
