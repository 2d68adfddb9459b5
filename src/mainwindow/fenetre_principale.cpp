// The main window `menu_général`: its controls, its Load, its resize, the
// splitter between the page pickers and the toolbar hints (see the header).
//
// Verbs: creer_* builds controls; placer_*/gerer_*/appliquer_* move them;
// *_Resize and *_Souris are the handlers of the control they are named after.
#include "mainwindow/fenetre_principale.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>

#include "app/core/fiches_fenetres.h"
#include "app/core/preferences.h"
#include "app/core/textes.h"
#include "app/placement_fenetres.h"
#include "mainwindow/barre_etat.h"
#include "mainwindow/core/regles_ancrage.h"
#include "mainwindow/etat_principal.h"
#include "mainwindow/icones_principales.h"
#include "mainwindow/menus_principaux.h"
#include "mainwindow/services_principaux.h"
#include "mainwindow/textes_fenetres.h"

namespace cassora {

namespace {

// Whether the tool windows are in use: a project is open in a working mode.
bool outils_en_usage() {
  // The test works by exclusion, so the list, local, hover and navigation modes count as in use,
  // and so does the transition value 9898. A mode value added later counts as in use too unless it
  // is named here.
  const std::int16_t m = etat_principal().mode_travail;
  return m != mode::sans_site && m != mode::ouverture && m != mode::traitement;
}

// Non-owning pointer to the window: the constructor sets it and the destructor clears it, so it is
// null before the window is built and after it is gone.
FenetrePrincipale* instance = nullptr;

// Sizes fixed by the window's design, twips.
constexpr std::int32_t largeur_minimale = 12400;
constexpr std::int32_t hauteur_minimale = 10300;
constexpr std::int32_t hauteur_bandeau = 375;     // the toolbar strip
constexpr std::int32_t hauteur_bande_etat = 315;  // the status band
// 15 twips are one pixel, so a band emptied with this value keeps a thin line on screen instead of
// vanishing. By the same scale the strip's 375 twips are 25 pixels and the status band's 315 are
// 21.
constexpr std::int32_t bande_vide = 15;           // an empty dock band

// Toolbar buttons, pixels: 16-pixel pictures in buttons that fill the
// holders' design widths (1750 twips hold five of them).
constexpr int largeur_bouton = 23;
// Five buttons of 23 pixels take 115 pixels, or 1725 twips, which fits the 1750 of a holder; 22
// pixels are 330 twips, within the holders' height of 335. Larger buttons would need wider holders
// in the strip's geometry rules.
constexpr int hauteur_bouton = 22;

// Place and size are converted separately to whole pixels, so the right edge in pixels can differ
// by one from a direct conversion of the right edge in twips.
QRect en_pixels(const RectTwips& r) {
  return {twips_en_pixels(r.gauche), twips_en_pixels(r.haut), twips_en_pixels(r.largeur),
          twips_en_pixels(r.hauteur)};
}

// Tells whether some entry names `nom` as its parent, which makes `nom` a submenu rather than a
// command. The names are compared by content, since equal names may be stored at different
// addresses.
bool est_menu_parent(std::span<const ElementMenu> menu, const char16_t* nom) {
  for (const ElementMenu& e : menu)
    if (e.parent && QStringView(e.parent) == QStringView(nom)) return true;
  return false;
}

}  // namespace

// Null while no main window exists, so callers have to test the result.
FenetrePrincipale* menu_general() { return instance; }

// Can be called at any stage of the window's life: `instance` is set at the start of the
// constructor, but the status bar is created later, in creer_zone_cliente, hence the second test.
void effacer_indice_commande() {
  if (instance != nullptr && instance->controles().StatusBar1)
    instance->controles().StatusBar1->definir_texte_panneau(1, QString());
}

// ---- Construction -----------------------------------------------------------

FenetrePrincipale::FenetrePrincipale(QWidget* parent)
    : QMainWindow(parent), m_bandeau(disposition_bandeau_initiale()) {
  instance = this;
  setObjectName(QStringLiteral("menu_général"));
  setMinimumSize(twips_en_pixels(largeur_minimale), twips_en_pixels(hauteur_minimale));
  // The order matters: creer_bandeau moves the toolbars made by creer_barres into their holders,
  // creer_zone_cliente puts the finished strip into its grid, and charger uses the controls of all
  // these steps. `m_charge` stays false until charger ends, which keeps the resize handlers quiet
  // meanwhile.
  creer_menus();
  creer_barres();
  creer_bandeau();
  creer_zone_cliente();
  connecter_commandes();
  suivre_placement_fenetre(this, QStringLiteral("menu_général"));
  charger();
}

FenetrePrincipale::~FenetrePrincipale() {
  // The test keeps the destruction of one window from clearing the pointer to another that was
  // built after it.
  if (instance == this) instance = nullptr;
}

// Turns the flat menu table into Qt menus in one pass. A parent has to come before its children in
// the table, because `menus` is filled as the loop advances: a child met too early would find no
// parent and become a menu of the menu bar. Item texts are left empty at this stage.
void FenetrePrincipale::creer_menus() {
  const auto menu = elements_menu_principal();
  QHash<QString, QMenu*> menus;  // menus by the name of the item that opens them
  for (const ElementMenu& e : menu) {
    const QString nom = QString::fromUtf16(e.nom);
    QMenu* parent = e.parent ? menus.value(QString::fromUtf16(e.parent)) : nullptr;
    QAction* action = nullptr;
    // A text number of 0 marks a separator. One without a known parent creates nothing, and the
    // null test further down then skips it.
    if (e.numero_texte == 0) {
      if (parent) action = parent->addSeparator();
    } else if (!parent || est_menu_parent(menu, e.nom)) {
      // An entry without a parent goes to the menu bar even when no other entry names it as
      // parent, so a top-level item is a menu and not a plain command.
      QMenu* sous_menu = parent ? parent->addMenu(QString()) : menuBar()->addMenu(QString());
      sous_menu->setObjectName(nom);
      menus.insert(nom, sous_menu);
      // Keeping the submenu's own action lets menus and commands share `m_actions`, so both are
      // looked up by name in the same way.
      action = sous_menu->menuAction();
    } else {
      action = parent->addAction(QString());
      action->setCheckable(e.cochable);
      if (e.raccourci) action->setShortcut(QKeySequence(QString::fromLatin1(e.raccourci)));
    }
    if (!action) continue;
    action->setObjectName(nom);
    // Names must be unique in the table: a second entry with the same name would replace the first
    // in the hash, and the first action could no longer be found.
    m_actions.insert(nom, action);
  }

  // A name absent from the table gives a null pointer without warning. charger and closeEvent use
  // some of these members without a test, so a renamed table entry has to be renamed here as well.
  auto un = [this](const char* nom) { return m_actions.value(QString::fromUtf8(nom)); };
  // Fills an array from entries named with an index counted from 0: element 2 of `gm44` is the
  // entry "gm44(2)". The array's size decides how many names are looked up.
  auto tableau = [this](auto& cible, const char* prefixe) {
    for (std::size_t i = 0; i < cible.size(); ++i)
      cible[i] = m_actions.value(QStringLiteral("%1(%2)").arg(QString::fromUtf8(prefixe)).arg(i));
  };
  m_c.gm0 = un("gm0");
  m_c.mnuouvrir = un("mnuouvrir");
  m_c.mnu_fermer = un("mnu_fermer");
  m_c.mnu_enregistrer = un("mnu_enregistrer");
  m_c.mnu_enregistrersous = un("mnu_enregistrersous");
  m_c.mnu_quitter = un("mnu_quitter");
  m_c.edizion = un("edizion");
  tableau(m_c.edission, "edission");
  m_c.selectionTout = un("selectionTout");
  m_c.autoriserliencassora = un("autoriserliencassora");
  m_c.gm2 = un("gm2");
  m_c.mnu_aff_pagestrier = un("mnu_aff_pagestrier");
  tableau(m_c.mnu_aff_pagestrierLIS, "mnu_aff_pagestrierLIS");
  m_c.mnu_tailledespolices = un("mnu_tailledespolices");
  tableau(m_c.gm44, "gm44");
  m_c.aff11 = un("aff11");
  tableau(m_c.aff111, "aff111");
  m_c.aff_fenetres = un("aff_fenetres");
  m_c.mnuSTstyl = un("mnuSTstyl");
  m_c.mnuSTorganiz = un("mnuSTorganiz");
  tableau(m_c.mnuST_o1, "mnuST_o1");
  m_c.mnu_modifier_nom_style = un("mnu_modifier_nom_style");
  m_c.fusionner = un("fusionner");
  m_c.MNUapplikerstyle = un("MNUapplikerstyle");
  m_c.aff1 = un("aff1");
  tableau(m_c.Saffichage1, "Saffichage1");
  m_c.Mnuvisu = un("Mnuvisu");
  tableau(m_c.Mvisualis, "Mvisualis");
  m_c.mnu_opssion = un("mnu_opssion");
  m_c.konfigurassion = un("konfigurassion");
  m_c.mod = un("mod");
  tableau(m_c.mmod, "mmod");
  m_c.gm5 = un("gm5");
  m_c.mnuaide_enligne = un("mnuaide_enligne");
  m_c.mnua_proposde = un("mnua_proposde");
}

void FenetrePrincipale::creer_barres() {
  // The order of the pictures sets the button numbers, which count from 1: the tutorial picture
  // comes fifth and is therefore `bouton(5)`. Moving a picture changes which button gets the
  // toggle and which hint belongs to it.
  const IconePrincipale images_des_menus[] = {IconePrincipale::enregistrer,
                                              IconePrincipale::annuler, IconePrincipale::retablir,
                                              IconePrincipale::aide, IconePrincipale::tutoriel};
  const IconePrincipale images_tabstrip[] = {
      IconePrincipale::ouvrir_site, IconePrincipale::mode_liste, IconePrincipale::mode_survol,
      IconePrincipale::mode_local, IconePrincipale::mode_navigation};
  const IconePrincipale images_resultat[] = {IconePrincipale::precedent,
                                             IconePrincipale::page_depart, IconePrincipale::suivant,
                                             IconePrincipale::actualiser};

  // Builds one toolbar as a plain child of the window, without docking it in a toolbar area;
  // creer_bandeau later gives it to a holder.
  auto creer = [this](BarrePrincipale quelle, BarreBoutons& barre,
                      std::span<const IconePrincipale> images) {
    barre.barre = new QToolBar(this);
    barre.barre->setObjectName(nom_barre(quelle));
    barre.barre->setMovable(false);
    barre.barre->setFloatable(false);
    barre.barre->setIconSize(QSize(16, 16));
    barre.barre->setToolButtonStyle(Qt::ToolButtonIconOnly);
    barre.barre->setContentsMargins(0, 0, 0, 0);
    barre.barre->layout()->setContentsMargins(0, 0, 0, 0);
    barre.barre->layout()->setSpacing(0);
    // Buttons side by side with no gap: the hints count buttons by width.
    barre.barre->setStyleSheet(
        QStringLiteral("QToolBar { border: none; padding: 0px; spacing: 0px; }"));
    for (std::size_t i = 0; i < images.size(); ++i) {
      QAction* bouton = barre.barre->addAction(icone_principale(images[i]), QString());
      bouton->setObjectName(QStringLiteral("%1(%2)").arg(nom_barre(quelle)).arg(i + 1));
      // Pointer moves over a button go to the button's own widget and not to the toolbar, so each
      // button needs the filter. Tracking is needed because Qt otherwise reports moves only while
      // a mouse button is down.
      if (QWidget* w = barre.barre->widgetForAction(bouton)) {
        w->setFixedSize(largeur_bouton, hauteur_bouton);
        w->setMouseTracking(true);
        w->installEventFilter(this);
      }
      barre.boutons.append(bouton);
    }
    // The toolbar is watched as well, for the room that its buttons do not cover.
    barre.barre->setMouseTracking(true);
    barre.barre->installEventFilter(this);
  };
  creer(BarrePrincipale::des_menus, m_c.Toolbar_des_menus, images_des_menus);
  creer(BarrePrincipale::tabstrip, m_c.Toolbar_tabstrip, images_tabstrip);
  creer(BarrePrincipale::resultat, m_c.Toolbar_resultat, images_resultat);

  m_c.Toolbar_des_menus.bouton(5)->setCheckable(true);
  m_c.groupe_onglets = new QActionGroup(this);
  m_c.groupe_onglets->setObjectName(QStringLiteral("groupe_onglets"));
  // Exclusive keeps at most one tab checked, and a click on the checked tab does not uncheck it.
  m_c.groupe_onglets->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
  for (QAction* onglet : m_c.Toolbar_tabstrip.boutons) {
    onglet->setCheckable(true);
    m_c.groupe_onglets->addAction(onglet);
  }
}

void FenetrePrincipale::creer_bandeau() {
  // Created without a parent: the grid in creer_zone_cliente adopts it. It has no layout, since
  // its children are placed by hand from `m_bandeau` in appliquer_bandeau.
  auto* bandeau = new QWidget;
  bandeau->setObjectName(QStringLiteral("Picture_toolbar"));
  bandeau->setFixedHeight(twips_en_pixels(hauteur_bandeau));
  m_c.Picture_toolbar = bandeau;

  // The holders, by their numbering: 0 the tabs, 1 the preview toolbar, 2 the main toolbar.
  const BarreBoutons* barres[3] = {&m_c.Toolbar_tabstrip, &m_c.Toolbar_resultat,
                                   &m_c.Toolbar_des_menus};
  for (int i = 0; i < 3; ++i) {
    auto* porte = new QWidget(bandeau);
    porte->setObjectName(QStringLiteral("Picture1(%1)").arg(i));
    auto* mise_en_page = new QHBoxLayout(porte);
    mise_en_page->setContentsMargins(0, 0, 0, 0);
    mise_en_page->setSpacing(0);
    // The toolbar leaves the window for its holder, so that moving the holder moves the toolbar
    // with it.
    barres[i]->barre->setParent(porte);
    mise_en_page->addWidget(barres[i]->barre);
    m_c.Picture1[i] = porte;
  }

  auto creer_selecteur = [bandeau](const char* nom) {
    auto* combo = new QComboBox(bandeau);
    combo->setObjectName(QString::fromLatin1(nom));
    combo->setEditable(true);
    // Text typed into a picker is not added to its list when Enter is pressed.
    combo->setInsertPolicy(QComboBox::NoInsert);
    return combo;
  };
  m_c.Combo2 = creer_selecteur("Combo2");
  m_c.Combo3 = creer_selecteur("Combo3");

  m_c.splitter1 = new QWidget(bandeau);
  m_c.splitter1->setObjectName(QStringLiteral("splitter1"));
  m_c.splitter1->setCursor(Qt::SplitHCursor);
  // No mouse tracking here: a drag happens with a button held, and Qt reports those moves anyway.
  m_c.splitter1->installEventFilter(this);

  // The WYSIWYG bar covers the pickers while the shown page is over the limit.
  m_c.Picture4 = new QWidget(bandeau);
  m_c.Picture4->setObjectName(QStringLiteral("Picture4"));
  m_c.Picture4->setAutoFillBackground(true);
  m_c.Text1 = new QLineEdit(m_c.Picture4);
  m_c.Text1->setObjectName(QStringLiteral("Text1"));
  m_c.Text1->setReadOnly(true);
  // The two radio buttons exclude each other because they share a parent, so checking one unchecks
  // the other.
  m_c.Option1[0] = new QRadioButton(QStringLiteral("Manual"), m_c.Picture4);
  m_c.Option1[1] = new QRadioButton(QStringLiteral("Auto"), m_c.Picture4);
  m_c.Option1[0]->setObjectName(QStringLiteral("Option1(0)"));
  m_c.Option1[1]->setObjectName(QStringLiteral("Option1(1)"));
  // The bar has no layout of its own; its resize events, caught through this filter, make
  // Picture4_Resize place the text and the options.
  m_c.Picture4->installEventFilter(this);

  suivre_souris(bandeau);
  bandeau->installEventFilter(this);
  appliquer_bandeau();
}

// Builds a grid of four rows and two columns: strip, top band, left band beside the MDI area,
// status band. Row 2 and column 1 have the stretch, so the MDI area takes whatever room the fixed
// parts leave.
void FenetrePrincipale::creer_zone_cliente() {
  auto* zone = new QWidget(this);
  zone->setObjectName(QStringLiteral("zone_cliente"));
  auto* grille = new QGridLayout(zone);
  grille->setContentsMargins(0, 0, 0, 0);
  grille->setSpacing(0);

  // Band 0 is the top one, whose thickness is a height; band 2 is the left one, whose thickness is
  // a width.
  for (int bande : {0, 2}) {
    auto* b = new QWidget(zone);
    b->setObjectName(QStringLiteral("Picturedebord(%1)").arg(bande));
    b->setAutoFillBackground(true);
    b->installEventFilter(this);
    m_c.Picturedebord[bande] = b;
  }
  m_c.zone_mdi = new QMdiArea(zone);
  m_c.zone_mdi->setObjectName(QStringLiteral("zone_mdi"));
  // An MDI area receives its pointer events on its viewport, so the filter goes there and
  // eventFilter compares with the viewport too.
  suivre_souris(m_c.zone_mdi->viewport());

  m_c.Picture_inerte = new QWidget(zone);
  m_c.Picture_inerte->setObjectName(QStringLiteral("Picture_inerte"));
  m_c.Picture_inerte->setFixedHeight(twips_en_pixels(hauteur_bande_etat));
  auto* etat = new QHBoxLayout(m_c.Picture_inerte);
  etat->setContentsMargins(0, 0, 0, 0);
  m_c.StatusBar1 = new BarreEtat(m_c.Picture_inerte);
  etat->addWidget(m_c.StatusBar1);
  // Left out of the row's layout on purpose: resize_status_bar places it by hand over the fifth
  // panel.
  m_c.Picture2 = new QLabel(m_c.Picture_inerte);
  m_c.Picture2->setObjectName(QStringLiteral("Picture2"));
  m_c.Picture2->setPixmap(icone_principale(IconePrincipale::occupe).pixmap(16, 16));
  m_c.Picture2->setAlignment(Qt::AlignCenter);
  m_c.Picture2->hide();

  grille->addWidget(m_c.Picture_toolbar, 0, 0, 1, 2);
  grille->addWidget(m_c.Picturedebord[0], 1, 0, 1, 2);
  grille->addWidget(m_c.Picturedebord[2], 2, 0);
  grille->addWidget(m_c.zone_mdi, 2, 1);
  grille->addWidget(m_c.Picture_inerte, 3, 0, 1, 2);
  grille->setRowStretch(2, 1);
  grille->setColumnStretch(1, 1);
  definir_epaisseur_bande(0, bande_vide);
  definir_epaisseur_bande(2, bande_vide);

  suivre_souris(zone);
  setCentralWidget(zone);
}

void FenetrePrincipale::suivre_souris(QWidget* widget) {
  widget->setMouseTracking(true);
  widget->installEventFilter(this);
}

// ---- Load -------------------------------------------------------------------

void FenetrePrincipale::charger() {
  EtatPrincipal& etat = etat_principal();
  ServicesFenetrePrincipale& services = services_fenetre_principale();

  // The window still has its width from before its saved place is applied. The resizes that follow
  // the Load lay the strip out again for the real width.
  placer_bandeau_au_chargement(m_bandeau, largeur_fenetre_twips());
  m_c.Picture4->hide();
  appliquer_bandeau();

  m_c.mnu_aff_pagestrierLIS[0]->setChecked(true);
  // Pending events run while `m_charge` is false, so resizes among them do not start the window's
  // layout or call the band services.
  QCoreApplication::processEvents();

  etat_fenetres().placement_en_cours = false;
  etat.hauteur_bande_haute = 3480;
  etat.largeur_bande_gauche = 3735;
  tailles_bandes_depuis_fiches({etat.hauteur_bande_haute, etat.largeur_bande_gauche});
  etat.nom_dossier_css = texte_fixe(id_fixe::dossier_css);

  // Qt stacks override cursors, so this call needs the matching restore further down; a return
  // added between the two would leave the wait cursor on.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  definir_epaisseur_bande(2, bande_vide);
  definir_epaisseur_bande(0, bande_vide);
  placer_fenetre_principale();
  textes_fenetre_principale();

  for (std::size_t i = 0; i < m_c.gm44.size(); ++i) m_c.gm44[i]->setChecked(i == 2);
  // Services are optional hooks: each one is tested before its call, here and in the handlers
  // below, so the window works while some are not set.
  if (services.remplir_palette_surlignage) services.remplir_palette_surlignage();
  m_c.StatusBar1->definir_texte_panneau(2, QString());
  for (QComboBox* combo : {m_c.Combo2, m_c.Combo3}) {
    combo->setEnabled(true);
    combo->setEditable(true);
  }
  m_c.autoriserliencassora->setChecked(preferences().lien_badge_autorise);

  QCoreApplication::processEvents();
  if (services.remettre_mode_sans_site) services.remettre_mode_sans_site();

  QApplication::restoreOverrideCursor();
  m_c.Option1[0]->setChecked(true);
  desactiver_commandes_sans_service();
  // Set last, because from here on resizes of the window, the strip and the bands act. Set
  // earlier, they would run on controls and state that the Load has not finished.
  m_charge = true;
}

// The main window's record: maximised, or normal at its saved place and size.
void FenetrePrincipale::placer_fenetre_principale() {
  const QString nom = QStringLiteral("menu_général");
  // The first record with the window's name wins; without one, the window keeps the state and
  // place it has.
  for (const fiche_fenetre& fiche : etat_fenetres().tableau_fenetres) {
    // The record's name is lowered before the comparison, so the constant must itself be written
    // in lower case.
    if (fiche.nom_fenetre.toLower() != nom) continue;
    if (fiche.agrandie == 1) {
      // Only the conflicting bits are replaced; other state bits, such as the active one, are
      // kept. The saved place and size are not applied in this case.
      setWindowState((windowState() & ~(Qt::WindowMinimized | Qt::WindowFullScreen)) |
                     Qt::WindowMaximized);
    } else {
      // The maximised and minimised states are removed first, so that the place and size below
      // apply to a normal window. Qt raises a saved size that is under the window's minimum.
      setWindowState(windowState() &
                     ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
      move(twips_en_pixels(fiche.gauche), twips_en_pixels(fiche.haut));
      resize(twips_en_pixels(fiche.largeur), twips_en_pixels(fiche.hauteur));
    }
    return;
  }
}

// ---- Geometry -----------------------------------------------------------------

std::int32_t FenetrePrincipale::largeur_fenetre_twips() const { return pixels_en_twips(width()); }

// Falls back on the window's own width while no central widget is set.
std::int32_t FenetrePrincipale::largeur_client_twips() const {
  const QWidget* zone = centralWidget();
  return pixels_en_twips(zone ? zone->width() : width());
}

// The result comes from whole pixels and is thus a multiple of 15: a band set to 3480 twips is 232
// pixels thick and reads back as 3480, but 3490 does not come back unchanged. Other band numbers
// give 0.
std::int32_t FenetrePrincipale::epaisseur_bande(int bande) const {
  if (bande == 0) return pixels_en_twips(m_c.Picturedebord[0]->height());
  if (bande == 2) return pixels_en_twips(m_c.Picturedebord[2]->width());
  return 0;
}

void FenetrePrincipale::definir_epaisseur_bande(int bande, std::int32_t twips) {
  // A negative thickness becomes 0. The fixed size makes the grid give the difference to the MDI
  // area, and the band's resize event then leads to Picturedebord_Resize.
  const int pixels = std::max(0, twips_en_pixels(twips));
  if (bande == 0) m_c.Picturedebord[0]->setFixedHeight(pixels);
  if (bande == 2) m_c.Picturedebord[2]->setFixedWidth(pixels);
}

// Copies the model onto the widgets, in that direction only. A change of the strip has to be made
// in `m_bandeau` first, or the next call overwrites it.
void FenetrePrincipale::appliquer_bandeau() {
  for (std::size_t i = 0; i < m_c.Picture1.size(); ++i)
    m_c.Picture1[i]->setGeometry(en_pixels(m_bandeau.Picture1[i]));
  m_c.Combo2->setGeometry(en_pixels(m_bandeau.Combo2));
  m_c.splitter1->setGeometry(en_pixels(m_bandeau.splitter1));
  m_c.Combo3->setGeometry(en_pixels(m_bandeau.Combo3));
  m_c.Picture4->setGeometry(en_pixels(m_bandeau.Picture4));
  // The bar shares its room with the pickers and must be on top to cover them.
  m_c.Picture4->raise();
}

void FenetrePrincipale::resize_status_bar() {
  // For a window of 15000 twips the panels get 5250, 2850, 3000, 3000 and 500: the second is what
  // remains after the other four and the 400 left free. This has to come first, since the fifth
  // panel's left edge is read next.
  m_c.StatusBar1->disposer_panneaux(largeurs_panneaux_etat(largeur_fenetre_twips()));
  const int gauche = m_c.StatusBar1->x() + twips_en_pixels(m_c.StatusBar1->gauche_panneau(5));
  m_c.Picture2->setGeometry(gauche, twips_en_pixels(50), twips_en_pixels(300),
                            twips_en_pixels(250));
  m_c.Picture2->raise();
}

void FenetrePrincipale::gerer_picture_toolbar() {
  // The namespace is needed, as the method hides the free function of the same name. By the layout
  // rule, Combo2's width is measured from its former left edge: with the splitter at 11700 and
  // Combo2 at 5700 it becomes 6000, and the next run, from 5250, gives 6450. An extra call is
  // therefore not neutral.
  cassora::gerer_picture_toolbar(m_bandeau, largeur_fenetre_twips(), largeur_client_twips());
  appliquer_bandeau();
  ajuster_deroulant_combo3();
  ajuster_deroulant_combo2();
}

void FenetrePrincipale::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  if (!m_charge) return;
  const ServicesFenetrePrincipale& services = services_fenetre_principale();
  EtatPrincipal& etat = etat_principal();
  // The minimum size is kept by Qt (setMinimumSize), which also leaves a
  // maximised or minimised window alone.
  // Without a project the tool windows are hidden: a size the window only
  // passes through on its way to its place (its normal size before it is
  // maximised at a start) must not reshape or move what their records keep.
  if (outils_en_usage()) {
    if (services.contenir_fenetres_flottantes) services.contenir_fenetres_flottantes();
    // Navigation is left out because the dockable windows are parked off screen in that mode.
    if (!isMinimized() && etat.mode_travail != mode::navigation && services.reorganiser_bandes)
      services.reorganiser_bandes();
  }
  // The status panels and the lock colour are refreshed even when the window is minimised; the
  // strip and the list columns below keep their last layout in that case.
  resize_status_bar();
  etat.couleur_verrou = m_c.Picturedebord[0]->palette().color(QPalette::Window);
  if (isMinimized()) return;
  gerer_picture_toolbar();
  // The site window's list is fitted in the opening mode and the page list in the four working
  // modes; with no site, during processing or in transition there is nothing to fit.
  switch (etat.mode_travail) {
    case mode::ouverture:
      if (services.ajuster_colonnes_liste_site) services.ajuster_colonnes_liste_site();
      break;
    // Global Hover shows the page list window too: its columns are fitted as well.
    case mode::liste:
    case mode::local:
    case mode::navigation:
    case mode::survol:
      if (services.ajuster_colonnes_liste_pages) services.ajuster_colonnes_liste_pages();
      break;
    default:
      break;
  }
}

// Reacts to the strip's own resize, which follows the window's width since its height is fixed.
// The holders are placed before the pickers, and the copy onto the widgets inside
// gerer_picture_toolbar serves both.
void FenetrePrincipale::Picture_toolbar_Resize() {
  if (isMinimized()) return;
  placer_porte_barres(m_bandeau);
  gerer_picture_toolbar();
}

void FenetrePrincipale::Picturedebord_Resize() {
  if (etat_principal().fenetres_parquees || isMinimized() || !outils_en_usage()) return;
  const ServicesFenetrePrincipale& services = services_fenetre_principale();
  if (services.reorganiser_bandes) services.reorganiser_bandes();
}

// Places the contents from right to left: Auto at the right edge, Manual beside it, and the text
// in what is left. With a bar of 300 pixels and options 50 and 60 wide, Auto starts at 250, Manual
// at 190, and the text gets 190 less the gap of 70 twips.
void FenetrePrincipale::Picture4_Resize() {
  QRadioButton* manuel = m_c.Option1[0];
  QRadioButton* automatique = m_c.Option1[1];
  const int largeur = m_c.Picture4->width();
  const int hauteur = m_c.Picture4->height();
  const int l_manuel = manuel->sizeHint().width();
  const int l_auto = automatique->sizeHint().width();
  const int h_options = std::min(hauteur, manuel->sizeHint().height());
  automatique->setGeometry(largeur - l_auto, 0, l_auto, h_options);
  manuel->setGeometry(largeur - l_auto - l_manuel, 0, l_manuel, h_options);
  // A bar too narrow for both options would give a negative width; the text then shrinks to
  // nothing.
  const int l_texte = std::max(0, largeur - l_auto - l_manuel - twips_en_pixels(70));
  m_c.Text1->setGeometry(0, 0, l_texte, twips_en_pixels(285));
}

// ---- Splitter and hints -------------------------------------------------------

bool FenetrePrincipale::splitter1_Souris(QEvent* event) {
  // The pointer has meaning only for mouse events, so it must not be read outside the mouse cases
  // of the switch.
  auto* souris = static_cast<QMouseEvent*>(event);
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      // Only the left button starts a drag, but a press of another button is consumed too, and the
      // release of any button ends the drag.
      if (souris->button() == Qt::LeftButton) m_glissement_separateur = true;
      return true;
    case QEvent::MouseButtonRelease:
      m_glissement_separateur = false;
      return true;
    case QEvent::MouseMove: {
      if (!m_glissement_separateur) return true;
      // The position is relative to the splitter, which itself moves, so it is the distance still
      // to cover and not the total since the press. The fraction is dropped: 7.9 pixels count as
      // 7, or 105 twips.
      const auto x = pixels_en_twips(static_cast<std::int32_t>(souris->position().x()));
      // When the splitter snaps to a limit the result is false and the drag ends with the button
      // still down; the user has to press again to go on.
      m_glissement_separateur =
          glisser_separateur(m_bandeau, x, largeur_fenetre_twips(), largeur_client_twips());
      appliquer_bandeau();
      ajuster_deroulant_combo3();
      ajuster_deroulant_combo2();
      return true;
    }
    default:
      return false;
  }
}

// Finds the toolbar under the pointer, either directly or as the parent of a button. A widget that
// belongs to none of the three leaves the hint as it is.
void FenetrePrincipale::afficher_indice(QWidget* sous_pointeur, const QPoint& global) {
  const std::pair<const BarreBoutons*, BarrePrincipale> barres[] = {
      {&m_c.Toolbar_tabstrip, BarrePrincipale::tabstrip},
      {&m_c.Toolbar_des_menus, BarrePrincipale::des_menus},
      {&m_c.Toolbar_resultat, BarrePrincipale::resultat}};
  for (const auto& [barre, quelle] : barres) {
    if (sous_pointeur != barre->barre && sous_pointeur->parentWidget() != barre->barre) continue;
    const QWidget* premier = barre->barre->widgetForAction(barre->bouton(1));
    if (!premier) return;
    // Measuring from the first button in screen coordinates gives the same result whichever button
    // received the event. Five pixels into the third button, the offset is 2 × 23 + 5 = 51 pixels,
    // or 765 twips; with buttons of 345 twips this falls in the third.
    const QPoint p = global - premier->mapToGlobal(QPoint(0, 0));
    const auto texte =
        indice_barre(quelle, pixels_en_twips(p.x()), pixels_en_twips(p.y()),
                     pixels_en_twips(premier->width()), pixels_en_twips(premier->height()));
    // No value means that the present text stays, while an empty string clears the panel.
    if (texte) m_c.StatusBar1->definir_texte_panneau(1, *texte);
    return;
  }
}

// Receives the events of the watched widgets before they do. Splitter mouse events are consumed
// here; resizes and pointer moves are acted on and then passed along, so the widgets still handle
// them.
bool FenetrePrincipale::eventFilter(QObject* objet, QEvent* event) {
  auto* widget = qobject_cast<QWidget*>(objet);
  if (!widget) return QMainWindow::eventFilter(objet, event);
  if (widget == m_c.splitter1) {
    if (splitter1_Souris(event)) return true;
  } else if (event->type() == QEvent::Resize) {
    // The strip and the bands wait for the end of the Load because their handlers reach the whole
    // window's layout. The WYSIWYG bar does not wait, as it arranges only its own children.
    if (widget == m_c.Picture_toolbar && m_charge) Picture_toolbar_Resize();
    if (widget == m_c.Picture4) Picture4_Resize();
    if ((widget == m_c.Picturedebord[0] || widget == m_c.Picturedebord[2]) && m_charge)
      Picturedebord_Resize();
  } else if (event->type() == QEvent::MouseMove) {
    const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
    // The pointer has left the toolbars for the bare strip, the client area or the MDI background,
    // so the last hint is cleared.
    if (widget == m_c.Picture_toolbar || widget == centralWidget() ||
        widget == m_c.zone_mdi->viewport())
      m_c.StatusBar1->definir_texte_panneau(1, QString());
    else
      afficher_indice(widget, global);
  }
  return QMainWindow::eventFilter(objet, event);
}

void FenetrePrincipale::closeEvent(QCloseEvent* event) {
  // While busy, Exit is disabled and the window refuses to close.
  if (!m_c.mnu_quitter->isEnabled()) {
    event->ignore();
    return;
  }
  const ServicesFenetrePrincipale& services = services_fenetre_principale();
  // The closing procedure runs before the window accepts, and its result 1 keeps the window open.
  // Another result, or no procedure set, lets it close.
  if (services.procedure_de_fermeture && services.procedure_de_fermeture() == 1) {
    event->ignore();
    return;
  }
  event->accept();
}

}  // namespace cassora
