// The preview document as Local mode and the live style sheet use it: the
// page shown in the preview window's browser (WebBrowser11), reached through
// synchronous script calls in the program's own script world.
//
// Texts cross in the page's own encoding (document.characterSet), as bytes,
// so that what is cut from the document can be written into the page's
// source texts. The user's selection range is kept in the document as
// `window.cassoraPlage`, the live sheet as `window.cassoraFeuille` (both in
// the program's script world, so they go away with the document). Element
// ids and classes travel as JSON arguments, never as code.
//
// Every call answers "nothing" (false, empty) when there is no preview page,
// the element is missing or the script fails.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "localmode/core/regles_feuille.h"
#include "styles/fiches_texte.h"

class QWebEnginePage;

namespace cassora::document_apercu {

// The preview's page, or nullptr when the preview is not loaded.
QWebEnginePage* page();

// The user's selection, kept as the current range. `html` is the selection's
// markup (its contents serialised as the body serialises them; the ends of
// the range are first moved off the edges of text nodes), `id_conteneur` the
// id of the element run ("l_" id) that holds the whole selection, else the
// element the pointer entered last. None when the document has no selection.
struct SelectionLue {
  std::string html;
  std::string id_conteneur;
};
std::optional<SelectionLue> lire_selection();

// The body's markup.
std::optional<std::string> html_corps();

// The current range becomes the whole body and is shown as the selection.
bool selectionner_tout();

// The current range expanded to whole words; its text.
std::string etendre_plage_mot();

// The current range set from the start of the first element's contents to
// the end of the last element's, and shown as the selection.
bool reselectionner(const std::string& premier, const std::string& dernier);

// Collapses the current range to its start and shows it; errors ignored.
void replier_plage();

// Whether the document shows a selection of something. When it does, the
// current range is let go, so that collapsing it leaves that selection as
// the user made it.
bool garder_selection_utilisateur();

// The class attribute of each element (none for a missing element).
std::vector<std::optional<std::string>> classes_elements(const std::vector<std::string>& ids);

// Sets the class of each (id, class) pair; missing elements are passed over.
// Answers how many were set.
int poser_classes(const std::vector<fiche_deux_textes>& classes);

// The live part of a span split (split modes of localmode/core/scission.h):
// the element `ancien_id` takes the id `id_garde` and the kept text; new
// spans `id_avant` (modes 2, 3, text `avant`) and `id_apres` (modes 0, 3,
// text `apres`) of the element's class are put before and after it. Texts
// are a run's HTML text (entities, no markup). Answers the element's class,
// none when the element is missing.
std::optional<std::string> scinder_element_page(int mode, const std::string& ancien_id,
                                                const std::string& id_garde,
                                                const std::string& id_avant,
                                                const std::string& id_apres,
                                                const std::string& avant,
                                                const std::string& garde,
                                                const std::string& apres);

// Creates the live sheet: an empty style sheet after the page's own.
bool creer_feuille();

// The same creation without waiting for its answer: the document runs it
// before any call made after it.
void creer_feuille_sans_attendre();

// Whether the live sheet exists.
bool feuille_presente();

// Replaces every rule of the live sheet by the rules, each put in front of
// the others in order. Dynamic (true): a rule that fails before the first
// plain background rule ends the rebuild and drops the sheet; later, a rule
// that fails drops the rest of its style's rules. Local (false): failing
// rules are skipped. False when the sheet is absent or was dropped.
// The sheet is written as one text in one call when the browser reads every
// rule of it; otherwise the rules go in one by one (inserer_regles_une_a_une),
// with the same result. When the sheet is the one the last text made and
// only declarations changed since (same selectors in the same order), those
// rules alone are set in place: the browser does not read the whole sheet
// again.
bool remplacer_regles(const std::vector<RegleCss>& regles, bool dynamique);

// The same replacement, rule by rule: each rule inserted in front of the
// others and its declarations set, failures handled as above.
bool inserer_regles_une_a_une(const std::vector<RegleCss>& regles, bool dynamique);

// Reloads the page (the browser's refresh).
void recharger();

}  // namespace cassora::document_apercu
