// The installed windows of the engine, and the silent default.
#include "engine/fenetres_moteur.h"

namespace cassora {

namespace {

FenetresSilencieuses& fenetres_silencieuses() {
  // Built on first use, so it is ready even during another file's static initialisation.
  static FenetresSilencieuses silencieuses;
  return silencieuses;
}

// Null means the silent instance answers; the pointee is never deleted here.
InterfaceFenetres* fenetres_installees = nullptr;

}  // namespace

InterfaceFenetres& fenetres_moteur() {
  return fenetres_installees ? *fenetres_installees : fenetres_silencieuses();
}

void installer_fenetres_moteur(InterfaceFenetres* fenetres) noexcept {
  fenetres_installees = fenetres;
}

InstallationFenetres::InstallationFenetres(InterfaceFenetres& fenetres)
    : precedentes_(fenetres_installees) {
  fenetres_installees = &fenetres;
}

// Nested installations must end in reverse order, since each puts back the pointer it found, null
// included.
InstallationFenetres::~InstallationFenetres() { fenetres_installees = precedentes_; }

}  // namespace cassora
