// Windows take their saved records, and a dialog comes back where it was
// closed, also after a restart.
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "app/core/fiches_fenetres.h"
#include "app/core/preferences.h"
#include "app/core/textes.h"
#include "app/placement_fenetres.h"

using namespace cassora;

namespace {

// Resets only the state in memory. Files under the configuration folder stay, which lets a test
// call this and then load the preferences again to act out a restart.
void remettre_a_zero() {
  etat_fenetres() = EtatFenetres{};
  preferences() = Preferences{};
  langue_interface = langue_anglais;
}

// Returns a reference into the shared table, so a test that writes through it changes the record
// that placer_fenetre_enregistree reads.
fiche_fenetre& fiche(int index) { return etat_fenetres().tableau_fenetres[index]; }

}  // namespace

class TestPlacementFenetres : public QObject {
  Q_OBJECT

  QTemporaryDir m_racine;

 private slots:
  void initTestCase() {
    QVERIFY(m_racine.isValid());
    // Set before init first loads the preferences, so that loading and saving stay inside the
    // temporary folder.
    qputenv("XDG_CONFIG_HOME", m_racine.path().toUtf8());
    QVERIFY(QDir(m_racine.path()).mkdir(QStringLiteral("cassora")));
  }

  void init() {
    // Goes before the load, so that a test starts without the records an earlier one saved.
    QFile::remove(m_racine.path() + QStringLiteral("/cassora/05"));
    remettre_a_zero();
    charger_preferences();
  }

  void site_window_maximised_keeps_its_geometry() {
    QWidget site;
    site.setGeometry(10, 20, 300, 200);
    // With agrandie at 1 the window is maximised and the record's position and size are not
    // applied: the geometry set above must survive.
    fiche(index_fenetre::treeviewflottant).agrandie = 1;
    placer_fenetre_enregistree(&site, index_fenetre::treeviewflottant);
    QVERIFY(site.isMaximized());
    QCOMPARE(site.geometry(), QRect(10, 20, 300, 200));
  }

  void site_window_is_made_normal_then_moved() {
    QWidget site;
    site.setWindowState(Qt::WindowMaximized);
    auto& f = fiche(index_fenetre::treeviewflottant);
    // Clears whatever charger_preferences put in the record, agrandie included, so the window has
    // to leave its maximised state before it is moved.
    f = {};
    f.nom_fenetre = QStringLiteral("treeviewflottant");
    f.gauche = 150;
    f.haut = 300;
    f.largeur = 6000;
    f.hauteur = 4500;
    placer_fenetre_enregistree(&site, index_fenetre::treeviewflottant);
    QVERIFY(!site.isMaximized());
    // Records are in twips, 15 to a pixel here: 150 / 15 = 10, 300 / 15 = 20, 6000 / 15 = 400.
    QCOMPARE(site.pos(), QPoint(10, 20));
    QCOMPARE(site.size(), QSize(400, 300));
  }

  void dialogs_are_moved_and_sized() {
    QWidget renommer;
    placer_fenetre_enregistree(&renommer, index_fenetre::changer_nom_style);
    // s13*1425*3330*2535*3555: left 2535, top 3555, width 3330, height 1425 twips
    QCOMPARE(renommer.pos(), QPoint(169, 237));
    QCOMPARE(renommer.size(), QSize(222, 95));
  }

  void windows_placed_elsewhere_do_not_move() {
    // For these indexes the call must leave both geometry and window state alone.
    for (const int index : {0, 1, 2, 4, 5}) {
      QWidget w;
      w.setGeometry(7, 8, 90, 60);
      placer_fenetre_enregistree(&w, index);
      QCOMPARE(w.geometry(), QRect(7, 8, 90, 60));
      QVERIFY(!w.isMaximized());
    }
  }

  void dialog_comes_back_where_it_was_closed() {
    const QPoint ou(123, 77);
    const QSize taille(321, 210);
    {
      QWidget pipette;
      suivre_placement_fenetre(&pipette, QStringLiteral("picolor"));
      placer_fenetre_enregistree(&pipette, index_fenetre::picolor);
      pipette.show();
      pipette.move(ou);
      pipette.resize(taille);
      sauver_preferences();  // its close handler, while it is still visible
    }
    {
      QWidget pipette;
      suivre_placement_fenetre(&pipette, QStringLiteral("picolor"));
      placer_fenetre_enregistree(&pipette, index_fenetre::picolor);
      QCOMPARE(pipette.pos(), ou);
      QCOMPARE(pipette.size(), taille);
    }
    // A closed window is no longer read: saving again keeps its last record.
    sauver_preferences();
    // Drops the records held in memory, so the position checked below can only come from what was
    // saved.
    remettre_a_zero();
    charger_preferences();  // a restart
    QWidget pipette;
    placer_fenetre_enregistree(&pipette, index_fenetre::picolor);
    QCOMPARE(pipette.pos(), ou);
    QCOMPARE(pipette.size(), taille);
  }

  void live_placement_is_read_in_twips() {
    QWidget w;
    w.show();
    w.move(10, 20);
    w.resize(300, 200);
    const PlacementVivante p = placement_de_fenetre(&w);
    QVERIFY(p.visible);
    QCOMPARE(p.gauche, 150);
    QCOMPARE(p.haut, 300);
    QCOMPARE(p.largeur, 4500);
    QCOMPARE(p.hauteur, 3000);
    // Visibility is read at the time of the call, so hiding the window is enough to change it.
    w.hide();
    QVERIFY(!placement_de_fenetre(&w).visible);
  }
};

QTEST_MAIN(TestPlacementFenetres)
#include "tst_placement_fenetres.moc"
