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
//   - HTML Tidy run on the page when XHTML was chosen (engine/tidy.h).
// Other pages (excluded, without text, with frames) stay as the save copied
// them.
//
// The rewrite is one pass with one cursor over the page: every byte it does
// not rewrite is copied as it is. A generated tag that cannot be found makes
// the page fail (a page left half rewritten is never counted as done).
//
// With XHTML on, Tidy runs for several pages at once (one process per core
// by default): each page is rewritten into a private temporary file that
// Tidy converts, and the pages are finished, written into the output folder
// and shown in the progress rows strictly in page order, so that what is
// written, what is shown and where a failure stops are the same as one page
// at a time.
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
  QString chemin_tidy;              // the Tidy program
  int delai_tidy_ms = 60000;        // time-out of one Tidy run
  int processus_tidy = 0;           // Tidy runs at once; 0: one per core
};

// Outcome of the pass or of one page.
struct ResultatReecriture {
  bool reussi = false;
  std::string fichier_en_echec;  // the page (output path) that failed
  QString erreur;                // why
  explicit operator bool() const noexcept { return reussi; }
};

// Whether a page of this status is rewritten ("Nouveau", "Non Modifié",
// "Modifié").
bool statut_a_reecrire(std::string_view statut);

// The class written for a style name (without dot), as the final sheet
// names its rule.
std::string nom_classe_finale(std::string_view nom_style);

// Rewrites a page's text by its span records into `sortie`. False when a
// generated tag (or a dropped span's end tag) cannot be found; `sortie` then
// holds what was done. `progression`, when given, receives the share of the
// page done (0..100) after each record.
bool reecrire_texte_page(std::string_view page, const std::vector<fiche_span>& spans,
                         std::string& sortie,
                         const std::function<void(double)>& progression = {});

// Rewrites page `numero_page` of the page table into the output folder
// (span merging, rewrite, badge, Tidy). Sets echec_projet on failure.
ResultatReecriture reecrire_page_finale(int numero_page, const OptionsReecriture& options);

// Rewrites every page, stopping at the first failure (echec_projet set).
// Progress: titre_progression(pages, "File i/n"), afficher_progression on the
// pages and page rows.
ResultatReecriture post_traiter_pages(const OptionsReecriture& options);

}  // namespace cassora
