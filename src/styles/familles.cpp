// Families of identical styles, the main-style choice and the sibling map.
//
// Helper verbs: `lire_*` parse a marker; `marquer_*` / `regrouper_*` write
// markers and reorder the registry; `choisir_*` / `associer_*` set the
// main-style key and the sibling map.
#include "styles/familles.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "styles/listes_styles.h"
#include "styles/outils_texte.h"
#include "styles/valeurs_css.h"

namespace cassora {

std::string cle_famille(const style& s) {
  std::string cle;
  cle.reserve(s.T640.size() + s.POLICE.size() + s.CUMULGISC.size() + s.GRAS.size() +
              s.ITALIQUE.size() + s.SOULIGNE.size() + s.COULEUR.size() + s.COULEUR_BG.size());
  for (const std::string* champ : {&s.T640, &s.POLICE, &s.CUMULGISC, &s.GRAS, &s.ITALIQUE,
                                   &s.SOULIGNE, &s.COULEUR, &s.COULEUR_BG})
    cle += *champ;
  for (char& c : cle) c = minuscule_ascii(c);
  return cle;
}

bool textes_differents(std::string_view a, std::string_view b) noexcept { return a != b; }

// ---- Markers -----------------------------------------------------------------

fiche_famille lire_famille_style(std::string_view texte) {
  fiche_famille fiche;
  if (texte.empty()) return fiche;
  // The text is cut at each "**"; what follows the last marker is a field
  // too, so that a marker without any "**" still gives its kind.
  std::vector<std::string_view> champs;
  for (auto p = texte.find(marqueur_liste); p != std::string_view::npos;
       p = texte.find(marqueur_liste)) {
    champs.push_back(texte.substr(0, p));
    texte.remove_prefix(p + marqueur_liste.size());
  }
  champs.push_back(texte);
  const auto champ = [&](std::size_t i) {
    return i < champs.size() ? std::string(champs[i]) : std::string();
  };
  fiche.genre_famille = champs[0] == "M" ? GenreFamille::maitre : GenreFamille::frere;
  fiche.style_maitre = champ(1);
  fiche.volume_famille = champ(2);
  fiche.nom_interface_famille = champ(3);
  return fiche;
}

const fiche_famille& lire_repere_famille(EtatFamilles& familles, const style& s) {
  auto& repere = familles.repere_famille;
  repere = lire_famille_style(s.STYLEFREREPERE);
  return repere;
}

// ---- Family rebuild ----------------------------------------------------------

void marquer_famille_styles(EtatStyles& styles, std::string_view liste) {
  auto& registre = styles.dico_styles;
  std::vector<ref_style> membres;
  for (const auto& nom : decouper_liste_etoiles(liste))
    if (auto fiche = registre.trouver(nom)) membres.push_back(std::move(fiche));
  if (membres.empty()) return;

  double total = 0;
  double plus_grand = 0;
  const style* maitre = membres.front().get();
  std::string nom_famille;
  for (const auto& membre : membres) {
    const std::string nom_propre = textes_differents(membre->FAUX_NOM_INTERFACE, membre->NOM)
                                       ? membre->FAUX_NOM_INTERFACE
                                       : std::string();
    total += membre->VOLUMEOCTETS;
    if (membre->VOLUMEOCTETS > plus_grand) {
      if (!nom_propre.empty()) nom_famille = nom_propre;
      plus_grand = membre->VOLUMEOCTETS;
      maitre = membre.get();
    }
    if (nom_famille.empty()) nom_famille = nom_propre;
  }
  if (nom_famille.empty()) nom_famille = maitre->FAUX_NOM_INTERFACE;

  std::string suite = std::string(marqueur_liste) + maitre->NOM;
  suite += marqueur_liste;
  suite += ecrire_nombre_css(total);
  suite += marqueur_liste;
  suite += nom_famille;
  suite += marqueur_liste;
  for (const auto& membre : membres) {
    membre->STYLEFREREPERE = (membre.get() == maitre ? "M" : "S") + suite;
    registre.deplacer_a_la_fin(membre->NOM);
  }
}

void regrouper_familles_styles(EtatStyles& styles, EtatFamilles& familles) {
  const auto& registre = styles.dico_styles;

  // One entry per family key: its members in registry order and the
  // position of its last member, which orders the families below.
  struct Famille {
    std::string liste;  // members' NOMs, each followed by "**"
    std::size_t membres = 0;
    std::size_t position_dernier = 0;
    bool utilisee = false;  // some member carries text
  };
  std::vector<Famille> ordre;
  std::unordered_map<std::string, std::size_t> par_cle;
  par_cle.reserve(registre.size());

  std::size_t position = 0;
  for (const auto& entree : registre) {
    style& s = *entree.fiche;
    s.STYLEFREREPERE.clear();
    auto [it, nouvelle] = par_cle.try_emplace(cle_famille(s), ordre.size());
    if (nouvelle) ordre.emplace_back();
    Famille& famille = ordre[it->second];
    famille.liste += s.NOM;
    famille.liste += marqueur_liste;
    ++famille.membres;
    famille.position_dernier = position++;
    if (s.VOLUMEOCTETS > 0) famille.utilisee = true;
  }
  // Distinct formattings among the styles that carry text: styles that only
  // a preview pass or a former project's sheet made do not count, so a site
  // without styled text counts none.
  familles.nombre_styles_distincts = static_cast<std::size_t>(
      std::count_if(ordre.begin(), ordre.end(), [](const Famille& f) { return f.utilisee; }));

  std::vector<const Famille*> a_marquer;
  for (const auto& famille : ordre)
    if (famille.membres >= 2) a_marquer.push_back(&famille);
  std::sort(a_marquer.begin(), a_marquer.end(), [](const Famille* a, const Famille* b) {
    return a->position_dernier < b->position_dernier;
  });
  for (const Famille* famille : a_marquer) marquer_famille_styles(styles, famille->liste);
}

// ---- Main style ----------------------------------------------------------------

namespace {

// A volume as a whole number (volumes are counts of characters).
double volume_entier(double volume) { return std::nearbyint(volume); }

// A style can become the body rule only when the body can carry it without
// changing how other text looks: a decoration set on the body underlines (or
// strikes) every piece of text inside it, whatever the children say, and the
// body rule carries no background, so the unwrapped runs would lose theirs.
bool peut_etre_principal(const style& s) {
  const bool sans_decoration = s.SOULIGNE.empty() || egal_sans_casse(s.SOULIGNE, "none");
  const bool sans_fond = s.COULEUR_BG.empty() || egal_sans_casse(s.COULEUR_BG, "transparent");
  return sans_decoration && sans_fond;
}

}  // namespace

void choisir_style_principal(EtatStyles& etat, EtatFamilles& familles) {
  double meilleur_poids = 0;
  bool choisi = false;
  std::string ancien_porteur;  // NOM of the style holding ".MainStyle"

  for (const auto& entree : etat.dico_styles) {
    const style& s = *entree.fiche;
    if (!(s.VOLUMEOCTETS > 0) || !s.CUMULGISC.empty()) continue;  // unused or link style
    if (!peut_etre_principal(s)) continue;
    const fiche_famille& famille = lire_repere_famille(familles, s);
    const bool en_famille = famille.genre_famille != GenreFamille::aucune;
    const double poids = volume_entier(
        en_famille ? lire_nombre_css(famille.volume_famille).value_or(0) : s.VOLUMEOCTETS);
    if (s.FAUX_NOM_INTERFACE == nom_style_principal) ancien_porteur = s.NOM;
    if (poids > meilleur_poids) {
      meilleur_poids = poids;
      etat.cle_style_principal = en_famille ? famille.style_maitre : s.NOM;
      choisi = true;
    }
  }
  // No used text style left: no main style (a key kept from an earlier choice
  // would give the body a style that no longer carries text at save).
  if (!choisi) {
    etat.cle_style_principal.clear();
    return;
  }

  if (ancien_porteur.empty() || ancien_porteur == etat.cle_style_principal) return;
  if (const auto ancien = etat.dico_styles.trouver(ancien_porteur))
    ancien->FAUX_NOM_INTERFACE = ancien->NOM;
  if (const auto nouveau = etat.dico_styles.trouver(etat.cle_style_principal))
    nouveau->FAUX_NOM_INTERFACE = std::string(nom_style_principal);
}

void associer_freres_au_maitre(EtatStyles& etat, EtatFamilles& familles) {
  auto& freres = familles.dico_styles_freres;
  freres.clear();
  const auto sans_point = [](std::string_view nom) {
    if (!nom.empty()) nom.remove_prefix(1);
    return std::string(nom);
  };
  for (const auto& entree : etat.dico_styles) {
    const style& s = *entree.fiche;
    const fiche_famille& famille = lire_repere_famille(familles, s);
    if (famille.genre_famille != GenreFamille::frere) continue;
    freres.insert_or_assign(sans_point(s.NOM), sans_point(famille.style_maitre));
    if (s.NOM == etat.cle_style_principal) etat.cle_style_principal = famille.style_maitre;
  }
}

}  // namespace cassora
