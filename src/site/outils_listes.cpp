// Column fits, font enumeration, bitmap drawing.
#include "site/outils_listes.h"

#include <QFontDatabase>
#include <QHeaderView>
#include <QPainter>
#include <QSet>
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

namespace {

// The font database's names of the generic families that CSS spells
// otherwise (lower case), and their CSS keywords.
struct FamilleGenerique {
  QStringView base;
  QStringView css;
};
constexpr FamilleGenerique familles_generiques[] = {
    {u"sans serif", u"sans-serif"},
};

}  // namespace

QString nom_famille_css(const QString& famille) {
  QString nom = famille;
  couper_au_nul(nom);
  nom = nom.toLower();
  // "Family [Foundry]": where two foundries ship one family the database
  // names the foundry after it; a browser knows the family alone.
  if (nom.endsWith(u']')) {
    const qsizetype ouvrant = nom.lastIndexOf(QStringLiteral(" ["));
    if (ouvrant > 0) nom = nom.left(ouvrant).trimmed();
  }
  for (const FamilleGenerique& generique : familles_generiques)
    if (nom == generique.base) return generique.css.toString();
  return nom;
}

int rappel_enum_polices(const QString& famille, QStringList& liste) {
  liste.append(nom_famille_css(famille));
  return 1;
}

void enumerer_polices_installees(QStringList& liste) {
  // Families that differ only by foundry give one name: the first stands.
  QSet<QString> vus;
  const QStringList familles = QFontDatabase::families();
  for (const QString& famille : familles) {
    const QString nom = nom_famille_css(famille);
    if (vus.contains(nom)) continue;
    vus.insert(nom);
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
