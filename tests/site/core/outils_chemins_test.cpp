/*
 * Exercises the path checks on a temporary folder holding a plain folder, a hidden one, a file, a
 * FIFO and a broken link. etat_chemin returns two flags, utilisable and cache, whose values depend
 * on the ArbreCible passed, and chemin_montre turns such a pair into the decision to show an
 * entry. For enregistrer_sous, a folder must also be able to take a file, which
 * tester_ecriture_dossier answers on its own. Tests that change permissions or the current
 * directory put them back before they end.
 */
#include "site/core/outils_chemins.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace cassora {
namespace {

// What a folder holds and when it last changed, to show it was not touched.
struct Empreinte {
  QStringList entrees;
  QDateTime modifie;
  // Comparing both fields matters: a file created and then deleted leaves the same names but a
  // newer folder date.
  bool operator==(const Empreinte&) const = default;
};

Empreinte empreinte(const QString& dossier) {
  Empreinte e;
  // QDir leaves out hidden entries unless asked, so without these flags a leftover dot file would
  // go unseen. Sorting by name makes two listings comparable.
  e.entrees = QDir(dossier).entryList(
      QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  e.modifie = QFileInfo(dossier).lastModified();
  return e;
}

class OutilsChemins : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp.isValid());
    racine = temp.path();
    QDir().mkpath(racine + "/dossier");
    QDir().mkpath(racine + "/.cache");
    QFile f(racine + "/page.htm");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // A FIFO is neither a file, a folder nor a link. encodeName gives the path in the byte form
    // that C calls expect.
    ASSERT_EQ(mkfifo(QFile::encodeName(racine + "/tube").constData(), 0600), 0);
    QFile::link(racine + "/absent", racine + "/lien_casse");
  }
  QTemporaryDir temp;
  QString racine;
};

TEST_F(OutilsChemins, PathCheckForTheSiteTreeAndTheFileList) {
  struct Cas {
    QString chemin;
    fiche_etat_chemin attendu;
  };
  // Expected pairs read {utilisable, cache}. A missing path and the FIFO are both unusable, but
  // only the missing one is also reported as hidden.
  const Cas cas[] = {
      {racine + "/dossier", {true, false}},
      {racine + "/page.htm", {true, false}},
      {racine + "/.cache", {true, true}},
      {racine + "/.cache/", {true, true}},
      {racine + "/absent", {false, true}},  // attributes cannot be read
      {racine + "/lien_casse", {false, true}},
      {racine + "/tube", {false, false}},  // a special entry, like a system file
      {"/", {true, false}},
  };
  for (const Cas& c : cas) {
    const fiche_etat_chemin etat = etat_chemin(c.chemin, ArbreCible::site);
    EXPECT_EQ(etat.utilisable, c.attendu.utilisable) << c.chemin.toStdString();
    EXPECT_EQ(etat.cache, c.attendu.cache) << c.chemin.toStdString();
  }
}

TEST_F(OutilsChemins, ShownOnlyWhenUsableAndNotHidden) {
  // The last argument lets hidden entries through, yet it never makes up for an unusable path.
  EXPECT_TRUE(chemin_montre({true, false}, false));
  EXPECT_FALSE(chemin_montre({true, true}, false));
  EXPECT_TRUE(chemin_montre({true, true}, true));
  EXPECT_FALSE(chemin_montre({false, false}, true));
}

TEST_F(OutilsChemins, WritabilityTestNeverWritesIntoTheFolder) {
  // A folder already holding a file named like the old probe keeps it.
  QFile toto(racine + "/dossier/toto");
  ASSERT_TRUE(toto.open(QIODevice::WriteOnly));
  toto.write("user data");
  toto.close();
  // Dating the folder back to 2001 makes any entry added or removed later visible, even within the
  // clock's resolution. It has to follow the creation of toto, which itself updates the folder's
  // date.
  const QDateTime ancien(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
  const utimbuf temps{ancien.toSecsSinceEpoch(), ancien.toSecsSinceEpoch()};
  ASSERT_EQ(utime(QFile::encodeName(racine + "/dossier").constData(), &temps), 0);
  const Empreinte avant = empreinte(racine + "/dossier");

  EXPECT_TRUE(tester_ecriture_dossier(racine + "/dossier"));
  EXPECT_EQ(etat_chemin(racine + "/dossier", ArbreCible::enregistrer_sous),
            (fiche_etat_chemin{true, false}));

  EXPECT_EQ(empreinte(racine + "/dossier"), avant);
  // Confirms that utime took effect. QDateTime compares instants, so a local time and a UTC one
  // can be equal.
  EXPECT_EQ(avant.modifie, ancien);
  // Overwriting an existing file doesn't change its folder's date, so the content has to be read
  // back separately.
  QFile relu(racine + "/dossier/toto");
  ASSERT_TRUE(relu.open(QIODevice::ReadOnly));
  EXPECT_EQ(relu.readAll(), "user data");
}

TEST_F(OutilsChemins, SaveAsCheckRefusesWhatCannotTakeAFile) {
  EXPECT_FALSE(tester_ecriture_dossier(racine + "/absent"));
  EXPECT_FALSE(tester_ecriture_dossier(racine + "/page.htm"));
  EXPECT_FALSE(tester_ecriture_dossier(QString()));
  // The same missing path gives {false, true} for ArbreCible::site; here the hidden flag stays
  // false.
  EXPECT_EQ(etat_chemin(racine + "/absent", ArbreCible::enregistrer_sous),
            (fiche_etat_chemin{false, false}));
  // A hidden folder that can take a file stays hidden.
  EXPECT_EQ(etat_chemin(racine + "/.cache", ArbreCible::enregistrer_sous),
            (fiche_etat_chemin{true, true}));
}

TEST_F(OutilsChemins, ReadOnlyFolderIsRefusedBySaveAsOnly) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the super-user";
  // Mode 0555 still allows listing and entering the folder, but not creating entries in it.
  ASSERT_EQ(chmod(QFile::encodeName(racine + "/dossier").constData(), 0555), 0);
  EXPECT_FALSE(tester_ecriture_dossier(racine + "/dossier"));
  EXPECT_EQ(etat_chemin(racine + "/dossier", ArbreCible::enregistrer_sous),
            (fiche_etat_chemin{false, false}));
  EXPECT_EQ(etat_chemin(racine + "/dossier", ArbreCible::site), (fiche_etat_chemin{true, false}));
  // Restored before the fixture removes its temporary folder. The checks since the chmod are
  // EXPECT, so a failure doesn't skip this.
  chmod(QFile::encodeName(racine + "/dossier").constData(), 0755);
}

TEST_F(OutilsChemins, LongAndShortFormsOfExistingPathsOnly) {
  // The current directory is shared by the whole process and is needed here to resolve relative
  // paths. It is restored before the temporary folder disappears.
  const QString ici = QDir::currentPath();
  QDir::setCurrent(racine);
  EXPECT_EQ(chemin_long("dossier/../page.htm"), QDir::cleanPath(racine + "/page.htm"));
  EXPECT_EQ(chemin_long("absent"), "");
  EXPECT_EQ(chemin_long(""), "");
  QDir::setCurrent(ici);
  EXPECT_EQ(chemin_court(racine + "/page.htm"), racine + "/page.htm");
  EXPECT_EQ(chemin_court(racine + "/absent"), "");
}

TEST(CouperAuNul, CutsAtTheFirstNulInPlace) {
  struct Cas {
    QString texte;
    QString attendu;
  };
  const Cas cas[] = {
      {QString("abc") + QChar(0) + "def", "abc"},
      {"abc", "abc"},
      {"", ""},
      {QString(QChar(0)) + "x", ""},
      {" a ", " a "},  // no trimming here
  };
  for (const Cas& c : cas) {
    // couper_au_nul changes its argument, so it works on a copy, and both the returned text and
    // the changed one are compared.
    QString texte = c.texte;
    EXPECT_EQ(couper_au_nul(texte), c.attendu);
    EXPECT_EQ(texte, c.attendu);
  }
}

}  // namespace
}  // namespace cassora
