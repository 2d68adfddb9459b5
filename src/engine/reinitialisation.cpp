// The per-page reset of the analysis state. See reinitialisation.h.
//
// Each part of the engine resets its own state; this is the one place that
// runs them all, in the order the values depend on one another: the page
// defaults and default link colours before the page's link-state list is
// built from them, and the formatting state last (reinitialiser_format_page
// ends with the text stacks and the built-in tag records).
#include "engine/reinitialisation.h"

#include "engine/attributs_balise.h"
#include "engine/balayage.h"
#include "engine/balise.h"
#include "engine/format.h"
#include "engine/page_analyse.h"
#include "engine/passe_page.h"
#include "engine/projet_analyse.h"
#include "engine/style_liens.h"
#include "engine/texte_runs.h"
#include "styles/style.h"

namespace cassora {

void reinitialiser_etat_page(ProjetAnalyse& projet, PageAnalyse& page) {
  // Element stack, span stack, element path and contextual overrides.
  reinitialiser_etat_attributs(page.attributs);
  // Counters, markers and trace of the text runs; apres_bloc true (the first
  // run of a page counts as following a block).
  reinitialiser_etat_texte_runs(page.texte_runs);
  // The tag handler: moved base tag, metas seen, font stack, open
  // presentational tags, replaced applets and objects.
  reinitialiser_etat_balise(page.balise);
  // Structure flags and page_deja_traitee of the page verdict.
  reinitialiser_drapeaux_structure(page.passe);
  projet.styles.page_nouveaux_styles = false;
  // The link styling.
  page.liens.lien_dans_span_classe = false;
  // An inner link span noted at the end of the previous scan must not drop a
  // token of this one.
  EtatBalayage& balayage = page.balayage;
  balayage.span_lien_interne = false;
  balayage.retirer_span_lien_interne = false;
  // Page defaults, default link colours, the tag, id, contextual and link
  // registries (the class registry stays), the page's link formatting,
  // dans_lien and fond_a_reinitialiser, then the text stacks and the
  // built-in tag records.
  reinitialiser_format_page(page.format);
}

}  // namespace cassora
