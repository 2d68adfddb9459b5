// The folder trees of the site and save-as windows, on a fixture of folders
// passed as the tree's roots (never the machine's own desktop).
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "app/core/textes.h"
#include "site/arbre_dossiers.h"

using namespace cassora;

namespace {

// Keeps the children's order. A placeholder would show up as an empty string, so comparing the
// whole list also proves that it is gone.
QStringList textes_enfants(const QTreeWidgetItem* noeud) {
  QStringList textes;
  for (int i = 0; i < noeud->childCount(); ++i) textes << noeud->child(i)->text(0);
  return textes;
}

// The comparison respects case, which lets a test tell "Images" from "images". Returns the first
// match, or null when there is none.
QTreeWidgetItem* enfant(const QTreeWidgetItem* noeud, const QString& texte) {
  for (int i = 0; i < noeud->childCount(); ++i) {
    if (noeud->child(i)->text(0) == texte) return noeud->child(i);
  }
  return nullptr;
}

// Every entry below a folder with its modification time.
QMap<QString, QDateTime> releve(const QString& dossier) {
  // The folder passed in is not itself an entry. A file created and then deleted during browsing
  // still shows, because it changes the modification time of the folder that held it.
  QMap<QString, QDateTime> etat;
  QDirIterator it(dossier, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    etat.insert(it.filePath(), it.fileInfo().lastModified());
  }
  return etat;
}

}  // namespace

// Qt Test calls init() before each test, so every test starts from the same folders whatever the
// one before added or changed.
class TestArbreDossiers : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void rootsComeInTheirOrderAndHiddenFoldersNeverAppear();
  void saveAsTreeOffersOnlyLocalAndNetworkVolumes();
  void siteKeysAreCapitalsButNodesKeepTheRealFolder();
  void foldersDifferingOnlyByCaseBothAppear();
  void placeholderOnlyWhereSubFoldersMayBe();
  void expandingTwiceAddsNoDuplicateAndNewFoldersComeLast();
  void desktopNodeNeverCollapsesAndIsListedOnce();
  void desktopInsideHomeAppearsOnlyAsTheRoot();
  void homeFolderStandsForAMissingDesktop();
  void saveAsBrowsingLeavesEveryFolderUntouched();
  void saveAsTreeLeavesOutFoldersThatCannotTakeAFile();
  void readingAKeyBack_data();
  void readingAKeyBack();

 private:
  RacinesArbre racines() const;
  // Lives as long as the test object, so all the tests share it and init() has to empty m_moi
  // itself.
  QTemporaryDir m_temp;
  QString m_moi;
};

void TestArbreDossiers::init() {
  // The labels "Desktop" and "Computer" depend on this global, so it is set before any tree is
  // filled.
  langue_interface = langue_anglais;
  QVERIFY(m_temp.isValid());
  m_moi = m_temp.path() + "/moi";
  QDir(m_moi).removeRecursively();
  // "abc" has no sub-folder and "ABD" has one, which decides the expand button. Their mixed case
  // shows the sort order, and ".cache" must stay hidden.
  for (const char* d : {"Desktop/abc", "Desktop/ABD/x", "Desktop/b", "Desktop/.cache/y",
                        "Documents", "vol/sub", "usb"}) {
    QVERIFY(QDir().mkpath(m_moi + "/" + d));
  }
  // A plain file beside the folders, which no expected list contains.
  QFile f(m_moi + "/vide.txt");
  QVERIFY(f.open(QIODevice::WriteOnly));
}

// The volumes lie inside the home folder, so "vol" and "usb" can be reached both as drives and as
// children of "moi".
RacinesArbre TestArbreDossiers::racines() const {
  return {m_moi + "/Desktop",
          m_moi,
          {{m_moi + "/vol", GenreVolume::local}, {m_moi + "/usb", GenreVolume::amovible}}};
}

void TestArbreDossiers::rootsComeInTheirOrderAndHiddenFoldersNeverAppear() {
  ArbreDossiers arbre(ArbreCible::site);
  arbre.remplir_arbre_dossiers(racines());

  QCOMPARE(arbre.topLevelItemCount(), 1);
  QTreeWidgetItem* bureau = arbre.topLevelItem(0);
  QCOMPARE(bureau, arbre.noeud_sommet_arbre());
  QCOMPARE(bureau->text(0), QString("Desktop"));
  // The two fixed nodes come first, then the folders sorted without regard to case; a sort by
  // character code would put "ABD" before "abc".
  QCOMPARE(textes_enfants(bureau), (QStringList{"moi", "Computer", "abc", "ABD", "b"}));
  QVERIFY(bureau->isExpanded());
  QVERIFY(arbre.noeud_ordinateur()->isExpanded());
  // Volumes show their full path and keep the order they were given in, "vol" before "usb".
  QCOMPARE(textes_enfants(arbre.noeud_ordinateur()), (QStringList{m_moi + "/vol", m_moi + "/usb"}));
}

void TestArbreDossiers::saveAsTreeOffersOnlyLocalAndNetworkVolumes() {
  ArbreDossiers arbre(ArbreCible::enregistrer_sous);
  RacinesArbre r = racines();
  // "Documents" serves as a network volume and is kept. The removable "usb" and the memory volume
  // are left out.
  r.volumes.push_back({m_moi + "/Documents", GenreVolume::reseau});
  r.volumes.push_back({"/proc", GenreVolume::memoire});
  arbre.remplir_arbre_dossiers(r);
  QCOMPARE(textes_enfants(arbre.noeud_ordinateur()),
           (QStringList{m_moi + "/vol", m_moi + "/Documents"}));
  // A volume keeps its key as built and gets its expand button unread.
  QTreeWidgetItem* vol = arbre.noeud_ordinateur()->child(0);
  QCOMPARE(arbre.cle_noeud(vol), m_moi + "/vol/");
  QCOMPARE(vol->childCount(), 1);
  QVERIFY(vol->child(0)->text(0).isEmpty());
}

void TestArbreDossiers::siteKeysAreCapitalsButNodesKeepTheRealFolder() {
  ArbreDossiers site(ArbreCible::site);
  site.remplir_arbre_dossiers(racines());
  QTreeWidgetItem* abd = enfant(site.noeud_sommet_arbre(), "ABD");
  QVERIFY(abd);
  // A key is the branch prefix, the path and a closing slash. Capitals lose the real spelling on a
  // case-sensitive disk, so dossier_noeud() must give the folder separately.
  const QString cle = "varn1" + m_moi + "/Desktop/ABD/";
  QCOMPARE(site.cle_noeud(abd), cle.toUpper());
  QCOMPARE(site.dossier_noeud(abd), m_moi + "/Desktop/ABD/");
  QVERIFY(QFileInfo(site.dossier_noeud(abd)).isDir());
  QCOMPARE(site.trouver_noeud(cle.toUpper()), abd);
  QCOMPARE(site.trouver_noeud(cle), abd);
  QCOMPARE(site.cle_noeud(site.noeud_ordinateur()), QString("COMPUTER"));
  QVERIFY(site.dossier_noeud(site.noeud_ordinateur()).isEmpty());

  ArbreDossiers enregistrer(ArbreCible::enregistrer_sous);
  enregistrer.remplir_arbre_dossiers(racines());
  QTreeWidgetItem* abd2 = enfant(enregistrer.noeud_sommet_arbre(), "ABD");
  QCOMPARE(enregistrer.cle_noeud(abd2), cle);
  // Keys keep their case in this tree, so a lookup in capitals finds nothing, unlike in the site
  // tree.
  QCOMPARE(enregistrer.trouver_noeud(cle.toUpper()), nullptr);
  QCOMPARE(enregistrer.trouver_noeud(cle), abd2);
}

// In capitals both folders have the same key, ending in /DESKTOP/IMAGES/, yet neither may be
// dropped. The test needs a file system that tells case apart.
void TestArbreDossiers::foldersDifferingOnlyByCaseBothAppear() {
  QVERIFY(QDir().mkpath(m_moi + "/Desktop/Images"));
  QVERIFY(QDir().mkpath(m_moi + "/Desktop/images"));
  ArbreDossiers arbre(ArbreCible::site);
  arbre.remplir_arbre_dossiers(racines());
  QTreeWidgetItem* grand = enfant(arbre.noeud_sommet_arbre(), "Images");
  QTreeWidgetItem* petit = enfant(arbre.noeud_sommet_arbre(), "images");
  QVERIFY(grand && petit && grand != petit);
  QCOMPARE(arbre.dossier_noeud(grand), m_moi + "/Desktop/Images/");
  QCOMPARE(arbre.dossier_noeud(petit), m_moi + "/Desktop/images/");
}

void TestArbreDossiers::placeholderOnlyWhereSubFoldersMayBe() {
  ArbreDossiers arbre(ArbreCible::site);
  arbre.remplir_arbre_dossiers(racines());
  QTreeWidgetItem* bureau = arbre.noeud_sommet_arbre();
  QCOMPARE(enfant(bureau, "abc")->childCount(), 0);
  QTreeWidgetItem* abd = enfant(bureau, "ABD");
  QCOMPARE(abd->childCount(), 1);
  QVERIFY(abd->child(0)->text(0).isEmpty());
  QCOMPARE(arbre.genre_noeud(abd->child(0)), ArbreDossiers::GenreNoeud::factice);

  // A volume without folders: expanding it removes the placeholder only.
  QTreeWidgetItem* usb = arbre.noeud_ordinateur()->child(1);
  // A volume gets its placeholder without being read first, so even the empty "usb" has one.
  QCOMPARE(usb->childCount(), 1);
  usb->setExpanded(true);
  QCOMPARE(usb->childCount(), 0);
}

void TestArbreDossiers::expandingTwiceAddsNoDuplicateAndNewFoldersComeLast() {
  ArbreDossiers arbre(ArbreCible::site);
  arbre.remplir_arbre_dossiers(racines());
  QTreeWidgetItem* abd = enfant(arbre.noeud_sommet_arbre(), "ABD");
  abd->setExpanded(true);
  QCOMPARE(textes_enfants(abd), QStringList{"x"});
  // Qt signals an expansion only when the state changes, so the node must be collapsed before it
  // can be read again.
  abd->setExpanded(false);
  QVERIFY(QDir().mkpath(m_moi + "/Desktop/ABD/a_new"));
  abd->setExpanded(true);
  // Nodes already present stay where they are: "a_new" is added after "x" although it sorts before
  // it.
  QCOMPARE(textes_enfants(abd), (QStringList{"x", "a_new"}));
  abd->setExpanded(false);
  abd->setExpanded(true);
  QCOMPARE(textes_enfants(abd), (QStringList{"x", "a_new"}));
  // The children of a drive branch carry no prefix.
  QTreeWidgetItem* vol = arbre.noeud_ordinateur()->child(0);
  vol->setExpanded(true);
  QCOMPARE(textes_enfants(vol), QStringList{"sub"});
  QCOMPARE(arbre.cle_noeud(vol->child(0)), (m_moi + "/vol/sub/").toUpper());
}

void TestArbreDossiers::desktopNodeNeverCollapsesAndIsListedOnce() {
  ArbreDossiers arbre(ArbreCible::site);
  arbre.remplir_arbre_dossiers(racines());
  QTreeWidgetItem* bureau = arbre.noeud_sommet_arbre();
  // The desktop node opens again without reading the disk, so "zzz" must not appear in the list
  // below.
  QVERIFY(QDir().mkpath(m_moi + "/Desktop/zzz"));
  bureau->setExpanded(false);
  QVERIFY(bureau->isExpanded());
  QCOMPARE(textes_enfants(bureau), (QStringList{"moi", "Computer", "abc", "ABD", "b"}));
}

void TestArbreDossiers::desktopInsideHomeAppearsOnlyAsTheRoot() {
  ArbreDossiers arbre(ArbreCible::site);
  arbre.remplir_arbre_dossiers(racines());
  QTreeWidgetItem* moi = enfant(arbre.noeud_sommet_arbre(), "moi");
  QCOMPARE(moi->childCount(), 1);  // placeholder
  moi->setExpanded(true);
  // "Desktop" is missing because it is already the root of the tree.
  QCOMPARE(textes_enfants(moi), (QStringList{"Documents", "usb", "vol"}));
  QCOMPARE(arbre.cle_noeud(moi->child(0)), ("varn2" + m_moi + "/Documents/").toUpper());
}

void TestArbreDossiers::homeFolderStandsForAMissingDesktop() {
  ArbreDossiers arbre(ArbreCible::site);
  RacinesArbre r = racines();
  r.bureau = m_moi;
  arbre.remplir_arbre_dossiers(r);
  QTreeWidgetItem* bureau = arbre.noeud_sommet_arbre();
  QCOMPARE(bureau->text(0), QString("moi"));
  // Home is now the root and still has its own node below. "Desktop" is no longer the root, so it
  // is listed as an ordinary folder.
  QCOMPARE(textes_enfants(bureau),
           (QStringList{"moi", "Computer", "Desktop", "Documents", "usb", "vol"}));
  QCOMPARE(arbre.cle_noeud(bureau->child(2)), ("varn1" + m_moi + "/Desktop/").toUpper());
}

void TestArbreDossiers::saveAsBrowsingLeavesEveryFolderUntouched() {
  QFile toto(m_moi + "/Desktop/ABD/toto");
  QVERIFY(toto.open(QIODevice::WriteOnly));
  toto.write("user data");
  // Closing writes the buffered data now; a later flush would change the file's time after the
  // first snapshot.
  toto.close();
  QTest::qWait(20);  // so that a write during browsing would show in the times
  const auto avant = releve(m_moi);

  ArbreDossiers arbre(ArbreCible::enregistrer_sous);
  arbre.remplir_arbre_dossiers(racines());
  // One node from each branch: a desktop folder, the home folder and a volume.
  for (QTreeWidgetItem* n :
       {enfant(arbre.noeud_sommet_arbre(), "ABD"), enfant(arbre.noeud_sommet_arbre(), "moi"),
        arbre.noeud_ordinateur()->child(0)}) {
    QVERIFY(n);
    n->setExpanded(true);
  }
  QCOMPARE(textes_enfants(enfant(arbre.noeud_sommet_arbre(), "ABD")), QStringList{"x"});
  QCOMPARE(releve(m_moi), avant);
  QFile relu(m_moi + "/Desktop/ABD/toto");
  QVERIFY(relu.open(QIODevice::ReadOnly));
  QCOMPARE(relu.readAll(), QByteArray("user data"));
}

void TestArbreDossiers::saveAsTreeLeavesOutFoldersThatCannotTakeAFile() {
  if (geteuid() == 0) QSKIP("permissions do not bind the super-user");
  const QByteArray ferme = QFile::encodeName(m_moi + "/Desktop/b");
  QCOMPARE(chmod(ferme.constData(), 0555), 0);
  ArbreDossiers enregistrer(ArbreCible::enregistrer_sous);
  enregistrer.remplir_arbre_dossiers(racines());
  ArbreDossiers site(ArbreCible::site);
  site.remplir_arbre_dossiers(racines());
  // Both trees have read the folder by now. The mode is restored before the comparisons because a
  // failed QCOMPARE returns at once and would skip it.
  chmod(ferme.constData(), 0755);
  QCOMPARE(textes_enfants(enregistrer.noeud_sommet_arbre()),
           (QStringList{"moi", "Computer", "abc", "ABD"}));
  QCOMPARE(textes_enfants(site.noeud_sommet_arbre()),
           (QStringList{"moi", "Computer", "abc", "ABD", "b"}));
}

void TestArbreDossiers::readingAKeyBack_data() {
  QTest::addColumn<QString>("cle");
  QTest::addColumn<QString>("dossier");
  QTest::addColumn<int>("prefixe");
  QTest::newRow("desktop branch") << "varn1/a/b/"
                                  << "/a/b/" << 1;
  QTest::newRow("home branch") << "varn2/a/"
                               << "/a/" << 2;
  // The prefix is recognised in capitals because site keys are stored that way. The path keeps the
  // key's capitals, so it may not name the real folder.
  QTest::newRow("prefix in capitals") << "VARN1/A/"
                                      << "/A/" << 1;
  QTest::newRow("drive branch") << "/a/"
                                << "/a/" << 0;
  // A key without a prefix comes back unchanged, with prefix 0.
  QTest::newRow("computer") << "COMPUTER"
                            << "COMPUTER" << 0;
}

void TestArbreDossiers::readingAKeyBack() {
  QFETCH(QString, cle);
  QFETCH(QString, dossier);
  QFETCH(int, prefixe);
  QCOMPARE(ArbreDossiers::dossier_de_cle(cle), dossier);
  QCOMPARE(static_cast<int>(ArbreDossiers::prefixe_de_cle(cle)), prefixe);
}

// Provides main() and the QApplication that must exist before any widget is built.
QTEST_MAIN(TestArbreDossiers)
#include "tst_arbre_dossiers.moc"
