// The processing window: step 2 with the scan's figures, OK running the copy
// and the analysis into the report list, Next to step 3 (or, without styled
// text, the end of the project), the mode buttons' limit, the report's sort.
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTreeWidget>
#include <QtTest>
#include <tuple>
#include <filesystem>
#include <fstream>

#include "app/core/demarrage_etat.h"
#include "app/core/fiches_fenetres.h"
#include "app/core/textes.h"
#include "engine/passe_page.h"
#include "engine/services_moteur.h"
#include "mainwindow/activation_commandes.h"
#include "mainwindow/fenetres_outils.h"
#include "site/core/analyse_programme.h"
#include "site/core/chemins_etiquettes.h"
#include "site/core/pages.h"
#include "site/core/scan_site.h"
#include "site/fenetre_traitement.h"

using namespace cassora;
namespace fs = std::filesystem;

namespace {

// Drives the real processing window on small sites written to disk and checks what it shows. Each
// test calls ouvrir(), which builds a site, resets the project state, scans and shows the window
// at step 2; the test then clicks controls or calls window methods and compares labels, bars,
// buttons and report rows. The engine reaches the windows through an installed recorder, which
// notes messages and closes so that no box waits for a user. The window and the state behind the
// etat_...() functions are program-wide, so the tests share them: cleanup() unloads the window,
// and a test that changes another global puts it back at its end.
void ecrire(const fs::path& chemin, const std::string& texte) {
  fs::create_directories(chemin.parent_path());
  // Binary mode keeps the bytes exactly as given on every platform. The temporary stream closes at
  // the end of the statement, so the file is complete before the scan reads it.
  std::ofstream(chemin, std::ios::binary) << texte;
}

// The program's windows, with the message box and the close recorded.
class FenetresEssai : public FenetresProgramme {
 public:
  QStringList messages;
  int fermetures = 0;
  // Only the text is kept, and the answer is "1" whatever was asked, so the calling code goes on
  // at once.
  QString afficher_message_modal(const QString&, const QString& texte, const QString&) override {
    messages << texte;
    return QStringLiteral("1");
  }
  void definir_etat_occupe(bool) override {}
  // Counts the close and also unloads the window, so a window pointer held by a test must not be
  // used once a close has been recorded.
  void fermer_projet() override {
    ++fermetures;
    decharger_fenetre_traitement();
  }
};

// Gathers the four report columns so that one comparison checks a whole row.
QStringList ligne(const QTreeWidgetItem* item) {
  return {item->text(0), item->text(1), item->text(2), item->text(3)};
}

}  // namespace

// Qt Test runs the private slots as tests in declaration order, with initTestCase() once before
// them and cleanup() after each, even a failed one.
class TstFenetreTraitement : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir m_temporaire;
  fs::path m_site;
  FenetresEssai m_fenetres;

  // A new site folder and work folder; scanned, the window shown at step 2.
  FenetreTraitement* ouvrir(const std::function<void(const fs::path&)>& remplir) {
    // The counter lives across calls, so each site starts in an unused folder: the first call
    // works in "1/site" with "1/tempcassora", the second in "2/site" with "2/tempcassora".
    static int numero = 0;
    const fs::path base = fs::path(m_temporaire.path().toStdString()) / std::to_string(++numero);
    m_site = base / "site";
    fs::create_directories(m_site);
    remplir(m_site);
    // Earlier tests leave marks here, such as echec_projet or projet_modifie; a default state
    // removes them before the scan.
    etat_projet() = EtatProjet{};
    etat_projet().dossier_site = m_site.generic_string() + "/";
    // The work folder stands beside the site, not inside it, because OK refuses a work folder
    // within the site.
    etat_demarrage().dossier_travail = QString::fromStdString((base / "tempcassora").generic_string());
    // Entry 0 is the site folder and entry 1 the start page. The start page is set to index.htm
    // whether or not remplir wrote that file.
    etat_chemins_site().chemins_etiquettes = {QString::fromStdString(m_site.generic_string()),
                                              QString::fromStdString((m_site / "index.htm").generic_string())};
    // The check for an earlier project runs only after a successful scan. If either fails the
    // caller gets null and the window is not shown, which refusedRootShowsTheThreeLines() relies
    // on.
    if (!scanner_site() || !verifier_ancien_projet()) return nullptr;
    afficher_fenetre_traitement(0, 0);
    return fenetre_traitement();
  }

 private slots:
  void initTestCase() {
    QVERIFY(m_temporaire.isValid());
    installer_services_moteur();
    // The recorder is handed over by address, so it is a member of the test object and lives
    // through the whole run.
    installer_fenetres_moteur(&m_fenetres);
  }
  void cleanup() {
    decharger_fenetre_traitement();
    m_fenetres.messages.clear();
    m_fenetres.fermetures = 0;
  }

  void step2ShowsTheScan() {
    FenetreTraitement* f = ouvrir([](const fs::path& s) {
      ecrire(s / "index.htm", "<html><body><font color=red>Un</font></body></html>");
      ecrire(s / "sub" / "a.htm", "<html><body><b>Deux</b></body></html>");
      ecrire(s / "notes.txt", "n");
    });
    QVERIFY(f);
    const ControlesTraitement& c = f->controles();
    QCOMPARE(f->windowTitle(), texte_langue(941) + " 2/3");
    QCOMPARE(c.Label5[0]->text(), texte_langue(202) + ":");
    // The site holds one subfolder, three files in all (index.htm, a.htm, notes.txt) and two pages
    // among them, hence 1, 3 and 2.
    QCOMPARE(c.Label4[1]->text(), QStringLiteral("1"));
    QCOMPARE(c.Label4[2]->text(), QStringLiteral("3"));
    QCOMPARE(c.Label4[3]->text(), QStringLiteral("2"));
    QCOMPARE(c.Label3[0]->text(), texte_langue(455));
    for (auto* l : c.Label2) QCOMPARE(l->text(), QStringLiteral("0%"));
    // Before the run only OK and the mode choice are open; Next stays locked until the processing
    // has ended.
    QVERIFY(c.CommandOK->isEnabled());
    QVERIFY(!c.Command_suivant2->isEnabled());
    QVERIFY(c.Option1[0]->isEnabled());
    QCOMPARE(c.ListView3->topLevelItemCount(), 0);
    QVERIFY(c.Label1003->text().endsWith(QStringLiteral("index.htm")));
  }

  void okProcessesAndNextOpensStepThree() {
    FenetreTraitement* f = ouvrir([](const fs::path& s) {
      ecrire(s / "index.htm",
             "<html><head><link rel=stylesheet href=\"/absent.css\"></head>"
             "<body><font color=red>Un</font></body></html>");
      // A dot file that is no page: it adds no report row, yet must appear in the work folder
      // after the copy.
      ecrire(s / ".cache", "h");
    });
    QVERIFY(f);
    const ControlesTraitement& c = f->controles();
    // Set to true first so that the click has something to change; otherwise the check below could
    // pass with a button that does nothing.
    etat_projet().convertir_xhtml = true;
    c.Option1[1]->click();
    QVERIFY(!etat_projet().convertir_xhtml);
    // The run has to be complete when click() returns, since the checks below do not wait.
    c.CommandOK->click();
    QVERIFY(fenetre_traitement());
    QVERIFY(c.Command_suivant2->isEnabled());
    QVERIFY(!c.CommandOK->isEnabled());
    QVERIFY(!c.Option1[0]->isEnabled());
    QCOMPARE(c.barres[0]->value(), 100);
    QCOMPARE(c.Label2[0]->text(), QStringLiteral("100%"));
    QCOMPARE(c.barres[1]->value(), 100);
    // "100%" shows whole, right of its bar, inside the frame.
    for (int i = 0; i < 3; ++i) {
      const QLabel* pourcent = c.Label2[i];
      QVERIFY(pourcent->width() >= pourcent->fontMetrics().horizontalAdvance(QStringLiteral("100%")));
      QVERIFY(pourcent->geometry().right() < c.cadre_progression->contentsRect().right());
      QVERIFY(pourcent->x() > c.barres[i]->geometry().right());
    }
    // Saves a picture of the window only when the variable names a folder; the test result does
    // not depend on the variable being set.
    if (const QString dossier = qEnvironmentVariable("PNG_TEXTES"); !dossier.isEmpty())
      f->grab().save(dossier + QStringLiteral("/traitement-100.png"));
    const int n = c.ListView3->topLevelItemCount();
    QCOMPARE(n, 3);
    // The missing style sheet is reported before the page's own row, without the leading slash of
    // its address. The page is far below 1024 bytes, yet its size reads "1 KB", not 0.
    QCOMPARE(ligne(c.ListView3->topLevelItem(0)),
             QStringList({"index.htm", "1 KB", "", texte_langue(702) + "absent.css"}));
    QCOMPARE(ligne(c.ListView3->topLevelItem(1)),
             QStringList({"index.htm", "1 KB", texte_langue(708), ""}));
    // The summary closes the list, and its last column starts with a count: 1 for this site, 0 for
    // the empty page of noStyledTextEndsTheProject().
    QCOMPARE(ligne(c.ListView3->topLevelItem(2)),
             QStringList({texte_langue(704), "", texte_langue(725), "1" + texte_langue(705)}));
    QCOMPARE(c.ListView3->currentItem(), c.ListView3->topLevelItem(2));
    const fs::path travail(etat_demarrage().dossier_travail.toStdString());
    QVERIFY(fs::exists(travail / ".cache"));

    // Sorting: first click descending, second ascending.
    f->ListView3_ColumnClick(2);
    QCOMPARE(c.ListView3->topLevelItem(0)->text(2), texte_langue(725));
    f->ListView3_ColumnClick(2);
    // The status column holds an empty text, text 708 and text 725, so ascending order brings the
    // empty one to the top.
    QCOMPARE(c.ListView3->topLevelItem(0)->text(2), QString());

    c.Command_suivant2->click();
    QVERIFY(f->etape_trois());
    QCOMPARE(f->windowTitle(), texte_langue(941) + " 3/3");
    QVERIFY(etat_projet().projet_modifie);
    QCOMPARE(c.Label1[0]->text(), texte_langue(192));
    QVERIFY(bouton_barre(fenetres_outils().traitement.Toolbar1[2], 1)->isEnabled());
    QVERIFY(bouton_barre(fenetres_outils().traitement.Toolbar1[3], 1)->isEnabled());
    // Over the site limit, the toolbars of rows 2 and 3 lock while row 1 stays usable.
    etat_passe_page().limite_depassee_site = true;
    activer_boutons_fenetre_traitement();
    QVERIFY(!bouton_barre(fenetres_outils().traitement.Toolbar1[2], 1)->isEnabled());
    QVERIFY(!bouton_barre(fenetres_outils().traitement.Toolbar1[3], 1)->isEnabled());
    QVERIFY(bouton_barre(fenetres_outils().traitement.Toolbar1[1], 1)->isEnabled());
    // ouvrir() resets only EtatProjet; this flag belongs to another state and would carry over
    // into the following tests.
    etat_passe_page().limite_depassee_site = false;
    QCOMPARE(m_fenetres.fermetures, 0);
  }

  // Step 2 opens with its buttons whole inside the window, whatever its
  // frame takes; a start page too long for its room keeps its end.
  void stepTwoShowsItsButtonsAndAUsefulStartPage() {
    const std::string long_nom = "page_d_accueil_du_site_de_la_societe_tres_longue.htm";
    FenetreTraitement* f = ouvrir([&](const fs::path& s) {
      ecrire(s / long_nom, "<html><body><b>Un</b></body></html>");
    });
    QVERIFY(f);
    const ControlesTraitement& c = f->controles();
    const QString chemin = QString::fromStdString((m_site / long_nom).generic_string());
    // ouvrir() has already shown the window with index.htm, so the start page is replaced and the
    // window set up again to rebuild its label.
    etat_chemins_site().chemins_etiquettes[1] = chemin;
    f->preparer_deux_trois();
    f->show();
    // Positions and visible regions can be relied on only once the window is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(f));
    for (QWidget* bouton : {static_cast<QWidget*>(c.Command_precedent2),
                            static_cast<QWidget*>(c.CommandOK),
                            static_cast<QWidget*>(c.Command_suivant2)}) {
      // A button's position is relative to its parent, so it is mapped to the central widget
      // before being compared with that widget's area.
      const QRect place(bouton->mapTo(f->widget(), QPoint(0, 0)), bouton->size());
      QVERIFY2(f->widget()->rect().contains(place), qPrintable(bouton->objectName()));
      QVERIFY(f->widget()->visibleRegion().contains(place));
    }
    const QString vu = c.Label1003->text();
    // Shortening must not go so far that only dots remain; the end of the file name is the useful
    // part.
    QVERIFY2(vu != QStringLiteral("../..."), qPrintable(vu));
    QVERIFY2(vu.endsWith(QStringLiteral(".htm")), qPrintable(vu));
    // A twip is 1/1440 inch, so 3195 twips make 213 pixels at 96 dpi. The full path stays
    // available in the tooltip.
    QVERIFY(c.Label1003->width() <= twips_en_pixels(3195));
    QCOMPARE(c.Label1003->toolTip(), chemin);
  }

  // Step 3: 350-twip button holders, and a click on a row's text acts as
  // its button.
  void stepThreeRowTextAnswersAClick() {
    FenetreTraitement* f = ouvrir([](const fs::path& s) {
      ecrire(s / "index.htm", "<html><body><font color=red>Un</font></body></html>");
    });
    QVERIFY(f);
    const ControlesTraitement& c = f->controles();
    c.CommandOK->click();
    QVERIFY(c.Command_suivant2->isEnabled());
    c.Command_suivant2->click();
    QVERIFY(f->etape_trois());
    for (QWidget* porte : c.Picture4) QCOMPARE(porte->width(), twips_en_pixels(350));
    int clics = 0;
    QAction* sauver = bouton_barre(fenetres_outils().traitement.Toolbar1[0], 1);
    QVERIFY(sauver);
    // Counting the toolbar action's own signal proves that the click on the label went through the
    // button, not through a separate path.
    connect(sauver, &QAction::triggered, this, [&clics] { ++clics; });
    QLabel* texte = c.Label1[0];
    QTest::mouseClick(texte, Qt::LeftButton, {}, QPoint(2, texte->height() / 2));
    QCOMPARE(clics, 1);
    // The row runs from its text to its button.
    QCOMPARE(texte->geometry().right() + 1, c.Picture4[0]->x());
    // A disabled button's row does nothing.
    etat_passe_page().limite_depassee_site = true;
    activer_boutons_fenetre_traitement();
    int locaux = 0;
    QAction* local = bouton_barre(fenetres_outils().traitement.Toolbar1[3], 1);
    connect(local, &QAction::triggered, this, [&locaux] { ++locaux; });
    // Row 3 is one of those the limit locks, so the same kind of click must not trigger its
    // action.
    QTest::mouseClick(c.Label1[3], Qt::LeftButton, {}, QPoint(2, c.Label1[3]->height() / 2));
    QCOMPARE(locaux, 0);
    etat_passe_page().limite_depassee_site = false;
  }

  // The rows the run reports enter the list whole and in order (the last
  // one current) by the end of OK, however they were gathered; rows noted
  // and not shown yet do not outlive a new set-up of the window.
  void reportListHoldsTheReportedRowsInOrder() {
    // Notes each reported name before passing the row on, which gives an order to compare with
    // that is independent of the list widget.
    struct Relais : FenetresEssai {
      QStringList noms;
      void ajouter_ligne_rapport(const std::string& nom, int code, const std::string& taille,
                                 const std::string& extra) override {
        noms << QString::fromStdString(nom);
        FenetresEssai::ajouter_ligne_rapport(nom, code, taille, extra);
      }
    } relais;
    installer_fenetres_moteur(&relais);
    FenetreTraitement* f = ouvrir([](const fs::path& s) {
      ecrire(s / "index.htm", "<html><body><font color=red>Un</font></body></html>");
      // With index.htm this makes 41 pages of mixed kinds. The frameset test comes first: i = 3
      // gives a frameset, i = 1 a page with a missing x1.css, and i = 31, which fits both
      // conditions, a frameset.
      for (int i = 0; i < 40; ++i)
        ecrire(s / ("p" + std::to_string(i) + ".htm"),
               i % 7 == 3 ? std::string("<frameset></frameset>")
               : i % 5 == 1
                   ? "<html><head><link rel=stylesheet href=\"x" + std::to_string(i) +
                         ".css\"></head><body><b>" + std::to_string(i) + "</b></body></html>"
                   : "<html><body><i>" + std::to_string(i) + "</i></body></html>");
    });
    QVERIFY(f);
    const ControlesTraitement& c = f->controles();
    c.CommandOK->click();
    // The relay is a local object, so the lasting recorder goes back in before it is destroyed.
    installer_fenetres_moteur(&m_fenetres);
    QVERIFY(fenetre_traitement());
    // More names than the 41 pages means that the list also took extra rows, not just one per
    // page.
    QVERIFY(relais.noms.size() > 41);
    QStringList vus;
    for (int i = 0; i < c.ListView3->topLevelItemCount(); ++i)
      vus << c.ListView3->topLevelItem(i)->text(0);
    QCOMPARE(vus.size(), relais.noms.size());
    vus.removeLast();  // the summary row, named by the window
    QCOMPARE(vus, relais.noms.mid(0, relais.noms.size() - 1));
    // With the summary removed from vus, its size is the index of the list's last row: 50 rows
    // leave 49 names, and row 49 is the last.
    QCOMPARE(c.ListView3->currentItem(), c.ListView3->topLevelItem(vus.size()));
    QCOMPARE(c.Label2[1]->text(), QStringLiteral("100%"));
    QCOMPARE(c.Label3[2]->text(), texte_langue(454) + "41/41");

    // A row and a progress value are left waiting on purpose. After the new set-up,
    // montrer_avancement() would bring out whatever was still held, so an empty list and "0%" show
    // that both were dropped.
    f->ajouter_ligne_rapport("tard.htm", 8, "1 Ko", " ");
    f->afficher_progression(RangeeProgression::pages, 40, QStringLiteral("40%"));
    f->preparer_deux_trois();
    f->montrer_avancement();
    QCOMPARE(c.ListView3->topLevelItemCount(), 0);
    QCOMPARE(c.Label2[1]->text(), QStringLiteral("0%"));
  }

  // The page bar tells each page done with, the excluded ones too: at the
  // end of a site whose last page is excluded it reads "100%", not "0%".
  void pageBarEndsFullAfterAnExcludedLastPage() {
    FenetreTraitement* f = ouvrir([](const fs::path& s) {
      ecrire(s / "index.htm", "<html><body><b>Un</b></body></html>");
      // The name places this page after index.htm, which the check on the last table entry
      // confirms; its status must be "Exclu" for the test to mean anything.
      ecrire(s / "zz.htm", "Notes<html><head></head><body>x</body></html>");
    });
    QVERIFY(f);
    const ControlesTraitement& c = f->controles();
    c.CommandOK->click();
    QVERIFY(fenetre_traitement());
    const fiche_page& derniere = etat_pages().tableau_pages.back();
    QVERIFY(QString::fromStdString(derniere.nom_page).endsWith(QStringLiteral("zz.htm")));
    QCOMPARE(QString::fromStdString(derniere.statut_page), QStringLiteral("Exclu"));
    QCOMPARE(c.Label3[2]->text(), texte_langue(454) + "2/2");
    QCOMPARE(c.Label2[2]->text(), QStringLiteral("100%"));
    QCOMPARE(c.barres[2]->value(), 100);
  }

  // A symbolic link that leaves the site is not followed and gets its own
  // row, naming where it leads.
  void linkLeavingTheSiteShowsItsRow() {
    FenetreTraitement* f = ouvrir([](const fs::path& s) {
      ecrire(s / "index.htm", "<html><body><b>Un</b></body></html>");
      ecrire(s.parent_path() / "partage" / "photo.jpg", "JPEG");
      // A relative target is resolved from the folder holding the link, so "../partage" leads to
      // the folder created beside the site.
      fs::create_directory_symlink("../partage", s / "images");
    });
    QVERIFY(f);
    f->controles().CommandOK->click();
    QVERIFY(fenetre_traitement());
    const QTreeWidget* liste = f->controles().ListView3;
    // findItems() looks in column 0 by default, so this finds the row by the link's name; exactly
    // one is expected.
    QList<QTreeWidgetItem*> lignes = liste->findItems(QStringLiteral("images"), Qt::MatchExactly);
    QCOMPARE(lignes.size(), 1);
    QCOMPARE(lignes[0]->text(3), texte_langue(739) + QStringLiteral("../partage"));
    QVERIFY(!lignes[0]->icon(0).isNull());
  }

  // Links to folders of the site are kept: each has its row, naming where
  // it leads, the one that loops saying it is not followed.
  void linksToFoldersOfTheSiteShowTheirRows() {
    for (const int langue : {1, 2, 3, 4, 5}) {
      // The language is set before the window is opened, so that its texts are built in that
      // language.
      langue_interface = langue;
      FenetreTraitement* f = ouvrir([](const fs::path& s) {
        ecrire(s / "index.htm", "<html><body><b>Un</b></body></html>");
        ecrire(s / "sub" / "a.htm", "<html><body><i>Deux</i></body></html>");
        fs::create_directory_symlink("sub", s / "link_dir");
        // "." is the site folder itself, so following this link would come back to the same place
        // without end.
        fs::create_directory_symlink(".", s / "loop");
      });
      QVERIFY(f);
      f->controles().CommandOK->click();
      QVERIFY(fenetre_traitement());
      const QTreeWidget* liste = f->controles().ListView3;
      for (const auto& [nom, texte, cible] : {std::tuple{"link_dir", 965, "sub"}, std::tuple{"loop", 966, "."}}) {
        const QList<QTreeWidgetItem*> lignes = liste->findItems(QString::fromLatin1(nom), Qt::MatchExactly);
        QCOMPARE(lignes.size(), 1);
        QCOMPARE(lignes[0]->text(3), texte_langue(texte) + QString::fromLatin1(cible));
        QVERIFY(!lignes[0]->icon(0).isNull());
      }
      if (const QString dossier = qEnvironmentVariable("PNG_TEXTES"); !dossier.isEmpty())
        f->grab().save(dossier + QStringLiteral("/traitement-liens-%1.png").arg(langue));
      // cleanup() runs only after the whole test, so each turn unloads its own window and the next
      // opens a fresh one.
      decharger_fenetre_traitement();
    }
    // refusedRootShowsTheThreeLines() compares with a literal English message, so the language
    // must be English again.
    langue_interface = langue_anglais;
  }

  void noStyledTextEndsTheProject() {
    // An empty page has no styled text. OK still completes and keeps the window; it is Next that
    // gives the message and closes the project instead of opening step 3.
    FenetreTraitement* f = ouvrir([](const fs::path& s) { ecrire(s / "index.htm", ""); });
    QVERIFY(f);
    f->controles().CommandOK->click();
    QVERIFY(fenetre_traitement());
    const QTreeWidget* liste = f->controles().ListView3;
    QCOMPARE(liste->topLevelItem(liste->topLevelItemCount() - 1)->text(3),
             "0" + texte_langue(705));
    f->controles().Command_suivant2->click();
    QCOMPARE(m_fenetres.messages, QStringList({texte_langue(921)}));
    QCOMPARE(m_fenetres.fermetures, 1);
    QVERIFY(etat_projet().echec_projet);
    // The close happens inside the button's own click, so the check lets events run and retries
    // until the window is gone.
    QTRY_VERIFY(fenetre_traitement() == nullptr);
  }

  void refusedRootShowsTheThreeLines() {
    FenetreTraitement* f = ouvrir([](const fs::path& s) {
      ecrire(s / "index.htm", "x");
      // The empty cassora.css shows that the file's presence in a subfolder is enough for the
      // refusal; its content does not matter.
      ecrire(s / "sub" / "CSScassora" / "cassora.css", "");
    });
    QVERIFY(!f);
    QCOMPARE(m_fenetres.messages.size(), 1);
    QCOMPARE(m_fenetres.messages[0],
             QStringLiteral("The current root folder is incorrect because it includes one or "
                            "more subfolder formerly processed.\r\nProcess wont'be done.\r\nYou "
                            "must select another Root Folder.\r\n"));
    QCOMPARE(m_fenetres.fermetures, 1);
  }

  void workFolderInsideTheSiteIsRefused() {
    FenetreTraitement* f = ouvrir([](const fs::path& s) { ecrire(s / "index.htm", "<b>x</b>"); });
    QVERIFY(f);
    // Moved inside the site only after ouvrir() has succeeded, so the refusal comes from OK and
    // not from the scan.
    etat_demarrage().dossier_travail = QString::fromStdString((m_site / "tempcassora").generic_string());
    f->controles().CommandOK->click();
    QCOMPARE(m_fenetres.messages.size(), 1);
    // Said as what it is, not as a read/write error.
    QVERIFY(m_fenetres.messages[0].startsWith(texte_langue(738)));
    QCOMPARE(m_fenetres.fermetures, 1);
    // The refusal has to come before the work folder is made, leaving the user's site untouched.
    QVERIFY(!fs::exists(m_site / "tempcassora"));
  }
};

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TstFenetreTraitement)
#include "tst_fenetre_traitement.moc"
