// Style sheets that the pages link to. See feuilles_liees.h.
//
// Helper verbs: `lire_` read a file; `ecrire_` write one; `est_` answer a
// question about a path; `signaler_` add a report row.
#include "engine/feuilles_liees.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "engine/fenetres_moteur.h"
#include "engine/page_analyse.h"
#include "engine/projet_analyse.h"
#include "engine/regles_css.h"
#include "site/core/pages.h"
#include "styles/dictionnaire.h"
#include "styles/outils_texte.h"

namespace cassora {

namespace {

namespace fs = std::filesystem;
constexpr std::size_t npos = std::string_view::npos;

// The largest sheet a page analysed ahead of its turn reads: it keeps the
// sheet with its result, and every page ahead that links it does so until
// the first of them is taken (sixteen pages a thread may be ahead).
constexpr std::uintmax_t taille_max_en_avance = 64 * 1024;

// True when the path, its links followed, is a regular file inside the
// folder (its links followed too).
bool est_fichier_dans_dossier(const fs::path& chemin, const fs::path& dossier) {
  std::error_code erreur;
  const fs::path fichier = fs::canonical(chemin, erreur);
  if (erreur) return false;
  const fs::path racine = fs::canonical(dossier, erreur);
  if (erreur) return false;
  if (!fs::is_regular_file(fichier, erreur)) return false;
  const auto [fin_racine, dans_fichier] =
      std::mismatch(racine.begin(), racine.end(), fichier.begin(), fichier.end());
  return fin_racine == racine.end() && dans_fichier != fichier.end();
}

std::string lire_fichier(const fs::path& chemin) {
  std::ifstream fichier(chemin, std::ios::binary);
  if (!fichier) throw std::runtime_error("cannot open the style sheet " + chemin.string());
  std::string texte{std::istreambuf_iterator<char>(fichier), std::istreambuf_iterator<char>()};
  if (fichier.bad()) throw std::runtime_error("cannot read the style sheet " + chemin.string());
  return texte;
}

// True when the folder, its links followed, is the root or lies inside it.
bool est_dossier_dans(const fs::path& dossier, const fs::path& racine) {
  std::error_code erreur;
  const fs::path d = fs::canonical(dossier, erreur);
  if (erreur) return false;
  const fs::path r = fs::canonical(racine, erreur);
  if (erreur) return false;
  return std::mismatch(r.begin(), r.end(), d.begin(), d.end()).first == r.end();
}

// Writes the rebuilt sheet over its copy in the work folder. The folder it
// goes into must lie inside the work folder once its links are followed
// (checked on the nearest folder that exists before any is created); a link
// standing where the copy goes is replaced by the file.
void ecrire_copie_travail(const std::string& dossier_travail, const std::string& relatif,
                          std::string_view texte) {
  if (dossier_travail.empty()) throw std::runtime_error("no work folder to write the style sheet");
  const fs::path racine(dossier_travail);
  const fs::path cible = racine / fs::path(relatif);
  std::error_code erreur;
  fs::path existant = cible.parent_path();
  while (!fs::exists(existant, erreur) && existant.has_relative_path() &&
         existant != existant.parent_path())
    existant = existant.parent_path();
  if (!est_dossier_dans(existant, racine))
    throw std::runtime_error("the style sheet's copy would leave the work folder: " + relatif);
  fs::create_directories(cible.parent_path(), erreur);
  if (!est_dossier_dans(cible.parent_path(), racine))
    throw std::runtime_error("the style sheet's copy would leave the work folder: " + relatif);
  if (fs::is_symlink(fs::symlink_status(cible, erreur))) fs::remove(cible, erreur);

  std::ofstream fichier(cible, std::ios::binary | std::ios::trunc);
  if (!fichier) throw std::runtime_error("cannot create the style sheet " + cible.string());
  fichier.write(texte.data(), static_cast<std::streamsize>(texte.size()));
  fichier.close();
  if (!fichier) throw std::runtime_error("cannot write the style sheet " + cible.string());
}

void signaler_feuille_absente(PageAnalyse& analyse, const fiche_page& page,
                              const std::string& href) {
  if (analyse.balayage.passe_apercu) return;
  rapporter_ligne(analyse, {page.nom_page, code_rapport::feuille_absente, page.taille_fichier, href});
}

// Letters, digits and the signs a URL scheme may hold ("http", "svn+ssh").
bool est_car_schema(char c) noexcept {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '-' || c == '.';
}

}  // namespace

std::optional<std::string> extraire_href_feuille(std::string_view texte_lien) {
  const std::size_t egal = texte_lien.find('=');
  if (egal == npos) return std::nullopt;
  const std::size_t ouvrant = texte_lien.find('"', egal + 1);
  if (ouvrant == npos) return std::nullopt;
  const std::size_t fermant = texte_lien.find('"', ouvrant + 1);
  if (fermant == npos) return std::nullopt;
  std::string href(texte_lien.substr(ouvrant + 1, fermant - ouvrant - 1));
  if (href.size() < 5 || !egal_sans_casse(std::string_view(href).substr(href.size() - 3), "css"))
    return std::nullopt;
  return href;
}

std::optional<std::string> resoudre_chemin_feuille(std::string_view href,
                                                   std::string_view nom_page) {
  if (href.find('\0') != npos) return std::nullopt;
  // "http:", "file:", "c:" and every other scheme or drive leave the site.
  if (const std::size_t deux_points = href.find(':'); deux_points != npos) {
    const std::string_view avant = href.substr(0, deux_points);
    if (avant.empty() || std::all_of(avant.begin(), avant.end(), est_car_schema))
      return std::nullopt;
  }
  std::string reference = remplacer_tout(href, "\\", "/");
  if (reference.starts_with("//")) return std::nullopt;  // a host or a network share
  if (reference.starts_with('/')) reference.erase(0, 1);

  std::vector<std::string_view> segments;
  const auto ajouter_segments = [&segments](std::string_view chemin, bool dernier_compris) {
    for (std::size_t debut = 0; debut <= chemin.size();) {
      std::size_t barre = chemin.find('/', debut);
      if (barre == npos) {
        if (!dernier_compris) break;
        barre = chemin.size();
      }
      const std::string_view segment = chemin.substr(debut, barre - debut);
      debut = barre + 1;
      if (segment.empty() || segment == ".") continue;
      if (segment == "..") {
        if (segments.empty()) return false;  // above the site root
        segments.pop_back();
        continue;
      }
      segments.push_back(segment);
    }
    return true;
  };
  ajouter_segments(nom_page, false);  // the page's folder
  if (!ajouter_segments(reference, true) || segments.empty()) return std::nullopt;

  std::string relatif;
  for (const std::string_view segment : segments) {
    if (!relatif.empty()) relatif += '/';
    relatif += segment;
  }
  return relatif;
}

void lire_feuille_liee(ProjetAnalyse& projet_analyse, PageAnalyse& analyse,
                       std::string_view texte_lien, int numero_page) {
  if (texte_lien.empty()) return;
  const std::optional<std::string> href = extraire_href_feuille(texte_lien);
  if (!href) return;
  const fiche_page& page = projet_analyse.pages.fiche(numero_page);
  const EtatProjet& projet = projet_analyse.projet;

  const std::optional<std::string> relatif = resoudre_chemin_feuille(*href, page.nom_page);
  if (!relatif || projet.dossier_site.empty()) {
    signaler_feuille_absente(analyse, page, *href);
    return;
  }
  const fs::path source = fs::path(projet.dossier_site) / fs::path(*relatif);
  const std::string cle = source.string();

  auto& feuilles = projet_analyse.feuilles_liees.feuilles;
  if (const auto connue = feuilles.find(cle); connue != feuilles.end()) {
    // Read earlier in this run: its rules hold for this page too.
    if (!connue->second.trouvee) {
      signaler_feuille_absente(analyse, page, *href);
    } else if (!connue->second.texte.empty()) {
      lire_regles_css_mode(projet_analyse, analyse, connue->second.texte, ModeLecture::page);
    }
    return;
  }

  // A sheet met for the first time is read, and its copy written. A page
  // analysed ahead of its turn keeps both for its turn, which takes them
  // unless a page before it read the sheet first.
  FeuilleLue feuille;
  feuille.trouvee = est_fichier_dans_dossier(source, projet.dossier_site);
  if (!feuille.trouvee) {
    if (analyse.differee) analyse.differee->feuilles.push_back({cle, feuille, *relatif, {}});
    feuilles.insert({cle, std::move(feuille)});
    signaler_feuille_absente(analyse, page, *href);
    return;
  }
  if (analyse.differee) {
    std::error_code erreur;
    if (const std::uintmax_t taille = fs::file_size(source, erreur);
        erreur || taille > taille_max_en_avance) {
      analyse.differee->a_refaire = true;  // read in the page's turn
      return;
    }
  }
  feuille.texte = std::string(rogner(lire_fichier(source)));
  std::string reconstruite =
      feuille.texte.empty()
          ? std::string()
          : lire_regles_css_mode(projet_analyse, analyse, feuille.texte, ModeLecture::page);
  if (analyse.differee)
    analyse.differee->feuilles.push_back({cle, feuille, *relatif, std::move(reconstruite)});
  else
    ecrire_copie_travail(projet.dossier_travail, *relatif, reconstruite);
  feuilles.insert({cle, std::move(feuille)});
}

void ecrire_copie_feuille(const ProjetAnalyse& projet, const FeuilleNeuve& neuve) {
  ecrire_copie_travail(projet.projet.dossier_travail, neuve.relatif, neuve.reconstruite);
}

void oublier_feuilles_liees(ProjetAnalyse& projet) {
  projet.feuilles_liees.feuilles.clear();
  projet.regles_css.classes_gardees.clear();
  projet.regles_css.classes_des_pages.clear();
}

}  // namespace cassora
