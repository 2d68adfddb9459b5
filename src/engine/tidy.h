// HTML Tidy: the conversion of a saved page to XHTML 1.0 Transitional.
//
// Tidy's library runs in worker processes of the program's own (the
// "cassora-tidy" executable beside the program, see poste_tidy), never in
// the program itself: the library keeps global tables, so it may not run on
// two threads of one process. A PosteTidy drives one worker from one
// thread (the save runs one per page-rewriting thread); the worker converts
// one page at a time in a fresh Tidy document with the program's options
// (engine/options_tidy.h). A run fails when the worker cannot be started,
// dies, outlasts its time-out, or gives back something that is not the page
// (see page_tidy_plausible). A worker runs in a process group of its own:
// on a time-out or a fault its whole group is ended and a fresh worker
// takes the next pages; no worker outlives its PosteTidy.
//
// Every page goes to Tidy as UTF-8 and comes back as UTF-8. The page is
// decoded as browsers decode it (engine/conversion_charset: its meta
// label read as the encoding standard reads it, an invalid byte as U+FFFD),
// and Tidy's result is written back in the page's charset, each character
// that charset lacks (or would not read back as itself) as a numeric
// reference; a page saved in a charset other than UTF-8 starts with an XML
// declaration naming it. Before Tidy (texte_pour_tidy): the values Tidy's
// clean-up moves into a style block of the head (style attributes,
// bgcolor, a font's face and colour...) have their "<" and ">" written as
// CSS escapes, and a "</" inside a script or style block that does not end
// it is written "<\/" (Tidy would end the block there), so that no text of
// the page becomes markup once Tidy writes it. After Tidy
// (texte_de_tidy), still in UTF-8, the CDATA marks are put behind comment
// marks, then the page is encoded back.
//
// A result that holds more scripts, frames or objects, event handlers or
// script URLs than the page given to Tidy (actifs_ajoutes) is refused, as
// is one that is not the page (page_tidy_plausible): the save then keeps
// the page's plain rewrite.
//
// The `tidy` program itself (lancer_tidy) is kept for comparisons with the
// library's output.
#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <string_view>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "engine/conversion_charset.h"

namespace cassora {

// The `tidy` program's argument list for a page in the given Tidy encoding
// (the options of options_tidy.h, written back into the file), without the
// program and the file.
QStringList options_tidy(const QString& encodage = QStringLiteral("latin1"));

// How a page goes through Tidy.
struct EncodageTidy {
  std::string charset;  // the charset the page declares, as written; empty: none
  CharsetPage lu;       // how browsers read it, and how it is written back
  // Declared ISO-8859-1 or not declared (read as windows-1252): given back
  // declared "iso-8859-1" when no byte of 0x80-0x9F is left.
  bool latin1 = false;
};

// The page's encoding: its first charset meta, read as browsers read it; a
// UTF-8 byte-order mark makes it UTF-8 whatever the meta says.
EncodageTidy encodage_tidy(std::string_view page);

// The UTF-8 text Tidy is given for the page: decoded, its style values
// and raw text made safe (neutraliser_styles).
std::string texte_pour_tidy(const EncodageTidy& encodage, std::string_view page);

// Tidy's UTF-8 output made the saved page: CDATA marks behind comments,
// written back in the page's charset, its meta naming that charset, and an
// XML declaration first for a charset other than UTF-8.
std::string texte_de_tidy(const EncodageTidy& encodage, std::string sortie);

// Where the text of a raw-text element `nom` (lower-case) that starts at
// `debut` ends: at the first "</nom" followed by a blank, "/" or ">" (case
// ignored), as browsers end it; the text's size when it does not.
std::size_t fin_texte_brut(std::string_view texte, std::string_view nom, std::size_t debut);

// What of a page runs or loads when a browser (scripts on) shows it,
// counted in its markup: script elements, frames and objects (iframe,
// frame, object, embed, applet), event-handler attributes (on...), and
// attribute values that are javascript: or vbscript: URLs once their
// references are resolved and their blanks and controls left out.
struct ActifsPage {
  int scripts = 0;
  int cadres = 0;
  int gestionnaires = 0;
  int urls = 0;
};
ActifsPage actifs_page(std::string_view texte);

// Whether `apres` holds more of any kind above than `avant`.
bool actifs_ajoutes(std::string_view avant, std::string_view apres);
bool actifs_ajoutes(const ActifsPage& avant, std::string_view apres);

// Writes "<" and ">" (literal or as character references) in the values of
// the attributes Tidy's clean-up moves into a style block (style, bgcolor,
// text, link, vlink, alink, background, face, color) as the CSS escapes
// "\00003c" and "\00003e", which read the same in CSS; and writes each
// "</" inside a script or a style block that does not end it as "<\/".
// Comments and the rest of the text of scripts, style blocks, text areas
// and titles are left alone.
void neutraliser_styles(std::string& texte);

// How a Tidy run ended.
struct FinTidy {
  bool demarre = false;      // the program was started
  int erreur_demarrage = 0;  // why it was not (errno)
  bool fini = false;         // it ended within its time-out
  bool plante = false;       // it ended on a signal
  int code = 0;              // its exit code
  bool abandon = false;      // Tidy gave up on the page (a worker's run)
  std::string page;          // the converted page (a worker's run)
  bool sans_memoire = false; // the page could not be handed over or taken back: no memory
};

// Runs Tidy on the file (an absolute path) in the given encoding, in a
// process group of its own, its input and output on the null device, and
// waits at most `delai_ms` milliseconds, without polling; past that, the
// whole group is ended. Safe to call from any thread.
FinTidy lancer_tidy(const QString& programme, const QString& fichier, const QString& encodage,
                    int delai_ms);

// False with `erreur` when the run failed (see above).
bool verifier_fin_tidy(const FinTidy& fin, QString& erreur);

// Runs the `tidy` program on the file and waits, at most `delai_ms`
// milliseconds. False with `erreur` when the program is missing or the run
// failed.
bool executer_tidy(const QString& programme, const QString& fichier, int delai_ms,
                   QString& erreur, const QString& encodage = QStringLiteral("latin1"));

// One Tidy worker process (`programme`, the cassora-tidy executable),
// driven from one thread: started with the first page, ended with its
// whole process group by the destructor. A page past `delai_ms`, or a
// worker that dies, fails; the worker is then ended and the next page
// starts a fresh one.
class PosteTidy {
 public:
  PosteTidy(const QString& programme, int delai_ms);
  ~PosteTidy();
  PosteTidy(const PosteTidy&) = delete;
  PosteTidy& operator=(const PosteTidy&) = delete;
  // The page in UTF-8 (texte_pour_tidy) through Tidy: how the run ended,
  // with Tidy's output, in UTF-8.
  FinTidy convertir(std::string_view utf8);

 private:
  struct Etat;
  std::unique_ptr<Etat> etat_;
};

// The worker executable in the given folder (the program's).
QString poste_tidy_dans(const QString& dossier);

// Whether Tidy's result can stand for the page it was given: it is a page
// (html, and a body or a frameset), the style block Tidy's clean-up made
// holds its rules only (no "<": a value that ends the block early is
// refused), it keeps the program's style-sheet link
// when the page had it, and it holds at least as many spans of each of the
// program's classes (`nos_classes`) as the page did, leaving aside those
// Tidy drops: spans with nothing to show, and spans inside a list box or a
// text area, whose content is text only. Anything else (garbage, a
// truncated file, an error report) is refused. The page's own spans are
// Tidy's to mend: it drops empty ones and splits one around a block.
bool page_tidy_plausible(std::string_view avant, std::string_view apres,
                         const std::set<std::string, std::less<>>& nos_classes);

// Puts the CDATA section Tidy wraps around a script or a style sheet behind
// comment marks ("//<![CDATA[" ... "//]]>", "/*<![CDATA[*/" ... "/*]]>*/"),
// so that the page still runs and shows as HTML: a bare "<![CDATA[" is a
// syntax error to the script and a lost rule to the style sheet.
void proteger_cdata(std::string& texte);

// Cuts an XML declaration that Tidy put first: when the text holds
// "<?xml version=" (case ignored), everything up to and including the first
// "?>" goes.
void retirer_declaration_xml(std::string& texte);

}  // namespace cassora
