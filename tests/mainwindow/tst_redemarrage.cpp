// The real program with settings from a previous run: a first run opens a
// site, enters Local mode, floats a tool window and resizes the left band, and
// quits; a second run starts from the settings the first one wrote. In both
// runs every tool window's title bar spans the window and holds its arrows and
// drag handle at its right end, and every docked window stays within the main
// window; after the restart the floating window and the left band come back as
// they were left.
#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMouseEvent>
#include <QDir>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>
#include <map>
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
#include "views/js_synchrone.h"
#include "localmode/core/etat_local.h"
#include "site/core/analyse_programme.h"

using namespace cassora;

namespace {

// Long enough for a loaded machine: the steps wait on pages and processes.
constexpr int kAttente = 20000;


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


// What a restart must give back of a tool window: its record's dock state,
// slot and rolled-up flag, and its place and size.
struct PlaceOutil {
  std::int16_t ancrage = -1;
  std::int16_t emplacement = -1;
  std::int16_t enroulee = -1;
  QRect geometrie;
  bool operator==(const PlaceOutil&) const = default;
};

QString decrire(const PlaceOutil& p) {
  return QStringLiteral("dock %1 slot %2 rolled %3 at %4,%5 %6x%7")
      .arg(p.ancrage).arg(p.emplacement).arg(p.enroulee).arg(p.geometrie.x())
      .arg(p.geometrie.y()).arg(p.geometrie.width()).arg(p.geometrie.height());
}

PlaceOutil place_outil(int numero) {
  const fiche_fenetre& f = fiche(numero);
  const QWidget* fenetre = fenetre_ancrable(numero);
  return {f.etat_ancrage, f.etat_ancrage == 0 ? std::int16_t{-1} : f.position_bande, f.enroulee,
          fenetre ? fenetre->geometry() : QRect()};
}

void souris(QWidget* cible, QEvent::Type type, QPoint pos, Qt::MouseButtons boutons) {
  const Qt::MouseButton bouton = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent e(type, QPointF(pos), QPointF(cible->mapToGlobal(pos)), bouton, boutons,
                Qt::NoModifier);
  QCoreApplication::sendEvent(cible, &e);
}

// Drags a point of a control by `deplacement` with the left button, in one move.
void glisser(QWidget* prise, QPoint depart, QPoint deplacement) {
  souris(prise, QEvent::MouseButtonPress, depart, Qt::LeftButton);
  souris(prise, QEvent::MouseMove, depart + deplacement, Qt::LeftButton);
  souris(prise, QEvent::MouseButtonRelease, depart + deplacement, Qt::NoButton);
  QCoreApplication::processEvents();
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
    QTRY_VERIFY_WITH_TIMEOUT(site->controles().command_suivant1->isEnabled(), kAttente);
    site->controles().command_suivant1->click();
    QTRY_VERIFY_WITH_TIMEOUT(fenetre_traitement(), kAttente);
    const ControlesTraitement& t = fenetre_traitement()->controles();
    t.Option1[1]->click();
    t.CommandOK->click();
    QTRY_VERIFY_WITH_TIMEOUT(t.Command_suivant2->isEnabled(), 20000);
    t.Command_suivant2->click();
    QVERIFY(fenetre_traitement()->etape_trois());
    fenetre_traitement()->Toolbar1_ButtonClick(1);
    QTRY_VERIFY_WITH_TIMEOUT(fenetre_traitement() == nullptr, kAttente);
    QCOMPARE(etat_principal().mode_travail, mode::liste);
    QTRY_VERIFY_WITH_TIMEOUT(p().Toolbar_tabstrip.bouton(4)->isEnabled(), kAttente);
    p().Toolbar_tabstrip.bouton(4)->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(etat_principal().mode_travail, mode::local, kAttente);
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

  // The page list window dragged out of the top band to float, the left band
  // resized by the editor's frame, the settings saved as quitting saves them;
  // the program started again from them shows both as they were left.
  void floatingWindowAndLeftBandComeBackAfterARestart() {
    QWidget* pages = fenetre_ancrable(P);
    QCOMPARE(fiche(P).etat_ancrage, std::int16_t{1});
    const QWidget* mdi = p().zone_mdi;
    const QPoint dans_mdi = mdi->mapTo(menu_general(), mdi->rect().center());
    glisser(barre_titre(pages), {40, 5}, dans_mdi - pages->pos());
    QCOMPARE(fiche(P).etat_ancrage, std::int16_t{0});
    // It floats at a size where it can be used.
    QVERIFY2(pages->width() >= twips_en_pixels(3735) && pages->height() >= twips_en_pixels(3480),
             qPrintable(QStringLiteral("%1x%2").arg(pages->width()).arg(pages->height())));
    const QRect flottante = pages->geometry();

    QWidget* editeur = fenetre_ancrable(E);
    QCOMPARE(fiche(E).etat_ancrage, std::int16_t{3});
    const int largeur_avant = editeur->width();
    // Narrower when there is room for it, otherwise wider (3735 to 5250 twips).
    const int pas = largeur_avant >= twips_en_pixels(3735) + 20 ? -20 : 20;
    glisser(editeur, {editeur->width() - 1, editeur->height() / 2}, {pas, 0});
    QCOMPARE(editeur->width(), largeur_avant + pas);
    const std::int32_t bande = etat_principal().largeur_bande_gauche;
    QCOMPARE(twips_en_pixels(bande), editeur->width());
    QTRY_COMPARE_WITH_TIMEOUT(menu_general()->epaisseur_bande(2), bande, kAttente);
    verifier_barres(QStringLiteral("avant"));

    // Quit: the settings written, the program ended; then started again, in
    // German this time.
    langue_interface = langue_allemand;
    sauver_preferences();
    fermer_programme();
    QVERIFY(menu_general() == nullptr);
    QVERIFY(test::lancer_programme_essai(m_temp.path()));
    QVERIFY(QTest::qWaitForWindowExposed(menu_general()));
    QCOMPARE(langue_interface, langue_allemand);
    ouvrir_et_passer_en_local();

    pages = fenetre_ancrable(P);
    QCOMPARE(fiche(P).etat_ancrage, std::int16_t{0});
    QCOMPARE(pages->geometry(), flottante);
    QCOMPARE(menu_general()->epaisseur_bande(2), bande);
    QCOMPARE(fenetre_ancrable(E)->width(), twips_en_pixels(bande));
    verifier_barres(QStringLiteral("redemarrage"));
  }

  // The preview fills the MDI area at once after the main window is resized,
  // in every working mode, with no click into it.
  void previewFillsItsRoomAfterEveryResize_data() {
    QTest::addColumn<int>("onglet");
    QTest::addColumn<int>("mode_attendu");
    QTest::newRow("Global by List") << 2 << int(mode::liste);
    QTest::newRow("Global Hover") << 3 << int(mode::survol);
    QTest::newRow("Navigation") << 5 << int(mode::navigation);
    QTest::newRow("Local") << 4 << int(mode::local);
  }

  void previewFillsItsRoomAfterEveryResize() {
    QFETCH(int, onglet);
    QFETCH(int, mode_attendu);
    QTRY_VERIFY_WITH_TIMEOUT(p().Toolbar_tabstrip.bouton(onglet)->isEnabled(), kAttente);
    p().Toolbar_tabstrip.bouton(onglet)->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(int(etat_principal().mode_travail), mode_attendu, kAttente);
    FenetrePrincipale* principale = menu_general();
    principale->showNormal();
    for (const QSize taille : {QSize(1000, 780), QSize(1200, 950), QSize(900, 720)}) {
      principale->resize(taille);
      QCoreApplication::processEvents();
      const QWidget* vue = p().zone_mdi->viewport();
      const FenetreApercu* apercu = fenetre_apercu();
      QVERIFY(apercu && apercu->isVisible());
      const QString mesures = QStringLiteral("main %1x%2, room %3x%4, preview %5,%6 %7x%8")
                                  .arg(principale->width()).arg(principale->height())
                                  .arg(vue->width()).arg(vue->height())
                                  .arg(apercu->x()).arg(apercu->y())
                                  .arg(apercu->width()).arg(apercu->height());
      QVERIFY2(apercu->geometry() == vue->rect(), qPrintable(mesures));
      const QWidget* navigateur = apercu->navigateur();
      QVERIFY2(navigateur->width() >= apercu->contentsRect().width() - 2 &&
                   navigateur->height() >= apercu->contentsRect().height() - 30,
               qPrintable(mesures + QStringLiteral(", browser %1x%2")
                                        .arg(navigateur->width()).arg(navigateur->height())));
    }
    QTest::qWait(400);  // the page's new rendering, for the picture
    enregistrer_images(QStringLiteral("taille%1").arg(onglet));
    principale->showMaximized();
    QCoreApplication::processEvents();
  }

  // A press that misses the 4-pixel frame of a docked window beside the
  // preview lands on the page's edge: its release makes no Local selection.
  void pressOnThePreviewEdgeMakesNoLocalSelection() {
    QCOMPARE(etat_principal().mode_travail, mode::local);
    // The page the Local tab loaded binds its events once it has loaded.
    QTRY_VERIFY_WITH_TIMEOUT(etat_apercu().evenements_lies == mode::local, 30000);
    QWebEnginePage* page = fenetre_apercu()->navigateur()->page();
    const QString selectionner_et_relacher = QStringLiteral(R"JS(function (x) {
      var r = document.createRange();
      r.selectNodeContents(document.body.querySelector('[id^="l_"]') || document.body);
      window.getSelection().removeAllRanges();
      window.getSelection().addRange(r);
      var o = {bubbles: true, cancelable: true, clientX: x, clientY: 40, button: 0};
      document.body.dispatchEvent(new MouseEvent('mousedown', o));
      document.body.dispatchEvent(new MouseEvent('mouseup', o));
      return window.getSelection().toString().length;
    })JS");
    QCOMPARE(executer_js(page, selectionner_et_relacher, {1}).toInt(), 0);
    QTest::qWait(300);
    QCOMPARE(etat_local().session_locale_ouverte, std::int16_t(0));
    // The same press away from the edge selects.
    executer_js(page, selectionner_et_relacher, {60});
    QTRY_COMPARE_WITH_TIMEOUT(etat_local().session_locale_ouverte, std::int16_t(-1), kAttente);
  }

  // The editor moves from the left band to the top band with one drag.
  void oneDragMovesTheEditorFromTheLeftBandToTheTopBand() {
    QWidget* editeur = fenetre_ancrable(E);
    QCOMPARE(fiche(E).etat_ancrage, std::int16_t{3});
    const QWidget* haute = p().Picturedebord[0];
    const QPoint cible = haute->mapTo(menu_general(), QPoint(haute->width() - 60, 2));
    glisser(barre_titre(editeur), {40, 5}, cible - editeur->pos());
    QCOMPARE(fiche(E).etat_ancrage, std::int16_t{1});
    verifier_barres(QStringLiteral("haute"));
  }

  // A press on an edge of the page where no tool window is docked beside it
  // selects like a press anywhere else; beside a docked window it does not.
  void pressOnAnEdgeWithoutADockedWindowSelects() {
    if (etat_principal().mode_travail != mode::local) {
      p().Toolbar_tabstrip.bouton(4)->trigger();
      QTRY_COMPARE_WITH_TIMEOUT(etat_principal().mode_travail, mode::local, kAttente);
    }
    QTRY_VERIFY_WITH_TIMEOUT(etat_apercu().evenements_lies == mode::local, 30000);
    // Load the page again so that it reads the bands as they are now.
    p().Toolbar_tabstrip.bouton(4)->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(p().Toolbar_tabstrip.bouton(2)->isEnabled(), kAttente);
    QTRY_VERIFY_WITH_TIMEOUT(etat_apercu().evenements_lies == mode::local, 30000);
    QWebEnginePage* page = fenetre_apercu()->navigateur()->page();
    const QString presser_et_relacher = QStringLiteral(R"JS(function (x, y) {
      window.getSelection().removeAllRanges();
      var r = document.createRange();
      r.selectNodeContents(document.body.querySelector('[id^="l_"]') || document.body);
      window.getSelection().addRange(r);
      var o = {bubbles: true, cancelable: true, clientX: x, clientY: y, button: 0};
      document.body.dispatchEvent(new MouseEvent('mousedown', o));
      document.body.dispatchEvent(new MouseEvent('mouseup', o));
      return window.getSelection().toString().length;
    })JS");
    const bool haute = menu_general()->epaisseur_bande(0) > 15;
    const bool gauche = menu_general()->epaisseur_bande(2) > 15;
    qInfo() << "top band holds a window:" << haute << "left band:" << gauche;
    QVERIFY2(haute != gauche, "one edge with a docked window beside it, one without");
    // The mode's flag is set before the new document is told about the
    // bands: the presses wait until it holds the bands as they are now.
    const QString bords_lus =
        QStringLiteral("function (g, h) { return window.cassoraBordGauche === g &&"
                       " window.cassoraBordHaut === h; }");
    QTRY_VERIFY_WITH_TIMEOUT(executer_js(page, bords_lus, {gauche, haute}).toBool(), kAttente);
    const int en_haut = executer_js(page, presser_et_relacher, {60, 1}).toInt();
    const int a_gauche = executer_js(page, presser_et_relacher, {1, 60}).toInt();
    QCOMPARE(en_haut > 0, !haute);
    QCOMPARE(a_gauche > 0, !gauche);
    executer_js(page, QStringLiteral("function () { window.getSelection().removeAllRanges(); return 0; }"), {});
    // Any session the selecting press opened is ended by leaving the page.
    p().Toolbar_tabstrip.bouton(2)->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(etat_principal().mode_travail, mode::liste, kAttente);
  }

  // Clicks on the mode tabs in quick succession, while the pages they show
  // load: the last one wins.
  void fastTabClicksEndOnTheLastOne() {
    auto cliquer = [](int n) {
      QWidget* bouton = p().Toolbar_tabstrip.barre->widgetForAction(p().Toolbar_tabstrip.bouton(n));
      QTest::mouseClick(bouton, Qt::LeftButton, {}, bouton->rect().center());
    };
    auto attendre_fin = [](std::int16_t attendu) {
      QTRY_COMPARE_WITH_TIMEOUT(etat_principal().mode_travail, attendu, kAttente);
      QTRY_VERIFY_WITH_TIMEOUT(p().Toolbar_tabstrip.bouton(2)->isEnabled(), kAttente);
      QTest::qWait(1000);  // nothing left to switch to
      QCOMPARE(etat_principal().mode_travail, attendu);
    };
    QTRY_VERIFY_WITH_TIMEOUT(p().Toolbar_tabstrip.bouton(2)->isEnabled(), kAttente);
    for (int delai : {150, 300}) {
      cliquer(2);
      attendre_fin(mode::liste);
      cliquer(4);
      QTest::qWait(delai);
      cliquer(5);
      attendre_fin(mode::navigation);
    }
    cliquer(2);
    attendre_fin(mode::liste);
    for (int n : {4, 5, 3, 5, 4}) {
      cliquer(n);
      QTest::qWait(80);
    }
    attendre_fin(mode::local);
    QVERIFY(p().Toolbar_tabstrip.bouton(4)->isChecked());
  }

  // A floating window's place survives quitting in Navigation mode, where the
  // tool windows are parked off screen.
  void floatingWindowComesBackAfterQuittingInNavigationMode() {
    QWidget* pages = fenetre_ancrable(P);
    QCOMPARE(fiche(P).etat_ancrage, std::int16_t{0});
    const QRect flottante = pages->geometry();
    p().Toolbar_tabstrip.bouton(5)->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(etat_principal().mode_travail, mode::navigation, kAttente);
    QVERIFY(etat_principal().fenetres_parquees);
    QVERIFY(pages->x() < -600);

    sauver_preferences();
    fermer_programme();
    QVERIFY(test::lancer_programme_essai(m_temp.path()));
    QVERIFY(QTest::qWaitForWindowExposed(menu_general()));
    QCOMPARE(fiche(P).gauche, pixels_en_twips(flottante.x()));
    QCOMPARE(fiche(P).haut, pixels_en_twips(flottante.y()));
    ouvrir_et_passer_en_local();
    pages = fenetre_ancrable(P);
    QCOMPARE(fiche(P).etat_ancrage, std::int16_t{0});
    QCOMPARE(pages->geometry(), flottante);
  }
  // Each tool window docked, floating, rolled up, parked in Navigation mode
  // and after View > Restore windows position, left so at File > Exit: the
  // next start gives each its place and state back.
  void everyToolWindowComesBackAsItWasLeft_data() {
    QTest::addColumn<QString>("disposition");
    QTest::newRow("restored") << QStringLiteral("restored");
    QTest::newRow("editor and styles float, styles rolled up") << QStringLiteral("melange");
    QTest::newRow("page list rolled up, styles float") << QStringLiteral("autre");
    QTest::newRow("parked in Navigation mode") << QStringLiteral("parquees");
  }

  void everyToolWindowComesBackAsItWasLeft() {
    QFETCH(QString, disposition);
    if (etat_principal().mode_travail == mode::sans_site) ouvrir_et_passer_en_local();
    if (etat_principal().mode_travail != mode::local) {
      p().Toolbar_tabstrip.bouton(4)->trigger();
      QTRY_COMPARE_WITH_TIMEOUT(etat_principal().mode_travail, mode::local, kAttente);
    }
    const QWidget* mdi = p().zone_mdi;
    const QPoint centre = mdi->mapTo(menu_general(), mdi->rect().center());
    // Floats a window by its title bar to a point of the preview.
    auto flotter = [&](int numero, QPoint decalage) {
      QWidget* fenetre = fenetre_ancrable(numero);
      if (fiche(numero).etat_ancrage == 0) return;
      glisser(barre_titre(fenetre), {40, 5}, centre + decalage - fenetre->pos());
      QCOMPARE(fiche(numero).etat_ancrage, std::int16_t{0});
    };
    auto enrouler = [](int numero) {
      QTest::mouseClick(barre_titre(fenetre_ancrable(numero))->PPNabla(0), Qt::LeftButton);
      QCOMPARE(fiche(numero).enroulee, std::int16_t{1});
    };
    if (disposition == u"restored") {
      // As the report has it: a window floated, then the layout restored.
      flotter(P, {0, 0});
      if (QTest::currentTestFailed()) return;
      p().aff_fenetres->trigger();
      QCoreApplication::processEvents();
      QCOMPARE(fiche(E).etat_ancrage, std::int16_t{3});
      QCOMPARE(fiche(S).etat_ancrage, std::int16_t{1});
      QCOMPARE(fiche(P).etat_ancrage, std::int16_t{1});
    } else if (disposition == u"melange") {
      flotter(E, {-150, -60});
      flotter(S, {60, 40});
      if (QTest::currentTestFailed()) return;
      enrouler(S);
    } else if (disposition == u"autre") {
      // From the last layout: the editor back in the left band, the styles
      // unrolled, the page list floating and rolled up.
      QTest::mouseClick(barre_titre(fenetre_ancrable(S))->PPNabla(1), Qt::LeftButton);
      QCOMPARE(fiche(S).enroulee, std::int16_t{0});
      QWidget* editeur = fenetre_ancrable(E);
      const QWidget* gauche = p().Picturedebord[2];
      glisser(barre_titre(editeur), {40, 5},
              gauche->mapTo(menu_general(), QPoint(0, 40)) - editeur->pos());
      QCOMPARE(fiche(E).etat_ancrage, std::int16_t{3});
      flotter(P, {120, 80});
      if (QTest::currentTestFailed()) return;
      enrouler(P);
    }
    QTest::qWait(100);
    std::map<int, PlaceOutil> avant;
    for (int i : {E, P, S}) avant[i] = place_outil(i);
    if (disposition == u"parquees") {
      p().Toolbar_tabstrip.bouton(5)->trigger();
      QTRY_COMPARE_WITH_TIMEOUT(etat_principal().mode_travail, mode::navigation, kAttente);
      QVERIFY(etat_principal().fenetres_parquees);
    }

    // File > Exit, with nothing to save.
    etat_projet().projet_modifie = false;
    p().mnu_quitter->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!menu_general()->isVisible(), kAttente);
    fermer_programme();
    QVERIFY(test::lancer_programme_essai(m_temp.path()));
    QVERIFY(QTest::qWaitForWindowExposed(menu_general()));
    ouvrir_et_passer_en_local();
    QTest::qWait(100);
    for (int i : {E, P, S}) {
      const PlaceOutil apres = place_outil(i);
      QVERIFY2(apres == avant[i], qPrintable(nom_fenetre_index(i) + QStringLiteral(": left ") +
                                             decrire(avant[i]) + QStringLiteral(", back ") +
                                             decrire(apres)));
    }
    verifier_barres(QStringLiteral("retour_") + disposition);
  }
};

// The offscreen platform's screen is 800 pixels square, under the main
// window's least size: a screen of a usual desktop's size is given instead.
int main(int argc, char** argv) {
  QTemporaryDir dossier;
  QFile configuration(dossier.filePath(QStringLiteral("ecran.json")));
  if (!configuration.open(QIODevice::WriteOnly)) return 1;
  configuration.write(R"({"screens": [{"name": "ecran", "x": 0, "y": 0, "width": 1280,
                          "height": 1024, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
  configuration.close();
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + configuration.fileName().toUtf8());
  QApplication application(argc, argv);
  TestRedemarrage test;
  return QTest::qExec(&test, argc, argv);
}
#include "tst_redemarrage.moc"

