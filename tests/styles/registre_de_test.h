// Test helpers for the tests that work on styles (families, sheet, body rule,
// property changes, the elements of the styles list): a fixture that starts
// from an empty style model, and short ways to make and register styles.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "site/core/analyse_programme.h"
#include "styles/familles.h"
#include "styles/style.h"
#include "styles/tables_voisines.h"

namespace cassora::test {

// The values of a text style, in the order the sheet writes them.
struct Valeurs {
  std::string T640 = "12pt";
  std::string GRAS = "normal";
  std::string ITALIQUE = "normal";
  std::string SOULIGNE = "none";
  std::string POLICE = "arial";
  std::string COULEUR = "#000000";
  std::string COULEUR_BG = "transparent";
};

// A text style record (not registered) with the values.
inline style style_valeurs(const std::string& nom, double volume, const Valeurs& v = {}) {
  style s;
  s.NOM = nom;
  s.VOLUMEOCTETS = volume;
  s.T640 = v.T640;
  s.GRAS = v.GRAS;
  s.ITALIQUE = v.ITALIQUE;
  s.SOULIGNE = v.SOULIGNE;
  s.POLICE = v.POLICE;
  s.COULEUR = v.COULEUR;
  s.COULEUR_BG = v.COULEUR_BG;
  return s;
}

// Lines joined with CRLF, each line ended by it (the sheet's form).
inline std::string lignes(std::initializer_list<std::string_view> liste) {
  std::string texte;
  for (const auto ligne : liste) {
    texte += ligne;
    texte += "\r\n";
  }
  return texte;
}

class ModeleStylesTest : public ::testing::Test {
 protected:
  void SetUp() override { vider_modele(); }
  void TearDown() override { vider_modele(); }

  static void vider_modele() {
    etat_styles() = EtatStyles{};
    etat_familles() = EtatFamilles{};
    tables_page_locale() = TablesPageLocale{};
    tables_polices() = TablesPolices{};
  }

  // Registers a text style at the end of dico_styles.
  static ref_style ajouter(const std::string& nom, double volume, const Valeurs& v = {},
                           const std::string& nom_interface = {}) {
    auto s = std::make_shared<style>(style_valeurs(nom, volume, v));
    s->FAUX_NOM_INTERFACE = nom_interface;
    etat_styles().dico_styles.ajouter_a_la_fin(nom, s);
    return s;
  }

  // Registers a link style: the text values stay empty, the 16 state
  // values go into CUMULGISC.
  static ref_style ajouter_lien(const std::string& nom, double volume,
                                const std::vector<std::string>& etats, const Valeurs& v = {}) {
    auto s = ajouter(nom, volume, v);
    s->COULEUR.clear();
    s->GRAS.clear();
    s->ITALIQUE.clear();
    s->SOULIGNE.clear();
    for (const auto& e : etats) s->CUMULGISC += e + "**";
    return s;
  }

  static std::vector<std::string> ordre() { return etat_styles().dico_styles.cles(); }
  static style& fiche(const std::string& cle) { return *etat_styles().dico_styles.trouver(cle); }
};

}  // namespace cassora::test
