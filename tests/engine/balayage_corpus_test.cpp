// Every page of the hostile HTML corpus goes through the page scan, first
// scan and preview scan, without failure or hang, and nothing of it is lost.
//
// With handlers that leave every token as it is, the first scan only
// rewrites the openers of raw blocks (normalised: case, blanks and quotes)
// and the case of their end tags; once blanks, quotes and letter case are
// set aside, the output must be the page itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "corpus_pages.h"

#include "engine/balayage.h"
#include "engine/gestionnaire_enregistreur.h"
#include "styles/outils_texte.h"

namespace cassora {
namespace {

namespace fs = std::filesystem;

// The page without blanks and quotes, in lower case.
std::string sans_blancs_ni_guillemets(std::string_view texte) {
  std::string r;
  r.reserve(texte.size());
  for (const char c : texte) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\b' || c == '"' || c == '\'')
      continue;
    r += minuscule_ascii(c);
  }
  return r;
}

TEST(BalayageCorpus, EveryPageIsScannedWhole) {
  const auto chemins = test::pages_du_corpus();
  if (chemins.empty()) GTEST_SKIP() << "corpus missing: " << test::dossier_corpus();

  for (const fs::path& chemin : chemins) {
    const std::string page = test::lire_octets(chemin);

    EtatBalayage etat;
    test::GestionnaireEnregistreur gestionnaire(etat);
    gestionnaire.enregistrer = false;
    ASSERT_TRUE(balayer_page(etat, page, 0, gestionnaire)) << chemin;
    const std::string sortie = texte_sortie(etat);
    EXPECT_EQ(sans_blancs_ni_guillemets(sortie), sans_blancs_ni_guillemets(page)) << chemin;
    for (std::size_t i = 0; i + 1 < etat.morceaux_sortie.size(); ++i)
      EXPECT_EQ(etat.morceaux_sortie[i].size(), taille_morceau) << chemin;

    etat.passe_apercu = true;
    ASSERT_TRUE(balayer_page(etat, page, 0, gestionnaire)) << chemin;
  }
}

}  // namespace
}  // namespace cassora
