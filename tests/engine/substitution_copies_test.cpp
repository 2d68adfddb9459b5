// Preview placeholders (size, names, label) and the page copies of Local
// mode.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>

#include "engine/balise.h"
#include "engine/copies_page.h"
#include "engine/substitution_images.h"
#include "site/core/analyse_programme.h"
#include "site/core/pages.h"

namespace cassora {
namespace {

TEST(ChoisirImageEtiquette, LabelsTable) {
  struct Cas {
    int w, h;
    const char* nom;
    const char* fichier;
    int lw, lh;
  };
  // The applet rows sit on either side of a limit: a box of 81 by 32 just holds the label of that
  // size, while one pixel less in width falls back to the label of 46 by 18. A box of 10 by 10
  // gets no label at all.
  const Cas cas[] = {{100, 50, "img", "texte21.bmp", 53, 34}, {18, 200, "img", "uni2.bmp", 0, 0},
                     {81, 32, "applet", "texte32.bmp", 81, 32}, {80, 32, "applet", "texte31.bmp", 46, 18},
                     {500, 500, "object", "texte12.bmp", 81, 32}, {10, 10, "embed", "", 0, 0}};
  for (const auto& c : cas) {
    const auto r = choisir_image_etiquette(c.w, c.h, c.nom);
    EXPECT_EQ(r.texte_trouve, c.fichier) << c.w << "x" << c.h << " " << c.nom;
    EXPECT_EQ(static_cast<int>(r.position_trouvee), c.lw);
    EXPECT_EQ(r.seconde_position, c.lh);
  }
}

class SubstitutionTest : public ::testing::Test {
 protected:
  std::vector<DemandeImage> dessins;
  void SetUp() override {
    etat_pages() = EtatPages{};
    etat_projet() = EtatProjet{};
    etat_projet().dossier_travail = "/w";
    fiche_page p;
    // Two folders deep, which gives the "../../" in the expected path.
    p.profondeur_dossier = 2;
    etat_pages().tableau_pages.push_back(p);
    // Images already drawn are remembered between calls; without this a size drawn by one test
    // would never reach the callback in the next.
    vider_images_substitution(etat_substitution());
    etat_balise() = EtatBalise{};
    // Records the request and reports success without writing a file. The callback holds a pointer
    // to this fixture, so TearDown() must replace it before the fixture is destroyed.
    installer_dessin_images(projet_analyse_programme(), page_analyse_programme(),
                            [this](const DemandeImage& d) {
                              dessins.push_back(d);
                              return true;
                            });
  }
  void TearDown() override {
    installer_dessin_images(projet_analyse_programme(), page_analyse_programme(), {});
    etat_pages() = EtatPages{};
    etat_projet() = EtatProjet{};
  }
};

TEST_F(SubstitutionTest, DefaultSizeAndRelativePath) {
  // The tag gives no size, so 100 by 50 is used, and both numbers go into the file name together
  // with a letter for the kind of tag.
  EXPECT_EQ(remplacer_par_image(projet_analyse_programme(), etat_balise(),
                                R"(<img src="http://x/a.png">)", "img", 0),
            R"(<img border="1" witdh="100" height="50" src="../../CSScassora/xw/I100W50.bmp">)");
  ASSERT_EQ(dessins.size(), 1u);
  // The callback gets the path on disk, while the tag gets the one relative to its page.
  EXPECT_EQ(dessins[0].chemin, "/w/CSScassora/xw/I100W50.bmp");
  EXPECT_EQ(dessins[0].etiquette, "texte21.bmp");
  // Same kind and size: drawn once.
  remplacer_par_image(projet_analyse_programme(), etat_balise(), R"(<img src="http://x/b.png">)",
                      "img", 0);
  EXPECT_EQ(dessins.size(), 1u);
}

TEST_F(SubstitutionTest, HugeSizesAreClampedAndBadOnesLeaveTheTag) {
  const auto tag =
      remplacer_par_image(projet_analyse_programme(), etat_balise(),
                          R"(<applet width="30000" height="30000" code="x">)", "applet", 0);
  // Both sides are cut from 30000 to 2000 before the name is built.
  EXPECT_NE(tag.find("A2000W2000.bmp"), std::string::npos);
  EXPECT_TRUE(etat_balise().applet_remplacee);
  // A percentage is no pixel size, so the tag comes back unchanged.
  const std::string pourcent = R"(<img width="50%" src="http://x/a.png">)";
  EXPECT_EQ(remplacer_par_image(projet_analyse_programme(), etat_balise(), pourcent, "img", 0),
            pourcent);
}

TEST(ChargerCopiesPage, LoadsBothTextsAndForgetsTheLastPage) {
  QTemporaryDir dossier;
  etat_pages() = EtatPages{};
  etat_projet() = EtatProjet{};
  etat_projet().dossier_travail = dossier.path().toStdString();
  // Each stream is a temporary, closed at the end of its statement, so the text is on disk before
  // it is loaded.
  std::ofstream(dossier.path().toStdString() + "/a.htm") << "page a";
  std::ofstream(dossier.path().toStdString() + "/axw.htm") << "copy a";
  std::ofstream(dossier.path().toStdString() + "/b.htm") << "page b";
  fiche_page a;
  a.nom_page = "a.htm";
  a.avec_copie_apercu = true;
  a.nom_copie_apercu = "axw.htm";
  fiche_page b;
  b.nom_page = "b.htm";
  etat_pages().tableau_pages = {a, b};
  // The numbers are positions in tableau_pages and must follow its order.
  etat_pages().dico_pages["a.htm"] = 0;
  etat_pages().dico_pages["b.htm"] = 1;
  ASSERT_TRUE(charger_copies_page(projet_analyse_programme(), "a.htm"));
  EXPECT_EQ(etat_copies_page().source_page, "page a");
  EXPECT_EQ(etat_copies_page().source_copie_apercu, "copy a");
  EXPECT_TRUE(etat_copies_page().copie_apercu_chargee);
  // Page b has no preview copy, so the text and the flag left by page a must be cleared and not
  // merely kept.
  ASSERT_TRUE(charger_copies_page(projet_analyse_programme(), "b.htm"));
  EXPECT_EQ(etat_copies_page().source_page, "page b");
  EXPECT_EQ(etat_copies_page().source_copie_apercu, "");
  EXPECT_FALSE(etat_copies_page().copie_apercu_chargee);
  // No fixture does this here, and the working folder is deleted when the test ends.
  etat_pages() = EtatPages{};
  etat_projet() = EtatProjet{};
}

}  // namespace
}  // namespace cassora
