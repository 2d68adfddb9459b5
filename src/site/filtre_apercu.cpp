// The previews' request filter and page settings (see filtre_apercu.h).
#include "site/filtre_apercu.h"

#include <QMutexLocker>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>

#include "site/fenetre_site.h"

namespace cassora {

void IntercepteurApercu::definir_dossiers_permis(const QStringList& dossiers) {
  const QMutexLocker verrou(&m_verrou);
  m_dossiers_permis = dossiers;
}

void IntercepteurApercu::interceptRequest(QWebEngineUrlRequestInfo& info) {
  QStringList permis;
  {
    const QMutexLocker verrou(&m_verrou);
    permis = m_dossiers_permis;
  }
  info.block(!requete_apercu_permise(info.requestUrl(), permis));
}

void regler_page_apercu(QWebEnginePage* page) {
  QWebEngineSettings* reglages = page->settings();
  reglages->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
  reglages->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
  reglages->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
  reglages->setAttribute(QWebEngineSettings::PluginsEnabled, false);
  reglages->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
  reglages->setAttribute(QWebEngineSettings::HyperlinkAuditingEnabled, false);
  reglages->setAttribute(QWebEngineSettings::WebRTCPublicInterfacesOnly, true);
}

}  // namespace cassora
