// Texts of the windows in the interface language, and the widening of the
// page pickers' drop-down lists.
//
// Each operation works on the one instance of the window concerned and does
// nothing while that window does not exist. The main window calls
// `textes_fenetre_principale` in its Load; the options window calls it again
// after a change of language, so every caption, tooltip and tab follows.
#pragma once

namespace cassora {

// Every menu caption, the window caption, the tooltips of the three toolbars
// and of the two page pickers, the tab strip's button group, the pressed
// state of the tutorial button, "Select All" disabled, and the toolbar
// holders' sizes.
void textes_fenetre_principale();

// Widens the drop-down list of the page picker Combo2 (pages without frames)
// or Combo3 (pages with frames) to its widest entry plus 8 pixels, at most the
// screen's width, and only when that is wider than the picker itself.
void ajuster_deroulant_combo2();
void ajuster_deroulant_combo3();

}  // namespace cassora
