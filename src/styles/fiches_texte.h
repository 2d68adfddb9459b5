// Small result records shared by the style model and the page engine: the
// operations that split a text in two (or three) and the searches that
// answer a position with the text found there.
//
// Positions are 0-based byte offsets; "nothing found" is std::string::npos.
#pragma once

#include <cstddef>
#include <string>

namespace cassora {

// Two texts, as answered by the operations that split a text in two.
struct fiche_deux_textes {
  std::string texte_a;
  std::string texte_b;
  bool operator==(const fiche_deux_textes&) const = default;
};

// Three texts.
struct fiche_trois_textes {
  std::string texte_1;
  std::string texte_2;
  std::string texte_3;
  bool operator==(const fiche_trois_textes&) const = default;
};

// A position found in a text, with the text found there.
struct fiche_position_texte {
  std::size_t position_trouvee = std::string::npos;  // npos when nothing was found
  int seconde_position = 0;  // a second number (only the placeholder labels use it)
  std::string texte_trouve;  // what was found at position_trouvee
  bool operator==(const fiche_position_texte&) const = default;
};

}  // namespace cassora
