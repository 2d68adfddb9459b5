// Saving the page edited in Local mode.
//
// A page restyled in Local mode keeps its changes in the shown document, in
// its element table and in its source texts in memory until it is saved.
// Leaving it (a mode change, another row of the page list) asks whether to
// save it; the site save in Local mode saves it first without asking. The
// question is the same French text in every interface language.
#pragma once

namespace cassora {

// Asks whether to save the page when it has unsaved class changes; Yes saves
// it and empties both global undo histories, No rewrites the preview style
// sheet and, in Local mode, rebuilds the Local styles list. Ends every time
// with the styles window's Local toolbar set.
void proposer_sauvegarde_page_locale();

// The save itself: the page written back into the work folder, the styles'
// volumes and page flags brought up to date, the preview style sheet
// rewritten, the Local styles list rebuilt, the page record's trace updated
// and the current element selected again. When the page cannot be written
// (reported by the write) nothing else changes, the page stays modified and
// the answer is false.
bool enregistrer_page_locale();

// Ends the Local editing session when one is open (its edits committed).
void terminer_session_locale();

// Leaving the page shown in Local mode (a mode change, the project's close,
// the quit): the open session ended, then the save question. Nothing
// outside Local mode.
void quitter_page_locale();

// The silent save of the site save: the open session ended, then the page
// saved when it has unsaved changes, without a question.
void sauvegarder_page_locale();

// Fills the working modes' proposer_sauvegarde_page_locale and
// quitter_page_locale, the views' enregistrer_page_locale and the project
// save's sauvegarder_page_locale.
void inscrire_services_sauvegarde_page_locale();

}  // namespace cassora
