// The whole program started for an end-to-end test: its program folder
// (pictures, Tidy), its temporary folder and the folder tree's roots are the
// test's own, below `base`; the site tests/data/sites/<nom_site> is copied to
// base/bureau/<nom_site>/, under the tree's desktop.
#pragma once

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <optional>

#include "app/demarrage.h"
#include "app/services_programme.h"
#include "site/fenetre_site.h"

namespace cassora::test {

// Answers every message box of the program as soon as it shows (its first
// visible button), and notes its text and the name of the window it is
// transient for (empty when none).
class Repondeur : public QObject {
 public:
  Repondeur() {
    m_minuteur.setInterval(10);
    connect(&m_minuteur, &QTimer::timeout, this, &Repondeur::regarder);
    m_minuteur.start();
  }
  QStringList vus;
  QStringList proprietaires;

 private:
  void regarder() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->objectName() != u"modale_msgbox" || !w->isVisible()) continue;
      const auto* label = w->findChild<QLabel*>(QStringLiteral("Label1"));
      vus << (label ? label->text() : QString());
      const QWindow* proprietaire = w->windowHandle() ? w->windowHandle()->transientParent() : nullptr;
      QString nom;
      for (QWidget* autre : QApplication::topLevelWidgets())
        if (proprietaire && autre->windowHandle() == proprietaire) nom = autre->objectName();
      proprietaires << nom;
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
};

inline bool copier_dossier(const QString& de, const QString& vers) {
  if (!QDir().mkpath(vers)) return false;
  QDirIterator it(de, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    const QString cible = vers + u'/' + QDir(de).relativeFilePath(it.filePath());
    if (it.fileInfo().isDir() ? !QDir().mkpath(cible) : !QFile::copy(it.filePath(), cible))
      return false;
  }
  return true;
}

// Starts the program again on the folders a `demarrer_programme_essai` made
// (a restart after `fermer_programme`); true when its main window is shown.
inline bool lancer_programme_essai(const QString& base) {
  const QString programme = base + "/programme";
  inscrire_services_programme();
  services_fenetre_site().racines_arbre = [base] {
    return RacinesArbre{base + "/bureau", base, {}};
  };
  EnvironnementDemarrage env;
  env.dossier_programme = programme;
  env.dossier_temporaire = base + "/tmp";
  env.lire_volume = [](const QString& dossier) {
    return std::optional<VolumeDuDossier>(
        VolumeDuDossier{dossier, QStringLiteral("/"), QStringLiteral("ext4")});
  };
  env.lire_affichage = [] { return AffichageEcran{1280, 32}; };
  return demarrer_programme(env);
}

// The site folder the user opens (ending with '/'), or empty on a failure.
// The program's settings are the test's own too, in base/config.
inline QString demarrer_programme_essai(const QString& base, const QString& nom_site) {
  qputenv("XDG_CONFIG_HOME", (base + "/config").toUtf8());
  if (!QDir().mkpath(base + "/config/cassora")) return {};
  const QString donnees = qEnvironmentVariable("CASSORA_TEST_DATA");
  const QString programme = base + "/programme";
  const QString site = base + "/bureau/" + nom_site + u'/';
  if (!copier_dossier(QDir::cleanPath(donnees + "/../../resources/img"), programme + "/img") ||
      !QDir().mkpath(base + "/tmp") ||
      !QFile::link(QStringLiteral(CASSORA_POSTE_TIDY), programme + "/cassora-tidy") ||
      !copier_dossier(donnees + "/sites/" + nom_site, site))
    return {};

  return lancer_programme_essai(base) ? site : QString();
}


}  // namespace cassora::test
