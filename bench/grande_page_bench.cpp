// One very large page against a 1 MB page of the same shape: the whole road
// (scan, copy, analysis with the program's page services, save as plain
// HTML) of a site holding that one page, in a child process of its own, so
// that its memory can be read. Counters: seconds and MB of peak memory per
// MB of HTML for both pages (memory above what a site of one tiny page
// takes), and their ratios, large over small (goal: 2 at most for both).
//
// The save is measured on its own as well: the child resets its peak
// resident memory once the analysis is done (the freed memory handed back
// to the system first) and reads it again after the save. `save_MB_per_MB`
// is what the save needs above what the process held before it, per MB of
// the page (goal: 4 at most); `analysis_MB_per_MB` the same for the scan,
// copy and analysis, above the tiny site's whole road; `save_s` the save's
// seconds.
//
// The large page has 100 MB by default; set CASSORA_BENCH_PAGE_MO for
// another size. Its colours are taken among 20,000 values, so that it holds
// many distinct formattings, as long pages written by hand do.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "moteur_neuf.h"
#include "site/core/analyse_programme.h"
#include "site/core/pages.h"
#include "site/core/sauvegarde_site.h"
#include "site/core/scan_site.h"
#include "site/core/traitement_site.h"
#include "site_genere.h"

namespace {

using namespace cassora;
namespace fs = std::filesystem;

struct Mesure {
  double secondes = 0;
  double mo_pic = 0;         // peak resident memory of the child, MB
  double mo_pic_analyse = 0;  // peak resident memory up to the save, MB
  double mo_avant_save = 0;  // resident memory once the analysis was done, MB
  double mo_pic_save = 0;    // peak resident memory during the save, MB
  double secondes_save = 0;
};

// A line "Nom:   1234 kB" of /proc/self/status, in MB; 0 when missing.
double ligne_statut_mo(const char* nom) {
  std::ifstream statut("/proc/self/status");
  std::string ligne;
  const std::string cle = std::string(nom) + ":";
  while (std::getline(statut, ligne))
    if (ligne.rfind(cle, 0) == 0) return std::atof(ligne.c_str() + cle.size()) / 1024.0;
  return 0;
}

// The road of the site `site`, in a child process; failure ends the run.
Mesure mesurer(const fs::path& site, const fs::path& scratch, benchmark::State& state) {
  fs::remove_all(scratch);
  fs::create_directories(scratch);
  int tube[2];
  if (pipe(tube) != 0) state.SkipWithError("no pipe");
  // The child starts from this process's memory: the free room its
  // allocator keeps goes back first, or the child's road would reuse it
  // unseen.
  malloc_trim(0);
  QElapsedTimer chrono;
  chrono.start();
  const pid_t enfant = fork();
  if (enfant == 0) {
    close(tube[0]);
    bench::vider_moteur();
    EtatProjet& projet = etat_projet();
    projet.dossier_site = site.generic_string() + "/";
    projet.dossier_travail = (scratch / "tempcassora").generic_string();
    projet.convertir_xhtml = false;
    bool ok = scanner_site() && verifier_ancien_projet() && copier_et_analyser_site();
    Mesure m;
    if (ok) {
      m.mo_pic_analyse = ligne_statut_mo("VmHWM");
      malloc_trim(0);
      m.mo_avant_save = ligne_statut_mo("VmRSS");
      // From here VmHWM is the save's peak (Linux 4.0 and later).
      std::ofstream("/proc/self/clear_refs") << "5";
      QElapsedTimer chrono_save;
      chrono_save.start();
      ok = static_cast<bool>(
          enregistrer_site(options_sauvegarde_projet((scratch / "sortie").generic_string())));
      m.secondes_save = static_cast<double>(chrono_save.nsecsElapsed()) / 1e9;
      m.mo_pic_save = ligne_statut_mo("VmHWM");
    }
    const bool ecrit = write(tube[1], &m, sizeof m) == static_cast<ssize_t>(sizeof m);
    _exit(ok && ecrit ? 0 : 1);
  }
  close(tube[1]);
  Mesure m;
  if (read(tube[0], &m, sizeof m) != static_cast<ssize_t>(sizeof m)) m = Mesure{};
  close(tube[0]);
  int statut = 0;
  rusage usage{};
  wait4(enfant, &statut, 0, &usage);
  m.secondes = static_cast<double>(chrono.nsecsElapsed()) / 1e9;
  // The reset above may hide the analysis's peak from the system's figure.
  m.mo_pic = std::max({static_cast<double>(usage.ru_maxrss) / 1024.0, m.mo_pic_analyse,
                       m.mo_pic_save});
  if (!WIFEXITED(statut) || WEXITSTATUS(statut) != 0) state.SkipWithError("the road failed");
  fs::remove_all(scratch);
  return m;
}

// A site folder holding one page of about `mo` MB; its exact size in MB.
fs::path site_une_page(const fs::path& racine, const char* nom, double mo, double& taille) {
  const fs::path site = racine / nom;
  fs::create_directories(site);
  const std::string page = bench::generer_page(static_cast<std::size_t>(mo * 1024 * 1024), 1, 20000);
  std::ofstream(site / "index.htm", std::ios::binary) << page;
  taille = static_cast<double>(page.size()) / (1024.0 * 1024.0);
  return site;
}

void BM_GrandePage(benchmark::State& state) {
  double grande = 100;
  if (const char* valeur = std::getenv("CASSORA_BENCH_PAGE_MO"))
    if (std::atof(valeur) > 0) grande = std::atof(valeur);
  QTemporaryDir dossier;
  const fs::path racine(dossier.path().toStdString());
  const fs::path scratch = racine / "scratch";
  const fs::path minuscule = racine / "minuscule";
  fs::create_directories(minuscule);
  std::ofstream(minuscule / "index.htm")
      << "<html><head><title>t</title></head><body><p>texte</p></body></html>\n";
  double mo1 = 1, mog = grande;
  const fs::path petite = site_une_page(racine, "petite", 1, mo1);
  const fs::path grosse = site_une_page(racine, "grande", grande, mog);

  Mesure base, m1, mg;
  for (auto _ : state) {
    base = mesurer(minuscule, scratch, state);
    m1 = mesurer(petite, scratch, state);
    mg = mesurer(grosse, scratch, state);
    state.SetIterationTime(mg.secondes);
  }
  const double s1 = m1.secondes / mo1, sg = mg.secondes / mog;
  const double mem1 = (m1.mo_pic - base.mo_pic) / mo1, memg = (mg.mo_pic - base.mo_pic) / mog;
  state.counters["s_per_MB_1MB"] = s1;
  state.counters["s_per_MB_large"] = sg;
  state.counters["MB_per_MB_1MB"] = mem1;
  state.counters["MB_per_MB_large"] = memg;
  state.counters["ratio_time"] = s1 > 0 ? sg / s1 : 0;
  state.counters["ratio_memory"] = mem1 > 0 ? memg / mem1 : 0;
  // The large page's save on its own, and its analysis.
  state.counters["page_MB"] = mog;
  state.counters["save_s"] = mg.secondes_save;
  state.counters["save_MB_per_MB"] = (mg.mo_pic_save - mg.mo_avant_save) / mog;
  state.counters["analysis_MB_per_MB"] = (mg.mo_pic_analyse - base.mo_pic) / mog;
}
BENCHMARK(BM_GrandePage)->Iterations(1)->Unit(benchmark::kSecond)->UseManualTime();

}  // namespace
