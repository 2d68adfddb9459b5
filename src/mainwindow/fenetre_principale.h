// The main window `menu_général`: the program's one MDI parent window.
//
// Every other window opens inside it or floats over it. From top to bottom
// its client area holds the toolbar strip `Picture_toolbar` (main toolbar,
// mode tabs, preview toolbar, the two page pickers with their splitter, and
// the WYSIWYG bar that covers the pickers when the shown page is over the
// text-tag limit), the top dock band `Picturedebord(0)`, then the left dock
// band `Picturedebord(2)` beside the MDI area, and the status band
// `Picture_inerte` with the status bar `StatusBar1` and the busy indicator.
//
// Other parts of the program read and set its controls by name: the mode
// set-ups enable its menu items, toolbar buttons and tabs, the busy state
// shows its busy indicator, the dock manager sizes its bands, the preview
// writes its status panels. `controles()` gives them typed, and each item also
// carries its name as its objectName (menu items: `action_nommee`). Toolbar
// buttons are numbered from 1.
//
// There is one instance (`menu_general()`); creating it runs its Load, the
// last step of start-up, which ends in the no-project state. Geometry rules
// are in twips (disposition_principale.h); the window converts at the widgets.
#pragma once

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <array>
#include <cstdint>

#include "mainwindow/disposition_principale.h"

class QAction;
class QActionGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QMdiArea;
class QRadioButton;
class QToolBar;

namespace cassora {

class BarreEtat;

// A toolbar and its buttons, numbered from 1 as the commands count them.
struct BarreBoutons {
  QToolBar* barre = nullptr;
  QList<QAction*> boutons;  // button n is boutons[n - 1]

  // Button n (1-based); nullptr outside the toolbar's buttons.
  QAction* bouton(int n) const { return n >= 1 && n <= boutons.size() ? boutons[n - 1] : nullptr; }
};

// The controls of the main window that other parts read and set by name.
// A submenu is known by the action that opens it (its menu is action->menu()).
struct ControlesMenuGeneral {
  // ---- File ----
  QAction* gm0 = nullptr;
  QAction* mnuouvrir = nullptr;            // Open: tab 1, the site window
  QAction* mnu_fermer = nullptr;           // Close the project
  QAction* mnu_enregistrer = nullptr;      // Save
  QAction* mnu_enregistrersous = nullptr;  // Save as
  QAction* mnu_quitter = nullptr;          // Exit; disabled while busy: the window refuses to close
  // ---- Edit ----
  QAction* edizion = nullptr;
  std::array<QAction*, 2> edission{};       // Undo, Redo
  QAction* selectionTout = nullptr;         // Select All (Local mode)
  QAction* autoriserliencassora = nullptr;  // keep the badge link; checked when on
  // ---- View ----
  QAction* gm2 = nullptr;
  QAction* mnu_aff_pagestrier = nullptr;            // Pages List submenu
  std::array<QAction*, 2> mnu_aff_pagestrierLIS{};  // List, Details (checked: the view in force)
  QAction* mnu_tailledespolices = nullptr;          // Browser Text Size submenu
  std::array<QAction*, 5> gm44{};                   // Largest .. Smallest; exactly one checked
  QAction* aff11 = nullptr;                         // Change Color submenu
  std::array<QAction*, 2> aff111{};                 // inspector background, hover highlight
  QAction* aff_fenetres = nullptr;                  // Restore windows position
  // ---- Styles ----
  QAction* mnuSTstyl = nullptr;
  QAction* mnuSTorganiz = nullptr;     // Sort Styles submenu
  std::array<QAction*, 5> mnuST_o1{};  // grouping criteria 1 to 5
  QAction* mnu_modifier_nom_style = nullptr;
  QAction* fusionner = nullptr;           // Standardise the Styles
  QAction* MNUapplikerstyle = nullptr;    // Apply the Style (Local mode)
  QAction* aff1 = nullptr;                // Elements Highlighting submenu
  std::array<QAction*, 3> Saffichage1{};  // highlight all, unhighlight all, colour of selected
  // ---- Navigation ----
  QAction* Mnuvisu = nullptr;
  std::array<QAction*, 4> Mvisualis{};  // previous page, start page, next page, refresh
  // ---- Options ----
  QAction* mnu_opssion = nullptr;
  QAction* konfigurassion = nullptr;
  // ---- Mode ----
  QAction* mod = nullptr;
  std::array<QAction*, 4> mmod{};  // Global by List, Global Hover, Local, Navigation
  // ---- ? ----
  QAction* gm5 = nullptr;
  QAction* mnuaide_enligne = nullptr;  // Help (F1)
  QAction* mnua_proposde = nullptr;    // About

  // ---- Toolbars of the strip ----
  BarreBoutons Toolbar_des_menus;  // 1 save, 2 undo, 3 redo, 4 help, 5 tutorial (check button)
  BarreBoutons Toolbar_tabstrip;   // 1 to 5 the mode tabs, one pressed at a time (or none)
  BarreBoutons Toolbar_resultat;   // 1 previous page, 2 start page, 3 next page, 4 refresh
  QActionGroup* groupe_onglets = nullptr;  // the tabs' button group

  // ---- Toolbar strip ----
  QWidget* Picture_toolbar = nullptr;
  std::array<QWidget*, 3> Picture1{};  // holders: [0] tabs, [1] preview toolbar, [2] main toolbar
  QComboBox* Combo2 = nullptr;         // page picker: pages without frames
  QWidget* splitter1 = nullptr;        // splitter between the pickers
  QComboBox* Combo3 = nullptr;         // page picker: pages with frames
  QWidget* Picture4 = nullptr;         // WYSIWYG bar, hidden from Load on
  QLineEdit* Text1 = nullptr;          // the bar's message
  std::array<QRadioButton*, 2> Option1{};  // refresh method: "Manual", "Auto"

  // ---- Client area ----
  std::array<QWidget*, 3> Picturedebord{};  // [0] top dock band, [2] left dock band; [1] none
  QMdiArea* zone_mdi = nullptr;             // where the other windows open
  QWidget* Picture_inerte = nullptr;        // the status band
  BarreEtat* StatusBar1 = nullptr;
  QLabel* Picture2 = nullptr;  // busy indicator, on status panel 5
};

class FenetrePrincipale : public QMainWindow {
  Q_OBJECT

 public:
  // Builds the window and runs its Load; see the file comment.
  explicit FenetrePrincipale(QWidget* parent = nullptr);
  ~FenetrePrincipale() override;

  ControlesMenuGeneral& controles() { return m_c; }
  const ControlesMenuGeneral& controles() const { return m_c; }
  // A menu item by its name ("mnuouvrir", "edission(0)"); nullptr when none.
  QAction* action_nommee(const QString& nom) const { return m_actions.value(nom); }

  // Lays out the status bar from the window's width, and puts the busy
  // indicator on panel 5.
  void resize_status_bar();
  // Lays out the page pickers, the splitter and the WYSIWYG bar in the strip.
  void gerer_picture_toolbar();
  // Opens the help file of the interface language (a message when it is missing).
  void aide_en_ligne();
  // Disables every command whose service is not there yet (Load, and after
  // every change of the command sets).
  void desactiver_commandes_sans_service();

  // The strip's layout in twips, as last applied; after changing it, apply it.
  DispositionBandeau& bandeau() { return m_bandeau; }
  void appliquer_bandeau();

  // Thickness of a dock band in twips: 0 the top band (its height), 2 the
  // left band (its width). The dock manager sets them.
  std::int32_t epaisseur_bande(int bande) const;
  void definir_epaisseur_bande(int bande, std::int32_t twips);

  // The window's width and its client area's width, in twips.
  std::int32_t largeur_fenetre_twips() const;
  std::int32_t largeur_client_twips() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* objet, QEvent* event) override;

 private:
  // Construction (fenetre_principale.cpp).
  void creer_menus();
  void creer_barres();
  void creer_bandeau();
  void creer_zone_cliente();
  void suivre_souris(QWidget* widget);
  void charger();
  void placer_fenetre_principale();

  // Pointer handling (fenetre_principale.cpp).
  void Picture_toolbar_Resize();
  void Picturedebord_Resize();
  void Picture4_Resize();
  bool splitter1_Souris(QEvent* event);
  void afficher_indice(QWidget* sous_pointeur, const QPoint& global);
  bool sur_une_barre(const QPoint& global) const;

  // Commands (commandes_principales.cpp).
  void connecter_commandes();
  void autoriserliencassora_Click();
  void mnu_aff_pagestrierLIS_Click(int index);
  void gm44_Click(int index);
  void aff111_Click(int index);
  void MNUapplikerstyle_Click();
  void Mvisualis_Click(int index);
  void Toolbar_des_menus_ButtonClick(int bouton);
  void Toolbar_tabstrip_ButtonClick(int bouton);
  void Combo2_Click();
  void Combo3_Click();
  void Combo_Change(QComboBox* combo, const QString& dernier_texte);
  void Option1_Click(int index);

  ControlesMenuGeneral m_c;
  QHash<QString, QAction*> m_actions;    // menu items by name
  DispositionBandeau m_bandeau;          // the strip's layout, twips
  bool m_charge = false;                 // Load has run: resize and band events may act
  bool m_glissement_separateur = false;  // the left button is held down on splitter1
  QString m_dernier_texte_combo2;        // page last chosen in Combo2
  QString m_dernier_texte_combo3;        // page last chosen in Combo3
};

// The main window; nullptr while it does not exist.
FenetrePrincipale* menu_general();

// The status bar's hint of a command (panel 1) emptied, when the main
// window is there: the pointer left its controls, or a question covers them.
void effacer_indice_commande();

}  // namespace cassora
