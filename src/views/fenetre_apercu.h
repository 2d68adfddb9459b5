// The preview browser window `browserflottant`: an MDI child of the main
// window holding one browser, `WebBrowser11`, that shows a page of the
// analysed site copy in the work folder. What it does with a loaded page
// depends on the working mode:
//   2 Global by List  the live style sheet with the elements' highlight
//                     colours, the view scrolled to the current element;
//   8 Global Hover    the same, and the styled element under the pointer is
//                     highlighted and its style shown on the inspector page; a
//                     click freezes that style for editing, the next releases it;
//   3 Local           the page's element table loaded, the live style sheet;
//                     pointer events go to the Local page editing;
//   5 Navigation      the copies browsed by their links, the page picker
//                     Combo2 following the page shown.
//
// Navigation guard: outside Navigation mode only the navigations the program
// starts itself reach the browser. Once a document has completed,
// `navigation_bloquee` is 1 and every navigation is refused until the
// program's own navigation (`naviguer_apercu_vers`, `afficher_page_navigateur`)
// sets it to 0; the document already shown is not loaded again unless
// `recharger_apercu` is -1. New windows are refused outside Navigation mode.
// A reload (the Refresh command, the live sheet's refresh of a page over the
// text-tag limit) is not a navigation to another document and always passes.
//
// Document events: one script of the program runs in every document, in
// QWebEngineScript::ApplicationWorld, with a QWebChannel object of this
// window. It forwards pointer events only for the mode bound at the document's
// completion (`gestiondocevents`), so a document raises events only for the
// mode in which it completed. In Local mode the script keeps the element the
// pointer entered last in `window.cassoraSousSouris`; in Global Hover mode it
// keeps the highlighted element in `window.cassoraSurligne` and the one
// entered last in `window.cassoraDernierSurvole`. The handlers of these events
// never wait on the document: their document calls are sent in order without
// waiting for an answer.
//
// The browser runs on an off-the-record profile of its own whose request
// filter lets through only the files of the work folder (and data: / qrc:),
// so a page never reaches the network.
#pragma once

#include <QMdiSubWindow>
#include <QPointer>
#include <QString>
#include <QWebEnginePage>
#include <cstdint>

class QWebChannel;
class QWebEngineProfile;
class QWebEngineView;

namespace cassora {

// ---- State of the window ---------------------------------------------------------

struct EtatApercu {
  // The address of the last document that completed loading, as the browser
  // gave it; the navigation guard compares targets to it exactly.
  QString derniere_adresse_chargee;
  // -1 while an element carries the hover highlight (Global Hover), else 0.
  std::int16_t surlignage_pose = 0;
  // The mode whose document events are bound to the shown document (2, 3, 5
  // or 8); 0 when none is.
  std::int16_t evenements_lies = 0;
  // The text size last applied, 0 smallest to 4 largest; the page loads keep it.
  std::int16_t niveau_texte = 2;
  // The engine reports a load (started, then finished in failure) even for a
  // navigation of the top document that the guard refused: such a load
  // completes no document. Set when the guard refuses, taken by the next
  // load start, which then marks its load as refused; a navigation let
  // through before that load ends takes the load over (the engine starts
  // none of its own), so it clears the mark.
  bool navigation_refusee = false;
  bool chargement_refuse = false;
  // Set by the program's own reload of the preview (recharger_apercu), taken
  // by the guard: in Local mode a reload the program did not ask for is
  // refused, since it would drop the page's edits that live only in the
  // shown document and its texts.
  bool rechargement_demande = false;
  // Set when Local mode changed the elements of the shown document (classes
  // set, runs split): the document no longer is its file as loaded. Cleared
  // by the next load start.
  bool document_retouche = false;
};

EtatApercu& etat_apercu();

// ---- The browser's page: the navigation guard ----------------------------------

class PageApercu : public QWebEnginePage {
  Q_OBJECT

 public:
  PageApercu(QWebEngineProfile* profil, QObject* parent);

 protected:
  bool acceptNavigationRequest(const QUrl& adresse, NavigationType type,
                               bool cadre_principal) override;
  QWebEnginePage* createWindow(WebWindowType type) override;
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                const QString&) override {}
};

// The guard's rule for one navigation of the top document (BeforeNavigate2):
// true when it is refused. Updates the WYSIWYG bar and the mode tabs as the
// navigation starts or is refused.
bool refuser_navigation(const QString& adresse);

// ---- The object the document script calls ---------------------------------------

class PontApercu : public QObject {
  Q_OBJECT

 public slots:
  // The pointer entered an element (Global Hover): its number in the
  // script's table `window.cassoraCibles`, its class name, and its inline
  // background as the hover's first step leaves it.
  void survol(int numero, const QString& classe, const QString& fond);
  // A mouse button was released in a document bound for `mode_lie`.
  void relache(int mode_lie);

 private:
  void traiter_survol(int numero, const QString& classe, const QString& fond);
  void traiter_relache(int mode_lie);
};

// ---- The window --------------------------------------------------------------------

class FenetreApercu : public QMdiSubWindow {
  Q_OBJECT

 public:
  FenetreApercu();
  ~FenetreApercu() override;

  QWebEngineView* navigateur() const { return m_navigateur; }
  // The caption: the name of the page shown (as `afficher_page_navigateur`
  // set it) or, in Navigation mode, the document's name.
  QString legende() const { return windowTitle(); }

  // Load: no close command, navigation_bloquee 0, the caption emptied.
  void charger();

  // Binds the document events of the mode (2, 3, 5, 8) to the shown
  // document; any other number leaves all unbound.
  void gestiondocevents(std::int16_t mode_lie);

  // DocumentComplete with the document's address.
  void DocumentComplete(const QString& adresse);

  // Whether a switch from Local mode to a global mode may complete the
  // document shown again instead of loading `chemin` anew: it is that file's
  // document, completed in Local mode, and Local changed none of its elements.
  bool document_reutilisable(const QString& chemin) const;
  // Completes the document shown again in the mode in force, as its load
  // would: tabs locked and hourglass until the end, its events unbound, no
  // selection, the top of the page, a new live sheet, then DocumentComplete.
  void completer_sans_recharger();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* objet, QEvent* event) override;

 private:
  void creer_navigateur();
  void fin_chargement(bool reussi);
  // DocumentComplete(adresse) once the current event is over; with
  // `sauf_si_nouveau_chargement`, not when a load started meanwhile.
  void completer_au_prochain_tour(const QString& adresse, bool sauf_si_nouveau_chargement);
  void completer_modes_globaux(std::int16_t mode);
  void completer_mode_local();
  void completer_mode_navigation(const QString& adresse);

  QWebEngineProfile* m_profil = nullptr;
  QWebEngineView* m_navigateur = nullptr;  // WebBrowser11
  QWebChannel* m_canal = nullptr;
  PontApercu* m_pont = nullptr;
  int m_chargements = 0;  // loads started
};

// Loads the preview window when it is not loaded (into the main window's
// MDI area; a window of its own when there is no main window) and registers
// it in fenetres_outils(); returns it.
FenetreApercu* charger_fenetre_apercu();
// The window, or none while it is not loaded.
FenetreApercu* fenetre_apercu();

// ---- Operations --------------------------------------------------------------------

// Shows a page (its name relative to the site root): -1 when shown; in
// Local mode 0 when loading the page's texts failed (the project is then
// closed). An empty name navigates nowhere.
std::int16_t afficher_page_navigateur(const QString& page);

// Scrolls the preview to the first element of the page that carries one of
// the styles of the element with this label (`dico_elements` key).
void defiler_vers_element(const QString& libelle);

// Global Hover back to "following the pointer, nothing chosen".
void reinitialiser_mode_survol();

// Text size of the preview, 0 smallest to 4 largest (in mode 1 the site
// window's preview).
void zoomer_texte_navigateur(std::int16_t niveau);

// Collapses the preview's text selection to its start.
void reset_range_modesglobaux();

// The program's reload of the preview (bypassing the cache when asked): the
// guard lets it through in every mode.
void recharger_apercu(bool sans_cache);

// The program's navigation of the preview: navigation_bloquee = 0, then the
// browser goes to the file.
void naviguer_apercu_vers(const QString& chemin);

// Fills the working modes' autoriser_rechargement_apercu,
// liberer_survol_fige, reinitialiser_mode_survol and afficher_page_navigateur;
// the main window's zoomer_texte_navigateur, apercu_precedent,
// apercu_page_depart, apercu_suivant, apercu_actualiser, naviguer_apercu_vers
// and nombre_balises_texte_page; the views' defiler_apercu_vers_element and
// reset_range_modesglobaux.
void inscrire_services_apercu();

}  // namespace cassora
