// The whole program in Global by List mode, driven as a user drives it, with
// every service the program registers: start-up and the main window, a site
// opened through the site window and the processing window, the tool windows
// loaded and placed, a styles-list row shown everywhere, a colour and a size
// changed in the edit panel, undo and redo through the history list, another
// grouping criterion, Global Hover, the standardise dialog, a rename, Save as
// into an output folder, and the close of the project.
//
// The test functions run in order on one project. The program folder, the
// temporary folder, the settings and the folder tree's roots are the test's
// own; the site is a copy of tests/data/sites/parcours.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QWebEngineView>
#include <QtTest>
#include <map>
#include <memory>

#include "app/apropos.h"
#include "app/configuration.h"
#include "app/core/demarrage_etat.h"
#include "app/core/textes.h"
#include "app/demarrage.h"
#include "app/programme_essai.h"
#include "app/services_programme.h"
#include "editors/changer_nom_style.h"
#include "editors/composeur_polices.h"
#include "editors/core/annulation.h"
#include "editors/editeur_proprietes.h"
#include "editors/liste_annulation.h"
#include "editors/picolor.h"
#include "editors/uniformiser.h"
#include "mainwindow/barre_etat.h"
#include "mainwindow/etat_principal.h"
#include "mainwindow/fenetre_principale.h"
#include "mainwindow/fenetres_outils.h"
#include "site/arbre_dossiers.h"
#include "site/clics_site.h"
#include "site/core/analyse_programme.h"
#include "site/core/pages.h"
#include "site/fenetre_enregistrer_sous.h"
#include "site/fenetre_site.h"
#include "site/fenetre_traitement.h"
#include "site/liste_fichiers_site.h"
#include "styles/style.h"
#include "views/core/etat_vues.h"
#include "views/fenetre_styles.h"
#include "views/services_vues.h"

using namespace cassora;

namespace {

QByteArray lire(const QString& chemin) {
  QFile f(chemin);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Every file below `dossier` with its bytes, by relative path.
std::map<QString, QByteArray> contenu(const QString& dossier) {
  std::map<QString, QByteArray> fichiers;
  QDirIterator it(dossier, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    fichiers[QDir(dossier).relativeFilePath(it.filePath())] = lire(it.filePath());
  }
  return fichiers;
}

}  // namespace

class TstParcoursGlobal : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir m_temp;
  QString m_site;    // the site folder the user opens
  QString m_sortie;  // where Save as puts the site
  std::map<QString, QByteArray> m_site_avant;
  std::unique_ptr<test::Repondeur> m_repondeur;
  std::vector<std::string> m_styles_rouges;  // the style keys of the red Arial text
  std::string m_taille_rouge;                // their size before the change

  ControlesMenuGeneral& p() { return menu_general()->controles(); }
  const ControlesFenetreSite& site() { return fenetre_site()->controles(); }

  QTreeWidgetItem* noeud(const QString& dossier) {
    return test::noeud_dossier(site().TreeView1, dossier);
  }

  void cliquer_fichier(const QString& nom) { test::cliquer_fichier(site().ListView2, nom); }

  // The row of the element that holds the red style (rows are numbered anew
  // at every regrouping).
  QTreeWidgetItem* ligne_rouge() {
    QTreeWidget* liste = liste_styles();
    for (int i = 0; liste && i < liste->topLevelItemCount(); ++i) {
      const QString cle = liste->topLevelItem(i)->data(0, role_cle_ligne).toString();
      const std::vector<std::string> cles = styles_element(cle);
      if (std::find(cles.begin(), cles.end(), m_styles_rouges.at(0)) != cles.end())
        return liste->topLevelItem(i);
    }
    return nullptr;
  }

  // The style keys of the element on the styles-list row `cle`.
  std::vector<std::string> styles_element(const QString& cle) {
    const EtatVues& vues = etat_vues();
    std::vector<std::string> cles;
    const auto it = vues.dico_elements.find(cle.toStdString());
    if (it == vues.dico_elements.end()) return cles;
    const std::string& liste = vues.tableau_elements.at(static_cast<std::size_t>(it->second)).styles_element;
    for (std::size_t debut = 0, fin; (fin = liste.find("**", debut)) != std::string::npos; debut = fin + 2)
      cles.push_back(liste.substr(debut, fin - debut));
    return cles;
  }

  // Every style of the red element has the colour and the size.
  void verifier_styles(const std::vector<std::string>& cles, const char* couleur, const char* taille) {
    QVERIFY(!cles.empty());
    for (const std::string& cle : cles) {
      const ref_style s = trouver_style(etat_styles(), cle);
      QVERIFY2(s, cle.c_str());
      QCOMPARE(QString::fromStdString(s->COULEUR), QString::fromLatin1(couleur));
      QCOMPARE(QString::fromStdString(s->T640), QString::fromLatin1(taille));
    }
  }

  // The window `dialogue` is transient for: the window manager keeps it above.
  static QWindow* proprietaire(QWidget* dialogue) {
    return dialogue && dialogue->windowHandle() ? dialogue->windowHandle()->transientParent()
                                                : nullptr;
  }

  // Clicks a one-button toolbar's button as the user does.
  static void cliquer_barre(QToolBar* barre) {
    QVERIFY(barre);
    QWidget* bouton = barre->widgetForAction(barre->actions().value(0));
    QVERIFY(bouton);
    QVERIFY(bouton->isEnabled());
    QTest::mouseClick(bouton, Qt::LeftButton);
  }

  void cliquer_ligne(QTreeWidgetItem* ligne) {
    QTreeWidget* liste = liste_styles();
    liste->scrollToItem(ligne);
    QRect r = liste->visualItemRect(ligne);
    // Column 1: away from the check box of column 0.
    r.setLeft(liste->header()->sectionPosition(1) + 2);
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, r.center());
  }

 private slots:
  void initTestCase() {
    QVERIFY(m_temp.isValid());
    m_repondeur = std::make_unique<test::Repondeur>();

    // The program, its folders and the site under the desktop of the folder tree.
    m_site = test::demarrer_programme_essai(m_temp.path(), QStringLiteral("parcours"));
    QVERIFY(!m_site.isEmpty());
    m_site_avant = contenu(m_site);
    m_sortie = m_temp.path() + "/sortie";
    QVERIFY(QDir().mkpath(m_sortie));
  }

  void cleanupTestCase() {
    fermer_programme();
    m_repondeur.reset();
  }

  void startShowsTheMainWindowWithoutSite() {
    QVERIFY(menu_general());
    QVERIFY(QTest::qWaitForWindowExposed(menu_general()));
    QCOMPARE(etat_principal().mode_travail, mode::sans_site);
    QVERIFY(p().mnuouvrir->isEnabled());
    QVERIFY(!p().mnu_fermer->isEnabled());
    QVERIFY(!p().mmod[0]->isEnabled());
    QVERIFY(m_repondeur->vus.isEmpty());
  }

  void openingTheSiteHandsOverToGlobalByList() {
    p().mnuouvrir->trigger();
    QVERIFY(fenetre_site());
    QCOMPARE(etat_principal().mode_travail, mode::ouverture);
    QTreeWidgetItem* n = noeud(m_site);
    QVERIFY(n);
    ArbreDossiers* arbre = site().TreeView1;
    arbre->scrollToItem(n);
    QTest::mouseClick(arbre->viewport(), Qt::LeftButton, {}, arbre->visualItemRect(n).center());
    QCOMPARE(QString::fromStdString(etat_projet().dossier_site), m_site);
    cliquer_fichier(QStringLiteral("index.htm"));
    QVERIFY(site().command_suivant1->isEnabled());
    QTest::mouseClick(site().command_suivant1, Qt::LeftButton);

    FenetreTraitement* traitement = fenetre_traitement();
    QVERIFY(traitement);
    QCOMPARE(etat_principal().mode_travail, mode::traitement);
    const ControlesTraitement& c = traitement->controles();
    c.Option1[1]->click();  // keep HTML
    QTest::mouseClick(c.CommandOK, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(c.Command_suivant2->isEnabled(), 20000);
    QTest::mouseClick(c.Command_suivant2, Qt::LeftButton);
    QVERIFY(traitement->etape_trois());
    QAction* liste = bouton_barre(fenetres_outils().traitement.Toolbar1[1], 1);
    QVERIFY(liste && liste->isEnabled());
    liste->trigger();

    QTRY_VERIFY(fenetre_traitement() == nullptr);
    QVERIFY(fenetre_site() == nullptr);
    QCOMPARE(etat_principal().mode_travail, mode::liste);
    QVERIFY(p().Toolbar_tabstrip.bouton(2)->isChecked());
    QVERIFY(p().mmod[0]->isChecked());
    QVERIFY(p().mnu_enregistrersous->isEnabled());
    QVERIFY(!p().mnuouvrir->isEnabled());
    QCOMPARE(etat_principal().page_courante, QStringLiteral("index.htm"));
    QVERIFY2(m_repondeur->vus.isEmpty(), qPrintable(m_repondeur->vus.join('|')));
  }

  void toolWindowsAreLoadedAndPlaced() {
    FenetresOutils& f = fenetres_outils();
    QWidget* principale = menu_general();
    for (QWidget* w : {f.special_cassora.data(), f.editionflottant.data(),
                       f.listviewflottant.data(), f.browserflottant.data()}) {
      QVERIFY(w);
      QTRY_VERIFY(w->isVisible());
      // Inside the main window, with a size of its own.
      QVERIFY2(w->width() > 20 && w->height() > 20, qPrintable(w->objectName()));
      const QRect r(w->mapTo(principale, QPoint(0, 0)), w->size());
      QVERIFY2(principale->rect().intersects(r), qPrintable(w->objectName()));
    }
    // The three dockable windows do not overlap one another.
    const QWidget* ancrables[] = {f.special_cassora, f.editionflottant, f.listviewflottant};
    for (int i = 0; i < 3; ++i)
      for (int j = i + 1; j < 3; ++j) {
        const QRect a(ancrables[i]->mapTo(principale, QPoint(0, 0)), ancrables[i]->size());
        const QRect b(ancrables[j]->mapTo(principale, QPoint(0, 0)), ancrables[j]->size());
        QVERIFY2(!a.intersects(b), qPrintable(ancrables[i]->objectName() + " " +
                                              ancrables[j]->objectName()));
      }
    QVERIFY(f.styles.ListView1 && f.styles.WebBrowser1 && f.pages.ListView2 &&
            f.apercu.WebBrowser11);
  }

  void stylesListHasItsRows() {
    QTreeWidget* liste = liste_styles();
    QVERIFY(liste);
    QVERIFY(liste->topLevelItemCount() >= 3);
    QString lignes;
    QString cle_rouge;
    for (int i = 0; i < liste->topLevelItemCount(); ++i) {
      QTreeWidgetItem* l = liste->topLevelItem(i);
      const QString cle = l->data(0, role_cle_ligne).toString();
      QVERIFY(!cle.isEmpty());
      QVERIFY(!l->text(1).isEmpty());
      lignes += l->text(1) + u' ';
      // The row whose styles are the red Arial text.
      const std::vector<std::string> cles = styles_element(cle);
      QVERIFY(!cles.empty());
      const ref_style s = trouver_style(etat_styles(), cles[0]);
      QVERIFY(s);
      if (s->COULEUR == "#FF0000" && s->CUMULGISC.empty()) cle_rouge = cle;
    }
    QVERIFY2(!cle_rouge.isEmpty(), qPrintable(lignes));
    m_styles_rouges = styles_element(cle_rouge);
    QVERIFY(!m_styles_rouges.empty());
    m_taille_rouge = trouver_style(etat_styles(), m_styles_rouges[0])->T640;
    verifier_styles(m_styles_rouges, "#FF0000", m_taille_rouge.c_str());
  }

  void rowClickShowsTheElement() {
    const QString inspecteur = etat_demarrage().chemin_page_inspecteur;
    // Another row first: its element in the inspector page.
    QTreeWidgetItem* autre = liste_styles()->topLevelItem(0);
    if (autre == ligne_rouge()) autre = liste_styles()->topLevelItem(1);
    cliquer_ligne(autre);
    QCOMPARE(liste_styles()->currentItem(), autre);
    QByteArray page = lire(inspecteur);
    QVERIFY2(page.contains(autre->text(1).section(u' ', 0, 0).toLatin1()), page.constData());
    QVERIFY(!page.contains("#FF0000"));

    QTreeWidgetItem* ligne = ligne_rouge();
    QVERIFY(ligne);
    cliquer_ligne(ligne);
    QCOMPARE(liste_styles()->currentItem(), ligne);

    // The inspector page, written and shown.
    page = lire(inspecteur);
    QVERIFY2(page.contains("#FF0000"), page.constData());
    auto* navigateur = qobject_cast<QWebEngineView*>(fenetres_outils().styles.WebBrowser1.data());
    QTRY_COMPARE_WITH_TIMEOUT(navigateur->url(), QUrl::fromLocalFile(inspecteur), 10000);

    // The edit panel shows the style's values.
    ControlesEditeur& e = editeur_proprietes()->controles();
    QVERIFY2(e.Label100[0]->text().contains(QLatin1String("FF0000"), Qt::CaseInsensitive),
             qPrintable(e.Label100[0]->text()));
    QVERIFY(e.Combo1[0]->currentText().contains(QLatin1String("Arial"), Qt::CaseInsensitive));

    // The page list holds the pages where the element is, the preview one of them.
    QAbstractItemView* pages = fenetres_outils().pages.ListView2;
    QVERIFY(pages && pages->model());
    QStringList noms;
    for (int r = 0; r < pages->model()->rowCount(); ++r)
      noms << pages->model()->index(r, 0).data().toString();
    noms.sort();
    QCOMPARE(noms, QStringList({"index.htm", "suite.htm"}));
    QWebEngineView* apercu = fenetres_outils().apercu.WebBrowser11;
    QTRY_VERIFY_WITH_TIMEOUT(noms.contains(apercu->url().fileName()), 10000);
    QVERIFY2(m_repondeur->vus.isEmpty(), qPrintable(m_repondeur->vus.join('|')));
  }

  void colourAndSizeChangeThroughTheEditPanel() {
    ControlesEditeur& e = editeur_proprietes()->controles();
    // Text colour: the picker, green, OK.
    QWidget* bouton = e.Toolbar1->widgetForAction(e.Toolbar1->actions().value(0));
    QVERIFY(bouton);
    QTest::mouseClick(bouton, Qt::LeftButton);
    Picolor* picolor = fenetre_picolor();
    QVERIFY(picolor);
    QCOMPARE(proprietaire(picolor), menu_general()->windowHandle());
    ControlesPicolor& pc = picolor->controles();
    pc.VScroll1[0]->setValue(0);
    pc.VScroll1[1]->setValue(128);
    pc.VScroll1[2]->setValue(0);
    QCOMPARE(pc.Label144->text().toUpper(), QStringLiteral("#008000"));
    QTest::mouseClick(pc.Command1, Qt::LeftButton);
    QTRY_VERIFY(fenetre_picolor() == nullptr);
    QVERIFY2(e.Label100[0]->text().contains(QLatin1String("008000"), Qt::CaseInsensitive),
             qPrintable(e.Label100[0]->text()));

    // Size: 14 px, OK.
    e.VScroll1->setValue(1);
    e.Text1[0]->setText(QStringLiteral("14"));
    QCOMPARE(e.Text1[1]->text(), QStringLiteral("px"));
    QTest::mouseClick(e.Command1, Qt::LeftButton);
    QCOMPARE(e.Label3->text(), QStringLiteral("14px"));

    verifier_styles(m_styles_rouges, "#008000", "14px");
    QCOMPARE(historique_du_mode(mode::liste).size(), std::size_t(2));
    QVERIFY(p().edission[0]->isEnabled());
    QVERIFY(!p().edission[1]->isEnabled());
    QVERIFY(etat_projet().projet_modifie);
    QVERIFY2(m_repondeur->vus.isEmpty(), qPrintable(m_repondeur->vus.join('|')));
  }

  void undoAndRedoThroughTheHistoryList() {
    // Undo: the list offers both changes, newest first; the first row undoes the size.
    p().edission[0]->trigger();
    ListeAnnulation* liste = fenetre_liste_annulation();
    QVERIFY(liste);
    QCOMPARE(proprietaire(liste), menu_general()->windowHandle());
    QCOMPARE(liste->liste()->topLevelItemCount(), 2);
    liste->trouveritem(1);
    liste->ListView1_ItemClick(1);
    QTRY_VERIFY(fenetre_liste_annulation() == nullptr);
    verifier_styles(m_styles_rouges, "#008000", m_taille_rouge.c_str());
    QVERIFY(p().edission[1]->isEnabled());

    // Undo the colour too, then redo both.
    p().edission[0]->trigger();
    liste = fenetre_liste_annulation();
    QVERIFY(liste);
    QCOMPARE(liste->liste()->topLevelItemCount(), 1);
    liste->trouveritem(1);
    liste->ListView1_ItemClick(1);
    QTRY_VERIFY(fenetre_liste_annulation() == nullptr);
    verifier_styles(m_styles_rouges, "#FF0000", m_taille_rouge.c_str());
    QVERIFY(!p().edission[0]->isEnabled());

    p().edission[1]->trigger();
    liste = fenetre_liste_annulation();
    QVERIFY(liste);
    QCOMPARE(liste->liste()->topLevelItemCount(), 2);
    liste->trouveritem(2);
    liste->ListView1_ItemClick(2);
    QTRY_VERIFY(fenetre_liste_annulation() == nullptr);
    verifier_styles(m_styles_rouges, "#008000", "14px");
    QVERIFY(p().edission[0]->isEnabled());
    QVERIFY(!p().edission[1]->isEnabled());

    // The edit panel and the styles list follow the styles.
    ControlesEditeur& e = editeur_proprietes()->controles();
    QVERIFY2(e.Label100[0]->text().contains(QLatin1String("008000"), Qt::CaseInsensitive),
             qPrintable(e.Label100[0]->text()));
    QVERIFY2(m_repondeur->vus.isEmpty(), qPrintable(m_repondeur->vus.join('|')));
  }

  void groupingCriterionChanges() {
    const int lignes_par_style = liste_styles()->topLevelItemCount();
    cliquer_barre(fenetres_outils().styles.Toolbar2[1]);  // by colour
    QCOMPARE(etat_vues().critere_liste, critere::couleur);
    QVERIFY(bouton_barre(fenetres_outils().styles.Toolbar2[1], 1)->isChecked());
    QVERIFY(!bouton_barre(fenetres_outils().styles.Toolbar2[0], 1)->isChecked());
    // Black, green and blue text.
    QVERIFY(liste_styles()->topLevelItemCount() < lignes_par_style);
    QVERIFY(liste_styles()->topLevelItemCount() >= 3);

    cliquer_barre(fenetres_outils().styles.Toolbar2[0]);  // back to by style
    QCOMPARE(etat_vues().critere_liste, critere::style);
    QCOMPARE(liste_styles()->topLevelItemCount(), lignes_par_style);
    QVERIFY(ligne_rouge());
    QVERIFY2(m_repondeur->vus.isEmpty(), qPrintable(m_repondeur->vus.join('|')));
  }

  void globalHoverModeAndBack() {
    p().mmod[1]->trigger();
    QCOMPARE(etat_principal().mode_travail, mode::survol);
    QVERIFY(p().Toolbar_tabstrip.bouton(3)->isChecked());
    QVERIFY(p().mmod[1]->isChecked());
    QVERIFY(!p().fusionner->isEnabled());
    for (int i = 0; i < 11; ++i)
      QVERIFY(!bouton_barre(fenetres_outils().styles.Toolbar2[i], 1)->isEnabled());
    QVERIFY(etat_vues().critere_survol != critere::aucun);
    QAbstractItemView* pages = fenetres_outils().pages.ListView2;
    QCOMPARE(p().StatusBar1->texte_panneau(3),
             texte_langue(850) + QString::number(pages->model()->rowCount()));
    // The inspector shows the page without a hover style.
    auto* navigateur = qobject_cast<QWebEngineView*>(fenetres_outils().styles.WebBrowser1.data());
    QTRY_COMPARE_WITH_TIMEOUT(navigateur->url(), QUrl::fromLocalFile(etat_demarrage().chemin_page_inspecteur), 10000);
    QVERIFY(!lire(etat_demarrage().chemin_page_inspecteur).isEmpty());

    p().mmod[0]->trigger();
    QCOMPARE(etat_principal().mode_travail, mode::liste);
    QVERIFY(p().fusionner->isEnabled());
    QVERIFY(liste_styles()->topLevelItemCount() > 0);
    verifier_styles(m_styles_rouges, "#008000", "14px");
    QVERIFY2(m_repondeur->vus.isEmpty(), qPrintable(m_repondeur->vus.join('|')));
  }

  // Every dialog is transient for the window it belongs to, so that a click
  // on the disabled window behind never hides it: the main window, or the
  // dialog that opened it.
  void everyDialogBelongsToItsWindow() {
    QWindow* principale = menu_general()->windowHandle();
    QVERIFY(principale);

    p().mnua_proposde->trigger();
    QVERIFY(fenetre_a_propos());
    QCOMPARE(proprietaire(fenetre_a_propos()), principale);
    fenetre_a_propos()->close();
    QTRY_VERIFY(fenetre_a_propos() == nullptr);

    p().konfigurassion->trigger();
    Configuration* options = fenetre_configuration();
    QVERIFY(options);
    QCOMPARE(proprietaire(options), principale);
    auto* couleur = options->findChild<QToolButton*>(QStringLiteral("Toolbar1(0)"));
    QVERIFY(couleur);
    QTest::mouseClick(couleur, Qt::LeftButton);  // the picker over the options
    QVERIFY(fenetre_picolor());
    QCOMPARE(proprietaire(fenetre_picolor()), options->windowHandle());
    fenetre_picolor()->close();
    QTRY_VERIFY(fenetre_picolor() == nullptr);
    options->close();
    QTRY_VERIFY(fenetre_configuration() == nullptr);

    afficher_composeur_polices();
    QVERIFY(fenetre_composeur_polices());
    QCOMPARE(proprietaire(fenetre_composeur_polices()), principale);
    fenetre_composeur_polices()->close();
    QTRY_VERIFY(fenetre_composeur_polices() == nullptr);

    p().fusionner->trigger();
    Fusion* fusion = fenetre_fusion();
    QVERIFY(fusion);
    QCOMPARE(proprietaire(fusion), principale);
    fusion->controles().Option1[0]->click();  // the text colour: the picker over the dialog
    QVERIFY(fenetre_picolor());
    QCOMPARE(proprietaire(fenetre_picolor()), fusion->windowHandle());
    fenetre_picolor()->close();
    QTRY_VERIFY(fenetre_picolor() == nullptr);
    QVERIFY(fusion->isEnabled());
    fusion->close();
    QTRY_VERIFY(fenetre_fusion() == nullptr);

    // A message box belongs to the dialog that raised it.
    p().mnu_enregistrersous->trigger();
    EnregistreSous* enregistrer = fenetre_enregistre_sous();
    QVERIFY(enregistrer);
    QCOMPARE(proprietaire(enregistrer), principale);
    enregistrer->Text3()->setText(QStringLiteral("a:b"));  // refused with a message
    QTRY_COMPARE(m_repondeur->vus.size(), 1);
    QCOMPARE(m_repondeur->proprietaires, QStringList({QStringLiteral("enregistre_sous")}));
    m_repondeur->vus.clear();
    m_repondeur->proprietaires.clear();
    QTest::mouseClick(enregistrer->Command1(), Qt::LeftButton);
    QTRY_VERIFY(fenetre_enregistre_sous() == nullptr);
    QVERIFY(menu_general()->isEnabled());
  }

  void standardiseDialogOk() {
    const std::size_t avant = historique_du_mode(mode::liste).size();
    p().fusionner->trigger();
    Fusion* fusion = fenetre_fusion();
    QVERIFY(fusion);
    QVERIFY(QTest::qWaitForWindowExposed(fusion));
    // The text colours differ: that label reads "-".
    QCOMPARE(fusion->controles().Label1[0]->text(), QStringLiteral("-"));
    QTest::mouseClick(fusion->controles().Command1, Qt::LeftButton);
    QTRY_VERIFY(fenetre_fusion() == nullptr);
    // Nothing was chosen: the styles stay as they were.
    verifier_styles(m_styles_rouges, "#008000", "14px");
    QVERIFY(historique_du_mode(mode::liste).size() >= avant);
    QVERIFY(menu_general()->isEnabled());
    QVERIFY2(m_repondeur->vus.isEmpty(), qPrintable(m_repondeur->vus.join('|')));
  }

  void renameTheStyle() {
    QTreeWidgetItem* ligne = ligne_rouge();
    QVERIFY(ligne);
    cliquer_ligne(ligne);
    QCOMPARE(liste_styles()->selectedItems(), QList<QTreeWidgetItem*>({ligne}));
    cliquer_barre(fenetres_outils().styles.Toolbar2[10]);
    ChangerNomStyle* dialogue = fenetre_changer_nom_style();
    QVERIFY(dialogue);
    QCOMPARE(proprietaire(dialogue), menu_general()->windowHandle());
    dialogue->Text1()->setText(QStringLiteral("vertgrand"));
    QTest::mouseClick(dialogue->Command1(), Qt::LeftButton);
    QTRY_VERIFY(fenetre_changer_nom_style() == nullptr);
    const ref_style s = trouver_style(etat_styles(), m_styles_rouges[0]);
    QCOMPARE(QString::fromStdString(s->FAUX_NOM_INTERFACE), QStringLiteral(".vertgrand"));
    ligne = ligne_rouge();
    QVERIFY(ligne);
    bool vu = false;
    for (int c = 0; c < liste_styles()->columnCount(); ++c)
      vu = vu || ligne->text(c).contains(QLatin1String("vertgrand"));
    QVERIFY(vu);
    QVERIFY2(m_repondeur->vus.isEmpty(), qPrintable(m_repondeur->vus.join('|')));
  }

  void saveAsWritesTheEditedSite() {
    p().mnu_enregistrersous->trigger();
    EnregistreSous* fenetre = fenetre_enregistre_sous();
    QVERIFY(fenetre);
    ArbreDossiers* arbre = fenetre->TreeView1();
    QTreeWidgetItem* parent = nullptr;
    for (int essai = 0; essai < 3 && !parent; ++essai) {
      for (QTreeWidgetItemIterator it(arbre); *it; ++it)
        if (arbre->dossier_noeud(*it) == m_sortie + u'/') parent = *it;
      // The home folder's sub-folders appear when it is expanded.
      for (QTreeWidgetItemIterator it(arbre); *it && !parent; ++it)
        if (arbre->dossier_noeud(*it) == m_temp.path() + u'/') (*it)->setExpanded(true);
    }
    QVERIFY(parent);
    arbre->scrollToItem(parent);
    QTest::mouseClick(arbre->viewport(), Qt::LeftButton, {}, arbre->visualItemRect(parent).center());
    fenetre->Text3()->setText(QStringLiteral("resultat"));
    QVERIFY(fenetre->Command2()->isEnabled());
    QTest::mouseClick(fenetre->Command2(), Qt::LeftButton);

    const QString sortie = m_sortie + QStringLiteral("/resultat");
    QTRY_VERIFY_WITH_TIMEOUT(!etat_projet().projet_modifie, 30000);
    QTRY_COMPARE(m_repondeur->vus,
                 QStringList({texte_langue(913) + QDir::toNativeSeparators(sortie)}));
    m_repondeur->vus.clear();

    // The sheet holds the edited values under the new name.
    QDirIterator feuilles(sortie + QStringLiteral("/CSScassora"), {QStringLiteral("*.css")});
    QVERIFY(feuilles.hasNext());
    const QByteArray feuille = lire(feuilles.next()).toLower();
    const qsizetype regle = feuille.indexOf(".vertgrand");
    QVERIFY2(regle >= 0, feuille.constData());
    const QByteArray corps = feuille.mid(regle, feuille.indexOf('}', regle) - regle);
    QVERIFY2(corps.contains("#008000"), corps.constData());
    QVERIFY2(corps.contains("14px"), corps.constData());

    // The pages carry the class in place of the font tags.
    for (const char* page : {"index.htm", "suite.htm"}) {
      const QByteArray texte = lire(sortie + u'/' + QLatin1String(page));
      QVERIFY2(texte.contains("vertgrand"), texte.constData());
      QVERIFY2(!texte.toLower().contains("<font color=\"#ff0000\""), texte.constData());
    }
    QVERIFY(!QFileInfo::exists(sortie + QStringLiteral("/ca7.htm")));

    // The site that was opened is as it was.
    QVERIFY(contenu(m_site) == m_site_avant);
  }

  void closingTheProjectUnloadsTheToolWindows() {
    p().mnu_fermer->trigger();
    QTRY_COMPARE(etat_principal().mode_travail, mode::sans_site);
    FenetresOutils& f = fenetres_outils();
    QTRY_VERIFY(!f.special_cassora && !f.editionflottant && !f.listviewflottant &&
                !f.browserflottant);
    QVERIFY(p().mnuouvrir->isEnabled());
    QVERIFY(!p().mnu_fermer->isEnabled());
    QVERIFY(!p().mnu_enregistrersous->isEnabled());
    QVERIFY(!p().mmod[0]->isEnabled());
    QVERIFY(p().Toolbar_tabstrip.bouton(1)->isEnabled());
    QVERIFY(!p().Toolbar_tabstrip.bouton(2)->isEnabled());
    QVERIFY2(m_repondeur->vus.isEmpty(), qPrintable(m_repondeur->vus.join('|')));
    QVERIFY(contenu(m_site) == m_site_avant);
  }
};

int main(int argc, char** argv) {
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
  qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication application(argc, argv);
  TstParcoursGlobal test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_parcours_global.moc"
