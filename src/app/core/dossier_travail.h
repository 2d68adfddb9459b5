// The work folder and the file-system helpers that start-up and the other
// parts of the program share.
//
// The work folder lives in the system's temporary folder, which other users
// may share: each user has one of their own name, `tempcassora-` and the
// user's login name, so that a folder another user left there never stops
// this user's start. It must be this user's own real folder: a symbolic
// link or a folder owned by someone else is never emptied, followed or
// written into; start-up refuses to run with one (`definir_dossier_travail`),
// and the services below leave it alone. The folder itself is made readable by
// its owner only, since it holds copies of the user's site.
//
// After `preparer_dossier_travail` the work folder holds exactly:
//   CSScassora/cassora.png   a copy of the badge image of the program's img folder
//   CSScassora/xw/           empty: the preview copies and placeholders go there
//
// Every service here reports nothing and ignores its errors (a folder that
// can't be deleted or created is left as far as it got), except the checks
// that start-up tests.
#pragma once

#include <sys/types.h>

#include <QString>
#include <filesystem>

namespace cassora {

// The stem of the work folder's name, and the scratch pages' names inside it.
inline constexpr QLatin1String nom_dossier_travail("tempcassora");
inline constexpr QLatin1String nom_page_vierge("ca1.htm");
inline constexpr QLatin1String nom_page_inspecteur("ca7.htm");

// The work folder's name for a user: "tempcassora-" and the login name, or
// "tempcassora-" and the user's number when the name is empty, longer than 64
// characters, or holds anything but ASCII letters, digits, '.', '_' and '-'
// (a name from the user database never shapes a path unchecked).
QString nom_dossier_travail_de(const QString& nom_utilisateur, uid_t utilisateur);

// The work folder's name for the user running the program (the effective
// user, whose ownership the checks below test).
QString nom_dossier_travail_utilisateur();

// The work folder's path inside a temporary folder: the user's work folder
// name appended, with a '/' between them unless the temporary folder's path
// ends with one.
QString chemin_dossier_travail(const QString& dossier_temporaire);

// Whether a file can be created, written and deleted in `dossier`. The test
// file has a fresh name of its own, created only when no file of that name
// exists, so no file of the user's is ever overwritten or deleted.
bool dossier_inscriptible(const QString& dossier);

// Whether `chemin` is a real folder (not a symbolic link) owned by `proprietaire`.
bool dossier_appartient_a(const QString& chemin, uid_t proprietaire);
// The same for the user running the program.
bool dossier_a_soi(const QString& chemin);

// Creates every missing folder of an absolute path, level by level; levels that
// exist are left as they are, and a level that can't be created is passed over
// while the following levels are still tried. A '/' is appended to the
// caller's variable when it lacks one. A relative path is left alone: it
// would depend on the current folder.
void creer_dossiers_du_chemin(QString& chemin);

// Why start-up could not use a folder: the folder and the cause, in the
// interface language.
struct RefusDossier {
  QString dossier;
  QString cause;
  bool vide() const { return dossier.isEmpty(); }
};

// Start-up's set-up of the work folder under `dossier_temporaire`: true once
// the temporary folder passed the write test and the work folder exists as the
// user's own real folder; then `dossier_travail`, `chemin_page_vierge` and
// `chemin_page_inspecteur` of etat_demarrage() are set. When the usual name
// is taken by something that is not the user's own real folder (a link,
// another user's folder or file), it is left as it is and a new private
// folder of a name of its own ("tempcassora-<user>-XXXXXX") is made
// instead: true, with `refus` naming the usual folder and the cause. False,
// with nothing set and `refus` naming the folder that failed and why,
// when no work folder can be made.
bool definir_dossier_travail(const QString& dossier_temporaire, RefusDossier* refus = nullptr);

// Gives the owner full rights on every folder below `racine` (links are not
// followed), so that a forced deletion can empty folders that were read-only.
void ouvrir_dossiers_en_ecriture(const std::filesystem::path& racine);

// Deletes the work folder with everything in it (read-only folders inside
// included). Nothing happens while the work folder is not set, or when it is
// not the user's own real folder.
void supprimer_dossier_travail();

// Gives the scratch pages names that no entry of the opened site's root
// bears (letter case aside): "ca1.htm" and "ca7.htm", or the first free
// "ca1-N.htm" / "ca7-N.htm". The site's copy lies in the work folder's root,
// so a site page of that name would otherwise be overwritten by the views and
// saved in their place. An empty site folder gives the plain names.
void choisir_pages_brouillon(const QString& dossier_site);

// The file name of the instance lock ("cassora-<user number>.lock"), which
// lives in the work folder unless the user's runtime folder takes it.
QString nom_verrou_instance();

// Empties the work folder, the instance lock aside (the running program
// holds it). Nothing happens while the work folder is not set, or when it is
// not the user's own real folder.
void vider_dossier_travail();

// Empties the work folder (the instance lock aside) and builds it again with
// its style-sheet folder, that folder's "xw" folder and the badge image (see
// the file comment).
void preparer_dossier_travail();

// Makes a file writable and readable by its owner so that it can be
// overwritten (a read-only page of a copied site). A symbolic link, a missing
// file or a file of another user is left alone.
void attributs_fichier_normaux(const QString& chemin);

// The blank page that start-up writes, a single line closed by CR LF.
inline constexpr QLatin1String texte_page_vierge(
    "<HTML><HEAD></HEAD><BODY bgcolor=#EEEEEE ></body></html>\r\n");

// Writes the blank page at `chemin_page_vierge`, replacing any content; true
// when it was written.
bool ecrire_page_vierge();

}  // namespace cassora
