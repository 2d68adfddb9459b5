// The about box `frm_about`.
//
// Shows the program's name, "Version " with the major and minor numbers of
// the program's version, the maker's web address as a link that opens the
// default web browser, the maker's notice, and OK. It opens from Help >
// About, without a parent, centred on the screen, and makes itself modal by
// hand (fenetre_modale.h). It is created at each opening (so the version is
// read again) and destroyed when it closes.
//
// The program's version is the application's version
// (QCoreApplication::applicationVersion(), set at start from the build's
// version), read as a file version of up to four 16-bit numbers
// "major.minor.build.revision"; only major and minor are shown.
#pragma once

#include <QString>
#include <QUrl>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace cassora {

// What opens a web address in the default browser: QDesktopServices by
// default; a test puts its own here so that no browser opens.
std::function<bool(const QUrl&)>& ouvreur_adresse_web();

// ---- Version ----------------------------------------------------------------

// A file version as two 32-bit words: major and minor in the first (high and
// low 16 bits), build and revision in the second.
struct VersionFichier {
  std::uint32_t poids_fort = 0;    // major << 16 | minor
  std::uint32_t poids_faible = 0;  // build << 16 | revision
};

// The file version of a text of one to four dot-separated numbers, each 0 to
// 65535 ("1.2.3.4", "0.1"; missing numbers are 0); none for anything else.
std::optional<VersionFichier> version_fichier(QStringView texte);

// The high and the low 16 bits of a 32-bit value.
constexpr std::uint16_t mot_poids_fort(std::uint32_t valeur) {
  return static_cast<std::uint16_t>(valeur >> 16);
}
constexpr std::uint16_t mot_poids_faible(std::uint32_t valeur) {
  return static_cast<std::uint16_t>(valeur & 0xFFFFu);
}

// The version text of the program: the major number, "." and the minor
// number ("1.2" for 1.2.3.4, "2.0" for 2.0.5.0); empty when the program
// carries no readable version.
QString codip2();

// ---- The window -------------------------------------------------------------

class FrmAbout : public QWidget {
  Q_OBJECT

 public:
  // Builds the window and runs its Load.
  FrmAbout();
  ~FrmAbout() override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* objet, QEvent* event) override;

 private:
  void creer_controles();
  void charger();
  void Label1_Click();

  QLabel* m_label3;         // the program's name
  QLabel* m_label9;         // "Version " and the version
  QLabel* m_picture5;       // the program's logo
  QLabel* m_label1;         // the web link
  QLabel* m_label2;         // the maker's notice, first line
  QLabel* m_label6;         // the maker's notice, first line, continued
  QLabel* m_label5;         // the maker's notice, second line
  QPushButton* m_command1;  // OK
};

// The open about box; nullptr while it is closed.
FrmAbout* fenetre_a_propos();

// Opens the about box, or brings the open one to the front.
void afficher_a_propos();

}  // namespace cassora
