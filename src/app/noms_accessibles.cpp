// See noms_accessibles.h.
#include "app/noms_accessibles.h"

#include <QAbstractButton>
#include <QAction>
#include <QWidget>

namespace cassora {

QString sans_mnemonique(QString texte) {
  texte.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  texte.remove(u'&');
  texte.replace(u'\x01', u'&');
  return texte;
}

void nommer_bouton(QAction* action, const QString& nom) {
  if (!action) return;
  // The toolbar that holds the action is one of its widgets too: only the
  // buttons are named.
  for (QObject* objet : action->associatedObjects())
    if (auto* bouton = qobject_cast<QAbstractButton*>(objet)) nommer_bouton(bouton, nom);
}

void nommer_bouton(QWidget* bouton, const QString& nom) {
  if (bouton) bouton->setAccessibleName(sans_mnemonique(nom));
}

}  // namespace cassora
