// The work folder: its place, the write test of the temporary folder, the
// refusal of links and foreign folders, its rebuild and deletion, and the
// helpers that go with it. Every test works under a temporary root of its
// own, never in the real temporary folder.
#include "app/core/dossier_travail.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/core/demarrage_etat.h"
#include "app/core/textes.h"
#include "engine/reecriture_pages.h"
#include "temoin_ouvertures.h"

namespace cassora {
namespace {

// Looks at the effective user, the one whose rights the kernel checks. Root passes over permission
// bits and may give files away, so some tests choose their steps by this answer.
bool est_root() { return ::geteuid() == 0; }

// Makes the missing parent folders first, then replaces the whole content, since opening with
// WriteOnly alone truncates an existing file. The ASSERT only leaves this helper: a failed open
// marks the test as failed, but the calling test runs on.
void ecrire(const QString& chemin, const QByteArray& contenu) {
  QDir().mkpath(QFileInfo(chemin).path());
  QFile f(chemin);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << chemin.toStdString();
  f.write(contenu);
}

// The marker keeps a file that can't be opened apart from an empty one, which gives an empty
// array. A comparison with expected text therefore fails visibly when the file is gone.
QByteArray lire(const QString& chemin) {
  QFile f(chemin);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Everything below `dossier`, relative, folders with a closing '/'.
std::set<std::string> contenu(const QString& dossier) {
  std::set<std::string> noms;
  // Hidden and System widen the listing to dot files and to entries such as broken links, so a
  // leftover can't escape an exact comparison. Without FollowSymlinks the iterator names a link
  // but doesn't enter it.
  QDirIterator it(dossier, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    const QFileInfo info = it.fileInfo();
    QString nom = QDir(dossier).relativeFilePath(info.filePath());
    // A link to a folder gets no '/', so a real folder "xw/" that was swapped for a link would
    // appear as "xw" and break the comparison.
    if (info.isDir() && !info.isSymLink()) nom += u'/';
    noms.insert(nom.toStdString());
  }
  return noms;
}

bool est_lien(const QString& chemin) { return QFileInfo(chemin).isSymLink(); }

// Reads the entry itself rather than a link's target. The mask keeps the permission bits together
// with setuid, setgid and sticky, and drops the file type. When lstat fails the zeroed structure
// gives 0.
mode_t droits(const QString& chemin) {
  struct stat infos {};
  ::lstat(QFile::encodeName(chemin).constData(), &infos);
  return infos.st_mode & 07777;
}

// Gives each test two temporary folders, one standing for the shared temporary folder and one for
// the program's folder with its badge image. The start-up state is shared by the whole process, so
// it is reset both before and after each test; otherwise a work folder set by one test would still
// be in force in the next.
class DossierTravail : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_.isValid());
    ASSERT_TRUE(programme_.isValid());
    etat_demarrage() = EtatDemarrage{};
    etat_demarrage().dossier_programme = programme_.path();
    // The length is given explicitly: one byte 0x89 and fifteen ASCII characters make 16. The
    // first byte isn't ASCII, so a copy that passed through a text conversion could show up as
    // different.
    ecrire(badge_source(), QByteArray("\x89PNG badge bytes", 16));
  }
  // Runs before the members are destroyed, so the folders are open again when QTemporaryDir
  // removes them. Links are left out of the walk because chmod would act on their targets.
  void TearDown() override {
    // Some tests leave read-only folders behind: open them for the clean-up.
    QDirIterator it(temp_.path(), QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) ::chmod(QFile::encodeName(it.next()).constData(), 0700);
    etat_demarrage() = EtatDemarrage{};
  }

  QString racine() const { return temp_.path(); }
  // The expected path is built from the root and the user's folder name, not read from the
  // start-up state, so tests can compare the state with it and can also plant something there
  // before set-up runs.
  QString travail() const { return temp_.path() + u'/' + nom_dossier_travail_utilisateur(); }
  QString badge_source() const { return programme_.path() + QStringLiteral("/img/cassora.png"); }

  QTemporaryDir temp_;
  QTemporaryDir programme_;
};

// ---- Place of the work folder ----------------------------------------------

TEST(CheminDossierTravail, EachUserHasAFolderOfTheirName) {
  struct Cas {
    const char16_t* nom;
    uid_t uid;
    const char16_t* attendu;
  };
  // A name made of ASCII letters, digits, '.', '_' and '-' is kept as it stands; one with other
  // characters, or an empty one, is replaced by the user number. Thus "a/b" with number 1003 gives
  // "tempcassora-1003", which remains a single path component.
  const Cas cas[] = {
      {u"alice", 1000, u"tempcassora-alice"},
      {u"Bob.Smith_2-x", 1001, u"tempcassora-Bob.Smith_2-x"},
      {u"", 1002, u"tempcassora-1002"},                  // no name in the user database
      {u"a/b", 1003, u"tempcassora-1003"},               // a name that would leave the folder
      {u"..", 1004, u"tempcassora-.."},                  // harmless after the stem
      {u"jos\u00e9", 1005, u"tempcassora-1005"},        // not ASCII
      {u"two words", 1006, u"tempcassora-1006"},
      {u"x\ny", 1007, u"tempcassora-1007"},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(nom_dossier_travail_de(QString::fromUtf16(c.nom), c.uid), QString::fromUtf16(c.attendu))
        << QString::fromUtf16(c.nom).toStdString();
  // The length limit from both sides: 65 characters fall back to the number, 64 are still
  // accepted.
  EXPECT_EQ(nom_dossier_travail_de(QString(65, u'a'), 1008), QStringLiteral("tempcassora-1008"));
  EXPECT_EQ(nom_dossier_travail_de(QString(64, u'a'), 1009),
            QStringLiteral("tempcassora-") + QString(64, u'a'));
  // The running user's: the stem and something of their own.
  EXPECT_TRUE(nom_dossier_travail_utilisateur().startsWith(QStringLiteral("tempcassora-")));
  // The stem "tempcassora-" is 12 characters long, so a greater size proves that something follows
  // it.
  EXPECT_GT(nom_dossier_travail_utilisateur().size(), 12);
}

TEST(CheminDossierTravail, NoDoubledSlashBeforeTheName) {
  const QString nom = nom_dossier_travail_utilisateur();
  EXPECT_EQ(chemin_dossier_travail(QStringLiteral("/tmp")), QStringLiteral("/tmp/") + nom);
  EXPECT_EQ(chemin_dossier_travail(QStringLiteral("/tmp/")), QStringLiteral("/tmp/") + nom);
  // For the root folder the closing '/' is the whole path, so it must be neither doubled nor lost.
  EXPECT_EQ(chemin_dossier_travail(QStringLiteral("/")), QStringLiteral("/") + nom);
}

// ---- Write test of the temporary folder ------------------------------------

TEST_F(DossierTravail, WriteTestLeavesTheUsersFilesAlone) {
  // A file of the user's under the name a cruder test would have used.
  ecrire(racine() + QStringLiteral("/test.tst"), "the user's own");
  // The listing before and after must be equal, so whatever the write test creates has to be
  // removed again, and under a name that isn't already taken.
  const auto avant = contenu(racine());
  EXPECT_TRUE(dossier_inscriptible(racine()));
  EXPECT_EQ(contenu(racine()), avant);
  EXPECT_EQ(lire(racine() + QStringLiteral("/test.tst")), QByteArray("the user's own"));
}

TEST_F(DossierTravail, WriteTestFailsWhereNoFileCanBeMade) {
  EXPECT_FALSE(dossier_inscriptible(racine() + QStringLiteral("/absent")));
  EXPECT_FALSE(dossier_inscriptible(QString()));
  ecrire(racine() + QStringLiteral("/fichier"), "x");
  // The path exists and can be written, but as a regular file it can't hold another file.
  EXPECT_FALSE(dossier_inscriptible(racine() + QStringLiteral("/fichier")));
  if (!est_root()) {  // root writes anywhere
    // Mode 0500 lets the owner list and enter the folder but not create entries in it, so only the
    // write step can fail.
    const QString ferme = racine() + QStringLiteral("/ferme");
    QDir().mkdir(ferme);
    ::chmod(QFile::encodeName(ferme).constData(), 0500);
    EXPECT_FALSE(dossier_inscriptible(ferme));
  }
}

// ---- Own real folders --------------------------------------------------------

TEST_F(DossierTravail, OnlyARealFolderOfTheOwnerCounts) {
  const QString dossier = racine() + QStringLiteral("/d");
  const QString lien = racine() + QStringLiteral("/lien");
  QDir().mkdir(dossier);
  ASSERT_TRUE(QFile::link(dossier, lien));
  ecrire(racine() + QStringLiteral("/f"), "x");

  EXPECT_TRUE(dossier_a_soi(dossier));
  EXPECT_TRUE(dossier_a_soi(dossier + u'/'));
  // The same real folder is refused once the expected owner is another number, which shows that
  // ownership counts as well as type.
  EXPECT_FALSE(dossier_appartient_a(dossier, ::geteuid() + 1));
  EXPECT_FALSE(dossier_a_soi(lien));
  // On POSIX systems a path ending in '/' resolves a final link to its folder, even for lstat. The
  // closing slash has to go before the check, or the link would pass as the folder it points to.
  EXPECT_FALSE(dossier_a_soi(lien + u'/'));  // a closing '/' must not follow the link
  EXPECT_FALSE(dossier_a_soi(racine() + QStringLiteral("/f")));
  EXPECT_FALSE(dossier_a_soi(racine() + QStringLiteral("/absent")));
}

// ---- Folder paths --------------------------------------------------------------

TEST_F(DossierTravail, CreatesOnlyTheMissingLevels) {
  const QString a = racine() + QStringLiteral("/a");
  ecrire(a + QStringLiteral("/garde.txt"), "kept");
  // The function changes its argument, so the tests hand it a named variable and look at that
  // afterwards.
  QString chemin = a + QStringLiteral("/b");
  creer_dossiers_du_chemin(chemin);
  EXPECT_EQ(chemin, a + QStringLiteral("/b/"));  // the caller's variable gets its '/'
  EXPECT_TRUE(QFileInfo(a + QStringLiteral("/b")).isDir());
  EXPECT_EQ(lire(a + QStringLiteral("/garde.txt")), QByteArray("kept"));

  QString profond = racine() + QStringLiteral("/x/y/z/");
  creer_dossiers_du_chemin(profond);
  // A path that already ends in '/' comes back unchanged, not with a second one.
  EXPECT_EQ(profond, racine() + QStringLiteral("/x/y/z/"));
  EXPECT_TRUE(QFileInfo(profond).isDir());
}

TEST_F(DossierTravail, RelativePathsAreLeftAlone) {
  // The current folder belongs to the whole process. It is moved into the empty root so that a
  // folder wrongly created from a relative path would be seen there, and put back before the
  // expectations are checked.
  const QString ancien = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(racine()));
  QString lettre = QStringLiteral("c");
  creer_dossiers_du_chemin(lettre);
  QString relatif = QStringLiteral("r/s");
  creer_dossiers_du_chemin(relatif);
  QDir::setCurrent(ancien);
  // The closing '/' is added even though no folder is made for a relative path.
  EXPECT_EQ(lettre, QStringLiteral("c/"));
  EXPECT_TRUE(contenu(racine()).empty());
}

// ---- Start-up's set-up ------------------------------------------------------------

TEST_F(DossierTravail, SetUpCreatesAPrivateWorkFolder) {
  ASSERT_TRUE(definir_dossier_travail(racine()));
  const EtatDemarrage& etat = etat_demarrage();
  EXPECT_EQ(etat.dossier_travail, travail());
  EXPECT_EQ(etat.chemin_page_vierge, travail() + QStringLiteral("/ca1.htm"));
  EXPECT_EQ(etat.chemin_page_inspecteur, travail() + QStringLiteral("/ca7.htm"));
  EXPECT_TRUE(dossier_a_soi(travail()));
  // The comparison is exact, so a single permission bit for the group or for others fails it.
  EXPECT_EQ(droits(travail()), mode_t{0700});
  // Nothing else was left in the temporary folder.
  EXPECT_EQ(contenu(racine()),
            (std::set<std::string>{(nom_dossier_travail_utilisateur() + u'/').toStdString()}));
}

TEST_F(DossierTravail, SetUpWithASlashEndedTemporaryFolder) {
  ASSERT_TRUE(definir_dossier_travail(racine() + u'/'));
  EXPECT_EQ(etat_demarrage().dossier_travail, travail());
}

TEST_F(DossierTravail, SetUpRefusesAnUnwritableTemporaryFolder) {
  EXPECT_FALSE(definir_dossier_travail(racine() + QStringLiteral("/absent")));
  // An empty path in the state is what marks the work folder as not set; the rebuild and the
  // deletion do nothing in that case.
  EXPECT_TRUE(etat_demarrage().dossier_travail.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(racine() + QStringLiteral("/absent")));
}

// What is planted at the work folder's name in the shared temporary folder
// (a link to the user's folder, another user's folder or file) is never
// followed, read nor written: the start goes on in a new private folder
// beside it and names the planted folder and the cause; the victim's files
// stay byte for byte with their dates, and the system saw nothing opened.
enum class PlanteTravail { lien, dossier_etranger, fichier_etranger };

struct CasTravail {
  const char* nom;
  PlanteTravail plante;
  const char* cause;  // the cause the refusal gives, in English
};

class TravailPlante : public DossierTravail, public ::testing::WithParamInterface<CasTravail> {};

TEST_P(TravailPlante, StartGoesOnInAPrivateFolderAndNamesThePlantedOne) {
  const CasTravail& cas = GetParam();
  // Skipping reports the case as not run, rather than as passed, for ordinary users.
  if (!est_root()) GTEST_SKIP() << "only root can make files of another owner (chown)";
  const QString victime = racine() + QStringLiteral("/victime");
  ecrire(victime + QStringLiteral("/precieux.txt"), "precious");
  switch (cas.plante) {
    case PlanteTravail::lien: ASSERT_TRUE(QFile::link(victime, travail())); break;
    case PlanteTravail::dossier_etranger: ecrire(travail() + QStringLiteral("/leur.txt"), "theirs"); break;
    case PlanteTravail::fichier_etranger: ecrire(travail(), "theirs"); break;
  }
  // lchown changes a link itself, where chown would change the victim folder behind it. For the
  // planted folder only the top level changes owner; the file inside keeps its own.
  ASSERT_EQ(::lchown(QFile::encodeName(travail()).constData(), 12345, 12345), 0);
  // Maps each relative name to its modification time, to the nanosecond, and its content.
  // Comparing two such maps reveals added, removed, rewritten or merely touched files.
  const auto etat = [](const QString& dossier) {
    std::map<std::string, std::string> vu;
    for (const std::string& nom : contenu(dossier)) {
      struct stat infos {};
      const QString chemin = dossier + u'/' + QString::fromStdString(nom);
      ::lstat(QFile::encodeName(chemin).constData(), &infos);
      vu[nom] = std::to_string(infos.st_mtim.tv_sec) + "." + std::to_string(infos.st_mtim.tv_nsec) +
                " " + lire(chemin).toStdString();
    }
    return vu;
  };
  // Taking this snapshot opens the victim's files, so it comes before the witness is created; the
  // second one is taken after the witness's block for the same reason.
  const auto victime_avant = etat(victime);
  struct stat plante_avant {};
  ::lstat(QFile::encodeName(travail()).constData(), &plante_avant);

  RefusDossier refus;
  std::vector<std::string> vus;
  {
    test::TemoinOuvertures temoin({QFile::encodeName(victime).toStdString()});
    ASSERT_TRUE(definir_dossier_travail(racine(), &refus));
    // The rebuild runs under the witness too: it empties and refills a folder, so it must work on
    // the replacement and not on the planted entry.
    preparer_dossier_travail();
    vus = temoin.evenements();
  }
  EXPECT_EQ(refus.dossier, travail());
  EXPECT_EQ(refus.cause, QString::fromUtf8(cas.cause));
  const QString pris = etat_demarrage().dossier_travail;
  // The replacement keeps the usual path as its beginning and adds '-' and a suffix, so it lies
  // beside the planted entry.
  EXPECT_TRUE(pris.startsWith(travail() + u'-')) << pris.toStdString();
  EXPECT_TRUE(dossier_a_soi(pris));
  EXPECT_EQ(droits(pris), mode_t{0700});
  EXPECT_EQ(etat_demarrage().chemin_page_vierge, pris + QStringLiteral("/ca1.htm"));
  EXPECT_EQ(lire(pris + QStringLiteral("/CSScassora/cassora.png")), lire(badge_source()));

  EXPECT_EQ(vus, std::vector<std::string>{});
  EXPECT_EQ(etat(victime), victime_avant);
  struct stat plante_apres {};
  ::lstat(QFile::encodeName(travail()).constData(), &plante_apres);
  // The same inode and owner show that the planted entry wasn't replaced. Its date matters for a
  // folder, because creating or removing an entry directly inside would change it.
  EXPECT_EQ(plante_apres.st_ino, plante_avant.st_ino);
  EXPECT_EQ(plante_apres.st_uid, uid_t{12345});
  EXPECT_EQ(plante_apres.st_mtim.tv_nsec, plante_avant.st_mtim.tv_nsec);
  // Deletion goes by the path held in the state, so it removes the replacement and leaves the
  // usual name as it was.
  supprimer_dossier_travail();
  EXPECT_FALSE(QFileInfo::exists(pris));
  EXPECT_EQ(etat(victime), victime_avant);
}

// The planted link also belongs to another user, yet the expected cause is the link: that reason
// takes precedence over ownership. The last argument turns each case's name into the test's
// suffix, which GoogleTest wants free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cas, TravailPlante,
    ::testing::Values(
        CasTravail{"AnotherUsersLink", PlanteTravail::lien,
                   "it is a symbolic link, which the program does not follow here"},
        CasTravail{"AnotherUsersFolder", PlanteTravail::dossier_etranger, "it belongs to another user"},
        CasTravail{"AnotherUsersFile", PlanteTravail::fichier_etranger, "it belongs to another user"}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST_F(DossierTravail, SetUpNamesTheTemporaryFolderThatCannotBeUsed) {
  RefusDossier refus;
  EXPECT_FALSE(definir_dossier_travail(racine() + QStringLiteral("/absent"), &refus));
  EXPECT_EQ(refus.dossier, racine() + QStringLiteral("/absent"));
  // The cause is the system's own reason for a missing folder, compared through the same function
  // that words it, so the test doesn't depend on that wording.
  EXPECT_EQ(refus.cause, raison_systeme(ENOENT));
  EXPECT_TRUE(etat_demarrage().dossier_travail.isEmpty());
}

// What another user leaves in the shared temporary folder, their running or
// crashed program's work folder under the former common name or under their
// own name, stops nobody else: this user's folder is set up beside it, and
// theirs is neither emptied nor entered.
TEST_F(DossierTravail, SetUpPassesOverWhatOtherUsersLeft) {
  const QString commun = racine() + QStringLiteral("/tempcassora");
  const QString victime = racine() + QStringLiteral("/victime");
  ecrire(victime + QStringLiteral("/precieux.txt"), "precious");
  // Stays empty without root, so the ownership loop at the end has nothing to check and the
  // victim's listing carries the test.
  std::vector<QString> etrangers;
  if (est_root()) {
    ecrire(commun + QStringLiteral("/leur.txt"), "theirs");
    const QString autre = racine() + QStringLiteral("/tempcassora-nobody");
    ecrire(autre + QStringLiteral("/leur.txt"), "theirs");
    for (const QString& d : {commun, autre}) {
      ASSERT_EQ(::chown(QFile::encodeName(d).constData(), 65534, 65534), 0);
      ::chmod(QFile::encodeName(d).constData(), 0700);
      etrangers.push_back(d);
    }
  } else {
    // Without root no folder can be given away: a link at the common name,
    // which the common name's checks refused, stands for it.
    ASSERT_TRUE(QFile::link(victime, commun));
  }

  ASSERT_TRUE(definir_dossier_travail(racine()));
  EXPECT_EQ(etat_demarrage().dossier_travail, travail());
  EXPECT_NE(travail(), commun);
  EXPECT_TRUE(dossier_a_soi(travail()));
  preparer_dossier_travail();
  supprimer_dossier_travail();
  EXPECT_FALSE(QFileInfo::exists(travail()));
  for (const QString& d : etrangers) {
    EXPECT_TRUE(dossier_appartient_a(d, 65534)) << d.toStdString();
    EXPECT_EQ(lire(d + QStringLiteral("/leur.txt")), QByteArray("theirs"));
  }
  EXPECT_EQ(contenu(victime), (std::set<std::string>{"precieux.txt"}));
}

TEST_F(DossierTravail, SetUpKeepsAnOwnFolderLeftByAnEarlierRun) {
  ecrire(travail() + QStringLiteral("/reste.htm"), "left over");
  ASSERT_TRUE(definir_dossier_travail(racine()));
  // Set-up accepts an existing folder of the user without emptying it; emptying is left to the
  // rebuild.
  EXPECT_EQ(lire(travail() + QStringLiteral("/reste.htm")), QByteArray("left over"));
}

// ---- Rebuild and deletion ----------------------------------------------------------

TEST_F(DossierTravail, RebuildLeavesExactlyTheBadgeAndAnEmptyXw) {
  // The leftovers cover each place the rebuild must clear: the top level, a site's subfolder, the
  // style folder and xw inside it. The exact listing afterwards shows that xw exists again but is
  // empty.
  ASSERT_TRUE(definir_dossier_travail(racine()));
  ecrire(travail() + QStringLiteral("/ca1.htm"), "blank");
  ecrire(travail() + QStringLiteral("/site/page.htm"), "page");
  ecrire(travail() + QStringLiteral("/CSScassora/cassora.css"), ".style1{}");
  ecrire(travail() + QStringLiteral("/CSScassora/xw/I100W50.bmp"), "bmp");

  preparer_dossier_travail();
  EXPECT_EQ(contenu(travail()),
            (std::set<std::string>{"CSScassora/", "CSScassora/cassora.png", "CSScassora/xw/"}));
  EXPECT_EQ(lire(travail() + QStringLiteral("/CSScassora/cassora.png")), lire(badge_source()));
  EXPECT_EQ(droits(travail()), mode_t{0700});
}

TEST_F(DossierTravail, RebuildEmptiesReadOnlyFolders) {
  ASSERT_TRUE(definir_dossier_travail(racine()));
  // Removing a file needs write permission on its folder, not on the file, so mode 0500 here is
  // what would stop a plain recursive removal. The rebuild has to restore the folder's rights
  // before emptying it. Root isn't held back by these bits.
  const QString ferme = travail() + QStringLiteral("/site/ferme");
  ecrire(ferme + QStringLiteral("/page.htm"), "page");
  ::chmod(QFile::encodeName(ferme + QStringLiteral("/page.htm")).constData(), 0444);
  ::chmod(QFile::encodeName(ferme).constData(), 0500);

  preparer_dossier_travail();
  EXPECT_EQ(contenu(travail()),
            (std::set<std::string>{"CSScassora/", "CSScassora/cassora.png", "CSScassora/xw/"}));
}

TEST_F(DossierTravail, RebuildWithoutTheBadgeImageGoesOn) {
  ASSERT_TRUE(definir_dossier_travail(racine()));
  // The image is removed after set-up, so only the copy step has nothing to work with; both
  // folders must still be made.
  QFile::remove(badge_source());
  preparer_dossier_travail();
  EXPECT_EQ(contenu(travail()), (std::set<std::string>{"CSScassora/", "CSScassora/xw/"}));
}

TEST_F(DossierTravail, RebuildAndDeletionLeaveALinkPutInPlaceAlone) {
  ASSERT_TRUE(definir_dossier_travail(racine()));
  // The work folder is swapped for a link while the program runs.
  ASSERT_TRUE(QDir(travail()).removeRecursively());
  const QString victime = racine() + QStringLiteral("/victime");
  ecrire(victime + QStringLiteral("/precieux.txt"), "precious");
  ASSERT_TRUE(QFile::link(victime, travail()));

  preparer_dossier_travail();
  supprimer_dossier_travail();
  // The state still holds this path, so both calls have to check again what stands there, instead
  // of relying on the check made at set-up. The link is neither followed nor removed.
  EXPECT_TRUE(est_lien(travail()));
  EXPECT_EQ(contenu(victime), (std::set<std::string>{"precieux.txt"}));
}

TEST_F(DossierTravail, DeletionRemovesEverythingAndNeverFollowsLinksInside) {
  ASSERT_TRUE(definir_dossier_travail(racine()));
  const QString dehors = racine() + QStringLiteral("/dehors");
  ecrire(dehors + QStringLiteral("/garde.txt"), "kept");
  ecrire(travail() + QStringLiteral("/site/page.htm"), "page");
  // The link lies inside a folder that is to be deleted. It must go as an entry of its own, for
  // following it would empty the folder outside.
  ASSERT_TRUE(QFile::link(dehors, travail() + QStringLiteral("/site/raccourci")));

  supprimer_dossier_travail();
  EXPECT_FALSE(QFileInfo::exists(travail()));
  EXPECT_EQ(lire(dehors + QStringLiteral("/garde.txt")), QByteArray("kept"));
}

TEST_F(DossierTravail, NothingHappensBeforeTheWorkFolderIsSet) {
  // A folder does exist at the usual place, but the fixture has reset the state, so no path is
  // set. The functions must go by the state and not work the usual place out for themselves.
  ecrire(travail() + QStringLiteral("/x.htm"), "x");
  preparer_dossier_travail();
  supprimer_dossier_travail();
  EXPECT_EQ(contenu(travail()), (std::set<std::string>{"x.htm"}));
  EXPECT_FALSE(ecrire_page_vierge());
}

// ---- File helpers ------------------------------------------------------------------------

TEST_F(DossierTravail, ReadOnlyFileBecomesWritable) {
  const QString fichier = racine() + QStringLiteral("/page.htm");
  ecrire(fichier, "x");
  ::chmod(QFile::encodeName(fichier).constData(), 0444);
  attributs_fichier_normaux(fichier);
  // Only the owner's write bit is added: 0444 becomes 0644, and the group and others still can't
  // write.
  EXPECT_EQ(droits(fichier), mode_t{0644});
  attributs_fichier_normaux(racine() + QStringLiteral("/absent"));  // nothing, no failure
}

TEST_F(DossierTravail, AttributesOfALinkTargetAreLeftAlone) {
  const QString cible = racine() + QStringLiteral("/cible.htm");
  ecrire(cible, "x");
  ::chmod(QFile::encodeName(cible).constData(), 0444);
  ASSERT_TRUE(QFile::link(cible, racine() + QStringLiteral("/lien.htm")));
  attributs_fichier_normaux(racine() + QStringLiteral("/lien.htm"));
  // chmod follows links, so the helper must recognise one beforehand, or the target would have
  // become 0644.
  EXPECT_EQ(droits(cible), mode_t{0444});
}

TEST_F(DossierTravail, BlankPageIsOneLineClosedByCrLf) {
  ASSERT_TRUE(definir_dossier_travail(racine()));
  const QString page = etat_demarrage().chemin_page_vierge;
  // The old content is longer than the new line, so writing without truncation would leave its
  // tail behind. The file is then made read-only, which an ordinary user's write has to lift
  // first.
  ecrire(page, "an older and much longer content that must not survive");
  ::chmod(QFile::encodeName(page).constData(), 0444);
  ASSERT_TRUE(ecrire_page_vierge());
  EXPECT_EQ(lire(page), QByteArray("<HTML><HEAD></HEAD><BODY bgcolor=#EEEEEE ></body></html>\r\n"));
}

// ---- Scratch pages beside a site's own pages --------------------------------------

TEST_F(DossierTravail, ScratchPagesStepAsideFromSitePagesOfTheirNames) {
  ASSERT_TRUE(definir_dossier_travail(racine()));
  // The site has a folder of its own, outside the work folder, since scratch names are chosen by
  // what the site holds and not by what the work folder holds.
  QTemporaryDir site;
  ASSERT_TRUE(site.isValid());
  struct Cas {
    std::vector<const char*> pages_du_site;
    const char* vierge;
    const char* inspecteur;
  };
  // Each scratch page takes the first free name on its own count, ignoring case. In the last case
  // "CA1.HTM" takes ca1.htm and ca1-1.htm is taken too, which leaves ca1-2.htm, while the
  // inspector page needs only ca7-1.htm.
  const Cas cas[] = {
      {{}, "ca1.htm", "ca7.htm"},
      {{"ca7.htm"}, "ca1.htm", "ca7-1.htm"},
      {{"CA1.HTM", "ca1-1.htm", "ca7.htm"}, "ca1-2.htm", "ca7-1.htm"},
  };
  for (const Cas& c : cas) {
    // Clears the pages of the case before, which would otherwise still count as taken names.
    QDir(site.path()).removeRecursively();
    QDir().mkpath(site.path());
    for (const char* page : c.pages_du_site)
      ecrire(site.path() + u'/' + QLatin1String(page), "a page of the site");
    // The choice starts afresh from the plain names at each call, so the ca7-1.htm of the second
    // case doesn't push the third on to a higher number.
    choisir_pages_brouillon(site.path());
    EXPECT_EQ(etat_demarrage().chemin_page_vierge, travail() + u'/' + QLatin1String(c.vierge));
    EXPECT_EQ(etat_demarrage().chemin_page_inspecteur,
              travail() + u'/' + QLatin1String(c.inspecteur));
  }
  // Back to the plain names when the work folder is rebuilt for no site.
  preparer_dossier_travail();
  // The last case had left ca7-1.htm in the state, so the plain name here can only come from the
  // rebuild.
  EXPECT_EQ(etat_demarrage().chemin_page_inspecteur, travail() + QStringLiteral("/ca7.htm"));
}

}  // namespace
}  // namespace cassora
