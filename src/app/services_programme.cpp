// Fills the service tables of every part of the program.
#include "app/services_programme.h"

#include "app/configuration.h"
#include "editors/annulation_moteur.h"
#include "editors/core/annulation.h"
#include "editors/changer_nom_style.h"
#include "editors/editeur_proprietes.h"
#include "editors/listes_polices.h"
#include "editors/picolor.h"
#include "editors/services_editeurs.h"
#include "engine/passe_page.h"
#include "engine/services_moteur.h"
#include "localmode/inscription_local.h"
#include "mainwindow/commandes_contextuelles.h"
#include "mainwindow/crochets_modes.h"
#include "mainwindow/etat_principal.h"
#include "mainwindow/gestion_ancrage.h"
#include "mainwindow/modes_travail.h"
#include "mainwindow/quitter.h"
#include "site/enregistrement.h"
#include "site/fenetre_site.h"
#include "site/fenetre_traitement.h"
#include "site/images_substitution.h"
#include "views/fenetre_apercu.h"
#include "views/fenetre_styles.h"
#include "views/liste_pages.h"
#include "views/rafraichissement.h"
#include "views/sauvegarde_page_locale.h"

namespace cassora {

void inscrire_services_programme() {
  // The engine's handlers and defaults come first: later parts wrap some.
  installer_services_moteur();
  inscrire_services_modes_travail();
  inscrire_services_fenetre_site();
  inscrire_services_traitement();
  enregistrer_services_options_apropos();
  inscrire_services_enregistrement();
  inscrire_commandes_contextuelles();
  inscrire_procedure_de_fermeture();
  installer_images_substitution();

  // The dock manager, then the views, the editing tools and the Local mode.
  inscrire_services_ancrage();
  inscrire_services_liste_styles();
  inscrire_services_fenetre_styles();
  inscrire_services_apercu();
  inscrire_services_liste_pages();
  inscrire_services_sauvegarde_page_locale();
  inscrire_services_editeur_proprietes();
  inscrire_services_polices();
  inscrire_services_annulation();
  inscrire_services_picolor();
  inscrire_services_changer_nom_style();
  inscrire_services_local();

  // A new analysis run starts without the former project's undo entries,
  // standardisation snapshots or locked preview.
  ServicesPage& page = services_page();
  page.reinitialiser_tables_voisines = [precedent = page.reinitialiser_tables_voisines] {
    if (precedent) precedent();
    vider_historiques_et_instantanes();
    etat_principal().apercu_verrouille = false;
  };

  // The tool windows load together when a mode places them.
  crochets_modes().charger_fenetres_outils = [] {
    charger_fenetre_apercu();
    charger_fenetre_styles();
    charger_fenetre_pages();
    if (services_editeurs().charger_editeur) services_editeurs().charger_editeur();
  };
}

}  // namespace cassora
