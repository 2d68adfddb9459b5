// Loading the shown page's working copy and preview copy for Local mode.
#include "engine/copies_page.h"

#include <filesystem>
#include <system_error>

#include "app/core/textes.h"
#include "engine/fenetres_moteur.h"
#include "engine/fichiers_octets.h"
#include "engine/projet_analyse.h"

namespace cassora {

namespace {

constexpr int texte_erreur_fichier = 928;

// Reads the file whole; an empty or missing file gives an empty text and
// true. False on a read error of an existing file.
// The path is bytes: a page's name need not be UTF-8.
bool lire_copie(const std::string& chemin, std::string& texte) {
  texte.clear();
  std::error_code erreur;
  const auto taille = std::filesystem::file_size(chemin, erreur);
  if (erreur || taille == 0) return true;
  int code = 0;
  return lire_fichier_octets(chemin, texte, code);
}

bool echec_lecture(EtatProjet& projet) {
  auto& f = fenetres_moteur();
  f.definir_etat_occupe(false);
  f.afficher_message_modal(texte_fixe(id_fixe::nom_programme), texte_langue(texte_erreur_fichier),
                           genre_message_ok);
  projet.echec_projet = true;
  f.fermer_projet();
  return false;
}

}  // namespace

bool charger_copies_page(ProjetAnalyse& projet, const std::string& page_courante) {
  EtatCopiesPage& etat = projet.copies_page;
  etat = EtatCopiesPage{};
  const std::string& travail = projet.projet.dossier_travail;
  if (page_courante.empty()) return true;
  if (!lire_copie(travail + "/" + page_courante, etat.source_page))
    return echec_lecture(projet.projet);
  const auto& pages = projet.pages;
  const auto it = pages.dico_pages.find(page_courante);
  if (it == pages.dico_pages.end() || it->second < 0 || it->second >= pages.nombre_pages())
    return true;
  const fiche_page& page = pages.tableau_pages[static_cast<std::size_t>(it->second)];
  if (!page.avec_copie_apercu) return true;
  const std::string chemin_copie = travail + "/" + page.nom_copie_apercu;
  // A preview copy that is gone is not marked loaded: Local mode would write
  // an empty text over it.
  std::error_code erreur;
  if (!std::filesystem::exists(chemin_copie, erreur)) return true;
  etat.copie_apercu_chargee = true;
  if (!lire_copie(chemin_copie, etat.source_copie_apercu)) return echec_lecture(projet.projet);
  return true;
}

}  // namespace cassora
