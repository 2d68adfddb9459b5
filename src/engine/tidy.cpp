// HTML Tidy run as a child process with an argument list.
#include "engine/tidy.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <chrono>
#include <cstring>
#include <map>
#include <span>

#include "app/core/textes.h"
#include "engine/conversion_charset.h"
#include "engine/options_tidy.h"
#include "engine/reecriture_pages.h"
#include "engine/retouches.h"
#include "styles/outils_texte.h"

namespace cassora {

QStringList options_tidy(const QString& encodage) {
  QStringList liste;
  const QByteArray nom_encodage = encodage.toLatin1();
  const auto latin1 = [](std::string_view t) {
    return QString::fromLatin1(t.data(), static_cast<qsizetype>(t.size()));
  };
  pour_options_tidy(std::string_view(nom_encodage.constData(), nom_encodage.size()),
                    [&](std::string_view nom, std::string_view valeur) {
                      liste << QStringLiteral("--") + latin1(nom) << latin1(valeur);
                    });
  liste << QStringLiteral("--write-back") << QStringLiteral("yes");
  return liste;
}

namespace {

// The charset named by the first Content-Type or charset meta before the
// end of the head, as written; empty when none.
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
    return std::string(valeur.substr(0, valeur.find_first_of("\"'; />")));
  }
  return {};
}

// Labels whose saved page is labelled as Tidy named its output before:
// ISO-8859-1 (or nothing), and windows-1252.
bool label_latin1(std::string_view label) {
  static constexpr std::string_view labels[] = {"iso-8859-1", "iso8859-1", "latin1", "iso_8859-1",
                                                "l1"};
  return label.empty() || std::any_of(std::begin(labels), std::end(labels), [label](auto l) {
           return egal_sans_casse(label, l);
         });
}

bool label_windows_1252(std::string_view label) {
  return egal_sans_casse(label, "windows-1252") || egal_sans_casse(label, "cp1252") ||
         egal_sans_casse(label, "x-cp1252");
}

}  // namespace

EncodageTidy encodage_tidy(std::string_view page) {
  EncodageTidy e;
  e.charset = charset_declare(page);
  // A byte-order mark outweighs any label, as in a browser.
  e.lu = charset_navigateur(page.starts_with("\xEF\xBB\xBF") ? std::string_view("utf-8")
                                                             : std::string_view(e.charset));
  e.latin1 = e.lu.nom == "windows-1252" && label_latin1(e.charset);
  return e;
}

namespace {

bool est_echappe(std::string_view nom) {
  static constexpr std::string_view noms[] = {"style", "bgcolor", "text",       "link", "vlink",
                                              "alink", "face",    "background", "color"};
  return std::any_of(std::begin(noms), std::end(noms),
                     [nom](std::string_view n) { return egal_sans_casse(nom, n); });
}

// The value of the character reference at `p` ('&': named among a few,
// decimal or hexadecimal, its ";" optional) and its length in `longueur`;
// 0 length for anything else.
char32_t lire_reference(std::string_view v, std::size_t p, std::size_t& longueur) {
  longueur = 0;
  std::size_t i = p + 1;
  char32_t valeur = 0;
  if (i < v.size() && v[i] == '#') {
    ++i;
    const bool hexa = i < v.size() && (v[i] == 'x' || v[i] == 'X');
    if (hexa) ++i;
    const std::size_t debut = i;
    while (i < v.size() && (hexa ? std::isxdigit(static_cast<unsigned char>(v[i]))
                                 : std::isdigit(static_cast<unsigned char>(v[i])))) {
      if (valeur < 0x110000)
        valeur = valeur * (hexa ? 16 : 10) +
                 static_cast<char32_t>(std::isdigit(static_cast<unsigned char>(v[i]))
                                           ? v[i] - '0'
                                           : (std::tolower(static_cast<unsigned char>(v[i])) - 'a' + 10));
      ++i;
    }
    if (i == debut) return 0;
  } else {
    static constexpr std::pair<std::string_view, char32_t> noms[] = {
        {"lt", '<'}, {"gt", '>'}, {"colon", ':'}, {"tab", '\t'}, {"newline", '\n'}};
    const auto it = std::find_if(std::begin(noms), std::end(noms), [&](const auto& n) {
      return i + n.first.size() <= v.size() && egal_sans_casse(v.substr(i, n.first.size()), n.first);
    });
    if (it == std::end(noms)) return 0;
    valeur = it->second;
    i += it->first.size();
  }
  if (i < v.size() && v[i] == ';') ++i;
  longueur = i - p;
  return valeur;
}

// The value with its "<" and ">" (literal or as references) as CSS
// escapes; unchanged when it has none.
bool echapper_valeur(std::string_view v, std::string& sortie) {
  sortie.clear();
  bool change = false;
  for (std::size_t i = 0; i < v.size();) {
    char32_t c = static_cast<unsigned char>(v[i]);
    std::size_t longueur = 1;
    if (c == '&') {
      std::size_t n = 0;
      const char32_t r = lire_reference(v, i, n);
      if (n > 0 && (r == '<' || r == '>')) {
        c = r;
        longueur = n;
      }
    }
    if (c == '<' || c == '>') {
      sortie += c == '<' ? "\\00003c" : "\\00003e";
      change = true;
    } else {
      sortie.append(v.substr(i, longueur));
    }
    i += longueur;
  }
  return change;
}

// One attribute of a start tag, by positions in the text: its name, and
// its value without quotes (empty at the name's end when it has none).
struct Attribut {
  std::size_t debut_nom, fin_nom, debut_valeur, fin_valeur;
};

// The start tags of a text, as browsers and Tidy cut them: comments,
// declarations and end tags passed over; after a tag of `bruts`, its text
// up to its end tag. For each start tag: `balise(nom en minuscules,
// attributs, debut, fin)` (`fin` on its '>', or the text's end), then for a
// raw-text element `brut(nom, debut, fin)` of its text. The walk ends at an
// unclosed comment or quoted value.
template <class Balise, class Brut>
void parcourir_balises(std::string_view texte, std::span<const std::string_view> bruts,
                       Balise&& balise, Brut&& brut) {
  std::vector<Attribut> attributs;
  std::size_t i = 0;
  while ((i = texte.find('<', i)) != std::string_view::npos) {
    if (texte.substr(i, 4) == "<!--") {
      const std::size_t fin = texte.find("-->", i + 4);
      if (fin == std::string_view::npos) return;
      i = fin + 3;
      continue;
    }
    std::size_t k = i + 1;
    if (k >= texte.size() || !std::isalpha(static_cast<unsigned char>(texte[k]))) {
      i = k;
      continue;
    }
    while (k < texte.size() && std::isalnum(static_cast<unsigned char>(texte[k]))) ++k;
    const std::string nom_balise = minuscules(texte.substr(i + 1, k - i - 1));
    attributs.clear();
    while (k < texte.size() && texte[k] != '>') {
      while (k < texte.size() && (est_blanc_html(texte[k]) || texte[k] == '/')) ++k;
      const std::size_t debut_nom = k;
      while (k < texte.size() && !est_blanc_html(texte[k]) && texte[k] != '=' && texte[k] != '>')
        ++k;
      const std::size_t fin_nom = k;
      std::size_t j = k;
      while (j < texte.size() && est_blanc_html(texte[j])) ++j;
      if (j >= texte.size() || texte[j] != '=') {
        if (k > debut_nom) attributs.push_back({debut_nom, fin_nom, fin_nom, fin_nom});
        else if (k < texte.size() && texte[k] != '>') ++k;
        continue;
      }
      k = j + 1;
      while (k < texte.size() && est_blanc_html(texte[k])) ++k;
      std::size_t debut_valeur = k, fin_valeur = k;
      if (k < texte.size() && (texte[k] == '"' || texte[k] == '\'')) {
        const std::size_t fin = texte.find(texte[k], k + 1);
        if (fin == std::string_view::npos) return;
        debut_valeur = k + 1;
        fin_valeur = fin;
        k = fin + 1;
      } else {
        while (k < texte.size() && !est_blanc_html(texte[k]) && texte[k] != '>') ++k;
        fin_valeur = k;
      }
      attributs.push_back({debut_nom, fin_nom, debut_valeur, fin_valeur});
    }
    balise(std::string_view(nom_balise), std::span<const Attribut>(attributs), i, k);
    i = k;
    if (std::any_of(bruts.begin(), bruts.end(), [&](std::string_view n) { return n == nom_balise; })) {
      const std::size_t debut = std::min(i + 1, texte.size());
      const std::size_t fin = fin_texte_brut(texte, nom_balise, debut);
      brut(std::string_view(nom_balise), debut, fin);
      if (fin == texte.size()) return;
      i = fin + 2;
    }
  }
}

// The elements whose text Tidy reads as text, not markup.
constexpr std::string_view bruts_tidy[] = {"script", "style", "textarea", "title", "xmp"};

}  // namespace

std::size_t fin_texte_brut(std::string_view texte, std::string_view nom, std::size_t debut) {
  for (std::size_t p = texte.find("</", debut); p != std::string_view::npos;
       p = texte.find("</", p + 2)) {
    const std::size_t apres = p + 2 + nom.size();
    if (apres <= texte.size() && egal_sans_casse(texte.substr(p + 2, nom.size()), nom) &&
        (apres == texte.size() || est_blanc_html(texte[apres]) || texte[apres] == '/' ||
         texte[apres] == '>'))
      return p;
  }
  return texte.size();
}

void neutraliser_styles(std::string& texte) {
  std::vector<Retouche> remplacements;
  std::string echappee;
  const std::string_view vue(texte);
  parcourir_balises(
      vue, bruts_tidy,
      [&](std::string_view, std::span<const Attribut> attributs, std::size_t, std::size_t) {
        for (const Attribut& a : attributs)
          if (a.debut_valeur < a.fin_valeur &&
              est_echappe(vue.substr(a.debut_nom, a.fin_nom - a.debut_nom)) &&
              echapper_valeur(vue.substr(a.debut_valeur, a.fin_valeur - a.debut_valeur), echappee))
            remplacements.push_back({a.debut_valeur, a.fin_valeur - a.debut_valeur, echappee});
      },
      [&](std::string_view element, std::size_t debut, std::size_t fin) {
        // The text of a script or a style block reaches Tidy whole: a "</"
        // that does not end it (Tidy would end it there) is written "<\/",
        // which reads the same in a script's string and in CSS.
        if (element != "script" && element != "style") return;
        for (std::size_t p = vue.find("</", debut); p < fin; p = vue.find("</", p + 2))
          remplacements.push_back({p, 2, "<\\/"});
      });
  std::sort(remplacements.begin(), remplacements.end(),
            [](const Retouche& a, const Retouche& b) { return a.debut < b.debut; });
  if (!remplacements.empty()) texte = retoucher(texte, remplacements);
}

ActifsPage actifs_page(std::string_view texte) {
  // The elements whose text a browser (scripts on) reads as text.
  static constexpr std::string_view bruts[] = {"script",  "style",    "textarea", "title",
                                               "xmp",     "iframe",   "noembed",  "noframes",
                                               "noscript", "plaintext"};
  static constexpr std::string_view cadres[] = {"iframe", "frame", "object", "embed", "applet"};
  ActifsPage actifs;
  std::string url;
  parcourir_balises(
      texte, bruts,
      [&](std::string_view nom, std::span<const Attribut> attributs, std::size_t, std::size_t) {
        if (nom == "script") ++actifs.scripts;
        if (std::find(std::begin(cadres), std::end(cadres), nom) != std::end(cadres)) ++actifs.cadres;
        for (const Attribut& a : attributs) {
          const std::string_view n = texte.substr(a.debut_nom, a.fin_nom - a.debut_nom);
          if (n.size() > 2 && egal_sans_casse(n.substr(0, 2), "on")) ++actifs.gestionnaires;
          // The value as a browser reads the URL: references resolved,
          // controls and blanks left out.
          url.clear();
          const std::string_view v = texte.substr(a.debut_valeur, a.fin_valeur - a.debut_valeur);
          for (std::size_t i = 0; i < v.size() && url.size() < 12;) {
            std::size_t longueur = 1;
            char32_t c = static_cast<unsigned char>(v[i]);
            if (c == '&') {
              const char32_t r = lire_reference(v, i, longueur);
              if (longueur == 0) longueur = 1;
              else c = r;
            }
            i += longueur;
            if (c > ' ' && c < 0x7F) url += static_cast<char>(std::tolower(static_cast<int>(c)));
          }
          if (url.starts_with("javascript:") || url.starts_with("vbscript:")) ++actifs.urls;
        }
      },
      [](std::string_view, std::size_t, std::size_t) {});
  return actifs;
}

bool actifs_ajoutes(std::string_view avant, std::string_view apres) {
  return actifs_ajoutes(actifs_page(avant), apres);
}

bool actifs_ajoutes(const ActifsPage& a, std::string_view apres) {
  const ActifsPage b = actifs_page(apres);
  return b.scripts > a.scripts || b.cadres > a.cadres || b.gestionnaires > a.gestionnaires ||
         b.urls > a.urls;
}

std::string texte_pour_tidy(const EncodageTidy& encodage, std::string_view page) {
  std::string texte = decoder_page(page, encodage.lu);
  neutraliser_styles(texte);
  return texte;
}

namespace {

// Writes `vers` for the charset of the head's meta tags that names `de`
// (any, when `de` is empty).
void remplacer_charset_meta(std::string& texte, std::string_view de, std::string_view vers) {
  std::size_t fin_tete = chercher_sans_casse(texte, "</head");
  for (std::size_t p = chercher_sans_casse(texte, "<meta");
       p != std::string::npos && (fin_tete == std::string::npos || p < fin_tete);
       p = chercher_sans_casse(texte, "<meta", p + 5)) {
    const std::size_t fin = texte.find('>', p);
    if (fin == std::string::npos) return;
    const std::size_t c = chercher_sans_casse(std::string_view(texte).substr(p, fin - p), "charset=");
    if (c == std::string::npos) continue;
    std::size_t v = p + c + 8;
    if (v < fin && (texte[v] == '"' || texte[v] == '\'')) ++v;
    std::size_t longueur = de.size();
    if (de.empty()) {
      const std::size_t fin_valeur = texte.find_first_of("\"'; />", v);
      longueur = std::min(fin_valeur, fin) - v;
    } else if (!egal_sans_casse(std::string_view(texte).substr(v, de.size()), de)) {
      continue;
    }
    texte.replace(v, longueur, vers);
    if (fin_tete != std::string::npos) fin_tete = fin_tete + vers.size() - longueur;
  }
}

// Whether windows-1252 bytes read the same as ISO-8859-1: none of 0x80-0x9F.
bool sans_c1(std::string_view octets) {
  return std::none_of(octets.begin(), octets.end(), [](char c) {
    return static_cast<unsigned char>(c) >= 0x80 && static_cast<unsigned char>(c) <= 0x9F;
  });
}

// The name an XML parser knows the saved bytes by.
std::string_view nom_xml(std::string_view nom) {
  static constexpr std::pair<std::string_view, std::string_view> noms[] = {
      {"gbk", "GBK"},       {"gb18030", "GB18030"}, {"big5", "Big5"},
      {"euc-jp", "EUC-JP"}, {"shift_jis", "Shift_JIS"}, {"euc-kr", "EUC-KR"},
      {"iso-8859-8-i", "iso-8859-8"}};
  for (const auto& [de, vers] : noms)
    if (de == nom) return vers;
  return nom;
}

}  // namespace

std::string texte_de_tidy(const EncodageTidy& encodage, std::string sortie) {
  // Tidy's text, in UTF-8.
  retirer_declaration_xml(sortie);
  proteger_cdata(sortie);
  // Written back as the page's charset.
  if (encodage.lu.nom == "utf-8") return sortie;
  if (encodage.lu.ecrit_en_utf8) {
    remplacer_charset_meta(sortie, {}, "utf-8");
    return sortie;
  }
  std::string page = encoder_page(sortie, encodage.lu);
  std::string_view nom = encodage.lu.nom;
  if (nom == "windows-1252" &&
      (encodage.latin1 || label_windows_1252(encodage.charset))) {
    // Without bytes of 0x80-0x9F, the page reads the same in ISO-8859-1.
    if (encodage.latin1 && sans_c1(page)) nom = "iso-8859-1";
    remplacer_charset_meta(page, "utf-8", nom);
  } else {
    if (nom == "windows-1252" && sans_c1(page)) nom = "iso-8859-1";
    // A label browsers do not know gives way to the charset of the bytes.
    remplacer_charset_meta(page, "utf-8", label_connu(encodage.charset) ? encodage.charset : nom);
  }
  // An XML parser reads the page as UTF-8 unless told otherwise.
  std::string xml = "<?xml version=\"1.0\" encoding=\"";
  xml += nom_xml(nom);
  xml += "\"?>";
  if (!page.starts_with('\n')) xml += '\n';
  page.insert(0, xml);
  return page;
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
  if (fin.abandon) {
    erreur = texte_langue(texte_tidy_abandon);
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

namespace {

// One worker process and its pipes; `pid` 0 when none runs.
struct Poste {
  pid_t pid = 0;
  int entree = -1;  // its standard input, written here
  int sortie = -1;  // its standard output, read here

  // Starts the worker in a process group of its own; the errno value when
  // it cannot be started, else 0.
  int demarrer(const QByteArray& programme) {
    int vers[2], depuis[2];
    if (::pipe2(vers, O_CLOEXEC) != 0) return errno;
    if (::pipe2(depuis, O_CLOEXEC) != 0) {
      const int e = errno;
      ::close(vers[0]);
      ::close(vers[1]);
      return e;
    }
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributs;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, vers[0], 0);
    ::posix_spawn_file_actions_adddup2(&actions, depuis[1], 1);
    ::posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    ::posix_spawnattr_init(&attributs);
    ::posix_spawnattr_setflags(&attributs, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK);
    ::posix_spawnattr_setpgroup(&attributs, 0);
    sigset_t aucun;
    sigemptyset(&aucun);
    ::posix_spawnattr_setsigmask(&attributs, &aucun);
    char* arguments[] = {const_cast<char*>(programme.constData()), nullptr};
    const int e = ::posix_spawn(&pid, arguments[0], &actions, &attributs, arguments, environ);
    ::posix_spawn_file_actions_destroy(&actions);
    ::posix_spawnattr_destroy(&attributs);
    ::close(vers[0]);
    ::close(depuis[1]);
    if (e != 0) {
      pid = 0;
      ::close(vers[1]);
      ::close(depuis[0]);
      return e;
    }
    entree = vers[1];
    sortie = depuis[0];
    ::fcntl(entree, F_SETFL, ::fcntl(entree, F_GETFL) | O_NONBLOCK);
    ::fcntl(sortie, F_SETFL, ::fcntl(sortie, F_GETFL) | O_NONBLOCK);
    return 0;
  }

  // Ends the worker and its whole group; its status in `statut`.
  void arreter(int& statut) {
    if (pid == 0) return;
    // The leader is not collected yet, so its group id is still its own.
    ::kill(-pid, SIGKILL);
    fermer();
    while (::waitpid(pid, &statut, 0) < 0 && errno == EINTR) {
    }
    pid = 0;
  }
  void arreter() {
    int statut = 0;
    arreter(statut);
  }
  // Closes its input (it ends at the end of its input) and waits for it a
  // moment; ends its group after that, or at once when it is stuck.
  void terminer() {
    if (pid == 0) return;
    ::close(entree);
    entree = -1;
    // Its end is awaited without collecting it, so that its group id stays
    // its own until the group is ended.
    const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (fd >= 0) {
      pollfd attente{fd, POLLIN, 0};
      while (::poll(&attente, 1, 1000) < 0 && errno == EINTR) {
      }
      ::close(fd);
    }
    arreter();
  }
  void fermer() {
    if (entree >= 0) ::close(entree);
    if (sortie >= 0) ::close(sortie);
    entree = sortie = -1;
  }
};

// What became of an exchange with a worker.
enum class Echange { fait, delai, mort };

// Sends the request and reads the answer before `limite`.
Echange echanger(Poste& poste, const std::string& entete, std::string_view page, int& statut_tidy,
                 std::string& reponse, std::chrono::steady_clock::time_point limite) {
  std::size_t envoye = 0;
  const std::size_t a_envoyer = entete.size() + page.size();
  std::string recu;
  std::size_t attendu = std::string::npos;  // the answer's length, header included
  char tampon[65536];
  for (;;) {
    if (attendu != std::string::npos && recu.size() >= attendu) break;
    const auto reste = std::chrono::duration_cast<std::chrono::milliseconds>(
        limite - std::chrono::steady_clock::now()).count();
    if (reste <= 0) return Echange::delai;
    pollfd attente[2] = {{poste.sortie, POLLIN, 0}, {poste.entree, POLLOUT, 0}};
    const int n = ::poll(attente, envoye < a_envoyer ? 2 : 1, static_cast<int>(std::min<std::int64_t>(reste, 1 << 30)));
    if (n < 0) {
      if (errno == EINTR) continue;
      return Echange::mort;
    }
    if (n == 0) continue;
    if (envoye < a_envoyer && (attente[1].revents & (POLLOUT | POLLERR | POLLHUP))) {
      const std::string_view morceau = envoye < entete.size()
                                           ? std::string_view(entete).substr(envoye)
                                           : page.substr(envoye - entete.size());
      const ssize_t ecrit = ::write(poste.entree, morceau.data(), morceau.size());
      if (ecrit < 0 && errno != EAGAIN && errno != EINTR) return Echange::mort;
      if (ecrit > 0) envoye += static_cast<std::size_t>(ecrit);
    }
    if (attente[0].revents & (POLLIN | POLLERR | POLLHUP)) {
      const ssize_t lu = ::read(poste.sortie, tampon, sizeof tampon);
      if (lu == 0) return Echange::mort;
      if (lu < 0) {
        if (errno == EAGAIN || errno == EINTR) continue;
        return Echange::mort;
      }
      recu.append(tampon, static_cast<std::size_t>(lu));
      if (attendu == std::string::npos) {
        const std::size_t ligne = recu.find('\n');
        if (ligne == std::string::npos) {
          if (recu.size() > 64) return Echange::mort;
          continue;
        }
        long long taille = -1;
        if (std::sscanf(recu.c_str(), "%d %lld", &statut_tidy, &taille) != 2 || taille < 0)
          return Echange::mort;
        recu.erase(0, ligne + 1);
        attendu = static_cast<std::size_t>(taille);
        recu.reserve(attendu);
      }
    }
  }
  if (envoye < a_envoyer || recu.size() != attendu) return Echange::mort;
  reponse = std::move(recu);
  return Echange::fait;
}

}  // namespace

struct PosteTidy::Etat {
  QByteArray programme;
  int delai_ms = 0;
  Poste poste;
};

PosteTidy::PosteTidy(const QString& programme, int delai_ms) : etat_(std::make_unique<Etat>()) {
  etat_->programme = QFile::encodeName(programme);
  etat_->delai_ms = delai_ms;
}

PosteTidy::~PosteTidy() { etat_->poste.terminer(); }

FinTidy PosteTidy::convertir(std::string_view utf8) {
  // A worker that died leaves its pipe broken: writing to it must fail, not
  // end the program.
  sigset_t pipe;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  ::pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
  Poste& poste = etat_->poste;
  FinTidy fin;
  try {
    if (poste.pid == 0) {
      fin.erreur_demarrage = poste.demarrer(etat_->programme);
      if (fin.erreur_demarrage != 0) return fin;
    }
    fin.demarre = true;
    const auto limite =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(etat_->delai_ms);
    const std::string entete = "utf8 " + std::to_string(utf8.size()) + '\n';
    int statut_tidy = 0;
    switch (echanger(poste, entete, utf8, statut_tidy, fin.page, limite)) {
      case Echange::delai:
        poste.arreter();
        return fin;
      case Echange::mort:
        // A worker that died, or spoke out of turn: a crash.
        poste.arreter();
        fin.fini = true;
        fin.plante = true;
        return fin;
      case Echange::fait:
        break;
    }
    fin.fini = true;
    fin.abandon = statut_tidy < 0;
    fin.code = fin.abandon ? 2 : statut_tidy;
  } catch (const std::bad_alloc&) {
    poste.arreter();
    fin = FinTidy();
    fin.sans_memoire = true;
  }
  return fin;
}

QString poste_tidy_dans(const QString& dossier) {
  return QDir(dossier).filePath(
      QString::fromLatin1(nom_poste_tidy.data(), static_cast<qsizetype>(nom_poste_tidy.size())));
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

namespace {

// Whether every style block Tidy's clean-up made holds its rules only: no
// "<" between its CDATA marks, and its end where Tidy put it (a value that
// held "</style" would end it early). Tidy's block opens with
// "/*<![CDATA[*/" and a rule of its own ("body {" or "tag.cN {").
bool styles_generes_sains(std::string_view texte) {
  constexpr std::string_view ouverture = "/*<![CDATA[*/";
  for (std::size_t p = chercher_sans_casse(texte, "<style"); p != std::string_view::npos;
       p = chercher_sans_casse(texte, "<style", p + 6)) {
    const std::size_t fin_balise = texte.find('>', p);
    if (fin_balise == std::string_view::npos) return true;
    std::size_t i = fin_balise + 1;
    while (i < texte.size() && est_blanc_html(texte[i])) ++i;
    if (texte.substr(i, ouverture.size()) != ouverture) continue;
    i += ouverture.size();
    while (i < texte.size() && est_blanc_html(texte[i])) ++i;
    std::size_t j = i;
    while (j < texte.size() && std::isalnum(static_cast<unsigned char>(texte[j]))) ++j;
    const std::string_view element = texte.substr(i, j - i);
    bool regle_de_tidy = false;
    if (element == "body") {
      regle_de_tidy = texte.substr(j, 2) == " {";
    } else if (!element.empty() && texte.substr(j, 2) == ".c") {
      std::size_t k = j + 2;
      while (k < texte.size() && std::isdigit(static_cast<unsigned char>(texte[k]))) ++k;
      regle_de_tidy = k > j + 2 && texte.substr(k, 2) == " {";
    }
    if (!regle_de_tidy) continue;
    const std::size_t fin = chercher_sans_casse(texte, "</style", i);
    if (fin == std::string_view::npos) return false;
    std::string_view contenu = texte.substr(i, fin - i);
    while (!contenu.empty() && est_blanc_html(contenu.back())) contenu.remove_suffix(1);
    if (!contenu.ends_with("/*]]>*/")) return false;
    if (contenu.find('<') != std::string_view::npos) return false;
  }
  return true;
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
  if (!styles_generes_sains(apres)) return false;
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
