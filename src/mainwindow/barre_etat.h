// The main window's status bar `StatusBar1`: five text panels side by side.
//
// Panel 1 shows hints (the toolbar button under the pointer), panels 2 and 3
// the texts of the working modes, panel 4 information on the page shown in
// the preview, panel 5 carries the busy indicator. Panels are numbered from 1;
// their widths are set in twips by the main window's layout.
#pragma once

#include <QWidget>
#include <array>
#include <cstdint>

class QLabel;

namespace cassora {

class BarreEtat : public QWidget {
  Q_OBJECT

 public:
  static constexpr int nombre_panneaux = 5;

  explicit BarreEtat(QWidget* parent = nullptr);

  // Text of panel n (1 to 5); an n out of range gives the empty text.
  QString texte_panneau(int n) const;
  // Sets the text of panel n (1 to 5); an n out of range is ignored.
  void definir_texte_panneau(int n, const QString& texte);
  // The panel's label, for the few callers that need more than its text.
  QLabel* panneau(int n) const;
  // After a change of the interface language: the texts of the table that
  // the panels show (page and element counts, text tags of the page) are put
  // in the new language, their numbers kept.
  void traduire_panneaux();

  // Lays the panels out from the left with these widths (twips).
  void disposer_panneaux(const std::array<std::int32_t, nombre_panneaux>& largeurs);
  // The widths last laid out, twips.
  const std::array<std::int32_t, nombre_panneaux>& largeurs_panneaux() const { return m_largeurs; }
  // Left edge of panel n inside the bar, twips.
  std::int32_t gauche_panneau(int n) const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void placer_labels();

  std::array<QLabel*, nombre_panneaux> m_panneaux{};
  std::array<std::int32_t, nombre_panneaux> m_largeurs{};  // twips
};

}  // namespace cassora
