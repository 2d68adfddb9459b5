// The processing window `treeview2`: steps 2 and 3 of opening a web site, an
// MDI child of the main window.
//
// Step 2 ("Open and process a web site 2/3") shows what the site scan found,
// the chosen root and start page, and the XHTML choice. OK copies the site
// into the work folder, builds the page table and runs the site analysis,
// whose progress rows and report rows land here through the engine's door
// to the windows (`FenetresProgramme`, installed by
// `inscrire_services_traitement`). Next ends the processing and turns the
// window into step 3 (" 3/3"): "Save as .." and the four working modes.
// Previous hides the window and shows the site window again.
//
// One instance (`fenetre_traitement()`), loaded and set up by the site
// window's Next (`afficher_fenetre_traitement`), unloaded by a mode button,
// by the closing of a project and by the site window's cancel. It has no
// close button: only its own buttons and the project's close end it.
#pragma once

#include <QIcon>
#include <QList>
#include <QMdiSubWindow>
#include <QPointer>
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/fenetres_moteur.h"

class QGroupBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace cassora {

// Its controls, by the names the other parts know them by.
struct ControlesTraitement {
  QWidget* Picture3 = nullptr;  // step-2 panel
  QWidget* Picture2 = nullptr;  // step-3 panel
  QGroupBox* cadre_site = nullptr;
  QGroupBox* cadre_options = nullptr;
  QGroupBox* cadre_progression = nullptr;
  std::array<QLabel*, 4> Label5{};  // scan headings: size, folders, files, pages
  std::array<QLabel*, 4> Label4{};  // their values
  QLabel* Label1000 = nullptr;      // "Root"
  QLabel* Label1001 = nullptr;      // the root, bold
  QLabel* Label1002 = nullptr;      // "Start Page:"
  QLabel* Label1003 = nullptr;      // the start page, bold
  std::array<QRadioButton*, 2> Option1{};  // 0 convert into XHTML, 1 keep HTML
  // Progress rows 0 copy, 1 pages, 2 page in hand: title, bar, percent.
  std::array<QLabel*, 3> Label3{};
  std::array<QProgressBar*, 3> barres{};  // ProgressBar2, ProgressBar1, ProgressBar3
  std::array<QLabel*, 3> Label2{};
  QTreeWidget* ListView3 = nullptr;  // the report list
  QListWidget* ListView2 = nullptr;  // hidden list (font enumeration)
  QPushButton* Command_precedent2 = nullptr;
  QPushButton* CommandOK = nullptr;
  QPushButton* Command_suivant2 = nullptr;
  // Step 3: texts and one-button toolbars, 0 Save as, 1 Global by List,
  // 2 Global Hover, 3 Local, 4 Navigation.
  std::array<QLabel*, 5> Label1{};
  std::array<QWidget*, 5> Picture4{};
  std::array<QToolBar*, 5> Toolbar1{};
};

// How many kinds of report rows the window shows (its rows' table).
inline constexpr std::size_t genres_lignes_rapport = 11;

class FenetreTraitement : public QMdiSubWindow {
  Q_OBJECT

 public:
  FenetreTraitement();
  ~FenetreTraitement() override;

  // The Load (run once, by `afficher_fenetre_traitement`).
  void charger();
  // The step-2 set-up: scan figures, bars at 0, report emptied, buttons.
  void preparer_deux_trois();
  void largeurs_colonnes_rapport();
  // Places the scan rows and the progress rows for their texts.
  void ajuster_rangees_etape_deux();
  // Adds one report row (see InterfaceFenetres::ajouter_ligne_rapport); a
  // code not in the report table adds nothing.
  void ajouter_ligne_rapport(const std::string& nom, int code, const std::string& taille,
                             const std::string& extra);
  void afficher_progression(RangeeProgression rangee, int valeur, const QString& pourcentage);
  void titre_progression(RangeeProgression rangee, const QString& titre);
  // The three calls above only note what they are given: the progress rows
  // take it and the new report rows enter the list (the last one selected
  // and scrolled into view) here, when the window is about to be painted.
  void montrer_avancement();

  // The buttons.
  void CommandOK_Click();
  void Command_suivant2_Click();
  void Command_precedent2_Click();
  void Toolbar1_ButtonClick(int i);
  void ListView3_ColumnClick(int colonne);
  void Option1_Click();

  const ControlesTraitement& controles() const { return m_c; }
  // Step 3 is shown.
  bool etape_trois() const { return m_etape_trois; }
  // Unloads the window (the program's own close, which the window accepts).
  void decharger();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* objet, QEvent* event) override;

 private:
  void creer_controles();
  // Gives the window's inner area this size in twips, the frame around it.
  void fixer_taille_interieure(int largeur_twips, int hauteur_twips);
  void preparer_trois_trois();
  void procedure_de_termination();
  // Forgets what was noted and not shown yet.
  void oublier_avancement();

  // What a progress row was given since it was last shown.
  struct AvancementRangee {
    std::optional<int> valeur;
    std::optional<QString> pourcentage;
    std::optional<QString> titre;
  };

  ControlesTraitement m_c;
  std::array<AvancementRangee, 3> m_avancement;
  QList<QTreeWidgetItem*> m_lignes_attente;  // report rows not in the list yet, in order
  std::array<QIcon, genres_lignes_rapport> m_icones;  // one per report row kind, made at its first row
  bool m_etape_trois = false;
  bool m_dechargement = false;  // unloaded by the program, not by the user
  bool m_tri_descendant = false;  // next header click sorts descending when false
};

// The window, or none while it is not loaded.
FenetreTraitement* fenetre_traitement();
// Loads the window when needed, moves it to (gauche, haut) in twips, runs
// its step-2 set-up and shows it.
void afficher_fenetre_traitement(std::int32_t gauche, std::int32_t haut);
// Unloads the window when it is loaded (shown or hidden).
void decharger_fenetre_traitement();

// The engine's door to the windows of the program: the processing window's
// rows and report, the program's message box, the main window's busy state.
class FenetresProgramme : public InterfaceFenetres {
 public:
  void afficher_progression(RangeeProgression rangee, int valeur,
                            const QString& pourcentage) override;
  void titre_progression(RangeeProgression rangee, const QString& titre) override;
  void ajouter_ligne_rapport(const std::string& nom, int code, const std::string& taille,
                             const std::string& extra) override;
  QString afficher_message_modal(const QString& titre, const QString& texte,
                                 const QString& genre) override;
  void definir_etat_occupe(bool occupe) override;
  void laisser_passer_evenements() override;
  void fermer_fenetre_traitement() override;
  void fermer_projet() override;
};

// Fills what the site window, the working modes and the close of a project
// ask of the scan, this window and the close (services_fenetre_site,
// services_fermeture, crochets_modes) and installs `FenetresProgramme` as
// the engine's windows. Call before the main window is made.
void inscrire_services_traitement();

}  // namespace cassora
