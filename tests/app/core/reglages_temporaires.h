// Test fixture: a settings folder of its own in a temporary directory.
//
// XDG_CONFIG_HOME points at a fresh temporary directory holding an empty
// `cassora` folder, so no test ever reads or writes the real settings; the
// preferences, the window records and the language are reset around each test.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/core/fiches_fenetres.h"
#include "app/core/preferences.h"
#include "app/core/textes.h"

namespace cassora {

class ReglagesTemporaires : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(racine_.isValid());
    ancien_ = qgetenv("XDG_CONFIG_HOME");
    avait_ancien_ = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", racine_.path().toUtf8());
    ASSERT_TRUE(QDir(racine_.path()).mkdir(QStringLiteral("cassora")));
    remettre_a_zero();
  }

  void TearDown() override {
    if (avait_ancien_)
      qputenv("XDG_CONFIG_HOME", ancien_);
    else
      qunsetenv("XDG_CONFIG_HOME");
    remettre_a_zero();
  }

  static void remettre_a_zero() {
    etat_fenetres() = EtatFenetres{};
    preferences() = Preferences{};
    langue_interface = langue_anglais;
  }

  QString dossier() const { return racine_.path() + QStringLiteral("/cassora"); }

  void ecrire_brut(const QString& nom, const QString& texte) {
    QFile f(dossier() + u'/' + nom);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texte.toUtf8());
  }

  QString lire_brut(const QString& nom) const {
    QFile f(dossier() + u'/' + nom);
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("<missing>");
    return QString::fromUtf8(f.readAll());
  }

  QTemporaryDir racine_;

 private:
  QByteArray ancien_;
  bool avait_ancien_ = false;
};

}  // namespace cassora
