// The tag handler. See balise.h.
//
// Helper verbs: traiter_ (handle one kind of tag in jeton_courant),
// ouvrir_/fermer_ (presentational start and end tags), ligne_ (a text the
// handler writes into pages).
#include "engine/balise.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/core/preferences.h"
#include "engine/attributs_balise.h"
#include "engine/balayage.h"
#include "engine/feuilles_liees.h"
#include "engine/format.h"
#include "engine/normaliseur.h"
#include "engine/page_analyse.h"
#include "engine/passe_page.h"
#include "engine/projet_analyse.h"
#include "engine/style_liens.h"
#include "engine/texte_runs.h"
#include "styles/dictionnaire.h"
#include "styles/listes_styles.h"
#include "styles/outils_texte.h"
#include "styles/valeurs_css.h"

namespace cassora {

// The generator text names the same address as the badge.
static_assert(texte_generateur.ends_with(adresse_auteur));

// reinitialiser_etat_balise names every field: a field added to the state
// must be reset there too. (The flags lie in two groups, each padded to the
// alignment of what follows it.)
static_assert(sizeof(EtatBalise) == sizeof(PolicesLues) + 3 * sizeof(std::string) +
                                        4 * sizeof(std::vector<int>) + sizeof(std::size_t) +
                                        2 * alignof(std::string));

void reinitialiser_etat_balise(EtatBalise& etat) {
  // Field by field rather than from a new state: the stacks keep their room
  // from page to page, and the font tags read are kept whole.
  // The room a page far out of the common (thousands of open tags, a base
  // tag of megabytes) made is let go, as a new state would.
  const auto vider = [](auto& valeur) {
    if (valeur.capacity() > 4096)
      valeur = std::remove_reference_t<decltype(valeur)>{};
    else
      valeur.clear();
  };
  etat.meta_type_vue = false;
  etat.meta_generateur_vue = false;
  vider(etat.jeu_caracteres_declare);
  vider(etat.balise_base);
  etat.base_deplacee = false;
  etat.applet_remplacee = false;
  etat.objet_remplace = false;
  vider(etat.pile_polices);
  vider(etat.pile_presentation);
  vider(etat.tables_ouvertes);
  vider(etat.cellules_ouvertes);
  etat.nombre_cellules_ouvertes = 0;
  etat.couleur_texte_document = "#000000";
}

// ---- Attributes -------------------------------------------------------------

bool attribut_en(std::string_view balise, std::size_t i, std::string_view nom) noexcept {
  return balise.size() - i >= nom.size() + 2 && balise[i + nom.size()] == '=' &&
         balise[i + nom.size() + 1] == '"' && egal_sans_casse(balise.substr(i, nom.size()), nom);
}

std::size_t chercher_attribut(std::string_view balise, std::string_view nom,
                              std::size_t depart) noexcept {
  return parcourir_debuts_attributs(balise, depart,
                                    [&](std::size_t i) { return attribut_en(balise, i, nom); });
}

namespace {

// Where the value of the attribute starting at `debut` stands: its opening
// double quote and its closing one (npos when either is missing).
struct GuillemetsValeur {
  std::size_t ouvrant = std::string::npos;
  std::size_t fermant = std::string::npos;
};

GuillemetsValeur guillemets_valeur(std::string_view jeton, std::size_t debut) noexcept {
  GuillemetsValeur g;
  g.ouvrant = jeton.find('"', debut);
  if (g.ouvrant != std::string::npos) g.fermant = jeton.find('"', g.ouvrant + 1);
  return g;
}

// The value as written.
std::string_view valeur_ecrite_entre(std::string_view jeton, GuillemetsValeur g) {
  if (g.ouvrant == std::string::npos) return {};
  std::string_view valeur = jeton.substr(g.ouvrant + 1);
  if (g.fermant == std::string::npos) {
    // Not closed: the value runs to the end of the tag.
    if (valeur.ends_with('>')) valeur.remove_suffix(1);
  } else {
    valeur = valeur.substr(0, g.fermant - g.ouvrant - 1);
  }
  return valeur;
}

std::string valeur_entre(std::string_view jeton, GuillemetsValeur g) {
  return minuscules(valeur_ecrite_entre(jeton, g));
}

}  // namespace

std::string valeur_attribut(std::string_view jeton, std::size_t debut) {
  return valeur_entre(jeton, guillemets_valeur(jeton, debut));
}

std::string retirer_valeur_attribut(std::string& jeton, std::size_t debut, bool retirer) {
  const GuillemetsValeur g = guillemets_valeur(jeton, debut);
  std::string valeur = valeur_entre(jeton, g);
  // Without a closing quote nothing is removed.
  if (retirer && g.fermant != std::string::npos) jeton.erase(debut, g.fermant + 1 - debut);
  return valeur;
}

fiche_deux_textes extraire_valeur_attribut(std::string_view jeton, std::size_t debut,
                                           bool retirer) {
  fiche_deux_textes resultat;
  resultat.texte_b = jeton;
  resultat.texte_a = retirer_valeur_attribut(resultat.texte_b, debut, retirer);
  return resultat;
}

namespace {

// Where what follows the word in the tag starts, the blanks after the word
// passed over (the tag's end when the word is absent).
std::size_t debut_suite_balise(std::string_view jeton, std::string_view mot) {
  const std::size_t p = chercher_sans_casse(jeton, mot);
  std::size_t debut = p == std::string::npos ? jeton.size() : p + mot.size();
  while (debut < jeton.size() && jeton[debut] == ' ') ++debut;
  return debut;
}

}  // namespace

std::string suite_balise_apres(std::string_view jeton, std::string_view mot) {
  std::string_view reste = jeton.substr(debut_suite_balise(jeton, mot));
  if (reste == ">") return {};
  if (!reste.empty()) reste.remove_suffix(1);
  std::string suite(1, ' ');
  suite += reste;
  return suite;
}

std::size_t avec_blanc_avant(std::string_view balise, std::size_t debut) noexcept {
  return debut > 0 && balise[debut - 1] == ' ' ? debut - 1 : debut;
}

// ---- Texts written into pages -------------------------------------------------

namespace {

// The empty-element ending of the tags inserted into the page.
std::string_view fin_element_vide(bool page_xhtml) { return page_xhtml ? " />" : " >"; }

// "../" once per folder level of the page.
std::string prefixe_dossier(int profondeur_dossier) {
  std::string prefixe;
  for (int i = 0; i < profondeur_dossier; ++i) prefixe += "../";
  return prefixe;
}

}  // namespace

std::string ligne_type(std::string_view jeu_caracteres, std::string_view fin) {
  std::string ligne = "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=";
  ligne += jeu_caracteres;
  ligne += '"';
  ligne += fin;
  return ligne;
}

std::string ligne_generateur(std::string_view fin) {
  std::string ligne = "<meta name=\"generator\" content=\"";
  ligne += texte_generateur;
  ligne += '"';
  ligne += fin;
  return ligne;
}

std::string ligne_feuille(std::string_view nom_dossier_css, int profondeur_dossier,
                          bool page_xhtml) {
  std::string ligne = "<link rel=\"stylesheet\" href=\"";
  ligne += prefixe_dossier(profondeur_dossier);
  ligne += nom_dossier_css;
  ligne += "/cassora.css\" type=\"text/css\"";
  ligne += page_xhtml ? "/>" : ">";
  return ligne;
}

std::string composer_badge(const ProjetAnalyse& projet, const PageAnalyse& page, int numero_page) {
  std::string bloc = texte_depart_badge();
  bloc += prefixe_dossier(projet.pages.profondeur(numero_page));
  bloc += texte_image_badge(projet.projet.nom_dossier_css);
  bloc += page.passe.page_xhtml ? "/></a></div>" : "></a></div>";
  return bloc;
}

namespace {

// A charset name as the line the engine writes may carry it: letters,
// digits, "-", "_", ".", ":" (anything else is not taken from the page).
std::string nom_charset(std::string_view valeur) {
  valeur = rogner(valeur);
  if (valeur.empty() || valeur.size() > 40) return {};
  for (const char c : valeur) {
    const bool permis = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == ':';
    if (!permis) return {};
  }
  return std::string(valeur);
}

// The charset named after "charset=" in a Content-Type meta: up to the
// closing quote, a ";" or a blank. Empty when the tag names none.
std::string charset_de_meta(std::string_view balise) {
  const std::size_t p = chercher_sans_casse(balise, "charset=");
  if (p == std::string_view::npos) return {};
  std::string_view valeur = balise.substr(p + 8);
  return nom_charset(valeur.substr(0, valeur.find_first_of("\"; >")));
}

// The charset of a byte-order mark at the start of the page.
std::string_view charset_de_bom(std::string_view page) {
  if (page.starts_with("\xEF\xBB\xBF")) return "utf-8";
  if (page.starts_with("\xFF\xFE") || page.starts_with("\xFE\xFF")) return "utf-16";
  return {};
}

// Bytes that hold characters beyond ASCII and are valid UTF-8 throughout
// (no overlong form, no surrogate, nothing past U+10FFFF): what browsers
// read as UTF-8 in a page that names no charset.
bool utf8_au_dela_ascii(std::string_view texte) {
  bool au_dela = false;
  for (std::size_t i = 0; i < texte.size();) {
    // Pages are mostly ASCII: 32 bytes, then eight, are passed at a time
    // while none has its high bit set.
    while (texte.size() - i >= 32) {
      std::uint64_t mots[4];
      std::memcpy(mots, texte.data() + i, 32);
      if (((mots[0] | mots[1] | mots[2] | mots[3]) & 0x8080808080808080ULL) != 0) break;
      i += 32;
    }
    if (i == texte.size()) break;
    if (texte.size() - i >= 8) {
      std::uint64_t mot;
      std::memcpy(&mot, texte.data() + i, 8);
      if ((mot & 0x8080808080808080ULL) == 0) {
        i += 8;
        continue;
      }
    }
    const auto c = static_cast<unsigned char>(texte[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t suite = 0;
    char32_t point = 0;
    if (c >= 0xC2 && c <= 0xDF) {
      suite = 1;
      point = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      suite = 2;
      point = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      suite = 3;
      point = c & 0x07;
    } else {
      return false;
    }
    if (texte.size() - i <= suite) return false;
    for (std::size_t k = 1; k <= suite; ++k) {
      const auto d = static_cast<unsigned char>(texte[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      point = (point << 6) | (d & 0x3F);
    }
    if ((suite == 2 && point < 0x800) || (suite == 3 && point < 0x10000) || point > 0x10FFFF ||
        (point >= 0xD800 && point <= 0xDFFF))
      return false;
    au_dela = true;
    i += suite + 1;
  }
  return au_dela;
}

}  // namespace

namespace {

// jeu_caracteres_declare_page without a copy.
std::string_view jeu_caracteres_declare_vue(const PageAnalyse& page) {
  const EtatBalise& etat = page.balise;
  if (!etat.jeu_caracteres_declare.empty()) return etat.jeu_caracteres_declare;
  return charset_de_bom(page.passe.texte_page);
}

}  // namespace

std::string jeu_caracteres_declare_page(const PageAnalyse& page) {
  return std::string(jeu_caracteres_declare_vue(page));
}

std::string jeu_caracteres_page(const PageAnalyse& page) {
  std::string jeu = jeu_caracteres_declare_page(page);
  if (!jeu.empty()) return jeu;
  // A page that names no charset but whose text is UTF-8 is shown as UTF-8
  // (its font names are read so too): declared ISO-8859-1 it would read
  // garbled.
  if (utf8_au_dela_ascii(page.passe.texte_page)) return "utf-8";
  return std::string(jeu_caracteres_par_defaut);
}

// ---- Tags ---------------------------------------------------------------------

namespace {

// Tags that put the next span marker "after a block" and end every open
// span's bookkeeping.
constexpr std::string_view noms_debut_bloc[] = {"p",  "div",    "td", "tr", "th", "q",  "blockquote",
                                                "li", "center", "dt", "dd", "dl", "ol", "ul"};

constexpr std::string_view noms_fin_bloc[] = {
    "h1",          "h2",  "h3",      "h4",  "h5",   "h6",  "/h1", "/h2", "/h3",
    "/h4",         "/h5", "/h6",     "/p",  "/div", "/td", "/tr", "/th", "/q",
    "/blockquote", "/li", "/center", "/dt", "/dd",  "/dl", "/ol", "/ul"};

// The tags that carry formatting by their name alone and become spans when
// they carry attributes of their own.
constexpr std::string_view noms_presentation[] = {"b", "i", "u", "s", "strike"};
constexpr std::string_view fins_presentation[] = {"/b", "/i", "/u", "/s", "/strike"};

// Tags whose text takes no span.
constexpr std::string_view noms_non_stylables[] = {"title", "textarea", "option"};

// A presentational start tag in `balise`: a bare tag is dropped (its
// formatting comes from the tag registry), a tag with attributes left
// becomes a span carrying them. True when it became a span.
bool ecrire_span_presentation(JetonCourant& balise, const std::string& nom) {
  // The name is in lower case already.
  const std::string_view texte = balise.vue();
  const bool nue = texte.size() == nom.size() + 2 && texte.front() == '<' && texte.back() == '>' &&
                   egal_sans_casse(texte.substr(1, nom.size()), nom);
  if (nue) {
    balise.clear();
  } else {
    // "<span" + suite_balise_apres(texte, nom) + ">", rewritten in place.
    const std::size_t debut = debut_suite_balise(texte, nom);
    const std::string_view reste = texte.substr(debut);
    if (reste == ">") {
      balise = "<span>";
    } else if (reste.empty()) {
      balise = "<span >";
    } else {
      // The last byte of what follows gives way to the closing ">".
      std::string& jeton = balise.texte();
      jeton.back() = '>';
      jeton.replace(0, debut, "<span ");
    }
  }
  return !nue;
}

// The same on jeton_courant, the tag then open.
void ouvrir_presentation(PageAnalyse& page, const std::string& nom) {
  const bool en_span = ecrire_span_presentation(page.balayage.jeton_courant, nom);
  page.balise.pile_presentation.push_back({nom, en_span});
}

// A presentational end tag: dropped, and the span of the innermost open tag
// of that name closed when its start tag became one.
void fermer_presentation(PageAnalyse& page, std::string_view nom) {
  JetonCourant& jeton = page.balayage.jeton_courant;
  jeton.clear();
  auto& pile = page.balise.pile_presentation;
  const auto ouverte = std::find_if(pile.rbegin(), pile.rend(), [nom](const auto& entree) {
    return cles_egales(entree.nom, nom);
  });
  if (ouverte == pile.rend()) return;
  if (ouverte->en_span) jeton = "</span>";
  pile.erase(std::next(ouverte).base());
}

// font and basefont: size, face and color go into the tag's registered
// record and the font stack; the tag becomes a span when other attributes
// are left, else it is dropped.
// Reads the font tag in `jeton` (its size, face and color, which leave the
// tag) into `valeurs`, and rewrites the tag as "<" + its name from there on,
// without the blanks before its ">".
void lire_police(PageAnalyse& page, const std::string& nom, std::string& jeton,
                 fiche_trois_textes& valeurs) {
  EtatFormat& format = page.format;
  static constexpr std::string_view attributs[3] = {"size", "face", "color"};
  for (int i = 0; i < 3; ++i) {
    const std::size_t p = chercher_attribut(jeton, attributs[i]);
    if (p == std::string::npos) continue;
    const std::size_t debut = avec_blanc_avant(jeton, p);
    const GuillemetsValeur g = guillemets_valeur(jeton, debut);
    const std::string_view ecrite = valeur_ecrite_entre(jeton, g);
    switch (i) {
      case 0:
        valeurs.texte_3 = taille_font_en_points(minuscules(ecrite));
        break;
      case 1:
        // A font name is decoded in the page's charset before its case is
        // folded: a trail byte of a double-byte character may be a capital.
        valeurs.texte_2 = normaliser_police(ecrite, format.defauts.police_defaut,
                                            jeu_caracteres_declare_vue(page));
        break;
      default:
        valeurs.texte_1 = normaliser_couleur(minuscules(ecrite), format.defauts.couleur_defaut);
        break;
    }
    // Without a closing quote nothing is removed.
    if (g.fermant != std::string::npos) jeton.erase(debut, g.fermant + 1 - debut);
  }

  // Rewritten in place.
  const std::size_t p = chercher_sans_casse(jeton, nom);
  if (p == std::string::npos)
    jeton.at(0) = '<';
  else
    jeton.erase(1, p - 1);
  jeton.pop_back();
  while (!jeton.empty() && jeton.back() == ' ') jeton.pop_back();
  jeton += '>';
}

// The reading of a font tag that has none for the page's defaults and
// charset (`numero`: the tag's number in `lues`, 0 when it was never read;
// `h`: its hash), kept there under the tag's text; the tag is rewritten.
// Out of line: most font tags of a site were read before.
[[gnu::noinline]] const fiche_police_lue& lire_police_nouvelle(PageAnalyse& page,
                                                               const std::string& nom,
                                                               std::size_t numero, std::uint64_t h,
                                                               std::string_view jeu_caracteres) {
  JetonCourant& jeton = page.balayage.jeton_courant;
  PolicesLues& lues = page.balise.polices_lues;
  const DefautsPage& defauts = page.format.defauts;
  if (numero == 0 && lues.lectures.size() >= PolicesLues::limite) {
    lues.balises.vider();
    lues.lectures.clear();
  }
  std::string balise = numero == 0 ? std::string(jeton.vue()) : std::string();
  fiche_police_lue lecture;
  lire_police(page, nom, jeton.texte(), lecture.valeurs);
  lecture.en_span = ecrire_span_presentation(jeton, nom);
  lecture.reecrite = jeton.vue();
  lecture.police_defaut = defauts.police_defaut;
  lecture.couleur_defaut = defauts.couleur_defaut;
  lecture.jeu_caracteres = jeu_caracteres;
  if (numero != 0) {
    lues.lectures[numero - 1] = std::move(lecture);
    return lues.lectures[numero - 1];
  }
  lues.balises.ajouter(std::move(balise), h);
  lues.lectures.push_back(std::move(lecture));
  return lues.lectures.back();
}

// Every font start tag comes here: the look-up of its reading, the record
// rewrite and the stacks are built into the function, not called.
[[gnu::flatten]] void traiter_police(PageAnalyse& page, const std::string& nom) {
  EtatFormat& format = page.format;
  JetonCourant& jeton = page.balayage.jeton_courant;
  PolicesLues& lues = page.balise.polices_lues;
  const DefautsPage& defauts = format.defauts;
  const std::string_view jeu_caracteres = jeu_caracteres_declare_vue(page);

  // valeurs: texte_1 the colour, texte_2 the family, texte_3 the size. The
  // tag's name comes from its text, so the text alone names a reading, span
  // included.
  const std::uint64_t h = hachage_cle{}(jeton.vue());
  const std::size_t numero = lues.balises.numero(jeton.vue(), h);
  const fiche_police_lue* lue = numero == 0 ? nullptr : &lues.lectures[numero - 1];
  if (lue && cles_egales(lue->police_defaut, defauts.police_defaut) &&
      cles_egales(lue->couleur_defaut, defauts.couleur_defaut) &&
      cles_egales(lue->jeu_caracteres, jeu_caracteres))
    jeton = lue->reecrite;
  else
    lue = &lire_police_nouvelle(page, nom, numero, h, jeu_caracteres);

  const fiche_trois_textes& valeurs = lue->valeurs;
  enregistrer_format_police(format, nom, valeurs.texte_1, valeurs.texte_2, valeurs.texte_3);
  page.balise.pile_polices.push_back(valeurs);
  page.balise.pile_presentation.emplace_back(nom, lue->en_span);
}

// /font and /basefont: the end tag's registered record reverts what the
// innermost font tag set (nothing when none is open).
void fermer_police(PageAnalyse& page, const std::string& nom) {
  EtatBalise& etat = page.balise;
  std::string_view couleur, famille, taille;
  if (!etat.pile_polices.empty()) {
    const fiche_trois_textes& haut = etat.pile_polices.back();
    if (!haut.texte_1.empty()) couleur = valeur_annul;
    if (!haut.texte_2.empty()) famille = valeur_annul;
    if (!haut.texte_3.empty()) taille = valeur_annul;
    etat.pile_polices.pop_back();
  }
  enregistrer_format_police(page.format, nom, couleur, famille, taille);
  fermer_presentation(page, std::string_view(nom).substr(1));
}

void traiter_meta(PageAnalyse& page) {
  EtatBalise& etat = page.balise;
  // Few tags are meta tags: this one is rewritten in its own text.
  std::string& jeton = page.balayage.jeton_courant.texte();
  const std::string_view fin = fin_element_vide(page.passe.page_xhtml);

  if (jeton.find("Microsoft Word") != std::string::npos ||
      jeton.find("Word.Document") != std::string::npos) {
    jeton.clear();
    return;
  }

  if (chercher_sans_casse(jeton, "name=\"generator") != std::string::npos) {
    etat.meta_generateur_vue = true;
    const std::size_t c = chercher_attribut(jeton, "content");
    const std::size_t debut = c == std::string::npos ? c : c + 9;
    const std::size_t q = debut == std::string::npos ? debut : jeton.find('"', debut);
    if (q == std::string::npos) {
      jeton = ligne_generateur(fin);
    } else if (chercher_sans_casse(jeton, texte_generateur, debut) == std::string::npos) {
      std::string ligne = "<meta name=\"generator\" content=\"";
      ligne.append(jeton, debut, q - debut);
      ligne += " ,";
      ligne += texte_generateur;
      ligne += '"';
      ligne += fin;
      jeton = std::move(ligne);
    }
  }

  if (chercher_sans_casse(jeton, "http-equiv=\"content-type") != std::string::npos) {
    etat.meta_type_vue = true;
    // The page's own charset stays: a UTF-8 or GB2312 page read as another
    // charset would be shown garbled.
    if (std::string charset = charset_de_meta(jeton); !charset.empty())
      etat.jeu_caracteres_declare = std::move(charset);
    jeton = ligne_type(jeu_caracteres_page(page), fin);
    return;
  }

  // An HTML5 charset meta declares the page's charset too.
  if (const std::size_t p = chercher_attribut(jeton, "charset");
      p != std::string::npos && etat.jeu_caracteres_declare.empty()) {
    const std::size_t q1 = p + 8;
    const std::size_t q2 = jeton.find('"', q1 + 1);
    if (q2 != std::string::npos)
      etat.jeu_caracteres_declare =
          nom_charset(std::string_view(jeton).substr(q1 + 1, q2 - q1 - 1));
  }
}

// The head end receives the lines the page lacks, the style-sheet link and
// the moved base tag, in front of the end tag itself.
void traiter_fin_head(const ProjetAnalyse& projet, PageAnalyse& page, int numero_page) {
  const EtatBalise& etat = page.balise;
  JetonCourant& jeton = page.balayage.jeton_courant;
  std::string lignes;
  if (!etat.meta_type_vue) lignes += ligne_type(jeu_caracteres_page(page), " />");
  if (!etat.meta_generateur_vue) lignes += ligne_generateur(" />");
  lignes += ligne_feuille(projet.projet.nom_dossier_css, projet.pages.profondeur(numero_page),
                          page.passe.page_xhtml);
  lignes += etat.balise_base;
  jeton.texte().insert(0, lignes);
}

void traiter_fin_body(const ProjetAnalyse& projet, PageAnalyse& page, int numero_page) {
  page.passe.fin_body_vue = true;
  if (!page.balise.base_deplacee && projet.preferences->lien_badge_autorise &&
      !page.passe.badge_present)
    page.balayage.jeton_courant.texte().insert(0, composer_badge(projet, page, numero_page));
}

// A link to a style sheet: the program's own sheet marks the page as
// processed before and is dropped; any other enabled one is read.
void traiter_link(ProjetAnalyse& projet, PageAnalyse& page, int numero_page) {
  JetonCourant& balise = page.balayage.jeton_courant;
  const std::string feuille = projet.projet.nom_dossier_css + "/cassora.css";
  if (chercher_sans_casse(balise.vue(), feuille) != std::string::npos) {
    page.passe.page_deja_traitee = true;
    adopter_style_principal(projet.styles, page);
    balise.clear();
  }
  const std::string_view jeton = balise.vue();
  if (chercher_sans_casse(jeton, "disabled") != std::string::npos) return;
  const std::size_t h = chercher_attribut(jeton, "href");
  const std::string_view lien = h == std::string::npos ? std::string_view() : jeton.substr(h + 4);
  lire_feuille_liee(projet, page, lien, numero_page);
}

// The link's formatting and run bookkeeping end.
void terminer_lien(PageAnalyse& page) {
  EtatFormat& format = page.format;
  vider_format_lien_courant(format);
  format.dans_lien = false;
  page.texte_runs.lien_deja_marque = false;
  page.texte_runs.elements_texte_dans_lien = 0;
  page.liens.lien_dans_span_classe = false;
}

void traiter_fin_lien(PageAnalyse& page) {
  if (page.liens.lien_dans_span_classe) page.balayage.jeton_courant.texte() += "</span>";
  terminer_lien(page);
}

}  // namespace

void lire_couleurs_body(PageAnalyse& page) {
  EtatFormat& format = page.format;
  // One body tag a page: it is read and rewritten in its own text.
  std::string& jeton = page.balayage.jeton_courant.texte();
  page.passe.balise_body_vue = true;

  bool couleur_lien_vue = false;
  static constexpr std::string_view attributs[] = {"vlink", "alink", "text", "link"};
  for (const std::string_view attribut : attributs) {
    const std::size_t p = chercher_attribut(jeton, attribut);
    if (p == std::string::npos) continue;
    const bool couleur_texte = attribut == "text";
    fiche_deux_textes valeur =
        extraire_valeur_attribut(jeton, avec_blanc_avant(jeton, p), couleur_texte);
    if (couleur_texte) jeton = std::move(valeur.texte_b);
    std::string couleur = normaliser_couleur(valeur.texte_a, format.defauts.couleur_defaut);
    if (attribut == "vlink") {
      format.couleur_lien_visite = std::move(couleur);
      couleur_lien_vue = true;
    } else if (attribut == "alink") {
      format.couleur_lien_actif = std::move(couleur);
      couleur_lien_vue = true;
    } else if (attribut == "link") {
      format.couleur_lien = std::move(couleur);
      couleur_lien_vue = true;
    } else {
      format.defauts.couleur_defaut = couleur;
      format.pile_couleur = couleur;
      format.format_courant.couleur_texte = couleur;
      format.format_texte.couleur_texte = std::move(couleur);
    }
  }
  if (!couleur_lien_vue) return;
  auto etats = decouper_etats_lien(format.format_lien_page.etats_lien);
  etats[15] = format.couleur_lien_visite;
  etats[12] = format.couleur_lien_actif;
  etats[14] = format.couleur_lien;
  format.format_lien_page.etats_lien = joindre_etats_lien(etats);
}

namespace {

// What the tag handler does with a tag, by its normalised name.
enum class GenreBalise {
  autre,
  fin_applet,
  fin_object,
  base,
  meta,
  span,
  fin_span,
  presentation,
  fin_presentation,
  frameset,
  fin_frameset,
  lien,
  fin_lien,
  fin_body,
  fin_head,
  head,
  fin_html,
  html,
  non_stylable,
  bloc,
  table,
  fin_table,
  link,
  body,
  police,
  fin_police,
};

// What the handler knows of a tag by its name: its kind and its part in
// tables.
struct NatureBalise {
  GenreBalise genre = GenreBalise::autre;
  // Ends the open cell or caption of its table without the cell's end tag.
  bool finit_cellule = false;
  bool ouvre_cellule = false;  // td, th, caption
  bool ferme_cellule = false;  // /td, /th, /caption
};

// Tags that end the open cell or caption of their table without its end tag.
constexpr std::string_view noms_finissant_cellule[] = {
    "td",     "th",    "caption", "tr",     "/tr",      "tbody", "/tbody",
    "thead", "/thead", "tfoot",   "/tfoot", "colgroup", "col",   "/table"};
constexpr std::string_view noms_ouvrant_cellule[] = {"td", "th", "caption"};
constexpr std::string_view noms_fermant_cellule[] = {"/td", "/th", "/caption"};

// A known name and what the handler knows of it.
struct NomBalise {
  std::string_view nom;
  NatureBalise nature;
  std::uint64_t mot = 0;  // the name read as one word (mot_nom)
};

// The names the handler knows, in a table built at compile time: a name's
// bytes, read as one word, place it in one case with no other known name
// (a multiplier is tried until that holds), so a look-up costs one
// multiplication and one comparison, however many names there are.
struct TableNomsBalises {
  static constexpr std::size_t nombre_max = 96;
  static constexpr int bits_cases = 9;
  std::array<NomBalise, nombre_max> noms{};  // noms[0]: the empty name, known as nothing
  std::size_t nombre = 1;
  std::size_t longueur_max = 0;
  std::uint64_t multiplicateur = 0;
  std::array<std::uint8_t, std::size_t{1} << bits_cases> cases{};  // name number, 0 for none
};

// The word of sizeof(Mot) bytes at `debut`, as memcpy reads it, at compile
// time too.
template <class Mot>
constexpr Mot lire_mot(std::string_view texte, std::size_t debut) noexcept {
  if (std::is_constant_evaluated()) {
    Mot mot = 0;
    for (std::size_t k = 0; k < sizeof(Mot); ++k) {
      const std::size_t rang =
          std::endian::native == std::endian::little ? k : sizeof(Mot) - 1 - k;
      mot |= static_cast<Mot>(static_cast<unsigned char>(texte[debut + k])) << (8 * rang);
    }
    return mot;
  }
  Mot mot;
  std::memcpy(&mot, texte.data() + debut, sizeof(Mot));
  return mot;
}

// A name of 1 to 16 bytes read as one word: shorter than 9 bytes, its bytes
// themselves (with its length).
constexpr std::uint64_t mot_nom(std::string_view nom) noexcept {
  const std::size_t n = nom.size();
  std::uint64_t mot = 0;
  if (n < 4) {
    mot = static_cast<unsigned char>(nom[0]) |
          static_cast<std::uint64_t>(static_cast<unsigned char>(nom[n / 2])) << 8 |
          static_cast<std::uint64_t>(static_cast<unsigned char>(nom[n - 1])) << 16;
  } else if (n <= 8) {
    mot = lire_mot<std::uint32_t>(nom, 0) |
          static_cast<std::uint64_t>(lire_mot<std::uint32_t>(nom, n - 4)) << 32;
  } else {
    const std::uint64_t fin = lire_mot<std::uint64_t>(nom, n - 8);
    mot = lire_mot<std::uint64_t>(nom, 0) ^ (fin << 29 | fin >> 35);
  }
  return mot ^ n;
}

constexpr std::size_t case_mot(std::uint64_t mot, std::uint64_t multiplicateur) noexcept {
  return static_cast<std::size_t>((mot * multiplicateur) >> (64 - TableNomsBalises::bits_cases));
}

constexpr std::size_t case_nom(std::string_view nom, std::uint64_t multiplicateur) noexcept {
  return case_mot(mot_nom(nom), multiplicateur);
}

// The names of a kind of their own (the lists above give the others).
constexpr std::pair<std::string_view, GenreBalise> noms_de_genre[] = {
    {"/applet", GenreBalise::fin_applet}, {"/object", GenreBalise::fin_object},
    {"base", GenreBalise::base},          {"meta", GenreBalise::meta},
    {"span", GenreBalise::span},          {"/span", GenreBalise::fin_span},
    {"frameset", GenreBalise::frameset},  {"/frameset", GenreBalise::fin_frameset},
    {"a", GenreBalise::lien},             {"/a", GenreBalise::fin_lien},
    {"/body", GenreBalise::fin_body},     {"/head", GenreBalise::fin_head},
    {"head", GenreBalise::head},          {"/html", GenreBalise::fin_html},
    {"html", GenreBalise::html},          {"table", GenreBalise::table},
    {"/table", GenreBalise::fin_table},   {"link", GenreBalise::link},
    {"body", GenreBalise::body},          {"font", GenreBalise::police},
    {"basefont", GenreBalise::police},    {"/font", GenreBalise::fin_police},
    {"/basefont", GenreBalise::fin_police}};

constexpr TableNomsBalises construire_table_noms() {
  TableNomsBalises table;
  const auto entree = [&table](std::string_view nom) -> NatureBalise& {
    for (std::size_t i = 1; i < table.nombre; ++i)
      if (table.noms[i].nom == nom) return table.noms[i].nature;
    if (table.nombre == TableNomsBalises::nombre_max || nom.empty() || nom.size() > 16)
      throw "the name table is too small";
    table.longueur_max = std::max(table.longueur_max, nom.size());
    table.noms[table.nombre].nom = nom;
    table.noms[table.nombre].mot = mot_nom(nom);
    return table.noms[table.nombre++].nature;
  };
  // No name belongs to two kinds.
  const auto ajouter = [&entree](std::string_view nom, GenreBalise genre) {
    NatureBalise& nature = entree(nom);
    if (nature.genre != GenreBalise::autre) throw "a name of two kinds";
    nature.genre = genre;
  };
  for (const auto& [nom, genre] : noms_de_genre) ajouter(nom, genre);
  for (const std::string_view nom : noms_presentation) ajouter(nom, GenreBalise::presentation);
  for (const std::string_view nom : fins_presentation) ajouter(nom, GenreBalise::fin_presentation);
  for (const std::string_view nom : noms_non_stylables) ajouter(nom, GenreBalise::non_stylable);
  for (const std::string_view nom : noms_fin_bloc) ajouter(nom, GenreBalise::bloc);
  for (const std::string_view nom : noms_debut_bloc) ajouter(nom, GenreBalise::bloc);
  for (const std::string_view nom : noms_finissant_cellule) entree(nom).finit_cellule = true;
  for (const std::string_view nom : noms_ouvrant_cellule) entree(nom).ouvre_cellule = true;
  for (const std::string_view nom : noms_fermant_cellule) entree(nom).ferme_cellule = true;

  // True when the multiplier gives every name a case of its own, the
  // cases then filled.
  const auto placer = [&table](std::uint64_t multiplicateur) {
    table.cases = {};
    for (std::size_t i = 1; i < table.nombre; ++i) {
      std::uint8_t& c = table.cases[case_nom(table.noms[i].nom, multiplicateur)];
      if (c != 0) return false;
      c = static_cast<std::uint8_t>(i);
    }
    table.multiplicateur = multiplicateur;
    return true;
  };
  // The multiplier the search below finds for the lists as they stand, tried
  // first: the search takes more compile-time steps than some compilers
  // allow by default (clang's, for one). When the lists change and it no
  // longer places every name, the search runs; put the multiplier it then
  // finds here.
  constexpr std::uint64_t multiplicateur_trouve = 0x49359C53454C2259ULL;
  if (placer(multiplicateur_trouve)) return table;
  // Multipliers are tried, odd ones from a fixed sequence, until every
  // name has a case of its own.
  std::uint64_t essai = 0x9E3779B97F4A7C15ULL;
  for (int tentative = 0; tentative < 100000; ++tentative) {
    essai = essai * 6364136223846793005ULL + 1442695040888963407ULL;
    if (placer(essai | 1)) return table;
  }
  throw "no multiplier places every name in a case of its own";
}

constexpr TableNomsBalises table_noms_balises = construire_table_noms();

// What the handler knows of the name; all false and "autre" for a name it
// does not know.
constexpr const NatureBalise& nature_balise(std::string_view nom) noexcept {
  const TableNomsBalises& table = table_noms_balises;
  if (nom.empty() || nom.size() > table.longueur_max) return table.noms[0].nature;
  const std::uint64_t mot = mot_nom(nom);
  const NomBalise& connu = table.noms[table.cases[case_mot(mot, table.multiplicateur)]];
  // Up to 8 bytes, the word and the length hold every byte of the name: the
  // bytes themselves are compared only for a longer one.
  bool egal = connu.mot == mot && connu.nom.size() == nom.size();
  if (egal && nom.size() > 8)
    egal = std::is_constant_evaluated() ? connu.nom == nom : cles_egales(connu.nom, nom);
  return egal ? connu.nature : table.noms[0].nature;
}

// Every listed name is found with its kind.
constexpr bool noms_trouves(std::span<const std::string_view> noms, GenreBalise genre) {
  for (const std::string_view nom : noms)
    if (nature_balise(nom).genre != genre) return false;
  return true;
}
static_assert(noms_trouves(noms_presentation, GenreBalise::presentation));
static_assert(noms_trouves(fins_presentation, GenreBalise::fin_presentation));
static_assert(noms_trouves(noms_non_stylables, GenreBalise::non_stylable));
static_assert(noms_trouves(noms_fin_bloc, GenreBalise::bloc));
static_assert(noms_trouves(noms_debut_bloc, GenreBalise::bloc));
static_assert([] {
  for (const auto& [nom, genre] : noms_de_genre)
    if (nature_balise(nom).genre != genre) return false;
  return true;
}());
static_assert(nature_balise("caption").finit_cellule && nature_balise("/table").finit_cellule &&
              nature_balise("caption").ouvre_cellule && nature_balise("/caption").ferme_cellule &&
              !nature_balise("/caption").finit_cellule && !nature_balise("/td").finit_cellule);
static_assert(nature_balise("A").genre == GenreBalise::autre &&
              nature_balise("fon").genre == GenreBalise::autre &&
              nature_balise("fonts").genre == GenreBalise::autre &&
              nature_balise("/blockquotes").genre == GenreBalise::autre &&
              nature_balise("spam").genre == GenreBalise::autre &&
              nature_balise("/fonT").genre == GenreBalise::autre &&
              nature_balise("tb").genre == GenreBalise::autre &&
              nature_balise("").genre == GenreBalise::autre);

}  // namespace

// ---- Tables and cells ---------------------------------------------------------

namespace {

// The innermost open cell (there must be one).
fiche_cellule_ouverte& cellule_interieure(EtatBalise& etat) {
  return etat.cellules_ouvertes[etat.nombre_cellules_ouvertes - 1];
}
const fiche_cellule_ouverte& cellule_interieure(const EtatBalise& etat) {
  return etat.cellules_ouvertes[etat.nombre_cellules_ouvertes - 1];
}

// Makes `vers` equal to `depuis`, left alone when it is already.
template <class T>
void copier_si_different(T& vers, const T& depuis) {
  if (!(vers == depuis)) vers = depuis;
}

void copier_si_different(std::string& vers, const std::string& depuis) {
  if (!cles_egales(vers, depuis)) vers = depuis;
}

// Notes the state in `etat`, whose room is reused. The room is that of an
// earlier cell (the one before in the row, or the same cell before its
// start tag), which mostly noted the same state: what is equal already is
// not copied again.
void noter_etat_formatage(PageAnalyse& page, fiche_etat_formatage& etat) {
  // Each stack named: a loop over the properties reads their members from a
  // table.
  const EtatFormat& format = page.format;
  std::string* piles = etat.piles;
  using enum numero_propriete;
  copier_si_different(piles[static_cast<int>(graisse) - 1], format.pile_graisse);
  copier_si_different(piles[static_cast<int>(style_police) - 1], format.pile_style_police);
  copier_si_different(piles[static_cast<int>(decoration) - 1], format.pile_decoration);
  copier_si_different(piles[static_cast<int>(couleur_texte) - 1], format.pile_couleur);
  copier_si_different(piles[static_cast<int>(taille_police) - 1], format.pile_taille);
  copier_si_different(piles[static_cast<int>(famille_police) - 1], format.pile_famille);
  copier_si_different(piles[static_cast<int>(couleur_fond) - 1], format.pile_fond);
  copier_si_different(etat.ouvertures_balises, page.format.ouvertures_balises);
  copier_si_different(etat.pile_polices, page.balise.pile_polices);
  copier_si_different(etat.pile_presentation, page.balise.pile_presentation);
  copier_si_different(etat.pile_elements, page.attributs.pile_elements);
  etat.dans_lien = page.format.dans_lien;
}

// Counts of open tags, the missing entries counting 0.
bool memes_ouvertures(const std::vector<int>& a, const std::vector<int>& b) {
  const std::vector<int>& court = a.size() <= b.size() ? a : b;
  const std::vector<int>& plus_long = a.size() <= b.size() ? b : a;
  return std::equal(court.begin(), court.end(), plus_long.begin()) &&
         std::all_of(plus_long.begin() + static_cast<std::ptrdiff_t>(court.size()), plus_long.end(),
                     [](int n) { return n == 0; });
}

// Puts the noted state back; a state that is the same is left as it is.
// The noted state is left holding what it replaced.
void remettre_etat_formatage(PageAnalyse& page, fiche_etat_formatage& etat) {
  EtatFormat& format = page.format;
  const std::string* piles = etat.piles;
  using enum numero_propriete;
  // The stacks first, each named (see noter_etat_formatage), compared
  // inline: they are what a cell mostly changes.
  const bool pareil =
      cles_egales(format.pile_graisse, piles[static_cast<int>(graisse) - 1]) &&
      cles_egales(format.pile_style_police, piles[static_cast<int>(style_police) - 1]) &&
      cles_egales(format.pile_decoration, piles[static_cast<int>(decoration) - 1]) &&
      cles_egales(format.pile_couleur, piles[static_cast<int>(couleur_texte) - 1]) &&
      cles_egales(format.pile_taille, piles[static_cast<int>(taille_police) - 1]) &&
      cles_egales(format.pile_famille, piles[static_cast<int>(famille_police) - 1]) &&
      cles_egales(format.pile_fond, piles[static_cast<int>(couleur_fond) - 1]) &&
      memes_ouvertures(format.ouvertures_balises, etat.ouvertures_balises) &&
      page.balise.pile_polices == etat.pile_polices &&
      page.balise.pile_presentation == etat.pile_presentation &&
      page.attributs.pile_elements == etat.pile_elements;
  if (pareil) return;
  for (const numero_propriete n : proprietes_format) {
    std::string& pile = pile_texte(format, n);
    std::string& noee = etat.piles[static_cast<int>(n) - 1];
    if (pile == noee) continue;
    pile.swap(noee);
    champ_format(format.format_courant, n).assign(sommet_pile(pile));
    format.champs_a_aligner |= bit_champ(n);
  }
  format.ouvertures_balises.swap(etat.ouvertures_balises);
  page.balise.pile_polices.swap(etat.pile_polices);
  page.balise.pile_presentation.swap(etat.pile_presentation);
  page.attributs.pile_elements.swap(etat.pile_elements);
  aligner_format_texte(format);
}

// Ends the open cell of the innermost table, by its end tag or by a tag
// that ends it without one. A link opened in the cell and left open ends
// with it.
void fermer_cellule(PageAnalyse& page, bool par_sa_fin) {
  EtatBalise& etat = page.balise;
  fiche_cellule_ouverte& cellule = cellule_interieure(etat);
  --etat.nombre_cellules_ouvertes;
  if (page.format.dans_lien && !cellule.avant.dans_lien) terminer_lien(page);
  remettre_etat_formatage(page, par_sa_fin ? cellule.apres : cellule.avant);
}

// The count of open tags of the registry entry, the missing entries
// counting 0.
int ouvertures(const std::vector<int>& ouvertures_balises, std::size_t indice) {
  return indice != 0 && indice <= ouvertures_balises.size() ? ouvertures_balises[indice - 1] : 0;
}

// An end tag met in a cell whose element is open only outside the cell's
// table: the table stands between them, and the browser ignores it.
bool fin_hors_de_la_cellule(const PageAnalyse& page, std::string_view nom,
                            const NatureBalise& nature) {
  const EtatBalise& etat = page.balise;
  if (!nom.starts_with('/') || nature.finit_cellule || nature.ferme_cellule ||
      etat.nombre_cellules_ouvertes == 0)
    return false;
  const fiche_cellule_ouverte& cellule = cellule_interieure(etat);
  if (cellule.profondeur_table != etat.tables_ouvertes.size()) return false;
  const fiche_etat_formatage& debut = cellule.avant;
  const std::string_view t = nom.substr(1);
  bool ouvert_dehors = false;
  // Each record the end tag would revert: it counts open in the cell when
  // it was opened since the cell began.
  const EtatFormat& format = page.format;
  if (const std::size_t i = format.selecteurs_balises.indice(t); i != 0) {
    const int maintenant = ouvertures(format.ouvertures_balises, i);
    if (maintenant > ouvertures(debut.ouvertures_balises, i)) return false;
    ouvert_dehors = maintenant > 0;
  }
  if (nature.genre == GenreBalise::fin_police) {  // /font, /basefont
    if (etat.pile_polices.size() > debut.pile_polices.size()) return false;
    ouvert_dehors = ouvert_dehors || !etat.pile_polices.empty();
  }
  const auto& elements = page.attributs.pile_elements;
  const auto element =
      std::find_if(elements.rbegin(), elements.rend(),
                   [t](const fiche_pile_element& e) { return cles_egales(e.balise_pile, t); });
  if (element != elements.rend()) {
    if (static_cast<std::size_t>(elements.rend() - element) > debut.pile_elements.size())
      return false;
    ouvert_dehors = true;
  }
  return ouvert_dehors;
}

// The record of what a table in quirks mode takes instead of the text's
// formatting around it (the font family goes on), or of its revert.
// Both made once (per thread: the page's text colour is written into the
// first).
const fiche_format& format_table_quirks(const PageAnalyse& page, bool annuler) {
  static const fiche_format annulation = [] {
    fiche_format fiche;
    fiche.graisse = valeur_annul;
    fiche.style_police = valeur_annul;
    fiche.taille_police = valeur_annul;
    fiche.couleur_texte = valeur_annul;
    return fiche;
  }();
  thread_local fiche_format table = [] {
    fiche_format fiche;
    fiche.graisse = "normal";
    fiche.style_police = "normal";
    fiche.taille_police = "12pt";
    return fiche;
  }();
  if (annuler) return annulation;
  table.couleur_texte = page.balise.couleur_texte_document;
  return table;
}

// Tables, cells and captions, before the tag's own handling: the end of an
// open cell, the quirks-mode formatting of a table, the state a cell starts
// from. True when the tag opens a cell, whose state after its start tag is
// then to be noted (noter_etat_formatage).
bool suivre_tableaux(PageAnalyse& page, std::string_view nom, const NatureBalise& nature) {
  EtatBalise& etat = page.balise;
  if (etat.tables_ouvertes.empty() && nature.genre != GenreBalise::table) return false;
  if (etat.nombre_cellules_ouvertes != 0 &&
      cellule_interieure(etat).profondeur_table == etat.tables_ouvertes.size()) {
    // A cell's end tag of another name (</td> in a th) does not end it.
    // (The cell's name is that of a start tag that opens a cell, so only an
    // end tag that closes one can match it.)
    if (nature.ferme_cellule && cles_egales(nom.substr(1), cellule_interieure(etat).nom))
      fermer_cellule(page, true);
    else if (nature.finit_cellule)
      fermer_cellule(page, false);
  }
  if (nature.genre == GenreBalise::fin_table) {
    if (etat.tables_ouvertes.empty()) return false;
    if (etat.tables_ouvertes.back()) {
      appliquer_format(page.format, format_table_quirks(page, true));
      aligner_format_texte(page.format);
    }
    etat.tables_ouvertes.pop_back();
  } else if (nature.genre == GenreBalise::table) {
    const bool quirks = page.passe.mode_quirks;
    if (quirks) {
      appliquer_format(page.format, format_table_quirks(page, false));
      aligner_format_texte(page.format);
    }
    etat.tables_ouvertes.push_back(quirks ? 1 : 0);
  } else if (nature.ouvre_cellule) {
    if (etat.nombre_cellules_ouvertes == etat.cellules_ouvertes.size())
      etat.cellules_ouvertes.emplace_back();
    ++etat.nombre_cellules_ouvertes;
    fiche_cellule_ouverte& cellule = cellule_interieure(etat);
    cellule.nom = nom;
    cellule.profondeur_table = etat.tables_ouvertes.size();
    noter_etat_formatage(page, cellule.avant);
    return true;
  }
  return false;
}

}  // namespace

void traiter_balise(ProjetAnalyse& projet, PageAnalyse& analyse, int numero_page) {
  EtatBalayage& balayage = analyse.balayage;
  EtatFormat& format = analyse.format;
  EtatBalise& etat = analyse.balise;
  EtatAttributs& attributs = analyse.attributs;
  EtatPassePage& page = analyse.passe;
  JetonCourant& jeton = balayage.jeton_courant;

  format.fond_a_reinitialiser = false;
  attributs.classe_lien_traitee = false;
  balayage.texte_stylable = true;
  balayage.span_lien_interne = false;

  normaliser_jeton(balayage, jeton, numero_page, balayage.balise_normalisee);
  const std::string& nom = balayage.balise_normalisee.texte_b;

  // Namespace tags (o:p, /o:p) and conditional markup (<![if ...]>) left by
  // word processors. The name is told from the tag's first bytes, which the
  // normaliser keeps: a tag begins "<![" exactly when its name begins "![".
  if ((nom.size() > 1 && nom[1] == ':') || (nom.size() > 2 && nom[2] == ':') ||
      std::string_view(nom).starts_with("!["))
    jeton.clear();

  if (attributs.pile_spans.empty()) attributs.profondeur_spans = 0;

  const NatureBalise& nature = nature_balise(nom);
  const bool cellule_ouverte = suivre_tableaux(analyse, nom, nature);
  if (fin_hors_de_la_cellule(analyse, nom, nature)) {
    // Ignored as the browser ignores it; a presentational end tag never
    // stays in the page.
    if (nature.genre == GenreBalise::fin_presentation || nature.genre == GenreBalise::fin_police)
      jeton.clear();
    return;
  }

  switch (nature.genre) {
    case GenreBalise::fin_applet:
      if (etat.applet_remplacee) jeton.clear();
      etat.applet_remplacee = false;
      break;
    case GenreBalise::fin_object:
      if (etat.objet_remplace) jeton.clear();
      etat.objet_remplace = false;
      break;
    case GenreBalise::base:
      etat.balise_base = jeton.vue();
      etat.base_deplacee = true;
      jeton.clear();
      break;
    case GenreBalise::meta:
      traiter_meta(analyse);
      break;
    case GenreBalise::span:
      ++attributs.profondeur_spans;
      break;
    case GenreBalise::fin_span:
      if (!attributs.pile_spans.empty()) {
        if (attributs.pile_spans.back() == attributs.profondeur_spans) jeton.clear();
        attributs.pile_spans.pop_back();
        --attributs.profondeur_spans;
      }
      break;
    case GenreBalise::presentation:
      ouvrir_presentation(analyse, nom);
      break;
    case GenreBalise::fin_presentation:
      fermer_presentation(analyse, std::string_view(nom).substr(1));
      break;
    case GenreBalise::frameset:
      page.balise_frameset_vue = true;
      break;
    case GenreBalise::fin_frameset:
      page.fin_frameset_vue = true;
      break;
    case GenreBalise::lien:
      analyse.texte_runs.elements_texte_dans_lien = 0;
      traiter_lien(projet.styles, analyse);
      break;
    case GenreBalise::fin_lien:
      traiter_fin_lien(analyse);
      break;
    case GenreBalise::fin_body:
      traiter_fin_body(projet, analyse, numero_page);
      break;
    case GenreBalise::fin_head:
      page.fin_head_vue = true;
      traiter_fin_head(projet, analyse, numero_page);
      break;
    case GenreBalise::head:
      page.balise_head_vue = true;
      break;
    case GenreBalise::fin_html:
      page.fin_html_vue = true;
      break;
    case GenreBalise::html:
      if (chercher_sans_casse(jeton.vue(), "urn:schemas-microsoft-com:office") != std::string::npos)
        jeton = "<html>";
      page.balise_html_vue = true;
      break;
    case GenreBalise::non_stylable:
      balayage.texte_stylable = false;
      break;
    case GenreBalise::bloc:
      analyse.texte_runs.apres_bloc = true;
      attributs.pile_spans.clear();
      if (const std::string_view n = nom; n == "td" || n == "tr" || n == "th")
        format.fond_a_reinitialiser = true;
      break;
    case GenreBalise::table:
      format.dans_table = true;
      break;
    case GenreBalise::fin_table:
      format.dans_table = false;
      break;
    case GenreBalise::link:
      traiter_link(projet, analyse, numero_page);
      break;
    case GenreBalise::body:
      lire_couleurs_body(analyse);
      break;
    case GenreBalise::police:
      traiter_police(analyse, nom);
      break;
    case GenreBalise::fin_police:
      fermer_police(analyse, nom);
      break;
    case GenreBalise::autre:
      break;
  }
  if (format.dans_lien) suivre_element_texte_dans_lien(analyse.texte_runs, nom);

  traiter_attributs_balise(projet, analyse, nom, numero_page);
  // A quirks-mode table takes the body's colour, however the body got it.
  if (nature.genre == GenreBalise::body)
    etat.couleur_texte_document = format.format_courant.couleur_texte;
  if (cellule_ouverte) noter_etat_formatage(analyse, cellule_interieure(etat).apres);
}

}  // namespace cassora
