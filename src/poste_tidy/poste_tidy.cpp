// The Tidy worker: converts pages to XHTML with HTML Tidy's library, one
// page at a time, for the program's XHTML save.
//
// It reads requests from its standard input and writes each answer on its
// standard output, in order:
//   request: "<encoding> <size>\n" then the page's <size> bytes, the
//            encoding being Tidy's name ("win1252", "utf8", "raw", ...);
//   answer:  "<status> <size>\n" then the converted page's bytes, status
//            being Tidy's (0 clean, 1 warnings, 2 errors with the output
//            forced anyway), or "-1 0" when Tidy gave up on the page.
// It ends at the end of its input, on a malformed request, or when the
// process that started it ends. Each page goes through a fresh document
// with the program's options, so nothing of one page (Tidy numbers its
// clean-up classes per document) carries over to the next. Tidy's messages
// are only counted, for the status: none is written out. One thread only:
// the library keeps global tables.
//
// For the program's own tests only, when CASSORA_TIDY_ESSAI names a folder:
// the worker writes an empty file named after its process id there, and a
// page holding one of these marks misbehaves on purpose:
//   "<!--essai:plante-->"  the worker kills itself (SIGKILL) mid-page;
//   "<!--essai:bloque-->"  it starts a child (recorded too) and both wait
//                          for ever;
//   "<!--essai:abandon-->" it answers that Tidy gave up;
//   "<!--essai:dechets-->" it answers with garbage;
//   "<!--essai:attente=N-->" it waits N milliseconds first (then follows
//                          the other marks, or converts the page).
// Without the variable the marks are ordinary comments.
#include <malloc.h>
#include <signal.h>
#include <sys/prctl.h>
#include <tidy/tidy.h>
#include <tidy/tidybuffio.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/options_tidy.h"

namespace {

bool lire_tout(int fd, char* donnees, std::size_t taille) {
  while (taille > 0) {
    const ssize_t n = ::read(fd, donnees, taille);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    donnees += n;
    taille -= static_cast<std::size_t>(n);
  }
  return true;
}

bool ecrire_tout(int fd, const char* donnees, std::size_t taille) {
  while (taille > 0) {
    const ssize_t n = ::write(fd, donnees, taille);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    donnees += n;
    taille -= static_cast<std::size_t>(n);
  }
  return true;
}

// The header line of a request, without its '\n'; false at the end of the
// input or past a sane length.
bool lire_ligne(std::string& ligne) {
  ligne.clear();
  char c = 0;
  while (lire_tout(0, &c, 1)) {
    if (c == '\n') return true;
    if (ligne.size() > 64) return false;
    ligne.push_back(c);
  }
  return false;
}

bool repondre(int statut, std::string_view page) {
  const std::string entete = std::to_string(statut) + ' ' + std::to_string(page.size()) + '\n';
  return ecrire_tout(1, entete.data(), entete.size()) && ecrire_tout(1, page.data(), page.size());
}

// The memory of one Tidy document. Tidy allocates and frees a great many
// small blocks per page (a node, an attribute, and for each of its messages
// several 2 KB buffers, built even when nobody reads them); here they come
// from large chunks, a freed block going on a list of its size for the next
// request of that size. Big blocks (the lexer's and the output's growing
// buffers) are the system's. Everything is given back at once, for reuse,
// when the document is released.
class MemoireDocument {
 public:
  MemoireDocument() { base_.vtbl = &table_; }
  ~MemoireDocument() {
    vider();
    for (char* c : morceaux_) std::free(c);
  }
  MemoireDocument(const MemoireDocument&) = delete;
  MemoireDocument& operator=(const MemoireDocument&) = delete;

  TidyAllocator* allocateur() { return &base_; }

  // Takes every block back: the document using them is released.
  void vider() {
    for (void* gros : gros_) std::free(gros);
    gros_.clear();
    for (Libre*& l : libres_) l = nullptr;
    // What an unusually large page needed is not kept for the next ones.
    while (morceaux_.size() > morceaux_gardes) {
      std::free(morceaux_.back());
      morceaux_.pop_back();
    }
    morceau_ = 0;
    occupe_ = 0;
  }

 private:
  struct Libre {
    Libre* suivant;
  };
  // Before each block: its capacity, and for a big block its place in
  // `gros_`.
  struct Entete {
    std::size_t capacite;
    std::size_t rang;
  };
  static constexpr std::size_t pas = 16;
  static constexpr std::size_t petit_max = 4096;  // larger blocks are the system's
  static constexpr std::size_t taille_morceau = 4 << 20;
  static constexpr std::size_t morceaux_gardes = 16;
  static constexpr std::size_t petit = ~std::size_t{0};  // the rank of a small block

  static MemoireDocument& de(TidyAllocator* a) {
    return *reinterpret_cast<MemoireDocument*>(reinterpret_cast<char*>(a) -
                                               offsetof(MemoireDocument, base_));
  }
  static Entete* entete(void* bloc) { return static_cast<Entete*>(bloc) - 1; }

  [[noreturn]] static void manque() {
    // As Tidy's own allocator does.
    std::fputs("Fatal error: Out of memory!\n", stderr);
    std::exit(2);
  }

  void* prendre(std::size_t taille) {
    if (taille > petit_max) {
      auto* e = static_cast<Entete*>(std::malloc(sizeof(Entete) + taille));
      if (e == nullptr) manque();
      e->capacite = taille;
      e->rang = gros_.size();
      gros_.push_back(e);
      return e + 1;
    }
    const std::size_t capacite = taille == 0 ? pas : (taille + pas - 1) / pas * pas;
    Libre*& libre = libres_[capacite / pas - 1];
    if (libre != nullptr) {
      Libre* bloc = libre;
      libre = bloc->suivant;
      return bloc;
    }
    const std::size_t besoin = sizeof(Entete) + capacite;
    if (morceau_ < morceaux_.size() && occupe_ + besoin > taille_morceau) {
      ++morceau_;
      occupe_ = 0;
    }
    if (morceau_ == morceaux_.size()) {
      char* c = static_cast<char*>(std::malloc(taille_morceau));
      if (c == nullptr) manque();
      morceaux_.push_back(c);
      occupe_ = 0;
    }
    auto* e = reinterpret_cast<Entete*>(morceaux_[morceau_] + occupe_);
    occupe_ += besoin;
    e->capacite = capacite;
    e->rang = petit;
    return e + 1;
  }

  void rendre(void* bloc) {
    if (bloc == nullptr) return;
    Entete* e = entete(bloc);
    if (e->rang != petit) {
      // The last big block takes the place of the freed one.
      gros_[e->rang] = gros_.back();
      static_cast<Entete*>(gros_[e->rang])->rang = e->rang;
      gros_.pop_back();
      std::free(e);
      return;
    }
    auto* l = static_cast<Libre*>(bloc);
    Libre*& libre = libres_[e->capacite / pas - 1];
    l->suivant = libre;
    libre = l;
  }

  void* agrandir(void* bloc, std::size_t taille) {
    if (bloc == nullptr) return prendre(taille);
    Entete* e = entete(bloc);
    if (taille <= e->capacite) return bloc;
    if (e->rang != petit && taille > petit_max) {
      auto* n = static_cast<Entete*>(std::realloc(e, sizeof(Entete) + taille));
      if (n == nullptr) manque();
      n->capacite = taille;
      gros_[n->rang] = n;
      return n + 1;
    }
    void* nouveau = prendre(taille);
    std::memcpy(nouveau, bloc, e->capacite);
    rendre(bloc);
    return nouveau;
  }

  static void* TIDY_CALL t_alloc(TidyAllocator* a, size_t n) { return de(a).prendre(n); }
  static void* TIDY_CALL t_realloc(TidyAllocator* a, void* b, size_t n) {
    return de(a).agrandir(b, n);
  }
  static void TIDY_CALL t_free(TidyAllocator* a, void* b) { de(a).rendre(b); }
  static void TIDY_CALL t_panic(TidyAllocator*, ctmbstr message) {
    std::fprintf(stderr, "Fatal error: %s\n", message);
    std::exit(2);
  }
  static constexpr TidyAllocatorVtbl table_ = {t_alloc, t_realloc, t_free, t_panic};

  TidyAllocator base_;
  std::vector<char*> morceaux_;        // the chunks, kept from page to page
  std::size_t morceau_ = 0;            // the chunk being cut
  std::size_t occupe_ = 0;             // bytes of it cut so far
  Libre* libres_[petit_max / pas] = {};  // freed blocks, by capacity
  std::vector<void*> gros_;            // the big blocks, headers first
};

// Tidy's conversion of the page; the status as documented above.
int convertir(MemoireDocument& memoire, const std::string& encodage, const std::string& page,
              std::string& sortie) {
  sortie.clear();
  TidyDoc doc = tidyCreateWithAllocator(memoire.allocateur());
  // Tidy's messages are only counted (for the status), never read: none is
  // written out.
  tidySetReportFilter(doc, [](TidyDoc, TidyReportLevel, uint, uint, ctmbstr) -> Bool { return no; });
  TidyBuffer messages;
  tidyBufInit(&messages);
  tidySetErrorBuffer(doc, &messages);
  bool options_prises = true;
  cassora::pour_options_tidy(encodage, [&](std::string_view nom, std::string_view valeur) {
    if (!tidyOptParseValue(doc, std::string(nom).c_str(), std::string(valeur).c_str()))
      options_prises = false;
  });
  int statut = -1;
  if (options_prises) {
    TidyBuffer entree;
    tidyBufInit(&entree);
    tidyBufAppend(&entree, const_cast<char*>(page.data()), static_cast<uint>(page.size()));
    statut = tidyParseBuffer(doc, &entree);
    if (statut >= 0) statut = tidyCleanAndRepair(doc);
    if (statut >= 0) statut = tidyRunDiagnostics(doc);
    if (statut >= 0) {
      TidyBuffer resultat;
      tidyBufInit(&resultat);
      const int ecrit = tidySaveBuffer(doc, &resultat);
      if (ecrit < 0) {
        statut = -1;
      } else if (resultat.bp != nullptr) {
        sortie.assign(reinterpret_cast<const char*>(resultat.bp), resultat.size);
      }
      tidyBufFree(&resultat);
      // The `tidy` program's exit code: errors, else warnings, else clean.
      if (statut >= 0)
        statut = tidyErrorCount(doc) + tidyAccessWarningCount(doc) > 0 ? 2
                 : tidyWarningCount(doc) > 0                           ? 1
                                                                       : 0;
    }
    tidyBufFree(&entree);
  }
  tidyRelease(doc);
  memoire.vider();
  tidyBufFree(&messages);
  return statut < 0 ? -1 : statut;
}

// The test marks (see above); true when the page was answered here.
bool essai(const char* dossier, const std::string& page) {
  const std::size_t attente = page.find("<!--essai:attente=");
  if (attente != std::string::npos)
    ::usleep(static_cast<useconds_t>(std::atoi(page.c_str() + attente + 18)) * 1000);
  if (page.find("<!--essai:plante-->") != std::string::npos) ::kill(::getpid(), SIGKILL);
  if (page.find("<!--essai:bloque-->") != std::string::npos) {
    if (::fork() == 0) {
      const std::string fichier = std::string(dossier) + "/" + std::to_string(::getpid());
      if (FILE* f = std::fopen(fichier.c_str(), "w")) std::fclose(f);
    }
    for (;;) ::pause();
  }
  if (page.find("<!--essai:abandon-->") != std::string::npos) return repondre(-1, {}), true;
  if (page.find("<!--essai:dechets-->") != std::string::npos) return repondre(0, "garbage"), true;
  return false;
}

}  // namespace

int main() {
  // Never outlives the program that started it.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() == 1) return 1;
  // Each page allocates and frees the same few megabytes: the memory is
  // kept from one page to the next, instead of being handed back to the
  // system at each release and faulted in again.
  ::mallopt(M_MMAP_THRESHOLD, 32 << 20);
  ::mallopt(M_TRIM_THRESHOLD, 256 << 20);
  ::mallopt(M_TOP_PAD, 16 << 20);
  const char* dossier_essai = std::getenv("CASSORA_TIDY_ESSAI");
  if (dossier_essai != nullptr && *dossier_essai != '\0') {
    const std::string fichier = std::string(dossier_essai) + "/" + std::to_string(::getpid());
    if (FILE* f = std::fopen(fichier.c_str(), "w")) std::fclose(f);
  } else {
    dossier_essai = nullptr;
  }
  std::string ligne, encodage, page, sortie;
  MemoireDocument memoire;
  while (lire_ligne(ligne)) {
    const std::size_t espace = ligne.find(' ');
    if (espace == std::string::npos || espace == 0) return 1;
    encodage = ligne.substr(0, espace);
    char* fin = nullptr;
    const unsigned long long taille = std::strtoull(ligne.c_str() + espace + 1, &fin, 10);
    if (fin == ligne.c_str() + espace + 1 || *fin != '\0' || taille > (1ull << 34)) return 1;
    page.resize(static_cast<std::size_t>(taille));
    if (!lire_tout(0, page.data(), page.size())) return 1;
    if (dossier_essai != nullptr && essai(dossier_essai, page)) continue;
    const int statut = convertir(memoire, encodage, page, sortie);
    if (!repondre(statut, statut < 0 ? std::string_view() : std::string_view(sortie))) return 1;
  }
  return 0;
}
