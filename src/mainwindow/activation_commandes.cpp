// The busy state, the command groups and the small control sets (see the
// header).
//
// Verbs: activer_* enables (or, with false, disables) a set; desactiver_*
// disables one; verrouiller_* locks. Helpers allumer() and montrer() pass
// over an absent control, so every procedure here runs as well before the
// tool windows exist or after they were unloaded.
#include "mainwindow/activation_commandes.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QRadioButton>
#include <QToolBar>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <vector>

#include "engine/passe_page.h"
#include "mainwindow/barre_etat.h"
#include "mainwindow/crochets_modes.h"
#include "mainwindow/etat_principal.h"
#include "mainwindow/fenetre_principale.h"
#include "mainwindow/fenetres_outils.h"
#include "mainwindow/modes_travail.h"
#include "site/core/analyse_programme.h"

namespace cassora {

namespace {

// The message of the WYSIWYG bar, the same in every language.
const QString texte_trop_de_tags =
    QStringLiteral("Too many Text Tags. Wysiwyg is disabled. Choose your Refresh method");

// What the busy state keeps while it is on, to give Exit back.
struct EtatOccupe {
  // Besides answering est_occupe(), it tells occupe_marche() that a call on repeats an earlier
  // one, and occupe_arret() that a call off really ends a busy state.
  bool occupe = false;
  // The working mode when the state was last switched on.
  std::int16_t mode_au_debut = mode::sans_site;
  // Exit was enabled when the state, in that mode, disabled it.
  bool quitter_a_rendre = false;
};

// One instance, created at the first call and kept until the program ends. definir_etat_occupe()
// hands it to the two procedures below.
EtatOccupe& etat_occupe() {
  static EtatOccupe etat;
  return etat;
}

// Takes plain pointers, such as menu actions and the results of bouton_styles().
template <typename Controle>
void allumer(Controle* controle, bool actif) {
  if (controle) controle->setEnabled(actif);
}

// Template deduction does not convert a QPointer to a plain pointer, so it needs this overload. A
// QPointer turns null when its object is destroyed, which is how a control of an unloaded window
// gets passed over.
template <typename Controle>
void allumer(const QPointer<Controle>& controle, bool actif) {
  if (controle) controle->setEnabled(actif);
}

template <typename Controle>
void montrer(const QPointer<Controle>& controle, bool visible) {
  if (controle) controle->setVisible(visible);
}

// setChecked() emits toggled() but not triggered(), so a command attached to triggered() does not
// run when a set presses or releases a button.
void presser(QAction* bouton, bool presse) {
  if (bouton) bouton->setChecked(presse);
}

// update() only queues the repaint. It shows once events run, hence the processEvents() that
// closes the styles toolbar sets.
void repeindre(QWidget* widget) {
  if (widget) widget->update();
}

// Button n of the styles window: the single button of Toolbar2(n).
QAction* bouton_styles(int n) { return bouton_barre(fenetres_outils().styles.Toolbar2[n], 1); }

// Modes 2, 3 and 8: the ones where the busy state also takes the page list, the styles list and
// the styles toolbars.
bool mode_global_ou_local(std::int16_t m) {
  return m == mode::liste || m == mode::local || m == mode::survol;
}

// The same three plus mode 5. It guards the tab lock and the text-tag limit, which leave the
// controls alone in other modes.
bool mode_de_travail_sur_site(std::int16_t m) {
  return mode_global_ou_local(m) || m == mode::navigation;
}

// Changes one role in a copy of the widget's palette, so its other colours stay. A child widget
// does not fill its own background by default, so the Window role also needs autoFillBackground or
// the colour would not show; Base is painted by the list or text box itself.
void peindre_fond(QWidget* widget, QPalette::ColorRole role, const QColor& couleur) {
  if (!widget) return;
  QPalette palette = widget->palette();
  palette.setColor(role, couleur);
  widget->setPalette(palette);
  if (role == QPalette::Window) widget->setAutoFillBackground(true);
}

// The controls that the busy state switches in the global and Local modes.
std::vector<QWidget*> listes_et_barres_styles() {
  // Built anew at each call, so no plain pointer outlives a window unloaded in between. Entries
  // may be null; allumer() skips them.
  FenetresOutils& f = fenetres_outils();
  std::vector<QWidget*> controles = {f.pages.ListView2.data(), f.styles.ListView1.data()};
  for (const QPointer<QToolBar>& barre : f.styles.Toolbar2) controles.push_back(barre.data());
  return controles;
}

void allumer_listes_et_barres_styles(bool actif) {
  for (QWidget* controle : listes_et_barres_styles()) allumer(controle, actif);
}

void occupe_marche(EtatPrincipal& etat_p, EtatOccupe& etat) {
  // A repeated call on finds Exit already disabled by the first one, so what the first call noted
  // must survive. Example: on, on, off in mode 98: the first call notes Exit as enabled, the
  // second keeps the note, and the off gives Exit back. After a change of mode the note is dropped
  // and Exit is looked at afresh.
  if (!etat.occupe || etat.mode_au_debut != etat_p.mode_travail) etat.quitter_a_rendre = false;
  etat.occupe = true;
  etat.mode_au_debut = etat_p.mode_travail;
  // Set before the window test, so the pointer changes even when there is no main window.
  definir_pointeur_sablier(true);
  FenetrePrincipale* fenetre = menu_general();
  if (!fenetre) return;
  ControlesMenuGeneral& c = fenetre->controles();
  allumer(c.mnuaide_enligne, false);
  allumer(c.mnua_proposde, false);
  c.Picture2->show();
  repeindre(c.StatusBar1);
  allumer(c.mnu_aff_pagestrier, false);
  if (mode_global_ou_local(etat_p.mode_travail)) allumer_listes_et_barres_styles(false);
  // Must come before the file group is switched off, since that group includes Exit and the test
  // would then read false each time. It only sets the note; clearing is done at the top and in
  // occupe_arret().
  if (c.mnu_quitter->isEnabled()) etat.quitter_a_rendre = true;
  activer_groupe_fichier(false);
}

void occupe_arret(EtatPrincipal& etat_p, EtatOccupe& etat) {
  if (FenetrePrincipale* fenetre = menu_general()) {
    ControlesMenuGeneral& c = fenetre->controles();
    allumer(c.mnuaide_enligne, true);
    allumer(c.mnua_proposde, true);
    c.Picture2->hide();
    repeindre(c.StatusBar1);
    // The mode in force now decides, not the one noted at the start: on in mode 0 and off in mode
    // 2 enables the set of mode 2.
    const std::int16_t m = etat_p.mode_travail;
    if (m == mode::ouverture) {
      allumer(c.mnu_aff_pagestrier, true);
    } else if (mode_global_ou_local(m)) {
      allumer_listes_et_barres_styles(true);
      activer_groupe_fichier(true);
      allumer(c.mnu_aff_pagestrier, true);
    } else if (m == mode::navigation) {
      activer_groupe_fichier(true);
    }
    // Modes 0, 98 and 9898 give nothing back: Exit, taken by the busy state,
    // would stay disabled and the program could not be closed. It is given
    // back when it was enabled before in the same mode, and always in mode 0.
    if ((etat.occupe && etat.quitter_a_rendre && etat.mode_au_debut == m) || m == mode::sans_site)
      allumer(c.mnu_quitter, true);
  }
  // Cleared only after the Exit test above, which reads both, and outside the window test, so the
  // state ends even without a main window.
  etat.occupe = false;
  etat.quitter_a_rendre = false;
  definir_pointeur_sablier(false);
}

// The styles window's eleven buttons, enabled as `actifs` says, in order.
void regler_boutons_styles(const std::array<bool, 11>& actifs) {
  // Events already waiting run first, so that a handler among them cannot change the buttons after
  // this set. The closing call lets the queued repaints appear.
  QCoreApplication::processEvents();
  for (int n = 0; n < 11; ++n) allumer(bouton_styles(n), actifs[n]);
  rafraichir_barres_styles();
  QCoreApplication::processEvents();
}

}  // namespace

// ---- Busy state -------------------------------------------------------------------

void definir_etat_occupe(bool occupe) {
  // Runs before the state is read: a handler among these events may itself switch the busy state.
  QCoreApplication::processEvents();
  if (occupe)
    occupe_marche(etat_principal(), etat_occupe());
  else
    occupe_arret(etat_principal(), etat_occupe());
  // Switching off enables Save, Exit and others without looking at their services; this takes back
  // those that have none.
  retirer_commandes_sans_service();
}

bool est_occupe() { return etat_occupe().occupe; }

// Override pointers form a stack. On replaces the top entry if there is one, so two calls on leave
// a single entry; off pops until the stack is empty, whoever pushed the entries.
void definir_pointeur_sablier(bool sablier) {
  if (sablier) {
    if (QApplication::overrideCursor())
      QApplication::changeOverrideCursor(Qt::WaitCursor);
    else
      QApplication::setOverrideCursor(Qt::WaitCursor);
    return;
  }
  while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

// ---- Command groups ------------------------------------------------------------

void activer_groupe_fichier(bool actif) {
  FenetrePrincipale* fenetre = menu_general();
  if (!fenetre) return;
  ControlesMenuGeneral& c = fenetre->controles();
  allumer(c.mnu_enregistrer, actif);
  allumer(c.mnu_enregistrersous, actif);
  allumer(c.Toolbar_des_menus.bouton(1), actif);
  repeindre(c.Toolbar_des_menus.barre);
  allumer(c.mnu_fermer, actif);
  // This is why occupe_marche() reads the state of Exit before calling here.
  allumer(c.mnu_quitter, actif);
  retirer_commandes_sans_service();
}

void activer_groupe_styles(bool actif) {
  FenetrePrincipale* fenetre = menu_general();
  if (!fenetre) return;
  ControlesMenuGeneral& c = fenetre->controles();
  allumer(c.mnuSTorganiz, actif);
  allumer(c.aff1, actif);
  for (QAction* item : c.Saffichage1) allumer(item, actif);
  allumer(c.MNUapplikerstyle, actif);
  allumer(c.aff11, actif);
  retirer_commandes_sans_service();
}

// Only disables, so there is nothing for retirer_commandes_sans_service() to take back.
void desactiver_annuler_retablir() {
  FenetrePrincipale* fenetre = menu_general();
  if (!fenetre) return;
  ControlesMenuGeneral& c = fenetre->controles();
  allumer(c.Toolbar_des_menus.bouton(2), false);
  allumer(c.edission[0], false);
  allumer(c.Toolbar_des_menus.bouton(3), false);
  allumer(c.edission[1], false);
}

void activer_groupe_navigation(bool actif) {
  FenetrePrincipale* fenetre = menu_general();
  if (!fenetre) return;
  ControlesMenuGeneral& c = fenetre->controles();
  // Includes Refresh, as do the toolbar buttons below. afficher_bandeau_trop_de_tags() sets the
  // same two by the text-tag limit, so whichever runs last decides.
  for (QAction* item : c.Mvisualis) allumer(item, actif);
  for (QAction* bouton : c.Toolbar_resultat.boutons) allumer(bouton, actif);
  allumer(c.Combo2, actif);
  allumer(c.Combo3, actif);
  retirer_commandes_sans_service();
}

void activer_annuler_retablir_selon_historique() {
  const CrochetsModes& crochets = crochets_modes();
  // Called in every mode, ahead of the returns below. Hooks may be unset, hence the test before
  // each call.
  if (crochets.marquer_historique_a_reprendre) crochets.marquer_historique_a_reprendre();
  // Both go off first, so that each early return below leaves them off.
  desactiver_annuler_retablir();
  const std::int16_t m = etat_principal().mode_travail;
  if (m != mode::liste && m != mode::survol) return;
  if (!crochets.lire_historique) return;
  const EtatHistorique historique = crochets.lire_historique(m);
  if (historique.nombre_entrees <= 0) return;
  FenetrePrincipale* fenetre = menu_general();
  if (!fenetre) return;
  ControlesMenuGeneral& c = fenetre->controles();
  // Example with 5 entries: 0 undone gives Undo alone, 2 undone gives both, 5 undone gives Redo
  // alone.
  if (historique.niveaux_annules > 0) {
    allumer(c.Toolbar_des_menus.bouton(3), true);
    allumer(c.edission[1], true);
  }
  if (historique.niveaux_annules < historique.nombre_entrees) {
    allumer(c.Toolbar_des_menus.bouton(2), true);
    allumer(c.edission[0], true);
  }
  retirer_commandes_sans_service();
}

// ---- Edit panel, tabs, preview bar -------------------------------------------------

void verrouiller_panneau_edition(bool verrouiller) {
  ControlesPanneauEdition& p = fenetres_outils().edition;
  FenetrePrincipale* fenetre = menu_general();
  // Null without a main window; the panel's own controls are still switched then.
  ControlesMenuGeneral* c = fenetre ? &fenetre->controles() : nullptr;
  const QColor couleur_verrou = etat_principal().couleur_verrou;
  const QColor blanc(0xFF, 0xFF, 0xFF);
  // The size box answers in both states; the unit box, designed disabled,
  // only takes the colour.
  auto boites_taille = [&p](const QColor& couleur) {
    for (const QPointer<QWidget>& boite : p.Text1) {
      allumer(boite, true);
      peindre_fond(boite, QPalette::Base, couleur);
    }
    // The loop has just enabled both boxes to treat them alike; the unit box is switched off again
    // here.
    allumer(p.Text1[1], false);
  };
  auto boutons_panneau = [&p](bool actif) {
    allumer(bouton_barre(p.Toolbar1, 1), actif);
    allumer(bouton_barre(p.Toolbar1, 2), actif);
    allumer(bouton_barre(p.Toolbar2, 1), actif);
  };

  if (verrouiller) {
    allumer(p.Command1, false);
    allumer(p.VScroll1, false);
    boites_taille(couleur_verrou);
    if (c) allumer(c->mnuSTorganiz, false);
    // Starts at 1: button 0 keeps its state under the lock.
    for (int n = 1; n <= 10; ++n) allumer(bouton_styles(n), false);
    // The two picture boxes take the plain button colour and the labels are emptied. Unlocking
    // does not restore them, so they stay blank until other code fills them.
    const QColor face = QApplication::palette().color(QPalette::Button);
    peindre_fond(p.Picture32, QPalette::Window, face);
    peindre_fond(p.Picture31, QPalette::Window, face);
    for (const QPointer<QLabel>& legende : p.Label100)
      if (legende) legende->clear();
    if (c) allumer(c->aff1, false);
    for (int i = 0; i < 4; ++i) {
      allumer(p.Combo1[i], false);
      allumer(p.ListView3[i], false);
      peindre_fond(p.ListView3[i], QPalette::Base, couleur_verrou);
    }
    boutons_panneau(false);
    for (const QPointer<QWidget>& case_a_cocher : p.Check1) allumer(case_a_cocher, false);
    return;
  }

  allumer(p.Command1, true);
  allumer(p.VScroll1, true);
  if (c) {
    allumer(c->aff1, true);
    allumer(c->mnuSTorganiz, true);
  }
  for (int i = 0; i < 4; ++i) {
    allumer(p.Combo1[i], true);
    allumer(p.ListView3[i], true);
    peindre_fond(p.ListView3[i], QPalette::Base, blanc);
  }
  for (const QPointer<QWidget>& case_a_cocher : p.Check1) allumer(case_a_cocher, true);
  boutons_panneau(true);
  boites_taille(blanc);
  retirer_commandes_sans_service();
}

void verrouiller_onglets_modes(bool verrouiller) {
  // Leaves before the flag is written: a call in another mode, or without a main window, keeps the
  // previous onglets_verrouilles.
  if (!mode_de_travail_sur_site(etat_principal().mode_travail)) return;
  FenetrePrincipale* fenetre = menu_general();
  if (!fenetre) return;
  etat_principal().onglets_verrouilles = verrouiller;
  // Button 1 is not touched. Unlocking enables 3 and 4 whatever the text-tag limit, so
  // activer_commandes_selon_limite_tags() has to run afterwards for a page over it.
  for (int n = 2; n <= 5; ++n)
    allumer(fenetre->controles().Toolbar_tabstrip.bouton(n), !verrouiller);
  retirer_commandes_sans_service();
  // A tab clicked while the page loaded is chosen now.
  if (!verrouiller) relancer_changement_retenu();
}

void afficher_bandeau_trop_de_tags() {
  FenetrePrincipale* fenetre = menu_general();
  if (!fenetre) return;
  ControlesMenuGeneral& c = fenetre->controles();
  const EtatPrincipal& etat = etat_principal();
  // Returns without touching Refresh, which in this mode stays as activer_groupe_navigation() left
  // it.
  if (etat.mode_travail == mode::navigation) {
    c.Picture4->hide();
    return;
  }
  if (etat.apercu_verrouille) {
    c.Picture4->show();
    c.Picture4->raise();
    c.Text1->setReadOnly(false);
    c.Text1->setText(texte_trop_de_tags);
    c.Text1->setReadOnly(true);
    c.Text1->setEnabled(true);
    // "Auto" refreshes by itself: the Refresh button is for "Manual" only.
    allumer(c.Toolbar_resultat.bouton(4), !c.Option1[1]->isChecked());
    // Unlike the toolbar button, the menu's Refresh is enabled under both methods.
    allumer(c.Mvisualis[3], true);
  } else {
    c.Picture4->hide();
    allumer(c.Toolbar_resultat.bouton(4), false);
    allumer(c.Mvisualis[3], false);
  }
  retirer_commandes_sans_service();
}

void activer_commandes_selon_limite_tags() {
  if (!mode_de_travail_sur_site(etat_principal().mode_travail)) return;
  const bool verrouille = etat_principal().apercu_verrouille;
  if (verrouille) {
    const CrochetsModes& crochets = crochets_modes();
    // Only going over the limit unchecks the elements; a later page under it does not check them
    // again.
    if (crochets.cocher_tous_elements) crochets.cocher_tous_elements(0);
  }
  if (FenetrePrincipale* fenetre = menu_general()) {
    ControlesMenuGeneral& c = fenetre->controles();
    allumer(c.Toolbar_tabstrip.bouton(3), !verrouille);
    allumer(c.Toolbar_tabstrip.bouton(4), !verrouille);
    allumer(c.mmod[1], !verrouille);
    allumer(c.mmod[2], !verrouille);
  }
  // Outside the window test, because these buttons belong to the styles window.
  allumer(bouton_styles(5), !verrouille);
  allumer(bouton_styles(6), !verrouille);
  repeindre(fenetres_outils().styles.Toolbar2[6]);
  repeindre(fenetres_outils().styles.Toolbar2[5]);
  retirer_commandes_sans_service();
}

void activer_boutons_fenetre_traitement() {
  // Looks at the limit for the whole site, not at apercu_verrouille, which concerns the shown
  // page.
  const bool actifs = !etat_passe_page().limite_depassee_site;
  const ControlesFenetreTraitement& t = fenetres_outils().traitement;
  allumer(bouton_barre(t.Toolbar1[2], 1), actifs);
  allumer(bouton_barre(t.Toolbar1[3], 1), actifs);
}

// ---- Styles window toolbar sets -------------------------------------------------------

void rafraichir_barres_styles() {
  for (const QPointer<QToolBar>& barre : fenetres_outils().styles.Toolbar2) repeindre(barre);
}

void desactiver_barres_styles() {
  regler_boutons_styles(
      {false, false, false, false, false, false, false, false, false, false, false});
}

void activer_barres_styles_survol_fige() {
  regler_boutons_styles({true, true, true, true, true, true, true, true, true, false, true});
}

void activer_barres_styles_mode_liste() {
  regler_boutons_styles({true, true, true, true, true, true, true, true, false, false, true});
}

void activer_barres_styles_mode_local() {
  QCoreApplication::processEvents();
  // Everything from 1 to 10 goes off, then 5, 6, 7 and 10 come back, leaving 1 to 4, 8 and 9
  // disabled.
  for (int n = 1; n <= 10; ++n) allumer(bouton_styles(n), false);
  allumer(bouton_styles(0), true);
  presser(bouton_styles(0), true);
  // The other sets change only the Enabled state, so buttons pressed in another mode would still
  // look pressed here without this.
  for (int n = 1; n <= 4; ++n) presser(bouton_styles(n), false);
  for (int n : {5, 6, 7, 10}) allumer(bouton_styles(n), true);
  rafraichir_barres_styles();
  QCoreApplication::processEvents();
}

// ---- Closing a project ------------------------------------------------------------

void decharger_fenetres_outils() {
  FenetresOutils& f = fenetres_outils();
  // Addresses of the shared pointers, not of the windows: each can be set to null below, and a
  // window destroyed while events run reads as null when its turn comes.
  QPointer<QWidget>* fenetres[] = {&f.special_cassora, &f.editionflottant, &f.listviewflottant,
                                   &f.browserflottant, &f.postT};
  // The controls go with their windows.
  f.styles = {};
  // The processing window is not unloaded here, so its controls are kept.
  f.edition = {};
  f.pages = {};
  QCoreApplication::processEvents();
  for (QPointer<QWidget>* fenetre : fenetres) {
    if (QWidget* w = fenetre->data()) {
      // Forgotten first: nothing here reaches the window again, even before
      // it is destroyed.
      *fenetre = nullptr;
      // A browser still loading would report its load to handlers of a
      // window on its way out (the events below run while it is deleted):
      // its loads are stopped and its signals cut first.
      for (QWebEngineView* navigateur : w->findChildren<QWebEngineView*>()) {
        navigateur->stop();
        // With no arguments, disconnect() drops every connection made from the object's signals,
        // whoever made it.
        if (QWebEnginePage* page = navigateur->page()) page->disconnect();
        navigateur->disconnect();
      }
      // A window may refuse close(); deleteLater() is queued whatever the answer.
      w->close();
      w->deleteLater();
    }
    QCoreApplication::processEvents();
  }
}

// Must follow the enabling calls, as allumer() does not look at services.
void retirer_commandes_sans_service() {
  if (FenetrePrincipale* fenetre = menu_general()) fenetre->desactiver_commandes_sans_service();
}

}  // namespace cassora
