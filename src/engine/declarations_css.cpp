// The CSS declaration parser. See declarations_css.h.
//
// The text is worked on in place: each modelled property name is looked for
// once, in a fixed order, and the declaration it starts is read and, in
// absorbing mode, cut out. Later names are looked for in the text as the
// earlier ones left it (cut, or grown by an inserted extra declaration).
//
// The text keeps the letter case it was written with: names are compared
// without case, values are read in lower case (font names in the page's
// charset first), and what is left is written back exactly as it was. A
// style attribute's text is read as a browser reads it: character
// references decoded in the values, the ";" that ends a reference, and any
// ";" inside a quoted string or a comment, ending no declaration.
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
// these: blank, ";", tab, line feed, carriage return, backspace, "{", '"',
// and the apostrophe that opens a style attribute written in apostrophes.
constexpr bool separateur_avant_propriete(char c, char delimiteur) noexcept {
  return c == ' ' || c == ';' || c == '\t' || c == '\n' || c == '\r' || c == '\b' || c == '{' ||
         c == '"' || (c == '\'' && delimiteur == '\'');
}

// A text made only of these holds no declaration.
constexpr bool separateur_reste(char c, char delimiteur) noexcept {
  return c == '\b' || c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == '"' || c == ';' ||
         c == '{' || c == '}' || c == '>' || (c == '\'' && delimiteur == '\'');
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
  std::string texte;          // the working text, in the case it was written
  // A style attribute's quote ('"' or the apostrophe), 0 for a rule's block.
  char delimiteur = 0;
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

bool nom_compte(const Analyse& a, std::size_t p) noexcept {
  return p == 0 || separateur_avant_propriete(a.texte[p - 1], a.delimiteur);
}

std::size_t chercher_nom(const Analyse& a, std::string_view nom, std::size_t depart = 0) noexcept {
  return chercher_sans_casse(a.texte, nom, depart);
}

// ---- Character references of a style attribute --------------------------------

constexpr bool est_car_reference(char c) noexcept {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '#';
}

// The length of the character reference ("&name;", "&#34;", "&#x22;")
// starting at p, its ";" included; 0 when none starts there.
std::size_t longueur_reference(std::string_view t, std::size_t p) noexcept {
  if (p >= t.size() || t[p] != '&') return 0;
  std::size_t i = p + 1;
  while (i < t.size() && i - p <= 32 && est_car_reference(t[i])) ++i;
  return i > p + 1 && i < t.size() && t[i] == ';' ? i + 1 - p : 0;
}

// The character a reference stands for, or npos when the program does not
// know it (the reference is then read as written).
char32_t caractere_reference(std::string_view reference) noexcept {
  std::string_view nom = reference.substr(1, reference.size() - 2);
  if (nom.starts_with('#')) {
    nom.remove_prefix(1);
    int base = 10;
    if (!nom.empty() && (nom.front() == 'x' || nom.front() == 'X')) {
      nom.remove_prefix(1);
      base = 16;
    }
    if (nom.empty() || nom.size() > 8) return 0xFFFFFFFF;
    char32_t valeur = 0;
    for (const char c : nom) {
      int chiffre = -1;
      if (c >= '0' && c <= '9') chiffre = c - '0';
      if (base == 16 && c >= 'a' && c <= 'f') chiffre = c - 'a' + 10;
      if (base == 16 && c >= 'A' && c <= 'F') chiffre = c - 'A' + 10;
      if (chiffre < 0) return 0xFFFFFFFF;
      valeur = valeur * static_cast<char32_t>(base) + static_cast<char32_t>(chiffre);
    }
    return valeur == 0 || valeur > 0x10FFFF ? 0xFFFFFFFF : valeur;
  }
  static constexpr std::pair<std::string_view, char> nommes[] = {
      {"quot", '"'}, {"QUOT", '"'}, {"amp", '&'}, {"AMP", '&'}, {"apos", '\''},
      {"lt", '<'},   {"LT", '<'},   {"gt", '>'},  {"GT", '>'}};
  for (const auto& [n, c] : nommes)
    if (n == nom) return static_cast<unsigned char>(c);
  return 0xFFFFFFFF;
}

// A style attribute's value as the browser hands it to CSS: each reference
// replaced by its character (a character outside ASCII by its CSS escape,
// the form the program stores non-ASCII font names in).
std::string decoder_references(std::string_view t) {
  std::string sortie;
  sortie.reserve(t.size());
  for (std::size_t i = 0; i < t.size();) {
    const std::size_t n = longueur_reference(t, i);
    const char32_t c = n == 0 ? 0xFFFFFFFF : caractere_reference(t.substr(i, n));
    if (c == 0xFFFFFFFF) {
      sortie += t[i++];
      continue;
    }
    if (c < 0x80)
      sortie += static_cast<char>(c);
    else
      ajouter_echappement_css(sortie, c);
    i += n;
  }
  return sortie;
}

// The quote that a reference at p stands for ('"' or '\''), or 0.
char guillemet_reference(std::string_view t, std::size_t p) noexcept {
  const std::size_t n = longueur_reference(t, p);
  if (n == 0) return 0;
  const char32_t c = caractere_reference(t.substr(p, n));
  return c == '"' || c == '\'' ? static_cast<char>(c) : 0;
}

// ---- Declaration bounds -----------------------------------------------------------

// The quote characters that open a string in the text: both in a rule's
// block; in a style attribute, the one that does not delimit the attribute
// (and either one written as a reference).
bool ouvre_chaine(const Analyse& a, char c) noexcept {
  return (c == '"' || c == '\'') && c != a.delimiteur;
}

// Just after the quoted string (or comment) that opens at i, or npos when it
// is not closed before a line break (a comment: before the end): the opening
// character is then an ordinary one.
std::size_t passer_chaine_ou_commentaire(const Analyse& a, std::size_t i) noexcept {
  const std::string_view t = a.texte;
  if (t.compare(i, 2, "/*") == 0) {
    const std::size_t fin = t.find("*/", i + 2);
    return fin == std::string_view::npos ? fin : fin + 2;
  }
  char guillemet = 0;
  std::size_t j = i + 1;
  if (ouvre_chaine(a, t[i])) {
    guillemet = t[i];
  } else if (a.delimiteur != 0) {
    guillemet = guillemet_reference(t, i);
    j = i + longueur_reference(t, i);
  }
  if (guillemet == 0) return std::string_view::npos;
  for (; j < t.size() && t[j] != '\n' && t[j] != '\r'; ++j) {
    if (t[j] == guillemet && ouvre_chaine(a, guillemet)) return j + 1;
    if (a.delimiteur != 0 && guillemet_reference(t, j) == guillemet)
      return j + longueur_reference(t, j);
  }
  return std::string_view::npos;
}

// The ";" that ends the declaration starting at p: not one inside a quoted
// string or a comment, nor, in a style attribute, one that ends a character
// reference. npos when there is none.
std::size_t chercher_point_virgule(const Analyse& a, std::size_t p) noexcept {
  const std::string_view t = a.texte;
  for (std::size_t i = p; i < t.size();) {
    const char c = t[i];
    if (c == ';') return i;
    if (c == '/' || c == '"' || c == '\'' || (c == '&' && a.delimiteur != 0)) {
      if (const std::size_t apres = passer_chaine_ou_commentaire(a, i);
          apres != std::string_view::npos) {
        i = apres;
        continue;
      }
      if (a.delimiteur != 0) {
        if (const std::size_t n = longueur_reference(t, i); n != 0) {
          i += n;
          continue;
        }
      }
    }
    ++i;
  }
  return std::string_view::npos;
}

// Where the declaration starting at p ends: its ";", else the later of the
// first "}" and the first quote of the attribute ('"' in a rule's block)
// from p (the one that occurs when only one does); npos when none of them
// occurs. `par_point_virgule` tells which.
std::size_t chercher_terminateur(const Analyse& a, std::size_t p, bool& par_point_virgule) {
  const std::size_t point_virgule = chercher_point_virgule(a, p);
  par_point_virgule = point_virgule != std::string::npos;
  if (par_point_virgule) return point_virgule;
  return derniere_des_deux_positions(a.texte, p, "}", a.delimiteur == '\'' ? "'" : "\"");
}

// A value as read: comments taken out, trimmed; in a style attribute, its
// character references decoded first.
struct ValeurLue {
  std::string ecrite;  // in the case it was written (font names)
  std::string basse;   // in lower case (everything else)
};

std::string sans_commentaires(std::string_view valeur) {
  std::string sortie;
  for (std::size_t i = 0; i < valeur.size();) {
    if (valeur.compare(i, 2, "/*") == 0) {
      const std::size_t fin = valeur.find("*/", i + 2);
      sortie += ' ';
      if (fin == std::string_view::npos) break;
      i = fin + 2;
      continue;
    }
    sortie += valeur[i++];
  }
  return sortie;
}

// The value between the end of the name and the terminator: after its first
// ":" when it holds one.
ValeurLue lire_valeur(const Analyse& a, std::size_t fin_nom, std::size_t terminateur) {
  std::string_view valeur(a.texte.data() + fin_nom, terminateur - fin_nom);
  if (const std::size_t deux_points = valeur.find(':'); deux_points != std::string_view::npos)
    valeur.remove_prefix(deux_points + 1);
  std::string texte = a.delimiteur != 0 ? decoder_references(valeur) : std::string(valeur);
  if (texte.find("/*") != std::string::npos) texte = sans_commentaires(texte);
  ValeurLue lue{std::string(rogner(texte)), {}};
  lue.basse = minuscules(lue.ecrite);
  return lue;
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
void appliquer_raccourci_font(Analyse& a, const ValeurLue& valeur) {
  auto& valeurs_css = a.valeurs_css;
  decouper_raccourci_font(valeurs_css, valeur.basse);
  const std::vector<std::string> mots = valeurs_css.mots_raccourci_font;
  // The same words in the case they were written (the split looks only at
  // blanks, quotes and commas): family words are read and written back so.
  std::vector<std::string> mots_ecrits;
  for (std::string reste = valeur.ecrite;;) {
    auto mot = premier_mot_raccourci(reste);
    mots_ecrits.push_back(std::move(mot.texte_a));
    reste = std::move(mot.texte_b);
    if (reste.empty()) break;
  }
  if (mots_ecrits.size() != mots.size()) mots_ecrits = mots;
  std::string ajout;
  std::string autres_mots;
  bool reecrire = false;
  for (std::size_t n = 0; n < mots.size(); ++n) {
    const std::string& mot = mots[n];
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
        a.format.famille_police = normaliser_police(
            mots_ecrits[n], a.page.format.defauts.police_defaut, jeu_caracteres(a));
        break;
      case code_mot_font::suite_famille:
        if (!mot.empty()) {
          autres_mots += ' ';
          autres_mots += mots_ecrits[n];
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

void appliquer_valeur(Analyse& a, Propriete propriete, const ValeurLue& lue) {
  const DefautsPage& defauts = a.page.format.defauts;
  const std::string& valeur = lue.basse;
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
      a.format.couleur_texte = normaliser_couleur_css(valeur, defauts.couleur_defaut);
      break;
    case Propriete::graisse:
      a.format.graisse = lire_graisse(valeur);
      break;
    case Propriete::style_police:
      a.format.style_police = lire_style_police(valeur);
      break;
    case Propriete::famille:
      a.format.famille_police =
          normaliser_police(lue.ecrite, defauts.police_defaut, jeu_caracteres(a));
      break;
    case Propriete::raccourci_font:
      appliquer_raccourci_font(a, lue);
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
  const std::size_t terminateur = chercher_terminateur(a, p, par_point_virgule);
  if (terminateur == std::string::npos) return std::string::npos;
  const ValeurLue valeur = lire_valeur(a, p + nom.nom.size(), terminateur);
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
    const std::size_t p = chercher_nom(a, nom.nom, depart);
    if (p == std::string::npos) return;
    if (!nom_compte(a, p)) {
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
  Analyse a{.valeurs_css = valeurs_css, .page = page, .texte = std::string(texte_declarations)};
  a.retirer = retirer_reconnues;
  a.mode_lecture = mode_lecture;
  if (caractere_ouvrant == '{' || caractere_ouvrant == '"' || caractere_ouvrant == '\'') {
    const std::size_t ouvrant = a.texte.find(caractere_ouvrant);
    a.insertion = ouvrant == std::string::npos ? 0 : ouvrant + 1;
  }
  if (caractere_ouvrant == '"' || caractere_ouvrant == '\'') a.delimiteur = caractere_ouvrant;

  fiche_declaration resultat;
  if (!retirer_reconnues) resultat.reste_declarations = minuscules(a.texte);

  for (const ProprieteReconnue& nom : proprietes_reconnues) {
    if (nom.propriete == Propriete::mso) {
      traiter_declarations_mso(a, nom);
      continue;
    }
    std::size_t p = chercher_nom(a, nom.nom);
    // "color" is looked for on past the hits that do not count: they end
    // other properties ("background-color", "border-top-color", ...).
    while (p != std::string::npos && !nom_compte(a, p) && nom.propriete == Propriete::couleur)
      p = chercher_nom(a, nom.nom, p + 1);
    if (p == std::string::npos || !nom_compte(a, p)) continue;
    traiter_declaration(a, nom, p);
  }

  if (retirer_reconnues) {
    // Blanks right after the opening "{" or '"' go.
    while (a.texte.size() > 1 && a.texte.find(' ') == 1) a.texte.erase(1, 1);
    resultat.reste_declarations = a.texte;
  }
  resultat.sans_reste = std::all_of(a.texte.begin(), a.texte.end(),
                                    [&a](char c) { return separateur_reste(c, a.delimiteur); });
  a.format.drapeau_format = resultat.sans_reste;
  if (resultat.sans_reste && retirer_reconnues) resultat.reste_declarations.clear();
  resultat.format_declare = std::move(a.format);
  return resultat;
}

}  // namespace cassora
