// The program's own message box (see message_modal.h).
//
// Lengths below are the box's design in twips; they become pixels only when
// they are applied (twips_en_pixels).
#include "app/message_modal.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "app/core/fiches_fenetres.h"
#include "app/core/textes.h"
#include "app/fenetre_modale.h"
#include "mainwindow/fenetre_principale.h"

namespace cassora {

std::array<QString, 4> texte_message;

namespace {

constexpr int haut_label = 60;
constexpr int largeur_texte_min = 3000;  // a narrower text is centred in a box of...
constexpr int largeur_boite_etroite = 3400;
constexpr int marge_texte = 200;    // each side of a wide text
constexpr int ecart_boutons = 200;  // under the text, and between Yes and No and the middle
constexpr int largeur_ok = 855, hauteur_ok = 345;
constexpr int largeur_oui_non = 735, hauteur_oui_non = 315;
// The design's window height is the buttons' bottom + 650 twips, title bar
// and borders included; about 450 of them are the title bar and borders that
// the window manager adds around our client area.
constexpr int bas_fenetre = 650 - 450;

QRect rect_twips(int gauche, int haut, int largeur, int hauteur) {
  return {twips_en_pixels(gauche), twips_en_pixels(haut), twips_en_pixels(largeur),
          twips_en_pixels(hauteur)};
}

}  // namespace

ModaleMsgbox::ModaleMsgbox()
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_label1(new QLabel(this)),
      m_command1(new QPushButton(this)),
      m_command2(new QPushButton(this)),
      m_command3(new QPushButton(this)) {
  setObjectName(QStringLiteral("modale_msgbox"));
  const QWidget* proprietaire = QApplication::activeWindow();
  rendre_fenetre_modale(this, true);

  m_label1->setObjectName(QStringLiteral("Label1"));
  m_command1->setObjectName(QStringLiteral("Command1"));
  m_command2->setObjectName(QStringLiteral("Command2"));
  m_command3->setObjectName(QStringLiteral("Command3"));
  m_command1->setText(texte_langue(114));  // OK
  m_command2->setText(texte_langue(115));  // Yes
  m_command3->setText(texte_langue(116));  // No
  setWindowTitle(texte_message[0]);

  connect(m_command1, &QPushButton::clicked, this, [this] { terminer(); });
  connect(m_command2, &QPushButton::clicked, this, [this] {
    texte_message[3] = QStringLiteral("1");
    terminer();
  });
  connect(m_command3, &QPushButton::clicked, this, [this] {
    texte_message[3] = QStringLiteral("0");
    terminer();
  });

  disposer();
  centrer_sur(proprietaire);
}

ModaleMsgbox::~ModaleMsgbox() { rendre_fenetre_modale(this, false); }

void ModaleMsgbox::disposer() {
  // The text on one line, never read as markup.
  m_label1->setTextFormat(Qt::PlainText);
  m_label1->setWordWrap(false);
  m_label1->setText(texte_message[1]);
  m_label1->adjustSize();
  const int largeur_label = pixels_en_twips(m_label1->width());
  const int hauteur_label = pixels_en_twips(m_label1->height());

  int largeur = largeur_boite_etroite;
  int gauche_label = (largeur - largeur_label) / 2;
  if (largeur_label >= largeur_texte_min) {
    largeur = largeur_label + 2 * marge_texte;
    gauche_label = marge_texte;
  }
  m_label1->move(twips_en_pixels(gauche_label), twips_en_pixels(haut_label));

  const int haut_boutons = hauteur_label + ecart_boutons;
  m_command1->setGeometry(
      rect_twips(largeur / 2 - largeur_ok / 2, haut_boutons, largeur_ok, hauteur_ok));
  m_command2->setGeometry(rect_twips(largeur / 2 - largeur_oui_non - ecart_boutons, haut_boutons,
                                     largeur_oui_non, hauteur_oui_non));
  m_command3->setGeometry(
      rect_twips(largeur / 2 + ecart_boutons, haut_boutons, largeur_oui_non, hauteur_oui_non));
  setFixedSize(twips_en_pixels(largeur), twips_en_pixels(haut_boutons + hauteur_ok + bas_fenetre));

  const bool ok_seul = texte_message[2] == u"1";
  m_command1->setVisible(ok_seul);
  m_command2->setVisible(!ok_seul);
  m_command3->setVisible(!ok_seul);
}

// Centred on the window that was active when the box opened, else on the screen.
void ModaleMsgbox::centrer_sur(const QWidget* proprietaire) {
  QRect zone;
  if (proprietaire && proprietaire != this)
    zone = proprietaire->frameGeometry();
  else if (const QScreen* ecran = QGuiApplication::primaryScreen())
    zone = ecran->availableGeometry();
  if (zone.isValid()) move(zone.center() - QPoint(width() / 2, height() / 2));
}

void ModaleMsgbox::terminer() {
  m_termine = true;
  rendre_fenetre_modale(this, false);
  close();
  emit repondu();
}

void ModaleMsgbox::closeEvent(QCloseEvent* event) {
  // Only a button closes the box: the window manager's close is refused.
  if (m_termine)
    event->accept();
  else
    event->ignore();
}

void ModaleMsgbox::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    event->accept();  // Escape does not answer
    return;
  }
  QWidget::keyPressEvent(event);
}

void ModaleMsgbox::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange && isMinimized()) {
    // A minimised box is restored at once: it must stay in sight.
    QTimer::singleShot(0, this, [this] { setWindowState(windowState() & ~Qt::WindowMinimized); });
  }
}

QString afficher_message_modal(const QString& titre, const QString& texte, int genre) {
  texte_message[0] = titre;
  texte_message[1] = texte;
  texte_message[2] = QString::number(genre);
  // A hint of the command that led here (a toolbar button under the pointer)
  // is no part of the question.
  effacer_indice_commande();

  QEventLoop attente;
  QPointer<ModaleMsgbox> boite = new ModaleMsgbox;
  QObject::connect(boite, &ModaleMsgbox::repondu, &attente, &QEventLoop::quit);
  QObject::connect(boite, &QObject::destroyed, &attente, &QEventLoop::quit);
  boite->show();
  boite->raise();
  boite->activateWindow();
  attente.exec();
  delete boite.data();
  return texte_message[3];
}

}  // namespace cassora
