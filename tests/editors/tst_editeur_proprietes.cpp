// The style property editor: its load, the handlers' sending rules, the size
// row, the decoration boxes, and the display and locking procedures.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QToolBar>
#include <QtTest>

#include "app/core/fiches_fenetres.h"
#include "editors/core/etat_editeurs.h"
#include "editors/core/valeurs_panneau.h"
#include "editors/editeur_proprietes.h"
#include "editors/panneau_edition.h"
#include "editors/services_editeurs.h"
#include "localmode/core/etat_local.h"
#include "localmode/services_local.h"
#include "mainwindow/etat_principal.h"
#include "mainwindow/fenetres_outils.h"
#include "mainwindow/services_principaux.h"
#include "site/core/analyse_programme.h"
#include "styles/style.h"
#include "styles/tables_voisines.h"
#include "views/core/etat_vues.h"
#include "views/services_vues.h"

using namespace cassora;

namespace {

// One style of the registry with the given values.
ref_style ajouter_style(const std::string& cle, const std::string& taille,
                        const std::string& graisse = "normal", const std::string& police = "arial") {
  // The registry and the caller share this one object, so a change made through the returned
  // pointer also shows in the registry. The tests pass the key with its leading dot, as in
  // ".style1", while the panel is filled from the class name without it, "style1".
  auto s = std::make_shared<style>();
  s->NOM = cle;
  s->T640 = taille;
  s->GRAS = graisse;
  s->ITALIQUE = "italic";
  // Two words in one value: a fill from this style has to tick two decoration boxes, underline and
  // overline.
  s->SOULIGNE = "underline overline";
  s->POLICE = police;
  s->COULEUR = "#FF0000";
  s->COULEUR_BG = "transparent";
  s->VOLUMEOCTETS = 10;
  etat_styles().dico_styles.ajouter_a_la_fin(cle, s);
  return s;
}

}  // namespace

// Drives the real panel with its outside services replaced by recorders. A test acts on the
// widgets or calls a display procedure, then compares what was sent (m_envois) with what the panel
// shows and remembers. The panel's state lives in globals shared by the whole program, so init
// puts them back before each test.
class TestEditeurProprietes : public QObject {
  Q_OBJECT

 private:
  QStringList m_envois;    // "code value" of every value sent, "L" first in Local mode
  QStringList m_messages;  // the number check's messages
  int m_picolor = 0;       // colour picker shows
  // Set by init once the editor is loaded and deleted by cleanup; it is null outside a running
  // test.
  EditeurProprietes* e = nullptr;

  // Dereferences e, so it may be called only between the load in init and the delete in cleanup.
  ControlesEditeur& c() { return e->controles(); }
  void cliquer_liste(int ligne, const QString& texte);
  void choisir_combo(int ligne, const QString& texte);
  QStringList cases_cochees();

 private slots:
  void init();
  void cleanup();

  void loadRegistersAndLocksTheRows();
  void listPickOfTheLastValueIsIgnored();
  void comboPickIsNotComparedAndMovesTheList();
  void fontNamesShowTheirCharactersAndGoBackStored();
  void typingIntoAComboIsPutBackOnceTheRowHasAValue();
  void numberCheckPutsBackTheLastValidNumber_data();
  void numberCheckPutsBackTheLastValidNumber();
  void sizeOkNormalisesAndSendsOnlyAfterAChange();
  void sizeOkAfterShowingAStyleAndAfterClearing();
  void unitScrollBarShowsTheUnitsAndSendsNothing();
  void decorationClicks_data();
  void decorationClicks();
  void editsGoToTheReceiverOfTheMode();
  void colourButtonsSetTheContextAndClearTheNewSelectionMark();
  void fillShowsEveryRowOfAStyle();
  void fillShowsASize_data();
  void fillShowsASize();
  void fillAfterANamedSizeHighlightsNoNamedSize();
  void fillWithASizeCriterionLeavesTheOtherRows();
  void fillInLocalModePrefersThePageStyle();
  void fillFromAnUnknownClassShowsAnEmptyStyle();
  void criterionLocksAllButItsRows();
  void colourRowCaptionFollowsTheWidth();
};

// Runs before each test function. The global states are reset first because they outlive a test,
// then the recorders are put in place, and the editor is loaded last so that it starts from this
// clean ground.
void TestEditeurProprietes::init() {
  etat_principal() = EtatPrincipal{};
  etat_principal().mode_travail = mode::liste;
  etat_vues().critere_liste = critere::style;
  etat_editeurs() = EtatEditeurs{};
  etat_panneau_edition() = EtatPanneauEdition{};
  etat_local().nouvelle_selection_locale = 0;
  etat_fenetres().tableau_fenetres = {};
  // The line above wiped the window records, so the floating panel's record gets its name again
  // before the load. The width test reads this same record.
  etat_fenetres().tableau_fenetres[index_fenetre::editionflottant].nom_fenetre =
      nom_fenetre_index(index_fenetre::editionflottant);
  etat_styles().dico_styles.vider();
  tables_page_locale().dico_styles_page.clear();
  m_envois.clear();
  m_messages.clear();
  m_picolor = 0;
  // Stands in for the receiver of edits outside Local mode. A pick in rows 0 to 3 arrives with
  // code 7, 3, 2 or 5, and the decoration boxes with code 4, so a bold weight is recorded as "2
  // bold".
  services_vues().appliquer_modif_element = [this](std::int16_t code, const std::string& valeur) {
    m_envois << QStringLiteral("%1 %2").arg(code).arg(QString::fromStdString(valeur));
  };
  services_vues().lire_etat_lien_choisi = nullptr;
  // The Local mode receiver writes an "L" before the code, so a test can tell which of the two
  // receivers got a value.
  services_local().modifier_propriete_selection = [this](std::int16_t code,
                                                          const std::string& valeur) {
    m_envois << QStringLiteral("L%1 %2").arg(code).arg(QString::fromStdString(valeur));
  };
  services_fenetre_principale().afficher_picolor = [this] { ++m_picolor; };
  // Collects the message text in a list, so that a test can compare it and nothing has to be
  // answered by hand.
  message_panneau() = [this](const QString& texte) { m_messages << texte; };
  // The load on the next line goes through the services table, so the editor's own services must
  // be registered before it.
  inscrire_services_editeur_proprietes();
  services_editeurs().charger_editeur();
  e = editeur_proprietes();
  QVERIFY(e);
  // The family row as the font lists would fill it.
  for (const char* famille : {"arial", "helvetica", "verdana"}) {
    c().ListView3[0]->addItem(QString::fromLatin1(famille));
    c().Combo1[0]->addItem(QString::fromLatin1(famille));
  }
  // An empty combo box makes the first item added its current one, which would leave "arial" in
  // the edit field. The row must start with no text, as the load test checks.
  c().Combo1[0]->setEditText(QString());
}

// Deletes the window so that the next init starts with a new one. The registered pointer must read
// null afterwards, or the next test would begin with a dangling window.
void TestEditeurProprietes::cleanup() {
  delete e;
  e = nullptr;
  QVERIFY(!fenetres_outils().editionflottant);
}

// Plays a user's pick in a list. Making an item current does not emit itemClicked, so the signal
// is sent by hand; no mouse event is involved, so a disabled list does not stop it. A missing text
// fails the test, but QVERIFY leaves only this helper and the caller goes on.
void TestEditeurProprietes::cliquer_liste(int ligne, const QString& texte) {
  QListWidget* liste = c().ListView3[ligne];
  const QList<QListWidgetItem*> trouves = liste->findItems(texte, Qt::MatchExactly);
  QVERIFY(!trouves.isEmpty());
  liste->setCurrentItem(trouves.first());
  emit liste->itemClicked(trouves.first());
}

// Plays a user's pick in a combo box. Qt emits activated only for a choice made by the user, not
// for setCurrentIndex, so it is emitted here. findText gives -1 for an unknown text, which fails
// the check before the index is used.
void TestEditeurProprietes::choisir_combo(int ligne, const QString& texte) {
  QComboBox* combo = c().Combo1[ligne];
  const int index = combo->findText(texte);
  QVERIFY(index >= 0);
  combo->setCurrentIndex(index);
  emit combo->activated(index);
}

// Gives the captions of the ticked boxes in the order of Check1, not in the order of the clicks,
// so the expected lists have to follow the box order.
QStringList TestEditeurProprietes::cases_cochees() {
  QStringList cochees;
  for (QCheckBox* boite : c().Check1)
    if (boite->isChecked()) cochees << boite->text();
  return cochees;
}

// ---- Load and handlers ------------------------------------------------------------

void TestEditeurProprietes::loadRegistersAndLocksTheRows() {
  // The panel must publish its own widgets in the shared tool window table: the pointers are
  // compared, not the contents, since other code reaches the rows through that table.
  const ControlesPanneauEdition& p = fenetres_outils().edition;
  QCOMPARE(fenetres_outils().editionflottant.data(), static_cast<QWidget*>(e));
  QCOMPARE(p.ListView3[2].data(), static_cast<QWidget*>(c().ListView3[2]));
  QCOMPARE(p.Check1[4].data(), static_cast<QWidget*>(c().Check1[4]));
  QCOMPARE(c().ListView3[2]->count(), 13);
  QCOMPARE(c().ListView3[3]->item(8)->text(), QStringLiteral("smaller"));
  QCOMPARE(c().Check1[4]->text(), QStringLiteral("none"));
  for (int i = 0; i < 4; ++i) {
    QVERIFY(!c().ListView3[i]->isEnabled());
    QVERIFY(!c().Combo1[i]->isEnabled());
    QVERIFY(c().Combo1[i]->currentText().isEmpty());
  }
  for (QCheckBox* boite : c().Check1) QVERIFY(!boite->isEnabled());
  // The rows are locked by the load, but the number box and its OK button are not; the unit box is
  // locked and can be changed only through the scroll bar.
  QVERIFY(c().Text1[0]->isEnabled());
  QVERIFY(c().Command1->isEnabled());
  QVERIFY(!c().Text1[1]->isEnabled());
  QCOMPARE(c().Text1[1]->text(), QStringLiteral("pt"));
  // This starting text has an effect of its own: as long as the label holds it, typing a number
  // does not count as a size change, which sizeOkNormalisesAndSendsOnlyAfterAChange relies on.
  QCOMPARE(c().Label3->text(), QStringLiteral("NULL"));
  // A second load gives the same window.
  QCOMPARE(charger_editeur(), e);
}

// The last picked text is kept once for all the lists, not per row. Of the six clicks below, four
// are sent: the second "normal" and the second "verdana" are dropped because the text equals the
// last pick.
void TestEditeurProprietes::listPickOfTheLastValueIsIgnored() {
  activer_panneau_selon_critere(critere::style);
  cliquer_liste(1, "normal");
  cliquer_liste(2, "normal");  // same text as the last pick, in another list
  QCOMPARE(m_envois, QStringList{"3 normal"});
  // A list pick copies its text into the combo box of the same row.
  QCOMPARE(c().Combo1[1]->currentText(), QStringLiteral("normal"));

  cliquer_liste(2, "bold");
  cliquer_liste(0, "verdana");
  QCOMPARE(etat_editeurs().famille_courante_panneau, std::string("verdana"));
  // Another element shown: the row now shows another value, the pick of the
  // last value still does nothing.
  std::string famille = "Arial";
  // The value is passed by reference and comes back lower-cased, so it needs a variable and not a
  // literal.
  afficher_valeur_panneau(ligne_panneau::famille, famille);
  cliquer_liste(0, "verdana");
  // A mode change forgets the last pick.
  etat_principal().derniere_valeur_editeur.clear();
  cliquer_liste(0, "verdana");
  QCOMPARE(m_envois, (QStringList{"3 normal", "2 bold", "7 verdana", "7 verdana"}));
  // A list pick does not change the row's remembered value.
  QCOMPARE(etat_panneau_edition().valeurs_memorisees[0], std::string("arial"));
}

// Font names have two forms: the characters the user sees and the escaped text kept in styles. The
// widgets hold the first, while the state and the values sent hold the second.
void TestEditeurProprietes::fontNamesShowTheirCharactersAndGoBackStored() {
  activer_panneau_selon_critere(critere::style);
  // UTF-8 for the characters U+5B8B and U+4F53. The stored form writes each as a backslash and six
  // hexadecimal digits, hence "\005b8b\004f53" below.
  const QString song = QString::fromUtf8("\xE5\xAE\x8B\xE4\xBD\x93");
  c().ListView3[0]->addItem(song);
  c().Combo1[0]->addItem(song + QStringLiteral(",arial"));
  // A family held as escapes shows its characters and picks its row.
  std::string famille = "\\005b8b\\004f53";
  afficher_valeur_panneau(ligne_panneau::famille, famille);
  QCOMPARE(c().Combo1[0]->currentText(), song);
  QCOMPARE(c().ListView3[0]->currentItem()->text(), song);
  // The current family stays in the stored form, even though the combo box and the list show the
  // characters.
  QCOMPARE(etat_editeurs().famille_courante_panneau, famille);
  // What the user picks or types goes back in the stored form.
  choisir_combo(0, song + QStringLiteral(",arial"));
  // Only the two special characters are escaped on the way out; the ",arial" part goes through as
  // it is.
  QCOMPARE(m_envois, QStringList{"7 \\005b8b\\004f53,arial"});
  QCOMPARE(etat_panneau_edition().valeurs_memorisees[0], std::string("\\005b8b\\004f53,arial"));
}

// Unlike a list pick, a combo pick is sent even when its text equals the last pick, so "bold" goes
// out twice here. It also becomes the row's remembered value and moves the highlight of the list
// beside it.
void TestEditeurProprietes::comboPickIsNotComparedAndMovesTheList() {
  activer_panneau_selon_critere(critere::style);
  cliquer_liste(2, "bold");
  choisir_combo(2, "bold");
  QCOMPARE(m_envois, (QStringList{"2 bold", "2 bold"}));
  QCOMPARE(etat_panneau_edition().valeurs_memorisees[2], std::string("bold"));

  // A named size picked in the combo box also replaces the text of the size label, since row 3 and
  // the number box describe the same property.
  choisir_combo(3, "larger");
  QCOMPARE(c().ListView3[3]->currentItem()->text(), QStringLiteral("larger"));
  QCOMPARE(c().Label3->text(), QStringLiteral("larger"));
  QCOMPARE(m_envois.last(), QStringLiteral("5 larger"));
}

// What decides is whether the row has a remembered value: row 1 has none and keeps "abc", row 2
// was shown "bold" and returns to it. Typed text is not sent in either case.
void TestEditeurProprietes::typingIntoAComboIsPutBackOnceTheRowHasAValue() {
  activer_panneau_selon_critere(critere::style);
  // Never shown a value: the typed text stays, nothing is sent.
  QTest::keyClicks(c().Combo1[1]->lineEdit(), "abc");
  QCOMPARE(c().Combo1[1]->currentText(), QStringLiteral("abc"));
  // Shown a value: typing is put back.
  std::string valeur = "Bold";
  afficher_valeur_panneau(ligne_panneau::graisse, valeur);
  // The display procedure lower-cases the caller's own variable, so the caller sees the value in
  // the form the row remembers.
  QCOMPARE(valeur, std::string("bold"));
  // The keys arrive one at a time, and the text has to be back to "bold" after the last of them.
  QTest::keyClicks(c().Combo1[2]->lineEdit(), "abc");
  QCOMPARE(c().Combo1[2]->currentText(), QStringLiteral("bold"));
  QVERIFY(m_envois.isEmpty());
}

// The columns hold the keys typed, the text that must remain and the messages expected. Too many
// characters and a forbidden character each give a message; a second decimal point is put back
// without one.
void TestEditeurProprietes::numberCheckPutsBackTheLastValidNumber_data() {
  QTest::addColumn<QString>("frappe");
  QTest::addColumn<QString>("reste");
  QTest::addColumn<QStringList>("messages");
  QTest::newRow("seven characters") << "1234567"
                                    << "123456" << QStringList{"More than 6 chars is forbidden"};
  QTest::newRow("a letter") << "12a"
                            << "12" << QStringList{"The only allowed chars are .0123456789"};
  QTest::newRow("a second point") << "1.2."
                                  << "1.2" << QStringList{};
}

// The check runs on each key, not on the finished text. With "12a", "1" and "12" are accepted in
// turn and become the last valid number, then "12a" is refused and the box goes back to "12".
void TestEditeurProprietes::numberCheckPutsBackTheLastValidNumber() {
  QFETCH(QString, frappe);
  QFETCH(QString, reste);
  QFETCH(QStringList, messages);
  QTest::keyClicks(c().Text1[0], frappe);
  QCOMPARE(c().Text1[0]->text(), reste);
  // The remembered number must match the box after a refusal, or the next refused key would put
  // back an outdated text.
  QCOMPARE(e->dernier_nombre_valide, reste);
  QCOMPARE(m_messages, messages);
}

// OK sends the size only if it has been marked as changed. The number is tidied first, so "12.50"
// with the unit "pt" goes out as "12.5pt".
void TestEditeurProprietes::sizeOkNormalisesAndSendsOnlyAfterAChange() {
  // While the value label reads "NULL" nothing marks the size changed.
  QTest::keyClicks(c().Text1[0], "14");
  c().Command1->click();
  QVERIFY(m_envois.isEmpty());

  // Showing a size takes the label off "NULL"; from here on a change in the number box counts.
  afficher_taille_panneau("10pt");
  m_envois.clear();
  // The box holds "10" from the size just shown, so it is emptied first; otherwise the typed keys
  // would be added to that number.
  c().Text1[0]->clear();
  QTest::keyClicks(c().Text1[0], "12.50");
  c().Command1->click();
  QCOMPARE(c().Label3->text(), QStringLiteral("12.5pt"));
  QCOMPARE(c().Text1[0]->text(), QStringLiteral("12.5"));
  // The rewrite of the box marked the size changed again: a second OK sends
  // the same size, a third does nothing.
  c().Command1->click();
  c().Command1->click();
  QCOMPARE(m_envois, (QStringList{"5 12.5pt", "5 12.5pt"}));
}

// Shows what OK sends when the number box was changed by the program and not by typing: writing to
// the box marks the size as changed in the same way.
void TestEditeurProprietes::sizeOkAfterShowingAStyleAndAfterClearing() {
  afficher_taille_panneau("10pt");
  // Leaves an edit waiting when the style is shown. The style's 12pt replaces it, and OK must then
  // send 12pt and not 33.
  c().Text1[0]->setText("33");
  ajouter_style(".style1", "12pt");
  remplir_panneau_depuis_style({"style1"});
  c().Command1->click();
  QCOMPARE(m_envois, QStringList{"5 12pt"});

  // Emptied: the number box emptied marks the change, the unit goes after.
  cliquer_liste(2, "bold");
  m_envois.clear();
  // Clearing empties the size label and unticks the boxes but leaves the list highlight, so "bold"
  // is still the current item of the weight list.
  vider_panneau_edition();
  QCOMPARE(c().Label3->text(), QString());
  QCOMPARE(c().ListView3[2]->currentItem()->text(), QStringLiteral("bold"));
  QVERIFY(cases_cochees().isEmpty());
  c().Command1->click();
  // With both number and unit empty, the number falls back to 0 and no unit follows it.
  QCOMPARE(m_envois, QStringList{"5 0"});

  // An empty number with the unit "em" sends "0em".
  afficher_taille_panneau("1em");
  c().Text1[0]->clear();
  m_envois.clear();
  c().Command1->click();
  QCOMPARE(m_envois, QStringList{"5 0em"});
}

// The value of the scroll bar is the position of the unit in this list, 0 for "pt" up to 8 for
// "%". The pending size is the number followed by that unit, so position 5 gives "3em".
void TestEditeurProprietes::unitScrollBarShowsTheUnitsAndSendsNothing() {
  const QStringList unites = {"pt", "px", "in", "cm", "mm", "em", "ex", "pc", "%"};
  c().Text1[0]->setText("3");
  for (int v = 0; v <= 8; ++v) {
    c().VScroll1->setValue(v);
    QCOMPARE(c().Text1[1]->text(), unites[v]);
    QCOMPARE(e->valeur_taille, "3" + unites[v]);
  }
  // Scrolling prepares the size but does not send it, even after the nine positions have been gone
  // through.
  QVERIFY(m_envois.isEmpty());
}

// The columns hold the decoration shown, the index of the box clicked, the value sent and the
// boxes ticked at the end. The cases keep two rules: "none" excludes the other words, and at least
// one box stays ticked.
void TestEditeurProprietes::decorationClicks_data() {
  QTest::addColumn<QString>("montre");
  QTest::addColumn<int>("clic");
  QTest::addColumn<QString>("envoi");
  QTest::addColumn<QStringList>("cochees");
  QTest::newRow("last box cleared") << "underline" << 0 << "4 none" << QStringList{"none"};
  // Unticking "none" when it stands alone ticks it again, and the value is still sent.
  QTest::newRow("none cleared alone") << "none" << 4 << "4 none" << QStringList{"none"};
  QTest::newRow("overline over none") << "none" << 1 << "4 overline" << QStringList{"overline"};
  QTest::newRow("none over others") << "underline blink" << 4 << "4 none" << QStringList{"none"};
  // The words go out in the order of the boxes: clicking blink (3) with underline and overline
  // already ticked puts it last.
  QTest::newRow("three words in order")
      << "underline overline" << 3 << "4 underline overline blink"
      << QStringList{"underline", "overline", "blink"};
}

void TestEditeurProprietes::decorationClicks() {
  QFETCH(QString, montre);
  QFETCH(int, clic);
  QFETCH(QString, envoi);
  QFETCH(QStringList, cochees);
  // A click on a disabled check box does nothing in Qt, so the decoration boxes have to be
  // unlocked first.
  activer_panneau_selon_critere(critere::style);
  std::string valeur = montre.toStdString();
  afficher_valeur_panneau(ligne_panneau::decoration, valeur);
  QVERIFY(m_envois.isEmpty());  // the program's own writes send nothing
  c().Check1[clic]->click();
  // One click gives one send, however many boxes change with it. In "none over others", two boxes
  // are unticked and one is ticked, yet only "4 none" goes out.
  QCOMPARE(m_envois, QStringList{envoi});
  QCOMPARE(cases_cochees(), cochees);
}

// The mode is read at the time of the edit: Local mode goes to the local service, hover mode to
// the views service, and navigation mode to neither. Each pick uses a different text, since a
// repeated one would be dropped before the mode mattered.
void TestEditeurProprietes::editsGoToTheReceiverOfTheMode() {
  activer_panneau_selon_critere(critere::style);
  etat_principal().mode_travail = mode::local;
  cliquer_liste(2, "bold");
  etat_principal().mode_travail = mode::survol;
  cliquer_liste(2, "100");
  etat_principal().mode_travail = mode::navigation;
  cliquer_liste(2, "200");
  QCOMPARE(m_envois, (QStringList{"L2 bold", "2 100"}));
  // Outside the modes the panel itself still changes.
  QCOMPARE(c().Combo1[2]->currentText(), QStringLiteral("200"));
}

// The two buttons open the same colour picker and differ in the context left for it: 100 for the
// first, 101 for the second. The context must be set for the picker to know which colour is meant.
void TestEditeurProprietes::colourButtonsSetTheContextAndClearTheNewSelectionMark() {
  etat_principal().mode_travail = mode::local;
  // A raised mark is written as -1 here; pressing a colour button must bring it back to 0.
  etat_local().nouvelle_selection_locale = -1;
  c().Toolbar1->actions().at(1)->trigger();
  QCOMPARE(etat_principal().contexte_pipette, std::int16_t{101});
  QCOMPARE(etat_local().nouvelle_selection_locale, std::int16_t{0});
  c().Toolbar1->actions().at(0)->trigger();
  QCOMPARE(etat_principal().contexte_pipette, std::int16_t{100});
  QCOMPARE(m_picolor, 2);
}

// ---- Display ------------------------------------------------------------------------

void TestEditeurProprietes::fillShowsEveryRowOfAStyle() {
  ajouter_style(".style1", "12pt", "Bold", "Arial");
  remplir_panneau_depuis_style({"style1", "style2"});
  QCOMPARE(c().Label3->text(), QStringLiteral("12pt"));
  QCOMPARE(c().Text1[0]->text(), QStringLiteral("12"));
  QCOMPARE(c().Text1[1]->text(), QStringLiteral("pt"));
  QCOMPARE(c().VScroll1->value(), 0);
  QCOMPARE(c().ListView3[2]->currentItem()->text(), QStringLiteral("bold"));
  QCOMPARE(c().Combo1[1]->currentText(), QStringLiteral("italic"));
  QCOMPARE(cases_cochees(), (QStringList{"underline", "overline"}));
  QCOMPARE(c().ListView3[0]->currentItem()->text(), QStringLiteral("arial"));
  QCOMPARE(etat_editeurs().famille_courante_panneau, std::string("arial"));
  QCOMPARE(c().Label100[0]->text(), QStringLiteral("#FF0000"));
  QCOMPARE(c().Picture31->palette().color(QPalette::Window), QColor(255, 0, 0));
  QCOMPARE(c().Label100[1]->text(), QStringLiteral("transparent"));
  // "transparent" is no colour to paint, so the sample takes the application's button colour.
  QCOMPARE(c().Picture32->palette().color(QPalette::Window),
           QApplication::palette().color(QPalette::Button));
  // Filling writes to the same widgets the user edits, and none of those writes may be sent as an
  // edit.
  QVERIFY(m_envois.isEmpty());
}

void TestEditeurProprietes::fillShowsASize_data() {
  QTest::addColumn<QString>("taille");
  QTest::addColumn<QString>("nombre");
  QTest::addColumn<QString>("unite");
  QTest::addColumn<int>("barre");
  QTest::addColumn<QString>("liste");
  // Number, unit and scroll bar start at "7", "px", 1.
  QTest::newRow("em") << "1.5em"
                      << "1.5"
                      << "em" << 5 << "";
  QTest::newRow("percent") << "120%"
                           << "120"
                           << "%" << 8 << "";
  // A named size has no number or unit, so the size row keeps "7", "px" and 1, and the name goes
  // to the list and its combo box.
  QTest::newRow("named") << "x-large"
                         << "7"
                         << "px" << 1 << "x-large";
  // Without a unit the text is not split, so the number box keeps its 7 although the label shows
  // "12".
  QTest::newRow("bare number") << "12"
                               << "7"
                               << "px" << 1 << "";
  QTest::newRow("bare unit") << "pt"
                             << "7"
                             << "px" << 1 << "";
  // The unit is shown as written, but "PT" does not match the "pt" of the scroll bar, which stays
  // at 1.
  QTest::newRow("capital unit") << "9PT"
                                << "9"
                                << "PT" << 1 << "";
}

void TestEditeurProprietes::fillShowsASize() {
  QFETCH(QString, taille);
  QFETCH(QString, nombre);
  QFETCH(QString, unite);
  QFETCH(int, barre);
  QFETCH(QString, liste);
  // Gives the row a known earlier size, so that a part the second call leaves alone can be
  // recognised by its 7, "px" or 1.
  afficher_taille_panneau("7px");
  afficher_taille_panneau(taille.toStdString());
  QCOMPARE(c().Label3->text(), taille);
  QCOMPARE(c().Text1[0]->text(), nombre);
  QCOMPARE(c().Text1[1]->text(), unite);
  QCOMPARE(c().VScroll1->value(), barre);
  // Without a named size the list may have no current item, and reading its text would go through
  // a null pointer.
  if (!liste.isEmpty()) {
    QCOMPARE(c().ListView3[3]->currentItem()->text(), liste);
    QCOMPARE(c().Combo1[3]->currentText(), liste);
  }
}

// A style of a numbered size after one of a named size: the named-size list
// and combo keep nothing of the earlier style beside the new size.
void TestEditeurProprietes::fillAfterANamedSizeHighlightsNoNamedSize() {
  ajouter_style(".style1", "x-large", "bold");
  ajouter_style(".style2", "12pt", "bold");
  remplir_panneau_depuis_style({"style1"});
  QCOMPARE(c().ListView3[3]->currentItem()->text(), QStringLiteral("x-large"));
  remplir_panneau_depuis_style({"style2"});
  QCOMPARE(c().Label3->text(), QStringLiteral("12pt"));
  // In a list widget the current item and the selection are separate, so both have to be cleared
  // for the earlier name to disappear.
  QVERIFY(!c().ListView3[3]->currentItem());
  QVERIFY(c().ListView3[3]->selectedItems().isEmpty());
  QCOMPARE(c().Combo1[3]->currentText(), QString());
  // The named size again is highlighted again.
  remplir_panneau_depuis_style({"style1"});
  QCOMPARE(c().ListView3[3]->currentItem()->text(), QStringLiteral("x-large"));
  QCOMPARE(c().Combo1[3]->currentText(), QStringLiteral("x-large"));
}

// With the size criterion, a fill writes the size row and leaves family, weight and decorations as
// the earlier style set them. The second style has another family and weight, so a row written by
// mistake would show.
void TestEditeurProprietes::fillWithASizeCriterionLeavesTheOtherRows() {
  ajouter_style(".style1", "12pt", "bold");
  ajouter_style(".style2", "9px", "lighter", "verdana");
  remplir_panneau_depuis_style({"style1"});
  etat_vues().critere_liste = critere::taille;
  remplir_panneau_depuis_style({"style2"});
  QCOMPARE(c().Label3->text(), QStringLiteral("9px"));
  QCOMPARE(c().VScroll1->value(), 1);
  QCOMPARE(c().Combo1[2]->currentText(), QStringLiteral("bold"));
  QCOMPARE(c().Combo1[0]->currentText(), QStringLiteral("arial"));
  QCOMPARE(cases_cochees(), (QStringList{"underline", "overline"}));
  // The colour captions are the exception: they are emptied, not kept, although both styles have a
  // colour.
  QVERIFY(c().Label100[0]->text().isEmpty());
  QVERIFY(c().Label100[1]->text().isEmpty());
}

void TestEditeurProprietes::fillInLocalModePrefersThePageStyle() {
  ajouter_style(".style1", "12pt", "bold");
  // Copies the style itself and not just the pointer, so that changing the weight to 900 leaves
  // the registry's style at "bold".
  auto page = std::make_shared<style>(*etat_styles().dico_styles.trouver(".style1"));
  page->GRAS = "900";
  // Both tables hold the same key, so the result depends only on which one is searched first in
  // Local mode.
  tables_page_locale().dico_styles_page[".style1"] = page;
  etat_principal().mode_travail = mode::local;
  remplir_panneau_depuis_style({"style1"});
  QCOMPARE(c().Combo1[2]->currentText(), QStringLiteral("900"));
  QCOMPARE(c().ListView3[2]->currentItem()->text(), QStringLiteral("900"));
}

// A class that is not found is shown as a style without values. Label, combo box and decoration
// boxes are emptied, but the number box keeps 12 and the weight list keeps its highlight.
void TestEditeurProprietes::fillFromAnUnknownClassShowsAnEmptyStyle() {
  ajouter_style(".style1", "12pt", "bold");
  remplir_panneau_depuis_style({"style1"});
  remplir_panneau_depuis_style({"nowhere"});
  QCOMPARE(c().Label3->text(), QString());
  QCOMPARE(c().Text1[0]->text(), QStringLiteral("12"));
  QCOMPARE(c().Combo1[2]->currentText(), QString());
  QCOMPARE(c().ListView3[2]->currentItem()->text(), QStringLiteral("bold"));
  QVERIFY(cases_cochees().isEmpty());
  QVERIFY(c().Label100[0]->text().isEmpty());
  // A weight outside the list is shown in the combo and remembered.
  std::string graisse = "550";
  afficher_valeur_panneau(ligne_panneau::graisse, graisse);
  QCOMPARE(c().Combo1[2]->currentText(), QStringLiteral("550"));
  // No row of the list matches 550, so the highlight stays where it was and differs from the combo
  // box.
  QCOMPARE(c().ListView3[2]->currentItem()->text(), QStringLiteral("bold"));
  QCOMPARE(etat_panneau_edition().valeurs_memorisees[2], std::string("550"));
}

// Sums up the locking in eight characters: four rows, then decorations (D), size controls (T),
// colour buttons (C) and family button (F). Criterion 5 gives "0110D---": rows 1 and 2 and the
// decorations are open. A 1 or a T needs all the controls of its group enabled.
void TestEditeurProprietes::criterionLocksAllButItsRows() {
  auto etat = [this] {
    QString s;
    for (int i = 0; i < 4; ++i)
      s += c().ListView3[i]->isEnabled() && c().Combo1[i]->isEnabled() ? '1' : '0';
    s += c().Check1[0]->isEnabled() ? 'D' : '-';
    s += c().Command1->isEnabled() && c().VScroll1->isEnabled() && c().Text1[0]->isEnabled() ? 'T'
                                                                                              : '-';
    s += c().Toolbar1->actions().at(0)->isEnabled() ? 'C' : '-';
    s += c().Toolbar2->actions().at(0)->isEnabled() ? 'F' : '-';
    return s;
  };
  activer_panneau_selon_critere(1);
  QCOMPARE(etat(), QStringLiteral("1111DTCF"));
  activer_panneau_selon_critere(5);
  QCOMPARE(etat(), QStringLiteral("0110D---"));
  activer_panneau_selon_critere(4);
  QCOMPARE(etat(), QStringLiteral("0001-T--"));
  activer_panneau_selon_critere(3);
  QCOMPARE(etat(), QStringLiteral("1000---F"));
  activer_panneau_selon_critere(2);
  QCOMPARE(etat(), QStringLiteral("0000--C-"));
  activer_panneau_selon_critere(0);
  QCOMPARE(etat(), QStringLiteral("0000----"));
  QVERIFY(!c().Text1[1]->isEnabled());
}

void TestEditeurProprietes::colourRowCaptionFollowsTheWidth() {
  // The colour row spans the window's contents (inside the dock frame).
  const int cadre = e->width() - e->contentsRect().width();
  // A pixel counts as 15 twips here, so 287 pixels make 4305 twips and 286 make 4290. The caption
  // changes to its short form between these two widths.
  e->resize(287 + cadre, e->height());  // a row of 4305 twips
  QCOMPARE(c().P1new->width(), 287);
  QCOMPARE(c().Label1[6]->text(), QStringLiteral("background-color"));
  e->resize(286 + cadre, e->height());  // 4290 twips
  QCOMPARE(c().Label1[6]->text(), QStringLiteral("background"));
  // A floating panel never grows over 5250 twips.
  e->resize(400, e->height());
  QCOMPARE(e->width(), 350);
  // The width is recorded in twips after the limit is applied: 350 pixels times 15 gives 5250, not
  // the 6000 that the requested 400 would make.
  QCOMPARE(etat_fenetres().tableau_fenetres[index_fenetre::editionflottant].largeur,
           std::int16_t{5250});
}

// The macro creates the QApplication that the widgets need. The class is declared in this source
// file, so its generated moc code has to be included after it.
QTEST_MAIN(TestEditeurProprietes)
#include "tst_editeur_proprietes.moc"
