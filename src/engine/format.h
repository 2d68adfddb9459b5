// The formatting in force while a page is scanned.
//
// Every source of formatting (the built-in meaning of presentational tags
// such as b or h1, CSS rules, style/class/id attributes, the body style of a
// page already processed) is expressed as one record, `fiche_format`.
// Opening an element pushes the values its record sets; closing it reverts
// them. This file holds:
//   - the record and its value conventions;
//   - the formatting state: the page defaults, the default link colours, one
//     value stack per property (and per link property), the live record
//     format_courant, the record of the next text run format_texte, the
//     in-link record format_lien_courant and the page's link formatting;
//   - the five selector registries (selector -> record) and the built-in
//     records of the presentational tags.
//
// Field values: empty = not set (applying the record leaves the property
// alone); "Annul" = revert (applying the record pops the property's stack);
// anything else is a value to push.
//
// Value stacks are strings: values joined by "**", bottom first, top last,
// no marker at either end. The bottom value is never popped.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "styles/dictionnaire.h"
#include "styles/outils_texte.h"
#include "styles/style.h"

namespace cassora {

// One gathered formatting.
struct fiche_format {
  // The CSS declarations that produced the record held nothing but
  // formatting properties.
  bool drapeau_format = false;
  // Key of the record: a tag name, "/" + a tag name for an end tag, or a CSS
  // selector; "NULL" in format_courant and format_texte.
  std::string selecteur;
  std::string famille_police;  // font family list
  std::string couleur_texte;   // text colour
  std::string couleur_fond;    // background colour
  std::string graisse;         // font weight
  std::string style_police;    // font style
  std::string decoration;      // text decoration
  // Link-state list: 16 values each followed by "**" (weight, style and
  // decoration of :link, :active, :hover, :visited, then the colours of
  // :active, :hover, :link, :visited).
  std::string etats_lien;
  std::string taille_police;  // font size, number + unit, or a size keyword
  bool operator==(const fiche_format&) const = default;
};

// The field value that reverts a property.
inline constexpr std::string_view valeur_annul = "Annul";

// The seven formatting properties, numbered as the pop operations name them.
enum class numero_propriete : int {
  graisse = 1,
  style_police = 2,
  decoration = 3,
  couleur_texte = 4,
  taille_police = 5,
  famille_police = 6,
  couleur_fond = 7,
};

inline constexpr std::array<numero_propriete, 7> proprietes_format = {
    numero_propriete::graisse,       numero_propriete::style_police,
    numero_propriete::decoration,    numero_propriete::couleur_texte,
    numero_propriete::taille_police, numero_propriete::famille_police,
    numero_propriete::couleur_fond};

// The link properties: what is set inside a link. The colour comes last: a
// colour set inside the link (a font tag, a style attribute) is the colour
// of all four states of the run; without one the run takes the colours of
// the link-state list.
inline constexpr std::array<numero_propriete, 7> proprietes_lien = {
    numero_propriete::graisse,        numero_propriete::style_police,
    numero_propriete::decoration,     numero_propriete::taille_police,
    numero_propriete::famille_police, numero_propriete::couleur_fond,
    numero_propriete::couleur_texte};

// The field of a property in a record (defined below).
inline std::string& champ_format(fiche_format& fiche, numero_propriete n);
inline const std::string& champ_format(const fiche_format& fiche, numero_propriete n);

// Writes the value over the field. A value of up to 16 bytes no longer
// than the field is copied inline (field values are mostly a colour, a
// size or a weight written over one of the same length): the library's
// assignment is a call.
inline void ecrire_champ(std::string& champ, std::string_view valeur) {
  const std::size_t n = valeur.size();
  if (n <= 16 && n <= champ.size()) {
    // copier_octets reads every byte before it writes: a value that lies
    // in the field itself comes out right.
    copier_octets(champ.data(), valeur.data(), n);
    champ.erase(n);
  } else {
    champ.assign(valeur);
  }
}

// The high bit of byte k of the word set when bytes k and k+1 (in memory
// order, on a little-endian machine) are both '*'.
template <class Mot>
constexpr Mot paires_etoiles(Mot mot) noexcept {
  constexpr Mot un = static_cast<Mot>(0x0101010101010101ULL);
  const Mot x = mot ^ static_cast<Mot>('*' * un);
  // A byte of x is zero where the word holds '*': seven bits added to 0x7F
  // carry into the eighth unless all are clear, and never into the next byte.
  const Mot etoiles =
      static_cast<Mot>(~(((x & static_cast<Mot>(0x7F * un)) + static_cast<Mot>(0x7F * un)) | x) &
                       static_cast<Mot>(0x80 * un));
  return static_cast<Mot>(etoiles & (etoiles >> 8));
}

// Where the last "**" of the n bytes at p starts (npos: none), as rfind
// finds it. The stacks' values and the element path's segments are a few
// bytes long but looked for at every pop and every end tag: the bytes are
// read a word at a time from the end, each window sharing a byte with the
// one after it so that a pair across two windows is seen whole.
[[gnu::always_inline]] inline std::size_t derniere_marque(const char* p, std::size_t n) noexcept {
  if constexpr (std::endian::native != std::endian::little) {
    for (std::size_t i = n; i >= 2; --i)
      if (p[i - 1] == '*' && p[i - 2] == '*') return i - 2;
    return std::string_view::npos;
  } else {
    std::size_t fin = n;
    while (fin >= 8) {
      std::uint64_t mot;
      std::memcpy(&mot, p + fin - 8, 8);
      if (const std::uint64_t paires = paires_etoiles(mot))
        return fin - 8 + static_cast<std::size_t>(std::bit_width(paires) - 1) / 8;
      fin -= 7;
    }
    if (fin >= 4) {
      // The last four bytes, then the first four: they overlap.
      std::uint32_t mot;
      std::memcpy(&mot, p + fin - 4, 4);
      if (const std::uint32_t paires = paires_etoiles(mot))
        return fin - 4 + static_cast<std::size_t>(std::bit_width(paires) - 1) / 8;
      std::memcpy(&mot, p, 4);
      if (const std::uint32_t paires = paires_etoiles(mot))
        return static_cast<std::size_t>(std::bit_width(paires) - 1) / 8;
      return std::string_view::npos;
    }
    if (fin >= 2 && p[fin - 1] == '*' && p[fin - 2] == '*') return fin - 2;
    if (fin == 3 && p[0] == '*' && p[1] == '*') return 0;
    return std::string_view::npos;
  }
}

// Value stacks.
void empiler_valeur(std::string& pile, std::string_view valeur);
// The value on top: the text after the last "**", or the whole stack.
std::string_view sommet_pile(std::string_view pile) noexcept;

// What a page analysed ahead of its turn read and wrote of the class
// registry, so that its turn can tell whether the page would read the same
// there, and do what it wrote:
// - lues: keys read before the page wrote them, once each, with the record
//   then found (none: absent);
// - bases: for each class the page's style blocks gave a rule, what its
//   first rule built on: none when the class had a rule from an earlier
//   page (the page's rule then starts afresh) or none at all, else the
//   record found (a former style, a linked sheet's rule);
// - ecrites: keys written, in the order first written, with the record
//   before (none: the key was new);
// - classes_des_pages: the classes the page added to the run's list of
//   classes that pages gave rules for;
// - taille_avant: the registry's size before the page.
struct SuiviClasses {
  using Lecture = std::pair<std::string, std::optional<fiche_format>>;
  std::vector<Lecture> lues;
  std::vector<Lecture> bases;
  std::vector<Lecture> ecrites;
  std::vector<std::string> classes_des_pages;
  std::size_t taille_avant = 0;
  // The page's new styles so far, while its pass runs: a class it adds
  // after it made one is a name that style's name did not have to avoid,
  // which its turn, registering the page's class rules first, would.
  const std::size_t* creations = nullptr;
  bool classe_apres_creation = false;
  // Notes a read (the key not read nor written before) or a write (the key
  // not written before), with the record the registry then held; and what
  // the page's first rule for a class built on.
  void lire(std::string_view cle, const fiche_format* fiche);
  void ecrire(std::string_view cle, const fiche_format* avant);
  void base(std::string_view cle, const fiche_format* connue);
  // The key was read or written already.
  bool vue(std::string_view cle) const { return vues_.numero(cle) != 0; }

 private:
  IndexCles vues_;    // the keys read or written
  IndexCles ecrits_;  // the keys written
};

// A selector registry: key (exact) -> record. Indexes count from 1 in the
// order of first registration; index 0 names no record. Looking a key up
// never changes the registry.
class RegistreSelecteurs {
 public:
  // Index of the key's record; 0 when the key has none. Inline at every
  // call: the tag registry is looked up at every tag, and a short key's
  // look-up costs little more than the call.
  [[gnu::always_inline]] std::size_t indice(std::string_view cle) const noexcept {
    const std::size_t n = cle.size();
    if (n - 1 >= longueur_courte) return index_.numero(cle);
    if (cases_courtes_.empty()) return 0;
    const std::uint64_t mot = mot_court(cle.data(), n);
    const std::size_t masque = cases_courtes_.size() - 1;
    for (std::size_t i = case_courte(mot, n);; i = (i + 1) & masque) {
      const CaseCourte& c = cases_courtes_[i];
      if (c.numero == 0) return 0;
      if (c.mot == mot && c.longueur == n) return c.numero;
    }
  }
  // The key's record, or null (noted as read while followed).
  const fiche_format* trouver(std::string_view cle) const;
  // The same, never noted.
  const fiche_format* consulter(std::string_view cle) const;
  // While set, what trouver() reads and enregistrer() writes is noted there
  // (the class registry of a page analysed ahead of its turn). Copies of
  // the registry do not take it.
  void suivre(SuiviClasses* suivi) noexcept { suivi_.suivi = suivi; }
  SuiviClasses* suivi() const noexcept { return suivi_.suivi; }
  // Removes the entries registered after the first `n`.
  void garder_premieres(std::size_t n) noexcept;
  // The record at an index from 1 to taille().
  fiche_format& fiche(std::size_t indice) { return formats_.at(indice - 1); }
  const fiche_format& fiche(std::size_t indice) const { return formats_.at(indice - 1); }
  // Stores the record under the key: a known key has its whole record
  // replaced, a new one gets the next index. Answers the index.
  std::size_t enregistrer(const std::string& cle, fiche_format fiche);
  std::size_t taille() const noexcept { return formats_.size(); }
  // The key of an index from 1 to taille().
  const std::string& cle(std::size_t indice) const { return index_.cle(indice); }
  bool contient(std::string_view cle) const { return indice(cle) != 0; }
  void vider();
  bool operator==(const RegistreSelecteurs& autre) const {
    return index_ == autre.index_ && formats_ == autre.formats_;
  }

 private:
  // Keys of 1 to 8 bytes (tag names, most of them) are also placed by their
  // bytes read as one word, which a look-up compares without reading the
  // key: the tag registry is looked up several times per tag.
  static constexpr std::size_t longueur_courte = 8;
  struct CaseCourte {
    std::uint64_t mot = 0;       // the key's bytes, as mot_court reads them
    std::uint32_t longueur = 0;  // the key's length
    std::uint32_t numero = 0;    // its index; 0: an empty case
  };
  std::size_t case_courte(std::uint64_t mot, std::size_t longueur) const noexcept {
    return static_cast<std::size_t>(((mot ^ longueur) * 0x9E3779B97F4A7C15ULL) >> decalage_);
  }
  void placer_courte(std::size_t indice);

  // A pointer that copies and assignments of the registry leave alone.
  struct Temoin {
    SuiviClasses* suivi = nullptr;
    Temoin() = default;
    Temoin(const Temoin&) noexcept {}
    Temoin& operator=(const Temoin&) noexcept { return *this; }
  };

  IndexCles index_;  // key number = record index
  std::vector<fiche_format> formats_;
  Temoin suivi_;
  std::vector<CaseCourte> cases_courtes_;  // a power of two of them, at most half full
  std::size_t nombre_courtes_ = 0;         // the short keys placed
  int decalage_ = 64;                      // 64 less the bits of a case number
};

// The formatting state (a member of the page value).
struct EtatFormat {
  // ---- Page defaults: built-in values at every page reset; a body style
  // replaces them.
  DefautsPage defauts;

  // ---- Default link colours: built-in values at every page reset; the body
  // attributes alink=, link= and vlink= replace the first, third and fourth.
  std::string couleur_lien_actif = "#FF0000";   // :active
  std::string couleur_lien_survol = "#0000FF";  // :hover
  std::string couleur_lien = "#0000FF";         // :link
  std::string couleur_lien_visite = "#8B008B";  // :visited

  // ---- Text value stacks; each bottom is the page default.
  std::string pile_graisse;
  std::string pile_style_police;
  std::string pile_decoration;
  std::string pile_couleur;
  std::string pile_taille;
  std::string pile_famille;
  std::string pile_fond;

  // ---- Link value stacks (bottom empty), pushed and popped only inside a
  // link; emptied when a link opens and when it closes.
  std::string pile_lien_graisse;
  std::string pile_lien_style_police;
  std::string pile_lien_decoration;
  std::string pile_lien_taille;
  std::string pile_lien_famille;
  std::string pile_lien_fond;
  std::string pile_lien_couleur;

  // ---- State records
  // The live values: the top of each text stack, except where a value is
  // set directly (table-cell background, body colours, main style).
  fiche_format format_courant;
  // The formatting of the next text run: format_courant copied after each
  // tag, with the overrides of a matched contextual selector laid on it.
  fiche_format format_texte;
  // The fields in which format_texte may differ from format_courant since
  // the two were last made equal, one bit each (bit_champ): the copy after
  // a tag (aligner_format_texte) looks at those alone. Whatever writes a
  // field of either record sets its bit; whatever makes the two records
  // equal as a whole clears them all, and a tag's registered record,
  // written into both, clears the bits of the fields it sets.
  std::uint16_t champs_a_aligner = 0xFFFF;
  // Inside a link, the values pushed since the link opened (the top of each
  // link stack; empty = none).
  fiche_format format_lien_courant;
  // The page's link formatting, from which link runs are composed (family,
  // background, link-state list, size). A weight or style entry of its list
  // is set only by a rule that gives links one; left empty, the link shows
  // the weight and style of the text around it.
  fiche_format format_lien_page;
  // All empty: the template for clearing records.
  fiche_format format_vide;

  // ---- Flags read by the operations here, kept up to date by the tag
  // handler and the link styling.
  bool dans_lien = false;             // inside an "a" element that has href=
  bool dans_table = false;            // after a table start tag, until its end tag
  bool fond_a_reinitialiser = false;  // the tag in hand is a td, tr or th start tag

  // Per tag name, the number of its start tags whose registered record was
  // applied and whose end tag has not come yet; indexed by the name's index
  // in selecteurs_balises, less one (missing entries count 0). An end tag
  // reverts only what an open start tag pushed: a stray "</b>" inside an h1
  // leaves the h1's bold alone.
  std::vector<int> ouvertures_balises;

  // ---- Selector registries
  // Tag names and "/" + tag name. Emptied for every page.
  RegistreSelecteurs selecteurs_balises;
  // "#" + id. Emptied for every page and at the start of a run.
  RegistreSelecteurs selecteurs_id;
  // "." + class, tag + "." + class, and the program's own style names.
  // Emptied at the start of a run only.
  RegistreSelecteurs selecteurs_classes;
  // The class keys the page in hand has registered a rule for (a sheet may
  // hold tens of thousands). Emptied for every page.
  IndexCles classes_lues_page;
  // A class or id selector, or a tag with a class, a blank, then a tag name.
  // Emptied for every page and at the start of a run.
  RegistreSelecteurs selecteurs_contextuels;
  // Link selectors, and contextual selectors whose last name is "a".
  // Emptied for every page and at the start of a run.
  RegistreSelecteurs selecteurs_liens;
};

// Where a property lives: its field in the records, its text stack and its
// link stack.
struct MembresPropriete {
  std::string fiche_format::*champ;
  std::string EtatFormat::*pile;
  std::string EtatFormat::*pile_lien;
};

// Indexed by property number less one.
inline constexpr MembresPropriete membres_proprietes[] = {
    {&fiche_format::graisse, &EtatFormat::pile_graisse, &EtatFormat::pile_lien_graisse},
    {&fiche_format::style_police, &EtatFormat::pile_style_police,
     &EtatFormat::pile_lien_style_police},
    {&fiche_format::decoration, &EtatFormat::pile_decoration, &EtatFormat::pile_lien_decoration},
    {&fiche_format::couleur_texte, &EtatFormat::pile_couleur, &EtatFormat::pile_lien_couleur},
    {&fiche_format::taille_police, &EtatFormat::pile_taille, &EtatFormat::pile_lien_taille},
    {&fiche_format::famille_police, &EtatFormat::pile_famille, &EtatFormat::pile_lien_famille},
    {&fiche_format::couleur_fond, &EtatFormat::pile_fond, &EtatFormat::pile_lien_fond}};

inline const MembresPropriete& membres_propriete(numero_propriete n) {
  return membres_proprietes[static_cast<int>(n) - 1];
}

inline std::string& champ_format(fiche_format& fiche, numero_propriete n) {
  return fiche.*membres_propriete(n).champ;
}

inline const std::string& champ_format(const fiche_format& fiche, numero_propriete n) {
  return fiche.*membres_propriete(n).champ;
}

// The text stack of a property; the link stack of a property.
inline std::string& pile_texte(EtatFormat& etat, numero_propriete n) {
  return etat.*membres_propriete(n).pile;
}
inline std::string& pile_lien(EtatFormat& etat, numero_propriete n) {
  return etat.*membres_propriete(n).pile_lien;
}

// The bit of a property's field in EtatFormat::champs_a_aligner; the
// link-state list and the record's flag and selector have bits of their own.
constexpr std::uint16_t bit_champ(numero_propriete n) noexcept {
  return static_cast<std::uint16_t>(1u << static_cast<int>(n));
}
inline constexpr std::uint16_t bit_etats_lien = 1u << 8;
inline constexpr std::uint16_t bit_selecteur = 1u << 0;

// Makes format_texte equal to format_courant again, as copier_fiche would,
// looking only at the fields whose bits are set.
void aligner_format_texte(EtatFormat& etat);

// Pushes each set field of the record and pops each "Annul" field, on the
// text stacks and, inside a link, on the link stacks too.
void appliquer_format(EtatFormat& etat, const fiche_format& fiche);

// Pops a text stack (never its bottom value); answers the value now on top.
std::string depiler_valeur(EtatFormat& etat, numero_propriete n);
// The same on a link stack, whose bottom is empty.
std::string depiler_valeur_lien(EtatFormat& etat, numero_propriete n);

// Applies the registered record of a tag name ("/" + name for an end tag),
// then makes format_texte equal to format_courant (aligner_format_texte).
// An end tag's record is applied only while a start tag of that name whose
// record was applied is open. In a table cell, row or header start tag the
// live background first returns to the page default.
void appliquer_format_balise(EtatFormat& etat, std::string_view nom_balise);
// The same when the caller has just looked the name up: `indice_nom` is its
// index in selecteurs_balises (0 when it has none).
void appliquer_format_balise(EtatFormat& etat, std::string_view nom_balise,
                             std::size_t indice_nom);

// Makes `vers` equal to `depuis`, writing only the fields that differ.
void copier_fiche(fiche_format& vers, const fiche_format& depuis);
// Makes the record equal to a new one, its fields keeping their room.
void vider_fiche(fiche_format& fiche);

// Field-by-field merge: the specific record's set values win, except the
// background inside a table, which comes from the base record. Flag,
// selector and link-state list are dropped.
fiche_format fusionner_fiches_format(const EtatFormat& etat, const fiche_format& base,
                                     const fiche_format& specifique);

// Inserts or replaces (whole) the record in the tag registry under its
// selecteur.
void enregistrer_format_balise(EtatFormat& etat, const fiche_format& fiche);
// The same with a record that sets the colour, family and size alone (each
// empty when not set), with `nom` as its selecteur.
void enregistrer_format_police(EtatFormat& etat, const std::string& nom, std::string_view couleur,
                               std::string_view famille, std::string_view taille);

// Text stacks, format_courant and format_texte from the page defaults.
void initialiser_etat_format(EtatFormat& etat);

// Registers the built-in records of the presentational tags (58 keys).
void enregistrer_formats_integres(EtatFormat& etat);

// The page's default link-state list from the default link colours: no
// weight or style, "underline" for the four decorations.
std::string etats_lien_par_defaut(const EtatFormat& etat);

// What the per-page reset does to this state: built-in page defaults and
// link colours, the tag, id, contextual and link registries emptied (the
// class registry kept), no tag open, the page's link formatting back to its default, then
// initialiser_etat_format and enregistrer_formats_integres. Also clears
// dans_lien and fond_a_reinitialiser; dans_table lasts until a table end tag.
void reinitialiser_format_page(EtatFormat& etat);

}  // namespace cassora
