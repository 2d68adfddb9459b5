// The save-as window `enregistre_sous` (see fenetre_enregistrer_sous.h).
//
// Geometry in twips as designed (6195 x 8145), converted at the widgets.
// Handlers are named after the control and the event they answer.
#include "site/fenetre_enregistrer_sous.h"

#include <QFile>

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <algorithm>

#include "app/core/demarrage_etat.h"
#include "app/core/fiches_fenetres.h"
#include "app/core/preferences.h"
#include "app/core/textes.h"
#include "app/fenetre_modale.h"
#include "app/message_modal.h"
#include "app/placement_fenetres.h"
#include "mainwindow/activation_commandes.h"
#include "mainwindow/etat_principal.h"
#include "mainwindow/fenetre_principale.h"
#include "mainwindow/fenetres_outils.h"
#include "site/arbre_dossiers.h"
#include "site/core/analyse_programme.h"
#include "site/core/pages.h"
#include "site/core/scan_site.h"
#include "site/enregistrement.h"
#include "site/fenetre_site.h"

namespace cassora {

namespace {

QPointer<EnregistreSous> instance;

constexpr int genre_ok = 1;
constexpr int taille_minimale = 4000;  // twips, both ways
constexpr int texte_sortie_existante = 784;  // "“%1” already exists"
constexpr int texte_sortie_melee = 785;      // "“%1” overlaps the opened site or the work folder"
constexpr int texte_nommer_dossier = 971;    // "Type a name for the new folder"
constexpr int texte_choisir_dossier = 972;   // "Choose the folder to save into"

std::int32_t longueur_chemin_max_projet() {
  const auto& service = services_enregistrement().longueur_chemin_max;
  if (service) return service();
  // The scan's figure, never less than the style-sheet folder's name.
  return std::max(etat_scan_site().longueur_chemin_max,
                  static_cast<std::int32_t>(etat_projet().nom_dossier_css.size()));
}

// The processing window's "Save as .." button released, and left enabled only
// while the project has never been saved.
void relacher_bouton_traitement(bool selon_enregistrement) {
  if (etat_principal().mode_travail != mode::traitement) return;
  FenetresOutils& outils = fenetres_outils();
  if (QAction* bouton = bouton_barre(outils.traitement.Toolbar1[0], 1)) {
    bouton->setChecked(false);
    if (selon_enregistrement) bouton->setEnabled(!etat_projet().projet_enregistre);
  }
  if (outils.treeview2) outils.treeview2->repaint();
}

// What OK runs once the window is gone: the save, then the command that
// opened the window.
void enregistrer_apres_ok() {
  sauvegarder_site();
  relacher_bouton_traitement(true);
  EtatEnregistrement& etat = etat_enregistrement();
  if (etat.enregistrer_sous_depuis_fermeture) {
    etat.enregistrer_sous_depuis_fermeture = false;
    commande_fermer_projet();
  }
  if (etat.quitter_apres_enregistrement) {
    etat.quitter_apres_enregistrement = false;
    if (FenetrePrincipale* fenetre = menu_general()) fenetre->close();
  }
}

}  // namespace

// ---- Rules --------------------------------------------------------------------------

bool nom_dossier_interdit(const QString& nom) {
  static const QString interdits = QStringLiteral("*/|<>?:\\\"");
  for (const QChar c : nom)
    if (interdits.contains(c)) return true;
  return false;
}

int longueur_nom_permise(const QString& parent, std::int32_t longueur_chemin_max) {
  return 253 - static_cast<int>(parent.size()) - longueur_chemin_max;
}

QString dossier_sortie_de(const QString& parent, const QString& nom) {
  QString chemin = parent + nom;
  while (chemin.size() > 1 && chemin.endsWith(QLatin1Char('/'))) chemin.chop(1);
  return chemin;
}

RefusSortie refus_sortie(const QString& parent, const QString& nom) {
  if (parent.isEmpty()) return RefusSortie::incomplet;
  const QString cible = dossier_sortie_de(parent, nom);
  const QString actuel = QFile::decodeName(QByteArray::fromStdString(etat_projet().dossier_sortie));
  // Saved again into the project's own output folder.
  const bool meme_sortie = !actuel.isEmpty() && cible == dossier_sortie_de(actuel, QString());
  if (!meme_sortie) {
    if (nom.isEmpty() || nom == QLatin1String(".") || nom == QLatin1String(".."))
      return RefusSortie::incomplet;
    // Any entry of that name is taken: a folder, a file, or a link (even a
    // broken one).
    const QFileInfo info(cible);
    if (info.exists() || info.isSymLink()) return RefusSortie::existe;
  }
  return dossier_sortie_permis(cible) ? RefusSortie::aucun : RefusSortie::chevauchement;
}

bool sortie_possible(const QString& parent, const QString& nom) {
  return refus_sortie(parent, nom) == RefusSortie::aucun;
}

// ---- The window ---------------------------------------------------------------------

EnregistreSous::EnregistreSous()
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("enregistre_sous"));
  setAttribute(Qt::WA_DeleteOnClose);
  instance = this;
  creer_controles();
  suivre_placement_fenetre(this, QStringLiteral("enregistre_sous"));
  charger();
}

EnregistreSous::~EnregistreSous() {
  // Destroyed without its close (the program ends): modality given back only.
  if (!m_liberee) {
    m_liberee = true;
    rendre_fenetre_modale(this, false);
  }
  if (instance == this) instance = nullptr;
}

void EnregistreSous::creer_controles() {
  resize(twips_en_pixels(6195), twips_en_pixels(8145));
  setMouseTracking(true);
  auto nommer = [](QWidget* w, const char* nom) { w->setObjectName(QString::fromLatin1(nom)); };
  m_tree_view1 = new ArbreDossiers(ArbreCible::enregistrer_sous, this);
  m_label2 = new QLabel(this);
  m_label3 = new QLabel(this);
  m_label1 = new QLabel(this);
  m_text3 = new QLineEdit(this);
  m_picture1 = new QWidget(this);
  m_command2 = new QPushButton(m_picture1);
  m_command1 = new QPushButton(m_picture1);
  nommer(m_tree_view1, "TreeView1");
  nommer(m_label2, "Label2");
  nommer(m_label3, "Label3");
  nommer(m_label1, "Label1");
  nommer(m_text3, "Text3");
  nommer(m_picture1, "Picture1");
  nommer(m_command2, "Command2");
  nommer(m_command1, "Command1");

  m_label2->move(twips_en_pixels(120), twips_en_pixels(90));
  m_label3->move(twips_en_pixels(2280), twips_en_pixels(90));
  m_label1->move(twips_en_pixels(120), twips_en_pixels(450));
  m_text3->setGeometry(twips_en_pixels(2160), twips_en_pixels(420), twips_en_pixels(3915),
                       twips_en_pixels(315));
  m_picture1->resize(twips_en_pixels(2415), twips_en_pixels(525));
  m_command2->setGeometry(0, twips_en_pixels(150), twips_en_pixels(1035), twips_en_pixels(315));
  m_command1->setGeometry(twips_en_pixels(1200), twips_en_pixels(150), twips_en_pixels(1035),
                          twips_en_pixels(315));
  m_label3->setWordWrap(true);
  m_label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  m_label3->setTextFormat(Qt::PlainText);

  connect(m_tree_view1, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* noeud) { TreeView1_NodeClick(noeud); });
  // Typing keeps going to the tree, which the handler may have disabled.
  connect(m_tree_view1, &ArbreDossiers::noeud_choisi_au_clavier, this, [this](QTreeWidgetItem* noeud) {
    TreeView1_NodeClick(noeud);
    if (m_tree_view1 && m_tree_view1->isEnabled()) m_tree_view1->setFocus();
  });
  connect(m_text3, &QLineEdit::textChanged, this, [this] { Text3_Change(); });
  connect(m_command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(m_command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

void EnregistreSous::charger() {
  m_chemin_propose = {};
  rendre_fenetre_modale(this, true);
  // A blank record (never saved) keeps the designed size.
  if (etat_fenetres().tableau_fenetres[index_fenetre::enregistre_sous].largeur > 0)
    placer_fenetre_enregistree(this, index_fenetre::enregistre_sous);

  setWindowTitle(texte_langue(192));
  m_label2->setText(texte_langue(570));
  m_label2->adjustSize();
  if (langue_interface == langue_allemand) {
    // The German captions are longer on Cancel.
    m_command2->resize(m_command2->width() - twips_en_pixels(250), m_command2->height());
    m_command1->setGeometry(m_command1->x() - twips_en_pixels(250), m_command1->y(),
                            m_command1->width() + twips_en_pixels(250), m_command1->height());
  }
  m_command1->setText(texte_langue(509));
  m_command2->setText(texte_langue(114));
  m_command2->setEnabled(false);

  m_dernier_nom_valide.clear();
  m_text3->clear();
  Text3_Change();
  m_label1->setText(texte_langue(594));
  m_label1->adjustSize();
  disposer();

  QCoreApplication::processEvents();
  const auto& racines = services_fenetre_site().racines_arbre;
  m_tree_view1->remplir_arbre_dossiers(racines ? racines() : racines_systeme());
}

void EnregistreSous::disposer() {
  const int largeur = pixels_en_twips(width());
  const int hauteur = pixels_en_twips(height());
  // The destination or the refusal takes two lines under the title bar; the
  // folder name and the tree follow.
  m_label3->setFixedHeight(2 * m_label3->fontMetrics().lineSpacing());
  m_label1->move(m_label1->x(), m_label3->geometry().bottom() + 1 + twips_en_pixels(120));
  const int gauche_texte = m_label1->x() + m_label1->width() + twips_en_pixels(100);
  m_text3->setGeometry(gauche_texte, m_label1->y() - twips_en_pixels(50),
                       std::max(10, width() - m_label1->x() - m_label1->width() -
                                        twips_en_pixels(250)),
                       m_text3->height());
  const int haut_arbre = m_text3->geometry().bottom() + 1 + twips_en_pixels(165);
  m_tree_view1->setGeometry(twips_en_pixels(60), haut_arbre,
                            twips_en_pixels(std::max(0, largeur - 100)),
                            std::max(0, twips_en_pixels(hauteur - 600) - haut_arbre));
  m_picture1->move(twips_en_pixels(largeur - 2400), twips_en_pixels(hauteur - 600));
  m_label3->move(gauche_texte, m_label3->y());
  m_label3->setFixedWidth(std::max(10, width() - gauche_texte - twips_en_pixels(50)));
  actualiser_richtextbox1();
}

void EnregistreSous::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const int minimum = twips_en_pixels(taille_minimale);
  if (width() < minimum || height() < minimum) {
    resize(std::max(width(), minimum), std::max(height(), minimum));
    return;
  }
  disposer();
}

void EnregistreSous::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // No minimised or maximised state: the window is restored at once.
  if (event->type() == QEvent::WindowStateChange &&
      (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
    QTimer::singleShot(0, this, [this] { setWindowState(Qt::WindowNoState); });
}

void EnregistreSous::mouseMoveEvent(QMouseEvent* event) {
  effacer_indice_commande();
  QWidget::mouseMoveEvent(event);
}

// ---- Handlers -----------------------------------------------------------------------

void EnregistreSous::TreeView1_NodeClick(QTreeWidgetItem* noeud) {
  if (!noeud) return;
  definir_etat_occupe(true);
  // The Computer node (and a placeholder) has no folder: no parent chosen.
  m_chemin_propose[0] = m_tree_view1->dossier_noeud(noeud);
  m_tree_view1->viewport()->update();
  m_dernier_nom_valide = m_text3->text();
  actualiser_richtextbox1();
  definir_etat_occupe(false);
}

void EnregistreSous::Text3_Change() {
  if (m_en_change) return;
  m_en_change = true;
  const QString texte = m_text3->text();
  QString refus;
  if (nom_dossier_interdit(texte))
    refus = texte_langue(910) + QLatin1Char('"') + texte_langue(911);
  else if (texte.size() > longueur_nom_permise(m_chemin_propose[0], longueur_chemin_max_projet()))
    refus = texte_langue(912);
  if (refus.isEmpty()) {
    m_chemin_propose[1] = texte;
    m_dernier_nom_valide = texte;
    actualiser_richtextbox1();
  } else {
    afficher_message_modal(texte_fixe(id_fixe::nom_programme), refus, genre_ok);
    // The last accepted name, which passed the checks, goes back.
    m_text3->setText(m_dernier_nom_valide);
    m_chemin_propose[1] = m_dernier_nom_valide;
    actualiser_richtextbox1();
  }
  m_en_change = false;
}

RefusSortie EnregistreSous::verifier_deverouillage_boutonOK() {
  const RefusSortie refus = refus_sortie(m_chemin_propose[0], m_chemin_propose[1]);
  m_command2->setEnabled(refus == RefusSortie::aucun);
  return refus;
}

void EnregistreSous::actualiser_richtextbox1() {
  const RefusSortie refus = verifier_deverouillage_boutonOK();
  const QString chemin = QDir::toNativeSeparators(m_chemin_propose[0] + m_chemin_propose[1]);
  const int place = m_label3->width();
  const QFontMetrics mesure = m_label3->fontMetrics();
  // Whether a text shows whole in the label's two lines.
  const auto tient = [&](const QString& texte) {
    const QRect r = mesure.boundingRect(QRect(0, 0, place, 10000),
                                        Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, texte);
    return r.width() <= place && r.height() <= 2 * mesure.lineSpacing();
  };
  QString texte = chemin;
  QString raison;  // the refusal with the whole path, also the label's tooltip
  if (m_chemin_propose[0].isEmpty()) {
    texte = texte_langue(texte_choisir_dossier);
  } else if (refus == RefusSortie::incomplet) {
    texte = texte_langue(texte_nommer_dossier);
  } else if (refus != RefusSortie::aucun) {
    const int numero =
        refus == RefusSortie::existe ? texte_sortie_existante : texte_sortie_melee;
    // Too long: the folder's name only, then the end cut.
    raison = texte_langue(numero).arg(chemin);
    texte = raison;
    if (!tient(texte)) texte = texte_langue(numero).arg(m_chemin_propose[1]);
    if (!tient(texte)) {
      const QString points(QChar(0x2026));
      while (texte.size() > 1 && !tient(texte + points)) texte.chop(1);
      texte += points;
    }
  } else if (mesure.horizontalAdvance(texte) > place) {
    // Too wide: the new folder's name only, after "..".
    const QString separateur = QDir::toNativeSeparators(QStringLiteral("/"));
    texte = QStringLiteral("..") + separateur + texte.mid(texte.lastIndexOf(separateur) + 1);
    if (mesure.horizontalAdvance(texte) > place)
      texte = mesure.elidedText(texte, Qt::ElideMiddle, place);
  }
  m_label3->setText(texte);
  m_label3->setToolTip(raison);
}

void EnregistreSous::Command2_Click() {
  // The folder was taken meanwhile.
  if (verifier_deverouillage_boutonOK() != RefusSortie::aucun) return;
  EtatProjet& projet = etat_projet();
  // The paths in the file system's own bytes, as the save opens them.
  projet.dossier_sortie =
      QFile::encodeName(dossier_sortie_de(m_chemin_propose[0], m_chemin_propose[1])).toStdString();
  projet.parties_dossier_sortie = {QFile::encodeName(m_chemin_propose[0]).toStdString(),
                                   QFile::encodeName(m_chemin_propose[1]).toStdString()};
  m_par_ok = true;
  close();
  // The window is gone (destroyed once control is back in the event loop):
  // nothing below reaches it.
  enregistrer_apres_ok();
}

void EnregistreSous::Command1_Click() {
  // Cancel drops the command that opened the window. The title bar's close
  // does not: it only unloads the window, and a Close or Quit that asked
  // for the save stays pending until the next Cancel or project reset.
  EtatEnregistrement& etat = etat_enregistrement();
  etat.enregistrer_sous_depuis_fermeture = false;
  etat.quitter_apres_enregistrement = false;
  relacher_bouton_traitement(false);
  close();
}

void EnregistreSous::liberer() {
  if (m_liberee) return;
  m_liberee = true;
  rendre_fenetre_modale(this, false);
  // Still visible: its own place is written as its record.
  sauver_preferences();
}

void EnregistreSous::closeEvent(QCloseEvent* event) {
  liberer();
  if (instance == this) instance = nullptr;
  event->accept();
}

EnregistreSous* afficher_fenetre_enregistre_sous() {
  EnregistreSous* fenetre = instance ? instance.data() : new EnregistreSous;
  fenetre->show();
  fenetre->raise();
  fenetre->activateWindow();
  return fenetre;
}

EnregistreSous* fenetre_enregistre_sous() { return instance.data(); }

}  // namespace cassora
