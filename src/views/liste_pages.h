// The page lists: the main window's two page pickers and the page list
// window `listviewflottant`.
//
// The pickers (Combo2: pages without frames, Combo3: pages with frames) are
// filled once when the processing of a site ends. The page list window is a
// dockable tool window (record 4) whose list `ListView2` shows either every
// new, modified or not-modified page within the text-tag limit, or the pages
// on which the styles of one element occur; a click on a row shows that page
// in the preview (fenetre_apercu.h).
//
// Rows of ListView2 (a QTreeWidget): column 0 the page name with its status
// icon, 1 the size text, 2 the file's type name in lower case, 3 the status
// text in the interface language. List view shows column 0 alone without a
// header; Details view shows the four columns.
//
// Page names are the page table's bytes, read as file names (QFile's
// decoding), the same text as the pickers and `page_courante` hold.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace cassora {

struct fiche_page;

// ---- Shared state --------------------------------------------------------------

struct EtatListePages {
  // The name of the last row clicked in the page list: a click on that same
  // name does nothing while it is the page shown. Forgotten when the list is
  // filled again and when another page has been shown since.
  QString derniere_page_cliquee;
};

EtatListePages& etat_liste_pages();

// ---- Statuses and limits -------------------------------------------------------

// The status text of a page's status key in the interface language (texts
// 149, 159, 712, 710, 711, 708); any other key, the empty text. Keys compare
// exactly, trailing blanks included.
QString texte_statut_page(const std::string& statut);

// Whether the status is "Nouveau", "Modifié" or "Non Modifié": only such
// pages are listed and shown in the working modes.
bool statut_page_listable(const std::string& statut);

// Whether a page with this many styled runs is over the text-tag limit of
// the preferences: the limit is not 0 and smaller than the count (a page
// with exactly the limit is within it).
bool page_au_dela_limite(std::int32_t nombre_balises_texte);

// The record of a page by its name, or none.
const fiche_page* trouver_page(const QString& nom);
fiche_page* trouver_page_modifiable(const QString& nom);

// A page name as the lists show it, from the page table's bytes.
QString nom_page_affiche(const std::string& nom_page);

// ---- The page pickers ----------------------------------------------------------

// Empties and fills Combo2 and Combo3 from the page table in ascending name
// order (case ignored): frame pages into Combo3, excluded, textless, new,
// modified and not-modified pages into Combo2. Without frame pages Combo3
// shows text 466. Both are left disabled: the working modes enable them.
void remplir_combos_pages();

// ---- The page list ------------------------------------------------------------

// Lists every new, modified and not-modified page within the text-tag limit,
// and shows the row count in panel 3 of the status bar.
void remplir_liste_toutes_pages();

// Adds the pages on which at least one of the styles occurs (keys without
// their dot; empty keys are passed over). The text-tag limit does not apply.
// The list is not emptied first.
void remplir_liste_pages_styles(const std::vector<std::string>& cles);

// Shows the pages of an element's styles (keys without their dot): the list
// refilled, the current page kept when it is among them, else the first row
// becomes the current page; then that page is shown in the preview. When no
// page is listed, a message (text 620) says so and the preview keeps its
// page; the project stays as it is.
void afficher_pages_element(const std::vector<std::string>& cles);

// The List or Details view of the page list, with its two buttons and the
// main window's two menu items following.
void vue_liste_pages();
void vue_details_pages();

// Fits the columns of the page list, in Details view only.
void ajuster_colonnes_pages();

// ---- The window ----------------------------------------------------------------

class FenetrePages : public QWidget {
  Q_OBJECT

 public:
  explicit FenetrePages(QWidget* parent = nullptr);
  ~FenetrePages() override;

  QTreeWidget* liste() const { return m_liste; }
  // Toolbar_visu_resul_soft1(0) List and (1) Details.
  QToolBar* barre_vue(int i) const { return m_barres[static_cast<std::size_t>(i)]; }

  // Puts the list in Details (true) or List view, pressing the matching
  // button.
  void definir_vue_details(bool details);
  bool vue_details() const { return m_details; }

  // The row click: the page shown in the preview (see the file comment).
  void ListView2_ItemClick(QTreeWidgetItem* ligne);
  // The column click: that column, the order turned over, sorting on.
  void ListView2_ColumnClick(int colonne);
  // Sorting on, ascending, on the current sort column.
  void trier_croissant();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* objet, QEvent* event) override;

 private:
  void init_listviewflottant();
  void disposer();

  std::array<QWidget*, 2> m_porte_barres{};  // Picture1(0), Picture1(1)
  std::array<QToolBar*, 2> m_barres{};       // Toolbar_visu_resul_soft1(0), (1)
  QTreeWidget* m_liste = nullptr;            // ListView2
  bool m_details = false;
  int m_colonne_tri = 0;
  Qt::SortOrder m_ordre_tri = Qt::AscendingOrder;
};

// Loads the page list window when it is not loaded: a child of the main
// window, registered with the dock manager (record 4: title bar, frame,
// docking) and in fenetres_outils(); returns it.
FenetrePages* charger_fenetre_pages();
// The window, or none while it is not loaded.
FenetrePages* fenetre_pages();

// The window's texts in the interface language: the tooltips of its title
// (text 250) and of its List and Details buttons (405, 406), the column
// headers (810, 202, 542, 543).
void textes_fenetre_pages();

// Fills the working modes' remplir_liste_toutes_pages and
// remplir_combos_pages, the main window's vue_liste_pages,
// vue_details_pages and ajuster_colonnes_liste_pages, and the texts entry
// textes_fenetre_pages.
void inscrire_services_liste_pages();

}  // namespace cassora
