// The standardise dialog and its value pickers, on a small registry of
// styles, with the views' services replaced by recorders.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include "app/core/textes.h"
#include "editors/core/annulation.h"
#include "editors/core/etat_editeurs.h"
#include "editors/listes_polices.h"
#include "editors/services_editeurs.h"
#include "editors/uniformiser.h"
#include "mainwindow/crochets_modes.h"
#include "mainwindow/etat_principal.h"
#include "mainwindow/services_principaux.h"
#include "site/core/analyse_programme.h"
#include "site/core/pages.h"
#include "styles/listes_styles.h"
#include "styles/style.h"
#include "styles/tables_voisines.h"
#include "views/services_vues.h"

using namespace cassora;

namespace {

// Adds one style at the end of the registry and returns the same shared object, so a test can read
// what OK did to it without looking it up again. A non-empty etats gives the style link states;
// left empty, it is a plain text style. The other properties are alike in all styles made here, so
// the dialog finds common values for them.
ref_style ajouter_style(const std::string& nom, const std::string& gras, const std::string& etats = {},
                        double volume = 10) {
  auto s = std::make_shared<style>();
  s->NOM = nom;
  s->VOLUMEOCTETS = volume;
  s->T640 = "12pt";
  s->COULEUR = "#000000";
  s->COULEUR_BG = "transparent";
  s->GRAS = gras;
  s->ITALIQUE = "normal";
  s->SOULIGNE = "none";
  s->POLICE = "arial";
  s->CUMULGISC = etats;
  etat_styles().dico_styles.ajouter_a_la_fin(nom, s);
  return s;
}

// Builds the joined states of a link style. Places 0 to 11 are four groups of three, weight, slant
// and decoration: i = 3 fills 3, 4 and 5. Places 12 to 15 are the four colours. The four states
// are identical, so the dialog can show one value for each link property instead of a dash.
std::string etats_lien(const std::string& decoration) {
  std::array<std::string, nombre_etats_lien> v;
  for (std::size_t i = 0; i < 12; i += 3) {
    v[i] = "bold";
    v[i + 1] = "normal";
    v[i + 2] = decoration;
  }
  for (std::size_t i = 12; i < 16; ++i) v[i] = "#0000FF";
  return joindre_etats_lien(v);
}

// First column of the top-level rows in the order of the list, so a comparison checks the sorting
// as well as the contents.
QStringList textes(const QTreeWidget* liste) {
  QStringList r;
  for (int i = 0; i < liste->topLevelItemCount(); ++i) r << liste->topLevelItem(i)->text(0);
  return r;
}

// Gives null when no row has exactly this text, and the first one when several do. Several tests
// pass the result straight to an ItemClick handler, so the text they ask for must be in the list.
QTreeWidgetItem* entree(QTreeWidget* liste, const QString& texte) {
  const auto trouvees = liste->findItems(texte, Qt::MatchExactly);
  return trouvees.isEmpty() ? nullptr : trouvees.first();
}

}  // namespace

// Opens the standardise dialog on three styles, two for text and one for links, picks values
// through its options, panels and tabs, and checks what OK leaves behind. A pick goes first into
// the label of the targeted property; the styles change only on the dialog's OK, which also adds
// the undo entry, writes the style sheet, marks the project modified and asks for a refresh. The
// refreshes, the messages and the opening of the colour picker are recorded in the members below,
// which init empties along with the global state before a test.
class TestUniformiser : public QObject {
  Q_OBJECT

  QTemporaryDir m_racine;
  // Texts given to message_systeme. Tests count them to tell a refusal with a message from a
  // silent one.
  QStringList m_messages;
  // Arguments of the regroup requests, three per call; empty means that OK found nothing to
  // refresh.
  std::vector<std::array<std::int16_t, 3>> m_regroupements;
  std::vector<std::int16_t> m_reconstructions;
  int m_pipettes = 0;
  // The registry's own objects, renewed by init. Text styles 1 and 2 differ in weight alone, and
  // the third carries the link states.
  ref_style m_texte1, m_texte2, m_lien;

  // Must stay in step with the folder made in initTestCase and with dossier_travail and
  // nom_dossier_css in init; otherwise the checks for a missing file would pass without proving
  // anything.
  QString feuille() const { return m_racine.path() + QStringLiteral("/travail/CSScassora/cassora.css"); }

 private slots:
  void initTestCase() {
    QVERIFY(m_racine.isValid());
    qputenv("XDG_CONFIG_HOME", m_racine.path().toUtf8());
    QDir(m_racine.path()).mkpath(QStringLiteral("travail/CSScassora"));
    // Installed once for the whole run. init empties the list it fills but does not set the
    // callback again, so a test that replaced it would affect the later ones.
    Fusion::message_systeme() = [this](const QString& texte) { m_messages << texte; };
    inscrire_services_polices();
  }

  void init() {
    etat_styles() = EtatStyles{};
    etat_annulation() = EtatAnnulation{};
    // Two places exist from the start. A size still at 2 shows that no snapshot was added, and
    // after a real change the old values are looked up at index 1, the number that valeur_avant
    // holds as text.
    etat_annulation().instantanes_avant.resize(2);
    etat_annulation().instantanes_apres.resize(2);
    etat_editeurs() = EtatEditeurs{};
    etat_principal() = EtatPrincipal{};
    etat_principal().mode_travail = mode::liste;
    etat_principal().page_courante = QStringLiteral("index.htm");
    etat_projet().dossier_travail = (m_racine.path() + QStringLiteral("/travail")).toStdString();
    etat_projet().nom_dossier_css = "CSScassora";
    etat_projet().projet_modifie = false;
    // Removed before a test, so that finding the file later proves that this test's OK wrote it.
    QFile::remove(feuille());
    tables_polices() = TablesPolices{};
    // Put in with verdana first, so that the sorted list expected by the font test is not simply
    // the order of insertion.
    tables_polices().dico_polices_installees.insert({"verdana", "verdana"});
    tables_polices().dico_polices_installees.insert({"arial", "arial"});
    m_messages.clear();
    m_regroupements.clear();
    m_reconstructions.clear();
    m_pipettes = 0;
    services_vues().regrouper_et_rafraichir_styles = [this](std::int16_t a, std::int16_t b, std::int16_t c) {
      m_regroupements.push_back({a, b, c});
      return std::int16_t{-1};
    };
    crochets_modes().reconstruire_feuille_dynamique = [this](std::int16_t s) { m_reconstructions.push_back(s); };
    // Counts the requests without opening a picker. The tests then deliver the colour themselves
    // through ecrire_couleur_uniformiser.
    services_fenetre_principale().afficher_picolor = [this] { ++m_pipettes; };

    // The weights "normal" and "bold" differ on purpose: they are what makes the common text
    // weight a dash.
    m_texte1 = ajouter_style(".style1", "normal");
    m_texte2 = ajouter_style(".style2", "bold");
    m_lien = ajouter_style(".style3", "normal", etats_lien("underline"));
  }

  void cleanup() {
    if (Fusion* f = fenetre_fusion()) {
      f->close();
      // Lets the deletion happen now, so that the dialog is gone before init replaces the state it
      // works on.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }

  void labelsShowCommonValuesAndDashes() {
    afficher_fusion();
    Fusion* f = fenetre_fusion();
    QVERIFY(f);
    ControlesFusion& c = f->controles();
    // The two text styles disagree on weight, so the label shows a dash. The size is the same in
    // all three, and the link labels come from the states of the single link style.
    QCOMPARE(c.Label1[etiquette::gras_texte]->text(), QStringLiteral("-"));
    QCOMPARE(c.Label1[etiquette::taille]->text(), QStringLiteral("12pt"));
    QCOMPARE(c.Label1[etiquette::decoration_lien]->text(), QStringLiteral("underline"));
    QCOMPARE(c.Label1[etiquette::gras_lien]->text(), QStringLiteral("bold"));
    QCOMPARE(c.TabStrip1->tabText(0), texte_langue(104));
    // isVisibleTo asks whether the panel would show if the dialog does, so the answer does not
    // depend on the dialog itself being on screen.
    QVERIFY(!c.ListView1->isVisibleTo(f) && !c.Picture2->isVisibleTo(f) && !c.P2new->isVisibleTo(f));
  }

  void okWithNothingChosenChangesNothing() {
    afficher_fusion();
    Fusion* f = fenetre_fusion();
    // A dash stands for "leave this property alone", so with one in all the labels OK has nothing
    // to apply and simply closes.
    for (int i = 0; i < nombre_etiquettes_fusion; ++i) f->definir_valeur(i, "-");
    QPointer<Fusion> garde = f;
    f->Command1_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The guarded pointer becomes null only when the dialog object is destroyed, which takes both
    // the close and the flush above.
    QVERIFY(garde.isNull());
    QVERIFY(etat_annulation().historique_liste.empty());
    QCOMPARE(etat_annulation().instantanes_avant.size(), std::size_t{2});
    QVERIFY(!QFile::exists(feuille()));
    QVERIFY(!etat_projet().projet_modifie);
    QVERIFY(m_regroupements.empty());
  }

  void okAppliesPicksPushesOneUndoEntryAndRefreshes() {
    afficher_fusion();
    Fusion* f = fenetre_fusion();
    ControlesFusion& c = f->controles();
    c.Option1[4]->click();  // font-weight, tab Text
    QVERIFY(c.ListView1->isVisibleTo(f));
    // Only the first four rows are compared, which leaves the test indifferent to any that follow.
    QCOMPARE(textes(c.ListView1).mid(0, 4), (QStringList{"normal", "bold", "bolder", "lighter"}));
    f->ListView1_ItemClick(entree(c.ListView1, QStringLiteral("lighter")));
    QCOMPARE(c.Label1[etiquette::gras_texte]->text(), QStringLiteral("lighter"));

    f->Command1_Click();
    QCOMPARE(m_texte1->GRAS, std::string("lighter"));
    QCOMPARE(m_texte2->GRAS, std::string("lighter"));
    QCOMPARE(m_lien->GRAS, std::string("normal"));  // a link style's own weight stays
    const auto& historique = etat_annulation().historique_liste;
    QCOMPARE(historique.size(), std::size_t{1});
    QCOMPARE(historique[0].action_annulation, texte_langue(203).toStdString());
    QCOMPARE(historique[0].valeur_avant, std::string("1"));
    QCOMPARE(historique[0].page_annulation, std::string("index.htm"));
    // The snapshot is taken before the styles change. Its fields, each ended by "$", are size,
    // colour, background, weight, slant, decoration and font, so the fourth still says "normal"
    // although the style now has "lighter".
    QCOMPARE(etat_annulation().instantanes_avant[1].at(".style1"),
             std::string("12pt$#000000$transparent$normal$normal$none$arial$"));
    QVERIFY(QFile::exists(feuille()));
    QVERIFY(etat_projet().projet_modifie);
    // One rebuild of the dynamic sheet and one regroup are expected for the whole operation, not
    // one per style changed.
    QCOMPARE(m_reconstructions, std::vector<std::int16_t>{-1});
    QCOMPARE(m_regroupements.size(), std::size_t{1});
    QCOMPARE(m_regroupements[0], (std::array<std::int16_t, 3>{-1, -1, 0}));
  }

  // OK right after opening sets again the values every style has: nothing
  // changes, so nothing is recorded or written.
  void okWithValuesAlreadyHeldRecordsNothing() {
    afficher_fusion();
    Fusion* f = fenetre_fusion();
    // Unlike the test with dashes, the labels keep real values here. OK has to compare them with
    // what the styles hold to find out that there is nothing to do.
    QCOMPARE(f->valeur(etiquette::taille), std::string("12pt"));
    QPointer<Fusion> garde = f;
    QTest::mouseClick(f->controles().Command1, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(garde.isNull());
    QVERIFY(etat_annulation().historique_liste.empty());
    QCOMPARE(etat_annulation().instantanes_avant.size(), std::size_t{2});
    QVERIFY(!QFile::exists(feuille()));
    QVERIFY(!etat_projet().projet_modifie);
    QVERIFY(m_regroupements.empty());
    QVERIFY(m_messages.isEmpty());
  }

  // A size picked in the size panel is taken by the dialog's OK without the
  // panel's own OK; a pick without a number is refused with a message, and
  // the dialog stays open.
  void okTakesTheSizePicked_data() {
    QTest::addColumn<QString>("nomme");   // a named size clicked, or
    QTest::addColumn<QString>("nombre");  // a number typed
    QTest::addColumn<int>("unite");       // with the unit spinner's value
    QTest::addColumn<QString>("taille");  // what every style gets; empty: refused
    QTest::newRow("named size") << "large" << "" << 4 << "large";
    // The number is normalised on the way: "014" loses its leading zero, and unit 1 is px, giving
    // "14px".
    QTest::newRow("number and unit") << "" << "014" << 1 << "14px";
    QTest::newRow("number, unit left as it was") << "" << "3" << 4 << "3mm";
    // Moving the unit counts as a pick, but without a digit there is no size to build. A lone dot
    // is in the same case, so both expect the message.
    QTest::newRow("unit alone") << "" << "" << 1 << "";
    QTest::newRow("a lone dot") << "" << "." << 1 << "";
  }

  void okTakesTheSizePicked() {
    QFETCH(QString, nomme);
    QFETCH(QString, nombre);
    QFETCH(int, unite);
    QFETCH(QString, taille);
    afficher_fusion();
    Fusion* f = fenetre_fusion();
    ControlesFusion& c = f->controles();
    c.Option1[3]->click();
    if (!nomme.isEmpty()) {
      QTreeWidgetItem* e = entree(c.ListView2, nomme);
      QVERIFY(e);
      // An item view takes its mouse events on the viewport, and visualItemRect is in the
      // viewport's coordinates, so the click is sent there and not to the list itself.
      QTest::mouseClick(c.ListView2->viewport(), Qt::LeftButton, {},
                        c.ListView2->visualItemRect(e).center());
    }
    if (!nombre.isEmpty()) QTest::keyClicks(c.Text1[0], nombre);
    // Setting a scroll bar to the value it already has emits no change. The rows with 4 use this
    // to leave the unit as it was, so that the typed number or the named size is the only pick.
    c.VScroll1->setValue(unite);
    QPointer<Fusion> garde = f;
    QTest::mouseClick(c.Command1, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    if (taille.isEmpty()) {
      QCOMPARE(m_messages, QStringList({texte_langue(714)}));
      // The pending deletions have just been flushed, so a pointer still set means that the dialog
      // was kept open and not merely waiting to be destroyed.
      QVERIFY(!garde.isNull() && garde->isVisible());
      QCOMPARE(m_texte1->T640, std::string("12pt"));
      QVERIFY(etat_annulation().historique_liste.empty());
      return;
    }
    QVERIFY(garde.isNull());
    QVERIFY(m_messages.isEmpty());
    // The size is shared by text and link styles, so the link style must get it too, unlike the
    // weight chosen on the Text tab.
    for (const ref_style& s : {m_texte1, m_texte2, m_lien})
      QCOMPARE(QString::fromStdString(s->T640), taille);
    QCOMPARE(etat_annulation().historique_liste.size(), std::size_t{1});
    QVERIFY(etat_projet().projet_modifie);
  }

  // The unit box shows every unit whole ("mm", not "nm"), in every language,
  // beside the number box and the spinner.
  void unitBoxShowsEveryUnitWhole() {
    for (std::int16_t langue = 1; langue <= 5; ++langue) {
      langue_interface = langue;
      afficher_fusion();
      Fusion* f = fenetre_fusion();
      ControlesFusion& c = f->controles();
      c.Option1[3]->click();
      QLineEdit* unite = c.Text1[1];
      QStyleOptionFrame option;
      option.initFrom(unite);
      option.lineWidth = unite->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, unite);
      // Room for the text inside the frame, less 4 pixels of margin. The units at 0 to 8 are
      // measured against it with the box's own font.
      const int place = unite->style()->subElementRect(QStyle::SE_LineEditContents, &option, unite).width() - 4;
      for (int valeur = 0; valeur <= 8; ++valeur) {
        c.VScroll1->setValue(valeur);
        QVERIFY2(unite->fontMetrics().horizontalAdvance(unite->text()) <= place,
                 qPrintable(QStringLiteral("%1 in %2 px, language %3").arg(unite->text()).arg(place).arg(langue)));
      }
      QVERIFY(c.Text1[0]->geometry().right() < unite->x());
      QVERIFY(unite->geometry().right() < c.VScroll1->x());
      QVERIFY(c.VScroll1->geometry().right() < c.Picture2->width());
      // PNG_TEXTES=folder: a picture of the dialog with "mm" shown.
      c.VScroll1->setValue(4);
      if (const QString dossier = qEnvironmentVariable("PNG_TEXTES"); !dossier.isEmpty())
        f->grab().save(dossier + QStringLiteral("/standardise-size-%1.png").arg(langue));
      f->close();
      // The dialog must be gone before the next pass, which opens another in the next language.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    langue_interface = langue_anglais;
  }

  void fontListIsSortedAndCarriesUnknownFonts() {
    // The list is put together from three tables: installed fonts, unknown fonts and font lists.
    // These entries go in before the list is opened, and the four names must come out as one
    // sorted sequence.
    tables_polices().dico_polices_inconnues.insert({"zeta", "zeta"});
    tables_polices().dico_listes_polices.insert({"b,serif", "b,serif"});
    afficher_fusion();
    Fusion* f = fenetre_fusion();
    f->controles().Option1[2]->click();
    QCOMPARE(textes(f->controles().ListView1), (QStringList{"arial", "b,serif", "verdana", "zeta"}));
    f->ListView1_ItemClick(entree(f->controles().ListView1, QStringLiteral("b,serif")));
    // A font list is one value: its comma does not split it.
    QCOMPARE(f->valeur(etiquette::police), std::string("b,serif"));
  }

  void numberBox_data() {
    QTest::addColumn<QString>("avant");
    QTest::addColumn<QString>("saisie");
    QTest::addColumn<QString>("reste");
    QTest::addColumn<int>("messages");
    // The limit is six characters. A seventh and a letter each bring one message, while a second
    // dot is refused without any.
    QTest::newRow("six digits accepted") << "12345" << "123456" << "123456" << 0;
    QTest::newRow("seventh refused") << "123456" << "1234567" << "123456" << 1;
    QTest::newRow("letter refused") << "12" << "12a" << "12" << 1;
    QTest::newRow("second dot refused silently") << "1.5" << "1.5." << "1.5" << 0;
  }

  void numberBox() {
    QFETCH(QString, avant);
    QFETCH(QString, saisie);
    QFETCH(QString, reste);
    QFETCH(int, messages);
    afficher_fusion();
    Fusion* f = fenetre_fusion();
    QLineEdit* nombre = f->controles().Text1[0];
    // Puts the box in its starting state. The messages are cleared afterwards so that only the
    // change to saisie is counted.
    nombre->setText(avant);
    m_messages.clear();
    // setText bypasses the checks a validator makes on typed keys, so the refusal has to come from
    // the reaction to the changed text, which puts the previous content back.
    nombre->setText(saisie);
    QCOMPARE(nombre->text(), reste);
    QCOMPARE(m_messages.size(), messages);
  }

  void sizeOkNormalisesTheNumberOrTakesANamedSize() {
    afficher_fusion();
    Fusion* f = fenetre_fusion();
    ControlesFusion& c = f->controles();
    c.Option1[3]->click();
    QCOMPARE(f->label_cible(), std::int16_t{3});
    // Empty number, unit px.
    c.VScroll1->setValue(1);
    // The panel's own OK reads an empty number as 0 and gives "0px", whereas the dialog's OK
    // refuses a unit without a number.
    c.Command3->click();
    QCOMPARE(f->valeur(etiquette::taille), std::string("0px"));
    QCOMPARE(c.Text1[0]->text(), QStringLiteral("0"));

    // Zeros are trimmed at both ends, "012.50" to "12.5", and unit 0 is pt. The box is rewritten
    // to match the value kept.
    c.Text1[0]->setText(QStringLiteral("012.50"));
    c.VScroll1->setValue(0);
    c.Command3->click();
    QCOMPARE(f->valeur(etiquette::taille), std::string("12.5pt"));
    QCOMPARE(c.Text1[0]->text(), QStringLiteral("12.5"));

    // The named size takes over from the 12.5 still typed in the box: the latest pick decides.
    f->ListView2_ItemClick(entree(c.ListView2, QStringLiteral("x-small")));
    c.Command3->click();
    QCOMPARE(f->valeur(etiquette::taille), std::string("x-small"));
    // A marker value: if the second OK applied the pick again, "x-small" would replace it.
    f->definir_valeur(etiquette::taille, "kept");
    c.Command3->click();  // no change since the last OK: nothing
    QCOMPARE(f->valeur(etiquette::taille), std::string("kept"));
  }

  void decorationBoxesAndTabSwitch() {
    afficher_fusion();
    Fusion* f = fenetre_fusion();
    ControlesFusion& c = f->controles();
    c.Option1[6]->click();
    QCOMPARE(f->label_cible(), std::int16_t{etiquette::decoration_texte});
    c.Check1[3]->click();  // blink
    c.Check1[0]->click();  // underline
    // The words follow the order of the boxes, not that of the clicks: blink was ticked first and
    // still comes last.
    QCOMPARE(f->valeur(etiquette::decoration_texte), std::string("underline blink"));
    c.Check1[4]->click();  // none clears the others
    QVERIFY(!c.Check1[0]->isChecked() && !c.Check1[3]->isChecked());
    QCOMPARE(f->valeur(etiquette::decoration_texte), std::string("none"));
    c.Check1[4]->click();  // clearing the only ticked box ticks "none" again
    QVERIFY(c.Check1[4]->isChecked());
    QCOMPARE(f->valeur(etiquette::decoration_texte), std::string("none"));

    c.TabStrip1->setCurrentIndex(1);
    // The open panel stays but now aims at the link decoration. Its boxes are read again from that
    // label, so the "none" of the text tab does not carry over.
    QCOMPARE(f->label_cible(), std::int16_t{etiquette::decoration_lien});
    QVERIFY(c.Check1[0]->isChecked() && !c.Check1[4]->isChecked());  // read from "underline"
    c.Check1[2]->click();
    QCOMPARE(f->valeur(etiquette::decoration_lien), std::string("underline line-through"));
    QCOMPARE(f->valeur(etiquette::decoration_texte), std::string("none"));
  }

  void pickerLeftOpenAcrossTabsWritesItsOwnProperty() {
    afficher_fusion();
    Fusion* f = fenetre_fusion();
    ControlesFusion& c = f->controles();
    // The list is opened while its target is the slant of text. Changing tabs has to move the
    // target to the slant of links, or the click on "italic" would go to the wrong label.
    c.Option1[5]->click();  // font-style on tab Text
    c.TabStrip1->setCurrentIndex(1);
    f->ListView1_ItemClick(entree(c.ListView1, QStringLiteral("italic")));
    QCOMPARE(f->valeur(etiquette::italique_lien), std::string("italic"));
    QCOMPARE(f->valeur(etiquette::decoration_lien), std::string("underline"));
  }

  void colourOptionsOpenThePickerWithTheirContext() {
    afficher_fusion();
    Fusion* f = fenetre_fusion();
    ControlesFusion& c = f->controles();
    c.TabStrip1->setCurrentIndex(1);
    c.Option1[0]->click();
    QCOMPARE(m_pipettes, 1);
    // The context tells the picker which label the colour is for: 3330 for links and 334 for the
    // background. It must be set by the time the picker is asked to open.
    QCOMPARE(etat_principal().contexte_pipette, std::int16_t{3330});
    // Plays the part of the picker's OK, handing back the context along with the colour. The text
    // colour must keep its #000000.
    services_editeurs().ecrire_couleur_uniformiser(3330, "#ABCDEF");
    QCOMPARE(f->valeur(etiquette::couleur_lien), std::string("#ABCDEF"));
    QCOMPARE(f->valeur(etiquette::couleur_texte), std::string("#000000"));
    c.Option1[1]->click();
    QCOMPARE(etat_principal().contexte_pipette, std::int16_t{334});
    services_editeurs().ecrire_couleur_uniformiser(334, "transparent");
    QCOMPARE(f->valeur(etiquette::fond), std::string("transparent"));
    // The label's position is converted to the dialog's coordinates before it is compared. The
    // frame has to start beyond the label's right edge, give or take 5 pixels, so that it does not
    // cover the colour.
    QVERIFY(c.Frame1->x() > c.Label1[etiquette::couleur_lien]->mapTo(f, QPoint(0, 0)).x() +
                               c.Label1[etiquette::couleur_lien]->width() - 5);
  }

  void otherWindowsAreDisabledWhileOpen() {
    QWidget autre;
    autre.show();
    afficher_fusion();
    // The other window is shown before the dialog opens so that it is there to be disabled.
    // Closing has to enable it again, or the application would stay blocked.
    QVERIFY(!autre.isEnabled());
    fenetre_fusion()->close();
    QVERIFY(autre.isEnabled());
  }
};

QTEST_MAIN(TestUniformiser)
#include "tst_uniformiser.moc"
