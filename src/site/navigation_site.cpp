// Path labels of the site window and preview navigation.
#include "site/navigation_site.h"

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QUrl>
#include <QWebEngineView>

#include "site/core/chemins_etiquettes.h"

namespace cassora {

namespace {

// 300 twips kept free at the strip's right edge.
constexpr int marge_droite_pixels = 20;

// Shows `texte` in the label, shortened to its last `composants`
// components when it does not fit the strip.
void montrer_chemin(QLabel* etiquette, const QString& texte, int composants, const QWidget* bande) {
  if (etiquette == nullptr) return;
  const QWidget* conteneur = bande ? bande : etiquette->parentWidget();
  const QMargins marges = etiquette->contentsMargins();
  const int bords = marges.left() + marges.right() + 2 * etiquette->margin();
  const QFontMetrics mesure = etiquette->fontMetrics();
  const auto largeur = [&](const QString& t) {
    return static_cast<double>(mesure.horizontalAdvance(QDir::toNativeSeparators(t)) + bords);
  };
  const double place =
      conteneur ? conteneur->contentsRect().width() - etiquette->x() - marge_droite_pixels
                : largeur(texte);
  etiquette->setText(
      QDir::toNativeSeparators(ajuster_chemin_etiquette(texte, composants, place, largeur)));
  etiquette->adjustSize();
}

}  // namespace

void afficher_chemins_site(QLabel* etiquette_dossier, QLabel* etiquette_page,
                           const QWidget* bande) {
  auto& chemins = etat_chemins_site().chemins_etiquettes;
  chemins = formes_absolues_chemins(chemins);
  montrer_chemin(etiquette_dossier, chemins[0], 2, bande);
  montrer_chemin(etiquette_page, chemins[1], 1, bande);
}

void naviguer_site(QWebEngineView* navigateur, const QString& chemin) {
  if (navigateur == nullptr || chemin.isEmpty()) return;
  navigateur->setUrl(QUrl::fromLocalFile(chemin));
}

bool naviguer_apercu(QWebEngineView* navigateur, const QString& chemin,
                     const std::function<bool()>& charger_copies_page) {
  if (navigateur != nullptr && !chemin.isEmpty()) {
    navigateur->setUrl(QUrl::fromLocalFile(chemin));
  }
  // One hourglass, however many navigations come before it is restored.
  if (QGuiApplication::overrideCursor() != nullptr) {
    QGuiApplication::changeOverrideCursor(Qt::WaitCursor);
  } else {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  }
  return charger_copies_page ? charger_copies_page() : true;
}

}  // namespace cassora
