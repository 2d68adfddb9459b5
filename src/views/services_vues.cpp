// The table of the views' services, and the styles list as the editing tools
// and the Local mode reach it.
#include "views/services_vues.h"

#include <QTreeWidget>

#include "mainwindow/fenetres_outils.h"

namespace cassora {

ServicesVues& services_vues() {
  static ServicesVues services;
  return services;
}

QTreeWidget* liste_styles() {
  return qobject_cast<QTreeWidget*>(fenetres_outils().styles.ListView1.data());
}

QTreeWidgetItem* ligne_styles_selectionnee() {
  QTreeWidget* liste = liste_styles();
  if (!liste) return nullptr;
  const QList<QTreeWidgetItem*> choisies = liste->selectedItems();
  if (!choisies.isEmpty()) return choisies.first();
  return liste->currentItem();
}

}  // namespace cassora
