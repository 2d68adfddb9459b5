// HTML Tidy: the conversion of a saved page to XHTML 1.0 Transitional.
//
// Tidy is an outside program (the Debian "tidy" package, or one beside the
// executable); its path is given by the caller. It is started without a
// shell, with an argument list, and rewrites the page file in place
// (write-back). A run fails when the program cannot be started, crashes,
// outlasts its time-out, reports a fatal exit code (above 2: 0 is clean,
// 1 warnings, 2 errors with the output forced anyway), or leaves the file
// empty or unreadable.
//
// The options are the program's fixed choice. Two options of older Tidy
// versions are gone from Tidy 5: "drop-font-tags" (left out: font tags are
// kept, which was its value) and "hide-endtags" (now "omit-optional-tags").
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <string>

namespace cassora {

// The option list, without the program and the file.
QStringList options_tidy();

// Starts Tidy on the file (not waiting). False with `erreur` when the
// program is missing or cannot be started.
bool demarrer_tidy(QProcess& processus, const QString& programme, const QString& fichier,
                   QString& erreur);

// After the process has ended (or the wait gave up): false with `erreur`
// when the run failed (see above). `fini` tells whether the wait saw the end.
bool verifier_fin_tidy(const QProcess& processus, bool fini, QString& erreur);

// Runs Tidy on the file and waits, at most `delai_ms` milliseconds.
bool executer_tidy(const QString& programme, const QString& fichier, int delai_ms,
                   QString& erreur);

// Cuts an XML declaration that Tidy put first: when the text holds
// "<?xml version=" (case ignored), everything up to and including the first
// "?>" goes.
void retirer_declaration_xml(std::string& texte);

}  // namespace cassora
