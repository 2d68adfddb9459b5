// The processing window. See fenetre_traitement.h.
//
// Geometry in twips as designed (15 to a pixel). The report list's rows are
// made from the report row table (`lignes_rapport`) by their event code.
#include "site/fenetre_traitement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <algorithm>
#include <iterator>

#include "app/core/demarrage_etat.h"
#include "app/core/fiches_fenetres.h"
#include "app/core/preferences.h"
#include "app/core/textes.h"
#include "app/demarrage.h"
#include "app/message_modal.h"
#include "app/noms_accessibles.h"
#include "editors/core/annulation.h"
#include "engine/passe_page.h"
#include "mainwindow/activation_commandes.h"
#include "mainwindow/etat_principal.h"
#include "mainwindow/fenetre_principale.h"
#include "mainwindow/fenetres_outils.h"
#include "mainwindow/icones_principales.h"
#include "mainwindow/modes_travail.h"
#include "mainwindow/services_principaux.h"
#include "site/cadence_affichage.h"
#include "site/core/analyse_programme.h"
#include "site/core/chemins_etiquettes.h"
#include "site/core/fermeture_projet.h"
#include "site/core/pages.h"
#include "site/core/scan_site.h"
#include "site/core/traitement_site.h"
#include "site/fenetre_site.h"
#include "site/fermeture_projet.h"
#include "styles/familles.h"

namespace cassora {

namespace {

// The one live processing window, or null. The constructor sets it, and unloading clears it at
// once, before the object itself is deleted. The engine's calls at the end of the file go through
// this pointer and are dropped when it is null, so the engine can report without knowing whether a
// window is open.
FenetreTraitement* instance = nullptr;

int px(int twips) { return twips_en_pixels(twips); }

// Names from the engine are bytes in the file system's encoding, so they are decoded as file
// names. CommandOK_Click does the reverse with encodeName for the work folder.
QString depuis_octets(const std::string& texte) {
  return QFile::decodeName(QByteArray::fromStdString(texte));
}

// One row kind of the report list.
struct LigneRapportType {
  // Looked up by value in ajouter_ligne_rapport. The codes are neither contiguous nor sorted, so
  // they can't serve as indexes. The name goes to column 0 with the icon, the state to column 2
  // and the comment to column 3.
  int code;
  int texte_nom;           // 0: the page's name
  int texte_etat;          // 0: empty
  int texte_commentaire;   // 0: empty
  QStyle::StandardPixmap icone;
};

// Order matters only in that a row's position here is also its index in m_icones. For the codes
// that carry an extra text, the comment is a prefix and the path or link is appended to it.
constexpr LigneRapportType lignes_rapport[] = {
    {1, 704, 0, 0, QStyle::SP_MessageBoxInformation},
    {2, 0, 0, 702, QStyle::SP_MessageBoxWarning},
    {3, 0, 712, 703, QStyle::SP_MessageBoxCritical},
    {4, 0, 0, 739, QStyle::SP_MessageBoxWarning},
    {5, 0, 0, 965, QStyle::SP_MessageBoxInformation},
    {6, 0, 0, 966, QStyle::SP_MessageBoxInformation},
    {30, 0, 712, 159, QStyle::SP_MessageBoxCritical},
    {300, 0, 712, 149, QStyle::SP_MessageBoxCritical},
    {7, 0, 711, 0, QStyle::SP_BrowserReload},
    {8, 0, 708, 0, QStyle::SP_DialogApplyButton},
    {9, 0, 710, 0, QStyle::SP_DialogYesButton},
};

// m_icones is indexed by position in the table, so a row added above must go with a higher
// genres_lignes_rapport; otherwise compilation stops here.
static_assert(std::size(lignes_rapport) == genres_lignes_rapport,
              "one icon per kind of report row");

void activer_action(QAction* action, bool actif) {
  if (action) action->setEnabled(actif);
}

}  // namespace

// ---- The window -----------------------------------------------------------------------

FenetreTraitement::FenetreTraitement() {
  instance = this;
  // Closing schedules the deletion of the object. Code that may have unloaded the window must
  // therefore not rely on it afterwards, or must hold it through a QPointer as CommandOK_Click
  // does.
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("treeview2"));
  // No close, minimise or maximise box: only the window's buttons end it.
  setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  // Must come before the toolbars are handed to fenetres_outils() below, since it creates them.
  creer_controles();
  FenetresOutils& outils = fenetres_outils();
  outils.treeview2 = this;
  for (int i = 0; i < 5; ++i) outils.traitement.Toolbar1[static_cast<std::size_t>(i)] = m_c.Toolbar1[static_cast<std::size_t>(i)];
}

FenetreTraitement::~FenetreTraitement() {
  // Deletion follows unloading with a delay, and another window may have registered itself by
  // then. The test keeps the old window's destructor from erasing the new one's pointer.
  if (instance == this) instance = nullptr;
  // Report rows still waiting to be shown belong to no tree yet, so nothing else would free them.
  oublier_avancement();
}

// Builds both pages on one surface: Picture3 for step 2/3 and Picture2 for step 3/3, only one of
// them shown at a time. No text is set here; charger, preparer_deux_trois and preparer_trois_trois
// do that, so the label places below are first values that are recomputed once the texts can be
// measured.
void FenetreTraitement::creer_controles() {
  auto* surface = new QWidget;
  // The surface must be installed first, because fixer_taille_interieure sizes whatever widget()
  // returns.
  setWidget(surface);
  fixer_taille_interieure(8895, 5160);

  m_c.Picture3 = new QWidget(surface);
  m_c.Picture3->setGeometry(0, 0, px(8895), px(5160));
  QWidget* p3 = m_c.Picture3;

  m_c.cadre_site = new QGroupBox(p3);
  m_c.cadre_site->setGeometry(px(120), px(120), px(3615), px(2535));
  for (int i = 0; i < 4; ++i) {
    m_c.Label5[i] = new QLabel(m_c.cadre_site);
    m_c.Label5[i]->setGeometry(px(120), px(300 + 300 * i), px(1700), px(255));
    m_c.Label4[i] = new QLabel(m_c.cadre_site);
    m_c.Label4[i]->setGeometry(px(1900), px(300 + 300 * i), px(1600), px(255));
  }
  QFont gras = m_c.cadre_site->font();
  gras.setBold(true);
  m_c.Label1000 = new QLabel(m_c.cadre_site);
  m_c.Label1000->move(px(120), px(1500));
  m_c.Label1001 = new QLabel(m_c.cadre_site);
  m_c.Label1001->move(px(240), px(1740));
  m_c.Label1001->setFont(gras);
  m_c.Label1002 = new QLabel(m_c.cadre_site);
  m_c.Label1002->move(px(120), px(1980));
  m_c.Label1003 = new QLabel(m_c.cadre_site);
  m_c.Label1003->move(px(240), px(2220));
  m_c.Label1003->setFont(gras);

  m_c.cadre_options = new QGroupBox(p3);
  m_c.cadre_options->setGeometry(px(3840), px(120), px(4935), px(975));
  for (int i = 0; i < 2; ++i) {
    m_c.Option1[i] = new QRadioButton(m_c.cadre_options);
    m_c.Option1[i]->setGeometry(px(240), px(280 + 320 * i), px(4500), px(285));
    // clicked is emitted for the user's clicks and not for setChecked, so charger can preset the
    // choice without running Option1_Click.
    connect(m_c.Option1[i], &QRadioButton::clicked, this, &FenetreTraitement::Option1_Click);
  }

  m_c.cadre_progression = new QGroupBox(p3);
  m_c.cadre_progression->setGeometry(px(3840), px(1200), px(4935), px(1455));
  for (int i = 0; i < 3; ++i) {
    m_c.Label3[i] = new QLabel(m_c.cadre_progression);
    m_c.Label3[i]->setGeometry(px(120), px(300 + 360 * i), px(2800), px(255));
    m_c.barres[i] = new QProgressBar(m_c.cadre_progression);
    m_c.barres[i]->setGeometry(px(3000), px(300 + 360 * i), px(1380), px(255));
    m_c.barres[i]->setTextVisible(false);
    m_c.Label2[i] = new QLabel(m_c.cadre_progression);
    m_c.Label2[i]->setGeometry(px(4440), px(300 + 360 * i), px(450), px(255));
  }
  // The object names don't follow the array order: row 0 is ProgressBar2 and row 1 is
  // ProgressBar1. Code here goes by the index, which is the value of RangeeProgression.
  m_c.barres[0]->setObjectName(QStringLiteral("ProgressBar2"));
  m_c.barres[1]->setObjectName(QStringLiteral("ProgressBar1"));
  m_c.barres[2]->setObjectName(QStringLiteral("ProgressBar3"));

  m_c.ListView3 = new QTreeWidget(p3);
  m_c.ListView3->setGeometry(px(120), px(2760), px(8655), px(1815));
  m_c.ListView3->setColumnCount(4);
  m_c.ListView3->setRootIsDecorated(false);
  m_c.ListView3->setSelectionMode(QAbstractItemView::SingleSelection);
  m_c.ListView3->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_c.ListView3->header()->setSectionsClickable(true);
  connect(m_c.ListView3->header(), &QHeaderView::sectionClicked, this,
          &FenetreTraitement::ListView3_ColumnClick);

  m_c.ListView2 = new QListWidget(p3);
  m_c.ListView2->hide();

  m_c.Command_precedent2 = new QPushButton(p3);
  m_c.CommandOK = new QPushButton(p3);
  m_c.Command_suivant2 = new QPushButton(p3);
  m_c.Command_precedent2->setGeometry(px(4800), px(4680), px(1245), px(315));
  m_c.CommandOK->setGeometry(px(6120), px(4680), px(1245), px(315));
  m_c.Command_suivant2->setGeometry(px(7440), px(4680), px(1245), px(315));
  connect(m_c.Command_precedent2, &QPushButton::clicked, this,
          &FenetreTraitement::Command_precedent2_Click);
  connect(m_c.CommandOK, &QPushButton::clicked, this, &FenetreTraitement::CommandOK_Click);
  connect(m_c.Command_suivant2, &QPushButton::clicked, this,
          &FenetreTraitement::Command_suivant2_Click);

  m_c.Picture2 = new QWidget(surface);
  m_c.Picture2->hide();
  const IconePrincipale icones[5] = {IconePrincipale::enregistrer, IconePrincipale::mode_liste,
                                     IconePrincipale::mode_survol, IconePrincipale::mode_local,
                                     IconePrincipale::mode_navigation};
  for (int i = 0; i < 5; ++i) {
    m_c.Label1[i] = new QLabel(m_c.Picture2);
    m_c.Label1[i]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_c.Label1[i]->installEventFilter(this);  // the row's text answers like its button
    m_c.Picture4[i] = new QWidget(m_c.Picture2);
    m_c.Toolbar1[i] = new QToolBar(m_c.Picture4[i]);
    m_c.Toolbar1[i]->setObjectName(QStringLiteral("Toolbar1(%1)").arg(i));
    m_c.Toolbar1[i]->setMovable(false);
    // One flat button filling its 350-twip holder: no frame, no margins.
    m_c.Toolbar1[i]->setStyleSheet(
        QStringLiteral("QToolBar { border: 0px; padding: 0px; spacing: 0px; }"));
    QAction* bouton = m_c.Toolbar1[i]->addAction(icone_principale(icones[i]), QString());
    // Each toolbar holds a single checkable action, so Qt doesn't make the five exclusive;
    // Toolbar1_ButtonClick unchecks the other four itself.
    bouton->setCheckable(true);
    connect(bouton, &QAction::triggered, this, [this, i] { Toolbar1_ButtonClick(i); });
  }
}

// Runs once per window, just after its creation. The conversion choice is reset to the preference
// here and not in preparer_deux_trois, so a user who goes back to the site window and returns
// finds the choice as it was left.
void FenetreTraitement::charger() {
  for (int i = 0; i < 5; ++i) m_c.Toolbar1[i]->setIconSize(QSize(16, 16));
  for (auto* barre : m_c.barres) barre->setRange(0, 100);
  EtatProjet& projet = etat_projet();
  projet.convertir_xhtml = preferences().convertir_xhtml_defaut;
  // Option 0 means convert and option 1 means do not; Option1_Click reads them back the same way.
  m_c.Option1[projet.convertir_xhtml ? 0 : 1]->setChecked(true);

  m_c.Picture3->show();
  m_c.Picture2->hide();
  m_c.Option1[0]->setText(texte_langue(108));
  m_c.Option1[1]->setText(texte_langue(109));
  m_c.Command_suivant2->setText(texte_langue(459));
  m_c.Command_precedent2->setText(texte_langue(461));
  m_c.CommandOK->setText(texte_langue(114));
  // These button states last only until preparer_deux_trois, which shows all three buttons and
  // disables Command_suivant2 until the analysis has succeeded.
  m_c.CommandOK->hide();
  m_c.Command_suivant2->setEnabled(true);
  for (auto* option : m_c.Option1) option->setEnabled(true);
}

// Sets up step 2/3 each time the window is presented, whether new or reused. It therefore also
// undoes what an earlier passage left: page, size, bars, report rows and sorting. The figures are
// those etat_scan_site() holds at this moment, so the scan must come first.
void FenetreTraitement::preparer_deux_trois() {
  const EtatScanSite& scan = etat_scan_site();
  m_etape_trois = false;
  m_c.Picture3->show();
  m_c.Picture2->hide();
  fixer_taille_interieure(8895, 5160);

  const int titres[4] = {202, 456, 458, 457};
  for (int i = 0; i < 4; ++i) m_c.Label5[i]->setText(texte_langue(titres[i]));
  // Text 202 is also the heading of the list's second column, where it stands without a colon, so
  // the colon is added here.
  m_c.Label5[0]->setText(texte_langue(202) + QLatin1Char(':'));
  m_c.Label4[0]->setText(taille_en_langue(scan.texte_taille_site));
  m_c.Label4[1]->setText(scan.texte_nombre_dossiers);
  m_c.Label4[2]->setText(scan.texte_nombre_fichiers);
  m_c.Label4[3]->setText(QString::number(scan.nombre_pages));
  const int rangees[3] = {455, 451, 454};
  for (int i = 0; i < 3; ++i) {
    m_c.Label3[i]->setText(texte_langue(rangees[i]));
    m_c.Label2[i]->setText(QStringLiteral("0%"));
  }

  // Has to follow the texts set above, as it measures them to place the values and the bars.
  ajuster_rangees_etape_deux();

  couleur_barre_progression(m_c.barres[0], QColor(97, 238, 105));
  couleur_barre_progression(m_c.barres[1], QColor(26, 220, 0));
  couleur_barre_progression(m_c.barres[2], QColor(0, 158, 0));

  m_c.cadre_progression->setTitle(texte_langue(713));
  m_c.cadre_options->setTitle(texte_langue(260));
  m_c.cadre_site->setTitle(texte_langue(462));
  m_c.ListView3->setHeaderLabels(
      {texte_langue(540), texte_langue(202), texte_langue(460), texte_langue(700)});

  m_c.ListView3->setHeaderHidden(false);
  // A click on a column heading turns sorting on. It must be off before a new run, or rows would
  // be inserted in sorted places and the last row would no longer be the newest, which
  // montrer_avancement relies on.
  m_c.ListView3->setSortingEnabled(false);
  // Waiting rows and values of an earlier run go too; otherwise the next montrer_avancement would
  // put them into the emptied list and over the zeroed bars.
  oublier_avancement();
  m_c.ListView3->clear();
  // ListView3_ColumnClick flips this before it sorts, so the first click on a heading sorts in
  // descending order.
  m_tri_descendant = false;
  for (auto* barre : m_c.barres) barre->setValue(0);

  setWindowTitle(texte_langue(941) + QStringLiteral(" 2/3"));
  m_c.Command_precedent2->show();
  m_c.CommandOK->show();
  m_c.Command_suivant2->show();
  m_c.Command_precedent2->setEnabled(true);
  m_c.CommandOK->setEnabled(true);
  m_c.Command_suivant2->setEnabled(false);

  const auto& chemins = etat_chemins_site().chemins_etiquettes;
  m_c.Label1000->setText(texte_langue(569));
  m_c.Label1002->setText(texte_langue(318));
  m_c.Label1000->adjustSize();
  m_c.Label1002->adjustSize();
  // Room for a path inside the site frame. The labels start at 240 twips, so 240 + 3195 = 3435 of
  // the frame's 3615, which leaves 180 at the right.
  const double place = px(3195);
  const QFontMetrics mesure(m_c.Label1001->font());
  const auto largeur = [&mesure](const QString& texte) {
    return static_cast<double>(mesure.horizontalAdvance(texte));
  };
  // The last parts of each path after "../"; where even those are too wide,
  // the path loses its middle, never its end. The whole path is the tip.
  const auto montrer = [&](QLabel* label, const QString& chemin, int composants) {
    const QString texte = QDir::toNativeSeparators(chemin);
    QString vu = ajuster_chemin_etiquette(texte, composants, place, largeur);
    // The comparison is made in native separators because the path was converted before it was
    // shortened; with plain slashes this case would be missed where the separator is a backslash.
    if (vu == QDir::toNativeSeparators(QStringLiteral("../...")))
      vu = mesure.elidedText(texte, Qt::ElideMiddle, static_cast<int>(place));
    label->setText(vu);
    label->setToolTip(texte);
    label->adjustSize();
  };
  montrer(m_c.Label1001, chemins[0], 2);
  montrer(m_c.Label1003, chemins[1], 1);

  // Reads the heading texts back from the list, so the header labels must already be set in the
  // current language.
  largeurs_colonnes_rapport();
}

void FenetreTraitement::largeurs_colonnes_rapport() {
  // As designed, or as wide as the column's title where the language needs more.
  const int largeurs[4] = {3250, 800, 1300, 1800};
  const QHeaderView* entete = m_c.ListView3->header();
  const QFontMetrics mesure(entete->font());
  // The margin on both sides of the title plus the room for the sort arrow, which appears once a
  // heading has been clicked.
  const int marges = 2 * entete->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, entete) +
                     entete->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, entete);
  // The State column also shows its rows' texts whole: they are the table's
  // few state texts ("New Project", "Former Project", ...).
  const QFontMetrics mesure_lignes(m_c.ListView3->font());
  const int marge_ligne = 2 * m_c.ListView3->style()->pixelMetric(QStyle::PM_FocusFrameHMargin,
                                                                   nullptr, m_c.ListView3) + 8;
  // Texts 724 and 725 are the two states of the summary row. They depend on the project and are
  // not in the table, so they are measured apart from the loop below.
  int etats = mesure_lignes.horizontalAdvance(texte_langue(724));
  etats = std::max(etats, mesure_lignes.horizontalAdvance(texte_langue(725)));
  for (const LigneRapportType& ligne : lignes_rapport)
    if (ligne.texte_etat != 0)
      etats = std::max(etats, mesure_lignes.horizontalAdvance(texte_langue(ligne.texte_etat)));
  for (int i = 0; i < 4; ++i) {
    int besoin = mesure.horizontalAdvance(m_c.ListView3->headerItem()->text(i)) + marges;
    if (i == 2) besoin = std::max(besoin, etats + marge_ligne);
    m_c.ListView3->setColumnWidth(i, std::max(px(largeurs[i]), besoin));
  }
}

void FenetreTraitement::ajuster_rangees_etape_deux() {
  // Headings and titles as designed, moved apart where a language needs
  // more room: the scan values and the bars start after the widest of them.
  const auto largeur = [](const QLabel* label) {
    return label->fontMetrics().horizontalAdvance(label->text());
  };
  int titres = 0;
  for (QLabel* titre : m_c.Label5) titres = std::max(titres, largeur(titre));
  // With a widest title of 140 pixels the values start at 8 + 140 + 6 = 154, past the designed
  // place of about 127. The titles are then 154 - 10 = 144 wide from x = 8, so they end at 152,
  // two pixels before the values.
  const int gauche_valeurs = std::max(px(1900), px(120) + titres + px(90));
  for (int i = 0; i < 4; ++i) {
    m_c.Label5[i]->setGeometry(px(120), px(300 + 300 * i), gauche_valeurs - px(150), px(255));
    m_c.Label4[i]->setGeometry(gauche_valeurs, px(300 + 300 * i),
                               m_c.cadre_site->width() - gauche_valeurs - px(120), px(255));
  }
  int rangees = 0;
  for (QLabel* titre : m_c.Label3) rangees = std::max(rangees, largeur(titre));
  const int gauche_barres = std::max(px(3000), px(120) + rangees + px(90));
  // The percentages at the bars' right, wide enough for "100%" inside the
  // frame; the bars end before them.
  const int pourcent = std::max(
      px(450), m_c.Label2[0]->fontMetrics().horizontalAdvance(QStringLiteral("100%")) + px(30));
  // The frame is 4935 twips, or 329 pixels. With a percentage column of 45 pixels this gives 329 -
  // 4 - 45 = 280, left of the designed 296; bars starting at 200 are then 280 - 4 - 200 = 76 wide.
  const int gauche_pourcent =
      std::min(px(4440), m_c.cadre_progression->width() - px(60) - pourcent);
  for (int i = 0; i < 3; ++i) {
    m_c.Label3[i]->setGeometry(px(120), px(300 + 360 * i), gauche_barres - px(150), px(255));
    // Very long headings push the bars to the right; the width is kept at 20 pixels or more so
    // that it can't become zero or negative.
    m_c.barres[i]->setGeometry(gauche_barres, px(300 + 360 * i),
                               std::max(gauche_pourcent - px(60) - gauche_barres, px(300)), px(255));
    m_c.Label2[i]->setGeometry(gauche_pourcent, px(300 + 360 * i), pourcent, px(255));
  }
}

// Finds the row kind by its code, builds the item from texts resolved now and queues it for
// montrer_avancement. The extra text is used only for a missing style sheet and the three link
// codes; for other codes it is ignored.
void FenetreTraitement::ajouter_ligne_rapport(const std::string& nom, int code,
                                              const std::string& taille,
                                              const std::string& extra) {
  const LigneRapportType* type = nullptr;
  std::size_t indice = 0;
  for (std::size_t i = 0; i < std::size(lignes_rapport); ++i)
    if (lignes_rapport[i].code == code) {
      type = &lignes_rapport[i];
      indice = i;
    }
  // A code that is not in the table adds no row and raises no error, so a new engine code needs
  // its line in lignes_rapport to be seen.
  if (type == nullptr) return;

  auto* item = new QTreeWidgetItem;
  // The summary row describes the whole project: the name, size and extra arguments are not used,
  // and the state and the style count come from the project and the style families as they stand
  // at the call.
  if (code == code_rapport::resume) {
    item->setText(0, texte_langue(type->texte_nom));
    item->setText(2, texte_langue(etat_projet().ancien_projet ? 724 : 725));
    item->setText(3, QString::number(etat_familles().nombre_styles_distincts) + texte_langue(705));
  } else {
    item->setText(0, depuis_octets(nom));
    item->setText(1, taille_en_langue(depuis_octets(taille)));
    if (type->texte_etat != 0) item->setText(2, texte_langue(type->texte_etat));
    if (code == code_rapport::feuille_absente) {
      std::string reference = extra;
      // A reference from the site's root loses its first slash for display: "/css/a.css" is shown
      // as "css/a.css". One slash only is removed, and an empty reference passes unchanged.
      if (reference.starts_with('/')) reference.erase(0, 1);
      item->setText(3, texte_langue(702) + depuis_octets(reference));
    } else if (code == code_rapport::lien_exclu || code == code_rapport::lien_dossier ||
               code == code_rapport::lien_boucle) {
      item->setText(3, texte_langue(type->texte_commentaire) + depuis_octets(extra));
    } else if (type->texte_commentaire != 0) {
      item->setText(3, texte_langue(type->texte_commentaire));
    }
  }
  // The style is asked for each kind's icon once, at its first row; later rows of that kind share
  // the stored icon.
  QIcon& icone = m_icones[indice];
  if (icone.isNull()) icone = style()->standardIcon(type->icone);
  item->setIcon(0, icone);
  // The texts are taken now, from the project as it stands; the row enters
  // the list when the window is next painted.
  m_lignes_attente.append(item);
}

// Only records the value; the bar moves in montrer_avancement. Several reports between two paints
// overwrite each other and the last one wins. Values outside 0 to 100 are clamped, so 130 is
// stored as 100.
void FenetreTraitement::afficher_progression(RangeeProgression rangee, int valeur,
                                             const QString& pourcentage) {
  const auto i = static_cast<std::size_t>(rangee);
  // A row out of range is ignored. The cast to an unsigned type turns a negative value into a very
  // large one, so this one test covers both ends.
  if (i >= m_avancement.size()) return;
  m_avancement[i].valeur = std::clamp(valeur, 0, 100);
  m_avancement[i].pourcentage = pourcentage;
}

void FenetreTraitement::titre_progression(RangeeProgression rangee, const QString& titre) {
  const auto i = static_cast<std::size_t>(rangee);
  if (i < m_avancement.size()) m_avancement[i].titre = titre;
}

// Moves everything recorded since the last call into the controls and empties the record. An empty
// optional means nothing new, so a call without fresh reports leaves the controls alone. It runs
// at the display cadence, before a message box, and once more when the analysis ends.
void FenetreTraitement::montrer_avancement() {
  // A bar repaints itself at once when its value moves, and a label lays
  // itself out again for each new text: they are given only their last
  // value, and only when it differs.
  const auto montrer_texte = [](QLabel* label, std::optional<QString>& texte) {
    if (texte && label->text() != *texte) label->setText(*texte);
    texte.reset();
  };
  for (std::size_t i = 0; i < m_avancement.size(); ++i) {
    AvancementRangee& rangee = m_avancement[i];
    if (rangee.valeur) m_c.barres[i]->setValue(*rangee.valeur);
    rangee.valeur.reset();
    montrer_texte(m_c.Label2[i], rangee.pourcentage);
    montrer_texte(m_c.Label3[i], rangee.titre);
  }
  if (m_lignes_attente.isEmpty()) return;
  // The tree takes ownership of the items here. The waiting list must then be cleared without
  // deleting them, or oublier_avancement would later free rows the tree still holds.
  m_c.ListView3->addTopLevelItems(m_lignes_attente);
  m_lignes_attente.clear();
  // At least one row was just added, so the index is valid. While the list is unsorted this is the
  // newest row, and selecting it makes the report follow the run.
  QTreeWidgetItem* dernier = m_c.ListView3->topLevelItem(m_c.ListView3->topLevelItemCount() - 1);
  m_c.ListView3->setCurrentItem(dernier);
  m_c.ListView3->scrollToItem(dernier);
}

// Deletes the waiting rows, which is right only because rows already given to the tree have left
// this list.
void FenetreTraitement::oublier_avancement() {
  m_avancement = {};
  qDeleteAll(m_lignes_attente);
  m_lignes_attente.clear();
}

// Reading the first button is enough for both clicks: the two radio buttons share a parent, so Qt
// keeps exactly one of them checked.
void FenetreTraitement::Option1_Click() {
  etat_projet().convertir_xhtml = m_c.Option1[0]->isChecked();
}

// Runs the copy and analysis inside the click itself. The engine lets events through while it
// works, so the buttons and options are disabled first; otherwise a second click could start
// another run within this one or change the choice halfway.
void FenetreTraitement::CommandOK_Click() {
  definir_etat_occupe(true);
  if (FenetrePrincipale* principale = menu_general())
    activer_action(principale->controles().autoriserliencassora, false);
  m_c.Command_precedent2->setEnabled(false);
  m_c.CommandOK->setEnabled(false);
  etat_fenetre_site().ouverture_site_en_cours = false;
  for (auto* option : m_c.Option1) option->setEnabled(false);

  // The engine writes below the project's work folder: the program's own.
  etat_projet().dossier_travail =
      QFile::encodeName(etat_demarrage().dossier_travail).toStdString();

  // The run may unload this window, for instance when it closes the project after a failure. The
  // guarded pointer becomes null once the object is deleted, and no member may be touched then.
  QPointer<FenetreTraitement> garde(this);
  // The copy (5, 50), the page table (80), 100, then the analysis; every
  // failure has been handled (message, project closed) when it returns false.
  const bool reussi = copier_et_analyser_site();
  if (!garde) return;
  // Comes before the test of the result, so that the last rows and percentages show after a
  // failure as well.
  montrer_avancement();
  if (!reussi) return;
  m_c.Command_suivant2->setEnabled(true);
  definir_etat_occupe(false);
}

void FenetreTraitement::Command_suivant2_Click() {
  activer_boutons_fenetre_traitement();
  m_c.Command_suivant2->setEnabled(false);
  m_c.Picture2->show();
  m_c.Picture3->hide();
  definir_etat_occupe(false);
  setWindowTitle(texte_langue(941) + QStringLiteral(" 3/3"));
  // A first size from the outer window, replaced by preparer_trois_trois once the texts have fixed
  // the width of the page.
  m_c.Picture2->setGeometry(0, 0, std::max(0, width() - px(100)),
                            std::max(0, height() - px(1150)));
  preparer_trois_trois();
  m_etape_trois = true;
  // Has to stay last: when no style was found it unloads this window.
  procedure_de_termination();
}

// Lays out step 3/3 in two passes. The texts are set and measured first, because the widest one
// decides where all five buttons stand and how wide the window becomes.
void FenetreTraitement::preparer_trois_trois() {
  const int textes[5] = {192, 942, 943, 944, 945};
  const bool allemand = langue_interface == 3;
  int plus_long = 0;
  for (int i = 0; i < 5; ++i) {
    m_c.Label1[i]->setText(texte_langue(textes[i]));
    // The button beside the text shows a picture only: named after the text.
    nommer_bouton(bouton_barre(m_c.Toolbar1[i], 1), texte_langue(textes[i]));
    plus_long = std::max(plus_long, m_c.Label1[i]->fontMetrics().horizontalAdvance(m_c.Label1[i]->text()));
  }
  // The buttons stand where designed, or further right when a text needs it.
  const int gauche_boutons = std::max(allemand ? 3400 : 3000,
                                      pixels_en_twips(px(500) + plus_long + px(150)));
  for (int i = 0; i < 5; ++i) {
    // Rows are 335 twips high and 335 apart, so they touch and leave no dead strip between two
    // lines of text.
    m_c.Picture4[i]->setGeometry(px(gauche_boutons), px(100 + 335 * i), px(350), px(335));
    m_c.Toolbar1[i]->setGeometry(0, 0, m_c.Picture4[i]->width(), m_c.Picture4[i]->height());
    // The text runs from its margin up to its button, on the button's line,
    // so that a click anywhere on the row reaches the button.
    m_c.Label1[i]->setGeometry(px(500), m_c.Picture4[i]->y(),
                               std::max(m_c.Picture4[i]->x() - px(500), 0), px(335));
  }
  // Designed 3800 wide (4200 in German): 450 twips right of the buttons.
  fixer_taille_interieure(gauche_boutons + 350 + 450, 2600 - 400);
  // Done after the resize, so that the page covers the surface at its final size.
  m_c.Picture2->setGeometry(0, 0, widget()->width(), widget()->height());
}

void FenetreTraitement::fixer_taille_interieure(int largeur_twips, int hauteur_twips) {
  // The designed inner size, whatever room the frame and title bar take: the
  // window's own buttons always show whole. The border is fixed.
  // Inside the MDI area the frame and the title bar are the window's
  // contents margins.
  widget()->setFixedSize(px(largeur_twips), px(hauteur_twips));
  // A fixed size equal to the inner size plus the margins. For an inner 593 by 344 and margins of
  // 4 at the left, right and bottom and 30 on top, the window is 601 by 378.
  setFixedSize(widget()->size().grownBy(contentsMargins()));
}

// Makes the five texts of step 3/3 act as their buttons. It reacts to the release of the left
// button, as a push button does, and passes all other events on to the base class.
bool FenetreTraitement::eventFilter(QObject* objet, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    for (int i = 0; i < 5; ++i) {
      if (objet != m_c.Label1[i]) continue;
      const auto* souris = static_cast<QMouseEvent*>(event);
      // The position is relative to the label, so a press that is dragged off the text and
      // released elsewhere is swallowed without any action.
      if (!m_c.Label1[i]->rect().contains(souris->position().toPoint())) return true;
      // trigger() goes through the action's own signal, so the check mark and Toolbar1_ButtonClick
      // behave as for a click on the picture. A disabled button does nothing, but the click is
      // still consumed.
      if (QAction* bouton = bouton_barre(m_c.Toolbar1[i], 1); bouton && bouton->isEnabled())
        bouton->trigger();
      return true;
    }
  }
  return QMdiSubWindow::eventFilter(objet, event);
}

// Decides how the analysis ends. With at least one style found, the output folder is emptied so
// that the project has none yet, the project is marked as modified and the tutorial opens. With
// none, the window goes, the user is told and the project is closed as failed.
void FenetreTraitement::procedure_de_termination() {
  // The undo histories of the global modes start afresh whatever follows.
  vider_historiques_et_instantanes();
  EtatProjet& projet = etat_projet();
  if (etat_familles().nombre_styles_distincts != 0) {
    projet.parties_dossier_sortie = {};
    projet.dossier_sortie.clear();
    projet.projet_modifie = true;
    ouvrir_tutoriel(700);
    return;
  }
  QPointer<FenetreTraitement> garde(this);
  // Unloaded before the message, so the box appears without this window behind it;
  // afficher_message_modal then finds no instance and has no progress to show.
  decharger_fenetre_traitement();
  InterfaceFenetres& fenetres = fenetres_moteur();
  fenetres.afficher_message_modal(texte_fixe(id_fixe::nom_programme), texte_langue(921),
                                  genre_message_ok);
  projet.echec_projet = true;
  fenetres.fermer_projet();
}

// Only hides the window. The instance stays, and afficher_fenetre_traitement later reuses it with
// the conversion choice intact.
void FenetreTraitement::Command_precedent2_Click() {
  etat_principal().mode_travail = mode::ouverture;
  if (FenetreSite* site = fenetre_site()) {
    // The site window takes this one's place on screen, so that the steps seem to happen in a
    // single window.
    site->move(pos());
    site->show();
  }
  hide();
  if (FenetrePrincipale* principale = menu_general()) {
    activer_action(principale->controles().mnu_aff_pagestrier, true);
    activer_action(principale->controles().mnu_tailledespolices, true);
  }
}

// Button 0 saves the project and leaves this window open. Buttons 1 to 4 unload it and enter a
// work mode.
void FenetreTraitement::Toolbar1_ButtonClick(int i) {
  decharger_fenetre_site();
  for (int j = 0; j < 5; ++j) {
    if (j == i) continue;
    // setChecked doesn't emit triggered, so unchecking the others can't call this method again.
    if (QAction* bouton = bouton_barre(m_c.Toolbar1[j], 1)) bouton->setChecked(false);
  }
  FenetrePrincipale* principale = menu_general();
  if (i != 0) {
    if (principale) {
      activer_action(principale->controles().mnu_aff_pagestrier, true);
      activer_action(principale->controles().mnu_tailledespolices, true);
      activer_action(principale->controles().mnu_quitter, true);
    }
    definir_etat_occupe(true);
  }
  if (principale) activer_action(principale->controles().mnu_opssion, true);

  if (i == 0) {
    const auto& enregistrer = services_fenetre_principale().commande_enregistrer_projet;
    if (enregistrer) enregistrer();
    return;
  }
  // The window is closed from here on. What follows uses the parameter and global state only, and
  // must keep to that.
  decharger_fenetre_traitement();
  // Buttons 1 to 3 pass through the transition mode before the real change; button 4 goes to its
  // mode directly.
  if (i <= 3) etat_principal().mode_travail = mode::transition;
  restaurer_disposition_fenetres();
  // The mode number is one more than the button's index: button 1 gives mode 2 and button 4 gives
  // mode 5.
  changer_mode_travail(static_cast<std::int16_t>(i + 1));
}

void FenetreTraitement::ListView3_ColumnClick(int colonne) {
  // One flag serves all the columns: each click reverses the order, even when it falls on a
  // different heading from the last.
  m_tri_descendant = !m_tri_descendant;
  m_c.ListView3->setSortingEnabled(true);
  m_c.ListView3->sortItems(colonne, m_tri_descendant ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void FenetreTraitement::closeEvent(QCloseEvent* event) {
  // Only decharger sets this flag, so any other attempt to close the window is refused.
  if (!m_dechargement) {
    event->ignore();  // no close from the window's own menu
    return;
  }
  QMdiSubWindow::closeEvent(event);
  // Accepted whatever the base class decided: Qt deletes a window marked WA_DeleteOnClose only
  // after an accepted close.
  event->accept();
}

// ---- Services --------------------------------------------------------------------------

FenetreTraitement* fenetre_traitement() { return instance; }

// Takes the position in twips. An existing window is reused, so calling this twice never makes a
// second one, but step 2/3 is prepared afresh each time.
void afficher_fenetre_traitement(std::int32_t gauche, std::int32_t haut) {
  FenetreTraitement* fenetre = instance;
  if (fenetre == nullptr) {
    FenetrePrincipale* principale = menu_general();
    fenetre = new FenetreTraitement;
    // The window joins the area before it is prepared, because its frame and title bar count in
    // the margins that fixer_taille_interieure adds.
    if (principale != nullptr && principale->controles().zone_mdi != nullptr)
      principale->controles().zone_mdi->addSubWindow(fenetre);
    fenetre->charger();
  }
  fenetre->move(px(gauche), px(haut));
  fenetre->preparer_deux_trois();
  fenetre->show();
}

void decharger_fenetre_traitement() {
  FenetreTraitement* fenetre = instance;
  if (fenetre == nullptr) return;
  // Cleared before closing, so that a report arriving while the window closes finds no window to
  // write to.
  instance = nullptr;
  fenetre->decharger();
}

void FenetreTraitement::decharger() {
  if (instance == this) instance = nullptr;
  // Must be set before close(), or closeEvent would refuse and the window would stay.
  m_dechargement = true;
  FenetresOutils& outils = fenetres_outils();
  // Cleared only when it still names this window, so a newer one that has registered there is left
  // in place.
  if (outils.treeview2 == this) outils.treeview2 = nullptr;
  close();
}

// ---- The engine's door ------------------------------------------------------------------

void FenetresProgramme::afficher_progression(RangeeProgression rangee, int valeur,
                                             const QString& pourcentage) {
  if (instance != nullptr) instance->afficher_progression(rangee, valeur, pourcentage);
}

void FenetresProgramme::titre_progression(RangeeProgression rangee, const QString& titre) {
  if (instance != nullptr) instance->titre_progression(rangee, titre);
}

void FenetresProgramme::ajouter_ligne_rapport(const std::string& nom, int code,
                                              const std::string& taille,
                                              const std::string& extra) {
  if (instance != nullptr) instance->ajouter_ligne_rapport(nom, code, taille, extra);
}

QString FenetresProgramme::afficher_message_modal(const QString& titre, const QString& texte,
                                                  const QString& genre) {
  if (instance != nullptr) instance->montrer_avancement();  // the box lets the window paint
  // The OK kind becomes 1 and every other kind becomes 2. The namespace is written out because the
  // unqualified name would find this method itself.
  return cassora::afficher_message_modal(titre, texte, genre == genre_message_ok ? 1 : 2);
}

void FenetresProgramme::definir_etat_occupe(bool occupe) { cassora::definir_etat_occupe(occupe); }

void FenetresProgramme::laisser_passer_evenements() {
  // What was reported between two turns is shown at the next one (and at
  // the end of the run).
  static CadenceAffichage cadence;
  // The engine may call this as often as it likes: between two turns it returns at once, and the
  // reports wait in the window's record. The cadence is static, so one rhythm is shared by all
  // calls.
  if (!cadence.tour()) return;
  if (instance != nullptr) instance->montrer_avancement();
  QCoreApplication::processEvents();
  // Handling events can unload the window, so the pointer is tested again and not carried over
  // from the line above. repaint draws at once, without waiting for a paint event the busy engine
  // would delay.
  if (instance != nullptr) instance->repaint();
}

void FenetresProgramme::fermer_fenetre_traitement() { decharger_fenetre_traitement(); }

void FenetresProgramme::fermer_projet() { cassora::fermer_projet(); }

void inscrire_services_traitement() {
  // Static because the engine is given its address and uses it after this function has returned.
  static FenetresProgramme fenetres;
  installer_fenetres_moteur(&fenetres);
  // The site window reaches the scan, this window and the closing of the project through these
  // entries, so they have to be filled before it needs them.
  ServicesFenetreSite& site = services_fenetre_site();
  site.scanner_site = [] { return scanner_site(); };
  site.verifier_ancien_projet = [] { return verifier_ancien_projet(); };
  site.afficher_fenetre_traitement = afficher_fenetre_traitement;
  site.decharger_fenetre_traitement = decharger_fenetre_traitement;
  site.fermer_projet = [] { fermer_projet(); };
  inscrire_services_fermeture_projet();
}

}  // namespace cassora
