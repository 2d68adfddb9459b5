// The preferences store: the user's settings and the window records.
//
// Both live in the settings value "05" (see registre.h): seven preference
// fields, then the thirteen window record texts, every field followed by "__":
//
//   #EEEDF3__#FCFDA6__1__1__1__5000__1033__s1*11220*15480*-60*-60*0*0*1*0*0*0__...
//
// The value is read and checked as a whole: one inconsistency discards all of
// it, and the defaults are put in place and written back (the interface
// language read before the fault stays). While the program runs the settings
// live in `preferences()` and `langue_interface` (textes.h), the placements in
// `etat_fenetres()` (fiches_fenetres.h); `sauver_preferences` writes them all
// again, with the live placement of every visible registered window.
#pragma once

#include <QString>
#include <cstdint>

namespace cassora {

struct Preferences {
  // Background of the style inspector page, "#" and six hex digits.
  QString couleur_fond_inspecteur = QStringLiteral("#EEEDF3");
  // Highlight of the element under the mouse in Global Hover mode.
  QString couleur_survol = QStringLiteral("#FCFDA6");
  // Keep the badge link in written pages.
  bool lien_badge_autorise = true;
  // Reserved field of the stored value: no meaning here, written back as read.
  bool valeur_reservee = true;
  // XHTML conversion preselected in the processing window.
  bool convertir_xhtml_defaut = true;
  // Text-element limit of a page for the live functions: 0 (none) or
  // 1000 to 10000 in steps of 1000.
  std::int32_t limite_balises_texte = 5000;
};

// The preferences in force.
Preferences& preferences();

// Loads value "05" into the preferences, `langue_interface` and the window
// records; true when the whole value is valid. A failed load may leave some
// preferences and records half set: `preferences_par_defaut` follows it.
bool lire_preferences();

// Puts every default in place (the interface language excepted) and writes
// value "05".
void preferences_par_defaut();

// Reads the preferences, or puts and writes the defaults when that fails.
void charger_preferences();

// Writes value "05" from the preferences, the records and the live placement
// of the visible registered windows (taken live first, in index order, then
// the retained texts of the others). Does nothing before the preferences were
// loaded once, so a save can never store an incomplete value.
void sauver_preferences();

// Windows language identifier of an interface language (1036, 1033, 1031,
// 1040, 1034) and back; an unknown identifier gives English.
QString identifiant_langue(std::int16_t langue);
std::int16_t langue_de_identifiant(QStringView identifiant);

}  // namespace cassora
