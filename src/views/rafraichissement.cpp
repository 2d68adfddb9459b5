// Check states, grouping criterion and the regrouping refresh of the styles
// list (see rafraichissement.h).
//
// Controls of the main window and of the styles window are reached through
// menu_general() and fenetres_outils(); an absent window or control is passed
// over, and the list is fetched again after every yield to the event loop
// (the project may have been closed under it).
#include "views/rafraichissement.h"

#include <QAction>
#include <QCoreApplication>
#include <QToolBar>
#include <QTreeWidget>

#include "app/core/textes.h"
#include "editors/services_editeurs.h"
#include "engine/passe_page.h"
#include "mainwindow/activation_commandes.h"
#include "mainwindow/barre_etat.h"
#include "mainwindow/crochets_modes.h"
#include "mainwindow/etat_principal.h"
#include "mainwindow/fenetre_principale.h"
#include "mainwindow/fenetres_outils.h"
#include "mainwindow/services_principaux.h"
#include "site/core/analyse_programme.h"
#include "styles/outils_texte.h"
#include "styles/style.h"
#include "views/core/elements.h"
#include "views/core/etat_vues.h"
#include "views/core/lignes_liste_styles.h"
#include "views/edition_elements.h"
#include "views/liste_styles.h"
#include "views/services_vues.h"

namespace cassora {

namespace {

std::int16_t mode_en_cours() { return etat_principal().mode_travail; }

// n goes straight into Toolbar2 without a range check; the callers here stay within 0 to 10. The
// result can be null, so it is either tested or handed to allumer.
QAction* bouton_styles(int n) { return bouton_barre(fenetres_outils().styles.Toolbar2[n], 1); }

// The pointer leads into the main window's own controls and is null without that window. Each
// caller asks for it anew instead of keeping it.
ControlesMenuGeneral* controles_principaux() {
  FenetrePrincipale* fenetre = menu_general();
  return fenetre ? &fenetre->controles() : nullptr;
}

void allumer(QAction* action, bool actif) {
  if (action) action->setEnabled(actif);
}

// selectionner_element_courant lowers both sides of its comparison, so tags match whatever their
// case.
std::string minuscules_q(const QString& texte) { return minuscules(texte.toStdString()); }

// Neither pointer may be null. The list is in single-selection mode, so making this row current
// also drops the former row's selection.
void selectionner_ligne(QTreeWidget* liste, QTreeWidgetItem* ligne) {
  liste->setCurrentItem(ligne);
  ligne->setSelected(true);
}

// While the hook is not filled this does nothing, and the check states still change.
void reconstruire_surlignage(std::int16_t surlignage) {
  if (crochets_modes().reconstruire_feuille_dynamique)
    crochets_modes().reconstruire_feuille_dynamique(surlignage);
}

// The grouping menu items and buttons show the criterion; the rename
// commands answer only when grouping by style.
void montrer_critere(std::int16_t critere) {
  if (ControlesMenuGeneral* c = controles_principaux()) {
    // Each item is enabled again as well as unchecked, because reinitialiser_liste_styles_locale
    // leaves only the first one enabled.
    for (QAction* item : c->mnuST_o1) {
      if (!item) continue;
      item->setChecked(false);
      item->setEnabled(true);
    }
    // Criteria count from 1 and the items from 0: criterion 3 checks mnuST_o1[2]. A criterion
    // outside 1 to 5 leaves them all unchecked.
    if (critere >= 1 && critere <= 5 && c->mnuST_o1[critere - 1])
      c->mnuST_o1[critere - 1]->setChecked(true);
    allumer(c->mnu_modifier_nom_style, critere == critere::style);
  }
  FenetresOutils& f = fenetres_outils();
  for (int n = 0; n <= 4; ++n) {
    if (QAction* bouton = bouton_styles(n)) {
      bouton->setEnabled(true);
      bouton->setChecked(false);
    }
  }
  // The same shift as for the menu items; the range test also keeps critere - 1 a valid index into
  // Toolbar2.
  if (critere >= 1 && critere <= 5) {
    if (QAction* bouton = bouton_styles(critere - 1)) bouton->setChecked(true);
    if (f.styles.Toolbar2[critere - 1]) f.styles.Toolbar2[critere - 1]->update();
  }
  allumer(bouton_styles(10), critere == critere::style);
}

void ecrire_panneau_etat(int panneau, const QString& texte) {
  if (ControlesMenuGeneral* c = controles_principaux())
    if (c->StatusBar1) c->StatusBar1->definir_texte_panneau(panneau, texte);
}

}  // namespace

// ---- Check boxes ------------------------------------------------------------------

void bloquer_cases_a_cocher(std::int16_t valeur) {
  EtatVues& vues = etat_vues();
  // Asking again for the state in force must change nothing: montrer_case_ligne would otherwise
  // rewrite each box from its element's element_coche.
  if ((valeur == -1 && vues.cases_a_cocher_bloquees == -1) ||
      (valeur == 0 && vues.cases_a_cocher_bloquees == 0))
    return;
  const bool bloquer = valeur != 0;
  // Kept as exactly -1 or 0, since ligne_cochee, cocher_ligne and remplir_liste_styles compare it
  // with -1.
  vues.cases_a_cocher_bloquees = bloquer ? -1 : 0;
  if (QTreeWidget* liste = liste_styles())
    for (int n = 0; n < liste->topLevelItemCount(); ++n)
      montrer_case_ligne(liste->topLevelItem(n), !bloquer);
  // Column 0 holds the boxes, so its fitted width changes when they come or go.
  ajuster_colonnes_liste_styles();
}

// Records the rows' states as one character per row, in list order: checked, unchecked, checked
// gives "101". ligne_cochee supplies each state, so this also works while the boxes are removed.
// Without a list the string is empty.
void relever_elements_coches() {
  EtatVues& vues = etat_vues();
  std::string etat;
  if (QTreeWidget* liste = liste_styles()) {
    for (int n = 0; n < liste->topLevelItemCount(); ++n) {
      const QTreeWidgetItem* ligne = liste->topLevelItem(n);
      if (!ligne_cochee(ligne))
        etat += '0';
      else if (ligne->text(0).isEmpty())
        etat += '1';
      // A checked row with item text adds nothing (rows carry no text).
    }
  }
  vues.etat_coches = etat;
  const std::int16_t mode = mode_en_cours();
  // The signature is the mode's number, followed in List mode by the criterion's, so states
  // recorded under two list criteria carry different signatures.
  vues.signature_etat_coches = std::to_string(mode);
  if (mode == mode::liste) vues.signature_etat_coches += std::to_string(vues.critere_liste);
}

// Any value other than 0 checks. The element records and the boxes are written together in one
// pass, then the highlighting is rebuilt once for the whole list instead of once per row.
void cocher_tous_elements(std::int16_t valeur) {
  definir_etat_occupe(true);
  EtatVues& vues = etat_vues();
  if (QTreeWidget* liste = liste_styles()) {
    for (int n = 0; n < liste->topLevelItemCount(); ++n) {
      QTreeWidgetItem* ligne = liste->topLevelItem(n);
      // A row whose key has no element record is passed over here, but its box is still set below.
      if (const std::optional<std::int32_t> index =
              index_element(vues, cle_ligne(ligne).toStdString()))
        vues.tableau_elements[static_cast<std::size_t>(*index)].element_coche =
            valeur != 0 ? -1 : 0;
      // While the boxes are removed this call does nothing, and the record written just above is
      // what carries the state.
      cocher_ligne(ligne, valeur != 0);
    }
  }
  reconstruire_surlignage(-1);
  // This has to follow the loop, or the recorded string would still describe the former states.
  relever_elements_coches();
  definir_etat_occupe(false);
}

// Rows count from 1 here: row 1 is topLevelItem(0). Numbers outside the list are ignored. Only the
// box is written, so nothing happens while the boxes are removed.
void recocher_ligne(std::int32_t ligne) {
  QTreeWidget* liste = liste_styles();
  if (!liste || ligne < 1 || ligne > liste->topLevelItemCount()) return;
  cocher_ligne(liste->topLevelItem(ligne - 1), true);
}

// ---- Highlighting commands ------------------------------------------------------------

void gerer_surlignage(std::int16_t code) {
  switch (code) {
    case 5:
      cocher_tous_elements(-1);
      break;
    case 6:
      cocher_tous_elements(0);
      break;
    case 7:
      // Set before the picker is called, so that the context is already in place when it opens.
      etat_principal().contexte_pipette = 2;
      if (services_fenetre_principale().afficher_picolor)
        services_fenetre_principale().afficher_picolor();
      break;
    default:
      break;
  }
}

void activer_couleur_surlignage(std::int16_t valeur) {
  // Only -1 (on) and 0 (off) are accepted; another value leaves the button and the menu item as
  // they are.
  if (valeur != -1 && valeur != 0) return;
  const bool actif = valeur == -1;
  allumer(bouton_styles(7), actif);
  if (ControlesMenuGeneral* c = controles_principaux()) allumer(c->Saffichage1[2], actif);
  // Comes after the enabling, here and in the other functions that call it, so that it has the
  // last word on the commands just switched on.
  if (actif) retirer_commandes_sans_service();
}

void activer_outils_regroupement() {
  const std::int16_t mode = mode_en_cours();
  if (mode == mode::liste || mode == mode::survol) {
    if (services_editeurs().activer_panneau_selon_critere)
      services_editeurs().activer_panneau_selon_critere(critere_du_mode(etat_vues(), mode));
    for (int n = 0; n <= 10; ++n) allumer(bouton_styles(n), true);
  }
  // These two commands are enabled in every mode, unlike the buttons above.
  if (ControlesMenuGeneral* c = controles_principaux()) {
    allumer(c->mnuSTorganiz, true);
    allumer(c->aff1, true);
  }
  retirer_commandes_sans_service();
}

// ---- Criterion and refresh --------------------------------------------------------------

void choisir_critere_regroupement(std::int16_t index) {
  EtatVues& vues = etat_vues();
  const std::int16_t mode = mode_en_cours();
  // Starts from the criterion in force, so an index outside 0 to 4 regroups with the same one.
  // Index 2 gives criterion 3.
  std::int16_t critere = critere_du_mode(vues, mode);
  if (index >= 0 && index <= 4) critere = static_cast<std::int16_t>(index + 1);
  if (mode == mode::liste)
    vues.critere_liste = critere;
  else if (mode == mode::survol)
    vues.critere_survol = critere;
  else
    return;
  // The criterion must be stored before this call, which takes no criterion and reads it back
  // through critere_du_mode.
  vues.resultat_regroupement = regrouper_et_rafraichir_styles(-1, -1, 0);
  if (vues.resultat_regroupement == 0) {
    // The project is closed: nothing is left to uncheck.
    if (crochets_modes().fermer_projet_sur_erreur) crochets_modes().fermer_projet_sur_erreur();
    return;
  }
  // A new criterion starts with every element unchecked, whereas regrouper_et_cocher_tout checks
  // them all after the same regrouping.
  cocher_tous_elements(0);
}

// The three arguments are flags that act only when they are -1. The answer is 0 when a regrouping
// gave no row, and -1 otherwise, including when no regrouping was asked for.
std::int16_t regrouper_et_rafraichir_styles(std::int16_t regrouper, std::int16_t reselectionner,
                                            std::int16_t ligne_memorisee) {
  EtatVues& vues = etat_vues();
  const std::int16_t mode = mode_en_cours();
  const std::int16_t critere = critere_du_mode(vues, mode);

  if (regrouper == -1) {
    montrer_critere(critere);
    // Stays 0 outside List and Hover modes: the criterion is then shown but the elements and rows
    // are not rebuilt.
    std::int16_t genre = 0;
    if (mode == mode::liste) genre = genre_elements::liste;
    if (mode == mode::survol) genre = genre_elements::survol;
    if (genre != 0) {
      // The order matters: the former elements go first, and the fill reads the order table, so
      // the new ones must be built and sorted before it.
      vider_dico_elements(vues);
      construire_elements(vues, etat_styles().dico_styles, genre);
      trier_elements_par_volume(vues);
      vues.resultat_regroupement = remplir_liste_styles(genre) ? -1 : 0;
      // Leaves before any selection, panel or status bar work; the callers here handle the 0
      // themselves.
      if (vues.resultat_regroupement == 0) return 0;
    }
    retirer_commandes_sans_service();
  }

  if (reselectionner == -1) {
    // The remembered row moves to a row of the shown page (edition_elements.h).
    if (ligne_memorisee == -1) reselectionner_ligne_styles();
    if (mode == mode::liste || mode == mode::local || mode == mode::survol) {
      const QString cle = selectionner_element_courant();
      if (mode == mode::local) {
        if (const std::optional<std::int32_t> index = index_element(vues, cle.toStdString())) {
          const std::string premier = premier_style_element(
              vues.tableau_elements[static_cast<std::size_t>(*index)].styles_element);
          // The first character of the style's name is dropped: ".titre" gives "titre". An element
          // without styles empties the class.
          vues.classe_a_appliquer = premier.empty() ? std::string() : premier.substr(1);
        }
      }
      // An empty list has no element to show.
      if (!cle.isEmpty()) {
        if (services_vues().afficher_element) services_vues().afficher_element(cle);
        if (services_vues().defiler_apercu_vers_element)
          services_vues().defiler_apercu_vers_element();
      }
    }
  }

  if (mode != mode::local && services_editeurs().activer_panneau_selon_critere)
    services_editeurs().activer_panneau_selon_critere(critere);
  ajuster_colonnes_liste_styles();
  const QTreeWidget* liste = liste_styles();
  // Written before the two calls below, which both let pending events run; a list pointer taken
  // earlier must not be used after them.
  ecrire_panneau_etat(2,
                      texte_langue(851) + QString::number(liste ? liste->topLevelItemCount() : 0));
  montrer_element_selectionne();
  QCoreApplication::processEvents();
  return -1;
}

std::int16_t regrouper_et_cocher_tout() {
  EtatVues& vues = etat_vues();
  vues.resultat_regroupement = regrouper_et_rafraichir_styles(-1, -1, 0);
  if (vues.resultat_regroupement == 0) return 0;
  // Fetched only now, because the regrouping has let events run.
  const QTreeWidget* liste = liste_styles();
  vues.texte_ligne_survol = liste && liste->topLevelItemCount() > 0
                                ? liste->topLevelItem(0)->text(0).toStdString()
                                : std::string();
  cocher_tous_elements(-1);
  activer_outils_regroupement();
  return -1;
}

// ---- Current row ----------------------------------------------------------------------

QString selectionner_element_courant() {
  QTreeWidget* liste = liste_styles();
  if (!liste || liste->topLevelItemCount() == 0) return QString();
  EtatVues& vues = etat_vues();
  const std::int16_t mode = mode_en_cours();
  QTreeWidgetItem* premiere = liste->topLevelItem(0);
  QString resultat = cle_ligne(premiere);

  // No row has been chosen yet in List mode: the first one is taken and its tag remembered, so
  // that later calls find it again.
  if (mode == mode::liste && vues.etiquette_ligne_choisie.empty()) {
    selectionner_ligne(liste, premiere);
    vues.etiquette_ligne_choisie = tag_ligne(premiere).toStdString();
    return resultat;
  }

  // The first row is the fallback: it stays selected when the search below finds nothing, and in
  // Hover mode, which does not search.
  selectionner_ligne(liste, premiere);
  if (mode != mode::liste && mode != mode::local) return resultat;
  const std::string cible =
      minuscules(mode == mode::liste ? vues.etiquette_ligne_choisie : vues.classe_ligne_choisie);
  for (int n = 1; n < liste->topLevelItemCount(); ++n) {
    QTreeWidgetItem* ligne = liste->topLevelItem(n);
    std::string tag = minuscules_q(tag_ligne(ligne));
    // classe_ligne_choisie is compared without the tag's first character: tag ".Titre" becomes
    // "titre" and matches the class "Titre".
    if (mode == mode::local) tag = tag.empty() ? tag : tag.substr(1);
    if (tag != cible) continue;
    // The loop does not stop at a match, so the last matching row wins: with tags a, b, B and the
    // target "b", the third row ends up selected.
    selectionner_ligne(liste, ligne);
    resultat = cle_ligne(ligne);
  }
  return resultat;
}

void montrer_element_selectionne() {
  QCoreApplication::processEvents();
  QTreeWidget* liste = liste_styles();
  if (!liste) return;
  // Without a selected row the scroll stays where it is and the list is only repainted.
  if (QTreeWidgetItem* ligne = ligne_styles_selectionnee()) liste->scrollToItem(ligne);
  liste->viewport()->update();
}

// ---- Services -------------------------------------------------------------------------

void inscrire_services_liste_styles() {
  // The entries fetch the shared state and the list when they are called, so they can be
  // registered before the styles list exists.
  ServicesVues& v = services_vues();
  v.lister_styles_element = [](const std::string& libelle) {
    return lister_styles_element(etat_vues(), libelle);
  };
  v.remplir_liste_styles = [](std::int16_t genre) { return remplir_liste_styles(genre); };
  v.relever_elements_coches = [] { relever_elements_coches(); };
  v.regrouper_et_rafraichir_styles = [](std::int16_t a, std::int16_t b, std::int16_t c) {
    return regrouper_et_rafraichir_styles(a, b, c);
  };
  v.regrouper_et_cocher_tout = [] { return regrouper_et_cocher_tout(); };
  v.selectionner_element_courant = [] { return selectionner_element_courant(); };
  v.montrer_element_selectionne = [] { montrer_element_selectionne(); };
  v.activer_couleur_surlignage = [](std::int16_t e) { activer_couleur_surlignage(e); };
  v.recocher_ligne = [](std::int32_t ligne) { recocher_ligne(ligne); };

  CrochetsModes& k = crochets_modes();
  k.activer_outils_regroupement = [] { activer_outils_regroupement(); };
  // Sets the criterion only when there is none, so one chosen earlier survives a return to the
  // mode.
  k.initialiser_critere_liste = [] {
    if (etat_vues().critere_liste == critere::aucun) etat_vues().critere_liste = critere::style;
  };
  k.initialiser_critere_survol = [] {
    if (etat_vues().critere_survol == critere::aucun) etat_vues().critere_survol = critere::style;
  };
  k.regrouper_et_rafraichir_styles = [](std::int16_t a, std::int16_t b, std::int16_t c) {
    return regrouper_et_rafraichir_styles(a, b, c);
  };
  k.ajuster_colonnes_liste_styles = [] { ajuster_colonnes_liste_styles(); };
  k.reinitialiser_liste_styles_locale = [] { reinitialiser_liste_styles_locale(); };
  k.cocher_tous_elements = [](std::int16_t e) { cocher_tous_elements(e); };
  k.effacer_elements = [] { vider_dico_elements(etat_vues()); };

  ServicesFenetrePrincipale& s = services_fenetre_principale();
  s.choisir_critere_regroupement = [](std::int16_t index) { choisir_critere_regroupement(index); };
  s.gerer_surlignage = [](std::int16_t code) { gerer_surlignage(code); };
  s.bloquer_cases_a_cocher = [](std::int16_t e) { bloquer_cases_a_cocher(e); };
  s.remplir_palette_surlignage = [] { remplir_palette_surlignage(etat_vues()); };

  // The page pass's reset is shared: the element table is our share, the
  // other tables' owners chain theirs the same way.
  ServicesPage& page = services_page();
  // The capture copies the former entry before the assignment replaces it, and the former reset
  // runs first. Each registration adds a link, so registering twice would reset the elements twice
  // per call.
  page.reinitialiser_tables_voisines = [precedent = page.reinitialiser_tables_voisines] {
    if (precedent) precedent();
    reinitialiser_elements(etat_vues());
  };
}

}  // namespace cassora
