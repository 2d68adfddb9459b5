// An edit as the user makes it in the whole program, timed from the click to
// the preview's last repaint, on a generated site of 300 pages whose colours
// come from 400 values (some 1,200 styles; set CASSORA_BENCH_PAGES for another
// number of pages), opened through the site window and processed through the
// processing window (HTML kept), with the preview's page loaded:
//
// "couleur_ms": Global by List, a styles-list row of one plain style on the
//   page shown, the edit panel's text colour button, a colour set in the
//   picker; from the click on the picker's OK. Goal 150 ms.
// "annuler_ms": the Undo command's history list open; from the click on its
//   first row, which undoes that colour. Goal 150 ms. ("liste_annuler_ms":
//   the list's opening, for information.)
// "mode_ms": Local mode entered and its page completed; from the click on
//   the Global by List tab. Goal 300 ms.
// "ratio_*": each time over its goal.
//
// The end of an edit: the preview's page shows it (the element's computed
// colour read back from the page; after a mode switch, the page completed in
// Global by List: busy state over, tabs unlocked, live sheet present) and has
// drawn a frame since; then the preview's last repaint or load, once it has
// been quiet for 400 ms. Each measure's line on the standard error gives
// both times and the loads of the preview and of the inspector page.
//
// Every iteration makes the three edits; the manual time is the colour
// change. Offscreen unless QT_QPA_PLATFORM says otherwise.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QWebEngineView>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "../site_genere.h"
#include "app/demarrage.h"
#include "app/programme_essai.h"
#include "editors/core/annulation.h"
#include "editors/editeur_proprietes.h"
#include "editors/liste_annulation.h"
#include "editors/picolor.h"
#include "mainwindow/activation_commandes.h"
#include "mainwindow/etat_principal.h"
#include "mainwindow/fenetre_principale.h"
#include "mainwindow/fenetres_outils.h"
#include "site/clics_site.h"
#include "site/core/analyse_programme.h"
#include "site/fenetre_site.h"
#include "site/fenetre_traitement.h"
#include "styles/style.h"
#include "views/core/elements.h"
#include "views/core/etat_vues.h"
#include "views/fenetre_apercu.h"
#include "views/js_synchrone.h"
#include "views/liste_styles.h"
#include "views/services_vues.h"

namespace {

using namespace cassora;
namespace fs = std::filesystem;

constexpr double objectif_edition_ms = 150;
constexpr double objectif_mode_ms = 300;

double ms(const QElapsedTimer& chrono) { return static_cast<double>(chrono.nsecsElapsed()) / 1e6; }

ControlesMenuGeneral& principale() { return menu_general()->controles(); }

QWebEngineView* apercu() { return fenetres_outils().apercu.WebBrowser11; }

// Runs the event loop until `condition` holds or `delai_ms` passes; false
// on the time-out.
template <typename Condition>
bool attendre(Condition condition, int delai_ms = 30000) {
  QElapsedTimer chrono;
  chrono.start();
  while (!condition()) {
    if (chrono.elapsed() > delai_ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::sendPostedEvents();
  }
  return true;
}

// Whether the preview's page shows the first element of class `classe` in
// the colour `rgb` ("rgb(r, g, b)"; empty: any), and has drawn a frame since
// the first reading that found it so. Each call is one round trip into the
// page, after whatever the program sent before.
bool page_montre(const QString& classe, const QString& rgb) {
  const QVariant v = executer_js(apercu()->page(), QStringLiteral(R"JS(function(classe, rgb) {
    var vu;
    if (classe) {
      var e = document.getElementsByClassName(classe)[0];
      vu = !!e && (!rgb || getComputedStyle(e).color === rgb);
    } else {
      vu = !!window.cassoraFeuille;
    }
    if (!vu) { window.cassoraBancImage = 0; return false; }
    if (!window.cassoraBancImage) {
      window.cassoraBancImage = 1;
      requestAnimationFrame(function() { window.cassoraBancImage = 2; });
    }
    return window.cassoraBancImage === 2;
  })JS"),
                                 QJsonArray{classe, rgb});
  return v.toBool();
}

void oublier_image() {
  executer_js(apercu()->page(), QStringLiteral("function() { window.cassoraBancImage = 0; return true; }"));
}

// The preview has completed its page in the mode in force: not busy, tabs
// unlocked, the page's events bound to the mode.
bool apercu_complete() {
  const std::int16_t m = etat_principal().mode_travail;
  return !est_occupe() && !etat_principal().onglets_verrouilles && etat_apercu().evenements_lies == m &&
         etat_vues().navigation_bloquee == 1;
}

QString en_rgb(int r, int v, int b) { return QStringLiteral("rgb(%1, %2, %3)").arg(r).arg(v).arg(b); }

// Watches the preview and the inspector after a click: the time of the
// preview's last repaint and of the last load either view started or ended.
class Guet : public QObject {
 public:
  Guet() {
    m_chrono.start();
    for (QWidget* vue : {static_cast<QWidget*>(apercu()), fenetres_outils().styles.WebBrowser1.data()}) {
      auto* web = qobject_cast<QWebEngineView*>(vue);
      if (!web) continue;
      const bool est_apercu = web == apercu();
      connect(web, &QWebEngineView::loadStarted, this, [this, est_apercu] {
        if (est_apercu) noter();
        ++(est_apercu ? chargements_apercu : chargements_inspecteur);
      });
      if (est_apercu) connect(web, &QWebEngineView::loadFinished, this, [this] { noter(); });
    }
    if (QWidget* rendu = apercu()->focusProxy()) rendu->installEventFilter(this);
  }
  void repartir() {
    m_chrono.restart();

    dernier = 0;
    chargements_apercu = chargements_inspecteur = images = 0;
  }
  // Waits until nothing happened for `calme_ms`; the time of the last event.
  double attendre_calme(int calme_ms = 400) {
    QElapsedTimer depuis;
    depuis.start();
    double vu = dernier;
    attendre([&] {
      if (dernier != vu) {
        vu = dernier;
        depuis.restart();
      }
      return depuis.elapsed() > calme_ms;
    }, 10000);
    return dernier;
  }
  double temps() const { return ms(m_chrono); }
  double dernier = 0;
  int chargements_apercu = 0, chargements_inspecteur = 0, images = 0;

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override {
    if (evenement->type() == QEvent::Paint || evenement->type() == QEvent::UpdateRequest) {
      ++images;
      noter();
    }
    return QObject::eventFilter(objet, evenement);
  }

 private:
  void noter() { dernier = ms(m_chrono); }
  QElapsedTimer m_chrono;
};

struct Banc {
  QTemporaryDir temp;
  QString site;
  QTreeWidgetItem* ligne = nullptr;  // the row edited
  QString classe;                    // the class of its style in the pages
  QString rgb_depart;                // its colour before the edits
  std::string erreur;

  bool echec(const char* texte) {
    erreur = texte;
    return false;
  }

  // The program started, the site opened and processed, Global by List.
  bool demarrer(int pages, int couleurs) {
    const QString base = temp.path();
    qputenv("XDG_CONFIG_HOME", (base + "/config").toUtf8());
    site = base + "/bureau/site/";
    const fs::path& genere = bench::site_sur_disque(pages, couleurs);
    if (!QDir().mkpath(base + "/config/cassora") || !QDir().mkpath(base + "/tmp") ||
        !test::copier_dossier(QStringLiteral(CASSORA_RESSOURCES "/img"), base + "/programme/img") ||
        !QFile::link(QStringLiteral(CASSORA_POSTE_TIDY), base + "/programme/cassora-tidy") ||
        !test::copier_dossier(QString::fromStdString(genere.generic_string()), site))
      return echec("the folders could not be made");
    if (!test::lancer_programme_essai(base)) return echec("the program did not start");

    principale().mnuouvrir->trigger();
    FenetreSite* fenetre = fenetre_site();
    if (!fenetre) return echec("no site window");
    test::cliquer_noeud(fenetre->controles().TreeView1, site);
    test::cliquer_fichier(fenetre->controles().ListView2, QStringLiteral("page1.htm"));
    if (!fenetre->controles().command_suivant1->isEnabled()) return echec("the site was not chosen");
    QTest::mouseClick(fenetre->controles().command_suivant1, Qt::LeftButton);
    FenetreTraitement* traitement = fenetre_traitement();
    if (!traitement) return echec("no processing window");
    const ControlesTraitement& t = traitement->controles();
    t.Option1[1]->click();  // keep HTML
    QTest::mouseClick(t.CommandOK, Qt::LeftButton);
    if (!attendre([&] { return t.Command_suivant2->isEnabled(); }, 300000))
      return echec("the processing did not end");
    QTest::mouseClick(t.Command_suivant2, Qt::LeftButton);
    traitement->Toolbar1_ButtonClick(1);  // Global by List
    if (!attendre([] { return fenetre_traitement() == nullptr && etat_principal().mode_travail == mode::liste; }))
      return echec("Global by List was not entered");
    if (!attendre(apercu_complete)) return echec("the preview did not complete its page");
    guet = std::make_unique<Guet>();
    return choisir_ligne();
  }

  // A row of one style, not a link, on the page shown; clicked.
  bool choisir_ligne() {
    QTreeWidget* liste = liste_styles();
    if (!liste) return echec("no styles list");
    for (int i = 0; i < liste->topLevelItemCount() && !ligne; ++i) {
      QTreeWidgetItem* l = liste->topLevelItem(i);
      const std::vector<std::string> noms =
          lister_styles_element(etat_vues(), l->data(0, role_cle_ligne).toString().toStdString());
      if (noms.size() != 1) continue;
      const ref_style s = trouver_style(etat_styles(), "." + noms.front());
      if (!s || !s->CUMULGISC.empty() || s->COULEUR.size() != 7) continue;
      const QString nom = QString::fromStdString(noms.front());
      if (!executer_js(apercu()->page(),
                       QStringLiteral("function(c) { return document.getElementsByClassName(c).length > 0; }"),
                       QJsonArray{nom})
               .toBool())
        continue;
      ligne = l;
      classe = nom;
      const QColor c(QString::fromStdString(s->COULEUR));
      rgb_depart = en_rgb(c.red(), c.green(), c.blue());
    }
    if (!ligne) return echec("no row of one plain style on the page shown");
    cliquer_ligne();
    if (!attendre(apercu_complete)) return echec("the preview did not complete after the row's click");
    return true;
  }

  void cliquer_ligne() {
    QTreeWidget* liste = liste_styles();
    liste->scrollToItem(ligne);
    QRect r = liste->visualItemRect(ligne);
    r.setLeft(liste->header()->sectionPosition(1) + 2);  // away from the check box
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, r.center());
  }

  std::unique_ptr<Guet> guet;
  double montre = 0;  // the last measure's time until the preview showed the change

  // Waits until the preview shows the class in `rgb` (any colour when
  // empty, the live sheet when `classe` is) and has drawn since, then until
  // it is quiet; the time from the guet's start to the preview's last
  // repaint or load, negative on a time-out.
  double jusqu_a_l_apercu(const char* quoi, const QString& classe, const QString& rgb) {
    if (!attendre([&] { return page_montre(classe, rgb); }, 10000)) return -1;
    montre = guet->temps();
    const double fin = std::max(montre, guet->attendre_calme());
    std::fprintf(stderr, "  %-6s shown %6.1f ms, last repaint %6.1f ms (%d repaints, loads: %d preview, %d inspector)\n",
                 quoi, montre, fin, guet->images, guet->chargements_apercu, guet->chargements_inspecteur);
    return fin;
  }

  // The colour (r, 0, b) through the picker; the time from OK.
  double changer_couleur(int r, int b) {
    ControlesEditeur& e = editeur_proprietes()->controles();
    QWidget* bouton = e.Toolbar1->widgetForAction(e.Toolbar1->actions().value(0));
    QTest::mouseClick(bouton, Qt::LeftButton);
    Picolor* picolor = fenetre_picolor();
    if (!picolor) return -1;
    ControlesPicolor& pc = picolor->controles();
    pc.VScroll1[0]->setValue(r);
    pc.VScroll1[1]->setValue(0);
    pc.VScroll1[2]->setValue(b);
    oublier_image();
    guet->repartir();
    QTest::mouseClick(pc.Command1, Qt::LeftButton);
    return jusqu_a_l_apercu("colour", classe, en_rgb(r, 0, b));
  }

  // Undo of the last edit through the history list; the time from the
  // row's click, and the list's opening in `ouverture`.
  double annuler(const QString& rgb, double& ouverture) {
    QElapsedTimer chrono;
    chrono.start();
    principale().edission[0]->trigger();
    ListeAnnulation* liste = fenetre_liste_annulation();
    if (!liste || liste->liste()->topLevelItemCount() < 1) return -1;
    ouverture = ms(chrono);
    oublier_image();
    guet->repartir();
    liste->trouveritem(1);
    liste->ListView1_ItemClick(1);
    return jusqu_a_l_apercu("undo", classe, rgb);
  }

  // Local mode settled, then Global by List; the time from the tab's click.
  double changer_mode() {
    principale().Toolbar_tabstrip.bouton(4)->trigger();
    if (!attendre([] { return etat_principal().mode_travail == mode::local && apercu_complete(); }))
      return -1;
    oublier_image();
    guet->repartir();
    principale().Toolbar_tabstrip.bouton(2)->trigger();
    if (!attendre([] { return etat_principal().mode_travail == mode::liste && apercu_complete(); }))
      return -1;
    const double temps = jusqu_a_l_apercu("mode", QString(), QString());
    if (temps < 0) return -1;
    // The row again, for the next colour change.
    ligne = nullptr;
    return choisir_ligne() ? temps : -1;
  }
};

void BM_EditionJusquALApercu(benchmark::State& state) {
  Banc banc;
  if (!banc.demarrer(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)))) {
    state.SkipWithError(banc.erreur.c_str());
    fermer_programme();
    qunsetenv("XDG_CONFIG_HOME");
    return;
  }
  double couleur = 0, annuler = 0, liste = 0, mode = 0;
  int n = 0;
  for (auto _ : state) {
    // A new colour each time: (40, 0, 200), (41, 0, 200), ...
    const double c = banc.changer_couleur(40 + n, 200);
    double ouverture = 0;
    const double a = c < 0 ? -1 : banc.annuler(banc.rgb_depart, ouverture);
    const double m = a < 0 ? -1 : banc.changer_mode();
    if (c < 0 || a < 0 || m < 0) {
      state.SkipWithError(c < 0 ? "the colour change did not reach the preview"
                          : a < 0 ? "the undo did not reach the preview"
                                  : "the mode switch did not complete");
      break;
    }
    state.SetIterationTime(c / 1000.0);
    couleur += c;
    annuler += a;
    liste += ouverture;
    mode += m;
    ++n;
  }
  const double iterations = std::max<double>(1, n);
  state.counters["styles"] = static_cast<double>(etat_styles().dico_styles.size());
  state.counters["couleur_ms"] = couleur / iterations;
  state.counters["annuler_ms"] = annuler / iterations;
  state.counters["liste_annuler_ms"] = liste / iterations;
  state.counters["mode_ms"] = mode / iterations;
  state.counters["ratio_couleur"] = couleur / iterations / objectif_edition_ms;
  state.counters["ratio_annuler"] = annuler / iterations / objectif_edition_ms;
  state.counters["ratio_mode"] = mode / iterations / objectif_mode_ms;
  fermer_programme();
  qunsetenv("XDG_CONFIG_HOME");
}

BENCHMARK(BM_EditionJusquALApercu)
    ->Args({bench::nombre_pages_bench(300), 400})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

}  // namespace
