// Runs a script in a web page and waits for its answer.
#include "views/js_synchrone.h"

#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QPointer>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <memory>

namespace cassora {

namespace {

// The call wrapped so that an exception gives no answer instead of a
// half-done one; the arguments travel as JSON.
QString code_appel(const QString& fonction, const QJsonArray& arguments) {
  const QString args = QString::fromUtf8(QJsonDocument(arguments).toJson(QJsonDocument::Compact));
  return QStringLiteral("(function(){try{return {ok:true,v:(") + fonction +
         QStringLiteral(").apply(null,") + args +
         QStringLiteral(")};}catch(e){return {ok:false};}})()");
}

// The function's value out of the wrapped answer; invalid when it threw.
QVariant valeur_reponse(const QVariant& reponse) {
  const QVariantMap carte = reponse.toMap();
  if (!carte.value(QStringLiteral("ok")).toBool()) return {};
  return carte.value(QStringLiteral("v"));
}

}  // namespace

void executer_js_sans_attendre(QWebEnginePage* page, const QString& fonction,
                               const QJsonArray& arguments,
                               std::function<void(const QVariant&)> reponse) {
  if (!page) return;
  page->runJavaScript(code_appel(fonction, arguments), QWebEngineScript::ApplicationWorld,
                      [reponse = std::move(reponse)](const QVariant& resultat) {
                        if (reponse) reponse(valeur_reponse(resultat));
                      });
}

QVariant executer_js(QWebEnginePage* page, const QString& fonction, const QJsonArray& arguments,
                     int delai_ms) {
  if (!page) return {};
  const QString code = code_appel(fonction, arguments);

  struct Attente {
    QEventLoop boucle;
    QVariant reponse;
    bool finie = false;
  };
  auto attente = std::make_shared<Attente>();
  std::weak_ptr<Attente> faible = attente;
  page->runJavaScript(code, QWebEngineScript::ApplicationWorld, [faible](const QVariant& resultat) {
    if (auto a = faible.lock()) {
      a->reponse = resultat;
      a->finie = true;
      a->boucle.quit();
    }
  });
  if (!attente->finie) {
    QPointer<QWebEnginePage> garde(page);
    QTimer minuterie;
    minuterie.setSingleShot(true);
    QObject::connect(&minuterie, &QTimer::timeout, &attente->boucle, &QEventLoop::quit);
    QObject::connect(page, &QObject::destroyed, &attente->boucle, &QEventLoop::quit);
    minuterie.start(delai_ms);
    attente->boucle.exec(QEventLoop::ExcludeUserInputEvents);
  }
  if (!attente->finie) return {};
  return valeur_reponse(attente->reponse);
}

QWebEngineScript script_avec_canal(const QString& nom, const char* source,
                                   QWebEngineScript::InjectionPoint moment) {
  QString texte;
  QFile canal_js(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
  if (canal_js.open(QIODevice::ReadOnly)) texte = QString::fromUtf8(canal_js.readAll());
  texte += QString::fromLatin1(source);
  QWebEngineScript script;
  script.setName(nom);
  script.setSourceCode(texte);
  script.setInjectionPoint(moment);
  script.setWorldId(QWebEngineScript::ApplicationWorld);
  script.setRunsOnSubFrames(false);
  return script;
}

}  // namespace cassora
