// Cassora: turns the inline text formatting of a web site into one style sheet.
#include <QApplication>
#include <QTextStream>

#include "app/core/textes.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(cassora::texte_fixe(cassora::id_fixe::nom_programme));
  QTextStream(stdout) << QApplication::applicationName()
                      << ": the program's windows are not built yet.\n";
  return 0;
}
