// The undo/redo history list window (see liste_annulation.h).
//
// Sizes are the window's design in twips, converted at the widgets (15 twips
// to a pixel).
#include "editors/liste_annulation.h"

#include <QAction>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QTreeWidget>

#include "app/core/fiches_fenetres.h"
#include "app/core/textes.h"
#include "app/fenetre_modale.h"
#include "editors/core/annulation.h"
#include "editors/services_editeurs.h"
#include "mainwindow/barre_etat.h"
#include "mainwindow/crochets_modes.h"
#include "mainwindow/fenetre_principale.h"
#include "views/core/etat_vues.h"

namespace cassora {

namespace {

// The window open now, or null. The constructor sets it and closeEvent clears it; as a QPointer it
// also turns null if the window is destroyed without a close event.
QPointer<ListeAnnulation> g_fenetre;

int px(int twips) { return twips_en_pixels(twips); }

// Undo (button 2 and Edit > Undo) or Redo (button 3 and Edit > Redo) on or
// off together.
void allumer_commande(bool annuler, bool actif) {
  FenetrePrincipale* fenetre = menu_general();
  if (!fenetre) return;
  ControlesMenuGeneral& c = fenetre->controles();
  // Both the toolbar button and the menu item are looked up and tested separately, so a missing
  // one does not stop the other from being switched.
  if (QAction* bouton = c.Toolbar_des_menus.bouton(annuler ? 2 : 3)) bouton->setEnabled(actif);
  if (QAction* item = c.edission[annuler ? 0 : 1]) item->setEnabled(actif);
}

// Keys that move the current row of the list; eventFilter uses the answer to disarm the click.
bool touche_de_deplacement(int touche) {
  switch (touche) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
      return true;
    default:
      return false;
  }
}

}  // namespace

ListeAnnulation::ListeAnnulation()
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint),
      m_listview1(new QTreeWidget(this)),
      m_label1(new QLabel(this)) {
  setObjectName(QStringLiteral("undo_redo_prolo"));
  // The window has no parent to delete it, so closing it is what frees it.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QString());
  setMouseTracking(true);
  m_listview1->setObjectName(QStringLiteral("ListView1"));
  m_label1->setObjectName(QStringLiteral("Label1"));
  m_label1->setTextFormat(Qt::PlainText);
  m_listview1->setMouseTracking(true);
  // Without tracking on the viewport, move events would arrive only while a button is held, and
  // the hover selection would not follow the pointer.
  m_listview1->viewport()->setMouseTracking(true);
  // Mouse events of an item view reach its viewport while key presses reach the view itself, hence
  // the two filters.
  m_listview1->viewport()->installEventFilter(this);
  m_listview1->installEventFilter(this);
  g_fenetre = this;
  // Comes last because it fills the list and label created above.
  charger();
}

ListeAnnulation::~ListeAnnulation() {
  // Covers destruction without a close event; after closeEvent has run, m_fermee prevents the
  // modal state from being released twice.
  if (!m_fermee) rendre_fenetre_modale(this, false);
}

void ListeAnnulation::charger() {
  rendre_fenetre_modale(this, true);
  m_survol_arme = 0;
  m_nombre_survole = 0;

  m_listview1->setColumnCount(2);
  QString volume = texte_langue(463);
  while (volume.endsWith(u' ')) volume.chop(1);
  m_listview1->setHeaderLabels({volume, texte_langue(283)});
  m_listview1->setColumnWidth(0, px(800));
  m_listview1->setColumnWidth(1, px(1500));
  // The design's client area, the list and the window widened.
  setFixedSize(px(2850), px(2565));
  m_listview1->setGeometry(0, 0, px(2650), px(2270));
  m_label1->setGeometry(px(120), px(2310), px(2175), px(255));
  if (FenetrePrincipale* principale = menu_general())
    move(principale->pos() + QPoint(px(1500), px(1500)));

  listview_undoredo_preparer();
  m_listview1->clear();
  remplit_les_trucs();
  // The first row starts out highlighted, but m_survol_arme stays 0, so a click does nothing until
  // the pointer has moved over a row.
  if (m_listview1->topLevelItemCount() > 0) {
    QTreeWidgetItem* premiere = m_listview1->topLevelItem(0);
    m_listview1->setCurrentItem(premiere);
    premiere->setSelected(true);
  }
  afficher_compte(1);
  // Fitting needs the rows in place, so it comes after the filling and replaces the starting
  // widths set above.
  m_listview1->resizeColumnToContents(0);
  m_listview1->resizeColumnToContents(1);
}

void ListeAnnulation::listview_undoredo_preparer() {
  m_listview1->setHeaderHidden(false);
  m_listview1->setRootIsDecorated(false);
  // Several rows must stay selected together, since trouveritem selects rows 1 to k one by one.
  m_listview1->setSelectionMode(QAbstractItemView::MultiSelection);
  m_listview1->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_listview1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_listview1->setAllColumnsShowFocus(true);
}

void ListeAnnulation::remplit_les_trucs() {
  const EtatAnnulation& etat = etat_annulation();
  // lignes_historique gives indexes into historique_courant, and their order becomes the row
  // order; liste_annuler must therefore be set before the window is built.
  for (std::size_t i : lignes_historique(etat.liste_annuler == -1)) {
    const fiche_annulation& f = etat.historique_courant[i];
    m_listview1->addTopLevelItem(
        new QTreeWidgetItem({QString::fromStdString(f.libelle_annulation),
                             QString::fromStdString(f.action_annulation)}));
  }
}

void ListeAnnulation::afficher_compte(int nombre) {
  // "1 Operation", "3 Operations".
  m_label1->setText(QString::number(nombre) + texte_langue(nombre == 1 ? 970 : 281));
}

void ListeAnnulation::trouveritem(int ligne) {
  const int total = m_listview1->topLevelItemCount();
  // An out-of-range row leaves the selection, the count and the armed state as they were.
  if (ligne < 1 || ligne > total) return;
  for (int i = 0; i < total; ++i) m_listview1->topLevelItem(i)->setSelected(i < ligne);
  const int precedent = m_nombre_survole;
  m_nombre_survole = static_cast<std::int16_t>(ligne);
  // Keeps the row after the pointer in view. With 10 rows, going from 0 to 3 scrolls to index 3,
  // which is row 4; going back from 3 to 2 scrolls to index 0, which is row 1.
  if (precedent < ligne && ligne < total)
    m_listview1->scrollToItem(m_listview1->topLevelItem(ligne));  // row ligne + 1
  else if (precedent >= ligne && ligne > 1)
    m_listview1->scrollToItem(m_listview1->topLevelItem(ligne - 2));  // row ligne - 1
  afficher_compte(ligne);
  m_survol_arme = -1;
}

void ListeAnnulation::ListView1_ItemClick(int ligne) {
  if (m_survol_arme != -1) return;
  const int total = m_listview1->topLevelItemCount();
  if (ligne < 1 || ligne > total) return;
  EtatAnnulation& etat = etat_annulation();
  // The level count is saved, then moved before the engine runs. With 2 levels undone, a click on
  // row 3 of the undo list gives 5 and keeps 2 as the previous value; a redo of 3 from 5 gives 2.
  etat.niveaux_annules_avant = etat.niveaux_annules;
  if (etat.liste_annuler == -1) {
    // Taking the last row uses up everything listed, so this direction is switched off while the
    // opposite one becomes available.
    if (ligne == total) allumer_commande(true, false);
    etat.niveaux_annules = static_cast<std::int16_t>(etat.niveaux_annules + ligne);
    allumer_commande(false, true);
  } else {
    etat.niveaux_annules = static_cast<std::int16_t>(etat.niveaux_annules - ligne);
    allumer_commande(true, true);
    if (ligne == total) allumer_commande(false, false);
  }
  appeler_undo_physique(ligne);
  // Still valid after the close() inside appeler_undo_physique, because Qt defers the deletion of
  // a WA_DeleteOnClose widget.
  m_survol_arme = 0;
}

void ListeAnnulation::appeler_undo_physique(int nombre) {
  const EtatAnnulation& etat = etat_annulation();
  // Stays -1 when no engine is registered, which is not treated as a failure; only 0 is.
  std::int16_t resultat = -1;
  if (const auto& moteur = services_editeurs().undo_redo_physique)
    resultat = moteur(etat.liste_annuler == -1 ? 1 : 0, static_cast<std::int16_t>(nombre));
  etat_vues().resultat_regroupement = resultat;
  // The window closes, and its modal state is released, before the failure hook gets a chance to
  // run.
  close();
  if (resultat == 0) {
    if (const auto& fatal = crochets_modes().fermer_projet_sur_erreur) fatal();
  }
}

bool ListeAnnulation::eventFilter(QObject* objet, QEvent* evenement) {
  if (objet == m_listview1->viewport()) {
    switch (evenement->type()) {
      case QEvent::MouseMove: {
        const auto* souris = static_cast<QMouseEvent*>(evenement);
        // itemAt is null below the last row, in which case the highlight stays as it was. The
        // 0-based index becomes the 1-based row that trouveritem expects.
        if (QTreeWidgetItem* item = m_listview1->itemAt(souris->position().toPoint()))
          trouveritem(m_listview1->indexOfTopLevelItem(item) + 1);
        // Consuming the move keeps the view from applying its own selection handling over the
        // hovered rows.
        return true;
      }
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
        // The hover made the selection; a press changes nothing.
        return true;
      case QEvent::MouseButtonRelease: {
        const auto* souris = static_cast<QMouseEvent*>(evenement);
        // The click is taken on release, with the left button only, and for the row under the
        // pointer at that moment.
        if (souris->button() == Qt::LeftButton) {
          if (QTreeWidgetItem* item = m_listview1->itemAt(souris->position().toPoint()))
            ListView1_ItemClick(m_listview1->indexOfTopLevelItem(item) + 1);
        }
        return true;
      }
      default:
        break;
    }
  } else if (objet == m_listview1 && evenement->type() == QEvent::KeyPress) {
    // The key still goes on to the list. The click stays disarmed until the pointer moves over a
    // row again, which also rebuilds the selection from the top.
    if (touche_de_deplacement(static_cast<QKeyEvent*>(evenement)->key())) m_survol_arme = 0;
  }
  return QWidget::eventFilter(objet, evenement);
}

// A plain QWidget, unlike QDialog, has no Escape handling of its own.
void ListeAnnulation::keyPressEvent(QKeyEvent* evenement) {
  // Escape closes the list as its close box does: nothing is undone.
  if (evenement->key() == Qt::Key_Escape && evenement->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QWidget::keyPressEvent(evenement);
}

void ListeAnnulation::mouseMoveEvent(QMouseEvent* evenement) {
  // Moves over the window outside the rows blank panel 1 of the status bar; moves over the rows
  // are consumed by eventFilter.
  if (FenetrePrincipale* principale = menu_general()) {
    if (BarreEtat* barre = principale->controles().StatusBar1) barre->definir_texte_panneau(1, {});
  }
  QWidget::mouseMoveEvent(evenement);
}

void ListeAnnulation::closeEvent(QCloseEvent* evenement) {
  // A second close event skips the cleanup, so the modal state is released once.
  if (!m_fermee) {
    m_fermee = true;
    // Cleared here and not left to the destructor, since deletion comes later and a new list may
    // be requested in between.
    if (g_fenetre == this) g_fenetre = nullptr;
    m_listview1->clear();
    rendre_fenetre_modale(this, false);
  }
  evenement->accept();
}

ListeAnnulation* fenetre_liste_annulation() { return g_fenetre.data(); }

void afficher_undo_redo(bool annuler) {
  // Set before the window is created, because the constructor reads it to choose the rows.
  etat_annulation().liste_annuler = annuler ? -1 : 0;
  if (ListeAnnulation* ouverte = fenetre_liste_annulation()) {
    ouverte->raise();
    return;
  }
  // No owner is kept: the window registers itself in g_fenetre and is deleted when it closes.
  auto* fenetre = new ListeAnnulation;
  fenetre->show();
}

}  // namespace cassora
