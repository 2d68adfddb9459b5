// Size texts of files ("N Ko"), and the listing of a folder the site scan,
// the copy and the save share.
#include "site/core/textes_fichiers.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include <QFileInfo>

#include "styles/outils_texte.h"

namespace cassora {

QString texte_taille_ko(std::int64_t octets, const QLocale& locale) {
  // C++ division truncates toward zero, so without this a size of -5000 would read -4 Ko; clamped,
  // it reads 1 Ko like an empty file.
  if (octets < 0) octets = 0;
  // TextesListe::taille caches this text under the same clamped octets / 1000, so a finer rule
  // here would let one size's text serve another.
  const qlonglong milliers = static_cast<qlonglong>(octets / 1000 + 1);
  // Digits are always grouped, even where the locale would leave them bare
  // (the C locale): the text reads the same way whatever the locale.
  QLocale groupant = locale;
  groupant.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
  return groupant.toString(milliers) + QStringLiteral(" Ko");
}

// QFileInfo follows links, so a link gives its target's size. A folder or a missing file falls
// back to 0 bytes and reads 1 Ko, the same as an empty file.
QString taille_fichier_ko(const QString& chemin, const QLocale& locale) {
  const QFileInfo info(chemin);
  const bool lisible = info.exists() && !info.isDir() && info.isReadable();
  return texte_taille_ko(lisible ? info.size() : 0, locale);
}

// On a read error midway the entries met so far stay in `entrees`: the caller must go by the
// result, not by the list.
bool lister_entrees(const std::string& dossier, std::vector<EntreeDossier>& entrees,
                    std::error_code& erreur) {
  namespace fs = std::filesystem;
  entrees.clear();
  erreur.clear();
  DIR* flux = ::opendir(dossier.c_str());
  if (flux == nullptr) {
    erreur = std::error_code(errno, std::generic_category());
    return false;
  }
  for (;;) {
    // readdir returns null both at the end and on an error, and leaves errno alone at the end:
    // only a zero set before each call tells the two apart.
    errno = 0;
    const dirent* entree = ::readdir(flux);
    if (entree == nullptr) {
      if (errno != 0) erreur = std::error_code(errno, std::generic_category());
      break;
    }
    const std::string_view nom = entree->d_name;
    if (nom == "." || nom == "..") continue;
    fs::file_type type = fs::file_type::unknown;
    switch (entree->d_type) {
      case DT_REG: type = fs::file_type::regular; break;
      case DT_DIR: type = fs::file_type::directory; break;
      case DT_LNK: type = fs::file_type::symlink; break;
      case DT_FIFO: type = fs::file_type::fifo; break;
      case DT_SOCK: type = fs::file_type::socket; break;
      case DT_CHR: type = fs::file_type::character; break;
      case DT_BLK: type = fs::file_type::block; break;
      default: {
        // A file system that does not tell: the entry itself is asked.
        struct stat infos;
        const std::string chemin = dossier + "/" + std::string(nom);
        if (::lstat(chemin.c_str(), &infos) != 0) {
          // The break that follows leaves only the switch, so an entry removed since readdir, say,
          // is still listed, with type `none`.
          type = fs::file_type::none;
          break;
        }
        type = S_ISREG(infos.st_mode)    ? fs::file_type::regular
               : S_ISDIR(infos.st_mode)  ? fs::file_type::directory
               : S_ISLNK(infos.st_mode)  ? fs::file_type::symlink
                                         : fs::file_type::unknown;
        break;
      }
    }
    entrees.push_back({std::string(nom), type});
  }
  ::closedir(flux);
  return !erreur;
}

// Compared component by component, not as text: /w/site2 is not inside /w/site, because site2 and
// site differ as whole names.
bool est_dans(const std::filesystem::path& chemin, const std::filesystem::path& racine) {
  auto c = chemin.begin();
  for (auto r = racine.begin(); r != racine.end(); ++r, ++c) {
    if (r->empty()) continue;  // a final separator
    if (c == chemin.end() || *c != *r) return false;
  }
  return true;
}

bool lister_dossier_site(const std::filesystem::path& dossier,
                         const std::filesystem::path& racine_canonique,
                         std::vector<EntreeSite>& entrees, std::error_code& erreur,
                         std::vector<std::string>* liens_exclus,
                         std::vector<std::pair<std::string, std::filesystem::path>>* liens_dossiers) {
  namespace fs = std::filesystem;
  entrees.clear();
  std::vector<EntreeDossier> lues;
  if (!lister_entrees(dossier.native(), lues, erreur)) return false;
  entrees.reserve(lues.size());
  for (EntreeDossier& lue : lues) {
    EntreeSite entree;
    if (lue.type == fs::file_type::symlink) {
      std::error_code e;
      // canonical resolves the whole chain of links and fails on a dangling or circular one, so
      // est_dans judges the final target, not the link's own text.
      entree.cible = fs::canonical(dossier / lue.nom, e);
      if (e || !est_dans(entree.cible, racine_canonique)) {
        if (liens_exclus) liens_exclus->push_back(lue.nom);
        continue;
      }
      const fs::file_status etat = fs::status(entree.cible, e);
      if (!e && fs::is_directory(etat) && liens_dossiers)
        liens_dossiers->emplace_back(lue.nom, entree.cible);
      if (!fs::is_regular_file(etat) || e) continue;
    } else if (lue.type == fs::file_type::directory) {
      entree.dossier = true;
    } else if (lue.type != fs::file_type::regular) {
      continue;
    }
    // Must come before the move below, which gives the name away. Kept with the entry so that the
    // sort need not lower names at each comparison.
    entree.minuscule = minuscules(lue.nom);
    entree.nom = std::move(lue.nom);
    entrees.push_back(std::move(entree));
  }
  // a.htm, B.htm, A.htm come out as A.htm, a.htm, B.htm.
  std::sort(entrees.begin(), entrees.end(), [](const EntreeSite& a, const EntreeSite& b) {
    return avant_dans_liste(a.minuscule, a.nom, b.minuscule, b.nom);
  });
  return true;
}

}  // namespace cassora
