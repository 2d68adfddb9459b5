// The link-state picker (see lien_texte.h).
#include "localmode/lien_texte.h"

#include <QButtonGroup>
#include <algorithm>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include "app/core/fiches_fenetres.h"
#include "app/core/preferences.h"
#include "app/core/textes.h"
#include "app/placement_fenetres.h"
#include "localmode/core/etat_local.h"
#include "localmode/core/styles_locaux.h"
#include "localmode/edition_locale.h"
#include "localmode/selection_locale.h"
#include "mainwindow/fenetre_principale.h"

namespace cassora {

namespace {

// Twips to pixels.
constexpr int px(int twips) { return twips / 15; }


// Link states by Option3 index: x4, Link, Active, Hover, Visited.
constexpr std::array<std::int16_t, 5> etats_options{etat_lien::tous, etat_lien::lien,
                                                     etat_lien::actif, etat_lien::survol,
                                                     etat_lien::visite};

QPointer<FenetreLienTexte>& instance() {
  static QPointer<FenetreLienTexte> fenetre;
  return fenetre;
}

}  // namespace

FenetreLienTexte::FenetreLienTexte(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("lientexte"));
  setAttribute(Qt::WA_DeleteOnClose);
  setAutoFillBackground(true);
  m_taille = QSize(px(1575), px(2175));
  setFixedSize(m_taille);

  picTitle = new QLabel(this);
  picTitle->setObjectName(QStringLiteral("picTitle"));
  picTitle->setAutoFillBackground(true);
  QPalette titre = picTitle->palette();
  titre.setColor(QPalette::Window, palette().color(QPalette::Active, QPalette::Highlight));
  picTitle->setPalette(titre);
  picTitle->setGeometry(0, 0, width(), px(225));
  picTitle->installEventFilter(this);

  for (int i = 0; i < 2; ++i) {
    PP[i] = new QLabel(QStringLiteral("\u00D7"), picTitle);
    PP[i]->setObjectName(QStringLiteral("PP(%1)").arg(i));
    PP[i]->setAlignment(Qt::AlignCenter);
    PP[i]->installEventFilter(this);
  }
  PP[1]->setGeometry(0, 0, px(255), px(225));
  PP[0]->setGeometry(px(1200), 0, px(255), px(225));

  auto* groupe1 = new QButtonGroup(this);
  Option1[0] = new QRadioButton(this);
  Option1[0]->setGeometry(px(120), px(320), px(735), px(255));
  Option1[1] = new QRadioButton(this);
  Option1[1]->setGeometry(px(120), px(560), px(1335), px(195));
  for (int i = 0; i < 2; ++i) {
    Option1[i]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
    groupe1->addButton(Option1[i], i);
  }
  connect(groupe1, &QButtonGroup::idToggled, this, [this](int id, bool coche) {
    if (coche) Option1_Click(id);
  });

  Command1 = new QPushButton(QStringLiteral("OK"), this);
  Command1->setObjectName(QStringLiteral("Command1"));
  Command1->setGeometry(px(960), px(300), px(450), px(250));
  connect(Command1, &QPushButton::clicked, this, [] { clore_session_locale(); });

  Frame1 = new QWidget(this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  Frame1->setGeometry(0, px(720), px(1455), px(1455));
  Picture1 = new QWidget(Frame1);
  Picture1->setObjectName(QStringLiteral("Picture1"));
  Picture1->setGeometry(px(120), px(150), px(1215), px(1215));
  auto* groupe3 = new QButtonGroup(this);
  for (int i = 0; i < 5; ++i) {
    Option3[i] = new QRadioButton(Picture1);
    Option3[i]->setObjectName(QStringLiteral("Option3(%1)").arg(i));
    // The whole width of their holder: "Visited" shows whole.
    Option3[i]->setGeometry(0, px(240 * i), Picture1->width(), px(255));
    groupe3->addButton(Option3[i], i);
  }
  connect(groupe3, &QButtonGroup::idToggled, this, [this](int id, bool coche) {
    if (coche) Option3_Click(id);
  });

  initialis();
}

FenetreLienTexte::~FenetreLienTexte() = default;

void FenetreLienTexte::initialis() {
  Option1[0]->setText(texte_langue(104));
  Option1[1]->setText(texte_langue(103));
  disposer_selon_textes();
  Option3[0]->setText(texte_langue(105));
  Option3[1]->setText(QStringLiteral("Link"));
  Option3[2]->setText(QStringLiteral("Active"));
  Option3[3]->setText(QStringLiteral("Hover"));
  Option3[4]->setText(QStringLiteral("Visited"));
  // Each choice with the effect of its click, even when already chosen.
  for (QRadioButton* option : {Option1[0], Option3[0]}) {
    const QSignalBlocker silence(option);
    option->setChecked(true);
  }
  Option1_Click(0);
  Option3_Click(0);
  EtatLocal& etat = etat_local();
  etat.table_etats_lien_locale.fill("0");
  vider_gabarit(etat);
}

void FenetreLienTexte::disposer_selon_textes() {
  // Designed 1575 twips wide; a language whose "Text" or "Link" needs more
  // widens the window, OK staying at its right edge.
  const int bord = px(120);
  const int ok = px(450);
  const int largeur = std::max({px(1575), bord + Option1[1]->sizeHint().width() + bord,
                                bord + Option1[0]->sizeHint().width() + px(60) + ok + bord});
  m_taille = QSize(largeur, px(2175));
  setFixedSize(m_taille);
  picTitle->setGeometry(0, 0, largeur, px(225));
  PP[0]->setGeometry(largeur - px(375), 0, px(255), px(225));
  Command1->setGeometry(largeur - bord - ok, px(300), ok, px(250));
  Option1[0]->setGeometry(px(120), px(320), Command1->x() - px(60) - px(120), px(255));
  Option1[1]->setGeometry(px(120), px(560), largeur - px(240), px(195));
  Frame1->setGeometry(0, px(720), largeur - px(120), px(1455));
}

void FenetreLienTexte::Option1_Click(int index) {
  const bool lien = index == 1;
  for (QRadioButton* option : Option3) option->setEnabled(lien);
  etat_local().mode_lien_local = lien ? -1 : 0;
  activer_appliquer_style();
  vider_gabarit(etat_local());
}

void FenetreLienTexte::Option3_Click(int index) {
  if (index >= 0 && index < 5) etat_local().etat_lien_local = etats_options[static_cast<std::size_t>(index)];
}

bool FenetreLienTexte::eventFilter(QObject* objet, QEvent* event) {
  if (objet == PP[0] || objet == PP[1]) {
    if (event->type() == QEvent::MouseButtonRelease) {
      clore_session_locale();
      return true;
    }
    return false;
  }
  if (objet == picTitle) {
    auto* souris = dynamic_cast<QMouseEvent*>(event);
    if (!souris) return false;
    if (event->type() == QEvent::MouseButtonPress && souris->button() == Qt::LeftButton) {
      m_prise = souris->position().toPoint();
      m_en_prise = true;
      return true;
    }
    if (event->type() == QEvent::MouseMove && m_en_prise && souris->buttons() == Qt::LeftButton) {
      move(pos() + souris->position().toPoint() - m_prise);
      return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) m_en_prise = false;
  }
  return false;
}

void FenetreLienTexte::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (size() != m_taille) resize(m_taille);
}

void FenetreLienTexte::closeEvent(QCloseEvent* event) {
  sauver_preferences();
  QWidget::closeEvent(event);
}

FenetreLienTexte* lien_texte() { return instance(); }

void afficher_lien_texte() {
  decharger_lien_texte();
  FenetrePrincipale* principale = menu_general();
  QWidget* parent = principale ? static_cast<QWidget*>(principale->controles().zone_mdi) : nullptr;
  auto* fenetre = new FenetreLienTexte(parent);
  if (!parent) fenetre->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
  instance() = fenetre;
  suivre_placement_fenetre(fenetre, nom_fenetre_index(index_fenetre::lientexte));
  placer_fenetre_enregistree(fenetre, index_fenetre::lientexte);
  fenetre->setFixedSize(fenetre->taille());
  fenetre->show();
  fenetre->raise();
}

void decharger_lien_texte() {
  if (FenetreLienTexte* fenetre = instance()) {
    instance() = nullptr;
    fenetre->close();
  }
}

void activer_option_texte(bool actif) {
  if (FenetreLienTexte* f = instance()) f->Option1[0]->setEnabled(actif);
}

void choisir_option_lien() {
  if (FenetreLienTexte* f = instance())
    if (!f->Option1[1]->isChecked()) f->Option1[1]->setChecked(true);
}

}  // namespace cassora
