// The styles window: its layout and splitter rules, the clicks on its rows,
// check boxes, buttons and headers, and the link-state radios of the
// inspector page in a real browser.
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTreeWidget>
#include <QWebEngineView>
#include <QtTest>

#include "app/core/demarrage_etat.h"
#include "editors/services_editeurs.h"
#include "mainwindow/etat_principal.h"
#include "mainwindow/fenetres_outils.h"
#include "mainwindow/services_principaux.h"
#include "site/core/analyse_programme.h"
#include "styles/listes_styles.h"
#include "styles/style.h"
#include "views/core/etat_vues.h"
#include "views/edition_elements.h"
#include "views/fenetre_styles.h"
#include "views/services_vues.h"

using namespace cassora;

namespace {

// The row belongs to the list it is built in, so tests never delete it. Column 0 holds the key and
// tag under their own roles plus the check box, and column 1 shows the key as text, which is what
// the header test sorts on.
QTreeWidgetItem* ajouter_ligne(QTreeWidget* liste, const QString& cle, const QString& tag) {
  auto* ligne = new QTreeWidgetItem(liste);
  ligne->setData(0, role_cle_ligne, cle);
  ligne->setData(0, role_tag_ligne, tag);
  ligne->setCheckState(0, Qt::Unchecked);
  ligne->setText(1, cle);
  return ligne;
}

}  // namespace

// Qt Test runs init before and cleanup after each test function, and once per data row, so every
// case gets a new window and freshly reset shared state.
class TestFenetreStyles : public QObject {
  Q_OBJECT

  FenetreStyles* m_fenetre = nullptr;
  // Counts calls to the refresh hook installed in init, which is how the tests tell a click that
  // took effect from one that was ignored.
  int m_regroupements = 0;

 private slots:
  void init() {
    // These objects are shared by the whole process, so a mode or chosen row left by one test
    // would otherwise change the next. The resets come before the window is created and before the
    // hook is installed, since clearing the service table later would wipe the hook.
    etat_vues() = EtatVues{};
    etat_principal() = EtatPrincipal{};
    etat_inspecteur() = EtatInspecteur{};
    services_vues() = ServicesVues{};
    services_fenetre_principale() = ServicesFenetrePrincipale{};
    m_regroupements = 0;
    services_vues().regrouper_et_rafraichir_styles = [this](std::int16_t, std::int16_t, std::int16_t) {
      ++m_regroupements;
      return std::int16_t{-1};
    };
    m_fenetre = new FenetreStyles;
    m_fenetre->resize(900, 500);
    m_fenetre->show();
    // The shared table holds plain pointers to this window and its list and browser, so they must
    // be set again for each new window.
    FenetresOutils& f = fenetres_outils();
    f.special_cassora = m_fenetre;
    f.styles.ListView1 = m_fenetre->liste();
    f.styles.WebBrowser1 = m_fenetre->navigateur();
    inscrire_services_fenetre_styles();
  }

  void cleanup() {
    delete m_fenetre;
    m_fenetre = nullptr;
  }

  // The rows sit on either side of the limits: 4050 against 4049 for the height, 6001 against 6000
  // for the width. Both inputs flip together.
  void disposition_data() {
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("wo");
    QTest::addColumn<int>("colonne");
    QTest::addColumn<bool>("cote_a_cote");
    QTest::newRow("tall, wide") << 4050 << 6001 << 360 << true;
    QTest::newRow("short, narrow") << 4049 << 6000 << 710 << false;
  }
  void disposition() {
    QFETCH(int, h);
    QFETCH(int, wo);
    QFETCH(int, colonne);
    QFETCH(bool, cote_a_cote);
    const DispositionFenetreStyles d = disposer_fenetre_styles(wo - 120, h, wo, h + 120);
    QCOMPARE(d.colonne, colonne);
    QCOMPARE(d.cote_a_cote, cote_a_cote);
    QCOMPARE(d.panneau.left(), colonne);
    if (cote_a_cote) {
      QCOMPARE(d.liste.width(), 3120);
      // Index 10 is still in the first column: its top is 225 + 3350 = 3575 and it ends at 3910,
      // within the height of 4050.
      QCOMPARE(d.supports[10], QRect(0, 225 + 335 * 10, 350, 335));
    } else {
      // With h = 4049, hp is 3824, so the list is 1912 high, the splitter starts at 1912 and the
      // browser at 1962, leaving 50 for the splitter.
      const int hp = h - 225;
      QCOMPARE(d.liste.height(), hp / 2);
      QCOMPARE(d.separateur.top(), hp / 2);
      QCOMPARE(d.navigateur.top(), hp / 2 + 50);
      // In the short layout the sixth support starts a second column at x = 350, back at the top;
      // two columns of 350 end at 700, just before the panel at 710.
      QCOMPARE(d.supports[5], QRect(350, 225, 350, 335));
    }
  }

  void separateur_bornes() {
    // Dragged above 1000: jumps to 1100, the drag ends.
    DeplacementSeparateur m = deplacer_separateur(5000, 6000, 5000, 900, 30, 900, 950);
    // The pointer would give 900 + 30 = 930, under the limit, so the fixed position wins.
    QCOMPARE(m.separateur.top(), 1100);
    QCOMPARE(m.liste.height(), 1100);
    QVERIFY(m.fin_glisse);
    // Within 1000 of the bottom: list height - 100, the drag ends.
    m = deplacer_separateur(5000, 6000, 5000, 5200, 30, 5200, 5250);
    // The result is 5200 - 100 = 5100, not the 5200 + 30 = 5230 the pointer asks for.
    QCOMPARE(m.separateur.top(), 5100);
    QVERIFY(m.fin_glisse);
    // In between: follows the pointer.
    m = deplacer_separateur(5000, 6000, 5000, 3000, 60, 3000, 3050);
    // 3000 + 60 = 3060, and the browser keeps its gap of 50 below the splitter's top.
    QCOMPARE(m.separateur.top(), 3060);
    QCOMPARE(m.navigateur.top(), 3110);
    QVERIFY(!m.fin_glisse);
  }

  void second_clic_meme_ligne_ignore() {
    etat_principal().mode_travail = mode::liste;
    QTreeWidget* liste = m_fenetre->liste();
    QTreeWidgetItem* a = ajouter_ligne(liste, QStringLiteral("Elément 1"), QStringLiteral("k1"));
    QTreeWidgetItem* b = ajouter_ligne(liste, QStringLiteral("Elément 2"), QStringLiteral("k2"));
    m_fenetre->ListView1_ItemClick(a);
    m_fenetre->ListView1_ItemClick(a);
    QCOMPARE(m_regroupements, 1);
    QCOMPARE(etat_vues().etiquette_ligne_choisie, std::string("k1"));
    m_fenetre->ListView1_ItemClick(b);
    m_fenetre->ListView1_ItemClick(a);
    // Only an immediate repeat is ignored: the count goes 1, 1, 2, 3 over the clicks a, a, b, a.
    QCOMPARE(m_regroupements, 3);
    // Global Hover: the click refreshes nothing.
    etat_principal().mode_travail = mode::survol;
    // The last row chosen was a, so b is not a repeat and the unchanged count comes from the mode
    // alone.
    m_fenetre->ListView1_ItemClick(b);
    QCOMPARE(m_regroupements, 3);
  }

  void case_cochee_selectionne_sa_ligne() {
    etat_principal().mode_travail = mode::liste;
    QTreeWidget* liste = m_fenetre->liste();
    for (int i = 1; i <= 3; ++i)
      ajouter_ligne(liste, QStringLiteral("Elément %1").arg(i), QStringLiteral("k%1").arg(i));
    // Stands in for the real reading: one character per row in list order, '1' when checked,
    // written over the previous string.
    services_vues().relever_elements_coches = [liste] {
      std::string etat;
      for (int i = 0; i < liste->topLevelItemCount(); ++i)
        etat += liste->topLevelItem(i)->checkState(0) == Qt::Checked ? '1' : '0';
      etat_vues().etat_coches = etat;
    };
    // This is the earlier reading. The new one is "001", and the place where the two differ, index
    // 2, gives the row to select.
    etat_vues().etat_coches = "000";
    liste->topLevelItem(2)->setCheckState(0, Qt::Checked);
    m_fenetre->TrouvItemsChecked();
    QCOMPARE(liste->currentItem(), liste->topLevelItem(2));
    QCOMPARE(etat_vues().etiquette_ligne_choisie, std::string("k3"));
    QCOMPARE(m_regroupements, 1);
    // A list refilled since the last reading (other length): no row chosen.
    etat_vues().etat_coches = "0000";
    // The new reading is "101", three characters against four, so the strings cannot be compared
    // place by place and the current row stays at index 2.
    liste->topLevelItem(0)->setCheckState(0, Qt::Checked);
    m_fenetre->TrouvItemsChecked();
    QCOMPARE(liste->currentItem(), liste->topLevelItem(2));
  }

  void boutons_hors_de_leur_mode() {
    int renommages = 0;
    services_fenetre_principale().afficher_changer_nom_style = [&] { ++renommages; };
    etat_principal().mode_travail = mode::liste;
    // A tag is set beforehand so that its clearing by button 8 can be seen, although that button
    // renames nothing in this mode.
    etat_vues().etiquette_ligne_choisie = "k1";
    m_fenetre->Toolbar2_ButtonClick(8);
    QVERIFY(etat_vues().etiquette_ligne_choisie.empty());
    QCOMPARE(renommages, 0);
    m_fenetre->Toolbar2_ButtonClick(10);
    QCOMPARE(renommages, 1);
    // Local mode: a criterion button leaves button 0 pressed.
    etat_principal().mode_travail = mode::local;
    m_fenetre->Toolbar2_ButtonClick(0);
    // The repeated click checks that the button stays pressed instead of toggling off.
    m_fenetre->Toolbar2_ButtonClick(0);
    QVERIFY(m_fenetre->barre(0)->actions().first()->isChecked());
    m_fenetre->Toolbar2_ButtonClick(2);
    QVERIFY(m_fenetre->barre(2)->actions().first()->isChecked());
    QVERIFY(!m_fenetre->barre(0)->actions().first()->isChecked());
  }

  void clic_entete() {
    etat_principal().mode_travail = mode::liste;
    QTreeWidget* liste = m_fenetre->liste();
    // Starting with b on top tells the three outcomes apart: b means unsorted, a ascending, c
    // descending.
    ajouter_ligne(liste, QStringLiteral("b"), QStringLiteral("t"));
    ajouter_ligne(liste, QStringLiteral("a"), QStringLiteral("t"));
    ajouter_ligne(liste, QStringLiteral("c"), QStringLiteral("t"));
    m_fenetre->ListView1_ColumnClick(0);
    QCOMPARE(liste->topLevelItem(0)->text(1), QStringLiteral("b"));
    // The fill leaves the list descending: two clicks sort one way then the other.
    m_fenetre->ListView1_ColumnClick(1);
    QCOMPARE(liste->topLevelItem(0)->text(1), QStringLiteral("a"));
    m_fenetre->ListView1_ColumnClick(1);
    QCOMPARE(liste->topLevelItem(0)->text(1), QStringLiteral("c"));
  }

  void radios_page_inspecteur_data() {
    QTest::addColumn<int>("etat");
    QTest::addColumn<int>("coche");
    QTest::addColumn<QString>("graisse");
    QTest::newRow("hover remembered") << 3 << 3 << QStringLiteral("bold");
    QTest::newRow("none remembered") << 5 << 0 << QString();
  }
  void radios_page_inspecteur() {
    QFETCH(int, etat);
    QFETCH(int, coche);
    QFETCH(QString, graisse);
    QTemporaryDir dossier;
    etat_demarrage().dossier_travail = dossier.path();  // the browser loads only from there
    etat_demarrage().chemin_page_inspecteur = dossier.filePath(QStringLiteral("ca7.htm"));
    etat_principal().mode_travail = mode::liste;
    etat_vues().critere_liste = 1;
    etat_vues().etat_lien_choisi = static_cast<std::int16_t>(etat);

    // init does not reset the styles, so without this the second data row would add .style7 to a
    // dictionary that already holds it.
    etat_styles() = EtatStyles{};
    auto s = std::make_shared<style>();
    s->NOM = ".style7";
    s->VOLUMEOCTETS = 10;
    std::array<std::string, nombre_etats_lien> v;
    v.fill("normal");
    // Slot 6 is the only one that says bold, so "2=bold" in the panel proves that state 3 read
    // this slot and not a neighbour, which would give "normal".
    v[6] = "bold";
    v[12] = "#AA0000";
    v[13] = "#BB0000";
    v[14] = "#CC0000";
    v[15] = "#DD0000";
    s->CUMULGISC = joindre_etats_lien(v);
    etat_styles().dico_styles.ajouter_a_la_fin(".style7", s);

    QStringList panneau;
    // Records each panel write as "line=value" so that the order and number of writes do not
    // matter to the final check.
    services_editeurs().afficher_valeur_panneau = [&](std::int16_t ligne, const std::string& valeur) {
      panneau << QStringLiteral("%1=%2").arg(ligne).arg(QString::fromStdString(valeur));
    };

    // The spy is attached before the page is written, so an early load signal is not lost.
    QSignalSpy charge(m_fenetre->navigateur(), &QWebEngineView::loadFinished);
    ecrire_page_element({"style7"});
    // wait() only sees signals that arrive during the call; the count covers a load that had
    // already finished.
    QVERIFY(charge.wait(20000) || charge.count() > 0);
    // The end of loading does not mean the page's entries have been collected, so the flag is
    // polled while events keep running.
    QTRY_VERIFY_WITH_TIMEOUT(etat_inspecteur().page_collectee, 10000);
    QCOMPARE(etat_inspecteur().nombre_entrees, 5);
    QCOMPARE(etat_inspecteur().id_premier_bouton, std::string("a.style7"));
    QCOMPARE(int(lire_bouton_etat_coche()), coche);
    // The remembered state must survive the collection, even 5, for which the expected button is
    // 0.
    QCOMPARE(int(etat_vues().etat_lien_choisi), etat);
    QVERIFY(panneau.contains(QStringLiteral("2=") + graisse));
    // The hook refers to the local list of this function and init leaves this table alone, so it
    // is emptied before returning.
    services_editeurs() = ServicesEditeurs{};
  }
};

int main(int argc, char** argv) {
  // Chromium reads these flags when the web engine starts, and the shared context attribute must
  // be set before the application object exists, so both come first.
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication application(argc, argv);
  TestFenetreStyles test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_fenetre_styles.moc"
