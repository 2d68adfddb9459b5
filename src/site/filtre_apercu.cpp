// The previews' request filter and page settings (see filtre_apercu.h).
#include "site/filtre_apercu.h"

#include <QMutexLocker>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>

#include "site/fenetre_site.h"

namespace cassora {

// Decides, request by request, what the preview browsers may load, and builds the profiles and
// page settings that go with that decision. The folder list or its source is stored under a mutex
// and read back by the interceptor for each request.
void IntercepteurApercu::definir_dossiers_permis(const QStringList& dossiers) {
  const QMutexLocker verrou(&m_verrou);
  m_dossiers_permis = dossiers;
}

void IntercepteurApercu::definir_source_dossiers(std::function<QStringList()> source) {
  const QMutexLocker verrou(&m_verrou);
  m_source = std::move(source);
}

void IntercepteurApercu::interceptRequest(QWebEngineUrlRequestInfo& info) {
  QStringList permis;
  std::function<QStringList()> source;
  {
    const QMutexLocker verrou(&m_verrou);
    permis = m_dossiers_permis;
    source = m_source;
  }
  // Called after the lock is released: the mutex is not recursive, so a source that set the
  // folders again would otherwise deadlock. When a source is set, its answer replaces the fixed
  // list entirely.
  if (source) permis = source();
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

void regler_page_programme(QWebEnginePage* page) {
  // Preview settings come first, then scripting is switched off on top of them.
  regler_page_apercu(page);
  page->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
}

QWebEngineProfile* creer_profil_filtre(std::function<QStringList()> dossiers, QObject* parent) {
  auto* profil = new QWebEngineProfile(parent);
  // The profile does not take ownership of its interceptor, so parenting ties their lifetimes
  // together.
  auto* intercepteur = new IntercepteurApercu(profil);
  intercepteur->definir_source_dossiers(std::move(dossiers));
  profil->setUrlRequestInterceptor(intercepteur);
  return profil;
}

}  // namespace cassora
