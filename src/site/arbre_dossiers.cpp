// The folder tree of the site and save-as windows.
#include "site/arbre_dossiers.h"

#include <QKeyEvent>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSignalBlocker>
#include <vector>

#include "app/core/textes.h"
#include "site/core/infos_fichiers.h"

namespace cassora {

namespace {

// Start-up leaves hidden folders off and nothing turns them on.
constexpr bool afficher_dossiers_caches = false;

constexpr int role_cle = Qt::UserRole;          // the key as the windows read it
constexpr int role_dossier = Qt::UserRole + 1;  // the folder as on disk, closing '/'
constexpr int role_genre = Qt::UserRole + 2;    // GenreNoeud

// Both prefixes are five characters long, and dossier_de_cle cuts exactly five off a key: a prefix
// of another length needs that cut changed with it.
const QString prefixe_varn1 = QStringLiteral("varn1");
const QString prefixe_varn2 = QStringLiteral("varn2");

QString avec_barre_finale(const QString& chemin) {
  return chemin.endsWith(u'/') ? chemin : chemin + u'/';
}

// Stops at one character, so "/" stays "/" while "/home/a//" becomes "/home/a".
QString sans_barre_finale(QString chemin) {
  while (chemin.size() > 1 && chemin.endsWith(u'/')) chemin.chop(1);
  return chemin;
}

QString texte_prefixe(ArbreDossiers::GenrePrefixe prefixe) {
  switch (prefixe) {
    case ArbreDossiers::GenrePrefixe::varn1:
      return prefixe_varn1;
    case ArbreDossiers::GenrePrefixe::varn2:
      return prefixe_varn2;
    case ArbreDossiers::GenrePrefixe::aucun:
      break;
  }
  return QString();
}

// Whether a folder may have sub-folders worth an expand button: it has one
// (hidden ones count), or it cannot be read, in which case expanding it
// will simply show nothing.
bool peut_avoir_sous_dossiers(const QString& dossier) {
  // A folder needs both read and search permission here, since without the second its entries
  // cannot be examined. The walk stops at the first sub-folder, and a link to a folder counts as
  // one. As hidden folders count too but are not listed later, an expand button may open onto
  // nothing.
  const QFileInfo info(dossier);
  if (!info.isReadable() || !info.isExecutable()) return true;
  QDirIterator it(dossier, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  while (it.hasNext()) {
    it.next();
    if (it.fileInfo().isDir()) return true;
  }
  return false;
}

// A node's text from a folder name, never empty (the root "/" has no name).
QString texte_non_vide(const QString& nom, const QString& chemin) {
  return nom.isEmpty() ? QDir::toNativeSeparators(chemin) : nom;
}

}  // namespace

ArbreDossiers::ArbreDossiers(ArbreCible cible, QWidget* parent)
    : QTreeWidget(parent), m_cible(cible) {
  setColumnCount(1);
  setHeaderHidden(true);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setUniformRowHeights(true);
  connect(this, &QTreeWidget::itemExpanded, this, &ArbreDossiers::quand_deplie);
  connect(this, &QTreeWidget::itemCollapsed, this, &ArbreDossiers::quand_replie);
}

void ArbreDossiers::remplir_arbre_dossiers(const RacinesArbre& racines) {
  // The fill marks nodes expanded itself: that must not list them again.
  const QSignalBlocker bloqueur(this);
  clear();
  // Both maps hold bare pointers to the items that clear() has just deleted, so they are emptied
  // before any key is looked up or added.
  m_noeuds.clear();
  m_noeuds_majuscules.clear();
  m_noeud_sommet = nullptr;
  m_noeud_ordinateur = nullptr;

  const QString bureau = sans_barre_finale(racines.bureau);
  const QString personnel = sans_barre_finale(racines.dossier_personnel);
  const QString texte_ordinateur = texte_langue(559);

  const QFileInfo info_bureau(bureau);
  m_noeud_sommet =
      nouveau_noeud(nullptr, prefixe_varn2 + avec_barre_finale(bureau),
                    texte_non_vide(info_bureau.completeBaseName(), bureau),
                    avec_barre_finale(bureau), GenreNoeud::bureau, m_icones.icone_bureau());

  const QFileInfo info_personnel(personnel);
  // Made directly rather than through ajouter_noeud_dossier, so the home node appears even when
  // its folder does not exist; it then simply has no placeholder.
  QTreeWidgetItem* documents = nouveau_noeud(
      m_noeud_sommet, prefixe_varn2 + avec_barre_finale(personnel),
      texte_non_vide(info_personnel.fileName(), personnel), avec_barre_finale(personnel),
      GenreNoeud::documents, m_icones.icone_dossier_personnel(info_personnel));
  if (info_personnel.isDir() && peut_avoir_sous_dossiers(personnel)) ajouter_factice(documents);

  m_noeud_ordinateur = nouveau_noeud(m_noeud_sommet, texte_ordinateur, texte_ordinateur, QString(),
                                     GenreNoeud::ordinateur, m_icones.icone_ordinateur());

  for (const VolumeMonte& volume : racines.volumes) {
    if (!volume_offert(volume.genre, m_cible)) continue;
    const QString racine = sans_barre_finale(volume.racine);
    // For the root volume, path and key are both "/"; for "/media/usb" the key is "/media/usb/". A
    // root that is not a folder, or that is given twice, adds no node.
    ajouter_noeud_dossier(racine, avec_barre_finale(racine), QDir::toNativeSeparators(racine),
                          m_noeud_ordinateur, false);
  }

  // Comes last so that the desktop's sub-folders stand after the home and Computer nodes. There is
  // no placeholder to remove: the desktop's first child is already the home node.
  deplier_dossier(bureau, GenrePrefixe::varn1, m_noeud_sommet, false);

  m_noeud_sommet->setExpanded(true);
  m_noeud_ordinateur->setExpanded(true);
}

void ArbreDossiers::deplier_dossier(const QString& chemin, GenrePrefixe prefixe,
                                    QTreeWidgetItem* noeud, bool retirer_factice) {
  // A refused call leaves the node's placeholder in place, so the node can still be expanded and
  // listed later.
  if (noeud == nullptr || m_depliage_en_cours || chemin.isEmpty()) return;
  m_depliage_en_cours = true;
  // Lets the window repaint before the listing; no user input is taken in
  // meanwhile, so no second listing can start from it.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

  if (retirer_factice) retirer_noeud_factice(noeud);

  // The closing '/' matters for the cut below: names are what follows the base, so with "/home/a/"
  // (8 characters) the path "/home/a/docs" gives "docs".
  const QString base = avec_barre_finale(chemin);
  QStringList sous_dossiers;
  const int nombre = infos_fichiers().GetSubFolders(base, sous_dossiers);

  std::vector<QString> noms;
  std::vector<QString> chemins;
  for (int i = 0; i < nombre; ++i) {
    const QString& complet = sous_dossiers.at(i);
    if (!chemin_montre(etat_chemin(complet, m_cible), afficher_dossiers_caches)) continue;
    noms.push_back(complet.mid(base.size()));
    chemins.push_back(complet);
  }
  // Both lists must be reordered together, because the loop below pairs noms[i] with chemins[i].
  trier_listes_paralleles(noms, chemins);

  const QString debut_cle = texte_prefixe(prefixe);
  for (std::size_t i = 0; i < noms.size(); ++i) {
    ajouter_noeud_dossier(chemins[i], debut_cle + chemins[i] + u'/', noms[i], noeud, true);
  }
  // Every return added after the flag is set must also clear it, or the tree would refuse all
  // later listings.
  m_depliage_en_cours = false;
}

QTreeWidgetItem* ArbreDossiers::ajouter_noeud_dossier(const QString& chemin, const QString& cle,
                                                      const QString& texte, QTreeWidgetItem* parent,
                                                      bool verifier_sous_dossiers) {
  if (parent == nullptr || chemin.isEmpty()) return nullptr;
  const QFileInfo info(chemin);
  if (!info.isDir()) return nullptr;
  // One node per key: the same folder is never shown twice in one branch.
  if (m_noeuds.contains(cle)) return nullptr;

  // The parent alone tells a volume from a folder, so m_noeud_ordinateur must be set before the
  // first volume is added.
  const bool volume = parent == m_noeud_ordinateur;
  QTreeWidgetItem* noeud = nouveau_noeud(parent, cle, texte, avec_barre_finale(chemin),
                                         volume ? GenreNoeud::volume : GenreNoeud::dossier,
                                         volume ? m_icones.icone_volume() : m_icones.icone(info));
  if (!verifier_sous_dossiers || peut_avoir_sous_dossiers(chemin)) ajouter_factice(noeud);
  return noeud;
}

void ArbreDossiers::retirer_noeud_factice(QTreeWidgetItem* noeud) {
  if (noeud == nullptr || noeud->childCount() == 0) return;
  // takeChild only detaches the item, hence the delete. A placeholder is in neither map, so no
  // stale pointer is left behind.
  if (genre_noeud(noeud->child(0)) == GenreNoeud::factice) delete noeud->takeChild(0);
}

QString ArbreDossiers::cle_noeud(const QTreeWidgetItem* noeud) const {
  return noeud ? noeud->data(0, role_cle).toString() : QString();
}

QString ArbreDossiers::dossier_noeud(const QTreeWidgetItem* noeud) const {
  return noeud ? noeud->data(0, role_dossier).toString() : QString();
}

ArbreDossiers::GenreNoeud ArbreDossiers::genre_noeud(const QTreeWidgetItem* noeud) const {
  // A null node counts as a placeholder, which quand_deplie ignores.
  if (noeud == nullptr) return GenreNoeud::factice;
  return static_cast<GenreNoeud>(noeud->data(0, role_genre).toInt());
}

QTreeWidgetItem* ArbreDossiers::trouver_noeud(const QString& cle) const {
  // The key as built is tried first. In the site tree "VARN1/HOME/A/DOCS/" misses here and is
  // found in the capitals map; in the save-as tree case must match.
  if (QTreeWidgetItem* noeud = m_noeuds.value(cle)) return noeud;
  if (m_cible == ArbreCible::site) return m_noeuds_majuscules.value(cle.toUpper());
  return nullptr;
}

QString ArbreDossiers::dossier_de_cle(const QString& cle) {
  // "varn2/home/a/" gives "/home/a/", but a site key "VARN2/HOME/A/" gives "/HOME/A/", which need
  // not exist on disk.
  return prefixe_de_cle(cle) == GenrePrefixe::aucun ? cle : cle.mid(5);
}

ArbreDossiers::GenrePrefixe ArbreDossiers::prefixe_de_cle(const QString& cle) {
  // Case is ignored because quand_deplie passes the key from cle_noeud, in capitals in the site
  // tree. Otherwise folders under the desktop would lose their prefix and clash with the keys of
  // the volumes' branch.
  if (cle.startsWith(prefixe_varn1, Qt::CaseInsensitive)) return GenrePrefixe::varn1;
  if (cle.startsWith(prefixe_varn2, Qt::CaseInsensitive)) return GenrePrefixe::varn2;
  return GenrePrefixe::aucun;
}

void ArbreDossiers::quand_deplie(QTreeWidgetItem* noeud) {
  switch (genre_noeud(noeud)) {
    case GenreNoeud::documents:
    case GenreNoeud::volume:
    case GenreNoeud::dossier:
      // The path comes from dossier_noeud to keep its case on disk, and the children inherit the
      // node's own prefix. Each expansion lists again: new folders are appended after the existing
      // children, not sorted among them, and nodes of deleted folders stay.
      deplier_dossier(dossier_noeud(noeud), prefixe_de_cle(cle_noeud(noeud)), noeud, true);
      break;
    case GenreNoeud::bureau:      // listed once, by the fill
    case GenreNoeud::ordinateur:  // its volumes come with the fill
    case GenreNoeud::factice:
      break;
  }
}

void ArbreDossiers::quand_replie(QTreeWidgetItem* noeud) {
  if (noeud == nullptr || noeud != m_noeud_sommet) return;
  const QSignalBlocker bloqueur(this);
  // The signal arrives once the node is already collapsed, so it is opened again here, with the
  // tree's signals blocked so that this does not count as a new expansion.
  noeud->setExpanded(true);
}

QTreeWidgetItem* ArbreDossiers::nouveau_noeud(QTreeWidgetItem* parent, const QString& cle,
                                              const QString& texte, const QString& dossier,
                                              GenreNoeud genre, const QIcon& icone) {
  auto* noeud = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
  noeud->setText(0, texte);
  noeud->setIcon(0, icone);
  // Only the stored key is put in capitals; m_noeuds below is still filled with the key as built,
  // which ajouter_noeud_dossier relies on to detect duplicates.
  noeud->setData(0, role_cle, m_cible == ArbreCible::site ? cle.toUpper() : cle);
  noeud->setData(0, role_dossier, dossier);
  noeud->setData(0, role_genre, static_cast<int>(genre));
  // The three roots may share a folder (no desktop folder: the desktop is
  // the home folder); the first node keeps the key.
  if (!m_noeuds.contains(cle)) m_noeuds.insert(cle, noeud);
  const QString majuscules = cle.toUpper();
  if (!m_noeuds_majuscules.contains(majuscules)) m_noeuds_majuscules.insert(majuscules, noeud);
  return noeud;
}

void ArbreDossiers::ajouter_factice(QTreeWidgetItem* noeud) {
  // Bypasses nouveau_noeud on purpose: with no key, a placeholder cannot be found by
  // trouver_noeud.
  auto* factice = new QTreeWidgetItem(noeud);
  factice->setData(0, role_genre, static_cast<int>(GenreNoeud::factice));
}

void ArbreDossiers::keyPressEvent(QKeyEvent* event) {
  QTreeWidgetItem* avant = currentItem();
  QTreeWidget::keyPressEvent(event);
  QTreeWidgetItem* apres = currentItem();
  // The earlier item is only compared, never read, since handling the key may expand a node and
  // delete its placeholder. An arrow that cannot move further leaves the same item current and
  // emits nothing.
  if (apres != nullptr && apres != avant) emit noeud_choisi_au_clavier(apres);
}

}  // namespace cassora
