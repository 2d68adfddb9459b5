// The site window inside the main window, on a fixture desktop: its Load,
// the start page test, the moves down and up, Cancel and the close box,
// Next and its hooks, the layout under the mouse, the preview's isolation
// from the network. A screenshot is kept beside the test program
// (fenetre_site.png).
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QtTest>
#include <memory>

#include "app/core/demarrage_etat.h"
#include "app/core/dossier_travail.h"
#include "app/core/fiches_fenetres.h"
#include "app/core/preferences.h"
#include "app/core/textes.h"
#include "app/demarrage.h"
#include "mainwindow/activation_commandes.h"
#include "mainwindow/barre_etat.h"
#include "mainwindow/crochets_modes.h"
#include "mainwindow/etat_principal.h"
#include "mainwindow/fenetre_principale.h"
#include "mainwindow/modes_travail.h"
#include "mainwindow/services_principaux.h"
#include "site/arbre_dossiers.h"
#include "site/core/analyse_programme.h"
#include "site/core/chemins_etiquettes.h"
#include "site/core/pages.h"
#include "site/fenetre_site.h"
#include "site/liste_fichiers_site.h"

using namespace cassora;

namespace {

// QVERIFY2 returns only from this helper, so a file that cannot be opened is recorded as a failure
// while the calling code runs on. The default content of one character keeps the file from being
// empty.
void ecrire(const QString& chemin, const QByteArray& contenu = "x") {
  QFile f(chemin);
  QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(chemin));
  f.write(contenu);
}

// Gives an empty array when the file cannot be opened, so a missing file and an empty one look the
// same to the caller.
QByteArray lire(const QString& chemin) {
  QFile f(chemin);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The window's labels show paths with the platform's separators, while the state and the list use
// '/'. Expected label texts pass through here before they are compared.
QString natif(const QString& chemin) { return QDir::toNativeSeparators(chemin); }

// Sends a mouse event to a widget at a place inside it.
void souris(QWidget* widget, QEvent::Type type, QPoint place, Qt::MouseButtons boutons) {
  // Qt describes a move by the buttons held down, given in `boutons`, and leaves the button that
  // caused the event empty. A press or a release names the left button as its cause.
  const Qt::MouseButton bouton = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, place, widget->mapToGlobal(place), bouton, boutons, Qt::NoModifier);
  // sendEvent runs the handlers before it returns, so a test can check the result on its next
  // line. The event stays owned here, on the stack.
  QCoreApplication::sendEvent(widget, &event);
}

// Looks among the top-level widgets for a message box that is visible now, and gives null when
// there is none yet.
QWidget* boite_ouverte() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == u"modale_msgbox" && w->isVisible()) return w;
  return nullptr;
}

// Once the message box is open: notes its title and text, then presses OK.
void repondre_ok(QString* titre, QString* texte, int essais = 100) {
  // The caller arms this before the click that opens the box, because that click does not come
  // back until the box is answered. The timer fires inside the box's own event loop. Both strings
  // must outlive the wait, as the lambda keeps only their addresses.
  QTimer::singleShot(20, [titre, texte, essais] {
    QWidget* boite = boite_ouverte();
    if (!boite) {
      // Tries again 20 ms later, up to 100 more times, so about two seconds in all. When the tries
      // run out nothing is written, and the caller's comparison fails on its empty strings.
      if (essais > 0) repondre_ok(titre, texte, essais - 1);
      return;
    }
    *titre = boite->windowTitle();
    *texte = boite->findChild<QLabel*>(QStringLiteral("Label1"))->text();
    // Title and text are read before this press, because the box may no longer exist after it.
    QTest::mouseClick(boite->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
  });
}

}  // namespace

// Tests of the site window driven through a real main window. The folders are built once for the
// whole run, while init() resets the shared state and builds a new main window before each test,
// and cleanup() destroys it. Files a test adds to the fixture stay for the later ones unless it
// removes them, and the exact list of names expected in the site depends on that. The helpers
// reach the window through fenetre_site(), so they need ouvrir() first.
class TestFenetreSite : public QObject {
  Q_OBJECT

 private:
  // Declared before the main window and so destroyed after it: the folders still exist while any
  // window is being torn down.
  QTemporaryDir m_temp;
  QString m_bureau;  // the fixture desktop
  QString m_site;    // a site in it, ending with '/'
  std::unique_ptr<FenetrePrincipale> m_principale;
  QStringList m_journal;  // calls of the other parts' services
  // Tests either clear this list or note its size before the action they measure, because the
  // clicks that lead up to it add entries too.
  QList<bool> m_occupe;   // the busy state asked for, in order

  // Valid between init() and cleanup() only, as it dereferences the main window.
  ControlesMenuGeneral& p() { return m_principale->controles(); }

  // The site window's record, in twips; normal state unless `agrandie`.
  static void fiche_site(std::int16_t gauche, std::int16_t haut, std::int16_t largeur,
                         std::int16_t hauteur, std::int16_t agrandie = 0) {
    // Must run before ouvrir(), since the window takes its place from this record when it loads.
    // Twips go 15 to the pixel here: a width of 15000 gives 1000 pixels.
    fiche_fenetre& f = etat_fenetres().tableau_fenetres[index_fenetre::treeviewflottant];
    f = {gauche,   haut, QStringLiteral("treeviewflottant"), largeur, hauteur, 0, 0, 0, 0,
         agrandie, 0};
  }

  // The tab "Open and process a web site", as the user presses it.
  FenetreSite* ouvrir() {
    // Triggering the tab's action leads to the aiguiller_changement_mode hook, which sets the
    // opening mode and shows the window.
    p().Toolbar_tabstrip.bouton(1)->trigger();
    FenetreSite* f = fenetre_site();
    // Only a warning, because QVERIFY needs a function without a return value. The pointer goes
    // back even when null, for the test to check.
    if (f && !QTest::qWaitForWindowExposed(f)) qWarning("site window not exposed");
    return f;
  }

  // No null check here: a test may call this, and c() below, only while the site window exists.
  FenetreSite& f() { return *fenetre_site(); }
  const ControlesFenetreSite& c() { return fenetre_site()->controles(); }

  // Searches the items that are in the tree at this moment. Folders are compared as whole strings,
  // so the argument needs its closing '/', as in m_site. Null means that no node stands for that
  // folder.
  QTreeWidgetItem* noeud(const QString& dossier) {
    ArbreDossiers* arbre = c().TreeView1;
    QTreeWidgetItemIterator it(arbre);
    for (; *it; ++it)
      if (arbre->dossier_noeud(*it) == dossier) return *it;
    return nullptr;
  }

  void cliquer_noeud(QTreeWidgetItem* n) {
    QVERIFY(n);
    ArbreDossiers* arbre = c().TreeView1;
    // The item is brought into view first, as its rectangle is in viewport coordinates and a click
    // outside the viewport would not reach it.
    arbre->scrollToItem(n);
    QTest::mouseClick(arbre->viewport(), Qt::LeftButton, {}, arbre->visualItemRect(n).center());
  }

  // The list has two views over one model, and only the one in use can take clicks.
  QAbstractItemView* vue_active() {
    ListeFichiersSite* liste = c().ListView2;
    // The two views are of different classes, so both branches are cast to their common base for
    // the conditional to have one type.
    return liste->vue_details() ? static_cast<QAbstractItemView*>(liste->vue_detaillee())
                                : static_cast<QAbstractItemView*>(liste->vue_liste());
  }

  // The list item whose name on disk is `nom`.
  QModelIndex element(const QString& nom) {
    // Compares the path on disk, not the displayed text. The '/' put before the name makes it
    // match whole names: "a.htm" does not find "extra.htm". The comparison is case sensitive, and
    // a folder such as old.htm is found in the same way.
    const ModeleListeSite* m = c().ListView2->modele();
    for (int r = 0; r < m->rowCount(); ++r) {
      const QModelIndex i = m->index(r, 0);
      if (i.data(ModeleListeSite::role_chemin).toString().endsWith(u'/' + nom)) return i;
    }
    // An invalid index tells the caller that the name is not in the list.
    return {};
  }

  void cliquer(const QString& nom, bool double_clic = false) {
    const QModelIndex i = element(nom);
    QVERIFY2(i.isValid(), qPrintable(nom));
    QAbstractItemView* vue = vue_active();
    vue->scrollTo(i);
    // Taken after the scrolling, because the rectangle moves with the viewport.
    const QPoint place = vue->visualRect(i).center();
    // A double click is a click followed by a second press.
    QTest::mouseClick(vue->viewport(), Qt::LeftButton, {}, place);
    if (double_clic) QTest::mouseDClick(vue->viewport(), Qt::LeftButton, {}, place);
  }

  QStringList noms_listes() {
    QStringList noms;
    const ModeleListeSite* m = c().ListView2->modele();
    for (int r = 0; r < m->rowCount(); ++r) noms << m->index(r, 0).data().toString();
    // Sorted here so that the expected lists do not depend on the order the window shows. Ignoring
    // case puts "index.htm" just before "INDEX.HTML", which is the same name with one letter more.
    noms.sort(Qt::CaseInsensitive);
    return noms;
  }

  QUrl adresse_apercu() { return c().WebBrowser11->url(); }
  QString page_vierge() { return etat_demarrage().chemin_page_vierge; }

 private slots:
  void initTestCase() {
    QVERIFY(m_temp.isValid());
    // Set before any window is built, so that settings kept under this folder go to the fixture
    // and not to the user's own configuration.
    qputenv("XDG_CONFIG_HOME", (m_temp.path() + "/config").toUtf8());
    QVERIFY(QDir().mkpath(m_temp.path() + "/tmp"));
    // The working folder must be a throwaway one: the Cancel tests plant a file in it and expect
    // it to be wiped.
    QVERIFY(definir_dossier_travail(m_temp.path() + "/tmp"));

    m_bureau = m_temp.path() + "/bureau";
    m_site = m_bureau + "/site/";
    // A folder named like a page, for the tests that a start page must be a file and not merely
    // carry the right ending.
    QVERIFY(QDir().mkpath(m_site + "old.htm"));
    QVERIFY(QDir().mkpath(m_site + "sub"));
    QVERIFY(QDir().mkpath(m_temp.path() + "/maison"));
    // Six of these files lie directly in the site. With the folders old.htm and sub they make the
    // eight entries that the status bar test counts.
    for (const char* nom : {"index.htm", "INDEX.HTML", "a.htm", "page.shtml", "page.php",
                            "logo.gif", "old.htm/inner.htm", "sub/index.htm", "sub/autre.htm"})
      ecrire(m_site + QString::fromLatin1(nom), "<html><body>page</body></html>");
  }

  // Everything reset here is shared by the whole process, so without it each test would start from
  // what the previous one left. The order matters: state first, then records and hooks, and the
  // main window last.
  void init() {
    services_fenetre_principale() = ServicesFenetrePrincipale{};
    // Dropping the old hooks also drops lambdas of earlier tests, some of which hold references to
    // local variables that no longer exist.
    services_fenetre_site() = ServicesFenetreSite{};
    etat_principal() = EtatPrincipal{};
    etat_fenetre_site() = EtatFenetreSite{};
    etat_fenetres() = EtatFenetres{};
    etat_projet().dossier_site.clear();
    etat_projet().echec_projet = false;
    preferences() = Preferences{};
    // The expected texts are the English ones. The German test changes this after init() and
    // before it opens the window.
    langue_interface = langue_anglais;
    m_journal.clear();
    m_occupe.clear();

    // Filled in before the main window is built, further down.
    fiche_fenetre& principale = etat_fenetres().tableau_fenetres[index_fenetre::menu_general];
    principale.nom_fenetre = QStringLiteral("menu_général");
    principale.largeur = 18000;  // 1200 x 800 pixels
    principale.hauteur = 12000;
    fiche_site(300, 150, 15000, 9000);  // at (20, 10), 1000 x 600 pixels

    // What the working modes, the site scan and the processing window will
    // provide, each leaving a line in the log.
    ServicesFenetrePrincipale& s = services_fenetre_principale();
    s.changer_mode_travail = [](std::int16_t) {};
    // Tabs other than 1 do nothing here. The mode is set before the window is shown, so the window
    // already loads in the opening mode.
    s.aiguiller_changement_mode = [](std::int16_t onglet, std::int16_t) {
      if (onglet != 1) return;
      etat_principal().mode_travail = mode::ouverture;
      afficher_fenetre_site();
    };
    // Does three things: leaves its mark in the log, puts the mode back, and prepares the working
    // folder through the real function.
    s.remettre_mode_sans_site = [this] {
      m_journal << QStringLiteral("remettre_mode_sans_site");
      etat_principal().mode_travail = mode::sans_site;
      preparer_dossier_travail();
    };
    // Registered before the assignments below, so that the test's own hooks replace whatever the
    // registration filled in.
    inscrire_services_fenetre_site();
    ServicesFenetreSite& site = services_fenetre_site();
    // The tree gets its roots from the fixture instead of the real desktop and home folder. The
    // paths are read when the hook is called.
    site.racines_arbre = [this] { return RacinesArbre{m_bureau, m_temp.path() + "/maison", {}}; };
    site.definir_etat_occupe = [this](bool on) { m_occupe << on; };
    site.decharger_fenetre_traitement = [this] {
      m_journal << QStringLiteral("decharger_fenetre_traitement");
    };

    m_principale = std::make_unique<FenetrePrincipale>();
    m_principale->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_principale.get()));
    // Building and showing the main window may already have called the hooks, so the log is
    // emptied for the test to see its own calls only. m_occupe is not emptied here.
    m_journal.clear();
  }

  // Destroying the main window must take the site window with it. This is checked after every
  // test, whatever state the test left the window in.
  void cleanup() {
    m_principale.reset();
    QVERIFY(fenetre_site() == nullptr);
  }

  // ---- Load ----

  void loadShowsTheWindowAtItsRecordWithItsTexts() {
    FenetreSite* fenetre = ouvrir();
    QVERIFY(fenetre);
    // The site window is a child of the main window's MDI area, not a top-level window.
    QVERIFY(p().zone_mdi->subWindowList().contains(fenetre));
    QCOMPARE(fenetre->windowTitle(), QStringLiteral("Open and process a web site 1/3"));
    QCOMPARE(fenetre->pos(), QPoint(20, 10));
    QCOMPARE(fenetre->size(), QSize(1000, 600));
    QVERIFY(!fenetre->isMaximized());

    QCOMPARE(c().Label1000->text(), QStringLiteral("Site Location: "));
    QCOMPARE(c().Label1002->text(), QStringLiteral("Start Page:"));
    QVERIFY(c().Label1001->text().isEmpty());
    QVERIFY(c().Label1003->text().isEmpty());
    QVERIFY(c().Label1001->font().bold());
    QCOMPARE(c().Command_annuler1->text(), QStringLiteral("Cancel"));
    QCOMPARE(c().command_suivant1->text(), QStringLiteral("Next >"));
    QVERIFY(c().Command_annuler1->isEnabled());
    // Nothing has been chosen yet, so Next is off. Up is off too, because the list has not gone
    // below the folder it started from.
    QVERIFY(!c().command_suivant1->isEnabled());
    QVERIFY(!c().boutons[0]->isEnabled());
    QVERIFY(c().boutons[1]->isChecked());
    QVERIFY(!c().boutons[2]->isChecked());
    QCOMPARE(c().boutons[0]->toolTip(), QStringLiteral("Up"));
    QCOMPARE(c().boutons[1]->toolTip(), QStringLiteral("List"));
    QCOMPARE(c().boutons[2]->toolTip(), QStringLiteral("Details"));
    const QStringList entetes = {"Name", "Size", "Type", "Modified"};
    for (int i = 0; i < 4; ++i)
      QCOMPARE(c().ListView2->modele()->headerData(i, Qt::Horizontal).toString(), entetes[i]);
    // This flag stays set while a site is being opened. Unloading the window while it is set leads
    // back to the no-project state, and the unload test clears it to avoid that.
    QVERIFY(etat_fenetre_site().ouverture_site_en_cours);

    // The blank page, written anew with its one line, is shown.
    QCOMPARE(lire(page_vierge()),
             QByteArray("<HTML><HEAD></HEAD><BODY bgcolor=#EEEEEE ></body></html>\r\n"));
    QCOMPARE(adresse_apercu(), QUrl::fromLocalFile(page_vierge()));
    // As long as no start page is chosen, the chosen file is the blank page itself and not an
    // empty path.
    QCOMPARE(f().fichier_choisi(), page_vierge());

    // The tree's only root is the desktop, with the fixture's site under it.
    QCOMPARE(c().TreeView1->topLevelItemCount(), 1);
    QCOMPARE(c().TreeView1->noeud_sommet_arbre(), c().TreeView1->topLevelItem(0));
    // The site's node exists straight after Load, without the test expanding the desktop.
    QVERIFY(noeud(m_site));
  }

  void loadTakesAMaximisedRecord() {
    fiche_site(300, 150, 15000, 9000, 1);
    FenetreSite* fenetre = ouvrir();
    QVERIFY(fenetre);
    // The maximised state may settle only after some events have run, hence the wait. The size is
    // then compared with the visible area of the MDI zone and not with the record.
    QTRY_VERIFY(fenetre->isMaximized());
    QCOMPARE(fenetre->size(), p().zone_mdi->viewport()->size());
  }

  void loadInDetailsViewWhenTheMenuSaysSo() {
    // Set before the window opens, because Load takes its view from these entries. setChecked does
    // not emit triggered, so no command for changing the view runs here.
    p().mnu_aff_pagestrierLIS[0]->setChecked(false);
    p().mnu_aff_pagestrierLIS[1]->setChecked(true);
    ouvrir();
    QVERIFY(c().ListView2->vue_details());
    QVERIFY(c().boutons[2]->isChecked());
    QVERIFY(!c().boutons[1]->isChecked());
  }

  // ---- The start page ----

  void startPageTest_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<bool>("page");
    QTest::newRow("index.htm") << "index.htm" << true;
    QTest::newRow("INDEX.HTML") << "INDEX.HTML" << true;
    QTest::newRow("a.htm") << "a.htm" << true;
    // The name ends in "html" but its extension is not ".html", so comparing the last letters
    // without the dot would wrongly accept it.
    QTest::newRow("page.shtml") << "page.shtml" << false;
    QTest::newRow("page.php") << "page.php" << false;
    QTest::newRow("folder old.htm") << "old.htm" << false;
  }

  void startPageTest() {
    QFETCH(QString, nom);
    QFETCH(bool, page);
    ouvrir();
    cliquer_noeud(noeud(m_site));
    // The project keeps the root with its closing '/', while the label below shows it without one.
    QCOMPARE(QString::fromStdString(etat_projet().dossier_site), m_site);
    QCOMPARE(c().ListView2->dossier_liste_site(), m_site);
    QCOMPARE(noms_listes(), QStringList({"a.htm", "index.htm", "INDEX.HTML", "logo.gif", "old.htm",
                                         "page.php", "page.shtml", "sub"}));
    QCOMPARE(p().StatusBar1->texte_panneau(2), QStringLiteral("Files and Folders : 8"));
    QCOMPARE(c().Label1001->text(), natif(m_temp.path() + "/bureau/site"));

    cliquer(nom);
    // Next follows the test alone: it turns on for a page and stays off for another file or for a
    // folder.
    QCOMPARE(c().command_suivant1->isEnabled(), page);
    if (page) {
      // The page reached as it is on disk, the root and the page joined by
      // exactly one separator.
      QCOMPARE(f().fichier_choisi(), m_site + nom);
      QCOMPARE(etat_fenetre_site().page_depart, nom);
      QCOMPARE(c().Label1003->text(), natif(m_temp.path() + "/bureau/site/" + nom));
      QCOMPARE(adresse_apercu(), QUrl::fromLocalFile(m_site + nom));
    } else {
      // A refused item leaves the choice, the label and the preview as they were before any page
      // was clicked.
      QCOMPARE(f().fichier_choisi(), page_vierge());
      QVERIFY(c().Label1003->text().isEmpty());
      QCOMPARE(adresse_apercu(), QUrl::fromLocalFile(page_vierge()));
    }
  }

  void startPageNames_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<bool>("fichier");
    QTest::addColumn<bool>("page");
    QTest::newRow("a.htm") << "a.htm" << true << true;
    QTest::newRow("x.HtMl") << "x.HtMl" << true << true;
    // The name has to be longer than four characters. ".htm" has exactly four and is refused,
    // while ".html" in the next row has five and passes.
    QTest::newRow(".htm, four characters") << ".htm" << true << false;
    QTest::newRow(".html") << ".html" << true << true;
    QTest::newRow("page.shtml") << "page.shtml" << true << false;
    // Only the end of the name counts, so ".htm" in the middle does not make a page.
    QTest::newRow("page.htm.bak") << "page.htm.bak" << true << false;
    // The second argument says whether the name belongs to a file. When it is false the ending no
    // longer matters.
    QTest::newRow("folder old.html") << "old.html" << false << false;
  }

  void startPageNames() {
    QFETCH(QString, nom);
    QFETCH(bool, fichier);
    QFETCH(bool, page);
    QCOMPARE(est_page_depart(nom, fichier), page);
  }

  // The default List view shows every name whole, in the case it has on disk.
  void listViewShowsEveryNameWhole() {
    ouvrir();
    cliquer_noeud(noeud(m_site));
    QVERIFY(!c().ListView2->vue_details());
    QListView* vue = c().ListView2->vue_liste();
    const ModeleListeSite* m = c().ListView2->modele();
    // Makes sure the loop below has something to check, since it would pass silently on an empty
    // list.
    QVERIFY(m->rowCount() > 3);
    for (int r = 0; r < m->rowCount(); ++r) {
      const QModelIndex i = m->index(r, 0);
      const QString nom = i.data().toString();
      // Takes what follows the last '/': "/x/site/a.htm" gives "a.htm". The displayed name must
      // equal it, case included.
      QCOMPARE(nom, i.data(ModeleListeSite::role_chemin).toString().section(u'/', -1));
      // The least width a name needs, text plus icon without any margin. A narrower cell would
      // have to cut the name short.
      const int besoin = vue->fontMetrics().horizontalAdvance(nom) + vue->iconSize().width();
      QVERIFY2(vue->visualRect(i).width() >= besoin, qPrintable(nom));
    }
  }

  // Typing a folder's name in the tree chooses it as a click does.
  void typingAFolderNameInTheTreeListsIt() {
    ouvrir();
    ArbreDossiers* arbre = c().TreeView1;
    QTreeWidgetItem* site = noeud(m_site);
    QVERIFY(site);
    arbre->scrollToItem(site);
    // Starts from the parent, so that the current item has to move for the test to pass.
    arbre->setCurrentItem(site->parent());
    arbre->setFocus();
    // The letters arrive one by one, and Qt joins those typed in quick succession into one search
    // text.
    QTest::keyClicks(arbre, QStringLiteral("site"));
    QCOMPARE(arbre->currentItem(), site);
    QCOMPARE(QString::fromStdString(etat_projet().dossier_site), m_site);
    QCOMPARE(c().ListView2->dossier_liste_site(), m_site);
    QVERIFY(noms_listes().contains(QStringLiteral("logo.gif")));
    QCOMPARE(c().Label1001->text(), natif(m_temp.path() + "/bureau/site"));
    // Listing the folder must not take the focus from the tree, or the next keys typed would go
    // elsewhere.
    QVERIFY(arbre->hasFocus());
  }

  void secondClickOnTheSameItemChangesNothing() {
    ouvrir();
    cliquer_noeud(noeud(m_site));
    cliquer("index.htm");
    QVERIFY(c().command_suivant1->isEnabled());
    // The count is noted instead of cleared, so the checks below look only at what is added after
    // this point.
    const int occupations = m_occupe.size();
    cliquer("index.htm");
    QCOMPARE(m_occupe.size(), occupations);
    cliquer("page.php");
    QVERIFY(!c().command_suivant1->isEnabled());
    // Another item brings exactly two more entries, busy on and then off, even though page.php is
    // not a start page. The repeated click above brought none.
    QCOMPARE(m_occupe.size(), occupations + 2);
    QCOMPARE(m_occupe.mid(occupations), QList<bool>({true, false}));
  }

  void previewTextSizeFollowsTheViewMenu() {
    ouvrir();
    cliquer_noeud(noeud(m_site));
    // The entry checked before is cleared by hand, so that Largest is the only one marked when the
    // page is clicked. Entry 0 of the menu corresponds to text size 4.
    p().gm44[2]->setChecked(false);
    p().gm44[0]->setChecked(true);  // Largest
    cliquer("a.htm");
    QTRY_COMPARE(c().WebBrowser11->zoomFactor(), facteur_zoom_texte(4));
  }

  // ---- Moves in the list ----

  void doubleClickGoesDownAndUpComesBack() {
    ouvrir();
    // Kept for the whole test: the same item must still stand for the site after the way down and
    // back up.
    QTreeWidgetItem* site = noeud(m_site);
    cliquer_noeud(site);
    // A page is chosen first, so that the checks below show the move down really clears it and
    // turns Next off.
    cliquer("index.htm");
    cliquer("sub", true);

    // The sub-folder is the root now, in the list, the labels and the tree.
    QCOMPARE(c().ListView2->dossier_liste_site(), m_site + "sub/");
    QCOMPARE(QString::fromStdString(etat_projet().dossier_site), m_site + "sub/");
    QCOMPARE(noms_listes(), QStringList({"autre.htm", "index.htm"}));
    // Counts the levels below the folder clicked in the tree. One level down turns Up on, and back
    // at zero it goes off again.
    QCOMPARE(etat_fenetre_site().profondeur_liste_site, 1);
    QVERIFY(c().boutons[0]->isEnabled());
    QVERIFY(!c().command_suivant1->isEnabled());
    QCOMPARE(c().Label1001->text(), natif(m_site + "sub"));
    QVERIFY(c().Label1003->text().isEmpty());
    QTreeWidgetItem* sub = noeud(m_site + "sub/");
    QVERIFY(sub);
    QCOMPARE(c().TreeView1->currentItem(), sub);
    QVERIFY(site->isExpanded());
    QCOMPARE(f().cle_noeud_courant(), c().TreeView1->cle_noeud(sub));
    // Node keys are in upper case and end with '/': the folder "site/sub/" gives a key ending in
    // "/SITE/SUB/".
    QVERIFY(f().cle_noeud_courant().endsWith(u"/SITE/SUB/"));

    // A page of the sub-folder is a start page directly in the new root.
    cliquer("index.htm");
    QVERIFY(c().command_suivant1->isEnabled());
    QCOMPARE(f().fichier_choisi(), m_site + "sub/index.htm");
    QCOMPARE(etat_fenetre_site().page_depart, QStringLiteral("index.htm"));

    // Up: back to the clicked node's folder, which the tree collapses and selects.
    QTest::mouseClick(c().boutons[0], Qt::LeftButton);
    QCOMPARE(c().ListView2->dossier_liste_site(), m_site);
    QCOMPARE(QString::fromStdString(etat_projet().dossier_site), m_site);
    QCOMPARE(etat_fenetre_site().profondeur_liste_site, 0);
    QVERIFY(!c().boutons[0]->isEnabled());
    QVERIFY(!c().command_suivant1->isEnabled());
    QCOMPARE(adresse_apercu(), QUrl::fromLocalFile(page_vierge()));
    QCOMPARE(c().TreeView1->currentItem(), site);
    QVERIFY(!site->isExpanded());
    QCOMPARE(f().cle_noeud_courant(), c().TreeView1->cle_noeud(site));

    // The item of the root named like the page last clicked below is
    // another file: one click takes it.
    cliquer("index.htm");
    QVERIFY(c().command_suivant1->isEnabled());
    QCOMPARE(f().fichier_choisi(), m_site + "index.htm");
  }

  void folderNamedLikeAPageIsNeverTheStartPage() {
    ouvrir();
    cliquer_noeud(noeud(m_site));
    cliquer("old.htm");
    QVERIFY(!c().command_suivant1->isEnabled());
    // A double click enters the folder like any other, whatever its name looks like.
    cliquer("old.htm", true);
    QCOMPARE(c().ListView2->dossier_liste_site(), m_site + "old.htm/");
    QVERIFY(!c().command_suivant1->isEnabled());
    QCOMPARE(noms_listes(), QStringList({"inner.htm"}));
  }

  void doubleClickOnAFileChangesNothingMore() {
    ouvrir();
    cliquer_noeud(noeud(m_site));
    // The first click of the pair chooses the page as usual. The double click then has no folder
    // to enter, so root and depth stay as they are.
    cliquer("a.htm", true);
    QCOMPARE(c().ListView2->dossier_liste_site(), m_site);
    QCOMPARE(etat_fenetre_site().profondeur_liste_site, 0);
    QVERIFY(c().command_suivant1->isEnabled());
  }

  void computerNodeEmptiesTheListAndNamesNoRoot() {
    ouvrir();
    cliquer_noeud(noeud(m_site));
    cliquer("a.htm");
    // This node stands for no folder on disk, so the root becomes empty and the page chosen just
    // before is dropped with it.
    cliquer_noeud(c().TreeView1->noeud_ordinateur());
    QCOMPARE(c().ListView2->modele()->rowCount(), 0);
    QVERIFY(!c().command_suivant1->isEnabled());
    QVERIFY(etat_projet().dossier_site.empty());
    QVERIFY(c().Label1001->text().isEmpty());
    QCOMPARE(adresse_apercu(), QUrl::fromLocalFile(page_vierge()));
  }

  void eachHeaderClickReversesTheOrder() {
    ouvrir();
    cliquer_noeud(noeud(m_site));
    QTest::mouseClick(c().boutons[2], Qt::LeftButton);
    QVERIFY(c().ListView2->vue_details());
    const ModeleListeSite* m = c().ListView2->modele();
    QHeaderView* entete = c().ListView2->vue_detaillee()->header();
    // The section's place in the viewport allows for any scrolling of the header. Five pixels
    // further in lands inside the wanted column.
    auto cliquer_entete = [&](int colonne) {
      QTest::mouseClick(entete->viewport(), Qt::LeftButton, {},
                        QPoint(entete->sectionViewportPosition(colonne) + 5, entete->height() / 2));
    };
    QCOMPARE(m->ordre_tri(), Qt::AscendingOrder);
    // The list already starts in ascending order on the name, so the very first click gives
    // descending.
    cliquer_entete(0);
    QCOMPARE(m->colonne_tri(), 0);
    QCOMPARE(m->ordre_tri(), Qt::DescendingOrder);
    // "sub" comes last of the eight names in alphabetical order, so it is first once the order is
    // reversed.
    QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("sub"));
    cliquer_entete(0);
    QCOMPARE(m->ordre_tri(), Qt::AscendingOrder);
    // A new column does not start afresh in ascending order. The last order was ascending, so this
    // click gives descending on the type.
    cliquer_entete(2);
    QCOMPARE(m->colonne_tri(), 2);
    QCOMPARE(m->ordre_tri(), Qt::DescendingOrder);
  }

  void viewButtonsAndTheMenuFollowEachOther() {
    ouvrir();
    QTest::mouseClick(c().boutons[2], Qt::LeftButton);
    QVERIFY(c().ListView2->vue_details());
    QVERIFY(p().mnu_aff_pagestrierLIS[1]->isChecked());
    QVERIFY(!p().mnu_aff_pagestrierLIS[0]->isChecked());
    // View > Pages List > List in mode 1.
    p().mnu_aff_pagestrierLIS[0]->trigger();
    QVERIFY(!c().ListView2->vue_details());
    QVERIFY(c().boutons[1]->isChecked());
    QVERIFY(!c().boutons[2]->isChecked());
  }

  void toolbarHintsInStatusPanel1() {
    ouvrir();
    // A move without any button held: the hint follows the mouse and needs no click.
    souris(c().boutons[0], QEvent::MouseMove, QPoint(5, 5), Qt::NoButton);
    QCOMPARE(p().StatusBar1->texte_panneau(1), QStringLiteral("Up"));
    souris(c().boutons[2], QEvent::MouseMove, QPoint(5, 5), Qt::NoButton);
    QCOMPARE(p().StatusBar1->texte_panneau(1), QStringLiteral("Details"));
    // Moving onto the tree clears the hint left by the button.
    souris(c().TreeView1->viewport(), QEvent::MouseMove, QPoint(5, 5), Qt::NoButton);
    QVERIFY(p().StatusBar1->texte_panneau(1).isEmpty());
  }

  // ---- Cancel and unloading ----

  void cancelReturnsToTheNoProjectState_data() {
    QTest::addColumn<bool>("case_fermeture");
    QTest::newRow("Cancel") << false;
    QTest::newRow("close box") << true;
  }

  void cancelReturnsToTheNoProjectState() {
    QFETCH(bool, case_fermeture);
    ouvrir();
    // The fixture's simple hooks do not mark the tab or turn Quit off, so the test puts both in
    // the state of an open site. Only then do the checks below show that Cancel undoes it.
    p().Toolbar_tabstrip.bouton(1)->setChecked(true);
    p().mnu_quitter->setEnabled(false);
    const QString plante = etat_demarrage().dossier_travail + "/plante.txt";
    // This file must disappear when the working folder is prepared again, which shows that the
    // folder was wiped and not merely completed.
    ecrire(plante);
    if (case_fermeture) {
      fenetre_site()->close();
    } else {
      QTest::mouseClick(c().Command_annuler1, Qt::LeftButton);
    }
    // The window may be deleted only once control is back in the event loop, so its end is waited
    // for.
    QTRY_VERIFY(fenetre_site() == nullptr);
    // The order counts: the main window goes back to its no-project mode first, and the processing
    // window is unloaded after that. Cancel and the close box must leave the same two lines.
    QCOMPARE(m_journal, QStringList({"remettre_mode_sans_site", "decharger_fenetre_traitement"}));
    QCOMPARE(etat_principal().mode_travail, mode::sans_site);
    QVERIFY(!QFileInfo::exists(plante));
    QVERIFY(QFileInfo(etat_demarrage().dossier_travail + "/CSScassora/xw").isDir());
    QVERIFY(!p().Toolbar_tabstrip.bouton(1)->isChecked());
    // The panel gets a single space here, not an empty text.
    QCOMPARE(p().StatusBar1->texte_panneau(2), QStringLiteral(" "));
    QVERIFY(p().mnu_quitter->isEnabled());
    QVERIFY(p().zone_mdi->subWindowList().isEmpty());
  }

  void unloadOnceProcessingStartedLeavesTheMainWindowAlone() {
    ouvrir();
    etat_principal().mode_travail = mode::traitement;
    etat_fenetre_site().ouverture_site_en_cours = false;  // the processing window's OK
    decharger_fenetre_site();
    QTRY_VERIFY(fenetre_site() == nullptr);
    // With the flag cleared, neither hook runs and the processing mode stays. Otherwise moving on
    // to processing would throw away the project just opened.
    QVERIFY(m_journal.isEmpty());
    QCOMPARE(etat_principal().mode_travail, mode::traitement);
  }

  // With the working modes' own mode switch, no-project state and busy state.
  void workingModesShowAndCancelTheSiteWindow() {
    // The main window built by init() has to go before its hooks are replaced. The sequence of
    // init() is then played again with the real mode switch.
    m_principale.reset();
    services_fenetre_principale() = ServicesFenetrePrincipale{};
    services_fenetre_site() = ServicesFenetreSite{};
    crochets_modes() = CrochetsModes{};
    crochets_modes().verifier_affichage = [] { return true; };
    // The registration comes first and the direct assignments follow, so the mode switch and the
    // tree roots set here are the ones that hold.
    inscrire_services_modes_travail();
    services_fenetre_principale().aiguiller_changement_mode = aiguiller_changement_mode;
    inscrire_services_fenetre_site();
    services_fenetre_site().racines_arbre = [this] {
      return RacinesArbre{m_bureau, m_temp.path() + "/maison", {}};
    };
    m_principale = std::make_unique<FenetrePrincipale>();
    m_principale->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_principale.get()));
    QCOMPARE(etat_principal().mode_travail, mode::sans_site);

    QVERIFY(ouvrir());
    QCOMPARE(etat_principal().mode_travail, mode::ouverture);
    QVERIFY(p().Toolbar_tabstrip.bouton(1)->isChecked());
    // Here the working modes themselves turn Quit off while the site is open. The other Cancel
    // test has to do it by hand.
    QVERIFY(!p().mnu_quitter->isEnabled());
    cliquer_noeud(noeud(m_site));
    cliquer("index.htm");
    QVERIFY(c().command_suivant1->isEnabled());
    QCOMPARE(crochets_modes().page_depart(), QStringLiteral("index.htm"));
    // Every busy state started by the clicks must have been ended again.
    QVERIFY(!est_occupe());

    const QString plante = etat_demarrage().dossier_travail + "/plante.txt";
    ecrire(plante);
    QTest::mouseClick(c().Command_annuler1, Qt::LeftButton);
    QTRY_VERIFY(fenetre_site() == nullptr);
    QCOMPARE(etat_principal().mode_travail, mode::sans_site);
    // The start page chosen goes with the opening: the next site starts on
    // its own.
    QVERIFY(crochets_modes().page_depart().isEmpty());
    QVERIFY(etat_fenetre_site().chemin_page_depart.isEmpty());
    QVERIFY(!QFileInfo::exists(plante));
    QVERIFY(!p().Toolbar_tabstrip.bouton(1)->isChecked());
    QVERIFY(p().Toolbar_tabstrip.bouton(1)->isEnabled());
    QVERIFY(p().mnu_quitter->isEnabled());
    // init() does not reset these hooks, so they are emptied here for the tests that follow.
    crochets_modes() = CrochetsModes{};
  }

  // ---- Next ----

  void nextScansAndShowsTheProcessingWindow_data() {
    QTest::addColumn<QPoint>("place");
    QTest::addColumn<QPoint>("traitement");
    // At 15 twips to the pixel, (20, 10) is (300, 150), too near the corner, and the processing
    // window goes to (1000, 1000). In the next row (100, 80) is (1500, 1200), which is passed on
    // unchanged.
    QTest::newRow("left 300: at (1000, 1000)") << QPoint(20, 10) << QPoint(1000, 1000);
    QTest::newRow("left 1500, top 1200: there") << QPoint(100, 80) << QPoint(1500, 1200);
  }

  void nextScansAndShowsTheProcessingWindow() {
    QFETCH(QPoint, place);
    QFETCH(QPoint, traitement);
    ServicesFenetreSite& s = services_fenetre_site();
    QString racine_scannee;
    s.scanner_site = [&] {
      // The root is read at the moment of the scan, which shows that it is already set when the
      // scan begins.
      racine_scannee = QString::fromStdString(etat_projet().dossier_site);
      m_journal << QStringLiteral("scanner_site");
      return true;
    };
    s.verifier_ancien_projet = [this] {
      m_journal << QStringLiteral("verifier_ancien_projet");
      return true;
    };
    s.afficher_fenetre_traitement = [this](std::int32_t g, std::int32_t h) {
      m_journal << QStringLiteral("afficher_fenetre_traitement %1 %2").arg(g).arg(h);
    };

    FenetreSite* fenetre = ouvrir();
    fenetre->move(place);
    cliquer_noeud(noeud(m_site));
    cliquer("index.htm");
    // Drops the entries of the two clicks above, so that only those of Next remain to be compared.
    m_occupe.clear();
    QTest::mouseClick(c().command_suivant1, Qt::LeftButton);

    // The scan comes first, then the check for an older project, and the processing window last.
    // It is given the site window's place in twips.
    QCOMPARE(m_journal, QStringList({"scanner_site", "verifier_ancien_projet",
                                     QStringLiteral("afficher_fenetre_traitement %1 %2")
                                         .arg(traitement.x())
                                         .arg(traitement.y())}));
    QCOMPARE(racine_scannee, m_site);
    QCOMPARE(etat_principal().mode_travail, mode::traitement);
    // One busy period covers the whole sequence, not one for each step.
    QCOMPARE(m_occupe, QList<bool>({true, false}));
    // The site window is only hidden. The same object stays alive behind the processing window.
    QVERIFY(fenetre_site() == fenetre);
    QVERIFY(fenetre->isHidden());
    // From here on the start page is named in the working folder and no longer in the site itself.
    QCOMPARE(etat_fenetre_site().chemin_page_depart,
             etat_demarrage().dossier_travail + "/index.htm");
    QVERIFY(p().autoriserliencassora->isEnabled());
    QVERIFY(!p().mnu_aff_pagestrier->isEnabled());
    QVERIFY(!p().mnu_tailledespolices->isEnabled());
    QVERIFY(!p().mnuouvrir->isEnabled());
    QVERIFY(p().StatusBar1->texte_panneau(2).isEmpty());
  }

  void nextWaitsForTheSiteScan() {
    ouvrir();
    cliquer_noeud(noeud(m_site));
    cliquer("index.htm");
    // No scan hook has been provided, so Next must leave the window visible and the mode
    // unchanged.
    QTest::mouseClick(c().command_suivant1, Qt::LeftButton);
    QVERIFY(fenetre_site()->isVisible());
    QCOMPARE(etat_principal().mode_travail, mode::ouverture);
  }

  void failedScanShowsTheMessageAndClosesTheProject() {
    ServicesFenetreSite& s = services_fenetre_site();
    s.scanner_site = [] { return false; };
    // Unloading from this hook happens while the opening flag is still set. This is why the log
    // shows the return to the no-project state and the unloading of the processing window after
    // "fermer_projet".
    s.fermer_projet = [this] {
      m_journal << QStringLiteral("fermer_projet");
      decharger_fenetre_site();
    };
    ouvrir();
    cliquer_noeud(noeud(m_site));
    cliquer("a.htm");
    QString titre, texte;
    // Armed before the click: the message box keeps the click from returning, so nothing after
    // that line could answer it.
    repondre_ok(&titre, &texte);
    QTest::mouseClick(c().command_suivant1, Qt::LeftButton);
    QCOMPARE(titre, QStringLiteral("Cassora"));
    QCOMPARE(texte, QStringLiteral("Read / Write file error. End of this project"));
    QVERIFY(etat_projet().echec_projet);
    QTRY_VERIFY(fenetre_site() == nullptr);
    QCOMPARE(m_journal, QStringList({"fermer_projet", "remettre_mode_sans_site",
                                     "decharger_fenetre_traitement"}));
    QCOMPARE(etat_principal().mode_travail, mode::sans_site);
  }

  // ---- Layout ----

  void keepsItsMinimumSizeAndNeverStaysMinimised() {
    FenetreSite* fenetre = ouvrir();
    // Both sides are asked for below the minimum of 5000 twips.
    fenetre->resize(twips_en_pixels(4000), twips_en_pixels(3000));
    QVERIFY(pixels_en_twips(fenetre->width()) >= 5000);
    QVERIFY(pixels_en_twips(fenetre->height()) >= 5000);
    // The minimum is rounded up to whole pixels and no further: 5000 twips are 333.3 pixels, so
    // 334 pixels, or 5010 twips, still lies under 5015.
    QVERIFY(pixels_en_twips(fenetre->width()) < 5000 + twips_par_pixel);

    // A minimised window must come back by itself, and stay visible.
    fenetre->showMinimized();
    QTRY_VERIFY(!fenetre->isMinimized());
    QVERIFY(fenetre->isVisible());
  }

  void splittersKeepTheirLimitsUnderTheMouse() {
    FenetreSite* fenetre = ouvrir();
    QWidget* s1 = c().splitter1;
    // A reference to the window's own layout, so it shows the new values after each mouse event
    // without being read again.
    const DispositionSite& d = fenetre->disposition();
    QCOMPARE(s1->x(), twips_en_pixels(d.splitter1.gauche));

    // Towards 1000 twips from the left: one move carries it there, the next
    // pulls it back to 1620 and ends the drag.
    souris(s1, QEvent::MouseButtonPress, QPoint(2, 10), Qt::LeftButton);
    // Mouse places are relative to the splitter, so the distance is the target pixel less the
    // splitter's present x. It is negative, towards the left.
    const int vers_1000 = twips_en_pixels(1000) - s1->x();
    souris(s1, QEvent::MouseMove, QPoint(vers_1000, 10), Qt::LeftButton);
    QCOMPARE(d.splitter1.gauche, pixels_en_twips(s1->x()));
    QVERIFY(d.glissement_splitter1);
    souris(s1, QEvent::MouseMove, QPoint(-5, 10), Qt::LeftButton);
    // The limit of 1620 twips is exactly 108 pixels, so going to pixels and back loses nothing.
    QCOMPARE(d.splitter1.gauche, 1620);
    QVERIFY(!d.glissement_splitter1);
    QCOMPARE(s1->x(), twips_en_pixels(1620));
    // The left button is still held, but the drag has ended, so even a move of 200 pixels changes
    // nothing before a new press.
    souris(s1, QEvent::MouseMove, QPoint(200, 10), Qt::LeftButton);
    QCOMPARE(d.splitter1.gauche, 1620);
    souris(s1, QEvent::MouseButtonRelease, QPoint(200, 10), Qt::NoButton);
    // After the release the panes follow the splitter: the tree fills the width up to it, and the
    // list begins on the pixel just after it.
    QCOMPARE(c().TreeView1->width(), twips_en_pixels(1620));
    QCOMPARE(c().ListView2->x(), s1->geometry().right() + 1);

    // The horizontal splitter within 2000 twips of the bottom.
    QWidget* sh = c().splitterH;
    const int hauteur = pixels_en_twips(fenetre->height());
    souris(sh, QEvent::MouseButtonPress, QPoint(10, 2), Qt::LeftButton);
    souris(sh, QEvent::MouseMove, QPoint(10, twips_en_pixels(hauteur - 1000) - sh->y()),
           Qt::LeftButton);
    // As with the vertical splitter, the first move goes past the limit and the next one, whatever
    // its distance, brings the splitter back and ends the drag.
    souris(sh, QEvent::MouseMove, QPoint(10, 0), Qt::LeftButton);
    QVERIFY(!d.glissement_splitterH);
    // It comes to rest 2020 twips above the bottom, 20 more than the limit of 2000, so it no
    // longer lies in the forbidden strip.
    QCOMPARE(d.splitterH.haut, hauteur - 2020);
    souris(sh, QEvent::MouseButtonRelease, QPoint(10, 0), Qt::NoButton);
    QCOMPARE(c().Picture_haut->height(), twips_en_pixels(hauteur - 2020));

    // A resize keeps the new proportion of the height.
    const double proportion = d.proportion_haut;
    // The proportion was copied before this line, so the check uses the value left by the drag.
    // The 90 pixels add 1350 twips to the height.
    fenetre->resize(fenetre->width(), fenetre->height() + 90);
    QCOMPARE(d.Picture_haut.hauteur, arrondi_pair(pixels_en_twips(fenetre->height()) * proportion));
  }

  void germanInterfaceShowsTheWiderCancel() {
    // Set before the window opens, as this test expects Load to place the buttons for the language
    // in force.
    langue_interface = langue_allemand;
    ouvrir();
    QCOMPARE(c().Command_annuler1->geometry(),
             QRect(twips_en_pixels(70), twips_en_pixels(100), twips_en_pixels(1400),
                   twips_en_pixels(hauteur_bouton_site)));
    // Cancel begins at 70 and is 1400 wide, so it ends at 1470. Next follows after a gap of 100
    // twips, at 1570.
    QCOMPARE(c().command_suivant1->geometry().x(), twips_en_pixels(1570));
    QCOMPARE(c().command_suivant1->width(), twips_en_pixels(1100));
  }

  void layoutScreenshot() {
    FenetreSite* fenetre = ouvrir();
    cliquer_noeud(noeud(m_site));
    QTest::mouseClick(c().boutons[2], Qt::LeftButton);
    cliquer("index.htm");
    // The spy starts after the click. Either it sees the load finish within 30 seconds, or the
    // address must already be that of the page.
    QSignalSpy charge(c().WebBrowser11, &QWebEngineView::loadFinished);
    QVERIFY(charge.wait(30000) ||
            c().WebBrowser11->url() == QUrl::fromLocalFile(m_site + "index.htm"));

    // The panes follow one another without overlapping.
    QVERIFY(c().TreeView1->geometry().right() < c().splitter1->x());
    QVERIFY(c().splitter1->geometry().right() < c().ListView2->x());
    QCOMPARE(c().Picture2->x(), c().ListView2->x());
    QVERIFY(c().Picture2->geometry().bottom() < c().ListView2->y());
    QVERIFY(c().Picture1->geometry().bottom() < c().Picture40->y());
    // Looser than the lines above: the upper pane may share one pixel row with the splitter. The
    // lower pane must begin exactly below it.
    QVERIFY(c().Picture_haut->geometry().bottom() < c().splitterH->y() + 1);
    QCOMPARE(c().Picture_bas->y(), c().splitterH->geometry().bottom() + 1);
    QVERIFY(c().WebBrowser11->geometry().bottom() <= c().surface->height());
    QVERIFY(c().Label1001->x() > c().Label1000->geometry().right());

    const QString chemin = QCoreApplication::applicationDirPath() + "/fenetre_site.png";
    QVERIFY(fenetre->grab().save(chemin));
    qInfo("screenshot: %s", qPrintable(chemin));
  }

  // ---- The preview ----

  void previewRequestFilter_data() {
    QTest::addColumn<QUrl>("adresse");
    QTest::addColumn<bool>("permise");
    const QString racine = m_site;
    QTest::newRow("page of the root") << QUrl::fromLocalFile(racine + "a.htm") << true;
    QTest::newRow("file below the root") << QUrl::fromLocalFile(racine + "sub/index.htm") << true;
    QTest::newRow("the blank page") << QUrl::fromLocalFile(page_vierge_fixe()) << true;
    QTest::newRow("file above the root") << QUrl::fromLocalFile(m_bureau + "/dehors.js") << false;
    // The ".." is added to the address as text, so that it is still there when the filter gets the
    // address and has to resolve it.
    QTest::newRow("through .. out of the root")
        << QUrl(QUrl::fromLocalFile(racine).toString() + "../dehors.js") << false;
    // The link lies inside the root but its target does not, so the target must decide. The test
    // function creates this link itself for each row.
    QTest::newRow("link out of the root") << QUrl::fromLocalFile(racine + "lien.js") << false;
    QTest::newRow("missing file") << QUrl::fromLocalFile(racine + "absent.css") << false;
    // The same path as the first row, but with a host name in front, which alone must be enough to
    // refuse it.
    QTest::newRow("file of another machine") << QUrl("file://serveur" + racine + "a.htm") << false;
    QTest::newRow("data") << QUrl("data:text/css,body{}") << true;
    QTest::newRow("qrc") << QUrl("qrc:/textes.tsv") << true;
    QTest::newRow("http") << QUrl("http://127.0.0.1/x.png") << false;
    QTest::newRow("https") << QUrl("https://example.com/") << false;
    QTest::newRow("ws") << QUrl("ws://127.0.0.1/") << false;
    QTest::newRow("ftp") << QUrl("ftp://example.com/a") << false;
    QTest::newRow("blob") << QUrl("blob:file:///x") << false;
  }

  void previewRequestFilter() {
    QFETCH(QUrl, adresse);
    QFETCH(bool, permise);
    // This file has to exist: missing files are refused too, and the rows about it must fail for
    // its place and not for its absence.
    ecrire(m_bureau + "/dehors.js");
    QVERIFY(ecrire_page_vierge());
    // QFile::link fails when the name is already taken, so a link left behind is removed first.
    QFile::remove(m_site + "lien.js");
    QVERIFY(QFile::link(m_bureau + "/dehors.js", m_site + "lien.js"));
    const QStringList permis = {etat_demarrage().dossier_travail, m_site};
    QCOMPARE(requete_apercu_permise(adresse, permis), permise);
    // Left in place, the link would be a ninth entry in the site and break the tests that compare
    // the whole list.
    QFile::remove(m_site + "lien.js");
  }

  void previewRunsScriptsButNeverReachesTheNetwork() {
    // A real server on the local machine counts what arrives. Listening without a port number lets
    // the system pick a free one.
    QTcpServer serveur;
    QVERIFY(serveur.listen(QHostAddress::LocalHost));
    int connexions = 0;
    connect(&serveur, &QTcpServer::newConnection, this, [&] {
      // One signal may stand for several waiting connections, so all of them are taken and
      // counted.
      while (QTcpSocket* s = serveur.nextPendingConnection()) {
        ++connexions;
        s->close();
      }
    });
    const QByteArray reseau = "http://127.0.0.1:" + QByteArray::number(serveur.serverPort());
    // A site of its own beside the main one, so its files do not change the list the other tests
    // expect. The closing '/' is needed by noeud().
    const QString racine = m_bureau + "/apercu/";
    QVERIFY(QDir().mkpath(racine));
    // One script inside the root and one just outside it: the first must run and the second must
    // not, which shows that the filter refuses by place and not by type.
    ecrire(racine + "local.js", "window.localOk = true;");
    ecrire(m_bureau + "/dehors.js", "window.dehors = true;");
    ecrire(racine + "net.htm",
           "<html><head><link rel=stylesheet href='" + reseau +
               "/a.css'>"
               "<script src='local.js'></script><script src='../dehors.js'></script></head>"
               "<body><img src='" +
               reseau + "/x.png'><iframe src='" + reseau +
               "/f.htm'></iframe>"
               "<script>"
               "fetch('" +
               reseau +
               "/fetch').catch(function () {});"
               "try { var x = new XMLHttpRequest(); x.open('GET', '" +
               reseau +
               "/xhr'); x.send(); }"
               " catch (e) {}"
               "try { new WebSocket('ws://127.0.0.1:" +
               QByteArray::number(serveur.serverPort()) +
               "/ws'); } catch (e) {}"
               "try { navigator.sendBeacon('" +
               reseau +
               "/beacon', 'x'); } catch (e) {}"
               "document.title = 'script ' + typeof qt + ' ' + typeof window.RTCPeerConnection;"
               "</script></body></html>");

    ouvrir();
    // Without a web channel the page has no "qt" object, so scripts in the preview get no way into
    // the program. The page's title reports the same from its side.
    QVERIFY(c().WebBrowser11->page()->webChannel() == nullptr);
    QVERIFY(f().profil_apercu()->isOffTheRecord());
    QCOMPARE(c().WebBrowser11->page()->profile(), f().profil_apercu());
    cliquer_noeud(noeud(racine));
    QSignalSpy charge(c().WebBrowser11, &QWebEngineView::loadFinished);
    cliquer("net.htm");
    // The title is set by the last statement of the page's script, so seeing it shows that every
    // network attempt before it was made. The two "undefined" stand for the missing "qt" object
    // and the missing RTCPeerConnection.
    QTRY_COMPARE_WITH_TIMEOUT(c().WebBrowser11->title(),
                              QStringLiteral("script undefined undefined"), 30000);

    // runJavaScript answers later through its callback, so events are processed until the answer
    // comes, for 10 seconds at most. Without an answer the result is an empty QVariant, and the
    // comparison fails.
    auto evaluer = [this](const QString& script) {
      QVariant resultat;
      bool fini = false;
      c().WebBrowser11->page()->runJavaScript(script, [&](const QVariant& v) {
        resultat = v;
        fini = true;
      });
      if (!QTest::qWaitFor([&] { return fini; }, 10000)) qWarning("script not answered");
      return resultat;
    };
    QCOMPARE(evaluer("window.localOk === true"), QVariant(true));
    QCOMPARE(evaluer("typeof window.dehors"), QVariant(QStringLiteral("undefined")));
    // Leaves time for requests still under way to reach the server, as a count taken at once could
    // miss a late connection.
    QTest::qWait(1500);
    QCOMPARE(connexions, 0);
  }

 private:
  QString page_vierge_fixe() { return etat_demarrage().chemin_page_vierge; }
};

int main(int argc, char** argv) {
  // The browser engine refuses its sandbox to the super-user, and tests run
  // without a GPU.
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
  // Qt reads this attribute when the application object is built, so it has to come before the
  // next line.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication application(argc, argv);
  // Created after the application and so destroyed before it, which widgets need. The fixture's
  // temporary folder is removed at that point too.
  TestFenetreSite test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_fenetre_site.moc"
