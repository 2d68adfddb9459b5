// The set-ups of the five working modes, the page list selection and the
// parking of the dockable windows for Navigation mode (see modes_travail.h).
//
// Each set-up is a list of steps in a fixed order: the main window's
// commands set directly, the steps of windows built elsewhere through
// crochets_modes.h (passed over while a part is not there). A set-up whose
// step closes the project (mode 0 afterwards) stops there: the windows it
// would go on with have been unloaded.
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QItemSelectionModel>

#include "app/configuration.h"
#include "app/core/demarrage_etat.h"
#include "app/core/fiches_fenetres.h"
#include "app/core/textes.h"
#include "mainwindow/activation_commandes.h"
#include "mainwindow/barre_etat.h"
#include "mainwindow/crochets_modes.h"
#include "mainwindow/etat_principal.h"
#include "mainwindow/fenetre_principale.h"
#include "mainwindow/fenetres_outils.h"
#include "mainwindow/modes_travail.h"
#include "mainwindow/services_principaux.h"

namespace cassora {

namespace {

// Size of an empty dock band, twips.
constexpr std::int32_t bande_vide = 15;

void appeler(const std::function<void()>& crochet) {
  if (crochet) crochet();
}

ControlesMenuGeneral& controles() { return menu_general()->controles(); }

void cacher_selecteurs(ControlesMenuGeneral& c) {
  c.Combo2->hide();
  c.Combo3->hide();
}

// Button n of the styles window.
QAction* bouton_styles(int n) { return bouton_barre(fenetres_outils().styles.Toolbar2[n], 1); }

void allumer_bouton_styles(int n, bool actif) {
  if (QAction* bouton = bouton_styles(n)) bouton->setEnabled(actif);
}

// The project was closed by the step just run.
bool projet_ferme() { return etat_principal().mode_travail == mode::sans_site; }

int nombre_lignes(const QAbstractItemView* liste) {
  return liste && liste->model() ? liste->model()->rowCount(liste->rootIndex()) : 0;
}

// The three dockable windows in the order of the parked places.
std::array<QWidget*, 3> fenetres_ancrables() {
  FenetresOutils& f = fenetres_outils();
  return {f.editionflottant.data(), f.special_cassora.data(), f.listviewflottant.data()};
}

}  // namespace

// ---- Mode 1: open and process a site -------------------------------------------------

void installer_mode_ouverture() {
  ControlesMenuGeneral& c = controles();
  etat_principal().mode_travail = mode::ouverture;
  c.autoriserliencassora->setEnabled(true);
  c.selectionTout->setEnabled(false);
  cacher_selecteurs(c);
  // The site window enables Exit again when it closes.
  c.mnu_quitter->setEnabled(false);
  activer_groupe_styles(false);
  desactiver_annuler_retablir();
  activer_groupe_navigation(false);
  c.mnu_tailledespolices->setEnabled(true);
  c.mnu_aff_pagestrier->setEnabled(true);
  c.mnuouvrir->setEnabled(true);
  c.StatusBar1->definir_texte_panneau(2, QString());
  appeler(crochets_modes().afficher_fenetre_site);
}

// ---- Mode 2: Global by List ------------------------------------------------------------

void installer_mode_liste() {
  ControlesMenuGeneral& c = controles();
  const CrochetsModes& crochets = crochets_modes();
  c.autoriserliencassora->setEnabled(false);
  appeler(crochets.autoriser_rechargement_apercu);
  cacher_selecteurs(c);
  c.selectionTout->setEnabled(false);
  c.fusionner->setEnabled(true);
  etat_principal().mode_travail = mode::liste;
  c.mnu_modifier_nom_style->setEnabled(false);
  activer_annuler_retablir_selon_historique();
  activer_groupe_navigation(false);
  activer_groupe_styles(true);
  c.mnu_aff_pagestrier->setEnabled(true);
  c.aff_fenetres->setEnabled(true);
  c.aff111[0]->setEnabled(true);
  c.aff111[1]->setEnabled(false);
  c.MNUapplikerstyle->setEnabled(false);
  appeler(textes_fenetres_outils().textes_tri_styles_mode_liste);
  appeler(crochets.proposer_sauvegarde_page_locale);
  verrouiller_panneau_edition(false);
  if (QAbstractItemView* pages = fenetres_outils().pages.ListView2) pages->setVisible(true);
  appeler(crochets.activer_outils_regroupement);
  appeler(crochets.initialiser_critere_liste);
  if (crochets.regrouper_et_rafraichir_styles &&
      crochets.regrouper_et_rafraichir_styles(-1, -1, -1) == 0) {
    appeler(crochets.fermer_projet_sur_erreur);
    if (projet_ferme()) return;
  }
  if (crochets.reconstruire_feuille_dynamique) crochets.reconstruire_feuille_dynamique(-1);
  appeler(crochets.ajuster_colonnes_liste_styles);
}

// ---- Mode 8: Global Hover ----------------------------------------------------------------

void installer_mode_survol() {
  ControlesMenuGeneral& c = controles();
  const CrochetsModes& crochets = crochets_modes();
  appeler(crochets.liberer_survol_fige);
  c.autoriserliencassora->setEnabled(false);
  appeler(crochets.autoriser_rechargement_apercu);
  cacher_selecteurs(c);
  etat_principal().mode_travail = mode::survol;
  c.selectionTout->setEnabled(false);
  c.fusionner->setEnabled(false);
  appeler(crochets.marquer_historique_a_reprendre);
  activer_annuler_retablir_selon_historique();
  activer_groupe_navigation(false);
  activer_groupe_styles(true);
  c.mnu_aff_pagestrier->setEnabled(true);
  c.aff_fenetres->setEnabled(true);
  c.aff111[0]->setEnabled(true);
  c.aff111[1]->setEnabled(true);
  c.MNUapplikerstyle->setEnabled(false);
  c.mnu_modifier_nom_style->setEnabled(false);
  appeler(crochets.proposer_sauvegarde_page_locale);
  appeler(crochets.ecrire_page_aucun_style_survole);
  appeler(textes_fenetres_outils().textes_tri_styles_mode_survol);
  // Locks the edit panel, so Elements Highlighting and Sort Styles go off
  // until a hover style is frozen.
  appeler(crochets.reinitialiser_mode_survol);
  appeler(crochets.initialiser_critere_survol);
  c.StatusBar1->definir_texte_panneau(2, QStringLiteral(" "));
  c.StatusBar1->definir_texte_panneau(
      3, texte_langue(850) + QString::number(nombre_lignes(fenetres_outils().pages.ListView2)));
}

// ---- Mode 3: Local -----------------------------------------------------------------------

void installer_mode_local() {
  ControlesMenuGeneral& c = controles();
  const CrochetsModes& crochets = crochets_modes();
  // Local chosen again while in it: the page is shown again below, which
  // would drop its unsaved edits; they are offered for saving first, as
  // leaving the page by any other way does.
  if (etat_principal().mode_travail == mode::local)
    appeler(crochets.proposer_sauvegarde_page_locale);
  c.autoriserliencassora->setEnabled(false);
  appeler(crochets.autoriser_rechargement_apercu);
  cacher_selecteurs(c);
  etat_principal().mode_travail = mode::local;
  appeler(crochets.ajuster_colonnes_liste_styles);
  appeler(crochets.effacer_selection_locale);
  c.StatusBar1->definir_texte_panneau(2, QString());
  verrouiller_panneau_edition(true);
  allumer_bouton_styles(10, true);
  activer_groupe_navigation(false);
  activer_groupe_styles(true);
  c.fusionner->setEnabled(false);
  c.mnu_modifier_nom_style->setEnabled(false);
  c.mnuSTorganiz->setEnabled(true);
  desactiver_annuler_retablir();
  c.mnu_aff_pagestrier->setEnabled(true);
  c.aff_fenetres->setEnabled(true);
  c.aff111[0]->setEnabled(true);
  c.aff111[1]->setEnabled(true);
  allumer_bouton_styles(9, false);
  c.MNUapplikerstyle->setEnabled(false);
  appeler(textes_fenetres_outils().textes_tri_styles_mode_local);
  appeler(crochets.remplir_liste_toutes_pages);
  FenetresOutils& f = fenetres_outils();
  if (f.pages.ListView2) f.pages.ListView2->setVisible(true);
  if (f.styles.WebBrowser1) f.styles.WebBrowser1->setVisible(true);
  c.selectionTout->setEnabled(true);
  QCoreApplication::processEvents();
  if (!crochets.afficher_page_navigateur) return;
  // 0: the page could not be read and the project was closed.
  if (crochets.afficher_page_navigateur(etat_principal().page_courante) == -1 && !projet_ferme())
    appeler(crochets.reinitialiser_liste_styles_locale);
}

// ---- Mode 5: Navigation --------------------------------------------------------------------

void installer_mode_navigation() {
  ControlesMenuGeneral& c = controles();
  EtatPrincipal& etat = etat_principal();
  etat.mode_travail = mode::navigation;
  c.StatusBar1->definir_texte_panneau(4, QString());
  c.autoriserliencassora->setEnabled(false);
  c.Combo2->show();
  c.Combo3->show();
  c.fusionner->setEnabled(false);
  c.selectionTout->setEnabled(false);
  c.mnu_modifier_nom_style->setEnabled(false);
  activer_groupe_navigation(true);
  activer_groupe_styles(false);
  desactiver_annuler_retablir();
  c.aff_fenetres->setEnabled(false);
  c.mnu_aff_pagestrier->setEnabled(false);
  appeler(crochets_modes().proposer_sauvegarde_page_locale);
  // From here on nothing can fail in a way that matters: a page that does not
  // load leaves the preview as it was.
  const ServicesFenetrePrincipale& services = services_fenetre_principale();
  const QString dossier = etat_demarrage().dossier_travail;
  if (services.naviguer_apercu_vers && !dossier.isEmpty())
    services.naviguer_apercu_vers(dossier + QLatin1Char('/') + etat.page_courante);
  c.Combo2->setEditText(etat.page_courante);
  parquer_fenetres_ancrables();
  c.StatusBar1->definir_texte_panneau(2, QString());
}

// ---- Page list selection -------------------------------------------------------------------

void selectionner_page_courante() {
  QAbstractItemView* liste = fenetres_outils().pages.ListView2;
  if (!liste || !liste->model() || !liste->selectionModel()) return;
  const QAbstractItemModel* modele = liste->model();
  const QModelIndex racine = liste->rootIndex();
  const int lignes = modele->rowCount(racine);
  if (lignes == 0) return;
  const QString page = etat_principal().page_courante;
  const QModelIndexList choisies = liste->selectionModel()->selectedRows();
  if (!choisies.isEmpty() && choisies.first().data().toString() == page) return;
  for (int ligne = 0; ligne < lignes; ++ligne) {
    const QModelIndex index = modele->index(ligne, 0, racine);
    if (index.data().toString() != page) continue;
    liste->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    return;
  }
}

// ---- Parking for Navigation mode ------------------------------------------------------------

void parquer_fenetres_ancrables() {
  EtatPrincipal& etat = etat_principal();
  EtatFenetres& fenetres = etat_fenetres();
  const std::array<QWidget*, 3> ancrables = fenetres_ancrables();

  // Navigation chosen again finds the windows off screen already: the places
  // they came from stay the ones to bring them back to.
  if (!etat.fenetres_parquees) {
    for (std::size_t i = 0; i < ancrables.size(); ++i) {
      if (!ancrables[i]) continue;
      fenetres.positions_parquees[2 * i] = borner_16_bits(pixels_en_twips(ancrables[i]->x()));
      fenetres.positions_parquees[2 * i + 1] = borner_16_bits(pixels_en_twips(ancrables[i]->y()));
    }

    // The band sizes come from the records: the last record docked in a band
    // gives its thickness.
    std::int16_t hauteur_haute = 0;
    std::int16_t largeur_gauche = 0;
    for (int i = 0; i < nombre_fiches; ++i) {
      const fiche_fenetre& fiche = fenetres.tableau_fenetres[i];
      if (fiche.etat_ancrage == 1) hauteur_haute = fiche.hauteur;
      if (fiche.etat_ancrage == 3) largeur_gauche = fiche.largeur;
    }
    fenetres.positions_parquees[6] = hauteur_haute != 0 ? hauteur_haute : bande_vide;
    fenetres.positions_parquees[7] = largeur_gauche != 0 ? largeur_gauche : bande_vide;
  }
  etat.fenetres_parquees = true;

  FenetrePrincipale* fenetre = menu_general();
  if (fenetre) fenetre->definir_epaisseur_bande(0, bande_vide);
  for (QWidget* ancrable : ancrables)
    if (ancrable) ancrable->move(twips_en_pixels(position_parc), twips_en_pixels(position_parc));
  if (fenetre) {
    fenetre->definir_epaisseur_bande(0, bande_vide);
    fenetre->definir_epaisseur_bande(2, bande_vide);
  }
}

void rappeler_fenetres_parquees() {
  EtatPrincipal& etat = etat_principal();
  if (!etat.fenetres_parquees) return;
  const std::array<std::int16_t, 8>& places = etat_fenetres().positions_parquees;
  etat.mode_travail = mode::transition;

  if (FenetrePrincipale* fenetre = menu_general()) {
    fenetre->definir_epaisseur_bande(0, places[6]);
    fenetre->definir_epaisseur_bande(2, places[7]);
  }
  etat.hauteur_bande_haute = places[6];
  etat.largeur_bande_gauche = places[7];

  const std::array<QWidget*, 3> ancrables = fenetres_ancrables();
  for (std::size_t i = 0; i < ancrables.size(); ++i)
    if (ancrables[i])
      ancrables[i]->move(twips_en_pixels(places[2 * i]), twips_en_pixels(places[2 * i + 1]));

  QCoreApplication::processEvents();
  const ServicesFenetrePrincipale& services = services_fenetre_principale();
  if (services.reorganiser_bandes) services.reorganiser_bandes();
  etat.fenetres_parquees = false;
}

}  // namespace cassora
