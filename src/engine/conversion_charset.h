// A page's characters as browsers read them, and back.
//
// A charset label (as a meta tag writes it) names an encoding the way the
// encoding standard that browsers follow names it: "iso-8859-1", "ascii"
// and "us-ascii" are windows-1252, "gb2312" is GBK (read as GB18030), a
// "utf-16" label in a page is UTF-8, the ISO-2022 family of Korean and
// Chinese is the replacement encoding (a browser shows nothing of such a
// page), and a label browsers do not know counts for nothing (the page is
// windows-1252, as an undeclared one).
//
// Reading (decoder_page) gives UTF-8, each byte sequence that is not valid
// in the encoding becoming U+FFFD, as a browser shows it. Writing back
// (encoder_page) puts a character in the encoding's bytes only when a
// browser reads those bytes back as that same character; any other is
// written as a numeric character reference ("&#8212;"). Windows-1252 (its
// five unassigned bytes read as U+0081, U+008D, U+008F, U+0090, U+009D) and
// x-user-defined are the program's own; the other encodings go through the
// system's iconv, which glibc provides for all of them.
#pragma once

#include <string>
#include <string_view>

namespace cassora {

struct CharsetPage {
  // The encoding standard's name ("windows-1252", "utf-8", "gbk",
  // "shift_jis", "x-user-defined", ...); "replacement" for a label whose
  // page browsers do not show.
  std::string nom;
  // The system (iconv) charsets the bytes are read from and written in;
  // empty for the encodings of the program's own.
  std::string lecture;
  std::string ecriture;
  // Read in this encoding, but written back as UTF-8: a charset whose bytes
  // do not hold ASCII markup as ASCII (the ISO-2022 family, UTF-16).
  bool ecrit_en_utf8 = false;
};

// The encoding of a label (blanks around it and case ignored); an unknown
// or empty label gives windows-1252.
CharsetPage charset_navigateur(std::string_view label);

// Whether the label is one the encoding standard knows.
bool label_connu(std::string_view label);

// The bytes read in `charset` as UTF-8; an invalid sequence reads as U+FFFD.
std::string decoder_page(std::string_view octets, const CharsetPage& charset);

// The UTF-8 text written in `charset` (UTF-8 when charset.ecrit_en_utf8):
// a character goes native only when it reads back as itself, else as a
// numeric character reference. Bytes of the text that are not valid UTF-8
// are written as U+FFFD would be.
std::string encoder_page(std::string_view utf8, const CharsetPage& charset);

}  // namespace cassora
