// The quit procedure (see quitter.h).
#include "mainwindow/quitter.h"

#include <QApplication>
#include <QWidget>

#include "app/core/dossier_travail.h"
#include "app/core/preferences.h"
#include "app/core/textes.h"
#include "app/message_modal.h"
#include "mainwindow/crochets_modes.h"
#include "mainwindow/fenetre_principale.h"
#include "mainwindow/services_principaux.h"
#include "site/core/analyse_programme.h"
#include "site/core/pages.h"
#include "site/enregistrement.h"

namespace cassora {

std::int16_t procedure_de_fermeture() {
  sauver_preferences();
  // The page of Local mode is left first: its open session and the question
  // whose Yes makes the page part of the project saved below.
  if (crochets_modes().quitter_page_locale) crochets_modes().quitter_page_locale();

  EtatProjet& projet = etat_projet();
  if (projet.projet_modifie) {
    const QString reponse =
        afficher_message_modal(texte_fixe(id_fixe::nom_programme), texte_langue(914), 2);
    if (reponse == QLatin1String("1")) {
      if (!projet.projet_enregistre) {
        // The save-as window saves, then closes the main window again.
        etat_enregistrement().quitter_apres_enregistrement = true;
        afficher_enregistre_sous();
        return 1;
      }
      // A failed save has been reported: the program stays, with its project.
      if (!sauvegarder_site()) return 1;
    }
  }

  preparer_dossier_travail();
  supprimer_dossier_travail();

  // Every other window of the program goes; the main window closes itself
  // once this returns.
  FenetrePrincipale* principale = menu_general();
  for (QWidget* fenetre : QApplication::topLevelWidgets()) {
    if (fenetre == principale || !fenetre->isVisible()) continue;
    fenetre->close();
  }
  return 0;
}

void inscrire_procedure_de_fermeture() {
  services_fenetre_principale().procedure_de_fermeture = procedure_de_fermeture;
}

}  // namespace cassora
