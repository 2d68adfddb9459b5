// Values taken from a site that try to become markup, script or extra CSS,
// through the inspector page writer and the style sheet writer, each read
// back by a browser: the page's FONT elements keep exactly one attribute and
// no handler runs; the sheet keeps its rules and the declarations after the
// value.
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QtTest>

#include "site/core/analyse_programme.h"
#include "site/filtre_apercu.h"
#include "styles/feuille_de_style.h"
#include "styles/style.h"
#include "styles/valeurs_css.h"
#include "views/core/page_inspecteur.h"
#include "views/js_synchrone.h"

using namespace cassora;

namespace {

void ecrire(const QString& chemin, const std::string& texte) {
  QFile f(chemin);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(texte.data(), static_cast<qint64>(texte.size()));
}

// A style of the given family; the colour comes after the family in the
// preview sheet's rule, so it shows whether the value ended its declaration.
ref_style style_de_police(const std::string& police) {
  auto s = std::make_shared<style>();
  s->NOM = ".style1";
  s->VOLUMEOCTETS = 10;
  s->POLICE = police;
  s->T640 = "12pt";
  s->GRAS = "normal";
  s->ITALIQUE = "normal";
  s->SOULIGNE = "none";
  s->COULEUR = "#123456";
  s->COULEUR_BG = "transparent";
  return s;
}

// Reads what the page became; then fires mouse and focus events at every
// element, so that a handler the values made would run.
const QString script_lecture = QStringLiteral(R"JS(function() {
  var r = { attributs: [], faces: [], scripts: document.scripts.length, titre: document.title };
  var fonts = document.getElementsByTagName('font');
  for (var i = 0; i < fonts.length; ++i) {
    r.attributs.push(fonts[i].attributes.length);
    if (fonts[i].hasAttribute('face')) r.faces.push(fonts[i].getAttribute('face'));
  }
  var tous = document.getElementsByTagName('*');
  for (var j = 0; j < tous.length; ++j)
    for (var k of ['mouseover', 'mouseenter', 'click', 'focus', 'mousemove'])
      tous[j].dispatchEvent(new MouseEvent(k, { bubbles: true }));
  r.feuilles = [];
  for (var n = 0; n < document.styleSheets.length; ++n) {
    var f = document.styleSheets[n], regles = [];
    try {
      for (var m = 0; m < f.cssRules.length; ++m) {
        var g = f.cssRules[m];
        regles.push({ selecteur: g.selectorText || '', famille: g.style ? g.style.fontFamily : '',
                      couleur: g.style ? g.style.color : '' });
      }
    } catch (e) { regles = null; }
    r.feuilles.push(regles);
  }
  return r;
})JS");

const QString script_titre = QStringLiteral("function() { return document.title; }");

}  // namespace

class TestValeursHostiles : public QObject {
  Q_OBJECT

  QTemporaryDir m_dossier;
  QWebEngineView* m_vue = nullptr;

  // Loads the page and reads it in the program's script world.
  QVariantMap charger(const QString& nom) {
    QSignalSpy charge(m_vue, &QWebEngineView::loadFinished);
    m_vue->setUrl(QUrl::fromLocalFile(m_dossier.filePath(nom)));
    if (!charge.wait(20000) && charge.isEmpty()) return {};
    return executer_js(m_vue->page(), script_lecture).toMap();
  }

 private slots:
  void initTestCase() {
    QVERIFY(m_dossier.isValid());
    QVERIFY(QDir(m_dossier.path()).mkdir(QStringLiteral("CSScassora")));
    m_vue = new QWebEngineView;
    const QString dossier = m_dossier.path();
    // Page script on, as in the worst view: the values alone must not run.
    auto* page = new QWebEnginePage(creer_profil_filtre([dossier] { return QStringList{dossier}; }, this),
                                    m_vue);
    regler_page_apercu(page);
    m_vue->setPage(page);
    m_vue->resize(600, 400);
    m_vue->show();
  }
  void cleanupTestCase() {
    delete m_vue;
    m_vue = nullptr;
  }

  // The reading above sees a handler that a value would make.
  void la_lecture_voit_un_gestionnaire() {
    ecrire(m_dossier.filePath(QStringLiteral("temoin.htm")),
           "<html><body><font face=x onmouseover=document.title=7//>t</font></body></html>");
    const QVariantMap lu = charger(QStringLiteral("temoin.htm"));
    QCOMPARE(lu.value(QStringLiteral("attributs")).toList().value(0).toInt(), 2);
    QCOMPARE(executer_js(m_vue->page(), script_titre).toString(), QStringLiteral("7"));
  }

  void valeurs_hostiles_data() {
    QTest::addColumn<QByteArray>("police");
    QTest::newRow("guillemet") << QByteArray("a\" onmouseover=\"document.title=7");
    QTest::newRow("apostrophe") << QByteArray("'x' onmouseover='document.title=7'");
    QTest::newRow("tabulation") << QByteArray("x\tonmouseover=document.title=7//");
    QTest::newRow("onmouseover") << QByteArray("arial, x onmouseover=document.title=7//");
    QTest::newRow("balise script") << QByteArray("</font><script>document.title=7</script>");
    QTest::newRow("fin de regle") << QByteArray("a;}body{color:red");
    QTest::newRow("commentaire") << QByteArray("a/*");
    QTest::newRow("fin de bloc style") << QByteArray("a</style><script>document.title=7</script>");
    QTest::newRow("non ascii") << QByteArray("\\005b8b\\004f53");
  }
  void valeurs_hostiles() {
    QFETCH(QByteArray, police);
    const std::string valeur = police.toStdString();
    const QString montre = texte_valeur_css(valeur);

    etat_styles() = EtatStyles{};
    const ref_style s = style_de_police(valeur);
    etat_styles().dico_styles.ajouter_a_la_fin(s->NOM, s);
    ecrire(m_dossier.filePath(QStringLiteral("CSScassora/cassora.css")),
           composer_feuille_de_style(etat_styles(), etat_familles(), FormeFeuille::apercu));
    ContextePageInspecteur ctx;
    ctx.trouver = [s](std::string_view) { return s; };
    ecrire(m_dossier.filePath(QStringLiteral("ca7.htm")), page_style(*s, ctx));
    ecrire(m_dossier.filePath(QStringLiteral("ca7e.htm")), page_element({"style1"}, 1, false, ctx));

    // The style page: two FONT elements (colour, family), one attribute each.
    const QVariantMap lu = charger(QStringLiteral("ca7.htm"));
    QVERIFY(!lu.isEmpty());
    QCOMPARE(lu.value(QStringLiteral("attributs")).toList(), (QVariantList{1, 1}));
    QCOMPARE(lu.value(QStringLiteral("faces")).toList(), QVariantList{montre});
    QCOMPARE(lu.value(QStringLiteral("scripts")).toInt(), 0);
    QCOMPARE(executer_js(m_vue->page(), script_titre).toString(), QString());

    // The sheet: the text rule, the base rule and the two badge rules; the
    // colour after the family is read.
    const QVariantList feuilles = lu.value(QStringLiteral("feuilles")).toList();
    QVERIFY(!feuilles.isEmpty());
    const QVariantList regles = feuilles.first().toList();
    QCOMPARE(regles.size(), 4);
    const QVariantMap regle = regles.first().toMap();
    QCOMPARE(regle.value(QStringLiteral("selecteur")).toString(), QStringLiteral(".style1"));
    QCOMPARE(regle.value(QStringLiteral("couleur")).toString(), QStringLiteral("rgb(18, 52, 86)"));
    if (montre == QString::fromUtf8("\xE5\xAE\x8B\xE4\xBD\x93"))
      QVERIFY(regle.value(QStringLiteral("famille")).toString().contains(montre));

    // The element page: its style block holds one rule, whatever the value.
    const QVariantMap element = charger(QStringLiteral("ca7e.htm"));
    QVERIFY(!element.isEmpty());
    QCOMPARE(element.value(QStringLiteral("scripts")).toInt(), 0);
    QCOMPARE(element.value(QStringLiteral("faces")).toList(), QVariantList{montre});
    const QVariantList blocs = element.value(QStringLiteral("feuilles")).toList();
    QCOMPARE(blocs.size(), 3);  // the sheet, the page's own block, the style block
    const QVariantList bloc = blocs.last().toList();
    QCOMPARE(bloc.size(), 1);
    QCOMPARE(bloc.first().toMap().value(QStringLiteral("selecteur")).toString(),
             QStringLiteral(".style1"));
    QCOMPARE(executer_js(m_vue->page(), script_titre).toString(), QString());
  }
};

int main(int argc, char** argv) {
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication application(argc, argv);
  TestValeursHostiles test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_valeurs_hostiles.moc"
