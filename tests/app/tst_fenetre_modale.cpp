// Modality by hand: what a dialog disables when it opens and enables again
// when it closes, nested dialogs included.
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "app/fenetre_modale.h"

using namespace cassora;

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
    options->menuAction()->setEnabled(false);
    taille->menuAction()->setEnabled(false);
    simple->setEnabled(false);
    principale.show();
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
    QWidget nouvelle;
    nouvelle.show();
    QVERIFY(nouvelle.isEnabled());
    rendre_fenetre_modale(&dialogue, false);
    QVERIFY(nouvelle.isEnabled());
    QVERIFY(principale.isEnabled());
  }
};

QTEST_MAIN(TestFenetreModale)
#include "tst_fenetre_modale.moc"
