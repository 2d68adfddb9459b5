// Dialog modality by hand, one level per open dialog (see fenetre_modale.h).
#include "app/fenetre_modale.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace cassora {

namespace {

// One open modal dialog and the windows it disabled.
struct NiveauModal {
  const QObject* cle;                          // the dialog, by address (it may be gone)
  std::vector<QPointer<QWidget>> desactivees;  // what its opening disabled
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
// dialog is not disabled itself (the dialog would be too), its other children are.
void desactiver_sauf(QWidget* w, const QWidget* dialogue, std::vector<QPointer<QWidget>>& liste) {
  if (w == dialogue) return;
  if (!est_ancetre(w, dialogue)) {
    liste.emplace_back(w);
    w->setEnabled(false);
    return;
  }
  for (QObject* enfant : w->children())
    if (auto* widget = qobject_cast<QWidget*>(enfant)) desactiver_sauf(widget, dialogue, liste);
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
  for (const auto& w : niveau.desactivees)
    if (w && !tenue_par_un_autre_niveau(w)) w->setEnabled(true);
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

  NiveauModal niveau{fenetre, {}, {}};
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->parentWidget()) continue;  // reached through its parent
    const auto type = w->windowType();
    if (type == Qt::Popup || type == Qt::ToolTip) continue;
    desactiver_sauf(w, fenetre, niveau.desactivees);
  }
  const QObject* cle = fenetre;
  niveau.surveillance =
      QObject::connect(fenetre, &QObject::destroyed, [cle] { fermer_niveau(cle); });
  pile_modale().push_back(std::move(niveau));
}

}  // namespace cassora
