// The commands Local mode switches (see commandes_locales.h).
#include "localmode/commandes_locales.h"

#include <QAction>

#include "mainwindow/fenetre_principale.h"
#include "mainwindow/fenetres_outils.h"

namespace cassora {

namespace {

// A null action is passed over, so callers can hand on a control they looked up without testing it
// first.
void activer(QAction* action, bool actif) {
  if (action) action->setEnabled(actif);
}

// Asks for the main window afresh on each call and keeps no pointer. The result is null while
// there is no main window, so each caller tests it before reaching for a control.
ControlesMenuGeneral* controles() {
  FenetrePrincipale* f = menu_general();
  return f ? &f->controles() : nullptr;
}

}  // namespace

void activer_selection_tout(bool actif) {
  if (auto* c = controles()) activer(c->selectionTout, actif);
}

void activer_bouton_appliquer(bool actif) {
  // This button belongs to the styles window, so it is reached without controles() and is switched
  // even when there is no main window.
  activer(bouton_barre(fenetres_outils().styles.Toolbar2[9], 1), actif);
}

void activer_menu_appliquer(bool actif) {
  if (auto* c = controles()) activer(c->MNUapplikerstyle, actif);
}

void activer_appliquer(bool actif) {
  activer_bouton_appliquer(actif);
  activer_menu_appliquer(actif);
}

void activer_annuler(bool actif) {
  if (auto* c = controles()) {
    // The toolbar button and the menu item stand for one command and must change together, or one
    // would stay enabled while the other is greyed.
    activer(c->Toolbar_des_menus.bouton(2), actif);
    activer(c->edission[0], actif);
  }
}

void activer_retablir(bool actif) {
  if (auto* c = controles()) {
    activer(c->Toolbar_des_menus.bouton(3), actif);
    activer(c->edission[1], actif);
  }
}

void activer_menu_surlignage(bool actif) {
  if (auto* c = controles()) activer(c->aff1, actif);
}

}  // namespace cassora
