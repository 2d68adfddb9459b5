// Cassora: turns the inline text formatting of a web site into one style sheet.
//
// The program starts with its environment checks and then idles in its main
// window (app/demarrage.h). However it ends, the work folder is deleted and
// the instance lock released before it returns.
#include <QApplication>

#include "app/core/textes.h"
#include "app/configuration.h"
#include "app/demarrage.h"
#include "engine/services_moteur.h"
#include "mainwindow/commandes_contextuelles.h"
#include "mainwindow/modes_travail.h"
#include "mainwindow/quitter.h"
#include "site/enregistrement.h"
#include "site/fenetre_site.h"
#include "site/fenetre_traitement.h"
#include "site/images_substitution.h"

int main(int argc, char* argv[]) {
  // The preview browsers share their graphics contexts with the windows.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication application(argc, argv);
  QApplication::setApplicationName(cassora::texte_fixe(cassora::id_fixe::nom_programme));
  // The build's version, which the about box shows.
  QApplication::setApplicationVersion(QStringLiteral(CASSORA_VERSION));

  // The services of the parts built so far, before the main window exists.
  cassora::installer_services_moteur();
  cassora::inscrire_services_modes_travail();
  cassora::inscrire_services_fenetre_site();
  cassora::inscrire_services_traitement();
  cassora::enregistrer_services_options_apropos();
  cassora::inscrire_services_enregistrement();
  cassora::inscrire_commandes_contextuelles();
  cassora::inscrire_procedure_de_fermeture();
  cassora::installer_images_substitution();

  int code = 1;  // a failed start-up check
  if (cassora::demarrer_programme()) code = QApplication::exec();
  cassora::fermer_programme();
  return code;
}
