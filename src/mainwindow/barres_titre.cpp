// Home-made title bars (see barres_titre.h).
//
// Sizes are given in twips as the bar's design has them and converted at the
// widgets. A drag moves the window by the pointer's travel inside the pressed
// control: the control moves with the window, so the window follows the
// pointer. Each pointer move sets the window's top, then its left.
#include "mainwindow/barres_titre.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QRegularExpression>
#include <QToolButton>

#include "app/core/fiches_fenetres.h"
#include "app/core/textes.h"
#include "mainwindow/ancrage_glisser.h"
#include "mainwindow/gestion_ancrage.h"

namespace cassora {

namespace {

// Shared by both layouts and by the content margin of a fixed dialog, so the bar's height and the
// room kept for it change together.
constexpr std::int32_t hauteur_barre = 225;  // twips

int px(std::int32_t twips) { return twips_en_pixels(twips); }

// The small pictures of the bar: the icon PP(1), the drag handle PP(0), the
// close box PP(0) of a fixed dialog.
class CaseBarre : public QWidget {
 public:
  enum class Genre { icone, poignee, fermer };
  // Fills its own background, so whatever lies beneath the control is hidden. The fill colour is
  // fixed here from the palette in force at construction.
  CaseBarre(Genre genre, QWidget* parent) : QWidget(parent), m_genre(genre) {
    setAutoFillBackground(true);
    QPalette p = palette();
    // The icon on the title colour, the others on the menu colour.
    p.setColor(QPalette::Window,
               genre == Genre::icone ? p.color(QPalette::Highlight) : p.color(QPalette::Button));
    setPalette(p);
  }

 protected:
  // Draws inside a rectangle inset by 3 pixels on each side, with palette colours read at each
  // paint. The icon's height is capped at its width, so a control taller than wide gets a square
  // at its top. The handle's three lines sit a third of the inset height apart, starting one pixel
  // down.
  void paintEvent(QPaintEvent*) override {
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(3, 3, -3, -3);
    switch (m_genre) {
      case Genre::icone:
        peintre.setPen(Qt::NoPen);
        peintre.setBrush(palette().color(QPalette::HighlightedText));
        peintre.drawRect(QRectF(r.left(), r.top(), r.width(), qMin(r.height(), r.width())));
        break;
      case Genre::poignee:
        peintre.setPen(QPen(palette().color(QPalette::Dark), 1));
        for (int i = 0; i < 3; ++i) {
          const qreal y = r.top() + i * r.height() / 3 + 1;
          peintre.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
        }
        break;
      case Genre::fermer:
        peintre.setPen(QPen(palette().color(QPalette::ButtonText), 1.5));
        peintre.drawLine(r.topLeft(), r.bottomRight());
        peintre.drawLine(r.topRight(), r.bottomLeft());
        break;
    }
  }

 private:
  Genre m_genre;
};

// Makes one arrow button without placing it. It takes no keyboard focus, so a click leaves the
// focus where it was. The filled background matters because the three arrows share one rectangle:
// the top one must cover those below.
QToolButton* fleche(QWidget* parent, Qt::ArrowType type, const QString& nom) {
  auto* bouton = new QToolButton(parent);
  bouton->setObjectName(nom);
  bouton->setArrowType(type);
  bouton->setAutoRaise(true);
  bouton->setFocusPolicy(Qt::NoFocus);
  bouton->setAutoFillBackground(true);
  QPalette p = bouton->palette();
  p.setColor(QPalette::Window, p.color(QPalette::Button));
  bouton->setPalette(p);
  return bouton;
}

// Lays out a fixed dialog's bar: the whole width, the close box 350 twips
// left of the window's outer right edge, the icon at the left.
void disposer_barre_fixe(BarreTitre* barre, QWidget* fenetre) {
  barre->setGeometry(0, 0, fenetre->width(), px(hauteur_barre));
  barre->PP(0)->setGeometry(fenetre->width() - px(350), 0, px(255), px(225));
  // The icon is 300 twips high in a bar of 225; Qt clips a child to its parent, so the bar cuts
  // off the excess.
  barre->PP(1)->setGeometry(0, 0, px(202), px(300));
  barre->raise();
}

}  // namespace

// ---- The bar ------------------------------------------------------------------------

BarreTitre::BarreTitre(QWidget* fenetre, int numero)
    : QWidget(fenetre), m_fenetre(fenetre), m_numero(numero) {
  setObjectName(QStringLiteral("picTitle"));
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, p.color(QPalette::Highlight));
  setPalette(p);

  // Number 0 stands for a fixed dialog throughout the class: it selects the close box, leaves the
  // three arrow pointers null and keeps releases away from the dock manager.
  const bool fixe = numero == 0;
  m_pp[1] = new CaseBarre(CaseBarre::Genre::icone, this);
  m_pp[0] = new CaseBarre(fixe ? CaseBarre::Genre::fermer : CaseBarre::Genre::poignee, this);
  for (int i = 0; i < 2; ++i) {
    m_pp[i]->setObjectName(QStringLiteral("PP(%1)").arg(i));
    m_pp[i]->resize(px(255), px(225));
    // The bar watches its pictures through eventFilter, so a press on one of them can start a drag
    // just as a press on the bar itself does.
    m_pp[i]->installEventFilter(this);
  }
  if (!fixe) {
    m_nabla[0] = fleche(this, Qt::UpArrow, QStringLiteral("PPNabla(0)"));
    m_nabla[1] = fleche(this, Qt::DownArrow, QStringLiteral("PPNabla(1)"));
    m_nabla[2] = fleche(this, Qt::RightArrow, QStringLiteral("PPNabla(2)"));
    for (int i = 0; i < 3; ++i) {
      m_nabla[i]->resize(px(255), px(195));
      connect(m_nabla[i], &QToolButton::clicked, this, [this, i] { PPNabla_Click(i); });
    }
    // The page list window's expand arrow keeps the default control colour.
    if (numero == index_fenetre::listviewflottant) m_nabla[1]->setAutoFillBackground(false);
  } else {
    // A fixed dialog's bar follows its window's width through this filter. A dockable window's bar
    // is laid out by placer_boutons_barre_titre instead.
    fenetre->installEventFilter(this);
  }
}

void BarreTitre::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  // The window's name between the icon and the first control at the right,
  // cut with an ellipsis when the bar is short.
  QString titre = toolTip();
  // Removes the mnemonic marks: an ampersand goes unless another follows it, so "&Pages List"
  // becomes "Pages List" and "A&&B" becomes "A&B".
  titre.remove(QRegularExpression(QStringLiteral("&(?!&)")));
  if (titre.isEmpty()) return;
  int droite = width();
  for (QWidget* w : {m_pp[0], static_cast<QWidget*>(m_nabla[0])})
    if (w && w->isVisibleTo(this)) droite = std::min(droite, w->x());
  // On a docked window arrow 0 is hidden, so arrow 2 has to bound the title there. The null test
  // covers fixed dialogs, which have no arrows.
  if (m_nabla[2] && m_nabla[2]->isVisibleTo(this)) droite = std::min(droite, m_nabla[2]->x());
  const int gauche = m_pp[1]->x() + m_pp[1]->width() + 4;
  // Four pixels are kept free on both sides of the title; when nothing is left between them, no
  // text is drawn.
  if (droite - 4 <= gauche) return;
  QPainter peintre(this);
  QFont police = font();
  police.setBold(true);
  police.setPixelSize(std::max(8, height() - 4));
  peintre.setFont(police);
  peintre.setPen(palette().color(QPalette::HighlightedText));
  const QRect zone(gauche, 0, droite - 4 - gauche, height());
  peintre.drawText(zone, Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(police).elidedText(titre, Qt::ElideRight, zone.width()));
}

void BarreTitre::mousePressEvent(QMouseEvent* event) {
  m_debut_glisse = event->position().toPoint();
  m_appui_sur_barre = true;
  event->accept();
}

void BarreTitre::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
  // The left button must be the only one held: pressing a second button during a drag stops the
  // window until that button is released.
  if (event->buttons() != Qt::LeftButton) return;
  // The position is read once, before the first move, and serves for both. Pressed at (10, 5) with
  // the pointer now at (14, 8), the window goes 3 pixels down, then 4 right, which puts the
  // pointer back at (10, 5) in the control.
  const QPoint p = event->position().toPoint();
  m_fenetre->move(m_fenetre->x(), m_fenetre->y() + p.y() - m_debut_glisse.y());
  m_fenetre->move(m_fenetre->x() + p.x() - m_debut_glisse.x(), m_fenetre->y());
}

void BarreTitre::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  // A release with no recorded press is dropped, so it can't trigger docking.
  if (!m_appui_sur_barre) return;
  // On a release, buttons() holds only the buttons still down. With two held, the first release
  // keeps the flag set, so the second one reaches the dock manager too.
  m_appui_sur_barre = event->buttons() != Qt::NoButton;
  if (m_numero != 0) terminer_deplacement_fenetre(m_fenetre);
}

// Handles two kinds of watched object: the window, whose events are always passed on, and the
// pictures, whose mouse presses, moves and releases are consumed here so that they don't also
// propagate to the bar. Positions are relative to the picture, which suits the drag since it uses
// differences only.
bool BarreTitre::eventFilter(QObject* objet, QEvent* event) {
  if (objet == m_fenetre) {
    if (event->type() == QEvent::Resize && m_numero == 0) disposer_barre_fixe(this, m_fenetre);
    return false;
  }
  const bool fermeture = m_numero == 0 && objet == m_pp[0];
  auto* souris = dynamic_cast<QMouseEvent*>(event);
  if (!souris) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    // Qt sends a double click in place of the second press, so it must start a drag too; otherwise
    // a quick second press would leave the old start point.
    case QEvent::MouseButtonDblClick:
      if (!fermeture) {
        m_debut_glisse = souris->position().toPoint();
        m_appui_sur_barre = true;
      }
      return true;
    case QEvent::MouseMove:
      if (!fermeture) mouseMoveEvent(souris);
      return true;
    case QEvent::MouseButtonRelease:
      if (fermeture) {
        // A click: released over the close box.
        if (souris->button() == Qt::LeftButton &&
            m_pp[0]->rect().contains(souris->position().toPoint()))
          m_fenetre->close();
        return true;
      }
      mouseReleaseEvent(souris);
      return true;
    default:
      return false;
  }
}

// Raises the opposite arrow before changing the window, so the next click does the reverse. Arrow
// 2 falls through both tests.
void BarreTitre::PPNabla_Click(int index) {
  if (index == 0) {
    m_nabla[1]->raise();
    enrouler_fenetre(m_fenetre, 0);
  } else if (index == 1) {
    m_nabla[0]->raise();
    enrouler_fenetre(m_fenetre, 1);
  }
}

// ---- Functions ------------------------------------------------------------------------

BarreTitre* barre_titre(const QWidget* fenetre) {
  if (!fenetre) return nullptr;
  // Only direct children are searched, so the bar of a tool window nested inside this one is not
  // mistaken for its own.
  return fenetre->findChild<BarreTitre*>(QStringLiteral("picTitle"), Qt::FindDirectChildrenOnly);
}

BarreTitre* installer_barre_titre(QWidget* fenetre, int numero) {
  if (!fenetre || !est_fenetre_ancrable(numero)) return nullptr;
  // A second call returns the existing bar, so a window never gets two from here.
  if (BarreTitre* deja = barre_titre(fenetre)) return deja;
  auto* barre = new BarreTitre(fenetre, numero);
  // Qt doesn't show a child added to an already visible parent by itself.
  barre->show();
  textes_barre_titre(fenetre);
  return barre;
}

void placer_boutons_barre_titre(int numero) {
  if (!est_fenetre_ancrable(numero)) return;
  QWidget* fenetre = fenetre_ancrable(numero);
  // barre_titre accepts a null window, so this single test on its result also covers a missing
  // window before it is used below.
  BarreTitre* barre = barre_titre(fenetre);
  if (!barre) return;
  const fiche_fenetre& fiche = etat_fenetres().tableau_fenetres[numero];

  if (fiche.etat_ancrage != 0) {
    barre->PPNabla(0)->hide();
    barre->PPNabla(1)->hide();
    barre->PPNabla(2)->show();
  } else {
    for (int i = 0; i < 3; ++i) barre->PPNabla(i)->show();
    // The three arrows overlap exactly, so stacking order decides which one takes the click: 1
    // when rolled up, otherwise 0.
    barre->PPNabla(fiche.enroulee != 0 ? 1 : 0)->raise();
  }

  // The bar along the top of the inner area; W is the inner width.
  const int marge = marge_cadre_pixels;
  const int interieur = std::max(0, fenetre->width() - 2 * marge);
  barre->setGeometry(marge, marge, interieur, px(hauteur_barre));
  const std::int32_t W = pixels_en_twips(interieur);
  // With W at 3000, the handle starts at 2738 and, being 255 wide, ends at 2993; the arrows run
  // from 2546 to 2748.
  barre->PP(0)->move(px(W - 262), 0);
  barre->PP(0)->update();
  for (int i = 0; i < 3; ++i) {
    barre->PPNabla(i)->setGeometry(px(W - 454), 0, px(202), px(300));
    barre->PPNabla(i)->update();
  }
  const std::int32_t largeur_icone = numero == index_fenetre::listviewflottant ? 157 : 202;
  barre->PP(1)->setGeometry(0, 0, px(largeur_icone), px(300));
  barre->PP(1)->update();
  barre->raise();
  barre->update();
}

void textes_barre_titre(QWidget* fenetre) {
  BarreTitre* barre = barre_titre(fenetre);
  if (!barre) return;
  int texte = 0;
  switch (barre->numero()) {
    case index_fenetre::editionflottant:
      texte = 219;  // "Edit Styles Properties"
      break;
    case index_fenetre::listviewflottant:
      texte = 250;  // "&Pages List"
      break;
    case index_fenetre::special_cassora:
      texte = 218;  // "Sort Styles"
      break;
    default:
      return;
  }
  // paintEvent draws the tooltip as the title, so this sets both; the update below repaints the
  // bar with the new text.
  barre->setToolTip(texte_langue(texte));
  barre->update();
}

BarreTitre* installer_barre_titre_fixe(QWidget* fenetre) {
  if (!fenetre) return nullptr;
  // Must come before the margins are changed: a repeated call would otherwise push the content
  // down by another bar height.
  if (BarreTitre* deja = barre_titre(fenetre)) return deja;
  const QMargins m = fenetre->contentsMargins();
  fenetre->setContentsMargins(m.left(), m.top() + px(hauteur_barre), m.right(), m.bottom());
  auto* barre = new BarreTitre(fenetre, 0);
  disposer_barre_fixe(barre, fenetre);
  barre->show();
  return barre;
}

}  // namespace cassora
