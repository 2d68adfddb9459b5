// Window services: font enumeration callback, bitmap drawing, path labels.
#include <QDir>
#include <QFontDatabase>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

#include "site/core/chemins_etiquettes.h"
#include "site/navigation_site.h"
#include "site/outils_listes.h"

using namespace cassora;

// The tests cover three separate services: font names turned into CSS names, a bitmap stretched
// over an image, and two path labels cut to the width of their strip. The label tests go through
// etat_chemins_site(), a state shared by the whole program, so each sets its paths before
// displaying them. The function ending in _data supplies the rows that the test of the same name
// runs through one by one.
class TestOutilsListes : public QObject {
  Q_OBJECT

 private slots:
  void fontCallbackAddsTheLowerCasedName_data();
  void fontCallbackAddsTheLowerCasedName();
  void enumerationCallsTheCallbackForEveryFamily();
  void bitmapIsStretchedOverTheWholeImage();
  void missingBitmapLeavesTheImageAsItWas();
  void pathLabelsShortenToFitTheirStrip();
  void pathLabelsEmptyWhenTheRootIsGone();
};

void TestOutilsListes::fontCallbackAddsTheLowerCasedName_data() {
  QTest::addColumn<QString>("famille");
  QTest::addColumn<QString>("attendu");
  QTest::newRow("plain") << "Times New Roman"
                         << "times new roman";
  // The string holds ten characters, but only the five before the NUL count.
  QTest::newRow("cut at NUL") << QString("Arial") + QChar(0) + "junk"
                              << "arial";
  QTest::newRow("non-ASCII") << QString::fromUtf8("Ärial Ünicode")
                             << QString::fromUtf8("ärial ünicode");
  // Names a browser knows: the foundry the database adds goes, the generic
  // family takes its CSS spelling.
  QTest::newRow("foundry") << "Nimbus Sans [URW]"
                           << "nimbus sans";
  QTest::newRow("foundry, several words") << "Nimbus Mono PS [UKWN]"
                                         << "nimbus mono ps";
  // Only a bracket at the very end is taken for a foundry; this one stays and is merely
  // lower-cased.
  QTest::newRow("bracket inside") << "Foo [Bar] Baz"
                                  << "foo [bar] baz";
  QTest::newRow("generic sans serif") << "Sans Serif"
                                      << "sans-serif";
  QTest::newRow("generic serif") << "Serif"
                                 << "serif";
  QTest::newRow("generic monospace") << "Monospace"
                                     << "monospace";
}

void TestOutilsListes::fontCallbackAddsTheLowerCasedName() {
  QFETCH(QString, famille);
  QFETCH(QString, attendu);
  // The list starts with an entry to show that the callback appends and leaves what is there.
  QStringList liste = {"déjà là"};
  QCOMPARE(rappel_enum_polices(famille, liste), 1);
  QCOMPARE(liste, (QStringList{"déjà là", attendu}));
}

void TestOutilsListes::enumerationCallsTheCallbackForEveryFamily() {
  QStringList liste;
  enumerer_polices_installees(liste);
  // Every family once under its CSS name, in the database's order.
  QStringList attendu;
  // Two families that differ only by foundry, such as "X [A]" and "X [B]", share the name "x" and
  // must give one entry.
  for (const QString& famille : QFontDatabase::families())
    if (!attendu.contains(nom_famille_css(famille))) attendu << nom_famille_css(famille);
  QCOMPARE(liste, attendu);
  // Without this, a machine with no fonts would pass by comparing two empty lists.
  QVERIFY(!liste.isEmpty());
  // The expected list is built with nom_famille_css too, so these checks test the names
  // independently of it.
  for (const QString& nom : liste) {
    QVERIFY2(!nom.endsWith(u']'), qPrintable(nom));
    QVERIFY2(nom != u"sans serif", qPrintable(nom));
  }
}

void TestOutilsListes::bitmapIsStretchedOverTheWholeImage() {
  QTemporaryDir temp;
  // Two pixels stretched over 40 by 10 give 20 columns each: red in 0 to 19, blue in 20 to 39.
  // Checking columns 19 and 20 shows that the colours meet without blending.
  QImage source(2, 1, QImage::Format_RGB32);
  source.setPixel(0, 0, qRgb(255, 0, 0));
  source.setPixel(1, 0, qRgb(0, 0, 255));
  const QString chemin = temp.path() + "/deux.bmp";
  QVERIFY(source.save(chemin, "BMP"));

  QImage image(40, 10, QImage::Format_RGB32);
  image.fill(Qt::white);
  dessiner_bitmap_dans_image(image, chemin);
  QCOMPARE(QColor(image.pixel(0, 0)), QColor(255, 0, 0));
  QCOMPARE(QColor(image.pixel(19, 9)), QColor(255, 0, 0));
  QCOMPARE(QColor(image.pixel(20, 0)), QColor(0, 0, 255));
  QCOMPARE(QColor(image.pixel(39, 9)), QColor(0, 0, 255));
}

void TestOutilsListes::missingBitmapLeavesTheImageAsItWas() {
  QImage image(8, 8, QImage::Format_RGB32);
  image.fill(Qt::green);
  // QImage shares its data until one copy is written to, so this keeps the earlier pixels even if
  // the drawing changes the image.
  const QImage avant = image;
  dessiner_bitmap_dans_image(image, "/nowhere/absent.bmp");
  QCOMPARE(image, avant);
}

void TestOutilsListes::pathLabelsShortenToFitTheirStrip() {
  QTemporaryDir temp;
  const QString racine = temp.path() + "/users/me/sites/demo";
  // The folder must really exist, since the labels are emptied when it doesn't.
  QVERIFY(QDir().mkpath(racine));

  QWidget bande;
  QLabel dossier(&bande);
  QLabel page(&bande);
  dossier.move(10, 0);
  page.move(10, 20);
  const QFontMetrics mesure = dossier.fontMetrics();
  // Sets both full paths again before each display, the folder with a final slash that is gone
  // from both the label and the stored text afterwards. The widths passed in start with 10 because
  // the labels sit 10 pixels from the left edge.
  const auto regler = [&](int largeur) {
    bande.resize(largeur, 40);
    etat_chemins_site().chemins_etiquettes = {racine + "/", racine + "/index.htm"};
    afficher_chemins_site(&dossier, &page, &bande);
  };

  regler(10 + mesure.horizontalAdvance(racine + "/index.htm") + 60);
  QCOMPARE(dossier.text(), racine);
  QCOMPARE(page.text(), racine + "/index.htm");

  // Leading folders are dropped and replaced by "..": at this width the folder keeps its last two
  // parts, while the page keeps only its file name.
  regler(10 + mesure.horizontalAdvance("../sites/demo") + 40);
  QCOMPARE(dossier.text(), QString("../sites/demo"));
  QCOMPARE(page.text(), QString("../index.htm"));
  // The stored texts are never shortened.
  QCOMPARE(etat_chemins_site().chemins_etiquettes[0], racine);
  QCOMPARE(etat_chemins_site().chemins_etiquettes[1], racine + "/index.htm");

  // 25 pixels are too few even for the last part of either path, which leaves "../...".
  regler(10 + 25);
  QCOMPARE(dossier.text(), QString("../..."));
  QCOMPARE(page.text(), QString("../..."));

  regler(2000);  // widening shows the full paths again
  QCOMPARE(dossier.text(), racine);
}

void TestOutilsListes::pathLabelsEmptyWhenTheRootIsGone() {
  QWidget bande;
  QLabel dossier(&bande);
  QLabel page(&bande);
  // The strip is wide enough for both paths, so the empty labels come from the missing folder and
  // not from shortening.
  bande.resize(800, 40);
  etat_chemins_site().chemins_etiquettes = {"/nowhere/site/", "/nowhere/site/a.htm"};
  afficher_chemins_site(&dossier, &page);
  QCOMPARE(dossier.text(), QString());
  QCOMPARE(page.text(), QString());
  // Here the stored texts are cleared as well, whereas shortening leaves them whole.
  QCOMPARE(etat_chemins_site().chemins_etiquettes[0], QString());
  QCOMPARE(etat_chemins_site().chemins_etiquettes[1], QString());
}

QTEST_MAIN(TestOutilsListes)
#include "tst_outils_listes.moc"
