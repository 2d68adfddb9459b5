// The colour picker: starting colours by context, the spectrum, strip and
// spin bars, the "transparent" box, and what OK hands over in each context.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

#include "app/core/preferences.h"
#include "app/core/textes.h"
#include "editors/picolor.h"
#include "editors/services_editeurs.h"
#include "localmode/services_local.h"
#include "mainwindow/fenetres_factices.h"
#include "views/core/etat_vues.h"
#include "views/services_vues.h"

using namespace cassora;
using namespace cassora::essai;

// Drives the colour picker as the application does: a context number goes into etat_principal, the
// picker opens, its bars, boxes and pictures are worked, and OK sends the colour to the place that
// context stands for. The tests then look at the labels, preferences, element table or recorded
// service calls that received it. Since these are process-wide tables, init empties them before a
// test and plugs in recorders, and a test must fill what its context reads before it opens the
// picker. cleanup closes the picker before the fake tool windows go away.
class TestPicolor : public QObject {
  Q_OBJECT

 private:
  // Settings folder of the whole run: XDG_CONFIG_HOME is pointed here, so configuration looked up
  // through that variable stays out of the user's own folder.
  QTemporaryDir m_reglages;
  // Rebuilt by init and dropped by cleanup, so a test starts with fresh tool windows. m_liste is a
  // child of the styles window in it and is deleted with that parent; the raw pointer is good only
  // between init and cleanup.
  std::unique_ptr<FenetresFactices> m_outils;
  QTreeWidget* m_liste = nullptr;
  // Calls received by the hooks, as text, in the order they came. init adds the word "fatal" for a
  // project closed on an error, so a test can look for it or require its absence.
  QStringList m_journal;

  // afficher_picolor takes no argument, so the context has to be in etat_principal before the
  // call. The result is null when the picker declines to open, as it does for context 2 with no
  // row selected.
  Picolor* ouvrir(std::int16_t contexte) {
    etat_principal().contexte_pipette = contexte;
    afficher_picolor();
    return fenetre_picolor();
  }

  // The styles list's rows from the element table, unchecked, as a refill
  // makes them.
  void remplir_depuis_elements() {
    m_liste->clear();
    for (const fiche_element& e : etat_vues().tableau_elements) {
      auto* item = new QTreeWidgetItem(m_liste);
      // The element's label is the row's key. The highlight test reads it back as
      // cle_ligne_choisie, so it must be the same text as libelle_element.
      item->setData(0, role_cle_ligne, QString::fromStdString(e.libelle_element));
      item->setCheckState(0, Qt::Unchecked);
    }
  }

  // Labels count from 1 and colours from 0: i = 1 gives "Elément 2" and "#110000". Keep nombre at
  // 10 or less, because i = 10 would make a colour of seven digits. The dictionary stores i as the
  // position in tableau_elements, which holds only if the table was empty, so call this once per
  // test.
  void elements(int nombre) {
    EtatVues& vues = etat_vues();
    for (int i = 0; i < nombre; ++i) {
      fiche_element e;
      e.libelle_element = "Elément " + std::to_string(i + 1);
      e.couleur_element = "#1" + std::to_string(i) + "0000";
      vues.dico_elements.insert({e.libelle_element, i});
      vues.tableau_elements.push_back(e);
    }
    remplir_depuis_elements();
  }

 private slots:
  void initTestCase() {
    QVERIFY(m_reglages.isValid());
    // Set before the first test function runs, and so before a picker or a preference is touched.
    qputenv("XDG_CONFIG_HOME", m_reglages.path().toUtf8());
  }

  void init() {
    remettre_etat_a_zero();
    etat_vues() = EtatVues{};
    m_journal.clear();
    brancher_crochets(m_journal);
    // Assigned after brancher_crochets, so that this recorder stands whatever that call installs
    // for the same hook.
    crochets_modes().fermer_projet_sur_erreur = [this] { m_journal << QStringLiteral("fatal"); };
    services_vues() = ServicesVues{};
    services_local() = ServicesLocal{};
    services_editeurs() = ServicesEditeurs{};
    // Comes after the service tables have been emptied; the other way round, whatever it registers
    // in them would be lost.
    inscrire_services_picolor();
    m_outils = std::make_unique<FenetresFactices>();
    // The fake windows must exist first, since the styles window is the list's parent. Pointing
    // ListView1 at the list is what lets the picker find the selected row.
    m_liste = new QTreeWidget(m_outils->styles.data());
    fenetres_outils().styles.ListView1 = m_liste;
  }

  void cleanup() {
    if (Picolor* p = fenetre_picolor()) p->close();
    // A deletion asked for through deleteLater waits for the event loop, which does not run
    // between tests. Flushing it here ends the picker while the fake windows it may refer to are
    // still there.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_outils.reset();
    crochets_modes() = CrochetsModes{};
  }

  void standardise_contexts_start_black_and_hand_over_upper_case() {
    QList<QPair<int, QString>> recus;
    services_editeurs().ecrire_couleur_uniformiser = [&](std::int16_t c, const std::string& v) {
      recus << qMakePair(int(c), QString::fromStdString(v));
    };
    etat_vues().resultat_regroupement = 0;  // left over: never judged here
    // The three contexts share one path and differ in the number handed back and in the
    // "transparent" box, which 334 alone enables.
    for (std::int16_t contexte : {333, 3330, 334}) {
      Picolor* p = ouvrir(contexte);
      QVERIFY(p);
      QCOMPARE(p->controles().Label144->text(), QStringLiteral("#000000"));
      QCOMPARE(p->controles().Check1->isEnabled(), contexte == 334);
      // Bars 0 and 2 are red and blue. Green is not touched and stays at the 0 of the black start,
      // hence fc, 00, a6. couleur_choisie answers in lower case, while the value handed over below
      // is in upper case.
      p->controles().VScroll1[0]->setValue(0xfc);
      p->controles().VScroll1[2]->setValue(0xa6);
      QCOMPARE(p->couleur_choisie(), std::string("#fc00a6"));
      QTest::mouseClick(p->controles().Command1, Qt::LeftButton);
      // The picker is forgotten as soon as OK has closed it, so the next pass opens a new one with
      // black again.
      QVERIFY(!fenetre_picolor());
    }
    QCOMPARE(recus.size(), 3);
    QCOMPARE(recus[1], qMakePair(3330, QStringLiteral("#FC00A6")));
    QVERIFY(!m_journal.contains(QStringLiteral("fatal")));
  }

  void transparent_background_starts_covered_and_stays_transparent() {
    etat_principal().mode_travail = mode::liste;
    // Label100[1] is both the source and the target of context 101: the starting colour is read
    // from its text and the result is written back to it.
    fenetres_outils().edition.Label100[1]->setText(QStringLiteral("transparent"));
    QList<QPair<int, QString>> modifs;
    services_vues().appliquer_modif_element = [&](std::int16_t code, const std::string& v) {
      modifs << qMakePair(int(code), QString::fromStdString(v));
    };
    Picolor* p = ouvrir(101);
    ControlesPicolor& c = p->controles();
    QVERIFY(c.Check1->isChecked());
    // Picture6 covers the picker while the box is ticked and goes away with the tick, whether or
    // not a colour has been picked.
    QVERIFY(!c.Picture6->isHidden());
    QVERIFY(c.T[0]->text().isEmpty());
    // The values may be typed into, and are never greyed.
    for (QLineEdit* valeur : c.T) QVERIFY(valeur->isEnabled() && !valeur->isReadOnly());
    QVERIFY(c.Label144->text().isEmpty());
    c.Check1->click();  // unchecked without a pick: still transparent
    QVERIFY(c.Picture6->isHidden());
    QCOMPARE(p->couleur_choisie(), std::string("transparent"));
    QTest::mouseClick(c.Command1, Qt::LeftButton);
    // In list mode context 101 reaches appliquer_modif_element as code 8. The value is the word
    // itself, not a colour in hexadecimal.
    QCOMPARE(modifs, (QList<QPair<int, QString>>{{8, QStringLiteral("transparent")}}));
    QCOMPARE(fenetres_outils().edition.Label100[1]->text(), QStringLiteral("transparent"));
  }

  void unchecking_transparent_brings_the_colour_back() {
    fenetres_outils().edition.Label100[1]->setText(QStringLiteral("#112233"));
    Picolor* p = ouvrir(101);
    ControlesPicolor& c = p->controles();
    QVERIFY(!c.Check1->isChecked());
    QCOMPARE(p->couleur(), (CouleurRvb{0x11, 0x22, 0x33}));
    // Ticking the box hides the colour without forgetting it: the second click finds #112233
    // again. The green bar then changes 22 to ff and leaves the other two components as they were.
    c.Check1->click();
    QCOMPARE(p->couleur_choisie(), std::string("transparent"));
    c.Check1->click();
    QCOMPARE(p->couleur_choisie(), std::string("#112233"));
    c.VScroll1[1]->setValue(0xff);
    QCOMPARE(p->couleur_choisie(), std::string("#11ff33"));
  }

  void text_colour_in_local_mode_goes_to_the_selection() {
    etat_principal().mode_travail = mode::local;
    fenetres_outils().edition.Label100[0]->setText(QStringLiteral("#ABCDEF"));
    QList<QPair<int, QString>> modifs;
    // Local mode sends the colour to the selection's service instead of appliquer_modif_element.
    // Context 100 goes out as code 1 and reads its starting colour from Label100[0].
    services_local().modifier_propriete_selection = [&](std::int16_t code, const std::string& v) {
      modifs << qMakePair(int(code), QString::fromStdString(v));
    };
    bool dispose = false;
    services_editeurs().disposer_panneau_edition = [&] { dispose = true; };
    Picolor* p = ouvrir(100);
    QCOMPARE(p->controles().Label144->text(), QStringLiteral("#ABCDEF"));
    QVERIFY(!p->controles().Check1->isEnabled());
    p->Command1_Click();
    QCOMPARE(modifs, (QList<QPair<int, QString>>{{1, QStringLiteral("#ABCDEF")}}));
    QVERIFY(dispose);
    // OK also paints the sample in the edition panel, so the window colour of Picture31 has to
    // follow the value handed over.
    QCOMPARE(fenetres_outils().edition.Picture31->palette().color(QPalette::Window),
             QColor(0xab, 0xcd, 0xef));
  }

  void luminance_strip_and_spin_bars() {
    Picolor* p = ouvrir(333);
    // At the opening: middle of the spectrum, L 27.5.
    QCOMPARE(p->luminance(), 27.5);
    // Kept to show that the strip derives the colour from the base and a luminance without
    // altering the base: at L 30 the colour is couleur_luminance(30, base).
    const CouleurRvb base = p->couleur_base();
    p->Picture5_MouseMove(Qt::LeftButton, 0);
    QCOMPARE(p->luminance(), 51.0);
    QCOMPARE(p->controles().Label144->text(), QStringLiteral("#FFFFFF"));
    p->Picture5_MouseMove(Qt::LeftButton, 60);  // below the lowest marker position
    QCOMPARE(p->luminance(), 0.0);
    QCOMPARE(p->controles().Label144->text(), QStringLiteral("#000000"));
    p->Picture5_MouseMove(Qt::NoButton, 10);  // no button held: nothing
    QCOMPARE(p->luminance(), 0.0);
    // The strip runs from light at the top to dark at the bottom: 0 gave 51, 60 was held at 0, and
    // 20.4 gives exactly 30.
    p->Picture5_MouseMove(Qt::LeftButton, 20.4);
    QCOMPARE(p->luminance(), 30.0);
    QCOMPARE(p->couleur(), couleur_luminance(30, base));

    // A component set by its bar changes the colour alone. The marker and the base stay where they
    // were, so after such an edit luminance() no longer describes the colour shown.
    const double marqueur = p->luminance();
    p->controles().VScroll1[2]->setValue(7);
    QCOMPARE(p->couleur().bleu, 7);
    QCOMPARE(p->controles().T[2]->text(), QStringLiteral("7"));
    QCOMPARE(p->luminance(), marqueur);
    QCOMPARE(p->couleur_base(), base);
  }

  // A house colour is typed in, component by component: each value is the
  // colour at once; what is not a whole number 0 to 255 is refused, and a
  // box left empty shows the value in force again.
  void typed_values_set_the_colour() {
    QList<QPair<int, QString>> recus;
    services_editeurs().ecrire_couleur_uniformiser = [&](std::int16_t c, const std::string& v) {
      recus << qMakePair(int(c), QString::fromStdString(v));
    };
    Picolor* p = ouvrir(333);
    ControlesPicolor& c = p->controles();
    const CouleurRvb base = p->couleur_base();
    const double marqueur = p->luminance();
    const char* valeurs[3] = {"51", "102", "153"};  // #336699
    for (int i = 0; i < 3; ++i) {
      QVERIFY(c.T[i]->isEnabled() && !c.T[i]->isReadOnly());
      c.T[i]->setFocus();
      c.T[i]->selectAll();
      // The first key replaces the selected text and the rest follow it: "1", "10", "102" are
      // three values in turn. The bar, the label and the colour have to keep up with the last one.
      QTest::keyClicks(c.T[i], QString::fromLatin1(valeurs[i]));
      QCOMPARE(c.T[i]->text(), QString::fromLatin1(valeurs[i]));
    }
    QCOMPARE(c.Label144->text(), QStringLiteral("#336699"));
    QCOMPARE(c.VScroll1[1]->value(), 102);
    QCOMPARE(p->luminance(), marqueur);
    QCOMPARE(p->couleur_base(), base);

    // Over 255 and letters are refused; the box keeps what it held.
    c.T[0]->setFocus();
    c.T[0]->selectAll();
    // Key by key: "3" and "30" are taken, "x" is refused, and the last "0" would make 300, so it
    // is refused too. The box ends at "30".
    QTest::keyClicks(c.T[0], QStringLiteral("30x0"));
    QCOMPARE(c.T[0]->text(), QStringLiteral("30"));
    QCOMPARE(p->couleur().rouge, 30);
    c.T[0]->selectAll();
    QTest::keyClick(c.T[0], Qt::Key_Delete);
    QCOMPARE(c.T[0]->text(), QString());
    QCOMPARE(p->couleur().rouge, 30);  // an empty box changes nothing
    QTest::keyClick(c.T[0], Qt::Key_Return);
    QCOMPARE(c.T[0]->text(), QStringLiteral("30"));
    c.T[0]->selectAll();
    // A leading zero is accepted while typing and dropped on Return. Red is 51 again, which is 33
    // in hexadecimal, and that is why the OK below hands over #336699.
    QTest::keyClicks(c.T[0], QStringLiteral("051"));
    QTest::keyClick(c.T[0], Qt::Key_Return);
    QCOMPARE(c.T[0]->text(), QStringLiteral("51"));

    QTest::mouseClick(c.Command1, Qt::LeftButton);
    QCOMPARE(recus, (QList<QPair<int, QString>>{{333, QStringLiteral("#336699")}}));
  }

  // The value boxes show their widest value whole, in every language.
  void value_boxes_show_255_whole() {
    for (std::int16_t langue = 1; langue <= 5; ++langue) {
      // Set before the picker opens, so that it is built and laid out in that language.
      langue_interface = langue;
      Picolor* p = ouvrir(333);
      for (QLineEdit* boite : p->controles().T) {
        QStyleOptionFrame option;
        option.initFrom(boite);
        // initFrom fills in the general widget state but not the frame width. The contents
        // rectangle is reduced by that width, so without this line the room for the text would be
        // overstated.
        option.lineWidth = boite->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, boite);
        const QRect contenu =
            boite->style()->subElementRect(QStyle::SE_LineEditContents, &option, boite);
        QVERIFY2(boite->fontMetrics().horizontalAdvance(QStringLiteral("255")) + 4 <= contenu.width(),
                 qPrintable(QStringLiteral("language %1: %2 px").arg(langue).arg(contenu.width())));
        QVERIFY(boite->geometry().right() < p->controles().VScroll1[0]->x());
      }
      p->close();
    }
    // The language is global and outlives this test, so it is put back for the ones that follow.
    langue_interface = langue_anglais;
  }

  void spectrum_pick_keeps_the_luminance_and_right_button_moves_only_the_cross() {
    Picolor* p = ouvrir(333);
    p->Picture5_MouseMove(Qt::LeftButton, 25.5);  // L = 25: nearly the base colour
    // Mouse positions count from 1 here: (1, 1) is the pixel at 0, 0, and further down (40,
    // largeur_spectre) is compared with the pixel at (39, largeur_spectre - 1).
    p->Picture1_MouseUp(Qt::LeftButton, 1, 1);    // top-left pixel: pure red
    QCOMPARE(p->couleur_base(), (CouleurRvb{255, 0, 0}));
    QCOMPARE(p->couleur(), couleur_luminance(25, {255, 0, 0}));
    const CouleurRvb avant = p->couleur();
    // The point lies outside the picture on both axes. With the right button neither the colour
    // nor the base may change, wherever the clamped point lands.
    p->Picture1_MouseUp(Qt::RightButton, 500, -3);  // clamped to the picture
    QCOMPARE(p->couleur(), avant);
    QCOMPARE(p->couleur_base(), (CouleurRvb{255, 0, 0}));
    // A drag takes the colour under the pointer at every move.
    p->Picture1_MouseMove(Qt::LeftButton, 40, largeur_spectre);
    QCOMPARE(p->couleur_base(), couleur_spectre(39, largeur_spectre - 1));
  }

  void highlight_colour_of_an_element_replaces_the_first_palette_entry() {
    etat_principal().mode_travail = mode::survol;
    elements(3);
    EtatVues& vues = etat_vues();
    // elements(3) gave the second element #110000. The same colour sits at two places in the
    // palette so that the checks can tell the first match, 4, from the later one, 9, which must
    // stay.
    vues.palette_surlignage[4] = "#110000";
    vues.palette_surlignage[9] = "#110000";
    vues.etat_coches = "101";
    // Does nothing on purpose: the ticks keep the value "101" set above, one digit per row,
    // instead of being read from the list.
    services_vues().relever_elements_coches = [] {};
    int remplissages = 0;
    services_vues().remplir_liste_styles = [&](std::int16_t genre) {
      m_journal << QStringLiteral("remplir %1").arg(genre);
      ++remplissages;
      // The refill makes new rows without ticks. The ticks found on rows 0 and 2 afterwards can
      // therefore come only from "101", and the current row has to be selected anew, since the old
      // items are gone.
      remplir_depuis_elements();
      return true;
    };
    m_liste->setCurrentItem(m_liste->topLevelItem(1));
    Picolor* p = ouvrir(2);
    QVERIFY(p);
    QCOMPARE(p->cle_ligne_choisie(), std::string("Elément 2"));
    QCOMPARE(p->controles().Label144->text(), QStringLiteral("#110000"));
    p->controles().VScroll1[1]->setValue(0xee);
    p->Command1_Click();

    QCOMPARE(vues.tableau_elements[1].couleur_element, std::string("#11EE00"));
    QCOMPARE(vues.palette_surlignage[4], std::string("#11EE00"));
    QCOMPARE(vues.palette_surlignage[9], std::string("#110000"));
    QCOMPARE(preferences().couleur_survol, QStringLiteral("#11EE00"));
    QCOMPARE(remplissages, 1);
    QVERIFY(m_journal.contains(QStringLiteral("remplir 2")));
    QVERIFY(m_journal.contains(QStringLiteral("reconstruire_feuille_dynamique -1")));
    QCOMPARE(m_liste->topLevelItem(0)->checkState(0), Qt::Checked);
    QCOMPARE(m_liste->topLevelItem(1)->checkState(0), Qt::Unchecked);
    QCOMPARE(m_liste->topLevelItem(2)->checkState(0), Qt::Checked);
    QCOMPARE(m_liste->currentItem(), m_liste->topLevelItem(1));
    QVERIFY(!m_journal.contains(QStringLiteral("fatal")));
  }

  void failed_refill_ends_the_project() {
    etat_principal().mode_travail = mode::liste;
    elements(1);
    // A refill that answers false makes OK call fermer_projet_sur_erreur, which init turned into
    // "fatal" in the journal.
    services_vues().remplir_liste_styles = [](std::int16_t) { return false; };
    m_liste->setCurrentItem(m_liste->topLevelItem(0));
    Picolor* p = ouvrir(2);
    p->Command1_Click();
    QVERIFY(m_journal.contains(QStringLiteral("fatal")));
  }

  void highlight_colour_needs_a_selected_row() {
    elements(2);
    // Both are cleared because a tree widget keeps its current item apart from its selection.
    m_liste->setCurrentItem(nullptr);
    m_liste->clearSelection();
    QVERIFY(!ouvrir(2));
  }

  void preferences_contexts() {
    preferences().couleur_fond_inspecteur = QStringLiteral("#EEEDF3");
    Picolor* p = ouvrir(400);
    QCOMPARE(p->controles().Label144->text(), QStringLiteral("#EEEDF3"));
    p->controles().VScroll1[0]->setValue(0);
    p->Command1_Click();
    QCOMPARE(preferences().couleur_fond_inspecteur, QStringLiteral("#00EDF3"));

    // couleur_survol is not set by this test. Expecting #FCFD01 after changing blue alone requires
    // it to start with FC and FD as red and green, so a colour left by another test must not
    // remain.
    p = ouvrir(1);
    QCOMPARE(p->controles().Label144->text(), preferences().couleur_survol);
    p->controles().VScroll1[2]->setValue(1);
    p->Command1_Click();
    QCOMPARE(preferences().couleur_survol, QStringLiteral("#FCFD01"));
    // OK in context 1 writes two copies, the preference and the one in the views' state, and they
    // must agree.
    QCOMPARE(etat_vues().couleur_survol, std::string("#FCFD01"));

    // Cancel hands nothing over.
    p = ouvrir(0);
    p->controles().VScroll1[0]->setValue(1);
    // The red bar was moved first so that Cancel has a changed colour to drop.
    p->controles().Command2->click();
    QVERIFY(!fenetre_picolor());
    QCOMPARE(preferences().couleur_fond_inspecteur, QStringLiteral("#00EDF3"));
  }

  void picker_is_modal_while_open() {
    QWidget autre;
    autre.show();
    Picolor* p = ouvrir(333);
    // isEnabled turns false only if the window is really disabled; Qt's own modality blocks input
    // and leaves this flag alone. The other window must be shown before the picker opens and must
    // be enabled again by its closing.
    QVERIFY(!autre.isEnabled());
    p->close();
    QVERIFY(autre.isEnabled());
  }
};

// The class is declared in a .cpp with Q_OBJECT, so the moc output has to be included after it, or
// the link fails for lack of its meta-object.
QTEST_MAIN(TestPicolor)
#include "tst_picolor.moc"
