// Cassora: turns the inline text formatting of a web site into one style sheet.
//
// The program starts with its environment checks and then idles in its main
// window (app/demarrage.h). However it ends, the work folder is deleted and
// the instance lock released before it returns.
#include <QApplication>

#include "app/core/textes.h"
#include "app/demarrage.h"
#include "app/services_programme.h"

int main(int argc, char* argv[]) {
  // The preview browsers share their graphics contexts with the windows.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication application(argc, argv);
  QApplication::setApplicationName(cassora::texte_fixe(cassora::id_fixe::nom_programme));
  // The build's version, which the about box shows.
  QApplication::setApplicationVersion(QStringLiteral(CASSORA_VERSION));

  // Every part's services, before the main window exists.
  cassora::inscrire_services_programme();

  int code = 1;  // a failed start-up check
  if (cassora::demarrer_programme()) code = QApplication::exec();
  cassora::fermer_programme();
  return code;
}
