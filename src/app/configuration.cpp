// The options window `configuration` (see the header).
//
// Lengths are the window's design in twips (15 to a pixel); they become
// pixels only where they are applied. Handlers are named after their control.
#include "app/configuration.h"

#include <QCheckBox>
#include <QAbstractButton>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QMouseEvent>
#include <QPersistentModelIndex>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <optional>

#include "app/apropos.h"
#include "app/traductions_qt.h"
#include "app/core/fiches_fenetres.h"
#include "app/core/preferences.h"
#include "app/core/textes.h"
#include "app/fenetre_modale.h"
#include "app/noms_accessibles.h"
#include "app/placement_fenetres.h"
#include "mainwindow/etat_principal.h"
#include "mainwindow/fenetre_principale.h"
#include "mainwindow/services_principaux.h"
#include "mainwindow/textes_fenetres.h"
#include "styles/valeurs_css.h"

namespace cassora {

namespace {

Configuration* instance = nullptr;

// The window's outer size of the design, and the part of it that the window
// manager's title bar and borders take: our client area is the rest.
// The three frames follow one another 120 twips apart, with the close button
// under the last one.
constexpr int largeur_fenetre = 6330, hauteur_fenetre = 5250;
constexpr int cadre_horizontal = 90, cadre_vertical = 450;

// What the colour picker edits when this window opens it.
constexpr std::int16_t pipette_fond_inspecteur = 400;
constexpr std::int16_t pipette_survol = 401;

// The limits offered, in steps of 1000.
constexpr std::int32_t limite_min = 1000, limite_max = 10000, pas_limite = 1000;

// Places a control at a design rectangle in twips; a control whose own
// smallest usable height is taller than its design keeps its top and grows.
void placer(QWidget* w, int gauche, int haut, int largeur, int hauteur) {
  const int hauteur_pixels = std::max(twips_en_pixels(hauteur), w->minimumSizeHint().height());
  w->setGeometry(twips_en_pixels(gauche), twips_en_pixels(haut), twips_en_pixels(largeur),
                 hauteur_pixels);
}

// The colour of a preference: its text after the "#", six hexadecimal digits
// (red, green, blue); a digit that is not one, or is missing, counts 0. One
// Latin-1 byte per character keeps the digits in their places.
QColor couleur_preference(const QString& texte) {
  const QByteArray six = QStringView(texte).mid(1).toLatin1();
  const fiche_rgb c = convertir_hexa_en_rgb(std::string_view(six.constData(), static_cast<std::size_t>(six.size())));
  return QColor(c.rouge, c.vert, c.bleu);
}

// The colour buttons' picture: a dropper over a colour drop.
QIcon icone_pipette() {
  QPixmap image(32, 32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(2, 2);
  p.setPen(QPen(QColor(40, 40, 48), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(QColor(200, 200, 205));
  QPainterPath tube;
  tube.moveTo(3, 13);
  tube.lineTo(9.5, 6.5);
  tube.lineTo(11.5, 8.5);
  tube.lineTo(5, 15);
  tube.closeSubpath();
  p.drawPath(tube);
  p.setBrush(QColor(40, 40, 48));
  p.drawEllipse(QRectF(10, 2, 4.5, 4.5));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(36, 92, 170));
  p.drawEllipse(QRectF(1, 13, 3, 3));
  p.end();
  return QIcon(image);
}

// The badge picture of the program's img folder; none when it is missing.
QPixmap image_badge() {
  return QPixmap(QCoreApplication::applicationDirPath() + QStringLiteral("/img/cassora.png"));
}

// The text the tag-limit list shows for a limit: its digits when it is one of
// the offered numbers, else "No Limitation".
QString texte_limite(std::int32_t limite) {
  if (limite >= limite_min && limite <= limite_max && limite % pas_limite == 0)
    return QString::number(limite);
  return texte_langue(286);
}

// The limit of a text of the list: the number when the text is exactly one of
// the offered numbers, else 0 (no limit).
std::int32_t limite_de_texte(const QString& texte) {
  for (std::int32_t limite = limite_min; limite <= limite_max; limite += pas_limite)
    if (texte == QString::number(limite)) return limite;
  return 0;
}

// Shows a text in an editable list: its entry when the list holds it.
void montrer_texte(QComboBox* liste, const QString& texte) {
  const int index = liste->findText(texte, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (index >= 0)
    liste->setCurrentIndex(index);
  else
    liste->setEditText(texte);
}

// A list's drop-down takes a release that comes soon after it opened for the
// end of the press that opened it, and drops it: a quick click on an entry
// (pressed and released on it) would go unheard. Such a click picks the entry.
class ClicDeroulant : public QObject {
 public:
  explicit ClicDeroulant(QComboBox* liste) : QObject(liste), m_liste(liste) {
    liste->view()->viewport()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* objet, QEvent* event) override {
    QAbstractItemView* vue = m_liste->view();
    if (objet != vue->viewport()) return false;
    if (event->type() == QEvent::MouseButtonPress) {
      const auto* souris = static_cast<QMouseEvent*>(event);
      m_appui = vue->indexAt(souris->position().toPoint());
      return false;
    }
    if (event->type() != QEvent::MouseButtonRelease) return false;
    const auto* souris = static_cast<QMouseEvent*>(event);
    const QModelIndex index = vue->indexAt(souris->position().toPoint());
    const bool clic = souris->button() == Qt::LeftButton && index.isValid() && index == m_appui;
    m_appui = QModelIndex();
    if (!clic) return false;
    m_liste->setCurrentIndex(index.row());
    m_liste->hidePopup();
    emit m_liste->activated(index.row());
    return true;
  }

 private:
  QComboBox* m_liste;
  QPersistentModelIndex m_appui;
};

void appeler(const std::function<void()>& f) {
  if (f) f();
}

}  // namespace

// ---- Shared state ------------------------------------------------------------

EtatConfiguration& etat_configuration() {
  static EtatConfiguration etat;
  return etat;
}

TextesFenetresOutils& textes_fenetres_outils() {
  static TextesFenetresOutils textes;
  return textes;
}

void textes_apres_changement_langue() {
  appliquer_traductions_qt();
  textes_fenetre_principale();
  const TextesFenetresOutils& t = textes_fenetres_outils();
  appeler(t.textes_fenetre_styles);
  appeler(t.textes_fenetre_edition);
  appeler(t.textes_fenetre_pages);

  // Only the current mode's sort buttons: running every mode's set would leave
  // the last one's texts, and the Hover set's disabled buttons, in any mode.
  const std::function<void()>* jeu = nullptr;
  switch (etat_principal().mode_travail) {
    case mode::liste:
      jeu = &t.textes_tri_styles_mode_liste;
      break;
    case mode::local:
      jeu = &t.textes_tri_styles_mode_local;
      break;
    case mode::survol:
      jeu = &t.textes_tri_styles_mode_survol;
      break;
    default:
      break;
  }
  if (!jeu || !*jeu) return;
  std::optional<std::array<bool, 3>> boutons;
  if (t.lire_boutons_surlignage && t.remettre_boutons_surlignage)
    boutons = t.lire_boutons_surlignage();
  (*jeu)();
  if (boutons) t.remettre_boutons_surlignage(*boutons);
}

// ---- The window -------------------------------------------------------------

Configuration::Configuration()
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(QStringLiteral("configuration"));
  setAttribute(Qt::WA_DeleteOnClose);
  instance = this;
  creer_controles();
  suivre_placement_fenetre(this, QStringLiteral("configuration"));
  charger();
}

Configuration::~Configuration() {
  // Destroyed without its close (the program ends): nothing is saved.
  if (!m_fermee) {
    rendre_fenetre_modale(this, false);
    etat_configuration().fenetre_options_ouverte = false;
  }
  if (instance == this) instance = nullptr;
}

Configuration* fenetre_configuration() { return instance; }

void Configuration::creer_controles() {
  setFixedSize(twips_en_pixels(largeur_fenetre - cadre_horizontal),
               twips_en_pixels(hauteur_fenetre - cadre_vertical));
  auto nommer = [](QWidget* w, const char* nom) {
    w->setObjectName(QString::fromLatin1(nom));
    return w;
  };

  m_frame1 = new QGroupBox(this);
  m_label1 = new QLabel(m_frame1);
  m_picture1 = new QLabel(m_frame1);
  m_label2 = new QLabel(m_frame1);
  m_picture2 = new QLabel(m_frame1);
  for (int i = 0; i < 2; ++i) {
    m_picture5[i] = new QWidget(m_frame1);
    m_toolbar1[i] = new QToolButton(m_picture5[i]);
    nommer(m_picture5[i], i == 0 ? "Picture5(0)" : "Picture5(1)");
    nommer(m_toolbar1[i], i == 0 ? "Toolbar1(0)" : "Toolbar1(1)");
  }
  m_label3 = new QLabel(m_frame1);
  m_combo1 = new QComboBox(m_frame1);

  m_frame4 = new QGroupBox(this);
  m_picture3 = new QLabel(m_frame4);
  m_check1 = new QCheckBox(m_frame4);
  m_picture4 = new QWidget(m_frame4);
  m_option1[0] = new QRadioButton(m_picture4);
  m_option1[1] = new QRadioButton(m_picture4);

  m_frame3 = new QGroupBox(this);
  m_label4 = new QLabel(m_frame3);
  m_combo2 = new QComboBox(m_frame3);
  m_command2 = new QPushButton(this);

  nommer(m_frame1, "Frame1");
  nommer(m_label1, "Label1");
  nommer(m_picture1, "Picture1");
  nommer(m_label2, "Label2");
  nommer(m_picture2, "Picture2");
  nommer(m_label3, "Label3");
  nommer(m_combo1, "Combo1");
  nommer(m_frame4, "Frame4");
  nommer(m_picture3, "Picture3");
  nommer(m_check1, "Check1");
  nommer(m_picture4, "Picture4");
  nommer(m_option1[0], "Option1(0)");
  nommer(m_option1[1], "Option1(1)");
  nommer(m_frame3, "Frame3");
  nommer(m_label4, "Label4");
  nommer(m_combo2, "Combo2");
  nommer(m_command2, "Command2");

  // Both lists are editable, but what is typed is undone at once.
  for (QComboBox* liste : {m_combo1, m_combo2}) {
    liste->setEditable(true);
    liste->setInsertPolicy(QComboBox::NoInsert);
    liste->setCompleter(nullptr);
  }
  for (QLabel* echantillon : {m_picture1, m_picture2}) {
    echantillon->setAutoFillBackground(true);
    echantillon->setFrameShape(QFrame::Box);
  }
  m_picture3->setPixmap(image_badge());

  connect(m_check1, &QCheckBox::clicked, this, [this] { Check1_Click(); });
  for (QRadioButton* option : m_option1)
    connect(option, &QRadioButton::clicked, this, [this] { Option1_Click(); });
  connect(m_combo1, &QComboBox::activated, this, [this] { Combo1_Click(); });
  for (QComboBox* liste : {m_combo1, m_combo2}) new ClicDeroulant(liste);
  connect(m_combo1->lineEdit(), &QLineEdit::textEdited, this, [this] { Combo1_Change(); });
  connect(m_combo2, &QComboBox::activated, this, [this] { Combo2_Click(); });
  connect(m_combo2->lineEdit(), &QLineEdit::textEdited, this, [this] { Combo2_Change(); });
  for (int i = 0; i < 2; ++i)
    connect(m_toolbar1[i], &QToolButton::clicked, this, [this, i] { Toolbar1_ButtonClick(i); });
  connect(m_command2, &QPushButton::clicked, this, [this] { close(); });
}

// ---- Load -------------------------------------------------------------------

void Configuration::charger() {
  const Preferences& p = preferences();

  placer_fenetre_enregistree(this, index_fenetre::configuration);
  relire_preferences();

  setWindowTitle(texte_langue(261));
  rendre_fenetre_modale(this, true);
  etat_configuration().fenetre_options_ouverte = true;
  m_command2->setText(texte_langue(114));

  m_check1->setChecked(p.lien_badge_autorise);
  m_option1[p.convertir_xhtml_defaut ? 0 : 1]->setChecked(true);

  remplir_listes();
  m_derniere_langue_choisie = texte_fixe(langue_interface * 1000 + id_fixe::nom_langue);
  montrer_texte(m_combo1, m_derniere_langue_choisie);
  m_derniere_limite_choisie = texte_limite(p.limite_balises_texte);
  montrer_texte(m_combo2, m_derniere_limite_choisie);

  textes();
  peindre_echantillons();

  // The colour buttons open the colour picker, when the program has one.
  const bool pipette = bool(services_fenetre_principale().afficher_picolor);
  for (QToolButton* bouton : m_toolbar1) {
    bouton->setAutoRaise(true);
    bouton->setIcon(icone_pipette());
    bouton->setEnabled(pipette);
  }
  disposer();
}

// Reads the stored preferences again, so that the window shows what is
// stored. When they cannot be read back, everything the read may have touched
// is put back as it was: the session's values are never lost to defaults.
void Configuration::relire_preferences() {
  const Preferences preferences_avant = preferences();
  const std::int16_t langue_avant = langue_interface;
  const auto fiches_avant = etat_fenetres().tableau_fenetres;
  const auto textes_fiches_avant = etat_fenetres().textes_fiches;
  if (lire_preferences()) return;
  preferences() = preferences_avant;
  langue_interface = langue_avant;
  etat_fenetres().tableau_fenetres = fiches_avant;
  etat_fenetres().textes_fiches = textes_fiches_avant;
}

void Configuration::remplir_listes() {
  m_combo2->clear();
  for (std::int32_t limite = limite_min; limite <= limite_max; limite += pas_limite)
    m_combo2->addItem(QString::number(limite));
  m_combo2->addItem(texte_langue(286));  // "No Limitation"

  // Each language under its own name, whatever the interface language.
  m_combo1->clear();
  for (int langue = langue_francais; langue <= langue_espagnol; ++langue)
    m_combo1->addItem(texte_fixe(langue * 1000 + id_fixe::nom_langue));
}

void Configuration::textes() {
  m_frame3->setTitle(texte_langue(284));
  m_label4->setText(texte_langue(285));
  m_frame4->setTitle(texte_langue(451));
  m_option1[0]->setText(texte_langue(108));
  m_option1[1]->setText(texte_langue(109));
  m_check1->setText(texte_langue(111));
  m_frame1->setTitle(texte_langue(146));
  m_label1->setText(texte_langue(857));
  m_label2->setText(texte_langue(858));
  // The colour buttons show a picture only: named after their captions.
  nommer_bouton(m_toolbar1[0], texte_langue(857));
  nommer_bouton(m_toolbar1[1], texte_langue(858));
  m_label3->setText(texte_langue(262));
  // "Text <tags> maximum number" is a plain text, never markup.
  for (QLabel* label : {m_label1, m_label2, m_label3, m_label4})
    label->setTextFormat(Qt::PlainText);
}

void Configuration::peindre_echantillons() {
  const Preferences& p = preferences();
  const std::pair<QLabel*, QColor> echantillons[] = {
      {m_picture1, couleur_preference(p.couleur_fond_inspecteur)},
      {m_picture2, couleur_preference(p.couleur_survol)}};
  for (const auto& [echantillon, couleur] : echantillons) {
    QPalette palette = echantillon->palette();
    palette.setColor(QPalette::Window, couleur);
    echantillon->setPalette(palette);
  }
}

void Configuration::disposer() {
  placer(m_frame1, 120, 120, 6015, 1575);
  placer(m_label1, 360, 270, 3615, 255);
  placer(m_picture1, 4920, 210, 375, 275);
  placer(m_picture5[0], 5400, 180, 350, 335);
  placer(m_label2, 360, 630, 3615, 255);
  placer(m_picture2, 4920, 600, 375, 275);
  placer(m_picture5[1], 5400, 570, 350, 335);
  placer(m_label3, 360, 1020, 3375, 255);
  placer(m_combo1, 3960, 1000, 1935, 315);
  for (int i = 0; i < 2; ++i) m_toolbar1[i]->setGeometry(m_picture5[i]->rect());

  placer(m_frame4, 120, 1800, 6015, 1455);
  placer(m_picture3, 240, 350, 1215, 360);
  placer(m_check1, 1560, 360, 4335, 195);
  placer(m_picture4, 480, 720, 5415, 615);
  placer(m_option1[0], 0, 0, 5415, 255);
  placer(m_option1[1], 0, 300, 5415, 255);

  placer(m_frame3, 120, 3375, 6015, 855);
  placer(m_label4, 240, 360, 4335, 255);
  placer(m_combo2, 3960, 360, 1935, 315);
  placer(m_command2, 5040, 4335, 1035, 315);
  elargir_selon_textes();
}

void Configuration::elargir_selon_textes() {
  // Each caption runs up to the control on its right (60 twips apart); a
  // language whose captions need more moves those controls, the frames and
  // the window to the right by what the widest caption lacks.
  const int ecart = twips_en_pixels(60);
  const std::pair<QLabel*, QWidget*> rangees[] = {
      {m_label1, m_picture1}, {m_label2, m_picture2}, {m_label3, m_combo1}, {m_label4, m_combo2}};
  const auto besoin = [](const QWidget* w, const QString& texte) {
    return w->fontMetrics().horizontalAdvance(texte);
  };
  int manque = 0;
  for (const auto& [label, voisin] : rangees)
    manque = std::max(manque, besoin(label, label->text()) - (voisin->x() - ecart - label->x()));
  // The options and the check box run to their frame's inner edge.
  const int bord = twips_en_pixels(120);
  for (QAbstractButton* bouton : {static_cast<QAbstractButton*>(m_check1),
                                  static_cast<QAbstractButton*>(m_option1[0]),
                                  static_cast<QAbstractButton*>(m_option1[1])}) {
    const int gauche = bouton == m_check1 ? bouton->x() : m_picture4->x() + bouton->x();
    manque = std::max(manque, bouton->sizeHint().width() - (m_frame4->width() - bord - gauche));
  }
  if (manque <= 0) return;

  for (QWidget* droite : {static_cast<QWidget*>(m_picture1), static_cast<QWidget*>(m_picture2),
                          static_cast<QWidget*>(m_picture5[0]), static_cast<QWidget*>(m_picture5[1]),
                          static_cast<QWidget*>(m_combo1), static_cast<QWidget*>(m_combo2),
                          static_cast<QWidget*>(m_command2)})
    droite->move(droite->x() + manque, droite->y());
  for (QWidget* large : {static_cast<QWidget*>(m_frame1), static_cast<QWidget*>(m_frame3),
                         static_cast<QWidget*>(m_frame4), m_picture4,
                         static_cast<QWidget*>(m_check1), static_cast<QWidget*>(m_option1[0]),
                         static_cast<QWidget*>(m_option1[1])})
    large->resize(large->width() + manque, large->height());
  for (const auto& [label, voisin] : rangees)
    label->resize(voisin->x() - ecart - label->x(), label->height());
  const int largeur = m_frame1->geometry().right() + 1 + twips_en_pixels(120);
  if (width() < largeur) setFixedSize(largeur, height());
}

// ---- Handlers ---------------------------------------------------------------

void Configuration::Check1_Click() {
  const bool garder = m_check1->isChecked();
  preferences().lien_badge_autorise = garder;
  if (FenetrePrincipale* principale = menu_general())
    principale->controles().autoriserliencassora->setChecked(garder);
}

void Configuration::Option1_Click() {
  preferences().convertir_xhtml_defaut = m_option1[0]->isChecked();
}

void Configuration::Combo1_Click() {
  m_derniere_langue_choisie = m_combo1->currentText();
  m_langue_modifiee = true;
  for (int langue = langue_francais; langue <= langue_espagnol; ++langue) {
    if (m_derniere_langue_choisie == texte_fixe(langue * 1000 + id_fixe::nom_langue)) {
      langue_interface = static_cast<std::int16_t>(langue);
      return;
    }
  }
}

void Configuration::Combo1_Change() {
  if (!m_derniere_langue_choisie.isEmpty()) m_combo1->setEditText(m_derniere_langue_choisie);
}

void Configuration::Combo2_Click() {
  m_derniere_limite_choisie = m_combo2->currentText();
  preferences().limite_balises_texte = limite_de_texte(m_derniere_limite_choisie);
}

void Configuration::Combo2_Change() {
  if (!m_derniere_limite_choisie.isEmpty()) m_combo2->setEditText(m_derniere_limite_choisie);
}

void Configuration::Toolbar1_ButtonClick(int index) {
  const ServicesFenetrePrincipale& services = services_fenetre_principale();
  if (!services.afficher_picolor) return;
  etat_principal().contexte_pipette = index == 0 ? pipette_fond_inspecteur : pipette_survol;
  services.afficher_picolor();
}

// ---- Close ------------------------------------------------------------------

void Configuration::fermer_fenetre() {
  if (m_fermee) return;
  m_fermee = true;
  rendre_fenetre_modale(this, false);
  etat_configuration().fenetre_options_ouverte = false;
  if (m_langue_modifiee) textes_apres_changement_langue();
  // Still visible: its own place is written as its record.
  sauver_preferences();
}

void Configuration::closeEvent(QCloseEvent* event) {
  fermer_fenetre();
  event->accept();
}

void Configuration::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange && isMinimized()) {
    // A minimised window is restored at once.
    QTimer::singleShot(0, this, [this] { setWindowState(windowState() & ~Qt::WindowMinimized); });
  }
}

void afficher_configuration() {
  Configuration* fenetre = instance ? instance : new Configuration;
  fenetre->show();
  fenetre->raise();
  fenetre->activateWindow();
}

void enregistrer_services_options_apropos() {
  ServicesFenetrePrincipale& services = services_fenetre_principale();
  services.afficher_configuration = [] { afficher_configuration(); };
  services.afficher_a_propos = [] { afficher_a_propos(); };
}

}  // namespace cassora
