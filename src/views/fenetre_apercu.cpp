// The preview browser window `browserflottant` (see fenetre_apercu.h).
//
// Handlers keep the names of the events they answer (DocumentComplete, the
// guard of BeforeNavigate2, the document's mouse-over and mouse-up), and yield
// to the event loop (`ceder`) where the program's design yields: other browser
// and pointer events may run inside them, and the window may be unloaded
// meanwhile, so each handler checks its window again after a yield.
//
// Document calls are fixed functions below, values passed as JSON arguments,
// run in the program's script world without waiting for their end (the
// calls run in order). Errors of document calls are ignored.
#include "views/fenetre_apercu.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QColor>
#include <QItemSelectionModel>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMdiArea>
#include <QMenu>
#include <QMutex>
#include <QMutexLocker>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QWebChannel>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include "app/core/demarrage_etat.h"
#include "app/core/preferences.h"
#include "app/core/textes.h"
#include "engine/copies_page.h"
#include "engine/texte_runs.h"
#include "localmode/core/etat_local.h"
#include "localmode/services_local.h"
#include "mainwindow/activation_commandes.h"
#include "mainwindow/barre_etat.h"
#include "mainwindow/core/regles_ancrage.h"
#include "mainwindow/crochets_modes.h"
#include "mainwindow/etat_principal.h"
#include "mainwindow/fenetre_principale.h"
#include "mainwindow/fenetres_outils.h"
#include "mainwindow/modes_travail.h"
#include "mainwindow/services_principaux.h"
#include "site/core/analyse_programme.h"
#include "site/core/outils_chemins.h"
#include "site/core/pages.h"
#include "site/fenetre_site.h"
#include "site/filtre_apercu.h"
#include "site/navigation_site.h"
#include "styles/style.h"
#include "views/core/etat_vues.h"
#include "views/js_synchrone.h"
#include "views/liste_pages.h"
#include "views/services_vues.h"

namespace cassora {

namespace {

FenetreApercu* instance = nullptr;

const QString nom_fenetre_apercu = QStringLiteral("browserflottant");

// Text 287: " Text <tags>" after the page's count in status panel 4.
constexpr int texte_balises = 287;

// ---- Scripts of the program ----------------------------------------------------

// Runs in every top document, in the program's world, after qwebchannel.js.
// Forwards pointer events only for the mode bound to the document
// (`window.cassoraEvenements`, 0 until the document has completed).
constexpr char script_evenements[] = R"JS(
(function () {
  if (window.cassoraApercuPret) return;
  window.cassoraApercuPret = true;
  window.cassoraEvenements = 0;
  window.cassoraSousSouris = null;
  var pont = null;
  try {
    new QWebChannel(qt.webChannelTransport, function (canal) { pont = canal.objects.apercu; });
  } catch (e) {}
  document.addEventListener('mouseover', function (e) {
    var m = window.cassoraEvenements;
    if (m === 3) {
      window.cassoraSousSouris = e.target;
    } else if (m === 8 && pont) {
      var c = e.target;
      var n = (window.cassoraNumeroCible || 0) + 1;
      window.cassoraNumeroCible = n;
      window.cassoraCibles = window.cassoraCibles || {};
      window.cassoraCibles[n] = c;
      var classe = (typeof c.className === 'string') ? c.className : '';
      // Its own inline background, as step 1 will leave it.
      var vide = c === window.cassoraSurligne || c === window.cassoraDernierSurvole;
      pont.survol(n, classe, vide ? '' : ((c.style && c.style.backgroundColor) || ''));
    }
  }, true);
  // A press on the page's left or top edge, where a tool window is docked
  // beside it, is a press that missed the window's edge: its release selects
  // and freezes nothing. Elsewhere the edge is page like the rest.
  var pressionAuBord = false;
  document.addEventListener('mousedown', function (e) {
    pressionAuBord = (window.cassoraBordGauche === true && e.clientX < 6) ||
                     (window.cassoraBordHaut === true && e.clientY < 6);
  }, true);
  document.addEventListener('mouseup', function () {
    var m = window.cassoraEvenements;
    if (pressionAuBord) {
      pressionAuBord = false;
      try { window.getSelection().removeAllRanges(); } catch (x) {}
      return;
    }
    if (m && pont) pont.relache(m);
  }, true);
  // A button released in a frame of the page, as the frame's script tells
  // it: in Local mode, a release of the page itself, so that the user is told
  // that nothing of a frameset can be selected; the frame's selection goes.
  window.addEventListener('message', function (e) {
    var d = e.data;
    if (!d || d.cassoraRelacheCadre !== true || window.cassoraEvenements !== 3) return;
    try { e.source.postMessage({cassoraViderSelection: true}, '*'); } catch (x) {}
    if (pont) pont.relache(3);
  }, true);
})();
)JS";

// Runs in every frame of a page (not in the top document): a button
// released on a selection in the frame is passed up to the top document's
// script, which alone talks to the program.
constexpr char script_cadres[] = R"JS(
(function () {
  if (window.top === window || window.cassoraCadrePret) return;
  window.cassoraCadrePret = true;
  document.addEventListener('mouseup', function () {
    try {
      var s = window.getSelection();
      if (!s || s.isCollapsed) return;
      window.top.postMessage({cassoraRelacheCadre: true}, '*');
    } catch (x) {}
  }, true);
  window.addEventListener('message', function (e) {
    if (e.data && e.data.cassoraViderSelection === true && e.source === window.top) {
      try { window.getSelection().removeAllRanges(); } catch (x) {}
    }
  }, true);
})();
)JS";

// Binds the mode's events to the document (0: none), and tells which of its
// left and top edges a docked tool window borders.
constexpr char js_lier_evenements[] =
    "function (m, gauche, haut) { window.cassoraEvenements = m;"
    " window.cassoraBordGauche = gauche; window.cassoraBordHaut = haut; return true; }";

// Hover: both inline backgrounds emptied, the element entered (number n of
// the script's table) becomes the last hovered one; with `poser` it takes the
// highlight colour and becomes the highlighted one; with `oublier` nothing is
// highlighted any more.
constexpr char js_appliquer_survol[] = R"JS(function (n, poser, couleur, oublier) {
  var vider = function (e) { try { if (e && e.style) e.style.backgroundColor = ''; } catch (x) {} };
  vider(window.cassoraSurligne);
  vider(window.cassoraDernierSurvole);
  var table = window.cassoraCibles || {};
  var e = table[n] || null;
  for (var k in table) if (Number(k) <= n) delete table[k];
  window.cassoraDernierSurvole = e;
  if (e && poser) {
    try { e.style.backgroundColor = couleur; } catch (x) {}
    window.cassoraSurligne = e;
  }
  if (oublier) window.cassoraSurligne = null;
  return true;
})JS";

// The entered element forgotten: the event was not for the mode in force.
constexpr char js_oublier_cible[] = R"JS(function (n) {
  if (window.cassoraCibles) delete window.cassoraCibles[n];
  return true;
})JS";

// The highlighted element's inline background emptied; `oublier` also drops
// the element.
constexpr char js_oter_surlignage[] = R"JS(function (oublier) {
  var e = window.cassoraSurligne;
  try { if (e && e.style) e.style.backgroundColor = ''; } catch (x) {}
  if (oublier) window.cassoraSurligne = null;
  return true;
})JS";

// The document as a new load of its file leaves it before its completion:
// no selection, scrolled to the top, the live sheet gone.
constexpr char js_document_comme_charge[] = R"JS(function () {
  try { window.getSelection().removeAllRanges(); } catch (x) {}
  window.scrollTo(0, 0);
  var f = window.cassoraFeuille;
  try { if (f && f.ownerNode && f.ownerNode.parentNode) f.ownerNode.parentNode.removeChild(f.ownerNode); } catch (x) {}
  window.cassoraFeuille = null;
  return true;
})JS";

// The selection collapsed to its start and selected again.
constexpr char js_reduire_selection[] = R"JS(function () {
  var s = window.getSelection();
  if (!s || s.rangeCount === 0) return false;
  var r = s.getRangeAt(0);
  window.cassoraPlageSelection = r;
  try { r.collapse(true); s.removeAllRanges(); s.addRange(r); } catch (x) {}
  return true;
})JS";

// The first element of the tag whose whole class name is one of the names,
// scrolled into view at the top.
constexpr char js_defiler[] = R"JS(function (balise, noms) {
  var l = document.getElementsByTagName(balise);
  for (var i = 0; i < l.length; i++) {
    var c = l[i].className;
    if (typeof c === 'string' && noms.indexOf(c) >= 0) {
      try { l[i].scrollIntoView(true); } catch (x) {}
      return true;
    }
  }
  return false;
})JS";

// ---- Small helpers ----------------------------------------------------------------

void ceder() { QCoreApplication::processEvents(); }

std::int16_t mode_en_cours() { return etat_principal().mode_travail; }

bool mode_sur_site(std::int16_t m) {
  return m == mode::liste || m == mode::local || m == mode::navigation || m == mode::survol;
}

QWebEnginePage* page_du_navigateur() {
  if (instance == nullptr || instance->navigateur() == nullptr) return nullptr;
  return instance->navigateur()->page();
}


// Runs the function in the document without waiting for its end: the
// handlers of the document's own events never wait on the document (the
// browser would be asked while it is still delivering those events). The
// calls run in order.
void lancer_js(const char* fonction, const QJsonArray& arguments = {}) {
  QWebEnginePage* page = page_du_navigateur();
  if (page == nullptr) return;
  const QString args = QString::fromUtf8(QJsonDocument(arguments).toJson(QJsonDocument::Compact));
  page->runJavaScript(QStringLiteral("(function(){try{(") + QString::fromLatin1(fonction) +
                          QStringLiteral(").apply(null,") + args + QStringLiteral(");}catch(e){}})()"),
                      QWebEngineScript::ApplicationWorld);
}

// "#RRGGBB" in the form the document gives an inline colour back.
QString forme_rgb(const QString& couleur) {
  const QColor c(couleur);
  if (!c.isValid()) return couleur;
  return QStringLiteral("rgb(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

QString dossier_travail() { return etat_demarrage().dossier_travail; }

void ecrire_panneau(int panneau, const QString& texte) {
  if (FenetrePrincipale* f = menu_general()) f->controles().StatusBar1->definir_texte_panneau(panneau, texte);
}

QAction* bouton_styles(int n) { return bouton_barre(fenetres_outils().styles.Toolbar2[n], 1); }

void allumer(QAction* a, bool actif) {
  if (a) a->setEnabled(actif);
}

// The project was closed by the step just run.
bool projet_ferme() { return etat_principal().mode_travail == mode::sans_site; }

void appliquer_niveau_texte() {
  if (instance == nullptr || instance->navigateur() == nullptr) return;
  const double facteur = facteur_zoom_texte(etat_apercu().niveau_texte);
  if (!qFuzzyCompare(instance->navigateur()->zoomFactor(), facteur))
    instance->navigateur()->setZoomFactor(facteur);
}

}  // namespace

EtatApercu& etat_apercu() {
  static EtatApercu etat;
  return etat;
}

// ---- Navigation guard -----------------------------------------------------------------

bool refuser_navigation(const QString& adresse) {
  const std::int16_t m = mode_en_cours();
  EtatVues& vues = etat_vues();
  if (mode_sur_site(m)) afficher_bandeau_trop_de_tags();
  const bool deja_montre = vues.recharger_apercu == 0 &&
                           adresse == etat_apercu().derniere_adresse_chargee &&
                           m != mode::navigation;
  // The document shown has completed and stays: the guard stays closed, so
  // that a link clicked after this refusal is refused too.
  if (deja_montre) vues.navigation_bloquee = 1;
  bool refuser = deja_montre;
  if (m != mode::navigation) {
    if (vues.navigation_bloquee == 0)
      verrouiller_onglets_modes(true);
    else
      refuser = true;
  }
  if (refuser) {
    verrouiller_onglets_modes(false);
    // A refused navigation completes no document: the hourglass that the
    // program's navigation put up would otherwise stay until the next page.
    if (!est_occupe()) definir_pointeur_sablier(false);
  }
  return refuser;
}

PageApercu::PageApercu(QWebEngineProfile* profil, QObject* parent) : QWebEnginePage(profil, parent) {}

bool PageApercu::acceptNavigationRequest(const QUrl& adresse, NavigationType type,
                                         bool cadre_principal) {
  // A reload shows the same document again; it is no navigation. In Local
  // mode only the program's own reload passes: one started by the user in
  // the browser (a key, a mouse button) would bring the page back from its
  // file without the edits not yet saved.
  if (type == NavigationTypeReload) {
    const bool demande = etat_apercu().rechargement_demande;
    etat_apercu().rechargement_demande = false;
    if (!cadre_principal || demande || mode_en_cours() != mode::local) return true;
    etat_apercu().navigation_refusee = true;
    return false;
  }
  if (!cadre_principal) {
    // Frames load with their page; only what the user starts in them is
    // refused outside Navigation mode.
    const bool par_utilisateur = type == NavigationTypeLinkClicked || type == NavigationTypeFormSubmitted;
    return !(par_utilisateur && mode_en_cours() != mode::navigation);
  }
  const bool refusee = refuser_navigation(adresse.toString());
  etat_apercu().navigation_refusee = refusee;
  // Let through while the load of a refused one has started and not ended:
  // the engine starts no other load, and the one that ends now is this one.
  if (!refusee) etat_apercu().chargement_refuse = false;
  return !refusee;
}

QWebEnginePage* PageApercu::createWindow(WebWindowType) {
  // Outside Navigation mode the new window is refused; in Navigation mode
  // the link opens in the preview itself.
  if (mode_en_cours() != mode::navigation) return nullptr;
  return this;
}

// ---- Document events -----------------------------------------------------------------

// The calls from the document arrive while the browser delivers its
// messages: their handling, which asks the document again and waits for the
// answers, runs once that delivery is over.
void PontApercu::survol(int numero, const QString& classe, const QString& fond) {
  QMetaObject::invokeMethod(
      this, [this, numero, classe, fond] { traiter_survol(numero, classe, fond); },
      Qt::QueuedConnection);
}

void PontApercu::relache(int mode_lie) {
  QPointer<PontApercu> garde(this);
  QMetaObject::invokeMethod(
      this,
      [garde, mode_lie] {
        quand_pages_repondu([garde, mode_lie] {
          if (garde) garde->traiter_relache(mode_lie);
        });
      },
      Qt::QueuedConnection);
}

void PontApercu::traiter_survol(int numero, const QString& classe, const QString& fond) {
  // Hover highlight (docEvents8 mouse-over).
  EtatVues& vues = etat_vues();
  EtatApercu& apercu = etat_apercu();
  if (apercu.evenements_lies != mode::survol || mode_en_cours() != mode::survol ||
      vues.survol_actif != -1) {
    lancer_js(js_oublier_cible, QJsonArray{numero});
    return;
  }
  const QString couleur = vues.couleur_survol.empty() ? preferences().couleur_survol
                                                      : QString::fromStdString(vues.couleur_survol);
  const std::string nom_classe = classe.toStdString();
  if (existe_style(etat_styles(), nom_classe)) {
    // An element already in the highlight colour is left as it is.
    const bool deja = !fond.isEmpty() && fond == forme_rgb(couleur);
    lancer_js(js_appliquer_survol, QJsonArray{numero, !deja, couleur, false});
    if (deja) return;
    apercu.surlignage_pose = -1;
    vues.style_survole = "." + nom_classe;
    if (services_vues().ecrire_page_style) services_vues().ecrire_page_style(vues.style_survole);
    ceder();
    return;
  }
  lancer_js(js_appliquer_survol, QJsonArray{numero, false, couleur, true});
  if (crochets_modes().ecrire_page_aucun_style_survole) crochets_modes().ecrire_page_aucun_style_survole();
  apercu.surlignage_pose = 0;
}

void PontApercu::traiter_relache(int mode_lie) {
  if (mode_lie != etat_apercu().evenements_lies) return;
  const std::int16_t m = mode_en_cours();
  switch (mode_lie) {
    case mode::liste:
    case mode::navigation:
      if (m == mode_lie) reset_range_modesglobaux();
      return;
    case mode::local:
      if (services_local().gerer_session_selection) services_local().gerer_session_selection();
      return;
    case mode::survol:
      break;
    default:
      return;
  }
  // Freeze and release (docEvents8 mouse-up).
  if (m != mode::survol) return;
  EtatVues& vues = etat_vues();
  reset_range_modesglobaux();
  if (vues.survol_fige == -1) {
    vues.survol_fige = 0;
    reinitialiser_mode_survol();
    ceder();
    if (crochets_modes().reconstruire_feuille_dynamique) crochets_modes().reconstruire_feuille_dynamique(0);
    ceder();
    definir_pointeur_sablier(false);
    return;
  }
  if (etat_apercu().surlignage_pose != -1) return;
  vues.survol_fige = -1;
  lancer_js(js_oter_surlignage, QJsonArray{false});
  ceder();
  vues.survol_actif = 0;
  allumer(bouton_styles(8), true);
  verrouiller_panneau_edition(false);
  const ServicesVues& services = services_vues();
  vues.resultat_regroupement =
      services.regrouper_et_cocher_tout ? services.regrouper_et_cocher_tout() : std::int16_t{-1};
  if (vues.resultat_regroupement == 0) {
    if (crochets_modes().fermer_projet_sur_erreur) crochets_modes().fermer_projet_sur_erreur();
    // The tool windows are gone with the project: nothing brings them back.
    if (projet_ferme()) return;
  }
  if (FenetrePrincipale* f = menu_general()) allumer(f->controles().aff111[1], false);
  activer_barres_styles_survol_fige();
}

// ---- The window --------------------------------------------------------------------

FenetreApercu::FenetreApercu() {
  instance = this;
  // A new window comes with a new project: nothing of the documents the
  // former one showed stands for this one (a page of another site may have
  // the same address in the work folder). The text size stays.
  const std::int16_t niveau_texte = etat_apercu().niveau_texte;
  etat_apercu() = EtatApercu{};
  etat_apercu().niveau_texte = niveau_texte;
  setObjectName(nom_fenetre_apercu);
  setAttribute(Qt::WA_DeleteOnClose);
  creer_navigateur();
  installEventFilter(this);
  setMouseTracking(true);
}

FenetreApercu::~FenetreApercu() {
  // A window deleted after the next project's window came (its deletion
  // waits for the event loop) leaves that window's state alone.
  if (instance == this) etat_apercu().evenements_lies = 0;
  // The page goes before its profile.
  delete m_navigateur;
  m_navigateur = nullptr;
  if (instance == this) instance = nullptr;
}

void FenetreApercu::creer_navigateur() {
  // Requests pass when they stay inside the work folder: the site's scripts
  // run here, but reach neither other files nor the network.
  m_profil = creer_profil_filtre([] { return QStringList{dossier_travail()}; }, this);

  // qwebchannel.js and the event script, in the program's world only.
  m_profil->scripts()->insert(script_avec_canal(QStringLiteral("evenements_apercu"), script_evenements,
                                                QWebEngineScript::DocumentCreation));
  QWebEngineScript cadres;
  cadres.setName(QStringLiteral("evenements_cadres"));
  cadres.setSourceCode(QString::fromLatin1(script_cadres));
  cadres.setInjectionPoint(QWebEngineScript::DocumentCreation);
  cadres.setWorldId(QWebEngineScript::ApplicationWorld);
  cadres.setRunsOnSubFrames(true);
  m_profil->scripts()->insert(cadres);

  m_navigateur = new QWebEngineView(this);
  m_navigateur->setObjectName(QStringLiteral("WebBrowser11"));
  // No menu of the browser's own: its Back, Forward, Reload, Save page and
  // View page source would navigate, reload or save behind the program's
  // back (and speak English whatever the interface language). The program's
  // commands cover what the preview needs.
  m_navigateur->setContextMenuPolicy(Qt::NoContextMenu);
  auto* page = new PageApercu(m_profil, m_navigateur);
  regler_page_apercu(page);
  m_pont = new PontApercu;
  m_pont->setParent(this);
  m_canal = new QWebChannel(this);
  m_canal->registerObject(QStringLiteral("apercu"), m_pont);
  page->setWebChannel(m_canal, QWebEngineScript::ApplicationWorld);
  m_navigateur->setPage(page);
  setWidget(m_navigateur);

  connect(page, &QWebEnginePage::loadStarted, this, [this] {
    ++m_chargements;
    EtatApercu& etat = etat_apercu();
    etat.chargement_refuse = etat.navigation_refusee;
    etat.navigation_refusee = false;
    etat.rechargement_demande = false;
    // A new document has no events bound until it completes.
    if (!etat.chargement_refuse) {
      etat.evenements_lies = 0;
      etat.document_retouche = false;
    }
  });
  connect(page, &QWebEnginePage::loadFinished, this, &FenetreApercu::fin_chargement);
}

void FenetreApercu::charger() {
  // The user cannot close the window: no close box, no Close in its menu.
  setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowMinMaxButtonsHint);
  if (QMenu* menu = systemMenu()) {
    for (QAction* action : menu->actions())
      if (action->shortcut() == QKeySequence(QKeySequence::Close) ||
          action->text().contains(QStringLiteral("Close"), Qt::CaseInsensitive))
        menu->removeAction(action);
  }
  etat_vues().navigation_bloquee = 0;
  setWindowTitle(QString());
  appliquer_niveau_texte();
}

void FenetreApercu::closeEvent(QCloseEvent* event) {
  // Unload: the document events released.
  etat_apercu().evenements_lies = 0;
  QMdiSubWindow::closeEvent(event);
}

bool FenetreApercu::eventFilter(QObject* objet, QEvent* event) {
  // The pointer over the window's own surface empties the hint panel.
  if (objet == this && event->type() == QEvent::MouseMove) ecrire_panneau(1, QString());
  return QMdiSubWindow::eventFilter(objet, event);
}

void FenetreApercu::gestiondocevents(std::int16_t mode_lie) {
  const bool connu = mode_lie == mode::liste || mode_lie == mode::local ||
                     mode_lie == mode::navigation || mode_lie == mode::survol;
  etat_apercu().evenements_lies = connu ? mode_lie : 0;
  // A band holds a window when it is thicker than an empty one.
  const FenetrePrincipale* principale = menu_general();
  const bool gauche = principale && principale->epaisseur_bande(2) > epaisseur_bande_vide;
  const bool haut = principale && principale->epaisseur_bande(0) > epaisseur_bande_vide;
  lancer_js(js_lier_evenements, QJsonArray{connu ? int(mode_lie) : 0, gauche, haut});
}

void FenetreApercu::fin_chargement(bool reussi) {
  EtatApercu& etat = etat_apercu();
  const bool refuse = etat.chargement_refuse;
  etat.chargement_refuse = false;
  // The refused navigation's load ends in failure: the document shown stays
  // as it was. A load that succeeded brought a document, whatever came before.
  if (refuse && !reussi) return;
  // A page of the site that failed to load (its file gone from the work
  // folder, or refused by the request filter) leaves the web view's error
  // page: no document of the site to complete, whose calls would wait on a
  // page that is not there. It completes as an empty address does: the busy
  // state ends and the tabs unlock. Navigation mode names whatever it shows.
  const bool sans_document = !reussi && mode_en_cours() != mode::navigation;
  const QUrl adresse = m_navigateur && !sans_document ? m_navigateur->page()->url() : QUrl();
  completer_au_prochain_tour(adresse.isEmpty() ? QString() : adresse.toString(), false);
}

void FenetreApercu::completer_au_prochain_tour(const QString& adresse, bool sauf_si_nouveau_chargement) {
  // The completion runs from a timer just after the current event: run
  // inside a signal's delivery, its calls that wait on the document got no
  // answer until their time-out (seconds on each page entered after another
  // one).
  QTimer::singleShot(1, Qt::PreciseTimer, this,
                     [this, adresse, sauf_si_nouveau_chargement, chargements = m_chargements] {
                       if (sauf_si_nouveau_chargement && chargements != m_chargements) return;
                       appliquer_niveau_texte();
                       DocumentComplete(adresse);
                     });
}

void FenetreApercu::DocumentComplete(const QString& adresse) {
  QPointer<FenetreApercu> garde(this);
  ceder();
  if (!garde) return;
  EtatVues& vues = etat_vues();
  vues.navigation_bloquee = 1;
  if (!adresse.isEmpty()) {
    etat_apercu().derniere_adresse_chargee = adresse;
    vues.recharger_apercu = 0;
    switch (mode_en_cours()) {
      case mode::liste:
      case mode::survol:
        completer_modes_globaux(mode_en_cours());
        break;
      case mode::local:
        completer_mode_local();
        break;
      case mode::navigation:
        completer_mode_navigation(adresse);
        break;
      default:
        break;
    }
  }
  definir_etat_occupe(false);
  if (mode_sur_site(mode_en_cours())) {
    ceder();
    verrouiller_onglets_modes(false);
    activer_commandes_selon_limite_tags();
  }
}

namespace {

// Steps 1 and 2 of the site modes: the record of the page named by the
// caption, and its count of styled runs in status panel 4.
const fiche_page* montrer_balises_page(const QString& legende) {
  const fiche_page* page = trouver_page(legende);
  if (page != nullptr)
    ecrire_panneau(4, QString::number(page->nombre_balises_texte) + texte_langue(texte_balises));
  return page;
}

}  // namespace

void FenetreApercu::completer_modes_globaux(std::int16_t m) {
  QPointer<FenetreApercu> garde(this);
  ceder();
  if (!garde) return;
  montrer_balises_page(legende());
  if (etat_principal().apercu_verrouille) return;
  gestiondocevents(m);
  if (services_local().creer_feuille_apercu) services_local().creer_feuille_apercu();
  if (crochets_modes().reconstruire_feuille_dynamique) crochets_modes().reconstruire_feuille_dynamique(-1);
  if (!garde) return;
  const QString libelle =
      services_vues().selectionner_element_courant ? services_vues().selectionner_element_courant() : QString();
  defiler_vers_element(libelle);
}

void FenetreApercu::completer_mode_local() {
  QPointer<FenetreApercu> garde(this);
  ceder();
  if (!garde) return;
  const fiche_page* page = montrer_balises_page(legende());
  if (etat_principal().apercu_verrouille) return;
  ceder();
  if (!garde) return;
  // The record is looked up again: the yield may have changed the table.
  page = trouver_page(legende());
  etat_texte_runs().trace_elements = page != nullptr ? page->trace_page : std::string();
  if (services_local().charger_table_elements) services_local().charger_table_elements();
  gestiondocevents(mode::local);
  if (services_local().creer_feuille_apercu) services_local().creer_feuille_apercu();
  if (crochets_modes().reconstruire_feuille_dynamique) crochets_modes().reconstruire_feuille_dynamique(-1);
}

void FenetreApercu::completer_mode_navigation(const QString& adresse) {
  // Panel 4 tells about the page shown: a page of the site gives its count,
  // any other document leaves the panel empty.
  ecrire_panneau(4, QString());
  const QUrl url(adresse);
  const QString chemin = url.isLocalFile() ? url.toLocalFile() : QString();
  const QString long_document = chemin.isEmpty() ? QString() : chemin_long(chemin);
  if (long_document.isEmpty()) {
    setWindowTitle(adresse);
  } else {
    setWindowTitle(long_document);
    const QString long_travail = dossier_travail().isEmpty() ? QString() : chemin_long(dossier_travail());
    const QString prefixe = long_travail + QLatin1Char('/');
    if (!long_travail.isEmpty() && long_document.startsWith(prefixe, Qt::CaseInsensitive)) {
      const QString nom = long_document.mid(prefixe.size());
      setWindowTitle(nom);
      const fiche_page* page = montrer_balises_page(nom);
      if (page != nullptr && statut_page_listable(page->statut_page)) {
        etat_principal().page_courante = nom;
        if (FenetrePrincipale* f = menu_general()) {
          QComboBox* combo = f->controles().Combo2;
          const int index = combo->findText(nom, Qt::MatchExactly);
          if (index >= 0) combo->setCurrentIndex(index);
          combo->setEditText(nom);
        }
      }
    }
  }
  gestiondocevents(mode::navigation);
}

bool FenetreApercu::document_reutilisable(const QString& chemin) const {
  const EtatApercu& etat = etat_apercu();
  const std::int16_t m = mode_en_cours();
  if (m != mode::liste && m != mode::survol) return false;
  if (etat.evenements_lies != mode::local || etat.document_retouche || etat_vues().recharger_apercu != -1 ||
      etat_principal().apercu_verrouille || m_navigateur == nullptr)
    return false;
  const QUrl cible = QUrl::fromLocalFile(chemin);
  const QUrl montree = m_navigateur->page()->url();
  return cible == montree && montree.toString() == etat.derniere_adresse_chargee;
}

void FenetreApercu::completer_sans_recharger() {
  const QString adresse = etat_apercu().derniere_adresse_chargee;
  // The guard's part of a navigation let through: the tabs locked until the
  // document completes.
  refuser_navigation(adresse);
  naviguer_apercu(nullptr, QString());
  gestiondocevents(0);
  // What a new load of the file would show: nothing selected, the top of
  // the page, no sheet of the mode left.
  lancer_js(js_document_comme_charge);
  // A load started meanwhile brings its own document and completes it.
  completer_au_prochain_tour(adresse, true);
}

FenetreApercu* charger_fenetre_apercu() {
  if (encore_inscrite(instance, fenetres_outils().browserflottant)) return instance;
  QPointer<FenetreApercu> fenetre = new FenetreApercu;
  FenetrePrincipale* principale = menu_general();
  if (principale != nullptr && principale->controles().zone_mdi != nullptr)
    principale->controles().zone_mdi->addSubWindow(fenetre);
  FenetresOutils& f = fenetres_outils();
  f.browserflottant = fenetre.data();
  f.apercu.WebBrowser11 = fenetre->navigateur();
  fenetre->charger();
  if (fenetre) fenetre->show();
  return fenetre;
}

FenetreApercu* fenetre_apercu() { return instance; }

// ---- Operations --------------------------------------------------------------------

std::int16_t afficher_page_navigateur(const QString& page) {
  FenetreApercu* fenetre = charger_fenetre_apercu();
  if (fenetre == nullptr) return 0;
  EtatPrincipal& principal = etat_principal();
  const std::int16_t m = principal.mode_travail;
  QString fichier = page;
  bool au_dela = false;
  if (m != mode::navigation) {
    if (const fiche_page* fiche = trouver_page(page)) {
      if (fiche->avec_copie_apercu) fichier = nom_page_affiche(fiche->nom_copie_apercu);
      au_dela = page_au_dela_limite(fiche->nombre_balises_texte);
    }
  }
  principal.apercu_verrouille = au_dela;
  if (services_fenetre_principale().bloquer_cases_a_cocher)
    services_fenetre_principale().bloquer_cases_a_cocher(au_dela ? -1 : 0);
  fenetre->setWindowTitle(page);
  // No page, no document to go to: the preview keeps what it shows.
  if (page.isEmpty()) return -1;

  etat_vues().navigation_bloquee = 0;
  std::function<bool()> charger_copies;
  if (m == mode::local) {
    const std::string nom = QFile::encodeName(page).toStdString();
    charger_copies = [nom] { return charger_copies_page(projet_analyse_programme(), nom); };
  }
  const QString chemin = dossier_travail() + QLatin1Char('/') + fichier;
  bool lu = true;
  if (fenetre->document_reutilisable(chemin))
    fenetre->completer_sans_recharger();
  else
    lu = naviguer_apercu(fenetre->navigateur(), chemin, charger_copies);
  if (!lu) return 0;

  if (QTreeWidget* liste = fenetre_pages() ? fenetre_pages()->liste() : nullptr) {
    for (int i = 0; i < liste->topLevelItemCount(); ++i) {
      QTreeWidgetItem* ligne = liste->topLevelItem(i);
      if (ligne->text(0) == page) {
        liste->setCurrentItem(ligne);
        ligne->setSelected(true);
      }
    }
    liste->viewport()->update();
  }
  if (QAbstractItemView* styles = fenetres_outils().styles.ListView1) styles->viewport()->update();
  return -1;
}

void defiler_vers_element(const QString& libelle) {
  if (etat_principal().apercu_verrouille) return;
  ceder();
  EtatVues& vues = etat_vues();
  const std::int32_t* index = nullptr;
  const auto trouve = vues.dico_elements.find(libelle.toStdString());
  if (trouve != vues.dico_elements.end()) index = &trouve->second;
  if (index == nullptr || *index < 0 ||
      *index >= static_cast<std::int32_t>(vues.tableau_elements.size()))
    return;
  vues.element_courant = vues.tableau_elements[static_cast<std::size_t>(*index)];

  // The element's style names, without their dots.
  QJsonArray noms;
  std::string premiere;
  const std::string& liste = vues.element_courant.styles_element;
  for (std::size_t debut = 0; debut < liste.size();) {
    const std::size_t fin = liste.find("**", debut);
    if (fin == std::string::npos) break;
    std::string cle = liste.substr(debut, fin - debut);
    if (!cle.empty() && cle.front() == '.') cle.erase(0, 1);
    if (premiere.empty() && noms.isEmpty()) premiere = cle;
    noms.append(QString::fromStdString(cle));
    debut = fin + 2;
  }
  if (noms.isEmpty()) return;
  std::string cle_lien = premiere;
  const QString balise =
      est_style_lien(etat_styles(), cle_lien) ? QStringLiteral("a") : QStringLiteral("span");
  if (etat_principal().mode_travail == mode::local && etat_local().session_locale_active == -1) return;
  lancer_js(js_defiler, QJsonArray{balise, noms});
}

void reinitialiser_mode_survol() {
  FenetrePrincipale* principale = menu_general();
  if (principale != nullptr) {
    allumer(principale->controles().aff111[1], true);
    allumer(principale->controles().mnu_modifier_nom_style, false);
  }
  EtatVues& vues = etat_vues();
  allumer(bouton_styles(10), false);
  vues.survol_actif = -1;
  allumer(bouton_styles(8), false);
  // Nothing is highlighted any more: a click now freezes nothing.
  etat_apercu().surlignage_pose = 0;

  if (QTreeWidget* styles = liste_styles()) styles->clear();
  if (crochets_modes().ecrire_page_aucun_style_survole) crochets_modes().ecrire_page_aucun_style_survole();

  EtatPrincipal& principal = etat_principal();
  QTreeWidget* pages = fenetre_pages() ? fenetre_pages()->liste() : nullptr;
  if (principal.page_courante.isEmpty() && pages != nullptr && pages->topLevelItemCount() > 0)
    principal.page_courante = pages->topLevelItem(0)->text(0);
  if (!principal.page_courante.isEmpty()) {
    afficher_page_navigateur(principal.page_courante);
    if (projet_ferme()) return;
  }

  if (crochets_modes().effacer_elements) crochets_modes().effacer_elements();
  verrouiller_panneau_edition(true);
  if (QTreeWidget* styles = liste_styles())
    for (int colonne = 1; colonne <= 3 && colonne < styles->columnCount(); ++colonne)
      styles->setColumnWidth(colonne, 0);
  remplir_liste_toutes_pages();
  selectionner_page_courante();
  desactiver_barres_styles();
}

void zoomer_texte_navigateur(std::int16_t niveau) {
  const std::int16_t borne = static_cast<std::int16_t>(std::clamp<int>(niveau, 0, 4));
  if (mode_en_cours() == mode::ouverture) {
    zoomer_navigateur_site(borne);
    return;
  }
  etat_apercu().niveau_texte = borne;
  appliquer_niveau_texte();
}

void reset_range_modesglobaux() { lancer_js(js_reduire_selection); }

void recharger_apercu(bool sans_cache) {
  FenetreApercu* fenetre = fenetre_apercu();
  if (fenetre == nullptr || fenetre->navigateur() == nullptr) return;
  etat_apercu().rechargement_demande = true;
  fenetre->navigateur()->page()->triggerAction(sans_cache ? QWebEnginePage::ReloadAndBypassCache
                                                          : QWebEnginePage::Reload);
}

void naviguer_apercu_vers(const QString& chemin) {
  FenetreApercu* fenetre = charger_fenetre_apercu();
  if (fenetre == nullptr) return;
  etat_vues().navigation_bloquee = 0;
  naviguer_apercu(fenetre->navigateur(), chemin);
}

void inscrire_services_apercu() {
  CrochetsModes& crochets = crochets_modes();
  crochets.autoriser_rechargement_apercu = [] { etat_vues().recharger_apercu = -1; };
  crochets.liberer_survol_fige = [] { etat_vues().survol_fige = 0; };
  crochets.reinitialiser_mode_survol = reinitialiser_mode_survol;
  crochets.afficher_page_navigateur = afficher_page_navigateur;

  ServicesFenetrePrincipale& s = services_fenetre_principale();
  s.zoomer_texte_navigateur = zoomer_texte_navigateur;
  s.apercu_precedent = [] {
    if (FenetreApercu* f = fenetre_apercu()) f->navigateur()->back();
  };
  s.apercu_suivant = [] {
    if (FenetreApercu* f = fenetre_apercu()) f->navigateur()->forward();
  };
  s.apercu_actualiser = [] { recharger_apercu(false); };
  s.apercu_page_depart = [] {
    const QString depart = crochets_modes().page_depart ? crochets_modes().page_depart() : QString();
    if (!depart.isEmpty() && !dossier_travail().isEmpty())
      naviguer_apercu_vers(dossier_travail() + QLatin1Char('/') + depart);
  };
  s.naviguer_apercu_vers = naviguer_apercu_vers;
  s.nombre_balises_texte_page = [](const QString& nom) -> std::optional<std::int32_t> {
    if (const fiche_page* page = trouver_page(nom)) return page->nombre_balises_texte;
    return std::nullopt;
  };

  ServicesVues& vues = services_vues();
  vues.defiler_apercu_vers_element = [] {
    if (QTreeWidgetItem* ligne = ligne_styles_selectionnee())
      defiler_vers_element(ligne->data(0, role_cle_ligne).toString());
  };
  vues.reset_range_modesglobaux = reset_range_modesglobaux;
}

}  // namespace cassora
