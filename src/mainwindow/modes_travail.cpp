// The mode switch, the no-site state, the placement of the windows at the
// end of processing, the tutorial and the services of the working modes (see
// modes_travail.h). The five set-ups and the parking are in
// installations_modes.cpp.
#include "mainwindow/modes_travail.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include "app/core/demarrage_etat.h"
#include "app/core/demarrage_verifications.h"
#include "app/core/dossier_travail.h"
#include "app/core/fiches_fenetres.h"
#include "app/core/preferences.h"
#include "app/core/textes.h"
#include "app/demarrage.h"
#include "engine/ancien_projet.h"
#include "engine/texte_runs.h"
#include "mainwindow/activation_commandes.h"
#include "mainwindow/barre_etat.h"
#include "mainwindow/crochets_modes.h"
#include "mainwindow/etat_principal.h"
#include "mainwindow/fenetre_principale.h"
#include "mainwindow/fenetres_outils.h"
#include "mainwindow/services_principaux.h"
#include "site/core/analyse_programme.h"
#include "site/core/pages.h"
#include "styles/style.h"

namespace cassora {

namespace {

// The tutorial's place for each tab.
constexpr int contextes_tutoriel[] = {100, 300, 400, 500, 600};

// The blank inspector page shown at the end of processing.
const QByteArray page_inspecteur_vierge = "<HTML><HEAD></HEAD><BODY></body></html>\r\n";

void appeler(const std::function<void()>& crochet) {
  if (crochet) crochet();
}

// The display check of a mode change. When the display will not do and the
// project has unsaved changes, saving is offered first: the check would
// otherwise delete the work folder, and the project with it, at once. When
// the save goes on in the save-as window, the program keeps running until it
// has saved (the save-as window then ends it). False when the program ends.
bool controler_affichage() {
  const CrochetsModes& crochets = crochets_modes();
  bool suffisant = true;
  if (crochets.affichage_suffisant) {
    suffisant = crochets.affichage_suffisant();
  } else {
    const AffichageEcran ecran = affichage_ecran_principal();
    suffisant = resolution_suffisante(ecran.largeur, ecran.bits_par_pixel);
  }
  if (!suffisant && crochets.projet_modifie && crochets.projet_modifie() &&
      crochets.proposer_enregistrement_avant_fin && !crochets.proposer_enregistrement_avant_fin())
    return true;
  return crochets.verifier_affichage ? crochets.verifier_affichage() : verifier_affichage();
}

// Moves and sizes a window to a record (twips).
void placer_selon_fiche(QWidget* fenetre, const fiche_fenetre& fiche) {
  fenetre->move(twips_en_pixels(fiche.gauche), twips_en_pixels(fiche.haut));
  fenetre->resize(twips_en_pixels(fiche.largeur), twips_en_pixels(fiche.hauteur));
}

// The main window or the preview window: maximised, or normal at its record.
void placer_fenetre_agrandissable(QWidget* fenetre, const fiche_fenetre& fiche) {
  if (!fenetre) return;
  const Qt::WindowStates autres = Qt::WindowMinimized | Qt::WindowFullScreen;
  if (fiche.agrandie == 1) {
    fenetre->setWindowState((fenetre->windowState() & ~autres) | Qt::WindowMaximized);
  } else {
    fenetre->setWindowState(fenetre->windowState() & ~(autres | Qt::WindowMaximized));
    placer_selon_fiche(fenetre, fiche);
  }
}

// A dockable window at its record, the record stores held off meanwhile.
void placer_fenetre_ancrable(QWidget* fenetre, const fiche_fenetre& fiche) {
  if (!fenetre) return;
  EtatFenetres& fenetres = etat_fenetres();
  fenetres.placement_en_cours = true;
  placer_selon_fiche(fenetre, fiche);
  fenetres.placement_en_cours = false;
}

}  // namespace

// ---- The mode switch -----------------------------------------------------------

namespace {

void executer_changement_mode(std::int16_t onglet);

// The switch under way, and the tab asked for meanwhile (0: none): clicked
// while a switch ran, or on a tab locked while the preview loaded a page. The
// last one asked wins.
struct FileChangementsMode {
  bool en_cours = false;
  std::int16_t en_attente = 0;
};

FileChangementsMode& file_changements_mode() {
  static FileChangementsMode file;
  return file;
}

// Only the tab of the mode in force pressed; none without a site.
void presser_onglet_du_mode(ControlesMenuGeneral& c) {
  int onglet = 0;
  switch (etat_principal().mode_travail) {
    case mode::ouverture: onglet = 1; break;
    case mode::liste: onglet = 2; break;
    case mode::survol: onglet = 3; break;
    case mode::local: onglet = 4; break;
    case mode::navigation: onglet = 5; break;
    default: break;
  }
  for (int n = 1; n <= 5; ++n)
    if (QAction* bouton = c.Toolbar_tabstrip.bouton(n)) bouton->setChecked(n == onglet);
}

// The tab's button; null without the main window.
QAction* bouton_onglet(std::int16_t onglet) {
  FenetrePrincipale* fenetre = menu_general();
  return fenetre ? fenetre->controles().Toolbar_tabstrip.bouton(onglet) : nullptr;
}

// The tab is locked while the preview loads the page of a switch: a click
// on it waits for the load's end.
bool onglet_attend_chargement(const QAction* bouton) {
  return bouton && !bouton->isEnabled() && etat_principal().onglets_verrouilles;
}

}  // namespace

void changer_mode_travail(std::int16_t onglet) {
  if (onglet < 1 || onglet > 5) return;
  FileChangementsMode& file = file_changements_mode();
  if (file.en_cours) {
    file.en_attente = onglet;
    return;
  }
  // This choice comes after any click still waiting for a page load.
  file.en_attente = 0;
  file.en_cours = true;
  struct Fin {
    ~Fin() { file_changements_mode().en_cours = false; }
  } fin;
  executer_changement_mode(onglet);
  while (file.en_attente != 0) {
    const std::int16_t suivant = file.en_attente;
    QAction* bouton = bouton_onglet(suivant);
    if (onglet_attend_chargement(bouton)) return;
    file.en_attente = 0;
    if (bouton && bouton->isEnabled()) {
      executer_changement_mode(suivant);
    } else if (FenetrePrincipale* fenetre = menu_general()) {
      // Refused: the tab pressed by the click is released, the tab of the
      // mode in force shows pressed again.
      presser_onglet_du_mode(fenetre->controles());
    }
  }
}

void retenir_onglet_verrouille(std::int16_t onglet) {
  if (onglet < 2 || onglet > 5 || !etat_principal().onglets_verrouilles) return;
  file_changements_mode().en_attente = onglet;
}

void relancer_changement_retenu() {
  const FileChangementsMode& file = file_changements_mode();
  // A switch under way takes the tab itself once its set-up is done.
  if (file.en_attente == 0 || file.en_cours) return;
  // Run from the event loop: the unlock comes from the end of a page load.
  QTimer::singleShot(0, [] {
    FileChangementsMode& attente = file_changements_mode();
    const std::int16_t onglet = attente.en_attente;
    if (onglet == 0 || attente.en_cours) return;
    QAction* bouton = bouton_onglet(onglet);
    if (onglet_attend_chargement(bouton)) return;  // locked again
    attente.en_attente = 0;
    if (bouton && bouton->isEnabled()) changer_mode_travail(onglet);
  });
}

// ---- Clicks on locked tabs ---------------------------------------------------------

namespace {

// Watches the tab buttons: a release of the left button over a tab locked
// while the preview loads is kept for the end of the load (a disabled button
// gives no click of its own).
class ClicsOngletsVerrouilles : public QObject {
 public:
  ClicsOngletsVerrouilles(QObject* parent, std::int16_t onglet) : QObject(parent), m_onglet(onglet) {}

  bool eventFilter(QObject* objet, QEvent* evenement) override {
    if (evenement->type() != QEvent::MouseButtonRelease) return false;
    auto* bouton = qobject_cast<QWidget*>(objet);
    const auto* souris = static_cast<QMouseEvent*>(evenement);
    if (bouton && !bouton->isEnabled() && souris->button() == Qt::LeftButton &&
        bouton->rect().contains(souris->position().toPoint()))
      retenir_onglet_verrouille(m_onglet);
    return false;
  }

 private:
  std::int16_t m_onglet;
};

}  // namespace

void suivre_clics_onglets_verrouilles(const BarreBoutons& onglets) {
  if (!onglets.barre) return;
  for (int n = 2; n <= 5; ++n) {
    QAction* action = onglets.bouton(n);
    QWidget* bouton = action ? onglets.barre->widgetForAction(action) : nullptr;
    if (bouton)
      bouton->installEventFilter(new ClicsOngletsVerrouilles(bouton, static_cast<std::int16_t>(n)));
  }
}

namespace {

void executer_changement_mode(std::int16_t onglet) {
  FenetrePrincipale* fenetre = menu_general();
  if (!fenetre) return;
  ControlesMenuGeneral& c = fenetre->controles();
  EtatPrincipal& etat = etat_principal();
  const CrochetsModes& crochets = crochets_modes();
  const ServicesFenetrePrincipale& services = services_fenetre_principale();

  c.Toolbar_tabstrip.bouton(onglet)->setChecked(true);

  etat.derniere_etiquette_cliquee.clear();
  etat.derniere_valeur_editeur.clear();
  etat.dernier_fichier_clique.clear();
  if (etat.page_courante.isEmpty() && crochets.page_depart)
    etat.page_courante = crochets.page_depart();

  if (onglet == 1) {
    for (int n = 2; n <= 5; ++n) c.Toolbar_tabstrip.bouton(n)->setEnabled(false);
    for (QAction* item : c.mmod) {
      item->setEnabled(false);
      item->setChecked(false);
    }
  } else {
    c.Toolbar_tabstrip.bouton(1)->setEnabled(false);
    for (int n = 2; n <= 5; ++n) c.Toolbar_tabstrip.bouton(n)->setEnabled(true);
    for (QAction* item : c.mmod) {
      item->setEnabled(true);
      item->setChecked(false);
    }
    c.mmod[onglet - 2]->setChecked(true);
  }

  // The page of Local mode is left (or shown again): its open session is
  // ended and its changes offered for saving while the mode is still Local.
  if (etat.mode_travail == mode::local) appeler(crochets.quitter_page_locale);

  if (onglet >= 2 && onglet <= 4) rappeler_fenetres_parquees();

  switch (onglet) {
    case 1:
      installer_mode_ouverture();
      break;
    case 2:
      installer_mode_liste();
      break;
    case 3:
      installer_mode_survol();
      break;
    case 4:
      installer_mode_local();
      break;
    default:
      installer_mode_navigation();
      break;
  }

  // The set-up closed the project (its step failed): the windows of the mode
  // are unloaded and the no-site state is in force; only the busy state is
  // left to end.
  if (etat.mode_travail == mode::sans_site) {
    definir_etat_occupe(false);
    return;
  }

  ouvrir_tutoriel(contextes_tutoriel[onglet - 1]);
  definir_etat_occupe(false);
  if (!controler_affichage()) return;

  switch (etat.mode_travail) {
    case mode::ouverture:
      if (services.ajuster_colonnes_liste_site) services.ajuster_colonnes_liste_site();
      break;
    case mode::liste:
    case mode::local:
    case mode::survol:
      if (services.ajuster_colonnes_liste_pages) services.ajuster_colonnes_liste_pages();
      selectionner_page_courante();
      break;
    default:
      break;
  }

  switch (etat.mode_travail) {
    case mode::liste:
      activer_barres_styles_mode_liste();
      break;
    case mode::local:
      activer_barres_styles_mode_local();
      break;
    case mode::survol:
      desactiver_barres_styles();
      break;
    default:
      break;
  }
  retirer_commandes_sans_service();
}

}  // namespace

// ---- The no-site state ----------------------------------------------------------

void remettre_mode_sans_site() {
  FenetrePrincipale* fenetre = menu_general();
  if (!fenetre) return;
  ControlesMenuGeneral& c = fenetre->controles();
  EtatPrincipal& etat = etat_principal();
  const CrochetsModes& crochets = crochets_modes();

  c.mnu_opssion->setEnabled(false);
  etat.onglets_verrouilles = false;
  c.Combo2->hide();
  c.Combo3->hide();

  etat_ancien_projet().feuille_avec_body = false;
  etat_styles().cle_style_principal.clear();

  c.fusionner->setEnabled(false);
  c.mnu_quitter->setEnabled(true);
  c.StatusBar1->definir_texte_panneau(2, QStringLiteral(" "));

  etat_texte_runs().dernier_numero_element = 0;
  appeler(crochets.effacer_etat_local);

  c.Combo2->setEnabled(true);
  c.Combo3->setEnabled(true);
  etat_projet().echec_projet = false;
  c.Combo2->setEditText(QString());
  c.Combo3->setEditText(QString());

  c.Toolbar_tabstrip.bouton(1)->setEnabled(true);
  for (QAction* onglet : c.Toolbar_tabstrip.boutons) onglet->setChecked(false);
  for (int n = 2; n <= 5; ++n) c.Toolbar_tabstrip.bouton(n)->setEnabled(false);
  for (QAction* item : c.mmod) {
    item->setEnabled(false);
    item->setChecked(false);
  }

  // The hint of a command (a mode's tab) speaks of the project just closed.
  c.StatusBar1->definir_texte_panneau(1, QString());
  c.StatusBar1->definir_texte_panneau(2, QString());
  c.StatusBar1->definir_texte_panneau(3, QString());

  desactiver_annuler_retablir();
  c.aff_fenetres->setEnabled(false);
  c.mnu_aff_pagestrier->setEnabled(false);
  c.mnu_tailledespolices->setEnabled(false);

  activer_groupe_navigation(false);
  activer_groupe_fichier(false);
  activer_groupe_styles(false);

  c.mnu_modifier_nom_style->setEnabled(false);
  c.mnuouvrir->setEnabled(true);
  c.mnu_quitter->setEnabled(true);

  c.Picture2->hide();
  etat.page_courante.clear();

  preparer_dossier_travail();

  etat_styles().dico_signatures.clear();
  appeler(crochets.effacer_elements);

  etat.mode_travail = mode::sans_site;
  // The site windows' share: the old sheets' count, the folder depth, the
  // output folder's parts, the save-as and quit flags, the project flags.
  appeler(crochets.effacer_etat_site);

  if (crochets.appliquer_fiches_fenetres) crochets.appliquer_fiches_fenetres(QStringLiteral("all"));

  c.autoriserliencassora->setEnabled(false);
  c.StatusBar1->definir_texte_panneau(4, QString());
  retirer_commandes_sans_service();
}

// ---- Placement at the end of processing ---------------------------------------------

void restaurer_disposition_fenetres() {
  sauver_preferences();

  appeler(crochets_modes().charger_fenetres_outils);
  FenetresOutils& outils = fenetres_outils();
  for (int i = 0; i < nombre_fiches; ++i) {
    const fiche_fenetre& fiche = etat_fenetres().tableau_fenetres[i];
    const QString nom = fiche.nom_fenetre.toLower();
    if (nom == QStringLiteral("menu_général"))
      placer_fenetre_agrandissable(menu_general(), fiche);
    else if (nom == QStringLiteral("browserflottant"))
      placer_fenetre_agrandissable(outils.browserflottant, fiche);
    else if (nom == QStringLiteral("editionflottant"))
      placer_fenetre_ancrable(outils.editionflottant, fiche);
    else if (nom == QStringLiteral("listviewflottant"))
      placer_fenetre_ancrable(outils.listviewflottant, fiche);
    else if (nom == QStringLiteral("special_cassora"))
      placer_fenetre_ancrable(outils.special_cassora, fiche);
  }

  const ServicesFenetrePrincipale& services = services_fenetre_principale();
  FenetrePrincipale* fenetre = menu_general();
  if (fenetre && !fenetre->isMinimized() && services.reorganiser_bandes)
    services.reorganiser_bandes();

  appeler(crochets_modes().remplir_combos_pages);

  // The blank inspector page. A page that cannot be written is not shown:
  // the styles window keeps what it showed.
  const QString chemin = etat_demarrage().chemin_page_inspecteur;
  if (chemin.isEmpty()) return;
  attributs_fichier_normaux(chemin);
  QFile page(chemin);
  if (!page.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
  const bool ecrite = page.write(page_inspecteur_vierge) == page_inspecteur_vierge.size();
  page.close();
  if (ecrite && crochets_modes().naviguer_navigateur_styles)
    crochets_modes().naviguer_navigateur_styles(chemin);
}

// ---- Tutorial and services ------------------------------------------------------------

void ouvrir_tutoriel(int contexte) {
  Q_UNUSED(contexte);  // the desktop's viewer takes no place in the file
  if (!etat_principal().tutoriel_actif) return;
  const QString nom = langue_interface == langue_francais
                          ? QStringLiteral("cassora_tutorial_fr.chm")
                          : QStringLiteral("cassora_tutorial_uk.chm");
  const QString chemin = QCoreApplication::applicationDirPath() + QLatin1Char('/') + nom;
  if (QFileInfo::exists(chemin)) QDesktopServices::openUrl(QUrl::fromLocalFile(chemin));
}

void inscrire_services_modes_travail() {
  ServicesFenetrePrincipale& services = services_fenetre_principale();
  services.changer_mode_travail = changer_mode_travail;
  services.remettre_mode_sans_site = remettre_mode_sans_site;
}

}  // namespace cassora
