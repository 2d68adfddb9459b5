/*
 * Turns byte counts into size texts in Ko, the whole thousands of bytes plus one, with the digits
 * grouped for a locale, and checks the result. The first tests use bare numbers. The fixture then
 * creates real files in a temporary folder and passes their paths, so that sizes read from disk
 * follow the same rule. A path that cannot be read gives the text of zero bytes.
 */
#include "site/core/textes_fichiers.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>

namespace cassora {
namespace {

TEST(TexteTailleKo, ThousandsOfBytesRoundedPastTheNextThousand) {
  const QLocale anglais(QLocale::English, QLocale::UnitedStates);
  struct Cas {
    std::int64_t octets;
    const char* attendu;
  };
  // 999 / 1000 is 0, plus 1 gives 1; an exact 1000 already gives 2. The last size does not fit in
  // 32 bits.
  const Cas cas[] = {
      {0, "1 Ko"},
      {1, "1 Ko"},
      {999, "1 Ko"},
      {1000, "2 Ko"},
      {1200, "2 Ko"},
      {1500, "2 Ko"},
      {2400, "3 Ko"},
      {999999, "1,000 Ko"},
      {123456789, "123,457 Ko"},
      {10000000000, "10,000,001 Ko"},
  };
  for (const Cas& c : cas) EXPECT_EQ(texte_taille_ko(c.octets, anglais), c.attendu) << c.octets;
}

TEST(TexteTailleKo, DigitsGroupedByTheLocaleSeparator) {
  const QLocale francais(QLocale::French, QLocale::France);
  const QString separateur = francais.groupSeparator();
  ASSERT_FALSE(separateur.isEmpty());
  EXPECT_NE(separateur, ",");
  EXPECT_EQ(texte_taille_ko(999999, francais), "1" + separateur + "000 Ko");
  EXPECT_EQ(texte_taille_ko(123456789, francais), "123" + separateur + "457 Ko");
  EXPECT_EQ(texte_taille_ko(1200, francais), "2 Ko");
  // The C locale would leave digits bare: they are grouped all the same.
  EXPECT_EQ(texte_taille_ko(999999, QLocale::c()), "1,000 Ko");
}

class TailleFichierKo : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(temp.isValid()); }
  // Resizing sets the length without writing any bytes.
  QString creer(const QString& nom, qint64 taille) {
    QFile f(temp.path() + "/" + nom);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    EXPECT_TRUE(f.resize(taille));
    return f.fileName();
  }
  QTemporaryDir temp;
};

TEST_F(TailleFichierKo, SizeOfAFileOnDisk) {
  const QLocale anglais(QLocale::English);
  EXPECT_EQ(taille_fichier_ko(creer("a.htm", 1200), anglais), "2 Ko");
  EXPECT_EQ(taille_fichier_ko(creer("b.htm", 0), anglais), "1 Ko");
  EXPECT_EQ(taille_fichier_ko(creer("c.htm", 1234567), anglais), "1,235 Ko");
}

TEST_F(TailleFichierKo, WhatCannotBeReadCountsAsEmptyAndNeverBlocks) {
  const QLocale anglais(QLocale::English);
  EXPECT_EQ(taille_fichier_ko(temp.path() + "/absent", anglais), "1 Ko");
  // A named pipe: opening it would wait for a writer forever.
  const QString tube = temp.path() + "/tube";
  ASSERT_EQ(mkfifo(QFile::encodeName(tube).constData(), 0600), 0);
  EXPECT_EQ(taille_fichier_ko(tube, anglais), "1 Ko");
  // The super-user can read a file whatever its mode, so this part is left out for it. Read
  // normally, 5000 bytes would give "6 Ko".
  if (geteuid() != 0) {
    const QString ferme = creer("ferme.htm", 5000);
    ASSERT_EQ(chmod(QFile::encodeName(ferme).constData(), 0), 0);
    EXPECT_EQ(taille_fichier_ko(ferme, anglais), "1 Ko");
  }
}

}  // namespace
}  // namespace cassora
