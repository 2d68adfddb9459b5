// HTML Tidy: the conversion of a saved page to XHTML 1.0 Transitional.
//
// Tidy is an outside program (the Debian "tidy" package, or one beside the
// executable); its path is given by the caller. It is started without a
// shell, with an argument list, and rewrites the page file in place
// (write-back). A run fails when the program cannot be started, crashes,
// outlasts its time-out, reports a fatal exit code (above 2: 0 is clean,
// 1 warnings, 2 errors with the output forced anyway), or leaves something
// that is not the page (see page_tidy_plausible).
//
// Tidy runs in a process group of its own: a time-out ends the whole group,
// so nothing it started keeps running. Runs are started from worker threads
// (AtelierTidy): starting a program blocks the starting thread until the
// program is loaded, which would otherwise hold up the pages.
//
// The character encoding is the page's own (encodage_tidy): Tidy reads and
// writes the page's bytes in the charset the page declares, so the page
// keeps the charset it declares and the bytes that go with it.
//
// The options are the program's fixed choice. Two options of older Tidy
// versions are gone from Tidy 5: "drop-font-tags" (left out: font tags are
// kept, which was its value) and "hide-endtags" (now "omit-optional-tags").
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

// The option list for a page in the given Tidy encoding, without the
// program and the file.
QStringList options_tidy(const QString& encodage = QStringLiteral("latin1"));

// Tidy's name for the encoding of a page: "latin1" for a page that declares
// ISO-8859-1 or nothing, "utf8" for UTF-8 (declared or by its byte-order
// mark), "raw" (bytes passed through, the declaration kept) for any other
// charset.
QString encodage_tidy(std::string_view page);

// How a Tidy run ended.
struct FinTidy {
  bool demarre = false;      // the program was started
  int erreur_demarrage = 0;  // why it was not (errno)
  bool fini = false;         // it ended within its time-out
  bool plante = false;       // it ended on a signal
  int code = 0;              // its exit code
};

// Runs Tidy on the file (an absolute path) in the given encoding, in a
// process group of its own, its input and output on the null device, and
// waits at most `delai_ms` milliseconds, without polling; past that, the
// whole group is ended. Safe to call from any thread.
FinTidy lancer_tidy(const QString& programme, const QString& fichier, const QString& encodage,
                    int delai_ms);

// False with `erreur` when the run failed (see above).
bool verifier_fin_tidy(const FinTidy& fin, QString& erreur);

// Runs Tidy on the file and waits, at most `delai_ms` milliseconds. False
// with `erreur` when the program is missing or the run failed.
bool executer_tidy(const QString& programme, const QString& fichier, int delai_ms,
                   QString& erreur, const QString& encodage = QStringLiteral("latin1"));

// Tidy runs on worker threads, one run per worker at a time: files are
// handed in numbered, and the ends of their runs collected as they come, in
// any order. A file may come with the work to do on its result (`ensuite`,
// run on the worker as soon as its run ends, before the end is handed
// back), so that the caller's thread is not the one reading and checking
// every result. The destructor drops what has not started and waits for the
// runs under way (their time-out bounds the wait).
class AtelierTidy {
 public:
  AtelierTidy(const QString& programme, int postes, int delai_ms);
  ~AtelierTidy();
  AtelierTidy(const AtelierTidy&) = delete;
  AtelierTidy& operator=(const AtelierTidy&) = delete;

  void confier(int numero, const std::string& fichier, const QString& encodage,
               std::function<void(const FinTidy&)> ensuite = {});
  // Sleeps until a run has ended or `delai_ms` has passed; true with the
  // run's number and end.
  bool recevoir(int& numero, FinTidy& fin, int delai_ms);
  // Runs numbered above `numero` are of no use any more: those waiting are
  // dropped (those under way end as they would).
  void abandonner_apres(int numero);

 private:
  struct Etat;
  std::unique_ptr<Etat> etat_;
};

// Whether Tidy's result can stand for the page it was given: it is a page
// (html, and a body or a frameset), it keeps the program's style-sheet link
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
