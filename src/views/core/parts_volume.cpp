// Share texts of a text volume (see parts_volume.h).
//
// The cutting works on the number written with "." and puts the user's
// separator in at the end, so a separator of more than one byte never splits.
#include "views/core/parts_volume.h"

#include <QLocale>
#include <QString>
#include <charconv>
#include <cstdlib>

#include "site/core/analyse_programme.h"
#include "styles/outils_texte.h"
#include "styles/style.h"

namespace cassora {

namespace {

// The general form with "." as separator.
std::string forme_generale_point(double valeur) {
  char tampon[64];
  const auto [fin, erreur] =
      std::to_chars(tampon, tampon + sizeof tampon, valeur, std::chars_format::general, 15);
  if (erreur != std::errc()) return "0";
  std::string texte(tampon, fin);
  for (char& c : texte)
    if (c == 'e') c = 'E';
  return texte;
}

std::string avec_separateur(std::string texte, QChar separateur) {
  if (separateur == QLatin1Char('.')) return texte;
  const std::string sep = QString(separateur).toStdString();
  return remplacer_tout(texte, ".", sep);
}

// What the list text and the plain text share: cut to two decimals, and an
// exponent part kept. `exposant` receives the position of "E" (npos: none).
// Empty result: nothing to cut.
bool couper_deux_decimales(const std::string& t, std::string& r, std::size_t& exposant) {
  const std::int16_t p = position_separateur_decimal(t);
  exposant = std::string::npos;
  if (p == 0 || t.size() <= static_cast<std::size_t>(p) + 2) return false;
  r = t.substr(0, static_cast<std::size_t>(p) + 2);
  exposant = chercher_sans_casse(t, "E");
  if (exposant != std::string::npos) r = r.substr(0, r.size() - 1) + t.substr(exposant);
  return true;
}

}  // namespace

QChar separateur_decimal_utilisateur() {
  const QString point = QLocale().decimalPoint();
  return point.isEmpty() ? QLatin1Char('.') : point.front();
}

std::string forme_generale_nombre(double valeur, QChar separateur) {
  return avec_separateur(forme_generale_point(valeur), separateur);
}

std::int16_t position_separateur_decimal(std::string_view texte) {
  const std::size_t position = texte.find_first_of(".,");
  return position == std::string_view::npos ? 0 : static_cast<std::int16_t>(position + 1);
}

std::string texte_part_liste(double part, QChar separateur) {
  const std::string t = forme_generale_point(part);
  std::string r;
  std::size_t e = std::string::npos;
  if (couper_deux_decimales(t, r, e)) {
    if (e != std::string::npos) {
      // Exponent form: "1.2345E-05" becomes "0,12E-04", one power of ten
      // moved into the leading "0,".
      int n = 0;
      if (e + 2 < t.size()) std::from_chars(t.data() + e + 2, t.data() + t.size(), n);
      std::string puissance = std::to_string(n - 1);
      if (n - 1 >= 0 && n - 1 < 10) puissance = "0" + puissance;
      const char premier = r.size() > 0 ? r[0] : '0';
      const std::string troisieme = r.size() > 2 ? std::string(1, r[2]) : std::string();
      return "0," + std::string(1, premier) + troisieme + "E-" + puissance;
    }
    if (part < 10) r = "0" + r;
  } else {
    r = t;
    if (part < 10) r = "0" + r;
  }
  return avec_separateur(r, separateur);
}

std::string texte_part_simple(double part, QChar separateur) {
  const std::string t = forme_generale_point(part);
  std::string r;
  std::size_t e = std::string::npos;
  if (!couper_deux_decimales(t, r, e)) r = t;
  return avec_separateur(r, separateur);
}

double part_du_volume(double volume, double volume_total) {
  if (!(volume_total > 0)) return 0;
  return volume * 100 / volume_total;
}

std::string formater_pourcentage_volume(std::string_view volume) {
  std::string texte(rogner(volume));
  for (char& c : texte)
    if (c == ',') c = '.';
  double valeur = 0;
  std::from_chars(texte.data(), texte.data() + texte.size(), valeur);
  return formater_pourcentage_volume(valeur);
}

std::string formater_pourcentage_volume(double volume) {
  return texte_part_simple(part_du_volume(volume, etat_styles().volume_total),
                           separateur_decimal_utilisateur());
}

}  // namespace cassora
