// Column fits, font enumeration, bitmap drawing.
#include "site/outils_listes.h"

#include <QFontDatabase>
#include <QHeaderView>
#include <QPainter>
#include <QTreeView>

#include "site/core/outils_chemins.h"
#include "site/liste_fichiers_site.h"

namespace cassora {

void ajuster_colonnes_liste(QAbstractItemView* liste) {
  auto* colonnes = qobject_cast<QTreeView*>(liste);
  if (colonnes == nullptr || colonnes->model() == nullptr) return;
  const int nombre = colonnes->header()->count();
  for (int i = 0; i < nombre; ++i) colonnes->resizeColumnToContents(i);
}

void ajuster_colonnes_liste_site(ListeFichiersSite& liste) {
  if (liste.vue_details()) ajuster_colonnes_liste(liste.vue_detaillee());
}

void ajuster_colonnes_liste_pages(QAbstractItemView* liste) { ajuster_colonnes_liste(liste); }

int rappel_enum_polices(const QString& famille, QStringList& liste) {
  QString nom = famille;
  liste.append(couper_au_nul(nom).toLower());
  return 1;
}

void enumerer_polices_installees(QStringList& liste) {
  const QStringList familles = QFontDatabase::families();
  for (const QString& famille : familles) {
    if (rappel_enum_polices(famille, liste) != 1) break;
  }
}

void dessiner_bitmap_dans_image(QImage& image, const QString& chemin_bitmap) {
  if (image.isNull()) return;
  QImage bitmap;
  if (!bitmap.load(chemin_bitmap)) return;
  QPainter peintre(&image);
  peintre.drawImage(QRect(0, 0, image.width(), image.height()), bitmap);
}

}  // namespace cassora
