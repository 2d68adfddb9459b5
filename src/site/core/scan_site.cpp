// The site scan and the page table. See scan_site.h.
#include "site/core/scan_site.h"

#include <sys/stat.h>

#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "app/core/textes.h"
#include "engine/fenetres_moteur.h"
#include "engine/passe_parallele.h"
#include "site/core/analyse_programme.h"
#include "site/core/textes_fichiers.h"
#include "styles/outils_texte.h"

namespace cassora {

namespace fs = std::filesystem;

namespace {

// Length of a path as the user reads it (characters, not bytes).
std::int32_t longueur_affichee(const std::string& chemin) {
  return static_cast<std::int32_t>(QFile::decodeName(QByteArray::fromStdString(chemin)).size());
}

// One entry of a folder worth listing.
struct EntreeScan {
  std::string nom;          // file name as on disk
  bool dossier = false;     // a real folder (links to folders are not followed)
  std::int64_t taille = 0;  // bytes (files)
  std::int64_t date = 0;    // last modification, seconds since the epoch (files)
};

// The entries of a folder, in name order, with the files' sizes and dates;
// false when it cannot be listed. A file whose size and date cannot be read
// is left out.
bool lister_dossier(const fs::path& dossier, const fs::path& racine_canonique,
                    std::vector<EntreeScan>& entrees) {
  entrees.clear();
  std::error_code erreur;
  std::vector<EntreeSite> listees;
  if (!lister_dossier_site(dossier, racine_canonique, listees, erreur)) return false;
  std::string prefixe = dossier.native();
  if (!prefixe.ends_with('/')) prefixe += '/';
  // Size and date in one call per file (a link's are its target's), on
  // several threads for a large folder: each call waits on the system.
  std::vector<struct stat> infos(listees.size());
  std::vector<char> lues(listees.size(), 0);
  executer_en_parallele(listees.size(), 512, [&](std::size_t i) {
    if (listees[i].dossier) return true;
    const std::string chemin = prefixe + listees[i].nom;
    lues[i] = ::stat(chemin.c_str(), &infos[i]) == 0;
    return true;
  });
  entrees.reserve(listees.size());
  for (std::size_t i = 0; i < listees.size(); ++i) {
    EntreeSite& listee = listees[i];
    EntreeScan ajout;
    if (!listee.dossier) {
      if (!lues[i]) continue;
      ajout.taille = static_cast<std::int64_t>(infos[i].st_size);
      ajout.date = static_cast<std::int64_t>(infos[i].st_mtim.tv_sec);
    }
    ajout.nom = std::move(listee.nom);
    ajout.dossier = listee.dossier;
    entrees.push_back(std::move(ajout));
  }
  return true;
}

}  // namespace

EtatScanSite& etat_scan_site() {
  static EtatScanSite etat;
  return etat;
}

QString texte_taille_dossier(std::int64_t octets, const QLocale& locale) {
  constexpr std::int64_t kio = 1024;
  constexpr std::int64_t mio = kio * kio;
  constexpr std::int64_t gio = mio * kio;
  constexpr std::int64_t tio = gio * kio;
  if (octets < 0 || octets >= tio) return {};
  double valeur = static_cast<double>(octets) / 1024.0;
  QString unite = QStringLiteral(" Ko");
  bool grande_unite = false;
  if (octets >= gio) {
    valeur = static_cast<double>(octets) / 1024.0 / 1024.0 / 1024.0;
    unite = QStringLiteral(" Go");
    grande_unite = true;
  } else if (octets >= mio) {
    valeur = static_cast<double>(octets) / 1024.0 / 1024.0;
    unite = QStringLiteral(" Mo");
    grande_unite = true;
  }
  QLocale sans_groupes = locale;
  sans_groupes.setNumberOptions(QLocale::OmitGroupSeparator);
  const QString nombre = sans_groupes.toString(valeur, 'g', 15);
  // The decimal separator of the locale (not only a comma): with a point,
  // 12.5 Ko gives "12 Ko", never "12. Ko".
  const bool separateur_troisieme = nombre.indexOf(locale.decimalPoint()) == 2;
  qsizetype garder = 3;
  if (separateur_troisieme) garder = grande_unite ? 4 : 2;
  return nombre.left(garder) + unite;
}

std::string texte_date_fichier(std::int64_t secondes, const QLocale& locale) {
  // The locale's short date-and-time text, cut before its first blank: the
  // time of day goes, the date stays in the user's own format.
  const QString texte =
      locale.toString(QDateTime::fromSecsSinceEpoch(secondes), QLocale::ShortFormat);
  const qsizetype blanc = texte.indexOf(u' ');
  return (blanc < 0 ? texte : texte.left(blanc)).toStdString();
}

void noter_ancienne_feuille(const std::string& chemin_complet) {
  // Anywhere in the path, case ignored: a look-alike such as
  // oldCSScassora/cassora.css.bak counts too, and then refuses the root.
  const std::string motif = etat_projet().nom_dossier_css + "/cassora.css";
  const auto ascii = [](std::string_view texte) {
    return std::all_of(texte.begin(), texte.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  };
  if (ascii(motif) && ascii(chemin_complet)) {
    // Plain ASCII on both sides: the decoded texts' lower cases are the
    // bytes' own.
    if (chercher_sans_casse(chemin_complet, motif) == std::string::npos) return;
  } else if (!QFile::decodeName(chemin_complet.c_str())
                  .toLower()
                  .contains(QString::fromStdString(motif).toLower())) {
    return;
  }
  ++etat_scan_site().nombre_anciennes_feuilles;
  etat_projet().chemin_ancienne_feuille = chemin_complet;
}

bool scanner_site() {
  EtatScanSite& scan = etat_scan_site();
  EtatProjet& projet = etat_projet();
  scan.nombre_anciennes_feuilles = 0;
  scan.liste_dossiers_site.clear();
  scan.liste_fichiers_site.clear();
  scan.nombre_pages = 0;
  scan.taille_site = 0;

  std::string racine_texte = projet.dossier_site;
  if (racine_texte.empty()) return false;
  if (!racine_texte.ends_with('/')) racine_texte += '/';
  std::error_code erreur;
  const fs::path racine_canonique = fs::canonical(fs::path(racine_texte), erreur);
  if (erreur || !fs::is_directory(racine_canonique, erreur)) return false;

  const std::int32_t longueur_racine = longueur_affichee(racine_texte);
  std::int32_t longueur_max =
      longueur_racine + static_cast<std::int32_t>(projet.nom_dossier_css.size());

  // Folders breadth first, by relative path; the root's files last.
  std::vector<std::string> relatifs;  // sub-folders, listing order
  std::vector<std::vector<EntreeScan>> fichiers_par_dossier;
  std::vector<EntreeScan> entrees;
  const auto parcourir = [&](const std::string& relatif) -> bool {
    if (!lister_dossier(fs::path(racine_texte + relatif), racine_canonique, entrees)) return false;
    std::vector<EntreeScan> fichiers;
    fichiers.reserve(entrees.size());
    for (auto& entree : entrees) {
      if (entree.dossier) {
        std::string sous = relatif.empty() ? entree.nom : relatif + "/" + entree.nom;
        const std::string complet = racine_texte + sous;
        longueur_max = std::max(longueur_max, longueur_affichee(complet));
        scan.liste_dossiers_site.push_back(complet);
        relatifs.push_back(std::move(sous));
      } else {
        fichiers.push_back(std::move(entree));
      }
    }
    fichiers_par_dossier.push_back(std::move(fichiers));
    return true;
  };
  if (!parcourir(std::string())) return false;
  std::vector<EntreeScan> fichiers_racine = std::move(fichiers_par_dossier.back());
  fichiers_par_dossier.clear();
  for (std::size_t i = 0; i < relatifs.size(); ++i) {
    const std::string relatif = relatifs[i];  // the vector grows under us
    if (!parcourir(relatif)) return false;
  }
  scan.liste_dossiers_site.push_back(racine_texte);
  relatifs.emplace_back();
  fichiers_par_dossier.push_back(std::move(fichiers_racine));

  // File pass: the sub-folders' files, then the root's.
  TextesListe textes;
  std::size_t nombre_fichiers = 0;
  for (const auto& fichiers : fichiers_par_dossier) nombre_fichiers += fichiers.size();
  scan.liste_fichiers_site.reserve(nombre_fichiers);
  for (std::size_t d = 0; d < relatifs.size(); ++d) {
    const std::string prefixe = relatifs[d].empty() ? std::string() : relatifs[d] + "/";
    for (const EntreeScan& fichier : fichiers_par_dossier[d]) {
      const std::string relatif = prefixe + fichier.nom;
      const std::string complet = racine_texte + relatif;
      // A path has no more characters than bytes: decode only a candidate.
      if (static_cast<std::int32_t>(complet.size()) > longueur_max)
        longueur_max = std::max(longueur_max, longueur_affichee(complet));
      noter_ancienne_feuille(complet);
      if (est_page_html(relatif)) ++scan.nombre_pages;
      scan.taille_site += fichier.taille;
      scan.liste_fichiers_site.push_back(
          {relatif, textes.taille(fichier.taille),
           textes.date(fichier.date, [&fichier] { return texte_date_fichier(fichier.date); })});
    }
  }

  const QString taille = texte_taille_dossier(scan.taille_site);
  if (!taille.isEmpty()) scan.texte_taille_site = taille;
  scan.texte_nombre_dossiers = QString::number(scan.liste_dossiers_site.size() - 1);
  scan.texte_nombre_fichiers = QString::number(scan.liste_fichiers_site.size());
  scan.longueur_chemin_max = longueur_max - longueur_racine;
  return true;
}

bool verifier_ancien_projet() {
  EtatProjet& projet = etat_projet();
  const EtatScanSite& scan = etat_scan_site();
  if (scan.nombre_anciennes_feuilles == 0) {
    projet.ancien_projet = false;
    return true;
  }
  if (scan.nombre_anciennes_feuilles == 1) {
    projet.ancien_projet = true;
    std::string racine = projet.dossier_site;
    if (!racine.ends_with('/')) racine += '/';
    const std::string attendu = racine + projet.nom_dossier_css + "/cassora.css";
    if (egal_sans_casse(projet.chemin_ancienne_feuille, attendu)) return true;
  }
  message_racine_incorrecte();
  return false;
}

void message_racine_incorrecte() {
  InterfaceFenetres& fenetres = fenetres_moteur();
  fenetres.definir_etat_occupe(false);
  const QString texte = texte_langue(946) + QStringLiteral("\r\n") + texte_langue(947) +
                        QStringLiteral("\r\n") + texte_langue(948) + QStringLiteral("\r\n");
  fenetres.afficher_message_modal(texte_fixe(id_fixe::nom_programme), texte, genre_message_ok);
  etat_projet().echec_projet = true;
  fenetres.fermer_projet();
}

void construire_table_pages(const std::vector<FichierSite>& fichiers) {
  auto& pages = etat_pages();
  const std::string& dossier_travail = etat_projet().dossier_travail;
  pages.tableau_pages.clear();
  // Counted first: the table takes its room once, instead of moving every
  // record each time it grows (on a large site, megabytes of fresh memory
  // the main thread would otherwise touch twice).
  pages.tableau_pages.reserve(static_cast<std::size_t>(std::count_if(
      fichiers.begin(), fichiers.end(),
      [](const FichierSite& fichier) { return est_page_html(fichier.chemin_relatif); })));
  for (const auto& fichier : fichiers) {
    if (!est_page_html(fichier.chemin_relatif)) continue;
    fiche_page page;
    page.chemin_travail = dossier_travail + "/" + fichier.chemin_relatif;
    page.nom_page = fichier.chemin_relatif;
    page.chemin_source = fichier.source;
    page.droits_copie = fichier.droits;
    page.profondeur_dossier = profondeur_chemin(fichier.chemin_relatif);
    page.taille_fichier = fichier.taille;
    page.date_fichier = fichier.date;
    pages.tableau_pages.push_back(std::move(page));
  }
  EtatScanSite& scan = etat_scan_site();
  scan.liste_dossiers_site.clear();
  scan.liste_fichiers_site.clear();
}

}  // namespace cassora
