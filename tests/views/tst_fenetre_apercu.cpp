// The preview browser window on a real browser engine (offscreen): the
// navigation guard, the page-load sequence of each mode, the text-tag limit,
// the document events bound per mode (hover highlight, freeze and release,
// the Local pointer), and the scroll to an element.
//
// The neighbours the window calls (Local mode, the styles list, the live
// sheet) are hooks that write into a journal.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QMenu>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebEngineView>
#include <QtTest>

#include "app/core/demarrage_etat.h"
#include "app/core/preferences.h"
#include "engine/texte_runs.h"
#include "localmode/core/etat_local.h"
#include "localmode/document_apercu.h"
#include "localmode/services_local.h"
#include "mainwindow/activation_commandes.h"
#include "mainwindow/crochets_modes.h"
#include "mainwindow/etat_principal.h"
#include "mainwindow/fenetres_outils.h"
#include "mainwindow/services_principaux.h"
#include "site/core/analyse_programme.h"
#include "site/core/pages.h"
#include "styles/style.h"
#include "views/core/etat_vues.h"
#include "views/fenetre_apercu.h"
#include "views/js_synchrone.h"
#include "views/services_vues.h"

using namespace cassora;

namespace {

// A page with two plain spans at the top, links at the top and at the
// bottom, and a plain span at the bottom, far apart.
const char* const page_a = R"(<html><head><title>a</title></head><body>
<p><span id="s1" class="style1">un</span> <span id="nu">sans classe</span>
<span id="autre" class="inconnue">autre</span>
<a id="l1" class="lien1" href="b.htm">vers b</a></p>
<div style="height:3000px"></div>
<p><a id="l2" class="lien2" href="b.htm">bas</a> <span id="s2" class="style2">bas</span></p>
<div style="height:3000px"></div>
</body></html>)";

const char* const page_b = R"(<html><body><p><span id="t" class="style1">b</span></p></body></html>)";

// A frameset of two frames: its text lives in the frames' pages.
const char* const page_cadres = R"(<html><head><title>c</title></head>
<frameset cols="30%,70%"><frame src="b.htm" name="g"><frame src="d.htm" name="d"></frameset></html>)";

const char* const page_d = R"(<html><body style="margin:0">
<p style="margin:0;font-size:20px"><span id="u" class="style1">a text of the right frame to drag over</span></p>
</body></html>)";

// Sends a mouse event to the browser's surface, the buttons held as given.
void souris(QWidget* surface, QEvent::Type type, const QPoint& p, Qt::MouseButton bouton,
            Qt::MouseButtons tenus) {
  QMouseEvent e(type, p, surface->mapToGlobal(p), bouton, tenus, Qt::NoModifier);
  QApplication::sendEvent(surface, &e);
}

// A drag of the left button from `a` to `b`.
void glisser(QWidget* surface, const QPoint& a, const QPoint& b) {
  souris(surface, QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton);
  for (int i = 1; i <= 8; ++i) {
    souris(surface, QEvent::MouseMove, a + (b - a) * i / 8, Qt::NoButton, Qt::LeftButton);
    QTest::qWait(15);
  }
  souris(surface, QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::NoButton);
}

// A key pressed and released on the browser's surface.
void touche(QWidget* surface, Qt::Key k, Qt::KeyboardModifiers m) {
  QKeyEvent appui(QEvent::KeyPress, k, m);
  QApplication::sendEvent(surface, &appui);
  QKeyEvent relache(QEvent::KeyRelease, k, m);
  QApplication::sendEvent(surface, &relache);
}

bool menu_ouvert() {
  if (QApplication::activePopupWidget()) return true;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<QMenu*>(w) && w->isVisible()) return true;
  return false;
}

// Dispatches a mouse event on the element, as the user's pointer would.
const char* const js_evenement = R"(function (id, type) {
  var e = document.getElementById(id);
  e.dispatchEvent(new MouseEvent(type, {bubbles: true, cancelable: true, view: window}));
  return true;
})";

ref_style nouveau_style(const std::string& nom, bool lien = false) {
  auto s = std::make_shared<style>();
  s->NOM = nom;
  if (lien) s->CUMULGISC = "bold**normal**none**";
  return s;
}

}  // namespace

class TestFenetreApercu : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir m_travail;
  QStringList m_journal;

  QWebEngineView* vue() { return fenetre_apercu()->navigateur(); }

  QVariant js(const QString& fonction, const QJsonArray& args = {}) {
    return executer_js(vue()->page(), fonction, args);
  }

  void evenement(const QString& id, const QString& type) {
    QVERIFY(js(QString::fromLatin1(js_evenement), {id, type}).toBool());
  }

  // Shows the page through the program's own navigation and waits for its
  // document to complete: the completion, which runs after the load (or at
  // once, when the document left in Local mode is the page's), ends the busy
  // state that a click in the page list puts up and binds the mode's events.
  void montrer(const QString& page) {
    QSignalSpy fini(vue(), &QWebEngineView::loadFinished);
    definir_etat_occupe(true);
    etat_vues().recharger_apercu = -1;
    QCOMPARE(afficher_page_navigateur(page), std::int16_t(-1));
    QTRY_VERIFY_WITH_TIMEOUT(
        !est_occupe() && (fini.count() >= 1 || etat_apercu().evenements_lies == etat_principal().mode_travail),
        20000);
    QCoreApplication::processEvents();
  }

  bool a_dans_journal(const QString& ligne) const { return m_journal.contains(ligne); }

  void brancher_crochets() {
    auto note = [this](const QString& l) { m_journal << l; };
    CrochetsModes& k = crochets_modes();
    k = CrochetsModes{};
    k.reconstruire_feuille_dynamique = [note](std::int16_t e) {
      note(QStringLiteral("reconstruire %1").arg(e));
    };
    k.ecrire_page_aucun_style_survole = [note] { note(QStringLiteral("aucun style survole")); };
    k.fermer_projet_sur_erreur = [note] {
      note(QStringLiteral("fermer_projet_sur_erreur"));
      etat_principal().mode_travail = mode::sans_site;
    };
    ServicesLocal& l = services_local();
    l = ServicesLocal{};
    l.creer_feuille_apercu = [note] { note(QStringLiteral("creer_feuille_apercu")); };
    l.charger_table_elements = [note] {
      note(QStringLiteral("charger_table_elements ") +
           QString::fromStdString(etat_texte_runs().trace_elements));
    };
    l.gerer_session_selection = [note] { note(QStringLiteral("gerer_session_selection")); };
    ServicesVues& v = services_vues();
    v = ServicesVues{};
    v.selectionner_element_courant = [note] {
      note(QStringLiteral("selectionner_element_courant"));
      return QStringLiteral("Elément 1");
    };
    v.ecrire_page_style = [note](const std::string& cle) {
      note(QStringLiteral("ecrire_page_style ") + QString::fromStdString(cle));
    };
    v.regrouper_et_cocher_tout = [note] {
      note(QStringLiteral("regrouper_et_cocher_tout"));
      return std::int16_t{-1};
    };
    ServicesFenetrePrincipale& s = services_fenetre_principale();
    s = ServicesFenetrePrincipale{};
    s.bloquer_cases_a_cocher = [note](std::int16_t e) { note(QStringLiteral("bloquer_cases %1").arg(e)); };
  }

  void ajouter_page(const std::string& nom, std::int32_t balises, const std::string& trace) {
    fiche_page p;
    p.nom_page = nom;
    p.statut_page = QStringLiteral("Nouveau").toStdString();
    p.nombre_balises_texte = balises;
    p.trace_page = trace;
    EtatPages& pages = etat_pages();
    pages.dico_pages[nom] = pages.nombre_pages();
    pages.tableau_pages.push_back(p);
  }

  void ajouter_element(const std::string& libelle, const std::string& styles) {
    EtatVues& v = etat_vues();
    fiche_element e;
    e.libelle_element = libelle;
    e.styles_element = styles;
    v.dico_elements[libelle] = static_cast<std::int32_t>(v.tableau_elements.size());
    v.tableau_elements.push_back(e);
  }

  double defilement() { return js(QStringLiteral("function () { return window.scrollY; }")).toDouble(); }

 private slots:
  void initTestCase() {
    QVERIFY(m_travail.isValid());
    for (const auto& [nom, texte] : {std::pair{"a.htm", page_a}, std::pair{"b.htm", page_b},
                                     std::pair{"c.htm", page_cadres}, std::pair{"d.htm", page_d}}) {
      QFile f(m_travail.filePath(QString::fromLatin1(nom)));
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(texte);
    }
    etat_demarrage().dossier_travail = m_travail.path();
    etat_projet().dossier_travail = m_travail.path().toStdString();
    ajouter_page("a.htm", 3, "s1#style1*2µ");
    ajouter_page("b.htm", 2, "t#style1*1µ");
    ajouter_page("c.htm", 0, "");
    RegistreStyles& styles = etat_styles().dico_styles;
    for (const char* nom : {".style1", ".style2"}) styles.ajouter_a_la_fin(nom, nouveau_style(nom));
    for (const char* nom : {".lien1", ".lien2"}) styles.ajouter_a_la_fin(nom, nouveau_style(nom, true));
    ajouter_element("Elément 1", ".lien2**.style1**");
    ajouter_element("Elément 2", ".style2**");
    ajouter_element("Elément 3", ".style1**.lien2**");
    QVERIFY(charger_fenetre_apercu() != nullptr);
    fenetre_apercu()->resize(600, 400);
  }

  void init() {
    m_journal.clear();
    brancher_crochets();
    preferences().limite_balises_texte = 5000;
    preferences().couleur_survol = QStringLiteral("#FCFDA6");
    etat_vues().couleur_survol = "#FCFDA6";
    etat_principal().apercu_verrouille = false;
    etat_local().session_locale_active = 0;
  }

  // ---- The guard's rule ----

  void navigation_guard_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("bloquee");
    QTest::addColumn<int>("recharger");
    QTest::addColumn<bool>("meme_adresse");
    QTest::addColumn<bool>("refusee");
    QTest::newRow("list, program navigates elsewhere") << 2 << 0 << 0 << false << false;
    QTest::newRow("list, same document") << 2 << 0 << 0 << true << true;
    QTest::newRow("list, same document, reload allowed") << 2 << 0 << -1 << true << false;
    QTest::newRow("list, after completion") << 2 << 1 << -1 << false << true;
    QTest::newRow("local, after completion") << 3 << 1 << 0 << false << true;
    QTest::newRow("hover, program navigates") << 8 << 0 << 0 << false << false;
    QTest::newRow("navigation, after completion") << 5 << 1 << 0 << false << false;
    QTest::newRow("navigation, same document") << 5 << 1 << 0 << true << false;
  }

  void navigation_guard() {
    QFETCH(int, mode);
    QFETCH(int, bloquee);
    QFETCH(int, recharger);
    QFETCH(bool, meme_adresse);
    QFETCH(bool, refusee);
    etat_principal().mode_travail = static_cast<std::int16_t>(mode);
    etat_vues().navigation_bloquee = static_cast<std::int16_t>(bloquee);
    etat_vues().recharger_apercu = static_cast<std::int16_t>(recharger);
    etat_apercu().derniere_adresse_chargee = QStringLiteral("file:///x/a.htm");
    const QString cible = meme_adresse ? QStringLiteral("file:///x/a.htm") : QStringLiteral("file:///x/b.htm");
    QCOMPARE(refuser_navigation(cible), refusee);
  }

  // ---- Page loads ----

  void global_modes_load_binds_events_and_live_sheet() {
    for (const std::int16_t m : {mode::liste, mode::survol}) {
      m_journal.clear();
      etat_principal().mode_travail = m;
      montrer(QStringLiteral("a.htm"));
      QCOMPARE(etat_vues().navigation_bloquee, std::int16_t(1));
      QCOMPARE(etat_vues().recharger_apercu, std::int16_t(0));
      QVERIFY(etat_apercu().derniere_adresse_chargee.endsWith(QStringLiteral("/a.htm")));
      QCOMPARE(fenetre_apercu()->legende(), QStringLiteral("a.htm"));
      QCOMPARE(etat_apercu().evenements_lies, m);
      QCOMPARE(m_journal,
               (QStringList{QStringLiteral("bloquer_cases 0"), QStringLiteral("creer_feuille_apercu"),
                            QStringLiteral("reconstruire -1"),
                            QStringLiteral("selectionner_element_courant")}));
    }
  }

  void local_load_takes_the_page_trace() {
    etat_principal().mode_travail = mode::local;
    montrer(QStringLiteral("b.htm"));
    QCOMPARE(etat_apercu().evenements_lies, mode::local);
    QCOMPARE(m_journal, (QStringList{QStringLiteral("bloquer_cases 0"),
                                     QStringLiteral("charger_table_elements t#style1*1µ"),
                                     QStringLiteral("creer_feuille_apercu"),
                                     QStringLiteral("reconstruire -1")}));
    // The pointer's element is kept in the program's world; a mouse-up goes
    // to the Local selection.
    evenement(QStringLiteral("t"), QStringLiteral("mouseover"));
    QCOMPARE(js(QStringLiteral("function () { var e = window.cassoraSousSouris; return e ? e.id : ''; }"))
                 .toString(),
             QStringLiteral("t"));
    evenement(QStringLiteral("t"), QStringLiteral("mouseup"));
    QTRY_VERIFY(a_dans_journal(QStringLiteral("gerer_session_selection")));
  }

  // In Local mode the page's edits live in the shown document: nothing the
  // browser offers by itself may reload it or leave it. No menu of its own;
  // no key, mouse button or page action of its menu reloads or goes back;
  // the program's own reload still does.
  void local_page_is_never_reloaded_behind_the_programs_back() {
    etat_principal().mode_travail = mode::local;
    montrer(QStringLiteral("b.htm"));
    const QUrl adresse = vue()->url();
    const QString marque = QStringLiteral("function () { return document.body.getAttribute('data-edit') || ''; }");
    js(QStringLiteral("function () { document.body.setAttribute('data-edit', 'kept'); return true; }"));
    QWidget* surface = vue()->focusProxy();
    QVERIFY(surface);
    QSignalSpy chargements(vue(), &QWebEngineView::loadStarted);
    const auto intact = [&](const QString& quoi) {
      QTest::qWait(300);
      const bool menu = menu_ouvert();
      while (QWidget* ouvert = QApplication::activePopupWidget()) ouvert->close();
      QVERIFY2(!menu, qPrintable(quoi));
      QVERIFY2(js(marque).toString() == QStringLiteral("kept"), qPrintable(quoi));
      QCOMPARE(vue()->url(), adresse);
    };

    const QPoint point(20, 10);
    QTest::mouseClick(surface, Qt::RightButton, {}, point);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, point, surface->mapToGlobal(point));
    QApplication::sendEvent(surface, &menu);
    intact(QStringLiteral("menu"));
    const std::pair<Qt::Key, Qt::KeyboardModifiers> touches[] = {
        {Qt::Key_F5, {}},         {Qt::Key_F5, Qt::ShiftModifier},  {Qt::Key_R, Qt::ControlModifier},
        {Qt::Key_Left, Qt::AltModifier}, {Qt::Key_Right, Qt::AltModifier}, {Qt::Key_Backspace, {}},
        {Qt::Key_Back, {}},       {Qt::Key_Forward, {}},            {Qt::Key_Reload, {}},
        {Qt::Key_Refresh, {}}};
    for (const auto& [k, m] : touches) {
      touche(surface, k, m);
      intact(QKeySequence(k | m).toString());
    }
    for (const Qt::MouseButton bouton : {Qt::BackButton, Qt::ForwardButton}) {
      QTest::mouseClick(surface, bouton, {}, point);
      intact(QStringLiteral("mouse button %1").arg(int(bouton)));
    }
    for (const QWebEnginePage::WebAction action :
         {QWebEnginePage::Back, QWebEnginePage::Forward, QWebEnginePage::Reload,
          QWebEnginePage::ReloadAndBypassCache, QWebEnginePage::SavePage, QWebEnginePage::ViewSource}) {
      vue()->page()->triggerAction(action);
      intact(QStringLiteral("action %1").arg(int(action)));
    }
    // Outside Local mode a reload shows the page again as before.
    etat_principal().mode_travail = mode::liste;
    vue()->page()->triggerAction(QWebEnginePage::Reload);
    QTRY_VERIFY_WITH_TIMEOUT(js(marque).toString().isEmpty(), 20000);

    etat_principal().mode_travail = mode::local;
    montrer(QStringLiteral("b.htm"));
    js(QStringLiteral("function () { document.body.setAttribute('data-edit', 'kept'); return true; }"));
    chargements.clear();
    recharger_apercu(false);
    // Until the load has started and shown the page: on a loaded machine an
    // answer that comes late reads as empty before the load begins.
    QTRY_VERIFY_WITH_TIMEOUT(chargements.count() >= 1 && js(marque).toString().isEmpty(), 20000);
    QVERIFY(chargements.count() >= 1);
  }

  // Leaving Local mode for a global mode on the same page completes the
  // document shown again instead of loading its file anew, and it then shows
  // what a load shows: the mode's events and sheet, Local's sheet gone, no
  // selection, the same scrolling. A page Local changed, or another page, is
  // loaded.
  void leaving_local_completes_an_untouched_page_without_loading_it() {
    const QString etat_document = QStringLiteral(R"(function () {
      return [document.querySelectorAll('style[data-cassora]').length, window.getSelection().rangeCount,
              window.scrollY, document.getElementById('s1').className].join(' ');
    })");
    const auto laisser_en_local = [this] {
      etat_principal().mode_travail = mode::local;
      montrer(QStringLiteral("a.htm"));
      QVERIFY(js(QStringLiteral(R"(function () {
        var s = document.createElement('style');
        s.setAttribute('data-cassora', 'toto.css');
        document.head.appendChild(s);
        window.cassoraFeuille = s.sheet;
        var r = document.createRange();
        r.selectNodeContents(document.getElementById('s1'));
        window.getSelection().addRange(r);
        window.scrollTo(0, 1000);
        return true;
      })"))
                  .toBool());
    };
    const QStringList completion{QStringLiteral("bloquer_cases 0"), QStringLiteral("creer_feuille_apercu"),
                                 QStringLiteral("reconstruire -1"), QStringLiteral("selectionner_element_courant")};
    for (const std::int16_t m : {mode::liste, mode::survol}) {
      // As a load leaves it.
      etat_principal().mode_travail = m;
      montrer(QStringLiteral("a.htm"));
      // Asked again while no answer comes: on a loaded machine the page's
      // process may answer after the call's own wait.
      QString charge;
      QTRY_VERIFY_WITH_TIMEOUT(!(charge = js(etat_document).toString()).isEmpty(), 20000);

      laisser_en_local();
      QSignalSpy chargements(vue(), &QWebEngineView::loadStarted);
      m_journal.clear();
      etat_principal().mode_travail = m;
      montrer(QStringLiteral("a.htm"));
      QCOMPARE(chargements.count(), 0);
      QCOMPARE(etat_apercu().evenements_lies, m);
      QCOMPARE(etat_vues().recharger_apercu, std::int16_t(0));
      QCOMPARE(m_journal, completion);
      QCOMPARE(js(etat_document).toString(), charge);
    }

    // A class set in Local mode: the page is loaded again, without it.
    laisser_en_local();
    QCOMPARE(document_apercu::poser_classes({fiche_deux_textes{"s1", "style2"}}), 1);
    QSignalSpy chargements(vue(), &QWebEngineView::loadStarted);
    etat_principal().mode_travail = mode::liste;
    montrer(QStringLiteral("a.htm"));
    QCOMPARE(chargements.count(), 1);
    QVERIFY(js(etat_document).toString().endsWith(QStringLiteral(" style1")));

    // Another page.
    laisser_en_local();
    chargements.clear();
    etat_principal().mode_travail = mode::liste;
    montrer(QStringLiteral("b.htm"));
    QCOMPARE(chargements.count(), 1);
  }

  // A drag over the text of a frame of a frameset: the release reaches the
  // Local selection as one in the page itself does; a click that selects
  // nothing tells nothing.
  void local_drag_in_a_frame_reaches_the_selection() {
    etat_principal().mode_travail = mode::local;
    montrer(QStringLiteral("c.htm"));
    QCOMPARE(etat_apercu().evenements_lies, mode::local);
    QWidget* surface = vue()->focusProxy();
    QVERIFY(surface);
    // The frames' documents load with the page; their script is in place
    // once the right frame's text is drawn.
    QTest::qWait(500);
    m_journal.clear();
    const int x = vue()->width() * 30 / 100;
    souris(surface, QEvent::MouseButtonPress, QPoint(x + 30, 12), Qt::LeftButton, Qt::LeftButton);
    souris(surface, QEvent::MouseButtonRelease, QPoint(x + 30, 12), Qt::LeftButton, Qt::NoButton);
    QTest::qWait(400);
    QVERIFY2(!a_dans_journal(QStringLiteral("gerer_session_selection")), qPrintable(m_journal.join(u'|')));

    glisser(surface, QPoint(x + 12, 12), QPoint(x + 180, 12));
    QTRY_VERIFY_WITH_TIMEOUT(a_dans_journal(QStringLiteral("gerer_session_selection")), 5000);

    // Outside Local mode a drag in a frame reaches no handler.
    etat_principal().mode_travail = mode::liste;
    montrer(QStringLiteral("c.htm"));
    QTest::qWait(500);
    m_journal.clear();
    glisser(surface, QPoint(x + 12, 12), QPoint(x + 180, 12));
    QTest::qWait(400);
    QVERIFY(m_journal.isEmpty());
  }

  // A window the project's close let go of is not reused by the next
  // project, even while its deletion waits; its deletion leaves the new
  // window's state alone.
  void a_window_let_go_is_never_reused() {
    FenetreApercu* ancienne = fenetre_apercu();
    QVERIFY(ancienne);
    etat_apercu().derniere_adresse_chargee = QStringLiteral("file:///x/a.htm");
    fenetres_outils().browserflottant = nullptr;
    FenetreApercu* nouvelle = charger_fenetre_apercu();
    QVERIFY(nouvelle && nouvelle != ancienne);
    QCOMPARE(fenetre_apercu(), nouvelle);
    QVERIFY(etat_apercu().derniere_adresse_chargee.isEmpty());
    nouvelle->resize(600, 400);
    etat_apercu().evenements_lies = mode::local;
    delete ancienne;
    QCOMPARE(fenetre_apercu(), nouvelle);
    QCOMPARE(etat_apercu().evenements_lies, mode::local);
    QCOMPARE(fenetres_outils().apercu.WebBrowser11.data(), nouvelle->navigateur());
  }

  void text_tag_limit_turns_live_functions_off() {
    // a.htm has 3 runs, b.htm 2: with the limit 2, b is within it, a over.
    preferences().limite_balises_texte = 2;
    etat_principal().mode_travail = mode::liste;
    montrer(QStringLiteral("b.htm"));
    QVERIFY(!etat_principal().apercu_verrouille);
    QVERIFY(a_dans_journal(QStringLiteral("creer_feuille_apercu")));
    m_journal.clear();
    montrer(QStringLiteral("a.htm"));
    QVERIFY(etat_principal().apercu_verrouille);
    QCOMPARE(m_journal, QStringList{QStringLiteral("bloquer_cases -1")});
    QCOMPARE(etat_apercu().evenements_lies, std::int16_t(0));
    // With the limit 0 no page is over it.
    preferences().limite_balises_texte = 0;
    montrer(QStringLiteral("a.htm"));
    QVERIFY(!etat_principal().apercu_verrouille);
  }

  void the_shown_document_is_not_loaded_again() {
    etat_principal().mode_travail = mode::liste;
    montrer(QStringLiteral("a.htm"));
    QSignalSpy fini(vue(), &QWebEngineView::loadFinished);
    m_journal.clear();
    // A link click in the page is refused once the document completed.
    js(QStringLiteral("function () { document.getElementById('l1').click(); return true; }"));
    QTest::qWait(800);
    QVERIFY(vue()->url().toString().endsWith(QStringLiteral("/a.htm")));
    etat_vues().recharger_apercu = 0;
    afficher_page_navigateur(QStringLiteral("a.htm"));
    QTest::qWait(800);
    QVERIFY(!a_dans_journal(QStringLiteral("creer_feuille_apercu")));
    // The refusal of the program's own navigation leaves the guard closed.
    js(QStringLiteral("function () { document.getElementById('l1').click(); return true; }"));
    QTest::qWait(800);
    QVERIFY(vue()->url().toString().endsWith(QStringLiteral("/a.htm")));
    QVERIFY(!a_dans_journal(QStringLiteral("creer_feuille_apercu")));
  }

  // The engine reports one load for a navigation the guard refused and the
  // program's own navigation that follows it before that load has ended: the
  // document then completes as that of the navigation let through.
  void a_refused_navigation_does_not_swallow_the_next_document() {
    etat_principal().mode_travail = mode::liste;
    montrer(QStringLiteral("a.htm"));
    m_journal.clear();
    // The second navigation goes as soon as the refused one's load starts.
    QMetaObject::Connection relance =
        connect(vue(), &QWebEngineView::loadStarted, this, [&relance] {
          QObject::disconnect(relance);
          etat_vues().recharger_apercu = -1;
          afficher_page_navigateur(QStringLiteral("a.htm"));
        });
    etat_vues().recharger_apercu = 0;
    afficher_page_navigateur(QStringLiteral("a.htm"));
    QTRY_VERIFY_WITH_TIMEOUT(a_dans_journal(QStringLiteral("creer_feuille_apercu")), 20000);
    QCOMPARE(etat_vues().navigation_bloquee, std::int16_t(1));
    QCOMPARE(etat_apercu().evenements_lies, mode::liste);
  }

  // A page of the site whose file is not in the work folder: the web view
  // shows its error page, which is no document of the site. The failed load
  // completes none: no element table, no events, no live sheet (no call
  // that waits on the page), the busy state ended and the guard closed again.
  void failed_local_load_completes_no_document() {
    ajouter_page("absente.htm", 2, "t#style1*1\xC2\xB5");
    etat_principal().mode_travail = mode::local;
    etat_apercu().derniere_adresse_chargee.clear();
    QSignalSpy fini(vue(), &QWebEngineView::loadFinished);
    // As a click in the page list does.
    definir_etat_occupe(true);
    etat_vues().recharger_apercu = -1;
    QCOMPARE(afficher_page_navigateur(QStringLiteral("absente.htm")), std::int16_t(-1));
    QTRY_VERIFY_WITH_TIMEOUT(fini.count() >= 1, 20000);
    QCOMPARE(fini.first().first().toBool(), false);
    QTRY_COMPARE(etat_vues().navigation_bloquee, std::int16_t(1));
    QCOMPARE(m_journal, QStringList{QStringLiteral("bloquer_cases 0")});
    QVERIFY(!est_occupe());
    QVERIFY(etat_apercu().derniere_adresse_chargee.isEmpty());
    // The page that exists is shown after it as usual.
    montrer(QStringLiteral("b.htm"));
    QVERIFY(a_dans_journal(QStringLiteral("creer_feuille_apercu")));
  }

  void navigation_mode_follows_links() {
    etat_principal().mode_travail = mode::navigation;
    etat_principal().page_courante.clear();
    fenetre_apercu()->setWindowTitle(QString());
    naviguer_apercu_vers(m_travail.filePath(QStringLiteral("a.htm")));
    QTRY_VERIFY_WITH_TIMEOUT(fenetre_apercu()->legende() == QStringLiteral("a.htm"), 20000);
    QCOMPARE(etat_principal().page_courante, QStringLiteral("a.htm"));
    QCOMPARE(etat_apercu().evenements_lies, mode::navigation);
    js(QStringLiteral("function () { document.getElementById('l1').click(); return true; }"));
    QTRY_VERIFY_WITH_TIMEOUT(fenetre_apercu()->legende() == QStringLiteral("b.htm"), 20000);
    QCOMPARE(etat_principal().page_courante, QStringLiteral("b.htm"));
  }

  void empty_address_keeps_the_last_document() {
    etat_principal().mode_travail = mode::liste;
    etat_apercu().derniere_adresse_chargee = QStringLiteral("file:///x/a.htm");
    etat_vues().recharger_apercu = -1;
    etat_vues().navigation_bloquee = 0;
    fenetre_apercu()->DocumentComplete(QString());
    QCOMPARE(etat_vues().navigation_bloquee, std::int16_t(1));
    QCOMPARE(etat_vues().recharger_apercu, std::int16_t(-1));
    QCOMPARE(etat_apercu().derniere_adresse_chargee, QStringLiteral("file:///x/a.htm"));
    QVERIFY(m_journal.isEmpty());
  }

  // ---- Scrolling ----

  void scroll_to_element_data() {
    QTest::addColumn<QString>("libelle");
    QTest::addColumn<QString>("cible");
    // A first style that is a link style searches links only: the plain
    // span of its second style, at the top, is not taken.
    QTest::newRow("link style first") << QStringLiteral("Elément 1") << QStringLiteral("l2");
    QTest::newRow("plain style") << QStringLiteral("Elément 2") << QStringLiteral("s2");
    QTest::newRow("plain style first") << QStringLiteral("Elément 3") << QStringLiteral("s1");
  }

  void scroll_to_element() {
    QFETCH(QString, libelle);
    QFETCH(QString, cible);
    etat_principal().mode_travail = mode::liste;
    if (!vue()->url().toString().endsWith(QStringLiteral("/a.htm"))) montrer(QStringLiteral("a.htm"));
    js(QStringLiteral("function () { window.scrollTo(0, 1500); return true; }"));
    defiler_vers_element(libelle);
    const double haut =
        js(QStringLiteral("function (id) { return document.getElementById(id).getBoundingClientRect().top; }"),
           {cible})
            .toDouble();
    QVERIFY2(haut >= 0 && haut < 30, qPrintable(QString::number(haut)));
  }

  void no_scroll_when_locked_or_in_a_local_session() {
    etat_principal().mode_travail = mode::liste;
    if (!vue()->url().toString().endsWith(QStringLiteral("/a.htm"))) montrer(QStringLiteral("a.htm"));
    js(QStringLiteral("function () { window.scrollTo(0, 0); return true; }"));
    etat_principal().apercu_verrouille = true;
    defiler_vers_element(QStringLiteral("Elément 2"));
    QCOMPARE(defilement(), 0.0);
    etat_principal().apercu_verrouille = false;
    etat_principal().mode_travail = mode::local;
    etat_local().session_locale_active = -1;
    defiler_vers_element(QStringLiteral("Elément 2"));
    QCOMPARE(defilement(), 0.0);
  }

  // ---- Global Hover ----

  void hover_highlights_freezes_and_releases() {
    etat_principal().mode_travail = mode::survol;
    etat_vues().survol_actif = -1;
    etat_vues().survol_fige = 0;
    etat_apercu().surlignage_pose = 0;
    // The release shows the current page again: the one already shown.
    etat_principal().page_courante = QStringLiteral("a.htm");
    montrer(QStringLiteral("a.htm"));
    const QString fond = QStringLiteral("function (id) { return document.getElementById(id).style.backgroundColor; }");

    evenement(QStringLiteral("s1"), QStringLiteral("mouseover"));
    QTRY_VERIFY(a_dans_journal(QStringLiteral("ecrire_page_style .style1")));
    QCOMPARE(etat_vues().style_survole, std::string(".style1"));
    QCOMPARE(etat_apercu().surlignage_pose, std::int16_t(-1));
    QCOMPARE(js(fond, {QStringLiteral("s1")}).toString(), QStringLiteral("rgb(252, 253, 166)"));

    // An element without a class, or with a class that is no style, shows
    // "No Hover Style" and takes the highlight away.
    for (const QString& id : {QStringLiteral("nu"), QStringLiteral("autre")}) {
      evenement(QStringLiteral("s1"), QStringLiteral("mouseover"));
      QTRY_COMPARE(etat_apercu().surlignage_pose, std::int16_t(-1));
      m_journal.clear();
      evenement(id, QStringLiteral("mouseover"));
      QTRY_VERIFY(a_dans_journal(QStringLiteral("aucun style survole")));
      QCOMPARE(etat_apercu().surlignage_pose, std::int16_t(0));
      QCOMPARE(js(fond, {QStringLiteral("s1")}).toString(), QString());
    }

    // Highlight, then a click freezes the style.
    evenement(QStringLiteral("s1"), QStringLiteral("mouseover"));
    QTRY_COMPARE(etat_apercu().surlignage_pose, std::int16_t(-1));
    m_journal.clear();
    evenement(QStringLiteral("s1"), QStringLiteral("mouseup"));
    QTRY_VERIFY(a_dans_journal(QStringLiteral("regrouper_et_cocher_tout")));
    QCOMPARE(etat_vues().survol_fige, std::int16_t(-1));
    QCOMPARE(etat_vues().survol_actif, std::int16_t(0));
    QCOMPARE(js(fond, {QStringLiteral("s1")}).toString(), QString());
    // While frozen the pointer changes nothing.
    m_journal.clear();
    evenement(QStringLiteral("s2"), QStringLiteral("mouseover"));
    QTest::qWait(200);
    QVERIFY(m_journal.isEmpty());

    // The next click releases it.
    evenement(QStringLiteral("s1"), QStringLiteral("mouseup"));
    QTRY_VERIFY(a_dans_journal(QStringLiteral("reconstruire 0")));
    QCOMPARE(etat_vues().survol_fige, std::int16_t(0));
    QCOMPARE(etat_vues().survol_actif, std::int16_t(-1));

    // A click with nothing highlighted freezes nothing.
    QCOMPARE(etat_apercu().evenements_lies, mode::survol);
    m_journal.clear();
    evenement(QStringLiteral("s1"), QStringLiteral("mouseup"));
    QTest::qWait(300);
    QCOMPARE(etat_vues().survol_fige, std::int16_t(0));
    QVERIFY(!a_dans_journal(QStringLiteral("regrouper_et_cocher_tout")));
  }

  void failed_regrouping_at_freeze_closes_the_project() {
    etat_principal().mode_travail = mode::survol;
    etat_vues().survol_actif = -1;
    etat_vues().survol_fige = 0;
    montrer(QStringLiteral("a.htm"));
    services_vues().regrouper_et_cocher_tout = [] { return std::int16_t{0}; };
    evenement(QStringLiteral("s1"), QStringLiteral("mouseover"));
    QTRY_COMPARE(etat_apercu().surlignage_pose, std::int16_t(-1));
    evenement(QStringLiteral("s1"), QStringLiteral("mouseup"));
    QTRY_VERIFY(a_dans_journal(QStringLiteral("fermer_projet_sur_erreur")));
    QCOMPARE(etat_vues().resultat_regroupement, std::int16_t(0));
  }

  void events_come_only_for_the_bound_mode() {
    // Completed in Global by List: hovering in Global Hover does nothing.
    etat_principal().mode_travail = mode::liste;
    montrer(QStringLiteral("a.htm"));
    etat_principal().mode_travail = mode::survol;
    etat_vues().survol_actif = -1;
    m_journal.clear();
    evenement(QStringLiteral("s1"), QStringLiteral("mouseover"));
    QTest::qWait(300);
    QVERIFY(m_journal.isEmpty());
  }

  void text_size_is_kept_across_pages() {
    etat_principal().mode_travail = mode::liste;
    zoomer_texte_navigateur(4);
    montrer(QStringLiteral("b.htm"));
    QTRY_COMPARE(vue()->zoomFactor(), 1.5);
    zoomer_texte_navigateur(2);
    QTRY_COMPARE(vue()->zoomFactor(), 1.0);
  }
};

int main(int argc, char** argv) {
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication application(argc, argv);
  TestFenetreApercu test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_fenetre_apercu.moc"
