// Style rules: reading a style block or sheet, and registering selectors.
// See regles_css.h.
//
// Helper verbs:
//   passer_    skip a piece of CSS text; answers the position just after it
//   chercher_  find a character outside comments and quoted strings
//   fin_       find where a piece ends
//   forme_     give a selector (or a part of one) its reading form
//   ecrire_    append to the rebuilt text
//
// A rule is cut into three pieces, all views into the text read:
//   preambule   blanks, comments, "<!--", "-->", a style tag and "@...;"
//               statements in front of the selectors;
//   selecteurs  from the first selector byte to just before the "{";
//   bloc        the "{" through its "}".
#include "engine/regles_css.h"

#include <algorithm>

#include "engine/ancien_projet.h"
#include "engine/declarations_css.h"
#include "engine/feuilles_liees.h"
#include "engine/page_analyse.h"
#include "engine/projet_analyse.h"
#include "styles/outils_texte.h"
#include "styles/regle_body.h"
#include "styles/tailles_relatives.h"
#include "styles/valeurs_css.h"

namespace cassora {

namespace {

constexpr std::size_t npos = std::string_view::npos;

// ---- Scanning the CSS text ------------------------------------------------

// Blanks of CSS text, and the backspace that the program's delimiters
// count with them.
constexpr bool est_blanc_css(char c) noexcept {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\b';
}

bool contient_autre_que_blancs(std::string_view texte) noexcept {
  return std::any_of(texte.begin(), texte.end(), [](char c) { return !est_blanc_css(c); });
}

std::string_view rogner_blancs_css(std::string_view texte) noexcept {
  while (!texte.empty() && est_blanc_css(texte.front())) texte.remove_prefix(1);
  while (!texte.empty() && est_blanc_css(texte.back())) texte.remove_suffix(1);
  return texte;
}

// The comment opening at pos ("/*"): just after its "*/", or the end of the
// text when it is never closed.
std::size_t passer_commentaire(std::string_view t, std::size_t pos) noexcept {
  const std::size_t fin = t.find("*/", pos + 2);
  return fin == npos ? t.size() : fin + 2;
}

bool commentaire_en(std::string_view t, std::size_t pos) noexcept {
  return pos + 1 < t.size() && t[pos] == '/' && t[pos + 1] == '*';
}

// The quoted string opening at pos: just after its closing quote. A line
// break ends a string left open, as in CSS Syntax 4.3.5 (a newline in a
// string makes a bad string); the break itself is not part of it. A
// backslash escapes the next byte.
std::size_t passer_chaine(std::string_view t, std::size_t pos) noexcept {
  const char guillemet = t[pos];
  std::size_t i = pos + 1;
  while (i < t.size()) {
    const char c = t[i];
    if (c == '\\') {
      i += 2;
      continue;
    }
    if (c == guillemet) return i + 1;
    if (c == '\n' || c == '\r' || c == '\f') return i;
    ++i;
  }
  return t.size();
}

// The first byte at or after pos that is one of `caracteres`, outside
// comments and quoted strings; npos when none.
std::size_t chercher_hors_commentaires(std::string_view t, std::size_t pos,
                                       std::string_view caracteres) noexcept {
  while (pos < t.size()) {
    const char c = t[pos];
    if (commentaire_en(t, pos)) {
      pos = passer_commentaire(t, pos);
    } else if (c == '"' || c == '\'') {
      pos = passer_chaine(t, pos);
    } else if (caracteres.find(c) != npos) {
      return pos;
    } else {
      ++pos;
    }
  }
  return npos;
}

// The "}" that closes the "{" at pos, braces nested in between counted;
// npos when it is never closed.
std::size_t fin_bloc_equilibre(std::string_view t, std::size_t pos) noexcept {
  int profondeur = 0;
  for (std::size_t i = pos; (i = chercher_hors_commentaires(t, i, "{}")) != npos; ++i) {
    if (t[i] == '{') {
      ++profondeur;
    } else if (--profondeur == 0) {
      return i;
    }
  }
  return npos;
}

// What may stand in front of a rule's selectors: blanks, a byte order
// mark, comments, the comment markers that hide a style block from old browsers, a style tag,
// and statements that end with ";" ("@import url(a.css);", "@charset ...;").
// Answers where something else starts (a selector, or "@" of an at-rule
// with a block), or the end of the text.
std::size_t passer_preambule(std::string_view t, std::size_t pos) noexcept {
  while (pos < t.size()) {
    const std::string_view reste = t.substr(pos);
    if (est_blanc_css(reste.front())) {
      ++pos;
    } else if (reste.starts_with("\xEF\xBB\xBF")) {  // a UTF-8 byte order mark
      pos += 3;
    } else if (commentaire_en(t, pos)) {
      pos = passer_commentaire(t, pos);
    } else if (reste.starts_with("<!--")) {
      pos += 4;
    } else if (reste.starts_with("-->")) {
      pos += 3;
    } else if (commence_par_sans_casse(reste, "<style") ||
               commence_par_sans_casse(reste, "</style")) {
      const std::size_t fin = t.find('>', pos);
      if (fin == npos) return t.size();
      pos = fin + 1;
    } else if (reste.front() == '@') {
      const std::size_t fin = chercher_hors_commentaires(t, pos, ";{}");
      if (fin == npos) return t.size();
      if (t[fin] != ';') return pos;
      pos = fin + 1;
    } else {
      return pos;
    }
  }
  return pos;
}

// The items of a selector list: the text between commas that stand outside
// strings, comments, brackets and parentheses.
std::vector<std::string_view> decouper_liste_selecteurs(std::string_view s) {
  std::vector<std::string_view> items;
  std::size_t debut = 0;
  int profondeur = 0;
  std::size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (commentaire_en(s, i)) {
      i = passer_commentaire(s, i);
      continue;
    }
    if (c == '"' || c == '\'') {
      i = passer_chaine(s, i);
      continue;
    }
    if (c == '(' || c == '[') ++profondeur;
    if ((c == ')' || c == ']') && profondeur > 0) --profondeur;
    if (c == ',' && profondeur == 0) {
      items.push_back(s.substr(debut, i - debut));
      debut = i + 1;
    }
    ++i;
  }
  items.push_back(s.substr(debut));
  return items;
}

// ---- Selector forms ---------------------------------------------------------

// The reading form of a selector: lower case, comments taken out (they
// stand between tokens: "p/**/.x" is "p.x"), blanks (line breaks and tabs
// included) collapsed into one blank, none at either end.
std::string forme_selecteur(std::string_view item) {
  std::string forme;
  bool blanc = false;
  for (std::size_t i = 0; i < item.size(); ++i) {
    const char c = item[i];
    if (commentaire_en(item, i)) {
      i = passer_commentaire(item, i) - 1;
      continue;
    }
    if (est_blanc_css(c)) {
      blanc = !forme.empty();
      continue;
    }
    if (blanc) forme += ' ';
    blanc = false;
    forme += minuscule_ascii(c);
  }
  return forme;
}

// Characters of the names that the registries hold: letters, digits, "_"
// and the bytes of non-ASCII text. A "-" is not one of them: the program's
// selector delimiters cut at it, so a dashed name is left to the browser.
constexpr bool est_car_nom(char c) noexcept {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         static_cast<unsigned char>(c) >= 0x80;
}

bool est_nom(std::string_view texte) noexcept {
  return !texte.empty() && std::all_of(texte.begin(), texte.end(), est_car_nom);
}

// The forms of one compound part of a selector that the registries model.
enum class FormePartie { aucune, balise, classe, balise_classe, id };

FormePartie forme_partie(std::string_view partie) noexcept {
  if (partie.empty()) return FormePartie::aucune;
  if (partie.front() == '#')
    return est_nom(partie.substr(1)) ? FormePartie::id : FormePartie::aucune;
  const std::size_t point = partie.find('.');
  if (point == npos) return est_nom(partie) ? FormePartie::balise : FormePartie::aucune;
  if (!est_nom(partie.substr(point + 1))) return FormePartie::aucune;
  if (point == 0) return FormePartie::classe;
  return est_nom(partie.substr(0, point)) ? FormePartie::balise_classe : FormePartie::aucune;
}

// A parent part that the contextual lookups of the tag handling try: a
// class, a tag with a class, an id.
bool est_partie_parent(FormePartie forme) noexcept {
  return forme == FormePartie::classe || forme == FormePartie::balise_classe ||
         forme == FormePartie::id;
}

constexpr std::array<std::string_view, 4> pseudo_classes_lien = {"link", "active", "hover",
                                                                 "visited"};

bool est_pseudo_classe_lien(std::string_view nom) noexcept {
  return std::find(pseudo_classes_lien.begin(), pseudo_classes_lien.end(), nom) !=
         pseudo_classes_lien.end();
}

// ---- Classes that must stay on the page's tags ----------------------------

// The class names (lower case, without the dot) that a selector names.
std::vector<std::string> classes_nommees(std::string_view selecteur) {
  std::vector<std::string> noms;
  for (std::size_t i = selecteur.find('.'); i != npos; i = selecteur.find('.', i + 1)) {
    std::size_t fin = i + 1;
    while (fin < selecteur.size() && (est_car_nom(selecteur[fin]) || selecteur[fin] == '-')) ++fin;
    if (fin > i + 1) noms.push_back(minuscules(selecteur.substr(i + 1, fin - i - 1)));
  }
  return noms;
}

// The class that a class or link key names: the text after its dot
// (".b" and "p.b" give "b"); empty for other keys.
std::string_view classe_de_cle(std::string_view cle) noexcept {
  const std::size_t point = cle.find('.');
  if (point == npos || cle.find(' ') != npos) return {};
  return cle.substr(point + 1);
}

bool classe_gardee(const EtatReglesCss& regles, std::string_view cle) {
  const std::string_view classe = classe_de_cle(cle);
  if (classe.empty()) return false;
  const auto& gardees = regles.classes_gardees;
  return gardees.find(std::string(classe)) != gardees.end();
}

// Notes that a selector kept whole names the class: the records already
// registered for it stop saying "pure formatting".
void garder_classe(EtatReglesCss& regles, EtatFormat& etat, const std::string& classe) {
  if (!regles.classes_gardees.insert(classe).second) return;
  for (RegistreSelecteurs* registre : {&etat.selecteurs_classes, &etat.selecteurs_liens}) {
    for (std::size_t indice = 1; indice <= registre->taille(); ++indice)
      if (classe_de_cle(registre->cle(indice)) == classe)
        registre->fiche(indice).drapeau_format = false;
  }
}

// ---- Registries -------------------------------------------------------------

RegistreSelecteurs& registre_du_genre(EtatFormat& etat, GenreSelecteur genre) {
  switch (genre) {
    case GenreSelecteur::element:
      return etat.selecteurs_balises;
    case GenreSelecteur::id:
      return etat.selecteurs_id;
    case GenreSelecteur::classe:
      return etat.selecteurs_classes;
    case GenreSelecteur::contextuel:
      return etat.selecteurs_contextuels;
  }
  return etat.selecteurs_balises;  // not reached
}

// Where the set fields of a link rule go in the link-state list, per state:
// colour, weight, style, decoration.
struct PlacesEtat {
  std::array<int, 4> couleur, graisse, style_police, decoration;  // -1: unused
};
constexpr std::array<PlacesEtat, 5> places_etats_lien = {{
    {{12, 13, 14, 15}, {0, 3, 6, 9}, {1, 4, 7, 10}, {2, 5, 8, 11}},           // all four
    {{14, -1, -1, -1}, {0, -1, -1, -1}, {1, -1, -1, -1}, {2, -1, -1, -1}},    // :link
    {{12, -1, -1, -1}, {3, -1, -1, -1}, {4, -1, -1, -1}, {5, -1, -1, -1}},    // :active
    {{13, -1, -1, -1}, {6, -1, -1, -1}, {7, -1, -1, -1}, {8, -1, -1, -1}},    // :hover
    {{15, -1, -1, -1}, {9, -1, -1, -1}, {10, -1, -1, -1}, {11, -1, -1, -1}},  // :visited
}};

// ---- Reading --------------------------------------------------------------

// One rule of the text read.
struct RegleLue {
  std::string_view preambule;   // in front of the selectors
  std::string_view selecteurs;  // up to, not including, the "{"
  std::string_view bloc;        // "{" through "}"
  bool imbriquee = false;       // the block holds braces of its own (nested rules)
};

// One reading of a block or sheet.
struct LectureRegles {
  ProjetAnalyse& projet;  // the rule reader's run-long state and the registry
  PageAnalyse& page;  // whose registries the rules go into
  std::string_view texte;
  ModeLecture mode;
  std::string bloc_reconstruit;  // page mode: the rebuilt text
};

void ecrire_tel_quel(LectureRegles& lecture, std::string_view texte) {
  lecture.bloc_reconstruit += texte;
}

// The leftover of a block with the letter case of the block as written.
// The declaration parser answers the leftover as written already; this
// keeps the extra declarations it inserts as earlier saves wrote them
// (what is case-sensitive, image paths in "url(...)" and font names, comes
// from the block). The leftover is the block less the declarations cut out, with
// extra declarations inserted after its "{": matched from the end, each
// byte takes the case of the block's byte it comes from; bytes that match
// none (the inserted ones) stay as they are. Only letter case changes.
std::string restaurer_casse(std::string reste, std::string_view bloc) {
  std::size_t j = bloc.size();
  for (std::size_t i = reste.size(); i-- > 0;) {
    std::size_t k = j;
    while (k > 0 && minuscule_ascii(bloc[k - 1]) != minuscule_ascii(reste[i])) --k;
    if (k == 0) break;
    reste[i] = bloc[k - 1];
    j = k - 1;
  }
  return reste;
}

// A selector of a page's rule that is registered: the body style, or the
// registries. A selector kept whole besides is registered without the flag
// "pure formatting", since the rule stays in the page.
void enregistrer_selecteur_page(EtatReglesCss& regles, EtatFormat& format,
                                const std::string& selecteur, TraitementSelecteur traitement,
                                const fiche_format& format_declare) {
  if (selecteur == "body") {
    style corps;
    corps.COULEUR_BG = format_declare.couleur_fond;
    corps.COULEUR = majuscules(format_declare.couleur_texte);
    corps.GRAS = format_declare.graisse;
    corps.ITALIQUE = format_declare.style_police;
    corps.SOULIGNE = format_declare.decoration;
    corps.T640 = format_declare.taille_police;
    corps.POLICE = format_declare.famille_police;
    appliquer_style_body(regles, format, corps);
    return;
  }
  fiche_format fiche = format_declare;
  if (traitement == TraitementSelecteur::enregistre_et_garde) fiche.drapeau_format = false;
  enregistrer_selecteur(regles, format, selecteur, fiche);
}

// An absorbed link selector whose colour and decoration stay in the page: a
// link that gets no class (an image link, with no text of its own) shows
// them, its alt text too while the image is missing. It must
// weigh less than the program's link rules (a class and a pseudo-class), so
// that the class of every link with text still decides its colour: no id,
// and at most one class or pseudo-class ("a", "a:hover", "a.nav", ".menu a").
bool garde_couleur_lien(std::string_view forme) {
  const std::size_t blanc = forme.rfind(' ');
  std::string_view element = blanc == npos ? forme : forme.substr(blanc + 1);
  element = element.substr(0, element.find_first_of(".:"));
  if (element != "a" || forme.find('#') != npos) return false;
  return std::count(forme.begin(), forme.end(), '.') + std::count(forme.begin(), forme.end(), ':') <=
         1;
}

// A rule of a page's block or a linked sheet: registers its modelled
// selectors (last first), then writes what the page keeps of the rule.
void traiter_regle_page(LectureRegles& lecture, const RegleLue& regle) {
  PageAnalyse& page = lecture.page;
  EtatReglesCss& regles = lecture.projet.regles_css;
  EtatValeursCss& valeurs_css = lecture.projet.valeurs_css;
  struct Item {
    std::string_view texte;  // as written, blanks around it removed
    std::string forme;
    TraitementSelecteur traitement;
  };
  std::vector<Item> items;
  bool liste_invalide = false;
  if (!regle.imbriquee) {
    const auto textes = decouper_liste_selecteurs(regle.selecteurs);
    for (const std::string_view texte : textes) {
      std::string forme = forme_selecteur(texte);
      if (forme.empty()) {
        // An empty selector in a list (".a, .b, {...}") makes the whole
        // list invalid: browsers drop the rule.
        liste_invalide = textes.size() > 1;
        continue;
      }
      const TraitementSelecteur traitement = classer_selecteur(forme);
      items.push_back({rogner_blancs_css(texte), std::move(forme), traitement});
    }
  }
  if (liste_invalide) {
    ecrire_tel_quel(lecture, regle.preambule);
    ecrire_tel_quel(lecture, regle.selecteurs);
    ecrire_tel_quel(lecture, regle.bloc);
    return;
  }
  const bool absorbe_quelque_chose = std::any_of(items.begin(), items.end(), [](const Item& i) {
    return i.traitement == TraitementSelecteur::absorbe;
  });
  if (!absorbe_quelque_chose) {
    // Nested rules, a rule without a selector, or none modelled: registered
    // where the registries keep such selectors, and written as it stands.
    for (const Item& item : items) {
      for (const std::string& classe : classes_nommees(item.forme))
        garder_classe(regles, page.format, classe);
    }
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
      if (it->traitement != TraitementSelecteur::enregistre_et_garde) continue;
      const auto d = analyser_declarations(valeurs_css, page, regle.bloc, true, 0, '{');
      enregistrer_selecteur_page(regles, page.format, it->forme, it->traitement, d.format_declare);
    }
    ecrire_tel_quel(lecture, regle.preambule);
    ecrire_tel_quel(lecture, regle.selecteurs);
    ecrire_tel_quel(lecture, regle.bloc);
    return;
  }

  std::string gardes;  // the kept selectors, joined by ","
  for (const Item& item : items) {
    if (item.traitement == TraitementSelecteur::absorbe) continue;
    if (!gardes.empty()) gardes += ',';
    gardes += item.texte;
    for (const std::string& classe : classes_nommees(item.forme))
      garder_classe(regles, page.format, classe);
  }

  fiche_declaration d;
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (it->traitement == TraitementSelecteur::garde) continue;
    d = analyser_declarations(valeurs_css, page, regle.bloc, true, 0, '{');
    enregistrer_selecteur_page(regles, page.format, it->forme, it->traitement, d.format_declare);
  }

  std::string sortie;
  if (!d.sans_reste && !d.reste_declarations.empty()) {
    if (gardes.empty()) {
      sortie += normaliser_selecteurs(rogner(regle.selecteurs));
    } else {
      std::string absorbes;
      for (const Item& item : items) {
        if (item.traitement != TraitementSelecteur::absorbe) continue;
        if (!absorbes.empty()) absorbes += ',';
        absorbes += item.texte;
      }
      sortie += normaliser_selecteurs(absorbes);
    }
    sortie += restaurer_casse(d.reste_declarations, regle.bloc);
  }
  const std::string& couleur = d.format_declare.couleur_texte;
  const std::string_view decoration = rogner(d.format_declare.decoration);
  if (!couleur.empty() || !decoration.empty()) {
    std::string liens;  // the absorbed link selectors that keep the colour and decoration
    for (const Item& item : items) {
      if (item.traitement != TraitementSelecteur::absorbe || !garde_couleur_lien(item.forme))
        continue;
      if (!liens.empty()) liens += ',';
      liens += item.texte;
    }
    if (!liens.empty()) {
      sortie += normaliser_selecteurs(liens);
      sortie += '{';
      if (!couleur.empty()) {
        sortie += "color:";
        sortie += couleur;
      }
      if (!decoration.empty()) {
        if (!couleur.empty()) sortie += ';';
        sortie += "text-decoration:";
        sortie += decoration;
      }
      sortie += '}';
    }
  }
  if (!gardes.empty()) {
    sortie += gardes;
    sortie += regle.bloc;
  }
  // Blanks in front of a rule go with it; comments and comment markers stay
  // also when nothing of the rule does.
  if (!sortie.empty() || contient_autre_que_blancs(regle.preambule)) {
    std::string_view preambule = regle.preambule;
    while (!preambule.empty() && preambule.front() == ' ') preambule.remove_prefix(1);
    ecrire_tel_quel(lecture, preambule);
    ecrire_tel_quel(lecture, sortie);
  }
}

// A rule of the program's own former sheet: every selector but the text
// elements makes or updates a style.
void traiter_regle_ancienne_feuille(ProjetAnalyse& projet, PageAnalyse& page,
                                    const RegleLue& regle) {
  if (regle.imbriquee) return;
  const auto textes = decouper_liste_selecteurs(regle.selecteurs);
  for (auto it = textes.rbegin(); it != textes.rend(); ++it) {
    const std::string selecteur = forme_selecteur(*it);
    if (selecteur.empty()) continue;
    auto d = analyser_declarations(projet.valeurs_css, page, regle.bloc, false, 1, '{');
    if (est_element_texte(selecteur)) continue;
    creer_style_ancienne_regle(projet, page, selecteur, d.format_declare);
  }
}

// Relative sizes met in the reading: the sizes it registered count from
// the body's size.
void ajuster_tailles_lues(const EtatReglesCss& regles, EtatFormat& etat) {
  const fiche_format* body = etat.selecteurs_balises.trouver("body");
  if (body == nullptr) return;
  const std::string taille_body = body->taille_police;
  std::vector<TailleSelecteur> tailles;
  for (const auto& lue : regles.tailles_lues) {
    const std::size_t indice = lue.registre->indice(lue.cle);
    if (indice != 0) tailles.push_back({lue.cle, &lue.registre->fiche(indice).taille_police});
  }
  auto& balises = etat.selecteurs_balises;
  ajuster_tailles_relatives(taille_body, tailles,
                            [&balises](std::string_view element) -> std::string& {
                              std::size_t indice = balises.indice(element);
                              if (indice == 0)
                                indice = balises.enregistrer(std::string(element), fiche_format{});
                              return balises.fiche(indice).taille_police;
                            });
}

}  // namespace

// ---- Public operations ----------------------------------------------------

TraitementSelecteur classer_selecteur(std::string_view selecteur) {
  using T = TraitementSelecteur;
  std::vector<std::string_view> parties;
  for (std::size_t debut = 0;;) {
    const std::size_t blanc = selecteur.find(' ', debut);
    parties.push_back(selecteur.substr(debut, blanc == npos ? npos : blanc - debut));
    if (blanc == npos) break;
    debut = blanc + 1;
  }
  if (selecteur.empty()) return T::garde;
  for (std::size_t i = 0; i + 1 < parties.size(); ++i) {
    if (forme_partie(parties[i]) == FormePartie::aucune) return T::garde;
  }

  // The last part may carry one link pseudo-class: "a:hover", ".nav:hover",
  // "a.nav:hover", "a:hover.nav".
  std::string derniere(parties.back());
  bool avec_pseudo = false;
  if (const std::size_t deux_points = derniere.find(':'); deux_points != npos) {
    std::size_t fin_nom = deux_points + 1;
    while (fin_nom < derniere.size() && est_car_nom(derniere[fin_nom])) ++fin_nom;
    if (!est_pseudo_classe_lien(
            std::string_view(derniere).substr(deux_points + 1, fin_nom - deux_points - 1)))
      return T::garde;
    const std::string suite = derniere.substr(fin_nom);
    if (!suite.empty() && suite.front() != '.') return T::garde;
    derniere = derniere.substr(0, deux_points) + suite;
    avec_pseudo = true;
  }
  const FormePartie forme = forme_partie(derniere);
  if (forme == FormePartie::aucune) return T::garde;
  const bool lien_a = derniere == "a";
  const bool lien_a_classe = forme == FormePartie::balise_classe && derniere.starts_with("a.");

  if (parties.size() == 1) {
    if (avec_pseudo) {
      if (lien_a || lien_a_classe) return T::absorbe;
      // ".nav:hover" is registered for the links of the class, but it also
      // holds for the other elements of the class.
      if (forme == FormePartie::classe) return T::enregistre_et_garde;
      return T::garde;  // "p:hover", "#top:hover"
    }
    if (forme == FormePartie::balise && derniere == "hr") return T::garde;  // never registered
    return T::absorbe;
  }

  // Descendant selectors: the tag handling tries a parent class, tag and
  // class, or id, then the element's own tag name.
  if (parties.size() == 2 && est_partie_parent(forme_partie(parties[0])) &&
      forme == FormePartie::balise && (!avec_pseudo || lien_a))
    return T::absorbe;
  // "td a.nav:hover" would be registered under ".nav", for every link of
  // the class wherever it stands.
  if (avec_pseudo && !lien_a) return T::garde;
  return T::enregistre_et_garde;
}

std::string normaliser_selecteurs(std::string_view selecteurs) {
  std::vector<std::string_view> items;
  for (std::size_t debut = 0;;) {
    const std::size_t virgule = selecteurs.find(',', debut);
    if (virgule == npos) {
      const std::string_view dernier = selecteurs.substr(debut);
      if (!dernier.empty() || items.empty()) items.push_back(dernier);
      break;
    }
    items.push_back(selecteurs.substr(debut, virgule - debut));
    debut = virgule + 1;
  }

  std::string resultat;
  for (std::size_t n = 0; n < items.size(); ++n) {
    if (n > 0) resultat += ',';
    std::string item(items[n]);
    if (item.find('#') != npos) {
      resultat += item;
      continue;
    }
    if (item.find('.') == npos) {
      resultat += minuscules(item);
      continue;
    }
    if (item.find(':') != npos) {
      for (const std::string_view pseudo : {":active", ":hover", ":link", ":visited"}) {
        const std::size_t p = chercher_sans_casse(item, pseudo);
        if (p == npos) continue;
        item.replace(p, pseudo.size(), pseudo);
        const std::size_t a = chercher_sans_casse(item, "a:", p == 0 ? 0 : p - 1);
        if (a != npos) item.replace(a, 2, "a:");
      }
    }
    const std::size_t point = item.find('.');
    if (point != 0) item = minuscules(item.substr(0, point)) + item.substr(point);
    resultat += item;
  }
  return resultat;
}

void enregistrer_selecteur(EtatReglesCss& regles, EtatFormat& format,
                           std::string_view selecteur_brut, const fiche_format& fiche) {
  const std::string selecteur = minuscules(selecteur_brut);
  const std::size_t blanc = selecteur.find(' ');
  const bool lien = selecteur == "a" || selecteur.find(':') != npos ||
                    (blanc != npos && rogner(std::string_view(selecteur).substr(blanc + 1)) == "a");
  if (lien) {
    enregistrer_regle_lien(regles, format, selecteur, fiche);
    // The bare "a" rule holds for every a element: an anchor without href=
    // is no link, and takes it as a tag takes its element rule.
    if (selecteur == "a") enregistrer_regle(regles, format, GenreSelecteur::element, "a", fiche);
    return;
  }
  GenreSelecteur genre = GenreSelecteur::element;
  if (blanc != npos) {
    genre = GenreSelecteur::contextuel;
  } else if (selecteur.starts_with('#')) {
    genre = GenreSelecteur::id;
  } else if (selecteur.find('.') != npos) {
    genre = GenreSelecteur::classe;
  }
  enregistrer_regle(regles, format, genre, selecteur, fiche);
}

void enregistrer_regle(EtatReglesCss& regles, EtatFormat& format, GenreSelecteur genre,
                       std::string_view nom_brut, const fiche_format& fiche) {
  const std::string nom(rogner(nom_brut));
  const bool element = genre == GenreSelecteur::element;
  if (element && egal_sans_casse(nom, "hr")) return;

  RegistreSelecteurs& registre = registre_du_genre(format, genre);
  const std::string cle_fermeture = "/" + nom;
  fiche_format regle;
  // A class's record is read as what the rule builds on (noted below).
  const fiche_format* connue = registre.consulter(nom);
  // The class registry lasts for the run, but an earlier page's rule for a
  // class does not hold on this one: the page's first rule for the class
  // replaces it, and its later ones add up, as in CSS. Records the program
  // put there itself (its former styles) are completed as before.
  bool deja_lue_page = false;  // a class this page's rules named already
  if (genre == GenreSelecteur::classe) {
    IndexCles& lues = format.classes_lues_page;
    const std::uint64_t h = hachage_cle{}(nom);
    deja_lue_page = lues.numero(nom, h) != 0;
    if (!deja_lue_page) {
      lues.ajouter(nom, h);
      const bool nouvelle = regles.classes_des_pages.insert(nom).second;
      if (!nouvelle) connue = nullptr;
      if (SuiviClasses* suivi = registre.suivi()) {
        suivi->base(nom, connue);
        if (nouvelle) suivi->classes_des_pages.push_back(nom);
      }
    }
  }
  if (connue) regle = *connue;
  fiche_format fermeture;
  if (element) {
    if (const fiche_format* connue = registre.trouver(cle_fermeture)) fermeture = *connue;
  }

  for (const numero_propriete n :
       {numero_propriete::couleur_fond, numero_propriete::couleur_texte,
        numero_propriete::decoration, numero_propriete::graisse, numero_propriete::style_police,
        numero_propriete::famille_police, numero_propriete::taille_police}) {
    const std::string& valeur = champ_format(fiche, n);
    if (valeur.empty()) continue;
    champ_format(regle, n) = valeur;
    champ_format(fermeture, n) = std::string(valeur_annul);
  }
  if (fiche.drapeau_format) {
    // A class stays pure formatting only while each of its rules is: a rule
    // that leaves something in the page (".box{background:...}" besides
    // ".box{color:white}") needs the class on the tags, whatever the order.
    const bool classe_gardee_page = deja_lue_page && connue != nullptr && !connue->drapeau_format;
    if (!classe_gardee_page) regle.drapeau_format = true;
    fermeture.drapeau_format = true;
  } else if (deja_lue_page) {
    regle.drapeau_format = false;
  }
  if (genre == GenreSelecteur::classe && classe_gardee(regles, nom)) regle.drapeau_format = false;

  registre.enregistrer(nom, std::move(regle));
  if (element) registre.enregistrer(cle_fermeture, std::move(fermeture));
  if (!fiche.taille_police.empty()) regles.tailles_lues.push_back({&registre, nom});
}

void enregistrer_regle_lien(EtatReglesCss& regles, EtatFormat& format,
                            std::string_view selecteur_brut, const fiche_format& fiche) {
  std::string selecteur(selecteur_brut);
  int etat_lien = 0;
  std::string suite;
  for (std::size_t i = 0; i < pseudo_classes_lien.size(); ++i) {
    const std::string pseudo = ":" + std::string(pseudo_classes_lien[i]);
    const std::size_t p = chercher_sans_casse(selecteur, pseudo);
    if (p == npos) continue;
    suite = selecteur.substr(p + pseudo.size());
    selecteur = selecteur.substr(0, p) + suite;
    etat_lien = static_cast<int>(i) + 1;
  }

  std::string cle;
  if (!suite.empty()) {
    if (suite.front() != '.') return;  // "a:hover span": not a link rule
    cle = suite;
  } else {
    cle = selecteur.empty() ? std::string("a") : selecteur;
    if (const std::size_t a = cle.find("a."); a != npos) cle = cle.substr(a + 1);
  }

  const auto liste = liste_etats_lien(etat_lien, fiche);
  RegistreSelecteurs& registre = format.selecteurs_liens;
  fiche_format regle;
  if (const fiche_format* connue = registre.trouver(cle)) {
    regle = *connue;
    auto valeurs = decouper_etats_lien(regle.etats_lien);
    for (std::size_t i = 0; i < nombre_etats_lien; ++i) {
      if (!liste[i].empty()) valeurs[i] = liste[i];
    }
    regle.etats_lien = joindre_etats_lien(valeurs);
  } else {
    regle.drapeau_format = fiche.drapeau_format;
    regle.etats_lien = joindre_etats_lien(liste);
  }
  if (!fiche.taille_police.empty()) regle.taille_police = fiche.taille_police;
  if (!fiche.famille_police.empty()) regle.famille_police = fiche.famille_police;
  if (classe_gardee(regles, cle)) regle.drapeau_format = false;
  registre.enregistrer(cle, std::move(regle));
}

std::array<std::string, nombre_etats_lien> liste_etats_lien(int etat_lien_regle,
                                                            const fiche_format& fiche) {
  std::array<std::string, nombre_etats_lien> liste;
  if (etat_lien_regle < 0 || etat_lien_regle > 4) return liste;
  const PlacesEtat& places = places_etats_lien[static_cast<std::size_t>(etat_lien_regle)];
  const auto poser = [&liste](const std::array<int, 4>& ou, const std::string& valeur) {
    if (valeur.empty()) return;
    for (const int i : ou) {
      if (i >= 0) liste[static_cast<std::size_t>(i)] = valeur;
    }
  };
  poser(places.couleur, fiche.couleur_texte);
  poser(places.graisse, fiche.graisse);
  poser(places.style_police, fiche.style_police);
  poser(places.decoration, fiche.decoration);
  return liste;
}

void appliquer_style_body(EtatReglesCss& regles, EtatFormat& etat, const style& s) {
  std::string police = s.POLICE;
  if (police.find(' ') != npos && police.find('"') == npos) police = '"' + police + '"';

  bool remplace = false;
  const auto remplacer = [&remplace](std::string& defaut, const std::string& valeur) {
    if (valeur.empty()) return;
    defaut = valeur;
    remplace = true;
  };
  DefautsPage& d = etat.defauts;
  remplacer(d.fond_defaut, s.COULEUR_BG);
  remplacer(d.couleur_defaut, s.COULEUR);
  remplacer(d.police_defaut, police);
  remplacer(d.taille_defaut, s.T640);
  remplacer(d.graisse_defaut, s.GRAS);
  remplacer(d.style_police_defaut, s.ITALIQUE);
  remplacer(d.decoration_defaut, s.SOULIGNE);
  if (remplace) initialiser_etat_format(etat);

  fiche_format body;
  body.couleur_fond = s.COULEUR_BG;
  body.couleur_texte = s.COULEUR;
  body.famille_police = police;
  body.taille_police = s.T640;
  body.graisse = s.GRAS;
  body.style_police = s.ITALIQUE;
  body.decoration = s.SOULIGNE;
  enregistrer_regle(regles, etat, GenreSelecteur::element, "body", body);
}

void reinitialiser_regles_analyse(ProjetAnalyse& projet) {
  reinitialiser_ancien_projet(projet.ancien_projet);
  oublier_feuilles_liees(projet);
}

std::string lire_regles_css(ProjetAnalyse& projet, PageAnalyse& page,
                            const std::string& bloc_style) {
  return lire_regles_css_mode(projet, page, bloc_style, ModeLecture::page);
}

std::string lire_regles_css_mode(ProjetAnalyse& projet, PageAnalyse& page,
                                 std::string_view texte_lu, ModeLecture mode_lecture) {
  projet.valeurs_css.unite_relative_vue = false;
  projet.regles_css.tailles_lues.clear();

  // A whole style element keeps its tags in lower case.
  std::string texte(texte_lu);
  if (texte.size() > 8) {
    if (commence_par_sans_casse(texte, "<style>")) texte.replace(0, 7, "<style>");
    if (egal_sans_casse(std::string_view(texte).substr(texte.size() - 8), "</style>"))
      texte.replace(texte.size() - 8, 8, "</style>");
  }

  LectureRegles lecture{projet, page, texte, mode_lecture, {}};
  const std::string_view t = lecture.texte;
  std::size_t position = 0;  // just after the last rule read
  while (position < t.size()) {
    const std::size_t debut = passer_preambule(t, position);
    if (debut >= t.size()) break;
    const std::size_t accolade = chercher_hors_commentaires(t, debut, "{");
    if (accolade == npos) break;

    // An at-rule with a block ("@media", "@font-face"): written as it
    // stands, nothing inside it registered.
    if (t[debut] == '@') {
      const std::size_t fin = fin_bloc_equilibre(t, accolade);
      if (fin == npos) break;
      if (mode_lecture == ModeLecture::page)
        ecrire_tel_quel(lecture, t.substr(position, fin + 1 - position));
      position = fin + 1;
      continue;
    }

    RegleLue regle;
    std::size_t fin = chercher_hors_commentaires(t, accolade + 1, "{}");
    if (fin != npos && t[fin] == '{') {
      regle.imbriquee = true;
      fin = fin_bloc_equilibre(t, accolade);
    }
    if (fin == npos) break;  // a rule never closed: the rest stays as it is
    regle.preambule = t.substr(position, debut - position);
    regle.selecteurs = t.substr(debut, accolade - debut);
    regle.bloc = t.substr(accolade, fin + 1 - accolade);
    if (mode_lecture == ModeLecture::page) {
      traiter_regle_page(lecture, regle);
    } else {
      traiter_regle_ancienne_feuille(projet, page, regle);
    }
    position = fin + 1;
  }
  if (mode_lecture == ModeLecture::page) ecrire_tel_quel(lecture, t.substr(position));

  if (projet.valeurs_css.unite_relative_vue) ajuster_tailles_lues(projet.regles_css, page.format);
  return mode_lecture == ModeLecture::page ? std::move(lecture.bloc_reconstruit) : texte;
}

}  // namespace cassora
