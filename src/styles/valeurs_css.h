// The CSS value vocabulary: every colour, font family and font size the
// engine gathers goes through one of these normalisers before it is stored,
// so that equal formatting gives equal text (and one style).
//
// Value forms produced here:
//   colour   "#" + six characters, upper case, or "TRANSPARENT"
//   family   lower case; a list's items joined by "," with no blank, an item
//            holding a blank enclosed in double quotes ("times new roman")
//   size     number text + unit, lower case, no blank ("12pt", "0.8em",
//            "80%"), or a size keyword ("x-small" ... "xx-large", "bolder",
//            "lighter")
//
// No normaliser fails: each falls back to a fixed default. The defaults that
// depend on the page being analysed (text colour, font family) are passed in
// by the caller, who holds the page's formatting state.
//
// CSS numbers are read and written with a point as the decimal separator
// whatever the locale (std::from_chars / std::to_chars, never the C locale).
//
// Positions are 0-based byte offsets; "not found" is std::string::npos.
#pragma once

#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "styles/fiches_texte.h"

namespace cassora {

struct EtatValeursCss;

// The CSS units in lookup order. Every unit search walks this list in this
// order and takes the first unit whose first occurrence in the value (ASCII
// case ignored) lies after the value's first character. "em" and "%" are the
// relative units.
inline constexpr std::array<std::string_view, 9> unites_css = {"em", "ex", "px", "pt", "in",
                                                               "mm", "cm", "%",  "pc"};

// Background default, and the fallback of an unknown background colour.
inline constexpr std::string_view couleur_fond_transparente = "TRANSPARENT";

// ---- Colours ---------------------------------------------------------------

// Text colour: "#rrggbb" upper-cased, "#ccc" (three equal characters) widened,
// a colour name looked up, six bare characters given a "#"; anything else
// gives `couleur_defaut` upper-cased (the page's current default text colour).
std::string normaliser_couleur(std::string_view valeur, std::string_view couleur_defaut);

// A colour of a CSS declaration: the forms of `normaliser_couleur`, and the
// functional form "rgb(r, g, b)" (or "rgba" with a full alpha), with
// numbers or percentages, each clamped to 0-255 as browsers do. HTML colour
// attributes do not take the functional form.
std::string normaliser_couleur_css(std::string_view valeur, std::string_view couleur_defaut);

// "#RRGGBB" for an "rgb(...)" value; empty when the value is not one.
std::string lire_couleur_rgb(std::string_view valeur);

// Background colour: the same forms as `normaliser_couleur`, but an unknown
// or unsupported value ("rgb(...)", "inherit") gives "TRANSPARENT", never the
// text colour (text on a background of its own colour would be invisible).
std::string normaliser_couleur_fond(std::string_view valeur);

// Value of a colour name (exact, upper case: "RED"), or empty when the table
// does not know it.
std::string_view chercher_couleur_nommee(std::string_view nom_majuscules) noexcept;

// A colour as red, green and blue, each 0 to 255.
struct fiche_rgb {
  std::int16_t rouge = 0;
  std::int16_t vert = 0;
  std::int16_t bleu = 0;
  bool operator==(const fiche_rgb&) const = default;
};

// RRGGBB (without "#"), case ignored; a character that is not a hexadecimal
// digit, or a missing one, counts 0. Every colour swatch of the program
// (styles list, edit panel, colour picker, options) reads its colour here.
fiche_rgb convertir_hexa_en_rgb(std::string_view texte);

// ---- Font families ---------------------------------------------------------

// Font family or family list in the form above; an empty or badly quoted
// value gives `police_defaut` (the page's current default family). Its
// non-ASCII characters are read in `jeu_caracteres`, the charset of the page
// it comes from (see echapper_caracteres_page), before anything else.
std::string normaliser_police(std::string_view valeur, std::string_view police_defaut,
                              std::string_view jeu_caracteres = {});

// Position of the first "," or ";" in the text; npos when none.
std::size_t premier_separateur_police(std::string_view valeur) noexcept;

// ---- "font:" shorthand -----------------------------------------------------

// Class of one word of a "font:" shorthand, as `classer_mot_font` answers it.
enum class code_mot_font : std::int16_t {
  style_police = 1,              // "italic", "oblique"
  variante = 2,                  // "small-caps"
  graisse = 3,                   // "bold", "100".."900", ...
  taille = 4,                    // a size, possibly "/" line height
  famille = 5,                   // first family word
  suite_famille = 6,             // any further word after it
  variante_et_graisse = 23,      // "normal"/"inherit" where a variant was expected
  style_variante_graisse = 123,  // "normal"/"inherit" where a style was expected
};

// Splits the value of a "font:" declaration into `mots_raccourci_font`
// (replacing it) and sets `etape_raccourci_font` to 1. An empty value gives
// one empty word.
void decouper_raccourci_font(EtatValeursCss& etat, std::string_view valeur);

// Splits off the first word of a shorthand text: a blank ends the word when
// the quotes before it are balanced and the character before it is not ",".
// texte_a = the word, texte_b = the rest (trimmed at the split only).
fiche_deux_textes premier_mot_raccourci(std::string_view texte);

// True when the text holds an even number of quote characters (double
// quotes and apostrophes counted together).
bool guillemets_equilibres(std::string_view texte) noexcept;

// Classifies the next word of the shorthand (words in lower case, in order)
// and moves `etape_raccourci_font` forward.
code_mot_font classer_mot_font(EtatValeursCss& etat, std::string_view mot);

// ---- Sizes -----------------------------------------------------------------

// Value of the "size" attribute of "font" / "basefont" ("1".."7", "+n", "-n")
// in points; anything else gives "12pt".
std::string taille_font_en_points(std::string_view valeur);

// Value of a "font-size" declaration (or the size word of "font:"):
// texte_a = the size ("12pt" for an invalid value), texte_b = an extra
// "line-height:...;" declaration when the value held "/", else empty.
// Sets `unite_relative_vue` when it meets "em" or "%".
fiche_deux_textes normaliser_taille_police(EtatValeursCss& etat, std::string_view valeur);

// Splits a size value: texte_a = number text, texte_b = unit. Keywords give
// their size in points, a value without unit ("12", "pt"), and "%" is turned
// into "em" ("80%" gives ("0.8", "em")).
fiche_deux_textes decouper_taille(std::string_view taille);

// The first "%" or "em" of the text (ASCII case ignored), whichever comes
// first: its position and its unit text; npos and empty when neither.
fiche_position_texte trouver_unite_relative(std::string_view taille);

// True when both sizes split (decouper_taille) into equal number texts and
// equal units: "80%" and "0.8em" are the same, "0.8em" and "0.80em" are not.
bool memes_tailles(std::string_view taille_a, std::string_view taille_b);

// Position of the unit of the value (first unit of `unites_css` occurring
// after the first character) and that unit; npos and empty when none.
fiche_position_texte trouver_unite_css(std::string_view valeur);

// ---- CSS numbers -----------------------------------------------------------

// Reads digits with at most one point ("1.5", ".5", "12"); anything else
// (two points, a sign, a letter, the empty text) gives no value.
std::optional<double> lire_nombre_css(std::string_view texte) noexcept;

// Writes a number rounded to 15 significant digits, point as separator, no
// exponent, no trailing zeros or point, "0" before the point below 1:
// 0.8 -> "0.8", 150.0 -> "150", 2.0 / 3.0 -> "0.666666666666667".
std::string ecrire_nombre_css(double valeur);

// ---- Characters of values ------------------------------------------------
//
// A stored value is ASCII text: a character beyond ASCII is held as a CSS
// escape of its code point, six hex digits ("\005b8b"), as the sheets write
// it. The code points come from the charset of the page the value was read
// from, so equal characters from pages of different charsets give equal
// values, a value means the same in every page and sheet, and a value read
// back from the program's own sheet is already in this form.

// Appends the CSS escape of a code point: a backslash and six hex digits.
void ajouter_echappement_css(std::string& sortie, char32_t point_de_code);

// The characters of bytes in the charset `jeu_caracteres` (a name as pages
// declare it, ASCII case ignored). The Latin-1 names are read as
// windows-1252 and GB2312 as GBK, as browsers read them; an empty or unknown
// name reads the bytes as UTF-8 when they are valid UTF-8, else as
// windows-1252. Bytes the charset cannot read give U+FFFD.
std::u32string caracteres_octets(std::string_view octets, std::string_view jeu_caracteres);

// A value read from a page in `jeu_caracteres`, in the stored form: its
// non-ASCII characters as CSS escapes, everything else unchanged. A value
// of ASCII bytes only comes back as it is.
std::string echapper_caracteres_page(std::string_view valeur, std::string_view jeu_caracteres);

// The text a stored value shows to the user: CSS escapes ("\005b8b", "\3c ")
// read as their characters; any raw non-ASCII bytes read as UTF-8 when
// valid, else as windows-1252.
QString texte_valeur_css(std::string_view valeur);

// A value the user typed, in the stored form: ASCII characters as they are,
// every other character as its CSS escape.
std::string valeur_css_saisie(const QString& texte);

// ---- Shared state ----------------------------------------------------------

// State of the CSS value vocabulary: one shorthand is split and classified at
// a time, on the analysis thread.
struct EtatValeursCss {
  // Which kind of shorthand word is expected next, 1 (style) to 6 (further
  // family words); only moves forward. Set to 1 by decouper_raccourci_font.
  std::int16_t etape_raccourci_font = 1;
  // The words of the last "font:" value split, in order.
  std::vector<std::string> mots_raccourci_font;
  // Set whenever normaliser_taille_police meets a size in "em" or "%"; the
  // style rule reader clears it before a sheet and adjusts relative sizes
  // after it when it is set.
  bool unite_relative_vue = false;
};

}  // namespace cassora
