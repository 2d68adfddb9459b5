// The style sheet writer: turns the style registry into the program's style
// sheet "cassora.css", one CSS rule per line, CRLF line ends, no header.
//
// Two forms:
//   preview (apercu)  written into the work folder's style-sheet folder at
//                     the end of an analysis and after every change to the
//                     styles; every used style gets complete rules under its
//                     own class name, then the base rule and the badge rules.
//   final (finale)    written once at save into the output folder's style-
//                     sheet folder; the main style's rule is complete, every
//                     other rule carries only what differs from it, siblings
//                     get no rule, a renamed style's rule takes its interface
//                     name (lower-cased), then the badge rules.
//
// Around the file the writer keeps the registry's bookkeeping up to date:
// empty interface names filled, noms_interface, volume_total and the
// signature index rebuilt, then the family markers and the fonts-by-style
// table. The preview form also chooses the main style first. The final form
// chooses nothing: it keeps the main style the save works with (the last
// preview write's choice, moved to its master by associer_freres_au_maitre),
// so that the body rule and the pages' unwrapped runs describe one style.
//
// The file is replaced atomically (QSaveFile): a failed write leaves the
// former sheet as it was and is reported to the caller.
#pragma once

#include <QString>
#include <functional>
#include <string>
#include <string_view>

namespace cassora {

struct EtatStyles;
struct EtatFamilles;

// The two forms of the sheet.
enum class FormeFeuille : int {
  apercu = 0,  // preview form, in the work folder
  finale = 1,  // final form, in the output folder at save
};

// Outcome of a sheet write or rewrite.
struct ResultatEcriture {
  bool reussi = false;
  QString chemin;  // the sheet's path
  QString erreur;  // why the write failed; empty on success
  explicit operator bool() const noexcept { return reussi; }
};

// The sheet's path: the folder, the style-sheet folder (string-table text
// 107, "CSScassora" in every language), "cassora.css".
QString chemin_feuille_de_style(const QString& dossier,
                                const QString& nom_dossier_css = QStringLiteral("CSScassora"));

// The base rule of the preview form (two blanks before the brace).
inline constexpr std::string_view regle_base_apercu =
    "body,td,th,caption,h1,h2,h3,h4,h5,h6,ins,address,dfn,cite,em,strong,big,small,pre,samp,"
    "kbd,tt,code,listing,var  {font-size: 1em}";
// The badge rules, last in both forms.
inline constexpr std::string_view regle_badge =
    "#cassora {text-align: center; margin: 1em 0; line-height: 15px; height: 15px;}";
inline constexpr std::string_view regle_badge_image = "#cassora img {border: 0;}";

// A stored value in the form written into the sheet: printable ASCII passes
// unchanged; every other character, and those that would end a declaration,
// a rule or a line ("{", "}", ";", control characters), is written as a CSS
// escape of six hex digits ("\0000e9"), so that the sheet reads the same
// whatever the charset of the pages that link it. A value can neither open a
// comment ("/" before "*" is escaped) nor leave a string open (a quote that
// the value does not close is escaped), and a backslash stays only where it
// escapes a character that stays. Stored values hold their non-ASCII
// characters as escapes already; a raw byte is read as UTF-8 when the value
// is valid UTF-8, else as windows-1252.
std::string ecrire_valeur_css(std::string_view valeur);
// The same, added at the end of `sortie`.
void ajouter_valeur_css(std::string& sortie, std::string_view valeur);

// Steps of a write that need no file: for the preview form, the main-style
// choice; then the bookkeeping of every used style (interface names,
// noms_interface, volume_total, dico_signatures) and the sheet's text.
// The family markers and the fonts-by-style table are not rebuilt here.
std::string composer_feuille_de_style(EtatStyles& styles, EtatFamilles& familles,
                                      FormeFeuille mode_ecriture);

// Writes the sheet of the form into `dossier_cible` (the work folder for the
// preview form, the output folder for the final form), inside its style-
// sheet folder, which must exist; then rebuilds the family markers and the
// fonts-by-style table. A file that cannot be opened changes nothing; a
// write that fails later leaves the former file in place, the registry's
// bookkeeping done.
//
// The file's writing and the rebuilding after it touch nothing in common:
// given `en_meme_temps`, which runs two pieces of work and returns once both
// are done (at the same time when it can), they are done through it.
using EnMemeTemps = std::function<void(const std::function<void()>&, const std::function<void()>&)>;
ResultatEcriture ecrire_feuille_de_style(
    EtatStyles& styles, EtatFamilles& familles, FormeFeuille mode_ecriture,
    const QString& dossier_cible, const QString& nom_dossier_css = QStringLiteral("CSScassora"),
    const EnMemeTemps& en_meme_temps = {});

// Replaces the file with the text atomically, keeping its permissions
// (shared by the writer and the body rule rewrite). Not synced: the sheets
// live in the work folder and in a save's staging folder, which the save
// syncs once before its swap.
ResultatEcriture remplacer_fichier(const QString& chemin, std::string_view texte);

}  // namespace cassora
