// The copy of a site folder into the work folder.
//
// The site folder is only ever read: the copy opens its files for reading
// and writes below the work folder, nothing else (no attribute or time of the
// site is changed). Files are listed in the order of the site's listing:
// the sub-folders at every depth first, breadth first, then the root's own
// files; inside a folder, entries in name order (case ignored, then case
// kept), so that the order never depends on the file system. They are
// copied several at once, a file of each folder in turn; when copies fail,
// the first failure in listing order is the one reported.
//
// Symbolic links: a link whose target lies outside the site folder, or
// cannot be resolved, is left out (and listed, for the report); a link to a file of the site is
// copied as a file; a link to a folder of the site is copied as a link to the same folder of the
// copy (a relative one) and listed, never followed: that folder is copied under its own name, and a
// link back to a folder that holds it (a loop) is met once. Entries that are neither files nor
// folders (pipes, sockets, devices) are left out: opening one could block.
//
// Existing files of the work folder are overwritten; copies are made
// writable by their owner, whatever the site's own permissions, and keep
// their modification time.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "site/core/pages.h"

namespace cassora {

// A symbolic link of the site that the copy does not follow: it leaves the
// site or leads nowhere.
struct LienExclu {
  std::string nom;    // the link's path relative to the site root
  std::string cible;  // what the link points to, as it is written
};

// A symbolic link of the site to a folder of the site, kept as a link.
struct LienDossier {
  std::string nom;    // the link's path relative to the site root
  std::string cible;  // what the link points to, as it is written
  bool boucle = false;  // it leads to a folder that holds it: following it loops
};

// Outcome of a copy.
struct ResultatCopie {
  bool reussi = false;
  // What failed, for the message: the site's file or folder that could not
  // be read, or the work folder that could not be written.
  std::string erreur;
  // The system's error number (errno) of what failed; 0 when none applies.
  int code_erreur = 0;
  // The two folders were refused: one lies inside the other.
  bool dossiers_meles = false;
  // Every file copied, in listing order, path relative to the site root.
  std::vector<FichierSite> fichiers;
  // The links left out, in listing order.
  std::vector<LienExclu> liens_exclus;
  // The links to folders of the site, kept as links, in listing order.
  std::vector<LienDossier> liens_dossiers;
  explicit operator bool() const noexcept { return reussi; }
};

// Copies one file's bytes, permissions (plus `droits_ajoutes`) and
// modification time over `cible` (created or replaced), by plain reads and
// writes so that the error is the system's own (a full disk is "no space",
// never a vague input/output error). False with `erreur` set on failure,
// and `lecture_en_echec`, when given, true when the source could not be
// read (false when the copy could not be written); on success
// `infos_source`, when given, receives the source's status (size, date) as
// it was copied.
bool copier_fichier(const std::string& source, const std::string& cible, std::error_code& erreur,
                    unsigned droits_ajoutes = 0, struct stat* infos_source = nullptr,
                    bool* lecture_en_echec = nullptr);

// Runs `copier(i)` for every item i from 0 to `nombre` - 1 (files to copy,
// in listing order) on one thread per core (this one alone for a few
// items); `copier` answers false when its copy failed. An item of each run
// of `debuts` (where each folder's items begin, in increasing order) is
// started in turn: the system creates the files of one folder one at a
// time, and threads at work together then mostly create theirs in
// different folders (with every thread in one folder, they waited on one
// another there). Once an item failed, the items after it in that order
// are not started; the items before it in listing order not tried yet are
// then copied here, one after the other. Answers the first item that
// failed in listing order, as copies made one after the other in that
// order would, or `nombre`.
std::size_t copier_par_dossiers(std::size_t nombre, const std::vector<std::size_t>& debuts,
                                const std::function<bool(std::size_t)>& copier);

// Copies the site folder into the work folder (created when missing). The
// two folders must be distinct and neither may lie inside the other: the
// copy would otherwise write into the site, or copy its own output.
// A file for which `laisser` (given its path relative to the site root)
// answers true is only opened and looked at: its copy is left to the
// caller (the analysis writes every page it reads), noted in its
// FichierSite; one that has a file of its name in the work folder already
// (left by an earlier run) is copied all the same.
ResultatCopie copier_site(const std::string& dossier_site, const std::string& dossier_travail,
                          const std::function<bool(std::string_view)>& laisser = {});

// Copies into the work folder, as copier_site does, every page it left to
// the analysis whose working copy the analysis did not write (a page it
// excluded, or of which it wrote a preview copy only). The pages are
// checked on every core; the first failure in table order answers, as a
// copy would: the site's file that could not be read, or the work folder.
ResultatCopie completer_copies_pages(const std::vector<fiche_page>& pages,
                                     const std::string& dossier_site,
                                     const std::string& dossier_travail);

}  // namespace cassora
