// HTML Tidy run as a child process with an argument list.
#include "engine/tidy.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <limits>
#include <map>
#include <mutex>
#include <thread>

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

namespace {

// Waits for the child `pid` at most `delai_ms` (negative: no limit); true
// with its status when it ended, false when the time ran out (it is left
// running).
bool attendre_enfant(pid_t pid, int delai_ms, int& statut) {
  const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  if (fd >= 0) {
    pollfd attente{fd, POLLIN, 0};
    const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(delai_ms);
    int pret = 0;
    for (;;) {
      int reste = -1;
      if (delai_ms >= 0)
        reste = static_cast<int>(std::max<std::int64_t>(
            0, std::chrono::duration_cast<std::chrono::milliseconds>(
                   fin - std::chrono::steady_clock::now()).count()));
      pret = ::poll(&attente, 1, reste);
      if (pret >= 0 || errno != EINTR) break;
    }
    ::close(fd);
    if (pret == 0) return false;
  } else if (delai_ms >= 0) {
    // A system without process descriptors: short naps.
    for (int attendu = 0;; attendu += 5) {
      const pid_t r = ::waitpid(pid, &statut, WNOHANG);
      if (r == pid) return true;
      if (r < 0 && errno != EINTR) return true;
      if (attendu >= delai_ms) return false;
      ::usleep(5000);
    }
  }
  while (::waitpid(pid, &statut, 0) < 0 && errno == EINTR) {
  }
  return true;
}

}  // namespace

FinTidy lancer_tidy(const QString& programme, const QString& fichier, const QString& encodage,
                    int delai_ms) {
  // The page path is absolute, so it can never look like an option ("--"
  // would be read as a file name by Tidy).
  QStringList liste = options_tidy(encodage);
  liste << QFileInfo(fichier).absoluteFilePath();
  std::vector<QByteArray> octets;
  octets.reserve(static_cast<std::size_t>(liste.size()) + 1);
  octets.push_back(QFile::encodeName(programme));
  for (const QString& a : liste) octets.push_back(QFile::encodeName(a));
  std::vector<char*> arguments;
  for (QByteArray& a : octets) arguments.push_back(a.data());
  arguments.push_back(nullptr);

  // Tidy's report is not read: the page file is the result, checked by the
  // caller. A group of its own, so that a time-out can end whatever Tidy
  // started.
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributs;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  ::posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  ::posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  ::posix_spawnattr_init(&attributs);
  ::posix_spawnattr_setflags(&attributs, POSIX_SPAWN_SETPGROUP);
  ::posix_spawnattr_setpgroup(&attributs, 0);
  pid_t pid = 0;
  FinTidy fin;
  fin.erreur_demarrage =
      ::posix_spawn(&pid, arguments[0], &actions, &attributs, arguments.data(), environ);
  ::posix_spawn_file_actions_destroy(&actions);
  ::posix_spawnattr_destroy(&attributs);
  if (fin.erreur_demarrage != 0) return fin;
  fin.demarre = true;
  int statut = 0;
  fin.fini = attendre_enfant(pid, delai_ms, statut);
  if (!fin.fini) {
    // The leader is not collected yet, so its group id is still Tidy's own.
    ::kill(-pid, SIGKILL);
    attendre_enfant(pid, -1, statut);
    return fin;
  }
  fin.plante = !WIFEXITED(statut);
  fin.code = WIFEXITED(statut) ? WEXITSTATUS(statut) : 0;
  return fin;
}

bool verifier_fin_tidy(const FinTidy& fin, QString& erreur) {
  if (!fin.demarre) {
    erreur = texte_langue(texte_tidy_non_demarre) + QStringLiteral(" (") +
             QString::fromLocal8Bit(std::strerror(fin.erreur_demarrage)) + QStringLiteral(")");
    return false;
  }
  if (!fin.fini) {
    erreur = texte_langue(texte_tidy_delai);
    return false;
  }
  if (fin.plante) {
    erreur = texte_langue(texte_tidy_plante);
    return false;
  }
  if (fin.code > 2) {
    erreur = texte_langue(texte_tidy_code) + QString::number(fin.code);
    return false;
  }
  return true;
}

bool executer_tidy(const QString& programme, const QString& fichier, int delai_ms,
                   QString& erreur, const QString& encodage) {
  if (programme.isEmpty() || !QFileInfo(programme).isExecutable()) {
    erreur = texte_langue(texte_tidy_absent);
    return false;
  }
  return verifier_fin_tidy(lancer_tidy(programme, fichier, encodage, delai_ms), erreur);
}

// ---- The workers -------------------------------------------------------------

struct AtelierTidy::Etat {
  struct Tache {
    int numero = 0;
    QString fichier;
    QString encodage;
    std::function<void(const FinTidy&)> ensuite;
  };
  QString programme;
  int delai_ms = 0;
  std::mutex verrou;
  std::condition_variable travail;  // a run to do, or the end
  std::condition_variable rendu;    // a run has ended
  std::deque<Tache> a_faire;
  std::deque<std::pair<int, FinTidy>> faites;
  int limite = std::numeric_limits<int>::max();  // numbers above are dropped
  bool arret = false;
  std::vector<std::thread> postes;

  void travailler() {
    std::unique_lock<std::mutex> l(verrou);
    for (;;) {
      travail.wait(l, [this] { return arret || !a_faire.empty(); });
      if (a_faire.empty()) return;
      Tache t = std::move(a_faire.front());
      a_faire.pop_front();
      if (t.numero > limite) continue;
      l.unlock();
      const FinTidy fin = lancer_tidy(programme, t.fichier, t.encodage, delai_ms);
      if (t.ensuite) t.ensuite(fin);
      l.lock();
      faites.emplace_back(t.numero, fin);
      rendu.notify_one();
    }
  }
};

AtelierTidy::AtelierTidy(const QString& programme, int postes, int delai_ms)
    : etat_(std::make_unique<Etat>()) {
  etat_->programme = programme;
  etat_->delai_ms = delai_ms;
  for (int i = 0; i < std::max(1, postes); ++i)
    etat_->postes.emplace_back([e = etat_.get()] { e->travailler(); });
}

AtelierTidy::~AtelierTidy() {
  {
    std::lock_guard<std::mutex> l(etat_->verrou);
    etat_->arret = true;
    etat_->a_faire.clear();
  }
  etat_->travail.notify_all();
  for (std::thread& t : etat_->postes) t.join();
}

void AtelierTidy::confier(int numero, const std::string& fichier, const QString& encodage,
                          std::function<void(const FinTidy&)> ensuite) {
  {
    std::lock_guard<std::mutex> l(etat_->verrou);
    etat_->a_faire.push_back({numero, QFile::decodeName(QByteArray::fromStdString(fichier)),
                              encodage, std::move(ensuite)});
  }
  etat_->travail.notify_one();
}

bool AtelierTidy::recevoir(int& numero, FinTidy& fin, int delai_ms) {
  std::unique_lock<std::mutex> l(etat_->verrou);
  if (!etat_->rendu.wait_for(l, std::chrono::milliseconds(delai_ms),
                             [this] { return !etat_->faites.empty(); }))
    return false;
  numero = etat_->faites.front().first;
  fin = etat_->faites.front().second;
  etat_->faites.pop_front();
  return true;
}

void AtelierTidy::abandonner_apres(int numero) {
  std::lock_guard<std::mutex> l(etat_->verrou);
  etat_->limite = std::min(etat_->limite, numero);
}

namespace {

using Zones = std::vector<std::pair<std::size_t, std::size_t>>;

// The stretches of the text inside a list box or a text area (an unclosed
// one runs to the end): a browser reads their content as text, and Tidy
// drops the tags it finds there.
Zones champs_de_texte(std::string_view texte) {
  Zones zones;
  constexpr std::pair<std::string_view, std::string_view> elements[] = {
      {"<select", "</select"}, {"<textarea", "</textarea"}};
  for (const auto& [ouverture, fermeture] : elements) {
    for (std::size_t p = chercher_sans_casse(texte, ouverture); p != std::string_view::npos;
         p = chercher_sans_casse(texte, ouverture, p + ouverture.size())) {
      const std::size_t apres = p + ouverture.size();
      if (apres < texte.size() && !est_blanc_html(texte[apres]) && texte[apres] != '>') continue;
      std::size_t fin = chercher_sans_casse(texte, fermeture, apres);
      if (fin == std::string_view::npos) fin = texte.size();
      zones.emplace_back(p, fin);
      p = fin;
    }
  }
  return zones;
}

// Whether the span whose content starts at `i` has nothing to show: up to
// its end tag, through the tags nested in it, no text but blanks and
// control bytes, and no image, line break, form field, object or comment.
// Tidy drops such a span. The search stops after a few hundred tags (the
// span then counts as showing something), so that spans nested without end
// cost no more than a line each.
bool span_vide(std::string_view texte, std::size_t i) {
  static constexpr std::string_view contenus[] = {"img",    "br",     "hr",     "input",
                                                  "object", "embed",  "iframe", "applet",
                                                  "select", "textarea", "button"};
  int profondeur = 1;
  for (int balises = 0; i < texte.size() && balises < 256; ++balises) {
    const std::size_t balise = texte.find('<', i);
    if (balise == std::string_view::npos) return false;
    for (std::size_t k = i; k < balise; ++k)
      if (static_cast<unsigned char>(texte[k]) > ' ') return false;
    const bool fermeture = balise + 1 < texte.size() && texte[balise + 1] == '/';
    const std::size_t debut_nom = balise + (fermeture ? 2 : 1);
    std::size_t fin_nom = debut_nom;
    while (fin_nom < texte.size() && std::isalnum(static_cast<unsigned char>(texte[fin_nom])))
      ++fin_nom;
    if (fin_nom == debut_nom) return false;  // a comment, or a "<" of the text
    const std::string_view nom = texte.substr(debut_nom, fin_nom - debut_nom);
    if (egal_sans_casse(nom, "span")) {
      profondeur += fermeture ? -1 : 1;
      if (profondeur == 0) return true;
    } else if (!fermeture &&
               std::any_of(std::begin(contenus), std::end(contenus),
                           [nom](std::string_view c) { return egal_sans_casse(nom, c); })) {
      return false;
    }
    const std::size_t fin = texte.find('>', fin_nom);
    if (fin == std::string_view::npos) return false;
    i = fin + 1;
  }
  return false;
}

// Each class name of each span of the text, counted; with `a_montrer`,
// only the spans Tidy must keep: none inside a list box or a text area,
// none with nothing to show, and none written inside an unclosed tag
// ("<b<span ...>" is one tag to a browser and to Tidy). Tidy wraps and
// re-indents attributes (`<span class=\n"style2">`) and may add a class of
// its own beside ours (`class="style1 c1"`), so the tag is read attribute
// by attribute and the value name by name.
std::map<std::string, int> classes_des_spans(std::string_view texte, bool a_montrer) {
  std::map<std::string, int> classes;
  const Zones hors = a_montrer ? champs_de_texte(texte) : Zones();
  std::vector<std::string_view> classes_span;
  constexpr std::string_view ouverture = "<span";
  for (std::size_t p = chercher_sans_casse(texte, ouverture); p != std::string_view::npos;
       p = chercher_sans_casse(texte, ouverture, p + ouverture.size())) {
    std::size_t i = p + ouverture.size();
    if (i >= texte.size() || !est_blanc_html(texte[i])) continue;
    if (std::any_of(hors.begin(), hors.end(),
                    [p](const auto& zone) { return p > zone.first && p < zone.second; }))
      continue;
    classes_span.clear();
    while (i < texte.size() && texte[i] != '>') {
      while (i < texte.size() && (est_blanc_html(texte[i]) || texte[i] == '/')) ++i;
      const std::size_t debut_nom = i;
      while (i < texte.size() && !est_blanc_html(texte[i]) && texte[i] != '=' && texte[i] != '>') ++i;
      const std::string_view nom = texte.substr(debut_nom, i - debut_nom);
      std::size_t j = i;
      while (j < texte.size() && est_blanc_html(texte[j])) ++j;
      if (j >= texte.size() || texte[j] != '=') {
        if (i == debut_nom) ++i;  // a stray character
        continue;
      }
      i = j + 1;
      while (i < texte.size() && est_blanc_html(texte[i])) ++i;
      std::string_view valeur;
      if (i < texte.size() && (texte[i] == '"' || texte[i] == '\'')) {
        const std::size_t fin = texte.find(texte[i], i + 1);
        if (fin == std::string_view::npos) return classes;
        valeur = texte.substr(i + 1, fin - i - 1);
        i = fin + 1;
      } else {
        const std::size_t debut_valeur = i;
        while (i < texte.size() && !est_blanc_html(texte[i]) && texte[i] != '>') ++i;
        valeur = texte.substr(debut_valeur, i - debut_valeur);
      }
      if (nom.size() == 5 && chercher_sans_casse(nom, "class") == 0) {
        std::size_t k = 0;
        while (k < valeur.size()) {
          while (k < valeur.size() && est_blanc_html(valeur[k])) ++k;
          const std::size_t debut_classe = k;
          while (k < valeur.size() && !est_blanc_html(valeur[k])) ++k;
          if (k > debut_classe) classes_span.push_back(valeur.substr(debut_classe, k - debut_classe));
        }
      }
    }
    if (a_montrer) {
      const std::size_t avant = p == 0 ? std::string_view::npos : texte.rfind('<', p - 1);
      const std::size_t fin_avant = p == 0 ? std::string_view::npos : texte.rfind('>', p - 1);
      const bool dans_balise = avant != std::string_view::npos &&
                               (fin_avant == std::string_view::npos || fin_avant < avant);
      if (dans_balise || span_vide(texte, i + 1)) continue;
    }
    for (const std::string_view classe : classes_span) ++classes[std::string(classe)];
  }
  return classes;
}

}  // namespace

bool page_tidy_plausible(std::string_view avant, std::string_view apres,
                         const std::set<std::string, std::less<>>& nos_classes) {
  if (chercher_sans_casse(apres, "<html") == std::string_view::npos ||
      chercher_sans_casse(apres, "</html>") == std::string_view::npos)
    return false;
  if (chercher_sans_casse(apres, "<body") == std::string_view::npos &&
      chercher_sans_casse(apres, "<frameset") == std::string_view::npos)
    return false;
  if (chercher_sans_casse(avant, "/cassora.css") != std::string_view::npos &&
      chercher_sans_casse(apres, "/cassora.css") == std::string_view::npos)
    return false;
  // Every span of ours went through: Tidy may re-indent one or split it
  // around a block, never lose one. Spans Tidy adds of its own (clean-up
  // classes) are not ours.
  const auto attendues = classes_des_spans(avant, true);
  const auto obtenues = classes_des_spans(apres, false);
  for (const auto& [classe, nombre] : attendues) {
    if (!nos_classes.contains(classe)) continue;
    const auto it = obtenues.find(classe);
    if (it == obtenues.end() || it->second < nombre) return false;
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
