// The rows of the styles list as texts (see lignes_liste_styles.h).
#include "views/core/lignes_liste_styles.h"

#include <algorithm>

#include "app/core/textes.h"
#include "site/core/analyse_programme.h"
#include "styles/familles.h"
#include "styles/outils_texte.h"
#include "views/core/elements.h"
#include "views/core/parts_volume.h"

namespace cassora {

namespace {

// Mode numbers (mainwindow/etat_principal.h holds them for the windows).
constexpr std::int16_t mode_liste = 2;
constexpr std::int16_t mode_local = 3;
constexpr std::int16_t mode_survol = 8;

constexpr std::string_view texte_lien_x4 = "Link x4";

}  // namespace

std::int16_t critere_du_mode(const EtatVues& vues, std::int16_t mode) {
  switch (mode) {
    case mode_liste:
      return vues.critere_liste;
    case mode_survol:
      return vues.critere_survol;
    case mode_local:
      return critere::style;
    default:
      return critere::aucun;
  }
}

// The headings and the rows both ask this, which keeps each text under its own heading: the share
// goes in the third column by style, in the second otherwise.
bool disposition_par_style(const EtatVues& vues, std::int16_t mode) {
  return mode == mode_local || (mode == mode_liste && vues.critere_liste == critere::style) ||
         (mode == mode_survol && vues.critere_survol == critere::style);
}

std::array<QString, 3> entetes_liste_styles(const EtatVues& vues, std::int16_t mode) {
  const QString volume = texte_langue(463);
  if (disposition_par_style(vues, mode)) {
    QString style = texte_langue(832);
    QString volume_court = volume;
    // Copies are shortened, so volume keeps its full text for the other layout. A text of three
    // characters or fewer becomes empty.
    style.chop(3);
    volume_court.chop(3);
    return {QString(), style, volume_court};
  }
  QString valeur;
  // The by-style layouts have returned above; a mode without a criterion reaches the default and
  // leaves the third heading empty.
  switch (critere_du_mode(vues, mode)) {
    case critere::couleur:
      valeur = QStringLiteral("color");
      break;
    case critere::police:
      valeur = QStringLiteral("font-family");
      break;
    case critere::taille:
      valeur = QStringLiteral("font-size");
      break;
    case critere::gisc:
      valeur = QStringLiteral("B I U");
      break;
    default:
      break;
  }
  return {QString(), volume, valeur};
}

std::string valeur_regroupement(const style& s, std::int16_t critere) {
  // The text a change of the criterion's property writes in the column
  // (texte_colonne_valeur); a link style's colours and states, which a change
  // leaves as they are shown, read texte_lien_x4.
  std::int16_t code = 0;
  // Grouping by style, or by nothing, has no shared value to show and gives an empty text. Bold,
  // italic and underline are asked for together through the one code graisse.
  switch (critere) {
    case critere::couleur: code = code_propriete::couleur; break;
    case critere::police: code = code_propriete::police; break;
    case critere::taille: code = code_propriete::taille; break;
    case critere::gisc: code = code_propriete::graisse; break;
    default: return std::string();
  }
  return texte_colonne_valeur(s, code).value_or(std::string(texte_lien_x4));
}

std::string nom_style_affiche(const style& s) {
  std::string nom;
  if (!s.STYLEFREREPERE.empty()) {
    nom = lire_repere_famille(etat_familles(), s).nom_interface_famille;
  } else {
    nom = s.FAUX_NOM_INTERFACE.empty() ? s.NOM : s.FAUX_NOM_INTERFACE;
  }
  // One leading dot is dropped: ".titre" becomes "titre", or "titre L" when CUMULGISC is not
  // empty. The empty test comes first because front() needs a character.
  if (!nom.empty() && nom.front() == '.') nom.erase(0, 1);
  if (!s.CUMULGISC.empty()) nom += " L";
  return nom;
}

std::vector<ligne_liste_styles> lignes_liste_styles(EtatVues& vues, const RegistreStyles& registre,
                                                    double volume_total, std::int16_t mode,
                                                    std::int16_t genre,
                                                    const std::string& couleur_survol,
                                                    QChar separateur) {
  std::vector<ligne_liste_styles> lignes;
  const bool par_style = disposition_par_style(vues, mode);
  const std::int16_t critere = critere_du_mode(vues, mode);
  // The two tables are filled by separate calls and can differ in length; the smaller count keeps
  // k inside ordre_elements.
  const std::size_t nombre = std::min(vues.dico_elements.size(), vues.ordre_elements.size());
  const std::string prefixe = prefixe_element();
  lignes.reserve(nombre);
  // The element read last, which the work record holds at the end.
  const fiche_element* dernier = nullptr;

  for (std::size_t k = 0; k < nombre; ++k) {
    const ligne_ordre rang = vues.ordre_elements[k];
    // Position 0 searches "Elément 1". Going through the label lets index_element check both the
    // dictionary and the table bounds.
    const std::string libelle = prefixe + std::to_string(static_cast<std::int64_t>(rang.index) + 1);
    const std::optional<std::int32_t> index = index_element(vues, libelle);
    // An element that cannot be found gets no row (a row built from the
    // previous element would repeat it).
    if (!index) continue;
    fiche_element& e = vues.tableau_elements[static_cast<std::size_t>(*index)];
    // Set before the hover filter, so the work record can end as an element that got no row.
    dernier = &e;

    if (genre == genre_remplissage::survol) {
      if (!style_correspond_au_groupe(vues, registre, e.cle_element)) continue;
      // Written into the table itself, so the colour and the check outlast this call. It must come
      // before the row copies couleur_element below.
      e.couleur_element = couleur_survol;
      e.element_coche = -1;
    }

    ligne_liste_styles ligne;
    ligne.cle = e.libelle_element;
    ligne.tag = genre == genre_remplissage::local ? "D" + e.cle_element : e.cle_element;
    ligne.couleur = e.couleur_element;

    // rang.volume is the figure the rows were sorted on, so the shares shown follow the order of
    // the list.
    const std::string part =
        texte_part_liste(part_du_volume(rang.volume, volume_total), separateur) + " %";
    // The first style speaks for the group, since its styles share one key. When the registry does
    // not hold it, the row is still added with that column empty.
    const ref_style premier = registre.trouver(premier_style_element(e.styles_element));
    if (par_style) {
      ligne.sous_item_2 = part;
      if (premier) ligne.sous_item_1 = nom_style_affiche(*premier);
    } else {
      ligne.sous_item_1 = part;
      if (premier) ligne.sous_item_2 = valeur_regroupement(*premier, critere);
    }
    lignes.push_back(std::move(ligne));
  }
  if (dernier) vues.element_courant = *dernier;
  return lignes;
}

bool element_present_page(const std::string& styles_element, const std::string& styles_de_page) {
  // The added star lets the first name match between two stars like the others. ".titre*.note*"
  // becomes "*.titre*.note*", where ".note" is found but ".not" is not.
  const std::string liste = "*" + styles_de_page;
  std::string_view reste = styles_element;
  while (true) {
    const std::size_t fin = reste.find("**");
    // Names are tried in list order and the first one on the page settles the answer; an empty
    // list gives false at once.
    if (fin == std::string_view::npos) return false;
    const std::string nom(reste.substr(0, fin));
    reste.remove_prefix(fin + 2);
    if (chercher_sans_casse(liste, "*" + nom + "*") != std::string::npos) return true;
  }
}

}  // namespace cassora
