/*
 * Runs clsFileInfos against a real folder tree on disk, and its date, text and path functions
 * against tables of cases. The fixture rebuilds the tree in a temporary directory before each of
 * its tests, so one test may delete or change entries without disturbing another. The listing
 * calls return a count and fill a list passed by the caller, and the expected counts follow
 * directly from what SetUp creates. An entry added there must also be added to the listing tests.
 */
#include "site/core/infos_fichiers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <ctime>

namespace cassora {
namespace {

// Returns void because ASSERT_TRUE needs it. A failed open marks the test as failed but only
// leaves this helper, so the caller goes on.
void creer_fichier(const QString& chemin, const QByteArray& contenu = "x") {
  QFile f(chemin);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << chemin.toStdString();
  f.write(contenu);
}

// A folder holding files, folders, hidden entries and links.
class InfosFichiers : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp.isValid());
    racine = temp.path() + "/site";
    QDir().mkpath(racine + "/b");
    QDir().mkpath(racine + "/Abc");
    QDir().mkpath(racine + "/abd");
    QDir().mkpath(racine + "/.cache");
    creer_fichier(racine + "/Index.HTM");
    creer_fichier(racine + "/.cachee");
    creer_fichier(racine + "/logo.gif");
    // Two links with opposite fates: the one to an existing folder is listed among the folders,
    // while the one whose target is never created counts as a file.
    QFile::link(racine + "/b", racine + "/lien_dossier");
    QFile::link(racine + "/absent", racine + "/lien_casse");
  }
  QTemporaryDir temp;
  QString racine;
  clsFileInfos infos;
};

TEST_F(InfosFichiers, SubFoldersAreFullPathsInNameOrderHiddenAndLinksIncluded) {
  // The second pass adds a trailing slash, which must not show up as a double slash in the paths
  // returned.
  for (const QString& dossier : {racine, racine + "/"}) {
    QStringList chemins;
    EXPECT_EQ(infos.GetSubFolders(dossier, chemins), 5);
    const QStringList attendus = {racine + "/.cache", racine + "/Abc", racine + "/abd",
                                  racine + "/b", racine + "/lien_dossier"};
    EXPECT_EQ(chemins, attendus);
  }
}

TEST_F(InfosFichiers, FilesAreEveryEntryThatIsNoFolder) {
  QStringList chemins;
  EXPECT_EQ(infos.GetFolderFiles(racine, chemins), 4);
  const QStringList attendus = {racine + "/.cachee", racine + "/Index.HTM", racine + "/lien_casse",
                                racine + "/logo.gif"};
  EXPECT_EQ(chemins, attendus);
}

TEST_F(InfosFichiers, NothingFoundLeavesTheListAsPassed) {
  const QStringList avant = {"untouched"};
  // One list goes through every call below, so a call that cleared it or added to it would be
  // caught by the final comparison.
  QStringList chemins = avant;
  EXPECT_EQ(infos.GetSubFolders(racine + "/b", chemins), 0);  // empty folder
  EXPECT_EQ(infos.GetFolderFiles(racine + "/b", chemins), 0);
  EXPECT_EQ(infos.GetSubFolders(racine + "/absent", chemins), 0);
  EXPECT_EQ(infos.GetFolderFiles(racine + "/absent", chemins), 0);
  EXPECT_EQ(infos.GetSubFolders(racine + "/logo.gif", chemins), 0);  // a file
  EXPECT_EQ(chemins, avant);

  // Unlike the empty folder above, this one has an entry, but no file to report.
  QDir().mkpath(racine + "/seuls_dossiers/x");
  EXPECT_EQ(infos.GetFolderFiles(racine + "/seuls_dossiers", chemins), 0);
  EXPECT_EQ(chemins, avant);
}

TEST_F(InfosFichiers, ExistenceTests) {
  struct Cas {
    QString chemin;
    bool fichier;
    bool dossier;
  };
  // A link answers for its target, so lien_casse is neither a file nor a folder although the link
  // itself is on disk.
  const Cas cas[] = {
      {racine + "/logo.gif", true, false},
      {racine + "/b", false, true},
      {racine + "/b/", false, true},
      {racine + "/lien_dossier", false, true},
      {racine + "/lien_casse", false, false},
      {racine + "/absent", false, false},
      {QString(), false, false},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(infos.FileExists(c.chemin), c.fichier) << c.chemin.toStdString();
    EXPECT_EQ(infos.FolderExists(c.chemin), c.dossier) << c.chemin.toStdString();
  }
}

TEST_F(InfosFichiers, RecordsCarryThePathAskedForAndTheModificationDate) {
  const QString chemin = racine + "/logo.gif";
  QFile f(chemin);
  // Qt can set a file's time only while the file is open, and ReadWrite keeps its content.
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  const QDateTime moment(QDate(2008, 3, 5), QTime(12, 0), Qt::LocalTime);
  ASSERT_TRUE(f.setFileTime(moment, QFileDevice::FileModificationTime));
  f.close();

  const auto fichier = infos.GetFile(chemin);
  ASSERT_TRUE(fichier.has_value());
  EXPECT_EQ(fichier->File, chemin);
  EXPECT_EQ(fichier->LastModificationDate, "05/03/2008");

  const auto dossier = infos.GetFolder(racine + "/b");
  ASSERT_TRUE(dossier.has_value());
  EXPECT_EQ(dossier->Folder, racine + "/b");
  // The folder carries the date of the test run, so only the length of a dd/mm/yyyy text is
  // checked.
  EXPECT_EQ(dossier->LastModificationDate.size(), 10);
}

TEST_F(InfosFichiers, AnEntryThatVanishedAfterTheListingGivesNoRecord) {
  QStringList chemins;
  // lien_casse is one of these four, so a listed path can give no record even when nothing was
  // deleted.
  ASSERT_EQ(infos.GetFolderFiles(racine, chemins), 4);
  ASSERT_TRUE(QFile::remove(racine + "/logo.gif"));
  EXPECT_FALSE(infos.GetFile(racine + "/logo.gif").has_value());
  EXPECT_FALSE(infos.GetFile(racine + "/lien_casse").has_value());
  ASSERT_TRUE(QDir(racine + "/b").removeRecursively());
  EXPECT_FALSE(infos.GetFolder(racine + "/b").has_value());
}

TEST(DateFromFileTime, DayMonthOnTwoDigitsYearAsItIs) {
  struct Cas {
    QDate jour;
    const char* attendu;
  };
  const Cas cas[] = {
      {QDate(2008, 3, 5), "05/03/2008"},
      {QDate(1999, 12, 31), "31/12/1999"},
      {QDate(800, 1, 2), "02/01/800"},
  };
  for (const Cas& c : cas) {
    // With false the UTC date is kept, so the result doesn't depend on the machine's time zone.
    // The year isn't padded: 800 stays three digits.
    EXPECT_EQ(clsFileInfos::DateFromFileTime(QDateTime(c.jour, QTime(12, 0), Qt::UTC), false),
              c.attendu);
  }
  EXPECT_EQ(clsFileInfos::DateFromFileTime(QDateTime(), true), "");
}

TEST(DateFromFileTime, LocalTimeOneHourEastOfUtcMovesLateEveningToTheNextDay) {
  // qgetenv returns an empty value for an unset variable too, so avait records which of the two to
  // restore.
  const QByteArray ancien = qgetenv("TZ");
  const bool avait = qEnvironmentVariableIsSet("TZ");
  qputenv("TZ", "UTC-1");  // POSIX: one hour east of UTC
  // Makes the C library take up the new TZ. 23:30 UTC on 5 March is then 00:30 local time on 6
  // March.
  tzset();
  const QDateTime moment(QDate(2008, 3, 5), QTime(23, 30), Qt::UTC);
  EXPECT_EQ(clsFileInfos::DateFromFileTime(moment, true), "06/03/2008");
  EXPECT_EQ(clsFileInfos::DateFromFileTime(moment, false), "05/03/2008");
  if (avait)
    qputenv("TZ", ancien);
  else
    qunsetenv("TZ");
  // The time zone belongs to the whole process, so it is put back for later tests. The checks
  // above are EXPECT, so a failure still gets here.
  tzset();
}

TEST(CutAtNull, CutsAtTheFirstNulThenTrimsSpaces) {
  struct Cas {
    QString texte;
    QString attendu;
  };
  // The third case fixes the order: cutting first leaves " a ", then trimming gives "a". Trimming
  // first would leave a space after the letter.
  const Cas cas[] = {
      {QString("abc") + QChar(0) + "def", "abc"},
      {"  abc  ", "abc"},
      {QString(" a ") + QChar(0) + " b", "a"},
      {"\tabc\t", "\tabc\t"},  // spaces only
      {"", ""},
  };
  for (const Cas& c : cas) EXPECT_EQ(clsFileInfos::CutAtNull(c.texte), c.attendu);
}

TEST(PathParts, FolderFileAndRootOfAPath) {
  const clsFileInfos infos;
  struct Cas {
    const char* chemin;
    const char* dossier;
    const char* fichier;
    const char* racine;
  };
  // A trailing slash stays with the last name, so "/a/dir/" splits into "/a" and "dir/" rather
  // than ending in an empty name.
  const Cas cas[] = {
      {"/a/b.txt", "/a", "b.txt", "/"},       {"/b.txt", "/", "b.txt", "/"},
      {"/a/dir/", "/a", "dir/", "/"},         {"/", "/", "/", "/"},
      {"relatif.txt", "", "relatif.txt", ""},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(infos.GetFolderFromPath(c.chemin), c.dossier) << c.chemin;
    EXPECT_EQ(infos.GetFileFromPath(c.chemin), c.fichier) << c.chemin;
    EXPECT_EQ(infos.GetDriveFormPath(c.chemin), c.racine) << c.chemin;
  }
}

}  // namespace
}  // namespace cassora
