// The main window's commands: what each menu item, toolbar button, page
// picker and WYSIWYG-bar option does.
//
// Most commands forward to a service of another part of the program
// (services_principaux.h) or open a window; which of them answer in which
// working mode is set by the mode set-ups and the busy state, not here. A
// handler checks the mode itself only where the command says so (Apply the
// Style, the Pages List views). Handlers are named after their control.
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QUrl>
#include <functional>

#include "app/core/preferences.h"
#include "app/core/textes.h"
#include "app/message_modal.h"
#include "mainwindow/etat_principal.h"
#include "mainwindow/fenetre_principale.h"
#include "mainwindow/modes_travail.h"
#include "mainwindow/services_principaux.h"

namespace cassora {

namespace {

ServicesFenetrePrincipale& services() { return services_fenetre_principale(); }

// Calls a service when its part is there.
template <typename Service, typename... Arguments>
void appeler(const Service& service, Arguments... arguments) {
  if (service) service(arguments...);
}

// The program folder: help files lie beside the executable.
QString dossier_du_programme() { return QCoreApplication::applicationDirPath(); }

// A page of the site in the work folder, where the preview shows it from.
QString chemin_dans_dossier_travail(const QString& page) {
  return services().dossier_travail() + QLatin1Char('/') + page;
}

// A checkable item whose check mark belongs to the procedure it forwards to:
// the click's own toggle is undone first.
void annuler_bascule(QAction* action) { action->setChecked(!action->isChecked()); }

}  // namespace

void FenetrePrincipale::connecter_commandes() {
  ControlesMenuGeneral& c = m_c;
  auto relier = [this](QAction* action, auto gestionnaire) {
    connect(action, &QAction::triggered, this, gestionnaire);
  };

  // ---- File ----
  relier(c.mnuouvrir, [] { appeler(services().changer_mode_travail, std::int16_t{1}); });
  relier(c.mnu_fermer, [] { appeler(services().commande_fermer_projet); });
  relier(c.mnu_enregistrer, [] { appeler(services().commande_enregistrer_projet); });
  relier(c.mnu_enregistrersous, [] { appeler(services().afficher_enregistre_sous); });
  relier(c.mnu_quitter, [this] { close(); });
  // ---- Edit ----
  relier(c.edission[0], [] { appeler(services().commande_annuler); });
  relier(c.edission[1], [] { appeler(services().commande_retablir); });
  relier(c.selectionTout, [] { appeler(services().selectionner_toute_la_page); });
  relier(c.autoriserliencassora, [this] { autoriserliencassora_Click(); });
  // ---- View ----
  for (int i = 0; i < 2; ++i)
    relier(c.mnu_aff_pagestrierLIS[i], [this, i] { mnu_aff_pagestrierLIS_Click(i); });
  for (int i = 0; i < 5; ++i) relier(c.gm44[i], [this, i] { gm44_Click(i); });
  for (int i = 0; i < 2; ++i) relier(c.aff111[i], [this, i] { aff111_Click(i); });
  relier(c.aff_fenetres, [] { appeler(services().disposition_par_defaut); });
  // ---- Styles ----
  for (int i = 0; i < 5; ++i) {
    QAction* critere = c.mnuST_o1[i];
    relier(critere, [critere, i] {
      annuler_bascule(critere);  // the regrouping checks the criterion in force
      appeler(services().choisir_critere_regroupement, static_cast<std::int16_t>(i));
    });
  }
  relier(c.mnu_modifier_nom_style, [] { appeler(services().afficher_changer_nom_style); });
  relier(c.fusionner, [] { appeler(services().afficher_fusion); });
  relier(c.MNUapplikerstyle, [this] { MNUapplikerstyle_Click(); });
  for (int i = 0; i < 3; ++i)
    relier(c.Saffichage1[i],
           [i] { appeler(services().gerer_surlignage, static_cast<std::int16_t>(i + 5)); });
  // ---- Navigation, Options ----
  for (int i = 0; i < 4; ++i) relier(c.Mvisualis[i], [this, i] { Mvisualis_Click(i); });
  relier(c.konfigurassion, [] { appeler(services().afficher_configuration); });
  // ---- Mode ----
  for (int i = 0; i < 4; ++i) {
    QAction* item = c.mmod[i];
    relier(item, [item, i] {
      annuler_bascule(item);  // the mode switch checks the mode in force
      appeler(services().aiguiller_changement_mode, static_cast<std::int16_t>(i), std::int16_t{1});
    });
  }
  // ---- ? ----
  relier(c.mnuaide_enligne, [this] { aide_en_ligne(); });
  relier(c.mnua_proposde, [] { appeler(services().afficher_a_propos); });

  // ---- Toolbars: ButtonClick with the button's number ----
  auto relier_barre = [this](const BarreBoutons& barre, std::function<void(int)> clic) {
    for (int n = 1; n <= barre.boutons.size(); ++n)
      connect(barre.bouton(n), &QAction::triggered, this, [clic, n] { clic(n); });
  };
  relier_barre(c.Toolbar_des_menus, [this](int n) { Toolbar_des_menus_ButtonClick(n); });
  relier_barre(c.Toolbar_tabstrip, [this](int n) { Toolbar_tabstrip_ButtonClick(n); });
  suivre_clics_onglets_verrouilles(c.Toolbar_tabstrip);
  relier_barre(c.Toolbar_resultat, [this](int n) { Mvisualis_Click(n - 1); });

  // ---- Page pickers and the WYSIWYG bar ----
  connect(c.Combo2, &QComboBox::activated, this, [this] { Combo2_Click(); });
  connect(c.Combo3, &QComboBox::activated, this, [this] { Combo3_Click(); });
  connect(c.Combo2->lineEdit(), &QLineEdit::textEdited, this,
          [this] { Combo_Change(m_c.Combo2, m_dernier_texte_combo2); });
  connect(c.Combo3->lineEdit(), &QLineEdit::textEdited, this,
          [this] { Combo_Change(m_c.Combo3, m_dernier_texte_combo3); });
  for (int i = 0; i < 2; ++i)
    connect(c.Option1[i], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
}

// Commands whose part of the program is not there yet are disabled, so that
// none of them looks as if it worked.
void FenetrePrincipale::desactiver_commandes_sans_service() {
  const ServicesFenetrePrincipale& s = services();
  const ControlesMenuGeneral& c = m_c;
  auto regle = [](QAction* action, bool present) {
    if (action && !present) action->setEnabled(false);
  };
  regle(c.mnuouvrir, bool(s.changer_mode_travail));
  regle(c.mnu_fermer, bool(s.commande_fermer_projet));
  regle(c.mnu_enregistrer, bool(s.commande_enregistrer_projet));
  regle(c.Toolbar_des_menus.bouton(1), bool(s.commande_enregistrer_projet));
  regle(c.mnu_enregistrersous, bool(s.afficher_enregistre_sous));
  regle(c.edission[0], bool(s.commande_annuler));
  regle(c.Toolbar_des_menus.bouton(2), bool(s.commande_annuler));
  regle(c.edission[1], bool(s.commande_retablir));
  regle(c.Toolbar_des_menus.bouton(3), bool(s.commande_retablir));
  regle(c.selectionTout, bool(s.selectionner_toute_la_page));
  regle(c.mnu_aff_pagestrierLIS[0], s.vue_liste_fichiers_site || s.vue_liste_pages);
  regle(c.mnu_aff_pagestrierLIS[1], s.vue_details_fichiers_site || s.vue_details_pages);
  for (QAction* taille : c.gm44) regle(taille, bool(s.zoomer_texte_navigateur));
  for (QAction* couleur : c.aff111) regle(couleur, bool(s.afficher_picolor));
  regle(c.aff_fenetres, bool(s.disposition_par_defaut));
  for (QAction* critere : c.mnuST_o1) regle(critere, bool(s.choisir_critere_regroupement));
  regle(c.mnu_modifier_nom_style, bool(s.afficher_changer_nom_style));
  regle(c.fusionner, bool(s.afficher_fusion));
  regle(c.MNUapplikerstyle, bool(s.appliquer_style_choisi));
  for (QAction* surlignage : c.Saffichage1) regle(surlignage, bool(s.gerer_surlignage));
  const bool apercu[4] = {bool(s.apercu_precedent), bool(s.apercu_page_depart),
                          bool(s.apercu_suivant), bool(s.apercu_actualiser)};
  for (int i = 0; i < 4; ++i) {
    regle(c.Mvisualis[i], apercu[i]);
    regle(c.Toolbar_resultat.bouton(i + 1), apercu[i]);
  }
  regle(c.konfigurassion, bool(s.afficher_configuration));
  for (QAction* item : c.mmod) regle(item, bool(s.aiguiller_changement_mode));
  for (QAction* onglet : c.Toolbar_tabstrip.boutons)
    regle(onglet, bool(s.aiguiller_changement_mode));
  regle(c.mnua_proposde, bool(s.afficher_a_propos));
  if (!s.naviguer_apercu_vers || !s.dossier_travail) {
    c.Combo2->setEnabled(false);
    c.Combo3->setEnabled(false);
  }
}

// ---- Menu items ---------------------------------------------------------------

void FenetrePrincipale::autoriserliencassora_Click() {
  // The item is checkable: the click has already toggled its check mark.
  preferences().lien_badge_autorise = m_c.autoriserliencassora->isChecked();
  sauver_preferences();
}

void FenetrePrincipale::mnu_aff_pagestrierLIS_Click(int index) {
  // The view switch sets both check marks itself.
  annuler_bascule(m_c.mnu_aff_pagestrierLIS[index]);
  const ServicesFenetrePrincipale& s = services();
  switch (etat_principal().mode_travail) {
    case mode::ouverture:
      appeler(index == 0 ? s.vue_liste_fichiers_site : s.vue_details_fichiers_site);
      break;
    // Global Hover shows the page list window as Global by List does: the
    // items switch its view there too.
    case mode::liste:
    case mode::local:
    case mode::survol:
      appeler(index == 0 ? s.vue_liste_pages : s.vue_details_pages);
      break;
    default:
      break;
  }
}

void FenetrePrincipale::gm44_Click(int index) {
  for (QAction* taille : m_c.gm44) taille->setChecked(false);
  m_c.gm44[index]->setChecked(true);
  appeler(services().zoomer_texte_navigateur, static_cast<std::int16_t>(4 - index));
}

void FenetrePrincipale::aff111_Click(int index) {
  etat_principal().contexte_pipette = static_cast<std::int16_t>(index);
  appeler(services().afficher_picolor);
}

void FenetrePrincipale::MNUapplikerstyle_Click() {
  if (etat_principal().mode_travail == mode::local) appeler(services().appliquer_style_choisi);
}

void FenetrePrincipale::Mvisualis_Click(int index) {
  const ServicesFenetrePrincipale& s = services();
  switch (index) {
    case 0:
      appeler(s.apercu_precedent);
      break;
    case 1:
      appeler(s.apercu_page_depart);
      break;
    case 2:
      appeler(s.apercu_suivant);
      break;
    case 3:
      appeler(s.apercu_actualiser);
      break;
    default:
      break;
  }
}

// ---- Toolbars -----------------------------------------------------------------

void FenetrePrincipale::Toolbar_des_menus_ButtonClick(int bouton) {
  const ServicesFenetrePrincipale& s = services();
  switch (bouton) {
    case 1:
      appeler(s.commande_enregistrer_projet);
      break;
    case 2:
      appeler(s.commande_annuler);
      break;
    case 3:
      appeler(s.commande_retablir);
      break;
    case 4:
      aide_en_ligne();
      break;
    case 5:
      etat_principal().tutoriel_actif = m_c.Toolbar_des_menus.bouton(5)->isChecked();
      break;
    default:
      break;
  }
}

void FenetrePrincipale::Toolbar_tabstrip_ButtonClick(int bouton) {
  appeler(services().aiguiller_changement_mode, static_cast<std::int16_t>(bouton), std::int16_t{0});
}

// ---- Page pickers -------------------------------------------------------------

void FenetrePrincipale::Combo2_Click() {
  EtatPrincipal& etat = etat_principal();
  const ServicesFenetrePrincipale& s = services();
  etat.page_courante = m_c.Combo2->currentText();
  m_dernier_texte_combo2 = etat.page_courante;
  // A page that the page table does not hold cannot be over the limit.
  const std::optional<std::int32_t> balises =
      s.nombre_balises_texte_page ? s.nombre_balises_texte_page(etat.page_courante) : std::nullopt;
  const std::int32_t limite = preferences().limite_balises_texte;
  etat.apercu_verrouille = balises && limite != 0 && *balises > limite;
  appeler(s.bloquer_cases_a_cocher, static_cast<std::int16_t>(etat.apercu_verrouille ? -1 : 0));
  QCoreApplication::processEvents();
  if (s.naviguer_apercu_vers && s.dossier_travail)
    s.naviguer_apercu_vers(chemin_dans_dossier_travail(etat.page_courante));
}

void FenetrePrincipale::Combo3_Click() {
  const ServicesFenetrePrincipale& s = services();
  etat_principal().apercu_verrouille = false;
  m_dernier_texte_combo3 = m_c.Combo3->currentText();
  QCoreApplication::processEvents();
  if (s.naviguer_apercu_vers && s.dossier_travail)
    s.naviguer_apercu_vers(chemin_dans_dossier_travail(m_dernier_texte_combo3));
}

void FenetrePrincipale::Combo_Change(QComboBox* combo, const QString& dernier_texte) {
  // Typing never changes a picker's page once one was chosen.
  if (!dernier_texte.isEmpty() && combo->currentText() != dernier_texte)
    combo->setEditText(dernier_texte);
}

void FenetrePrincipale::Option1_Click(int index) {
  if (m_c.Picture4->isHidden()) return;
  // "Manual" (0): the user refreshes an over-limit page with Refresh; "Auto"
  // (1): the live style sheet refreshes it after each change.
  m_c.Toolbar_resultat.bouton(4)->setEnabled(index == 0);
}

// ---- Help ---------------------------------------------------------------------

void FenetrePrincipale::aide_en_ligne() {
  const QString nom = langue_interface == langue_francais ? QStringLiteral("cassora_fr.chm")
                                                          : QStringLiteral("cassora_uk.chm");
  const QString chemin = dossier_du_programme() + QLatin1Char('/') + nom;
  if (QFileInfo::exists(chemin)) {
    // A help file that is there but does not open shows nothing.
    QDesktopServices::openUrl(QUrl::fromLocalFile(chemin));
    return;
  }
  afficher_message_modal(texte_fixe(id_fixe::nom_programme), nom + texte_langue(919), 1);
}

}  // namespace cassora
