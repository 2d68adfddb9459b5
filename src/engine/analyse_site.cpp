// The site analysis run. See analyse_site.h.
#include "engine/analyse_site.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <functional>
#include <span>

#include "app/core/textes.h"
#include "engine/balayage.h"
#include "engine/fenetres_moteur.h"
#include "engine/format.h"
#include "engine/page_analyse.h"
#include "engine/passe_page.h"
#include "engine/passe_parallele.h"
#include "engine/projet_analyse.h"
#include "engine/reecriture_pages.h"
#include "engine/substitution_images.h"
#include "engine/texte_runs.h"
#include "styles/feuille_de_style.h"
#include "styles/style.h"

namespace cassora {

namespace {

QString texte_pourcentage(int p) { return QString::number(p) + QLatin1Char('%'); }

// "File 3/12".
QString titre_page(std::int64_t numero, std::int64_t nombre) {
  return texte_langue(454) + QString::number(numero) + QLatin1Char('/') + QString::number(nombre);
}

QString depuis_octets(const std::string& texte) {
  return QFile::decodeName(QByteArray::fromStdString(texte));
}

// Runs `etape(debut, fin)` over [0, nombre) in slices of `tranche`, shared
// with the run's workers. A slice that throws (out of memory) fails, and is
// done again, with the rest, on this thread, where the failure may say so.
void par_tranches(PassePages& passe, std::size_t nombre, std::size_t tranche,
                  const std::function<void(std::size_t, std::size_t)>& etape) {
  tranche = std::max<std::size_t>(tranche, 1);
  const std::size_t tranches = (nombre + tranche - 1) / tranche;
  const std::size_t echec = passe.executer(tranches, [&](std::size_t t) {
    etape(t * tranche, std::min(nombre, (t + 1) * tranche));
    return true;
  });
  if (echec < tranches) etape(echec * tranche, nombre);
}

// Sets every style's page map from the pages' style lists: the maps are set
// all "0" in runs of styles, then the pages are marked in runs of their own,
// both shared with the run's workers (a site of many pages and many styles
// fills and marks millions of places). A slice is about a megabyte of maps
// (filling is quick: waking the workers for less costs more than it
// saves), or 64 KB of lists (each entry is looked up). `fiches`: the
// registry's records in its order, of which the names and volumes are read
// and the maps alone written.
void marquer_presence_pages(PassePages& passe, std::vector<style*> fiches,
                            std::span<const std::string_view> listes) {
  const PresencePages presence(std::move(fiches), listes.size());
  const std::size_t pages = std::max<std::size_t>(listes.size(), 1);
  par_tranches(passe, presence.nombre_styles(), (std::size_t{1} << 20) / pages,
               [&](std::size_t debut, std::size_t fin) { presence.remplir(debut, fin); });
  std::size_t octets_listes = 0;
  for (const std::string_view liste : listes) octets_listes += liste.size();
  const std::size_t octets_par_page = std::max<std::size_t>(octets_listes / pages, 1);
  par_tranches(passe, listes.size(), 64 * 1024 / octets_par_page,
               [&](std::size_t debut, std::size_t fin) { presence.marquer(listes, debut, fin); });
}

// The page maps of the run's styles, made on another thread, and the
// preview sheet in the work folder's style-sheet folder, written on this
// one from the start: it takes the longer, and a thread woken while the
// workers let their copies go waited half a millisecond for a core.
// - The sheet and its bookkeeping read and write nothing of the maps, which
//   the marks alone write, each in a place of its own, nor the records'
//   names and volumes; it sets the run's volume_total.
// - The maps' making reads not the registry, whose order the sheet's
//   families change, but its records as they stood.
ResultatEcriture finir_styles(PassePages& passe, ProjetAnalyse& projet) {
  std::vector<std::string_view> styles_de_page;
  styles_de_page.reserve(projet.pages.tableau_pages.size());
  for (const auto& page : projet.pages.tableau_pages) styles_de_page.push_back(page.styles_de_page);

  const QString travail = depuis_octets(projet.projet.dossier_travail);
  const QString dossier_css = depuis_octets(projet.projet.nom_dossier_css);
  QDir(travail).mkpath(dossier_css);
  std::vector<style*> fiches = fiches_en_ordre(projet.styles);
  ResultatEcriture feuille;
  faire_ensemble([&] { marquer_presence_pages(passe, std::move(fiches), styles_de_page); },
                 [&] {
                   feuille =
                       ecrire_feuille_de_style(projet.styles, projet.familles, FormeFeuille::apercu,
                                               travail, dossier_css, faire_ensemble);
                 });
  return feuille;
}

}  // namespace

int pourcentage_pages(std::int64_t pages_faites, std::int64_t nombre) noexcept {
  if (nombre <= 0) return 0;
  const std::int64_t produit = pages_faites * 100;
  std::int64_t quotient = produit / nombre;
  const std::int64_t reste2 = (produit % nombre) * 2;
  if (reste2 > nombre || (reste2 == nombre && quotient % 2 != 0)) ++quotient;
  return static_cast<int>(quotient);
}

std::atomic<int>& erreur_ecriture_pages() {
  static std::atomic<int> code{0};
  return code;
}

void fermer_projet_sur_erreur(EtatProjet& projet, const QString& objet_en_echec, int numero_texte) {
  InterfaceFenetres& fenetres = fenetres_moteur();
  fenetres.definir_etat_occupe(false);
  fenetres.fermer_fenetre_traitement();
  QString texte = texte_langue(numero_texte);
  if (!objet_en_echec.isEmpty()) texte += QLatin1Char('\n') + objet_en_echec;
  fenetres.afficher_message_modal(texte_fixe(id_fixe::nom_programme), texte, genre_message_ok);
  projet.echec_projet = true;
  fenetres.fermer_projet();
}

void indexer_pages(EtatPages& pages) {
  pages.dico_pages.clear();
  for (std::int32_t i = 0; i < pages.nombre_pages(); ++i)
    pages.dico_pages.insert_or_assign(pages.tableau_pages[static_cast<std::size_t>(i)].nom_page, i);
}

void reinitialiser_analyse(ProjetAnalyse& projet, PageAnalyse& page) {
  ServicesPage& services = services_page();
  EtatPassePage& passe = page.passe;
  services.reinitialiser_regles_analyse(projet);  // the former sheet's body flag
  passe.liste_copies_apercu.clear();
  vider_images_substitution(projet.substitution);  // placeholders are drawn once per run
  projet.styles.cle_style_principal.clear();
  projet.styles.dico_styles.vider();
  projet.pages.dico_pages.clear();
  passe.limite_depassee_site = false;
  passe.pages_prises_en_avance = 0;
  services.charger_listes_polices();
  services.reinitialiser_tables_voisines();
  for (auto& fiche : projet.pages.tableau_pages) fiche.styles_de_page.clear();
  services.reinitialiser_etat_page(projet, page);
}

bool analyser_site(ProjetAnalyse& projet, PageAnalyse& analyse) {
  InterfaceFenetres& fenetres = fenetres_moteur();
  ServicesPage& services = services_page();
  EtatPages& pages = projet.pages;
  const std::int32_t nombre = pages.nombre_pages();

  erreur_ecriture_pages() = 0;
  // The former run's styles go once the workers are busy.
  RegistreStyles styles_precedents =
      vider_registre_styles(projet.styles, texte_fixe(id_fixe::mot_style).toStdString());
  reinitialiser_analyse(projet, analyse);
  indexer_pages(pages);
  analyse.format.selecteurs_classes.vider();

  if (projet.projet.ancien_projet) {
    try {
      services.lire_ancienne_feuille(projet, analyse);
    } catch (...) {
      fermer_projet_sur_erreur(projet.projet, depuis_octets(projet.projet.chemin_ancienne_feuille));
      return false;
    }
  }

  fenetres.titre_progression(RangeeProgression::page, titre_page(0, nombre));
  fenetres.afficher_progression(RangeeProgression::pages, 0, texte_pourcentage(0));
  fenetres.laisser_passer_evenements();

  // The page whose analysis failed; the workers are stopped before the
  // project is closed.
  std::int32_t en_echec = -1;
  ResultatEcriture feuille;
  {
    // A site too small for a share of pages on every core runs on fewer
    // threads, not on this one alone: a many-core machine would otherwise
    // analyse a site of hundreds of pages on one thread.
    const int fils = fils_pour_taches(projet.fils_analyse, static_cast<std::size_t>(nombre),
                                      static_cast<std::size_t>(std::max(projet.pages_par_fil, 1)));
    PassePages passe(projet, analyse, fils);
    styles_precedents = RegistreStyles{};
    const std::function<void()> attente = [&fenetres] { fenetres.laisser_passer_evenements(); };
    for (std::int32_t i = 0; i < nombre; ++i) {
      bool ok = false;
      if (passe.resultat(i, attente)) {
        // Analysed ahead of its turn against the state the pages before it left.
        fenetres.titre_progression(RangeeProgression::page, titre_page(i + 1, nombre));
        ok = passe.prendre(i);
        ++analyse.passe.pages_prises_en_avance;
        fenetres.afficher_progression(RangeeProgression::page, 100, QStringLiteral("100%"));
      } else {
        services.reinitialiser_etat_page(projet, analyse);
        fenetres.afficher_progression(RangeeProgression::page, 0, texte_pourcentage(0));
        fenetres.titre_progression(RangeeProgression::page, titre_page(i + 1, nombre));
        fenetres.laisser_passer_evenements();
        try {
          ok = traiter_page(projet, analyse, i);
        } catch (...) {
          ok = false;  // a handler or a file operation failed outside the scan
        }
        // The trace moves to the page table: a large page's trace is not
        // held twice.
        pages.tableau_pages[static_cast<std::size_t>(i)].trace_page =
            std::move(analyse.texte_runs.trace_elements);
        analyse.texte_runs.trace_elements.clear();
        passe.apres_page_en_son_tour(i);
      }
      if (!ok) {
        en_echec = i;
        break;
      }
      // A page before it that a worker could not write ends the run there.
      if (const int non_ecrite = passe.page_non_ecrite(); non_ecrite >= 0) {
        en_echec = non_ecrite;
        break;
      }
      const int p = pourcentage_pages(i + 1, nombre);
      fenetres.afficher_progression(RangeeProgression::pages, p, texte_pourcentage(p));
      fenetres.laisser_passer_evenements();
    }
    // Once the last page is taken the site's styles are complete: their
    // page maps and the preview sheet are made while the workers still
    // write the last pages taken and let their copies go, which touches
    // neither the styles nor the pages' style lists.
    if (en_echec < 0) feuille = finir_styles(passe, projet);
    if (const int non_ecrite = passe.finir();
        non_ecrite >= 0 && (en_echec < 0 || non_ecrite < en_echec))
      en_echec = non_ecrite;
  }
  if (en_echec >= 0) {
    const fiche_page& page = pages.tableau_pages[static_cast<std::size_t>(en_echec)];
    QString objet = texte_langue(454) + depuis_octets(page.nom_page);
    // A page that could not be written says why (a full work disk).
    if (const int code = erreur_ecriture_pages().load(); code != 0)
      objet += QStringLiteral(": ") + raison_systeme(code);
    fermer_projet_sur_erreur(projet.projet, objet);
    return false;
  }

  if (!feuille) {
    fermer_projet_sur_erreur(projet.projet, feuille.chemin);
    return false;
  }

  fenetres.ajouter_ligne_rapport(nom_ligne_resume, code_rapport::resume, " ", " ");
  EtatFormat& format = analyse.format;
  format.selecteurs_id.vider();
  format.selecteurs_classes.vider();
  format.selecteurs_liens.vider();
  format.selecteurs_contextuels.vider();
  return true;
}

}  // namespace cassora
