// See mesure_textes.h.
#include "app/mesure_textes.h"

#include <QPushButton>
#include <QStyle>

namespace cassora {

int largeur_texte_bouton(const QPushButton* bouton) {
  const QStyle* style = bouton->style();
  QString texte = bouton->text();
  texte.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  texte.remove(u'&');
  texte.replace(u'\x01', u'&');
  return bouton->fontMetrics().horizontalAdvance(texte) +
         style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, bouton) +
         2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, bouton) + 2;
}

}  // namespace cassora
