// The page table of the site being processed, and the project's folders and
// flags that the page engine reads.
//
// One `fiche_page` per .htm / .html page of the work copy, in the order of
// the site's file listing (sub-folders first, breadth first, the root's own
// pages last). The table is rebuilt from nothing at every processing; the
// page analysis fills the later fields, and the records outlive the analysis
// (the save reads them).
//
// Paths use '/'. A page's name is its path relative to the site root,
// spelled as on disk (names are case-sensitive here): it reaches the file,
// and it is the key of `dico_pages`. Texts taken from the file system are
// bytes, as the engine holds them.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "styles/dictionnaire.h"

namespace cassora {

// One page of the site.
struct fiche_page {
  // Full path of the page's copy in the work folder: dossier_travail, "/",
  // nom_page.
  std::string chemin_travail;
  // The site's file, when the copy into the work folder left the page to
  // the analysis (which reads it there and writes the working copy itself,
  // with droits_copie); empty when the working copy is the copy's.
  std::string chemin_source;
  unsigned droits_copie = 0;
  // Path relative to the site root ("sub/page.htm", "index.htm"): the page's
  // key and the name the report, the page lists and the preview show.
  std::string nom_page;
  // Keys of the styles the page uses, each followed by "*"; emptied at the
  // start of every analysis.
  std::string styles_de_page;
  // Folder levels between the root and the page (0 in the root): as many
  // "../" go before the links to the program's style sheet and badge image.
  std::int16_t profondeur_dossier = 0;
  // Size text of the file ("13 Ko"), shown in the report and the page lists.
  std::string taille_fichier;
  // Date text of the file ("05/03/2008").
  std::string date_fichier;
  // Status key (a fixed string-table text in French, the same in every
  // language); empty until the analysis has seen the page.
  std::string statut_page;
  // The page's span trace: one entry per marker, "id#class*length" + "µ".
  std::string trace_page;
  // A preview copy of the page was written, under nom_copie_apercu (relative
  // to the work folder: nom_page with "xw" before its last ".").
  bool avec_copie_apercu = false;
  std::string nom_copie_apercu;
  // Number of generated element ids of the page (span and link markers).
  std::int32_t nombre_balises_texte = 0;
};

// The page table.
struct EtatPages {
  // The pages, indexes 0 to nombre_pages() - 1.
  std::vector<fiche_page> tableau_pages;
  // nom_page -> index in tableau_pages; emptied and filled by the analysis.
  dictionnaire<std::int32_t> dico_pages;
  // The number of the page at index 0: 0, but in the table of an analysis
  // worker, which holds the one page it analyses (a page's pass reads no
  // other page's record).
  std::int32_t premier_numero = 0;

  std::int32_t nombre_pages() const noexcept {
    return static_cast<std::int32_t>(tableau_pages.size());
  }
  // The record of the page of that number; null when the table does not
  // hold it.
  fiche_page* trouver(std::int32_t numero) noexcept {
    const std::int64_t i = static_cast<std::int64_t>(numero) - premier_numero;
    return i >= 0 && i < static_cast<std::int64_t>(tableau_pages.size())
               ? &tableau_pages[static_cast<std::size_t>(i)]
               : nullptr;
  }
  const fiche_page* trouver(std::int32_t numero) const noexcept {
    return const_cast<EtatPages*>(this)->trouver(numero);
  }
  // The record of a page the table holds (std::out_of_range otherwise).
  fiche_page& fiche(std::int32_t numero) {
    fiche_page* page = trouver(numero);
    if (!page) throw std::out_of_range("no record for that page number");
    return *page;
  }
  const fiche_page& fiche(std::int32_t numero) const {
    return const_cast<EtatPages*>(this)->fiche(numero);
  }
  // The folder depth of the page of that number; 0 when the table does not
  // hold it.
  std::int16_t profondeur(std::int32_t numero) const noexcept {
    const fiche_page* page = trouver(numero);
    return page ? page->profondeur_dossier : 0;
  }
};

// The folders and flags of the project in hand that the engine reads. Set by
// the start-up (work folder), the site window and the site scan (site root,
// former project) and the processing window (XHTML choice).
struct EtatProjet {
  // Root folder of the site being opened, ending with "/". Never written:
  // linked style sheets are read below it.
  std::string dossier_site;
  // The work folder ("tempcassora-<user name>" in the temporary folder),
  // without a final "/": the copy of the site, the analysed pages, the
  // preview copies and the preview style sheet are written below it.
  std::string dossier_travail;
  // Name of the style-sheet folder (string-table text 107), the same in the
  // work folder and in the saved site.
  std::string nom_dossier_css = "CSScassora";
  // The site root holds the program's style sheet (a former project), whose
  // full path is chemin_ancienne_feuille: the analysis reads it first.
  bool ancien_projet = false;
  std::string chemin_ancienne_feuille;
  // The user chose XHTML conversion: every tag the engine inserts is written
  // in XHTML form, and the save runs HTML Tidy.
  bool convertir_xhtml = true;
  // A processing step failed and the project is being closed.
  bool echec_projet = false;

  // ---- Saving (the save-as window and the save) ----
  // The project has changes not yet saved: set at the end of processing and
  // by every edit; a successful save clears it.
  bool projet_modifie = false;
  // The project has been saved once into dossier_sortie: later Save commands
  // save there again without the save-as window.
  bool projet_enregistre = false;
  // The output folder chosen in the save-as window, without a final "/":
  // parent folder (element 0 of parties_dossier_sortie, ending with "/")
  // followed directly by the new folder's name (element 1). Emptied when the
  // processing of a site ends, so a new project starts without one.
  std::string dossier_sortie;
  std::array<std::string, 2> parties_dossier_sortie;
  bool operator==(const EtatProjet&) const = default;
};

// One file of the site as the listing gives it.
struct FichierSite {
  std::string chemin_relatif;  // path below the site root, with '/'
  std::string taille;          // size text ("13 Ko")
  std::string date;            // date text ("05/03/2008")
  // A page the copy left to the analysis: the file it reads (the site's
  // file, or a link's target) and the working copy's permissions; empty and
  // 0 for a file copied.
  std::string source = {};
  unsigned droits = 0;
};

// True when the path ends with ".htm" or ".html" (case ignored); ".shtml"
// and other endings are not pages.
bool est_page_html(std::string_view chemin) noexcept;

// Number of '/' in a relative path: the page's folder depth.
std::int16_t profondeur_chemin(std::string_view chemin_relatif) noexcept;

// The page table is built by construire_table_pages (site/core/scan_site.h).

}  // namespace cassora
