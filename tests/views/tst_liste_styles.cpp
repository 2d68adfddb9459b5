// The styles list on screen: fills by mode and criterion, swatches, check
// states and their removal, the grouping criterion, the current row and the
// Local-mode list.
#include <QAction>
#include <QHeaderView>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

#include "editors/services_editeurs.h"
#include "engine/passe_page.h"
#include "mainwindow/barre_etat.h"
#include "mainwindow/fenetres_factices.h"
#include "site/core/analyse_programme.h"
#include "site/core/pages.h"
#include "styles/style.h"
#include "views/core/elements.h"
#include "views/core/etat_vues.h"
#include "views/liste_styles.h"
#include "views/rafraichissement.h"
#include "views/services_vues.h"

using namespace cassora;
using namespace cassora::essai;

namespace {

// Builds a style and adds it at the end of the registry, so the order of the calls is the
// registry's order. The fields without a parameter are the same for each style, which leaves font
// and size to tell groups apart. The caller must keep volume_total in step, as the percentages
// depend on it.
ref_style nouveau_style(const std::string& nom, double volume, const std::string& police,
                        const std::string& taille = "12pt") {
  auto s = std::make_shared<style>();
  s->NOM = nom;
  s->VOLUMEOCTETS = volume;
  s->T640 = taille;
  s->POLICE = police;
  s->GRAS = "normal";
  s->ITALIQUE = "normal";
  s->SOULIGNE = "none";
  s->COULEUR = "#000000";
  s->COULEUR_BG = "transparent";
  etat_styles().dico_styles.ajouter_a_la_fin(nom, s);
  return s;
}

// What a list shows and holds: every row's flags and data (a swatch by its
// colour), the current and selected rows, the scroll and the column widths.
QStringList etat_liste(QTreeWidget* liste) {
  // Flattens the list into text lines, so that two states compare with one QCOMPARE and a failure
  // shows the first line that differs. The index of a missing current row is -1.
  QStringList etat;
  etat << QStringLiteral("current %1, scroll %2 %3, widths %4 %5 %6")
              .arg(liste->indexOfTopLevelItem(liste->currentItem()))
              .arg(liste->verticalScrollBar()->value())
              .arg(liste->horizontalScrollBar()->value())
              .arg(liste->columnWidth(0))
              .arg(liste->columnWidth(1))
              .arg(liste->columnWidth(2));
  // Selected rows are noted apart from the current one, since Qt lets the two differ.
  for (QTreeWidgetItem* choisie : liste->selectedItems())
    etat << QStringLiteral("selected %1").arg(liste->indexOfTopLevelItem(choisie));
  for (int n = 0; n < liste->topLevelItemCount(); ++n) {
    const QTreeWidgetItem* ligne = liste->topLevelItem(n);
    QString texte = QStringLiteral("%1: flags %2").arg(n).arg(ligne->flags().toInt());
    for (int c = 0; c < 3; ++c) {
      // Goes through Qt's own roles and the first eight user roles, so the keys and tags kept in
      // the rows are compared too. Values that were never set are skipped, which keeps them
      // distinct from empty texts.
      for (int role = 0; role < Qt::UserRole + 8; ++role) {
        const QVariant valeur = ligne->data(c, role);
        if (!valeur.isValid()) continue;
        // An icon turned into a string gives an empty text, so two different swatches would pass
        // for equal. The colour at the centre of the 16 by 16 picture stands for it instead.
        const QString montre =
            role == Qt::DecorationRole
                ? QColor(valeur.value<QIcon>().pixmap(16).toImage().pixel(8, 8)).name()
                : valeur.toString();
        texte += QStringLiteral(" [%1,%2] %3").arg(c).arg(role).arg(montre);
      }
    }
    etat << texte;
  }
  etat << cles_images_liste_styles().join(',');
  return etat;
}

// The role lets the same reader return shown texts, row keys, tags or swatch keys. A cell without
// a value for that role gives an empty string.
QStringList colonne(QTreeWidget* liste, int c, int role = Qt::DisplayRole) {
  QStringList textes;
  for (int n = 0; n < liste->topLevelItemCount(); ++n)
    textes << liste->topLevelItem(n)->data(c, role).toString();
  return textes;
}

}  // namespace

// The lists, services and registries are global, so init() rebuilds them and cleanup() empties
// them around each test. A test that needs the windows opens them itself with ouvrir(), because
// the mode differs from one to the next.
class TestListeStyles : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir m_reglages;
  std::unique_ptr<FenetrePrincipale> m_fenetre;
  std::unique_ptr<FenetresFactices> m_outils;
  // The hooks set in init() write here. Tests clear it after their preparation, so that it holds
  // only the calls of the step under test.
  QStringList m_journal;
  // Borrowed: it is set by ouvrir(), never deleted here, and nulled once the windows are gone.
  QTreeWidget* m_liste = nullptr;

  ControlesMenuGeneral& c() { return m_fenetre->controles(); }

  void ouvrir(std::int16_t mode_travail) {
    m_outils = std::make_unique<FenetresFactices>(QStringList{QStringLiteral("index.htm")});
    delete fenetres_outils().styles.ListView1.data();
    m_liste = creer_liste_styles(m_outils->styles.data());
    fenetres_outils().styles.ListView1 = m_liste;
    m_fenetre = std::make_unique<FenetrePrincipale>();
    etat_principal().mode_travail = mode_travail;
    m_journal.clear();
  }

  // Three styles: two in arial (volumes 30 and 10), one in verdana (60).
  void trois_styles() {
    // The volumes add up to 100, so each volume is also its percentage. By font, arial gathers 30
    // and 10 and still comes after verdana with 60, so the order of the rows is the same by style
    // and by font.
    nouveau_style(".style1", 30, "arial");
    nouveau_style(".style2", 60, "verdana");
    nouveau_style(".style3", 10, "arial", "20pt");
    etat_styles().volume_total = 100;
  }

 private slots:
  void initTestCase() {
    QVERIFY(m_reglages.isValid());
    qputenv("XDG_CONFIG_HOME", m_reglages.path().toUtf8());
  }

  // Empties everything first and registers afterwards. An assignment such as services_vues() =
  // ServicesVues{} placed after the registrations would wipe them out.
  void init() {
    remettre_etat_a_zero();
    etat_vues() = EtatVues{};
    etat_styles().dico_styles.vider();
    etat_styles().volume_total = 0;
    etat_pages() = EtatPages{};
    m_journal.clear();
    brancher_services_muets();
    brancher_crochets(m_journal);
    services_vues() = ServicesVues{};
    services_editeurs() = ServicesEditeurs{};
    crochets_modes().fermer_projet_sur_erreur = [this] { m_journal << "fermer_projet_sur_erreur"; };
    services_fenetre_principale().afficher_picolor = [this] { m_journal << "afficher_picolor"; };
    // The key is written into the journal, so a test can tell which element was shown and not
    // merely that one was.
    services_vues().afficher_element = [this](const QString& cle) {
      m_journal << "afficher_element " + cle;
    };
    services_editeurs().activer_panneau_selon_critere = [this](std::int16_t critere) {
      m_journal << QStringLiteral("activer_panneau_selon_critere %1").arg(critere);
    };
    // Comes after the service tables were emptied, so that the list's own services are added to
    // them and stay.
    inscrire_services_liste_styles();
    // The colours live in etat_vues(), which was replaced above, so the palette has to be filled
    // again for the swatches.
    remplir_palette_surlignage(etat_vues());
  }

  // The windows go before the services, so that whatever they call while closing still finds its
  // hooks. The hooks are then dropped because they capture this object. Running it twice is
  // harmless, which refill_equals_a_fresh_fill() needs.
  void cleanup() {
    m_fenetre.reset();
    m_outils.reset();
    m_liste = nullptr;
    crochets_modes() = CrochetsModes{};
    textes_fenetres_outils() = TextesFenetresOutils{};
    services_fenetre_principale() = ServicesFenetrePrincipale{};
    services_vues() = ServicesVues{};
    services_editeurs() = ServicesEditeurs{};
    services_page() = services_page_par_defaut();
  }

  // ---- Fills ----

  void global_by_list_by_style_fills_rows_in_volume_order() {
    // Flags and results use -1 for true and 0 for false. The -1 returned here means that the
    // regrouping succeeded.
    ouvrir(mode::liste);
    trois_styles();
    etat_vues().critere_liste = critere::style;
    QCOMPARE(regrouper_et_rafraichir_styles(-1, -1, -1), std::int16_t{-1});

    // Elements are numbered in registry order while rows are sorted by volume: .style2 was added
    // second and has 60 %, so "Elément 2" heads the list.
    QCOMPARE(colonne(m_liste, 0, role_cle_ligne),
             (QStringList{"Elément 2", "Elément 1", "Elément 3"}));
    QCOMPARE(colonne(m_liste, 1), (QStringList{"style2", "style1", "style3"}));
    QCOMPARE(colonne(m_liste, 2), (QStringList{"60 %", "30 %", "10 %"}));
    // The first column has no text, as it carries the check box and the swatch. The row's key sits
    // in the same cell under its own role.
    QCOMPARE(colonne(m_liste, 0), (QStringList{"", "", ""}));
    QCOMPARE(m_liste->headerItem()->text(1), "Style" + QString(9, ' '));
    QCOMPARE(m_liste->headerItem()->text(2), "Volume" + QString(6, ' '));
    QCOMPARE(m_liste->topLevelItem(0)->checkState(0), Qt::Unchecked);
    // Two fixed swatches come first, then the colours in the order of the rows. A colour goes with
    // the element's number: "#E6E6FA" belongs to element 2 and is made first because that element
    // is in the top row.
    QCOMPARE(cles_images_liste_styles(),
             (QStringList{"dummy", "white", "#E6E6FA", "#FFE4E1", "#7FFFD4"}));

    // The first row becomes the remembered and current row, and is shown.
    QCOMPARE(ligne_styles_selectionnee(), m_liste->topLevelItem(0));
    QCOMPARE(QString::fromStdString(etat_vues().etiquette_ligne_choisie),
             tag_ligne(m_liste->topLevelItem(0)));
    QVERIFY(m_journal.contains("afficher_element Elément 2"));
    QVERIFY(m_journal.contains("activer_panneau_selon_critere 1"));
    QCOMPARE(c().StatusBar1->texte_panneau(2), QStringLiteral("Sorted Blocks : 3"));
    // Menu entries and buttons count from 0 and criteria from 1, so criterion 1, by style, checks
    // entry 0.
    QVERIFY(c().mnuST_o1[0]->isChecked());
    QVERIFY(bouton_styles(0)->isChecked());
    QVERIFY(!bouton_styles(3)->isChecked());
    // One character for each row, 0 for unchecked. The signature beside it ends with the
    // criterion: "21" here and "23" once the list is grouped by font.
    QCOMPARE(etat_vues().etat_coches, std::string("000"));
    QCOMPARE(etat_vues().signature_etat_coches, std::string("21"));
  }

  // A refill writes into the rows the list has: after any change it holds
  // and shows what a cleared and refilled list does.
  void refill_equals_a_fresh_fill_data() {
    QTest::addColumn<QString>("changement");
    QTest::addColumn<int>("critere");
    // Five changes by two criteria make ten data rows. The same change can touch a single row by
    // style and a whole group by font.
    for (const char* changement : {"volume", "added", "removed", "renamed", "font"}) {
      QTest::addRow("%s, by style", changement) << QString(changement) << int(critere::style);
      QTest::addRow("%s, by font", changement) << QString(changement) << int(critere::police);
    }
  }
  void refill_equals_a_fresh_fill() {
    QFETCH(QString, changement);
    QFETCH(int, critere);
    // With the remembered row selected again, and without.
    for (const std::int16_t reselectionner : {std::int16_t{-1}, std::int16_t{0}}) {
      // The framework calls init() once for each data row, but the loop makes two passes, so each
      // pass prepares and cleans up by itself.
      init();
      etat_styles().dico_styles.vider();
      etat_styles().volume_total = 0;
      ouvrir(mode::liste);
      // The window is kept small so that, by style, the 40 rows do not fit and the scroll position
      // means something.
      m_outils->styles->resize(300, 200);
      m_liste->setGeometry(0, 0, 300, 200);
      m_outils->styles->show();
      const char* const polices[] = {"arial", "verdana", "\\005b8b\\004f53", "courier"};
      for (int i = 1; i <= 40; ++i) {
        // Volumes run from 10 to 16, so many styles tie and a refill must settle ties as a fresh
        // fill does. The fonts alternate over four groups, which gives 40 rows by style and 4 by
        // font.
        nouveau_style(".style" + std::to_string(i), 10 + i % 7, polices[i % 4],
                      std::to_string(8 + i) + "pt");
        etat_styles().volume_total += 10 + i % 7;
      }
      etat_vues().critere_liste = static_cast<std::int16_t>(critere);
      regrouper_et_rafraichir_styles(-1, -1, -1);
      // The user chose a row halfway down, checked another, scrolled to the end.
      const int choisie = m_liste->topLevelItemCount() / 2;
      // The list finds its row again by this remembered tag. Setting the current item alone would
      // leave the tag on the row chosen by the first fill.
      etat_vues().etiquette_ligne_choisie = tag_ligne(m_liste->topLevelItem(choisie)).toStdString();
      m_liste->setCurrentItem(m_liste->topLevelItem(choisie));
      m_liste->topLevelItem(0)->setCheckState(0, Qt::Checked);
      m_liste->verticalScrollBar()->setValue(m_liste->verticalScrollBar()->maximum());

      RegistreStyles& registre = etat_styles().dico_styles;
      if (changement == "volume") {
        registre.trouver(".style33")->VOLUMEOCTETS = 500;
        etat_styles().volume_total += 490;
      } else if (changement == "added") {
        // Adds a row by style and a fifth group by font. The long name may also ask for a wider
        // column, and the widths are part of what is compared.
        nouveau_style(".style41", 200, "georgia, a much longer font family name");
        etat_styles().volume_total += 200;
      } else if (changement == "removed") {
        // The volume is read before the style leaves the registry, since it could no longer be
        // found there afterwards.
        etat_styles().volume_total -= registre.trouver(".style2")->VOLUMEOCTETS;
        registre.retirer(".style2");
      } else if (changement == "renamed") {
        // The registry key and NOM stay as they were; only the name meant for the interface
        // changes.
        registre.trouver(".style5")->FAUX_NOM_INTERFACE = ".a far longer interface name";
      } else {
        // Styles 1, 4, 7 and so on up to 40 move to arial. Every font keeps some of its styles, so
        // the groups change in volume but none disappears.
        for (int i = 1; i <= 40; i += 3) registre.trouver(".style" + std::to_string(i))->POLICE = "arial";
      }
      regrouper_et_rafraichir_styles(-1, reselectionner, 0);
      // The state is copied into text before the list is cleared, because the rows themselves do
      // not survive that.
      const QStringList refill = etat_liste(m_liste);

      m_liste->clear();
      // The same call on an empty list gives the reference. Its arguments must match those of the
      // refill, or the two states would differ for another reason.
      regrouper_et_rafraichir_styles(-1, reselectionner, 0);
      QCOMPARE(refill, etat_liste(m_liste));
      // A failed comparison returns before this line, and the framework's own cleanup() then does
      // the work. When the comparison passes, cleanup() runs here and once more at the end.
      cleanup();
    }
  }

  void equal_colours_share_one_swatch() {
    ouvrir(mode::liste);
    trois_styles();
    // Colours 0 and 1 are now both "#FFE4E1", so elements 1 and 2 ask for the same key. The
    // picture list then holds one entry less, and the two rows refer to the same one.
    etat_vues().palette_surlignage[1] = etat_vues().palette_surlignage[0];
    etat_vues().critere_liste = critere::style;
    QCOMPARE(regrouper_et_rafraichir_styles(-1, 0, 0), std::int16_t{-1});
    QCOMPARE(cles_images_liste_styles(), (QStringList{"dummy", "white", "#FFE4E1", "#7FFFD4"}));
    QCOMPARE(colonne(m_liste, 0, role_icone_ligne), (QStringList{"#FFE4E1", "#FFE4E1", "#7FFFD4"}));
    // The centre pixel is read to stay away from any border. It proves that the key's colour is
    // really the one painted.
    const QImage pastille = image_liste_styles("#7FFFD4").pixmap(16, 16).toImage();
    QCOMPARE(pastille.pixelColor(8, 8), QColor(0x7F, 0xFF, 0xD4));
  }

  void changing_the_criterion_regroups_and_unchecks() {
    ouvrir(mode::liste);
    trois_styles();
    etat_vues().critere_liste = critere::style;
    regrouper_et_rafraichir_styles(-1, -1, 0);
    // Everything is checked first, so that the zeros found after the change of criterion prove
    // that the marks were removed.
    cocher_tous_elements(-1);
    m_journal.clear();

    // The index is the menu entry's, one less than the criterion: 2 gives 3. By font the volume
    // moves to column 1 and the font name takes column 2, with arial at 30 + 10 = 40 %.
    choisir_critere_regroupement(2);  // criterion 3: the font
    QCOMPARE(etat_vues().critere_liste, critere::police);
    QCOMPARE(colonne(m_liste, 2), (QStringList{"verdana", "arial"}));
    QCOMPARE(colonne(m_liste, 1), (QStringList{"60 %", "40 %"}));
    QCOMPARE(m_liste->headerItem()->text(2), QStringLiteral("font-family"));
    QVERIFY(c().mnuST_o1[2]->isChecked());
    QVERIFY(!c().mnuST_o1[0]->isChecked());
    QVERIFY(!bouton_styles(10)->isEnabled());  // rename: by style only
    // Three styles have become two groups, so the string is now two characters long.
    QCOMPARE(etat_vues().etat_coches, std::string("00"));
    QCOMPARE(etat_vues().signature_etat_coches, std::string("23"));
    for (const fiche_element& e : etat_vues().tableau_elements)
      QCOMPARE(e.element_coche, std::int16_t{0});

    // An index out of range keeps the criterion and still regroups.
    m_journal.clear();
    // The journal was cleared just before, so the entry for criterion 3 can only come from this
    // call.
    choisir_critere_regroupement(9);
    QCOMPARE(etat_vues().critere_liste, critere::police);
    QVERIFY(m_journal.contains("activer_panneau_selon_critere 3"));
  }

  void font_names_show_their_characters() {
    ouvrir(mode::liste);
    // Song Ti as read from a GB2312 or a UTF-8 page, and an accented name.
    nouveau_style(".style1", 70, "\\005b8b\\004f53");
    // A CSS escape takes at most six hexadecimal digits, so 0000e9 ends before the b of "buchet",
    // which would otherwise count as one more digit.
    nouveau_style(".style2", 30, "tr\\0000e9buchet");
    etat_styles().volume_total = 100;
    etat_vues().critere_liste = critere::police;
    regrouper_et_rafraichir_styles(-1, -1, 0);
    // The last literal is split after \xA9 for the same reason in C++: the compiler would read the
    // b as part of the hexadecimal escape.
    QCOMPARE(colonne(m_liste, 2),
             (QStringList{QString::fromUtf8("\xE5\xAE\x8B\xE4\xBD\x93"), QString::fromUtf8("tr\xC3\xA9" "buchet")}));
  }

  void criterion_outside_the_global_modes_does_nothing() {
    ouvrir(mode::local);
    trois_styles();
    // Index 0 would mean criterion 1, so starting from another criterion lets the test see that
    // nothing was changed.
    etat_vues().critere_liste = critere::taille;
    choisir_critere_regroupement(0);
    QCOMPARE(etat_vues().critere_liste, critere::taille);
    QCOMPARE(m_liste->topLevelItemCount(), 0);
    QVERIFY(m_journal.isEmpty());
  }

  // With no style in the registry the regrouping has nothing to list. The failure shows in three
  // ways: resultat_regroupement is 0, the project's closing hook is called, and the steps after
  // the fill are left out.
  void empty_list_is_a_failed_regrouping() {
    ouvrir(mode::liste);
    etat_vues().critere_liste = critere::style;
    // A text that no code would write, to show that the panel was not touched.
    c().StatusBar1->definir_texte_panneau(2, QStringLiteral("before"));
    choisir_critere_regroupement(0);
    QCOMPARE(etat_vues().resultat_regroupement, std::int16_t{0});
    QVERIFY(m_journal.contains("fermer_projet_sur_erreur"));
    // Nothing after the failed refill: no status, no reselection.
    QCOMPARE(c().StatusBar1->texte_panneau(2), QStringLiteral("before"));
    QVERIFY(!m_journal.join(' ').contains("afficher_element"));
  }

  void regroup_flag_in_local_mode_rebuilds_nothing() {
    ouvrir(mode::local);
    trois_styles();
    // The call still reports success. The menu and the buttons are brought up to date for the
    // criterion, but the list stays empty although three styles exist.
    QCOMPARE(regrouper_et_rafraichir_styles(-1, 0, 0), std::int16_t{-1});
    QCOMPARE(m_liste->topLevelItemCount(), 0);
    QVERIFY(c().mnuST_o1[0]->isChecked());
    QVERIFY(bouton_styles(10)->isEnabled());
    QVERIFY(!m_journal.join(' ').contains("activer_panneau_selon_critere"));
  }

  // ---- Check states ----

  void check_states_follow_rows_and_elements() {
    ouvrir(mode::liste);
    trois_styles();
    etat_vues().critere_liste = critere::style;
    regrouper_et_rafraichir_styles(-1, -1, 0);
    m_journal.clear();

    cocher_tous_elements(-1);
    // The string follows the order of the rows, not of the elements: unchecking the middle row
    // below gives "101", although that row holds element 1.
    QCOMPARE(etat_vues().etat_coches, std::string("111"));
    for (const fiche_element& e : etat_vues().tableau_elements)
      QCOMPARE(e.element_coche, std::int16_t{-1});
    QVERIFY(m_journal.contains("reconstruire_feuille_dynamique -1"));

    // This changes the row alone. relever_elements_coches() then carries the state of the boxes
    // over to the elements and the string.
    m_liste->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    relever_elements_coches();
    QCOMPARE(etat_vues().etat_coches, std::string("101"));

    gerer_surlignage(6);
    QCOMPARE(etat_vues().etat_coches, std::string("000"));
    // Rows are counted from 1 here, so 3 is the tree's item 2.
    recocher_ligne(3);
    QCOMPARE(m_liste->topLevelItem(2)->checkState(0), Qt::Checked);
    recocher_ligne(4);  // no such row
  }

  void removed_check_boxes_come_back_with_the_elements_states() {
    ouvrir(mode::liste);
    trois_styles();
    etat_vues().critere_liste = critere::style;
    regrouper_et_rafraichir_styles(-1, -1, 0);
    cocher_tous_elements(-1);

    bloquer_cases_a_cocher(-1);
    // The second call checks that removing boxes already removed changes nothing.
    bloquer_cases_a_cocher(-1);
    QCOMPARE(etat_vues().cases_a_cocher_bloquees, std::int16_t{-1});
    // Removed means that the cell has no check state at all. An unchecked box would still have a
    // valid value, and the row must also lose its checkable flag.
    QVERIFY(!m_liste->topLevelItem(0)->data(0, Qt::CheckStateRole).isValid());
    QVERIFY(!(m_liste->topLevelItem(0)->flags() & Qt::ItemIsUserCheckable));
    // Unchecking while they are away changes the elements only.
    cocher_tous_elements(0);
    QCOMPARE(etat_vues().etat_coches, std::string("000"));
    QVERIFY(!m_liste->topLevelItem(0)->data(0, Qt::CheckStateRole).isValid());
    // A refill meanwhile adds rows without boxes.
    regrouper_et_rafraichir_styles(-1, 0, 0);
    // The state lives in the elements while the boxes are away, so the rows can be written again
    // without them and nothing is lost.
    QVERIFY(!m_liste->topLevelItem(0)->data(0, Qt::CheckStateRole).isValid());

    // Index 1 is element 2, which is in the top row because of its volume. When the boxes come
    // back, row 0 is checked and row 1 is not, so each row took the state of its own element and
    // not that of its position.
    etat_vues().tableau_elements[1].element_coche = -1;
    bloquer_cases_a_cocher(0);
    QCOMPARE(colonne(m_liste, 0, role_cle_ligne).indexOf("Elément 2"), 0);
    QCOMPARE(m_liste->topLevelItem(0)->checkState(0), Qt::Checked);
    QCOMPARE(m_liste->topLevelItem(1)->checkState(0), Qt::Unchecked);
  }

  void highlight_colour_command_opens_the_picker() {
    ouvrir(mode::liste);
    gerer_surlignage(7);
    // The colour picker is shared, and this context value is set along with its opening.
    QCOMPARE(etat_principal().contexte_pipette, std::int16_t{2});
    QVERIFY(m_journal.contains("afficher_picolor"));
    // The button and the menu entry for the highlight colour are switched together, 0 turning them
    // off and -1 on again.
    activer_couleur_surlignage(0);
    QVERIFY(!bouton_styles(7)->isEnabled());
    QVERIFY(!c().Saffichage1[2]->isEnabled());
    activer_couleur_surlignage(-1);
    QVERIFY(bouton_styles(7)->isEnabled());
  }

  // ---- Current row ----

  void remembered_row_is_selected_again() {
    ouvrir(mode::liste);
    trois_styles();
    etat_vues().critere_liste = critere::style;
    regrouper_et_rafraichir_styles(-1, 0, 0);
    const QString tag = tag_ligne(m_liste->topLevelItem(2));
    // The tag is put in capitals on purpose: the row must be found whatever the case of the
    // letters.
    etat_vues().etiquette_ligne_choisie = tag.toUpper().toStdString();
    QCOMPARE(selectionner_element_courant(), QStringLiteral("Elément 3"));
    QCOMPARE(ligne_styles_selectionnee(), m_liste->topLevelItem(2));

    // Global Hover always selects the first row.
    etat_principal().mode_travail = mode::survol;
    QCOMPARE(selectionner_element_courant(), QStringLiteral("Elément 2"));
  }

  void remembered_row_moves_to_a_row_of_the_shown_page() {
    ouvrir(mode::liste);
    trois_styles();
    fiche_page page;
    page.nom_page = "index.htm";
    // The page's styles are one string in which an asterisk follows each name. This page uses
    // .style3 alone.
    page.styles_de_page = ".style3*";
    etat_pages().tableau_pages.push_back(page);
    etat_pages().dico_pages.emplace("index.htm", 0);
    etat_principal().page_courante = QStringLiteral("index.htm");
    etat_vues().critere_liste = critere::style;
    regrouper_et_rafraichir_styles(-1, 0, 0);
    // The remembered row is that of .style2, which the shown page does not use.
    etat_vues().etiquette_ligne_choisie = tag_ligne(m_liste->topLevelItem(0)).toStdString();

    // The first argument is 0, so the rows stay as they are and only the choice is made again. It
    // leaves row 0 for row 2, the one whose style is on the page.
    regrouper_et_rafraichir_styles(0, -1, -1);
    QCOMPARE(ligne_styles_selectionnee(), m_liste->topLevelItem(2));
    QVERIFY(m_journal.contains("afficher_element Elément 3"));
  }

  // ---- Global Hover and Local mode ----

  void hover_fill_lists_the_hover_group() {
    ouvrir(mode::survol);
    trois_styles();
    etat_vues().critere_survol = critere::police;
    // .style3 is in arial, as is .style1, so the hovered style's font group is the one listed. It
    // bears the number of its first style, hence "Elément 1".
    etat_vues().style_survole = ".style3";
    QCOMPARE(regrouper_et_cocher_tout(), std::int16_t{-1});
    QCOMPARE(colonne(m_liste, 0, role_cle_ligne), (QStringList{"Elément 1"}));
    QCOMPARE(colonne(m_liste, 0, role_icone_ligne), (QStringList{"#FCFDA6"}));
    QCOMPARE(m_liste->topLevelItem(0)->checkState(0), Qt::Checked);
    QCOMPARE(etat_vues().etat_coches, std::string("1"));

    etat_vues().style_survole = ".none";
    // An unknown style gives no group: the call returns 0 and the row of the previous fill is
    // removed, not left behind.
    QCOMPARE(regrouper_et_cocher_tout(), std::int16_t{0});
    QCOMPARE(m_liste->topLevelItemCount(), 0);
  }

  void local_list_is_sorted_by_name_and_marks_the_page_styles() {
    ouvrir(mode::local);
    nouveau_style(".style1", 30, "arial");
    nouveau_style(".style2", 60, "verdana");
    nouveau_style(".style3", 10, "courier");
    etat_styles().volume_total = 100;
    fiche_page page;
    page.nom_page = "index.htm";
    // .STYLE2 is in capitals to check that names match whatever their case. .style1 is not on the
    // page and gets the white swatch; the other two get the colours of their elements.
    page.styles_de_page = ".STYLE2*.style3*";
    etat_pages().tableau_pages.push_back(page);
    etat_pages().dico_pages.emplace("index.htm", 0);
    etat_principal().page_courante = QStringLiteral("index.htm");
    // The values of .style3 joined in one string: size, font, bold, italic, underline, colour and
    // background. The capitals at the end must not keep it from matching, and this is what makes
    // row 2 the selected one.
    etat_vues().classe_ligne_choisie = "12ptcouriernormalnormalnone#000000TRANSPARENT";

    reinitialiser_liste_styles_locale();
    // By volume .style2 would come first with 60, so this order proves that the local list is
    // sorted by name.
    QCOMPARE(colonne(m_liste, 1), (QStringList{"style1", "style2", "style3"}));
    for (const QString& tag : colonne(m_liste, 0, role_tag_ligne)) QVERIFY(tag.startsWith('D'));
    QCOMPARE(colonne(m_liste, 0, role_icone_ligne), (QStringList{"white", "#E6E6FA", "#7FFFD4"}));
    QCOMPARE(ligne_styles_selectionnee(), m_liste->topLevelItem(2));
    QCOMPARE(etat_vues().classe_a_appliquer, std::string("style3"));
    QVERIFY(m_journal.contains("afficher_element Elément 3"));
    QVERIFY(c().mnuST_o1[0]->isChecked() && c().mnuST_o1[0]->isEnabled());
    // In this mode grouping is by style, so that entry is checked and available while the next
    // criterion is greyed out.
    QVERIFY(!c().mnuST_o1[1]->isEnabled());
    QVERIFY(bouton_styles(0)->isChecked());
  }

  // ---- Services ----

  void page_pass_reset_clears_the_elements_after_the_others() {
    services_page() = services_page_par_defaut();
    QStringList ordre;
    // Set before the registration, which must keep the function it finds and call it. Had the
    // registration simply replaced it, the list of calls would stay empty.
    services_page().reinitialiser_tables_voisines = [&ordre] { ordre << "autres"; };
    inscrire_services_liste_styles();
    // Both the table and its dictionary are given content, since leaving either one filled would
    // let the two disagree at the next pass.
    etat_vues().tableau_elements.resize(2);
    etat_vues().dico_elements.emplace("Elément 1", 0);
    services_page().reinitialiser_tables_voisines();
    QCOMPARE(ordre, QStringList{"autres"});
    QVERIFY(etat_vues().tableau_elements.empty());
    QVERIFY(etat_vues().dico_elements.empty());
  }
};

// The standard main is enough here, as this test sets nothing before the application is created.
QTEST_MAIN(TestListeStyles)
#include "tst_liste_styles.moc"
