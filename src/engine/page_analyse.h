// The page value: everything the analysis of one page reads and changes
// besides the project (folders, flags, page table, style registry), gathered
// so that a function's signature says what it works on.
//
// The members are the state structs of the engine parts, each documented in
// its own header. The program holds one page value for its windows
// (site/core/analyse_programme.h) and hands it down; a test or a tool can
// hold its own.
#pragma once

#include "engine/attributs_balise.h"
#include "engine/balayage.h"
#include "engine/balise.h"
#include "engine/format.h"
#include "engine/passe_page.h"
#include "engine/style_liens.h"
#include "engine/texte_runs.h"

namespace cassora {

struct PageAnalyse {
  // Token cursor, output pieces and the flags the scan reads.
  EtatBalayage balayage;
  // Tag handler: metas seen, moved base tag, font and presentational stacks.
  EtatBalise balise;
  // Element stack, span stack, element path and contextual overrides.
  EtatAttributs attributs;
  // Link styling: the link wrapped in a class span.
  EtatLiens liens;
  // Formatting stacks, live records, the page's link formatting and the
  // selector registries (the class registry lasts for the whole run).
  EtatFormat format;
  // Span markers, id counters and the page's span trace.
  EtatTexteRuns texte_runs;
  // Page pass: the page's text, syntax, structure flags; and for the whole
  // run the text-tag limit flag and the preview copies written.
  EtatPassePage passe;
  // Set while the page is analysed ahead of its turn, on a worker: what the
  // pass would write, report or credit goes there (see passe_page.h).
  PageDifferee* differee = nullptr;
};

}  // namespace cassora
