// The processing of an opened site. See traitement_site.h.
#include "site/core/traitement_site.h"

#include <QFile>

#include "app/core/dossier_travail.h"
#include "engine/analyse_site.h"
#include "engine/fenetres_moteur.h"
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

}  // namespace

bool copier_et_analyser_site() {
  InterfaceFenetres& fenetres = fenetres_moteur();
  fenetres.definir_etat_occupe(true);
  avancer_copie(5);

  const EtatProjet& projet = etat_projet();
  ResultatCopie copie;
  try {
    copie = copier_site(projet.dossier_site, projet.dossier_travail);
  } catch (...) {
    copie.reussi = false;
    copie.erreur = projet.dossier_site;
  }
  if (!copie) {
    fermer_projet_sur_erreur(etat_projet(),
                             QFile::decodeName(QByteArray::fromStdString(copie.erreur)));
    return false;
  }
  avancer_copie(50);
  // The scratch pages move aside from site pages of their names; the blank
  // page is written again under its name.
  choisir_pages_brouillon(QFile::decodeName(QByteArray::fromStdString(projet.dossier_site)));
  ecrire_page_vierge();
  construire_table_pages(copie.fichiers);
  avancer_copie(80);
  avancer_copie(100);

  if (!analyser_site(projet_analyse_programme(), page_analyse_programme())) return false;
  fenetres.definir_etat_occupe(false);
  return true;
}

}  // namespace cassora
