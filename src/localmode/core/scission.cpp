// Splitting a text-run span on the texts (see scission.h).
#include "localmode/core/scission.h"

#include <cctype>
#include <optional>
#include <utility>

#include "localmode/core/table_elements.h"
#include "styles/outils_texte.h"

namespace cassora {

namespace {

constexpr std::string_view debut_span = "<span ";
constexpr std::string_view fin_span = "</span>";

std::string span_source(const std::string& id, std::string_view reste_balise,
                        const std::string& texte) {
  std::string s = "<span id=\"";
  s += id;
  s += '"';
  s += reste_balise;
  s += '>';
  s += texte;
  s += fin_span;
  return s;
}

// Where the element's span stands in a source text: the id attribute (p),
// the ">" that ends the start tag (g) and the "</span>" (e).
struct PlaceSpan {
  std::size_t p = 0, g = 0, e = 0;
};

std::optional<PlaceSpan> localiser_span(std::string_view source, const std::string& attribut) {
  const std::size_t p = chercher_sans_casse(source, attribut);
  if (p == std::string_view::npos || p < debut_span.size() ||
      !egal_sans_casse(source.substr(p - debut_span.size(), debut_span.size()), debut_span))
    return std::nullopt;
  const std::size_t g = source.find('>', p);
  if (g == std::string_view::npos) return std::nullopt;
  const std::size_t e = chercher_sans_casse(source, fin_span, g);
  if (e == std::string_view::npos) return std::nullopt;
  return PlaceSpan{p, g, e};
}

std::string attribut_id(const std::string& id) { return "id=\"" + id + "\""; }

// One character of a run's HTML text: its bytes, and the character it
// stands for when that is known (a reference "&name;", "&#n;" or "&#xh;" of
// the usual kinds, a line end, an ASCII byte, a UTF-8 sequence or, in a
// page of a single-byte encoding, the byte read as Latin-1); -1 for a named
// reference of any other name.
struct Caractere {
  std::size_t longueur = 1;
  long valeur = -1;
  bool reference = false;
};

long valeur_nommee(std::string_view nom) {
  static constexpr std::pair<std::string_view, long> noms[] = {
      {"amp", '&'}, {"AMP", '&'}, {"lt", '<'},   {"LT", '<'},   {"gt", '>'},
      {"GT", '>'},  {"quot", '"'}, {"QUOT", '"'}, {"apos", '\''}, {"nbsp", 0xA0}};
  for (const auto& [n, v] : noms)
    if (n == nom) return v;
  return -1;
}

Caractere lire_caractere(std::string_view t, std::size_t p) {
  const auto octet = [&](std::size_t i) { return static_cast<unsigned char>(t[i]); };
  const unsigned char c = octet(p);
  if (c == '\r') {
    // The HTML parser reads CR LF and a lone CR as one LF.
    return {p + 1 < t.size() && t[p + 1] == '\n' ? 2u : 1u, '\n', false};
  }
  if (c == '&') {
    std::size_t q = p + 1;
    const bool numerique = q < t.size() && t[q] == '#';
    const bool hexa = numerique && q + 1 < t.size() && (t[q + 1] == 'x' || t[q + 1] == 'X');
    q += numerique ? (hexa ? 2 : 1) : 0;
    const std::size_t debut = q;
    while (q < t.size() && q - debut < 32 &&
           (std::isalnum(octet(q)) != 0))
      ++q;
    if (q == debut || q >= t.size() || t[q] != ';') return {1, '&', false};
    const std::string_view corps = t.substr(debut, q - debut);
    long valeur = -1;
    if (numerique) {
      valeur = 0;
      for (const char d : corps) {
        const int chiffre = std::isdigit(static_cast<unsigned char>(d)) != 0
                                ? d - '0'
                                : (hexa && std::isxdigit(static_cast<unsigned char>(d)) != 0
                                       ? std::tolower(static_cast<unsigned char>(d)) - 'a' + 10
                                       : -1);
        if (chiffre < 0 || valeur > 0x10FFFF) return {1, '&', false};
        valeur = valeur * (hexa ? 16 : 10) + chiffre;
      }
    } else {
      valeur = valeur_nommee(corps);
    }
    return {q + 1 - p, valeur, true};
  }
  if (c < 0x80) return {1, c, false};
  // A UTF-8 sequence, when the bytes form one; else one byte.
  const std::size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
  if (n != 0 && p + n <= t.size()) {
    long valeur = c & (0x3F >> (n - 1));
    bool suite = true;
    for (std::size_t i = 1; i < n && suite; ++i) {
      suite = (octet(p + i) & 0xC0) == 0x80;
      valeur = (valeur << 6) | (octet(p + i) & 0x3F);
    }
    if (suite) return {n, valeur, false};
  }
  return {1, c, false};
}

// Whether two characters of the two texts stand for the same character. A
// reference whose character is not plain ASCII may have been written by the
// browser as the character itself in the page's encoding (or as "?" when
// the encoding lacks it): it matches any one character that is not ASCII.
bool meme_caractere(std::string_view a, std::size_t pa, const Caractere& ca, std::string_view b,
                    std::size_t pb, const Caractere& cb) {
  if (a.substr(pa, ca.longueur) == b.substr(pb, cb.longueur)) return true;
  if (ca.valeur >= 0 && ca.valeur == cb.valeur) return true;
  const auto large = [](const Caractere& c) { return c.valeur < 0 || c.valeur >= 0x80; };
  if (ca.reference && large(ca)) return large(cb) || cb.valeur == '?';
  if (cb.reference && large(cb)) return large(ca) || ca.valeur == '?';
  return false;
}

}  // namespace

std::optional<std::vector<std::size_t>> reporter_coupes(std::string_view source,
                                                        std::string_view texte,
                                                        const std::vector<std::size_t>& coupes) {
  std::vector<std::size_t> resultat;
  std::size_t ps = 0, pt = 0, prochaine = 0;
  while (true) {
    while (prochaine < coupes.size() && coupes[prochaine] <= pt) {
      if (coupes[prochaine] != pt) return std::nullopt;  // a cut inside a character
      resultat.push_back(ps);
      ++prochaine;
    }
    if (ps >= source.size() || pt >= texte.size()) break;
    const Caractere cs = lire_caractere(source, ps);
    const Caractere ct = lire_caractere(texte, pt);
    if (!meme_caractere(source, ps, cs, texte, pt, ct)) return std::nullopt;
    ps += cs.longueur;
    pt += ct.longueur;
  }
  if (ps != source.size() || pt != texte.size() || prochaine != coupes.size())
    return std::nullopt;
  return resultat;
}

bool source_permet_scission(std::string_view source, const std::string& id) {
  return localiser_span(source, attribut_id(id)).has_value();
}

std::string nouvel_id_element(std::int16_t genre, std::int32_t& dernier_numero) {
  ++dernier_numero;
  if (genre != 0 && genre != 1) return {};
  return "l_" + std::to_string(dernier_numero) + (genre == 0 ? "lf" : "bf");
}

PlanScission planifier_scission(std::int16_t mode, const std::string& id,
                                std::int32_t& dernier_numero) {
  PlanScission plan;
  plan.ancien_id = id;
  plan.id_garde = id;
  if (mode == scission::apres) {
    plan.id_apres = nouvel_id_element(0, dernier_numero);
    return plan;
  }
  if (id.size() >= 2 && id[id.size() - 2] == 'b') {
    plan.id_avant = nouvel_id_element(1, dernier_numero);
    plan.id_garde = id.substr(0, id.size() - 2) + "lf";
    plan.renomme = true;
  } else {
    plan.id_avant = nouvel_id_element(0, dernier_numero);
  }
  if (mode == scission::deux) plan.id_apres = nouvel_id_element(0, dernier_numero);
  return plan;
}

std::string texte_garde(std::int16_t mode, const std::string& avant, const std::string& milieu,
                        const std::string& apres) {
  if (mode == scission::avant) return apres;
  return mode == scission::apres ? avant : milieu;
}

bool scinder_source(std::string& source, std::int16_t mode, const PlanScission& plan,
                    const std::string& avant, const std::string& garde,
                    const std::string& apres) {
  const std::string attribut = attribut_id(plan.ancien_id);
  const std::optional<PlaceSpan> place = localiser_span(source, attribut);
  if (!place) return false;
  const auto [p, g, e] = *place;

  const std::string reste_balise = source.substr(p + attribut.size(), g - p - attribut.size());
  const std::string_view tete = std::string_view(source).substr(0, p - debut_span.size());
  const std::string_view queue = std::string_view(source).substr(e + fin_span.size());

  // The parts are cut out of the run's own text in the source, at the places
  // of the cuts in the browser's text, so that the page's text is kept byte
  // for byte (its references, line ends and blanks as the author wrote
  // them). A run the browser's text cannot be matched with takes the
  // browser's texts.
  std::string avant_source = avant, garde_source = garde, apres_source = apres;
  {
    const std::string_view ancien = std::string_view(source).substr(g + 1, e - g - 1);
    std::string navigateur;
    std::vector<std::size_t> coupes;
    if (mode == scission::apres) {
      navigateur = garde + apres;
      coupes = {garde.size()};
    } else if (mode == scission::avant) {
      navigateur = avant + garde;
      coupes = {avant.size()};
    } else {
      navigateur = avant + garde + apres;
      coupes = {avant.size(), avant.size() + garde.size()};
    }
    if (const auto places = reporter_coupes(ancien, navigateur, coupes)) {
      const std::size_t c1 = (*places)[0];
      if (mode == scission::apres) {
        garde_source = ancien.substr(0, c1);
        apres_source = ancien.substr(c1);
      } else if (mode == scission::avant) {
        avant_source = ancien.substr(0, c1);
        garde_source = ancien.substr(c1);
      } else {
        const std::size_t c2 = (*places)[1];
        avant_source = ancien.substr(0, c1);
        garde_source = ancien.substr(c1, c2 - c1);
        apres_source = ancien.substr(c2);
      }
    }
  }

  std::string texte;
  if (mode == scission::apres) {
    texte = source.substr(0, g + 1);
    texte += garde_source;
    texte += fin_span;
    texte += span_source(plan.id_apres, reste_balise, apres_source);
  } else {
    texte = tete;
    texte += span_source(plan.id_avant, reste_balise, avant_source);
    texte += span_source(plan.id_garde, reste_balise, garde_source);
    if (mode == scission::deux) texte += span_source(plan.id_apres, reste_balise, apres_source);
  }
  texte += queue;
  source = std::move(texte);
  return true;
}

void inserer_fiche_element_page(std::vector<fiche_element_page>& table, std::int16_t niveaux,
                                const std::string& nouvel_id, const std::string& classe,
                                const std::string& ancre, std::int16_t mode,
                                const std::string& avant, const std::string& milieu,
                                const std::string& apres) {
  const std::int32_t a = chercher_element_page(table, ancre);
  if (a < 0) return;
  fiche_element_page& fiche_ancre = table[static_cast<std::size_t>(a)];
  const std::size_t volume_milieu = milieu.size();
  if (mode == insertion::renommer) {
    fiche_ancre.id_element_page = nouvel_id;
    fiche_ancre.volume_element_page =
        std::to_string(volume_milieu ? volume_milieu : apres.size());
    return;
  }
  if (mode != insertion::avant && mode != insertion::apres) return;
  fiche_element_page nouvelle = fiche_ancre;
  nouvelle.id_element_page = nouvel_id;
  nouvelle.volume_element_page =
      std::to_string(mode == insertion::apres ? apres.size() : avant.size());
  // The part is the anchor's text: it carries the anchor's class at every
  // level, the undone ones included, so that Undo and Redo move it with the
  // anchor. Only levels the anchor's record lacks take the live class.
  if (niveaux >= 1 && nouvelle.classes_niveaux.size() < static_cast<std::size_t>(niveaux))
    nouvelle.classes_niveaux.resize(static_cast<std::size_t>(niveaux), classe);
  fiche_ancre.volume_element_page = std::to_string(
      volume_milieu ? volume_milieu : (mode == insertion::apres ? avant.size() : apres.size()));
  const std::size_t index = static_cast<std::size_t>(a) + (mode == insertion::apres ? 1 : 0);
  table.insert(table.begin() + static_cast<std::ptrdiff_t>(index), std::move(nouvelle));
}

void enregistrer_scission(std::vector<fiche_element_page>& table, std::int16_t niveaux,
                          std::int16_t mode, const PlanScission& plan, const std::string& classe,
                          const std::string& avant, const std::string& milieu,
                          const std::string& apres) {
  if (plan.renomme)
    inserer_fiche_element_page(table, niveaux, plan.id_garde, {}, plan.ancien_id,
                               insertion::renommer, avant, milieu, apres);
  if (mode == scission::apres) {
    inserer_fiche_element_page(table, niveaux, plan.id_apres, classe, plan.id_garde,
                               insertion::apres, avant, milieu, apres);
  } else {
    inserer_fiche_element_page(table, niveaux, plan.id_avant, classe, plan.id_garde,
                               insertion::avant, avant, milieu, apres);
    if (mode == scission::deux)
      inserer_fiche_element_page(table, niveaux, plan.id_apres, classe, plan.id_garde,
                                 insertion::apres, avant, milieu, apres);
  }
}

}  // namespace cassora
