// The file-system helper behind the folder trees and the file list of a
// folder: it lists the sub-folders or the files of one folder as full paths,
// and gives a folder or file record whose date is the last-modification date
// written as a text ("dd/mm/yyyy", local time).
//
// Conventions:
//   - paths use '/'; a listed entry reads folder + "/" + name, whether or not
//     the folder was given with its closing '/';
//   - names are kept exactly as they are on disk (file names are
//     case-sensitive here), so a listed path always reaches its entry;
//   - listings include hidden and special entries: the callers filter them
//     (see `etat_chemin`);
//   - listings come back in name order, case ignored (then case kept), so
//     that what the lists show never depends on the order in which the file
//     system happens to keep its entries;
//   - nothing here writes, and nothing yields to the event loop: a listing of
//     thousands of entries runs in one go.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace cassora {

// A folder and its last-modification date text.
struct clsFolder {
  QString Folder;                // the folder's path as it was asked for
  QString LastModificationDate;  // "dd/mm/yyyy", local time
};

// A file and its last-modification date text.
struct clsFile {
  QString File;                  // the file's path as it was asked for
  QString LastModificationDate;  // "dd/mm/yyyy", local time
};

// Stateless: one shared instance (`infos_fichiers()`) serves the whole program.
class clsFileInfos {
 public:
  // Sub-folders of `dossier` (symbolic links to folders included, "." and
  // ".." left out), as full paths. Returns their count; with none (or when
  // the folder does not exist or cannot be read) returns 0 and leaves
  // `chemins` as it was passed, otherwise `chemins` holds exactly them.
  int GetSubFolders(const QString& dossier, QStringList& chemins) const;

  // Every entry of `dossier` that is not a folder, the same way.
  int GetFolderFiles(const QString& dossier, QStringList& chemins) const;

  // True when the path exists and is not a folder.
  bool FileExists(const QString& chemin) const;
  // True when the path is an existing folder (a closing '/' is allowed).
  bool FolderExists(const QString& chemin) const;

  // The record of a folder or a file; none when the path no longer exists
  // (an entry that vanished between the listing and this call).
  std::optional<clsFolder> GetFolder(const QString& chemin) const;
  std::optional<clsFile> GetFile(const QString& chemin) const;

  // Path parts, taken from the text alone (nothing is read on disk):
  // the folder part ("/a/b.txt" -> "/a", "/b" -> "/"), the last component
  // ("/a/b.txt" -> "b.txt", "/a/dir/" -> "dir/"), and the root ("/" for an
  // absolute path, empty for a relative one). Each result goes through
  // `CutAtNull`.
  QString GetFolderFromPath(const QString& chemin) const;
  QString GetFileFromPath(const QString& chemin) const;
  QString GetDriveFormPath(const QString& chemin) const;

  // The date text of a moment: day and month on two digits, the year as it
  // is ("05/03/2008"); in local time when `en_heure_locale`, else in UTC.
  // An invalid moment gives the empty text.
  static QString DateFromFileTime(const QDateTime& moment, bool en_heure_locale);

  // The text up to its first NUL, then without leading and trailing spaces.
  static QString CutAtNull(const QString& texte);

 private:
  int lister(const QString& dossier, bool dossiers, QStringList& chemins) const;
};

// The program's one file-system helper.
clsFileInfos& infos_fichiers();

}  // namespace cassora
