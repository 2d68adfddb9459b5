// The folder tree where the user picks a folder: the site root in the site
// window, the parent of the new output folder in the save-as window.
//
// The tree shows the desktop folder as its only root; under it the home
// folder, "Computer" with the mounted volumes, then the desktop's own
// sub-folders. Folders are listed one level at a time when a node is first
// expanded; a node that may have sub-folders carries one placeholder child
// (no key, no text) that gives it its expand button.
//
// Node keys. Every node has a key, unique in the tree:
//   desktop and home folder       "varn2" + path + "/"
//   folders below the home node   "varn2" + path + "/"
//   the desktop's sub-folders     "varn1" + path + "/" (and the folders below them)
//   Computer                      the Computer text
//   volumes and folders below     path + "/" (no prefix)
// so one folder may appear in three branches under three keys, and never
// twice in one branch: adding a node whose key is taken adds nothing. The
// site tree shows its keys in capitals (`cle_noeud`), as the site window
// looks its nodes up; a key is only a lookup token: the folder of a node,
// exactly as it is on disk, is `dossier_noeud`.
//
// Expanding a node lists it (the tree does it itself); the desktop node is
// listed once by the fill and never collapses; the Computer node's volumes
// are added by the fill.
#pragma once

#include <QHash>
#include <QString>
#include <QTreeWidget>

#include "site/core/outils_chemins.h"
#include "site/core/racines_arbre.h"
#include "site/icones_fichiers.h"

namespace cassora {

class ArbreDossiers : public QTreeWidget {
  Q_OBJECT

 public:
  // The prefix given to the keys of the folders listed under a node.
  enum class GenrePrefixe { aucun = 0, varn1 = 1, varn2 = 2 };
  enum class GenreNoeud { bureau, documents, ordinateur, volume, dossier, factice };

  // The site tree offers every folder that is neither hidden nor special;
  // the save-as tree only the folders that can take a new file, on local
  // and network volumes.
  explicit ArbreDossiers(ArbreCible cible, QWidget* parent = nullptr);

  // Builds the whole tree from nothing.
  void remplir_arbre_dossiers(const RacinesArbre& racines = racines_systeme());

  // Lists the sub-folders of `chemin` (a folder, with or without its
  // closing '/') as children of `noeud`, sorted by name with case ignored,
  // their keys carrying `prefixe`. With `retirer_factice` the node's
  // placeholder child goes first. Sub-folders already in the tree are
  // passed over, so listing a node again adds only the new ones.
  void deplier_dossier(const QString& chemin, GenrePrefixe prefixe, QTreeWidgetItem* noeud,
                       bool retirer_factice);

  // Adds one volume or folder node under `parent`: `chemin` without closing
  // '/' (except "/"), `cle` the key as built, `texte` the node text. With
  // `verifier_sous_dossiers` (folders) the node gets a placeholder only when
  // the folder has a sub-folder (or cannot be read); without it (volumes)
  // always, so a volume is not read until it is expanded. Returns the new
  // node, or none when the path does not exist or the key is taken.
  QTreeWidgetItem* ajouter_noeud_dossier(const QString& chemin, const QString& cle,
                                         const QString& texte, QTreeWidgetItem* parent,
                                         bool verifier_sous_dossiers);

  // Removes the node's placeholder child when its first child is one.
  void retirer_noeud_factice(QTreeWidgetItem* noeud);

  ArbreCible cible() const { return m_cible; }
  QTreeWidgetItem* noeud_sommet_arbre() const { return m_noeud_sommet; }
  QTreeWidgetItem* noeud_ordinateur() const { return m_noeud_ordinateur; }

  // The key of a node as the windows read it (in capitals in the site tree).
  QString cle_noeud(const QTreeWidgetItem* noeud) const;
  // The folder of a node, as on disk, with its closing '/'; empty for the
  // Computer node and placeholders.
  QString dossier_noeud(const QTreeWidgetItem* noeud) const;
  GenreNoeud genre_noeud(const QTreeWidgetItem* noeud) const;
  // The node of a key, given as built or as `cle_noeud` shows it; none
  // when no node has it.
  QTreeWidgetItem* trouver_noeud(const QString& cle) const;

  // Reading a key back: the key less its prefix ("varn1"/"varn2", case
  // ignored), and the kind of that prefix.
  static QString dossier_de_cle(const QString& cle);
  static GenrePrefixe prefixe_de_cle(const QString& cle);

 signals:
  // The keyboard (typing a folder's name, the arrows) made another node the
  // current one: the windows answer it as they answer a click on it.
  void noeud_choisi_au_clavier(QTreeWidgetItem* noeud);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void quand_deplie(QTreeWidgetItem* noeud);
  void quand_replie(QTreeWidgetItem* noeud);
  QTreeWidgetItem* nouveau_noeud(QTreeWidgetItem* parent, const QString& cle, const QString& texte,
                                 const QString& dossier, GenreNoeud genre, const QIcon& icone);
  void ajouter_factice(QTreeWidgetItem* noeud);

  ArbreCible m_cible;
  IconesFichiers m_icones;
  QTreeWidgetItem* m_noeud_sommet = nullptr;             // the desktop node, only root
  QTreeWidgetItem* m_noeud_ordinateur = nullptr;         // the Computer node, parent of the volumes
  QHash<QString, QTreeWidgetItem*> m_noeuds;             // node of each key as built (case kept)
  QHash<QString, QTreeWidgetItem*> m_noeuds_majuscules;  // first node of each key in capitals
  bool m_depliage_en_cours = false;  // a listing is under way: a nested one is refused
};

}  // namespace cassora
