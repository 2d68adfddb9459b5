// The project value: everything the analysis and the save read and change
// besides the page in hand: the project's folders and flags, the page table,
// the style registry with its families and value vocabulary, and the
// run-long states of the rule reader, the linked sheets, the former sheet,
// the preview placeholders, the span merge of the save and the page copies
// of Local mode.
//
// The members are the state structs of those parts, each documented in its
// own header. The functions of engine/ and styles/ take the project value
// (or the one member they need) as a parameter; none of them reaches one of
// its own. The program holds one project value for its windows
// (site/core/analyse_programme.h) and hands it down; a test or a tool can
// hold its own.
#pragma once

#include "app/core/preferences.h"
#include "engine/ancien_projet.h"
#include "engine/copies_page.h"
#include "engine/feuilles_liees.h"
#include "engine/fusion_spans.h"
#include "engine/regles_css.h"
#include "engine/substitution_images.h"
#include "site/core/pages.h"
#include "styles/familles.h"
#include "styles/style.h"
#include "styles/valeurs_css.h"

namespace cassora {

// The preferences of a project value that was given none: the defaults.
const Preferences& preferences_par_defaut_moteur();

struct ProjetAnalyse {
  // Folders and flags: site root, work folder, style-sheet folder, former
  // project, XHTML choice, failure and save flags.
  EtatProjet projet;
  // The page table and the name -> index map.
  EtatPages pages;
  // The style registry, the signature index, the page's new-style flag, the
  // total volume, the interface names and the main style's key.
  EtatStyles styles;
  // The family marker in hand, the distinct formattings and the sibling map.
  EtatFamilles familles;
  // The CSS value vocabulary's shorthand split and relative-size flag.
  EtatValeursCss valeurs_css;
  // The rule reader: sizes read by the reading in hand, classes kept whole.
  EtatReglesCss regles_css;
  // The linked sheets read in this run.
  EtatFeuillesLiees feuilles_liees;
  // The former sheet's reading: base rules, link-state segments, main style.
  EtatAncienProjet ancien_projet;
  // The preview placeholders drawn in this run and the drawing.
  EtatSubstitution substitution;
  // The span merge of the page being saved.
  EtatFusion fusion;
  // The texts of the page shown in Local mode.
  EtatCopiesPage copies_page;
  // The user's settings the engine reads (badge allowed, text-tag limit);
  // never null. The program's project value points at the preferences in
  // force.
  const Preferences* preferences = &preferences_par_defaut_moteur();
  // Threads an analysis run analyses its pages on: 0 one per core, 1 every
  // page in its turn on the calling thread. A run takes no more threads
  // than it has shares of `pages_par_fil` pages; below two shares it runs on
  // the calling thread.
  int fils_analyse = 0;
  int pages_par_fil = 8;
  // After starts that did not pay for themselves the workers are held back
  // (PeseeDeparts). Tests of the parallel pass turn it off, so that their
  // small pages go ahead whatever the timings.
  bool retenir_departs = true;
};

}  // namespace cassora
