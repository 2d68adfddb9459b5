// The site scan and the page table.
//
// When the user presses Next in the site window, the site root is scanned:
// every folder and file below it is listed, the site's size and its counts
// of folders, files and pages are worked out for the processing window, and
// every style sheet left there by an earlier run of the program
// (`CSScassora/cassora.css`) is counted. Exactly one such sheet, directly in
// the root, makes the site a former project; a sheet anywhere else, or more
// than one, refuses the root. After the processing window's OK has copied
// the site into the work folder, the page table is built from the files
// copied: one record per .htm / .html page.
//
// The listing follows the copy's rules (site/core/copie_site.h), so the scan
// counts what the copy will copy: sub-folders at every depth first, breadth
// first, then the root's own files; inside a folder, entries in name order
// (case ignored, then case kept). Hidden files are listed like any other. A
// symbolic link that leaves the site, or leads nowhere, is left out; a link
// to a file of the site counts as a file; a link to a folder is not followed
// (so a link back to a parent cannot loop). Pipes, sockets and devices are
// left out.
//
// Paths use '/' and are bytes, as the engine holds them. The scan only reads
// the site folder's listing and its files' sizes and times: it never opens a
// file of the site.
#pragma once

#include <QLocale>
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "site/core/analyse_programme.h"
#include "site/core/pages.h"

namespace cassora {

// What the scan found. Set at every Next of the site window; the two lists
// are emptied when the page table is built.
struct EtatScanSite {
  // Full paths of the folders found: the sub-folders at every depth,
  // breadth first (no final "/"), then the root itself (`dossier_site`,
  // ending with "/").
  std::vector<std::string> liste_dossiers_site;
  // One record per file of the site, in listing order.
  std::vector<FichierSite> liste_fichiers_site;
  // Total size of the site's files in bytes.
  std::int64_t taille_site = 0;
  // The site's size text ("1,5 Ko", "15,5 Mo"), shown by the processing
  // window.
  QString texte_taille_site;
  // Number of sub-folders (all depths, root excluded) and of files (all
  // depths), as decimal texts for the processing window.
  QString texte_nombre_dossiers;
  QString texte_nombre_fichiers;
  // Number of pages (.htm / .html files).
  std::int32_t nombre_pages = 0;
  // Longest folder or file path below the root, in characters, never less
  // than the style-sheet folder's name: the save-as window keeps the output
  // folder's name short enough for every path of the site to fit.
  std::int32_t longueur_chemin_max = 0;
  // Files met whose path is a former style sheet (CSScassora/cassora.css,
  // case ignored, in any folder); the no-site reset clears it.
  std::int32_t nombre_anciennes_feuilles = 0;
};

EtatScanSite& etat_scan_site();

// Scans etat_projet().dossier_site and sets every field of etat_scan_site(),
// and etat_projet().chemin_ancienne_feuille when a former sheet is met.
// False when anything failed (root missing or unreadable, a folder that
// cannot be listed); the fields are then partly set and not used.
bool scanner_site();

// After a successful scan: true when the processing may go on, with
// etat_projet().ancien_projet set (a former project when the one former
// sheet lies directly in the root); false when the root was refused: the
// refusal's message has been shown and the project closed.
bool verifier_ancien_projet();

// The refusal of a root: busy state off, the three-line message, the project
// marked failed and closed (through the engine's door to the windows).
void message_racine_incorrecte();

// Counts a file as a former style sheet when its path holds the style-sheet
// folder followed by cassora.css anywhere, case ignored.
void noter_ancienne_feuille(const std::string& chemin_complet);

// The site's size text from its size in bytes: a short number in Ko (below
// 1 MiB), Mo (below 1 GiB) or Go (below 1 TiB), cut to three characters, or
// to the whole part plus one decimal where the decimal separator falls
// third. From 1 TiB on the previous text is kept (empty result).
QString texte_taille_dossier(std::int64_t octets, const QLocale& locale = QLocale());

// The date text of a file time (seconds since the epoch), local time: the
// locale's short date (its date-and-time text up to the first blank).
std::string texte_date_fichier(std::int64_t secondes, const QLocale& locale = QLocale());

// Rebuilds the page table from the files of the site, in their order: one
// record per page, its work path under etat_projet().dossier_travail; then
// empties the scan's two lists. dico_pages is left to the analysis.
void construire_table_pages(const std::vector<FichierSite>& fichiers);

}  // namespace cassora
