// The save of a processed site, without its windows: copy, clean-up, family
// map, page rewrite, final style sheet, body rule.
#include "site/core/sauvegarde_site.h"

#include <QFileInfo>

#include <filesystem>
#include <system_error>

#include "app/core/demarrage_etat.h"
#include "app/core/preferences.h"
#include "app/core/textes.h"
#include "engine/fenetres_moteur.h"
#include "engine/passe_page.h"
#include "engine/reecriture_pages.h"
#include "site/core/copie_site.h"
#include "site/core/pages.h"
#include "styles/familles.h"
#include "styles/feuille_de_style.h"
#include "styles/listes_styles.h"
#include "styles/regle_body.h"
#include "styles/style.h"

namespace cassora {

namespace {

namespace fs = std::filesystem;

constexpr int texte_erreur_fichier = 928;  // "Read / Write file error. End of this project"

ResultatSauvegarde echec(const std::string& fichier, const QString& pourquoi, bool fermer) {
  ResultatSauvegarde r;
  r.fichier_en_echec = fichier;
  r.fermer_projet = fermer;
  r.message = texte_langue(texte_erreur_fichier) + QStringLiteral("\n") +
              QString::fromStdString(fichier);
  if (!pourquoi.isEmpty()) r.message += QStringLiteral(": ") + pourquoi;
  return r;
}

// `interieur` is `exterieur` or lies below it (canonical forms).
bool est_dans(const fs::path& interieur, const fs::path& exterieur) {
  auto i = interieur.begin();
  for (auto e = exterieur.begin(); e != exterieur.end(); ++e, ++i) {
    if (e->empty()) continue;  // a final '/'
    if (i == interieur.end() || *i != *e) return false;
  }
  return true;
}

// Removes a file or folder of the output folder given by a path relative to
// it; a name that would leave the folder is passed over. Missing entries are
// no error.
bool retirer_de_sortie(const fs::path& sortie, const std::string& relatif, std::string& echec_chemin) {
  const fs::path r = fs::path(relatif).lexically_normal();
  if (relatif.empty() || r.is_absolute() || r.empty() || *r.begin() == "..") return true;
  const fs::path cible = sortie / r;
  std::error_code erreur;
  const fs::file_status etat = fs::symlink_status(cible, erreur);
  if (etat.type() == fs::file_type::not_found) return true;
  if (!erreur) {
    if (etat.type() == fs::file_type::directory)
      fs::remove_all(cible, erreur);
    else
      fs::remove(cible, erreur);
  }
  if (erreur) {
    echec_chemin = cible.generic_string();
    return false;
  }
  return true;
}

}  // namespace

OptionsSauvegarde options_sauvegarde_projet(const std::string& dossier_sortie) {
  const EtatProjet& projet = etat_projet();
  OptionsSauvegarde o;
  o.dossier_sortie = dossier_sortie;
  o.dossier_travail = projet.dossier_travail;
  o.dossier_site = projet.dossier_site;
  o.nom_dossier_css = projet.nom_dossier_css;
  o.convertir_xhtml = projet.convertir_xhtml;
  o.lien_badge_autorise = preferences().lien_badge_autorise;
  o.chemin_tidy = etat_demarrage().chemin_tidy;
  o.pages_brouillon = {QFileInfo(etat_demarrage().chemin_page_vierge).fileName().toStdString(),
                       QFileInfo(etat_demarrage().chemin_page_inspecteur).fileName().toStdString()};
  return o;
}

ResultatSauvegarde enregistrer_site(const OptionsSauvegarde& options) {
  std::error_code erreur;
  if (options.dossier_sortie.empty()) return echec(options.dossier_sortie, {}, false);
  const fs::path sortie = fs::weakly_canonical(fs::path(options.dossier_sortie), erreur);
  if (erreur) return echec(options.dossier_sortie, QString::fromStdString(erreur.message()), false);
  if (!options.dossier_site.empty()) {
    const fs::path site = fs::weakly_canonical(fs::path(options.dossier_site), erreur);
    if (!erreur && (est_dans(sortie, site) || est_dans(site, sortie)))
      return echec(options.dossier_sortie,
                   QStringLiteral("the output folder and the site folder overlap"), false);
  }
  auto& fenetres = fenetres_moteur();
  fenetres.laisser_passer_evenements();

  // 1. The work folder over the output folder.
  const ResultatCopie copie = copier_site(options.dossier_travail, sortie.string());
  if (!copie) return echec(copie.erreur, QStringLiteral("copy failed"), false);
  fenetres.laisser_passer_evenements();

  // 2. What only the views need.
  std::string chemin_echec;
  bool nettoye = true;
  for (const std::string& nom : options.pages_brouillon) {
    // A page of the site that bears a scratch page's name is the site's own.
    if (!options.dossier_site.empty() && fs::exists(fs::path(options.dossier_site) / nom, erreur))
      continue;
    nettoye = nettoye && retirer_de_sortie(sortie, nom, chemin_echec);
  }
  nettoye = nettoye && retirer_de_sortie(sortie, options.nom_dossier_css + "/xw", chemin_echec);
  for (const auto& copie_apercu : decouper_liste_etoiles(etat_passe_page().liste_copies_apercu))
    nettoye = nettoye && retirer_de_sortie(sortie, copie_apercu, chemin_echec);
  if (!nettoye) return echec(chemin_echec, QStringLiteral("could not be deleted"), false);

  // 3. Siblings to their masters, then 4. the pages.
  associer_freres_au_maitre();
  OptionsReecriture reecriture;
  reecriture.dossier_sortie = sortie.generic_string();
  reecriture.lien_badge_autorise = options.lien_badge_autorise;
  reecriture.convertir_xhtml = options.convertir_xhtml;
  reecriture.chemin_tidy = options.chemin_tidy;
  reecriture.delai_tidy_ms = options.delai_tidy_ms;
  reecriture.processus_tidy = options.processus_tidy;
  const ResultatReecriture pages = post_traiter_pages(reecriture);
  if (!pages)
    return echec(pages.fichier_en_echec, pages.erreur, etat_projet().echec_projet);

  // 5. The final sheet and the body rule.
  const QString dossier = QString::fromStdString(sortie.generic_string());
  const QString nom_css = QString::fromStdString(options.nom_dossier_css);
  const ResultatEcriture feuille = ecrire_feuille_de_style(FormeFeuille::finale, dossier, nom_css);
  if (!feuille) return echec(feuille.chemin.toStdString(), feuille.erreur, false);
  if (!etat_styles().cle_style_principal.empty()) {
    const ResultatEcriture body = reecrire_regle_body(dossier, nom_css);
    if (!body) return echec(body.chemin.toStdString(), body.erreur, false);
  }
  ResultatSauvegarde r;
  r.reussi = true;
  return r;
}

}  // namespace cassora
