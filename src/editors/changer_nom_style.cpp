// The rename dialog (see changer_nom_style.h).
#include "editors/changer_nom_style.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <optional>

#include "app/core/fiches_fenetres.h"
#include "app/core/preferences.h"
#include "app/core/textes.h"
#include "app/fenetre_modale.h"
#include "app/message_modal.h"
#include "app/mesure_textes.h"
#include "app/placement_fenetres.h"
#include "editors/core/nom_interface.h"
#include "mainwindow/barre_etat.h"
#include "mainwindow/crochets_modes.h"
#include "mainwindow/etat_principal.h"
#include "mainwindow/fenetre_principale.h"
#include "mainwindow/services_principaux.h"
#include "site/core/analyse_programme.h"
#include "site/core/pages.h"
#include "styles/outils_texte.h"
#include "styles/style.h"
#include "views/core/elements.h"
#include "views/core/etat_vues.h"
#include "views/services_vues.h"

namespace cassora {

namespace {

// Gives the selected style a new interface name through a single modal dialog. The constructor
// calls charger, which ends in attribuer_le_nom; the class and old name kept there are what
// verif_pertinence_textbox later replaces. A name unchanged or accepted closes the dialog, while a
// refused one restores the old text and leaves it open. Closing passes through fermer_fenetre,
// which ends the modality and saves the placement once. g_fenetre tells whether a dialog is open.
QPointer<ChangerNomStyle> g_fenetre;

int px(int twips) { return twips_en_pixels(twips); }

// The names (without dots) of the style chosen in the styles window: its
// class and its interface name.
fiche_deux_textes noms_du_style_choisi() {
  const std::int16_t mode_travail = etat_principal().mode_travail;
  EtatVues& vues = etat_vues();
  // Stays empty when no row is selected or the row's key has no element; noms_style_selectionne
  // then receives no view.
  std::optional<std::string> styles_element;
  if (QTreeWidgetItem* ligne = ligne_styles_selectionnee()) {
    const std::string cle = ligne->data(0, role_cle_ligne).toString().toStdString();
    if (const auto index = index_element(vues, cle))
      styles_element = vues.tableau_elements[static_cast<std::size_t>(*index)].styles_element;
  }
  std::optional<std::string_view> vue;
  // The view points into styles_element, which must therefore outlive the calls below.
  if (styles_element) vue = *styles_element;
  // In Local mode the row the user selected names the style, as in the global
  // modes: the class kept for Apply the Style may come from an earlier row.
  if (mode_travail == mode::local && styles_element) {
    const std::string premier = premier_style_element(*styles_element);
    // Something must remain once the first character is dropped: ".titre" gives "titre", while "."
    // alone goes on to the general case.
    if (premier.size() > 1)
      return noms_style_selectionne(etat_styles(), mode_travail, vue, premier.substr(1));
  }
  return noms_style_selectionne(etat_styles(), mode_travail, vue, vues.classe_a_appliquer);
}

}  // namespace

ChangerNomStyle::ChangerNomStyle()
    : QWidget(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_text1(new QLineEdit(this)),
      m_command1(new QPushButton(this)),
      m_command2(new QPushButton(this)) {
  setObjectName(QStringLiteral("changer_nom_style"));
  // The dialog has no parent, so closing it is what frees it.
  setAttribute(Qt::WA_DeleteOnClose);
  // Lets mouseMoveEvent run without a button held, so that merely passing over the dialog clears
  // the status bar panel.
  setMouseTracking(true);
  m_text1->setObjectName(QStringLiteral("Text1"));
  m_command1->setObjectName(QStringLiteral("Command1"));
  m_command2->setObjectName(QStringLiteral("Command2"));
  // The design's client area; the dialog is never resized.
  setFixedSize(px(3240), px(945));
  m_text1->setGeometry(px(60), px(60), px(3135), px(315));
  m_command1->setGeometry(px(1080), px(510), px(975), px(315));
  m_command2->setGeometry(px(2220), px(510), px(975), px(315));
  m_command1->setDefault(true);
  connect(m_command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(m_command2, &QPushButton::clicked, this, [this] { close(); });
  g_fenetre = this;
  // Comes last because it fills the controls and reads the geometry set above.
  charger();
}

ChangerNomStyle::~ChangerNomStyle() {
  // Covers a dialog destroyed without having been closed; after a close, m_fermee shows that the
  // modality has already ended.
  if (!m_fermee) rendre_fenetre_modale(this, false);
}

void ChangerNomStyle::charger() {
  rendre_fenetre_modale(this, true);
  m_command2->setText(texte_langue(509));
  m_command1->setText(texte_langue(114));
  // Cancel as wide as its text needs, its right edge kept.
  const QRect annuler = m_command2->geometry();
  const int besoin = largeur_texte_bouton(m_command2);
  // QRect::right() is x + width - 1, hence the + 1. The design gives x 148 and width 65, so right
  // is 212; a need of 80 moves x to 133, and right is 212 again.
  if (besoin > annuler.width())
    m_command2->setGeometry(annuler.right() + 1 - besoin, annuler.y(), besoin, annuler.height());
  setWindowTitle(texte_langue(166));
  // The fixed size set in the constructor bounds the resize, so of the record only the position
  // takes effect.
  placer_fenetre_enregistree(this, index_fenetre::changer_nom_style);
  suivre_placement_fenetre(this, nom_fenetre_index(index_fenetre::changer_nom_style));
  m_command1->setEnabled(true);
  attribuer_le_nom();
}

void ChangerNomStyle::attribuer_le_nom() {
  const fiche_deux_textes noms = noms_du_style_choisi();
  m_nom_classe = noms.texte_a;
  m_text1->setText(QString::fromStdString(noms.texte_b));
  // Read back from the box, so that it matches what the box holds. It serves both to restore a
  // refused entry and to find the name to replace.
  m_ancien_nom = m_text1->text();
}

// Returns -1 when the dialog may close and 0 when it must stay open. Past the switch the name is
// accepted, and the registries, the list row and the views are updated in turn.
std::int16_t ChangerNomStyle::verif_pertinence_textbox() {
  const QString t = m_text1->text();
  const QString actuel = QString::fromStdString(noms_du_style_choisi().texte_b);
  EtatStyles& styles = etat_styles();
  switch (verifier_nom_interface(t, actuel, styles.noms_interface)) {
    // Leaves before the project is marked as modified.
    case VerdictNomInterface::inchange:
      return -1;
    case VerdictNomInterface::longueur:
      afficher_message_modal(texte_fixe(id_fixe::nom_programme), texte_langue(912), 1);
      m_text1->setText(m_ancien_nom);
      return 0;
    // The old name comes back without a message from here, unlike a wrong length.
    case VerdictNomInterface::caractere:
    case VerdictNomInterface::deja_pris:
      m_text1->setText(m_ancien_nom);
      return 0;
    case VerdictNomInterface::accepte:
      break;
  }

  // The name is stored in lower case: "Titre" becomes "titre" in the registries and in the list.
  const std::string nouveau = minuscules(t.toStdString());
  // Two stores change together: the names that later checks compare against, held without a dot,
  // and the styles, addressed with one.
  remplacer_nom_interface(styles.noms_interface, m_ancien_nom.toStdString(), nouveau);
  changer_nom_interface(etat_styles(), "." + m_nom_classe, "." + nouveau);
  QTreeWidgetItem* ligne = ligne_styles_selectionnee();
  // The Style column without the link marker the list fill gives.
  if (ligne) ligne->setText(1, QString::fromStdString(nouveau));
  etat_projet().projet_modifie = true;
  const ServicesVues& vues = services_vues();
  if (ligne && vues.afficher_element)
    vues.afficher_element(ligne->data(0, role_cle_ligne).toString());
  const std::int16_t mode_travail = etat_principal().mode_travail;
  // The new name can change the row's rank, so the list is sorted again in Local mode, and in list
  // mode when it is grouped by style.
  if (mode_travail == mode::local ||
      (mode_travail == mode::liste && etat_vues().critere_liste == critere::style)) {
    if (QTreeWidget* liste = liste_styles()) liste->sortItems(1, Qt::AscendingOrder);
  }
  // Follows the sort, since the selected row may have moved.
  if (vues.montrer_element_selectionne) vues.montrer_element_selectionne();
  return -1;
}

void ChangerNomStyle::Command1_Click() {
  if (verif_pertinence_textbox() == -1) close();
}

void ChangerNomStyle::fermer_fenetre() {
  // A repeated close must not end the modality or save the preferences twice.
  if (m_fermee) return;
  m_fermee = true;
  // Cleared now, ahead of the deferred deletion, so that a new dialog can be opened straight away.
  if (g_fenetre == this) g_fenetre = nullptr;
  rendre_fenetre_modale(this, false);
  // Still visible: its place is written as its record.
  sauver_preferences();
  if (const auto& ajuster = crochets_modes().ajuster_colonnes_liste_styles) ajuster();
}

void ChangerNomStyle::closeEvent(QCloseEvent* evenement) {
  fermer_fenetre();
  evenement->accept();
}

void ChangerNomStyle::changeEvent(QEvent* evenement) {
  QWidget::changeEvent(evenement);
  // The restore waits for the next turn of the event loop, when the current state change has been
  // handled.
  if (evenement->type() == QEvent::WindowStateChange && isMinimized())
    QTimer::singleShot(0, this, [this] { setWindowState(windowState() & ~Qt::WindowMinimized); });
}

void ChangerNomStyle::mouseMoveEvent(QMouseEvent* evenement) {
  if (FenetrePrincipale* principale = menu_general()) {
    if (BarreEtat* barre = principale->controles().StatusBar1) barre->definir_texte_panneau(1, {});
  }
  QWidget::mouseMoveEvent(evenement);
}

ChangerNomStyle* fenetre_changer_nom_style() { return g_fenetre.data(); }

void afficher_changer_nom_style() {
  // A second request only raises the open dialog; the text being typed is kept.
  if (ChangerNomStyle* ouverte = fenetre_changer_nom_style()) {
    ouverte->raise();
    return;
  }
  auto* fenetre = new ChangerNomStyle;
  fenetre->show();
}

void inscrire_services_changer_nom_style() {
  services_fenetre_principale().afficher_changer_nom_style = afficher_changer_nom_style;
}

}  // namespace cassora
