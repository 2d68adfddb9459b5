// The file list of the site window: the files and then the sub-folders of
// one folder, each with its small icon, its name, its size (files only), its
// type name and its modification date, in a list view or a details view.
//
// Names are shown as the file system spells them, as the path labels show
// them; the entry's path on disk stays with the item (`chemin_element`), and
// the start-page test ignores case.
//
// A fill reads the folder in one go (no yield to the event loop), so two
// fills can never mix their entries. Hidden and special entries are left
// out; an entry that vanishes while the folder is read is skipped.
//
// Sorting: once a fill has sorted the list (a folder with sub-folders), the
// list stays sorted by its sort column and order until told otherwise; the
// sort compares the column's texts, case ignored, files and folders mixed.
#pragma once

#include <QAbstractTableModel>
#include <QIcon>
#include <QWidget>
#include <optional>
#include <vector>

#include "site/icones_fichiers.h"

class QListView;
class QStackedWidget;
class QTreeView;

namespace cassora {

// One entry of the list.
struct EntreeListeSite {
  QString nom;     // the name as on disk
  QString chemin;  // the full path as on disk
  QString taille;  // the size text; empty for folders
  QString type;    // the type name, lower case
  QString date;    // modification date, "dd/mm/yyyy"
  QIcon icone;
  bool dossier = false;
};

// The four columns of the list.
class ModeleListeSite : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Colonne { colonne_nom = 0, colonne_taille, colonne_type, colonne_date, nombre_colonnes };
  static constexpr int role_chemin = Qt::UserRole;  // the entry's full path as on disk

  using QAbstractTableModel::QAbstractTableModel;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  void sort(int colonne, Qt::SortOrder ordre = Qt::AscendingOrder) override;

  void remplacer(std::vector<EntreeListeSite> entrees);
  void ajouter(EntreeListeSite entree);
  void vider();
  const EntreeListeSite* entree(int ligne) const;

  // The sort settings, kept from one folder to the next.
  bool tri_actif() const { return m_tri_actif; }
  int colonne_tri() const { return m_colonne_tri; }
  Qt::SortOrder ordre_tri() const { return m_ordre_tri; }
  // Sets them and sorts the list when sorting is on.
  void definir_tri(int colonne, Qt::SortOrder ordre, bool actif);

  // The column headers follow the interface language: call after a change.
  void actualiser_entetes();

 private:
  QString texte(const EntreeListeSite& entree, int colonne) const;
  void trier();
  std::vector<int> ordonner();  // sorts the entries; the new row of each old row

  std::vector<EntreeListeSite> m_entrees;
  bool m_tri_actif = false;         // the list keeps itself sorted
  int m_colonne_tri = colonne_nom;  // the column compared
  Qt::SortOrder m_ordre_tri = Qt::AscendingOrder;
};

class ListeFichiersSite : public QWidget {
  Q_OBJECT

 public:
  explicit ListeFichiersSite(QWidget* parent = nullptr);

  // The root listing: the sort column becomes the name column and the
  // folder `dossier_site` is listed (nothing when it is empty).
  void lister_dossier_site(const QString& dossier_site);
  // Lists `dossier_liste_site()` again from nothing.
  void remplir_liste_site();
  // Adds one entry of the listed folder: `nom` as on disk, its date and
  // size texts, `fichier` true for a file. A hidden, special or vanished
  // entry adds nothing. Returns whether it was added.
  bool ajouter_entree_liste_site(const QString& nom, const QString& date, const QString& taille,
                                 bool fichier);
  // The listed folder becomes its parent, listed again; at the top (or
  // with nothing listed) the folder becomes empty and the list stays.
  void remonter_liste_site();
  // Empties the list (the Computer node names no folder).
  void vider_liste_site();

  // The listed folder, as on disk, always ending with '/'; empty while
  // nothing is listed. Setting it does not list it.
  QString dossier_liste_site() const { return m_dossier_liste_site; }
  void definir_dossier_liste_site(const QString& dossier);

  // The full path on disk of an item, and of the selected item (empty when
  // none is selected).
  QString chemin_element(const QModelIndex& index) const;
  QString chemin_selectionne() const;
  bool element_est_dossier(const QModelIndex& index) const;

  // The text of status panel 2 after the last fill ("Files and Folders : 3").
  QString texte_statut() const { return m_texte_statut; }

  // List view (names only, in columns) or details view (four columns).
  void definir_vue_details(bool details);
  bool vue_details() const;

  ModeleListeSite* modele() const { return m_modele; }
  QListView* vue_liste() const { return m_vue_liste; }
  QTreeView* vue_detaillee() const { return m_vue_details; }

 signals:
  // After every fill: the text for status panel 2 of the main window.
  void statut_change(const QString& texte);

 private:
  std::optional<EntreeListeSite> preparer_entree(const QString& nom, const QString& date,
                                                 const QString& taille, bool fichier);

  QString m_dossier_liste_site;
  QString m_texte_statut;
  ModeleListeSite* m_modele = nullptr;
  QStackedWidget* m_pile = nullptr;
  QListView* m_vue_liste = nullptr;
  QTreeView* m_vue_details = nullptr;
  IconesFichiers m_icones;
};

}  // namespace cassora
