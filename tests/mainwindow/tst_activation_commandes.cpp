// The command sets: the busy state (the lists and toolbars of the global and
// Local modes, Exit never left disabled, windows unloaded under it), the lock
// of the style edit panel, the tab lock while a page loads, the WYSIWYG bar,
// the commands a page over the text-tag limit cannot use, the processing
// window's buttons, the styles window's toolbar sets, the unloading of the
// tool windows, and modal boxes giving back the enabling they found.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "app/apropos.h"
#include "app/message_modal.h"
#include "engine/passe_page.h"
#include "fenetres_factices.h"
#include "site/core/analyse_programme.h"

using namespace cassora;
using namespace cassora::essai;

class TestActivationCommandes : public QObject {
  Q_OBJECT

 private:
  // Holds the settings of the whole run and is removed with the test object.
  QTemporaryDir m_reglages;
  std::unique_ptr<FenetrePrincipale> m_fenetre;
  std::unique_ptr<FenetresFactices> m_outils;
  // The hooks write their calls here, so a test can check that something was asked for even when
  // no control shows it.
  QStringList m_journal;

  // Valid only between ouvrir() and cleanup(), as there is no main window outside them.
  ControlesMenuGeneral& c() { return m_fenetre->controles(); }

  // Left out of init so that each test chooses when the windows appear. It returns once the main
  // window is exposed, so visibility and enabling are those of a window really on screen.
  void ouvrir() {
    m_outils = std::make_unique<FenetresFactices>(QStringList{QStringLiteral("index.htm")});
    m_fenetre = std::make_unique<FenetrePrincipale>();
    m_fenetre->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_fenetre.get()));
  }

  static QColor fond(QWidget* w, QPalette::ColorRole role) { return w->palette().color(role); }

 private slots:
  void initTestCase() {
    QVERIFY(m_reglages.isValid());
    // Set before the first window is created, so that settings looked up through this variable go
    // to the temporary directory and not to those of the person running the tests.
    qputenv("XDG_CONFIG_HOME", m_reglages.path().toUtf8());
  }

  void init() {
    // Runs before every data row, not just once per test. The site limit flag is put back by hand
    // because one test below raises it.
    remettre_etat_a_zero();
    m_journal.clear();
    brancher_services_muets();
    brancher_crochets(m_journal);
    etat_passe_page().limite_depassee_site = false;
  }

  void cleanup() {
    // The windows go before the hooks and services, so whatever their destruction still calls
    // finds these in place. Clearing the hooks afterwards also drops their link to the journal.
    m_fenetre.reset();
    m_outils.reset();
    crochets_modes() = CrochetsModes{};
    textes_fenetres_outils() = TextesFenetresOutils{};
    services_fenetre_principale() = ServicesFenetrePrincipale{};
  }

  // ---- Busy state ----

  void busy_state_takes_the_lists_of_the_global_and_local_modes_data() {
    QTest::addColumn<int>("onglet");
    QTest::addColumn<bool>("listes_prises");
    QTest::newRow("Global by List") << 2 << true;
    QTest::newRow("Global Hover") << 3 << true;
    QTest::newRow("Local") << 4 << true;
    // The contrast row: the same cycle, but the lists must not be touched.
    QTest::newRow("Navigation") << 5 << false;
  }

  void busy_state_takes_the_lists_of_the_global_and_local_modes() {
    QFETCH(int, onglet);
    QFETCH(bool, listes_prises);
    ouvrir();
    // The mode is reached the way a user gets there, through processing, so that its own enabling
    // is in place before the busy state begins.
    passer_par_traitement(static_cast<std::int16_t>(onglet));
    FenetresOutils& f = fenetres_outils();
    // In Navigation the lists keep whatever state they had.
    f.pages.ListView2->setEnabled(true);
    // Read before the busy state because the value depends on the mode. The toolbars are disabled
    // as a whole while each button keeps its own flag, so nothing has to be restored per button.
    const bool bouton_avant = bouton_styles(0)->isEnabled();
    definir_etat_occupe(true);
    QCOMPARE(f.pages.ListView2->isEnabled(), !listes_prises);
    QCOMPARE(f.styles.ListView1->isEnabled(), !listes_prises);
    for (const QPointer<QToolBar>& barre : f.styles.Toolbar2)
      QCOMPARE(barre->isEnabled(), !listes_prises);
    QCOMPARE(bouton_styles(0)->isEnabled(), bouton_avant);  // buttons keep their own state
    QVERIFY(!c().Picture2->isHidden());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    QVERIFY(!c().mnu_aff_pagestrier->isEnabled());
    // These go off in all four modes, Navigation included, even though the lists there stay free.
    for (QAction* a :
         {c().mnu_enregistrer, c().mnu_enregistrersous, c().mnu_fermer, c().mnu_quitter,
          c().Toolbar_des_menus.bouton(1), c().mnuaide_enligne, c().mnua_proposde})
      QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
    // The tabs and the other menus keep their states.
    QVERIFY(c().Toolbar_tabstrip.bouton(2)->isEnabled());
    definir_etat_occupe(false);
    // Holds for every row: in the first three the lists are given back, and in Navigation they
    // were enabled by hand above and never taken.
    QVERIFY(f.pages.ListView2->isEnabled());
    QVERIFY(f.styles.ListView1->isEnabled());
    QVERIFY(c().Picture2->isHidden());
    // Qt keeps override cursors on a stack and returns null only when it is empty, so this fails
    // if the wait cursor was set more often than it was restored.
    QVERIFY(!QApplication::overrideCursor());
  }

  void busy_off_in_navigation_leaves_pages_list_as_it_was() {
    ouvrir();
    passer_par_traitement(5);
    // Enabled by hand, then expected disabled after the cycle: ending the busy state in Navigation
    // does not give this command back, while saving does return.
    c().mnu_aff_pagestrier->setEnabled(true);
    definir_etat_occupe(true);
    definir_etat_occupe(false);
    QVERIFY(!c().mnu_aff_pagestrier->isEnabled());
    QVERIFY(c().mnu_enregistrer->isEnabled());
  }

  // Exit through a busy state in the modes that give nothing back by
  // themselves: it comes back when it was enabled before, never otherwise;
  // the rest of the file group stays off.
  void exit_is_never_left_disabled_data() {
    // The mode has two columns because it can change while the busy state is on, and what is given
    // back depends on the mode at the end.
    QTest::addColumn<int>("mode_occupe");
    QTest::addColumn<bool>("quitter_avant");
    QTest::addColumn<int>("mode_fin");
    QTest::addColumn<bool>("quitter_apres");
    QTest::newRow("processing, Exit on")
        << int(mode::traitement) << true << int(mode::traitement) << true;
    QTest::newRow("processing, Exit off")
        << int(mode::traitement) << false << int(mode::traitement) << false;
    QTest::newRow("no site") << int(mode::sans_site) << true << int(mode::sans_site) << true;
    // Without a site, Exit comes back even if it was off before. In the processing, opening and
    // hand-over modes it returns to the state it had.
    QTest::newRow("no site, Exit off before")
        << int(mode::sans_site) << false << int(mode::sans_site) << true;
    // The mode at the end decides: under processing alone, Exit would have stayed off, as in the
    // second row.
    QTest::newRow("processing, then the project closed")
        << int(mode::traitement) << false << int(mode::sans_site) << true;
    QTest::newRow("open a site") << int(mode::ouverture) << false << int(mode::ouverture) << false;
    QTest::newRow("hand-over") << int(mode::transition) << true << int(mode::transition) << true;
  }

  void exit_is_never_left_disabled() {
    QFETCH(int, mode_occupe);
    QFETCH(bool, quitter_avant);
    QFETCH(int, mode_fin);
    QFETCH(bool, quitter_apres);
    ouvrir();
    // The mode number is written directly, without a real mode change, so that no other code
    // enables commands and hides what the busy state does itself.
    etat_principal().mode_travail = static_cast<std::int16_t>(mode_occupe);
    c().mnu_quitter->setEnabled(quitter_avant);
    definir_etat_occupe(true);
    QVERIFY(!c().mnu_quitter->isEnabled());
    etat_principal().mode_travail = static_cast<std::int16_t>(mode_fin);
    definir_etat_occupe(false);
    QCOMPARE(c().mnu_quitter->isEnabled(), quitter_apres);
    QVERIFY(!c().mnu_enregistrer->isEnabled());
    QVERIFY(!c().mnu_fermer->isEnabled());
    // The main window accepts a close only when Exit is enabled, so an Exit left disabled would
    // also make the window impossible to close.
    QCOMPARE(m_fenetre->close(), quitter_apres);
  }

  // A processing step closes the project while the busy state is on: the tool
  // windows are unloaded under the caller, which then ends the busy state.
  void project_closed_under_the_busy_state() {
    ouvrir();
    passer_par_traitement(2);
    definir_etat_occupe(true);
    // Mode first, then the windows, all with the busy state still on. The end of the busy state
    // must cope with finding neither the mode nor the controls it started with.
    remettre_mode_sans_site();
    decharger_fenetres_outils();
    QTest::qWait(10);
    // The tool windows are destroyed by deferred deletion. Sending those events explicitly makes
    // sure it has happened before the null pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m_outils->styles);
    definir_etat_occupe(true);  // a caller going on: nothing left to touch
    // One call with false is enough after two with true: the calls are not counted, and the cursor
    // check below confirms that nothing is left over.
    definir_etat_occupe(false);
    QVERIFY(c().mnu_quitter->isEnabled());
    QVERIFY(!c().mnu_enregistrer->isEnabled());
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(m_fenetre->close());
  }

  // ---- Edit panel ----

  void edit_panel_lock_and_unlock() {
    ouvrir();
    // An unusual colour, so that a match proves the lock colour was read from the shared state and
    // is not some default of the palette.
    const QColor verrou(0x11, 0x22, 0x33);
    etat_principal().couleur_verrou = verrou;
    const QColor blanc(0xFF, 0xFF, 0xFF);
    ControlesPanneauEdition& p = fenetres_outils().edition;
    // The buttons start enabled so that the lock has something to change; their state after
    // opening depends on the mode.
    for (int n = 0; n <= 10; ++n) bouton_styles(n)->setEnabled(true);
    verrouiller_panneau_edition(true);
    // Locking twice must be the same as locking once, because a single unlock follows and has to
    // undo it completely.
    verrouiller_panneau_edition(true);
    QVERIFY(!p.Command1->isEnabled());
    QVERIFY(!p.VScroll1->isEnabled());
    QVERIFY(p.Text1[0]->isEnabled());  // the size box answers locked too
    QCOMPARE(fond(p.Text1[0], QPalette::Base), verrou);
    QVERIFY(!p.Text1[1]->isEnabled());
    QCOMPARE(fond(p.Text1[1], QPalette::Base), verrou);
    QVERIFY(!c().mnuSTorganiz->isEnabled());
    QVERIFY(!c().aff1->isEnabled());
    // Button 0 is left out of the lock; the loop below covers the other ten.
    QVERIFY(bouton_styles(0)->isEnabled());
    for (int n = 1; n <= 10; ++n) QVERIFY(!bouton_styles(n)->isEnabled());
    // The two preview areas lose their own colour and take the button face, so they show no style
    // while the panel is locked.
    const QColor face = QApplication::palette().color(QPalette::Button);
    QCOMPARE(fond(p.Picture31, QPalette::Window), face);
    QCOMPARE(fond(p.Picture32, QPalette::Window), face);
    QCOMPARE(p.Label100[0]->text(), QString());
    for (int i = 0; i < 4; ++i) {
      QVERIFY(!p.Combo1[i]->isEnabled());
      QVERIFY(!p.ListView3[i]->isEnabled());
      QCOMPARE(fond(p.ListView3[i], QPalette::Base), verrou);
    }
    QVERIFY(!bouton_barre(p.Toolbar1, 1)->isEnabled());
    QVERIFY(!bouton_barre(p.Toolbar1, 2)->isEnabled());
    QVERIFY(!bouton_barre(p.Toolbar2, 1)->isEnabled());
    for (const auto& boite : p.Check1) QVERIFY(!boite->isEnabled());

    // Not an exact reverse of the lock: the edit fields turn white again, but some controls stay
    // off.
    verrouiller_panneau_edition(false);
    QVERIFY(p.Command1->isEnabled());
    QVERIFY(p.VScroll1->isEnabled());
    QVERIFY(p.Text1[0]->isEnabled());
    QCOMPARE(fond(p.Text1[0], QPalette::Base), blanc);
    // The second text box stays disabled after the unlock, whereas the size box was enabled
    // throughout and changes only its colour.
    QVERIFY(!p.Text1[1]->isEnabled());
    QVERIFY(c().mnuSTorganiz->isEnabled());
    QVERIFY(c().aff1->isEnabled());
    for (int n = 1; n <= 10; ++n) QVERIFY(!bouton_styles(n)->isEnabled());  // left to the mode
    for (int i = 0; i < 4; ++i) {
      QVERIFY(p.Combo1[i]->isEnabled());
      QCOMPARE(fond(p.ListView3[i], QPalette::Base), blanc);
    }
    QVERIFY(bouton_barre(p.Toolbar1, 2)->isEnabled());
    QVERIFY(bouton_barre(p.Toolbar2, 1)->isEnabled());
    for (const auto& boite : p.Check1) QVERIFY(boite->isEnabled());
  }

  // ---- Preview loading ----

  void tab_lock_only_in_the_modes_of_a_site_data() {
    // The four modes of an open site lock the tabs. The last two rows call the same function and
    // expect no effect.
    QTest::addColumn<int>("mode_en_cours");
    QTest::addColumn<bool>("verrouille");
    QTest::newRow("Global by List") << int(mode::liste) << true;
    QTest::newRow("Global Hover") << int(mode::survol) << true;
    QTest::newRow("Local") << int(mode::local) << true;
    QTest::newRow("Navigation") << int(mode::navigation) << true;
    QTest::newRow("open a site") << int(mode::ouverture) << false;
    QTest::newRow("processing") << int(mode::traitement) << false;
  }

  void tab_lock_only_in_the_modes_of_a_site() {
    QFETCH(int, mode_en_cours);
    QFETCH(bool, verrouille);
    ouvrir();
    // All tabs are enabled first, so a disabled one can only come from the lock.
    for (QAction* onglet : c().Toolbar_tabstrip.boutons) onglet->setEnabled(true);
    etat_principal().mode_travail = static_cast<std::int16_t>(mode_en_cours);
    verrouiller_onglets_modes(true);
    // Tab 1 stays usable during a load in every row; the lock covers tabs 2 to 5.
    QVERIFY(c().Toolbar_tabstrip.bouton(1)->isEnabled());
    for (int n = 2; n <= 5; ++n) QCOMPARE(c().Toolbar_tabstrip.bouton(n)->isEnabled(), !verrouille);
    verrouiller_onglets_modes(false);
    // In the two modes without a lock this shows that the unlock does no harm either.
    for (int n = 2; n <= 5; ++n) QVERIFY(c().Toolbar_tabstrip.bouton(n)->isEnabled());
  }

  void wysiwyg_bar_data() {
    // The first three columns are the input and the last three the expected state of the bar, the
    // refresh button and the refresh menu.
    QTest::addColumn<int>("mode_en_cours");
    QTest::addColumn<bool>("verrouille");
    QTest::addColumn<bool>("automatique");
    QTest::addColumn<bool>("barre");
    QTest::addColumn<bool>("bouton_actualiser");
    QTest::addColumn<bool>("menu_actualiser");
    QTest::newRow("over the limit, Manual")
        << int(mode::liste) << true << false << true << true << true;
    // With automatic refresh the button goes off but the menu command stays on, so the two have to
    // be checked separately.
    QTest::newRow("over the limit, Auto")
        << int(mode::local) << true << true << true << false << true;
    QTest::newRow("within the limit")
        << int(mode::survol) << false << false << false << false << false;
    // The two true values here are the enabling set by hand at the start of the test: in this mode
    // the function leaves both commands alone.
    QTest::newRow("Navigation never shows it")
        << int(mode::navigation) << true << false << false << true << true;
  }

  void wysiwyg_bar() {
    QFETCH(int, mode_en_cours);
    QFETCH(bool, verrouille);
    QFETCH(bool, automatique);
    QFETCH(bool, barre);
    QFETCH(bool, bouton_actualiser);
    QFETCH(bool, menu_actualiser);
    ouvrir();
    // Enabled beforehand, so that a false in the data shows the function switched them off and a
    // true that it left or put them on.
    c().Toolbar_resultat.bouton(4)->setEnabled(true);
    c().Mvisualis[3]->setEnabled(true);
    // Option 0 is manual refresh and option 1 automatic.
    c().Option1[automatique ? 1 : 0]->setChecked(true);
    etat_principal().mode_travail = static_cast<std::int16_t>(mode_en_cours);
    // This flag stands for a page over the limit; no page with that many tags has to be loaded.
    etat_principal().apercu_verrouille = verrouille;
    afficher_bandeau_trop_de_tags();
    QCOMPARE(!c().Picture4->isHidden(), barre);
    QCOMPARE(c().Toolbar_resultat.bouton(4)->isEnabled(), bouton_actualiser);
    QCOMPARE(c().Mvisualis[3]->isEnabled(), menu_actualiser);
    if (barre) {
      QCOMPARE(
          c().Text1->text(),
          QStringLiteral("Too many Text Tags. Wysiwyg is disabled. Choose your Refresh method"));
      // The message can be read and selected but not edited: the box is read-only and still
      // enabled, so it is not greyed.
      QVERIFY(c().Text1->isReadOnly());
      QVERIFY(c().Text1->isEnabled());
    }
  }

  void page_over_the_limit_locks_its_commands_data() {
    QTest::addColumn<int>("mode_en_cours");
    QTest::addColumn<bool>("verrouille");
    QTest::addColumn<bool>("actifs");
    QTest::addColumn<bool>("decoche");
    QTest::newRow("Navigation, over") << int(mode::navigation) << true << false << true;
    QTest::newRow("Global by List, over") << int(mode::liste) << true << false << true;
    QTest::newRow("Local, within") << int(mode::local) << false << true << false;
    // The limit is exceeded but the mode is not one of an open site, so neither the commands nor
    // the check marks are touched.
    QTest::newRow("open a site: nothing") << int(mode::ouverture) << true << true << false;
  }

  void page_over_the_limit_locks_its_commands() {
    QFETCH(int, mode_en_cours);
    QFETCH(bool, verrouille);
    QFETCH(bool, actifs);
    QFETCH(bool, decoche);
    ouvrir();
    // Two tabs, two menu entries and two buttons of the styles window, which must go on and off
    // together so that no other way to a locked command stays open.
    QList<QAction*> six = {c().Toolbar_tabstrip.bouton(3),
                           c().Toolbar_tabstrip.bouton(4),
                           c().mmod[1],
                           c().mmod[2],
                           bouton_styles(5),
                           bouton_styles(6)};
    for (QAction* a : six) a->setEnabled(true);
    etat_principal().mode_travail = static_cast<std::int16_t>(mode_en_cours);
    etat_principal().apercu_verrouille = verrouille;
    activer_commandes_selon_limite_tags();
    for (QAction* a : six) QCOMPARE(a->isEnabled(), actifs);
    // Unchecking all elements goes through a hook, so the journal is the only trace of it. It is
    // expected exactly where the commands are locked.
    QCOMPARE(m_journal.contains(QStringLiteral("cocher_tous_elements 0")), decoche);
  }

  void processing_window_buttons_follow_the_site_limit() {
    ouvrir();
    const ControlesFenetreTraitement& t = fenetres_outils().traitement;
    // The flag for the whole site, distinct from the per-page one used above. It affects toolbars
    // 2 and 3, while 1 and 4 stay usable.
    etat_passe_page().limite_depassee_site = true;
    activer_boutons_fenetre_traitement();
    QVERIFY(!bouton_barre(t.Toolbar1[2], 1)->isEnabled());
    QVERIFY(!bouton_barre(t.Toolbar1[3], 1)->isEnabled());
    QVERIFY(bouton_barre(t.Toolbar1[1], 1)->isEnabled());
    QVERIFY(bouton_barre(t.Toolbar1[4], 1)->isEnabled());
    etat_passe_page().limite_depassee_site = false;
    // The same function gives the buttons back, so it can be called again whenever the flag
    // changes.
    activer_boutons_fenetre_traitement();
    QVERIFY(bouton_barre(t.Toolbar1[2], 1)->isEnabled());
    QVERIFY(bouton_barre(t.Toolbar1[3], 1)->isEnabled());
  }

  // ---- Styles window toolbar sets ----

  void styles_toolbar_sets_data() {
    QTest::addColumn<int>("jeu");
    // The character at place n stands for button n, 1 for enabled. In the frozen-style set, for
    // example, the only 0 is at place 9.
    QTest::addColumn<QString>("actifs");  // buttons 0 to 10
    QTest::newRow("Global Hover, nothing chosen") << 0 << "00000000000";
    QTest::newRow("Global Hover, style frozen") << 1 << "11111111101";
    QTest::newRow("Global by List") << 2 << "11111111001";
    QTest::newRow("Local") << 3 << "10000111001";
  }

  void styles_toolbar_sets() {
    QFETCH(int, jeu);
    QFETCH(QString, actifs);
    ouvrir();
    for (int n = 0; n <= 10; ++n) {
      // Every button starts in the state opposite to the expected one, so a button that a set
      // forgets is caught whether it should be on or off.
      bouton_styles(n)->setEnabled(actifs[n] == u'0');  // start from the opposite
      // Button 0 starts released and 1 to 4 pressed, the reverse of what the Local set leaves.
      if (n <= 4) bouton_styles(n)->setChecked(n != 0);
    }
    switch (jeu) {
      case 0:
        desactiver_barres_styles();
        break;
      case 1:
        activer_barres_styles_survol_fige();
        break;
      case 2:
        activer_barres_styles_mode_liste();
        break;
      default:
        activer_barres_styles_mode_local();
        break;
    }
    for (int n = 0; n <= 10; ++n)
      QVERIFY2(bouton_styles(n)->isEnabled() == (actifs[n] == u'1'),
               qPrintable(QString::number(n)));
    // The Local set also changes which button is pressed: 0 goes down and 1 to 4 come up. This
    // fits its enabling, where 1 to 4 are off and could not be released by a click.
    if (jeu == 3) {
      QVERIFY(bouton_styles(0)->isChecked());
      for (int n = 1; n <= 4; ++n) QVERIFY(!bouton_styles(n)->isChecked());
    } else {
      QVERIFY(!bouton_styles(0)->isChecked());  // the other sets press nothing
    }
  }

  // ---- Unloading ----

  // A caller inside a tool window unloads the tool windows (a project closed
  // from its handler) and then goes on in its own window: the window is
  // gone for every procedure at once, and destroyed only afterwards.
  void unloading_from_inside_a_tool_window() {
    ouvrir();
    // QPointer turns null when its object is destroyed, which lets the end of the test tell a
    // destroyed window from one that was only hidden.
    QPointer<QWidget> fenetres[] = {m_outils->styles, m_outils->edition, m_outils->pages,
                                    m_outils->apercu};
    // A child of the styles window, so it is destroyed with it. That puts the handler below in the
    // position of code running inside a window being unloaded.
    auto* bouton = new QPushButton(m_outils->styles);
    bool suite = false;
    connect(bouton, &QPushButton::clicked, bouton, [bouton, &suite] {
      // click() calls the handler directly, so the unloading happens while the button's own code
      // is still on the stack.
      decharger_fenetres_outils();
      QVERIFY(!fenetres_outils().special_cassora);
      QVERIFY(!fenetres_outils().styles.ListView1);
      QVERIFY(!fenetres_outils().pages.ListView2);
      // Works only because destruction is deferred: with an immediate delete, bouton would already
      // point to freed memory.
      bouton->setText(QStringLiteral("still here"));
      // Both directions of the busy state must accept that the tool window controls are null.
      definir_etat_occupe(true);
      definir_etat_occupe(false);
      suite = true;
    });
    bouton->click();
    // A failed check inside the handler returns from the handler alone, so this flag proves that
    // it ran to its end.
    QVERIFY(suite);
    QTest::qWait(10);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const QPointer<QWidget>& fenetre : fenetres) QVERIFY(!fenetre);
    QVERIFY(m_outils->traitement);  // the processing window is the site's to unload
  }

  // ---- Modal boxes ----

  // The enabling of every command and control of the main window and the
  // tool windows, by object.
  QHash<const QObject*, bool> activation_des_commandes() const {
    // Not run as a test although it stands among the private slots, because Qt Test takes only
    // slots that return void and have no parameters. The search covers all descendants, and
    // isEnabled() of a widget includes its parents, so a window left disabled shows up in every
    // control it holds.
    QHash<const QObject*, bool> etat;
    QList<QWidget*> fenetres{m_fenetre.get()};
    for (QWidget* outil : {m_outils->styles.data(), m_outils->pages.data(),
                           m_outils->edition.data(), m_outils->apercu.data(),
                           m_outils->traitement.data()})
      if (outil) fenetres << outil;
    for (QWidget* fenetre : fenetres) {
      for (const QAction* a : fenetre->findChildren<QAction*>()) etat.insert(a, a->isEnabled());
      for (const QWidget* w : fenetre->findChildren<QWidget*>()) etat.insert(w, w->isEnabled());
    }
    return etat;
  }

  static QString differences(const QHash<const QObject*, bool>& avant,
                             const QHash<const QObject*, bool>& apres) {
    // Text for a failure message. It lists the objects found in both tables whose state changed,
    // as name, old value and new value.
    QStringList noms;
    for (auto it = avant.cbegin(); it != avant.cend(); ++it) {
      const auto trouve = apres.constFind(it.key());
      if (trouve == apres.cend() || *trouve == it.value()) continue;
      const auto* a = qobject_cast<const QAction*>(it.key());
      // Actions without an object name are shown by their text, so that the message still tells
      // which command it was.
      const QString nom = it.key()->objectName().isEmpty() && a ? a->text() : it.key()->objectName();
      noms << QStringLiteral("%1 %2 -> %3").arg(nom).arg(it.value()).arg(*trouve);
    }
    return noms.join(QStringLiteral(", "));
  }

  void modal_box_gives_back_the_enabling_it_found_data() {
    QTest::addColumn<int>("onglet");  // 0: no site
    QTest::addColumn<bool>("a_propos");
    // The place in this array is the tab number, 0 standing for no site, so the order must match
    // the loop below. With two kinds of box this makes twelve rows.
    const char* modes[] = {"no site", "open", "Global by List", "Global Hover", "Local",
                           "Navigation"};
    for (int onglet = 0; onglet <= 5; ++onglet) {
      QTest::addRow("%s, About box", modes[onglet]) << onglet << true;
      QTest::addRow("%s, message box", modes[onglet]) << onglet << false;
    }
  }

  void modal_box_gives_back_the_enabling_it_found() {
    QFETCH(int, onglet);
    QFETCH(bool, a_propos);
    ouvrir();
    // Tab 1 is reached by a direct mode change, while the modes of an open site have to pass
    // through processing first.
    if (onglet == 1) changer_mode_travail(1);
    if (onglet >= 2) passer_par_traitement(static_cast<std::int16_t>(onglet));
    const QHash<const QObject*, bool> avant = activation_des_commandes();
    // Makes sure some commands are off before the box opens; otherwise a box that simply enabled
    // everything on closing would pass. The default of true makes a command missing from the table
    // fail as well.
    if (onglet == 0) {
      for (QAction* a : {c().mnu_opssion, c().mnu_aff_pagestrier, c().mnu_tailledespolices,
                         c().aff11})
        QVERIFY2(!avant.value(a, true), qPrintable(a->objectName()));
    }

    bool principale_desactivee = false;
    if (a_propos) {
      // The About box returns at once and stays open, so its effect on the main window is read
      // after the call and the box is closed here.
      afficher_a_propos();
      principale_desactivee = !m_fenetre->isEnabled();
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == u"frm_about" && w->isVisible()) w->close();
    } else {
      // The message box does not return until it is closed. The timer is therefore started first
      // and fires inside the event loop of the box, where it reads the state and presses the
      // button that ends it.
      QTimer::singleShot(0, this, [this, &principale_desactivee] {
        principale_desactivee = !m_fenetre->isEnabled();
        for (QWidget* w : QApplication::topLevelWidgets())
          if (w->objectName() == u"modale_msgbox" && w->isVisible())
            QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command1")),
                              Qt::LeftButton);
      });
      afficher_message_modal(QStringLiteral("Cassora"), QStringLiteral("Notice"), 1);
    }
    // Proves that the box really disabled the main window; without that, finding the same enabling
    // afterwards would mean nothing.
    QVERIFY(principale_desactivee);
    const QHash<const QObject*, bool> apres = activation_des_commandes();
    // Taken once the box is closed, since a disabled main window makes all its child widgets count
    // as disabled.
    QVERIFY2(avant == apres, qPrintable(differences(avant, apres)));
  }
};

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestActivationCommandes)
#include "tst_activation_commandes.moc"
