// Local mode's entries in the service tables (see inscription_local.h).
#include "localmode/inscription_local.h"

#include "localmode/core/etat_local.h"
#include "localmode/edition_locale.h"
#include "localmode/feuille_dynamique.h"
#include "localmode/sauvegarde_locale.h"
#include "localmode/selection_locale.h"
#include "localmode/services_local.h"
#include "localmode/styles_de_page.h"
#include "mainwindow/commandes_contextuelles.h"
#include "mainwindow/crochets_modes.h"
#include "mainwindow/services_principaux.h"
#include "views/core/etat_vues.h"

namespace cassora {

// Connects Local mode to the rest of the program by filling four shared tables of callbacks: its
// own services, the mode hooks, the main window's services and the undo services. Callers go
// through these tables, so this must run before they rely on an entry; running it again only
// assigns the same entries.
void inscrire_services_local() {
  ServicesLocal& s = services_local();
  // The lambda fixes the call to one without arguments and drops any result.
  s.charger_table_elements = [] { charger_table_elements(); };
  s.creer_feuille_apercu = creer_feuille_apercu;
  s.gerer_session_selection = gerer_session_selection;
  s.clore_session_locale = clore_session_locale;
  s.activer_appliquer_style = activer_appliquer_style;
  s.ecrire_page_locale = ecrire_page_locale;
  s.mettre_a_jour_volumes_styles = [] { mettre_a_jour_volumes_styles(); };
  s.modifier_propriete_selection = modifier_propriete_selection;

  CrochetsModes& c = crochets_modes();
  c.reconstruire_feuille_dynamique = reconstruire_feuille_dynamique;
  // Only the two flags are reset; the list of selected elements stays as it is.
  c.effacer_selection_locale = [] {
    EtatLocal& etat = etat_local();
    etat.genre_selection = 0;
    etat.selection_locale_valide = 0;
  };
  c.effacer_etat_local = [] {
    etat_local().page_locale_modifiee = 0;
    // With no class left, applying the chosen style returns at once until another is chosen.
    etat_vues().classe_a_appliquer.clear();
  };

  ServicesFenetrePrincipale& p = services_fenetre_principale();
  p.selectionner_toute_la_page = selectionner_toute_la_page;
  p.appliquer_style_choisi = appliquer_style_choisi;

  ServicesAnnulation& a = services_annulation();
  a.annuler_retablir_niveau_local = annuler_retablir_niveau_local;
  a.rafraichir_styles_de_page = rafraichir_styles_de_page;
}

}  // namespace cassora
