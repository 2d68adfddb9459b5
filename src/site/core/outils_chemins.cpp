// Path services: path check, writability test, long and short forms, NUL cut.
#include "site/core/outils_chemins.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace cassora {

namespace {

// The path without closing '/' (the root keeps its one '/'), so that the
// name of a folder given as "/a/.b/" is read as ".b".
QString sans_barre_finale(const QString& chemin) {
  QString texte = chemin;
  while (texte.size() > 1 && texte.endsWith(u'/')) texte.chop(1);
  return texte;
}

}  // namespace

bool tester_ecriture_dossier(const QString& dossier) {
  if (dossier.isEmpty()) return false;
  const QFileInfo info(dossier);
  if (!info.isDir()) return false;
  // access() answers for this user, with ACLs and read-only mounts counted.
  const QByteArray nom = QFile::encodeName(dossier);
  return ::access(nom.constData(), W_OK | X_OK) == 0;
}

fiche_etat_chemin etat_chemin(const QString& chemin, ArbreCible cible) {
  if (cible == ArbreCible::enregistrer_sous && !tester_ecriture_dossier(chemin)) {
    return {false, false};
  }
  const QFileInfo info(sans_barre_finale(chemin));
  if (chemin.isEmpty() || !info.exists()) return {false, true};
  fiche_etat_chemin etat;
  etat.utilisable = info.isDir() || info.isFile();
  etat.cache = info.fileName().startsWith(u'.');
  return etat;
}

bool chemin_montre(const fiche_etat_chemin& etat, bool afficher_caches) {
  return etat.utilisable && (!etat.cache || afficher_caches);
}

QString chemin_long(const QString& chemin) {
  if (chemin.isEmpty()) return QString();
  const QFileInfo info(chemin);
  if (!info.exists()) return QString();
  return QDir::cleanPath(info.absoluteFilePath());
}

QString chemin_court(const QString& chemin) {
  if (chemin.isEmpty() || !QFileInfo::exists(chemin)) return QString();
  return chemin;
}

QString couper_au_nul(QString& texte) {
  const qsizetype nul = texte.indexOf(QChar(u'\0'));
  if (nul >= 0) texte.truncate(nul);
  return texte;
}

}  // namespace cassora
