// The style inspector page: the small HTML page that the styles window's
// browser shows for one style (Global Hover: the hovered style) or for the
// styles of one element (the selected row of the styles list).
//
// The page shows each style's name in its own formatting, its share of the
// text volume, its properties and, for a link style, a table of its four link
// states. On the element page of the two global modes that table carries five
// radio inputs (name R1): first the all-states radio, whose id is "a" followed
// by the style's key, then one per state (Link, Active, Hover, Visited). The
// one checked says which link state the edit panel shows and edits.
//
// The texts here are built whole, lines ended by CR LF, in UTF-8 (the page
// declares it): style values show their own characters (CSS escapes read,
// see texte_valeur_css); interface texts come in already encoded by the
// caller. The page is then written over the scratch file `ca7.htm` of the
// work folder (`ecrire_fichier_inspecteur`) and the browser is sent to it.
//
// No value can become markup or code: in the HTML every value is escaped
// ("&", "<", ">", quotes) and every attribute value is quoted; in the style
// block a value is written as in the sheet (ecrire_valeur_css) with "<" and
// ">" escaped, so it ends neither its declaration, its rule nor the block.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "styles/style.h"

namespace cassora {

// What the writers read besides the styles.
struct ContextePageInspecteur {
  // The style-sheet folder name (the page links nom_dossier_css/cassora.css).
  std::string nom_dossier_css = "CSScassora";
  // The page's background (preference, "#" and six hex digits).
  std::string couleur_fond = "#EEEDF3";
  // String-table texts, in UTF-8 as the page is: 463 ("Volume" and blanks),
  // 470 ("No Hover Style"), 105 ("x4").
  std::string texte_volume;
  std::string texte_aucun_survol;
  std::string texte_x4;
  // A volume, as text, to its plain share of the total volume in per cent,
  // without " %" (formater_pourcentage_volume). Empty: the volume text itself.
  std::function<std::string(const std::string& volume)> part_volume;
  // The style of a key with its dot; empty: trouver_style. A key that gives
  // nothing is written as an empty style record.
  std::function<ref_style(std::string_view cle)> trouver;
};

// The form shown when Global Hover has no hovered style. It has no link to
// the style sheet.
std::string page_aucun_style_survole(const ContextePageInspecteur& ctx);

// The page of one style: name, share, and its property rows (text style) or
// its link-state table without radios (link style).
std::string page_style(const style& s, const ContextePageInspecteur& ctx);

// The page of one element, given its style names without their dot.
// `critere`: the grouping criterion of the mode (1 to 5; 0 for a mode without
// one, so that no criterion-dependent part is written). `avec_radios`: the
// link-state table of a final link style carries the radios (the two global
// modes), else not (Local mode).
std::string page_element(const std::vector<std::string>& noms, std::int16_t critere,
                         bool avec_radios, const ContextePageInspecteur& ctx);

// The text of a number as the shares read it: at most 15 significant digits,
// a point as separator, exponent form ("1.2345E-05") below 0.0001.
std::string texte_nombre_general(double nombre);

// Replaces the page file with the text; false when it cannot be written (the
// file then keeps what it held, or is missing).
bool ecrire_fichier_inspecteur(const QString& chemin, const std::string& texte);

}  // namespace cassora
