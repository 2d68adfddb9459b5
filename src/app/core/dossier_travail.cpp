// The work folder and the shared file-system helpers (see dossier_travail.h).
//
// Ownership and link checks use lstat(): a symbolic link is judged as itself,
// never by what it points to. Paths are passed to the system in the file
// system's own encoding (QFile::encodeName).
#include "app/core/dossier_travail.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryFile>
#include <algorithm>
#include <filesystem>
#include <vector>

#include "app/core/demarrage_etat.h"
#include "app/core/textes.h"
#include "engine/reecriture_pages.h"
#include "site/core/sauvegarde_site.h"
#include "site/core/verrou_fichier.h"

namespace cassora {

namespace {

namespace fs = std::filesystem;

// The work folder holds copies of the user's site: its owner alone may enter it.
constexpr QFile::Permissions proprietaire_seul = QFile::ReadOwner | QFile::WriteOwner |
                                                 QFile::ExeOwner | QFile::ReadUser |
                                                 QFile::WriteUser | QFile::ExeUser;

// The path without its closing '/' ("/" stays "/"): with one, the system would
// resolve a symbolic link that lstat() must see as itself.
QString sans_barre_finale(QString chemin) {
  while (chemin.size() > 1 && chemin.endsWith(u'/')) chemin.chop(1);
  return chemin;
}

bool lire_lstat(const QString& chemin, struct stat& infos) {
  return !chemin.isEmpty() &&
         ::lstat(QFile::encodeName(sans_barre_finale(chemin)).constData(), &infos) == 0;
}

// Anything at all at that path, a dangling link included.
bool existe_sans_suivre(const QString& chemin) {
  struct stat infos;
  return lire_lstat(chemin, infos);
}

fs::path chemin_systeme(const QString& chemin) {
  return fs::path(QFile::encodeName(chemin).toStdString());
}

// Creates the work folder if needed and closes it to other users; false when
// what stands at its path is not the user's own real folder.
bool creer_dossier_travail(const QString& dossier) {
  QString chemin = dossier;
  creer_dossiers_du_chemin(chemin);
  if (!dossier_a_soi(dossier)) return false;
  QFile::setPermissions(dossier, proprietaire_seul);
  return true;
}

}  // namespace

QString nom_dossier_travail_de(const QString& nom_utilisateur, uid_t utilisateur) {
  const auto admis = [](QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
           u == u'.' || u == u'_' || u == u'-';
  };
  const bool nom_sur = !nom_utilisateur.isEmpty() && nom_utilisateur.size() <= 64 &&
                       std::all_of(nom_utilisateur.begin(), nom_utilisateur.end(), admis);
  return nom_dossier_travail + u'-' +
         (nom_sur ? nom_utilisateur : QString::number(static_cast<qulonglong>(utilisateur)));
}

QString nom_dossier_travail_utilisateur() {
  const uid_t utilisateur = ::geteuid();
  QString nom;
  long taille = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> tampon(static_cast<std::size_t>(taille > 0 ? taille : 16384));
  struct passwd fiche {};
  struct passwd* trouvee = nullptr;
  if (::getpwuid_r(utilisateur, &fiche, tampon.data(), tampon.size(), &trouvee) == 0 && trouvee &&
      trouvee->pw_name)
    nom = QString::fromLocal8Bit(trouvee->pw_name);
  return nom_dossier_travail_de(nom, utilisateur);
}

QString chemin_dossier_travail(const QString& dossier_temporaire) {
  const QString nom = nom_dossier_travail_utilisateur();
  if (dossier_temporaire.endsWith(u'/')) return dossier_temporaire + nom;
  return dossier_temporaire + u'/' + nom;
}

bool dossier_inscriptible(const QString& dossier) {
  if (!QFileInfo(dossier).isDir()) return false;
  // A fresh name, created exclusively: never a file of the user's.
  QTemporaryFile essai(QDir(dossier).filePath(QStringLiteral("cassora-essai-XXXXXX.tst")));
  essai.setAutoRemove(false);
  if (!essai.open()) return false;
  const QByteArray contenu("cassora");
  const bool ecrit = essai.write(contenu) == contenu.size() && essai.flush();
  essai.close();
  const bool supprime = essai.remove();
  return ecrit && supprime;
}

bool dossier_appartient_a(const QString& chemin, uid_t proprietaire) {
  struct stat infos;
  return lire_lstat(chemin, infos) && S_ISDIR(infos.st_mode) && infos.st_uid == proprietaire;
}

bool dossier_a_soi(const QString& chemin) { return dossier_appartient_a(chemin, ::geteuid()); }

void creer_dossiers_du_chemin(QString& chemin) {
  if (!chemin.endsWith(u'/')) chemin += u'/';
  if (!chemin.startsWith(u'/')) return;
  const QStringList niveaux = chemin.split(u'/', Qt::SkipEmptyParts);
  QString construit;
  for (const QString& niveau : niveaux) {
    construit += u'/' + niveau;
    if (niveau == u"." || niveau == u"..") continue;
    if (QFileInfo(construit).isDir()) continue;
    QDir().mkdir(construit);  // a failure leaves the next levels to be tried
  }
}

bool definir_dossier_travail(const QString& dossier_temporaire, RefusDossier* refus) {
  const auto refuser = [refus](const QString& dossier, const QString& cause) {
    if (refus) *refus = {dossier, cause};
  };
  if (!dossier_inscriptible(dossier_temporaire)) {
    const QByteArray temporaire = QFile::encodeName(sans_barre_finale(dossier_temporaire));
    struct stat infos;
    int code = EACCES;
    if (::stat(temporaire.constData(), &infos) != 0)
      code = errno;
    else if (!S_ISDIR(infos.st_mode))
      code = ENOTDIR;
    else if (::access(temporaire.constData(), W_OK | X_OK) != 0)
      code = errno;
    refuser(dossier_temporaire, raison_systeme(code));
    return false;
  }
  QString candidat = chemin_dossier_travail(dossier_temporaire);
  // A link or another user's folder at that name is never followed nor
  // reused: this start works in a fresh private folder beside it.
  const auto etranger = [&candidat] {
    return nom_etranger(QFile::encodeName(candidat).toStdString(), true);
  };
  if (etranger() != NomEtranger::aucun || !creer_dossier_travail(candidat)) {
    // The name may have been taken while the folder was made.
    const NomEtranger pris = etranger();
    if (pris == NomEtranger::aucun) {
      refuser(candidat, raison_systeme(errno != 0 ? errno : EACCES));
      return false;
    }
    refuser(candidat, pris == NomEtranger::autre_genre ? raison_systeme(ENOTDIR)
                                                       : raison_nom_etranger(pris));
    QByteArray modele = QFile::encodeName(candidat + QStringLiteral("-XXXXXX"));
    if (::mkdtemp(modele.data()) == nullptr) return false;
    candidat = QFile::decodeName(modele);
    if (!dossier_a_soi(candidat)) return false;
  }

  // What a save killed half-way left beside its output folder goes now.
  retirer_enregistrement_abandonne(QFile::encodeName(candidat).toStdString());

  EtatDemarrage& etat = etat_demarrage();
  etat.dossier_travail = candidat;
  etat.chemin_page_inspecteur = candidat + u'/' + nom_page_inspecteur;
  etat.chemin_page_vierge = candidat + u'/' + nom_page_vierge;
  return true;
}

// Gives the owner full rights on every folder below `racine` (links are not
// followed), so that a forced deletion can empty folders that were read-only.
// Each folder is opened only after its rights were set.
void ouvrir_dossiers_en_ecriture(const std::filesystem::path& racine) {
  std::error_code erreur;
  fs::recursive_directory_iterator it(racine, erreur);
  for (; !erreur && it != fs::recursive_directory_iterator(); it.increment(erreur)) {
    std::error_code ignoree;
    if (it->symlink_status(ignoree).type() == fs::file_type::directory) {
      fs::permissions(it->path(), fs::perms::owner_all,
                      fs::perm_options::add | fs::perm_options::nofollow, ignoree);
    }
  }
}

void supprimer_dossier_travail() {
  const QString dossier = etat_demarrage().dossier_travail;
  if (dossier.isEmpty() || !dossier_a_soi(dossier)) return;
  const fs::path racine = chemin_systeme(sans_barre_finale(dossier));
  ouvrir_dossiers_en_ecriture(racine);
  std::error_code ignoree;
  fs::remove_all(racine, ignoree);
}

QString nom_verrou_instance() {
  return QStringLiteral("cassora-%1.lock").arg(::geteuid());
}

void vider_dossier_travail() {
  const QString dossier = etat_demarrage().dossier_travail;
  if (dossier.isEmpty() || !dossier_a_soi(dossier)) return;
  const fs::path racine = chemin_systeme(sans_barre_finale(dossier));
  const std::string garde = QFile::encodeName(nom_verrou_instance()).toStdString();
  std::error_code erreur;
  for (fs::directory_iterator it(racine, erreur), fin; !erreur && it != fin; it.increment(erreur)) {
    if (it->path().filename() == garde) continue;
    std::error_code ignoree;
    if (it->symlink_status(ignoree).type() == fs::file_type::directory) {
      fs::permissions(it->path(), fs::perms::owner_all,
                      fs::perm_options::add | fs::perm_options::nofollow, ignoree);
      ouvrir_dossiers_en_ecriture(it->path());
    }
    fs::remove_all(it->path(), ignoree);
  }
}

void choisir_pages_brouillon(const QString& dossier_site) {
  EtatDemarrage& etat = etat_demarrage();
  if (etat.dossier_travail.isEmpty()) return;
  QStringList pris;
  if (!dossier_site.isEmpty()) {
    const QDir site(dossier_site);
    for (const QString& nom :
         site.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
      pris.append(nom.toLower());
  }
  auto nom_libre = [&pris](QLatin1String nom) {
    if (!pris.contains(QString(nom))) return QString(nom);
    const QString base = QString(nom).chopped(4);  // without ".htm"
    for (int n = 1;; ++n) {
      const QString essai = base + u'-' + QString::number(n) + QStringLiteral(".htm");
      if (!pris.contains(essai)) return essai;
    }
  };
  etat.chemin_page_vierge = etat.dossier_travail + u'/' + nom_libre(nom_page_vierge);
  etat.chemin_page_inspecteur = etat.dossier_travail + u'/' + nom_libre(nom_page_inspecteur);
}

void preparer_dossier_travail() {
  const EtatDemarrage& etat = etat_demarrage();
  const QString dossier = etat.dossier_travail;
  if (dossier.isEmpty()) return;
  choisir_pages_brouillon(QString());
  if (existe_sans_suivre(dossier) && !dossier_a_soi(dossier)) return;

  vider_dossier_travail();
  if (!creer_dossier_travail(dossier)) return;
  const QString dossier_css = dossier + u'/' + texte_fixe(id_fixe::dossier_css);
  QString chemin = dossier_css;
  creer_dossiers_du_chemin(chemin);
  chemin = dossier_css + QStringLiteral("/xw");
  creer_dossiers_du_chemin(chemin);

  const QString badge = dossier_css + QStringLiteral("/cassora.png");
  QFile::remove(badge);
  QFile::copy(etat.dossier_programme + QStringLiteral("/img/cassora.png"), badge);
}

void attributs_fichier_normaux(const QString& chemin) {
  struct stat infos;
  if (!lire_lstat(chemin, infos) || !S_ISREG(infos.st_mode) || infos.st_uid != ::geteuid()) return;
  ::chmod(QFile::encodeName(chemin).constData(), (infos.st_mode & 07777) | S_IRUSR | S_IWUSR);
}

bool ecrire_page_vierge() {
  const QString chemin = etat_demarrage().chemin_page_vierge;
  if (chemin.isEmpty()) return false;
  attributs_fichier_normaux(chemin);
  QFile page(chemin);
  if (!page.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  const QByteArray texte(texte_page_vierge.data(), texte_page_vierge.size());
  const bool ecrit = page.write(texte) == texte.size();
  page.close();
  return ecrit && page.error() == QFileDevice::NoError;
}

}  // namespace cassora
