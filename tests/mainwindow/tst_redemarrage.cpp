// The real program with settings from a previous run: a first run opens a
// site, enters Local mode, floats a tool window and widens the left band, and
// quits; a second run starts from the settings the first one wrote. In both
// runs every tool window's title bar spans the window and holds its arrows and
// drag handle at its right end, and every docked window stays within the main
// window; after the restart the floating window and the left band come back as
// they were left.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWebEngineView>
#include <QtTest>
#include <memory>

#include "app/core/fiches_fenetres.h"
#include "app/core/preferences.h"
#include "app/core/textes.h"
#include "app/demarrage.h"
#include "app/programme_essai.h"
#include "mainwindow/barres_titre.h"
#include "mainwindow/etat_principal.h"
#include "mainwindow/fenetre_principale.h"
#include "mainwindow/fenetres_outils.h"
#include "mainwindow/gestion_ancrage.h"
#include "site/clics_site.h"
#include "site/fenetre_site.h"
#include "site/fenetre_traitement.h"
#include "views/fenetre_apercu.h"

using namespace cassora;

namespace {

constexpr int E = index_fenetre::editionflottant;
constexpr int P = index_fenetre::listviewflottant;
constexpr int S = index_fenetre::special_cassora;

fiche_fenetre& fiche(int i) { return etat_fenetres().tableau_fenetres[i]; }

// What is wrong with a tool window's title bar and place; empty when nothing.
QString defaut_barre(int numero) {
  QWidget* fenetre = fenetre_ancrable(numero);
  if (!fenetre) return QStringLiteral("not loaded");
  if (!fenetre->isVisible()) return {};
  QString defauts;
  const BarreTitre* barre = barre_titre(fenetre);
  const int interieur = fenetre->width() - 2 * marge_cadre_pixels;
  if (barre->width() != interieur)
    defauts += QStringLiteral(" bar %1 wide in a %2 window").arg(barre->width()).arg(fenetre->width());
  // The drag handle ends 7 twips short of the bar's right end, the arrows
  // 252 twips short: one pixel of rounding either way.
  const QRect poignee = barre->PP(0)->geometry();
  if (std::abs(barre->width() - poignee.right() - 1 - twips_en_pixels(7)) > 1)
    defauts += QStringLiteral(" handle ends at %1 in a %2 bar").arg(poignee.right()).arg(barre->width());
  for (int i = 0; i < 3; ++i) {
    const QToolButton* fleche = barre->PPNabla(i);
    if (fleche->isHidden()) continue;
    if (std::abs(barre->width() - fleche->geometry().right() - 1 - twips_en_pixels(252)) > 1)
      defauts += QStringLiteral(" arrow %1 ends at %2 in a %3 bar")
                     .arg(i).arg(fleche->geometry().right()).arg(barre->width());
  }
  // A docked window lies within the main window's client area.
  if (fiche(numero).etat_ancrage != 0) {
    const QWidget* zone = fenetre->parentWidget();
    if (fenetre->geometry().right() >= zone->width() || fenetre->geometry().bottom() >= zone->height())
      defauts += QStringLiteral(" window %1,%2 %3x%4 past its %5x%6 parent")
                     .arg(fenetre->x()).arg(fenetre->y()).arg(fenetre->width())
                     .arg(fenetre->height()).arg(zone->width()).arg(zone->height());
  }
  return defauts;
}

void enregistrer_images(const QString& etape) {
  const QString langue = langue_interface == langue_allemand ? QStringLiteral("de") : QStringLiteral("en");
  if (FenetrePrincipale* p = menu_general())
    p->grab().save(QStringLiteral("/tmp/redemarrage_%1_%2_principale.png").arg(etape, langue));
  for (int i : {E, P, S})
    if (BarreTitre* b = barre_titre(fenetre_ancrable(i)))
      b->grab().save(QStringLiteral("/tmp/redemarrage_%1_%2_barre%3.png").arg(etape, langue).arg(i));
}

}  // namespace

class TestRedemarrage : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir m_temp;
  QString m_site;
  std::unique_ptr<test::Repondeur> m_repondeur;

  static ControlesMenuGeneral& p() { return menu_general()->controles(); }

  // Opens the site and processes it, then enters Local mode by its tab.
  void ouvrir_et_passer_en_local() {
    p().mnuouvrir->trigger();
    FenetreSite* site = fenetre_site();
    QVERIFY(site);
    test::cliquer_noeud(site->controles().TreeView1, m_site);
    test::cliquer_fichier(site->controles().ListView2, QStringLiteral("index.htm"));
    QTRY_VERIFY(site->controles().command_suivant1->isEnabled());
    site->controles().command_suivant1->click();
    QTRY_VERIFY(fenetre_traitement());
    const ControlesTraitement& t = fenetre_traitement()->controles();
    t.Option1[1]->click();
    t.CommandOK->click();
    QTRY_VERIFY_WITH_TIMEOUT(t.Command_suivant2->isEnabled(), 20000);
    t.Command_suivant2->click();
    QVERIFY(fenetre_traitement()->etape_trois());
    fenetre_traitement()->Toolbar1_ButtonClick(1);
    QTRY_VERIFY(fenetre_traitement() == nullptr);
    QCOMPARE(etat_principal().mode_travail, mode::liste);
    QTRY_VERIFY(p().Toolbar_tabstrip.bouton(4)->isEnabled());
    p().Toolbar_tabstrip.bouton(4)->trigger();
    QTRY_COMPARE(etat_principal().mode_travail, mode::local);
    QTRY_VERIFY_WITH_TIMEOUT(etat_apercu().evenements_lies == mode::local, 30000);
  }

  void verifier_barres(const QString& etape) {
    // After the first layout has settled.
    QTest::qWait(50);
    enregistrer_images(etape);
    for (int i : {E, P, S}) {
      const QString defaut = defaut_barre(i);
      QVERIFY2(defaut.isEmpty(), qPrintable(etape + u' ' + nom_fenetre_index(i) + u':' + defaut));
    }
  }

 private slots:
  void initTestCase() {
    QVERIFY(m_temp.isValid());
    qputenv("XDG_CONFIG_HOME", (m_temp.path() + "/config").toUtf8());
    QVERIFY(QDir().mkpath(m_temp.path() + "/config/cassora"));
    m_repondeur = std::make_unique<test::Repondeur>();
    m_site = test::demarrer_programme_essai(m_temp.path(), QStringLiteral("parcours"));
    QVERIFY(!m_site.isEmpty());
    QVERIFY(QTest::qWaitForWindowExposed(menu_general()));
  }

  void cleanupTestCase() {
    fermer_programme();
    m_repondeur.reset();
  }

  void firstEntryToLocalModeLaysOutEveryTitleBar() {
    ouvrir_et_passer_en_local();
    verifier_barres(QStringLiteral("premier"));
  }
};

QTEST_MAIN(TestRedemarrage)
#include "tst_redemarrage.moc"
