// The colour picker window (see picolor.h).
//
// Sizes: the window's design is in twips (15 to a pixel); the form's own
// scale, and so the places of its controls below, is pixels.
#include "editors/picolor.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QValidator>
#include <QLineEdit>
#include <QStyle>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QTreeWidget>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <algorithm>
#include <cmath>
#include <functional>

#include "app/configuration.h"
#include "app/core/fiches_fenetres.h"
#include "app/core/preferences.h"
#include "app/core/textes.h"
#include "app/mesure_textes.h"
#include "app/fenetre_modale.h"
#include "app/placement_fenetres.h"
#include "editors/annulation_moteur.h"
#include "editors/services_editeurs.h"
#include "localmode/services_local.h"
#include "mainwindow/activation_commandes.h"
#include "mainwindow/barre_etat.h"
#include "mainwindow/crochets_modes.h"
#include "mainwindow/etat_principal.h"
#include "mainwindow/fenetre_principale.h"
#include "mainwindow/fenetres_outils.h"
#include "mainwindow/services_principaux.h"
#include "styles/outils_texte.h"
#include "views/core/elements.h"
#include "views/core/etat_vues.h"
#include "views/services_vues.h"

namespace cassora {

namespace {

// Set by the constructor and emptied by fermer_fenetre, so a window that is closed but not yet
// deleted is no longer found. The QPointer also becomes null if the window is destroyed in another
// way.
QPointer<Picolor> g_fenetre;

// The window's fixed size, twips.
constexpr int largeur_fenetre = 3045;
// 2430 twips at 15 to a pixel give 162 pixels; the bottom buttons end at 137 + 20 = 157.
constexpr int hauteur_fenetre = 2430;
constexpr int hauteur_titre = 225;
// Pixels per unit of the luminance bar and strip, vertically.
constexpr double pixels_par_unite = 2.0;
// The strip's height in units and the lowest marker position.
constexpr double hauteur_reglette = 55;
// Marker position and luminance are mirror images: position = 51 - luminance. Luminance 51 (white)
// puts the marker at 0, luminance 0 (black) at 51.
constexpr double bas_marqueur = 51;

QColor vers_qcolor(const CouleurRvb& c) { return QColor(c.rouge, c.vert, c.bleu); }

QColor face_bouton() { return QApplication::palette().color(QPalette::Button); }

void peindre_fond(QWidget* widget, const QColor& couleur) {
  // Callers may pass a control of the edit panel that does not exist at the moment.
  if (!widget) return;
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, couleur);
  widget->setPalette(palette);
  // Without this a plain QWidget would not paint its Window colour.
  widget->setAutoFillBackground(true);
}

QString depuis(const std::string& texte) { return QString::fromStdString(texte); }

void vider_panneau_statut() {
  if (FenetrePrincipale* principale = menu_general()) {
    if (BarreEtat* barre = principale->controles().StatusBar1) barre->definir_texte_panneau(1, {});
  }
}

}  // namespace

// ---- The drawn controls -------------------------------------------------------

// The spectrum `Picture1` with its cross (`Line1` to `Line4`). Its
// coordinates are its pixels: a one-pixel frame, the image's top-left pixel
// at (1, 1).
class SpectrePicolor : public QWidget {
 public:
  explicit SpectrePicolor(QWidget* parent)
      : QWidget(parent), m_image(largeur_spectre, hauteur_spectre, QImage::Format_RGB32) {
    // The spectrum is computed once, pixel by pixel; painting and colour reading then use the
    // stored image.
    for (int y = 0; y < hauteur_spectre; ++y)
      for (int x = 0; x < largeur_spectre; ++x)
        m_image.setPixelColor(x, y, vers_qcolor(couleur_spectre(x, y)));
    // Two pixels more than the image in both directions, for the one-pixel frame on each side.
    setFixedSize(largeur_spectre + 2, hauteur_spectre + 2);
    setCursor(Qt::CrossCursor);
  }

  // The image's colour at a point of the picture; points on the frame read
  // the nearest image pixel.
  CouleurRvb point(int x, int y) const {
    // The -1 goes from picture to image coordinates: point (1, 1) is image pixel (0, 0), and point
    // (0, 0) on the frame is clamped to that same pixel.
    const QColor c = m_image.pixelColor(std::clamp(x - 1, 0, largeur_spectre - 1),
                                        std::clamp(y - 1, 0, hauteur_spectre - 1));
    return {c.red(), c.green(), c.blue()};
  }

  void placer_croix(int x, int y) {
    // The position is kept in picture coordinates, frame included, as the mouse handlers deliver
    // it.
    m_croix = {x, y};
    update();
  }
  void montrer_croix(bool visible) {
    m_croix_visible = visible;
    update();
  }
  QPoint croix() const { return m_croix; }
  bool croix_visible() const { return m_croix_visible; }

  // The owner sets these two. A move passes the set of buttons held, a release passes the one
  // button let go; an empty function is skipped.
  std::function<void(Qt::MouseButtons, int, int)> deplacement;
  std::function<void(Qt::MouseButton, int, int)> relachement;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setPen(palette().color(QPalette::Dark));
    p.drawRect(0, 0, width() - 1, height() - 1);
    p.drawImage(1, 1, m_image);
    if (!m_croix_visible) return;
    // The four arms run from 4 to 9 pixels away from the centre, which leaves the picked point
    // itself uncovered. With the centre at (50, 40) the left arm goes from x 41 to x 46.
    const int x = m_croix.x(), y = m_croix.y();
    p.setPen(palette().color(QPalette::Base));
    p.drawLine(x - 9, y, x - 4, y);
    p.drawLine(x, y - 9, x, y - 4);
    p.drawLine(x, y + 4, x, y + 9);
    p.setPen(Qt::white);
    p.drawLine(x + 4, y, x + 9, y);
  }
  // Mouse tracking is not switched on for this widget, so moves arrive while a button is held. The
  // pressed widget keeps the mouse, so the position may lie outside it or be negative; Picolor's
  // handlers limit it.
  void mouseMoveEvent(QMouseEvent* e) override {
    if (deplacement)
      deplacement(e->buttons(), e->position().toPoint().x(), e->position().toPoint().y());
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (relachement)
      relachement(e->button(), e->position().toPoint().x(), e->position().toPoint().y());
  }

 private:
  QImage m_image;
  QPoint m_croix;
  bool m_croix_visible = true;
};

// The luminance bar `Picture3`: 18 bands of the base colour, black at the
// bottom (L 0) to white at the top (L 51); 54 units high, 0 at the bottom.
class BarreLuminance : public QWidget {
 public:
  explicit BarreLuminance(QWidget* parent) : QWidget(parent) {
    // 54 units at 2 pixels each give 108 pixels.
    setFixedSize(9, static_cast<int>(54 * pixels_par_unite));
  }
  void dessiner(const CouleurRvb& base) {
    // Band i shows the base colour at luminance 3 * i: band 0 at 0, band 17 at 51. Nothing is
    // derived from the base when painting, so a new base must come through here.
    for (int i = 0; i < 18; ++i)
      m_bandes[static_cast<std::size_t>(i)] = couleur_luminance(3.0 * i, base);
    update();
  }
  const std::array<CouleurRvb, 18>& bandes() const { return m_bandes; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    for (int i = 0; i < 18; ++i) {
      // A band fills 2.6 of its 3 units, leaving a gap of 0.4 unit (0.8 pixel) before the next
      // one.
      const double bas = 3.0 * i, haut = bas + 2.6;
      // Units count upwards and pixels downwards, hence the subtraction from the height. Band 17
      // spans units 51 to 53.6, so it starts at 108 - 107.2 = 0.8 pixel from the top.
      const QRectF boite(0, height() - haut * pixels_par_unite, 8, (haut - bas) * pixels_par_unite);
      p.fillRect(boite, vers_qcolor(m_bandes[static_cast<std::size_t>(i)]));
    }
  }

 private:
  std::array<CouleurRvb, 18> m_bandes{};
};

// The luminance strip `Picture5` with its marker (the image `Picture4`: a
// small dark triangle pointing left, 7 by 11); 55 units high from the top.
class RegletteLuminance : public QWidget {
 public:
  explicit RegletteLuminance(QWidget* parent) : QWidget(parent) {
    setFixedSize(10, static_cast<int>(hauteur_reglette * pixels_par_unite));
  }
  void placer_marqueur(double y_unites) {
    // The value is the marker's top edge in units from the top of the strip, not the luminance;
    // the caller does the conversion.
    m_marqueur = y_unites;
    update();
  }
  double marqueur() const { return m_marqueur; }

  std::function<void(Qt::MouseButtons, double)> deplacement;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(palette().color(QPalette::WindowText));
    p.setPen(Qt::NoPen);
    const double haut = m_marqueur * pixels_par_unite;
    // The tip is at the left, halfway down the 11-pixel marker. At position 0 it points at pixel
    // 5.5 of the strip.
    const QPointF triangle[3] = {{1, haut + 5.5}, {8, haut}, {8, haut + 11}};
    p.drawPolygon(triangle, 3);
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    // Pixels become units here: pixel 40 is passed on as 20. The value is not limited yet.
    if (deplacement) deplacement(e->buttons(), e->position().y() / pixels_par_unite);
  }

 private:
  double m_marqueur = 0;
};

// The home-made title bar `picTitle`: dragging it (or the icon on it) moves
// the window.
class TitrePicolor : public QWidget {
 public:
  explicit TitrePicolor(QWidget* fenetre) : QWidget(fenetre), m_fenetre(fenetre) {
    peindre_fond(this, QApplication::palette().color(QPalette::Active, QPalette::Highlight));
    QFont police = font();
    police.setBold(true);
    setFont(police);
  }

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    // The start is kept in screen coordinates, because coordinates relative to the bar would shift
    // as the window moves under the pointer.
    if (e->button() == Qt::LeftButton) m_depart = e->globalPosition().toPoint();
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (!(e->buttons() & Qt::LeftButton)) return;
    const QPoint ici = e->globalPosition().toPoint();
    // The window moves by the distance since the last event. m_depart then takes the new position,
    // otherwise the same distance would be added again at the next move.
    m_fenetre->move(m_fenetre->pos() + (ici - m_depart));
    m_depart = ici;
  }

 private:
  QWidget* m_fenetre;
  QPoint m_depart;
};

namespace {

// A label that runs an action when clicked (the close glyph `PP(0)`).
class EtiquetteCliquable : public QLabel {
 public:
  using QLabel::QLabel;
  std::function<void()> clic;

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override {
    // The click counts when the left button is released inside the label, so moving off it before
    // letting go cancels the action.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && clic) clic();
  }
};

// A colour component as typed: up to three digits, 255 at most. An empty box
// passes too, so that leaving it (or Return) shows the value in force again.
class ValidateurComposante : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& texte, int&) const override {
    // QLineEdit emits editingFinished only for acceptable input; refusing the empty text would
    // keep T_Validate from restoring the value.
    if (texte.isEmpty()) return Acceptable;
    if (texte.size() > 3) return Invalid;
    for (const QChar c : texte)
      if (c < u'0' || c > u'9') return Invalid;
    // Invalid input is rejected as it is typed: after "25" a "6" has no effect, while a "5" is
    // accepted. Leading zeros such as "007" pass and are tidied by T_Validate.
    return texte.toInt() <= 255 ? Acceptable : Invalid;
  }
};

QPixmap glyphe_fermeture() {
  QPixmap image(9, 9);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setPen(QPen(QColor(128, 128, 128), 1.5));
  p.drawLine(1, 1, 7, 7);
  p.drawLine(7, 1, 1, 7);
  return image;
}

QPixmap icone_pipette() {
  QPixmap image(11, 11);
  image.fill(Qt::transparent);
  QPainter p(&image);
  const QColor couleurs[4] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
  // Four squares of 5 pixels: red and green above, blue and yellow below. The last row and column
  // of the 11-pixel image stay transparent.
  for (int i = 0; i < 4; ++i) p.fillRect((i % 2) * 5, (i / 2) * 5, 5, 5, couleurs[i]);
  return image;
}

}  // namespace

// ---- The window -----------------------------------------------------------------

Picolor::Picolor() : QWidget(nullptr, Qt::Dialog | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("picolor"));
  // The window has no parent and no owner that deletes it; closing it schedules its deletion. Code
  // that runs after close() in the same handler can therefore still use the object.
  setAttribute(Qt::WA_DeleteOnClose);
  setMouseTracking(true);
  g_fenetre = this;
  // The controls must exist before charger(), which places them and writes the first colour into
  // them.
  creer_controles();
  charger();
}

Picolor::~Picolor() {
  // Covers destruction without a close event: the modal state set in charger() is undone here
  // unless fermer_fenetre already did so.
  if (!m_fermee) rendre_fenetre_modale(this, false);
}

void Picolor::creer_controles() {
  ControlesPicolor& c = m_c;
  c.picTitle = new TitrePicolor(this);
  c.picTitle->setObjectName(QStringLiteral("picTitle"));
  auto* fermer = new EtiquetteCliquable(c.picTitle);
  fermer->setPixmap(glyphe_fermeture());
  fermer->setAlignment(Qt::AlignCenter);
  // close() only schedules the deletion, so this label still exists when its own mouse handler
  // returns.
  fermer->clic = [this] { close(); };
  c.PP[0] = fermer;
  c.PP[1] = new QLabel(c.picTitle);
  c.PP[1]->setPixmap(icone_pipette());
  c.PP[1]->setAlignment(Qt::AlignCenter);
  c.PP[1]->setAttribute(Qt::WA_TransparentForMouseEvents);  // the drag goes to the bar
  c.PP[0]->setObjectName(QStringLiteral("PP(0)"));
  c.PP[1]->setObjectName(QStringLiteral("PP(1)"));
  c.titre = new QLabel(c.picTitle);
  c.titre->setObjectName(QStringLiteral("Titre"));
  c.titre->setAttribute(Qt::WA_TransparentForMouseEvents);  // the drag goes to the bar
  c.titre->setTextFormat(Qt::PlainText);
  {
    QPalette palette = c.titre->palette();
    palette.setColor(QPalette::WindowText,
                     QApplication::palette().color(QPalette::Active, QPalette::HighlightedText));
    c.titre->setPalette(palette);
  }

  c.Picture1 = new SpectrePicolor(this);
  c.Picture1->setObjectName(QStringLiteral("Picture1"));
  c.Picture1->deplacement = [this](Qt::MouseButtons b, int x, int y) {
    Picture1_MouseMove(b, x, y);
  };
  c.Picture1->relachement = [this](Qt::MouseButton b, int x, int y) { Picture1_MouseUp(b, x, y); };
  c.Picture3 = new BarreLuminance(this);
  c.Picture3->setObjectName(QStringLiteral("Picture3"));
  c.Picture5 = new RegletteLuminance(this);
  c.Picture5->setObjectName(QStringLiteral("Picture5"));
  c.Picture5->deplacement = [this](Qt::MouseButtons b, double y) { Picture5_MouseMove(b, y); };

  const char* noms_valeurs[3] = {"TR", "TG", "TB"};
  const char* lettres[3] = {"R", "G", "B"};
  for (int i = 0; i < 3; ++i) {
    c.Lb[i] = new QLabel(QString::fromLatin1(lettres[i]), this);
    c.Lb[i]->setObjectName(QStringLiteral("Lb1%1").arg(i));
    c.T[i] = new QLineEdit(this);
    c.T[i]->setObjectName(QString::fromLatin1(noms_valeurs[i]));
    // A value may be typed: a whole number 0 to 255.
    c.T[i]->setValidator(new ValidateurComposante(c.T[i]));
    c.T[i]->setMaxLength(3);
    c.T[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // textEdited reports typing only, not setText. The boxes can thus be rewritten by remplissou
    // without calling T_Change again.
    connect(c.T[i], &QLineEdit::textEdited, this, [this, i] { T_Change(i); });
    // Emitted on Return or when the box loses the focus.
    connect(c.T[i], &QLineEdit::editingFinished, this, [this, i] { T_Validate(i); });
    c.VScroll1[i] = new QScrollBar(Qt::Vertical, this);
    c.VScroll1[i]->setObjectName(QStringLiteral("VScroll1(%1)").arg(i));
    c.VScroll1[i]->setRange(0, 255);
    c.VScroll1[i]->setSingleStep(1);
    c.VScroll1[i]->setPageStep(1);
    // valueChanged also reports values set by code, which is why remplissou blocks the bars'
    // signals while it writes them.
    connect(c.VScroll1[i], &QScrollBar::valueChanged, this, [this, i] { VScroll1_Change(i); });
  }
  c.Picture2 = new QWidget(this);
  c.Picture2->setObjectName(QStringLiteral("Picture2"));
  c.Label144 = new QLabel(this);
  c.Label144->setObjectName(QStringLiteral("Label144"));
  c.Label144->setTextFormat(Qt::PlainText);
  c.Check1 = new QCheckBox(QStringLiteral("transparent"), this);
  c.Check1->setObjectName(QStringLiteral("Check1"));
  // toggled also follows setChecked, so checking the box in initialiser_couleur_vignette runs
  // Check1_Click too.
  connect(c.Check1, &QCheckBox::toggled, this, [this] { Check1_Click(); });
  c.Picture6 = new QWidget(this);
  c.Picture6->setObjectName(QStringLiteral("Picture6"));
  // A blank cover in the window's own colour: shown over the colour controls, it hides them while
  // "transparent" is chosen.
  peindre_fond(c.Picture6, palette().color(QPalette::Window));
  c.Picture6->hide();
  c.Command1 = new QPushButton(this);
  c.Command1->setObjectName(QStringLiteral("Command1"));
  c.Command2 = new QPushButton(this);
  c.Command2->setObjectName(QStringLiteral("Command2"));
  connect(c.Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(c.Command2, &QPushButton::clicked, this, [this] { close(); });
}

// Depends on the texts and fonts of the controls, so it must run again after these change;
// charger() calls it before and after writing the button texts.
void Picolor::disposer() {
  ControlesPicolor& c = m_c;
  // The bottom row: "transparent", OK and Cancel each at least as wide as
  // its text; the window widens when the language needs it.
  const auto largeur_bouton = [](const QPushButton* bouton, int dessin) {
    return std::max(dessin, largeur_texte_bouton(bouton));
  };
  const int largeur_case = std::max(80, c.Check1->sizeHint().width());
  // The second argument is the least width of the button, and it differs in German, where OK is
  // narrower and Cancel wider.
  const int largeur_ok = largeur_bouton(c.Command1, langue_interface == langue_allemand ? 37 : 50);
  const int largeur_annuler = largeur_bouton(c.Command2, langue_interface == langue_allemand ? 69 : 59);
  // With the least widths 80, 50 and 59, OK starts at 4 + 80 + 2 = 86 and Cancel at 86 + 50 + 4 =
  // 140. The row then needs 140 + 59 + 4 = 203 pixels, just the 3045 twips of the fixed width.
  // Wider texts push the window wider.
  const int gauche_ok = 4 + largeur_case + 2;
  const int gauche_annuler = gauche_ok + largeur_ok + 4;
  const int largeur = std::max(twips_en_pixels(largeur_fenetre), gauche_annuler + largeur_annuler + 4);
  setFixedSize(largeur, twips_en_pixels(hauteur_fenetre));
  c.picTitle->setGeometry(0, 0, width(), twips_en_pixels(hauteur_titre));
  c.PP[1]->setGeometry(0, twips_en_pixels(-10), twips_en_pixels(202), twips_en_pixels(300));
  c.PP[0]->setGeometry(width() - twips_en_pixels(350), 0, twips_en_pixels(300),
                       twips_en_pixels(hauteur_titre));
  // right() is the last pixel inside the icon, so + 3 leaves two free pixels. The title takes what
  // remains before the close glyph, and the max prevents a negative width.
  const int gauche_titre = c.PP[1]->geometry().right() + 3;
  c.titre->setGeometry(gauche_titre, 0, std::max(0, c.PP[0]->x() - gauche_titre - 2),
                       twips_en_pixels(hauteur_titre));
  c.Picture1->move(4, 19);
  c.Picture3->move(103, 17);
  // The strip starts 2 pixels above the bar so that the tip meets the middle of a band. At
  // luminance 51 the tip is at 15 + 5.5 = 20.5, and the top band runs from 17.8 to 23. At
  // luminance 0 it is at 15 + 102 + 5.5 = 122.5, and the bottom band runs from 119.8 to 125.
  c.Picture5->move(113, 15);
  // The value boxes show "255" whole, in the font of the day.
  const int largeur_valeur = std::max(36, largeur_texte_saisie(c.T[0], QStringLiteral("255")));
  for (int i = 0; i < 3; ++i) {
    // The three rows start at 19, 41 and 63, which leaves the sample at 88 free below them.
    const int haut = 19 + 22 * i;
    c.Lb[i]->setGeometry(126, haut, 10, 18);
    c.T[i]->setGeometry(136, haut, largeur_valeur, 18);
    c.VScroll1[i]->setGeometry(136 + largeur_valeur + 2, haut, 14, 18);
  }
  c.Picture2->setGeometry(127, 88, 61, 16);
  c.Label144->setGeometry(127, 115, 72, 14);
  // The cover spans y 16 to 130: below the title bar and above the bottom row at 134, so the check
  // box and the buttons stay usable while it is shown.
  c.Picture6->setGeometry(2, 16, width() - 4, 114);
  c.Check1->setGeometry(4, 134, largeur_case, 18);
  c.Command1->setGeometry(gauche_ok, 137, largeur_ok, 20);
  c.Command2->setGeometry(gauche_annuler, 137, largeur_annuler, 20);
  // Some controls were created after the cover and would otherwise lie above it.
  c.Picture6->raise();
}

void Picolor::charger() {
  // The context is read once, at opening. A later change of contexte_pipette does not redirect the
  // result of this window.
  m_contexte = etat_principal().contexte_pipette;
  rendre_fenetre_modale(this, true);
  placer_fenetre_enregistree(this, index_fenetre::picolor);
  suivre_placement_fenetre(this, nom_fenetre_index(index_fenetre::picolor));
  disposer();
  // The cross at the middle of the spectrum, and its base colour.
  const int x = m_c.Picture1->width() / 2;
  const int y = static_cast<int>(std::lround(m_c.Picture1->height() / 2.0));
  DrawCross(x, y);
  // Must come before SetIndicatorAndAdjustLuminance, which derives the colour from the base stored
  // here.
  GetColorAndDrawLuminance(x, y);
  // Half of 55 gives luminance 27.5, so the marker is placed at 51 - 27.5 = 23.5.
  m_luminance = hauteur_reglette / 2;
  SetIndicatorAndAdjustLuminance();
  m_c.Command2->setText(texte_langue(509));
  m_c.Command1->setText(texte_langue(114));
  m_c.titre->setText(texte_langue(973));  // "Colour"
  setWindowTitle(m_c.titre->text());
  disposer();  // the buttons' texts size the bottom row
  // Runs last because its start colour must replace the one just computed from the middle of the
  // spectrum. The cross and the marker stay in the middle; the values, the sample and the label
  // change.
  initialiser_couleur_vignette();
}

void Picolor::initialiser_couleur_vignette() {
  ControlesPicolor& c = m_c;
  c.Picture6->hide();
  // Of the contexts handled here, these two accept "transparent" as a result; in the others the
  // box is greyed.
  const bool transparent_permis = m_contexte == 101 || m_contexte == 334;
  c.Check1->setEnabled(transparent_permis);

  std::string texte;
  const FenetresOutils& outils = fenetres_outils();
  switch (m_contexte) {
    case 0:
    case 400:
      texte = preferences().couleur_fond_inspecteur.toStdString();
      break;
    case 1:
    case 401:
      texte = preferences().couleur_survol.toStdString();
      break;
    case 2: {
      EtatVues& vues = etat_vues();
      // The key of the row is remembered so that OK changes this row's element, even if the
      // selection has moved by then.
      if (QTreeWidgetItem* ligne = ligne_styles_selectionnee())
        m_cle_ligne_choisie = ligne->data(0, role_cle_ligne).toString().toStdString();
      // A row without an element leaves the text empty, and the start colour is then derived from
      // the empty text.
      if (const auto index = index_element(vues, m_cle_ligne_choisie)) {
        vues.element_courant = vues.tableau_elements[static_cast<std::size_t>(*index)];
        texte = vues.element_courant.couleur_element;
      }
      break;
    }
    case 100:
      if (outils.edition.Label100[0]) texte = outils.edition.Label100[0]->text().toStdString();
      break;
    case 101:
      if (outils.edition.Label100[1]) texte = outils.edition.Label100[1]->text().toStdString();
      if (texte == "transparent") c.Picture6->show();
      break;
    default:  // the standardise contexts start at black
      break;
  }

  // No colour is shown in this state. The empty Label144 is the sign of it, read by T_Validate and
  // Check1_Click, and the early return keeps remplissou from filling it.
  if (m_contexte == 101 && texte == "transparent") {
    peindre_echantillon(face_bouton());
    for (QLineEdit* valeur : c.T) valeur->clear();
    c.Label144->clear();
    m_couleur_choisie = "transparent";
    // Changing the box from unchecked to checked runs Check1_Click, which shows and raises the
    // cover.
    c.Check1->setChecked(true);
    return;
  }
  const CouleurRvb depart = couleur_depart(texte);
  m_rouge = depart.rouge;
  m_vert = depart.vert;
  m_bleu = depart.bleu;
  remplissou();
}

void Picolor::peindre_echantillon(const QColor& couleur) { peindre_fond(m_c.Picture2, couleur); }

// The one place that shows the current red, green and blue: the handlers set these members first,
// then call it. It refreshes the boxes, the sample, the label and the bars together, and updates
// the text that OK will hand over.
void Picolor::remplissou() {
  ControlesPicolor& c = m_c;
  const int valeurs[3] = {m_rouge, m_vert, m_bleu};
  for (int i = 0; i < 3; ++i) c.T[i]->setText(QString::number(valeurs[i]));
  const std::string hexa = texte_hexa(couleur());
  peindre_echantillon(vers_qcolor(couleur()));
  c.Label144->setText(depuis(hexa));
  // The bars' change handlers would only write the same values back.
  for (int i = 0; i < 3; ++i) {
    const QSignalBlocker garde(c.VScroll1[i]);
    c.VScroll1[i]->setValue(valeurs[i]);
  }
  // The label shows the text as texte_hexa gives it, while the result is kept in lower case.
  m_couleur_choisie = minuscules(hexa);
}

void Picolor::GetColorAndDrawLuminance(int x, int y) {
  const CouleurRvb base = m_c.Picture1->point(x, y);
  // The base is stored apart from the current colour, so the luminance can be moved up and down
  // repeatedly without the colour drifting.
  m_rouge_base = base.rouge;
  m_vert_base = base.vert;
  m_bleu_base = base.bleu;
  m_c.Picture3->dessiner(base);
}

void Picolor::DrawCross(int x, int y) { m_c.Picture1->placer_croix(x, y); }

void Picolor::SetIndicatorAndAdjustLuminance() {
  // Needs m_luminance and the base to be set beforehand. It moves the marker and computes the
  // colour from both, replacing a value that was typed or set with the bars.
  m_c.Picture5->placer_marqueur(bas_marqueur - m_luminance);
  const CouleurRvb c = couleur_luminance(m_luminance, couleur_base());
  m_rouge = c.rouge;
  m_vert = c.vert;
  m_bleu = c.bleu;
  remplissou();
}

void Picolor::Picture1_MouseMove(Qt::MouseButtons boutons, int x, int y) {
  // Positions on the top or left frame, or beyond it, are ignored; those past the right or bottom
  // edge are pulled back below.
  if (!(boutons & Qt::LeftButton) || x <= 0 || y <= 0) return;
  // The pointer stays on the spectrum while the button is held.
  x = std::clamp(x, 1, m_c.Picture1->width() - 2);
  // Height - 2 is the last image row, as the frame takes the outermost pixel.
  y = std::clamp(y, 1, m_c.Picture1->height() - 2);
  // Hidden while dragging; Picture1_MouseUp shows it again at the final place.
  m_c.Picture1->montrer_croix(false);
  GetColorAndDrawLuminance(x, y);
  SetIndicatorAndAdjustLuminance();
}

void Picolor::Picture1_MouseUp(Qt::MouseButton bouton, int x, int y) {
  x = std::clamp(x, 1, m_c.Picture1->width() - 2);
  y = std::clamp(y, 1, m_c.Picture1->height() - 2);
  // A press without movement sends no move event, so a plain click takes effect here: the cross is
  // placed, then the left button reads the colour under it.
  DrawCross(x, y);
  m_c.Picture1->montrer_croix(true);
  if (bouton != Qt::LeftButton) return;
  GetColorAndDrawLuminance(x, y);
  SetIndicatorAndAdjustLuminance();
}

void Picolor::Picture5_MouseMove(Qt::MouseButtons boutons, double y) {
  if (!(boutons & Qt::LeftButton)) return;
  // The strip is 55 units high and the lowest marker position is 51, hence the 4.
  y = std::clamp(y, 0.0, hauteur_reglette - 4);
  // Rounded down to a whole luminance: y 20.3 gives 51 - 20.3 = 30.7, so 30, and the marker is
  // then set to 21.
  m_luminance = std::floor(bas_marqueur - y);
  SetIndicatorAndAdjustLuminance();
}

void Picolor::VScroll1_Change(int index) {
  // One component changes while the base and the luminance stay. The next move on the strip
  // therefore starts again from the spectrum's colour.
  const int valeur = m_c.VScroll1[index]->value();
  (index == 0 ? m_rouge : index == 1 ? m_vert : m_bleu) = valeur;
  remplissou();
}

void Picolor::T_Change(int index) {
  bool nombre = false;
  // An empty text is no number for toInt, so `nombre` is false and the last colour stays in force.
  const int valeur = m_c.T[index]->text().toInt(&nombre);
  if (!nombre || valeur < 0 || valeur > 255) return;  // emptied: the colour waits
  (index == 0 ? m_rouge : index == 1 ? m_vert : m_bleu) = valeur;
  // The box being typed into keeps its text and its cursor.
  const QSignalBlocker garde(m_c.T[index]);
  // Text and cursor must be read before remplissou, which rewrites all three boxes. Someone typing
  // "05" would otherwise see it turn into "5" with the cursor moved.
  const int curseur = m_c.T[index]->cursorPosition();
  const QString tape = m_c.T[index]->text();
  remplissou();
  m_c.T[index]->setText(tape);
  m_c.T[index]->setCursorPosition(curseur);
}

void Picolor::T_Validate(int index) {
  // No colour shown yet (transparent, nothing picked): the box stays empty.
  if (m_c.Label144->text().isEmpty()) return;
  // An emptied box shows the value in force again; "007" becomes "7".
  const int valeurs[3] = {m_rouge, m_vert, m_bleu};
  const QSignalBlocker garde(m_c.T[index]);
  // Written from the stored component, so the box and the colour agree again whatever was left in
  // it.
  m_c.T[index]->setText(QString::number(valeurs[index]));
}

void Picolor::Check1_Click() {
  if (m_c.Check1->isChecked()) {
    m_couleur_choisie = "transparent";
    m_c.Picture6->show();
    // Raised each time, so the cover lies above the colour controls.
    m_c.Picture6->raise();
  } else {
    m_c.Picture6->hide();
    // Unchecking returns to the colour in the label, which kept its text under the cover. If the
    // window opened on "transparent" the label is empty, and the result stays "transparent" until
    // a colour is picked.
    const QString montree = m_c.Label144->text();
    if (!montree.isEmpty()) m_couleur_choisie = minuscules(montree.toStdString());
  }
}

void Picolor::modifier_background_color_browser() {
  // The cast gives null when the browser is absent or of another class, and the colour then stays
  // in the preferences alone.
  auto* navigateur = qobject_cast<QWebEngineView*>(fenetres_outils().styles.WebBrowser1.data());
  if (!navigateur || !navigateur->page()) return;
  // The colour travels as a JSON argument; a page without a body ignores it.
  const QString arguments =
      QString::fromUtf8(QJsonDocument(QJsonArray{preferences().couleur_fond_inspecteur})
                            .toJson(QJsonDocument::Compact));
  // The JSON array becomes the argument list of apply(), so the colour arrives as `c`. The script
  // runs in a world separate from the page's own scripts but works on the same document.
  navigateur->page()->runJavaScript(
      QStringLiteral(
          "(function (c) { if (document.body) document.body.style.backgroundColor = c; })"
          ".apply(null, %1);")
          .arg(arguments),
      QWebEngineScript::ApplicationWorld);
}

void Picolor::Command1_Click() {
  const std::string resultat = resultat_pipette(m_couleur_choisie);
  EtatVues& vues = etat_vues();
  // Only the contexts that set the result are judged by it afterwards.
  bool juger_resultat = true;
  switch (m_contexte) {
    case 333:
    case 3330:
    case 334:
      // These contexts hand the colour to the standardise dialog and do not set
      // resultat_regroupement, so an older value of it must not be judged below.
      juger_resultat = false;
      if (const auto& ecrire = services_editeurs().ecrire_couleur_uniformiser)
        ecrire(m_contexte, resultat);
      break;
    case 2:
      // The result uses -1 for success and 0 for failure; a 0 here leads to the hook at the end.
      vues.resultat_regroupement =
          modifier_nom_couleur_famille(m_cle_ligne_choisie, resultat) ? -1 : 0;
      break;
    case 0:
    case 400:
      vues.resultat_regroupement = -1;
      preferences().couleur_fond_inspecteur = depuis(resultat);
      modifier_background_color_browser();
      break;
    case 1:
    case 401:
      vues.resultat_regroupement = -1;
      preferences().couleur_survol = depuis(resultat);
      // The hover colour is held both in the preferences and in the view state, so both are
      // written.
      vues.couleur_survol = resultat;
      break;
    case 100:
    case 101: {
      vues.resultat_regroupement = -1;
      const std::int16_t code = m_contexte == 100 ? 1 : 8;
      const std::int16_t mode_travail = etat_principal().mode_travail;
      // The change goes to a different service in local mode than in list or hover mode. In
      // another mode no service is called, but the panel below is still updated.
      if (mode_travail == mode::liste || mode_travail == mode::survol) {
        if (const auto& appliquer = services_vues().appliquer_modif_element)
          appliquer(code, resultat);
      } else if (mode_travail == mode::local) {
        if (const auto& modifier = services_local().modifier_propriete_selection)
          modifier(code, resultat);
      }
      // Context 100 is the text colour with Label100[0] and Picture31; context 101 is the
      // background with Label100[1] and Picture32.
      const std::size_t i = m_contexte == 100 ? 0 : 1;
      ControlesPanneauEdition& panneau = fenetres_outils().edition;
      if (panneau.Label100[i]) panneau.Label100[i]->setText(depuis(resultat));
      QWidget* echantillon = i == 0 ? panneau.Picture31.data() : panneau.Picture32.data();
      // For "transparent" the red, green and blue members still hold an earlier colour, so the
      // sample takes the button face instead.
      peindre_fond(echantillon, resultat == "transparent" ? face_bouton() : vers_qcolor(couleur()));
      // Called after the label has its new text, since the row is laid out by its width.
      if (const auto& disposer = services_editeurs().disposer_panneau_edition) disposer();
      break;
    }
    default:
      juger_resultat = false;
      break;
  }
  // Closing comes after the preferences were changed, because fermer_fenetre saves them. It also
  // ends the modal state before the hook below may run. The object itself is deleted later, and
  // what follows uses only a local flag and the shared view state.
  close();
  if (juger_resultat && vues.resultat_regroupement == 0) {
    if (const auto& fatal = crochets_modes().fermer_projet_sur_erreur) fatal();
  }
}

void Picolor::fermer_fenetre() {
  // Closing may be asked for more than once; the modal state must be released a single time. The
  // destructor tests the same flag.
  if (m_fermee) return;
  m_fermee = true;
  // From here on fenetre_picolor() answers null, although the object lives until its deferred
  // deletion.
  if (g_fenetre == this) g_fenetre = nullptr;
  if (etat_configuration().fenetre_options_ouverte) {
    if (Configuration* options = fenetre_configuration()) options->peindre_echantillons();
  }
  // Enables what the opening disabled; a dialog under the picker (options,
  // standardise) stays modal over the windows behind it.
  rendre_fenetre_modale(this, false);
  // Still visible: its place is written as its record.
  sauver_preferences();
}

void Picolor::closeEvent(QCloseEvent* evenement) {
  // Every way of closing (OK, Cancel, the glyph, a new picker) passes through this event, so the
  // clean-up belongs here and not in the button handlers.
  fermer_fenetre();
  evenement->accept();
}

void Picolor::changeEvent(QEvent* evenement) {
  QWidget::changeEvent(evenement);
  // The restoring waits for the next turn of the event loop, so the state is not changed from
  // inside its own change event. With `this` as context, the timer is dropped if the window is
  // destroyed first.
  if (evenement->type() == QEvent::WindowStateChange && isMinimized())
    QTimer::singleShot(0, this, [this] { setWindowState(windowState() & ~Qt::WindowMinimized); });
}

void Picolor::mouseMoveEvent(QMouseEvent* evenement) {
  // The window tracks the mouse, so this runs on moves without a pressed button too.
  vider_panneau_statut();
  QWidget::mouseMoveEvent(evenement);
}

// ---- Context 2 ------------------------------------------------------------------

bool modifier_nom_couleur_famille(const std::string& cle_ligne, const std::string& couleur) {
  EtatVues& vues = etat_vues();
  const std::int16_t mode_travail = etat_principal().mode_travail;
  // In hover mode the colour is also the general hover colour, and it is stored even when the row
  // turns out to have no element.
  if (mode_travail == mode::survol) {
    preferences().couleur_survol = depuis(couleur);
    vues.couleur_survol = couleur;
  }
  const auto index = index_element(vues, cle_ligne);
  if (!index) return true;  // no element behind the row: nothing to change
  fiche_element& element = vues.tableau_elements[static_cast<std::size_t>(*index)];
  // Copied before the overwriting, because the palette entry is found by the old colour.
  const std::string ancienne = element.couleur_element;
  element.couleur_element = couleur;
  // Taken after the change, so the current element carries the new colour.
  vues.element_courant = element;
  remplacer_couleur_palette(vues.palette_surlignage, ancienne, couleur);

  definir_etat_occupe(true);
  if (const auto& reconstruire = crochets_modes().reconstruire_feuille_dynamique) reconstruire(-1);
  definir_etat_occupe(false);

  const ServicesVues& services = services_vues();
  // The check marks are collected before the list is refilled and kept in a local copy, since the
  // refill may change etat_coches. They are put back by recheck_les_items.
  if (services.relever_elements_coches) services.relever_elements_coches();
  const std::string coches_memorisees = vues.etat_coches;
  bool reussi = true;
  if (mode_travail == mode::liste || mode_travail == mode::local || mode_travail == mode::survol) {
    if (services.remplir_liste_styles) {
      // The list service takes 1 for list mode, 2 for hover mode and 3 for local mode.
      const std::int16_t genre = mode_travail == mode::liste   ? 1
                                 : mode_travail == mode::local ? 3
                                                               : 2;
      reussi = services.remplir_liste_styles(genre);
      vues.resultat_regroupement = reussi ? -1 : 0;
    }
  }
  // Must follow the refill, as the marks are set on the new rows.
  recheck_les_items(coches_memorisees);
  // The refill may replace the rows, so the earlier one is found again by its key and not by a
  // kept pointer. The first top-level match is selected.
  if (QTreeWidget* liste = liste_styles()) {
    const QString cle = depuis(cle_ligne);
    for (int i = 0; i < liste->topLevelItemCount(); ++i) {
      QTreeWidgetItem* ligne = liste->topLevelItem(i);
      if (ligne->data(0, role_cle_ligne).toString() == cle) {
        liste->setCurrentItem(ligne);
        ligne->setSelected(true);
        break;
      }
    }
    liste->viewport()->update();
  }
  // True as well when no refill took place, in another mode or without the service.
  return reussi;
}

void recheck_les_items(const std::string& coches_memorisees) {
  for (std::size_t i = 0; i < coches_memorisees.size(); ++i) {
    // Characters count from 0 and items from 1: "0101" checks items 2 and 4. Other characters
    // leave their item as it is.
    if (coches_memorisees[i] == '1') recheck_cet_item(static_cast<std::int32_t>(i + 1));
  }
}

Picolor* fenetre_picolor() { return g_fenetre.data(); }

void afficher_picolor() {
  // At most one picker is open. close() runs fermer_fenetre at once, so the old window has
  // released its modal state and saved its place before the new one reads them.
  if (Picolor* ouverte = fenetre_picolor()) ouverte->close();
  // Context 2 colours the element behind the selected row, so without a selection no window opens.
  if (etat_principal().contexte_pipette == 2 && !ligne_styles_selectionnee()) return;
  // Held by no owner: the window registers itself in g_fenetre and is deleted on closing.
  auto* fenetre = new Picolor;
  fenetre->show();
}

void inscrire_services_picolor() {
  services_fenetre_principale().afficher_picolor = afficher_picolor;
  // The direct way to the same change, without the window: it takes the row selected at the time
  // of the call and records the outcome as -1 or 0, as OK does in context 2.
  services_editeurs().modifier_nom_couleur_famille = [](const std::string& couleur) {
    QTreeWidgetItem* ligne = ligne_styles_selectionnee();
    if (!ligne) return;
    const std::string cle = ligne->data(0, role_cle_ligne).toString().toStdString();
    etat_vues().resultat_regroupement = modifier_nom_couleur_famille(cle, couleur) ? -1 : 0;
  };
}

}  // namespace cassora
