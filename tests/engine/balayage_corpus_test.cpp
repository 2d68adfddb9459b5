// Every page of the hostile HTML corpus goes through the page scan, first
// scan and preview scan, without failure or hang, and nothing of it is lost.
//
// With handlers that leave every token as it is, the first scan only
// rewrites the openers of raw blocks (normalised: case, blanks and quotes)
// and the case of their end tags; once blanks, quotes and letter case are
// set aside, the output must be the page itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/balayage.h"
#include "engine/gestionnaire_enregistreur.h"
#include "styles/outils_texte.h"

namespace cassora {
namespace {

namespace fs = std::filesystem;

std::string lire_octets(const fs::path& chemin) {
  std::ifstream flux(chemin, std::ios::binary);
  return {std::istreambuf_iterator<char>(flux), std::istreambuf_iterator<char>()};
}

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
  const fs::path dossier = fs::path(CASSORA_CORPUS) / "html5lib-tests" / "split";
  if (!fs::is_directory(dossier)) GTEST_SKIP() << "corpus missing: " << dossier;

  int pages = 0;
  for (const auto& entree : fs::recursive_directory_iterator(dossier)) {
    if (!entree.is_regular_file()) continue;
    const std::string page = lire_octets(entree.path());
    ++pages;

    EtatBalayage etat;
    test::GestionnaireEnregistreur gestionnaire(etat);
    gestionnaire.enregistrer = false;
    ASSERT_TRUE(balayer_page(etat, page, 0, gestionnaire)) << entree.path();
    const std::string sortie = texte_sortie(etat);
    EXPECT_EQ(sans_blancs_ni_guillemets(sortie), sans_blancs_ni_guillemets(page)) << entree.path();
    for (std::size_t i = 0; i + 1 < etat.morceaux_sortie.size(); ++i)
      EXPECT_EQ(etat.morceaux_sortie[i].size(), taille_morceau) << entree.path();

    etat.passe_apercu = true;
    ASSERT_TRUE(balayer_page(etat, page, 0, gestionnaire)) << entree.path();
  }
  EXPECT_GT(pages, 0);
}

}  // namespace
}  // namespace cassora
