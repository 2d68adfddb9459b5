// HTML Tidy run as a child process with an argument list.
#include "engine/tidy.h"

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QFileInfo>
#include <map>

#include "app/core/textes.h"
#include "engine/reecriture_pages.h"
#include "styles/outils_texte.h"

namespace cassora {

QStringList options_tidy(const QString& encodage) {
  return {
      QStringLiteral("--output-xhtml"),        QStringLiteral("true"),
      QStringLiteral("--doctype"),             QStringLiteral("transitional"),
      QStringLiteral("--char-encoding"),       encodage,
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

namespace {

// The charset named by the first Content-Type or charset meta before the
// end of the head; empty when none.
std::string charset_declare(std::string_view page) {
  std::size_t fin_tete = chercher_sans_casse(page, "</head");
  if (fin_tete == std::string_view::npos) fin_tete = page.size();
  for (std::size_t p = chercher_sans_casse(page, "<meta"); p < fin_tete;
       p = chercher_sans_casse(page, "<meta", p + 5)) {
    const std::size_t fin = page.find('>', p);
    if (fin == std::string_view::npos) break;
    const std::string_view balise = page.substr(p, fin - p);
    const std::size_t c = chercher_sans_casse(balise, "charset=");
    if (c == std::string_view::npos) continue;
    std::string_view valeur = balise.substr(c + 8);
    while (!valeur.empty() && (valeur.front() == '"' || valeur.front() == '\'' ||
                               valeur.front() == ' '))
      valeur.remove_prefix(1);
    return minuscules(valeur.substr(0, valeur.find_first_of("\"'; />")));
  }
  return {};
}

}  // namespace

QString encodage_tidy(std::string_view page) {
  std::string charset = charset_declare(page);
  if (charset.empty() && page.starts_with("\xEF\xBB\xBF")) charset = "utf-8";
  if (charset.empty() || charset == "iso-8859-1" || charset == "iso8859-1" ||
      charset == "latin1" || charset == "iso_8859-1" || charset == "l1")
    return QStringLiteral("latin1");
  if (charset == "utf-8" || charset == "utf8") return QStringLiteral("utf8");
  return QStringLiteral("raw");
}

bool demarrer_tidy(QProcess& processus, const QString& programme, const QString& fichier,
                   QString& erreur, const QString& encodage) {
  if (programme.isEmpty() || !QFileInfo(programme).isExecutable()) {
    erreur = texte_langue(texte_tidy_absent);
    return false;
  }
  QStringList arguments = options_tidy(encodage);
  // "--" would be read as a file name by Tidy; the page path is absolute, so
  // it can never look like an option.
  arguments << QFileInfo(fichier).absoluteFilePath();
  // Tidy's report is not read: the page file is the result, checked by the
  // caller once the process has ended.
  processus.setStandardInputFile(QProcess::nullDevice());
  processus.setStandardOutputFile(QProcess::nullDevice());
  processus.setStandardErrorFile(QProcess::nullDevice());
  // A group of its own, so that a time-out can end whatever Tidy started.
  processus.setChildProcessModifier([] { ::setpgid(0, 0); });
  processus.start(programme, arguments, QIODevice::ReadOnly);
  if (!processus.waitForStarted(10000)) {
    erreur = texte_langue(texte_tidy_non_demarre) + QStringLiteral(" (") + processus.errorString() +
             QStringLiteral(")");
    return false;
  }
  return true;
}

void arreter_tidy(QProcess& processus) {
  // The leader is not reaped yet, so its group id is still Tidy's own.
  if (processus.state() != QProcess::NotRunning && processus.processId() > 0)
    ::kill(-static_cast<pid_t>(processus.processId()), SIGKILL);
  processus.kill();
  processus.waitForFinished(2000);
}

bool verifier_fin_tidy(const QProcess& processus, bool fini, QString& erreur) {
  if (!fini) {
    erreur = texte_langue(texte_tidy_delai);
    return false;
  }
  if (processus.exitStatus() != QProcess::NormalExit) {
    erreur = texte_langue(texte_tidy_plante);
    return false;
  }
  if (processus.exitCode() > 2) {
    erreur = texte_langue(texte_tidy_code) + QString::number(processus.exitCode());
    return false;
  }
  return true;
}

int attendre_fin_tidy(const std::vector<QProcess*>& processus, int delai_ms) {
  std::vector<pollfd> attentes;
  std::vector<int> rangs;
  const auto fermer = [&attentes] {
    for (const pollfd& a : attentes) ::close(a.fd);
  };
  for (std::size_t i = 0; i < processus.size(); ++i) {
    // A process the event loop has already collected is done; one that is
    // not collected keeps its id, so the descriptor names it and no other.
    if (processus[i]->state() == QProcess::NotRunning) {
      fermer();
      return static_cast<int>(i);
    }
    const int fd = static_cast<int>(
        ::syscall(SYS_pidfd_open, static_cast<pid_t>(processus[i]->processId()), 0));
    if (fd < 0) {
      fermer();
      if (errno == ESRCH) return static_cast<int>(i);
      // A system without process descriptors: a short wait on the first.
      return processus[i]->waitForFinished(std::min(delai_ms, 20)) ? static_cast<int>(i) : -1;
    }
    attentes.push_back({fd, POLLIN, 0});
    rangs.push_back(static_cast<int>(i));
  }
  int pret = 0;
  do {
    pret = ::poll(attentes.data(), attentes.size(), delai_ms);
  } while (pret < 0 && errno == EINTR);
  int finie = -1;
  for (std::size_t k = 0; pret > 0 && k < attentes.size() && finie < 0; ++k)
    if (attentes[k].revents != 0) finie = rangs[k];
  fermer();
  return finie;
}

bool executer_tidy(const QString& programme, const QString& fichier, int delai_ms,
                   QString& erreur) {
  QProcess processus;
  if (!demarrer_tidy(processus, programme, fichier, erreur)) return false;
  const bool fini = processus.waitForFinished(delai_ms);
  if (!fini) arreter_tidy(processus);
  return verifier_fin_tidy(processus, fini, erreur);
}

namespace {

// The class value of each "<span class=" of the text, counted.
std::map<std::string, int> classes_des_spans(std::string_view texte) {
  std::map<std::string, int> classes;
  constexpr std::string_view motif = "<span class=\"";
  for (std::size_t p = chercher_sans_casse(texte, motif); p != std::string_view::npos;
       p = chercher_sans_casse(texte, motif, p + motif.size())) {
    const std::size_t debut = p + motif.size();
    const std::size_t fin = texte.find('"', debut);
    if (fin == std::string_view::npos) break;
    ++classes[std::string(texte.substr(debut, fin - debut))];
  }
  return classes;
}

}  // namespace

bool page_tidy_plausible(std::string_view avant, std::string_view apres) {
  if (chercher_sans_casse(apres, "<html") == std::string_view::npos ||
      chercher_sans_casse(apres, "</html>") == std::string_view::npos)
    return false;
  if (chercher_sans_casse(apres, "<body") == std::string_view::npos &&
      chercher_sans_casse(apres, "<frameset") == std::string_view::npos)
    return false;
  if (chercher_sans_casse(avant, "/cassora.css") != std::string_view::npos &&
      chercher_sans_casse(apres, "/cassora.css") == std::string_view::npos)
    return false;
  // Every span of the page went through: Tidy may re-indent them, never
  // lose one. Spans Tidy adds of its own (clean-up classes) are not ours.
  const auto attendues = classes_des_spans(avant);
  const auto obtenues = classes_des_spans(apres);
  for (const auto& [classe, nombre] : attendues) {
    const auto it = obtenues.find(classe);
    if (it == obtenues.end() || it->second != nombre) return false;
  }
  return true;
}

void proteger_cdata(std::string& texte) {
  static constexpr std::string_view ouverture = "<![CDATA[";
  static constexpr std::string_view fermeture = "]]>";
  std::size_t p = 0;
  while (true) {
    const std::size_t script = chercher_sans_casse(texte, "<script", p);
    const std::size_t style = chercher_sans_casse(texte, "<style", p);
    const std::size_t debut = std::min(script, style);
    if (debut == std::string::npos) return;
    const bool est_script = debut == script;
    const std::string_view fin_element = est_script ? "</script" : "</style";
    const std::size_t fin_balise = texte.find('>', debut);
    if (fin_balise == std::string::npos) return;
    const std::size_t fin = chercher_sans_casse(texte, fin_element, fin_balise);
    if (fin == std::string::npos) return;
    p = fin + fin_element.size();
    // The content must open with a bare CDATA mark (blanks aside).
    const std::size_t o = texte.find_first_not_of(" \t\r\n", fin_balise + 1);
    if (o == std::string::npos || o >= fin ||
        std::string_view(texte).substr(o, ouverture.size()) != ouverture)
      continue;
    const std::size_t f = std::string_view(texte).substr(0, fin).rfind(fermeture);
    if (f == std::string::npos || f < o + ouverture.size()) continue;
    // The closing mark first, so that the opening's position still holds.
    const std::string_view avant_f = est_script ? "//" : "/*";
    const std::string_view apres_f = est_script ? "" : "*/";
    const std::string_view avant_o = est_script ? "//" : "/*";
    const std::string_view apres_o = est_script ? "" : "*/";
    texte.insert(f + fermeture.size(), apres_f);
    texte.insert(f, avant_f);
    texte.insert(o + ouverture.size(), apres_o);
    texte.insert(o, avant_o);
    p += avant_f.size() + apres_f.size() + avant_o.size() + apres_o.size();
  }
}

void retirer_declaration_xml(std::string& texte) {
  if (chercher_sans_casse(texte, "<?xml version=") == std::string::npos) return;
  const std::size_t fin = texte.find("?>");
  if (fin != std::string::npos) texte.erase(0, fin + 2);
}

}  // namespace cassora
