// Saving the page edited in Local mode: the page files of the work folder
// and the page record rewritten with the classes of the level shown, then
// the styles' statistics brought up to date.
#pragma once

namespace cassora {

// Writes the page files (working copy and preview copy) at the level shown,
// then the element list, the page record and the page texts in memory take
// the classes written. A file that cannot be written is reported and leaves
// them all as they were: false.
bool ecrire_page_locale();

// The styles' volumes, page flags and the page's style list follow the
// classes now shown; the page's new styles join the site's.
void mettre_a_jour_volumes_styles();

}  // namespace cassora
