// The environment checks of start-up (see demarrage_verifications.h).
#include "app/core/demarrage_verifications.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <memory>

#include "app/core/dossier_travail.h"
#include "app/core/textes.h"
#include "engine/tidy.h"
#include "site/core/racines_arbre.h"
#include "site/core/verrou_fichier.h"

namespace cassora {

namespace {

// The lock held while the program runs.
std::unique_ptr<VerrouFichier>& verrou_instance() {
  // Created at the first call and shared by the functions that take and release the lock; a null
  // pointer means that this process holds none.
  static std::unique_ptr<VerrouFichier> verrou;
  return verrou;
}

// Works on its own copy. "/opt/cassora//" becomes "/opt/cassora", while "/" and an empty path come
// back unchanged because of the size test.
QString sans_barre_finale(QString chemin) {
  while (chemin.size() > 1 && chemin.endsWith(u'/')) chemin.chop(1);
  return chemin;
}

// Folders usually carry the execute bit too, so the file test is what rules them out. Both tests
// follow links: a link to an executable file passes.
bool est_executable(const QString& chemin) {
  const QFileInfo info(chemin);
  return info.isFile() && info.isExecutable();
}

}  // namespace

QStringList images_manquantes(const QString& dossier_programme) {
  QStringList manquantes;
  const QDir img(dossier_programme + QStringLiteral("/img"));
  for (const QLatin1String nom : noms_images) {
    // The file test follows links, so a link to a picture counts as present and a dangling one as
    // missing.
    if (!QFileInfo(img.filePath(nom)).isFile()) manquantes.append(nom);
  }
  return manquantes;
}

bool disque_fixe_accepte(const QString& dossier, const QString& racine_volume,
                         const QString& type_systeme) {
  // Both paths lose their closing '/' before they are compared, so "/mnt/data/" is still
  // recognised as the root of the volume "/mnt/data".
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
  // The canonical path is empty when the folder does not exist. With links resolved, the volume
  // read next is the one that really holds the folder, and its root can be compared with the path
  // as text.
  const QString chemin = QFileInfo(dossier).canonicalFilePath();
  if (chemin.isEmpty()) return std::nullopt;
  const QStorageInfo volume(chemin);
  if (!volume.isValid()) return std::nullopt;
  return VolumeDuDossier{chemin, volume.rootPath(), QString::fromLatin1(volume.fileSystemType())};
}

bool verifier_disque_fixe(const std::optional<VolumeDuDossier>& volume) {
  return volume && disque_fixe_accepte(volume->dossier, volume->racine, volume->type_systeme);
}

QString dossier_verrou_instance(const QString& dossier_execution, const QString& dossier_travail) {
  if (!dossier_execution.isEmpty()) {
    struct stat infos;
    // With a closing '/', lstat would follow a link instead of reporting it, and the folder test
    // below would then judge its target. The mask 077 covers the rights of group and others: mode
    // 0700 gives 0 and is accepted, 0750 gives 050 and is refused.
    const QByteArray chemin = QFile::encodeName(sans_barre_finale(dossier_execution));
    // Only a folder of the user's own that no one else may enter.
    if (::lstat(chemin.constData(), &infos) == 0 && S_ISDIR(infos.st_mode) &&
        infos.st_uid == ::geteuid() && (infos.st_mode & 077) == 0)
      return sans_barre_finale(dossier_execution);
  }
  // Returned as it is, even when empty; verifier_instance_unique then answers `inconnue`.
  return dossier_travail;
}

QString chemin_verrou_instance(const QString& dossier) {
  return QDir(dossier).filePath(nom_verrou_instance());
}

ResultatInstance verifier_instance_unique(const QString& dossier) {
  // A second call in the same process stops here, whatever folder it names, so the lock already
  // held is never replaced.
  if (verrou_instance()) return ResultatInstance::deja_ouverte;
  if (dossier.isEmpty()) return ResultatInstance::inconnue;
  // Stays local until the lock is taken. On the two other outcomes it is destroyed on return and
  // the shared pointer stays null, so a later call can try again.
  auto verrou = std::make_unique<VerrouFichier>();
  // The system lets a lock go with its process: a lock file left by an
  // instance that no longer runs is taken over.
  switch (verrou->prendre(QFile::encodeName(chemin_verrou_instance(dossier)).toStdString())) {
    case VerrouFichier::Etat::pris:
      // The move keeps the lock object alive after this function returns.
      verrou_instance() = std::move(verrou);
      return ResultatInstance::seule;
    case VerrouFichier::Etat::occupe:
      return ResultatInstance::deja_ouverte;
    case VerrouFichier::Etat::refuse:
      break;
  }
  return ResultatInstance::inconnue;
}

// Destroys the lock object, after which verifier_instance_unique can take a lock again.
void liberer_instance_unique() { verrou_instance().reset(); }

QString trouver_outil_tidy(const QString& dossier_programme) {
  if (dossier_programme.isEmpty()) return {};
  const QString a_cote = poste_tidy_dans(dossier_programme);
  return est_executable(a_cote) ? a_cote : QString();
}

bool resolution_suffisante(int largeur, int bits_par_pixel) {
  // Only the exact width 640 is excluded: 800 at 16 bits passes, 640 at 32 bits and 800 at 8 bits
  // do not.
  return largeur != 640 && bits_par_pixel >= 16;
}

std::optional<std::int16_t> onglet_du_changement_mode(std::int16_t numero, std::int16_t source) {
  if (source == 0 && numero >= 1 && numero <= 5) return numero;
  // Menu items start at tab 2: item 0 gives 2 and item 3 gives 5, so tab 1 can be asked for only
  // through source 0. The addition is done in int, hence the cast back.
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

// "folder: cause".
QString dossier_et_cause(const RefusDossier& refus) {
  return QDir::toNativeSeparators(refus.dossier) + QStringLiteral(": ") + refus.cause;
}

QString temporaire(const RefusDossier& refus) {
  if (refus.vide()) return temporaire();
  // A blank line sets the general message apart from the details.
  return temporaire() + QStringLiteral("\n\n") + dossier_et_cause(refus) + u'\n' +
         texte_langue(texte_travail_impossible);
}

QString travail_remplace(const RefusDossier& refus, const QString& dossier_pris) {
  return dossier_et_cause(refus) + u'\n' + texte_langue(texte_travail_remplace) + u'\n' +
         QDir::toNativeSeparators(dossier_pris) + u'\n' + texte_langue(texte_travail_conseil);
}

QString tidy() {
  return texte_fixe(id_fixe::tidy_manquant) + u'\n' + texte_fixe(id_fixe::a_reinstaller);
}

QString affichage() { return texte_fixe(id_fixe::resolution_minimale); }

}  // namespace message_demarrage

}  // namespace cassora
