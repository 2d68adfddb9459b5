// Standardising the styles: one chosen value per property on every used
// style, in one undoable step. The window-free half of the standardise
// dialog (editors/uniformiser.h).
//
// The dialog works on eleven value texts, one per property and kind of style
// (the `etiquette_*` indexes below). "-" means: leave the property as each
// style has it; any other text, the empty text included, is set. Only used
// styles (VOLUMEOCTETS > 0) are read and changed; a style keeps its key, its
// place in the registry and every property not chosen.
//
// A link style's CUMULGISC holds 16 values, each followed by "**": 0-2 the
// weight, style and decoration of :link, 3-5 of :active, 6-8 of :hover,
// 9-11 of :visited; 12 the colour of :active, 13 :hover, 14 :link,
// 15 :visited. The Link values are set on all four states; a link style's own
// COULEUR, GRAS, ITALIQUE and SOULIGNE are never changed.
//
// Every standardisation keeps a snapshot of every style before and after it
// (etat_annulation().instantanes_avant / _apres), which undo and redo restore.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "editors/core/annulation.h"
#include "editors/core/valeurs_panneau.h"
#include "styles/style.h"

namespace cassora {

// Indexes of the value texts (the dialog's labels Label1(0) to Label1(10)).
namespace etiquette {
inline constexpr int couleur_texte = 0;     // text styles: COULEUR
inline constexpr int fond = 1;              // both kinds: COULEUR_BG
inline constexpr int police = 2;            // both kinds: POLICE
inline constexpr int taille = 3;            // both kinds: T640
inline constexpr int gras_texte = 4;        // text styles: GRAS
inline constexpr int italique_texte = 5;    // text styles: ITALIQUE
inline constexpr int decoration_texte = 6;  // text styles: SOULIGNE
inline constexpr int couleur_lien = 7;      // link styles: entries 12-15
inline constexpr int gras_lien = 8;         // link styles: entries 0, 3, 6, 9
inline constexpr int italique_lien = 9;     // link styles: entries 1, 4, 7, 10
inline constexpr int decoration_lien = 10;  // link styles: entries 2, 5, 8, 11
}  // namespace etiquette

inline constexpr int nombre_etiquettes_fusion = 11;
// The value text of a property left as each style has it.
inline constexpr std::string_view valeur_non_commune = "-";

using EtiquettesFusion = std::array<std::string, nombre_etiquettes_fusion>;

// The snapshot text of a style: T640, COULEUR, COULEUR_BG, GRAS, ITALIQUE,
// SOULIGNE, POLICE, CUMULGISC joined by "$".
std::string ajoute_string(const style& s);

// The value every used style shares for each property, or "-" where they
// differ. Exact comparisons. A kind of style with no used style gives the
// empty text for its own properties.
EtiquettesFusion analyser_caracteres_communs();

// True when at least one value text is not "-".
bool fusion_choisie(const EtiquettesFusion& etiquettes);

// Sets the chosen values on every used style, recording the snapshots of
// every style in a new slot of both snapshot arrays. Returns the slot number
// (1 after a reset), or 0 when nothing is chosen or every used style already
// has the chosen values (then nothing changes and no slot is taken).
std::int32_t fusion_partielle_styles(const EtiquettesFusion& etiquettes);

// The undo entry of the standardisation that used snapshot slot `emplacement`.
fiche_annulation fiche_annulation_fusion(std::int32_t emplacement, std::string action,
                                         std::string page, std::int16_t critere,
                                         std::string etiquette_ligne);

// The standardise dialog's size and decoration pickers use the edit panel's
// rules (editors/core/valeurs_panneau.h): the named sizes and units, the
// number check and normaliser, the decoration words and
// coder_attribut_underline. Only the reading of a value into the boxes is
// the dialog's own.
namespace valeurs_fusion {

// The boxes a decoration value ticks: "none" when it holds "none", then each
// word it holds (ASCII case ignored) ticked with "none" cleared, so a word
// wins over "none" here (the edit panel's cases_de_decoration lets "none"
// win).
std::array<bool, 5> cases_depuis_decoration(std::string_view valeur);

}  // namespace valeurs_fusion

}  // namespace cassora
