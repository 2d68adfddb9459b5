// The save of a processed site, without its windows: copy, clean-up, family
// map, page rewrite, final style sheet, body rule.
#include "site/core/sauvegarde_site.h"

#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <system_error>
#include <thread>
#include <vector>

#include "app/core/demarrage_etat.h"
#include "app/core/dossier_travail.h"
#include "app/core/preferences.h"
#include "app/core/textes.h"
#include "engine/fenetres_moteur.h"
#include "engine/feuilles_liees.h"
#include "engine/fichiers_octets.h"
#include "engine/passe_parallele.h"
#include "engine/reecriture_pages.h"
#include "site/core/analyse_programme.h"
#include "site/core/copie_site.h"
#include "site/core/pages.h"
#include "site/core/textes_fichiers.h"
#include "site/core/verrou_fichier.h"
#include "styles/familles.h"
#include "styles/feuille_de_style.h"
#include "styles/outils_texte.h"
#include "styles/regle_body.h"
#include "styles/style.h"

namespace cassora {

namespace {

namespace fs = std::filesystem;

// The message of a failed save: the project is not saved and stays open,
// the file that failed, the reason.
ResultatSauvegarde echec(const std::string& fichier, const QString& pourquoi, bool fermer) {
  ResultatSauvegarde r;
  r.fichier_en_echec = fichier;
  r.fermer_projet = fermer;
  r.message = texte_langue(texte_sauvegarde_echouee) + QStringLiteral("\n") +
              QDir::toNativeSeparators(QFile::decodeName(QByteArray::fromStdString(fichier)));
  if (!pourquoi.isEmpty()) r.message += QStringLiteral(": ") + pourquoi;
  return r;
}

ResultatSauvegarde echec(const std::string& fichier, const std::error_code& erreur) {
  return echec(fichier, raison_systeme(erreur.value()), false);
}

// What the saved site leaves out of the work folder and of an earlier save:
// relative paths ('/', normalised, no final '/'), each a file or a whole
// folder. Names that would leave the folder are passed over.
using Chemins = std::set<std::string>;

void ajouter_relatif(Chemins& chemins, const std::string& relatif) {
  const fs::path r = fs::path(relatif).lexically_normal();
  if (relatif.empty() || r.is_absolute() || r.empty() || *r.begin() == "..") return;
  std::string nom = r.generic_string();
  while (nom.size() > 1 && nom.ends_with('/')) nom.pop_back();
  chemins.insert(std::move(nom));
}

// The scratch pages (unless the site has a page of that name: it is the
// site's own), the placeholder folder and every preview copy of the run.
Chemins exclusions_sauvegarde(const OptionsSauvegarde& options) {
  Chemins noms;
  std::error_code erreur;
  for (const std::string& nom : options.pages_brouillon) {
    if (!options.dossier_site.empty() && fs::exists(fs::path(options.dossier_site) / nom, erreur))
      continue;
    ajouter_relatif(noms, nom);
  }
  ajouter_relatif(noms, options.nom_dossier_css + "/xw");
  // Each page's record names its copy: the run's joined list cannot be
  // split back where a page name holds its "**" separator.
  for (const fiche_page& page : etat_pages().tableau_pages)
    if (page.avec_copie_apercu) ajouter_relatif(noms, page.nom_copie_apercu);
  return noms;
}

// The work-folder pages that the page rewrite creates in the output
// itself: they are not copied first.
Chemins pages_reecrites(const OptionsSauvegarde& options) {
  Chemins noms;
  for (const fiche_page& page : etat_pages().tableau_pages)
    if (statut_a_reecrire(page.statut_page) &&
        page.chemin_travail == options.dossier_travail + "/" + page.nom_page)
      ajouter_relatif(noms, page.nom_page);
  return noms;
}

// Where a step of the save failed: the relative path of what could not be
// read, or nothing read (the staging folder could not be written).
struct EchecEtape {
  bool lecture = false;
  std::string relatif;
};

// A file of the work folder to copy into the staging folder, and how its
// copy went.
struct FichierEtape {
  fs::path de, vers;
  std::string relatif;
  std::error_code erreur;
  bool lecture = false;  // the work folder's file could not be read
};

// The walk of copier_travail: makes the folders, and the links to folders,
// and lists the files to copy in the walk's order (`debuts`: where each
// run of one folder's files begins). False on a failure of the walk
// itself, with what failed set; `fichiers` then holds the files met before
// it.
bool parcourir_travail(const fs::path& source, const fs::path& cible, const std::string& prefixe,
                       const fs::path& racine, const Chemins& exclus, const Chemins& reecrites,
                       std::vector<FichierEtape>& fichiers, std::vector<std::size_t>& debuts,
                       EchecEtape& echec_etape, std::error_code& erreur) {
  bool nouvelle_suite = true;
  for (fs::directory_iterator it(source, erreur), fin; !erreur && it != fin; it.increment(erreur)) {
    const std::string nom = it->path().filename().string();
    const std::string relatif = prefixe + nom;
    if (exclus.contains(relatif) || reecrites.contains(relatif)) continue;
    fs::path de = it->path();
    const fs::path vers = cible / nom;
    fs::file_type type = it->symlink_status(erreur).type();
    if (erreur) break;
    if (type == fs::file_type::symlink) {
      // As the copy of a site: a link to a file inside the folder is copied
      // as that file, a link to a folder inside it stays a link (the folder
      // is copied under its own name); any other link is left out.
      std::error_code e;
      de = fs::canonical(de, e);
      if (e || !est_dans(de, racine)) continue;
      if (fs::is_directory(de, e)) {
        fs::copy_symlink(it->path(), vers, erreur);
        if (erreur) {
          echec_etape = {false, relatif};
          return false;
        }
        continue;
      }
      if (!fs::is_regular_file(de, e)) continue;
      type = fs::file_type::regular;
    }
    if (type == fs::file_type::directory) {
      fs::create_directory(vers, erreur);
      if (erreur) {
        echec_etape = {false, relatif};
        return false;
      }
      if (!parcourir_travail(de, vers, relatif + "/", racine, exclus, reecrites, fichiers, debuts,
                             echec_etape, erreur))
        return false;
      nouvelle_suite = true;
    } else if (type == fs::file_type::regular) {
      if (nouvelle_suite) debuts.push_back(fichiers.size());
      nouvelle_suite = false;
      fichiers.push_back({std::move(de), vers, relatif, {}, false});
    }
  }
  if (erreur) {
    echec_etape = {true, prefixe.empty() ? std::string() : prefixe.substr(0, prefixe.size() - 1)};
    return false;
  }
  return true;
}

// Fills the staging folder from the work folder: folders, files (made
// writable by their owner, as the work copy makes them, with their
// modification time), a link to a file of the work folder as a file. What
// `exclus` names is left out, and so are the pages of `reecrites`, which
// the rewrite creates. The folders are made first, then the files are
// copied several at once (copier_par_dossiers); what failed first in the
// walk's order is reported, as when the walk copied each file in its turn.
bool copier_travail(const fs::path& source, const fs::path& cible, const fs::path& racine,
                    const Chemins& exclus, const Chemins& reecrites, EchecEtape& echec_etape,
                    std::error_code& erreur) {
  std::vector<FichierEtape> fichiers;
  std::vector<std::size_t> debuts;
  EchecEtape echec_parcours;
  std::error_code erreur_parcours;
  const bool parcouru = parcourir_travail(source, cible, std::string(), racine, exclus, reecrites,
                                          fichiers, debuts, echec_parcours, erreur_parcours);
  const std::size_t premier =
      copier_par_dossiers(fichiers.size(), debuts, [&fichiers](std::size_t i) {
        FichierEtape& f = fichiers[i];
        copier_fichier(f.de, f.vers, f.erreur, S_IRUSR | S_IWUSR, nullptr, &f.lecture);
        return !f.erreur;
      });
  if (premier < fichiers.size()) {
    echec_etape = {fichiers[premier].lecture, fichiers[premier].relatif};
    erreur = fichiers[premier].erreur;
    return false;
  }
  if (!parcouru) {
    echec_etape = echec_parcours;
    erreur = erreur_parcours;
    return false;
  }
  return true;
}

// Brings into the staging folder what an earlier save holds and the new one
// does not (folders, files, symbolic links as links; other entries are not
// the save's). Files are hard links where the file system allows (nothing
// is written into the staging folder after this step, so the earlier save
// is never written through them), copies elsewhere.
bool garder_ancienne_sauvegarde(const fs::path& ancienne, const fs::path& cible,
                                const std::string& prefixe, const Chemins& exclus,
                                EchecEtape& echec_etape, std::error_code& erreur) {
  for (fs::directory_iterator it(ancienne, erreur), fin; !erreur && it != fin;
       it.increment(erreur)) {
    const fs::path de = it->path();
    const std::string nom = de.filename().string();
    const std::string relatif = prefixe + nom;
    if (exclus.contains(relatif)) continue;
    const fs::path vers = cible / nom;
    const fs::file_type type = it->symlink_status(erreur).type();
    if (erreur) break;
    bool lecture = false;
    struct stat present;
    const bool existe = ::lstat(vers.c_str(), &present) == 0;
    if (type == fs::file_type::directory) {
      if (existe && !S_ISDIR(present.st_mode)) continue;  // the new save's file stands there
      if (!existe) fs::create_directory(vers, de, erreur);
      if (!erreur &&
          !garder_ancienne_sauvegarde(de, vers, relatif + "/", exclus, echec_etape, erreur))
        return false;
    } else if (existe) {
      continue;
    } else if (type == fs::file_type::symlink) {
      fs::copy_symlink(de, vers, erreur);
    } else if (type == fs::file_type::regular) {
      if (::link(de.c_str(), vers.c_str()) != 0)
        copier_fichier(de, vers, erreur, 0, nullptr, &lecture);
    }
    if (erreur) {
      echec_etape = {lecture, relatif};
      return false;
    }
  }
  if (erreur) {
    echec_etape = {true, prefixe.empty() ? std::string() : prefixe.substr(0, prefixe.size() - 1)};
    return false;
  }
  return true;
}

// The name of the output folder whose staging folder is named `nom`
// (".<name>.<process>-<random>.cassora-enregistrement", or the single
// ".<name>.cassora-enregistrement" of earlier versions, either perhaps
// followed by ".ancien"); nothing when `nom` is no staging folder's.
std::optional<std::string> sortie_de_etape(std::string nom) {
  if (nom.ends_with(".ancien")) nom.resize(nom.size() - std::string_view(".ancien").size());
  if (!nom.starts_with('.') || !nom.ends_with(suffixe_dossier_etape)) return std::nullopt;
  nom = nom.substr(1, nom.size() - 1 - suffixe_dossier_etape.size());
  const std::size_t point = nom.rfind('.');
  if (point != std::string::npos) {
    // The save's own part: digits, '-', eight hexadecimal digits.
    const std::string propre = nom.substr(point + 1);
    const std::size_t tiret = propre.find('-');
    const auto chiffres = [](std::string_view t, bool hexa) {
      return !t.empty() && std::all_of(t.begin(), t.end(), [hexa](char c) {
        return (c >= '0' && c <= '9') || (hexa && c >= 'a' && c <= 'f');
      });
    };
    if (tiret != std::string::npos && propre.size() == tiret + 9 &&
        chiffres(std::string_view(propre).substr(0, tiret), false) &&
        chiffres(std::string_view(propre).substr(tiret + 1), true))
      nom.resize(point);
  }
  if (nom.empty()) return std::nullopt;
  return nom;
}

// Whether a path names a staging folder of this program (by its name) that
// is a real folder of this user's: only such a folder is ever removed.
bool est_dossier_etape(const fs::path& chemin) {
  if (!sortie_de_etape(chemin.filename().string())) return false;
  struct stat infos;
  return ::lstat(chemin.c_str(), &infos) == 0 && S_ISDIR(infos.st_mode) &&
         infos.st_uid == ::geteuid();
}

void retirer_dossier_etape(const fs::path& chemin) {
  if (!est_dossier_etape(chemin)) return;
  std::error_code ignoree;
  fs::permissions(chemin, fs::perms::owner_all, fs::perm_options::add, ignoree);
  ouvrir_dossiers_en_ecriture(chemin);
  fs::remove_all(chemin, ignoree);
}

// The note in the work folder that names the staging folder while a save
// runs, so that the next start removes what a killed save left.
fs::path note_etape(const std::string& dossier_travail) {
  return fs::path(dossier_travail) / etat_projet().nom_dossier_css / "xw" /
         "enregistrement-en-cours";
}

void ecrire_note_etape(const std::string& dossier_travail, const fs::path& etape) {
  if (dossier_travail.empty()) return;
  std::error_code ignoree;
  fs::create_directories(note_etape(dossier_travail).parent_path(), ignoree);
  std::ofstream note(note_etape(dossier_travail), std::ios::binary | std::ios::trunc);
  note << etape.string();
}

void effacer_note_etape(const std::string& dossier_travail) {
  if (dossier_travail.empty()) return;
  std::error_code ignoree;
  fs::remove(note_etape(dossier_travail), ignoree);
}

// Adds the files and folders below `dossier` to `chemins`, links left
// out and not followed. False when a folder could not be read through.
bool lister_etape(const std::string& dossier, std::vector<std::string>& chemins) {
  std::vector<EntreeDossier> entrees;
  std::error_code erreur;
  if (!lister_entrees(dossier, entrees, erreur)) return false;
  bool lu = true;
  std::vector<std::string> sous_dossiers;
  for (const EntreeDossier& entree : entrees) {
    if (entree.type == fs::file_type::none) lu = false;
    if (entree.type != fs::file_type::regular && entree.type != fs::file_type::directory) continue;
    std::string chemin = dossier + "/" + entree.nom;
    if (entree.type == fs::file_type::directory) sous_dossiers.push_back(chemin);
    chemins.push_back(std::move(chemin));
  }
  for (const std::string& sous : sous_dossiers) lu = lister_etape(sous, chemins) && lu;
  return lu;
}

// Makes the staging folder durable: every file and folder in it is synced,
// on many threads. Only what the save put there is waited for, not
// whatever else waits to be written on the file system (the work folder,
// other programs). Where a file cannot be synced by itself (no right to
// open it, a file system that refuses), the whole file system is synced
// instead. False with the error when the system could not write what the
// save wrote (an input/output error, a full disk or quota met late).
bool synchroniser_etape(const fs::path& etape, std::error_code& erreur) {
  const auto ecriture_manquee = [](int code) {
    return code == EIO || code == ENOSPC || code == EDQUOT;
  };
  std::vector<std::string> chemins{etape.native()};
  const bool lu = lister_etape(etape.native(), chemins);
  // Every file is tried, so that a write failure is met wherever it is.
  // A sync mostly waits for the device to empty its cache, and the block
  // layer answers requests that wait together with one flush: many more
  // threads than cores.
  constexpr int fils_synchronisation = 64;
  std::vector<int> codes(chemins.size(), 0);
  executer_en_parallele(chemins.size(), 64, [&](std::size_t i) {
    const int fd = ::open(chemins[i].c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
      codes[i] = errno == 0 ? EINVAL : errno;
      return true;
    }
    if (::fsync(fd) != 0) codes[i] = errno == 0 ? EIO : errno;
    ::close(fd);
    return true;
  }, fils_synchronisation);
  const auto manquee = std::find_if(codes.begin(), codes.end(), ecriture_manquee);
  int code = manquee == codes.end() ? 0 : *manquee;
  const bool chacun =
      lu && std::all_of(codes.begin(), codes.end(), [](int c) { return c == 0; });
  if (code == 0 && !chacun) {
    const int fd = ::open(etape.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
      if (::syncfs(fd) != 0 && ecriture_manquee(errno)) code = errno;
      ::close(fd);
    }
  }
  if (code == 0) return true;
  erreur = std::error_code(code, std::generic_category());
  return false;
}

// While the save fills the staging folder, the device is asked every few
// milliseconds to keep what it was given so far. The pages already go to
// the device as they are written, but a device with a write cache (a
// virtual disk above all) keeps them in that cache until it is told to
// flush it: the final sync (synchroniser_etape, which stays the one that
// makes the save durable) would then wait for the whole site at once.
// The flush is asked through an unnamed empty file in the staging folder,
// whose own record is made durable once: syncing it again writes nothing
// and commits nothing, so it takes no lock the page writes need, and only
// the device's flush is left. Where such a file cannot be made (a file
// system without them), the pump does nothing; its failures are the final
// sync's to meet and report.
class PompeSynchronisation {
 public:
  explicit PompeSynchronisation(const fs::path& etape) : etape_(etape) {
    try {
      fil_ = std::thread([this] { pomper(); });
    } catch (const std::system_error&) {
      // No thread to spare: the final sync does it all.
    }
  }
  PompeSynchronisation(const PompeSynchronisation&) = delete;
  PompeSynchronisation& operator=(const PompeSynchronisation&) = delete;
  ~PompeSynchronisation() {
    {
      const std::lock_guard verrou(mutex_);
      arret_ = true;
    }
    reveil_.notify_one();
    if (fil_.joinable()) fil_.join();
  }

 private:
  static constexpr std::chrono::milliseconds intervalle{20};

  // Waits one interval; false once the save is over.
  bool attendre(std::unique_lock<std::mutex>& verrou) {
    return !reveil_.wait_for(verrou, intervalle, [this] { return arret_; });
  }

  // A save over within the first interval costs nothing more.
  void pomper() {
#ifdef O_TMPFILE
    std::unique_lock verrou(mutex_);
    if (!attendre(verrou)) return;
    verrou.unlock();
    const int fd = ::open(etape_.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, S_IRUSR | S_IWUSR);
    bool utile = fd >= 0 && ::fsync(fd) == 0;
    verrou.lock();
    while (utile && attendre(verrou)) {
      verrou.unlock();
      utile = ::fdatasync(fd) == 0 || errno == EINTR;
      verrou.lock();
    }
    if (fd >= 0) ::close(fd);
#endif
  }

  const fs::path etape_;
  std::mutex mutex_;
  std::condition_variable reveil_;
  bool arret_ = false;
  std::thread fil_;
};

// Makes the staging folder durable, then puts it in the destination's
// place in one step (the earlier save, if any, ends in the staging
// folder's place), and makes the change itself durable. False with the
// error when the destination was not replaced.
bool remplacer_sortie(const fs::path& etape, const fs::path& sortie, bool sortie_existe,
                      std::error_code& erreur) {
  if (!synchroniser_etape(etape, erreur)) return false;
  int r = 0;
  if (sortie_existe) {
    r = ::renameat2(AT_FDCWD, etape.c_str(), AT_FDCWD, sortie.c_str(), RENAME_EXCHANGE);
    if (r != 0 && (errno == EINVAL || errno == ENOSYS)) {
      // A file system without an atomic exchange: two renames, the earlier
      // save set aside first so that it is never lost.
      const fs::path ancien = etape.string() + ".ancien";
      retirer_dossier_etape(ancien);
      r = ::rename(sortie.c_str(), ancien.c_str());
      if (r == 0) {
        r = ::rename(etape.c_str(), sortie.c_str());
        if (r != 0) {
          const int e = errno;
          ::rename(ancien.c_str(), sortie.c_str());
          errno = e;
        } else {
          // The earlier save goes where the caller removes it.
          ::rename(ancien.c_str(), etape.c_str());
        }
      }
    }
  } else {
    // Never over a name that came meanwhile (another user's link, say).
    r = ::renameat2(AT_FDCWD, etape.c_str(), AT_FDCWD, sortie.c_str(), RENAME_NOREPLACE);
    if (r != 0 && (errno == EINVAL || errno == ENOSYS)) r = ::rename(etape.c_str(), sortie.c_str());
  }
  if (r != 0) {
    erreur = std::error_code(errno, std::generic_category());
    return false;
  }
  const int parent = ::open(sortie.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (parent >= 0) {
    ::fsync(parent);
    ::close(parent);
  }
  return true;
}

}  // namespace

void retirer_enregistrement_abandonne(const std::string& dossier_travail) {
  std::ifstream note(note_etape(dossier_travail), std::ios::binary);
  if (!note) return;
  std::string chemin((std::istreambuf_iterator<char>(note)), std::istreambuf_iterator<char>());
  note.close();
  if (!chemin.empty() && fs::path(chemin).is_absolute()) {
    // Only when no save into that output folder runs: the staging folder
    // could be another instance's, under a name this one once used.
    const fs::path etape(chemin);
    const std::optional<std::string> nom = sortie_de_etape(etape.filename().string());
    if (nom) {
      VerrouFichier verrou;
      // A save that runs keeps its folder and its note; a lock name that is
      // not the user's is never used.
      if (verrou.prendre(chemin_verrou_sortie((etape.parent_path() / *nom).string())) !=
          VerrouFichier::Etat::pris)
        return;
      retirer_dossier_etape(etape);
      retirer_dossier_etape(chemin + ".ancien");
    }
  }
  effacer_note_etape(dossier_travail);
}

std::string chemin_verrou_sortie(const std::string& dossier_sortie) {
  const fs::path sortie(dossier_sortie);
  return (sortie.parent_path() /
          ("." + sortie.filename().string() + std::string(suffixe_verrou_sortie)))
      .string();
}

OptionsSauvegarde options_sauvegarde_projet(const std::string& dossier_sortie) {
  const EtatProjet& projet = etat_projet();
  OptionsSauvegarde o;
  o.dossier_sortie = dossier_sortie;
  o.dossier_travail = projet.dossier_travail;
  o.dossier_site = projet.dossier_site;
  o.nom_dossier_css = projet.nom_dossier_css;
  o.convertir_xhtml = projet.convertir_xhtml;
  o.lien_badge_autorise = preferences().lien_badge_autorise;
  if (!etat_demarrage().dossier_programme.isEmpty())
    o.image_badge = QFile::encodeName(etat_demarrage().dossier_programme +
                                      QStringLiteral("/img/cassora.png"))
                        .toStdString();
  o.chemin_tidy = etat_demarrage().chemin_tidy;
  o.pages_brouillon = {QFileInfo(etat_demarrage().chemin_page_vierge).fileName().toStdString(),
                       QFileInfo(etat_demarrage().chemin_page_inspecteur).fileName().toStdString()};
  return o;
}

namespace {

// The path of a relative name in a folder given with or without a final '/'.
std::string dans_dossier(const std::string& dossier, const std::string& relatif) {
  if (relatif.empty()) return dossier;
  return dossier.ends_with('/') ? dossier + relatif : dossier + "/" + relatif;
}

// Whether a reason says that the output could not take what was written
// (rather than that something could not be read or made).
bool ecriture_refusee(const QString& raison) {
  for (const int code : {ENOSPC, EDQUOT, EROFS, EFBIG, EIO})
    if (raison == raison_systeme(code)) return true;
  return false;
}

// ---- Sheets of the pages left as they were -----------------------------------
//
// A page left out of the processing (not a complete document) or without
// text is saved as it was copied, but the site's sheets it links may have
// been rebuilt without the rules the program absorbed into its own sheet,
// which that page does not link: such a page links a copy of the sheet as
// it was, written beside it under a name of its own.

// True when the path, its links followed, is a regular file inside the
// folder (its links followed too).
bool fichier_dans_dossier(const fs::path& chemin, const fs::path& dossier) {
  std::error_code erreur;
  const fs::path fichier = fs::canonical(chemin, erreur);
  if (erreur || !fs::is_regular_file(fichier, erreur)) return false;
  const fs::path racine = fs::canonical(dossier, erreur);
  return !erreur && est_dans(fichier, racine);
}

// The value of the href attribute of a tag (double-quoted, single-quoted
// or bare): where it starts and how long it is; none without one.
std::optional<std::pair<std::size_t, std::size_t>> valeur_href(std::string_view balise) {
  for (std::size_t p = chercher_sans_casse(balise, "href"); p != std::string_view::npos;
       p = chercher_sans_casse(balise, "href", p + 4)) {
    const char avant = p == 0 ? ' ' : balise[p - 1];
    if (avant != ' ' && avant != '\t' && avant != '\n' && avant != '\r') continue;
    std::size_t i = balise.find_first_not_of(" \t\n\r", p + 4);
    if (i == std::string_view::npos || balise[i] != '=') continue;
    i = balise.find_first_not_of(" \t\n\r", i + 1);
    if (i == std::string_view::npos) return std::nullopt;
    if (balise[i] == '"' || balise[i] == '\'') {
      const std::size_t fin = balise.find(balise[i], i + 1);
      if (fin == std::string_view::npos) return std::nullopt;
      return std::pair{i + 1, fin - i - 1};
    }
    const std::size_t fin = balise.find_first_of(" \t\n\r>", i);
    return std::pair{i, (fin == std::string_view::npos ? balise.size() : fin) - i};
  }
  return std::nullopt;
}

// The sheets copied as they were, by their path in the site: the copy's
// file name, empty when the sheet was not rebuilt (its links stay).
using CopiesFeuilles = std::map<std::string, std::string>;

// The name of the copy of the sheet `relatif` as it was, written into the
// staging folder when the analysis rebuilt it; empty when it did not (or
// the sheet is not the site's).
std::string copie_feuille_d_origine(const OptionsSauvegarde& options, const fs::path& etape,
                                    const std::string& relatif, CopiesFeuilles& copies,
                                    std::error_code& erreur) {
  if (const auto connue = copies.find(relatif); connue != copies.end()) return connue->second;
  std::string& nom = copies[relatif];
  const fs::path source = fs::path(options.dossier_site) / fs::path(relatif);
  if (!fichier_dans_dossier(source, options.dossier_site)) return nom;
  std::string origine, travail;
  int code = 0;
  if (!lire_fichier_octets(source.string(), origine, code) ||
      !lire_fichier_octets(dans_dossier(options.dossier_travail, relatif), travail, code) ||
      rogner(origine) == rogner(travail))
    return nom;
  const fs::path r(relatif);
  const std::string base = r.stem().string() + "_origine";
  const std::string extension = r.extension().string();
  const fs::path dossier_site = source.parent_path();
  const fs::path dossier_etape = etape / r.parent_path();
  for (int n = 1;; ++n) {
    std::string candidat = base + (n == 1 ? std::string() : std::to_string(n)) + extension;
    std::error_code e;
    if (!fs::exists(fs::symlink_status(dossier_site / candidat, e)) &&
        !fs::exists(fs::symlink_status(dossier_etape / candidat, e))) {
      nom = std::move(candidat);
      break;
    }
  }
  if (!ecrire_fichier_octets((dossier_etape / nom).string(), origine, code)) {
    erreur = std::error_code(code, std::generic_category());
    nom.clear();
  }
  return nom;
}

// The pages saved as they were copied link the sheets as they were.
bool garder_feuilles_pages_laissees(const OptionsSauvegarde& options, const fs::path& etape,
                                    EchecEtape& echec_etape, std::error_code& erreur) {
  if (options.dossier_site.empty() || options.dossier_travail.empty()) return true;
  const std::string exclu = texte_fixe(id_fixe::statut_exclu).toStdString();
  const std::string sans_texte = texte_fixe(id_fixe::statut_sans_texte).toStdString();
  CopiesFeuilles copies;
  for (const fiche_page& page : etat_pages().tableau_pages) {
    if (page.statut_page != exclu && page.statut_page != sans_texte) continue;
    const std::string chemin = (etape / fs::path(page.nom_page)).string();
    std::string texte;
    int code = 0;
    if (!lire_fichier_octets(chemin, texte, code)) continue;  // not copied: nothing to link
    bool change = false;
    for (std::size_t p = chercher_sans_casse(texte, "<link"); p != std::string::npos;
         p = chercher_sans_casse(texte, "<link", p + 5)) {
      const std::size_t fin = texte.find('>', p);
      if (fin == std::string::npos) break;
      const auto href = valeur_href(std::string_view(texte).substr(p, fin - p));
      if (!href) continue;
      const std::size_t debut = p + href->first;
      const std::string valeur = texte.substr(debut, href->second);
      if (valeur.size() < 5 || !egal_sans_casse(std::string_view(valeur).substr(valeur.size() - 3), "css"))
        continue;
      const std::optional<std::string> relatif = resoudre_chemin_feuille(valeur, page.nom_page);
      if (!relatif) continue;
      const std::string nom = copie_feuille_d_origine(options, etape, *relatif, copies, erreur);
      if (erreur) {
        echec_etape = {false, std::string()};
        return false;
      }
      if (nom.empty()) continue;
      const std::size_t barre = valeur.find_last_of("/\\");
      const std::size_t garde = barre == std::string::npos ? 0 : barre + 1;
      texte.replace(debut + garde, valeur.size() - garde, nom);
      change = true;
    }
    if (change && !ecrire_fichier_octets(chemin, texte, code)) {
      erreur = std::error_code(code, std::generic_category());
      echec_etape = {false, std::string()};
      return false;
    }
  }
  return true;
}

// The file or folder a failed step names, one the user knows: a work-folder
// file that could not be read by its name in the site (the program's own
// files by their work path), anything that could not be written as the
// output folder.
std::string fichier_connu(const OptionsSauvegarde& options, const fs::path& sortie,
                          const EchecEtape& echec_etape) {
  if (!echec_etape.lecture) return sortie.string();
  const std::string site = dans_dossier(options.dossier_site, echec_etape.relatif);
  std::error_code e;
  if (!options.dossier_site.empty() && !echec_etape.relatif.empty() &&
      fs::exists(fs::symlink_status(site, e)))
    return site;
  return dans_dossier(options.dossier_travail, echec_etape.relatif);
}

// A folder by a path Qt's files can open. Qt reads a path as text in the
// file names' encoding: a folder whose path is not valid there (an output
// name in Latin-1 on a UTF-8 system) is reached through the process's open
// descriptor of it, whose path is plain ASCII.
class DossierPourQt {
 public:
  explicit DossierPourQt(const fs::path& dossier) {
    const QByteArray octets = QByteArray::fromStdString(dossier.native());
    const QString texte = QFile::decodeName(octets);
    if (QFile::encodeName(texte) == octets) {
      chemin_ = texte;
      return;
    }
    fd_ = ::open(dossier.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd_ >= 0) chemin_ = QStringLiteral("/proc/self/fd/%1").arg(fd_);
  }
  ~DossierPourQt() {
    if (fd_ >= 0) ::close(fd_);
  }
  DossierPourQt(const DossierPourQt&) = delete;
  DossierPourQt& operator=(const DossierPourQt&) = delete;
  // Empty when the folder could not be opened (errno tells why).
  const QString& chemin() const { return chemin_; }

 private:
  int fd_ = -1;
  QString chemin_;
};

// The save proper, into the staging folder `etape` (created, empty).
ResultatSauvegarde remplir_etape(const OptionsSauvegarde& options, const fs::path& sortie,
                                 bool sortie_existe, const fs::path& etape) {
  auto& fenetres = fenetres_moteur();
  std::error_code erreur;
  EchecEtape echec_etape;

  // 1. The work folder, without what only the views need (2.) and without
  // the pages the rewrite creates.
  const Chemins exclus = exclusions_sauvegarde(options);
  if (options.dossier_travail.empty()) return echec(options.dossier_travail, QString(), false);
  const fs::path travail = fs::weakly_canonical(fs::path(options.dossier_travail), erreur);
  if (erreur) return echec(options.dossier_travail, erreur);
  if (!copier_travail(travail, etape, travail, exclus, pages_reecrites(options), echec_etape,
                      erreur))
    return echec(fichier_connu(options, sortie, echec_etape), erreur);
  if (!garder_feuilles_pages_laissees(options, etape, echec_etape, erreur))
    return echec(fichier_connu(options, sortie, echec_etape), erreur);
  // The badge the pages link, from the program's folder when the work
  // folder has none (a save without the program's start-up).
  if (options.lien_badge_autorise && !options.image_badge.empty()) {
    const fs::path badge = etape / options.nom_dossier_css / "cassora.png";
    if (!fs::exists(fs::symlink_status(badge, erreur))) {
      bool lecture = false;
      fs::create_directories(badge.parent_path(), erreur);
      if (!erreur) copier_fichier(options.image_badge, badge, erreur, S_IRUSR | S_IWUSR, nullptr, &lecture);
      if (erreur) return echec(lecture ? options.image_badge : sortie.string(), erreur);
    }
  }
  fenetres.laisser_passer_evenements();

  // 3. Siblings to their masters, then 4. the pages.
  associer_freres_au_maitre(etat_styles(), etat_familles());
  OptionsReecriture reecriture;
  reecriture.dossier_sortie = etape.generic_string();
  reecriture.lien_badge_autorise = options.lien_badge_autorise;
  reecriture.convertir_xhtml = options.convertir_xhtml;
  reecriture.chemin_tidy = options.chemin_tidy;
  reecriture.delai_tidy_ms = options.delai_tidy_ms;
  reecriture.processus_tidy = options.processus_tidy;
  reecriture.creer_pages = true;
  const ResultatReecriture pages = post_traiter_pages(projet_analyse_programme(), reecriture);
  if (!pages) {
    // The message names the page where the user knows it: the site's page
    // (a page that could not be read, or that Tidy failed on), or the
    // output folder that could not take it; never the staging folder that
    // is about to go, nor the work copy.
    const std::string& fichier = pages.fichier_en_echec;
    const std::string prefixe_etape = etape.generic_string() + "/";
    std::optional<std::string> page;
    if (fichier.starts_with(prefixe_etape))
      page = fichier.substr(prefixe_etape.size());
    else
      for (const fiche_page& fiche : etat_pages().tableau_pages)
        if (fiche.chemin_travail == fichier) page = fiche.nom_page;
    std::string nomme = fichier;
    if (ecriture_refusee(pages.erreur) && (fichier.starts_with(prefixe_etape) || !page))
      nomme = fichier.starts_with(prefixe_etape) ? sortie.string() : options.dossier_travail;
    else if (page)
      nomme = fichier_connu(options, sortie, {true, *page});
    return echec(nomme, pages.erreur, etat_projet().echec_projet);
  }

  // 5. The final sheet and the body rule: a failure to write them is the
  // output folder's.
  const DossierPourQt ouvert(etape);
  if (ouvert.chemin().isEmpty()) return echec(sortie.string(), std::error_code(errno, std::generic_category()));
  const QString& dossier = ouvert.chemin();
  const QString nom_css = QString::fromStdString(options.nom_dossier_css);
  const ResultatEcriture feuille = ecrire_feuille_de_style(etat_styles(), etat_familles(),
                                                           FormeFeuille::finale, dossier, nom_css);
  if (!feuille) return echec(sortie.string(), feuille.erreur, false);
  if (!etat_styles().cle_style_principal.empty()) {
    const ResultatEcriture body = reecrire_regle_body(etat_styles(), dossier, nom_css);
    if (!body) return echec(sortie.string(), body.erreur, false);
  }
  // 6. Last, so that nothing is written through its links: what only the
  // earlier save holds is kept.
  if (sortie_existe &&
      !garder_ancienne_sauvegarde(sortie, etape, std::string(), exclus, echec_etape, erreur))
    return echec(echec_etape.lecture ? dans_dossier(sortie.string(), echec_etape.relatif)
                                     : sortie.string(),
                 erreur);
  ResultatSauvegarde r;
  r.reussi = true;
  r.pages_sans_xhtml = pages.sans_xhtml;
  return r;
}

// Removes what saves into `sortie` killed half-way left beside it. Only
// while the output folder's lock is held: no other save into it runs.
void retirer_etapes_abandonnees(const fs::path& sortie) {
  std::vector<EntreeDossier> entrees;
  std::error_code erreur;
  if (!lister_entrees(sortie.parent_path().string(), entrees, erreur)) return;
  const std::string nom = sortie.filename().string();
  for (const EntreeDossier& entree : entrees)
    if (entree.type == fs::file_type::directory && sortie_de_etape(entree.nom) == nom)
      retirer_dossier_etape(sortie.parent_path() / entree.nom);
}

// Creates a staging folder of a name of its own beside `sortie`.
std::optional<fs::path> creer_etape(const fs::path& sortie, std::error_code& erreur) {
  std::random_device hasard;
  for (int essai = 0; essai < 100; ++essai) {
    char propre[32];
    std::snprintf(propre, sizeof propre, "%ld-%08x", static_cast<long>(::getpid()),
                  static_cast<unsigned>(hasard()));
    const fs::path etape = sortie.parent_path() / ("." + sortie.filename().string() + "." +
                                                   propre + std::string(suffixe_dossier_etape));
    if (::mkdir(etape.c_str(), 0777) == 0) return etape;
    if (errno != EEXIST) {
      erreur = std::error_code(errno, std::generic_category());
      return std::nullopt;
    }
  }
  erreur = std::make_error_code(std::errc::file_exists);
  return std::nullopt;
}

// Why an existing output folder cannot be replaced, or 0: read-only by its
// mode bits (whoever runs the save), or the root of a file system of its
// own (the staging folder beside it could never take its place).
int refus_sortie(const fs::path& sortie) {
  struct stat infos, parent;
  if (::stat(sortie.c_str(), &infos) != 0) return 0;
  if ((infos.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
      (infos.st_uid == ::geteuid() && (infos.st_mode & S_IWUSR) == 0))
    return texte_sortie_lecture_seule;
  if (::stat(sortie.parent_path().c_str(), &parent) == 0 && parent.st_dev != infos.st_dev)
    return texte_sortie_montage;
  // A folder mounted on itself, or a part of the same device mounted
  // elsewhere, keeps its device number.
  const QStorageInfo volume(QFile::decodeName(QByteArray::fromStdString(sortie.string())));
  if (volume.isValid() &&
      QDir::cleanPath(volume.rootPath()) ==
          QDir::cleanPath(QFile::decodeName(QByteArray::fromStdString(sortie.string()))))
    return texte_sortie_montage;
  return 0;
}

// The output folder as the save uses it, or why it is refused.
struct SortieResolue {
  fs::path chemin;      // links of the folders above resolved; its own name as itself
  bool existe = false;  // a folder stands there (the user's own)
  std::string nomme;    // what a refusal names
  QString refus;        // empty when the output will do
};

// Resolves the output folder without following its own name when it is
// another user's link: in a folder others can write into, the name may
// have been planted. The folders above it are the user's choice and are
// resolved. A link of the user's own to a folder of their own stands for
// that folder. What stands there must be a folder of the user's.
SortieResolue resoudre_sortie(const std::string& demandee) {
  SortieResolue r;
  r.nomme = demandee;
  std::error_code erreur;
  fs::path chemin = fs::absolute(fs::path(demandee), erreur);
  if (erreur) {
    r.refus = raison_systeme(erreur.value());
    return r;
  }
  const std::string nom = chemin.filename().string();
  if (nom.empty() || nom == "." || nom == "..") {
    // Never a link: resolved as a whole.
    chemin = fs::weakly_canonical(chemin, erreur);
  } else {
    const fs::path parent = fs::weakly_canonical(chemin.parent_path(), erreur);
    chemin = parent / nom;
  }
  if (erreur) {
    r.refus = raison_systeme(erreur.value());
    return r;
  }
  r.nomme = chemin.string();
  if (chemin.filename().empty()) {
    // The root of every file system: no staging folder can stand beside it.
    r.refus = texte_langue(texte_sortie_montage);
    return r;
  }
  struct stat infos;
  if (::lstat(chemin.c_str(), &infos) != 0) {
    if (errno != ENOENT) r.refus = raison_systeme(errno);
    r.chemin = chemin;
    return r;
  }
  if (S_ISLNK(infos.st_mode)) {
    if (infos.st_uid != ::geteuid()) {
      r.refus = raison_nom_etranger(NomEtranger::lien);
      return r;
    }
    const fs::path cible = fs::canonical(chemin, erreur);
    if (erreur || ::lstat(cible.c_str(), &infos) != 0) {
      r.refus = raison_systeme(erreur ? erreur.value() : errno);
      return r;
    }
    chemin = cible;
  }
  if (!S_ISDIR(infos.st_mode)) {
    r.refus = raison_systeme(ENOTDIR);
  } else if (infos.st_uid != ::geteuid()) {
    r.refus = raison_nom_etranger(NomEtranger::autre_proprietaire);
  } else {
    r.chemin = chemin;
    r.existe = true;
  }
  return r;
}

// The length of the longest path below `dossier`, relative to it (links
// not followed).
std::size_t plus_long_relatif(const fs::path& dossier) {
  std::size_t plus_long = 0;
  std::error_code erreur;
  const std::size_t racine = dossier.native().size() + 1;
  for (fs::recursive_directory_iterator it(dossier, fs::directory_options::skip_permission_denied,
                                           erreur),
       fin;
       !erreur && it != fin; it.increment(erreur))
    plus_long = std::max(plus_long, it->path().native().size() - racine);
  return plus_long;
}

// Whether every name the save will write fits the file system's limits: the
// staging folder beside the output (and its ".ancien" name), and each file
// of the work folder and of the earlier save inside it, with room for the
// copies of sheets the save names itself. The work folder's longest
// relative path is kept in `relatif_travail` once walked: nothing writes
// into the work folder while the save checks its output.
bool longueurs_admises(const fs::path& sortie, bool sortie_existe,
                       const std::string& dossier_travail,
                       std::optional<std::size_t>& relatif_travail) {
  constexpr std::size_t propre = 16;  // "<process>-<8 hexadecimal digits>"
  constexpr std::size_t marge_copies = 16;
  const long nom_max = ::pathconf(sortie.parent_path().c_str(), _PC_NAME_MAX);
  const std::size_t nom_etape = 1 + sortie.filename().native().size() + 1 + propre +
                                suffixe_dossier_etape.size() + std::string_view(".ancien").size();
  if (nom_etape > static_cast<std::size_t>(nom_max > 0 ? nom_max : NAME_MAX)) return false;
  if (!relatif_travail)
    relatif_travail = dossier_travail.empty() ? 0 : plus_long_relatif(dossier_travail);
  std::size_t relatif = *relatif_travail;
  if (sortie_existe) relatif = std::max(relatif, plus_long_relatif(sortie));
  const std::size_t etape = sortie.parent_path().native().size() + 1 + nom_etape;
  return etape + 1 + relatif + marge_copies < PATH_MAX;
}

// Every check of the output folder, decided before anything is written: the
// folder itself, its place, the names beside it. Empty when it will do.
// `relatif_travail`: see longueurs_admises.
ResultatSauvegarde refus_avant_ecriture(const OptionsSauvegarde& options,
                                        const SortieResolue& resolue,
                                        std::optional<std::size_t>& relatif_travail) {
  if (!resolue.refus.isEmpty()) return echec(resolue.nomme, resolue.refus, false);
  const fs::path& sortie = resolue.chemin;
  std::error_code erreur;
  for (const std::string& autre : {options.dossier_site, options.dossier_travail}) {
    if (autre.empty()) continue;
    const fs::path dossier = fs::weakly_canonical(fs::path(autre), erreur);
    if (!erreur && (est_dans(sortie, dossier) || est_dans(dossier, sortie)))
      return echec(options.dossier_sortie, texte_langue(texte_dossiers_meles), false);
  }
  if (resolue.existe)
    if (const int refus = refus_sortie(sortie); refus != 0)
      return echec(sortie.string(), texte_langue(refus), false);
  if (::access(sortie.parent_path().c_str(), W_OK | X_OK) != 0)
    return echec(sortie.string(), raison_systeme(errno), false);
  if (!longueurs_admises(sortie, resolue.existe, options.dossier_travail, relatif_travail))
    return echec(sortie.string(), raison_systeme(ENAMETOOLONG), false);
  const std::string verrou = chemin_verrou_sortie(sortie.string());
  if (const NomEtranger etranger = nom_etranger(verrou, false); etranger != NomEtranger::aucun)
    return echec(verrou, raison_nom_etranger(etranger), false);
  ResultatSauvegarde accepte;
  accepte.reussi = true;
  return accepte;
}

}  // namespace

QString avis_pages_sans_xhtml(const ResultatSauvegarde& resultat) {
  if (resultat.pages_sans_xhtml.empty()) return {};
  QString avis = texte_langue(texte_pages_sans_xhtml);
  for (const PageSansXhtml& page : resultat.pages_sans_xhtml)
    avis += QStringLiteral("\n") +
            QDir::toNativeSeparators(QFile::decodeName(QByteArray::fromStdString(page.page))) +
            QStringLiteral(": ") + page.raison;
  return avis;
}

ResultatSauvegarde enregistrer_site(const OptionsSauvegarde& options) {
  if (options.dossier_sortie.empty()) return echec(options.dossier_sortie, {}, false);
  // Tidy is looked for before anything is written.
  if (options.convertir_xhtml &&
      (options.chemin_tidy.isEmpty() || !QFileInfo(options.chemin_tidy).isExecutable()))
    return echec(options.chemin_tidy.isEmpty() ? std::string("tidy")
                                               : options.chemin_tidy.toStdString(),
                 texte_langue(texte_tidy_absent), false);
  const SortieResolue demandee = resoudre_sortie(options.dossier_sortie);
  // Checked before and after the output's lock; the work folder is walked
  // once for both.
  std::optional<std::size_t> relatif_travail;
  if (ResultatSauvegarde refus = refus_avant_ecriture(options, demandee, relatif_travail); !refus)
    return refus;
  const fs::path sortie = demandee.chemin;

  // The output folder is this save's until it ends: another save into it
  // (another instance, the command-line tool) is refused, and so is this
  // one while another runs. Once the lock is held the output is looked at
  // again: a save that held it before may have made the folder.
  VerrouFichier verrou;
  switch (verrou.prendre(chemin_verrou_sortie(sortie.string()))) {
    case VerrouFichier::Etat::pris:
      break;
    case VerrouFichier::Etat::occupe:
      return echec(sortie.string(), texte_langue(texte_sortie_occupee), false);
    case VerrouFichier::Etat::refuse:
      if (verrou.etranger() != NomEtranger::aucun)
        return echec(chemin_verrou_sortie(sortie.string()), raison_nom_etranger(verrou.etranger()),
                     false);
      return echec(sortie.string(), raison_systeme(verrou.erreur()), false);
  }
  SortieResolue resolue = resoudre_sortie(options.dossier_sortie);
  if (resolue.refus.isEmpty() && resolue.chemin != sortie)
    resolue.refus = raison_nom_etranger(NomEtranger::lien);  // changed under the save
  if (ResultatSauvegarde refus = refus_avant_ecriture(options, resolue, relatif_travail); !refus)
    return refus;
  const bool sortie_existe = resolue.existe;
  fenetres_moteur().laisser_passer_evenements();

  // Everything is written into a staging folder beside the destination (the
  // same file system), which takes the destination's place only once every
  // step succeeded: a failure at any step leaves an earlier save as it was.
  retirer_etapes_abandonnees(sortie);
  std::error_code erreur;
  const std::optional<fs::path> cree = creer_etape(sortie, erreur);
  if (!cree) return echec(sortie.string(), erreur);
  const fs::path& etape = *cree;
  ecrire_note_etape(options.dossier_travail, etape);
  ResultatSauvegarde r;
  try {
    const PompeSynchronisation pompe(etape);
    r = remplir_etape(options, sortie, sortie_existe, etape);
  } catch (const std::system_error& e) {
    r = echec(sortie.string(), e.code());
  } catch (...) {
    // Out of memory: the save fails, the earlier one stays.
    r = echec(sortie.string(), std::make_error_code(std::errc::not_enough_memory));
  }
  if (r.reussi) {
    if (sortie_existe) {
      // The destination keeps its own permissions.
      const fs::perms droits = fs::status(sortie, erreur).permissions();
      if (!erreur) fs::permissions(etape, droits, erreur);
      erreur.clear();
    }
    if (!remplacer_sortie(etape, sortie, sortie_existe, erreur)) r = echec(sortie.string(), erreur);
  }
  // After a success the staging folder holds the earlier save; after a
  // failure, the unfinished one. Either way it goes.
  retirer_dossier_etape(etape);
  effacer_note_etape(options.dossier_travail);
  return r;
}

}  // namespace cassora
