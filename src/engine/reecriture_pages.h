// The save-time rewrite of the analysed pages into their final form.
//
// Every page whose status is new, modified or not modified is read from the
// work folder and written into the output folder with:
//   - each generated span <span id="l_..f" class="styleN"> written as
//     <span class="name">, where name is the style's rule name in the final
//     style sheet (a renamed style's interface name lower-cased, a sibling's
//     master's name), or left out (start tag, end tag, or both) when the span
//     merging says so or the style is the main style (its text is unwrapped);
//   - each generated link <a id="l_..af" class="styleN" ...> written as
//     <a class="name" ...>, the link's own "id1=" back to "id=", and a class
//     attribute of the page's own on the same tag merged into that one class
//     value (a tag with two class attributes would lose the second);
//   - the program's badge block removed when the badge is not allowed;
//   - HTML Tidy run on the page when XHTML was chosen (engine/tidy.h). A
//     page Tidy cannot convert (it gives up, its worker crashes or hangs,
//     its result is refused) is written as its plain rewrite, as without
//     XHTML, and named with the reason in the pass's outcome (sans_xhtml);
//     the pass goes on.
// Other pages (excluded, without text, with frames) stay as the save copied
// them.
//
// The rewrite is one pass with one cursor over the page: every byte it does
// not rewrite is copied as it is. A generated tag that cannot be found makes
// the page fail (a page left half rewritten is never counted as done).
//
// With XHTML on, Tidy runs for several pages at once (one Tidy worker
// process per core by default, engine/tidy.h): each rewritten page is handed
// to a worker and is finished and written into the output folder as soon as
// its run ends, whatever its rank. The progress rows show
// the pages in page order, and the first failing page in page order is the
// one reported, as one page at a time would report it.
//
// Without XHTML, the pages are rewritten and written by worker threads (one
// per core, unless the site is small), each page whole on one worker with a
// span-merge state of its own, the project value only read; the progress
// and the failure are shown and reported as above. A failed pass may leave
// pages after the failing one written: the save writes into a staging folder
// that a failure discards.
#pragma once

#include <QString>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/fusion_spans.h"

namespace cassora {

// What the pass needs besides the page table and the style registry.
struct OptionsReecriture {
  std::string dossier_sortie;       // the output folder, without a final '/'
  bool lien_badge_autorise = true;  // keep the badge block
  bool convertir_xhtml = false;     // run HTML Tidy on every rewritten page
  QString chemin_tidy;              // the Tidy worker (cassora-tidy)
  int delai_tidy_ms = 60000;        // time-out of one Tidy run
  int processus_tidy = 0;           // Tidy runs at once; 0: one per core
  // Threads rewriting the pages without Tidy; 0: one per core, fewer on a
  // small site (down to this thread alone).
  int fils_pages = 0;
  // The output folder holds no page yet (a staging folder): every page of
  // a rewritten status is created there, an empty one included, with the
  // permissions of its working copy plus the owner's read and write, as a
  // copy of the working copy would have them; its bytes are started to the
  // disk at once, for the save's final sync.
  bool creer_pages = false;
};

// A page Tidy could not convert, saved as its plain rewrite.
struct PageSansXhtml {
  int numero = 0;    // in the page table
  std::string page;  // its name in the site
  QString raison;    // why, in the interface language
};

// Outcome of the pass or of one page.
struct ResultatReecriture {
  bool reussi = false;
  std::string fichier_en_echec;  // the page (output path) that failed
  QString erreur;                // why
  std::vector<PageSansXhtml> sans_xhtml;  // with XHTML: the pages kept plain, in page order
  explicit operator bool() const noexcept { return reussi; }
};

// Interface texts of the save's failures (number without the language).
inline constexpr int texte_sauvegarde_echouee = 600;  // "... has not been saved and stays open."
inline constexpr int texte_disque_plein = 601;        // "No space left on device"
inline constexpr int texte_lecture_seule = 602;       // "Read-only file system"
inline constexpr int texte_permission = 603;          // "Permission denied"
inline constexpr int texte_quota = 604;               // "Disk quota exceeded"
inline constexpr int texte_introuvable = 605;         // "File or folder not found"
inline constexpr int texte_erreur_es = 606;           // "Input/output error"
inline constexpr int texte_tidy_absent = 607;         // "HTML Tidy was not found"
inline constexpr int texte_tidy_non_demarre = 608;    // "HTML Tidy could not be started"
inline constexpr int texte_tidy_delai = 609;          // "HTML Tidy did not end in time"
inline constexpr int texte_tidy_plante = 610;         // "HTML Tidy crashed"
inline constexpr int texte_tidy_code = 611;           // "HTML Tidy failed with exit code "
inline constexpr int texte_tidy_sans_page = 612;      // "HTML Tidy did not give back the page"
inline constexpr int texte_balise_absente = 613;      // "A tag written by the analysis is missing..."
inline constexpr int texte_dossiers_meles = 614;      // "The output folder overlaps ..."
inline constexpr int texte_dossier_non_cree = 615;    // "The output folder could not be created"
inline constexpr int texte_pages_sans_xhtml = 950;    // "HTML Tidy could not convert these pages..."
inline constexpr int texte_tidy_abandon = 951;        // "HTML Tidy gave up on the page"
inline constexpr int texte_tidy_actifs = 952;         // "Tidy's result held a script ... the page did not hold"
inline constexpr int texte_charset_illisible = 953;   // "Browsers show nothing of a page in this charset"

// The system's reason for an error number (errno), in the interface
// language where the program has a text for it, else in the system's words.
QString raison_systeme(int numero);

// Whether a page of this status is rewritten ("Nouveau", "Non Modifié",
// "Modifié").
bool statut_a_reecrire(std::string_view statut);

// The class written for a style name (without dot), as the final sheet
// names its rule.
std::string nom_classe_finale(const ProjetAnalyse& projet, std::string_view nom_style);

// Rewrites a page's text by its span records into `sortie`. False when a
// generated tag (or a dropped span's end tag) cannot be found; `sortie` then
// holds what was done. `progression`, when given, receives the share of the
// page done (0..100) after each record.
bool reecrire_texte_page(const ProjetAnalyse& projet, std::string_view page,
                         const std::vector<fiche_span>& spans, std::string& sortie,
                         const std::function<void(double)>& progression = {});

// Rewrites page `numero_page` of the page table into the output folder
// (span merging, rewrite, badge, Tidy). Sets echec_projet on failure.
ResultatReecriture reecrire_page_finale(ProjetAnalyse& projet, int numero_page,
                                        const OptionsReecriture& options);

// Rewrites every page, stopping at the first failure (echec_projet set).
// Progress: titre_progression(pages, "File i/n"), afficher_progression on the
// pages and page rows.
ResultatReecriture post_traiter_pages(ProjetAnalyse& projet, const OptionsReecriture& options);

}  // namespace cassora
