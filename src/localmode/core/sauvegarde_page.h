// Saving the page edited in Local mode, on the texts: the element list and
// the page texts rewritten with the classes of the level shown, the page
// files written into the work folder, and the styles' statistics (volumes,
// page flags, the page's new styles, the page's style list) moved from the
// classes as the page file stood to the classes now shown.
//
// After a save the elements' written classes and the per-class volumes
// describe the page as written, so that a second save of the same page
// (a site save followed by more edits) finds and counts what the first one
// wrote.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "localmode/core/etat_local.h"

namespace cassora {

struct fiche_page;
struct EtatCopiesPage;

// In a page text, the element's start tag `id="<id>" class="<ancienne>"`
// becomes `id="<id>" class="<nouvelle>"`. The class attribute is looked for
// from the id on, inside that start tag only. False, text unchanged, when
// either is missing.
bool remplacer_classe_source(std::string& source, const std::string& id,
                             const std::string& ancienne, const std::string& nouvelle);

// Writes one page file: the file's name relative to the work folder and
// its text. False when it could not be written.
using EcrireFichierPage = std::function<bool(const std::string& nom, const std::string& texte)>;

// The page texts (working copy, and preview copy when loaded) at level
// `niveau` are built aside and written through `ecrire` (the page under its
// nom_page, the copy under its nom_copie_apercu). Only when every file was
// written do the element list, the page record (trace, element count) and
// the texts in memory take them; false leaves them all as they were.
bool ecrire_textes_page_locale(EtatLocal& etat, std::int16_t niveau, fiche_page& page,
                               EtatCopiesPage& copies, const EcrireFichierPage& ecrire);

// Writes a text to a file as bytes, atomically: a new file is written and
// then takes the old one's place. False when it cannot be created or
// written; the old file is then left as it was.
bool ecrire_fichier_page(const std::string& chemin, const std::string& texte);

// The statistics of the save at level `niveau`, page index `index_page`;
// then the written classes and the per-class volumes follow the level saved.
void mettre_a_jour_volumes_styles(EtatLocal& etat, std::int16_t niveau, std::int32_t index_page);

}  // namespace cassora
