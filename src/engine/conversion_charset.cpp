// A page's characters as browsers read them: labels, decoders, encoders.
#include "engine/conversion_charset.h"

#include <iconv.h>

#include <cerrno>
#include <algorithm>
#include <memory>
#include <unordered_map>

#include "styles/outils_texte.h"

namespace cassora {

namespace {

// Lets a unique_ptr own an iconv descriptor. The descriptor is held as a plain void pointer and
// cast back to iconv_t to be closed, so each early return in the functions below still releases
// it.
struct FermerIconv {
  void operator()(void* c) const { ::iconv_close(static_cast<iconv_t>(c)); }
};
using Convertisseur = std::unique_ptr<void, FermerIconv>;

// Opens a converter; the destination comes first, as in iconv_open, so ouvrir("UTF-8", "CP1251")
// reads Cyrillic bytes into UTF-8. The result is null when the system does not offer the pair, and
// callers test for that.
Convertisseur ouvrir(const std::string& vers, const std::string& depuis) {
  const iconv_t c = ::iconv_open(vers.c_str(), depuis.c_str());
  // iconv_open reports failure as -1, which is not a null pointer: left as it is, it would pass
  // for an open converter and be handed to iconv_close.
  if (c == reinterpret_cast<iconv_t>(-1)) return nullptr;
  return Convertisseur(c);
}

constexpr std::string_view remplacement_utf8 = "\xEF\xBF\xBD";

// Appends the code point in the shortest form that holds it, the lead byte carrying the high bits
// and each following byte six more. U+20AC takes the three-byte branch: 0xE0 | 2, 0x80 | 2, 0x80 |
// 0x2C, that is E2 82 AC. The value is expected to be at most 0x10FFFF; it is not checked here.
void ecrire_utf8(std::string& sortie, char32_t c) {
  if (c < 0x80) {
    sortie += static_cast<char>(c);
  } else if (c < 0x800) {
    sortie += static_cast<char>(0xC0 | (c >> 6));
    sortie += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    sortie += static_cast<char>(0xE0 | (c >> 12));
    sortie += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    sortie += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    sortie += static_cast<char>(0xF0 | (c >> 18));
    sortie += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    sortie += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    sortie += static_cast<char>(0x80 | (c & 0x3F));
  }
}

constexpr char32_t remplacement = 0xFFFD;

// The code point at `i` of UTF-8 text, `i` moved past it; an invalid
// sequence reads as U+FFFD over its longest valid beginning (one byte at
// least), as the encoding standard's decoder reads it.
char32_t suivant_utf8(std::string_view t, std::size_t& i) {
  // The byte is taken as unsigned because the comparisons below need values from 0 to 255, and a
  // plain char may be negative. The caller must ensure that `i` is inside the text.
  const auto b = static_cast<unsigned char>(t[i++]);
  if (b < 0x80) return b;
  int reste = 0;
  char32_t c = 0;
  // The range allowed for the next byte. It is narrowed below for the second byte after certain
  // lead bytes, which is enough to refuse overlong forms, surrogates and values past U+10FFFF
  // without testing the finished code point.
  unsigned char bas = 0x80, haut = 0xBF;
  // C0 and C1 are left out: they could only begin an overlong form of an ASCII character, so they
  // fall to the last branch and read as U+FFFD.
  if (b >= 0xC2 && b <= 0xDF) {
    reste = 1;
    c = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    // After E0, a second byte under A0 would spell a character below U+0800, which has a shorter
    // form. After ED, one above 9F would spell a surrogate, U+D800 to U+DFFF.
    if (b == 0xE0) bas = 0xA0;
    if (b == 0xED) haut = 0x9F;
    reste = 2;
    c = b & 0x0F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    // After F0, a second byte under 90 would spell a character below U+10000; after F4, one above
    // 8F would pass U+10FFFF.
    if (b == 0xF0) bas = 0x90;
    if (b == 0xF4) haut = 0x8F;
    reste = 3;
    c = b & 0x07;
  } else {
    return remplacement;
  }
  for (; reste > 0; --reste) {
    if (i >= t.size()) return remplacement;
    const auto s = static_cast<unsigned char>(t[i]);
    // `i` is left on the refused byte, so that a broken sequence does not swallow a good character
    // after it: E2 82 41 gives one U+FFFD for the first two bytes, then the letter A at the next
    // call.
    if (s < bas || s > haut) return remplacement;  // that byte is read again
    // The narrowed range concerns the second byte alone; the later ones take the full 80 to BF.
    bas = 0x80;
    haut = 0xBF;
    c = (c << 6) | (s & 0x3F);
    ++i;
  }
  return c;
}

// The upper half of the bytes goes to a run of 128 private-use code points, so that no byte is
// lost: E9 becomes U+F7E9. vers_x_user_defined is the inverse.
char32_t octet_x_user_defined(unsigned char b) { return b < 0x80 ? b : 0xF780 + (b - 0x80); }

// The byte a single-byte encoding of the program's own writes for `c`;
// -1 when it has none.
int vers_windows_1252(char32_t c) {
  // In these two ranges the byte equals the code point. The 32 bytes between them do not follow
  // that rule and are searched for.
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
  // The reading table is searched backwards rather than kept in a second table, so writing cannot
  // disagree with reading. The euro sign U+20AC is found at the first step, octet 0x80.
  for (int octet = 0x80; octet < 0xA0; ++octet)
    if (caractere_windows_1252(static_cast<unsigned char>(octet)) == c) return octet;
  return -1;
}

// Undoes octet_x_user_defined: U+F7E9 gives back E9. -1 makes encoder_page write a numeric
// reference.
int vers_x_user_defined(char32_t c) {
  if (c < 0x80) return static_cast<int>(c);
  if (c >= 0xF780 && c <= 0xF7FF) return static_cast<int>(c - 0xF780 + 0x80);
  return -1;
}

// The bytes through an open converter into UTF-8 (its state reset first),
// an invalid byte as U+FFFD.
std::string decoder_avec(const Convertisseur& c, std::string_view octets, bool gb18030) {
  ::iconv(static_cast<iconv_t>(c.get()), nullptr, nullptr, nullptr, nullptr);
  // Three bytes for each input byte is a first guess that covers a text made entirely of invalid
  // bytes, each written as the three bytes of U+FFFD. It is no upper bound to rely on: agrandir
  // enlarges the buffer when iconv asks for more.
  std::string sortie(octets.size() * 3 + 16, '\0');
  char* entree = const_cast<char*>(octets.data());
  std::size_t reste = octets.size();
  char* sortie_p = sortie.data();
  std::size_t place = sortie.size();
  // The resize may move the buffer, so the write position is kept as an offset and rebuilt from
  // it. The room left must be recomputed too, since iconv trusts `place` for its bounds.
  const auto agrandir = [&] {
    const std::size_t fait = static_cast<std::size_t>(sortie_p - sortie.data());
    sortie.resize(sortie.size() * 2 + 16);
    sortie_p = sortie.data() + fait;
    place = sortie.size() - fait;
  };
  // iconv moves the input and output positions itself, even when it stops on an error. A call that
  // succeeds has consumed all the input, so the `continue` ends the loop; after E2BIG the
  // conversion resumes where it stopped, with nothing converted twice.
  while (reste > 0) {
    if (::iconv(static_cast<iconv_t>(c.get()), &entree, &reste, &sortie_p, &place) !=
        static_cast<std::size_t>(-1))
      continue;
    if (errno == E2BIG) {
      agrandir();
      continue;
    }
    // EILSEQ, or EINVAL for a sequence cut off at the end. GB18030's
    // single byte 0x80 is the euro sign to browsers.
    const std::string_view lu = gb18030 && static_cast<unsigned char>(*entree) == 0x80
                                    ? std::string_view("\xE2\x82\xAC")
                                    : remplacement_utf8;
    // One enlargement is enough, as it adds at least 16 bytes and the replacement has three.
    if (place < lu.size()) agrandir();
    sortie_p = std::copy(lu.begin(), lu.end(), sortie_p);
    place -= lu.size();
    // One byte is skipped, not the whole sequence, so the bytes after it get another chance to be
    // read as characters. This step also guarantees progress: without it iconv would stop on the
    // same byte forever.
    ++entree;
    --reste;
  }
  // A call without input writes out what the converter still holds back, as some do with a
  // character that the next one might combine with. Without it the last character of a text could
  // be lost. It is repeated only while room is lacking.
  for (;;) {
    if (::iconv(static_cast<iconv_t>(c.get()), nullptr, nullptr, &sortie_p, &place) !=
            static_cast<std::size_t>(-1) ||
        errno != E2BIG)
      break;
    agrandir();
  }
  // The buffer was sized in advance and filled with zero bytes; the part not written is cut off.
  sortie.resize(static_cast<std::size_t>(sortie_p - sortie.data()));
  return sortie;
}

// The bytes through iconv into UTF-8, an invalid byte as U+FFFD.
std::string decoder_systeme(std::string_view octets, const std::string& charset) {
  const Convertisseur c = ouvrir("UTF-8", charset);
  if (!c) {
    // Never for the names of the table below.
    std::string sortie;
    // Without a converter the bytes are read as windows-1252, so the text still comes out as UTF-8
    // rather than empty.
    for (const char o : octets)
      ecrire_utf8(sortie, caractere_windows_1252(static_cast<unsigned char>(o)));
    return sortie;
  }
  // The test is on the iconv name, not the page's charset name, so pages labelled gbk, which are
  // read as GB18030, get the single-byte euro sign too.
  return decoder_avec(c, octets, charset == "GB18030");
}

// Writes one character through iconv and reads it back as a page is read:
// its bytes when they read back as itself, else empty.
class EncodeurSysteme {
 public:
  // The source is named UTF-32LE, with its byte order, so that no byte-order mark is expected and
  // the four bytes built in essayer mean the same on any machine.
  EncodeurSysteme(const CharsetPage& charset)
      : ecriture_(ouvrir(charset.ecriture, "UTF-32LE")),
        lecture_(charset.lecture),
        relecture_(ouvrir("UTF-8", charset.lecture)),
        // The euro and registered signs EUC-KR took in 1998 are not read by
        // every browser: they go as references.
        ajouts_1998_(charset.nom == "euc-kr") {}

  // Each distinct character is tried once and its answer remembered, an empty one included, so a
  // refused character costs no second trial. The reference returned stays valid while the encoder
  // lives, since an unordered_map does not move its elements when it grows.
  const std::string& octets(char32_t c) {
    const auto [it, nouveau] = connus_.try_emplace(c);
    if (nouveau) it->second = essayer(c);
    return it->second;
  }

 private:
  std::string essayer(char32_t c) {
    // An encoder that could not be opened answers empty for each character, and the whole text
    // beyond ASCII then goes out as numeric references.
    if (!ecriture_ || (ajouts_1998_ && (c == 0x20AC || c == 0xAE))) return {};
    // Lowest byte first, as UTF-32LE wants it: U+20AC is AC 20 00 00.
    char point[4] = {static_cast<char>(c & 0xFF), static_cast<char>((c >> 8) & 0xFF),
                     static_cast<char>((c >> 16) & 0xFF), static_cast<char>((c >> 24) & 0xFF)};
    // One character is converted at a time, so a small fixed buffer serves; should it ever be too
    // short, iconv fails and the character becomes a reference.
    char octets[32];
    ::iconv(static_cast<iconv_t>(ecriture_.get()), nullptr, nullptr, nullptr, nullptr);
    char* e = point;
    std::size_t reste = 4;
    char* s = octets;
    std::size_t place = sizeof octets;
    // The second call flushes the converter, so that a character it was holding back is counted in
    // the bytes measured below. Either failure means that the charset cannot write the character.
    if (::iconv(static_cast<iconv_t>(ecriture_.get()), &e, &reste, &s, &place) ==
            static_cast<std::size_t>(-1) ||
        ::iconv(static_cast<iconv_t>(ecriture_.get()), nullptr, nullptr, &s, &place) ==
            static_cast<std::size_t>(-1))
      return {};
    const std::string ecrit(octets, static_cast<std::size_t>(s - octets));
    std::string attendu;
    ecrire_utf8(attendu, c);
    // Writing and reading may go through different tables (big5 is written as CP950 and read as
    // BIG5-HKSCS). Reading the bytes back catches those that would show as another character; they
    // are then refused in favour of a reference.
    const std::string relu = relecture_ ? decoder_avec(relecture_, ecrit, lecture_ == "GB18030")
                                        : decoder_systeme(ecrit, lecture_);
    if (relu != attendu) return {};
    return ecrit;
  }

  Convertisseur ecriture_;
  std::string lecture_;
  Convertisseur relecture_;  // opened once: every character is read back
  bool ajouts_1998_;
  std::unordered_map<char32_t, std::string> connus_;
};

// The number is decimal and is the Unicode code point, whatever the page's charset: U+20AC gives
// &#8364;.
void ecrire_reference(std::string& sortie, char32_t c) {
  sortie += "&#";
  sortie += std::to_string(static_cast<unsigned long>(c));
  sortie += ';';
}

// One row of the table below. When `lecture` is empty, decoder_page and encoder_page choose their
// own code by `nom`, so those names must match the ones tested there. The labels must be in lower
// case, as trouver lowers the label it is given before comparing.
struct Encodage {
  std::string_view nom;
  std::string_view lecture;   // iconv; empty: the program's own
  std::string_view ecriture;  // iconv
  bool ecrit_en_utf8;
  std::initializer_list<std::string_view> labels;
};

// The encoding standard's labels, by encoding.
const Encodage encodages[] = {
    {"utf-8", "", "", false,
     {"unicode-1-1-utf-8", "unicode11utf8", "unicode20utf8", "utf-8", "utf8", "x-unicode20utf8"}},
    {"ibm866", "IBM866", "IBM866", false, {"866", "cp866", "csibm866", "ibm866"}},
    {"iso-8859-2", "ISO-8859-2", "ISO-8859-2", false,
     {"csisolatin2", "iso-8859-2", "iso-ir-101", "iso8859-2", "iso88592", "iso_8859-2",
      "iso_8859-2:1987", "l2", "latin2"}},
    {"iso-8859-3", "ISO-8859-3", "ISO-8859-3", false,
     {"csisolatin3", "iso-8859-3", "iso-ir-109", "iso8859-3", "iso88593", "iso_8859-3",
      "iso_8859-3:1988", "l3", "latin3"}},
    {"iso-8859-4", "ISO-8859-4", "ISO-8859-4", false,
     {"csisolatin4", "iso-8859-4", "iso-ir-110", "iso8859-4", "iso88594", "iso_8859-4",
      "iso_8859-4:1988", "l4", "latin4"}},
    {"iso-8859-5", "ISO-8859-5", "ISO-8859-5", false,
     {"csisolatincyrillic", "cyrillic", "iso-8859-5", "iso-ir-144", "iso8859-5", "iso88595",
      "iso_8859-5", "iso_8859-5:1988"}},
    {"iso-8859-6", "ISO-8859-6", "ISO-8859-6", false,
     {"arabic", "asmo-708", "csiso88596e", "csiso88596i", "csisolatinarabic", "ecma-114",
      "iso-8859-6", "iso-8859-6-e", "iso-8859-6-i", "iso-ir-127", "iso8859-6", "iso88596",
      "iso_8859-6", "iso_8859-6:1987"}},
    {"iso-8859-7", "ISO-8859-7", "ISO-8859-7", false,
     {"csisolatingreek", "ecma-118", "elot_928", "greek", "greek8", "iso-8859-7", "iso-ir-126",
      "iso8859-7", "iso88597", "iso_8859-7", "iso_8859-7:1987", "sun_eu_greek"}},
    {"iso-8859-8", "ISO-8859-8", "ISO-8859-8", false,
     {"csiso88598e", "csisolatinhebrew", "hebrew", "iso-8859-8", "iso-8859-8-e", "iso-ir-138",
      "iso8859-8", "iso88598", "iso_8859-8", "iso_8859-8:1988", "visual"}},
    {"iso-8859-8-i", "ISO-8859-8", "ISO-8859-8", false, {"csiso88598i", "iso-8859-8-i", "logical"}},
    {"iso-8859-10", "ISO-8859-10", "ISO-8859-10", false,
     {"csisolatin6", "iso-8859-10", "iso-ir-157", "iso8859-10", "iso885910", "l6", "latin6"}},
    {"iso-8859-13", "ISO-8859-13", "ISO-8859-13", false, {"iso-8859-13", "iso8859-13", "iso885913"}},
    {"iso-8859-14", "ISO-8859-14", "ISO-8859-14", false, {"iso-8859-14", "iso8859-14", "iso885914"}},
    {"iso-8859-15", "ISO-8859-15", "ISO-8859-15", false,
     {"csisolatin9", "iso-8859-15", "iso8859-15", "iso885915", "iso_8859-15", "l9"}},
    {"iso-8859-16", "ISO-8859-16", "ISO-8859-16", false, {"iso-8859-16"}},
    {"koi8-r", "KOI8-R", "KOI8-R", false, {"cskoi8r", "koi", "koi8", "koi8-r", "koi8_r"}},
    {"koi8-u", "KOI8-RU", "KOI8-RU", false, {"koi8-ru", "koi8-u"}},
    {"macintosh", "MACINTOSH", "MACINTOSH", false, {"csmacintosh", "mac", "macintosh", "x-mac-roman"}},
    {"windows-874", "CP874", "CP874", false,
     {"dos-874", "iso-8859-11", "iso8859-11", "iso885911", "tis-620", "windows-874"}},
    {"windows-1250", "CP1250", "CP1250", false, {"cp1250", "windows-1250", "x-cp1250"}},
    {"windows-1251", "CP1251", "CP1251", false, {"cp1251", "windows-1251", "x-cp1251"}},
    {"windows-1252", "", "", false,
     {"ansi_x3.4-1968", "ascii", "cp1252", "cp819", "csisolatin1", "ibm819", "iso-8859-1",
      "iso-ir-100", "iso8859-1", "iso88591", "iso_8859-1", "iso_8859-1:1987", "l1", "latin1",
      "us-ascii", "windows-1252", "x-cp1252"}},
    {"windows-1253", "CP1253", "CP1253", false, {"cp1253", "windows-1253", "x-cp1253"}},
    {"windows-1254", "CP1254", "CP1254", false,
     {"cp1254", "csisolatin5", "iso-8859-9", "iso-ir-148", "iso8859-9", "iso88599", "iso_8859-9",
      "iso_8859-9:1989", "l5", "latin5", "windows-1254", "x-cp1254"}},
    {"windows-1255", "CP1255", "CP1255", false, {"cp1255", "windows-1255", "x-cp1255"}},
    {"windows-1256", "CP1256", "CP1256", false, {"cp1256", "windows-1256", "x-cp1256"}},
    {"windows-1257", "CP1257", "CP1257", false, {"cp1257", "windows-1257", "x-cp1257"}},
    {"windows-1258", "CP1258", "CP1258", false, {"cp1258", "windows-1258", "x-cp1258"}},
    {"x-mac-cyrillic", "MAC-CYRILLIC", "MAC-CYRILLIC", false, {"x-mac-cyrillic", "x-mac-ukrainian"}},
    // GBK reads as GB18030 (a superset); writing it keeps to GBK, the
    // euro sign as 0x80 (browsers that read such labels as GBK alone read
    // no four-byte sequence).
    {"gbk", "GB18030", "GBK", false,
     {"chinese", "csgb2312", "csiso58gb231280", "gb2312", "gb_2312", "gb_2312-80", "gbk",
      "iso-ir-58", "x-gbk"}},
    {"gb18030", "GB18030", "GB18030", false, {"gb18030"}},
    // Big5 reads with the Hong Kong extensions and writes without them.
    {"big5", "BIG5-HKSCS", "CP950", false, {"big5", "big5-hkscs", "cn-big5", "csbig5", "x-x-big5"}},
    {"euc-jp", "EUC-JP-MS", "EUC-JP-MS", false, {"cseucpkdfmtjapanese", "euc-jp", "x-euc-jp"}},
    {"iso-2022-jp", "ISO-2022-JP", "", true, {"csiso2022jp", "iso-2022-jp"}},
    {"shift_jis", "CP932", "CP932", false,
     {"csshiftjis", "ms932", "ms_kanji", "shift-jis", "shift_jis", "sjis", "windows-31j",
      "x-sjis"}},
    {"euc-kr", "CP949", "CP949", false,
     {"cseuckr", "csksc56011987", "euc-kr", "iso-ir-149", "korean", "ks_c_5601-1987",
      "ks_c_5601-1989", "ksc5601", "ksc_5601", "windows-949"}},
    {"replacement", "", "", true,
     {"csiso2022kr", "hz-gb-2312", "iso-2022-cn", "iso-2022-cn-ext", "iso-2022-kr", "replacement"}},
    // A UTF-16 label in a page's markup means UTF-8: the markup was read as
    // ASCII to find it.
    {"utf-8", "", "", false,
     {"unicodefffe", "utf-16be", "csunicode", "iso-10646-ucs-2", "ucs-2", "unicode", "unicodefeff",
      "utf-16", "utf-16le"}},
    {"x-user-defined", "", "", false, {"x-user-defined"}},
};

// Finds the row for a label, ignoring blanks around it and letter case: " Latin1 " finds
// windows-1252. An empty or unknown label gives null. The pointer leads into the static table, so
// it stays valid.
const Encodage* trouver(std::string_view label) {
  while (!label.empty() && est_blanc_html(label.front())) label.remove_prefix(1);
  while (!label.empty() && est_blanc_html(label.back())) label.remove_suffix(1);
  const std::string minuscule = minuscules(label);
  for (const Encodage& e : encodages)
    for (const std::string_view l : e.labels)
      if (l == minuscule) return &e;
  return nullptr;
}

}  // namespace

// Tells an unknown label from a known one, which charset_navigateur cannot do: it answers
// windows-1252 for both "latin1" and a label it has never heard of.
bool label_connu(std::string_view label) { return trouver(label) != nullptr; }

CharsetPage charset_navigateur(std::string_view label) {
  const Encodage* e = trouver(label);
  // This second search cannot fail, as windows-1252 is among the labels of its own row; that row
  // must keep it, since the pointer is used without another test.
  if (e == nullptr) e = trouver("windows-1252");
  CharsetPage c;
  c.nom = e->nom;
  c.lecture = e->lecture;
  c.ecriture = e->ecriture;
  c.ecrit_en_utf8 = e->ecrit_en_utf8;
  return c;
}

std::string decoder_page(std::string_view octets, const CharsetPage& charset) {
  std::string sortie;
  // This comes before the other branches because the row has no iconv name: further down, its
  // bytes would be read as windows-1252. A page of any length gives a single U+FFFD, an empty one
  // gives nothing.
  if (charset.nom == "replacement") {
    // What a browser shows of such a page.
    if (!octets.empty()) sortie = remplacement_utf8;
    return sortie;
  }
  if (!charset.lecture.empty()) return decoder_systeme(octets, charset.lecture);
  sortie.reserve(octets.size() + octets.size() / 8);
  if (charset.nom == "utf-8") {
    for (std::size_t i = 0; i < octets.size();) {
      const std::size_t debut = i;
      // The decoder is used here to find where each sequence ends and whether it is valid; good
      // sequences are copied byte for byte. With C3 41, the C3 becomes EF BF BD and the A is kept.
      const char32_t c = suivant_utf8(octets, i);
      if (c == remplacement && octets.substr(debut, i - debut) != remplacement_utf8)
        sortie += remplacement_utf8;
      else
        sortie.append(octets.substr(debut, i - debut));
    }
    return sortie;
  }
  // What is left here is read byte by byte: x-user-defined, or else windows-1252.
  const bool utilisateur = charset.nom == "x-user-defined";
  for (const char o : octets) {
    const auto b = static_cast<unsigned char>(o);
    if (b < 0x80)
      sortie += o;
    else
      ecrire_utf8(sortie, utilisateur ? octet_x_user_defined(b) : caractere_windows_1252(b));
  }
  return sortie;
}

std::string encoder_page(std::string_view utf8, const CharsetPage& charset) {
  std::string sortie;
  sortie.reserve(utf8.size());
  // Some charsets are read in their own encoding but written as UTF-8, such as iso-2022-jp; the
  // text then needs no conversion, just its invalid sequences replaced.
  const bool en_utf8 = charset.nom == "utf-8" || charset.ecrit_en_utf8;
  std::unique_ptr<EncodeurSysteme> systeme;
  // Created just when iconv is needed, as it opens two converters. It lives for this one call, and
  // so do the characters it remembers.
  if (!en_utf8 && !charset.ecriture.empty()) systeme = std::make_unique<EncodeurSysteme>(charset);
  const bool utilisateur = charset.nom == "x-user-defined";
  for (std::size_t i = 0; i < utf8.size();) {
    // ASCII is copied without asking the encoder, which spares a lookup for most markup and keeps
    // tags and quotes as they are in each charset.
    if (static_cast<unsigned char>(utf8[i]) < 0x80) {
      sortie += utf8[i++];
      continue;
    }
    const std::size_t debut = i;
    const char32_t c = suivant_utf8(utf8, i);
    if (en_utf8) {
      if (c == remplacement && utf8.substr(debut, i - debut) != remplacement_utf8)
        sortie += remplacement_utf8;
      else
        sortie.append(utf8.substr(debut, i - debut));
    } else if (systeme) {
      // Empty means that the charset has no bytes that read back as this character; a reference
      // shows it all the same.
      const std::string& octets = systeme->octets(c);
      if (octets.empty())
        ecrire_reference(sortie, c);
      else
        sortie += octets;
    } else {
      // For windows-1252, U+00E9 is written as the byte E9, while U+4E2D has no byte and is
      // written &#20013;.
      const int octet = utilisateur ? vers_x_user_defined(c) : vers_windows_1252(c);
      if (octet < 0)
        ecrire_reference(sortie, c);
      else
        sortie += static_cast<char>(octet);
    }
  }
  return sortie;
}

}  // namespace cassora
