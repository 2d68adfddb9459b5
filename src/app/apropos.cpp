// The about box `frm_about` (see the header).
//
// Lengths are the window's design in twips (15 to a pixel); they become
// pixels only where they are applied. Handlers are named after their control.
#include "app/apropos.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <array>

#include "app/core/fiches_fenetres.h"
#include "app/core/textes.h"
#include "app/fenetre_modale.h"
#include "engine/passe_page.h"
#include "mainwindow/fenetre_principale.h"

namespace cassora {

namespace {
// The maker's web site, the same address the badge of every page links to.
QUrl url_site_auteur() {
  return QUrl(QString::fromLatin1(adresse_auteur.data(), static_cast<qsizetype>(adresse_auteur.size())));
}

FrmAbout* instance = nullptr;

// Our client area: the design's width less the window manager's borders,
// and tall enough for the notice's second line and a margin under it.
constexpr int largeur_client = 4110 - 90;
constexpr int hauteur_client = 2775 + 120;

QRect rect_twips(int gauche, int haut, int largeur, int hauteur) {
  return {twips_en_pixels(gauche), twips_en_pixels(haut), twips_en_pixels(largeur),
          twips_en_pixels(hauteur)};
}

// The program's logo: three lines of text in three styles on a page.
QPixmap image_logo(int cote) {
  QPixmap image(cote, cote);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(cote / 16.0, cote / 16.0);
  p.setPen(QPen(QColor(40, 40, 48), 0.6));
  p.setBrush(Qt::white);
  p.drawRoundedRect(QRectF(1.5, 1, 13, 14), 1.2, 1.2);
  p.setPen(Qt::NoPen);
  const QColor couleurs[] = {QColor(36, 92, 170), QColor(40, 140, 60), QColor(236, 188, 64)};
  for (int i = 0; i < 3; ++i) {
    p.setBrush(couleurs[i]);
    p.drawRoundedRect(QRectF(3.5, 3.5 + i * 3.5, 9 - i * 2, 2), 0.8, 0.8);
  }
  return image;
}

QFont police(double points, bool gras = false) {
  QFont f;
  f.setPointSizeF(points);
  f.setBold(gras);
  return f;
}

}  // namespace

std::function<bool(const QUrl&)>& ouvreur_adresse_web() {
  static std::function<bool(const QUrl&)> ouvreur = [](const QUrl& adresse) {
    return QDesktopServices::openUrl(adresse);
  };
  return ouvreur;
}

// ---- Version ----------------------------------------------------------------

std::optional<VersionFichier> version_fichier(QStringView texte) {
  std::array<std::uint32_t, 4> nombres{};
  int compte = 0;
  for (const QStringView morceau : texte.split(u'.')) {
    if (compte == 4 || morceau.isEmpty()) return std::nullopt;
    std::uint32_t valeur = 0;
    for (const QChar c : morceau) {
      if (c < u'0' || c > u'9') return std::nullopt;
      valeur = valeur * 10 + (c.unicode() - u'0');
      if (valeur > 0xFFFFu) return std::nullopt;
    }
    nombres[compte++] = valeur;
  }
  return VersionFichier{nombres[0] << 16 | nombres[1], nombres[2] << 16 | nombres[3]};
}

QString codip2() {
  const auto version = version_fichier(QCoreApplication::applicationVersion());
  if (!version) return QString();
  return QString::number(mot_poids_fort(version->poids_fort)) + QLatin1Char('.') +
         QString::number(mot_poids_faible(version->poids_fort));
}

// ---- The window -------------------------------------------------------------

FrmAbout::FrmAbout()
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(QStringLiteral("frm_about"));
  setAttribute(Qt::WA_DeleteOnClose);
  instance = this;
  creer_controles();
  charger();
}

FrmAbout::~FrmAbout() {
  rendre_fenetre_modale(this, false);
  if (instance == this) instance = nullptr;
}

FrmAbout* fenetre_a_propos() { return instance; }

void FrmAbout::creer_controles() {
  setFixedSize(twips_en_pixels(largeur_client), twips_en_pixels(hauteur_client));
  setMouseTracking(true);

  m_label3 = new QLabel(this);
  m_label9 = new QLabel(this);
  m_picture5 = new QLabel(this);
  m_label1 = new QLabel(this);
  m_label2 = new QLabel(this);
  m_label6 = new QLabel(this);
  m_label5 = new QLabel(this);
  m_command1 = new QPushButton(this);
  m_label3->setObjectName(QStringLiteral("Label3"));
  m_label9->setObjectName(QStringLiteral("Label9"));
  m_picture5->setObjectName(QStringLiteral("Picture5"));
  m_label1->setObjectName(QStringLiteral("Label1"));
  m_label2->setObjectName(QStringLiteral("Label2"));
  m_label6->setObjectName(QStringLiteral("Label6"));
  m_label5->setObjectName(QStringLiteral("Label5"));
  m_command1->setObjectName(QStringLiteral("Command1"));

  m_label3->setGeometry(rect_twips(120, 120, 2535, 495));
  m_label3->setFont(police(14.25, true));
  m_label9->setGeometry(rect_twips(240, 480, 1455, 255));
  m_label9->setFont(police(9.75));
  m_picture5->setGeometry(rect_twips(3240, 120, 855, 855));
  m_picture5->setPixmap(image_logo(m_picture5->width()));

  // The link: underlined, blue, with a pointing hand.
  QFont lien = police(8.25);
  lien.setUnderline(true);
  m_label1->setFont(lien);
  QPalette palette = m_label1->palette();
  palette.setColor(QPalette::WindowText, Qt::blue);
  m_label1->setPalette(palette);
  m_label1->setCursor(Qt::PointingHandCursor);
  m_label1->setGeometry(rect_twips(240, 1995, 1575, 255));
  m_label1->installEventFilter(this);

  for (QLabel* notice : {m_label2, m_label6, m_label5}) {
    notice->setFont(police(8.25));
    notice->setTextFormat(Qt::PlainText);
  }
  m_label2->setGeometry(rect_twips(240, 2280, 240, 255));
  m_label6->setGeometry(rect_twips(480, 2280, 2295, 255));
  m_label5->setGeometry(rect_twips(240, 2520, 2535, 255));
  m_command1->setGeometry(rect_twips(2880, 2400, 1035, 315));

  connect(m_command1, &QPushButton::clicked, this, [this] { close(); });
}

void FrmAbout::charger() {
  rendre_fenetre_modale(this, true);

  setWindowTitle(texte_langue(127));
  m_command1->setText(texte_langue(114));
  m_label3->setText(texte_fixe(id_fixe::nom_programme));
  m_label1->setText(url_site_auteur().host());
  m_label2->setText(QStringLiteral("\u00A9"));
  m_label6->setText(QStringLiteral("The Cassora developers"));
  m_label5->setText(QStringLiteral("All rights reserved."));

  // Without a readable version the label stays empty; the rest is shown.
  const QString version = codip2();
  m_label9->setText(version.isEmpty() ? QString() : QStringLiteral("Version ") + version);

  // Centred on the screen at each opening.
  if (const QScreen* ecran = QGuiApplication::primaryScreen())
    move(ecran->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

// ---- Handlers ---------------------------------------------------------------

void FrmAbout::Label1_Click() {
  // A browser that does not open leaves nothing to undo.
  ouvreur_adresse_web()(url_site_auteur());
}

bool FrmAbout::eventFilter(QObject* objet, QEvent* event) {
  if (objet == m_label1 && event->type() == QEvent::MouseButtonRelease) {
    const auto* souris = static_cast<QMouseEvent*>(event);
    if (souris->button() == Qt::LeftButton &&
        m_label1->rect().contains(souris->position().toPoint())) {
      Label1_Click();
      return true;
    }
  }
  return QWidget::eventFilter(objet, event);
}

void FrmAbout::mouseMoveEvent(QMouseEvent* event) {
  // The pointer left the main window's controls: their hint goes.
  effacer_indice_commande();
  QWidget::mouseMoveEvent(event);
}

void FrmAbout::closeEvent(QCloseEvent* event) {
  rendre_fenetre_modale(this, false);
  event->accept();
}

void FrmAbout::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange && isMinimized()) {
    // A minimised window is restored at once.
    QTimer::singleShot(0, this, [this] { setWindowState(windowState() & ~Qt::WindowMinimized); });
  }
}

void afficher_a_propos() {
  FrmAbout* fenetre = instance ? instance : new FrmAbout;
  fenetre->show();
  fenetre->raise();
  fenetre->activateWindow();
}

}  // namespace cassora
