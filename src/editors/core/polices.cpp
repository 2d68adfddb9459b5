// Font tables of the choosers and the stored font-family lists (see polices.h).
#include "editors/core/polices.h"

#include <QString>
#include <algorithm>

#include "app/core/registre.h"
#include "editors/core/etat_editeurs.h"
#include "site/core/analyse_programme.h"
#include "styles/listes_styles.h"
#include "styles/outils_texte.h"
#include "styles/style.h"
#include "styles/tables_voisines.h"
#include "styles/valeurs_css.h"

namespace cassora {

namespace {

// The separator written after every stored list.
constexpr std::string_view separateur_listes = "__";
// The family a badly quoted or empty value turns into.
constexpr std::string_view police_par_defaut = "\"times new roman\"";

// Lower-casing comes after normalising, so names that differ only in case end as one key.
std::string forme_police(std::string_view valeur) {
  return minuscules(normaliser_police(valeur, police_par_defaut));
}

}  // namespace

bool contient_virgule(std::string_view texte) { return texte.find(',') != std::string_view::npos; }

// Adds to what the table holds and empties nothing; charger_listes_polices clears it beforehand.
// Of names with the same normalised form, the first keeps its place.
void ajouter_polices_installees(const std::vector<std::string>& familles_installees) {
  auto& installees = tables_polices().dico_polices_installees;
  for (const std::string& nom : familles_installees) {
    std::string famille = forme_police(nom);
    if (!installees.contains(famille)) installees.insert({famille, famille});
  }
}

// For example "arial,helvetica__verdana__Arial,Helvetica__x" gives one list, "arial,helvetica":
// "verdana" has no comma, the third piece repeats the first once lower-cased, and "x" has no "__"
// after it.
std::vector<std::string> decouper_listes_polices(std::string_view texte) {
  std::vector<std::string> listes;
  for (;;) {
    const std::size_t coupe = texte.find(separateur_listes);
    if (coupe == std::string_view::npos) break;  // text after the last "__" is no list
    std::string liste = forme_police(texte.substr(0, coupe));
    // Must come before the comma test, whose continue would otherwise find the same piece again
    // without end.
    texte.remove_prefix(coupe + separateur_listes.size());
    // A single family (or an empty piece, which normalises to the default
    // family) is no list.
    if (!contient_virgule(liste)) continue;
    if (std::find(listes.begin(), listes.end(), liste) == listes.end())
      listes.push_back(std::move(liste));
  }
  return listes;
}

// The separator also follows the last list, because decouper_listes_polices drops whatever has no
// "__" after it.
std::string joindre_listes_polices() {
  std::string texte;
  for (const auto& [cle, liste] : tables_polices().dico_listes_polices) {
    texte += liste;
    texte += separateur_listes;
  }
  return texte;
}

void lire_listes_polices() {
  // Kept in a named variable because the string_view below points into its bytes.
  const QByteArray stocke = lire_valeur_registre(QString::fromLatin1(valeur_listes_polices)).toUtf8();
  auto& listes = tables_polices().dico_listes_polices;
  for (std::string& liste : decouper_listes_polices(std::string_view(stocke.data(), stocke.size())))
    if (!listes.contains(liste)) listes.insert({liste, liste});
}

// Rewrites the whole value from the table. The composer's functions below do not call it, so their
// changes outlast the run only if the caller saves afterwards.
void enregistrer_listes_polices() {
  const std::string texte = joindre_listes_polices();
  // Stored with their characters, as before (the tables hold CSS escapes).
  ecrire_valeur_registre(QString::fromLatin1(valeur_listes_polices), texte_valeur_css(texte));
}

void charger_listes_polices(const std::vector<std::string>& familles_installees) {
  TablesPolices& tables = tables_polices();
  // The tables are emptied first because both loaders only add. The family -> styles table is left
  // as it is.
  tables.dico_polices_installees.clear();
  tables.dico_listes_polices.clear();
  tables.dico_polices_inconnues.clear();
  ajouter_polices_installees(familles_installees);
  lire_listes_polices();
}

// The values are copies, so a chooser has to ask again after the tables change.
std::vector<std::string> valeurs_polices_choix() {
  const TablesPolices& tables = tables_polices();
  std::vector<std::string> valeurs;
  valeurs.reserve(tables.dico_polices_installees.size() + tables.dico_polices_inconnues.size() +
                  tables.dico_listes_polices.size());
  for (const auto* table :
       {&tables.dico_polices_installees, &tables.dico_polices_inconnues, &tables.dico_listes_polices})
    for (const auto& [cle, valeur] : *table) valeurs.push_back(valeur);
  return valeurs;
}

// ---- The composer's changes ---------------------------------------------------

void ajouter_liste_polices(std::string_view liste) {
  // Lower-cased but not normalised, and not tested for a comma, unlike the lists read from the
  // settings: the caller passes text already in the POLICE form.
  std::string cle = minuscules(liste);
  auto& listes = tables_polices().dico_listes_polices;
  if (!listes.contains(cle)) listes.insert({cle, cle});
}

// The key is matched exactly, without lower-casing, so the text must be spelled as in the table.
void retirer_liste_polices(std::string_view liste) {
  tables_polices().dico_listes_polices.erase(std::string(liste));
}

bool liste_polices_utilisee(std::string_view liste) {
  return tables_polices().dico_polices_styles.contains(std::string(liste));
}

// Leaves the list table alone; swapping the list there takes retirer_liste_polices and
// ajouter_liste_polices.
void renommer_liste_polices(const std::string& ancienne, const std::string& nouvelle) {
  auto& par_police = tables_polices().dico_polices_styles;
  auto trouve = par_police.find(ancienne);
  if (trouve == par_police.end()) return;
  // Copied because the erase below destroys the entry. Erasing before adding also keeps the styles
  // when both texts are equal: the entry is then recreated with the same names.
  const std::string noms = trouve.value();
  par_police.erase(trouve);
  // The new text may already name styles (a list re-added unchanged): its
  // entry then carries both lists of styles.
  par_police[nouvelle] += noms;

  const EtatStyles& styles = etat_styles();
  for (const std::string& cle : decouper_liste_etoiles(noms)) {
    if (ref_style fiche = styles.dico_styles.trouver(cle)) fiche->POLICE = nouvelle;
  }

  EtatEditeurs& editeurs = etat_editeurs();
  // When the panel is on another family, the renamed mark keeps its earlier value.
  if (editeurs.famille_courante_panneau == ancienne) {
    editeurs.famille_courante_panneau = nouvelle;
    editeurs.famille_courante_renommee = -1;
  }
}

}  // namespace cassora
