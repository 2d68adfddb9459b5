// The CSS declaration parser: reads one declaration text (a rule's block
// "{...}", or a style attribute from its opening quote to its closing one)
// and turns the properties the program models (size, decoration,
// colour, weight, style, family, the "font:" shorthand, and the background
// of the program's own sheet) into a formatting record.
//
// In absorbing mode the recognised declarations are cut out of the text and
// the parser answers what is left: callers write that leftover back in place
// of the text they passed, so a rewritten page keeps only the declarations
// the program does not turn into classes. "mso-" declarations (left by word
// processors) are cut out too and read as nothing.
//
// Names and keywords are compared without regard to case; the leftover keeps
// the case it was written with (image paths, font names). In a style
// attribute, values are read with their character references decoded, and
// a ";" inside a reference, a quoted string or a comment ends nothing, as
// in a browser. Positions are 0-based byte offsets.
#pragma once

#include <string>
#include <string_view>

#include "engine/format.h"

namespace cassora {

struct PageAnalyse;
struct EtatValeursCss;

// What the parser answers.
struct fiche_declaration {
  // The recognised formatting. selecteur and etats_lien are always empty;
  // drapeau_format is set when the leftover is empty in the sense of
  // sans_reste (the declarations held nothing but formatting).
  fiche_format format_declare;
  // Absorbing mode: the text left after the recognised declarations were cut
  // out (as written), or empty when sans_reste. Reading mode: the whole input
  // text in lower case.
  std::string reste_declarations;
  // The final text is empty or made only of the characters of
  // separateurs_reste (blanks, tabs, line breaks, backspace, double quote,
  // ";", "{", "}", ">", and the apostrophe of an attribute written in them).
  bool sans_reste = false;
  bool operator==(const fiche_declaration&) const = default;
};

// Reads a declaration text.
//   retirer_reconnues  true: absorbing mode (recognised declarations cut
//                      out); false: reading mode (the text is only read)
//   mode_lecture       1 when the text comes from the program's own style
//                      sheet of a former project (a "background-color:" is
//                      then read), else 0
//   caractere_ouvrant  '{' for a rule's block, '"' or '\'' for a style
//                      attribute's text in that quote: extra declarations
//                      (line-height, font-variant, further "font:" words)
//                      are inserted right after its first occurrence (at
//                      the very start when it does not occur or is
//                      anything else)
// The shorthand split and the relative-size flag go through `valeurs_css`.
// Colours and families that cannot be read fall back on the page defaults of
// the page value; font names are read in the page's charset. Never fails;
// ends on every input.
fiche_declaration analyser_declarations(EtatValeursCss& valeurs_css, const PageAnalyse& page,
                                        std::string_view texte_declarations, bool retirer_reconnues,
                                        int mode_lecture, char caractere_ouvrant);

}  // namespace cassora
