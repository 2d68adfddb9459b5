// The about box: the version text from the program's version, captions in
// the interface language, the link to the maker's site (opened by a test
// opener, never a browser), modality, and the status-bar hint it clears.
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "app/apropos.h"
#include "app/core/fiches_fenetres.h"
#include "app/core/preferences.h"
#include "app/core/textes.h"
#include "mainwindow/barre_etat.h"
#include "mainwindow/etat_principal.h"
#include "mainwindow/fenetre_principale.h"
#include "mainwindow/services_principaux.h"

using namespace cassora;

// Drives the real about box and checks what its widgets show, finding each by its object name.
// init() puts the language, the version and the list of opened addresses back to known values
// before a test; ouvrir() then shows the box and hands back the current one. The box reads the
// version and language when it opens, so a test sets them first. A closed box is destroyed through
// a deferred delete, so tests that expect it gone, or open it again, flush those deletes first.
static_assert(mot_poids_fort(0x00010002u) == 1 && mot_poids_faible(0x00010002u) == 2);
// All bits set must read as 65535 in both halves; a signed 16-bit result would give -1 and stop
// the build.
static_assert(mot_poids_fort(0xFFFFFFFFu) == 65535 && mot_poids_faible(0xFFFFFFFFu) == 65535);
// 0x80000000 shifted right by 16 is 0x8000, that is 32768; a sign-extending shift would give a
// negative number.
static_assert(mot_poids_fort(0x80000000u) == 32768 && mot_poids_faible(0x80000000u) == 0);

class TestAPropos : public QObject {
  Q_OBJECT

 private:
  // One test object serves every slot, so this list would carry over between tests if init() did
  // not empty it.
  QList<QUrl> m_ouvertes;

  // Waits until the box is on screen so that simulated clicks reach it. A box not exposed in time
  // is still returned, with a warning in the log.
  FrmAbout* ouvrir() {
    afficher_a_propos();
    FrmAbout* fenetre = fenetre_a_propos();
    if (fenetre && !QTest::qWaitForWindowExposed(fenetre)) qWarning("about box not exposed");
    return fenetre;
  }

  template <typename T>
  static T* controle(QWidget* fenetre, const char* nom) {
    // Both the object name and the type must match, otherwise findChild gives null.
    return fenetre->findChild<T*>(QString::fromLatin1(nom));
  }

  static void detruire_fenetres_fermees() {
    // The null receiver means every object: all deletions queued by deleteLater() run now, without
    // a return to an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

 private slots:
  void initTestCase() {
    ouvreur_adresse_web() = [this](const QUrl& adresse) {
      m_ouvertes << adresse;
      return true;
    };
  }

  void init() {
    langue_interface = langue_anglais;
    QCoreApplication::setApplicationVersion(QStringLiteral("1.2.3.4"));
    m_ouvertes.clear();
  }

  void cleanup() {
    // Deleting null does nothing, so a test may already have closed and flushed its box.
    delete fenetre_a_propos();
    detruire_fenetres_fermees();
  }

  void version_text_data() {
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("libelle");
    QTest::newRow("four numbers") << "1.2.3.4"
                                  << "Version 1.2";
    QTest::newRow("minor zero shown") << "2.0.5.0"
                                      << "Version 2.0";
    QTest::newRow("project version") << "0.1"
                                     << "Version 0.1";
    QTest::newRow("major only") << "3"
                                << "Version 3.0";
    // Numbers are read as decimal, so 01 gives 1 and 007 gives 7.
    QTest::newRow("leading zeros dropped") << "01.007"
                                           << "Version 1.7";
    QTest::newRow("largest numbers") << "65535.65535.65535.65535"
                                     << "Version 65535.65535";
    // No readable version: the label stays empty, the window still opens.
    QTest::newRow("none") << ""
                          << "";
    // 65536 is one more than 16 bits hold; it must be refused, not wrapped to 0.
    QTest::newRow("number over 16 bits") << "65536.1"
                                         << "";
    QTest::newRow("five numbers") << "1.2.3.4.5"
                                  << "";
    QTest::newRow("empty number") << "1..2"
                                  << "";
    QTest::newRow("suffix") << "1.2-beta"
                            << "";
    QTest::newRow("sign") << "-1.2"
                          << "";
  }

  void version_text() {
    QFETCH(QString, version);
    QFETCH(QString, libelle);
    QCoreApplication::setApplicationVersion(version);
    FrmAbout* f = ouvrir();
    QVERIFY(f);
    QCOMPARE(controle<QLabel>(f, "Label9")->text(), libelle);
    QCOMPARE(controle<QLabel>(f, "Label3")->text(), QStringLiteral("Cassora"));
    QCOMPARE(f->windowTitle(), QStringLiteral("About Cassora .."));
  }

  void version_words() {
    const auto v = version_fichier(u"1.2.3.4");
    QVERIFY(v);
    // Two numbers share each word, the first in the high half: 1 * 65536 + 2 is 0x00010002, and 3
    // with 4 gives 0x00030004.
    QCOMPARE(v->poids_fort, 0x00010002u);
    QCOMPARE(v->poids_faible, 0x00030004u);
  }

  void captions_follow_the_language_data() {
    QTest::addColumn<int>("langue");
    QTest::addColumn<QString>("titre");
    QTest::addColumn<QString>("ok");
    QTest::newRow("French") << 1 << QString::fromUtf8("A propos de Cassora ..") << "OK";
    QTest::newRow("English") << 2 << "About Cassora .."
                             << "OK";
    QTest::newRow("German") << 3 << QString::fromUtf8("Über Cassora ..") << "OK";
    QTest::newRow("Italian") << 4 << "Informazioni su Cassora .."
                             << "OK";
    QTest::newRow("Spanish") << 5 << "Acerca de Cassora .."
                             << "Aceptar";
  }

  void captions_follow_the_language() {
    QFETCH(int, langue);
    QFETCH(QString, titre);
    QFETCH(QString, ok);
    langue_interface = static_cast<std::int16_t>(langue);
    FrmAbout* f = ouvrir();
    QCOMPARE(f->windowTitle(), titre);
    QCOMPARE(controle<QPushButton>(f, "Command1")->text(), ok);
  }

  void link_opens_the_makers_site() {
    FrmAbout* f = ouvrir();
    QLabel* lien = controle<QLabel>(f, "Label1");
    QCOMPARE(lien->text(), QStringLiteral("www.example.com"));
    QCOMPARE(lien->cursor().shape(), Qt::PointingHandCursor);
    // A click on another label must open nothing, which shows that the link alone answers.
    QTest::mouseClick(controle<QLabel>(f, "Label9"), Qt::LeftButton);
    QVERIFY(m_ouvertes.isEmpty());
    QTest::mouseClick(lien, Qt::LeftButton);
    QCOMPARE(m_ouvertes, QList<QUrl>({QUrl(QStringLiteral("https://www.example.com/cassora/"))}));
    QVERIFY(fenetre_a_propos());  // the box stays open
  }

  void is_modal_until_ok_or_the_close_box_data() {
    QTest::addColumn<bool>("par_ok");
    QTest::newRow("OK") << true;
    QTest::newRow("close box") << false;
  }

  void is_modal_until_ok_or_the_close_box() {
    QFETCH(bool, par_ok);
    // A plain second window stands for the rest of the program; modality shows as this window
    // being disabled.
    QWidget autre;
    autre.show();
    FrmAbout* f = ouvrir();
    QVERIFY(!autre.isEnabled());
    // A second command while the box is open must keep the same box.
    afficher_a_propos();
    QCOMPARE(fenetre_a_propos(), f);
    if (par_ok)
      QTest::mouseClick(controle<QPushButton>(f, "Command1"), Qt::LeftButton);
    else
      f->close();
    // The other window is enabled again at the close itself, before the box is destroyed.
    QVERIFY(autre.isEnabled());
    detruire_fenetres_fermees();
    QVERIFY(!fenetre_a_propos());
  }

  void version_is_read_at_each_opening() {
    FrmAbout* f = ouvrir();
    f->close();
    detruire_fenetres_fermees();
    QCoreApplication::setApplicationVersion(QStringLiteral("4.5"));
    f = ouvrir();
    QCOMPARE(controle<QLabel>(f, "Label9")->text(), QStringLiteral("Version 4.5"));
  }

  void pointer_over_the_box_clears_the_main_windows_hint() {
    QTemporaryDir reglages;
    qputenv("XDG_CONFIG_HOME", reglages.path().toUtf8());  // never the user's settings
    // These services and states are shared by the whole process, so they are reset before the main
    // window is built on them.
    services_fenetre_principale() = ServicesFenetrePrincipale{};
    etat_fenetres() = EtatFenetres{};
    charger_preferences();
    FenetrePrincipale principale;
    BarreEtat* barre = principale.controles().StatusBar1;
    barre->definir_texte_panneau(1, QStringLiteral("Save"));

    FrmAbout* f = ouvrir();
    const QPoint ou(5, 5);
    QMouseEvent mouvement(QEvent::MouseMove, ou, f->mapToGlobal(ou), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
    // The move is sent straight to the box, so the result does not depend on where the real
    // pointer is.
    QCoreApplication::sendEvent(f, &mouvement);
    QCOMPARE(barre->texte_panneau(1), QString());
    // The box goes while the main window still exists; cleanup() runs after that local window is
    // destroyed.
    delete f;
    detruire_fenetres_fermees();
  }
};

QTEST_MAIN(TestAPropos)
#include "tst_apropos.moc"
