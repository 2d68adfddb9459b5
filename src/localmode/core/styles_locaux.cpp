// Local styles on the texts (see styles_locaux.h).
#include "localmode/core/styles_locaux.h"

#include <array>

#include "localmode/core/table_elements.h"
#include "site/core/analyse_programme.h"
#include "site/core/pages.h"
#include "styles/listes_styles.h"
#include "styles/outils_texte.h"
#include "styles/tables_voisines.h"

namespace cassora {

namespace {

// Entry of the link-state list for a property code (1 colour, 2 weight,
// 3 style, 4 decoration) and one state (1 active, 2 hover, 3 link,
// 4 visited). Colours stand at 12 active, 13 hover, 14 link, 15 visited;
// weight, style and decoration at 3 active, 6 hover, 0 link, 9 visited
// (+1 style, +2 decoration).
int entree_etat_lien(std::int16_t code, std::int16_t etat) {
  // The slots do not overlap: colours take 12 to 15, and the other three properties share 0 to 11
  // in groups of three per state. Decoration (4) on hover (2) gives 6 + 2 = 8. Index 0 of both
  // arrays is filler, so a caller must expand "all states" itself before calling.
  static constexpr std::array<int, 5> couleur{0, 12, 13, 14, 15};
  static constexpr std::array<int, 5> graisse{0, 3, 6, 0, 9};
  if (code == 1) return couleur[static_cast<std::size_t>(etat)];
  return graisse[static_cast<std::size_t>(etat)] + (code - 2);
}

// ".T" followed by digits only.
bool est_cle_provisoire(std::string_view cle) {
  // At least one digit is required, so ".T" alone fails; searching from position 2 lets ".T12"
  // pass and stops ".Titre".
  if (cle.size() < 3 || !cle.starts_with(".T")) return false;
  return cle.find_first_not_of("0123456789", 2) == std::string_view::npos;
}

ref_style chercher(const dictionnaire<ref_style>& table, const std::string& cle) {
  const auto it = table.find(cle);
  return it == table.end() ? nullptr : it->second;
}

}  // namespace

void ecrire_table_etats_lien(table_etats_lien& table, std::int16_t etat, std::int16_t code,
                             const std::string& valeur) {
  // The reset comes before the range check, so a refused code or state still leaves a table of
  // "0", which fusionner_etats_lien merges as no change. It also wipes the edit of the previous
  // call.
  table.fill("0");
  if (code < 1 || code > 4 || etat < 0 || etat > 4) return;
  if (etat == etat_lien::tous) {
    for (std::int16_t e = 1; e <= 4; ++e)
      table[static_cast<std::size_t>(entree_etat_lien(code, e))] = valeur;
  } else {
    table[static_cast<std::size_t>(entree_etat_lien(code, etat))] = valeur;
  }
}

std::string fusionner_etats_lien(const table_etats_lien& table, const std::string& liste) {
  std::array<std::string, nombre_etats_lien> valeurs = decouper_etats_lien(liste);
  // "0" marks an untouched entry, where the list keeps its own value. A hover colour edit, for
  // example, replaces entry 13 and leaves the other fifteen alone.
  for (std::size_t i = 0; i < nombre_etats_lien; ++i)
    if (table[i] != "0") valeurs[i] = table[i];
  return joindre_etats_lien(valeurs);
}

void vider_gabarit(EtatLocal& etat) {
  style& g = etat.style_edition_locale;
  g.COULEUR.clear();
  g.GRAS.clear();
  g.ITALIQUE.clear();
  g.SOULIGNE.clear();
  g.T640.clear();
  g.POLICE.clear();
  g.COULEUR_BG.clear();
  g.CUMULGISC.clear();
}

void preparer_gabarit(EtatLocal& etat, std::int16_t code, const std::string& valeur) {
  vider_gabarit(etat);
  style& g = etat.style_edition_locale;
  // cle_style_modifie reads the same flag to decide whether the link table or the template's text
  // fields apply, so the flag must not change between the two calls.
  const bool lien = etat.mode_lien_local != 0;
  switch (code) {
    case 1:
      if (lien)
        ecrire_table_etats_lien(etat.table_etats_lien_locale, etat.etat_lien_local, code, valeur);
      else
        g.COULEUR = valeur;
      break;
    case 2:
    case 3:
    case 4: {
      const std::string v = minuscules(valeur);
      if (lien)
        ecrire_table_etats_lien(etat.table_etats_lien_locale, etat.etat_lien_local, code, v);
      else
        (code == 2 ? g.GRAS : code == 3 ? g.ITALIQUE : g.SOULIGNE) = v;
      break;
    }
    case 5: g.T640 = valeur; break;
    case 7: g.POLICE = valeur; break;
    case 8: g.COULEUR_BG = valeur; break;
    default: break;
  }
}

// Each later lookup replaces the result only on a hit, so a miss never wipes an earlier find. The
// pointer is the one stored in the table: writing through it would change the style for every
// element of that class, which is why cle_style_modifie works on a copy.
ref_style style_courant_element(const EtatLocal& etat, const std::string& classe) {
  const std::string cle = "." + classe;
  ref_style courant = chercher(etat.dico_styles_provisoires, cle);
  if (ref_style site = etat_styles().dico_styles.trouver(cle)) courant = site;
  if (ref_style page = chercher(tables_page_locale().dico_styles_page, cle)) courant = page;
  return courant;
}

std::string cle_style_modifie(EtatLocal& etat, const std::string& classe) {
  const bool lien = etat.mode_lien_local != 0;
  const ref_style courant_trouve = style_courant_element(etat, classe);
  // An element whose class names no style starts from empty fields.
  const style courant = courant_trouve ? *courant_trouve : style{};
  const style& g = etat.style_edition_locale;

  style nouveau;
  // The new style starts blank and receives only what is copied here. Link mode therefore leaves
  // the four plain text fields empty, and plain mode leaves CUMULGISC empty.
  if (!lien) {
    nouveau.COULEUR = courant.COULEUR;
    nouveau.GRAS = courant.GRAS;
    nouveau.ITALIQUE = courant.ITALIQUE;
    nouveau.SOULIGNE = courant.SOULIGNE;
  }
  nouveau.T640 = courant.T640;
  nouveau.POLICE = courant.POLICE;
  nouveau.COULEUR_BG = courant.COULEUR_BG;
  if (!g.T640.empty()) nouveau.T640 = g.T640;
  if (!g.POLICE.empty()) nouveau.POLICE = g.POLICE;
  if (!g.COULEUR_BG.empty()) nouveau.COULEUR_BG = g.COULEUR_BG;
  if (lien) {
    nouveau.CUMULGISC = fusionner_etats_lien(etat.table_etats_lien_locale, courant.CUMULGISC);
  } else {
    if (!g.GRAS.empty()) nouveau.GRAS = g.GRAS;
    if (!g.ITALIQUE.empty()) nouveau.ITALIQUE = g.ITALIQUE;
    if (!g.SOULIGNE.empty()) nouveau.SOULIGNE = g.SOULIGNE;
    if (!g.COULEUR.empty()) nouveau.COULEUR = g.COULEUR;
  }

  // The signature is taken while NOM is still empty, before a key is chosen.
  const std::string signature = signature_style(nouveau);
  auto& signatures = etat_styles().dico_signatures;
  // The key found may be a permanent one or a ".T" key from earlier in this session, so the caller
  // cannot count on a new style having been made.
  if (const auto it = signatures.find(signature); it != signatures.end()) return it->second;
  // The number is the table's current size: with ".T0" and ".T1" present the next key is ".T2".
  // That stays unique because entries are added one by one but removed only all together, at the
  // end of valider_session.
  const std::string cle = ".T" + std::to_string(etat.dico_styles_provisoires.size());
  nouveau.NOM = cle;
  signatures.insert({signature, cle});
  etat.dico_styles_provisoires.insert({cle, std::make_shared<style>(std::move(nouveau))});
  return cle;
}

std::string nom_style_definitif(const EtatLocal& etat) {
  const auto& page = tables_page_locale().dico_styles_page;
  // Beyond the site's names: the page's keys, and the keys already given in
  // this commit, which wait in the temporary table.
  return nouveau_nom_style(etat_styles(), [&](const std::string& candidat) {
    if (page.contains(candidat)) return true;
    for (const auto& [cle, s] : etat.dico_styles_provisoires)
      if (egal_sans_casse(cle, candidat)) return true;
    return false;
  });
}

void marquer_page_modifiee(EtatLocal& etat) {
  etat.page_locale_modifiee = -1;
  etat_projet().projet_modifie = true;
}

bool valider_session(EtatLocal& etat, std::int16_t& niveaux, std::int16_t& annules,
                     std::vector<fiche_deux_textes>& classes_a_poser) {
  classes_a_poser.clear();
  if (etat.session_locale_modifiee == 0) return false;
  // The flag is cleared at once, so a second commit without a new edit opens no further history
  // level.
  etat.session_locale_modifiee = 0;
  // This must come first: it updates niveaux, and every write and comparison below takes niveaux -
  // 1 as the new level and niveaux - 2 as the one before it.
  ouvrir_niveau_historique(etat.tableau_elements_page, niveaux, annules);

  auto& signatures = etat_styles().dico_signatures;
  // Elements sharing a temporary class must end up on one permanent style, so each class is named
  // once and looked up here afterwards.
  dictionnaire<std::string> definitifs;  // temporary class -> permanent key
  for (fiche_deux_textes& paire : etat.selection_elements) {
    const std::string& classe = paire.texte_b;
    if (classe.empty() || classe.front() != 'T') continue;
    std::string cle;
    if (const auto it = definitifs.find(classe); it != definitifs.end()) {
      cle = it->second;
    } else {
      const ref_style s = chercher(etat.dico_styles_provisoires, "." + classe);
      // A "T" class that is no temporary style of this session (a site class
      // that happens to begin with "T") stays as it is.
      if (!s) continue;
      cle = nom_style_definitif(etat);
      // The style object is shared, so the rename also shows through its old ".T" entry.
      s->NOM = cle;
      s->FAUX_NOM_INTERFACE = cle;
      // The second entry, under the permanent key, lets ranger_styles_session find the style by
      // its new class and makes nom_style_definitif treat the key as taken for the next class.
      etat.dico_styles_provisoires[cle] = s;
      // The signature now leads to the permanent key, so the sweep of ".T" keys below leaves it in
      // place.
      signatures[signature_style(*s)] = cle;
      definitifs.insert({classe, cle});
    }
    // The pair is changed in place because the next loop records the selection's classes from it;
    // the dot is dropped since classes carry none.
    paire.texte_b = cle.substr(1);
    classes_a_poser.push_back({paire.texte_a, paire.texte_b});
  }
  for (const fiche_deux_textes& paire : etat.selection_elements)
    if (!paire.texte_b.empty())
      fixer_classe_niveau_courant(etat.tableau_elements_page, niveaux, paire.texte_b,
                                  paire.texte_a);
  // This needs the new level already filled in and the temporary table not yet cleared.
  ranger_styles_session(etat, niveaux);
  // Any class the session changed, temporary style or existing one, is an
  // edit the page and the project must save.
  if (!changements_de_niveau(etat.tableau_elements_page, static_cast<std::int16_t>(niveaux - 1),
                             static_cast<std::int16_t>(niveaux - 2))
           .empty())
    marquer_page_modifiee(etat);

  // Temporary styles that no element kept are dropped: their signatures must
  // not hand a later edit a ".T" key of another session.
  for (auto it = signatures.begin(); it != signatures.end();) {
    if (est_cle_provisoire(it->second))
      it = signatures.erase(it);
    else
      ++it;
  }
  // Styles moved to the page survive this through their shared pointers. Numbering starts again at
  // ".T0", which is why the old signatures had to go first.
  etat.dico_styles_provisoires.clear();
  // True means a level was opened, even if no class turned out to differ.
  return true;
}

void ranger_styles_session(EtatLocal& etat, std::int16_t niveaux) {
  auto& page = tables_page_locale().dico_styles_page;
  const std::int16_t niveau = static_cast<std::int16_t>(niveaux - 1);
  for (const fiche_element_page& fiche : etat.tableau_elements_page) {
    const std::string cle = "." + classe_niveau(fiche, niveau);
    // Once the first element of a class has added its style, the others of that class stop here.
    if (etat_styles().dico_styles.contient(cle) || page.contains(cle)) continue;
    if (const ref_style s = chercher(etat.dico_styles_provisoires, cle)) page.insert({cle, s});
  }
}

dictionnaire<ref_style> recenser_classes_page(const EtatLocal& etat, std::int16_t niveau) {
  dictionnaire<ref_style> classes;
  const auto& page = tables_page_locale().dico_styles_page;
  for (const fiche_element_page& fiche : etat.tableau_elements_page) {
    const std::string cle = "." + classe_niveau(fiche, niveau);
    if (etat_styles().dico_styles.contient(cle) || classes.contains(cle)) continue;
    // The style may be null: a class the page's table lacks is still listed, so users of the
    // result must test the pointer.
    classes.insert({cle, chercher(page, cle)});
  }
  return classes;
}

}  // namespace cassora
