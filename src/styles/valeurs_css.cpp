// Normalisers of colours, font families and font sizes, the "font:"
// shorthand word splitter and classifier, and CSS number reading/writing.
//
// Helper verbs: `normaliser_*` turn a gathered value into its stored form
// (never failing: each has a default); `decouper_*` split a value; `lire_*` /
// `ecrire_*` convert CSS numbers, with a point whatever the locale.
#include "styles/valeurs_css.h"

#include <QByteArrayView>
#include <QList>
#include <QStringDecoder>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

#include "styles/outils_texte.h"

namespace cassora {

// ---- Colours ---------------------------------------------------------------

namespace {

// The colour forms shared by text and background colours; empty when the
// value is none of them (the caller then gives its own default).
std::string couleur_reconnue(std::string_view valeur) {
  const std::string_view t = rogner(valeur);
  if (t.size() == 7 && t[0] == '#') return majuscules(t);
  if (t.size() == 4 && t[0] == '#' && t[1] == t[2] && t[2] == t[3])
    return "#" + std::string(6, majuscule_ascii(t[1]));
  const std::string nom = majuscules(t);
  if (const auto valeur_nommee = chercher_couleur_nommee(nom); !valeur_nommee.empty())
    return std::string(valeur_nommee);
  if (t.size() == 6) return "#" + nom;
  return {};
}

}  // namespace

std::string normaliser_couleur(std::string_view valeur, std::string_view couleur_defaut) {
  std::string couleur = couleur_reconnue(valeur);
  return couleur.empty() ? majuscules(couleur_defaut) : couleur;
}

namespace {

std::string_view rogner_blancs(std::string_view t) noexcept {
  while (!t.empty() && est_blanc_html(t.front())) t.remove_prefix(1);
  while (!t.empty() && est_blanc_html(t.back())) t.remove_suffix(1);
  return t;
}

// One component of an rgb() colour: a number or a percentage, clamped and
// rounded to 0-255. Empty when it is neither.
std::optional<int> composante_rgb(std::string_view texte, bool& pourcentage) {
  texte = rogner_blancs(texte);
  pourcentage = texte.ends_with('%');
  if (pourcentage) texte.remove_suffix(1);
  const bool negatif = texte.starts_with('-');
  if (negatif || texte.starts_with('+')) texte.remove_prefix(1);
  const auto nombre = lire_nombre_css(texte);
  if (!nombre) return std::nullopt;
  double valeur = negatif ? -*nombre : *nombre;
  if (pourcentage) valeur = valeur * 255.0 / 100.0;
  valeur = std::clamp(valeur, 0.0, 255.0);
  return static_cast<int>(std::lround(valeur));
}

}  // namespace

std::string lire_couleur_rgb(std::string_view valeur) {
  std::string v = minuscules(rogner_blancs(valeur));
  std::string_view t = v;
  const bool avec_alpha = t.starts_with("rgba(");
  if (!avec_alpha && !t.starts_with("rgb(")) return {};
  if (!t.ends_with(')')) return {};
  t = t.substr(avec_alpha ? 5 : 4);
  t.remove_suffix(1);
  // "r, g, b" or, without commas, "r g b"; an alpha after a fourth comma or
  // a "/" counts only when it leaves the colour opaque.
  std::vector<std::string_view> parties;
  std::string_view alpha;
  const bool virgules = t.find(',') != std::string_view::npos;
  if (!virgules) {
    if (const std::size_t barre = t.find('/'); barre != std::string_view::npos) {
      alpha = t.substr(barre + 1);
      t = t.substr(0, barre);
    }
  }
  for (std::size_t debut = 0;;) {
    while (!virgules && debut < t.size() && est_blanc_html(t[debut])) ++debut;
    if (!virgules && debut >= t.size()) break;
    const std::size_t fin = virgules ? t.find(',', debut) : t.find_first_of(" \t\r\n\f", debut);
    parties.push_back(t.substr(debut, fin == std::string_view::npos ? std::string_view::npos
                                                                      : fin - debut));
    if (fin == std::string_view::npos) break;
    debut = fin + 1;
  }
  if (virgules && parties.size() == 4) {
    alpha = parties.back();
    parties.pop_back();
  }
  if (parties.size() != 3) return {};
  if (const std::string_view a = rogner_blancs(alpha); !a.empty()) {
    const bool pourcentage = a.ends_with('%');
    const auto n = lire_nombre_css(pourcentage ? a.substr(0, a.size() - 1) : a);
    if (!n || *n < (pourcentage ? 100.0 : 1.0)) return {};
  }
  int rgb[3];
  bool premier_pourcentage = false;
  for (std::size_t i = 0; i < 3; ++i) {
    bool pourcentage = false;
    const auto composante = composante_rgb(parties[i], pourcentage);
    if (!composante) return {};
    if (i == 0) premier_pourcentage = pourcentage;
    // The comma form takes three numbers or three percentages.
    if (virgules && pourcentage != premier_pourcentage) return {};
    rgb[i] = *composante;
  }
  char texte[8];
  std::snprintf(texte, sizeof texte, "#%02X%02X%02X", rgb[0], rgb[1], rgb[2]);
  return texte;
}

std::string normaliser_couleur_css(std::string_view valeur, std::string_view couleur_defaut) {
  if (std::string rgb = lire_couleur_rgb(valeur); !rgb.empty()) return rgb;
  // A functional form that cannot be read is no colour (and no six-character
  // colour either: "rgb(x)").
  const std::string_view t = rogner_blancs(valeur);
  if (t.find('(') != std::string_view::npos) return majuscules(couleur_defaut);
  return normaliser_couleur(valeur, couleur_defaut);
}

std::string normaliser_couleur_fond(std::string_view valeur) {
  std::string couleur = couleur_reconnue(valeur);
  return couleur.empty() ? std::string(couleur_fond_transparente) : couleur;
}

// ---- Font families ---------------------------------------------------------

std::size_t premier_separateur_police(std::string_view valeur) noexcept {
  return valeur.find_first_of(",;");
}

namespace {

// One item of a family list: trimmed, quotes removed, quoted again in
// double quotes when it holds a blank.
std::string normaliser_element_police(std::string_view element) {
  std::string nom;
  for (char c : rogner(element))
    if (c != '\'' && c != '"') nom.push_back(c);
  if (nom.find(' ') != std::string::npos) return "\"" + nom + "\"";
  return nom;
}

// A single name that may be quoted: the first quote must open it and the
// next one close it at its last character. Empty when it is badly quoted.
std::optional<std::string_view> nom_sans_guillemets(std::string_view v) {
  for (const char guillemet : {'\'', '"'}) {
    const auto premier = v.find(guillemet);
    if (premier == std::string_view::npos) continue;
    const auto second = v.find(guillemet, premier + 1);
    if (premier != 0 || second == std::string_view::npos || second != v.size() - 1)
      return std::nullopt;
    return v.substr(1, v.size() - 2);
  }
  return v;
}

}  // namespace

std::string normaliser_police(std::string_view valeur, std::string_view police_defaut,
                              std::string_view jeu_caracteres) {
  // Read in the page's charset first: a trail byte of a double-byte
  // character may look like an ASCII letter or separator.
  const std::string v = minuscules(rogner(echapper_caracteres_page(valeur, jeu_caracteres)));
  if (v.empty()) return std::string(police_defaut);

  if (premier_separateur_police(v) != std::string::npos) {
    std::string liste;
    std::string_view reste = v;
    for (;;) {
      const auto coupe = premier_separateur_police(reste);
      liste += normaliser_element_police(reste.substr(0, coupe));
      if (coupe == std::string_view::npos) break;
      liste += ',';
      reste.remove_prefix(coupe + 1);
    }
    return liste;
  }

  const bool avec_blanc = v.find(' ') != std::string::npos;
  const auto nom = nom_sans_guillemets(v);
  // An empty name ("''") would write an empty font-family: the default instead.
  if (!nom || nom->empty()) return std::string(police_defaut);
  if (avec_blanc) return "\"" + std::string(*nom) + "\"";
  return std::string(*nom);
}

// ---- "font:" shorthand -----------------------------------------------------

bool guillemets_equilibres(std::string_view texte) noexcept {
  const auto n =
      std::count_if(texte.begin(), texte.end(), [](char c) { return c == '"' || c == '\''; });
  return n % 2 == 0;
}

fiche_deux_textes premier_mot_raccourci(std::string_view texte) {
  const std::string_view t = rogner(texte);
  std::size_t guillemets = 0;  // quote characters seen before position i
  for (std::size_t i = 0; i < t.size(); ++i) {
    const char c = t[i];
    if (c == ' ' && guillemets % 2 == 0 && i > 0 && t[i - 1] != ',')
      return {std::string(t.substr(0, i)), std::string(t.substr(i + 1))};
    if (c == '"' || c == '\'') ++guillemets;
  }
  return {std::string(t), std::string()};
}

void decouper_raccourci_font(EtatValeursCss& etat, std::string_view valeur) {
  etat.etape_raccourci_font = 1;
  etat.mots_raccourci_font.clear();
  std::string reste(rogner(valeur));
  do {
    auto mot = premier_mot_raccourci(reste);
    etat.mots_raccourci_font.push_back(std::move(mot.texte_a));
    reste = std::move(mot.texte_b);
  } while (!reste.empty());
}

namespace {

template <class Liste>
bool est_un_de(std::string_view mot, const Liste& liste) {
  return std::find(std::begin(liste), std::end(liste), mot) != std::end(liste);
}
bool est_un_de(std::string_view mot, std::initializer_list<std::string_view> liste) {
  return est_un_de<std::initializer_list<std::string_view>>(mot, liste);
}

constexpr std::string_view mots_taille_absolue[] = {"xx-small", "x-small", "small",   "medium",
                                                    "large",    "x-large", "xx-large"};

}  // namespace

code_mot_font classer_mot_font(EtatValeursCss& etat, std::string_view mot) {
  auto& etape = etat.etape_raccourci_font;
  // Each state either recognises the word or hands it to the next state.
  if (etape <= 1) {
    etape = 2;
    if (est_un_de(mot, {"normal", "inherit"})) return code_mot_font::style_variante_graisse;
    if (est_un_de(mot, {"italic", "oblique"})) return code_mot_font::style_police;
  }
  if (etape == 2) {
    etape = 3;
    if (est_un_de(mot, {"normal", "inherit"})) return code_mot_font::variante_et_graisse;
    if (mot == "small-caps") return code_mot_font::variante;
  }
  if (etape == 3) {
    etape = 4;
    if (est_un_de(mot, {"normal", "inherit", "bold", "bolder", "lighter", "100", "200", "300",
                        "400", "500", "600", "700", "800", "900"}))
      return code_mot_font::graisse;
  }
  if (etape == 4) {
    etape = 5;
    const bool chiffre_ou_point =
        !mot.empty() && ((mot[0] >= '0' && mot[0] <= '9') || mot[0] == '.');
    if (chiffre_ou_point || est_un_de(mot, mots_taille_absolue) ||
        mot.find_first_of("/.") != std::string_view::npos)
      return code_mot_font::taille;
  }
  if (etape == 5) {
    etape = 6;
    return code_mot_font::famille;
  }
  return code_mot_font::suite_famille;
}

// ---- Sizes -----------------------------------------------------------------

std::string taille_font_en_points(std::string_view valeur) {
  struct Taille {
    std::string_view valeurs[4];
    std::string_view points;
  };
  // HTML font sizes 1 to 7, absolute or relative to the base size 3.
  static constexpr Taille tailles[] = {
      {{"1", "-2"}, "7pt"},  {{"2", "-1"}, "9pt"},  {{"3", "0", "+0", "-0"}, "12pt"},
      {{"4", "+1"}, "15pt"}, {{"5", "+2"}, "20pt"}, {{"6", "+3"}, "25pt"},
      {{"7", "+4"}, "35pt"},
  };
  const std::string_view v = rogner(valeur);
  if (!v.empty())
    for (const auto& t : tailles)
      for (const auto& forme : t.valeurs)
        if (forme == v) return std::string(t.points);
  return "12pt";
}

namespace {

int valeur_hexa(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = majuscule_ascii(c);
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

}  // namespace

fiche_rgb convertir_hexa_en_rgb(std::string_view texte) {
  auto paire = [texte](std::size_t debut) {
    const int fort = debut < texte.size() ? valeur_hexa(texte[debut]) : 0;
    const int faible = debut + 1 < texte.size() ? valeur_hexa(texte[debut + 1]) : 0;
    return static_cast<std::int16_t>(16 * fort + faible);
  };
  return fiche_rgb{paire(0), paire(2), paire(4)};
}

fiche_position_texte trouver_unite_css(std::string_view valeur) {
  for (const auto unite : unites_css) {
    const auto p = chercher_sans_casse(valeur, unite);
    if (p != std::string::npos && p > 0) return {p, 0, std::string(unite)};
  }
  return {};
}

namespace {

constexpr std::string_view mots_taille[] = {"xx-small", "x-small",  "small",  "medium", "large",
                                            "x-large",  "xx-large", "bolder", "lighter"};

bool est_nombre_css_permissif(std::string_view texte) {
  return std::all_of(texte.begin(), texte.end(),
                     [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
}

}  // namespace

fiche_deux_textes normaliser_taille_police(EtatValeursCss& etat, std::string_view valeur) {
  fiche_deux_textes resultat;
  if (const auto barre = valeur.find('/'); barre != std::string_view::npos) {
    resultat.texte_b = "line-height:" + std::string(valeur.substr(barre + 1)) + ";";
    valeur = valeur.substr(0, barre);
  }
  const std::string v = minuscules(rogner(valeur));
  if (est_un_de(v, mots_taille)) {
    resultat.texte_a = v;
    return resultat;
  }
  resultat.texte_a = "12pt";
  const auto unite = trouver_unite_css(v);
  if (unite.position_trouvee == std::string::npos) return resultat;
  if (unite.texte_trouve == "em" || unite.texte_trouve == "%") etat.unite_relative_vue = true;
  const std::string sans_unite = v.substr(0, unite.position_trouvee) +
                                 v.substr(unite.position_trouvee + unite.texte_trouve.size());
  const std::string_view nombre = rogner(sans_unite);
  // The number text may hold several points ("1.2.3em"): it is accepted here
  // and refused later, where it is read.
  if (!nombre.empty() && est_nombre_css_permissif(nombre))
    resultat.texte_a = std::string(nombre) + unite.texte_trouve;
  return resultat;
}

fiche_deux_textes decouper_taille(std::string_view taille) {
  static constexpr struct {
    std::string_view mot;
    std::string_view points;
  } mots[] = {{"xx-small", "7"},  {"x-small", "9"}, {"small", "12"},
              {"medium", "15"},   {"large", "20"},  {"x-large", "25"},
              {"xx-large", "35"}, {"bolder", "12"}, {"lighter", "12"}};
  for (const auto& m : mots)
    if (taille == m.mot) return {std::string(m.points), "pt"};

  const auto unite = trouver_unite_css(taille);
  if (unite.position_trouvee == std::string::npos) return {"12", "pt"};
  std::string nombre(rogner(taille.substr(0, unite.position_trouvee)));
  if (unite.texte_trouve != "%") return {std::move(nombre), unite.texte_trouve};

  // A percentage counts in em, so that "80%" and "0.8em" are the same size.
  const auto lu = lire_nombre_css(nombre);
  if (!lu) return {"12", "pt"};  // unreadable number: the size default
  return {ecrire_nombre_css(*lu / 100.0), "em"};
}

fiche_position_texte trouver_unite_relative(std::string_view taille) {
  const auto pourcent = taille.find('%');
  const auto em = chercher_sans_casse(taille, "em");
  if (pourcent == std::string_view::npos && em == std::string::npos) return {};
  if (em == std::string::npos || (pourcent != std::string_view::npos && pourcent < em))
    return {pourcent, 0, "%"};
  return {em, 0, "em"};
}

bool memes_tailles(std::string_view taille_a, std::string_view taille_b) {
  return decouper_taille(taille_a) == decouper_taille(taille_b);
}

// ---- Characters of values ------------------------------------------------------

namespace {

bool tout_ascii(std::string_view texte) noexcept {
  return std::all_of(texte.begin(), texte.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

void ajouter_cp1252(std::u32string& sortie, std::string_view octets) {
  for (const unsigned char c : octets)
    sortie.push_back(caractere_windows_1252(c));
}

// The characters of the bytes in the decoder's charset; false when the
// decoder met bytes it cannot read.
bool ajouter_decode(std::u32string& sortie, QStringDecoder& decodeur, std::string_view octets) {
  const QString texte =
      decodeur(QByteArrayView(octets.data(), static_cast<qsizetype>(octets.size())));
  if (decodeur.hasError()) return false;
  for (const char32_t c : texte.toUcs4()) sortie.push_back(c);
  return true;
}

// The charset names that browsers read as windows-1252.
bool est_nom_latin(std::string_view nom) {
  static constexpr std::string_view noms[] = {
      "iso-8859-1", "iso8859-1", "latin1",   "l1",       "us-ascii", "ascii",
      "cp1252",     "windows-1252", "x-cp1252", "iso_8859-1", "cp819", "ibm819"};
  return std::find(std::begin(noms), std::end(noms), nom) != std::end(noms);
}

// Bytes in no known charset: UTF-8 when they are valid UTF-8, else windows-1252.
std::u32string caracteres_sans_jeu(std::string_view octets) {
  std::u32string sortie;
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  if (!ajouter_decode(sortie, utf8, octets)) {
    sortie.clear();
    ajouter_cp1252(sortie, octets);
  }
  return sortie;
}

}  // namespace

void ajouter_echappement_css(std::string& sortie, char32_t point_de_code) {
  char tampon[12];
  std::snprintf(tampon, sizeof tampon, "\\%06x", static_cast<unsigned>(point_de_code));
  sortie += tampon;
}

std::u32string caracteres_octets(std::string_view octets, std::string_view jeu_caracteres) {
  if (tout_ascii(octets)) return std::u32string(octets.begin(), octets.end());
  const std::string nom = minuscules(rogner(jeu_caracteres));
  if (nom.empty()) return caracteres_sans_jeu(octets);
  if (est_nom_latin(nom)) {
    std::u32string sortie;
    ajouter_cp1252(sortie, octets);
    return sortie;
  }
  // Browsers read pages labelled GB2312 with the wider GBK table.
  const bool gbk = nom == "gb2312" || nom == "x-gbk" || nom == "chinese" || nom == "csgb2312";
  QStringDecoder decodeur(gbk ? "GBK" : nom.c_str(), QStringDecoder::Flag::Stateless);
  if (!decodeur.isValid()) return caracteres_sans_jeu(octets);
  const QString texte =
      decodeur(QByteArrayView(octets.data(), static_cast<qsizetype>(octets.size())));
  std::u32string sortie;
  for (const char32_t c : texte.toUcs4()) sortie.push_back(c);
  return sortie;
}

namespace {

bool est_blanc_css(char32_t c) noexcept {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Characters in the stored form: ASCII as it is, the others escaped.
std::string forme_stockee(const std::u32string& caracteres) {
  std::string sortie;
  sortie.reserve(caracteres.size() * 2);
  bool apres_echappement = false;
  for (const char32_t c : caracteres) {
    // An escape eats the one blank after it (CSS Syntax 4.3.7): a blank
    // that follows one is doubled.
    if (apres_echappement && est_blanc_css(c)) sortie.push_back(' ');
    apres_echappement = c >= 0x80;
    if (c < 0x80)
      sortie.push_back(static_cast<char>(c));
    else
      ajouter_echappement_css(sortie, c);
  }
  return sortie;
}

}  // namespace

std::string echapper_caracteres_page(std::string_view valeur, std::string_view jeu_caracteres) {
  if (tout_ascii(valeur)) return std::string(valeur);
  return forme_stockee(caracteres_octets(valeur, jeu_caracteres));
}

namespace {

int chiffre_hexa(char c) noexcept {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void ajouter_caractere(QString& texte, char32_t c) {
  // A null, a surrogate or a number past Unicode reads as U+FFFD (CSS Syntax
  // 4.3.7, consume an escaped code point).
  if (c == 0 || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = 0xFFFD;
  texte += QString::fromUcs4(&c, 1);
}

}  // namespace

QString texte_valeur_css(std::string_view valeur) {
  QString texte;
  texte.reserve(static_cast<qsizetype>(valeur.size()));
  std::size_t i = 0;
  while (i < valeur.size()) {
    const char c = valeur[i];
    if (static_cast<unsigned char>(c) >= 0x80) {
      // Raw bytes, as a value typed or stored before escapes were used.
      std::size_t fin = i;
      while (fin < valeur.size() && static_cast<unsigned char>(valeur[fin]) >= 0x80) ++fin;
      for (const char32_t r : caracteres_sans_jeu(valeur.substr(i, fin - i)))
        ajouter_caractere(texte, r);
      i = fin;
      continue;
    }
    if (c != '\\' || i + 1 >= valeur.size()) {
      texte += QLatin1Char(c);
      ++i;
      continue;
    }
    // CSS Syntax 4.3.7: up to six hex digits and one blank after them, or
    // the next character itself.
    std::size_t j = i + 1;
    char32_t point = 0;
    while (j < valeur.size() && j - i <= 6 && chiffre_hexa(valeur[j]) >= 0)
      point = point * 16 + static_cast<char32_t>(chiffre_hexa(valeur[j++]));
    if (j == i + 1) {
      if (valeur[j] == '\n') {  // an escaped line break is no escape
        texte += QLatin1Char('\\');
        ++i;
        continue;
      }
      if (static_cast<unsigned char>(valeur[j]) >= 0x80) {  // a raw character escaped
        ++i;
        continue;
      }
      texte += QLatin1Char(valeur[j]);
      i = j + 1;
      continue;
    }
    if (j < valeur.size() && valeur[j] == '\r' && j + 1 < valeur.size() && valeur[j + 1] == '\n')
      j += 2;
    else if (j < valeur.size() && est_blanc_css(static_cast<unsigned char>(valeur[j])))
      ++j;
    ajouter_caractere(texte, point);
    i = j;
  }
  return texte;
}

std::string valeur_css_saisie(const QString& texte) {
  const QList<uint> points = texte.toUcs4();
  return forme_stockee(std::u32string(points.begin(), points.end()));
}


// ---- CSS numbers -----------------------------------------------------------

std::optional<double> lire_nombre_css(std::string_view texte) noexcept {
  const auto chiffres =
      std::count_if(texte.begin(), texte.end(), [](char c) { return c >= '0' && c <= '9'; });
  const auto points = std::count(texte.begin(), texte.end(), '.');
  if (chiffres == 0 || points > 1 || chiffres + points != static_cast<std::ptrdiff_t>(texte.size()))
    return std::nullopt;
  // from_chars never consults the locale; it wants a digit before the point.
  std::string forme;
  if (texte.front() == '.') forme = "0";
  forme.append(texte);
  double valeur = 0;
  const auto [fin, erreur] =
      std::from_chars(forme.data(), forme.data() + forme.size(), valeur, std::chars_format::fixed);
  if (erreur != std::errc() || fin != forme.data() + forme.size()) return std::nullopt;
  return valeur;
}

std::string ecrire_nombre_css(double valeur) {
  if (!std::isfinite(valeur)) return "0";
  // Rounded to 15 significant digits: d.dddddddddddddde[+-]x
  char tampon[64];
  const auto [fin, erreur] =
      std::to_chars(tampon, tampon + sizeof tampon, valeur, std::chars_format::scientific, 14);
  if (erreur != std::errc()) return "0";
  const std::string_view ecrit(tampon, static_cast<std::size_t>(fin - tampon));

  const bool negatif = ecrit.front() == '-';
  const auto e = ecrit.find('e');
  std::string chiffres;  // the significant digits, without the point
  for (char c : ecrit.substr(negatif ? 1 : 0, e - (negatif ? 1 : 0)))
    if (c != '.') chiffres.push_back(c);
  int exposant = 0;
  const auto exp_texte = ecrit.substr(e + 1);
  const char* debut_exp = exp_texte.data() + (exp_texte.front() == '+' ? 1 : 0);
  std::from_chars(debut_exp, exp_texte.data() + exp_texte.size(), exposant);

  while (chiffres.size() > 1 && chiffres.back() == '0') chiffres.pop_back();
  if (chiffres == "0") return "0";

  std::string resultat = negatif ? "-" : "";
  if (exposant < 0) {
    resultat += "0.";
    resultat.append(static_cast<std::size_t>(-exposant - 1), '0');
    resultat += chiffres;
    return resultat;
  }
  const auto entiers = static_cast<std::size_t>(exposant) + 1;
  if (chiffres.size() <= entiers) {
    resultat += chiffres;
    resultat.append(entiers - chiffres.size(), '0');
  } else {
    resultat += chiffres.substr(0, entiers);
    resultat += '.';
    resultat += chiffres.substr(entiers);
  }
  return resultat;
}

}  // namespace cassora
