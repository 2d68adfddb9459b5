// HTML Tidy run as a child process with an argument list.
#include "engine/tidy.h"

#include <QFileInfo>

#include "styles/outils_texte.h"

namespace cassora {

QStringList options_tidy() {
  return {
      QStringLiteral("--output-xhtml"),        QStringLiteral("true"),
      QStringLiteral("--doctype"),             QStringLiteral("transitional"),
      QStringLiteral("--char-encoding"),       QStringLiteral("latin1"),
      QStringLiteral("--drop-proprietary-attributes"), QStringLiteral("true"),
      QStringLiteral("--alt-text"),            QStringLiteral("img"),
      QStringLiteral("--enclose-text"),        QStringLiteral("true"),
      QStringLiteral("--enclose-block-text"),  QStringLiteral("true"),
      QStringLiteral("--force-output"),        QStringLiteral("true"),
      QStringLiteral("--word-2000"),           QStringLiteral("false"),
      QStringLiteral("--add-xml-decl"),        QStringLiteral("no"),
      QStringLiteral("--break-before-br"),     QStringLiteral("no"),
      QStringLiteral("--clean"),               QStringLiteral("yes"),
      QStringLiteral("--drop-empty-paras"),    QStringLiteral("no"),
      QStringLiteral("--fix-backslash"),       QStringLiteral("yes"),
      QStringLiteral("--fix-bad-comments"),    QStringLiteral("yes"),
      QStringLiteral("--omit-optional-tags"),  QStringLiteral("no"),
      QStringLiteral("--indent"),              QStringLiteral("yes"),
      QStringLiteral("--indent-spaces"),       QStringLiteral("2"),
      QStringLiteral("--input-xml"),           QStringLiteral("no"),
      QStringLiteral("--join-classes"),        QStringLiteral("yes"),
      QStringLiteral("--logical-emphasis"),    QStringLiteral("yes"),
      QStringLiteral("--markup"),              QStringLiteral("yes"),
      QStringLiteral("--output-xml"),          QStringLiteral("no"),
      QStringLiteral("--quiet"),               QStringLiteral("yes"),
      QStringLiteral("--tidy-mark"),           QStringLiteral("no"),
      QStringLiteral("--uppercase-attributes"), QStringLiteral("no"),
      QStringLiteral("--uppercase-tags"),      QStringLiteral("no"),
      QStringLiteral("--wrap"),                QStringLiteral("100"),
      QStringLiteral("--wrap-asp"),            QStringLiteral("yes"),
      QStringLiteral("--wrap-attributes"),     QStringLiteral("yes"),
      QStringLiteral("--wrap-jste"),           QStringLiteral("yes"),
      QStringLiteral("--wrap-php"),            QStringLiteral("yes"),
      QStringLiteral("--write-back"),          QStringLiteral("yes"),
  };
}

bool demarrer_tidy(QProcess& processus, const QString& programme, const QString& fichier,
                   QString& erreur) {
  if (programme.isEmpty() || !QFileInfo(programme).isExecutable()) {
    erreur = QStringLiteral("HTML Tidy not found: ") + programme;
    return false;
  }
  QStringList arguments = options_tidy();
  // "--" would be read as a file name by Tidy; the page path is absolute, so
  // it can never look like an option.
  arguments << QFileInfo(fichier).absoluteFilePath();
  // Tidy's report is not read: the page file is the result, checked by the
  // caller once the process has ended.
  processus.setStandardInputFile(QProcess::nullDevice());
  processus.setStandardOutputFile(QProcess::nullDevice());
  processus.setStandardErrorFile(QProcess::nullDevice());
  processus.start(programme, arguments, QIODevice::ReadOnly);
  if (!processus.waitForStarted(10000)) {
    erreur = QStringLiteral("HTML Tidy could not be started: ") + processus.errorString();
    return false;
  }
  return true;
}

bool verifier_fin_tidy(const QProcess& processus, bool fini, QString& erreur) {
  if (!fini) {
    erreur = QStringLiteral("HTML Tidy did not end in time");
    return false;
  }
  if (processus.exitStatus() != QProcess::NormalExit) {
    erreur = QStringLiteral("HTML Tidy crashed");
    return false;
  }
  if (processus.exitCode() > 2) {
    erreur = QStringLiteral("HTML Tidy failed with exit code ") +
             QString::number(processus.exitCode());
    return false;
  }
  return true;
}

bool executer_tidy(const QString& programme, const QString& fichier, int delai_ms,
                   QString& erreur) {
  QProcess processus;
  if (!demarrer_tidy(processus, programme, fichier, erreur)) return false;
  const bool fini = processus.waitForFinished(delai_ms);
  if (!fini) {
    processus.kill();
    processus.waitForFinished(2000);
  }
  return verifier_fin_tidy(processus, fini, erreur);
}

void retirer_declaration_xml(std::string& texte) {
  if (chercher_sans_casse(texte, "<?xml version=") == std::string::npos) return;
  const std::size_t fin = texte.find("?>");
  if (fin != std::string::npos) texte.erase(0, fin + 2);
}

}  // namespace cassora
