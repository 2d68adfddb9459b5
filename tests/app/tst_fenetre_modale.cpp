// Modality by hand: what a dialog disables when it opens and enables again
// when it closes, nested dialogs included.
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QWindow>
#include <QtTest>
#include <memory>

#include "app/fenetre_modale.h"

using namespace cassora;

// Opens dialogs by calling rendre_fenetre_modale by hand, with no event loop of their own, and
// checks which windows are enabled before and after each release. The windows are plain widgets on
// the stack, so they are gone when a test ends and cannot count as open windows in the next. A
// call with true holds the other windows and a call with false releases what that dialog held, so
// nested dialogs are released from the inside out. The last two tests check ownership instead,
// through proprietaire_dialogue and the native transient parent.
class TestFenetreModale : public QObject {
  Q_OBJECT

 private slots:
  void closing_enables_the_windows_it_disabled_and_no_other() {
    QWidget principale, outil, dialogue(nullptr, Qt::Dialog);
    principale.show();
    outil.show();
    outil.setEnabled(false);  // already disabled: left disabled
    dialogue.show();

    rendre_fenetre_modale(&dialogue, true);
    QVERIFY(!principale.isEnabled());
    QVERIFY(!outil.isEnabled());
    QVERIFY(dialogue.isEnabled());

    // The two windows must now differ: a release that simply enabled every window would pass the
    // check on principale but wrongly bring outil back.
    rendre_fenetre_modale(&dialogue, false);
    QVERIFY(principale.isEnabled());
    QVERIFY(!outil.isEnabled());
    rendre_fenetre_modale(&dialogue, false);  // nothing held any more: nothing happens
    QVERIFY(principale.isEnabled());
  }

  void inner_dialog_leaves_the_outer_one_modal() {
    QWidget principale, options(nullptr, Qt::Dialog), pipette(nullptr, Qt::Dialog);
    principale.show();
    options.show();
    rendre_fenetre_modale(&options, true);
    pipette.show();
    // At this point principale is already disabled by options, so the only window pipette newly
    // disables is options. That is why releasing pipette gives back options alone.
    rendre_fenetre_modale(&pipette, true);
    QVERIFY(!principale.isEnabled());
    QVERIFY(!options.isEnabled());
    QVERIFY(pipette.isEnabled());

    rendre_fenetre_modale(&pipette, false);
    QVERIFY(options.isEnabled());
    QVERIFY(!principale.isEnabled());  // still held by the options window

    rendre_fenetre_modale(&options, false);
    QVERIFY(principale.isEnabled());
  }

  void destroyed_dialog_counts_as_closed() {
    QWidget principale, options(nullptr, Qt::Dialog);
    principale.show();
    options.show();
    rendre_fenetre_modale(&options, true);
    {
      // The pointer is the only owner, as the dialog has no parent. Leaving the block destroys it
      // with no call to release it, and the destruction alone must enable options again while
      // principale stays held.
      auto pipette = std::make_unique<QWidget>(nullptr, Qt::Dialog);
      pipette->show();
      rendre_fenetre_modale(pipette.get(), true);
      QVERIFY(!options.isEnabled());
    }
    QVERIFY(options.isEnabled());
    QVERIFY(!principale.isEnabled());
    rendre_fenetre_modale(&options, false);
    QVERIFY(principale.isEnabled());
  }

  void dialog_with_a_parent_stays_usable() {
    QMainWindow principale;
    auto* commande = new QPushButton(QStringLiteral("go"));
    principale.setCentralWidget(commande);
    principale.menuBar()->addMenu(QStringLiteral("File"));
    principale.show();
    // The dialog is a child of the window it blocks, and Qt passes a disabled state down from a
    // widget to its children. Holding the main window must therefore reach its button and menu bar
    // but spare this child.
    auto* dialogue = new QWidget(&principale, Qt::Dialog);
    dialogue->show();

    rendre_fenetre_modale(dialogue, true);
    QVERIFY(dialogue->isEnabled());
    QVERIFY(!commande->isEnabled());
    QVERIFY(!principale.menuBar()->isEnabled());

    rendre_fenetre_modale(dialogue, false);
    QVERIFY(commande->isEnabled());
    QVERIFY(principale.menuBar()->isEnabled());
  }

  // A submenu's command follows its menu widget when the window is disabled
  // and enabled again; each command must get its own state back.
  void menu_commands_get_their_own_state_back_data() {
    QTest::addColumn<bool>("parent");
    QTest::newRow("dialog of its own") << false;
    QTest::newRow("dialog with the main window as parent") << true;
  }

  void menu_commands_get_their_own_state_back() {
    QFETCH(bool, parent);
    QMainWindow principale;
    QMenu* options = principale.menuBar()->addMenu(QStringLiteral("Options"));
    QMenu* vue = principale.menuBar()->addMenu(QStringLiteral("View"));
    QMenu* taille = vue->addMenu(QStringLiteral("Text size"));
    QAction* simple = vue->addAction(QStringLiteral("Refresh"));
    // Three kinds of command start disabled: a top-level menu, a submenu and a plain action. The
    // View menu stays enabled, so the checks below catch both a release that enables too much and
    // one that enables too little.
    options->menuAction()->setEnabled(false);
    taille->menuAction()->setEnabled(false);
    simple->setEnabled(false);
    principale.show();
    // Declared after principale so that it is destroyed first and leaves its parent's child list.
    // In the opposite order the main window would delete its child and the pointer would delete it
    // again.
    auto dialogue = std::make_unique<QWidget>(parent ? &principale : nullptr, Qt::Dialog);
    dialogue->show();

    rendre_fenetre_modale(dialogue.get(), true);
    rendre_fenetre_modale(dialogue.get(), false);
    QVERIFY(!options->menuAction()->isEnabled());
    QVERIFY(!taille->menuAction()->isEnabled());
    QVERIFY(!simple->isEnabled());
    QVERIFY(vue->menuAction()->isEnabled());
    QVERIFY(principale.menuBar()->isEnabled());
  }

  void windows_opened_later_are_left_alone() {
    QWidget principale, dialogue(nullptr, Qt::Dialog);
    principale.show();
    dialogue.show();
    rendre_fenetre_modale(&dialogue, true);
    // Created while the dialog already holds the others, so it is not among the windows disabled
    // at opening. It must be usable both during the hold and after the release.
    QWidget nouvelle;
    nouvelle.show();
    QVERIFY(nouvelle.isEnabled());
    rendre_fenetre_modale(&dialogue, false);
    QVERIFY(nouvelle.isEnabled());
    QVERIFY(principale.isEnabled());
  }

  // A dialog is transient for the window it belongs to (the window manager
  // keeps it above that window): the window that was active when no dialog
  // was open, else the innermost dialog still shown.
  void a_dialog_is_owned_by_the_window_that_opened_it() {
    QWidget principale;
    principale.show();
    principale.activateWindow();
    // Activation is granted by the window system some time after the request. Without this wait,
    // options could open before principale is active and find no owner.
    QVERIFY(QTest::qWaitForWindowActive(&principale));
    QWidget options(nullptr, Qt::Dialog), pipette(nullptr, Qt::Dialog),
        message(nullptr, Qt::Dialog);

    rendre_fenetre_modale(&options, true);
    options.show();
    rendre_fenetre_modale(&pipette, true);
    pipette.show();
    // A widget that has never been shown may have no native window, and the next lines dereference
    // both handles. A failed check returns from the test before that happens.
    QVERIFY(options.windowHandle() && pipette.windowHandle());
    QCOMPARE(options.windowHandle()->transientParent(), principale.windowHandle());
    QCOMPARE(pipette.windowHandle()->transientParent(), options.windowHandle());
    // message is not modal yet: the owner is asked for in advance, and pipette is the innermost
    // dialog shown at this moment.
    QCOMPARE(proprietaire_dialogue(&message), &pipette);

    // The inner dialog closed: the next one belongs to the outer dialog.
    rendre_fenetre_modale(&pipette, false);
    pipette.hide();
    rendre_fenetre_modale(&message, true);
    message.show();
    QCOMPARE(message.windowHandle()->transientParent(), options.windowHandle());
    rendre_fenetre_modale(&message, false);
    rendre_fenetre_modale(&options, false);
  }

  void a_dialog_with_no_window_shown_has_no_owner() {
    QWidget dialogue(nullptr, Qt::Dialog);
    rendre_fenetre_modale(&dialogue, true);
    // The dialog is already modal here but not shown, and it must not be named as its own owner.
    QCOMPARE(proprietaire_dialogue(&dialogue), nullptr);
    dialogue.show();
    QCOMPARE(dialogue.windowHandle()->transientParent(), nullptr);
    rendre_fenetre_modale(&dialogue, false);
  }
};

QTEST_MAIN(TestFenetreModale)
#include "tst_fenetre_modale.moc"
