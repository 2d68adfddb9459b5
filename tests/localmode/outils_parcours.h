// What the walk-throughs of the real program share: a message box answerer,
// file helpers and the scripts that select text in the preview.
#pragma once

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>
#include <QTreeWidget>
#include <QWebEngineView>
#include <QtTest>
#include <functional>
#include <optional>

#include "app/core/demarrage_verifications.h"
#include "app/core/textes.h"
#include "app/demarrage.h"
#include "app/services_programme.h"
#include "mainwindow/etat_principal.h"
#include "mainwindow/fenetre_principale.h"
#include "mainwindow/fenetres_outils.h"
#include "site/clics_site.h"
#include "site/fenetre_site.h"
#include "site/fenetre_traitement.h"
#include "views/fenetre_apercu.h"
#include "views/js_synchrone.h"

namespace cassora::parcours {

inline QWidget* boite_ouverte() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == u"modale_msgbox" && w->isVisible()) return w;
  return nullptr;
}

// Answers every program message box while it lives: Yes (or OK), noting
// each text.
class Repondeur : public QObject {
 public:
  Repondeur() {
    m_minuteur.setInterval(10);
    connect(&m_minuteur, &QTimer::timeout, this, [this] {
      QWidget* boite = boite_ouverte();
      if (!boite) return;
      textes << boite->findChild<QLabel*>(QStringLiteral("Label1"))->text();
      if (avant_reponse) avant_reponse();
      auto* bouton = boite->findChild<QPushButton*>(QStringLiteral("Command1"));
      if (!bouton->isVisible()) bouton = boite->findChild<QPushButton*>(QStringLiteral("Command2"));
      QTest::mouseClick(bouton, Qt::LeftButton);
    });
    m_minuteur.start();
  }
  QStringList textes;
  // Run on each box before it is answered.
  std::function<void()> avant_reponse;

 private:
  QTimer m_minuteur;
};

inline QByteArray lire(const QString& chemin) {
  QFile f(chemin);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void copier_dossier(const QString& source, const QString& cible) {
  QDir().mkpath(cible);
  QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString fichier = it.next();
    const QString chemin = cible + u'/' + QDir(source).relativeFilePath(fichier);
    QDir().mkpath(QFileInfo(chemin).path());
    QFile::copy(fichier, chemin);
  }
}

inline QString donnees() {
  QString d = qEnvironmentVariable("CASSORA_TEST_DATA");
  if (d.isEmpty()) d = QFileInfo(QStringLiteral(__FILE__)).absolutePath() + "/../data";
  return d;
}

inline const char* const js_vider_selection =
    "function () { window.getSelection().removeAllRanges(); return true; }";

inline const char* const js_relacher = R"JS(function () {
  document.body.dispatchEvent(new MouseEvent('mouseup', {bubbles: true, cancelable: true}));
  return true;
})JS";

inline QString classe_dans_fichier(const QString& chemin, const QString& id) {
  const QString texte = QString::fromUtf8(lire(chemin));
  const QRegularExpression motif(QStringLiteral("id=\"%1\" class=\"([^\"]*)\"")
                                     .arg(QRegularExpression::escape(id)));
  const QRegularExpressionMatch trouve = motif.match(texte);
  return trouve.hasMatch() ? trouve.captured(1) : QString();
}

// Selects the first text of the preview that holds `mot` (the whole word);
// returns the id of the element around it.
inline const char* const js_selectionner = R"JS(function (mot) {
  var w = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (var n = w.nextNode(); n; n = w.nextNode()) {
    var i = n.data.indexOf(mot);
    if (i < 0) continue;
    var r = document.createRange();
    r.setStart(n, i);
    r.setEnd(n, i + mot.length);
    var s = window.getSelection();
    s.removeAllRanges();
    s.addRange(r);
    return n.parentElement.id || '';
  }
  return '';
})JS";

// Another page of the page list, clicked as the user does (a save question
// is the Repondeur's); waits until the preview's document is that page and
// listens to the mouse for Local mode.
inline void autre_page_locale(const QString& nom) {
  auto* pages = qobject_cast<QTreeWidget*>(fenetres_outils().pages.ListView2.data());
  QVERIFY(pages);
  const QList<QTreeWidgetItem*> trouvees = pages->findItems(nom, Qt::MatchExactly);
  QCOMPARE(trouvees.size(), 1);
  pages->scrollToItem(trouvees.first());
  QTest::mouseClick(pages->viewport(), Qt::LeftButton, {},
                    pages->visualItemRect(trouvees.first()).center());
  QWebEngineView* vue = fenetres_outils().apercu.WebBrowser11;
  QTRY_VERIFY_WITH_TIMEOUT(vue->url().fileName() == nom, 30000);
  QTRY_COMPARE(etat_principal().page_courante, nom);
  const auto js = [vue](const char* f) { return executer_js(vue->page(), QString::fromUtf8(f)); };
  // The document itself, not only the address the load goes to.
  QTRY_VERIFY_WITH_TIMEOUT(
      js("function () { return location.href; }").toString().endsWith(u'/' + nom), 30000);
  QTRY_VERIFY_WITH_TIMEOUT(etat_apercu().evenements_lies == mode::local, 30000);
  QTRY_VERIFY_WITH_TIMEOUT(js("function () { return window.cassoraEvenements === 3; }").toBool(),
                           30000);
}

// Starts the whole program, in English, on a program folder of our own made
// under `temp` (its pictures and a Tidy that does nothing) with its
// temporary folder beside it; the folder trees show `bureau` only. The
// settings folder is taken from XDG_CONFIG_HOME, which the caller sets.
// Fails the running test when the program does not start.
inline void demarrer_programme_essai(const QString& temp, const QString& bureau) {
  const QString programme = temp + "/programme";
  QVERIFY(QDir().mkpath(programme + "/img"));
  const QString img = QDir::cleanPath(donnees() + "/../../resources/img");
  for (const QLatin1String nom : noms_images)
    QVERIFY2(QFile::copy(img + u'/' + nom, programme + "/img/" + nom), qPrintable(QString(nom)));
  QFile tidy(programme + "/cassora-tidy");
  QVERIFY(tidy.open(QIODevice::WriteOnly));
  tidy.write("#!/bin/sh\nexit 0\n");
  tidy.close();
  tidy.setPermissions(tidy.permissions() | QFile::ExeOwner | QFile::ExeUser);
  const QString temporaire = temp + "/tmp";
  QVERIFY(QDir().mkpath(temporaire));

  EnvironnementDemarrage env;
  env.dossier_programme = programme;
  env.dossier_temporaire = temporaire;
  env.lire_volume = [](const QString& dossier) {
    return std::optional<VolumeDuDossier>(
        VolumeDuDossier{dossier, QStringLiteral("/"), QStringLiteral("ext4")});
  };
  env.lire_affichage = [] { return AffichageEcran{1280, 32}; };

  langue_interface = langue_anglais;
  inscrire_services_programme();
  services_fenetre_site().racines_arbre = [bureau, temp] {
    return RacinesArbre{bureau, temp + "/maison", {}};
  };
  QVERIFY(demarrer_programme(env));
  QVERIFY(menu_general() && menu_general()->isVisible());
  QVERIFY(QTest::qWaitForWindowExposed(menu_general()));
}

// Site chosen in the site window (the folder `site`, the start page
// `depart`), processed with HTML kept, and the processing window's last step
// left through its button `bouton` (1 Global by List, 2 Global Hover, 3
// Local, 4 Navigation). The site window is open already.
inline void traiter_site(const QString& site, const QString& depart, int bouton) {
  FenetreSite* f = fenetre_site();
  QVERIFY(f);
  QVERIFY(QTest::qWaitForWindowExposed(f));
  test::cliquer_noeud(f->controles().TreeView1, site);
  test::cliquer_fichier(f->controles().ListView2, depart);
  QTRY_VERIFY(f->controles().command_suivant1->isEnabled());
  f->controles().command_suivant1->click();

  QTRY_VERIFY(fenetre_traitement());
  FenetreTraitement* traitement = fenetre_traitement();
  const ControlesTraitement& t = traitement->controles();
  t.Option1[1]->click();
  t.CommandOK->click();
  QTRY_VERIFY_WITH_TIMEOUT(t.Command_suivant2->isEnabled(), 30000);
  t.Command_suivant2->click();
  QVERIFY(traitement->etape_trois());
  traitement->Toolbar1_ButtonClick(bouton);
  QTRY_VERIFY(fenetre_traitement() == nullptr);
}

}  // namespace cassora::parcours
