// The push rule of the undo histories.
#include "editors/core/annulation.h"

namespace cassora {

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
  // The first push after a change of mode treats every entry as in effect.
  if (etat.historique_a_reprendre == -1) {
    etat.historique_a_reprendre = 0;
    etat.niveaux_annules = 0;
  }
  std::vector<fiche_annulation>& historique = historique_du_mode(mode);
  const std::size_t annulees =
      std::min<std::size_t>(static_cast<std::size_t>(std::max<std::int16_t>(etat.niveaux_annules, 0)),
                            historique.size());
  historique.resize(historique.size() - annulees);
  historique.push_back(fiche);
  etat.niveaux_annules = 0;
  (mode == 8 ? etat.historique_liste : etat.historique_survol).clear();
  etat.historique_courant = historique;
}

void vider_historiques() {
  EtatAnnulation& etat = etat_annulation();
  etat.historique_liste.clear();
  etat.historique_survol.clear();
  etat.niveaux_annules = 0;
}

}  // namespace cassora
