// The processing of an opened site, as the processing window's OK runs it:
// the site folder copied into the work folder, the page table built, the
// site analysed, with the copy row of the progress frame moving (5, 50, 80,
// 100) and the busy state on. The window adds its own part around it
// (commands disabled before, Next enabled after); the command-line tool
// runs it as it is.
#pragma once

namespace cassora {

// The message of a site folder that holds the work folder, or lies in it.
inline constexpr int texte_dossier_travail_dans_site = 738;

// True when the site was copied and analysed. On a failure everything is
// already handled: busy state off, processing window unloaded, the read /
// write error message naming what failed, the project marked failed and
// closed.
bool copier_et_analyser_site();

}  // namespace cassora
