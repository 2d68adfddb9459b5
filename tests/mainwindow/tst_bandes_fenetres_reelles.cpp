// The real tool windows in the dock bands: the styles window, the property
// editor and the page list window put in every arrangement of the two bands
// (each window floating, in the top band or in the left band, in every slot
// order), with the main window resized several times and the first window of
// each band resized by its frame. After every resize each
// window's title bar spans its inner width and its controls fill its frame:
// none reaches past it, and the right-most and bottom-most ones reach its
// inner right and bottom edges.
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <array>
#include <memory>

#include "app/core/fiches_fenetres.h"
#include "app/core/preferences.h"
#include "app/core/textes.h"
#include "app/services_programme.h"
#include "editors/editeur_proprietes.h"
#include "mainwindow/barres_titre.h"
#include "mainwindow/etat_principal.h"
#include "mainwindow/fenetre_principale.h"
#include "mainwindow/gestion_ancrage.h"
#include "mainwindow/services_principaux.h"
#include "views/fenetre_styles.h"
#include "views/liste_pages.h"

using namespace cassora;

namespace {

constexpr int E = index_fenetre::editionflottant;
constexpr int P = index_fenetre::listviewflottant;
constexpr int S = index_fenetre::special_cassora;
constexpr std::array<int, 3> ancrables = {E, P, S};

fiche_fenetre& fiche(int i) { return etat_fenetres().tableau_fenetres[i]; }

// One arrangement: each window's band (0 floating, 1 top, 3 left) and the
// order in which the windows take their slots.
struct Disposition {
  std::array<std::int16_t, nombre_fiches> bande{};
  std::array<int, 3> ordre{};
};

QString nom_disposition(const Disposition& d) {
  QStringList parties;
  for (int i : d.ordre) {
    const char* b = d.bande[i] == 1 ? "top" : d.bande[i] == 3 ? "left" : "float";
    parties << QStringLiteral("%1:%2").arg(nom_fenetre_index(i), QLatin1String(b));
  }
  return parties.join(u' ');
}

// The controls of a window or a plain holder, with their places in the
// window: a plain holder (a bare QWidget holding controls) stands for the
// controls it holds, since only they are seen.
void controles_visibles(QWidget* fenetre, QWidget* parent, const QWidget* exclu,
                        QList<QPair<QString, QRect>>& controles) {
  for (QWidget* enfant : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (enfant == exclu || enfant->isHidden() || enfant->isWindow()) continue;
    const bool support = enfant->metaObject() == &QWidget::staticMetaObject &&
                         !enfant->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty();
    if (support) {
      controles_visibles(fenetre, enfant, exclu, controles);
      continue;
    }
    const QRect r(enfant->mapTo(fenetre, QPoint(0, 0)), enfant->size());
    // What a holder cuts off is not seen: only the part inside it counts.
    QRect vu = r;
    for (QWidget* p = parent; p != fenetre; p = p->parentWidget())
      vu &= QRect(p->mapTo(fenetre, QPoint(0, 0)), p->size());
    if (!vu.isEmpty()) controles.append({enfant->objectName(), vu});
  }
}

// How far a window's controls miss filling its frame, in pixels; empty when
// they fill it.
QString defaut_remplissage(QWidget* fenetre) {
  const int tolerance = 2;
  const QRect interieur = fenetre->contentsRect();
  QString defauts;
  const BarreTitre* barre = barre_titre(fenetre);
  if (!barre || barre->width() != interieur.width())
    defauts += QStringLiteral(" title bar %1 wide for %2").arg(barre ? barre->width() : -1).arg(interieur.width());
  QList<QPair<QString, QRect>> controles;
  controles_visibles(fenetre, fenetre, barre, controles);
  QRect contenu;
  for (const auto& [nom, r] : controles) {
    if (r.right() > interieur.right() + tolerance || r.bottom() > interieur.bottom() + tolerance)
      defauts += QStringLiteral(" %1 past the frame (%2,%3 %4x%5 in %6,%7 %8x%9)")
                     .arg(nom)
                     .arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())
                     .arg(interieur.x()).arg(interieur.y())
                     .arg(interieur.width()).arg(interieur.height());
    contenu |= r;
  }
  if (contenu.right() < interieur.right() - tolerance ||
      contenu.bottom() < interieur.bottom() - tolerance)
    defauts += QStringLiteral(" controls end at %1,%2 in a frame ending at %3,%4")
                   .arg(contenu.right()).arg(contenu.bottom())
                   .arg(interieur.right()).arg(interieur.bottom());
  return defauts;
}

}  // namespace

Q_DECLARE_METATYPE(Disposition)

class TestBandesFenetresReelles : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir m_reglages;
  std::unique_ptr<FenetrePrincipale> m_principale;

  static QWidget* outil(int i) { return fenetre_ancrable(i); }

  void disposer(const Disposition& d) {
    // Records first, all floating; then each docked window takes the next slot.
    std::array<int, 4> dans_bande{};
    for (int i : ancrables) {
      fiche_fenetre& f = fiche(i);
      f.enroulee = 0;
      f.etat_ancrage = 0;
      f.position_bande = 0;
      f.gauche = static_cast<std::int16_t>(6000 + 300 * i);
      f.haut = 6000;
      f.largeur = 4500;
      f.hauteur = 4500;
    }
    for (int i : d.ordre) {
      fiche_fenetre& f = fiche(i);
      f.etat_ancrage = d.bande[i];
      if (d.bande[i] == 0) continue;
      f.position_bande = static_cast<std::int16_t>(dans_bande[d.bande[i]]++);
      if (d.bande[i] == 1) f.hauteur = 3480;
      if (d.bande[i] == 3) f.largeur = 3735;
    }
    reorganiser_bandes();
    QCoreApplication::processEvents();
  }

 private slots:
  void initTestCase() {
    QVERIFY(m_reglages.isValid());
    qputenv("XDG_CONFIG_HOME", m_reglages.path().toUtf8());
    inscrire_services_programme();
    etat_principal() = EtatPrincipal{};
    preferences() = Preferences{};
    etat_fenetres() = EtatFenetres{};
    langue_interface = langue_anglais;
    for (int i = 0; i < nombre_fiches; ++i) fiche(i).nom_fenetre = nom_fenetre_index(i);
    fiche_fenetre& principale = fiche(index_fenetre::menu_general);
    principale.largeur = 18000;
    principale.hauteur = 12000;

    m_principale = std::make_unique<FenetrePrincipale>();
    m_principale->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_principale.get()));
    etat_principal().mode_travail = mode::liste;
    QVERIFY(charger_fenetre_styles());
    QVERIFY(charger_fenetre_pages());
    QVERIFY(charger_editeur());
    for (int i : ancrables) QVERIFY2(outil(i), qPrintable(nom_fenetre_index(i)));
  }

  void cleanupTestCase() {
    for (int i : ancrables) delete outil(i);
    m_principale.reset();
  }

  void every_arrangement_keeps_the_controls_in_their_frames_data() {
    QTest::addColumn<Disposition>("disposition");
    std::array<int, 3> ordre = ancrables;
    std::sort(ordre.begin(), ordre.end());
    // Each window floating, in the top band or in the left band: 27 choices
    // of bands, each in every slot order that makes a difference.
    QSet<QString> vues;
    do {
      for (int choix = 0; choix < 27; ++choix) {
        Disposition d;
        d.ordre = ordre;
        int reste = choix;
        for (int i : ancrables) {
          const int b = reste % 3;
          reste /= 3;
          d.bande[i] = static_cast<std::int16_t>(b == 0 ? 0 : b == 1 ? 1 : 3);
        }
        // The slot order only matters among the windows of one band.
        QString cle;
        for (int bande : {1, 3}) {
          cle += u'|';
          for (int i : d.ordre)
            if (d.bande[i] == bande) cle += QString::number(i);
        }
        for (int i : ancrables) cle += QString::number(d.bande[i]);
        if (vues.contains(cle)) continue;
        vues.insert(cle);
        QTest::newRow(qPrintable(nom_disposition(d))) << d;
      }
    } while (std::next_permutation(ordre.begin(), ordre.end()));
  }

  void every_arrangement_keeps_the_controls_in_their_frames() {
    QFETCH(Disposition, disposition);
    m_principale->showNormal();
    m_principale->resize(1200, 800);
    QCoreApplication::processEvents();
    disposer(disposition);
    const QSize tailles[] = {{1200, 800}, {900, 640}, {1500, 1000}, {1024, 720}};
    for (const QSize& taille : tailles) {
      m_principale->resize(taille);
      QCoreApplication::processEvents();
      for (int i : ancrables) {
        const QString defaut = defaut_remplissage(outil(i));
        QVERIFY2(defaut.isEmpty(), qPrintable(QStringLiteral("%1 at %2x%3:%4")
                                                  .arg(nom_fenetre_index(i))
                                                  .arg(taille.width())
                                                  .arg(taille.height())
                                                  .arg(defaut)));
      }
    }
    // The user widens (top band) or lengthens (left band) the first window of
    // each band by its frame: its neighbours give way and every window is
    // laid out again, the three of a full band included.
    for (int i : ancrables) {
      const fiche_fenetre& f = fiche(i);
      if (f.etat_ancrage == 0 || f.position_bande != 0) continue;
      QWidget* fenetre = outil(i);
      QRect g = fenetre->geometry();
      if (f.etat_ancrage == 1) g.setWidth(g.width() + 40);
      else g.setHeight(g.height() + 40);
      fenetre->setGeometry(g);
      QCoreApplication::processEvents();
      for (int j : ancrables) {
        const QString defaut = defaut_remplissage(outil(j));
        QVERIFY2(defaut.isEmpty(), qPrintable(QStringLiteral("%1 after %2 was resized:%3")
                                                  .arg(nom_fenetre_index(j))
                                                  .arg(nom_fenetre_index(i))
                                                  .arg(defaut)));
      }
    }
  }
};

QTEST_MAIN(TestBandesFenetresReelles)
#include "tst_bandes_fenetres_reelles.moc"
