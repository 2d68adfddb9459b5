// The styles window `special_cassora`: its controls, layout, splitter, the
// eleven buttons, the list's clicks and the inspector page's events.
#include "views/fenetre_styles.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QToolBar>
#include <QTreeWidget>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <algorithm>

#include "app/configuration.h"
#include "app/core/demarrage_etat.h"
#include "app/core/fiches_fenetres.h"
#include "app/core/textes.h"
#include "app/noms_accessibles.h"
#include "mainwindow/activation_commandes.h"
#include "mainwindow/barre_etat.h"
#include "mainwindow/barres_titre.h"
#include "mainwindow/crochets_modes.h"
#include "mainwindow/etat_principal.h"
#include "mainwindow/fenetre_principale.h"
#include "mainwindow/fenetres_outils.h"
#include "mainwindow/gestion_ancrage.h"
#include "mainwindow/services_principaux.h"
#include "localmode/services_local.h"
#include "site/filtre_apercu.h"
#include "views/core/elements.h"
#include "views/core/etat_vues.h"
#include "views/edition_elements.h"
#include "views/fenetre_apercu.h"
#include "views/js_synchrone.h"
#include "views/liste_styles.h"
#include "views/services_vues.h"

namespace cassora {

// ---- Layout, in twips -------------------------------------------------------------

DispositionFenetreStyles disposer_fenetre_styles(int w, int h, int wo, int ho) {
  DispositionFenetreStyles d;
  // Eleven holders in one column end at 225 + 11 * 335 = 3910, so a height of 4050 still holds
  // them. Below that, five stay on the left and six go to the right, the longer column ending at
  // 225 + 6 * 335 = 2235.
  const bool une_colonne = h >= 4050;
  for (int i = 0; i < 11; ++i) {
    if (une_colonne || i < 5)
      d.supports[i] = QRect(0, hauteur_titre_styles + 335 * i, 350, 335);
    else
      d.supports[i] = QRect(350, hauteur_titre_styles + 335 * (i - 5), 350, 335);
  }
  // The holders' width plus a gap of 10: 350 + 10 for one column, 700 + 10 for two.
  d.colonne = une_colonne ? 360 : 710;
  const int c = d.colonne;
  // The panel takes the whole inner width w although it starts at c, so its right edge passes the
  // frame by c; special_cassora_resize() cuts that part off.
  d.panneau = QRect(c, hauteur_titre_styles, w, h - hauteur_titre_styles);
  const int hp = h - hauteur_titre_styles;
  // This test uses the outer width, while the sizes below come from the inner width w.
  d.cote_a_cote = wo > 6000;
  if (d.cote_a_cote) {
    d.liste = QRect(30, 0, 3120, hp);
    d.navigateur = QRect(3120 + 30, 0, w - 3120 - c - 30, hp);
    // Side by side there is nothing to drag, so the splitter is parked 1000 below the window's
    // outer height, where the panel clips it.
    d.separateur = QRect(0, ho + 1000, wo, 50);
  } else {
    // Stacked, with w = 5805 and h = 6795: c is 360 and hp 6570, so the list is 5445 wide and 3285
    // high, the splitter sits at 3285, and the browser starts at 3335 with a height of 3235,
    // ending exactly at 6570.
    d.liste = QRect(30, 0, w - c, hp / 2);
    d.navigateur = QRect(30, hp / 2 + 50, w - c, hp / 2 - 50);
    d.separateur = QRect(0, d.liste.height(), wo, 50);
  }
  return d;
}

// Works from the positions before the move and returns new ones without touching a widget. The
// limits are tested on the old top `haut`, so one move may pass a limit and the next one brings
// the splitter back: from 1020 with y = -60 it goes to 960, then the following call puts it at
// 1100 and ends the drag.
DeplacementSeparateur deplacer_separateur(int w, int h, int wo, int haut, int y, int hauteur_liste,
                                          int haut_navigateur) {
  // Must stay the same threshold and widths as in disposer_fenetre_styles(), or the list and
  // browser would change width as soon as the splitter is dragged.
  const int c = h >= 4050 ? 360 : 710;
  DeplacementSeparateur m;
  // Keeps the three controls joined: the list's height is the splitter's top, and the browser
  // starts right under the splitter's 50 twips.
  const auto placer = [&](int haut_separateur, int hauteur_navigateur) {
    m.separateur = QRect(0, haut_separateur, wo, 50);
    m.liste = QRect(30, 0, w - c, haut_separateur);
    m.navigateur = QRect(30, haut_separateur + 50, w - c, hauteur_navigateur);
  };
  if (haut < 1000) {
    // 1100 lies beyond the limit of 1000, so the next drag can start without being stopped at
    // once.
    placer(1100, h - haut_navigateur - hauteur_titre_styles - 100);
    m.fin_glisse = true;
  } else if (h - haut >= 1000) {
    // `y` is measured from the splitter's own top and is negative when the pointer is above it, so
    // haut + y is the pointer's height in the panel.
    placer(haut + y, h - haut_navigateur - hauteur_titre_styles);
  } else {
    // The same step back at the lower end: with h = 6795 and both the top and the list's height at
    // 5800, only 995 remain, so the splitter goes to 5700 and leaves 1095.
    placer(hauteur_liste - 100, h - haut_navigateur - hauteur_titre_styles + 100);
    m.fin_glisse = true;
  }
  return m;
}

// ---- The inspector page's click events ----------------------------------------------

// The object the inspector page's click handler calls.
class PontInspecteur : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

 public slots:
  // The checked states of the page's first five inputs and their number.
  void clic(const QVariantList& coches, int nombre_entrees) {
    // Entries the page did not send stay false and those after the fifth are ignored, so the array
    // is always filled.
    std::array<bool, 5> etats{};
    for (int i = 0; i < 5 && i < coches.size(); ++i) etats[static_cast<std::size_t>(i)] = coches[i].toBool();
    clic_page_inspecteur(etats, nombre_entrees);
  }
};

namespace {

// The one styles window, set by the constructor and cleared by the destructor. Handlers compare it
// with `this` after calling services that may close the window, and must not touch a member once
// the two differ.
FenetreStyles* instance = nullptr;

// Runs in the program's world of every inspector page, after qwebchannel.js:
// every click reports the radios' states (a click keeps its normal effect).
constexpr char script_clics[] = R"(
(function() {
  if (typeof QWebChannel === 'undefined' || typeof qt === 'undefined') return;
  new QWebChannel(qt.webChannelTransport, function(canal) {
    var pont = canal.objects.pont_inspecteur;
    document.addEventListener('click', function() {
      var entrees = document.getElementsByTagName('input');
      var coches = [];
      for (var i = 0; i < 5; ++i) coches.push(i < entrees.length && !!entrees[i].checked);
      pont.clic(coches, entrees.length);
    }, false);
  });
})();
)";

// The texts of the status-bar hints and tooltips of buttons 5 to 10.
constexpr std::array<int, 6> textes_boutons_styles = {230, 231, 234, 509, 161, 164};

// The single action of toolbar i, or null while no window exists, so callers test the result. `i`
// must be 0 to 10: barre() indexes its array without a check.
QAction* bouton(int i) {
  FenetreStyles* f = instance;
  if (!f || !f->barre(i) || f->barre(i)->actions().isEmpty()) return nullptr;
  return f->barre(i)->actions().first();
}

// Writes to panel 1 of the main window's status bar and does nothing while either is absent. An
// empty text clears the hint.
void ecrire_indice(const QString& texte) {
  if (FenetrePrincipale* f = menu_general())
    if (f->controles().StatusBar1) f->controles().StatusBar1->definir_texte_panneau(1, texte);
}

// Calling an empty std::function throws, so a service nobody has registered is skipped here.
void appeler(const std::function<void()>& service) {
  if (service) service();
}

// Picture of button i: a small tile with a sign of its own.
QIcon icone_bouton(int i) {
  static const std::array<const char*, 11> signes = {"S", "C", "F", "T", "B", "+", "-", "#", "x", ">", "ab"};
  static const std::array<QColor, 11> teintes = {
      QColor(70, 110, 180), QColor(200, 60, 60),  QColor(60, 140, 90), QColor(150, 100, 40),
      QColor(110, 70, 150), QColor(230, 200, 40), QColor(160, 160, 160), QColor(40, 160, 170),
      QColor(190, 60, 60),  QColor(50, 130, 60),  QColor(90, 90, 90)};
  // The same 16 pixels as the icon size the constructor gives the toolbars, so the picture is not
  // scaled.
  QPixmap image(16, 16);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(teintes[static_cast<std::size_t>(i)]);
  p.setPen(Qt::NoPen);
  p.drawRoundedRect(QRectF(1, 1, 14, 14), 3, 3);
  p.setPen(Qt::white);
  QFont police = p.font();
  // Button 10 has a sign of two letters, which needs the smaller size to fit the tile.
  police.setPixelSize(i == 10 ? 8 : 10);
  police.setBold(true);
  p.setFont(police);
  p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString::fromLatin1(signes[static_cast<std::size_t>(i)]));
  return QIcon(image);
}

int px(int twips) { return twips_en_pixels(twips); }
int twips(int pixels) { return pixels_en_twips(pixels); }

// A row chosen by the user: its tag is remembered for the mode (Global by
// List the tag, Local the tag without its first character) and, outside
// Global Hover, the list is regrouped and filled again.
void retenir_ligne_et_regrouper(EtatVues& vues, std::int16_t mode, const QString& tag) {
  if (mode == mode::liste) vues.etiquette_ligne_choisie = tag.toStdString();
  if (mode == mode::local) vues.classe_ligne_choisie = tag.mid(1).toStdString();
  // This can refill the list and even close the window. Callers therefore copy what they need from
  // a row beforehand and compare `instance` with `this` afterwards.
  if (mode != mode::survol && services_vues().regrouper_et_rafraichir_styles)
    vues.resultat_regroupement = services_vues().regrouper_et_rafraichir_styles(0, -1, 0);
}

}  // namespace

// ---- The window ---------------------------------------------------------------------

FenetreStyles::FenetreStyles(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("special_cassora"));
  setMouseTracking(true);
  instance = this;
  // 387 by 438 pixels. The window is still hidden, so Qt holds the resize event back until it is
  // shown; delivered here, it would lay out toolbars that do not exist yet.
  resize(px(5805), px(6570));

  for (int i = 0; i < 11; ++i) {
    m_supports[i] = new QWidget(this);
    m_supports[i]->setObjectName(QStringLiteral("Picture1(%1)").arg(i));
    m_barres[i] = new QToolBar(m_supports[i]);
    m_barres[i]->setObjectName(QStringLiteral("Toolbar2(%1)").arg(i));
    m_barres[i]->setMovable(false);
    m_barres[i]->setFloatable(false);
    m_barres[i]->setIconSize(QSize(16, 16));
    m_barres[i]->setContentsMargins(0, 0, 0, 0);
    QAction* action = m_barres[i]->addAction(QString());
    // `i` is captured by value, so each action keeps its own button number after the loop.
    connect(action, &QAction::triggered, this, [this, i] { Toolbar2_ButtonClick(i); });
    m_barres[i]->installEventFilter(this);
    // The pointer is mostly over the tool button that addAction() created, not over the toolbar,
    // so the children need the filter too. Tracking makes them report moves with no button held.
    // This has to come after addAction(), or there would be no button to find.
    for (QWidget* enfant : m_barres[i]->findChildren<QWidget*>()) {
      enfant->setMouseTracking(true);
      enfant->installEventFilter(this);
    }
  }

  m_panneau = new QWidget(this);
  m_panneau->setObjectName(QStringLiteral("Picture88"));
  m_liste = creer_liste_styles(m_panneau);
  m_liste->setObjectName(QStringLiteral("ListView1"));
  m_liste->setMouseTracking(true);
  // Mouse events of an item view reach its viewport rather than the view, so tracking and the
  // filter are set there as well.
  m_liste->viewport()->setMouseTracking(true);
  m_liste->viewport()->installEventFilter(this);
  // Lets eventFilter() note the sort column and order at the press, before the header changes them
  // for the click.
  m_liste->header()->viewport()->installEventFilter(this);
  connect(m_liste->header(), &QHeaderView::sectionClicked, this,
          [this](int colonne) { ListView1_ColumnClick(colonne); });
  connect(m_liste, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* ligne, int) { ListView1_ItemClick(ligne); });

  m_navigateur = new QWebEngineView(m_panneau);
  m_navigateur->setObjectName(QStringLiteral("WebBrowser1"));
  lier_page_inspecteur();

  m_separateur = new QWidget(m_panneau);
  m_separateur->setObjectName(QStringLiteral("splitterH"));
  m_separateur->setCursor(Qt::SizeVerCursor);
  m_separateur->installEventFilter(this);

  // Both calls need what was built above: the first sets up the list, the second takes the first
  // action of each toolbar.
  init_special_cassora();
  Monge();
}

FenetreStyles::~FenetreStyles() {
  // The page goes before its channel's objects.
  delete m_navigateur;
  m_navigateur = nullptr;
  // Cleared only while it still points here, so that destroying an older window does not hide a
  // newer one.
  if (instance == this) instance = nullptr;
}

void FenetreStyles::lier_page_inspecteur() {
  // The page shows only what the program wrote: it loads files of the work
  // folder and the program folder, runs no page script, reaches no network.
  const auto permis = [] {
    return QStringList{etat_demarrage().dossier_travail, QCoreApplication::applicationDirPath()};
  };
  // The page is a child of the view, so deleting the view in the destructor takes the page with
  // it. `permis` is handed over as a function and reads the work folder from the state whenever it
  // is called.
  auto* page = new QWebEnginePage(creer_profil_filtre(permis, this), m_navigateur);
  regler_page_programme(page);
  page->settings()->setDefaultTextEncoding(QStringLiteral("utf-8"));
  m_navigateur->setPage(page);

  page->scripts().insert(script_avec_canal(QStringLiteral("clics_inspecteur"), script_clics,
                                           QWebEngineScript::DocumentReady));

  m_canal = new QWebChannel(this);
  // The name must match canal.objects.pont_inspecteur in script_clics. The object is registered
  // before the page receives the channel, so the script finds it when it connects. The channel
  // owns the bridge and the window owns the channel.
  m_canal->registerObject(QStringLiteral("pont_inspecteur"), new PontInspecteur(m_canal));
  // The channel must live in the world where the click script runs; elsewhere the script finds no
  // `qt` object and returns without listening.
  page->setWebChannel(m_canal, QWebEngineScript::ApplicationWorld);

  // Handled once the browser's own load notification is over: the handler
  // waits for the page's answers.
  connect(m_navigateur, &QWebEngineView::loadFinished, this, [](bool) { document_inspecteur_charge(); },
          Qt::QueuedConnection);
}

void FenetreStyles::init_special_cassora() {
  m_liste->setSelectionMode(QAbstractItemView::SingleSelection);
  m_liste->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_liste->setAllColumnsShowFocus(true);
  // This flag is in the shared view state and outlives the window, so each new window resets it.
  etat_vues().cases_a_cocher_bloquees = 0;
  m_liste->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The selection stays drawn when the list loses the focus.
  QPalette palette = m_liste->palette();
  palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
  palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                   palette.color(QPalette::Active, QPalette::HighlightedText));
  m_liste->setPalette(palette);
}

void FenetreStyles::Monge() {
  for (int i = 0; i < 11; ++i) {
    QAction* action = m_barres[i]->actions().first();
    // Only the five criteria can stay pressed. Qt toggles each one separately;
    // Toolbar2_ButtonClick() makes them act as a group.
    action->setCheckable(i <= 4);
    action->setIcon(icone_bouton(i));
    m_barres[i]->setStyleSheet(QStringLiteral("QToolBar { border: 0px; padding: 0px; spacing: 0px; }"));
  }
}

// `t` is in twips but `origine` in pixels. Sizes below zero become 0: a panel 60 high gives the
// stacked browser 60 / 2 - 50 = -20.
void FenetreStyles::placer(QWidget* controle, const QRect& t, const QPoint& origine) {
  if (!controle) return;
  controle->setGeometry(origine.x() + px(t.x()), origine.y() + px(t.y()), std::max(0, px(t.width())),
                        std::max(0, px(t.height())));
}

void FenetreStyles::special_cassora_resize() {
  const QRect interieur = contentsRect();
  const int w = twips(interieur.width());
  // contentsRect() leaves the title bar out while the layout counts it, so its height is added
  // here and taken off again in `origine`: a holder at 225 lands at top - 15 + 15, the first inner
  // pixel row.
  const int h = twips(interieur.height()) + hauteur_titre_styles;
  const DispositionFenetreStyles d = disposer_fenetre_styles(w, h, twips(width()), twips(height()));
  // Layout coordinates count from the top of the title bar.
  const QPoint origine(interieur.left(), interieur.top() - px(hauteur_titre_styles));
  for (int i = 0; i < 11; ++i) {
    placer(m_supports[i], d.supports[i], origine);
    // The toolbar is a child of its holder and fills it, so it starts at 0, 0 and must follow the
    // holder's new size.
    m_barres[i]->setGeometry(0, 0, m_supports[i]->width(), m_supports[i]->height());
  }
  placer(m_panneau, d.panneau, origine);
  // The panel is laid out as wide as the window's inner area from its left
  // column; what would pass the frame is cut off so that it never covers it.
  m_panneau->setGeometry(m_panneau->geometry() & interieur);
  // These three are children of the panel, so their origin is the panel's corner and not the
  // window's.
  placer(m_liste, d.liste, {});
  placer(m_navigateur, d.navigateur, {});
  placer(m_separateur, d.separateur, {});
  // Comes last because the columns are fitted to the width the list has just received.
  appeler(crochets_modes().ajuster_colonnes_liste_styles);
}

void FenetreStyles::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // A rolled-up window shows its title bar only; the dock manager keeps its size.
  if (etat_fenetres().tableau_fenetres[index_fenetre::special_cassora].enroulee == 1 &&
      fenetre_ancrable(index_fenetre::special_cassora) == this)
    return;
  // Laid out at every size it gets, the dock manager's own moves included.
  special_cassora_resize();
}

// ---- Buttons ---------------------------------------------------------------------------

void FenetreStyles::Toolbar2_ButtonClick(int index) {
  // Read once, so the steps below follow the mode at the time of the click even if a service
  // changes it.
  const std::int16_t mode = etat_principal().mode_travail;
  EtatVues& vues = etat_vues();
  if (index >= 0 && index <= 4) {
    // Sets all five, the clicked one included: clicking the pressed button makes Qt release it,
    // and this presses it again. setChecked() does not emit triggered, so the handler is not
    // entered twice.
    for (int i = 0; i <= 4; ++i)
      if (QAction* b = bouton(i)) b->setChecked(i == index);
  }
  // Done for each button before its service runs, so the service finds no remembered row of the
  // current mode.
  if (mode == mode::liste) vues.etiquette_ligne_choisie.clear();
  if (mode == mode::local) vues.classe_ligne_choisie.clear();

  const ServicesFenetrePrincipale& services = services_fenetre_principale();
  if (index >= 0 && index <= 4) {
    if (services.choisir_critere_regroupement)
      services.choisir_critere_regroupement(static_cast<std::int16_t>(index));
  } else if (index >= 5 && index <= 10) {
    // Buttons 8, 9 and 10 pass through this service too, then get their own step further down.
    if (services.gerer_surlignage) services.gerer_surlignage(static_cast<std::int16_t>(index));
  }
  if (instance != this) return;  // the project was closed meanwhile

  if (index == 8 && mode == mode::survol) {
    // Reset first, so that the two hooks below already find the hover style released in the shared
    // state.
    vues.survol_fige = 0;
    appeler(crochets_modes().reinitialiser_mode_survol);
    // Pending events run here and may close the window, which is why `instance` is compared again
    // before m_barres is used at the end.
    QCoreApplication::processEvents();
    if (crochets_modes().reconstruire_feuille_dynamique) crochets_modes().reconstruire_feuille_dynamique(0);
    definir_pointeur_sablier(false);
    QCoreApplication::processEvents();
  }
  if (index == 9 && mode == mode::local) appeler(services.appliquer_style_choisi);
  if (index == 10) appeler(services.afficher_changer_nom_style);
  if (index == 0 && mode == mode::local && instance == this) {
    if (QAction* b = bouton(0)) b->setChecked(true);
    m_barres[0]->repaint();
  }
}

void FenetreStyles::Toolbar2_MouseMove(int index) {
  const std::int16_t mode = etat_principal().mode_travail;
  if (index >= 5) {
    // These texts are the same in each mode. Button 7 takes entry 2, text 234.
    ecrire_indice(texte_langue(textes_boutons_styles[static_cast<std::size_t>(index - 5)]));
    return;
  }
  // Button 3 shows text 418 in these two modes and 433 in Global Hover; in another mode the hint
  // stays as it was.
  if (mode == mode::liste || mode == mode::local)
    ecrire_indice(texte_langue(415 + index));
  else if (mode == mode::survol)
    ecrire_indice(texte_langue(430 + index));
}

// ---- The list ------------------------------------------------------------------------

void FenetreStyles::ListView1_ColumnClick(int colonne) {
  const bool local = etat_principal().mode_travail == mode::local;
  QHeaderView* entete = m_liste->header();
  // Column 0 sorts only in Local mode.
  if (colonne == 1 || colonne == 2 || (colonne == 0 && local)) {
    // Turned from the order noted at the header press, since the header's own indicator may have
    // changed by now. It turns even when another column is clicked: ascending on column 1 becomes
    // descending on column 2.
    const Qt::SortOrder ordre =
        m_ordre_tri_avant == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    m_liste->sortItems(colonne, ordre);
    // From here on Qt also keeps rows added later in this order.
    m_liste->setSortingEnabled(true);
    entete->setSortIndicator(colonne, ordre);
    // Stored here as well, so that a call made without a header press before it still turns the
    // order.
    m_colonne_tri_avant = colonne;
    m_ordre_tri_avant = ordre;
    // Sorting may have moved the selected row out of view.
    if (services_vues().montrer_element_selectionne) services_vues().montrer_element_selectionne();
  } else if (m_liste->isSortingEnabled()) {
    // The header may have turned its own indicator: the list keeps its order.
    entete->setSortIndicator(m_colonne_tri_avant, m_ordre_tri_avant);
  }
}

void FenetreStyles::ListView1_ItemClick(QTreeWidgetItem* ligne) {
  if (!ligne) return;
  EtatPrincipal& principal = etat_principal();
  EtatVues& vues = etat_vues();
  const QString tag = ligne->data(0, role_tag_ligne).toString();
  // A second click on the same row does nothing, which avoids regrouping and refilling the list
  // for no change.
  if (tag == principal.derniere_etiquette_cliquee) return;
  principal.derniere_etiquette_cliquee = tag;
  const std::int16_t mode = principal.mode_travail;
  // The row may be deleted by the refill, so `ligne` must not be used after this call; the tag was
  // copied above.
  retenir_ligne_et_regrouper(vues, mode, tag);
  if (instance != this) return;
  fond_blanc(m_liste);
  if (mode == mode::local) appeler(services_local().activer_appliquer_style);
}

void FenetreStyles::TrouvItemsChecked() {
  definir_etat_occupe(true);
  EtatVues& vues = etat_vues();
  for (int i = 0; i < m_liste->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* ligne = m_liste->topLevelItem(i);
    // Elements are found by the row's key and not its position, since sorting changes the row
    // order. A row whose key has no element is skipped.
    const std::optional<std::int32_t> index =
        index_element(vues, ligne->data(0, role_cle_ligne).toString().toStdString());
    if (!index) continue;
    vues.tableau_elements[static_cast<std::size_t>(*index)].element_coche =
        ligne_cochee(ligne) ? -1 : 0;
  }
  // A copy, because the service below rewrites etat_coches; `apres` is a reference and shows the
  // new text. The comparison needs both.
  const std::string avant = vues.etat_coches;
  appeler(services_vues().relever_elements_coches);
  const std::string& apres = vues.etat_coches;
  // Texts of different lengths do not describe the same rows, so no row is picked from them.
  if (avant.size() == apres.size()) {
    for (std::size_t r = 0; r < apres.size(); ++r) {
      // Position r stands for top-level row r. If the texts first differ at position 2, the third
      // row is the one just ticked or cleared, and it becomes the current row.
      if (avant[r] == apres[r]) continue;
      QTreeWidgetItem* ligne = m_liste->topLevelItem(static_cast<int>(r));
      if (!ligne) break;
      m_liste->setCurrentItem(ligne);
      ligne->setSelected(true);
      // Tag and key are read before the regrouping, which may delete this row; the scrolling below
      // then goes by the key.
      const QString tag = ligne->data(0, role_tag_ligne).toString();
      const QString cle = ligne->data(0, role_cle_ligne).toString();
      retenir_ligne_et_regrouper(vues, etat_principal().mode_travail, tag);
      if (instance != this) return;
      fond_blanc(m_liste);
      appeler(services_vues().montrer_element_selectionne);
      defiler_vers_element(cle);
      // Only the first difference is handled: after the refill, positions in the text need no
      // longer match the rows.
      break;
    }
  }
  if (crochets_modes().reconstruire_feuille_dynamique) crochets_modes().reconstruire_feuille_dynamique(-1);
  definir_etat_occupe(false);
  if (instance != this) return;
  fond_blanc(m_liste);
}

// ---- Pointer --------------------------------------------------------------------------

bool FenetreStyles::splitterH_Souris(QEvent* event) {
  // Valid only for press, release and move events, the three kinds eventFilter() passes on.
  auto* souris = static_cast<QMouseEvent*>(event);
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      if (souris->button() == Qt::LeftButton) m_glisse_separateur = true;
      return true;
    case QEvent::MouseButtonRelease:
      m_glisse_separateur = false;
      return true;
    case QEvent::MouseMove: {
      // Moves without a drag are left to the splitter itself.
      if (!m_glisse_separateur) return false;
      const QRect interieur = contentsRect();
      const int w = twips(interieur.width());
      const int h = twips(interieur.height()) + hauteur_titre_styles;
      // The current positions are read back from the widgets at each move, so no starting point is
      // kept. With the top at 3000 and the pointer 3 pixels inside, the splitter goes to 3045,
      // under the pointer.
      const DeplacementSeparateur m =
          deplacer_separateur(w, h, twips(width()), twips(m_separateur->y()),
                              twips(static_cast<int>(souris->position().y())), twips(m_liste->height()),
                              twips(m_navigateur->y()));
      placer(m_separateur, m.separateur, {});
      placer(m_liste, m.liste, {});
      placer(m_navigateur, m.navigateur, {});
      // After a limit the held button no longer drags; a new press is needed.
      if (m.fin_glisse) m_glisse_separateur = false;
      return true;
    }
    default: return false;
  }
}

bool FenetreStyles::eventFilter(QObject* objet, QEvent* event) {
  if (objet == m_separateur) {
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease ||
        event->type() == QEvent::MouseMove)
      return splitterH_Souris(event);
    return QWidget::eventFilter(objet, event);
  }
  if (objet == m_liste->header()->viewport() && event->type() == QEvent::MouseButtonPress) {
    // The filter runs before the header handles the press, so these are still the values the rows
    // are sorted by. ListView1_ColumnClick() relies on them.
    m_colonne_tri_avant = m_liste->header()->sortIndicatorSection();
    m_ordre_tri_avant = m_liste->header()->sortIndicatorOrder();
  }
  if (objet == m_liste->viewport()) {
    // Leaving the buttons for the list clears the last button's hint.
    if (event->type() == QEvent::MouseMove) ecrire_indice(QString());
    // Every click in the list reads the check boxes, once the list itself
    // has handled it (a ticked box is ticked by then).
    if (event->type() == QEvent::MouseButtonRelease)
      QMetaObject::invokeMethod(
          this, [garde = QPointer<FenetreStyles>(this)] {
            // The call is queued, so the window may be gone when it runs; the QPointer is null
            // then.
            if (garde) garde->TrouvItemsChecked();
          },
          Qt::QueuedConnection);
  }
  if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) {
    for (int i = 0; i < 11; ++i) {
      // The object may be the toolbar or the tool button inside it. isWidgetType() is tested
      // before the cast, as a filter also receives objects that are not widgets.
      if (objet == m_barres[i] || (objet->isWidgetType() && m_barres[i]->isAncestorOf(static_cast<QWidget*>(objet)))) {
        Toolbar2_MouseMove(i);
        break;
      }
    }
  }
  // The base class returns false, so the widgets still receive the events that were only observed
  // here.
  return QWidget::eventFilter(objet, event);
}

// ---- Loading and texts ---------------------------------------------------------------

FenetreStyles* charger_fenetre_styles() {
  // A window that is still registered is returned as it is, so calling this repeatedly creates no
  // second one.
  if (encore_inscrite(instance, fenetres_outils().special_cassora)) return instance;
  auto* fenetre = new FenetreStyles(menu_general());
  FenetresOutils& f = fenetres_outils();
  f.special_cassora = fenetre;
  f.styles.ListView1 = fenetre->liste();
  f.styles.WebBrowser1 = fenetre->navigateur();
  for (int i = 0; i < 11; ++i) f.styles.Toolbar2[static_cast<std::size_t>(i)] = fenetre->barre(i);
  // Registration comes before the texts and the layout: the title bar's text is set only if there
  // is a title bar, and the frame decides the contentsRect() the layout uses.
  inscrire_fenetre_ancrable(fenetre, index_fenetre::special_cassora);
  textes_fenetre_styles();
  fenetre->special_cassora_resize();
  fenetre->show();
  return fenetre;
}

FenetreStyles* fenetre_styles() { return instance; }

void textes_fenetre_styles() {
  // Can be called at any time, for instance after a language change; without a window there is
  // nothing to write.
  if (!instance) return;
  for (int i = 5; i <= 10; ++i) {
    // Entry i - 5 belongs to button i: button 5 gets text 230, button 8 text 509.
    const QString texte = texte_langue(textes_boutons_styles[static_cast<std::size_t>(i - 5)]);
    if (QAction* b = bouton(i)) b->setToolTip(texte);
    nommer_bouton(bouton(i), texte);
  }
  if (barre_titre(instance)) textes_barre_titre(instance);
  // The list's headers, where a working mode has filled it.
  const std::int16_t mode = etat_principal().mode_travail;
  if (mode == mode::liste || mode == mode::local || mode == mode::survol) {
    ecrire_entetes_liste_styles();
    ajuster_colonnes_liste_styles();
  }
}

namespace {

// `premier` is the text of button 0 and the next four follow it: 430 gives button 4 text 434. The
// same text is the tooltip and the button's accessible name.
void textes_tri(int premier) {
  for (int i = 0; i <= 4; ++i) {
    if (QAction* b = bouton(i)) b->setToolTip(texte_langue(premier + i));
    nommer_bouton(bouton(i), texte_langue(premier + i));
  }
}

}  // namespace

void textes_tri_styles_mode_liste() { textes_tri(415); }
void textes_tri_styles_mode_local() { textes_tri(415); }
void textes_tri_styles_mode_survol() {
  // Nothing here enables them again when the mode ends; that is done through
  // remettre_boutons_surlignage.
  for (int i = 5; i <= 7; ++i)
    if (QAction* b = bouton(i)) b->setEnabled(false);
  textes_tri(430);
}

// Fills the table through which other modules reach this window. The functions look the window up
// through `instance` at each call, so they may be registered before it exists and stay valid after
// it closes.
void inscrire_services_fenetre_styles() {
  TextesFenetresOutils& textes = textes_fenetres_outils();
  textes.textes_fenetre_styles = textes_fenetre_styles;
  textes.textes_tri_styles_mode_liste = textes_tri_styles_mode_liste;
  textes.textes_tri_styles_mode_local = textes_tri_styles_mode_local;
  textes.textes_tri_styles_mode_survol = textes_tri_styles_mode_survol;
  // Entry 0 is button 5 and entry 2 is button 7. Without a window all three read as disabled.
  textes.lire_boutons_surlignage = [] {
    std::array<bool, 3> etats{};
    for (int i = 5; i <= 7; ++i) {
      QAction* b = bouton(i);
      etats[static_cast<std::size_t>(i - 5)] = b && b->isEnabled();
    }
    return etats;
  };
  // The counterpart of lire_boutons_surlignage, with the same order of entries, so a state read
  // there can be given back here unchanged.
  textes.remettre_boutons_surlignage = [](const std::array<bool, 3>& etats) {
    for (int i = 5; i <= 7; ++i)
      if (QAction* b = bouton(i)) b->setEnabled(etats[static_cast<std::size_t>(i - 5)]);
  };
  inscrire_services_edition_elements();
}

}  // namespace cassora

#include "fenetre_styles.moc"
