// The options the XHTML save gives HTML Tidy, as Tidy's option names and
// values: one list for the program (engine/tidy.h) and for the Tidy worker
// (poste_tidy), which sets them on each fresh document.
//
// The options are the program's fixed choice. Two options of older Tidy
// versions are gone from Tidy 5: "drop-font-tags" (left out: font tags are
// kept, which was its value) and "hide-endtags" (now "omit-optional-tags").
// "char-encoding" takes the page's encoding (the value here is a
// placeholder), and "output-encoding" follows with the same value, so that
// a page read as windows-1252 is written as windows-1252 (Tidy's
// "char-encoding win1252" alone writes ASCII): pour_options_tidy gives both.
#pragma once

#include <string_view>
#include <utility>

namespace cassora {

inline constexpr std::pair<std::string_view, std::string_view> liste_options_tidy[] = {
    {"output-xhtml", "true"},
    {"doctype", "transitional"},
    {"char-encoding", "latin1"},
    {"drop-proprietary-attributes", "true"},
    {"alt-text", "img"},
    {"enclose-text", "true"},
    {"enclose-block-text", "true"},
    {"force-output", "true"},
    {"word-2000", "false"},
    {"add-xml-decl", "no"},
    {"break-before-br", "no"},
    {"clean", "yes"},
    {"drop-empty-paras", "no"},
    {"fix-backslash", "yes"},
    {"fix-bad-comments", "yes"},
    {"omit-optional-tags", "no"},
    {"indent", "yes"},
    {"indent-spaces", "2"},
    {"input-xml", "no"},
    {"join-classes", "yes"},
    {"logical-emphasis", "yes"},
    {"markup", "yes"},
    {"output-xml", "no"},
    {"quiet", "yes"},
    {"tidy-mark", "no"},
    {"uppercase-attributes", "no"},
    {"uppercase-tags", "no"},
    {"wrap", "100"},
    {"wrap-asp", "yes"},
    {"wrap-attributes", "yes"},
    {"wrap-jste", "yes"},
    {"wrap-php", "yes"},
};

// Calls `donner(nom, valeur)` for every option, in order, for a page in
// Tidy's encoding `encodage`: the list above with the page's encoding, then
// "output-encoding".
template <class Donner>
void pour_options_tidy(std::string_view encodage, Donner&& donner) {
  for (const auto& [nom, valeur] : liste_options_tidy)
    donner(nom, nom == "char-encoding" ? encodage : valeur);
  donner(std::string_view("output-encoding"), encodage);
}

// The name of the Tidy worker's executable, beside the program.
inline constexpr std::string_view nom_poste_tidy = "cassora-tidy";

}  // namespace cassora
