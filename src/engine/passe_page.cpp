// The page pass: read, check, scan, verdict, write. See passe_page.h.
//
// Helper verbs: lire_ (files in), ecrire_ (files out), verifier_ (tests on
// the page text), noter_ (bookkeeping after a handler).
#include "engine/passe_page.h"

#include <sys/stat.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <filesystem>
#include <system_error>
#include <unordered_set>

#include "app/core/textes.h"
#include "engine/analyse_site.h"
#include "engine/balayage.h"
#include "engine/fenetres_moteur.h"
#include "engine/fichiers_octets.h"
#include "engine/normaliseur.h"
#include "engine/page_analyse.h"
#include "engine/projet_analyse.h"
#include "engine/style_liens.h"
#include "engine/texte_runs.h"
#include "styles/outils_texte.h"
#include "styles/style.h"

namespace cassora {

namespace fs = std::filesystem;

void reinitialiser_drapeaux_structure(EtatPassePage& etat) {
  etat.balise_html_vue = false;
  etat.fin_html_vue = false;
  etat.balise_head_vue = false;
  etat.fin_head_vue = false;
  etat.balise_body_vue = false;
  etat.fin_body_vue = false;
  etat.balise_frameset_vue = false;
  etat.fin_frameset_vue = false;
  etat.page_deja_traitee = false;
}

// ---- Badge texts ---------------------------------------------------------------

std::string texte_depart_badge() {
  std::string t = "<div id=\"cassora\"><a href=\"";
  t += adresse_auteur;
  t += "\" title=\"";
  t += titre_badge;
  t += "\"><img width=\"80\" height=\"15\" src=\"";
  return t;
}

std::string texte_image_badge(std::string_view nom_dossier_css) {
  std::string t(nom_dossier_css);
  t += "/cassora.png\" alt=\"cassora\"";
  return t;
}

// ---- Default services ----------------------------------------------------------

namespace {

// Tags after which the next span marker counts as following a block (start
// and end tags alike).
bool est_balise_bloc(std::string_view nom) {
  static const std::unordered_set<std::string_view> blocs = {
      "p",  "div", "td", "tr", "th", "q",  "blockquote", "li", "center", "dt",
      "dd", "dl",  "ol", "ul", "h1", "h2", "h3",         "h4", "h5",     "h6"};
  if (nom.starts_with('/')) nom.remove_prefix(1);
  return blocs.contains(nom);
}

// The structure flag a tag name sets; null for other tags.
bool EtatPassePage::*drapeau_structure(std::string_view nom) {
  static constexpr std::pair<std::string_view, bool EtatPassePage::*> drapeaux[] = {
      {"html", &EtatPassePage::balise_html_vue},
      {"/html", &EtatPassePage::fin_html_vue},
      {"head", &EtatPassePage::balise_head_vue},
      {"/head", &EtatPassePage::fin_head_vue},
      {"body", &EtatPassePage::balise_body_vue},
      {"/body", &EtatPassePage::fin_body_vue},
      {"frameset", &EtatPassePage::balise_frameset_vue},
      {"/frameset", &EtatPassePage::fin_frameset_vue}};
  for (const auto& [balise, drapeau] : drapeaux)
    if (nom == balise) return drapeau;
  return nullptr;
}

// The least tag handling the pass needs to give verdicts: the tag is
// normalised and goes out; the structure flags, the flags of the text runs
// and links, and the tag's built-in formatting follow it.
void traiter_balise_par_defaut(ProjetAnalyse& projet, PageAnalyse& page, int numero_page) {
  EtatBalayage& b = page.balayage;
  EtatFormat& f = page.format;
  EtatPassePage& p = page.passe;
  EtatTexteRuns& t = page.texte_runs;
  f.fond_a_reinitialiser = false;
  b.texte_stylable = true;
  b.span_lien_interne = false;
  b.balise_normalisee = normaliser_balise(b, b.jeton_courant.vue(), numero_page);
  b.jeton_courant = b.balise_normalisee.texte_a;
  const std::string& nom = b.balise_normalisee.texte_b;

  if (const auto drapeau = drapeau_structure(nom)) p.*drapeau = true;
  if (nom == "title" || nom == "textarea" || nom == "option") b.texte_stylable = false;
  if (nom == "table") f.dans_table = true;
  if (nom == "/table") f.dans_table = false;
  if (nom == "a") {
    f.format_lien_courant = fiche_format{};
    t.elements_texte_dans_lien = 0;
    if (chercher_sans_casse(b.jeton_courant.vue(), "href=\"") != std::string::npos)
      f.dans_lien = true;
  }
  if (nom == "/a") {
    f.format_lien_courant = fiche_format{};
    f.dans_lien = false;
    t.lien_deja_marque = false;
    t.elements_texte_dans_lien = 0;
  }
  if (f.dans_lien) suivre_element_texte_dans_lien(t, nom);
  if (nom == "link" &&
      chercher_sans_casse(b.jeton_courant.vue(), projet.projet.nom_dossier_css + "/cassora.css") !=
          std::string::npos)
    p.page_deja_traitee = true;
  if (est_balise_bloc(nom)) t.apres_bloc = true;
  if (nom == "td" || nom == "tr" || nom == "th") f.fond_a_reinitialiser = true;
  appliquer_format_balise(f, nom);
}

void reinitialiser_etat_page_par_defaut(ProjetAnalyse& projet, PageAnalyse& page) {
  EtatBalayage& b = page.balayage;
  b.span_lien_interne = false;
  b.retirer_span_lien_interne = false;
  reinitialiser_format_page(page.format);
  reinitialiser_etat_texte_runs(page.texte_runs);
  reinitialiser_drapeaux_structure(page.passe);
  projet.styles.page_nouveaux_styles = false;
}

}  // namespace

ServicesPage services_page_par_defaut() {
  ServicesPage s;
  s.traiter_balise = traiter_balise_par_defaut;
  s.lire_regles_css = [](ProjetAnalyse&, PageAnalyse&, const std::string& bloc) { return bloc; };
  s.reinitialiser_etat_page = reinitialiser_etat_page_par_defaut;
  s.composer_style_lien = [](const EtatFormat& format, fiche_format& resultat) {
    composer_style_lien(format, resultat);
  };
  s.signature_body = [](const PageAnalyse&) { return std::string(); };
  s.lire_ancienne_feuille = [](ProjetAnalyse&, PageAnalyse&) {};
  s.reinitialiser_regles_analyse = [](ProjetAnalyse&) {};
  s.charger_listes_polices = [] {};
  s.reinitialiser_tables_voisines = [] {};
  return s;
}

ServicesPage& services_page() {
  static ServicesPage services = services_page_par_defaut();
  return services;
}

// ---- The scan's handlers ---------------------------------------------------------

namespace {

// What the page scan hands its tokens to during the page pass.
class GestionnairePage : public GestionnaireJetons {
 public:
  GestionnairePage(ProjetAnalyse& projet, PageAnalyse& analyse, fiche_page& page)
      : projet_(projet), analyse_(analyse), services_(services_page()) {
    contexte_.styles = &projet.styles;
    contexte_.styles_de_page = &page.styles_de_page;
    if (CreditsDifferes* differes = projet.styles.differes)
      contexte_.styles_notes.suivre(&differes->notes);
    contexte_.composer_style_lien = [this](fiche_format& resultat) {
      services_.composer_style_lien(analyse_.format, resultat);
    };
  }

  void traiter_texte(int) override {
    const EtatPassePage& p = analyse_.passe;
    contexte_.page_deja_traitee = p.page_deja_traitee;
    contexte_.structure_ouverte =
        p.balise_html_vue && p.balise_head_vue && p.fin_head_vue && p.balise_body_vue;
    contexte_.signature_body.clear();
    if (contexte_.page_deja_traitee && services_.signature_body)
      contexte_.signature_body = services_.signature_body(analyse_);
    cassora::traiter_texte(analyse_.texte_runs, analyse_.balayage, analyse_.format, contexte_);
  }

  void traiter_balise(int numero_page) override {
    services_.traiter_balise(projet_, analyse_, numero_page);
    // A link's start tag going out: note where, so that the marker of the
    // link's first run rewrites that very tag.
    const EtatBalayage& b = analyse_.balayage;
    // Compared as a view: comparisons with a literal stay inline.
    const std::string_view nom = b.balise_normalisee.texte_b;
    if (nom == "a" && analyse_.format.dans_lien) noter_balise_lien(analyse_.texte_runs, b);
    if (nom == "/a" && !analyse_.format.dans_lien)
      analyse_.texte_runs.position_balise_lien = std::string::npos;
  }

  std::string lire_regles_css(const std::string& bloc_style) override {
    return services_.lire_regles_css(projet_, analyse_, bloc_style);
  }

  void afficher_progression_page(int valeur, const std::string& libelle) override {
    if (analyse_.differee) return;  // a worker shows nothing
    InterfaceFenetres& fenetres = fenetres_moteur();
    fenetres.afficher_progression(RangeeProgression::page, valeur, QString::fromStdString(libelle));
    fenetres.laisser_passer_evenements();
  }

 private:
  ProjetAnalyse& projet_;  // the project the page belongs to
  PageAnalyse& analyse_;  // the page value the scan works on
  // The services in force: services_page() is always the same object (a
  // service replaced while the page is scanned is still the one called), and
  // asking for it at every tag costs the check of its first use.
  ServicesPage& services_;
  ContexteRun contexte_;  // the page's context, kept from run to run
};

std::string statut(int id) { return texte_fixe(id).toStdString(); }

void rapporter(PageAnalyse& analyse, const fiche_page& page, int code) {
  rapporter_ligne(analyse, {page.nom_page, code, page.taille_fichier, " "});
}

// A path of the file system from our byte text.
fs::path chemin_fs(const std::string& chemin) { return fs::path(chemin); }

}  // namespace

// ---- The pass ------------------------------------------------------------------

namespace {

// Empties a text or a list and hands its room back.
template <typename T>
void rendre_memoire(T& valeur) noexcept {
  T().swap(valeur);
}

// From this many bytes of page text, the room the pass freed goes back to
// the system once the page is done: its output pieces lie among records
// that stay, and the allocator would keep it for the rest of the run.
constexpr std::size_t taille_grande_page = 8u * 1024 * 1024;

void rendre_tas_au_systeme() noexcept {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace


void rapporter_ligne(PageAnalyse& page, LigneRapportPage ligne) {
  if (page.differee) {
    page.differee->lignes.push_back(std::move(ligne));
    return;
  }
  fenetres_moteur().ajouter_ligne_rapport(ligne.nom, ligne.code, ligne.taille, ligne.texte);
}

bool lire_page(const ProjetAnalyse& projet, PageAnalyse& analyse, int numero_page) {
  EtatPassePage& etat = analyse.passe;
  const fiche_page& page = projet.pages.fiche(numero_page);
  // The site's file when the copy left the page to the analysis.
  const std::string& chemin = page.chemin_source.empty() ? page.chemin_travail : page.chemin_source;
  // Read over the former page's text, whose room only grows.
  int code = 0;
  if (lire_fichier_octets(chemin, etat.texte_page, code)) return true;
  // An empty page reads as an empty text, whether or not it can be opened.
  etat.texte_page.clear();
  struct stat infos;
  return ::stat(chemin.c_str(), &infos) == 0 && S_ISREG(infos.st_mode) && infos.st_size == 0;
}

void retirer_badge(std::string& texte, std::string_view nom_dossier_css) {
  // The searches go from one caseless byte rare in a page to the next (the
  // ":" of the address, the "." of ".png") instead of from "<" to "<": most
  // pages hold no badge, and this walk covers the whole page.
  const std::string depart = texte_depart_badge();
  const std::size_t s = chercher_sans_casse_par(texte, depart, 0, depart.find(':'));
  if (s == std::string::npos) return;
  const std::string image = texte_image_badge(nom_dossier_css);
  const std::size_t point = nom_dossier_css.size() + std::string_view("/cassora").size();
  for (std::size_t p = chercher_sans_casse_par(texte, image, s, point); p != std::string::npos;
       p = chercher_sans_casse_par(texte, image, p + 1, point)) {
    const std::string_view suite = std::string_view(texte).substr(p + image.size());
    for (const auto fin : fins_badge) {
      if (commence_par_sans_casse(suite, fin)) {
        texte.erase(s, p + image.size() + fin.size() - s);
        return;
      }
    }
  }
}

namespace {

// Which of "<html", "</html", "<head", "</head", "<body", "</body",
// "<frameset", "</frameset" have been met (case ignored).
struct MotifsStructure {
  bool html = false, fin_html = false, head = false, fin_head = false;
  bool body = false, fin_body = false, frameset = false, fin_frameset = false;

  // Notes the tag whose text follows a "<".
  void noter(std::string_view suite) {
    const bool fin = suite.starts_with('/');
    if (fin) suite.remove_prefix(1);
    const auto voir = [&](std::string_view nom, bool& debut_vu, bool& fin_vu) {
      if (commence_par_sans_casse(suite, nom)) (fin ? fin_vu : debut_vu) = true;
    };
    // Only names beginning with h, b or f can match.
    switch (suite.empty() ? '\0' : minuscule_ascii(suite.front())) {
      case 'h':
        voir("html", html, fin_html);
        voir("head", head, fin_head);
        break;
      case 'b':
        voir("body", body, fin_body);
        break;
      case 'f':
        voir("frameset", frameset, fin_frameset);
        break;
      default:
        break;
    }
  }
  // The whole frame of a page: html, head, and a body or a frameset, each
  // started and ended.
  bool complete() const {
    return html && fin_html && head && fin_head &&
           ((body && fin_body) || (frameset && fin_frameset));
  }
  // What a page's top holds.
  bool tete_vue() const { return html && head && fin_head && (body || frameset); }
};

// Whether the text holds the whole frame of a page, by its "<" characters:
// the start tags stand near the top and the end tags near the bottom, so
// one walk goes down from the top until the top's tags are met, another up
// from the bottom to where the first stopped; each "<" is seen once, and
// the walks stop as soon as the frame is complete.
bool structure_complete(std::string_view texte) {
  MotifsStructure vus;
  std::size_t haut = 0;  // the "<" before this were seen from the top
  for (std::size_t p = texte.find('<'); p != std::string_view::npos; p = texte.find('<', p + 1)) {
    vus.noter(texte.substr(p + 1));
    haut = p + 1;
    if (vus.complete()) return true;
    if (vus.tete_vue()) break;
  }
  for (std::size_t p = texte.rfind('<'); p != std::string_view::npos && p >= haut;
       p = p == 0 ? std::string_view::npos : texte.rfind('<', p - 1)) {
    vus.noter(texte.substr(p + 1));
    if (vus.complete()) return true;
  }
  return vus.complete();
}

}  // namespace

namespace {

// Beginnings of the public identifiers that put a page in quirks mode.
constexpr std::string_view publics_quirks[] = {
    "+//Silmaril//dtd html Pro v0r11 19970101//",
    "-//AS//DTD HTML 3.0 asWedit + extensions//",
    "-//AdvaSoft Ltd//DTD HTML 3.0 asWedit + extensions//",
    "-//IETF//DTD HTML 2.0 Level 1//",
    "-//IETF//DTD HTML 2.0 Level 2//",
    "-//IETF//DTD HTML 2.0 Strict Level 1//",
    "-//IETF//DTD HTML 2.0 Strict Level 2//",
    "-//IETF//DTD HTML 2.0 Strict//",
    "-//IETF//DTD HTML 2.0//",
    "-//IETF//DTD HTML 2.1E//",
    "-//IETF//DTD HTML 3.0//",
    "-//IETF//DTD HTML 3.2 Final//",
    "-//IETF//DTD HTML 3.2//",
    "-//IETF//DTD HTML 3//",
    "-//IETF//DTD HTML Level 0//",
    "-//IETF//DTD HTML Level 1//",
    "-//IETF//DTD HTML Level 2//",
    "-//IETF//DTD HTML Level 3//",
    "-//IETF//DTD HTML Strict Level 0//",
    "-//IETF//DTD HTML Strict Level 1//",
    "-//IETF//DTD HTML Strict Level 2//",
    "-//IETF//DTD HTML Strict Level 3//",
    "-//IETF//DTD HTML Strict//",
    "-//IETF//DTD HTML//",
    "-//Metrius//DTD Metrius Presentational//",
    "-//Microsoft//DTD Internet Explorer 2.0 HTML Strict//",
    "-//Microsoft//DTD Internet Explorer 2.0 HTML//",
    "-//Microsoft//DTD Internet Explorer 2.0 Tables//",
    "-//Microsoft//DTD Internet Explorer 3.0 HTML Strict//",
    "-//Microsoft//DTD Internet Explorer 3.0 HTML//",
    "-//Microsoft//DTD Internet Explorer 3.0 Tables//",
    "-//Netscape Comm. Corp.//DTD HTML//",
    "-//Netscape Comm. Corp.//DTD Strict HTML//",
    "-//O'Reilly and Associates//DTD HTML 2.0//",
    "-//O'Reilly and Associates//DTD HTML Extended 1.0//",
    "-//O'Reilly and Associates//DTD HTML Extended Relaxed 1.0//",
    "-//SQ//DTD HTML 2.0 HoTMetaL + extensions//",
    "-//SoftQuad Software//DTD HoTMetaL PRO 6.0::19990601::extensions to HTML 4.0//",
    "-//SoftQuad//DTD HoTMetaL PRO 4.0::19971010::extensions to HTML 4.0//",
    "-//Spyglass//DTD HTML 2.0 Extended//",
    "-//Sun Microsystems Corp.//DTD HotJava HTML//",
    "-//Sun Microsystems Corp.//DTD HotJava Strict HTML//",
    "-//W3C//DTD HTML 3 1995-03-24//",
    "-//W3C//DTD HTML 3.2 Draft//",
    "-//W3C//DTD HTML 3.2 Final//",
    "-//W3C//DTD HTML 3.2//",
    "-//W3C//DTD HTML 3.2S Draft//",
    "-//W3C//DTD HTML 4.0 Frameset//",
    "-//W3C//DTD HTML 4.0 Transitional//",
    "-//W3C//DTD HTML Experimental 19960712//",
    "-//W3C//DTD HTML Experimental 970421//",
    "-//W3C//DTD W3 HTML//",
    "-//W3O//DTD W3 HTML 3.0//",
    "-//WebTechs//DTD Mozilla HTML 2.0//",
    "-//WebTechs//DTD Mozilla HTML//",
};

bool blanc_html(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

}  // namespace

bool page_en_mode_quirks(std::string_view texte) {
  // What may stand before the doctype: blanks, comments, processing
  // instructions (an XML declaration).
  std::size_t i = 0;
  for (;;) {
    while (i < texte.size() && blanc_html(texte[i])) ++i;
    const std::string_view reste = texte.substr(i);
    if (reste.starts_with("<!--")) {
      const std::size_t fin = reste.find("-->", 4);
      if (fin == std::string_view::npos) return true;
      i += fin + 3;
    } else if (reste.starts_with("<?")) {
      const std::size_t fin = reste.find('>');
      if (fin == std::string_view::npos) return true;
      i += fin + 1;
    } else {
      break;
    }
  }
  constexpr std::string_view ouverture = "<!doctype";
  if (!commence_par_sans_casse(texte.substr(i), ouverture)) return true;
  i += ouverture.size();
  const auto sauter_blancs = [&] {
    while (i < texte.size() && blanc_html(texte[i])) ++i;
  };
  const auto fin_atteinte = [&] { return i >= texte.size() || texte[i] == '>'; };
  // A quoted identifier; false when it is not quoted or not closed before
  // the ">" (the doctype is then malformed).
  const auto identifiant = [&](std::string_view& valeur) {
    if (i >= texte.size() || (texte[i] != '"' && texte[i] != '\'')) return false;
    const char guillemet = texte[i++];
    const std::size_t debut = i;
    while (i < texte.size() && texte[i] != guillemet && texte[i] != '>') ++i;
    if (i >= texte.size() || texte[i] != guillemet) return false;
    valeur = texte.substr(debut, i - debut);
    ++i;
    return true;
  };

  sauter_blancs();
  const std::size_t debut_nom = i;
  while (i < texte.size() && !blanc_html(texte[i]) && texte[i] != '>') ++i;
  if (i == debut_nom || !egal_sans_casse(texte.substr(debut_nom, i - debut_nom), "html"))
    return true;
  sauter_blancs();
  if (fin_atteinte()) return false;

  std::string_view public_id, systeme_id;
  bool avec_public = false, avec_systeme = false;
  const std::string_view mot = texte.substr(i, 6);
  if (egal_sans_casse(mot, "public")) {
    i += 6;
    sauter_blancs();
    if (!identifiant(public_id)) return true;
    avec_public = true;
    sauter_blancs();
    if (!fin_atteinte()) {
      if (!identifiant(systeme_id)) return true;
      avec_systeme = true;
    }
  } else if (egal_sans_casse(mot, "system")) {
    i += 6;
    sauter_blancs();
    if (!identifiant(systeme_id)) return true;
    avec_systeme = true;
  } else {
    return true;
  }

  if (avec_public) {
    for (const std::string_view exact :
         {"-//W3O//DTD W3 HTML Strict 3.0//EN//", "-/W3C/DTD HTML 4.0 Transitional/EN", "HTML"})
      if (egal_sans_casse(public_id, exact)) return true;
    for (const std::string_view debut : publics_quirks)
      if (commence_par_sans_casse(public_id, debut)) return true;
    if (!avec_systeme)
      for (const std::string_view debut :
           {"-//W3C//DTD HTML 4.01 Frameset//", "-//W3C//DTD HTML 4.01 Transitional//"})
        if (commence_par_sans_casse(public_id, debut)) return true;
  }
  return avec_systeme &&
         egal_sans_casse(systeme_id, "http://www.ibm.com/data/dtd/v11/ibmxhtml1-transitional.dtd");
}

bool verifier_structure_page(ProjetAnalyse& projet, PageAnalyse& analyse, int numero_page) {
  EtatPassePage& etat = analyse.passe;
  fiche_page& page = projet.pages.fiche(numero_page);
  std::string& texte = etat.texte_page;

  // The program's badge: noted, and cut out when the user does not allow it.
  // "/cassora.png" and its alt text, in whatever folder the block names.
  // Both searches below go from one caseless byte rarer in a page than the
  // first one of what they look for (its "." and the "!" of "<!DOCTYPE"):
  // they cover the whole page when it holds neither.
  const std::string image = texte_image_badge("");
  etat.badge_present =
      chercher_sans_casse_par(texte, image, 0, image.find('.')) != std::string::npos;
  if (etat.badge_present && !projet.preferences->lien_badge_autorise) {
    // A page analysed ahead keeps its text as read (see traiter_page).
    if (analyse.differee && analyse.differee->texte_lu.empty()) analyse.differee->texte_lu = texte;
    retirer_badge(texte, projet.projet.nom_dossier_css);
  }

  // A UTF-8 byte-order mark before the first tag is the page's own and stays.
  const std::size_t apres_bom = std::string_view(texte).starts_with("\xEF\xBB\xBF") ? 3 : 0;
  const std::size_t premier = texte.find_first_not_of(" \t\n\r", apres_bom);
  const bool commence_par_balise = premier != std::string::npos && texte[premier] == '<';
  const bool structure = commence_par_balise && structure_complete(texte);
  if (!structure) {
    rapporter(analyse, page, code_rapport::exclue);
    page.statut_page = statut(id_fixe::statut_exclu);
    return false;
  }

  etat.mode_quirks = page_en_mode_quirks(std::string_view(texte).substr(apres_bom));

  // XHTML unless the project keeps HTML and the page declares HTML 4.01.
  etat.page_xhtml = true;
  if (!projet.projet.convertir_xhtml) {
    const std::size_t d = chercher_sans_casse_par(texte, "<!DOCTYPE", 0, 1);
    if (d != std::string::npos) {
      const std::size_t fin = texte.find('>', d);
      if (fin != std::string::npos) {
        const std::string_view doctype = std::string_view(texte).substr(d, fin + 1 - d);
        etat.page_xhtml = chercher_sans_casse(doctype, "HTML 4.01") == std::string::npos;
      }
    }
  }
  return true;
}

bool rendre_verdict_page(ProjetAnalyse& projet, PageAnalyse& analyse, int numero_page) {
  const EtatPassePage& p = analyse.passe;
  fiche_page& page = projet.pages.fiche(numero_page);
  const auto decider = [&analyse, &page](int code, int id_statut, bool ecrire) {
    rapporter(analyse, page, code);
    page.statut_page = statut(id_statut);
    return ecrire;
  };
  const bool corps = p.balise_body_vue && p.fin_body_vue;
  const bool cadres = p.balise_frameset_vue && p.fin_frameset_vue;
  if (!(p.balise_html_vue && p.fin_html_vue && p.balise_head_vue && p.fin_head_vue &&
        (corps || cadres)))
    return decider(code_rapport::exclue, id_fixe::statut_exclu, false);
  if (!analyse.texte_runs.page_avec_texte)
    return decider(code_rapport::sans_texte, id_fixe::statut_sans_texte, false);
  if (cadres) return decider(code_rapport::avec_frame, id_fixe::statut_avec_frame, true);
  if (p.page_deja_traitee) {
    if (projet.styles.page_nouveaux_styles)
      return decider(code_rapport::modifiee, id_fixe::statut_modifie, true);
    return decider(code_rapport::non_modifiee, id_fixe::statut_non_modifie, true);
  }
  return decider(code_rapport::nouvelle, id_fixe::statut_nouveau, true);
}

namespace {

// The name of the page's preview copy: "xw" before the last "." of its
// name, doubled while a file of that name exists in the work folder, or
// will: a page whose copy the analysis writes.
std::string nom_copie_apercu_libre(const std::string& travail, const EtatPages& pages,
                                   const std::string& nom_page) {
  const std::size_t point = nom_page.rfind('.');
  const std::size_t barre = nom_page.rfind('/');
  const bool avec_point =
      point != std::string::npos && (barre == std::string::npos || point > barre);
  const std::string avant = avec_point ? nom_page.substr(0, point) : nom_page;
  const std::string apres = avec_point ? nom_page.substr(point) : std::string();
  std::string marque = "xw";
  for (;;) {
    std::string candidat = avant + marque + apres;
    if (const auto page = pages.dico_pages.find(candidat);
        page != pages.dico_pages.end() &&
        !pages.tableau_pages[static_cast<std::size_t>(page->second)].chemin_source.empty()) {
      marque += "xw";
      continue;
    }
    std::error_code erreur;
    if (!fs::exists(chemin_fs(travail + "/" + candidat), erreur) && !erreur) return candidat;
    if (erreur) return candidat;  // cannot tell: the write will report a failure
    marque += "xw";
  }
}

}  // namespace

bool ecrire_morceaux(const std::string& chemin, const std::vector<std::string>& morceaux,
                     unsigned droits) {
  // In one call, over the working copy in place; a new file gets what a
  // stream would give it (0666 less the umask), or exactly `droits`. Not
  // pushed to the disk: a save writes its own pages and syncs only those.
  const std::vector<std::string_view> vues(morceaux.begin(), morceaux.end());
  int code = 0;
  if (ecrire_morceaux_octets(chemin, vues, code, droits != 0 ? droits : 0666, droits != 0, false))
    return true;
  erreur_ecriture_pages() = code;
  return false;
}

bool ecrire_sortie_page(ProjetAnalyse& projet, PageAnalyse& analyse, int numero_page,
                        const std::vector<std::string>& morceaux, bool apercu) {
  fiche_page& page = projet.pages.fiche(numero_page);
  std::string cible = page.chemin_travail;
  unsigned droits = page.droits_copie;
  if (apercu) {
    droits = 0;
    const std::string nom =
        nom_copie_apercu_libre(projet.projet.dossier_travail, projet.pages, page.nom_page);
    page.avec_copie_apercu = true;
    page.nom_copie_apercu = nom;
    EtatPassePage& etat = analyse.passe;
    etat.liste_copies_apercu += nom;
    etat.liste_copies_apercu += "**";
    cible = projet.projet.dossier_travail + "/" + nom;
  }
  return ecrire_morceaux(cible, morceaux, droits);
}

bool ecrire_page_analysee(ProjetAnalyse& projet, PageAnalyse& analyse, int numero_page) {
  EtatBalayage& balayage = analyse.balayage;
  PageDifferee* differee = analyse.differee;
  if (differee && balayage.passe_apercu) {
    // Written in the page's turn: the preview copy's name depends on the
    // copies of the pages before it.
    differee->ecrire_apercu = true;
    differee->sortie_apercu = std::move(balayage.morceaux_sortie);
    return true;
  }
  if (differee && differee->styles.creations > 0) {
    differee->ecrire = true;
    differee->sortie = std::move(balayage.morceaux_sortie);
    return true;
  }
  if (differee) differee->page_ecrite = true;
  return ecrire_sortie_page(projet, analyse, numero_page, balayage.morceaux_sortie,
                            balayage.passe_apercu);
}

bool traiter_page(ProjetAnalyse& projet, PageAnalyse& analyse, int numero_page) {
  InterfaceFenetres& fenetres = fenetres_moteur();
  EtatPassePage& etat = analyse.passe;
  EtatBalayage& balayage = analyse.balayage;
  EtatTexteRuns& runs = analyse.texte_runs;
  etat.numero_page = numero_page;
  fiche_page& page = projet.pages.fiche(numero_page);

  const bool montrer = analyse.differee == nullptr;  // a worker shows nothing
  if (montrer) {
    fenetres.afficher_progression(RangeeProgression::page, 0, QStringLiteral(" 0%"));
    fenetres.laisser_passer_evenements();
  }
  // The page is done with, whatever its verdict: its bar says so.
  const auto montrer_fin = [&] {
    if (!montrer) return;
    fenetres.afficher_progression(RangeeProgression::page, 100, QStringLiteral("100%"));
    fenetres.laisser_passer_evenements();
  };

  if (!lire_page(projet, analyse, numero_page)) return false;
  const bool grande_page = etat.texte_page.size() >= taille_grande_page;
  // A small page's room serves the next page as it did.
  const auto liberer = [grande_page](auto& valeur) noexcept {
    if (grande_page) rendre_memoire(valeur);
  };
  if (PageDifferee* differee = analyse.differee) {
    // A page analysed ahead keeps the text it read, taken once its pass is
    // over (analyser_en_avance); copied first only where the pass frees it
    // (a large page) or changes it (the badge cut out, which copies it).
    if (grande_page) differee->texte_lu = etat.texte_page;
    // Provisional keys are told apart by a byte the page must not hold.
    differee->styles.creation_permise = etat.texte_page.find('\x01') == std::string::npos;
  }
  if (!verifier_structure_page(projet, analyse, numero_page)) {
    // Excluded: neither scanned nor written, but read and judged.
    liberer(etat.texte_page);
    montrer_fin();
    return true;
  }

  balayage.copie_apercu_requise = false;
  balayage.passe_apercu = false;
  GestionnairePage gestionnaire(projet, analyse, page);
  const bool ok = balayer_page(balayage, etat.texte_page, numero_page, gestionnaire);
  // The page's text serves again only for the preview scan; a large page's
  // text, its output and its trace are not held together longer than the
  // scan needs: the output goes once written, the trace is put together
  // last.
  if (!ok || !balayage.copie_apercu_requise) liberer(etat.texte_page);

  page.nombre_balises_texte = runs.compteur_elements_page;
  const std::int32_t limite = projet.preferences->limite_balises_texte;
  if (limite != 0 && runs.compteur_elements_page > limite) {
    etat.limite_depassee_site = true;
    if (analyse.differee) analyse.differee->limite_depassee = true;
  }
  if (!ok) {
    assembler_trace(runs);
    return false;
  }

  bool reussi = true;
  if (rendre_verdict_page(projet, analyse, numero_page)) {
    reussi = ecrire_page_analysee(projet, analyse, numero_page);
    liberer(balayage.morceaux_sortie);
    if (reussi && balayage.copie_apercu_requise) {
      // The preview scan: same text, same starting state; comments and
      // scripts dropped, outside references neutralised.
      balayage.passe_apercu = true;
      services_page().reinitialiser_etat_page(projet, analyse);
      const bool ok_apercu = balayer_page(balayage, etat.texte_page, numero_page, gestionnaire);
      liberer(etat.texte_page);
      reussi = ok_apercu && ecrire_page_analysee(projet, analyse, numero_page);
      liberer(balayage.morceaux_sortie);
    }
  }
  liberer(etat.texte_page);
  assembler_trace(runs);
  if (grande_page) rendre_tas_au_systeme();
  if (!reussi) return false;

  montrer_fin();
  return true;
}

}  // namespace cassora
