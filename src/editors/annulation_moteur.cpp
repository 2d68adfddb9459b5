// The undo and redo engine of the global modes (see annulation_moteur.h).
#include "editors/annulation_moteur.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QTreeWidget>

#include "editors/core/annulation.h"
#include "editors/core/annulation_moteur.h"
#include "editors/liste_annulation.h"
#include "editors/services_editeurs.h"
#include "mainwindow/activation_commandes.h"
#include "mainwindow/commandes_contextuelles.h"
#include "mainwindow/crochets_modes.h"
#include "mainwindow/etat_principal.h"
#include "mainwindow/fenetres_outils.h"
#include "site/core/analyse_programme.h"
#include "site/core/pages.h"
#include "styles/feuille_de_style.h"
#include "styles/outils_texte.h"
#include "views/core/etat_vues.h"
#include "views/services_vues.h"

namespace cassora {

namespace {

// Applies a batch of undo or redo entries, then brings the views to the state that the last entry
// describes. undo_redo_physique drives it: entries first, then the preview sheet, the live sheet
// for a property entry, and the restoring of list or hover mode. The steps communicate through
// etat_vues, so the row label must be set before checker_selected_item searches for it. Other
// parts reach this code through the tables that inscrire_services_annulation fills.
void laisser_passer_evenements() { QCoreApplication::processEvents(); }

// Does nothing while the hook is unset. The argument goes through unchanged: checker_selected_item
// passes -1, the list path 0.
void reconstruire_feuille_dynamique(std::int16_t surlignage) {
  if (const auto& f = crochets_modes().reconstruire_feuille_dynamique) f(surlignage);
}

// The preview form of the style sheet, in the work folder. A failed write
// leaves the former sheet in place.
void ecrire_feuille_apercu() {
  const EtatProjet& projet = etat_projet();
  if (projet.dossier_travail.empty()) return;
  ecrire_feuille_de_style(etat_styles(), etat_familles(), FormeFeuille::apercu,
                          QFile::decodeName(QByteArray::fromStdString(projet.dossier_travail)),
                          QFile::decodeName(QByteArray::fromStdString(projet.nom_dossier_css)));
}

// Global by List: grouping, remembered row and page of the entry, then the
// list regrouped and refreshed. False when the regrouping failed.
bool reprendre_mode_liste(const fiche_annulation& fiche, bool annuler, bool propriete) {
  EtatVues& vues = etat_vues();
  vues.critere_liste = fiche.critere_annulation;
  // The label follows the direction: for an entry that went from A to B, undo looks for the row A
  // and redo for the row B.
  vues.etiquette_ligne_choisie = annuler ? fiche.etiquette_avant : fiche.etiquette_apres;
  etat_principal().page_courante = QString::fromStdString(fiche.page_annulation);
  if (QAbstractItemView* liste = fenetres_outils().styles.ListView1) liste->setEnabled(true);
  bool reussi = true;
  if (const auto& regrouper = services_vues().regrouper_et_rafraichir_styles) {
    // Zero means failure, but the steps below still run and only the result tells the caller.
    // Without the service, the regrouping counts as done.
    vues.resultat_regroupement = regrouper(-1, -1, 0);
    reussi = vues.resultat_regroupement != 0;
  }
  laisser_passer_evenements();
  if (propriete)
    checker_selected_item();
  else
    reconstruire_feuille_dynamique(0);
  laisser_passer_evenements();
  return reussi;
}

// Global Hover: grouping and page of the entry, the changed hover style
// shown frozen, then every element regrouped and checked. False when the
// regrouping failed.
bool reprendre_mode_survol(const fiche_annulation& fiche) {
  EtatVues& vues = etat_vues();
  EtatPrincipal& principal = etat_principal();
  vues.critere_survol = fiche.critere_annulation;
  principal.page_courante = QString::fromStdString(fiche.page_annulation);
  if (QAbstractItemView* liste = fenetres_outils().styles.ListView1) {
    liste->setEnabled(true);
    if (QTreeWidget* arbre = liste_styles()) arbre->clear();
    liste->clearSelection();
  }
  // The style named by the entry may be absent from the registry once the batch is applied. The
  // key is then empty, and no style page is written for it.
  vues.style_survole = etat_styles().dico_styles.contient(fiche.cle_style_annulation)
                           ? fiche.cle_style_annulation
                           : std::string();
  if (const auto& ecrire = services_vues().ecrire_page_style; ecrire && !vues.style_survole.empty())
    ecrire(vues.style_survole);
  if (const auto& afficher = crochets_modes().afficher_page_navigateur)
    afficher(principal.page_courante);
  // The hover style stays frozen until the user releases it.
  vues.survol_actif = 0;
  vues.survol_fige = -1;
  if (QAction* liberer = bouton_barre(fenetres_outils().styles.Toolbar2[8], 1))
    liberer->setEnabled(true);
  verrouiller_panneau_edition(false);
  if (const auto& cocher = services_vues().regrouper_et_cocher_tout) {
    vues.resultat_regroupement = cocher();
    return vues.resultat_regroupement != 0;
  }
  return true;
}

}  // namespace

std::int16_t undo_redo_physique(std::int16_t code, std::int16_t nombre) {
  // Any code other than 1 is handled as a redo.
  const bool annuler = code == 1;
  definir_etat_occupe(true);
  // The whole batch is applied before a view is touched: with nombre at 5, the views are refreshed
  // once, from the last entry handled.
  const BilanAnnulation bilan = appliquer_entrees_annulation(annuler, nombre);
  const std::int16_t mode_travail = etat_principal().mode_travail;
  const bool mode_global = mode_travail == mode::liste || mode_travail == mode::survol;
  bool reussi = true;
  // With no entry handled, the refresh is skipped and the result is still -1.
  if (bilan.derniere) {
    const fiche_annulation& fiche = *bilan.derniere;
    ecrire_feuille_apercu();
    laisser_passer_evenements();
    if (bilan.derniere_propriete) reconstruire_feuille_dynamique(-1);
    laisser_passer_evenements();
    // An entry that yields no link state leaves the current one as it is.
    if (const auto etat = etat_lien_a_reprendre(fiche)) etat_vues().etat_lien_choisi = *etat;
    if (mode_travail == mode::liste)
      reussi = reprendre_mode_liste(fiche, annuler, bilan.derniere_propriete);
    else if (mode_travail == mode::survol)
      reussi = reprendre_mode_survol(fiche);
    if (ajuster_colonnes_apres(fiche)) {
      if (const auto& ajuster = crochets_modes().ajuster_colonnes_liste_styles) ajuster();
    }
  }
  definir_etat_occupe(false);
  // Also runs when no entry was handled, so both global modes get this call after an undo or redo.
  if (mode_global) verrouiller_panneau_edition(false);
  return reussi ? -1 : 0;
}

// The service, when set, replaces the direct tick below. On the direct path a list of 3 rows
// accepts 1 to 3, which become items 0 to 2; 0 and 4 are ignored.
void recheck_cet_item(std::int32_t ligne) {
  if (const auto& recocher = services_vues().recocher_ligne) {
    recocher(ligne);
    return;
  }
  QTreeWidget* liste = liste_styles();
  if (!liste || ligne < 1 || ligne > liste->topLevelItemCount()) return;
  liste->topLevelItem(ligne - 1)->setCheckState(0, Qt::Checked);
}

void checker_selected_item() {
  // Every return below has to lower this busy state again.
  definir_etat_occupe(true);
  EtatVues& vues = etat_vues();
  const std::string etiquette = minuscules(vues.etiquette_ligne_choisie);
  QTreeWidget* liste = liste_styles();
  // Rows count from 1 here, so 0 is free to mean that no row matched.
  std::int32_t ligne = 0;
  std::string cle;
  if (liste) {
    for (int i = 0; i < liste->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* item = liste->topLevelItem(i);
      // The first match ends the search: of two rows with the same label, the upper one is ticked.
      if (minuscules(item->data(0, role_tag_ligne).toString().toStdString()) == etiquette) {
        ligne = i + 1;
        cle = item->data(0, role_cle_ligne).toString().toStdString();
        break;
      }
    }
  }
  if (ligne == 0) {
    definir_etat_occupe(false);
    return;
  }
  // The tick comes before the element lookup, so a row whose key leads to no element stays ticked,
  // but the live sheet is not rebuilt.
  recheck_cet_item(ligne);
  const auto it = vues.dico_elements.find(cle);
  if (it == vues.dico_elements.end() || it->second < 0 ||
      static_cast<std::size_t>(it->second) >= vues.tableau_elements.size()) {
    definir_etat_occupe(false);
    return;
  }
  // The element is changed in element_courant and copied back, so that both hold the mark. This
  // has to precede the rebuild of the live sheet, which is asked for with highlighting.
  vues.element_courant = vues.tableau_elements[static_cast<std::size_t>(it->second)];
  vues.element_courant.element_coche = -1;
  vues.tableau_elements[static_cast<std::size_t>(it->second)] = vues.element_courant;
  reconstruire_feuille_dynamique(-1);
  definir_etat_occupe(false);
}

void inscrire_services_annulation() {
  services_editeurs().undo_redo_physique = undo_redo_physique;
  services_annulation().afficher_undo_redo = afficher_undo_redo;
  CrochetsModes& crochets = crochets_modes();
  crochets.marquer_historique_a_reprendre = [] { etat_annulation().historique_a_reprendre = -1; };
  // Reads the state at each call. The number of entries belongs to the mode asked for, while
  // niveaux_annules is the one shared value, whatever the mode.
  crochets.lire_historique = [](std::int16_t mode_travail) {
    const EtatAnnulation& etat = etat_annulation();
    EtatHistorique h;
    h.nombre_entrees = static_cast<std::int32_t>(historique_du_mode(mode_travail).size());
    h.niveaux_annules = etat.niveaux_annules;
    return h;
  };
}

}  // namespace cassora
