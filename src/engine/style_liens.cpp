// Link styling. See style_liens.h.
//
// Helper verbs: appliquer_ (merge a rule into the page's link formatting),
// composer_ (build the record of a link run).
#include "engine/style_liens.h"

#include <array>
#include <optional>
#include <string_view>

#include "engine/attributs_balise.h"
#include "engine/balayage.h"
#include "engine/balise.h"
#include "engine/page_analyse.h"
#include "styles/listes_styles.h"
#include "styles/style.h"

namespace cassora {

namespace {

using ListeEtats = std::array<std::string, nombre_etats_lien>;

// Entries of the link-state list by property.
constexpr std::array<std::size_t, 4> entrees_graisse = {0, 3, 6, 9};
constexpr std::array<std::size_t, 4> entrees_style = {1, 4, 7, 10};
constexpr std::array<std::size_t, 4> entrees_decoration = {2, 5, 8, 11};
constexpr std::array<std::size_t, 4> entrees_couleur = {12, 13, 14, 15};

using VuesEtats = std::array<std::string_view, nombre_etats_lien>;

template <class Liste>
void remplir(Liste& liste, const std::array<std::size_t, 4>& entrees, const std::string& valeur) {
  if (valeur.empty()) return;
  for (const std::size_t i : entrees) liste[i] = valeur;
}

// Each set entry of `par` replaces the same entry of the page's list.
void fusionner_etats(fiche_format& page, const ListeEtats& par) {
  ListeEtats etats = decouper_etats_lien(page.etats_lien);
  for (std::size_t i = 0; i < nombre_etats_lien; ++i)
    if (!par[i].empty()) etats[i] = par[i];
  page.etats_lien = joindre_etats_lien(etats);
}

}  // namespace

void vider_format_lien_courant(EtatFormat& etat) {
  vider_fiche(etat.format_lien_courant);  // the fields keep their room
  for (const numero_propriete n : proprietes_lien) pile_lien(etat, n).clear();
}

void appliquer_regle_lien(EtatFormat& etat, const fiche_format& regle) {
  fiche_format& page = etat.format_lien_page;
  if (!regle.taille_police.empty()) page.taille_police = regle.taille_police;
  if (!regle.famille_police.empty()) page.famille_police = regle.famille_police;
  if (regle.etats_lien.empty()) return;
  fusionner_etats(page, decouper_etats_lien(regle.etats_lien));
}

void appliquer_regle_texte_lien(EtatFormat& etat, const fiche_format& regle) {
  fiche_format& page = etat.format_lien_page;
  if (!regle.taille_police.empty()) page.taille_police = regle.taille_police;
  if (!regle.couleur_fond.empty()) page.couleur_fond = regle.couleur_fond;
  if (!regle.famille_police.empty()) page.famille_police = regle.famille_police;
  ListeEtats liste;
  remplir(liste, entrees_graisse, regle.graisse);
  remplir(liste, entrees_style, regle.style_police);
  remplir(liste, entrees_couleur, regle.couleur_texte);
  remplir(liste, entrees_decoration, regle.decoration);
  fusionner_etats(page, liste);
}

void traiter_lien(const EtatStyles& styles, PageAnalyse& page) {
  EtatFormat& format = page.format;
  const std::string_view jeton = page.balayage.jeton_courant.vue();
  vider_format_lien_courant(format);
  const PositionsAttributs attributs = reperer_attributs(jeton);
  // An anchor without a reference is not a link.
  if (attributs.href == std::string::npos) return;
  format.dans_lien = true;

  // The rules are read in place: merging them changes only the page's link
  // formatting, never the registries they stand in.
  const fiche_format* regle_a = format.selecteurs_liens.trouver("a");

  // The class: one of the program's own styles gives its size, family and
  // link-state list. Any other class stays in the tag (a script or the
  // page's layout may use it); its rules reach the link by their usual keys:
  // a link rule "a.c:hover" under ".c", a text rule "a.c" or ".c".
  std::optional<fiche_format> regle_style;  // made only for such a class
  const fiche_format* regle_classe_lien = nullptr;
  const fiche_format* regle_classe_texte = nullptr;
  if (const std::size_t p = attributs.classe; p != std::string::npos) {
    const std::string classe = valeur_attribut(jeton, p);
    if (existe_style(styles, classe)) {
      if (const ref_style s = styles.dico_styles.trouver("." + classe)) {
        regle_style.emplace();
        regle_style->taille_police = s->T640;
        regle_style->famille_police = s->POLICE;
        regle_style->etats_lien = s->CUMULGISC;
        regle_classe_lien = &*regle_style;
      }
    } else {
      page.attributs.classe_lien_traitee = true;
      regle_classe_lien = format.selecteurs_liens.trouver("." + classe);
      regle_classe_texte = format.selecteurs_classes.trouver("a." + classe);
      if (!regle_classe_texte) regle_classe_texte = format.selecteurs_classes.trouver("." + classe);
    }
  }

  // The link's id stays in the tag; an id rule is merged last.
  const fiche_format* regle_id = nullptr;
  if (const std::size_t p = attributs.id; p != std::string::npos) {
    const std::string id = valeur_attribut(jeton, p);
    regle_id = format.selecteurs_id.trouver("#" + id);
  }

  if (regle_a) appliquer_regle_lien(format, *regle_a);
  if (regle_classe_texte) appliquer_regle_texte_lien(format, *regle_classe_texte);
  if (regle_classe_lien) appliquer_regle_lien(format, *regle_classe_lien);
  if (regle_id) appliquer_regle_texte_lien(format, *regle_id);
}

fiche_format composer_style_lien(const EtatFormat& format) {
  fiche_format resultat;
  composer_style_lien(format, resultat);
  return resultat;
}

void composer_style_lien(const EtatFormat& format, fiche_format& resultat) {
  const fiche_format& page = format.format_lien_page;
  const fiche_format& texte = format.format_texte;
  const fiche_format& courant = format.format_lien_courant;

  // The record is mostly the caller's, reused from run to run: its fields
  // are written over (the same values come back, or values of the same
  // length), the link-state list last of all.
  resultat.drapeau_format = false;
  resultat.selecteur.clear();
  resultat.couleur_texte.clear();
  resultat.graisse.clear();
  resultat.style_police.clear();
  resultat.decoration.clear();
  // What was set inside the link applies to all four states.
  const auto lien_page_ou_texte = [](const std::string& lien, const std::string& de_page,
                                     const std::string& de_texte) -> const std::string& {
    if (!lien.empty()) return lien;
    return de_page.empty() ? de_texte : de_page;
  };
  ecrire_champ(resultat.taille_police,
               lien_page_ou_texte(courant.taille_police, page.taille_police, texte.taille_police));
  ecrire_champ(
      resultat.famille_police,
      lien_page_ou_texte(courant.famille_police, page.famille_police, texte.famille_police));
  ecrire_champ(resultat.couleur_fond,
               lien_page_ou_texte(courant.couleur_fond, page.couleur_fond, texte.couleur_fond));

  // The list is composed as views into the records its values come from,
  // then written once, each entry set once (no list to clear first). The
  // weight and style the link inherits from the text around it, unless a
  // rule gave links their own; a decoration no rule gave is "underline".
  const std::string_view graisse =
      texte.graisse.empty() ? format.defauts.graisse_defaut : texte.graisse;
  const std::string_view style =
      texte.style_police.empty() ? format.defauts.style_police_defaut : texte.style_police;
  // A page's own link record seldom changes: its list is split once on
  // each thread rather than for every link run.
  thread_local DecoupeEtatsLien decoupe_page;
  const VuesEtats& etats_page = decoupe_page.vues(page.etats_lien);
  const auto page_ou = [](std::string_view propre, std::string_view sinon) {
    return propre.empty() ? sinon : propre;
  };
  VuesEtats liste;
  for (std::size_t e = 0; e < 12; e += 3) {
    liste[e] = page_ou(etats_page[e], graisse);
    liste[e + 1] = page_ou(etats_page[e + 1], style);
    liste[e + 2] = page_ou(etats_page[e + 2], "underline");
  }
  for (std::size_t i = 12; i < nombre_etats_lien; ++i) liste[i] = etats_page[i];

  remplir(liste, entrees_graisse, courant.graisse);
  remplir(liste, entrees_style, courant.style_police);
  remplir(liste, entrees_decoration, courant.decoration);
  remplir(liste, entrees_couleur, courant.couleur_texte);

  joindre_etats_lien(resultat.etats_lien, liste);
}

}  // namespace cassora
