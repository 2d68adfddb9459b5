// Runs a script in a web page and waits for its answer.
#include "views/js_synchrone.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QPointer>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <memory>
#include <vector>

namespace cassora {

namespace {

// The call wrapped so that an exception gives no answer instead of a
// half-done one; the arguments travel as a JSON array text.
QString code_appel(const QString& fonction, const QString& arguments) {
  // The parentheses turn the function text into an expression, and apply spreads the array over
  // its parameters: with ["a",2] the text ends in .apply(null,["a",2]). Both strings go in as they
  // are, so a syntax error in either stops the whole script from parsing and the catch never runs.
  return QStringLiteral("(function(){try{return {ok:true,v:(") + fonction +
         QStringLiteral(").apply(null,") + arguments +
         QStringLiteral(")};}catch(e){return {ok:false};}})()");
}

QString texte_json(const QJsonArray& arguments) {
  return QString::fromUtf8(QJsonDocument(arguments).toJson(QJsonDocument::Compact));
}

// The function's value out of the wrapped answer; invalid when it threw.
QVariant valeur_reponse(const QVariant& reponse) {
  // An answer that is not a map gives an empty one here, so "ok" reads as false and the result is
  // invalid, as for an exception.
  const QVariantMap carte = reponse.toMap();
  if (!carte.value(QStringLiteral("ok")).toBool()) return {};
  return carte.value(QStringLiteral("v"));
}

}  // namespace

void executer_js_sans_attendre(QWebEnginePage* page, const QString& fonction,
                               const QJsonArray& arguments,
                               std::function<void(const QVariant&)> reponse) {
  if (!page) return;
  // Returns at once. This call is not counted in appels_en_attente, so quand_pages_repondu does
  // not hold anything back for it.
  page->runJavaScript(code_appel(fonction, texte_json(arguments)), QWebEngineScript::ApplicationWorld,
                      [reponse = std::move(reponse)](const QVariant& resultat) {
                        if (reponse) reponse(valeur_reponse(resultat));
                      });
}

QVariant executer_js(QWebEnginePage* page, const QString& fonction, const QJsonArray& arguments,
                     int delai_ms) {
  if (!page) return {};
  return executer_js_json(page, fonction, texte_json(arguments), delai_ms);
}

QString chaine_json(QStringView texte) {
  static constexpr char16_t chiffres[] = u"0123456789abcdef";
  QString sortie;
  // Room for the two quotes and a few escapes: 1600 characters reserve 1702. More escapes than
  // that just make the string grow.
  sortie.reserve(texte.size() + texte.size() / 16 + 2);
  sortie += u'"';
  for (const QChar c : texte) {
    const char16_t u = c.unicode();
    if (u == u'"' || u == u'\\') {
      sortie += u'\\';
      sortie += c;
    } else if (u == u'\n') {
      sortie += QLatin1String("\\n");
    } else if (u < 0x20 || u == 0x2028 || u == 0x2029) {
      // U+2028 and U+2029 are legal in JSON but older JavaScript takes them for line ends inside a
      // string literal, and this text becomes script source.
      sortie += QLatin1String("\\u");
      for (int decalage = 12; decalage >= 0; decalage -= 4) sortie += QChar(chiffres[(u >> decalage) & 0xF]);
    } else {
      sortie += c;
    }
  }
  sortie += u'"';
  return sortie;
}

namespace {

// Calls waiting for their answer, and what waits for them all to be answered.
int appels_en_attente = 0;
std::vector<std::function<void()>>& apres_appels() {
  static std::vector<std::function<void()>> liste;
  return liste;
}

// Counts one call for as long as it waits; the last one answered lets what
// waited for it run, each on its own turn of the event loop.
struct AppelEnAttente {
  AppelEnAttente() { ++appels_en_attente; }
  ~AppelEnAttente() {
    // With two nested calls the inner one brings the count from 2 to 1 and nothing runs; the outer
    // one brings it to 0 and releases the list.
    if (--appels_en_attente != 0 || apres_appels().empty()) return;
    std::vector<std::function<void()>> prets;
    // Emptied before anything runs, so an action put off again joins a fresh list.
    prets.swap(apres_appels());
    // Queued because this destructor runs while executer_js_json is still returning: its caller
    // has not used the answer yet. Passing through quand_pages_repondu again puts the action back
    // in the list if a new call is waiting by then.
    for (auto& action : prets)
      QMetaObject::invokeMethod(qApp, [action = std::move(action)] { quand_pages_repondu(action); },
                                Qt::QueuedConnection);
  }
  // A copy would lower the count twice for one call.
  AppelEnAttente(const AppelEnAttente&) = delete;
  AppelEnAttente& operator=(const AppelEnAttente&) = delete;
};

}  // namespace

void quand_pages_repondu(std::function<void()> action) {
  if (appels_en_attente == 0) {
    action();
    return;
  }
  apres_appels().push_back(std::move(action));
}

QVariant executer_js_json(QWebEnginePage* page, const QString& fonction, const QString& arguments,
                          int delai_ms) {
  if (!page) return {};
  // Declared first so that it is destroyed last: the call counts as waiting until every return
  // below.
  const AppelEnAttente compte;
  const QString code = code_appel(fonction, arguments);

  struct Attente {
    QEventLoop boucle;
    QVariant reponse;
    bool finie = false;
  };
  auto attente = std::make_shared<Attente>();
  // The callback holds no ownership: an answer that comes after the time-out finds the wait gone
  // and is dropped.
  std::weak_ptr<Attente> faible = attente;
  page->runJavaScript(code, QWebEngineScript::ApplicationWorld, [faible](const QVariant& resultat) {
    if (auto a = faible.lock()) {
      a->reponse = resultat;
      a->finie = true;
      a->boucle.quit();
    }
  });
  // If the callback has already run, its quit() came before exec() and would be lost, leaving the
  // loop to wait for the whole time-out.
  if (!attente->finie) {
    QPointer<QWebEnginePage> garde(page);
    QTimer minuterie;
    minuterie.setSingleShot(true);
    QObject::connect(&minuterie, &QTimer::timeout, &attente->boucle, &QEventLoop::quit);
    QObject::connect(page, &QObject::destroyed, &attente->boucle, &QEventLoop::quit);
    minuterie.start(delai_ms);
    // Clicks and keys are held back, but timers and other events run, so the caller's objects can
    // change or disappear meanwhile. The page may be gone too, and is not touched after this.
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
  // The world executer_js runs in, so globals defined by this script can be reached from those
  // calls.
  script.setWorldId(QWebEngineScript::ApplicationWorld);
  script.setRunsOnSubFrames(false);
  return script;
}

}  // namespace cassora
