// Every page of the hostile HTML corpus, processed as a one-page site with
// the real handlers and saved, must end with a result or a clear message, never a
// crash or a hang, and must leave the site folder as it was.
#include <QTemporaryDir>
#include <filesystem>

#include "analyse_outils.h"
#include "corpus_pages.h"
#include "engine/services_moteur.h"
#include "site/core/analyse_programme.h"
#include "site/core/sauvegarde_site.h"
#include "site/core/traitement_site.h"

namespace cassora::test {
namespace {

class CorpusSite : public AnalyseTest {};

TEST_F(CorpusSite, EveryPageIsProcessedAndTheSiteIsLeftAsItWas) {
  const auto pages = pages_du_corpus();
  if (pages.empty()) GTEST_SKIP() << "corpus not found: " << dossier_corpus();

  int analysees = 0;
  for (const fs::path& page : pages) {
    vider_moteur();
    installer_services_moteur();
    const fs::path site = racine_ / "site";
    const fs::path travail = racine_ / "travail";
    fs::remove_all(site);
    fs::remove_all(travail);
    ecrire_fichier(site / "index.htm", lire_fichier(page));
    const auto avant = contenu_dossier(site);
    fs::create_directories(travail);
    etat_projet().dossier_site = site.generic_string() + "/";
    etat_projet().dossier_travail = travail.generic_string();

    FenetresEnregistreuses fenetres;
    InstallationFenetres installation(fenetres);
    const bool ok = copier_et_analyser_site();
    if (ok) {
      ++analysees;
      OptionsSauvegarde options;
      options.dossier_sortie = (racine_ / "sortie").generic_string();
      options.dossier_travail = travail.generic_string();
      options.dossier_site = site.generic_string();
      fs::remove_all(racine_ / "sortie");
      const ResultatSauvegarde sauvegarde = enregistrer_site(options);
      EXPECT_TRUE(sauvegarde.reussi || !sauvegarde.message.isEmpty())
          << page << ": save failed without a message";
    } else {
      EXPECT_FALSE(fenetres.messages.empty()) << page << ": failed without a message";
    }
    EXPECT_EQ(contenu_dossier(site), avant) << page << ": the site folder was changed";
  }
  services_page() = services_page_par_defaut();
  EXPECT_GT(analysees, 0);
}

}  // namespace
}  // namespace cassora::test
