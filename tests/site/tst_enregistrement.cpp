// The save-as window, the save's window side, File > Close, the quit
// procedure and the contextual Undo / Redo / Save commands, inside the main
// window on a fixture desktop. Message boxes are answered as the user would.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "app/core/demarrage_etat.h"
#include "app/core/dossier_travail.h"
#include "app/core/fiches_fenetres.h"
#include "app/core/preferences.h"
#include "app/core/textes.h"
#include "mainwindow/commandes_contextuelles.h"
#include "mainwindow/etat_principal.h"
#include "mainwindow/fenetre_principale.h"
#include "mainwindow/quitter.h"
#include "mainwindow/services_principaux.h"
#include "site/arbre_dossiers.h"
#include "site/core/analyse_programme.h"
#include "site/core/pages.h"
#include "site/enregistrement.h"
#include "site/fenetre_enregistrer_sous.h"
#include "site/fenetre_site.h"
#include "styles/style.h"

using namespace cassora;

namespace {

// A failed open ends only this helper: QVERIFY2 returns from the function it stands in, so the
// calling test goes on, already marked as failed. The file closes when `f` goes out of scope, so
// the contents are on disk when the call returns.
void ecrire(const QString& chemin, const QByteArray& contenu = "x") {
  QFile f(chemin);
  QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(chemin));
  f.write(contenu);
}

// Matches on the object name and on visibility, so a box that is hidden but not yet destroyed
// isn't taken for the one to answer. Gives null when none is showing.
QWidget* boite_ouverte() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == u"modale_msgbox" && w->isVisible()) return w;
  return nullptr;
}

// Answers the next message boxes in order: "ok", "oui" or "non" each; the
// text of each box is appended to `textes`.
void repondre(QStringList* textes, QStringList reponses, int essais = 200) {
  // An empty list ends the chain of timers, so one call handles as many boxes as it was given
  // answers.
  if (reponses.isEmpty()) return;
  // The call must come before the action that opens the box: the timer fires from the event loop
  // that runs while the box waits, when the test itself is held up. `mutable` lets the lambda take
  // answers from its own copy of the list.
  QTimer::singleShot(10, [textes, reponses, essais]() mutable {
    QWidget* boite = boite_ouverte();
    if (!boite) {
      // The box may not be open yet, so the same answers are tried again every 10 ms. With 200
      // tries that makes about two seconds; after that the chain ends silently and the test sees
      // too few messages.
      if (essais > 0) repondre(textes, reponses, essais - 1);
      return;
    }
    *textes << boite->findChild<QLabel*>(QStringLiteral("Label1"))->text();
    const QString reponse = reponses.takeFirst();
    // "ok" gives Command1 and "oui" Command2; everything else, "non" included, falls to Command3.
    const char* bouton = reponse == u"ok" ? "Command1" : reponse == u"oui" ? "Command2" : "Command3";
    // The next box may open from within this click: its answer is armed first.
    repondre(textes, reponses);
    QTest::mouseClick(boite->findChild<QPushButton*>(QString::fromLatin1(bouton)), Qt::LeftButton);
  });
}

// These texts are the English ones, so they match only while `langue_interface` is
// `langue_anglais`, which init() sets before each test.
const QString texte_enregistre = QStringLiteral("This project has been saved as ");
const QString texte_question =
    QStringLiteral("This project has been modified. Do you want to save changes ?");
// A failed save leaves the project open: it never announces its end.
const QString texte_erreur =
    QStringLiteral("Read / Write file error. The project has not been saved and stays open.");

}  // namespace

// Each test starts from global states and services that init() resets, and from a new main window.
// The disk is not reset: the temporary folder serves the whole run, so an output folder made by
// one test is still there for the next. That is why the tests that create one use different names,
// such as "premier", "cree" and "depuis_fermeture".
class TestEnregistrement : public QObject {
  Q_OBJECT

 private:
  // Owns the whole fixture on disk, which is deleted along with the test object.
  QTemporaryDir m_temp;
  QString m_bureau;  // the fixture desktop, ending without '/'
  QString m_site;    // the opened site, ending with '/'
  std::unique_ptr<FenetrePrincipale> m_principale;
  QStringList m_journal;
  // The texts of the boxes answered so far, in order. A test that does two things in a row clears
  // it between them.
  QStringList m_messages;

  EnregistreSous* ouvrir_enregistre_sous() {
    EnregistreSous* f = afficher_fenetre_enregistre_sous();
    if (!QTest::qWaitForWindowExposed(f)) qWarning("save-as window not exposed");
    return f;
  }

  // Walks the whole tree and compares folder paths exactly; the callers pass them ending with '/'.
  // Gives null when no node stands for the folder.
  QTreeWidgetItem* noeud(EnregistreSous* f, const QString& dossier) {
    ArbreDossiers* arbre = f->TreeView1();
    QTreeWidgetItemIterator it(arbre);
    for (; *it; ++it)
      if (arbre->dossier_noeud(*it) == dossier) return *it;
    return nullptr;
  }

  // Chooses a parent folder in the tree, as a click does.
  void choisir(EnregistreSous* f, const QString& dossier) {
    QTreeWidgetItem* n = noeud(f, dossier);
    // The check keeps a null node from reaching the click handler. It leaves only this helper, so
    // the test continues with no parent chosen.
    QVERIFY2(n, qPrintable(dossier));
    f->TreeView1_NodeClick(n);
  }

  // A work folder holding an analysed site, and the project in hand.
  void projet_analyse() {
    // The work folder is read at run time, after init() has prepared it; the page and image files
    // below need it to exist.
    const QString travail = etat_demarrage().dossier_travail;
    ecrire(travail + "/ca1.htm");
    ecrire(travail + "/ca7.htm");
    ecrire(travail + "/image.gif", "GIF");
    // Creates CSScassora on the way to xw, so the sheet and the badge can be written into it
    // afterwards.
    QDir().mkpath(travail + "/CSScassora/xw");
    ecrire(travail + "/CSScassora/xw/placeholder.bmp");
    ecrire(travail + "/CSScassora/cassora.css", ".style1 { color: #FF0000 }\n");
    ecrire(travail + "/CSScassora/cassora.png", "PNG");
    // No page is listed in the state, though two page files lie in the folder: the save tests
    // built on this project check the copying of files and the flags, not the rewriting of pages.
    etat_pages() = EtatPages{};
    EtatProjet& projet = etat_projet();
    projet.dossier_site = m_site.toStdString();
    projet.dossier_travail = travail.toStdString();
    projet.convertir_xhtml = false;
    // Without this flag Close and Quit would ask nothing and File > Save would do nothing.
    projet.projet_modifie = true;
    etat_principal().mode_travail = mode::liste;
  }

 private slots:
  void initTestCase() {
    QVERIFY(m_temp.isValid());
    // Keeps the settings of the person running the tests out of reach: configuration paths that
    // follow this variable now lead into the temporary folder.
    qputenv("XDG_CONFIG_HOME", (m_temp.path() + "/config").toUtf8());
    QVERIFY(QDir().mkpath(m_temp.path() + "/tmp"));
    QVERIFY(definir_dossier_travail(m_temp.path() + "/tmp"));
    m_bureau = m_temp.path() + "/bureau";
    m_site = m_bureau + "/site/";
    QVERIFY(QDir().mkpath(m_site + "sub"));
    // Makes "sorties" as well as "existant". With the file written below, this gives the tests one
    // name taken by a folder and one taken by a file.
    QVERIFY(QDir().mkpath(m_bureau + "/sorties/existant"));
    ecrire(m_bureau + "/sorties/fichier");
  }

  void init() {
    services_fenetre_principale() = ServicesFenetrePrincipale{};
    services_fenetre_site() = ServicesFenetreSite{};
    services_enregistrement() = ServicesEnregistrement{};
    services_annulation() = ServicesAnnulation{};
    etat_historique_page() = EtatHistoriquePage{};
    etat_enregistrement() = EtatEnregistrement{};
    etat_principal() = EtatPrincipal{};
    etat_fenetres() = EtatFenetres{};
    etat_projet() = EtatProjet{};
    etat_projet().dossier_site = m_site.toStdString();
    preferences() = Preferences{};
    langue_interface = langue_anglais;
    m_journal.clear();
    m_messages.clear();
    // Needed before every test, because the quit tests delete the work folder.
    preparer_dossier_travail();

    // The main window's record is filled in before the window is constructed at the end of init(),
    // since the line above that resets the window states has emptied it.
    fiche_fenetre& principale = etat_fenetres().tableau_fenetres[index_fenetre::menu_general];
    principale.nom_fenetre = QStringLiteral("menu_général");
    principale.largeur = 18000;
    principale.hauteur = 12000;

    inscrire_services_enregistrement();
    inscrire_commandes_contextuelles();
    inscrire_procedure_de_fermeture();
    // The tree is limited to the fixture desktop and a home folder below the temporary one, so it
    // doesn't depend on the machine's own folders.
    services_fenetre_site().racines_arbre = [this] {
      return RacinesArbre{m_bureau, m_temp.path() + "/maison", {}};
    };
    // Only notes the call. The project state is left as it was, so a test can still inspect it
    // after a close.
    services_enregistrement().fermer_projet = [this] { m_journal << QStringLiteral("fermer_projet"); };
    // A fixed length makes the limit on names computable: nameBoxKeepsToTheLengthLimit counts on
    // these 60 characters.
    services_enregistrement().longueur_chemin_max = [] { return 60; };

    m_principale = std::make_unique<FenetrePrincipale>();
    m_principale->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_principale.get()));
  }

  void cleanup() {
    if (EnregistreSous* f = fenetre_enregistre_sous()) f->close();
    // Carries out pending deferred deletions now. Otherwise they would wait for an event loop, and
    // a closed window could outlive the main window destroyed next.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_principale.reset();
  }

  // ---- The save-as window: the name box ----

  void nameBoxRefusesForbiddenCharacters_data() {
    QTest::addColumn<QString>("nom");
    QTest::newRow("double quote") << QStringLiteral("ab\"c");
    QTest::newRow("backslash") << QStringLiteral("a\\b");
    QTest::newRow("slash") << QStringLiteral("a/b");
    QTest::newRow("colon") << QStringLiteral("a:b");
    QTest::newRow("star") << QStringLiteral("*");
  }
  void nameBoxRefusesForbiddenCharacters() {
    QFETCH(QString, nom);
    EnregistreSous* f = ouvrir_enregistre_sous();
    choisir(f, m_bureau + "/sorties/");
    // An accepted name to fall back on. Without it, a box that goes back to its previous text
    // couldn't be told from one that merely empties itself.
    f->Text3()->setText(QStringLiteral("ab"));
    repondre(&m_messages, {"ok"});
    f->Text3()->setText(nom);
    // Exactly one message: putting the old text back must not raise a second one.
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages[0], QStringLiteral("A folder name cannot contain any of the following "
                                           "characters :   \\ /  : * ? \" < > | "));
    // The whole entry is refused, not just the forbidden character: "ab"c" goes back to "ab" and
    // doesn't become "abc".
    QCOMPARE(f->Text3()->text(), QStringLiteral("ab"));
    QCOMPARE(f->chemin_propose()[1], QStringLiteral("ab"));
  }

  void nameBoxKeepsToTheLengthLimit() {
    EnregistreSous* f = ouvrir_enregistre_sous();
    const QString parent = m_bureau + "/sorties/";
    choisir(f, parent);
    // The limit is 253 less the parent's length and less the longest path inside the project, so
    // it shrinks as the temporary folder's path grows.
    const int limite = 253 - parent.size() - 60;
    QCOMPARE(longueur_nom_permise(parent, 60), limite);
    f->Text3()->setText(QString(limite, QLatin1Char('n')));
    QVERIFY(m_messages.isEmpty());
    QCOMPARE(f->chemin_propose()[1].size(), limite);
    repondre(&m_messages, {"ok"});
    f->Text3()->setText(QString(limite + 1, QLatin1Char('n')));
    // Comparing the whole list also proves that a name of exactly the limit raised no message;
    // only the one with a character more did.
    QCOMPARE(m_messages, QStringList{"You have gone over the allowed number of characters"});
    QCOMPARE(f->Text3()->text().size(), limite);
    // The parent's own example: 9 characters and 60 give 184.
    QCOMPARE(longueur_nom_permise(QStringLiteral("/Sites/ab"), 60), 184);
  }

  // ---- The save-as window: when OK is offered ----

  void okIsOfferedOnlyForAFreePlaceOutsideTheProject_data() {
    QTest::addColumn<QString>("parent");  // below the temporary folder; "" none; <work> the work folder
    QTest::addColumn<QString>("nom");
    QTest::addColumn<RefusSortie>("refus");
    QTest::newRow("no parent") << QString() << "neuf" << RefusSortie::incomplet;
    QTest::newRow("new folder") << "bureau/sorties/" << "neuf" << RefusSortie::aucun;
    QTest::newRow("empty name") << "bureau/sorties/" << "" << RefusSortie::incomplet;
    QTest::newRow("folder taken") << "bureau/sorties/" << "existant" << RefusSortie::existe;
    QTest::newRow("file taken") << "bureau/sorties/" << "fichier" << RefusSortie::existe;
    QTest::newRow("dot dot") << "bureau/sorties/" << ".." << RefusSortie::incomplet;
    QTest::newRow("inside the site") << "bureau/site/" << "neuf" << RefusSortie::chevauchement;
    QTest::newRow("inside the work folder") << "<work>/" << "neuf" << RefusSortie::chevauchement;
  }
  void okIsOfferedOnlyForAFreePlaceOutsideTheProject() {
    QFETCH(QString, parent);
    QFETCH(QString, nom);
    QFETCH(RefusSortie, refus);
    // The table holds paths relative to the temporary folder. No parent must stay an empty string,
    // as a prefix would turn it into an existing folder.
    QString p = parent.isEmpty() ? QString() : m_temp.path() + "/" + parent;
    if (parent.startsWith(u"<work>")) p = etat_demarrage().dossier_travail + "/";
    QCOMPARE(refus_sortie(p, nom), refus);
    // The yes-or-no answer has to agree with the detailed reason for each row: possible only when
    // the refusal is `aucun`.
    QCOMPARE(sortie_possible(p, nom), refus == RefusSortie::aucun);
  }

  void okIsOfferedForTheProjectsOwnOutputFolder() {
    // The same "existant" is refused as taken in the table above. It becomes acceptable once it is
    // the project's own output folder, so that a project can be saved again in place.
    etat_projet().dossier_sortie = (m_bureau + "/sorties/existant").toStdString();
    QVERIFY(sortie_possible(m_bureau + "/sorties/", QStringLiteral("existant")));
  }

  void labelShowsTheFolderOrAQuestionMark() {
    EnregistreSous* f = ouvrir_enregistre_sous();
    QCOMPARE(f->windowTitle(), QStringLiteral("Save as .."));
    QVERIFY(!f->Command2()->isEnabled());
    QCOMPARE(f->Label3()->text(), QStringLiteral("Choose the folder to save into"));
    choisir(f, m_bureau + "/sorties/");
    QCOMPARE(f->Label3()->text(), QStringLiteral("Type a name for the new folder"));
    f->Text3()->setText(QStringLiteral("neuf"));
    QVERIFY(f->Command2()->isEnabled());
    // Both the whole path and the form shortened to ".." and the name are accepted, since the
    // length of the temporary path varies from one machine to another.
    QVERIFY(f->Label3()->text() == QDir::toNativeSeparators(m_bureau + "/sorties/neuf") ||
            f->Label3()->text() == QStringLiteral("..") + QDir::separator() + "neuf");
    // A folder that is there already: the label says so, naming it; the
    // whole path in its tooltip.
    f->Text3()->setText(QStringLiteral("existant"));
    QVERIFY(!f->Command2()->isEnabled());
    const QString existant = QDir::toNativeSeparators(m_bureau + "/sorties/existant");
    QCOMPARE(f->Label3()->toolTip(), QStringLiteral("“%1” already exists").arg(existant));
    QVERIFY2(f->Label3()->text() == f->Label3()->toolTip() ||
                 f->Label3()->text() == QStringLiteral("“existant” already exists"),
             qPrintable(f->Label3()->text()));
    // Inside the site: the overlap, with the folder's name.
    choisir(f, m_bureau + "/site/");
    f->Text3()->setText(QStringLiteral("copie"));
    QVERIFY(!f->Command2()->isEnabled());
    QCOMPARE(f->Label3()->toolTip(),
             QStringLiteral("“%1” overlaps the opened site or the work folder")
                 .arg(QDir::toNativeSeparators(m_bureau + "/site/copie")));
    QVERIFY2(f->Label3()->text().startsWith(QStringLiteral("“")), qPrintable(f->Label3()->text()));
    // The height the wrapped text needs at the label's present width must not exceed the label's
    // height, or the end of the reason would be cut off.
    QVERIFY(f->Label3()->heightForWidth(f->Label3()->width()) <= f->Label3()->height());
    // A longer language: the reason still shows whole, on two lines.
    langue_interface = langue_espagnol;
    // The name has to change for the label to be worked out again: switching the language variable
    // alone doesn't touch a text already shown.
    f->Text3()->setText(QStringLiteral("copia"));
    QVERIFY2(f->Label3()->text().endsWith(
                 QStringLiteral(" se solapa con el sitio abierto o con la carpeta de trabajo")),
             qPrintable(f->Label3()->text()));
    QVERIFY(f->Label3()->heightForWidth(f->Label3()->width()) <= f->Label3()->height());
    langue_interface = langue_anglais;
    // No name: the label asks for one.
    f->Text3()->clear();
    QCOMPARE(f->Label3()->text(), QStringLiteral("Type a name for the new folder"));
    QVERIFY(f->Label3()->toolTip().isEmpty());
    // The Computer node has no folder: no parent.
    f->TreeView1_NodeClick(f->TreeView1()->noeud_ordinateur());
    QVERIFY(f->chemin_propose()[0].isEmpty());
    QVERIFY(!f->Command2()->isEnabled());
  }

  // Cancel drops the Close or Quit that opened the window; the close box
  // only unloads it, and the pending command stays.
  void cancelDropsTheCommandThatOpenedTheWindowTheCloseBoxKeepsIt() {
    // Both ways out run on the same starting flags, so `!par_bouton` is the expected value of
    // each: false after Cancel, true after the close box.
    for (bool par_bouton : {true, false}) {
      etat_enregistrement().enregistrer_sous_depuis_fermeture = true;
      etat_enregistrement().quitter_apres_enregistrement = true;
      EnregistreSous* f = ouvrir_enregistre_sous();
      if (par_bouton)
        QTest::mouseClick(f->Command1(), Qt::LeftButton);
      else
        f->close();
      QCOMPARE(etat_enregistrement().enregistrer_sous_depuis_fermeture, !par_bouton);
      QCOMPARE(etat_enregistrement().quitter_apres_enregistrement, !par_bouton);
      QVERIFY(fenetre_enregistre_sous() == nullptr);
    }
    etat_enregistrement().enregistrer_sous_depuis_fermeture = false;
    etat_enregistrement().quitter_apres_enregistrement = false;
  }

  // ---- Saving ----

  void okSavesTheProjectAndASecondSaveGoesToTheSameFolder() {
    projet_analyse();
    EnregistreSous* f = ouvrir_enregistre_sous();
    choisir(f, m_bureau + "/sorties/");
    f->Text3()->setText(QStringLiteral("premier"));
    QVERIFY(f->Command2()->isEnabled());
    // Armed before the click, because the save reports its result in a box that opens within it.
    repondre(&m_messages, {"ok"});
    QTest::mouseClick(f->Command2(), Qt::LeftButton);

    const QString sortie = m_bureau + "/sorties/premier";
    QCOMPARE(m_messages, QStringList{texte_enregistre + QDir::toNativeSeparators(sortie)});
    QCOMPARE(QString::fromStdString(etat_projet().dossier_sortie), sortie);
    QVERIFY(etat_projet().projet_enregistre);
    QVERIFY(!etat_projet().projet_modifie);
    QVERIFY(QFile::exists(sortie + "/image.gif"));
    QVERIFY(QFile::exists(sortie + "/CSScassora/cassora.css"));
    QVERIFY(QFile::exists(sortie + "/CSScassora/cassora.png"));
    // The page files ca1.htm and ca7.htm and the xw folder exist only for the work in progress:
    // they must stay in the work folder and not reach the output.
    for (const char* absent : {"/ca1.htm", "/ca7.htm", "/CSScassora/xw"})
      QVERIFY2(!QFileInfo::exists(sortie + absent), absent);
    QVERIFY(post_t() == nullptr);

    // File > Save: nothing while unmodified, then the same folder, no dialog.
    m_messages.clear();
    // No answer is armed here, as no box is expected: the save has just cleared `projet_modifie`.
    commande_enregistrer_projet();
    QVERIFY(m_messages.isEmpty());
    etat_projet().projet_modifie = true;
    repondre(&m_messages, {"ok"});
    commande_enregistrer_projet();
    QVERIFY(fenetre_enregistre_sous() == nullptr);
    QCOMPARE(m_messages, QStringList{texte_enregistre + QDir::toNativeSeparators(sortie)});
  }

  void aFailedSaveKeepsTheProjectOpenAndModified() {
    projet_analyse();
    // An output folder inside the site is refused by the save itself.
    etat_projet().dossier_sortie = (m_site + "sortie").toStdString();
    etat_projet().parties_dossier_sortie = {m_site.toStdString(), "sortie"};
    repondre(&m_messages, {"ok"});
    QVERIFY(!sauvegarder_site());
    QCOMPARE(m_messages.size(), 1);
    QVERIFY(m_messages[0].startsWith(texte_erreur));
    QVERIFY(m_messages[0].contains(QStringLiteral("sortie")));
    // The refusal comes before anything is created, so the site is left without a stray folder.
    QVERIFY(!QFileInfo::exists(m_site + "sortie"));
    QVERIFY(etat_projet().projet_modifie);
    QVERIFY(!etat_projet().projet_enregistre);
    QVERIFY(m_journal.isEmpty());  // not closed

    // A parent that vanished: the folder can't be created.
    m_messages.clear();
    // This folder overlaps neither the site nor the work folder, so the failure comes from the
    // missing parent alone.
    etat_projet().dossier_sortie = (m_bureau + "/parti/sortie").toStdString();
    etat_projet().parties_dossier_sortie = {(m_bureau + "/parti/").toStdString(), "sortie"};
    repondre(&m_messages, {"ok"});
    QVERIFY(!sauvegarder_site());
    // `value(0)` gives an empty string when no message came, so the check fails cleanly where an
    // index would stop the program.
    QVERIFY(m_messages.value(0).startsWith(texte_erreur));
    QVERIFY(m_journal.isEmpty());
  }

  void creerSousDossierRefusesATakenName() {
    QVERIFY(!creer_sous_dossier(m_bureau + "/sorties/", QStringLiteral("fichier")));
    QVERIFY(!creer_sous_dossier(m_bureau + "/sorties/", QStringLiteral("existant")));
    // A missing parent is a failure too: the function makes one level only and doesn't build the
    // path leading to it.
    QVERIFY(!creer_sous_dossier(m_bureau + "/absent/", QStringLiteral("x")));
    QVERIFY(creer_sous_dossier(m_bureau + "/sorties/", QStringLiteral("cree")));
    QVERIFY(QFileInfo(m_bureau + "/sorties/cree").isDir());
  }

  // ---- File > Close ----

  void closeOnAnUnmodifiedProjectAsksNothing() {
    // The state fresh from init() counts as unmodified, so the close service is reached without a
    // question.
    commande_fermer_projet();
    QVERIFY(m_messages.isEmpty());
    QCOMPARE(m_journal, QStringList{"fermer_projet"});
  }

  void closeWithNoClosesWithoutSaving() {
    projet_analyse();
    repondre(&m_messages, {"non"});
    commande_fermer_projet();
    QCOMPARE(m_messages, QStringList{texte_question});
    QCOMPARE(m_journal, QStringList{"fermer_projet"});
  }

  void closeWithYesOnANeverSavedProjectOpensSaveAsThenCloses() {
    projet_analyse();
    repondre(&m_messages, {"oui"});
    commande_fermer_projet();
    // The command has returned while the save-as window is still open. The close is only
    // remembered, in `enregistrer_sous_depuis_fermeture`, and takes place once OK has saved.
    EnregistreSous* f = fenetre_enregistre_sous();
    QVERIFY(f);
    QVERIFY(etat_enregistrement().enregistrer_sous_depuis_fermeture);
    QVERIFY(m_journal.isEmpty());
    choisir(f, m_bureau + "/sorties/");
    f->Text3()->setText(QStringLiteral("depuis_fermeture"));
    repondre(&m_messages, {"ok"});
    QTest::mouseClick(f->Command2(), Qt::LeftButton);
    // The question and the save notice, with no second question: the close that follows the save
    // finds the project unmodified.
    QCOMPARE(m_messages.size(), 2);
    QVERIFY(m_messages[1].startsWith(texte_enregistre));
    QCOMPARE(m_journal, QStringList{"fermer_projet"});
  }

  void closeAfterAFailedSaveAsksAgain() {
    projet_analyse();
    // Marked as saved before and given an output folder, the project is saved directly, without
    // the save-as window. The two answers are Yes to the question and OK to the error.
    etat_projet().projet_enregistre = true;
    etat_projet().dossier_sortie = (m_site + "sortie").toStdString();  // refused
    repondre(&m_messages, {"oui", "ok"});
    commande_fermer_projet();
    QCOMPARE(m_messages.size(), 2);
    QVERIFY(m_messages[1].startsWith(texte_erreur));
    QVERIFY(m_journal.isEmpty());
    QVERIFY(etat_projet().projet_modifie);
  }

  // ---- Quit ----

  void quitWithoutChangesAsksNothingAndRemovesTheWorkFolder() {
    QVERIFY(QFileInfo::exists(etat_demarrage().dossier_travail));
    // 0 lets the program quit; the tests below get 1 when it must stay.
    QCOMPARE(procedure_de_fermeture(), std::int16_t{0});
    QVERIFY(m_messages.isEmpty());
    QVERIFY(!QFileInfo::exists(etat_demarrage().dossier_travail));
  }

  void quitWithNoRemovesTheWorkFolder() {
    projet_analyse();
    repondre(&m_messages, {"non"});
    QCOMPARE(procedure_de_fermeture(), std::int16_t{0});
    QCOMPARE(m_messages, QStringList{texte_question});
    QVERIFY(!QFileInfo::exists(etat_demarrage().dossier_travail));
  }

  void quitWithYesOnANeverSavedProjectOpensSaveAsAndStays() {
    projet_analyse();
    repondre(&m_messages, {"oui"});
    QCOMPARE(procedure_de_fermeture(), std::int16_t{1});
    QVERIFY(fenetre_enregistre_sous());
    QVERIFY(etat_enregistrement().quitter_apres_enregistrement);
    // The work folder has to survive: the save still to be made from the save-as window copies its
    // files.
    QVERIFY(QFileInfo::exists(etat_demarrage().dossier_travail + "/image.gif"));
  }

  void quitAfterAFailedSaveKeepsTheWorkFolder() {
    projet_analyse();
    etat_projet().projet_enregistre = true;
    // An output folder inside the work folder overlaps it, so the save is refused. Removing the
    // work folder after that would lose the unsaved changes.
    etat_projet().dossier_sortie = (etat_demarrage().dossier_travail + "/dedans").toStdString();
    repondre(&m_messages, {"oui", "ok"});
    QCOMPARE(procedure_de_fermeture(), std::int16_t{1});
    QVERIFY(m_messages.value(1).startsWith(texte_erreur));
    QVERIFY(QFileInfo::exists(etat_demarrage().dossier_travail + "/image.gif"));
  }

  void mainWindowRefusesToCloseWhileBusy() {
    // The disabled Quit item is what marks the program as busy. The close is refused before the
    // quit procedure can remove the work folder.
    m_principale->controles().mnu_quitter->setEnabled(false);
    QVERIFY(!m_principale->close());
    QVERIFY(QFileInfo::exists(etat_demarrage().dossier_travail));
  }

  // ---- Contextual commands ----

  void localUndoAndRedoStepThePageHistory() {
    etat_principal().mode_travail = mode::local;
    // With 3 and nothing undone, two steps back are possible: the undone count goes from 0 to 1 to
    // 2, where Undo is disabled and Redo enabled. Two redos bring it back to 0 and swap the two
    // again.
    etat_historique_page() = {3, 0};
    QList<bool> pas;
    // Notes the direction of each step in place of changing a page: true for undo, false for redo.
    services_annulation().annuler_retablir_niveau_local = [&pas](bool annuler) { pas << annuler; };
    ControlesMenuGeneral& c = m_principale->controles();
    commande_annuler();
    commande_annuler();
    QCOMPARE(etat_historique_page().niveaux_annules_page, std::int16_t{2});
    QVERIFY(!c.edission[0]->isEnabled());
    QVERIFY(c.edission[1]->isEnabled());
    QVERIFY(etat_projet().projet_modifie);
    commande_retablir();
    commande_retablir();
    QCOMPARE(etat_historique_page().niveaux_annules_page, std::int16_t{0});
    QVERIFY(c.edission[0]->isEnabled());
    QVERIFY(!c.edission[1]->isEnabled());
    QCOMPARE(pas, (QList<bool>{true, true, false, false}));
  }

  void globalUndoMarksModifiedAndOpensTheUndoWindow() {
    etat_principal().mode_travail = mode::survol;
    commande_annuler();  // no undo window yet: nothing at all
    QVERIFY(!etat_projet().projet_modifie);
    QList<bool> listes;
    services_annulation().afficher_undo_redo = [&listes](bool annuler) { listes << annuler; };
    commande_retablir();
    QVERIFY(etat_projet().projet_modifie);
    QCOMPARE(listes, QList<bool>{false});
  }

  void saveOnANeverSavedProjectOpensSaveAs() {
    // The project is unmodified here, yet the window opens: the rule that an unmodified project
    // isn't saved holds only once it has an output folder.
    commande_enregistrer_projet();
    QVERIFY(fenetre_enregistre_sous());
  }
};

QTEST_MAIN(TestEnregistrement)
#include "tst_enregistrement.moc"
