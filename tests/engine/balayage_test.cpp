// The page scan: how a page is cut into tokens, which handler gets each,
// and what reaches the output.
#include "engine/balayage.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/gestionnaire_enregistreur.h"

namespace cassora {
namespace {

using test::GestionnaireEnregistreur;

// Pages are scanned with a handler that records its calls, and each test compares those calls and
// the output text with what is expected. In the records "B:" is a tag, "T:" a run of text and "S:"
// the body of a style block with its end tag. Later tests call the functions under the scan
// directly: the token reader, the quote check and the detection of raw blocks. The last ones feed
// the finders a text that grows bit by bit, since they keep their place in the state between
// calls.
struct CasBalayage {
  const char* nom;
  std::string page;
  std::vector<std::string> appels;  // handler calls, in order
  std::string sortie = {};          // empty: the page as it was written
  bool apercu = false;              // preview pass
  // GoogleTest finds this by the type of its argument and prints the name, where it would
  // otherwise dump the bytes of the structure.
  friend void PrintTo(const CasBalayage& cas, std::ostream* flux) { *flux << cas.nom; }
};

// The plain tests below can share this name, because the cases instantiated from the table are
// listed under "Pages/BalayerPage".
class BalayerPage : public ::testing::TestWithParam<CasBalayage> {};

TEST_P(BalayerPage, CutsTokensAndCopiesTheRest) {
  const CasBalayage& cas = GetParam();
  EtatBalayage etat;
  // The pass has to be chosen before the scan, which reads it while handling raw blocks and
  // comments.
  etat.passe_apercu = cas.apercu;
  GestionnaireEnregistreur gestionnaire(etat);
  ASSERT_TRUE(balayer_page(etat, cas.page, 0, gestionnaire));
  EXPECT_EQ(gestionnaire.appels, cas.appels);
  // An empty expected output stands for the page itself, so a case whose output is really empty
  // cannot be written in this table.
  EXPECT_EQ(texte_sortie(etat), cas.sortie.empty() ? cas.page : cas.sortie);
}

// The two lengths lie on either side of the 5000 byte limit for a tag: with the name and quotes
// around them the tags come to 6012 and 4512 bytes.
const std::string longue_valeur(6000, 'x');
const std::string valeur_moyenne(4500, 'x');

// The last two cases are sized to the thousand byte pieces. "<p>", 993 letters and "<br>" make
// exactly 1000, so a token ends where a piece does. In the other, 3 + 7 + 986 puts the style end
// tag at byte 996, and its 11 bytes run over into the second piece. Case names may hold only
// letters, digits and underscores, as they become test names.
INSTANTIATE_TEST_SUITE_P(
    Pages, BalayerPage,
    ::testing::Values(
        CasBalayage{"TagsAndRuns",
                    "<html><body><p>Hello <b>world</b></p></body></html>",
                    {"B:<html>", "B:<body>", "B:<p>", "T:Hello ", "B:<b>", "T:world", "B:</b>",
                     "B:</p>", "B:</body>", "B:</html>"}},
        CasBalayage{"LessThanNotOpeningATagStaysInTheRun",
                    "<p>a < b <3 <=c</p>",
                    {"B:<p>", "T:a < b <3 <=c", "B:</p>"}},
        CasBalayage{"CommentIsOneTokenCopiedUnchanged",
                    "<p>x<!-- <b>y</b> -- > --></p><!-->z",
                    {"B:<p>", "T:x", "B:</p>"}},
        CasBalayage{"GreaterThanInsideQuotedValues",
                    "<a title=\"x>y\" href='p>q'>t</a>",
                    {"B:<a title=\"x>y\" href='p>q'>", "T:t", "B:</a>"}},
        CasBalayage{"QuoteInsideUnquotedValueIsNotExamined",
                    "<a title=it\"s>t</a>",
                    {"B:<a title=it\"s>", "T:t", "B:</a>"}},
        CasBalayage{"UnclosedQuoteLeavesTheRestUnchanged",
                    "<p>a<a title=\"x>y</a><b>z</b>",
                    {"B:<p>", "T:a"}},
        CasBalayage{"RunAtTheEndOfThePageIsNotHandled", "<p>abc", {"B:<p>"}},
        CasBalayage{"RunAfterTitleIsNotStyled",
                    "<title>T</title><p>x</p>",
                    {"B:<title>", "B:</title>", "B:<p>", "T:x", "B:</p>"}},
        CasBalayage{"ScriptBodyIsRawAndItsEndTagLowerCased",
                    "<p>a<SCRIPT Type=text/javascript>if (a<b) x=\"</p>\";</SCRIPT><p>b",
                    {"B:<p>", "T:a", "B:<p>"},
                    "<p>a<script type=\"text/javascript\">if (a<b) x=\"</p>\";</script><p>b"},
        CasBalayage{
            "ScriptEndTagWithABlankEndsTheBlockUnchanged", "<script>x</SCRIPT ><p>", {"B:<p>"}},
        CasBalayage{
            "ScriptEndTagRightAfterTheOpenerIsNotChanged", "<script></SCRIPT><p>", {"B:<p>"}},
        CasBalayage{"StyleBlockGoesToTheRuleReader",
                    "<style>p{color:red}</STYLE  ><p>",
                    {"S:p{color:red}</STYLE  >", "B:<p>"}},
        CasBalayage{"StyleEndTagWithALineBreakDoesNotEndTheBlock",
                    "<style>a{}</style\n>b{}</style>x",
                    {"S:a{}</style\n>b{}</style>"}},
        CasBalayage{"XmpBodyIsRawAndItsEndTagLowerCased",
                    "<XMP><b>x</b></XMP><p>",
                    {"B:<p>"},
                    "<xmp><b>x</b></xmp><p>"},
        CasBalayage{"UnterminatedScriptRunsToTheEnd",
                    "<p>a</p><script>x<b>y</b>",
                    {"B:<p>", "T:a", "B:</p>"}},
        CasBalayage{"PreviewDropsScriptsAndCommentsKeepsStyles",
                    "<p><!--c--><script>s()</script><style>a{}</style><xmp>z</xmp>x</p>",
                    {"B:<p>", "S:a{}</style>", "T:x", "B:</p>"},
                    "<p><style>a{}</style><xmp>x</p>",
                    true},
        CasBalayage{"TagUnderTheLimitIsHandled",
                    "<p title=\"" + valeur_moyenne + "\">t</p>",
                    {"B:<p title=\"" + valeur_moyenne + "\">", "T:t", "B:</p>"}},
        CasBalayage{"TagFoundInMoreThan5000BytesGoesOutUnhandled",
                    "<b>a</b><p title=\"" + longue_valeur + "\">t</p>",
                    {"B:<b>", "T:a", "B:</b>", "T:t", "B:</p>"}},
        CasBalayage{"ScriptOpenerOverTheLimitStartsNoBlock",
                    "<p><script title=\"" + longue_valeur + "\">x<b>y</b></script>",
                    {"B:<p>", "T:x", "B:<b>", "T:y", "B:</b>", "B:</script>"}},
        CasBalayage{"TokenEndingExactlyAtAPieceBoundary",
                    "<p>" + std::string(993, 'a') + "<br><i>b</i>",
                    {"B:<p>", "T:" + std::string(993, 'a'), "B:<br>", "B:<i>", "T:b", "B:</i>"}},
        CasBalayage{"StyleEndSplitByAPieceBoundary",
                    "<p><style>" + std::string(986, 'a') + "</style   >x<p>",
                    {"B:<p>", "S:" + std::string(986, 'a') + "</style   >", "T:x", "B:<p>"}}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(BalayerPage, EmptyPageGivesNoPiece) {
  EtatBalayage etat;
  GestionnaireEnregistreur gestionnaire(etat);
  EXPECT_TRUE(balayer_page(etat, "", 0, gestionnaire));
  // An empty page still counts as one piece to read, which gives the single report of 0 %, but
  // nothing is stored for it on the output side.
  EXPECT_TRUE(etat.morceaux_sortie.empty());
  EXPECT_EQ(gestionnaire.progressions, (std::vector<std::pair<int, std::string>>{{0, "0 %"}}));
}

TEST(BalayerPage, PagePiecesOfAThousandBytes) {
  EXPECT_EQ(nombre_morceaux_page(0), 1u);
  EXPECT_EQ(nombre_morceaux_page(1000), 1u);
  // The count is rounded up, so one byte over a thousand needs a second piece, and it never falls
  // below one.
  EXPECT_EQ(nombre_morceaux_page(1001), 2u);
}

TEST(BalayerPage, OutputIsStoredInPiecesOfAThousandBytes) {
  std::string page;
  while (page.size() < 2500) page += "<p>texte</p>";
  EtatBalayage etat;
  GestionnaireEnregistreur gestionnaire(etat);
  ASSERT_TRUE(balayer_page(etat, page, 0, gestionnaire));
  ASSERT_EQ(etat.morceaux_sortie.size(), 3u);
  EXPECT_EQ(etat.morceaux_sortie[0].size(), 1000u);
  EXPECT_EQ(etat.morceaux_sortie[1].size(), 1000u);
  // Twelve bytes at a time, the page stops at 2508, so the last piece holds 508.
  EXPECT_EQ(etat.morceaux_sortie[2].size(), page.size() - 2000);
  // What is left when the page ends is stored as a last, shorter piece. Anything still waiting
  // here would be missing from the list of pieces.
  EXPECT_TRUE(etat.sortie_courante.empty());
  EXPECT_EQ(texte_sortie(etat), page);
}

TEST(BalayerPage, ProgressIsCountedInPiecesRead) {
  std::string page;
  while (page.size() < 10000) page += "<p>x</p>";  // 10 pieces, step 20
  EtatBalayage etat;
  GestionnaireEnregistreur gestionnaire(etat);
  ASSERT_TRUE(balayer_page(etat, page, 0, gestionnaire));
  // Each piece is worth 10 %, and a report comes only once progress has gone beyond the step of 20
  // since the last one: nothing at 10 or 20, then 30, 60 and 90. The end of the page brings no
  // report of its own.
  EXPECT_EQ(gestionnaire.progressions, (std::vector<std::pair<int, std::string>>{
                                           {0, "0 %"}, {30, "30 %"}, {60, "60 %"}, {90, "90 %"}}));
}

TEST(BalayerPage, HandlerFailureEndsTheScan) {
  EtatBalayage etat;
  GestionnaireEnregistreur gestionnaire(etat);
  gestionnaire.sur_balise = [](EtatBalayage& e) {
    if (e.jeton_courant.vue() == "<b>") throw std::runtime_error("échec");
  };
  // The exception does not leave the scan: it is turned into a false result. The failing tag is in
  // the list because the call is recorded before the handler throws, and "c" is absent because
  // nothing is read after it.
  EXPECT_FALSE(balayer_page(etat, "<p>a<b>c</b>", 0, gestionnaire));
  EXPECT_EQ(gestionnaire.appels, (std::vector<std::string>{"B:<p>", "T:a", "B:<b>"}));
}

TEST(BalayerPage, HandlersRewriteTheCurrentToken) {
  EtatBalayage etat;
  GestionnaireEnregistreur gestionnaire(etat);
  gestionnaire.sur_balise = [](EtatBalayage& e) {
    // Whatever the handler leaves in the current token is what gets written, so an emptied token
    // disappears from the output.
    if (e.jeton_courant.vue() == "<b>") e.jeton_courant.clear();
    if (e.jeton_courant.vue() == "<i>") e.jeton_courant = "<span>";
  };
  // The handler receives the style body together with its end tag, so its answer has to supply
  // "</style>" again or the block would stay open in the output.
  gestionnaire.reponse_css = [](const std::string&) { return std::string("</style>"); };
  ASSERT_TRUE(balayer_page(etat, "<b>a<i>b<style>p{}</style>", 0, gestionnaire));
  EXPECT_EQ(texte_sortie(etat), "a<span>b<style></style>");
}

TEST(BalayerPage, OwnInnerLinkSpanIsDropped) {
  EtatBalayage etat;
  GestionnaireEnregistreur gestionnaire(etat);
  gestionnaire.sur_balise = [](EtatBalayage& e) {
    // This runs for every tag, so the two flags are true for the inner span and go back to false
    // at the next tag.
    const bool interne = e.jeton_courant.vue().starts_with("<span id=\"LL");
    e.span_lien_interne = interne;
    e.retirer_span_lien_interne = interne;
  };
  ASSERT_TRUE(balayer_page(etat, "<a href=\"x\">a<span id=\"LL0\">b</span></a>", 0, gestionnaire));
  EXPECT_EQ(texte_sortie(etat), "<a href=\"x\">ab</span></a>");
  EXPECT_FALSE(etat.retirer_span_lien_interne);
}

TEST(BalayerPage, ScriptAndOutsideReferenceAskForAPreviewCopy) {
  EtatBalayage etat;
  // One state serves three scans in a row, from a plain page to a script and then an outside file.
  GestionnaireEnregistreur gestionnaire(etat);
  ASSERT_TRUE(balayer_page(etat, "<p>a</p>", 0, gestionnaire));
  EXPECT_FALSE(etat.copie_apercu_requise);
  ASSERT_TRUE(balayer_page(etat, "<script>x()</script>", 0, gestionnaire));
  EXPECT_TRUE(etat.copie_apercu_requise);
  // Cleared by hand so that the last scan has to set it itself; the value left by the script
  // before it would prove nothing.
  etat.copie_apercu_requise = false;
  ASSERT_TRUE(
      balayer_page(etat, "<script src=\"http://example.com/a.js\"></script>", 0, gestionnaire));
  EXPECT_TRUE(etat.copie_apercu_requise);
}

TEST(BalayerPage, PreviewPassDropsTheScriptOpener) {
  EtatBalayage etat;
  etat.passe_apercu = true;
  GestionnaireEnregistreur gestionnaire(etat);
  // The opener is in capitals, so it must be recognised whatever its case. Its body and end tag go
  // with it.
  ASSERT_TRUE(balayer_page(etat, "<p><SCRIPT>a()</SCRIPT>b</p>", 0, gestionnaire));
  EXPECT_EQ(texte_sortie(etat), "<p>b</p>");
}

TEST(BalayerPage, UnterminatedCommentKeepsEverythingAfterIt) {
  // The tail spans some twenty pieces and is full of complete tags. None of them may reach a
  // handler while the comment is open, and all of them must still be written out.
  std::string reste;
  while (reste.size() < 20000) reste += "<b>x</b> y ";
  const std::string page = "<p>a</p><!-- jamais fermé " + reste;
  EtatBalayage etat;
  GestionnaireEnregistreur gestionnaire(etat);
  ASSERT_TRUE(balayer_page(etat, page, 0, gestionnaire));
  EXPECT_EQ(gestionnaire.appels, (std::vector<std::string>{"B:<p>", "T:a", "B:</p>"}));
  EXPECT_EQ(texte_sortie(etat), page);
}

// ---- Tokeniser ----------------------------------------------------------

struct CasJeton {
  const char* nom;
  std::string texte;
  // Whether a token was found, its length from the front of the text, and its kind.
  fiche_jeton attendu;
  friend void PrintTo(const CasJeton& cas, std::ostream* flux) { *flux << cas.nom; }
};

class LireJeton : public ::testing::TestWithParam<CasJeton> {};

TEST_P(LireJeton, FindsTheTokenAtTheFront) {
  // The state is new for each case because it remembers how far an earlier search went, which
  // would be wrong for another text.
  EtatBalayage etat;
  EXPECT_EQ(lire_jeton(etat, GetParam().texte), GetParam().attendu);
}

// All defaults, with nothing found: the answer expected when the text so far does not yet hold a
// whole token.
constexpr fiche_jeton rien{};
// The length counts the closing bracket, so "<p>" gives 3.
constexpr fiche_jeton balise(std::size_t n) { return {true, n, GenreJeton::balise}; }
constexpr fiche_jeton texte(std::size_t n) { return {true, n, GenreJeton::texte}; }
constexpr fiche_jeton commentaire(std::size_t n) { return {true, n, GenreJeton::commentaire}; }

// A "<" opens a tag only if the byte after it allows it. That is why "ab<" gives nothing yet,
// while in "<1<p>" the first "<" belongs to a run of 2 bytes. A run without a tag after it is not
// complete either, since more text could lengthen it. In "<a b= >" the value is empty and the tag
// ends at byte 7, whatever quotes come later.
INSTANTIATE_TEST_SUITE_P(
    Textes, LireJeton,
    ::testing::Values(CasJeton{"OneByte", "<", rien}, CasJeton{"Tag", "<p>x", balise(3)},
                      CasJeton{"EndTag", "</p>x", balise(4)},
                      CasJeton{"Declaration", "<!DOCTYPE html>", balise(15)},
                      CasJeton{"TagWithoutEnd", "<p class", rien},
                      CasJeton{"Run", "ab<p>", texte(2)},
                      CasJeton{"RunEndingOnALessThan", "ab<", rien},
                      CasJeton{"RunWithoutTag", "a < b", rien},
                      CasJeton{"RunStartingWithLessThan", "<1<p>", texte(2)},
                      CasJeton{"ShortestComment", "<!-->x", commentaire(5)},
                      CasJeton{"Comment", "<!-- a -->b", commentaire(10)},
                      CasJeton{"UnclosedComment", "<!-- a", rien},
                      CasJeton{"QuotedGreaterThan", "<a b='>'>", balise(9)},
                      CasJeton{"EmptyValueBeforeGreaterThan", "<a b= >x\">", balise(7)}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(GuillemetsComplets, OnlyTheFirstCharacterAfterEqualsDecides) {
  EXPECT_TRUE(guillemets_complets("<a>"));
  EXPECT_TRUE(guillemets_complets("<a b=\"x\" c='y'>"));
  EXPECT_FALSE(guillemets_complets("<a b=\"x>"));
  // Blanks after the equals sign are skipped, so the apostrophe does open a value here, and it is
  // never closed.
  EXPECT_FALSE(guillemets_complets("<a b=  'x>"));
  EXPECT_TRUE(guillemets_complets("<a b=x\"y>"));
  // The bracket comes straight after the equals sign, so the value is empty and the quote beyond
  // it does not count.
  EXPECT_TRUE(guillemets_complets("<a b=>\"x"));
}

TEST(DetecterBlocBrut, EntersTheBlockItsOpenerNames) {
  EtatBalayage etat;
  // The result is the number of the block, 0 for none, and the state is set to match. The next two
  // calls show that an opener is recognised even when the state still holds another block.
  EXPECT_EQ(detecter_bloc_brut(etat, "<SCRIPT type=x>"), 1);
  EXPECT_EQ(etat.bloc_brut, BlocBrut::script);
  EXPECT_EQ(detecter_bloc_brut(etat, "<Style>"), 2);
  EXPECT_EQ(etat.bloc_brut, BlocBrut::style);
  EXPECT_EQ(detecter_bloc_brut(etat, "<xmp>"), 3);
  EXPECT_EQ(etat.bloc_brut, BlocBrut::xmp);
  etat.bloc_brut = BlocBrut::aucun;
  EXPECT_EQ(detecter_bloc_brut(etat, "<TEXTAREA name=\"t\">"), 4);
  EXPECT_EQ(etat.bloc_brut, BlocBrut::textarea);
  etat.bloc_brut = BlocBrut::aucun;
  // The name has to end where the block's name does: one more letter makes it another tag.
  EXPECT_EQ(detecter_bloc_brut(etat, "<textareax>"), 0);
  etat.bloc_brut = BlocBrut::aucun;
  EXPECT_EQ(detecter_bloc_brut(etat, "</script>"), 0);
  EXPECT_EQ(detecter_bloc_brut(etat, "<p>"), 0);
  // The state was last cleared three lines up, so this shows that neither an end tag nor an
  // ordinary tag enters a block.
  EXPECT_EQ(etat.bloc_brut, BlocBrut::aucun);
}

// The scan asks detecter_bloc_brut only about the tags this lets through:
// every byte pair in front of the rest of each name, whatever its case.
TEST(DetecterBlocBrut, TheQuickTestLetsThroughEveryOpener) {
  for (const std::string_view nom : {"script", "style", "xmp", "textarea"}) {
    int ouvrants = 0;
    // The counters are int because an 8-bit type could never reach 256 and the loop would not end.
    for (int a = 0; a < 256; ++a) {
      for (int b = 0; b < 256; ++b) {
        std::string balise = "<";
        balise += static_cast<char>(a);
        balise += static_cast<char>(b);
        // Only the first two letters are replaced, the rest of the name stays in lower case. For
        // "script" the openers found are "sc", "sC", "Sc" and "SC".
        balise += nom.substr(2);
        balise += '>';
        // A new state for each of the 65536 pairs, so that no opener already found affects the
        // next answer.
        EtatBalayage etat;
        if (detecter_bloc_brut(etat, balise) == 0) continue;
        ++ouvrants;
        ASSERT_TRUE(peut_ouvrir_bloc_brut(balise)) << nom << ' ' << a << ' ' << b;
      }
    }
    // Without this count the test would also pass if no opener were recognised at all, since the
    // check inside the loop would never run.
    EXPECT_EQ(ouvrants, 4) << nom;  // both letters in either case
  }
  EXPECT_FALSE(peut_ouvrir_bloc_brut("<p>"));
  // It shares its first letter with script and style, so the second letter is what rules it out.
  EXPECT_FALSE(peut_ouvrir_bloc_brut("<span>"));
  // Too short to hold two letters: the test must answer without reading past the end.
  EXPECT_FALSE(peut_ouvrir_bloc_brut("<s"));
}

// Called again on the same text grown at its end, a finder resumes where it
// stopped; it must find exactly what a fresh search of the grown text finds.
using Finder = fiche_jeton (*)(EtatBalayage&, std::string_view);
// Texts are random strings of fragments that the finders look for.
void verifier_reprise(Finder finder, BlocBrut bloc, std::vector<std::string> fragments,
                      unsigned graine) {
  // A fixed seed gives the same texts on each run, so a failure can be repeated.
  std::mt19937 aleas(graine);
  for (int essai = 0; essai < 4000; ++essai) {
    std::string texte;
    const std::size_t nombre = 1 + aleas() % 16;
    for (std::size_t i = 0; i < nombre; ++i) texte += fragments[aleas() % fragments.size()];

    // This state lives through the whole growth of one text and holds the place where the last
    // search stopped.
    EtatBalayage suivi;
    suivi.bloc_brut = bloc;
    std::size_t fin = 0;
    while (fin < texte.size()) {
      // The text grows by 1 to 5 bytes and never past its end, so a mark such as "-->" is often
      // cut at each of its possible places.
      fin = std::min(texte.size(), fin + 1 + aleas() % 5);
      // The view always starts at the same byte of an unchanged string. A place remembered from
      // the front would mean nothing if earlier text were removed.
      const std::string_view vue = std::string_view(texte).substr(0, fin);
      const fiche_jeton trouve = finder(suivi, vue);
      EtatBalayage neuf;
      // The new state needs the same block as the followed one, so that the two searches differ
      // only in what they remember.
      neuf.bloc_brut = bloc;
      ASSERT_EQ(trouve, finder(neuf, vue)) << "text: " << vue;
      // The remembered place serves only while the token is incomplete, so there is nothing left
      // to compare once it is found.
      if (trouve.jeton_trouve) break;
    }
  }
}

TEST(LireJeton, ResumedSearchFindsWhatAFreshSearchFinds) {
  // Single characters sit beside whole marks, so that "<!--" or "-->" can also arise from
  // neighbouring fragments and be completed late.
  verifier_reprise(&lire_jeton, BlocBrut::aucun,
                   {"<!--", "-->", "-", ">", "<", "<a", "a", "=", "= ", "\"", "'", " ", "/", "!"},
                   1);
}

TEST(FinBloc, ResumedSearchFindsWhatAFreshSearchFinds) {
  // These go into every block's texts. The "<" is apart from "/script" and "/style", so an end tag
  // appears only when the two happen to meet.
  const std::vector<std::string> blancs = {" ", "  ", ">", "\n", "a", "/", "<"};
  auto avec = [&](std::initializer_list<const char*> motifs) {
    // A copy, so that the marks of one block are not carried over to the next.
    std::vector<std::string> f = blancs;
    f.insert(f.end(), motifs.begin(), motifs.end());
    return f;
  };
  // The unfinished "/scri" makes near misses: the search must go past them without losing a real
  // end tag that follows.
  verifier_reprise(&fin_bloc_script, BlocBrut::script, avec({"/script", "/SCRIPT", "/scri"}), 2);
  verifier_reprise(&fin_bloc_style, BlocBrut::style, avec({"/style", "/StYlE", "/sty"}), 3);
  verifier_reprise(&fin_bloc_xmp, BlocBrut::xmp, avec({"</xmp>", "</XMP>", "</xm"}), 4);
  verifier_reprise(&fin_bloc_textarea, BlocBrut::textarea,
                   avec({"</textarea>", "</TextArea>", "</textare"}), 4);
}

}  // namespace
}  // namespace cassora
