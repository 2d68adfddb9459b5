// Local page mode on a real preview page: a selection cut into whole
// elements (with span splitting in the page, the source text and the
// element table), the link picker, the live style sheet, a local edit, the
// commit and an undo step.
#include <QApplication>
#include <QJsonArray>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

#include "engine/copies_page.h"
#include "engine/texte_runs.h"
#include "localmode/core/etat_local.h"
#include "localmode/core/table_elements.h"
#include "localmode/document_apercu.h"
#include "localmode/edition_locale.h"
#include "localmode/feuille_dynamique.h"
#include "localmode/lien_texte.h"
#include "localmode/selection_locale.h"
#include "localmode/styles_de_page.h"
#include "mainwindow/commandes_contextuelles.h"
#include "mainwindow/etat_principal.h"
#include "mainwindow/fenetres_outils.h"
#include "site/core/analyse_programme.h"
#include "site/core/pages.h"
#include "styles/style.h"
#include "styles/tables_voisines.h"
#include "views/core/etat_vues.h"
#include "views/js_synchrone.h"
#include "views/services_vues.h"

using namespace cassora;

namespace {

const char* const corps_page =
    "<p><span id=\"l_0bf\" class=\"style1\">Hello world</span>"
    "<span id=\"l_1lf\" class=\"style2\">cat category</span>"
    "<a id=\"l_2af\" class=\"style3\" href=\"#\">link text</a>"
    "<span id=\"l_3lf\" class=\"style1\">the end</span></p>";

const char* const trace_page =
    "l_0bf#style1*11\xC2\xB5l_1lf#style2*12\xC2\xB5l_2af#style3*9\xC2\xB5l_3lf#style1*7\xC2\xB5";

ref_style ajouter_style(const std::string& cle, const std::string& couleur, bool lien = false) {
  auto s = std::make_shared<style>();
  s->NOM = cle;
  s->COULEUR = couleur;
  s->POLICE = "arial";
  s->GRAS = "normal";
  s->ITALIQUE = "normal";
  s->SOULIGNE = "none";
  s->T640 = "12pt";
  s->COULEUR_BG = "transparent";
  if (lien)
    for (int i = 0; i < 16; ++i) s->CUMULGISC += (i >= 12 ? couleur : std::string("normal")) + "**";
  s->VOLUMEOCTETS = 10;
  etat_styles().dico_styles.ajouter_a_la_fin(cle, s);
  etat_styles().dico_signatures[signature_style(*s)] = cle;
  return s;
}

}  // namespace

class TestModeLocal : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void selectionDansUnRunCoupeEnTrois();
  void selectionSurPlusieursElementsAvecLien();
  void nouvelleSelectionPendantUneSession();
  void lienPartielRefuseLienEntierOuvreLeChoix();
  void feuilleVivanteEditionValidationEtAnnulation();
  void lignesDesStylesDePage();
  void scissionRefuseeQuandUneSourceNeSuitPas();
  void feuilleEnUnTexteCommeRegleParRegle();

 private:
  QVariant js(const QString& fonction, const QJsonArray& arguments = {}) {
    return executer_js(m_vue->page(), fonction, arguments);
  }
  // Selects from offset a of the text of element `debut` to offset b of the
  // text of element `fin`.
  void selectionner(const QString& debut, int a, const QString& fin, int b) {
    QVERIFY(js(QStringLiteral(R"JS(function(d, a, f, b) {
      var r = document.createRange();
      r.setStart(document.getElementById(d).firstChild, a);
      r.setEnd(document.getElementById(f).firstChild, b);
      var s = window.getSelection();
      s.removeAllRanges();
      s.addRange(r);
      return true;
    })JS"),
                  {debut, a, fin, b})
                .toBool());
  }
  QString corps() {
    return js(QStringLiteral("function() { return document.body.innerHTML; }")).toString();
  }
  QString texte_selectionne() {
    return js(QStringLiteral("function() { return window.getSelection().toString(); }")).toString();
  }
  QString couleur(const QString& id) {
    return js(QStringLiteral(
                  "function(id) { return getComputedStyle(document.getElementById(id)).color; }"),
              {id})
        .toString();
  }
  QString classe(const QString& id) {
    return js(QStringLiteral("function(id) { return document.getElementById(id).className; }"),
              {id})
        .toString();
  }

  QWebEngineView* m_vue = nullptr;
};

void TestModeLocal::init() {
  etat_styles() = EtatStyles{};
  tables_page_locale() = TablesPageLocale{};
  etat_vues() = EtatVues{};
  etat_local() = EtatLocal{};
  etat_projet() = EtatProjet{};
  ajouter_style(".style1", "#000080");
  ajouter_style(".style2", "#FF0000");
  ajouter_style(".style3", "#008000", true);
  etat_principal().mode_travail = mode::local;
  etat_principal().apercu_verrouille = false;

  m_vue = new QWebEngineView;
  m_vue->resize(400, 300);
  fenetres_outils().apercu.WebBrowser11 = m_vue;
  QSignalSpy fini(m_vue, &QWebEngineView::loadFinished);
  m_vue->setHtml(QStringLiteral("<html><head><style>.style1{color:#000000}</style></head><body>") +
                 QString::fromUtf8(corps_page) + QStringLiteral("</body></html>"));
  QVERIFY(fini.wait(30000));

  etat_texte_runs().trace_elements = trace_page;
  etat_texte_runs().dernier_numero_element = 8;
  etat_copies_page().source_page = std::string("<body>") + corps_page + "</body>";
  etat_copies_page().copie_apercu_chargee = false;
  charger_table_elements();
}

void TestModeLocal::cleanup() {
  decharger_lien_texte();
  delete m_vue;
  m_vue = nullptr;
}

void TestModeLocal::selectionDansUnRunCoupeEnTrois() {
  selectionner(QStringLiteral("l_0bf"), 3, QStringLiteral("l_0bf"), 8);
  gerer_session_selection();
  const EtatLocal& etat = etat_local();
  QCOMPARE(etat.genre_selection, std::int16_t(1));
  QCOMPARE(etat.session_locale_ouverte, std::int16_t(-1));
  // The front takes the block start's "b"; the element keeps the selection.
  const QString attendu = QStringLiteral(
      "<p><span id=\"l_9bf\" class=\"style1\">Hel</span>"
      "<span id=\"l_0lf\" class=\"style1\">lo wo</span>"
      "<span id=\"l_10lf\" class=\"style1\">rld</span>");
  QVERIFY2(corps().startsWith(attendu), qPrintable(corps()));
  QVERIFY(etat_copies_page().source_page.find(attendu.toStdString()) != std::string::npos);
  QCOMPARE(etat.selection_elements.size(), std::size_t(1));
  QCOMPARE(etat.selection_elements[0].texte_a, std::string("l_0lf"));
  QCOMPARE(texte_selectionne(), QStringLiteral("lo wo"));
  QCOMPARE(etat.classe_commune_selection, std::string("style1"));
  const std::string trace = ecrire_trace_elements(etat.tableau_elements_page, 0);
  QVERIFY2(trace.starts_with("l_9bf#style1*3\xC2\xB5l_0lf#style1*5\xC2\xB5l_10lf#style1*3\xC2\xB5"),
           trace.c_str());

  // A click that selects nothing ends the session and opens none.
  QVERIFY(js(QStringLiteral("function() { window.getSelection().collapseToStart(); return true; }"))
              .toBool());
  gerer_session_selection();
  QCOMPARE(etat.session_locale_ouverte, std::int16_t(0));
  QCOMPARE(texte_selectionne(), QString());

  // The ambiguous "cat": the word "category" picks the second one.
  selectionner(QStringLiteral("l_1lf"), 4, QStringLiteral("l_1lf"), 7);
  gerer_session_selection();
  QCOMPARE(etat.genre_selection, std::int16_t(1));
  QVERIFY2(corps().contains(QStringLiteral("<span id=\"l_11lf\" class=\"style2\">cat </span>"
                                           "<span id=\"l_1lf\" class=\"style2\">cat</span>"
                                           "<span id=\"l_12lf\" class=\"style2\">egory</span>")),
           qPrintable(corps()));
}

void TestModeLocal::selectionSurPlusieursElementsAvecLien() {
  selectionner(QStringLiteral("l_0bf"), 6, QStringLiteral("l_3lf"), 3);
  gerer_session_selection();
  const EtatLocal& etat = etat_local();
  QCOMPARE(etat.genre_selection, std::int16_t(3));
  std::vector<std::string> ids;
  for (const auto& p : etat.selection_elements) ids.push_back(p.texte_a);
  QCOMPARE(ids, (std::vector<std::string>{"l_0lf", "l_1lf", "l_2af", "l_3lf"}));
  QCOMPARE(texte_selectionne(), QStringLiteral("worldcat categorylink textthe"));
  QVERIFY(corps().contains(QStringLiteral("<span id=\"l_10lf\" class=\"style1\"> end</span>")));
  QCOMPARE(etat.classe_commune_selection, std::string());
  // Mixed selection: the picker, on Text, with its Text option enabled.
  QVERIFY(lien_texte());
  QVERIFY(lien_texte()->Option1[0]->isChecked());
  QVERIFY(!lien_texte()->Option3[1]->isEnabled());
  QCOMPARE(etat.mode_lien_local, std::int16_t(0));

  // OK without an edit ends the session without a commit; the picker goes.
  lien_texte()->Command1->click();
  QCOMPARE(etat.session_locale_ouverte, std::int16_t(0));
  QCOMPARE(etat_historique_page().niveaux_historique_page, std::int16_t(1));
  QTRY_VERIFY(!lien_texte());
}

// A selection made while a session is open ends that session, its edit
// committed, and is read like a first one; the same words selected again
// open a session on the same element, without a commit when nothing was
// edited.
void TestModeLocal::nouvelleSelectionPendantUneSession() {
  const EtatLocal& etat = etat_local();
  selectionner(QStringLiteral("l_3lf"), 0, QStringLiteral("l_3lf"), 7);
  gerer_session_selection();
  modifier_propriete_selection(1, "#00FF00");
  QCOMPARE(classe(QStringLiteral("l_3lf")), QStringLiteral("T0"));

  selectionner(QStringLiteral("l_1lf"), 4, QStringLiteral("l_1lf"), 12);
  gerer_session_selection();
  QCOMPARE(classe(QStringLiteral("l_3lf")), QStringLiteral("style4"));
  QCOMPARE(etat_historique_page().niveaux_historique_page, std::int16_t(2));
  QCOMPARE(etat.session_locale_ouverte, std::int16_t(-1));
  QCOMPARE(etat.genre_selection, std::int16_t(1));
  QCOMPARE(etat.selection_elements.size(), std::size_t(1));
  const QString id = QString::fromStdString(etat.selection_elements[0].texte_a);
  QCOMPARE(texte_selectionne(), QStringLiteral("category"));
  QCOMPARE(etat.classe_commune_selection, std::string("style2"));

  selectionner(id, 0, id, 8);
  gerer_session_selection();
  QCOMPARE(etat.session_locale_ouverte, std::int16_t(-1));
  QCOMPARE(etat.selection_elements[0].texte_a, id.toStdString());
  QCOMPARE(texte_selectionne(), QStringLiteral("category"));
  QCOMPARE(etat_historique_page().niveaux_historique_page, std::int16_t(2));
}

void TestModeLocal::lienPartielRefuseLienEntierOuvreLeChoix() {
  const QString avant = corps();
  selectionner(QStringLiteral("l_1lf"), 4, QStringLiteral("l_2af"), 4);
  gerer_session_selection();
  QCOMPARE(etat_local().genre_selection, std::int16_t(0));
  QCOMPARE(etat_local().session_locale_ouverte, std::int16_t(0));
  QCOMPARE(corps(), avant);

  selectionner(QStringLiteral("l_2af"), 0, QStringLiteral("l_2af"), 9);
  gerer_session_selection();
  QCOMPARE(etat_local().genre_selection, std::int16_t(4));
  QVERIFY(lien_texte());
  QVERIFY(lien_texte()->Option1[1]->isChecked());
  QVERIFY(!lien_texte()->Option1[0]->isEnabled());
  QVERIFY(lien_texte()->Option3[1]->isEnabled());
  QCOMPARE(etat_local().mode_lien_local, std::int16_t(-1));
  QCOMPARE(corps(), avant);
}

void TestModeLocal::feuilleVivanteEditionValidationEtAnnulation() {
  creer_feuille_apercu();
  reconstruire_feuille_dynamique(-1);
  // The live sheet's rule wins over the page's own.
  QCOMPARE(couleur(QStringLiteral("l_3lf")), QStringLiteral("rgb(0, 0, 128)"));

  selectionner(QStringLiteral("l_3lf"), 0, QStringLiteral("l_3lf"), 7);
  gerer_session_selection();
  QCOMPARE(etat_local().genre_selection, std::int16_t(1));
  modifier_propriete_selection(1, "#00FF00");
  QCOMPARE(classe(QStringLiteral("l_3lf")), QStringLiteral("T0"));
  QCOMPARE(couleur(QStringLiteral("l_3lf")), QStringLiteral("rgb(0, 255, 0)"));

  clore_session_locale();
  QCOMPARE(classe(QStringLiteral("l_3lf")), QStringLiteral("style4"));
  QCOMPARE(couleur(QStringLiteral("l_3lf")), QStringLiteral("rgb(0, 255, 0)"));
  QCOMPARE(etat_historique_page().niveaux_historique_page, std::int16_t(2));
  QCOMPARE(etat_local().page_locale_modifiee, std::int16_t(-1));
  QVERIFY(tables_page_locale().dico_styles_page.contains(".style4"));
  const QString regles = js(QStringLiteral(R"JS(function() {
    var f = window.cassoraFeuille, t = [];
    for (var i = 0; i < f.cssRules.length; i++) t.push(f.cssRules[i].selectorText);
    return t.join(' ');
  })JS")).toString();
  QCOMPARE(regles, QStringLiteral(".style4"));

  // Undo: the element takes its class of level 0 again, and the page (saved
  // meanwhile) has a change to save once more.
  etat_local().page_locale_modifiee = 0;
  etat_historique_page().niveaux_annules_page = 1;
  annuler_retablir_niveau_local(true);
  QCOMPARE(classe(QStringLiteral("l_3lf")), QStringLiteral("style1"));
  QCOMPARE(etat_local().page_locale_modifiee, std::int16_t(-1));
  etat_historique_page().niveaux_annules_page = 0;
  annuler_retablir_niveau_local(false);
  QCOMPARE(classe(QStringLiteral("l_3lf")), QStringLiteral("style4"));
}

// Page styles unknown to the site get rows (merged by grouping key) and
// take the palette colour of their row number.
void TestModeLocal::lignesDesStylesDePage() {
  for (int i = 0; i < 101; ++i)
    etat_vues().palette_surlignage[static_cast<std::size_t>(i)] = "#0000" + QString::number(i + 10).toStdString();
  QCOMPARE(couleur_ligne_page(99), etat_vues().palette_surlignage[99]);
  QCOMPARE(couleur_ligne_page(100), etat_vues().palette_surlignage[0]);
  QCOMPARE(couleur_ligne_page(105), etat_vues().palette_surlignage[5]);

  QTreeWidget liste;
  liste.setColumnCount(3);
  fenetres_outils().styles.ListView1 = &liste;
  // One site row (style2's grouping key), element "Elément 1".
  fiche_element site;
  site.libelle_element = "El\xC3\xA9ment 1";
  site.styles_element = ".style2**";
  etat_vues().tableau_elements.push_back(site);
  etat_vues().dico_elements.insert({site.libelle_element, 0});
  auto* ligne = new QTreeWidgetItem(&liste);
  ligne->setData(0, role_cle_ligne, QString::fromStdString(site.libelle_element));
  const std::string cle2 = "12ptarialnormalnormalnone#FF0000transparent";
  ligne->setData(0, role_tag_ligne, QString::fromStdString("D" + cle2));

  // Three page styles: one like style2, two alike.
  auto& page = tables_page_locale().dico_styles_page;
  const auto comme2 = std::make_shared<style>(*etat_styles().dico_styles.trouver(".style2"));
  comme2->NOM = comme2->FAUX_NOM_INTERFACE = ".style7";
  comme2->VOLUMEOCTETS = 4;
  auto a = std::make_shared<style>(*comme2);
  a->COULEUR = "#123456";
  a->NOM = a->FAUX_NOM_INTERFACE = ".style8";
  auto b = std::make_shared<style>(*a);
  b->NOM = b->FAUX_NOM_INTERFACE = ".style9";
  page.insert({".style7", comme2});
  page.insert({".style8", a});
  page.insert({".style9", b});
  auto& table = etat_local().tableau_elements_page;
  table[0].classes_niveaux = {"style7"};
  table[1].classes_niveaux = {"style8"};
  table[3].classes_niveaux = {"style9"};

  for (int fois = 0; fois < 2; ++fois) {  // a second refresh gives the same rows
    rafraichir_styles_de_page();
    QCOMPARE(liste.topLevelItemCount(), 2);
    QTreeWidgetItem* ajoutee = liste.topLevelItem(1);
    QCOMPARE(ajoutee->text(1), QStringLiteral("style8"));
    QVERIFY(ajoutee->data(0, role_tag_ligne).toString().startsWith(QLatin1Char('P')));
    QCOMPARE(ajoutee->data(0, role_cle_ligne).toString(), QString::fromUtf8("El\xC3\xA9ment 3"));
    QCOMPARE(etat_vues().tableau_elements.size(), std::size_t(2));
    QCOMPARE(etat_vues().tableau_elements[1].styles_element, std::string(".style8**.style9**"));
    QCOMPARE(etat_vues().tableau_elements[1].couleur_element, etat_vues().palette_surlignage[3]);
  }
  QCOMPARE(etat_vues().tableau_elements[0].styles_element, std::string(".style2**.style7**"));
  fenetres_outils().styles.ListView1 = nullptr;
}

// A split the page's source (or its preview copy) cannot follow refuses the
// selection before anything changes: live page, texts, table and ids.
void TestModeLocal::scissionRefuseeQuandUneSourceNeSuitPas() {
  struct Cas {
    const char* nom;
    bool dans_la_copie;  // the span is missing from the preview copy only
  };
  for (const Cas& c : {Cas{"source", false}, Cas{"preview copy", true}}) {
    cleanup();
    init();
    EtatCopiesPage& copies = etat_copies_page();
    std::string sans_span = copies.source_page;
    sans_span.replace(sans_span.find("id=\"l_0bf\""), 11, "id=\"l_77lf\"");
    if (c.dans_la_copie) {
      copies.source_copie_apercu = sans_span;
      copies.copie_apercu_chargee = true;
    } else {
      copies.source_page = sans_span;
    }
    const std::string source = copies.source_page;
    const std::string copie = copies.source_copie_apercu;
    const QString avant = corps();
    const std::string table = ecrire_trace_elements(etat_local().tableau_elements_page, 0);

    selectionner(QStringLiteral("l_0bf"), 3, QStringLiteral("l_0bf"), 8);
    gerer_session_selection();
    QCOMPARE(etat_local().genre_selection, std::int16_t(0));
    QCOMPARE(etat_local().session_locale_ouverte, std::int16_t(0));
    QVERIFY2(corps() == avant, c.nom);
    QCOMPARE(copies.source_page, source);
    QCOMPARE(copies.source_copie_apercu, copie);
    QCOMPARE(ecrire_trace_elements(etat_local().tableau_elements_page, 0), table);
    QCOMPARE(etat_texte_runs().dernier_numero_element, 8);

    // A selection across runs that needs the same split is refused as well.
    selectionner(QStringLiteral("l_0bf"), 6, QStringLiteral("l_1lf"), 3);
    gerer_session_selection();
    QCOMPARE(etat_local().genre_selection, std::int16_t(0));
    QVERIFY2(corps() == avant, c.nom);
    QCOMPARE(etat_texte_runs().dernier_numero_element, 8);
  }
}

// The live sheet written as one text shows what the rules inserted one by
// one show: the same rules in the sheet, the same computed styles (the test
// page is read in quirks mode, as legacy pages are) and the same answer, over
// a sheet already filled. Rules the browser would read otherwise in a whole
// text, or refuses, go in one by one.
void TestModeLocal::feuilleEnUnTexteCommeRegleParRegle() {
  using Regles = std::vector<RegleCss>;
  const Regles deja{{".style1", "background:#FFFF00", true, 1},
                    {".style2", "color:#0000FF;font-size:20pt", false, 2}};
  struct Cas {
    const char* nom;
    Regles regles;
    bool dynamique;
    bool reussi;
  };
  const Regles site{
      {".style1", "background:#FFFF00", true, 1},
      {".style3:visited", "background:#00FFFF", false, 2},
      {".style3:active", "background:#00FFFF", false, 2},
      {".style3:link", "background:#00FFFF", false, 2},
      {".style3:hover", "background:#00FFFF", false, 2},
      {".style1",
       "color:#000080;font-family:'Times New Roman', serif;font-weight:bold;font-style:italic;"
       "text-decoration:underline;font-size:14pt",
       false, 3},
      {".style2",
       "color:FF0000;font-family:arial;font-weight:;font-style:normal;text-decoration:none;"
       "font-size:12;background:transparent",
       false, 4},
      {".style3:link",
       ";font-family:verdana;font-size:10pt;color:#008000; font-weight: bold ; font-style: normal;"
       " text-decoration:none",
       false, 5},
      {".style1", "color:#123456;font-family:\"Gill Sans\", Pr\xC3\xA9mier", false, 6},
      {".style2", "color:#FF00FF;\tfont-family:'Nord\xE2\x80\xA8Sud'", false, 7}};
  const Regles refus{{".9x", "color:red", false, 1}, {".style2", "color:#00FF00", false, 2}};
  const std::vector<Cas> cas{
      {"site and link rules, dynamic", site, true, true},
      {"site and link rules, local", site, false, true},
      {"brace in a declaration",
       {{".style1", "color:red}.style2{color:blue", false, 1}, {".style2", "color:#00FF00", false, 2}},
       false,
       true},
      {"refused selector after a background",
       {{".style1", "background:#FFFF00", true, 1},
        {".9x", "color:red", false, 2},
        {".style2:hover", "color:red", false, 2},
        {".style2", "color:#00FF00", false, 3}},
       true,
       true},
      {"refused selector before any background", refus, true, false},
      {"refused selector, local", refus, false, true},
      {"open quote, comment, at-sign, comment opening",
       {{".style1", "font-family:'Arial", false, 1},
        {".style2", "color:red/* x */;font-size:9pt", false, 2},
        {"<!--.style3", "color:red", false, 3},
        {".style3", "color:#00FF00;@x;font-size:8pt", false, 4}},
       false,
       true},
  };

  // The sheets of the program and the computed styles of the page's elements.
  const auto releve = [this] {
    return js(QStringLiteral(R"JS(function() {
      var t = [String(!!window.cassoraFeuille)];
      document.querySelectorAll('style[data-cassora]').forEach(function(s) {
        t.push(s.sheet ? Array.from(s.sheet.cssRules, function(r) { return r.cssText; }).join('\n') : '-');
      });
      ['l_0bf', 'l_1lf', 'l_2af', 'l_3lf'].forEach(function(id) {
        var c = getComputedStyle(document.getElementById(id));
        t.push([id, c.color, c.fontFamily, c.fontSize, c.fontWeight, c.fontStyle,
                c.textDecorationLine, c.backgroundColor].join('|'));
      });
      return t.join('\n');
    })JS")).toString();
  };
  const auto nouvelle_feuille = [this] {
    QVERIFY(js(QStringLiteral(R"JS(function() {
      document.querySelectorAll('style[data-cassora]').forEach(function(s) { s.remove(); });
      window.cassoraFeuille = null;
      return true;
    })JS")).toBool());
    QVERIFY(document_apercu::creer_feuille());
  };
  const QString sans_feuille = releve();

  for (const Cas& c : cas) {
    QString releves[2];
    for (int une_a_une = 0; une_a_une < 2; ++une_a_une) {
      const auto remplacer = une_a_une ? document_apercu::inserer_regles_une_a_une
                                       : document_apercu::remplacer_regles;
      nouvelle_feuille();
      QVERIFY2(remplacer(deja, true), c.nom);
      QVERIFY2(remplacer(c.regles, c.dynamique) == c.reussi, c.nom);
      releves[une_a_une] = releve();
    }
    QVERIFY2(releves[0] != sans_feuille, c.nom);
    if (releves[0] != releves[1]) qWarning().noquote() << releves[0] << "\n----\n" << releves[1];
    QVERIFY2(releves[0] == releves[1], c.nom);
  }

  // Ordinary rules are written as one text.
  nouvelle_feuille();
  QVERIFY(document_apercu::remplacer_regles(site, true));
  QVERIFY(js(QStringLiteral(
                 "function() { return window.cassoraFeuille.ownerNode.textContent.length > 0; }"))
              .toBool());
  QCOMPARE(couleur(QStringLiteral("l_1lf")), QStringLiteral("rgb(255, 0, 0)"));

  // An edit that changes only declarations (a text style and a link state)
  // is made in place, without sending the sheet's text again, and the page
  // shows what the whole new text shows. A new sheet in the same document
  // takes the whole text again, though the rules match the last ones sent.
  Regles modifiees = site;
  modifiees[2].declarations = "background:#123456";
  modifiees[6].declarations = "color:#FF8000;font-size:9pt;background:transparent";
  QVERIFY(document_apercu::remplacer_regles(modifiees, true));
  QVERIFY(js(QStringLiteral("function() { "
                            "return window.cassoraFeuille.ownerNode.textContent.indexOf('FF8000') < 0; }"))
              .toBool());
  QCOMPARE(couleur(QStringLiteral("l_1lf")), QStringLiteral("rgb(255, 128, 0)"));
  const QString en_place = releve();
  nouvelle_feuille();
  QVERIFY(document_apercu::remplacer_regles(modifiees, true));
  QCOMPARE(releve(), en_place);

  // The sheet's text reaches the page as it was, whatever it holds.
  const QString texte = QStringLiteral("a\"b\\c\nd\re\tf\x01g\u2028h\u2029i\")});}catch(e){};//</style>\u00e9");
  QCOMPARE(executer_js_json(m_vue->page(), QStringLiteral("function(t) { return t; }"),
                            QLatin1Char('[') + chaine_json(texte) + QLatin1Char(']'))
               .toString(),
           texte);
}

int main(int argc, char** argv) {
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
  qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication application(argc, argv);
  TestModeLocal test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_mode_local.moc"
