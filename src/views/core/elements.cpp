// Elements and the highlight palette (see elements.h).
//
// Helper verbs: `lire_` copies a record into element_courant, `ecrire_`
// copies element_courant back into the table.
#include "views/core/elements.h"

#include <array>
#include <cstddef>
#include <unordered_map>
#include <utility>

#include "app/core/textes.h"
#include "styles/outils_texte.h"

namespace cassora {

namespace {

// Closes each style name in styles_element, the last one included: two styles read ".a**.b**".
// construire_elements writes it, lister_styles_element and premier_style_element cut on it, and
// element_present_page searches the same two characters as a literal.
constexpr std::string_view marqueur = "**";

bool lire_element(EtatVues& vues, std::int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= vues.tableau_elements.size()) return false;
  vues.element_courant = vues.tableau_elements[static_cast<std::size_t>(index)];
  return true;
}

void ecrire_element(EtatVues& vues, std::int32_t index) {
  if (index < 0) return;
  // construire_elements writes at an index equal to the table's size, so the table grows by one
  // record. A larger index would fill the gap with default records.
  if (static_cast<std::size_t>(index) >= vues.tableau_elements.size())
    vues.tableau_elements.resize(static_cast<std::size_t>(index) + 1);
  vues.tableau_elements[static_cast<std::size_t>(index)] = vues.element_courant;
}

}  // namespace

std::string prefixe_element() {
  const QString texte = texte_fixe(id_fixe::prefixe_element);
  // The table is part of the program; the fallback only keeps labels whole
  // when it could not be read.
  return texte.isEmpty() ? std::string("Elément ") : texte.toStdString();
}

std::string libelle_element_numero(std::int64_t numero) {
  return prefixe_element() + std::to_string(numero);
}

std::int16_t critere_du_genre(const EtatVues& vues, std::int16_t genre) {
  switch (genre) {
    case genre_elements::liste:
      return vues.critere_liste;
    case genre_elements::survol:
      return vues.critere_survol;
    case genre_elements::local:
      return critere::style;
    default:
      return critere::aucun;
  }
}

const std::string& couleur_palette(const EtatVues& vues, std::int32_t index) {
  // Index 99 reads entry 99, index 100 starts again at entry 0 and index 250 reads entry 50.
  const std::int32_t entree = index > 99 ? index % 100 : index;
  if (entree < 0) return vues.palette_surlignage[100];  // stays empty
  return vues.palette_surlignage[static_cast<std::size_t>(entree)];
}

void vider_dico_elements(EtatVues& vues) { vues.dico_elements.clear(); }

void construire_elements(EtatVues& vues, const RegistreStyles& registre, std::int16_t genre) {
  const std::int16_t critere = critere_du_genre(vues, genre);
  // Outside this range no key is computed and premiers stays empty, so every style kept starts an
  // element of its own with an empty cle_element.
  const bool avec_cle = critere >= critere::style && critere <= critere::gisc;
  // ordre_elements is left alone here and still describes the former table until
  // trier_elements_par_volume runs.
  vues.tableau_elements.clear();
  // The first element of each key: a style joins it.
  std::unordered_map<std::string, std::int32_t> premiers;
  const std::string prefixe = prefixe_element();
  std::int32_t n = 0;

  for (const RegistreStyles::Entree& entree : registre) {
    const style& s = *entree.fiche;
    if (!(s.VOLUMEOCTETS > 0)) continue;
    if (rogner(s.NOM).empty()) continue;

    std::string cle = avec_cle ? cle_regroupement_style(s, critere) : std::string();
    if (avec_cle) {
      if (const auto premier = premiers.find(cle); premier != premiers.end()) {
        // With one key, .a of 120 and .b of 80 end as ".a**.b**" and 200. Label and colour stay
        // those given when the first style created the element.
        fiche_element& e = vues.tableau_elements[static_cast<std::size_t>(premier->second)];
        e.styles_element += s.NOM;
        e.styles_element += marqueur;
        e.volume_element += s.VOLUMEOCTETS;
        vues.element_courant = e;
        continue;
      }
      // The map takes a copy of the key, and must do so before the new record takes cle by move
      // below.
      premiers.emplace(cle, n);
    }

    fiche_element& e = vues.element_courant;
    e = fiche_element{};
    e.cle_element = std::move(cle);
    e.couleur_element = couleur_palette(vues, n);
    // lignes_liste_styles makes the same text from the prefix and index + 1 to search
    // dico_elements, so both must stay identical to the byte.
    e.libelle_element = prefixe + std::to_string(static_cast<std::int64_t>(n) + 1);
    e.styles_element = s.NOM + std::string(marqueur);
    e.volume_element = s.VOLUMEOCTETS;
    e.element_coche = 0;
    ecrire_element(vues, n);
    // The caller emptied the dictionary; a label already there keeps its
    // first index, as labels are added and never replaced.
    vues.dico_elements.emplace(e.libelle_element, n);
    ++n;
  }
}

void trier_elements_par_volume(EtatVues& vues) {
  std::vector<ligne_ordre>& ordre = vues.ordre_elements;
  ordre.clear();
  // Position in the dictionary, not the index it stores; the two agree when construire_elements
  // started from an empty dictionary.
  std::int32_t b = 0;
  const fiche_element* dernier = nullptr;
  for (const auto& [libelle, index] : vues.dico_elements) {
    double volume = 0;
    if (index >= 0 && static_cast<std::size_t>(index) < vues.tableau_elements.size()) {
      dernier = &vues.tableau_elements[static_cast<std::size_t>(index)];
      volume = dernier->volume_element;
    }
    ordre.push_back({volume, b});
    ++b;
  }
  // The work record holds the last element read, as lister_styles_element leaves it.
  if (dernier) vues.element_courant = *dernier;
  // The selection sort that swaps, step for step: each step takes the first
  // largest volume at or after position i and swaps it with position i. A
  // tournament tree over the positions finds that row in log n.
  const std::size_t n = ordre.size();
  // A power of two puts the root at node 1 and the children of node k at 2k and 2k + 1. Five rows
  // take 8 leaves, nodes 8 to 15, three of them empty.
  std::size_t feuilles = 1;
  while (feuilles < n) feuilles *= 2;
  constexpr std::size_t aucune = static_cast<std::size_t>(-1);
  std::vector<std::size_t> arbre(2 * feuilles, aucune);
  // The winner of two positions: the later one only when strictly larger.
  const auto gagnante = [&ordre](std::size_t a, std::size_t b) {
    if (a == aucune) return b;
    if (b == aucune) return a;
    // Ties go to the earlier position because a comes from the left child; exchanging the
    // arguments would change the order of equal volumes.
    return ordre[b].volume > ordre[a].volume ? b : a;
  };
  const auto poser = [&](std::size_t position, bool presente) {
    std::size_t noeud = feuilles + position;
    arbre[noeud] = presente ? position : aucune;
    // Volumes are read from ordre during the climb, so rows must be swapped before this runs.
    // Halving node 1 gives 0, which ends the loop.
    for (noeud /= 2; noeud >= 1; noeud /= 2) arbre[noeud] = gagnante(arbre[2 * noeud], arbre[2 * noeud + 1]);
  };
  for (std::size_t i = 0; i < n; ++i) arbre[feuilles + i] = i;
  for (std::size_t noeud = feuilles - 1; noeud >= 1; --noeud)
    arbre[noeud] = gagnante(arbre[2 * noeud], arbre[2 * noeud + 1]);
  // Take volumes 5, 5, 9 for rows a, b, c: the first step swaps c with a and gives c, b, a. The
  // equal rows come out reversed, where a stable sort would give c, a, b.
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t meilleure = arbre[1];
    if (meilleure != i) {
      std::swap(ordre[i], ordre[meilleure]);
      poser(meilleure, true);
    }
    // Taking i out leaves the positions after it in the tree, so the root is the next winner. This
    // climb also renews the nodes that compared the volume i held before the swap.
    poser(i, false);
  }
}

void remplir_palette_surlignage(EtatVues& vues) {
  // Element n takes entry n, so the order here decides which colour a row gets. "#00FFFF" stands
  // at entries 42 and 84, so a colour does not identify an element.
  static constexpr std::array<const char*, 100> couleurs = {
      "#FFE4E1", "#E6E6FA", "#7FFFD4", "#F0FFF0", "#90EE90", "#FFFACD", "#ADD8E6", "#F08080",
      "#FFF0F5", "#87CEFA", "#B0C4DE", "#F0E68C", "#E0FFFF", "#FFE4B5", "#FDF5E6", "#FFA500",
      "#FFC0CB", "#DDA0DD", "#E9967A", "#8FBC8B", "#00CED1", "#00BFFF", "#1E90FF", "#D2691E",
      "#FF7F50", "#6495ED", "#DCDCDC", "#60CCCB", "#FFD700", "#DAA520", "#FAFAD2", "#D3D3D3",
      "#FFB6C1", "#FFA07A", "#20B2AA", "#778899", "#FFFFE0", "#00FF00", "#32CD32", "#FAF0E6",
      "#F0F8FF", "#FAEBD7", "#00FFFF", "#F5F5DC", "#FFEFD5", "#B0E0E6", "#FF0000", "#BC8F8F",
      "#4169E1", "#FFDAB9", "#CD853F", "#FA8072", "#F4A460", "#46CCB1", "#87CEEB", "#00FF7F",
      "#4682B4", "#D2B48C", "#D8BFD8", "#FF6347", "#DA70D6", "#EEE8AA", "#98FB98", "#AFEEEE",
      "#DB7093", "#40E0D0", "#F5DEB3", "#F5F5F5", "#9ACD32", "#66CDAA", "#BA55D3", "#9370DB",
      "#3CB371", "#00FA9A", "#48D1CC", "#C71585", "#0000CD", "#0000FF", "#A52A2A", "#DEB887",
      "#5F9EA0", "#7FFF00", "#FFF8DC", "#DC143C", "#00FFFF", "#FF8C00", "#8B0000", "#B22222",
      "#ADFF2F", "#FF69B4", "#CD5C5C", "#800000", "#7B68EE", "#F5FFFA", "#FF4500", "#EE82EE",
      "#FFFF00", "#8A2BE2", "#9400D3", "#FF1493"};
  for (std::size_t i = 0; i < couleurs.size(); ++i) vues.palette_surlignage[i] = couleurs[i];
  vues.palette_surlignage[100].clear();
}

std::optional<std::int32_t> index_element(const EtatVues& vues, std::string_view libelle) {
  const auto it = vues.dico_elements.find(std::string(libelle));
  if (it == vues.dico_elements.end()) return std::nullopt;
  const std::int32_t index = it->second;
  // vider_dico_elements empties the dictionary without the table, and construire_elements clears
  // the table without the dictionary, so a label can outlive its record.
  if (index < 0 || static_cast<std::size_t>(index) >= vues.tableau_elements.size())
    return std::nullopt;
  return index;
}

std::vector<std::string> lister_styles_element(EtatVues& vues, std::string_view libelle) {
  std::vector<std::string> noms;
  const std::optional<std::int32_t> index = index_element(vues, libelle);
  if (!index || !lire_element(vues, *index)) return noms;
  std::string_view reste = vues.element_courant.styles_element;
  while (true) {
    const std::size_t fin = chercher_sans_casse(reste, marqueur);
    if (fin == std::string_view::npos) break;
    const std::string_view morceau = reste.substr(0, fin);
    reste.remove_prefix(fin + marqueur.size());
    // A lone dot counts as empty too: ".a**.b**" gives "a" and "b", while ".a**.**.b**" gives just
    // "a".
    if (morceau.size() <= 1) break;  // an empty name closes the list
    noms.emplace_back(morceau.substr(1));
  }
  return noms;
}

std::string premier_style_element(std::string_view styles_element) {
  // Text without a marker is returned whole. ".a**.b**" gives ".a", dot included, the form
  // lignes_liste_styles passes to the registry.
  const std::size_t fin = styles_element.find(marqueur);
  return std::string(fin == std::string_view::npos ? styles_element
                                                   : styles_element.substr(0, fin));
}

bool cle_dans_plusieurs_elements(EtatVues& vues) {
  // Grouping compares keys exactly but this count ignores case, so elements keyed "Arial" and
  // "arial" count as two.
  const std::string cherchee = minuscules(vues.cle_regroupement_modifiee);
  int trouvees = 0;
  for (const auto& [libelle, index] : vues.dico_elements) {
    if (!lire_element(vues, index)) continue;
    if (minuscules(vues.element_courant.cle_element) != cherchee) continue;
    if (++trouvees >= 2) return true;
  }
  return false;
}

bool style_correspond_au_groupe(const EtatVues& vues, const RegistreStyles& registre,
                                std::string_view cle) {
  const std::int16_t critere = vues.critere_survol;
  // Without a grouping criterion nothing matches, so a hover fill of the list yields no row.
  if (critere < critere::style || critere > critere::gisc) return false;
  const ref_style survole = registre.trouver(vues.style_survole);
  if (!survole) return false;
  return cle_regroupement_style(*survole, critere) == cle;
}

void reinitialiser_elements(EtatVues& vues) {
  vues.tableau_elements.clear();
  vues.dico_elements.clear();
  vues.ordre_elements.clear();
}

}  // namespace cassora
