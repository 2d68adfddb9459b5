// The tag handler: every tag the page scan cuts (except those opening a
// script, style or xmp block) comes here, in jeton_courant.
//
// The tag is normalised first; then, for the tags the handler knows:
//   - presentational tags (font, basefont, b, i, u, s, strike) lose their
//     formatting attributes, which go into the formatting state, and become
//     plain spans (when other attributes are left) or vanish;
//   - the head end receives the Content-Type and generator meta lines and
//     the link to the program's style sheet (a page's base tag is moved
//     behind it); the body end receives the badge block;
//   - the body's colour attributes become the page's default text and link
//     colours;
//   - block, table, span and link tags set the flags the span markers and
//     the formatting state read; tags left by word processors are dropped;
//   - the end of a table cell or caption (its end tag, or a tag that ends it
//     without one) ends what was opened in it and left open, as browsers
//     end it; in quirks mode a table starts from plain weight, style and
//     size and the page's text colour, as browsers show it there.
// Every tag, handled here or not, then goes to traiter_attributs_balise,
// which handles its style, class and id attributes.
//
// What jeton_courant holds when the handler returns is what the page output
// receives (possibly nothing, possibly more than the tag).
//
// Attributes are found in the tag's normalised form (lower-case names,
// values in double quotes): a name counts only where an attribute can start
// (after a blank, outside quoted values). Positions are 0-based byte
// offsets.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/attributs_balise.h"
#include "styles/dictionnaire.h"
#include "styles/fiches_texte.h"
#include "styles/outils_texte.h"

namespace cassora {

struct PageAnalyse;
struct ProjetAnalyse;

// The generator text written into the generator meta of every analysed page
// (and searched there, so that it is never added twice).
inline constexpr std::string_view texte_generateur = "Cassora see https://www.example.com/cassora/";

// Charset of the Content-Type line for a page that declares none.
inline constexpr std::string_view jeu_caracteres_par_defaut = "iso-8859-1";

// A presentational tag (font, basefont, b, i, u, s, strike) that is open: its
// end tag closes the span it became, if it became one.
struct fiche_balise_presentation {
  std::string nom;       // the tag name
  bool en_span = false;  // the start tag was written as a span
  bool operator==(const fiche_balise_presentation&) const = default;
};

// The formatting state that a cell's end puts back: the text stacks, the
// open tags and the elements whose attributes pushed formatting.
struct fiche_etat_formatage {
  std::string piles[7];  // the text stacks, by property number less one
  std::vector<int> ouvertures_balises;
  std::vector<fiche_trois_textes> pile_polices;
  std::vector<fiche_balise_presentation> pile_presentation;
  std::vector<fiche_pile_element> pile_elements;
  bool dans_lien = false;  // a link was open
};

// A table cell or caption that is open. Browsers end with the cell whatever
// was opened in it and left open: its end tag finds the state its start tag
// left, and reverts the cell's own formatting as any end tag does; a tag
// that ends the cell without its end tag finds the state from before the
// cell.
struct fiche_cellule_ouverte {
  std::string nom;  // td, th or caption
  // The number of tables open around the cell.
  std::size_t profondeur_table = 0;
  fiche_etat_formatage avant;  // before its start tag
  fiche_etat_formatage apres;  // after its start tag
};

// State of the tag handler for the page being analysed (a member of the page
// value). Reset for every page by reinitialiser_etat_page.
// The structure flags and page_deja_traitee live in the page pass's state
// (EtatPassePage); dans_table and fond_a_reinitialiser in EtatFormat.
// What reading a font tag's size, face and color gave, and what the reading
// depended on besides the tag itself.
struct fiche_police_lue {
  // The tag as it goes out once the three are read out of it: the span it
  // becomes (en_span), or nothing.
  std::string reecrite;
  bool en_span = false;
  fiche_trois_textes valeurs;  // as pile_polices holds them
  std::string police_defaut;   // the page's default family then
  std::string couleur_defaut;  // the page's default colour then
  std::string jeu_caracteres;  // the charset the page declared then
};

// The font tags read so far, by their text: a page repeats a few font tags
// hundreds of times, and a site the same ones page after page; each is read
// once while what its reading depends on stays the same. Kept from page to
// page (the reading depends on nothing else), and started afresh once it
// holds `limite` tags, so that a site of many more keeps the ones it is
// reading now. A site drawing on a palette of a thousand colours in a few
// faces and sizes has a few thousand distinct font tags: the limit holds
// them all (each reading is a few hundred bytes, on each analysis thread),
// where a smaller one would start afresh again and again.
struct PolicesLues {
  static constexpr std::size_t limite = 4096;
  IndexCles balises;
  std::vector<fiche_police_lue> lectures;  // by the tag's number, less one
};

struct EtatBalise {
  // The page had a Content-Type meta (rewritten in place): none is added at
  // the head end.
  bool meta_type_vue = false;
  // The page had a generator meta (completed in place): none is added.
  bool meta_generateur_vue = false;
  // Charset the page declared by a meta ("charset=" of a Content-Type meta,
  // or a charset meta); empty when none was met.
  std::string jeu_caracteres_declare;
  // The page's base tag, taken out of its place and written back after the
  // style-sheet link at the head end.
  std::string balise_base;
  // A base tag was taken out: no badge is then written.
  bool base_deplacee = false;
  // Set by the preview placeholders when an applet or object tag was
  // replaced by an image: the matching end tag is then dropped.
  bool applet_remplacee = false;
  bool objet_remplace = false;
  // One entry per open font or basefont tag: texte_1 its colour, texte_2 its
  // family, texte_3 its size, each empty when the tag did not set it. The
  // end tag reverts exactly what the top entry set.
  std::vector<fiche_trois_textes> pile_polices;
  // The open presentational tags, innermost last. An end tag closes the
  // innermost open tag of its name, so spans nest as the tags did.
  std::vector<fiche_balise_presentation> pile_presentation;
  // The tables open, innermost last: true for one whose start tag set the
  // quirks-mode weight, style, size and colour, which its end tag reverts.
  // One byte each rather than a vector<bool>: its count and its last entry
  // are read at every tag inside a table, and a packed vector computes both
  // from bit positions.
  std::vector<unsigned char> tables_ouvertes;
  // The cells and captions open, innermost last: the first
  // nombre_cellules_ouvertes entries. The entries past them are cells ended
  // on this page, whose room the next cells' states are noted in.
  std::vector<fiche_cellule_ouverte> cellules_ouvertes;
  std::size_t nombre_cellules_ouvertes = 0;
  // The colour the body element shows (its text= or style attribute, its
  // rules), the colour a table takes in quirks mode.
  std::string couleur_texte_document = "#000000";
  PolicesLues polices_lues;
};

// Handles the tag in jeton_courant for the page at that index of the page
// table (its folder depth places the style-sheet link and the badge image).
void traiter_balise(ProjetAnalyse& projet, PageAnalyse& page, int numero_page);

// The badge block for the page: the program's badge image linked to the
// maker's site, in the page's syntax (XHTML or HTML).
std::string composer_badge(const ProjetAnalyse& projet, const PageAnalyse& page, int numero_page);

// The body tag's colour attributes read into the page defaults (text) and
// the page's link-state list (vlink, alink, link). The text colour is taken
// out of jeton_courant; the link colours stay in the tag: a link that gets
// no class (an image link, with no text of its own) shows them, and the
// class of every link with text overrides them.
void lire_couleurs_body(PageAnalyse& page);

// What follows the word (a tag name) in the tag, for rebuilding the
// tag under another name: "" when only ">" follows, else one blank and the
// attributes without the closing ">". `<b class="x">` and "b" give
// ` class="x"`.
std::string suite_balise_apres(std::string_view balise, std::string_view mot);

// Position of the attribute `nom` (followed by '="') in a normalised tag:
// the name must stand where an attribute starts (after a blank, outside any
// quoted value). npos when the tag has none.
std::size_t chercher_attribut(std::string_view balise, std::string_view nom,
                              std::size_t depart = 0) noexcept;

// True when the tag holds `nom` (in either case) followed by '="' at `i`.
bool attribut_en(std::string_view balise, std::size_t i, std::string_view nom) noexcept;

// Calls `voir(i)` at each place from `depart` on where an attribute can start
// in a normalised tag (right after a blank, outside any quoted value), until
// it answers true; answers that place, or npos. Only the tag's blanks and
// double quotes count: they are found eight bytes at a time.
template <class Voir>
std::size_t parcourir_debuts_attributs(std::string_view balise, std::size_t depart, Voir&& voir) {
  const char* p = balise.data();
  const std::size_t n = balise.size();
  bool dans_valeur = false;
  // The blank or quote at i; true when voir accepted the place after it.
  const auto traiter = [&](std::size_t i) {
    if (p[i] == '"') {
      dans_valeur = !dans_valeur;
      return false;
    }
    const std::size_t j = i + 1;
    return !dans_valeur && j < n && j >= depart && voir(j);
  };
  std::size_t i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; n - i >= 8; i += 8) {
      std::uint64_t mot;
      std::memcpy(&mot, p + i, 8);
      for (std::uint64_t m = octets_egaux(mot, '"') | octets_egaux(mot, ' '); m != 0; m &= m - 1) {
        const std::size_t k = i + static_cast<std::size_t>(std::countr_zero(m)) / 8;
        if (traiter(k)) return k + 1;
      }
    }
  }
  for (; i < n; ++i)
    if ((p[i] == '"' || p[i] == ' ') && traiter(i)) return i + 1;
  return std::string_view::npos;
}

// Where an attribute found at `debut` is to be cut from so that the blank
// before it goes too: `debut` - 1 when a blank stands there, else `debut`.
std::size_t avec_blanc_avant(std::string_view balise, std::size_t debut) noexcept;

// Reads the value of the attribute starting at `debut` in the tag:
// texte_a the text between the next two double quotes, lower-cased;
// texte_b the tag unchanged, or with `retirer` the tag without the
// attribute (from its name through its closing quote). Without a closing
// quote the value runs to the end of the tag and nothing is removed.
fiche_deux_textes extraire_valeur_attribut(std::string_view balise, std::size_t debut,
                                           bool retirer);
// The same on the tag itself: answers the value; with `retirer` the
// attribute is taken out of `balise`.
std::string retirer_valeur_attribut(std::string& balise, std::size_t debut, bool retirer);
// The value alone (texte_a), without a copy of the tag.
std::string valeur_attribut(std::string_view balise, std::size_t debut);

// The head lines: the Content-Type meta with the given charset, the
// generator meta (both closed by `fin`), the style-sheet link for a page at
// that folder depth.
std::string ligne_type(std::string_view jeu_caracteres, std::string_view fin);
std::string ligne_generateur(std::string_view fin);
std::string ligne_feuille(std::string_view nom_dossier_css, int profondeur_dossier,
                          bool page_xhtml);

// The charset a page declares: its Content-Type meta's or charset meta's,
// else its byte-order mark's; when it declares none, utf-8 for a text that
// is valid UTF-8 beyond ASCII, else iso-8859-1.
std::string jeu_caracteres_page(const PageAnalyse& page);

// The charset a page declares (meta or byte-order mark), empty when it
// declares none: the charset its font names are read in.
std::string jeu_caracteres_declare_page(const PageAnalyse& page);

// Resets the handler's state for a new page (part of the per-page reset).
void reinitialiser_etat_balise(EtatBalise& etat);

}  // namespace cassora
