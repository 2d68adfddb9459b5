// The engine's whole state set back to what a fresh program holds, for the
// tests and benchmarks that run the analysis or the save one case after
// another; the caller then installs the page services it wants.
#pragma once

#include "app/core/preferences.h"
#include "engine/balayage.h"
#include "engine/format.h"
#include "engine/passe_page.h"
#include "engine/texte_runs.h"
#include "site/core/analyse_programme.h"
#include "site/core/pages.h"
#include "styles/familles.h"
#include "styles/style.h"

namespace cassora::test {

inline void vider_etat_moteur() {
  etat_styles() = EtatStyles{};
  etat_familles() = EtatFamilles{};
  etat_format() = EtatFormat{};
  etat_balayage() = EtatBalayage{};
  etat_texte_runs() = EtatTexteRuns{};
  etat_passe_page() = EtatPassePage{};
  etat_pages() = EtatPages{};
  etat_projet() = EtatProjet{};
  preferences() = Preferences{};
}

}  // namespace cassora::test
