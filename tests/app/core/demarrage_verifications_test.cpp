// The environment checks of start-up, each on inputs of its own: the img
// folder, the program folder's volume, the instance lock, HTML Tidy, the
// display, the routing of the mode commands and the exact messages.
#include "app/core/demarrage_verifications.h"

#include "temoin_ouvertures.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <optional>

#include "app/core/textes.h"

namespace cassora {
namespace {

// Creates or overwrites a file with exactly these contents and rights. The final chmod is needed
// because a file made by QFile gets rights cut down by the umask, while the Tidy tests depend on
// 0755 against 0644.
void ecrire(const QString& chemin, const QByteArray& contenu, mode_t droits = 0644) {
  // Missing parent folders are made first, so a test can name prog/cassora-tidy inside an empty
  // temporary folder.
  QDir().mkpath(QFileInfo(chemin).path());
  QFile f(chemin);
  // A fatal assertion leaves just this helper: the calling test is marked as failed but still runs
  // on.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << chemin.toStdString();
  f.write(contenu);
  f.close();
  ::chmod(QFile::encodeName(chemin).constData(), droits);
}

// The two ".." steps are folded textually by cleanPath: with test data in /a/tests/data the answer
// is /a/resources/img.
QString dossier_img_livre() {
  return QDir::cleanPath(QStringLiteral(CASSORA_TEST_DATA "/../../resources/img"));
}

// ---- Pictures ------------------------------------------------------------------

class ImagesManquantes : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(programme_.isValid());
    // The contents are plain text and no image at all, so these tests establish that presence
    // under the right name is what counts, not a readable picture.
    for (const QLatin1String nom : noms_images) ecrire(img(nom), "picture");
  }
  QString img(const QString& nom) const {
    return programme_.path() + QStringLiteral("/img/") + nom;
  }
  QTemporaryDir programme_;
};

TEST_F(ImagesManquantes, AllSixteenPresentPass) {
  EXPECT_TRUE(images_manquantes(programme_.path()).isEmpty());
}

// The files are removed in the order texte33, cassora, uni2 but reported as cassora, uni2,
// texte33: the answer keeps a fixed order of its own, whatever was removed first.
TEST_F(ImagesManquantes, EveryPictureIsTested) {
  QFile::remove(img(QStringLiteral("texte33.bmp")));
  EXPECT_EQ(images_manquantes(programme_.path()), QStringList{QStringLiteral("texte33.bmp")});
  QFile::remove(img(QStringLiteral("cassora.png")));
  QFile::remove(img(QStringLiteral("uni2.bmp")));
  EXPECT_EQ(images_manquantes(programme_.path()),
            (QStringList{QStringLiteral("cassora.png"), QStringLiteral("uni2.bmp"),
                         QStringLiteral("texte33.bmp")}));
}

// The two ways of being present but not counting: a folder under a picture's name, and a file
// whose name differs in case alone. The second needs a case-sensitive file system, where
// TEXTE10.BMP and texte10.bmp are two names.
TEST_F(ImagesManquantes, AFolderOrAnotherCaseIsNoPicture) {
  QFile::remove(img(QStringLiteral("uni1.bmp")));
  QDir().mkdir(img(QStringLiteral("uni1.bmp")));
  QFile::rename(img(QStringLiteral("texte10.bmp")), img(QStringLiteral("TEXTE10.BMP")));
  EXPECT_EQ(images_manquantes(programme_.path()),
            (QStringList{QStringLiteral("uni1.bmp"), QStringLiteral("texte10.bmp")}));
}

// The temporary folder is left empty, so img itself is absent; the answer is then the full list of
// names rather than an error or an empty list, which would mean that nothing is missing.
TEST(ImagesManquantesSansDossier, NoImgFolderMissesAll) {
  QTemporaryDir programme;
  EXPECT_EQ(images_manquantes(programme.path()).size(), 16);
}

// The pictures we ship: all sixteen, and every label at least as large as the
// part of it that the placeholders copy.
struct TailleEtiquette {
  // File name inside the img folder; it also becomes the name of the test case.
  const char* nom;
  // Smallest width and height accepted, in pixels; a larger picture passes.
  int largeur;
  int hauteur;
};

class ImagesLivrees : public ::testing::TestWithParam<TailleEtiquette> {};

TEST_P(ImagesLivrees, LabelCoversItsCopiedPart) {
  QFile f(dossier_img_livre() + u'/' + QLatin1String(GetParam().nom));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << GetParam().nom;
  // 26 bytes reach just past the two sizes: the BMP file header takes 14, the size field of the
  // next header 4, then width at offset 18 and height at offset 22, 4 bytes each, little-endian.
  const QByteArray entete = f.read(26);
  ASSERT_EQ(entete.left(2), QByteArray("BM"));
  const auto largeur = qFromLittleEndian<qint32>(entete.constData() + 18);
  const auto hauteur = qFromLittleEndian<qint32>(entete.constData() + 22);
  EXPECT_GE(largeur, GetParam().largeur);
  // A BMP may store its rows from the top down, which is marked by a negative height; -34
  // therefore counts as 34.
  EXPECT_GE(hauteur < 0 ? -hauteur : hauteur, GetParam().hauteur);
}

// Fifteen of the sixteen pictures: cassora.png has another format and is measured by the badge
// test below. GoogleTest refuses a dot in a case name, so texte23.bmp runs as texte23_bmp.
INSTANTIATE_TEST_SUITE_P(
    Etiquettes, ImagesLivrees,
    ::testing::Values(
        TailleEtiquette{"texte23.bmp", 19, 10}, TailleEtiquette{"texte20.bmp", 36, 23},
        TailleEtiquette{"texte21.bmp", 53, 34}, TailleEtiquette{"texte22.bmp", 161, 34},
        TailleEtiquette{"texte33.bmp", 19, 10}, TailleEtiquette{"texte30.bmp", 32, 12},
        TailleEtiquette{"texte31.bmp", 46, 18}, TailleEtiquette{"texte32.bmp", 81, 32},
        TailleEtiquette{"texte13.bmp", 19, 10}, TailleEtiquette{"texte10.bmp", 32, 12},
        TailleEtiquette{"texte11.bmp", 46, 18}, TailleEtiquette{"texte12.bmp", 81, 32},
        TailleEtiquette{"uni1.bmp", 1, 1}, TailleEtiquette{"uni2.bmp", 1, 1},
        TailleEtiquette{"uni3.bmp", 1, 1}),
    [](const auto& info) { return std::string(QByteArray(info.param.nom).replace('.', '_')); });

TEST(ImagesLivreesDossier, TheImgFolderHoldsAllSixteenAndAnEightyByFifteenBadge) {
  // The check expects the program folder and adds img itself, so it is given the parent of the
  // shipped img folder.
  EXPECT_TRUE(images_manquantes(QFileInfo(dossier_img_livre()).path()).isEmpty());
  QFile badge(dossier_img_livre() + QStringLiteral("/cassora.png"));
  ASSERT_TRUE(badge.open(QIODevice::ReadOnly));
  // A PNG starts with 8 signature bytes, then the first chunk's length and type, 4 bytes each.
  // Width follows at offset 16 and height at 20, both big-endian, so 24 bytes are enough.
  const QByteArray entete = badge.read(24);
  ASSERT_EQ(entete.left(8), QByteArray("\x89PNG\r\n\x1a\n", 8));
  EXPECT_EQ(qFromBigEndian<quint32>(entete.constData() + 16), 80u);
  EXPECT_EQ(qFromBigEndian<quint32>(entete.constData() + 20), 15u);
}

// ---- Program folder's disk ----------------------------------------------------------

struct CasDisque {
  const char* nom;
  // The program folder, the root of the volume that holds it, and that volume's file system type.
  const char* dossier;
  const char* racine;
  const char* type;
  bool accepte;
};

class DisqueFixe : public ::testing::TestWithParam<CasDisque> {};

TEST_P(DisqueFixe, Rule) {
  const CasDisque& c = GetParam();
  EXPECT_EQ(disque_fixe_accepte(QString::fromUtf8(c.dossier), QString::fromUtf8(c.racine),
                                QString::fromUtf8(c.type)),
            c.accepte);
}

// Two conditions show in the table. The folder must lie below its volume's root:
// /data/apps/cassora on /data passes, /data on /data does not, with or without a closing slash.
// The file system must also be an accepted kind: ext4, btrfs and overlay pass here, while network,
// memory, removable and optical ones fail even for a deep folder.
INSTANTIATE_TEST_SUITE_P(
    Cas, DisqueFixe,
    ::testing::Values(
        CasDisque{"LocalDisk", "/opt/cassora", "/", "ext4", true},
        CasDisque{"ClosingSlash", "/opt/cassora/", "/", "ext4", true},
        CasDisque{"ContainerLayer", "/work/dist", "/", "overlay", true},
        CasDisque{"MountedDisk", "/data/apps/cassora", "/data", "btrfs", true},
        CasDisque{"SystemRoot", "/", "/", "ext4", false},
        CasDisque{"VolumeRoot", "/data", "/data", "ext4", false},
        CasDisque{"VolumeRootWithSlash", "/data/", "/data/", "xfs", false},
        CasDisque{"NetworkShare", "/home/u/cassora", "/home", "nfs4", false},
        CasDisque{"WindowsShare", "/mnt/partage/cassora", "/mnt/partage", "cifs", false},
        CasDisque{"MemoryDisk", "/tmp/cassora", "/tmp", "tmpfs", false},
        CasDisque{"RemovableMedium", "/media/u/CLE/cassora", "/media/u/CLE", "vfat", false},
        CasDisque{"OpticalDisc", "/mnt/cd/cassora", "/mnt/cd", "iso9660", false},
        CasDisque{"Empty", "", "/", "ext4", false}),
    [](const auto& info) { return std::string(info.param.nom); });

// Goes through the real volume lookup, unlike the table above. The root folder exists but is its
// own volume's root; an empty optional, standing for no known volume, is refused too.
TEST(VerifierDisqueFixe, UnreadableOrRootFoldersFail) {
  EXPECT_FALSE(verifier_disque_fixe(volume_du_dossier(QStringLiteral("/nowhere/at/all"))));
  EXPECT_FALSE(verifier_disque_fixe(volume_du_dossier(QStringLiteral("/"))));
  EXPECT_FALSE(verifier_disque_fixe(std::nullopt));
}

// ---- One instance --------------------------------------------------------------------

class InstanceUnique : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(temp_.isValid()); }
  // The lock outlasts the call that took it, so it is given back after each test, also after a
  // fatal assertion, and before temp_ deletes the folder around it.
  void TearDown() override { liberer_instance_unique(); }
  QString verrou() const { return chemin_verrou_instance(temp_.path()); }
  QTemporaryDir temp_;
};

TEST_F(InstanceUnique, FirstTakesTheLockUntilReleased) {
  EXPECT_EQ(verifier_instance_unique(temp_.path()), ResultatInstance::seule);
  EXPECT_TRUE(QFileInfo::exists(verrou()));
  EXPECT_TRUE(verrou().startsWith(temp_.path() + u'/'));
  liberer_instance_unique();
  EXPECT_FALSE(QFileInfo::exists(verrou()));
}

// The holder is a second lock object in this same live process, taken without waiting. Once it is
// released the check succeeds, so the refused attempt before it left nothing behind that blocks a
// later one.
TEST_F(InstanceUnique, ARunningHolderMeansAlreadyOpen) {
  QLockFile autre(verrou());
  ASSERT_TRUE(autre.tryLock(0));
  EXPECT_EQ(verifier_instance_unique(temp_.path()), ResultatInstance::deja_ouverte);
  autre.unlock();
  EXPECT_EQ(verifier_instance_unique(temp_.path()), ResultatInstance::seule);
}

TEST_F(InstanceUnique, ALockLeftByAGoneProcessIsTakenOver) {
  const pid_t enfant = ::fork();
  // The child leaves through _exit so that it neither runs the test program's exit handlers nor
  // flushes its copied output buffers a second time. The parent must then wait for it: an unreaped
  // child still holds its process number and would look alive.
  if (enfant == 0) ::_exit(0);
  ASSERT_GT(enfant, 0);
  ::waitpid(enfant, nullptr, 0);
  // The first line is the holder's process number, here that of the finished child, so the file is
  // a lock nobody holds any more.
  ecrire(verrou(), QByteArray::number(enfant) + "\ncassora\n\n");
  EXPECT_EQ(verifier_instance_unique(temp_.path()), ResultatInstance::seule);
}

// The folder does not exist, so no lock file can be created in it. The answer stays distinct from
// deja_ouverte, which is kept for a holder that was found.
TEST_F(InstanceUnique, NoLockPossibleIsNoProofOfAnotherInstance) {
  EXPECT_EQ(verifier_instance_unique(temp_.path() + QStringLiteral("/absent")),
            ResultatInstance::inconnue);
}

// A lock name that is not the user's own plain file (a link to one of the
// user's files, another user's file naming a live process) is never opened:
// no proof of another instance, and the file stays as it was.
TEST_F(InstanceUnique, APlantedLockIsNeverOpenedNorTakenForAnInstance) {
  // Other users can't give a file away, so without root the test is skipped rather than failed.
  if (::geteuid() != 0) GTEST_SKIP() << "only root can make files of another owner (chown)";
  const QString victime = temp_.path() + QStringLiteral("/victime");
  ecrire(victime + QStringLiteral("/precieux.txt"), "precious");
  for (const bool lien : {true, false}) {
    SCOPED_TRACE(lien ? "link" : "another user's file");
    // Removes the link of the first turn, not its target. If it stayed, the second turn's ecrire
    // would write through it into precieux.txt.
    QFile::remove(verrou());
    if (lien)
      ASSERT_TRUE(QFile::link(victime + QStringLiteral("/precieux.txt"), verrou()));
    else
      ecrire(verrou(), QByteArray::number(::getpid()) + "\ncassora\n\n");
    // lchown changes the owner of the link itself; chown would follow it and change precieux.txt
    // instead.
    ASSERT_EQ(::lchown(QFile::encodeName(verrou()).constData(), 12345, 12345), 0);
    std::vector<std::string> vus;
    {
      // The witness lives in this inner block, around the check alone, and its events are copied
      // out before it ends; the file queries below come after it.
      test::TemoinOuvertures temoin({QFile::encodeName(victime).toStdString()});
      EXPECT_EQ(verifier_instance_unique(temp_.path()), ResultatInstance::inconnue);
      vus = temoin.evenements();
    }
    EXPECT_EQ(vus, std::vector<std::string>{});
    EXPECT_EQ(QFileInfo(verrou()).isSymLink(), lien);
    // lstat describes the lock name itself. For the link, stat would report precieux.txt, which
    // belongs to root and not to 12345.
    struct stat infos {};
    ::lstat(QFile::encodeName(verrou()).constData(), &infos);
    EXPECT_EQ(infos.st_uid, uid_t{12345});
  }
}

// The lock lives in the runtime folder only when it is the user's own real
// folder that no one else may enter; else in the work folder.
TEST_F(InstanceUnique, TheLockGoesWhereOnlyItsUserCanWrite) {
  // Each step changes one condition of the runtime folder and expects the fallback to travail.
  // That folder is never created here, so the choice does not depend on its existence.
  const QString execution = temp_.path() + QStringLiteral("/run");
  const QString travail = temp_.path() + QStringLiteral("/travail");
  ASSERT_TRUE(QDir().mkpath(execution));
  ASSERT_EQ(::chmod(QFile::encodeName(execution).constData(), 0700), 0);
  EXPECT_EQ(dossier_verrou_instance(execution, travail), execution);
  EXPECT_EQ(dossier_verrou_instance(QString(), travail), travail);
  ASSERT_EQ(::chmod(QFile::encodeName(execution).constData(), 0777), 0);
  EXPECT_EQ(dossier_verrou_instance(execution, travail), travail);
  const QString lien = temp_.path() + QStringLiteral("/lien");
  // The rights go back to 0700 first, so that being a link is the one reason left for the refusal.
  ASSERT_EQ(::chmod(QFile::encodeName(execution).constData(), 0700), 0);
  ASSERT_TRUE(QFile::link(execution, lien));
  EXPECT_EQ(dossier_verrou_instance(lien, travail), travail);
  if (::geteuid() == 0) {
    // Kept for last because it takes the folder away from the current user; its rights are still
    // 0700, so the owner alone decides.
    ASSERT_EQ(::chown(QFile::encodeName(execution).constData(), 12345, 12345), 0);
    EXPECT_EQ(dossier_verrou_instance(execution, travail), travail);
  }
}

// ---- HTML Tidy ----------------------------------------------------------------------------

class OutilTidy : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(racine_.isValid()); }
  QString chemin(const char* relatif) const {
    return racine_.path() + u'/' + QLatin1String(relatif);
  }
  QTemporaryDir racine_;
};

// Only the program's own worker beside it counts: not a `tidy` program, not
// one on the PATH, not a file that can't run, nor a folder of that name.
TEST_F(OutilTidy, TheWorkerBesideTheProgramOnly) {
  ecrire(chemin("prog/cassora-tidy"), "#!/bin/sh\n", 0755);
  EXPECT_EQ(trouver_outil_tidy(chemin("prog")), chemin("prog/cassora-tidy"));

  // Each folder breaks one condition: p2 has a runnable file under another name, p3 the right name
  // without the execute right, p4 a folder of that name, which normally carries execute bits and
  // so needs a test of its own. The folder absent is never created.
  ecrire(chemin("p2/tidy"), "#!/bin/sh\n", 0755);
  ecrire(chemin("p3/cassora-tidy"), "not a program", 0644);
  QDir().mkpath(chemin("p4/cassora-tidy"));
  for (const char* dossier : {"p2", "p3", "p4", "absent"})
    EXPECT_TRUE(trouver_outil_tidy(chemin(dossier)).isEmpty()) << dossier;
  // With no program folder the answer is empty, not a search from the current folder or the root.
  EXPECT_TRUE(trouver_outil_tidy(QString()).isEmpty());
}

// ---- Display --------------------------------------------------------------------------------

struct CasAffichage {
  int largeur;
  int bits;
  bool suffisant;
};

class Affichage : public ::testing::TestWithParam<CasAffichage> {};

TEST_P(Affichage, Rule) {
  EXPECT_EQ(resolution_suffisante(GetParam().largeur, GetParam().bits), GetParam().suffisant);
}

// The colour limit lies between 15 and 16 bits: 1024 wide fails at 15, 800 wide passes at 16.
// Width and depth together form the case name, so a pair may appear once.
INSTANTIATE_TEST_SUITE_P(Cas, Affichage,
                         ::testing::Values(CasAffichage{640, 32, false},  // 640 x 480
                                           CasAffichage{800, 16, true},
                                           CasAffichage{1024, 8, false},
                                           CasAffichage{1024, 15, false},
                                           CasAffichage{600, 32, true},  // below 640 passes
                                           CasAffichage{1920, 24, true}),
                         [](const auto& info) {
                           return "Width" + std::to_string(info.param.largeur) + "Depth" +
                                  std::to_string(info.param.bits);
                         });

// ---- Mode commands ----------------------------------------------------------------------------

struct CasCommande {
  std::int16_t numero;
  std::int16_t source;
  // The expected tab, or nullopt when the command leads to none.
  std::optional<std::int16_t> onglet;
};

class ChangementMode : public ::testing::TestWithParam<CasCommande> {};

TEST_P(ChangementMode, Routing) {
  EXPECT_EQ(onglet_du_changement_mode(GetParam().numero, GetParam().source), GetParam().onglet);
}

// From source 0 the number is the tab itself, 1 giving 1 and 5 giving 5, with 0 and 6 outside.
// From source 1 the tab is the number plus 2, so 0 gives 2 and 3 gives 5. Source 2 gives none,
// even for a number valid elsewhere.
INSTANTIATE_TEST_SUITE_P(
    Cas, ChangementMode,
    ::testing::Values(CasCommande{1, 0, 1}, CasCommande{5, 0, 5}, CasCommande{0, 0, std::nullopt},
                      CasCommande{6, 0, std::nullopt}, CasCommande{0, 1, 2}, CasCommande{3, 1, 5},
                      // The Mode menu has items 0 to 3: a fifth would ask for a tab 6.
                      CasCommande{4, 1, std::nullopt}, CasCommande{-1, 1, std::nullopt},
                      CasCommande{2, 2, std::nullopt}),
    [](const auto& info) {
      // Case names can't hold a minus sign, so -1 from source 1 becomes Source1NumberMinus1. The
      // parentheses keep the choice apart from the joining, since + binds tighter than the
      // conditional.
      return "Source" + std::to_string(info.param.source) + "Number" +
             (info.param.numero < 0 ? "Minus" + std::to_string(-info.param.numero)
                                    : std::to_string(info.param.numero));
    });

// ---- Messages ----------------------------------------------------------------------------------

TEST(MessagesDemarrage, TextsAreExactWithBareLineFeeds) {
  langue_interface = langue_francais;  // the same in every language
  EXPECT_EQ(message_demarrage::titre(), QStringLiteral("End of the program"));
  EXPECT_EQ(message_demarrage::images(),
            QStringLiteral("Problems with subfolder IMG\nCassora has to be reinstalled"));
  EXPECT_EQ(message_demarrage::disque(), QStringLiteral("Permission denied"));
  EXPECT_EQ(message_demarrage::temporaire(),
            QStringLiteral("On this computer and for the current user,\n"
                           "Write Access is denied for system folder TEMP\n"
                           "Unless it gets a free access, this program won't be able to work."));
  // The temporary folder's message goes on with the folder, the cause and
  // what to do, in the interface language.
  const RefusDossier refus{QStringLiteral("/tmp/x"), QStringLiteral("Permission denied")};
  // Start and end are compared separately: the fixed text, a blank line and the folder with its
  // cause come first, the advice closes the message, and what stands between is left open.
  EXPECT_TRUE(message_demarrage::temporaire(refus).startsWith(message_demarrage::temporaire() +
                                                              QStringLiteral("\n\n/tmp/x: Permission denied\n")));
  EXPECT_TRUE(message_demarrage::temporaire(refus).endsWith(texte_langue(texte_travail_impossible)));
  EXPECT_EQ(message_demarrage::travail_remplace(refus, QStringLiteral("/tmp/x-AbC123")),
            QStringLiteral("/tmp/x: Permission denied\n") + texte_langue(texte_travail_remplace) +
                QStringLiteral("\n/tmp/x-AbC123\n") + texte_langue(texte_travail_conseil));
  EXPECT_EQ(message_demarrage::tidy(),
            QStringLiteral("Tidy.exe is missing\nCassora has to be reinstalled"));
  EXPECT_EQ(message_demarrage::affichage(),
            QStringLiteral("Lowest resolution required is 800x600 65536 colors depth"));
  // The language is global to the test program, so it is set back for the tests that run after
  // this one.
  langue_interface = langue_anglais;
}

// A second start finds the preferences read: its message and title speak the
// user's language.
TEST(MessagesDemarrage, SecondStartSpeaksTheInterfaceLanguage) {
  // The expected texts are UTF-8 bytes, hence fromUtf8 in the comparisons: é and ö take two bytes
  // each and would be misread as Latin-1.
  const struct {
    Langue langue;
    const char* titre;
    const char* texte;
  } cas[] = {
      {langue_anglais, "End of the program", "Cassora is already open"},
      {langue_francais, "Fin du programme", "Cassora est déjà ouvert"},
      {langue_allemand, "Programmende", "Cassora ist bereits geöffnet"},
  };
  for (const auto& c : cas) {
    // Set before the two calls, which must follow the language current at that moment; a text kept
    // from the previous turn would fail here.
    langue_interface = c.langue;
    EXPECT_EQ(message_demarrage::titre_instance(), QString::fromUtf8(c.titre));
    EXPECT_EQ(message_demarrage::instance(), QString::fromUtf8(c.texte));
  }
  langue_interface = langue_anglais;
}

}  // namespace
}  // namespace cassora
