// The save-time rewrite: span merging marks from a trace, the rewritten
// fragments, the page pass over a page table, and HTML Tidy.
#include "engine/reecriture_pages.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <tuple>

#include "app/core/textes.h"
#include "engine/fenetres_moteur.h"
#include "engine/fusion_spans.h"
#include "engine/texte_runs.h"
#include "engine/tidy.h"
#include "site/core/analyse_programme.h"
#include "site/core/pages.h"
#include "styles/registre_de_test.h"

namespace cassora {
namespace {

using test::ModeleStylesTest;
using test::Valeurs;

// A trace entry "id#style*1µ".
std::string entree(const std::string& id, const std::string& style) {
  // The end mark comes from the engine's constant and not from a literal, so entries can be joined
  // end to end into a trace in the form the reader expects.
  return id + "#" + style + "*1" + std::string(fin_entree_trace);
}

// Three styles are enough to reach the merging rules: style1 is the main style and is added
// without values, style2 sets a red colour, style3 sets bold and a blue colour. Since style3 sets
// the one value style2 sets, it may nest inside style2, while style2 leaves the weight of style3
// unset.
class FusionSpansTest : public ModeleStylesTest {
 protected:
  void SetUp() override {
    // The base fixture goes first because the styles below are added to the registry it prepares.
    ModeleStylesTest::SetUp();
    ajouter(".style1", 100);  // main style
    Valeurs rouge;
    rouge.COULEUR = "#FF0000";
    ajouter(".style2", 10, rouge);
    Valeurs gras_bleu;
    gras_bleu.GRAS = "bold";
    gras_bleu.COULEUR = "#0000FF";
    ajouter(".style3", 10, gras_bleu);
    // Registry keys carry the leading dot, while trace entries and class attributes name the same
    // style without it: ".style2" here is "style2" in a trace.
    etat_styles().cle_style_principal = ".style1";
  }

  // Runs the merging as the rewrite does and answers the flags as
  // "<open><close>" per record: "o" kept / "-" dropped.
  static std::string drapeaux(const std::string& trace) {
    // Reading comes before marking, and marking before applying, since each step works on the
    // records the one before left in the shared etat_fusion(). The two marking steps run only when
    // the reader answers true.
    if (lire_trace_spans_texte(projet_analyse_programme(), trace)) {
      marquer_fusions_adjacentes(etat_fusion());
      appliquer_marques_fusion(etat_fusion());
    }
    std::string r;
    for (const auto& s : etat_fusion().spans_page) {
      // Two characters per record, opening tag first. "o- -o" therefore reads: the first span
      // keeps its start tag and loses its end tag, the second loses its start tag and keeps its
      // end tag, which leaves one span around both texts.
      if (!r.empty()) r += ' ';
      r += s.supprimer_ouverture ? '-' : 'o';
      r += s.supprimer_fermeture ? '-' : 'o';
    }
    // With no records the answer is the empty string, which the tests on runs rely on for an empty
    // trace.
    return r;
  }
};

TEST_F(FusionSpansTest, ReadsEntriesInOrder) {
  // Two entries joined end to end must come back as two records in trace order. The rank counts
  // from 0, so the second entry has rank 1, and its id is a link's because of the "a" in "l_1af".
  const auto spans = lire_entrees_trace(entree("l_0bf", "style2") + entree("l_1af", "style4"));
  ASSERT_EQ(spans.size(), 2u);
  EXPECT_EQ(spans[1].id_span, "l_1af");
  EXPECT_EQ(spans[1].style_span, "style4");
  EXPECT_EQ(spans[1].rang_span, 1);
  EXPECT_TRUE(est_id_lien(spans[1].id_span));
}

// A link's id holds an "a" or an "A" anywhere, ids of every length.
TEST_F(FusionSpansTest, LinkIdsHoldAnAAnywhere) {
  // Length 0 covers the empty id, which is no link. Trying each position in each length up to 12
  // means that a search reading several bytes at a time cannot miss the first, the last or a
  // leftover byte.
  for (std::size_t n = 0; n <= 12; ++n) {
    const std::string sans(n, 'b');
    EXPECT_FALSE(est_id_lien(sans)) << n;
    EXPECT_FALSE(est_id_lien(std::string(n, '\xE1'))) << n;  // 'a' with the high bit set
    EXPECT_FALSE(est_id_lien(std::string(n, '!'))) << n;     // 'A' less 0x20
    for (std::size_t i = 0; i < n; ++i) {
      for (const char a : {'a', 'A'}) {
        // Exactly one letter is replaced in an id made of "b", so the answer can come from that
        // position alone.
        std::string id = sans;
        id[i] = a;
        EXPECT_TRUE(est_id_lien(id)) << n << " " << i << " " << a;
      }
    }
  }
}

// In these ids the letter after the number tells the kind: "b" starts a block, "l" goes on in the
// same block, "a" is a link. Three spans of one style give "o- -- -o": the middle one loses both
// tags, the outer two keep one each. In "X Y X" the nested Y keeps both of its tags.
TEST_F(FusionSpansTest, MarksTable) {
  struct Cas {
    const char* nom;
    std::string trace;
    std::string attendu;
  };
  const Cas cas[] = {
      {"single entry", entree("l_0bf", "style2"), "oo"},
      {"two of one style fuse", entree("l_0bf", "style2") + entree("l_1lf", "style2"), "o- -o"},
      {"three of one style", entree("l_0bf", "style2") + entree("l_1lf", "style2") +
                                 entree("l_2lf", "style2"),
       "o- -- -o"},
      {"main style never fuses", entree("l_0bf", "style1") + entree("l_1lf", "style1"), "oo oo"},
      {"block start splits groups", entree("l_0bf", "style2") + entree("l_1bf", "style2"),
       "oo oo"},
      // Y = style3 (bold, blue) declares every value X (red) sets: Y nests
      // in X.
      {"X Y X nests", entree("l_0bf", "style2") + entree("l_1lf", "style3") +
                          entree("l_2lf", "style2"),
       "o- oo -o"},
      {"X main X does not nest", entree("l_0bf", "style2") + entree("l_1lf", "style1") +
                                     entree("l_2lf", "style2"),
       "oo oo oo"},
      {"a link between spans of one style is never fused",
       entree("l_0bf", "style2") + entree("l_1af", "style2"), "oo oo"},
  };
  for (const auto& c : cas) EXPECT_EQ(drapeaux(c.trace), c.attendu) << c.nom;
}

TEST_F(FusionSpansTest, NestingRefusedWhenYLeavesAValueOfXToTheMainStyle) {
  // X is bold, Y has the main style's weight: inside X, Y would turn bold.
  Valeurs gras_rouge;
  // style5 is X, bold and red. style6, added below, is Y and sets a colour but no weight, so its
  // text takes its weight from whatever surrounds it.
  gras_rouge.GRAS = "bold";
  gras_rouge.COULEUR = "#FF0000";
  ajouter(".style5", 5, gras_rouge);
  Valeurs bleu;
  bleu.COULEUR = "#0000FF";
  ajouter(".style6", 5, bleu);
  // The inner style is the first argument and the outer one the second. style6 inside style5 is
  // refused because style6 has nothing to cancel the bold.
  EXPECT_FALSE(imbrication_autorisee(etat_styles(), "style6", "style5"));
  // The other way round, style5 sets a colour of its own, which covers the one value style6 would
  // pass down.
  EXPECT_TRUE(imbrication_autorisee(etat_styles(), "style5", "style6"));
}

TEST_F(FusionSpansTest, SiblingsFuseWithTheirMaster) {
  // style7 is added without values, so the merge can only come from its entry in the sibling
  // table, which makes it count as style2. The table's names have no leading dot.
  ajouter(".style7", 1);
  etat_familles().dico_styles_freres["style7"] = "style2";
  EXPECT_EQ(drapeaux(entree("l_0bf", "style2") + entree("l_1lf", "style7")), "o- -o");
}

// A large page's trace is read and marked a run of whole groups at a time:
// the runs' marks are the whole trace's, whatever the run's length, and a
// run never starts inside a group.
TEST_F(FusionSpansTest, RunsOfWholeGroupsMarkAsTheWholeTrace) {
  // Four groups, each opened by a "b" id: three spans of one style, an X Y X nesting, a main style
  // span followed by a link, and a last pair. A cut inside the first two groups would lose merges
  // that the whole trace shows.
  const std::string trace =
      entree("l_0bf", "style2") + entree("l_1lf", "style2") + entree("l_2lf", "style2") +
      entree("l_3bf", "style2") + entree("l_4lf", "style3") + entree("l_5lf", "style2") +
      entree("l_6bf", "style1") + entree("l_7af", "style2") + entree("l_8bf", "style2") +
      entree("l_9lf", "style2");
  // The entry "l_10bf#style2" has neither its count nor its end mark, so it runs into the next
  // one. Cutting into runs must give the same marks as the whole trace here too.
  const std::string mal_formee = trace + "l_10bf#style2" + entree("l_11bf", "style2");
  for (const std::string& t : {trace, mal_formee, std::string()}) {
    const std::string entier = drapeaux(t);
    // A request for 0 or 1 entries still has to move forward, and 100 is more than the trace
    // holds, so that run must take all of it.
    for (const std::size_t entrees : {0, 1, 2, 3, 4, 100}) {
      std::string par_tranches;
      std::size_t debut = 0;
      do {
        // The third argument is a wish and not a limit: the run goes on past that many entries
        // until its group is complete.
        const std::size_t fin = fin_tranche_trace(t, debut, entrees);
        if (!t.empty()) {
          // Without progress on a text that is not empty this loop would never end, so the check
          // is an ASSERT. The empty trace passes through the do-while once, with start and end
          // both 0.
          ASSERT_GT(fin, debut);  // a run is never empty
        }
        // A run that stops before the end of the text must leave the next one at the start of an
        // entry, and entry ids begin with "l_".
        if (fin < t.size()) {
          EXPECT_EQ(t.substr(fin, 2), "l_") << fin;
        }
        const std::string marques = drapeaux(t.substr(debut, fin - debut));
        // The separating space is added only between two non-empty results, since a run without
        // records contributes nothing to the string of the whole trace either.
        if (!par_tranches.empty() && !marques.empty()) par_tranches += ' ';
        par_tranches += marques;
        debut = fin;
      } while (debut < t.size());
      EXPECT_EQ(par_tranches, entier) << "runs of " << entrees;
    }
  }
  // Read and marked in one walk, a run gives the same end and the same
  // marks as found apart, into records written over those of the run
  // before.
  EtatFusion etat;
  // One state serves for all runs of all traces, so a record or mark left over from a longer run
  // before would show up as a difference below.
  for (const std::string& t : {trace, mal_formee, std::string()}) {
    for (const std::size_t entrees : {0, 1, 2, 3, 100}) {
      std::size_t debut = 0;
      do {
        bool trouve = false;
        const std::size_t fin =
            lire_tranche_spans(projet_analyse_programme(), t, debut, entrees, etat, trouve);
        // The end found while reading must be the end found by the separate search, otherwise the
        // two ways would cut the trace at different places and the comparisons below would mean
        // nothing.
        ASSERT_EQ(fin, fin_tranche_trace(t, debut, entrees));
        if (trouve) {
          marquer_fusions_adjacentes(etat);
          appliquer_marques_fusion(etat);
        }
        // This call also fills etat_fusion() with the records of the same run, read on their own.
        // The comparisons below use them, so it has to come before them.
        const std::string attendu = drapeaux(t.substr(debut, fin - debut));
        std::string marques;
        for (const auto& s : etat.spans_page) {
          if (!marques.empty()) marques += ' ';
          marques += s.supprimer_ouverture ? '-' : 'o';
          marques += s.supprimer_fermeture ? '-' : 'o';
        }
        EXPECT_EQ(marques, attendu) << "runs of " << entrees << " from " << debut;
        // The sizes must match before the loop indexes both tables with the same i.
        ASSERT_EQ(etat.spans_page.size(), etat_fusion().spans_page.size());
        for (std::size_t i = 0; i < etat.spans_page.size(); ++i) {
          const fiche_span& a = etat.spans_page[i];
          const fiche_span& b = etat_fusion().spans_page[i];
          // Ranks are compared as well as ids and styles: they count from the start of the run in
          // both readings, since drapeaux sees just that piece of the trace.
          EXPECT_EQ(std::tie(a.id_span, a.style_span, a.rang_span, a.genre_span),
                    std::tie(b.id_span, b.style_span, b.rang_span, b.genre_span));
        }
        debut = fin;
      } while (debut < t.size());
    }
  }
  // Runs of at least two entries end before the next block start.
  EXPECT_EQ(fin_tranche_trace(trace, 0, 2), trace.find("l_3bf"));
  // One entry is asked for and three are given, l_3bf to l_5lf, because the group cannot be cut.
  // The run ends where l_6bf starts the next block.
  EXPECT_EQ(fin_tranche_trace(trace, trace.find("l_3bf"), 1), trace.find("l_6bf"));
  // No block start follows the last group, so its run ends with the text.
  EXPECT_EQ(fin_tranche_trace(trace, trace.find("l_8bf"), 1), trace.size());
}

// The rewrite tests need the same styles as the merging tests; the separate class just gives them
// a name of their own.
class ReecriturePagesTest : public FusionSpansTest {};

// Takes a page through the steps of the rewrite: read the trace, mark the merges, then rewrite the
// text from the marked records. The output is returned even when the rewrite fails, so a caller
// that cares must look at complet.
std::string reecrire(const std::string& page, const std::string& trace, bool* complet = nullptr) {
  if (lire_trace_spans_texte(projet_analyse_programme(), trace)) {
    marquer_fusions_adjacentes(etat_fusion());
    appliquer_marques_fusion(etat_fusion());
  }
  std::string sortie;
  const bool ok =
      reecrire_texte_page(projet_analyse_programme(), page, etat_fusion().spans_page, sortie);
  if (complet) *complet = ok;
  return sortie;
}

// The rules the rows hold to: the generated id always goes, the main style's spans lose both tags
// and keep their content, and text outside the generated tags is copied byte for byte. A link
// keeps its other attributes, gets its own id back from id1 and has two class attributes joined
// into one. A start tag is written anew, hence "<span" for "<SPAN", while a kept end tag is copied
// as it stood.
TEST_F(ReecriturePagesTest, FragmentsTable) {
  struct Cas {
    const char* nom;
    std::string page;
    std::string trace;
    std::string attendu;
  };
  const Cas cas[] = {
      {"adjacent spans of one style become one",
       R"(<p><span id="l_0bf" class="style2">a</span> <span id="l_1lf" class="style2">b</span></p>)",
       entree("l_0bf", "style2") + entree("l_1lf", "style2"),
       R"(<p><span class="style2">a b</span></p>)"},
      {"X Y X nests Y",
       R"(<p><span id="l_0bf" class="style2">a</span><span id="l_1lf" class="style3">b</span><span id="l_2lf" class="style2">c</span></p>)",
       entree("l_0bf", "style2") + entree("l_1lf", "style3") + entree("l_2lf", "style2"),
       R"(<p><span class="style2">a<span class="style3">b</span>c</span></p>)"},
      {"main style unwrapped", R"(<p><span id="l_0bf" class="style1">plain</span> end</p>)",
       entree("l_0bf", "style1"), "<p>plain end</p>"},
      {"link: generated id dropped, own id restored",
       R"(<a id="l_1af" class="style4" href="x.htm" id1="top">go</a>)", entree("l_1af", "style4"),
       R"(<a class="style4" href="x.htm" id="top">go</a>)"},
      {"link: the page's own class merged",
       R"(<a id="l_1af" class="style4" href="x.htm" class="menu">go</a>)",
       entree("l_1af", "style4"), R"(<a class="style4 menu" href="x.htm">go</a>)"},
      {"link without own id leaves later text alone",
       R"(<a id="l_1af" class="style4" href="x.htm">go</a> id1="text")", entree("l_1af", "style4"),
       R"(<a class="style4" href="x.htm">go</a> id1="text")"},
      {"tail copied whole", R"(x<span id="l_0bf" class="style2">a</span>!)",
       entree("l_0bf", "style2"), R"(x<span class="style2">a</span>!)"},
      {"upper-case tags found", R"(<SPAN ID="l_0bf" CLASS="style2">a</SPAN>)",
       entree("l_0bf", "style2"), R"(<span class="style2">a</SPAN>)"},
      {"main style's end tag after other tags",
       R"(<span id="l_0bf" class="style1">a < b <i>c</i></SPAN> d)", entree("l_0bf", "style1"),
       "a < b <i>c</i> d"},
  };
  for (const auto& c : cas) {
    bool complet = false;
    // The braces of the output are compared whole, so a lost blank or a doubled tail shows as much
    // as a wrong tag.
    EXPECT_EQ(reecrire(c.page, c.trace, &complet), c.attendu) << c.nom;
    EXPECT_TRUE(complet) << c.nom;
  }
}

// A merge joins two spans over the markup between them: it is left undone
// where that markup starts or ends an element, so that the saved page stays
// well nested.
TEST_F(ReecriturePagesTest, MergesNeverCrossAnElementsTags) {
  struct Cas {
    const char* nom;
    std::string page;
    std::string trace;
    std::string attendu;
  };
  // From the trace alone these three spans nest, with marks "o- oo -o". The first row shows that
  // the rewrite takes this back once it sees "<small>" open between the second and the third span.
  const std::string x_y_x =
      entree("l_0bf", "style2") + entree("l_1lf", "style3") + entree("l_2lf", "style2");
  // From the trace alone these two fuse. What lies between them in the page decides: a lone "<i>"
  // or "</b>" prevents it, while "<b>x</b>", "<br>", "<img />" or a tag inside a comment leaves
  // the nesting balanced and lets it stand. In the chain, the second span has to get its end tag
  // back when the third one cannot be joined.
  const std::string deux = entree("l_0bf", "style2") + entree("l_1lf", "style2");
  const Cas cas[] = {
      {"X Y X whose last X lies in an element",
       R"(<p><span id="l_0bf" class="style2">a</span> <span id="l_1lf" class="style3">b</span> <small><span id="l_2lf" class="style2">c</span></small></p>)",
       x_y_x,
       R"(<p><span class="style2">a</span> <span class="style3">b</span> <small><span class="style2">c</span></small></p>)"},
      {"one style across an element's start",
       R"(<p><span id="l_0bf" class="style2">a</span> <i><span id="l_1lf" class="style2">b</span></i></p>)",
       deux,
       R"(<p><span class="style2">a</span> <i><span class="style2">b</span></i></p>)"},
      {"one style across an element's end",
       R"(<p><b><span id="l_0bf" class="style2">a</span></b> <span id="l_1lf" class="style2">b</span></p>)",
       deux,
       R"(<p><b><span class="style2">a</span></b> <span class="style2">b</span></p>)"},
      {"whole elements, void tags and comments between still merge",
       R"(<p><span id="l_0bf" class="style2">a</span> <b>x</b><br><!-- <i> --><img src="i.gif" /> <span id="l_1lf" class="style2">b</span></p>)",
       deux,
       R"(<p><span class="style2">a <b>x</b><br><!-- <i> --><img src="i.gif" /> b</span></p>)"},
      {"a chain stops where the next gap crosses",
       R"(<p><span id="l_0bf" class="style2">a</span> <span id="l_1lf" class="style2">b</span> <i><span id="l_2lf" class="style2">c</span></i></p>)",
       deux + entree("l_2lf", "style2"),
       R"(<p><span class="style2">a b</span> <i><span class="style2">c</span></i></p>)"},
  };
  for (const auto& c : cas) {
    bool complet = false;
    EXPECT_EQ(reecrire(c.page, c.trace, &complet), c.attendu) << c.nom;
    EXPECT_TRUE(complet) << c.nom;
  }
}

// A generated tag ends at the first ">" outside a quoted value; a quote
// opens a value only after an "=" (blanks between).
TEST_F(ReecriturePagesTest, GeneratedTagEndsAfterItsQuotedValues) {
  struct Cas {
    const char* nom;
    std::string page;
    std::string attendu;  // empty: the page fails
  };
  // The rows share one link entry, so the text of the tag is the one thing that changes between
  // them.
  const std::string lien = entree("l_1af", "style4");
  const Cas cas[] = {
      {"a > inside a value", R"(<a id="l_1af" class="style4" title="a>b" href="x.htm">go</a>)",
       R"(<a class="style4" title="a>b" href="x.htm">go</a>)"},
      {"single quotes, blanks around =",
       R"(<a id="l_1af" class="style4" title = 'it">s' href=x.htm>go</a>)",
       R"(<a class="style4" title = 'it">s' href=x.htm>go</a>)"},
      {"a quote after no = opens nothing", R"(<a id="l_1af" class="style4" alt=x"y z>go</a>")",
       R"(<a class="style4" alt=x"y z>go</a>")"},
      {"long blanks between = and the quote",
       R"(<a id="l_1af" class="style4" data-long-name-here   =   "v>w"   >go</a>)",
       R"(<a class="style4" data-long-name-here   =   "v>w"   >go</a>)"},
      {"a quote left open", R"(<a id="l_1af" class="style4" title="abc>go</a>)", ""},
      {"no class value", R"(<a id="l_1af" class="style4>go</a>)", ""},
  };
  for (const auto& c : cas) {
    bool complet = false;
    const std::string sortie = reecrire(c.page, lien, &complet);
    // An empty expectation stands for a failure. In those rows a quoted value is never closed, so
    // the generated tag has no end to be found.
    EXPECT_EQ(complet, !c.attendu.empty()) << c.nom;
    // The text is compared only for a page that succeeded; after a failure its content is not
    // specified here.
    if (complet) {
      EXPECT_EQ(sortie, c.attendu) << c.nom;
    }
  }
  bool complet = false;
  // A span, unlike a link, is rewritten with nothing but its class, so the title goes. Its end
  // must still be found after the ">" in "1>2", or the rest of the tag would be left in the text.
  EXPECT_EQ(reecrire(R"(<span id="l_0bf" title="1>2" class="style2">a</span>)",
                     entree("l_0bf", "style2"), &complet),
            R"(<span class="style2">a</span>)");
  EXPECT_TRUE(complet);
}

TEST_F(ReecriturePagesTest, RenamedStyleAndSiblingTakeTheFinalRuleName) {
  // The new name is given with a dot and a capital, ".Titre"; the class name written in pages is
  // "titre", without the dot and in lower case.
  etat_styles().dico_styles.trouver(".style2")->FAUX_NOM_INTERFACE = ".Titre";
  ajouter(".style7", 1);
  etat_familles().dico_styles_freres["style7"] = "style2";
  EXPECT_EQ(nom_classe_finale(projet_analyse_programme(), "style2"), "titre");
  // A sibling takes the name of its master after renaming, so style7 leads to style2 and from
  // there to "titre".
  EXPECT_EQ(nom_classe_finale(projet_analyse_programme(), "style7"), "titre");
  EXPECT_EQ(nom_classe_finale(projet_analyse_programme(), "style3"), "style3");
  // A style unknown to the registry keeps the name it was given, where a failure would lose the
  // class of the page.
  EXPECT_EQ(nom_classe_finale(projet_analyse_programme(), "style99"), "style99");
}

TEST_F(ReecriturePagesTest, MissingGeneratedTagFailsThePage) {
  // The flag starts at true, the opposite of what is expected, so the check cannot pass on its
  // initial value.
  bool complet = true;
  reecrire("<p>nothing here</p>", entree("l_0bf", "style2"), &complet);
  EXPECT_FALSE(complet);
  // A dropped end tag that is not there fails too.
  reecrire(R"(<span id="l_0bf" class="style1">a)", entree("l_0bf", "style1"), &complet);
  EXPECT_FALSE(complet);
  // The text stops in the middle of the end tag: "</spa" must not count as "</span", and the
  // search has to stop at the end of the text.
  reecrire(R"(<span id="l_0bf" class="style1">a </spa)", entree("l_0bf", "style1"), &complet);
  EXPECT_FALSE(complet);
}

// The page pass over a small page table in temporary folders.
class PassePagesTest : public FusionSpansTest {
 protected:
  // Two folders, as in a save: the pass reads the working copy of a page and writes its result
  // over the copy in the output folder. Both are removed with the fixture.
  QTemporaryDir travail, sortie;
  // Declared before the installation, so that it is destroyed after it and the recorder outlives
  // its use.
  FenetresEnregistreuses fenetres;
  std::unique_ptr<InstallationFenetres> installation;

  void SetUp() override {
    FusionSpansTest::SetUp();
    // The page table and the project state are global. They are emptied before and after each
    // test, so neither pages nor a failure flag pass from one test to the next.
    etat_pages() = EtatPages{};
    etat_projet() = EtatProjet{};
    installation = std::make_unique<InstallationFenetres>(fenetres);
  }
  void TearDown() override {
    installation.reset();
    etat_pages() = EtatPages{};
    etat_projet() = EtatProjet{};
    FusionSpansTest::TearDown();
  }

  // The save's copy of each page, as the pass finds it in the output folder.
  std::map<std::string, std::string> copie;

  // Registers a page and puts the same text in both folders. A page that the pass leaves alone can
  // thus be recognised by an output equal to what was given here.
  void ajouter_page(const std::string& nom, const std::string& texte, int statut,
                    const std::string& trace) {
    fiche_page p;
    p.nom_page = nom;
    p.chemin_travail = travail.path().toStdString() + "/" + nom;
    // The status is stored as the fixed text that belongs to the number, not as the number.
    p.statut_page = texte_fixe(statut).toStdString();
    p.trace_page = trace;
    ecrire(p.chemin_travail, texte);
    ecrire(sortie.path().toStdString() + "/" + nom, texte);
    copie[nom] = texte;
    etat_pages().tableau_pages.push_back(p);
  }
  static void ecrire(const std::string& chemin, const std::string& texte) {
    // Needed for names with folders in them, such as "sous/dossier/p5.htm".
    std::filesystem::create_directories(std::filesystem::path(chemin).parent_path());
    // Binary mode keeps line ends as given on every platform. The unnamed stream closes at the end
    // of the statement, so the file is complete before the pass reads it.
    std::ofstream(chemin, std::ios::binary) << texte;
  }
  // A file that cannot be opened gives an empty string, so a missing page shows up in the
  // comparison made by the caller.
  std::string lire_sortie(const std::string& nom) {
    std::ifstream f(sortie.path().toStdString() + "/" + nom, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  OptionsReecriture options() {
    OptionsReecriture o;
    o.dossier_sortie = sortie.path().toStdString();
    return o;
  }
};

const std::string page_simple =
    R"(<html><head><title>t</title></head><body><p><span id="l_0bf" class="style2">a</span></p></body></html>)";

TEST_F(PassePagesTest, RewritesAnalysedPagesOnlyAndShowsProgress) {
  ajouter_page("a.htm", page_simple, id_fixe::statut_nouveau, entree("l_0bf", "style2"));
  ajouter_page("b.htm", page_simple, id_fixe::statut_exclu, entree("l_0bf", "style2"));
  // The two pages differ only in status, so the excluded one staying as copied is due to its
  // status alone.
  const auto r = post_traiter_pages(projet_analyse_programme(), options());
  ASSERT_TRUE(r) << r.erreur.toStdString();
  EXPECT_NE(lire_sortie("a.htm").find(R"(<p><span class="style2">a</span></p>)"), std::string::npos);
  EXPECT_EQ(lire_sortie("b.htm"), page_simple);
  const auto totaux = fenetres.appels_commencant_par("progression 1 ");
  ASSERT_FALSE(totaux.empty());
  EXPECT_EQ(totaux.back(), "progression 1 100 100%");
  // The excluded page still counts: with one page rewritten out of two, the counter ends at 2/2.
  EXPECT_EQ(fenetres.appels_commencant_par("titre 1 ").back(), "titre 1 File 2/2");
}

TEST_F(PassePagesTest, PageWithUnfoundTagFailsAndStopsThePass) {
  ajouter_page("a.htm", "<p>no markers</p>", id_fixe::statut_nouveau, entree("l_0bf", "style2"));
  ajouter_page("b.htm", page_simple, id_fixe::statut_nouveau, entree("l_0bf", "style2"));
  const auto r = post_traiter_pages(projet_analyse_programme(), options());
  EXPECT_FALSE(r);
  EXPECT_TRUE(etat_projet().echec_projet);
  EXPECT_NE(r.fichier_en_echec.find("a.htm"), std::string::npos);
  // Still the copy made by the save: had the pass gone on after the first failure, the generated
  // id would be gone from it.
  EXPECT_EQ(lire_sortie("b.htm"), page_simple);  // not reached
}

TEST_F(PassePagesTest, MissingTidyFailsThePageWhenXhtmlIsOn) {
  ajouter_page("a.htm", page_simple, id_fixe::statut_nouveau, entree("l_0bf", "style2"));
  auto o = options();
  o.convertir_xhtml = true;
  // A name inside the fresh temporary folder, where no such program exists. The page's spans are
  // in order, so the failure can come only from starting Tidy.
  o.chemin_tidy = travail.path() + "/no-tidy-here";
  const auto r = post_traiter_pages(projet_analyse_programme(), o);
  EXPECT_FALSE(r);
  EXPECT_TRUE(etat_projet().echec_projet);
}

TEST_F(PassePagesTest, TidyConvertsEveryPageToXhtmlInOrder) {
  const QString tidy = QStringLiteral(CASSORA_POSTE_TIDY);
  for (int i = 0; i < 6; ++i)
    ajouter_page("p" + std::to_string(i) + ".htm", page_simple, id_fixe::statut_nouveau,
                 entree("l_0bf", "style2"));
  auto o = options();
  o.convertir_xhtml = true;
  o.chemin_tidy = tidy;
  // Six pages for three processes: pages have to wait for a process, and results may be ready out
  // of page order.
  o.processus_tidy = 3;
  const auto r = post_traiter_pages(projet_analyse_programme(), o);
  ASSERT_TRUE(r) << r.erreur.toStdString();
  for (int i = 0; i < 6; ++i) {
    const std::string texte = lire_sortie("p" + std::to_string(i) + ".htm");
    // An undeclared page is saved as Latin-1, and says so to XML parsers.
    EXPECT_TRUE(texte.starts_with("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n"
                                  "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional"))
        << texte.substr(0, 80);
    EXPECT_NE(texte.find("class=\"style2\""), std::string::npos);
  }
  // Page counters shown in page order.
  const auto titres = fenetres.appels_commencant_par("titre 1 ");
  // One title is shown before the page counters, so six pages give seven titles and the counter of
  // page i is at i + 1. The size is asserted because the loop indexes the list.
  ASSERT_EQ(titres.size(), 7u);
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(titres[static_cast<std::size_t>(i) + 1], "titre 1 File " + std::to_string(i + 1) + "/6");
}

TEST(Tidy, RemovesTheXmlDeclaration) {
  // The capitals check that case does not matter. The line end after the declaration is not part
  // of it and stays.
  std::string t = "<?XML version=\"1.0\"?>\n<html/>";
  retirer_declaration_xml(t);
  EXPECT_EQ(t, "\n<html/>");
  std::string sans = "<html/>";
  retirer_declaration_xml(sans);
  EXPECT_EQ(sans, "<html/>");
}

// Tidy wraps a script or style sheet without a type in a bare CDATA section,
// which the browser reads as code: it goes behind comment marks.
TEST(Tidy, CdataSectionsGoBehindCommentMarks) {
  std::string t =
      "<script>\n<![CDATA[\nvar a = 1;\n]]>\n</script><style>\n<![CDATA[\np {}\n]]>\n</style>"
      "<script type=\"text/javascript\">\n//<![CDATA[\nvar b;\n//]]>\n</script>";
  proteger_cdata(t);
  EXPECT_EQ(t,
            "<script>\n//<![CDATA[\nvar a = 1;\n//]]>\n</script><style>\n/*<![CDATA[*/\np {}\n/*]]>*/\n</style>"
            "<script type=\"text/javascript\">\n//<![CDATA[\nvar b;\n//]]>\n</script>");
}

// What Tidy gives back is the page when every span of ours came through,
// however Tidy wrapped its attributes, joined a class of its own to ours or
// split a span around a block. The page's own spans (an empty one Tidy
// drops, one it splits), and ours with nothing to show, in a list box or
// inside an unclosed tag (Tidy drops them all) are not required; one
// holding an image is.
TEST(Tidy, ResultIsThePageWhenEverySpanCameThrough) {
  // Of all these spans four are required in the result: two of style1, one of style2 and the
  // style4 around the image. Every style3 span falls under one of the exceptions: inside an
  // option, holding only a blank and an empty element, holding only a control character, or inside
  // the unclosed "<b".
  const std::string avant =
      "<html><head><link rel=\"stylesheet\" href=\"CSScassora/cassora.css\"/></head><body>"
      "<span class=\"style1\">a <span class=\"style2\">b</span></span>"
      "<span class=\"style1\">c</span><span class=\"vide\"></span>"
      "<span class=\"note\">d<p>e</p></span>"
      "<select><option><span class=\"style3\">f</span></option></select>"
      "<span class=\"style3\"> <b></b></span><span class=\"style3\">\x01</span>"
      "<b<span class=\"style3\">g</span><span class=\"style4\"><img src=\"a.gif\"></span>"
      "</body></html>";
  // Spans with other classes, here "vide" and "note", belong to the page and are not counted.
  const std::set<std::string, std::less<>> nos_classes = {"style1", "style2", "style3", "style4"};
  const std::string tete = "<html>\n<head>\n<link rel=\"stylesheet\" href=\"CSScassora/cassora.css\" />\n</head>\n<body>\n";
  const std::string image = "<span class=\"style4\"><img src=\"a.gif\" /></span>";
  const std::string fin = "<select><option>f</option></select>\n</body>\n</html>\n";
  struct Cas {
    const char* nom;
    std::string corps;
    bool page;
    bool image = true;  // the span around the image came through
  };
  // More spans than before are accepted, as the split style1 shows with three for two; fewer are
  // not. A class counts as one word of the attribute, so "c2 style1" still holds style1, and
  // "<spanx" is no span even with class style2.
  const Cas cas[] = {
      {"unchanged", "<span class=\"style1\">a <span class=\"style2\">b</span></span><span class=\"style1\">c</span><span class=\"vide\"></span><span class=\"note\">d<p>e</p></span>", true},
      {"attributes wrapped", "<span class=\"style1\">a <span class=\n  \"style2\">b</span></span> <span\nclass = 'style1'>c</span>", true},
      {"a class of Tidy's joined", "<span class=\"style1 c1\">a <span class=\"style2\">b</span></span><span class=\"c2 style1\">c</span>", true},
      {"the page's own spans mended", "<span class=\"style1\">a <span class=\"style2\">b</span></span><span class=\"style1\">c</span><span class=\"note\">d</span><p><span class=\"note\">e</span></p>", true},
      {"a span of ours split", "<span class=\"style1\">a</span><p><span class=\"style1\"><span class=\"style2\">b</span></span></p><span class=\"style1\">c</span>", true},
      {"a span lost", "<span class=\"style1\">a <span class=\"style2\">b</span></span>c", false},
      {"a class lost", "<span class=\"style1\">a <span>b</span></span><span class=\"style1\">c</span>", false},
      {"an image's span lost", "<span class=\"style1\">a <span class=\"style2\">b</span></span><span class=\"style1\">c</span><img src=\"a.gif\" />", false, false},
      {"spans and a span-like tag", "<spanx class=\"style2\"></spanx><span class=\"style1\">a</span><span class=\"style1\">c</span>", false},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(page_tidy_plausible(avant, tete + c.corps + (c.image ? image : "") + fin, nos_classes),
              c.page)
        << c.nom;
  EXPECT_FALSE(page_tidy_plausible(avant, "garbage", nos_classes)) << "no page at all";
}


// A site of a few dozen pages of every kind the pass meets: spans merged
// ("F"), stretched over a nested one ("C"), merges undone by the markup
// between them, links with a class of the page's own, the main style's
// spans unwrapped, pages excluded, without text or empty, pages in a
// sub-folder.
class PassePagesParalleleTest : public PassePagesTest {
 protected:
  // A multiple of 16, the longest cycle in ajouter_page_variee, so each kind of page comes up
  // several times.
  static constexpr int nombre_pages = 48;
  std::vector<std::string> noms;  // page order

  void SetUp() override {
    PassePagesTest::SetUp();
    Valeurs vert;
    vert.COULEUR = "#00FF00";
    ajouter(".style4", 5, vert);
    // Same colour as style4 and its sibling: the two fuse when adjacent, and the result is written
    // under the name style4.
    ajouter(".style5", 5, vert);
    etat_familles().dico_styles_freres["style5"] = "style4";  // a sibling
    for (int i = 0; i < nombre_pages; ++i) ajouter_page_variee(i);
  }

  // Everything follows from i, without chance, so a page can be rebuilt identically and a failure
  // can be repeated.
  void ajouter_page_variee(int i) {
    static constexpr const char* styles[] = {"style2", "style2", "style3", "style2", "style1",
                                             "style4", "style5", "style3", "style3", "style2"};
    std::string texte = "<html><head><title>p" + std::to_string(i) + "</title></head><body><p>";
    std::string trace;
    const int spans = 40 + 7 * (i % 5);
    for (int k = 0; k < spans; ++k) {
      // The step through the ten styles is 1, 2 or 3 depending on the page. Page 0 takes them in
      // order: style2, style2, style3, style2, style1 and so on, which gives an X X Y X nesting at
      // once.
      const std::string style = styles[(i + k * (1 + i % 3)) % 10];
      const bool bloc = k % 12 == 0;
      const bool lien = k % 9 == 4;
      // A span is never both: for a multiple of 12 the remainder by 9 is 0, 3 or 6, never 4. The
      // order of the two tests therefore does not matter.
      const std::string id = "l_" + std::to_string(k) + (lien ? "af" : bloc ? "bf" : "lf");
      if (bloc && k > 0) texte += "</p>\n<p>";
      if (lien) {
        texte += "<a id=\"" + id + "\" class=\"" + style + "\" href=\"p" + std::to_string(k) +
                 ".htm\" id1=\"own" + std::to_string(k) + "\" class=\"mine\">link " +
                 std::to_string(k) + "</a>";
      } else {
        texte += "<span id=\"" + id + "\" class=\"" + style + "\">w" + std::to_string(k) +
                 "</span>";
      }
      // Now and then an element starts between two spans: merging them
      // would cross its start tag.
      texte += k % 11 == 5 ? " <b>t " : k % 11 == 7 ? " </b>t " : k % 5 == 2 ? "<br> " : " ";
      // Entries follow the order of the tags in the text, which is the order in which the rewrite
      // looks for them.
      trace += entree(id, style);
    }
    texte += "</p></body></html>\n";
    static constexpr int statuts[] = {id_fixe::statut_nouveau, id_fixe::statut_modifie,
                                      id_fixe::statut_non_modifie};
    int statut = statuts[i % 3];
    std::string nom = "p" + std::to_string(i) + ".htm";
    switch (i % 8) {
      case 1: statut = id_fixe::statut_exclu; break;
      case 3: statut = id_fixe::statut_sans_texte; break;
      case 5: nom = "sous/dossier/" + nom; break;
      // This holds for pages 6, 22 and 38. They keep their trace although their text is empty, and
      // the pass must not take the tags it cannot find for a failure.
      case 6: if (i % 16 == 6) texte.clear(); break;  // an empty page stays as copied
      default: break;
    }
    ajouter_page(nom, texte, statut, trace);
    noms.push_back(nom);
  }

  // One pass into a fresh copy of the output folder.
  struct Passe {
    ResultatReecriture r;
    bool echec_projet = false;
    std::vector<std::string> appels;
    std::map<std::string, std::string> fichiers;  // by name in the output folder
  };
  // The output folder is filled again from copie for each pass, so a pass never sees the result of
  // the one before. The working copies are not renewed: a page broken by a test stays broken for
  // all its passes.
  Passe passer(int fils) {
    QTemporaryDir dossier;
    const std::string racine = dossier.path().toStdString();
    for (const auto& [nom, texte] : copie) ecrire(racine + "/" + nom, texte);
    // Recorded calls and the failure flag would otherwise add up over the passes and make equal
    // passes look different.
    fenetres.appels.clear();
    etat_projet().echec_projet = false;
    auto o = options();
    o.dossier_sortie = racine;
    o.fils_pages = fils;
    Passe p;
    p.r = post_traiter_pages(projet_analyse_programme(), o);
    p.echec_projet = etat_projet().echec_projet;
    p.appels = fenetres.appels;
    for (const auto& f : std::filesystem::recursive_directory_iterator(racine)) {
      if (!f.is_regular_file()) continue;
      std::ifstream in(f.path(), std::ios::binary);
      std::stringstream s;
      s << in.rdbuf();
      // The name is relative and uses "/" on every platform, so it matches the entries of noms.
      p.fichiers[std::filesystem::relative(f.path(), racine).generic_string()] = s.str();
    }
    // Each pass has a temporary folder with another name. Replacing it by "OUT" lets the failing
    // file be compared between passes.
    if (p.r.fichier_en_echec.starts_with(racine))
      p.r.fichier_en_echec.replace(0, racine.size(), "OUT");
    return p;
  }
  // The pages (of the first `jusqua`) whose output differs between two passes.
  std::vector<std::string> differences(const Passe& a, const Passe& b, int jusqua) const {
    std::vector<std::string> differentes;
    for (int i = 0; i < jusqua; ++i) {
      const auto ia = a.fichiers.find(noms[static_cast<std::size_t>(i)]);
      const auto ib = b.fichiers.find(noms[static_cast<std::size_t>(i)]);
      // A page absent from either pass counts as different, so two passes that both lost a page do
      // not agree by accident.
      if (ia == a.fichiers.end() || ib == b.fichiers.end() || ia->second != ib->second)
        differentes.push_back(noms[static_cast<std::size_t>(i)]);
    }
    return differentes;
  }
};

TEST_F(PassePagesParalleleTest, SeveralThreadsWriteWhatOneThreadWrites) {
  const Passe un = passer(1);
  // The pass on one thread is the reference for the others, so there is nothing to compare when it
  // fails.
  ASSERT_TRUE(un.r) << un.r.fichier_en_echec << " " << un.r.erreur.toStdString();
  // The site has what it is meant to have: merged spans, a nested span
  // stretched over, a merge undone, links rewritten, pages left as copied.
  const std::string& p0 = un.fichiers.at("p0.htm");
  EXPECT_EQ(p0.find("id=\"l_"), std::string::npos);
  // In page 0, w2 is style3 between style2 spans and "<br>" does not stop the nesting. w5 and w6
  // are style4 and its sibling, kept apart by "<b>". w15 and w16 are the same pair with a blank
  // between them, so they become one span.
  for (const char* attendu :
       {R"(<span class="style2">w0 w1 <span class="style3">w2</span><br> w3</span>)",
        R"(<span class="style4">w5</span> <b>t <span class="style4">w6</span>)",
        R"(<span class="style4">w15 w16</span>)"})
    EXPECT_NE(p0.find(attendu), std::string::npos) << attendu << "\n" << p0;
  EXPECT_NE(p0.find("<a class=\"style"), std::string::npos);
  EXPECT_EQ(un.fichiers.at("p1.htm"), copie.at("p1.htm"));
  EXPECT_NE(un.fichiers.at("sous/dossier/p5.htm"), copie.at("sous/dossier/p5.htm"));
  for (const int fils : {2, 3, 8}) {
    const Passe plusieurs = passer(fils);
    EXPECT_TRUE(plusieurs.r) << fils << " threads: " << plusieurs.r.fichier_en_echec;
    EXPECT_EQ(plusieurs.fichiers.size(), un.fichiers.size());
    EXPECT_EQ(differences(un, plusieurs, nombre_pages), std::vector<std::string>{})
        << fils << " threads";
    // The calls to the windows must be the same and in the same order, so progress and titles
    // follow page order whatever thread finishes first.
    EXPECT_EQ(plusieurs.appels, un.appels) << fils << " threads";
    EXPECT_FALSE(plusieurs.echec_projet);
  }
}

TEST_F(PassePagesParalleleTest, FirstFailingPageInPageOrderIsTheOneReported) {
  struct Cas {
    const char* nom;
    std::function<void(const std::string& chemin)> casser;
  };
  // The first case fails when the page is read, the second when its generated tag is looked for.
  // Both must be reported in the same way by one thread and by several.
  const Cas cas[] = {
      {"working copy removed", [](const std::string& chemin) { std::filesystem::remove(chemin); }},
      {"generated tag missing",
       [](const std::string& chemin) { ecrire(chemin, "<p>no markers</p>"); }},
  };
  // 20 leaves a remainder of 4 by 8, so the page is neither excluded, without text nor emptied.
  // Page 30, broken as well below, has remainder 14 by 16 and keeps its text too.
  constexpr int rang = 20;  // a rewritten page in the middle
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    // The case before has damaged two working copies, so the site is built again. The table, copie
    // and noms are emptied together because the same index must lead to the same page in each.
    etat_pages() = EtatPages{};
    copie.clear();
    noms.clear();
    for (int i = 0; i < nombre_pages; ++i) ajouter_page_variee(i);
    c.casser(etat_pages().tableau_pages[rang].chemin_travail);
    // A later page fails too, and may fail first on a worker.
    ecrire(etat_pages().tableau_pages[rang + 10].chemin_travail, "<p>no markers</p>");

    // Taken after the damage is done, so the reference is itself a failing pass.
    const Passe un = passer(1);
    ASSERT_FALSE(un.r);
    EXPECT_NE(un.r.fichier_en_echec.find(noms[rang]), std::string::npos) << un.r.fichier_en_echec;
    for (const int fils : {3, 8}) {
      const Passe plusieurs = passer(fils);
      EXPECT_FALSE(plusieurs.r);
      EXPECT_EQ(plusieurs.r.fichier_en_echec, un.r.fichier_en_echec) << fils << " threads";
      EXPECT_EQ(plusieurs.r.erreur, un.r.erreur) << fils << " threads";
      EXPECT_EQ(plusieurs.echec_projet, un.echec_projet) << fils << " threads";
      // Nothing may be shown for pages after the failing one, even if a worker had already
      // finished some of them.
      EXPECT_EQ(plusieurs.appels, un.appels) << fils << " threads";
      // Only the 20 pages before the failing one are compared. Those must be written the same,
      // while the state of later pages may depend on how far the threads had come.
      EXPECT_EQ(differences(un, plusieurs, rang), std::vector<std::string>{}) << fils << " threads";
    }
  }
}

}  // namespace
}  // namespace cassora
