// Runs of text: visibility, the style of each run, span and link markers,
// inner link spans and the span trace. See texte_runs.h for the written
// forms.
//
// Helper verbs: ecrire_ (build a marker in jeton_courant), ajouter_ (append
// to the trace), ramener_ (bring output back into the tail).
#include "engine/texte_runs.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <utility>

#include "styles/listes_styles.h"
#include "styles/outils_texte.h"
#include "styles/regle_body.h"
#include "styles/style.h"

namespace cassora {

void reinitialiser_etat_texte_runs(EtatTexteRuns& etat) {
  etat.longueur_texte = 0;
  etat.page_avec_texte = false;
  etat.compteur_elements_page = 0;
  etat.apres_bloc = true;
  etat.lien_deja_marque = false;
  etat.style_lien_courant.clear();
  etat.premier_run_lien_forme = false;
  etat.elements_texte_dans_lien = 0;
  etat.compteur_ll = 0;
  etat.trace_elements.clear();
  etat.blocs_trace.clear();
  etat.position_balise_lien = std::string::npos;
}

// ---- Visibility --------------------------------------------------------------

namespace {

// Bytes that the visibility test may remove: the blank characters, which
// always go, and the letters of "&nbsp;" and "&#32;", which go when they
// make those entities. A run holding any other byte is visible.
enum : std::uint8_t { octet_efface = 1, octet_d_entite = 2 };
constexpr auto octets_effacables = [] {
  std::array<std::uint8_t, 256> table{};
  for (const char c : std::string_view("\b\t\n\r "))
    table[static_cast<unsigned char>(c)] = octet_efface;
  for (const char c : std::string_view("&#32;nbspNBSP"))
    table[static_cast<unsigned char>(c)] = octet_d_entite;
  return table;
}();

// Removes every occurrence of the motif, left to right in one pass (a motif
// formed by the removal itself stays), ASCII case ignored when asked.
void retirer_tout(std::string& texte, std::string_view motif, bool sans_casse) {
  std::string reste;
  reste.reserve(texte.size());
  std::size_t debut = 0;
  for (;;) {
    const std::size_t p =
        sans_casse ? chercher_sans_casse(texte, motif, debut) : texte.find(motif, debut);
    if (p == std::string::npos) break;
    reste.append(texte, debut, p - debut);
    debut = p + motif.size();
  }
  reste.append(texte, debut, std::string::npos);
  texte.swap(reste);
}

}  // namespace

namespace {

// The rest of the visibility test, for a run of removable bytes of which
// some are letters of an entity (out of line: few runs get this far).
[[gnu::noinline]] bool visible_apres_retraits(std::string_view run) noexcept;

// The visibility test, inline in the run handler: the first byte of most
// runs is a letter, which decides at once.
[[gnu::always_inline]] inline bool run_visible(std::string_view run) noexcept {
  if (run.empty()) return false;
  // Only runs made of removable bytes need the removal below, and only
  // when they hold letters of an entity: blanks alone all go.
  std::uint8_t genres = 0;
  for (const char c : run) {
    const std::uint8_t genre = octets_effacables[static_cast<unsigned char>(c)];
    if (genre == 0) return true;
    genres |= genre;
  }
  if (genres == octet_efface) return false;
  return visible_apres_retraits(run);
}

bool visible_apres_retraits(std::string_view run) noexcept {
  static constexpr std::string_view seuls_invisibles[] = {" ",  "\t",    "\n",    "\r",
                                                          "\b", "&#32;", "&nbsp;"};
  for (const auto invisible : seuls_invisibles)
    if (run == invisible) return false;

  // The removals, in this order; whatever is left is visible text.
  std::string copie(run);
  retirer_tout(copie, "\b", false);
  retirer_tout(copie, "\t", false);
  retirer_tout(copie, "\n", false);
  retirer_tout(copie, "\r", false);
  retirer_tout(copie, "&nbsp;", true);
  retirer_tout(copie, " ", false);
  retirer_tout(copie, "&#32;", false);
  return !copie.empty();
}

}  // namespace

bool texte_visible(std::string_view run) noexcept { return run_visible(run); }

// ---- Trace -------------------------------------------------------------------

namespace {

// The run's length as a whole number (it always is one: it counts bytes).
long long longueur_entiere(double longueur) {
  if (longueur >= 0 && longueur < 0x1p62) {
    const auto entiere = static_cast<long long>(longueur);
    if (static_cast<double>(entiere) == longueur) return entiere;
  }
  return std::llround(longueur);
}

}  // namespace

namespace {

// The two digits of every number under 100, "00" to "99".
constexpr auto paires_chiffres = [] {
  std::array<char, 200> table{};
  for (int i = 0; i < 100; ++i) {
    table[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
    table[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
  }
  return table;
}();

// Writes n in decimal at p, which has room for 20 bytes, and answers the end
// of what it wrote. A marker's number and a run's length mostly have one to
// four digits: those are written inline, cheaper than std::to_chars, which
// writes every other number (the same digits it would write for these).
[[gnu::always_inline]] inline char* ecrire_decimal(char* p, long long n) noexcept {
  if (n < 0 || n >= 10000) return std::to_chars(p, p + 20, n).ptr;
  const auto v = static_cast<std::size_t>(n);
  if (v < 10) {
    *p = static_cast<char>('0' + v);
    return p + 1;
  }
  if (v < 100) {
    std::memcpy(p, &paires_chiffres[2 * v], 2);
    return p + 2;
  }
  if (v < 1000) {
    *p = static_cast<char>('0' + v / 100);
    std::memcpy(p + 1, &paires_chiffres[2 * (v % 100)], 2);
    return p + 3;
  }
  std::memcpy(p, &paires_chiffres[2 * (v / 100)], 2);
  std::memcpy(p + 2, &paires_chiffres[2 * (v % 100)], 2);
  return p + 4;
}

// Writes the text at p and answers the end of what it wrote: the texts are
// a few bytes long, copied inline (a constant one in a move or two).
[[gnu::always_inline]] inline char* poser(char* p, std::string_view texte) noexcept {
  copier_octets(p, texte.data(), texte.size());
  return p + texte.size();
}

[[gnu::always_inline]] inline void ecrire_entree_trace(EtatTexteRuns& etat, std::string_view id,
                                                       std::string_view cle, double longueur) {
  std::string& t = etat.trace_elements;
  const std::string_view nom = cle.starts_with('.') ? cle.substr(1) : cle;
  char nombre[24];
  const std::string_view longueur_texte(
      nombre,
      static_cast<std::size_t>(ecrire_decimal(nombre, longueur_entiere(longueur)) - nombre));
  const std::size_t taille =
      id.size() + nom.size() + longueur_texte.size() + fin_entree_trace.size() + 2;
  // The entry is put together on the stack and goes into the trace in one
  // append; a very long key is written in the trace's room instead.
  char entree[96];
  const bool sur_pile = taille <= sizeof entree;
  const std::size_t avant = t.size();
  if (!sur_pile) t.resize(avant + taille);
  char* p = sur_pile ? entree : t.data() + avant;
  p = poser(p, id);
  *p++ = '#';
  p = poser(p, nom);
  *p++ = '*';
  p = poser(p, longueur_texte);
  poser(p, fin_entree_trace);
  if (sur_pile) t.append(entree, taille);
  if (t.size() > taille_bloc_trace) ranger_trace(etat);
}

}  // namespace

void ajouter_entree_trace(EtatTexteRuns& etat, std::string_view id, std::string_view cle,
                          double longueur) {
  ecrire_entree_trace(etat, id, cle, longueur);
}

void ranger_trace(EtatTexteRuns& etat) {
  std::string& t = etat.trace_elements;
  if (t.size() <= taille_bloc_trace) return;
  std::size_t pos = 0;
  while (t.size() - pos > taille_bloc_trace) {
    etat.blocs_trace.emplace_back(t, pos, taille_bloc_trace);
    pos += taille_bloc_trace;
  }
  t.erase(0, pos);
}

void assembler_trace(EtatTexteRuns& etat) {
  if (etat.blocs_trace.empty()) return;  // the tail is the whole trace
  if (!etat.trace_elements.empty()) etat.blocs_trace.push_back(std::move(etat.trace_elements));
  std::size_t taille = 0;
  for (const auto& bloc : etat.blocs_trace) taille += bloc.size();
  std::string trace;
  trace.reserve(taille);
  for (const auto& bloc : etat.blocs_trace) trace += bloc;
  etat.trace_elements = std::move(trace);
  // The pieces are not kept beside the whole trace.
  etat.blocs_trace.clear();
}

// ---- The link's start tag ----------------------------------------------------

namespace {

bool blanc_balise(char c) noexcept { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// What a byte is to the attribute reader below, one table look-up for the
// tests its loops make on every byte of a tag.
enum : std::uint8_t { octet_blanc = 1, octet_fin = 2, octet_egal = 4 };
constexpr auto genres_octets = [] {
  std::array<std::uint8_t, 256> table{};
  for (const char c : std::string_view(" \t\n\r"))
    table[static_cast<unsigned char>(c)] = octet_blanc;
  table['>'] = octet_fin;
  table['='] = octet_egal;
  return table;
}();

constexpr bool octet_de(char c, std::uint8_t genres) noexcept {
  return (genres_octets[static_cast<unsigned char>(c)] & genres) != 0;
}

// Position of the name of the tag's attribute `nom` (case ignored) in the
// tag that starts the text: names are read where attributes start, quoted
// values (either quote) and bare values are skipped, the search ends at the
// tag's ">". npos when the tag has no such attribute with a value.
std::size_t position_attribut(std::string_view texte, std::string_view nom) noexcept {
  const std::size_t n = texte.size();
  std::size_t p = texte.starts_with('<') ? 1 : 0;
  while (p < n && !octet_de(texte[p], octet_blanc | octet_fin)) ++p;  // the tag name
  while (p < n && texte[p] != '>') {
    if (blanc_balise(texte[p]) || texte[p] == '/') {
      ++p;
      continue;
    }
    const std::size_t debut_nom = p;
    while (p < n && !octet_de(texte[p], octet_blanc | octet_egal | octet_fin)) ++p;
    const std::string_view nom_lu = texte.substr(debut_nom, p - debut_nom);
    std::size_t q = p;
    while (q < n && blanc_balise(texte[q])) ++q;
    if (q >= n || texte[q] != '=') continue;  // an attribute without value
    if (nom_lu.size() == nom.size() && egal_sans_casse(nom_lu, nom)) return debut_nom;
    ++q;
    while (q < n && blanc_balise(texte[q])) ++q;
    if (q < n && (texte[q] == '"' || texte[q] == '\'')) {
      const std::size_t fin = texte.find(texte[q], q + 1);
      if (fin == std::string_view::npos) return std::string_view::npos;  // unterminated
      p = fin + 1;
    } else {
      while (q < n && !octet_de(texte[q], octet_blanc | octet_fin)) ++q;
      p = q;
    }
  }
  return std::string_view::npos;
}

// Length of the page output before the tail: while the scan runs every
// stored piece holds exactly taille_morceau bytes (balayage.h), so this
// costs nothing whatever the length of the page.
std::size_t debut_queue_sortie(const EtatBalayage& balayage) noexcept {
  return balayage.morceaux_sortie.size() * taille_morceau;
}

// Position of the `a` start tag in a text the tag handler left: "<a"
// followed by a blank, ">" or "/" (so "<abbr", "<area" ... are passed over).
std::size_t chercher_balise_a(std::string_view texte) noexcept {
  for (std::size_t p = texte.find("<a"); p != std::string_view::npos; p = texte.find("<a", p + 1)) {
    if (p + 2 >= texte.size()) return std::string_view::npos;
    const char suivant = texte[p + 2];
    if (suivant == ' ' || suivant == '>' || suivant == '/' || suivant == '\t' || suivant == '\n' ||
        suivant == '\r')
      return p;
  }
  return std::string_view::npos;
}

}  // namespace

void noter_balise_lien(EtatTexteRuns& etat, const EtatBalayage& balayage) {
  const std::string_view jeton = balayage.jeton_courant.vue();
  const std::size_t p = chercher_balise_a(jeton);
  if (p == std::string::npos) {
    etat.position_balise_lien = std::string::npos;  // the link's tag did not go out
    return;
  }
  // An anchor without href= met inside an open link is not that link's tag.
  if (position_attribut(jeton.substr(p), "href") == std::string::npos) return;
  // The token goes out right after the tail as it stands now.
  etat.position_balise_lien = debut_queue_sortie(balayage) + balayage.sortie_courante.size() + p;
}

std::size_t ramener_balise_lien(EtatTexteRuns& etat, EtatBalayage& balayage) {
  const std::size_t position = etat.position_balise_lien;
  if (position == std::string::npos) return std::string::npos;
  std::string& queue = balayage.sortie_courante;
  auto& morceaux = balayage.morceaux_sortie;
  std::size_t debut_queue = debut_queue_sortie(balayage);
  if (position >= debut_queue + queue.size()) return std::string::npos;

  // Take back, from the end, the stored pieces down to the one that holds
  // the tag, and put them in front of the tail in one go.
  std::size_t premier = morceaux.size();
  while (debut_queue > position && premier > 0) {
    --premier;
    debut_queue -= morceaux[premier].size();
  }
  if (premier < morceaux.size()) {
    std::string reprise;
    std::size_t taille = queue.size();
    for (std::size_t i = premier; i < morceaux.size(); ++i) taille += morceaux[i].size();
    reprise.reserve(taille);
    for (std::size_t i = premier; i < morceaux.size(); ++i) reprise += morceaux[i];
    reprise += queue;
    queue.swap(reprise);
    morceaux.resize(premier);
  }

  const std::size_t p = position - debut_queue;
  if (queue.compare(p, 2, "<a") != 0) return std::string::npos;  // no longer there
  return p;
}

std::size_t position_renommage_id(std::string_view texte) noexcept {
  const std::size_t p = position_attribut(texte, "id");
  return p == std::string_view::npos ? p : p + 2;
}

// ---- Markers -----------------------------------------------------------------

namespace {

std::string_view sans_point(std::string_view cle) noexcept {
  return cle.starts_with('.') ? cle.substr(1) : cle;
}

void suivre_dernier_numero(EtatTexteRuns& etat) {
  etat.dernier_numero_element = std::max(etat.dernier_numero_element, etat.compteur_elements_page);
}

}  // namespace

void ecrire_marqueur_span(EtatTexteRuns& etat, EtatBalayage& balayage, const EtatFormat& format,
                          std::string_view cle) {
  JetonCourant& jeton = balayage.jeton_courant;
  // The id: "l_", the marker's number, two letters.
  char texte_id[32] = "l_";
  char* const fin_nombre = ecrire_decimal(texte_id + 2, etat.compteur_elements_page);
  const auto id_lettres = [&](std::string_view lettres) {
    std::memcpy(fin_nombre, lettres.data(), 2);
    return std::string_view(texte_id, static_cast<std::size_t>(fin_nombre + 2 - texte_id));
  };
  const std::string_view nom = sans_point(cle);
  // The start of the marker's tag, "<a" or "<span", its id and its class,
  // up to `fermeture`, is written in the room made in front of the run
  // (taille_debut bytes), with inline copies: in the token for a link's run,
  // in the output's tail for any other.
  const auto taille_debut = [&](std::string_view ouverture, std::string_view id,
                                std::string_view fermeture) {
    return ouverture.size() + 5 + id.size() + 9 + nom.size() + fermeture.size();
  };
  const auto ecrire_debut = [&](char* p, std::string_view ouverture, std::string_view id,
                                std::string_view fermeture) __attribute__((always_inline)) {
    p = poser(p, ouverture);
    p = poser(p, " id=\"");
    p = poser(p, id);
    p = poser(p, "\" class=\"");
    p = poser(p, nom);
    poser(p, fermeture);
  };

  if (!format.dans_lien) {
    const std::string_view id = id_lettres(etat.apres_bloc ? "bf" : "lf");
    etat.apres_bloc = false;
    ecrire_entree_trace(etat, id, cle, etat.longueur_texte);
    ++etat.compteur_elements_page;
    // <span id="{id}" class="{class}">{run}</span>, written straight to the
    // output's tail, where the scan would append it: the run is copied once,
    // from where it stands, and the token is left empty.
    constexpr std::string_view fin = "</span>";
    const std::size_t debut = taille_debut("<span", id, "\">");
    const std::string_view run = jeton.vue();
    std::string& queue = balayage.sortie_courante;
    const std::size_t avant = queue.size();
    queue.resize(avant + debut + run.size() + fin.size());
    char* const p = queue.data() + avant;
    ecrire_debut(p, "<span", id, "\">");
    std::memcpy(p + debut, run.data(), run.size());
    std::memcpy(p + debut + run.size(), fin.data(), fin.size());
    jeton.clear();
  } else {
    etat.style_lien_courant = cle;
    const fiche_format& interne = format.format_lien_courant;
    etat.premier_run_lien_forme =
        !interne.graisse.empty() || !interne.style_police.empty() ||
        !interne.decoration.empty() || !interne.couleur_texte.empty() ||
        !interne.taille_police.empty() || !interne.famille_police.empty() ||
        !interne.couleur_fond.empty();
    const std::size_t debut_balise = ramener_balise_lien(etat, balayage);
    if (debut_balise == std::string::npos) return;  // the run stays without marker
    // The link's own tag, its "<a" given the id and the class and its own id
    // renamed, then the run:
    // <a id="{id}" class="{class}"{the tag after "<a", "1" inserted}{run}
    // The tag (and what followed it) is copied from the output's tail
    // straight into the token, then cut from the tail.
    std::string& queue = balayage.sortie_courante;
    const std::string_view balise = std::string_view(queue).substr(debut_balise);
    const std::size_t renommage = position_renommage_id(balise);
    const std::string_view avant_un = balise.substr(
        2, renommage == std::string_view::npos ? std::string_view::npos : renommage - 2);
    const std::string_view apres_un = balise.substr(2 + avant_un.size());
    const std::size_t taille_un = renommage == std::string_view::npos ? 0 : 1;
    const std::string_view id = id_lettres("af");
    const std::size_t debut = taille_debut("<a", id, "\"");
    const std::size_t reste = avant_un.size() + taille_un + apres_un.size();
    char* const p = jeton.ouvrir(0, debut + reste);
    ecrire_debut(p, "<a", id, "\"");
    std::memcpy(p + debut, avant_un.data(), avant_un.size());
    if (taille_un > 0) p[debut + avant_un.size()] = '1';
    std::memcpy(p + debut + avant_un.size() + taille_un, apres_un.data(), apres_un.size());
    queue.resize(debut_balise);
    ecrire_entree_trace(etat, id, cle, etat.longueur_texte);
    etat.lien_deja_marque = true;
    etat.position_balise_lien = std::string::npos;
    ++etat.compteur_elements_page;
  }
  suivre_dernier_numero(etat);
}

// ---- Runs ----------------------------------------------------------------------

namespace {

// The fields of the engine's record that the style lookup reads (and, for
// a text run, completes with the page defaults, in format_texte itself).
ChampsRun champs_run(fiche_format& f) {
  return {f.famille_police, f.couleur_texte, f.couleur_fond, f.graisse,
          f.style_police,   f.decoration,    f.etats_lien,   f.taille_police};
}

// One declaration of an inner link span: "{propriete}{valeur};".
struct DeclarationSpan {
  std::string_view propriete;
  std::string_view valeur;
};

// The declarations of an inner span of the current link's run, at most one
// per compared field; an empty list when the run needs no span.
struct DeclarationsSpan {
  std::array<DeclarationSpan, 7> liste;
  std::size_t nombre = 0;
};

// The declarations of the inner span of the current link's run, in
// `declarations`; false when the run needs none.
//
// A later run is declared where it differs from the link's style. When the
// first run had formatting set inside the link (a font around the first
// words only), the run is compared as the link would show it if the run
// were its first, so that a value the first run set and this run does not
// is declared back to the link's own; otherwise what is set inside the link
// at this run is compared (empty: as the link).
//
// Inside a text element opened within the link (strong, em, code, ...), the
// run also restates the link's weight, style, size, family and colour: the
// saved sheet's body rule names those elements and would give their text
// the main style's look instead of the link's. The first run, whose values
// are the link style's own, then gets a span too.
//
// The values are views of the style's and the record's fields, which stay
// unchanged until the span is written.
bool declarer_span_lien_interne(ContexteRun& contexte, EtatTexteRuns& etat,
                                const EtatFormat& format, bool premier_run,
                                DeclarationsSpan& declarations) {
  const bool dans_element = etat.elements_texte_dans_lien > 0;
  if (premier_run && !dans_element) return false;
  const style* s = contexte.styles->dico_styles.fiche(etat.style_lien_courant);
  if (!s) return false;
  // The runs of one link, and links of one style, read the same list.
  thread_local DecoupeEtatsLien decoupe_style;
  const auto& etats = decoupe_style.vues(s->CUMULGISC);

  const fiche_format* r = &format.format_lien_courant;
  std::array<std::string_view, 4> etat_run = {r->graisse, r->style_police, r->decoration,
                                              r->couleur_texte};
  if (!premier_run && etat.premier_run_lien_forme && contexte.composer_style_lien) {
    contexte.composer_style_lien(contexte.format_lien);
    r = &contexte.format_lien;
    thread_local DecoupeEtatsLien decoupe_run;
    const auto& etats_run = decoupe_run.vues(r->etats_lien);
    etat_run = {etats_run[0], etats_run[1], etats_run[2], etats_run[14]};
  }

  const auto comparer = [&](std::string_view propriete, std::string_view valeur,
                            std::string_view reference, bool restater) {
    if (valeur.empty() && restater) valeur = reference;
    if (valeur.empty() || (valeur == reference && !restater)) return;
    declarations.liste[declarations.nombre++] = {propriete, valeur};
  };
  comparer("font-weight:", etat_run[0], etats[0], dans_element);
  comparer("font-style:", etat_run[1], etats[1], dans_element);
  comparer("text-decoration:", etat_run[2], etats[2], false);
  comparer("font-size:", r->taille_police, s->T640, dans_element);
  comparer("font-family:", r->famille_police, s->POLICE, dans_element);
  comparer("background-color:", r->couleur_fond, s->COULEUR_BG, false);
  comparer("color:", etat_run[3], etats[14], dans_element);
  return declarations.nombre > 0;  // none: the run shows in the link's style
}

// Puts the run at the end of the token (its last `longueur` bytes) inside
// an inner link span, when the run needs one:
//   <span id="LL{m}" style="{declarations, ";" between}">{run}</span>
// A left-over inner span of an earlier run, which the scan dropped, leaves
// its end tag to close it. The span is written straight into the token, in
// room made in front of the run, as a span marker is.
void entourer_run_lien(ContexteRun& contexte, EtatTexteRuns& etat, EtatBalayage& balayage,
                       const EtatFormat& format, bool premier_run, std::size_t longueur) {
  DeclarationsSpan declarations;
  if (!declarer_span_lien_interne(contexte, etat, format, premier_run, declarations)) return;
  char numero[24];
  const std::string_view texte_numero(
      numero, static_cast<std::size_t>(ecrire_decimal(numero, etat.compteur_ll) - numero));
  ++etat.compteur_ll;

  constexpr std::string_view ouverture = "<span id=\"LL";
  constexpr std::string_view avant_style = "\" style=\"";
  constexpr std::string_view fermeture = "\">";
  constexpr std::string_view fin = "</span>";
  std::size_t taille_span =
      ouverture.size() + texte_numero.size() + avant_style.size() + fermeture.size() - 1;
  for (std::size_t i = 0; i < declarations.nombre; ++i)
    taille_span += declarations.liste[i].propriete.size() + declarations.liste[i].valeur.size() + 1;
  const std::size_t taille_fin = balayage.span_lien_interne ? 0 : fin.size();

  JetonCourant& jeton = balayage.jeton_courant;
  const std::size_t n = jeton.size();
  const std::size_t debut_run = n - std::min(longueur, n);
  char* const texte = jeton.ouvrir(debut_run, taille_span, taille_fin);
  char* p = poser(texte + debut_run, ouverture);
  p = poser(p, texte_numero);
  p = poser(p, avant_style);
  for (std::size_t i = 0; i < declarations.nombre; ++i) {
    if (i > 0) *p++ = ';';
    p = poser(p, declarations.liste[i].propriete);
    // The value sits in a double-quoted attribute: a quoted font name keeps
    // its quotes as single ones.
    const std::string_view valeur = declarations.liste[i].valeur;
    if (valeur.find('"') == std::string_view::npos) {
      p = poser(p, valeur);
    } else {
      for (const char c : valeur) *p++ = c == '"' ? '\'' : c;
    }
  }
  poser(p, fermeture);
  if (taille_fin > 0) std::memcpy(texte + n + taille_span, fin.data(), fin.size());
}

void styler_texte(EtatTexteRuns& etat, EtatBalayage& balayage, EtatFormat& format,
                  ContexteRun& contexte) {
  if (etat.lien_deja_marque) {
    entourer_run_lien(contexte, etat, balayage, format, false, balayage.jeton_courant.size());
    return;
  }
  RunAStyler& run = contexte.run;
  run.dans_lien = format.dans_lien;
  run.defauts = nullptr;
  run.format_complet = false;
  fiche_format* champs = &format.format_texte;
  if (run.dans_lien) {
    // A link run's record is taken unchanged: format_texte is only read.
    if (contexte.composer_style_lien) {
      contexte.composer_style_lien(contexte.format_lien);
      champs = &contexte.format_lien;
    }
  } else {
    run.defauts = &format.defauts;
    // The run gives its blank fields the page defaults and empties its
    // link-state list, in format_texte itself, here rather than in the
    // style lookup, which would test every field again: a field it changes
    // may then differ from format_courant's.
    const fiche_format& t = format.format_texte;
    const DefautsPage& d = format.defauts;
    using enum numero_propriete;
    std::uint16_t completes = t.etats_lien.empty() ? 0 : bit_etats_lien;
    if (champ_a_completer(t.couleur_fond, d.fond_defaut)) completes |= bit_champ(couleur_fond);
    if (champ_a_completer(t.couleur_texte, d.couleur_defaut)) completes |= bit_champ(couleur_texte);
    if (champ_a_completer(t.graisse, d.graisse_defaut)) completes |= bit_champ(graisse);
    if (champ_a_completer(t.style_police, d.style_police_defaut))
      completes |= bit_champ(style_police);
    if (champ_a_completer(t.decoration, d.decoration_defaut)) completes |= bit_champ(decoration);
    if (champ_a_completer(t.famille_police, d.police_defaut))
      completes |= bit_champ(famille_police);
    if (champ_a_completer(t.taille_police, d.taille_defaut)) completes |= bit_champ(taille_police);
    // Few runs have any: those take the style lookup's own completion.
    if (completes != 0) completer_format_texte(champs_run(format.format_texte), d);
    format.champs_a_aligner |= completes;
    run.format_complet = true;
  }
  run.longueur_texte = etat.longueur_texte;
  run.page_deja_traitee = contexte.page_deja_traitee;
  run.passe_apercu = balayage.passe_apercu;
  run.signature_body = contexte.signature_body;
  const RegistreSelecteurs& classes = format.selecteurs_classes;
  if (contexte.classes_du_run != &classes) {
    run.est_selecteur_classe = [&classes](const std::string& selecteur) {
      return classes.contient(selecteur);
    };
    contexte.classes_du_run = &classes;
  }
  // The key stays where the registry keeps it while the run is handled.
  const std::string_view cle =
      trouver_ou_creer_style(*contexte.styles, run, champs_run(*champs), contexte.signature);
  if (contexte.styles_de_page)
    ajouter_style_page(*contexte.styles_de_page, contexte.styles_notes, cle);
  const std::size_t longueur_run = balayage.jeton_courant.size();
  ecrire_marqueur_span(etat, balayage, format, cle);
  if (run.dans_lien && etat.lien_deja_marque && etat.elements_texte_dans_lien > 0)
    entourer_run_lien(contexte, etat, balayage, format, true, longueur_run);
}

}  // namespace

void suivre_element_texte_dans_lien(EtatTexteRuns& etat, std::string_view nom) {
  const bool fin = nom.starts_with('/');
  if (fin) nom.remove_prefix(1);
  // The text elements' names have 2 to 7 letters; most tags met in a link
  // (b, i, font, img, span) are no text element.
  if (nom.size() < 2 || nom.size() > 7 || nom == "font" || nom == "span" || nom == "img") return;
  if (!est_element_texte(nom)) return;
  if (!fin)
    ++etat.elements_texte_dans_lien;
  else if (etat.elements_texte_dans_lien > 0)
    --etat.elements_texte_dans_lien;
}

void traiter_texte(EtatTexteRuns& etat, EtatBalayage& balayage, EtatFormat& format,
                   ContexteRun& contexte) {
  const std::string_view run = balayage.jeton_courant.vue();
  if (!run_visible(run)) return;
  if (!contexte.structure_ouverte) return;
  etat.page_avec_texte = true;
  etat.longueur_texte = static_cast<double>(run.size());
  styler_texte(etat, balayage, format, contexte);
}

}  // namespace cassora
