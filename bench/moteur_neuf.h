// The engine's whole state set back to what a fresh program holds, with the
// program's own page services: the start of every iteration of a benchmark
// that runs the analysis or the save.
#pragma once

#include "app/core/preferences.h"
#include "engine/balayage.h"
#include "engine/format.h"
#include "engine/passe_page.h"
#include "engine/services_moteur.h"
#include "engine/texte_runs.h"
#include "site/core/analyse_programme.h"
#include "site/core/pages.h"
#include "styles/familles.h"
#include "styles/style.h"

namespace cassora::bench {

inline void vider_moteur() {
  etat_styles() = EtatStyles{};
  etat_familles() = EtatFamilles{};
  etat_format() = EtatFormat{};
  etat_balayage() = EtatBalayage{};
  etat_texte_runs() = EtatTexteRuns{};
  etat_passe_page() = EtatPassePage{};
  etat_pages() = EtatPages{};
  etat_projet() = EtatProjet{};
  preferences() = Preferences{};
  installer_services_moteur();
}

}  // namespace cassora::bench
