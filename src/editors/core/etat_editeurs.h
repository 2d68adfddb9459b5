// State of the style editing tools shared with the views and the Local mode.
#pragma once

#include <cstdint>
#include <string>

namespace cassora {

struct EtatEditeurs {
  // -1 while the program itself sets the decoration check boxes of the edit
  // panel or of the standardise dialog: their click handlers do nothing.
  std::int16_t cases_en_maj = 0;
  // The font family the edit panel last showed or applied, and whether the
  // font-list composer has since renamed that family's list (-1).
  std::string famille_courante_panneau;
  std::int16_t famille_courante_renommee = 0;
};

EtatEditeurs& etat_editeurs();

}  // namespace cassora
