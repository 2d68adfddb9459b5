// Local mode as a user goes through it, in the real program: start-up with
// every service, the site opened with the site window and processed, the
// hand-over to Local mode; a selection in the preview, an edit in the edit
// panel, the session's end, "Apply the Style" on another selection, Undo and
// Redo from the main window; another page picked in the page list (the save
// question answered Yes); Global by List, Navigation and back; Save as.
//
// The steps share one opened project and run in order.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QListView>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QTreeWidget>
#include <QWebEngineView>
#include <QtTest>
#include <functional>
#include <memory>

#include "localmode/outils_parcours.h"
#include "app/core/demarrage_etat.h"
#include "app/core/demarrage_verifications.h"
#include "app/core/textes.h"
#include "app/demarrage.h"
#include "app/services_programme.h"
#include "editors/picolor.h"
#include "localmode/core/etat_local.h"
#include "mainwindow/barre_etat.h"
#include "mainwindow/commandes_contextuelles.h"
#include "mainwindow/etat_principal.h"
#include "mainwindow/fenetre_principale.h"
#include "mainwindow/fenetres_outils.h"
#include "mainwindow/services_principaux.h"
#include "site/arbre_dossiers.h"
#include "site/clics_site.h"
#include "site/core/analyse_programme.h"
#include "site/core/pages.h"
#include "site/fenetre_enregistrer_sous.h"
#include "site/fenetre_site.h"
#include "site/fenetre_traitement.h"
#include "site/liste_fichiers_site.h"
#include "styles/style.h"
#include "styles/tables_voisines.h"
#include "styles/valeurs_css.h"
#include "views/fenetre_apercu.h"
#include "views/js_synchrone.h"
#include "views/services_vues.h"

using namespace cassora;
using namespace cassora::parcours;

namespace {


// Selects the whole text of the page's first text run; returns its id.
const char* const js_selectionner_premier_run = R"JS(function () {
  var runs = document.querySelectorAll('[id^="l_"]');
  for (var i = 0; i < runs.length; i++) {
    var e = runs[i];
    if (!/^l_[0-9]+[lb]f$/.test(e.id) || !e.firstChild) continue;
    var r = document.createRange();
    r.selectNodeContents(e);
    var s = window.getSelection();
    s.removeAllRanges();
    s.addRange(r);
    return e.id;
  }
  return '';
})JS";

// The class that a page file gives an element; empty when it is not there.

// The save question of a page, in the interface language.
QString question_page(const QString& page) {
  return texte_langue(numero_texte::question_page_locale).arg(page);
}

// A click into the page: nothing selected, then the button released.

// Selects from the start of the first text holding `debut` to the end of
// the first text after it holding `fin`, as a drag over them does.
const char* const js_selectionner_de_a = R"JS(function (debut, fin) {
  var w = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  var r = document.createRange(), ouvert = false;
  for (var n = w.nextNode(); n; n = w.nextNode()) {
    var i = n.data.indexOf(ouvert ? fin : debut);
    if (i < 0) continue;
    if (!ouvert) { r.setStart(n, i); ouvert = true; i = n.data.indexOf(fin, i); if (i < 0) continue; }
    r.setEnd(n, i + fin.length);
    var s = window.getSelection();
    s.removeAllRanges();
    s.addRange(r);
    return true;
  }
  return false;
})JS";

}  // namespace

class TestParcoursLocal : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir m_temp;
  QString m_bureau;
  QString m_site;  // ending with '/'
  std::unique_ptr<Repondeur> m_repondeur;
  // The element edited, the class it got at the commit and the element the
  // chosen style was applied to.
  QString m_id_edite, m_classe_editee, m_id_applique, m_classe_appliquee, m_classe_avant_application;

  FenetrePrincipale* principale() { return menu_general(); }
  QWebEngineView* apercu() { return fenetres_outils().apercu.WebBrowser11; }
  QVariant js(const char* fonction, const QJsonArray& arguments = {}) {
    return executer_js(apercu()->page(), QString::fromUtf8(fonction), arguments);
  }
  QString classe(const QString& id) {
    return executer_js(apercu()->page(),
                       QStringLiteral("function (id) { var e = document.getElementById(id);"
                                      " return e ? e.className : '<none>'; }"),
                       {id})
        .toString();
  }
  QString style_calcule(const QString& id, const QString& propriete) {
    return executer_js(apercu()->page(),
                       QStringLiteral("function (id, p) { var e = document.getElementById(id);"
                                      " return e ? getComputedStyle(e).getPropertyValue(p) : ''; }"),
                       {id, propriete})
        .toString();
  }
  // Selects `mot` and releases the button as the user does.
  QString selectionner(const QString& mot) {
    const QString id = js(js_selectionner, {mot}).toString();
    js(js_relacher);
    return id;
  }
  void cliquer_dans_la_page() {
    js(js_vider_selection);
    js(js_relacher);
  }

  // A selection from `debut` to `fin`, the button released.
  void selectionner_de_a(const QString& debut, const QString& fin) {
    QVERIFY(js(js_selectionner_de_a, {debut, fin}).toBool());
    js(js_relacher);
  }
  QString texte_selectionne() {
    return js("function () { return window.getSelection().toString(); }").toString();
  }
  std::vector<std::string> ids_selectionnes() {
    std::vector<std::string> ids;
    for (const auto& p : etat_local().selection_elements) ids.push_back(p.texte_a);
    return ids;
  }

  static void cliquer_noeud(ArbreDossiers* arbre, const QString& dossier) {
    test::cliquer_noeud(arbre, dossier);
  }

  // Clicks a row of a tree widget of the tool windows.
  static void cliquer_ligne(QTreeWidget* liste, QTreeWidgetItem* ligne) {
    liste->scrollToItem(ligne);
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->visualItemRect(ligne).center());
  }

 private slots:
  void initTestCase();
  void cleanupTestCase();
  void ouvertureEtPassageAuModeLocal();
  void selectionEditionEtFinDeSession();
  void appliquerLeStyleAnnulerRetablir();
  void autrePageAvecSauvegarde();
  void globalParListeMontreLesNouveauxStyles();
  void navigationEtRetour();
  void enregistrerSous();
  void selectionsEnchaineesApresUneEdition();
  void sortiesDeLaPageAvecUneSessionOuverte_data();
  void sortiesDeLaPageAvecUneSessionOuverte();
};

void TestParcoursLocal::initTestCase() {
  QVERIFY(m_temp.isValid());
  qputenv("XDG_CONFIG_HOME", (m_temp.path() + "/config").toUtf8());
  m_bureau = m_temp.path() + "/bureau";
  m_site = m_bureau + "/site/";
  copier_dossier(donnees() + "/sites/parcours_local", m_site);
  QVERIFY(QDir().mkpath(m_bureau + "/sorties"));

  m_repondeur = std::make_unique<Repondeur>();
  demarrer_programme_essai(m_temp.path(), m_bureau);
}

void TestParcoursLocal::cleanupTestCase() {
  if (EnregistreSous* f = fenetre_enregistre_sous()) f->close();
  m_repondeur.reset();
  fermer_programme();
}

void TestParcoursLocal::ouvertureEtPassageAuModeLocal() {
  // Step 1: the site window, the site folder and its start page.
  principale()->controles().Toolbar_tabstrip.bouton(1)->trigger();
  // Steps 2 and 3: the processing window, HTML kept, then Local mode.
  parcours::traiter_site(m_site, QStringLiteral("index.htm"), 3);
  if (QTest::currentTestFailed()) return;
  QCOMPARE(etat_principal().mode_travail, mode::local);

  // The preview shows the start page, its element table is loaded.
  QVERIFY(apercu());
  QVERIFY(QTest::qWaitForWindowExposed(fenetres_outils().browserflottant));
  QTRY_VERIFY_WITH_TIMEOUT(apercu()->url().fileName() == u"index.htm", 30000);
  QCOMPARE(etat_principal().page_courante, QStringLiteral("index.htm"));
  QTRY_VERIFY_WITH_TIMEOUT(etat_apercu().evenements_lies == mode::local, 30000);
  QVERIFY(etat_local().tableau_elements_page.size() >= 5);
  QVERIFY(fenetres_outils().special_cassora && fenetres_outils().special_cassora->isVisible());
  QVERIFY(fenetres_outils().editionflottant && fenetres_outils().editionflottant->isVisible());
  QVERIFY(fenetres_outils().listviewflottant && fenetres_outils().listviewflottant->isVisible());
}

void TestParcoursLocal::selectionEditionEtFinDeSession() {
  // A whole run selected: one element, a session opened.
  m_id_edite = selectionner(QStringLiteral("Premier paragraphe du site"));
  QVERIFY(!m_id_edite.isEmpty());
  QTRY_COMPARE(etat_local().session_locale_ouverte, std::int16_t(-1));
  QCOMPARE(etat_local().genre_selection, std::int16_t(1));
  QCOMPARE(etat_local().selection_elements.size(), std::size_t(1));
  const QString classe_avant = classe(m_id_edite);

  // Underline from the edit panel: a temporary style shown at once.
  auto* souligne = qobject_cast<QCheckBox*>(fenetres_outils().edition.Check1[0].data());
  QVERIFY(souligne);
  QTRY_VERIFY(souligne->isEnabled());
  souligne->click();
  QTRY_VERIFY(classe(m_id_edite).startsWith(u'T'));
  QVERIFY(style_calcule(m_id_edite, QStringLiteral("text-decoration-line")).contains(u"underline"));

  // A click into the page ends the session: the permanent name.
  cliquer_dans_la_page();
  QTRY_COMPARE(etat_local().session_locale_ouverte, std::int16_t(0));
  m_classe_editee = classe(m_id_edite);
  QVERIFY2(m_classe_editee.startsWith(u"style") && m_classe_editee != classe_avant,
           qPrintable(m_classe_editee));
  QVERIFY(style_calcule(m_id_edite, QStringLiteral("text-decoration-line")).contains(u"underline"));
  QVERIFY(tables_page_locale().dico_styles_page.contains("." + m_classe_editee.toStdString()));
  QCOMPARE(etat_local().page_locale_modifiee, std::int16_t(-1));
}

void TestParcoursLocal::appliquerLeStyleAnnulerRetablir() {
  // Another selection; a row of the styles list chosen; Apply the Style.
  m_id_applique = selectionner(QStringLiteral("Texte en gras"));
  QVERIFY(!m_id_applique.isEmpty());
  QTRY_COMPARE(etat_local().session_locale_ouverte, std::int16_t(-1));
  m_classe_avant_application = classe(m_id_applique);
  auto* liste = qobject_cast<QTreeWidget*>(fenetres_outils().styles.ListView1.data());
  QVERIFY(liste);
  // The row of the edited element's new style.
  QTreeWidgetItem* ligne = nullptr;
  for (int i = 0; i < liste->topLevelItemCount() && !ligne; ++i)
    if (liste->topLevelItem(i)->text(1) == m_classe_editee) ligne = liste->topLevelItem(i);
  if (!ligne) {
    QStringList lignes;
    for (int i = 0; i < liste->topLevelItemCount(); ++i) lignes << liste->topLevelItem(i)->text(1);
    QFAIL(qPrintable("no row for " + m_classe_editee + " in: " + lignes.join(u", ")));
  }
  cliquer_ligne(liste, ligne);
  QAction* appliquer = bouton_barre(fenetres_outils().styles.Toolbar2[9], 1);
  QVERIFY(appliquer && appliquer->isEnabled());
  appliquer->trigger();
  QTRY_COMPARE(classe(m_id_applique), m_classe_editee);
  // As after an edit, Undo waits for the session's end.
  QVERIFY(!principale()->controles().edission[0]->isEnabled());
  cliquer_dans_la_page();
  QTRY_COMPARE(etat_local().session_locale_ouverte, std::int16_t(0));
  m_classe_appliquee = classe(m_id_applique);
  QCOMPARE(m_classe_appliquee, m_classe_editee);

  // Undo and Redo of the main window walk the page's class history.
  const ControlesMenuGeneral& c = principale()->controles();
  QVERIFY(c.edission[0]->isEnabled());
  c.edission[0]->trigger();
  QTRY_COMPARE(classe(m_id_applique), m_classe_avant_application);
  QCOMPARE(classe(m_id_edite), m_classe_editee);
  QVERIFY(c.edission[1]->isEnabled());
  c.edission[1]->trigger();
  QTRY_COMPARE(classe(m_id_applique), m_classe_appliquee);
  QCOMPARE(classe(m_id_edite), m_classe_editee);
}

void TestParcoursLocal::autrePageAvecSauvegarde() {
  auto* pages = qobject_cast<QTreeWidget*>(fenetres_outils().pages.ListView2.data());
  QVERIFY(pages);
  const QList<QTreeWidgetItem*> trouvees = pages->findItems(QStringLiteral("suite.htm"), Qt::MatchExactly);
  QCOMPARE(trouvees.size(), 1);
  const int questions = m_repondeur->textes.size();
  cliquer_ligne(pages, trouvees.first());
  QTRY_VERIFY_WITH_TIMEOUT(apercu()->url().fileName() == u"suite.htm", 30000);
  QTRY_COMPARE(etat_principal().page_courante, QStringLiteral("suite.htm"));
  QVERIFY2(m_repondeur->textes.size() > questions, "no save question");

  // The page file of the work folder carries the new classes.
  const QString travail = etat_demarrage().dossier_travail;
  const QByteArray page = lire(travail + "/index.htm");
  const QByteArray attribut = "class=\"" + m_classe_editee.toUtf8() + "\"";
  QVERIFY2(page.contains("id=\"" + m_id_edite.toUtf8() + "\" " + attribut), page.constData());
  QVERIFY2(page.contains("id=\"" + m_id_applique.toUtf8() + "\" " + attribut), page.constData());

  // The statistics: the new style belongs to the site now, used on page 0.
  const std::string cle = "." + m_classe_editee.toStdString();
  const ref_style s = etat_styles().dico_styles.trouver(cle);
  QVERIFY2(s, cle.c_str());
  QVERIFY(s->VOLUMEOCTETS > 0);
  const auto index = static_cast<std::size_t>(etat_pages().dico_pages.at("index.htm"));
  QCOMPARE(s->PAGES_01_HTML.substr(index, 1), std::string("1"));
  QVERIFY(etat_pages().tableau_pages[index].styles_de_page.find(cle + "*") != std::string::npos);
}

void TestParcoursLocal::globalParListeMontreLesNouveauxStyles() {
  principale()->controles().Toolbar_tabstrip.bouton(2)->trigger();
  QTRY_COMPARE(etat_principal().mode_travail, mode::liste);
  auto* liste = qobject_cast<QTreeWidget*>(fenetres_outils().styles.ListView1.data());
  QVERIFY(liste);
  QStringList styles;
  for (int i = 0; i < liste->topLevelItemCount(); ++i) styles << liste->topLevelItem(i)->text(1);
  QVERIFY2(styles.join(u' ').contains(m_classe_editee), qPrintable(styles.join(u", ")));
}

void TestParcoursLocal::navigationEtRetour() {
  QWidget* edition = fenetres_outils().editionflottant;
  QWidget* styles = fenetres_outils().special_cassora;
  QVERIFY(edition && styles);
  const QRect place_edition = edition->geometry();
  const QRect place_styles = styles->geometry();
  QAction* navigation = principale()->controles().Toolbar_tabstrip.bouton(5);
  // The tabs are locked while the page of Global by List loads; they come
  // back when its document has completed.
  QTRY_VERIFY2_WITH_TIMEOUT(navigation->isEnabled(), "the Navigation tab is not offered in Global by List",
                            30000);
  navigation->trigger();
  QTRY_COMPARE(etat_principal().mode_travail, mode::navigation);
  // The page the preview shows is told about in status panel 4.
  QTRY_VERIFY_WITH_TIMEOUT(
      principale()->controles().StatusBar1->texte_panneau(4).endsWith(texte_langue(287)), 20000);
  // The dockable windows are parked out of sight.
  const QRect zone = principale()->controles().zone_mdi->rect();
  QVERIFY(!zone.intersects(edition->geometry()) || !edition->isVisible());
  QVERIFY(!zone.intersects(styles->geometry()) || !styles->isVisible());

  principale()->controles().Toolbar_tabstrip.bouton(4)->trigger();
  QTRY_COMPARE(etat_principal().mode_travail, mode::local);
  QTRY_COMPARE(edition->geometry(), place_edition);
  QCOMPARE(styles->geometry(), place_styles);
  QVERIFY(edition->isVisible() && styles->isVisible());
  // Navigation was left before its page had loaded: the page of Local mode
  // still completes, and the tabs locked during its load come back.
  QTRY_VERIFY_WITH_TIMEOUT(etat_apercu().evenements_lies == mode::local, 30000);
  QTRY_VERIFY_WITH_TIMEOUT(navigation->isEnabled(), 30000);
}

void TestParcoursLocal::enregistrerSous() {
  principale()->controles().mnu_enregistrersous->trigger();
  QTRY_VERIFY(fenetre_enregistre_sous());
  EnregistreSous* f = fenetre_enregistre_sous();
  QVERIFY(QTest::qWaitForWindowExposed(f));
  cliquer_noeud(f->TreeView1(), m_bureau + "/sorties/");
  QTest::keyClicks(f->Text3(), QStringLiteral("resultat"));
  QVERIFY(f->Command2()->isEnabled());
  QTest::mouseClick(f->Command2(), Qt::LeftButton);
  QTRY_VERIFY(etat_projet().projet_enregistre);

  // The saved page carries the class, the sheet its rule with the edit.
  const QString sortie = m_bureau + "/sorties/resultat";
  const QByteArray page = lire(sortie + "/index.htm");
  QVERIFY2(page.contains("class=\"" + m_classe_editee.toUtf8() + "\""),
           qPrintable(m_classe_editee + QStringLiteral(" missing in:\n") + QString::fromUtf8(page) +
                      QStringLiteral("\nwork copy:\n") +
                      QString::fromUtf8(lire(etat_demarrage().dossier_travail + "/index.htm"))));
  QVERIFY(page.contains("CSScassora/cassora.css"));
  const QByteArray feuille = lire(sortie + "/CSScassora/cassora.css");
  const qsizetype debut = feuille.indexOf("." + m_classe_editee.toUtf8() + " ");
  const qsizetype debut_bis = feuille.indexOf("." + m_classe_editee.toUtf8() + "{");
  const qsizetype regle = debut >= 0 ? debut : debut_bis;
  QVERIFY2(regle >= 0, feuille.constData());
  const QByteArray corps = feuille.mid(regle, feuille.indexOf('}', regle) - regle);
  QVERIFY2(corps.contains("underline"), corps.constData());
}

// On the second page, each selection made at once after an edit, while that
// edit's session is still open, ends the session with its edit and is read
// and offered like a first one: the same word again, another word, a
// selection over two runs, each released in the preview's page. A colour, a
// family, a style of the site and a colour again: every edit reaches the
// work copy of the page. A click on empty space then only ends the session.
void TestParcoursLocal::selectionsEnchaineesApresUneEdition() {
  autre_page_locale(QStringLiteral("suite.htm"));
  const ControlesPanneauEdition& panneau = fenetres_outils().edition;
  auto* souligne = qobject_cast<QCheckBox*>(panneau.Check1[0].data());
  auto* familles = qobject_cast<QListWidget*>(panneau.ListView3[0].data());
  auto* liste_styles = qobject_cast<QTreeWidget*>(fenetres_outils().styles.ListView1.data());
  QVERIFY(souligne && familles && liste_styles && panneau.Toolbar1 && panneau.Label100[0]);
  const std::int16_t niveaux_avant = etat_historique_page().niveaux_historique_page;

  // The colour picker of the panel's "A": its components typed, then OK.
  const auto couleur = [&](int rouge, int vert, int bleu) {
    bouton_barre(panneau.Toolbar1, 1)->trigger();
    QTRY_VERIFY(fenetre_picolor());
    const ControlesPicolor& c = fenetre_picolor()->controles();
    const int valeurs[3] = {rouge, vert, bleu};
    for (int i = 0; i < 3; ++i) {
      c.T[i]->setFocus();
      c.T[i]->selectAll();
      QTest::keyClicks(c.T[i], QString::number(valeurs[i]));
    }
    QTest::mouseClick(c.Command1, Qt::LeftButton);
    QTRY_VERIFY(!fenetre_picolor());
  };
  QString famille_choisie;
  const auto police = [&] {
    QListWidgetItem* autre = nullptr;
    const QString montree = qobject_cast<QComboBox*>(panneau.Combo1[0].data())->currentText();
    for (int i = 0; i < familles->count() && !autre; ++i)
      if (!familles->item(i)->text().isEmpty() && familles->item(i)->text() != montree)
        autre = familles->item(i);
    QVERIFY(autre);
    famille_choisie = autre->text();
    familles->scrollToItem(autre);
    QTest::mouseClick(familles->viewport(), Qt::LeftButton, {}, familles->visualItemRect(autre).center());
  };
  // The site's style of the italic line, for the word in bold.
  const QString classe_italique =
      js("function () { var w = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);"
         " for (var n = w.nextNode(); n; n = w.nextNode())"
         "   if (n.data.indexOf('italique') >= 0) return n.parentElement.className;"
         " return ''; }")
          .toString();
  QVERIFY(classe_italique.startsWith(u"style"));
  const auto style_du_site = [&] {
    QTreeWidgetItem* ligne = nullptr;
    for (int i = 0; i < liste_styles->topLevelItemCount() && !ligne; ++i)
      if (liste_styles->topLevelItem(i)->text(1) == classe_italique) ligne = liste_styles->topLevelItem(i);
    QVERIFY2(ligne, qPrintable(classe_italique));
    cliquer_ligne(liste_styles, ligne);
    QAction* appliquer = bouton_barre(fenetres_outils().styles.Toolbar2[9], 1);
    QTRY_VERIFY(appliquer && appliquer->isEnabled());
    appliquer->trigger();
  };

  struct Tour {
    const char* quoi;
    std::function<void()> geste;
    QString texte;           // what the browser then shows selected
    std::size_t elements;    // the elements it became
    QString couleur_montree;  // the panel's colour text, when the elements share a class
    std::function<void()> edition;
  };
  const std::vector<Tour> tours = {
      {"a word", [&] { selectionner(QStringLiteral("Seconde")); }, QStringLiteral("Seconde"), 1,
       QStringLiteral("#800000"), [&] { couleur(200, 0, 0); }},
      {"the same word at once", [&] { selectionner(QStringLiteral("Seconde")); },
       QStringLiteral("Seconde"), 1, QStringLiteral("#C80000"), police},
      {"another word at once", [&] { selectionner(QStringLiteral("gras")); }, QStringLiteral("gras"),
       1, QString(), style_du_site},
      {"two runs at once", [&] { selectionner_de_a(QStringLiteral("italique"), QStringLiteral("et")); },
       QStringLiteral("italique et"), 2, QString(), [&] { couleur(0, 0, 200); }},
  };
  std::vector<std::vector<std::string>> editees;
  for (const Tour& t : tours) {
    const std::int16_t niveaux = etat_historique_page().niveaux_historique_page;
    t.geste();
    // After an edit, the release first ends its session: its edit is kept
    // as one level more. The new selection is read in the same handling.
    // A loaded machine (the whole suite on every core) may take seconds.
    if (!editees.empty())
      QTRY_COMPARE_WITH_TIMEOUT(etat_historique_page().niveaux_historique_page,
                                std::int16_t(niveaux + 1), 20000);
    // The selection is read, its session open, the panel unlocked for it.
    QTRY_VERIFY2_WITH_TIMEOUT(etat_local().session_locale_ouverte == -1 && souligne->isEnabled() &&
                                  etat_local().selection_elements.size() == t.elements,
                              qPrintable(QString::fromLatin1(t.quoi) + u' ' + texte_selectionne()),
                              20000);
    QTRY_COMPARE_WITH_TIMEOUT(texte_selectionne().trimmed(), t.texte, 20000);
    if (!t.couleur_montree.isEmpty()) QCOMPARE(panneau.Label100[0]->text(), t.couleur_montree);
    // The edit before it was kept: its elements committed.
    if (!editees.empty()) {
      for (const std::string& id : editees.back())
        QVERIFY2(classe(QString::fromStdString(id)).startsWith(u"style"), id.c_str());
    }
    editees.push_back(ids_selectionnes());
    QStringList avant;
    for (const std::string& id : editees.back()) avant << classe(QString::fromStdString(id));
    t.edition();
    if (QTest::currentTestFailed()) return;
    // The edit shows at once on every element of the selection.
    for (std::size_t i = 0; i < editees.back().size(); ++i)
      QTRY_VERIFY2(classe(QString::fromStdString(editees.back()[i])) != avant[static_cast<int>(i)],
                   t.quoi);
  }

  // A click on empty space ends the session with its edit and opens none.
  const QPoint vide(apercu()->width() / 2, apercu()->height() - 20);
  QTest::mouseClick(apercu()->focusProxy(), Qt::LeftButton, {}, vide);
  QTRY_COMPARE(etat_local().session_locale_ouverte, std::int16_t(0));
  QTRY_VERIFY(!souligne->isEnabled());
  QCOMPARE(texte_selectionne(), QString());
  const std::int16_t niveaux_apres = etat_historique_page().niveaux_historique_page;
  QCOMPARE(niveaux_apres, std::int16_t(niveaux_avant + 4));
  QTest::mouseClick(apercu()->focusProxy(), Qt::LeftButton, {}, vide);
  QTest::qWait(300);
  QCOMPARE(etat_local().session_locale_ouverte, std::int16_t(0));
  QCOMPARE(etat_historique_page().niveaux_historique_page, niveaux_apres);

  // The committed styles hold each edit.
  const auto style_de = [&](const std::string& id) {
    const std::string cle = "." + classe(QString::fromStdString(id)).toStdString();
    const auto& page = tables_page_locale().dico_styles_page;
    const auto trouve = page.find(cle);
    return trouve != page.end() ? trouve->second : etat_styles().dico_styles.trouver(cle);
  };
  const ref_style seconde = style_de(editees[1].front());
  QVERIFY(seconde);
  QCOMPARE(seconde->COULEUR, std::string("#C80000"));
  QCOMPARE(texte_valeur_css(seconde->POLICE), famille_choisie);
  QCOMPARE(classe(QString::fromStdString(editees[2].front())), classe_italique);
  for (const std::string& id : editees[3]) {
    const ref_style s = style_de(id);
    QVERIFY2(s && s->COULEUR == "#0000C8", id.c_str());
  }

  // Leaving the page (Yes to its save) writes every edit into its work copy.
  std::vector<std::pair<std::string, QString>> attendues;
  for (const auto& ids : editees)
    for (const std::string& id : ids) attendues.emplace_back(id, classe(QString::fromStdString(id)));
  autre_page_locale(QStringLiteral("index.htm"));
  const QString fichier = etat_demarrage().dossier_travail + "/suite.htm";
  for (const auto& [id, c] : attendues)
    QVERIFY2(classe_dans_fichier(fichier, QString::fromStdString(id)) == c,
             qPrintable(QString::fromStdString(id) + u' ' + c + u'\n' + QString::fromUtf8(lire(fichier))));
}

// The ways out, in order: those that keep the project first, then Close,
// then the quit of a project opened again.
void TestParcoursLocal::sortiesDeLaPageAvecUneSessionOuverte_data() {
  QTest::addColumn<QString>("sortie");
  QTest::addColumn<bool>("question");
  QTest::newRow("to Global by List") << "tab 2" << true;
  QTest::newRow("to Global Hover") << "tab 3" << true;
  QTest::newRow("to Navigation") << "tab 5" << true;
  QTest::newRow("Local again") << "tab 4" << true;
  QTest::newRow("another page") << "page" << true;
  QTest::newRow("site save") << "save" << false;
  QTest::newRow("close") << "close" << true;
  QTest::newRow("quit") << "quit" << true;
}

void TestParcoursLocal::sortiesDeLaPageAvecUneSessionOuverte() {
  QFETCH(QString, sortie);
  QFETCH(bool, question);
  const QString sortie_projet = m_bureau + "/sorties/resultat";
  ControlesMenuGeneral& c = principale()->controles();

  // A project open in Local mode, its page loaded.
  if (etat_principal().mode_travail == mode::sans_site) {
    ouvertureEtPassageAuModeLocal();
    // Saved before into the same folder: the quit's Yes saves it there again.
    etat_projet().dossier_sortie = sortie_projet.toStdString();
    etat_projet().projet_enregistre = true;
  }
  if (etat_principal().mode_travail != mode::local) {
    QTRY_VERIFY_WITH_TIMEOUT(c.Toolbar_tabstrip.bouton(4)->isEnabled(), 30000);
    c.Toolbar_tabstrip.bouton(4)->trigger();
  }
  QTRY_COMPARE(etat_principal().mode_travail, mode::local);
  // The tabs are locked while the page loads.
  QTRY_VERIFY_WITH_TIMEOUT(c.Toolbar_tabstrip.bouton(5)->isEnabled(), 30000);
  QTRY_VERIFY_WITH_TIMEOUT(etat_apercu().evenements_lies == mode::local, 30000);
  QTRY_VERIFY_WITH_TIMEOUT(apercu()->url().fileName() == etat_principal().page_courante, 30000);
  const QString page = etat_principal().page_courante;
  const QString fichier = etat_demarrage().dossier_travail + u'/' + page;

  // A session opened on the first run (the button released once the
  // document listens) and an edit made, not ended.
  QString id;
  for (int essai = 0; essai < 100 && etat_local().session_locale_ouverte == 0; ++essai) {
    id = js(js_selectionner_premier_run).toString();
    js(js_relacher);
    QTest::qWait(50);
  }
  QVERIFY(!id.isEmpty());
  QCOMPARE(etat_local().session_locale_ouverte, std::int16_t(-1));
  const QString classe_ecrite = classe_dans_fichier(fichier, id);
  QVERIFY2(!classe_ecrite.isEmpty(), qPrintable(id));
  auto* souligne = qobject_cast<QCheckBox*>(fenetres_outils().edition.Check1[0].data());
  QTRY_VERIFY(souligne && souligne->isEnabled());
  souligne->click();
  QTRY_VERIFY(classe(id) != classe_ecrite);
  QCOMPARE(etat_local().session_locale_ouverte, std::int16_t(-1));

  const int questions = m_repondeur->textes.size();
  // The work copy as the questions find it: a Close or a quit removes it
  // after them.
  QString classe_vue;
  m_repondeur->avant_reponse = [&] {
    if (QFileInfo::exists(fichier)) classe_vue = classe_dans_fichier(fichier, id);
  };
  if (sortie.startsWith(u"tab")) {
    const int onglet = sortie.back().digitValue();
    QTRY_VERIFY_WITH_TIMEOUT(c.Toolbar_tabstrip.bouton(onglet)->isEnabled(), 30000);
    c.Toolbar_tabstrip.bouton(onglet)->trigger();
  } else if (sortie == u"page") {
    auto* pages = qobject_cast<QTreeWidget*>(fenetres_outils().pages.ListView2.data());
    QVERIFY(pages);
    QTreeWidgetItem* autre = nullptr;
    for (int i = 0; i < pages->topLevelItemCount() && !autre; ++i)
      if (pages->topLevelItem(i)->text(0) != page) autre = pages->topLevelItem(i);
    QVERIFY(autre);
    cliquer_ligne(pages, autre);
    QTRY_VERIFY(etat_principal().page_courante != page);
  } else if (sortie == u"save") {
    c.mnu_enregistrer->trigger();
  } else if (sortie == u"close") {
    c.mnu_fermer->trigger();
    QTRY_COMPARE(etat_principal().mode_travail, mode::sans_site);
  } else {
    QCOMPARE(services_fenetre_principale().procedure_de_fermeture(), std::int16_t(0));
  }

  // The session is over and its edit is in the work copy of the page and,
  // when the project was saved, in the saved copy.
  QTRY_COMPARE(etat_local().session_locale_ouverte, std::int16_t(0));
  m_repondeur->avant_reponse = nullptr;
  const bool ferme = sortie == u"close" || sortie == u"quit";
  const QString classe_finale = ferme ? classe_vue : classe_dans_fichier(fichier, id);
  QVERIFY2(!classe_finale.isEmpty() && classe_finale != classe_ecrite,
           qPrintable(fichier + QStringLiteral(": ") + classe_finale));
  if (ferme || sortie == u"save") {
    const QByteArray enregistree = lire(sortie_projet + u'/' + page);
    QVERIFY2(enregistree.contains("class=\"" + classe_finale.toUtf8() + "\""), enregistree.constData());
  }
  const QStringList posees = m_repondeur->textes.mid(questions);
  QCOMPARE(posees.contains(question_page(page)), question);
  QCOMPARE(etat_local().page_locale_modifiee, std::int16_t(0));
}

int main(int argc, char** argv) {
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
  qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication application(argc, argv);
  TestParcoursLocal test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_parcours_local.moc"
