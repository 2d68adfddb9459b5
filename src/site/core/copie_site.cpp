// The copy of a site folder into the work folder. See copie_site.h.
#include "site/core/copie_site.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <deque>
#include <filesystem>
#include <set>
#include <system_error>

#include "engine/passe_parallele.h"
#include "site/core/textes_fichiers.h"
#include "styles/outils_texte.h"

namespace cassora {

namespace fs = std::filesystem;

namespace {

// A folder path below the site root, "" for the root itself, and a name in
// it. Paths are kept as plain texts: a listing of many files makes no
// path object per file.
std::string joindre(const std::string& dossier, std::string_view nom) {
  std::string chemin;
  chemin.reserve(dossier.size() + 1 + nom.size());
  chemin += dossier;
  if (!dossier.empty() && dossier.back() != '/') chemin += '/';
  chemin += nom;
  return chemin;
}

// The file's date as the file table shows it (local time).
std::string texte_date(const struct stat& infos) {
  const qint64 ms = static_cast<qint64>(infos.st_mtim.tv_sec) * 1000 + infos.st_mtim.tv_nsec / 1000000;
  return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("dd/MM/yyyy")).toStdString();
}

// One file of the site to copy, and how its copy went. Its paths are put
// together by the thread that copies it.
struct CopieFichier {
  std::string nom;   // relative to the site root
  std::string lien;  // a link's canonical target; empty for a plain file
  struct stat infos {};
  std::error_code erreur;
  bool lecture_en_echec = false;  // the source could not be read
  bool laissee = false;           // only looked at: its copy is the caller's
};

// The two roots of a copy, canonical.
struct RacinesCopie {
  std::string site;
  std::string travail;
  std::string source(const CopieFichier& copie) const {
    return copie.lien.empty() ? joindre(site, copie.nom) : copie.lien;
  }
  std::string cible(const CopieFichier& copie) const { return joindre(travail, copie.nom); }
};

// The copy's permissions: the source's, plus those asked for.
mode_t droits_copie(const struct stat& infos, unsigned droits_ajoutes) {
  return static_cast<mode_t>((infos.st_mode & 07777) | droits_ajoutes);
}

// Opens the source for reading and reads its status: the descriptor, or -1
// with the error number in `code`.
int ouvrir_source(const std::string& source, struct stat& infos, int& code) {
  const int entree = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (entree < 0) {
    code = errno;
    return -1;
  }
  if (::fstat(entree, &infos) != 0) {
    code = errno;
    ::close(entree);
    return -1;
  }
  return entree;
}

constexpr unsigned droits_travail = S_IRUSR | S_IWUSR;

// A file's copy failed: what the message names is the site's file that
// could not be read, or the work folder that could not take its copy, never
// the work copy, which the user does not know.
ResultatCopie echec_fichier(const std::error_code& erreur, bool lecture,
                            const std::string& dossier_site, std::string_view nom,
                            const std::string& dossier_travail) {
  ResultatCopie resultat;
  resultat.erreur = lecture ? joindre(dossier_site, nom) : dossier_travail;
  resultat.code_erreur = erreur.value();
  return resultat;
}

void copier_un(CopieFichier& copie, const RacinesCopie& racines, bool a_laisser) {
  const std::string source = racines.source(copie);
  const std::string cible = racines.cible(copie);
  // A file left to the caller is opened as the copy would open it, so that
  // one the site does not let us read fails here all the same. Nothing of
  // its name may stand in the work folder (looked at without its folder's
  // lock, which every file created there takes).
  struct stat deja;
  if (a_laisser && ::lstat(cible.c_str(), &deja) != 0 && errno == ENOENT) {
    int code = 0;
    const int entree = ouvrir_source(source, copie.infos, code);
    if (entree < 0) {
      copie.erreur = std::error_code(code, std::generic_category());
      copie.lecture_en_echec = true;
      return;
    }
    ::close(entree);
    copie.laissee = true;
    return;
  }
  copier_fichier(source, cible, copie.erreur, droits_travail, &copie.infos,
                 &copie.lecture_en_echec);
  if (copie.erreur == std::errc::permission_denied && !copie.lecture_en_echec &&
      fs::exists(cible)) {
    // A copy left read-only by an earlier run must take the new one.
    fs::permissions(cible, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add,
                    copie.erreur);
    if (!copie.erreur)
      copier_fichier(source, cible, copie.erreur, droits_travail, &copie.infos,
                     &copie.lecture_en_echec);
  }
}

}  // namespace

std::size_t copier_par_dossiers(std::size_t nombre, const std::vector<std::size_t>& debuts,
                                const std::function<bool(std::size_t)>& copier) {
  // An item of each run in turn; a run whose items are all placed leaves
  // the turn. The first run begins at 0 whatever `debuts` says.
  std::vector<std::size_t> bornes = debuts;
  if (bornes.empty() || bornes.front() != 0) bornes.insert(bornes.begin(), 0);
  bornes.push_back(nombre);
  std::vector<std::size_t> suivants(bornes.begin(), bornes.end() - 1);
  std::vector<std::size_t> en_cours(suivants.size());  // runs with items left
  for (std::size_t d = 0; d < en_cours.size(); ++d) en_cours[d] = d;
  std::vector<std::size_t> ordre;
  ordre.reserve(nombre);
  while (!en_cours.empty()) {
    std::size_t gardes = 0;
    for (const std::size_t d : en_cours) {
      if (suivants[d] < bornes[d + 1]) ordre.push_back(suivants[d]++);
      if (suivants[d] < bornes[d + 1]) en_cours[gardes++] = d;
    }
    en_cours.resize(gardes);
  }
  enum : char { pas_tente, copie, echec };
  std::vector<char> etats(nombre, pas_tente);  // each written by the one thread that copies it
  const std::size_t arret = executer_en_parallele(ordre.size(), 16, [&](std::size_t k) {
    const bool fait = copier(ordre[k]);
    etats[ordre[k]] = fait ? copie : echec;
    return fait;
  });
  if (arret == ordre.size()) return nombre;
  for (std::size_t i = 0; i < nombre; ++i) {
    if (etats[i] == echec) return i;
    if (etats[i] == pas_tente && !copier(i)) return i;
  }
  return nombre;
}

bool copier_fichier(const std::string& source, const std::string& cible, std::error_code& erreur,
                    unsigned droits_ajoutes, struct stat* infos_source, bool* lecture_en_echec) {
  bool lecture = true;
  const auto echec = [&erreur, &lecture, lecture_en_echec](int numero) {
    erreur = std::error_code(numero, std::generic_category());
    if (lecture_en_echec) *lecture_en_echec = lecture;
    return false;
  };
  struct stat infos;
  int code = 0;
  const int entree = ouvrir_source(source, infos, code);
  if (entree < 0) return echec(code);
  lecture = false;
  const mode_t droits = droits_copie(infos, droits_ajoutes);
  const int sortie = ::open(cible.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, droits);
  if (sortie < 0) {
    const int e = errno;
    ::close(entree);
    return echec(e);
  }
  // The bytes go from file to file inside the system where it can (no
  // round trip through a buffer of ours); elsewhere, or on a file system
  // that cannot, by plain reads and writes from where it stopped.
  int e = 0;
#ifdef __linux__
  bool par_lectures = false;
  for (off_t copie = 0; e == 0;) {
    const ssize_t fait = ::copy_file_range(entree, nullptr, sortie, nullptr, 1 << 30, 0);
    if (fait < 0 && errno == EINTR) continue;
    if (fait < 0) {
      if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) {
        par_lectures = true;
      } else {
        e = errno;
        // Which side failed: the source is tried with a read of its own.
        char octet;
        lecture = e == EIO && ::pread(entree, &octet, 1, copie) < 0;
      }
      break;
    }
    // Nothing copied from a file that has bytes: a file system whose sizes
    // are not its contents' (such files are read as they read).
    if (fait == 0) {
      par_lectures = copie == 0 && infos.st_size > 0;
      break;
    }
    copie += fait;
  }
#else
  bool par_lectures = true;
#endif
  char tampon[65536];
  while (e == 0 && par_lectures) {
    const ssize_t lu = ::read(entree, tampon, sizeof tampon);
    if (lu < 0 && errno == EINTR) continue;
    if (lu < 0) {
      e = errno;
      lecture = true;
    }
    if (lu <= 0) break;
    for (ssize_t fait = 0; fait < lu && e == 0;) {
      const ssize_t ecrit = ::write(sortie, tampon + fait, static_cast<std::size_t>(lu - fait));
      if (ecrit < 0 && errno == EINTR) continue;
      if (ecrit < 0)
        e = errno;
      else
        fait += ecrit;
    }
  }
  ::close(entree);
  if (::fchmod(sortie, droits) != 0 && e == 0) e = errno;
  // The copy keeps the source's modification time: tools that send a site
  // by date send only what changed.
  const struct timespec temps[2] = {{0, UTIME_OMIT}, infos.st_mtim};
  if (e == 0) ::futimens(sortie, temps);
  if (::close(sortie) != 0 && e == 0) e = errno;
  if (e != 0) return echec(e);
  if (infos_source) *infos_source = infos;
  erreur.clear();
  return true;
}

ResultatCopie copier_site(const std::string& dossier_site, const std::string& dossier_travail,
                          const std::function<bool(std::string_view)>& laisser) {
  ResultatCopie resultat;
  std::error_code erreur;
  const fs::path racine = fs::canonical(fs::path(dossier_site), erreur);
  if (erreur || !fs::is_directory(racine, erreur)) {
    resultat.erreur = dossier_site;
    resultat.code_erreur = erreur ? erreur.value() : ENOTDIR;
    return resultat;
  }
  // The folders are compared before anything is created: a work folder
  // inside the site must not even be made there.
  const fs::path travail = fs::weakly_canonical(fs::path(dossier_travail), erreur);
  if (erreur || est_dans(travail, racine) || est_dans(racine, travail)) {
    resultat.erreur = dossier_site;
    resultat.code_erreur = erreur.value();
    resultat.dossiers_meles = !erreur;
    return resultat;
  }
  fs::create_directories(travail, erreur);
  if (erreur) {
    resultat.erreur = dossier_travail;
    resultat.code_erreur = erreur.value();
    return resultat;
  }

  // Folders breadth first (relative paths), each met once by its canonical
  // path; the root's own files come last.
  std::deque<std::string> a_lister;
  std::vector<std::string> dossiers;  // in listing order, root excluded
  std::set<fs::path> vus{racine};
  std::vector<std::pair<std::string, std::vector<EntreeSite>>> fichiers_par_dossier;
  // The links to folders to make in the copy: path and relative target.
  std::vector<std::pair<std::string, fs::path>> liens_a_faire;

  const auto parcourir = [&](const std::string& relatif) -> bool {
    std::vector<EntreeSite> entrees;
    std::vector<std::string> liens;
    std::vector<std::pair<std::string, fs::path>> vers_dossiers;
    if (!lister_dossier_site(racine / relatif, racine, entrees, erreur, &liens, &vers_dossiers))
      return false;
    const auto dans_l_ordre = [](const std::string& a, const std::string& b) {
      return avant_dans_liste(minuscules(a), a, minuscules(b), b);
    };
    std::sort(liens.begin(), liens.end(), dans_l_ordre);
    for (const std::string& lien : liens) {
      std::error_code e;
      const fs::path chemin = racine / relatif / lien;
      resultat.liens_exclus.push_back({joindre(relatif, lien), fs::read_symlink(chemin, e).string()});
    }
    std::sort(vers_dossiers.begin(), vers_dossiers.end(),
              [&dans_l_ordre](const auto& a, const auto& b) { return dans_l_ordre(a.first, b.first); });
    for (const auto& [lien, cible] : vers_dossiers) {
      std::error_code e;
      // Below the canonical root, reached without following a link, the
      // link's folder is canonical: a target that holds it loops.
      const fs::path ici = racine / relatif;
      resultat.liens_dossiers.push_back({joindre(relatif, lien),
                                         fs::read_symlink(ici / lien, e).string(),
                                         est_dans(ici, cible)});
      liens_a_faire.emplace_back(joindre(relatif, lien), cible.lexically_relative(ici));
    }
    std::vector<EntreeSite> fichiers;
    fichiers.reserve(entrees.size());
    for (EntreeSite& entree : entrees) {
      if (entree.dossier) {
        // Below the canonical root, reached without following a link, a
        // folder's path is already canonical.
        if (!vus.insert(racine / relatif / entree.nom).second) continue;  // met before: a loop
        dossiers.push_back(joindre(relatif, entree.nom));
        a_lister.push_back(dossiers.back());
      } else {
        fichiers.push_back(std::move(entree));
      }
    }
    fichiers_par_dossier.emplace_back(relatif, std::move(fichiers));
    return true;
  };

  if (!parcourir(std::string())) {
    resultat.erreur = dossier_site;
    resultat.code_erreur = erreur.value();
    return resultat;
  }
  auto racine_fichiers = std::move(fichiers_par_dossier.back());
  fichiers_par_dossier.clear();
  while (!a_lister.empty()) {
    const std::string relatif = a_lister.front();
    a_lister.pop_front();
    if (!parcourir(relatif)) {
      resultat.erreur = joindre(dossier_site, relatif);
      resultat.code_erreur = erreur.value();
      return resultat;
    }
  }
  fichiers_par_dossier.push_back(std::move(racine_fichiers));

  for (const auto& dossier : dossiers) {
    fs::create_directories(travail / dossier, erreur);
    if (erreur) {
      resultat.erreur = dossier_travail;
      resultat.code_erreur = erreur.value();
      return resultat;
    }
  }
  for (const auto& [lien, cible] : liens_a_faire) {
    const fs::path chemin = travail / lien;
    std::error_code e;
    if (fs::is_symlink(fs::symlink_status(chemin, e))) fs::remove(chemin, e);
    fs::create_directory_symlink(cible, chemin, erreur);
    if (erreur) {
      resultat.erreur = dossier_travail;
      resultat.code_erreur = erreur.value();
      return resultat;
    }
  }
  // The files, in listing order, copied by several threads at once.
  const RacinesCopie racines{racine.native(), travail.native()};
  std::size_t nombre = 0;
  for (const auto& dossier : fichiers_par_dossier) nombre += dossier.second.size();
  std::vector<CopieFichier> copies;
  copies.reserve(nombre);
  std::vector<std::size_t> debuts;  // where each folder's files begin
  debuts.reserve(fichiers_par_dossier.size());
  for (const auto& [relatif, fichiers] : fichiers_par_dossier) {
    debuts.push_back(copies.size());
    for (const auto& fichier : fichiers) {
      CopieFichier& copie = copies.emplace_back();
      copie.nom = joindre(relatif, fichier.nom);
      if (!fichier.cible.empty()) copie.lien = fichier.cible.native();
    }
  }
  copier_par_dossiers(copies.size(), debuts, [&copies, &racines, &laisser](std::size_t i) {
    copier_un(copies[i], racines, laisser && laisser(copies[i].nom));
    return !copies[i].erreur;
  });

  // The first failure in listing order is the one reported.
  TextesListe textes;
  resultat.fichiers.reserve(copies.size());
  for (const CopieFichier& copie : copies) {
    if (copie.erreur)
      return echec_fichier(copie.erreur, copie.lecture_en_echec, dossier_site, copie.nom,
                           dossier_travail);
    resultat.fichiers.push_back(
        {copie.nom, textes.taille(static_cast<std::int64_t>(copie.infos.st_size)),
         textes.date(copie.infos.st_mtim.tv_sec, [&copie] { return texte_date(copie.infos); }),
         copie.laissee ? racines.source(copie) : std::string(),
         copie.laissee ? droits_copie(copie.infos, droits_travail) : 0u});
  }
  resultat.reussi = true;
  return resultat;
}

ResultatCopie completer_copies_pages(const std::vector<fiche_page>& pages,
                                     const std::string& dossier_site,
                                     const std::string& dossier_travail) {
  struct Echec {
    std::error_code erreur;
    bool lecture = false;
  };
  std::vector<Echec> echecs(pages.size());
  const std::size_t premier = executer_en_parallele(pages.size(), 256, [&](std::size_t i) {
    const fiche_page& page = pages[i];
    if (page.chemin_source.empty()) return true;
    struct stat infos;
    if (::lstat(page.chemin_travail.c_str(), &infos) == 0) return true;  // written
    if (errno != ENOENT) {
      echecs[i].erreur = std::error_code(errno, std::generic_category());
      return false;
    }
    return copier_fichier(page.chemin_source, page.chemin_travail, echecs[i].erreur, droits_travail,
                          nullptr, &echecs[i].lecture);
  });
  if (premier < pages.size())
    return echec_fichier(echecs[premier].erreur, echecs[premier].lecture, dossier_site,
                         pages[premier].nom_page, dossier_travail);
  ResultatCopie resultat;
  resultat.reussi = true;
  return resultat;
}

}  // namespace cassora
