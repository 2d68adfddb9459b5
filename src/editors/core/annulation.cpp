// The push rule of the undo histories.
#include "editors/core/annulation.h"

#include <utility>

#include "app/core/textes.h"

namespace cassora {

// Keeps the two undo histories in one shared state and works out which entries the history list
// shows and which an undo or redo handles. A push changes the history of its mode, then refreshes
// historique_courant; the two functions that return indexes read only that copy and a count of
// undone entries at its end.
EtatAnnulation& etat_annulation() {
  static EtatAnnulation etat;
  return etat;
}

std::vector<fiche_annulation>& historique_du_mode(std::int16_t mode) {
  EtatAnnulation& etat = etat_annulation();
  return mode == 8 ? etat.historique_survol : etat.historique_liste;
}

void empiler_annulation(const fiche_annulation& fiche, std::int16_t mode) {
  EtatAnnulation& etat = etat_annulation();
  // The undone entries are dropped whatever happened since they were undone
  // (a change of mode included): they never come back as changes in effect.
  etat.historique_a_reprendre = 0;
  std::vector<fiche_annulation>& historique = historique_du_mode(mode);
  // The undone count is shared by both modes, so it is bounded by the size of this history. With
  // five entries and two undone, three stay and the new one becomes the fourth.
  const std::size_t annulees = std::min<std::size_t>(
      static_cast<std::size_t>(std::max<std::int16_t>(etat.niveaux_annules, 0)), historique.size());
  historique.resize(historique.size() - annulees);
  historique.push_back(fiche);
  etat.niveaux_annules = 0;
  (mode == 8 ? etat.historique_liste : etat.historique_survol).clear();
  // Copied last, so that the copy holds the pushed entry and none of the dropped ones.
  etat.historique_courant = historique;
}

void vider_historiques() {
  EtatAnnulation& etat = etat_annulation();
  etat.historique_liste.clear();
  etat.historique_survol.clear();
  etat.niveaux_annules = 0;
}

void vider_historiques_et_instantanes() {
  EtatAnnulation& etat = etat_annulation();
  vider_historiques();
  etat.historique_courant.clear();
  etat.instantanes_avant.assign(2, {});
  etat.instantanes_apres.assign(2, {});
}

bool est_action_standardisation(const std::string& action) {
  if (action.empty()) return false;
  constexpr int numero_fusion = 203;
  for (int langue = langue_francais; langue <= langue_espagnol; ++langue) {
    if (texte_fixe(langue * 1000 + numero_fusion).toStdString() == action) return true;
  }
  return false;
}

namespace {

// Entries in the copy and the undone count, the count kept inside 0..n.
std::pair<std::int64_t, std::int64_t> taille_et_annulees(std::int16_t annulees) {
  const auto n = static_cast<std::int64_t>(etat_annulation().historique_courant.size());
  // Signed values let the loops below count down to -1 and stop, also when the history is empty.
  return {n, std::clamp<std::int64_t>(annulees, 0, n)};
}

}  // namespace

std::vector<std::size_t> lignes_historique(bool annuler) {
  const auto [n, u] = taille_et_annulees(etat_annulation().niveaux_annules);
  std::vector<std::size_t> lignes;
  if (annuler) {
    // With n = 5 and u = 2 the undo rows are 2, 1, 0 and the redo rows 3, 4.
    for (std::int64_t i = n - 1 - u; i >= 0; --i) lignes.push_back(static_cast<std::size_t>(i));
  } else {
    for (std::int64_t i = n - u; i <= n - 1; ++i) lignes.push_back(static_cast<std::size_t>(i));
  }
  return lignes;
}

std::vector<std::size_t> entrees_a_appliquer(bool annuler, std::int32_t nombre) {
  const auto [n, u0] = taille_et_annulees(etat_annulation().niveaux_annules_avant);
  std::vector<std::size_t> entrees;
  if (annuler) {
    // With n = 5, u0 = 2 and nombre = 2 this yields 2 then 1; redo yields 3 then 4.
    for (std::int64_t i = n - 1 - u0; i >= 0 && i >= n - u0 - nombre; --i)
      entrees.push_back(static_cast<std::size_t>(i));
  } else {
    for (std::int64_t i = n - u0; i <= n - 1 && i <= n - 1 - u0 + nombre; ++i)
      entrees.push_back(static_cast<std::size_t>(i));
  }
  return entrees;
}

}  // namespace cassora
