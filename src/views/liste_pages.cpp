// The page pickers and the page list window `listviewflottant` (see
// liste_pages.h).
//
// Geometry of the window in twips, as its design gives it: the title bar
// `picTitle` 225 high across the top (the dock manager's, barres_titre.h);
// the two view toolbars' holders `Picture1(0)` and `Picture1(1)` at the left,
// tops 225 and 560, each 350 by 335; the list to their right, 30 twips away,
// down to the bottom. The content is laid out inside contentsRect(), which
// the dock manager keeps under the bar and inside the resizing frame.
#include "views/liste_pages.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QPainter>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <algorithm>

#include "app/configuration.h"
#include "app/core/demarrage_etat.h"
#include "app/core/fiches_fenetres.h"
#include "app/core/preferences.h"
#include "app/core/textes.h"
#include "app/message_modal.h"
#include "app/noms_accessibles.h"
#include "localmode/services_local.h"
#include "mainwindow/activation_commandes.h"
#include "mainwindow/barre_etat.h"
#include "mainwindow/barres_titre.h"
#include "mainwindow/crochets_modes.h"
#include "mainwindow/etat_principal.h"
#include "mainwindow/fenetre_principale.h"
#include "mainwindow/fenetres_outils.h"
#include "mainwindow/gestion_ancrage.h"
#include "mainwindow/services_principaux.h"
#include "mainwindow/textes_fenetres.h"
#include "site/core/analyse_programme.h"
#include "site/core/outils_chemins.h"
#include "site/core/pages.h"
#include "site/icones_fichiers.h"
#include "site/outils_listes.h"
#include "styles/style.h"
#include "views/core/etat_vues.h"
#include "views/fenetre_apercu.h"
#include "views/liste_styles.h"
#include "views/sauvegarde_page_locale.h"
#include "views/services_vues.h"

namespace cassora {

namespace {

// The one page list window, or null. The constructor sets it and the destructor clears it, so the
// free functions below test it before touching the list.
FenetrePages* instance = nullptr;

const QString nom_fenetre_pages = QStringLiteral("listviewflottant");

// Geometry, twips.
constexpr int hauteur_titre = 225;
constexpr int largeur_porte_barre = 350;
constexpr int hauteur_porte_barre = 335;
// Measured from the top of the window, title bar included. disposer() takes the 225 off: the
// holders start at 0 and 335 in the content, the second right under the first.
constexpr int haut_barres[2] = {225, 560};
constexpr int marge_liste = 30;

// Texts of the interface language.
constexpr int texte_pages_web = 850;  // "Web Pages : "
constexpr int texte_sans_cadres = 466;

int px(int twips) { return twips_en_pixels(twips); }

// Lets pending events run, among them a close that deletes the window: a caller must check its
// pointers again afterwards.
void ceder() { QCoreApplication::processEvents(); }

std::string statut_fixe(int id) { return texte_fixe(id).toStdString(); }

// A row sorted as the common list control sorts its rows: by text, case
// ignored.
class LignePage : public QTreeWidgetItem {
 public:
  using QTreeWidgetItem::QTreeWidgetItem;
  bool operator<(const QTreeWidgetItem& autre) const override {
    // An item outside a tree has no sort column and compares by its first text. The size column
    // compares as text too, so "10" comes before "9".
    const int colonne = treeWidget() ? treeWidget()->sortColumn() : 0;
    return text(colonne).compare(autre.text(colonne), Qt::CaseInsensitive) < 0;
  }
};

// The status icons (images 1, 4 and 3 of the main window's image list): a
// filled square of the status's colour.
QIcon icone_statut(const std::string& statut) {
  // Read once, at the first call, and kept. A status that is neither of these two gives the grey
  // square.
  static const std::string nouveau = statut_fixe(id_fixe::statut_nouveau);
  static const std::string modifie = statut_fixe(id_fixe::statut_modifie);
  QColor couleur(Qt::gray);
  if (statut == nouveau)
    couleur = QColor(0x2E, 0x9E, 0x3E);
  else if (statut == modifie)
    couleur = QColor(0xE0, 0x8A, 0x10);
  QPixmap image(16, 16);
  image.fill(Qt::transparent);
  QPainter peintre(&image);
  peintre.setPen(couleur.darker(140));
  peintre.setBrush(couleur);
  // The one-pixel outline adds to the size: 9 by 9 from (3, 3) covers pixels 3 to 12, leaving
  // three clear on each side of the 16.
  peintre.drawRect(3, 3, 9, 9);
  return QIcon(image);
}

// The file's type name, lower-cased.
QString type_fichier(const QString& chemin) {
  // Kept between calls, so the rows share one object for their lookups.
  static IconesFichiers icones;
  QString type = icones.type(QFileInfo(chemin));
  return couper_au_nul(type).toLower();
}

QString chemin_travail(const std::string& nom_page) {
  return etat_demarrage().dossier_travail + QLatin1Char('/') + nom_page_affiche(nom_page);
}

// Adds a row in the list's format.
void ajouter_ligne(QTreeWidget* liste, const fiche_page& page, const QString& type) {
  auto* ligne = new LignePage;
  const QString nom = nom_page_affiche(page.nom_page);
  // This text also serves as the row's key: ListView2_ItemClick and afficher_pages_element read
  // the page's name back from column 0. Changing how it is shown would break both.
  ligne->setText(0, nom);
  ligne->setToolTip(0, nom);  // whole, where the row shows it shortened
  ligne->setIcon(0, icone_statut(page.statut_page));
  ligne->setText(1, taille_en_langue(QString::fromStdString(page.taille_fichier)));
  ligne->setText(2, type);
  ligne->setText(3, texte_statut_page(page.statut_page));
  // The tree takes ownership of the row, and clear() deletes it.
  liste->addTopLevelItem(ligne);
}

QTreeWidget* liste_pages_chargee() { return instance ? instance->liste() : nullptr; }

void ecrire_panneau(int panneau, const QString& texte) {
  if (FenetrePrincipale* f = menu_general()) f->controles().StatusBar1->definir_texte_panneau(panneau, texte);
}

void montrer_nombre_pages(const QTreeWidget* liste) {
  ecrire_panneau(3, texte_langue(texte_pages_web) + QString::number(liste->topLevelItemCount()));
}

// The level of the checked text-size item (gm44(0) largest .. gm44(4)
// smallest, the last checked one winning); none when no item is checked.
std::optional<std::int16_t> niveau_texte_menu() {
  FenetrePrincipale* f = menu_general();
  if (f == nullptr) return std::nullopt;
  // The index runs the other way round: item 0 gives level 4 and item 4 gives level 0. As 0 is a
  // real level, an empty optional stands for no checked item.
  std::optional<std::int16_t> niveau;
  const auto& items = f->controles().gm44;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i] != nullptr && items[i]->isChecked()) niveau = static_cast<std::int16_t>(4 - i);
  return niveau;
}

// An element whose styles no listed page uses: said, and nothing else. The
// project stays open with its unsaved work; the preview keeps its page.
constexpr int texte_element_sans_page = 620;

void signaler_element_sans_page() {
  afficher_message_modal(texte_fixe(id_fixe::nom_programme), texte_langue(texte_element_sans_page),
                         1);
}

}  // namespace

EtatListePages& etat_liste_pages() {
  static EtatListePages etat;
  return etat;
}

// ---- Statuses and limits -------------------------------------------------------------

QString texte_statut_page(const std::string& statut) {
  struct Statut {
    int id;
    int texte;
  };
  // Pairs the fixed text stored as a page's status with the number of its wording in the interface
  // language. A status not in the table gives an empty text.
  static constexpr Statut statuts[] = {
      {id_fixe::statut_sans_texte, 149}, {id_fixe::statut_avec_frame, 159},
      {id_fixe::statut_exclu, 712},      {id_fixe::statut_non_modifie, 710},
      {id_fixe::statut_modifie, 711},    {id_fixe::statut_nouveau, 708},
  };
  for (const Statut& s : statuts)
    if (statut == statut_fixe(s.id)) return texte_langue(s.texte);
  return {};
}

bool statut_page_listable(const std::string& statut) {
  // Excluded pages, pages without text and frame pages stay out of the list, though
  // remplir_combos_pages still offers them in the pickers.
  return statut == statut_fixe(id_fixe::statut_nouveau) ||
         statut == statut_fixe(id_fixe::statut_modifie) ||
         statut == statut_fixe(id_fixe::statut_non_modifie);
}

bool page_au_dela_limite(std::int32_t nombre_balises_texte) {
  const std::int32_t limite = preferences().limite_balises_texte;
  // A limit of 0 means none. The limit itself is accepted: with 500, a page of 500 tags stays and
  // one of 501 is left out.
  return limite != 0 && limite < nombre_balises_texte;
}

QString nom_page_affiche(const std::string& nom_page) {
  // Page names are kept as bytes in the file system's encoding. trouver_page_modifiable encodes
  // them back with encodeName to find its key, so the two conversions must stay a pair.
  return QFile::decodeName(QByteArray::fromStdString(nom_page));
}

fiche_page* trouver_page_modifiable(const QString& nom) {
  EtatPages& pages = etat_pages();
  const auto trouve = pages.dico_pages.find(QFile::encodeName(nom).toStdString());
  if (trouve == pages.dico_pages.end()) return nullptr;
  const std::int32_t index = trouve->second;
  // The dictionary holds positions in tableau_pages; one outside the table counts as a page not
  // found.
  if (index < 0 || index >= pages.nombre_pages()) return nullptr;
  // Points at the table's own record: what is written through it changes the project's page.
  return &pages.tableau_pages[static_cast<std::size_t>(index)];
}

const fiche_page* trouver_page(const QString& nom) { return trouver_page_modifiable(nom); }

// ---- The page pickers -----------------------------------------------------------------

void remplir_combos_pages() {
  FenetrePrincipale* f = menu_general();
  if (f == nullptr) return;
  QComboBox* combo2 = f->controles().Combo2;
  QComboBox* combo3 = f->controles().Combo3;
  for (QComboBox* combo : {combo2, combo3}) {
    combo->clear();
    combo->setEnabled(true);
  }
  combo3->setEditText(QString());
  combo3->setEnabled(false);

  struct Nom {
    QString nom;
    std::string statut;
  };
  // Names and statuses are copied so that the sort leaves tableau_pages alone: dico_pages and the
  // styles' page maps refer to pages by their position there.
  std::vector<Nom> noms;
  for (const fiche_page& page : etat_pages().tableau_pages)
    noms.push_back({nom_page_affiche(page.nom_page), page.statut_page});
  // Names that differ only by case compare equal, and the stable sort keeps them in the table's
  // order.
  std::stable_sort(noms.begin(), noms.end(), [](const Nom& a, const Nom& b) {
    return a.nom.compare(b.nom, Qt::CaseInsensitive) < 0;
  });

  const std::string avec_frame = statut_fixe(id_fixe::statut_avec_frame);
  const std::string vers_combo2[] = {
      statut_fixe(id_fixe::statut_exclu), statut_fixe(id_fixe::statut_sans_texte),
      statut_fixe(id_fixe::statut_nouveau), statut_fixe(id_fixe::statut_modifie),
      statut_fixe(id_fixe::statut_non_modifie)};
  bool frame_trouvee = false;
  for (const Nom& n : noms) {
    // Frame pages go to Combo3 and the five statuses above to Combo2. A page with some other
    // status appears in neither.
    if (n.statut == avec_frame) {
      combo3->addItem(n.nom);
      frame_trouvee = true;
    } else if (std::find(std::begin(vers_combo2), std::end(vers_combo2), n.statut) !=
               std::end(vers_combo2)) {
      combo2->addItem(n.nom);
    }
  }
  // The pickers show no page until one is picked.
  combo2->setCurrentIndex(-1);
  combo3->setCurrentIndex(-1);
  // Written after the index reset, which would replace the edit field's text with that of no item.
  if (!frame_trouvee) combo3->setEditText(texte_langue(texte_sans_cadres));
  ajuster_deroulant_combo3();
  ajuster_deroulant_combo2();
  // Filled or not, both pickers are disabled when this function ends.
  combo2->setEnabled(false);
  combo3->setEnabled(false);
}

// ---- The page list -------------------------------------------------------------------------

void remplir_liste_toutes_pages() {
  QTreeWidget* liste = liste_pages_chargee();
  if (liste == nullptr) return;
  const EtatPages& pages = etat_pages();
  // With no page in the table the list keeps its rows and the status bar its count; front() below
  // needs at least one page.
  if (pages.tableau_pages.empty()) return;
  // Asked once, for the first page, and shown on all the rows; remplir_liste_pages_styles asks for
  // each page instead.
  const QString type = type_fichier(chemin_travail(pages.tableau_pages.front().nom_page));
  // With sorting on, rows would move as they are added. trier_croissant() turns it on again at the
  // end.
  liste->setSortingEnabled(false);
  liste->clear();
  // Forgotten with the old rows, so that a click on the same page in the new list is not ignored.
  etat_liste_pages().derniere_page_cliquee.clear();
  for (const fiche_page& page : pages.tableau_pages) {
    if (!statut_page_listable(page.statut_page)) continue;
    // Found again through dico_pages, so the row shows the record the dictionary gives for that
    // name. A page the dictionary does not know is skipped.
    const fiche_page* fiche = trouver_page(nom_page_affiche(page.nom_page));
    if (fiche == nullptr || page_au_dela_limite(fiche->nombre_balises_texte)) continue;
    ajouter_ligne(liste, *fiche, type);
  }
  montrer_nombre_pages(liste);
  instance->trier_croissant();
}

void remplir_liste_pages_styles(const std::vector<std::string>& cles) {
  QTreeWidget* liste = liste_pages_chargee();
  if (liste == nullptr) return;
  // Adds the pages that use at least one of the styles. Rows already in the list stay, so the
  // caller empties it first, as afficher_pages_element does.
  const RegistreStyles& styles = etat_styles().dico_styles;
  std::string carte;
  bool premiere = true;
  for (const std::string& cle : cles) {
    if (cle.empty()) continue;
    // The registry's keys carry the leading dot of a class selector, while the names received here
    // do not: "titre" is looked up as ".titre".
    const ref_style s = styles.trouver("." + cle);
    const std::string pages_style = s ? s->PAGES_01_HTML : std::string();
    // A page map has one character per page, '1' where the style is used. The first map is taken
    // whole and the later ones are merged into it: "0100" and "0011" give "0111".
    if (premiere) {
      carte = pages_style;
      premiere = false;
      continue;
    }
    for (std::size_t p = 0; p < carte.size() && p < pages_style.size(); ++p)
      if (carte[p] != '1' && pages_style[p] == '1') carte[p] = '1';
  }
  const EtatPages& pages = etat_pages();
  liste->setSortingEnabled(false);
  // Position p in the map is the page at index p of tableau_pages; the shorter of the two sets the
  // end.
  for (std::size_t p = 0; p < carte.size() && p < pages.tableau_pages.size(); ++p) {
    if (carte[p] != '1') continue;
    const fiche_page& page = pages.tableau_pages[p];
    if (!statut_page_listable(page.statut_page)) continue;
    ajouter_ligne(liste, page, type_fichier(chemin_travail(page.nom_page)));
  }
  instance->trier_croissant();
}

void afficher_pages_element(const std::vector<std::string>& cles) {
  FenetrePages* fenetre = charger_fenetre_pages();
  if (fenetre == nullptr) return;
  // The window deletes itself when closed, which can happen while ceder() runs events. The guard
  // then reads null and the rest is given up.
  QPointer<FenetrePages> garde(fenetre);
  fenetre->liste()->clear();
  etat_liste_pages().derniere_page_cliquee.clear();
  remplir_liste_pages_styles(cles);
  ceder();
  if (!garde) return;
  QTreeWidget* liste = fenetre->liste();
  montrer_nombre_pages(liste);
  etat_vues().navigation_bloquee = 0;
  EtatPrincipal& principal = etat_principal();
  // The page already shown is kept when it is in the list. Otherwise the first row is chosen and
  // becomes the current page.
  QTreeWidgetItem* choisie = nullptr;
  for (int i = 0; i < liste->topLevelItemCount() && choisie == nullptr; ++i)
    if (liste->topLevelItem(i)->text(0) == principal.page_courante) choisie = liste->topLevelItem(i);
  if (choisie == nullptr) {
    if (liste->topLevelItemCount() == 0) {
      signaler_element_sans_page();
      return;
    }
    choisie = liste->topLevelItem(0);
    principal.page_courante = choisie->text(0);
  }
  liste->scrollToItem(choisie);
  // Selecting by code does not emit itemClicked, so ListView2_ItemClick does not run and the page
  // has to be shown by the call below.
  liste->setCurrentItem(choisie);
  afficher_page_navigateur(principal.page_courante);
}

void vue_liste_pages() {
  if (instance) instance->definir_vue_details(false);
}

void vue_details_pages() {
  if (instance) instance->definir_vue_details(true);
}

void ajuster_colonnes_pages() {
  // In the List view columns 1 to 3 are hidden, so there is nothing to fit.
  if (instance && instance->vue_details()) ajuster_colonnes_liste_pages(instance->liste());
}

// ---- The window ------------------------------------------------------------------------

FenetrePages::FenetrePages(QWidget* parent) : QWidget(parent) {
  // Set first because init_listviewflottant(), called at the end of this constructor, goes through
  // ajuster_colonnes_pages(), which does nothing while instance is null.
  instance = this;
  setObjectName(nom_fenetre_pages);
  setAttribute(Qt::WA_DeleteOnClose);
  // Without tracking, mouse moves come only while a button is held, and eventFilter could not
  // update the hint.
  setMouseTracking(true);
  installEventFilter(this);

  const QStyle::StandardPixmap images[2] = {QStyle::SP_FileDialogListView,
                                            QStyle::SP_FileDialogDetailedView};
  for (int i = 0; i < 2; ++i) {
    auto* porte = new QWidget(this);
    porte->setObjectName(QStringLiteral("Picture1(%1)").arg(i));
    auto* barre = new QToolBar(porte);
    barre->setObjectName(QStringLiteral("Toolbar_visu_resul_soft1(%1)").arg(i));
    barre->setIconSize(QSize(16, 16));
    barre->setMovable(false);
    QAction* bouton = barre->addAction(style()->standardIcon(images[i]), QString());
    bouton->setCheckable(true);
    // Connected to triggered, not toggled: definir_vue_details changes the check marks by code,
    // which emits toggled and would call back in here. A click on the button already checked
    // unchecks it, and definir_vue_details then checks it again.
    connect(bouton, &QAction::triggered, this, [i] {
      if (i == 0)
        vue_liste_pages();
      else
        vue_details_pages();
    });
    barre->installEventFilter(this);
    barre->setMouseTracking(true);
    m_porte_barres[static_cast<std::size_t>(i)] = porte;
    m_barres[static_cast<std::size_t>(i)] = barre;
  }

  m_liste = new QTreeWidget(this);
  m_liste->setObjectName(QStringLiteral("ListView2"));
  m_liste->setColumnCount(4);
  m_liste->setRootIsDecorated(false);
  // A narrow list keeps both ends of a path: the folder it starts in and the
  // page's own name.
  m_liste->setTextElideMode(Qt::ElideMiddle);
  m_liste->setMouseTracking(true);
  // In a scrolling view the mouse events go to the viewport, not to the list widget itself.
  m_liste->viewport()->installEventFilter(this);
  // The header emits sectionClicked only for clickable sections.
  m_liste->header()->setSectionsClickable(true);
  connect(m_liste, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* ligne) { ListView2_ItemClick(ligne); });
  connect(m_liste->header(), &QHeaderView::sectionClicked, this,
          [this](int colonne) { ListView2_ColumnClick(colonne); });
  init_listviewflottant();
}

FenetrePages::~FenetrePages() {
  // Leaves the pointer alone if another window has taken this one's place.
  if (instance == this) instance = nullptr;
}

void FenetrePages::init_listviewflottant() {
  // Full-row, single selection; no renaming in place.
  m_liste->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_liste->setSelectionMode(QAbstractItemView::SingleSelection);
  m_liste->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_liste->setAllColumnsShowFocus(true);
  // The menu decides the first view: List when its item is checked, Details when it is unchecked
  // or absent. Without a main window the list opens in the List view.
  bool details = false;
  if (FenetrePrincipale* f = menu_general())
    details = !(f->controles().mnu_aff_pagestrierLIS[0] && f->controles().mnu_aff_pagestrierLIS[0]->isChecked());
  definir_vue_details(details);
  ajuster_colonnes_pages();
}

void FenetrePages::definir_vue_details(bool details) {
  // The one place where the view changes: header, columns, toolbar buttons and menu items are set
  // together and so agree. Column 0, the page's name, shows in both views.
  m_details = details;
  m_liste->setHeaderHidden(!details);
  for (int colonne = 1; colonne < 4; ++colonne) m_liste->setColumnHidden(colonne, !details);
  m_barres[0]->actions().first()->setChecked(!details);
  m_barres[1]->actions().first()->setChecked(details);
  if (FenetrePrincipale* f = menu_general()) {
    const auto& items = f->controles().mnu_aff_pagestrierLIS;
    if (items[0]) items[0]->setChecked(!details);
    if (items[1]) items[1]->setChecked(details);
  }
  for (QToolBar* barre : m_barres) barre->update();
}

void FenetrePages::trier_croissant() {
  // The order goes back to ascending after a refill, but the column last clicked is kept.
  m_ordre_tri = Qt::AscendingOrder;
  m_liste->setSortingEnabled(true);
  m_liste->sortItems(m_colonne_tri, m_ordre_tri);
}

void FenetrePages::ListView2_ColumnClick(int colonne) {
  m_colonne_tri = colonne;
  // The order turns at each click, even on another column: after a refill, which sorts ascending,
  // the first click on any header sorts descending.
  m_ordre_tri = m_ordre_tri == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
  m_liste->setSortingEnabled(true);
  // The header may have turned its indicator already: ours wins.
  m_liste->header()->setSortIndicator(m_colonne_tri, m_ordre_tri);
  m_liste->sortItems(m_colonne_tri, m_ordre_tri);
}

void FenetrePages::ListView2_ItemClick(QTreeWidgetItem* ligne) {
  if (ligne == nullptr) return;
  // Copied at once, because the calls below can refill the list and delete the row.
  const QString nom = ligne->text(0);
  EtatListePages& etat = etat_liste_pages();
  // Another page shown since the last click (the undo engine, an element's
  // pages, a mode's set-up): the row's page is not the one shown any more.
  if (etat.derniere_page_cliquee != etat_principal().page_courante) etat.derniere_page_cliquee.clear();
  // A second click on the page still shown does nothing, so the preview is not loaded again.
  if (nom == etat.derniere_page_cliquee) return;
  etat.derniere_page_cliquee = nom;
  etat_vues().recharger_apercu = -1;
  EtatPrincipal& principal = etat_principal();
  const std::int16_t m = principal.mode_travail;
  // In these two modes the page changes at once. In Local mode it changes after the session is
  // closed and the save offered, so that both still find the old page as the current one.
  if (m == mode::liste || m == mode::survol) principal.page_courante = nom;
  if (m == mode::local) {
    // A service that may not be registered: calling an empty std::function would throw.
    if (services_local().clore_session_locale) services_local().clore_session_locale();
    proposer_sauvegarde_page_locale();
    principal.page_courante = nom;
  }
  definir_etat_occupe(true);
  // Any answer but -1 ends the click here, before the text size and the marks are applied to the
  // page.
  if (afficher_page_navigateur(nom) != -1) return;
  if (const std::optional<std::int16_t> niveau = niveau_texte_menu()) zoomer_texte_navigateur(*niveau);
  // Read afresh instead of using m, so that a change of mode during the calls above counts.
  if (etat_principal().mode_travail == mode::local) marquer_elements_presents_page();
}

void FenetrePages::resizeEvent(QResizeEvent* event) {
  // The title bar, the roll-up and the docking rules are the dock manager's
  // (it handles this resize too); the window lays out its content.
  QWidget::resizeEvent(event);
  disposer();
}

void FenetrePages::disposer() {
  // Inside the content rectangle, which starts under the title bar.
  const QRect zone = contentsRect();
  const int haut = zone.top();
  for (int i = 0; i < 2; ++i) {
    QWidget* porte = m_porte_barres[static_cast<std::size_t>(i)];
    // The design's tops include the title bar, but the content rectangle starts under it: the
    // bar's height is taken off, or the holders would sit 225 twips too low.
    porte->setGeometry(zone.left(), haut + px(haut_barres[i] - hauteur_titre), px(largeur_porte_barre),
                       px(hauteur_porte_barre));
    m_barres[static_cast<std::size_t>(i)]->setGeometry(0, 0, porte->width(), porte->height());
  }
  const int gauche = zone.left() + px(largeur_porte_barre + marge_liste);
  // QRect::right() is the last pixel inside, hence the +1: with a zone from 0 to 299 and the list
  // starting at 25, the width is 275. A window narrower than the toolbars gives 0 instead of a
  // negative width.
  m_liste->setGeometry(gauche, haut, std::max(0, zone.right() + 1 - gauche), std::max(0, zone.height()));
  ajuster_colonnes_pages();
}

bool FenetrePages::eventFilter(QObject* objet, QEvent* event) {
  if (event->type() == QEvent::MouseMove) {
    // Hints: List and Details over their toolbars; nothing over the list or
    // the window's own surface.
    if (objet == m_barres[0])
      ecrire_panneau(1, texte_langue(405));
    else if (objet == m_barres[1])
      ecrire_panneau(1, texte_langue(406));
    else if (objet == this || objet == m_liste->viewport())
      ecrire_panneau(1, QString());
  }
  // The move is watched, not consumed: the base class lets it go on to the widget it was meant
  // for.
  return QWidget::eventFilter(objet, event);
}

FenetrePages* charger_fenetre_pages() {
  // One window at a time: the existing one is returned as it is, neither filled again nor shown
  // again.
  if (encore_inscrite(instance, fenetres_outils().listviewflottant)) return instance;
  // The main window is the parent and owns it. The constructor has already set instance, which
  // textes_fenetre_pages() needs below.
  auto* fenetre = new FenetrePages(menu_general());
  // Title bar, frame, docking and resize rules.
  inscrire_fenetre_ancrable(fenetre, index_fenetre::listviewflottant);
  FenetresOutils& f = fenetres_outils();
  f.listviewflottant = fenetre;
  f.pages.ListView2 = fenetre->liste();
  textes_fenetre_pages();
  // Shown last, once docking, shared pointers and texts are in place, so it does not appear
  // without its titles.
  fenetre->show();
  return fenetre;
}

FenetrePages* fenetre_pages() { return instance; }

void textes_fenetre_pages() {
  if (instance == nullptr) return;
  textes_barre_titre(instance);
  for (int i = 0; i < 2; ++i) {
    QToolBar* barre = instance->barre_vue(i);
    // Texts 405 and 406 follow the order of the toolbars; eventFilter uses the same two for the
    // status bar hints.
    barre->setToolTip(texte_langue(405 + i));  // "List", "Details"
    nommer_bouton(barre->actions().value(0), texte_langue(405 + i));
  }
  // Same order as the columns ajouter_ligne fills: name, size, type, status.
  instance->liste()->setHeaderLabels(
      {texte_langue(810), texte_langue(202), texte_langue(542), texte_langue(543)});
}

void inscrire_services_liste_pages() {
  // Hands these functions to the main window and the modes, which call them through the hooks.
  // They can be registered before the window exists, since they test for it themselves.
  CrochetsModes& crochets = crochets_modes();
  crochets.remplir_liste_toutes_pages = remplir_liste_toutes_pages;
  crochets.remplir_combos_pages = remplir_combos_pages;
  ServicesFenetrePrincipale& s = services_fenetre_principale();
  s.vue_liste_pages = vue_liste_pages;
  s.vue_details_pages = vue_details_pages;
  // The wrapper is registered, not the function that fits the columns, because it first checks
  // that the window is open and in the Details view.
  s.ajuster_colonnes_liste_pages = ajuster_colonnes_pages;
  textes_fenetres_outils().textes_fenetre_pages = textes_fenetre_pages;
}

}  // namespace cassora
