// From opening a site to saving it, through the real windows: the site
// window (folder and start page chosen with the mouse, Next), the processing
// window (keep HTML, OK, Next, "Save as .."), the save-as window (parent and
// name, OK); then the output folder is compared with the files expected.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QtTest>
#include <memory>

#include "app/core/demarrage_etat.h"
#include "app/core/dossier_travail.h"
#include "app/core/fiches_fenetres.h"
#include "app/core/preferences.h"
#include "app/core/textes.h"
#include "app/demarrage.h"
#include "engine/services_moteur.h"
#include "mainwindow/commandes_contextuelles.h"
#include "mainwindow/etat_principal.h"
#include "mainwindow/fenetre_principale.h"
#include "mainwindow/fenetres_outils.h"
#include "mainwindow/modes_travail.h"
#include "mainwindow/quitter.h"
#include "mainwindow/services_principaux.h"
#include "site/arbre_dossiers.h"
#include "site/clics_site.h"
#include "site/core/analyse_programme.h"
#include "site/core/pages.h"
#include "site/enregistrement.h"
#include "site/fenetre_enregistrer_sous.h"
#include "site/fenetre_site.h"
#include "site/fenetre_traitement.h"
#include "site/liste_fichiers_site.h"

using namespace cassora;

namespace {

QWidget* boite_ouverte() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == u"modale_msgbox" && w->isVisible()) return w;
  return nullptr;
}

// Answers every message box that opens with its first button (OK / Yes),
// noting its text, until `actif` is cleared.
void repondre_toujours(QStringList* textes, std::shared_ptr<bool> actif) {
  QTimer::singleShot(10, [textes, actif] {
    if (!*actif) return;
    if (QWidget* boite = boite_ouverte()) {
      *textes << boite->findChild<QLabel*>(QStringLiteral("Label1"))->text();
      auto* ok = boite->findChild<QPushButton*>(QStringLiteral("Command1"));
      if (!ok->isVisible()) ok = boite->findChild<QPushButton*>(QStringLiteral("Command2"));
      QTest::mouseClick(ok, Qt::LeftButton);
    }
    repondre_toujours(textes, actif);
  });
}

// The files below a folder, relative, sorted.
QStringList fichiers(const QString& dossier) {
  QStringList liste;
  QDirIterator it(dossier, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) liste << QDir(dossier).relativeFilePath(it.next());
  liste.sort();
  return liste;
}

QByteArray lire(const QString& chemin) {
  QFile f(chemin);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void copier_dossier(const QString& source, const QString& cible) {
  QDir().mkpath(cible);
  QDirIterator it(source, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString fichier = it.next();
    const QString chemin = cible + '/' + QDir(source).relativeFilePath(fichier);
    QDir().mkpath(QFileInfo(chemin).path());
    QFile::copy(fichier, chemin);
  }
}

// The fixture site (ctest gives the data folder in CASSORA_TEST_DATA).
QString site_modele() {
  QString donnees = qEnvironmentVariable("CASSORA_TEST_DATA");
  if (donnees.isEmpty()) donnees = QFileInfo(QStringLiteral(__FILE__)).absolutePath() + "/../data";
  return donnees + "/sites/simple";
}

}  // namespace

class TestEnregistrementSite : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir m_temp;
  QString m_bureau;
  QString m_site;  // ending with '/'
  std::unique_ptr<FenetrePrincipale> m_principale;

  static void cliquer_noeud(ArbreDossiers* arbre, const QString& dossier) {
    test::cliquer_noeud(arbre, dossier);
  }

  static void cliquer_fichier(FenetreSite* f, const QString& nom) {
    test::cliquer_fichier(f->controles().ListView2, nom);
  }

 private slots:
  void initTestCase() {
    QVERIFY(m_temp.isValid());
    qputenv("XDG_CONFIG_HOME", (m_temp.path() + "/config").toUtf8());
    QVERIFY(QDir().mkpath(m_temp.path() + "/tmp"));
    QVERIFY(definir_dossier_travail(m_temp.path() + "/tmp"));
    m_bureau = m_temp.path() + "/bureau";
    m_site = m_bureau + "/site/";
    copier_dossier(site_modele(), m_site);
    QVERIFY(QDir().mkpath(m_bureau + "/sorties"));
    // The program folder with its badge image, which the work folder takes.
    const QString programme = m_temp.path() + "/programme";
    QVERIFY(QDir().mkpath(programme + "/img"));
    QVERIFY(QFile::copy(site_modele() + "/../../../../resources/img/cassora.png",
                        programme + "/img/cassora.png"));
    etat_demarrage().dossier_programme = programme;

    installer_services_moteur();
    inscrire_services_modes_travail();
    inscrire_services_fenetre_site();
    inscrire_services_traitement();
    inscrire_services_enregistrement();
    inscrire_commandes_contextuelles();
    inscrire_procedure_de_fermeture();
    // The mode tabs' routing, as start-up fills it.
    services_fenetre_principale().aiguiller_changement_mode = aiguiller_changement_mode;
    services_fenetre_principale().dossier_travail = [] { return etat_demarrage().dossier_travail; };
    services_fenetre_site().racines_arbre = [this] {
      return RacinesArbre{m_bureau, m_temp.path() + "/maison", {}};
    };
    langue_interface = langue_anglais;
    fiche_fenetre& principale = etat_fenetres().tableau_fenetres[index_fenetre::menu_general];
    principale.nom_fenetre = QStringLiteral("menu_général");
    principale.largeur = 18000;
    principale.hauteur = 12000;
    m_principale = std::make_unique<FenetrePrincipale>();
    m_principale->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_principale.get()));
  }

  void cleanupTestCase() {
    if (EnregistreSous* f = fenetre_enregistre_sous()) f->close();
    m_principale.reset();
  }

  void openProcessSaveAsAndCompare() {
    QStringList messages;
    auto actif = std::make_shared<bool>(true);
    repondre_toujours(&messages, actif);

    // Step 1: the site window, the site folder and its start page.
    m_principale->controles().Toolbar_tabstrip.bouton(1)->trigger();
    FenetreSite* site = fenetre_site();
    QVERIFY(site);
    QVERIFY(QTest::qWaitForWindowExposed(site));
    cliquer_noeud(site->controles().TreeView1, m_site);
    cliquer_fichier(site, QStringLiteral("index.htm"));
    QTRY_VERIFY(site->controles().command_suivant1->isEnabled());
    site->controles().command_suivant1->click();

    // Steps 2 and 3: the processing window, HTML kept.
    QTRY_VERIFY(fenetre_traitement());
    FenetreTraitement* traitement = fenetre_traitement();
    const ControlesTraitement& t = traitement->controles();
    t.Option1[1]->click();
    t.CommandOK->click();
    QTRY_VERIFY(t.Command_suivant2->isEnabled());
    t.Command_suivant2->click();
    QVERIFY(traitement->etape_trois());
    QVERIFY(etat_projet().projet_modifie);

    // "Save as ..": the save-as window, a new folder under "sorties".
    traitement->Toolbar1_ButtonClick(0);
    EnregistreSous* f = fenetre_enregistre_sous();
    QVERIFY(f);
    QVERIFY(QTest::qWaitForWindowExposed(f));
    cliquer_noeud(f->TreeView1(), m_bureau + "/sorties/");
    QTest::keyClicks(f->Text3(), QStringLiteral("resultat"));
    QVERIFY(f->Command2()->isEnabled());
    QTest::mouseClick(f->Command2(), Qt::LeftButton);
    *actif = false;

    const QString sortie = m_bureau + "/sorties/resultat";
    QCOMPARE(messages.last(), QStringLiteral("This project has been saved as ") +
                                  QDir::toNativeSeparators(sortie));
    QVERIFY(etat_projet().projet_enregistre);
    QVERIFY(!etat_projet().projet_modifie);
    // The processing window's "Save as .." is released and no longer offered.
    QAction* bouton = bouton_barre(fenetres_outils().traitement.Toolbar1[0], 1);
    QVERIFY(bouton && !bouton->isEnabled());

    // Every site file, the final sheet and the badge; nothing of the views.
    QStringList attendus = fichiers(m_site);
    attendus << QStringLiteral("CSScassora/cassora.css") << QStringLiteral("CSScassora/cassora.png");
    attendus.sort();
    const QStringList obtenus = fichiers(sortie);
    if (obtenus != attendus) qWarning() << "output:" << obtenus << "expected:" << attendus;
    QCOMPARE(obtenus, attendus);

    // The pages are rewritten: no generated ids, the runs carry classes.
    const QByteArray index = lire(sortie + "/index.htm");
    QVERIFY(!index.contains("<span id="));
    QVERIFY(index.contains("CSScassora/cassora.css"));
    QVERIFY(!lire(sortie + "/CSScassora/cassora.css").isEmpty());
    // The site folder is as it was.
    QCOMPARE(fichiers(m_site), fichiers(site_modele()));
  }
};

int main(int argc, char** argv) {
  // The site window's preview: no sandbox for the super-user, no GPU.
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication application(argc, argv);
  TestEnregistrementSite test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_enregistrement_site.moc"
