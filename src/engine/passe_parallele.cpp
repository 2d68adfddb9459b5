// Pages analysed ahead of their turn on workers. See passe_parallele.h.
#include "engine/passe_parallele.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <sched.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "engine/fenetres_moteur.h"
#include "engine/feuilles_liees.h"
#include "engine/fichiers_octets.h"
#include "engine/page_analyse.h"
#include "engine/passe_page.h"
#include "engine/projet_analyse.h"
#include "engine/substitution_images.h"
#include "engine/tas_fil.h"

namespace cassora {

int nombre_fils(int demandes) {
  if (demandes > 0) return demandes;
#if defined(__linux__)
  // The cores the program may run on, not those of the machine: a program
  // confined to a few of them (by its user, or by the machine's owner for
  // one user among others) would run more threads than those cores, each
  // taking a core from the others in turn.
  cpu_set_t permis;
  if (::sched_getaffinity(0, sizeof permis, &permis) == 0) {
    const int coeurs = CPU_COUNT(&permis);
    if (coeurs > 0) return coeurs;
  }
#endif
  const unsigned coeurs = std::thread::hardware_concurrency();
  return coeurs == 0 ? 1 : static_cast<int>(coeurs);
}

int fils_pour_taches(int demandes, std::size_t nombre, std::size_t par_fil) {
  const std::size_t parts = nombre / std::max<std::size_t>(par_fil, 1);
  return static_cast<int>(
      std::max<std::size_t>(1, std::min(static_cast<std::size_t>(nombre_fils(demandes)), parts)));
}

namespace {

// ---- Threads kept from run to run --------------------------------------------

// Threads that outlive the work they are given: the analysis sets a worker
// per core going for every run, and the copy, the scans and the save's
// syncs share their work the same way. Making eight threads (their stacks
// mapped while the first ones already fault their pages in) and ending them
// cost a 200-page run about 3 ms on eight cores. A thread done with its work
// waits for the next; a new one is made only when none is waiting.
class ReserveFils {
 public:
  // Made once and never ended: its threads wait for work until the process
  // ends, which stops them wherever they are (ending them at exit would
  // wait for any work still under way).
  static ReserveFils& commune() {
    static ReserveFils* const reserve = new ReserveFils;
    return *reserve;
  }

  ReserveFils() = default;
  ReserveFils(const ReserveFils&) = delete;
  ReserveFils& operator=(const ReserveFils&) = delete;
  ~ReserveFils() = delete;

  // Runs `travail` (which must not throw) on a waiting thread, or on a new
  // one; false, and nothing run, when no thread could be made.
  bool lancer(std::function<void()> travail) {
    std::unique_lock verrou(mutex_);
    if (!libres_.empty()) {
      Fil* f = libres_.back();
      libres_.pop_back();
      f->travail = std::move(travail);
      f->reveil.notify_one();
      return true;
    }
    try {
      if (fils_.size() >= a_garder()) {
        // Beyond what is kept (the save's syncs ask for many more threads
        // than cores), a thread of its own that ends with its work.
        std::thread(std::move(travail)).detach();
        return true;
      }
      fils_.reserve(fils_.size() + 1);
      libres_.reserve(fils_.size() + 1);
      auto f = std::make_unique<Fil>();
      Fil& nouveau = *f;
      nouveau.travail = std::move(travail);
      std::thread([this, &nouveau] { servir(nouveau); }).detach();
      fils_.push_back(std::move(f));
      return true;
    } catch (...) {
      return false;  // no more threads to be had
    }
  }

 private:
  struct Fil {
    std::condition_variable reveil;
    std::function<void()> travail;  // empty while the thread waits
  };

  // Threads kept: one per core and one more, the analysis's workers and the
  // one its sheet takes beside them. Each keeps the allocator's heap it
  // took (and the free room the heap keeps) while it waits: with two per
  // core, a second 10,000-page road in one process peaked at 382-393 MB,
  // against 336-348 MB with these.
  static std::size_t a_garder() { return static_cast<std::size_t>(nombre_fils(0)) + 1; }

  void servir(Fil& f) {
    std::unique_lock verrou(mutex_);
    for (;;) {
      f.reveil.wait(verrou, [&] { return static_cast<bool>(f.travail); });
      std::function<void()> travail = std::move(f.travail);
      f.travail = nullptr;
      verrou.unlock();
      travail();
      travail = nullptr;  // what it holds goes on this thread, unlocked
      verrou.lock();
      libres_.push_back(&f);
    }
  }

  std::mutex mutex_;
  std::vector<std::unique_ptr<Fil>> fils_;
  std::vector<Fil*> libres_;  // room kept for every thread: adding never throws
};

// Work given to threads of the reserve, and waited for.
class Equipe {
 public:
  Equipe() = default;
  Equipe(const Equipe&) = delete;
  Equipe& operator=(const Equipe&) = delete;
  ~Equipe() { attendre(); }

  // Runs `travail` on a thread of the reserve; false when none could be had.
  bool lancer(const std::function<void()>& travail) {
    {
      std::lock_guard verrou(mutex_);
      ++en_cours_;
    }
    if (ReserveFils::commune().lancer([this, travail] {
          travail();
          // Notified under the lock: once the last is done, the waiter may
          // end this object as soon as it has the lock.
          std::lock_guard verrou(mutex_);
          if (--en_cours_ == 0) fini_.notify_all();
        }))
      return true;
    std::lock_guard verrou(mutex_);
    --en_cours_;
    return false;
  }

  // Until every piece of work given is done.
  void attendre() {
    std::unique_lock verrou(mutex_);
    fini_.wait(verrou, [this] { return en_cours_ == 0; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable fini_;
  int en_cours_ = 0;
};

}  // namespace

std::size_t executer_en_parallele(std::size_t nombre, std::size_t par_fil,
                                  const std::function<bool(std::size_t)>& tache, int demandes) {
  const auto fils = static_cast<std::size_t>(fils_pour_taches(demandes, nombre, par_fil));
  std::atomic<std::size_t> prochaine{0};
  std::atomic<std::size_t> premier_echec{nombre};
  const std::function<void()> travailler = [&] {
    for (std::size_t i; (i = prochaine.fetch_add(1)) < nombre && i < premier_echec.load();) {
      if (tache(i)) continue;
      std::size_t connu = premier_echec.load();
      while (i < connu && !premier_echec.compare_exchange_weak(connu, i)) {
      }
    }
  };
  Equipe autres;
  // Without more threads to be had, the tasks are shared by those there
  // are, this one included.
  for (std::size_t f = 1; f < fils && autres.lancer(travailler); ++f) {
  }
  travailler();
  autres.attendre();
  return premier_echec.load();
}

namespace {

// Runs the work; what it threw, or null.
std::exception_ptr capturer(const std::function<void()>& travail) noexcept {
  try {
    travail();
    return nullptr;
  } catch (...) {
    return std::current_exception();
  }
}

}  // namespace

void faire_ensemble(const std::function<void()>& a, const std::function<void()>& b) {
  std::exception_ptr echec_a;
  std::exception_ptr echec_b;
  const std::function<void()> faire_a = [&] { echec_a = capturer(a); };
  {
    Equipe autre;
    const bool ailleurs = autre.lancer(faire_a);
    echec_b = capturer(b);
    if (!ailleurs) faire_a();
  }
  if (echec_a) std::rethrow_exception(echec_a);
  if (echec_b) std::rethrow_exception(echec_b);
}

namespace {

// ---- What a page carries into the next -------------------------------------

// The part of the page value that the per-page reset leaves as the page
// before left it, and that a page's pass may read: a page analysed ahead of
// its turn started from a guess of it, which must be what the page before
// really left.
struct EtatReporte {
  bool dans_table = false;      // a table left open
  bool texte_stylable = false;  // the last tag's verdict on the text after it
  bool operator==(const EtatReporte&) const = default;
};

EtatReporte extraire_reporte(const PageAnalyse& page) {
  return {page.format.dans_table, page.balayage.texte_stylable};
}

void appliquer_reporte(const EtatReporte& reporte, PageAnalyse& page) {
  page.format.dans_table = reporte.dans_table;
  page.balayage.texte_stylable = reporte.texte_stylable;
}

// ---- What outlives a page ----------------------------------------------------

// Copies what a page's pass reads of the project besides the page table and
// what lasts for the whole run in the page value.
void copier_etat_durable(const ProjetAnalyse& de, const PageAnalyse& page_de,
                         ProjetAnalyse& vers, PageAnalyse& page_vers) {
  vers.projet = de.projet;
  vers.styles = de.styles;
  vers.styles.fiches_signatures.clear();  // the copy's own, filled by its pages
  vers.familles = de.familles;
  vers.valeurs_css = de.valeurs_css;
  vers.regles_css = de.regles_css;
  vers.regles_css.tailles_lues.clear();  // points into the page value; every reading empties it
  vers.feuilles_liees = de.feuilles_liees;
  vers.ancien_projet = de.ancien_projet;
  vers.substitution = de.substitution;
  vers.preferences = de.preferences;
  // The font tags the copy read stay its own: their readings hold
  // whatever the state.
  PolicesLues polices_lues = std::move(page_vers.balise.polices_lues);
  page_vers = page_de;
  page_vers.balise.polices_lues = std::move(polices_lues);
  page_vers.differee = nullptr;
  // The scan's placeholder hook works on the values it was installed for.
  if (page_de.balayage.remplacer_par_image)
    installer_dessin_images(vers, page_vers, vers.substitution.dessiner_image);
}

// What a worker's copy of the registry holds beyond the copy it was made
// from: the styles the run created since, and the sheets read since, taken
// from the run's journals.
struct Ajouts {
  std::size_t styles = 0;
  std::size_t signatures = 0;
  std::size_t feuilles = 0;
};

// What a page taken ahead wrote of the class rules: the records it left
// under the keys it wrote, in the order first written, and the classes it
// added to the run's list of classes that pages gave rules for; and the
// linked sheets it read first.
struct EcritsPage {
  std::vector<std::pair<std::string, fiche_format>> regles;
  std::vector<std::string> des_pages;
  std::vector<std::pair<std::string, FeuilleLue>> feuilles;
  bool vide() const { return regles.empty() && des_pages.empty() && feuilles.empty(); }
};

// Writes them into a class registry and the run's state it goes with, the
// project's in the page's turn or a worker's copy. Answers how many sheets
// were new there.
std::size_t enregistrer_ecrits(const EcritsPage& ecrits, RegistreSelecteurs& registre,
                               ProjetAnalyse& projet) {
  for (const auto& [cle, regle] : ecrits.regles) registre.enregistrer(cle, regle);
  for (const std::string& classe : ecrits.des_pages)
    projet.regles_css.classes_des_pages.insert(classe);
  std::size_t feuilles = 0;
  for (const auto& [cle, feuille] : ecrits.feuilles)
    feuilles += projet.feuilles_liees.feuilles.insert({cle, feuille}).second ? 1 : 0;
  return feuilles;
}

// True when a page's pass on the copies left unchanged what it must not
// change on a page analysed ahead of its turn (credits aside, which are
// noted; class rules and sheets read first aside, which the page's result
// keeps); `ajouts` is what the copies held beyond b's before the pass. The
// run's sheets are only ever added to: their count tells. The scratch states (the
// value vocabulary's shorthand split, the rule reader's sizes of the
// reading in hand) are not compared: every reading starts them afresh.
bool meme_etat_durable(const ProjetAnalyse& a, const ProjetAnalyse& b, Ajouts ajouts) {
  const EtatStyles& sa = a.styles;
  const EtatStyles& sb = b.styles;
  return a.projet == b.projet && sa.dico_styles.size() == sb.dico_styles.size() + ajouts.styles &&
         sa.dico_signatures.size() == sb.dico_signatures.size() + ajouts.signatures &&
         sa.radical_nom_style == sb.radical_nom_style && sa.noms_interface == sb.noms_interface &&
         sa.cle_style_principal == sb.cle_style_principal && sa.volume_total == sb.volume_total &&
         a.familles == b.familles && a.regles_css.classes_gardees == b.regles_css.classes_gardees &&
         a.feuilles_liees.feuilles.size() == b.feuilles_liees.feuilles.size() + ajouts.feuilles &&
         a.ancien_projet == b.ancien_projet &&
         a.substitution.dico_images_substitution == b.substitution.dico_images_substitution;
}

// ---- Workers -----------------------------------------------------------------

// The state the workers copy, as it stood when they were set going: the
// project without its page table, and the page value; and how many of the
// styles the run's journal holds it holds too.
struct Instantane {
  ProjetAnalyse projet;
  PageAnalyse page;
  std::size_t journal = 0;
  std::size_t journal_ecrits = 0;  // the same for the class rules and sheets
};

// A worker's generation while it holds no copies.
constexpr std::uint64_t sans_copie = std::numeric_limits<std::uint64_t>::max();

// A worker's copies of the state, kept from page to page while the project's
// state does not change but for the styles pages taken created, which the
// worker adds to its copy from the journal before its next page.
struct Ouvrier : Instantane {
  std::uint64_t generation = sans_copie;
  Ajouts ajouts;  // what the copy holds beyond the state it was copied from
  NotesCredits notes;  // a page's credits as they come: room kept from page to page
  // The text a page the worker finished had read, for the next page to be
  // read into: a page keeps the text it read until it is finished, and
  // room taken afresh for every page is written twice (cleared, then read).
  std::string texte_libre;
};

// A finished page's text kept for the worker's next read, the longest since
// that read (the read then clears the less), up to taille_tampon_garde.
void garder_texte_libre(Ouvrier& ouvrier, std::string& texte) {
  if (texte.size() > ouvrier.texte_libre.size() && texte.capacity() <= taille_tampon_garde)
    ouvrier.texte_libre.swap(texte);
}

// Lets the worker's copies of the state go, its page table and its notes'
// room kept.
void liberer_copies(Ouvrier& ouvrier) {
  EtatPages pages = std::move(ouvrier.projet.pages);
  ouvrier.projet = ProjetAnalyse{};
  ouvrier.projet.pages = std::move(pages);
  ouvrier.page = PageAnalyse{};
  ouvrier.journal = 0;
  ouvrier.journal_ecrits = 0;
  ouvrier.ajouts = {};
  ouvrier.generation = sans_copie;
}

// Keeps the records a page's pass left under the class keys it wrote, and
// puts the worker's copy back as it was before the page, without them nor
// the sheets the page read first: the page's turn registers them, and the
// copy takes them in from the journal then.
void sortir_ecrits(Ouvrier& ouvrier, PageDifferee& d) {
  RegistreSelecteurs& registre = ouvrier.page.format.selecteurs_classes;
  const SuiviClasses& suivi = d.classes;
  for (const auto& [cle, avant] : suivi.ecrites)
    if (const fiche_format* laissee = registre.consulter(cle))
      d.classes_ecrites.emplace_back(cle, *laissee);
  for (auto it = suivi.ecrites.rbegin(); it != suivi.ecrites.rend(); ++it)
    if (it->second)
      if (const std::size_t i = registre.indice(it->first); i != 0) registre.fiche(i) = *it->second;
  registre.garder_premieres(suivi.taille_avant);
  for (const std::string& classe : suivi.classes_des_pages)
    ouvrier.projet.regles_css.classes_des_pages.erase(classe);
  for (const FeuilleNeuve& neuve : d.feuilles)
    ouvrier.projet.feuilles_liees.feuilles.erase(neuve.cle);
}

struct ResultatPage {
  int ouvrier = -1;  // the worker that analysed the page
  PageDifferee differee;
  fiche_page fiche;  // the page's record after its pass
  EtatReporte reporte_debut;
  EtatReporte reporte_fin;
  // The highest element number the page's markers reached (the run keeps
  // the highest of all pages).
  std::int32_t dernier_numero_element = 0;
};

// A page's result is made by the worker that takes the page, and goes once
// taken: a run holds the results of the pages ahead only (a table of them
// all, made before the run, would cost the run's start its making).
using ResultatPris = std::unique_ptr<ResultatPage>;

// A page taken: when its texts name provisional keys, its real keys are
// known once the run has replayed it, and the rest (its texts put under
// those names, its working copy written) depends on nothing else, so a
// worker does it while the run takes the pages after it; and a worker
// frees its result.
struct Finition {
  int numero = 0;
  ResultatPris resultat;
  std::vector<std::string> reelles;  // the real key of each provisional key
  std::string* trace = nullptr;      // the page's trace, in the page table
  std::string chemin;                // the working copy
  unsigned droits = 0;               // its permissions, when the analysis makes it
};

// The texts of a page under the real names of its provisional keys (none:
// the page created no style, its texts stay as they are).
void remplacer_cles(std::string& texte, const std::vector<std::string>& reelles) {
  if (reelles.empty()) return;
  if (texte.find('\x01') != std::string::npos) texte = remplacer_cles_provisoires(texte, reelles);
}

// The same on a written text, cut into pieces of a fixed size, which may
// cut a key.
void remplacer_cles(std::vector<std::string>& morceaux, const std::vector<std::string>& reelles) {
  if (reelles.empty()) return;
  if (morceaux.size() > 1) {
    std::string texte;
    std::size_t taille = 0;
    for (const std::string& morceau : morceaux) taille += morceau.size();
    texte.reserve(taille);
    for (const std::string& morceau : morceaux) texte += morceau;
    morceaux.assign(1, std::move(texte));
  }
  for (std::string& morceau : morceaux) remplacer_cles(morceau, reelles);
}

// Puts the page's texts under their real names and writes its working
// copy; false when the copy could not be written.
bool finir_page(Finition& f) {
  remplacer_cles(*f.trace, f.reelles);
  PageDifferee& d = f.resultat->differee;
  if (f.chemin.empty()) return true;
  remplacer_cles(d.sortie, f.reelles);
  return ecrire_morceaux(f.chemin, d.sortie, f.droits);
}

// Analyses page `numero` on the worker's copies; checks afterwards that the
// pass left unchanged what it must not change ahead of its turn.
void analyser_en_avance(Ouvrier& ouvrier, const Instantane& instantane,
                        const fiche_page& fiche_projet, int numero, ResultatPage& r) {
  ProjetAnalyse& p = ouvrier.projet;
  PageAnalyse& a = ouvrier.page;
  p.pages.premier_numero = numero;
  p.pages.tableau_pages.front() = fiche_projet;
  CreditsDifferes& differes = r.differee.styles;
  std::swap(differes.notes, ouvrier.notes);
  p.styles.differes = &differes;
  p.styles.dico_styles.noter_absences(&differes.cles_absentes);
  p.styles.dico_styles.voir_provisoires(&differes.provisoires);
  r.differee.classes.taille_avant = a.format.selecteurs_classes.taille();
  r.differee.classes.creations = &differes.creations;
  a.format.selecteurs_classes.suivre(&r.differee.classes);
  a.differee = &r.differee;
  r.reporte_debut = extraire_reporte(a);
  a.texte_runs.dernier_numero_element = 0;
  bool ok = false;
  try {
    services_page().reinitialiser_etat_page(p, a);
    ok = traiter_page(p, a, numero);
  } catch (...) {
    ok = false;
  }
  // A page that wrote its working copy keeps the text it read, to put the
  // copy back should it be dropped (unless its pass kept a copy already).
  if (r.differee.page_ecrite && r.differee.texte_lu.empty()) {
    r.differee.texte_lu = std::move(a.passe.texte_page);
    a.passe.texte_page.clear();
    a.passe.texte_page.swap(ouvrier.texte_libre);
  }
  a.differee = nullptr;
  p.styles.differes = nullptr;
  p.styles.dico_styles.noter_absences(nullptr);
  p.styles.dico_styles.voir_provisoires(nullptr);
  a.format.selecteurs_classes.suivre(nullptr);
  r.differee.classes.creations = nullptr;
  oublier_styles_provisoires(differes);
  std::sort(differes.cles_absentes.begin(), differes.cles_absentes.end());
  differes.cles_absentes.erase(
      std::unique(differes.cles_absentes.begin(), differes.cles_absentes.end()),
      differes.cles_absentes.end());
  // A failure is met again, and reported, in the page's turn.
  if (!ok || differes.creation_refusee || differes.longueur_inexacte ||
      r.differee.classes.classe_apres_creation)
    r.differee.a_refaire = true;
  if (!r.differee.a_refaire)
    resumer_operations(differes);  // empties the notes
  else
    differes.notes.vider();
  std::swap(differes.notes, ouvrier.notes);
  fiche_page& fiche = p.pages.tableau_pages.front();
  // The worker's entry is set afresh before its next pass: the record
  // moves out rather than stay behind.
  fiche.trace_page = std::move(a.texte_runs.trace_elements);
  r.fiche = std::move(fiche);
  r.reporte_fin = extraire_reporte(a);
  r.dernier_numero_element = a.texte_runs.dernier_numero_element;
  sortir_ecrits(ouvrier, r.differee);
  if (!meme_etat_durable(p, instantane.projet, ouvrier.ajouts)) {
    // The page changed what the pages after it read: it is analysed again
    // in its turn, the pages after it are dropped, and the workers then
    // copy the state afresh. The copy is taken afresh too, not put back.
    r.differee.a_refaire = true;
    ouvrier.generation = sans_copie;
  }
}

// Adds the journal's styles, class rules and sheets the worker's copy lacks
// to it.
void rattraper_journal(Ouvrier& ouvrier, const std::vector<const StyleRejoue*>& creees,
                       const std::vector<const EcritsPage*>& ecrits) {
  for (const EcritsPage* e : ecrits)
    ouvrier.ajouts.feuilles +=
        enregistrer_ecrits(*e, ouvrier.page.format.selecteurs_classes, ouvrier.projet);
  ouvrier.journal_ecrits += ecrits.size();
  EtatStyles& styles = ouvrier.projet.styles;
  for (const StyleRejoue* cree : creees) {
    const std::size_t avant_styles = styles.dico_styles.size();
    const std::size_t avant_signatures = styles.dico_signatures.size();
    ajouter_style_rejoue(styles, *cree);
    ouvrier.ajouts.styles += styles.dico_styles.size() - avant_styles;
    ouvrier.ajouts.signatures += styles.dico_signatures.size() - avant_signatures;
  }
  ouvrier.journal += creees.size();
}

// True when no key the page looked up in vain has been given to a style
// since (by the pages taken before it), nor may be given to one of its own
// new styles (a generated name: its turn names them from the registry as
// it stands, avoiding the class selectors, which by then also hold every
// class the page added, since it added none after its first new style;
// read here before the page's own are registered, they may hold back a
// page that named its own class so, never take one they should not).
bool cles_toujours_absentes(const EtatStyles& styles, const RegistreSelecteurs& classes,
                            const CreditsDifferes& differes) {
  const auto est_classe = [&classes](const std::string& selecteur) {
    return classes.contient(selecteur);
  };
  for (const std::string& cle : differes.cles_absentes) {
    if (styles.dico_styles.contient(cle)) return false;
    if (differes.creations > 0 && nom_style_a_venir(styles, cle, est_classe)) return false;
  }
  return true;
}

// True when the class rules read what the page's pass read of them: each
// key it read holds the same record (or none), and each class its rules
// gave a rule builds on the same record (none when a page before gave the
// class a rule).
bool classes_toujours_lues(const ProjetAnalyse& projet, const PageAnalyse& page,
                           const SuiviClasses& suivi) {
  const RegistreSelecteurs& classes = page.format.selecteurs_classes;
  const auto pareil = [](const fiche_format* f, const std::optional<fiche_format>& lue) {
    return f ? lue && *f == *lue : !lue;
  };
  for (const auto& [cle, lue] : suivi.lues)
    if (!pareil(classes.consulter(cle), lue)) return false;
  const auto& des_pages = projet.regles_css.classes_des_pages;
  for (const auto& [cle, base] : suivi.bases)
    if (!pareil(des_pages.contains(cle) ? nullptr : classes.consulter(cle), base)) return false;
  return true;
}

// True when each sheet the page read first is still unread by the pages
// before it, or was read first by one of them as the page read it: its
// turn then reads it as known, to the same effect (the same rules and
// rows, no copy written).
bool feuilles_toujours_neuves(const ProjetAnalyse& projet, const PageDifferee& d) {
  return std::all_of(d.feuilles.begin(), d.feuilles.end(), [&projet](const FeuilleNeuve& neuve) {
    const auto lue = projet.feuilles_liees.feuilles.find(neuve.cle);
    return lue == projet.feuilles_liees.feuilles.end() || lue->second == neuve.feuille;
  });
}

// Writes the copies of the sheets found that the page is the first to read.
// False when one could not be written: the page is then analysed in its
// turn, where the failure ends the run on it as on one thread.
bool ecrire_feuilles_neuves(const ProjetAnalyse& projet, const PageDifferee& d) {
  for (const FeuilleNeuve& neuve : d.feuilles) {
    if (!neuve.feuille.trouvee || projet.feuilles_liees.feuilles.contains(neuve.cle)) continue;
    try {
      ecrire_copie_feuille(projet, neuve);
    } catch (...) {
      return false;
    }
  }
  return true;
}

double secondes_depuis(std::chrono::steady_clock::time_point debut) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
}

}  // namespace

void PeseeDeparts::depart(std::size_t styles) {
  styles_au_depart_ = styles;
  cout_ = 0;
  pris_ = 0;
}

void PeseeDeparts::abandon(double secondes) {
  cout_ += secondes;
  pris_avant_abandon_ = pris_;
  en_son_tour_ = 0;
}

void PeseeDeparts::page_en_son_tour(double secondes) {
  duree_page_ = duree_page_ == 0 ? secondes : 0.75 * duree_page_ + 0.25 * secondes;
  ++en_son_tour_;
  if (pris_avant_abandon_ < 0) return;
  // What the pages taken ahead spared this thread, against what the start
  // and its drop cost it.
  const double epargne =
      pris_avant_abandon_ * duree_page_ * (1.0 - 1.0 / static_cast<double>(std::max(fils_, 1)));
  non_rentables_ = epargne < cout_ ? non_rentables_ + 1 : 0;
  pris_avant_abandon_ = -1;
}

bool PeseeDeparts::attendre(std::size_t styles) const {
  if (non_rentables_ < 2 || duree_page_ <= 0) return false;
  // The copies grow with the registry; below a thousand styles they cost
  // little beside the rest of a start.
  const double croissance =
      std::max(1.0, static_cast<double>(styles) /
                        static_cast<double>(std::max<std::size_t>(styles_au_depart_, 1000)));
  const double pages = 8.0 * cout_ * croissance / duree_page_ *
                       static_cast<double>(1 << std::min(non_rentables_ - 2, 6));
  return static_cast<double>(en_son_tour_) < pages;
}

// The workers go ahead of the page taken, up to `limite`; the run takes the
// pages in order as they are ready. A page that must be analysed in its
// turn stops them: the pages they analysed after it are dropped (their
// working copies put back), and they start again after it from the state
// it left.
struct PassePages::Etat {
  ProjetAnalyse& projet;
  PageAnalyse& page;
  const int nombre;   // pages of the run
  // How far ahead of the page taken the workers may go: sixteen pages a
  // thread, so that a worker rarely waits for the run to take a page (on a
  // site whose pages keep creating styles, fewer pages ahead made fewer
  // provisional styles but left the workers idle longer).
  const int avance;
  std::vector<std::unique_ptr<Ouvrier>> ouvriers;  // each freed by its worker as it ends
  Equipe equipe;    // the workers, on threads of the reserve
  int lances = 0;   // workers set going (none: every page in its turn)
  std::vector<ResultatPris> resultats;  // by page number; null when none

  // Shared with the workers, under `mutex`.
  std::mutex mutex;
  // Workers wait for pages to take, pages to finish, tasks or the end,
  // each on a condition of its own: a page taken wakes the one worker that
  // finishes it. With one condition for all, each page taken woke every
  // idle worker, all of them while the run took the last pages: on a
  // virtual machine of eight cores, 200 pages of 1,024 colours took the
  // run's thread 24 ms of processor time, 16 ms with a wake a page.
  std::unique_ptr<std::condition_variable[]> reveils;  // by worker
  std::vector<char> endormis;                          // by worker: waiting, and not yet woken
  std::condition_variable pret;    // the run: a page is ready, or none is running
  std::vector<char> prets;         // by page number
  std::shared_ptr<const Instantane> instantane;
  std::uint64_t generation = 0;  // grows with every page analysed in its turn
  bool en_marche = false;        // the workers may take pages
  bool arret = false;            // the run is over
  int prochain = 0;              // the next page a worker takes
  int limite = 0;                // workers take pages below it
  // The first page ahead to be analysed again in its turn (nombre: none
  // known): the run drops every page from it on, so no worker takes a page
  // after it.
  int premiere_a_refaire = 0;
  int en_cours = 0;              // pages taken by a worker and not finished
  // What the run waits for on `pret`, so that a worker wakes it only then
  // (waking it for every page finished out of its order costs a switch of
  // threads each time): a page (-1: none), or the workers to stop.
  int page_attendue = -1;
  bool arret_attendu = false;
  // Workers that may analyse pages at once (regler_actifs).
  int actifs = 0;
  // The workers taken as woken under the lock, woken once it is let go
  // (reveiller): by one thread at a time, the run's, or the one that shares
  // tasks with the workers (executer) while the run writes its sheet.
  std::vector<int> a_reveiller;
  // Pages taken, to be finished (finir_page) by the worker that analysed
  // them, before its next page: what a page's result holds was made on that
  // worker's thread, and freed on another it made the threads queue on each
  // other's heaps. The run finishes those left at its end (finir). The
  // lowest page whose working copy could not be written (-1: none).
  std::deque<Finition> finitions;
  int finitions_en_cours = 0;
  int echec_finition = -1;
  // The styles the pages taken ahead created, in the order they came; only
  // added to (its entries stay where they are), by the run.
  std::deque<StyleRejoue> journal;
  // The class rules the pages taken ahead wrote, and the sheets they read
  // first, page by page; only added to, by the run.
  std::deque<EcritsPage> journal_ecrits;
  // Tasks the run shares with the workers once every page is taken
  // (executer): the task, how many, the next to take, how many are done,
  // the lowest that failed.
  const std::function<bool(std::size_t)>* tache = nullptr;
  std::size_t taches = 0;
  std::size_t tache_suivante = 0;
  std::size_t taches_faites = 0;
  std::size_t tache_en_echec = 0;

  // The run's side only.
  std::uint64_t generation_instantane = std::numeric_limits<std::uint64_t>::max();
  int pages_en_son_tour = 0;  // pages to analyse in their turn before going ahead again
  int echecs_d_entree = 0;    // starts whose first page was analysed again, in a row
  // When the workers go ahead again after a drop, and how long a start
  // took to give its first page.
  PeseeDeparts pesee;
  std::chrono::steady_clock::time_point debut_depart;
  std::chrono::steady_clock::time_point debut_page;  // of the page in its turn
  int pris = 0;               // pages taken so far, ahead or in their turn
  // The styles the last pages taken created ahead of their turn, a mean
  // over the last pages; and whether the run's thread and the workers
  // outnumber the cores, with six workers or more.
  double creations_recentes = 0;
  bool coeurs_partages = false;
  int depart = 0;             // the page the workers were last set going from

  Etat(ProjetAnalyse& p, PageAnalyse& a, int fils_demandes)
      : projet(p), page(a), nombre(p.pages.nombre_pages()), avance(16 * fils_demandes),
        pesee(fils_demandes) {}

  void boucle(int k);
  void regler_actifs(std::size_t creations);
  void choisir_reveil(int ouvrier);
  void choisir_reveils(std::size_t combien);
  void reveiller();
  std::deque<Finition>::iterator finition_de(int ouvrier);
  bool finir_une(std::unique_lock<std::mutex>& verrou, int ouvrier = -1);
  bool faire_tache(std::unique_lock<std::mutex>& verrou);
  void demarrer(int numero);
  void arreter();
  void abandonner_depuis(int numero);
};

// Under the lock, once the run has taken a page that created `creations`
// styles ahead of its turn: how many workers may analyse pages at once.
// While the pages keep creating styles, the run's thread is busy replaying
// them, and with a worker on every core it took a core from a worker each
// time it woke: the page that worker held came late, the run fell behind
// the workers, and the further behind, the more of the styles the pages
// before had created the pages ahead lacked and made again. One worker
// then waits (200 pages of 1,024 colours on eight cores, where nearly
// every page creates styles: 33 ms, against 31; six cores: 36.5 ms, against
// 34.5). Once the pages create none, every worker is needed: the run has
// little to do (10,000 pages of 16 colours: 0.77 s, against 0.89 with a
// worker fewer). On four cores the run is less busy, and a worker fewer
// cost more than it saved (200 pages of 1,024 colours: 53 ms, against 48).
void PassePages::Etat::regler_actifs(std::size_t creations) {
  creations_recentes = 0.9 * creations_recentes + 0.1 * static_cast<double>(creations);
  const int tous = static_cast<int>(ouvriers.size());
  const int voulus = coeurs_partages && creations_recentes >= 4 ? tous - 1 : tous;
  if (voulus > actifs) choisir_reveils(static_cast<std::size_t>(voulus - actifs));
  actifs = voulus;
}

// Under the lock: the worker is taken as woken, if it waits.
void PassePages::Etat::choisir_reveil(int ouvrier) {
  const auto k = static_cast<std::size_t>(ouvrier);
  if (ouvrier < 0 || k >= endormis.size() || !endormis[k]) return;
  endormis[k] = 0;
  a_reveiller.push_back(ouvrier);
}

// Under the lock: up to `combien` waiting workers are taken as woken.
void PassePages::Etat::choisir_reveils(std::size_t combien) {
  for (std::size_t k = 0; k < endormis.size() && combien > 0; ++k)
    if (endormis[k]) {
      endormis[k] = 0;
      a_reveiller.push_back(static_cast<int>(k));
      --combien;
    }
}

// Wakes the workers taken as woken, the lock let go.
void PassePages::Etat::reveiller() {
  for (const int k : a_reveiller) reveils[static_cast<std::size_t>(k)].notify_one();
  a_reveiller.clear();
}

// The first page waiting to be finished by that worker (-1: by anyone);
// the end of the list when none is.
std::deque<Finition>::iterator PassePages::Etat::finition_de(int ouvrier) {
  if (ouvrier < 0) return finitions.begin();
  return std::find_if(finitions.begin(), finitions.end(),
                      [ouvrier](const Finition& f) { return f.resultat->ouvrier == ouvrier; });
}

// Takes the first page waiting to be finished by that worker (-1: the
// first of all), if any, and finishes it, the lock released meanwhile;
// false when none was waiting.
bool PassePages::Etat::finir_une(std::unique_lock<std::mutex>& verrou, int ouvrier) {
  const auto it = finition_de(ouvrier);
  if (it == finitions.end()) return false;
  Finition f = std::move(*it);
  finitions.erase(it);
  ++finitions_en_cours;
  verrou.unlock();
  bool ok = false;
  try {
    ok = finir_page(f);
  } catch (...) {
    ok = false;  // out of memory: the page's copy is not written
  }
  if (ouvrier >= 0)
    garder_texte_libre(*ouvriers[static_cast<std::size_t>(ouvrier)], f.resultat->differee.texte_lu);
  f.resultat.reset();
  verrou.lock();
  if (!ok && (echec_finition < 0 || f.numero < echec_finition)) echec_finition = f.numero;
  --finitions_en_cours;
  if (finitions.empty() && finitions_en_cours == 0) pret.notify_all();
  return true;
}

namespace {

// Task `i` of a shared run; false when it failed, or threw.
bool faire(const std::function<bool(std::size_t)>& tache, std::size_t i) noexcept {
  try {
    return tache(i);
  } catch (...) {
    return false;
  }
}

}  // namespace

// Takes the next shared task, if any, and does it, the lock released
// meanwhile; false when none was left to take.
bool PassePages::Etat::faire_tache(std::unique_lock<std::mutex>& verrou) {
  if (!tache || tache_suivante >= taches) return false;
  const std::size_t i = tache_suivante++;
  const std::function<bool(std::size_t)>& t = *tache;
  verrou.unlock();
  const bool ok = faire(t, i);
  verrou.lock();
  if (!ok) tache_en_echec = std::min(tache_en_echec, i);
  if (++taches_faites == taches) pret.notify_all();
  return true;
}

void PassePages::Etat::boucle(int k) {
  Ouvrier& ouvrier = *ouvriers[static_cast<std::size_t>(k)];
  // The records the pages keep (their traces above all) fill the workers'
  // heaps: they take their memory in large pages where the system can.
  preparer_tas_fil();
  // A page's pass reads and writes the record of that page only, which the
  // worker sets before each pass: its table holds that one record, under
  // the page's number (a whole table made each worker fill 10,000 records,
  // some 3 MB, before its first page of a 10,000-page site).
  try {
    ouvrier.projet.pages.tableau_pages.resize(1);
  } catch (...) {
    ouvrier.projet.pages = EtatPages{};  // out of memory: see below
  }
  for (;;) {
    int numero = 0;
    bool page_de_depart = false;  // the page the workers' start began from
    std::uint64_t g = 0;
    std::shared_ptr<const Instantane> copie;
    std::vector<const StyleRejoue*> creees;  // the journal's styles the copy lacks
    std::vector<const EcritsPage*> ecrits;   // and its class rules and sheets
    {
      std::unique_lock verrou(mutex);
      // Every page has been handed out: the worker's copies go now, on its
      // own thread, while the run takes the last pages, rather than after
      // the run. A page analysed again later takes them afresh.
      if (prochain >= nombre && !arret && ouvrier.generation != sans_copie &&
          finition_de(k) == finitions.end()) {
        verrou.unlock();
        liberer_copies(ouvrier);
        continue;
      }
      while (!(arret || finition_de(k) != finitions.end() ||
               (en_marche && prochain < limite && en_cours < actifs) ||
               (tache && tache_suivante < taches))) {
        endormis[static_cast<std::size_t>(k)] = 1;
        reveils[static_cast<std::size_t>(k)].wait(verrou);
      }
      endormis[static_cast<std::size_t>(k)] = 0;
      if (finir_une(verrou, k)) continue;
      if (faire_tache(verrou)) continue;
      if (arret) break;
      numero = prochain++;
      page_de_depart = numero == depart;
      ++en_cours;
      g = generation;
      copie = instantane;
      const bool a_jour = ouvrier.generation == g;
      const std::size_t lu = a_jour ? ouvrier.journal : copie->journal;
      for (std::size_t i = lu; i < journal.size(); ++i) creees.push_back(&journal[i]);
      const std::size_t lues = a_jour ? ouvrier.journal_ecrits : copie->journal_ecrits;
      for (std::size_t i = lues; i < journal_ecrits.size(); ++i)
        ecrits.push_back(&journal_ecrits[i]);
    }
    const auto n = static_cast<std::size_t>(numero);
    try {
      // Without its page table the worker leaves every page to its turn.
      if (ouvrier.projet.pages.tableau_pages.empty()) throw std::bad_alloc();
      if (ouvrier.generation != g) {
        ouvrier.generation = sans_copie;
        copier_etat_durable(copie->projet, copie->page, ouvrier.projet, ouvrier.page);
        // What the copy carries to the next page is what the page before
        // the start left, right for the start's page alone. A page after it
        // follows a page whose last tag, a whole page's "</html>", leaves the
        // text after it stylable: the guess a page's turn checks (the run's
        // first start would otherwise carry the state before any page to
        // every worker's first page, and drop them all).
        if (!page_de_depart) ouvrier.page.balayage.texte_stylable = true;
        ouvrier.journal = copie->journal;
        ouvrier.journal_ecrits = copie->journal_ecrits;
        ouvrier.ajouts = {};
        ouvrier.generation = g;
      }
      rattraper_journal(ouvrier, creees, ecrits);
      resultats[n] = std::make_unique<ResultatPage>();
      resultats[n]->ouvrier = k;
      analyser_en_avance(ouvrier, *copie, projet.pages.tableau_pages[n], numero, *resultats[n]);
    } catch (...) {
      // Out of memory, say: the page is analysed in its turn (a page
      // without a result is), and the worker's copies are taken afresh.
      if (resultats[n]) resultats[n]->differee.a_refaire = true;
      ouvrier.generation = sans_copie;
    }
    bool reveiller = false;
    {
      std::lock_guard verrou(mutex);
      prets[n] = 1;
      --en_cours;
      if ((!resultats[n] || resultats[n]->differee.a_refaire) && numero < premiere_a_refaire) {
        premiere_a_refaire = numero;
        limite = std::min(limite, numero + 1);
      }
      reveiller = numero == page_attendue || (arret_attendu && en_cours == 0);
    }
    if (reveiller) pret.notify_all();
  }
  // The worker's copies go on its own thread, alongside the others'. Gone
  // with the object that holds them: assigned an empty one, parts of them
  // stayed behind for the run's end to free.
  ouvriers[static_cast<std::size_t>(k)].reset();
}

// Sets the workers going from page `numero`, on a copy of the state as it
// stands (taken again only when a page in its turn may have changed it).
void PassePages::Etat::demarrer(int numero) {
  debut_depart = std::chrono::steady_clock::now();
  pesee.depart(projet.styles.dico_styles.size());
  std::shared_ptr<Instantane> nouvel;
  if (generation_instantane != generation) {
    nouvel = std::make_shared<Instantane>();
    copier_etat_durable(projet, page, nouvel->projet, nouvel->page);
    nouvel->journal = journal.size();  // only the run adds to them
    nouvel->journal_ecrits = journal_ecrits.size();
  }
  {
    std::lock_guard verrou(mutex);
    if (nouvel) {
      instantane = std::move(nouvel);
      generation_instantane = generation;
    }
    prochain = numero;
    limite = std::min(numero + avance, nombre);
    premiere_a_refaire = nombre;
    depart = numero;
    en_marche = true;
    choisir_reveils(endormis.size());
  }
  reveiller();
}

// Stops the workers and waits for the pages they are on.
void PassePages::Etat::arreter() {
  std::unique_lock verrou(mutex);
  en_marche = false;
  arret_attendu = true;
  pret.wait(verrou, [this] { return en_cours == 0; });
  arret_attendu = false;
}

// Drops the results from page `numero` on, putting back the text of every
// working copy they wrote: those pages are analysed again. A copy that
// cannot be put back is removed, so that its page's analysis fails and
// names it; so is a copy the analysis makes (its page is read in the site).
// The workers are stopped.
void PassePages::Etat::abandonner_depuis(int numero) {
  arreter();
  for (int i = numero; i < prochain; ++i) {
    const auto n = static_cast<std::size_t>(i);
    if (!prets[n]) continue;
    prets[n] = 0;
    if (!resultats[n]) continue;
    PageDifferee& d = resultats[n]->differee;
    if (d.page_ecrite) {
      const fiche_page& page = projet.pages.tableau_pages[n];
      const std::string& chemin = page.chemin_travail;
      if (!page.chemin_source.empty() || !ecrire_morceaux(chemin, {std::move(d.texte_lu)})) {
        std::error_code erreur;
        std::filesystem::remove(chemin, erreur);
      }
    }
    resultats[n].reset();
  }
  // Under the lock: stopped workers still read it, to tell whether every
  // page has been handed out and their copies may go.
  std::lock_guard verrou(mutex);
  prochain = numero;
}

namespace {

// The allocator's policy for the whole process, set as it loads.
// - Every worker frees and makes again, page after page, the room a page
//   takes: handed back to the system at once, it comes back page by page
//   through page faults, whose clearing of the address cache stops every
//   core the run uses. The allocator keeps up to 64 MB of free room.
// - Blocks from 128 KB up (a site's tables, the sheet's text, a large
//   page's pieces) were mapped and unmapped one by one, each unmapping
//   stopping every core in the same way. Setting the first rule late, at
//   the first analysis on many threads, also froze the allocator's own
//   raising of that bound: when that analysis came first, the sheet written
//   after it took 3 ms instead of 1.7 on eight cores. Such blocks now come
//   from the heap, up to 32 MB (the most the allocator takes). What a very
//   large page leaves is handed back after it (passe_page).
[[maybe_unused]] const bool tas_regle = [] {
#if defined(__GLIBC__)
  mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
  mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
#endif
  return true;
}();

}  // namespace

PassePages::PassePages(ProjetAnalyse& projet, PageAnalyse& page, int fils)
    : etat_(std::make_unique<Etat>(projet, page, fils)) {
  if (fils <= 1 || etat_->nombre < 2) return;
  Etat& e = *etat_;
  const auto n = static_cast<std::size_t>(e.nombre);
  const auto places = static_cast<std::size_t>(fils);
  e.actifs = fils;
  e.coeurs_partages = fils >= nombre_fils(0) && fils >= 6;
  e.resultats.resize(n);
  e.prets.assign(n, 0);
  e.ouvriers.reserve(places);
  e.reveils = std::make_unique<std::condition_variable[]>(places);
  e.endormis.assign(places, 0);
  e.a_reveiller.reserve(places);
  for (int k = 0; k < fils; ++k) e.ouvriers.push_back(std::make_unique<Ouvrier>());
  // Set going from the first page before the threads are made: each starts
  // on a page as soon as it runs, while the next is being made.
  e.demarrer(0);
  for (int k = 0; k < fils && e.equipe.lancer([&e, k] { e.boucle(k); }); ++k) ++e.lances;
  if (e.lances == 0) {
    // No thread to be had: every page is analysed in its turn.
    std::lock_guard verrou(e.mutex);
    e.en_marche = false;
  }
}

PassePages::~PassePages() {
  Etat& e = *etat_;
  if (e.lances == 0) return;
  // A run that stops early leaves no page written ahead of its turn.
  e.abandonner_depuis(e.pris);
  {
    std::lock_guard verrou(e.mutex);
    e.arret = true;
    e.choisir_reveils(e.endormis.size());
  }
  e.reveiller();
  e.equipe.attendre();
}

PageDifferee* PassePages::resultat(int numero, const std::function<void()>& attente) {
  Etat& e = *etat_;
  // The last page goes ahead too: what outlives a page in the page value
  // (the state carried to the next page, the run's flags and counters) is
  // taken with every page taken, and the rest is set afresh before any
  // page is analysed.
  if (e.lances == 0) return nullptr;
  const auto n = static_cast<std::size_t>(numero);
  bool en_marche = false;
  {
    std::lock_guard verrou(e.mutex);
    en_marche = e.en_marche;
  }
  if (!en_marche) {
    const bool retenu =
        e.projet.retenir_departs && e.pesee.attendre(e.projet.styles.dico_styles.size());
    if (e.pages_en_son_tour > 0 || retenu) {
      if (e.pages_en_son_tour > 0) --e.pages_en_son_tour;
      e.debut_page = std::chrono::steady_clock::now();
      return nullptr;
    }
    e.demarrer(numero);
  }
  {
    std::unique_lock verrou(e.mutex);
    e.page_attendue = numero;
    while (!e.prets[n]) {
      if (!attente) {
        e.pret.wait(verrou, [&] { return e.prets[n] != 0; });
        break;
      }
      if (e.pret.wait_for(verrou, std::chrono::milliseconds(40), [&] { return e.prets[n] != 0; }))
        break;
      verrou.unlock();
      attente();
      verrou.lock();
    }
    e.page_attendue = -1;
  }
  if (numero == e.depart) e.pesee.premiere_page(secondes_depuis(e.debut_depart));
  ResultatPage* r = e.resultats[n].get();
  if (r && !r->differee.a_refaire && r->reporte_debut == extraire_reporte(e.page) &&
      cles_toujours_absentes(e.projet.styles, e.page.format.selecteurs_classes,
                             r->differee.styles) &&
      classes_toujours_lues(e.projet, e.page, r->differee.classes) &&
      feuilles_toujours_neuves(e.projet, r->differee) &&
      ecrire_feuilles_neuves(e.projet, r->differee)) {
    e.echecs_d_entree = 0;
    e.pesee.prise();
    int ajoutees = 0;
    {
      std::lock_guard verrou(e.mutex);
      const int limite = std::min({std::max(e.limite, numero + 1 + e.avance), e.nombre,
                                   e.premiere_a_refaire + 1});
      ajoutees = limite - e.limite;
      e.limite = limite;
      // No more than may analyse pages: a worker woken for none would only
      // take a core from one that does.
      const int libres = std::min(ajoutees, e.actifs - e.en_cours);
      if (libres > 0) e.choisir_reveils(static_cast<std::size_t>(libres));
    }
    e.reveiller();
    return &r->differee;
  }
  // The pages after it were analysed against a state this page may change.
  const bool entree = numero == e.depart;
  const auto abandon = std::chrono::steady_clock::now();
  e.abandonner_depuis(numero);
  e.pesee.abandon(secondes_depuis(abandon));
  e.debut_page = std::chrono::steady_clock::now();
  if (entree) {
    // Pages that need their turn one after another: wait before going
    // ahead again, longer each time.
    e.pages_en_son_tour = std::min(1 << std::min(e.echecs_d_entree, 6), 64);
    ++e.echecs_d_entree;
  }
  return nullptr;
}

bool PassePages::prendre(int numero) {
  Etat& e = *etat_;
  const auto n = static_cast<std::size_t>(numero);
  ResultatPage& r = *e.resultats[n];
  PageDifferee& d = r.differee;
  ProjetAnalyse& projet = e.projet;
  PageAnalyse& page = e.page;
  e.pris = numero + 1;
  {
    std::lock_guard verrou(e.mutex);
    e.prets[n] = 0;  // taken: nothing to put back
  }
  // Its class rules go in first, as its style blocks came before its
  // styles were made (a new style's name avoids the classes).
  // So do the sheets it read first that no page before it read (their
  // copies are written already).
  RegistreSelecteurs& classes = page.format.selecteurs_classes;
  EcritsPage ecrits{std::move(d.classes_ecrites), std::move(d.classes.classes_des_pages), {}};
  for (FeuilleNeuve& neuve : d.feuilles)
    if (!projet.feuilles_liees.feuilles.contains(neuve.cle))
      ecrits.feuilles.emplace_back(std::move(neuve.cle), std::move(neuve.feuille));
  enregistrer_ecrits(ecrits, classes, projet);
  std::vector<StyleRejoue> creees;
  std::vector<std::string> reelles = rejouer_operations(
      projet.styles, d.styles,
      [&classes](const std::string& selecteur) { return classes.contient(selecteur); }, &creees);
  // The page's texts name its new styles by provisional keys.
  remplacer_cles(r.fiche.styles_de_page, reelles);
  fiche_page& fiche = projet.pages.tableau_pages[n];
  fiche = std::move(r.fiche);
  for (LigneRapportPage& ligne : d.lignes) rapporter_ligne(page, std::move(ligne));
  if (d.limite_depassee) page.passe.limite_depassee_site = true;
  appliquer_reporte(r.reporte_fin, page);
  std::int32_t& dernier = page.texte_runs.dernier_numero_element;
  dernier = std::max(dernier, r.dernier_numero_element);
  // The preview copy's name depends on the copies of the pages before it:
  // chosen, and the copy written, here.
  remplacer_cles(d.sortie_apercu, reelles);
  const bool ok =
      !d.ecrire_apercu || ecrire_sortie_page(projet, page, numero, d.sortie_apercu, true);
  // The rest goes to the workers, the result's making undone there too.
  Finition f{numero,
             std::move(e.resultats[n]),
             std::move(reelles),
             &fiche.trace_page,
             d.ecrire ? fiche.chemin_travail : std::string(),
             fiche.droits_copie};
  {
    // The workers add the styles it created to their copies before their
    // next page, so that the pages after it find them instead of making
    // them again.
    std::lock_guard verrou(e.mutex);
    const int ouvrier = f.resultat->ouvrier;
    e.finitions.push_back(std::move(f));
    for (StyleRejoue& cree : creees) e.journal.push_back(std::move(cree));
    if (!ecrits.vide()) e.journal_ecrits.push_back(std::move(ecrits));
    // Its worker finishes it, woken if it waits.
    e.choisir_reveil(ouvrier);
    e.regler_actifs(d.styles.operations.size());
  }
  e.reveiller();
  return ok;
}

int PassePages::finir() {
  Etat& e = *etat_;
  if (e.lances == 0) return -1;
  std::unique_lock verrou(e.mutex);
  while (e.finir_une(verrou)) {
  }
  e.pret.wait(verrou, [&e] { return e.finitions.empty() && e.finitions_en_cours == 0; });
  return e.echec_finition;
}

std::size_t PassePages::executer(std::size_t nombre,
                                 const std::function<bool(std::size_t)>& tache) {
  Etat& e = *etat_;
  // One task alone is done here, without waking anyone.
  if (e.lances == 0 || nombre <= 1) {
    std::size_t en_echec = nombre;
    for (std::size_t i = 0; i < nombre; ++i)
      if (!faire(tache, i)) en_echec = std::min(en_echec, i);
    return en_echec;
  }
  std::unique_lock verrou(e.mutex);
  e.tache = &tache;
  e.taches = nombre;
  e.tache_suivante = 0;
  e.taches_faites = 0;
  e.tache_en_echec = nombre;
  e.choisir_reveils(e.endormis.size());
  verrou.unlock();
  e.reveiller();
  verrou.lock();
  while (e.faire_tache(verrou)) {
  }
  e.pret.wait(verrou, [&e] { return e.taches_faites == e.taches; });
  e.tache = nullptr;
  e.taches = 0;
  return e.tache_en_echec;
}

int PassePages::page_non_ecrite() {
  Etat& e = *etat_;
  if (e.lances == 0) return -1;
  std::lock_guard verrou(e.mutex);
  return e.echec_finition;
}

void PassePages::apres_page_en_son_tour(int numero) {
  Etat& e = *etat_;
  if (e.lances == 0) return;
  e.pris = numero + 1;
  e.pesee.page_en_son_tour(secondes_depuis(e.debut_page));
  std::lock_guard verrou(e.mutex);
  ++e.generation;
}

}  // namespace cassora
