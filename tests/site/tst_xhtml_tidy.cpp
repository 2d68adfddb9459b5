// The XHTML save through the Tidy worker, read back in the browser engine:
//  - escaped text in the values Tidy's clean-up moves into a style block of
//    the head (style on every element kind, bgcolor, a font's face) never
//    becomes markup: no script or handler of the page runs that did not run
//    in the original;
//  - pages in every charset keep their characters: text, script, style
//    block, attribute and font name read the same as in the original (the
//    original read as browsers read it: windows-1252 for latin-1 and
//    undeclared pages), character references come out as the page meant
//    them, and a link to a page with a non-ASCII name still finds it.
#include <iconv.h>

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <map>

#include "app/core/preferences.h"
#include "engine/services_moteur.h"
#include "site/core/analyse_programme.h"
#include "site/core/pages.h"
#include "site/core/sauvegarde_site.h"
#include "site/core/traitement_site.h"

using namespace cassora;
namespace fs = std::filesystem;

namespace {

QVariant evaluer(QWebEnginePage& page, const QString& script) {
  QVariant resultat;
  bool recu = false;
  page.runJavaScript(script, [&](const QVariant& v) {
    resultat = v;
    recu = true;
  });
  QElapsedTimer attente;
  attente.start();
  while (!recu && attente.elapsed() < 30000) QTest::qWait(20);
  return resultat;
}

// The UTF-8 text in `charset`; empty when it can't be.
std::string encoder(const std::string& utf8, const char* charset) {
  iconv_t cd = ::iconv_open(charset, "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return {};
  std::string sortie(utf8.size() * 4 + 16, '\0');
  char* entree = const_cast<char*>(utf8.data());
  std::size_t reste = utf8.size();
  char* ecriture = sortie.data();
  std::size_t place = sortie.size();
  const std::size_t r = ::iconv(cd, &entree, &reste, &ecriture, &place);
  ::iconv_close(cd);
  if (r == static_cast<std::size_t>(-1)) return {};
  sortie.resize(sortie.size() - place);
  return sortie;
}

void ecrire(const fs::path& chemin, const std::string& texte) {
  fs::create_directories(chemin.parent_path());
  std::ofstream(chemin, std::ios::binary) << texte;
}

std::string lire(const fs::path& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Processes the site folder and saves it with XHTML on; the output folder.
fs::path sauver_xhtml(const fs::path& racine, QString& message) {
  installer_services_moteur();
  fs::create_directories(racine / "tempcassora" / "CSScassora");
  etat_projet().dossier_site = (racine / "site").string() + "/";
  etat_projet().dossier_travail = (racine / "tempcassora").string();
  etat_projet().convertir_xhtml = true;
  if (!copier_et_analyser_site()) {
    message = QStringLiteral("the processing failed");
    return {};
  }
  OptionsSauvegarde options;
  options.dossier_sortie = (racine / "sortie").string();
  options.dossier_travail = etat_projet().dossier_travail;
  options.dossier_site = (racine / "site").string();
  options.convertir_xhtml = true;
  options.lien_badge_autorise = false;
  options.chemin_tidy = QStringLiteral(CASSORA_POSTE_TIDY);
  const ResultatSauvegarde resultat = enregistrer_site(options);
  message = resultat.message;
  return resultat.reussi ? racine / "sortie" : fs::path();
}

// Loads the file (with `charset`: its bytes as that charset, the way a
// browser reads a page without a declaration; else as the engine reads the
// file) with scripts on; false when it does not load.
bool charger(QWebEnginePage& page, const fs::path& fichier, const QString& charset = {}) {
  QSignalSpy fini(&page, &QWebEnginePage::loadFinished);
  const QUrl url = QUrl::fromLocalFile(QString::fromStdString(fichier.string()));
  if (charset.isEmpty()) {
    page.load(url);
  } else {
    const std::string octets = lire(fichier);
    page.setContent(QByteArray(octets.data(), static_cast<qsizetype>(octets.size())),
                    QStringLiteral("text/html;charset=") + charset, url);
  }
  return fini.wait(30000) && fini.first().first().toBool();
}

// A value with `<`, `>` and quotes as a page writes them in an attribute.
const char* const charge = "&lt;/style&gt;&lt;script&gt;window.pirate=(window.pirate||0)+1"
                           "&lt;/script&gt;&lt;img src=x onerror=&quot;window.pirate="
                           "(window.pirate||0)+1&quot;&gt;";
const char* const charge_numerique = "&#60;/style&#62;&#x3C;script&#x3e;window.pirate="
                                     "(window.pirate||0)+1&#60;/script&#62;";

// What the page shows and runs, read in the engine: text, script value,
// style block's generated content, attribute, font, link target.
const QString extraction = QStringLiteral(R"JS(
(function() {
  function plat(s) { return (s || '').replace(/[ \t\n\r\f]+/g, ' ').trim(); }
  var titre = document.querySelector('[title]');
  var police = document.getElementById('f');
  var q = document.getElementById('q');
  var lien = document.querySelector('a[href]');
  return JSON.stringify({
    texte: plat(document.body.innerText),
    script: String(window.msg),
    style: q ? getComputedStyle(q, '::before').content : '',
    titre: titre ? titre.getAttribute('title') : '',
    police: police ? getComputedStyle(police).fontFamily : '',
    lien: lien ? decodeURIComponent(lien.pathname.split('/').pop()) : ''
  });
})()
)JS");

struct CasCaracteres {
  const char* nom;
  const char* fichier;
  const char* declare;   // the charset the page declares; nullptr: none
  const char* charset;   // the charset of its bytes (iconv's name)
  const char* lu;        // the charset a browser reads it in
  bool bom;              // a UTF-8 byte-order mark first
  const char* texte;     // UTF-8: the text of the page, with its references
  const char* lien;      // UTF-8: the page the link leads to
  const char* police;    // UTF-8: a font name
};

std::string page_caracteres(const CasCaracteres& c) {
  std::string meta;
  if (c.declare != nullptr)
    meta = std::string("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=") +
           c.declare + "\">";
  std::string page = std::string("<html><head>") + meta + "<title>T</title>\n" +
                     "<style>#q:before { content: \"" + c.texte + "\"; }</style>\n" +
                     "<script>var msg = \"" + c.texte + "\";</script>\n</head>\n<body>\n" +
                     "<p title=\"" + c.texte + "\">" + c.texte + " &nbsp;&copy;&eacute;&euro;" +
                     "&#8220;n&#8221; 5&#x20AC; &#8212; &#x4E2D; &rarr; &alpha;</p>\n<p id=\"q\">q</p>\n" +
                     "<p><font id=\"f\" face=\"" + c.police + "\">f</font></p>\n" +
                     "<p><a href=\"" + c.lien + "\">lien</a></p>\n</body></html>\n";
  std::string octets = encoder(page, c.charset);
  if (c.bom) octets.insert(0, "\xEF\xBB\xBF");
  return octets;
}

}  // namespace

class TestXhtmlTidy : public QObject {
  Q_OBJECT

 private slots:
  void escapedStyleValuesNeverRunAfterTheXhtmlSave() {
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const fs::path racine(temp.path().toStdString());
    const std::string c = charge, n = charge_numerique;
    const std::string page =
        "<html><head><title>t</title><script>window.legitime=(window.legitime||0)+1;</script>"
        "</head><body>\n"
        "<p>a <span style=\"color: red; font-family: &quot;" + c + "&quot;\">span</span></p>\n"
        "<center style=\"color: blue; font-family: '" + c + "'\">center</center>\n"
        "<div style=\"font-family: &quot;" + n + "&quot;\">div</div>\n"
        "<table><tr><td style=\"color: green; font-family: &quot;" + c + "&quot;\">td</td>"
        "<td bgcolor=\"" + c + "\">bg</td><td bgcolor=" + n + ">bg2</td></tr></table>\n"
        "<p><u style=\"font-family: &quot;" + c + "&quot;\">u</u> "
        "<s style=\"font-family: &quot;" + c + "&quot;\">s</s> "
        "<font face=\"" + c + "\" color=\"" + n + "\">font</font></p>\n"
        // Raw text that Tidy would end early: it stays text.
        "<style type=\"text/css\"></b><script>window.pirate=(window.pirate||0)+1</script></style>\n"
        "<style></div><script>window.pirate=(window.pirate||0)+1</script></style>\n"
        "<style></p><img src=x onerror=\"window.pirate=(window.pirate||0)+1\"></style>\n"
        "<style>p{color:red} </textarea><script>window.pirate=(window.pirate||0)+1</script></style>\n"
        "<script>var s = '</b><script>window.pirate=1<\\/script>';</script>\n"
        // References a page read as raw bytes would have made markup.
        "<p>&#x263C;script&#x263E;window.pirate=(window.pirate||0)+1&#x263C;/script&#x263E; "
        "&#9788;img src=x onerror=window.pirate=(window.pirate||0)+1&#9790;</p>\n"
        "</body></html>\n";
    // The same page under labels that once sent it to Tidy as raw bytes.
    const char* const labels[] = {"", "x-user-defined", "utf-16", "gb2312"};
    std::vector<std::string> noms;
    for (const char* label : labels) {
      std::string page_label = page;
      if (*label)
        page_label.insert(6, std::string("<head><meta http-equiv=\"Content-Type\" "
                                         "content=\"text/html; charset=") + label + "\"></head>");
      noms.push_back(std::string("index") + label + ".htm");
      ecrire(racine / "site" / noms.back(), page_label);
    }
    QString message;
    const fs::path sortie = sauver_xhtml(racine, message);
    QVERIFY2(!sortie.empty(), qPrintable(message));
    const std::string sauvee = lire(sortie / "index.htm");
    QVERIFY2(sauvee.find("XHTML 1.0 Transitional") != std::string::npos, sauvee.c_str());

    std::vector<fs::path> fichiers;
    for (const std::string& nom : noms) {
      fichiers.push_back(racine / "site" / nom);
      fichiers.push_back(sortie / nom);
    }
    for (const fs::path& fichier : fichiers) {
      QWebEnginePage vue;
      vue.settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
      QVERIFY(charger(vue, fichier));
      QTest::qWait(300);  // an image's error handler runs after the load
      QVERIFY2(evaluer(vue, QStringLiteral("window.legitime || 0")).toInt() == 1, fichier.c_str());
      QVERIFY2(evaluer(vue, QStringLiteral("window.pirate || 0")).toInt() == 0,
               fichier.c_str());
      QVERIFY(evaluer(vue, QStringLiteral("document.body.innerText")).toString().contains(
          QStringLiteral("bg2")));
    }
  }

  void everyCharsetKeepsItsCharactersThroughTheXhtmlSave() {
    // Windows-1252 characters (0x80-0x9F) beside Latin-1 ones.
    const char* const occidental = "Caf\xC3\xA9 \xE2\x80\x9Cq\xE2\x80\x9D \xE2\x80\x94 Don\xE2\x80\x99t "
                                   "pay 5\xE2\x82\xAC \xE2\x80\xA6 \xE2\x84\xA2 \xC5\x92";
    const char* const chinois = "\xE4\xB8\xAD\xE6\x96\x87\xE7\xBD\x91\xE9\xA1\xB5 \xE6\xB5\x8B\xE8\xAF\x95";
    const char* const japonais = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE3\x83\x9A\xE3\x83\xBC\xE3\x82\xB8";
    const char* const chinois_trad = "\xE4\xB8\xAD\xE6\x96\x87\xE7\xB6\xB2\xE9\xA0\x81 \xE6\xB8\xAC\xE8\xA9\xA6";
    const char* const coreen = "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4 \xED\x8E\x98\xEC\x9D\xB4\xEC\xA7\x80";
    const char* const russe = "\xD1\x80\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9 \xD1\x82\xD0\xB5\xD0\xBA\xD1\x81\xD1\x82";
    const char* const polonais = "\xC5\xBC\xC3\xB3\xC5\x82w \xC5\x9Bwi\xC4\x99ty";
    const char* const police_occidentale = "\xC5\x92uvre Caf\xC3\xA9\xE2\x84\xA2 Sans\xE2\x80\x93Titre";
    const CasCaracteres cas[] = {
        {"undeclared", "sans.htm", nullptr, "WINDOWS-1252", "windows-1252", false, occidental,
         "caf\xC3\xA9.htm", police_occidentale},
        {"iso-8859-1", "iso.htm", "iso-8859-1", "WINDOWS-1252", "windows-1252", false, occidental,
         "caf\xC3\xA9.htm", police_occidentale},
        {"windows-1252", "w1252.htm", "windows-1252", "WINDOWS-1252", "windows-1252", false,
         occidental, "caf\xC3\xA9.htm", police_occidentale},
        {"utf-8", "utf8.htm", "utf-8", "UTF-8", "utf-8", false, occidental, "caf\xC3\xA9.htm", police_occidentale},
        {"utf-8 with a BOM", "bom.htm", nullptr, "UTF-8", "utf-8", true, chinois,
         "\xE4\xB8\xAD\xE6\x96\x87\xE9\xA1\xB5.htm", chinois},
        {"gb2312", "gb.htm", "gb2312", "GBK", "gbk", false, chinois,
         "\xE4\xB8\xAD\xE6\x96\x87\xE9\xA1\xB5.htm", chinois},
        {"shift_jis", "sjis.htm", "shift_jis", "CP932", "shift_jis", false, japonais,
         "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.htm", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"},
        {"big5", "big5.htm", "big5", "BIG5-HKSCS", "big5", false, chinois_trad,
         "\xE4\xB8\xAD\xE6\x96\x87\xE9\xA0\x81.htm", chinois_trad},
        // GB18030 bytes (the euro sign as GB18030 writes it) under a gb2312
        // label.
        {"gb18030 under gb2312", "gb18030.htm", "gb2312", "GB18030", "gb18030", false,
         "\xE4\xB8\xAD\xE6\x96\x87 \xE2\x82\xAC",
         "\xE4\xB8\xAD\xE6\x96\x87\xE9\xA1\xB5.htm", chinois},
        {"euc-jp", "eucjp.htm", "euc-jp", "EUC-JP", "euc-jp", false, japonais,
         "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.htm", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"},
        {"euc-kr", "euckr.htm", "euc-kr", "CP949", "euc-kr", false, coreen,
         "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4.htm", coreen},
        {"koi8-r", "koi8.htm", "koi8-r", "KOI8-R", "koi8-r", false, russe,
         "\xD1\x80\xD1\x83\xD1\x81.htm", russe},
        {"windows-1251", "w1251.htm", "windows-1251", "CP1251", "windows-1251", false, russe,
         "\xD1\x80\xD1\x83\xD1\x81.htm", russe},
        {"iso-8859-2", "iso2.htm", "iso-8859-2", "ISO-8859-2", "iso-8859-2", false, polonais,
         "\xC5\xBC\xC3\xB3\xC5\x82w.htm", polonais},
        // Labels read as UTF-8 and as windows-1252, on ASCII bytes.
        {"utf-16 label", "utf16.htm", "utf-16", "UTF-8", "utf-8", false, "abc", "abc.htm", "Arial"},
        {"utf-7 label", "utf7.htm", "utf-7", "WINDOWS-1252", "windows-1252", false, "abc",
         "abc.htm", "Arial"},
    };
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const fs::path racine(temp.path().toStdString());
    for (const CasCaracteres& c : cas) {
      const std::string octets = page_caracteres(c);
      QVERIFY2(!octets.empty(), c.nom);
      ecrire(racine / "site" / c.fichier, octets);
      ecrire(racine / "site" / fs::u8path(c.lien),
             "<html><head><title>cible</title></head><body><p>cible</p></body></html>");
    }
    QString message;
    const fs::path sortie = sauver_xhtml(racine, message);
    QVERIFY2(!sortie.empty(), qPrintable(message));

    for (const CasCaracteres& c : cas) {
      QWebEnginePage originale, sauvee;
      QVERIFY(charger(originale, racine / "site" / c.fichier, QString::fromLatin1(c.lu)));
      QVERIFY(charger(sauvee, sortie / c.fichier));
      const QJsonObject avant =
          QJsonDocument::fromJson(evaluer(originale, extraction).toString().toUtf8()).object();
      const QJsonObject apres =
          QJsonDocument::fromJson(evaluer(sauvee, extraction).toString().toUtf8()).object();
      QVERIFY2(!avant.isEmpty() && !apres.isEmpty(), c.nom);
      const QString texte = QString::fromUtf8(c.texte);
      // The original reads as the table says; the saved page reads the same.
      QCOMPARE(avant.value(QStringLiteral("script")).toString(), texte);
      QVERIFY2(avant.value(QStringLiteral("texte")).toString().contains(
                   texte + QStringLiteral(" \u00A0\u00A9\u00E9\u20AC\u201Cn\u201D 5\u20AC "
                                          "\u2014 \u4E2D \u2192 \u03B1")),
               qPrintable(avant.value(QStringLiteral("texte")).toString()));
      // Font names match whatever their case; the save may fold it.
      const QString police_avant = avant.value(QStringLiteral("police")).toString();
      QVERIFY2(police_avant.contains(QString::fromUtf8(c.police)), qPrintable(police_avant));
      QVERIFY2(apres.value(QStringLiteral("police")).toString().compare(police_avant,
                                                                       Qt::CaseInsensitive) == 0,
               qPrintable(apres.value(QStringLiteral("police")).toString()));
      for (const QString& cle : avant.keys())
        QVERIFY2(cle == QStringLiteral("police") || avant.value(cle) == apres.value(cle),
                 qPrintable(QStringLiteral("%1, %2: %3 became %4")
                                .arg(QString::fromLatin1(c.nom), cle,
                                     avant.value(cle).toString(), apres.value(cle).toString())));
      QCOMPARE(apres.value(QStringLiteral("lien")).toString(), QString::fromUtf8(c.lien));
    }
    // Every saved page is well-formed XML (HTML's named entities aside).
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (xmllint.isEmpty()) QSKIP("xmllint is not installed");
    for (const CasCaracteres& c : cas) {
      QProcess lint;
      lint.start(xmllint, {QStringLiteral("--noout"), QString::fromStdString((sortie / c.fichier).string())});
      QVERIFY(lint.waitForFinished(30000));
      const QStringList erreurs = QString::fromUtf8(lint.readAllStandardError())
                                      .split(QLatin1Char('\n'))
                                      .filter(QStringLiteral("error"));
      for (const QString& erreur : erreurs)
        QVERIFY2(erreur.contains(QStringLiteral("Entity '")), qPrintable(erreur));
    }
  }
};

int main(int argc, char** argv) {
  // The browser engine refuses its sandbox to the super-user, and tests run
  // without a GPU.
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication application(argc, argv);
  TestXhtmlTidy test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_xhtml_tidy.moc"
