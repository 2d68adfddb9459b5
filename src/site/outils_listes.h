// Small services of the windows: the column fits of the list views, the
// installed-font enumeration and the drawing of a bitmap file into an image.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

class QAbstractItemView;

namespace cassora {

class ListeFichiersSite;

// Fits each column of a list to its header and its contents; only a list
// shown with columns (a QTreeView) has any, so any other view is left as
// it is.
void ajuster_colonnes_liste(QAbstractItemView* liste);
// The site window's file list: only in details view.
void ajuster_colonnes_liste_site(ListeFichiersSite& liste);
// The page list window's list.
void ajuster_colonnes_liste_pages(QAbstractItemView* liste);

// A family name of the font database as browsers and CSS know it: cut at
// its first NUL, in lower case, without the foundry the database adds in
// brackets ("nimbus sans [urw]" -> "nimbus sans"), a generic family
// spelled as its CSS keyword ("sans serif" -> "sans-serif").
QString nom_famille_css(const QString& famille);
// Called once per installed font family: adds the family's name as
// `nom_famille_css` gives it to `liste`. Returns 1 (go on).
int rappel_enum_polices(const QString& famille, QStringList& liste);
// Calls `rappel_enum_polices` for every installed font family, in the
// order the font database gives them, once per name: families that differ
// only by their foundry give one entry.
void enumerer_polices_installees(QStringList& liste);

// Draws the bitmap file stretched over the whole image; a bitmap that
// cannot be loaded leaves the image as it was.
void dessiner_bitmap_dans_image(QImage& image, const QString& chemin_bitmap);

}  // namespace cassora
