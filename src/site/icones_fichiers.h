// Small icons and type names of files and folders, as the folder trees and
// the file list show them.
//
// A file's type comes from its name (the MIME database's glob patterns), so
// listing a folder opens none of its files; only a name that no pattern
// knows is looked at more closely by the platform's icon provider. Icons are
// shared per MIME type, so a folder of thousands of pages costs one icon.
#pragma once

#include <QFileIconProvider>
#include <QFileInfo>
#include <QHash>
#include <QIcon>
#include <QMimeDatabase>
#include <QMimeType>
#include <QString>

namespace cassora {

class IconesFichiers {
 public:
  // The small icon and the type name of a file or folder, read together
  // (one look-up of the file's type).
  struct Description {
    QIcon icone;
    QString type;
  };
  Description decrire(const QFileInfo& info);
  // The small icon of a file or folder.
  QIcon icone(const QFileInfo& info);
  // The type name of a file or folder ("HTML document", "Folder"), as the
  // platform words it.
  QString type(const QFileInfo& info);
  // The icon of a mounted volume.
  QIcon icone_volume() const;
  // The icons of the tree's three roots.
  QIcon icone_bureau() const;
  QIcon icone_ordinateur() const;
  QIcon icone_dossier_personnel(const QFileInfo& info) const;

 private:
  QFileIconProvider m_fournisseur;  // platform icons and folder type names
  QMimeDatabase m_types;            // name-based file types
  QIcon icone_de_type(const QMimeType& mime);

  QHash<QString, QIcon> m_icones;  // icon per MIME type name
  QIcon m_icone_dossier;           // shared folder icon
  QString m_type_dossier;          // shared folder type name
};

}  // namespace cassora
