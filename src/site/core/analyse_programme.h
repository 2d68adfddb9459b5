// The analysis state of the program: the one page value the windows, the
// processing run and the save share. The engine never reaches it; it takes
// the page value it works on as a parameter.
//
// The accessors of its members serve the windows that read what the last
// analysis left (the page's id counter, the text-tag limit, the preview
// copies written), and the style-rule readers that still fill the program's
// registries through it.
#pragma once

#include "engine/page_analyse.h"

namespace cassora {

PageAnalyse& page_analyse_programme();

EtatBalayage& etat_balayage();
EtatBalise& etat_balise();
EtatAttributs& etat_attributs();
EtatLiens& etat_liens();
EtatPassePage& etat_passe_page();
EtatFormat& etat_format();
EtatTexteRuns& etat_texte_runs();

}  // namespace cassora
