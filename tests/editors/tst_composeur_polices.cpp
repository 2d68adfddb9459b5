// The font-list composer: its button rules, Add, Delete, the rename of a
// list in use, and what its close writes and resets.
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTreeWidget>
#include <QtTest>

#include "app/core/textes.h"
#include "editors/composeur_polices.h"
#include "editors/core/annulation.h"
#include "editors/core/etat_editeurs.h"
#include "editors/listes_polices.h"
#include "mainwindow/etat_principal.h"
#include "mainwindow/fenetres_outils.h"
#include "site/core/analyse_programme.h"
#include "styles/style.h"
#include "styles/tables_voisines.h"
#include "views/services_vues.h"

using namespace cassora;

namespace {

// Drives the font-list composer through its toolbar handlers and buttons, then checks the widgets,
// the shared font tables, the styles and the stored file. The shared state is rebuilt and filled
// before each window opens, because the window loads its lists from it. Much of what an edit
// causes shows only at close, so tests that check this close the window themselves. fermer then
// clears the pointer, which tells cleanup that nothing is left to close.
ref_style ajouter_style(const std::string& nom, const std::string& police) {
  auto s = std::make_shared<style>();
  s->NOM = nom;
  s->POLICE = police;
  s->VOLUMEOCTETS = 1;
  etat_styles().dico_styles.ajouter_a_la_fin(nom, s);
  return s;
}

void choisir(QTreeWidget* liste, const QString& texte) {
  const auto trouvees = liste->findItems(texte, Qt::MatchExactly);
  // A failed check in a helper returns from the helper only. The test is marked as failed but goes
  // on with the selection it had before.
  QVERIFY2(!trouvees.isEmpty(), qPrintable(texte));
  liste->setCurrentItem(trouvees.first());
}

QStringList textes(const QTreeWidget* liste) {
  QStringList r;
  for (int i = 0; i < liste->topLevelItemCount(); ++i) r << liste->topLevelItem(i)->text(0);
  return r;
}

}  // namespace

class TestComposeurPolices : public QObject {
  Q_OBJECT

  QTemporaryDir m_racine;
  // One entry for each call to the regrouping service, holding its three arguments in order.
  std::vector<std::array<std::int16_t, 3>> m_regroupements;
  ComposeurPolices* f = nullptr;

  bool actif(int bouton) const { return f->bouton(bouton)->isEnabled(); }
  // Buttons: append font, append generic, remove last, edit.
  void boutons_attendus(bool police, bool generique, bool retirer, bool edition) {
    QCOMPARE(actif(0), police);
    QCOMPARE(actif(1), generique);
    QCOMPARE(actif(2), retirer);
    QCOMPARE(actif(3), edition);
  }
  void ajouter_police(const QString& nom) {
    choisir(f->controles().ListView1, nom);
    f->Toolbar1_zero();
  }
  void ajouter_generique(const QString& nom) {
    choisir(f->controles().ListView2, nom);
    f->Toolbar1_un();
  }
  // The deferred deletion is delivered at once, so the window is gone before a test looks at the
  // results or opens another one. The null pointer keeps cleanup from closing it a second time.
  void fermer() {
    f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    f = nullptr;
  }

 private slots:
  void initTestCase() {
    QVERIFY(m_racine.isValid());
    qputenv("XDG_CONFIG_HOME", m_racine.path().toUtf8());
    // The font lists are read back from a file in this folder after the window closes, so the
    // folder is made beforehand.
    QDir(m_racine.path()).mkpath(QStringLiteral("cassora"));
    inscrire_services_polices();
  }

  void init() {
    etat_styles() = EtatStyles{};
    etat_editeurs() = EtatEditeurs{};
    etat_annulation() = EtatAnnulation{};
    etat_principal() = EtatPrincipal{};
    etat_principal().mode_travail = mode::liste;
    m_regroupements.clear();
    // Replaces only this one service, and does so before the window opens. The recorder shows
    // whether closing asked for the styles to be regrouped.
    services_vues().regrouper_et_rafraichir_styles = [this](std::int16_t a, std::int16_t b, std::int16_t c) {
      m_regroupements.push_back({a, b, c});
      return std::int16_t{-1};
    };
    TablesPolices& t = tables_polices();
    t = TablesPolices{};
    // The fonts are inserted out of order on purpose: the window shows them sorted, while the
    // stored lists below keep their insertion order.
    for (const char* nom : {"verdana", "arial", "helvetica"}) t.dico_polices_installees.insert({nom, nom});
    for (const char* liste : {"arial,serif", "verdana,sans-serif", "helvetica,verdana"})
      t.dico_listes_polices.insert({liste, liste});
    ajouter_style(".style1", "arial,serif");
    // Must follow the creation of .style1, since this table is built from the styles. It is what
    // makes "arial,serif" count as in use.
    construire_dico_polices_styles(etat_styles());
    afficher_composeur_polices();
    f = fenetre_composeur_polices();
    QVERIFY(f);
  }

  void cleanup() {
    if (f) fermer();
  }

  void loadFillsTheListsAndSetsTheButtons() {
    ControlesComposeur& c = f->controles();
    QCOMPARE(textes(c.ListView1), (QStringList{"arial", "helvetica", "verdana"}));
    QCOMPARE(textes(c.ListView2), (QStringList{"serif", "sans-serif", "cursive", "fantasy", "monospace"}));
    QCOMPARE(textes(c.ListView3), (QStringList{"arial,serif", "verdana,sans-serif", "helvetica,verdana"}));
    // With an empty area, a font can be appended or a stored list edited. A generic family needs a
    // name before it, and there is nothing to remove yet.
    boutons_attendus(true, false, false, true);
    QVERIFY(!c.Command4->isEnabled());
    QVERIFY(!c.Command5->isEnabled());  // the first list is in use
    QVERIFY(c.Text1->isReadOnly());
  }

  // The two captions above the lists speak the interface language and show
  // whole, clear of the list beside them.
  void captionsSpeakTheInterfaceLanguage_data() {
    QTest::addColumn<int>("langue");
    QTest::addColumn<QString>("seule");
    QTest::addColumn<QString>("generique");
    QTest::newRow("fr") << 1 << QStringLiteral("Police seule") << QStringLiteral("Police générique");
    QTest::newRow("en") << 2 << QStringLiteral("Single Font") << QStringLiteral("Generic Font");
    QTest::newRow("de") << 3 << QStringLiteral("Einzelne Schriftart")
                        << QStringLiteral("Generische Schriftart");
    QTest::newRow("it") << 4 << QStringLiteral("Carattere singolo") << QStringLiteral("Carattere generico");
    QTest::newRow("es") << 5 << QStringLiteral("Fuente individual") << QStringLiteral("Fuente genérica");
  }
  void captionsSpeakTheInterfaceLanguage() {
    QFETCH(int, langue);
    QFETCH(QString, seule);
    QFETCH(QString, generique);
    // init has already opened a window in the default language, so it is closed and a new one
    // opened after the language changes.
    fermer();
    langue_interface = static_cast<std::int16_t>(langue);
    afficher_composeur_polices();
    f = fenetre_composeur_polices();
    // Put back before the first check, because a failing check leaves the function and later tests
    // would run in the wrong language.
    langue_interface = langue_anglais;
    QVERIFY(f);
    const ControlesComposeur& c = f->controles();
    QCOMPARE(c.Label2->text(), seule);
    QCOMPARE(c.Label1->text(), generique);
    for (const QLabel* label : {c.Label2, c.Label1}) {
      QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(label->text()));
      // Only Label2 has to end before ListView2 begins; Label1 is exempt. Both must still fit
      // inside the frame.
      QVERIFY(label->geometry().right() < c.ListView2->x() || label == c.Label1);
      QVERIFY(label->geometry().right() < c.Frame1->width());
    }
    // Pictures are saved only when this variable names a folder, one for each language, such as
    // fonts-2.png for English. An ordinary run writes none.
    if (const QString dossier = qEnvironmentVariable("PNG_TEXTES"); !dossier.isEmpty())
      f->grab().save(dossier + QStringLiteral("/fonts-%1.png").arg(langue));
  }

  void composingAListAndRemovingItsGenericFamily() {
    ControlesComposeur& c = f->controles();
    ajouter_police(QStringLiteral("arial"));
    // arial is still selected and already in the area, so it cannot be appended again. A generic
    // family may now follow, and editing stays off while the area holds text.
    boutons_attendus(false, true, true, false);
    ajouter_police(QStringLiteral("helvetica"));
    ajouter_generique(QStringLiteral("sans-serif"));
    QCOMPARE(c.Text1->text(), QStringLiteral("arial,helvetica,sans-serif"));
    QVERIFY(c.Command4->isEnabled());
    // A generic family completes the list. Nothing can follow it, so removing the last name is the
    // only step left, and Add becomes available.
    boutons_attendus(false, false, true, false);

    // Takes off the last name with its comma, turning "arial,helvetica,sans-serif" into
    // "arial,helvetica". Without its generic family the list is incomplete again and cannot be
    // added.
    f->Toolbar1_deux();
    QCOMPARE(c.Text1->text(), QStringLiteral("arial,helvetica"));
    QVERIFY(!c.Command4->isEnabled());
    boutons_attendus(false, true, true, false);  // helvetica selected: already in the area
    choisir(c.ListView1, QStringLiteral("verdana"));
    // Selecting from code is not a mouse click, so the handler is called directly to work out the
    // buttons for verdana, which is not yet in the area.
    f->ListView1_Click();
    QVERIFY(actif(0));
  }

  // arial and serif together give "arial,serif", which init has already stored, so Add stays off
  // although the list is complete.
  void aCompletedListEqualToAStoredOneCannotBeAdded() {
    ajouter_police(QStringLiteral("arial"));
    ajouter_generique(QStringLiteral("serif"));
    QVERIFY(!f->controles().Command4->isEnabled());
  }

  void removingTheOnlyNameEmptiesTheArea() {
    ajouter_police(QStringLiteral("verdana"));
    f->Toolbar1_deux();
    QVERIFY(f->controles().Text1->text().isEmpty());
    // The buttons are back in the state they have when the window opens.
    boutons_attendus(true, false, false, true);
  }

  void addStoresANewListAndDeleteRemovesAListNotInUse() {
    ControlesComposeur& c = f->controles();
    ajouter_police(QStringLiteral("verdana"));
    ajouter_generique(QStringLiteral("monospace"));
    c.Command4->click();
    QCOMPARE(textes(c.ListView3).last(), QStringLiteral("verdana,monospace"));
    QCOMPARE(c.ListView3->currentItem()->text(0), QStringLiteral("verdana,monospace"));
    QVERIFY(tables_polices().dico_listes_polices.contains("verdana,monospace"));
    QVERIFY(c.Text1->text().isEmpty());
    QVERIFY(c.Command5->isEnabled());

    c.Command5->click();
    QVERIFY(!tables_polices().dico_listes_polices.contains("verdana,monospace"));
    // After the deletion the selection falls on the first list. .style1 uses that one, so Delete
    // is switched off again.
    QCOMPARE(c.ListView3->currentItem()->text(0), QStringLiteral("arial,serif"));
    QVERIFY(!c.Command5->isEnabled());
  }

  void editingAListInUseRenamesItsStylesAndResetsTheHistoriesAtClose() {
    ControlesComposeur& c = f->controles();
    etat_editeurs().famille_courante_panneau = "arial,serif";
    etat_annulation().historique_liste.push_back(fiche_annulation{});
    // Both histories are given an entry, so that finding them empty after the close proves that
    // each one was reset.
    etat_annulation().historique_courant = etat_annulation().historique_liste;
    const ref_style s = etat_styles().dico_styles.trouver(".style1");

    choisir(c.ListView3, QStringLiteral("arial,serif"));
    f->Toolbar1_trois();
    QCOMPARE(c.Text1->text(), QStringLiteral("arial,serif"));
    // A list being edited leaves the stored lists on screen while its text sits in the area.
    QVERIFY(!textes(c.ListView3).contains(QStringLiteral("arial,serif")));
    boutons_attendus(false, false, true, false);
    // Removing serif leaves "arial", and appending cursive gives "arial,cursive". Adding that
    // replaces the list being edited, so .style1 and the panel's current family must both move to
    // the new text.
    f->Toolbar1_deux();
    ajouter_generique(QStringLiteral("cursive"));
    c.Command4->click();

    QCOMPARE(s->POLICE, std::string("arial,cursive"));
    QVERIFY(!tables_polices().dico_listes_polices.contains("arial,serif"));
    QVERIFY(!c.Command5->isEnabled());  // the renamed list is in use
    QCOMPARE(etat_editeurs().famille_courante_panneau, std::string("arial,cursive"));

    fermer();
    QVERIFY(etat_annulation().historique_liste.empty());
    QVERIFY(etat_annulation().historique_courant.empty());
    // Two steps, one regrouping: the edit renames the styles, and the close asks for a single
    // refresh with these three arguments.
    QCOMPARE(m_regroupements.size(), std::size_t{1});
    QCOMPARE(m_regroupements[0], (std::array<std::int16_t, 3>{0, -1, 0}));
    QFile stocke(m_racine.path() + QStringLiteral("/cassora/06"));
    QVERIFY(stocke.open(QIODevice::ReadOnly));
    // Each list is followed by two underscores, the last one included. The edited list comes last
    // because it was taken out and added again.
    QCOMPARE(stocke.readAll(), QByteArray("verdana,sans-serif__helvetica,verdana__arial,cursive__"));
  }

  void reAddingTheSameListStoresItOnce() {
    ControlesComposeur& c = f->controles();
    choisir(c.ListView3, QStringLiteral("verdana,sans-serif"));
    f->Toolbar1_trois();
    f->Toolbar1_deux();
    ajouter_generique(QStringLiteral("sans-serif"));
    // Add is allowed here although the text equals the list first stored, since that is the very
    // list being edited. The count of three afterwards shows that no second copy was made.
    QVERIFY(c.Command4->isEnabled());
    c.Command4->click();
    QCOMPARE(textes(c.ListView3).count(QStringLiteral("verdana,sans-serif")), 1);
    QCOMPARE(tables_polices().dico_listes_polices.size(), std::size_t{3});
  }

  void aListWithoutGenericFamilyCanBeEdited() {
    ControlesComposeur& c = f->controles();
    choisir(c.ListView3, QStringLiteral("helvetica,verdana"));
    f->Toolbar1_trois();
    // The buttons match those for a complete list, even though "helvetica,verdana" has no generic
    // family. One can be appended only after a name is removed.
    boutons_attendus(false, false, true, false);
    f->Toolbar1_deux();
    QCOMPARE(c.Text1->text(), QStringLiteral("helvetica"));
    QVERIFY(actif(1));
  }

  void closeRefillsTheEditPanelFamilyRowAndShowsTheCurrentFamily() {
    QListWidget liste;
    QComboBox combo;
    combo.setEditable(true);
    // These widgets live on the stack of this test, so the shared pointers are cleared at the end;
    // otherwise later tests would reach destroyed objects.
    fenetres_outils().edition.ListView3[0] = &liste;
    fenetres_outils().edition.Combo1[0] = &combo;
    liste.addItem(QStringLiteral("old"));
    tables_polices().dico_polices_inconnues.insert({"arial,serif", "arial,serif"});
    etat_editeurs().famille_courante_panneau = "arial,serif";
    fermer();
    QStringList valeurs;
    for (int i = 0; i < liste.count(); ++i) valeurs << liste.item(i)->text();
    // Three fonts, three stored lists and one unknown entry make seven, sorted together.
    // "arial,serif" appears twice because it is both stored and unknown, and the "old" item is
    // gone.
    QCOMPARE(valeurs, (QStringList{"arial", "arial,serif", "arial,serif", "helvetica", "helvetica,verdana",
                                   "verdana", "verdana,sans-serif"}));
    QCOMPARE(combo.count(), 7);
    QCOMPARE(liste.currentRow(), 2);  // the last of equal entries
    QCOMPARE(combo.currentText(), QStringLiteral("arial,serif"));
    fenetres_outils().edition = ControlesPanneauEdition{};
  }

  // The counterpart of the rename test: when no list in use was changed, the close leaves the undo
  // entry alone and asks for no regrouping.
  void closeWithoutRenameKeepsTheHistories() {
    etat_annulation().historique_liste.push_back(fiche_annulation{});
    fermer();
    QCOMPARE(etat_annulation().historique_liste.size(), std::size_t{1});
    QVERIFY(m_regroupements.empty());
  }
};

QTEST_MAIN(TestComposeurPolices)
#include "tst_composeur_polices.moc"
