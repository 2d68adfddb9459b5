// Closing a project. See fermeture_projet.h.
#include "site/core/fermeture_projet.h"

#include "app/core/textes.h"
#include "engine/fenetres_moteur.h"

namespace cassora {

namespace {

void appeler(const std::function<void()>& etape) {
  if (etape) etape();
}

}  // namespace

ServicesFermeture& services_fermeture() {
  static ServicesFermeture services;
  return services;
}

void fermer_projet() {
  // Copies: a step may replace the table's entries while it runs.
  const ServicesFermeture s = services_fermeture();
  appeler(s.remettre_mode_sans_site);
  appeler(s.decharger_fenetres_outils);
  appeler(s.laisser_passer_evenements);
  appeler(s.decharger_fenetre_site);
  appeler(s.laisser_passer_evenements);
  appeler(s.decharger_fenetre_traitement);
  appeler(s.laisser_passer_evenements);
}

void fermer_projet_sur_erreur() {
  fenetres_moteur().afficher_message_modal(
      texte_fixe(id_fixe::nom_programme),
      QStringLiteral("Internal error during postprocessing. End of this project."),
      genre_message_ok);
  fermer_projet();
}

}  // namespace cassora
