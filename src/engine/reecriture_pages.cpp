// The save-time page rewrite: one cursor over the analysed page, the span
// records in trace order, the output built once.
//
// Verbs: trouver_ finds a position, reecrire_ builds output text, preparer_
// does a page up to its Tidy run, terminer_ finishes a page in order.
#include "engine/reecriture_pages.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <thread>

#include "app/core/textes.h"
#include "engine/apparence_xhtml.h"
#include "engine/fenetres_moteur.h"
#include "engine/fichiers_octets.h"
#include "engine/passe_page.h"
#include "engine/passe_parallele.h"
#include "engine/projet_analyse.h"
#include "engine/tas_fil.h"
#include "engine/tidy.h"
#include "styles/dictionnaire.h"
#include "styles/outils_texte.h"
#include "styles/style.h"

namespace cassora {

namespace {

constexpr int texte_fichier = 454;  // "File "

// The first ">", double or single quote in t[i, n), or n. Eight bytes at a
// time: a tag's attributes run for tens of bytes between them.
std::size_t trouver_marque_balise(const char* t, std::size_t i, std::size_t n) noexcept {
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t un = 0x0101010101010101ULL;
    for (; i + 8 <= n; i += 8) {
      std::uint64_t mot;
      std::memcpy(&mot, t + i, 8);
      // Each mask's lowest flag is exact, and so is the lowest of the three.
      const std::uint64_t marques = octets_nuls(mot ^ ('>' * un)) | octets_nuls(mot ^ ('"' * un)) |
                                    octets_nuls(mot ^ ('\'' * un));
      if (marques != 0) return i + static_cast<std::size_t>(std::countr_zero(marques) >> 3);
    }
  }
  for (; i < n; ++i)
    if (t[i] == '>' || t[i] == '"' || t[i] == '\'') return i;
  return n;
}

// chercher_sans_casse(page, "</span>", depart): the end tag of a span mostly
// follows a few bytes of text, and its "<" is the first one met.
std::size_t chercher_fin_span(std::string_view page, std::size_t depart) noexcept {
  constexpr std::string_view fin_span = "</span>";
  if (depart > page.size()) return std::string_view::npos;
  const std::size_t chevron = trouver_octet(page.data(), depart, page.size(), '<');
  if (chevron == page.size()) return std::string_view::npos;
  if (page.size() - chevron >= fin_span.size() &&
      egal_sans_casse(page.substr(chevron, fin_span.size()), fin_span))
    return chevron;
  return chercher_sans_casse(page, fin_span, chevron + 1);
}

// The ">" that ends the tag starting at `debut`, passing over quoted
// attribute values (a quote opens one after an "=", blanks between);
// npos when the page ends first. `precedent`: the last non-blank byte
// before `debut` that the walk has to know of.
std::size_t trouver_fin_balise(std::string_view page, std::size_t debut, char precedent = 0) {
  const char* const t = page.data();
  const std::size_t n = page.size();
  // From mark to mark: only the last non-blank byte before a quote counts.
  for (std::size_t i = debut;;) {
    const std::size_t j = trouver_marque_balise(t, i, n);
    if (j >= n) return std::string_view::npos;
    const char c = t[j];
    if (c == '>') return j;
    std::size_t k = j;
    while (k > i && est_blanc_html(t[k - 1])) --k;
    if (k > i) precedent = t[k - 1];
    if (precedent == '=') {
      const std::size_t fin = page.find(c, j + 1);
      if (fin == std::string_view::npos) return fin;
      i = fin + 1;
    } else {
      i = j + 1;
    }
    precedent = c;
  }
}

// The name of the tag whose text starts at `debut` (just after "<" or
// "</"), lower-cased; empty when no name starts there.
std::string nom_balise(std::string_view page, std::size_t debut) {
  std::size_t fin = debut;
  while (fin < page.size() &&
         (std::isalnum(static_cast<unsigned char>(page[fin])) || page[fin] == '-' ||
          page[fin] == ':'))
    ++fin;
  if (fin == debut || !std::isalpha(static_cast<unsigned char>(page[debut]))) return {};
  return minuscules(page.substr(debut, fin - debut));
}

bool est_element_vide(std::string_view nom) {
  static constexpr std::string_view vides[] = {
      "area", "base", "basefont", "bgsound", "br",   "col",   "embed", "frame",  "hr",
      "img",  "input", "isindex", "keygen", "link", "meta", "param", "source", "track", "wbr"};
  return std::find(std::begin(vides), std::end(vides), nom) != std::end(vides);
}

// Whether the markup of `texte` is balanced: every element started in it
// ends in it, in order, and nothing ends in it that started before. Void
// elements, "<x/>" tags, comments and declarations count for nothing; the
// content of a script, style, xmp or textarea element is not markup.
bool balises_equilibrees(std::string_view texte) {
  std::vector<std::string> ouverts;
  std::size_t i = 0;
  while ((i = texte.find('<', i)) != std::string_view::npos) {
    if (texte.substr(i, 4) == "<!--") {
      const std::size_t fin = texte.find("-->", i + 4);
      if (fin == std::string_view::npos) return false;
      i = fin + 3;
      continue;
    }
    const bool fermeture = i + 1 < texte.size() && texte[i + 1] == '/';
    const bool declaration = i + 1 < texte.size() && (texte[i + 1] == '!' || texte[i + 1] == '?');
    std::string nom = declaration ? std::string() : nom_balise(texte, i + (fermeture ? 2 : 1));
    if (!declaration && nom.empty()) {  // a "<" of the text
      ++i;
      continue;
    }
    const std::size_t fin = trouver_fin_balise(texte, i + 1);
    if (fin == std::string_view::npos) return false;
    if (declaration || est_element_vide(nom) || texte[fin - 1] == '/') {
      i = fin + 1;
    } else if (fermeture) {
      if (ouverts.empty() || ouverts.back() != nom) return false;
      ouverts.pop_back();
      i = fin + 1;
    } else if (nom == "script" || nom == "style" || nom == "xmp" || nom == "textarea") {
      const std::size_t ferme = chercher_sans_casse(texte, "</" + nom, fin + 1);
      if (ferme == std::string_view::npos) return false;
      i = ferme;
      ouverts.push_back(std::move(nom));
    } else {
      ouverts.push_back(std::move(nom));
      i = fin + 1;
    }
  }
  return ouverts.empty();
}

// A record's generated start tag, searched from `curseur`: where its "<"
// and its ">" are, and how long its "<span id="..."" or "<a id="..."" head
// is (`lien`: the record is a link's, its tag an "a"). `trouvee` is false
// when the tag or its end is missing.
struct BaliseGeneree {
  bool trouvee = false;
  std::size_t debut = 0;
  std::size_t fin = 0;
  std::size_t tete = 0;
};

BaliseGeneree trouver_balise_generee(std::string_view page, const fiche_span& rec, bool lien,
                                     std::size_t curseur) {
  // Put together on the stack (a text only for an id too long for it),
  // its short pieces copied inline.
  const std::string_view tete = lien ? "<a id=\"" : "<span id=\"";
  const std::string_view id = rec.id_span;
  const std::size_t taille = tete.size() + id.size() + 1;
  char tampon[80];
  std::string long_motif;
  char* ecrit = tampon;
  if (taille > sizeof tampon) {
    long_motif.resize(taille);
    ecrit = long_motif.data();
  }
  copier_octets(ecrit, tete.data(), tete.size());
  copier_octets(ecrit + tete.size(), id.data(), id.size());
  ecrit[taille - 1] = '"';
  const std::string_view motif(ecrit, taille);
  BaliseGeneree b;
  b.tete = motif.size();
  // A generated id holds a "_", rare in a page: the search goes from one
  // to the next instead of from "<" to "<". It is the id's second byte.
  std::size_t souligne = 0;
  while (souligne < id.size() && id[souligne] != '_') ++souligne;
  if (souligne == id.size()) souligne = std::string_view::npos;
  b.debut = souligne == std::string_view::npos
                ? chercher_sans_casse(page, motif, curseur)
                : chercher_sans_casse_par(page, motif, curseur, tete.size() + souligne);
  if (b.debut == std::string_view::npos) return b;
  // The form the analysis writes, ' class="..."' and the ">", ends where
  // the walk below would end it; any other form takes the walk.
  constexpr std::string_view classe = " class=\"";
  const std::size_t apres = b.debut + motif.size();
  if (page.substr(apres, classe.size()) == classe) {
    const std::size_t guillemet = page.find('"', apres + classe.size());
    if (guillemet != std::string_view::npos) {
      if (guillemet + 1 < page.size() && page[guillemet + 1] == '>') {
        b.fin = guillemet + 1;
        b.trouvee = true;
        return b;
      }
      // A link's tag goes on: the walk takes it up after the class value,
      // where it would be, past the value's closing quote.
      b.fin = trouver_fin_balise(page, guillemet + 1, '"');
      b.trouvee = b.fin != std::string_view::npos;
      return b;
    }
  }
  b.fin = trouver_fin_balise(page, apres);
  b.trouvee = b.fin != std::string_view::npos;
  return b;
}

// The final class of each style name met, and whether it is the main
// style's, found once per pass: the project is only read while the pages
// are rewritten.
class ClassesFinales {
 public:
  struct Classe {
    std::string nom;         // the class written (nom_classe_finale)
    bool principal = false;  // the main style's: its text is unwrapped
    std::string ouverture;   // its span's start tag, appended as one text
  };

  ClassesFinales() = default;
  // The classes of the worker threads of a pass: each thread looks in
  // `partagees` (found before the threads start, then only read) before it
  // works a class out itself, so that a style's class is worked out once
  // for the pass instead of once in every thread.
  explicit ClassesFinales(const ClassesFinales* partagees) : partagees_(partagees) {}
  ClassesFinales(const ClassesFinales&) = delete;
  ClassesFinales& operator=(const ClassesFinales&) = delete;

  // Finds the class of every style of the registry: the pages name
  // (almost) nothing else.
  void trouver_toutes(const ProjetAnalyse& projet) {
    std::string nom;
    for (const RegistreStyles::Entree& e : projet.styles.dico_styles) {
      if (!e.cle.starts_with('.')) continue;
      nom.assign(e.cle, 1);
      de(projet, nom);
    }
  }

  const Classe& de(const ProjetAnalyse& projet, const std::string& nom_style) {
    // A name of 1 to 16 bytes is held whole by its length and two words:
    // the classes last found are kept under them in a small table, whose
    // look-up is a few compares.
    const std::size_t n = nom_style.size();
    if (n == 0 || n > 16) return chercher(projet, nom_style);
    std::uint64_t a = 0, b = 0;
    if (n <= 8) {
      a = mot_court(nom_style.data(), n);
    } else {
      const DeuxMots<std::uint64_t> mots = lire_deux_mots<std::uint64_t>(nom_style.data(), n);
      a = mots.debut;
      b = mots.fin;
    }
    Memo& memo = memos_[place(a, b, n, bits_memos)];
    if (memo.classe != nullptr && memo.a == a && memo.b == b && memo.n == n) return *memo.classe;
    const Classe& classe = retrouver(projet, nom_style, a, b);
    memo = {a, b, n, &classe};
    return classe;
  }

 private:
  const Classe& chercher(const ProjetAnalyse& projet, const std::string& nom_style) {
    if (const std::size_t numero = noms_.numero(nom_style); numero != 0)
      return classes_[numero - 1];
    if (partagees_ != nullptr) {
      if (const std::size_t numero = partagees_->noms_.numero(nom_style); numero != 0)
        return partagees_->classes_[numero - 1];
    }
    if (!principal_lu_) {
      principal_ = nom_style_principal_sans_point(projet.styles);
      principal_lu_ = true;
    }
    Classe classe;
    classe.nom = nom_classe_finale(projet, nom_style);
    classe.principal = nom_comparaison(projet.familles, nom_style) == principal_;
    classe.ouverture = "<span class=\"" + classe.nom + "\">";
    classes_.push_back(std::move(classe));
    noms_.ajouter(nom_style);
    return classes_.back();
  }

  const ClassesFinales* partagees_ = nullptr;
  bool principal_lu_ = false;
  std::string principal_;
  // Looked up once for every span of every page: an index whose look-up
  // costs one hash and, most often, one comparison.
  IndexCles noms_;               // style name -> its number
  std::deque<Classe> classes_;  // by number; a class stays where it is
  struct Memo {
    std::uint64_t a = 0, b = 0;  // the name's words (see de)
    std::size_t n = 0;           // its length
    const Classe* classe = nullptr;
  };
  static constexpr int bits_memos = 6;
  std::array<Memo, std::size_t{1} << bits_memos> memos_{};

  // A site has thousands of styles, each met on many pages, too many for
  // the small table: behind it every class found stays under its name's
  // words in a table that grows (open addressing, half full at most), so
  // that the index is asked about each name once by the pass.
  [[gnu::noinline]] const Classe& retrouver(const ProjetAnalyse& projet,
                                            const std::string& nom_style, std::uint64_t a,
                                            std::uint64_t b) {
    const std::size_t n = nom_style.size();
    if (partagees_ != nullptr) {
      if (const Classe* classe = partagees_->tous_[partagees_->case_de(a, b, n)].classe)
        return *classe;
    }
    const std::size_t i = case_de(a, b, n);
    if (tous_[i].classe != nullptr) return *tous_[i].classe;
    const Classe& classe = chercher(projet, nom_style);
    tous_[i] = {a, b, n, &classe};
    if (++tous_remplis_ * 2 > tous_.size()) agrandir();
    return classe;
  }
  // The place of a name's words (see de) in a table of 2^bits places.
  static std::size_t place(std::uint64_t a, std::uint64_t b, std::size_t n, int bits) {
    return static_cast<std::size_t>(((a ^ std::rotl(b, 29) ^ n) * facteur_hachage) >> (64 - bits));
  }
  // The case of tous_ that holds the class of a name's words, or the empty
  // one where it would go; only reads.
  std::size_t case_de(std::uint64_t a, std::uint64_t b, std::size_t n) const {
    const std::size_t masque = tous_.size() - 1;
    std::size_t i = place(a, b, n, bits_tous_);
    while (tous_[i].classe != nullptr && !(tous_[i].a == a && tous_[i].b == b && tous_[i].n == n))
      i = (i + 1) & masque;
    return i;
  }
  void agrandir() {
    std::vector<Memo> anciens(std::size_t{1} << (bits_tous_ + 1));
    anciens.swap(tous_);
    ++bits_tous_;
    for (const Memo& memo : anciens)
      if (memo.classe != nullptr) tous_[case_de(memo.a, memo.b, memo.n)] = memo;
  }
  int bits_tous_ = 8;
  std::vector<Memo> tous_ = std::vector<Memo>(std::size_t{1} << 8);
  std::size_t tous_remplis_ = 0;
};

// The records as the rewrite applies them: a merge (a span's end tag left
// out with the start tag of a later span of the pair) is undone when the
// markup between the two spans is not balanced, since the joined span would
// then cross an element's start or end tag. Only the tags of the page are
// looked at; a generated tag that cannot be found leaves the records as
// they are (the rewrite then fails on it). The records' tags lie after
// `curseur`.
std::vector<fiche_span> fusions_bien_imbriquees(const ProjetAnalyse& projet, std::string_view page,
                                                const std::vector<fiche_span>& spans,
                                                ClassesFinales& classes, std::size_t curseur) {
  std::vector<fiche_span> retenus = spans;
  std::vector<std::size_t> debuts(spans.size()), fermetures(spans.size());
  for (std::size_t k = 0; k < spans.size(); ++k) {
    const bool lien = est_id_lien(spans[k].id_span);
    const BaliseGeneree balise = trouver_balise_generee(page, spans[k], lien, curseur);
    if (!balise.trouvee) return retenus;
    debuts[k] = balise.debut;
    curseur = balise.fin + 1;
    if (lien) continue;
    fermetures[k] = chercher_fin_span(page, curseur);
    if (fermetures[k] == std::string_view::npos) return retenus;
    if (spans[k].supprimer_fermeture || classes.de(projet, spans[k].style_span).principal)
      curseur = fermetures[k] + 7;
  }
  for (std::size_t i = 0; i < retenus.size(); ++i) {
    if (!retenus[i].supprimer_fermeture || est_id_lien(retenus[i].id_span)) continue;
    std::size_t j = i + 1;
    while (j < retenus.size() &&
           (!retenus[j].supprimer_ouverture || est_id_lien(retenus[j].id_span)))
      ++j;
    if (j == retenus.size()) continue;
    const std::size_t apres = fermetures[i] + 7;
    if (debuts[j] >= apres && balises_equilibrees(page.substr(apres, debuts[j] - apres)))
      continue;
    retenus[i].supprimer_fermeture = false;
    retenus[j].supprimer_ouverture = false;
  }
  return retenus;
}

// One attribute of a tag's text: positions inside that text.
struct Attribut {
  std::size_t debut = 0;      // first byte of the name
  std::size_t fin = 0;        // one past the value (or the name)
  std::string_view nom;
  std::string_view valeur;    // without its quotes
};

// Calls `f` on each attribute of a run of tag text (after the tag name), in
// order; nothing is kept, so that a link's rewrite allocates nothing for it.
template <class F>
void parcourir_attributs(std::string_view texte, F&& f) {
  std::size_t i = 0;
  while (i < texte.size()) {
    while (i < texte.size() && (est_blanc_html(texte[i]) || texte[i] == '/')) ++i;
    if (i >= texte.size()) break;
    Attribut a;
    a.debut = i;
    while (i < texte.size() && !est_blanc_html(texte[i]) && texte[i] != '=') ++i;
    a.nom = texte.substr(a.debut, i - a.debut);
    std::size_t j = i;
    while (j < texte.size() && est_blanc_html(texte[j])) ++j;
    if (j < texte.size() && texte[j] == '=') {
      ++j;
      while (j < texte.size() && est_blanc_html(texte[j])) ++j;
      if (j < texte.size() && (texte[j] == '"' || texte[j] == '\'')) {
        const std::size_t fin = texte.find(texte[j], j + 1);
        const std::size_t f = fin == std::string_view::npos ? texte.size() : fin;
        a.valeur = texte.substr(j + 1, f - j - 1);
        i = fin == std::string_view::npos ? texte.size() : fin + 1;
      } else {
        std::size_t k = j;
        while (k < texte.size() && !est_blanc_html(texte[k])) ++k;
        a.valeur = texte.substr(j, k - j);
        i = k;
      }
    }
    a.fin = i;
    f(a);
  }
}

// Appends to `sortie` the rest of a generated link tag (after its generated
// class value, up to its ">"), with the link's own "id1=" back to "id=" and
// the page's own class attributes taken out: their values are appended to
// `autre_classe`, blank-separated.
void reecrire_reste_lien(std::string_view reste, std::string& sortie, std::string& autre_classe) {
  std::size_t copie = 0;
  bool id_rendu = false;
  // The names' lengths are tested first: most attributes are neither.
  parcourir_attributs(reste, [&](const Attribut& a) {
    if (!id_rendu && a.nom.size() == 3 && egal_sans_casse(a.nom, "id1")) {
      sortie.append(reste.substr(copie, a.debut - copie));
      sortie += "id";
      copie = a.debut + a.nom.size();
      id_rendu = true;
    } else if (a.nom.size() == 5 && egal_sans_casse(a.nom, "class")) {
      if (!a.valeur.empty()) {
        if (!autre_classe.empty()) autre_classe += ' ';
        autre_classe += a.valeur;
      }
      // The attribute goes with the blanks before it.
      std::size_t debut = a.debut;
      while (debut > copie && est_blanc_html(reste[debut - 1])) --debut;
      sortie.append(reste.substr(copie, debut - copie));
      copie = a.fin;
    }
  });
  sortie.append(reste.substr(copie));
}

// A journal of progress calls, played back when the page is finished.
struct AppelProgression {
  bool titre = false;
  RangeeProgression rangee = RangeeProgression::page;
  int valeur = 0;
  QString texte;
};

// The text of a share, "v%". Every page notes a dozen or more: the texts
// from 0 to 100 are made once, and shared (a copy only counts a reference).
QString texte_pourcentage(int v) {
  static const std::array<QString, 101> textes = [] {
    std::array<QString, 101> t;
    for (int i = 0; i <= 100; ++i)
      t[static_cast<std::size_t>(i)] = QString::number(i) + QStringLiteral("%");
    return t;
  }();
  if (v >= 0 && v <= 100) return textes[static_cast<std::size_t>(v)];
  return QString::number(v) + QStringLiteral("%");
}

struct Journal {
  std::vector<AppelProgression> appels;
  void titre(RangeeProgression r, const QString& t) { appels.push_back({true, r, 0, t}); }
  void progression(RangeeProgression r, int v) {
    appels.push_back({false, r, v, texte_pourcentage(v)});
  }
  void rejouer() {
    auto& f = fenetres_moteur();
    for (const auto& a : appels) {
      if (a.titre)
        f.titre_progression(a.rangee, a.texte);
      else
        f.afficher_progression(a.rangee, a.valeur, a.texte);
      f.laisser_passer_evenements();
    }
    appels.clear();
  }
};

double pas_progression(std::uintmax_t taille) {
  if (taille < 20000) return 20;
  if (taille < 50000) return 10;
  if (taille < 100000) return 3;
  if (taille < 200000) return 2;
  return 1;
}

// File writing by byte paths, the error given as the system's reason.
bool ecrire_fichier(const std::string& chemin, std::string_view texte, QString& erreur,
                    int droits = -1) {
  int code = 0;
  const bool ecrit =
      droits < 0 ? ecrire_fichier_octets(chemin, texte, code)
                 : ecrire_morceaux_octets(chemin, std::span<const std::string_view>(&texte, 1), code,
                                          static_cast<unsigned>(droits), true, true);
  if (ecrit) return true;
  erreur = raison_systeme(code);
  return false;
}

// The output path of a page; empty when its name would leave the output
// folder.
std::string chemin_sortie_page(const std::string& dossier_sortie, const std::string& nom_page) {
  const std::filesystem::path relatif = std::filesystem::path(nom_page).lexically_normal();
  if (nom_page.empty() || relatif.is_absolute() || relatif.empty() ||
      *relatif.begin() == "..")
    return {};
  return dossier_sortie + "/" + relatif.generic_string();
}

// lire_fichier_dans_tampon, the error given as the system's reason.
bool lire_dans_tampon(const std::string& chemin, std::string& tampon, std::size_t& taille,
                      QString& erreur) {
  int code = 0;
  if (lire_fichier_dans_tampon(chemin, tampon, taille, code)) return true;
  erreur = raison_systeme(code);
  return false;
}

// The working copy of a page under rewrite. A large one is mapped rather
// than read, and what the rewrite has gone past is handed back to the
// system as it goes on, so that the save never holds the whole of it beside
// the new text; a small one, or one that cannot be mapped, is read whole
// into the thread's buffer `tampon`.
class SourcePage {
 public:
  explicit SourcePage(std::string& tampon) : lu_(tampon) {}
  SourcePage(const SourcePage&) = delete;
  SourcePage& operator=(const SourcePage&) = delete;
  ~SourcePage() { fermer(); }

  // `taille_vue`: the file's size as last seen; a small file is read at once.
  bool ouvrir(const std::string& chemin, std::uintmax_t taille_vue, QString& erreur) {
    fermer();
    if (taille_vue < taille_carte_min) return lire_dans_tampon(chemin, lu_, taille_lue_, erreur);
    const int fd = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
      struct stat infos;
      if (::fstat(fd, &infos) == 0 && infos.st_size >= static_cast<off_t>(taille_carte_min)) {
        const auto taille = static_cast<std::size_t>(infos.st_size);
        void* carte = ::mmap(nullptr, taille, PROT_READ, MAP_PRIVATE, fd, 0);
        if (carte != MAP_FAILED) {
          carte_ = static_cast<const char*>(carte);
          taille_carte_ = taille;
          ::madvise(carte, taille, MADV_SEQUENTIAL);
        }
      }
      ::close(fd);
      if (carte_ != nullptr) return true;
    }
    return lire_dans_tampon(chemin, lu_, taille_lue_, erreur);
  }

  std::string_view texte() const {
    return carte_ != nullptr ? std::string_view(carte_, taille_carte_)
                             : std::string_view(lu_.data(), taille_lue_);
  }

  // The bytes before `position` will not be read again (were they, they
  // would be read from the file afresh).
  void oublier_avant(std::size_t position) noexcept {
    if (carte_ == nullptr) return;
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t fin = std::min(position, taille_carte_) / page * page;
    if (fin <= oublie_) return;
    ::madvise(const_cast<char*>(carte_) + oublie_, fin - oublie_, MADV_DONTNEED);
    oublie_ = fin;
  }

  void fermer() noexcept {
    if (carte_ != nullptr) ::munmap(const_cast<char*>(carte_), taille_carte_);
    carte_ = nullptr;
    taille_carte_ = 0;
    oublie_ = 0;
    taille_lue_ = 0;
    // A large page's room is given back rather than held for the next.
    if (lu_.size() > taille_tampon_garde) lu_ = std::string();
  }

 private:
  static constexpr std::size_t taille_carte_min = 8u * 1024 * 1024;
  std::string& lu_;
  std::size_t taille_lue_ = 0;
  const char* carte_ = nullptr;
  std::size_t taille_carte_ = 0;
  std::size_t oublie_ = 0;
};

// A page between its rewrite and its end.
struct PageEnCours {
  int numero = 0;
  Journal journal;
  std::string chemin_sortie;
  std::string texte;                    // the rewritten text (when no Tidy runs)
  std::string avant_tidy;               // the rewritten text, for Tidy
  ActifsPage actifs_avant;              // what runs in the text Tidy was given
  std::set<std::string, std::less<>> nos_classes;  // the classes of its spans of ours
  bool a_ecrire = false;                // something is to be written
  int droits = -1;                      // the permissions it is created with (-1: none given)
  EncodageTidy encodage;                // how the page goes through Tidy
  ApparenceXhtml apparence;             // what its look needs after Tidy
  bool en_tidy = false;                 // handed to Tidy
  QString erreur;                       // a failure found before the end
  QString sans_xhtml;                   // why Tidy's result was not taken (then written plain)
  bool echoue = false;
  bool toucher_echec_projet = true;     // a failed page sets echec_projet
  bool reussi = false;                  // its answer, once written
};

// reecrire_texte_page with the classes of the pass.
bool reecrire_texte(const ProjetAnalyse& projet, std::string_view page,
                    const std::vector<fiche_span>& spans, std::string& sortie,
                    const std::function<void(double)>& progression, ClassesFinales& classes);

// The rewrite of the records `spans` of the page from `curseur` on: appends
// the page's text up to the last record's tags, rewritten, to `sortie` and
// moves `curseur` past them (the rest of the page is the caller's to
// append). False when a generated tag is missing. `progression` (a
// callable taking the share done) is called after each record: a template,
// so that the pass's own check is inline instead of a call through a
// std::function for every record.
template <class Progression>
bool reecrire_tranche(const ProjetAnalyse& projet, std::string_view page,
                      const std::vector<fiche_span>& spans, std::string& sortie,
                      std::size_t& curseur, const Progression& progression,
                      ClassesFinales& classes);

// Records of a page's span trace read and applied at a time (a run of
// whole groups: a little more when its last group goes on).
constexpr std::size_t entrees_par_tranche = 4096;

// Rewrites one page as far as its Tidy run (started, not awaited). The
// project value is only read; the page's span merge is done in `fusion`, a
// small page read into `tampon` (the thread's).
void preparer_page(const ProjetAnalyse& projet, EtatFusion& fusion, ClassesFinales& classes,
                   std::string& tampon, PageEnCours& p, const OptionsReecriture& options,
                   bool tidy_present) {
  const auto& pages = projet.pages.tableau_pages;
  const fiche_page& page = pages[static_cast<std::size_t>(p.numero)];
  const int n = static_cast<int>(pages.size());
  p.journal.titre(RangeeProgression::pages, texte_langue(texte_fichier) +
                                                QString::number(p.numero + 1) + "/" +
                                                QString::number(n));
  p.journal.progression(RangeeProgression::page, 0);
  if (!statut_a_reecrire(page.statut_page)) return;

  const std::string& chemin_travail = page.chemin_travail;
  p.chemin_sortie = chemin_sortie_page(options.dossier_sortie, page.nom_page);
  struct stat infos;
  if (::stat(chemin_travail.c_str(), &infos) != 0) {
    // The pass ends as a failure, but the project is not marked failed.
    p.echoue = true;
    p.toucher_echec_projet = false;
    p.erreur = raison_systeme(errno);
    p.chemin_sortie = chemin_travail;
    return;
  }
  if (options.creer_pages) p.droits = static_cast<int>((infos.st_mode & 07777) | S_IRUSR | S_IWUSR);
  if (infos.st_size == 0) {
    // An empty page stays empty; it is created where the output has none.
    p.a_ecrire = options.creer_pages && !p.chemin_sortie.empty();
    return;
  }
  if (p.chemin_sortie.empty()) {
    p.echoue = true;
    p.erreur = raison_systeme(ENOENT);
    p.chemin_sortie = page.nom_page;
    return;
  }
  SourcePage lecture(tampon);
  if (!lecture.ouvrir(chemin_travail, static_cast<std::uintmax_t>(infos.st_size), p.erreur)) {
    p.echoue = true;
    p.chemin_sortie = chemin_travail;
    return;
  }
  const std::string_view source = lecture.texte();
  const double pas = pas_progression(static_cast<std::uintmax_t>(source.size()));
  double dernier = 0;
  const auto progression = [&](double pourcent) {
    if (pourcent - dernier > pas) {
      dernier = pourcent;
      p.journal.progression(RangeeProgression::page, static_cast<int>(std::lround(pourcent)));
    }
  };
  // The span trace is read, merged and applied a run of whole groups at a
  // time, so that a large page's records are never all held at once.
  const std::string_view trace = page.trace_page;
  p.texte.clear();
  p.texte.reserve(source.size() + source.size() / 8);
  std::size_t curseur = 0;
  bool complet = true;
  std::size_t debut_tranche = 0;
  do {
    bool marques = false;
    debut_tranche =
        lire_tranche_spans(projet, trace, debut_tranche, entrees_par_tranche, fusion, marques);
    if (marques) {
      marquer_fusions_adjacentes(fusion);
      appliquer_marques_fusion(fusion);
    }
    complet = reecrire_tranche(projet, source, fusion.spans_page, p.texte, curseur, progression,
                               classes);
    lecture.oublier_avant(curseur);
    if (options.convertir_xhtml) {
      for (const fiche_span& rec : fusion.spans_page) {
        const ClassesFinales::Classe& finale = classes.de(projet, rec.style_span);
        if (!est_id_lien(rec.id_span) && !finale.principal) p.nos_classes.insert(finale.nom);
      }
    }
  } while (complet && debut_tranche < trace.size());
  p.texte.append(source.substr(curseur));
  lecture.fermer();
  if (!complet) {
    p.echoue = true;
    p.erreur = texte_langue(texte_balise_absente);
    return;
  }
  p.journal.progression(RangeeProgression::page, 100);
  if (!options.lien_badge_autorise) retirer_badge(p.texte, projet.projet.nom_dossier_css);
  p.a_ecrire = true;
  if (!options.convertir_xhtml) return;

  p.avant_tidy = std::move(p.texte);
  p.texte.clear();
  p.encodage = encodage_tidy(p.avant_tidy);
  if (options.chemin_tidy.isEmpty() || !tidy_present) {
    p.echoue = true;
    p.erreur = texte_langue(texte_tidy_absent);
    return;
  }
  if (p.encodage.lu.nom == "replacement") {
    p.texte = std::move(p.avant_tidy);
    p.sans_xhtml = texte_langue(texte_charset_illisible);
    return;
  }
  p.en_tidy = true;
}

// The page through the thread's Tidy worker: what runs in the UTF-8 text
// Tidy is given is counted for the result's check.
FinTidy passer_tidy(PosteTidy& poste, PageEnCours& p) {
  // The look Tidy's options would change is said in what Tidy keeps; the
  // plain rewrite stays as it is, for a page Tidy fails on.
  std::string pour_apparence = p.avant_tidy;
  p.apparence = preparer_apparence_xhtml(pour_apparence);
  const std::string pour_tidy = texte_pour_tidy(p.encodage, pour_apparence);
  p.actifs_avant = actifs_page(pour_tidy);
  return poste.convertir(pour_tidy);
}

// Takes the page's Tidy result (`fin`: how its run ended; its page is taken
// out) and writes the page, one of `nombre_pages`. False when the page failed. Its progress
// stays in its journal. It touches nothing but the page and its files, so
// a Tidy worker may do it.
bool terminer_page(PageEnCours& p, FinTidy& fin, int nombre_pages) {
  if (fin.sans_memoire) throw std::bad_alloc();
  if (!p.echoue && p.en_tidy) {
    // A result that can't stand for the page leaves the page as its plain
    // rewrite: one page Tidy fails on never fails the save.
    if (!verifier_fin_tidy(fin, p.sans_xhtml)) {
    } else if (!page_tidy_plausible(p.avant_tidy, fin.page, p.nos_classes)) {
      p.sans_xhtml = texte_langue(texte_tidy_sans_page);
    } else if (actifs_ajoutes(p.actifs_avant, fin.page)) {
      p.sans_xhtml = texte_langue(texte_tidy_actifs);
    } else {
      rendre_apparence_xhtml(fin.page, p.apparence);
      p.texte = texte_de_tidy(p.encodage, std::move(fin.page));
    }
    if (!p.sans_xhtml.isEmpty()) p.texte = std::move(p.avant_tidy);
    fin.page = std::string();
    p.avant_tidy = std::string();
    p.nos_classes.clear();
  }
  if (!p.echoue && p.a_ecrire && !ecrire_fichier(p.chemin_sortie, p.texte, p.erreur, p.droits))
    p.echoue = true;
  p.texte.clear();
  if (!p.echoue)
    p.journal.progression(RangeeProgression::pages,
                          static_cast<int>(std::lround((p.numero + 1) * 100.0 / nombre_pages)));
  return !p.echoue;
}

// A page whose rewrite threw (out of memory, say) fails as a page the
// system could not write, and the save with it, instead of ending the
// program.
void echec_sans_memoire(const ProjetAnalyse& projet, const OptionsReecriture& options,
                        PageEnCours& p) {
  p.echoue = true;
  p.reussi = false;
  p.erreur = raison_systeme(ENOMEM);
  p.texte = std::string();
  p.avant_tidy = std::string();
  if (p.chemin_sortie.empty())
    p.chemin_sortie = chemin_sortie_page(
        options.dossier_sortie,
        projet.pages.tableau_pages[static_cast<std::size_t>(p.numero)].nom_page);
}

// The page's whole rewrite, on whichever thread: prepared, through the
// thread's Tidy worker when given one, written. A page whose rewrite threw
// fails (echec_sans_memoire) on every thread alike, and the merge state it
// left half made is set afresh. The page's text is made in `texte_libre`'s
// room, which the thread gets back once the page is written, up to
// taille_tampon_garde (the page goes on to the run without it): room taken afresh for every page is
// memory the system hands out, and clears, again and again.
void faire_page(const ProjetAnalyse& projet, EtatFusion& fusion, ClassesFinales& classes,
                std::string& tampon, std::string& texte_libre, PageEnCours& p,
                const OptionsReecriture& options, bool tidy_present, PosteTidy* poste,
                int nombre_pages) {
  p.texte = std::move(texte_libre);  // handed back empty
  try {
    preparer_page(projet, fusion, classes, tampon, p, options, tidy_present);
    FinTidy fin_tidy;
    if (poste && p.en_tidy && !p.echoue) fin_tidy = passer_tidy(*poste, p);
    p.reussi = terminer_page(p, fin_tidy, nombre_pages);
  } catch (...) {
    echec_sans_memoire(projet, options, p);
    fusion = EtatFusion{};
  }
  texte_libre = p.texte.capacity() <= taille_tampon_garde ? std::move(p.texte) : std::string();
  texte_libre.clear();
  p.texte = std::string();
}

// Pages rewritten and written by worker threads. Each worker takes the next
// page in page order and does all of it (span merge in a state of its own,
// rewrite, with XHTML the run of its own Tidy worker process, write); the
// project value is only read. The
// pages are handed back as they end, whatever their rank. A page after the
// first failing page known is not started any more. The destructor lets the
// pages under way end and waits for them.
class AtelierPages {
 public:
  AtelierPages(const ProjetAnalyse& projet, const OptionsReecriture& options, int debut, int fin,
               int fils, const ClassesFinales& classes, bool tidy_present = false)
      : projet_(projet),
        options_(options),
        classes_(classes),
        tidy_present_(tidy_present),
        prochaine_(debut),
        fin_(fin),
        limite_(fin) {
    const int nombre_pages = projet.pages.nombre_pages();
    for (int i = 0; i < fils; ++i)
      fils_.emplace_back([this, nombre_pages] { travailler(nombre_pages); });
  }
  ~AtelierPages() {
    abandonner_apres(-1);
    for (auto& f : fils_) f.join();
  }
  AtelierPages(const AtelierPages&) = delete;
  AtelierPages& operator=(const AtelierPages&) = delete;

  // Pages numbered above `numero` are of no use any more.
  void abandonner_apres(int numero) {
    int limite = limite_.load();
    while (numero < limite && !limite_.compare_exchange_weak(limite, numero)) {
    }
  }
  // The pages ended since the last call; waits up to `delai_ms` for one.
  std::vector<std::unique_ptr<PageEnCours>> recevoir(int delai_ms) {
    std::unique_lock verrou(mutex_);
    signal_.wait_for(verrou, std::chrono::milliseconds(delai_ms),
                     [this] { return !finies_.empty(); });
    return std::exchange(finies_, {});
  }

 private:
  void travailler(int nombre_pages) {
    // Each page's text is made in the worker's heap: it takes its memory in
    // large pages where the system can.
    preparer_tas_fil();
    EtatFusion fusion;
    ClassesFinales classes(&classes_);
    std::string tampon;
    std::string texte_libre;
    std::optional<PosteTidy> poste;
    if (tidy_present_) poste.emplace(options_.chemin_tidy, options_.delai_tidy_ms);
    while (true) {
      const int numero = prochaine_.fetch_add(1);
      if (numero >= fin_ || numero > limite_.load()) return;
      auto p = std::make_unique<PageEnCours>();
      p->numero = numero;
      faire_page(projet_, fusion, classes, tampon, texte_libre, *p, options_, tidy_present_,
                 poste ? &*poste : nullptr, nombre_pages);
      if (!p->reussi) abandonner_apres(numero);
      // The run takes every page ended at once: it is woken only when the
      // first one comes.
      bool premiere = false;
      {
        const std::lock_guard verrou(mutex_);
        premiere = finies_.empty();
        finies_.push_back(std::move(p));
      }
      if (premiere) signal_.notify_one();
    }
  }

  const ProjetAnalyse& projet_;
  const OptionsReecriture& options_;
  const ClassesFinales& classes_;  // the pass's, found before the threads start
  const bool tidy_present_;  // XHTML: each worker drives a Tidy worker process
  std::atomic<int> prochaine_;
  const int fin_;
  std::atomic<int> limite_;  // the first failing page known
  std::mutex mutex_;
  std::condition_variable signal_;
  std::vector<std::unique_ptr<PageEnCours>> finies_;
  std::vector<std::thread> fils_;  // last: started once the rest is ready
};

// Rewrites pages [debut, fin). With XHTML, `en_parallele` worker threads
// rewrite the pages, each with a Tidy worker process of its own; without,
// `fils_html` worker threads (when more than one). Each page is finished as
// soon as it is done, whatever its rank; the progress is shown in page
// order. The first failing page in page order ends the pass, as one page at
// a time would: later pages are no longer started; earlier ones still
// finish.
ResultatReecriture reecrire_pages(ProjetAnalyse& projet, int debut, int fin,
                                  const OptionsReecriture& options, int en_parallele,
                                  int fils_html = 1) {
  const bool tidy_present = options.convertir_xhtml && !options.chemin_tidy.isEmpty() &&
                            QFileInfo(options.chemin_tidy).isExecutable();
  // The classes of the pass: with worker threads, each style's is found
  // once here, and the threads share them.
  ClassesFinales classes;
  std::unique_ptr<AtelierPages> atelier_html;
  const bool plusieurs_fils = !options.convertir_xhtml && fils_html > 1;
  if (tidy_present || plusieurs_fils) classes.trouver_toutes(projet);
  if (tidy_present)
    atelier_html =
        std::make_unique<AtelierPages>(projet, options, debut, fin, en_parallele, classes, true);
  else if (plusieurs_fils)
    atelier_html = std::make_unique<AtelierPages>(projet, options, debut, fin, fils_html, classes);
  std::string tampon;      // the pages read on this thread
  std::string texte_libre;  // and rewritten
  const int nombre_pages = projet.pages.nombre_pages();
  std::map<int, Journal> a_montrer;                     // finished, progress not shown yet
  int prochaine = debut;
  int a_montrer_ensuite = debut;
  int premier_echec = fin;
  ResultatReecriture r;
  bool toucher_echec_projet = false;

  const auto montrer = [&](int jusqua) {
    for (auto it = a_montrer.begin(); it != a_montrer.end() && it->first == a_montrer_ensuite &&
                                      it->first < jusqua;
         it = a_montrer.erase(it), ++a_montrer_ensuite)
      it->second.rejouer();
  };
  const auto finir = [&](PageEnCours& p) {
    if (!p.reussi && p.numero < premier_echec) {
      premier_echec = p.numero;
      r.fichier_en_echec = p.chemin_sortie;
      r.erreur = p.erreur;
      toucher_echec_projet = p.toucher_echec_projet;
      if (atelier_html) atelier_html->abandonner_apres(premier_echec);
    }
    if (p.reussi && !p.sans_xhtml.isEmpty())
      r.sans_xhtml.push_back(
          {p.numero, projet.pages.tableau_pages[static_cast<std::size_t>(p.numero)].nom_page,
           p.sans_xhtml});
    a_montrer.emplace(p.numero, std::move(p.journal));
    montrer(premier_echec);
  };

  if (atelier_html) {
    // Every page before the first failing one ends, and that one too.
    while (a_montrer_ensuite < std::min(fin, premier_echec)) {
      for (const auto& p : atelier_html->recevoir(100)) finir(*p);
      fenetres_moteur().laisser_passer_evenements();
    }
    atelier_html.reset();
  } else {
    // On this thread, one page after the other.
    while (prochaine < fin && prochaine < premier_echec) {
      auto p = std::make_shared<PageEnCours>();
      p->numero = prochaine++;
      faire_page(projet, projet.fusion, classes, tampon, texte_libre, *p, options, tidy_present,
                 nullptr, nombre_pages);
      finir(*p);
      fenetres_moteur().laisser_passer_evenements();
    }
  }
  if (premier_echec < fin) {
    // The failed page's progress is shown too, as one page at a time shows it.
    montrer(premier_echec + 1);
    if (toucher_echec_projet) projet.projet.echec_projet = true;
    r.reussi = false;
    return r;
  }
  std::sort(r.sans_xhtml.begin(), r.sans_xhtml.end(),
            [](const PageSansXhtml& a, const PageSansXhtml& b) { return a.numero < b.numero; });
  r.reussi = true;
  return r;
}

}  // namespace

QString raison_systeme(int numero) {
  switch (numero) {
    case ENOSPC: return texte_langue(texte_disque_plein);
    case EROFS: return texte_langue(texte_lecture_seule);
    case EACCES:
    case EPERM: return texte_langue(texte_permission);
    case EDQUOT: return texte_langue(texte_quota);
    case ENOENT: return texte_langue(texte_introuvable);
    case EIO: return texte_langue(texte_erreur_es);
    default: return QString::fromLocal8Bit(std::strerror(numero));
  }
}

bool statut_a_reecrire(std::string_view statut) {
  return statut == texte_fixe(id_fixe::statut_nouveau).toStdString() ||
         statut == texte_fixe(id_fixe::statut_non_modifie).toStdString() ||
         statut == texte_fixe(id_fixe::statut_modifie).toStdString();
}

std::string nom_classe_finale(const ProjetAnalyse& projet, std::string_view nom_style) {
  const std::string cle(nom_comparaison(projet.familles, nom_style));
  const ref_style s = projet.styles.dico_styles.trouver("." + cle);
  if (s && !s->FAUX_NOM_INTERFACE.empty() && s->FAUX_NOM_INTERFACE != s->NOM) {
    std::string_view nom = s->FAUX_NOM_INTERFACE;
    if (nom.starts_with('.')) nom.remove_prefix(1);
    return minuscules(nom);
  }
  return cle;
}

bool reecrire_texte_page(const ProjetAnalyse& projet, std::string_view page,
                         const std::vector<fiche_span>& spans, std::string& sortie,
                         const std::function<void(double)>& progression) {
  ClassesFinales classes;
  return reecrire_texte(projet, page, spans, sortie, progression, classes);
}

namespace {

bool reecrire_texte(const ProjetAnalyse& projet, std::string_view page,
                    const std::vector<fiche_span>& spans, std::string& sortie,
                    const std::function<void(double)>& progression, ClassesFinales& classes) {
  sortie.clear();
  sortie.reserve(page.size() + page.size() / 8);
  std::size_t curseur = 0;
  const auto suivre = [&progression](double pourcent) {
    if (progression) progression(pourcent);
  };
  const bool complet = reecrire_tranche(projet, page, spans, sortie, curseur, suivre, classes);
  sortie.append(page.substr(curseur));
  return complet;
}

template <class Progression>
bool reecrire_tranche(const ProjetAnalyse& projet, std::string_view page,
                      const std::vector<fiche_span>& spans, std::string& sortie,
                      std::size_t& curseur, const Progression& progression,
                      ClassesFinales& classes) {
  const bool fusions = std::any_of(spans.begin(), spans.end(), [](const fiche_span& s) {
    return s.supprimer_fermeture || s.supprimer_ouverture;
  });
  const std::vector<fiche_span> retenus =
      fusions ? fusions_bien_imbriquees(projet, page, spans, classes, curseur)
              : std::vector<fiche_span>();
  bool complet = true;
  for (const fiche_span& rec : fusions ? retenus : spans) {
    const bool lien = est_id_lien(rec.id_span);
    const BaliseGeneree generee = trouver_balise_generee(page, rec, lien, curseur);
    if (!generee.trouvee) {
      complet = false;
      break;
    }
    const std::size_t debut = generee.debut;
    const std::size_t fin = generee.fin;
    const ClassesFinales::Classe& finale = classes.de(projet, rec.style_span);
    const std::string& classe = finale.nom;
    sortie.append(page.substr(curseur, debut - curseur));
    if (lien) {
      // The generated class value ends at the second quote after "class=".
      std::string_view balise = page.substr(debut, fin - debut);
      std::size_t apres = generee.tete;
      // The analysis writes ' class="' right after the id: "class=" then
      // starts one byte after it, as the search would find it.
      const std::size_t pos_classe = balise.substr(generee.tete, 8) == " class=\""
                                         ? generee.tete + 1
                                         : chercher_sans_casse(balise, "class=", generee.tete);
      if (pos_classe != std::string_view::npos) {
        const std::size_t q1 = balise.find('"', pos_classe);
        const std::size_t q2 = q1 == std::string_view::npos ? q1 : balise.find('"', q1 + 1);
        if (q2 != std::string_view::npos) apres = q2 + 1;
      }
      const std::string_view reste = balise.substr(apres);
      sortie += "<a class=\"";
      sortie += classe;
      // The page's own classes, met while the rest is written, join the
      // class value: they are put in before its closing quote.
      const std::size_t fin_valeur = sortie.size();
      sortie += '"';
      std::string autre_classe;
      reecrire_reste_lien(reste, sortie, autre_classe);
      if (!autre_classe.empty()) {
        autre_classe.insert(autre_classe.begin(), ' ');
        sortie.insert(fin_valeur, autre_classe);
      }
      sortie += '>';
      curseur = fin + 1;
    } else {
      const bool principal_style = finale.principal;
      curseur = fin + 1;
      if (!rec.supprimer_ouverture && !principal_style) {
        sortie += finale.ouverture;
      }
      if (rec.supprimer_fermeture || principal_style) {
        const std::size_t fermeture = chercher_fin_span(page, curseur);
        if (fermeture == std::string_view::npos) {
          complet = false;
          break;
        }
        sortie.append(page.substr(curseur, fermeture - curseur));
        curseur = fermeture + 7;
      }
    }
    if (!page.empty())
      progression(static_cast<double>(curseur) * 100.0 / static_cast<double>(page.size()));
  }
  return complet;
}

}  // namespace

ResultatReecriture reecrire_page_finale(ProjetAnalyse& projet, int numero_page,
                                        const OptionsReecriture& options) {
  ResultatReecriture r;
  if (numero_page < 0 || numero_page >= projet.pages.nombre_pages()) {
    r.reussi = true;
    return r;
  }
  return reecrire_pages(projet, numero_page, numero_page + 1, options, 1);
}

ResultatReecriture post_traiter_pages(ProjetAnalyse& projet, const OptionsReecriture& options) {
  auto& f = fenetres_moteur();
  const int n = projet.pages.nombre_pages();
  f.laisser_passer_evenements();
  f.titre_progression(RangeeProgression::pages, texte_langue(texte_fichier) + QString::number(n) +
                                                    "/" + QString::number(n));
  f.afficher_progression(RangeeProgression::pages, 0, QStringLiteral("0%"));
  f.afficher_progression(RangeeProgression::page, 0, QStringLiteral("0%"));
  f.laisser_passer_evenements();

  int en_parallele = 1;
  int fils_html = 1;
  if (options.convertir_xhtml) {
    en_parallele = nombre_fils(options.processus_tidy);
  } else if (options.fils_pages > 0) {
    fils_html = options.fils_pages;
  } else {
    // One thread per core, each with a fair share of pages: a small site is
    // done on this thread.
    constexpr int pages_par_fil = 16;
    fils_html = fils_pour_taches(0, static_cast<std::size_t>(n), pages_par_fil);
  }
  return reecrire_pages(projet, 0, n, options, en_parallele, fils_html);
}

}  // namespace cassora
