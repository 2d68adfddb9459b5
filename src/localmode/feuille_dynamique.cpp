// The preview's live style sheet (see feuille_dynamique.h).
#include "localmode/feuille_dynamique.h"

#include <QCoreApplication>
#include <QRadioButton>

#include "localmode/core/etat_local.h"
#include "localmode/core/regles_feuille.h"
#include "localmode/document_apercu.h"
#include "mainwindow/etat_principal.h"
#include "mainwindow/fenetre_principale.h"
#include "views/core/etat_vues.h"

namespace cassora {

namespace {

bool rafraichissement_auto() {
  FenetrePrincipale* f = menu_general();
  QRadioButton* option = f ? f->controles().Option1[1] : nullptr;
  return option && option->isChecked();
}

}  // namespace

void creer_feuille_apercu() { document_apercu::creer_feuille_sans_attendre(); }

void reconstruire_feuille_dynamique(std::int16_t mode) {
  const EtatPrincipal& principal = etat_principal();
  if (principal.apercu_verrouille) {
    if (rafraichissement_auto()) document_apercu::recharger();
    return;
  }
  QCoreApplication::processEvents();
  const std::vector<RegleCss> regles =
      regles_dynamiques(mode, etat_vues(), principal.mode_travail == mode::local);
  document_apercu::remplacer_regles(regles, true);
}

void reconstruire_feuille_locale(std::int16_t option) {
  // A sheet dropped by a failed rebuild stays dropped until the next page
  // load: nothing to write into.
  document_apercu::remplacer_regles(regles_locales(option, etat_local().dico_styles_provisoires),
                                    false);
}

}  // namespace cassora
