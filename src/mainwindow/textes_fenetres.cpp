// Texts of the main window in the interface language, and the page pickers'
// drop-down widths (see the header).
#include "mainwindow/textes_fenetres.h"

#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QScreen>
#include <QToolBar>
#include <vector>

#include "app/core/textes.h"
#include "mainwindow/barre_etat.h"
#include "mainwindow/etat_principal.h"
#include "mainwindow/fenetre_principale.h"
#include "mainwindow/menus_principaux.h"

namespace cassora {

namespace {

constexpr int texte_sans_cadres = 466;  // "No HTML pages with frame"

// Tooltips of a toolbar's buttons from their text numbers (0: the tutorial
// button's literal).
void textes_barre(const BarreBoutons& barre, BarrePrincipale quelle) {
  const auto numeros = textes_boutons(quelle);
  for (std::size_t i = 0; i < numeros.size(); ++i) {
    QAction* bouton = barre.bouton(static_cast<int>(i) + 1);
    if (!bouton) continue;
    const QString texte = numeros[i] == 0 ? texte_bouton_tutoriel() : texte_langue(numeros[i]);
    bouton->setText(texte);
    bouton->setToolTip(texte);
  }
}

void ajuster_deroulant(QComboBox* combo) {
  if (!combo) return;
  const QFontMetrics mesure(combo->view()->font());
  std::vector<std::int32_t> largeurs;
  largeurs.reserve(static_cast<std::size_t>(combo->count()));
  for (int i = 0; i < combo->count(); ++i)
    largeurs.push_back(mesure.horizontalAdvance(combo->itemText(i)));
  const QScreen* ecran = combo->screen();
  const std::int32_t largeur_ecran = ecran ? ecran->geometry().width() : 0;
  if (const auto largeur = largeur_deroulant(largeurs, combo->width(), largeur_ecran))
    combo->view()->setMinimumWidth(*largeur);
}

}  // namespace

void textes_fenetre_principale() {
  FenetrePrincipale* fenetre = menu_general();
  if (!fenetre) return;
  ControlesMenuGeneral& c = fenetre->controles();

  for (const ElementMenu& e : elements_menu_principal()) {
    if (e.numero_texte == 0) continue;
    if (QAction* action = fenetre->action_nommee(QString::fromUtf16(e.nom)))
      action->setText(texte_langue(e.numero_texte));
  }
  c.selectionTout->setEnabled(false);
  fenetre->setWindowTitle(texte_fixe(id_fixe::nom_programme));

  // The mode tabs: a button group, one pressed at a time; flat buttons.
  c.groupe_onglets->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
  for (QAction* onglet : c.Toolbar_tabstrip.boutons) {
    onglet->setCheckable(true);
    c.groupe_onglets->addAction(onglet);
  }
  c.Toolbar_tabstrip.bouton(4)->setVisible(true);
  textes_barre(c.Toolbar_tabstrip, BarrePrincipale::tabstrip);

  textes_barre(c.Toolbar_des_menus, BarrePrincipale::des_menus);
  c.Toolbar_des_menus.bouton(5)->setChecked(etat_principal().tutoriel_actif);
  textes_barre(c.Toolbar_resultat, BarrePrincipale::resultat);

  c.Combo2->setToolTip(texte_langue(158));
  c.Combo3->setToolTip(texte_langue(157));
  // The frames picker's "No HTML pages with frame", in whatever language it
  // was written.
  if (c.Combo3 && c.Combo3->currentIndex() < 0) {
    for (int langue = langue_francais; langue <= langue_espagnol; ++langue)
      if (c.Combo3->currentText() == texte_fixe(langue * 1000 + texte_sans_cadres))
        c.Combo3->setEditText(texte_langue(texte_sans_cadres));
  }
  if (c.StatusBar1) c.StatusBar1->traduire_panneaux();

  dimensionner_porte_barres(fenetre->bandeau());
  fenetre->appliquer_bandeau();
}

void ajuster_deroulant_combo2() {
  if (FenetrePrincipale* fenetre = menu_general()) ajuster_deroulant(fenetre->controles().Combo2);
}

void ajuster_deroulant_combo3() {
  if (FenetrePrincipale* fenetre = menu_general()) ajuster_deroulant(fenetre->controles().Combo3);
}

}  // namespace cassora
