// The program's settings store: one folder, one file per named value.
//
// The settings live in the folder `$XDG_CONFIG_HOME/cassora` (by default
// `~/.config/cassora`). Each value ("05" the preferences, "06" the font-family
// lists) is a file of that name holding the value's text in UTF-8, exactly as
// written, with nothing added. The program never creates the folder: the
// set-up creates it, as an installer would. Without it every read gives the
// empty text and every write is dropped, silently.
//
// A value is replaced atomically (written to a temporary file in the same
// folder, then renamed over the old one), so a crash during a write leaves
// either the old value or the new one, never half of it.
#pragma once

#include <QString>

namespace cassora {

// Names of the stored values.
inline constexpr char valeur_preferences[] = "05";     // preferences and window records
inline constexpr char valeur_listes_polices[] = "06";  // the user's font-family lists

// The settings folder, read from XDG_CONFIG_HOME at each call (a relative
// XDG_CONFIG_HOME is ignored, as the XDG rules say).
QString dossier_registre();

// Replaces the value `nom` by `valeur`. Nothing is written (and false is
// returned) when the settings folder is missing, the name is not a plain file
// name, or the write fails; callers need not look at the result.
bool ecrire_valeur_registre(const QString& nom, const QString& valeur);

// The text of value `nom`; the empty text when the folder or the value is
// missing, unreadable, or implausibly large for a settings value.
QString lire_valeur_registre(const QString& nom);

}  // namespace cassora
