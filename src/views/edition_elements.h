// The inspector page of the styles window and the edits of the global modes.
//
// Three jobs join the inspector page, the style edit panel and the styles
// list:
// - the link-state choice: when an inspector page has loaded, its radio
//   inputs are read (the remembered state's radio checked first) and every
//   click in the page reads them again; the chosen state (etat_lien_choisi)
//   decides which link state of a link style the edit panel shows and an edit
//   changes;
// - showing an element: its inspector page, the edit panel filled from its
//   first style and the page list of its styles;
// - applying one edit of the edit panel or of the colour picker to the styles
//   of the selected element (Global by List and Global Hover): the change
//   with its undo record, the preview style sheet, the inspector page, a
//   regrouping when the new key is shared, the highlight and the reselection.
//
// The radios' checked states are kept as last read (EtatVues::boutons_etat_lien),
// so the property change reads what the user last clicked even while a newer
// page is still loading.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace cassora {

// What the views keep of the inspector page last loaded.
struct EtatInspecteur {
  // An inspector page has been loaded and its inputs read at least once.
  bool page_collectee = false;
  // Number of input elements of that page (0: a page without radios).
  int nombre_entrees = 0;
  // The id of its first input: "a" followed by the link style's key.
  std::string id_premier_bouton;
};

EtatInspecteur& etat_inspecteur();

// ---- The inspector page ----------------------------------------------------------

// Writes the page of the element's styles (names without their dot) and shows
// it; then lets pending events run once. A page that cannot be written is not
// shown (the browser keeps the page it had).
void ecrire_page_element(const std::vector<std::string>& noms);
// Writes and shows the page of one style (key with its dot), then lets pending
// events run once.
void ecrire_page_style(const std::string& cle_style);
// Writes and shows the "No Hover Style" page; no yield.
void ecrire_page_aucun_style_survole();
// Sends the styles window's browser to a file (the same file is loaded again,
// bypassing the cache); nothing when the window is not loaded.
void naviguer_navigateur_styles(const QString& chemin);

// ---- Link-state choice --------------------------------------------------------------

// A page has loaded in the styles window's browser: in Global by List, Local
// and Global Hover mode its radios are collected and read.
void document_inspecteur_charge();
// A click in the page, with the checked states of its first five inputs and
// the number of inputs, as the page's click handler sends them.
void clic_page_inspecteur(const std::array<bool, 5>& coches, int nombre_entrees);
// The kept radios into etat_lien_choisi (5: none checked), then that state of
// the radios' link style shown in the edit panel. Nothing when no page with
// inputs has been read.
void lire_etat_lien_choisi();
// Shows the chosen link state of a link style (key with its dot; a "**" list
// of keys gives its first) in the edit panel: weight, slant, decoration and
// the text colour swatch with its caption.
void charger_etat_lien_panneau(const std::string& cle);
// The first checked of the five radios (0 all four ... 4 visited); 0 when
// none is checked or the page has none.
std::int16_t lire_bouton_etat_coche();

// ---- Elements and edits ---------------------------------------------------------------

// Shows an element (a styles-list row key): its inspector page; outside Local
// mode also the edit panel from its first style and the page list of its
// styles. Runs under the busy state and lets pending events run at the end.
void afficher_element(const QString& cle);

// Applies a property code and value (the CSS text) to the styles of the
// selected element in the two global modes; see the file comment.
void appliquer_modif_element(std::int16_t code, const std::string& valeur);

// The change itself on the named styles, the selected row and its element,
// then the Undo command enabled and the undo record pushed onto the history
// of the mode. True when a link style was changed through its link states.
bool appliquer_propriete_aux_styles(const std::vector<std::string>& noms, std::int16_t code,
                                    const std::string& valeur);

// Keeps etiquette_ligne_choisie when its row's element holds a style of the
// page shown, else takes the tag of the first row whose element does; left
// unchanged when none does or when it is empty.
void reselectionner_ligne_styles();

// Fills the views' entries of the services tables for this file and the
// styles window: afficher_element, appliquer_modif_element, ecrire_page_style,
// lire_etat_lien_choisi, afficher_etat_lien_panneau, lire_bouton_etat_coche,
// and the working modes' ecrire_page_aucun_style_survole and
// naviguer_navigateur_styles.
void inscrire_services_edition_elements();

}  // namespace cassora
