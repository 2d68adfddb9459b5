// Style rules: the reader of a style block or a style sheet, and the
// registration of each rule's selectors into the selector registries.
//
// Two readings:
//   page             a page's style block, or a sheet that a page links to:
//                    every rule's formatting goes into the registries, where
//                    the tag handling finds it, and the text is rebuilt from
//                    what the program does not absorb; the rebuilt text
//                    replaces the block in the analysed page (or the sheet
//                    in the work copy).
//   ancienne_feuille the program's own sheet of a former project: every rule
//                    becomes a style record (ancien_projet.h); the text is
//                    answered unchanged.
//
// What the rebuilt text keeps, so that no formatting of the site is lost:
//   - the declarations that a rule's modelled selectors do not absorb, in
//     the letter case they were written in (paths in "url(...)" are
//     case-sensitive);
//   - the whole rule, as written, for each selector the engine does not
//     model (".nav-link", "ul > li", "a[href]", "p::first-line", "hr",
//     "ul li"): such a selector is not registered, or, where the registries
//     keep it without the tag handling ever matching it, registered and kept;
//   - at-rules ("@media", "@font-face", "@import ...;"), nested rules and
//     rules without a selector, unchanged;
//   - comments and comment markers ("<!--", "-->") in front of a rule, also
//     when the rule itself is wholly absorbed.
//
// Braces and semicolons inside comments and quoted strings do not count.
// Selector keys are lower case. Positions are 0-based byte offsets.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/format.h"
#include "styles/listes_styles.h"
#include "styles/style.h"

namespace cassora {

struct PageAnalyse;

// Which sheet is read (`mode_lecture`).
enum class ModeLecture : int {
  page = 0,              // a page's style block or a linked sheet
  ancienne_feuille = 1,  // the program's own sheet of a former project
};

// Kind of a registered selector (`genre_selecteur`).
enum class GenreSelecteur : int {
  element = 0,     // a tag name
  id = 1,          // "#" + id
  classe = 2,      // "." + class, or tag + "." + class
  contextuel = 3,  // a class or id selector (or tag.class), a blank, a tag name
};

// What the page reading does with one selector of a rule.
enum class TraitementSelecteur : int {
  absorbe,              // registered; its declarations leave the rebuilt text
  enregistre_et_garde,  // registered, but the tag handling never meets it as
                        // written: the rule stays whole in the rebuilt text
  garde,                // not modelled: not registered, the rule stays whole
};

// State of the rule reader (a member of the project value).
struct EtatReglesCss {
  // Registry records whose size the reading in hand set: their size fields
  // are rescaled when the reading met a relative size and the body's size is
  // relative. Emptied when a reading starts.
  struct TailleLue {
    RegistreSelecteurs* registre;
    std::string cle;
  };
  std::vector<TailleLue> tailles_lues;
  // Class names (lower case, without the dot) that a selector kept whole in
  // some rebuilt text names ("b" of ".b > span"). Such a class must stay on
  // the page's tags, so its registered records never say "pure formatting"
  // (which makes the tag handling strip the class attribute). Kept for the
  // analysis run, emptied with the linked sheets (oublier_feuilles_liees).
  std::unordered_set<std::string> classes_gardees;
  // Class keys that some page's rule has registered in this run. Emptied
  // with the linked sheets.
  std::unordered_set<std::string> classes_des_pages;
};

struct ProjetAnalyse;

// A page's style block (its body and end tag, as the page scan hands it):
// registers its rules and answers the rebuilt block.
std::string lire_regles_css(ProjetAnalyse& projet, PageAnalyse& page,
                            const std::string& bloc_style);

// Reads the rules of a style block or sheet in the given mode. Answers the
// rebuilt text (page) or the text unchanged (ancienne_feuille). Afterwards,
// when a relative size was met, sizes are brought back to the body's size.
std::string lire_regles_css_mode(ProjetAnalyse& projet, PageAnalyse& page, std::string_view texte,
                                 ModeLecture mode_lecture);

// A selector list with its letter case normalised: items without "." are
// lower-cased, the part before the first "." of the others too, link
// pseudo-classes are lower-cased; items holding "#" stay as written.
std::string normaliser_selecteurs(std::string_view selecteurs);

// How the page reading treats one selector (lower case, blanks collapsed).
TraitementSelecteur classer_selecteur(std::string_view selecteur);

// Sorts one selector (lower case) into the link registry or one of the four
// other registries and registers the rule's record there.
void enregistrer_selecteur(EtatReglesCss& regles, EtatFormat& format, std::string_view selecteur,
                           const fiche_format& fiche);

// Registers a rule, or merges it into the record the name already has: each
// field the rule sets wins. An element rule also gets its closing record
// ("/" + name), holding "Annul" for each field set. Element rules on "hr"
// are ignored.
void enregistrer_regle(EtatReglesCss& regles, EtatFormat& format, GenreSelecteur genre,
                       std::string_view nom, const fiche_format& fiche);

// Registers a link rule ("a", "a:hover", "a.nav", ".nav:visited", "td a")
// or merges it into the link record of its key.
void enregistrer_regle_lien(EtatReglesCss& regles, EtatFormat& format, std::string_view selecteur,
                            const fiche_format& fiche);

// The link-state list of a rule for one state (0: all four, 1 :link,
// 2 :active, 3 :hover, 4 :visited): the record's set fields at their places.
std::array<std::string, nombre_etats_lien> liste_etats_lien(int etat_lien_regle,
                                                            const fiche_format& fiche);

// At the start of an analysis run: forgets the former sheet of an earlier
// run (ancien_projet.h) and the linked sheets read (feuilles_liees.h).
void reinitialiser_regles_analyse(ProjetAnalyse& projet);

// A body rule: the style's values become the page defaults (and the
// formatting state starts again from them) and the element rule "body".
void appliquer_style_body(EtatReglesCss& regles, EtatFormat& format, const style& s);

}  // namespace cassora
