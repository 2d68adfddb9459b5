// Relative font sizes brought back to the page's base size, when a style
// sheet is read, and the size arithmetic shared with the body rule.
//
// Helper verbs: `recalculer_*` apply an operation to the number before a
// relative marker; `ajuster_*` / `reconstruire_*` walk the records.
#include "styles/tailles_relatives.h"

#include <unordered_set>

#include "styles/outils_texte.h"
#include "styles/regle_body.h"
#include "styles/valeurs_css.h"

namespace cassora {

bool est_taille_relative(std::string_view taille) {
  const fiche_deux_textes nombre_et_unite = decouper_taille(taille);
  const std::string_view unite = nombre_et_unite.texte_b;
  return unite == "em" || unite == "%";
}

std::optional<double> nombre_taille(std::string_view taille) {
  return lire_nombre_css(decouper_taille(taille).texte_a);
}

namespace {

// The number before the size's first relative marker, changed by `calcul`,
// then the marker; none when there is no marker or no readable number.
template <class Calcul>
std::optional<std::string> recalculer_taille_relative(std::string_view taille, Calcul calcul) {
  const auto marqueur = trouver_unite_relative(taille);
  if (marqueur.position_trouvee == std::string::npos) return std::nullopt;
  const auto nombre = lire_nombre_css(rogner(taille.substr(0, marqueur.position_trouvee)));
  if (!nombre) return std::nullopt;
  return ecrire_nombre_css(calcul(*nombre)) + marqueur.texte_trouve;
}

}  // namespace

std::optional<std::string> multiplier_taille_relative(std::string_view taille, double facteur) {
  return recalculer_taille_relative(taille, [facteur](double n) { return n * facteur; });
}

std::optional<std::string> diviser_taille_relative(std::string_view taille, double diviseur) {
  if (diviseur == 0) return std::nullopt;
  return recalculer_taille_relative(taille, [diviseur](double n) { return n / diviseur; });
}

void ajuster_tailles_relatives(std::string_view taille_body,
                               std::span<const TailleSelecteur> tailles_de_la_feuille,
                               const TailleElement& taille_element) {
  if (!est_taille_relative(taille_body)) return;
  const auto nombre_body = nombre_taille(taille_body);
  if (!nombre_body) return;  // an unreadable body size scales nothing

  std::unordered_set<const std::string*> deja_vus;
  for (const auto& taille : tailles_de_la_feuille) {
    if (!taille.taille_police || taille.selecteur == "body") continue;
    if (!deja_vus.insert(taille.taille_police).second) continue;
    if (auto nouvelle = multiplier_taille_relative(*taille.taille_police, *nombre_body))
      *taille.taille_police = std::move(*nouvelle);
  }
  // decouper_taille gives "%" sizes in em: the elements take "0.8em" for "80%".
  tailles_elements_texte("em", ecrire_nombre_css(*nombre_body), taille_element);
}

void tailles_elements_texte(std::string_view unite, std::string_view nombre,
                            const TailleElement& taille_element) {
  std::string taille(nombre);
  taille += unite;
  for (const std::string_view element : elements_texte) {
    std::string& champ = taille_element(element);
    if (champ.empty()) champ = taille;
  }
}

void reconstruire_index_styles(EtatStyles& etat, const EnregistrerClasse& enregistrer_classe) {
  std::string taille_principale;
  std::optional<double> nombre_body;
  if (const auto principal = etat.dico_styles.trouver(etat.cle_style_principal)) {
    taille_principale = principal->T640;
    if (est_taille_relative(taille_principale)) nombre_body = nombre_taille(taille_principale);
  }

  etat.dico_signatures.clear();
  for (const auto& entree : etat.dico_styles) {
    style& s = *entree.fiche;
    if (nombre_body && !memes_tailles(s.T640, taille_principale)) {
      if (auto nouvelle = multiplier_taille_relative(s.T640, *nombre_body))
        s.T640 = std::move(*nouvelle);
    }
    if (enregistrer_classe) enregistrer_classe(s);
    std::string signature = signature_style(s);
    etat.dico_signatures.erase(signature);
    etat.dico_signatures.insert({std::move(signature), s.NOM});
  }
}

}  // namespace cassora
