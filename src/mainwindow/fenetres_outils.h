// The tool windows, and those of their controls that the working modes and
// the command sets switch.
//
// The mode set-ups and the command sets (modes_travail.h,
// activation_commandes.h) enable, show and move controls of the styles
// window, the page list window, the property editor and the processing
// window. Each of those windows registers itself and those controls here when
// it loads. Every pointer is guarded: a window that has been unloaded, and
// every control of it, reads as absent, and the procedures pass over an absent
// control. So a project closed in the middle of a step (the windows unloaded
// under the caller) never leaves a caller touching a destroyed window, and
// until a window exists the mode set-ups set the main window's controls only.
//
// Toolbars are one-button toolbars unless said otherwise: the toolbar itself
// is the control that the busy state enables and disables, its first action is
// the button with its own enabled and pressed (checked) state.
#pragma once

#include <QPointer>
#include <array>

class QAbstractItemView;
class QAction;
class QLabel;
class QToolBar;
class QWebEngineView;
class QWidget;

namespace cassora {

// The styles window `special_cassora`.
struct ControlesFenetreStyles {
  // The styles list: one row per element.
  QPointer<QAbstractItemView> ListView1;
  // The eleven one-button toolbars: 0 to 4 the grouping criteria (by style,
  // colour, font, size, bold/italic/underline; their buttons are checkable),
  // 5 highlight all, 6 unhighlight all, 7 highlight colour of the selected
  // item, 8 cancel the frozen hover style, 9 apply the style, 10 rename the
  // selected style.
  std::array<QPointer<QToolBar>, 11> Toolbar2;
  // The browser of the style inspector page (a QWebEngineView).
  QPointer<QWidget> WebBrowser1;
};

// The page list window `listviewflottant`.
struct ControlesFenetrePages {
  // The page list: one row per page, the page's name in column 0.
  QPointer<QAbstractItemView> ListView2;
};

// The style edit panel of the property editor `editionflottant`: the part
// that edits one property value. Back colours are set on the palette: Base
// for the text boxes and value lists, Window for the two swatches.
struct ControlesPanneauEdition {
  QPointer<QWidget> Command1;                  // OK of the size row
  QPointer<QWidget> VScroll1;                  // unit scroll bar of the size row
  std::array<QPointer<QWidget>, 2> Text1;      // 0 the size, 1 the unit (always disabled)
  std::array<QPointer<QWidget>, 4> ListView3;  // value lists: family, italic, bold, size
  std::array<QPointer<QWidget>, 4> Combo1;     // their combo boxes
  QPointer<QWidget> Picture31;                 // text colour swatch
  QPointer<QWidget> Picture32;                 // background colour swatch
  std::array<QPointer<QLabel>, 2> Label100;    // the swatches' captions
  QPointer<QToolBar> Toolbar1;                 // buttons 1 "Text color", 2 "Background color"
  QPointer<QToolBar> Toolbar2;                 // button 1 "Modify Font List"
  std::array<QPointer<QWidget>, 5> Check1;     // underline, overline, line-through, blink, none
};

// The preview browser window `browserflottant`.
struct ControlesApercu {
  // The browser that shows the page of the work folder.
  QPointer<QWebEngineView> WebBrowser11;
};

// The processing window `treeview2`.
struct ControlesFenetreTraitement {
  // One-button toolbars: 0 Save as, 1 Global by List, 2 Global Hover,
  // 3 Local, 4 Navigation.
  std::array<QPointer<QToolBar>, 5> Toolbar1;
};

struct FenetresOutils {
  // ---- Windows, each registered while it is loaded ----
  QPointer<QWidget> special_cassora;   // styles window (dockable, record 5)
  QPointer<QWidget> editionflottant;   // style property editor (dockable, record 1)
  QPointer<QWidget> listviewflottant;  // page list window (dockable, record 4)
  QPointer<QWidget> browserflottant;   // preview browser window (record 2)
  QPointer<QWidget> treeview2;         // processing window
  QPointer<QWidget> postT;             // progress window of the save

  // ---- Their controls ----
  ControlesFenetreStyles styles;
  ControlesFenetrePages pages;
  ControlesPanneauEdition edition;
  ControlesApercu apercu;
  ControlesFenetreTraitement traitement;
};

FenetresOutils& fenetres_outils();

// `fenetre` while the tool windows still register it as `inscrite`, else
// null: a window the project's close let go of is on its way out, however
// long its deletion waits, and the next project gets a window of its own.
template <class Fenetre>
Fenetre* encore_inscrite(Fenetre* fenetre, const QPointer<QWidget>& inscrite) {
  return fenetre != nullptr && inscrite == fenetre ? fenetre : nullptr;
}

// Button n (1-based) of a toolbar; nullptr when the toolbar is absent or has
// no such button.
QAction* bouton_barre(const QPointer<QToolBar>& barre, int n);

}  // namespace cassora
