// The rules of the preview's live style sheet (see regles_feuille.h).
#include "localmode/core/regles_feuille.h"

#include <array>

#include "site/core/analyse_programme.h"
#include "styles/listes_styles.h"
#include "styles/outils_texte.h"
#include "styles/tables_voisines.h"
#include "views/core/etat_vues.h"

namespace cassora {

namespace {

// Compared byte for byte with COULEUR_BG: another spelling, or an empty value, counts as a
// background of its own.
constexpr std::string_view transparent = "transparent";

// The four state rules of a link style, in order of addition: pseudo-class,
// then the entries of its colour, weight, style and decoration.
struct EtatRegle {
  // The numbers index the 16 values that CUMULGISC splits into; pseudo is appended to the style's
  // key as it stands.
  const char* pseudo;
  std::size_t couleur, graisse, style, decoration;
};
// Entries 0 to 11 are weight, style and decoration triples for link, active, hover and visited; 12
// to 15 are the colours, in another order: active, hover, link, visited.
constexpr std::array<EtatRegle, 4> etats_regles{{{":visited", 15, 9, 10, 11},
                                                 {":active", 12, 3, 4, 5},
                                                 {":link", 14, 0, 1, 2},
                                                 {":hover", 13, 6, 7, 8}}};

std::string fond(std::string_view couleur) {
  std::string texte = "background:";
  texte += couleur;
  return texte;
}

// The background text of one style in a highlight (-1) or of its own (0).
std::string texte_fond(const style& s, std::int16_t mode, const fiche_element& element) {
  // The style's own colour wins in both modes, so a checked element's colour shows only through a
  // transparent style. The result is never empty, which lets the caller tell a known style from an
  // unknown one.
  if (s.COULEUR_BG != transparent) return fond(s.COULEUR_BG);
  if (mode == -1 && element.element_coche != 0) return fond(element.couleur_element);
  return fond(transparent);
}

bool lien_connu(const std::string& cle) {
  std::string c = cle;
  return est_style_lien(etat_styles(), c);
}

void ajouter(std::vector<RegleCss>& regles, std::vector<RegleCss>&& autres) {
  for (RegleCss& r : autres) regles.push_back(std::move(r));
}

}  // namespace

std::vector<RegleCss> regles_style(const style& s, const std::string& cle, bool lien,
                                   std::int32_t groupe) {
  std::vector<RegleCss> regles;
  // A transparent background is left out rather than written, so the full rules set nothing
  // against a highlight on the same selector.
  const std::string fond_style = s.COULEUR_BG == transparent ? "" : ";background:" + s.COULEUR_BG;
  if (!lien) {
    regles.push_back({cle,
                      "color:" + s.COULEUR + ";font-family:" + s.POLICE +
                          ";font-weight:" + s.GRAS + ";font-style:" + s.ITALIQUE +
                          ";text-decoration:" + s.SOULIGNE + ";font-size:" + s.T640 + fond_style,
                      false, groupe});
    return regles;
  }
  const auto v = decouper_etats_lien(s.CUMULGISC);
  const std::string base = ";font-family:" + s.POLICE + ";font-size:" + s.T640 + fond_style;
  // With v[13] equal to "#FF0000", the key ".style7" gets a ".style7:hover" rule holding
  // "color:#ff0000".
  for (const EtatRegle& e : etats_regles)
    regles.push_back({cle + e.pseudo,
                      base + ";color:" + minuscules(v[e.couleur]) +
                          "; font-weight: " + v[e.graisse] + " ; font-style: " + v[e.style] +
                          "; text-decoration:" + v[e.decoration],
                      false, groupe});
  return regles;
}

std::vector<RegleCss> regles_dynamiques(std::int16_t mode, EtatVues& vues, bool mode_local) {
  std::vector<RegleCss> regles;
  const RegistreStyles& registre = etat_styles().dico_styles;
  const auto& page = tables_page_locale().dico_styles_page;
  std::int32_t groupe = 0;

  if (mode == -1 || mode == 0) {
    for (const auto& [libelle, index] : vues.dico_elements) {
      if (index < 0 || static_cast<std::size_t>(index) >= vues.tableau_elements.size()) continue;
      // Set only after the index check, so an index out of range leaves the previous element in
      // the record.
      vues.element_courant = vues.tableau_elements[static_cast<std::size_t>(index)];
      const fiche_element& element = vues.element_courant;
      for (std::string nom : decouper_liste_etoiles(element.styles_element)) {
        const std::string selecteur = nom.starts_with('.') ? nom : "." + nom;
        // A name that no style carries has no background to show.
        std::string texte;
        if (const ref_style s = registre.trouver(selecteur)) texte = texte_fond(*s, mode, element);
        // In a highlight, the page's style replaces the site style's text for the same selector. A
        // null entry gives "background:", which is not empty, so its rule is still added.
        if (mode == -1) {
          if (const auto it = page.find(selecteur); it != page.end())
            texte = it->second ? texte_fond(*it->second, mode, element) : fond("");
        }
        if (texte.empty()) continue;
        ++groupe;
        // Only a highlight is spread over a link's four states, under one group number; in mode 0
        // a link gets one plain rule, like a text style.
        if (mode == -1 && lien_connu(selecteur)) {
          for (const EtatRegle& e : etats_regles)
            regles.push_back({selecteur + e.pseudo, texte, false, groupe});
        } else {
          regles.push_back({selecteur, texte, true, groupe});
        }
      }
    }
  }

  // The numbers go on from the backgrounds, one per style, so a failing rule cannot drop another
  // style's rules.
  for (const auto& entree : registre)
    ajouter(regles, regles_style(*entree.fiche, entree.cle, lien_connu(entree.cle), ++groupe));
  if (mode_local) {
    for (const auto& [cle, s] : page)
      ajouter(regles, regles_style(s ? *s : style{}, cle, lien_connu(cle), ++groupe));
  }
  return regles;
}

std::vector<RegleCss> regles_locales(std::int16_t option,
                                     const dictionnaire<ref_style>& provisoires) {
  std::vector<RegleCss> regles;
  std::int32_t groupe = 0;
  for (const auto& [cle, s] : tables_page_locale().dico_styles_page)
    ajouter(regles, regles_style(s ? *s : style{}, cle, lien_connu(cle), ++groupe));
  // Temporary styles are judged by their own CUMULGISC, not by the site's tables; a null one is
  // written as a default text style. Group numbers continue from the page's styles.
  if (option == 2) {
    // A temporary link style shows its four states during the session.
    for (const auto& [cle, s] : provisoires)
      ajouter(regles,
              regles_style(s ? *s : style{}, cle, s && !s->CUMULGISC.empty(), ++groupe));
  }
  return regles;
}

}  // namespace cassora
