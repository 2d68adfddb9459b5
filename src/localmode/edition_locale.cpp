// Local mode's editing session (see edition_locale.h).
#include "localmode/edition_locale.h"

#include <QCoreApplication>

#include "editors/services_editeurs.h"
#include "engine/fusion_spans.h"
#include "localmode/commandes_locales.h"
#include "localmode/core/etat_local.h"
#include "localmode/core/scission.h"
#include "localmode/core/styles_locaux.h"
#include "localmode/document_apercu.h"
#include "localmode/feuille_dynamique.h"
#include "localmode/lien_texte.h"
#include "localmode/selection_locale.h"
#include "localmode/styles_de_page.h"
#include "mainwindow/activation_commandes.h"
#include "mainwindow/commandes_contextuelles.h"
#include "site/core/analyse_programme.h"
#include "site/core/pages.h"
#include "styles/listes_styles.h"
#include "styles/style.h"
#include "views/core/etat_vues.h"
#include "views/services_vues.h"

namespace cassora {

namespace {

// Edits here reach the preview at once and become permanent only at the commit. A property edit
// fills a template in the shared local state, gives each selected element of the edited kind a
// temporary class and rebuilds the live sheet; applying a chosen style just sets that style's
// class. Both keep the (id, class) pairs of the selection up to date and mark the session changed.
// Closing the session commits it through the page history, then refreshes the views. The ids keep
// the selection's order, because the page's answers are matched to it by index.
std::vector<std::string> ids_selection(const EtatLocal& etat) {
  std::vector<std::string> ids;
  for (const fiche_deux_textes& p : etat.selection_elements) ids.push_back(p.texte_a);
  return ids;
}

}  // namespace

void modifier_propriete_selection(std::int16_t code, const std::string& valeur) {
  EtatLocal& etat = etat_local();
  etat.edition_locale_en_attente = -1;
  etat_vues().classe_a_appliquer.clear();
  // The template has to be ready before the temporary styles are applied, since each element's new
  // style key is worked out from this state.
  preparer_gabarit(etat, code, valeur);
  etat.session_locale_modifiee = -1;
  appliquer_styles_provisoires();
  activer_bouton_appliquer(true);
}

void appliquer_styles_provisoires() {
  EtatLocal& etat = etat_local();
  activer_annuler(false);
  activer_retablir(false);
  definir_etat_occupe(true);
  const bool lien = etat.mode_lien_local != 0;
  const auto classes = document_apercu::classes_elements(ids_selection(etat));
  std::vector<fiche_deux_textes> a_poser;
  for (std::size_t i = 0; i < etat.selection_elements.size(); ++i) {
    fiche_deux_textes& paire = etat.selection_elements[i];
    // An element no longer in the page is passed over.
    if (i >= classes.size() || !classes[i]) continue;
    // An element of the other kind keeps its class, which is only recorded. With mode_lien_local
    // at 0, a link id gives true against false and is passed over.
    if (est_id_lien(paire.texte_a) != lien) {
      paire.texte_b = *classes[i];
      continue;
    }
    // The key loses its first character to become a class name, so a key of five characters gives
    // a class of four. An empty key would make substr throw.
    paire.texte_b = cle_style_modifie(etat, *classes[i]).substr(1);
    a_poser.push_back(paire);
  }
  document_apercu::poser_classes(a_poser);
  // Option 2 adds the temporary styles' rules; without them the classes just set would have no
  // rule in the live sheet.
  reconstruire_feuille_locale(2);
  QCoreApplication::processEvents();
  definir_etat_occupe(false);
}

void appliquer_style_choisi() {
  EtatLocal& etat = etat_local();
  const std::string classe = etat_vues().classe_a_appliquer;
  // After a property edit no style is chosen any more: nothing to apply
  // until one is chosen in the styles list again.
  if (classe.empty()) return;
  // As after a property edit, Undo and Redo wait for the session's commit:
  // an undo step now would act on levels that do not hold this change yet.
  activer_annuler(false);
  activer_retablir(false);
  etat.session_locale_modifiee = -1;
  etat.edition_locale_en_attente = 0;
  definir_etat_occupe(true);
  std::string cle = classe;
  const bool style_lien = est_style_lien(etat_styles(), cle);
  const bool lien = etat.mode_lien_local != 0;
  const auto classes = document_apercu::classes_elements(ids_selection(etat));
  std::vector<fiche_deux_textes> a_poser;
  for (std::size_t i = 0; i < etat.selection_elements.size(); ++i) {
    fiche_deux_textes& paire = etat.selection_elements[i];
    // Set inside the loop and before the missing-element test: an empty selection leaves page and
    // project unmarked, while an element gone from the page still marks them.
    etat.page_locale_modifiee = -1;
    etat_projet().projet_modifie = true;
    if (i >= classes.size() || !classes[i]) continue;
    const bool element_lien = est_id_lien(paire.texte_a);
    // The edited kind, the style's kind and the element's kind must all agree. A link style chosen
    // while plain text is edited changes no element.
    if (lien == style_lien && element_lien == lien) {
      paire.texte_b = classe;
      a_poser.push_back(paire);
    } else {
      paire.texte_b = *classes[i];
    }
  }
  document_apercu::poser_classes(a_poser);
  if (const auto& remplir = services_editeurs().remplir_panneau_depuis_style) {
    std::string liste = classe;
    remplir(decouper_liste_etoiles_ou_unique(liste));
  }
  QCoreApplication::processEvents();
  definir_etat_occupe(false);
}

void valider_session_selection() {
  EtatLocal& etat = etat_local();
  // An unchanged session adds no history level and leaves Undo and Redo as they are.
  if (etat.session_locale_modifiee == 0) return;
  definir_etat_occupe(true);
  EtatHistoriquePage& h = etat_historique_page();
  std::vector<fiche_deux_textes> a_poser;
  valider_session(etat, h.niveaux_historique_page, h.niveaux_annules_page, a_poser);
  activer_annuler(true);
  activer_retablir(false);
  document_apercu::poser_classes(a_poser);
  // Option 1 leaves the temporary rules out, so the committed classes are put on the elements
  // first.
  reconstruire_feuille_locale(1);
  QCoreApplication::processEvents();
  definir_etat_occupe(false);
}

void clore_session_locale() {
  EtatLocal& etat = etat_local();
  // Cleared before the commit, which runs pending events: their handlers then find the session
  // already closed.
  etat.session_locale_active = 0;
  etat.session_locale_ouverte = 0;
  valider_session_selection();
  // A property edit leaves -1 here and applying a style puts 0, so the regrouping is skipped when
  // a style was applied last.
  if (etat.edition_locale_en_attente == -1) {
    etat.edition_locale_en_attente = 0;
    const ServicesVues& vues = services_vues();
    if (vues.regrouper_et_rafraichir_styles)
      etat_vues().resultat_regroupement = vues.regrouper_et_rafraichir_styles(0, -1, 0);
    if (vues.activer_couleur_surlignage) vues.activer_couleur_surlignage(0);
    rafraichir_styles_de_page();
  }
  preparer_panneau_selon_selection(0);
  decharger_lien_texte();
  etat.session_locale_active = 0;
  activer_selection_tout(true);
}

}  // namespace cassora
