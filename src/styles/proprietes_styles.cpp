// One property change on the styles of an element, the link-state list
// helpers and the grouping keys.
#include "styles/proprietes_styles.h"

#include "styles/listes_styles.h"
#include "styles/outils_texte.h"

namespace cassora {

namespace {

// Index of the colour of each link state in the list (link, active, hover,
// visited): values 14, 12, 13, 15.
constexpr std::array<int, 5> indice_couleur_etat = {-1, 14, 12, 13, 15};

// A non-empty CUMULGISC is what makes a style a link style. The functions below then read its
// weight, style, decoration and colours from that list instead of from the separate fields.
bool est_lien(const style& s) { return !s.CUMULGISC.empty(); }

}  // namespace

std::string nom_css_propriete(std::int16_t code) {
  switch (code) {
    case code_propriete::couleur: return "color";
    case code_propriete::graisse: return "font-weight";
    case code_propriete::style_police: return "font-style";
    case code_propriete::decoration: return "text-decoration";
    case code_propriete::taille: return "font-size";
    case code_propriete::police: return "font-family";
    case code_propriete::fond: return "background-color";
    default: return {};
  }
}

// ---- Link-state list ------------------------------------------------------------

std::string modifier_valeur_etats_lien(std::string_view liste, std::string_view valeur,
                                       int indice_propriete, int code_etat) {
  // Entries 0 to 11 hold three properties for each of four states, and 12 to 15 hold the colours.
  // The split pads a short list with empty values, so the text returned has all sixteen entries
  // even when nothing is changed.
  std::array<std::string, nombre_etats_lien> valeurs = decouper_etats_lien(liste);
  const bool propriete_valide = indice_propriete >= 0 && indice_propriete <= 2;
  if (code_etat == 0) {
    // State 0 means all four states: property 1 sets entries 1, 4, 7 and 10.
    if (propriete_valide)
      for (int etat = 0; etat < 4; ++etat) valeurs[indice_propriete + 3 * etat] = valeur;
  } else if (code_etat >= 1 && code_etat <= 4) {
    // A property index outside 0 to 2 would reach into the next state.
    if (propriete_valide) valeurs[3 * code_etat + indice_propriete - 3] = valeur;
  } else if (code_etat >= 12 && code_etat <= 15) {
    // Codes 12 to 15 are themselves indexes into the list, so the property index plays no part.
    valeurs[code_etat] = valeur;
  } else if (code_etat == 100) {
    // Sets the four colours together; code_couleur_etat_lien answers 100 for state 0. A code that
    // fits no branch, such as its -1, leaves every value as it was.
    for (int i = 12; i <= 15; ++i) valeurs[i] = valeur;
  }
  return joindre_etats_lien(valeurs);
}

int code_couleur_etat_lien(std::int16_t etat) {
  if (etat == 0) return 100;
  // State 2 gives 12 and state 1 gives 14: the colours are not stored in the order of the states,
  // so the index must come from the table.
  if (etat >= 1 && etat <= 4) return indice_couleur_etat[etat];
  return -1;
}

fiche_deux_textes scinder_etats_et_couleurs_lien(std::string_view liste) {
  const std::array<std::string, nombre_etats_lien> valeurs = decouper_etats_lien(liste);
  fiche_deux_textes parties;
  // This part has markers only between its values, eleven in all, so decouper_liste_etoiles would
  // drop its last value. The colour part below ends each value with a marker.
  for (std::size_t i = 0; i < 12; ++i) {
    if (i > 0) parties.texte_a += marqueur_liste;
    parties.texte_a += valeurs[i];
  }
  for (std::size_t i = 12; i < nombre_etats_lien; ++i) {
    parties.texte_b += valeurs[i];
    parties.texte_b += marqueur_liste;
  }
  return parties;
}

// ---- Grouping keys ------------------------------------------------------------------

std::string cle_regroupement_style(const style& s, std::int16_t critere) {
  const bool lien = est_lien(s);
  switch (critere) {
    case critere::style:
      // For a text style CUMULGISC is empty and adds nothing to the key. The fields are joined
      // without separators, so the key serves for comparison and cannot be split back.
      return s.T640 + s.POLICE + s.CUMULGISC + s.GRAS + s.ITALIQUE + s.SOULIGNE + s.COULEUR +
             s.COULEUR_BG;
    case critere::couleur:
      if (lien) return scinder_etats_et_couleurs_lien(s.CUMULGISC).texte_b + s.COULEUR_BG;
      return s.COULEUR + s.COULEUR_BG;
    case critere::police:
      // Lowered so that font names differing only in ASCII case fall into one group.
      return minuscules(s.POLICE);
    case critere::taille:
      return s.T640;
    case critere::gisc:
      if (lien) return scinder_etats_et_couleurs_lien(s.CUMULGISC).texte_a;
      return s.GRAS + s.ITALIQUE + s.SOULIGNE;
    default:
      return std::string();
  }
}

// ---- The change -------------------------------------------------------------------

ResultatModification modifier_propriete_styles(
    EtatStyles& styles, const std::vector<std::string>& noms, std::int16_t code,
    const std::string& valeur, bool critere_style,
    const std::function<std::int16_t()>& lire_etat_lien) {
  // One record serves the whole loop. The two value lists gain one entry per name, while the
  // single fields are overwritten and end up describing the last style found.
  ResultatModification r;
  RegistreStyles& registre = styles.dico_styles;
  // The state is asked for only when a link style meets one of the four text properties, once for
  // each such style. Without a reader it is 0, meaning all states.
  const auto lien_choisi = [&]() -> std::int16_t { return lire_etat_lien ? lire_etat_lien() : 0; };

  for (const std::string& nom : noms) {
    const std::string cle_style = "." + nom;
    const ref_style s = registre.trouver(cle_style);
    if (!s) {
      // A name missing from the registry still adds an empty entry to both lists, so that entry i
      // keeps matching noms[i].
      r.valeurs_avant.emplace_back();
      r.valeurs_apres.emplace_back();
      continue;
    }
    const bool lien = est_lien(*s);
    std::string cle;
    std::string action = nom_css_propriete(code);

    // The field a text style changes for codes 1 to 4.
    std::string* champ_texte = nullptr;
    switch (code) {
      case code_propriete::couleur: champ_texte = &s->COULEUR; break;
      case code_propriete::graisse: champ_texte = &s->GRAS; break;
      case code_propriete::style_police: champ_texte = &s->ITALIQUE; break;
      case code_propriete::decoration: champ_texte = &s->SOULIGNE; break;
      default: break;
    }

    if (champ_texte && lien) {
      const std::int16_t etat = lien_choisi();
      r.etat_lien = etat;
      r.valeur_avant = s->CUMULGISC;
      if (code == code_propriete::couleur) {
        // The property index 0 is only a placeholder, as colour codes ignore it. A state outside 0
        // to 4 becomes -1 and changes no value.
        s->CUMULGISC = modifier_valeur_etats_lien(s->CUMULGISC, valeur, 0, code_couleur_etat_lien(etat));
        // The colour part alone: the element's key without COULEUR_BG.
        cle = scinder_etats_et_couleurs_lien(s->CUMULGISC).texte_b;
      } else {
        // The index within a state's three values is computed from the code, so the codes for
        // weight, style and decoration must stay consecutive and in that order. A result outside 0
        // to 2 changes nothing.
        s->CUMULGISC = modifier_valeur_etats_lien(s->CUMULGISC, valeur, code - 2, etat);
        // The key is computed after the list has been changed, so it names the group the style now
        // belongs to.
        cle = cle_regroupement_style(*s, critere::gisc);
      }
      r.valeur_apres = s->CUMULGISC;
      action += " x4";
      r.lien_modifie = true;
    } else if (champ_texte) {
      // champ_texte points into the style itself, so the former value has to be copied before the
      // assignment.
      r.valeur_avant = *champ_texte;
      *champ_texte = valeur;
      r.valeur_apres = valeur;
      cle = cle_regroupement_style(*s, code == code_propriete::couleur ? critere::couleur
                                                                        : critere::gisc);
    } else if (code == code_propriete::taille) {
      r.valeur_avant = s->T640;
      s->T640 = valeur;
      r.valeur_apres = valeur;
      cle = cle_regroupement_style(*s, critere::taille);
    } else if (code == code_propriete::police) {
      r.valeur_avant = s->POLICE;
      s->POLICE = valeur;
      r.valeur_apres = valeur;
      cle = s->POLICE;  // as given: the row search ignores case
    } else if (code == code_propriete::fond) {
      r.valeur_avant = s->COULEUR_BG;
      s->COULEUR_BG = valeur;
      r.valeur_apres = valeur;
      // A transparent background is left out of the key.
      cle = valeur == "transparent" ? s->COULEUR : cle_regroupement_style(*s, critere::couleur);
    } else {
      // No field is changed for another code. Clearing drops what the previous name left in the
      // record, which would otherwise be added to the lists for this one.
      r.valeur_avant.clear();
      r.valeur_apres.clear();
    }

    // Replaces the narrower key chosen above. It has to come after the change so that it contains
    // the new value.
    if (critere_style) cle = cle_regroupement_style(*s, critere::style);
    r.valeurs_avant.push_back(r.valeur_avant);
    r.valeurs_apres.push_back(r.valeur_apres);
    // Every style found is moved, even when the new value equals the old one. The handle `s` is
    // stored in the result afterwards, so it has to survive the move.
    registre.deplacer_a_la_fin(cle_style);
    r.action = std::move(action);
    r.cle_regroupement = std::move(cle);
    r.dernier_style = s;
  }
  return r;
}

std::optional<std::string> texte_colonne_valeur(const style& s, std::int16_t code) {
  const bool lien = est_lien(s);
  switch (code) {
    case code_propriete::couleur:
    case code_propriete::fond:
      if (lien) return std::nullopt;
      // The form the list fill writes in the colour column.
      return s.COULEUR_BG == "transparent" ? s.COULEUR : s.COULEUR + " " + s.COULEUR_BG;
    case code_propriete::graisse:
    case code_propriete::style_police:
    case code_propriete::decoration:
      if (lien) return std::nullopt;
      // The two blanks are written even around empty fields, so the text has to match the list
      // column exactly, blanks included.
      return s.GRAS + " " + s.ITALIQUE + " " + s.SOULIGNE;
    case code_propriete::taille:
    case 6: return s.T640;
    case code_propriete::police: return s.POLICE;
    default: return std::nullopt;
  }
}

// ---- Link-state values for the edit panel ------------------------------------------

ValeursEtatLien valeurs_etat_lien(std::string_view liste, std::int16_t etat) {
  const std::array<std::string, nombre_etats_lien> v = decouper_etats_lien(liste);
  ValeursEtatLien r;
  if (etat >= 1 && etat <= 4) {
    // State 3 starts at entry 6 and takes 6, 7 and 8; its colour comes from entry 13 through the
    // table.
    const int base = 3 * (etat - 1);
    r.graisse = v[base];
    r.style_police = v[base + 1];
    r.decoration = v[base + 2];
    r.couleur = v[indice_couleur_etat[etat]];
  } else if (etat == 0) {
    const auto commun = [&](int p) -> std::string {
      // A property is shown for all states only when the four agree. Differing values and four
      // empty ones both give the empty text.
      return v[p] == v[p + 3] && v[p] == v[p + 6] && v[p] == v[p + 9] ? v[p] : std::string();
    };
    r.graisse = commun(0);
    r.style_police = commun(1);
    r.decoration = commun(2);
    const auto sans_diese = [](const std::string& c) -> std::string_view {
      // The test for empty is needed because substr(1) on an empty view throws.
      return c.empty() ? std::string_view() : std::string_view(c).substr(1);
    };
    // Colours are compared without their first character, so an empty one and a lone "#" count as
    // equal. When all four agree, the one in entry 15 is taken.
    if (sans_diese(v[15]) == sans_diese(v[14]) && sans_diese(v[15]) == sans_diese(v[12]) &&
        sans_diese(v[15]) == sans_diese(v[13]))
      r.couleur = v[15];
  } else {
    return r;
  }
  // The colour is shown without its first character (the "#").
  if (!r.couleur.empty()) r.couleur.erase(0, 1);
  return r;
}

std::int16_t premier_bouton_coche(bool presents, const std::array<bool, 5>& coches) {
  if (!presents) return 0;
  for (std::int16_t i = 0; i < 5; ++i)
    if (coches[i]) return i;
  // No button checked gives 0, the same answer as the first one being checked.
  return 0;
}

// ---- Keeping a row of the shown page ------------------------------------------------

namespace {

bool ligne_tient_style_de_page(const LigneElement& ligne, std::string_view styles_de_page) {
  // The added "*" makes the match end at the marker in the page's list: ".ab" is not found in
  // ".abc**", as it would be without the star.
  for (const std::string& cle : decouper_liste_etoiles(ligne.styles_element))
    if (chercher_sans_casse(styles_de_page, cle + "*") != std::string::npos) return true;
  return false;
}

}  // namespace

std::string etiquette_ligne_de_page(const std::vector<LigneElement>& lignes,
                                    std::string_view styles_de_page, const std::string& etiquette) {
  if (etiquette.empty()) return etiquette;
  for (const LigneElement& ligne : lignes) {
    // Only the first row carrying this tag is examined; the break below leaves later rows with the
    // same tag to the second loop.
    if (ligne.tag != etiquette) continue;
    if (ligne_tient_style_de_page(ligne, styles_de_page)) return etiquette;
    break;
  }
  // The wanted row holds no style of the page, so the first row that does takes its place,
  // whatever its tag. If none does, the tag asked for is returned unchanged.
  for (const LigneElement& ligne : lignes)
    if (ligne_tient_style_de_page(ligne, styles_de_page)) return ligne.tag;
  return etiquette;
}

}  // namespace cassora
