// The file list of the site window.
#include "site/liste_fichiers_site.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QListView>
#include <QStackedWidget>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>
#include <utility>

#include "app/core/textes.h"
#include "site/core/infos_fichiers.h"
#include "site/core/outils_chemins.h"
#include "site/core/textes_fichiers.h"
#include "site/outils_listes.h"

namespace cassora {

namespace {

// Start-up leaves hidden entries off and nothing turns them on.
constexpr bool afficher_dossiers_caches = false;

// Column headers: "Name", "Size", "Type", "Modified".
constexpr int numeros_entetes[ModeleListeSite::nombre_colonnes] = {540, 202, 542, 543};

// Lists a site folder through one model shared by a name view and a details view. Filling reads
// files and sub-folders, turns the ones that may be shown into records, and hands them over in one
// reset, after which the status text is emitted. The model keeps its records ordered whenever
// sorting is active, and single insertions rely on that. The current folder is held with a
// trailing slash, because paths are built by plain concatenation and names are recovered by
// cutting off its length.
QString avec_barre_finale(const QString& dossier) {
  if (dossier.isEmpty()) return dossier;
  return dossier.endsWith(u'/') ? dossier : dossier + u'/';
}

}  // namespace

// ---------------------------------------------------------------------------
// Model

int ModeleListeSite::rowCount(const QModelIndex& parent) const {
  // The list is flat: a valid parent is a row, and rows have no children.
  return parent.isValid() ? 0 : static_cast<int>(m_entrees.size());
}

int ModeleListeSite::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : nombre_colonnes;
}

// Gives the stored text of a cell, which also serves as the sort key; an unknown column gives an
// empty string.
QString ModeleListeSite::texte(const EntreeListeSite& entree, int colonne) const {
  switch (colonne) {
    case colonne_nom:
      return entree.nom;
    case colonne_taille:
      return entree.taille;
    case colonne_type:
      return entree.type;
    case colonne_date:
      return entree.date;
    default:
      return QString();
  }
}

QVariant ModeleListeSite::data(const QModelIndex& index, int role) const {
  // An invalid index has row -1, for which the look-up returns null, so it ends here too.
  const EntreeListeSite* e = entree(index.row());
  if (e == nullptr || index.column() < 0 || index.column() >= nombre_colonnes) return {};
  switch (role) {
    case Qt::DisplayRole:
      // The size in the interface language's unit; sorting reads the record.
      if (index.column() == colonne_taille) return taille_en_langue(e->taille);
      return texte(*e, index.column());
    case Qt::DecorationRole:
      return index.column() == colonne_nom ? QVariant(e->icone) : QVariant();
    case role_chemin:
      return e->chemin;
    default:
      return {};
  }
}

QVariant ModeleListeSite::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  if (section < 0 || section >= nombre_colonnes) return {};
  return texte_langue(numeros_entetes[section]);
}

void ModeleListeSite::actualiser_entetes() {
  emit headerDataChanged(Qt::Horizontal, 0, nombre_colonnes - 1);
}

// The pointer refers into the vector and is valid only until the records are next changed or
// reordered.
const EntreeListeSite* ModeleListeSite::entree(int ligne) const {
  if (ligne < 0 || ligne >= static_cast<int>(m_entrees.size())) return nullptr;
  return &m_entrees[static_cast<std::size_t>(ligne)];
}

void ModeleListeSite::remplacer(std::vector<EntreeListeSite> entrees) {
  beginResetModel();
  m_entrees = std::move(entrees);
  // Sorts with the signal-free helper, since the reset already tells the views to drop their
  // indexes; the layout signals of a normal sort do not belong inside it.
  if (m_tri_actif) ordonner();
  endResetModel();
}

// Inserts at the sorted place when sorting is active, otherwise at the end. The binary search
// needs the existing records to be in order already, which the sort setter and the bulk
// replacement ensure.
void ModeleListeSite::ajouter(EntreeListeSite entree) {
  auto position = m_entrees.end();
  if (m_tri_actif) {
    const QString cle = texte(entree, m_colonne_tri);
    const bool descendant = m_ordre_tri == Qt::DescendingOrder;
    // Finds the first record that must come after the new one, so an equal key lands behind its
    // equals. With a, c in ascending order, b stops at c and gets row 1; with c, a in descending
    // order it stops at a, again row 1.
    position = std::upper_bound(
        m_entrees.begin(), m_entrees.end(), cle, [&](const QString& t, const EntreeListeSite& e) {
          const int c = t.compare(texte(e, m_colonne_tri), Qt::CaseInsensitive);
          return descendant ? c > 0 : c < 0;
        });
  }
  const int ligne = static_cast<int>(position - m_entrees.begin());
  // The views must hear of the row before the vector changes.
  beginInsertRows(QModelIndex(), ligne, ligne);
  m_entrees.insert(position, std::move(entree));
  endInsertRows();
}

void ModeleListeSite::vider() {
  beginResetModel();
  m_entrees.clear();
  endResetModel();
}

void ModeleListeSite::sort(int colonne, Qt::SortOrder ordre) { definir_tri(colonne, ordre, true); }

// Stores the sort settings and reorders at once if sorting is active. Turning it off leaves the
// rows in their present order.
void ModeleListeSite::definir_tri(int colonne, Qt::SortOrder ordre, bool actif) {
  // A column out of range, such as the -1 a view may pass for no sort column, is brought to the
  // nearest valid one.
  m_colonne_tri = std::clamp(colonne, 0, nombre_colonnes - 1);
  m_ordre_tri = ordre;
  m_tri_actif = actif;
  if (m_tri_actif) trier();
}

// Reorders the records and returns the new row of each old row, without any signal, so the caller
// must announce the change. For c, a, b ascending, the order is 1, 2, 0 and the result is 2, 0, 1:
// c moves from row 0 to row 2.
std::vector<int> ModeleListeSite::ordonner() {
  const std::size_t n = m_entrees.size();
  std::vector<std::size_t> ordre(n);
  std::iota(ordre.begin(), ordre.end(), std::size_t{0});
  std::vector<QString> cles(n);
  // Keys are read once per record, not at each comparison.
  for (std::size_t i = 0; i < n; ++i) cles[i] = texte(m_entrees[i], m_colonne_tri);
  const bool descendant = m_ordre_tri == Qt::DescendingOrder;
  // Both directions use a strict comparison, so records with equal keys keep their previous
  // relative order in descending sorts as well.
  std::stable_sort(ordre.begin(), ordre.end(), [&](std::size_t a, std::size_t b) {
    const int c = cles[a].compare(cles[b], Qt::CaseInsensitive);
    return descendant ? c > 0 : c < 0;
  });

  std::vector<EntreeListeSite> triees;
  triees.reserve(n);
  std::vector<int> nouvelle_ligne(n);
  for (std::size_t i = 0; i < n; ++i) {
    nouvelle_ligne[ordre[i]] = static_cast<int>(i);
    // The records can be moved out here because the sort worked on indexes and separate keys, and
    // each index occurs once.
    triees.push_back(std::move(m_entrees[ordre[i]]));
  }
  m_entrees = std::move(triees);
  return nouvelle_ligne;
}

void ModeleListeSite::trier() {
  // A sort in place that keeps the selection and the current item on their
  // entries.
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  const std::vector<int> nouvelle_ligne = ordonner();
  const int n = static_cast<int>(nouvelle_ligne.size());
  // Read after the announcement, since views may create persistent indexes in answer to it. These
  // still carry the old rows, which is what the returned table is indexed by.
  const QModelIndexList anciens = persistentIndexList();
  QModelIndexList nouveaux;
  nouveaux.reserve(anciens.size());
  for (const QModelIndex& ancien : anciens) {
    // An index with no matching old row is mapped to an invalid one, keeping both lists the same
    // length as the exchange requires.
    const bool valide = ancien.isValid() && ancien.row() < n;
    nouveaux.append(
        valide ? index(nouvelle_ligne[static_cast<std::size_t>(ancien.row())], ancien.column())
               : QModelIndex());
  }
  changePersistentIndexList(anciens, nouveaux);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// ---------------------------------------------------------------------------
// Widget

ListeFichiersSite::ListeFichiersSite(QWidget* parent) : QWidget(parent) {
  m_modele = new ModeleListeSite(this);

  m_vue_details = new QTreeView;
  m_vue_details->setModel(m_modele);
  m_vue_details->setRootIsDecorated(false);
  m_vue_details->setItemsExpandable(false);
  m_vue_details->setUniformRowHeights(true);
  m_vue_details->setAllColumnsShowFocus(true);
  m_vue_details->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_vue_details->setSelectionMode(QAbstractItemView::SingleSelection);
  m_vue_details->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_vue_details->header()->setStretchLastSection(true);

  m_vue_liste = new QListView;
  // The model must be set before the selection is shared, because a view accepts only a selection
  // model that works on its own model.
  m_vue_liste->setModel(m_modele);
  QItemSelectionModel* propre = m_vue_liste->selectionModel();
  m_vue_liste->setSelectionModel(m_vue_details->selectionModel());  // one selection for both
  // Replacing a view's selection model does not delete the former one, which would otherwise stay
  // alive unused.
  delete propre;
  m_vue_liste->setViewMode(QListView::ListMode);
  m_vue_liste->setFlow(QListView::TopToBottom);
  m_vue_liste->setWrapping(true);
  m_vue_liste->setResizeMode(QListView::Adjust);
  // Each name at its own width: the columns of the list view take their
  // widest name, so no name is cut short.
  m_vue_liste->setUniformItemSizes(false);
  m_vue_liste->setSelectionMode(QAbstractItemView::SingleSelection);
  m_vue_liste->setEditTriggers(QAbstractItemView::NoEditTriggers);

  m_pile = new QStackedWidget;
  // The first page added becomes the current one, so the name view shows until the details view is
  // chosen.
  m_pile->addWidget(m_vue_liste);
  m_pile->addWidget(m_vue_details);
  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(0, 0, 0, 0);
  disposition->addWidget(m_pile);
}

void ListeFichiersSite::definir_dossier_liste_site(const QString& dossier) {
  m_dossier_liste_site = avec_barre_finale(dossier);
}

// Goes back to sorting by name but keeps the direction and whether sorting is active. An empty
// folder is stored, yet the rows already shown stay.
void ListeFichiersSite::lister_dossier_site(const QString& dossier_site) {
  m_modele->definir_tri(ModeleListeSite::colonne_nom, m_modele->ordre_tri(), m_modele->tri_actif());
  definir_dossier_liste_site(dossier_site);
  if (!m_dossier_liste_site.isEmpty()) remplir_liste_site();
}

// Builds the record of one entry of the current folder, or nothing when the path's state says it
// is not to be shown. The name is appended directly, so the folder must already end with a slash.
std::optional<EntreeListeSite> ListeFichiersSite::preparer_entree(const QString& nom,
                                                                  const QString& date,
                                                                  const QString& taille,
                                                                  bool fichier) {
  const QString chemin = m_dossier_liste_site + nom;
  if (!chemin_montre(etat_chemin(chemin, ArbreCible::site), afficher_dossiers_caches)) {
    return std::nullopt;
  }
  const QFileInfo info(chemin);
  EntreeListeSite entree;
  entree.nom = nom;
  entree.chemin = chemin;
  entree.dossier = info.isDir();
  // A size is kept only when the caller says file and the disk does not report a folder; otherwise
  // the cell is empty.
  entree.taille = !entree.dossier && fichier ? taille : QString();
  IconesFichiers::Description description = m_icones.decrire(info);
  entree.type = description.type.toLower();
  entree.date = date;
  entree.icone = std::move(description.icone);
  return entree;
}

// Adds one entry without refilling the list and returns false when it is not to be shown. The
// status text is not updated here.
bool ListeFichiersSite::ajouter_entree_liste_site(const QString& nom, const QString& date,
                                                  const QString& taille, bool fichier) {
  std::optional<EntreeListeSite> entree = preparer_entree(nom, date, taille, fichier);
  if (!entree) return false;
  m_modele->ajouter(std::move(*entree));
  return true;
}

// Rebuilds the rows from the disk. Records are gathered outside the model first, so the views see
// one replacement instead of one insertion per entry.
void ListeFichiersSite::remplir_liste_site() {
  const QString dossier = m_dossier_liste_site;
  const clsFileInfos& infos = infos_fichiers();
  std::vector<EntreeListeSite> entrees;

  // Files first, then sub-folders; an entry gone since the listing is skipped.
  QStringList fichiers;
  const int n = dossier.isEmpty() ? 0 : infos.GetFolderFiles(dossier, fichiers);
  entrees.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const std::optional<clsFile> fichier = infos.GetFile(fichiers.at(i));
    if (!fichier) continue;
    // Cuts the folder prefix off the path: with /s/ as the folder, /s/a.htm loses three characters
    // and gives a.htm.
    const QString nom = fichier->File.mid(dossier.size());
    std::optional<EntreeListeSite> entree =
        preparer_entree(nom, fichier->LastModificationDate, taille_fichier_ko(dossier + nom), true);
    if (entree) entrees.push_back(std::move(*entree));
  }

  QStringList dossiers;
  const int m = dossier.isEmpty() ? 0 : infos.GetSubFolders(dossier, dossiers);
  for (int i = 0; i < m; ++i) {
    const std::optional<clsFolder> sous_dossier = infos.GetFolder(dossiers.at(i));
    if (!sous_dossier) continue;
    const QString nom = sous_dossier->Folder.mid(dossier.size());
    std::optional<EntreeListeSite> entree =
        preparer_entree(nom, sous_dossier->LastModificationDate, QStringLiteral("0"), false);
    if (entree) entrees.push_back(std::move(*entree));
  }

  // A folder with sub-folders turns sorting on, ascending, by the sort
  // column; otherwise the sort settings stay as they were.
  if (m >= 1) {
    // Emptied first so that changing the sort settings has no old rows to reorder; the new ones
    // are sorted once, during the replacement.
    m_modele->vider();
    m_modele->definir_tri(m_modele->colonne_tri(), Qt::AscendingOrder, true);
  }
  m_modele->remplacer(std::move(entrees));
  // Comes after the replacement, when the new rows are in the model.
  if (m >= 1) ajuster_colonnes_liste_site(*this);

  // Counts the rows of the model, so entries that were skipped or hidden are not included.
  m_texte_statut = texte_langue(852) + QString::number(m_modele->rowCount());
  emit statut_change(m_texte_statut);
}

// Moves to the parent folder: /a/b/ loses its last slash, the last one left is at position 2, and
// the first three characters give /a/. From / nothing remains, so the folder becomes empty and no
// refill takes place.
void ListeFichiersSite::remonter_liste_site() {
  QString dossier = m_dossier_liste_site;
  dossier.chop(1);
  const qsizetype barre = dossier.lastIndexOf(u'/');
  m_dossier_liste_site = barre >= 0 ? dossier.left(barre + 1) : QString();
  if (!m_dossier_liste_site.isEmpty()) remplir_liste_site();
}

void ListeFichiersSite::vider_liste_site() { m_modele->vider(); }

// An index that is invalid or past the last row gives an empty path.
QString ListeFichiersSite::chemin_element(const QModelIndex& index) const {
  const EntreeListeSite* entree = m_modele->entree(index.row());
  return index.isValid() && entree ? entree->chemin : QString();
}

// Reading the details view's selection is enough whichever view is shown, since both share it.
QString ListeFichiersSite::chemin_selectionne() const {
  // The list view selects only the first column of a row, the details view
  // the whole row: read the row of any selected cell.
  const QModelIndexList cellules = m_vue_details->selectionModel()->selectedIndexes();
  return cellules.isEmpty() ? QString() : chemin_element(cellules.first().siblingAtColumn(0));
}

bool ListeFichiersSite::element_est_dossier(const QModelIndex& index) const {
  const EntreeListeSite* entree = m_modele->entree(index.row());
  return index.isValid() && entree && entree->dossier;
}

// Only the visible page changes; the rows and the selection carry over from one view to the other.
void ListeFichiersSite::definir_vue_details(bool details) {
  m_pile->setCurrentWidget(details ? static_cast<QWidget*>(m_vue_details)
                                   : static_cast<QWidget*>(m_vue_liste));
}

bool ListeFichiersSite::vue_details() const { return m_pile->currentWidget() == m_vue_details; }

}  // namespace cassora
