// Charset conversions through iconv.
#include "engine/conversion_charset.h"

#include <iconv.h>

#include <cerrno>
#include <algorithm>
#include <memory>

namespace cassora {

namespace {

struct FermerIconv {
  void operator()(void* c) const { ::iconv_close(static_cast<iconv_t>(c)); }
};
using Convertisseur = std::unique_ptr<void, FermerIconv>;

Convertisseur ouvrir(const std::string& vers, const std::string& depuis) {
  const iconv_t c = ::iconv_open(vers.c_str(), depuis.c_str());
  if (c == reinterpret_cast<iconv_t>(-1)) return nullptr;
  return Convertisseur(c);
}

// The code point of the UTF-8 sequence at `p` (of `reste` bytes) and its
// length; 0 length when invalid.
char32_t lire_utf8(const unsigned char* p, std::size_t reste, std::size_t& longueur) {
  longueur = 0;
  if (reste == 0) return 0;
  const unsigned char c = p[0];
  std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (n == 0 || n > reste) return 0;
  char32_t point = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
  for (std::size_t i = 1; i < n; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 0;
    point = (point << 6) | (p[i] & 0x3F);
  }
  longueur = n;
  return point;
}

}  // namespace

std::string charset_systeme(std::string_view label) {
  struct Alias {
    std::string_view label;
    std::string_view systeme;
  };
  static constexpr Alias alias[] = {
      {"gb2312", "GBK"},        {"gbk", "GBK"},           {"x-gbk", "GBK"},
      {"chinese", "GBK"},       {"csgb2312", "GBK"},      {"gb_2312-80", "GBK"},
      {"gb_2312", "GBK"},       {"iso-ir-58", "GBK"},     {"gb18030", "GB18030"},
      {"big5", "BIG5-HKSCS"},   {"big5-hkscs", "BIG5-HKSCS"}, {"cn-big5", "BIG5-HKSCS"},
      {"csbig5", "BIG5-HKSCS"}, {"x-x-big5", "BIG5-HKSCS"},
      {"shift_jis", "CP932"},   {"shift-jis", "CP932"},   {"sjis", "CP932"},
      {"x-sjis", "CP932"},      {"ms_kanji", "CP932"},    {"csshiftjis", "CP932"},
      {"windows-31j", "CP932"}, {"ms932", "CP932"},       {"euc-kr", "CP949"},
      {"ks_c_5601-1987", "CP949"}, {"windows-949", "CP949"}, {"cseuckr", "CP949"},
  };
  for (const Alias& a : alias)
    if (a.label == label) return std::string(a.systeme);
  if (label.empty() || label.starts_with("utf-16") || label.starts_with("utf-32") ||
      label.starts_with("iso-2022") || label.starts_with("ucs") || label == "utf-7")
    return {};
  const std::string nom(label);
  if (!ouvrir("UTF-8", nom)) return {};
  return nom;
}

std::string charset_ecriture(const std::string& systeme) {
  return systeme == "BIG5-HKSCS" ? std::string("CP950") : systeme;
}

bool vers_utf8(std::string_view octets, const std::string& charset, std::string& sortie) {
  sortie.clear();
  const Convertisseur c = ouvrir("UTF-8", charset);
  if (!c) return false;
  sortie.resize(octets.size() * 4 + 16);
  char* entree = const_cast<char*>(octets.data());
  std::size_t reste = octets.size();
  char* sortie_p = sortie.data();
  std::size_t place = sortie.size();
  while (reste > 0) {
    if (::iconv(static_cast<iconv_t>(c.get()), &entree, &reste, &sortie_p, &place) ==
        static_cast<std::size_t>(-1)) {
      if (errno != E2BIG) return false;
      const std::size_t fait = static_cast<std::size_t>(sortie_p - sortie.data());
      sortie.resize(sortie.size() * 2);
      sortie_p = sortie.data() + fait;
      place = sortie.size() - fait;
    }
  }
  if (::iconv(static_cast<iconv_t>(c.get()), nullptr, nullptr, &sortie_p, &place) ==
      static_cast<std::size_t>(-1))
    return false;
  sortie.resize(static_cast<std::size_t>(sortie_p - sortie.data()));
  return true;
}

bool depuis_utf8(std::string_view utf8, const std::string& charset, std::string& sortie) {
  sortie.clear();
  const Convertisseur c = ouvrir(charset, "UTF-8");
  if (!c) return false;
  sortie.resize(utf8.size() + 16);
  char* entree = const_cast<char*>(utf8.data());
  std::size_t reste = utf8.size();
  char* sortie_p = sortie.data();
  std::size_t place = sortie.size();
  const auto agrandir = [&](std::size_t besoin) {
    const std::size_t fait = static_cast<std::size_t>(sortie_p - sortie.data());
    sortie.resize(std::max(sortie.size() * 2, fait + besoin + 16));
    sortie_p = sortie.data() + fait;
    place = sortie.size() - fait;
  };
  while (reste > 0) {
    if (::iconv(static_cast<iconv_t>(c.get()), &entree, &reste, &sortie_p, &place) !=
        static_cast<std::size_t>(-1))
      continue;
    if (errno == E2BIG) {
      agrandir(0);
    } else if (errno == EILSEQ) {
      std::size_t longueur = 0;
      const char32_t point =
          lire_utf8(reinterpret_cast<const unsigned char*>(entree), reste, longueur);
      if (longueur == 0) return false;
      const std::string reference = "&#" + std::to_string(static_cast<unsigned long>(point)) + ";";
      if (place < reference.size()) agrandir(reference.size());
      sortie_p = std::copy(reference.begin(), reference.end(), sortie_p);
      place -= reference.size();
      entree += longueur;
      reste -= longueur;
    } else {
      return false;  // a truncated sequence at the end
    }
  }
  for (;;) {
    if (::iconv(static_cast<iconv_t>(c.get()), nullptr, nullptr, &sortie_p, &place) !=
        static_cast<std::size_t>(-1))
      break;
    if (errno != E2BIG) return false;
    agrandir(0);
  }
  sortie.resize(static_cast<std::size_t>(sortie_p - sortie.data()));
  return true;
}

}  // namespace cassora
