/*
 * Checks the small store that keeps each named value as one file in the settings folder. Writing
 * reports success or failure, and reading gives an empty string when there is nothing to read. The
 * fixture supplies a fresh folder per test, and its raw access to the files lets the text on disk
 * be compared with what the functions return.
 */
#include "app/core/registre.h"

#include <gtest/gtest.h>

#include <QDir>

#include "reglages_temporaires.h"

namespace cassora {
namespace {

using Registre = ReglagesTemporaires;

TEST_F(Registre, ValueReadsBackExactlyAsWritten) {
  // Separators, Chinese characters, a line break and a trailing "__" must all survive unchanged.
  const QString texte = QStringLiteral("Arial**Times New Roman**\u5b8b\u4f53**\nligne__");
  EXPECT_TRUE(ecrire_valeur_registre(QStringLiteral("06"), texte));
  EXPECT_EQ(lire_valeur_registre(QStringLiteral("06")), texte);
  EXPECT_EQ(lire_brut(QStringLiteral("06")), texte);  // the file holds the text, nothing added
}

TEST_F(Registre, MissingValueReadsEmpty) {
  EXPECT_EQ(lire_valeur_registre(QStringLiteral("05")), QString());
}

TEST_F(Registre, ReplacingLeavesOneFileWithTheNewText) {
  ASSERT_TRUE(
      ecrire_valeur_registre(QStringLiteral("05"), QStringLiteral("ancien texte plus long")));
  // Shorter than the first text, so leftover characters would show.
  ASSERT_TRUE(ecrire_valeur_registre(QStringLiteral("05"), QStringLiteral("neuf")));
  EXPECT_EQ(lire_valeur_registre(QStringLiteral("05")), QStringLiteral("neuf"));
  EXPECT_EQ(QDir(dossier()).entryList(QDir::Files | QDir::Hidden), QStringList{"05"});
}

TEST_F(Registre, WithoutTheFolderNothingIsReadOrCreated) {
  ASSERT_TRUE(QDir(dossier()).removeRecursively());
  EXPECT_FALSE(ecrire_valeur_registre(QStringLiteral("05"), QStringLiteral("x")));
  EXPECT_EQ(lire_valeur_registre(QStringLiteral("05")), QString());
  EXPECT_TRUE(QDir(racine_.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

TEST_F(Registre, NamesNeverLeaveTheFolder) {
  // Unhindered, "../05" would land beside the folder, in the root listed below.
  for (const char* nom : {"", ".", "..", "../05", "a/b"}) {
    EXPECT_FALSE(ecrire_valeur_registre(QString::fromLatin1(nom), QStringLiteral("x"))) << nom;
    EXPECT_EQ(lire_valeur_registre(QString::fromLatin1(nom)), QString()) << nom;
  }
  EXPECT_EQ(QDir(racine_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList{"cassora"});
  EXPECT_TRUE(QDir(dossier()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

TEST_F(Registre, FolderFollowsXdgConfigHome) {
  EXPECT_EQ(dossier_registre(), dossier());
  // TearDown restores XDG_CONFIG_HOME but not HOME. The checks use EXPECT, so a failure still
  // reaches the line that restores it.
  const QByteArray home = qgetenv("HOME");
  qputenv("HOME", racine_.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", "relatif");  // a relative value is ignored
  EXPECT_EQ(dossier_registre(), racine_.path() + QStringLiteral("/.config/cassora"));
  qunsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(dossier_registre(), racine_.path() + QStringLiteral("/.config/cassora"));
  qputenv("HOME", home);
}

}  // namespace
}  // namespace cassora
