// Pictures of the main window's buttons, drawn on a 16 x 16 grid and scaled.
//
// Each dessiner_* draws one picture with the painter already scaled to the
// 16-unit grid; icone_principale renders them at 16 and 32 pixels.
#include "mainwindow/icones_principales.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace cassora {

namespace {

// Colours shared by the pictures, so that outlines and fills match from one button to the next. A
// shade used by a single picture is written where it is drawn.
const QColor encre(40, 40, 48);
const QColor bleu(36, 92, 170);
const QColor vert(40, 140, 60);
const QColor jaune(236, 188, 64);

// The width is in grid units and grows with the painter's scale: the default 1.2 gives 1.2 pixels
// in the 16-pixel picture and 2.4 in the 32-pixel one.
QPen trait(const QColor& couleur, double epaisseur = 1.2) {
  return QPen(couleur, epaisseur, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A curved arrow turning left (mirrored for the other way).
void dessiner_fleche_courbe(QPainter& p, bool vers_la_droite) {
  // Translate then scale maps x to 16 - x, so the arrow's tip at 1.5 lands at 14.5. The mirror
  // stays on the painter afterwards, which is harmless because `rendre` makes a new painter for
  // each picture.
  if (vers_la_droite) {
    p.translate(16, 0);
    p.scale(-1, 1);
  }
  QPainterPath arc;
  arc.moveTo(4, 7);
  arc.cubicTo(7, 3.5, 13, 4, 13, 9);
  arc.cubicTo(13, 12, 10.5, 13.5, 8, 13.5);
  p.setPen(trait(bleu, 1.8));
  // The brush is still the new painter's default, none, so the open curve is only stroked. With a
  // brush set, Qt would close and fill it. The head drawn next covers the curve's start at (4, 7).
  p.drawPath(arc);
  QPainterPath pointe;
  pointe.moveTo(1.5, 7.5);
  pointe.lineTo(6.5, 3.5);
  pointe.lineTo(6.5, 10);
  pointe.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(bleu);
  p.drawPath(pointe);
}

// Painted back to front, since each shape covers what lies under it: the body first, then the two
// panels, and last the dark slot on the upper panel.
void dessiner_enregistrer(QPainter& p) {
  p.setPen(trait(encre, 1));
  p.setBrush(bleu);
  p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1.5, 1.5);
  p.setBrush(Qt::white);
  p.drawRect(QRectF(4, 1.5, 8, 5.5));
  p.setBrush(QColor(200, 200, 205));
  p.drawRect(QRectF(4.5, 9.5, 7, 5));
  p.setBrush(encre);
  p.drawRect(QRectF(9, 2.5, 1.5, 3.5));
}

void dessiner_aide(QPainter& p) {
  p.setPen(Qt::NoPen);
  p.setBrush(bleu);
  p.drawEllipse(QRectF(1, 1, 14, 14));
  p.setPen(trait(Qt::white, 2));
  p.setBrush(Qt::NoBrush);
  QPainterPath q;
  q.moveTo(5.5, 6);
  q.cubicTo(5.5, 3.5, 10.5, 3.5, 10.5, 6);
  q.cubicTo(10.5, 8, 8, 8, 8, 10);
  p.drawPath(q);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  // Centred on x = 8 under the stem. The stem ends at y = 10 and its round cap of radius 1 reaches
  // 11, so a dot starting at 11.3 stays separate.
  p.drawEllipse(QRectF(6.9, 11.3, 2.2, 2.2));
}

void dessiner_tutoriel(QPainter& p) {
  // an open book
  p.setPen(trait(encre, 1));
  p.setBrush(Qt::white);
  QPainterPath gauche;
  gauche.moveTo(8, 4);
  gauche.cubicTo(6, 2.5, 3, 2.5, 1, 3.5);
  gauche.lineTo(1, 13);
  gauche.cubicTo(3, 12, 6, 12, 8, 13.5);
  gauche.closeSubpath();
  p.drawPath(gauche);
  // The right page mirrors the left one about the spine at x = 8 (x becomes 16 - x: 1 gives 15, 6
  // gives 10). A change to one page has to be repeated on the other.
  QPainterPath droite;
  droite.moveTo(8, 4);
  droite.cubicTo(10, 2.5, 13, 2.5, 15, 3.5);
  droite.lineTo(15, 13);
  droite.cubicTo(13, 12, 10, 12, 8, 13.5);
  droite.closeSubpath();
  p.drawPath(droite);
  p.setPen(trait(bleu, 0.9));
  for (double y : {6.0, 8.0, 10.0}) {
    p.drawLine(QPointF(2.5, y), QPointF(6.5, y + 0.3));
    p.drawLine(QPointF(9.5, y + 0.3), QPointF(13.5, y));
  }
}

void dessiner_dossier(QPainter& p) {
  p.setPen(trait(QColor(150, 110, 20), 1));
  p.setBrush(jaune.darker(110));
  QPainterPath dos;
  dos.moveTo(1, 3);
  dos.lineTo(6, 3);
  dos.lineTo(7.5, 4.5);
  dos.lineTo(14, 4.5);
  dos.lineTo(14, 13);
  dos.lineTo(1, 13);
  dos.closeSubpath();
  p.drawPath(dos);
  p.setBrush(jaune);
  QPainterPath devant;
  // The front shares the back's bottom corners (1, 13) and (14, 13), but its top edge is shifted
  // right, which makes the folder look open. It must be drawn after the back.
  devant.moveTo(1, 13);
  devant.lineTo(3, 7);
  devant.lineTo(15.5, 7);
  devant.lineTo(14, 13);
  devant.closeSubpath();
  p.drawPath(devant);
}

void dessiner_liste(QPainter& p) {
  const QColor puces[] = {QColor(220, 60, 60), QColor(60, 150, 220), QColor(240, 190, 40)};
  for (int i = 0; i < 3; ++i) {
    // Rows start at 2.5, 7 and 11.5, so the last 3.5-high square ends at 15, inside the grid.
    // Adding 1.75 puts each line at mid-height of its square.
    const double y = 2.5 + i * 4.5;
    p.setPen(Qt::NoPen);
    p.setBrush(puces[i]);
    p.drawRect(QRectF(1.5, y, 3.5, 3.5));
    p.setPen(trait(encre, 1.4));
    p.drawLine(QPointF(7, y + 1.75), QPointF(14.5, y + 1.75));
  }
}

void dessiner_survol(QPainter& p) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(252, 253, 166).darker(105));
  p.drawRect(QRectF(1, 2.5, 14, 4));
  p.setPen(trait(encre, 1.2));
  p.drawLine(QPointF(2.5, 4.5), QPointF(13.5, 4.5));
  // Stops at x = 8, just short of the pointer, whose left edge is at 8.5.
  p.drawLine(QPointF(2.5, 9.5), QPointF(8, 9.5));
  // the pointer
  QPainterPath fleche;
  fleche.moveTo(8.5, 5.5);
  fleche.lineTo(8.5, 15);
  fleche.lineTo(10.7, 12.8);
  fleche.lineTo(12.2, 15.8);
  fleche.lineTo(13.6, 15.1);
  fleche.lineTo(12.1, 12.2);
  fleche.lineTo(15, 12);
  fleche.closeSubpath();
  p.setPen(trait(encre, 0.9));
  p.setBrush(Qt::white);
  p.drawPath(fleche);
}

void dessiner_local(QPainter& p) {
  p.setPen(trait(encre, 1));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(1.5, 1.5, 10, 13));
  p.setPen(trait(QColor(140, 140, 150), 1));
  for (double y : {4.5, 7.0, 9.5}) p.drawLine(QPointF(3.5, y), QPointF(9.5, y));
  // a pencil across the page
  p.save();
  // Moving the origin before rotating makes the pencil turn about (12, 9). The 45 degrees are
  // clockwise on screen, so its tip (0, 4.5) lands near (8.8, 12.2), at the lower left.
  p.translate(12, 9);
  p.rotate(45);
  p.setPen(trait(encre, 0.8));
  p.setBrush(jaune);
  p.drawRect(QRectF(-1.4, -6, 2.8, 8));
  QPainterPath mine;
  mine.moveTo(-1.4, 2);
  mine.lineTo(0, 4.5);
  mine.lineTo(1.4, 2);
  mine.closeSubpath();
  p.setBrush(QColor(230, 200, 160));
  p.drawPath(mine);
  p.restore();
}

void dessiner_globe(QPainter& p) {
  p.setPen(trait(bleu, 1.1));
  p.setBrush(QColor(200, 225, 250));
  p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QRectF(5, 1.5, 6, 13));
  p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
  p.drawLine(QPointF(8, 1.5), QPointF(8, 14.5));
  // At 3.2 units from the centre the circle's half chord is about 5.7. Lines reaching 5.2 each
  // side, plus their round caps, meet the rim without sticking out.
  p.drawLine(QPointF(2.8, 4.8), QPointF(13.2, 4.8));
  p.drawLine(QPointF(2.8, 11.2), QPointF(13.2, 11.2));
}

// The shape is laid out pointing right and mirrored for the other way, the reverse of
// `dessiner_fleche_courbe`, whose unmirrored form points left.
void dessiner_fleche_droite(QPainter& p, bool vers_la_gauche) {
  if (vers_la_gauche) {
    p.translate(16, 0);
    p.scale(-1, 1);
  }
  QPainterPath f;
  f.moveTo(1.5, 6);
  f.lineTo(8, 6);
  f.lineTo(8, 2.5);
  f.lineTo(14.5, 8);
  f.lineTo(8, 13.5);
  f.lineTo(8, 10);
  f.lineTo(1.5, 10);
  f.closeSubpath();
  p.setPen(trait(vert.darker(130), 1));
  p.setBrush(vert);
  p.drawPath(f);
}

void dessiner_maison(QPainter& p) {
  p.setPen(trait(encre, 1));
  p.setBrush(QColor(200, 70, 50));
  QPainterPath toit;
  toit.moveTo(0.8, 8);
  toit.lineTo(8, 1.5);
  toit.lineTo(15.2, 8);
  toit.closeSubpath();
  p.drawPath(toit);
  p.setBrush(Qt::white);
  p.drawRect(QRectF(3, 8, 10, 6.5));
  p.setBrush(QColor(120, 80, 40));
  p.drawRect(QRectF(6.8, 10.5, 2.8, 4));
}

void dessiner_actualiser(QPainter& p) {
  p.setPen(trait(vert, 1.8));
  p.setBrush(Qt::NoBrush);
  // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock. The arc
  // runs from 100 to 380 degrees, leaving a gap between 20 and 100 at the upper right. The head
  // sits on the 100-degree end, near (7, 2.6), and points into that gap.
  p.drawArc(QRectF(2.5, 2.5, 11, 11), 100 * 16, 280 * 16);
  QPainterPath pointe;
  pointe.moveTo(7, 0.5);
  pointe.lineTo(11, 3);
  pointe.lineTo(7, 5.8);
  pointe.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(vert);
  p.drawPath(pointe);
}

void dessiner_sablier(QPainter& p) {
  p.setPen(trait(encre, 1.2));
  p.drawLine(QPointF(3, 1.5), QPointF(13, 1.5));
  p.drawLine(QPointF(3, 14.5), QPointF(13, 14.5));
  QPainterPath verre;
  verre.moveTo(4, 1.5);
  verre.lineTo(12, 1.5);
  verre.cubicTo(12, 6, 9, 7, 9, 8);
  verre.cubicTo(9, 9, 12, 10, 12, 14.5);
  verre.lineTo(4, 14.5);
  verre.cubicTo(4, 10, 7, 9, 7, 8);
  verre.cubicTo(7, 7, 4, 6, 4, 1.5);
  p.setPen(trait(encre, 1));
  p.setBrush(QColor(235, 240, 250));
  p.drawPath(verre);
  p.setPen(Qt::NoPen);
  // The sand comes after the glass, whose opaque fill would hide it.
  p.setBrush(jaune);
  QPainterPath sable;
  sable.moveTo(5, 14);
  sable.cubicTo(6, 11.5, 7.5, 11, 8, 10.5);
  sable.cubicTo(8.5, 11, 10, 11.5, 11, 14);
  sable.closeSubpath();
  p.drawPath(sable);
  p.drawRect(QRectF(5.5, 3.5, 5, 1.5));
}

// There is no default case: a value without its own case draws nothing and gives a fully
// transparent picture. A new icon needs its case here.
void dessiner(QPainter& p, IconePrincipale icone) {
  switch (icone) {
    case IconePrincipale::enregistrer:
      dessiner_enregistrer(p);
      break;
    case IconePrincipale::annuler:
      dessiner_fleche_courbe(p, false);
      break;
    case IconePrincipale::retablir:
      dessiner_fleche_courbe(p, true);
      break;
    case IconePrincipale::aide:
      dessiner_aide(p);
      break;
    case IconePrincipale::tutoriel:
      dessiner_tutoriel(p);
      break;
    case IconePrincipale::ouvrir_site:
      dessiner_dossier(p);
      break;
    case IconePrincipale::mode_liste:
      dessiner_liste(p);
      break;
    case IconePrincipale::mode_survol:
      dessiner_survol(p);
      break;
    case IconePrincipale::mode_local:
      dessiner_local(p);
      break;
    case IconePrincipale::mode_navigation:
      dessiner_globe(p);
      break;
    case IconePrincipale::precedent:
      dessiner_fleche_droite(p, true);
      break;
    case IconePrincipale::page_depart:
      dessiner_maison(p);
      break;
    case IconePrincipale::suivant:
      dessiner_fleche_droite(p, false);
      break;
    case IconePrincipale::actualiser:
      dessiner_actualiser(p);
      break;
    case IconePrincipale::occupe:
      dessiner_sablier(p);
      break;
  }
}

QPixmap rendre(IconePrincipale icone, int taille) {
  QPixmap image(taille, taille);
  // A new pixmap's content is undefined, so it is cleared before drawing.
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // The division by 16.0 keeps fractions: a size of 24 would scale by 1.5, where an integer
  // division would give 1.
  p.scale(taille / 16.0, taille / 16.0);
  dessiner(p, icone);
  return image;
}

}  // namespace

// Draws both sizes again at each call, with no cache. Pixmaps need the application object, so it
// cannot be called before that exists.
QIcon icone_principale(IconePrincipale icone) {
  QIcon resultat;
  resultat.addPixmap(rendre(icone, 16));
  resultat.addPixmap(rendre(icone, 32));
  return resultat;
}

}  // namespace cassora
