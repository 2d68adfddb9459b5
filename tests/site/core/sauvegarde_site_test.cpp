// The save core on a small site processed through the real engine.
#include "site/core/sauvegarde_site.h"

#include "engine/analyse_outils.h"
#include "engine/services_moteur.h"
#include "site/core/traitement_site.h"

namespace cassora::test {
namespace {

class SauvegardeSite : public AnalyseTest {
 protected:
  // Processes a site made of the given files; true when the analysis ran.
  bool traiter(const std::map<std::string, std::string>& fichiers) {
    installer_services_moteur();
    site_ = racine_ / "site";
    for (const auto& [nom, texte] : fichiers) ecrire_fichier(site_ / nom, texte);
    etat_projet().dossier_site = site_.generic_string() + "/";
    etat_projet().convertir_xhtml = false;
    return copier_et_analyser_site();
  }
  OptionsSauvegarde options(const fs::path& sortie) const {
    OptionsSauvegarde o;
    o.dossier_sortie = sortie.generic_string();
    o.dossier_travail = etat_projet().dossier_travail;
    o.dossier_site = site_.generic_string();
    return o;
  }
  void TearDown() override {
    services_page() = services_page_par_defaut();
    AnalyseTest::TearDown();
  }
  fs::path site_;  // the opened site, set by traiter
};

constexpr const char* page_simple =
    "<html><head><title>T</title></head><body><p>Hello <b>world</b></p></body></html>";

TEST_F(SauvegardeSite, SitePageNamedLikeAScratchPageIsKept) {
  ASSERT_TRUE(traiter({{"index.htm", page_simple}, {"ca1.htm", page_simple}}));
  const auto avant = contenu_dossier(site_);

  const fs::path sortie = racine_ / "sortie";
  const ResultatSauvegarde r = enregistrer_site(options(sortie));
  ASSERT_TRUE(r.reussi) << r.message.toStdString();
  EXPECT_TRUE(fs::exists(sortie / "ca1.htm"));
  EXPECT_NE(lire_fichier(sortie / "ca1.htm").find("world"), std::string::npos);
  EXPECT_FALSE(fs::exists(sortie / "ca7.htm"));
  EXPECT_TRUE(fs::exists(sortie / "CSScassora" / "cassora.css"));
  EXPECT_EQ(contenu_dossier(site_), avant);
}

TEST_F(SauvegardeSite, OutputInsideTheSiteIsRefusedAndNothingIsWritten) {
  ASSERT_TRUE(traiter({{"index.htm", page_simple}}));
  const auto avant = contenu_dossier(site_);

  const ResultatSauvegarde r = enregistrer_site(options(site_ / "copie"));
  EXPECT_FALSE(r.reussi);
  EXPECT_FALSE(r.message.isEmpty());
  EXPECT_EQ(contenu_dossier(site_), avant);
  EXPECT_FALSE(fs::exists(site_ / "copie"));
}

}  // namespace
}  // namespace cassora::test
