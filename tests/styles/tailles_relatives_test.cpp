/*
 * Checks how font sizes written in em or percent are rescaled by a base size. The tests climb from
 * the arithmetic on one size text, through ajuster_tailles_relatives working on selector sizes and
 * a map of element sizes, to reconstruire_index_styles working on the records behind
 * etat_styles(). In both larger steps the base must itself be relative and readable, otherwise the
 * sizes stay as they were. Those calls edit in place, so the tests read the results back from the
 * strings and records they supplied.
 */
#include "styles/tailles_relatives.h"

#include <gtest/gtest.h>

#include <vector>

#include "registre_de_test.h"
#include "site/core/analyse_programme.h"
#include "styles/dictionnaire.h"

namespace cassora {
namespace {

using test::ModeleStylesTest;
using test::Valeurs;

// ---- Size arithmetic --------------------------------------------------------------

struct CasTaille {
  const char* taille;
  // One factor serves both operations: for 1.5em and 0.8, the product is 1.2em and the quotient
  // 1.875em.
  double facteur;
  // nullopt means the size was refused, which differs from a result equal to the input.
  std::optional<std::string> multipliee;
  std::optional<std::string> divisee;
};

TEST(TailleRelative, MultipliedOrDividedBeforeItsMarker) {
  const CasTaille cas[] = {
      {"1.5em", 0.8, "1.2em", "1.875em"},
      {" 1.2em ", 0.8, "0.96em", "1.5em"},
      {"120%", 0.8, "96%", "150%"},
      {"2EM", 0.5, "1em", "4em"},  // the marker is written as the search names it
      {"12pt", 0.8, std::nullopt, std::nullopt},
      {"medium", 0.8, std::nullopt, std::nullopt},
      {"", 0.8, std::nullopt, std::nullopt},
      {"1.2.3em", 0.8, std::nullopt, std::nullopt},  // unreadable: left as it is
      {"1em", 0, "0em", std::nullopt},               // nothing is divided by 0
  };
  for (const auto& c : cas) {
    EXPECT_EQ(multiplier_taille_relative(c.taille, c.facteur), c.multipliee) << c.taille;
    EXPECT_EQ(diviser_taille_relative(c.taille, c.facteur), c.divisee) << c.taille;
  }
}

TEST(TailleRelative, RelativeAndNumber) {
  EXPECT_TRUE(est_taille_relative("0.8em"));
  EXPECT_TRUE(est_taille_relative("80%"));
  EXPECT_FALSE(est_taille_relative("10pt"));
  EXPECT_FALSE(est_taille_relative("small"));
  EXPECT_FALSE(est_taille_relative(""));
  // A percentage is read as a fraction, so 80% and 0.8em give the same number and either can serve
  // as the base.
  EXPECT_EQ(nombre_taille("80%"), 0.8);
  EXPECT_EQ(nombre_taille("0.8em"), 0.8);
  EXPECT_EQ(nombre_taille("1.2.3em"), std::nullopt);
}

// ---- Sizes of a sheet just read -----------------------------------------------------

// A stand-in for the tag registry: element -> size.
struct RegistreBalises {
  dictionnaire<std::string> tailles;
  TailleElement acces() {
    // operator[] creates an empty entry for an unknown element, so even a lookup leaves a trace in
    // the map. The lambda holds this, so the registry must outlive the accessor.
    return
        [this](std::string_view element) -> std::string& { return tailles[std::string(element)]; };
  }
};

TEST(AjusterTaillesRelatives, SheetSizesCountFromTheBaseSize) {
  RegistreBalises balises;
  // body and h1 refer to entries of a map that the call goes on filling, so the map type must keep
  // the addresses of existing entries when it grows.
  std::string& body = balises.tailles["body"] = "0.8em";
  std::string& h1 = balises.tailles["h1"] = "2em";
  // A size already present must survive the filling step, even when it is not a number.
  balises.tailles["pre"] = "Annul";
  std::string classe_x = "1.5em";
  std::string classe_y = "10pt";
  std::string id_z = "50%";
  const std::vector<TailleSelecteur> tailles = {
      {"body", &body}, {".x", &classe_x}, {".y", &classe_y},
      {"#z", &id_z},   {"h1", &h1},       {".x", &classe_x}};  // .x listed twice

  // With the factor 0.8, 50% becomes 40% and 2em becomes 1.6em. The body is the base itself, so it
  // is not scaled again to 0.64em.
  ajuster_tailles_relatives("0.8em", tailles, balises.acces());
  EXPECT_EQ(classe_x, "1.2em");  // rescaled once
  EXPECT_EQ(classe_y, "10pt");
  EXPECT_EQ(id_z, "40%");
  EXPECT_EQ(balises.tailles.at("body"), "0.8em");
  EXPECT_EQ(balises.tailles.at("h1"), "1.6em");  // rescaled, then kept by the elements' step
  EXPECT_EQ(balises.tailles.at("pre"), "Annul");
  // An element without a size receives the base size.
  EXPECT_EQ(balises.tailles.at("td"), "0.8em");
  EXPECT_EQ(balises.tailles.at("var"), "0.8em");
  EXPECT_EQ(balises.tailles.size(), 1 + 24u);  // body and the 24 text elements
}

TEST(AjusterTaillesRelatives, ReadingAnotherSheetLeavesEarlierSizes) {
  RegistreBalises balises;
  std::string premiere = "1.5em";
  std::string seconde = "1.5em";
  const TailleSelecteur feuille_1[] = {{".a", &premiere}};
  const TailleSelecteur feuille_2[] = {{".b", &seconde}};
  ajuster_tailles_relatives("80%", feuille_1, balises.acces());
  // The first call has already filled td. Scaling it again here would give 0.64em.
  ajuster_tailles_relatives("80%", feuille_2, balises.acces());
  EXPECT_EQ(premiere, "1.2em");
  EXPECT_EQ(seconde, "1.2em");
  EXPECT_EQ(balises.tailles.at("td"), "0.8em");  // set once, not rescaled
}

TEST(AjusterTaillesRelatives, BodyWithoutARelativeReadableSizeChangesNothing) {
  for (const char* body : {"", "12pt", "1.2.3em"}) {
    RegistreBalises balises;
    std::string x = "1.5em";
    const TailleSelecteur tailles[] = {{".x", &x}};
    ajuster_tailles_relatives(body, tailles, balises.acces());
    EXPECT_EQ(x, "1.5em") << body;
    // An empty map shows that no element was even looked up, since a lookup would have created its
    // entry.
    EXPECT_TRUE(balises.tailles.empty()) << body;
  }
}

// ---- Former project's styles --------------------------------------------------------

class ReconstruireIndexStyles : public ModeleStylesTest {
 protected:
  static Valeurs taille(std::string t) {
    Valeurs v;
    v.T640 = std::move(t);
    return v;
  }
};

TEST_F(ReconstruireIndexStyles, RelativeSizesScaledByTheMainStyle) {
  ajouter(".style1", 0, taille("0.8em"), ".MainStyle");
  // 1.5 * 0.8 = 1.2, so this is the one record whose size changes.
  ajouter(".style2", 0, taille("1.5em"));
  ajouter(".style3", 0, taille("80%"));  // the main style's size in another form
  ajouter(".style4", 0, taille("12pt"));
  ajouter(".style5", 0, taille("1.2.3em"));
  etat_styles().cle_style_principal = ".style1";
  etat_styles().dico_signatures.insert({"stale", ".gone"});

  std::vector<std::string> enregistres;
  // The callback runs for unchanged styles too, and it sees each size after scaling.
  reconstruire_index_styles(etat_styles(),
                            [&](const style& s) { enregistres.push_back(s.NOM + "=" + s.T640); });

  EXPECT_EQ(enregistres, (std::vector<std::string>{".style1=0.8em", ".style2=1.2em", ".style3=80%",
                                                   ".style4=12pt", ".style5=1.2.3em"}));
  const auto& signatures = etat_styles().dico_signatures;
  EXPECT_EQ(signatures.size(), 5u);
  EXPECT_FALSE(signatures.contains("stale"));
  // The signature is computed from the rescaled record, so finding it proves that the index was
  // built after scaling.
  EXPECT_EQ(signatures.at(signature_style(fiche(".style2"))), ".style2");
}

TEST_F(ReconstruireIndexStyles, LaterStyleOfASignatureWinsAndAbsoluteMainScalesNothing) {
  ajouter(".style1", 0, taille("10pt"));
  ajouter(".style2", 0, taille("1.5em"));
  ajouter(".style3", 0, taille("1.5em"));
  etat_styles().cle_style_principal = ".style1";
  // An empty callback is accepted. The two equal records share one signature, which therefore does
  // not depend on the name, and the entry keeps the later name.
  reconstruire_index_styles(etat_styles(), {});
  EXPECT_EQ(fiche(".style2").T640, "1.5em");
  EXPECT_EQ(etat_styles().dico_signatures.at(signature_style(fiche(".style2"))), ".style3");
}

TEST_F(ReconstruireIndexStyles, NoMainStyleScalesNothing) {
  ajouter(".style2", 0, taille("1.5em"));
  reconstruire_index_styles(etat_styles(), {});
  EXPECT_EQ(fiche(".style2").T640, "1.5em");
}

}  // namespace
}  // namespace cassora
