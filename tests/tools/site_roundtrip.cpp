// site_roundtrip SITE_DIR WORK_DIR
//
// Runs the processing of a site folder as the processing window's OK runs
// it, through the same code: the site is copied into the work folder, the
// page table built and the site analysed. Prints one line per report row,
//   <code>\t<name>\t<size>\t<extra>
// then one line per page with its status,
//   page\t<name>\t<status>\t<markers>\t<preview copy>
// Exits with 0 on success; on a failure prints the message on stderr and
// exits with 1 (2 for a wrong command line).
//
// The site folder is never written; give a new or empty work folder (files
// left there by an earlier run stay, and preview copies then take longer
// names). A site whose root holds the program's style sheet
// (CSScassora/cassora.css) is processed as a former project.
#include <QCoreApplication>
#include <QString>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include "engine/fenetres_moteur.h"
#include "engine/services_moteur.h"
#include "site/core/pages.h"
#include "site/core/traitement_site.h"

namespace {

using namespace cassora;

// The processing window of the command line: report rows and messages
// printed, everything else silent.
class FenetresConsole : public FenetresSilencieuses {
 public:
  void ajouter_ligne_rapport(const std::string& nom, int code, const std::string& taille,
                             const std::string& extra) override {
    std::cout << code << '\t' << nom << '\t' << taille << '\t' << extra << '\n';
  }
  QString afficher_message_modal(const QString& titre, const QString& texte,
                                 const QString&) override {
    std::cerr << titre.toStdString() << ": " << texte.toStdString() << '\n';
    return QStringLiteral("1");
  }
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  if (argc != 3) {
    std::cerr << "usage: site_roundtrip SITE_DIR WORK_DIR\n";
    return 2;
  }
  namespace fs = std::filesystem;
  std::error_code erreur;
  const fs::path site = fs::absolute(fs::path(argv[1]), erreur);
  const fs::path travail = fs::absolute(fs::path(argv[2]), erreur);
  if (erreur || !fs::is_directory(site)) {
    std::cerr << "not a folder: " << argv[1] << '\n';
    return 2;
  }

  EtatProjet& projet = etat_projet();
  projet.dossier_site = site.lexically_normal().generic_string();
  if (!projet.dossier_site.ends_with('/')) projet.dossier_site += '/';
  projet.dossier_travail = travail.lexically_normal().generic_string();
  while (projet.dossier_travail.size() > 1 && projet.dossier_travail.ends_with('/'))
    projet.dossier_travail.pop_back();
  const fs::path ancienne = site / projet.nom_dossier_css / "cassora.css";
  projet.ancien_projet = fs::is_regular_file(ancienne, erreur);
  projet.chemin_ancienne_feuille = projet.ancien_projet ? ancienne.generic_string() : "";

  installer_services_moteur();
  FenetresConsole fenetres;
  InstallationFenetres installation(fenetres);
  if (!copier_et_analyser_site()) return 1;

  for (const auto& page : etat_pages().tableau_pages)
    std::cout << "page\t" << page.nom_page << '\t' << page.statut_page << '\t'
              << page.nombre_balises_texte << '\t' << page.nom_copie_apercu << '\n';
  return 0;
}
