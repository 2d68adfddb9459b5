// The start-up procedure and its services (see demarrage.h).
//
// The checks themselves are widget-free (app/core/demarrage_verifications.h,
// app/core/dossier_travail.h); this file reads the machine, shows the messages
// and the main window, and ends the program.
#include "app/demarrage.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QPalette>
#include <QProgressBar>
#include <QScreen>
#include <QThread>

#include "app/core/demarrage_etat.h"
#include "app/core/demarrage_verifications.h"
#include "app/core/dossier_travail.h"
#include "app/core/preferences.h"
#include "app/core/textes.h"
#include "app/message_modal.h"
#include "app/traductions_qt.h"
#include "mainwindow/fenetre_principale.h"
#include "mainwindow/services_principaux.h"

namespace cassora {

namespace {

// How the running program reads its display: the start-up environment's reader.
std::function<AffichageEcran()>& lecteur_affichage() {
  static std::function<AffichageEcran()> lecteur = affichage_ecran_principal;
  return lecteur;
}

// A start-up message: the program's message box, kind OK, under "End of the program".
void annoncer_fin(const QString& texte) {
  afficher_message_modal(message_demarrage::titre(), texte, 1);
}

// What the main window asks of start-up, filled before the window is made.
void inscrire_services() {
  ServicesFenetrePrincipale& services = services_fenetre_principale();
  services.dossier_travail = [] { return etat_demarrage().dossier_travail; };

  // ---- Seam: working modes --------------------------------------------------
  // The mode tabs and the Mode menu reach the mode switch through
  // `aiguiller_changement_mode`. The switch itself (`changer_mode_travail`)
  // belongs to the working modes, which register it before start-up runs;
  // without it the routing is not offered and the main window keeps the tabs
  // and the Mode menu disabled.
  if (services.changer_mode_travail && !services.aiguiller_changement_mode)
    services.aiguiller_changement_mode = aiguiller_changement_mode;
  // The main window's Load enters the no-project state, whose reset rebuilds
  // the work folder. Without the working modes' reset (start-up run on its
  // own), the work-folder part runs alone.
  if (!services.remettre_mode_sans_site)
    services.remettre_mode_sans_site = [] { preparer_dossier_travail(); };
}

void afficher_fenetre_principale() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  auto* fenetre = new FenetrePrincipale;  // its Load runs here
  fenetre->setAttribute(Qt::WA_DeleteOnClose);
  fenetre->show();
  QApplication::restoreOverrideCursor();
}

}  // namespace

AffichageEcran affichage_ecran_principal() {
  const QScreen* ecran = QGuiApplication::primaryScreen();
  if (!ecran) return {};
  const QSize taille = ecran->geometry().size() * ecran->devicePixelRatio();
  return {taille.width(), ecran->depth()};
}

EnvironnementDemarrage environnement_systeme() {
  return {QCoreApplication::applicationDirPath(), QDir::tempPath(),
          QFile::decodeName(qgetenv("XDG_RUNTIME_DIR")), volume_du_dossier,
          affichage_ecran_principal};
}

bool demarrer_programme() { return demarrer_programme(environnement_systeme()); }

bool demarrer_programme(const EnvironnementDemarrage& environnement) {
  EtatDemarrage& etat = etat_demarrage();

  // First values: English until the preferences are read.
  langue_interface = langue_anglais;
  etat.dossier_programme = QDir::cleanPath(QDir(environnement.dossier_programme).absolutePath());
  etat.windows_avant_vista = false;
  etat.afficher_dossiers_caches = false;
  lecteur_affichage() =
      environnement.lire_affichage ? environnement.lire_affichage : affichage_ecran_principal;

  charger_preferences();
  appliquer_traductions_qt();

  if (!images_manquantes(etat.dossier_programme).isEmpty()) {
    annoncer_fin(message_demarrage::images());
    return false;
  }
  const auto lire_volume =
      environnement.lire_volume ? environnement.lire_volume : volume_du_dossier;
  if (!verifier_disque_fixe(lire_volume(etat.dossier_programme))) {
    annoncer_fin(message_demarrage::disque());
    return false;
  }
  // The work folder first: where the runtime folder can't take it, the
  // instance lock lives there, out of other users' reach.
  RefusDossier refus;
  const EtatDemarrage avant = etat;
  if (!definir_dossier_travail(environnement.dossier_temporaire, &refus)) {
    annoncer_fin(message_demarrage::temporaire(refus));
    return false;
  }
  // A lock that can't be made at all is no proof of another instance.
  if (verifier_instance_unique(dossier_verrou_instance(environnement.dossier_execution,
                                                       etat.dossier_travail)) ==
      ResultatInstance::deja_ouverte) {
    // The running instance's work folder stays as it is; a private one
    // made for this start goes.
    if (!refus.vide()) supprimer_dossier_travail();
    etat.dossier_travail = avant.dossier_travail;
    etat.chemin_page_vierge = avant.chemin_page_vierge;
    etat.chemin_page_inspecteur = avant.chemin_page_inspecteur;
    afficher_message_modal(message_demarrage::titre_instance(), message_demarrage::instance(), 1);
    return false;
  }
  // The usual work folder was another's or a link: the user is told which,
  // why, and what to do; the program goes on in its private folder.
  if (!refus.vide())
    afficher_message_modal(QStringLiteral("Cassora"),
                           message_demarrage::travail_remplace(refus, etat.dossier_travail), 1);
  // From here on a failed check deletes the work folder it leaves behind.
  etat.chemin_tidy = trouver_outil_tidy(etat.dossier_programme);
  if (etat.chemin_tidy.isEmpty()) {
    supprimer_dossier_travail();
    annoncer_fin(message_demarrage::tidy());
    return false;
  }
  if (!verifier_affichage()) return false;

  // The blank page; the main window's Load rebuilds the work folder after it.
  ecrire_page_vierge();

  inscrire_services();
  afficher_fenetre_principale();
  return true;
}

bool verifier_affichage() {
  const AffichageEcran ecran = lecteur_affichage()();
  if (resolution_suffisante(ecran.largeur, ecran.bits_par_pixel)) return true;
  supprimer_dossier_travail();
  annoncer_fin(message_demarrage::affichage());
  terminer_programme();
  return false;
}

void terminer_programme() {
  // Asked with no event loop running, exit() would make the next loop (a
  // message box's) return at once: start-up ends by its own result instead.
  if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(1);
}

void fermer_programme() {
  delete menu_general();  // destroyed as it is: no closing handler runs
  supprimer_dossier_travail();
  EtatDemarrage& etat = etat_demarrage();
  etat.dossier_travail.clear();
  etat.chemin_page_vierge.clear();
  etat.chemin_page_inspecteur.clear();
  liberer_instance_unique();
}

void aiguiller_changement_mode(std::int16_t numero, std::int16_t source) {
  const std::optional<std::int16_t> onglet = onglet_du_changement_mode(numero, source);
  if (!onglet) return;
  // Seam: working modes. The switch is theirs; nothing happens until it exists.
  const auto& changer = services_fenetre_principale().changer_mode_travail;
  if (changer) changer(*onglet);
}

void couleur_barre_progression(QProgressBar* barre, const QColor& couleur) {
  if (!barre) return;
  // The filled part of a progress bar is drawn in the palette's highlight.
  QPalette palette = barre->palette();
  palette.setColor(QPalette::Highlight, couleur);
  barre->setPalette(palette);
}

}  // namespace cassora
