// The copy of a site folder into the work folder. See copie_site.h.
#include "site/core/copie_site.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <deque>
#include <filesystem>
#include <set>
#include <system_error>

#include "site/core/textes_fichiers.h"
#include "styles/outils_texte.h"

namespace cassora {

namespace fs = std::filesystem;

namespace {

// True when `chemin` is `racine` or lies below it (both canonical).
bool est_dans(const fs::path& chemin, const fs::path& racine) {
  auto r = racine.begin();
  auto c = chemin.begin();
  for (; r != racine.end(); ++r, ++c) {
    if (r->empty()) continue;  // a trailing separator
    if (c == chemin.end() || *c != *r) return false;
  }
  return true;
}

// Name order of a listing: case ignored, then case kept.
bool avant_dans_liste(const fs::path& a, const fs::path& b) {
  const std::string na = a.filename().string();
  const std::string nb = b.filename().string();
  const std::string la = minuscules(na);
  const std::string lb = minuscules(nb);
  return la != lb ? la < lb : na < nb;
}

// One entry of a folder, with where it really leads.
struct Entree {
  fs::path chemin;  // as listed, below the site root
  fs::path cible;   // canonical target
  bool dossier = false;
};

// The entries of a folder worth copying, in name order. Links that leave the
// site or lead nowhere, and special files, are left out.
std::vector<Entree> lister(const fs::path& dossier, const fs::path& racine_canonique,
                           std::error_code& erreur) {
  std::vector<fs::path> chemins;
  for (fs::directory_iterator it(dossier, erreur), fin; !erreur && it != fin; it.increment(erreur))
    chemins.push_back(it->path());
  if (erreur) return {};
  std::sort(chemins.begin(), chemins.end(), avant_dans_liste);

  std::vector<Entree> entrees;
  for (const auto& chemin : chemins) {
    std::error_code e;
    const bool lien = fs::is_symlink(fs::symlink_status(chemin, e));
    if (e) continue;
    // Below the canonical root, reached without following a link, a path
    // that is not itself a link is already canonical.
    const fs::path cible = lien ? fs::canonical(chemin, e) : chemin;
    if (e || (lien && !est_dans(cible, racine_canonique))) continue;
    const fs::file_status statut = fs::status(cible, e);
    if (e) continue;
    // A link to a folder of the site leads to a folder the listing meets
    // under its own name anyway: it is not followed.
    if (fs::is_directory(statut)) {
      if (!lien) entrees.push_back({chemin, cible, true});
    } else if (fs::is_regular_file(statut)) {
      entrees.push_back({chemin, cible, false});
    }
  }
  return entrees;
}

std::string texte_date(const fs::path& chemin) {
  const QFileInfo info(QFile::decodeName(QByteArray::fromStdString(chemin.string())));
  return info.lastModified().toString(QStringLiteral("dd/MM/yyyy")).toStdString();
}

}  // namespace

ResultatCopie copier_site(const std::string& dossier_site, const std::string& dossier_travail) {
  ResultatCopie resultat;
  std::error_code erreur;
  const fs::path racine = fs::canonical(fs::path(dossier_site), erreur);
  if (erreur || !fs::is_directory(racine, erreur)) {
    resultat.erreur = dossier_site;
    return resultat;
  }
  // The folders are compared before anything is created: a work folder
  // inside the site must not even be made there.
  const fs::path travail = fs::weakly_canonical(fs::path(dossier_travail), erreur);
  if (erreur || est_dans(travail, racine) || est_dans(racine, travail)) {
    resultat.erreur = dossier_site + " / " + dossier_travail;
    return resultat;
  }
  fs::create_directories(travail, erreur);
  if (erreur) {
    resultat.erreur = dossier_travail;
    return resultat;
  }

  // Folders breadth first (relative paths), each met once by its canonical
  // path; the root's own files come last.
  std::deque<fs::path> a_lister;
  std::vector<fs::path> dossiers;  // in listing order, root excluded
  std::set<fs::path> vus{racine};
  std::vector<std::pair<fs::path, std::vector<Entree>>> fichiers_par_dossier;

  const auto parcourir = [&](const fs::path& relatif) -> bool {
    const std::vector<Entree> entrees = lister(racine / relatif, racine, erreur);
    if (erreur) return false;
    std::vector<Entree> fichiers;
    for (const auto& entree : entrees) {
      if (entree.dossier) {
        if (!vus.insert(entree.cible).second) continue;  // met before: a loop
        const fs::path sous = relatif / entree.chemin.filename();
        dossiers.push_back(sous);
        a_lister.push_back(sous);
      } else {
        fichiers.push_back(entree);
      }
    }
    fichiers_par_dossier.emplace_back(relatif, std::move(fichiers));
    return true;
  };

  if (!parcourir(fs::path())) {
    resultat.erreur = dossier_site;
    return resultat;
  }
  auto racine_fichiers = std::move(fichiers_par_dossier.back());
  fichiers_par_dossier.clear();
  while (!a_lister.empty()) {
    const fs::path relatif = a_lister.front();
    a_lister.pop_front();
    if (!parcourir(relatif)) {
      resultat.erreur = (racine / relatif).string();
      return resultat;
    }
  }
  fichiers_par_dossier.push_back(std::move(racine_fichiers));

  for (const auto& dossier : dossiers) {
    fs::create_directories(travail / dossier, erreur);
    if (erreur) {
      resultat.erreur = (travail / dossier).string();
      return resultat;
    }
  }
  for (const auto& [relatif, fichiers] : fichiers_par_dossier) {
    for (const auto& fichier : fichiers) {
      const fs::path nom = relatif / fichier.chemin.filename();
      const fs::path copie = travail / nom;
      // A copy left read-only by an earlier run must take the new one.
      if (fs::exists(copie, erreur))
        fs::permissions(copie, fs::perms::owner_read | fs::perms::owner_write,
                        fs::perm_options::add, erreur);
      erreur.clear();
      fs::copy_file(fichier.cible, copie, fs::copy_options::overwrite_existing, erreur);
      if (!erreur)
        fs::permissions(copie, fs::perms::owner_read | fs::perms::owner_write,
                        fs::perm_options::add, erreur);
      if (erreur) {
        resultat.erreur = copie.string();
        return resultat;
      }
      const auto taille = fs::file_size(fichier.cible, erreur);
      if (erreur) {
        resultat.erreur = fichier.chemin.string();
        return resultat;
      }
      resultat.fichiers.push_back({nom.generic_string(),
                                   texte_taille_ko(static_cast<std::int64_t>(taille)).toStdString(),
                                   texte_date(fichier.cible)});
    }
  }
  resultat.reussi = true;
  return resultat;
}

}  // namespace cassora
