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
// Each page goes to Tidy in an encoding Tidy really reads (encodage_tidy):
// a page declared ISO-8859-1 or not declared at all as windows-1252, as
// browsers read it; UTF-8 as UTF-8; any other charset the system knows
// converted to UTF-8 for Tidy and back to the page's charset after. The
// saved page declares the charset its bytes are in.
//
// Before Tidy, the values Tidy's clean-up moves into a style block of the
// head (style attributes, bgcolor, a font's face and colour...) have their
// "<" and ">" written as CSS escapes (neutraliser_styles), so that text
// escaped in the page can never end that block once Tidy decodes it.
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

namespace cassora {

// The `tidy` program's argument list for a page in the given Tidy encoding
// (the options of options_tidy.h, written back into the file), without the
// program and the file.
QStringList options_tidy(const QString& encodage = QStringLiteral("latin1"));

// How a page goes through Tidy.
struct EncodageTidy {
  std::string tidy = "raw";  // Tidy's encoding: "win1252", "utf8" or "raw"
  std::string charset;       // the charset the page declares, as written; empty: none
  // The system charset the page is converted from into UTF-8 for Tidy and
  // back to after (conversion_charset.h); empty: the bytes go as they are.
  std::string conversion;
  // Declared ISO-8859-1 or not declared, read as windows-1252: given back
  // declared "iso-8859-1" when no byte of 0x80-0x9F is left.
  bool latin1 = false;
};

// The encoding of a page for Tidy: windows-1252 for a page that declares
// ISO-8859-1, windows-1252 or nothing; UTF-8 for UTF-8 (declared or by its
// byte-order mark); a conversion through UTF-8 for another charset the
// system knows; "raw" (bytes passed through) for the rest.
EncodageTidy encodage_tidy(std::string_view page);

// The bytes Tidy is given for the page: its style values made safe
// (neutraliser_styles) and, when asked, its text converted to UTF-8. A page
// whose bytes are not valid in its charset goes as it is (`encodage`
// becomes "raw").
std::string texte_pour_tidy(EncodageTidy& encodage, std::string_view page);

// Tidy's output made the saved page: converted back to the page's charset
// and declaring it. False when it cannot be (then nothing is left).
bool texte_de_tidy(const EncodageTidy& encodage, std::string& sortie);

// Writes "<" and ">" (literal or as character references) in the values of
// the attributes Tidy's clean-up moves into a style block (style, bgcolor,
// text, link, vlink, alink, background, face, color) as the CSS escapes
// "\00003c" and "\00003e", which read the same in CSS. The text of
// comments, scripts, style blocks, text areas and titles is left alone.
void neutraliser_styles(std::string& texte);

// How a Tidy run ended.
struct FinTidy {
  bool demarre = false;      // the program was started
  int erreur_demarrage = 0;  // why it was not (errno)
  bool fini = false;         // it ended within its time-out
  bool plante = false;       // it ended on a signal
  int code = 0;              // its exit code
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
  // The page (as the engine wrote it) through Tidy: how the run ended, with
  // the converted page in the page's charset.
  FinTidy convertir(std::string_view texte, EncodageTidy encodage);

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
