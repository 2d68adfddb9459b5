// The file-system helper: folder and file listings, records and path parts.
#include "site/core/infos_fichiers.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <algorithm>
#include <utility>
#include <vector>

#include "site/core/outils_chemins.h"

namespace cassora {

namespace {

// The folder with exactly one closing '/'.
QString avec_barre_finale(const QString& dossier) {
  return dossier.endsWith(u'/') ? dossier : dossier + u'/';
}

// Name order of the listings: case ignored first, then case kept, so that
// two names differing only by case still come in a fixed order.
bool avant_par_nom(const QString& a, const QString& b) {
  const int sans_casse = a.compare(b, Qt::CaseInsensitive);
  if (sans_casse != 0) return sans_casse < 0;
  return a < b;
}

// Removes spaces (code 32 only) at both ends.
QString sans_espaces_aux_bords(const QString& texte) {
  qsizetype debut = 0;
  qsizetype fin = texte.size();
  while (debut < fin && texte.at(debut) == u' ') ++debut;
  while (fin > debut && texte.at(fin - 1) == u' ') --fin;
  return texte.mid(debut, fin - debut);
}

}  // namespace

int clsFileInfos::lister(const QString& dossier, bool dossiers, QStringList& chemins) const {
  const QString base = avec_barre_finale(dossier);
  if (!FolderExists(base)) return 0;

  // Every entry, hidden and special ones included; the kind of each entry
  // (folder or not) follows symbolic links, as a folder link is a folder.
  QDirIterator it(base, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  std::vector<QString> noms;
  while (it.hasNext()) {
    it.next();
    const QFileInfo info = it.fileInfo();
    if (info.isDir() == dossiers) noms.push_back(info.fileName());
  }
  if (noms.empty()) return 0;

  std::sort(noms.begin(), noms.end(), avant_par_nom);
  chemins.clear();
  chemins.reserve(static_cast<qsizetype>(noms.size()));
  for (const QString& nom : noms) chemins.append(base + nom);
  return static_cast<int>(chemins.size());
}

int clsFileInfos::GetSubFolders(const QString& dossier, QStringList& chemins) const {
  return lister(dossier, true, chemins);
}

int clsFileInfos::GetFolderFiles(const QString& dossier, QStringList& chemins) const {
  return lister(dossier, false, chemins);
}

bool clsFileInfos::FileExists(const QString& chemin) const {
  if (chemin.isEmpty()) return false;
  const QFileInfo info(chemin);
  return info.exists() && !info.isDir();
}

bool clsFileInfos::FolderExists(const QString& chemin) const {
  if (chemin.isEmpty()) return false;
  return QFileInfo(chemin).isDir();
}

std::optional<clsFolder> clsFileInfos::GetFolder(const QString& chemin) const {
  const QFileInfo info(chemin);
  if (!info.exists()) return std::nullopt;
  return clsFolder{chemin, DateFromFileTime(info.lastModified(), true)};
}

std::optional<clsFile> clsFileInfos::GetFile(const QString& chemin) const {
  const QFileInfo info(chemin);
  if (!info.exists()) return std::nullopt;
  return clsFile{chemin, DateFromFileTime(info.lastModified(), true)};
}

QString clsFileInfos::GetFolderFromPath(const QString& chemin) const {
  QString texte = chemin;
  if (texte.size() > 1 && texte.endsWith(u'/')) texte.chop(1);
  const qsizetype barre = texte.lastIndexOf(u'/');
  if (barre < 0) return QString();
  if (barre == 0) return CutAtNull(QStringLiteral("/"));
  return CutAtNull(texte.left(barre));
}

QString clsFileInfos::GetFileFromPath(const QString& chemin) const {
  // The last component, a folder keeping its closing '/'.
  const qsizetype fin = chemin.endsWith(u'/') ? chemin.size() - 1 : chemin.size();
  const qsizetype barre = fin > 0 ? chemin.lastIndexOf(u'/', fin - 1) : -1;
  return CutAtNull(chemin.mid(barre + 1));
}

QString clsFileInfos::GetDriveFormPath(const QString& chemin) const {
  return CutAtNull(chemin.startsWith(u'/') ? QStringLiteral("/") : QString());
}

QString clsFileInfos::DateFromFileTime(const QDateTime& moment, bool en_heure_locale) {
  if (!moment.isValid()) return QString();
  const QDateTime vu = en_heure_locale ? moment.toLocalTime() : moment.toUTC();
  const QDate jour = vu.date();
  return QStringLiteral("%1/%2/%3")
      .arg(jour.day(), 2, 10, QLatin1Char('0'))
      .arg(jour.month(), 2, 10, QLatin1Char('0'))
      .arg(jour.year());
}

QString clsFileInfos::CutAtNull(const QString& texte) {
  QString coupe = texte;
  return sans_espaces_aux_bords(couper_au_nul(coupe));
}

clsFileInfos& infos_fichiers() {
  static clsFileInfos instance;
  return instance;
}

}  // namespace cassora
