// The save of the page edited in Local mode: the question when the page is
// left (Yes saves and empties the global undo histories, No keeps them and
// writes nothing), the same French question in every language, nothing asked
// for a page without changes, and the silent save of the site save.
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTreeWidget>
#include <QtTest>

#include "app/core/demarrage_etat.h"
#include "app/core/textes.h"
#include "editors/core/annulation.h"
#include "engine/texte_runs.h"
#include "localmode/core/etat_local.h"
#include "localmode/services_local.h"
#include "mainwindow/crochets_modes.h"
#include "mainwindow/etat_principal.h"
#include "mainwindow/fenetres_outils.h"
#include "site/core/analyse_programme.h"
#include "site/core/pages.h"
#include "site/enregistrement.h"
#include "views/core/etat_vues.h"
#include "views/liste_pages.h"
#include "views/sauvegarde_page_locale.h"
#include "views/services_vues.h"

using namespace cassora;

namespace {

// Finds the question by object name among the visible top-level widgets. It returns null until the
// box is on screen, which repondre treats as "not yet".
QWidget* boite_ouverte() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == u"modale_msgbox" && w->isVisible()) return w;
  return nullptr;
}

// Answers the next message box with Yes or No and keeps its text.
void repondre(QStringList* textes, bool oui, int essais = 300) {
  // A single shot fires only from a running event loop, so repondre is called before the code that
  // opens the box and does its work while that box waits. The pointer textes is captured as is, so
  // the list must outlive the timer; the tests pass a member.
  QTimer::singleShot(10, [textes, oui, essais] {
    QWidget* boite = boite_ouverte();
    if (!boite) {
      // Each retry waits another 10 ms, so the default of 300 retries gives the box about three
      // seconds to appear. After that the helper stops without answering or recording anything.
      if (essais > 0) repondre(textes, oui, essais - 1);
      return;
    }
    *textes << boite->findChild<QLabel*>(QStringLiteral("Label1"))->text();
    // Optional picture of the box, one per language number, written only when PNG_TEXTES names a
    // folder. It has to come before the click, which closes the box.
    if (const QString dossier = qEnvironmentVariable("PNG_TEXTES"); !dossier.isEmpty())
      boite->grab().save(dossier + QStringLiteral("/question-locale-%1.png").arg(langue_interface));
    QTest::mouseClick(boite->findChild<QPushButton*>(oui ? QStringLiteral("Command2")
                                                         : QStringLiteral("Command3")),
                      Qt::LeftButton);
  });
}

}  // namespace

// Drives the real save code against the application's global state, with the services it calls
// replaced by closures that log to m_journal. Comparing that list checks both which services ran
// and their order. initTestCase builds the page and the styles window once; init puts back most of
// the shared state before each test, but page_locale_modifiee and the histories are left for each
// test to set.
class TestSauvegardePageLocale : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir m_travail;
  // Names of the replaced services in the order they were called, with the argument where it
  // matters.
  QStringList m_journal;
  QStringList m_questions;
  // Parent of the styles list and of the toolbars, so it deletes them; the global window table
  // holds only plain pointers to them.
  QWidget m_fenetre_styles;
  QTreeWidget* m_liste_styles = nullptr;
  // What the page write answers.
  bool m_ecriture_reussie = true;

  // Only the sizes matter. Three and two are non-zero, so an emptied history can be told from one
  // that was kept.
  void remplir_historiques() {
    etat_annulation().historique_liste.resize(3);
    etat_annulation().historique_survol.resize(2);
  }

 private slots:
  void initTestCase() {
    QVERIFY(m_travail.isValid());
    QVERIFY(QDir(m_travail.path()).mkpath(QStringLiteral("CSScassora")));
    etat_demarrage().dossier_travail = m_travail.path();
    fiche_page page;
    page.nom_page = "a.htm";
    page.trace_page = "ancienne";
    // The dictionary gives the page's index in tableau_pages, so 0 must match the entry pushed
    // just below.
    etat_pages().dico_pages["a.htm"] = 0;
    etat_pages().tableau_pages.push_back(page);
    inscrire_services_sauvegarde_page_locale();

    // The styles list with one selected row and the styles window's
    // toolbars, which the Local toolbar set switches.
    m_liste_styles = new QTreeWidget(&m_fenetre_styles);
    auto* ligne = new QTreeWidgetItem(m_liste_styles);
    // The tag carries one leading character before the class: "Dcle**du**style" is expected to end
    // up as "cle**du**style" in classe_ligne_choisie.
    ligne->setData(0, role_tag_ligne, QStringLiteral("Dcle**du**style"));
    m_liste_styles->setCurrentItem(ligne);
    FenetresOutils& f = fenetres_outils();
    f.special_cassora = &m_fenetre_styles;
    f.styles.ListView1 = m_liste_styles;
    // Each bar gets a single action, the one the tests reach with bouton_barre(..., 1). Bars 0 to
    // 4 have a checkable button, bars 5 to 10 a plain one.
    for (int n = 0; n < 11; ++n) {
      auto* barre = new QToolBar(&m_fenetre_styles);
      barre->addAction(QString::number(n))->setCheckable(n <= 4);
      f.styles.Toolbar2[n] = barre;
    }
  }

  void init() {
    m_journal.clear();
    m_questions.clear();
    etat_principal().mode_travail = mode::local;
    etat_principal().page_courante = QStringLiteral("a.htm");
    // The stored trace and the live trace below differ on purpose: after a test, trace_page shows
    // whether the save copied the live one.
    etat_pages().tableau_pages[0].trace_page = "ancienne";
    etat_texte_runs().trace_elements = "s1#style3*4µ";
    etat_vues().classe_ligne_choisie.clear();
    langue_interface = langue_anglais;
    // The returned closure keeps the bare char pointer, which is fine for string literals since
    // they last for the whole program.
    auto note = [this](const char* l) { return [this, l] { m_journal << QString::fromLatin1(l); }; };
    ServicesLocal& l = services_local();
    // Drops every local service left by the preceding test, so just the ones assigned below are
    // set.
    l = ServicesLocal{};
    // m_ecriture_reussie is read when the service is called, so a test can change the outcome
    // after init has run.
    l.ecrire_page_locale = [this] {
      m_journal << QStringLiteral("ecrire_page_locale");
      return m_ecriture_reussie;
    };
    m_ecriture_reussie = true;
    l.mettre_a_jour_volumes_styles = note("mettre_a_jour_volumes_styles");
    CrochetsModes& k = crochets_modes();
    k.reinitialiser_liste_styles_locale = note("reinitialiser_liste_styles_locale");
    ServicesVues& v = services_vues();
    v.activer_couleur_surlignage = [this](std::int16_t e) {
      m_journal << QStringLiteral("activer_couleur_surlignage %1").arg(e);
    };
    v.selectionner_element_courant = [this] {
      m_journal << QStringLiteral("selectionner_element_courant");
      return QString();
    };
    // All buttons start disabled, so one found enabled later was enabled by the code under test.
    for (int n = 0; n < 11; ++n) bouton_barre(fenetres_outils().styles.Toolbar2[n], 1)->setEnabled(false);
  }

  void leaving_an_unchanged_page_asks_nothing() {
    etat_local().page_locale_modifiee = 0;
    remplir_historiques();
    proposer_sauvegarde_page_locale();
    QVERIFY(m_journal.isEmpty());
    QCOMPARE(etat_annulation().historique_liste.size(), std::size_t(3));
    // The Local toolbar set is applied all the same.
    QVERIFY(bouton_barre(fenetres_outils().styles.Toolbar2[0], 1)->isChecked());
    // The Local set does not enable every bar: bar 5 is switched on while bar 8 stays as init left
    // it.
    QVERIFY(bouton_barre(fenetres_outils().styles.Toolbar2[5], 1)->isEnabled());
    QVERIFY(!bouton_barre(fenetres_outils().styles.Toolbar2[8], 1)->isEnabled());
  }

  void yes_saves_the_page_and_empties_the_histories() {
    // The flag is -1 for a page with unsaved changes and 0 for one with none.
    etat_local().page_locale_modifiee = -1;
    remplir_historiques();
    repondre(&m_questions, true);
    proposer_sauvegarde_page_locale();
    QCOMPARE(m_questions, QStringList{QStringLiteral("Do you want to save the changes to a.htm?")});
    QCOMPARE(etat_local().page_locale_modifiee, std::int16_t(0));
    // The highlight call comes before the write, while the statistics, the list reset and the
    // selection follow only once the write has succeeded.
    QCOMPARE(m_journal, (QStringList{"activer_couleur_surlignage -1", "ecrire_page_locale",
                                     "mettre_a_jour_volumes_styles", "reinitialiser_liste_styles_locale",
                                     "selectionner_element_courant"}));
    QCOMPARE(etat_vues().classe_ligne_choisie, std::string("cle**du**style"));
    QCOMPARE(etat_pages().tableau_pages[0].trace_page, std::string("s1#style3*4µ"));
    QVERIFY(etat_annulation().historique_liste.empty());
    QVERIFY(etat_annulation().historique_survol.empty());
    QVERIFY(QFile::exists(m_travail.filePath(QStringLiteral("CSScassora/cassora.css"))));
    QVERIFY(bouton_barre(fenetres_outils().styles.Toolbar2[0], 1)->isChecked());
  }

  void a_failed_write_keeps_the_page_to_save() {
    etat_local().page_locale_modifiee = -1;
    remplir_historiques();
    m_ecriture_reussie = false;
    repondre(&m_questions, true);
    proposer_sauvegarde_page_locale();
    QCOMPARE(m_questions.size(), 1);
    // Nothing after the write: no statistics, no trace, histories kept.
    QCOMPARE(m_journal, (QStringList{"activer_couleur_surlignage -1", "ecrire_page_locale"}));
    QCOMPARE(etat_pages().tableau_pages[0].trace_page, std::string("ancienne"));
    QCOMPARE(etat_annulation().historique_liste.size(), std::size_t(3));
    // Still to save: the next way out asks again, the site save tries again.
    QCOMPARE(etat_local().page_locale_modifiee, std::int16_t(-1));
    m_ecriture_reussie = true;
    // The retry goes through the site save, which needs no answer, so no repondre is armed here.
    services_enregistrement().sauvegarder_page_locale();
    QCOMPARE(etat_local().page_locale_modifiee, std::int16_t(0));
    QCOMPARE(etat_pages().tableau_pages[0].trace_page, std::string("s1#style3*4µ"));
  }

  void no_keeps_the_histories_and_writes_nothing() {
    etat_local().page_locale_modifiee = -1;
    remplir_historiques();
    repondre(&m_questions, false);
    proposer_sauvegarde_page_locale();
    QCOMPARE(m_questions.size(), 1);
    QCOMPARE(etat_local().page_locale_modifiee, std::int16_t(0));
    // Even when the changes are dropped, the styles list is reset.
    QCOMPARE(m_journal, QStringList{"reinitialiser_liste_styles_locale"});
    QCOMPARE(etat_pages().tableau_pages[0].trace_page, std::string("ancienne"));
    QCOMPARE(etat_annulation().historique_liste.size(), std::size_t(3));
    QCOMPARE(etat_annulation().historique_survol.size(), std::size_t(2));
    // Asked once: leaving again asks nothing.
    proposer_sauvegarde_page_locale();
    QCOMPARE(m_questions.size(), 1);
  }

  // In the interface language; a name holding "%2" or "%1" is shown as it is.
  void the_question_is_in_the_interface_language() {
    for (std::int16_t langue = 1; langue <= 5; ++langue) {
      langue_interface = langue;
      // Answering No clears the flag, so it must be set again on each turn or the next language
      // would ask nothing.
      etat_local().page_locale_modifiee = -1;
      repondre(&m_questions, false);
      proposer_sauvegarde_page_locale();
    }
    langue_interface = langue_anglais;
    QCOMPARE(m_questions,
             (QStringList{QStringLiteral("Voulez vous sauvegarder les modifications de a.htm ?"),
                          QStringLiteral("Do you want to save the changes to a.htm?"),
                          QStringLiteral("Möchten Sie die Änderungen an a.htm speichern?"),
                          QStringLiteral("Salvare le modifiche apportate a a.htm?"),
                          QStringLiteral("¿Desea guardar los cambios de a.htm?")}));
    // The five questions above piled up in the list; it is emptied so the next comparison sees one
    // entry.
    m_questions.clear();
    // If the name were inserted first and another arg() pass followed, the "%1" or "%2" inside it
    // would be replaced too.
    etat_principal().page_courante = QStringLiteral("x%2%1.htm");
    etat_local().page_locale_modifiee = -1;
    repondre(&m_questions, false);
    proposer_sauvegarde_page_locale();
    QCOMPARE(m_questions, QStringList{QStringLiteral("Do you want to save the changes to x%2%1.htm?")});
  }

  void site_save_saves_a_changed_page_without_asking() {
    etat_local().page_locale_modifiee = 0;
    services_enregistrement().sauvegarder_page_locale();
    // An unchanged page reaches none of the logged services, not even the highlight call.
    QVERIFY(m_journal.isEmpty());
    etat_local().page_locale_modifiee = -1;
    services_enregistrement().sauvegarder_page_locale();
    QVERIFY(m_questions.isEmpty());
    QCOMPARE(etat_local().page_locale_modifiee, std::int16_t(0));
    QVERIFY(m_journal.contains(QStringLiteral("ecrire_page_locale")));
    QCOMPARE(etat_pages().tableau_pages[0].trace_page, std::string("s1#style3*4µ"));
  }
};

// Creates the QApplication before the test object, which is required because the class holds a
// QWidget member.
QTEST_MAIN(TestSauvegardePageLocale)

#include "tst_sauvegarde_page_locale.moc"
