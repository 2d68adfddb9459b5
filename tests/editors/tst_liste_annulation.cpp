// The undo/redo history list and the engine behind it: rows, hover, click,
// keyboard, the Undo/Redo command states, and what an undo or redo brings
// back in the two global modes.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

#include "editors/annulation_moteur.h"
#include "editors/core/annulation.h"
#include "editors/liste_annulation.h"
#include "editors/services_editeurs.h"
#include "mainwindow/commandes_contextuelles.h"
#include "mainwindow/fenetres_factices.h"
#include "site/core/analyse_programme.h"
#include "styles/style.h"
#include "views/core/etat_vues.h"
#include "views/services_vues.h"

using namespace cassora;
using namespace cassora::essai;

namespace {

// Builds an entry whose fields can all be traced back to n. For n = 2 the label is "2 %", the
// value after is "#222222", the page is "page2.htm" and the criterion is 3. n must stay between 0
// and 9, since the colour uses a single digit character.
fiche_annulation entree(int n, const char* action = "color") {
  fiche_annulation f;
  f.libelle_annulation = std::to_string(n) + " %";
  f.action_annulation = action;
  f.valeur_avant = "#000000";
  f.valeur_apres = "#" + std::string(6, static_cast<char>('0' + n));
  f.styles_concernes = {"style1"};
  f.page_annulation = "page" + std::to_string(n) + ".htm";
  f.etiquette_avant = "tag" + std::to_string(n) + "-avant";
  f.etiquette_apres = "TAG" + std::to_string(n) + "-APRES";
  f.critere_annulation = static_cast<std::int16_t>(n % 5 + 1);
  return f;
}

// Sends the event straight to the widget and returns once it is handled, without moving the real
// pointer. A move carries no pressed button, which makes it a hover and not a drag.
void souris(QWidget* cible, QEvent::Type type, const QPoint& ici,
            Qt::MouseButton bouton = Qt::NoButton) {
  QMouseEvent e(type, ici, cible->mapToGlobal(ici), bouton,
                type == QEvent::MouseMove ? Qt::MouseButtons() : Qt::MouseButtons(bouton),
                Qt::NoModifier);
  QApplication::sendEvent(cible, &e);
}

}  // namespace

// Two groups of tests share this fixture. The list tests open the window and let a stub receive
// the engine call, so they check rows, levels and commands; the engine tests set the levels
// themselves and call undo_redo_physique directly.
class TestListeAnnulation : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir m_reglages;
  std::unique_ptr<FenetresFactices> m_outils;
  // Declared after the tool windows, so it is destroyed before them; cleanup follows the same
  // order.
  std::unique_ptr<FenetrePrincipale> m_fenetre;
  // Owned by the styles tool window, its Qt parent, and gone once m_outils is reset.
  QTreeWidget* m_liste_styles = nullptr;
  QStringList m_journal;
  // What the engine stub received, and what it answers.
  QList<QPair<int, int>> m_appels;
  // -1 stands for success and 0 for a failed regrouping.
  std::int16_t m_reponse_moteur = -1;

  QAction* annuler() { return m_fenetre->controles().edission[0]; }
  QAction* retablir() { return m_fenetre->controles().edission[1]; }
  QAction* bouton_annuler() { return m_fenetre->controles().Toolbar_des_menus.bouton(2); }

  // Adds the entries 1 to n in that order, so n is the newest. The 2 places them in the history
  // that list mode reads; the hover test uses 8.
  void empiler(int n) {
    for (int i = 1; i <= n; ++i) empiler_annulation(entree(i), 2);
  }

  // Opens the list as the commands do, with true for undo and false for redo. The pointer belongs
  // to a window that closes itself on a valid click, so it must not be used after one.
  ListeAnnulation* ouvrir(bool annuler) {
    afficher_undo_redo(annuler);
    return fenetre_liste_annulation();
  }

  // Rows are counted from 1 in these helpers, as in the list's own click handler, but from 0 in
  // the tree widget. The point is in viewport coordinates, so the events have to go to the
  // viewport.
  QPoint centre_ligne(ListeAnnulation* f, int ligne) {
    return f->liste()->visualItemRect(f->liste()->topLevelItem(ligne - 1)).center();
  }
  void survoler(ListeAnnulation* f, int ligne) {
    souris(f->liste()->viewport(), QEvent::MouseMove, centre_ligne(f, ligne));
  }
  // Sends no move beforehand. A click counts only after the pointer has moved over the list, so a
  // test that wants it to work calls survoler first.
  void cliquer(ListeAnnulation* f, int ligne) {
    QWidget* v = f->liste()->viewport();
    souris(v, QEvent::MouseButtonPress, centre_ligne(f, ligne), Qt::LeftButton);
    souris(v, QEvent::MouseButtonRelease, centre_ligne(f, ligne), Qt::LeftButton);
  }
  static QList<int> lignes_choisies(ListeAnnulation* f) {
    QList<int> lignes;
    for (int i = 0; i < f->liste()->topLevelItemCount(); ++i)
      if (f->liste()->topLevelItem(i)->isSelected()) lignes << i + 1;
    return lignes;
  }

  // The styles list of the engine tests: one row per tag, key "Elément n".
  void remplir_liste_styles(const QStringList& tags) {
    // The list, the element table and the dictionary are emptied together because a row's position
    // links them: row i, entry i of the table and the dictionary value i describe the same
    // element.
    m_liste_styles->clear();
    EtatVues& vues = etat_vues();
    vues.tableau_elements.clear();
    vues.dico_elements.clear();
    for (int i = 0; i < tags.size(); ++i) {
      auto* item = new QTreeWidgetItem(m_liste_styles);
      const QString cle = QStringLiteral("Elément %1").arg(i + 1);
      item->setData(0, role_cle_ligne, cle);
      item->setData(0, role_tag_ligne, tags[i]);
      // Gives the row a check box that starts empty, so a later tick can only come from the
      // engine.
      item->setCheckState(0, Qt::Unchecked);
      fiche_element e;
      e.libelle_element = cle.toStdString();
      vues.tableau_elements.push_back(e);
      vues.dico_elements.insert({e.libelle_element, i});
    }
  }

 private slots:
  void initTestCase() {
    QVERIFY(m_reglages.isValid());
    // Done once, before the first init, so that settings looked up through this variable land in
    // the temporary folder and not in the user's own.
    qputenv("XDG_CONFIG_HOME", m_reglages.path().toUtf8());
  }

  // The order matters: the service tables are emptied, the undo services registered, and only then
  // is the engine entry replaced by the stub. Emptying the table later would remove both.
  void init() {
    remettre_etat_a_zero();
    etat_annulation() = EtatAnnulation{};
    etat_vues() = EtatVues{};
    etat_styles() = EtatStyles{};
    m_journal.clear();
    m_appels.clear();
    m_reponse_moteur = -1;
    brancher_services_muets();
    brancher_crochets(m_journal);
    crochets_modes().fermer_projet_sur_erreur = [this] { m_journal << QStringLiteral("fatal"); };
    services_editeurs() = ServicesEditeurs{};
    services_vues() = ServicesVues{};
    inscrire_services_annulation();
    // Records the direction code and the number of levels, then gives the answer chosen by the
    // test. No style is changed, so what the list tests see comes from the list's own work.
    services_editeurs().undo_redo_physique = [this](std::int16_t code, std::int16_t k) {
      m_appels << qMakePair(int(code), int(k));
      return m_reponse_moteur;
    };
    m_outils = std::make_unique<FenetresFactices>();
    m_liste_styles = new QTreeWidget(m_outils->styles.data());
    fenetres_outils().styles.ListView1 = m_liste_styles;
    m_fenetre = std::make_unique<FenetrePrincipale>();
    m_fenetre->show();
    etat_principal().mode_travail = mode::liste;
    // Both commands start enabled, so a test can see one being switched off.
    for (QAction* a : {annuler(), retablir()}) a->setEnabled(true);
  }

  void cleanup() {
    if (ListeAnnulation* f = fenetre_liste_annulation()) f->close();
    // A window closed with deferred deletion is destroyed only when its event is handled, so that
    // event is forced here, before the main window goes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_fenetre.reset();
    m_outils.reset();
    crochets_modes() = CrochetsModes{};
    services_fenetre_principale() = ServicesFenetrePrincipale{};
    // Some tests install lambdas that refer to their own local variables; emptying the table keeps
    // those from being called after the test has ended.
    services_vues() = ServicesVues{};
  }

  // ---- The list ----

  void undo_list_hovers_and_applies_the_rows_down_to_the_pointer() {
    empiler(4);
    ListeAnnulation* f = ouvrir(true);
    QVERIFY(f);
    QCOMPARE(f->liste()->topLevelItemCount(), 4);
    QCOMPARE(f->liste()->topLevelItem(0)->text(0), QStringLiteral("4 %"));  // newest first
    QCOMPARE(f->liste()->headerItem()->text(0), QStringLiteral("Volume"));
    QCOMPARE(lignes_choisies(f), QList<int>{1});
    QCOMPARE(f->etiquette()->text(), QStringLiteral("1 Operation"));
    QVERIFY(!m_fenetre->isEnabled());  // modal while open

    survoler(f, 3);
    QCOMPARE(lignes_choisies(f), (QList<int>{1, 2, 3}));
    QCOMPARE(f->etiquette()->text(), QStringLiteral("3 Operations"));
    survoler(f, 2);
    QCOMPARE(lignes_choisies(f), (QList<int>{1, 2}));
    survoler(f, 3);
    cliquer(f, 3);

    QCOMPARE(m_appels, (QList<QPair<int, int>>{{1, 3}}));
    // The levels before and after are set by the list, since the engine is a stub here. The real
    // engine reads both to find the entries concerned.
    QCOMPARE(etat_annulation().niveaux_annules, std::int16_t(3));
    QCOMPARE(etat_annulation().niveaux_annules_avant, std::int16_t(0));
    // Three of the four entries are undone, so one is left to undo and three can be redone.
    QVERIFY(annuler()->isEnabled());
    QVERIFY(retablir()->isEnabled());
    QVERIFY(!fenetre_liste_annulation());
    QVERIFY(m_fenetre->isEnabled());
    QVERIFY(!m_journal.contains(QStringLiteral("fatal")));
  }

  void undoing_every_entry_turns_undo_off() {
    empiler(2);
    // Switched off first, so that its return after the click is a real change.
    retablir()->setEnabled(false);
    ListeAnnulation* f = ouvrir(true);
    survoler(f, 2);
    cliquer(f, 2);
    QVERIFY(!annuler()->isEnabled());
    QVERIFY(!bouton_annuler()->isEnabled());
    QVERIFY(retablir()->isEnabled());
  }

  void redo_list_starts_with_the_oldest_undone_entry() {
    empiler(5);
    // With 3 of 5 entries undone, entries 3, 4 and 5 can be redone. They are listed in that order
    // because the oldest undone one has to be redone first.
    etat_annulation().niveaux_annules = 3;
    ListeAnnulation* f = ouvrir(false);
    QCOMPARE(etat_annulation().liste_annuler, std::int16_t(0));
    QCOMPARE(f->liste()->topLevelItemCount(), 3);
    QCOMPARE(f->liste()->topLevelItem(0)->text(0), QStringLiteral("3 %"));
    QCOMPARE(f->liste()->topLevelItem(2)->text(0), QStringLiteral("5 %"));
    survoler(f, 1);
    cliquer(f, 1);
    // Direction 0 is a redo. One level is taken back, so the undone count goes from 3 to 2 and
    // both commands stay available.
    QCOMPARE(m_appels, (QList<QPair<int, int>>{{0, 1}}));
    QCOMPARE(etat_annulation().niveaux_annules, std::int16_t(2));
    QVERIFY(retablir()->isEnabled());
    QVERIFY(annuler()->isEnabled());
  }

  // A click acts only while the hover is armed, and each of these six keys disarms it. The handler
  // is then called directly for row 2 and must do nothing, so the window stays open and the levels
  // stay at 0.
  void keyboard_moves_disarm_the_click() {
    empiler(3);
    ListeAnnulation* f = ouvrir(true);
    cliquer(f, 2);  // no move over the list yet: nothing
    QVERIFY(m_appels.isEmpty());
    for (int touche :
         {Qt::Key_Down, Qt::Key_Up, Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_Home, Qt::Key_End}) {
      survoler(f, 2);
      QVERIFY(f->survol_arme());
      QTest::keyClick(f->liste(), static_cast<Qt::Key>(touche));
      QVERIFY(!f->survol_arme());
      f->ListView1_ItemClick(2);
    }
    QVERIFY(m_appels.isEmpty());
    QCOMPARE(etat_annulation().niveaux_annules, std::int16_t(0));
    QCOMPARE(fenetre_liste_annulation(), f);
  }

  // The merging entry is added last and so heads the list. Its first column is empty, and only the
  // action name in the second tells what it is.
  void standardisation_row_has_no_share() {
    fiche_annulation fusion;
    fusion.action_annulation = "Standardisation";
    fusion.valeur_avant = "2";
    empiler(1);
    empiler_annulation(fusion, 2);
    ListeAnnulation* f = ouvrir(true);
    QCOMPARE(f->liste()->topLevelItem(0)->text(0), QString());
    QCOMPARE(f->liste()->topLevelItem(0)->text(1), QStringLiteral("Standardisation"));
  }

  // By its close box or by Escape, whether the list or the window has the
  // keyboard.
  void closing_without_a_click_changes_nothing_data() {
    QTest::addColumn<int>("facon");
    QTest::newRow("close box") << 0;
    QTest::newRow("escape in the list") << 1;
    QTest::newRow("escape in the window") << 2;
  }
  void closing_without_a_click_changes_nothing() {
    QFETCH(int, facon);
    empiler(3);
    // One of three entries is already undone, so both commands have something to do, and closing
    // must leave them enabled.
    etat_annulation().niveaux_annules = 1;
    ListeAnnulation* f = ouvrir(true);
    survoler(f, 2);
    if (facon == 0) f->close();
    if (facon == 1) QTest::keyClick(f->liste(), Qt::Key_Escape);
    if (facon == 2) QTest::keyClick(f, Qt::Key_Escape);
    QVERIFY(!fenetre_liste_annulation());
    QVERIFY(m_appels.isEmpty());
    QCOMPARE(etat_annulation().niveaux_annules, std::int16_t(1));
    QCOMPARE(etat_annulation().historique_courant.size(), std::size_t(3));
    QVERIFY(annuler()->isEnabled());
    QVERIFY(retablir()->isEnabled());
    QVERIFY(m_fenetre->isEnabled());
  }

  // The engine's 0 is kept as the regrouping result and leads to the hook that ends the project.
  // With -1, as in the first list test, that hook is not called.
  void failed_regrouping_ends_the_project_after_the_close() {
    empiler(2);
    m_reponse_moteur = 0;
    ListeAnnulation* f = ouvrir(true);
    survoler(f, 1);
    cliquer(f, 1);
    QVERIFY(!fenetre_liste_annulation());
    QCOMPARE(etat_vues().resultat_regroupement, std::int16_t(0));
    QVERIFY(m_journal.contains(QStringLiteral("fatal")));
  }

  // Each mode has its own history: the three entries count for list mode, while hover mode still
  // reports none.
  void history_hooks_read_the_mode() {
    empiler(3);
    etat_annulation().niveaux_annules = 1;
    const auto h = crochets_modes().lire_historique(mode::liste);
    QCOMPARE(h.nombre_entrees, 3);
    QCOMPARE(h.niveaux_annules, 1);
    QCOMPARE(crochets_modes().lire_historique(mode::survol).nombre_entrees, 0);
    crochets_modes().marquer_historique_a_reprendre();
    QCOMPARE(etat_annulation().historique_a_reprendre, std::int16_t(-1));
  }

  // ---- The engine ----

  void undo_in_global_by_list_restores_grouping_row_and_page() {
    auto s = std::make_shared<style>();
    s->NOM = ".style1";
    etat_styles().dico_styles.ajouter_a_la_fin(".style1", s);
    // All three entries change the colour of the same style from "#000000", to "#111111",
    // "#222222" and "#333333" in turn.
    empiler(3);
    // The second tag differs from the entry's "tag2-avant" in its capitals only, so the row is
    // found only if case is ignored.
    remplir_liste_styles({QStringLiteral("x"), QStringLiteral("TAG2-avant"), QStringLiteral("y")});
    int regroupements = 0;
    services_vues().regrouper_et_rafraichir_styles = [&](std::int16_t a, std::int16_t b,
                                                         std::int16_t c) {
      m_journal << QStringLiteral("regrouper %1 %2 %3").arg(a).arg(b).arg(c);
      ++regroupements;
      return std::int16_t{-1};
    };
    EtatAnnulation& e = etat_annulation();
    e.niveaux_annules_avant = 0;
    // The caller sets both levels before calling the engine. From 0 to 2 means undoing entries 3
    // and 2, and the criterion, tag and page to restore come from entry 2, the last one reached.
    e.niveaux_annules = 2;
    // Emptied after the setup, so that the counts below cover the engine call alone.
    m_journal.clear();
    QCOMPARE(undo_redo_physique(1, 2), std::int16_t(-1));

    EtatVues& vues = etat_vues();
    QCOMPARE(s->COULEUR, std::string("#000000"));
    QCOMPARE(vues.critere_liste, entree(2).critere_annulation);  // the oldest of the two
    QCOMPARE(vues.etiquette_ligne_choisie, std::string("tag2-avant"));
    QCOMPARE(etat_principal().page_courante, QStringLiteral("page2.htm"));
    QCOMPARE(regroupements, 1);
    QVERIFY(m_journal.contains(QStringLiteral("regrouper -1 -1 0")));
    // The row whose Tag matches, compared lower-cased, is ticked and marked.
    QCOMPARE(m_liste_styles->topLevelItem(1)->checkState(0), Qt::Checked);
    QCOMPARE(m_liste_styles->topLevelItem(0)->checkState(0), Qt::Unchecked);
    QCOMPARE(vues.tableau_elements[1].element_coche, std::int16_t(-1));
    QCOMPARE(m_journal.count(QStringLiteral("reconstruire_feuille_dynamique -1")), 2);
    QVERIFY(!est_occupe());

    // Redo: the Tag after the change of the newest entry redone.
    e.niveaux_annules_avant = 2;
    // Going from 2 back to 0 redoes entry 2, then entry 3. The last one decides, so the colour
    // ends at "#333333".
    e.niveaux_annules = 0;
    QCOMPARE(undo_redo_physique(0, 2), std::int16_t(-1));
    QCOMPARE(vues.etiquette_ligne_choisie, std::string("TAG3-APRES"));
    QCOMPARE(s->COULEUR, std::string("#333333"));
  }

  // The newest entry, "font-size", is undone first and leaves the link state at 1. The second
  // call, from level 1 to 2, reaches the font-weight entry and restores its state 3.
  void link_state_follows_only_link_entries() {
    fiche_annulation lien = entree(1, "font-weight x4");
    lien.etat_lien_annulation = 3;
    empiler_annulation(lien, 2);
    empiler_annulation(entree(2, "font-size"), 2);
    etat_vues().etat_lien_choisi = 1;
    EtatAnnulation& e = etat_annulation();
    e.niveaux_annules_avant = 0;
    e.niveaux_annules = 1;
    undo_redo_physique(1, 1);
    QCOMPARE(etat_vues().etat_lien_choisi, std::int16_t(1));
    e.niveaux_annules_avant = 1;
    e.niveaux_annules = 2;
    undo_redo_physique(1, 1);
    QCOMPARE(etat_vues().etat_lien_choisi, std::int16_t(3));
  }

  // Undoing a merge takes a path of its own: the style sheet is rebuilt once with 0, where the
  // ordinary undo passes -1, and the columns are not adjusted.
  void standardisation_undo_rebuilds_without_highlight() {
    fiche_annulation fusion;
    fusion.action_annulation = "Standardisation";
    fusion.valeur_avant = "0";
    fusion.critere_annulation = 1;
    empiler_annulation(fusion, 2);
    EtatAnnulation& e = etat_annulation();
    e.niveaux_annules = 1;
    m_journal.clear();
    undo_redo_physique(1, 1);
    QCOMPARE(m_journal.count(QStringLiteral("reconstruire_feuille_dynamique 0")), 1);
    QVERIFY(!m_journal.contains(QStringLiteral("reconstruire_feuille_dynamique -1")));
    QVERIFY(!m_journal.contains(QStringLiteral("ajuster_colonnes_liste_styles")));
  }

  void undo_in_global_hover_freezes_the_changed_style() {
    etat_principal().mode_travail = mode::survol;
    auto s = std::make_shared<style>();
    s->NOM = ".style1";
    etat_styles().dico_styles.ajouter_a_la_fin(".style1", s);
    fiche_annulation f = entree(1);
    // The same 8 is given to empiler_annulation below, so the entry and the history it goes into
    // agree on hover mode.
    f.mode_annulation = 8;
    f.cle_style_annulation = ".style1";
    f.critere_annulation = 1;
    empiler_annulation(f, 8);
    remplir_liste_styles({QStringLiteral("a")});
    QStringList pages_inspecteur;
    services_vues().ecrire_page_style = [&](const std::string& cle) {
      pages_inspecteur << QString::fromStdString(cle);
    };
    services_vues().regrouper_et_cocher_tout = [] { return std::int16_t{0}; };  // fails
    // Disabled here, with hover active on the next line, to show that the undo enables the button
    // again and ends the hover.
    bouton_styles(8)->setEnabled(false);
    etat_vues().survol_actif = -1;
    EtatAnnulation& e = etat_annulation();
    e.niveaux_annules = 1;
    m_journal.clear();

    // The 0 from the regrouping stub is passed back to the caller. The style, page and button are
    // nevertheless restored, as the checks below show.
    QCOMPARE(undo_redo_physique(1, 1), std::int16_t(0));
    EtatVues& vues = etat_vues();
    QCOMPARE(vues.critere_survol, std::int16_t(1));
    QCOMPARE(vues.style_survole, std::string(".style1"));
    QCOMPARE(pages_inspecteur, QStringList{QStringLiteral(".style1")});
    QVERIFY(m_journal.contains(QStringLiteral("afficher_page_navigateur page1.htm")));
    QCOMPARE(vues.survol_actif, std::int16_t(0));
    QVERIFY(bouton_styles(8)->isEnabled());
    QCOMPARE(m_liste_styles->topLevelItemCount(), 0);  // emptied; the stub refilled nothing
    QCOMPARE(vues.resultat_regroupement, std::int16_t(0));
    QVERIFY(m_journal.contains(QStringLiteral("ajuster_colonnes_liste_styles")));
    // The busy state must end after a failure too, or the program would go on counting as busy.
    QVERIFY(!est_occupe());
  }
};

// As in the other test program, the macro creates the QApplication, and the moc code is included
// below the class it was made from.
QTEST_MAIN(TestListeAnnulation)
#include "tst_liste_annulation.moc"
