// The analysis state of the program. See analyse_programme.h.
#include "site/core/analyse_programme.h"

#include "app/core/preferences.h"

namespace cassora {

// Holds two function-local statics, one for the project and one for the page, each built on the
// first call that needs it and then kept until the program ends. The short accessors below return
// references to members of these two objects, so a write through one is seen by every other
// caller. Construction is thread-safe, but later access takes no lock here.
ProjetAnalyse& projet_analyse_programme() {
  static ProjetAnalyse projet = [] {
    ProjetAnalyse neuf;
    // Runs once, inside the initialiser, so replacing the whole project value later would replace
    // this pointer too. It points outside `neuf`, so returning `neuf` leaves it valid.
    neuf.preferences = &preferences();
    return neuf;
  }();
  return projet;
}

// Nothing here resets the page between calls: values left by one use remain until a caller
// overwrites them.
PageAnalyse& page_analyse_programme() {
  static PageAnalyse page;
  return page;
}

EtatProjet& etat_projet() { return projet_analyse_programme().projet; }
EtatPages& etat_pages() { return projet_analyse_programme().pages; }
EtatStyles& etat_styles() { return projet_analyse_programme().styles; }
EtatFamilles& etat_familles() { return projet_analyse_programme().familles; }
EtatValeursCss& etat_valeurs_css() { return projet_analyse_programme().valeurs_css; }
EtatReglesCss& etat_regles_css() { return projet_analyse_programme().regles_css; }
EtatAncienProjet& etat_ancien_projet() { return projet_analyse_programme().ancien_projet; }
EtatSubstitution& etat_substitution() { return projet_analyse_programme().substitution; }
EtatFusion& etat_fusion() { return projet_analyse_programme().fusion; }
EtatCopiesPage& etat_copies_page() { return projet_analyse_programme().copies_page; }

// From here on the references lead into the page value, not the project value.
EtatBalayage& etat_balayage() { return page_analyse_programme().balayage; }
EtatBalise& etat_balise() { return page_analyse_programme().balise; }
EtatAttributs& etat_attributs() { return page_analyse_programme().attributs; }
EtatLiens& etat_liens() { return page_analyse_programme().liens; }
EtatPassePage& etat_passe_page() { return page_analyse_programme().passe; }
EtatFormat& etat_format() { return page_analyse_programme().format; }
EtatTexteRuns& etat_texte_runs() { return page_analyse_programme().texte_runs; }

}  // namespace cassora
