// The CSS declaration parser. See declarations_css.h.
//
// The text is worked on in place: each modelled property name is looked for
// once, in a fixed order, and the declaration it starts is read and, in
// absorbing mode, cut out. Later names are looked for in the text as the
// earlier ones left it (cut, or grown by an inserted extra declaration).
//
// Helper verbs: chercher_ (find a name that counts), lire_ (read a value),
// appliquer_ (set the record from a value), inserer_ (insert an extra
// declaration after the opening character).
#include "engine/declarations_css.h"

#include <algorithm>
#include <array>

#include "engine/balise.h"
#include "engine/page_analyse.h"
#include "styles/listes_styles.h"
#include "styles/outils_texte.h"
#include "styles/valeurs_css.h"

namespace cassora {

namespace {

// A property name counts only at the start of the text or right after one of
// these: blank, ";", tab, line feed, carriage return, backspace, "{", '"'.
constexpr bool separateur_avant_propriete(char c) noexcept {
  return c == ' ' || c == ';' || c == '\t' || c == '\n' || c == '\r' || c == '\b' || c == '{' ||
         c == '"';
}

// A text made only of these holds no declaration.
constexpr bool separateur_reste(char c) noexcept {
  return c == '\b' || c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == '"' || c == ';' ||
         c == '{' || c == '}' || c == '>';
}

// The modelled properties, in search order. The last three names include
// their colon or dash.
enum class Propriete {
  taille,
  decoration,
  couleur,
  graisse,
  style_police,
  famille,
  raccourci_font,
  couleur_fond,
  mso,
};

struct ProprieteReconnue {
  std::string_view nom;
  Propriete propriete;
};

constexpr std::array<ProprieteReconnue, 9> proprietes_reconnues = {{
    {"font-size", Propriete::taille},
    {"text-decoration", Propriete::decoration},
    {"color", Propriete::couleur},
    {"font-weight", Propriete::graisse},
    {"font-style", Propriete::style_police},
    {"font-family", Propriete::famille},
    {"font:", Propriete::raccourci_font},
    {"background-color:", Propriete::couleur_fond},
    {"mso-", Propriete::mso},
}};

// The parse in hand.
struct Analyse {
  EtatValeursCss& valeurs_css;  // the shorthand split and the relative-size flag
  const PageAnalyse& page;    // the page whose defaults and charset are read
  std::string texte;          // the working text, lower case
  std::size_t insertion = 0;  // where extra declarations go (just after the opening character)
  bool retirer = false;       // absorbing mode
  int mode_lecture = 0;       // 1: the program's own sheet of a former project
  fiche_format format{};      // what was recognised
};

// The charset the parse reads font names in: the page's, except in the
// program's own sheet, which is read on its own before any page.
std::string jeu_caracteres(const Analyse& a) {
  return a.mode_lecture == 1 ? std::string() : jeu_caracteres_declare_page(a.page);
}

bool nom_compte(const std::string& texte, std::size_t p) noexcept {
  return p == 0 || separateur_avant_propriete(texte[p - 1]);
}

// Where the declaration starting at p ends: its ";", else the later of the
// first "}" and the first '"' from p (the one that occurs when only one does);
// npos when none of them occurs. `par_point_virgule` tells which.
std::size_t chercher_terminateur(const std::string& texte, std::size_t p, bool& par_point_virgule) {
  const std::size_t point_virgule = texte.find(';', p);
  par_point_virgule = point_virgule != std::string::npos;
  if (par_point_virgule) return point_virgule;
  return derniere_des_deux_positions(texte, p, "}", "\"");
}

// The value between the end of the name and the terminator: after its first
// ":" when it holds one, trimmed.
std::string lire_valeur(const std::string& texte, std::size_t fin_nom, std::size_t terminateur) {
  std::string_view valeur(texte.data() + fin_nom, terminateur - fin_nom);
  if (const std::size_t deux_points = valeur.find(':'); deux_points != std::string_view::npos)
    valeur.remove_prefix(deux_points + 1);
  return minuscules(rogner(valeur));
}

// Cuts the declaration out: through its ";", or up to (not including) a "}"
// or '"' terminator. The separator before the name stays.
void couper_declaration(std::string& texte, std::size_t p, std::size_t terminateur,
                        bool par_point_virgule) {
  texte.erase(p, terminateur - p + (par_point_virgule ? 1 : 0));
}

void inserer_declaration(Analyse& a, std::string_view ajout) {
  a.insertion = std::min(a.insertion, a.texte.size());
  a.texte.insert(a.insertion, ajout);
}

std::string lire_graisse(const std::string& valeur) {
  static constexpr std::string_view graisses[] = {"normal", "bold", "bolder", "lighter", "100",
                                                  "200",    "300",  "400",    "500",     "600",
                                                  "700",    "800",  "900"};
  return std::find(std::begin(graisses), std::end(graisses), valeur) != std::end(graisses)
             ? valeur
             : "normal";
}

std::string lire_style_police(const std::string& valeur) {
  return (valeur == "normal" || valeur == "oblique" || valeur == "italic") ? valeur : "normal";
}

std::string lire_decoration(const std::string& valeur) {
  if (valeur.find("none") != std::string::npos) return "none";
  std::string decoration;
  if (valeur.find("underline") != std::string::npos) decoration = "underline";
  for (const std::string_view mot : {"overline", "line-through", "blink"})
    if (valeur.find(mot) != std::string::npos) {
      decoration += ' ';
      decoration += mot;
    }
  return decoration;
}

// "font:" shorthand: each word sets its property; what the record cannot hold
// (a variant, a line height, family words after the first) is written back
// as extra declarations after the opening character.
void appliquer_raccourci_font(Analyse& a, const std::string& valeur) {
  auto& valeurs_css = a.valeurs_css;
  decouper_raccourci_font(valeurs_css, valeur);
  const std::vector<std::string> mots = valeurs_css.mots_raccourci_font;
  std::string ajout;
  std::string autres_mots;
  bool reecrire = false;
  for (const std::string& mot : mots) {
    switch (classer_mot_font(valeurs_css, mot)) {
      case code_mot_font::style_police:
        a.format.style_police = lire_style_police(mot);
        break;
      case code_mot_font::variante:
        if (mot != "inherit" && mot != "normal") {
          ajout = "font-variant:" + mot + ";";
          reecrire = true;
        }
        break;
      case code_mot_font::graisse:
        a.format.graisse = lire_graisse(mot);
        break;
      case code_mot_font::taille: {
        auto taille = normaliser_taille_police(valeurs_css, mot);
        a.format.taille_police = std::move(taille.texte_a);
        if (!taille.texte_b.empty()) {
          ajout += taille.texte_b;
          reecrire = true;
        }
        break;
      }
      case code_mot_font::famille:
        a.format.famille_police =
            normaliser_police(mot, a.page.format.defauts.police_defaut, jeu_caracteres(a));
        break;
      case code_mot_font::suite_famille:
        if (!mot.empty()) {
          autres_mots += ' ';
          autres_mots += mot;
          reecrire = true;
        }
        break;
      case code_mot_font::variante_et_graisse:
        a.format.graisse = "normal";
        break;
      case code_mot_font::style_variante_graisse:
        a.format.style_police = "normal";
        a.format.graisse = "normal";
        break;
    }
  }
  if (!reecrire) return;
  std::string declaration = ajout;
  if (!autres_mots.empty()) declaration += " font:" + autres_mots + ";";
  declaration += "\r\n\r\n";
  inserer_declaration(a, declaration);
}

void appliquer_valeur(Analyse& a, Propriete propriete, const std::string& valeur) {
  const DefautsPage& defauts = a.page.format.defauts;
  switch (propriete) {
    case Propriete::taille: {
      auto taille = normaliser_taille_police(a.valeurs_css, valeur);
      a.format.taille_police = std::move(taille.texte_a);
      if (!taille.texte_b.empty()) inserer_declaration(a, taille.texte_b + "\r\n");
      break;
    }
    case Propriete::decoration:
      a.format.decoration = lire_decoration(valeur);
      break;
    case Propriete::couleur:
      a.format.couleur_texte = normaliser_couleur(valeur, defauts.couleur_defaut);
      break;
    case Propriete::graisse:
      a.format.graisse = lire_graisse(valeur);
      break;
    case Propriete::style_police:
      a.format.style_police = lire_style_police(valeur);
      break;
    case Propriete::famille:
      a.format.famille_police = normaliser_police(valeur, defauts.police_defaut, jeu_caracteres(a));
      break;
    case Propriete::raccourci_font:
      appliquer_raccourci_font(a, valeur);
      break;
    case Propriete::couleur_fond:
      if (a.mode_lecture == 1) a.format.couleur_fond = normaliser_couleur_fond(valeur);
      break;
    case Propriete::mso:
      break;
  }
}

// Reads (and in absorbing mode cuts) the declaration whose name starts at p.
// Answers where the search for a further declaration of the same name may
// resume, or npos when the declaration has no terminator (left unchanged).
std::size_t traiter_declaration(Analyse& a, const ProprieteReconnue& nom, std::size_t p) {
  bool par_point_virgule = false;
  const std::size_t terminateur = chercher_terminateur(a.texte, p, par_point_virgule);
  if (terminateur == std::string::npos) return std::string::npos;
  const std::string valeur = lire_valeur(a.texte, p + nom.nom.size(), terminateur);
  std::size_t reprise = terminateur + 1;
  if (a.retirer && nom.propriete != Propriete::couleur_fond) {
    couper_declaration(a.texte, p, terminateur, par_point_virgule);
    reprise = p;
  }
  appliquer_valeur(a, nom.propriete, valeur);
  return reprise;
}

// "mso-" declarations, left by word processors, carry nothing the program
// models: every one that counts is cut out (absorbing mode) or passed over.
// The search always moves forward, so it ends on every text.
void traiter_declarations_mso(Analyse& a, const ProprieteReconnue& nom) {
  std::size_t depart = 0;
  while (depart < a.texte.size()) {
    const std::size_t p = a.texte.find(nom.nom, depart);
    if (p == std::string::npos) return;
    if (!nom_compte(a.texte, p)) {
      depart = p + 1;
      continue;
    }
    const std::size_t reprise = traiter_declaration(a, nom, p);
    if (reprise == std::string::npos) return;  // no terminator: nothing further can end
    depart = reprise;
  }
}

}  // namespace

fiche_declaration analyser_declarations(EtatValeursCss& valeurs_css, const PageAnalyse& page,
                                        std::string_view texte_declarations, bool retirer_reconnues,
                                        int mode_lecture, char caractere_ouvrant) {
  Analyse a{.valeurs_css = valeurs_css, .page = page, .texte = minuscules(texte_declarations)};
  a.retirer = retirer_reconnues;
  a.mode_lecture = mode_lecture;
  if (caractere_ouvrant == '{' || caractere_ouvrant == '"') {
    const std::size_t ouvrant = a.texte.find(caractere_ouvrant);
    a.insertion = ouvrant == std::string::npos ? 0 : ouvrant + 1;
  }

  fiche_declaration resultat;
  if (!retirer_reconnues) resultat.reste_declarations = a.texte;

  for (const ProprieteReconnue& nom : proprietes_reconnues) {
    if (nom.propriete == Propriete::mso) {
      traiter_declarations_mso(a, nom);
      continue;
    }
    std::size_t p = a.texte.find(nom.nom);
    if (p == std::string::npos) continue;
    if (!nom_compte(a.texte, p)) {
      // "color" is looked for once more: the first hit is often the end of a
      // "background-color".
      if (nom.propriete != Propriete::couleur) continue;
      p = a.texte.find(nom.nom, p + 1);
      if (p == std::string::npos || !nom_compte(a.texte, p)) continue;
    }
    traiter_declaration(a, nom, p);
  }

  if (retirer_reconnues) {
    // Blanks right after the opening "{" or '"' go.
    while (a.texte.size() > 1 && a.texte.find(' ') == 1) a.texte.erase(1, 1);
    resultat.reste_declarations = a.texte;
  }
  resultat.sans_reste = std::all_of(a.texte.begin(), a.texte.end(), separateur_reste);
  a.format.drapeau_format = resultat.sans_reste;
  if (resultat.sans_reste && retirer_reconnues) resultat.reste_declarations.clear();
  resultat.format_declare = std::move(a.format);
  return resultat;
}

}  // namespace cassora
