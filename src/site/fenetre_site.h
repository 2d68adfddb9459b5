// The site window `treeviewflottant`: step 1 of 3 of opening a web site, an
// MDI child of the main window.
//
// The user clicks a folder in the folder tree (upper left): it becomes the
// site root and its files and sub-folders appear in the file list (upper
// right). A double click on a listed sub-folder goes down into it, the Up
// button back; the listed folder is always the root. A click on an .htm or
// .html file of the list (case ignored) makes it the start page, always a
// file directly in the root, and the preview (lower pane) shows it. Next
// scans the site and opens the processing window; Cancel, or the close box,
// abandons the opening and returns the main window to the no-project state.
//
// The preview shows the site's own files with their scripts, but never
// reaches the network: its browser runs on an off-the-record profile of its
// own whose request filter lets through only data: and qrc: addresses and
// the files of the site root and of the work folder (`requete_apercu_permise`);
// no program object is exposed to the pages.
//
// One instance (`fenetre_site()`), loaded by the mode-1 set-up
// (`afficher_fenetre_site`), hidden by Next, unloaded by Cancel, by the
// close box and by the closing of a project (`decharger_fenetre_site`).
// The geometry is disposition_site.h's, in twips.
#pragma once

#include <QMdiSubWindow>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>

#include "site/core/analyse_programme.h"
#include "site/core/racines_arbre.h"
#include "site/disposition_site.h"

class QButtonGroup;
class QLabel;
class QModelIndex;
class QPushButton;
class QToolButton;
class QTreeWidgetItem;
class QUrl;
class QWebEngineProfile;
class QWebEngineView;

namespace cassora {

class ArbreDossiers;
class IntercepteurApercu;
class ListeFichiersSite;

// ---- Shared state ----------------------------------------------------------------

// What the site window shares with the processing window, the working modes
// and the preview. The site root itself is `etat_projet().dossier_site`
// (site/core/pages.h), the two path texts `etat_chemins_site()`.
struct EtatFenetreSite {
  // True from the site window's Load until the processing window starts the
  // processing (its OK clears it): while true, unloading the site window
  // cancels the opening and returns the main window to the no-project state.
  bool ouverture_site_en_cours = false;
  // The chosen start page below the site root: its bare file name, as a start
  // page lies directly in the root.
  QString page_depart;
  // The start page's copy in the work folder (set by Next): the page the
  // preview's "Start Page" command shows.
  QString chemin_page_depart;
  // Levels the file list went below the clicked node's folder; Up is offered
  // while it is above 0. The no-project reset clears it.
  std::int16_t profondeur_liste_site = 0;
  // The list item last clicked is `etat_principal().dernier_fichier_clique`,
  // by its path on disk: a second click on it does nothing.
};

EtatFenetreSite& etat_fenetre_site();

// ---- What the window asks of other parts -------------------------------------

// Filled by the parts concerned; an empty entry does nothing (see each).
struct ServicesFenetreSite {
  // Busy state on or off (`inscrire_services_fenetre_site` gives the working
  // modes' own). Empty: no busy state.
  std::function<void(bool occupe)> definir_etat_occupe;
  // The roots of the folder tree. Empty: the machine's own (racines_systeme).
  std::function<RacinesArbre()> racines_arbre;

  // ---- Next (the site scan and the processing window) ----
  // Next does nothing while `scanner_site` is empty.
  // Scans `etat_projet().dossier_site`; false when anything failed.
  std::function<bool()> scanner_site;
  // After a successful scan: true when the opening goes on; false when the
  // root was refused (the routine has shown its message and closed the
  // project). Empty: the opening goes on.
  std::function<bool()> verifier_ancien_projet;
  // Moves the processing window to (gauche, haut) in twips, runs its set-up
  // and shows it.
  std::function<void(std::int32_t gauche, std::int32_t haut)> afficher_fenetre_traitement;
  // Unloads the processing window (an unload of the site window that cancels
  // the opening takes it along).
  std::function<void()> decharger_fenetre_traitement;
  // Closes the project (after a failed scan). Empty: the site window is
  // unloaded, which cancels the opening.
  std::function<void()> fermer_projet;
};

ServicesFenetreSite& services_fenetre_site();

// ---- Services for the other parts ----------------------------------------------------

// The mode-1 set-up: loads the window when it is not loaded (its Load runs:
// blank page, saved placement, texts, folder tree) and shows it. Returns the
// window; none while the main window does not exist.
class FenetreSite;
FenetreSite* afficher_fenetre_site();
// The window, or none while it is not loaded.
FenetreSite* fenetre_site();
// Unloads the window when it is loaded (runs its closing handler).
void decharger_fenetre_site();

// The view switches of the file list (also reached from the main window's
// View > Pages List items in mode 1): the list or the details view, the
// toolbar's List or Details button pressed, the menu item checked. Nothing
// while the window is not loaded.
void vue_liste_fichiers_site();
void vue_details_fichiers_site();

// The preview's text size, 0 smallest to 4 largest (2 is the normal size).
void zoomer_navigateur_site(std::int16_t niveau);
double facteur_zoom_texte(std::int16_t niveau);

// Fills the entries that the site window answers: the main window's view
// switches and column fit of the file list, the working modes' showing of
// the site window and start page; and takes the working modes' busy state.
// Call before the main window is made.
void inscrire_services_fenetre_site();

// Whether a list item is a start page: its name has at least 5 characters
// and ends with ".htm" or ".html", case ignored, and the item is a file (a
// folder named like a page is never a start page).
bool est_page_depart(const QString& nom, bool est_fichier);

// The preview's request filter: data: and qrc: pass; a file: address passes
// when the file, links resolved, lies inside one of `dossiers_permis`;
// anything else (http:, https:, ws:, ftp:, blob:, ...) is refused.
bool requete_apercu_permise(const QUrl& adresse, const QStringList& dossiers_permis);

// ---- The window ----------------------------------------------------------------------

// Its controls, by the names the other parts know them by.
struct ControlesFenetreSite {
  QWidget* surface = nullptr;          // the client area
  QWidget* Picture_haut = nullptr;     // upper pane
  QWidget* splitterH = nullptr;        // horizontal splitter
  QWidget* Picture_bas = nullptr;      // lower pane
  QWidget* Picture1 = nullptr;         // tree-and-list area
  QWidget* splitter1 = nullptr;        // vertical splitter
  QWidget* Picture2 = nullptr;         // toolbar holder
  QWidget* Picture40 = nullptr;        // label strip
  QWidget* Picture_boutons = nullptr;  // button box
  ArbreDossiers* TreeView1 = nullptr;
  ListeFichiersSite* ListView2 = nullptr;
  // The toolbar `Toolbar_visu_resul_soft1`: 1 Up, 2 List, 3 Details
  // (boutons[n - 1]); 2 and 3 form a group, exactly one pressed.
  QWidget* Toolbar_visu_resul_soft1 = nullptr;
  std::array<QToolButton*, 3> boutons{};
  QWebEngineView* WebBrowser11 = nullptr;
  QLabel* Label1000 = nullptr;  // "Site Location: "
  QLabel* Label1001 = nullptr;  // the root, bold
  QLabel* Label1002 = nullptr;  // "Start Page:"
  QLabel* Label1003 = nullptr;  // the start page, bold
  QPushButton* Command_annuler1 = nullptr;
  QPushButton* command_suivant1 = nullptr;
};

class FenetreSite : public QMdiSubWindow {
  Q_OBJECT

 public:
  // Builds the controls; `charger` runs the Load.
  FenetreSite();
  ~FenetreSite() override;

  // The Load (run once, by `afficher_fenetre_site`).
  void charger();

  const ControlesFenetreSite& controles() const { return m_c; }
  const DispositionSite& disposition() const { return m_disposition; }
  // Full path of the chosen start page; the blank page while none is chosen.
  const QString& fichier_choisi() const { return m_fichier_choisi; }
  // Key of the tree node whose folder is listed.
  const QString& cle_noeud_courant() const { return m_cle_noeud_courant; }
  // The folders whose files the preview may load (the work folder and the
  // site root).
  QStringList dossiers_permis_apercu() const;
  // The preview's profile (off the record, filtered).
  QWebEngineProfile* profil_apercu() const { return m_profil; }

  // Next (`suivitout`): scans the site and opens the processing window.
  void suivitout();
  // Applies the label strip's layout (at Load and at every resize).
  void Placer_labels();
  // The preview's text size, 0 smallest to 4 largest; kept for the pages
  // shown after.
  void definir_taille_texte(std::int16_t niveau);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* objet, QEvent* event) override;

 private:
  // Construction.
  void creer_controles();
  void creer_barre();
  void creer_navigateur();
  void suivre_souris(QWidget* widget);

  // Load and set-up.
  void init_listview();
  void wait(std::int16_t n);
  void occupe(bool on);

  // Events of the tree, the list and the toolbar.
  void TreeView1_NodeClick(QTreeWidgetItem* noeud);
  void ListView2_ItemClick(const QModelIndex& index);
  void ListView2_DblClick(const QModelIndex& index);
  void ListView2_ColumnClick(int colonne);
  void Toolbar_visu_resul_soft1_ButtonClick(int bouton);
  void insidelistviewTREEVIEW(const QModelIndex& index);
  void changerFOLDERchoisi_etautres(bool descente);

  // Cancel and unloading.
  void annuler();

  // Preview.
  void naviguer(const QString& chemin);

  // Geometry.
  MesuresFenetreSite mesures() const;
  void disposer();
  void appliquer_disposition();
  void appliquer_boutons();
  bool souris_splitter(QWidget* splitter, QEvent* event);

  // Status panels of the main window.
  void texte_panneau(int n, const QString& texte);

  ControlesFenetreSite m_c;
  QButtonGroup* m_groupe_vues = nullptr;  // List and Details
  QWebEngineProfile* m_profil = nullptr;  // the preview's own profile
  IntercepteurApercu* m_intercepteur = nullptr;
  DispositionSite m_disposition;  // the truth of the geometry, twips
  double m_facteur_zoom = 1.0;    // the preview's text size

  QString m_cle_noeud_courant;                 // key of the node whose folder is listed
  QTreeWidgetItem* m_noeud_courant = nullptr;  // that node (the tree is filled once, at Load)
  // Levels the list went below `m_noeud_courant` into folders the tree does
  // not show (none while the tree shows every listed folder).
  int m_niveaux_hors_arbre = 0;
  QString m_fichier_choisi;     // full path of the start page, or the blank page
  bool m_dechargement = false;  // the closing handler runs
};

}  // namespace cassora
