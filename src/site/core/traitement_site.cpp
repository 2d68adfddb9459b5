// The processing of an opened site. See traitement_site.h.
#include "site/core/traitement_site.h"

#include <QDir>
#include <QFile>

#include "app/core/dossier_travail.h"
#include "engine/analyse_site.h"
#include "engine/fenetres_moteur.h"
#include "engine/reecriture_pages.h"
#include "site/core/analyse_programme.h"
#include "site/core/copie_site.h"
#include "site/core/pages.h"
#include "site/core/scan_site.h"

namespace cassora {

namespace {

void avancer_copie(int valeur) {
  InterfaceFenetres& fenetres = fenetres_moteur();
  fenetres.afficher_progression(RangeeProgression::copie, valeur,
                                QString::number(valeur) + QLatin1Char('%'));
  fenetres.laisser_passer_evenements();
}

// Closes the project on a failed copy: the site's file or the work folder,
// and the system's reason; a site folder that holds the work folder (or
// lies in it) says so.
bool echec_copie(const ResultatCopie& copie) {
  QString objet =
      QDir::toNativeSeparators(QFile::decodeName(QByteArray::fromStdString(copie.erreur)));
  if (copie.code_erreur != 0) objet += QStringLiteral(": ") + raison_systeme(copie.code_erreur);
  fermer_projet_sur_erreur(etat_projet(), objet,
                           copie.dossiers_meles ? texte_dossier_travail_dans_site : 928);
  return false;
}

}  // namespace

bool copier_et_analyser_site() {
  InterfaceFenetres& fenetres = fenetres_moteur();
  fenetres.definir_etat_occupe(true);
  avancer_copie(5);

  const EtatProjet& projet = etat_projet();
  ResultatCopie copie;
  try {
    // The pages are left to the analysis, which reads each one and writes
    // its working copy: copying them here would write every page twice.
    copie = copier_site(projet.dossier_site, projet.dossier_travail, est_page_html);
  } catch (...) {
    copie.reussi = false;
    copie.erreur = projet.dossier_site;
  }
  if (!copie) return echec_copie(copie);
  // The links the copy did not follow are reported like missing files.
  for (const LienExclu& lien : copie.liens_exclus)
    fenetres.ajouter_ligne_rapport(lien.nom, code_rapport::lien_exclu, " ", lien.cible);
  for (const LienDossier& lien : copie.liens_dossiers)
    fenetres.ajouter_ligne_rapport(
        lien.nom, lien.boucle ? code_rapport::lien_boucle : code_rapport::lien_dossier, " ",
        lien.cible);
  avancer_copie(50);
  // The scratch pages move aside from site pages of their names; the blank
  // page is written again under its name.
  choisir_pages_brouillon(QFile::decodeName(QByteArray::fromStdString(projet.dossier_site)));
  ecrire_page_vierge();
  construire_table_pages(copie.fichiers);
  avancer_copie(80);
  avancer_copie(100);

  if (!analyser_site(projet_analyse_programme(), page_analyse_programme())) return false;
  // The pages the analysis did not write (excluded ones, say) are copied as
  // they are.
  if (const ResultatCopie reste = completer_copies_pages(
          etat_pages().tableau_pages, projet.dossier_site, projet.dossier_travail);
      !reste)
    return echec_copie(reste);
  fenetres.definir_etat_occupe(false);
  return true;
}

}  // namespace cassora
