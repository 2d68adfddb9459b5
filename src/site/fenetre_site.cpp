// The site window `treeviewflottant` (see fenetre_site.h).
//
// Verbs: creer_* builds controls; disposer/appliquer_* lay them out from
// `m_disposition`; the handlers are named after the control and the event
// they answer (`TreeView1_NodeClick`); naviguer shows a file in the preview.
#include "site/fenetre_site.h"

#include <QAction>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QMdiArea>
#include <QMouseEvent>
#include <QMutex>
#include <QMutexLocker>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>
#include <algorithm>

#include "app/core/demarrage_etat.h"
#include "app/core/dossier_travail.h"
#include "app/core/fiches_fenetres.h"
#include "app/core/preferences.h"
#include "app/core/textes.h"
#include "app/message_modal.h"
#include "app/noms_accessibles.h"
#include "app/placement_fenetres.h"
#include "mainwindow/activation_commandes.h"
#include "mainwindow/barre_etat.h"
#include "mainwindow/crochets_modes.h"
#include "mainwindow/etat_principal.h"
#include "mainwindow/fenetre_principale.h"
#include "mainwindow/modes_travail.h"
#include "mainwindow/services_principaux.h"
#include "site/arbre_dossiers.h"
#include "site/core/analyse_programme.h"
#include "site/core/chemins_etiquettes.h"
#include "site/core/infos_fichiers.h"
#include "site/core/pages.h"
#include "site/filtre_apercu.h"
#include "site/liste_fichiers_site.h"
#include "site/navigation_site.h"
#include "site/outils_listes.h"

namespace cassora {

namespace {

// The site window in being, or null. The constructor sets it and the destructor clears it, so the
// free functions below test it before they reach a control.
FenetreSite* instance = nullptr;

const QString nom_fenetre_site = QStringLiteral("treeviewflottant");

// The least outer size, in whole pixels that hold 5000 twips.
constexpr int pixels_minimaux = (taille_minimale_site + twips_par_pixel - 1) / twips_par_pixel;

// Text sizes of the preview, smallest to largest.
constexpr double facteurs_zoom[5] = {0.75, 0.875, 1.0, 1.25, 1.5};

// Pages may run their scripts, but a peer-to-peer connection would reach the
// network without any request passing the filter: the page never gets one.
constexpr char script_sans_pair_a_pair[] = R"(
(function () {
  for (const nom of ['RTCPeerConnection', 'webkitRTCPeerConnection', 'RTCDataChannel']) {
    try {
      Object.defineProperty(window, nom, {value: undefined, writable: false, configurable: false});
    } catch (e) {}
  }
})();
)";

// The layout is kept in twips in `m_disposition` and turned into pixels when it is applied, so the
// rounding of one layout is not carried into the next.
QRect en_pixels(const RectTwips& r) {
  return {twips_en_pixels(r.gauche), twips_en_pixels(r.haut), twips_en_pixels(r.largeur),
          twips_en_pixels(r.hauteur)};
}

// The site root as the rest of the program reads it: `etat_projet`'s bytes,
// the path as on disk, ending with '/' (empty when none).
QString dossier_site() { return QFile::decodeName(etat_projet().dossier_site.c_str()); }

// The inverse of `dossier_site`: the path goes back to the file system's own bytes. The callers
// pass a folder with its closing '/', or an empty text for no root, because relative paths are cut
// by the length of this root.
void definir_dossier_site(const QString& dossier) {
  etat_projet().dossier_site = QFile::encodeName(dossier).toStdString();
}

// This path also stands for "no start page chosen": `m_fichier_choisi` is set to it, and
// `suivitout` compares against it before going on.
QString chemin_page_vierge() { return etat_demarrage().chemin_page_vierge; }

// The toolbar and the View menu both end here, so their marks and the list stay in step.
// `setChecked` emits neither `clicked` nor `triggered`, so marking a button or a menu item does
// not run its command again.
void basculer_vue_fichiers(bool details) {
  if (instance == nullptr) return;
  const ControlesFenetreSite& c = instance->controles();
  c.ListView2->definir_vue_details(details);
  c.boutons[1]->setChecked(!details);
  c.boutons[2]->setChecked(details);
  if (details) ajuster_colonnes_liste_site(*c.ListView2);
  if (FenetrePrincipale* principale = menu_general()) {
    const auto& items = principale->controles().mnu_aff_pagestrierLIS;
    if (items[0]) items[0]->setChecked(!details);
    if (items[1]) items[1]->setChecked(details);
  }
}

}  // namespace

// ---- Shared state and services -------------------------------------------------------

EtatFenetreSite& etat_fenetre_site() {
  // Made at the first call and kept until the program ends, so the start page and the opening flag
  // outlive the window that set them.
  static EtatFenetreSite etat;
  return etat;
}

ServicesFenetreSite& services_fenetre_site() {
  static ServicesFenetreSite services;
  return services;
}

FenetreSite* fenetre_site() { return instance; }

FenetreSite* afficher_fenetre_site() {
  // A window already there is shown as it stands. Its load does not run again, so the chosen
  // folder and the list are kept.
  if (instance != nullptr) {
    instance->show();
    return instance;
  }
  FenetrePrincipale* principale = menu_general();
  if (principale == nullptr || principale->controles().zone_mdi == nullptr) return nullptr;
  // A guarded pointer, which turns null when the window is destroyed during its load. The window
  // joins the MDI area first, then loads, and is shown last, once its texts and layout are in
  // place.
  QPointer<FenetreSite> fenetre = new FenetreSite;
  principale->controles().zone_mdi->addSubWindow(fenetre);
  fenetre->charger();
  // The Load yields to the event loop: the window may have been unloaded.
  if (fenetre == nullptr) return nullptr;
  fenetre->show();
  return fenetre;
}

void decharger_fenetre_site() {
  // `close` goes through `closeEvent`, which writes the preferences and cancels an opening in
  // progress. The object is then destroyed through `WA_DeleteOnClose`.
  if (instance != nullptr) instance->close();
}

void vue_liste_fichiers_site() { basculer_vue_fichiers(false); }

void vue_details_fichiers_site() { basculer_vue_fichiers(true); }

double facteur_zoom_texte(std::int16_t niveau) {
  // A level outside 0 to 4 takes the nearest end: -1 gives 0.75 and 7 gives 1.5, while level 2 is
  // the normal size, 1.0.
  return facteurs_zoom[std::clamp<int>(niveau, 0, 4)];
}

void zoomer_navigateur_site(std::int16_t niveau) {
  if (instance != nullptr) instance->definir_taille_texte(niveau);
}

void inscrire_services_fenetre_site() {
  CrochetsModes& crochets = crochets_modes();
  crochets.afficher_fenetre_site = [] { afficher_fenetre_site(); };
  crochets.page_depart = [] { return etat_fenetre_site().page_depart; };
  // The no-project reset forgets the closed site's start page: the next site
  // opened starts on its own.
  auto precedent = crochets.effacer_etat_site;
  // The hook found in place is kept by copy and runs first, so this reset is added to the others
  // instead of replacing them.
  crochets.effacer_etat_site = [precedent] {
    if (precedent) precedent();
    EtatFenetreSite& etat = etat_fenetre_site();
    etat.page_depart.clear();
    etat.chemin_page_depart.clear();
    etat.profondeur_liste_site = 0;
  };
  ServicesFenetreSite& site = services_fenetre_site();
  // A busy-state service set earlier is kept; the main window's function is just the default.
  if (!site.definir_etat_occupe) site.definir_etat_occupe = definir_etat_occupe;
  ServicesFenetrePrincipale& s = services_fenetre_principale();
  s.vue_liste_fichiers_site = vue_liste_fichiers_site;
  s.vue_details_fichiers_site = vue_details_fichiers_site;
  s.ajuster_colonnes_liste_site = [] {
    if (instance != nullptr) ajuster_colonnes_liste_site(*instance->controles().ListView2);
  };
}

bool est_page_depart(const QString& nom, bool est_fichier) {
  // The shortest name accepted has one character before ".htm": "a.htm" has five, while a bare
  // ".htm" has four and is refused. The case is ignored, so "INDEX.HTM" passes. A folder named
  // "old.htm" fails on `est_fichier`.
  if (!est_fichier || nom.size() < 5) return false;
  return nom.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive) ||
         nom.endsWith(QLatin1String(".html"), Qt::CaseInsensitive);
}

// Decides for one request of the preview. Inline data and built-in resources pass, a local file
// passes when its real path lies in a permitted folder, and other schemes, the web's included, are
// refused.
bool requete_apercu_permise(const QUrl& adresse, const QStringList& dossiers_permis) {
  const QString schema = adresse.scheme().toLower();
  if (schema == u"data" || schema == u"qrc") return true;
  if (schema != u"file") return false;
  // A file of another machine ("file://server/share") is the network too.
  if (!adresse.host().isEmpty() && adresse.host().compare(u"localhost", Qt::CaseInsensitive) != 0)
    return false;
  // The canonical path has its symbolic links and ".." resolved, so a link inside the site that
  // leads out of it is judged by its target. It is empty for a file that does not exist, which is
  // then refused.
  const QString fichier = QFileInfo(adresse.toLocalFile()).canonicalFilePath();
  if (fichier.isEmpty()) return false;
  for (const QString& dossier : dossiers_permis) {
    if (dossier.isEmpty()) continue;
    // The permitted folder is resolved in the same way, or a root reached through a link would
    // match none of its own files.
    QString racine = QFileInfo(dossier).canonicalFilePath();
    if (racine.isEmpty()) continue;
    if (fichier == racine) return true;
    // The closing '/' keeps a neighbour with the same beginning out: with the root "/d/site",
    // "/d/site2/a.htm" does not start with "/d/site/". The root folder "/" already has its slash
    // and gets no second one.
    if (!racine.endsWith(u'/')) racine += u'/';
    if (fichier.startsWith(racine)) return true;
  }
  return false;
}

// ---- Construction ------------------------------------------------------------------

FenetreSite::FenetreSite() {
  // Set before the rest, because code run during construction and load reaches the window through
  // `instance`: `init_listview`, for one, calls `vue_liste_fichiers_site`. The constructor just
  // builds; `charger` fills the window once it is in the MDI area.
  instance = this;
  setObjectName(nom_fenetre_site);
  setAttribute(Qt::WA_DeleteOnClose);
  setMinimumSize(pixels_minimaux, pixels_minimaux);
  creer_controles();
  suivre_placement_fenetre(this, nom_fenetre_site);
}

FenetreSite::~FenetreSite() {
  // The page goes before its profile.
  delete m_c.WebBrowser11;
  // The profile is a child of the window and goes in the base class's destructor, after this body.
  // The null pointer tells the functions that test it that the preview is gone.
  m_c.WebBrowser11 = nullptr;
  // Cleared only when it still names this window, so the end of an old window can't hide a newer
  // one.
  if (instance == this) instance = nullptr;
}

// Builds the controls and connects their events. Places and sizes are left to `disposer`, and most
// texts and starting states to `init_listview`.
void FenetreSite::creer_controles() {
  auto nomme = [](QWidget* w, const char* nom) {
    w->setObjectName(QString::fromLatin1(nom));
    return w;
  };
  m_c.surface = nomme(new QWidget, "surface");
  // The sub-window takes ownership of the surface, and with it of the controls placed on it.
  setWidget(m_c.surface);
  // The surface's resize, seen by `eventFilter`, is what lays the window out again.
  // `suivre_souris` installs the same filter a second time, which in Qt moves it instead of
  // doubling it, so each event is seen once.
  m_c.surface->installEventFilter(this);
  suivre_souris(m_c.surface);

  m_c.Picture_haut = nomme(new QWidget(m_c.surface), "Picture_haut");
  m_c.splitterH = nomme(new QWidget(m_c.surface), "splitterH");
  m_c.splitterH->setCursor(Qt::SizeVerCursor);
  m_c.Picture_bas = nomme(new QWidget(m_c.surface), "Picture_bas");

  m_c.Picture1 = nomme(new QWidget(m_c.Picture_haut), "Picture1");
  m_c.Picture40 = nomme(new QWidget(m_c.Picture_haut), "Picture40");
  m_c.Picture_boutons = nomme(new QWidget(m_c.Picture_haut), "Picture_boutons");

  m_c.TreeView1 = new ArbreDossiers(ArbreCible::site, m_c.Picture1);
  nomme(m_c.TreeView1, "TreeView1");
  m_c.splitter1 = nomme(new QWidget(m_c.Picture1), "splitter1");
  m_c.splitter1->setCursor(Qt::SizeHorCursor);
  m_c.ListView2 = new ListeFichiersSite(m_c.Picture1);
  nomme(m_c.ListView2, "ListView2");
  m_c.Picture2 = nomme(new QWidget(m_c.Picture1), "Picture2");
  creer_barre();

  // The splitters are plain widgets: their dragging is done by `souris_splitter`, reached through
  // this filter. The filled background makes them cover what lies under them.
  for (QWidget* splitter : {m_c.splitter1, m_c.splitterH}) {
    splitter->setAutoFillBackground(true);
    splitter->installEventFilter(this);
  }

  // The captions are in normal type and the paths they introduce in bold. None wraps, since each
  // has a single row in `Placer_labels`.
  auto etiquette = [this](const char* nom, bool gras) {
    auto* label = new QLabel(m_c.Picture40);
    label->setObjectName(QString::fromLatin1(nom));
    label->setWordWrap(false);
    if (gras) {
      QFont police = label->font();
      police.setBold(true);
      label->setFont(police);
    }
    return label;
  };
  m_c.Label1000 = etiquette("Label1000", false);
  m_c.Label1001 = etiquette("Label1001", true);
  m_c.Label1002 = etiquette("Label1002", false);
  m_c.Label1003 = etiquette("Label1003", true);
  suivre_souris(m_c.Picture40);

  m_c.Command_annuler1 = new QPushButton(m_c.Picture_boutons);
  m_c.Command_annuler1->setObjectName(QStringLiteral("Command_annuler1"));
  m_c.command_suivant1 = new QPushButton(m_c.Picture_boutons);
  m_c.command_suivant1->setObjectName(QStringLiteral("command_suivant1"));

  creer_navigateur();

  // ---- Events ----
  connect(m_c.TreeView1, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* noeud) { TreeView1_NodeClick(noeud); });
  // Typing keeps going to the tree, which the handler may have disabled.
  connect(m_c.TreeView1, &ArbreDossiers::noeud_choisi_au_clavier, this, [this](QTreeWidgetItem* noeud) {
    TreeView1_NodeClick(noeud);
    if (m_c.TreeView1 && m_c.TreeView1->isEnabled()) m_c.TreeView1->setFocus();
  });
  // An item view receives its mouse events on its viewport, so that is the widget to follow; a
  // filter on the view itself would miss the moves.
  suivre_souris(m_c.TreeView1->viewport());
  // The list and the detailed view answer through the same handlers, so a click means the same
  // whichever one is shown.
  for (QAbstractItemView* vue : {static_cast<QAbstractItemView*>(m_c.ListView2->vue_liste()),
                                 static_cast<QAbstractItemView*>(m_c.ListView2->vue_detaillee())}) {
    connect(vue, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { ListView2_ItemClick(index); });
    connect(vue, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { ListView2_DblClick(index); });
    suivre_souris(vue->viewport());
  }
  connect(m_c.ListView2->vue_detaillee()->header(), &QHeaderView::sectionClicked, this,
          [this](int colonne) { ListView2_ColumnClick(colonne); });
  connect(m_c.ListView2, &ListeFichiersSite::statut_change, this,
          [this](const QString& texte) { texte_panneau(2, texte); });
  // Cancel is a plain close: `closeEvent` finds the opening still in progress and undoes it, just
  // as for the title bar's button.
  connect(m_c.Command_annuler1, &QPushButton::clicked, this, [this] { close(); });
  connect(m_c.command_suivant1, &QPushButton::clicked, this, [this] { suivitout(); });
}

void FenetreSite::creer_barre() {
  // Three 23 x 22 pixel buttons in the 1050 x 335 twips holder.
  constexpr int largeur_bouton = 23;
  constexpr int hauteur_bouton = 22;
  auto* barre = new QWidget(m_c.Picture2);
  barre->setObjectName(QStringLiteral("Toolbar_visu_resul_soft1"));
  barre->setGeometry(0, 0, 3 * largeur_bouton, hauteur_bouton);
  m_c.Toolbar_visu_resul_soft1 = barre;
  suivre_souris(barre);

  const QStyle::StandardPixmap images[3] = {QStyle::SP_FileDialogToParent,
                                            QStyle::SP_FileDialogListView,
                                            QStyle::SP_FileDialogDetailedView};
  // The group holds List and Details, of which exactly one stays pressed. "Up" is left out of it
  // and is not checkable: it is an action, not a view.
  m_groupe_vues = new QButtonGroup(this);
  m_groupe_vues->setExclusive(true);
  for (int i = 0; i < 3; ++i) {
    auto* bouton = new QToolButton(barre);
    bouton->setObjectName(QStringLiteral("Toolbar_visu_resul_soft1(%1)").arg(i + 1));
    bouton->setAutoRaise(true);
    bouton->setIcon(style()->standardIcon(images[i]));
    bouton->setIconSize(QSize(16, 16));
    // The buttons stand side by side from the left, at 0, 23 and 46 pixels, which fills the 69
    // pixels of the bar.
    bouton->setGeometry(i * largeur_bouton, 0, largeur_bouton, hauteur_bouton);
    if (i > 0) {
      bouton->setCheckable(true);
      m_groupe_vues->addButton(bouton, i + 1);
    }
    // The handler counts from 1, while `boutons` counts from 0: "Up" is button 1 and `boutons[0]`.
    connect(bouton, &QToolButton::clicked, this,
            [this, i] { Toolbar_visu_resul_soft1_ButtonClick(i + 1); });
    suivre_souris(bouton);
    m_c.boutons[static_cast<std::size_t>(i)] = bouton;
  }
}

void FenetreSite::creer_navigateur() {
  // An off-the-record profile of the window's own: nothing the pages do is
  // kept, and its filter sees every request they make.
  m_profil = new QWebEngineProfile(this);
  m_intercepteur = new IntercepteurApercu(m_profil);
  // The filter and the script are attached to the profile before the page is made, so the page has
  // no first load that escapes them.
  m_profil->setUrlRequestInterceptor(m_intercepteur);
  QWebEngineScript script;
  script.setName(QStringLiteral("sans_pair_a_pair"));
  script.setSourceCode(QString::fromLatin1(script_sans_pair_a_pair));
  // Run at document creation, before the page's own scripts, which could otherwise take hold of
  // the connection objects first.
  script.setInjectionPoint(QWebEngineScript::DocumentCreation);
  // The main world is the one the page's scripts live in. In an isolated world the properties
  // would be redefined on a `window` the page does not use.
  script.setWorldId(QWebEngineScript::MainWorld);
  // Each frame has its own `window`, so the script must also run in the frames inside the page.
  script.setRunsOnSubFrames(true);
  m_profil->scripts()->insert(script);

  m_c.WebBrowser11 = new QWebEngineView(m_c.Picture_bas);
  m_c.WebBrowser11->setObjectName(QStringLiteral("WebBrowser11"));
  // The page is a child of the view, so deleting the view in the destructor also deletes the page
  // while the profile still exists.
  auto* page = new QWebEnginePage(m_profil, m_c.WebBrowser11);
  page->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
  regler_page_apercu(page);
  m_c.WebBrowser11->setPage(page);
  // The text size chosen last holds for every page shown after.
  connect(m_c.WebBrowser11, &QWebEngineView::loadFinished, this, [this] {
    if (m_c.WebBrowser11 && !qFuzzyCompare(m_c.WebBrowser11->zoomFactor(), m_facteur_zoom))
      m_c.WebBrowser11->setZoomFactor(m_facteur_zoom);
  });
}

void FenetreSite::suivre_souris(QWidget* widget) {
  // Without tracking, Qt sends moves only while a button is held, and the hints in the status bar
  // need the plain passing of the mouse.
  widget->setMouseTracking(true);
  widget->installEventFilter(this);
}

// ---- Load ------------------------------------------------------------------------------

void FenetreSite::charger() {
  EtatFenetreSite& etat = etat_fenetre_site();
  // Stays true until the opening ends. `closeEvent` reads it to tell a cancelled opening, which
  // has to restore the no-site state, from a plain unloading.
  etat.ouverture_site_en_cours = true;

  // The blank page, written anew, then shown.
  ecrire_page_vierge();
  naviguer(chemin_page_vierge());

  placer_fenetre_enregistree(this, index_fenetre::treeviewflottant);

  m_c.Picture1->setVisible(true);
  // Both shares are set before `disposer` runs below, since the layout is worked out from
  // `m_disposition`.
  m_disposition.proportion_arbre = 0.5;
  m_disposition.proportion_haut = 0.66;

  m_fichier_choisi = chemin_page_vierge();
  etat_chemins_site().chemins_etiquettes = {QString(), QString()};

  setWindowTitle(texte_langue(941) + QStringLiteral(" 1/3"));

  // The texts come before the layout: `Placer_labels` puts the paths after the captions and needs
  // their real widths.
  init_listview();
  disposer();
  // Lets the window draw itself before the tree is filled from the disks. Events run here, so
  // other code may act on the window in between; the caller checks afterwards that it still
  // exists.
  QCoreApplication::processEvents();

  const ServicesFenetreSite& services = services_fenetre_site();
  // A service may supply the tree's roots; without one the system's own are used.
  m_c.TreeView1->remplir_arbre_dossiers(services.racines_arbre ? services.racines_arbre()
                                                               : racines_systeme());
  m_noeud_courant = nullptr;
}

// Puts texts, buttons and list in their starting state: nothing listed, Next and "Up" disabled,
// and the view that the View menu has checked.
void FenetreSite::init_listview() {
  afficher_chemins_site(m_c.Label1001, m_c.Label1003, m_c.Picture40);

  m_c.Label1000->setText(texte_langue(570));
  m_c.Label1002->setText(texte_langue(318));
  for (QLabel* label : {m_c.Label1000, m_c.Label1001, m_c.Label1002, m_c.Label1003})
    label->adjustSize();

  m_c.TreeView1->setEnabled(true);
  m_c.ListView2->setEnabled(true);
  m_c.Toolbar_visu_resul_soft1->setEnabled(true);
  m_c.ListView2->vider_liste_site();
  m_c.Command_annuler1->setEnabled(true);
  // Next stays disabled until `insidelistviewTREEVIEW` accepts a file as start page.
  m_c.command_suivant1->setEnabled(false);
  m_c.Command_annuler1->setText(texte_langue(509));
  m_c.command_suivant1->setText(texte_langue(459));
  appliquer_boutons();

  // Texts 404, 405 and 406, in the order of the buttons. The same text serves as the tooltip and
  // as the accessible name, since the buttons show just an icon.
  for (int i = 0; i < 3; ++i) {  // "Up", "List", "Details"
    m_c.boutons[static_cast<std::size_t>(i)]->setToolTip(texte_langue(404 + i));
    nommer_bouton(m_c.boutons[static_cast<std::size_t>(i)], texte_langue(404 + i));
  }
  m_c.ListView2->definir_vue_details(false);
  m_c.ListView2->vue_detaillee()->header()->setSectionsClickable(true);
  m_c.ListView2->modele()->actualiser_entetes();

  m_c.boutons[1]->setChecked(true);
  m_c.boutons[2]->setChecked(false);
  QCoreApplication::processEvents();

  const FenetrePrincipale* principale = menu_general();
  const QAction* vue_liste =
      principale ? principale->controles().mnu_aff_pagestrierLIS[0] : nullptr;
  // The menu's mark decides the view. With no main window, or no such menu item, the plain list is
  // taken.
  if (vue_liste == nullptr || vue_liste->isChecked()) {
    vue_liste_fichiers_site();
  } else {
    vue_details_fichiers_site();
  }
  QCoreApplication::processEvents();
  ajuster_colonnes_liste_site(*m_c.ListView2);
  m_c.ListView2->setEnabled(true);
  // "Up" is tied to `profondeur_liste_site`: it is enabled by a move down in the list and disabled
  // again at depth 0.
  m_c.boutons[0]->setEnabled(false);
}

void FenetreSite::wait(std::int16_t n) {
  // 1 locks the tree, the list and the toolbar, and 0 frees them; another value changes nothing. A
  // `wait(1)` must be followed by a `wait(0)` on the paths that go on, or the window stays locked.
  if (n != 0 && n != 1) return;
  const bool actifs = n == 0;
  m_c.TreeView1->setEnabled(actifs);
  m_c.ListView2->setEnabled(actifs);
  m_c.Toolbar_visu_resul_soft1->setEnabled(actifs);
}

void FenetreSite::occupe(bool on) {
  // The service may be empty, as in a window used without the main window's services; the busy
  // state is then left out.
  const auto& definir = services_fenetre_site().definir_etat_occupe;
  if (definir) definir(on);
}

void FenetreSite::texte_panneau(int n, const QString& texte) {
  if (FenetrePrincipale* principale = menu_general()) {
    if (principale->controles().StatusBar1)
      principale->controles().StatusBar1->definir_texte_panneau(n, texte);
  }
}

// ---- The folder tree ---------------------------------------------------------------------

void FenetreSite::TreeView1_NodeClick(QTreeWidgetItem* noeud) {
  ArbreDossiers* arbre = m_c.TreeView1;
  const ArbreDossiers::GenreNoeud genre = arbre->genre_noeud(noeud);
  // A placeholder node stands for no folder, so clicking it keeps the current choice.
  if (noeud == nullptr || genre == ArbreDossiers::GenreNoeud::factice) return;

  // Locked while the folder is read, so that no second choice starts in the middle. Disabling the
  // tree also takes the keyboard focus from it, which is why the keyboard connection in
  // `creer_controles` gives it back.
  wait(1);
  occupe(true);
  texte_panneau(2, QString());

  // The key and the node move together here, and the count of levels below the tree returns to 0:
  // the chosen folder is one the tree shows.
  m_cle_noeud_courant = arbre->cle_noeud(noeud);
  m_noeud_courant = noeud;
  m_niveaux_hors_arbre = 0;
  // Forgotten so that the next click in the new list is handled even if it falls on the same file
  // as before.
  etat_principal().dernier_fichier_clique.clear();
  EtatFenetreSite& etat = etat_fenetre_site();

  // The Computer node names no folder: no root, nothing listed.
  const bool ordinateur = genre == ArbreDossiers::GenreNoeud::ordinateur;
  const QString dossier = ordinateur ? QString() : arbre->dossier_noeud(noeud);
  // The root is stored before `naviguer` is called, because the preview filter takes its permitted
  // folders from it.
  definir_dossier_site(dossier);
  etat_chemins_site().chemins_etiquettes = {dossier, QString()};
  afficher_chemins_site(m_c.Label1001, m_c.Label1003, m_c.Picture40);
  arbre->viewport()->update();

  if (ordinateur) {
    m_c.ListView2->definir_dossier_liste_site(QString());
    m_c.ListView2->vider_liste_site();
  } else {
    m_c.ListView2->lister_dossier_site(dossier);
  }

  // A new folder drops the start page chosen before: Next is disabled, and the blank page becomes
  // both the chosen file and the preview.
  m_c.command_suivant1->setEnabled(false);
  m_fichier_choisi = chemin_page_vierge();
  naviguer(chemin_page_vierge());
  m_c.boutons[0]->setEnabled(false);
  // The clicked node is the floor for "Up": from here the list climbs back only as many levels as
  // it has gone down.
  etat.profondeur_liste_site = 0;

  occupe(false);
  wait(0);
}

// ---- The file list ---------------------------------------------------------------------

void FenetreSite::ListView2_ItemClick(const QModelIndex& index) {
  if (!index.isValid()) return;
  // The item's path on disk tells two items apart even when their shown
  // names are the same, and an item of another folder from the last one.
  const QString chemin = m_c.ListView2->chemin_element(index);
  QString& dernier = etat_principal().dernier_fichier_clique;
  // A repeated click on the same item, such as the second one of a double click, does not load the
  // preview again.
  if (chemin == dernier) return;
  dernier = chemin;

  occupe(true);
  insidelistviewTREEVIEW(index);
  occupe(false);

  // The preview's text size follows the View menu's check mark.
  if (const FenetrePrincipale* principale = menu_general()) {
    const auto& tailles = principale->controles().gm44;
    for (std::size_t i = 0; i < tailles.size(); ++i) {
      if (tailles[i] && tailles[i]->isChecked()) {
        // The menu runs from the largest size to the smallest: item 0 gives level 4, a factor of
        // 1.5, and item 4 gives level 0, a factor of 0.75. The first checked item decides.
        definir_taille_texte(static_cast<std::int16_t>(4 - i));
        break;
      }
    }
  }
  m_c.ListView2->update();
}

// The start page test.
void FenetreSite::insidelistviewTREEVIEW(const QModelIndex& index) {
  ListeFichiersSite* liste = m_c.ListView2;
  const QString chemin = liste->chemin_element(index);
  const QString dossier_liste = liste->dossier_liste_site();
  // The path less the listed folder, whose closing '/' is counted: "/d/site/index.htm" less the 8
  // characters of "/d/site/" leaves "index.htm". Taken from the path, it does not depend on the
  // name shown.
  const QString nom = chemin.mid(dossier_liste.size());  // as on disk
  const bool fichier = !liste->element_est_dossier(index) && QFileInfo(chemin).isFile();
  auto& chemins = etat_chemins_site().chemins_etiquettes;

  if (est_page_depart(nom, fichier) && !dossier_liste.isEmpty()) {
    m_c.command_suivant1->setEnabled(true);
    m_fichier_choisi = dossier_liste + nom;
    // Relative to the site root. When the listed folder is the root itself, `mid` gives an empty
    // text and the start page is just "index.htm".
    etat_fenetre_site().page_depart = dossier_liste.mid(dossier_site().size()) + nom;
    chemins[1] = m_fichier_choisi;
    afficher_chemins_site(m_c.Label1001, m_c.Label1003, m_c.Picture40);
    naviguer(m_fichier_choisi);
  } else {
    // A folder or another kind of file is no start page: the page line is emptied, Next is
    // disabled and the preview goes blank.
    chemins[1].clear();
    afficher_chemins_site(m_c.Label1001, m_c.Label1003, m_c.Picture40);
    m_c.command_suivant1->setEnabled(false);
    m_fichier_choisi = chemin_page_vierge();
    naviguer(chemin_page_vierge());
  }
}

void FenetreSite::ListView2_DblClick(const QModelIndex& index) {
  // Folders can be entered only while a site is being opened; in the other modes a double click
  // does nothing.
  if (etat_principal().mode_travail != mode::ouverture || !index.isValid()) return;
  // The item double-clicked, which its first click selected.
  const QString chemin = m_c.ListView2->chemin_element(index);
  // Double-clicking a file ends here: its first click has already done the work.
  if (chemin.isEmpty() || !infos_fichiers().FolderExists(chemin)) return;

  EtatFenetreSite& etat = etat_fenetre_site();
  ++etat.profondeur_liste_site;
  // The closing '/' belongs to the listed folder's form and is cut off with it elsewhere. The
  // folder is set before the list is filled and before the tree follows, as the last step reads it
  // back from the list.
  m_c.ListView2->definir_dossier_liste_site(chemin + u'/');
  m_c.boutons[0]->setEnabled(true);
  m_c.ListView2->remplir_liste_site();
  changerFOLDERchoisi_etautres(true);
}

void FenetreSite::ListView2_ColumnClick(int colonne) {
  ModeleListeSite* modele = m_c.ListView2->modele();
  // Each click on a header reverses the current order, also when it falls on another column: after
  // a descending sort by one column, a click on a second sorts that one ascending.
  const Qt::SortOrder ordre =
      modele->ordre_tri() == Qt::DescendingOrder ? Qt::AscendingOrder : Qt::DescendingOrder;
  modele->definir_tri(colonne, ordre, true);
}

// After a move down or up in the list: the listed folder becomes the root
// and the tree follows the list.
void FenetreSite::changerFOLDERchoisi_etautres(bool descente) {
  // Two positions are kept: `m_noeud_courant`, the last node the tree can show, and
  // `m_cle_noeud_courant`, the key of the folder really listed. They part when the list enters a
  // folder without a node, and `m_niveaux_hors_arbre` counts how far.
  ArbreDossiers* arbre = m_c.TreeView1;
  const QString dossier_liste = m_c.ListView2->dossier_liste_site();
  definir_dossier_site(dossier_liste);
  etat_chemins_site().chemins_etiquettes = {dossier_liste, QString()};
  afficher_chemins_site(m_c.Label1001, m_c.Label1003, m_c.Picture40);
  arbre->viewport()->update();

  if (!descente) {
    if (m_niveaux_hors_arbre > 0) {
      // Back from a folder the tree does not show.
      --m_niveaux_hors_arbre;
      // Cuts the last name from the key: "A/SITE/IMG/" loses its closing '/', then all after the
      // slash that is now last, which leaves "A/SITE/".
      m_cle_noeud_courant.chop(1);
      m_cle_noeud_courant = m_cle_noeud_courant.left(m_cle_noeud_courant.lastIndexOf(u'/') + 1);
      // Once the count is back to 0, the list is again at the folder of the last node shown, which
      // is selected without moving to its parent.
      if (m_niveaux_hors_arbre == 0 && m_noeud_courant) arbre->setCurrentItem(m_noeud_courant);
      return;
    }
    QTreeWidgetItem* parent = m_noeud_courant ? m_noeud_courant->parent() : nullptr;
    if (parent == nullptr) return;
    // The parent is folded as the list leaves the sub-folder, then selected. A node with no parent
    // leaves the tree as it is.
    parent->setExpanded(false);
    arbre->setCurrentItem(parent);
    m_noeud_courant = parent;
    m_cle_noeud_courant = arbre->cle_noeud(parent);
    return;
  }

  // Already below what the tree shows, there is no node to search under, so a further step down
  // goes straight to the key at the end.
  QTreeWidgetItem* noeud = m_niveaux_hors_arbre == 0 ? m_noeud_courant : nullptr;
  QTreeWidgetItem* enfant = nullptr;
  if (noeud != nullptr) {
    if (!noeud->isExpanded()) noeud->setExpanded(true);  // lists its sub-folders
    auto chercher = [&] {
      for (int i = 0; i < noeud->childCount(); ++i) {
        // Compared by path and not by caption, so the match does not depend on how the tree shows
        // a name.
        if (arbre->dossier_noeud(noeud->child(i)) == dossier_liste) return noeud->child(i);
      }
      return static_cast<QTreeWidgetItem*>(nullptr);
    };
    enfant = chercher();
    if (enfant == nullptr) {
      // A folder made since the node was listed: list the node again.
      arbre->deplier_dossier(arbre->dossier_noeud(noeud),
                             ArbreDossiers::prefixe_de_cle(arbre->cle_noeud(noeud)), noeud, true);
      // Searched again from the start, since the new listing may have replaced the child nodes.
      enfant = chercher();
    }
  }
  if (enfant != nullptr) {
    arbre->setCurrentItem(enfant);
    m_noeud_courant = enfant;
    m_cle_noeud_courant = arbre->cle_noeud(enfant);
    return;
  }
  // The tree does not show that folder: the key runs on alone, the tree
  // stays on the last node it shows.
  QString dessous = dossier_liste;
  // For "/d/site/new/" the closing '/' is cut, the last name "new" is taken, and "NEW/" is added
  // to the key. The upward branch removes exactly this piece.
  dessous.chop(1);
  m_cle_noeud_courant += dessous.mid(dessous.lastIndexOf(u'/') + 1).toUpper() + u'/';
  ++m_niveaux_hors_arbre;
}

// ---- The toolbar ----------------------------------------------------------------------------

void FenetreSite::Toolbar_visu_resul_soft1_ButtonClick(int bouton) {
  switch (bouton) {
    case 1: {
      EtatFenetreSite& etat = etat_fenetre_site();
      // At depth 0 the list is at the folder picked in the tree, and "Up" does not climb above it.
      if (etat.profondeur_liste_site <= 0) return;
      m_c.command_suivant1->setEnabled(false);
      --etat.profondeur_liste_site;
      // The list climbs before `changerFOLDERchoisi_etautres(false)` is called, because that step
      // makes the folder now listed the new root.
      m_c.ListView2->remonter_liste_site();
      naviguer(chemin_page_vierge());
      if (etat.profondeur_liste_site == 0) m_c.boutons[0]->setEnabled(false);
      changerFOLDERchoisi_etautres(false);
      break;
    }
    case 2:
      vue_liste_fichiers_site();
      break;
    case 3:
      vue_details_fichiers_site();
      break;
    default:
      break;
  }
}

// ---- Next ---------------------------------------------------------------------------------------

void FenetreSite::suivitout() {
  const ServicesFenetreSite& services = services_fenetre_site();
  // Next cannot go on without the site scan, so nothing is changed before this test.
  if (!services.scanner_site) return;
  // Never without a start page directly in the root.
  const QString racine = dossier_site();
  if (racine.isEmpty() || m_fichier_choisi == chemin_page_vierge() ||
      !m_fichier_choisi.startsWith(racine))
    return;

  // The services called below may close and destroy this window, so it is tested through this
  // pointer before it is touched again.
  QPointer<FenetreSite> garde(this);
  etat_principal().mode_travail = mode::traitement;
  occupe(true);
  // Written before `hide`, since a hidden window's placement would not be taken as live.
  sauver_preferences();  // still visible: its live placement is stored

  hide();

  if (FenetrePrincipale* principale = menu_general()) {
    ControlesMenuGeneral& c = principale->controles();
    // The menus pass from choosing a site to working on one: the link command opens up, and the
    // list's view, the text size and Open are closed.
    if (c.autoriserliencassora) c.autoriserliencassora->setEnabled(true);
    if (c.mnu_aff_pagestrier) c.mnu_aff_pagestrier->setEnabled(false);
    if (c.mnu_tailledespolices) c.mnu_tailledespolices->setEnabled(false);
    if (c.mnuouvrir) c.mnuouvrir->setEnabled(false);
  }
  texte_panneau(2, QString());

  // The start page's place in the work folder: with the root "/d/site/" and the work folder
  // "/t/w", "/d/site/index.htm" becomes "/t/w/index.htm". The root's closing '/' is cut with it,
  // so one is added back.
  etat_fenetre_site().chemin_page_depart =
      etat_demarrage().dossier_travail + u'/' + m_fichier_choisi.mid(racine.size());

  if (!services.scanner_site()) {
    // The busy state ends before the message, which waits for the user.
    occupe(false);
    etat_projet().echec_projet = true;
    afficher_message_modal(texte_fixe(id_fixe::nom_programme), texte_langue(928), 1);
    // Closing the whole project is preferred. Without that service just this window is closed, if
    // the scan has left it alive.
    if (services.fermer_projet) {
      services.fermer_projet();
    } else if (garde) {
      garde->close();
    }
    return;
  }
  if (services.verifier_ancien_projet && !services.verifier_ancien_projet()) return;
  // The position read below belongs to this window, which must therefore still exist. Hidden, it
  // keeps its coordinates.
  if (!garde) return;

  const PointTwips place =
      position_fenetre_traitement({pixels_en_twips(x()), pixels_en_twips(y())});
  if (services.afficher_fenetre_traitement)
    services.afficher_fenetre_traitement(place.gauche, place.haut);
  occupe(false);

  ouvrir_tutoriel(200);
}

// ---- Cancel and unloading --------------------------------------------------------------------

void FenetreSite::closeEvent(QCloseEvent* event) {
  // A second close arriving while the first is at work, for example from a service called below,
  // is accepted at once, so the unloading steps run a single time.
  if (m_dechargement) {
    event->accept();
    return;
  }
  m_dechargement = true;
  // Comes first, while the window is still visible and its placement can be recorded.
  sauver_preferences();
  if (FenetrePrincipale* principale = menu_general()) {
    if (principale->controles().mnu_quitter) principale->controles().mnu_quitter->setEnabled(true);
  }
  EtatFenetreSite& etat = etat_fenetre_site();
  // Still opening means that the user gave up or the scan failed: the main window returns to its
  // no-site state and the processing window is unloaded. The flag is cleared last, when this is
  // done.
  if (etat.ouverture_site_en_cours) {
    annuler();
    const auto& decharger = services_fenetre_site().decharger_fenetre_traitement;
    if (decharger) decharger();
    etat.ouverture_site_en_cours = false;
  }
  QMdiSubWindow::closeEvent(event);
  // Accepted after the base class has had its say, so the close goes through whatever it decided.
  event->accept();
}

// Undoes the opening on the main window's side: the tab button is released and the no-site mode is
// restored through its service. The window itself is closed by the caller.
void FenetreSite::annuler() {
  if (FenetrePrincipale* principale = menu_general()) {
    if (QAction* onglet = principale->controles().Toolbar_tabstrip.bouton(1))
      onglet->setChecked(false);
  }
  const auto& remettre = services_fenetre_principale().remettre_mode_sans_site;
  if (remettre) remettre();
  texte_panneau(2, QStringLiteral(" "));
}

// ---- Preview
// ---------------------------------------------------------------------------------------

QStringList FenetreSite::dossiers_permis_apercu() const {
  // The preview may read the work folder and the current site root. An empty one is left out, so
  // before a choice, or on the Computer node, no site folder is permitted.
  QStringList dossiers;
  const QString travail = etat_demarrage().dossier_travail;
  if (!travail.isEmpty()) dossiers << travail;
  const QString racine = dossier_site();
  if (!racine.isEmpty()) dossiers << racine;
  return dossiers;
}

void FenetreSite::definir_taille_texte(std::int16_t niveau) {
  // Remembered as well as applied, because the `loadFinished` handler puts it back on the next
  // page.
  m_facteur_zoom = facteur_zoom_texte(niveau);
  if (m_c.WebBrowser11) m_c.WebBrowser11->setZoomFactor(m_facteur_zoom);
}

void FenetreSite::naviguer(const QString& chemin) {
  // The permitted folders are renewed before each load, since its first request is already judged
  // by the filter. A caller that changes the root must do so before it calls this.
  m_intercepteur->definir_dossiers_permis(dossiers_permis_apercu());
  naviguer_site(m_c.WebBrowser11, chemin);
}

// ---- Geometry
// ------------------------------------------------------------------------------------

MesuresFenetreSite FenetreSite::mesures() const {
  // The outer size of the sub-window, frame included, then the size of the surface inside it. The
  // layout needs both.
  return {pixels_en_twips(width()), pixels_en_twips(height()),
          pixels_en_twips(m_c.surface->width()), pixels_en_twips(m_c.surface->height())};
}

void FenetreSite::disposer() {
  // Three steps in a fixed order: the layout is computed in twips, applied to the widgets, and
  // then the labels are placed in the size `Picture40` has just received.
  disposer_fenetre_site(m_disposition, mesures());
  appliquer_disposition();
  Placer_labels();
}

void FenetreSite::appliquer_disposition() {
  const DispositionSite& d = m_disposition;
  m_c.Picture_haut->setGeometry(en_pixels(d.Picture_haut));
  m_c.splitterH->setGeometry(en_pixels(d.splitterH));
  m_c.Picture_bas->setGeometry(en_pixels(d.Picture_bas));
  m_c.Picture1->setGeometry(en_pixels(d.Picture1));
  m_c.Picture40->setGeometry(en_pixels(d.Picture40));
  m_c.Picture_boutons->setGeometry(en_pixels(d.Picture_boutons));
  m_c.TreeView1->setGeometry(en_pixels(d.TreeView1));
  m_c.splitter1->setGeometry(en_pixels(d.splitter1));
  m_c.ListView2->setGeometry(en_pixels(d.ListView2));
  m_c.Picture2->setGeometry(en_pixels(d.Picture2));
  // The toolbar's holder and the list share the same parent, and raising it keeps the list from
  // covering its buttons.
  m_c.Picture2->raise();
  if (m_c.WebBrowser11) m_c.WebBrowser11->setGeometry(en_pixels(d.WebBrowser11));
  // The columns are fitted last, when the list has its new width.
  ajuster_colonnes_liste_site(*m_c.ListView2);
}

void FenetreSite::appliquer_boutons() {
  // The widths depend on the interface language, not on the window's size, so this runs at load
  // and not at each layout.
  const PlacementBoutons p = placer_boutons(langue_interface);
  m_c.Command_annuler1->setGeometry(en_pixels(p.Command_annuler1));
  m_c.command_suivant1->setGeometry(en_pixels(p.command_suivant1));
}

void FenetreSite::Placer_labels() {
  // First of two passes: the rows and the captions' left edge do not depend on the widths, so 0 is
  // given. The captions are then measured, and the second call uses these widths to find where the
  // paths begin.
  const PlacementEtiquettes p = placer_etiquettes(0, 0);
  const int gauche = twips_en_pixels(p.gauche_legendes);
  const int ligne_dossier = twips_en_pixels(p.haut_ligne_dossier);
  const int ligne_page = twips_en_pixels(p.haut_ligne_page);
  m_c.Label1000->move(gauche, ligne_dossier);
  m_c.Label1002->move(gauche, ligne_page);
  for (QLabel* label : {m_c.Label1000, m_c.Label1001, m_c.Label1002, m_c.Label1003})
    label->adjustSize();
  const PlacementEtiquettes chemins = placer_etiquettes(pixels_en_twips(m_c.Label1000->width()),
                                                        pixels_en_twips(m_c.Label1002->width()));
  const int gauche_chemins = twips_en_pixels(chemins.gauche_chemins);
  m_c.Label1001->move(gauche_chemins, ligne_dossier);
  m_c.Label1003->move(gauche_chemins, ligne_page);
  // The paths are shown again because the room to their right has changed with the layout.
  afficher_chemins_site(m_c.Label1001, m_c.Label1003, m_c.Picture40);
}

void FenetreSite::resizeEvent(QResizeEvent* event) {
  QMdiSubWindow::resizeEvent(event);
  if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)) return;
  const TailleTwips taille = {pixels_en_twips(width()), pixels_en_twips(height())};
  // Each side is raised on its own, so a window too narrow but tall enough keeps its height. The
  // resize brings a second event, which finds the size in order and stops there.
  if (taille_corrigee_site(taille, false) != taille)
    resize(std::max(width(), pixels_minimaux), std::max(height(), pixels_minimaux));
}

void FenetreSite::changeEvent(QEvent* event) {
  if (event->type() == QEvent::WindowStateChange) {
    // The minimum holds for a normal window only: a maximised one takes the
    // room it is given, however small.
    const bool agrandie = windowState() & Qt::WindowMaximized;
    setMinimumSize(agrandie ? QSize(0, 0) : QSize(pixels_minimaux, pixels_minimaux));
    // Put off to the next turn of the event loop, so that the state is not changed again while Qt
    // is still reporting the change.
    if (windowState() & Qt::WindowMinimized) {
      // The site window never stays minimised.
      QTimer::singleShot(0, this, [this] { showNormal(); });
    }
  }
  QMdiSubWindow::changeEvent(event);
}

bool FenetreSite::souris_splitter(QWidget* splitter, QEvent* event) {
  const bool vertical = splitter == m_c.splitter1;
  // The cast comes before the type is known, so `souris` may be read only in the cases below that
  // are mouse events.
  auto* souris = static_cast<QMouseEvent*>(event);
  const MesuresFenetreSite m = mesures();
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      // The left button alone starts a drag, yet a press of another is still swallowed here.
      if (souris->button() == Qt::LeftButton) {
        if (vertical) {
          commencer_glissement_splitter1(m_disposition);
        } else {
          commencer_glissement_splitterH(m_disposition);
        }
      }
      if (vertical) ajuster_colonnes_liste_site(*m_c.ListView2);
      return true;
    case QEvent::MouseMove: {
      const QPointF place = souris->position();
      if (vertical) {
        // A move without a drag in progress is swallowed and changes nothing.
        if (!m_disposition.glissement_splitter1) return true;
        // The place is measured from the splitter's own corner, not from the window's, and the
        // splitter moves along at each step.
        glisser_splitter1(m_disposition, pixels_en_twips(qRound(place.x())), m);
      } else {
        if (!m_disposition.glissement_splitterH) return true;
        glisser_splitterH(m_disposition, pixels_en_twips(qRound(place.y())), m);
      }
      // Applied at each move, so the panes follow the mouse; the release then settles the layout.
      appliquer_disposition();
      return true;
    }
    case QEvent::MouseButtonRelease:
      if (vertical) {
        terminer_glissement_splitter1(m_disposition, m);
      } else {
        terminer_glissement_splitterH(m_disposition, m);
      }
      appliquer_disposition();
      return true;
    default:
      return false;
  }
}

bool FenetreSite::eventFilter(QObject* objet, QEvent* event) {
  if (objet == m_c.surface && event->type() == QEvent::Resize) {
    disposer();
    // Passed on: the surface still has to handle its own resize.
    return false;
  }
  if (objet == m_c.splitter1 || objet == m_c.splitterH) {
    if (souris_splitter(static_cast<QWidget*>(objet), event)) return true;
  }
  if (event->type() == QEvent::MouseMove) {
    QWidget* barre = m_c.Toolbar_visu_resul_soft1;
    auto* widget = qobject_cast<QWidget*>(objet);
    // The mouse may be over the bar or over one of its buttons, and each reports places in its own
    // coordinates. They are brought to the bar's, so that one rule finds the button.
    if (widget == barre || (widget && barre->isAncestorOf(widget))) {
      const QPoint place =
          widget->mapTo(barre, static_cast<QMouseEvent*>(event)->position().toPoint());
      const QToolButton* bouton = m_c.boutons[0];
      const std::optional<int> numero =
          indice_barre_site(pixels_en_twips(place.x()), pixels_en_twips(place.y()),
                            pixels_en_twips(bouton->width()), pixels_en_twips(bouton->height()));
      // Three results: no number leaves the hint as it is, 0 clears it, and another number is the
      // text to show in panel 1.
      if (numero) texte_panneau(1, *numero == 0 ? QString() : texte_langue(*numero));
    } else if (widget) {
      // Over another followed widget the hint is cleared, so that the text of a button does not
      // stay once the mouse has left the bar.
      texte_panneau(1, QString());
    }
  }
  // Hints don't consume the move: the widget under the mouse still receives it.
  return QMdiSubWindow::eventFilter(objet, event);
}

}  // namespace cassora
