// The settings folder and its value files (see registre.h).
#include "app/core/registre.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace cassora {

namespace {

// A settings value is a few kilobytes; anything far larger is not ours and is
// read as missing rather than loaded whole.
constexpr qint64 taille_max_valeur = 1 << 20;

// A value name must stay inside the settings folder.
bool nom_valeur_valide(const QString& nom) {
  return !nom.isEmpty() && nom != u"." && nom != u".." && !nom.contains(u'/') &&
         !nom.contains(QChar(0));
}

}  // namespace

QString dossier_registre() {
  QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (base.isEmpty() || QDir::isRelativePath(base))
    base = QDir::homePath() + QLatin1String("/.config");
  return base + QLatin1String("/cassora");
}

bool ecrire_valeur_registre(const QString& nom, const QString& valeur) {
  if (!nom_valeur_valide(nom)) return false;
  const QString dossier = dossier_registre();
  if (!QFileInfo(dossier).isDir()) return false;  // the key is opened, never created
  QSaveFile fichier(dossier + u'/' + nom);
  if (!fichier.open(QIODevice::WriteOnly)) return false;
  const QByteArray octets = valeur.toUtf8();
  if (fichier.write(octets) != octets.size()) {
    fichier.cancelWriting();
    return false;
  }
  return fichier.commit();
}

QString lire_valeur_registre(const QString& nom) {
  if (!nom_valeur_valide(nom)) return {};
  QFile fichier(dossier_registre() + u'/' + nom);
  if (!QFileInfo(fichier).isFile() || fichier.size() > taille_max_valeur) return {};
  if (!fichier.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(fichier.read(taille_max_valeur));
}

}  // namespace cassora
