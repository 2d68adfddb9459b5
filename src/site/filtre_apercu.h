// The request filter and the page settings of the program's browsers (the
// site window's preview, the page preview, the style inspector): their pages
// reach only files of the allowed folders on this machine, never the network.
#pragma once

#include <QMutex>
#include <QStringList>
#include <functional>
#include <QWebEngineUrlRequestInterceptor>

class QObject;
class QWebEnginePage;
class QWebEngineProfile;

namespace cassora {

// Lets through the requests that `requete_apercu_permise`
// (site/fenetre_site.h) allows for the folders set here; blocks the others.
class IntercepteurApercu : public QWebEngineUrlRequestInterceptor {
 public:
  using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

  void definir_dossiers_permis(const QStringList& dossiers);
  // The allowed folders asked afresh at every request (on the thread that
  // owns the profile), in place of the fixed list.
  void definir_source_dossiers(std::function<QStringList()> source);
  void interceptRequest(QWebEngineUrlRequestInfo& info) override;

 private:
  QMutex m_verrou;  // the engine asks from its own thread
  QStringList m_dossiers_permis;
  std::function<QStringList()> m_source;
};

// The settings of a preview page: scripts open no window, local pages reach
// local files but no remote address, no plug-ins, no DNS prefetch, no
// hyperlink auditing, WebRTC on public interfaces only.
void regler_page_apercu(QWebEnginePage* page);

// The settings of a page that shows a page the program wrote: those of a
// preview, and no page script at all (the program's own scripts run in
// their own world, which these settings leave on).
void regler_page_programme(QWebEnginePage* page);

// An off-the-record profile whose requests reach only files of the folders
// that `dossiers` gives at the time of each request.
QWebEngineProfile* creer_profil_filtre(std::function<QStringList()> dossiers, QObject* parent);

}  // namespace cassora
