// Saving the Local page: page texts and style statistics.
#include "localmode/core/sauvegarde_page.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <map>

#include "engine/copies_page.h"
#include "engine/texte_runs.h"
#include "localmode/core/table_elements.h"
#include "site/core/analyse_programme.h"
#include "site/core/pages.h"
#include "styles/style.h"
#include "styles/tables_voisines.h"

using namespace cassora;

namespace {

// Puts a style in the site's table and returns the same shared object, so a test can read its
// volume and flags after the save has changed them. The text drapeaux has one character per page,
// in page order: "010" means that page 1 uses the style and pages 0 and 2 do not.
ref_style site(const std::string& cle, double volume, const std::string& drapeaux) {
  auto s = std::make_shared<style>();
  s->NOM = cle;
  s->VOLUMEOCTETS = volume;
  s->PAGES_01_HTML = drapeaux;
  etat_styles().dico_styles.ajouter_a_la_fin(cle, s);
  return s;
}

class SauvegardePage : public testing::Test {
 protected:
  // The style, page and local tables are global, so they are emptied before each test; styles left
  // by an earlier test would otherwise enter the volumes counted here.
  void SetUp() override {
    etat_styles() = EtatStyles{};
    tables_page_locale() = TablesPageLocale{};
    etat_pages() = EtatPages{};
    etat_pages().tableau_pages.resize(3);
    // Page 1 has a preview copy, so saving it concerns two texts, the page and the copy, each
    // under its own file name.
    etat_pages().tableau_pages[1].avec_copie_apercu = true;
    std::int16_t l = 1, u = 0;
    // Each record is id#class*volume closed by the two bytes C2 B5. The last escape would swallow
    // a hex digit that followed it, which is why the next id can stand directly behind it only as
    // long as it starts with a letter such as l.
    charger_table_elements(etat,
                           "l_0bf#style1*10\xC2\xB5l_1lf#style1*5\xC2\xB5l_2lf#style2*7\xC2\xB5",
                           l, u);
    // Must agree with the element list above: the same ids and classes, and texts of 10, 5 and 7
    // characters.
    copies.source_page =
        "<p><span id=\"l_0bf\" class=\"style1\">0123456789</span><span id=\"l_1lf\" "
        "class=\"style1\">abcde</span><span id=\"l_2lf\" class=\"style2\">xyzxyzx</span></p>";
    copies.source_copie_apercu = copies.source_page;
    copies.copie_apercu_chargee = true;
  }
  // Level 1 where l_1lf has the class `classe`.
  void changer(const std::string& id, const std::string& classe) {
    for (auto& f : etat.tableau_elements_page) {
      // Level 1 starts as a copy of level 0. On a second call the size is already 2, so changes
      // made earlier to other elements stay.
      f.classes_niveaux.resize(2, f.classes_niveaux[0]);
      if (f.id_element_page == id) f.classes_niveaux[1] = classe;
    }
  }
  // Writes the page texts as the work folder would, into `fichiers`.
  bool ecrire(fiche_page& page) {
    // Saves level 1. The callback stands in for the disk: it keeps the text under its file name
    // and reports success.
    return ecrire_textes_page_locale(etat, 1, page, copies,
                                     [this](const std::string& nom, const std::string& texte) {
                                       fichiers[nom] = texte;
                                       return true;
                                     });
  }
  EtatLocal etat;
  EtatCopiesPage copies;
  std::map<std::string, std::string> fichiers;
};

}  // namespace

TEST(RemplacerClasseSource, OnlyInsideTheElementsOwnStartTag) {
  std::string s = "<span id=\"l_1lf\" class=\"style1\">a</span>";
  EXPECT_TRUE(remplacer_classe_source(s, "l_1lf", "style1", "style5"));
  EXPECT_EQ(s, "<span id=\"l_1lf\" class=\"style5\">a</span>");
  // The element has another class and the searched one stands in the next tag. The call must fail
  // and leave the text alone, or a neighbour would be restyled.
  std::string t = "<span id=\"l_1lf\" class=\"x\">a</span><span class=\"style1\">";
  EXPECT_FALSE(remplacer_classe_source(t, "l_1lf", "style1", "style5"));
  EXPECT_EQ(t, "<span id=\"l_1lf\" class=\"x\">a</span><span class=\"style1\">");
}

TEST_F(SauvegardePage, ChangedClassMovesTextsAndStatistics) {
  // The starting volumes are site totals: style1 has 100, of which this page accounts for 15,
  // while style2 has 3, less than the 7 of this page.
  const auto s1 = site(".style1", 100, "111");
  const auto s2 = site(".style2", 3, "010");
  const auto s5 = site(".style5", 0, "000");
  changer("l_0bf", "style5");
  changer("l_1lf", "style5");
  fiche_page& page = etat_pages().tableau_pages[1];
  page.nom_page = "p.htm";
  page.nom_copie_apercu = "pxw.htm";

  ASSERT_TRUE(ecrire(page));
  EXPECT_EQ(fichiers["p.htm"], copies.source_page);
  EXPECT_EQ(fichiers["pxw.htm"], copies.source_page);
  EXPECT_NE(copies.source_page.find("id=\"l_1lf\" class=\"style5\""), std::string::npos);
  EXPECT_EQ(copies.source_copie_apercu, copies.source_page);
  // The element list is rewritten with the classes of level 1; ids, order and volumes stay as
  // loaded.
  EXPECT_EQ(page.trace_page, "l_0bf#style5*10\xC2\xB5l_1lf#style5*5\xC2\xB5l_2lf#style2*7\xC2\xB5");
  EXPECT_EQ(page.nombre_balises_texte, 3);

  // The first 1 is the level whose classes are counted, the second the index of the page whose
  // share is replaced.
  mettre_a_jour_volumes_styles(etat, 1, 1);
  // The page's old share goes out and its new share comes in: style1 loses 10 + 5 and gets nothing
  // back, 100 - 15 = 85. Its flag for page 1 goes to 0, the other two stay.
  EXPECT_EQ(s1->VOLUMEOCTETS, 85);
  EXPECT_EQ(s1->PAGES_01_HTML, "101");
  EXPECT_EQ(s5->VOLUMEOCTETS, 15);
  EXPECT_EQ(s5->PAGES_01_HTML, "010");
  // A style whose volume is below the page's share gets 0, then regains it.
  EXPECT_EQ(s2->VOLUMEOCTETS, 7);
  EXPECT_EQ(page.styles_de_page, ".style5*.style2*");

  // A second save finds what the first one wrote and counts from it.
  changer("l_1lf", "style1");
  ASSERT_TRUE(ecrire(page));
  EXPECT_NE(copies.source_page.find("id=\"l_1lf\" class=\"style1\""), std::string::npos);
  // Had the first save not become the new starting point, the old share would be taken off twice.
  // From 85 and 15, moving the 5 characters of l_1lf back gives 90 and 10.
  mettre_a_jour_volumes_styles(etat, 1, 1);
  EXPECT_EQ(s1->VOLUMEOCTETS, 90);
  EXPECT_EQ(s5->VOLUMEOCTETS, 10);
}

TEST_F(SauvegardePage, PageStyleJoinsTheSiteWithItsInterfaceName) {
  site(".style1", 15, "010");
  site(".style2", 7, "010");
  auto nouveau = std::make_shared<style>();
  nouveau->NOM = nouveau->FAUX_NOM_INTERFACE = ".style9";
  // The style is known to the page alone; the site's table gets it when the volumes are updated,
  // as the same object and not a copy.
  tables_page_locale().dico_styles_page.insert({".style9", nouveau});
  etat_styles().noms_interface = ".style1*.style2*";
  changer("l_0bf", "style9");
  changer("l_1lf", "style9");
  changer("l_2lf", "style9");
  mettre_a_jour_volumes_styles(etat, 1, 0);
  // All three elements now use it: 10 + 5 + 7 = 22. The page index is 0 here, so the first flag is
  // the one set.
  EXPECT_EQ(nouveau->VOLUMEOCTETS, 22);
  EXPECT_EQ(nouveau->PAGES_01_HTML, "100");
  EXPECT_EQ(etat_styles().noms_interface, ".style1*.style2*.style9*");
  EXPECT_EQ(etat_styles().dico_styles.trouver(".style9"), nouveau);
  EXPECT_EQ(etat_pages().tableau_pages[0].styles_de_page, ".style9*");
}

// A file that cannot be written leaves the element list, the page record
// and the texts in memory as they were: the next save writes them again.
TEST_F(SauvegardePage, FailedWriteChangesNoRecord) {
  changer("l_1lf", "style2");
  fiche_page& page = etat_pages().tableau_pages[1];
  page.nom_page = "p.htm";
  page.nom_copie_apercu = "pxw.htm";
  page.trace_page = "ancienne";
  const std::string source = copies.source_page;
  etat_texte_runs().trace_elements = "ancienne";
  // Either file may be the one that fails. The same state is used for both rounds, so the second
  // also relies on the first having changed nothing.
  for (const char* en_echec : {"p.htm", "pxw.htm"}) {
    const bool ecrite = ecrire_textes_page_locale(
        etat, 1, page, copies,
        [en_echec](const std::string& nom, const std::string&) { return nom != en_echec; });
    EXPECT_FALSE(ecrite) << en_echec;
    EXPECT_EQ(page.trace_page, "ancienne");
    EXPECT_EQ(etat_texte_runs().trace_elements, "ancienne");
    EXPECT_EQ(copies.source_page, source);
    EXPECT_EQ(copies.source_copie_apercu, source);
  }
  // The same save succeeds once writing works, which shows that the pending class change was not
  // lost.
  ASSERT_TRUE(ecrire(page));
  EXPECT_NE(fichiers["p.htm"].find("id=\"l_1lf\" class=\"style2\""), std::string::npos);
}

TEST(EcrireFichierPage, ReplacesWholeOrLeavesTheOldFile) {
  QTemporaryDir dossier;
  ASSERT_TRUE(dossier.isValid());
  const std::string chemin = dossier.filePath("p.htm").toStdString();
  ASSERT_TRUE(ecrire_fichier_page(chemin, "ancien texte plus long"));
  // Shorter than the first text on purpose: writing over the old bytes without cutting the file
  // would leave a tail of the old text.
  ASSERT_TRUE(ecrire_fichier_page(chemin, "nouveau"));
  QFile f(QString::fromStdString(chemin));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("nouveau"));
  // The folder must list the page alone, with no working file left beside it.
  EXPECT_EQ(QDir(dossier.path()).entryList(QDir::Files), QStringList{"p.htm"});
  // A missing folder is reported as a failure.
  EXPECT_FALSE(ecrire_fichier_page(dossier.filePath("absent/p.htm").toStdString(), "x"));
}
