// The windows' share of closing a project. See fermeture_projet.h.
#include "site/fermeture_projet.h"

#include <QCoreApplication>

#include "mainwindow/activation_commandes.h"
#include "mainwindow/crochets_modes.h"
#include "mainwindow/modes_travail.h"
#include "site/core/fermeture_projet.h"
#include "site/fenetre_site.h"
#include "site/fenetre_traitement.h"

namespace cassora {

// Assigns callbacks to the shared close and working-mode hooks; the reset, unloads and event pass
// run when those hooks are called, not here. Calling it again simply overwrites the same slots.
void inscrire_services_fermeture_projet() {
  ServicesFermeture& s = services_fermeture();
  s.remettre_mode_sans_site = [] { remettre_mode_sans_site(); };
  s.decharger_fenetres_outils = [] { decharger_fenetres_outils(); };
  // Handles the events already pending and returns, so other handlers can run in the middle of the
  // close.
  s.laisser_passer_evenements = [] { QCoreApplication::processEvents(); };
  s.decharger_fenetre_site = [] { decharger_fenetre_site(); };
  s.decharger_fenetre_traitement = [] { decharger_fenetre_traitement(); };
  crochets_modes().fermer_projet_sur_erreur = [] { fermer_projet_sur_erreur(); };
}

}  // namespace cassora
