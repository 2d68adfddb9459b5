// The style property editor: construction, load and the controls' handlers
// (see the header). Geometry in twips as designed, 15 to a pixel; the layout
// that follows every resize is in disposition_editeur.cpp.
//
// Verbs: envoyer_* hands a value to the receiver of the mode; ecrire_* writes
// a control the way the rest of the program relies on (its change handling
// runs); remplit_* fills a value list and its combo.
#include "editors/editeur_proprietes.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QToolBar>
#include <algorithm>

#include "app/configuration.h"
#include "app/core/fiches_fenetres.h"
#include "app/core/textes.h"
#include "app/noms_accessibles.h"
#include "editors/core/etat_editeurs.h"
#include "editors/core/valeurs_panneau.h"
#include "editors/panneau_edition.h"
#include "editors/services_editeurs.h"
#include "localmode/core/etat_local.h"
#include "localmode/services_local.h"
#include "mainwindow/barres_titre.h"
#include "mainwindow/etat_principal.h"
#include "mainwindow/fenetre_principale.h"
#include "mainwindow/fenetres_outils.h"
#include "mainwindow/gestion_ancrage.h"
#include "mainwindow/services_principaux.h"
#include "site/core/analyse_programme.h"
#include "styles/style.h"
#include "styles/valeurs_css.h"
#include "views/services_vues.h"

namespace cassora {

namespace {

// Null when no editor exists. The handlers test it after sending a value, because the receiver may
// destroy the window whose method is still running; after that no member may be touched.
QPointer<EditeurProprietes> instance;

// The caption `Label3` holds from load until the panel first writes it.
const QString etiquette_vierge = QStringLiteral("NULL");

// Drops the fraction of a twip before converting, where the px of disposition_editeur.cpp rounds
// with arrondi_panneau.
int px(double twips) { return twips_en_pixels(static_cast<std::int32_t>(twips)); }

// The length is passed along because a string_view need not end with a null character.
QString depuis(std::string_view texte) {
  return QString::fromUtf8(texte.data(), static_cast<qsizetype>(texte.size()));
}

// The palette is copied, changed in one role and set back, so the other colours stay. For the
// Window role a child widget must also fill its background, or the colour would not show.
void peindre(QWidget* widget, QPalette::ColorRole role, const QColor& couleur) {
  QPalette palette = widget->palette();
  palette.setColor(role, couleur);
  widget->setPalette(palette);
  if (role == QPalette::Window) widget->setAutoFillBackground(true);
}

// Uses the application's window colour as long as no valid lock colour is set, the same rule as
// colorer_listes_selon_etat.
QColor couleur_verrou() {
  const QColor couleur = etat_principal().couleur_verrou;
  return couleur.isValid() ? couleur : QApplication::palette().color(QPalette::Window);
}

// The three toolbar symbols: a letter on a colour, a colour block, a list.
QIcon symbole(int genre) {
  QPixmap image(16, 16);
  image.fill(Qt::transparent);
  QPainter p(&image);
  switch (genre) {
    case 0:  // text colour
      p.setPen(Qt::black);
      p.drawText(QRect(0, 0, 16, 13), Qt::AlignCenter, QStringLiteral("A"));
      p.fillRect(2, 13, 12, 3, Qt::red);
      break;
    case 1:  // background colour
      p.fillRect(1, 1, 14, 14, QColor(0xFF, 0xE0, 0x40));
      p.setPen(Qt::black);
      // The one-pixel pen adds a pixel to each dimension, so a 13 by 13 outline lies exactly on
      // the edge of the 14 by 14 block.
      p.drawRect(1, 1, 13, 13);
      break;
    default:  // font list
      p.setPen(Qt::black);
      for (int y = 3; y <= 12; y += 3) p.drawLine(2, y, 13, y);
      break;
  }
  return QIcon(image);
}

}  // namespace

// ---- Sending ------------------------------------------------------------------------

void envoyer_valeur_panneau(std::int16_t code, const std::string& valeur) {
  // The working mode is read at each send. A value sent in a mode other than liste, survol or
  // local, or while the mode's service is not installed, is dropped silently.
  const std::int16_t m = etat_principal().mode_travail;
  if (m == mode::liste || m == mode::survol) {
    if (const auto& appliquer = services_vues().appliquer_modif_element) appliquer(code, valeur);
  } else if (m == mode::local) {
    if (const auto& modifier = services_local().modifier_propriete_selection)
      modifier(code, valeur);
  }
}

// Returned by reference, so the display can be replaced or emptied; callers test it before
// calling.
std::function<void(const QString& texte)>& message_panneau() {
  static std::function<void(const QString&)> message = [](const QString& texte) {
    QMessageBox::information(QApplication::activeWindow(), QApplication::applicationName(),
                             texte, QMessageBox::Ok);
  };
  return message;
}

// ---- Loading --------------------------------------------------------------------------

EditeurProprietes* editeur_proprietes() { return instance.data(); }

// The new pointer need not be kept: the constructor stores it in `instance`, which is what the
// last line returns. The main window, given as parent, owns the editor.
EditeurProprietes* charger_editeur() {
  if (!encore_inscrite(instance.data(), fenetres_outils().editionflottant)) {
    auto* fenetre = new EditeurProprietes(menu_general());
    fenetre->show();
  }
  return instance.data();
}

// The order matters: the controls are created, registered for the other parts, then filled and
// locked, and the window joins the docking last, when there is something to lay out.
EditeurProprietes::EditeurProprietes(QWidget* parent) : QWidget(parent) {
  instance = this;
  setObjectName(QStringLiteral("editionflottant"));
  // Closing destroys the window, and the destructor then withdraws it from the shared registry.
  // The next charger_editeur builds a new one.
  setAttribute(Qt::WA_DeleteOnClose);
  resize(px(5250), px(5400));
  // The designed measures suit a small dialog font (about 11 pixels high).
  QFont police = font();
  police.setPixelSize(11);
  setFont(police);

  dernier_nombre_valide.clear();
  taille_modifiee = false;
  creer_controles();
  // Registered before the load fills anything: the font lists fill row 0
  // through the registered controls.
  inscrire_controles();
  remplir_les_box();
  init_edition_flottant();
  m_c.cache->hide();
  textes_fenetre_edition();
  // Written here because a scroll bar already at 0 emits no valueChanged for setValue(0), so
  // VScroll1_Change would not fill in the unit.
  m_c.Text1[1]->setText(QStringLiteral("pt"));
  m_c.VScroll1->setValue(0);
  // Title bar, frame, resize handling and the save of its placement.
  inscrire_fenetre_ancrable(this, index_fenetre::editionflottant);
}

// Each pointer is cleared only if it still designates this window, so a newer editor keeps its
// registration. The whole control table is emptied with it, as the child widgets it points to are
// about to be deleted by Qt.
EditeurProprietes::~EditeurProprietes() {
  if (instance == this) instance = nullptr;
  FenetresOutils& outils = fenetres_outils();
  if (outils.editionflottant == this) {
    outils.editionflottant = nullptr;
    outils.edition = {};
  }
}

void EditeurProprietes::creer_controles() {
  ControlesEditeur& c = m_c;

  c.P1new = new QWidget(this);
  c.P1new->setObjectName(QStringLiteral("P1new"));
  c.P2new = new QWidget(this);
  c.P2new->setObjectName(QStringLiteral("P2new"));
  // The index of a row is its ligne_panneau number: 0 family, 1 style, 2 weight, 3 size. Lists,
  // combos and the handlers' `ligne` argument all rely on it.
  for (int i = 0; i < 4; ++i) {
    c.Picture1[i] = new QWidget(this);
    c.Picture1[i]->setObjectName(QStringLiteral("Picture1(%1)").arg(i));
  }

  // Value rows: caption, list, combo.
  for (int i = 0; i < 4; ++i) {
    QWidget* rangee = c.Picture1[i];
    c.Label1[i] = new QLabel(rangee);
    c.ListView3[i] = new QListWidget(rangee);
    c.ListView3[i]->setObjectName(QStringLiteral("ListView3(%1)").arg(i));
    c.Combo1[i] = new QComboBox(rangee);
    c.Combo1[i]->setObjectName(QStringLiteral("Combo1(%1)").arg(i));
    c.Combo1[i]->setEditable(true);
    // Text typed and confirmed in the combo is not added to its entries.
    c.Combo1[i]->setInsertPolicy(QComboBox::NoInsert);
    // Hidden until the layout chooses, from the panel's height, whether the row shows its list or
    // its combo.
    c.Combo1[i]->hide();

    // itemClicked, activated and textEdited come from the user's actions, not from setCurrentItem
    // or setEditText. The handlers can therefore bring list and combo into line without sending
    // the value twice.
    connect(c.ListView3[i], &QListWidget::itemClicked, this, [this, i] { ListView3_ItemClick(i); });
    connect(c.Combo1[i], &QComboBox::activated, this, [this, i] { Combo1_Click(i); });
    connect(c.Combo1[i]->lineEdit(), &QLineEdit::textEdited, this, [this, i] { Combo1_Change(i); });
  }

  // Font-list button, in its holder on the family row.
  c.Picture2 = new QWidget(c.Picture1[0]);
  c.Toolbar2 = new QToolBar(c.Picture2);
  c.Toolbar2->setObjectName(QStringLiteral("Toolbar2"));
  // Created without text or icon; remplir_les_box and textes_fenetre_edition later find the
  // actions by their position in the bar.
  c.Toolbar2->addAction(QString());
  connect(c.Toolbar2, &QToolBar::actionTriggered, this, [this] { Toolbar2_ButtonClick(); });

  // Size row's own fields.
  QWidget* taille = c.Picture1[3];
  for (int i = 0; i < 2; ++i) {
    c.Text1[i] = new QLineEdit(taille);
    c.Text1[i]->setObjectName(QStringLiteral("Text1(%1)").arg(i));
    connect(c.Text1[i], &QLineEdit::textChanged, this, [this, i] { Text1_Change(i); });
  }
  // The user cannot type a unit; code still writes the field, as VScroll1_Change does.
  c.Text1[1]->setEnabled(false);
  c.VScroll1 = new QScrollBar(Qt::Vertical, taille);
  c.VScroll1->setObjectName(QStringLiteral("VScroll1"));
  // The bar's value is an index into the nine entries of unites_taille, so both must change
  // together.
  c.VScroll1->setRange(0, 8);
  connect(c.VScroll1, &QScrollBar::valueChanged, this, [this] { VScroll1_Change(); });
  c.Command1 = new QPushButton(QStringLiteral("OK"), taille);
  c.Command1->setObjectName(QStringLiteral("Command1"));
  connect(c.Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  // The starting text doubles as a marker: as long as it stands, etiquette_taille_vierge() is true
  // and edits do not count as a changed size.
  c.Label3 = new QLabel(etiquette_vierge, taille);
  c.Label3->setObjectName(QStringLiteral("Label3"));

  // Decoration row.
  c.Label1[4] = new QLabel(c.P2new);
  for (int i = 0; i < 5; ++i) {
    c.Check1[i] = new QCheckBox(depuis(mots_decoration[static_cast<std::size_t>(i)]), c.P2new);
    c.Check1[i]->setObjectName(QStringLiteral("Check1(%1)").arg(i));
    // toggled also fires when code ticks a box, unlike the signals of the value rows; Check1_Click
    // needs the cases_en_maj flag to ignore those changes.
    connect(c.Check1[i], &QCheckBox::toggled, this, [this, i] { Check1_Click(i); });
  }

  // Colour row.
  c.Label1[5] = new QLabel(c.P1new);
  c.Label1[6] = new QLabel(c.P1new);
  c.Picture3 = new QWidget(c.P1new);
  c.Toolbar1 = new QToolBar(c.Picture3);
  c.Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
  c.Toolbar1->addAction(QString());
  c.Toolbar1->addAction(QString());
  connect(c.Toolbar1, &QToolBar::actionTriggered, this, [this](QAction* action) {
    // Buttons count from 1. An action not found gives -1 + 1 = 0, which the handler ignores.
    Toolbar1_ButtonClick(static_cast<int>(m_c.Toolbar1->actions().indexOf(action)) + 1);
  });
  c.Picture31 = new QWidget(c.P1new);
  c.Picture31->setObjectName(QStringLiteral("Picture31"));
  c.Picture32 = new QWidget(c.P1new);
  c.Picture32->setObjectName(QStringLiteral("Picture32"));
  for (int i = 0; i < 2; ++i) c.Label100[i] = new QLabel(c.P1new);

  c.cache = new QWidget(this);

  // The two strips have no class of their own: eventFilter catches their resizes and lays out the
  // colour row or the decoration boxes.
  c.P1new->installEventFilter(this);
  c.P2new->installEventFilter(this);
}

// Lends the controls' pointers to the rest of the program; the window keeps owning them through
// Qt's parent links, and the destructor takes the pointers back.
void EditeurProprietes::inscrire_controles() {
  FenetresOutils& outils = fenetres_outils();
  outils.editionflottant = this;
  ControlesPanneauEdition& p = outils.edition;
  p.Command1 = m_c.Command1;
  p.VScroll1 = m_c.VScroll1;
  for (int i = 0; i < 2; ++i) p.Text1[i] = m_c.Text1[i];
  for (int i = 0; i < 4; ++i) {
    p.ListView3[i] = m_c.ListView3[i];
    p.Combo1[i] = m_c.Combo1[i];
  }
  p.Picture31 = m_c.Picture31;
  p.Picture32 = m_c.Picture32;
  for (int i = 0; i < 2; ++i) p.Label100[i] = m_c.Label100[i];
  p.Toolbar1 = m_c.Toolbar1;
  p.Toolbar2 = m_c.Toolbar2;
  for (int i = 0; i < 5; ++i) p.Check1[i] = m_c.Check1[i];
}

// Captions, drop-down widths, toolbar symbols and the holders' sizes.
void EditeurProprietes::remplir_les_box() {
  static constexpr const char* legendes[] = {"font-family",     "font-style", "font-weight",
                                             "font-size",       "text-decoration", "color",
                                             "background-color"};
  // The captions follow the indexes of Label1: 0 to 3 the value rows, 4 the decoration strip, 5
  // and 6 the text and background colours of the strip P1new.
  for (int i = 0; i < 7; ++i) m_c.Label1[i]->setText(QString::fromLatin1(legendes[i]));
  for (int i = 0; i < 4; ++i) AutoFitWidth(i);
  for (QToolBar* barre : {m_c.Toolbar1, m_c.Toolbar2}) {
    barre->setIconSize(QSize(16, 16));
    barre->setMovable(false);
    barre->setFloatable(false);
    barre->setStyleSheet(QStringLiteral("QToolBar { border: 0px; }"));
  }
  m_c.Toolbar1->actions().at(0)->setIcon(symbole(0));
  m_c.Toolbar1->actions().at(1)->setIcon(symbole(1));
  m_c.Toolbar2->actions().at(0)->setIcon(symbole(2));
  m_c.Picture2->resize(px(350), px(335));
  m_c.Picture3->resize(px(700), px(335));
}

void EditeurProprietes::init_edition_flottant() {
  // Keeps the text colour swatch in front of its siblings, the background swatch among them,
  // wherever they overlap.
  m_c.Picture31->raise();
  for (QLabel* texte : m_c.Label100) texte->clear();
  for (int i = 0; i < 4; ++i) {
    m_c.Combo1[i]->setEditText(QString());
    QListWidget* liste = m_c.ListView3[i];
    liste->setSelectionMode(QAbstractItemView::SingleSelection);
    liste->setEditTriggers(QAbstractItemView::NoEditTriggers);
  }
  // The family list is sorted; the others keep their order.
  m_c.ListView3[0]->setSortingEnabled(true);

  const ServicesEditeurs& editeurs = services_editeurs();
  // An installed service replaces the direct count over the registry; the two are never both run.
  // It comes before the font lists are filled.
  if (editeurs.recenser_polices_inconnues)
    editeurs.recenser_polices_inconnues();
  else
    recenser_polices_inconnues(etat_styles());
  if (editeurs.remplir_polices_panneau) editeurs.remplir_polices_panneau();
  // Filling an empty editable combo puts its first entry in the text: the
  // row shows nothing yet.
  m_c.Combo1[0]->setEditText(QString());
  remplit_les_gras();
  remplit_les_italique();
  remplit_les_taille();

  // The four rows and the decoration boxes locked until another part opens them.
  const QColor verrou = couleur_verrou();
  // Disabling alone would leave the lists' background to the style, so it is painted in the lock
  // colour too. At the next layout colorer_listes_selon_etat repaints each list from its enabled
  // state.
  for (int i = 0; i < 4; ++i) {
    m_c.Combo1[i]->setEnabled(false);
    m_c.ListView3[i]->setEnabled(false);
    peindre(m_c.ListView3[i], QPalette::Base, verrou);
  }
  for (QCheckBox* boite : m_c.Check1) boite->setEnabled(false);
}

namespace {

template <std::size_t N>
void remplir_ligne(QListWidget* liste, QComboBox* combo,
                   const std::array<std::string_view, N>& valeurs) {
  // List and combo receive the same texts in the same order. Nothing is cleared first, so a second
  // call would append the values again.
  for (std::string_view valeur : valeurs) {
    liste->addItem(depuis(valeur));
    combo->addItem(depuis(valeur));
  }
  // Adding items gives an empty editable combo its first entry: put the
  // empty text back, as the row shows nothing yet.
  combo->setEditText(QString());
}

}  // namespace

void EditeurProprietes::remplit_les_gras() {
  remplir_ligne(m_c.ListView3[ligne_panneau::graisse], m_c.Combo1[ligne_panneau::graisse],
                valeurs_graisse);
}

void EditeurProprietes::remplit_les_italique() {
  remplir_ligne(m_c.ListView3[ligne_panneau::style], m_c.Combo1[ligne_panneau::style],
                valeurs_style_police);
}

void EditeurProprietes::remplit_les_taille() {
  remplir_ligne(m_c.ListView3[ligne_panneau::taille], m_c.Combo1[ligne_panneau::taille],
                tailles_nommees);
}

// Runs at load and again through textes_fenetres_outils(), so it may only rewrite texts and must
// find the toolbar actions already created.
void EditeurProprietes::textes_fenetre_edition() {
  const std::pair<QAction*, int> boutons[] = {{m_c.Toolbar1->actions().at(0), 320},
                                              {m_c.Toolbar1->actions().at(1), 321},
                                              {m_c.Toolbar2->actions().at(0), 322}};
  for (const auto& [bouton, numero] : boutons) {
    bouton->setToolTip(texte_langue(numero));
    nommer_bouton(bouton, texte_langue(numero));
  }
  setWindowTitle(texte_langue(219));
  textes_barre_titre(this);
}

// Widens the drop-down list, not the combo itself. A widest entry of 120 pixels asks for 120 + 8 +
// 15 = 143, capped at the screen's width; without a screen there is no cap. An empty combo, or one
// already that wide, is left as it is.
void EditeurProprietes::AutoFitWidth(int index) {
  QComboBox* combo = m_c.Combo1[static_cast<std::size_t>(index)];
  const QScreen* ecran = QApplication::primaryScreen();
  const int largeur_ecran = ecran ? ecran->geometry().width() : 0;
  const QFontMetrics mesure(combo->font());
  int plus_large = 0;
  for (int i = 0; i < combo->count(); ++i)
    plus_large = std::max(plus_large, mesure.boundingRect(combo->itemText(i)).width());
  int candidat = plus_large + 8 + 15;
  if (largeur_ecran > 0) candidat = std::min(candidat, largeur_ecran);
  if (combo->count() > 0 && combo->width() < candidat) combo->view()->setMinimumWidth(candidat);
}

// Compares the text itself, so whatever writes a real size into Label3 ends the untouched state.
bool EditeurProprietes::etiquette_taille_vierge() const {
  return m_c.Label3->text() == etiquette_vierge;
}

// ---- Handlers ------------------------------------------------------------------------

void EditeurProprietes::ListView3_ItemClick(int ligne) {
  QListWidget* liste = m_c.ListView3[static_cast<std::size_t>(ligne)];
  const QListWidgetItem* choisi = liste->currentItem();
  // A click can also deselect the item, with Ctrl held for instance; it is then still current but
  // no longer chosen, and nothing is sent.
  if (!choisi || !choisi->isSelected()) return;
  // A copy, as the item may be gone with the window once the value is sent.
  const QString texte = choisi->text();
  QString& derniere = etat_principal().derniere_valeur_editeur;
  // A second click on the value last sent from a list stops here: clicking "bold" twice sends it
  // once.
  if (texte == derniere) return;
  derniere = texte;

  envoyer_choix_ligne(ligne, texte);
  // The receiver may have closed the project, and this window with it.
  if (!instance) return;

  m_c.Combo1[static_cast<std::size_t>(ligne)]->setEditText(texte);
  montrer_taille_choisie(ligne, texte);
}

// Shared by the list click and the combo pick. The window's members are written before the send
// and none after it, since the receiver may destroy the window.
void EditeurProprietes::envoyer_choix_ligne(int ligne, const QString& texte) {
  if (ligne == ligne_panneau::famille) {
    EtatEditeurs& editeurs = etat_editeurs();
    // Recorded before the send, so that the receiver already finds the new family in the shared
    // state.
    editeurs.famille_courante_panneau = valeur_css_saisie(texte);
    editeurs.famille_courante_renommee = 0;
  }
  // Tested before montrer_taille_choisie replaces the label, so the first pick on an untouched
  // label does not mark the size changed, while later picks do.
  if (ligne == ligne_panneau::taille && !etiquette_taille_vierge()) taille_modifiee = true;
  envoyer_valeur_panneau(code_de_ligne(ligne), valeur_css_saisie(texte));
}

// Keeps the label and valeur_taille equal after a pick, so that OK finds the named size, such as
// "large", and sends it unaltered. Other rows have no such label.
void EditeurProprietes::montrer_taille_choisie(int ligne, const QString& texte) {
  if (ligne != ligne_panneau::taille) return;
  m_c.Label3->setText(texte);
  m_c.Label3->adjustSize();
  valeur_taille = texte;
}

void EditeurProprietes::Combo1_Click(int ligne) {
  QComboBox* combo = m_c.Combo1[static_cast<std::size_t>(ligne)];
  const QString texte = combo->currentText();
  // Remembered before the send, because this state outlives the window; Combo1_Change puts typed
  // text back to it.
  etat_panneau_edition().valeurs_memorisees[static_cast<std::size_t>(ligne)] =
      valeur_css_saisie(texte);
  envoyer_choix_ligne(ligne, texte);

  // The list follows the combo. The receiver may have unloaded the window.
  if (!instance) return;
  QListWidget* liste = m_c.ListView3[static_cast<std::size_t>(ligne)];
  // The list's selection moves to the entry with exactly the picked text; when none matches, it
  // stays where it was.
  for (int i = 0; i < liste->count(); ++i) {
    if (liste->item(i)->text() == texte) {
      liste->setCurrentItem(liste->item(i));
      break;
    }
  }
  montrer_taille_choisie(ligne, texte);
}

void EditeurProprietes::Combo1_Change(int ligne) {
  // Once "bold" is remembered, typing "boldx" is replaced by "bold" at once. setEditText does not
  // emit textEdited, so this does not call itself.
  const std::string& memorisee =
      etat_panneau_edition().valeurs_memorisees[static_cast<std::size_t>(ligne)];
  // Typed text never stays once the row has a value; before that it stays
  // and nothing is sent (only a pick sends).
  if (!memorisee.empty()) m_c.Combo1[static_cast<std::size_t>(ligne)]->setEditText(texte_valeur_css(memorisee));
}

// Keeps "none" and the four other boxes exclusive, then sends the whole value. With "none" ticked,
// ticking underline clears "none" and sends "underline"; unticking underline again leaves no box,
// so "none" comes back and is sent.
void EditeurProprietes::Check1_Click(int index) {
  EtatEditeurs& editeurs = etat_editeurs();
  // Ticks made by code, here or by another part that raises the shared flag, must not send
  // anything.
  if (editeurs.cases_en_maj) return;
  // toggled runs inside setChecked, so the flag has to be up during that call and down right after
  // it.
  auto cocher = [this, &editeurs](int i, bool coche) {
    editeurs.cases_en_maj = -1;
    m_c.Check1[static_cast<std::size_t>(i)]->setChecked(coche);
    editeurs.cases_en_maj = 0;
  };
  CasesDecoration cases{};
  auto relever = [this, &cases] {
    for (int i = 0; i < 5; ++i)
      cases[static_cast<std::size_t>(i)] = m_c.Check1[static_cast<std::size_t>(i)]->isChecked();
  };
  relever();
  // Must come before the two exclusion steps: when the user unticks a lone "none", it is ticked
  // again here and the next test sees it ticked.
  if (std::none_of(cases.begin(), cases.end(), [](bool b) { return b; })) cocher(case_aucune, true);
  if (index == case_aucune && m_c.Check1[case_aucune]->isChecked())
    for (int i = 0; i < case_aucune; ++i) cocher(i, false);
  if (index != case_aucune && m_c.Check1[static_cast<std::size_t>(index)]->isChecked())
    cocher(case_aucune, false);
  // Read again because the steps above may have changed boxes since the first reading.
  relever();
  const std::string valeur = coder_attribut_underline(cases);
  const std::int16_t m = etat_principal().mode_travail;
  if (m == mode::liste || !valeur.empty()) envoyer_valeur_panneau(code_propriete::decoration, valeur);
}

void EditeurProprietes::Text1_Change(int index) {
  // The unit field also reports its changes here, but VScroll1_Change does the work for it.
  if (index == 1) return;
  if (!etiquette_taille_vierge()) taille_modifiee = true;
  QLineEdit* nombre = m_c.Text1[0];
  const QString texte = nombre->text();
  switch (verifier_nombre_taille(texte.toStdString())) {
    case VerdictNombre::trop_long:
      if (message_panneau()) message_panneau()(depuis(message_trop_long));
      // Puts back the last accepted number: "12a" becomes "12" again. This setText re-enters the
      // handler with a text that passes the check, so the nested call rebuilds valeur_taille and
      // the refusal does not repeat.
      nombre->setText(dernier_nombre_valide);
      return;
    case VerdictNombre::caractere_interdit:
      if (message_panneau()) message_panneau()(depuis(message_caractere_interdit));
      nombre->setText(dernier_nombre_valide);
      return;
    case VerdictNombre::second_point:
      nombre->setText(dernier_nombre_valide);
      return;
    case VerdictNombre::accepte:
      break;
  }
  // Kept as typed, an empty text or "12." included; only OK normalises it. With the unit "pt",
  // "12" makes valeur_taille "12pt", which also replaces a named size picked earlier.
  dernier_nombre_valide = texte;
  valeur_taille = texte + m_c.Text1[1]->text();
}

void EditeurProprietes::VScroll1_Change() {
  m_c.VScroll1->setRange(0, 8);
  if (!etiquette_taille_vierge()) taille_modifiee = true;
  // Keeps the index inside unites_taille whatever the bar reports.
  const int valeur = std::clamp(m_c.VScroll1->value(), 0, 8);
  m_c.Text1[1]->setText(depuis(unites_taille[static_cast<std::size_t>(valeur)]));
  valeur_taille = m_c.Text1[0]->text() + m_c.Text1[1]->text();
}

// Normalises the pending size, shows it and sends it. For "012.50" with "pt" the number becomes
// "12.5", and the label and the value sent are "12.5pt". An empty number becomes "0".
void EditeurProprietes::Command1_Click() {
  if (!taille_modifiee) return;
  // Lowered before the number is rewritten below, because that rewriting can raise it again
  // through Text1_Change.
  taille_modifiee = false;
  // A named size has neither number nor unit, so it skips the normaliser and leaves the number box
  // alone.
  if (est_taille_nommee(valeur_taille.toStdString())) {
    m_c.Label3->setText(valeur_taille);
  } else {
    const QString n = depuis(ameliorerpartiechiffree(dernier_nombre_valide.toStdString()));
    valeur_taille = n + m_c.Text1[1]->text();
    m_c.Label3->setText(valeur_taille);
    // A different text is a change: the number check runs and marks the
    // size changed again, so a second OK sends the same size.
    m_c.Text1[0]->setText(n);
  }
  // The label's width has just changed, and the size list and combo are placed from it. Done
  // before the send, after which the window may no longer exist.
  autosizerlabel();
  envoyer_valeur_panneau(code_propriete::taille, m_c.Label3->text().toStdString());
}

void EditeurProprietes::Toolbar1_ButtonClick(int bouton) {
  if (bouton != 1 && bouton != 2) return;
  // Set before the picker is shown: the text colour button gives 100, the background button 101.
  etat_principal().contexte_pipette = bouton == 1 ? 100 : 101;
  // A selection analysed since the last colour click: the picker starts
  // afresh from the panel's colour text (it is opened anew each time here).
  EtatLocal& local = etat_local();
  // Only local mode uses this flag; it is lowered here so that one analysed selection counts for
  // one colour click.
  if (etat_principal().mode_travail == mode::local && local.nouvelle_selection_locale == -1)
    local.nouvelle_selection_locale = 0;
  if (const auto& afficher = services_fenetre_principale().afficher_picolor) afficher();
}

void EditeurProprietes::Toolbar2_ButtonClick() {
  if (const auto& afficher = services_editeurs().afficher_composeur_polices) afficher();
}

// ---- Services -------------------------------------------------------------------------

void inscrire_services_editeur_proprietes() {
  // Connects the panel to callers that know only the service table. The entries hold no window
  // pointer, so they stay valid when the editor is closed and loaded again.
  ServicesEditeurs& s = services_editeurs();
  s.charger_editeur = [] { charger_editeur(); };
  s.remplir_panneau_depuis_style = [](const std::vector<std::string>& classes) {
    remplir_panneau_depuis_style(classes);
  };
  s.afficher_valeur_panneau = [](std::int16_t ligne, const std::string& valeur) {
    // A local copy gives afficher_valeur_panneau a string of its own; the caller's text is const
    // and stays unchanged.
    std::string copie = valeur;
    afficher_valeur_panneau(ligne, copie);
  };
  s.vider_panneau_edition = [] { vider_panneau_edition(); };
  s.activer_panneau_selon_critere = [](std::int16_t critere) {
    activer_panneau_selon_critere(critere);
  };
  s.disposer_panneau_edition = [] { disposer_panneau_edition(); };
  textes_fenetres_outils().textes_fenetre_edition = [] {
    // Without a loaded editor there is nothing to translate: the constructor sets the texts of the
    // next one.
    if (EditeurProprietes* editeur = editeur_proprietes()) editeur->textes_fenetre_edition();
  };
}

}  // namespace cassora
