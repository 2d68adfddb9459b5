// The main window's menu tree and toolbar tooltips, as data (see the header).
#include "mainwindow/menus_principaux.h"

namespace cassora {

namespace {

// The English captions are noted beside each text number.
constexpr ElementMenu menu[] = {
    {u"gm0", nullptr, 187, nullptr, false},       // "&File"
    {u"mnuouvrir", u"gm0", 188, nullptr, false},  // "&Open"
    {u"rien", u"gm0", 0, nullptr, false},
    {u"mnu_fermer", u"gm0", 197, nullptr, false},  // "&Close"
    {u"rien0", u"gm0", 0, nullptr, false},
    {u"mnu_enregistrer", u"gm0", 189, nullptr, false},      // "&Save"
    {u"mnu_enregistrersous", u"gm0", 191, nullptr, false},  // "Save &as .."
    {u"rien2", u"gm0", 0, nullptr, false},
    {u"mnu_quitter", u"gm0", 196, nullptr, false},  // "E&xit"

    {u"edizion", nullptr, 220, nullptr, false},                 // "&Edit"
    {u"edission(0)", u"edizion", 221, "Ctrl+Z", false},         // "&Undo"
    {u"edission(1)", u"edizion", 222, "Ctrl+Y", false},         // "&Redo"
    {u"selectionTout", u"edizion", 107, nullptr, false},        // "Select All"
    {u"autoriserliencassora", u"edizion", 111, nullptr, true},  // "Keep Cassora link in HTML code"

    {u"gm2", nullptr, 148, nullptr, false},                                    // "&View"
    {u"mnu_aff_pagestrier", u"gm2", 251, nullptr, false},                      // "&Pages List"
    {u"mnu_aff_pagestrierLIS(0)", u"mnu_aff_pagestrier", 252, nullptr, true},  // "&List"
    {u"mnu_aff_pagestrierLIS(1)", u"mnu_aff_pagestrier", 253, nullptr, true},  // "&Details"
    {u"rien3", u"gm2", 0, nullptr, false},
    {u"mnu_tailledespolices", u"gm2", 150, nullptr, false},     // "Browser &Text Size"
    {u"gm44(0)", u"mnu_tailledespolices", 151, nullptr, true},  // "Lar&gest"
    {u"gm44(1)", u"mnu_tailledespolices", 152, nullptr, true},  // "&Larger"
    {u"gm44(2)", u"mnu_tailledespolices", 153, nullptr, true},  // "&Medium"
    {u"gm44(3)", u"mnu_tailledespolices", 154, nullptr, true},  // "&Smaller"
    {u"gm44(4)", u"mnu_tailledespolices", 155, nullptr, true},  // "Sm&allest"
    {u"rien8", u"gm2", 0, nullptr, false},
    {u"aff11", u"gm2", 856, nullptr, false},        // "&Change Color"
    {u"aff111(0)", u"aff11", 857, nullptr, false},  // "Style Viewer background color"
    {u"aff111(1)", u"aff11", 858, nullptr, false},  // "Highlighting color of Hover text"
    {u"rien456", u"gm2", 0, nullptr, false},
    {u"aff_fenetres", u"gm2", 503, nullptr, false},  // "&Restore windows position"

    {u"mnuSTstyl", nullptr, 160, nullptr, false},           // "&Styles"
    {u"mnuSTorganiz", u"mnuSTstyl", 204, nullptr, false},   // "&Sort Styles"
    {u"mnuST_o1(0)", u"mnuSTorganiz", 205, nullptr, true},  // "Sorts by &Style"
    {u"mnuST_o1(1)", u"mnuSTorganiz", 206, nullptr, true},  // "Sorts by &Color"
    {u"mnuST_o1(2)", u"mnuSTorganiz", 207, nullptr, true},  // "Sorts by &Font"
    {u"mnuST_o1(3)", u"mnuSTorganiz", 208, nullptr, true},  // "Sorts by S&ize"
    {u"mnuST_o1(4)", u"mnuSTorganiz", 209, nullptr, true},  // "Sorts by &Bold Italic Underline"
    {u"mnu_modifier_nom_style", u"mnuSTstyl", 165, nullptr, false},
    {u"rien111", u"mnuSTstyl", 0, nullptr, false},
    {u"fusionner", u"mnuSTstyl", 198, nullptr, false},         // "&Standardise the Styles"
    {u"MNUapplikerstyle", u"mnuSTstyl", 162, nullptr, false},  // "&Apply the Style"
    {u"rien27", u"mnuSTstyl", 0, nullptr, false},
    {u"aff1", u"mnuSTstyl", 129, nullptr, false},       // "Elements &Highlighting"
    {u"Saffichage1(0)", u"aff1", 130, nullptr, false},  // "&Highlight all items"
    {u"Saffichage1(1)", u"aff1", 131, nullptr, false},  // "&Unhighlight all items"
    {u"Saffichage1(2)", u"aff1", 134, nullptr, false},

    {u"Mnuvisu", nullptr, 194, nullptr, false},          // "&Navigation"
    {u"Mvisualis(0)", u"Mnuvisu", 476, nullptr, false},  // "&Previous page"
    {u"Mvisualis(1)", u"Mnuvisu", 478, nullptr, false},  // "&Start Page"
    {u"Mvisualis(2)", u"Mnuvisu", 477, nullptr, false},  // "&Next page"
    {u"Mvisualis(3)", u"Mnuvisu", 479, nullptr, false},  // "&Refresh"

    {u"mnu_opssion", nullptr, 260, nullptr, false},            // "Options"
    {u"konfigurassion", u"mnu_opssion", 261, nullptr, false},  // "Configuration..."

    {u"mod", nullptr, 147, nullptr, false},      // "&Mode"
    {u"mmod(0)", u"mod", 937, "Ctrl+F2", true},  // "Global by &List"
    {u"mmod(1)", u"mod", 938, "Ctrl+F3", true},  // "Global &Hover"
    {u"mmod(2)", u"mod", 939, "Ctrl+F4", true},  // "&Local"
    {u"mmod(3)", u"mod", 940, "Ctrl+F5", true},  // "&Navigation"

    {u"gm5", nullptr, 110, nullptr, false},          // "&?"
    {u"mnuaide_enligne", u"gm5", 119, "F1", false},  // "&Help"
    {u"rien17", u"gm5", 0, nullptr, false},
    {u"mnua_proposde", u"gm5", 120, nullptr, false},  // "&About .."
};

constexpr int boutons_des_menus[] = {190, 280, 511, 121, 0};   // Save, Undo, Redo, Help, tutorial
constexpr int boutons_tabstrip[] = {941, 942, 943, 944, 945};  // the five working modes
constexpr int boutons_resultat[] = {400, 402, 401, 403};       // Previous, Start, Next, Refresh

}  // namespace

std::span<const ElementMenu> elements_menu_principal() { return menu; }

std::span<const int> textes_boutons(BarrePrincipale barre) {
  switch (barre) {
    case BarrePrincipale::des_menus:
      return boutons_des_menus;
    case BarrePrincipale::tabstrip:
      return boutons_tabstrip;
    case BarrePrincipale::resultat:
      return boutons_resultat;
  }
  return {};
}

QString nom_barre(BarrePrincipale barre) {
  switch (barre) {
    case BarrePrincipale::des_menus:
      return QStringLiteral("Toolbar_des_menus");
    case BarrePrincipale::tabstrip:
      return QStringLiteral("Toolbar_tabstrip");
    case BarrePrincipale::resultat:
      return QStringLiteral("Toolbar_resultat");
  }
  return {};
}

}  // namespace cassora
