// Preview navigation of the site window and of the floating preview.
#include <QApplication>
#include <QTemporaryDir>
#include <QWebEngineView>
#include <QtTest>

#include "site/navigation_site.h"

using namespace cassora;

// These tests drive the two navigation functions on real browser views and check the answer, the
// address and the wait cursor. naviguer_apercu answers true unless a callback is passed, in which
// case the callback's result is the answer; naviguer_site is followed through to a loaded page.
// The override cursor is shared by the whole application, so cleanup empties its stack after each
// test.
class TestNavigationSite : public QObject {
  Q_OBJECT

 private slots:
  void cleanup();
  void previewGoesOnOutsideLocalModeEvenWhenTheNavigationFails();
  void localModeReturnsTheResultOfLoadingThePageCopies();
  void oneHourglassWhateverTheNumberOfNavigations();
  void siteWindowPreviewShowsTheFile();
};

void TestNavigationSite::cleanup() {
  while (QGuiApplication::overrideCursor() != nullptr) QGuiApplication::restoreOverrideCursor();
}

void TestNavigationSite::previewGoesOnOutsideLocalModeEvenWhenTheNavigationFails() {
  QWebEngineView vue;
  QVERIFY(naviguer_apercu(&vue, "/nowhere/absent.htm"));
  // The address is checked without waiting for a load, so it shows that the navigation was
  // requested, not that it succeeded.
  QCOMPARE(vue.url(), QUrl::fromLocalFile("/nowhere/absent.htm"));
  QVERIFY(naviguer_apercu(nullptr, "/nowhere/absent.htm"));
}

void TestNavigationSite::localModeReturnsTheResultOfLoadingThePageCopies() {
  QWebEngineView vue;
  int appels = 0;
  QVERIFY(!naviguer_apercu(&vue, "/nowhere/a.htm", [&] {
    ++appels;
    return false;
  }));
  QVERIFY(naviguer_apercu(&vue, "/nowhere/a.htm", [&] {
    ++appels;
    return true;
  }));
  // One call per navigation, whether the callback answered false or true.
  QCOMPARE(appels, 2);
}

void TestNavigationSite::oneHourglassWhateverTheNumberOfNavigations() {
  QWebEngineView vue;
  naviguer_apercu(&vue, "/nowhere/a.htm");
  naviguer_apercu(&vue, "/nowhere/b.htm");
  QVERIFY(QGuiApplication::overrideCursor() != nullptr);
  QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  // Override cursors stack, so a single restore leaves none only if the second navigation didn't
  // push another.
  QGuiApplication::restoreOverrideCursor();
  QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void TestNavigationSite::siteWindowPreviewShowsTheFile() {
  QTemporaryDir temp;
  const QString page = temp.path() + "/index.htm";
  QFile f(page);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write("<html><head><title>demo</title></head><body>x</body></html>");
  // Closing flushes the text to disk before the browser reads it.
  f.close();

  QWebEngineView vue;
  QSignalSpy fini(&vue, &QWebEngineView::loadFinished);
  naviguer_site(&vue, page);
  QVERIFY(fini.wait(30000));
  QCOMPARE(vue.url(), QUrl::fromLocalFile(page));
  // The title can arrive separately from loadFinished, so it is polled.
  QTRY_COMPARE(vue.title(), QString("demo"));
  naviguer_site(nullptr, page);  // no browser: nothing happens
  naviguer_site(&vue, QString());
  QCOMPARE(vue.url(), QUrl::fromLocalFile(page));
}

int main(int argc, char** argv) {
  // The browser engine refuses its sandbox to the super-user, and tests run
  // without a GPU.
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
  // This attribute must be set before the application object exists, hence a main of its own
  // instead of QTEST_MAIN.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication application(argc, argv);
  TestNavigationSite test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_navigation_site.moc"
