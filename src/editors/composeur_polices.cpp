// The font-list composer (see composeur_polices.h).
#include "editors/composeur_polices.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include "app/core/fiches_fenetres.h"
#include "app/core/preferences.h"
#include "app/core/textes.h"
#include "app/fenetre_modale.h"
#include "app/noms_accessibles.h"
#include "app/placement_fenetres.h"
#include "editors/core/annulation.h"
#include "editors/core/etat_editeurs.h"
#include "editors/core/polices.h"
#include "editors/listes_polices.h"
#include "mainwindow/activation_commandes.h"
#include "mainwindow/etat_principal.h"
#include "mainwindow/fenetre_principale.h"
#include "mainwindow/fenetres_outils.h"
#include "site/core/analyse_programme.h"
#include "styles/tables_voisines.h"
#include "styles/valeurs_css.h"
#include "views/core/etat_vues.h"
#include "views/services_vues.h"

namespace cassora {

namespace {

// A QPointer returns to null by itself when the dialog is destroyed, so fenetre_composeur_polices
// never hands out a dangling pointer.
QPointer<ComposeurPolices> instance;

// The sizes and positions below are written in twips and pass through here before reaching Qt.
int px(int twips) { return twips_en_pixels(twips); }

constexpr int largeur_fenetre = 6540;
constexpr int hauteur_fenetre = 4965;
constexpr int hauteur_titre = 285;

// String-table texts (with the language offset).
constexpr int texte_titre = 322;       // "Modify Font List"
constexpr int texte_disponibles = 323;  // "Available Fonts"
constexpr int texte_ajouter = 324;      // "Add"
constexpr int texte_supprimer = 325;    // "Delete"
constexpr int texte_multiples = 326;    // "Multiple fonts"
constexpr int texte_edition = 327;      // "Edition Area"
constexpr int texte_police_seule = 780;      // "Single Font"
constexpr int texte_police_generique = 781;  // "Generic Font"
// The names assistive tools read for the four picture buttons: append the
// font, append the generic family, remove the last name, take the list.
constexpr std::array<int, 4> noms_boutons_composeur = {786, 787, 788, 789};
constexpr int texte_ok = 114;

// The five generic family names of CSS, offered in ListView2 in this order.
constexpr std::array<const char*, 5> familles_generiques = {"serif", "sans-serif", "cursive", "fantasy",
                                                            "monospace"};

// A value as the user reads it (non-ASCII characters are held as CSS escapes).
QString texte_qt(const std::string& valeur) { return texte_valeur_css(valeur); }

// The exact value of a list entry (the bytes it was filled with).
std::string valeur_entree(const QTreeWidgetItem* entree) {
  // No entry gives an empty string, so callers may pass currentItem() without testing it first.
  if (!entree) return {};
  const QVariant octets = entree->data(0, Qt::UserRole);
  return octets.isValid() ? octets.toByteArray().toStdString() : valeur_css_saisie(entree->text(0));
}

// The bytes under Qt::UserRole are what valeur_entree reads back, and the text is only for
// display. The list owns the new entry.
QTreeWidgetItem* nouvelle_entree(QTreeWidget* liste, const std::string& valeur) {
  auto* entree = new QTreeWidgetItem(liste);
  entree->setText(0, texte_qt(valeur));
  entree->setData(0, Qt::UserRole, QByteArray::fromStdString(valeur));
  return entree;
}

// bouton() can return nullptr, which is ignored here so that the button rules need no test of
// their own.
void allumer(QAction* action, bool actif) {
  if (action) action->setEnabled(actif);
}

}  // namespace

ComposeurPolices* fenetre_composeur_polices() { return instance.data(); }

// The controls must exist before charger, which fills them and sets their starting states. The
// dialog deletes itself when it closes, so nobody else should delete it after that.
ComposeurPolices::ComposeurPolices()
    : QWidget(nullptr, Qt::Dialog | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("poltext"));
  setAttribute(Qt::WA_DeleteOnClose);
  // With tracking on, mouseMoveEvent also runs when no button is held down.
  setMouseTracking(true);
  instance = this;
  creer_controles();
  suivre_placement_fenetre(this, QStringLiteral("poltext"));
  charger();
}

ComposeurPolices::~ComposeurPolices() {
  // When fermer_fenetre has run, the modal state is already released. This covers a dialog
  // destroyed without being closed, which would otherwise leave that state in force.
  if (!m_fermee) rendre_fenetre_modale(this, false);
  if (instance == this) instance = nullptr;
}

// The index is the toolbar's: 0 appends a font, 1 appends a generic family, 2 removes the last
// name, 3 takes a list for editing. Gives nullptr if the toolbar is absent or has no action.
QAction* ComposeurPolices::bouton(int i) const {
  QToolBar* barre = m_c.Toolbar1.at(static_cast<std::size_t>(i));
  return barre && !barre->actions().isEmpty() ? barre->actions().first() : nullptr;
}

// Builds and places the controls and connects them. The captions, button states and list contents
// come later, from charger and prepare.
void ComposeurPolices::creer_controles() {
  setFixedSize(px(largeur_fenetre), px(hauteur_fenetre));
  auto nommer = [](QWidget* w, const QString& nom) { w->setObjectName(nom); };

  // Title strip with its close box.
  m_c.picTitle = new QWidget(this);
  nommer(m_c.picTitle, QStringLiteral("picTitle"));
  // Without a filled background the strip would not paint the highlight colour set just below.
  m_c.picTitle->setAutoFillBackground(true);
  QPalette palette_titre = m_c.picTitle->palette();
  // Setting the colour without naming a group applies the active highlight to all groups, so the
  // strip keeps its look when the window loses focus.
  palette_titre.setColor(QPalette::Window, palette_titre.color(QPalette::Active, QPalette::Highlight));
  palette_titre.setColor(QPalette::WindowText, palette_titre.color(QPalette::Active, QPalette::HighlightedText));
  m_c.picTitle->setPalette(palette_titre);
  m_c.picTitle->setGeometry(0, 0, px(largeur_fenetre), px(hauteur_titre));
  // The strip receives its own mouse events, so the dialog has to filter them to be dragged by it.
  m_c.picTitle->installEventFilter(this);
  m_c.titre = new QLabel(m_c.picTitle);
  m_c.titre->move(px(90), px(30));
  m_c.PP0 = new QToolButton(m_c.picTitle);
  nommer(m_c.PP0, QStringLiteral("PP(0)"));
  m_c.PP0->setAutoRaise(true);
  m_c.PP0->setText(QStringLiteral("\u00d7"));
  m_c.PP0->setGeometry(px(largeur_fenetre - 350), 0, px(300), px(hauteur_titre));
  // The close box and the OK button both call close(), so both end in fermer_fenetre; there is no
  // way out that discards the changes.
  connect(m_c.PP0, &QToolButton::clicked, this, [this] { close(); });

  // The first frame starts at 285 + 60 = 345 twips and ends at 2595; the two lower frames start at
  // 345 + 2330 = 2675, which leaves a gap of 80.
  const int haut = hauteur_titre + 60;
  m_c.Frame1 = new QGroupBox(this);
  nommer(m_c.Frame1, QStringLiteral("Frame1"));
  m_c.Frame1->setGeometry(px(90), px(haut), px(largeur_fenetre - 180), px(2250));
  m_c.Label2 = new QLabel(m_c.Frame1);
  m_c.Label2->move(px(120), px(250));
  m_c.ListView1 = new QTreeWidget(m_c.Frame1);
  m_c.ListView1->setGeometry(px(120), px(480), px(2500), px(1650));
  m_c.Label1 = new QLabel(m_c.Frame1);
  m_c.Label1->move(px(3300), px(250));
  m_c.ListView2 = new QTreeWidget(m_c.Frame1);
  m_c.ListView2->setGeometry(px(3300), px(480), px(2500), px(1650));

  m_c.Frame3 = new QGroupBox(this);
  nommer(m_c.Frame3, QStringLiteral("Frame3"));
  m_c.Frame3->setGeometry(px(90), px(haut + 2330), px(3500), px(1500));
  m_c.Text1 = new QLineEdit(m_c.Frame3);
  m_c.Text1->setGeometry(px(120), px(300), px(2850), px(330));
  m_c.Text1->installEventFilter(this);
  m_c.Command4 = new QPushButton(m_c.Frame3);
  m_c.Command4->setGeometry(px(120), px(800), px(1200), px(360));

  m_c.Frame2 = new QGroupBox(this);
  nommer(m_c.Frame2, QStringLiteral("Frame2"));
  // Starting at 3680 with a width of 6540 - 3770 = 2770, the frame ends at 6450 and keeps the 90
  // twip margin used on the left.
  m_c.Frame2->setGeometry(px(3680), px(haut + 2330), px(largeur_fenetre - 3770), px(1500));
  m_c.ListView3 = new QTreeWidget(m_c.Frame2);
  m_c.ListView3->setGeometry(px(120), px(250), px(2200), px(800));
  // An item view receives the mouse on its viewport, so the filter goes there and not on the list
  // itself.
  m_c.ListView3->viewport()->installEventFilter(this);
  m_c.Command5 = new QPushButton(m_c.Frame2);
  m_c.Command5->setGeometry(px(120), px(1100), px(1200), px(330));

  m_c.Command1 = new QPushButton(this);
  m_c.Command1->setGeometry(px(largeur_fenetre - 1400), px(hauteur_fenetre - 480), px(1200), px(360));

  // The four one-button toolbars, each in a holder 350 x 335 twips.
  const std::array<QWidget*, 4> parents = {m_c.Frame1, m_c.Frame1, m_c.Frame3, m_c.Frame2};
  // Positions are in twips inside each parent, just right of the control served: ListView1 ends at
  // 120 + 2500 = 2620 and its button starts at 2650. The parents, places and images arrays share
  // one index, which is also the button number in the switch below.
  const std::array<QPoint, 4> places = {QPoint(2650, 480), QPoint(5830, 480), QPoint(3020, 300),
                                        QPoint(2350, 250)};
  const std::array<QStyle::StandardPixmap, 4> images = {QStyle::SP_ArrowRight, QStyle::SP_ArrowDown,
                                                        QStyle::SP_ArrowBack, QStyle::SP_ArrowUp};
  for (int i = 0; i < 4; ++i) {
    auto* barre = new QToolBar(parents[static_cast<std::size_t>(i)]);
    nommer(barre, QStringLiteral("Toolbar1(%1)").arg(i));
    barre->setGeometry(px(places[static_cast<std::size_t>(i)].x()), px(places[static_cast<std::size_t>(i)].y()),
                       px(350), px(335));
    barre->setMovable(false);
    barre->setFloatable(false);
    barre->setStyleSheet(QStringLiteral("QToolBar { border: 0px; }"));
    QAction* action = barre->addAction(style()->standardIcon(images[static_cast<std::size_t>(i)]), QString());
    m_c.Toolbar1[static_cast<std::size_t>(i)] = barre;
    // i is captured by value, since the loop variable no longer exists when the button is pressed.
    connect(action, &QAction::triggered, this, [this, i] {
      switch (i) {
        case 0: Toolbar1_zero(); break;
        case 1: Toolbar1_un(); break;
        case 2: Toolbar1_deux(); break;
        default: Toolbar1_trois(); break;
      }
    });
  }

  nommer(m_c.ListView1, QStringLiteral("ListView1"));
  nommer(m_c.ListView2, QStringLiteral("ListView2"));
  nommer(m_c.ListView3, QStringLiteral("ListView3"));
  nommer(m_c.Text1, QStringLiteral("Text1"));
  nommer(m_c.Command4, QStringLiteral("Command4"));
  nommer(m_c.Command5, QStringLiteral("Command5"));
  nommer(m_c.Command1, QStringLiteral("Command1"));

  connect(m_c.ListView1, &QTreeWidget::itemClicked, this, [this] { ListView1_Click(); });
  connect(m_c.ListView3, &QTreeWidget::itemClicked, this, [this] { ListView3_Click(); });
  // textChanged also fires when the code sets or clears the text, so button 3 follows each change
  // of the edit box, whoever made it.
  connect(m_c.Text1, &QLineEdit::textChanged, this, [this] { regle_bouton_edition(); });
  connect(m_c.Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
  connect(m_c.Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
  connect(m_c.Command1, &QPushButton::clicked, this, [this] { close(); });
}

// ---- Load -----------------------------------------------------------------------

void ComposeurPolices::charger() {
  // Brings the dialog to its starting state: the edit box and its name set are empty, and no list
  // is being edited.
  rendre_fenetre_modale(this, true);
  placer_fenetre_enregistree(this, index_fenetre::poltext);
  // Applied again after the placement, so the dialog ends at its fixed size whatever the saved
  // place did.
  setFixedSize(px(largeur_fenetre), px(hauteur_fenetre));

  m_polices_zone_edition.clear();
  m_liste_en_edition.clear();
  setWindowTitle(texte_langue(texte_titre));
  m_c.titre->setText(windowTitle());
  m_c.titre->adjustSize();
  m_c.Frame1->setTitle(texte_langue(texte_disponibles));
  m_c.Label2->setText(texte_langue(texte_police_seule));
  m_c.Label2->adjustSize();
  m_c.Label1->setText(texte_langue(texte_police_generique));
  m_c.Label1->adjustSize();
  for (int i = 0; i < 4; ++i)
    nommer_bouton(bouton(i), texte_langue(noms_boutons_composeur[static_cast<std::size_t>(i)]));
  m_c.Frame3->setTitle(texte_langue(texte_edition));
  m_c.Frame2->setTitle(texte_langue(texte_multiples));
  m_c.Command4->setText(texte_langue(texte_ajouter));
  m_c.Command5->setText(texte_langue(texte_supprimer));
  m_c.Command1->setText(texte_langue(texte_ok));

  // With the edit box empty, appending a font is the only way to begin a list: adding, appending a
  // generic family and removing a name are all off. Button 3 is settled further down by
  // regle_bouton_edition.
  m_c.Command4->setEnabled(false);
  allumer(bouton(0), true);
  allumer(bouton(1), false);
  allumer(bouton(2), false);
  // The text is changed by the buttons and not by typing, which keeps it in step with
  // m_polices_zone_edition.
  m_c.Text1->setReadOnly(true);
  m_c.Text1->setEnabled(true);
  m_c.Text1->clear();

  // The lists must be filled before the selections below, which take the first entry of each.
  prepare();

  if (QTreeWidgetItem* premiere = m_c.ListView1->topLevelItem(0)) m_c.ListView1->setCurrentItem(premiere);
  if (QTreeWidgetItem* premiere = m_c.ListView2->topLevelItem(0)) m_c.ListView2->setCurrentItem(premiere);
  // The selection comes first, because regle_suppression judges the current entry of ListView3.
  selectionner_premiere_liste();
  regle_suppression();
  regle_bouton_edition();

  m_c.Text1->raise();
  for (QTreeWidget* liste : {m_c.ListView3, m_c.ListView2, m_c.ListView1}) liste->resizeColumnToContents(0);
}

// Gives the three lists the same single-column, read-only look, then fills them. ListView1 alone
// is sorted; the generic families keep the order of their table.
void ComposeurPolices::prepare() {
  for (QTreeWidget* liste : {m_c.ListView1, m_c.ListView2, m_c.ListView3}) {
    liste->setColumnCount(1);
    liste->setHeaderHidden(true);
    liste->setRootIsDecorated(false);
    liste->setSelectionMode(QAbstractItemView::SingleSelection);
    liste->setEditTriggers(QAbstractItemView::NoEditTriggers);
    liste->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  }
  for (const char* famille : familles_generiques) nouvelle_entree(m_c.ListView2, famille);
  m_c.ListView2->setSortingEnabled(false);
  remplir_polices_composeur(m_c.ListView1, m_c.ListView3);
  // Sorting is turned on after the fill, so the entries are ordered once and not at each
  // insertion.
  m_c.ListView1->setSortingEnabled(true);
  m_c.ListView1->sortByColumn(0, Qt::AscendingOrder);
}

// ---- Button rules ---------------------------------------------------------------

void ComposeurPolices::selectionner_premiere_liste() {
  if (QTreeWidgetItem* premiere = m_c.ListView3->topLevelItem(0)) m_c.ListView3->setCurrentItem(premiere);
}

// Delete is offered only for a selected list that liste_polices_utilisee does not report as used.
// To be called after each change of selection made by code, since the click handler covers only
// the user's clicks.
void ComposeurPolices::regle_suppression() {
  QTreeWidgetItem* choisie = m_c.ListView3->currentItem();
  m_c.Command5->setEnabled(choisie != nullptr && !liste_polices_utilisee(valeur_entree(choisie)));
}

// A stored list may be taken for editing only while the edit box is empty; otherwise its text
// would overwrite the one being composed.
void ComposeurPolices::regle_bouton_edition() {
  allumer(bouton(3), m_c.Text1->text().isEmpty() && m_c.ListView3->topLevelItemCount() > 0);
}

// Decides whether the selected font may be appended. A font already in the text turns button 0
// off; another font turns it on only if button 1 is on. With button 1 off, button 0 keeps its
// state: after a generic family has ended the list, choosing another font does not reopen it.
void ComposeurPolices::checkdoublon() {
  if (m_polices_zone_edition.contains(valeur_entree(m_c.ListView1->currentItem()))) {
    allumer(bouton(0), false);
  } else if (bouton(1) && bouton(1)->isEnabled()) {
    allumer(bouton(0), true);
  }
}

// Compares the whole displayed text, so the order of the names counts: "Arial,Verdana,serif" and
// "Verdana,Arial,serif" are two different lists.
bool ComposeurPolices::izitunsreamdoublon(const QString& texte) const {
  for (int i = 0; i < m_c.ListView3->topLevelItemCount(); ++i)
    if (m_c.ListView3->topLevelItem(i)->text(0) == texte) return true;
  return false;
}

// Rebuilds the set of names that checkdoublon consults from a whole list: "Arial,Verdana,serif"
// gives three entries. Key and value are the same name, and only the key is ever looked up.
void ComposeurPolices::isoler_stream_police(const QString& texte) {
  for (const QString& partie : texte.split(QLatin1Char(','))) {
    std::string nom = valeur_css_saisie(partie);
    if (!m_polices_zone_edition.contains(nom)) m_polices_zone_edition.insert({nom, nom});
  }
}

// ---- Toolbars ----------------------------------------------------------------------

void ComposeurPolices::Toolbar1_zero() {
  QTreeWidgetItem* choisie = m_c.ListView1->currentItem();
  if (!choisie) return;
  const std::string police = valeur_entree(choisie);
  if (!m_polices_zone_edition.contains(police)) m_polices_zone_edition.insert({police, police});
  const QString texte = m_c.Text1->text();
  m_c.Text1->setText(texte.isEmpty() ? texte_qt(police) : texte + QLatin1Char(',') + texte_qt(police));
  // Button 1 has to be on before checkdoublon runs, since that method reads it. As the font is now
  // in the set, the call turns button 0 off until another font is selected.
  allumer(bouton(1), true);
  allumer(bouton(2), true);
  checkdoublon();
}

void ComposeurPolices::Toolbar1_un() {
  QTreeWidgetItem* choisie = m_c.ListView2->currentItem();
  // A generic family never starts a list.
  if (!choisie || m_c.Text1->text().isEmpty()) return;
  // The generic family goes into the text but not into m_polices_zone_edition, which here holds
  // the fonts guarded against being appended twice.
  m_c.Text1->setText(m_c.Text1->text() + QLatin1Char(',') + choisie->text(0));
  // A generic family ends the list: both append buttons go off, and what remains is to add the
  // list or remove its last name. Add is refused when the same text is already in ListView3.
  allumer(bouton(1), false);
  allumer(bouton(0), false);
  m_c.Command4->setEnabled(!izitunsreamdoublon(m_c.Text1->text()));
}

// Removes the last name: "Arial,Verdana,serif" becomes "Arial,Verdana", and both append buttons
// come back. Removing the only name empties the box and turns buttons 1 and 2 off.
void ComposeurPolices::Toolbar1_deux() {
  allumer(bouton(0), true);
  allumer(bouton(1), true);
  // A list that has just lost its last name cannot be added until a generic family is appended
  // again.
  m_c.Command4->setEnabled(false);
  const QString texte = m_c.Text1->text();
  const qsizetype virgule = texte.lastIndexOf(QLatin1Char(','));
  QString retire;
  if (virgule >= 0) {
    retire = texte.mid(virgule + 1);
    m_c.Text1->setText(texte.left(virgule));
  } else {
    retire = texte;
    m_c.Text1->clear();
    allumer(bouton(1), false);
    allumer(bouton(2), false);
  }
  // The name leaves the set too, or checkdoublon would still refuse it. A generic family appended
  // by Toolbar1_un was never in the set, so nothing is erased for it.
  m_polices_zone_edition.erase(valeur_css_saisie(retire));
  checkdoublon();
}

// Moves the selected list from ListView3 into the edit box. Add and both append buttons are off
// afterwards, so a name must be removed before the list can be changed.
void ComposeurPolices::Toolbar1_trois() {
  QTreeWidgetItem* choisie = m_c.ListView3->currentItem();
  if (!choisie) return;
  const QString texte = choisie->text(0);
  for (int i = 0; i < m_c.ListView3->topLevelItemCount(); ++i) {
    QTreeWidgetItem* entree = m_c.ListView3->topLevelItem(i);
    if (entree->text(0) != texte) continue;
    // The exact stored value is kept before the entry is deleted; Command4_Click needs it to
    // remove the old list and rename it in the styles.
    m_liste_en_edition = valeur_entree(entree);
    // Left out of the list only; it stays stored until an Add replaces it.
    delete m_c.ListView3->takeTopLevelItem(i);
    break;
  }
  m_c.Text1->setText(texte);
  isoler_stream_police(texte);
  allumer(bouton(2), true);
  allumer(bouton(0), false);
  // The entry taken was the current one, so another is selected and the Delete rule is applied to
  // it.
  selectionner_premiere_liste();
  regle_suppression();
  regle_bouton_edition();
}

// ---- Add and Delete ----------------------------------------------------------------

void ComposeurPolices::Command4_Click() {
  if (!m_liste_en_edition.empty()) retirer_liste_polices(m_liste_en_edition);
  const QString texte = m_c.Text1->text();
  const std::string nouvelle = valeur_css_saisie(texte);
  nouvelle_entree(m_c.ListView3, nouvelle);
  // The entry above serves the display; this call is what stores the list.
  ajouter_liste_polices(nouvelle);
  for (int i = 0; i < m_c.ListView3->topLevelItemCount(); ++i) {
    if (m_c.ListView3->topLevelItem(i)->text(0) != texte) continue;
    m_c.ListView3->setCurrentItem(m_c.ListView3->topLevelItem(i));
    break;
  }

  m_c.Command4->setEnabled(false);
  allumer(bouton(2), false);
  m_c.Text1->clear();
  allumer(bouton(0), true);
  allumer(bouton(3), true);
  // The set must be emptied with the box, or the fonts of the list just added would be refused in
  // the next one.
  m_polices_zone_edition.clear();

  // An edited list in use: its styles take the new text.
  if (!m_liste_en_edition.empty() && liste_polices_utilisee(m_liste_en_edition))
    renommer_liste_polices(m_liste_en_edition, nouvelle);
  // Comes after the renaming, which may have put the selected new list in use and so decides
  // whether it can be deleted.
  regle_suppression();
  // An empty value means that the next Add creates a list and replaces none.
  m_liste_en_edition.clear();
}

void ComposeurPolices::Command5_Click() {
  QTreeWidgetItem* choisie = m_c.ListView3->currentItem();
  if (!choisie) return;
  // Text and value are copied now, because the entry is deleted before the stored list is removed.
  const QString texte = choisie->text(0);
  const std::string valeur = valeur_entree(choisie);
  // Never a list in use, whatever reached the button.
  if (liste_polices_utilisee(valeur)) return;
  for (int i = 0; i < m_c.ListView3->topLevelItemCount(); ++i) {
    if (m_c.ListView3->topLevelItem(i)->text(0) != texte) continue;
    // takeTopLevelItem hands the entry over to the caller, so it has to be deleted here.
    delete m_c.ListView3->takeTopLevelItem(i);
    break;
  }
  retirer_liste_polices(valeur);
  // With no list left there is nothing to delete or to take for editing. Otherwise the first list
  // is selected and judged in its turn.
  if (m_c.ListView3->topLevelItemCount() == 0) {
    m_c.Command5->setEnabled(false);
    allumer(bouton(3), false);
  } else {
    selectionner_premiere_liste();
    regle_suppression();
  }
}

void ComposeurPolices::ListView1_Click() { checkdoublon(); }

void ComposeurPolices::ListView3_Click() { regle_suppression(); }

// ---- Close ----------------------------------------------------------------------------

void ComposeurPolices::fermer_fenetre() {
  if (m_fermee) return;
  m_fermee = true;

  construire_dico_polices_styles(etat_styles());
  enregistrer_listes_polices();

  rendre_fenetre_modale(this, false);
  sauver_preferences();

  // The edit panel's family row, showing its current family again.
  remplir_polices_panneau();
  const EtatEditeurs& editeurs = etat_editeurs();
  ControlesPanneauEdition& panneau = fenetres_outils().edition;
  // The cast gives nullptr when the panel's list is absent or of another class, and the whole
  // refresh is then skipped.
  if (auto* liste = qobject_cast<QListWidget*>(panneau.ListView3[0].data())) {
    // The family is converted to its readable form, because the comparison below is made on the
    // texts displayed.
    const QString famille = texte_qt(editeurs.famille_courante_panneau);
    QListWidgetItem* trouvee = nullptr;
    for (int i = 0; i < liste->count(); ++i)
      if (liste->item(i)->text() == famille) trouvee = liste->item(i);  // the last of equal entries
    if (trouvee) liste->setCurrentItem(trouvee);
    QCoreApplication::processEvents();
    // Handling events can run other code, even code that destroys the list. The guarded pointer
    // becomes null in that case, and it is tested again before the combo box is written.
    if (QPointer<QListWidget> garde = liste; garde && garde->currentItem()) {
      garde->scrollToItem(garde->currentItem());
      QCoreApplication::processEvents();
      auto* combo = qobject_cast<QComboBox*>(panneau.Combo1[0].data());
      if (combo && garde && garde->currentItem()) combo->setEditText(garde->currentItem()->text());
      QCoreApplication::processEvents();
    }
  }

  // The current family's list was renamed: the recorded changes no longer
  // match the styles, so the histories start afresh.
  if (etat_editeurs().famille_courante_renommee == -1) {
    // The histories are emptied before the undo and redo commands are turned off, so neither can
    // be called on changes recorded under the old name.
    vider_historiques_et_instantanes();
    desactiver_annuler_retablir();
    if (etat_principal().mode_travail != mode::local)
      if (const auto& regrouper = services_vues().regrouper_et_rafraichir_styles)
        etat_vues().resultat_regroupement = regrouper(0, -1, 0);
  }
}

void ComposeurPolices::closeEvent(QCloseEvent* event) {
  // Since the event is accepted and the dialog has WA_DeleteOnClose, the object is destroyed after
  // this; the saving must therefore happen here.
  fermer_fenetre();
  event->accept();
}

void ComposeurPolices::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // A minimised dialog would leave the program held by a modal window out of sight. The state is
  // restored by a zero-delay timer, once this event has been handled, and the timer is dropped if
  // the dialog is destroyed first.
  if (event->type() == QEvent::WindowStateChange && isMinimized())
    QTimer::singleShot(0, this, [this] { setWindowState(windowState() & ~Qt::WindowMinimized); });
}

void ComposeurPolices::mouseMoveEvent(QMouseEvent* event) {
  effacer_indice_commande();
  QWidget::mouseMoveEvent(event);
}

// Serves three watched objects: the viewport of ListView3 and the edit box get their tooltip
// refreshed, and the title strip moves the window. The first two let the event through, so
// selection still works; the strip's press and drag return true and stop here.
bool ComposeurPolices::eventFilter(QObject* objet, QEvent* event) {
  const QEvent::Type type = event->type();
  const bool souris = type == QEvent::MouseButtonPress || type == QEvent::MouseMove ||
                      type == QEvent::MouseButtonRelease;
  if (souris) {
    // Long lists are read in the tooltip.
    if (objet == m_c.ListView3->viewport()) {
      // The tooltip shows the current entry, not the one under the pointer.
      QTreeWidgetItem* choisie = m_c.ListView3->currentItem();
      m_c.ListView3->setToolTip(choisie ? choisie->text(0) : QString());
    } else if (objet == m_c.Text1) {
      m_c.Text1->setToolTip(m_c.Text1->text());
    } else if (objet == m_c.picTitle) {
      // The title strip drags the window.
      auto* e = static_cast<QMouseEvent*>(event);
      if (type == QEvent::MouseButtonPress && e->button() == Qt::LeftButton) {
        // Keeps the distance from the window's corner to the pointer. Pressed at (500, 300) with
        // the corner at (450, 290), it is (50, 10); a move to (520, 330) then puts the corner at
        // (470, 320).
        m_prise = e->globalPosition().toPoint() - frameGeometry().topLeft();
        return true;
      }
      if (type == QEvent::MouseMove && (e->buttons() & Qt::LeftButton)) {
        move(e->globalPosition().toPoint() - m_prise);
        return true;
      }
    }
  }
  return QWidget::eventFilter(objet, event);
}

void afficher_composeur_polices() {
  // A dialog already open is brought to the front, with the list being composed intact. A new one
  // needs no owner, since it deletes itself on closing.
  ComposeurPolices* fenetre = instance ? instance.data() : new ComposeurPolices;
  fenetre->show();
  fenetre->raise();
  fenetre->activateWindow();
}

}  // namespace cassora
