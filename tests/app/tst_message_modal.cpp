// The program's message box: buttons, answers, no way out but a button, and
// every other window held while it waits.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "app/core/fiches_fenetres.h"
#include "app/fenetre_modale.h"
#include "app/message_modal.h"

using namespace cassora;

namespace {

// Tests a message box whose call does not return until a button is clicked. Each test therefore
// queues its answer first with repondre_par, then calls afficher_message_modal; the queued timer
// fires inside the box's wait, finds the visible box, runs the checks and clicks. Afterwards the
// test compares the returned text, the shared texte_message array or the state of the other
// windows. Swapping the two calls would leave the box waiting with nobody to answer it.
ModaleMsgbox* boite_ouverte() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == u"modale_msgbox" && w->isVisible())
      return qobject_cast<ModaleMsgbox*>(w);
  // Null means no box is visible: repondre_par takes it as "try again later", and tests use it to
  // check that the box has gone.
  return nullptr;
}

// The name must be that of an existing button, since callers use the result without testing it for
// null.
QPushButton* bouton(ModaleMsgbox* boite, const char* nom) {
  return boite->findChild<QPushButton*>(QString::fromLatin1(nom));
}

// While the box waits: runs `pendant` on it, then clicks the button named.
// The checks run in a function of their own, so a failed check still lets the
// click end the box.
void repondre_par(const char* nom_bouton, std::function<void(ModaleMsgbox*)> pendant = {},
                  int essais = 50) {
  // The first try comes as soon as events are processed, later ones 20 ms apart. With 50 retries
  // that is 50 x 20 = 1000 ms before giving up. The lambda keeps the name as a bare pointer, so
  // the characters must outlive the wait; string literals do.
  QTimer::singleShot(essais == 50 ? 0 : 20, [nom_bouton, pendant, essais] {
    ModaleMsgbox* boite = boite_ouverte();
    if (!boite) {
      if (essais > 0) repondre_par(nom_bouton, pendant, essais - 1);
      return;
    }
    if (pendant) pendant(boite);
    QTest::mouseClick(bouton(boite, nom_bouton), Qt::LeftButton);
  });
}

}  // namespace

class TestMessageModal : public QObject {
  Q_OBJECT

 private slots:
  // QtTest runs this before each test and each data row. texte_message is shared by the whole
  // program, so an answer left by one test could otherwise satisfy the next.
  void init() { texte_message = {}; }

  void ok_box_shows_only_ok_and_leaves_the_answer() {
    texte_message[3] = QStringLiteral("0");
    // Set inside the callback to prove that the checks really ran. Capturing it by reference is
    // fine because the call below only returns once the box has been answered.
    bool vu = false;
    repondre_par("Command1", [&vu](ModaleMsgbox* boite) {
      vu = true;
      QVERIFY(bouton(boite, "Command1")->isVisible());
      QVERIFY(!bouton(boite, "Command2")->isVisible());
      QVERIFY(!bouton(boite, "Command3")->isVisible());
      QCOMPARE(boite->windowTitle(), QStringLiteral("Cassora"));
      QCOMPARE(boite->findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("Fini"));
    });
    QCOMPARE(afficher_message_modal(QStringLiteral("Cassora"), QStringLiteral("Fini"), 1),
             QStringLiteral("0"));
    QVERIFY(vu);
    QCOMPARE(texte_message[2], QStringLiteral("1"));
    QVERIFY(!boite_ouverte());
  }

  void yes_no_answers_data() {
    QTest::addColumn<int>("genre");
    QTest::addColumn<QString>("nom_bouton");
    QTest::addColumn<QString>("reponse");
    // Command2 answers "1" and Command3 answers "0"; kinds 0 and 2 both show this pair and hide
    // Command1.
    QTest::newRow("kind 0, Yes") << 0 << "Command2"
                                 << "1";
    QTest::newRow("kind 0, No") << 0 << "Command3"
                                << "0";
    QTest::newRow("kind 2, Yes") << 2 << "Command2"
                                 << "1";
  }

  void yes_no_answers() {
    QFETCH(int, genre);
    QFETCH(QString, nom_bouton);
    QFETCH(QString, reponse);
    // A value that is neither answer, so the final comparison can only pass if the click wrote the
    // slot.
    texte_message[3] = QStringLiteral("x");
    // Kept in a local because repondre_par stores only the pointer; a temporary would be destroyed
    // before the timer fires.
    const QByteArray nom = nom_bouton.toLatin1();
    repondre_par(nom.constData(), [](ModaleMsgbox* boite) {
      QVERIFY(!bouton(boite, "Command1")->isVisible());
      QVERIFY(bouton(boite, "Command2")->isVisible());
      QVERIFY(bouton(boite, "Command3")->isVisible());
    });
    QCOMPARE(afficher_message_modal(QStringLiteral("t"), QStringLiteral("Save?"), genre), reponse);
    QCOMPARE(texte_message[3], reponse);
  }

  void only_a_button_ends_the_box() {
    repondre_par("Command3", [](ModaleMsgbox* boite) {
      const auto drapeaux = boite->windowFlags();
      QVERIFY(!(drapeaux & Qt::WindowCloseButtonHint));
      QVERIFY(!(drapeaux & Qt::WindowMinimizeButtonHint));
      QVERIFY(!(drapeaux & Qt::WindowMaximizeButtonHint));
      // Escape and close() are both tried while the box waits, and close() must return false,
      // meaning the request was refused. The click on Command3 that follows then ends the box
      // normally with "0".
      QTest::keyClick(boite, Qt::Key_Escape);
      QVERIFY(boite->isVisible());
      QVERIFY(!boite->close());  // what the window manager's close asks
      QVERIFY(boite->isVisible());
    });
    QCOMPARE(afficher_message_modal(QStringLiteral("t"), QStringLiteral("q"), 0),
             QStringLiteral("0"));
  }

  void other_windows_take_no_input_while_it_waits() {
    QWidget principale;
    auto* commande = new QPushButton(QStringLiteral("go"), &principale);
    principale.show();
    QWidget deja_desactivee;
    deja_desactivee.show();
    deja_desactivee.setEnabled(false);
    QSignalSpy clics(commande, &QPushButton::clicked);

    repondre_par("Command2", [&](ModaleMsgbox*) {
      QVERIFY(!principale.isEnabled());
      QVERIFY(!deja_desactivee.isEnabled());
      // Sent to a button whose window is disabled, so it must not reach the spy. The same click
      // repeated after the box closes counts 1, which shows that the zero came from the hold and
      // not from a click that missed.
      QTest::mouseClick(commande, Qt::LeftButton);
    });
    QCOMPARE(afficher_message_modal(QStringLiteral("t"), QStringLiteral("q"), 0),
             QStringLiteral("1"));
    QCOMPARE(clics.count(), 0);
    QVERIFY(principale.isEnabled());
    QVERIFY(!deja_desactivee.isEnabled());  // disabled before the box: left disabled
    QTest::mouseClick(commande, Qt::LeftButton);
    QCOMPARE(clics.count(), 1);
  }

  void box_inside_a_dialog_leaves_the_dialog_modal() {
    QWidget principale;
    principale.show();
    QWidget dialogue(nullptr, Qt::Dialog);
    dialogue.show();
    rendre_fenetre_modale(&dialogue, true);
    QVERIFY(!principale.isEnabled());

    // Two holds are stacked: the dialog holds principale, then the box holds the dialog. Answering
    // the box undoes only the second, and principale waits for the dialog's own release.
    repondre_par("Command1", [&](ModaleMsgbox*) {
      QVERIFY(!dialogue.isEnabled());
      QVERIFY(!principale.isEnabled());
    });
    afficher_message_modal(QStringLiteral("t"), QStringLiteral("Invalid name"), 1);
    QVERIFY(dialogue.isEnabled());
    QVERIFY(!principale.isEnabled());

    rendre_fenetre_modale(&dialogue, false);
    QVERIFY(principale.isEnabled());
  }

  void width_follows_the_text() {
    // A short text: a box 3400 twips wide, the text centred.
    repondre_par("Command1", [](ModaleMsgbox* boite) {
      const QLabel* label = boite->findChild<QLabel*>(QStringLiteral("Label1"));
      QCOMPARE(boite->width(), twips_en_pixels(3400));
      // Converted back to twips because the layout limits are in twips. A label of 1000 twips,
      // under the 3000 limit, would sit at (3400 - 1000) / 2 = 1200.
      const int largeur_label = pixels_en_twips(label->width());
      QVERIFY(largeur_label < 3000);
      QCOMPARE(label->x(), twips_en_pixels((3400 - largeur_label) / 2));
      const QPushButton* ok = bouton(boite, "Command1");
      // One pixel of tolerance, since halving an odd width rounds.
      QVERIFY(qAbs(ok->geometry().center().x() - boite->width() / 2) <= 1);
      QVERIFY(ok->y() >= label->height());
    });
    afficher_message_modal(QStringLiteral("t"), QStringLiteral("Hi"), 1);

    // A wide text: the box 400 twips wider than the text, the text at 200.
    const QString long_texte(120, u'W');
    repondre_par("Command1", [](ModaleMsgbox* boite) {
      const QLabel* label = boite->findChild<QLabel*>(QStringLiteral("Label1"));
      const int largeur_label = pixels_en_twips(label->width());
      // From 3000 twips the box grows with the text: a label of 5000 gives a box of 5400, leaving
      // 200 on each side.
      QVERIFY(largeur_label >= 3000);
      QCOMPARE(boite->width(), twips_en_pixels(largeur_label + 400));
      QCOMPARE(label->x(), twips_en_pixels(200));
      // Kind 1 hides these two buttons, yet their positions can still be read and must keep
      // Command2 on the left.
      QVERIFY(bouton(boite, "Command2")->x() < bouton(boite, "Command3")->x());
    });
    afficher_message_modal(QStringLiteral("t"), long_texte, 1);
  }

  void text_is_never_read_as_markup() {
    repondre_par("Command1", [](ModaleMsgbox* boite) {
      const QLabel* label = boite->findChild<QLabel*>(QStringLiteral("Label1"));
      // Left to guess the format, a QLabel would take this text for rich text and show it in bold
      // without its tags.
      QCOMPARE(label->textFormat(), Qt::PlainText);
      QCOMPARE(label->text(), QStringLiteral("<b>page.htm</b>"));
    });
    afficher_message_modal(QStringLiteral("t"), QStringLiteral("<b>page.htm</b>"), 1);
  }

  void box_with_no_other_window_disables_nothing() {
    // The list also includes hidden windows, so this fails if an earlier test or an earlier box
    // left a top-level widget alive.
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
    repondre_par("Command1");
    afficher_message_modal(QStringLiteral("End of the program"),
                           QStringLiteral("Permission denied"), 1);
    QVERIFY(!boite_ouverte());
  }
};

QTEST_MAIN(TestMessageModal)
#include "tst_message_modal.moc"
