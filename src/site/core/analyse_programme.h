// The analysis state of the program: the one project value and the one page
// value that the windows, the processing run and the save share. The engine
// never reaches them; it takes the values it works on as parameters.
//
// The accessors of their members serve the windows that read what the last
// analysis left (the registry, the page table, the page's id counter, the
// text-tag limit, the preview copies written), and the code above the
// engine that hands these values down.
#pragma once

#include "engine/page_analyse.h"
#include "engine/projet_analyse.h"

namespace cassora {

// The program's project value; its preferences are the preferences in force.
ProjetAnalyse& projet_analyse_programme();
PageAnalyse& page_analyse_programme();

EtatProjet& etat_projet();
EtatPages& etat_pages();
EtatStyles& etat_styles();
EtatFamilles& etat_familles();
EtatValeursCss& etat_valeurs_css();
EtatReglesCss& etat_regles_css();
EtatAncienProjet& etat_ancien_projet();
EtatSubstitution& etat_substitution();
EtatFusion& etat_fusion();
EtatCopiesPage& etat_copies_page();

EtatBalayage& etat_balayage();
EtatBalise& etat_balise();
EtatAttributs& etat_attributs();
EtatLiens& etat_liens();
EtatPassePage& etat_passe_page();
EtatFormat& etat_format();
EtatTexteRuns& etat_texte_runs();

}  // namespace cassora
