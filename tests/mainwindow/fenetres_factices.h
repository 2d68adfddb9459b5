// Test support for the working modes and the command sets: the main window
// with every service present, stand-ins for the tool windows with the
// controls the command sets switch, and hooks that write what they are asked
// into a journal.
//
// The stand-ins are plain widgets: a styles window with its list, eleven
// one-button toolbars (0 to 4 checkable) and a browser placeholder; a page
// list window with its list of pages; a property editor with its edit panel;
// a processing window with its five one-button toolbars.
#pragma once

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStringList>
#include <QToolBar>
#include <memory>

#include "app/configuration.h"
#include "app/core/fiches_fenetres.h"
#include "app/core/preferences.h"
#include "app/core/textes.h"
#include "mainwindow/activation_commandes.h"
#include "mainwindow/crochets_modes.h"
#include "mainwindow/etat_principal.h"
#include "mainwindow/fenetre_principale.h"
#include "mainwindow/fenetres_outils.h"
#include "mainwindow/modes_travail.h"
#include "mainwindow/services_principaux.h"

namespace cassora::essai {

// Every service of the main window present and doing nothing, so that no
// command is disabled for want of its part; the working modes' own services.
inline void brancher_services_muets() {
  ServicesFenetrePrincipale& s = services_fenetre_principale();
  s = ServicesFenetrePrincipale{};
  s.aiguiller_changement_mode = [](std::int16_t, std::int16_t) {};
  s.commande_fermer_projet = [] {};
  s.commande_enregistrer_projet = [] {};
  s.afficher_enregistre_sous = [] {};
  s.commande_annuler = [] {};
  s.commande_retablir = [] {};
  s.procedure_de_fermeture = [] { return std::int16_t{0}; };
  s.selectionner_toute_la_page = [] {};
  s.appliquer_style_choisi = [] {};
  s.vue_liste_fichiers_site = [] {};
  s.vue_details_fichiers_site = [] {};
  s.vue_liste_pages = [] {};
  s.vue_details_pages = [] {};
  s.zoomer_texte_navigateur = [](std::int16_t) {};
  s.choisir_critere_regroupement = [](std::int16_t) {};
  s.gerer_surlignage = [](std::int16_t) {};
  s.bloquer_cases_a_cocher = [](std::int16_t) {};
  s.remplir_palette_surlignage = [] {};
  s.apercu_precedent = [] {};
  s.apercu_page_depart = [] {};
  s.apercu_suivant = [] {};
  s.apercu_actualiser = [] {};
  s.naviguer_apercu_vers = [](const QString&) {};
  s.nombre_balises_texte_page = [](const QString&) { return std::optional<std::int32_t>{}; };
  s.dossier_travail = [] { return QString(); };
  s.disposition_par_defaut = [] {};
  s.reorganiser_bandes = [] {};
  s.contenir_fenetres_flottantes = [] {};
  s.ajuster_colonnes_liste_site = [] {};
  s.ajuster_colonnes_liste_pages = [] {};
  s.afficher_picolor = [] {};
  s.afficher_changer_nom_style = [] {};
  s.afficher_fusion = [] {};
  s.afficher_configuration = [] {};
  s.afficher_a_propos = [] {};
  inscrire_services_modes_travail();
}

// A one-button toolbar; its button checkable when asked.
inline QToolBar* barre_un_bouton(QWidget* parent, const QString& nom, bool cochable = false) {
  auto* barre = new QToolBar(parent);
  barre->setObjectName(nom);
  QAction* bouton = barre->addAction(nom);
  bouton->setCheckable(cochable);
  return barre;
}

// The tool windows' stand-ins, registered in fenetres_outils() while they live.
struct FenetresFactices {
  // Guarded: the unloading of the tool windows destroys some of them.
  QPointer<QWidget> styles = new QWidget;
  QPointer<QWidget> pages = new QWidget;
  QPointer<QWidget> edition = new QWidget;
  QPointer<QWidget> apercu = new QWidget;
  QPointer<QWidget> traitement = new QWidget;
  QListWidget* liste_styles = nullptr;
  QListWidget* liste_pages = nullptr;

  explicit FenetresFactices(const QStringList& noms_pages = {}) {
    FenetresOutils& f = fenetres_outils();
    f = FenetresOutils{};
    styles->setObjectName(QStringLiteral("special_cassora"));
    pages->setObjectName(QStringLiteral("listviewflottant"));
    edition->setObjectName(QStringLiteral("editionflottant"));
    apercu->setObjectName(QStringLiteral("browserflottant"));
    f.special_cassora = styles.data();
    f.listviewflottant = pages.data();
    f.editionflottant = edition.data();
    f.browserflottant = apercu.data();
    f.treeview2 = traitement.data();

    liste_styles = new QListWidget(styles.data());
    f.styles.ListView1 = liste_styles;
    for (int n = 0; n < 11; ++n)
      f.styles.Toolbar2[n] =
          barre_un_bouton(styles.data(), QStringLiteral("Toolbar2(%1)").arg(n), n <= 4);
    f.styles.WebBrowser1 = new QWidget(styles.data());

    liste_pages = new QListWidget(pages.data());
    liste_pages->addItems(noms_pages);
    f.pages.ListView2 = liste_pages;

    ControlesPanneauEdition& p = f.edition;
    QWidget* e = edition.data();
    p.Command1 = new QPushButton(e);
    p.VScroll1 = new QScrollBar(e);
    for (auto& boite : p.Text1) boite = new QLineEdit(e);
    for (auto& liste : p.ListView3) liste = new QListWidget(e);
    for (auto& combo : p.Combo1) combo = new QComboBox(e);
    p.Picture31 = new QWidget(e);
    p.Picture32 = new QWidget(e);
    for (auto& legende : p.Label100) legende = new QLabel(QStringLiteral("#FF0000"), e);
    p.Toolbar1 = new QToolBar(e);
    p.Toolbar1->addAction(QStringLiteral("Text color"));
    p.Toolbar1->addAction(QStringLiteral("Background color"));
    p.Toolbar2 = barre_un_bouton(e, QStringLiteral("Modify Font List"));
    for (auto& case_a_cocher : p.Check1) case_a_cocher = new QCheckBox(e);

    for (int n = 0; n < 5; ++n)
      f.traitement.Toolbar1[n] =
          barre_un_bouton(traitement.data(), QStringLiteral("Toolbar1(%1)").arg(n));
  }

  ~FenetresFactices() {
    fenetres_outils() = FenetresOutils{};
    for (QWidget* fenetre :
         {styles.data(), pages.data(), edition.data(), apercu.data(), traitement.data()})
      delete fenetre;
  }
  FenetresFactices(const FenetresFactices&) = delete;
  FenetresFactices& operator=(const FenetresFactices&) = delete;
};

// Button n of the styles window.
inline QAction* bouton_styles(int n) {
  return bouton_barre(fenetres_outils().styles.Toolbar2[n], 1);
}

// The hooks of the working modes, each writing one line into the journal.
// Those that set commands in the program do here what they do there: the
// Local-page offer applies the Local toolbar set, the Global Hover reset locks
// the edit panel, the Hover sort tooltips disable the highlight buttons.
inline void brancher_crochets(QStringList& journal) {
  CrochetsModes& k = crochets_modes();
  k = CrochetsModes{};
  auto note = [&journal](const QString& ligne) { journal << ligne; };
  auto simple = [note](const char* nom) { return [note, nom] { note(QString::fromLatin1(nom)); }; };
  k.afficher_fenetre_site = simple("afficher_fenetre_site");
  k.page_depart = [] { return QStringLiteral("index.htm"); };
  k.effacer_etat_site = simple("effacer_etat_site");
  k.autoriser_rechargement_apercu = simple("autoriser_rechargement_apercu");
  k.proposer_sauvegarde_page_locale = [note] {
    note(QStringLiteral("proposer_sauvegarde_page_locale"));
    activer_barres_styles_mode_local();
  };
  k.activer_outils_regroupement = simple("activer_outils_regroupement");
  k.initialiser_critere_liste = simple("initialiser_critere_liste");
  k.initialiser_critere_survol = simple("initialiser_critere_survol");
  k.regrouper_et_rafraichir_styles = [note](std::int16_t a, std::int16_t b, std::int16_t c) {
    note(QStringLiteral("regrouper_et_rafraichir_styles %1 %2 %3").arg(a).arg(b).arg(c));
    return std::int16_t{-1};
  };
  k.ajuster_colonnes_liste_styles = simple("ajuster_colonnes_liste_styles");
  k.liberer_survol_fige = simple("liberer_survol_fige");
  k.ecrire_page_aucun_style_survole = simple("ecrire_page_aucun_style_survole");
  k.reinitialiser_mode_survol = [note] {
    note(QStringLiteral("reinitialiser_mode_survol"));
    verrouiller_panneau_edition(true);
  };
  k.remplir_liste_toutes_pages = simple("remplir_liste_toutes_pages");
  k.afficher_page_navigateur = [note](const QString& page) {
    note(QStringLiteral("afficher_page_navigateur ") + page);
    return std::int16_t{-1};
  };
  k.reinitialiser_liste_styles_locale = simple("reinitialiser_liste_styles_locale");
  k.cocher_tous_elements = [note](std::int16_t e) {
    note(QStringLiteral("cocher_tous_elements %1").arg(e));
  };
  k.remplir_combos_pages = simple("remplir_combos_pages");
  k.effacer_elements = simple("effacer_elements");
  k.naviguer_navigateur_styles = [note](const QString& chemin) {
    note(QStringLiteral("naviguer_navigateur_styles ") + chemin);
  };
  k.reconstruire_feuille_dynamique = [note](std::int16_t e) {
    note(QStringLiteral("reconstruire_feuille_dynamique %1").arg(e));
  };
  k.effacer_selection_locale = simple("effacer_selection_locale");
  k.effacer_etat_local = simple("effacer_etat_local");
  k.marquer_historique_a_reprendre = simple("marquer_historique_a_reprendre");
  k.appliquer_fiches_fenetres = [note](const QString& nom) {
    note(QStringLiteral("appliquer_fiches_fenetres ") + nom);
  };
  k.affichage_suffisant = [] { return true; };
  k.verifier_affichage = [note] {
    note(QStringLiteral("verifier_affichage"));
    return true;
  };

  TextesFenetresOutils& t = textes_fenetres_outils();
  t = TextesFenetresOutils{};
  t.textes_tri_styles_mode_liste = simple("textes_tri_styles_mode_liste");
  t.textes_tri_styles_mode_local = simple("textes_tri_styles_mode_local");
  t.textes_tri_styles_mode_survol = [note] {
    note(QStringLiteral("textes_tri_styles_mode_survol"));
    for (int n = 5; n <= 7; ++n) bouton_styles(n)->setEnabled(false);
  };
}

// Leaving the site window for the processing window, then the processing
// window for a mode, as those windows do it around the mode switch: the
// site window's Next (mode 98, busy, Open, Pages List and Browser Text Size
// disabled) and its closing (Exit enabled); the processing window's toolbar
// (Pages List, Browser Text Size, Exit and Options enabled, busy; mode 9898
// for tabs 2 to 4), the placement of the windows, then the switch.
inline void passer_par_traitement(std::int16_t onglet) {
  ControlesMenuGeneral& c = menu_general()->controles();
  EtatPrincipal& etat = etat_principal();
  changer_mode_travail(1);
  etat.mode_travail = mode::traitement;
  definir_etat_occupe(true);
  c.mnuouvrir->setEnabled(false);
  c.mnu_aff_pagestrier->setEnabled(false);
  c.mnu_tailledespolices->setEnabled(false);
  c.mnu_quitter->setEnabled(true);
  c.mnu_aff_pagestrier->setEnabled(true);
  c.mnu_tailledespolices->setEnabled(true);
  c.mnu_quitter->setEnabled(true);
  definir_etat_occupe(true);
  c.mnu_opssion->setEnabled(true);
  if (onglet <= 4) etat.mode_travail = mode::transition;
  restaurer_disposition_fenetres();
  changer_mode_travail(onglet);
}

// Puts every piece of shared state back to its start.
inline void remettre_etat_a_zero() {
  etat_principal() = EtatPrincipal{};
  preferences() = Preferences{};
  etat_fenetres() = EtatFenetres{};
  langue_interface = langue_anglais;
  if (est_occupe()) definir_etat_occupe(false);
}

}  // namespace cassora::essai
