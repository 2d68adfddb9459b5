// The registry side of undo and redo (see annulation_moteur.h).
#include "editors/core/annulation_moteur.h"

#include <array>
#include <charconv>
#include <string_view>

#include "site/core/analyse_programme.h"
#include "styles/outils_texte.h"

namespace cassora {

namespace {

// Carries history entries over to the styles of the registry. appliquer_entrees_annulation takes
// the indexes from entrees_a_appliquer and passes each entry to appliquer_fiche_annulation, which
// either restores a whole snapshot or sets one property on the styles the entry lists. Each style
// written also moves to the end of the registry, so the order of application decides the final
// order. The undone counters are not changed here; the last two functions only read an entry.
constexpr std::string_view separateur_instantane = "$";

// The "x4" actions change the whole link-state list of a link style.
constexpr std::array<std::string_view, 4> actions_lien = {"color x4", "font-weight x4",
                                                          "font-style x4", "text-decoration x4"};

bool est_action_lien(std::string_view action) {
  for (std::string_view a : actions_lien)
    if (a == action) return true;
  return false;
}

// The snapshot index an entry holds in valeur_avant; none when it is not a
// whole decimal number.
std::optional<std::size_t> index_instantane(const std::string& texte) {
  std::size_t index = 0;
  const char* fin = texte.data() + texte.size();
  const auto [ptr, erreur] = std::from_chars(texte.data(), fin, index);
  // Stopping before the end refuses a text such as "3a"; an empty text or a number too large for
  // the type sets the error code.
  if (erreur != std::errc{} || ptr != fin) return std::nullopt;
  return index;
}

}  // namespace

// The value is stored as given: a colour is upper-cased when a snapshot is restored, but not here.
void poser_propriete_action(style& s, const std::string& action, const std::string& valeur) {
  if (action == "font-weight") {
    s.GRAS = valeur;
  } else if (action == "font-style") {
    s.ITALIQUE = valeur;
  } else if (action == "text-decoration") {
    s.SOULIGNE = valeur;
  } else if (action == "font-family") {
    s.POLICE = valeur;
  } else if (action == "font-size") {
    s.T640 = valeur;
  } else if (action == "color") {
    s.COULEUR = valeur;
  } else if (action == "background-color") {
    s.COULEUR_BG = valeur;
  } else if (est_action_lien(action)) {
    s.CUMULGISC = valeur;
  }
}

void restaurer_instantane(const dictionnaire<std::string>& instantane) {
  RegistreStyles& registre = etat_styles().dico_styles;
  // The loop walks the snapshot, not the registry, so moving styles does not disturb it. With the
  // registry in order A, B, C, D and a snapshot of C then A, the result is B, D, C, A.
  for (const auto& [cle, texte] : instantane) {
    const ref_style fiche = registre.trouver(cle);
    if (!fiche) continue;  // a style gone since: nothing to restore
    // Seven separators make the eight fields; the last field is the rest.
    std::array<std::string_view, 8> champs{};
    // For "12px$#ff0000$$bold$$$Arial$a$b" the empty fields keep their places: COULEUR_BG,
    // ITALIQUE and SOULIGNE become empty, POLICE is Arial and CUMULGISC is "a$b", its own
    // separator kept.
    std::string_view reste = texte;
    bool complet = true;
    for (std::size_t i = 0; i < 7; ++i) {
      const std::size_t pos = reste.find(separateur_instantane);
      if (pos == std::string_view::npos) {
        complet = false;
        break;
      }
      champs[i] = reste.substr(0, pos);
      reste.remove_prefix(pos + 1);
    }
    if (!complet) continue;  // a damaged text never blanks a style
    champs[7] = reste;
    // Writing starts only once all eight fields are known, so a style is restored whole or left as
    // it was.
    style& s = *fiche;
    s.T640 = std::string(champs[0]);
    s.COULEUR = majuscules(champs[1]);
    s.COULEUR_BG = std::string(champs[2]);
    s.GRAS = std::string(champs[3]);
    s.ITALIQUE = std::string(champs[4]);
    s.SOULIGNE = std::string(champs[5]);
    s.POLICE = std::string(champs[6]);
    s.CUMULGISC = std::string(champs[7]);
    registre.deplacer_a_la_fin(cle);
  }
}

bool appliquer_fiche_annulation(const fiche_annulation& fiche, bool annuler) {
  EtatAnnulation& etat = etat_annulation();
  if (est_action_standardisation(fiche.action_annulation)) {
    const auto& instantanes = annuler ? etat.instantanes_avant : etat.instantanes_apres;
    const std::optional<std::size_t> n = index_instantane(fiche.valeur_avant);
    // An index that is unreadable or past the end restores nothing, yet the entry still counts as
    // a standardisation.
    if (n && *n < instantanes.size()) restaurer_instantane(instantanes[*n]);
    return false;
  }
  RegistreStyles& registre = etat_styles().dico_styles;
  const std::vector<std::string>& valeurs = annuler ? fiche.valeurs_avant : fiche.valeurs_apres;
  // Values are paired with styles by position, so they are used only when the counts agree. Three
  // styles with two values all receive the single shared value.
  const bool par_style = valeurs.size() == fiche.styles_concernes.size();
  const std::string& valeur = annuler ? fiche.valeur_avant : fiche.valeur_apres;
  for (std::size_t i = 0; i < fiche.styles_concernes.size(); ++i) {
    // Entries hold class names without the dot, while the registry keys have it.
    const std::string cle = "." + fiche.styles_concernes[i];
    const ref_style s = registre.trouver(cle);
    if (!s) continue;  // a style gone since: nothing to set
    poser_propriete_action(*s, fiche.action_annulation, par_style ? valeurs[i] : valeur);
    registre.deplacer_a_la_fin(cle);
  }
  return true;
}

BilanAnnulation appliquer_entrees_annulation(bool annuler, std::int32_t nombre) {
  BilanAnnulation bilan;
  // The copy is read, never changed, while the entries are applied.
  const std::vector<fiche_annulation>& historique = etat_annulation().historique_courant;
  for (std::size_t i : entrees_a_appliquer(annuler, nombre)) {
    // Both fields are overwritten at each turn, so they end up describing the last entry applied;
    // with no entry they keep their defaults.
    bilan.derniere_propriete = appliquer_fiche_annulation(historique[i], annuler);
    bilan.derniere = historique[i];
  }
  return bilan;
}

std::optional<std::int16_t> etat_lien_a_reprendre(const fiche_annulation& fiche) {
  const std::string& action = fiche.action_annulation;
  const std::size_t blanc = action.find(' ');
  // Without a blank the prefix stays empty and matches nothing: "color" gives no state, "color x4"
  // gives the stored one.
  const std::string_view debut =
      blanc == std::string::npos ? std::string_view{} : std::string_view(action).substr(0, blanc);
  if (debut == "font-weight" || debut == "font-style" || debut == "text-decoration" ||
      debut == "color")
    return fiche.etat_lien_annulation;
  return std::nullopt;
}

bool ajuster_colonnes_apres(const fiche_annulation& fiche) {
  if (fiche.critere_annulation != 1) return false;
  static constexpr std::array<std::string_view, 10> actions = {
      "color",          "color x4",   "font-family",   "font-size",       "font-weight",
      "font-weight x4", "font-style", "font-style x4", "text-decoration", "text-decoration x4"};
  for (std::string_view a : actions)
    if (a == fiche.action_annulation) return true;
  return false;
}

}  // namespace cassora
