// Test scaffolding for the tag handling: a page table of two pages (one in
// the site root, one a folder deep), the per-page reset, and a scan of a
// small page through the real scanner with a handler that sends tags to the
// real tag handler and records every run of text with its formatting.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/core/preferences.h"
#include "engine/balayage.h"
#include "engine/balise.h"
#include "engine/format.h"
#include "engine/passe_page.h"
#include "engine/reinitialisation.h"
#include "engine/style_liens.h"
#include "site/core/analyse_programme.h"
#include "site/core/pages.h"
#include "styles/style.h"

namespace cassora::test {

// One run of text as the scan handed it on.
struct RunVu {
  std::string texte;
  fiche_format format;       // format_texte when the run came
  bool dans_lien = false;    // inside a link
  fiche_format format_lien;  // the composed link record (links only)
};

class GestionnaireBalises : public GestionnaireJetons {
 public:
  std::vector<RunVu> runs;

  void traiter_texte(int) override {
    RunVu run;
    run.texte = etat_balayage().jeton_courant.vue();
    run.format = etat_format().format_texte;
    run.dans_lien = etat_format().dans_lien;
    if (run.dans_lien) run.format_lien = composer_style_lien(etat_format());
    runs.push_back(std::move(run));
  }
  void traiter_balise(int numero_page) override {
    cassora::traiter_balise(projet_analyse_programme(), page_analyse_programme(), numero_page);
  }
  std::string lire_regles_css(const std::string& bloc) override { return bloc; }
  void afficher_progression_page(int, const std::string&) override {}
};

class BaliseTest : public ::testing::Test {
 protected:
  static constexpr int page_racine = 0;
  static constexpr int page_sous_dossier = 1;

  void SetUp() override {
    auto& pages = etat_pages();
    pages.tableau_pages.assign(2, fiche_page{});
    pages.tableau_pages[0].nom_page = "index.htm";
    pages.tableau_pages[1].nom_page = "sub/page.htm";
    pages.tableau_pages[1].profondeur_dossier = 1;
    etat_projet() = EtatProjet{};
    preferences().lien_badge_autorise = true;
    EtatPassePage& page = etat_passe_page();
    page.page_xhtml = true;
    page.badge_present = false;
    page.texte_page.clear();
    etat_balayage().passe_apercu = false;
    etat_format().selecteurs_classes.vider();
    etat_format().dans_table = false;
    etat_styles().dico_styles.vider();
    etat_styles().cle_style_principal.clear();
    reinitialiser_etat_page(projet_analyse_programme(), page_analyse_programme());
  }

  // Scans the page as it stands after the reset (call reinitialiser_etat_page
  // first to start a new page); answers the page output.
  std::string balayer(std::string_view page, int numero_page = page_racine) {
    gestionnaire = GestionnaireBalises{};
    EXPECT_TRUE(balayer_page(etat_balayage(), page, numero_page, gestionnaire));
    return texte_sortie(etat_balayage());
  }

  // A new page, then its scan.
  std::string analyser(std::string_view page, int numero_page = page_racine) {
    reinitialiser_etat_page(projet_analyse_programme(), page_analyse_programme());
    return balayer(page, numero_page);
  }

  const RunVu& run(std::size_t i) const { return gestionnaire.runs.at(i); }

  GestionnaireBalises gestionnaire;
};

// A record with the given formatting fields (the others empty).
inline fiche_format fiche(std::string couleur, std::string graisse = {}, std::string taille = {}) {
  fiche_format f;
  f.couleur_texte = std::move(couleur);
  f.graisse = std::move(graisse);
  f.taille_police = std::move(taille);
  return f;
}

}  // namespace cassora::test
