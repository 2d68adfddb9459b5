// The environment checks of start-up (see demarrage_verifications.h).
#include "app/core/demarrage_verifications.h"

#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStorageInfo>
#include <memory>

#include "app/core/textes.h"
#include "engine/tidy.h"
#include "site/core/racines_arbre.h"

namespace cassora {

namespace {

// The lock held while the program runs.
std::unique_ptr<QLockFile>& verrou_instance() {
  static std::unique_ptr<QLockFile> verrou;
  return verrou;
}

QString sans_barre_finale(QString chemin) {
  while (chemin.size() > 1 && chemin.endsWith(u'/')) chemin.chop(1);
  return chemin;
}

bool est_executable(const QString& chemin) {
  const QFileInfo info(chemin);
  return info.isFile() && info.isExecutable();
}

}  // namespace

QStringList images_manquantes(const QString& dossier_programme) {
  QStringList manquantes;
  const QDir img(dossier_programme + QStringLiteral("/img"));
  for (const QLatin1String nom : noms_images) {
    if (!QFileInfo(img.filePath(nom)).isFile()) manquantes.append(nom);
  }
  return manquantes;
}

bool disque_fixe_accepte(const QString& dossier, const QString& racine_volume,
                         const QString& type_systeme) {
  const QString chemin = sans_barre_finale(dossier);
  if (chemin.isEmpty() || chemin == u"/" || chemin == sans_barre_finale(racine_volume))
    return false;
  // Optical discs by their file systems; the other kinds as the folder trees
  // sort volumes. A read-only mount is no reason to refuse: systems install
  // programs on read-only volumes.
  if (type_systeme == u"iso9660" || type_systeme == u"udf") return false;
  return genre_volume(sans_barre_finale(racine_volume), type_systeme, false) == GenreVolume::local;
}

std::optional<VolumeDuDossier> volume_du_dossier(const QString& dossier) {
  const QString chemin = QFileInfo(dossier).canonicalFilePath();
  if (chemin.isEmpty()) return std::nullopt;
  const QStorageInfo volume(chemin);
  if (!volume.isValid()) return std::nullopt;
  return VolumeDuDossier{chemin, volume.rootPath(), QString::fromLatin1(volume.fileSystemType())};
}

bool verifier_disque_fixe(const std::optional<VolumeDuDossier>& volume) {
  return volume && disque_fixe_accepte(volume->dossier, volume->racine, volume->type_systeme);
}

QString chemin_verrou_instance(const QString& dossier_temporaire) {
  return QDir(dossier_temporaire).filePath(QStringLiteral("cassora-%1.lock").arg(::geteuid()));
}

ResultatInstance verifier_instance_unique(const QString& dossier_temporaire) {
  if (verrou_instance()) return ResultatInstance::deja_ouverte;
  auto verrou = std::make_unique<QLockFile>(chemin_verrou_instance(dossier_temporaire));
  // However long the instance runs, its lock stays valid; a lock whose
  // process is gone is taken over all the same.
  verrou->setStaleLockTime(0);
  if (verrou->tryLock(0)) {
    verrou_instance() = std::move(verrou);
    return ResultatInstance::seule;
  }
  return verrou->error() == QLockFile::LockFailedError ? ResultatInstance::deja_ouverte
                                                       : ResultatInstance::inconnue;
}

void liberer_instance_unique() { verrou_instance().reset(); }

QString trouver_outil_tidy(const QString& dossier_programme) {
  if (dossier_programme.isEmpty()) return {};
  const QString a_cote = poste_tidy_dans(dossier_programme);
  return est_executable(a_cote) ? a_cote : QString();
}

bool resolution_suffisante(int largeur, int bits_par_pixel) {
  return largeur != 640 && bits_par_pixel >= 16;
}

std::optional<std::int16_t> onglet_du_changement_mode(std::int16_t numero, std::int16_t source) {
  if (source == 0 && numero >= 1 && numero <= 5) return numero;
  if (source == 1 && numero >= 0 && numero <= 3) return static_cast<std::int16_t>(numero + 2);
  return std::nullopt;
}

namespace message_demarrage {

QString titre() { return texte_fixe(id_fixe::fin_programme); }

QString images() {
  return QStringLiteral("Problems with subfolder IMG\n") + texte_fixe(id_fixe::a_reinstaller);
}

QString disque() { return texte_fixe(id_fixe::permission_refusee); }

QString titre_instance() { return texte_langue(783); }

QString instance() { return texte_langue(782); }

QString temporaire() {
  return QStringLiteral(
      "On this computer and for the current user,\n"
      "Write Access is denied for system folder TEMP\n"
      "Unless it gets a free access, this program won't be able to work.");
}

QString tidy() {
  return texte_fixe(id_fixe::tidy_manquant) + u'\n' + texte_fixe(id_fixe::a_reinstaller);
}

QString affichage() { return texte_fixe(id_fixe::resolution_minimale); }

}  // namespace message_demarrage

}  // namespace cassora
