// The program's browsers against a page that reaches out: a view of the
// program's own pages runs no page script and loads nothing outside its
// folders; the preview of the user's pages runs the site's scripts, which
// reach neither files outside the work folder nor the network.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QtTest>

#include "site/filtre_apercu.h"
#include "views/js_synchrone.h"

using namespace cassora;

namespace {

void ecrire(const QString& chemin, const QByteArray& texte) {
  QFile f(chemin);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(texte);
}

void ecrire_image(const QString& chemin) {
  QImage image(4, 4, QImage::Format_RGB32);
  image.fill(Qt::red);
  QVERIFY(image.save(chemin, "PNG"));
}

const QString script_titre = QStringLiteral("function() { return document.title; }");

}  // namespace

class TestFiltreApercu : public QObject {
  Q_OBJECT

  QTemporaryDir m_permis;   // the allowed folder
  QTemporaryDir m_ailleurs; // another folder of the machine
  QTcpServer m_serveur;     // the network, on this machine
  int m_connexions = 0;

  QWebEngineView* vue(bool page_programme) {
    auto* v = new QWebEngineView;
    const QString dossier = m_permis.path();
    auto* page = new QWebEnginePage(creer_profil_filtre([dossier] { return QStringList{dossier}; }, this), v);
    if (page_programme)
      regler_page_programme(page);
    else
      regler_page_apercu(page);
    v->setPage(page);
    v->resize(400, 300);
    v->show();
    return v;
  }

  // The page reaches for an image of the allowed folder, one of another
  // folder, the server by image, sheet, fetch and web socket.
  QByteArray page_qui_sort() const {
    const QByteArray reseau = "127.0.0.1:" + QByteArray::number(m_serveur.serverPort());
    const QByteArray dehors = QUrl::fromLocalFile(m_ailleurs.filePath(QStringLiteral("x.png"))).toEncoded();
    return "<html><head><link rel=stylesheet href=\"http://" + reseau +
           "/s.css\"></head><body>"
           "<img src=\"ici.png\" onload=\"document.body.dataset.ici='1'\">"
           "<img src=\"" + dehors + "\" onload=\"document.title='lu'\">"
           "<img src=\"http://" + reseau + "/i.png\">"
           "<script>document.body.dataset.script='1';"
           "try { fetch('http://" + reseau + "/f').catch(function(){}); } catch (e) {}"
           "try { new WebSocket('ws://" + reseau + "/w'); } catch (e) {}"
           "try { fetch('" + dehors + "').then(function(){ document.title='lu'; }, function(){}); } catch (e) {}"
           "</script></body></html>";
  }

  QVariantMap lire(QWebEngineView* v) {
    return executer_js(v->page(), QStringLiteral("function() { return { titre: document.title, "
                                                 "ici: document.body.dataset.ici || '', "
                                                 "script: document.body.dataset.script || '' }; }"))
        .toMap();
  }

  void charger(QWebEngineView* v) {
    QSignalSpy charge(v, &QWebEngineView::loadFinished);
    v->setUrl(QUrl::fromLocalFile(m_permis.filePath(QStringLiteral("page.htm"))));
    QVERIFY(charge.wait(20000) || !charge.isEmpty());
  }

 private slots:
  void initTestCase() {
    QVERIFY(m_permis.isValid() && m_ailleurs.isValid());
    QVERIFY(m_serveur.listen(QHostAddress::LocalHost));
    connect(&m_serveur, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* s = m_serveur.nextPendingConnection()) {
        ++m_connexions;
        s->close();
      }
    });
    ecrire_image(m_permis.filePath(QStringLiteral("ici.png")));
    ecrire_image(m_ailleurs.filePath(QStringLiteral("x.png")));
    ecrire(m_permis.filePath(QStringLiteral("page.htm")), page_qui_sort());
  }

  // The preview of the user's pages: the site's script runs, files of the
  // work folder load, nothing else.
  void apercu_sans_reseau_ni_autres_fichiers() {
    m_connexions = 0;
    QWebEngineView* v = vue(false);
    charger(v);
    QTRY_COMPARE_WITH_TIMEOUT(lire(v).value(QStringLiteral("ici")).toString(), QStringLiteral("1"), 10000);
    QCOMPARE(lire(v).value(QStringLiteral("script")).toString(), QStringLiteral("1"));
    QTest::qWait(1500);
    QCOMPARE(lire(v).value(QStringLiteral("titre")).toString(), QString());
    QCOMPARE(m_connexions, 0);
    delete v;
  }

  // A view of the program's pages: no page script, while the program's own
  // script still runs in its world; nothing outside the folder.
  void page_programme_sans_script_de_page() {
    m_connexions = 0;
    QWebEngineView* v = vue(true);
    charger(v);
    QTRY_COMPARE_WITH_TIMEOUT(executer_js(v->page(), QStringLiteral("function() { return 6 * 7; }")).toInt(),
                              42, 10000);
    QTest::qWait(1500);
    const QVariantMap lu = lire(v);
    QCOMPARE(lu.value(QStringLiteral("script")).toString(), QString());
    QCOMPARE(lu.value(QStringLiteral("ici")).toString(), QString());  // handlers do not run either
    QCOMPARE(lu.value(QStringLiteral("titre")).toString(), QString());
    QCOMPARE(m_connexions, 0);
    delete v;
  }
};

int main(int argc, char** argv) {
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication application(argc, argv);
  TestFiltreApercu test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_filtre_apercu.moc"
