// The analysis of a whole site: runs the page pass on every page of the work
// copy, in page-table order, while it moves the processing window's progress
// rows; then computes each style's page map and the total text volume,
// writes the preview style sheet and adds the report's summary row.
//
// It expects the site copied into the work folder, the page table built and
// the project's folders and flags set (site/core/pages.h). The first page
// that cannot be read, scanned or written stops the run: the processing
// window closes, the read/write error message names that page, and the
// project is closed.
#pragma once

#include <QString>
#include <atomic>
#include <cstdint>
#include <string>

namespace cassora {

struct PageAnalyse;
struct ProjetAnalyse;
struct EtatPages;
struct EtatProjet;

// The whole analysis: true when every page was processed and the preview
// style sheet written; false after a failure, which has been handled here
// (message shown, project closed).
bool analyser_site(ProjetAnalyse& projet, PageAnalyse& page);

// Empties the project data of the previous analysis.
void reinitialiser_analyse(ProjetAnalyse& projet, PageAnalyse& page);

// dico_pages: every page's name -> its index.
void indexer_pages(EtatPages& pages);

// Share of the pages done after `pages_faites` of `nombre`, in whole per
// cent: 100 * pages_faites / nombre to the nearest, a half to the even
// neighbour (3 pages: 33, 67, 100; 8 pages: 12, 25, 38, 50, ...).
int pourcentage_pages(std::int64_t pages_faites, std::int64_t nombre) noexcept;

// The system's error number (errno) of the last write of an analysed page
// that failed in this run (0: none), for the message of the failed page.
// Pages are written on several threads: any of their failures will do.
std::atomic<int>& erreur_ecriture_pages();

// The fatal exit of a processing step: busy state off, processing window
// unloaded, the message (text `texte`, by default the read/write error,
// followed by what failed, when given), the project marked failed and
// closed.
void fermer_projet_sur_erreur(EtatProjet& projet, const QString& objet_en_echec, int texte = 928);

}  // namespace cassora
