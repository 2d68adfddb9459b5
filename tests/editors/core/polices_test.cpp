// The font tables of the choosers, the stored font-family lists and the
// composer's changes to them.
#include "editors/core/polices.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "editors/core/etat_editeurs.h"
#include "site/core/analyse_programme.h"
#include "styles/style.h"
#include "styles/tables_voisines.h"

namespace cassora {
namespace {

// Gives the keys in the table's iteration order, so comparing the result with a vector checks the
// order of the entries as well as their presence.
std::vector<std::string> cles(const dictionnaire<std::string>& table) {
  std::vector<std::string> r;
  for (const auto& [cle, valeur] : table) r.push_back(cle);
  return r;
}

// The code under test works on global tables and a settings file. Each test therefore gets its own
// temporary folder as XDG_CONFIG_HOME and starts and ends with the three global states reset, so
// no test depends on another or touches the user's settings.
class PolicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Stops the set-up when no temporary folder could be made; the paths below would otherwise be
    // built on an unusable one.
    ASSERT_TRUE(m_racine.isValid());
    qputenv("XDG_CONFIG_HOME", m_racine.path().toUtf8());
    // Saving does not create this folder: MissingSettingsFolderStoresNothingAndReadsNothing
    // removes it and expects no file.
    QDir(m_racine.path()).mkpath(QStringLiteral("cassora"));
    tables_polices() = TablesPolices{};
    etat_styles() = EtatStyles{};
    etat_editeurs() = EtatEditeurs{};
  }
  void TearDown() override {
    tables_polices() = TablesPolices{};
    etat_styles() = EtatStyles{};
    etat_editeurs() = EtatEditeurs{};
  }

  QString fichier_06() const { return m_racine.path() + QStringLiteral("/cassora/06"); }
  // Replaces the whole content of the settings file with raw bytes. The file is closed when f goes
  // out of scope, so the text is on disk before the caller loads it. The method returns void
  // because ASSERT_TRUE needs that.
  void stocker(const QByteArray& texte) {
    QFile f(fichier_06());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texte);
  }
  // The registry and the caller share the same object, so a test sees through the returned
  // reference what the code changed in the registered style. A volume of 0 makes an unused style.
  static ref_style ajouter_style(const std::string& nom, const std::string& police, double volume = 1) {
    auto s = std::make_shared<style>();
    s->NOM = nom;
    s->POLICE = police;
    s->VOLUMEOCTETS = volume;
    etat_styles().dico_styles.ajouter_a_la_fin(nom, s);
    return s;
  }

  QTemporaryDir m_racine;
};

struct CasLecture {
  const char* nom;
  std::string_view stocke;
  std::vector<std::string> listes;
};

class DecouperListesPolices : public ::testing::TestWithParam<CasLecture> {};

TEST_P(DecouperListesPolices, KeepsPiecesWithACommaBeforeEachSeparator) {
  EXPECT_EQ(decouper_listes_polices(GetParam().stocke), GetParam().listes);
}

// A piece counts only if a separator closes it and it holds a comma. In the last case the text is
// cut into "my", "font,serif" and "arial,serif", and "my" is dropped for want of a comma. In the
// normalising case the semicolon acts as a comma, outer blanks go, and a name containing spaces
// ends up in double quotes.
INSTANTIATE_TEST_SUITE_P(
    Cas, DecouperListesPolices,
    ::testing::Values(
        CasLecture{"Empty", "", {}},
        CasLecture{"SingleFontDropped", "arial,serif__verdana__", {"arial,serif"}},
        CasLecture{"NoFinalSeparator", "arial,serif", {}},
        CasLecture{"TextAfterLastSeparatorIgnored", "a,b__c,d", {"a,b"}},
        CasLecture{"EmptyPieceDropped", "____a,b__", {"a,b"}},
        CasLecture{"NormalisedAndLowerCased", " Arial ; 'Comic Sans MS' ,Serif__",
                   {"arial,\"comic sans ms\",serif"}},
        CasLecture{"DuplicateKeptOnce", "a,b__A, B__", {"a,b"}},
        CasLecture{"NameWithTwoLowLinesCutThere", "my__font,serif__arial,serif__",
                   {"font,serif", "arial,serif"}}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST_F(PolicesTest, ListsRoundTripThroughTheSettings) {
  auto& listes = tables_polices().dico_listes_polices;
  listes.insert({"arial,helvetica,sans-serif", "arial,helvetica,sans-serif"});
  listes.insert({"verdana,serif", "verdana,serif"});
  enregistrer_listes_polices();
  QFile f(fichier_06());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("arial,helvetica,sans-serif__verdana,serif__"));
  f.close();

  // The argument is the list of installed fonts, not needed here. The table is emptied before the
  // file is read, so the two lists found afterwards come from the file.
  charger_listes_polices({});
  EXPECT_EQ(cles(tables_polices().dico_listes_polices),
            (std::vector<std::string>{"arial,helvetica,sans-serif", "verdana,serif"}));
}

TEST_F(PolicesTest, EmptyTableIsStoredEmptyAndReadsAsNoList) {
  // The file starts with a list in it, so a size of 0 proves that saving an empty table overwrites
  // the old text instead of skipping the write.
  stocker("a,b__");
  enregistrer_listes_polices();
  EXPECT_EQ(QFileInfo(fichier_06()).size(), 0);
  tables_polices().dico_listes_polices.insert({"x,y", "x,y"});
  charger_listes_polices({});
  EXPECT_TRUE(tables_polices().dico_listes_polices.empty());
}

TEST_F(PolicesTest, MissingSettingsFolderStoresNothingAndReadsNothing) {
  QDir(m_racine.path() + QStringLiteral("/cassora")).removeRecursively();
  tables_polices().dico_listes_polices.insert({"a,b", "a,b"});
  enregistrer_listes_polices();
  EXPECT_FALSE(QFile::exists(fichier_06()));
  // A file that cannot be read still empties the table; the list held in memory does not survive
  // the load.
  charger_listes_polices({});
  EXPECT_TRUE(tables_polices().dico_listes_polices.empty());
}

// Each escape has six hexadecimal digits: \005b8b is U+5B8B, stored as the UTF-8 bytes E5 AE 8B.
// Reading must rebuild exactly the same escape, leading zeros included, or the key would no longer
// equal the family held by the styles.
TEST_F(PolicesTest, NonAsciiNamesSurviveAWriteAndARead) {
  // A Chinese family name: held as CSS escapes, stored with its characters.
  const std::string liste = "\\005b8b\\004f53,serif";
  tables_polices().dico_listes_polices.insert({liste, liste});
  enregistrer_listes_polices();
  QFile f(fichier_06());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("\xe5\xae\x8b\xe4\xbd\x93,serif__"));
  charger_listes_polices({});
  EXPECT_EQ(cles(tables_polices().dico_listes_polices), std::vector<std::string>{liste});
}

TEST_F(PolicesTest, LoadingEmptiesTheTablesAndNormalisesInstalledNames) {
  stocker("arial,serif__");
  tables_polices().dico_polices_inconnues.insert({"old", "old"});
  tables_polices().dico_polices_installees.insert({"gone", "gone"});
  // "arial" and "Arial" normalise to one key and give one entry at the first one's place. Names
  // with spaces are quoted, the same form as in the stored lists, so both kinds can be compared as
  // text.
  charger_listes_polices({"times new roman", "arial", "Arial", "dejavu sans"});
  const TablesPolices& t = tables_polices();
  EXPECT_EQ(cles(t.dico_polices_installees),
            (std::vector<std::string>{"\"times new roman\"", "arial", "\"dejavu sans\""}));
  EXPECT_TRUE(t.dico_polices_inconnues.empty());
  EXPECT_EQ(cles(t.dico_listes_polices), std::vector<std::string>{"arial,serif"});
}

TEST_F(PolicesTest, ChooserValuesComeInstalledThenUnknownThenListsWithDuplicates) {
  TablesPolices& t = tables_polices();
  t.dico_polices_installees.insert({"verdana", "verdana"});
  t.dico_polices_inconnues.insert({"a,b", "a,b"});
  t.dico_listes_polices.insert({"a,b", "a,b"});
  t.dico_listes_polices.insert({"c,serif", "c,serif"});
  // The three tables are simply put end to end: "a,b" is in two of them and appears twice.
  EXPECT_EQ(valeurs_polices_choix(), (std::vector<std::string>{"verdana", "a,b", "a,b", "c,serif"}));
}

// Each style name in a map value is followed by two stars. For the second "arial" the entry is
// taken out and put back with the longer text, which moves it behind "verdana".
TEST_F(PolicesTest, FontToStylesMapNamesEveryStyleInRegistryOrder) {
  ajouter_style(".style1", "arial");
  ajouter_style(".style2", "verdana", 0);  // unused styles count too
  ajouter_style(".style3", "arial");
  construire_dico_polices_styles(etat_styles());
  const auto& map = tables_polices().dico_polices_styles;
  EXPECT_EQ(map.at("arial"), ".style1**.style3**");
  EXPECT_EQ(map.at("verdana"), ".style2**");
  // A family met again goes to the end.
  EXPECT_EQ(cles(map), (std::vector<std::string>{"verdana", "arial"}));
}

// The rename goes through the style names recorded in the map, not through the registry, and looks
// each one up there. The map must therefore have been built beforehand.
TEST_F(PolicesTest, RenamingAListInUseRenamesItsStylesAndTheCurrentFamily) {
  const ref_style s1 = ajouter_style(".style1", "arial,serif");
  const ref_style s2 = ajouter_style(".style2", "verdana");
  const ref_style s3 = ajouter_style(".style3", "arial,serif");
  construire_dico_polices_styles(etat_styles());
  // A style gone from the registry since the map was built is skipped.
  etat_styles().dico_styles.retirer(".style3");
  etat_editeurs().famille_courante_panneau = "arial,serif";

  renommer_liste_polices("arial,serif", "arial,sans-serif");

  EXPECT_EQ(s1->POLICE, "arial,sans-serif");
  EXPECT_EQ(s2->POLICE, "verdana");
  // s3 outlives its registry entry because the test holds a reference to it. Its family is
  // untouched, while its name stays in the map text, which moves unaltered to the new key.
  EXPECT_EQ(s3->POLICE, "arial,serif");
  EXPECT_TRUE(liste_polices_utilisee("arial,sans-serif"));
  EXPECT_FALSE(liste_polices_utilisee("arial,serif"));
  EXPECT_EQ(tables_polices().dico_polices_styles.at("arial,sans-serif"), ".style1**.style3**");
  EXPECT_EQ(etat_editeurs().famille_courante_panneau, "arial,sans-serif");
  // The value -1 marks that the panel's current family followed the rename; it remains 0 when
  // nothing was renamed.
  EXPECT_EQ(etat_editeurs().famille_courante_renommee, -1);
}

// "b,serif" has no entry in the font-to-styles map, so the call stops short of the current family
// even though that family has the old name.
TEST_F(PolicesTest, RenamingAListNotInUseOrToItselfChangesNothingElse) {
  const ref_style s1 = ajouter_style(".style1", "a,serif");
  construire_dico_polices_styles(etat_styles());
  etat_editeurs().famille_courante_panneau = "b,serif";
  renommer_liste_polices("b,serif", "b,cursive");
  EXPECT_EQ(etat_editeurs().famille_courante_panneau, "b,serif");
  EXPECT_EQ(etat_editeurs().famille_courante_renommee, 0);

  // Old and new key are the same here, so the entry has to survive both the removal of the old key
  // and the insertion of the new one.
  renommer_liste_polices("a,serif", "a,serif");
  EXPECT_EQ(s1->POLICE, "a,serif");
  EXPECT_EQ(tables_polices().dico_polices_styles.at("a,serif"), ".style1**");
}

// The key is lower-cased before insertion, so the second call meets the entry made by the first.
TEST_F(PolicesTest, AddingAndRemovingListsKeepsOneLowerCaseEntry) {
  ajouter_liste_polices("Arial,serif");
  ajouter_liste_polices("arial,serif");
  EXPECT_EQ(cles(tables_polices().dico_listes_polices), std::vector<std::string>{"arial,serif"});
  retirer_liste_polices("arial,serif");
  EXPECT_TRUE(tables_polices().dico_listes_polices.empty());
}

}  // namespace
}  // namespace cassora
