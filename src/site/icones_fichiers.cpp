// Icons and type names of files and folders.
#include "site/icones_fichiers.h"

namespace cassora {

// Answers icon and type-name queries by resolving a name to a MIME type, and falls back on the
// platform provider when that gives nothing usable. Folders bypass the MIME database and share one
// cached icon and one cached type name, while file icons are cached by MIME name.
IconesFichiers::Description IconesFichiers::decrire(const QFileInfo& info) {
  if (info.isDir()) return {icone(info), type(info)};
  const QMimeType mime = m_types.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
  // The default MIME type means that no pattern matched, so its generic comment is passed over for
  // the provider's wording.
  return {icone_de_type(mime), mime.isDefault() ? m_fournisseur.type(info) : mime.comment()};
}

QIcon IconesFichiers::icone(const QFileInfo& info) {
  if (info.isDir()) {
    if (m_icone_dossier.isNull()) {
      m_icone_dossier = m_fournisseur.icon(QAbstractFileIconProvider::Folder);
    }
    return m_icone_dossier;
  }
  return icone_de_type(m_types.mimeTypeForFile(info, QMimeDatabase::MatchExtension));
}

QIcon IconesFichiers::icone_de_type(const QMimeType& mime) {
  const auto trouve = m_icones.constFind(mime.name());
  if (trouve != m_icones.constEnd()) return *trouve;
  // Tries the exact theme icon, then the generic one, then the provider's plain file icon;
  // whichever wins is cached, so later theme changes do not reach it.
  QIcon icone = QIcon::fromTheme(mime.iconName(), QIcon::fromTheme(mime.genericIconName()));
  if (icone.isNull()) icone = m_fournisseur.icon(QAbstractFileIconProvider::File);
  m_icones.insert(mime.name(), icone);
  return icone;
}

QString IconesFichiers::type(const QFileInfo& info) {
  if (info.isDir()) {
    if (m_type_dossier.isEmpty()) m_type_dossier = m_fournisseur.type(info);
    return m_type_dossier;
  }
  const QMimeType mime = m_types.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
  if (!mime.isDefault()) return mime.comment();
  return m_fournisseur.type(info);
}

QIcon IconesFichiers::icone_volume() const {
  return m_fournisseur.icon(QAbstractFileIconProvider::Drive);
}

QIcon IconesFichiers::icone_bureau() const {
  return m_fournisseur.icon(QAbstractFileIconProvider::Desktop);
}

QIcon IconesFichiers::icone_ordinateur() const {
  return m_fournisseur.icon(QAbstractFileIconProvider::Computer);
}

QIcon IconesFichiers::icone_dossier_personnel(const QFileInfo& info) const {
  return m_fournisseur.icon(info);
}

}  // namespace cassora
