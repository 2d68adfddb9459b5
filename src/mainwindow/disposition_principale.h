// Geometry rules of the main window's frame, as plain arithmetic in twips.
//
// The toolbar strip at the top of the main window holds the three toolbar
// holders, the two page pickers with the splitter between them and the
// WYSIWYG bar that covers the pickers; the status band at the bottom holds
// five panels. Their places follow fixed rules (the strip's layout, the
// splitter drag, the status panel widths, the toolbar hints). The rules live
// here, on numbers only, so that each can be checked without a window; the
// main window keeps a `DispositionBandeau` as the truth of the strip and
// copies it onto its widgets after each change.
//
// Units: twips, 15 to a pixel (app/core/fiches_fenetres.h). "Window width" is
// the width of the main window, "client width" the width of its client area.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "mainwindow/menus_principaux.h"

namespace cassora {

// A control's place and size in twips.
struct RectTwips {
  std::int32_t gauche = 0;
  std::int32_t haut = 0;
  std::int32_t largeur = 0;
  std::int32_t hauteur = 0;

  friend bool operator==(const RectTwips&, const RectTwips&) = default;
};

// The controls of the toolbar strip, in twips inside the strip.
struct DispositionBandeau {
  // The toolbar holders: [0] the mode tabs, [1] the preview toolbar, [2] the
  // main toolbar (the numbering of the holders, not their order on screen).
  std::array<RectTwips, 3> Picture1{};
  RectTwips Combo2;     // page picker: pages without frames
  RectTwips splitter1;  // splitter between the two pickers
  RectTwips Combo3;     // page picker: pages with frames
  RectTwips Picture4;   // the WYSIWYG bar over the pickers
  // Set by the Load: until the user drags the splitter, every layout puts it
  // at two thirds of the pickers' room for the window's width.
  bool separateur_suit_fenetre = false;
};

// The places the strip's controls have before the window loads.
DispositionBandeau disposition_bandeau_initiale();

// The window's Load: splitter at two thirds of the pickers' room (from 5700 to
// 150 twips short of the window's width), never left of 9000; Combo2 up to
// it from 5700, the WYSIWYG
// bar from 5700 to 200 twips short of the window's width (its width taken
// from its place before the move), Combo3 from the splitter to 150 twips short
// of the window's width. A width that comes out negative stops the rule there,
// the controls keeping the places reached.
void placer_bandeau_au_chargement(DispositionBandeau& d, std::int32_t largeur_fenetre);

// The toolbar holders: sizes set with the window's texts (height 335, widths
// 1750, 1400 and 1750).
void dimensionner_porte_barres(DispositionBandeau& d);

// The strip's own resize: the holders go to 120 (main toolbar, 1800 wide),
// 1940 (mode tabs) and 3725 (preview toolbar), their other widths kept.
void placer_porte_barres(DispositionBandeau& d);

// Layout of the pickers, the splitter and the WYSIWYG bar: the splitter keeps
// at least 2000 twips from Combo2's left edge and from the window's right edge.
// Combo2 goes to 5250, as wide as the distance from its former left edge to
// the splitter; Combo3 runs from the splitter to the client area's right edge,
// less 150 when the splitter did not have to move. A negative width ends the
// layout where it is.
void gerer_picture_toolbar(DispositionBandeau& d, std::int32_t largeur_fenetre,
                           std::int32_t largeur_client);

// One pointer move of a splitter drag; `x` is the pointer's offset inside the
// splitter. Returns whether the drag goes on: a splitter closer than 2000
// twips to Combo2's left edge snaps to 2000 from it, one closer than 2000 to
// the window's right edge snaps to 2020 from it, and either ends the drag.
// Combo2 then goes to 4850 and both pickers follow the splitter.
bool glisser_separateur(DispositionBandeau& d, std::int32_t x, std::int32_t largeur_fenetre,
                        std::int32_t largeur_client);

// Widths of the five status panels for a window width: 35 %, the rest, 20 %,
// 20 % and 500 twips, the rest being what the four others and 400 twips leave.
std::array<std::int32_t, 5> largeurs_panneaux_etat(std::int32_t largeur_fenetre);

// What a pointer move over one of the three toolbars writes into status
// panel 1: none when the panel keeps its text, else the new text (empty to
// clear it): past the fifth button's right edge it is emptied, exactly on that
// edge (and past the last button of a shorter toolbar) it is kept. `x` and `y` are
// the pointer's place from the first button's top left corner, in twips;
// `largeur_bouton` is taken as a whole number of twips. The texts are fetched
// in the interface language at each call.
std::optional<QString> indice_barre(BarrePrincipale barre, double x, double y,
                                    std::int32_t largeur_bouton, std::int32_t hauteur_bouton);

// The tooltip of the tutorial button, the same in every language.
QString texte_bouton_tutoriel();

// Widening of a page picker's drop-down list: the widest entry (each entry's
// drawn width plus 8 pixels), at most the screen's width. A width is returned
// only when it exceeds the picker's own width; otherwise the drop-down keeps
// the width it has. Pixels.
std::optional<std::int32_t> largeur_deroulant(const std::vector<std::int32_t>& largeurs_entrees,
                                              std::int32_t largeur_combo,
                                              std::int32_t largeur_ecran);

}  // namespace cassora
