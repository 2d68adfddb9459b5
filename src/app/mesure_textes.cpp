// See mesure_textes.h.
#include "app/mesure_textes.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>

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

int largeur_texte_saisie(const QLineEdit* boite, const QString& texte) {
  // What the style's frame takes from a box of any width.
  constexpr int largeur_essai = 1000;
  QStyleOptionFrame option;
  option.initFrom(boite);
  option.rect = QRect(0, 0, largeur_essai, boite->height());
  option.lineWidth =
      boite->hasFrame() ? boite->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, boite) : 0;
  const QRect contenu = boite->style()->subElementRect(QStyle::SE_LineEditContents, &option, boite);
  const QMargins marges = boite->textMargins();
  // The box keeps 2 pixels each side of its text, and one for the cursor.
  constexpr int marge_boite = 2;
  return boite->fontMetrics().horizontalAdvance(texte) + (largeur_essai - contenu.width()) +
         2 * marge_boite + marges.left() + marges.right() + 1;
}

}  // namespace cassora
