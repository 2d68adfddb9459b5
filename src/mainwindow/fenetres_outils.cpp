// The registry of the tool windows and their switched controls (see the header).
#include "mainwindow/fenetres_outils.h"

#include <QAction>
#include <QToolBar>

namespace cassora {

FenetresOutils& fenetres_outils() {
  static FenetresOutils fenetres;
  return fenetres;
}

QAction* bouton_barre(const QPointer<QToolBar>& barre, int n) {
  if (!barre || n < 1) return nullptr;
  const QList<QAction*> boutons = barre->actions();
  return n <= boutons.size() ? boutons[n - 1] : nullptr;
}

}  // namespace cassora
