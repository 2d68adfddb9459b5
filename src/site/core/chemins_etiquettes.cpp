// Path texts of the site window and their shortened label forms.
#include "site/core/chemins_etiquettes.h"

#include <QDir>
#include <QFileInfo>

namespace cassora {

EtatCheminsSite& etat_chemins_site() {
  static EtatCheminsSite etat;
  return etat;
}

std::array<QString, 2> formes_absolues_chemins(const std::array<QString, 2>& chemins) {
  std::array<QString, 2> resultat;
  const QString& racine = chemins[0];
  if (racine.isEmpty() || !QFileInfo(racine).isDir()) return resultat;
  const QString absolue = QDir::cleanPath(QFileInfo(racine).absoluteFilePath());
  resultat[0] = absolue;
  if (chemins[1].isEmpty()) return resultat;

  // The part of the page path below the root, joined with exactly one '/'
  // whether or not the stored root kept its closing '/'.
  QString dessous = chemins[1].mid(racine.size());
  while (dessous.startsWith(u'/')) dessous.remove(0, 1);
  resultat[1] = absolue.endsWith(u'/') ? absolue + dessous : absolue + u'/' + dessous;
  return resultat;
}

QString ajuster_chemin_etiquette(const QString& texte, int composants, double place,
                                 const std::function<double(const QString&)>& largeur) {
  if (largeur(texte) <= place) return texte;
  if (texte.trimmed().isEmpty()) return texte;
  const QString abrege_court = QStringLiteral("../...");

  // The text after the `composants`-th '/' from the end.
  qsizetype depart = texte.size();
  for (int i = 0; i < composants; ++i) {
    depart = depart > 0 ? texte.lastIndexOf(u'/', depart - 1) : -1;
    if (depart < 0) return abrege_court;
  }
  const QString abrege = QStringLiteral("../") + texte.mid(depart + 1);
  return largeur(abrege) <= place ? abrege : abrege_court;
}

}  // namespace cassora
