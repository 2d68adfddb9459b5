// The standardise dialog's value pickers (see choix_valeurs_uniformiser.h).
//
// The size picker counts a change only once Label3 no longer reads "NULL",
// so that the number box emptied during the dialog's load is no change. The
// decoration boxes react to the user's clicks only; while the dialog sets
// them from a label (m_cases_par_code) or while cases_en_maj is set their
// handler does nothing.
#include "editors/choix_valeurs_uniformiser.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScrollBar>
#include <QTabBar>
#include <QTreeWidget>
#include <algorithm>

#include "app/core/textes.h"
#include "editors/core/etat_editeurs.h"
#include "editors/listes_polices.h"
#include "editors/uniformiser.h"
#include "mainwindow/etat_principal.h"
#include "mainwindow/services_principaux.h"
#include "styles/valeurs_css.h"

namespace cassora {

namespace {

// A string_view carries no terminating zero, so the length is passed along with the pointer.
QString texte_qt(std::string_view octets) {
  return QString::fromUtf8(octets.data(), static_cast<qsizetype>(octets.size()));
}

// Each entry holds the value twice: readable text in column 0 and the exact bytes under
// Qt::UserRole. ListView1_ItemClick prefers the bytes, so a value does not have to survive a round
// trip through its displayed form. QByteArray makes its own copy, so the entry does not depend on
// the view staying alive.
void ajouter_valeur(QTreeWidget* liste, std::string_view valeur) {
  auto* entree = new QTreeWidgetItem(liste);
  entree->setText(0, texte_valeur_css(valeur));
  entree->setData(0, Qt::UserRole, QByteArray(valeur.data(), static_cast<qsizetype>(valeur.size())));
}

bool lit_null(const QLabel* label) { return label->text() == QLatin1String("NULL"); }

// The label a picker of this property writes on this tab (0 Text, 1 Link).
std::int16_t cible_de_option(int option, int onglet) {
  // Font family and size have one label for both tabs, so options 2 and 3 ignore onglet. Weight,
  // style and decoration have one label per tab: option 4 gives gras_texte on tab 0 and gras_lien
  // on tab 1. Options 0 and 1 get -1 because their colours arrive through recevoir_couleur.
  switch (option) {
    case 2: return etiquette::police;
    case 3: return etiquette::taille;
    case 4: return onglet == 0 ? etiquette::gras_texte : etiquette::gras_lien;
    case 5: return onglet == 0 ? etiquette::italique_texte : etiquette::italique_lien;
    case 6: return onglet == 0 ? etiquette::decoration_texte : etiquette::decoration_lien;
    default: return -1;
  }
}

}  // namespace

// ---- Property options ---------------------------------------------------------

void Fusion::Option1_Click(int index) {
  // All three pickers are hidden before one is chosen, so at most one is visible afterwards. With
  // m_option_ouverte at -1, cible_ecriture falls back on m_label_cible, which a colour option
  // leaves unchanged.
  m_c.ListView1->hide();
  m_c.Picture2->hide();
  m_c.P2new->hide();
  m_option_ouverte = -1;
  const int onglet = m_c.TabStrip1->currentIndex();

  if (index == 0 || index == 1) {
    // The context must be in place before the picker opens, because recevoir_couleur finds the
    // label from it. The background uses 334 on both tabs; the text colour uses 333 on tab 0 and
    // 3330 on tab 1.
    etat_principal().contexte_pipette =
        index == 1 ? pipette_fusion_fond : (onglet == 0 ? pipette_fusion_texte : pipette_fusion_lien);
    if (const auto& afficher = services_fenetre_principale().afficher_picolor) afficher();
  } else {
    if (index == 2 || index == 4 || index == 5) {
      vider_remplir_listview(index);
      m_c.ListView1->show();
    } else if (index == 3) {
      m_c.Picture2->show();
    } else if (index == 6) {
      m_c.P2new->show();
    }
    // Remembering the option as well as its label lets cible_ecriture work out the label again if
    // the tab changes while the picker stays open.
    m_option_ouverte = index;
    m_label_cible = cible_de_option(index, onglet);
  }
  calculer_sup_position();
}

std::int16_t Fusion::cible_ecriture() const {
  // A picker left open across a tab switch writes its own property of the
  // tab now shown.
  if (m_option_ouverte >= 2) return cible_de_option(m_option_ouverte, m_c.TabStrip1->currentIndex());
  // Reached when no picker is open: the label is the one last set by Option1_Click or
  // TabStrip1_Click.
  return m_label_cible;
}

// ---- Value list -----------------------------------------------------------------

void Fusion::vider_remplir_listview(int index) {
  QTreeWidget* liste = m_c.ListView1;
  // Sorting is off before the fill, so the fixed weights and styles keep the order of their
  // tables. An index other than 2, 4 or 5 leaves the list empty.
  liste->setSortingEnabled(false);
  liste->clear();
  if (index == 2) {
    remplir_polices_uniformiser(liste);
  } else if (index == 4) {
    for (std::string_view valeur : valeurs_graisse) ajouter_valeur(liste, valeur);
  } else if (index == 5) {
    for (std::string_view valeur : valeurs_style_police) ajouter_valeur(liste, valeur);
  }
}

void Fusion::ListView1_ItemClick(QTreeWidgetItem* entree) {
  if (!entree) return;
  const QVariant octets = entree->data(0, Qt::UserRole);
  // An entry without stored bytes is converted back from its displayed text instead.
  definir_valeur(cible_ecriture(), octets.isValid() ? octets.toByteArray().toStdString()
                                                    : valeur_css_saisie(entree->text(0)));
  calculer_sup_position();
}

// ---- Size picker -----------------------------------------------------------------

void Fusion::remplir_taille() {
  m_c.ListView2->clear();
  for (std::string_view taille : tailles_nommees) ajouter_valeur(m_c.ListView2, taille);
}

void Fusion::Text1_Change(int index) {
  // Text1[0] is the number and Text1[1] the unit; a change of the unit box is not handled here.
  if (index != 0) return;
  if (!lit_null(m_c.Label3)) m_taille_modifiee = true;
  QLineEdit* nombre = m_c.Text1[0];
  const QString texte = nombre->text();
  // The check counts characters of the UTF-8 text, as the edit panel's does.
  switch (verifier_nombre_taille(texte.toStdString())) {
    case VerdictNombre::trop_long:
      montrer_message_systeme(texte_qt(message_trop_long));
      nombre->setText(m_dernier_nombre_valide);
      return;
    case VerdictNombre::caractere_interdit:
      montrer_message_systeme(texte_qt(message_caractere_interdit));
      nombre->setText(m_dernier_nombre_valide);
      return;
    case VerdictNombre::second_point:
      nombre->setText(m_dernier_nombre_valide);
      return;
    case VerdictNombre::accepte:
      m_dernier_nombre_valide = texte;
      m_valeur_taille = (texte + m_c.Text1[1]->text()).toStdString();
      return;
  }
}

void Fusion::montrer_message_systeme(const QString& texte) {
  // A message handler, when one is set, replaces the message box altogether.
  if (const auto& message = message_systeme()) {
    message(texte);
    return;
  }
  QMessageBox::information(this, texte_fixe(id_fixe::nom_programme), texte, QMessageBox::Ok);
}

void Fusion::VScroll1_Change() {
  // The nine positions 0 to 8 are indexes into unites_taille. The clamp keeps the index inside
  // that range whatever the bar reports.
  m_c.VScroll1->setRange(0, 8);
  if (!lit_null(m_c.Label3)) m_taille_modifiee = true;
  const int valeur = std::clamp(m_c.VScroll1->value(), 0, 8);
  m_c.Text1[1]->setText(texte_qt(unites_taille[static_cast<std::size_t>(valeur)]));
  m_valeur_taille = (m_c.Text1[0]->text() + m_c.Text1[1]->text()).toStdString();
}

void Fusion::ListView2_ItemClick(QTreeWidgetItem* entree) {
  if (!entree) return;
  if (!lit_null(m_c.Label3)) m_taille_modifiee = true;
  m_c.Label3->setText(entree->text(0));
  // A named size is a whole value, without number or unit. The property's own label is not written
  // until prendre_taille runs.
  m_valeur_taille = entree->text(0).toStdString();
  calculer_sup_position();
}

void Fusion::Command3_Click() { prendre_taille(cible_ecriture()); }

// Turns the pending size into the property's value. A named size is written as it stands;
// otherwise the last accepted number, passed through ameliorerpartiechiffree, is joined to the
// unit, so "12" returned beside "px" gives "12px". Label3, the property label and the number box
// then all show the same result. Does nothing when no change is pending.
void Fusion::prendre_taille(std::int16_t cible) {
  if (!m_taille_modifiee) return;
  m_taille_modifiee = false;
  if (est_taille_nommee(m_valeur_taille)) {
    definir_valeur(cible, m_valeur_taille);
    m_c.Label3->setText(texte_qt(m_valeur_taille));
    return;
  }
  const QString n = QString::fromStdString(ameliorerpartiechiffree(m_dernier_nombre_valide.toStdString()));
  m_valeur_taille = (n + m_c.Text1[1]->text()).toStdString();
  m_c.Label3->setText(texte_qt(m_valeur_taille));
  definir_valeur(cible, m_valeur_taille);
  m_c.Text1[0]->setText(n);
}

// Settles a size still pending, and returns false only when it has neither a named size nor a
// digit. The pending flag stays set in that case, so the next call checks again.
bool Fusion::prendre_taille_en_attente() {
  if (!m_taille_modifiee) return true;
  // Only the unit moved, no number typed: no size to give every style.
  const bool chiffre = std::any_of(m_dernier_nombre_valide.begin(), m_dernier_nombre_valide.end(),
                                   [](QChar c) { return c.isDigit(); });
  if (!est_taille_nommee(m_valeur_taille) && !chiffre) {
    montrer_message_systeme(texte_langue(texte_taille_sans_nombre));
    return false;
  }
  // The size label is named outright, because cible_ecriture could by now point at another
  // property.
  prendre_taille(etiquette::taille);
  calculer_sup_position();
  return true;
}

// ---- Decoration boxes -------------------------------------------------------------

std::array<bool, 5> Fusion::cases_cochees() const {
  std::array<bool, 5> cases{};
  for (std::size_t i = 0; i < cases.size(); ++i) cases[i] = m_c.Check1[i]->isChecked();
  return cases;
}

// Keeps box 4 exclusive with boxes 0 to 3, and at least one box ticked. Ticking 0 while 4 is
// ticked clears 4; ticking 4 clears 0 to 3; unticking the last of 0 to 3 ticks 4. Unticking 4
// alone ticks it again at once, so it gives way only to another box.
void Fusion::Check1_Click(int index) {
  EtatEditeurs& editeurs = etat_editeurs();
  if (m_cases_par_code || editeurs.cases_en_maj != 0) return;
  const auto cases = cases_cochees();
  if (std::none_of(cases.begin(), cases.end(), [](bool c) { return c; })) m_c.Check1[4]->setChecked(true);
  const bool coche = m_c.Check1[static_cast<std::size_t>(index)]->isChecked();
  if (coche) {
    // The flag covers the ticks changed from code below and must return to 0, or later clicks
    // would be ignored.
    editeurs.cases_en_maj = -1;
    if (index == 4) {
      for (int i = 0; i < 4; ++i) m_c.Check1[static_cast<std::size_t>(i)]->setChecked(false);
    } else {
      m_c.Check1[4]->setChecked(false);
    }
    editeurs.cases_en_maj = 0;
  }
  // The boxes are read a second time, since the lines above may have changed them after the first
  // reading.
  definir_valeur(cible_ecriture(), coder_attribut_underline(cases_cochees()));
  calculer_sup_position();
}

// Works the opposite way to Check1_Click: the boxes are set from the stored decoration of the tab
// shown, and nothing is written back to the value.
void Fusion::analyser_label_ordonner_lescheck() {
  const int label = m_c.TabStrip1->currentIndex() == 0 ? etiquette::decoration_texte : etiquette::decoration_lien;
  const auto cases = valeurs_fusion::cases_depuis_decoration(m_valeurs[static_cast<std::size_t>(label)]);
  m_cases_par_code = true;
  for (std::size_t i = 0; i < cases.size(); ++i) m_c.Check1[i]->setChecked(cases[i]);
  m_cases_par_code = false;
}

// ---- Tabs and colours ------------------------------------------------------------------

void Fusion::TabStrip1_Click() {
  // Any tab index other than 0 counts as 1, so montre and 1 - montre always name the two frames:
  // with tab 1, frame 1 is shown and frame 0 hidden.
  const int montre = m_c.TabStrip1->currentIndex() == 0 ? 0 : 1;
  m_c.Picture3[static_cast<std::size_t>(montre)]->show();
  m_c.Picture3[static_cast<std::size_t>(montre)]->raise();
  m_c.Picture3[static_cast<std::size_t>(1 - montre)]->hide();
  m_label_cible = montre == 0 ? etiquette::decoration_texte : etiquette::decoration_lien;
  analyser_label_ordonner_lescheck();
}

void Fusion::recevoir_couleur(std::int16_t contexte, const std::string& couleur) {
  // A context that is none of the dialog's three leaves label at -1, and the colour is ignored.
  int label = -1;
  if (contexte == pipette_fusion_texte) label = etiquette::couleur_texte;
  if (contexte == pipette_fusion_lien) label = etiquette::couleur_lien;
  if (contexte == pipette_fusion_fond) label = etiquette::fond;
  if (label < 0) return;
  definir_valeur(label, couleur);
  // Laid out again, so that a value wider than the column is not hidden
  // under the picker frame.
  calculer_sup_position();
}

}  // namespace cassora
