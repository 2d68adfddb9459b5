// The page pass: analyses one page of the work copy.
//
// The pass reads the page, checks that it is a whole HTML document and picks
// the syntax (HTML or XHTML) of the tags the engine inserts, cuts the
// program's badge block out when the user does not allow it, scans the page
// (every tag, run of text and style block goes to its handler), counts the
// page's markers against the text-tag limit, gives the page its verdict (a
// status in its record and a row in the processing report) and writes the
// analysed text over the page's working copy. A page whose scan met outside
// references or scripts is scanned a second time in preview mode, and that
// result is written beside it as its preview copy ("indexxw.htm").
//
// The handlers of the other engine parts are reached through `ServicesPage`
// (std::function members), whose defaults pass every token through
// unchanged; the program installs the real ones (services_page()).
//
// Pages are bytes: read and written as they are, no transcoding.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/feuilles_liees.h"
#include "engine/format.h"
#include "styles/style.h"

namespace cassora {

struct PageAnalyse;
struct ProjetAnalyse;

// State of the page in hand (a member of the page value).
struct EtatPassePage {
  // ---- The page
  // Index of the page in hand in the page table.
  int numero_page = 0;
  // The page's text as read from its working copy; the structure check and
  // the badge removal work on it, the scan does not change it (so the
  // preview scan reads the same text).
  std::string texte_page;
  // Syntax of the tags the engine inserts into the page: XHTML (empty tags
  // closed by "/>") or HTML (closed by ">"). Set by the structure check.
  bool page_xhtml = true;
  // Browsers show the page in quirks mode (by its doctype, as they choose
  // it): tables there take neither the weight, style, size nor colour of
  // the text around them. Set by the structure check.
  bool mode_quirks = false;
  // The page held the program's badge block when it was read: the tag
  // handler writes no second one.
  bool badge_present = false;

  // ---- Verdict inputs, set by the tag handler while it meets the tags
  // (never by a text search, so comments, scripts and style blocks do not
  // count) and reset for every page: an html, /html, head, /head, body,
  // /body, frameset or /frameset tag was met.
  bool balise_html_vue = false;
  bool fin_html_vue = false;
  bool balise_head_vue = false;
  bool fin_head_vue = false;
  bool balise_body_vue = false;
  bool fin_body_vue = false;
  bool balise_frameset_vue = false;
  bool fin_frameset_vue = false;
  // The page links the program's own style sheet (a page of a former
  // project); set by the tag handler, reset for every page.
  bool page_deja_traitee = false;

  // ---- For the whole run (emptied by the run's reset)
  // Some page of the run has more markers than the text-tag limit; the main
  // window then locks the live modes.
  bool limite_depassee_site = false;
  // Names of the preview copies written in this run, each followed by "**";
  // the save deletes them from the output folder.
  std::string liste_copies_apercu;
  // Pages of the run analysed ahead of their turn on a worker and taken as
  // they were; the others were analysed in their turn.
  int pages_prises_en_avance = 0;
};

// One row of the processing report, as the windows receive it.
struct LigneRapportPage {
  std::string nom;     // the page's name
  int code = 0;        // code_rapport
  std::string taille;  // the page's size text
  std::string texte;   // the row's own text (" " when none)
};

// What the pass of a page analysed ahead of its turn (on a worker, against
// copies of the project's state) hands to its turn instead of acting: it
// reports nothing to the windows, changes no shared record and writes no
// file but its own working copy (whose text it keeps, to be put back). Its
// turn reports the rows, makes the credits and creations, writes what names
// provisional keys and the preview copy, and takes the page's record, unless
// the pass met something only the page's turn may do (`a_refaire`): the
// page's text is then put back and the page analysed again, in its turn, on
// the project's own state.
struct PageDifferee {
  bool a_refaire = false;
  std::vector<LigneRapportPage> lignes;  // report rows, in the order they came
  CreditsDifferes styles;                // credits noted on the registry's copy
  bool page_ecrite = false;              // the working copy was (or began to be) written
  // The working copy's text as it was read: set when the pass wrote the
  // copy (or before, where the pass changes or frees the text).
  std::string texte_lu;
  // The analysed text, kept when it names provisional keys: written in the
  // page's turn, under the real names.
  bool ecrire = false;
  std::vector<std::string> sortie;
  bool ecrire_apercu = false;  // its preview copy is to be written beside it
  std::vector<std::string> sortie_apercu;
  bool limite_depassee = false;  // the page has more markers than the limit
  // What its pass read and wrote of the class registry (its turn takes it
  // only while what it read is still so), and the records it left under
  // the keys it wrote, in the order first written.
  SuiviClasses classes;
  std::vector<std::pair<std::string, fiche_format>> classes_ecrites;
  // The linked sheets it read first, in that order.
  std::vector<FeuilleNeuve> feuilles;
};

// Sends a report row to the windows, or, on a page analysed ahead of its
// turn, keeps it for its turn.
void rapporter_ligne(PageAnalyse& page, LigneRapportPage ligne);

// Clears the structure flags and page_deja_traitee (part of the per-page
// reset).
void reinitialiser_drapeaux_structure(EtatPassePage& etat);

// The handlers of the other engine parts, as the page pass calls them.
struct ServicesPage {
  // The tag in jeton_courant (not yet normalised); leaves in jeton_courant
  // what the output receives. Default: the tag is normalised and goes out;
  // the structure flags, the block and link flags of the text runs and the
  // tag's built-in formatting follow it.
  std::function<void(ProjetAnalyse& projet, PageAnalyse& page, int numero_page)> traiter_balise;
  // The body and end tag of a style block; the answer replaces them.
  // Default: the block unchanged.
  std::function<std::string(ProjetAnalyse& projet, PageAnalyse& page,
                            const std::string& bloc_style)>
      lire_regles_css;
  // Sets every per-page state back to its start. Default: the scan's flags,
  // the formatting state, the text runs and the structure flags.
  std::function<void(ProjetAnalyse& projet, PageAnalyse& page)> reinitialiser_etat_page;
  // The formatting record of a run of link text. Default: the run's text
  // formatting with the page's link-state list.
  // The record is written into `resultat`, which may hold an earlier one.
  std::function<void(const EtatFormat& format, fiche_format& resultat)> composer_style_lien;
  // The main style's signature (the body's formatting on a page of a former
  // project). Default: empty.
  std::function<std::string(const PageAnalyse& page)> signature_body;

  // ---- Start of an analysis run
  // Empties what the style rule readers keep for a whole run (the former
  // sheet's body flag, the link-state segments). Default: nothing.
  std::function<void(ProjetAnalyse& projet)> reinitialiser_regles_analyse;
  // Reads the former project's style sheet into the registries, at the start
  // of a run of a former project; may throw on a file error. Default: nothing.
  std::function<void(ProjetAnalyse& projet, PageAnalyse& page)> lire_ancienne_feuille;
  // Reloads the font tables of the style editing tools. Default: nothing.
  std::function<void()> charger_listes_polices;
  // Starts afresh the tables of the views, the editing tools and the preview
  // placeholders (element table, locked preview, standardise snapshots,
  // substituted images). Default: nothing.
  std::function<void()> reinitialiser_tables_voisines;
};

// The services in force. Starts with the defaults; the program sets the
// real handlers once, at start.
ServicesPage& services_page();

// The default services (what services_page() starts with).
ServicesPage services_page_par_defaut();

// Analyses the page: true to go on with the next page (also for a page
// that is excluded or left unwritten), false when a read, scan or write
// failed.
bool traiter_page(ProjetAnalyse& projet, PageAnalyse& page, int numero_page);

// Reads the page's working copy into texte_page; false on a file error. An
// empty file gives an empty text.
bool lire_page(const ProjetAnalyse& projet, PageAnalyse& page, int numero_page);

// Structure check: badge handling, the whole-document test and page_xhtml.
// False when the page is excluded (its status and report row are then set).
bool verifier_structure_page(ProjetAnalyse& projet, PageAnalyse& page, int numero_page);

// Whether browsers show a page of that text in quirks mode: no doctype
// before the first element, a doctype not of html, a malformed one, or one
// that names a DTD of the old browsers (HTML 4.0 and before, HTML 4.01
// Transitional and Frameset without their address). The almost-standards
// mode of the XHTML 1.0 Transitional doctype is not quirks mode.
bool page_en_mode_quirks(std::string_view texte);

// Cuts the program's badge block (at most one) out of the text.
void retirer_badge(std::string& texte, std::string_view nom_dossier_css);

// The verdict after the scan: report row and status; true when the page is
// to be written.
bool rendre_verdict_page(ProjetAnalyse& projet, PageAnalyse& page, int numero_page);

// Writes the scan output over the page's working copy, or in the preview
// pass into a new preview copy; false on a file error.
bool ecrire_page_analysee(ProjetAnalyse& projet, PageAnalyse& page, int numero_page);

// Writes the pieces, in order, over the file at the path (created when
// missing, with `droits` when not 0, which it then keeps); false on a file
// error.
bool ecrire_morceaux(const std::string& chemin, const std::vector<std::string>& morceaux,
                     unsigned droits = 0);

// Writes analysed text into the work folder: over the page's working copy,
// or (`apercu`) as its preview copy under a free name, noted in the page's
// record and in the run's list of copies.
bool ecrire_sortie_page(ProjetAnalyse& projet, PageAnalyse& page, int numero_page,
                        const std::vector<std::string>& morceaux, bool apercu);

// Opening of the program's badge block, as the tag handler writes it, and
// the endings it may have: HTML form, the engine's XHTML form, and the XHTML
// form as HTML Tidy rewrites it.
std::string texte_depart_badge();
std::string texte_image_badge(std::string_view nom_dossier_css);
inline constexpr std::string_view fins_badge[] = {"></a></div>", "/></a></div>", " /></a></div>"};

// The maker's web address and the badge link's title text.
inline constexpr std::string_view adresse_auteur = "https://www.example.com/cassora/";
inline constexpr std::string_view titre_badge = "Cassora - styles for web sites";

}  // namespace cassora
