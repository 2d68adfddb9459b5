// Local mode over two sites of our own, in the real program, as a user goes
// through it: a page with preformatted text, a run ending in a blank and
// character references, edited and saved, its text checked on disk; every
// way the browser itself offers to reload or leave the page, tried with
// edits pending; Close, then a second site whose start page is a frameset
// of another name, in Local mode; a drag in one of its frames.
//
// The steps share the program and run in order.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QContextMenuEvent>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QTreeWidget>
#include <QWebEngineView>
#include <QtTest>
#include <memory>

#include "localmode/outils_parcours.h"
#include "app/core/demarrage_etat.h"
#include "app/core/demarrage_verifications.h"
#include "app/core/textes.h"
#include "app/demarrage.h"
#include "app/services_programme.h"
#include "localmode/core/etat_local.h"
#include "mainwindow/barre_etat.h"
#include "mainwindow/commandes_contextuelles.h"
#include "mainwindow/etat_principal.h"
#include "mainwindow/fenetre_principale.h"
#include "mainwindow/fenetres_outils.h"
#include "mainwindow/services_principaux.h"
#include "site/arbre_dossiers.h"
#include "site/clics_site.h"
#include "site/core/analyse_programme.h"
#include "site/core/pages.h"
#include "site/fenetre_enregistrer_sous.h"
#include "site/fenetre_site.h"
#include "site/fenetre_traitement.h"
#include "site/liste_fichiers_site.h"
#include "styles/style.h"
#include "styles/tables_voisines.h"
#include "views/core/etat_vues.h"
#include "views/fenetre_apercu.h"
#include "views/js_synchrone.h"
#include "views/services_vues.h"

using namespace cassora;
using namespace cassora::parcours;

namespace {


// The text of a page outside its tags, byte for byte.
QByteArray hors_balises(const QByteArray& page) {
  QByteArray t;
  bool balise = false;
  for (const char c : page) {
    if (c == '<') balise = true;
    if (!balise) t += c;
    if (c == '>') balise = false;
  }
  return t;
}

// A key pressed and released on the browser's surface.
void touche(QWidget* surface, Qt::Key k, Qt::KeyboardModifiers m) {
  QKeyEvent appui(QEvent::KeyPress, k, m);
  QApplication::sendEvent(surface, &appui);
  QKeyEvent relache(QEvent::KeyRelease, k, m);
  QApplication::sendEvent(surface, &relache);
}

bool menu_ouvert() {
  if (QApplication::activePopupWidget()) return true;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<QMenu*>(w) && w->isVisible()) return true;
  return false;
}

}  // namespace

class TestParcoursSites : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir m_temp;
  QString m_bureau;
  std::unique_ptr<Repondeur> m_repondeur;
  QByteArray m_page_avant;  // the work copy of index.htm as the analysis wrote it

  FenetrePrincipale* principale() { return menu_general(); }
  QWebEngineView* apercu() { return fenetres_outils().apercu.WebBrowser11; }
  QVariant js(const char* fonction, const QJsonArray& arguments = {}) {
    return executer_js(apercu()->page(), QString::fromUtf8(fonction), arguments);
  }
  QString classe(const QString& id) {
    return executer_js(apercu()->page(),
                       QStringLiteral("function (id) { var e = document.getElementById(id);"
                                      " return e ? e.className : '<none>'; }"),
                       {id})
        .toString();
  }
  QString travail(const QString& page) { return etat_demarrage().dossier_travail + u'/' + page; }

  // Selects `mot` and releases the button as the user does; the session
  // opened.
  QString selectionner(const QString& mot) {
    const QString id = js(js_selectionner, {mot}).toString();
    js(js_relacher);
    return id;
  }
  void cliquer_dans_la_page() {
    js(js_vider_selection);
    js(js_relacher);
  }
  // Underline on the selection `mot`, then, unless `finir` is false, the
  // session ended: the element's new class.
  QString souligner(const QString& mot, QString* id_edite, bool finir = true) {
    // A session left open with an edit ends at the release with that edit
    // kept, one level more, before the new selection is read.
    const bool edition_ouverte =
        etat_local().session_locale_ouverte == -1 && etat_local().session_locale_modifiee == -1;
    const std::int16_t niveaux = etat_historique_page().niveaux_historique_page;
    const QString id = selectionner(mot);
    if (id_edite) *id_edite = id;
    if (id.isEmpty()) return QStringLiteral("<not found>");
    if (edition_ouverte && !QTest::qWaitFor([niveaux] {
          return etat_historique_page().niveaux_historique_page == niveaux + 1;
        }))
      return QStringLiteral("<edit not kept>");
    if (!QTest::qWaitFor([] { return etat_local().session_locale_ouverte == -1; }))
      return QStringLiteral("<no session>");
    auto* souligne = qobject_cast<QCheckBox*>(fenetres_outils().edition.Check1[0].data());
    if (!souligne || !QTest::qWaitFor([souligne] { return souligne->isEnabled(); }))
      return QStringLiteral("<panel locked>");
    const QString id_garde = QString::fromStdString(etat_local().selection_elements.front().texte_a);
    if (id_edite) *id_edite = id_garde;
    // A new temporary style, or a style of the page that already has the
    // same properties.
    const QString avant = classe(id_garde);
    souligne->click();
    if (!QTest::qWaitFor([&] { return classe(id_garde) != avant; }))
      return QStringLiteral("<class unchanged>");
    if (!finir) return classe(id_garde);
    cliquer_dans_la_page();
    if (!QTest::qWaitFor([] { return etat_local().session_locale_ouverte == 0; }))
      return QStringLiteral("<session not ended>");
    return classe(id_garde);
  }
  void ouvrir_en_mode_local(const QString& site, const QString& depart);

 private slots:
  void initTestCase();
  void cleanupTestCase();
  void premierSiteEnModeLocal();
  void scissionsGardentLeTexte();
  void navigateurNeRechargePas();
  void deuxEditionsDeSuite();
  void secondSiteSurSaPageDeDepart();
  void selectionDansUnCadre();
};

void TestParcoursSites::initTestCase() {
  QVERIFY(m_temp.isValid());
  qputenv("XDG_CONFIG_HOME", (m_temp.path() + "/config").toUtf8());
  m_bureau = m_temp.path() + "/bureau";
  copier_dossier(donnees() + "/sites_parcours/notes_pre", m_bureau + "/notes");
  copier_dossier(donnees() + "/sites_parcours/cadres_accueil", m_bureau + "/cadres");
  QVERIFY(QDir().mkpath(m_bureau + "/sorties"));

  m_repondeur = std::make_unique<Repondeur>();
  demarrer_programme_essai(m_temp.path(), m_bureau);
}

void TestParcoursSites::cleanupTestCase() {
  m_repondeur.reset();
  fermer_programme();
}

void TestParcoursSites::ouvrir_en_mode_local(const QString& site, const QString& depart) {
  principale()->controles().Toolbar_tabstrip.bouton(1)->trigger();
  traiter_site(site, depart, 3);
  if (QTest::currentTestFailed()) return;
  QCOMPARE(etat_principal().mode_travail, mode::local);
  QVERIFY(apercu());
  QTRY_VERIFY_WITH_TIMEOUT(apercu()->url().fileName() == depart, 30000);
  QCOMPARE(etat_principal().page_courante, depart);
  QCOMPARE(fenetre_apercu()->legende(), depart);
  QTRY_VERIFY_WITH_TIMEOUT(etat_apercu().evenements_lies == mode::local, 30000);
}

void TestParcoursSites::premierSiteEnModeLocal() {
  ouvrir_en_mode_local(m_bureau + "/notes/", QStringLiteral("index.htm"));
  m_page_avant = lire(travail(QStringLiteral("index.htm")));
  QVERIFY(m_page_avant.contains("remove slope from the base"));
  QVERIFY(m_page_avant.contains("Caf&eacute; &amp; th&eacute;"));
}

// Selections that end before a blank, start at one, and stand next to
// character references: the page's text on disk is what the author wrote.
void TestParcoursSites::scissionsGardentLeTexte() {
  QStringList ids;
  for (const QString& mot : {QStringLiteral("remove slope"), QStringLiteral("Last updated:"),
                             QStringLiteral("Caf\u00e9"), QStringLiteral(" du")}) {
    QString id;
    const QString c = souligner(mot, &id);
    QVERIFY2(c.startsWith(u"style"), qPrintable(mot + QStringLiteral(" -> ") + id + QStringLiteral(": ") + c));
    ids << id;
  }
  // The live page shows the text as it was.
  const QString texte_pre =
      js("function () { return document.querySelector('pre').textContent; }").toString();
  QCOMPARE(texte_pre, QStringLiteral("remove slope from the base"));

  autre_page_locale(QStringLiteral("suite.htm"));
  const QByteArray apres = lire(travail(QStringLiteral("index.htm")));
  QCOMPARE(hors_balises(apres), hors_balises(m_page_avant));
  for (const QString& id : ids)
    QVERIFY2(classe_dans_fichier(travail(QStringLiteral("index.htm")), id).startsWith(u"style"),
             apres.constData());
}

// With an edit ended and not saved, nothing the browser offers by itself
// reloads or leaves the page: no menu of its own, no reload or history key,
// no back or forward button of the mouse, none of its page actions.
void TestParcoursSites::navigateurNeRechargePas() {
  QString id;
  const QString c = souligner(QStringLiteral("Second page"), &id);
  QVERIFY2(c.startsWith(u"style"), qPrintable(c));
  QCOMPARE(etat_local().page_locale_modifiee, std::int16_t(-1));
  const QUrl adresse = apercu()->url();
  QWidget* surface = apercu()->focusProxy();
  QVERIFY(surface);
  const QPoint point(40, 20);

  int chargements = 0;
  const QMetaObject::Connection suivi =
      connect(apercu()->page(), &QWebEnginePage::loadStarted, this, [&] { ++chargements; });
  const auto intact = [&](const char* quoi) {
    QTest::qWait(400);
    QVERIFY2(!menu_ouvert(), quoi);
    QCOMPARE(apercu()->url(), adresse);
    QVERIFY2(classe(id) == c, qPrintable(QString::fromLatin1(quoi) + QStringLiteral(": ") + classe(id)));
  };

  // The right button: no menu at all.
  QTest::mouseClick(surface, Qt::RightButton, {}, point);
  QContextMenuEvent menu(QContextMenuEvent::Mouse, point, surface->mapToGlobal(point));
  QApplication::sendEvent(surface, &menu);
  intact("context menu");

  const struct {
    const char* nom;
    Qt::Key touche;
    Qt::KeyboardModifiers modificateurs;
  } touches[] = {{"F5", Qt::Key_F5, {}},
                 {"Ctrl+R", Qt::Key_R, Qt::ControlModifier},
                 {"Ctrl+Shift+R", Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier},
                 {"Shift+F5", Qt::Key_F5, Qt::ShiftModifier},
                 {"Alt+Left", Qt::Key_Left, Qt::AltModifier},
                 {"Alt+Right", Qt::Key_Right, Qt::AltModifier},
                 {"Backspace", Qt::Key_Backspace, {}},
                 {"Back key", Qt::Key_Back, {}},
                 {"Forward key", Qt::Key_Forward, {}},
                 {"Refresh key", Qt::Key_Refresh, {}},
                 {"Reload key", Qt::Key_Reload, {}},
                 {"Ctrl+S", Qt::Key_S, Qt::ControlModifier},
                 {"Ctrl+U", Qt::Key_U, Qt::ControlModifier}};
  for (const auto& t : touches) {
    touche(surface, t.touche, t.modificateurs);
    intact(t.nom);
  }
  for (const Qt::MouseButton bouton : {Qt::BackButton, Qt::ForwardButton}) {
    QTest::mouseClick(surface, bouton, {}, point);
    intact(bouton == Qt::BackButton ? "mouse back" : "mouse forward");
  }
  // The actions the browser's menu carried.
  const struct {
    const char* nom;
    QWebEnginePage::WebAction action;
  } actions[] = {{"Back", QWebEnginePage::Back},
                 {"Forward", QWebEnginePage::Forward},
                 {"Reload", QWebEnginePage::Reload},
                 {"ReloadAndBypassCache", QWebEnginePage::ReloadAndBypassCache},
                 {"SavePage", QWebEnginePage::SavePage},
                 {"ViewSource", QWebEnginePage::ViewSource}};
  for (const auto& a : actions) {
    apercu()->page()->triggerAction(a.action);
    intact(a.nom);
  }
  disconnect(suivi);
  Q_UNUSED(chargements);
  QCOMPARE(etat_local().page_locale_modifiee, std::int16_t(-1));
  QVERIFY(principale()->controles().edission[0]->isEnabled());

  // Leaving the page saves the edit into the work copy.
  autre_page_locale(QStringLiteral("index.htm"));
  QCOMPARE(classe_dans_fichier(travail(QStringLiteral("suite.htm")), id), c);
}

// Two edits in a row on one page: the second selection, made while the
// first edit's session is still open, is taken; both edits reach the work
// copy of the page.
void TestParcoursSites::deuxEditionsDeSuite() {
  QCOMPARE(etat_principal().page_courante, QStringLiteral("index.htm"));
  QString premier, second;
  const QString provisoire = souligner(QStringLiteral("base"), &premier, false);
  QVERIFY2(!provisoire.startsWith(u'<'), qPrintable(provisoire));
  QCOMPARE(etat_local().session_locale_ouverte, std::int16_t(-1));
  const QString c = souligner(QStringLiteral("2004"), &second);
  QVERIFY2(c.startsWith(u"style"), qPrintable(c));
  QVERIFY(second != premier);
  const QString c_premier = classe(premier);
  QVERIFY2(c_premier.startsWith(u"style"), qPrintable(c_premier));

  autre_page_locale(QStringLiteral("suite.htm"));
  const QString fichier = travail(QStringLiteral("index.htm"));
  QCOMPARE(classe_dans_fichier(fichier, premier), c_premier);
  QCOMPARE(classe_dans_fichier(fichier, second), c);
}

// Close, then a site whose start page has another name: Local mode starts
// on that page, a frameset here.
void TestParcoursSites::secondSiteSurSaPageDeDepart() {
  // Saved before into a folder of ours: the Close's Yes saves it there again.
  QVERIFY(QDir().mkpath(m_bureau + "/sorties/notes"));
  etat_projet().dossier_sortie = (m_bureau + "/sorties/notes").toStdString();
  etat_projet().projet_enregistre = true;
  principale()->controles().mnu_fermer->trigger();
  QTRY_COMPARE_WITH_TIMEOUT(etat_principal().mode_travail, mode::sans_site, 30000);
  QVERIFY(etat_principal().page_courante.isEmpty());
  ouvrir_en_mode_local(m_bureau + "/cadres/", QStringLiteral("accueil.html"));
  QCOMPARE(QFileInfo(travail(QStringLiteral("accueil.html"))).exists(), true);
}

// A drag over the text of the right frame: the user is told that nothing of
// a frameset can be selected, and the frame's selection goes.
void TestParcoursSites::selectionDansUnCadre() {
  QWidget* surface = apercu()->focusProxy();
  QVERIFY(surface);
  const int questions = m_repondeur->textes.size();
  const int x0 = apercu()->width() * 30 / 100;
  const QPoint debut(x0 + 12, 18), fin(x0 + 160, 18);
  // The frames' documents load after the page's own completion.
  QTest::qWait(500);
  QTest::mousePress(surface, Qt::LeftButton, {}, debut);
  for (int i = 1; i <= 8; ++i) {
    const QPoint p = debut + (fin - debut) * i / 8;
    QMouseEvent deplacement(QEvent::MouseMove, p, surface->mapToGlobal(p), Qt::NoButton,
                            Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(surface, &deplacement);
    QTest::qWait(20);
  }
  QTest::mouseRelease(surface, Qt::LeftButton, {}, fin);
  const QString attendu = texte_langue(690) + u'\n' + texte_langue(691);
  QTRY_VERIFY_WITH_TIMEOUT(m_repondeur->textes.mid(questions).contains(attendu), 10000);
  QCOMPARE(etat_local().session_locale_ouverte, std::int16_t(0));
  // A click that selects nothing tells nothing.
  const int apres = m_repondeur->textes.size();
  QTest::mouseClick(surface, Qt::LeftButton, {}, debut);
  QTest::qWait(500);
  QCOMPARE(m_repondeur->textes.size(), apres);
}

int main(int argc, char** argv) {
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
  qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication application(argc, argv);
  TestParcoursSites test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_parcours_sites.moc"
