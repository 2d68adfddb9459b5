// The request filter and the page settings of the program's two preview
// browsers (the site window's preview and the page preview): their pages
// reach only files of the allowed folders on this machine.
#pragma once

#include <QMutex>
#include <QStringList>
#include <QWebEngineUrlRequestInterceptor>

class QWebEnginePage;

namespace cassora {

// Lets through the requests that `requete_apercu_permise`
// (site/fenetre_site.h) allows for the folders set here; blocks the others.
class IntercepteurApercu : public QWebEngineUrlRequestInterceptor {
 public:
  using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

  void definir_dossiers_permis(const QStringList& dossiers);
  void interceptRequest(QWebEngineUrlRequestInfo& info) override;

 private:
  QMutex m_verrou;  // the engine asks from its own thread
  QStringList m_dossiers_permis;
};

// The settings of a preview page: scripts open no window, local pages reach
// local files but no remote address, no plug-ins, no DNS prefetch, no
// hyperlink auditing, WebRTC on public interfaces only.
void regler_page_apercu(QWebEnginePage* page);

}  // namespace cassora
