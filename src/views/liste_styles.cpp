// The styles list widget: its creation, its fills, its swatches and columns
// (see liste_styles.h).
//
// A refill after an edit mostly gives the rows they already show: it writes
// the new rows into the items in place (ecrire_ligne), and only what differs
// reaches the view, which then repaints and measures no more than that. The
// list ends as a cleared and refilled one would: same items' data, no
// selection or current row, the scroll where it was.
#include "views/liste_styles.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QColor>
#include <QHash>
#include <QHeaderView>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QTreeWidget>
#include <array>

#include "app/core/preferences.h"
#include "mainwindow/etat_principal.h"
#include "mainwindow/fenetre_principale.h"
#include "mainwindow/fenetres_outils.h"
#include "site/core/analyse_programme.h"
#include "site/core/pages.h"
#include "styles/style.h"
#include "styles/valeurs_css.h"
#include "views/core/elements.h"
#include "views/core/etat_vues.h"
#include "views/core/lignes_liste_styles.h"
#include "views/core/parts_volume.h"
#include "views/rafraichissement.h"
#include "views/services_vues.h"

namespace cassora {

namespace {

constexpr int taille_pastille = 16;  // pixels

// The list's small-icon images, by key, in the order they were added.
struct ImagesListeStyles {
  QStringList cles;
  QHash<QString, QIcon> icones;
  // The images before they were last emptied: a key added again takes its
  // former image (a key always names the same colour), so that a row kept
  // by a refill shows the very image the list holds under its key.
  QHash<QString, QIcon> precedentes;
};

ImagesListeStyles& images() {
  static ImagesListeStyles i;
  return i;
}

void ajouter_image(const QString& cle, const QColor& couleur) {
  ImagesListeStyles& i = images();
  if (i.icones.contains(cle)) return;
  QIcon icone = i.precedentes.value(cle);
  if (icone.isNull()) {
    QPixmap pastille(taille_pastille, taille_pastille);
    pastille.fill(couleur);
    icone = QIcon(pastille);
  }
  i.cles << cle;
  i.icones.insert(cle, icone);
}

// The screen colour of an element colour: "#" and six digits, or the six
// digits alone.
QColor couleur_pastille(const std::string& couleur) {
  const std::string chiffres = couleur.size() == 7 ? couleur.substr(1) : couleur;
  const fiche_rgb rgb = convertir_hexa_en_rgb(chiffres);
  return QColor(rgb.rouge, rgb.vert, rgb.bleu);
}

// Gives the row the swatch under the key, making it when it is not there. A
// row that shows it already is left alone (an image never compares equal,
// so setting it again would tell the view of a change).
void poser_pastille(QTreeWidgetItem* ligne, const QString& cle, const QColor& couleur) {
  if (!images().icones.contains(cle)) ajouter_image(cle, couleur);
  if (ligne->data(0, role_icone_ligne).toString() == cle && !ligne->icon(0).isNull()) return;
  ligne->setIcon(0, images().icones.value(cle));
  ligne->setData(0, role_icone_ligne, cle);
}

QString en_qstring(const std::string& texte) { return QString::fromStdString(texte); }

// Writes a row into an item as a new item would hold it: flags, Key and Tag,
// texts, an unchecked box (or none while the boxes are removed), the swatch.
// Values the item holds already are not set again, so an unchanged row sends
// the view nothing.
void ecrire_ligne(QTreeWidgetItem* ligne, const ligne_liste_styles& l, bool cases,
                  bool avec_pastille) {
  const Qt::ItemFlags drapeaux = Qt::ItemIsSelectable | Qt::ItemIsEnabled |
                                 (cases ? Qt::ItemIsUserCheckable : Qt::NoItemFlags);
  if (ligne->flags() != drapeaux) ligne->setFlags(drapeaux);
  ligne->setData(0, role_cle_ligne, en_qstring(l.cle));
  ligne->setData(0, role_tag_ligne, en_qstring(l.tag));
  ligne->setText(0, QString());
  // Values show their own characters (a font name held as CSS escapes).
  ligne->setText(1, texte_valeur_css(l.sous_item_1));
  ligne->setText(2, texte_valeur_css(l.sous_item_2));
  if (cases)
    ligne->setCheckState(0, Qt::Unchecked);
  else if (ligne->data(0, Qt::CheckStateRole).isValid())
    ligne->setData(0, Qt::CheckStateRole, QVariant());
  if (avec_pastille) {
    poser_pastille(ligne, en_qstring(l.couleur), couleur_pastille(l.couleur));
  } else if (ligne->data(0, role_icone_ligne).isValid() || !ligne->icon(0).isNull()) {
    ligne->setData(0, Qt::DecorationRole, QVariant());
    ligne->setData(0, role_icone_ligne, QVariant());
  }
}

// Gives the list `nombre` rows for a refill, keeping as many of its items as
// it can. The list is left as a cleared one is: no selection, no current row.
// A cleared list keeps its scroll while it is refilled before it is laid out
// again, and so does this one (the column fit measures the rows around it).
void preparer_lignes(QTreeWidget* liste, int nombre) {
  liste->selectionModel()->clear();
  const int avant = liste->topLevelItemCount();
  if (nombre < avant) {
    // Taking the rows out together and putting the kept ones back tells the
    // view twice, where removing them one by one would tell it per row.
    QList<QTreeWidgetItem*> lignes = liste->invisibleRootItem()->takeChildren();
    qDeleteAll(lignes.begin() + nombre, lignes.end());
    lignes.resize(nombre);
    liste->addTopLevelItems(lignes);
  } else if (nombre > avant) {
    QList<QTreeWidgetItem*> nouvelles;
    nouvelles.reserve(nombre - avant);
    for (int n = avant; n < nombre; ++n) nouvelles << new QTreeWidgetItem;
    liste->addTopLevelItems(nouvelles);
  }
}

// The delegate of the styles list: Qt's own, which measures each distinct row
// once. Fitting a column asks the width of up to a thousand rows; a row's
// width follows from its text, its check box and its swatch alone while the
// list keeps its font and style, so a refill measures only the texts it has
// not met yet. Rows with their own font, alignment or size, and lists under
// a style sheet, are measured every time.
class MesureLignes : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    std::array<QModelRoleData, 6> roles{
        QModelRoleData(Qt::DisplayRole),   QModelRoleData(Qt::CheckStateRole),
        QModelRoleData(Qt::DecorationRole), QModelRoleData(Qt::FontRole),
        QModelRoleData(Qt::TextAlignmentRole), QModelRoleData(Qt::SizeHintRole)};
    index.multiData(roles);
    const QVariant& decoration = roles[2].data();
    const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    const bool mesurable = roles[3].data().isNull() && roles[4].data().isNull() &&
                           roles[5].data().isNull() &&
                           (decoration.isNull() || decoration.typeId() == QMetaType::QIcon) &&
                           style && !style->inherits("QStyleSheetStyle");
    if (!mesurable) return QStyledItemDelegate::sizeHint(option, index);

    const Conditions conditions{option.font,           option.decorationSize,
                                option.decorationPosition, option.decorationAlignment,
                                option.displayAlignment,   option.textElideMode,
                                option.features,       option.direction,
                                option.rect.size(),    style,
                                option.widget};
    if (!(conditions == m_conditions)) {
      m_tailles.clear();
      m_conditions = conditions;
    }
    const QIcon icone = decoration.value<QIcon>();
    const Mesure mesure{roles[0].data().toString(), roles[1].data().isValid(),
                        icone.isNull() ? QSize() : icone.actualSize(option.decorationSize)};
    if (const auto connue = m_tailles.constFind(mesure); connue != m_tailles.constEnd())
      return *connue;
    const QSize taille = QStyledItemDelegate::sizeHint(option, index);
    m_tailles.insert(mesure, taille);
    return taille;
  }

 private:
  // What a row's width follows from.
  struct Mesure {
    QString texte;
    bool case_a_cocher = false;
    QSize icone;  // invalid: no swatch
    bool operator==(const Mesure&) const = default;
    friend size_t qHash(const Mesure& m, size_t graine) {
      return qHashMulti(graine, m.texte, m.case_a_cocher, m.icone.width(), m.icone.height());
    }
  };
  // What the measures hold for: the view's options and style.
  struct Conditions {
    QFont police;
    QSize taille_icone;
    QStyleOptionViewItem::Position position_icone = QStyleOptionViewItem::Left;
    Qt::Alignment alignement_icone;
    Qt::Alignment alignement_texte;
    Qt::TextElideMode elision = Qt::ElideRight;
    QStyleOptionViewItem::ViewItemFeatures options;
    Qt::LayoutDirection sens = Qt::LeftToRight;
    QSize cadre;  // the row's rectangle, where the text wraps
    const QStyle* style = nullptr;
    const QWidget* vue = nullptr;
    bool operator==(const Conditions&) const = default;
  };
  mutable Conditions m_conditions;
  mutable QHash<Mesure, QSize> m_tailles;
};

// The last fit of the columns of a styles list (ajuster_colonnes_liste_styles).
struct Ajustement {
  struct Etat {
    std::array<int, 3> largeurs{};
    int defilement_vertical = 0;
    int defilement_horizontal = 0;
    QSize fenetre;
    QFont police;
    bool operator==(const Etat&) const = default;
  };
  QPointer<QTreeWidget> liste;
  // A row, the header or the model changed since the fit.
  bool modifiee = true;
  Etat etat;
};

Ajustement& ajustement() {
  static Ajustement a;
  return a;
}

Ajustement::Etat etat_ajustement(QTreeWidget* liste) {
  Ajustement::Etat e;
  for (int colonne = 0; colonne < 3; ++colonne)
    e.largeurs[static_cast<std::size_t>(colonne)] = liste->columnWidth(colonne);
  e.defilement_vertical = liste->verticalScrollBar()->value();
  e.defilement_horizontal = liste->horizontalScrollBar()->value();
  e.fenetre = liste->viewport()->size();
  e.police = liste->font();
  return e;
}

// Any change of the list's model asks for a new fit.
void suivre_modele(QTreeWidget* liste) {
  Ajustement& a = ajustement();
  a.liste = liste;
  a.modifiee = true;
  QAbstractItemModel* modele = liste->model();
  const auto marquer = [] { ajustement().modifiee = true; };
  QObject::connect(modele, &QAbstractItemModel::dataChanged, liste, marquer);
  QObject::connect(modele, &QAbstractItemModel::headerDataChanged, liste, marquer);
  QObject::connect(modele, &QAbstractItemModel::rowsInserted, liste, marquer);
  QObject::connect(modele, &QAbstractItemModel::rowsRemoved, liste, marquer);
  QObject::connect(modele, &QAbstractItemModel::rowsMoved, liste, marquer);
  QObject::connect(modele, &QAbstractItemModel::columnsInserted, liste, marquer);
  QObject::connect(modele, &QAbstractItemModel::columnsRemoved, liste, marquer);
  QObject::connect(modele, &QAbstractItemModel::modelReset, liste, marquer);
  QObject::connect(modele, &QAbstractItemModel::layoutChanged, liste, marquer);
}

}  // namespace

QTreeWidget* creer_liste_styles(QWidget* parent) {
  auto* liste = new QTreeWidget(parent);
  liste->setObjectName(QStringLiteral("ListView1"));
  liste->setColumnCount(3);
  liste->setHeaderLabels({QString(), QString(), QString()});
  liste->setRootIsDecorated(false);
  liste->setItemsExpandable(false);
  liste->setUniformRowHeights(true);
  liste->setSelectionMode(QAbstractItemView::SingleSelection);
  liste->setSelectionBehavior(QAbstractItemView::SelectRows);
  liste->setEditTriggers(QAbstractItemView::NoEditTriggers);
  liste->setIconSize(QSize(taille_pastille, taille_pastille));
  liste->setAllColumnsShowFocus(true);
  liste->header()->setStretchLastSection(false);
  liste->header()->setSectionsMovable(false);
  liste->setSortingEnabled(false);
  liste->setItemDelegate(new MesureLignes(liste));
  etat_vues().cases_a_cocher_bloquees = 0;
  return liste;
}

QString cle_ligne(const QTreeWidgetItem* ligne) {
  return ligne ? ligne->data(0, role_cle_ligne).toString() : QString();
}

QString tag_ligne(const QTreeWidgetItem* ligne) {
  return ligne ? ligne->data(0, role_tag_ligne).toString() : QString();
}

bool ligne_cochee(const QTreeWidgetItem* ligne) {
  if (!ligne) return false;
  EtatVues& vues = etat_vues();
  if (vues.cases_a_cocher_bloquees == -1) {
    const std::optional<std::int32_t> index = index_element(vues, cle_ligne(ligne).toStdString());
    return index && vues.tableau_elements[static_cast<std::size_t>(*index)].element_coche != 0;
  }
  return ligne->checkState(0) == Qt::Checked;
}

void cocher_ligne(QTreeWidgetItem* ligne, bool cochee) {
  if (!ligne || etat_vues().cases_a_cocher_bloquees == -1) return;
  ligne->setCheckState(0, cochee ? Qt::Checked : Qt::Unchecked);
}

void montrer_case_ligne(QTreeWidgetItem* ligne, bool montrer) {
  if (!ligne) return;
  if (montrer) {
    ligne->setFlags(ligne->flags() | Qt::ItemIsUserCheckable);
    // The boxes come back with the elements' states.
    EtatVues& vues = etat_vues();
    const std::optional<std::int32_t> index = index_element(vues, cle_ligne(ligne).toStdString());
    const bool cochee =
        index && vues.tableau_elements[static_cast<std::size_t>(*index)].element_coche != 0;
    ligne->setCheckState(0, cochee ? Qt::Checked : Qt::Unchecked);
  } else {
    ligne->setFlags(ligne->flags() & ~Qt::ItemIsUserCheckable);
    ligne->setData(0, Qt::CheckStateRole, QVariant());
  }
}

std::int16_t preparer_images_liste_styles() {
  ImagesListeStyles& i = images();
  i.cles.clear();
  if (!i.icones.isEmpty()) i.precedentes = std::move(i.icones);
  i.icones.clear();
  ajouter_image(QStringLiteral("dummy"), QColor(Qt::transparent));
  return -1;
}

QStringList cles_images_liste_styles() { return images().cles; }

QIcon image_liste_styles(const QString& cle) { return images().icones.value(cle); }

void ecrire_entetes_liste_styles() {
  QTreeWidget* liste = liste_styles();
  if (!liste) return;
  const std::array<QString, 3> entetes =
      entetes_liste_styles(etat_vues(), etat_principal().mode_travail);
  liste->setHeaderLabels({entetes[0], entetes[1], entetes[2]});
}

bool remplir_liste_styles(std::int16_t genre) {
  EtatVues& vues = etat_vues();
  const std::int16_t mode = etat_principal().mode_travail;
  QTreeWidget* liste = liste_styles();

  if (liste) {
    // Local mode shows the rows sorted by name; the global modes keep the
    // volume order of the order table.
    liste->setSortingEnabled(false);
    if (mode != mode::local)
      liste->header()->setSortIndicator(liste->header()->sortIndicatorSection(),
                                        Qt::DescendingOrder);
    ecrire_entetes_liste_styles();
  }
  preparer_images_liste_styles();
  ajouter_image(QStringLiteral("white"), QColor(255, 255, 255));

  const std::vector<ligne_liste_styles> lignes = lignes_liste_styles(
      vues, etat_styles().dico_styles, etat_styles().volume_total, mode, genre,
      preferences().couleur_survol.toStdString(), separateur_decimal_utilisateur());

  if (liste) {
    const bool avec_pastille = mode == mode::liste || mode == mode::local || mode == mode::survol;
    const bool cases = vues.cases_a_cocher_bloquees != -1;
    const int nombre = static_cast<int>(lignes.size());
    preparer_lignes(liste, nombre);
    for (int n = 0; n < nombre; ++n)
      ecrire_ligne(liste->topLevelItem(n), lignes[static_cast<std::size_t>(n)], cases,
                   avec_pastille);
    if (mode == mode::local) {
      liste->header()->setSortIndicator(1, Qt::AscendingOrder);
      liste->setSortingEnabled(true);
    }
  }

  ajuster_colonnes_liste_styles();
  relever_elements_coches();
  return !lignes.empty();
}

void ajuster_colonnes_liste_styles() {
  QTreeWidget* liste = liste_styles();
  if (!liste) return;
  // The widths follow from the rows, the header, the font and the rows in
  // view: while none of these changed since the last fit, and the widths are
  // still the ones it gave, a new fit would give them again.
  Ajustement& a = ajustement();
  const Ajustement::Etat etat = etat_ajustement(liste);
  if (a.liste == liste && !a.modifiee && a.etat == etat) return;
  if (a.liste != liste) suivre_modele(liste);
  for (int colonne = 0; colonne < 3; ++colonne) liste->resizeColumnToContents(colonne);
  a.etat = etat_ajustement(liste);
  a.modifiee = false;
}

void reinitialiser_liste_styles_locale() {
  EtatVues& vues = etat_vues();
  vider_dico_elements(vues);
  construire_elements(vues, etat_styles().dico_styles, genre_elements::local);
  trier_elements_par_volume(vues);

  if (FenetrePrincipale* fenetre = menu_general()) {
    ControlesMenuGeneral& c = fenetre->controles();
    for (QAction* item : c.mnuST_o1) {
      if (!item) continue;
      item->setChecked(false);
      item->setEnabled(false);
    }
    if (c.mnuST_o1[0]) {
      c.mnuST_o1[0]->setChecked(true);
      c.mnuST_o1[0]->setEnabled(true);
    }
  }
  FenetresOutils& f = fenetres_outils();
  for (int n : {7, 6, 0})
    if (QAction* bouton = bouton_barre(f.styles.Toolbar2[n], 1)) bouton->setEnabled(true);
  if (QAction* bouton = bouton_barre(f.styles.Toolbar2[0], 1)) bouton->setChecked(true);
  if (f.styles.Toolbar2[0]) f.styles.Toolbar2[0]->update();

  vues.resultat_regroupement = remplir_liste_styles(genre_remplissage::local) ? -1 : 0;

  const QString cle = selectionner_element_courant();
  if (services_vues().afficher_element) services_vues().afficher_element(cle);

  if (const std::optional<std::int32_t> index = index_element(vues, cle.toStdString())) {
    const std::string premier = premier_style_element(
        vues.tableau_elements[static_cast<std::size_t>(*index)].styles_element);
    vues.classe_a_appliquer = premier.empty() ? std::string() : premier.substr(1);
  }
  if (etat_principal().mode_travail == mode::local) marquer_elements_presents_page();
  montrer_element_selectionne();
}

void marquer_elements_presents_page() {
  QTreeWidget* liste = liste_styles();
  if (!liste) return;
  const EtatPages& pages = etat_pages();
  const auto page = pages.dico_pages.find(etat_principal().page_courante.toStdString());
  if (page == pages.dico_pages.end() || page->second < 0 || page->second >= pages.nombre_pages())
    return;
  const std::string& styles_de_page =
      pages.tableau_pages[static_cast<std::size_t>(page->second)].styles_de_page;

  EtatVues& vues = etat_vues();
  for (int n = 0; n < liste->topLevelItemCount(); ++n) {
    QTreeWidgetItem* ligne = liste->topLevelItem(n);
    const std::optional<std::int32_t> index = index_element(vues, cle_ligne(ligne).toStdString());
    if (!index) continue;
    const fiche_element& e = vues.tableau_elements[static_cast<std::size_t>(*index)];
    if (element_present_page(e.styles_element, styles_de_page))
      poser_pastille(ligne, en_qstring(e.couleur_element), couleur_pastille(e.couleur_element));
    else
      poser_pastille(ligne, QStringLiteral("white"), QColor(255, 255, 255));
    ligne->setText(0, QString());
  }
  fond_blanc(liste);
}

void fond_blanc(QTreeWidget* liste) {
  QPalette palette = liste->palette();
  palette.setColor(QPalette::Base, Qt::white);
  liste->setPalette(palette);
}

}  // namespace cassora
