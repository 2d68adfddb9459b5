/*
 * Looks up interface texts by number in a table that the first lookup loads and later ones share.
 * `texte_langue` reads `langue_interface` on every call, so a language change needs no reload. An
 * unknown id gives an empty text, on which `taille_en_langue` falls back to its input.
 */
#include "app/core/textes.h"

#include <unordered_map>

#include <QFile>

namespace cassora {

std::int16_t langue_interface = langue_anglais;

namespace {

using Table = std::unordered_map<int, QString>;

// Reads the compiled-in table once. A line is `id<TAB>"text"`; '#' starts a
// comment line.
Table charger_table() {
  Table table;
  QFile fichier(QStringLiteral(":/textes.tsv"));
  if (!fichier.open(QIODevice::ReadOnly)) return table;
  const QString contenu = QString::fromUtf8(fichier.readAll());
  for (const QStringView ligne : QStringView(contenu).split(u'\n')) {
    if (ligne.isEmpty() || ligne.front() == u'#') continue;
    const auto tab = ligne.indexOf(u'\t');
    const auto ouvrant = ligne.indexOf(u'"');
    const auto fermant = ligne.lastIndexOf(u'"');
    // A missing tab or quote gives -1 and fails here, as does a lone quote, where both positions
    // are equal.
    if (tab <= 0 || ouvrant < tab || fermant <= ouvrant) continue;
    bool ok = false;
    const int id = ligne.left(tab).toInt(&ok);
    if (!ok) continue;
    // A repeated id keeps its last text; `toString` copies it because `ligne` only views the local
    // `contenu`.
    table.insert_or_assign(id, ligne.mid(ouvrant + 1, fermant - ouvrant - 1).toString());
  }
  return table;
}

const Table& table() {
  // If the resource can't be opened, the empty table stays for the whole run.
  static const Table t = charger_table();
  return t;
}

}  // namespace

QString texte_fixe(int id) {
  const auto it = table().find(id);
  return it == table().end() ? QString() : it->second;
}

QString texte_langue(int numero) {
  // Ids are 16-bit in the table; every id in use is below 6000.
  const auto id = static_cast<std::int16_t>(langue_interface * 1000 + numero);
  return texte_fixe(id);
}

bool texte_existe(int id) { return table().count(id) != 0; }

QString taille_en_langue(const QString& taille) {
  static constexpr struct {
    QStringView unite;
    int numero;
  } unites[] = {{u" Ko", numero_texte::unite_ko},
                {u" Mo", numero_texte::unite_mo},
                {u" Go", numero_texte::unite_go}};
  for (const auto& u : unites) {
    if (!taille.endsWith(u.unite)) continue;
    const QString unite = texte_langue(u.numero);
    if (unite.isEmpty()) return taille;
    // Chops the two unit letters but keeps the space: "13 Ko" becomes "13 ", then "13 KB".
    return taille.chopped(u.unite.size() - 1) + unite;
  }
  return taille;
}

}  // namespace cassora
