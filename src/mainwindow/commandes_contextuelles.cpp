// The contextual Undo, Redo and Save commands (see commandes_contextuelles.h).
#include "mainwindow/commandes_contextuelles.h"

#include <QAction>

#include "mainwindow/activation_commandes.h"
#include "mainwindow/etat_principal.h"
#include "mainwindow/fenetre_principale.h"
#include "mainwindow/modes_travail.h"
#include "mainwindow/services_principaux.h"
#include "site/core/analyse_programme.h"
#include "site/core/pages.h"
#include "site/enregistrement.h"

namespace cassora {

namespace {

bool mode_global(std::int16_t mode_travail) {
  return mode_travail == mode::liste || mode_travail == mode::survol;
}

// Undo (button 2 and Edit > Undo) or Redo (button 3 and Edit > Redo) enabled
// or disabled together.
void activer_commande(bool annuler, bool actif) {
  // Sets the toolbar button and the menu item together so that they can't disagree. It does
  // nothing while there is no main window.
  FenetrePrincipale* fenetre = menu_general();
  if (!fenetre) return;
  ControlesMenuGeneral& c = fenetre->controles();
  const int index = annuler ? 0 : 1;
  if (QAction* bouton = c.Toolbar_des_menus.bouton(annuler ? 2 : 3)) bouton->setEnabled(actif);
  if (c.edission[index]) c.edission[index]->setEnabled(actif);
}

// One step of the Local page's class history.
void pas_local(bool annuler) {
  const ServicesAnnulation& s = services_annulation();
  // Tested before anything changes, so without the hook the project isn't marked modified and the
  // count stays put.
  if (!s.annuler_retablir_niveau_local) return;
  EtatHistoriquePage& h = etat_historique_page();
  // The command states keep the count in its bounds; a stray call past them
  // (a shortcut before the states are set) does nothing.
  if (annuler ? h.niveaux_annules_page >= h.niveaux_historique_page - 1
              : h.niveaux_annules_page <= 0)
    return;
  etat_projet().projet_modifie = true;
  definir_etat_occupe(true);
  // The count moves before the hook runs, because the hook applies the level that is then current.
  h.niveaux_annules_page += annuler ? 1 : -1;
  s.annuler_retablir_niveau_local(annuler);
  if (s.rafraichir_styles_de_page) s.rafraichir_styles_de_page();
  // Reaching the end of the history disables the command just used: with 3 levels, an undo taking
  // the count from 1 to 2 does so.
  if (annuler ? h.niveaux_annules_page == h.niveaux_historique_page - 1
              : h.niveaux_annules_page == 0)
    activer_commande(annuler, false);
  // A step just taken can be reversed, so the opposite command is always enabled.
  activer_commande(!annuler, true);
  definir_etat_occupe(false);
  activer_barres_styles_mode_local();
}

// Chooses by working mode; outside the two global modes and Local mode it does nothing.
void commande_contextuelle(bool annuler) {
  const std::int16_t mode_travail = etat_principal().mode_travail;
  if (mode_global(mode_travail)) {
    const ServicesAnnulation& s = services_annulation();
    if (!s.afficher_undo_redo) return;
    etat_projet().projet_modifie = true;
    s.afficher_undo_redo(annuler);
  } else if (mode_travail == mode::local) {
    pas_local(annuler);
  }
}

}  // namespace

EtatHistoriquePage& etat_historique_page() {
  // Built on first call and shared by all callers through the reference, so a change made by one
  // is seen by the others.
  static EtatHistoriquePage etat;
  return etat;
}

ServicesAnnulation& services_annulation() {
  static ServicesAnnulation services;
  return services;
}

void commande_annuler() { commande_contextuelle(true); }

void commande_retablir() { commande_contextuelle(false); }

void commande_enregistrer_projet() {
  const EtatProjet& projet = etat_projet();
  // Tested first, so a project never saved goes to the save-as window even when it has no changes.
  if (!projet.projet_enregistre) {
    afficher_enregistre_sous();
    ouvrir_tutoriel(800);
  } else if (projet.projet_modifie) {
    sauvegarder_site();
  }
}

// desactiver_commandes_sans_service disables the items and buttons whose entry is still empty and
// doesn't enable them again, so these must be filled before it runs.
void inscrire_commandes_contextuelles() {
  ServicesFenetrePrincipale& s = services_fenetre_principale();
  s.commande_annuler = commande_annuler;
  s.commande_retablir = commande_retablir;
  s.commande_enregistrer_projet = commande_enregistrer_projet;
}

}  // namespace cassora
