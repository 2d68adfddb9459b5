// The saved site renders as the original: every fixture site under
// tests/data/sites is analysed and saved (plain HTML, no badge), then each
// original page and its saved page are loaded in the browser engine and,
// for every run of text in document order, the text and the computed style
// that shows it are compared: colour, background colour and background
// image of the nearest ancestor that has one, font family, size, weight and style, and the decoration
// lines of the element and its ancestors.
//
// Runs are made of neighbouring text nodes of one same style: the save joins
// and splits spans, which changes the text nodes but not what is seen.
// Blank text nodes join the run before them and blanks are collapsed as the
// browser collapses them.
//
// A table of link cases is saved the same way, one page per case, and each
// link is compared by the style it shows: the colour, weight and style of
// every text in it, or of the link itself when it has no text of its own
// (an image link: its frame and alt text take the link's colour).
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QtTest>
#include <filesystem>
#include <span>

#include "app/core/preferences.h"
#include "engine/etat_moteur_neuf.h"
#include "engine/balayage.h"
#include "engine/fenetres_moteur.h"
#include "engine/format.h"
#include "engine/passe_page.h"
#include "engine/services_moteur.h"
#include "engine/texte_runs.h"
#include "site/core/analyse_programme.h"
#include "site/core/pages.h"
#include "site/core/sauvegarde_site.h"
#include "site/core/scan_site.h"
#include "site/core/traitement_site.h"
#include "styles/familles.h"
#include "styles/style.h"

using namespace cassora;

namespace {

// Collects, for every text node of the page in document order,
// its text and the computed style of its parent element, as JSON; and for
// every image with an alt text, that text and the image's style.
const char* const script_styles = R"JS(
(function () {
  const racine = document.body || document.documentElement;
  const ignorees = new Set(['SCRIPT', 'STYLE', 'TITLE', 'NOSCRIPT', 'NOFRAMES']);
  const fond = (e) => {
    for (; e; e = e.parentElement) {
      const c = getComputedStyle(e).backgroundColor;
      if (c !== 'transparent' && c !== 'rgba(0, 0, 0, 0)') return c;
    }
    return 'transparent';
  };
  // The background image of the nearest ancestor that has one, its address
  // relative to the page's folder.
  const dossier = location.href.replace(/[^/]*$/, '');
  const image = (e) => {
    for (; e; e = e.parentElement) {
      const i = getComputedStyle(e).backgroundImage;
      if (i && i !== 'none') return i.split(dossier).join('');
    }
    return 'none';
  };
  const decorations = (e) => {
    const lignes = new Set();
    for (; e; e = e.parentElement)
      for (const l of getComputedStyle(e).textDecorationLine.split(' '))
        if (l && l !== 'none') lignes.add(l);
    return Array.from(lignes).sort().join(' ') || 'none';
  };
  const resultat = [];
  if (!racine) return JSON.stringify(resultat);
  // An image's alt text counts as a text of the image's own style: it is
  // what shows while the image is missing.
  const parcours = document.createTreeWalker(racine, NodeFilter.SHOW_TEXT | NodeFilter.SHOW_ELEMENT);
  for (let n = parcours.nextNode(); n; n = parcours.nextNode()) {
    const image_alt = n.nodeType === Node.ELEMENT_NODE;
    if (image_alt && !(n.tagName === 'IMG' && n.getAttribute('alt'))) continue;
    const e = image_alt ? n : n.parentElement;
    if (!e || ignorees.has(e.tagName)) continue;
    const s = getComputedStyle(e);
    resultat.push({
      texte: image_alt ? '[' + n.getAttribute('alt') + ']' : n.data,
      style: {
        'color': s.color,
        'background-color': fond(e),
        'background-image': image(e),
        'font-family': s.fontFamily,
        'font-size': s.fontSize,
        'font-weight': s.fontWeight,
        'font-style': s.fontStyle,
        'text-decoration-line': decorations(e),
        'white-space': s.whiteSpace
      }
    });
  }
  return JSON.stringify(resultat);
})()
)JS";

// For every link of the page in document order: the colour, weight and
// style of each of its texts, or of the link itself when it has none.
const char* const script_liens = R"JS(
(function () {
  const resultat = [];
  const decrire = (texte, e) => {
    const s = getComputedStyle(e);
    resultat.push(texte + ': ' + s.color + ' ' + s.fontWeight + ' ' + s.fontStyle);
  };
  for (const lien of document.querySelectorAll('a[href]')) {
    const parcours = document.createTreeWalker(lien, NodeFilter.SHOW_TEXT);
    let avec_texte = false;
    for (let n = parcours.nextNode(); n; n = parcours.nextNode()) {
      if (!n.data.trim()) continue;
      decrire(n.data.trim(), n.parentElement);
      avec_texte = true;
    }
    if (!avec_texte) decrire('(' + lien.getAttribute('href') + ')', lien);
  }
  return JSON.stringify(resultat);
})()
)JS";

// A link case: a page of its own (title, head and body filled in), with
// the site's style sheet "feuille.css" when the case gives one.
struct CasLien {
  const char* nom;
  const char* tete;  // inside head, after the title
  const char* corps;  // the body element
  const char* feuille = "";
};
const CasLien cas_liens[] = {
    {"bold_around", "", "<body><p><b>Tools .. <a href=\"b.htm\">Next</a></b></p></body>"},
    {"italic_around", "", "<body><p>A <i><a href=\"b.htm\">y</a></i> z</p></body>"},
    {"italic_paragraph_class", "<style type=\"text/css\">.note {font-style: italic}</style>",
     "<body><p class=\"note\">Une note et <a href=\"b.htm\">un lien</a> puis la fin.</p></body>"},
    {"bold_heading", "", "<body><h2>Titre <a href=\"b.htm\">suite</a></h2><p>x</p></body>"},
    {"link_rule_weight", "<style type=\"text/css\">a {font-weight: normal}</style>",
     "<body><p><b>Gras <a href=\"b.htm\">pas gras</a></b></p></body>"},
    {"font_colour_inside", "",
     "<body><p>Voir <a href=\"b.htm\"><font color=\"#CC0000\">rouge</font></a>.</p></body>"},
    {"font_colour_later_run", "",
     "<body><p><a href=\"b.htm\">Un <font color=\"#CC0000\">rouge</font></a>.</p></body>"},
    {"font_colour_first_run_only", "",
     "<body><p><a href=\"b.htm\"><font color=\"#CC0000\">rouge</font> puis bleu</a>.</p></body>"},
    {"text_elements_inside", "",
     "<body><p>Voir <a href=\"b.htm\"><strong>fort</strong></a>, <a href=\"c.htm\">lien <em>"
     "penche</em> fin</a> et <a href=\"d.htm\"><code>code</code> <small>petit</small></a>.</p>"
     "</body>"},
    {"font_colour_around", "",
     "<body><p><font color=\"#CC0000\">Voir <a href=\"b.htm\">bleu</a></font></p></body>"},
    {"image_link_body_colours", "",
     "<body link=\"#CC0000\" vlink=\"#CC0000\" alink=\"#00CC00\"><p>Texte <a "
     "href=\"b.htm\">lien</a> <a href=\"c.htm\"><img src=\"absente.gif\" alt=\"image\" "
     "border=\"1\"></a></p></body>"},
    {"image_link_sheet_colour",
     "<link rel=\"stylesheet\" type=\"text/css\" href=\"feuille.css\">",
     "<body><p>Texte <a href=\"b.htm\">lien</a> <a href=\"c.htm\"><img src=\"absente.gif\" "
     "alt=\"image\" border=\"1\"></a></p></body>",
     "a { color: #660066 }\na:hover { color: #FF0000; text-decoration: none }\n"},
};

// A page of CSS reading cases: saved with the other pages of its table as
// one more site, whose pages are compared run by run like the fixture
// sites'. Each page holds plenty of plain text, so that the main style,
// which becomes the body rule, is plain.
struct CasCss {
  const char* nom;
  const char* tete;   // inside head, after the title
  const char* corps;  // inside body, before the plain text
};
const CasCss cas_css[] = {
    // Word's entity-quoted families around a family the span sets.
    {"word_entities", "",
     "<p class=MsoNormal><span style=\"font-size:12.0pt;font-family:Arial; "
     "mso-fareast-font-family:&quot;Times New Roman&quot;;mso-bidi-font-family:&quot;Times New "
     "Roman&quot;;mso-ansi-language:EN-GB\">Word text in Arial</span></p>\n"
     "<p>An unedited paragraph in Times</p>\n"
     "<p><span style=\"font-family:&quot;Courier New&quot;;mso-bidi-font-family:&quot;Times New "
     "Roman&quot;\">Courier through entities</span> then Times</p>"},
    // Image paths in style attributes keep their case.
    {"url_case", "",
     "<p style=\"background-image: url(Images/Back.GIF); color: red\">Red on the image</p>\n"
     "<table><tr><td style=\"background: url('Images/Back.GIF'); color: blue\">Cell</td></tr>"
     "</table>\n<div style=\"background:url(&quot;Images/Back.GIF&quot;) repeat-x; font-weight: "
     "bold\">Bold block</div>"},
    {"comment_in_selector", "<style type=\"text/css\">.note /* c */ { color: #999999 }</style>",
     "<p class=\"note\">A grey note with <b>bold words</b> and <i>slanted ones</i></p>"},
    {"invalid_selector_list",
     "<style type=\"text/css\">.a, .b, {color: red; font-weight: bold}</style>",
     "<p class=\"a\">Not red</p><p class=\"b\">Not bold</p>"},
    {"rgb_colours",
     "<style type=\"text/css\">.c { color: rgb(0, 102, 51) } a:link { color: rgb(153,0,153) }"
     "</style>",
     "<p><span style=\"color: rgb(204,0,0)\">Red</span> <span style=\"color:rgb(100%, 50%, "
     "0%)\">Orange</span> <span style=\"color: rgb(300, -5, 20)\">Clamped</span> <span "
     "class=\"c\">Green</span> <a href=\"texte.htm\">Purple link</a></p>"},
    {"class_background_second_rule",
     "<style type=\"text/css\">.box{color:white;font-weight:bold} .box{background:#00659C}"
     "</style>",
     "<table><tr><td class=\"box\">White on blue</td></tr></table>"},
    {"quoted_family_single_quotes", "",
     "<p><font face=\"Georgia\"><span style='font-family:\"Courier New\"'>Courier</span> "
     "Georgia</font></p>"},
    {"shift_jis_family",
     "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=shift_jis\">",
     "<p><span style=\"font-family:'\x82l\x82r \x82o\x83S\x83V\x83" "b\x83N'\">Gothic</span> "
     "<font face=\"\x82l\x82r \x82o\x83S\x83V\x83" "b\x83N\">Gothic face</font></p>"},
    {"big5_family", "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=big5\">",
     "<p><span style=\"font-family:\xB7L\xB3n\xA5\xBF\xB6\xC2\xC5\xE9\">JhengHei</span> "
     "<font face=\"\xB7L\xB3n\xA5\xBF\xB6\xC2\xC5\xE9\">JhengHei face</font></p>"},
};

// One run of text and the style it is shown with.
struct Passage {
  QString texte;
  QJsonObject style;
};

// A font list written differently but naming the same fonts (case, quotes,
// blanks after commas) is the same font list.
QString famille_normale(QString famille) {
  famille = famille.toLower().remove(QLatin1Char('"')).remove(QLatin1Char('\''));
  QStringList noms = famille.split(QLatin1Char(','));
  for (QString& nom : noms) nom = nom.trimmed();
  return noms.join(QLatin1Char(','));
}

// Neighbouring text nodes of one style joined into runs, blanks collapsed.
QList<Passage> passages(const QJsonArray& noeuds) {
  QList<Passage> resultat;
  for (const QJsonValue& valeur : noeuds) {
    const QJsonObject noeud = valeur.toObject();
    QJsonObject style = noeud.value(QLatin1String("style")).toObject();
    style[QLatin1String("font-family")] =
        famille_normale(style.value(QLatin1String("font-family")).toString());
    const QString texte = noeud.value(QLatin1String("texte")).toString();
    // A blank node only separates words: it joins the run before it.
    const bool blanc = texte.trimmed().isEmpty();
    if (blanc && resultat.isEmpty()) continue;
    if (blanc || (!resultat.isEmpty() && resultat.last().style == style))
      resultat.last().texte += texte;
    else
      resultat.append({texte, style});
  }
  for (Passage& p : resultat) p.texte = p.texte.simplified();
  return resultat;
}

// Differences the save is known to make today: (page, property) checks
// expected to fail, with the reason.
struct DefautConnu {
  const char* ligne;
  const char* propriete;
  const char* raison;
};
const DefautConnu defauts_connus[] = {
    {"rendu/index.htm", "font-size",
     "<font size=2> saved as 9pt (12px, 13px before), size=4 as 15pt (20px, 18px before)"},
    {"rendu/sub/suite.htm", "font-size", "<font size=5> saved as 20pt (26.67px, 24px before)"},
    {"simple/sub/liens.htm", "color",
     "links with no colour saved as #0000FF; the browser's default link colour is #0000EE"},
    {"moteur/monospace_elements.htm", "font-size",
     "the browser shows its generic monospace at 13px; the saved class states the text's size "
     "(16px)"},
    {"parcours/index.htm", "color", "links with no colour saved as #0000FF (#0000EE before)"},
    {"parcours/suite.htm", "color", "links with no colour saved as #0000FF (#0000EE before)"},
    {"parcours_local/index.htm", "color", "links with no colour saved as #0000FF (#0000EE before)"},
    {"parcours_local/suite.htm", "color", "links with no colour saved as #0000FF (#0000EE before)"},
};

// A one-line page of the tables at the end of the file.
struct CasPageCourte;

// The engine's whole state set back to what a fresh program holds.
void vider_moteur() {
  test::vider_etat_moteur();
  services_page() = services_page_par_defaut();
}

}  // namespace

class TestRenduIdentique : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void cleanupTestCase();
  void savedPageRendersAsTheOriginal_data();
  void savedPageRendersAsTheOriginal();
  void linkShowsAsInTheOriginal_data();
  void linkShowsAsInTheOriginal();
  void xhtmlPageShowsAsTheOriginal_data();
  void xhtmlPageShowsAsTheOriginal();

 private:
  // Writes and saves the site of whole-page cases (see the end of the
  // file) and adds it to m_sites.
  void enregistrer_site_pages_entieres();
  // Analyses the site folder and saves it (plain HTML, no badge) into the
  // temporary folder; answers the saved folder, empty on a failure.
  QString enregistrer(const QString& nom, const QString& dossier_site, bool xhtml = false);
  // Loads a page and answers what the script gives back; false when it did
  // not load or the script did not answer.
  bool executer_script(const QString& fichier, const char* script, QString& json);
  // Loads a page and returns its runs; false when it did not load.
  bool lire_passages(const QString& fichier, QList<Passage>& resultat);
  // Writes a table of one-line pages (see below), saves them as one more
  // site under the given name and adds it to the sites compared.
  void enregistrer_pages_courtes(const QString& nom, std::span<const CasPageCourte> cas);
  // The two tables of one-line pages: formatting that ends with its cell,
  // its table or its element, and faults of the reading of real pages.
  void enregistrer_tables_pages_courtes();
  // Writes the pages of the XHTML cases, saves them with XHTML on, and
  // writes the originals in the XHTML page's standards mode beside.
  void enregistrer_cas_xhtml();
  // (original in standards mode, saved page) of every XHTML case.
  QString m_xhtml_original, m_xhtml_enregistre;

  QTemporaryDir m_temporaire;
  // (site name, original folder, saved folder) of every fixture site.
  struct SiteEnregistre {
    QString nom, original, enregistre;
  };
  QList<SiteEnregistre> m_sites;
  // The link cases: the site written from the table, and where it was saved.
  QString m_liens_original, m_liens_enregistre;
};

QString TestRenduIdentique::enregistrer(const QString& nom, const QString& dossier_site,
                                        bool xhtml) {
  vider_moteur();
  installer_services_moteur();
  const QString travail =
      m_temporaire.path() + QLatin1Char('/') + nom + QStringLiteral("/tempcassora");
  const QString sortie = m_temporaire.path() + QLatin1Char('/') + nom + QStringLiteral("/sortie");
  if (!QDir().mkpath(travail + QStringLiteral("/CSScassora"))) return {};
  etat_projet().dossier_site = dossier_site.toStdString() + "/";
  etat_projet().dossier_travail = travail.toStdString();
  etat_projet().convertir_xhtml = xhtml;
  if (!copier_et_analyser_site()) {
    qWarning("analysis of %s failed", qPrintable(nom));
    return {};
  }
  OptionsSauvegarde options;
  options.dossier_sortie = sortie.toStdString();
  options.dossier_travail = travail.toStdString();
  options.dossier_site = dossier_site.toStdString();
  options.lien_badge_autorise = false;
  options.convertir_xhtml = xhtml;
  options.chemin_tidy = QStringLiteral(CASSORA_POSTE_TIDY);
  const ResultatSauvegarde resultat = enregistrer_site(options);
  if (!resultat.reussi) {
    qWarning("%s: %s", qPrintable(nom), qPrintable(resultat.message));
    return {};
  }
  return sortie;
}

void TestRenduIdentique::initTestCase() {
  QVERIFY(m_temporaire.isValid());
  const QString donnees = qEnvironmentVariable("CASSORA_TEST_DATA");
  QVERIFY2(!donnees.isEmpty(), "CASSORA_TEST_DATA is not set");
  const QDir sites(donnees + QStringLiteral("/sites"));
  const QStringList noms = sites.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
  QVERIFY(!noms.isEmpty());
  for (const QString& nom : noms) {
    const QString sortie = enregistrer(nom, sites.filePath(nom));
    QVERIFY2(!sortie.isEmpty(), qPrintable(nom));
    m_sites.append({nom, sites.filePath(nom), sortie});
  }

  m_liens_original = m_temporaire.path() + QStringLiteral("/liens_original");
  QVERIFY(QDir().mkpath(m_liens_original));
  const auto ecrire = [this](const QString& nom, const QByteArray& texte) {
    QFile fichier(m_liens_original + QLatin1Char('/') + nom);
    return fichier.open(QIODevice::WriteOnly) && fichier.write(texte) == texte.size();
  };
  for (const CasLien& cas : cas_liens) {
    const QByteArray page = QByteArrayLiteral("<html>\n<head>\n<title>Liens</title>\n") + cas.tete +
                            QByteArrayLiteral("\n</head>\n") + cas.corps +
                            QByteArrayLiteral("\n</html>\n");
    QVERIFY(ecrire(QString::fromLatin1(cas.nom) + QStringLiteral(".htm"), page));
    if (*cas.feuille) QVERIFY(ecrire(QStringLiteral("feuille.css"), cas.feuille));
  }
  // Most of the site's text is plain, so that the main style, which becomes
  // the body rule, is plain too.
  QVERIFY(ecrire(QStringLiteral("texte.htm"),
                 "<html><head><title>Texte</title></head><body><p>" +
                     QByteArray("Un texte ordinaire. ").repeated(40) + "</p></body></html>\n"));
  m_liens_enregistre = enregistrer(QStringLiteral("liens"), m_liens_original);
  QVERIFY(!m_liens_enregistre.isEmpty());

  const QString css_original = m_temporaire.path() + QStringLiteral("/css_original");
  QVERIFY(QDir().mkpath(css_original + QStringLiteral("/Images")));
  const QByteArray texte_ordinaire = QByteArray("Un texte ordinaire. ").repeated(40);
  for (const CasCss& cas : cas_css) {
    const QByteArray page = QByteArrayLiteral("<html>\n<head>\n<title>CSS</title>\n") + cas.tete +
                            QByteArrayLiteral("\n</head>\n<body>\n") + cas.corps +
                            QByteArrayLiteral("\n<p>") + texte_ordinaire +
                            QByteArrayLiteral("</p>\n</body>\n</html>\n");
    QFile fichier(css_original + QLatin1Char('/') + QString::fromLatin1(cas.nom) +
                  QStringLiteral(".htm"));
    QVERIFY(fichier.open(QIODevice::WriteOnly) && fichier.write(page) == page.size());
  }
  {
    // A 1x1 GIF, so that the image that a style attribute names exists.
    static const unsigned char gif[] = {
        0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, 0xFF,
        0xFF, 0xFF, 0x00, 0x00, 0x00, 0x21, 0xF9, 0x04, 0x01, 0x00, 0x00, 0x00, 0x00, 0x2C,
        0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};
    QFile image(css_original + QStringLiteral("/Images/Back.GIF"));
    QVERIFY(image.open(QIODevice::WriteOnly) &&
            image.write(reinterpret_cast<const char*>(gif), sizeof gif) == qint64(sizeof gif));
  }
  {
    QFile texte(css_original + QStringLiteral("/texte.htm"));
    QVERIFY(texte.open(QIODevice::WriteOnly));
    texte.write("<html><head><title>Texte</title></head><body><p>" + texte_ordinaire +
                texte_ordinaire + "</p></body></html>\n");
  }
  const QString css_enregistre = enregistrer(QStringLiteral("css"), css_original);
  QVERIFY(!css_enregistre.isEmpty());
  m_sites.append({QStringLiteral("css"), css_original, css_enregistre});

  enregistrer_site_pages_entieres();
  enregistrer_tables_pages_courtes();
  enregistrer_cas_xhtml();
}

void TestRenduIdentique::cleanupTestCase() { vider_moteur(); }

void TestRenduIdentique::savedPageRendersAsTheOriginal_data() {
  QTest::addColumn<QString>("original");
  QTest::addColumn<QString>("enregistre");
  for (const SiteEnregistre& site : m_sites) {
    QDirIterator parcours(site.original, {QStringLiteral("*.htm"), QStringLiteral("*.html")},
                          QDir::Files, QDirIterator::Subdirectories);
    QStringList pages;
    while (parcours.hasNext()) pages.append(QDir(site.original).relativeFilePath(parcours.next()));
    pages.sort();
    for (const QString& page : pages)
      QTest::newRow(qPrintable(site.nom + QLatin1Char('/') + page))
          << site.original + QLatin1Char('/') + page << site.enregistre + QLatin1Char('/') + page;
  }
}

bool TestRenduIdentique::executer_script(const QString& fichier, const char* script,
                                         QString& json) {
  QWebEnginePage page;
  // The save writes the default font of the browsers it models: Times New
  // Roman. The test machine's default would show as a difference everywhere.
  page.settings()->setFontFamily(QWebEngineSettings::StandardFont,
                                 QStringLiteral("Times New Roman"));
  QSignalSpy fini(&page, &QWebEnginePage::loadFinished);
  page.load(QUrl::fromLocalFile(fichier));
  if (!fini.wait(30000) || !fini.first().first().toBool()) return false;
  bool recu = false;
  page.runJavaScript(QString::fromUtf8(script), QWebEngineScript::ApplicationWorld,
                     [&](const QVariant& valeur) {
                       json = valeur.toString();
                       recu = true;
                     });
  QElapsedTimer attente;
  attente.start();
  while (!recu && attente.elapsed() < 30000) QTest::qWait(20);
  return recu;
}

bool TestRenduIdentique::lire_passages(const QString& fichier, QList<Passage>& resultat) {
  QString json;
  if (!executer_script(fichier, script_styles, json)) return false;
  resultat = passages(QJsonDocument::fromJson(json.toUtf8()).array());
  return true;
}

void TestRenduIdentique::savedPageRendersAsTheOriginal() {
  QFETCH(QString, original);
  QFETCH(QString, enregistre);
  QVERIFY2(QFileInfo::exists(enregistre),
           qPrintable(enregistre + QStringLiteral(" was not saved")));
  QList<Passage> avant, apres;
  QVERIFY2(lire_passages(original, avant), qPrintable(original + QStringLiteral(" did not load")));
  QVERIFY2(lire_passages(enregistre, apres),
           qPrintable(enregistre + QStringLiteral(" did not load")));

  // Every difference, one line each, filed under what differs: "text" for
  // the text or the number of runs, else the style property.
  QMap<QString, QStringList> ecarts;
  const qsizetype n = std::max(avant.size(), apres.size());
  for (qsizetype i = 0; i < n; ++i) {
    if (i >= avant.size() || i >= apres.size()) {
      const bool avant_seul = i < avant.size();
      ecarts[QStringLiteral("text")].append(
          QStringLiteral("run %1 \"%2\" only %3")
              .arg(i)
              .arg(avant_seul ? avant[i].texte : apres[i].texte,
                   avant_seul ? QStringLiteral("before") : QStringLiteral("after")));
      continue;
    }
    const Passage& a = avant[i];
    const Passage& b = apres[i];
    if (a.texte != b.texte) {
      ecarts[QStringLiteral("text")].append(
          QStringLiteral("run %1: \"%2\" before, \"%3\" after").arg(i).arg(a.texte, b.texte));
      continue;
    }
    for (auto it = a.style.begin(); it != a.style.end(); ++it) {
      const QString valeur_apres = b.style.value(it.key()).toString();
      if (it.value().toString() != valeur_apres)
        ecarts[it.key()].append(QStringLiteral("\"%1\": %2 before, %3 after")
                                    .arg(a.texte, it.value().toString(), valeur_apres));
    }
  }

  const QString ligne = QString::fromUtf8(QTest::currentDataTag());
  for (const char* propriete : {"text", "color", "background-color", "background-image",
                                "font-family", "font-size", "font-weight", "font-style",
                                "text-decoration-line"}) {
    const QStringList liste = ecarts.value(QString::fromLatin1(propriete));
    for (const QString& ecart : liste) qWarning("%s %s", propriete, qPrintable(ecart));
    for (const DefautConnu& defaut : defauts_connus)
      if (ligne == QLatin1String(defaut.ligne) && qstrcmp(propriete, defaut.propriete) == 0)
        QEXPECT_FAIL(defaut.ligne, defaut.raison, Continue);
    QVERIFY2(liste.isEmpty(),
             qPrintable(ligne + QLatin1Char(' ') + QLatin1String(propriete) +
                        QStringLiteral(" differs:\n") + liste.join(QLatin1Char('\n'))));
  }
}

void TestRenduIdentique::linkShowsAsInTheOriginal_data() {
  QTest::addColumn<QString>("page");
  for (const CasLien& cas : cas_liens)
    QTest::newRow(cas.nom) << QString::fromLatin1(cas.nom) + QStringLiteral(".htm");
}

void TestRenduIdentique::linkShowsAsInTheOriginal() {
  QFETCH(QString, page);
  const auto liens = [this](const QString& fichier) {
    QString json;
    if (!executer_script(fichier, script_liens, json)) return QStringList{fichier + " did not load"};
    // Links to which the page gives no colour are saved in the program's
    // default link colour #0000FF; the browser's own is #0000EE.
    QStringList liste;
    for (const QJsonValue& valeur : QJsonDocument::fromJson(json.toUtf8()).array())
      liste.append(valeur.toString().replace(QLatin1String("rgb(0, 0, 238)"),
                                             QLatin1String("rgb(0, 0, 255)")));
    return liste;
  };
  const QStringList avant = liens(m_liens_original + QLatin1Char('/') + page);
  const QStringList apres = liens(m_liens_enregistre + QLatin1Char('/') + page);
  QVERIFY(!avant.isEmpty());
  QCOMPARE(apres, avant);
}

// ---- Formatting that ends with its cell, its table or its element ----------
//
// A page per case, whole (its doctype decides the browser's mode), saved as
// one more site whose pages are compared run by run like the others'. Each
// page ends with plenty of plain text, so that the main style is plain.

namespace {

struct CasPageCourte {
  const char* nom;
  const char* doctype;  // before <html>; none leaves the page in quirks mode
  const char* corps;    // the body element's start tag and what follows it
  const char* feuille = "";  // the site's sheet the page links, when not empty
  const char* tete = "";     // inside head, after the title and the link
};

const char* const doctype_strict =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">";

const CasPageCourte cas_fins_formatage[] = {
    // A formatting tag left open in a cell ends with the cell.
    {"cell_b_left_open", doctype_strict,
     "<body><table><tr><td><b>bold text in a cell, b never closed</td></tr></table>"
     "<p>text after the table</p>"},
    {"cell_font_left_open", doctype_strict,
     "<body><table><tr><td><font color=\"#CC0000\" face=\"Arial\">red in the first cell</td>"
     "<td>plain in the second</td></tr></table><p>plain after</p>"},
    {"cell_ended_by_next_cell", "",
     "<body><table><tr><td><i>slanted, no end tags<td>plain cell<tr><td>plain row</table>"
     "<p>plain after</p>"},
    {"caption_left_open", doctype_strict,
     "<body><table><caption><u><i>caption</caption><tr><td>plain cell</td></tr></table>"},
    {"cell_styled_span_left_open", doctype_strict,
     "<body><table><tr><td><span style=\"color:#CC0000\">red span</td><td>plain</td></tr>"
     "</table>"},
    {"cells_without_end_tags", doctype_strict,
     "<body><table><tr><th>Head<th>Head too<tr><td style=\"color:#CC0000\">red<td>plain"
     "</table><p>plain after</p>"},
    // A cell inside a cell: the inner one's end leaves the outer one's look.
    {"nested_styled_cells", doctype_strict,
     "<body><table><tr><th style=\"color:#CC0000\">red head <table><tr><th "
     "style=\"font-style:italic\">inner</th></tr></table> red head again</th></tr></table>"},
    {"nested_cell_left_open", doctype_strict,
     "<body><table><tr><td>outer <table><tr><td><b>inner bold</td></tr></table> outer again"
     "</td></tr></table><p>plain after</p>"},
    // In quirks mode a table takes neither the weight, style, size nor colour
    // around it; its colour is the page's text colour.
    {"quirks_table_in_bold_italic", "",
     "<body><b><i>bold italic <table><tr><td>plain cell</td></tr></table> bold italic again"
     "</i></b><p>plain</p>"},
    {"quirks_table_in_font", "",
     "<body><font color=\"#CC0000\" size=\"5\" face=\"Arial\"><table><tr><td>Arial cell</td>"
     "</tr></table></font><p>plain</p>"},
    {"quirks_table_body_text_colour", "",
     "<body text=\"#006600\"><font color=\"#CC0000\"><table><tr><td>green cell</td></tr>"
     "</table>red</font><p>green</p>"},
    {"quirks_table_old_doctype", "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">",
     "<body><font color=\"#CC0000\"><table><tr><td>black cell</td></tr></table></font>"},
    // In standards mode the table takes them.
    {"standards_table_in_bold", doctype_strict,
     "<body><b><font color=\"#CC0000\"><table><tr><td>bold red cell</td></tr></table></font></b>"
     "<p>plain</p>"},
    // An empty element's style ends with it and leaves the element around it
    // to end with its own end tag.
    {"image_style_in_span", "",
     "<body><p><span style=\"color:#FF0000\">red <img src=\"x.gif\" style=\"border:0\"></span>"
     "</p><p>later text</p>"},
    {"break_style_in_word_span", "",
     "<body><p class=MsoNormal><span style='font-size:10.0pt;font-family:Arial'>Line one<br "
     "style='mso-special-character:line-break'>Line two</span></p><p>later text</p>"},
    {"break_style_formatting", "",
     "<body><p>before<br style=\"font-weight:bold;color:#CC0000\">after</p>"},
};

// Faults of the reading of real pages, one line each.
const CasPageCourte cas_pages_moteur[] = {
    // A colour after two other "-color" properties of one rule.
    {"sheet_colour_after_two_colours", "",
     "<body><table><tr><td>cell text in the sheet's blue</td></tr></table>",
     "table { border-top-color: red; border-left-color: red; color: #000066 }\n"},
    // A span whose class has no rule ends with its own end tag only.
    {"unruled_class_span_in_span", "",
     "<body><p><span style=\"font-family: courier new\">one <span class=\"il\">two</span> "
     "three</span> after</p>"},
    // The elements the browser shows in its monospace font.
    {"monospace_elements", "",
     "<body><pre>x = 1;</pre><p><tt>tt</tt> <code>code</code> <kbd>kbd</kbd> <samp>samp</samp>"
     "</p>"},
    // A quirks-mode table takes the body's style colour.
    {"quirks_table_body_style_colour", "",
     "<body style=\"color: rgb(51,51,51)\"><table><tr><td>cell text</td></tr></table>"
     "<p>after</p>"},
    // A stray end tag in a quirks-mode cell pops nothing of the table's.
    {"quirks_cell_stray_end_b", "",
     "<body><b>bold <table><tr><td></b>cell text<b></td></tr></table>bold after</b>"},
    // A link left open in a cell ends with the cell.
    {"link_left_open_in_cell", "",
     "<body link=\"#006600\"><font face=\"Verdana\"><b><table><tr><td><a href=\"texte.htm\">link</td>"
     "<td>next cell</td></tr></table>bold Verdana</b></font>"},
    // A link made of an image alone takes the sheet's link rule.
    {"image_link_sheet_rule", "",
     "<body><p>Text <a href=\"texte.htm\"><img src=\"missing.gif\" alt=\"alt text\"></a> "
     "and <a href=\"texte.htm\">a text link</a></p>",
     "a:link { color: #006600; text-decoration: none }\n"},
    // A tooltip of a Word page: a descendant rule by class gives the tip its
    // font, inside a font tag the div misnests with.
    {"tooltip_in_font", "",
     "<body><p><font face=\"Arial\"><div class=\"tooltip\">Term<span class=\"tiptext\">the "
     "tip text</span></font></div> after the tip</p>",
     "",
     "<style type=\"text/css\">\n.tooltip { position: relative; border-bottom: 1px dotted }\n"
     ".tooltip .tiptext { visibility: hidden; font-family: Verdana }\n"
     ".tooltip:hover .tiptext { visibility: visible }\n</style>\n"},
};

}  // namespace

void TestRenduIdentique::enregistrer_tables_pages_courtes() {
  enregistrer_pages_courtes(QStringLiteral("fins"), cas_fins_formatage);
  enregistrer_pages_courtes(QStringLiteral("moteur"), cas_pages_moteur);
}

void TestRenduIdentique::enregistrer_pages_courtes(const QString& nom,
                                                   std::span<const CasPageCourte> cas_pages) {
  const QString original = m_temporaire.path() + QLatin1Char('/') + nom + QStringLiteral("_original");
  QVERIFY(QDir().mkpath(original));
  const auto ecrire = [&original](const QString& fichier, const QByteArray& texte) {
    QFile f(original + QLatin1Char('/') + fichier);
    return f.open(QIODevice::WriteOnly) && f.write(texte) == texte.size();
  };
  const QByteArray texte_ordinaire = QByteArray("Un texte ordinaire. ").repeated(40);
  for (const CasPageCourte& cas : cas_pages) {
    const QString nom_cas = QString::fromLatin1(cas.nom);
    QByteArray tete;
    if (*cas.feuille) {
      QVERIFY(ecrire(nom_cas + QStringLiteral(".css"), cas.feuille));
      tete = "<link rel=\"stylesheet\" type=\"text/css\" href=\"" + nom_cas.toLatin1() +
             ".css\">\n";
    }
    tete += cas.tete;
    const QByteArray page = QByteArray(cas.doctype) +
                            QByteArrayLiteral("\n<html>\n<head>\n<title>Page</title>\n") + tete +
                            QByteArrayLiteral("</head>\n") + cas.corps +
                            QByteArrayLiteral("\n<p>") + texte_ordinaire +
                            QByteArrayLiteral("</p>\n</body>\n</html>\n");
    QVERIFY(ecrire(nom_cas + QStringLiteral(".htm"), page));
  }
  QVERIFY(ecrire(QStringLiteral("texte.htm"), "<html><head><title>Texte</title></head><body><p>" +
                                                  texte_ordinaire + texte_ordinaire +
                                                  "</p></body></html>\n"));
  const QString enregistre = enregistrer(nom, original);
  QVERIFY(!enregistre.isEmpty());
  m_sites.append({nom, original, enregistre});
}

int main(int argc, char** argv) {
  // The browser engine refuses its sandbox to the super-user, and tests run
  // without a GPU.
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication application(argc, argv);
  TestRenduIdentique test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_rendu_identique.moc"

// ---- Whole-page cases ---------------------------------------------------------
//
// Cases that need a page of their own as it stands, head and all: pages the
// program leaves out, pages that name no charset. They make one more site,
// saved and compared run by run like the fixture sites. The site's sheet
// "feuille.css" is linked by most pages, and a page of plain text linking it
// makes its look the main style.

namespace {

struct CasPageEntiere {
  const char* nom;    // the page's path in the site
  const char* texte;  // the whole page
};

const char* const feuille_pages_entieres =
    "body { font-family: Verdana; color: #333366 }\n"
    "a { text-decoration: none; font-family: Arial; font-weight: normal }\n";

const CasPageEntiere cas_pages_entieres[] = {
    // Left out (no body element): copied as it is, it still links the sheet.
    {"sans_body.htm",
     "<html>\n<head>\n<title>Sans body</title>\n"
     "<link rel=\"stylesheet\" type=\"text/css\" href=\"feuille.css\">\n</head>\n"
     "<p>Une page sans body et <a href=\"texte.htm\">son lien</a>.</p>\n</html>\n"},
    // Left out (text before the first tag), one folder down.
    {"sous/texte_avant.htm",
     "Texte avant\n<html>\n<head>\n<title>Texte avant</title>\n"
     "<link rel=\"stylesheet\" type=\"text/css\" href=\"../feuille.css\">\n</head>\n"
     "<body>\n<p>Puis <a href=\"../texte.htm\">un lien</a>.</p>\n</body>\n</html>\n"},
    // Anchors without href take the sheet's "a" rule too.
    {"ancres.htm",
     "<html>\n<head>\n<title>Ancres</title>\n"
     "<link rel=\"stylesheet\" type=\"text/css\" href=\"feuille.css\">\n</head>\n<body>\n"
     "<p><b>Gras <a name=\"haut\">ancre</a> puis <a onmouseover=\"window.status=''\">survol"
     "</a> encore gras</b> et <a name=\"bas\">fin</a>.</p>\n</body>\n</html>\n"},
    // The body rule gives ins the main style's decoration.
    {"ins.htm",
     "<html>\n<head>\n<title>Ins</title>\n</head>\n<body>\n"
     "<p>Un mot <ins>insere</ins> dans la phrase.</p>\n</body>\n</html>\n"},
    // UTF-8 without a charset anywhere.
    {"utf8_sans_charset.htm",
     "<html>\n<head>\n<title>UTF-8</title>\n</head>\n<body>\n"
     "<p>\xE4\xB8\xAD\xE6\x96\x87\xE9\xA1\xB5 et caf\xC3\xA9</p>\n</body>\n</html>\n"},
};

}  // namespace

void TestRenduIdentique::enregistrer_site_pages_entieres() {
  const QString original = m_temporaire.path() + QStringLiteral("/pages_entieres_original");
  QVERIFY(QDir().mkpath(original + QStringLiteral("/sous")));
  const auto ecrire = [&original](const QString& nom, const QByteArray& texte) {
    QFile fichier(original + QLatin1Char('/') + nom);
    return fichier.open(QIODevice::WriteOnly) && fichier.write(texte) == texte.size();
  };
  QVERIFY(ecrire(QStringLiteral("feuille.css"), feuille_pages_entieres));
  for (const CasPageEntiere& cas : cas_pages_entieres)
    QVERIFY(ecrire(QString::fromLatin1(cas.nom), cas.texte));
  QVERIFY(ecrire(QStringLiteral("texte.htm"),
                 "<html><head><title>Texte</title><link rel=\"stylesheet\" type=\"text/css\" "
                 "href=\"feuille.css\"></head><body><p>" +
                     QByteArray("Un texte ordinaire. ").repeated(80) + "</p></body></html>\n"));
  const QString enregistre = enregistrer(QStringLiteral("pages_entieres"), original);
  QVERIFY(!enregistre.isEmpty());
  m_sites.append({QStringLiteral("pages_entieres"), original, enregistre});
}

// ---- XHTML cases ----------------------------------------------------------------
//
// What Tidy's options drop or move (a <center> around a table, the body's
// margin attributes, <nobr>, text straight in the body, an image without
// alt text) is said again in markup and CSS Tidy keeps. A page per case,
// saved with XHTML on; the saved page is compared with the original put in
// the XHTML page's standards mode (the XHTML doctype written first), both
// laid out 1024 pixels wide with every font size set to one size (the size
// scale is the save's design): the runs of text and their style, and the
// place of every word.

namespace {

// script_styles's text nodes, and every word with the place of its first
// character, the page laid out 1024 pixels wide with every font size set to
// one size.
QByteArray script_mise_en_page() {
  return QByteArrayLiteral(R"JS(
(function () {
  const neutre = document.createElement('style');
  neutre.textContent = 'html { width: 1024px !important } * { font-size: 16px !important }';
  (document.head || document.documentElement).appendChild(neutre);
  const noeuds = JSON.parse()JS") +
         script_styles + QByteArrayLiteral(R"JS();
  const ignorees = new Set(['SCRIPT', 'STYLE', 'TITLE', 'NOSCRIPT', 'NOFRAMES']);
  const mots = [];
  const parcours = document.createTreeWalker(document.body || document.documentElement,
                                             NodeFilter.SHOW_TEXT);
  for (let n = parcours.nextNode(); n; n = parcours.nextNode()) {
    if (!n.parentElement || ignorees.has(n.parentElement.tagName)) continue;
    for (const m of n.data.matchAll(/\S+/g)) {
      const r = document.createRange();
      r.setStart(n, m.index);
      r.setEnd(n, m.index + 1);
      const b = r.getBoundingClientRect();
      mots.push(m[0] + ' ' + Math.round(b.left + window.scrollX) + ',' +
                Math.round(b.top + window.scrollY));
    }
  }
  return JSON.stringify({noeuds: noeuds, mots: mots});
})()
)JS");
}

struct CasXhtml {
  const char* nom;
  const char* corps;  // the body element's start tag and what follows it
};

const CasXhtml cas_xhtml[] = {
    {"center_table",
     "<body><center><table border=\"1\"><tr><td>a centred table</td></tr></table></center>"},
    {"center_cell_text",
     "<body><center><table width=\"80%\" border=\"1\"><tr><td>text at the start of its cell</td>"
     "</tr></table></center>"},
    {"center_nested_table",
     "<body><center><table width=\"90%\"><tr><td><table border=\"1\"><tr><td>inner table</td>"
     "</tr></table></td></tr></table></center>"},
    {"body_margins",
     "<body leftmargin=\"0\" topmargin=\"0\" marginwidth=\"0\" marginheight=\"0\">"
     "<p>flush with the window</p>"},
    {"body_margins_sheet",
     "<body leftmargin=\"0\" topmargin=\"30\"><style type=\"text/css\">body { margin-left: "
     "40px }</style><p>the sheet wins on the left</p>"},
    {"nobr",
     "<body><p><nobr>[ <b>Home</b> ] [ Products ] [ Downloads ] [ About us ] [ Contact ]</nobr>"
     "</p>"},
    {"bare_text", "<body>Bare text straight in the body<p>a paragraph after it</p>"},
    {"bare_text_in_blockquote",
     "<body><blockquote style=\"border: 1px solid\">quoted bare text</blockquote><p>after</p>"},
    {"image_without_alt", "<body><p><img src=\"missing.gif\"> text after the image</p>"},
};

const char* const doctype_xhtml =
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
    "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\n";

}  // namespace

void TestRenduIdentique::enregistrer_cas_xhtml() {
  const QString original = m_temporaire.path() + QStringLiteral("/xhtml_original");
  m_xhtml_original = m_temporaire.path() + QStringLiteral("/xhtml_standards");
  QVERIFY(QDir().mkpath(original) && QDir().mkpath(m_xhtml_original));
  const auto ecrire = [](const QString& chemin, const QByteArray& texte) {
    QFile fichier(chemin);
    return fichier.open(QIODevice::WriteOnly) && fichier.write(texte) == texte.size();
  };
  const QByteArray texte_ordinaire = QByteArray("Un texte ordinaire. ").repeated(40);
  for (const CasXhtml& cas : cas_xhtml) {
    const QByteArray page = QByteArrayLiteral("<html>\n<head>\n<title>XHTML</title>\n</head>\n") +
                            cas.corps + QByteArrayLiteral("\n<p>") + texte_ordinaire +
                            QByteArrayLiteral("</p>\n</body>\n</html>\n");
    const QString nom = QString::fromLatin1(cas.nom) + QStringLiteral(".htm");
    QVERIFY(ecrire(original + QLatin1Char('/') + nom, page));
    QVERIFY(ecrire(m_xhtml_original + QLatin1Char('/') + nom, doctype_xhtml + page));
  }
  QVERIFY(ecrire(original + QStringLiteral("/texte.htm"),
                 "<html><head><title>Texte</title></head><body><p>" + texte_ordinaire +
                     texte_ordinaire + "</p></body></html>\n"));
  m_xhtml_enregistre = enregistrer(QStringLiteral("xhtml"), original, true);
  QVERIFY(!m_xhtml_enregistre.isEmpty());
}

void TestRenduIdentique::xhtmlPageShowsAsTheOriginal_data() {
  QTest::addColumn<QString>("page");
  for (const CasXhtml& cas : cas_xhtml)
    QTest::newRow(cas.nom) << QString::fromLatin1(cas.nom) + QStringLiteral(".htm");
}

void TestRenduIdentique::xhtmlPageShowsAsTheOriginal() {
  QFETCH(QString, page);
  // The runs and the words of the page; false when it did not load.
  const auto lire = [this](const QString& fichier, QList<Passage>& runs, QStringList& mots) {
    QString json;
    if (!executer_script(fichier, script_mise_en_page().constData(), json)) return false;
    const QJsonObject lu = QJsonDocument::fromJson(json.toUtf8()).object();
    runs = passages(lu.value(QLatin1String("noeuds")).toArray());
    for (const QJsonValue& mot : lu.value(QLatin1String("mots")).toArray())
      mots.append(mot.toString());
    return true;
  };
  QList<Passage> avant, apres;
  QStringList mots_avant, mots_apres;
  QVERIFY(lire(m_xhtml_original + QLatin1Char('/') + page, avant, mots_avant));
  QVERIFY(lire(m_xhtml_enregistre + QLatin1Char('/') + page, apres, mots_apres));
  // The runs, their text without its blanks (the words' places say how it
  // is laid out).
  const auto decrire = [](const Passage& p) {
    QString texte = p.texte;
    texte.remove(QLatin1Char(' '));
    return (texte.size() > 40 ? texte.left(40) + QStringLiteral("...") : texte) +
           QLatin1Char(' ') +
           QString::fromUtf8(QJsonDocument(p.style).toJson(QJsonDocument::Compact));
  };
  QStringList ecarts;
  for (qsizetype i = 0; i < std::max(avant.size(), apres.size()); ++i) {
    const QString a = i < avant.size() ? decrire(avant[i]) : QStringLiteral("none");
    const QString b = i < apres.size() ? decrire(apres[i]) : QStringLiteral("none");
    if (a != b) ecarts.append(QStringLiteral("run %1: %2 before, %3 after").arg(i).arg(a, b));
  }
  for (qsizetype i = 0; i < std::max(mots_avant.size(), mots_apres.size()); ++i) {
    const QString a = mots_avant.value(i, QStringLiteral("none"));
    const QString b = mots_apres.value(i, QStringLiteral("none"));
    if (a != b) ecarts.append(QStringLiteral("word %1: %2 before, %3 after").arg(i).arg(a, b));
  }
  QVERIFY2(ecarts.isEmpty(), qPrintable(ecarts.mid(0, 8).join(QLatin1Char('\n'))));
}
