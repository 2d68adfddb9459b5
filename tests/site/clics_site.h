// Clicks on the folder tree and the file list of the site windows, as a user
// makes them; shared by the window tests and the end-to-end tests.
#pragma once

#include <QAbstractItemView>
#include <QListView>
#include <QTreeView>
#include <QTreeWidgetItemIterator>
#include <QtTest>

#include "site/arbre_dossiers.h"
#include "site/liste_fichiers_site.h"

namespace cassora::test {

// The tree's node of a folder (path ending with '/'), or nullptr.
inline QTreeWidgetItem* noeud_dossier(ArbreDossiers* arbre, const QString& dossier) {
  for (QTreeWidgetItemIterator it(arbre); *it; ++it)
    if (arbre->dossier_noeud(*it) == dossier) return *it;
  return nullptr;
}

// Clicks the node of a folder; fails the test when the tree has none.
inline void cliquer_noeud(ArbreDossiers* arbre, const QString& dossier) {
  QTreeWidgetItem* noeud = noeud_dossier(arbre, dossier);
  QVERIFY2(noeud, qPrintable(dossier));
  arbre->scrollToItem(noeud);
  QTest::mouseClick(arbre->viewport(), Qt::LeftButton, {}, arbre->visualItemRect(noeud).center());
}

// Clicks the file list's entry whose name on disk is `nom`, in the view shown.
inline void cliquer_fichier(ListeFichiersSite* liste, const QString& nom) {
  const ModeleListeSite* m = liste->modele();
  QModelIndex index;
  for (int r = 0; r < m->rowCount(); ++r)
    if (m->index(r, 0).data(ModeleListeSite::role_chemin).toString().endsWith(u'/' + nom))
      index = m->index(r, 0);
  QVERIFY2(index.isValid(), qPrintable(nom));
  QAbstractItemView* vue = liste->vue_details()
                               ? static_cast<QAbstractItemView*>(liste->vue_detaillee())
                               : static_cast<QAbstractItemView*>(liste->vue_liste());
  vue->scrollTo(index);
  QTest::mouseClick(vue->viewport(), Qt::LeftButton, {}, vue->visualRect(index).center());
}

}  // namespace cassora::test
