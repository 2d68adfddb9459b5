#include "styles/style.h"

#include <gtest/gtest.h>

#include <limits>

#include "site/core/analyse_programme.h"
#include "styles/tables_voisines.h"

namespace cassora {
namespace {

class RegistreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    etat_styles() = EtatStyles{};
    tables_page_locale() = TablesPageLocale{};
    tables_polices() = TablesPolices{};
  }

  // A text run with the given font family and colour; other fields unset.
  RunAStyler run_texte(std::string police, std::string couleur, double longueur = 10) {
    RunAStyler run;
    run.format.famille_police = std::move(police);
    run.format.couleur_texte = std::move(couleur);
    run.defauts = &defauts;
    run.longueur_texte = longueur;
    return run;
  }

  std::string style_du_run(std::string police, std::string couleur, double longueur = 10) {
    auto run = run_texte(std::move(police), std::move(couleur), longueur);
    return trouver_ou_creer_style(etat_styles(), run);
  }

  std::vector<std::string> ordre() const { return etat_styles().dico_styles.cles(); }
  const style& fiche(const std::string& cle) const {
    return *etat_styles().dico_styles.trouver(cle);
  }

  DefautsPage defauts;
};

TEST_F(RegistreTest, SignatureIsLowerCasedConcatenationInOrder) {
  style s;
  s.T640 = "12PT";
  s.POLICE = "Arial";
  s.GRAS = "bold";
  s.ITALIQUE = "normal";
  s.SOULIGNE = "none";
  s.CUMULGISC = "X**";
  s.COULEUR = "#FF0000";
  s.COULEUR_BG = "TRANSPARENT";
  EXPECT_EQ(signature_style(s), "12ptarialboldnormalnonex**#ff0000transparent");
  EXPECT_EQ(signature_sans_lien(s), "12ptarialboldnormalnone#ff0000transparent");
}

TEST_F(RegistreTest, SignatureLowersAsciiCapitalsOnly) {
  // Every byte next to the capitals' range, and bytes past ASCII (the
  // UTF-8 form of capital E acute and a lone 0xC1), over more than one
  // eight-byte word.
  style s;
  s.POLICE = "@AMZ[`amz{\xC3\x89\xC1";
  s.COULEUR = "#ABCDEF";
  s.COULEUR_BG = std::string("Q\x00R", 3);
  EXPECT_EQ(signature_style(s), std::string("@amz[`amz{\xC3\x89\xC1#abcdefq\x00r", 23));
}

TEST_F(RegistreTest, ReusesEqualFormattingWhateverTheCase) {
  const auto a = style_du_run("Arial", "#ff0000", 10);
  const auto b = style_du_run("arial", "#FF0000", 5);
  EXPECT_EQ(a, ".style1");
  EXPECT_EQ(b, a);
  ASSERT_EQ(etat_styles().dico_styles.size(), 1u);
  EXPECT_EQ(fiche(a).VOLUMEOCTETS, 15);
  EXPECT_TRUE(fiche(a).NOUVEAU);
  EXPECT_EQ(fiche(a).COULEUR, "#FF0000");
}

TEST_F(RegistreTest, EmptyFieldsTakeThePageDefaults) {
  defauts.couleur_defaut = "#00ff00";
  auto run = run_texte("", "  ");  // blanks only count as empty
  run.format.etats_lien = "stale**";
  const auto cle = trouver_ou_creer_style(etat_styles(), run);
  const style& s = fiche(cle);
  EXPECT_EQ(s.COULEUR, "#00FF00");
  EXPECT_EQ(s.COULEUR_BG, "transparent");
  EXPECT_EQ(s.POLICE, "\"times new roman\"");
  EXPECT_EQ(s.T640, "12pt");
  EXPECT_EQ(s.GRAS, "normal");
  EXPECT_EQ(s.ITALIQUE, "normal");
  EXPECT_EQ(s.SOULIGNE, "none");
  EXPECT_EQ(s.CUMULGISC, "");
  EXPECT_EQ(run.format.couleur_texte, "#00ff00");  // filled in place
  EXPECT_EQ(run.format.etats_lien, "");
}

TEST_F(RegistreTest, LinkRunTakesTheComposedRecordUnchanged) {
  RunAStyler run;
  run.dans_lien = true;
  run.format.famille_police = "verdana";
  run.format.taille_police = "10pt";
  run.format.couleur_fond = "transparent";
  run.format.etats_lien = std::string(32, '*');
  run.longueur_texte = 4;
  const auto cle = trouver_ou_creer_style(etat_styles(), run);
  const style& s = fiche(cle);
  EXPECT_EQ(s.CUMULGISC, std::string(32, '*'));
  EXPECT_EQ(s.GRAS, "");  // no default filled for link text
  EXPECT_EQ(s.COULEUR, "");
  // The same text outside a link is another style.
  EXPECT_NE(style_du_run("verdana", ""), cle);
}

TEST_F(RegistreTest, EveryCreditMovesTheStyleToTheEnd) {
  const auto a = style_du_run("a", "red");
  const auto b = style_du_run("b", "red");
  const auto c = style_du_run("c", "red");
  EXPECT_EQ(ordre(), (std::vector<std::string>{a, b, c}));
  style_du_run("a", "red");
  EXPECT_EQ(ordre(), (std::vector<std::string>{b, c, a}));
  style_du_run("b", "red");
  EXPECT_EQ(ordre(), (std::vector<std::string>{c, a, b}));
}

TEST_F(RegistreTest, StyleCreatedOnAnEarlierPageMarksTheLaterPage) {
  style_du_run("arial", "red");
  etat_styles().page_nouveaux_styles = false;  // next page
  style_du_run("arial", "red");
  EXPECT_TRUE(etat_styles().page_nouveaux_styles);

  // A style read back from a former project is not new.
  const auto cle = style_du_run("georgia", "red");
  etat_styles().dico_styles.trouver(cle)->NOUVEAU = false;
  etat_styles().page_nouveaux_styles = false;
  style_du_run("georgia", "red");
  EXPECT_FALSE(etat_styles().page_nouveaux_styles);
}

TEST_F(RegistreTest, MainStyleTakesBodyTextOnPagesLinkingOurSheet) {
  auto principal = std::make_shared<style>();
  principal->NOM = ".style1";
  principal->FAUX_NOM_INTERFACE = ".MainStyle";
  etat_styles().dico_styles.ajouter_a_la_fin(".style1", principal);
  etat_styles().cle_style_principal = ".style1";
  const auto autre = style_du_run("courier", "red");  // .style2, after the main style

  auto run = run_texte("arial", "#000000", 7);
  run.page_deja_traitee = true;
  const std::string corps = "12ptarialnormalnormalnone#000000transparent";
  run.signature_body = corps;
  etat_styles().page_nouveaux_styles = false;
  EXPECT_EQ(trouver_ou_creer_style(etat_styles(), run), ".style1");
  EXPECT_EQ(principal->VOLUMEOCTETS, 7);
  EXPECT_FALSE(etat_styles().page_nouveaux_styles);
  EXPECT_EQ(ordre(), (std::vector<std::string>{autre, ".style1"}));

  // On a page that does not link our sheet the same run goes through the
  // signatures: a new style.
  auto ailleurs = run_texte("arial", "#000000", 7);
  ailleurs.signature_body = corps;
  EXPECT_EQ(trouver_ou_creer_style(etat_styles(), ailleurs), ".style3");
  EXPECT_TRUE(etat_styles().page_nouveaux_styles);
}

TEST_F(RegistreTest, PreviewPassCreditsNothing) {
  const auto cle = style_du_run("arial", "red", 10);
  auto apercu = run_texte("arial", "red", 10);
  apercu.passe_apercu = true;
  EXPECT_EQ(trouver_ou_creer_style(etat_styles(), apercu), cle);
  EXPECT_EQ(fiche(cle).VOLUMEOCTETS, 10);

  auto nouveau = run_texte("georgia", "red", 10);
  nouveau.passe_apercu = true;
  const auto cle_nouvelle = trouver_ou_creer_style(etat_styles(), nouveau);
  EXPECT_EQ(fiche(cle_nouvelle).VOLUMEOCTETS, 0);
}

TEST_F(RegistreTest, StaleSignatureGivesANewStyle) {
  const auto cle = style_du_run("arial", "red");
  etat_styles().dico_styles.retirer(cle);
  const auto nouvelle = style_du_run("arial", "red", 3);
  EXPECT_NE(nouvelle, "");
  EXPECT_EQ(fiche(nouvelle).VOLUMEOCTETS, 3);
  EXPECT_EQ(etat_styles().dico_signatures.at("12ptarialnormalnormalnonered"
                                             "transparent"),
            nouvelle);
}

TEST_F(RegistreTest, NewNamesSkipRegisteredKeysAndSiteClasses) {
  for (const char* police : {"a", "b", "c", "d", "e"}) style_du_run(police, "red");
  EXPECT_EQ(nouveau_nom_style(etat_styles()), ".style6");
  const TestSelecteurClasse site = [](const std::string& s) { return s == ".style6"; };
  EXPECT_EQ(nouveau_nom_style(etat_styles(), site), ".style7");

  // A site class in other letter case is still the same class.
  auto run = run_texte("f", "red");
  run.est_selecteur_classe = site;
  etat_styles().radical_nom_style = "Style";
  EXPECT_EQ(trouver_ou_creer_style(etat_styles(), run), ".Style7");

  // Numbering starts above the count: the gap left by .style2 is not reused.
  etat_styles() = EtatStyles{};
  for (const char* police : {"a", "b", "c"}) style_du_run(police, "red");
  etat_styles().dico_styles.retirer(".style2");
  EXPECT_EQ(nouveau_nom_style(etat_styles()), ".style4");  // .style3 is taken
  EXPECT_EQ(etat_styles().dico_styles.size(), 2u);  // nothing registered
}

// The keys a new style may yet take while the registry grows: generated
// names above the count of styles that are no site class.
TEST_F(RegistreTest, TellsTheNamesNewStylesMayYetTake) {
  for (const char* police : {"a", "b", "c"}) style_du_run(police, "red");
  const TestSelecteurClasse site = [](const std::string& s) { return s == ".style5"; };
  struct Cas {
    const char* cle;
    bool a_venir;
  };
  for (const Cas& c : std::vector<Cas>{{".style4", true},
                                       {".style40", true},
                                       {".style3", false},  // at or below the count
                                       {".style1", false},
                                       {".style5", false},   // a site class
                                       {".Style4", false},   // keys keep their case
                                       {".style04", false},  // never written so
                                       {".style", false},
                                       {".style4a", false},
                                       {"style4", false},
                                       {".stylo4", false},
                                       {".style12345678901234567890", true}}) {
    SCOPED_TRACE(c.cle);
    EXPECT_EQ(nom_style_a_venir(etat_styles(), c.cle, site), c.a_venir);
  }
  EXPECT_TRUE(nom_style_a_venir(etat_styles(), ".style5"));
}

TEST_F(RegistreTest, NewNamesSkipInterfaceNamesInUse) {
  for (const char* police : {"a", "b"}) style_du_run(police, "red");
  // .style1 renamed "style3" by the user: a new style must not take it.
  etat_styles().noms_interface = ".STYLE3*.style2*.style40*";
  EXPECT_EQ(nouveau_nom_style(etat_styles()), ".style4");
  // A new analysis starts without the former project's names.
  vider_registre_styles(etat_styles(), "style");
  EXPECT_TRUE(etat_styles().noms_interface.empty());
  EXPECT_EQ(nouveau_nom_style(etat_styles()), ".style1");
}

// A new analysis forgets the former run's signature index: the key it held
// for a formatting goes to another formatting first in this run, and the
// former formatting then gets a style of its own.
TEST_F(RegistreTest, NewAnalysisNeverCreditsAFormerKeyToAnotherFormatting) {
  EXPECT_EQ(style_du_run("a", "red"), ".style1");
  vider_registre_styles(etat_styles(), "style");
  EXPECT_EQ(style_du_run("b", "blue"), ".style1");
  const std::string a = style_du_run("a", "red");
  EXPECT_EQ(a, ".style2");
  EXPECT_EQ(fiche(a).POLICE, "a");
  EXPECT_EQ(fiche(".style1").POLICE, "b");
  EXPECT_EQ(fiche(".style1").VOLUMEOCTETS, 10);
}

TEST_F(RegistreTest, PageListHoldsEachKeyOnce) {
  std::string liste;
  ajouter_style_page(liste, ".style12");
  ajouter_style_page(liste, ".style1");  // not found inside ".style12*"
  ajouter_style_page(liste, ".style1");
  ajouter_style_page(liste, ".STYLE12");  // case ignored
  EXPECT_EQ(liste, ".style12*.style1*");
}

// A page's pass knows a key again by the address it came at. The text at
// that address may change, or differ from a noted key only in case: the list
// must be the one the index alone gives, and a page's index must come to the
// next page empty.
TEST_F(RegistreTest, PagePassListIsTheIndexsWhateverAddressTheKeysComeAt) {
  const std::vector<std::vector<std::string>> cas = {
      {".style1", ".style12", ".style1", ".STYLE12", ".style12", ".style1"},
      {".Style3", ".style3", ".STYLE3", ".style3", ".Style3"},
      {"", ".style1", "", ".style1", ""},
      {".style2", ".style20", ".style2", std::string(".style2\0x", 9), ".style2"},
      {".a-very-long-style-name-1", ".a-very-long-style-name-2", ".A-VERY-LONG-STYLE-NAME-1"},
  };
  for (const auto& cles : cas) {
    std::string attendue;
    IndexCles index;
    for (const auto& cle : cles) ajouter_style_page(attendue, index, cle);

    // Every key at one address, each written over the one before.
    std::string une_adresse;
    {
      ClesNoteesPage notees;
      std::string tampon(64, ' ');
      for (const auto& cle : cles) {
        cle.copy(tampon.data(), cle.size());
        ajouter_style_page(une_adresse, notees, std::string_view(tampon.data(), cle.size()));
      }
    }
    // Each key at an address of its own, handed in twice over (the index
    // lent again, emptied by the page before).
    std::string propres;
    {
      ClesNoteesPage notees;
      for (int fois = 0; fois < 2; ++fois)
        for (const auto& cle : cles) ajouter_style_page(propres, notees, cle);
    }
    EXPECT_EQ(une_adresse, attendue);
    EXPECT_EQ(propres, attendue);
  }

  // A key with no text at all (no address) is noted once, as the empty key.
  std::string liste;
  ClesNoteesPage notees;
  ajouter_style_page(liste, notees, std::string_view{});
  ajouter_style_page(liste, notees, std::string_view{});
  ajouter_style_page(liste, notees, "");
  EXPECT_EQ(liste, "*");
}

// On a copy of the registry the list follows the page's credit notes: each
// run's key is credited, then listed. Keys with capitals, keys that are not
// the one credited last and keys listed with no credit before them hand the
// list over to its index, which must then hold every key listed so far.
TEST_F(RegistreTest, PagePassListFollowingTheNotesIsTheIndexs) {
  struct Run {
    const char* credite;  // null: no credit before the key is listed
    const char* listee;
  };
  const std::vector<std::vector<Run>> cas = {
      {{".style1", ".style1"},
       {".style2", ".style2"},
       {".style1", ".style1"},
       {".style2", ".style2"}},
      {{".style1", ".style1"},
       {".STYLE1", ".STYLE1"},
       {".style2", ".style2"},
       {".Style2", ".Style2"}},
      {{".Style3", ".Style3"}, {".style3", ".style3"}, {".style4", ".style4"}},
      {{".style1", ".style1"},
       {".style2", ".style1"},
       {".style2", ".style2"},
       {".style1", ".style1"}},
      {{".style5", ".style5"}, {nullptr, ""}, {".style5", ".style5"}, {".style6", ".style6"}},
      {{nullptr, ".style7"}, {".style7", ".style7"}, {".style8", ".style8"}},
      {{".style9", ".style9"},
       {nullptr, ".style9"},
       {".style10", ".STYLE9"},
       {".style10", ".style10"}},
  };
  for (const auto& runs : cas) {
    std::string attendue;
    IndexCles index;
    for (const Run& run : runs) ajouter_style_page(attendue, index, run.listee);

    std::string liste;
    CreditsDifferes differes;
    {
      ClesNoteesPage notees;
      notees.suivre(&differes.notes);
      for (const Run& run : runs) {
        if (run.credite) noter_credit(differes, run.credite, 1, true);
        ajouter_style_page(liste, notees, run.listee);
      }
    }
    EXPECT_EQ(liste, attendue);
  }

  // Notes that hold credits already (here marked listed in another list)
  // are not followed: the index decides.
  CreditsDifferes differes;
  std::string premiere;
  {
    ClesNoteesPage notees;
    notees.suivre(&differes.notes);
    noter_credit(differes, ".style1", 1, true);
    ajouter_style_page(premiere, notees, ".style1");
  }
  std::string seconde;
  ClesNoteesPage notees;
  notees.suivre(&differes.notes);
  ajouter_style_page(seconde, notees, ".style1");
  EXPECT_EQ(premiere, ".style1*");
  EXPECT_EQ(seconde, ".style1*");
}

TEST_F(RegistreTest, PageMapOneCharacterPerPageInRegistryOrder) {
  const auto a = style_du_run("a", "red", 10);  // .style1
  const auto b = style_du_run("b", "red", 2.5);
  const auto c = style_du_run("c", "red", 0);  // .style3
  for (int i = 4; i <= 12; ++i) style_du_run("x" + std::to_string(i), "red", 1);
  EXPECT_EQ(fiche(a).PAGES_01_HTML, "");
  const auto avant = ordre();

  const std::vector<std::string> pages = {".style12*.style1*", "", ".Style2*.style3*.style1*",
                                          ".style1*junk"};
  calculer_presence_pages(etat_styles(), std::span<const std::string>(pages));
  EXPECT_EQ(fiche(a).PAGES_01_HTML, "1011");
  EXPECT_EQ(fiche(b).PAGES_01_HTML, "0010");  // case ignored, as the page lists are
  EXPECT_EQ(fiche(c).PAGES_01_HTML, "0010");
  EXPECT_EQ(fiche(".style12").PAGES_01_HTML, "1000");
  EXPECT_EQ(fiche(".style11").PAGES_01_HTML, "0000");
  EXPECT_EQ(etat_styles().volume_total, 21.5);
  EXPECT_EQ(ordre(), avant);

  // Computed again (a second analysis of the same styles): still one
  // character per page.
  calculer_presence_pages(etat_styles(), std::span<const std::string>(pages));
  EXPECT_EQ(fiche(a).PAGES_01_HTML, "1011");
}

TEST_F(RegistreTest, PageMapWithoutPagesOnlySumsVolumes) {
  const auto a = style_du_run("a", "red", 4);
  style_du_run("b", "red", 6);
  calculer_presence_pages(etat_styles(), std::span<const std::string_view>{});
  EXPECT_EQ(fiche(a).PAGES_01_HTML, "");
  EXPECT_EQ(etat_styles().volume_total, 10);
}

TEST_F(RegistreTest, LookupsAddTheDotAndFallBackToLocalTables) {
  RunAStyler lien;
  lien.dans_lien = true;
  lien.format.etats_lien = "bold**";
  const auto cle_lien = trouver_ou_creer_style(etat_styles(), lien);  // .style1
  style_du_run("a", "red");                            // .style2

  std::string cle = "style1";
  EXPECT_TRUE(est_style_lien(etat_styles(), cle));
  EXPECT_EQ(cle, ".style1");
  std::string texte = ".style2";
  EXPECT_FALSE(est_style_lien(etat_styles(), texte));
  std::string inconnue = "nothing";
  EXPECT_FALSE(est_style_lien(etat_styles(), inconnue));
  EXPECT_EQ(inconnue, ".nothing");

  auto locale = std::make_shared<style>();
  locale->NOM = ".local";
  locale->CUMULGISC = "x**";
  tables_page_locale().dico_styles_page.insert({".local", locale});
  std::string cle_locale = "local";
  EXPECT_TRUE(est_style_lien(etat_styles(), cle_locale));

  EXPECT_TRUE(existe_style(etat_styles(), "style2"));
  EXPECT_FALSE(existe_style(etat_styles(), ".style2"));
  EXPECT_FALSE(existe_style(etat_styles(), "local"));

  auto classe = std::make_shared<style>();
  tables_page_locale().dico_classes_page.insert({".titre", classe});
  EXPECT_EQ(trouver_style(etat_styles(), ".titre"), classe);
  EXPECT_EQ(trouver_style(etat_styles(), cle_lien)->NOM, ".style1");
  EXPECT_EQ(trouver_style(etat_styles(), ".none"), nullptr);
  EXPECT_EQ(tables_page_locale().dico_classes_page.size(), 1u);  // lookups add nothing
}

TEST_F(RegistreTest, RenameSetsTheInterfaceNameAndMovesToTheEnd) {
  const auto a = style_du_run("a", "red");
  const auto b = style_du_run("b", "red");
  changer_nom_interface(etat_styles(), a, ".titre");
  EXPECT_EQ(fiche(a).FAUX_NOM_INTERFACE, ".titre");
  EXPECT_EQ(ordre(), (std::vector<std::string>{b, a}));

  auto classes = &tables_page_locale().dico_classes_page;
  classes->insert({".x", std::make_shared<style>()});
  classes->insert({".y", std::make_shared<style>()});
  changer_nom_interface(etat_styles(), ".x", ".nom");
  EXPECT_EQ(classes->begin()->first, ".y");
  EXPECT_EQ(classes->at(".x")->FAUX_NOM_INTERFACE, ".nom");

  changer_nom_interface(etat_styles(), ".unknown", ".nom");  // nothing happens
  EXPECT_EQ(etat_styles().dico_styles.size(), 2u);
  EXPECT_EQ(classes->size(), 2u);
}

TEST_F(RegistreTest, SelectedStyleNamesWithoutDots) {
  const auto a = style_du_run("a", "red");
  const auto b = style_du_run("b", "red");
  changer_nom_interface(etat_styles(), b, ".Titre");
  const std::string element = b + "**" + a + "**";

  EXPECT_EQ(noms_style_selectionne(etat_styles(), 2, element, ""),
            (fiche_deux_textes{"style2", "Titre"}));
  EXPECT_EQ(noms_style_selectionne(etat_styles(), 8, a + "**", ""),
            (fiche_deux_textes{"style1", ""}));
  EXPECT_EQ(noms_style_selectionne(etat_styles(), 3, std::nullopt, "style1"),
            (fiche_deux_textes{"style1", ""}));
  // No selected row, a row without a style, an unknown style, other modes.
  EXPECT_EQ(noms_style_selectionne(etat_styles(), 2, std::nullopt, ""), fiche_deux_textes{});
  EXPECT_EQ(noms_style_selectionne(etat_styles(), 2, "", ""), fiche_deux_textes{});
  EXPECT_EQ(noms_style_selectionne(etat_styles(), 2, ".gone**", ""), fiche_deux_textes{});
  EXPECT_EQ(noms_style_selectionne(etat_styles(), 3, std::nullopt, ""), fiche_deux_textes{});
  EXPECT_EQ(noms_style_selectionne(etat_styles(), 5, element, "style1"), fiche_deux_textes{});
}

TEST_F(RegistreTest, UnknownFontsOfUsedStyles) {
  tables_polices().dico_polices_installees.insert({"arial", "arial"});
  tables_polices().dico_listes_polices.insert({"verdana,arial", "verdana,arial"});
  style_du_run("Arial", "red");
  style_du_run("verdana,arial", "red");
  style_du_run("Wingdings", "red");
  style_du_run("unused", "red", 0);
  recenser_polices_inconnues(etat_styles());
  recenser_polices_inconnues(etat_styles());
  const auto& inconnues = tables_polices().dico_polices_inconnues;
  ASSERT_EQ(inconnues.size(), 1u);
  EXPECT_EQ(inconnues.at("wingdings"), "wingdings");
}

// A page analysed ahead of its turn notes its credits on a copy of the
// registry and sums them; made in its turn, they leave the registry as the
// credits one by one do: the same order, the same volumes (a preview pass
// moves a style without crediting it). A length that is not a whole number
// can't be summed exactly: the page is left to its turn.
TEST_F(RegistreTest, SummedCreditsLeaveTheRegistryAsCreditsOneByOne) {
  struct Credit {
    const char* couleur;
    double longueur;
    bool apercu;
  };
  const std::vector<Credit> credits = {{"red", 3, false},  {"blue", 4, false}, {"red", 5, true},
                                       {"green", 1, false}, {"red", 2, false},  {"blue", 0, false},
                                       {"red", 7, true}};
  const auto crediter = [&](EtatStyles& etat) {
    for (const Credit& c : credits) {
      RunAStyler run = run_texte("Arial", c.couleur, c.longueur);
      run.passe_apercu = c.apercu;
      trouver_ou_creer_style(etat, run);
    }
  };
  const auto volumes = [&] {
    std::vector<double> v;
    for (const std::string& cle : ordre()) v.push_back(fiche(cle).VOLUMEOCTETS);
    return v;
  };
  for (const char* couleur : {"green", "red", "blue"}) style_du_run("Arial", couleur, 1);
  const EtatStyles depart = etat_styles();
  crediter(etat_styles());
  const std::vector<std::string> ordre_attendu = ordre();
  const std::vector<double> volumes_attendus = volumes();

  etat_styles() = EtatStyles{};
  for (const char* couleur : {"green", "red", "blue"}) style_du_run("Arial", couleur, 1);
  EtatStyles copie = etat_styles();
  CreditsDifferes differes;
  copie.differes = &differes;
  crediter(copie);
  EXPECT_EQ(volumes(), (std::vector<double>{1, 1, 1}));  // the records are not written
  EXPECT_FALSE(differes.longueur_inexacte);
  resumer_operations(differes);
  rejouer_operations(etat_styles(), differes, [](const std::string&) { return false; });
  EXPECT_EQ(ordre(), ordre_attendu);
  EXPECT_EQ(volumes(), volumes_attendus);

  CreditsDifferes autre;
  copie.differes = &autre;
  RunAStyler run = run_texte("Arial", "red", 2.5);
  trouver_ou_creer_style(copie, run);
  EXPECT_TRUE(autre.longueur_inexacte);
}

// A credited length marks the page unless it is a whole number of
// characters that keeps the style's sum below 2^52: fractions, negative
// lengths, NaN, infinities and huge numbers, just below and at the limit.
TEST(NoterCredit, MarksTheLengthsThatAreNotWholeCharacterCounts) {
  constexpr double limite = 4503599627370496.0;  // 2^52
  const struct {
    double longueur;
    bool inexacte;
  } cas[] = {{0, false},
             {3, false},
             {limite - 1, false},
             {-0.0, false},
             {2.5, true},
             {0.25, true},
             {limite - 0.5, true},
             {-1, true},
             {-0.5, true},
             {limite, true},
             {1e300, true},
             {std::numeric_limits<double>::infinity(), true},
             {-std::numeric_limits<double>::infinity(), true},
             {std::numeric_limits<double>::quiet_NaN(), true}};
  for (const auto& c : cas) {
    CreditsDifferes differes;
    noter_credit(differes, ".style1", c.longueur, true);
    EXPECT_EQ(differes.longueur_inexacte, c.inexacte) << c.longueur;
    // Not counted to the volume (a preview pass), nothing is marked.
    CreditsDifferes apercu;
    noter_credit(apercu, ".style1", c.longueur, false);
    EXPECT_FALSE(apercu.longueur_inexacte) << c.longueur;
  }
  // Whole lengths whose sum reaches the limit mark the page too.
  CreditsDifferes differes;
  noter_credit(differes, ".style1", limite - 1, true);
  EXPECT_FALSE(differes.longueur_inexacte);
  noter_credit(differes, ".style1", 1, true);
  EXPECT_TRUE(differes.longueur_inexacte);
}

// A worker's notes serve page after page, keeping the numbers they gave the
// keys (but for a very large number of keys): each page's summary must be
// the one notes made for that page alone give.
TEST(NoterCredit, NotesKeptFromPageToPageSumEachPageAsNewOnes) {
  std::vector<std::vector<std::pair<std::string, double>>> pages = {
      {{".style1", 3}, {".style2", 4}, {".style1", 5}},
      {{".style2", 1}, {".style3", 2}, {".style2", 6}, {".style1", 1}},
      {},
      {{".style3", 7}},
      {},
      {{".style1", 2}, {".style3", 3}},
  };
  // A page of more keys than the notes keep, and one after it.
  pages.insert(pages.begin() + 4, {});
  for (int n = 0; n < 70000; ++n) pages[4].emplace_back(".style" + std::to_string(n), 1);
  pages[4].emplace_back(".style1", 2);

  const auto resume = [](CreditsDifferes& differes) {
    resumer_operations(differes);
    std::vector<std::pair<std::string, double>> credits;
    for (const CreditResume& c : differes.credits) credits.emplace_back(c.cle, c.longueur);
    return credits;
  };
  // A page of many more touches than keys (summed by sorting its keys).
  pages.emplace_back(1, std::pair<std::string, double>{".style1", 1});
  pages.back().insert(pages.back().end(), 100, {".style2", 1});
  pages.back().emplace_back(".style3", 1);
  NotesCredits gardees;
  for (const auto& page : pages) {
    CreditsDifferes neuves;
    CreditsDifferes differes;
    std::swap(differes.notes, gardees);
    for (const auto& [cle, longueur] : page) {
      noter_credit(neuves, cle, longueur, true);
      noter_credit(differes, cle, longueur, true);
    }
    EXPECT_EQ(resume(differes), resume(neuves));
    std::swap(differes.notes, gardees);
  }
  CreditsDifferes differes;
  for (const auto& [cle, longueur] : pages.back()) noter_credit(differes, cle, longueur, true);
  EXPECT_EQ(resume(differes), (std::vector<std::pair<std::string, double>>{
                                  {".style1", 1}, {".style2", 100}, {".style3", 1}}));
}

// A worker keeps its notes, and the records its pages found, from page to
// page. Between two pages its copy of the registry may give a signature
// another style, in the same entry of the signature index: the next page
// credits that style, and reads that style's record (here one made before
// the run), not the one the page before it credited.
TEST_F(RegistreTest, ACopyThatChangesBetweenPagesIsCreditedAsItNowStands) {
  const std::string rouge = style_du_run("Arial", "red", 1);
  const std::string bleu = style_du_run("Arial", "blue", 1);
  EtatStyles copie = etat_styles();
  CreditsDifferes page1;
  copie.differes = &page1;
  for (double longueur : {2.0, 3.0}) {
    RunAStyler run = run_texte("Arial", "red", longueur);
    EXPECT_EQ(trouver_ou_creer_style(copie, run), rouge);
  }
  resumer_operations(page1);
  ASSERT_EQ(page1.credits.size(), 1u);
  EXPECT_EQ(page1.credits[0].cle, rouge);
  EXPECT_EQ(page1.credits[0].longueur, 5);

  EXPECT_TRUE(copie.page_nouveaux_styles);

  // The red signature now names another style, in place, from the run's
  // journal: a style read from a former project's sheet.
  auto ancien = std::make_shared<style>(fiche(bleu));
  ancien->NOM = ".ancien";
  ancien->NOUVEAU = false;
  ajouter_style_rejoue(copie, {".ancien", ancien, signature_style(fiche(rouge))});
  CreditsDifferes page2;
  std::swap(page2.notes, page1.notes);  // the worker's notes, emptied
  copie.differes = &page2;
  copie.page_nouveaux_styles = false;
  RunAStyler run = run_texte("Arial", "red", 4);
  EXPECT_EQ(trouver_ou_creer_style(copie, run), ".ancien");
  EXPECT_FALSE(copie.page_nouveaux_styles);
  resumer_operations(page2);
  ASSERT_EQ(page2.credits.size(), 1u);
  EXPECT_EQ(page2.credits[0].cle, ".ancien");
  EXPECT_EQ(page2.credits[0].longueur, 4);
}

// Styles a page creates on a copy of the registry are kept beside it under
// provisional keys: the same formatting again finds its style there, the
// copy's own tables stay as they were, and the page's turn, replaying the
// operations, leaves the registry as the runs one by one did.
TEST_F(RegistreTest, StylesCreatedOnACopyStayBesideItAndReplayAsOneByOne) {
  const std::vector<std::pair<const char*, double>> runs = {
      {"red", 3}, {"navy", 4}, {"red", 5}, {"green", 2}, {"navy", 1}, {"red", 6}};
  const auto crediter = [&](EtatStyles& etat) {
    std::vector<std::string> cles;
    for (const auto& [couleur, longueur] : runs) {
      RunAStyler run = run_texte("Arial", couleur, longueur);
      cles.push_back(trouver_ou_creer_style(etat, run));
    }
    return cles;
  };
  style_du_run("Arial", "green", 1);
  crediter(etat_styles());
  const std::vector<std::string> ordre_attendu = ordre();
  std::vector<double> volumes_attendus;
  for (const std::string& cle : ordre_attendu) volumes_attendus.push_back(fiche(cle).VOLUMEOCTETS);

  etat_styles() = EtatStyles{};
  style_du_run("Arial", "green", 1);
  EtatStyles copie = etat_styles();
  CreditsDifferes differes;
  differes.creation_permise = true;
  copie.differes = &differes;
  copie.dico_styles.voir_provisoires(&differes.provisoires);
  const std::vector<std::string> cles = crediter(copie);
  EXPECT_EQ(cles, (std::vector<std::string>{cle_provisoire(0), cle_provisoire(1), cle_provisoire(0),
                                            ".style1", cle_provisoire(1), cle_provisoire(0)}));
  ASSERT_NE(copie.dico_styles.fiche(cle_provisoire(1)), nullptr);
  EXPECT_EQ(copie.dico_styles.fiche(cle_provisoire(1))->COULEUR, "NAVY");
  EXPECT_EQ(copie.dico_styles.fiche(cle_provisoire(2)), nullptr);
  EXPECT_EQ(copie.dico_styles.size(), 1u);
  EXPECT_EQ(copie.dico_signatures.size(), etat_styles().dico_signatures.size());
  copie.dico_styles.voir_provisoires(nullptr);
  oublier_styles_provisoires(differes);
  EXPECT_EQ(copie.dico_styles.fiche(cle_provisoire(0)), nullptr);
  resumer_operations(differes);
  const std::vector<std::string> reelles = rejouer_operations(
      etat_styles(), differes, [](const std::string&) { return false; });
  EXPECT_EQ(reelles, (std::vector<std::string>{".style2", ".style3"}));
  EXPECT_EQ(ordre(), ordre_attendu);
  std::vector<double> volumes;
  for (const std::string& cle : ordre()) volumes.push_back(fiche(cle).VOLUMEOCTETS);
  EXPECT_EQ(volumes, volumes_attendus);
}

// Replaying a page's operations maps only well-formed marks of its new
// styles to the names they get; any other key, however it starts, is
// credited as it stands.
TEST_F(RegistreTest, ReplayMapsOnlyTheMarksOfThePagesNewStyles) {
  auto existant = std::make_shared<style>();
  existant->NOM = ".\x01x";
  etat_styles().dico_styles.ajouter_a_la_fin(existant->NOM, existant);
  auto cree = std::make_shared<style>();
  cree->NOM = cle_provisoire(0);
  CreditsDifferes differes;
  differes.operations = {{cle_provisoire(0), cree, "signature"}};
  differes.credits = {
      {cle_provisoire(0), 5},
      {".\x01x", 3},
      {".\x01", 7},
      {cle_provisoire(9), 11},
  };
  std::vector<std::string> reelles;
  ASSERT_NO_THROW(reelles = rejouer_operations(etat_styles(), differes,
                                               [](const std::string&) { return false; }));
  ASSERT_EQ(reelles.size(), 1u);
  EXPECT_EQ(fiche(reelles[0]).VOLUMEOCTETS, 5);
  EXPECT_EQ(fiche(".\x01x").VOLUMEOCTETS, 3);
  EXPECT_EQ(ordre(), (std::vector<std::string>{reelles[0], ".\x01x"}));
}

TEST(RegistreStyles, AddingAnExistingKeyReplacesAndMovesToTheEnd) {
  RegistreStyles r;
  auto un = std::make_shared<style>();
  auto deux = std::make_shared<style>();
  r.ajouter_a_la_fin(".a", un);
  r.ajouter_a_la_fin(".b", un);
  r.ajouter_a_la_fin(".a", deux);
  EXPECT_EQ(r.cles(), (std::vector<std::string>{".b", ".a"}));
  EXPECT_EQ(r.trouver(".a"), deux);
  EXPECT_FALSE(r.deplacer_a_la_fin(".c"));
  EXPECT_TRUE(r.retirer(".b"));
  EXPECT_FALSE(r.contient(".b"));
  EXPECT_EQ(r.trouver(".b"), nullptr);
  r.ajouter_a_la_fin(".n", nullptr);  // never holds a null record
  EXPECT_EQ(r.size(), 1u);
}

}  // namespace
}  // namespace cassora
