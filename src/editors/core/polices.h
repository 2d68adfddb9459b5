// The font-family values that every font chooser offers, and the user's own
// font-family lists stored between runs.
//
// Three kinds of value, each in a table of tables_polices()
// (styles/tables_voisines.h), key and item the same lower-case text in the
// form a style's POLICE holds (normaliser_police):
//   installed  the families installed on the machine, in enumeration order;
//   lists      the user's font-family lists ("arial,helvetica,sans-serif"),
//              stored as settings value "06";
//   unknown    families the site's used styles name that neither of the two
//              others knows (collected by the edit panel's set-up).
// The fourth table, family -> styles using it, is rebuilt by the style sheet
// writer (construire_dico_polices_styles).
//
// Settings value "06": every list followed by "__", in table order; the
// empty table is the empty text. Text after the last "__" is no list.
//
// The installed families are read by the windows (the font database is not
// widget-free) and handed in here as names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cassora {

// True when the text holds a ",".
bool contient_virgule(std::string_view texte);

// Empties the installed, list and unknown tables, takes the installed
// families from `familles_installees` (lower-case names in enumeration order)
// and reads the stored lists. Run at the start of every analysis run.
void charger_listes_polices(const std::vector<std::string>& familles_installees);

// Adds each name, normalised, to the installed table unless it is there.
void ajouter_polices_installees(const std::vector<std::string>& familles_installees);

// The lists of a stored "06" text: each piece before a "__", normalised and
// lower-cased, kept when it holds a ",", each once, in order.
std::vector<std::string> decouper_listes_polices(std::string_view texte);
// The stored text of the list table: each list followed by "__".
std::string joindre_listes_polices();

// Reads value "06" into the list table (added after what it holds).
void lire_listes_polices();
// Writes the list table as value "06"; a missing settings folder drops it.
void enregistrer_listes_polices();

// What a font chooser of the edit panel or of the standardise dialog offers,
// in the order of adding: installed, unknown, then the lists. A value in two
// tables comes twice.
std::vector<std::string> valeurs_polices_choix();

// ---- The composer's changes to the tables ----------------------------------

// Adds a list (lower-cased) to the list table unless it is a key already.
void ajouter_liste_polices(std::string_view liste);
// Removes a list from the list table.
void retirer_liste_polices(std::string_view liste);
// True when styles use the list (a key of the family -> styles table).
bool liste_polices_utilisee(std::string_view liste);
// An edited list that styles use takes its new text: its styles get POLICE =
// `nouvelle` (keys no longer in the registry skipped), the family -> styles
// entry moves to the new text, and when it was the edit panel's current
// family that family follows and is marked renamed. Nothing when `ancienne`
// is not in use.
void renommer_liste_polices(const std::string& ancienne, const std::string& nouvelle);

}  // namespace cassora
