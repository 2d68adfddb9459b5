// Start-up as a whole, offscreen: a normal start with its main window and its
// work folder, each failed check with its message and a clean end, a second
// start while one runs, the display check of a mode change, Exit, the routing
// of the mode commands and the progress-bar colour.
//
// Each test gives start-up a program folder and a temporary folder of its own
// (never the real ones), a fake Tidy beside the program, a volume and a
// display of its choosing.
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QLockFile>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>
#include <set>

#include "app/core/demarrage_etat.h"
#include "app/core/demarrage_verifications.h"
#include "app/core/preferences.h"
#include "app/core/textes.h"
#include "app/core/dossier_travail.h"
#include "app/demarrage.h"
#include "mainwindow/fenetre_principale.h"
#include "mainwindow/modes_travail.h"
#include "mainwindow/services_principaux.h"
#include "engine/reecriture_pages.h"
#include "site/core/verrou_fichier.h"

using namespace cassora;

namespace {

struct MessageVu {
  QString titre;
  QString texte;
};

// Answers every program message box as soon as it shows, and notes it.
class Repondeur : public QObject {
 public:
  Repondeur() {
    m_minuteur.setInterval(10);
    connect(&m_minuteur, &QTimer::timeout, this, &Repondeur::regarder);
    m_minuteur.start();
  }
  QList<MessageVu> vus;

 private:
  void regarder() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->objectName() != u"modale_msgbox" || !w->isVisible()) continue;
      const auto* label = w->findChild<QLabel*>(QStringLiteral("Label1"));
      vus.append({w->windowTitle(), label ? label->text() : QString()});
      if (const QString dossier = qEnvironmentVariable("PNG_TEXTES"); !dossier.isEmpty())
        w->grab().save(dossier + QStringLiteral("/demarrage-message-%1-%2.png")
                                     .arg(langue_interface)
                                     .arg(++captures));
      for (const char* nom : {"Command1", "Command2"}) {
        auto* bouton = w->findChild<QPushButton*>(QString::fromLatin1(nom));
        if (bouton && bouton->isVisible()) {
          QTest::mouseClick(bouton, Qt::LeftButton);
          break;
        }
      }
    }
  }
  QTimer m_minuteur;
  int captures = 0;
};

// Everything below `dossier`, relative, folders with a closing '/'.
std::set<QString> contenu(const QString& dossier) {
  std::set<QString> noms;
  QDirIterator it(dossier, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    QString nom = QDir(dossier).relativeFilePath(it.filePath());
    if (it.fileInfo().isDir() && !it.fileInfo().isSymLink()) nom += u'/';
    noms.insert(nom);
  }
  return noms;
}

QByteArray lire(const QString& chemin) {
  QFile f(chemin);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QString dossier_img_livre() {
  return QDir::cleanPath(qEnvironmentVariable("CASSORA_TEST_DATA") +
                         QStringLiteral("/../../resources/img"));
}

}  // namespace

class TestDemarrage : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // Settings in a folder of our own, without the `cassora` folder: the
    // defaults apply and nothing is stored.
    QVERIFY(m_reglages.isValid());
    qputenv("XDG_CONFIG_HOME", m_reglages.path().toUtf8());
  }

  void init() {
    services_fenetre_principale() = ServicesFenetrePrincipale{};
    etat_demarrage() = EtatDemarrage{};
    m_programme = std::make_unique<QTemporaryDir>();
    m_temp = std::make_unique<QTemporaryDir>();
    QVERIFY(m_programme->isValid() && m_temp->isValid());
    QVERIFY(QDir().mkdir(programme(QStringLiteral("img"))));
    for (const QLatin1String nom : noms_images) {
      QVERIFY2(
          QFile::copy(dossier_img_livre() + u'/' + nom, programme(QStringLiteral("img/")) + nom),
          qPrintable(QString(nom)));
    }
    QFile tidy(programme(QStringLiteral("cassora-tidy")));
    QVERIFY(tidy.open(QIODevice::WriteOnly));
    tidy.write("#!/bin/sh\nexit 0\n");
    tidy.close();
    tidy.setPermissions(tidy.permissions() | QFile::ExeOwner | QFile::ExeUser);

    m_affichage = {1024, 32};
    m_env = {};
    m_env.dossier_programme = m_programme->path();
    m_env.dossier_temporaire = m_temp->path();
    // A fixed disk whatever the test machine's temporary folder is mounted on.
    m_env.lire_volume = [](const QString& dossier) {
      return std::optional<VolumeDuDossier>(
          VolumeDuDossier{dossier, QStringLiteral("/"), QStringLiteral("ext4")});
    };
    m_env.lire_affichage = [this] { return m_affichage; };
    m_repondeur = std::make_unique<Repondeur>();
  }

  void cleanup() {
    fermer_programme();
    m_repondeur.reset();
    m_programme.reset();
    m_temp.reset();
    services_fenetre_principale() = ServicesFenetrePrincipale{};
    etat_demarrage() = EtatDemarrage{};
  }

  void normal_start_shows_the_main_window_over_a_clean_work_folder() {
    QVERIFY(demarrer_programme(m_env));
    QVERIFY(m_repondeur->vus.isEmpty());
    QVERIFY(menu_general());
    QVERIFY(menu_general()->isVisible());

    QCOMPARE(etat_demarrage().dossier_travail, travail());
    QCOMPARE(etat_demarrage().chemin_tidy, programme(QStringLiteral("cassora-tidy")));
    QCOMPARE(contenu(travail()), (std::set<QString>{QStringLiteral("CSScassora/"),
                                                    QStringLiteral("CSScassora/cassora.png"),
                                                    QStringLiteral("CSScassora/xw/"),
                                                    nom_verrou_instance()}));
    QCOMPARE(lire(travail() + QStringLiteral("/CSScassora/cassora.png")),
             lire(programme(QStringLiteral("img/cassora.png"))));
    // No runtime folder given: the instance lock lives in the work folder.
    QVERIFY(QFileInfo::exists(chemin_verrou_instance(travail())));
    QCOMPARE(services_fenetre_principale().dossier_travail(), travail());

    fermer_programme();
    QVERIFY(!menu_general());
    QCOMPARE(contenu(m_temp->path()), std::set<QString>{});
  }

  // As the program starts: with the working modes' services, whose no-project
  // reset rebuilds the work folder at the main window's Load.
  void normal_start_with_the_working_modes() {
    inscrire_services_modes_travail();
    QVERIFY(demarrer_programme(m_env));
    QVERIFY(m_repondeur->vus.isEmpty());
    QVERIFY(menu_general() && menu_general()->isVisible());
    QVERIFY(services_fenetre_principale().aiguiller_changement_mode);
    QCOMPARE(contenu(travail()), (std::set<QString>{QStringLiteral("CSScassora/"),
                                                    QStringLiteral("CSScassora/cassora.png"),
                                                    QStringLiteral("CSScassora/xw/"),
                                                    nom_verrou_instance()}));
    fermer_programme();
    QCOMPARE(contenu(m_temp->path()), std::set<QString>{});
  }

  // A work folder of another user under the former common name, as their
  // running or crashed program leaves it, stops nobody: the program starts
  // over a folder of its own name and leaves theirs as it was.
  void start_beside_another_users_work_folder() {
    if (::geteuid() != 0) QSKIP("only root can give a folder to another user");
    const QString leur = m_temp->path() + QStringLiteral("/tempcassora");
    QVERIFY(QDir().mkpath(leur + QStringLiteral("/site")));
    QFile page(leur + QStringLiteral("/site/page.htm"));
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.write("theirs");
    page.close();
    for (const QString& chemin : {leur, leur + QStringLiteral("/site"), page.fileName()})
      QCOMPARE(::chown(QFile::encodeName(chemin).constData(), 65534, 65534), 0);
    QVERIFY(QFile::setPermissions(leur, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    QVERIFY(demarrer_programme(m_env));
    QVERIFY(m_repondeur->vus.isEmpty());
    QVERIFY(menu_general() && menu_general()->isVisible());
    QCOMPARE(etat_demarrage().dossier_travail, travail());
    QVERIFY(travail() != leur);
    QCOMPARE(contenu(travail()), (std::set<QString>{QStringLiteral("CSScassora/"),
                                                    QStringLiteral("CSScassora/cassora.png"),
                                                    QStringLiteral("CSScassora/xw/"),
                                                    nom_verrou_instance()}));
    fermer_programme();
    QCOMPARE(contenu(m_temp->path()),
             (std::set<QString>{QStringLiteral("tempcassora/"), QStringLiteral("tempcassora/site/"),
                                QStringLiteral("tempcassora/site/page.htm")}));
    QCOMPARE(QFileInfo(leur).ownerId(), uint(65534));
    QCOMPARE(lire(page.fileName()), QByteArray("theirs"));
  }

  void failed_check_ends_with_its_message_data() {
    QTest::addColumn<int>("cas");
    QTest::addColumn<QString>("texte");
    const QString tidy = QStringLiteral("Tidy.exe is missing\nCassora has to be reinstalled");
    const QString temp = QStringLiteral(
        "On this computer and for the current user,\n"
        "Write Access is denied for system folder TEMP\n"
        "Unless it gets a free access, this program won't be able to work.");
    const QString ecran =
        QStringLiteral("Lowest resolution required is 800x600 65536 colors depth");
    QTest::newRow("a missing picture") << int(Cas::image_manquante)
                                       << QStringLiteral(
                                              "Problems with subfolder IMG\n"
                                              "Cassora has to be reinstalled");
    QTest::newRow("program folder at a volume's root")
        << int(Cas::racine_volume) << QStringLiteral("Permission denied");
    QTest::newRow("program folder on a network share")
        << int(Cas::partage_reseau) << QStringLiteral("Permission denied");
    QTest::newRow("another instance holds the lock")
        << int(Cas::instance_ouverte) << QStringLiteral("Cassora is already open");
    QTest::newRow("temporary folder not writable") << int(Cas::temp_absent) << temp;
    QTest::newRow("no HTML Tidy") << int(Cas::sans_tidy) << tidy;
    QTest::newRow("display 640 wide") << int(Cas::ecran_640) << ecran;
    QTest::newRow("display of 15 bits") << int(Cas::ecran_15_bits) << ecran;
  }

  void failed_check_ends_with_its_message() {
    QFETCH(int, cas);
    QFETCH(QString, texte);
    QLockFile autre_instance(chemin_verrou_instance(travail()));

    switch (Cas(cas)) {
      case Cas::image_manquante:
        QVERIFY(QFile::remove(programme(QStringLiteral("img/texte33.bmp"))));
        break;
      case Cas::racine_volume:
        m_env.lire_volume = [](const QString& d) {
          return std::optional<VolumeDuDossier>(VolumeDuDossier{d, d, QStringLiteral("ext4")});
        };
        break;
      case Cas::partage_reseau:
        m_env.lire_volume = [](const QString& d) {
          return std::optional<VolumeDuDossier>(
              VolumeDuDossier{d, QStringLiteral("/home"), QStringLiteral("nfs4")});
        };
        break;
      case Cas::instance_ouverte:
        QVERIFY(QDir().mkdir(travail()));
        QVERIFY(QFile::setPermissions(travail(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(autre_instance.tryLock(0));
        break;
      case Cas::temp_absent:
        m_env.dossier_temporaire = m_temp->path() + QStringLiteral("/absent");
        break;
      case Cas::sans_tidy:
        QVERIFY(QFile::remove(programme(QStringLiteral("cassora-tidy"))));
        break;
      case Cas::ecran_640:
        m_affichage = {640, 32};
        break;
      case Cas::ecran_15_bits:
        m_affichage = {1024, 15};
        break;
    }
    const std::set<QString> avant = contenu(m_temp->path());

    QVERIFY(!demarrer_programme(m_env));
    QVERIFY(!menu_general());
    QCOMPARE(m_repondeur->vus.size(), 1);
    QCOMPARE(m_repondeur->vus[0].titre, QStringLiteral("End of the program"));
    if (Cas(cas) == Cas::temp_absent) {
      // Then the folder, the cause and what the user can do.
      QCOMPARE(m_repondeur->vus[0].texte,
               texte + QStringLiteral("\n\n") + m_env.dossier_temporaire + QStringLiteral(": ") +
                   raison_systeme(ENOENT) + u'\n' + texte_langue(texte_travail_impossible));
    } else {
      QCOMPARE(m_repondeur->vus[0].texte, texte);
    }

    // The program's end leaves the temporary folder as it found it.
    fermer_programme();
    QCOMPARE(contenu(m_temp->path()), avant);
  }

  // A link at the work folder's name (another user's, or left by anyone)
  // stops no one: the start says which folder and why, goes on in a new
  // private folder, and the link and what it leads to stay as they were.
  void start_over_a_planted_work_folder() {
    const QString victime = m_temp->path() + QStringLiteral("/victime");
    QVERIFY(QDir().mkdir(victime));
    QFile precieux(victime + QStringLiteral("/precieux.htm"));
    QVERIFY(precieux.open(QIODevice::WriteOnly));
    precieux.write("precious");
    precieux.close();
    QVERIFY(QFile::link(victime, travail()));
    // In each language of the preferences.
    const QString reglages = m_reglages.path() + QStringLiteral("/cassora");
    QVERIFY(QDir().mkpath(reglages));
    const auto sans_reglages = qScopeGuard([reglages] {
      QDir(reglages).removeRecursively();
      langue_interface = langue_anglais;
    });
    for (const int langue : {1, 2, 3, 4, 5}) {
      langue_interface = langue;
      sauver_preferences();
      m_repondeur->vus.clear();
      QVERIFY(demarrer_programme(m_env));
      QVERIFY(menu_general() && menu_general()->isVisible());
      QCOMPARE(int(langue_interface), langue);
      const QString pris = etat_demarrage().dossier_travail;
      QVERIFY(pris.startsWith(travail() + u'-'));
      QCOMPARE(m_repondeur->vus.size(), 1);
      QCOMPARE(m_repondeur->vus[0].texte,
               message_demarrage::travail_remplace({travail(), texte_langue(texte_nom_lien)}, pris));
      QVERIFY(QFileInfo::exists(chemin_verrou_instance(pris)));
      fermer_programme();
      QVERIFY(!QFileInfo::exists(pris));
    }
    QVERIFY(QFileInfo(travail()).isSymLink());
    QCOMPARE(contenu(victime), std::set<QString>{QStringLiteral("precieux.htm")});
    QCOMPARE(lire(victime + QStringLiteral("/precieux.htm")), QByteArray("precious"));
  }

  void second_start_while_one_runs_leaves_the_first_alone() {
    QVERIFY(demarrer_programme(m_env));
    FenetrePrincipale* premiere = menu_general();
    QFile page(travail() + QStringLiteral("/CSScassora/cassora.css"));
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.write(".style1{}");
    page.close();
    const std::set<QString> avant = contenu(travail());

    QVERIFY(!demarrer_programme(m_env));
    QCOMPARE(m_repondeur->vus.size(), 1);
    QCOMPARE(m_repondeur->vus[0].texte, QStringLiteral("Cassora is already open"));
    QCOMPARE(menu_general(), premiere);
    QVERIFY(premiere->isVisible());
    QCOMPARE(contenu(travail()), avant);
  }

  // The second start has read the preferences before it finds the first
  // one: a French user reads the message, and its title, in French.
  void second_start_speaks_the_language_of_the_preferences() {
    const QString reglages = m_reglages.path() + QStringLiteral("/cassora");
    QVERIFY(QDir().mkpath(reglages));
    const auto sans_reglages = qScopeGuard([reglages] {
      QDir(reglages).removeRecursively();
      langue_interface = langue_anglais;
    });
    QVERIFY(demarrer_programme(m_env));
    langue_interface = langue_francais;
    sauver_preferences();

    QVERIFY(!demarrer_programme(m_env));
    QCOMPARE(m_repondeur->vus.size(), 1);
    QCOMPARE(m_repondeur->vus[0].titre, QStringLiteral("Fin du programme"));
    QCOMPARE(m_repondeur->vus[0].texte, QStringLiteral("Cassora est déjà ouvert"));
  }

  void display_check_of_a_mode_change() {
    QVERIFY(demarrer_programme(m_env));
    QVERIFY(verifier_affichage());
    QVERIFY(m_repondeur->vus.isEmpty());

    m_affichage = {640, 32};
    QVERIFY(!verifier_affichage());
    QCOMPARE(m_repondeur->vus.size(), 1);
    QCOMPARE(m_repondeur->vus[0].texte,
             QStringLiteral("Lowest resolution required is 800x600 65536 colors depth"));
    QVERIFY(!QFileInfo::exists(travail()));
  }

  void exit_leaves_no_work_folder() {
    QVERIFY(demarrer_programme(m_env));
    QAction* quitter = menu_general()->action_nommee(QStringLiteral("mnu_quitter"));
    QVERIFY(quitter);
    quitter->trigger();
    QTRY_VERIFY(!menu_general());
    fermer_programme();  // what main does once the event loop has ended
    QVERIFY(!QFileInfo::exists(travail()));
    QCOMPARE(contenu(m_temp->path()), std::set<QString>{});
  }

  // A `tidy` program on the PATH does not stand for the missing worker.
  void tidy_on_the_path_is_not_the_worker() {
    QVERIFY(QFile::remove(programme(QStringLiteral("cassora-tidy"))));
    const QString avant = qEnvironmentVariable("PATH");
    QFile tidy(programme(QStringLiteral("bin/tidy")));
    QVERIFY(QDir().mkpath(programme(QStringLiteral("bin"))));
    QVERIFY(tidy.open(QIODevice::WriteOnly));
    tidy.write("#!/bin/sh\nexit 0\n");
    tidy.close();
    tidy.setPermissions(tidy.permissions() | QFile::ExeOwner | QFile::ExeUser);
    qputenv("PATH", (programme(QStringLiteral("bin")) + u':' + avant).toLocal8Bit());
    const bool demarre = demarrer_programme(m_env);
    qputenv("PATH", avant.toLocal8Bit());
    QVERIFY(!demarre);
    QCOMPARE(m_repondeur->vus.size(), 1);
    QCOMPARE(m_repondeur->vus[0].texte, message_demarrage::tidy());
    QVERIFY(etat_demarrage().chemin_tidy.isEmpty());
    fermer_programme();
  }

  void mode_commands_reach_the_mode_switch() {
    QList<int> onglets;
    // Without the working modes' switch the routing is not offered.
    QVERIFY(demarrer_programme(m_env));
    QVERIFY(!services_fenetre_principale().aiguiller_changement_mode);
    fermer_programme();

    services_fenetre_principale().changer_mode_travail = [&onglets](std::int16_t onglet) {
      onglets << onglet;
    };
    QVERIFY(demarrer_programme(m_env));
    const auto& aiguiller = services_fenetre_principale().aiguiller_changement_mode;
    QVERIFY(aiguiller);
    aiguiller(3, 0);  // tab 3
    aiguiller(0, 1);  // Mode menu item 0: tab 2
    aiguiller(3, 1);  // item 3: tab 5
    aiguiller(4, 1);  // no such item
    aiguiller(6, 0);  // no such tab
    aiguiller(1, 2);  // no such source
    QCOMPARE(onglets, (QList<int>{3, 2, 5}));
  }

  void progress_bar_takes_its_colour() {
    QProgressBar barre;
    const QColor vert(0x00, 0xA0, 0x00);
    couleur_barre_progression(&barre, vert);
    QCOMPARE(barre.palette().color(QPalette::Active, QPalette::Highlight), vert);
    QCOMPARE(barre.palette().color(QPalette::Inactive, QPalette::Highlight), vert);
    couleur_barre_progression(nullptr, vert);  // nothing, no failure
  }

  // Last: once the loops were asked to end, no later event loop would run.
  void display_check_ends_a_running_program() {
    QVERIFY(demarrer_programme(m_env));
    QTimer::singleShot(0, [this] {
      m_affichage = {1024, 8};
      verifier_affichage();
    });
    QEventLoop boucle;  // stands for the program's event loop
    QTimer::singleShot(5000, &boucle, [&boucle] { boucle.exit(-2); });
    QCOMPARE(boucle.exec(), 1);
    QCOMPARE(m_repondeur->vus.size(), 1);
    QVERIFY(!QFileInfo::exists(travail()));
  }

 private:
  enum class Cas {
    image_manquante,
    racine_volume,
    partage_reseau,
    instance_ouverte,
    temp_absent,
    sans_tidy,
    ecran_640,
    ecran_15_bits,
  };

  QString programme(const QString& relatif) const { return m_programme->path() + u'/' + relatif; }
  QString travail() const { return m_temp->path() + u'/' + nom_dossier_travail_utilisateur(); }

  QTemporaryDir m_reglages;
  std::unique_ptr<QTemporaryDir> m_programme;
  std::unique_ptr<QTemporaryDir> m_temp;
  std::unique_ptr<Repondeur> m_repondeur;
  EnvironnementDemarrage m_env;
  AffichageEcran m_affichage;
};

QTEST_MAIN(TestDemarrage)
#include "tst_demarrage.moc"
