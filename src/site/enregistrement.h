// Saving a project, the window side: the save `sauvegarder_site` with its
// messages and its progress window `postT`, the File > Close command
// `commande_fermer_projet`, and the flags that carry a Close or a quit across
// the save-as window.
//
// The save itself (copy of the work folder, scratch files removed, pages
// rewritten, final style sheet, body rule) is the widget-free save core's;
// this side checks the output folder, runs the core with the busy state on and
// the progress window on screen, reports the result and sets the project
// flags (`etat_projet()`: projet_modifie, projet_enregistre, dossier_sortie).
//
// A save that fails never loses the project: it reports that the project was
// not saved and stays open, with the file that failed and the system's
// reason, and leaves the project open and still modified (also on quit: the
// program stays open), so that Close and Quit ask again and the
// work folder is kept until the user has chosen.
#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>

#include "site/core/analyse_programme.h"

class QLabel;
class QProgressBar;

namespace cassora {

// ---- Shared state --------------------------------------------------------------

struct EtatEnregistrement {
  // The save-as window is open on behalf of the Close command: its OK runs
  // the Close command again once it has saved.
  bool enregistrer_sous_depuis_fermeture = false;
  // The save-as window is open on behalf of the quit procedure: its OK closes
  // the main window (the quit runs again) once it has saved.
  bool quitter_apres_enregistrement = false;
};

EtatEnregistrement& etat_enregistrement();

// ---- What the save asks of other parts -----------------------------------------

struct ServicesEnregistrement {
  // Saves the page edited in Local mode before the project is saved. Empty:
  // nothing to save.
  std::function<void()> sauvegarder_page_locale;
  // The longest path of the scanned site below its root, in characters (the
  // save-as window's name limit). Empty: the site scan's figure.
  std::function<std::int32_t()> longueur_chemin_max;
  // Closes the project. Empty: `fermer_projet` of site/core/fermeture_projet.h
  // once its steps are filled, else the no-project state with the tool and
  // site windows unloaded.
  std::function<void()> fermer_projet;
};

ServicesEnregistrement& services_enregistrement();

// ---- The save ----------------------------------------------------------------------

// Creates the folder `nom` inside `parent`; true when it was created (false
// when the parent is missing, the name taken, or the folder can't be made).
bool creer_sous_dossier(const QString& parent, const QString& nom);

// Whether `dossier` (existing or not) lies inside `conteneur` or is that
// folder itself, symbolic links of the existing part resolved.
bool dossier_dans(const QString& dossier, const QString& conteneur);

// Whether the project may be saved into `dossier`: not inside the work folder
// and not inside the opened site folder.
bool dossier_sortie_permis(const QString& dossier);

// Saves the project into `etat_projet().dossier_sortie` and reports the
// result with the message box; true when everything was written.
bool sauvegarder_site();

// File > Close: writes the preferences, offers to save a modified project
// and closes it (see the file comment for a failed save).
void commande_fermer_projet();

// Closes the project through the service in force.
void fermer_projet_en_cours();

// Shows the save-as window (File > Save as).
void afficher_enregistre_sous();

// Asks text 914 before the program ends on an unsupported display and saves
// when the answer is Yes. False when the program must not end now (the save
// goes on in the save-as window, or it failed).
bool proposer_enregistrement_avant_fin();

// Fills the main window's Close, Save as and the working modes' project
// flags and no-project reset. Call before the main window is made.
void inscrire_services_enregistrement();

// ---- The progress window of the save -----------------------------------------------

// `postT`: a small tool window with the file counter, the progress over all
// pages and the progress within the page in hand. Modal while it is open.
class FenetrePostT : public QWidget {
  Q_OBJECT

 public:
  FenetrePostT();
  ~FenetrePostT() override;

  // Label1: the file counter ("File 3/12").
  void definir_compteur(const QString& texte);
  // ProgressBar1 and Label2: progress over all pages.
  void definir_progression_globale(int valeur, const QString& pourcentage);
  // ProgressBar2 and Label4: progress within the current page.
  void definir_progression_page(int valeur, const QString& pourcentage);

  QLabel* label1() const { return m_label1; }
  QProgressBar* barre_globale() const { return m_progress_bar1; }
  QProgressBar* barre_page() const { return m_progress_bar2; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void liberer();

  QLabel* m_label1;
  QProgressBar* m_progress_bar1;
  QLabel* m_label2;
  QProgressBar* m_progress_bar2;
  QLabel* m_label4;
  bool m_liberee = false;  // its modality was given back
};

// Loads and shows the progress window (its Load runs) when it is not loaded;
// returns it.
FenetrePostT* afficher_post_t();
// The window, or none while it is not loaded.
FenetrePostT* post_t();
// Unloads it when it is loaded.
void decharger_post_t();

}  // namespace cassora
