// The file list of a folder in the site window, on fixture folders.
#include <sys/stat.h>
#include <utime.h>

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

#include "app/core/textes.h"
#include "site/liste_fichiers_site.h"
#include "site/outils_listes.h"

using namespace cassora;

namespace {

// The QVERIFY checks here return from this helper alone, so a failure is recorded but the calling
// test carries on. The time is set last, with the file still open, because setFileTime needs an
// open file and the resize would otherwise replace the date with the current one.
void creer(const QString& chemin, qint64 taille, const QDateTime& modifie = {}) {
  QFile f(chemin);
  QVERIFY(f.open(QIODevice::WriteOnly));
  QVERIFY(f.resize(taille));
  if (modifie.isValid()) QVERIFY(f.setFileTime(modifie, QFileDevice::FileModificationTime));
}

// QFile can't open a folder, so its date goes through utime, in whole seconds, for access and
// modification alike. Adding or removing an entry in the folder afterwards would change the date
// again.
void dater_dossier(const QString& chemin, const QDateTime& modifie) {
  const utimbuf temps{modifie.toSecsSinceEpoch(), modifie.toSecsSinceEpoch()};
  QCOMPARE(utime(QFile::encodeName(chemin).constData(), &temps), 0);
}

// Noon is far from both midnights, so the day shown stays the day given.
QDateTime midi(int annee, int mois, int jour) {
  return QDateTime(QDate(annee, mois, jour), QTime(12, 0), Qt::LocalTime);
}

// The shown texts of one column, row by row.
QStringList colonne(const ListeFichiersSite& liste, int c) {
  QStringList textes;
  const ModeleListeSite* m = liste.modele();
  for (int r = 0; r < m->rowCount(); ++r) textes << m->index(r, c).data().toString();
  return textes;
}

}  // namespace

// Each test lists real folders through a fresh ListeFichiersSite and compares what its model,
// status text and paths then say. init rebuilds the same three-entry site before every test, while
// the temporary folder itself lives as long as the test object, so tests that make other folders
// empty them first. The folder paths end in a slash, which lets names be appended directly.
class TestListeFichiersSite : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void listsFilesAndFoldersWithTheirSizesTypesAndDates();
  void sizesFollowTheFrenchLocale();
  void selectedItemReachesTheRealFile();
  void hiddenAndSpecialEntriesNeverAppear();
  void vanishedEntryIsSkipped();
  void upListsTheParentFolder();
  void sortSettingsCarryOverToTheNextFolder();
  void columnFitOnlyInDetailsView();
  void tenThousandFilesListedWithoutYielding();

 private:
  QTemporaryDir m_temp;
  QString m_site;
};

void TestListeFichiersSite::init() {
  // Language and default locale are process-wide and one test switches both to French, so they are
  // set again before every test.
  langue_interface = langue_anglais;
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  QVERIFY(m_temp.isValid());
  m_site = m_temp.path() + "/site/";
  // Earlier tests leave things here, such as grand.htm, a.htm or Images/pages, which would change
  // the row counts.
  QDir(m_site).removeRecursively();
  QVERIFY(QDir().mkpath(m_site + "Images"));
  creer(m_site + "Index.HTM", 1200, midi(2008, 3, 5));
  creer(m_site + "logo.gif", 500, midi(2010, 12, 31));
  dater_dossier(m_site + "Images", midi(2001, 1, 2));
}

void TestListeFichiersSite::cleanup() { QLocale::setDefault(QLocale::c()); }

void TestListeFichiersSite::listsFilesAndFoldersWithTheirSizesTypesAndDates() {
  ListeFichiersSite liste;
  // The spy is attached before the listing, since it records only later signals; one signal is
  // expected for the whole fill, not one per row.
  QSignalSpy statut(&liste, &ListeFichiersSite::statut_change);
  liste.lister_dossier_site(m_site);

  QCOMPARE(liste.dossier_liste_site(), m_site);
  QCOMPARE(colonne(liste, 0), (QStringList{"Images", "Index.HTM", "logo.gif"}));
  // Sizes in the interface language's unit.
  QCOMPARE(colonne(liste, 1), (QStringList{"", "2 KB", "1 KB"}));
  QCOMPARE(colonne(liste, 2), (QStringList{"folder", "html document", "gif image"}));
  // Day comes before month even under the United States locale set by init: 05/03/2008 is 5 March.
  QCOMPARE(colonne(liste, 3), (QStringList{"02/01/2001", "05/03/2008", "31/12/2010"}));
  QCOMPARE(liste.texte_statut(), QString("Files and Folders : 3"));
  QCOMPARE(statut.count(), 1);
  QCOMPARE(statut.at(0).at(0).toString(), QString("Files and Folders : 3"));
  // Sorting is on after this listing because the folder holds a sub-folder; a first listing
  // without one leaves it off.
  QVERIFY(liste.modele()->tri_actif());
  const QStringList entetes = {"Name", "Size", "Type", "Modified"};
  for (int c = 0; c < 4; ++c) {
    QCOMPARE(liste.modele()->headerData(c, Qt::Horizontal).toString(), entetes[c]);
  }
}

void TestListeFichiersSite::sizesFollowTheFrenchLocale() {
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  langue_interface = langue_francais;
  // Sizes count 1000 bytes to the unit and round up: 1234567 gives 1234.567, shown as 1 235, where
  // 1024 would give 1206. No date is passed, so this file's date is the current one and only row
  // 2, Index.HTM, has its date checked.
  creer(m_site + "grand.htm", 1234567);
  ListeFichiersSite liste;
  liste.lister_dossier_site(m_site);
  // The French separator is a special space that depends on Qt's locale data, so it is asked for
  // rather than written out.
  const QString separateur = QLocale(QLocale::French).groupSeparator();
  // Case is ignored and folders are mixed with files: by character code, "Images" would come
  // before "grand.htm".
  QCOMPARE(colonne(liste, 0), (QStringList{"grand.htm", "Images", "Index.HTM", "logo.gif"}));
  QCOMPARE(colonne(liste, 1), (QStringList{"1" + separateur + "235 Ko", "", "2 Ko", "1 Ko"}));
  QCOMPARE(colonne(liste, 3).at(2), QString("05/03/2008"));
  QCOMPARE(liste.texte_statut(), texte_langue(852) + "4");
}

void TestListeFichiersSite::selectedItemReachesTheRealFile() {
  ListeFichiersSite liste;
  liste.lister_dossier_site(m_site);
  const QModelIndex index = liste.modele()->index(1, 0);
  // The name as on disk, as "Start Page:" shows it.
  QCOMPARE(index.data().toString(), QString("Index.HTM"));
  liste.vue_detaillee()->selectionModel()->select(
      index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  QCOMPARE(liste.chemin_selectionne(), m_site + "Index.HTM");
  QVERIFY(QFile::exists(liste.chemin_selectionne()));
  // An element's path has no final slash even for a folder, unlike the path of the listed folder.
  QCOMPARE(liste.chemin_element(liste.modele()->index(0, 0)), m_site + "Images");
  QVERIFY(liste.element_est_dossier(liste.modele()->index(0, 0)));
  QVERIFY(!liste.element_est_dossier(index));
}

void TestListeFichiersSite::hiddenAndSpecialEntriesNeverAppear() {
  const QString dossier = m_temp.path() + "/caches/";
  QDir(dossier).removeRecursively();
  QVERIFY(QDir().mkpath(dossier + ".git"));
  creer(dossier + ".htaccess", 10);
  // A named pipe is neither a file nor a folder. mkfifo fails on an existing name, which is one
  // reason the folder is emptied first.
  QCOMPARE(mkfifo(QFile::encodeName(dossier + "tube").constData(), 0600), 0);
  // The target "absent" is never created, so the link leads nowhere.
  QFile::link(dossier + "absent", dossier + "lien_casse");

  ListeFichiersSite liste;
  liste.lister_dossier_site(dossier);
  QCOMPARE(liste.modele()->rowCount(), 0);
  QCOMPARE(liste.texte_statut(), QString("Files and Folders : 0"));
}

void TestListeFichiersSite::vanishedEntryIsSkipped() {
  ListeFichiersSite liste;
  liste.lister_dossier_site(m_site);
  // The texts are supplied by the caller, but the name is still looked up in the listed folder:
  // with no such file on disk the call answers false and adds no row.
  QVERIFY(!liste.ajouter_entree_liste_site("parti.htm", "01/01/2000", "1 Ko", true));
  QCOMPARE(liste.modele()->rowCount(), 3);
  // An entry that is there is added in its sorted place.
  creer(m_site + "a.htm", 1);
  QVERIFY(liste.ajouter_entree_liste_site("a.htm", "01/01/2000", "1 Ko", true));
  QCOMPARE(colonne(liste, 0), (QStringList{"a.htm", "Images", "Index.HTM", "logo.gif"}));
}

void TestListeFichiersSite::upListsTheParentFolder() {
  QVERIFY(QDir().mkpath(m_site + "Images/pages"));
  ListeFichiersSite liste;
  liste.lister_dossier_site(m_site + "Images/pages/");
  QCOMPARE(liste.modele()->rowCount(), 0);
  liste.remonter_liste_site();
  // Going up keeps the final slash, so the result can serve as the next listed folder.
  QCOMPARE(liste.dossier_liste_site(), m_site + "Images/");
  QCOMPARE(colonne(liste, 0), QStringList{"pages"});
  liste.remonter_liste_site();
  QCOMPARE(liste.dossier_liste_site(), m_site);
  QCOMPARE(liste.modele()->rowCount(), 3);

  ListeFichiersSite racine;
  // The root has no parent, so going up from it leaves an empty folder path.
  racine.definir_dossier_liste_site("/");
  racine.remonter_liste_site();
  QCOMPARE(racine.dossier_liste_site(), QString());
}

void TestListeFichiersSite::sortSettingsCarryOverToTheNextFolder() {
  const QString fichiers = m_temp.path() + "/fichiers/";
  QDir(fichiers).removeRecursively();
  QVERIFY(QDir().mkpath(fichiers));
  // The files are created out of order and with mixed case: by character code "B.htm" would come
  // first, by creation "c.htm".
  for (const char* nom : {"c.htm", "a.htm", "B.htm"}) creer(fichiers + nom, 1);

  // Never sorted: the files come in name order, sorting stays off.
  ListeFichiersSite neuve;
  neuve.lister_dossier_site(fichiers);
  QCOMPARE(colonne(neuve, 0), (QStringList{"a.htm", "B.htm", "c.htm"}));
  QVERIFY(!neuve.modele()->tri_actif());

  // Sorted once, descending by a header click: a folder without
  // sub-folders keeps that order; one with sub-folders sorts ascending.
  ListeFichiersSite liste;
  liste.lister_dossier_site(m_site);
  liste.modele()->definir_tri(ModeleListeSite::colonne_nom, Qt::DescendingOrder, true);
  // Descending order reverses the whole list, so the folder comes last instead of staying grouped
  // at the top.
  QCOMPARE(colonne(liste, 0), (QStringList{"logo.gif", "Index.HTM", "Images"}));
  liste.lister_dossier_site(fichiers);
  QCOMPARE(colonne(liste, 0), (QStringList{"c.htm", "B.htm", "a.htm"}));
  liste.lister_dossier_site(m_site);
  QCOMPARE(colonne(liste, 0), (QStringList{"Images", "Index.HTM", "logo.gif"}));
}

void TestListeFichiersSite::columnFitOnlyInDetailsView() {
  ListeFichiersSite liste;
  liste.resize(600, 300);
  liste.show();
  liste.lister_dossier_site(m_site);
  QHeaderView* entete = liste.vue_detaillee()->header();
  // A stretched last column would fill the free width, and the style's minimum width could exceed
  // 5 pixels; both are lifted so that resizeSection really gives 5 everywhere.
  entete->setStretchLastSection(false);
  entete->setMinimumSectionSize(1);
  for (int c = 0; c < 4; ++c) entete->resizeSection(c, 5);

  liste.definir_vue_details(false);
  // Outside the details view the fit must leave the widths alone; the same call after the switch
  // must widen every column.
  ajuster_colonnes_liste_site(liste);
  for (int c = 0; c < 4; ++c) QCOMPARE(entete->sectionSize(c), 5);

  liste.definir_vue_details(true);
  ajuster_colonnes_liste_site(liste);
  for (int c = 0; c < 4; ++c) QVERIFY2(entete->sectionSize(c) > 5, qPrintable(QString::number(c)));
}

void TestListeFichiersSite::tenThousandFilesListedWithoutYielding() {
  const QString grand = m_temp.path() + "/grand/";
  QDir(grand).removeRecursively();
  // The sub-folder accounts for the 10001st row.
  QVERIFY(QDir().mkpath(grand + "sous_dossier"));
  for (int i = 0; i < 10000; ++i) {
    // Padding to five digits gives page00000.htm to page09999.htm. Each file closes at the end of
    // its turn, so open handles don't pile up.
    QFile f(grand + QStringLiteral("page%1.htm").arg(i, 5, 10, QLatin1Char('0')));
    QVERIFY(f.open(QIODevice::WriteOnly));
  }

  ListeFichiersSite liste;
  liste.resize(800, 600);
  liste.definir_vue_details(true);
  liste.show();
  // Waiting here runs the event loop, so it has to come before the timer is set; the fill then
  // happens with the window on screen.
  QVERIFY(QTest::qWaitForWindowExposed(&liste));

  bool evenement_traite = false;
  // A zero timer fires at the next pass of the event loop. If the flag is still false after the
  // listing, the fill ran in one go without processing events.
  QTimer::singleShot(0, &liste, [&] { evenement_traite = true; });
  liste.lister_dossier_site(grand);
  QVERIFY2(!evenement_traite, "the fill went back to the event loop");
  QCOMPARE(liste.modele()->rowCount(), 10001);
  QCOMPARE(liste.texte_statut(), QString("Files and Folders : 10001"));
}

QTEST_MAIN(TestListeFichiersSite)
#include "tst_liste_fichiers_site.moc"
