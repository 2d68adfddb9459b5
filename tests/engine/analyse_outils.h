// Test helpers of the analysis tests: a fixture that starts every test from
// an empty engine, a fresh work folder, the default page services and
// recording windows; pages written into the work folder and the page table
// built over them.
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "app/core/preferences.h"
#include "engine/etat_moteur_neuf.h"
#include "engine/balayage.h"
#include "engine/fenetres_moteur.h"
#include "engine/format.h"
#include "engine/passe_page.h"
#include "engine/texte_runs.h"
#include "site/core/analyse_programme.h"
#include "site/core/pages.h"
#include "site/core/scan_site.h"
#include "styles/familles.h"
#include "styles/style.h"

namespace cassora::test {

namespace fs = std::filesystem;

inline std::string lire_fichier(const fs::path& chemin) {
  std::ifstream entree(chemin, std::ios::binary);
  return {std::istreambuf_iterator<char>(entree), std::istreambuf_iterator<char>()};
}

inline void ecrire_fichier(const fs::path& chemin, const std::string& texte) {
  fs::create_directories(chemin.parent_path());
  std::ofstream sortie(chemin, std::ios::binary | std::ios::trunc);
  sortie << texte;
}

// Every file below a folder (relative path -> bytes).
inline std::map<std::string, std::string> contenu_dossier(const fs::path& dossier) {
  std::map<std::string, std::string> contenu;
  for (const auto& entree : fs::recursive_directory_iterator(dossier))
    if (entree.is_regular_file())
      contenu[fs::relative(entree.path(), dossier).generic_string()] = lire_fichier(entree.path());
  return contenu;
}

// The engine's whole state set back to what a fresh program holds.
inline void vider_moteur() {
  test::vider_etat_moteur();
  services_page() = services_page_par_defaut();
}

class AnalyseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vider_moteur();
    ASSERT_TRUE(temporaire_.isValid());
    racine_ = fs::path(temporaire_.path().toStdString());
    travail_ = racine_ / "tempcassora";
    fs::create_directories(travail_ / "CSScassora");
    etat_projet().dossier_travail = travail_.generic_string();
    installation_ = std::make_unique<InstallationFenetres>(fenetres_);
  }
  void TearDown() override {
    installation_.reset();
    vider_moteur();
  }

  // Writes the pages into the work folder and builds the page table over
  // them, in the order given.
  void poser_pages(const std::vector<std::pair<std::string, std::string>>& pages) {
    std::vector<FichierSite> fichiers;
    for (const auto& [nom, texte] : pages) {
      ecrire_fichier(travail_ / nom, texte);
      fichiers.push_back({nom, "1 Ko", "01/01/2024"});
    }
    construire_table_pages(fichiers);
  }

  // An empty site folder "site" beside the work folder, as the project's
  // site folder.
  fs::path poser_dossier_site() {
    const fs::path site = racine_ / "site";
    fs::create_directories(site);
    etat_projet().dossier_site = site.generic_string() + "/";
    return site;
  }

  std::string page_ecrite(const std::string& nom) const { return lire_fichier(travail_ / nom); }
  const fiche_page& page(int i) const { return etat_pages().tableau_pages.at(i); }

  QTemporaryDir temporaire_;
  fs::path racine_;
  fs::path travail_;
  FenetresEnregistreuses fenetres_;
  std::unique_ptr<InstallationFenetres> installation_;
};

}  // namespace cassora::test
