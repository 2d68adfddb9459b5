// Size texts of files ("N Ko").
#include "site/core/textes_fichiers.h"

#include <QFileInfo>

namespace cassora {

QString texte_taille_ko(std::int64_t octets, const QLocale& locale) {
  if (octets < 0) octets = 0;
  const qlonglong milliers = static_cast<qlonglong>(octets / 1000 + 1);
  // Digits are always grouped, even where the locale would leave them bare
  // (the C locale): the text reads the same way whatever the locale.
  QLocale groupant = locale;
  groupant.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
  return groupant.toString(milliers) + QStringLiteral(" Ko");
}

QString taille_fichier_ko(const QString& chemin, const QLocale& locale) {
  const QFileInfo info(chemin);
  const bool lisible = info.exists() && !info.isDir() && info.isReadable();
  return texte_taille_ko(lisible ? info.size() : 0, locale);
}

}  // namespace cassora
