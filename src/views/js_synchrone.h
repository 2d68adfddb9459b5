// Runs a script in a web page and waits for its answer.
//
// The document calls of the views and the Local mode read the answer at once,
// as the code around them expects. The page is asked through runJavaScript in
// the program's own script world, and the caller waits in a local event loop
// (other events run meanwhile) until the answer comes, the page goes away or
// the time-out passes.
//
// Values never become code: the function is a fixed JavaScript text of the
// program, its arguments travel as JSON.
#pragma once

#include <QJsonArray>
#include <QString>
#include <QVariant>
#include <functional>
#include <QWebEngineScript>

class QWebEnginePage;

namespace cassora {

// Calls `fonction` (the text of a JavaScript function expression, e.g.
// "function(id) { return document.getElementById(id) !== null; }") with the
// arguments, in QWebEngineScript::ApplicationWorld. The answer is the
// function's result converted by Qt (strings, numbers, booleans, arrays,
// plain objects); an invalid QVariant when the page is null, the script threw
// or no answer came within `delai_ms`.
QVariant executer_js(QWebEnginePage* page, const QString& fonction, const QJsonArray& arguments = {},
                     int delai_ms = 5000);

// The same call with its arguments already written as the text of a JSON
// array ("[" + chaine_json(texte) + "," + ... + "]"): a large text goes in
// without the copies a QJsonArray makes of it.
QVariant executer_js_json(QWebEnginePage* page, const QString& fonction, const QString& arguments,
                          int delai_ms = 5000);

// Runs `action` now when no call above is waiting for a page's answer, else
// once the last waiting call has its answer (or gives up). What a page tells
// the program while the program waits for that page is so handled after the
// answer: a second call sent while the first one's answer is still on its
// way can be held up for seconds.
void quand_pages_repondu(std::function<void()> action);

// `texte` as a JSON string, quotes included.
QString chaine_json(QStringView texte);

// The call of executer_js without waiting: `reponse` receives the answer (an invalid
// QVariant when the script threw) once the page gives it; it is never called
// when the page goes away first. For handlers that run while another wait may
// be open (a page's load handler), where waiting would nest one wait in another.
void executer_js_sans_attendre(QWebEnginePage* page, const QString& fonction,
                               const QJsonArray& arguments,
                               std::function<void(const QVariant&)> reponse);

// A page script of the program's world, top document only, injected at
// `moment`: Qt's qwebchannel.js followed by `source` (Latin-1 text), so that
// `source` can reach the objects the page's QWebChannel publishes.
QWebEngineScript script_avec_canal(const QString& nom, const char* source,
                                   QWebEngineScript::InjectionPoint moment);

}  // namespace cassora
