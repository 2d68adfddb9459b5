// Every page of the hostile HTML corpus goes through the tag handling, in the
// first scan and in the preview scan, without failure or hang; the text of
// the page outside its tags is never lost.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "balise_fixture.h"
#include "corpus_pages.h"
#include "site/core/analyse_programme.h"

namespace cassora {
namespace {

namespace fs = std::filesystem;

using BaliseCorpus = test::BaliseTest;

TEST_F(BaliseCorpus, EveryPageIsHandledInBothScans) {
  const auto chemins = test::pages_du_corpus();
  if (chemins.empty()) GTEST_SKIP() << "corpus missing: " << test::dossier_corpus();

  for (const fs::path& chemin : chemins) {
    const std::string page = test::lire_octets(chemin);
    etat_passe_page().texte_page = page;
    for (const bool apercu : {false, true}) {
      etat_balayage().passe_apercu = apercu;
      reinitialiser_etat_page(projet_analyse_programme(), page_analyse_programme());
      test::GestionnaireBalises gestionnaire;
      ASSERT_TRUE(balayer_page(etat_balayage(), page, page_racine, gestionnaire)) << chemin;
      // Every run handed on is in the output as it was in the page.
      const std::string sortie = texte_sortie(etat_balayage());
      std::size_t depuis = 0;
      for (const test::RunVu& run : gestionnaire.runs) {
        const std::size_t p = sortie.find(run.texte, depuis);
        ASSERT_NE(p, std::string::npos) << chemin << ": " << run.texte;
        depuis = p + run.texte.size();
      }
    }
  }
  etat_balayage().passe_apercu = false;
}

}  // namespace
}  // namespace cassora
