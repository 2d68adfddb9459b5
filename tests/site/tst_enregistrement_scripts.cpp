// A page with an inline script and an event handler, saved as XHTML through
// HTML Tidy, still runs in the browser engine: the script and the handler
// set their values without a console error.
#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QtTest>
#include <filesystem>
#include <fstream>

#include "app/core/preferences.h"
#include "engine/services_moteur.h"
#include "site/core/analyse_programme.h"
#include "site/core/pages.h"
#include "site/core/sauvegarde_site.h"
#include "site/core/traitement_site.h"

using namespace cassora;

namespace {

// The script holds bare `<`, `>` and `&&` and a string with tags, the characters that XHTML treats
// as markup. If the save turned them into entities, a page read as HTML would no longer run the
// script.
const char* const page_script = R"HTML(<html><head><title>t</title>
<script language="JavaScript">
function marquer() { if (1 < 2 && 3 > 2) document.body.setAttribute("data-pret", "oui"); }
window.valeurScript = "<b>ok</b>";
</script>
</head><body onload="marquer()"><p>Hello <b>world</b></p></body></html>
)HTML";

// A page that notes the console's errors.
class PageNotee : public QWebEnginePage {
 public:
  QStringList erreurs;

 protected:
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel niveau, const QString& message,
                                int ligne, const QString&) override {
    // Warnings and plain log lines are ignored; each error is kept as "line: message".
    if (niveau == ErrorMessageLevel) erreurs << QStringLiteral("%1: %2").arg(ligne).arg(message);
  }
};

// Turns the asynchronous runJavaScript into a plain call by running the event loop until the
// callback has delivered. After 30 seconds it gives an invalid QVariant, whose text is empty, so
// the comparison in the test fails.
QVariant evaluer(QWebEnginePage& page, const QString& script) {
  QVariant resultat;
  bool recu = false;
  page.runJavaScript(script, [&](const QVariant& v) {
    resultat = v;
    recu = true;
  });
  QElapsedTimer attente;
  attente.start();
  while (!recu && attente.elapsed() < 30000) QTest::qWait(20);
  return resultat;
}

}  // namespace

class TestEnregistrementScripts : public QObject {
  Q_OBJECT

 private slots:
  void scriptsRunAfterTheXhtmlSave() {
    const QString tidy = QStringLiteral(CASSORA_POSTE_TIDY);
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    namespace fs = std::filesystem;
    const fs::path racine(temp.path().toStdString());
    fs::create_directories(racine / "site");
    // Both levels are made by hand, since this test prepares no work folder through the
    // application.
    fs::create_directories(racine / "tempcassora" / "CSScassora");
    // The temporary stream closes at the end of the statement, so the page is complete on disk
    // before the analysis reads it.
    std::ofstream(racine / "site" / "index.htm", std::ios::binary) << page_script;

    installer_services_moteur();
    etat_projet().dossier_site = (racine / "site").string() + "/";
    etat_projet().dossier_travail = (racine / "tempcassora").string();
    etat_projet().convertir_xhtml = true;
    // Must come before the save, which takes the analysed pages from the work folder.
    QVERIFY(copier_et_analyser_site());
    OptionsSauvegarde options;
    options.dossier_sortie = (racine / "sortie").string();
    options.dossier_travail = etat_projet().dossier_travail;
    options.dossier_site = (racine / "site").string();
    options.convertir_xhtml = true;
    options.chemin_tidy = tidy;
    const ResultatSauvegarde resultat = enregistrer_site(options);
    QVERIFY2(resultat.reussi, qPrintable(resultat.message));

    PageNotee page;
    // Attached before the load starts, so the signal can't be missed.
    QSignalSpy fini(&page, &QWebEnginePage::loadFinished);
    page.load(QUrl::fromLocalFile(QString::fromStdString((racine / "sortie" / "index.htm").string())));
    QVERIFY(fini.wait(30000));
    // The signal's argument tells whether the load succeeded; its arrival alone doesn't.
    QVERIFY(fini.first().first().toBool());
    // The attribute is set by the `onload` handler, which may run slightly after the load is
    // reported, so the script is evaluated again until it gives "oui".
    QTRY_COMPARE_WITH_TIMEOUT(
        evaluer(page, QStringLiteral("document.body.getAttribute('data-pret')")).toString(),
        QStringLiteral("oui"), 10000);
    QCOMPARE(evaluer(page, QStringLiteral("window.valeurScript")).toString(),
             QStringLiteral("<b>ok</b>"));
    // Checked last, so that errors from the load and from both evaluations are counted.
    QVERIFY2(page.erreurs.isEmpty(), qPrintable(page.erreurs.join(QLatin1Char('\n'))));
  }
};

int main(int argc, char** argv) {
  // The browser engine refuses its sandbox to the super-user, and tests run
  // without a GPU.
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
  // Qt requires this attribute to be set before the application object is constructed.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication application(argc, argv);
  TestEnregistrementScripts test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_enregistrement_scripts.moc"
