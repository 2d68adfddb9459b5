// The inspector page of the styles window, the link-state choice, and the
// edits of the global modes on the selected element.
#include "views/edition_elements.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QTreeWidget>
#include <QVariantMap>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "app/core/demarrage_etat.h"
#include "app/core/preferences.h"
#include "app/core/textes.h"
#include "editors/core/annulation.h"
#include "editors/services_editeurs.h"
#include "mainwindow/activation_commandes.h"
#include "mainwindow/crochets_modes.h"
#include "mainwindow/etat_principal.h"
#include "mainwindow/fenetre_principale.h"
#include "mainwindow/fenetres_outils.h"
#include "site/core/analyse_programme.h"
#include "site/core/pages.h"
#include "styles/feuille_de_style.h"
#include "styles/listes_styles.h"
#include "styles/proprietes_styles.h"
#include "styles/style.h"
#include "views/core/elements.h"
#include "views/core/etat_vues.h"
#include "views/core/page_inspecteur.h"
#include "views/core/parts_volume.h"
#include "views/fenetre_apercu.h"
#include "views/js_synchrone.h"
#include "views/liste_pages.h"
#include "views/services_vues.h"

namespace cassora {

namespace {

// Keeps the styles window's inspector page, the chosen link state and the edit panel in step, and
// applies edits to the selected element. A page is written to the work file and shown; once
// loaded, a script reads its radios back, and the checked one decides which link values the panel
// displays. An edit changes the element's styles, records the undo, rewrites sheet and page,
// regroups rows when needed and restores the selection. These steps share etat_vues() and
// etat_inspecteur(), where radio readings count only after a page has been collected. Other
// modules reach the functions through the services registered at the end.
std::int16_t mode_courant() { return etat_principal().mode_travail; }

// The parameter does not hide the namespace of the same name: before "::" C++ looks only for
// namespaces and types. Local mode is not global, which keeps its edits out of the undo stack and
// out of regrouping.
bool mode_global(std::int16_t mode) { return mode == mode::liste || mode == mode::survol; }

// The grouping criterion of the mode in force: 1 in Local mode, 0 in a mode
// without one.
std::int16_t critere_du_mode() {
  switch (mode_courant()) {
    case mode::liste: return etat_vues().critere_liste;
    case mode::survol: return etat_vues().critere_survol;
    case mode::local: return critere::style;
    default: return critere::aucun;
  }
}

// An interface text in the page's single-byte encoding.
std::string texte_page(int numero) {
  // The bytes are UTF-8, as the page's META charset declares; another encoding here would garble
  // accented letters.
  const QByteArray octets = texte_langue(numero).toUtf8();
  return std::string(octets.constData(), static_cast<std::size_t>(octets.size()));
}

// Rebuilt for each page, so a change of folder name, background or language shows on the next one.
// `trouver` is left empty, which makes the page writer use the style registry.
ContextePageInspecteur contexte_page() {
  ContextePageInspecteur ctx;
  ctx.nom_dossier_css = etat_projet().nom_dossier_css;
  const QByteArray fond = preferences().couleur_fond_inspecteur.toLatin1();
  ctx.couleur_fond.assign(fond.constData(), static_cast<std::size_t>(fond.size()));
  ctx.texte_volume = texte_page(463);
  ctx.texte_aucun_survol = texte_page(470);
  ctx.texte_x4 = texte_page(105);
  // formater_pourcentage_volume is overloaded for text and number; the lambda picks the text form
  // that the context expects.
  ctx.part_volume = [](const std::string& volume) { return formater_pourcentage_volume(volume); };
  return ctx;
}

// Null when the browser widget is missing or is not a QWebEngineView, so callers must test it.
QWebEngineView* navigateur_styles() {
  return qobject_cast<QWebEngineView*>(fenetres_outils().styles.WebBrowser1.data());
}

// Writes the page over the inspector file; false when it could not be written.
bool ecrire_page(const std::string& texte) {
  return ecrire_fichier_inspecteur(etat_demarrage().chemin_page_inspecteur, texte);
}

// Call it only after ecrire_page succeeded; otherwise the browser would load the previous page
// again.
void montrer_page_inspecteur() {
  naviguer_navigateur_styles(etat_demarrage().chemin_page_inspecteur);
}

// Gives an empty key for a null row, so callers may pass the selection without testing it.
QString cle_ligne(const QTreeWidgetItem* ligne) {
  return ligne ? ligne->data(0, role_cle_ligne).toString() : QString();
}

// The element of a styles-list row, by its key; none when it is not known.
fiche_element* element_de_ligne(const QTreeWidgetItem* ligne) {
  if (!ligne) return nullptr;
  EtatVues& vues = etat_vues();
  // The pointer returned below goes into tableau_elements itself, so writes through it change the
  // element. It must not be kept past a regrouping or another change of that table.
  const std::optional<std::int32_t> index = index_element(vues, cle_ligne(ligne).toStdString());
  return index ? &vues.tableau_elements[static_cast<std::size_t>(*index)] : nullptr;
}

void fond_liste_blanc() {
  QTreeWidget* liste = liste_styles();
  if (!liste) return;
  QPalette palette = liste->palette();
  palette.setColor(QPalette::Base, Qt::white);
  liste->setPalette(palette);
  // An item view paints its rows in its viewport, so the repaint is asked of that widget.
  liste->viewport()->update();
}

// Calling an empty std::function throws, so a service that nobody registered is skipped here.
void appeler(const std::function<void()>& service) {
  if (service) service();
}

void peindre_nuancier(QWidget* nuancier, const QColor& couleur) {
  if (!nuancier) return;
  QPalette palette = nuancier->palette();
  palette.setColor(QPalette::Window, couleur);
  nuancier->setPalette(palette);
  // A plain widget does not necessarily paint its Window colour unless it fills its own
  // background.
  nuancier->setAutoFillBackground(true);
  nuancier->update();
}

// The checked states and inputs of a page as its reader answers them.
void garder_lecture(const QVariantMap& lecture) {
  // Expects the map made by script_lire_boutons: the input count, the first input's id and five
  // checked states. Setting page_collectee is what lets clic_page_inspecteur and
  // lire_etat_lien_choisi act from then on.
  EtatInspecteur& inspecteur = etat_inspecteur();
  EtatVues& vues = etat_vues();
  inspecteur.page_collectee = true;
  inspecteur.nombre_entrees = lecture.value(QStringLiteral("n")).toInt();
  inspecteur.id_premier_bouton = lecture.value(QStringLiteral("id")).toString().toStdString();
  const QVariantList coches = lecture.value(QStringLiteral("coches")).toList();
  vues.boutons_etat_lien_presents = inspecteur.nombre_entrees > 0;
  // Each of the five states is rewritten, and one missing from the answer counts as unchecked, so
  // nothing remains from the previous page.
  for (int i = 0; i < 5; ++i)
    vues.boutons_etat_lien[static_cast<std::size_t>(i)] = i < coches.size() && coches[i].toBool();
}

// Checks input `etat` (when the page has it) and reads the inputs back.
const QString script_lire_boutons = QStringLiteral(
    "function(etat) {"
    "  var entrees = document.getElementsByTagName('input');"
    "  try { if (etat >= 0 && etat < entrees.length) entrees[etat].checked = true; } catch (e) {}"
    "  var coches = [];"
    "  for (var i = 0; i < 5; ++i) {"
    "    var coche = false;"
    "    try { coche = i < entrees.length && !!entrees[i].checked; } catch (e) {}"
    "    coches.push(coche);"
    "  }"
    "  return { n: entrees.length, id: entrees.length > 0 ? String(entrees[0].id) : '',"
    "           coches: coches };"
    "}");

}  // namespace

EtatInspecteur& etat_inspecteur() {
  // Created at the first call and kept to the end of the program, so each caller sees the same
  // reading.
  static EtatInspecteur etat;
  return etat;
}

// ---- The inspector page ----------------------------------------------------------

void naviguer_navigateur_styles(const QString& chemin) {
  QWebEngineView* vue = navigateur_styles();
  if (!vue || chemin.isEmpty()) return;
  const QUrl adresse = QUrl::fromLocalFile(chemin);
  // The page is rewritten under one file name, so the address often does not change. Reloading
  // past the cache is then what brings in the new text.
  if (vue->url() == adresse)
    vue->triggerPageAction(QWebEnginePage::ReloadAndBypassCache);
  else
    vue->setUrl(adresse);
}

void ecrire_page_element(const std::vector<std::string>& noms) {
  const std::int16_t mode = mode_courant();
  // Every mode but Local gets the radios. Without them the page has no input, and the link-state
  // reading stops at its count of zero.
  const std::string texte = page_element(noms, critere_du_mode(), mode != mode::local, contexte_page());
  if (!ecrire_page(texte)) return;
  montrer_page_inspecteur();
  // Pending events run before this returns, so other handlers may act in between. Callers should
  // not rely on widgets or rows staying as they were.
  QCoreApplication::processEvents();
}

void ecrire_page_style(const std::string& cle_style) {
  ref_style s = trouver_style(etat_styles(), cle_style);
  // An unknown key still produces a page, from an empty style, so the previous style does not
  // remain on screen.
  if (!s) s = std::make_shared<style>();
  if (!ecrire_page(page_style(*s, contexte_page()))) return;
  montrer_page_inspecteur();
  QCoreApplication::processEvents();
}

void ecrire_page_aucun_style_survole() {
  if (!ecrire_page(page_aucun_style_survole(contexte_page()))) return;
  montrer_page_inspecteur();
}

// ---- Link-state choice --------------------------------------------------------------

void document_inspecteur_charge() {
  const std::int16_t mode = mode_courant();
  // In any other mode the radios are not read and the last reading stays.
  if (mode != mode::liste && mode != mode::local && mode != mode::survol) return;
  QWebEngineView* vue = navigateur_styles();
  if (!vue) return;
  // The page's load handler may run inside another wait for a page (the
  // preview's): the radios are read without waiting, and the edit panel
  // follows when the answer comes. A page that does not answer leaves the
  // last reading.
  executer_js_sans_attendre(vue->page(), script_lire_boutons,
                            QJsonArray{etat_vues().etat_lien_choisi}, [](const QVariant& lecture) {
                              // An answer that is not a map with "n", such as one from a failed
                              // script, is dropped before it can overwrite the stored states.
                              if (!lecture.canConvert<QVariantMap>() ||
                                  !lecture.toMap().contains(QStringLiteral("n")))
                                return;
                              // Stored first, because lire_etat_lien_choisi works from the stored
                              // reading and not from the answer.
                              garder_lecture(lecture.toMap());
                              lire_etat_lien_choisi();
                            });
}

void clic_page_inspecteur(const std::array<bool, 5>& coches, int nombre_entrees) {
  EtatInspecteur& inspecteur = etat_inspecteur();
  EtatVues& vues = etat_vues();
  // A click before the first reading is ignored: the click does not bring the first radio's id, so
  // the style to load would be unknown. The id used below is still the one read at page load.
  if (!inspecteur.page_collectee) return;
  inspecteur.nombre_entrees = nombre_entrees;
  vues.boutons_etat_lien_presents = nombre_entrees > 0;
  vues.boutons_etat_lien = coches;
  lire_etat_lien_choisi();
}

void lire_etat_lien_choisi() {
  const EtatInspecteur& inspecteur = etat_inspecteur();
  // Stops for a page without radios, which leaves both the chosen state and the panel as they are.
  if (!inspecteur.page_collectee || inspecteur.nombre_entrees <= 0) return;
  EtatVues& vues = etat_vues();
  // 5 means no radio is checked, and 0 is the all-states radio. With only the fourth box checked
  // the loop ends at 3, which is Hover.
  std::int16_t etat = 5;
  for (std::int16_t i = 0; i < 5; ++i) {
    if (vues.boutons_etat_lien[static_cast<std::size_t>(i)]) {
      etat = i;
      break;
    }
  }
  // Set before the panel is loaded, because charger_etat_lien_panneau takes the state from here.
  vues.etat_lien_choisi = etat;
  const std::string& id = inspecteur.id_premier_bouton;
  // Drops the "a" that the page puts before the key: "a.lien" gives ".lien". The empty case is
  // tested because substr(1) on an empty string throws.
  charger_etat_lien_panneau(id.empty() ? std::string() : id.substr(1));
}

void charger_etat_lien_panneau(const std::string& cle) {
  std::string liste = cle;
  // The key may hold a list of styles; only the first one is shown in the panel.
  const std::vector<std::string> cles = decouper_liste_etoiles_ou_unique(liste);
  const ref_style s =
      cles.empty() ? nullptr : etat_styles().dico_styles.trouver(cles.front());
  // An unknown style is read as an empty value text, so the panel is refreshed from that and does
  // not keep another style's values.
  const ValeursEtatLien v =
      valeurs_etat_lien(s ? std::string_view(s->CUMULGISC) : std::string_view(), etat_vues().etat_lien_choisi);

  const ServicesEditeurs& editeurs = services_editeurs();
  if (editeurs.afficher_valeur_panneau) {
    editeurs.afficher_valeur_panneau(2, v.graisse);
    editeurs.afficher_valeur_panneau(1, v.style_police);
    editeurs.afficher_valeur_panneau(10, v.decoration);
  }
  ControlesPanneauEdition& panneau = fenetres_outils().edition;
  // With no colour for this state the label is emptied and the swatch takes the button colour, so
  // it blends into the panel.
  if (v.couleur.empty()) {
    if (panneau.Label100[0]) panneau.Label100[0]->clear();
    peindre_nuancier(panneau.Picture31, QApplication::palette().color(QPalette::Button));
  } else {
    // The colour comes without "#": the label below adds it for display.
    const fiche_rgb rgb = convertir_hexa_en_rgb(v.couleur);
    peindre_nuancier(panneau.Picture31, QColor(rgb.rouge, rgb.vert, rgb.bleu));
    if (panneau.Label100[0])
      panneau.Label100[0]->setText(QLatin1Char('#') + QString::fromStdString(v.couleur));
  }
  // Laid out last, once the values and the colour are in place.
  appeler(editeurs.disposer_panneau_edition);
}

std::int16_t lire_bouton_etat_coche() {
  // Reads the choice without changing it, unlike lire_etat_lien_choisi. Both the flag and the
  // count must say that radios exist, so stale checked states are not used for a page without
  // inputs.
  const EtatVues& vues = etat_vues();
  return premier_bouton_coche(vues.boutons_etat_lien_presents && etat_inspecteur().nombre_entrees > 0,
                              vues.boutons_etat_lien);
}

// ---- Elements and edits ---------------------------------------------------------------

void afficher_element(const QString& cle) {
  // The busy state is cleared near the end, so a return added in between would leave it on.
  definir_etat_occupe(true);
  const std::vector<std::string> noms = lister_styles_element(etat_vues(), cle.toStdString());
  ecrire_page_element(noms);
  // Local mode only gets the inspector page; filling the edit panel and listing the element's
  // pages belong to the global modes.
  if (mode_courant() != mode::local) {
    if (services_editeurs().remplir_panneau_depuis_style)
      services_editeurs().remplir_panneau_depuis_style(noms);
    afficher_pages_element(noms);
  }
  definir_etat_occupe(false);
  QCoreApplication::processEvents();
}

// Fills the undo record in two halves around the change: page, mode, share and old tag before it,
// old and new values and new tag after it. Returns whether a link style was changed. A missing row
// or element is tolerated, and the styles are still changed.
bool appliquer_propriete_aux_styles(const std::vector<std::string>& noms, std::int16_t code,
                                    const std::string& valeur) {
  EtatVues& vues = etat_vues();
  const std::int16_t mode = mode_courant();
  // Local mode also takes critere_liste here. That does not matter, since par_style is then false
  // and the record is not stacked.
  const std::int16_t critere_mode = mode == mode::survol ? vues.critere_survol : vues.critere_liste;
  const bool par_style = mode_global(mode) && critere_mode == critere::style;
  QTreeWidgetItem* ligne = ligne_styles_selectionnee();
  fiche_element* element = element_de_ligne(ligne);

  // The undo record, before the change.
  fiche_annulation fiche;
  // The undo label is the element's share. In the style layout column 1 holds the name, so the
  // share is computed; in the group layout column 1 already is the share. An unknown element gives
  // "0 %".
  if (par_style)
    fiche.libelle_annulation =
        formater_pourcentage_volume(element ? element->volume_element : 0.0) + " %";
  else if (ligne)
    fiche.libelle_annulation = ligne->text(1).toStdString();
  fiche.page_annulation = etat_principal().page_courante.toStdString();
  fiche.mode_annulation = mode;
  fiche.critere_annulation = critere_mode;
  // Hover mode remembers the hovered style and the row's key; the other modes remember the row's
  // grouping tag.
  if (mode == mode::survol) {
    fiche.cle_style_annulation = vues.style_survole;
    fiche.etiquette_avant = cle_ligne(ligne).toStdString();
  } else if (ligne) {
    fiche.etiquette_avant = ligne->data(0, role_tag_ligne).toString().toStdString();
  }
  fiche.styles_concernes = noms;

  // Emptied first so that no key from an earlier edit is in place while the styles change.
  vues.cle_regroupement_modifiee.clear();
  // The radio is passed as a function, so its state is read when the change asks for it.
  const ResultatModification r = modifier_propriete_styles(
      etat_styles(), noms, code, valeur, par_style, [] { return lire_bouton_etat_coche(); });
  fiche.action_annulation = r.action;
  fiche.valeur_avant = r.valeur_avant;
  fiche.valeur_apres = r.valeur_apres;
  fiche.valeurs_avant = r.valeurs_avant;
  fiche.valeurs_apres = r.valeurs_apres;
  if (r.lien_modifie) {
    fiche.etat_lien_annulation = r.etat_lien;
    // Only a colour edit moves the chosen state. The rewritten page checks this radio again when
    // it loads, so the user stays on the state just edited.
    if (code == code_propriete::couleur) vues.etat_lien_choisi = r.etat_lien;
  }

  // The new key on the row, the remembered tag and the element.
  vues.cle_regroupement_modifiee = r.cle_regroupement;
  // Without a last style there is no new key, so row, remembered tag and element keep theirs.
  // Otherwise the three change together: a later search for the row by its tag depends on them
  // agreeing.
  if (r.dernier_style) {
    if (ligne) ligne->setData(0, role_tag_ligne, QString::fromStdString(r.cle_regroupement));
    vues.etiquette_ligne_choisie = r.cle_regroupement;
    if (element) element->cle_element = r.cle_regroupement;
    // Read back from the row, so it must come after the tag was set above.
    if (mode == mode::liste && ligne)
      fiche.etiquette_apres = ligne->data(0, role_tag_ligne).toString().toStdString();
    // In the group layout column 2 shows the value the styles share, which this edit changes. In
    // the style layout it shows the share, which stays the same.
    if (!par_style && ligne) {
      if (const std::optional<std::string> texte = texte_colonne_valeur(*r.dernier_style, code))
        ligne->setText(2, QString::fromStdString(*texte));
    }
  }

  // A new edit can be undone and leaves nothing to redo, so the toolbar buttons and the menu
  // entries are switched together.
  if (FenetrePrincipale* fenetre = menu_general()) {
    ControlesMenuGeneral& c = fenetre->controles();
    if (QAction* annuler = c.Toolbar_des_menus.bouton(2)) annuler->setEnabled(true);
    if (c.edission[0]) c.edission[0]->setEnabled(true);
    if (QAction* retablir = c.Toolbar_des_menus.bouton(3)) retablir->setEnabled(false);
    if (c.edission[1]) c.edission[1]->setEnabled(false);
  }
  // In Local mode the record built above is simply dropped.
  if (mode_global(mode)) empiler_annulation(fiche, mode);
  return r.lien_modifie;
}

void appliquer_modif_element(std::int16_t code, const std::string& valeur) {
  FenetrePrincipale* fenetre = menu_general();
  if (fenetre) {
    ControlesMenuGeneral& c = fenetre->controles();
    if (c.mnuSTorganiz) c.mnuSTorganiz->setEnabled(false);
    if (c.aff1) c.aff1->setEnabled(false);
  }
  definir_etat_occupe(true);

  QTreeWidget* liste = liste_styles();
  QTreeWidgetItem* ligne = ligne_styles_selectionnee();
  // With no row (or none selected) there is no element to change.
  if (!liste || liste->topLevelItemCount() == 0 || !ligne) {
    definir_etat_occupe(false);
    return;
  }

  // Taken once before the edit, then used both for the change and for the page written afterwards.
  const std::vector<std::string> noms = lister_styles_element(etat_vues(), cle_ligne(ligne).toStdString());
  appliquer_propriete_aux_styles(noms, code, valeur);
  // Must follow the edit, which writes the new grouping key into the element. If an element turned
  // red while another red one already exists, the two now share a key and their rows have to be
  // merged.
  const bool regrouper = cle_dans_plusieurs_elements(etat_vues());

  const QString travail = etat_demarrage().dossier_travail;
  // The sheet is written before the page, because the page links to it and would otherwise load
  // the old formatting. With no work folder the sheet is left alone.
  if (!travail.isEmpty())
    ecrire_feuille_de_style(etat_styles(), etat_familles(), FormeFeuille::apercu, travail,
                            QString::fromStdString(etat_projet().nom_dossier_css));
  ecrire_page_element(noms);
  etat_projet().projet_modifie = true;

  const std::int16_t mode = mode_courant();
  // Regrouping may rebuild the rows, so `ligne` is not used from here on.
  if (regrouper && mode_global(mode) && services_vues().regrouper_et_rafraichir_styles) {
    EtatVues& vues = etat_vues();
    vues.resultat_regroupement = services_vues().regrouper_et_rafraichir_styles(-1, -1, 0);
    if (vues.resultat_regroupement == 0) {
      // The project is closed: the views are gone, nothing more to refresh.
      definir_etat_occupe(false);
      appeler(crochets_modes().fermer_projet_sur_erreur);
      return;
    }
  }

  fond_liste_blanc();
  fond_liste_blanc();

  QCoreApplication::processEvents();
  // The rest runs in order: the dynamic sheet is rebuilt, the current element selected, then the
  // list scrolled to it. Events are processed between the steps so that each one's pending updates
  // are handled before the next.
  if (crochets_modes().reconstruire_feuille_dynamique) crochets_modes().reconstruire_feuille_dynamique(-1);
  QCoreApplication::processEvents();
  // Stays empty when no selection service is registered, and the scroll below then gets an empty
  // key.
  QString cle;
  if (services_vues().selectionner_element_courant) cle = services_vues().selectionner_element_courant();
  QCoreApplication::processEvents();
  defiler_vers_element(cle);

  definir_etat_occupe(false);
  fond_liste_blanc();
  appeler(crochets_modes().activer_outils_regroupement);
  // The mode is read again and not taken from `mode`, since the events processed above may have
  // changed it.
  if (mode_courant() == mode::liste)
    activer_barres_styles_mode_liste();
  else if (mode_courant() == mode::survol)
    activer_barres_styles_survol_fige();
}

void reselectionner_ligne_styles() {
  EtatVues& vues = etat_vues();
  // With no remembered tag there is no row to find again.
  if (vues.etiquette_ligne_choisie.empty()) return;
  std::string styles_de_page;
  const EtatPages& pages = etat_pages();
  const std::string page = etat_principal().page_courante.toStdString();
  // An unknown page or an index outside the table leaves styles_de_page empty, and the search
  // below still runs with it.
  if (const auto trouvee = pages.dico_pages.find(page); trouvee != pages.dico_pages.end()) {
    const std::int32_t index = trouvee->second;
    if (index >= 0 && static_cast<std::size_t>(index) < pages.tableau_pages.size())
      styles_de_page = pages.tableau_pages[static_cast<std::size_t>(index)].styles_de_page;
  }
  std::vector<LigneElement> lignes;
  if (QTreeWidget* liste = liste_styles()) {
    // Copies each row's tag and its element's styles in display order. A row whose key is unknown
    // keeps its place with an empty style list.
    for (int i = 0; i < liste->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* ligne = liste->topLevelItem(i);
      const fiche_element* element = element_de_ligne(ligne);
      lignes.push_back({ligne->data(0, role_tag_ligne).toString().toStdString(),
                        element ? element->styles_element : std::string()});
    }
  }
  // Only the remembered tag changes here; the selection in the widget is not touched.
  vues.etiquette_ligne_choisie = etiquette_ligne_de_page(lignes, styles_de_page, vues.etiquette_ligne_choisie);
}

// Has to run before other code calls these services, which are unset or keep their earlier value
// until then.
void inscrire_services_edition_elements() {
  ServicesVues& vues = services_vues();
  vues.afficher_element = afficher_element;
  vues.appliquer_modif_element = appliquer_modif_element;
  vues.ecrire_page_style = ecrire_page_style;
  vues.lire_etat_lien_choisi = lire_etat_lien_choisi;
  // Loads the first link style among the names and ignores the rest. Text styles are passed over,
  // and with no link style at all the panel is left unchanged.
  vues.afficher_etat_lien_panneau = [](const std::vector<std::string>& noms) {
    for (const std::string& nom : noms) {
      const ref_style s = etat_styles().dico_styles.trouver("." + nom);
      if (s && !s->CUMULGISC.empty()) {
        charger_etat_lien_panneau(s->NOM);
        return;
      }
    }
  };
  vues.lire_bouton_etat_coche = lire_bouton_etat_coche;
  CrochetsModes& crochets = crochets_modes();
  crochets.ecrire_page_aucun_style_survole = ecrire_page_aucun_style_survole;
  crochets.naviguer_navigateur_styles = naviguer_navigateur_styles;
}

}  // namespace cassora
