// site_roundtrip SITE_DIR WORK_DIR [OUT_DIR [--xhtml] [--no-badge]]
//
// Runs the processing of a site folder as the processing window's OK runs
// it, through the same code: the site is copied into the work folder, the
// page table built and the site analysed. Prints one line per report row,
//   <code>\t<name>\t<size>\t<extra>
// then one line per page with its status,
//   page\t<name>\t<status>\t<markers>\t<preview copy>
// With OUT_DIR, the site is then saved there by the save command's own code
// (siblings to masters, page rewrite, final style sheet, body rule), with
// XHTML conversion by HTML Tidy (the Tidy worker of this build) when
// --xhtml is given and the badge removed when --no-badge is (kept, its image
// comes from the program's img folder as in the program's own saves); the
// pages Tidy could not convert (saved without XHTML) are listed with why, and
// "saved\t<OUT_DIR>" ends the output.
// Exits with 0 on success; on a failure prints the message on stderr and
// exits with 1 (2 for a wrong command line).
//
// The site folder is never written. The work folder must be new or empty
// (it is created when missing): a used one would leak an earlier run's
// files into the saved site. The run holds it for its whole length, and a
// second run with the same work folder is refused (exit 2) while the first
// runs, as any run is with a work folder that is not empty. The site is
// scanned first, as the site window's Next scans it: a
// site whose root holds the program's style sheet (CSScassora/cassora.css)
// is processed as a former project; one with such a sheet in a sub-folder is
// refused.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include "app/core/demarrage_etat.h"
#include "engine/fenetres_moteur.h"
#include "engine/services_moteur.h"
#include "site/core/analyse_programme.h"
#include "site/core/pages.h"
#include "site/core/sauvegarde_site.h"
#include "site/core/scan_site.h"
#include "site/core/textes_fichiers.h"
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
  const auto usage = [] {
    std::cerr << "usage: site_roundtrip SITE_DIR WORK_DIR [OUT_DIR [--xhtml] [--no-badge]]\n";
    return 2;
  };
  if (argc < 3) return usage();
  std::string dossier_sortie;
  bool xhtml = false, sans_badge = false;
  for (int i = 3; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--xhtml")
      xhtml = true;
    else if (argument == "--no-badge")
      sans_badge = true;
    else if (dossier_sortie.empty() && !argument.starts_with("--"))
      dossier_sortie = argument;
    else
      return usage();
  }
  if ((xhtml || sans_badge) && dossier_sortie.empty()) return usage();
  namespace fs = std::filesystem;
  std::error_code erreur;
  const fs::path site = fs::absolute(fs::path(argv[1]), erreur);
  const fs::path travail = fs::absolute(fs::path(argv[2]), erreur);
  if (erreur || !fs::is_directory(site)) {
    std::cerr << "not a folder: " << argv[1] << '\n';
    return 2;
  }

  // The work folder is this run's alone: locked (the lock goes with the
  // process), then found empty. One inside the site (or around it) is not
  // even created: the processing refuses the two folders and says why.
  const fs::path site_reel = fs::weakly_canonical(site, erreur);
  const fs::path travail_reel = fs::weakly_canonical(travail, erreur);
  erreur.clear();
  int verrou_travail = -1;
  if (!est_dans(travail_reel, site_reel) && !est_dans(site_reel, travail_reel)) {
    fs::create_directories(travail, erreur);
    verrou_travail = ::open(travail.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (erreur || verrou_travail < 0) {
      std::cerr << "cannot create the work folder: " << argv[2] << '\n';
      return 2;
    }
    if (::flock(verrou_travail, LOCK_EX | LOCK_NB) != 0) {
      std::cerr << "the work folder is in use by another run: " << argv[2] << '\n';
      return 2;
    }
    if (fs::directory_iterator(travail, erreur) != fs::directory_iterator() || erreur) {
      std::cerr << "the work folder is not empty (give a new or empty folder): " << argv[2]
                << '\n';
      return 2;
    }
  }

  EtatProjet& projet = etat_projet();
  projet.dossier_site = site.lexically_normal().generic_string();
  if (!projet.dossier_site.ends_with('/')) projet.dossier_site += '/';
  projet.dossier_travail = travail.lexically_normal().generic_string();
  while (projet.dossier_travail.size() > 1 && projet.dossier_travail.ends_with('/'))
    projet.dossier_travail.pop_back();
  projet.convertir_xhtml = xhtml;

  installer_services_moteur();
  FenetresConsole fenetres;
  InstallationFenetres installation(fenetres);
  // The site window's Next: the scan, then the former-project check (a
  // refused root prints its message and fails).
  if (!scanner_site()) {
    std::cerr << "cannot scan: " << projet.dossier_site << '\n';
    return 1;
  }
  if (!verifier_ancien_projet()) return 1;
  if (!copier_et_analyser_site()) return 1;

  for (const auto& page : etat_pages().tableau_pages)
    std::cout << "page\t" << page.nom_page << '\t' << page.statut_page << '\t'
              << page.nombre_balises_texte << '\t' << page.nom_copie_apercu << '\n';

  if (!dossier_sortie.empty()) {
    const fs::path sortie = fs::absolute(fs::path(dossier_sortie), erreur);
    // The program's folder, whose img folder gives the badge image: the
    // installed layout beside the tool, else the source tree's.
    const QString a_cote = QCoreApplication::applicationDirPath();
    etat_demarrage().dossier_programme =
        QFileInfo::exists(a_cote + QStringLiteral("/img/cassora.png"))
            ? a_cote
            : QStringLiteral(CASSORA_RESSOURCES);
    OptionsSauvegarde options = options_sauvegarde_projet(sortie.lexically_normal().generic_string());
    while (options.dossier_sortie.size() > 1 && options.dossier_sortie.ends_with('/'))
      options.dossier_sortie.pop_back();
    options.lien_badge_autorise = !sans_badge;
    options.chemin_tidy = QStringLiteral(CASSORA_POSTE_TIDY);
    const ResultatSauvegarde resultat = enregistrer_site(options);
    if (!resultat) {
      std::cerr << resultat.message.toStdString() << '\n';
      return 1;
    }
    // The pages Tidy could not convert, saved without XHTML, as the
    // save's end names them.
    if (const QString avis = avis_pages_sans_xhtml(resultat); !avis.isEmpty())
      std::cout << avis.toStdString() << '\n';
    std::cout << "saved\t" << options.dossier_sortie << '\n';
  }
  return 0;
}
