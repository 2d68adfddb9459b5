// The options window: its lists in every language, every change applied at
// once and written at the close (OK or close box), the texts of the windows
// after a language pick (only the current mode's sort buttons, their enabled
// state kept), settings that cannot be read back, the colour buttons,
// modality and the saved place.
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <memory>
#include <tuple>

#include "app/apropos.h"
#include "app/configuration.h"
#include "app/core/fiches_fenetres.h"
#include "app/core/preferences.h"
#include "app/core/textes.h"
#include "app/traductions_qt.h"
#include "mainwindow/barre_etat.h"
#include "mainwindow/etat_principal.h"
#include "mainwindow/fenetre_principale.h"
#include "mainwindow/services_principaux.h"

using namespace cassora;

namespace {

// The fields of value "05" (each was followed by "__").
QStringList champs_05(const QString& valeur) { return valeur.split(QStringLiteral("__")); }

// Finishes the close of a window: deletions queued by deleteLater() run here, so the window
// getters can then be checked for null.
void detruire_fenetres_fermees() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A pick in an editable list, as the user makes it.
void choisir(QComboBox* liste, const QString& texte) {
  const int index = liste->findText(texte);
  // A failed check leaves this helper only; the failure is recorded, but the calling test goes on
  // to its next line.
  QVERIFY2(index >= 0, qPrintable(texte));
  liste->setCurrentIndex(index);
  // setCurrentIndex() does not emit activated(), which Qt keeps for the user's own picks, so the
  // signal is emitted by hand after the index is set.
  emit liste->activated(index);
}

QStringList textes_liste(const QComboBox* liste) {
  QStringList textes;
  for (int i = 0; i < liste->count(); ++i) textes << liste->itemText(i);
  return textes;
}

}  // namespace

// Opens the real options window over state kept in two places: process-wide objects (preferences,
// language, window records, services) and the value "05" in a private settings folder. init()
// resets both before each test. A test that wants the window to show given values must store them
// first, since opening reads the settings back. Tests that need the main window create it
// themselves with ouvrir_principale().
class TestConfiguration : public QObject {
  Q_OBJECT

 private:
  // Holds the settings of all the tests and is deleted with the test object.
  QTemporaryDir m_racine;
  // Stays null in tests that have no use for a main window; cleanup() destroys it.
  std::unique_ptr<FenetrePrincipale> m_principale;
  // Names of the tool-window setters in the order they ran, so a test can check both which ones
  // ran and in what order.
  QStringList m_journal;

  QString dossier() const { return m_racine.path() + QStringLiteral("/cassora"); }

  QString lire_05() const {
    QFile f(dossier() + QStringLiteral("/05"));
    // A missing value gives a marker text, so a comparison fails with a readable message instead
    // of an empty string.
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("<missing>");
    return QString::fromUtf8(f.readAll());
  }

  void ecrire_05(const QString& texte) {
    QFile f(dossier() + QStringLiteral("/05"));
    // Truncation matters: a shorter text written over a longer one would otherwise keep the old
    // tail.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(texte.toUtf8());
  }

  // Brings up the window and waits for it to be on screen, as the mouse tests need. The getter may
  // give null, which is returned unchanged.
  Configuration* ouvrir() {
    afficher_configuration();
    Configuration* fenetre = fenetre_configuration();
    if (fenetre && !QTest::qWaitForWindowExposed(fenetre)) qWarning("options window not exposed");
    return fenetre;
  }

  void ouvrir_principale() {
    m_principale = std::make_unique<FenetrePrincipale>();
    m_principale->show();
    if (!QTest::qWaitForWindowExposed(m_principale.get())) qWarning("main window not exposed");
  }

  template <typename T>
  static T* controle(QWidget* fenetre, const char* nom) {
    return fenetre->findChild<T*>(QString::fromLatin1(nom));
  }

  // Every tool-window setter writes its name to the journal; the Hover set
  // disables the three highlight buttons, as the styles window's does.
  void brancher_textes_outils(std::array<bool, 3>& boutons) {
    // The setters keep a reference to the caller's array, so that array must live as long as they
    // can run. init() removes them all before the next test.
    TextesFenetresOutils& t = textes_fenetres_outils();
    // Builds one setter per name. Only the pointer is captured, which holds because the names are
    // string literals.
    auto note = [this](const char* nom) {
      return [this, nom] { m_journal << QString::fromLatin1(nom); };
    };
    t.textes_fenetre_styles = note("styles");
    t.textes_fenetre_edition = note("edition");
    t.textes_fenetre_pages = note("pages");
    t.textes_tri_styles_mode_liste = note("liste");
    t.textes_tri_styles_mode_local = note("local");
    t.textes_tri_styles_mode_survol = [this, &boutons] {
      m_journal << QStringLiteral("survol");
      // Clearing all three makes a lost state visible: unless the caller saves the array before
      // this setter and puts it back after, it stays all false.
      boutons = {false, false, false};
    };
    t.lire_boutons_surlignage = [&boutons] { return boutons; };
    t.remettre_boutons_surlignage = [&boutons](const std::array<bool, 3>& b) { boutons = b; };
  }

 private slots:
  void initTestCase() {
    QVERIFY(m_racine.isValid());
    // Must come before the first charger_preferences(), which init() calls, so that settings are
    // read and written in the temporary folder.
    qputenv("XDG_CONFIG_HOME", m_racine.path().toUtf8());
  }

  void init() {
    // The program does not create its settings folder, and without it nothing would be stored. It
    // is made again here because one test removes it.
    QDir(m_racine.path()).mkpath(QStringLiteral("cassora"));
    // Removing the old value makes the load at the end of init() start from defaults, not from
    // what the previous test stored.
    QFile::remove(dossier() + QStringLiteral("/05"));
    services_fenetre_principale() = ServicesFenetrePrincipale{};
    textes_fenetres_outils() = TextesFenetresOutils{};
    etat_principal() = EtatPrincipal{};
    etat_configuration() = EtatConfiguration{};
    preferences() = Preferences{};
    etat_fenetres() = EtatFenetres{};
    langue_interface = langue_anglais;
    // Comes after the language is set, so that Qt's own texts return to English when the previous
    // test left another language.
    appliquer_traductions_qt();
    m_journal.clear();
    charger_preferences();  // the defaults, written
  }

  void cleanup() {
    if (Configuration* fenetre = fenetre_configuration()) delete fenetre;
    if (FrmAbout* about = fenetre_a_propos()) delete about;
    // The options and about windows are deleted before the main window, and the deferred deletes
    // are flushed last, when all of them are gone.
    m_principale.reset();
    detruire_fenetres_fermees();
  }

  // ---- Lists and texts ----

  void lists_in_every_language_data() {
    QTest::addColumn<int>("langue");
    QTest::addColumn<QString>("sans_limite");
    QTest::addColumn<QString>("titre");
    QTest::newRow("French") << 1 << "Aucune limitation"
                            << "Configuration...";
    QTest::newRow("English") << 2 << "No Limitation"
                             << "Configuration...";
    QTest::newRow("German") << 3 << "Keine Begrenzung"
                            << "Konfiguration...";
    QTest::newRow("Italian") << 4 << "Nessun limite"
                             << "Configurazione...";
    QTest::newRow("Spanish") << 5 << QString::fromUtf8("Sin límite")
                             << QString::fromUtf8("Configuración...");
  }

  void lists_in_every_language() {
    QFETCH(int, langue);
    QFETCH(QString, sans_limite);
    QFETCH(QString, titre);
    langue_interface = static_cast<std::int16_t>(langue);
    sauver_preferences();  // what the window reads back when it opens

    Configuration* f = ouvrir();
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), titre);
    // Ten steps of 1000, then the entry for no limit, the only one that depends on the language.
    const QStringList limites = {"1000", "2000", "3000", "4000",  "5000",     "6000",
                                 "7000", "8000", "9000", "10000", sans_limite};
    QCOMPARE(textes_liste(controle<QComboBox>(f, "Combo2")), limites);
    const QStringList langues = {QString::fromUtf8("Français"), "English", "Deutsch", "Italiano",
                                 QString::fromUtf8("Español")};
    QComboBox* combo1 = controle<QComboBox>(f, "Combo1");
    QCOMPARE(textes_liste(combo1), langues);
    // The list follows the order of the language codes, which start at 1: German, code 3, is entry
    // 2.
    QCOMPARE(combo1->currentText(), langues[langue - 1]);
    QCOMPARE(controle<QPushButton>(f, "Command2")->text(), texte_langue(114));
  }

  void opens_on_the_stored_values_data() {
    QTest::addColumn<int>("limite");
    QTest::addColumn<bool>("badge");
    QTest::addColumn<bool>("xhtml");
    QTest::addColumn<QString>("texte_limite");
    // A stored limit of 0 means no limit and shows as words, not as "0".
    QTest::newRow("no limit") << 0 << true << true << "No Limitation";
    QTest::newRow("lowest") << 1000 << false << true << "1000";
    QTest::newRow("highest") << 10000 << true << false << "10000";
  }

  void opens_on_the_stored_values() {
    QFETCH(int, limite);
    QFETCH(bool, badge);
    QFETCH(bool, xhtml);
    QFETCH(QString, texte_limite);
    // A reference to the live preferences, so these assignments change what sauver_preferences()
    // writes.
    Preferences& p = preferences();
    p.limite_balises_texte = limite;
    p.lien_badge_autorise = badge;
    p.convertir_xhtml_defaut = xhtml;
    p.couleur_fond_inspecteur = QStringLiteral("#123456");
    p.couleur_survol = QStringLiteral("#abcdef");
    sauver_preferences();
    preferences() = Preferences{};  // the window shows what is stored

    Configuration* f = ouvrir();
    QCOMPARE(controle<QComboBox>(f, "Combo2")->currentText(), texte_limite);
    QCOMPARE(controle<QCheckBox>(f, "Check1")->isChecked(), badge);
    QCOMPARE(controle<QRadioButton>(f, "Option1(0)")->isChecked(), xhtml);
    // The two radio buttons are one choice: the first means convert to XHTML, the second not.
    QCOMPARE(controle<QRadioButton>(f, "Option1(1)")->isChecked(), !xhtml);
    // The swatch shows its colour as the label's window colour; "#123456" is red 0x12, green 0x34
    // and blue 0x56.
    QCOMPARE(controle<QLabel>(f, "Picture1")->palette().color(QPalette::Window),
             QColor(0x12, 0x34, 0x56));
    QCOMPARE(controle<QLabel>(f, "Picture2")->palette().color(QPalette::Window),
             QColor(0xAB, 0xCD, 0xEF));
  }

  // ---- Changes ----

  void changes_apply_at_once_and_the_close_writes_them_data() {
    QTest::addColumn<bool>("par_ok");
    QTest::newRow("OK") << true;
    QTest::newRow("close box") << false;
  }

  void changes_apply_at_once_and_the_close_writes_them() {
    QFETCH(bool, par_ok);
    ouvrir_principale();
    QAction* menu_badge = m_principale->controles().autoriserliencassora;
    // The badge link is allowed by default, so the click below has to turn both the preference and
    // this menu entry off.
    QVERIFY(menu_badge->isChecked());
    // Kept to show later that the changes reach the stored value at the close and not before.
    const QString stocke = lire_05();

    Configuration* f = ouvrir();
    QTest::mouseClick(controle<QCheckBox>(f, "Check1"), Qt::LeftButton);
    QVERIFY(!preferences().lien_badge_autorise);
    QVERIFY(!menu_badge->isChecked());

    QTest::mouseClick(controle<QRadioButton>(f, "Option1(1)"), Qt::LeftButton);
    QVERIFY(!preferences().convertir_xhtml_defaut);
    QTest::mouseClick(controle<QRadioButton>(f, "Option1(0)"), Qt::LeftButton);
    QVERIFY(preferences().convertir_xhtml_defaut);
    // Off, on, then off again: both directions are seen, and the last state differs from the
    // start, so the written field proves the change.
    QTest::mouseClick(controle<QRadioButton>(f, "Option1(1)"), Qt::LeftButton);

    QComboBox* combo2 = controle<QComboBox>(f, "Combo2");
    choisir(combo2, QStringLiteral("3000"));
    QCOMPARE(preferences().limite_balises_texte, 3000);
    choisir(combo2, QStringLiteral("No Limitation"));
    QCOMPARE(preferences().limite_balises_texte, 0);

    // The language is picked last because the limit was chosen by its English words.
    choisir(controle<QComboBox>(f, "Combo1"), QStringLiteral("Deutsch"));
    QCOMPARE(langue_interface, langue_allemand);
    QCOMPARE(texte_langue(114), QStringLiteral("OK"));  // fetched texts follow at once
    QCOMPARE(texte_langue(286), QStringLiteral("Keine Begrenzung"));

    QCOMPARE(lire_05(), stocke);  // nothing written before the close
    if (par_ok)
      QTest::mouseClick(controle<QPushButton>(f, "Command2"), Qt::LeftButton);
    else
      f->close();
    detruire_fenetres_fermees();
    QVERIFY(!fenetre_configuration());

    const QStringList champs = champs_05(lire_05());
    // Guards the indexing below, which would abort the whole run on a short list.
    QVERIFY(champs.size() >= 20);
    QCOMPARE(champs[2], QStringLiteral("0"));  // badge link
    QCOMPARE(champs[4], QStringLiteral("0"));  // XHTML preselected
    QCOMPARE(champs[5], QStringLiteral("0"));  // text-tag limit
    // The stored language is 1031 for German, not the code 3 used in memory.
    QCOMPARE(champs[6], QStringLiteral("1031"));
  }

  // The language list answers the mouse as it answers the keys: a click on
  // its arrow opens it and a click on an entry picks that language, also a
  // quick one (within the double-click interval of the opening) and one
  // with no move of the pointer before it.
  void language_list_takes_mouse_clicks() {
    Configuration* f = ouvrir();
    QComboBox* combo1 = controle<QComboBox>(f, "Combo1");
    // Each turn gives the language, whether to wait past the double-click interval, and whether to
    // move the pointer first. German takes the slow path, Italian is quick with no move, Spanish
    // is quick with a move.
    for (const auto& [langue, attente, bouger] :
         {std::tuple{langue_allemand, true, true}, std::tuple{langue_italien, false, false},
          std::tuple{langue_espagnol, false, true}}) {
      // Six pixels from the right edge lands on the arrow; a click in the middle would land in the
      // text field.
      QTest::mouseClick(combo1, Qt::LeftButton, {}, QPoint(combo1->width() - 6, combo1->height() / 2));
      QAbstractItemView* vue = combo1->view();
      // The list may open a little later than the click, so the check is repeated until it shows
      // or times out.
      QTRY_VERIFY(vue->isVisible());
      // The extra 50 ms put the next click clearly outside the double-click interval.
      if (attente) QTest::qWait(QApplication::doubleClickInterval() + 50);
      // Rows start at 0 and codes at 1, so Italian, code 4, is row 3. The point is in the
      // coordinates of the viewport, which is why the mouse calls go there.
      const QPoint point = vue->visualRect(vue->model()->index(langue - 1, 0)).center();
      if (bouger) QTest::mouseMove(vue->viewport(), point);
      QTest::mouseClick(vue->viewport(), Qt::LeftButton, {}, point);
      QTRY_VERIFY(!vue->isVisible());
      QCOMPARE(int(langue_interface), langue);
      // Each language's own name has the identifier code * 1000 plus a fixed offset, so German
      // looks in the 3000 range.
      QCOMPARE(combo1->currentText(), texte_fixe(langue * 1000 + id_fixe::nom_langue));
    }
  }

  void typing_into_a_list_is_undone() {
    Configuration* f = ouvrir();
    QComboBox* combo2 = controle<QComboBox>(f, "Combo2");
    QTest::keyClicks(combo2->lineEdit(), QStringLiteral("123"));
    // 5000 is the value the window opened with. The typed digits must change neither the text
    // shown nor the preference.
    QCOMPARE(combo2->currentText(), QStringLiteral("5000"));
    QCOMPARE(preferences().limite_balises_texte, 5000);

    QComboBox* combo1 = controle<QComboBox>(f, "Combo1");
    QTest::keyClicks(combo1->lineEdit(), QStringLiteral("x"));
    QCOMPARE(combo1->currentText(), QStringLiteral("English"));
    QCOMPARE(langue_interface, langue_anglais);
  }

  // ---- Texts of the windows after a language pick ----

  void language_pick_retexts_the_windows_at_the_close() {
    ouvrir_principale();
    std::array<bool, 3> boutons{true, true, true};
    brancher_textes_outils(boutons);
    // The mode decides which set of sort buttons gets new texts; here it must be "liste", the last
    // name expected in the journal.
    etat_principal().mode_travail = mode::liste;
    QAction* konfigurassion = m_principale->controles().konfigurassion;
    BarreEtat* barre = m_principale->controles().StatusBar1;
    barre->definir_texte_panneau(1, QStringLiteral("Save"));
    // Panels 2 and 3 put the count after the caption, panel 4 puts it before. The counts 12, 3 and
    // 532 must survive the change of language.
    barre->definir_texte_panneau(2, texte_langue(851) + QStringLiteral("12"));
    barre->definir_texte_panneau(3, texte_langue(850) + QStringLiteral("3"));
    barre->definir_texte_panneau(4, QStringLiteral("532") + texte_langue(287));

    Configuration* f = ouvrir();
    choisir(controle<QComboBox>(f, "Combo1"), QStringLiteral("Deutsch"));
    QCOMPARE(konfigurassion->text(), QStringLiteral("Configuration..."));  // not yet
    QVERIFY(m_journal.isEmpty());
    f->close();
    QCOMPARE(konfigurassion->text(), QStringLiteral("Konfiguration..."));
    // texte_langue() already answers in German here, so this compares the button with the new
    // text.
    QCOMPARE(m_principale->controles().Toolbar_tabstrip.bouton(2)->toolTip(), texte_langue(942));
    // The three tool windows come first, in this order, then the one set of sort buttons for the
    // current mode.
    QCOMPARE(m_journal, QStringList({"styles", "edition", "pages", "liste"}));
    // The status bar's counts in the new language, a hint left as it is.
    QCOMPARE(barre->texte_panneau(1), QStringLiteral("Save"));
    QCOMPARE(barre->texte_panneau(2), QStringLiteral("Sortierte Blöcke : 12"));
    QCOMPARE(barre->texte_panneau(3), QStringLiteral("Webseiten : 3"));
    QCOMPARE(barre->texte_panneau(4), QStringLiteral("532 Text-<Tags>"));
    // Pictures are saved only when PNG_TEXTES names a folder; they take no part in the checks.
    if (const QString dossier = qEnvironmentVariable("PNG_TEXTES"); !dossier.isEmpty())
      barre->grab().save(dossier + QStringLiteral("/barre-etat-de.png"));
  }

  // Qt's own texts follow the language picked: the window menu of an inner
  // window made before the pick, and a text field's edit menu made after.
  void qt_own_texts_follow_the_language() {
    ouvrir_principale();
    // Created once before any pick and kept through the whole loop, so its existing menu has to be
    // given new texts in place.
    QMdiSubWindow* interieure = m_principale->controles().zone_mdi->addSubWindow(new QWidget);
    // Reads the menu afresh at each call. Separators are left out because they carry no text to
    // compare.
    const auto entrees = [interieure] {
      QStringList textes;
      for (QAction* action : interieure->systemMenu()->actions())
        if (!action->isSeparator()) textes << action->text();
      return textes;
    };
    const auto menu_edition = [] {
      QLineEdit champ;
      // createStandardContextMenu() hands the menu to the caller, so the pointer deletes it. A new
      // field each time gives a menu made in the current language.
      std::unique_ptr<QMenu> menu(champ.createStandardContextMenu());
      QStringList textes;
      for (QAction* action : menu->actions())
        if (!action->isSeparator()) textes << action->text().section(u'\t', 0, 0);
      return textes;
    };
    // The reference texts are taken while English is in force, as init() left it.
    const QStringList anglais = entrees();
    QCOMPARE(anglais.value(0), QStringLiteral("&Restore"));
    const QStringList edition_anglais = menu_edition();
    QVERIFY(edition_anglais.contains(QStringLiteral("&Copy")));

    // The two translations that say it in their own way, then the others.
    for (const auto& [langue, restaurer] :
         {std::pair{QStringLiteral("Deutsch"), QStringLiteral("Wieder&herstellen")},
          std::pair{QString::fromUtf8("Français"), QStringLiteral("&Restaurer")},
          std::pair{QStringLiteral("Italiano"), QString()}, std::pair{QString::fromUtf8("Español"), QString()},
          std::pair{QStringLiteral("English"), QStringLiteral("&Restore")}}) {
      Configuration* f = ouvrir();
      choisir(controle<QComboBox>(f, "Combo1"), langue);
      f->close();
      // The closed window must be gone before the next turn, so that ouvrir() builds a new one in
      // the language just picked.
      detruire_fenetres_fermees();
      const QString texte = entrees().value(0);
      // An empty expected text asks only that the entry is no longer the English one; otherwise it
      // must match exactly, as "Wieder&herstellen" for Deutsch.
      QVERIFY2(restaurer.isEmpty() ? texte != QStringLiteral("&Restore") : texte == restaurer,
               qPrintable(langue + QStringLiteral(": ") + entrees().join(u' ')));
      // The texts change but no entry may be added or lost.
      QCOMPARE(entrees().size(), anglais.size());
      // Compares two truth values: the edit menu equals the English one exactly when English was
      // picked. English comes last, so it also shows that a translation can be taken away again.
      QCOMPARE(menu_edition() == edition_anglais, langue == QStringLiteral("English"));
      if (const QString dossier = qEnvironmentVariable("PNG_TEXTES"); !dossier.isEmpty()) {
        // This menu has never been shown, so it is given its proper size before the picture is
        // taken.
        interieure->systemMenu()->adjustSize();
        interieure->systemMenu()->grab().save(dossier + QStringLiteral("/menu-fenetre-%1.png").arg(langue_interface));
      }
    }
  }

  void picking_the_language_in_force_still_retexts() {
    std::array<bool, 3> boutons{true, true, true};
    brancher_textes_outils(boutons);
    Configuration* f = ouvrir();
    // English is already in force, so the pick changes no value; it must still count as a pick
    // when the window closes.
    choisir(controle<QComboBox>(f, "Combo1"), QStringLiteral("English"));
    f->close();
    // No mode was set after init(), so no set of sort buttons follows the three tool windows.
    QCOMPARE(m_journal, QStringList({"styles", "edition", "pages"}));
  }

  void no_language_pick_leaves_the_texts() {
    std::array<bool, 3> boutons{true, true, true};
    brancher_textes_outils(boutons);
    Configuration* f = ouvrir();
    // A change of another setting, written at the close as usual, must not make the tool windows
    // load their texts again.
    choisir(controle<QComboBox>(f, "Combo2"), QStringLiteral("2000"));
    f->close();
    QVERIFY(m_journal.isEmpty());
  }

  void only_the_current_modes_sort_buttons_data() {
    QTest::addColumn<int>("mode_travail");
    QTest::addColumn<QString>("jeu");
    QTest::newRow("Global by List") << int(mode::liste) << "liste";
    QTest::newRow("Local") << int(mode::local) << "local";
    QTest::newRow("Global Hover") << int(mode::survol) << "survol";
    // An empty name marks a mode with no sort buttons to change.
    QTest::newRow("Navigation") << int(mode::navigation) << "";
    QTest::newRow("open a site") << int(mode::ouverture) << "";
  }

  void only_the_current_modes_sort_buttons() {
    QFETCH(int, mode_travail);
    QFETCH(QString, jeu);
    // Highlight all enabled, unhighlight disabled, colour of selected enabled.
    std::array<bool, 3> boutons{true, false, true};
    // The mixed pattern is chosen so that neither all on nor all off could pass for the restored
    // state.
    brancher_textes_outils(boutons);
    etat_principal().mode_travail = static_cast<std::int16_t>(mode_travail);

    textes_apres_changement_langue();
    QStringList attendu = {"styles", "edition", "pages"};
    if (!jeu.isEmpty()) attendu << jeu;
    QCOMPARE(m_journal, attendu);
    // In hover mode the path is {true, false, true} read, {false, false, false} set by the setter,
    // then the read values put back. In the other modes nothing touches the array.
    QCOMPARE(boutons, (std::array<bool, 3>{true, false, true}));
  }

  void missing_tool_windows_are_skipped() {
    etat_principal().mode_travail = mode::survol;
    textes_apres_changement_langue();  // no main window, no tool window: nothing to do
    std::array<bool, 3> boutons{true, true, true};
    brancher_textes_outils(boutons);
    // Only the reader is removed. The hover setter must still run, although there is then no state
    // to put back.
    textes_fenetres_outils().lire_boutons_surlignage = nullptr;
    textes_apres_changement_langue();  // without the reader, the set runs as it is
    QCOMPARE(m_journal.last(), QStringLiteral("survol"));
  }

  // ---- Settings that cannot be read back ----

  void unreadable_settings_keep_the_sessions_values_data() {
    QTest::addColumn<bool>("dossier_present");
    QTest::newRow("no settings folder") << false;
    QTest::newRow("damaged value") << true;
  }

  void unreadable_settings_keep_the_sessions_values() {
    QFETCH(bool, dossier_present);
    if (dossier_present)
      ecrire_05(QStringLiteral("#EEEDF3__garbage"));
    else
      QVERIFY(QDir(dossier()).removeRecursively());

    // Values unlike the defaults, held only in memory: if the failed read fell back on defaults,
    // the checks below would see it. The reference follows the live preferences.
    Preferences& p = preferences();
    p.limite_balises_texte = 3000;
    p.lien_badge_autorise = false;
    p.convertir_xhtml_defaut = false;
    p.couleur_survol = QStringLiteral("#00FF00");
    langue_interface = langue_italien;
    fiche_fenetre& fiche = etat_fenetres().tableau_fenetres[index_fenetre::fusion];
    fiche.gauche = 1515;
    // Copies, not references, so they keep the state from before the opening.
    const Preferences avant = p;
    const EtatFenetres fenetres_avant = etat_fenetres();

    Configuration* f = ouvrir();
    QCOMPARE(controle<QComboBox>(f, "Combo2")->currentText(), QStringLiteral("3000"));
    QCOMPARE(controle<QComboBox>(f, "Combo1")->currentText(), QStringLiteral("Italiano"));
    QVERIFY(!controle<QCheckBox>(f, "Check1")->isChecked());
    QVERIFY(controle<QRadioButton>(f, "Option1(1)")->isChecked());
    QCOMPARE(controle<QLabel>(f, "Picture2")->palette().color(QPalette::Window), QColor(0, 255, 0));
    QCOMPARE(p.limite_balises_texte, avant.limite_balises_texte);
    QCOMPARE(p.couleur_survol, avant.couleur_survol);
    QCOMPARE(p.lien_badge_autorise, avant.lien_badge_autorise);
    QCOMPARE(langue_interface, langue_italien);
    // The whole table is compared, since a failed read must not disturb the record of any window.
    QCOMPARE(etat_fenetres().tableau_fenetres, fenetres_avant.tableau_fenetres);
    if (dossier_present)  // the stored value is not replaced by defaults at the opening
      QCOMPARE(lire_05(), QStringLiteral("#EEEDF3__garbage"));

    f->close();
    if (dossier_present) {
      // The close writes the session's values.
      const QStringList champs = champs_05(lire_05());
      // Fields 1 to 6 of the value, among them the hover colour, the badge link, the XHTML choice,
      // the limit, and 1040 for Italian. The damaged text is now replaced.
      QCOMPARE(champs.mid(1, 6), QStringList({"#00FF00", "0", "1", "0", "3000", "1040"}));
    } else {
      QVERIFY(!QDir(dossier()).exists());  // the folder is never created
    }
  }

  // ---- Colour buttons ----

  void colour_buttons_need_the_colour_picker() {
    Configuration* f = ouvrir();
    // init() left the services empty, so there is no colour picker to call and both buttons are
    // disabled.
    QVERIFY(!controle<QToolButton>(f, "Toolbar1(0)")->isEnabled());
    QVERIFY(!controle<QToolButton>(f, "Toolbar1(1)")->isEnabled());
    f->close();
    // The picker is registered after this, and it takes a newly built window to show the buttons
    // enabled.
    detruire_fenetres_fermees();

    QList<int> contextes;
    services_fenetre_principale().afficher_picolor = [&contextes] {
      // Notes the context at the moment of the call, as the second click overwrites it: 400 for
      // the first button, 401 for the second.
      contextes << etat_principal().contexte_pipette;
    };
    f = ouvrir();
    QTest::mouseClick(controle<QToolButton>(f, "Toolbar1(0)"), Qt::LeftButton);
    QTest::mouseClick(controle<QToolButton>(f, "Toolbar1(1)"), Qt::LeftButton);
    QCOMPARE(contextes, QList<int>({400, 401}));

    // The picker repaints the swatches when it closes.
    QVERIFY(etat_configuration().fenetre_options_ouverte);
    preferences().couleur_fond_inspecteur = QStringLiteral("#010203");
    // Painting reads the colour from the preferences, so the new value must be set before this
    // call.
    f->peindre_echantillons();
    QCOMPARE(controle<QLabel>(f, "Picture1")->palette().color(QPalette::Window), QColor(1, 2, 3));
  }

  // ---- Modality and place ----

  void is_modal_while_open() {
    QWidget autre;
    autre.show();
    Configuration* f = ouvrir();
    QVERIFY(etat_configuration().fenetre_options_ouverte);
    QVERIFY(!autre.isEnabled());
    // The options window itself must stay usable while the others are blocked.
    QVERIFY(f->isEnabled());
    afficher_configuration();  // a second command brings the same window
    QCOMPARE(fenetre_configuration(), f);
    f->close();
    // Checked with no flush of deferred deletes: modality ends at the close, not when the window
    // is destroyed.
    QVERIFY(autre.isEnabled());
    QVERIFY(!etat_configuration().fenetre_options_ouverte);
  }

  void opens_at_its_record_and_saves_its_place() {
    fiche_fenetre& fiche = etat_fenetres().tableau_fenetres[index_fenetre::configuration];
    fiche.gauche = 1500;
    fiche.haut = 750;
    // The record is stored because the opening reads the settings back.
    sauver_preferences();
    Configuration* f = ouvrir();
    // Records count 15 units to a pixel: 1500 / 15 is 100 and 750 / 15 is 50.
    QCOMPARE(f->pos(), QPoint(100, 50));
    QCOMPARE(f->size(), QSize(416, 320));  // fixed, whatever the record says

    f->move(200, 120);
    f->close();
    const fiche_fenetre& apres = etat_fenetres().tableau_fenetres[index_fenetre::configuration];
    // The new place is turned back into record units: 200 * 15 is 3000 and 120 * 15 is 1800.
    QCOMPARE(apres.gauche, std::int16_t(3000));
    QCOMPARE(apres.haut, std::int16_t(1800));
    // The stored record gives height, width, left and top: 320 * 15 is 4800 and 416 * 15 is 6240,
    // followed by the new place.
    QVERIFY(lire_05().contains(QStringLiteral("s12*4800*6240*3000*1800*")));
  }

  // ---- Registration ----

  void commands_are_registered_for_the_main_window() {
    // init() emptied the services, so both commands can come only from this call.
    enregistrer_services_options_apropos();
    ServicesFenetrePrincipale& s = services_fenetre_principale();
    QVERIFY(s.afficher_configuration);
    QVERIFY(s.afficher_a_propos);
    s.afficher_configuration();
    QVERIFY(fenetre_configuration());
    // The options window is closed and destroyed first, so the about box opens with no other modal
    // window in the way.
    fenetre_configuration()->close();
    detruire_fenetres_fermees();
    s.afficher_a_propos();
    QVERIFY(fenetre_a_propos());
  }
};

QTEST_MAIN(TestConfiguration)
#include "tst_configuration.moc"
