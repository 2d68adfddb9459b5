// The analysis state of the program. See analyse_programme.h.
#include "site/core/analyse_programme.h"

namespace cassora {

PageAnalyse& page_analyse_programme() {
  static PageAnalyse page;
  return page;
}

EtatBalayage& etat_balayage() { return page_analyse_programme().balayage; }
EtatBalise& etat_balise() { return page_analyse_programme().balise; }
EtatAttributs& etat_attributs() { return page_analyse_programme().attributs; }
EtatLiens& etat_liens() { return page_analyse_programme().liens; }
EtatPassePage& etat_passe_page() { return page_analyse_programme().passe; }
EtatFormat& etat_format() { return page_analyse_programme().format; }
EtatTexteRuns& etat_texte_runs() { return page_analyse_programme().texte_runs; }

}  // namespace cassora
