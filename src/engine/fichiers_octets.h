// Whole-file reads and writes by byte path.
//
// A page's name is bytes (it need not be UTF-8), so these take the path as
// the bytes the file system holds and never decode it. Failures answer the
// system's error number (errno), for a message in the user's language.
#pragma once

#include <string>
#include <string_view>

namespace cassora {

// Reads the whole file into `texte`; false with `code` set on failure.
bool lire_fichier_octets(const std::string& chemin, std::string& texte, int& code);

// Creates or truncates the file and writes `texte` whole (no sync: callers
// that need durability make it themselves); false with `code` on failure.
bool ecrire_fichier_octets(const std::string& chemin, std::string_view texte, int& code);

}  // namespace cassora
