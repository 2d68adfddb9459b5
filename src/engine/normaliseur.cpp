// The tag normaliser, in four passes over one tag:
//   1. control characters (CR, LF, tab, backspace) become spaces;
//   2. the tag name is lower-cased and the blanks around it dropped;
//   3. each "=" in turn: the blanks around it go, the value is put in double
//      quotes and the attribute name before it is lower-cased;
//   4. a value beginning "http:" marks the page for a preview copy, and in
//      the preview scan is neutralised.
// A tag already in that form (most tags of a page) is let through without
// passes 1 to 3. Values keep their bytes and their letter case. A value
// that holds a double quote is never put in double quotes (that would cut
// it short and break the page's scripts): it keeps, or gets, apostrophes
// instead.
//
// Positions are 0-based offsets into the tag being rewritten.
#include "engine/normaliseur.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "styles/outils_texte.h"

namespace cassora {

namespace {

constexpr std::size_t npos = std::string::npos;

// The program's own badge image, which is spared.
constexpr std::string_view image_badge = "/cassora.png\" alt=\"cassora\"";
// The beginning of the XHTML namespace address and of the W3C document-type
// addresses, which are spared too.
constexpr std::string_view adresse_w3c = "http://www.w3.org/";

constexpr bool est_blanc(char c) noexcept {
  return c == ' ' || c == '\b' || c == '\t' || c == '\n' || c == '\r';
}

bool contient(std::string_view texte, char c) noexcept {
  return texte.find(c) != std::string_view::npos;
}

// Pass 2: "<", the lower-case name, the rest of the inside, ">". A tag with
// nothing after its name loses the blanks before its ">". Writes the name
// into `nom`. Done in place: the blanks before the name go, the name is
// lower-cased where it stands, and the last character becomes ">".
void normaliser_nom(std::string& t, std::string& nom) {
  if (t.size() < 2) {
    nom.clear();
    t = "<>";
    return;
  }
  const std::string_view dedans = std::string_view(t).substr(1, t.size() - 2);
  const std::size_t tete = dedans.find_first_not_of(' ');
  if (tete == npos) {
    nom.clear();
    t = "<>";
    return;
  }
  const std::size_t dernier = dedans.find_last_not_of(' ');
  std::size_t espace = dedans.find(' ', tete);
  if (espace > dernier) espace = npos;  // only blanks after the name
  const std::size_t longueur = (espace == npos ? dernier + 1 : espace) - tete;
  t.erase(1, tete);
  for (std::size_t i = 1; i <= longueur; ++i) t[i] = minuscule_ascii(t[i]);
  nom.assign(t, 1, longueur);
  if (espace == npos) t.resize(1 + longueur + 1);
  t.back() = '>';
}

// Quote character for an unquoted value: a double quote unless the value
// holds one; 0 when it holds both kinds and must stay unquoted.
char guillemet_pour(std::string_view valeur) noexcept {
  if (!contient(valeur, '"')) return '"';
  if (!contient(valeur, '\'')) return '\'';
  return 0;
}

// Pass 3 on the value after the "=" at `egal`. Answers where the search for
// the next "=" starts, or npos when the "=" is followed by nothing but the
// tag's closing ">" (the tag then keeps the form it had after pass 2).
std::size_t normaliser_valeur(std::string& t, std::size_t egal) {
  // Blanks after the "=" go.
  std::size_t apres = egal + 1;
  while (apres < t.size() && est_blanc(t[apres])) ++apres;
  t.erase(egal + 1, apres - (egal + 1));

  const std::size_t debut = egal + 1;
  if (debut >= t.size() || (t[debut] == '>' && debut + 1 == t.size())) return npos;
  const char c = t[debut];

  if (c == '"' || c == '\'') {
    const std::size_t fermant = t.find(c, debut + 1);
    if (fermant == npos) return egal + 1;  // left as it was
    const std::string_view valeur = std::string_view(t).substr(debut + 1, fermant - debut - 1);
    if (c == '"' || !contient(valeur, '"')) {
      t[debut] = '"';
      t[fermant] = '"';
    }
    if (fermant + 1 < t.size() && t[fermant + 1] != ' ' && t[fermant + 1] != '>')
      t.insert(fermant + 1, 1, ' ');
    return fermant;
  }

  // An unquoted value runs to the next space, or to the end of the tag.
  const std::size_t espace = t.find(' ', debut + 1);
  const std::size_t fin =
      espace != npos ? espace : (t.size() > debut + 1 ? t.size() - 1 : t.size());
  const char guillemet = guillemet_pour(std::string_view(t).substr(debut, fin - debut));
  if (guillemet == 0) return fin;
  if (espace != npos) {
    t.insert(fin, 1, guillemet);
    t.insert(debut, 1, guillemet);
    return fin + 1;  // the closing quote, followed by the space
  }
  t.resize(fin);
  t.insert(debut, 1, guillemet);
  t += guillemet;
  t += '>';
  return t.size() - 2;
}

// Whether pass 3 can end on an "=" followed by nothing but the tag's
// closing ">": only the last "=" of the tag can be, and the blanks and ">"
// after it are never touched by the values before it.
bool repli_possible(std::string_view t) noexcept {
  std::size_t k = t.rfind('=');
  if (k == npos) return false;
  ++k;
  while (k < t.size() && est_blanc(t[k])) ++k;
  return k == t.size() || (t[k] == '>' && k + 1 == t.size());
}

// Pass 4: the first value that begins with "http:" (either quote), or npos.
// One walk over the "=" signs serves both quotes; a tag without a ":" (most
// of them) holds no such value and is not walked.
std::size_t reference_exterieure(std::string_view t) noexcept {
  constexpr std::string_view http = "http:";
  if (t.find(':') == npos) return npos;
  for (std::size_t egal = t.find('='); egal != npos; egal = t.find('=', egal + 1)) {
    if (egal + 2 + http.size() > t.size()) break;
    const char quote = t[egal + 1];
    if ((quote == '"' || quote == '\'') && egal_sans_casse(t.substr(egal + 2, http.size()), http))
      return egal;
  }
  return npos;
}

// Of a tag already in the regular form: where its name ends, and whether a
// ":" stands anywhere in it (without one, pass 4 has nothing to find).
struct FormeReguliere {
  std::size_t fin_nom = 0;  // 0: the tag is not in the regular form
  bool deux_points = false;
};

// Where the name of a tag already in the regular form ends; 0 when the tag
// is not in that form. The regular form: "<", a name of lower-case letters
// and digits (after a "/" for an end tag), any number of ' name="value"'
// (the name in lower-case letters, digits, "-", "_", ":" or "."; the value
// without a double quote or control character), then ">". Passes 1 to 3
// leave such a tag as it is, and its name is what follows the "<".
FormeReguliere forme_reguliere(std::string_view t) noexcept {
  // Classes of the bytes of a value: 1 a control character (a blank other
  // than the space), 2 a ":", 4 the closing quote.
  static constexpr auto classes = [] {
    std::array<std::uint8_t, 256> c{};
    for (int b = 0; b < 256; ++b)
      if (b != ' ' && est_blanc(static_cast<char>(b))) c[static_cast<std::size_t>(b)] = 1;
    c[':'] = 2;
    c['"'] = 4;
    return c;
  }();
  // The bytes of names, told by one look-up each: 1 those of a tag name
  // (lower-case letters and digits), 2 those of an attribute name (the same,
  // "-", "_" and "."; the ":" is told apart).
  static constexpr auto octets_noms = [] {
    std::array<std::uint8_t, 256> c{};
    for (int b = 'a'; b <= 'z'; ++b) c[static_cast<std::size_t>(b)] = 1 | 2;
    for (int b = '0'; b <= '9'; ++b) c[static_cast<std::size_t>(b)] = 1 | 2;
    for (const char b : std::string_view("-_.")) c[static_cast<unsigned char>(b)] = 2;
    return c;
  }();
  const auto octet_de = [](char c, std::uint8_t genre) {
    return (octets_noms[static_cast<unsigned char>(c)] & genre) != 0;
  };
  const std::size_t n = t.size();
  if (n < 3 || t[0] != '<' || t[n - 1] != '>') return {};
  std::size_t i = t[1] == '/' ? 2 : 1;
  const std::size_t debut_nom = i;
  while (octet_de(t[i], 1)) ++i;  // stops at the final ">" at the latest
  if (i == debut_nom) return {};
  const std::size_t fin_nom = i;
  bool deux_points = false;
  while (i < n - 1) {
    if (t[i] != ' ') return {};
    const std::size_t debut_attribut = ++i;
    for (;; ++i) {
      const char c = t[i];
      if (octet_de(c, 2)) continue;
      if (c != ':') break;
      deux_points = true;
    }
    if (i == debut_attribut || t[i] != '=' || t[i + 1] != '"') return {};
    for (i += 2; i < n; ++i) {
      const std::uint8_t k = classes[static_cast<unsigned char>(t[i])];
      if (k == 0) continue;
      if (k == 4) break;
      if (k == 1) return {};
      deux_points = true;
    }
    if (i >= n - 1) return {};  // no closing quote before the final ">"
    ++i;                        // a space before the next attribute, or the ">"
  }
  return {fin_nom, deux_points};
}

// Passes 1 to 3 (see the top of the file). False when the tag keeps the
// form of pass 2 (an "=" with nothing after it): pass 4 is then not made.
bool normaliser_forme(std::string_view balise, std::string& t, std::string& nom);

// Pass 4, in two steps: the watch, which only reads the tag, answers the
// "=" of the outside reference the preview scan neutralises (npos: none),
// and the rewrite neutralises it.
std::size_t reference_a_neutraliser(EtatBalayage& etat, std::string_view t);
void neutraliser_reference(EtatBalayage& etat, int numero_page, std::size_t reference,
                           std::string& t, std::string& nom);

void surveiller_references(EtatBalayage& etat, int numero_page, std::string& t, std::string& nom) {
  const std::size_t reference = reference_a_neutraliser(etat, t);
  if (reference != npos) neutraliser_reference(etat, numero_page, reference, t, nom);
}

}  // namespace

void normaliser_balise(EtatBalayage& etat, std::string_view balise, int numero_page,
                       fiche_deux_textes& resultat) {
  JetonCourant jeton;
  jeton.placer(balise);
  normaliser_jeton(etat, jeton, numero_page, resultat);
  resultat.texte_a = jeton.vue();
}

void normaliser_jeton(EtatBalayage& etat, JetonCourant& jeton, int numero_page,
                      fiche_deux_textes& travail) {
  std::string& nom = travail.texte_b;
  const std::string_view balise = jeton.vue();
  // Most tags of a page are already in the regular form.
  if (const FormeReguliere forme = forme_reguliere(balise); forme.fin_nom != 0) {
    // A name is a few bytes: copied inline, cheaper than a library call.
    const std::size_t longueur = forme.fin_nom - 1;
    nom.resize(longueur);
    copier_octets(nom.data(), balise.data() + 1, longueur);
    // No ":", so no "http:" value to watch.
    if (!forme.deux_points) return;
  } else {
    const bool references = normaliser_forme(balise, travail.texte_a, nom);
    jeton.echanger(travail.texte_a);
    if (!references) return;
  }
  // Only the preview scan rewrites a tag here, and few of them.
  const std::size_t reference = reference_a_neutraliser(etat, jeton.vue());
  if (reference != npos) neutraliser_reference(etat, numero_page, reference, jeton.texte(), nom);
}

void normaliser_balise_par_passes(EtatBalayage& etat, std::string_view balise, int numero_page,
                                  fiche_deux_textes& resultat) {
  if (normaliser_forme(balise, resultat.texte_a, resultat.texte_b))
    surveiller_references(etat, numero_page, resultat.texte_a, resultat.texte_b);
}

namespace {

bool normaliser_forme(std::string_view balise, std::string& t, std::string& nom) {
  t.assign(balise.data(), balise.size());

  // 1. Control characters (a CR LF pair gives two spaces). Eight bytes at a
  // time are let through when none of them is below 14, the highest of them.
  {
    std::size_t i = 0;
    constexpr std::uint64_t un = 0x0101010101010101ULL;
    for (; i + 8 <= t.size(); i += 8) {
      std::uint64_t mot;
      std::memcpy(&mot, t.data() + i, 8);
      if (((mot - 14 * un) & ~mot & (0x80 * un)) == 0) continue;
      for (std::size_t j = i; j < i + 8; ++j)
        if (est_blanc(t[j])) t[j] = ' ';
    }
    for (; i < t.size(); ++i)
      if (est_blanc(t[i])) t[i] = ' ';
  }

  // 2. Tag name.
  normaliser_nom(t, nom);

  // 3. Attribute values and names. A tag without "=" has nothing to keep
  // the form of pass 2 for.
  std::size_t egal = t.find('=');
  std::string repli;
  if (egal != npos && repli_possible(t)) repli = t;
  while (egal != npos) {
    std::size_t depart = normaliser_valeur(t, egal);
    if (depart == npos) {
      t = std::move(repli);
      return false;
    }

    // Blanks before the "=" go.
    std::size_t avant = egal;
    while (avant >= 2 && est_blanc(t[avant - 1])) --avant;
    if (avant < egal) {
      t.erase(avant, egal - avant);
      depart -= egal - avant;
      egal = avant;
    }
    // The attribute name, from the last space before the "=", in lower case.
    if (egal >= 2) {
      const std::size_t espace = t.rfind(' ', egal - 1);
      if (espace != npos)
        for (std::size_t i = espace + 1; i < egal; ++i) t[i] = minuscule_ascii(t[i]);
    }
    egal = t.find('=', depart);
  }
  return true;
}

std::size_t reference_a_neutraliser(EtatBalayage& etat, std::string_view t) {
  const std::size_t reference = reference_exterieure(t);
  if (reference == npos) return npos;
  if (chercher_sans_casse(t, image_badge) != npos || chercher_sans_casse(t, adresse_w3c) != npos)
    return npos;
  etat.copie_apercu_requise = true;
  return etat.passe_apercu ? reference : npos;
}

void neutraliser_reference(EtatBalayage& etat, int numero_page, std::size_t reference,
                           std::string& t, std::string& nom) {
  if (nom == "img" || nom == "applet" || nom == "object") {
    if (etat.remplacer_par_image) t = etat.remplacer_par_image(t, nom, numero_page);
    return;
  }
  if (nom == "base") {
    t.clear();
    nom.clear();
    return;
  }
  t.insert(reference + 6, 1, '1');  // "=" quote "http" -> "http1"
}

}  // namespace

fiche_deux_textes normaliser_balise(EtatBalayage& etat, std::string_view balise, int numero_page) {
  fiche_deux_textes resultat;
  normaliser_balise(etat, balise, numero_page, resultat);
  return resultat;
}

}  // namespace cassora
