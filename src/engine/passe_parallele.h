// The pages of an analysis run, analysed ahead of their turn on a pool of
// workers and taken in page order.
//
// A page's pass reads what the pages before it left: the styles they
// created (numbered by first use), the class rules of their style blocks,
// the linked sheets and placeholders met first on them, the state a page
// carries into the next. So the workers analyse pages ahead of their turn
// against copies of the project's state as it stood when they were set
// going (each adds to its copy, before its next page, the styles, class
// rules and sheets the pages taken since have created or read), and hand
// back, per page, what the pass would have done (PageDifferee: report rows,
// credits, the styles it created under provisional keys, the class rules
// it wrote, the sheets it read first, the page's record; the working copy
// is written, its text kept, unless it names provisional keys). The run takes the pages in
// order: a page's result is taken when the pages before it left the state
// it was analysed against as it was, but for styles it did not look for:
// its credits are made and its new styles found or created in page order;
// a worker then puts its texts under their real names and writes them,
// while the run takes the pages after it. The class rules its style
// blocks wrote are kept the same way and registered in its turn, when the
// class rules read there are still those its pass read; so are the sheets
// it read first, when no page before it read them otherwise (their copies
// are written then). Otherwise (it looked up a key a page before it has
// since given a style, it read a class rule a page before it has since
// changed, it met a placeholder not met yet, it changed another run-long
// state, or the state carried
// from the page before differs) its working copy is put back and the page
// is analysed again in its turn, on the project's own state,
// exactly as a run on one thread would, and the workers start again after
// it. So numbering, volumes, registry order, report rows and every written
// byte are those of a run on one thread.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

namespace cassora {

struct PageAnalyse;
struct PageDifferee;
struct ProjetAnalyse;

// Threads for work spread over the cores (the analysis's pages, the save's
// pages and Tidy runs): `demandes` when positive, else one per core the
// program may run on.
int nombre_fils(int demandes);

// Threads for `nombre` tasks (pages, files): nombre_fils(demandes), but no
// more than the shares of `par_fil` tasks they make, and one below two
// shares.
int fils_pour_taches(int demandes, std::size_t nombre, std::size_t par_fil);

// Runs `tache(i)` for i from 0 to `nombre` - 1 on one thread per core, or on
// `fils` threads when positive (this one alone below `par_fil` tasks per
// thread); a task answers false when it failed. Once one failed, the tasks
// after it are not started. Answers the lowest index that failed, or
// `nombre`.
std::size_t executer_en_parallele(std::size_t nombre, std::size_t par_fil,
                                  const std::function<bool(std::size_t)>& tache, int fils = 0);

// Runs `a` on another thread while this one runs `b` (both here, one after
// the other, when no thread is to be had); returns once both are done, and
// then throws what either threw (a's first).
void faire_ensemble(const std::function<void()>& a, const std::function<void()>& b);

// When the workers go ahead again after a drop: a page they analysed had
// to be analysed again in its turn, and the pages after it were dropped.
// A start copies the state for the workers and waits for its first page;
// a drop waits for the pages under way and puts back the copies they
// wrote. Both grow with the registry: with thousands of styles a start
// costs the time of tens of pages. A start dropped before the pages it let
// go ahead spared the calling thread what it cost did not pay for itself.
// After two such starts in a row the pages stay in their turn until the
// next start would cost an eighth of their time at most (its cost taken to
// grow with the registry), twice as long after each further one. A site
// whose every page changes what the pages after it read (a linked sheet of
// its own in each page, say) then runs nearly all in the pages' turns, as
// on one thread, instead of paying a start every few pages; a site whose
// pages go ahead after one early drop goes ahead as before. Times are in
// seconds, measured by the caller.
class PeseeDeparts {
 public:
  explicit PeseeDeparts(int fils) : fils_(fils) {}
  // The workers are set going; the registry holds `styles` styles.
  void depart(std::size_t styles);
  // The start's first page is there, `secondes` after it began.
  void premiere_page(double secondes) { cout_ = secondes; }
  // A page was taken ahead.
  void prise() { ++pris_; }
  // A page is to be analysed again in its turn; the drop took `secondes`.
  void abandon(double secondes);
  // A page was analysed in its turn, in `secondes`.
  void page_en_son_tour(double secondes);
  // True while a start now would not pay for itself: the next page is
  // analysed in its turn.
  bool attendre(std::size_t styles) const;

 private:
  int fils_;
  double cout_ = 0;        // the last start, and its drop
  double duree_page_ = 0;  // mean time of a page in its turn; 0: none yet
  std::size_t styles_au_depart_ = 0;
  int pris_ = 0;                 // pages taken ahead since the last start
  int pris_avant_abandon_ = -1;  // set by a drop, weighed after its page
  int non_rentables_ = 0;        // starts in a row that did not pay for themselves
  int en_son_tour_ = 0;          // pages in their turn since the last drop
};

class PassePages {
 public:
  // The run's pages on `fils` threads (1: every page in its turn, on the
  // calling thread), set going at once from the first page: the project's
  // state must be the one the first page's pass starts from. The values
  // must outlive the object; a worker is given a page's record as it stands
  // when it takes the page (a page's pass reads no other page's record).
  PassePages(ProjetAnalyse& projet, PageAnalyse& page, int fils);
  ~PassePages();
  PassePages(const PassePages&) = delete;
  PassePages& operator=(const PassePages&) = delete;

  // The result of page `numero` analysed ahead of its turn, to be taken in
  // its turn (pages are asked for in order); null when the page is to be
  // analysed in its turn. Waits for the page if need be, calling `attente`
  // now and then.
  PageDifferee* resultat(int numero, const std::function<void()>& attente);

  // Takes the result into the project: rows, credits, the page's record and
  // trace, the state carried to the next page, the written files (the
  // working copy, when it names provisional keys, is written after, by a
  // worker: see finir()). False when a file could not be written.
  bool prendre(int numero);

  // The page was analysed in its turn: the state the workers copy may have
  // changed.
  void apres_page_en_son_tour(int numero);

  // Once every page is taken: runs `tache(i)` for every i from 0 to
  // `nombre` - 1 on the workers and the calling thread (on the calling
  // thread alone without workers); a task failed when it answers false or
  // throws. Answers the lowest index that failed, or `nombre`, once every
  // task is done.
  std::size_t executer(std::size_t nombre, const std::function<bool(std::size_t)>& tache);

  // A page taken whose texts name provisional keys is written by a worker
  // after its turn. The lowest such page whose working copy could not be
  // written so far (-1: none); finir() first waits for every page taken to
  // be done with.
  int page_non_ecrite();
  int finir();

 private:
  struct Etat;
  std::unique_ptr<Etat> etat_;
};

}  // namespace cassora
