// Windows and their saved records (see placement_fenetres.h).
#include "app/placement_fenetres.h"

#include <QPointer>
#include <QWidget>

namespace cassora {

namespace {

// Carries window placements both ways between saved records in twips and live widgets in pixels. A
// record is applied by placer_fenetre_enregistree through deplacer; the reverse reading is
// placement_de_fenetre, which the function registered by suivre_placement_fenetre runs on each
// call. That registration holds its widget weakly and is withdrawn by its token when the widget is
// destroyed.
void deplacer(QWidget* fenetre, const fiche_fenetre& f) {
  fenetre->move(twips_en_pixels(f.gauche), twips_en_pixels(f.haut));
  fenetre->resize(twips_en_pixels(f.largeur), twips_en_pixels(f.hauteur));
}

}  // namespace

void placer_fenetre_enregistree(QWidget* fenetre, int index) {
  if (!fenetre || index < 0 || index >= nombre_fiches) return;
  const fiche_fenetre f = etat_fenetres().tableau_fenetres[index];
  if (index == index_fenetre::treeviewflottant) {
    if (f.agrandie == 1) {
      fenetre->setWindowState((fenetre->windowState() & ~Qt::WindowMinimized) |
                              Qt::WindowMaximized);
      // The record's position and size go unused here: deplacer runs only on the path to the
      // normal state.
      return;
    }
    fenetre->setWindowState(fenetre->windowState() &
                            ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
    deplacer(fenetre, f);
  } else if (index >= index_fenetre::picolor) {
    deplacer(fenetre, f);
  }
}

PlacementVivante placement_de_fenetre(const QWidget* fenetre) {
  PlacementVivante p;
  if (!fenetre) return p;
  p.visible = fenetre->isVisible();
  p.minimisee = fenetre->isMinimized();
  p.agrandie = fenetre->isMaximized();
  p.gauche = pixels_en_twips(fenetre->x());
  p.haut = pixels_en_twips(fenetre->y());
  p.largeur = pixels_en_twips(fenetre->width());
  p.hauteur = pixels_en_twips(fenetre->height());
  return p;
}

void suivre_placement_fenetre(QWidget* fenetre, const QString& nom_fenetre,
                              std::function<bool()> parquee) {
  if (!fenetre) return;
  QPointer<QWidget> garde(fenetre);
  // The guard reads as null once the widget is gone, and placement_de_fenetre then gives a default
  // placement.
  const int jeton = inscrire_fenetre_vivante(nom_fenetre, [garde, parquee] {
    PlacementVivante p = placement_de_fenetre(garde);
    p.parquee = parquee && parquee();
    return p;
  });
  QObject::connect(fenetre, &QObject::destroyed, [jeton] { retirer_fenetre_vivante(jeton); });
}

}  // namespace cassora
