// The save of a processed site, without its windows.
//
// The save is staged: everything is written into a new folder beside the
// output folder (".<name>.<process>-<random>.cassora-enregistrement", on the
// same file system, a name of its own for each save), which takes the
// output folder's place in one step only when every step below succeeded.
// A save that fails at any step leaves the output folder exactly as it was
// (an earlier save in it stays byte for byte), and the staging folder is
// removed.
//
// A save owns its output folder while it runs: it holds a lock file beside
// it (".<name>.cassora-verrou", held with flock: see verrou_fichier.h); a
// second save into the same folder, from this program or another, is
// refused at once with a message and writes nothing. A lock whose process
// is gone counts for nothing. A save killed
// half-way leaves at most its staging folder, named in a note of the work
// folder: the next save into the same folder (once it holds the lock), or
// the next start (when no save holds that lock), removes it; a staging
// folder is never removed while the save that made it runs.
//
// The output folder may lie in a folder other users can write into (the
// temporary folder, a shared folder): its name is judged as itself, never
// through a link another user planted there. A link of the user's own to a
// folder of the user's own stands for that folder; another user's link, or
// a folder or file of another user's at the name, is refused. So is a lock
// name that is not the user's own plain file; staging names of others are
// never entered nor removed.
//
// Every refusal is decided before anything is written, and names the output
// folder (or the planted name) and the cause: the output folder is refused
// when it is read-only (by its mode bits: the super-user ignores them, but a
// save replaces the folder and would carry the mode over), a mount point or
// the root of the system (the staging folder beside it lies on another file
// system and could never take its place), not a folder, in a folder the
// user cannot write, or when a path the save would write (the staging
// folder and every file of the site in it) is longer than the system takes.
// The output's name may hold any bytes the file system takes.
//
// `enregistrer_site` does every step of the save command that is not a
// window, in this order:
//   1. copies the work folder into the staging folder (each file keeps its
//      modification time; the pages step 4 rewrites take the save's),
//      leaving out
//   2. what only the program's views need: the scratch pages (ca1.htm,
//      ca7.htm), the placeholder folder CSScassora/xw and every preview copy
//      of the run (each page record's nom_copie_apercu), and the pages
//      that step 4 rewrites, since the rewrite creates them whole (with the
//      permissions a copy would give them);
//   3. maps family siblings to their masters (associer_freres_au_maitre);
//   4. rewrites every analysed page into its final form (post_traiter_pages:
//      classes instead of generated ids, merged spans, badge, HTML Tidy);
//   5. only when every page was rewritten: writes the final style sheet and,
//      when there is a main style, turns its rule into the body rule;
//   6. brings in what only the earlier save (what the output folder holds)
//      has, so that files the work folder no longer has stay; step 2's
//      names stay out. Files come as hard links where the file system
//      allows: nothing writes into the staging folder after this step, so
//      the earlier save is never written through them.
// No file of the staging folder is synced on its own: the file system is
// synced once before the swap, and the swap itself after it.
//
// With XHTML on, a missing Tidy is reported before anything is written; a
// page Tidy cannot convert is saved as its plain rewrite and named in
// pages_sans_xhtml, and the save goes on.
//
// The caller (the save command's window side) turns the busy state on before
// and off after, shows the progress window while it runs, and on a failure
// shows `message` (title: the program's name, OK only). Nothing here opens
// or closes a window.
//
// Progress goes through the engine's door to the windows (fenetres_moteur):
//   titre_progression(pages, "File 3/12")          the page counter
//   afficher_progression(pages, 25, "25%")         share of the pages done
//   afficher_progression(page, 40, "40%")          progress inside the page
// and laisser_passer_evenements() between steps.
//
// Paths use '/'. The output folder is refused when it is the work folder or
// the site folder, or lies inside or around one of them: the save must never
// write into the site the user opened, nor copy its own output.
#pragma once

#include <QString>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reecriture_pages.h"
#include "site/core/analyse_programme.h"

namespace cassora {

// What the save needs besides the project's state (page table, registry).
struct OptionsSauvegarde {
  // The folder the saved site goes to, without a final '/'.
  std::string dossier_sortie;
  // The work folder that holds the analysed site, without a final '/'.
  std::string dossier_travail;
  // The site folder that was opened (never written), with or without '/'.
  std::string dossier_site;
  // Name of the style-sheet folder in the work folder and the saved site.
  std::string nom_dossier_css = "CSScassora";
  // File names of the scratch pages in the work folder's root, which the
  // saved site leaves out.
  std::vector<std::string> pages_brouillon{"ca1.htm", "ca7.htm"};
  // Keep the program's badge block in the saved pages.
  bool lien_badge_autorise = true;
  // The badge image of the program's folder (img/cassora.png): written into
  // the saved site's style-sheet folder when the badge is kept and the work
  // folder has none. Empty: none is known (the work folder's own only).
  std::string image_badge;
  // Convert every rewritten page to XHTML 1.0 Transitional with HTML Tidy.
  bool convertir_xhtml = false;
  // The Tidy worker, cassora-tidy (etat_demarrage().chemin_tidy); empty
  // when none was found, which fails the save when convertir_xhtml is set.
  QString chemin_tidy;
  // How long one Tidy run may take before the page counts as failed.
  int delai_tidy_ms = 60000;
  // How many Tidy worker processes may run at once (0: one per core).
  int processus_tidy = 0;
};

// Outcome of a save.
struct ResultatSauvegarde {
  bool reussi = false;
  // On failure: the read/write error text (the project was not saved and
  // stays open), a line break, then the file or folder that failed and why,
  // in the interface language where the program has words for it. The file
  // is one the user knows: the site's file that could not be read, or the
  // output folder that could not be written (never the staging folder nor
  // the work copy).
  QString message;
  // On failure: the file or folder that failed (a path, '/' separators).
  std::string fichier_en_echec;
  // On failure: the project is left unusable (a page failed, echec_projet
  // set) and must be closed; false when only the output folder was refused
  // or the final style sheet could not be written.
  bool fermer_projet = false;
  // On success with XHTML: the pages Tidy could not convert, saved as
  // their plain rewrite (as without XHTML), in page order, with why.
  std::vector<PageSansXhtml> pages_sans_xhtml;
  explicit operator bool() const noexcept { return reussi; }
};

// What the end of a save tells of the pages saved without XHTML, in the
// interface language: a heading, then one line per page ("name: why");
// empty when there are none.
QString avis_pages_sans_xhtml(const ResultatSauvegarde& resultat);

// The options of the project in hand: folders and XHTML choice from
// etat_projet(), the badge from preferences(), Tidy from etat_demarrage();
// dossier_sortie is the caller's.
OptionsSauvegarde options_sauvegarde_projet(const std::string& dossier_sortie);

// The end of a staging folder's name.
inline constexpr std::string_view suffixe_dossier_etape = ".cassora-enregistrement";
// The end of the name of the lock file beside the output folder.
inline constexpr std::string_view suffixe_verrou_sortie = ".cassora-verrou";

// Interface texts of the save's refusals (number without the language).
inline constexpr int texte_sortie_occupee = 735;        // "Another save is writing into this folder"
inline constexpr int texte_sortie_lecture_seule = 736;  // "The output folder is read-only"
inline constexpr int texte_sortie_montage = 737;        // "The output folder is a mount point ..."

// The lock file of an output folder (a path without a final '/').
std::string chemin_verrou_sortie(const std::string& dossier_sortie);

// Saves the project into options.dossier_sortie (steps above).
ResultatSauvegarde enregistrer_site(const OptionsSauvegarde& options);

// Start-up: removes the staging folder that a save killed half-way left, as
// named by the note in the work folder `dossier_travail`.
void retirer_enregistrement_abandonne(const std::string& dossier_travail);

}  // namespace cassora
