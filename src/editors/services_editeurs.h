// What the style editing tools offer the views and the Local mode.
//
// The editing tools (edit panel, colour picker, undo window, font lists,
// standardise, composer, rename) fill these entries when they are built,
// before the main window exists. An empty entry: the caller passes over the
// step. The entries the main window calls (the picker, the rename and the
// standardise dialogs, the undo window) are in mainwindow/services_principaux.h
// and mainwindow/commandes_contextuelles.h.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace cassora {

struct ServicesEditeurs {
  // ---- Edit panel ----
  // Fills the edit panel from the first named style (names without dot).
  std::function<void(const std::vector<std::string>& classes)> remplir_panneau_depuis_style;
  // Shows a value in a row: 0 family, 1 style, 2 weight, 3 size, 10 the
  // decoration boxes. Rows 0 to 3 take the value lower-cased.
  std::function<void(std::int16_t ligne, const std::string& valeur)> afficher_valeur_panneau;
  std::function<void()> vider_panneau_edition;
  // Enables the rows the grouping criterion allows (1 all).
  std::function<void(std::int16_t critere)> activer_panneau_selon_critere;
  // Lays out the colour row by the panel width.
  std::function<void()> disposer_panneau_edition;
  // Loads (once) and registers the property editor window.
  std::function<void()> charger_editeur;

  // ---- Colour picker ----
  // The colour of the element of the selected styles-list row, chosen in the
  // picker ("#RRGGBB").
  std::function<void(const std::string& couleur)> modifier_nom_couleur_famille;
  // The picker's result for the standardise dialog (contexts 333 text
  // colour, 3330 link colour, 334 background): written into its value label.
  std::function<void(std::int16_t contexte, const std::string& couleur)> ecrire_couleur_uniformiser;

  // ---- Font lists ----
  // Refills the edit panel's font-family row.
  std::function<void()> remplir_polices_panneau;
  // Collects the unknown fonts of the site's styles.
  std::function<void()> recenser_polices_inconnues;
  // Rebuilds the font-to-styles map (after every style sheet write).
  std::function<void()> construire_dico_polices_styles;
  // Shows the font-list composer (the edit panel's font-list button).
  std::function<void()> afficher_composeur_polices;

  // ---- Undo ----
  // Applies k entries of historique_courant (code 1 undo, 0 redo); -1 done,
  // 0 when the regrouping failed.
  std::function<std::int16_t(std::int16_t code, std::int16_t nombre)> undo_redo_physique;
};

ServicesEditeurs& services_editeurs();

}  // namespace cassora
