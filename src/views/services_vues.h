// What the style views offer the editing tools and the Local mode.
//
// The views (styles list, styles window, inspector page, preview, page list)
// fill these entries when they are built, before the main window exists; the
// editing tools and the Local mode call them. An empty entry means that its
// part is not there: the caller passes over the step (the answer of an empty
// entry is said where it matters).
//
// The services the main window and the working modes call are in
// mainwindow/crochets_modes.h and mainwindow/services_principaux.h; the views
// fill those entries too.
//
// Rows of the styles list `ListView1` (a QTreeWidget in report view, one
// top-level item per element): column 0 carries the check box, the colour
// swatch icon and an empty text; columns 1 and 2 are SubItems(1) and (2);
// the row's Key and Tag are item data of column 0 under the roles below.
#pragma once

#include <QString>
#include <Qt>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace cassora {

// Item data roles of the styles-list rows (column 0).
inline constexpr int role_cle_ligne = Qt::UserRole + 1;  // Key: libelle_element (QString)
inline constexpr int role_tag_ligne = Qt::UserRole + 2;  // Tag: the grouping key, "D" + key in Local mode (QString)

// The styles list of the styles window, or nullptr when it is not loaded.
QTreeWidget* liste_styles();
// Its selected row, or nullptr.
QTreeWidgetItem* ligne_styles_selectionnee();

struct ServicesVues {
  // ---- Elements and the styles list ----
  // Reloads element_courant from the element of that label and returns its
  // style names without their dot, in list order.
  std::function<std::vector<std::string>(const std::string& libelle)> lister_styles_element;
  // Empties and refills the styles list (1 Global by List, 2 Global Hover,
  // 3 Local); rows come back unchecked. False when it failed.
  std::function<bool(std::int16_t genre)> remplir_liste_styles;
  // Reads the checked state of every row into etat_coches.
  std::function<void()> relever_elements_coches;
  // Regroups, refreshes, reselects (each -1 or 0); -1 done, 0 failed.
  std::function<std::int16_t(std::int16_t regrouper, std::int16_t rafraichir,
                             std::int16_t reselectionner)>
      regrouper_et_rafraichir_styles;
  // Regroups and checks every element; 0 when the regrouping failed.
  std::function<std::int16_t()> regrouper_et_cocher_tout;
  // Selects the row of the remembered element and returns its Key.
  std::function<QString()> selectionner_element_courant;
  // Shows an element (by row key) in the inspector page, the edit panel and
  // the page list.
  std::function<void(const QString& cle)> afficher_element;
  std::function<void()> montrer_element_selectionne;
  // -1 enables, 0 disables the highlight-colour commands of the selected item.
  std::function<void(std::int16_t etat)> activer_couleur_surlignage;
  // Ticks the check box of row v (1-based) of the styles list.
  std::function<void(std::int32_t ligne)> recocher_ligne;

  // ---- Edits of the global modes and the inspector page ----
  // Applies a property code and value to the selected element.
  std::function<void(std::int16_t code, const std::string& valeur)> appliquer_modif_element;
  // Writes and shows the inspector page of one style (key with its dot).
  std::function<void(const std::string& cle_style)> ecrire_page_style;
  // Reads the inspector page's link-state radios into etat_lien_choisi and
  // shows that state of the link style in the edit panel.
  std::function<void()> lire_etat_lien_choisi;
  // Shows the chosen link state of the first named link style in the edit
  // panel (names without their dot).
  std::function<void(const std::vector<std::string>& noms)> afficher_etat_lien_panneau;
  // Index 0-4 of the first checked link-state radio of the inspector page;
  // 0 when none is checked or the page has none.
  std::function<std::int16_t()> lire_bouton_etat_coche;

  // ---- Preview and pages ----
  // Scrolls the preview to the first element of the selected row.
  std::function<void()> defiler_apercu_vers_element;
  // The mouse-up of the global modes: the selection collapsed to its start.
  std::function<void()> reset_range_modesglobaux;

  // ---- Local page save ----
  // The Local page save (Part of the views): writes the page, updates the
  // statistics, the sheet and the Local styles list.
  std::function<void()> enregistrer_page_locale;
};

ServicesVues& services_vues();

}  // namespace cassora
