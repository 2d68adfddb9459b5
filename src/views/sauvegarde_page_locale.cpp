// Saving the page edited in Local mode (see sauvegarde_page_locale.h).
//
// The page is named by the preview window's caption, the name that
// `afficher_page_navigateur` gave it; `page_locale_modifiee` (Local mode's
// state) says whether it has class changes not yet saved.
#include "views/sauvegarde_page_locale.h"

#include <QCoreApplication>
#include <QFile>
#include <QTreeWidgetItem>

#include "app/core/demarrage_etat.h"
#include "app/core/textes.h"
#include "app/message_modal.h"
#include "editors/core/annulation.h"
#include "engine/texte_runs.h"
#include "localmode/core/etat_local.h"
#include "localmode/services_local.h"
#include "mainwindow/activation_commandes.h"
#include "mainwindow/crochets_modes.h"
#include "mainwindow/etat_principal.h"
#include "site/core/analyse_programme.h"
#include "site/core/pages.h"
#include "site/enregistrement.h"
#include "styles/feuille_de_style.h"
#include "views/core/etat_vues.h"
#include "views/fenetre_apercu.h"
#include "views/liste_pages.h"
#include "views/services_vues.h"

namespace cassora {

namespace {

void ceder() { QCoreApplication::processEvents(); }

// The page shown in the preview: its caption, else the current page.
QString page_affichee() {
  if (FenetreApercu* apercu = fenetre_apercu()) return apercu->legende();
  return etat_principal().page_courante;
}

// The preview form of the style sheet, into the work folder.
void ecrire_feuille_apercu() {
  const QString travail = etat_demarrage().dossier_travail;
  if (travail.isEmpty()) return;
  ecrire_feuille_de_style(
      etat_styles(), etat_familles(), FormeFeuille::apercu, travail,
      QFile::decodeName(QByteArray::fromStdString(etat_projet().nom_dossier_css)));
}

void reconstruire_liste_locale() {
  if (crochets_modes().reinitialiser_liste_styles_locale) crochets_modes().reinitialiser_liste_styles_locale();
}

}  // namespace

void proposer_sauvegarde_page_locale() {
  ceder();
  EtatLocal& local = etat_local();
  if (local.page_locale_modifiee == -1) {
    const QString question =
        texte_langue(numero_texte::question_page_locale).arg(page_affichee());
    const QString reponse = afficher_message_modal(texte_fixe(id_fixe::nom_programme), question, 4);
    local.page_locale_modifiee = 0;
    if (reponse == QStringLiteral("1")) {
      definir_etat_occupe(true);
      // The global histories describe the registry the save changes; a save
      // that failed changed nothing.
      if (enregistrer_page_locale()) vider_historiques();
      definir_etat_occupe(false);
    } else {
      ecrire_feuille_apercu();
      if (etat_principal().mode_travail == mode::local) reconstruire_liste_locale();
    }
  }
  ceder();
  activer_barres_styles_mode_local();
}

bool enregistrer_page_locale() {
  EtatVues& vues = etat_vues();
  if (QTreeWidgetItem* ligne = ligne_styles_selectionnee())
    vues.classe_ligne_choisie = ligne->data(0, role_tag_ligne).toString().mid(1).toStdString();
  const ServicesVues& services = services_vues();
  if (services.activer_couleur_surlignage) services.activer_couleur_surlignage(-1);
  const ServicesLocal& local = services_local();
  if (local.ecrire_page_locale && !local.ecrire_page_locale()) {
    // Reported by the write; the changes stay to be saved, and the question
    // comes again when the page is left.
    etat_local().page_locale_modifiee = -1;
    return false;
  }
  // The work folder now differs from any saved copy of the project, also
  // when an earlier site save ran while this page could not be written.
  etat_projet().projet_modifie = true;
  if (local.mettre_a_jour_volumes_styles) local.mettre_a_jour_volumes_styles();
  ecrire_feuille_apercu();
  reconstruire_liste_locale();
  if (fiche_page* page = trouver_page_modifiable(page_affichee()))
    page->trace_page = etat_texte_runs().trace_elements;
  if (services.selectionner_element_courant) services.selectionner_element_courant();
  return true;
}

void terminer_session_locale() {
  if (etat_local().session_locale_ouverte == 0) return;
  if (services_local().clore_session_locale) services_local().clore_session_locale();
}

void quitter_page_locale() {
  if (etat_principal().mode_travail != mode::local) return;
  terminer_session_locale();
  proposer_sauvegarde_page_locale();
}

void sauvegarder_page_locale() {
  ceder();
  // The open session's edits are part of what the user saves.
  terminer_session_locale();
  EtatLocal& local = etat_local();
  if (local.page_locale_modifiee == -1) {
    local.page_locale_modifiee = 0;
    enregistrer_page_locale();
  }
  ceder();
}

void inscrire_services_sauvegarde_page_locale() {
  crochets_modes().proposer_sauvegarde_page_locale = proposer_sauvegarde_page_locale;
  crochets_modes().quitter_page_locale = quitter_page_locale;
  services_vues().enregistrer_page_locale = enregistrer_page_locale;
  services_enregistrement().sauvegarder_page_locale = sauvegarder_page_locale;
}

}  // namespace cassora
