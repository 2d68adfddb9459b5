// What start-up sets up for the rest of the program: the program folder, the
// work folder and its scratch page names, and a few switches read by the
// folder trees.
//
// Paths use '/' and carry no closing '/'. The work folder is the user's own
// `tempcassora-<user name>` in the system's temporary folder; it is empty
// (not set) until start-up has checked and created it, and every
// work-folder service does nothing while it is empty.
#pragma once

#include <QString>

namespace cassora {

struct EtatDemarrage {
  // The folder of the executable: the img folder, the help files and a
  // bundled Tidy are looked up there.
  QString dossier_programme;
  // The work folder, `tempcassora-<user name>` in the temporary folder;
  // empty until start-up has made sure it is the user's own real folder.
  QString dossier_travail;
  // The styles window's inspector page, "ca7.htm" in the work folder.
  QString chemin_page_inspecteur;
  // The blank page, "ca1.htm" in the work folder.
  QString chemin_page_vierge;
  // The Tidy worker found at start-up beside the program (cassora-tidy).
  // The XHTML save starts it.
  QString chemin_tidy;
  // The folder trees pick the older shell's names and icons when set; there
  // is no older shell here, so it stays false.
  bool windows_avant_vista = false;
  // The folder trees never list hidden folders: start-up clears it and
  // nothing sets it.
  bool afficher_dossiers_caches = false;
};

EtatDemarrage& etat_demarrage();

}  // namespace cassora
