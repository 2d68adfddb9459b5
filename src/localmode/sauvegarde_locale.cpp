// Saving the Local page (see sauvegarde_locale.h).
#include "localmode/sauvegarde_locale.h"

#include <QFile>

#include "app/core/textes.h"
#include "app/message_modal.h"
#include "engine/copies_page.h"
#include "localmode/core/etat_local.h"
#include "localmode/core/sauvegarde_page.h"
#include "mainwindow/commandes_contextuelles.h"
#include "mainwindow/etat_principal.h"
#include "site/core/analyse_programme.h"
#include "site/core/pages.h"

namespace cassora {

namespace {

std::int16_t niveau_courant() {
  const EtatHistoriquePage& h = etat_historique_page();
  return static_cast<std::int16_t>(h.niveaux_historique_page - h.niveaux_annules_page - 1);
}

// Index of the shown page in the page table, or -1.
std::int32_t index_page_courante() {
  const auto& pages = etat_pages().dico_pages;
  const auto it = pages.find(etat_principal().page_courante.toStdString());
  return it == pages.end() ? -1 : it->second;
}

// A page file that cannot be written is said, never passed over as saved.
bool ecrire(const std::string& chemin, const std::string& texte) {
  if (ecrire_fichier_page(chemin, texte)) return true;
  afficher_message_modal(texte_fixe(id_fixe::nom_programme),
                         texte_fixe(id_fixe::permission_refusee) + QStringLiteral("\n") +
                             QFile::decodeName(QByteArray::fromStdString(chemin)),
                         1);
  return false;
}

}  // namespace

bool ecrire_page_locale() {
  const std::int32_t p = index_page_courante();
  if (p < 0) return false;
  fiche_page& page = etat_pages().tableau_pages[static_cast<std::size_t>(p)];
  const std::string& dossier = etat_projet().dossier_travail;
  return ecrire_textes_page_locale(
      etat_local(), niveau_courant(), page, etat_copies_page(),
      [&dossier](const std::string& nom, const std::string& texte) {
        return ecrire(dossier + "/" + nom, texte);
      });
}

void mettre_a_jour_volumes_styles() {
  mettre_a_jour_volumes_styles(etat_local(), niveau_courant(), index_page_courante());
}

}  // namespace cassora
