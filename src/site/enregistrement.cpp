// Saving a project, the window side (see enregistrement.h).
//
// During the save the engine's door to the windows (fenetres_moteur) is the
// `PorteEnregistrement` below: the save core's page counter and progress go
// to the progress window, its messages to the program's message box.
#include "site/enregistrement.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <algorithm>

#include "app/core/demarrage_etat.h"
#include "app/core/fiches_fenetres.h"
#include "app/core/preferences.h"
#include "app/core/textes.h"
#include "app/demarrage.h"
#include "app/fenetre_modale.h"
#include "app/message_modal.h"
#include "engine/fenetres_moteur.h"
#include "engine/reecriture_pages.h"
#include "mainwindow/activation_commandes.h"
#include "mainwindow/crochets_modes.h"
#include "mainwindow/etat_principal.h"
#include "mainwindow/fenetre_principale.h"
#include "mainwindow/fenetres_outils.h"
#include "mainwindow/modes_travail.h"
#include "mainwindow/services_principaux.h"
#include "site/cadence_affichage.h"
#include "site/core/analyse_programme.h"
#include "site/core/fermeture_projet.h"
#include "site/core/pages.h"
#include "site/core/sauvegarde_site.h"
#include "site/fenetre_enregistrer_sous.h"
#include "site/fenetre_site.h"

namespace cassora {

namespace {

QPointer<FenetrePostT> instance_post_t;

// Message box kinds.
constexpr int genre_ok = 1;
constexpr int genre_oui_non = 2;

QString titre_programme() { return texte_fixe(id_fixe::nom_programme); }

// A folder path with its closing '/' (none added to an empty path).
QString avec_barre(QString chemin) {
  if (!chemin.isEmpty() && !chemin.endsWith(QLatin1Char('/'))) chemin += QLatin1Char('/');
  return chemin;
}

// The absolute form of a path whose existing part has its links resolved: the
// deepest existing folder is made canonical and the rest is appended as it is.
QString forme_resolue(const QString& chemin) {
  QString partie = QDir::cleanPath(QDir(chemin).absolutePath());
  QStringList reste;
  while (!QFileInfo::exists(partie) && partie != QLatin1String("/")) {
    reste.prepend(QFileInfo(partie).fileName());
    partie = QFileInfo(partie).path();
  }
  QString canonique = QFileInfo(partie).canonicalFilePath();
  if (canonique.isEmpty()) canonique = partie;
  if (reste.isEmpty()) return canonique;
  return QDir::cleanPath(canonique + QLatin1Char('/') + reste.join(QLatin1Char('/')));
}

// The engine's door during the save: progress to postT, messages to the
// message box, the busy state and the yields as the windows do them, at
// the pace of the processing window.
class PorteEnregistrement : public InterfaceFenetres {
 public:
  void afficher_progression(RangeeProgression rangee, int valeur,
                            const QString& pourcentage) override {
    Barre& barre = rangee == RangeeProgression::page ? page_ : globale_;
    barre = Barre{true, valeur, pourcentage};
  }
  void titre_progression(RangeeProgression, const QString& titre) override {
    compteur_ = titre;
    compteur_a_montrer_ = true;
  }
  void ajouter_ligne_rapport(const std::string&, int, const std::string&,
                             const std::string&) override {}
  QString afficher_message_modal(const QString& titre, const QString& texte,
                                 const QString& genre) override {
    montrer();
    return cassora::afficher_message_modal(titre, texte, genre == genre_message_ok ? genre_ok
                                                                                     : genre_oui_non);
  }
  void definir_etat_occupe(bool occupe) override { cassora::definir_etat_occupe(occupe); }
  void laisser_passer_evenements() override {
    if (!cadence_.tour()) return;
    montrer();
    QCoreApplication::processEvents();
    if (FenetrePostT* fenetre = post_t()) fenetre->repaint();
  }
  void fermer_fenetre_traitement() override {}
  // The save never closes the project on its own (see sauvegarder_site).
  void fermer_projet() override {}

 private:
  struct Barre {
    bool a_montrer = false;
    int valeur = 0;
    QString pourcentage;
  };

  // Puts what was reported since the last turn on the window.
  void montrer() {
    FenetrePostT* fenetre = post_t();
    if (!fenetre) return;
    if (page_.a_montrer) fenetre->definir_progression_page(page_.valeur, page_.pourcentage);
    if (globale_.a_montrer)
      fenetre->definir_progression_globale(globale_.valeur, globale_.pourcentage);
    if (compteur_a_montrer_) fenetre->definir_compteur(compteur_);
    page_.a_montrer = globale_.a_montrer = compteur_a_montrer_ = false;
  }

  Barre page_;
  Barre globale_;
  QString compteur_;
  bool compteur_a_montrer_ = false;
  CadenceAffichage cadence_;
};

// Ends a save that failed: busy state off, the progress window gone, the
// message with the file that failed. The project stays open with its flags.
bool echec_sauvegarde(const QString& message) {
  decharger_post_t();
  definir_etat_occupe(false);
  afficher_message_modal(titre_programme(), message, genre_ok);
  // What failed was the writing of the output folder; the work folder, the
  // registry and the page table are as they were, so the project stays open
  // and still counts as modified: Close and Quit will ask again.
  etat_projet().echec_projet = false;
  return false;
}

QString message_echec(const QString& chemin, int raison) {
  return texte_langue(texte_sauvegarde_echouee) + QLatin1Char('\n') +
         QDir::toNativeSeparators(chemin) + QStringLiteral(": ") + texte_langue(raison);
}

}  // namespace

EtatEnregistrement& etat_enregistrement() {
  static EtatEnregistrement etat;
  return etat;
}

ServicesEnregistrement& services_enregistrement() {
  static ServicesEnregistrement services;
  return services;
}

// ---- The save ----------------------------------------------------------------------

bool creer_sous_dossier(const QString& parent, const QString& nom) {
  if (parent.isEmpty() || nom.isEmpty() || nom.contains(QLatin1Char('/'))) return false;
  if (nom == QLatin1String(".") || nom == QLatin1String("..")) return false;
  const QFileInfo info_parent(parent);
  if (!info_parent.isDir()) return false;
  const QString chemin = avec_barre(parent) + nom;
  // A name taken by a folder, a file or a link is refused.
  if (QFileInfo(chemin).exists() || QFileInfo(chemin).isSymLink()) return false;
  return QDir(parent).mkdir(nom);
}

bool dossier_dans(const QString& dossier, const QString& conteneur) {
  if (dossier.isEmpty() || conteneur.isEmpty()) return false;
  const QString d = avec_barre(forme_resolue(dossier));
  const QString c = avec_barre(forme_resolue(conteneur));
  return d.startsWith(c);
}

bool dossier_sortie_permis(const QString& dossier) {
  if (dossier.isEmpty()) return false;
  const QString travail = etat_demarrage().dossier_travail;
  const QString site = QString::fromStdString(etat_projet().dossier_site);
  if (dossier_dans(dossier, travail) || dossier_dans(dossier, site)) return false;
  // Nor may it hold them: the copy would take in its own output.
  if (dossier_dans(travail, dossier) || dossier_dans(site, dossier)) return false;
  return true;
}

bool sauvegarder_site() {
  EtatProjet& projet = etat_projet();
  const QString sortie = QFile::decodeName(QByteArray::fromStdString(projet.dossier_sortie));

  definir_etat_occupe(true);

  if (!dossier_sortie_permis(sortie))
    return echec_sauvegarde(message_echec(sortie, texte_dossiers_meles));

  // The folder is created here, where the parent and the name chosen in the
  // save-as window are known; the core fills it. A folder made for a save
  // that then failed goes again (it is still empty), so that the save-as
  // window offers its name again.
  bool dossier_cree = false;
  if (!QFileInfo(sortie).isDir()) {
    const QString parent = QFile::decodeName(QByteArray::fromStdString(projet.parties_dossier_sortie[0]));
    const QString nom = QFile::decodeName(QByteArray::fromStdString(projet.parties_dossier_sortie[1]));
    if (!creer_sous_dossier(parent, nom))
      return echec_sauvegarde(message_echec(sortie, texte_dossier_non_cree));
    dossier_cree = true;
  }

  if (etat_principal().mode_travail == mode::local) {
    if (services_enregistrement().sauvegarder_page_locale)
      services_enregistrement().sauvegarder_page_locale();
    desactiver_annuler_retablir();
  }

  // The progress window is on screen for the page rewrite; it makes itself
  // modal, which keeps the user's input away while the save yields.
  afficher_post_t();
  PorteEnregistrement porte;
  ResultatSauvegarde resultat;
  {
    InstallationFenetres installation(porte);
    resultat = enregistrer_site(options_sauvegarde_projet(projet.dossier_sortie));
  }
  if (!resultat.reussi) {
    if (dossier_cree) QDir().rmdir(sortie);
    return echec_sauvegarde(resultat.message);
  }

  decharger_post_t();
  definir_etat_occupe(false);
  // The pages Tidy could not convert were saved without XHTML: the end of
  // the save names them and says why.
  QString message = texte_langue(913) + QDir::toNativeSeparators(sortie);
  if (const QString avis = avis_pages_sans_xhtml(resultat); !avis.isEmpty())
    message += QStringLiteral("\n\n") + avis;
  afficher_message_modal(titre_programme(), message, genre_ok);
  projet.projet_modifie = false;
  projet.projet_enregistre = true;
  return true;
}

void fermer_projet_en_cours() {
  if (services_enregistrement().fermer_projet) {
    services_enregistrement().fermer_projet();
    return;
  }
  if (services_fermeture().remettre_mode_sans_site) {
    fermer_projet();
    return;
  }
  if (services_fenetre_site().fermer_projet) {
    services_fenetre_site().fermer_projet();
    return;
  }
  remettre_mode_sans_site();
  decharger_fenetres_outils();
  decharger_fenetre_site();
}

void commande_fermer_projet() {
  sauver_preferences();
  // The page of Local mode is left first (its session, its question).
  if (crochets_modes().quitter_page_locale) crochets_modes().quitter_page_locale();
  EtatProjet& projet = etat_projet();
  if (projet.projet_modifie) {
    const QString reponse = afficher_message_modal(titre_programme(), texte_langue(914),
                                                   genre_oui_non);
    if (reponse == QLatin1String("1")) {
      if (!projet.projet_enregistre) {
        etat_enregistrement().enregistrer_sous_depuis_fermeture = true;
        afficher_enregistre_sous();
        return;
      }
      // A save that failed leaves the project open: nothing is lost, and the
      // next Close asks again.
      if (!sauvegarder_site()) return;
    }
  }
  fermer_projet_en_cours();
  ouvrir_tutoriel(900);
}

void afficher_enregistre_sous() { afficher_fenetre_enregistre_sous(); }

bool proposer_enregistrement_avant_fin() {
  EtatProjet& projet = etat_projet();
  if (!projet.projet_modifie) return true;
  const QString reponse = afficher_message_modal(titre_programme(), texte_langue(914),
                                                 genre_oui_non);
  if (reponse != QLatin1String("1")) return true;
  if (!projet.projet_enregistre) {
    etat_enregistrement().quitter_apres_enregistrement = true;
    afficher_enregistre_sous();
    return false;
  }
  return sauvegarder_site();
}

void inscrire_services_enregistrement() {
  ServicesFenetrePrincipale& s = services_fenetre_principale();
  s.commande_fermer_projet = commande_fermer_projet;
  s.afficher_enregistre_sous = afficher_enregistre_sous;

  CrochetsModes& crochets = crochets_modes();
  crochets.projet_modifie = [] { return etat_projet().projet_modifie; };
  crochets.proposer_enregistrement_avant_fin = proposer_enregistrement_avant_fin;
  // The no-project reset clears the save's share after whatever the site
  // windows clear there.
  auto precedent = crochets.effacer_etat_site;
  crochets.effacer_etat_site = [precedent] {
    if (precedent) precedent();
    EtatProjet& projet = etat_projet();
    projet.projet_modifie = false;
    projet.projet_enregistre = false;
    projet.parties_dossier_sortie = {};
    etat_enregistrement() = EtatEnregistrement{};
  };
}

// ---- The progress window -------------------------------------------------------------

FenetrePostT::FenetrePostT()
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("postT"));
  setAttribute(Qt::WA_DeleteOnClose);
  // Designed 3735 x 690 twips; the controls in the frame at their designed places.
  setFixedSize(twips_en_pixels(3735), twips_en_pixels(690));
  auto* frame1 = new QFrame(this);
  frame1->setObjectName(QStringLiteral("Frame1"));
  frame1->setFrameShape(QFrame::NoFrame);
  frame1->setGeometry(rect());
  auto placer = [](QWidget* w, const char* nom, int gauche, int haut, int largeur, int hauteur) {
    w->setObjectName(QString::fromLatin1(nom));
    w->setGeometry(twips_en_pixels(gauche), twips_en_pixels(haut), twips_en_pixels(largeur),
                   twips_en_pixels(hauteur));
  };
  m_label1 = new QLabel(frame1);
  m_progress_bar1 = new QProgressBar(frame1);
  m_label2 = new QLabel(frame1);
  m_progress_bar2 = new QProgressBar(frame1);
  m_label4 = new QLabel(frame1);
  placer(m_label1, "Label1", 120, 90, 1515, 255);
  placer(m_progress_bar1, "ProgressBar1", 1800, 60, 1335, 255);
  placer(m_label2, "Label2", 3240, 90, 1455, 285);
  placer(m_progress_bar2, "ProgressBar2", 1800, 360, 1335, 255);
  placer(m_label4, "Label4", 3240, 360, 1455, 285);

  // Load: empty caption, modal, both bars green from 0 to 100.
  setWindowTitle(QString());
  for (QProgressBar* barre : {m_progress_bar1, m_progress_bar2}) {
    barre->setRange(0, 100);
    barre->setValue(0);
    barre->setTextVisible(false);
    couleur_barre_progression(barre, QColor(26, 220, 0));
  }
  definir_compteur(texte_langue(454));
  definir_progression_globale(0, QStringLiteral("0%"));
  definir_progression_page(0, QStringLiteral("0%"));
  rendre_fenetre_modale(this, true);
}

FenetrePostT::~FenetrePostT() { liberer(); }

void FenetrePostT::liberer() {
  if (m_liberee) return;
  m_liberee = true;
  rendre_fenetre_modale(this, false);
}

void FenetrePostT::definir_compteur(const QString& texte) { m_label1->setText(texte); }

void FenetrePostT::definir_progression_globale(int valeur, const QString& pourcentage) {
  m_progress_bar1->setValue(std::clamp(valeur, 0, 100));
  m_label2->setText(pourcentage);
}

void FenetrePostT::definir_progression_page(int valeur, const QString& pourcentage) {
  m_progress_bar2->setValue(std::clamp(valeur, 0, 100));
  m_label4->setText(pourcentage);
}

void FenetrePostT::closeEvent(QCloseEvent* event) {
  liberer();
  event->accept();
}

FenetrePostT* afficher_post_t() {
  if (!instance_post_t) {
    instance_post_t = new FenetrePostT;
    fenetres_outils().postT = instance_post_t.data();
    // Centred on its owner.
    const QWidget* proprietaire = menu_general();
    const QRect cadre = proprietaire ? proprietaire->geometry()
                                     : QGuiApplication::primaryScreen()->availableGeometry();
    instance_post_t->move(cadre.center() - instance_post_t->rect().center());
  }
  instance_post_t->show();
  instance_post_t->raise();
  QCoreApplication::processEvents();
  return instance_post_t.data();
}

FenetrePostT* post_t() { return instance_post_t.data(); }

void decharger_post_t() {
  FenetrePostT* fenetre = instance_post_t.data();
  if (!fenetre) return;
  instance_post_t = nullptr;
  if (fenetres_outils().postT == fenetre) fenetres_outils().postT = nullptr;
  fenetre->close();
}

}  // namespace cassora
