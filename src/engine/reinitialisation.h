// The per-page reset of the analysis state.
//
// Every page of a site, and the second (preview) scan of a page, starts from
// the same state: page defaults, empty stacks and element path, the tag, id,
// contextual and link registries holding only the built-in tag records, the
// default link formatting, and cleared flags in the tag handler, the text
// runs and the link styling. Only the class registry outlives a page: class
// rules found on earlier pages and the program's own styles stay in force
// for the whole run. dans_table is left alone: it lasts until a table end
// tag.
#pragma once

namespace cassora {

struct PageAnalyse;
struct ProjetAnalyse;

// Sets every per-page state of the engine back to its start.
void reinitialiser_etat_page(ProjetAnalyse& projet, PageAnalyse& page);

}  // namespace cassora
