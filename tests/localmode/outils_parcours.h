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
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>
#include <functional>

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

}  // namespace cassora::parcours
