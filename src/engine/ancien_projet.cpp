// The style sheet of a former project, read back into styles. See
// ancien_projet.h.
//
// Helper verbs: `lire_` read a sheet or a piece of it; `completer_` fill a
// record from the base values; `creer_` / `enregistrer_` add styles.
#include "engine/ancien_projet.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>

#include "engine/page_analyse.h"
#include "engine/projet_analyse.h"
#include "engine/regles_css.h"
#include "styles/familles.h"
#include "styles/outils_texte.h"
#include "styles/regle_body.h"
#include "styles/tailles_relatives.h"

namespace cassora {

namespace {

constexpr std::size_t npos = std::string_view::npos;

// The empty values of the link-state pieces: three values for the weight,
// style and decoration of a state, one for its colour. Kept in this form so
// that a joined list always has its sixteen values at their places, also
// before the four rules of a link style have all been read.
constexpr std::string_view segment_vide_etat = "******";
constexpr std::string_view segment_vide_couleur = "**";

void vider_segments(std::array<std::string, 8>& segments) {
  for (std::size_t i = 0; i < 4; ++i) segments[i] = segment_vide_etat;
  for (std::size_t i = 4; i < 8; ++i) segments[i] = segment_vide_couleur;
}

// A background left empty (or blank) by the sheet is transparent.
std::string fond_ou_transparent(const std::string& couleur_fond) {
  return rogner(couleur_fond).empty() ? std::string("transparent") : couleur_fond;
}

// The declarations of the first rule whose selectors start with `motif`
// (letter case ignored): its block from the "{" after the motif through the
// "}" after that, read without cutting anything.
std::optional<fiche_declaration> lire_bloc_apres(EtatValeursCss& valeurs_css,
                                                 const PageAnalyse& page, std::string_view texte,
                                                 std::string_view motif) {
  const std::size_t position = chercher_sans_casse(texte, motif);
  if (position == npos) return std::nullopt;
  const std::size_t ouvrante = texte.find('{', position + motif.size());
  if (ouvrante == npos) return std::nullopt;
  const std::size_t fermante = texte.find('}', ouvrante + 1);
  if (fermante == npos) return std::nullopt;
  return analyser_declarations(valeurs_css, page, texte.substr(ouvrante, fermante + 1 - ouvrante),
                               false, 0, '{');
}

// The class registry's record of a style: its values as they stand.
fiche_format fiche_de_style(const style& s) {
  fiche_format fiche;
  fiche.famille_police = s.POLICE;
  fiche.couleur_texte = s.COULEUR;
  fiche.couleur_fond = s.COULEUR_BG;
  fiche.graisse = s.GRAS;
  fiche.style_police = s.ITALIQUE;
  fiche.decoration = s.SOULIGNE;
  fiche.etats_lien = s.CUMULGISC;
  fiche.taille_police = s.T640;
  return fiche;
}

// A class rule: a new style completed from the base values. A class that
// the sheet already gave a style (a sheet edited by hand that repeats a
// rule, or puts it after the pseudo-class rules of its link style) keeps its
// record and place; the later rule's own declarations win, as in CSS.
void creer_style_classe(ProjetAnalyse& projet, const std::string& cle,
                        fiche_format& format_declare) {
  const fiche_format declare = format_declare;
  format_declare = completer_par_regles_base(projet.ancien_projet, true, format_declare);
  const fiche_format& f = format_declare;
  auto& styles = projet.styles.dico_styles;
  if (const ref_style existant = styles.trouver(cle)) {
    if (!declare.graisse.empty()) existant->GRAS = declare.graisse;
    if (!declare.style_police.empty()) existant->ITALIQUE = declare.style_police;
    if (!declare.decoration.empty()) existant->SOULIGNE = declare.decoration;
    if (!declare.taille_police.empty()) existant->T640 = declare.taille_police;
    if (!declare.famille_police.empty()) existant->POLICE = declare.famille_police;
    if (!declare.couleur_texte.empty()) existant->COULEUR = majuscules(declare.couleur_texte);
    if (!rogner(declare.couleur_fond).empty()) existant->COULEUR_BG = declare.couleur_fond;
    return;
  }
  auto s = std::make_shared<style>();
  s->NOM = cle;
  s->GRAS = f.graisse;
  s->ITALIQUE = f.style_police;
  s->SOULIGNE = f.decoration;
  s->T640 = f.taille_police;
  s->POLICE = f.famille_police;
  s->COULEUR = majuscules(f.couleur_texte);
  s->COULEUR_BG = fond_ou_transparent(f.couleur_fond);
  s->NOUVEAU = false;
  styles.ajouter_a_la_fin(cle, std::move(s));
}

// The body rule: the main style, which also becomes the page defaults. A
// sheet with a body size rule of its own comes here twice.
void creer_style_body(ProjetAnalyse& projet, EtatFormat& format, const fiche_format& f) {
  auto& etat = projet.ancien_projet;
  etat.feuille_avec_body = true;
  if (!etat.style_principal) etat.style_principal = std::make_shared<style>();
  style& p = *etat.style_principal;
  p.COULEUR_BG = f.couleur_fond.empty() ? std::string("transparent") : f.couleur_fond;
  if (!f.couleur_texte.empty()) p.COULEUR = majuscules(f.couleur_texte);
  if (!f.graisse.empty()) p.GRAS = f.graisse;
  if (!f.style_police.empty()) p.ITALIQUE = f.style_police;
  if (!f.decoration.empty()) p.SOULIGNE = f.decoration;
  if (!f.taille_police.empty()) p.T640 = f.taille_police;
  if (!f.famille_police.empty()) p.POLICE = f.famille_police;
  p.CUMULGISC.clear();
  p.PAGES_01_HTML.clear();
  p.VOLUMEOCTETS = 0;
  p.NOUVEAU = false;
  appliquer_style_body(projet.regles_css, format, p);
}

// A pseudo-class rule of a link style: one state's values into the pieces,
// then the style under the key takes the whole list and moves last.
void creer_style_lien(ProjetAnalyse& projet, const std::string& cle, std::string_view pseudo_classe,
                      fiche_format& format_declare) {
  format_declare = completer_par_regles_base(projet.ancien_projet, false, format_declare);
  const fiche_format& f = format_declare;
  auto& segments = projet.ancien_projet.segments_etats_lien;
  const std::string valeurs = f.graisse + "**" + f.style_police + "**" + f.decoration + "**";
  const std::string couleur = f.couleur_texte + "**";
  if (pseudo_classe == "link") {
    segments[0] = valeurs;
    segments[6] = couleur;
  } else if (pseudo_classe == "active") {
    segments[1] = valeurs;
    segments[4] = couleur;
  } else if (pseudo_classe == "hover") {
    segments[2] = valeurs;
    segments[5] = couleur;
  } else if (pseudo_classe == "visited") {
    segments[3] = valeurs;
    segments[7] = couleur;
  }
  std::string liste;
  for (const std::string& segment : segments) liste += segment;

  auto& styles = projet.styles.dico_styles;
  if (ref_style existant = styles.trouver(cle)) {
    existant->CUMULGISC = liste;
    styles.retirer(cle);
    styles.ajouter_a_la_fin(cle, std::move(existant));
    return;
  }
  auto s = std::make_shared<style>();
  s->NOM = cle;
  s->CUMULGISC = liste;
  s->T640 = f.taille_police;
  s->POLICE = f.famille_police;
  s->COULEUR_BG = fond_ou_transparent(f.couleur_fond);
  s->NOUVEAU = false;
  styles.ajouter_a_la_fin(cle, std::move(s));
}

}  // namespace

void reinitialiser_ancien_projet(EtatAncienProjet& etat) {
  etat.format_regles_base = {};
  vider_segments(etat.segments_etats_lien);
  etat.style_principal.reset();
  etat.feuille_avec_body = false;
}

void lire_ancienne_feuille(ProjetAnalyse& projet, PageAnalyse& page) {
  const std::string& chemin = projet.projet.chemin_ancienne_feuille;
  std::ifstream fichier(chemin, std::ios::binary);
  if (!fichier) throw std::runtime_error("cannot open the former style sheet: " + chemin);
  std::string texte{std::istreambuf_iterator<char>(fichier), std::istreambuf_iterator<char>()};
  if (fichier.bad()) throw std::runtime_error("cannot read the former style sheet: " + chemin);
  lire_texte_ancienne_feuille(projet, page, texte);
}

void lire_texte_ancienne_feuille(ProjetAnalyse& projet, PageAnalyse& page, std::string_view texte) {
  // What an earlier run left (its main style above all) must not leak into
  // this one.
  reinitialiser_ancien_projet(projet.ancien_projet);
  const std::string_view feuille = rogner(texte);
  if (!feuille.empty()) {
    lire_regles_base(projet, page, feuille);
    lire_regles_css_mode(projet, page, feuille, ModeLecture::ancienne_feuille);
  }
  enregistrer_style_principal(projet);
  reconstruire_index_styles(projet.styles, [&page](const style& s) {
    page.format.selecteurs_classes.enregistrer(s.NOM, fiche_de_style(s));
  });
}

void lire_regles_base(ProjetAnalyse& projet, const PageAnalyse& page, std::string_view texte) {
  auto& base = projet.ancien_projet.format_regles_base;
  base = {};
  if (auto regle = lire_bloc_apres(projet.valeurs_css, page, texte, selecteurs_body))
    base = std::move(*regle);
  if (auto taille = lire_bloc_apres(projet.valeurs_css, page, texte, "body ")) {
    if (!taille->format_declare.taille_police.empty())
      base.format_declare.taille_police = taille->format_declare.taille_police;
  }
}

void enregistrer_style_principal(ProjetAnalyse& projet) {
  auto& etat = projet.ancien_projet;
  if (!etat.feuille_avec_body || !etat.style_principal) return;
  const ref_style& principal = etat.style_principal;
  principal->NOM = nouveau_nom_style(projet.styles);
  principal->FAUX_NOM_INTERFACE = std::string(nom_style_principal);
  projet.styles.cle_style_principal = principal->NOM;
  projet.styles.dico_styles.ajouter_a_la_fin(principal->NOM, principal);
}

fiche_format completer_par_regles_base(const EtatAncienProjet& ancien, bool regle_classe,
                                       const fiche_format& fiche) {
  const fiche_format& base = ancien.format_regles_base.format_declare;
  const auto pris = [](const std::string& propre, const std::string& de_base) {
    return propre.empty() ? de_base : propre;
  };
  fiche_format complet;
  complet.famille_police = pris(fiche.famille_police, base.famille_police);
  complet.taille_police = pris(fiche.taille_police, base.taille_police);
  complet.graisse = pris(fiche.graisse, base.graisse);
  complet.style_police = pris(fiche.style_police, base.style_police);
  complet.couleur_fond = pris(fiche.couleur_fond, base.couleur_fond);
  complet.couleur_texte = pris(fiche.couleur_texte, base.couleur_texte);
  complet.decoration =
      regle_classe ? pris(fiche.decoration, base.decoration) : pris(fiche.decoration, "underline");
  return complet;
}

namespace {

// Whether `selecteur` is one class, "." and a CSS name: letters, digits,
// "_", "-" and non-ASCII bytes, not starting with a digit nor with "-" and
// a digit. A class the program names is one; a sheet edited by hand may
// hold others (".a.b", ".x#y", ".1col"), which a style's key cannot stand
// for: the class the pages would get from it matches no rule.
bool classe_simple(std::string_view selecteur) {
  if (selecteur.size() < 2 || selecteur.front() != '.') return false;
  const std::string_view nom = selecteur.substr(1);
  const auto car_nom = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           c == '_' || c == '-' || static_cast<unsigned char>(c) >= 0x80;
  };
  const auto chiffre = [](char c) { return c >= '0' && c <= '9'; };
  if (!std::all_of(nom.begin(), nom.end(), car_nom) || chiffre(nom.front())) return false;
  return !(nom.front() == '-' && (nom.size() == 1 || chiffre(nom[1])));
}

}  // namespace

void creer_style_ancienne_regle(ProjetAnalyse& projet, PageAnalyse& page,
                                std::string_view selecteur_brut, fiche_format& format_declare) {
  const std::string selecteur = minuscules(selecteur_brut);
  // Only class names make styles: a selector with a blank (a descendant
  // selector of a sheet edited by hand) makes nothing.
  if (selecteur.find(' ') != npos) return;
  const std::size_t deux_points = selecteur.find(':');
  if (deux_points == npos) {
    if (classe_simple(selecteur)) {
      creer_style_classe(projet, selecteur, format_declare);
    } else if (selecteur == "body") {
      creer_style_body(projet, page.format, format_declare);
    }
    return;
  }
  const std::string cle = selecteur.substr(0, deux_points);
  if (!classe_simple(cle)) return;  // "a:hover" is no style of the program
  creer_style_lien(projet, cle, std::string_view(selecteur).substr(deux_points + 1),
                   format_declare);
}

}  // namespace cassora
