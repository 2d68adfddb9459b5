// Families of identical styles, and the main style.
//
// Styles whose formatting is identical form a family: the member with the
// largest volume is the master, the others are its siblings. Every style
// sheet write ends with a family rebuild that gives each member a family
// marker (STYLEFREREPERE); at save the markers give the sibling -> master
// map, so that saved pages name a sibling's runs by the master's class and
// the final sheet writes no rule for siblings.
//
// The main style stands for the body text: the used, non-link style that
// carries the most text, a family counting with its whole volume. Its rule
// becomes the body rule at save, its runs are saved without a class, and the
// interface name ".MainStyle" follows it from style to style.
//
// Family marker form: four fields, each followed by "**":
//   kind ("M" master, "S" sibling) ** master's NOM ** family volume ** family
//   interface name **
// e.g. "M**.style2**1520**.style2**". The empty text: no family.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "styles/dictionnaire.h"
#include "styles/style.h"

namespace cassora {

// The kind of a family member, as a marker gives it.
enum class GenreFamille : std::int16_t {
  aucune = 0,  // no family (empty marker)
  maitre = 1,  // the family's master
  frere = 2,   // a sibling: its runs are saved under the master's class
};

// One family marker, parsed.
struct fiche_famille {
  GenreFamille genre_famille = GenreFamille::aucune;
  std::string style_maitre;           // the master's NOM, with its dot
  std::string volume_famille;         // the family's total volume, as the marker writes it
  std::string nom_interface_famille;  // the family's interface name
  bool operator==(const fiche_famille&) const = default;
};

// State of the families and the sibling map (a member of the project value).
struct EtatFamilles {
  // The last marker parsed by the family operations (and by the views, which
  // parse a style's marker here and read it at once); carries nothing from
  // one operation to the next.
  fiche_famille repere_famille;
  // Number of distinct formattings (family keys) among the used styles,
  // counted at each family rebuild; the summary report row shows it and an
  // analysis that leaves it at 0 ends the project.
  std::size_t nombre_styles_distincts = 0;
  // Sibling's NOM without its dot -> master's NOM without its dot; filled at
  // save only, read by the save-time page rewrite.
  dictionnaire<std::string> dico_styles_freres;
  bool operator==(const EtatFamilles&) const = default;
};

// The main style's interface name.
inline constexpr std::string_view nom_style_principal = ".MainStyle";

// The family key: T640, POLICE, CUMULGISC, GRAS, ITALIQUE, SOULIGNE, COULEUR,
// COULEUR_BG joined without separators, lower-cased (the link states come
// third here, unlike the formatting signature).
std::string cle_famille(const style& s);

// Parses a family marker. An empty text is no family; otherwise the kind is
// master exactly when the first field is "M", sibling for any other first
// field. No side effect.
fiche_famille lire_famille_style(std::string_view texte);

// Parses the style's marker into repere_famille and answers it.
const fiche_famille& lire_repere_famille(EtatFamilles& familles, const style& s);

// True when the texts differ (exact, case-sensitive comparison).
bool textes_differents(std::string_view a, std::string_view b) noexcept;

// Marks one family: `liste` holds the members' NOMs, each followed by "**",
// in registry order. The first member with the strictly largest volume is
// the master (the first member when none has a volume); the family
// interface name is the first own interface name met, a new master's own
// name replacing it, else the master's interface name. Each member then gets
// its marker and moves to the end of dico_styles, in the list's order.
// A name that is not registered is passed over.
void marquer_famille_styles(EtatStyles& styles, std::string_view liste);

// Rebuilds every family marker, nombre_styles_distincts and the order of
// family members in dico_styles: styles of no family keep their relative
// order first, then the families follow in the order of the position of
// each family's last member, each family's members in their former order.
// Called by the style sheet writer after each write.
void regrouper_familles_styles(EtatStyles& styles, EtatFamilles& familles);

// Chooses the main style among the used non-link styles without a text
// decoration or a background (the body rule could not carry those): the strictly
// largest weight wins (a family member weighs its family's volume and gives
// its master's key), ties going to the first in registry order. When the
// former holder of ".MainStyle" is not the new main style, the name moves to
// the new one (the former holder takes its NOM back). When no used non-link
// style is left, cle_style_principal is cleared.
void choisir_style_principal(EtatStyles& styles, EtatFamilles& familles);

// At save: fills dico_styles_freres from the markers (sibling -> master,
// without dots) and replaces a sibling main style by its master.
void associer_freres_au_maitre(EtatStyles& styles, EtatFamilles& familles);

}  // namespace cassora
