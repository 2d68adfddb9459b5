// The main window's status bar: five sunken text panels (see the header).
#include "mainwindow/barre_etat.h"

#include <QLabel>
#include <optional>

#include "app/core/fiches_fenetres.h"
#include "app/core/textes.h"

namespace cassora {

namespace {

// Texts of the table that a panel begins with ("Web Pages : " and the page
// count, "Sorted Blocks : " and the element count) or ends with (the tag
// count and " Text <tags>").
constexpr int textes_en_tete[] = {850, 851};
constexpr int textes_en_fin[] = {287};

// The text in the interface language, or nothing when it holds none of the
// texts above in any language.
std::optional<QString> traduire(const QString& texte) {
  for (int langue = langue_francais; langue <= langue_espagnol; ++langue) {
    for (int numero : textes_en_tete) {
      const QString ancien = texte_fixe(langue * 1000 + numero);
      if (!ancien.isEmpty() && texte.startsWith(ancien))
        return texte_langue(numero) + texte.mid(ancien.size());
    }
    for (int numero : textes_en_fin) {
      const QString ancien = texte_fixe(langue * 1000 + numero);
      if (!ancien.isEmpty() && texte.endsWith(ancien))
        return texte.chopped(ancien.size()) + texte_langue(numero);
    }
  }
  return std::nullopt;
}

}  // namespace

BarreEtat::BarreEtat(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("StatusBar1"));
  for (int i = 0; i < nombre_panneaux; ++i) {
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("panneau%1").arg(i + 1));
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setIndent(3);
    label->setTextFormat(Qt::PlainText);
    label->setMouseTracking(true);
    m_panneaux[i] = label;
  }
}

QLabel* BarreEtat::panneau(int n) const {
  return n >= 1 && n <= nombre_panneaux ? m_panneaux[n - 1] : nullptr;
}

QString BarreEtat::texte_panneau(int n) const {
  const QLabel* label = panneau(n);
  return label ? label->text() : QString();
}

void BarreEtat::definir_texte_panneau(int n, const QString& texte) {
  if (QLabel* label = panneau(n)) label->setText(texte);
}

void BarreEtat::traduire_panneaux() {
  for (QLabel* label : m_panneaux)
    if (const std::optional<QString> texte = traduire(label->text())) label->setText(*texte);
}

void BarreEtat::disposer_panneaux(const std::array<std::int32_t, nombre_panneaux>& largeurs) {
  m_largeurs = largeurs;
  placer_labels();
}

std::int32_t BarreEtat::gauche_panneau(int n) const {
  std::int32_t gauche = 0;
  for (int i = 0; i < n - 1 && i < nombre_panneaux; ++i) gauche += m_largeurs[i];
  return gauche;
}

void BarreEtat::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placer_labels();
}

void BarreEtat::placer_labels() {
  for (int i = 0; i < nombre_panneaux; ++i) {
    // Each panel ends where the next begins, so the pixel edges never drift.
    const int gauche = twips_en_pixels(gauche_panneau(i + 1));
    const int droite = twips_en_pixels(gauche_panneau(i + 2));
    m_panneaux[i]->setGeometry(gauche, 0, droite - gauche, height());
  }
}

}  // namespace cassora
