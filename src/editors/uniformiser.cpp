// The standardise dialog: load, common values, apply, undo entry, layout and
// close (see uniformiser.h). The pickers are in choix_valeurs_uniformiser.cpp.
#include "editors/uniformiser.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>

#include "app/core/fiches_fenetres.h"
#include "app/core/preferences.h"
#include "app/core/textes.h"
#include "app/fenetre_modale.h"
#include "app/mesure_textes.h"
#include "app/placement_fenetres.h"
#include "editors/core/annulation.h"
#include "mainwindow/activation_commandes.h"
#include "mainwindow/crochets_modes.h"
#include "mainwindow/etat_principal.h"
#include "mainwindow/fenetre_principale.h"
#include "site/core/analyse_programme.h"
#include "site/core/pages.h"
#include "styles/feuille_de_style.h"
#include "styles/valeurs_css.h"
#include "views/core/etat_vues.h"
#include "views/services_vues.h"

namespace cassora {

namespace {

// Set by the constructor and cleared by the destructor. As a QPointer it also goes null by itself
// when the widget dies, so the functions reading it never reach a deleted dialog.
QPointer<Fusion> instance;

// The layout figures are in twips (1440 to the inch) while Qt places widgets in pixels. A pixel is
// coarser than a twip, so going to pixels and back can lose a few twips.
int px(int twips) { return twips_en_pixels(twips); }
int twips(int pixels) { return pixels_en_twips(pixels); }

// String-table texts of the dialog (with the language offset).
constexpr int texte_titre = 199;
constexpr int texte_action = 203;
constexpr int texte_onglet_texte = 104;
constexpr int texte_onglet_lien = 103;
constexpr int texte_valeur = 106;
constexpr int texte_ok = 114;
constexpr int texte_annuler = 509;
constexpr int texte_portee = 975;  // "OK gives these values to every style of the site, ..."

// The options' captions, the same in every language.
constexpr std::array<const char*, 7> legendes_options = {
    "color", "background-color", "font-family", "font-size", "font-weight", "font-style", "text-decoration"};
// The options from top to bottom: the rows of the value labels.
constexpr std::array<int, 7> ordre_lignes = {0, 4, 5, 6, 2, 3, 1};
// Top of the first row inside the property panel and the row pitch, twips.
constexpr int haut_premiere_ligne = 118;
// Row r starts at 118 + r * 240: background-color, option 1, stands on row 6 and so at 1558 twips.
constexpr int pas_ligne = 240;

// Inverse of ordre_lignes: option 4 (font-weight) gives row 1, option 1 gives row 6. A number
// missing from the table gives 7, one past the last row.
int ligne_de_option(int option) {
  return static_cast<int>(std::find(ordre_lignes.begin(), ordre_lignes.end(), option) - ordre_lignes.begin());
}

// A value as the user reads it (non-ASCII characters are held as CSS escapes).
QString texte_qt(const std::string& valeur) { return texte_valeur_css(valeur); }

}  // namespace

Fusion* fenetre_fusion() { return instance.data(); }

// One callback shared by the whole program, returned by reference so that assigning to the result
// installs it. It starts empty, and calling an empty std::function throws, so test it first.
std::function<void(const QString&)>& Fusion::message_systeme() {
  static std::function<void(const QString&)> message;
  return message;
}

// The controls must exist before charger, which fills, measures and places them. WA_DeleteOnClose
// makes each dialog serve once: closing destroys it and the next opening builds another.
Fusion::Fusion()
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(QStringLiteral("fusion"));
  setAttribute(Qt::WA_DeleteOnClose);
  setMouseTracking(true);
  instance = this;
  creer_controles();
  suivre_placement_fenetre(this, QStringLiteral("fusion"));
  charger();
}

Fusion::~Fusion() {
  // Destroyed without its close (the program ends): the windows it disabled
  // are given back all the same.
  if (!m_fermee) rendre_fenetre_modale(this, false);
  // Compared first so that a pointer already moved on to another dialog is left alone. Clearing it
  // here hides this object from callers before the base class is taken down.
  if (instance == this) instance = nullptr;
}

// Creates the widgets and connects them, mostly without texts or positions: charger gives the
// texts, misenplace and calculer_sup_position the geometry. Each widget has a parent, so Qt
// deletes it with the dialog.
void Fusion::creer_controles() {
  auto nommer = [](QWidget* w, const QString& nom) { w->setObjectName(nom); };

  m_c.TabStrip1 = new QTabBar(this);
  nommer(m_c.TabStrip1, QStringLiteral("TabStrip1"));
  m_c.TabStrip1->addTab(QString());
  m_c.TabStrip1->addTab(QString());
  m_c.TabStrip1->setDrawBase(true);

  m_c.Picture5 = new QWidget(this);
  nommer(m_c.Picture5, QStringLiteral("Picture5"));
  for (int i = 0; i < 7; ++i) {
    m_c.Option1[i] = new QRadioButton(m_c.Picture5);
    nommer(m_c.Option1[i], QStringLiteral("Option1(%1)").arg(i));
  }
  for (int i = 0; i < 2; ++i) {
    m_c.Picture3[i] = new QWidget(m_c.Picture5);
    nommer(m_c.Picture3[i], QStringLiteral("Picture3(%1)").arg(i));
  }
  for (int i = 0; i < nombre_etiquettes_fusion; ++i) {
    QWidget* parent = m_c.Picture5;
    // Labels 0 and 4 to 6 belong to the first tab's panel, 7 and above to the second tab's. Labels
    // 1 to 3 stay directly on Picture5 and so remain visible whichever tab is chosen.
    if (i == 0 || (i >= 4 && i <= 6)) parent = m_c.Picture3[0];
    if (i >= 7) parent = m_c.Picture3[1];
    m_c.Label1[i] = new QLabel(parent);
    nommer(m_c.Label1[i], QStringLiteral("Label1(%1)").arg(i));
    // Left to itself QLabel guesses whether a text is rich text; a style value must be shown
    // literally.
    m_c.Label1[i]->setTextFormat(Qt::PlainText);
  }

  m_c.Picture1 = new QWidget(this);
  nommer(m_c.Picture1, QStringLiteral("Picture1"));
  m_c.Label2 = new QLabel(m_c.Picture1);
  nommer(m_c.Label2, QStringLiteral("Label2"));

  m_c.Frame1 = new QGroupBox(this);
  nommer(m_c.Frame1, QStringLiteral("Frame1"));
  m_c.ListView1 = new QTreeWidget(m_c.Frame1);
  nommer(m_c.ListView1, QStringLiteral("ListView1"));

  m_c.Picture2 = new QWidget(m_c.Frame1);
  nommer(m_c.Picture2, QStringLiteral("Picture2"));
  for (int i = 0; i < 2; ++i) {
    m_c.Text1[i] = new QLineEdit(m_c.Picture2);
    nommer(m_c.Text1[i], QStringLiteral("Text1(%1)").arg(i));
  }
  m_c.Text1[1]->setReadOnly(true);
  m_c.Text1[1]->setText(QStringLiteral("mm"));
  m_c.VScroll1 = new QScrollBar(Qt::Vertical, m_c.Picture2);
  nommer(m_c.VScroll1, QStringLiteral("VScroll1"));
  // Range and start value are set before the signals are connected below, so neither runs
  // VScroll1_Change.
  m_c.VScroll1->setRange(0, 8);
  m_c.VScroll1->setValue(4);  // "mm"
  m_c.Command3 = new QPushButton(QStringLiteral("OK"), m_c.Picture2);
  nommer(m_c.Command3, QStringLiteral("Command3"));
  // "NULL" is a marker, not a text for the user: it stands until charger has emptied the number
  // box, and is then cleared.
  m_c.Label3 = new QLabel(QStringLiteral("NULL"), m_c.Picture2);
  nommer(m_c.Label3, QStringLiteral("Label3"));
  m_c.Label3->setTextFormat(Qt::PlainText);
  m_c.ListView2 = new QTreeWidget(m_c.Picture2);
  nommer(m_c.ListView2, QStringLiteral("ListView2"));

  m_c.P2new = new QWidget(m_c.Frame1);
  nommer(m_c.P2new, QStringLiteral("P2new"));
  for (int i = 0; i < 5; ++i) {
    m_c.Check1[i] = new QCheckBox(QString::fromLatin1(mots_decoration[i].data(),
                                                      static_cast<qsizetype>(mots_decoration[i].size())),
                                  m_c.P2new);
    nommer(m_c.Check1[i], QStringLiteral("Check1(%1)").arg(i));
    m_c.Check1[i]->setGeometry(px(100), px(100 + i * 300), px(1600), px(285));
  }

  m_c.Command1 = new QPushButton(this);
  nommer(m_c.Command1, QStringLiteral("Command1"));
  m_c.Command2 = new QPushButton(this);
  nommer(m_c.Command2, QStringLiteral("Command2"));
  m_c.Label4 = new QLabel(this);
  nommer(m_c.Label4, QStringLiteral("Label4"));
  m_c.Label4->setTextFormat(Qt::PlainText);
  m_c.Label4->setWordWrap(true);

  for (QTreeWidget* liste : {m_c.ListView1, m_c.ListView2}) {
    liste->setColumnCount(1);
    liste->setHeaderHidden(true);
    liste->setRootIsDecorated(false);
    liste->setSelectionMode(QAbstractItemView::SingleSelection);
    liste->setEditTriggers(QAbstractItemView::NoEditTriggers);
  }

  // clicked comes from a click and not from setChecked, so code may tick an option or a box
  // without running its handler.
  for (int i = 0; i < 7; ++i)
    connect(m_c.Option1[i], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
  connect(m_c.ListView1, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* entree) { ListView1_ItemClick(entree); });
  connect(m_c.ListView2, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* entree) { ListView2_ItemClick(entree); });
  // Unlike clicked, textChanged and valueChanged also fire when the program changes the content,
  // so code that writes to these controls runs the handlers too.
  for (int i = 0; i < 2; ++i)
    connect(m_c.Text1[i], &QLineEdit::textChanged, this, [this, i] { Text1_Change(i); });
  connect(m_c.VScroll1, &QScrollBar::valueChanged, this, [this] { VScroll1_Change(); });
  connect(m_c.Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
  for (int i = 0; i < 5; ++i)
    connect(m_c.Check1[i], &QCheckBox::clicked, this, [this, i] { Check1_Click(i); });
  connect(m_c.Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  // Cancel only closes: the choices live in m_valeurs and reach the styles through Command1_Click
  // alone. close() passes through closeEvent, like the title bar's button.
  connect(m_c.Command2, &QPushButton::clicked, this, [this] { close(); });
}

// ---- Load ---------------------------------------------------------------------

void Fusion::charger() {
  // The size picker starts afresh.
  m_dernier_nombre_valide.clear();
  m_taille_modifiee = false;

  m_c.TabStrip1->move(px(100), 0);
  m_c.TabStrip1->setCurrentIndex(0);
  // The two panels occupy the same place, one for each tab; the visible one must agree with the
  // current tab, here tab 0.
  m_c.Picture3[0]->show();
  m_c.Picture3[1]->hide();
  // Connected only now: selecting tab 1 at load is no tab switch.
  connect(m_c.TabStrip1, &QTabBar::currentChanged, this, [this] { TabStrip1_Click(); });

  // Disables the other windows until the matching call with false, made by fermer_fenetre or,
  // failing that, by the destructor. Without that second call the program would stay blocked.
  rendre_fenetre_modale(this, true);

  // The texts come before misenplace, which measures tabs, options and buttons to find their
  // widths.
  m_c.Command2->setText(texte_langue(texte_annuler));
  m_c.Command1->setText(texte_langue(texte_ok));
  setWindowTitle(texte_langue(texte_titre));
  m_c.Label4->setText(texte_langue(texte_portee));
  for (int i = 0; i < 7; ++i) m_c.Option1[i]->setText(QString::fromLatin1(legendes_options[i]));
  m_c.TabStrip1->setTabText(0, texte_langue(texte_onglet_texte));
  m_c.TabStrip1->setTabText(1, texte_langue(texte_onglet_lien));

  // Emptied while Label3 still reads "NULL": no change of the size picker.
  m_c.Text1[0]->clear();
  m_c.Label3->clear();

  m_c.Picture1->setGeometry(px(1920), px(0), px(2000), px(250));
  m_c.Label2->move(0, px(60));
  m_c.Label2->setText(texte_langue(texte_valeur));
  m_c.Label2->adjustSize();

  // Gives all values a defined content before the size picker is filled and the window placed; the
  // analysis below then replaces every one of them.
  for (int i = 0; i < nombre_etiquettes_fusion; ++i) definir_valeur(i, std::string(valeur_non_commune));
  remplir_taille();

  placer_fenetre_enregistree(this, index_fenetre::fusion);
  analyser_caracteres_communs_remplir_les_labels();

  // The three pickers share one rectangle of the frame. They start hidden, since no option is
  // selected yet.
  m_c.ListView1->hide();
  m_c.Picture2->hide();
  m_c.P2new->hide();
  misenplace();
}

// Keeps the stored value and its label in step. m_valeurs holds the raw CSS text, which is what
// gets applied; the label shows a readable form. An index out of range is ignored. The columns are
// not widened here: a caller that needs this runs calculer_sup_position afterwards.
void Fusion::definir_valeur(int n, const std::string& valeur) {
  if (n < 0 || n >= nombre_etiquettes_fusion) return;
  m_valeurs[static_cast<std::size_t>(n)] = valeur;
  QLabel* label = m_c.Label1[static_cast<std::size_t>(n)];
  label->setText(texte_qt(valeur));
  label->adjustSize();
}

// Overwrites every value with what the styles have in common, so choices made in the dialog before
// the call are lost.
void Fusion::analyser_caracteres_communs_remplir_les_labels() {
  const EtiquettesFusion communs = analyser_caracteres_communs();
  for (int i = 0; i < nombre_etiquettes_fusion; ++i) definir_valeur(i, communs[static_cast<std::size_t>(i)]);
  calculer_sup_position();
}

// ---- Layout -------------------------------------------------------------------

void Fusion::misenplace() {
  m_c.Picture5->move(px(140), px(365));
  m_c.Picture5->setFixedHeight(px(1815));
  // Keeps the property panel in front should the tab bar reach below 365 twips.
  m_c.Picture5->raise();
  m_c.TabStrip1->move(px(100), px(30));
  m_c.TabStrip1->setFixedHeight(std::min(m_c.TabStrip1->sizeHint().height(), px(2200)));
  // The value column starts at 1900 twips, its "Value" heading level with
  // the tabs: where the tabs' texts need more room, the column moves right.
  // The tabs take their texts' width (not the bar's), and so do the options.
  m_c.TabStrip1->setExpanding(false);
  // Valid only once the tabs have their texts and no longer expand; otherwise the last tab would
  // end where the bar does.
  const QRect dernier_onglet = m_c.TabStrip1->tabRect(m_c.TabStrip1->count() - 1);
  // Shift of the value column, never negative. Tabs ending at 2000 twips ask for 2000 + 100 - 1920
  // = 180; an option 1900 wide asks for 100 + 1900 + 50 - 1900 = 150; the larger, 180, moves the
  // whole column.
  int decalage = std::max(0, m_c.TabStrip1->x() + dernier_onglet.right() + 1 + px(100) - px(1920));
  for (QRadioButton* option : m_c.Option1)
    decalage = std::max(decalage, px(100) + option->sizeHint().width() + px(50) - px(1900));
  m_c.Picture1->move(px(1920) + decalage, m_c.Picture1->y());
  for (int option = 0; option < 7; ++option) {
    const int ligne = ligne_de_option(option);
    m_c.Option1[option]->setGeometry(px(100), px(haut_premiere_ligne + ligne * pas_ligne),
                                     px(1750) + decalage, px(pas_ligne));
  }
  for (QWidget* panneau : m_c.Picture3) {
    panneau->move(px(1900) + decalage, px(haut_premiere_ligne));
    // Four rows exactly, 960 twips: a taller panel would cover the font-family, font-size and
    // background-color values, which lie below it on Picture5.
    panneau->setFixedHeight(px(4 * pas_ligne));
  }
  // Inside the tab panels: the rows color, font-weight, font-style,
  // text-decoration.
  const std::array<int, 4> texte = {etiquette::couleur_texte, etiquette::gras_texte,
                                    etiquette::italique_texte, etiquette::decoration_texte};
  const std::array<int, 4> lien = {etiquette::couleur_lien, etiquette::gras_lien, etiquette::italique_lien,
                                   etiquette::decoration_lien};
  for (int k = 0; k < 4; ++k) {
    // Measured inside the panel, which itself starts at the first row. The labels placed directly
    // on Picture5 add that offset: font-family, row 4, stands at 118 + 960 + 30 = 1108.
    const int haut = px(k * pas_ligne + 30);
    m_c.Label1[static_cast<std::size_t>(texte[k])]->move(0, haut);
    m_c.Label1[static_cast<std::size_t>(lien[k])]->move(0, haut);
  }
  for (int n : {etiquette::police, etiquette::taille, etiquette::fond}) {
    const int ligne = ligne_de_option(n);
    m_c.Label1[static_cast<std::size_t>(n)]->move(px(1900) + decalage,
                                                  px(haut_premiere_ligne + ligne * pas_ligne + 30));
  }
  m_c.Picture3[m_c.TabStrip1->currentIndex() == 0 ? 0 : 1]->raise();
  calculer_sup_position();
}

// Works from left to right: value column, frame, buttons, then the dialog's size. It reads the
// position of Picture1, so misenplace calls it last. With a widest label of 1400 twips and
// Picture1 at 1920, w is 1500, the frame starts at 1920 + 1500 + 150 = 3570 and the client width
// is 5720.
void Fusion::calculer_sup_position() {
  int largeur = twips(m_c.Label2->sizeHint().width());
  for (QLabel* label : m_c.Label1) largeur = std::max(largeur, twips(label->sizeHint().width()));
  // The cap stops a long value, such as a list of fonts, from stretching the dialog without limit;
  // what exceeds it is cut off by the panel.
  const int w = std::min(largeur + 100, 6000);
  for (QWidget* panneau : m_c.Picture3) panneau->setFixedWidth(px(w + 5));

  constexpr int haut_cadre = 50;
  constexpr int hauteur_cadre = 2500;
  constexpr int largeur_cadre = 2000;
  const int gauche_cadre = twips(m_c.Picture1->x()) + twips(m_c.Label1[0]->x()) + w + 150;
  m_c.Frame1->setGeometry(px(gauche_cadre), px(haut_cadre), px(largeur_cadre), px(hauteur_cadre));
  m_c.TabStrip1->setFixedWidth(px(gauche_cadre - 120));
  m_c.Picture5->setFixedWidth(px(gauche_cadre - 198));

  const int largeur_client = gauche_cadre + largeur_cadre + 150;
  // OK and Cancel under the frame, each at least as wide as its text.
  const auto largeur_bouton = [](const QPushButton* bouton) {
    return std::max(px(950), largeur_texte_bouton(bouton));
  };
  const int haut_boutons = px(haut_cadre + hauteur_cadre + 40);
  m_c.Command1->setGeometry(px(gauche_cadre), haut_boutons, largeur_bouton(m_c.Command1), px(300));
  // QRect::right() is the last pixel inside, left + width - 1, hence the + 1: a button at 100 and
  // 60 wide gives 159, and its free edge is 160.
  m_c.Command2->setGeometry(m_c.Command1->geometry().right() + 1 + px(100), haut_boutons,
                            largeur_bouton(m_c.Command2), px(300));
  // Long button texts can reach past the frame; the dialog then follows the Cancel button.
  const int largeur_dialogue =
      std::max(px(largeur_client), m_c.Command2->geometry().right() + 1 + px(150));
  // Under the buttons, across the dialog: OK changes every style, whatever
  // rows are ticked in the styles list. The dialog ends under it.
  const int largeur_note = largeur_dialogue - px(280);
  const int haut_note = m_c.Command1->geometry().bottom() + 1 + px(80);
  // The note wraps, so its height depends on its width and can be asked for only once the dialog's
  // width is settled.
  m_c.Label4->setGeometry(px(140), haut_note, largeur_note, m_c.Label4->heightForWidth(largeur_note));
  setFixedSize(largeur_dialogue, m_c.Label4->geometry().bottom() + 1 + px(100));

  // Inside the frame.
  const QRect zone(px(80), px(180), px(largeur_cadre - 160), px(hauteur_cadre - 260));
  m_c.ListView1->setGeometry(zone);
  m_c.ListView1->setColumnWidth(0, px(1500));
  m_c.Picture2->setGeometry(zone);
  m_c.P2new->setGeometry(zone);
  // The unit box shows its widest unit whole, against the spinner; the
  // number box gives up what the unit box needs beyond its design.
  int largeur_unite = px(350);
  for (std::string_view unite : unites_taille) {
    const QString texte = QString::fromLatin1(unite.data(), static_cast<qsizetype>(unite.size()));
    largeur_unite = std::max(largeur_unite, largeur_texte_saisie(m_c.Text1[1], texte));
  }
  // The unit box ends at the spinner, 1530. At 350 wide it starts at 1180 and the number box keeps
  // its 1000; at 450 it starts at 1080 and the number box shrinks to 900.
  const int gauche_unite = px(1530) - largeur_unite;
  m_c.Text1[0]->setGeometry(px(100), px(100), std::min(px(1000), gauche_unite - px(80) - px(100)),
                            px(300));
  m_c.Text1[1]->setGeometry(gauche_unite, px(100), largeur_unite, px(300));
  m_c.VScroll1->setGeometry(px(1530), px(100), px(230), px(300));
  m_c.Command3->setGeometry(px(1270), px(500), px(500), px(300));
  m_c.Label3->move(px(120), px(530));
  m_c.Label3->resize(px(1100), px(240));
  m_c.ListView2->setGeometry(px(120), px(900), px(1680), px(1220));
  m_c.ListView2->setColumnWidth(0, px(800));
}

// ---- OK and the change ---------------------------------------------------------

void Fusion::Command1_Click() {
  // A size still being entered is taken over first, so that it is part of the change. When that
  // fails, nothing is applied and the dialog stays open.
  if (!prendre_taille_en_attente()) return;
  procedure_fusion_partielle();
  close();
}

void Fusion::procedure_fusion_partielle() {
  EtiquettesFusion etiquettes;
  std::copy(m_valeurs.begin(), m_valeurs.end(), etiquettes.begin());
  const std::int32_t emplacement = fusion_partielle_styles(etiquettes);
  // Nothing chosen, or nothing the styles do not already have: nothing at
  // all happens.
  if (emplacement == 0) return;

  // Stacked before the views are regrouped below, so the entry records the page, the list
  // criterion and the selected row as they were when OK was pressed.
  redo_undo_special_fusion(emplacement);

  const EtatProjet& projet = etat_projet();
  // Without a working folder no sheet is written, but the project still counts as modified and the
  // views are still refreshed. The paths are held as bytes in the file system's encoding, hence
  // decodeName.
  if (!projet.dossier_travail.empty())
    ecrire_feuille_de_style(etat_styles(), etat_familles(), FormeFeuille::apercu,
                            QFile::decodeName(QByteArray::fromStdString(projet.dossier_travail)),
                            QFile::decodeName(QByteArray::fromStdString(projet.nom_dossier_css)));
  etat_projet().projet_modifie = true;
  QCoreApplication::processEvents();

  // An empty hook tests false and its step is passed over; the same holds for the regrouping
  // below.
  if (const auto& reconstruire = crochets_modes().reconstruire_feuille_dynamique) reconstruire(-1);
  QCoreApplication::processEvents();

  // The outcome is kept for the views; a failed regrouping is not acted on here.
  if (const auto& regrouper = services_vues().regrouper_et_rafraichir_styles)
    etat_vues().resultat_regroupement = regrouper(-1, -1, 0);
  QCoreApplication::processEvents();
}

void Fusion::redo_undo_special_fusion(std::int32_t emplacement) {
  // Stays empty when no row of the styles list is selected; the undo entry is stacked all the
  // same.
  std::string etiquette_ligne;
  if (QTreeWidgetItem* ligne = ligne_styles_selectionnee())
    etiquette_ligne = ligne->data(0, role_tag_ligne).toString().toStdString();
  empiler_annulation(fiche_annulation_fusion(emplacement, texte_langue(texte_action).toStdString(),
                                             etat_principal().page_courante.toStdString(),
                                             etat_vues().critere_liste, std::move(etiquette_ligne)),
                     mode::liste);

  // Undo on, Redo off.
  if (FenetrePrincipale* principale = menu_general()) {
    ControlesMenuGeneral& c = principale->controles();
    for (QAction* commande : {c.Toolbar_des_menus.bouton(2), c.edission[0]})
      if (commande) commande->setEnabled(true);
    for (QAction* commande : {c.Toolbar_des_menus.bouton(3), c.edission[1]})
      if (commande) commande->setEnabled(false);
    // Runs after the four commands are set, so that it has the last word on them.
    retirer_commandes_sans_service();
  }
}

// ---- Close and other events ---------------------------------------------------------

void Fusion::fermer_fenetre() {
  // Makes the closing work happen once. The flag is set before the calls below, so a nested close
  // returns at once, and the destructor reads it to know whether the windows were given back.
  if (m_fermee) return;
  m_fermee = true;
  rendre_fenetre_modale(this, false);
  // Still visible: its own place is written as its record.
  sauver_preferences();
}

// OK, Cancel and the title bar all arrive here. The closing work runs before the event is
// accepted, because the window is hidden and deleted afterwards.
void Fusion::closeEvent(QCloseEvent* event) {
  fermer_fenetre();
  event->accept();
}

// A minimised dialog would leave the other windows disabled with nothing to answer. The restore
// waits for the event loop, after the state change has finished; with this as context it is
// dropped if the dialog dies first. Only the minimised bit is cleared.
void Fusion::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange && isMinimized())
    QTimer::singleShot(0, this, [this] { setWindowState(windowState() & ~Qt::WindowMinimized); });
}

// Depends on the mouse tracking set in the constructor: without it, moves arrive only while a
// button is held.
void Fusion::mouseMoveEvent(QMouseEvent* event) {
  effacer_indice_commande();
  QWidget::mouseMoveEvent(event);
}

// An open dialog is brought forward with its choices intact. A new one needs no owner: the
// constructor records it in instance and it deletes itself on closing.
void afficher_fusion() {
  Fusion* fenetre = instance ? instance.data() : new Fusion;
  fenetre->show();
  fenetre->raise();
  fenetre->activateWindow();
}

// A colour that arrives when the dialog is closed is dropped.
void ecrire_couleur_uniformiser(std::int16_t contexte, const std::string& couleur) {
  if (Fusion* fenetre = instance.data()) fenetre->recevoir_couleur(contexte, couleur);
}

}  // namespace cassora
