// The size text of a file as the file list and the site scan write it:
// thousands of bytes (not 1024), rounded up past the next whole thousand
// (size / 1000 + 0.5, then the nearest whole number, a half going up), the
// digits grouped by three with the locale's separator, then " Ko".
//
//   0 byte -> "1 Ko", 999 -> "1 Ko", 1000 -> "2 Ko", 999999 -> "1,000 Ko"
//
// The rule is exact in whole numbers: size / 1000 (integer division) + 1.
//
// Also what the site scan, the copy and the save share of a folder's
// listing: its entries with their own types, and their name order.
#pragma once

#include <QLocale>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace cassora {

// The size text of a number of bytes, grouped as `locale` groups digits.
QString texte_taille_ko(std::int64_t octets, const QLocale& locale = QLocale());

// The size text of a file; a file that cannot be read (missing, or not
// readable by this user) counts as empty. The file is never opened: its
// size is read from the folder, so a pipe or a locked file cannot block.
QString taille_fichier_ko(const QString& chemin, const QLocale& locale = QLocale());

// The size and date texts of a long listing (the site scan, the copy), each
// made once: many files share a size in thousands of bytes, or a date.
class TextesListe {
 public:
  // texte_taille_ko(octets), in the default locale.
  const std::string& taille(std::int64_t octets) {
    const std::int64_t milliers = std::max<std::int64_t>(octets, 0) / 1000;
    auto it = tailles_.find(milliers);
    if (it == tailles_.end())
      it = tailles_.emplace(milliers, texte_taille_ko(octets).toStdString()).first;
    return it->second;
  }
  // faire(), made once per modification time in seconds.
  template <class Faire>
  const std::string& date(std::int64_t secondes, Faire&& faire) {
    auto it = dates_.find(secondes);
    if (it == dates_.end()) it = dates_.emplace(secondes, faire()).first;
    return it->second;
  }

 private:
  std::map<std::int64_t, std::string> tailles_;
  std::map<std::int64_t, std::string> dates_;
};

// One entry of a folder as the listing gives it: its name, and its own type
// (a link is a link, not what it leads to).
struct EntreeDossier {
  std::string nom;
  std::filesystem::file_type type = std::filesystem::file_type::unknown;
};

// The entries of a folder for the site scan, the copy and the save, "." and
// ".." left out, in the order the system gives them; the type comes from
// the listing where the file system tells it (`none` when it cannot be
// read). False, with the error, when the folder cannot be read through.
bool lister_entrees(const std::string& dossier, std::vector<EntreeDossier>& entrees,
                    std::error_code& erreur);

// True when `chemin` is `racine` or lies below it (both canonical; a final
// separator on `racine` counts for nothing).
bool est_dans(const std::filesystem::path& chemin, const std::filesystem::path& racine);

// One entry of a site folder worth listing (the site scan, the copy).
struct EntreeSite {
  std::string minuscule;  // its name in lower case, for the name order
  std::string nom;        // its name in the folder
  bool dossier = false;   // a real folder
  std::filesystem::path cible;  // a link's canonical target; empty otherwise
};

// The entries of a folder of the site worth listing, in name order: real
// folders, files, and links that stay inside the site and lead to a file.
// Links that leave the site or lead nowhere are left out; so are links to
// folders (the folder is met under its own name anyway) and special files
// (pipes, sockets, devices: opening one could block). False, with the
// error, when the folder cannot be read through. `liens_exclus`, when
// given, receives the names of the links left out because they leave the
// site or lead nowhere; `liens_dossiers`, when given, the links to folders
// of the site, with their canonical targets.
bool lister_dossier_site(
    const std::filesystem::path& dossier, const std::filesystem::path& racine_canonique,
    std::vector<EntreeSite>& entrees, std::error_code& erreur,
    std::vector<std::string>* liens_exclus = nullptr,
    std::vector<std::pair<std::string, std::filesystem::path>>* liens_dossiers = nullptr);

// The name order of a folder's entries in the site scan and the copy: case
// ignored (each name given with its lower case), then case kept.
inline bool avant_dans_liste(std::string_view minuscule_a, std::string_view nom_a,
                             std::string_view minuscule_b, std::string_view nom_b) {
  return minuscule_a != minuscule_b ? minuscule_a < minuscule_b : nom_a < nom_b;
}

}  // namespace cassora
