// The status bar's panels of the working modes through the real program, as
// a user goes: a site opened, processed and shown in each mode, the project
// closed from each mode and another site opened, the interface language
// changed in between. In every state the project's tool windows are its own
// and the panels tell about the mode in force, in the language in force, and
// tell nothing once no project is open; the pointer over a mode's tab names
// that mode.
//
// The steps share the program and run in order.
#include <QAction>
#include <QComboBox>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>
#include <memory>

#include "app/configuration.h"
#include "app/core/textes.h"
#include "engine/projet_analyse.h"
#include "localmode/outils_parcours.h"
#include "mainwindow/activation_commandes.h"
#include "mainwindow/barre_etat.h"
#include "mainwindow/etat_principal.h"
#include "mainwindow/fenetre_principale.h"
#include "mainwindow/fenetres_outils.h"
#include "site/core/analyse_programme.h"
#include "views/fenetre_apercu.h"
#include "views/fenetre_styles.h"
#include "views/liste_pages.h"

using namespace cassora;
using namespace cassora::parcours;

namespace {

// Text 850 "Web Pages : ", 851 "Sorted Blocks : ", in the language in force.
constexpr int texte_pages = 850;
constexpr int texte_blocs = 851;

FenetrePrincipale* principale() { return menu_general(); }
BarreEtat* barre() { return principale()->controles().StatusBar1; }

int lignes(QAbstractItemView* vue) { return vue && vue->model() ? vue->model()->rowCount() : -1; }

QString nom_mode(std::int16_t m) {
  switch (m) {
    case mode::liste: return QStringLiteral("Global by List");
    case mode::survol: return QStringLiteral("Global Hover");
    case mode::local: return QStringLiteral("Local");
    case mode::navigation: return QStringLiteral("Navigation");
    default: return QString::number(m);
  }
}

}  // namespace

class TestBarreEtatProjets : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir m_temp;
  QString m_bureau;
  std::unique_ptr<Repondeur> m_repondeur;
  int m_sorties = 0;

  // The site opened through the site window and processed; the mode chosen
  // on the processing window's last step (2 Global by List, 3 Global Hover,
  // 4 Local, 5 Navigation), its page completed.
  void ouvrir(const QString& site, std::int16_t onglet) {
    QAction* ouvrir = principale()->controles().mnuouvrir;
    QVERIFY(ouvrir->isEnabled());
    ouvrir->trigger();
    traiter_site(m_bureau + u'/' + site + u'/', QStringLiteral("index.htm"), onglet - 1);
    if (QTest::currentTestFailed()) return;
    attendre_mode(onglet);
  }

  std::int16_t mode_de_l_onglet(std::int16_t onglet) {
    constexpr std::int16_t modes[] = {mode::ouverture, mode::liste, mode::survol, mode::local, mode::navigation};
    return modes[onglet - 1];
  }

  void attendre_mode(std::int16_t onglet) {
    const std::int16_t m = mode_de_l_onglet(onglet);
    QTRY_COMPARE_WITH_TIMEOUT(etat_principal().mode_travail, m, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(!est_occupe() && !etat_principal().onglets_verrouilles, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(etat_apercu().evenements_lies == m, 30000);
    QCoreApplication::processEvents();
  }

  void changer_mode(std::int16_t onglet) {
    principale()->controles().Toolbar_tabstrip.bouton(onglet)->trigger();
    attendre_mode(onglet);
  }

  void changer_langue(std::int16_t langue) {
    afficher_configuration();
    Configuration* f = fenetre_configuration();
    QVERIFY(f);
    auto* liste = f->findChild<QComboBox*>(QStringLiteral("Combo1"));
    QVERIFY(liste);
    const int index = liste->findText(texte_fixe(langue * 1000 + id_fixe::nom_langue));
    QVERIFY(index >= 0);
    liste->setCurrentIndex(index);
    emit liste->activated(index);
    f->close();
    QTRY_VERIFY(!fenetre_configuration());
    QCOMPARE(langue_interface, langue);
  }

  // The hint of each mode's tab under the pointer: the mode's name in the
  // language in force.
  void verifier_indices_onglets(const QString& quand) {
    const BarreBoutons& onglets = principale()->controles().Toolbar_tabstrip;
    for (int n = 1; n <= 5; ++n) {
      QWidget* bouton = onglets.barre->widgetForAction(onglets.bouton(n));
      QVERIFY(bouton);
      const QPoint p = bouton->rect().center();
      QMouseEvent deplacement(QEvent::MouseMove, p, bouton->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                              Qt::NoModifier);
      QApplication::sendEvent(bouton, &deplacement);
      QVERIFY2(barre()->texte_panneau(1) == texte_langue(940 + n),
               qPrintable(quand + QStringLiteral(", tab %1: ").arg(n) + barre()->texte_panneau(1)));
    }
    // Away from the toolbar, over the main window's own surface: no hint.
    QWidget* surface = principale()->centralWidget();
    QMouseEvent ailleurs(QEvent::MouseMove, QPoint(2, 2), surface->mapToGlobal(QPoint(2, 2)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(surface, &ailleurs);
    QVERIFY2(barre()->texte_panneau(1).isEmpty(), qPrintable(quand + QStringLiteral(": hint left")));
  }

  // The tool windows of the project open, and panels 2 and 3 in the mode in
  // force: Global by List counts the styles list's rows, Global Hover shows
  // a blank, the other modes nothing; the page list's rows are counted,
  // except in Navigation mode, which leaves the panel as it finds it.
  void verifier_panneaux(const QString& quand) {
    const std::int16_t m = etat_principal().mode_travail;
    const FenetresOutils& f = fenetres_outils();
    const QString contexte = quand + QStringLiteral(" (") + nom_mode(m) + QStringLiteral(", language ") +
                             QString::number(langue_interface) + QStringLiteral("): [") +
                             barre()->texte_panneau(2) + QStringLiteral("] [") + barre()->texte_panneau(3) +
                             QStringLiteral("]");
    QVERIFY2(fenetre_pages() && f.listviewflottant == fenetre_pages() && f.pages.ListView2, qPrintable(contexte));
    QVERIFY2(fenetre_styles() && f.special_cassora == fenetre_styles() && f.styles.ListView1,
             qPrintable(contexte));
    QString panneau2;
    if (m == mode::liste) panneau2 = texte_langue(texte_blocs) + QString::number(lignes(f.styles.ListView1));
    if (m == mode::survol) panneau2 = QStringLiteral(" ");
    const QString panneau3 = texte_langue(texte_pages) + QString::number(lignes(f.pages.ListView2));
    QVERIFY2(m != mode::liste || lignes(f.styles.ListView1) > 0, qPrintable(contexte));
    QVERIFY2(barre()->texte_panneau(2) == panneau2, qPrintable(contexte));
    QVERIFY2(barre()->texte_panneau(3) == panneau3 ||
                 (m == mode::navigation && barre()->texte_panneau(3).isEmpty()),
             qPrintable(contexte));
  }

  // Close, its question answered Yes: the project saved into a folder of
  // ours.
  void fermer() {
    const QString sortie = m_bureau + QStringLiteral("/sorties/") + QString::number(++m_sorties);
    QVERIFY(QDir().mkpath(sortie));
    etat_projet().dossier_sortie = sortie.toStdString();
    etat_projet().projet_enregistre = true;
    principale()->controles().mnu_fermer->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(etat_principal().mode_travail, mode::sans_site, 30000);
  }

  void verifier_sans_projet(const QString& quand) {
    QCOMPARE(etat_principal().mode_travail, mode::sans_site);
    for (int n = 1; n <= 4; ++n)
      QVERIFY2(barre()->texte_panneau(n).isEmpty(),
               qPrintable(quand + QStringLiteral(", panel %1: ").arg(n) + barre()->texte_panneau(n)));
  }

 private slots:
  void initTestCase() {
    QVERIFY(m_temp.isValid());
    qputenv("XDG_CONFIG_HOME", (m_temp.path() + "/config").toUtf8());
    m_bureau = m_temp.path() + "/bureau";
    copier_dossier(donnees() + "/sites/parcours", m_bureau + "/un");
    copier_dossier(donnees() + "/sites/simple", m_bureau + "/deux");
    m_repondeur = std::make_unique<Repondeur>();
    demarrer_programme_essai(m_temp.path(), m_bureau);
  }

  void cleanupTestCase() {
    m_repondeur.reset();
    fermer_programme();
  }

  void nothingWithoutAProject() {
    verifier_sans_projet(QStringLiteral("start"));
    verifier_indices_onglets(QStringLiteral("start"));
  }

  // Each mode entered from the processing window, then each other mode;
  // the project closed from each mode and the other site opened; the
  // language changed before each opening and while a project is open.
  void everyModeAfterEveryOpening() {
    const std::int16_t langues[] = {langue_anglais, langue_francais, langue_allemand, langue_italien,
                                    langue_espagnol};
    int tour = 0;
    for (std::int16_t onglet = 2; onglet <= 5; ++onglet) {
      const QString site = onglet % 2 == 0 ? QStringLiteral("un") : QStringLiteral("deux");
      changer_langue(langues[tour++ % 5]);
      if (etat_principal().mode_travail != mode::sans_site) {
        fermer();
        verifier_sans_projet(QStringLiteral("closed"));
        verifier_indices_onglets(QStringLiteral("closed"));
      }
      ouvrir(site, onglet);
      if (QTest::currentTestFailed()) return;
      verifier_panneaux(QStringLiteral("opened ") + site);
      for (std::int16_t autre = 2; autre <= 5; ++autre) {
        if (autre == onglet) continue;
        changer_mode(autre);
        if (QTest::currentTestFailed()) return;
        verifier_panneaux(QStringLiteral("switched"));
      }
      changer_langue(langues[tour++ % 5]);
      verifier_panneaux(QStringLiteral("language changed"));
      verifier_indices_onglets(QStringLiteral("project open"));
      changer_mode(onglet);
      if (QTest::currentTestFailed()) return;
      verifier_panneaux(QStringLiteral("back"));
    }
    fermer();
    verifier_sans_projet(QStringLiteral("last close"));
  }
};

int main(int argc, char** argv) {
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
  qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication application(argc, argv);
  TestBarreEtatProjets test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_barre_etat_projets.moc"
