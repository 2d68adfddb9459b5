// The page scanner: cuts the bytes of one page into tokens (tags, runs of
// text, comments, raw script/xmp blocks and style blocks), hands each token to
// the handler of its kind and collects what the handlers leave as the page
// output.
//
// Working text. The page is read in pieces of 1000 bytes. The scanner keeps a
// working text that starts at the first byte not yet cut into tokens and ends
// at the end of the pieces read so far; it reads one more piece only when no
// whole token can be found in what it holds. Here the working text is a
// window over the page (its start and end positions), never a copy. Token
// boundaries do not depend on the pieces, but two visible rules do:
//   - a tag found while the working text holds more than 5000 bytes is not
//     handled at all: it goes to the output as it was written;
//   - the progress of the page is counted in pieces read.
//
// Searches never start again from the front of the working text when it
// grows: each finder keeps where it stopped (the reprise_* fields), so that a
// comment, a quote or a raw block left open to the end of the page costs one
// pass over the page, not one per piece.
//
// Output. The handlers rewrite the current token `jeton_courant` in place;
// whatever it holds when they return is appended to the output tail
// `sortie_courante`, which is stored in pieces of 1000 bytes in
// `morceaux_sortie` as it grows. At the end of the page the tail is stored
// whole as the last piece; the page writer writes the pieces in order.
// Until a handler rewrites the token, its bytes are read where they stand in
// the page: most tags and runs go out as written, or not at all, and are
// never copied but to the output. The run handler writes a run's marker and
// the run straight to the tail, leaving the token empty (texte_runs.h).
//
// Positions are 0-based byte offsets into the working text (or the page);
// lengths count bytes.
//
// Helper verbs: lire_ (find the token at the front of the working text),
// fin_bloc_ (find the end of a raw block), ranger_ (store output pieces).
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "styles/fiches_texte.h"

namespace cassora {

// Size of the pieces of page and output.
inline constexpr std::size_t taille_morceau = 1000;
// Past this many bytes of working text, a tag just found is not handled.
inline constexpr std::size_t limite_texte_travail = 5000;

// Kind of a token (`genre_jeton`).
enum class GenreJeton : int {
  aucun = 0,
  balise = 1,       // a tag, "<" through its ">"
  texte = 2,        // a run of text up to the next tag
  commentaire = 3,  // a comment, or the body and end tag of a script or xmp block
  bloc_style = 4,   // the body and end tag of a style block
  texte_brut = 5,   // the content and end tag of a textarea, passed through as written
};

// Answer of the tokeniser and of the raw-block end finders.
struct fiche_jeton {
  bool jeton_trouve = false;       // a whole token was found at the front of the working text
  std::size_t longueur_jeton = 0;  // its length in bytes, from the front
  GenreJeton genre_jeton = GenreJeton::aucun;
  bool operator==(const fiche_jeton&) const = default;
};

// Raw block the scan is inside: no tag, run or comment is recognised there
// until the block's end tag.
enum class BlocBrut { aucun, script, style, xmp, textarea };

// Makes the placeholder of an img, applet or object tag that refers outside
// the site, for the preview copy: (normalised tag, lower-case name, page
// index) -> the tag to write. Answers the tag unchanged when no placeholder
// can be made.
using RemplaceurImage =
    std::function<std::string(const std::string& balise, const std::string& nom, int numero_page)>;

// The token in hand. It is a view of the page's bytes until it is first
// rewritten; it then holds its bytes in a text of its own, which keeps its
// room from one token to the next.
class JetonCourant {
 public:
  // The token's bytes as they stand now. A rewrite (texte, ouvrir, =) may
  // move them: a view is not kept across one.
  std::string_view vue() const noexcept { return reecrit_ ? std::string_view(texte_) : page_; }
  std::size_t size() const noexcept { return vue().size(); }
  bool empty() const noexcept { return vue().empty(); }

  // The token, to rewrite in place; the page's bytes are copied in first.
  std::string& texte() {
    if (!reecrit_) {
      texte_.assign(page_.data(), page_.size());
      reecrit_ = true;
    }
    return texte_;
  }
  // The token becomes these bytes (which may be its own).
  JetonCourant& operator=(std::string_view par) {
    texte_.assign(par.data(), par.size());
    reecrit_ = true;
    return *this;
  }
  // The token becomes the bytes of `par`, which receives the token's own
  // text as scratch.
  void echanger(std::string& par) noexcept {
    texte_.swap(par);
    reecrit_ = true;
  }
  // Opens `taille` bytes of room at `position` and `derriere` bytes at the
  // end, the token's bytes moved around them, and answers the token's first
  // byte, for the room to be written. A token still in the page is copied
  // once, straight to its place.
  char* ouvrir(std::size_t position, std::size_t taille, std::size_t derriere = 0) {
    const std::size_t n = size();
    texte_.resize(n + taille + derriere);
    char* const p = texte_.data();
    if (reecrit_) {
      std::memmove(p + position + taille, p + position, n - position);
    } else {
      std::char_traits<char>::copy(p, page_.data(), position);
      std::char_traits<char>::copy(p + position + taille, page_.data() + position, n - position);
      reecrit_ = true;
    }
    return p;
  }
  // Empties the token: nothing of it goes out.
  void clear() noexcept {
    page_ = {};
    reecrit_ = false;
  }
  // A new token, read where it stands (the bytes must outlive it).
  void placer(std::string_view octets) noexcept {
    page_ = octets;
    reecrit_ = false;
  }

 private:
  std::string_view page_;  // the token's bytes in the page, until rewritten
  std::string texte_;      // the rewritten token
  bool reecrit_ = false;   // texte_ holds the token
};

// State of the page scan (a member of the page value).
struct EtatBalayage {
  // ---- Token and output of the scan in hand
  // The current token. Handlers read it and rewrite it in place; what it
  // holds when they return goes to the output; emptied after that.
  JetonCourant jeton_courant;
  // Tail of the page output not yet stored as a piece.
  std::string sortie_courante;
  // The page output in pieces, in order. While the scan runs every piece
  // holds 1000 bytes; the last one, stored at the end of the page, holds the
  // rest whatever its length. A handler may take pieces back from the end
  // (pop them and put them in front of sortie_courante); the next store
  // grows the list again.
  std::vector<std::string> morceaux_sortie;
  // Of the last tag normalised: texte_b its lower-case name ("/p" for an end
  // tag); texte_a the normalised tag, or scratch where the tag was
  // normalised in place (normaliser_jeton).
  fiche_deux_textes balise_normalisee;

  // ---- Set by the page pass
  // The preview scan of a page runs: comments and scripts are dropped and
  // outside references neutralised.
  bool passe_apercu = false;
  // The page needs a preview copy (it refers outside the site or holds a
  // script). Set by the scan and the tag normaliser, never cleared by them:
  // the page pass clears it before the first scan.
  bool copie_apercu_requise = false;
  // Placeholder maker for outside images in the preview pass; empty: such
  // tags keep their references (as when a placeholder cannot be made).
  RemplaceurImage remplacer_par_image;

  // ---- Flags set by the tag handling and read by the scan. The scan never
  // resets them, so they keep their values from one page to the next.
  // A run of text is to be handed to the text-run handler. The tag handler
  // sets it at every tag and clears it after "title", "textarea", "option".
  bool texte_stylable = false;
  // Both set when the tag just handled is one of the program's own inner link
  // spans, which the output must not keep: the scan then drops the token and
  // clears retirer_span_lien_interne.
  bool span_lien_interne = false;
  bool retirer_span_lien_interne = false;

  // ---- Scan limits and progress
  // The working text held more than 5000 bytes at the last tokeniser call:
  // a tag found then is not handled.
  bool limite_travail_depassee = false;
  // Smallest advance, in per cent, that refreshes the progress display.
  double pas_progression = 20;

  // ---- Raw blocks and resume positions. Positions are offsets into the
  // working text, whose front does not move until a token is found there.
  BlocBrut bloc_brut = BlocBrut::aucun;  // raw block the scan is inside
  // Where the search for the end of the tag being read resumes: the first
  // byte not yet looked at, or the "=" whose value had not begun; 0 = none.
  std::size_t reprise_fin_balise = 0;
  // The quote character whose closing quote the tag being read waits for;
  // 0 when none.
  char guillemet_attendu = 0;
  // Where the search for the next "/script" (or "/style") end candidate
  // starts: just after the last rejected one; 0 = from the front.
  std::size_t reprise_fin_script = 0;
  std::size_t reprise_fin_style = 0;
  // A "/script" or "/style" candidate waiting for its ">" (npos: none).
  std::size_t candidat_fin_bloc = std::string::npos;
  // Where the search for the end of the token at the front stopped (comment
  // end, next "<" of a run, "</xmp>", end candidate or the blanks after it).
  std::size_t reprise_recherche = 0;
};

// What the scan hands its tokens to. The page pass fills it with the text-run
// handler, the tag handler, the style-rule reader and the processing window's
// page progress; tests fake it.
struct GestionnaireJetons {
  virtual ~GestionnaireJetons() = default;
  // A run of text in jeton_courant, handed on only while texte_stylable.
  virtual void traiter_texte(int numero_page) = 0;
  // A tag that opens no raw block, in jeton_courant (not yet normalised).
  virtual void traiter_balise(int numero_page) = 0;
  // The body and end tag of a style block; the answer replaces them.
  virtual std::string lire_regles_css(const std::string& bloc_style) = 0;
  // Progress of the page in hand: bar value 0..100 and its label ("30 %");
  // lets pending window events run.
  virtual void afficher_progression_page(int valeur, const std::string& libelle) = 0;
};

// Number of 1000-byte pieces of a page of that length (an empty page has one).
std::size_t nombre_morceaux_page(std::size_t longueur) noexcept;

// Scans the page: every token goes to its handler, the output is left in
// morceaux_sortie. False when a handler failed (threw): the scan stops at
// once and the output is left incomplete.
bool balayer_page(EtatBalayage& etat, std::string_view texte_page, int numero_page,
                  GestionnaireJetons& gestionnaire);

// The whole output of the last scan: the stored pieces, then the tail.
std::string texte_sortie(const EtatBalayage& etat);

// ---- Tokeniser (lecteur_jetons.cpp)

// The characters that may follow "<" at the start of a tag: the letters,
// "/" and "!". A table: the scan asks at every token and every "<" of a run,
// and one look-up costs less than the four ranges compared.
inline constexpr auto octets_debut_balise = [] {
  std::array<bool, 256> table{};
  for (int c = 'A'; c <= 'Z'; ++c) table[static_cast<std::size_t>(c)] = true;
  for (int c = 'a'; c <= 'z'; ++c) table[static_cast<std::size_t>(c)] = true;
  table['/'] = true;
  table['!'] = true;
  return table;
}();

// A character that may follow "<" at the start of a tag: a letter, "/", "!".
constexpr bool debut_de_balise(char c) noexcept {
  return octets_debut_balise[static_cast<unsigned char>(c)];
}

// The token at the front of the working text. Called again on the same text
// grown at its end, it resumes its search where it stopped (the reprise_*
// fields); those are cleared when a token is found.
fiche_jeton lire_jeton(EtatBalayage& etat, std::string_view texte_travail);

// True when every attribute value that the tag candidate opens with a quote
// is closed. Only the first character after "=" and its spaces decides.
bool guillemets_complets(std::string_view candidat) noexcept;

// 1 for a tag beginning "<script", 2 "<style", 3 "<xmp", 4 "<textarea"
// (case ignored), entering that raw block; 0 otherwise.
int detecter_bloc_brut(EtatBalayage& etat, std::string_view balise) noexcept;

// For the second letter of a raw block's opener, lower-cased, the first one
// (sc, st: s; xm: x; te: t); 0 for any other byte.
inline constexpr auto premiere_lettre_bloc_brut = [] {
  std::array<unsigned char, 256> table{};
  table['c'] = 's';
  table['t'] = 's';
  table['m'] = 'x';
  table['e'] = 't';
  return table;
}();

// False for a tag that opens no raw block, told by its first two letters
// (sc, st, xm, te, case ignored): most tags are, without a call.
constexpr bool peut_ouvrir_bloc_brut(std::string_view balise) noexcept {
  if (balise.size() < 3) return false;
  // Or-ing 0x20 makes a letter lower-case, and makes no other byte one of
  // the letters looked for; nor is it ever 0, the table's "none".
  const unsigned char premiere = static_cast<unsigned char>(balise[1]) | 0x20u;
  const unsigned char seconde = static_cast<unsigned char>(balise[2]) | 0x20u;
  return premiere == premiere_lettre_bloc_brut[seconde];
}

// End finders of the raw blocks, on the working text from the block's body;
// each leaves its block when it finds the end. Script and xmp blocks answer
// kind commentaire, style blocks bloc_style, textarea blocks texte_brut.
fiche_jeton fin_bloc_script(EtatBalayage& etat, std::string_view texte_travail);
fiche_jeton fin_bloc_style(EtatBalayage& etat, std::string_view texte_travail);
fiche_jeton fin_bloc_xmp(EtatBalayage& etat, std::string_view texte_travail);
// The same for a textarea, whose content a browser shows as text, tags and
// all: it goes through untouched, end tag included.
fiche_jeton fin_bloc_textarea(EtatBalayage& etat, std::string_view texte_travail);

// Forgets where the searches for the front token stopped (a new front).
// Inline: the scan calls it after every token.
inline void oublier_reprises(EtatBalayage& etat) noexcept {
  etat.reprise_fin_balise = 0;
  etat.guillemet_attendu = 0;
  etat.reprise_fin_script = 0;
  etat.reprise_fin_style = 0;
  etat.candidat_fin_bloc = std::string::npos;
  etat.reprise_recherche = 0;
}

}  // namespace cassora
