// Whole-file reads and writes by byte path.
//
// A page's name is bytes (it need not be UTF-8), so these take the path as
// the bytes the file system holds and never decode it. Failures answer the
// system's error number (errno), for a message in the user's language.
//
// A write goes over the file in place and then cuts it to the length
// written: a file that held data is never cut to nothing first, since some
// file systems (ext4) push a file cut to nothing and written again to the
// disk at its close, a wait that neither a working copy nor a staged page
// needs. Nothing is synced: callers that need durability make it
// themselves. A failed write may leave the file with part of the new text
// over the old one.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace cassora {

// Reads the whole file into `texte`; false with `code` set on failure.
// Only a plain file is read: a folder (EISDIR), a pipe or a device
// (EINVAL) is refused, a pipe without being waited for.
bool lire_fichier_octets(const std::string& chemin, std::string& texte, int& code);

// The most room a thread keeps from one page's text to the next (its read
// buffer, its rewritten text): a larger page's room goes back to the system
// once the page is done.
inline constexpr std::size_t taille_tampon_garde = 1024 * 1024;

// Reads the whole file into the first `taille` bytes of `tampon`, which
// only ever grows (its bytes beyond them are left as they are): a thread
// that reads file after file into one buffer does not clear its room again
// for each. False with `code` set on failure, `taille` then what could be
// read.
bool lire_fichier_dans_tampon(const std::string& chemin, std::string& tampon, std::size_t& taille,
                              int& code);

// Writes the pieces, in order, as the whole file (created when missing with
// `droits` less the umask; with `imposer_droits`, given exactly `droits`
// whatever the umask or its former permissions); false with `code` on
// failure. With `lancer_ecriture`, the file's bytes start going to the disk
// at once, without waiting for them: a file that the save's final sync will
// wait for goes out while the work goes on, not all at that sync.
bool ecrire_morceaux_octets(const std::string& chemin, std::span<const std::string_view> morceaux,
                            int& code, unsigned droits = 0644, bool imposer_droits = false,
                            bool lancer_ecriture = false);

// Writes `texte` as the whole file (created when missing: 0644 less the
// umask); false with `code` on failure.
bool ecrire_fichier_octets(const std::string& chemin, std::string_view texte, int& code);

}  // namespace cassora
