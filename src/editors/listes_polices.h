// The font choosers' windows side: reading the installed families, filling
// the font-family lists of the edit panel, of the standardise dialog and of
// the font-list composer, and the registration of the font tools' services.
//
// The tables themselves and their rules are in editors/core/polices.h.
#pragma once

#include <string>
#include <vector>

class QTreeWidget;

namespace cassora {

// The installed families from the font database, lower case, in its order.
std::vector<std::string> enumerer_familles_installees();

// Empties the font tables, reads the installed families and the stored lists
// (the start of every analysis run).
void recharger_listes_polices();

// Refills the edit panel's font-family list ListView3(0), sorted, and its
// combo Combo1(0), in the order of adding. Nothing when the panel is absent.
void remplir_polices_panneau();

// Adds the chooser values to the standardise dialog's value list, then sorts
// it; the list is not emptied first.
void remplir_polices_uniformiser(QTreeWidget* liste);

// The composer's lists: the installed families into `polices_simples`, the
// stored lists into `listes_composees`, in table order.
void remplir_polices_composeur(QTreeWidget* polices_simples, QTreeWidget* listes_composees);

// Fills the services of the font lists, the standardise dialog and the
// font-list composer (services_editeurs, services_fenetre_principale,
// services_page). Call once at start.
void inscrire_services_polices();

}  // namespace cassora
