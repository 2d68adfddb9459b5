// The layout of the style property editor at every resize: the width limit
// and the top band's neighbours, each value row on its list or its combo by
// the height, the decoration boxes and the colour row by the width, the size
// row's value label. The rules themselves are widget-free
// (editors/core/disposition_panneau.h); this file reads the widgets' sizes in
// twips and places them. Errors do not exist here: every step runs.
//
// The dock manager handles the resize first (its event filter runs before
// resizeEvent): title bar, rolled-up hold, band rules. The designed measures
// count from the window's top with the title bar (225 twips) included; the
// rows are placed inside contentsRect(), whose top is the bar's bottom, and
// the panel's inner height H is that rectangle's height plus the bar's.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QToolBar>

#include "app/core/fiches_fenetres.h"
#include "editors/core/disposition_panneau.h"
#include "editors/editeur_proprietes.h"
#include "editors/panneau_edition.h"
#include "mainwindow/etat_principal.h"
#include "mainwindow/fenetre_principale.h"
#include "mainwindow/redimension_outils.h"

namespace cassora {

namespace {

int px(double twips) { return twips_en_pixels(static_cast<std::int32_t>(arrondi_panneau(twips))); }
double tw(int pixels) { return pixels_en_twips(pixels); }

void placer(QWidget* w, double gauche, double haut, double largeur, double hauteur) {
  w->setGeometry(px(gauche), px(haut), std::max(0, px(largeur)), std::max(0, px(hauteur)));
}

void placer(QWidget* w, const Position& p) { w->move(px(p.gauche), px(p.haut)); }

// The top dock band's width in twips; 0 without the main window.
double largeur_bande_haute() {
  FenetrePrincipale* fenetre = menu_general();
  if (!fenetre || !fenetre->controles().Picturedebord[0]) return 0;
  return tw(fenetre->controles().Picturedebord[0]->width());
}

}  // namespace

void EditeurProprietes::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Form_Resize();
}

bool EditeurProprietes::eventFilter(QObject* objet, QEvent* event) {
  if (event->type() == QEvent::Resize) {
    if (objet == m_c.P1new) disposer_panneau_edition();
    else if (objet == m_c.P2new) P2new_Resize();
  }
  return QWidget::eventFilter(objet, event);
}

void EditeurProprietes::Form_Resize() {
  // A rolled-up panel is held at its record by the dock manager and not laid out.
  if (etat_fenetres().tableau_fenetres[index_fenetre::editionflottant].enroulee != 0) return;
  placer_rangee(m_c.P1new, 0, 225, tw(contentsRect().width()), 500);
  if (tw(width()) > largeur_maximale_panneau) magouille_de_non_depassement();
  colorer_listes_selon_etat();
  redim_les_picture();
}

void EditeurProprietes::placer_rangee(QWidget* rangee, double gauche, double haut, double largeur,
                                      double hauteur) {
  const QRect cr = contentsRect();
  rangee->setGeometry(cr.left() + px(gauche), cr.top() + px(haut - 225), std::max(0, px(largeur)),
                      std::max(0, px(hauteur)));
}

void EditeurProprietes::magouille_de_non_depassement() {
  // On a copy: the stores below are what changes the records (and they are
  // ignored while the dock manager applies placements).
  std::array<fiche_fenetre, nombre_fiches> fiches = etat_fenetres().tableau_fenetres;
  const LimiteLargeur limite = limiter_largeur(fiches, tw(x()), largeur_bande_haute());
  for (int i = 0; i < nombre_fiches; ++i)
    if (limite.fiches_changees[static_cast<std::size_t>(i)]) memoriser_fiche_fenetre(fiches[i]);
  if (!limite.deplacer) return;
  setGeometry(px(limite.gauche), y(), px(limite.largeur), height());
  if (limite.partager_bande) partager_bande_haute_deux_fenetres(this);
}

void EditeurProprietes::colorer_listes_selon_etat() {
  const QColor verrou = etat_principal().couleur_verrou.isValid()
                            ? etat_principal().couleur_verrou
                            : QApplication::palette().color(QPalette::Window);
  for (QListWidget* liste : m_c.ListView3) {
    QPalette palette = liste->palette();
    palette.setColor(QPalette::Base, liste->isEnabled() ? QColor(0xFF, 0xFF, 0xFF) : verrou);
    liste->setPalette(palette);
    liste->update();
  }
}

void EditeurProprietes::redim_les_picture() {
  const double H = tw(contentsRect().height()) + 225;
  const double W = tw(contentsRect().width());
  const RangeesPanneau r = rangees_par_hauteur(H);

  // Rows, each on its list or its combo.
  const std::array<std::pair<int, const RangeeValeur*>, 4> rangees = {
      std::pair{0, &r.famille}, {3, &r.taille}, {2, &r.graisse}, {1, &r.style}};
  for (const auto& [ligne, rangee] : rangees) {
    QWidget* conteneur = m_c.Picture1[static_cast<std::size_t>(ligne)];
    QListWidget* liste = m_c.ListView3[static_cast<std::size_t>(ligne)];
    QComboBox* combo = m_c.Combo1[static_cast<std::size_t>(ligne)];
    placer_rangee(conteneur, 0, rangee->haut, W, rangee->hauteur);
    liste->setVisible(!rangee->combo);
    combo->setVisible(rangee->combo);
    const double haut = ligne == 3 ? 350 : 0;
    const double retrait = ligne == 3 ? 430 : 80;
    placer(liste, 1100, haut, W - 1100, rangee->hauteur - retrait);
    placer(combo, 1100, haut, W - 1100, tw(combo->sizeHint().height()));
  }

  // The size fields on the size row's first line.
  placer(m_c.Text1[0], 1100, 0, 1000, 300);
  placer(m_c.Text1[1], 1100 + 1000 + 80, 0, 350, 300);
  placer(m_c.VScroll1, 1100 + 1000 + 80 + 350, 0, 230, 300);
  placer(m_c.Command1, 1100 + 1000 + 80 + 350 + 230 + 100, 0, 500, 300);
  m_c.Label1[3]->move(px(120), 0);
  autosizerlabel();

  placer_rangee(m_c.P2new, 0, H - 500, W, 500);
  placer_rangee(m_c.P1new, 0, 225, W, 500);

  for (int i = 0; i < 4; ++i) placer(m_c.Label1[static_cast<std::size_t>(i)], 120, 0, 1000, 255);
  placer(m_c.Label1[5], 120, 0, 400, 255);

  // The font-list button beside the family combo, or under the caption.
  m_c.Toolbar2->move(0, 0);
  if (r.famille.combo) {
    m_c.Picture2->move(px(1100), px(20));
    QComboBox* combo = m_c.Combo1[0];
    placer(combo, 1500, 20, W - 1500, tw(combo->sizeHint().height()));
  } else {
    m_c.Picture2->move(px(100), px(230));
  }
}

void EditeurProprietes::P2new_Resize() {
  const GrilleDecorations grille =
      grille_decorations(tw(contentsRect().width()), tw(m_c.P2new->width()));
  for (int i = 0; i < 5; ++i) {
    QCheckBox* boite = m_c.Check1[static_cast<std::size_t>(i)];
    boite->adjustSize();
    placer(boite, grille.cases[static_cast<std::size_t>(i)]);
  }
  if (grille.legende_large) placer(m_c.Label1[4], 120, 0, 1350, 255);
  ecarter_cases_decoration();
}

void EditeurProprietes::ecarter_cases_decoration() {
  // The boxes as their texts need them: "none", then a column of underline
  // and overline, then one of line-through and blink, each column as wide as
  // its widest box, on two rows that fit the strip. "none" goes under the
  // caption when one row cannot hold the caption and the three columns.
  QWidget* bande = m_c.P2new;
  const auto& c = m_c.Check1;
  const int ecart = 6;
  int hauteur = 0;
  for (QCheckBox* boite : c) hauteur = std::max(hauteur, boite->sizeHint().height());
  hauteur = std::min(hauteur, bande->height() / 2);
  const int rang2 = bande->height() - hauteur;
  const QLabel* legende = m_c.Label1[4];
  const bool legende_ici = legende->parentWidget() == bande && !legende->isHidden();
  const int gauche = legende_ici ? legende->x() : c[4]->x();
  const int apres_legende =
      legende_ici ? legende->x() + legende->fontMetrics().horizontalAdvance(legende->text()) + ecart
                  : gauche;
  const int aucune = c[4]->sizeHint().width();
  const int colonne1 = std::max(c[0]->sizeHint().width(), c[1]->sizeHint().width());
  const int colonne2 = std::max(c[2]->sizeHint().width(), c[3]->sizeHint().width());
  const bool une_rangee = apres_legende + aucune + ecart + colonne1 + ecart + colonne2 <= bande->width();
  int x;
  if (une_rangee) {
    c[4]->setGeometry(apres_legende, 0, aucune, hauteur);
    x = apres_legende + aucune + ecart;
  } else {
    c[4]->setGeometry(gauche, rang2, aucune, hauteur);
    x = std::max(apres_legende, gauche + aucune + ecart);
  }
  c[0]->setGeometry(x, 0, colonne1, hauteur);
  c[1]->setGeometry(x, rang2, colonne1, hauteur);
  x += colonne1 + ecart;
  c[2]->setGeometry(x, 0, colonne2, hauteur);
  c[3]->setGeometry(x, rang2, colonne2, hauteur);
}

void EditeurProprietes::autosizerlabel() {
  m_c.Label3->adjustSize();
  const QRect ok = m_c.Command1->geometry();
  const PlacementValeurTaille p = placer_valeur_taille(
      tw(ok.x() + ok.width()), tw(m_c.Label3->width()), tw(contentsRect().width()), tw(width()));
  placer(m_c.Label3, p.etiquette);
  for (QWidget* valeurs : {static_cast<QWidget*>(m_c.ListView3[3]),
                           static_cast<QWidget*>(m_c.Combo1[3])}) {
    QRect g = valeurs->geometry();
    g.setLeft(px(p.gauche_liste));
    g.setWidth(std::max(0, px(p.largeur_liste)));
    valeurs->setGeometry(g);
  }
}

void EditeurProprietes::disposer_ligne_couleur() {
  m_c.Toolbar1->move(0, 0);
  m_c.Label1[5]->move(px(120), 0);
  m_c.Label1[6]->resize(px(2000), m_c.Label1[6]->height());
  const LigneCouleur l = ligne_couleur(tw(m_c.P1new->width()), tw(m_c.Picture3->width()));
  placer(m_c.Picture3, l.barre_boutons);
  const Rectangle& t = l.nuance_texte;
  placer(m_c.Picture31, t.gauche, t.haut, t.largeur, t.hauteur);
  const Rectangle& f = l.nuance_fond;
  placer(m_c.Picture32, f.gauche, f.haut, f.largeur, f.hauteur);
  m_c.Label100[0]->adjustSize();
  placer(m_c.Label100[0], l.texte_couleur);
  m_c.Label1[6]->setText(QString::fromLatin1(l.texte_legende_fond.data(),
                                             static_cast<qsizetype>(l.texte_legende_fond.size())));
  placer(m_c.Label1[6], l.legende_fond);
  m_c.Label100[1]->adjustSize();
  placer(m_c.Label100[1], l.texte_fond);
  // The background caption and its value under it, each whole: both end at
  // the strip's right edge when their place would cut them, the value one
  // line below the caption.
  QLabel* legende = m_c.Label1[6];
  QLabel* valeur = m_c.Label100[1];
  legende->adjustSize();
  const int droite = m_c.P1new->width() - 2;
  const int gauche = std::min(legende->x(), droite - std::max(legende->width(), valeur->width()));
  legende->move(std::max(gauche, m_c.Picture32->geometry().right() + 4), legende->y());
  valeur->move(legende->x(), std::max(valeur->y(), legende->y() + legende->fontMetrics().height()));
}

}  // namespace cassora
