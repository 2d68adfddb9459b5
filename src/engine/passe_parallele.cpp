// Pages analysed ahead of their turn on workers. See passe_parallele.h.
#include "engine/passe_parallele.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/fenetres_moteur.h"
#include "engine/page_analyse.h"
#include "engine/passe_page.h"
#include "engine/projet_analyse.h"
#include "engine/substitution_images.h"

namespace cassora {

int fils_analyse(int demandes) {
  if (demandes > 0) return demandes;
  const unsigned coeurs = std::thread::hardware_concurrency();
  return coeurs == 0 ? 1 : static_cast<int>(coeurs);
}

namespace {

bool ecrire_texte_fichier(const std::string& chemin, const std::string& texte) {
  std::ofstream sortie(std::filesystem::path(chemin), std::ios::binary | std::ios::trunc);
  if (!sortie) return false;
  sortie.write(texte.data(), static_cast<std::streamsize>(texte.size()));
  sortie.close();
  return !sortie.fail();
}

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
  vers.familles = de.familles;
  vers.valeurs_css = de.valeurs_css;
  vers.regles_css = de.regles_css;
  vers.regles_css.tailles_lues.clear();  // points into the page value; every reading empties it
  vers.feuilles_liees = de.feuilles_liees;
  vers.ancien_projet = de.ancien_projet;
  vers.substitution = de.substitution;
  vers.preferences = de.preferences;
  page_vers = page_de;
  page_vers.differee = nullptr;
  // The scan's placeholder hook works on the values it was installed for.
  if (page_de.balayage.remplacer_par_image)
    installer_dessin_images(vers, page_vers, vers.substitution.dessiner_image);
}

// True when a page's pass on the copies left unchanged what it must not
// change on a page analysed ahead of its turn (credits aside, which are
// noted). The scratch states (the value vocabulary's shorthand split, the
// rule reader's sizes of the reading in hand) are not compared: every
// reading starts them afresh.
bool meme_etat_durable(const ProjetAnalyse& a, const PageAnalyse& page_a,
                       const ProjetAnalyse& b, const PageAnalyse& page_b) {
  const EtatStyles& sa = a.styles;
  const EtatStyles& sb = b.styles;
  return a.projet == b.projet && sa.dico_styles.size() == sb.dico_styles.size() &&
         sa.dico_signatures.size() == sb.dico_signatures.size() &&
         sa.radical_nom_style == sb.radical_nom_style && sa.noms_interface == sb.noms_interface &&
         sa.cle_style_principal == sb.cle_style_principal &&
         sa.volume_total == sb.volume_total && a.familles == b.familles &&
         a.regles_css.classes_gardees == b.regles_css.classes_gardees &&
         a.feuilles_liees == b.feuilles_liees && a.ancien_projet == b.ancien_projet &&
         a.substitution.dico_images_substitution == b.substitution.dico_images_substitution &&
         page_a.format.selecteurs_classes == page_b.format.selecteurs_classes;
}

// ---- Workers -----------------------------------------------------------------

// Threads that run one task each, all at once, until all have ended.
class Equipe {
 public:
  explicit Equipe(int nombre) {
    for (int k = 0; k < nombre; ++k) fils_.emplace_back([this, k] { boucle(k); });
  }
  ~Equipe() {
    {
      std::lock_guard verrou(mutex_);
      arret_ = true;
    }
    reveil_.notify_all();
    for (auto& f : fils_) f.join();
  }
  int taille() const { return static_cast<int>(fils_.size()); }

  // Runs tache(k) on every thread k; returns when all have ended, calling
  // `attente` now and then meanwhile.
  void executer(const std::function<void(int)>& tache, const std::function<void()>& attente) {
    {
      std::lock_guard verrou(mutex_);
      tache_ = &tache;
      restants_ = taille();
      ++tour_;
    }
    reveil_.notify_all();
    std::unique_lock verrou(mutex_);
    while (restants_ > 0) {
      if (!attente) {
        fini_.wait(verrou, [this] { return restants_ == 0; });
        break;
      }
      if (fini_.wait_for(verrou, std::chrono::milliseconds(40), [this] { return restants_ == 0; }))
        break;
      verrou.unlock();
      attente();
      verrou.lock();
    }
    tache_ = nullptr;
  }

 private:
  void boucle(int k) {
    std::uint64_t vu = 0;
    for (;;) {
      const std::function<void(int)>* tache = nullptr;
      {
        std::unique_lock verrou(mutex_);
        reveil_.wait(verrou, [&] { return arret_ || tour_ != vu; });
        if (arret_) return;
        vu = tour_;
        tache = tache_;
      }
      (*tache)(k);
      {
        std::lock_guard verrou(mutex_);
        if (--restants_ == 0) fini_.notify_all();
      }
    }
  }

  std::vector<std::thread> fils_;
  std::mutex mutex_;
  std::condition_variable reveil_, fini_;
  const std::function<void(int)>* tache_ = nullptr;
  std::uint64_t tour_ = 0;
  int restants_ = 0;
  bool arret_ = false;
};

// A worker's copies of the state, kept from batch to batch while the
// project's state does not change.
struct Ouvrier {
  ProjetAnalyse projet;
  PageAnalyse page;
  std::uint64_t generation = std::numeric_limits<std::uint64_t>::max();
};

struct ResultatPage {
  PageDifferee differee;
  fiche_page fiche;  // the page's record after its pass
  EtatReporte reporte_debut;
  EtatReporte reporte_fin;
  // The highest element number the page's markers reached (the run keeps
  // the highest of all pages).
  std::int32_t dernier_numero_element = 0;
};

}  // namespace

struct PassePages::Etat {
  ProjetAnalyse& projet;
  PageAnalyse& page;
  std::unique_ptr<Equipe> equipe;
  std::vector<Ouvrier> ouvriers;
  // The state the workers' copies must match; grows whenever a page is
  // analysed in its turn.
  std::uint64_t generation = 0;
  // The batch analysed ahead: pages [debut, fin).
  int debut = 0, fin = 0;
  // Pages taken so far, ahead or in their turn.
  int pris = 0;
  std::vector<ResultatPage> resultats;
  // Size of the next batch, and pages still to be analysed in their turn
  // before the next batch (after batches whose first page failed).
  int taille_lot = 0;
  int pages_en_son_tour = 0;
  int echecs_d_entree = 0;

  Etat(ProjetAnalyse& p, PageAnalyse& a) : projet(p), page(a) {}

  void analyser_lot(int premier, int nombre, const std::function<void()>& attente);
  void abandonner_depuis(int numero);
  void analyser_en_avance(Ouvrier& ouvrier, int numero, ResultatPage& r);
};

void PassePages::Etat::analyser_en_avance(Ouvrier& ouvrier, int numero, ResultatPage& r) {
  ProjetAnalyse& p = ouvrier.projet;
  PageAnalyse& a = ouvrier.page;
  const auto n = static_cast<std::size_t>(numero);
  p.pages.tableau_pages[n] = projet.pages.tableau_pages[n];
  p.styles.differes = &r.differee.styles;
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
  a.differee = nullptr;
  p.styles.differes = nullptr;
  // A failure is met again, and reported, in the page's turn.
  if (!ok || r.differee.styles.creation_refusee) r.differee.a_refaire = true;
  fiche_page& fiche = p.pages.tableau_pages[n];
  fiche.trace_page = a.texte_runs.trace_elements;
  r.fiche = fiche;
  r.reporte_fin = extraire_reporte(a);
  r.dernier_numero_element = a.texte_runs.dernier_numero_element;
  if (!meme_etat_durable(p, a, projet, page)) {
    r.differee.a_refaire = true;
    copier_etat_durable(projet, page, p, a);
  }
}

void PassePages::Etat::analyser_lot(int premier, int nombre, const std::function<void()>& attente) {
  debut = premier;
  fin = premier + nombre;
  resultats.clear();
  resultats.resize(static_cast<std::size_t>(nombre));
  std::atomic<int> suivant{premier};
  const std::uint64_t g = generation;
  const std::function<void(int)> tache = [&](int k) {
    Ouvrier& ouvrier = ouvriers[static_cast<std::size_t>(k)];
    if (ouvrier.generation != g) {
      copier_etat_durable(projet, page, ouvrier.projet, ouvrier.page);
      ouvrier.generation = g;
    }
    for (int i = suivant++; i < fin; i = suivant++)
      analyser_en_avance(ouvrier, i, resultats[static_cast<std::size_t>(i - premier)]);
  };
  equipe->executer(tache, attente);
}

// Drops the results of the batch from page `numero` on, putting back the
// text of every working copy they wrote: those pages are analysed again,
// in their turn or in a new batch. A copy that cannot be put back is
// removed, so that its page's analysis fails and names it.
void PassePages::Etat::abandonner_depuis(int numero) {
  for (int i = std::max(numero, debut); i < fin; ++i) {
    const PageDifferee& d = resultats[static_cast<std::size_t>(i - debut)].differee;
    if (!d.page_ecrite) continue;
    const std::string& chemin = projet.pages.tableau_pages[static_cast<std::size_t>(i)].chemin_travail;
    if (!ecrire_texte_fichier(chemin, d.texte_lu)) {
      std::error_code erreur;
      std::filesystem::remove(chemin, erreur);
    }
  }
  fin = std::max(std::min(fin, numero), debut);
}

PassePages::PassePages(ProjetAnalyse& projet, PageAnalyse& page, int fils)
    : etat_(std::make_unique<Etat>(projet, page)) {
  if (fils <= 1) return;
  etat_->equipe = std::make_unique<Equipe>(fils);
  etat_->ouvriers.resize(static_cast<std::size_t>(fils));
  for (Ouvrier& o : etat_->ouvriers) o.projet.pages = projet.pages;
  etat_->taille_lot = fils;
}

PassePages::~PassePages() {
  // A run that stops early leaves no page written ahead of its turn.
  if (etat_->equipe) etat_->abandonner_depuis(etat_->pris);
}

PageDifferee* PassePages::resultat(int numero, const std::function<void()>& attente) {
  Etat& e = *etat_;
  if (!e.equipe) return nullptr;
  const int nombre = e.projet.pages.nombre_pages();
  // The last page is analysed in its turn, so that the page value ends the
  // run as a run on one thread leaves it.
  if (numero >= nombre - 1) return nullptr;
  if (numero < e.debut || numero >= e.fin) {
    if (e.pages_en_son_tour > 0) {
      --e.pages_en_son_tour;
      return nullptr;
    }
    const int taille = std::min(e.taille_lot, nombre - 1 - numero);
    e.analyser_lot(numero, taille, attente);
  }
  ResultatPage& r = e.resultats[static_cast<std::size_t>(numero - e.debut)];
  const bool bon = !r.differee.a_refaire && r.reporte_debut == extraire_reporte(e.page);
  if (bon) {
    if (numero + 1 == e.fin) {
      e.echecs_d_entree = 0;
      e.taille_lot = std::min(e.taille_lot * 2, 8 * e.equipe->taille());
    }
    return &r.differee;
  }
  // The rest of the batch was analysed against a state this page may change.
  const bool entree = numero == e.debut;
  e.abandonner_depuis(numero);
  if (entree) {
    // Pages that need their turn one after another: wait before the next
    // batch, longer each time.
    e.pages_en_son_tour = std::min(1 << std::min(e.echecs_d_entree, 6), 64);
    ++e.echecs_d_entree;
    e.taille_lot = e.equipe->taille();
  } else {
    e.taille_lot = std::max(e.equipe->taille(), numero - e.debut);
  }
  return nullptr;
}

bool PassePages::prendre(int numero) {
  Etat& e = *etat_;
  ResultatPage& r = e.resultats[static_cast<std::size_t>(numero - e.debut)];
  PageDifferee& d = r.differee;
  e.pris = numero + 1;
  ProjetAnalyse& projet = e.projet;
  PageAnalyse& page = e.page;
  projet.pages.tableau_pages[static_cast<std::size_t>(numero)] = std::move(r.fiche);
  for (LigneRapportPage& ligne : d.lignes) rapporter_ligne(page, std::move(ligne));
  crediter_differes(projet.styles, d.styles.credits);
  if (d.limite_depassee) page.passe.limite_depassee_site = true;
  appliquer_reporte(r.reporte_fin, page);
  std::int32_t& dernier = page.texte_runs.dernier_numero_element;
  dernier = std::max(dernier, r.dernier_numero_element);
  if (d.ecrire_apercu && !ecrire_sortie_page(projet, page, numero, d.sortie_apercu, true))
    return false;
  return true;
}

void PassePages::apres_page_en_son_tour(int numero) {
  Etat& e = *etat_;
  if (!e.equipe) return;
  e.pris = numero + 1;
  ++e.generation;
  if (numero >= e.debut && numero < e.fin) e.abandonner_depuis(numero + 1);
}

}  // namespace cassora
