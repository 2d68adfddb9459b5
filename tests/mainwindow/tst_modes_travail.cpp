// The working modes: the state in which every mode leaves the main window's
// menu items, toolbar buttons, tabs and the styles window's buttons (one
// table, each mode reached by the ways the program reaches it), the mode
// switch's steps, the no-site state with its work folder, the parking of the
// dockable windows for Navigation mode, and the faults mended: a project
// closed inside a set-up, Local mode chosen again with unsaved edits, an
// unsupported display with unsaved work.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>
#include <map>
#include <memory>

#include "app/core/demarrage_etat.h"
#include "engine/ancien_projet.h"
#include "engine/texte_runs.h"
#include "fenetres_factices.h"
#include "mainwindow/activation_commandes.h"
#include "mainwindow/barre_etat.h"
#include "site/core/analyse_programme.h"
#include "site/core/pages.h"
#include "styles/style.h"

using namespace cassora;
using namespace cassora::essai;

namespace {

// The modes in the columns of the table below.
enum Colonne { c_sans_site, c_ouverture, c_liste, c_survol, c_local, c_navigation, nb_colonnes };

// One command's expected state per mode: '1' enabled, '0' disabled, '-' not
// set by the mode (not checked).
struct LigneCommande {
  // Looked up by controle(): a plain menu name, or a name with an index in brackets for a member
  // of a group.
  const char* nom;
  // One character for each Colonne, plus the terminator. The compiler rejects a string longer than
  // six characters, but a shorter one is filled with zeros, and verifier_table() would read those
  // as "expected off", so every row needs all six.
  const char etats[nb_colonnes + 1];  // columns: 0, 1, 2, 8, 3, 5
};

// The command state after a mode switch. Undo and Redo follow the history,
// which is empty here (see the history test).
constexpr LigneCommande table_commandes[] = {
    // Characters, left to right: modes 0, 1, 2, 8, 3, 5.
    {"mnuouvrir", "110000"},
    {"mnu_enregistrer", "001111"},
    {"mnu_enregistrersous", "001111"},
    {"mnu_fermer", "001111"},
    {"Toolbar_des_menus(1)", "001111"},
    {"mnu_quitter", "101111"},
    {"mnu_opssion", "001111"},
    {"edission(0)", "000000"},
    {"edission(1)", "000000"},
    {"Toolbar_des_menus(2)", "000000"},
    {"Toolbar_des_menus(3)", "000000"},
    {"selectionTout", "-00010"},
    {"autoriserliencassora", "010000"},
    {"mnu_aff_pagestrier", "011110"},
    {"mnu_tailledespolices", "011111"},
    {"aff_fenetres", "001110"},
    {"mnuSTorganiz", "001010"},
    {"aff1", "001010"},
    {"Saffichage1(0)", "001110"},
    {"Saffichage1(1)", "001110"},
    {"Saffichage1(2)", "001110"},
    {"aff11", "001110"},
    {"MNUapplikerstyle", "000000"},
    {"aff111(0)", "--111-"},
    {"aff111(1)", "--011-"},
    {"fusionner", "001000"},
    {"mnu_modifier_nom_style", "000000"},
    {"Mvisualis(0)", "000001"},
    {"Mvisualis(1)", "000001"},
    {"Mvisualis(2)", "000001"},
    {"Mvisualis(3)", "000001"},
    {"Toolbar_resultat(1)", "000001"},
    {"Toolbar_resultat(2)", "000001"},
    {"Toolbar_resultat(3)", "000001"},
    {"Toolbar_resultat(4)", "000001"},
    {"Combo2", "000001"},
    {"Combo3", "000001"},
    {"Toolbar_tabstrip(1)", "110000"},
    {"Toolbar_tabstrip(2)", "001111"},
    {"Toolbar_tabstrip(3)", "001111"},
    {"Toolbar_tabstrip(4)", "001111"},
    {"Toolbar_tabstrip(5)", "001111"},
    {"mmod(0)", "001111"},
    {"mmod(1)", "001111"},
    {"mmod(2)", "001111"},
    {"mmod(3)", "001111"},
    {"mnuaide_enligne", "-11111"},
    {"mnua_proposde", "-11111"},
    // The styles window's buttons.
    {"Toolbar2(0)", "--1011"},
    {"Toolbar2(1)", "--1000"},
    {"Toolbar2(2)", "--1000"},
    {"Toolbar2(3)", "--1000"},
    {"Toolbar2(4)", "--1000"},
    {"Toolbar2(5)", "--1011"},
    {"Toolbar2(6)", "--1011"},
    {"Toolbar2(7)", "--1011"},
    {"Toolbar2(8)", "--0000"},
    {"Toolbar2(9)", "--0000"},
    {"Toolbar2(10)", "--1011"},
};

// Which control is pressed or checked (same codes), and which pickers show.
constexpr LigneCommande table_presses[] = {
    // Characters, left to right: modes 0, 1, 2, 8, 3, 5.
    {"Toolbar_tabstrip(1)", "010000"},
    {"Toolbar_tabstrip(2)", "001000"},
    {"Toolbar_tabstrip(3)", "000100"},
    {"Toolbar_tabstrip(4)", "000010"},
    {"Toolbar_tabstrip(5)", "000001"},
    {"mmod(0)", "001000"},
    {"mmod(1)", "000100"},
    {"mmod(2)", "000010"},
    {"mmod(3)", "000001"},
    {"Toolbar2(0)", "----11"},
    {"Toolbar2(1)", "----00"},
    {"Toolbar2(4)", "----00"},
};

// Kept apart from the pressed table because the pickers are widgets: visible() casts to QWidget,
// where presse() casts to QAction.
constexpr LigneCommande table_visibles[] = {
    {"Combo2", "000001"},
    {"Combo3", "000001"},
};

// Mode values do not follow the order of the columns, nor are they tab numbers: tab 3 gives
// mode::survol and tab 4 gives mode::local. Any value not listed falls into the navigation column,
// so a new mode needs its own case here as well as a column.
Colonne colonne_du_mode(std::int16_t m) {
  switch (m) {
    case mode::sans_site:
      return c_sans_site;
    case mode::ouverture:
      return c_ouverture;
    case mode::liste:
      return c_liste;
    case mode::survol:
      return c_survol;
    case mode::local:
      return c_local;
    default:
      return c_navigation;
  }
}

}  // namespace

class TestModesTravail : public QObject {
  Q_OBJECT

 private:
  // Lives as long as the test object, so the settings folder named in the environment exists for
  // all the tests.
  QTemporaryDir m_reglages;
  // Null until ouvrir() runs and again after cleanup(), so c(), controle() and releve() may be
  // used only in between.
  std::unique_ptr<FenetrePrincipale> m_fenetre;
  std::unique_ptr<FenetresFactices> m_outils;
  // Names of the hooks in the order they were called, with their arguments where there are some.
  // The hooks connected in init() write into this very list, so tests clear it in place to look at
  // a single step.
  QStringList m_journal;

  ControlesMenuGeneral& c() { return m_fenetre->controles(); }

  void ouvrir(const QStringList& pages = {QStringLiteral("a.htm"), QStringLiteral("index.htm")}) {
    m_outils = std::make_unique<FenetresFactices>(pages);
    m_fenetre = std::make_unique<FenetrePrincipale>();
    m_fenetre->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_fenetre.get()));
  }

  // A control of the tables by its name: a menu item, a toolbar button, a
  // picker, a button of the styles window.
  QObject* controle(const QString& nom) {
    // Action names come first, and this covers the indexed menu items such as mmod(0), whose group
    // is not among the bars below. Only names that are not actions of the main window go on to the
    // pickers and the bars.
    if (QAction* a = m_fenetre->action_nommee(nom)) return a;
    if (nom == u"Combo2") return c().Combo2;
    if (nom == u"Combo3") return c().Combo3;
    // "Toolbar2(10)" has its bracket at 8: the bar is "Toolbar2", the rest "10)" loses its last
    // character, and n is 10. A name without a bracket gives -1, so left() keeps it whole, no bar
    // matches and the result is null.
    const int ouvrante = nom.indexOf(QLatin1Char('('));
    const QString barre = nom.left(ouvrante);
    const int n = nom.mid(ouvrante + 1).chopped(1).toInt();
    if (barre == u"Toolbar_des_menus") return c().Toolbar_des_menus.bouton(n);
    if (barre == u"Toolbar_tabstrip") return c().Toolbar_tabstrip.bouton(n);
    if (barre == u"Toolbar_resultat") return c().Toolbar_resultat.bouton(n);
    if (barre == u"Toolbar2") return bouton_styles(n);
    return nullptr;
  }

  // The tables mix actions and combo boxes, which share no isEnabled() in a common base, so the
  // action cast is tried first. The object must be one or the other, since the second cast is not
  // checked.
  static bool actif(QObject* o) {
    if (auto* a = qobject_cast<QAction*>(o)) return a->isEnabled();
    return qobject_cast<QWidget*>(o)->isEnabled();
  }
  // Works only for actions, so the pressed table may name no picker.
  static bool presse(QObject* o) { return qobject_cast<QAction*>(o)->isChecked(); }
  // isHidden() tells whether the widget itself was hidden, whatever its parents do; isVisible()
  // would also be false when a parent is not shown.
  static bool visible(QObject* o) { return !qobject_cast<QWidget*>(o)->isHidden(); }

  // Checks one of the tables for the column of the mode in force.
  template <std::size_t N>
  void verifier_table(const LigneCommande (&table)[N], bool (*lire)(QObject*), const char* quoi) {
    // The column comes from the mode actually reached, not from the one expected. A caller must
    // check the mode first, or a switch to the wrong mode would be compared with that mode's own
    // column and pass.
    const int colonne = colonne_du_mode(etat_principal().mode_travail);
    for (const LigneCommande& ligne : table) {
      const char attendu = ligne.etats[colonne];
      // Skipped before the lookup, so a control need not even exist in a mode that does not set
      // it.
      if (attendu == '-') continue;
      QObject* o = controle(QString::fromLatin1(ligne.nom));
      // Must come before lire(), which uses the object without a null check. A failure ends this
      // table only; the caller still goes on to the next one.
      QVERIFY2(o, ligne.nom);
      const QByteArray message = QByteArray(ligne.nom) + " " + quoi;
      QVERIFY2(lire(o) == (attendu == '1'), message.constData());
    }
  }

  // Every command's enabled, pressed and visible state, for comparisons.
  std::map<QString, std::array<bool, 3>> releve() {
    // Keyed by name so that two readings can be compared whole with == or entry by entry. Actions
    // without a name are left out, as nothing would tell them apart in the map.
    std::map<QString, std::array<bool, 3>> etats;
    for (QAction* a : m_fenetre->findChildren<QAction*>())
      if (!a->objectName().isEmpty())
        etats[a->objectName()] = {a->isEnabled(), a->isChecked(), a->isVisible()};
    // The styles window's buttons are read through bouton_styles(), so the tool windows must
    // exist. Their visibility is not followed: the constant true keeps it equal in each reading.
    for (int n = 0; n < 11; ++n) {
      QAction* b = bouton_styles(n);
      etats[QStringLiteral("Toolbar2(%1)").arg(n)] = {b->isEnabled(), b->isChecked(), true};
    }
    // A combo box has no checked state; the constant false fills its place so that all entries
    // have the same shape.
    for (QComboBox* combo : {c().Combo2, c().Combo3})
      etats[combo->objectName()] = {combo->isEnabled(), false, !combo->isHidden()};
    return etats;
  }

 private slots:
  void initTestCase() {
    // Without a valid folder the next line would name an unusable path.
    QVERIFY(m_reglages.isValid());
    // On Unix, QSettings looks here for the user's settings. Set before any window is made, it
    // keeps the tests from reading or changing those of the person running them.
    qputenv("XDG_CONFIG_HOME", m_reglages.path().toUtf8());
  }

  // Runs before each data row too, so no row sees the mode, journal or hooks of the one before.
  // Tests replace single hooks after this, and what they do not replace stays silent or writes to
  // the journal.
  void init() {
    remettre_etat_a_zero();
    m_journal.clear();
    brancher_services_muets();
    brancher_crochets(m_journal);
  }

  // The main window goes before the tool windows. The hooks and services are then emptied because
  // many tests put in lambdas that hold references to their own local variables, which are gone
  // once the test function has returned; the next test must not reach them.
  void cleanup() {
    m_fenetre.reset();
    m_outils.reset();
    crochets_modes() = CrochetsModes{};
    textes_fenetres_outils() = TextesFenetresOutils{};
    textes_fenetres_outils() = TextesFenetresOutils{};
    services_fenetre_principale() = ServicesFenetrePrincipale{};
    etat_demarrage() = EtatDemarrage{};
  }

  // ---- The table ----

  void every_mode_sets_its_commands_data() {
    QTest::addColumn<QList<int>>("chemin");  // 0: no step; 10 + t: through processing to tab t
    // Kept as int, since the test compares after converting the mode, which gives readable numbers
    // in a failure message.
    QTest::addColumn<int>("mode_attendu");
    QTest::newRow("no site, after Load") << QList<int>{} << int(mode::sans_site);
    QTest::newRow("open a site") << QList<int>{1} << int(mode::ouverture);
    // Choosing the mode already in force must give the same table as entering it once; the rows
    // ending in "again" ask the same of the list and navigation modes.
    QTest::newRow("open, twice") << QList<int>{1, 1} << int(mode::ouverture);
    QTest::newRow("list, from processing") << QList<int>{12} << int(mode::liste);
    QTest::newRow("hover, from processing") << QList<int>{13} << int(mode::survol);
    QTest::newRow("local, from processing") << QList<int>{14} << int(mode::local);
    QTest::newRow("navigation, from processing") << QList<int>{15} << int(mode::navigation);
    QTest::newRow("hover, from list") << QList<int>{12, 3} << int(mode::survol);
    QTest::newRow("list, from hover") << QList<int>{13, 2} << int(mode::liste);
    QTest::newRow("list, again") << QList<int>{12, 2} << int(mode::liste);
    // Traced: 15 goes through processing to tab 5, navigation, then 4 clicks straight to tab 4,
    // which is mode::local. The rows that leave navigation also cover the return of the parked
    // windows.
    QTest::newRow("local, from navigation") << QList<int>{15, 4} << int(mode::local);
    QTest::newRow("navigation, from local") << QList<int>{14, 5} << int(mode::navigation);
    QTest::newRow("navigation, again") << QList<int>{15, 5} << int(mode::navigation);
    QTest::newRow("list, from navigation") << QList<int>{15, 2} << int(mode::liste);
    QTest::newRow("hover, from local") << QList<int>{14, 3} << int(mode::survol);
    // The 12 opens a project in list mode and the 0 then calls remettre_mode_sans_site(). The
    // result must match the first row, which has no step at all.
    QTest::newRow("no site, after closing a project") << QList<int>{12, 0} << int(mode::sans_site);
  }

  void every_mode_sets_its_commands() {
    QFETCH(QList<int>, chemin);
    QFETCH(int, mode_attendu);
    ouvrir();
    // A 0 goes back to the no-site state, 10 and above go through processing to tab pas - 10, and
    // 1 to 5 are direct changes of tab.
    for (int pas : chemin) {
      if (pas == 0)
        remettre_mode_sans_site();
      else if (pas >= 10)
        passer_par_traitement(static_cast<std::int16_t>(pas - 10));
      else
        changer_mode_travail(static_cast<std::int16_t>(pas));
    }
    // Comes before the tables because verifier_table() picks its column from the mode in force.
    QCOMPARE(int(etat_principal().mode_travail), mode_attendu);
    verifier_table(table_commandes, actif, "enabled");
    verifier_table(table_presses, presse, "pressed");
    verifier_table(table_visibles, visible, "visible");
    // A switch may turn the busy state and the wait cursor on while it works, but must have
    // released both by the time it returns, or the program would stay locked.
    QVERIFY(!est_occupe());
    QVERIFY(c().Picture2->isHidden());
    QVERIFY(!QApplication::overrideCursor());
  }

  // A busy state on and off (twice on, once off) gives back exactly what
  // every mode had enabled.
  void busy_state_gives_back_what_each_mode_had_data() {
    // Same code as a path step above: 10 + t goes through processing to tab t, 1 to 9 is a direct
    // change, and -1 does nothing and leaves the state after loading.
    QTest::addColumn<int>("pas");
    QTest::newRow("no site") << -1;
    QTest::newRow("open") << 1;
    QTest::newRow("list") << 12;
    QTest::newRow("hover") << 13;
    QTest::newRow("local") << 14;
    QTest::newRow("navigation") << 15;
  }

  void busy_state_gives_back_what_each_mode_had() {
    QFETCH(int, pas);
    ouvrir();
    if (pas >= 10)
      passer_par_traitement(static_cast<std::int16_t>(pas - 10));
    else if (pas > 0)
      changer_mode_travail(static_cast<std::int16_t>(pas));
    // Read before the busy state locks anything; it is the reference for the comparison at the
    // end.
    const auto avant = releve();
    definir_etat_occupe(true);
    // The second call finds all commands already off. If it saved the states again, it would save
    // "all disabled" over the real ones, and the single call with false below would bring nothing
    // back.
    definir_etat_occupe(true);
    QVERIFY(!c().mnu_quitter->isEnabled());
    QVERIFY(!c().mnuaide_enligne->isEnabled());
    QVERIFY(!m_fenetre->close());  // refused while busy
    QVERIFY(m_fenetre->isVisible());
    definir_etat_occupe(false);
    QVERIFY(!est_occupe());
    const auto apres = releve();
    // Goes through the names known before: at() throws if a control has disappeared, and the
    // message names the first one whose state differs.
    for (const auto& [nom, etat] : avant) QVERIFY2(apres.at(nom) == etat, qPrintable(nom));
  }

  // ---- Undo and Redo from the history ----

  void undo_redo_follow_the_history_data() {
    QTest::addColumn<int>("pas");
    QTest::addColumn<int>("entrees");
    // How many of the entries are undone. Undo needs annulees < entrees and Redo needs annulees >
    // 0, so 3 entries with 1 undone enable both, while 3 with 3 undone leave only Redo.
    QTest::addColumn<int>("annulees");
    QTest::addColumn<bool>("annuler");
    QTest::addColumn<bool>("retablir");
    QTest::newRow("list, empty history") << 12 << 0 << 0 << false << false;
    QTest::newRow("list, three entries, none undone") << 12 << 3 << 0 << true << false;
    QTest::newRow("list, three entries, all undone") << 12 << 3 << 3 << false << true;
    QTest::newRow("hover, three entries, one undone") << 13 << 3 << 1 << true << true;
    // The same history as the hover row above, which enables both commands, so only the mode can
    // explain the difference.
    QTest::newRow("local ignores the history") << 14 << 3 << 1 << false << false;
    QTest::newRow("navigation ignores the history") << 15 << 3 << 1 << false << false;
  }

  void undo_redo_follow_the_history() {
    QFETCH(int, pas);
    QFETCH(int, entrees);
    QFETCH(int, annulees);
    QFETCH(bool, annuler);
    QFETCH(bool, retablir);
    QList<std::int16_t> modes_lus;
    // Answers with the row's counts whatever mode is asked for, and notes that mode for the check
    // below. It is set before the window opens so that no reading escapes it.
    crochets_modes().lire_historique = [&modes_lus, entrees, annulees](std::int16_t m) {
      modes_lus << m;
      return EtatHistorique{entrees, annulees};
    };
    ouvrir();
    passer_par_traitement(static_cast<std::int16_t>(pas - 10));
    // The menu item and its toolbar twin are two separate actions, so each pair is checked to
    // agree: edission(0) with button 2, edission(1) with button 3.
    QCOMPARE(c().edission[0]->isEnabled(), annuler);
    QCOMPARE(c().Toolbar_des_menus.bouton(2)->isEnabled(), annuler);
    QCOMPARE(c().edission[1]->isEnabled(), retablir);
    QCOMPARE(c().Toolbar_des_menus.bouton(3)->isEnabled(), retablir);
    // The history may be asked for only under the mode finally reached, not under the opening mode
    // passed on the way. If it was not read at all, the loop has nothing to check.
    for (std::int16_t m : modes_lus) QCOMPARE(m, etat_principal().mode_travail);
    // Steps 12 and 13 are list and hover, the two modes of this table whose commands follow the
    // history.
    if (pas <= 13) QVERIFY(m_journal.contains(QStringLiteral("marquer_historique_a_reprendre")));
  }

  // ---- The switch ----

  void switch_steps_in_order() {
    // The default pages put a.htm before index.htm, so a switch that merely took the first row of
    // the list would fail the start page check below.
    ouvrir();
    etat_principal().derniere_etiquette_cliquee = QStringLiteral("Elément 3");
    etat_principal().derniere_valeur_editeur = QStringLiteral("bold");
    etat_principal().dernier_fichier_clique = QStringLiteral("a.htm");
    passer_par_traitement(2);
    QCOMPARE(etat_principal().derniere_etiquette_cliquee, QString());
    QCOMPARE(etat_principal().derniere_valeur_editeur, QString());
    QCOMPARE(etat_principal().dernier_fichier_clique, QString());
    // No page shown: the start page.
    QCOMPARE(etat_principal().page_courante, QStringLiteral("index.htm"));
    const QStringList attendu = {
        "autoriser_rechargement_apercu",
        "marquer_historique_a_reprendre",
        "textes_tri_styles_mode_liste",
        "proposer_sauvegarde_page_locale",
        "activer_outils_regroupement",
        "initialiser_critere_liste",
        "regrouper_et_rafraichir_styles -1 -1 -1",
        "reconstruire_feuille_dynamique -1",
        "ajuster_colonnes_liste_styles",
        "verifier_affichage",
    };
    // What the passage through opening wrote to the journal comes earlier and is skipped. From
    // here the comparison runs to the end of the journal, so an extra, missing or misplaced step
    // fails it.
    const int debut = m_journal.indexOf(QStringLiteral("autoriser_rechargement_apercu"));
    QVERIFY(debut >= 0);
    QCOMPARE(m_journal.mid(debut), attendu);
    // The page list's row of the current page is selected.
    QCOMPARE(m_outils->liste_pages->currentItem()->text(), QStringLiteral("index.htm"));
    // A page already shown stays.
    etat_principal().page_courante = QStringLiteral("a.htm");
    // Tab 3 is hover: the page chosen by hand must survive a change of mode, and the list must
    // follow it.
    changer_mode_travail(3);
    QCOMPARE(etat_principal().page_courante, QStringLiteral("a.htm"));
    QCOMPARE(m_outils->liste_pages->currentItem()->text(), QStringLiteral("a.htm"));
  }

  void out_of_range_tab_changes_nothing() {
    ouvrir();
    // 0 and 6 are the values just outside the tabs 1 to 5. Controls, mode and journal are all
    // compared, so a switch that began and then gave up would show.
    const auto avant = releve();
    changer_mode_travail(0);
    changer_mode_travail(6);
    QCOMPARE(etat_principal().mode_travail, mode::sans_site);
    QVERIFY(releve() == avant);
    QVERIFY(!m_journal.contains(QStringLiteral("verifier_affichage")));
  }

  void open_mode_shows_the_site_window_and_locks_exit() {
    ouvrir();
    changer_mode_travail(1);
    QVERIFY(m_journal.contains(QStringLiteral("afficher_fenetre_site")));
    // The disabled Exit item and the refused close() go together: the window's own close button
    // must not get round the locked command.
    QVERIFY(!c().mnu_quitter->isEnabled());
    QVERIFY(!m_fenetre->close());
    QCOMPARE(c().StatusBar1->texte_panneau(2), QString());
  }

  void hover_mode_status_texts() {
    ouvrir({QStringLiteral("a.htm"), QStringLiteral("b.htm"), QStringLiteral("c.htm")});
    passer_par_traitement(3);
    // A single space, not an empty text, which is what the other modes' checks here expect of a
    // cleared panel.
    QCOMPARE(c().StatusBar1->texte_panneau(2), QStringLiteral(" "));
    QCOMPARE(c().StatusBar1->texte_panneau(3), QStringLiteral("Web Pages : 3"));
    const QStringList ordre = {"liberer_survol_fige", "autoriser_rechargement_apercu"};
    // Takes exactly two entries from the first name, so the two steps must follow each other with
    // nothing in between.
    QCOMPARE(m_journal.mid(m_journal.indexOf(ordre[0]), 2), ordre);
    QVERIFY(m_journal.indexOf("ecrire_page_aucun_style_survole") <
            m_journal.indexOf("reinitialiser_mode_survol"));
    QVERIFY(m_journal.contains("initialiser_critere_survol"));
  }

  void local_mode_shows_the_current_page() {
    ouvrir();
    etat_principal().page_courante = QStringLiteral("a.htm");
    passer_par_traitement(4);
    // The page must be shown after the list of pages is filled, and the local style list reset
    // right after it, as the next lines check.
    const int affiche = m_journal.indexOf(QStringLiteral("afficher_page_navigateur a.htm"));
    QVERIFY(affiche > m_journal.indexOf(QStringLiteral("remplir_liste_toutes_pages")));
    // value() gives an empty string when the page was the last entry, so the test fails with a
    // message instead of reading past the end.
    QCOMPARE(m_journal.value(affiche + 1), QStringLiteral("reinitialiser_liste_styles_locale"));
    QVERIFY(m_journal.contains(QStringLiteral("effacer_selection_locale")));
    // The edit panel is locked; the rename button answers.
    QVERIFY(!fenetres_outils().edition.Command1->isEnabled());
    QVERIFY(bouton_styles(10)->isEnabled());
    QVERIFY(!fenetres_outils().pages.ListView2->isHidden());
  }

  void navigation_shows_the_page_and_parks() {
    QStringList navigations;
    // Stands in for the preview and keeps each path it is sent; the comparison below also proves
    // that the switch navigates once, not twice.
    services_fenetre_principale().naviguer_apercu_vers = [&navigations](const QString& chemin) {
      navigations << chemin;
    };
    ouvrir();
    // The folder need not exist: the switch only has to join it to the page's relative path,
    // subfolder included.
    etat_demarrage().dossier_travail = QStringLiteral("/nonexistent/tempcassora");
    etat_principal().page_courante = QStringLiteral("sub/p.htm");
    // Filled beforehand, so that the empty text checked later shows the switch cleared it.
    c().StatusBar1->definir_texte_panneau(4, QStringLiteral("info"));
    passer_par_traitement(5);
    QCOMPARE(navigations, QStringList{"/nonexistent/tempcassora/sub/p.htm"});
    QCOMPARE(c().Combo2->currentText(), QStringLiteral("sub/p.htm"));
    QCOMPARE(c().StatusBar1->texte_panneau(4), QString());
    QVERIFY(etat_principal().fenetres_parquees);
  }

  // ---- Parking ----

  void parking_saves_places_and_bands_then_brings_them_back() {
    ouvrir();
    // A docked record gives the size of its band: dock state 1 puts its height, 3000, on band 0,
    // and dock state 3 puts its width, 4200, on band 2. These are the sizes that must come back at
    // the end.
    fiche_fenetre& haute = etat_fenetres().tableau_fenetres[index_fenetre::editionflottant];
    haute.etat_ancrage = 1;
    haute.hauteur = 3000;
    fiche_fenetre& gauche = etat_fenetres().tableau_fenetres[index_fenetre::special_cassora];
    gauche.etat_ancrage = 3;
    gauche.largeur = 4200;
    // Three different places with no coordinate repeated, so that windows or axes swapped in the
    // saved array would show.
    m_outils->edition->move(10, 20);
    m_outils->styles->move(30, 40);
    m_outils->pages->move(50, 60);
    int relayouts = 0;
    services_fenetre_principale().reorganiser_bandes = [&relayouts] { ++relayouts; };

    passer_par_traitement(5);
    // The places are saved in twips, 15 to the pixel: (10, 20) becomes 150, 300, then (30, 40) and
    // (50, 60) give 450 to 900. The last two slots hold the band sizes, already in twips.
    const std::array<std::int16_t, 8> attendu = {150, 300, 450, 600, 750, 900, 3000, 4200};
    QCOMPARE(etat_fenetres().positions_parquees, attendu);
    // The windows are moved off the visible area, not hidden, so their shown state needs no
    // saving.
    for (QWidget* w : {m_outils->edition.data(), m_outils->styles.data(), m_outils->pages.data()})
      QCOMPARE(w->pos(), QPoint(-667, -667));
    // Parked bands shrink to 15 twips, which is one pixel.
    QCOMPARE(m_fenetre->epaisseur_bande(0), 15);
    QCOMPARE(m_fenetre->epaisseur_bande(2), 15);
    // Band resizes lay nothing out while parked.
    relayouts = 0;
    // This also changes the band's size while parked. The return must bring back 3000 from the
    // saved array, not this 600.
    m_fenetre->definir_epaisseur_bande(0, 600);
    // Lets a layout put off to the event loop run now, so that the zero below is not merely an
    // early reading.
    QCoreApplication::processEvents();
    QCOMPARE(relayouts, 0);

    // Leaving navigation must bring the windows back by itself; no test step calls the return
    // before this.
    changer_mode_travail(2);
    QCOMPARE(etat_principal().mode_travail, mode::liste);
    QVERIFY(!etat_principal().fenetres_parquees);
    QCOMPARE(m_outils->edition->pos(), QPoint(10, 20));
    QCOMPARE(m_outils->styles->pos(), QPoint(30, 40));
    QCOMPARE(m_outils->pages->pos(), QPoint(50, 60));
    QCOMPARE(m_fenetre->epaisseur_bande(0), 3000);
    QCOMPARE(m_fenetre->epaisseur_bande(2), 4200);
    QCOMPARE(etat_principal().hauteur_bande_haute, 3000.0);
    QCOMPARE(etat_principal().largeur_bande_gauche, 4200);
    QVERIFY(relayouts >= 1);
    // Not parked: the return does nothing.
    relayouts = 0;
    // Called a second time, it must not move windows or lay out bands from the old saved places,
    // nor change the mode.
    rappeler_fenetres_parquees();
    QCOMPARE(relayouts, 0);
    QCOMPARE(etat_principal().mode_travail, mode::liste);
  }

  void parking_without_docked_records_keeps_thin_bands() {
    ouvrir();
    passer_par_traitement(5);
    // No record was docked here, so there is no band size to save and the slots keep the thin 15.
    QCOMPARE(etat_fenetres().positions_parquees[6], std::int16_t{15});
    QCOMPARE(etat_fenetres().positions_parquees[7], std::int16_t{15});
    // Navigation again keeps the places the windows came from, and they come
    // back there.
    const auto places = etat_fenetres().positions_parquees;
    // The windows already stand at the parking place. Saving their positions again would write
    // that over their real places, and they could not come back on screen.
    changer_mode_travail(5);
    QCOMPARE(etat_fenetres().positions_parquees, places);
    QCOMPARE(m_outils->edition->pos(), QPoint(-667, -667));
    changer_mode_travail(2);
    // The saved places are twips and the window's position is in pixels, so a saved 150 must come
    // back as 10.
    QCOMPARE(m_outils->edition->pos(),
             QPoint(twips_en_pixels(places[0]), twips_en_pixels(places[1])));
    // Guards the comparison above, which would also hold if the saved place were itself the
    // parking place.
    QVERIFY(m_outils->edition->x() > -600);
  }

  // ---- The no-site state ----

  void no_site_state_clears_the_project_and_rebuilds_the_work_folder() {
    QTemporaryDir racine;
    QVERIFY(racine.isValid());
    // The picture must lie under img in the program folder: the rebuilt work folder gets its copy
    // from there.
    QDir(racine.path()).mkpath(QStringLiteral("prog/img"));
    QFile image(racine.filePath(QStringLiteral("prog/img/cassora.png")));
    QVERIFY(image.open(QIODevice::WriteOnly));
    image.write("png");
    image.close();
    const QString travail = racine.filePath(QStringLiteral("tempcassora"));
    QDir(racine.path()).mkpath(QStringLiteral("tempcassora/site/sub"));
    // A file in a nested folder, so that only a removal of the whole tree passes.
    QFile reste(travail + QStringLiteral("/site/sub/old.htm"));
    QVERIFY(reste.open(QIODevice::WriteOnly));
    reste.close();
    // Both folders are set before the window opens, and they lie in the temporary folder because
    // the work folder is really emptied.
    etat_demarrage().dossier_programme = racine.filePath(QStringLiteral("prog"));
    etat_demarrage().dossier_travail = travail;

    ouvrir();
    passer_par_traitement(2);
    // From here on, each piece of project state is given a value different from its empty one;
    // without that, the checks after the reset would pass even if it did nothing.
    etat_ancien_projet().feuille_avec_body = true;
    etat_styles().cle_style_principal = ".style3";
    etat_styles().dico_signatures["arial"] = ".style3";
    etat_texte_runs().dernier_numero_element = 42;
    etat_projet().echec_projet = true;
    c().StatusBar1->definir_texte_panneau(3, QStringLiteral("x"));
    c().StatusBar1->definir_texte_panneau(4, QStringLiteral("y"));
    c().Combo3->setEditText(QStringLiteral("frames.htm"));
    // Drops what opening the project wrote, so the hooks found below were called by the reset
    // itself.
    m_journal.clear();

    remettre_mode_sans_site();
    QCOMPARE(etat_principal().mode_travail, mode::sans_site);
    QVERIFY(!etat_ancien_projet().feuille_avec_body);
    QVERIFY(etat_styles().cle_style_principal.empty());
    QVERIFY(etat_styles().dico_signatures.empty());
    QCOMPARE(etat_texte_runs().dernier_numero_element, 0);
    QVERIFY(!etat_projet().echec_projet);
    QCOMPARE(etat_principal().page_courante, QString());
    // Panels 3 and 4 were filled above, and panel 2 must be empty as well.
    for (int n = 2; n <= 4; ++n) QCOMPARE(c().StatusBar1->texte_panneau(n), QString());
    QCOMPARE(c().Combo3->currentText(), QString());
    for (const char* crochet : {"effacer_etat_local", "effacer_elements", "effacer_etat_site",
                                "appliquer_fiches_fenetres all"})
      QVERIFY2(m_journal.contains(QString::fromLatin1(crochet)), crochet);
    // The work folder holds only its fresh start.
    QVERIFY(!QFileInfo::exists(travail + QStringLiteral("/site")));
    QVERIFY(QFileInfo::exists(travail + QStringLiteral("/CSScassora/cassora.png")));
    QVERIFY(QFileInfo(travail + QStringLiteral("/CSScassora/xw")).isDir());
  }

  // ---- Placement at the end of processing ----

  void end_of_processing_writes_a_blank_inspector_page() {
    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    etat_demarrage().chemin_page_inspecteur = dossier.filePath(QStringLiteral("ca7.htm"));
    ouvrir();
    fiche_fenetre& fiche = etat_fenetres().tableau_fenetres[index_fenetre::listviewflottant];
    fiche.nom_fenetre = QStringLiteral("listviewflottant");
    // The record is in twips and the window in pixels: 300 and 450 become the place (20, 30), 3000
    // and 1500 the size 200 by 100.
    fiche.gauche = 300;
    fiche.haut = 450;
    fiche.largeur = 3000;
    fiche.hauteur = 1500;
    // Called directly, without a passage through processing, so the test sees this step alone.
    restaurer_disposition_fenetres();
    QCOMPARE(m_outils->pages->pos(), QPoint(20, 30));
    QCOMPARE(m_outils->pages->size(), QSize(200, 100));
    // The flag must be down again once the windows are placed.
    QVERIFY(!etat_fenetres().placement_en_cours);
    QFile page(etat_demarrage().chemin_page_inspecteur);
    QVERIFY(page.open(QIODevice::ReadOnly));
    // Read without the text flag, so the line ending is compared byte for byte.
    QCOMPARE(page.readAll(), QByteArray("<HTML><HEAD></HEAD><BODY></body></html>\r\n"));
    QVERIFY(m_journal.contains("remplir_combos_pages"));
    // The page must be the last thing shown, after the page pickers are filled.
    QCOMPARE(m_journal.last(), QStringLiteral("naviguer_navigateur_styles ") +
                                   etat_demarrage().chemin_page_inspecteur);
  }

  // ---- Faults mended ----

  // A failed regrouping closes the project inside the Global by List set-up:
  // nothing more runs on the closed project, the unloaded windows are never
  // touched, and the program can be closed.
  void project_closed_inside_a_set_up_leaves_the_program_closable() {
    ouvrir();
    // Returning 0 reports failure; the hooks that succeed in these tests return -1. This lambda
    // replaces the journal's own, so the regrouping leaves no entry.
    crochets_modes().regrouper_et_rafraichir_styles = [](std::int16_t, std::int16_t, std::int16_t) {
      return std::int16_t{0};
    };
    // Does what closing a project does, in the middle of the set-up that called it: when it
    // returns, the mode is no longer the list and the tool windows are unloaded. The set-up must
    // notice this before its next step.
    crochets_modes().fermer_projet_sur_erreur = [this] {
      m_journal << QStringLiteral("fermer_projet_sur_erreur");
      remettre_mode_sans_site();
      decharger_fenetres_outils();
    };
    passer_par_traitement(2);
    QCOMPARE(etat_principal().mode_travail, mode::sans_site);
    QVERIFY(m_journal.contains("fermer_projet_sur_erreur"));
    QVERIFY(!m_journal.contains("reconstruire_feuille_dynamique -1"));
    QVERIFY(!m_journal.contains("ajuster_colonnes_liste_styles"));
    QCOMPARE(m_journal.count("verifier_affichage"), 1);  // mode 1's only
    // Cleared at once, even though the widget itself may still await deletion; code that tests
    // this pointer already sees the window as gone.
    QVERIFY(!fenetres_outils().special_cassora);
    QVERIFY(!est_occupe());
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(c().mnu_quitter->isEnabled());
    QVERIFY(c().mnuaide_enligne->isEnabled());
    // The windows go once the event loop has them.
    QPointer<QWidget> styles = m_outils->styles;
    QTest::qWait(10);
    // Carries out deletions still queued after the wait, so the check does not depend on when the
    // event loop gets to them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!styles);
    QVERIFY(m_fenetre->close());
  }

  void local_page_read_failure_stops_the_local_set_up() {
    ouvrir();
    // The failure is reported by the 0, but the project is already closed by then. The set-up must
    // stop there, as the reset of the local style list would work on a project that no longer
    // exists.
    crochets_modes().afficher_page_navigateur = [this](const QString&) {
      remettre_mode_sans_site();
      return std::int16_t{0};
    };
    passer_par_traitement(4);
    QCOMPARE(etat_principal().mode_travail, mode::sans_site);
    QVERIFY(!m_journal.contains("reinitialiser_liste_styles_locale"));
    QVERIFY(c().mnu_quitter->isEnabled());
    QVERIFY(!est_occupe());
  }

  // Local chosen again while in it offers to save the page before it is
  // shown again; entering Local from another mode does not ask twice.
  void local_again_offers_to_save_the_page_first() {
    ouvrir();
    passer_par_traitement(4);
    // Entering from the opening mode must make no offer in the Local set-up.
    QCOMPARE(m_journal.count("proposer_sauvegarde_page_locale"), 0);
    m_journal.clear();
    changer_mode_travail(4);
    // The order matters: showing the page again replaces its content, so an offer made afterwards
    // would come too late for the unsaved edits.
    const int offre = m_journal.indexOf(QStringLiteral("proposer_sauvegarde_page_locale"));
    QVERIFY(offre >= 0);
    QVERIFY(offre < m_journal.indexOf(QStringLiteral("afficher_page_navigateur index.htm")));
  }

  // A tab clicked while a switch runs (the Local set-up lets events run while
  // the page loads) waits: Local is set up whole, then the clicked mode runs.
  // A click on a tab that the finished switch disabled is refused, the tab of
  // the mode in force pressed again.
  void tab_clicked_during_a_switch_waits_for_it() {
    ouvrir();
    // Sends a tab's click on to the real mode switch. The second argument plays no part here.
    services_fenetre_principale().aiguiller_changement_mode = [](std::int16_t n, std::int16_t) {
      changer_mode_travail(n);
    };
    passer_par_traitement(2);
    // The hook clicks once only, so showing the page again would not start another change of mode.
    bool clique = false;
    // A reference to the hook itself, so the assignment further down replaces it for the second
    // half of the test.
    auto& afficher = crochets_modes().afficher_page_navigateur;
    afficher = [this, &clique](const QString& page) {
      m_journal << QStringLiteral("afficher_page_navigateur ") + page;
      if (!clique) {
        clique = true;
        c().Toolbar_tabstrip.bouton(3)->trigger();  // Global Hover, clicked meanwhile
        m_journal << QStringLiteral("clicked");
      }
      return std::int16_t{-1};
    };
    m_journal.clear();
    // Returns only when both switches are over: the mode is compared on the next line without
    // waiting. So the kept click is served at the end of the first switch.
    c().Toolbar_tabstrip.bouton(4)->trigger();
    QCOMPARE(etat_principal().mode_travail, mode::survol);
    const int clic = m_journal.indexOf(QStringLiteral("clicked"));
    // Nothing of the Hover set-up ran before Local had finished.
    QVERIFY(clic >= 0);
    // The journal marks the moment of the click, inside the Local set-up. Hover's own step must
    // come after it, which shows the click did not start a switch inside the other.
    QVERIFY(m_journal.indexOf(QStringLiteral("reinitialiser_mode_survol")) > clic);
    QVERIFY(m_journal.indexOf(QStringLiteral("verifier_affichage")) > clic);
    QVERIFY(c().Toolbar_tabstrip.bouton(3)->isChecked());
    QVERIFY(!c().Toolbar_tabstrip.bouton(4)->isChecked());

    // A click on a tab disabled by the switch under way is refused.
    afficher = [this](const QString&) {
      // Tab 2 is still enabled at this moment, so the click is taken and kept; the next hook then
      // disables the tab before the click is served.
      c().Toolbar_tabstrip.bouton(2)->trigger();
      return std::int16_t{-1};
    };
    // Runs after the page is shown, so the order is: click kept, tabs disabled, switch ends, click
    // looked at again.
    crochets_modes().reinitialiser_liste_styles_locale = [this] {
      // The project closes while Local is set up: tabs 2 to 5 go off.
      for (int n = 2; n <= 5; ++n) c().Toolbar_tabstrip.bouton(n)->setEnabled(false);
      etat_principal().mode_travail = mode::ouverture;
    };
    changer_mode_travail(4);
    // Had the kept click been served without looking at the tab's state again, the mode would now
    // be the list.
    QCOMPARE(etat_principal().mode_travail, mode::ouverture);
    QVERIFY(!c().Toolbar_tabstrip.bouton(2)->isChecked());
    QVERIFY(c().Toolbar_tabstrip.bouton(1)->isChecked());
  }

  // Tabs clicked while the preview loads a page (the tabs locked for it) are
  // not lost: the last one clicked is switched to when the load ends, also
  // when the load is the one a switch started and outlasts it.
  void tab_clicked_while_a_page_loads_wins_at_the_end_of_the_load() {
    ouvrir();
    services_fenetre_principale().aiguiller_changement_mode = [](std::int16_t n, std::int16_t) {
      changer_mode_travail(n);
    };
    passer_par_traitement(2);
    // A real mouse click on the button's widget, as trigger() would go round the way a locked tab
    // receives its clicks. The QVERIFY leaves only the lambda.
    auto cliquer = [this](int n) {
      QWidget* bouton = c().Toolbar_tabstrip.barre->widgetForAction(c().Toolbar_tabstrip.bouton(n));
      QVERIFY(bouton);
      QTest::mouseClick(bouton, Qt::LeftButton, {}, bouton->rect().center());
    };

    // Five clicks while a page loads: the last wins once it has loaded.
    verrouiller_onglets_modes(true);
    // Tab 3 is clicked second and last with others between, and the first is 5: keeping the first
    // click or the highest number would end in navigation, not hover.
    for (int n : {5, 3, 4, 5, 3}) {
      cliquer(n);
      // Gives a switch started too early the time to show itself in the mode check below.
      QTest::qWait(20);
    }
    QCOMPARE(etat_principal().mode_travail, mode::liste);
    verrouiller_onglets_modes(false);
    // The switch may come through the event loop after the unlocking, so the test waits for it
    // instead of comparing at once.
    QTRY_COMPARE(etat_principal().mode_travail, mode::survol);
    QVERIFY(c().Toolbar_tabstrip.bouton(3)->isChecked());

    // Local shows its page, which is still loading when the switch ends; the
    // tab clicked meanwhile waits for the load.
    crochets_modes().afficher_page_navigateur = [this, &cliquer](const QString&) {
      // Locks and does not unlock, like a load that goes on after the hook returns: the end of the
      // switch is then not the end of the load.
      verrouiller_onglets_modes(true);
      cliquer(5);
      return std::int16_t{-1};
    };
    changer_mode_travail(4);
    QCOMPARE(etat_principal().mode_travail, mode::local);
    // Takes away the hook that locks the tabs, so no later showing of the page can lock them
    // again.
    crochets_modes().afficher_page_navigateur = {};
    QTest::qWait(20);
    // The switch is over and events have run, yet the click on tab 5 still waits, because the tabs
    // are locked.
    QCOMPARE(etat_principal().mode_travail, mode::local);
    verrouiller_onglets_modes(false);
    QTRY_COMPARE(etat_principal().mode_travail, mode::navigation);

    // A click on an unlocked tab is a plain click; none is kept for later.
    QTest::qWait(20);
    // With the tabs unlocked the mode changes during the click itself, so the next line compares
    // without waiting.
    cliquer(2);
    QCOMPARE(etat_principal().mode_travail, mode::liste);
    // Locking and unlocking with no click in between must not replay an old one. The mode is
    // already the list, so a kept click on tab 5 would show as navigation.
    verrouiller_onglets_modes(true);
    verrouiller_onglets_modes(false);
    QTest::qWait(20);
    QCOMPARE(etat_principal().mode_travail, mode::liste);
  }

  void display_check_offers_to_save_unsaved_work_data() {
    QTest::addColumn<bool>("suffisant");
    QTest::addColumn<bool>("modifie");
    // False means the saving is not finished, so the program may not end yet and the display check
    // must be held back.
    QTest::addColumn<bool>("peut_finir");  // the offer's answer
    QTest::addColumn<QStringList>("attendu");
    QTest::newRow("display fine") << true << true << true << QStringList{"verifier_affichage"};
    QTest::newRow("unsupported, nothing to save")
        << false << false << true << QStringList{"verifier_affichage"};
    // The offer must come first: the order in the expected list is part of the check.
    QTest::newRow("unsupported, saved or declined")
        << false << true << true << QStringList{"proposer", "verifier_affichage"};
    QTest::newRow("unsupported, saving in the save-as window")
        << false << true << false << QStringList{"proposer"};
  }

  void display_check_offers_to_save_unsaved_work() {
    QFETCH(bool, suffisant);
    QFETCH(bool, modifie);
    QFETCH(bool, peut_finir);
    QFETCH(QStringList, attendu);
    ouvrir();
    passer_par_traitement(2);
    // The answers are put in after the project is open, so only the switch to hover meets them.
    CrochetsModes& k = crochets_modes();
    k.affichage_suffisant = [suffisant] { return suffisant; };
    k.projet_modifie = [modifie] { return modifie; };
    k.proposer_enregistrement_avant_fin = [this, peut_finir] {
      m_journal << QStringLiteral("proposer");
      return peut_finir;
    };
    m_journal.clear();
    changer_mode_travail(3);
    QStringList vus;
    // The other steps of the switch are left out; only the offer and the display check count here,
    // in their order.
    for (const QString& ligne : m_journal)
      if (ligne == u"proposer" || ligne == u"verifier_affichage") vus << ligne;
    QCOMPARE(vus, attendu);
  }

  void display_check_failing_ends_the_switch() {
    ouvrir();
    passer_par_traitement(2);
    int fits = 0;
    // Counts the fitting of the page list's columns, a step that comes after the display check; a
    // count of zero shows the switch stopped there.
    services_fenetre_principale().ajuster_colonnes_liste_pages = [&fits] { ++fits; };
    crochets_modes().verifier_affichage = [] { return false; };
    changer_mode_travail(3);
    QCOMPARE(fits, 0);
  }

  // ---- Commands whose part is missing ----

  void commands_without_service_stay_disabled() {
    // Emptied before the window opens, so the commands have no service from the start. In list
    // mode the table expects both to be enabled, so the missing service must win over the mode.
    services_fenetre_principale().commande_enregistrer_projet = nullptr;
    services_fenetre_principale().afficher_fusion = nullptr;
    ouvrir();
    passer_par_traitement(2);
    QVERIFY(!c().mnu_enregistrer->isEnabled());
    QVERIFY(!c().Toolbar_des_menus.bouton(1)->isEnabled());
    QVERIFY(!c().fusionner->isEnabled());
    // A neighbour whose service is present stays enabled, so the rule works command by command.
    QVERIFY(c().mnu_enregistrersous->isEnabled());
    // The end of the busy state gives back what was enabled before; it must not turn on a command
    // that was off for want of a service.
    definir_etat_occupe(true);
    definir_etat_occupe(false);
    QVERIFY(!c().mnu_enregistrer->isEnabled());
  }

  void without_tool_windows_the_modes_set_the_main_window_only() {
    ouvrir();
    // The windows go while the main window stays, and the hooks are emptied with them. Each step
    // of the modes then has to do without both.
    m_outils.reset();
    crochets_modes() = CrochetsModes{};
    textes_fenetres_outils() = TextesFenetresOutils{};
    // Goes through tabs 2 to 5 and back to 2, so navigation is entered and left too: parking and
    // bringing back must cope with no windows.
    for (std::int16_t onglet :
         {std::int16_t{2}, std::int16_t{3}, std::int16_t{4}, std::int16_t{5}, std::int16_t{2}})
      changer_mode_travail(onglet);
    QCOMPARE(etat_principal().mode_travail, mode::liste);
    QVERIFY(c().fusionner->isEnabled());
    // Saving and giving back the states must also work without the styles window's buttons.
    definir_etat_occupe(true);
    definir_etat_occupe(false);
    remettre_mode_sans_site();
    QVERIFY(c().mnu_quitter->isEnabled());
  }
};

// Makes main() with a QApplication, which the widgets need. The class is declared in a source
// file, so the generated moc code has to be included after it.
QTEST_MAIN(TestModesTravail)
#include "tst_modes_travail.moc"
