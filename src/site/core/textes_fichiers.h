// The size text of a file as the file list and the site scan write it:
// thousands of bytes (not 1024), rounded up past the next whole thousand
// (size / 1000 + 0.5, then the nearest whole number, a half going up), the
// digits grouped by three with the locale's separator, then " Ko".
//
//   0 byte -> "1 Ko", 999 -> "1 Ko", 1000 -> "2 Ko", 999999 -> "1,000 Ko"
//
// The rule is exact in whole numbers: size / 1000 (integer division) + 1.
#pragma once

#include <QLocale>
#include <QString>
#include <cstdint>

namespace cassora {

// The size text of a number of bytes, grouped as `locale` groups digits.
QString texte_taille_ko(std::int64_t octets, const QLocale& locale = QLocale());

// The size text of a file; a file that cannot be read (missing, or not
// readable by this user) counts as empty. The file is never opened: its
// size is read from the folder, so a pipe or a locked file cannot block.
QString taille_fichier_ko(const QString& chemin, const QLocale& locale = QLocale());

}  // namespace cassora
