// The page lists: the status texts, the page pickers filled at the end of
// processing, the page list window's two fills with the text-tag limit, its
// sorting, and the row click (the page shown, the same row twice, Local mode's
// session end, the text size).
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTreeWidget>
#include <QWebEngineView>
#include <QtTest>
#include <memory>

#include "app/core/demarrage_etat.h"
#include "app/core/fiches_fenetres.h"
#include "app/core/preferences.h"
#include "app/core/textes.h"
#include "localmode/core/etat_local.h"
#include "localmode/services_local.h"
#include "mainwindow/barre_etat.h"
#include "mainwindow/crochets_modes.h"
#include "mainwindow/etat_principal.h"
#include "mainwindow/fenetre_principale.h"
#include "mainwindow/services_principaux.h"
#include "site/core/analyse_programme.h"
#include "site/core/pages.h"
#include "styles/style.h"
#include "views/core/etat_vues.h"
#include "views/fenetre_apercu.h"
#include "views/liste_pages.h"
#include "views/services_vues.h"

using namespace cassora;

namespace {

// Page records keep their status as text, so the fixed text goes through std::string here to give
// the very key the lists compare with.
std::string statut(int id) { return texte_fixe(id).toStdString(); }

// One line of a test table. It stays an aggregate so that the tests can write their pages as plain
// brace lists.
struct PageEssai {
  const char* nom;
  int statut;  // fixed text id of the status key, 0 for an unknown key
  // Stored as nombre_balises_texte, the number held against preferences().limite_balises_texte
  // when the list is filled.
  std::int32_t balises;
};

// Replaces the whole global page table, so nothing of the previous test's pages remains. Names
// must differ, since a repeated name would overwrite its index in dico_pages while both records
// stayed in the table.
void remplir_table(const std::vector<PageEssai>& pages) {
  EtatPages& etat = etat_pages();
  etat = EtatPages{};
  for (const PageEssai& p : pages) {
    fiche_page fiche;
    fiche.nom_page = p.nom;
    // An id of 0 gives a text that is no status key, which is how a test gets a page the lists
    // cannot class.
    fiche.statut_page = p.statut != 0 ? statut(p.statut) : std::string("Inconnu");
    fiche.nombre_balises_texte = p.balises;
    fiche.taille_fichier = "1 Ko";
    // The count is read before the record is added, so the index kept under the name is the place
    // the record is about to take. After push_back it would point one too far.
    etat.dico_pages[p.nom] = etat.nombre_pages();
    etat.tableau_pages.push_back(fiche);
  }
}

// Reads the rows from top to bottom as the list orders them, so one comparison checks which rows
// are there and also how they are sorted.
QStringList textes_colonne(const QTreeWidget* liste, int colonne = 0) {
  QStringList textes;
  for (int i = 0; i < liste->topLevelItemCount(); ++i) textes << liste->topLevelItem(i)->text(colonne);
  return textes;
}

// Gives the picker's items and not its current text. A picker can show a message while it has no
// item, and pickers() checks the two apart.
QStringList elements(const QComboBox* combo) {
  QStringList textes;
  for (int i = 0; i < combo->count(); ++i) textes << combo->itemText(i);
  return textes;
}

// Short names for the status ids, to keep the page tables below readable. Any of them can go into
// PageEssai::statut, where 0 is kept for the unknown key.
constexpr int nouveau = id_fixe::statut_nouveau;
constexpr int modifie = id_fixe::statut_modifie;
constexpr int non_modifie = id_fixe::statut_non_modifie;
constexpr int exclu = id_fixe::statut_exclu;
constexpr int sans_texte = id_fixe::statut_sans_texte;
constexpr int avec_frame = id_fixe::statut_avec_frame;

}  // namespace

// One main window, one page list window and one preview serve every test, and the state behind
// them is global. init() resets a part of it; the page table, the style registry and the last
// clicked row are set by the tests that need them.
class TestListePages : public QObject {
  Q_OBJECT

 private:
  // Takes the place of the user's configuration folder, so that settings read or written during
  // the run stay in a folder removed at the end.
  QTemporaryDir m_reglages;
  // Holds real page files, so that a page shown by a row click exists on disk.
  QTemporaryDir m_travail;
  // Held by pointer because the window can only be built once initTestCase() has set the folders
  // and the language, and must go before the test object does.
  std::unique_ptr<FenetrePrincipale> m_fenetre;
  // Names of the Local mode services called, in order. An empty journal proves that the session
  // was not ended.
  QStringList m_journal;

  QTreeWidget* liste() { return fenetre_pages()->liste(); }
  // Null when no row has exactly this name in its first column. The pointer is for use until the
  // next fill: a test that refills the list looks its row up again.
  QTreeWidgetItem* ligne(const QString& nom) {
    const QList<QTreeWidgetItem*> trouvees = liste()->findItems(nom, Qt::MatchExactly, 0);
    return trouvees.isEmpty() ? nullptr : trouvees.first();
  }
  ControlesMenuGeneral& c() { return m_fenetre->controles(); }

 private slots:
  void initTestCase() {
    QVERIFY(m_reglages.isValid());
    QVERIFY(m_travail.isValid());
    // Set before the main window is built, since settings opened earlier would be looked for in
    // the user's own folder.
    qputenv("XDG_CONFIG_HOME", m_reglages.path().toUtf8());
    langue_interface = langue_anglais;
    // These are the names the row click and element tests open. The tests that use other names,
    // such as f.htm or the long path, only look at the lists.
    for (const char* nom : {"a.htm", "B.htm", "c.htm", "d.htm", "e.htm"}) {
      QFile f(m_travail.filePath(QString::fromLatin1(nom)));
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("<html><body><p>x</p></body></html>");
    }
    // The same folder is given twice, as a QString to the startup state and as a std::string to
    // the project state. Both must name it.
    etat_demarrage().dossier_travail = m_travail.path();
    etat_projet().dossier_travail = m_travail.path().toStdString();
    m_fenetre = std::make_unique<FenetrePrincipale>();
    m_fenetre->show();
    // The page list and preview services are registered once the main window exists and before the
    // page list window is loaded. liste() and ligne() rely on that load having succeeded.
    inscrire_services_liste_pages();
    inscrire_services_apercu();
    QVERIFY(charger_fenetre_pages() != nullptr);
  }

  // The page list and preview windows have no owner in this class, so they are deleted by hand,
  // before the main window. Deleting a null pointer does nothing, so this also works when a load
  // failed.
  void cleanupTestCase() {
    delete fenetre_apercu();
    delete fenetre_pages();
    m_fenetre.reset();
  }

  // Runs before each test and each data row. The tag limit is put back because one test sets it to
  // 0, and the mode because another one ends in Local mode.
  void init() {
    m_journal.clear();
    preferences().limite_balises_texte = 5000;
    etat_principal().mode_travail = mode::liste;
    etat_principal().page_courante.clear();
    ServicesLocal& l = services_local();
    // Starting from empty services leaves the session end as the one Local mode service set here,
    // so an entry in the journal can come from nowhere else.
    l = ServicesLocal{};
    l.clore_session_locale = [this] { m_journal << QStringLiteral("clore_session_locale"); };
  }

  // ---- Status texts ----

  void status_texts_data() {
    QTest::addColumn<QString>("cle");
    QTest::addColumn<QString>("texte");
    QTest::newRow("new") << texte_fixe(nouveau) << QStringLiteral("New");
    QTest::newRow("modified") << texte_fixe(modifie) << QStringLiteral("Modified");
    QTest::newRow("not modified") << texte_fixe(non_modifie) << QStringLiteral("Not modified");
    QTest::newRow("excluded") << texte_fixe(exclu) << QStringLiteral("Rejected");
    QTest::newRow("without text") << texte_fixe(sans_texte) << QStringLiteral("Web Page without text");
    // The expected text is taken from the language table instead of being written out, so
    // status_texts() first checks that text 159 is not empty. Without that check two empty texts
    // would compare equal.
    QTest::newRow("with frames") << texte_fixe(avec_frame) << texte_langue(159);
    // Keys compare exactly: a missing trailing blank is another key.
    QTest::newRow("frames, no trailing blank") << texte_fixe(avec_frame).trimmed() << QString();
    QTest::newRow("unknown") << QStringLiteral("Nouvelle") << QString();
    QTest::newRow("empty") << QString() << QString();
  }

  void status_texts() {
    QFETCH(QString, cle);
    QFETCH(QString, texte);
    QVERIFY(!texte_langue(159).isEmpty());
    QCOMPARE(texte_statut_page(cle.toStdString()), texte);
  }

  // ---- Page pickers ----

  void pickers_data() {
    QTest::addColumn<std::vector<PageEssai>>("pages");
    QTest::addColumn<QStringList>("combo2");
    QTest::addColumn<QStringList>("combo3");
    QTest::addColumn<QString>("texte3");
    // Plain character order would put B.htm before a.htm, as capitals come first, so this row
    // proves that case is ignored. It also shows that excluded pages and pages without text still
    // go into Combo2.
    QTest::newRow("no frame pages, names sorted case ignored")
        << std::vector<PageEssai>{{"c.htm", nouveau, 1}, {"a.htm", exclu, 1}, {"B.htm", sans_texte, 1},
                                  {"d.htm", modifie, 1}, {"e.htm", non_modifie, 1}}
        << QStringList{"a.htm", "B.htm", "c.htm", "d.htm", "e.htm"} << QStringList{}
        << QStringLiteral("No HTML pages with frame");
    // The frame pages are given as f2 then f1 and expected as f1 then f2, so the frame picker is
    // sorted too. The last text is empty because it is not compared when Combo3 has items.
    QTest::newRow("frame pages go to the frame picker only")
        << std::vector<PageEssai>{{"f2.htm", avec_frame, 0}, {"a.htm", nouveau, 1}, {"f1.htm", avec_frame, 0}}
        << QStringList{"a.htm"} << QStringList{"f1.htm", "f2.htm"} << QString();
    QTest::newRow("unknown status in no picker")
        << std::vector<PageEssai>{{"x.htm", 0, 1}, {"a.htm", nouveau, 1}} << QStringList{"a.htm"}
        << QStringList{} << QStringLiteral("No HTML pages with frame");
  }

  void pickers() {
    QFETCH(std::vector<PageEssai>, pages);
    QFETCH(QStringList, combo2);
    QFETCH(QStringList, combo3);
    QFETCH(QString, texte3);
    remplir_table(pages);
    remplir_combos_pages();
    QCOMPARE(elements(c().Combo2), combo2);
    QCOMPARE(elements(c().Combo3), combo3);
    // The message is the picker's current text and not an item: the item list was just found
    // empty. With frame pages present the current text is left unchecked.
    if (combo3.isEmpty()) QCOMPARE(c().Combo3->currentText(), texte3);
    QVERIFY(!c().Combo2->isEnabled());
    QVERIFY(!c().Combo3->isEnabled());
  }

  // ---- The page list ----

  void all_pages_leaves_out_pages_over_the_limit() {
    // Each page tests one rule with the limit at 5000: a.htm has 3 tags and B.htm exactly 5000, so
    // both are listed; c.htm has 5001 and is over. The last three are left out for their status,
    // whatever their count.
    remplir_table({{"a.htm", nouveau, 3},
                   {"c.htm", modifie, 5001},
                   {"B.htm", non_modifie, 5000},
                   {"d.htm", exclu, 1},
                   {"e.htm", sans_texte, 0},
                   {"f.htm", avec_frame, 0}});
    remplir_liste_toutes_pages();
    QCOMPARE(textes_colonne(liste()), (QStringList{"a.htm", "B.htm"}));
    QCOMPARE(textes_colonne(liste(), 3), (QStringList{"New", "Not modified"}));
    // The size in the interface language's unit.
    QCOMPARE(textes_colonne(liste(), 1), (QStringList{"1 KB", "1 KB"}));
    // Column 2 has no fixed text to compare with, so the test asks only that it is filled and in
    // lower case.
    QVERIFY(!liste()->topLevelItem(0)->text(2).isEmpty());
    QCOMPARE(liste()->topLevelItem(0)->text(2), liste()->topLevelItem(0)->text(2).toLower());
    // The panel counts the rows listed, here 2, and not the 6 pages of the table.
    QCOMPARE(c().StatusBar1->texte_panneau(3), QStringLiteral("Web Pages : 2"));
    // With the limit 0 no page is over it.
    preferences().limite_balises_texte = 0;
    remplir_liste_toutes_pages();
    // c.htm with its 5001 tags comes back, while d.htm, e.htm and f.htm stay out: lifting the
    // limit does not lift the choice by status.
    QCOMPARE(textes_colonne(liste()), (QStringList{"a.htm", "B.htm", "c.htm"}));
  }

  // A narrow list keeps a path's two ends, the whole path in the tip.
  void long_paths_lose_their_middle() {
    const char* const long_chemin = "dossier/sous_dossier/encore_plus_loin/page_finale.htm";
    const QString chemin = QString::fromLatin1(long_chemin);
    remplir_table({{long_chemin, nouveau, 3}});
    remplir_liste_toutes_pages();
    QCOMPARE(liste()->textElideMode(), Qt::ElideMiddle);
    QTreeWidgetItem* l = ligne(chemin);
    QVERIFY(l);
    QCOMPARE(l->toolTip(0), chemin);
    // The item keeps the whole path and the cut is made when it is drawn, so the test makes the
    // same cut itself, with the list's font and mode and a width of 120 pixels.
    const QString vu = liste()->fontMetrics().elidedText(chemin, liste()->textElideMode(), 120);
    QVERIFY(vu.startsWith(QStringLiteral("dos")) && vu.endsWith(QStringLiteral(".htm")));
  }

  // A style's map has one character for each page, in table order, with 1 where the page uses the
  // style. s1 gives pages 0 and 3, s2 gives 1 and 2; together they name a.htm to d.htm, and d.htm
  // falls out as excluded.
  void pages_of_styles_are_the_union_of_their_maps() {
    remplir_table({{"a.htm", nouveau, 3},
                   {"B.htm", modifie, 9000},
                   {"c.htm", non_modifie, 1},
                   {"d.htm", exclu, 1},
                   {"e.htm", nouveau, 1}});
    RegistreStyles& styles = etat_styles().dico_styles;
    styles.vider();
    // The registry key and NOM carry the leading dot, while the fill below is asked for names
    // without it and also gets an empty name, which adds no page.
    auto ajouter = [&styles](const std::string& nom, const std::string& carte) {
      auto s = std::make_shared<style>();
      s->NOM = nom;
      s->PAGES_01_HTML = carte;
      styles.ajouter_a_la_fin(nom, s);
    };
    ajouter(".s1", "10010");
    ajouter(".s2", "01100");
    ajouter(".s3", "00001");
    liste()->clear();
    // The page over the limit is listed; the excluded page is not; s3 is
    // not asked for.
    remplir_liste_pages_styles({"s1", "s2", ""});
    QCOMPARE(textes_colonne(liste()), (QStringList{"a.htm", "B.htm", "c.htm"}));
  }

  // The map "011" lists B.htm and c.htm. A current page among them is kept, here c.htm; a.htm is
  // not among them, so the first row, B.htm, takes its place in the state and in the preview.
  void element_pages_keep_or_choose_the_current_page() {
    remplir_table({{"a.htm", nouveau, 3}, {"B.htm", modifie, 1}, {"c.htm", non_modifie, 1}});
    RegistreStyles& styles = etat_styles().dico_styles;
    styles.vider();
    auto s = std::make_shared<style>();
    s->NOM = ".s1";
    s->PAGES_01_HTML = "011";
    styles.ajouter_a_la_fin(".s1", s);

    etat_principal().page_courante = QStringLiteral("c.htm");
    afficher_pages_element({"s1"});
    QCOMPARE(etat_principal().page_courante, QStringLiteral("c.htm"));
    QCOMPARE(liste()->currentItem()->text(0), QStringLiteral("c.htm"));
    QCOMPARE(fenetre_apercu()->legende(), QStringLiteral("c.htm"));

    etat_principal().page_courante = QStringLiteral("a.htm");
    afficher_pages_element({"s1"});
    QCOMPARE(etat_principal().page_courante, QStringLiteral("B.htm"));
    QCOMPARE(fenetre_apercu()->legende(), QStringLiteral("B.htm"));
    QCOMPARE(c().StatusBar1->texte_panneau(3), QStringLiteral("Web Pages : 2"));

    // An element whose styles no listed page uses: said, and the project,
    // the current page and the program go on.
    s->PAGES_01_HTML = "000";
    QString message;
    // The message box keeps afficher_pages_element() from returning, so the click that closes it
    // must be planned beforehand and runs from the box's own event loop. The captured message is
    // still alive then, because this function is waiting in that call.
    QTimer::singleShot(50, [&message] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() != u"modale_msgbox" || !w->isVisible()) continue;
        message = w->findChild<QLabel*>(QStringLiteral("Label1"))->text();
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
      }
    });
    afficher_pages_element({"s1"});
    QCOMPARE(message, QStringLiteral("No page of the site uses the styles of this element."));
    QCOMPARE(etat_principal().page_courante, QStringLiteral("B.htm"));
    QCOMPARE(fenetre_apercu()->legende(), QStringLiteral("B.htm"));
    // The project's working folder must still be there: finding no page is not treated as an error
    // that ends the project.
    QVERIFY(QFile::exists(etat_demarrage().dossier_travail));
  }

  // The click handler is called directly, without a mouse. There is one order for the whole list:
  // clicks on column 0 give descending then ascending, and the click on column 3 turns it to
  // descending again, hence "Not modified", "New", "Modified".
  void column_clicks_turn_the_order_over() {
    remplir_table({{"a.htm", nouveau, 3}, {"B.htm", modifie, 1}, {"c.htm", non_modifie, 1}});
    remplir_liste_toutes_pages();
    FenetrePages* f = fenetre_pages();
    QCOMPARE(textes_colonne(liste()), (QStringList{"a.htm", "B.htm", "c.htm"}));
    f->ListView2_ColumnClick(0);
    QCOMPARE(textes_colonne(liste()), (QStringList{"c.htm", "B.htm", "a.htm"}));
    f->ListView2_ColumnClick(0);
    QCOMPARE(textes_colonne(liste()), (QStringList{"a.htm", "B.htm", "c.htm"}));
    // Another column turns the order over too, whichever it is.
    f->ListView2_ColumnClick(3);
    QCOMPARE(liste()->sortColumn(), 3);
    QCOMPARE(textes_colonne(liste(), 3), (QStringList{"Not modified", "New", "Modified"}));
  }

  // Index 0 stands for the plain list and 1 for the details, in the menu and in the window's bars
  // alike. Each view must set the header, the columns and both marks, so the second call also
  // checks that the first mark is gone.
  void views_follow_buttons_and_menu() {
    vue_details_pages();
    QVERIFY(!liste()->isHeaderHidden());
    QVERIFY(!liste()->isColumnHidden(3));
    QVERIFY(c().mnu_aff_pagestrierLIS[1]->isChecked());
    QVERIFY(fenetre_pages()->barre_vue(1)->actions().first()->isChecked());
    vue_liste_pages();
    QVERIFY(liste()->isHeaderHidden());
    QVERIFY(liste()->isColumnHidden(1));
    QVERIFY(c().mnu_aff_pagestrierLIS[0]->isChecked());
    QVERIFY(!c().mnu_aff_pagestrierLIS[1]->isChecked());
    QVERIFY(fenetre_pages()->barre_vue(0)->actions().first()->isChecked());
  }

  // ---- Row click ----

  void row_click_shows_the_page_once() {
    remplir_table({{"a.htm", nouveau, 3}, {"B.htm", modifie, 1}});
    remplir_liste_toutes_pages();
    // The last clicked row is global and could still be B.htm from another test, which would make
    // the first click do nothing.
    etat_liste_pages().derniere_page_cliquee.clear();
    for (QAction* taille : c().gm44) taille->setChecked(false);
    // A known starting level, different from the 4 expected at the end, shows whether a click
    // changed it.
    etat_apercu().niveau_texte = 2;
    FenetrePages* f = fenetre_pages();
    QTreeWidgetItem* b = ligne(QStringLiteral("B.htm"));
    f->ListView2_ItemClick(b);
    QCOMPARE(etat_principal().page_courante, QStringLiteral("B.htm"));
    QCOMPARE(fenetre_apercu()->legende(), QStringLiteral("B.htm"));
    QCOMPARE(etat_vues().recharger_apercu, std::int16_t(-1));
    // No text size checked: the size is left as it is.
    QCOMPARE(etat_apercu().niveau_texte, std::int16_t(2));
    // The same row again, its page still shown, does nothing.
    etat_vues().recharger_apercu = 0;
    // The flag was set to 0 just before, so a click that acted would be seen as -1.
    f->ListView2_ItemClick(b);
    QCOMPARE(etat_vues().recharger_apercu, std::int16_t(0));
    // Another page shown by other means: the row shows its page again.
    etat_principal().page_courante = QStringLiteral("a.htm");
    f->ListView2_ItemClick(b);
    QCOMPARE(etat_vues().recharger_apercu, std::int16_t(-1));
    QCOMPARE(etat_principal().page_courante, QStringLiteral("B.htm"));
    // A list filled again forgets the row: a click on it acts.
    etat_vues().recharger_apercu = 0;
    remplir_liste_toutes_pages();
    b = ligne(QStringLiteral("B.htm"));
    f->ListView2_ItemClick(b);
    QCOMPARE(etat_vues().recharger_apercu, std::int16_t(-1));
    // Another row, with the largest text size checked.
    c().gm44[0]->setChecked(true);
    // Entry 0 of gm44 corresponds to level 4 in the preview. The click applies the size although
    // the entry was checked by code and not through the menu.
    f->ListView2_ItemClick(ligne(QStringLiteral("a.htm")));
    QCOMPARE(etat_apercu().niveau_texte, std::int16_t(4));
    QVERIFY(m_journal.isEmpty());
  }

  void row_click_in_local_mode_ends_the_session() {
    remplir_table({{"a.htm", nouveau, 3}, {"B.htm", modifie, 1}});
    remplir_liste_toutes_pages();
    etat_liste_pages().derniere_page_cliquee.clear();
    etat_principal().mode_travail = mode::local;
    // Set here so that the result does not depend on what an earlier test left in the Local mode
    // state.
    etat_local().page_locale_modifiee = 0;
    fenetre_pages()->ListView2_ItemClick(ligne(QStringLiteral("B.htm")));
    QCOMPARE(etat_principal().page_courante, QStringLiteral("B.htm"));
    // Comparing the whole journal proves that the session is ended exactly once.
    QCOMPARE(m_journal, QStringList{"clore_session_locale"});
  }
};

// Written out in place of QTEST_MAIN because the browser flags and the shared OpenGL contexts have
// to be set before the application object exists.
int main(int argc, char** argv) {
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication application(argc, argv);
  // Declared after the application, so it is destroyed first and no widget it still holds outlives
  // the application.
  TestListePages test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_liste_pages.moc"
