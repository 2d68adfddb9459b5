// The main window: its menus, toolbars, pickers and status bar in the
// interface language, its Load, its placement, its layout, the hints, the
// splitter, and each command reaching its service. A screenshot of the window
// is kept beside the test program (fenetre_principale.png).
#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QtTest>
#include <functional>
#include <memory>

#include "app/core/fiches_fenetres.h"
#include "app/core/preferences.h"
#include "app/core/textes.h"
#include "app/message_modal.h"
#include "mainwindow/barre_etat.h"
#include "mainwindow/etat_principal.h"
#include "mainwindow/fenetre_principale.h"
#include "mainwindow/menus_principaux.h"
#include "mainwindow/services_principaux.h"
#include "mainwindow/textes_fenetres.h"

using namespace cassora;

namespace {

// Every service the main window calls, each writing one line to the log.
void brancher_tous_les_services(QStringList& journal) {
  // This is the program-wide service table, so what is set here stays connected until init()
  // replaces the table. It must run before ouvrir(), because the window's Load already calls two
  // of these services. procedure_de_fermeture and nombre_balises_texte_page are not set here; the
  // tests that need them set their own.
  ServicesFenetrePrincipale& s = services_fenetre_principale();
  // Holds the log by reference, and each service below keeps its own copy of this lambda. The list
  // passed in must therefore outlive the services; the tests pass m_journal, a member of the test
  // object.
  auto note = [&journal](const QString& ligne) { journal << ligne; };
  s.changer_mode_travail = [note](std::int16_t t) {
    note(QStringLiteral("changer_mode_travail %1").arg(t));
  };
  // The second number tells where the request came from: 1 for the Mode menu, which counts from 0,
  // and 0 for the tabs, which count from 1.
  s.aiguiller_changement_mode = [note](std::int16_t i, std::int16_t src) {
    note(QStringLiteral("aiguiller_changement_mode %1 %2").arg(i).arg(src));
  };
  s.remettre_mode_sans_site = [note] { note(QStringLiteral("remettre_mode_sans_site")); };
  s.commande_fermer_projet = [note] { note(QStringLiteral("commande_fermer_projet")); };
  s.commande_enregistrer_projet = [note] { note(QStringLiteral("commande_enregistrer_projet")); };
  s.afficher_enregistre_sous = [note] { note(QStringLiteral("afficher_enregistre_sous")); };
  s.commande_annuler = [note] { note(QStringLiteral("commande_annuler")); };
  s.commande_retablir = [note] { note(QStringLiteral("commande_retablir")); };
  s.selectionner_toute_la_page = [note] { note(QStringLiteral("selectionner_toute_la_page")); };
  s.appliquer_style_choisi = [note] { note(QStringLiteral("appliquer_style_choisi")); };
  s.vue_liste_fichiers_site = [note] { note(QStringLiteral("vue_liste_fichiers_site")); };
  s.vue_details_fichiers_site = [note] { note(QStringLiteral("vue_details_fichiers_site")); };
  s.vue_liste_pages = [note] { note(QStringLiteral("vue_liste_pages")); };
  s.vue_details_pages = [note] { note(QStringLiteral("vue_details_pages")); };
  s.zoomer_texte_navigateur = [note](std::int16_t n) {
    note(QStringLiteral("zoomer_texte_navigateur %1").arg(n));
  };
  s.choisir_critere_regroupement = [note](std::int16_t i) {
    note(QStringLiteral("choisir_critere_regroupement %1").arg(i));
  };
  s.gerer_surlignage = [note](std::int16_t a) {
    note(QStringLiteral("gerer_surlignage %1").arg(a));
  };
  s.bloquer_cases_a_cocher = [note](std::int16_t e) {
    note(QStringLiteral("bloquer_cases_a_cocher %1").arg(e));
  };
  s.remplir_palette_surlignage = [note] { note(QStringLiteral("remplir_palette_surlignage")); };
  s.apercu_precedent = [note] { note(QStringLiteral("apercu_precedent")); };
  s.apercu_page_depart = [note] { note(QStringLiteral("apercu_page_depart")); };
  s.apercu_suivant = [note] { note(QStringLiteral("apercu_suivant")); };
  s.apercu_actualiser = [note] { note(QStringLiteral("apercu_actualiser")); };
  s.naviguer_apercu_vers = [note](const QString& c) {
    note(QStringLiteral("naviguer_apercu_vers ") + c);
  };
  // Answers with a fixed folder and logs nothing, so the page picker tests can expect a full
  // address: "sous/page.htm" becomes "/tmp/tempcassora/sous/page.htm".
  s.dossier_travail = [] { return QStringLiteral("/tmp/tempcassora"); };
  s.disposition_par_defaut = [note] { note(QStringLiteral("disposition_par_defaut")); };
  // The service takes no argument: the window passes the choice through contexte_pipette. Reading
  // it at the moment of the call proves that the window set it first, 0 for aff111(0) and 1 for
  // aff111(1).
  s.afficher_picolor = [note] {
    note(QStringLiteral("afficher_picolor %1").arg(etat_principal().contexte_pipette));
  };
  s.afficher_changer_nom_style = [note] { note(QStringLiteral("afficher_changer_nom_style")); };
  s.afficher_fusion = [note] { note(QStringLiteral("afficher_fusion")); };
  s.afficher_configuration = [note] { note(QStringLiteral("afficher_configuration")); };
  s.afficher_a_propos = [note] { note(QStringLiteral("afficher_a_propos")); };
}

// Searches the top-level windows by object name, since the box is created inside the program and
// the test holds no pointer to it. A hidden box is passed over; null means that none is showing.
ModaleMsgbox* boite_ouverte() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == u"modale_msgbox" && w->isVisible())
      return qobject_cast<ModaleMsgbox*>(w);
  return nullptr;
}

// Once the message box is open: notes its title and text, then presses OK.
void repondre_ok(QString* titre, QString* texte, int essais = 50) {
  // Must be called before the command that opens the box: the command returns only once the box is
  // closed, and this timer fires in the event loop running meanwhile. The first look comes at
  // once, the following ones 20 ms apart, so 50 retries wait about a second. Both strings must
  // still exist when the box is answered.
  QTimer::singleShot(essais == 50 ? 0 : 20, [titre, texte, essais] {
    ModaleMsgbox* boite = boite_ouverte();
    if (!boite) {
      // With no retries left the strings stay as they were, so the caller's comparison with the
      // expected title fails instead of the test waiting forever.
      if (essais > 0) repondre_ok(titre, texte, essais - 1);
      return;
    }
    *titre = boite->windowTitle();
    *texte = boite->findChild<QLabel*>(QStringLiteral("Label1"))->text();
    // Pressed last, because the title and text have to be read while the box still exists.
    QTest::mouseClick(boite->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
  });
}

// Sends a pointer move to a widget, at a place inside it.
void bouger_souris(QWidget* widget, QPoint place, Qt::MouseButtons boutons = Qt::NoButton) {
  // A move has no button of its own, hence NoButton; the buttons held down go in the next
  // argument, which is what makes a move part of a drag.
  QMouseEvent event(QEvent::MouseMove, place, widget->mapToGlobal(place), Qt::NoButton, boutons,
                    Qt::NoModifier);
  // Delivered directly, not queued, so the caller can check the result on its next line.
  QCoreApplication::sendEvent(widget, &event);
}

}  // namespace

// Receives the help file's address instead of the desktop.
class RecepteurUrl : public QObject {
  Q_OBJECT
 public:
  // Addresses in the order received, so a test can tell both which file was opened and that it was
  // opened once.
  QList<QUrl> adresses;
 public slots:
  // QDesktopServices finds this slot by its name, given as the text "ouvrir", so renaming it or
  // changing its parameter breaks the help test without a compile error.
  void ouvrir(const QUrl& adresse) { adresses << adresse; }
};

// Each test starts from program-wide state reset by init(), sets the preferences, services or
// window record it needs, and only then calls ouvrir(), since the window reads them while it
// loads. cleanup() destroys the window after each test, even a failed one.
class TestFenetrePrincipale : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir m_reglages;
  // Owns the window under test; null until ouvrir() has returned, and again after cleanup().
  std::unique_ptr<FenetrePrincipale> m_fenetre;
  // The calls logged by the services, in order. The services refer to this very list, so it is
  // emptied between tests and never replaced by another object.
  QStringList m_journal;

  // A normal-state record for the main window, in twips.
  static void fiche_principale(std::int16_t largeur, std::int16_t hauteur,
                               std::int16_t agrandie = 0) {
    // Only read when a window loads, so it must be filled before ouvrir(). A pixel is 15 twips:
    // 300 and 450 place the window at 20 and 30 pixels, and a width of 16500 gives 1100.
    fiche_fenetre& f = etat_fenetres().tableau_fenetres[index_fenetre::menu_general];
    f.nom_fenetre = QStringLiteral("menu_général");
    f.gauche = 300;
    f.haut = 450;
    f.largeur = largeur;
    f.hauteur = hauteur;
    f.agrandie = agrandie;
  }

  FenetrePrincipale& ouvrir() {
    // The new window is built before the assignment destroys the former one. A test that opens a
    // second window resets m_fenetre first, so that the two never exist together.
    m_fenetre = std::make_unique<FenetrePrincipale>();
    m_fenetre->show();
    // Only a warning: the test goes on, and its own checks decide the result.
    if (!QTest::qWaitForWindowExposed(m_fenetre.get())) qWarning("main window not exposed");
    return *m_fenetre;
  }

  // Valid only after ouvrir(), since it goes through m_fenetre without a check.
  ControlesMenuGeneral& c() { return m_fenetre->controles(); }

 private slots:
  void initTestCase() {
    // The badge toggle writes the preferences: never into the user's settings.
    QVERIFY(m_reglages.isValid());
    qputenv("XDG_CONFIG_HOME", m_reglages.path().toUtf8());
  }

  void init() {
    // An empty table, not the previous test's services:
    // commands_without_their_service_are_disabled relies on finding none connected.
    services_fenetre_principale() = ServicesFenetrePrincipale{};
    etat_principal() = EtatPrincipal{};
    preferences() = Preferences{};
    etat_fenetres() = EtatFenetres{};
    langue_interface = langue_anglais;
    m_journal.clear();
    // Must come after etat_fenetres() is replaced above, which would otherwise wipe this record.
    fiche_principale(16500, 11250);  // 1100 x 750 pixels
  }

  void cleanup() { m_fenetre.reset(); }

  // ---- Texts ----

  void menus_captions_and_shortcuts_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("raccourci");
    // Name, caption, shortcut. An empty shortcut is a check too: the item must have none. The "&"
    // marks the access key and is part of the text compared.
    const char* lignes[][3] = {
        {"gm0", "&File", ""},
        {"mnuouvrir", "&Open", ""},
        {"mnu_fermer", "&Close", ""},
        {"mnu_enregistrer", "&Save", ""},
        {"mnu_enregistrersous", "Save &as ..", ""},
        {"mnu_quitter", "E&xit", ""},
        {"edizion", "&Edit", ""},
        {"edission(0)", "&Undo", "Ctrl+Z"},
        {"edission(1)", "&Redo", "Ctrl+Y"},
        {"selectionTout", "Select All", ""},
        {"autoriserliencassora", "Keep Cassora link in HTML code", ""},
        {"gm2", "&View", ""},
        {"mnu_aff_pagestrier", "&Pages List", ""},
        {"mnu_aff_pagestrierLIS(0)", "&List", ""},
        {"mnu_aff_pagestrierLIS(1)", "&Details", ""},
        {"mnu_tailledespolices", "Browser &Text Size", ""},
        {"gm44(0)", "Lar&gest", ""},
        {"gm44(1)", "&Larger", ""},
        {"gm44(2)", "&Medium", ""},
        {"gm44(3)", "&Smaller", ""},
        {"gm44(4)", "Sm&allest", ""},
        {"aff11", "&Change Color", ""},
        {"aff111(0)", "Style Viewer background color", ""},
        {"aff111(1)", "Highlighting color of Hover text", ""},
        {"aff_fenetres", "&Restore windows position", ""},
        {"mnuSTstyl", "&Styles", ""},
        {"mnuSTorganiz", "&Sort Styles", ""},
        {"mnuST_o1(0)", "Sorts by &Style", ""},
        {"mnuST_o1(1)", "Sorts by &Color", ""},
        {"mnuST_o1(2)", "Sorts by &Font", ""},
        {"mnuST_o1(3)", "Sorts by S&ize", ""},
        {"mnuST_o1(4)", "Sorts by &Bold Italic Underline", ""},
        {"mnu_modifier_nom_style", "&Modify the name of the selected Style", ""},
        {"fusionner", "&Standardise the Styles", ""},
        {"MNUapplikerstyle", "&Apply the Style", ""},
        {"aff1", "Elements &Highlighting", ""},
        {"Saffichage1(0)", "&Highlight all items", ""},
        {"Saffichage1(1)", "&Unhighlight all items", ""},
        {"Saffichage1(2)", "&Change highlighting color of Selected item", ""},
        {"Mnuvisu", "&Navigation", ""},
        {"Mvisualis(0)", "&Previous page", ""},
        {"Mvisualis(1)", "&Start Page", ""},
        {"Mvisualis(2)", "&Next page", ""},
        {"Mvisualis(3)", "&Refresh", ""},
        {"mnu_opssion", "Options", ""},
        {"konfigurassion", "Configuration...", ""},
        {"mod", "&Mode", ""},
        {"mmod(0)", "Global by &List", "Ctrl+F2"},
        {"mmod(1)", "Global &Hover", "Ctrl+F3"},
        {"mmod(2)", "&Local", "Ctrl+F4"},
        {"mmod(3)", "&Navigation", "Ctrl+F5"},
        {"gm5", "&?", ""},
        {"mnuaide_enligne", "&Help", "F1"},
        {"mnua_proposde", "&About ..", ""},
    };
    for (const auto& l : lignes)
      QTest::newRow(l[0]) << QString::fromUtf8(l[0]) << QString::fromUtf8(l[1])
                          << QString::fromUtf8(l[2]);
  }

  void menus_captions_and_shortcuts() {
    QFETCH(QString, nom);
    QFETCH(QString, texte);
    QFETCH(QString, raccourci);
    ouvrir();
    QAction* action = m_fenetre->action_nommee(nom);
    QVERIFY(action);
    // Guards the lookup itself: a name that led to another item would otherwise show up only as a
    // wrong caption.
    QCOMPARE(action->objectName(), nom);
    QCOMPARE(action->text(), texte);
    QCOMPARE(action->shortcut(), QKeySequence(raccourci));
  }

  void menu_tree_and_typed_controls() {
    ouvrir();
    // Top-level menus in order, and a few submenus where their items live.
    QStringList barre;
    for (QAction* a : m_fenetre->menuBar()->actions()) barre << a->objectName();
    QCOMPARE(barre, (QStringList{"gm0", "edizion", "gm2", "mnuSTstyl", "Mnuvisu", "mnu_opssion",
                                 "mod", "gm5"}));
    // Compares pointers, so the item in the submenu must be the same action as the typed control,
    // not a second one with the same caption.
    QVERIFY(c().mnu_aff_pagestrier->menu()->actions().contains(c().mnu_aff_pagestrierLIS[1]));
    QVERIFY(c().mnu_tailledespolices->menu()->actions().contains(c().gm44[4]));
    QVERIFY(c().aff11->menu()->actions().contains(c().aff111[0]));
    QVERIFY(c().mnuSTorganiz->menu()->actions().contains(c().mnuST_o1[2]));
    QVERIFY(c().aff1->menu()->actions().contains(c().Saffichage1[2]));
    QVERIFY(c().mod->menu()->actions().contains(c().mmod[3]));
    // The typed controls are the named ones.
    QCOMPARE(c().edission[1], m_fenetre->action_nommee(QStringLiteral("edission(1)")));
    QCOMPARE(c().Toolbar_tabstrip.boutons.size(), 5);
    QCOMPARE(c().Toolbar_des_menus.boutons.size(), 5);
    QCOMPARE(c().Toolbar_resultat.boutons.size(), 4);
    // Buttons are numbered from 1, and a number past the end gives null: this bar has four, so
    // bouton(5) is no button.
    QVERIFY(!c().Toolbar_resultat.bouton(5));
    QCOMPARE(c().Toolbar_tabstrip.bouton(2)->objectName(), QStringLiteral("Toolbar_tabstrip(2)"));
    QCOMPARE(m_fenetre->objectName(), QStringLiteral("menu_général"));
    // The tabs: one pressed at a time; a click on the pressed one keeps it
    // pressed; the mode code can release them all.
    QAction* onglet2 = c().Toolbar_tabstrip.bouton(2);
    // No service is connected in this test, which leaves the tabs disabled, and a disabled action
    // may ignore trigger().
    onglet2->setEnabled(true);
    c().Toolbar_tabstrip.bouton(1)->setChecked(true);
    onglet2->trigger();
    QVERIFY(onglet2->isChecked());
    QVERIFY(!c().Toolbar_tabstrip.bouton(1)->isChecked());
    onglet2->trigger();
    QVERIFY(onglet2->isChecked());
    // Unlike a click, setting the state from code can release the last pressed tab, which leaves
    // the group with no checked action.
    onglet2->setChecked(false);
    QVERIFY(!c().groupe_onglets->checkedAction());
    QCOMPARE(menu_general(), m_fenetre.get());
  }

  void toolbar_and_picker_tooltips() {
    ouvrir();
    // Lists the tooltips in button order, so the comparisons below check the order of the buttons
    // as well as their texts.
    auto infobulles = [](const BarreBoutons& b) {
      QStringList t;
      for (QAction* a : b.boutons) t << a->toolTip();
      return t;
    };
    QCOMPARE(infobulles(c().Toolbar_des_menus),
             (QStringList{"Save", "Undo", "Redo", "Help", "Tutorial on/off"}));
    QCOMPARE(infobulles(c().Toolbar_tabstrip),
             (QStringList{"Open and process a web site", "Global by List Mode", "Global Hover Mode",
                          "Local Mode", "Navigation Mode"}));
    QCOMPARE(infobulles(c().Toolbar_resultat),
             (QStringList{"Previous page", "Start Page", "Next page", "Refresh"}));
    QCOMPARE(c().Combo2->toolTip(), QStringLiteral("Web Pages without Frame"));
    QCOMPARE(c().Combo3->toolTip(), QStringLiteral("Web Pages with Frame"));
    QCOMPARE(m_fenetre->windowTitle(), QStringLiteral("Cassora"));
  }

  void language_switch_retexts_everything_data() {
    // English has no row: init() starts each test in it, and its captions are what the translated
    // ones are compared with.
    QTest::addColumn<int>("langue");
    QTest::newRow("French") << 1;
    QTest::newRow("German") << 3;
    QTest::newRow("Italian") << 4;
    QTest::newRow("Spanish") << 5;
  }

  void language_switch_retexts_everything() {
    QFETCH(int, langue);
    ouvrir();
    // Follows the order of the menu table and skips items without a text number. Both lists
    // therefore have the same length and can be compared index by index.
    auto legendes = [this] {
      QStringList l;
      for (const ElementMenu& e : elements_menu_principal())
        if (e.numero_texte != 0) l << m_fenetre->action_nommee(QString::fromUtf16(e.nom))->text();
      return l;
    };
    const QStringList anglais = legendes();
    langue_interface = static_cast<std::int16_t>(langue);
    // Called after the language is changed, because the setter takes its texts from the language
    // in force.
    textes_fenetre_principale();
    for (const ElementMenu& e : elements_menu_principal()) {
      if (e.numero_texte == 0) continue;
      const QString nom = QString::fromUtf16(e.nom);
      // Checked first, since a missing translation would otherwise equal an empty caption and pass
      // the comparison below.
      QVERIFY2(!texte_langue(e.numero_texte).isEmpty(), qPrintable(nom));
      QCOMPARE(m_fenetre->action_nommee(nom)->text(), texte_langue(e.numero_texte));
    }
    const QStringList traduites = legendes();
    int changees = 0;
    for (int i = 0; i < traduites.size(); ++i) changees += traduites[i] != anglais[i];
    // Not all of them, since a caption may read the same in two languages. The division drops the
    // half: of 5 captions, 3 would have to differ.
    QVERIFY2(changees > traduites.size() / 2, "most captions change with the language");
    // Text numbers for tabs 1 to 5; the array starts at 0, hence n - 1 below.
    const int onglets[] = {941, 942, 943, 944, 945};
    for (int n = 1; n <= 5; ++n)
      QCOMPARE(c().Toolbar_tabstrip.bouton(n)->toolTip(), texte_langue(onglets[n - 1]));
    const int menus[] = {190, 280, 511, 121};
    for (int n = 1; n <= 4; ++n)
      QCOMPARE(c().Toolbar_des_menus.bouton(n)->toolTip(), texte_langue(menus[n - 1]));
    // The tutorial button has no text number: its tooltip is the same English wording in each
    // language, as is the window title checked below.
    QCOMPARE(c().Toolbar_des_menus.bouton(5)->toolTip(), QStringLiteral("Tutorial on/off"));
    QCOMPARE(c().Toolbar_resultat.bouton(2)->toolTip(), texte_langue(402));
    QCOMPARE(c().Combo2->toolTip(), texte_langue(158));
    QCOMPARE(c().Combo3->toolTip(), texte_langue(157));
    QCOMPARE(m_fenetre->windowTitle(), QStringLiteral("Cassora"));
  }

  void text_setter_presses_tutorial_and_disables_select_all() {
    ouvrir();
    QVERIFY(!c().Toolbar_des_menus.bouton(5)->isChecked());
    // Enabled by hand to show that the text setter does more than set texts: it also disables
    // Select All and presses the tutorial button when tutoriel_actif is set. Code that calls it
    // must expect both.
    c().selectionTout->setEnabled(true);
    etat_principal().tutoriel_actif = true;
    textes_fenetre_principale();
    QVERIFY(c().Toolbar_des_menus.bouton(5)->isChecked());
    QVERIFY(!c().selectionTout->isEnabled());
    QVERIFY(c().Toolbar_tabstrip.bouton(4)->isVisible());
  }

  // ---- Load ----

  void load_leaves_the_window_as_designed() {
    // The opposite of the default, under which the item is checked, so the unchecked item below
    // proves that Load read the preference.
    preferences().lien_badge_autorise = false;
    ouvrir();
    EtatPrincipal& etat = etat_principal();
    QCOMPARE(etat.nom_dossier_css, QStringLiteral("CSScassora"));
    QCOMPARE(etat.hauteur_bande_haute, 3480.0);
    QCOMPARE(etat.largeur_bande_gauche, 3735);
    // Only the middle size, "Medium", is checked after Load.
    for (int i = 0; i < 5; ++i) QCOMPARE(c().gm44[i]->isChecked(), i == 2);
    QVERIFY(c().mnu_aff_pagestrierLIS[0]->isChecked());
    QVERIFY(!c().mnu_aff_pagestrierLIS[1]->isChecked());
    QVERIFY(!c().autoriserliencassora->isChecked());
    QVERIFY(!c().selectionTout->isEnabled());
    QVERIFY(c().Picture4->isHidden());
    QVERIFY(c().Option1[0]->isChecked());
    QVERIFY(c().Picture2->isHidden());
    QCOMPARE(c().StatusBar1->texte_panneau(2), QString());
    QCOMPARE(m_fenetre->epaisseur_bande(0), 15);
    QCOMPARE(m_fenetre->epaisseur_bande(2), 15);
    QVERIFY(c().Combo2->isEditable());
    QVERIFY(!etat_fenetres().placement_en_cours);
    // The override cursor belongs to the whole application, so one left behind by Load would show
    // over all its windows.
    QVERIFY(!QApplication::overrideCursor());
  }

  void load_checks_the_badge_item_from_the_preference() {
    preferences().lien_badge_autorise = true;
    ouvrir();
    QVERIFY(c().autoriserliencassora->isChecked());
  }

  void load_fills_the_palette_then_enters_the_no_project_state() {
    brancher_tous_les_services(m_journal);
    QString legende_a_l_entree;
    // Replaces the logging version just connected, keeping its log line and adding a look at a
    // caption. It goes through menu_general() because m_fenetre is only assigned once the window's
    // constructor has returned.
    services_fenetre_principale().remettre_mode_sans_site = [this, &legende_a_l_entree] {
      m_journal << QStringLiteral("remettre_mode_sans_site");
      legende_a_l_entree = menu_general()->controles().gm0->text();
    };
    ouvrir();
    // The exact list proves both the order and that Load calls no other logged service.
    QCOMPARE(m_journal, (QStringList{"remplir_palette_surlignage", "remettre_mode_sans_site"}));
    QCOMPARE(legende_a_l_entree, QStringLiteral("&File"));  // texts are set before
  }

  void takes_its_placement_from_its_window_record() {
    fiche_principale(15000, 10500);
    ouvrir();
    // 15000 / 15 = 1000 and 10500 / 15 = 700 pixels.
    QCOMPARE(m_fenetre->size(), QSize(1000, 700));
    QVERIFY(!m_fenetre->isMaximized());
    // Destroys the first window before its record is rewritten, so the second one reads only the
    // new values.
    m_fenetre.reset();
    fiche_principale(15000, 10500, 1);
    ouvrir();
    QVERIFY(m_fenetre->isMaximized());
  }

  void never_smaller_than_12400_by_10300_twips() {
    ouvrir();
    m_fenetre->resize(400, 300);
    // The request is below both limits. 12400 / 15 = 826.67 and 10300 / 15 = 686.67, which come
    // out as 827 and 687 whole pixels.
    QCOMPARE(m_fenetre->size(), QSize(827, 687));
  }

  void status_panels_follow_the_window_width() {
    fiche_principale(12400, 10305);
    ouvrir();
    QCOMPARE(m_fenetre->width(), 827);
    // 827 pixels are 12405 twips: panel 3 gets 2200 and a quarter of 5.
    const auto largeurs = c().StatusBar1->largeurs_panneaux();
    // Widths are in twips and the list counts from 0, whereas panels are numbered from 1:
    // largeurs[2] is panel 3, 2200 + 5 / 4 = 2201 with the fraction dropped, and largeurs[4] is
    // panel 5.
    QCOMPARE(largeurs[0], 4342);
    QCOMPARE(largeurs[2], 2201);
    QCOMPARE(largeurs[4], 500);
    // The busy indicator sits at the left edge of panel 5.
    QCOMPARE(c().Picture2->x(), twips_en_pixels(c().StatusBar1->gauche_panneau(5)));
  }

  void strip_is_laid_out_on_show() {
    ouvrir();
    const DispositionBandeau& d = m_fenetre->bandeau();
    // The layout is kept in twips and the widgets in pixels: 5250 / 15 = 350, the left edge
    // expected of the Combo2 widget below.
    QCOMPARE(d.Combo2.gauche, 5250);
    // The page picker, which lists every page, is the wider of the two.
    QVERIFY(d.splitter1.gauche >= 9000);
    QVERIFY(c().Combo2->width() > c().Combo3->width());
    QCOMPARE(d.Picture1[2], (RectTwips{120, 0, 1800, 335}));
    QCOMPARE(c().Combo2->geometry(), QRect(350, 2, twips_en_pixels(d.Combo2.largeur), 21));
    // QRect::right() is the last pixel inside the rectangle, one less than left plus width. The
    // comparison therefore leaves a margin of 10 pixels at the window's right edge.
    QCOMPARE(c().Combo3->geometry().right(), m_fenetre->width() - 1 - 10);
  }

  // ---- Commands ----

  void commands_without_their_service_are_disabled() {
    // Opened without connecting any service, so each command in the list finds its service empty.
    ouvrir();
    for (QAction* a : {c().mnuouvrir,
                       c().mnu_fermer,
                       c().mnu_enregistrer,
                       c().mnu_enregistrersous,
                       c().edission[0],
                       c().edission[1],
                       c().mnu_aff_pagestrierLIS[0],
                       c().gm44[2],
                       c().aff111[0],
                       c().aff_fenetres,
                       c().mnuST_o1[0],
                       c().fusionner,
                       c().MNUapplikerstyle,
                       c().Saffichage1[0],
                       c().Mvisualis[3],
                       c().konfigurassion,
                       c().mmod[0],
                       c().mnua_proposde,
                       c().Toolbar_des_menus.bouton(1),
                       c().Toolbar_tabstrip.bouton(1),
                       c().Toolbar_resultat.bouton(4)})
      QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
    QVERIFY(!c().Combo2->isEnabled());
    // What this window does itself answers.
    QVERIFY(c().mnu_quitter->isEnabled());
    QVERIFY(c().mnuaide_enligne->isEnabled());
    QVERIFY(c().Toolbar_des_menus.bouton(4)->isEnabled());
    QVERIFY(c().Toolbar_des_menus.bouton(5)->isEnabled());
    QVERIFY(c().autoriserliencassora->isEnabled());
  }

  void each_command_reaches_its_service_data() {
    QTest::addColumn<QString>("commande");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("attendu");
    // Puts the mode in the row's name, because the same command appears in several modes with
    // different results. An empty expected list means that the command must call nothing in that
    // mode.
    auto ligne = [](const char* nom, int mode, QStringList attendu) {
      QTest::addRow("%s in mode %d", nom, mode) << QString::fromUtf8(nom) << mode << attendu;
    };
    ligne("mnuouvrir", 0, {"changer_mode_travail 1"});
    ligne("mnu_fermer", 2, {"commande_fermer_projet"});
    ligne("mnu_enregistrer", 2, {"commande_enregistrer_projet"});
    ligne("Toolbar_des_menus(1)", 2, {"commande_enregistrer_projet"});
    ligne("mnu_enregistrersous", 2, {"afficher_enregistre_sous"});
    ligne("edission(0)", 2, {"commande_annuler"});
    ligne("Toolbar_des_menus(2)", 2, {"commande_annuler"});
    ligne("edission(1)", 2, {"commande_retablir"});
    ligne("Toolbar_des_menus(3)", 2, {"commande_retablir"});
    ligne("selectionTout", 3, {"selectionner_toute_la_page"});
    // The same two items serve different lists according to the mode: the site's files in mode 1,
    // the pages in modes 2, 3 and 8, and nothing in modes 0 and 5.
    ligne("mnu_aff_pagestrierLIS(0)", 1, {"vue_liste_fichiers_site"});
    ligne("mnu_aff_pagestrierLIS(1)", 1, {"vue_details_fichiers_site"});
    ligne("mnu_aff_pagestrierLIS(0)", 2, {"vue_liste_pages"});
    ligne("mnu_aff_pagestrierLIS(1)", 3, {"vue_details_pages"});
    ligne("mnu_aff_pagestrierLIS(1)", 8, {"vue_details_pages"});
    ligne("mnu_aff_pagestrierLIS(0)", 5, {});
    ligne("mnu_aff_pagestrierLIS(0)", 0, {});
    // The menu runs from largest to smallest and the zoom the other way, so the value is 4 minus
    // the index: item 0 asks for 4, item 4 for 0.
    ligne("gm44(0)", 2, {"zoomer_texte_navigateur 4"});
    ligne("gm44(4)", 2, {"zoomer_texte_navigateur 0"});
    ligne("aff111(0)", 2, {"afficher_picolor 0"});
    ligne("aff111(1)", 8, {"afficher_picolor 1"});
    ligne("aff_fenetres", 2, {"disposition_par_defaut"});
    ligne("mnuST_o1(0)", 2, {"choisir_critere_regroupement 0"});
    ligne("mnuST_o1(4)", 8, {"choisir_critere_regroupement 4"});
    ligne("mnu_modifier_nom_style", 2, {"afficher_changer_nom_style"});
    ligne("fusionner", 2, {"afficher_fusion"});
    // Applying a style reaches its service in mode 3; modes 2 and 8 below expect no call even
    // though the item is forced enabled.
    ligne("MNUapplikerstyle", 3, {"appliquer_style_choisi"});
    ligne("MNUapplikerstyle", 2, {});
    ligne("MNUapplikerstyle", 8, {});
    // The action number is the index plus 5: items 0, 1 and 2 give 5, 6 and 7.
    ligne("Saffichage1(0)", 2, {"gerer_surlignage 5"});
    ligne("Saffichage1(1)", 2, {"gerer_surlignage 6"});
    ligne("Saffichage1(2)", 2, {"gerer_surlignage 7"});
    ligne("Mvisualis(0)", 5, {"apercu_precedent"});
    ligne("Mvisualis(1)", 5, {"apercu_page_depart"});
    ligne("Mvisualis(2)", 5, {"apercu_suivant"});
    ligne("Mvisualis(3)", 5, {"apercu_actualiser"});
    ligne("Toolbar_resultat(1)", 5, {"apercu_precedent"});
    ligne("Toolbar_resultat(2)", 5, {"apercu_page_depart"});
    ligne("Toolbar_resultat(3)", 5, {"apercu_suivant"});
    ligne("Toolbar_resultat(4)", 5, {"apercu_actualiser"});
    ligne("konfigurassion", 2, {"afficher_configuration"});
    // Menu and tab indices are not interchangeable: mmod(0) is Global by List, which is tab 2,
    // because tab 1 opens a site. The second number, 1 for the menu and 0 for the tabs, lets the
    // receiver tell them apart.
    ligne("mmod(0)", 2, {"aiguiller_changement_mode 0 1"});
    ligne("mmod(3)", 2, {"aiguiller_changement_mode 3 1"});
    ligne("Toolbar_tabstrip(1)", 0, {"aiguiller_changement_mode 1 0"});
    ligne("Toolbar_tabstrip(5)", 2, {"aiguiller_changement_mode 5 0"});
    ligne("mnua_proposde", 2, {"afficher_a_propos"});
  }

  void each_command_reaches_its_service() {
    QFETCH(QString, commande);
    QFETCH(int, mode);
    QFETCH(QStringList, attendu);
    brancher_tous_les_services(m_journal);
    ouvrir();
    // Load has already logged the palette and the no-project state, which would otherwise head the
    // list compared below.
    m_journal.clear();
    // Set after ouvrir(), so that the command sees the row's mode whatever Load did.
    etat_principal().mode_travail = static_cast<std::int16_t>(mode);
    QAction* action = m_fenetre->action_nommee(commande);
    // The rows name menu items and toolbar buttons alike; a name action_nommee does not find is
    // looked up among the window's child objects.
    if (!action) action = m_fenetre->findChild<QAction*>(commande);
    QVERIFY(action);
    // This test is about where a command goes, not when it is offered, so the item is enabled
    // whatever the mode would decide.
    action->setEnabled(true);
    action->trigger();
    QCOMPARE(m_journal, attendu);
  }

  void check_marks_of_forwarded_items_belong_to_their_procedures() {
    brancher_tous_les_services(m_journal);
    ouvrir();
    etat_principal().mode_travail = mode::liste;
    // The click's own toggle is undone: the procedure sets the marks.
    c().mmod[1]->trigger();
    // A click toggles a checkable item before its handler runs. The connected services only log
    // and set no mark, so an unchecked item here shows that the window put the former state back.
    QVERIFY(!c().mmod[1]->isChecked());
    c().mnuST_o1[2]->trigger();
    QVERIFY(!c().mnuST_o1[2]->isChecked());
    c().mnu_aff_pagestrierLIS[1]->trigger();
    QVERIFY(!c().mnu_aff_pagestrierLIS[1]->isChecked());
    // Still checked from Load: restoring the clicked item must not disturb its neighbour.
    QVERIFY(c().mnu_aff_pagestrierLIS[0]->isChecked());
  }

  void text_size_menu_always_has_exactly_one_check() {
    brancher_tous_les_services(m_journal);
    ouvrir();
    // 0 comes twice on purpose: clicking the size already checked must not uncheck it and leave
    // the menu without a mark.
    for (int i : {0, 0, 4, 1}) {
      c().gm44[i]->trigger();
      for (int j = 0; j < 5; ++j) QCOMPARE(c().gm44[j]->isChecked(), j == i);
    }
  }

  void badge_item_toggles_and_stores_the_preference() {
    ouvrir();
    QVERIFY(c().autoriserliencassora->isChecked());
    c().autoriserliencassora->trigger();
    QVERIFY(!c().autoriserliencassora->isChecked());
    QVERIFY(!preferences().lien_badge_autorise);
    c().autoriserliencassora->trigger();
    QVERIFY(preferences().lien_badge_autorise);
  }

  void tutorial_button_sets_the_switch_without_any_help_file() {
    ouvrir();
    QAction* tutoriel = c().Toolbar_des_menus.bouton(5);
    tutoriel->trigger();
    QVERIFY(etat_principal().tutoriel_actif);
    tutoriel->trigger();
    QVERIFY(!etat_principal().tutoriel_actif);
  }

  void exit_closes_unless_quit_is_disabled_or_cancelled() {
    ouvrir();
    int appels = 0;
    std::int16_t reponse = 1;
    // Stands for the quit procedure: a nonzero answer cancels the closing, zero lets it go on. It
    // refers to this test's own variables, so the answer can be changed between two attempts.
    services_fenetre_principale().procedure_de_fermeture = [&] {
      ++appels;
      return reponse;
    };
    c().mnu_quitter->setEnabled(false);
    QVERIFY(!m_fenetre->close());
    // With the quit item disabled, the closing is refused before the procedure is even asked.
    QCOMPARE(appels, 0);
    c().mnu_quitter->setEnabled(true);
    c().mnu_quitter->trigger();  // the quit procedure cancels it
    QVERIFY(m_fenetre->isVisible());
    QCOMPARE(appels, 1);
    reponse = 0;
    c().mnu_quitter->trigger();
    QVERIFY(!m_fenetre->isVisible());
  }

  // ---- Page pickers ----

  void picking_a_page_checks_the_text_tag_limit_data() {
    QTest::addColumn<int>("limite");
    QTest::addColumn<int>("balises");
    QTest::addColumn<bool>("verrouille");
    // The limit itself is still allowed: 5000 tags against 5000 leave the page unlocked, and 5001
    // lock it. A limit of 0 turns the check off, and -1 is this table's way of saying that the
    // page is unknown.
    QTest::newRow("count equal to the limit") << 5000 << 5000 << false;
    QTest::newRow("one tag more") << 5000 << 5001 << true;
    QTest::newRow("no limit") << 0 << 99999 << false;
    QTest::newRow("page not in the table") << 5000 << -1 << false;
  }

  void picking_a_page_checks_the_text_tag_limit() {
    QFETCH(int, limite);
    QFETCH(int, balises);
    QFETCH(bool, verrouille);
    brancher_tous_les_services(m_journal);
    services_fenetre_principale().nombre_balises_texte_page =
        [balises](const QString& page) -> std::optional<std::int32_t> {
      // Only the second page has a count. If the window asked about another name it would get no
      // value, and the "one tag more" row would fail.
      if (balises < 0 || page != QStringLiteral("sous/page.htm")) return std::nullopt;
      return balises;
    };
    preferences().limite_balises_texte = limite;
    ouvrir();
    // Starts at the opposite of the expected value, so a flag that nobody touched cannot pass.
    etat_principal().apercu_verrouille = !verrouille;
    c().Combo2->addItems({QStringLiteral("index.htm"), QStringLiteral("sous/page.htm")});
    m_journal.clear();
    c().Combo2->setCurrentIndex(1);
    // Changing the index from code does not emit activated, which Qt keeps for a user's choice, so
    // the test emits it itself.
    emit c().Combo2->activated(1);
    QCOMPARE(etat_principal().page_courante, QStringLiteral("sous/page.htm"));
    QCOMPARE(etat_principal().apercu_verrouille, verrouille);
    // The check boxes are blocked or freed before the preview navigates, with -1 for blocked and 0
    // for free.
    QCOMPARE(m_journal,
             (QStringList{QStringLiteral("bloquer_cases_a_cocher %1").arg(verrouille ? -1 : 0),
                          "naviguer_apercu_vers /tmp/tempcassora/sous/page.htm"}));
  }

  void picking_a_framed_page_leaves_the_current_page() {
    brancher_tous_les_services(m_journal);
    ouvrir();
    etat_principal().page_courante = QStringLiteral("index.htm");
    // Set beforehand to show that picking a framed page clears the lock. The log below holds the
    // navigation alone: on this path the check boxes' service is not called.
    etat_principal().apercu_verrouille = true;
    c().Combo3->addItems({QStringLiteral("cadres.htm")});
    m_journal.clear();
    emit c().Combo3->activated(0);
    QCOMPARE(etat_principal().page_courante, QStringLiteral("index.htm"));
    QVERIFY(!etat_principal().apercu_verrouille);
    QCOMPARE(m_journal, QStringList{"naviguer_apercu_vers /tmp/tempcassora/cadres.htm"});
  }

  void typing_into_a_picker_is_undone_once_a_page_was_chosen() {
    brancher_tous_les_services(m_journal);
    ouvrir();
    QComboBox* combo = c().Combo2;
    combo->addItems({QStringLiteral("a.htm"), QStringLiteral("b.htm")});
    // Adding items to an empty picker can fill its edit line with the first one; emptied here so
    // that only the typed letters count.
    combo->setEditText(QString());
    QTest::keyClicks(combo->lineEdit(), QStringLiteral("xyz"));
    QCOMPARE(combo->currentText(), QStringLiteral("xyz"));  // nothing chosen yet: it stays
    combo->setCurrentIndex(1);
    emit combo->activated(1);
    QTest::keyClicks(combo->lineEdit(), QStringLiteral("q"));
    // The typed letter is gone and the text is back to the page chosen last.
    QCOMPARE(combo->currentText(), QStringLiteral("b.htm"));
  }

  void drop_down_is_widened_only_for_wide_entries() {
    brancher_tous_les_services(m_journal);
    ouvrir();
    QComboBox* combo = c().Combo3;
    const int avant = combo->view()->minimumWidth();
    ajuster_deroulant_combo3();  // empty: nothing
    QCOMPARE(combo->view()->minimumWidth(), avant);
    combo->addItem(QStringLiteral("a.htm"));
    ajuster_deroulant_combo3();  // fits: nothing
    QCOMPARE(combo->view()->minimumWidth(), avant);
    const QString longue = QStringLiteral("dossier/") + QString(60, u'x') + QStringLiteral(".htm");
    combo->addItem(longue);
    ajuster_deroulant_combo3();
    // Measured with the list view's font, the one the entries are drawn in, plus 8 pixels.
    const int attendu = combo->view()->fontMetrics().horizontalAdvance(longue) + 8;
    // Makes sure the entry really is wider than the picker; otherwise the widening would not be
    // tested.
    QVERIFY(attendu > combo->width());
    QCOMPARE(combo->view()->minimumWidth(), attendu);
    combo->clear();
    combo->addItem(QStringLiteral("a.htm"));
    ajuster_deroulant_combo3();  // an earlier width stays
    QCOMPARE(combo->view()->minimumWidth(), attendu);
    combo->addItem(QString(2000, u'w'));
    ajuster_deroulant_combo3();
    // The width stops at the screen's: 2000 letters would need far more.
    QCOMPARE(combo->view()->minimumWidth(), combo->screen()->geometry().width());
  }

  void refresh_method_options_act_only_while_the_bar_shows() {
    brancher_tous_les_services(m_journal);
    ouvrir();
    QAction* actualiser = c().Toolbar_resultat.bouton(4);
    // Enabled beforehand, so that the first click below would show if it wrongly disabled the
    // button.
    actualiser->setEnabled(true);
    QTest::mouseClick(c().Option1[1], Qt::LeftButton);  // bar hidden: nothing
    QVERIFY(actualiser->isEnabled());
    c().Picture4->show();
    // Near the left edge, where the round mark is: a radio button reacts only over its mark and
    // text, and the middle of a wide one can lie outside both. Option 1 disables Refresh, option 0
    // enables it again.
    QTest::mouseClick(c().Option1[1], Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!actualiser->isEnabled());
    QTest::mouseClick(c().Option1[0], Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(actualiser->isEnabled());
  }

  // ---- Help ----

  void help_without_its_file_says_so_data() {
    QTest::addColumn<int>("langue");
    QTest::addColumn<QString>("fichier");
    QTest::newRow("English") << 2 << "cassora_uk.chm";
    // German has no help file of its own and gets the English one; French has its own.
    QTest::newRow("German") << 3 << "cassora_uk.chm";
    QTest::newRow("French") << 1 << "cassora_fr.chm";
  }

  void help_without_its_file_says_so() {
    QFETCH(int, langue);
    QFETCH(QString, fichier);
    // Precondition: a help file beside the test program would be opened and no box would appear.
    // The next test creates one and removes it again for this reason.
    QVERIFY(!QFile::exists(QCoreApplication::applicationDirPath() + u'/' + fichier));
    langue_interface = static_cast<std::int16_t>(langue);
    ouvrir();
    QString titre, texte;
    // Armed before the command, which does not return until the box has been answered.
    repondre_ok(&titre, &texte);
    c().mnuaide_enligne->trigger();
    QCOMPARE(titre, QStringLiteral("Cassora"));
    QCOMPARE(texte, fichier + texte_langue(919));
    // The file name and text 919 are joined without a separator, so the blank before "missing" has
    // to be part of that text.
    if (langue == 2) QCOMPARE(texte, QStringLiteral("cassora_uk.chm missing"));
  }

  void help_opens_the_file_beside_the_program() {
    const QString chemin =
        QCoreApplication::applicationDirPath() + QStringLiteral("/cassora_uk.chm");
    QFile fichier(chemin);
    // An empty file is enough: its address goes to the receiver below and nothing reads its
    // content.
    QVERIFY(fichier.open(QIODevice::WriteOnly));
    fichier.close();
    RecepteurUrl recepteur;
    // From here on, file addresses the program asks the desktop to open go to the receiver's slot
    // instead of starting a viewer.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &recepteur, "ouvrir");
    ouvrir();
    QTest::mouseClick(c().Toolbar_des_menus.barre->widgetForAction(c().Toolbar_des_menus.bouton(4)),
                      Qt::LeftButton);
    // The handler and the file are removed before the comparisons. A failing comparison leaves the
    // test at once, which would keep the handler pointing at a destroyed receiver and leave the
    // file for later runs.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QFile::remove(chemin);
    QCOMPARE(recepteur.adresses, QList<QUrl>{QUrl::fromLocalFile(chemin)});
    QVERIFY(!boite_ouverte());
  }

  // ---- Pointer ----

  void hints_follow_the_pointer_over_the_toolbars() {
    ouvrir();
    const BarreBoutons& onglets = c().Toolbar_tabstrip;
    // A toolbar draws each action as a widget of its own, and that widget is what receives the
    // pointer moves.
    QWidget* deuxieme = onglets.barre->widgetForAction(onglets.bouton(2));
    bouger_souris(deuxieme, QPoint(5, 5));
    QCOMPARE(c().StatusBar1->texte_panneau(1), QStringLiteral("Global by List Mode"));
    const BarreBoutons& menus = c().Toolbar_des_menus;
    bouger_souris(menus.barre->widgetForAction(menus.bouton(5)), QPoint(5, 5));
    QCOMPARE(c().StatusBar1->texte_panneau(1), QStringLiteral("Tutorial on/off"));
    // Only the language variable changes, with no call to the text setter, so the translated hint
    // must come from the move itself.
    langue_interface = langue_francais;  // fetched at each move
    bouger_souris(deuxieme, QPoint(5, 5));
    QCOMPARE(c().StatusBar1->texte_panneau(1), texte_langue(942));
    // The viewport is the part of the MDI area that receives the pointer; a move there, off the
    // toolbars, clears the hint.
    bouger_souris(c().zone_mdi->viewport(), QPoint(50, 50));
    QCOMPARE(c().StatusBar1->texte_panneau(1), QString());
  }

  void splitter_drag_stops_near_combo2() {
    ouvrir();
    DispositionBandeau& d = m_fenetre->bandeau();
    // From a splitter the user left at 9000.
    d.splitter1.gauche = 9000;
    QWidget* separateur = c().splitter1;
    QMouseEvent appui(QEvent::MouseButtonPress, QPoint(2, 2), separateur->mapToGlobal(QPoint(2, 2)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(separateur, &appui);
    // The button is passed as held, which makes this a drag: -200 pixels × 15 = -3000 twips, so
    // 9000 becomes 6000, or 400 pixels for the widget.
    bouger_souris(separateur, QPoint(-200, 2), Qt::LeftButton);  // 3000 twips to the left
    QCOMPARE(d.splitter1.gauche, 6000);
    QCOMPARE(d.Combo2.gauche, 4850);
    QCOMPARE(c().splitter1->x(), 400);
    // 20 pixels are 300 twips, so this asks for 6000 - 300 = 5700. The splitter is put back at
    // 4850 + 2000 = 6850 instead, further right than before the move.
    bouger_souris(separateur, QPoint(-20, 2), Qt::LeftButton);  // passes the limit: snaps, ends
    QCOMPARE(d.splitter1.gauche, 4850 + 2000);
    bouger_souris(separateur, QPoint(-20, 2), Qt::LeftButton);  // the drag has ended
    // If the drag were still on, the same move would have given 6850 - 300 = 6550.
    QCOMPARE(d.splitter1.gauche, 4850 + 2000);
    // Combo3 starts 80 twips to the right of the splitter: 6930 / 15 = 462 pixels.
    QCOMPARE(c().Combo3->x(), twips_en_pixels(4850 + 2000 + 80));
  }

  // ---- Screenshot ----

  void screenshot_of_the_frame() {
    brancher_tous_les_services(m_journal);
    ouvrir();
    c().Combo2->addItems({QStringLiteral("index.htm"), QStringLiteral("pages/contact.htm")});
    c().Combo3->addItems({QStringLiteral("cadres.htm")});
    c().Combo2->setEditText(QStringLiteral("index.htm"));
    c().Combo3->setEditText(QStringLiteral("cadres.htm"));
    c().Toolbar_tabstrip.bouton(1)->setChecked(true);
    c().StatusBar1->definir_texte_panneau(1, QStringLiteral("Open and process a web site"));
    c().StatusBar1->definir_texte_panneau(3, QStringLiteral("Web Pages : 2"));
    c().Picture2->show();
    // Lets the pending layout and paint work finish before the picture is taken.
    QCoreApplication::processEvents();
    const QImage image = m_fenetre->grab().toImage();
    // grab() works in device pixels, so on a scaled screen the picture is larger than the window's
    // logical size.
    QCOMPARE(image.size(), m_fenetre->size() * m_fenetre->devicePixelRatio());
    const QString chemin =
        QCoreApplication::applicationDirPath() + QStringLiteral("/fenetre_principale.png");
    QVERIFY(image.save(chemin));
    qInfo("screenshot: %s", qPrintable(chemin));
    // The toolbar strip three times larger, to look at the buttons' pictures.
    const QImage bandeau = c().Picture_toolbar->grab(QRect(0, 0, 360, 25)).toImage();
    QVERIFY(bandeau.scaled(bandeau.size() * 3)
                .save(QCoreApplication::applicationDirPath() + QStringLiteral("/bandeau_x3.png")));

    // The WYSIWYG bar over the pickers, as the preview shows it for a page over the limit.
    c().Text1->setText(
        QStringLiteral("Too many Text Tags. Wysiwyg is disabled. Choose your Refresh method"));
    c().Picture4->show();
    QCoreApplication::processEvents();
    // Text, option 0 and option 1 must follow one another without overlapping, with option 1 flush
    // against the bar's right edge.
    QVERIFY(c().Option1[1]->geometry().right() == c().Picture4->width() - 1);
    QVERIFY(c().Option1[0]->geometry().right() < c().Option1[1]->x());
    QVERIFY(c().Text1->geometry().right() < c().Option1[0]->x());
    QVERIFY(c().Picture_toolbar->grab().save(QCoreApplication::applicationDirPath() +
                                             QStringLiteral("/bandeau_wysiwyg.png")));
    c().Picture4->hide();

    // The View menu open, as a second picture.
    QMenu* affichage = c().gm2->menu();
    // popup() returns at once, unlike exec(), so the test can go on and take the picture while the
    // menu is open.
    affichage->popup(m_fenetre->mapToGlobal(QPoint(60, 20)));
    QVERIFY(QTest::qWaitForWindowExposed(affichage));
    QVERIFY(affichage->grab().save(QCoreApplication::applicationDirPath() +
                                   QStringLiteral("/menu_affichage.png")));
    affichage->hide();
  }
};

// Creates the application and runs the private slots in the order they are declared; a slot whose
// name ends in _data supplies the rows of the test of the same name.
QTEST_MAIN(TestFenetrePrincipale)
#include "tst_fenetre_principale.moc"
