// The dock manager over real widgets: three stand-in tool windows inside the
// main window, docked by the default layout, dragged by their title bars,
// rolled up by their arrows and resized by their frames; the fixed dialog's
// title bar with its close box.
#include <QLabel>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>
#include <array>
#include <memory>

#include "app/core/fiches_fenetres.h"
#include "app/core/preferences.h"
#include "app/core/textes.h"
#include "mainwindow/barres_titre.h"
#include "mainwindow/etat_principal.h"
#include "mainwindow/fenetre_principale.h"
#include "mainwindow/gestion_ancrage.h"
#include "mainwindow/services_principaux.h"

using namespace cassora;

namespace {

constexpr int E = index_fenetre::editionflottant;
constexpr int P = index_fenetre::listviewflottant;
constexpr int S = index_fenetre::special_cassora;

int px(int twips) { return twips_en_pixels(twips); }

fiche_fenetre& fiche(int i) { return etat_fenetres().tableau_fenetres[i]; }

// A tool window's stand-in: a plain widget with a label filling its layout.
QWidget* fenetre_factice(QWidget* parent) {
  auto* fenetre = new QWidget(parent);
  auto* disposition = new QVBoxLayout(fenetre);
  disposition->setContentsMargins(0, 0, 0, 0);
  disposition->addWidget(new QLabel(QStringLiteral("contents"), fenetre));
  return fenetre;
}

void souris(QWidget* cible, QEvent::Type type, QPoint pos, Qt::MouseButton bouton,
            Qt::MouseButtons boutons) {
  QMouseEvent e(type, QPointF(pos), QPointF(cible->mapToGlobal(pos)), bouton, boutons,
                Qt::NoModifier);
  QCoreApplication::sendEvent(cible, &e);
}

// Drags a control by (dx, dy) with the left button and releases it.
void glisser(QWidget* prise, QPoint depart, QPoint deplacement) {
  souris(prise, QEvent::MouseButtonPress, depart, Qt::LeftButton, Qt::LeftButton);
  souris(prise, QEvent::MouseMove, depart + deplacement, Qt::NoButton, Qt::LeftButton);
  souris(prise, QEvent::MouseButtonRelease, depart + deplacement, Qt::LeftButton, Qt::NoButton);
}

// The arrow of a bar that can be seen and clicked at the arrows' place.
QWidget* fleche_visible(BarreTitre* barre) {
  const QRect r = barre->PPNabla(0)->geometry();
  return barre->childAt(r.center().x(), std::min(r.center().y(), barre->height() - 2));
}

}  // namespace

class TestAncrage : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir m_reglages;
  std::unique_ptr<FenetrePrincipale> m_principale;
  std::array<QPointer<QWidget>, nombre_fiches> m_outils;

  QWidget* outil(int i) { return m_outils[i].data(); }
  RectTwips rect(int i) { return rect_twips(outil(i)); }
  CadreAncrage cadre() { return *lire_cadre_ancrage(); }

  // A floating record and the window at it.
  void flotter(int i, RectTwips r) {
    fiche_fenetre& f = fiche(i);
    f.etat_ancrage = 0;
    f.position_bande = 0;
    f.enroulee = 0;
    f.gauche = r.gauche;
    f.haut = r.haut;
    f.largeur = r.largeur;
    f.hauteur = r.hauteur;
    appliquer_fiches_fenetres(QStringLiteral("all"));
  }

 private slots:
  void initTestCase() {
    QVERIFY(m_reglages.isValid());
    qputenv("XDG_CONFIG_HOME", m_reglages.path().toUtf8());
  }

  void init() {
    services_fenetre_principale() = ServicesFenetrePrincipale{};
    etat_principal() = EtatPrincipal{};
    preferences() = Preferences{};
    etat_fenetres() = EtatFenetres{};
    langue_interface = langue_anglais;
    for (int i = 0; i < nombre_fiches; ++i) fiche(i).nom_fenetre = nom_fenetre_index(i);
    fiche_fenetre& principale = fiche(index_fenetre::menu_general);
    principale.largeur = 18000;  // 1200 x 800 pixels
    principale.hauteur = 12000;
    inscrire_services_ancrage();

    m_principale = std::make_unique<FenetrePrincipale>();
    m_principale->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_principale.get()));
    etat_principal().mode_travail = mode::liste;
    for (int i : {E, P, S}) {
      flotter(i, {6000, 6000, 4000, 4000});
      m_outils[i] = fenetre_factice(m_principale.get());
      inscrire_fenetre_ancrable(outil(i), i);
      outil(i)->show();
    }
    for (int i : {E, P, S}) flotter(i, {6000 + 300 * i, 6000, 4050, 4050});
    QCoreApplication::processEvents();
  }

  void cleanup() {
    for (auto& f : m_outils) delete f.data();
    m_principale.reset();
    services_fenetre_principale() = ServicesFenetrePrincipale{};
    etat_ancrage() = EtatAncrage{};
  }

  void registration_names_window_and_gives_it_its_bar() {
    QCOMPARE(outil(S)->objectName(), QStringLiteral("special_cassora"));
    BarreTitre* barre = barre_titre(outil(S));
    QVERIFY(barre);
    QCOMPARE(barre->toolTip(), QStringLiteral("Sort Styles"));
    QCOMPARE(barre_titre(outil(P))->toolTip(), QStringLiteral("&Pages List"));
    // The contents stay below the bar.
    QVERIFY(outil(S)->findChild<QLabel*>()->y() >= barre->geometry().bottom());
    // The icon box is narrower in the page list window.
    QCOMPARE(barre_titre(outil(P))->PP(1)->width(), px(157));
    QCOMPARE(barre->PP(1)->width(), px(202));
    QCOMPARE(barre->PP(0)->x(), px(pixels_en_twips(barre->width()) - 262));
  }

  void default_layout_docks_editor_left_and_two_windows_top() {
    disposition_par_defaut();
    QCoreApplication::processEvents();
    const CadreAncrage k = cadre();
    QCOMPARE(m_principale->epaisseur_bande(0), 3480);
    QCOMPARE(m_principale->epaisseur_bande(2), 3735);
    QCOMPARE(fiche(E).etat_ancrage, std::int16_t{3});
    QCOMPARE(rect(E), (RectTwips{0, k.bande_gauche.haut, 3735, k.bande_gauche.hauteur}));
    QCOMPARE(fiche(S).position_bande, std::int16_t{0});
    QCOMPARE(fiche(P).position_bande, std::int16_t{1});
    QCOMPARE(rect(S).gauche, 0);
    QCOMPARE(rect(S).haut, k.bande_haute.haut);
    QCOMPARE(rect(S).hauteur, 3480);
    QCOMPARE(rect(P).gauche + rect(P).largeur, k.bande_haute.largeur);
    QCOMPARE(rect(S).largeur + rect(P).largeur, k.bande_haute.largeur);
    // Docked windows show only the inert arrow.
    BarreTitre* barre = barre_titre(outil(E));
    QVERIFY(barre->PPNabla(0)->isHidden());
    QVERIFY(barre->PPNabla(1)->isHidden());
    QVERIFY(!barre->PPNabla(2)->isHidden());
    barre->PPNabla(2)->click();
    QCOMPARE(fiche(E).enroulee, std::int16_t{0});
  }

  void arrows_roll_up_and_unroll_a_floating_window() {
    BarreTitre* barre = barre_titre(outil(S));
    const RectTwips avant = rect(S);
    QCOMPARE(fleche_visible(barre), barre->PPNabla(0));
    barre->PPNabla(0)->click();
    QCOMPARE(fiche(S).enroulee, std::int16_t{1});
    QCOMPARE(outil(S)->height(), 2 * marge_cadre_pixels + px(225));
    QCOMPARE(fleche_visible(barre), barre->PPNabla(1));
    // A rolled-up window keeps its size whatever resizes it.
    outil(S)->resize(400, 400);
    QCOMPARE(outil(S)->height(), 2 * marge_cadre_pixels + px(225));
    outil(S)->move(outil(S)->x() + 20, outil(S)->y());
    barre->PPNabla(1)->click();
    QCOMPARE(fiche(S).enroulee, std::int16_t{0});
    QCOMPARE(rect(S), (RectTwips{avant.gauche + 300, avant.haut, avant.largeur, avant.hauteur}));
    QCOMPARE(fleche_visible(barre), barre->PPNabla(0));
  }

  void dragging_the_bar_docks_and_undocks() {
    BarreTitre* barre = barre_titre(outil(P));
    // Dropped at Left 0, over the empty left band: it docks there.
    glisser(barre, {40, 5}, {-outil(P)->x(), 0});
    QCOMPARE(fiche(P).etat_ancrage, std::int16_t{3});
    QCOMPARE(outil(P)->x(), 0);
    QCOMPARE(rect(P).haut, cadre().bande_gauche.haut);

    // Dragged right past the band's edge: it floats at 2565 x 3500, grown to
    // its floating minimum width so that it can be used, and clamped.
    glisser(barre, {40, 5}, {px(cadre().bande_gauche.largeur) + 100, 0});
    QCOMPARE(fiche(P).etat_ancrage, std::int16_t{0});
    // (The record then takes the window's size to the pixel.)
    QCOMPARE(outil(P)->width(), px(3735));
    QCOMPARE(outil(P)->height(), px(3500));
    QVERIFY(rect(P).gauche > cadre().bande_gauche.largeur);
  }

  void only_the_left_button_alone_drags() {
    BarreTitre* barre = barre_titre(outil(S));
    const QPoint avant = outil(S)->pos();
    souris(barre, QEvent::MouseButtonPress, {40, 5}, Qt::RightButton, Qt::RightButton);
    souris(barre, QEvent::MouseMove, {80, 25}, Qt::NoButton, Qt::RightButton);
    QCOMPARE(outil(S)->pos(), avant);
    souris(barre, QEvent::MouseMove, {80, 25}, Qt::NoButton, Qt::LeftButton | Qt::RightButton);
    QCOMPARE(outil(S)->pos(), avant);
    // The release still ends the drag: the window stays and its place is recorded.
    fiche(S).gauche = 1;
    souris(barre, QEvent::MouseButtonRelease, {80, 25}, Qt::RightButton, Qt::NoButton);
    QCOMPARE(outil(S)->pos(), avant);
    QCOMPARE(rect(S).gauche, fiche(S).gauche);
  }

  void floating_window_resized_under_its_minimum_grows_back() {
    outil(P)->resize(px(1500), px(1500));
    QCOMPARE(outil(P)->width(), px(3735));
    QCOMPARE(outil(P)->height(), px(3480));
    QCOMPARE(fiche(P).largeur, std::int16_t{3735});
  }

  // A window first shown with a floating record under its least size grows
  // to it while Qt hands it its pending resize; that growth reaches its title
  // bar and its layout once it shows, and the window starts at its record.
  void window_grown_while_first_shown_lays_out_its_bar_and_content() {
    delete m_outils[P].data();
    etat_ancrage().fenetres[P] = nullptr;
    flotter(P, {4500, 5250, 1500, 1500});
    m_outils[P] = fenetre_factice(m_principale.get());
    inscrire_fenetre_ancrable(outil(P), P);
    QCOMPARE(outil(P)->pos(), QPoint(px(4500), px(5250)));
    outil(P)->show();
    QCOMPARE(outil(P)->width(), px(3735));
    const BarreTitre* barre = barre_titre(outil(P));
    QCOMPARE(barre->width(), outil(P)->width() - 2 * marge_cadre_pixels);
    QCOMPARE(barre->PP(0)->x(), px(pixels_en_twips(barre->width()) - 262));
    const QLabel* contenu = outil(P)->findChild<QLabel*>();
    QCOMPARE(contenu->width(), outil(P)->contentsRect().width());
  }

  // Out of the left band and dropped on the top band: one drag docks it there.
  void one_drag_moves_a_window_from_the_left_band_to_the_top_band() {
    BarreTitre* barre = barre_titre(outil(P));
    glisser(barre, {40, 5}, {-outil(P)->x(), 0});
    QCOMPARE(fiche(P).etat_ancrage, std::int16_t{3});
    const CadreAncrage k = cadre();
    glisser(barre, {40, 5},
            {px(k.bande_gauche.largeur) + 100, px(k.bande_haute.haut) - outil(P)->y()});
    QCOMPARE(fiche(P).etat_ancrage, std::int16_t{1});
    QCOMPARE(rect(P).haut, cadre().bande_haute.haut);
    QCOMPARE(rect(P).hauteur, 3480);
  }

  void docked_window_widened_by_its_frame_widens_its_band() {
    fiche(E).etat_ancrage = 3;
    fiche(E).largeur = 3735;
    reorganiser_bandes();
    QCoreApplication::processEvents();
    QCOMPARE(outil(E)->x(), 0);
    // The right edge of its frame dragged 500 pixels right: held at 5250.
    const QPoint bord(outil(E)->width() - 1, outil(E)->height() / 2);
    souris(outil(E), QEvent::MouseButtonPress, bord, Qt::LeftButton, Qt::LeftButton);
    souris(outil(E), QEvent::MouseMove, bord + QPoint(500, 0), Qt::NoButton, Qt::LeftButton);
    souris(outil(E), QEvent::MouseButtonRelease, bord + QPoint(500, 0), Qt::LeftButton,
           Qt::NoButton);
    QCoreApplication::processEvents();
    QCOMPARE(etat_principal().largeur_bande_gauche, 5250);
    QCOMPARE(outil(E)->width(), px(5250));
    QCOMPARE(m_principale->epaisseur_bande(2), 5250);
    // Its left edge is held.
    const QPoint gauche(1, outil(E)->height() / 2);
    souris(outil(E), QEvent::MouseButtonPress, gauche, Qt::LeftButton, Qt::LeftButton);
    souris(outil(E), QEvent::MouseMove, gauche + QPoint(30, 0), Qt::NoButton, Qt::LeftButton);
    souris(outil(E), QEvent::MouseButtonRelease, gauche, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(outil(E)->x(), 0);
  }

  void bands_follow_the_working_mode() {
    fiche(S).etat_ancrage = 1;
    fiche(S).hauteur = 4005;
    etat_principal().mode_travail = mode::sans_site;
    appliquer_fiches_fenetres(QStringLiteral("all"));
    QCOMPARE(m_principale->epaisseur_bande(0), 15);
    etat_principal().mode_travail = mode::survol;
    appliquer_fiches_fenetres(QStringLiteral("all"));
    QCOMPARE(m_principale->epaisseur_bande(0), 4005);
    QCOMPARE(m_principale->epaisseur_bande(2), 15);
    etat_principal().mode_travail = mode::navigation;
    appliquer_fiches_fenetres(QStringLiteral("all"));
    QCOMPARE(m_principale->epaisseur_bande(0), 0);
  }

  void fixed_dialog_bar_drags_and_closes() {
    auto* dialogue = fenetre_factice(m_principale.get());
    QPointer<QWidget> garde(dialogue);
    dialogue->setGeometry(300, 300, 400, 280);
    dialogue->show();
    BarreTitre* barre = installer_barre_titre_fixe(dialogue);
    QVERIFY(barre);
    QCoreApplication::processEvents();
    QCOMPARE(barre->PP(0)->x(), 400 - px(350));
    QVERIFY(dialogue->findChild<QLabel*>()->y() >= barre->height());

    glisser(barre->PP(1), {3, 3}, {25, 10});
    QCOMPARE(dialogue->pos(), QPoint(325, 310));
    // Pressing on the close box and dragging does not move the window; the
    // release away from it does not close it.
    glisser(barre->PP(0), {3, 3}, {40, 40});
    QCOMPARE(dialogue->pos(), QPoint(325, 310));
    QVERIFY(dialogue->isVisible());
    // A click closes it.
    glisser(barre->PP(0), {3, 3}, {0, 0});
    QVERIFY(!dialogue->isVisible());
    delete garde.data();
  }
};

QTEST_MAIN(TestAncrage)
#include "tst_ancrage.moc"
