// The rules of a new interface name and the upkeep of noms_interface.
#include "editors/core/nom_interface.h"

#include <gtest/gtest.h>

namespace cassora {
namespace {

TEST(VerifierNomInterface, ChecksInOrder) {
  // Each taken name stands between a dot and a star. Searching with both marks is what keeps
  // "tre1" free although ".titre1*" contains it.
  const std::string noms = ".titre1*.style4*.Chapitre*";
  struct Cas {
    QString t;
    VerdictNomInterface attendu;
  };
  // Lengths 1 to 40 pass. The unchanged name is recognised by exact comparison before the list is
  // consulted, since "titre1" is itself listed; "Titre1" misses that test and then meets the list,
  // which ignores case.
  const Cas cas[] = {
      {QStringLiteral("titre1"), VerdictNomInterface::inchange},
      {QStringLiteral("Titre2"), VerdictNomInterface::accepte},
      {QStringLiteral("tre1"), VerdictNomInterface::accepte},  // ends like titre1
      {QString(40, u'a'), VerdictNomInterface::accepte},
      {QString(), VerdictNomInterface::longueur},
      {QString(41, u'a'), VerdictNomInterface::longueur},
      {QStringLiteral("2titre"), VerdictNomInterface::caractere},
      {QStringLiteral("ti tre"), VerdictNomInterface::caractere},
      {QStringLiteral("ti-tre"), VerdictNomInterface::caractere},
      {QStringLiteral("ti_tre"), VerdictNomInterface::caractere},
      {QStringLiteral("été"), VerdictNomInterface::caractere},
      {QStringLiteral("a.b"), VerdictNomInterface::caractere},
      {QStringLiteral("STYLE4"), VerdictNomInterface::deja_pris},
      {QStringLiteral("chapitre"), VerdictNomInterface::deja_pris},
      {QStringLiteral("Titre1"), VerdictNomInterface::deja_pris},  // its own name in other case
  };
  for (const Cas& c : cas)
    EXPECT_EQ(verifier_nom_interface(c.t, QStringLiteral("titre1"), noms), c.attendu)
        << c.t.toStdString();
}

// The old entry is taken out with its marks and the new one goes to the end, so removing "a"
// leaves ".xa*" whole.
TEST(RemplacerNomInterface, KeepsOneEntryPerStyle) {
  std::string noms = ".xa*.a*.z*";
  remplacer_nom_interface(noms, "a", "b");
  EXPECT_EQ(noms, ".xa*.z*.b*");
  // The old name is found whatever its case: "B" removes ".b*".
  remplacer_nom_interface(noms, "B", "c");
  EXPECT_EQ(noms, ".xa*.z*.c*");
  // An old name that is not listed removes nothing, but the new name is still added.
  remplacer_nom_interface(noms, "absent", "d");
  EXPECT_EQ(noms, ".xa*.z*.c*.d*");
  EXPECT_TRUE(contient_nom_interface(noms, "XA"));
  EXPECT_FALSE(contient_nom_interface(noms, "a"));
}

}  // namespace
}  // namespace cassora
