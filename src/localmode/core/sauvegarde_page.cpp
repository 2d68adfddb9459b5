// Saving the Local page on the texts (see sauvegarde_page.h).
#include "localmode/core/sauvegarde_page.h"

#include <QFile>
#include <QSaveFile>
#include <cmath>

#include "engine/copies_page.h"
#include "engine/texte_runs.h"
#include "localmode/core/table_elements.h"
#include "site/core/analyse_programme.h"
#include "site/core/pages.h"
#include "styles/outils_texte.h"
#include "styles/style.h"
#include "styles/tables_voisines.h"

namespace cassora {

namespace {

// Sets the page's flag character, padding a short flag string with "0".
void fixer_drapeau_page(std::string& drapeaux, std::int32_t index_page, char valeur) {
  if (index_page < 0) return;
  const std::size_t i = static_cast<std::size_t>(index_page);
  if (drapeaux.size() <= i) drapeaux.resize(i + 1, '0');
  drapeaux[i] = valeur;
}

}  // namespace

bool remplacer_classe_source(std::string& source, const std::string& id,
                             const std::string& ancienne, const std::string& nouvelle) {
  // The closing quote is part of the search, so the id "l_1" cannot match inside "l_12lf".
  const std::string a = "id=\"" + id + "\"";
  const std::size_t p = chercher_sans_casse(source, a);
  if (p == std::string::npos) return false;
  const std::size_t fin_balise = source.find('>', p);
  const std::string b = "class=\"" + ancienne + "\"";
  const std::size_t q = chercher_sans_casse(source, b, p);
  // A class found past the ">" belongs to a later element and must not be changed.
  if (q == std::string::npos || (fin_balise != std::string::npos && q > fin_balise)) return false;
  // The whole stretch from the id to the end of the class value is replaced by the two attributes
  // with one space between them.
  source.replace(p, q + b.size() - p, a + " class=\"" + nouvelle + "\"");
  return true;
}

bool ecrire_textes_page_locale(EtatLocal& etat, std::int16_t niveau, fiche_page& page,
                               EtatCopiesPage& copies, const EcrireFichierPage& ecrire) {
  const auto& table = etat.tableau_elements_page;
  const bool avec_copie = page.avec_copie_apercu && copies.copie_apercu_chargee;
  // The texts are built aside: the records take them only once the files
  // hold them.
  std::string source = copies.source_page;
  std::string copie = avec_copie ? copies.source_copie_apercu : std::string();
  for (const fiche_element_page& fiche : table) {
    const std::string& classe = classe_niveau(fiche, niveau);
    // Compared with the class in the file, not with level 0: after a save at level 2, going back
    // to level 0 is a change to write.
    if (classe == fiche.classe_ecrite) continue;
    remplacer_classe_source(source, fiche.id_element_page, fiche.classe_ecrite, classe);
    if (avec_copie)
      remplacer_classe_source(copie, fiche.id_element_page, fiche.classe_ecrite, classe);
  }
  // The page goes first. If the copy then fails, the page file may already be new, but memory
  // keeps the old texts and written classes, so the next save rebuilds both from the same start.
  if (!ecrire(page.nom_page, source)) return false;
  if (avec_copie && !ecrire(page.nom_copie_apercu, copie)) return false;

  std::string& trace = etat_texte_runs().trace_elements;
  trace = ecrire_trace_elements(table, niveau);
  page.trace_page = trace;
  page.nombre_balises_texte = static_cast<std::int32_t>(table.size());
  // classe_ecrite still names the old classes here. mettre_a_jour_volumes_styles must follow at
  // the same level, or the next save would search this text for classes it no longer holds.
  copies.source_page = std::move(source);
  if (avec_copie) copies.source_copie_apercu = std::move(copie);
  return true;
}

bool ecrire_fichier_page(const std::string& chemin, const std::string& texte) {
  // A new file takes the old one's place only once it is whole.
  QSaveFile fichier(QFile::decodeName(QByteArray::fromStdString(chemin)));
  if (!fichier.open(QIODevice::WriteOnly)) return false;
  // A short write returns without a commit, and QSaveFile then discards its temporary file.
  // Without the Text flag, line ends go out unchanged.
  if (fichier.write(texte.data(), static_cast<qint64>(texte.size())) !=
      static_cast<qint64>(texte.size()))
    return false;
  return fichier.commit();
}

void mettre_a_jour_volumes_styles(EtatLocal& etat, std::int16_t niveau, std::int32_t index_page) {
  EtatPages& pages = etat_pages();
  if (index_page < 0 || index_page >= pages.nombre_pages()) return;
  EtatStyles& styles = etat_styles();
  RegistreStyles& registre = styles.dico_styles;
  const auto& styles_page = tables_page_locale().dico_styles_page;

  // Flags for a style that enters the registry with this save: index 2 in a site of 4 pages gives
  // "0010".
  std::string drapeaux(static_cast<std::size_t>(pages.nombre_pages()), '0');
  fixer_drapeau_page(drapeaux, index_page, '1');

  // The page's share as written is taken off.
  for (const auto& [cle, volume] : etat.dico_volumes_classes) {
    const ref_style s = registre.trouver(cle);
    if (!s) continue;
    // Taken off before the new share is added, so a class that stays shown keeps its total: 500 -
    // 200 + 200. A result below zero is held at 0.
    const double reste = std::nearbyint(s->VOLUMEOCTETS) -
                         std::nearbyint(static_cast<double>(lire_volume(volume)));
    s->VOLUMEOCTETS = reste < 0 ? 0 : reste;
    // Cleared for now; the loop over the elements sets it again when the class is still shown.
    fixer_drapeau_page(s->PAGES_01_HTML, index_page, '0');
    registre.deplacer_a_la_fin(cle);
  }

  // The share of the classes now shown is added.
  std::string liste;
  for (const fiche_element_page& fiche : etat.tableau_elements_page) {
    const std::string cle = "." + classe_niveau(fiche, niveau);
    // The star closes each name, so ".style1*" is not found in ".style12*". A class carried by
    // several elements is listed once, at its first place.
    if (chercher_sans_casse(liste, cle + "*") == std::string::npos) liste += cle + "*";
    const double volume = static_cast<double>(lire_volume(fiche.volume_element_page));
    if (const ref_style s = registre.trouver(cle)) {
      s->VOLUMEOCTETS += volume;
      fixer_drapeau_page(s->PAGES_01_HTML, index_page, '1');
      registre.deplacer_a_la_fin(cle);
      continue;
    }
    const auto it = styles_page.find(cle);
    if (it == styles_page.end() || !it->second) continue;  // a class without a style
    const ref_style s = it->second;
    const std::string nom = s->FAUX_NOM_INTERFACE + "*";
    if (chercher_sans_casse(styles.noms_interface, nom) == std::string::npos)
      styles.noms_interface += nom;
    // The first element sets the volume; later ones of the same class find the style in the
    // registry and add to it: 40, then 60, gives 100.
    s->VOLUMEOCTETS = volume;
    s->PAGES_01_HTML = drapeaux;
    registre.ajouter_a_la_fin(cle, s);
  }
  pages.tableau_pages[static_cast<std::size_t>(index_page)].styles_de_page = liste;

  // Done last, since the subtraction above needs the old volumes; the new ones are what the next
  // save takes off.
  for (fiche_element_page& fiche : etat.tableau_elements_page)
    fiche.classe_ecrite = classe_niveau(fiche, niveau);
  etat.dico_volumes_classes = calculer_volumes_classes(etat.tableau_elements_page);
}

}  // namespace cassora
