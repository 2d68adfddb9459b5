// Style sheets that the pages link to.
//
// A `link` tag of a page names a style sheet by its href. The sheet is read
// from the site folder (never from anywhere else), its rules go into the
// selector registries for the page being scanned, and the sheet rebuilt
// without the declarations the program absorbs is written over its copy in
// the work folder. A sheet that does not exist, or whose reference leaves
// the site (a URL, a drive or network path, ".." past the root), adds the
// report row "Missing CSS: " with the reference, once per page that links
// it, never in the preview scan.
//
// Each sheet's copy is written into the work folder by the page that reads
// it first in an analysis run: later pages (and preview scans) that link it
// register its rules again from the text kept in memory. (Pages analysed
// ahead of their turn may each read it from disk, and keep its text, until
// the run takes the first of them.) `oublier_feuilles_liees` forgets what
// was read; the analysis run calls it when it starts.
//
// Paths use '/'. References are bytes, as the page holds them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "styles/dictionnaire.h"

namespace cassora {

struct PageAnalyse;
struct ProjetAnalyse;

// A sheet as the run first found it.
struct FeuilleLue {
  bool trouvee = false;  // it exists inside the site folder
  std::string texte;     // its text, blanks at both ends removed
  bool operator==(const FeuilleLue&) const = default;
};

// A sheet a page analysed ahead of its turn read first, kept with its
// result: its turn takes it into the run, and writes its copy, unless a
// page before it read the sheet first.
struct FeuilleNeuve {
  std::string cle;  // its key in the run's sheets
  FeuilleLue feuille;
  std::string relatif;       // its copy's place in the work folder
  std::string reconstruite;  // the copy's text (a sheet found)
};

// The sheets read in this run (a member of the project value).
struct EtatFeuillesLiees {
  // By their path in the site folder.
  dictionnaire<FeuilleLue> feuilles;
  bool operator==(const EtatFeuillesLiees&) const = default;
};

// The href of a link tag's text (from the "=" of its "href=" to the end of
// the tag): the text between the first two double quotes after the first
// "=". None when one of them is missing (an unquoted href is not read), or
// when the href is not a style sheet: shorter than 5 characters, or not
// ending with "css" (letter case ignored).
std::optional<std::string> extraire_href_feuille(std::string_view texte_lien);

// The sheet's path relative to the site root, resolved from the folder of
// the page (`nom_page`, the page's path relative to the root). A leading "/"
// is dropped (the reference then counts from the page's folder); "\" counts
// as "/"; "." and empty segments are skipped, ".." goes up one folder. None
// when the reference leaves the site: a URL or any "scheme:" reference, a
// drive letter, a reference starting with "//" or "\", ".." past the root,
// a NUL byte.
std::optional<std::string> resoudre_chemin_feuille(std::string_view href,
                                                   std::string_view nom_page);

// Reads the sheet that a link tag of the page names (called by the tag
// handling of `link` tags; `texte_lien` is empty when the tag has no href or
// links the program's own sheet, and nothing happens then). `numero_page`
// indexes the page table. A sheet that cannot be read or written throws
// std::runtime_error, which ends the page's scan as a failure.
void lire_feuille_liee(ProjetAnalyse& projet, PageAnalyse& page, std::string_view texte_lien,
                       int numero_page);

// Forgets every sheet read in this run (their texts and whether they were
// found), so that the next run reads them from disk again.
void oublier_feuilles_liees(ProjetAnalyse& projet);

// Writes the copy of a sheet a page read first into the work folder, as
// that page's reading does; throws when it cannot.
void ecrire_copie_feuille(const ProjetAnalyse& projet, const FeuilleNeuve& neuve);

}  // namespace cassora
