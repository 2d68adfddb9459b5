// The rename dialog: accepted and refused names, the length message, and
// what an accepted name changes (style, row, noms_interface, project).
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

#include "app/message_modal.h"
#include "editors/changer_nom_style.h"
#include "mainwindow/fenetres_factices.h"
#include "site/core/analyse_programme.h"
#include "site/core/pages.h"
#include "styles/style.h"
#include "views/core/etat_vues.h"
#include "views/services_vues.h"

using namespace cassora;
using namespace cassora::essai;

namespace {

// Clicks OK of the program's message box as soon as it shows, noting its text.
void repondre_ok(QString* texte, int essais = 100) {
  // The first look is queued at 0 ms and the later ones come 20 ms apart, so the wait ends after
  // about two seconds if no box shows. Call this before the code that opens the box: the timer can
  // then fire while the box runs its own event loop. The text pointer must stay valid until then.
  QTimer::singleShot(essais == 100 ? 0 : 20, [texte, essais] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->objectName() == u"modale_msgbox" && w->isVisible()) {
        *texte = texte_message[1];
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        return;
      }
    }
    if (essais > 0) repondre_ok(texte, essais - 1);
  });
}

}  // namespace

// Every test starts from the three styles and three rows that init builds, with the second row,
// .style2 shown as titre1, selected. The tests then compare the style, the row, the list of names
// and the project flag, which have to change together or not at all.
class TestChangerNomStyle : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir m_reglages;
  std::unique_ptr<FenetresFactices> m_outils;
  QTreeWidget* m_liste = nullptr;
  // Calls made through the hooks and view services are noted here as text, so a test can check
  // that a refresh took place.
  QStringList m_journal;

  // The dictionary key is NOM, while FAUX_NOM_INTERFACE is the name a rename changes. Both carry a
  // leading dot.
  static ref_style ajouter(const std::string& nom, const std::string& interface) {
    auto s = std::make_shared<style>();
    s->NOM = nom;
    s->FAUX_NOM_INTERFACE = interface;
    s->VOLUMEOCTETS = 5;
    etat_styles().dico_styles.ajouter_a_la_fin(nom, s);
    return s;
  }

  // One row per style, Style column = interface name; row n selected.
  void lignes(const std::vector<std::string>& cles, int choisie) {
    EtatVues& vues = etat_vues();
    // Each row is tied together by its label: "Elément 2" is the key in dico_elements, leads to
    // index 1 in tableau_elements and is stored on the list item. The indexes start at 0, so both
    // tables must be empty on entry, as init leaves them.
    for (std::size_t i = 0; i < cles.size(); ++i) {
      fiche_element e;
      e.libelle_element = "Elément " + std::to_string(i + 1);
      e.styles_element = cles[i] + "**";
      vues.dico_elements.insert({e.libelle_element, static_cast<std::int32_t>(i)});
      vues.tableau_elements.push_back(e);
      auto* item = new QTreeWidgetItem(m_liste);
      item->setData(0, role_cle_ligne, QString::fromStdString(e.libelle_element));
      // The column shows the name without its dot, ".titre1" as "titre1". Each key must already be
      // in dico_styles, since the result of the search is used unchecked.
      item->setText(1,
                    QString::fromStdString(
                        etat_styles().dico_styles.trouver(cles[i])->FAUX_NOM_INTERFACE.substr(1)));
    }
    m_liste->setCurrentItem(m_liste->topLevelItem(choisie));
  }

  // The same accessor returns null once the dialog has closed, which is how the tests tell
  // acceptance from refusal.
  ChangerNomStyle* ouvrir() {
    afficher_changer_nom_style();
    return fenetre_changer_nom_style();
  }

 private slots:
  void initTestCase() {
    QVERIFY(m_reglages.isValid());
    // Points the settings folder at a temporary directory, so a run neither reads nor changes the
    // user's own configuration.
    qputenv("XDG_CONFIG_HOME", m_reglages.path().toUtf8());
  }

  void init() {
    remettre_etat_a_zero();
    etat_vues() = EtatVues{};
    etat_styles() = EtatStyles{};
    etat_projet().projet_modifie = false;
    m_journal.clear();
    brancher_crochets(m_journal);
    // Cleared before the two lambdas below are set; the other way round they would be lost.
    services_vues() = ServicesVues{};
    services_vues().afficher_element = [this](const QString& cle) {
      m_journal << "afficher " + cle;
    };
    services_vues().montrer_element_selectionne = [this] {
      m_journal << QStringLiteral("montrer");
    };
    inscrire_services_changer_nom_style();
    m_outils = std::make_unique<FenetresFactices>();
    // The styles window is the Qt parent and owns the list, so nothing here deletes it.
    m_liste = new QTreeWidget(m_outils->styles.data());
    m_liste->setColumnCount(3);
    fenetres_outils().styles.ListView1 = m_liste;
    etat_principal().mode_travail = mode::liste;
    etat_vues().critere_liste = critere::style;
    ajouter(".style1", ".zeta");
    ajouter(".style2", ".titre1");
    ajouter(".style3", ".alpha");
    // Every name is closed by a star, in the order the styles were added. This string has to agree
    // with the three calls above, because taken names and renames are checked against it.
    etat_styles().noms_interface = ".zeta*.titre1*.alpha*";
    lignes({".style1", ".style2", ".style3"}, 1);
  }

  void cleanup() {
    if (ChangerNomStyle* d = fenetre_changer_nom_style()) d->close();
    // No event loop runs at this point, so deferred deletions are delivered by hand, before the
    // windows in m_outils go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_outils.reset();
    crochets_modes() = CrochetsModes{};
    services_vues() = ServicesVues{};
  }

  void accepted_name_is_stored_lower_case_everywhere() {
    ChangerNomStyle* d = ouvrir();
    QVERIFY(d);
    QCOMPARE(d->Text1()->text(), QStringLiteral("titre1"));
    QCOMPARE(d->windowTitle(), QStringLiteral("Style name"));
    d->Text1()->setText(QStringLiteral("Titre2"));
    QTest::mouseClick(d->Command1(), Qt::LeftButton);

    QVERIFY(!fenetre_changer_nom_style());
    const ref_style s = etat_styles().dico_styles.trouver(".style2");
    QCOMPARE(s->FAUX_NOM_INTERFACE, std::string(".titre2"));
    QCOMPARE(s->NOM, std::string(".style2"));
    // The old entry is taken out and the new one added at the end, in lower case: .titre1 leaves
    // the middle and .titre2 follows .alpha. The key .style2, checked just above, stays as it was.
    QCOMPARE(etat_styles().noms_interface, std::string(".zeta*.alpha*.titre2*"));
    QVERIFY(etat_projet().projet_modifie);
    QVERIFY(m_journal.contains(QStringLiteral("afficher Elément 2")));
    QVERIFY(m_journal.contains(QStringLiteral("montrer")));
    QVERIFY(m_journal.contains(QStringLiteral("ajuster_colonnes_liste_styles")));
    // Sorted on the Style column, the renamed row among them.
    QCOMPARE(m_liste->topLevelItem(0)->text(1), QStringLiteral("alpha"));
    QCOMPARE(m_liste->topLevelItem(1)->text(1), QStringLiteral("titre2"));
    QCOMPARE(m_liste->topLevelItem(2)->text(1), QStringLiteral("zeta"));
  }

  void refused_names_come_back_silently_data() {
    QTest::addColumn<QString>("nom");
    QTest::newRow("digit first") << QStringLiteral("2titre");
    QTest::newRow("blank") << QStringLiteral("ti tre");
    QTest::newRow("hyphen") << QStringLiteral("ti-tre");
    QTest::newRow("accented") << QStringLiteral("été");
    // Names are compared without regard to case, so ALPHA collides with .alpha. The next row shows
    // that the style's own name in another case is refused as well.
    QTest::newRow("taken, other case") << QStringLiteral("ALPHA");
    QTest::newRow("own name, other case") << QStringLiteral("Titre1");
  }
  void refused_names_come_back_silently() {
    QFETCH(QString, nom);
    ChangerNomStyle* d = ouvrir();
    d->Text1()->setText(nom);
    // 0 means refused and -1 accepted. A refusal puts the old name back in the field and leaves
    // the same dialog open.
    QCOMPARE(d->verif_pertinence_textbox(), std::int16_t(0));
    QCOMPARE(d->Text1()->text(), QStringLiteral("titre1"));
    QCOMPARE(fenetre_changer_nom_style(), d);
    QCOMPARE(etat_styles().noms_interface, std::string(".zeta*.titre1*.alpha*"));
    QVERIFY(!etat_projet().projet_modifie);
  }

  void wrong_length_is_reported() {
    // Both ends of the range give the same message, even the empty name. Forty characters, tried
    // after the loop, are still accepted.
    for (const QString& nom : {QString(), QString(41, u'a')}) {
      ChangerNomStyle* d = ouvrir();
      d->Text1()->setText(nom);
      QString message;
      repondre_ok(&message);
      QCOMPARE(d->verif_pertinence_textbox(), std::int16_t(0));
      QCOMPARE(message, QStringLiteral("You have gone over the allowed number of characters"));
      QCOMPARE(d->Text1()->text(), QStringLiteral("titre1"));
    }
    ChangerNomStyle* d = ouvrir();
    d->Text1()->setText(QString(40, u'b'));
    QCOMPARE(d->verif_pertinence_textbox(), std::int16_t(-1));
  }

  void ok_without_editing_changes_nothing() {
    // Text left as loaded closes the dialog without counting as a duplicate of itself, and the
    // project is not marked as modified.
    ChangerNomStyle* d = ouvrir();
    QTest::mouseClick(d->Command1(), Qt::LeftButton);
    QVERIFY(!fenetre_changer_nom_style());
    QVERIFY(!etat_projet().projet_modifie);
    QCOMPARE(etat_styles().noms_interface, std::string(".zeta*.titre1*.alpha*"));
  }

  void renaming_twice_keeps_one_entry_and_link_marker_goes() {
    // The cell holds more than the name here. The rename rewrites the whole cell, so the " L" does
    // not survive.
    m_liste->topLevelItem(1)->setText(1, QStringLiteral("titre1 L"));
    // The first pass leaves ".zeta*.alpha*.tre1*" and the second replaces .tre1 with .c, so the
    // names from earlier passes do not pile up.
    for (const char* nom : {"tre1", "c"}) {
      ChangerNomStyle* d = ouvrir();
      d->Text1()->setText(QString::fromLatin1(nom));
      d->Command1_Click();
      QVERIFY(!fenetre_changer_nom_style());
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QCOMPARE(etat_styles().noms_interface, std::string(".zeta*.alpha*.c*"));
    QTreeWidgetItem* ligne = m_liste->currentItem();
    QCOMPARE(ligne->text(1), QStringLiteral("c"));
  }

  // Local mode: the selected row names the style, not the class an earlier
  // row left for Apply the Style; the row, the style and the names agree.
  void local_mode_renames_the_selected_rows_style() {
    etat_principal().mode_travail = mode::local;
    // Deliberately disagrees with the selected row, which is .style2. If the dialog followed this
    // value, its field would open with "alpha" instead of "titre1".
    etat_vues().classe_a_appliquer = "style3";
    ChangerNomStyle* d = ouvrir();
    QCOMPARE(d->Text1()->text(), QStringLiteral("titre1"));
    d->Text1()->setText(QStringLiteral("neuf"));
    d->Command1_Click();
    QVERIFY(!fenetre_changer_nom_style());
    QCOMPARE(etat_styles().dico_styles.trouver(".style2")->FAUX_NOM_INTERFACE, std::string(".neuf"));
    QCOMPARE(etat_styles().dico_styles.trouver(".style3")->FAUX_NOM_INTERFACE, std::string(".alpha"));
    QCOMPARE(m_liste->currentItem()->text(1), QStringLiteral("neuf"));
    QCOMPARE(etat_styles().noms_interface, std::string(".zeta*.alpha*.neuf*"));
  }

  void cancel_leaves_everything() {
    ChangerNomStyle* d = ouvrir();
    d->Text1()->setText(QStringLiteral("neuf"));
    QTest::mouseClick(d->Command2(), Qt::LeftButton);
    QVERIFY(!fenetre_changer_nom_style());
    QCOMPARE(etat_styles().dico_styles.trouver(".style2")->FAUX_NOM_INTERFACE,
             std::string(".titre1"));
  }
};

QTEST_MAIN(TestChangerNomStyle)
#include "tst_changer_nom_style.moc"
