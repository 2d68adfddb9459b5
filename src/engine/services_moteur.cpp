/*
 * Fills the table that services_page() answers with the engine's entry points, so that a caller
 * reaches tag handling, rule reading, resets and link styling through its slots.
 */
#include "engine/services_moteur.h"

#include "engine/ancien_projet.h"
#include "engine/attributs_balise.h"
#include "engine/balise.h"
#include "engine/page_analyse.h"
#include "engine/passe_page.h"
#include "engine/projet_analyse.h"
#include "engine/regles_css.h"
#include "engine/reinitialisation.h"
#include "engine/style_liens.h"

namespace cassora {

// Has to run before a slot is used; running it again assigns the same functions. The lambdas
// capture nothing, so all state comes through their arguments.
void installer_services_moteur() {
  ServicesPage& s = services_page();
  s.traiter_balise = [](ProjetAnalyse& projet, PageAnalyse& page, int numero_page) {
    traiter_balise(projet, page, numero_page);
  };
  s.lire_regles_css = [](ProjetAnalyse& projet, PageAnalyse& page, const std::string& bloc) {
    return lire_regles_css(projet, page, bloc);
  };
  s.reinitialiser_etat_page = [](ProjetAnalyse& projet, PageAnalyse& page) {
    reinitialiser_etat_page(projet, page);
  };
  s.composer_style_lien = [](const EtatFormat& format, fiche_format& resultat) {
    composer_style_lien(format, resultat);
  };
  // Reads the field at call time and answers a copy, which later changes to the page leave
  // untouched.
  s.signature_body = [](const PageAnalyse& page) { return page.attributs.signature_body; };
  s.reinitialiser_regles_analyse = [](ProjetAnalyse& projet) {
    reinitialiser_regles_analyse(projet);
  };
  s.lire_ancienne_feuille = [](ProjetAnalyse& projet, PageAnalyse& page) {
    lire_ancienne_feuille(projet, page);
  };
}

}  // namespace cassora
