// The styles list `ListView1` of the styles window: one row per element, with
// a check box (the element highlighted in the preview), a colour swatch and
// two text columns (views/core/lignes_liste_styles.h says what they hold).
//
// The list is a QTreeWidget in report view; the styles window creates it with
// `creer_liste_styles` and registers it (fenetres_outils().styles.ListView1).
// A row's Key and Tag are item data of column 0 (services_vues.h roles); its
// swatch key under `role_icone_ligne`.
//
// Swatches: the list's small-icon images are kept under text keys, in the
// order they were added: "dummy", "white", then one 16 x 16 swatch per
// distinct element colour, made when a row first needs it.
//
// Check boxes: while the shown page is over the text-tag limit the rows carry
// no check box (bloquer_cases_a_cocher, views/rafraichissement.h); a row's
// checked state then reads from its element record.
#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>
#include <Qt>
#include <cstdint>

class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace cassora {

// The swatch key of a row (QString), item data of column 0.
inline constexpr int role_icone_ligne = Qt::UserRole + 3;

// Creates the styles list: three columns with empty headers, check boxes,
// full-row and single selection, no editing, 16 x 16 icons. Check boxes
// start shown (cases_a_cocher_bloquees = 0).
QTreeWidget* creer_liste_styles(QWidget* parent);

// Empties and refills the styles list from the element order table (fill
// kind 1 Global by List, 2 Global Hover, 3 Local); rows come back unchecked.
// True when at least one row was added. Without a styles list the elements
// are still walked (and, in Global Hover, coloured and checked) and the
// answer says whether a row would have been added.
bool remplir_liste_styles(std::int16_t genre);
// The column headers for the working mode and its criterion, in the interface
// language (a fill writes them; a change of language writes them again).
void ecrire_entetes_liste_styles();

// Fits columns 0 to 2 to the wider of their contents and header.
void ajuster_colonnes_liste_styles();

// Rebuilds the styles list for Local mode: elements by style, the list
// filled and sorted by name, the current element selected and shown.
void reinitialiser_liste_styles_locale();

// Local mode: the swatch of a row whose element has no style on the shown
// page becomes the white one; the others keep their colour. Nothing when the
// shown page is not in the page table.
void marquer_elements_presents_page();

// Empties the swatch images and puts back the "dummy" one; always -1.
std::int16_t preparer_images_liste_styles();

// The swatch keys in the order they were added.
QStringList cles_images_liste_styles();
// The swatch under a key; a null icon when there is none.
QIcon image_liste_styles(const QString& cle);

// A row's Key and Tag.
QString cle_ligne(const QTreeWidgetItem* ligne);
QString tag_ligne(const QTreeWidgetItem* ligne);

// Whether a row is checked: its check box, or while the check boxes are
// removed, its element's element_coche.
bool ligne_cochee(const QTreeWidgetItem* ligne);
// Sets a row's check box; while the check boxes are removed only the state
// they will come back with (the element's) counts, so nothing is shown.
void cocher_ligne(QTreeWidgetItem* ligne, bool cochee);
// Shows or removes the check box of a row (removed: no check-box data).
void montrer_case_ligne(QTreeWidgetItem* ligne, bool montrer);

// Gives the list its white background again.
void fond_blanc(QTreeWidget* liste);

}  // namespace cassora
