// The two path texts of the site window (the chosen root folder and the
// chosen start page) and the rules that keep their labels readable.
//
// The stored texts are always the full paths; only what a label shows is
// shortened, to "../" and the last components, then to "../..." when even
// that does not fit. Widening the label shows the full path again.
#pragma once

#include <QString>
#include <array>
#include <functional>

namespace cassora {

// State shared by the site window and the processing window.
struct EtatCheminsSite {
  // [0] the folder chosen as site root, [1] the full path of the chosen
  // start page; empty while none is chosen. After a label update both hold
  // the absolute forms that the labels show.
  std::array<QString, 2> chemins_etiquettes;
};

EtatCheminsSite& etat_chemins_site();

// The absolute forms of the two texts:
//   [0] the absolute form of the root when a folder exists there, else empty;
//   [1] empty when [0] is empty or no page is chosen; otherwise the root's
//       absolute form joined by exactly one '/' to the part of the page path
//       below the root.
// Applying it twice gives the same texts.
std::array<QString, 2> formes_absolues_chemins(const std::array<QString, 2>& chemins);

// What a label of width `largeur(texte)` shows in `place`:
//   - the text when it fits, or when it is blank;
//   - else "../" and its last `composants` components when that fits;
//   - else "../...". A text with too few components goes straight there.
QString ajuster_chemin_etiquette(const QString& texte, int composants, double place,
                                 const std::function<double(const QString&)>& largeur);

}  // namespace cassora
