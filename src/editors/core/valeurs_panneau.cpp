// The values of the style edit panel (see the header).
#include "editors/core/valeurs_panneau.h"

#include <algorithm>

#include "styles/outils_texte.h"
#include "styles/valeurs_css.h"

namespace cassora {

// Rows 0 to 3 give a property code. Any other row gives 0, the decoration row 10 included: its
// value goes out under code_propriete::decoration from the boxes' own handler.
std::int16_t code_de_ligne(int ligne) {
  switch (ligne) {
    case ligne_panneau::famille:
      return code_propriete::police;
    case ligne_panneau::style:
      return code_propriete::style_police;
    case ligne_panneau::graisse:
      return code_propriete::graisse;
    case ligne_panneau::taille:
      return code_propriete::taille;
    default:
      return 0;
  }
}

bool est_taille_nommee(std::string_view valeur) {
  return std::find(tailles_nommees.begin(), tailles_nommees.end(), valeur) !=
         tailles_nommees.end();
}

std::optional<int> valeur_unite(std::string_view unite) {
  for (std::size_t i = 0; i < unites_taille.size(); ++i)
    if (unites_taille[i] == unite) return static_cast<int>(i);
  return std::nullopt;
}

// "12 px" is cut at position 3, and trimming turns "12 " and "px" into "12" and "px". A text in
// which no unit is found gives no result, not an empty pair.
std::optional<TailleDecoupee> decouper_taille_panneau(std::string_view valeur) {
  // The engine's unit search (the order em, ex, px, pt, ... of unites_css).
  const std::size_t position = trouver_unite_css(valeur).position_trouvee;
  if (position == std::string::npos) return std::nullopt;
  return TailleDecoupee{std::string(rogner(valeur.substr(0, position))),
                        std::string(rogner(valeur.substr(position)))};
}

VerdictNombre verifier_nombre_taille(std::string_view texte) {
  // Characters, not bytes: continuation bytes of UTF-8 are not counted.
  const auto caracteres = std::count_if(texte.begin(), texte.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  });
  // The length is judged before the characters, so "abcdefg" is trop_long and not
  // caractere_interdit.
  if (caracteres > 6) return VerdictNombre::trop_long;
  bool point_vu = false;
  for (char c : texte) {
    if (c == '.') {
      // The first offence from the left decides: "1.2.x" stops at its second point, "1x.." at the
      // x.
      if (point_vu) return VerdictNombre::second_point;
      point_vu = true;
    } else if (c < '0' || c > '9') {
      return VerdictNombre::caractere_interdit;
    }
  }
  return VerdictNombre::accepte;
}

// Example: "007.50" loses its last zero ("007.5"), then both leading ones ("7.5"). "0.50" becomes
// "0.5", its zero being kept for the point.
std::string ameliorerpartiechiffree(std::string texte) {
  // Trailing zeros of the decimals ("12.500" -> "12.5", "12.000" -> "12.").
  const std::size_t point = texte.find('.');
  if (point != std::string::npos) {
    while (texte.size() > point + 1 && texte.back() == '0') texte.pop_back();
  }
  // Leading zeros, as long as the next character is not the point.
  const std::size_t zero = texte.find('0');
  // Only a zero at the very start, or just after a minus sign, is a leading one: "-05" becomes
  // "-5", while "105" is left alone.
  if (zero == 0 || (zero == 1 && texte[0] == '-')) {
    // The size test lets the last zero go too, so "000" is emptied here and becomes "0" below.
    while (zero < texte.size() && texte[zero] == '0' &&
           (zero + 1 >= texte.size() || texte[zero + 1] != '.'))
      texte.erase(zero, 1);
  }
  if (!texte.empty() && texte.back() == '.') texte.pop_back();
  // Comes after the final point is removed, so that "0.00", "-0." and "." also end as "0".
  if (texte.empty() || texte == "-" || texte == "-0") texte.assign(1, '0');
  return texte;
}

std::string coder_attribut_underline(const CasesDecoration& cases) {
  if (cases[case_aucune]) return "none";
  std::string valeur;
  // Walking the boxes by index makes the value independent of the order of the clicks: underline
  // and blink give "underline blink".
  for (int i = 0; i < case_aucune; ++i) {
    if (!cases[static_cast<std::size_t>(i)]) continue;
    if (!valeur.empty()) valeur += ' ';
    valeur += mots_decoration[static_cast<std::size_t>(i)];
  }
  return valeur;
}

CasesDecoration cases_de_decoration(std::string_view valeur) {
  CasesDecoration cases{};
  if (chercher_sans_casse(valeur, "none") != std::string_view::npos) {
    cases[case_aucune] = true;
    return cases;
  }
  for (int i = 0; i < case_aucune; ++i)
    cases[static_cast<std::size_t>(i)] =
        chercher_sans_casse(valeur, mots_decoration[static_cast<std::size_t>(i)]) !=
        std::string_view::npos;
  return cases;
}

// Built at the first call and kept until the program ends, so the remembered values outlive each
// editor window.
EtatPanneauEdition& etat_panneau_edition() {
  static EtatPanneauEdition etat;
  return etat;
}

}  // namespace cassora
