// Local mode's selection and element table (see selection_locale.h).
#include "localmode/selection_locale.h"

#include "app/core/textes.h"
#include "app/message_modal.h"
#include "editors/services_editeurs.h"
#include "engine/copies_page.h"
#include "engine/fusion_spans.h"
#include "engine/texte_runs.h"
#include "localmode/commandes_locales.h"
#include "localmode/core/decoupe_selection.h"
#include "localmode/core/etat_local.h"
#include "localmode/core/scission.h"
#include "localmode/core/styles_locaux.h"
#include "localmode/core/table_elements.h"
#include "localmode/document_apercu.h"
#include "localmode/edition_locale.h"
#include "localmode/feuille_dynamique.h"
#include "localmode/lien_texte.h"
#include "mainwindow/activation_commandes.h"
#include "mainwindow/commandes_contextuelles.h"
#include "mainwindow/etat_principal.h"
#include "site/core/analyse_programme.h"
#include "site/core/pages.h"
#include "styles/listes_styles.h"
#include "styles/outils_texte.h"
#include "styles/tables_voisines.h"
#include "views/core/etat_vues.h"
#include "views/services_vues.h"

namespace cassora {

namespace {

// Whether the element's span can be split in every text that must follow
// the live page: its record in the element table, its span in the page's
// source and, when loaded, in the preview copy.
bool scission_possible(const std::string& id) {
  if (chercher_element_page(etat_local().tableau_elements_page, id) < 0) return false;
  const EtatCopiesPage& copies = etat_copies_page();
  if (!source_permet_scission(copies.source_page, id)) return false;
  return !copies.copie_apercu_chargee || source_permet_scission(copies.source_copie_apercu, id);
}

// An element kept whole, or split; none when the split could not be made
// (the page is then as it was).
std::optional<std::string> garder_ou_scinder(const std::string& id, const DecoupeElement& d) {
  if (d.entier) return id;
  return scinder_element(d.mode, id, d.avant, d.milieu, d.apres);
}

// Cuts the selection into whole elements; false refuses it before anything
// in the page changes: every split the selection needs is checked against
// the page's texts first.
bool decouper_selection(const std::string& premier, const std::string& dernier,
                        const std::string& s1, const std::string& s2, const std::string& corps) {
  const std::optional<std::string> t1 = texte_element(corps, premier);
  const std::optional<std::string> t2 = texte_element(corps, dernier);
  if (!t1 || !t2) return false;
  // A link is selected whole or not at all.
  if ((est_id_lien(premier) && s1 != *t1) || (est_id_lien(dernier) && s2 != *t2)) return false;

  if (premier != dernier) {
    const DecoupeElement d1 = decouper_premier_element(*t1, s1);
    const DecoupeElement d2 = decouper_dernier_element(*t2, s2);
    if (!d1.possible || !d2.possible) return false;
    if ((!d1.entier && !scission_possible(premier)) || (!d2.entier && !scission_possible(dernier)))
      return false;
    const std::optional<std::string> nouveau_premier = garder_ou_scinder(premier, d1);
    if (!nouveau_premier) return false;
    const std::optional<std::string> nouveau_dernier = garder_ou_scinder(dernier, d2);
    if (!nouveau_dernier) return false;
    reselectionner_elements(*nouveau_premier, *nouveau_dernier, true);
    return true;
  }

  const DecoupeElement d =
      decouper_un_element(*t1, s1, [] { return document_apercu::etendre_plage_mot(); });
  if (!d.possible || (!d.entier && !scission_possible(premier))) return false;
  const std::optional<std::string> id = garder_ou_scinder(premier, d);
  if (!id) return false;
  reselectionner_elements(*id, *id, false);
  return true;
}

// The shown page is a frameset: its text lives in the pages of its frames.
bool page_en_cadres() {
  const EtatPages& pages = etat_pages();
  const auto it = pages.dico_pages.find(etat_principal().page_courante.toStdString());
  if (it == pages.dico_pages.end() || it->second < 0 || it->second >= pages.nombre_pages())
    return false;
  return pages.tableau_pages[static_cast<std::size_t>(it->second)].statut_page ==
         texte_fixe(id_fixe::statut_avec_frame).toStdString();
}

}  // namespace

void charger_table_elements() {
  EtatLocal& etat = etat_local();
  EtatHistoriquePage& h = etat_historique_page();
  charger_table_elements(etat, etat_texte_runs().trace_elements, h.niveaux_historique_page,
                         h.niveaux_annules_page);
  tables_page_locale().dico_styles_page.clear();
  tables_page_locale().dico_classes_page.clear();
  desactiver_annuler_retablir();
}

void annuler_retablir_niveau_local(bool annuler) {
  const EtatHistoriquePage& h = etat_historique_page();
  const std::int16_t niveau =
      static_cast<std::int16_t>(h.niveaux_historique_page - h.niveaux_annules_page - 1);
  const std::int16_t quitte = static_cast<std::int16_t>(annuler ? niveau + 1 : niveau - 1);
  const std::vector<fiche_deux_textes> changements =
      changements_de_niveau(etat_local().tableau_elements_page, niveau, quitte);
  // A step that changes classes is an edit of the page like any other: the
  // page file must follow it.
  if (!changements.empty()) marquer_page_modifiee(etat_local());
  document_apercu::poser_classes(changements);
  reconstruire_feuille_locale(1);
}

namespace {

// One mouse-up of the page: ends an open session, then reads what the user
// selected and opens a session on it.
void traiter_relache() {
  if (etat_principal().mode_travail != mode::local) return;
  EtatLocal& etat = etat_local();
  activer_selection_tout(true);
  if (etat.session_locale_ouverte != 0) {
    // A new selection ends the session as every way out of it does, its
    // edits kept, and is then read like a first one; a click that selects
    // nothing only ends the session.
    const bool nouvelle = document_apercu::garder_selection_utilisateur();
    clore_session_locale();
    if (!nouvelle) return;
  }
  if (page_en_cadres()) {
    // Nothing of a frameset can be selected: the user is told why.
    etat.genre_selection = genre::aucun;
    afficher_message_modal(texte_fixe(id_fixe::nom_programme),
                           texte_langue(690) + u'\n' + texte_langue(691), 1);
    return;
  }
  etat.nouvelle_selection_locale = -1;
  if (services_vues().activer_couleur_surlignage) services_vues().activer_couleur_surlignage(0);
  const std::int16_t genre_lu = analyser_selection();
  etat.genre_selection = genre_lu;
  if (genre_lu == genre::aucun) {
    clore_session_locale();
    return;
  }
  etat.session_locale_ouverte = -1;
  if (genre_lu == genre::texte)
    decharger_lien_texte();
  else
    afficher_lien_texte();
  preparer_panneau_selon_selection(-1);
  etat.session_locale_active = -1;
  if (genre_lu == genre::texte) etat.mode_lien_local = 0;
  activer_selection_tout(false);
}

}  // namespace

void gerer_session_selection() {
  EtatLocal& etat = etat_local();
  // The document's answers are waited for in a local event loop, where the
  // next mouse-up (the second one of a double click) can come in: it is
  // handled once this one is done, on the selection as it is then.
  if (etat.relache_en_cours) {
    etat.relache_en_attente = true;
    return;
  }
  etat.relache_en_cours = true;
  do {
    etat.relache_en_attente = false;
    traiter_relache();
  } while (etat.relache_en_attente);
  etat.relache_en_cours = false;
}

void selectionner_toute_la_page() {
  if (!document_apercu::selectionner_tout()) return;
  gerer_session_selection();
}

std::int16_t analyser_selection() {
  const std::optional<document_apercu::SelectionLue> selection = document_apercu::lire_selection();
  if (!selection) return genre::aucun;
  const std::optional<std::string> corps = document_apercu::html_corps();
  if (!corps) return genre::aucun;

  ElementsExtremes e;
  std::int16_t genre_lu = genre::aucun;
  switch (lire_elements_extremes(selection->html, e)) {
    case LectureExtremes::illisible:
      return genre::aucun;
    case LectureExtremes::lue:
      genre_lu = genre_entre_elements(e.premier_id, e.dernier_id, *corps);
      break;
    case LectureExtremes::sans_element:
      // A selection inside one run: the element that holds it.
      if (selection->id_conteneur.empty()) return genre::aucun;
      e = {selection->id_conteneur, selection->html, selection->id_conteneur, selection->html};
      genre_lu = est_id_lien(e.premier_id) ? genre::liens : genre::texte;
      break;
  }
  if (e.premier_texte.empty() || e.dernier_texte.empty() || rogner(e.premier_id).empty() ||
      rogner(e.dernier_id).empty())
    return genre::aucun;
  // Only elements of the page's table can be cut and recorded.
  const auto& table = etat_local().tableau_elements_page;
  if (chercher_element_page(table, e.premier_id) < 0 ||
      chercher_element_page(table, e.dernier_id) < 0)
    return genre::aucun;
  if (!decouper_selection(e.premier_id, e.dernier_id, e.premier_texte, e.dernier_texte, *corps))
    return genre::aucun;
  return genre_lu;
}

std::optional<std::string> scinder_element(std::int16_t mode, const std::string& id,
                                           const std::string& avant, const std::string& milieu,
                                           const std::string& apres) {
  EtatLocal& etat = etat_local();
  if (chercher_element_page(etat.tableau_elements_page, id) < 0) return std::nullopt;
  // The new ids are counted only once the split is made.
  std::int32_t numero = etat_texte_runs().dernier_numero_element;
  const PlanScission plan = planifier_scission(mode, id, numero);
  const std::string garde = texte_garde(mode, avant, milieu, apres);
  // The source texts are split first, aside: a text that cannot follow
  // leaves everything as it was.
  EtatCopiesPage& copies = etat_copies_page();
  std::string source = copies.source_page;
  if (!scinder_source(source, mode, plan, avant, garde, apres)) return std::nullopt;
  std::string copie;
  if (copies.copie_apercu_chargee) {
    copie = copies.source_copie_apercu;
    if (!scinder_source(copie, mode, plan, avant, garde, apres)) return std::nullopt;
  }
  const std::optional<std::string> classe = document_apercu::scinder_element_page(
      mode, plan.ancien_id, plan.id_garde, plan.id_avant, plan.id_apres, avant, garde, apres);
  if (!classe) return std::nullopt;
  etat_texte_runs().dernier_numero_element = numero;
  copies.source_page = std::move(source);
  if (copies.copie_apercu_chargee) copies.source_copie_apercu = std::move(copie);
  enregistrer_scission(etat.tableau_elements_page, etat_historique_page().niveaux_historique_page,
                       mode, plan, *classe, avant, milieu, apres);
  return plan.id_garde;
}

void reselectionner_elements(const std::string& premier, const std::string& dernier,
                             bool plusieurs) {
  EtatLocal& etat = etat_local();
  etat.selection_elements = {{premier, ""}};
  if (plusieurs && premier != dernier) {
    bool apres_premier = false;
    for (const fiche_element_page& f : etat.tableau_elements_page) {
      if (apres_premier) {
        etat.selection_elements.push_back({f.id_element_page, ""});
        if (f.id_element_page == dernier) break;
      } else if (f.id_element_page == premier) {
        apres_premier = true;
      }
    }
  }
  document_apercu::reselectionner(premier, plusieurs ? dernier : premier);

  std::vector<std::string> ids;
  for (const fiche_deux_textes& p : etat.selection_elements) ids.push_back(p.texte_a);
  const auto classes = document_apercu::classes_elements(ids);
  std::string commune = classes.empty() || !classes[0] ? std::string() : *classes[0];
  for (const auto& c : classes)
    if (!c || *c != commune) {
      commune.clear();
      break;
    }
  etat.classe_commune_selection = commune;
}

void preparer_panneau_selon_selection(std::int16_t drapeau) {
  EtatLocal& etat = etat_local();
  vider_gabarit(etat);
  const ServicesEditeurs& editeurs = services_editeurs();
  if (drapeau == -1) {
    etat.selection_locale_valide = -1;
    verrouiller_panneau_edition(false);
    if (!etat.classe_commune_selection.empty()) {
      std::string classe = etat.classe_commune_selection;
      if (editeurs.remplir_panneau_depuis_style)
        editeurs.remplir_panneau_depuis_style(decouper_liste_etoiles_ou_unique(classe));
    } else if (editeurs.vider_panneau_edition) {
      editeurs.vider_panneau_edition();
    }
    activer_appliquer_style();
    return;
  }
  etat.selection_locale_valide = 0;
  if (editeurs.vider_panneau_edition) editeurs.vider_panneau_edition();
  verrouiller_panneau_edition(true);
  activer_menu_surlignage(true);
  document_apercu::replier_plage();
  activer_barres_styles_mode_local();
  activer_menu_appliquer(false);
}

void activer_appliquer_style() {
  const EtatLocal& etat = etat_local();
  const bool style_lien =
      etat_vues().classe_ligne_choisie.find("**") != std::string::npos;
  bool actif = false;
  if (etat.selection_locale_valide != 0) {
    switch (etat.genre_selection) {
      case genre::texte:
        actif = !style_lien;
        break;
      case genre::mixte:
        activer_option_texte(true);
        actif = style_lien ? etat.mode_lien_local == -1 : etat.mode_lien_local == 0;
        break;
      case genre::liens:
        actif = style_lien;
        break;
      default:
        break;
    }
  }
  activer_appliquer(actif);
  if (etat.selection_locale_valide != 0 && etat.genre_selection == genre::liens) {
    choisir_option_lien();
    activer_option_texte(false);
  }
}

}  // namespace cassora
