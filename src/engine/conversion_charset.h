// Conversions between a page's charset and UTF-8, through the system's
// iconv (glibc knows every charset a legacy web page declares).
#pragma once

#include <string>
#include <string_view>

namespace cassora {

// The system's name for a page's charset label (lower-case, as a page
// declares it), read as browsers read it: "gb2312" as GBK, "shift_jis" as
// Windows-31J, "big5" as Big5-HKSCS, "euc-kr" as Windows-949. Empty for a
// label the system does not know, or for one that is not a byte-per-ASCII
// charset (UTF-16, the ISO-2022 family), whose bytes can't be read as HTML
// by a tool that expects ASCII markup.
std::string charset_systeme(std::string_view label);

// The system charset a page read in `systeme` is written back in, as
// browsers encode it: Big5 without the Hong Kong extensions (a character
// only they hold is written as a reference), the others as they are read.
std::string charset_ecriture(const std::string& systeme);

// The bytes decoded from `charset` (a name given by charset_systeme) into
// UTF-8; false when a byte sequence is not valid in that charset.
bool vers_utf8(std::string_view octets, const std::string& charset, std::string& sortie);

// The UTF-8 text encoded in `charset`; a character that charset lacks is
// written as a numeric character reference ("&#8364;"). False when the
// text is not valid UTF-8 or the charset can't be opened.
bool depuis_utf8(std::string_view utf8, const std::string& charset, std::string& sortie);

}  // namespace cassora
