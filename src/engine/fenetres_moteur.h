// The engine's one door to the windows.
//
// The page engine runs without windows: what it shows while it works (the
// processing window's progress rows and report list, the program's message
// box, the busy state, the return to the no-site state) goes through the
// abstract `InterfaceFenetres`. The windows implement it and install their
// instance with `installer_fenetres_moteur`; until then (and in tests that do
// not care) a silent instance answers every call and shows nothing. Tests
// that check what the engine shows install a `FenetresEnregistreuses`, which
// records every call as one line of text.
//
// Texts of the string table arrive as QString; texts taken from the site
// (page names, size texts, references read in pages) stay bytes, as the
// engine holds them: the windows decode them for display.
#pragma once

#include <QString>
#include <string>
#include <vector>

namespace cassora {

// The three progress rows of the processing window.
enum class RangeeProgression : int {
  copie = 0,  // "Copy Files": the copy of the site and the page table
  pages = 1,  // "HTML Files process": share of the pages analysed
  page = 2,   // "File ": progress inside the page in hand; its title names the page
};

// Report row codes of the processing window's report list.
namespace code_rapport {
constexpr int resume = 1;           // the summary row, after the last page (name "code2")
constexpr int feuille_absente = 2;  // a style sheet linked by the page is missing
constexpr int exclue = 3;           // the page fails the structure check
constexpr int lien_exclu = 4;       // a symbolic link leaving the site (or leading nowhere), not followed
constexpr int lien_dossier = 5;     // a symbolic link to a folder of the site, kept as a link
constexpr int lien_boucle = 6;      // the same, to a folder that holds it: kept, never followed
constexpr int modifiee = 7;         // a page of a former project that received new styles
constexpr int nouvelle = 8;         // a page processed for the first time
constexpr int non_modifiee = 9;     // a page of a former project without new styles
constexpr int avec_frame = 30;      // a frameset page
constexpr int sans_texte = 300;     // a page without text to style
}  // namespace code_rapport

// Name argument of the summary row.
inline constexpr const char* nom_ligne_resume = "code2";

// Message box kinds.
inline const QString genre_message_ok = QStringLiteral("1");  // OK only; any other: Yes / No

class InterfaceFenetres {
 public:
  virtual ~InterfaceFenetres() = default;

  // Sets a progress row's bar (0..100) and its percent text ("35%").
  virtual void afficher_progression(RangeeProgression rangee, int valeur,
                                    const QString& pourcentage) = 0;
  // Sets a progress row's title ("File 3/12").
  virtual void titre_progression(RangeeProgression rangee, const QString& titre) = 0;
  // Adds one row to the report list, then selects it and scrolls it into
  // view. `nom`: the page's name, or "code2" for the summary; `code`: one of
  // code_rapport; `taille`: the page's size text; `extra`: the reference of a
  // missing style sheet (code 2), the target of a link not followed (code
  // 4), " " otherwise.
  virtual void ajouter_ligne_rapport(const std::string& nom, int code, const std::string& taille,
                                     const std::string& extra) = 0;
  // The program's modal message box (kind "1": OK only, else Yes / No);
  // answers "1" for Yes (or OK), "0" for No.
  virtual QString afficher_message_modal(const QString& titre, const QString& texte,
                                         const QString& genre) = 0;
  // Busy state on (hourglass, commands that must wait disabled) or off.
  virtual void definir_etat_occupe(bool occupe) = 0;
  // Lets pending window events run and repaints the processing window.
  virtual void laisser_passer_evenements() = 0;
  // Unloads the processing window.
  virtual void fermer_fenetre_traitement() = 0;
  // Closes the current project: back to the no-site state, tool, site and
  // processing windows unloaded.
  virtual void fermer_projet() = 0;
};

// The windows in force: the installed instance, else the silent one.
InterfaceFenetres& fenetres_moteur();

// Installs the windows' instance (not owned; it must outlive its
// installation); nullptr puts the silent instance back.
void installer_fenetres_moteur(InterfaceFenetres* fenetres) noexcept;

// Shows nothing; the message box answers "1".
class FenetresSilencieuses : public InterfaceFenetres {
 public:
  void afficher_progression(RangeeProgression, int, const QString&) override {}
  void titre_progression(RangeeProgression, const QString&) override {}
  void ajouter_ligne_rapport(const std::string&, int, const std::string&,
                             const std::string&) override {}
  QString afficher_message_modal(const QString&, const QString&, const QString&) override {
    return QStringLiteral("1");
  }
  void definir_etat_occupe(bool) override {}
  void laisser_passer_evenements() override {}
  void fermer_fenetre_traitement() override {}
  void fermer_projet() override {}
};

// Records every call, in order, as one line of text:
//   "progression <rangee> <valeur> <pourcentage>"
//   "titre <rangee> <titre>"
//   "rapport <nom>|<code>|<taille>|<extra>"
//   "message <titre>|<texte>|<genre>"
//   "occupe 1" / "occupe 0"
//   "evenements"
//   "fermer_fenetre_traitement"
//   "fermer_projet"
// Report rows are also kept apart in `rapports`, the message texts in
// `messages`. The message box answers `reponse_message`.
class FenetresEnregistreuses : public InterfaceFenetres {
 public:
  struct LigneRapport {
    std::string nom;
    int code = 0;
    std::string taille;
    std::string extra;
    bool operator==(const LigneRapport&) const = default;
  };

  std::vector<std::string> appels;
  std::vector<LigneRapport> rapports;
  std::vector<QString> messages;
  QString reponse_message = QStringLiteral("1");
  // Leave out the "evenements" lines (pages yield many times).
  bool ignorer_evenements = true;

  // The recorded calls that start with the prefix, in order.
  std::vector<std::string> appels_commencant_par(const std::string& prefixe) const {
    std::vector<std::string> choisis;
    for (const auto& appel : appels)
      if (appel.starts_with(prefixe)) choisis.push_back(appel);
    return choisis;
  }

  void afficher_progression(RangeeProgression rangee, int valeur,
                            const QString& pourcentage) override {
    appels.push_back("progression " + std::to_string(static_cast<int>(rangee)) + " " +
                     std::to_string(valeur) + " " + pourcentage.toStdString());
  }
  void titre_progression(RangeeProgression rangee, const QString& titre) override {
    appels.push_back("titre " + std::to_string(static_cast<int>(rangee)) + " " +
                     titre.toStdString());
  }
  void ajouter_ligne_rapport(const std::string& nom, int code, const std::string& taille,
                             const std::string& extra) override {
    rapports.push_back({nom, code, taille, extra});
    appels.push_back("rapport " + nom + "|" + std::to_string(code) + "|" + taille + "|" + extra);
  }
  QString afficher_message_modal(const QString& titre, const QString& texte,
                                 const QString& genre) override {
    messages.push_back(texte);
    appels.push_back("message " + titre.toStdString() + "|" + texte.toStdString() + "|" +
                     genre.toStdString());
    return reponse_message;
  }
  void definir_etat_occupe(bool occupe) override {
    appels.push_back(occupe ? "occupe 1" : "occupe 0");
  }
  void laisser_passer_evenements() override {
    if (!ignorer_evenements) appels.push_back("evenements");
  }
  void fermer_fenetre_traitement() override { appels.push_back("fermer_fenetre_traitement"); }
  void fermer_projet() override { appels.push_back("fermer_projet"); }
};

// Installs the windows for the life of a scope (tests, the command-line
// tool), putting back what was installed before.
class InstallationFenetres {
 public:
  explicit InstallationFenetres(InterfaceFenetres& fenetres);
  ~InstallationFenetres();
  InstallationFenetres(const InstallationFenetres&) = delete;
  InstallationFenetres& operator=(const InstallationFenetres&) = delete;

 private:
  InterfaceFenetres* precedentes_;
};

}  // namespace cassora
