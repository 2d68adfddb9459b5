// A dockable tool window resized by the user (see redimension_outils.h).
//
// The frame is the band of `marge_cadre_pixels` round the window's contents
// (its contents margins): a press there with the left button starts a resize
// by the edges under the pointer, and each pointer move sets the window's new
// geometry in one move, which raises the resize handling below.
#include "mainwindow/redimension_outils.h"

#include <QCoreApplication>
#include <QEvent>
#include <QResizeEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include "app/core/fiches_fenetres.h"
#include "mainwindow/barres_titre.h"
#include "mainwindow/etat_principal.h"
#include "mainwindow/gestion_ancrage.h"

namespace cassora {

namespace {

// Edges under the pointer.
enum Bord { aucun = 0, gauche = 1, droite = 2, haut = 4, bas = 8 };

class FiltreAncrable : public QObject {
 public:
  FiltreAncrable(QWidget* fenetre, int numero)
      : QObject(fenetre), m_fenetre(fenetre), m_numero(numero) {
    fenetre->setMouseTracking(true);
    fenetre->installEventFilter(this);
  }

  bool eventFilter(QObject* objet, QEvent* event) override {
    if (objet != m_fenetre) return false;
    switch (event->type()) {
      case QEvent::Resize:
        m_taille_annoncee = static_cast<QResizeEvent*>(event)->size();
        fenetre_redimensionnee();
        return false;
      case QEvent::Show:
        annoncer_taille_perdue();
        return false;
      case QEvent::Paint:
        peindre_cadre();
        return false;
      case QEvent::MouseButtonPress:
        return appui(static_cast<QMouseEvent*>(event));
      case QEvent::MouseMove:
        return deplacement(static_cast<QMouseEvent*>(event));
      case QEvent::MouseButtonRelease:
        if (!m_bords) return false;
        m_bords = aucun;
        return true;
      case QEvent::Leave:
        if (!m_bords) m_fenetre->unsetCursor();
        return false;
      default:
        return false;
    }
  }

 private:
  // Resize of the window: its bar first; a rolled-up window is held at its
  // recorded size; any other goes through the resize handling.
  void fenetre_redimensionnee() {
    placer_boutons_barre_titre(m_numero);
    const fiche_fenetre& f = etat_fenetres().tableau_fenetres[m_numero];
    if (f.enroulee != 0) {
      m_fenetre->setGeometry(m_fenetre->x(), m_fenetre->y(), twips_en_pixels(f.largeur),
                             twips_en_pixels(f.hauteur));
      return;
    }
    gerer_redimension_flottant(m_fenetre);
  }

  // A window shown for the first time gets its pending resize while it is
  // still invisible; a size set meanwhile (the dock rules place it) marks a
  // resize pending that Qt then drops. Once shown, such a size is announced
  // to the window, so that its bar, its own layout and the dock rules follow.
  void annoncer_taille_perdue() {
    if (m_fenetre->size() == m_taille_annoncee) return;
    QResizeEvent annonce(m_fenetre->size(), m_taille_annoncee);
    QCoreApplication::sendEvent(m_fenetre, &annonce);
  }

  void peindre_cadre() {
    QPainter peintre(m_fenetre);
    const QRect r = m_fenetre->rect();
    const QPalette& p = m_fenetre->palette();
    peintre.setPen(p.color(QPalette::Light));
    peintre.drawLine(r.topLeft(), r.topRight());
    peintre.drawLine(r.topLeft(), r.bottomLeft());
    peintre.setPen(p.color(QPalette::Dark));
    peintre.drawLine(r.bottomLeft(), r.bottomRight());
    peintre.drawLine(r.topRight(), r.bottomRight());
  }

  int bords_sous(const QPoint& p) const {
    const int m = marge_cadre_pixels;
    int bords = aucun;
    if (p.x() < m) bords |= gauche;
    if (p.x() >= m_fenetre->width() - m) bords |= droite;
    if (p.y() < m) bords |= haut;
    if (p.y() >= m_fenetre->height() - m) bords |= bas;
    return bords;
  }

  static Qt::CursorShape curseur(int bords) {
    if (bords == (gauche | haut) || bords == (droite | bas)) return Qt::SizeFDiagCursor;
    if (bords == (droite | haut) || bords == (gauche | bas)) return Qt::SizeBDiagCursor;
    if (bords & (gauche | droite)) return Qt::SizeHorCursor;
    return Qt::SizeVerCursor;
  }

  bool appui(QMouseEvent* event) {
    const int bords = bords_sous(event->position().toPoint());
    if (event->button() != Qt::LeftButton || !bords) return false;
    m_bords = bords;
    m_depart = event->globalPosition().toPoint();
    m_geometrie = m_fenetre->geometry();
    return true;
  }

  bool deplacement(QMouseEvent* event) {
    if (!m_bords) {
      const int bords = bords_sous(event->position().toPoint());
      if (bords)
        m_fenetre->setCursor(curseur(bords));
      else
        m_fenetre->unsetCursor();
      return false;
    }
    if (!(event->buttons() & Qt::LeftButton)) return true;
    const QPoint d = event->globalPosition().toPoint() - m_depart;
    const int moindre_largeur = 2 * marge_cadre_pixels + 1;
    const int moindre_hauteur = 2 * marge_cadre_pixels + twips_en_pixels(hauteur_barre_titre);
    QRect g = m_geometrie;
    if (m_bords & gauche) g.setLeft(std::min(g.left() + d.x(), g.right() - moindre_largeur));
    if (m_bords & droite) g.setRight(std::max(g.right() + d.x(), g.left() + moindre_largeur));
    if (m_bords & haut) g.setTop(std::min(g.top() + d.y(), g.bottom() - moindre_hauteur));
    if (m_bords & bas) g.setBottom(std::max(g.bottom() + d.y(), g.top() + moindre_hauteur));
    m_fenetre->setGeometry(g);
    return true;
  }

  QWidget* m_fenetre;
  int m_numero;
  int m_bords = aucun;  // edges being dragged; none when no resize is under way
  QPoint m_depart;      // pointer at the press, global
  QRect m_geometrie;    // the window's geometry at the press
  QSize m_taille_annoncee{-1, -1};  // the size of the last resize event the window got
};

}  // namespace

void gerer_redimension_flottant(QWidget* fenetre) {
  EtatAncrage& etat = etat_ancrage();
  if (etat.redimension_en_cours) return;
  const int numero = numero_fenetre_ancrable(fenetre);
  if (numero < 0) return;
  const std::optional<CadreAncrage> cadre = lire_cadre_ancrage();
  if (!cadre) return;
  const QString nom = nom_fenetre_index(numero);
  const RectTwips r = rect_twips(fenetre);
  const std::int32_t hauteur_interieure = r.hauteur - pixels_en_twips(2 * marge_cadre_pixels);

  const std::int16_t bande = etat_ancrage_fiche(numero, r, hauteur_interieure);
  if (bande == ancrage::flottante) {
    appliquer_fiches_fenetres(nom);
    return;
  }
  EtatPrincipal& e = etat_principal();
  verifier_limites_bande(numero, r, bande, *cadre, {e.hauteur_bande_haute, e.largeur_bande_gauche});
  if (controler_redimension_ancree(numero, r, bande, *cadre)) {
    appliquer_fiches_fenetres(nom);
    return;
  }
  if (ajuster_voisines_bande(numero, r, bande, *cadre) == 3) {
    // The three windows are applied with their resize handling held off.
    etat.redimension_en_cours = true;
    for (int i : {index_fenetre::editionflottant, index_fenetre::listviewflottant,
                  index_fenetre::special_cassora})
      appliquer_fiches_fenetres(nom_fenetre_index(i));
    etat.redimension_en_cours = false;
    return;
  }
  appliquer_fiches_fenetres(QStringLiteral("all"));
  contenir_fenetres_flottantes();
}

void partager_bande_haute_deux_fenetres(QWidget* fenetre) {
  const int numero = numero_fenetre_ancrable(fenetre);
  if (numero < 0) return;
  if (const std::optional<CadreAncrage> cadre = lire_cadre_ancrage())
    partager_bande_haute_deux_fenetres(numero, rect_twips(fenetre), *cadre);
}

void suivre_redimension(QWidget* fenetre, int numero) {
  if (fenetre) new FiltreAncrable(fenetre, numero);
}

}  // namespace cassora
