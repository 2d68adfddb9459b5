/*
 * Covers the roots offered by the folder trees and the texts of the path labels. genre_volume
 * classifies a mount from its path, file system type and read-only flag, and volume_offert decides
 * from that kind whether a given tree shows it. racines_systeme depends on the environment, so its
 * fixture points HOME and XDG_CONFIG_HOME at temporary folders and restores them afterwards. For
 * labels, formes_absolues_chemins makes the root and page paths absolute, and
 * ajuster_chemin_etiquette shortens a path to the room available.
 */
#include "site/core/racines_arbre.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "site/core/chemins_etiquettes.h"

namespace cassora {
namespace {

TEST(GenreVolume, KindFromTheMount) {
  struct Cas {
    const char* racine;
    const char* type;
    bool lecture_seule;
    GenreVolume attendu;
  };
  // Some rows settle which clue wins: a read-only nfs4 mount is still reseau, and an iso9660 disc
  // under /media is lecture_seule, not amovible.
  const Cas cas[] = {
      {"/", "ext4", false, GenreVolume::local},
      {"/", "overlay", false, GenreVolume::local},
      {"/home", "btrfs", false, GenreVolume::local},
      {"/mnt/partage", "cifs", false, GenreVolume::reseau},
      {"/mnt/nas", "nfs4", true, GenreVolume::reseau},
      {"/media/moi/CLE", "vfat", false, GenreVolume::amovible},
      {"/run/media/moi/CLE", "exfat", false, GenreVolume::amovible},
      {"/media/cdrom", "iso9660", true, GenreVolume::lecture_seule},
      {"/tmp", "tmpfs", false, GenreVolume::memoire},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(genre_volume(c.racine, c.type, c.lecture_seule), c.attendu) << c.racine;
  }
}

TEST(VolumeOffert, SaveAsTreeOffersOnlyLocalAndNetworkVolumes) {
  const GenreVolume genres[] = {GenreVolume::local, GenreVolume::reseau, GenreVolume::amovible,
                                GenreVolume::lecture_seule, GenreVolume::memoire};
  for (const GenreVolume g : genres) {
    EXPECT_TRUE(volume_offert(g, ArbreCible::site));
    EXPECT_EQ(volume_offert(g, ArbreCible::enregistrer_sous),
              g == GenreVolume::local || g == GenreVolume::reseau);
  }
}

TEST(TrierListesParalleles, CaseIgnoredStableAndParallel) {
  // Ignoring case, "abc" comes before "ABD", which a plain comparison would reverse. "b" and "B"
  // are equal and keep their input order, and each path moves with its name.
  std::vector<QString> noms = {"b", "ABD", "abc", "B", "a"};
  std::vector<QString> chemins = {"/b", "/ABD", "/abc", "/B", "/a"};
  trier_listes_paralleles(noms, chemins);
  EXPECT_EQ(noms, (std::vector<QString>{"a", "abc", "ABD", "b", "B"}));
  EXPECT_EQ(chemins, (std::vector<QString>{"/a", "/abc", "/ABD", "/b", "/B"}));
}

// The roots come from $HOME and the XDG desktop folder.
class RacinesSysteme : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp.isValid());
    // Both values must be read before they are overwritten below, since TearDown has no other
    // source for them.
    ancien_home = qgetenv("HOME");
    ancien_config = qgetenv("XDG_CONFIG_HOME");
    QDir().mkpath(temp.path() + "/moi");
    // An empty configuration folder keeps the desktop setting of whoever runs the tests from
    // deciding the result.
    QDir().mkpath(temp.path() + "/config");
    qputenv("HOME", QFile::encodeName(temp.path() + "/moi"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(temp.path() + "/config"));
  }
  void TearDown() override {
    qputenv("HOME", ancien_home);
    // qgetenv gives an empty value for an unset variable, so an empty one is removed instead of
    // being set to nothing.
    if (ancien_config.isEmpty())
      qunsetenv("XDG_CONFIG_HOME");
    else
      qputenv("XDG_CONFIG_HOME", ancien_config);
  }
  QTemporaryDir temp;
  QByteArray ancien_home;
  QByteArray ancien_config;
};

TEST_F(RacinesSysteme, DesktopIsTheHomeFolderWhenThereIsNoDesktopFolder) {
  const RacinesArbre sans = racines_systeme();
  EXPECT_EQ(sans.dossier_personnel, temp.path() + "/moi");
  EXPECT_EQ(sans.bureau, temp.path() + "/moi");

  // Created between two calls, so the second must look at the disk again rather than reuse the
  // first answer.
  QDir().mkpath(temp.path() + "/moi/Desktop");
  const RacinesArbre avec = racines_systeme();
  EXPECT_EQ(avec.bureau, temp.path() + "/moi/Desktop");
}

TEST_F(RacinesSysteme, RootVolumeComesFirst) {
  const RacinesArbre racines = racines_systeme();
  // ASSERT rather than EXPECT, because front() on an empty vector is undefined behaviour.
  ASSERT_FALSE(racines.volumes.empty());
  EXPECT_EQ(racines.volumes.front().racine, "/");
  for (const VolumeMonte& v : racines.volumes) {
    // Mount paths carry no trailing slash; "/" is the one exception.
    EXPECT_TRUE(v.racine == "/" || !v.racine.endsWith('/')) << v.racine.toStdString();
  }
}

// --- path labels -----------------------------------------------------------

class CheminsEtiquettes : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp.isValid());
    racine = temp.path() + "/sites/demo";
    // Only the folder is created. index.htm never exists, yet its absolute form is still expected.
    QDir().mkpath(racine);
  }
  QTemporaryDir temp;
  QString racine;
};

TEST_F(CheminsEtiquettes, AbsoluteFormsJoinRootAndPageWithOneSeparator) {
  const QString page = racine + "/index.htm";
  for (const QString& forme_racine : {racine + "/", racine + "/./"}) {
    const auto formes = formes_absolues_chemins({forme_racine, forme_racine + "index.htm"});
    EXPECT_EQ(formes[0], racine);
    EXPECT_EQ(formes[1], page) << forme_racine.toStdString();
    // A second update changes nothing.
    EXPECT_EQ(formes_absolues_chemins(formes), formes);
  }
  const auto sans_barre = formes_absolues_chemins({racine, racine + "/index.htm"});
  EXPECT_EQ(sans_barre[1], page);
  // The root already ends with the separator, so simply joining with another would give
  // "//index.htm".
  EXPECT_EQ(formes_absolues_chemins({"/", "/index.htm"})[1], "/index.htm");
}

TEST_F(CheminsEtiquettes, NoPageOrNoRootLeavesEmptyTexts) {
  const auto sans_page = formes_absolues_chemins({racine, ""});
  EXPECT_EQ(sans_page[0], racine);
  EXPECT_EQ(sans_page[1], "");
  // When the root folder doesn't exist, the page text is emptied too, although a page was passed.
  const auto disparue = formes_absolues_chemins({racine + "/absent/", racine + "/absent/a.htm"});
  EXPECT_EQ(disparue[0], "");
  EXPECT_EQ(disparue[1], "");
}

TEST(AjusterCheminEtiquette, ShortensToTheLastComponentsThenToDots) {
  // Counts one unit per character, so the place values below are plain text lengths and don't
  // depend on a font.
  const auto un_par_caractere = [](const QString& t) { return double(t.size()); };
  const QString dossier = "/users/me/sites/demo";  // 20 characters
  struct Cas {
    QString texte;
    int composants;
    double place;
    QString attendu;
  };
  // "../sites/demo" has 13 characters, so it fits in 13 and gives way to "../..." at 12. That last
  // form is used even when it doesn't fit: it takes 6 characters where "/demo" has room for 3.
  const Cas cas[] = {
      {dossier, 2, 20, dossier},
      {dossier, 2, 19, "../sites/demo"},
      {dossier, 2, 13, "../sites/demo"},
      {dossier, 2, 12, "../..."},
      {dossier + "/index.htm", 1, 20, "../index.htm"},
      {dossier + "/index.htm", 1, 11, "../..."},
      {"/demo", 2, 3, "../..."},  // too few components
      {"    ", 2, 1, "    "},     // blank stays
      {"", 2, -5, ""},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(ajuster_chemin_etiquette(c.texte, c.composants, c.place, un_par_caractere), c.attendu)
        << c.texte.toStdString() << " in " << c.place;
  }
}

}  // namespace
}  // namespace cassora
