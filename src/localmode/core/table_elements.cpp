// The element table of the Local page and its class history.
#include "localmode/core/table_elements.h"

#include <algorithm>
#include <charconv>

#include "engine/texte_runs.h"
#include "styles/outils_texte.h"

namespace cassora {

namespace {

// classe_niveau returns a reference, so its empty answer needs a string that outlives the call.
const std::string vide;

// The text before the first `separateur` from `pos`, and `pos` moved past it
// (to the end when it is missing).
std::string prendre_jusqua(std::string_view texte, std::size_t& pos, std::string_view separateur) {
  const std::size_t fin = chercher_sans_casse(texte, separateur, pos);
  if (fin == std::string_view::npos) {
    std::string morceau(texte.substr(pos));
    pos = texte.size();
    return morceau;
  }
  std::string morceau(texte.substr(pos, fin - pos));
  // The step is the separator's length in bytes, as the micro sign takes two in UTF-8.
  pos = fin + separateur.size();
  return morceau;
}

}  // namespace

std::vector<fiche_element_page> lire_trace_elements(std::string_view trace) {
  std::vector<fiche_element_page> table;
  std::size_t pos = 0;
  // Each pass consumes at least one "#", so the loop ends; trailing text without a "#" makes no
  // record.
  while (pos < trace.size() && trace.find('#', pos) != std::string_view::npos) {
    fiche_element_page fiche;
    fiche.id_element_page = prendre_jusqua(trace, pos, "#");
    const std::string classe = prendre_jusqua(trace, pos, "*");
    fiche.volume_element_page = prendre_jusqua(trace, pos, fin_entree_trace);
    fiche.classes_niveaux = {classe};
    // Level 0 and classe_ecrite start equal. Later edits here change only classes_niveaux, so the
    // volumes stay tied to the class first read.
    fiche.classe_ecrite = classe;
    table.push_back(std::move(fiche));
  }
  return table;
}

std::string ecrire_trace_elements(const std::vector<fiche_element_page>& table,
                                  std::int16_t niveau) {
  std::string trace;
  for (const fiche_element_page& fiche : table) {
    trace += fiche.id_element_page;
    trace += '#';
    trace += classe_niveau(fiche, niveau);
    trace += '*';
    // The volume goes out as the text that was read, never through lire_volume, so a fractional
    // part is kept.
    trace += fiche.volume_element_page;
    trace += fin_entree_trace;
  }
  return trace;
}

// The reference points into the record and dies when classes_niveaux is resized, so copy the class
// before growing the history.
const std::string& classe_niveau(const fiche_element_page& fiche, std::int16_t niveau) {
  if (niveau < 0 || static_cast<std::size_t>(niveau) >= fiche.classes_niveaux.size()) return vide;
  return fiche.classes_niveaux[static_cast<std::size_t>(niveau)];
}

std::int64_t lire_volume(std::string_view volume) {
  const std::string_view texte = rogner(volume);
  std::int64_t n = 0;
  // Parsing stops at the first character that does not fit: "12.5" gives 12, while "abc", an empty
  // text or a number too large for 64 bits gives 0.
  const auto [fin, erreur] = std::from_chars(texte.data(), texte.data() + texte.size(), n);
  if (erreur != std::errc()) return 0;
  // A fractional volume counts by its whole part, as a decimal text would.
  (void)fin;
  return n;
}

dictionnaire<std::string> calculer_volumes_classes(const std::vector<fiche_element_page>& table) {
  // Sums are kept as numbers and turned into text at the end: two elements of style3 with volumes
  // 12 and 5 give ".style3" the text "17".
  dictionnaire<std::int64_t> totaux;
  for (const fiche_element_page& fiche : table)
    totaux["." + fiche.classe_ecrite] += lire_volume(fiche.volume_element_page);
  dictionnaire<std::string> volumes;
  for (const auto& [cle, total] : totaux) volumes.insert({cle, std::to_string(total)});
  return volumes;
}

void charger_table_elements(EtatLocal& etat, std::string_view trace, std::int16_t& niveaux,
                            std::int16_t& annules) {
  etat.tableau_elements_page = lire_trace_elements(trace);
  // The selection holds ids of the page shown before, so it cannot outlive the table.
  etat.selection_elements.clear();
  etat.dico_volumes_classes = calculer_volumes_classes(etat.tableau_elements_page);
  niveaux = 1;
  annules = 0;
}

void ouvrir_niveau_historique(std::vector<fiche_element_page>& table, std::int16_t& niveaux,
                              std::int16_t& annules) {
  // The level shown must be worked out before the counters change. With 4 levels and 2 undone,
  // level 1 is shown, niveaux becomes 3 and the new level is 2.
  const std::int16_t courant = static_cast<std::int16_t>(niveaux - annules - 1);
  niveaux = static_cast<std::int16_t>(niveaux - annules + 1);
  annules = 0;
  for (fiche_element_page& fiche : table) {
    const std::string classe = classe_niveau(fiche, courant);
    // This cuts the undone levels or pads a short record with empty classes. In a cut, the last
    // slot still holds an undone class until the next line overwrites it.
    fiche.classes_niveaux.resize(static_cast<std::size_t>(niveaux));
    fiche.classes_niveaux[static_cast<std::size_t>(niveaux - 1)] = classe;
  }
}

void fixer_classe_niveau_courant(std::vector<fiche_element_page>& table, std::int16_t niveaux,
                                 const std::string& classe, const std::string& id) {
  const std::int32_t i = chercher_element_page(table, id);
  if (i < 0 || niveaux < 1) return;
  fiche_element_page& fiche = table[static_cast<std::size_t>(i)];
  // The history is only ever lengthened here; an unconditional resize could cut levels off a
  // longer record.
  if (fiche.classes_niveaux.size() < static_cast<std::size_t>(niveaux))
    fiche.classes_niveaux.resize(static_cast<std::size_t>(niveaux));
  fiche.classes_niveaux[static_cast<std::size_t>(niveaux - 1)] = classe;
}

std::vector<fiche_deux_textes> changements_de_niveau(const std::vector<fiche_element_page>& table,
                                                     std::int16_t niveau,
                                                     std::int16_t niveau_quitte) {
  std::vector<fiche_deux_textes> changements;
  for (const fiche_element_page& fiche : table) {
    const std::string& classe = classe_niveau(fiche, niveau);
    // A level the record lacks reads as an empty class, so it counts as a change against any named
    // class. Swapping the two levels gives the changes for the opposite direction.
    if (classe != classe_niveau(fiche, niveau_quitte))
      changements.push_back({fiche.id_element_page, classe});
  }
  return changements;
}

std::string ecrire_styles_de_page(const std::vector<fiche_element_page>& table,
                                  std::int16_t niveau) {
  std::string liste;
  for (const fiche_element_page& fiche : table) {
    // The dot and star are part of the search, so ".style1*" is not mistaken for ".style12*". Case
    // is ignored: the first spelling met is the one listed. An element without a class contributes
    // ".*".
    const std::string entree = "." + classe_niveau(fiche, niveau) + "*";
    if (chercher_sans_casse(liste, entree) == std::string::npos) liste += entree;
  }
  return liste;
}

std::int32_t chercher_element_page(const std::vector<fiche_element_page>& table,
                                   std::string_view id) {
  // Case counts here, and with duplicate ids only the first record is reached. Test for -1 before
  // using the result as an index, and look it up again after inserting records.
  const auto it = std::find_if(table.begin(), table.end(), [id](const fiche_element_page& f) {
    return f.id_element_page == id;
  });
  return it == table.end() ? -1 : static_cast<std::int32_t>(it - table.begin());
}

}  // namespace cassora
