// Dialog modality by hand, one level per open dialog (see fenetre_modale.h).
#include "app/fenetre_modale.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <vector>

#include "mainwindow/fenetre_principale.h"

namespace cassora {

namespace {

// A menu's command and the state it had when its window was disabled: a
// menu's command follows the menu widget when the menu is disabled or enabled
// with its window, whatever the command's own state was.
struct CommandeMenu {
  QPointer<QWidget> fenetre;  // the disabled window the menu belongs to
  QPointer<QAction> commande;
  bool active;
};

// One open modal dialog and the windows it disabled.
struct NiveauModal {
  const QObject* cle;                          // the dialog, by address (it may be gone)
  QPointer<QWidget> dialogue;                  // the dialog while it lives
  std::vector<QPointer<QWidget>> desactivees;  // what its opening disabled
  std::vector<CommandeMenu> menus;             // their menus' commands as they were
  QMetaObject::Connection surveillance;        // its destruction closes the level
};

// Innermost dialog last.
std::vector<NiveauModal>& pile_modale() {
  static std::vector<NiveauModal> pile;
  return pile;
}

bool est_ancetre(const QWidget* ancetre, const QWidget* fenetre) {
  for (const QWidget* p = fenetre->parentWidget(); p; p = p->parentWidget())
    if (p == ancetre) return true;
  return false;
}

// Disables `w` unless it is the dialog or holds it; a widget that holds the
// dialog is not disabled itself (the dialog would be too), its other children
// are. A widget disabled already (by its owner or by an open dialog) is left
// as it is and not remembered: closing the dialog must not enable it.
void desactiver_sauf(QWidget* w, const QWidget* dialogue, NiveauModal& niveau) {
  if (w == dialogue) return;
  if (!est_ancetre(w, dialogue)) {
    if (w->testAttribute(Qt::WA_ForceDisabled)) return;
    niveau.desactivees.emplace_back(w);
    QList<QMenu*> menus = w->findChildren<QMenu*>();
    if (auto* menu = qobject_cast<QMenu*>(w)) menus.append(menu);
    for (QMenu* menu : menus)
      niveau.menus.push_back({w, menu->menuAction(), menu->menuAction()->isEnabled()});
    w->setEnabled(false);
    return;
  }
  for (QObject* enfant : w->children())
    if (auto* widget = qobject_cast<QWidget*>(enfant)) desactiver_sauf(widget, dialogue, niveau);
}

bool tenue_par_un_autre_niveau(const QWidget* w) {
  for (const auto& niveau : pile_modale())
    for (const auto& d : niveau.desactivees)
      if (d == w) return true;
  return false;
}

// Drops the dialog's level and enables what it disabled, except the windows
// that an open dialog still holds.
void fermer_niveau(const QObject* cle) {
  auto& pile = pile_modale();
  const auto it =
      std::find_if(pile.begin(), pile.end(), [cle](const NiveauModal& n) { return n.cle == cle; });
  if (it == pile.end()) return;
  NiveauModal niveau = std::move(*it);
  pile.erase(it);
  QObject::disconnect(niveau.surveillance);
  std::vector<const QWidget*> reactivees;
  for (const auto& w : niveau.desactivees) {
    if (!w || tenue_par_un_autre_niveau(w)) continue;
    w->setEnabled(true);
    reactivees.push_back(w.data());
  }
  // Enabling a window enabled its menus' commands: each gets its own state back.
  for (const CommandeMenu& m : niveau.menus)
    if (m.commande && std::find(reactivees.begin(), reactivees.end(), m.fenetre.data()) !=
                          reactivees.end())
      m.commande->setEnabled(m.active);
}

// A shown window of the program that may own the dialog.
bool proprietaire_possible(const QWidget* w, const QWidget* dialogue) {
  return w && w != dialogue && w->isWindow() && w->isVisible() && !est_ancetre(dialogue, w);
}

}  // namespace

QWidget* proprietaire_dialogue(const QWidget* dialogue) {
  const auto& pile = pile_modale();
  for (auto it = pile.rbegin(); it != pile.rend(); ++it)
    if (proprietaire_possible(it->dialogue, dialogue)) return it->dialogue;
  if (QWidget* principale = menu_general(); proprietaire_possible(principale, dialogue))
    return principale;
  if (QWidget* active = QApplication::activeWindow(); proprietaire_possible(active, dialogue))
    return active;
  return nullptr;
}

namespace {

// The window manager keeps a window above the one it is transient for: the
// dialog is made transient for its owner before it is first shown. A dialog
// with a parent widget is tied to its parent's window by Qt itself.
void attacher_au_proprietaire(QWidget* dialogue) {
  if (dialogue->parentWidget()) return;
  QWidget* proprietaire = proprietaire_dialogue(dialogue);
  if (!proprietaire) return;
  dialogue->winId();  // the dialog's own window, made now
  if (QWindow* fenetre = dialogue->windowHandle())
    fenetre->setTransientParent(proprietaire->windowHandle());
}

}  // namespace

void rendre_fenetre_modale(QWidget* fenetre, bool on) {
  if (!fenetre) return;
  if (!on) {
    fermer_niveau(fenetre);
    return;
  }
  fermer_niveau(fenetre);  // a dialog made modal twice keeps one level
  // A dialog opening over another one is usable even if it existed, hidden,
  // when the other one disabled everything.
  for (auto& niveau : pile_modale())
    std::erase_if(niveau.desactivees,
                  [fenetre](const QPointer<QWidget>& w) { return w == fenetre; });
  fenetre->setEnabled(true);
  attacher_au_proprietaire(fenetre);

  NiveauModal niveau{fenetre, fenetre, {}, {}, {}};
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->parentWidget()) continue;  // reached through its parent
    const auto type = w->windowType();
    if (type == Qt::Popup || type == Qt::ToolTip) continue;
    desactiver_sauf(w, fenetre, niveau);
  }
  const QObject* cle = fenetre;
  niveau.surveillance =
      QObject::connect(fenetre, &QObject::destroyed, [cle] { fermer_niveau(cle); });
  pile_modale().push_back(std::move(niveau));
}

}  // namespace cassora
