// Every page of the hostile HTML corpus goes through the tag handling, in the
// first scan and in the preview scan, without failure or hang; the text of
// the page outside its tags is never lost.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "balise_fixture.h"

namespace cassora {
namespace {

namespace fs = std::filesystem;

std::string lire_octets(const fs::path& chemin) {
  std::ifstream flux(chemin, std::ios::binary);
  return {std::istreambuf_iterator<char>(flux), std::istreambuf_iterator<char>()};
}

using BaliseCorpus = test::BaliseTest;

TEST_F(BaliseCorpus, EveryPageIsHandledInBothScans) {
  const fs::path dossier = fs::path(CASSORA_CORPUS) / "html5lib-tests" / "split";
  if (!fs::is_directory(dossier)) GTEST_SKIP() << "corpus missing: " << dossier;

  int pages = 0;
  for (const auto& entree : fs::recursive_directory_iterator(dossier)) {
    if (!entree.is_regular_file()) continue;
    const std::string page = lire_octets(entree.path());
    ++pages;
    etat_passe_page().texte_page = page;
    for (const bool apercu : {false, true}) {
      etat_balayage().passe_apercu = apercu;
      reinitialiser_etat_page();
      test::GestionnaireBalises gestionnaire;
      ASSERT_TRUE(balayer_page(etat_balayage(), page, page_racine, gestionnaire)) << entree.path();
      // Every run handed on is in the output as it was in the page.
      const std::string sortie = texte_sortie(etat_balayage());
      std::size_t depuis = 0;
      for (const test::RunVu& run : gestionnaire.runs) {
        const std::size_t p = sortie.find(run.texte, depuis);
        ASSERT_NE(p, std::string::npos) << entree.path() << ": " << run.texte;
        depuis = p + run.texte.size();
      }
    }
  }
  etat_balayage().passe_apercu = false;
  EXPECT_GT(pages, 0);
}

}  // namespace
}  // namespace cassora
