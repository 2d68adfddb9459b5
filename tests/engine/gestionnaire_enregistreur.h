// A recording stand-in for the handlers the page scan hands its tokens to.
//
// Calls are recorded as "B:<tag>", "T:run", "S:style block". Tags are left as
// they are, text runs too; a style block is answered with `reponse_css` when
// set, else unchanged. Like the real tag handler it sets texte_stylable at
// every tag and clears it after "title", "textarea" and "option".
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/balayage.h"
#include "styles/outils_texte.h"

namespace cassora::test {

class GestionnaireEnregistreur : public GestionnaireJetons {
 public:
  explicit GestionnaireEnregistreur(EtatBalayage& etat) : etat_(etat) {}

  std::vector<std::string> appels;
  std::vector<std::pair<int, std::string>> progressions;
  bool enregistrer = true;
  // Called after a tag is recorded; may rewrite the token or throw.
  std::function<void(EtatBalayage&)> sur_balise;
  std::function<std::string(const std::string&)> reponse_css;

  void traiter_texte(int) override {
    if (enregistrer) appels.push_back("T:" + std::string(etat_.jeton_courant.vue()));
  }

  void traiter_balise(int) override {
    if (enregistrer) appels.push_back("B:" + std::string(etat_.jeton_courant.vue()));
    const std::string nom = minuscules(etat_.jeton_courant.vue());
    etat_.texte_stylable =
        !(nom.starts_with("<title") || nom.starts_with("<textarea") || nom.starts_with("<option"));
    if (sur_balise) sur_balise(etat_);
  }

  std::string lire_regles_css(const std::string& bloc) override {
    if (enregistrer) appels.push_back("S:" + bloc);
    return reponse_css ? reponse_css(bloc) : bloc;
  }

  void afficher_progression_page(int valeur, const std::string& libelle) override {
    progressions.emplace_back(valeur, libelle);
  }

 private:
  EtatBalayage& etat_;
};

}  // namespace cassora::test
