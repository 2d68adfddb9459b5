// Filling the font choosers and registering the font tools (see listes_polices.h).
#include "editors/listes_polices.h"

#include <QByteArray>
#include <QComboBox>
#include <QListWidget>
#include <QStringList>
#include <QTreeWidget>

#include "editors/composeur_polices.h"
#include "editors/core/polices.h"
#include "editors/services_editeurs.h"
#include "editors/uniformiser.h"
#include "engine/passe_page.h"
#include "mainwindow/fenetres_outils.h"
#include "mainwindow/services_principaux.h"
#include "site/core/analyse_programme.h"
#include "site/outils_listes.h"
#include "styles/style.h"
#include "styles/tables_voisines.h"
#include "styles/valeurs_css.h"

namespace cassora {

namespace {

// A value as the user reads it (non-ASCII characters are held as CSS escapes).
QString texte_qt(const std::string& valeur) { return texte_valeur_css(valeur); }

// One entry of a one-column list, carrying the value's exact bytes.
void ajouter_entree(QTreeWidget* liste, const std::string& valeur) {
  // Constructing the item with the tree as parent appends it at once and gives the tree its
  // ownership, so a later clear() frees it.
  auto* entree = new QTreeWidgetItem(liste);
  entree->setText(0, texte_qt(valeur));
  // The text in column 0 is the decoded form. Code that needs the CSS value back must read this
  // role, since the escapes are no longer visible in the text.
  entree->setData(0, Qt::UserRole, QByteArray::fromStdString(valeur));
}

}  // namespace

std::vector<std::string> enumerer_familles_installees() {
  // The scratch list of the enumeration.
  QStringList noms;
  enumerer_polices_installees(noms);
  std::vector<std::string> familles;
  familles.reserve(static_cast<std::size_t>(noms.size()));
  // Names leave Qt as UTF-8 bytes, in the order of the list.
  for (const QString& nom : noms) familles.push_back(nom.toUtf8().toStdString());
  return familles;
}

// The enumeration is the argument, so it has finished before charger_listes_polices begins.
void recharger_listes_polices() { charger_listes_polices(enumerer_familles_installees()); }

void remplir_polices_panneau() {
  ControlesPanneauEdition& panneau = fenetres_outils().edition;
  auto* combo = qobject_cast<QComboBox*>(panneau.Combo1[0].data());
  QWidget* liste = panneau.ListView3[0].data();
  // The list is held as a plain QWidget and may be of either class, so at most one of the two
  // casts gives a pointer. An absent widget gives null in both, and the tests below then skip it.
  auto* liste_simple = qobject_cast<QListWidget*>(liste);
  auto* liste_arbre = qobject_cast<QTreeWidget*>(liste);
  if (liste_simple) {
    // Sorting is off during the filling, otherwise the widget would keep reordering itself while
    // entries arrive. It is switched back on once the loop is done.
    liste_simple->setSortingEnabled(false);
    liste_simple->clear();
  }
  if (liste_arbre) {
    liste_arbre->setSortingEnabled(false);
    liste_arbre->clear();
  }
  if (combo) combo->clear();

  for (const std::string& valeur : valeurs_polices_choix()) {
    const QString texte = texte_qt(valeur);
    // The simple list and the combo receive the readable text alone; the tree entry also carries
    // the raw value.
    if (liste_simple) liste_simple->addItem(texte);
    if (liste_arbre) ajouter_entree(liste_arbre, valeur);
    if (combo) combo->addItem(texte);
  }
  if (liste_simple) {
    liste_simple->setSortingEnabled(true);
    liste_simple->sortItems(Qt::AscendingOrder);
  }
  if (liste_arbre) {
    liste_arbre->setSortingEnabled(true);
    liste_arbre->sortByColumn(0, Qt::AscendingOrder);
  }
}

void remplir_polices_uniformiser(QTreeWidget* liste) {
  if (!liste) return;
  // With sorting on, entries would be moved as they are added. Entries already present are kept
  // and take part in the final sort.
  liste->setSortingEnabled(false);
  for (const std::string& valeur : valeurs_polices_choix()) ajouter_entree(liste, valeur);
  liste->setSortingEnabled(true);
  liste->sortByColumn(0, Qt::AscendingOrder);
}

void remplir_polices_composeur(QTreeWidget* polices_simples, QTreeWidget* listes_composees) {
  const TablesPolices& tables = tables_polices();
  // The two lists are independent: a null pointer skips its own filling and leaves the other one
  // unaffected.
  if (polices_simples)
    for (const auto& [cle, valeur] : tables.dico_polices_installees) ajouter_entree(polices_simples, valeur);
  if (listes_composees)
    for (const auto& [cle, valeur] : tables.dico_listes_polices) ajouter_entree(listes_composees, valeur);
}

void inscrire_services_polices() {
  // Each service is a small lambda, so state such as etat_styles() is fetched when the service
  // runs and not when it is registered.
  ServicesEditeurs& editeurs = services_editeurs();
  editeurs.remplir_polices_panneau = [] { remplir_polices_panneau(); };
  editeurs.recenser_polices_inconnues = [] { recenser_polices_inconnues(etat_styles()); };
  editeurs.construire_dico_polices_styles = [] { construire_dico_polices_styles(etat_styles()); };
  editeurs.afficher_composeur_polices = [] { afficher_composeur_polices(); };
  editeurs.ecrire_couleur_uniformiser = [](std::int16_t contexte, const std::string& couleur) {
    ecrire_couleur_uniformiser(contexte, couleur);
  };
  services_fenetre_principale().afficher_fusion = [] { afficher_fusion(); };
  services_page().charger_listes_polices = [] { recharger_listes_polices(); };
}

}  // namespace cassora
