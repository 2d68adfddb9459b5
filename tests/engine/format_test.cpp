// The formatting state: what tags push and pop, the merge of records, the
// registries and the page reset.
#include "engine/format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "styles/listes_styles.h"

namespace cassora {
namespace {

// Checks the formatting state that follows a page's tags. Each property has its own stack, kept as
// one string whose values are joined by "**", with the page default at the bottom. A start tag's
// record pushes its values, an end tag's record holds "Annul" and pops them, and format_texte and
// format_courant hold the resulting values. The records come from registries keyed by selector,
// which are tested here too, as are the merge of two records and the page reset. Each test has its
// own EtatFormat, reset before it starts.
class EtatFormatPage : public ::testing::Test {
 protected:
  void SetUp() override { reinitialiser_format_page(etat); }
  EtatFormat etat;
};

// Shows the form of a stack: the default "normal" stays first, and the top is what follows the
// last "**".
TEST_F(EtatFormatPage, BoldElementPushesThenRevertsTheWeight) {
  appliquer_format_balise(etat, "b");
  EXPECT_EQ(etat.format_texte.graisse, "bold");
  EXPECT_EQ(etat.pile_graisse, "normal**bold");
  appliquer_format_balise(etat, "/b");
  EXPECT_EQ(etat.format_texte.graisse, "normal");
  EXPECT_EQ(etat.pile_graisse, "normal");
}

// Size and weight are popped by the one end tag, while the italic set before the heading stays,
// since each property has its own stack.
TEST_F(EtatFormatPage, HeadingSetsSizeAndWeightAndItsEndTagPopsBoth) {
  appliquer_format_balise(etat, "i");
  appliquer_format_balise(etat, "h1");
  EXPECT_EQ(etat.format_texte.taille_police, "25pt");
  EXPECT_EQ(etat.format_texte.graisse, "bold");
  EXPECT_EQ(etat.format_texte.style_police, "italic");
  appliquer_format_balise(etat, "/h1");
  EXPECT_EQ(etat.format_texte.taille_police, "12pt");
  EXPECT_EQ(etat.format_texte.graisse, "normal");
  EXPECT_EQ(etat.format_texte.style_police, "italic");
}

TEST_F(EtatFormatPage, EndTagWithoutItsStartChangesNothing) {
  const fiche_format avant = etat.format_texte;
  // The first four have a built-in start tag that was never opened here; "/nothing" has no record
  // at all. Both cases must leave every stack as it was.
  for (const char* nom : {"/b", "/h3", "/font", "/listing", "/nothing"})
    appliquer_format_balise(etat, nom);
  EXPECT_EQ(etat.format_texte, avant);
  EXPECT_EQ(etat.format_courant, avant);
  EXPECT_EQ(etat.pile_graisse, "normal");
  EXPECT_EQ(etat.pile_taille, "12pt");
  EXPECT_EQ(etat.pile_famille, "\"times new roman\"");
  // The bottom value cannot be popped: it is returned and stays in place, so a property always has
  // a value.
  EXPECT_EQ(depiler_valeur(etat, numero_propriete::graisse), "normal");
  EXPECT_EQ(etat.pile_graisse, "normal");
}

TEST_F(EtatFormatPage, StrayEndTagLeavesTheOpenElementsFormatting) {
  appliquer_format_balise(etat, "h1");
  // The top "bold" belongs to h1. Without a count of open tags by name, this end tag would pop it
  // and the rest of the heading would lose its weight.
  appliquer_format_balise(etat, "/b");
  appliquer_format_balise(etat, "/strong");
  EXPECT_EQ(etat.format_texte.graisse, "bold");
  appliquer_format_balise(etat, "/h1");
  EXPECT_EQ(etat.format_texte.graisse, "normal");
  EXPECT_EQ(etat.format_texte.taille_police, "12pt");

  // A second end tag of an element already closed changes nothing either.
  appliquer_format_balise(etat, "b");
  appliquer_format_balise(etat, "h2");
  // The weight stack goes from normal**bold**bold to normal**bold. The second "/b" finds no b open
  // and leaves the heading's value alone.
  appliquer_format_balise(etat, "/b");
  appliquer_format_balise(etat, "/b");
  EXPECT_EQ(etat.pile_graisse, "normal**bold");
  EXPECT_EQ(etat.pile_taille, "12pt**20pt");
}

TEST_F(EtatFormatPage, NestedValuesComeBackInOrder) {
  appliquer_format_balise(etat, "small");
  appliquer_format_balise(etat, "big");
  appliquer_format_balise(etat, "small");
  // The sizes are fixed values and not relative to the surrounding text: small is 9pt even inside
  // big.
  EXPECT_EQ(etat.pile_taille, "12pt**9pt**15pt**9pt");
  appliquer_format_balise(etat, "/small");
  EXPECT_EQ(etat.format_texte.taille_police, "15pt");
  appliquer_format_balise(etat, "/big");
  EXPECT_EQ(etat.format_texte.taille_police, "9pt");
  appliquer_format_balise(etat, "/small");
  // One end tag too many: the one before it closed the outer small, so the default must stay at
  // 12pt.
  appliquer_format_balise(etat, "/small");
  EXPECT_EQ(etat.format_texte.taille_police, "12pt");
}

TEST_F(EtatFormatPage, InsideALinkTheLinkStacksFollow) {
  // Inside a link, values go to the ordinary stacks and to a second set kept for links.
  etat.dans_lien = true;
  fiche_format rouge_gras;
  rouge_gras.couleur_texte = "#FF0000";
  rouge_gras.graisse = "bold";
  appliquer_format(etat, rouge_gras);
  // Link stacks start empty, with no default at the bottom, so the first value follows a bare
  // "**". An empty top means that the link sets nothing of its own.
  EXPECT_EQ(etat.pile_lien_graisse, "**bold");
  EXPECT_EQ(etat.format_lien_courant.graisse, "bold");
  EXPECT_EQ(etat.pile_lien_couleur, "**#FF0000");
  EXPECT_EQ(etat.format_lien_courant.couleur_texte, "#FF0000");
  EXPECT_EQ(etat.format_courant.couleur_texte, "#FF0000");

  // "Annul" in a field pops that property alone. The link side falls back to empty and the text
  // side to the page default, #000000.
  fiche_format annul;
  annul.couleur_texte = "Annul";
  annul.graisse = "Annul";
  appliquer_format(etat, annul);
  EXPECT_EQ(etat.pile_lien_graisse, "");
  EXPECT_EQ(etat.format_lien_courant.graisse, "");
  EXPECT_EQ(etat.format_lien_courant.couleur_texte, "");
  EXPECT_EQ(etat.format_courant.couleur_texte, "#000000");
  // Popping an empty link stack gives an empty string and no error.
  EXPECT_EQ(depiler_valeur_lien(etat, numero_propriete::couleur_texte), "");

  // Outside a link the link stacks are left alone.
  etat.dans_lien = false;
  appliquer_format_balise(etat, "b");
  EXPECT_EQ(etat.pile_lien_graisse, "");
}

// With the flag raised, td makes the live background transparent but pops nothing: #FFFF00 remains
// on the stack.
TEST_F(EtatFormatPage, TableCellStartTagResetsTheLiveBackgroundOnly) {
  fiche_format jaune;
  jaune.couleur_fond = "#FFFF00";
  appliquer_format(etat, jaune);
  etat.fond_a_reinitialiser = true;
  appliquer_format_balise(etat, "td");
  EXPECT_EQ(etat.format_texte.couleur_fond, "transparent");
  EXPECT_EQ(etat.pile_fond, "transparent**#FFFF00");
}

// The second record wins wherever it holds a value, "Annul" included, and the base fills its gaps,
// such as the weight here. Inside a table the background is the exception and comes from the base.
// Selector, link states and flag describe a single rule, so the result carries none of them.
TEST_F(EtatFormatPage, MergeTakesTheBaseBackgroundInsideATable) {
  fiche_format base;
  base.couleur_fond = "#FFFFFF";
  base.graisse = "bold";
  base.selecteur = "p";
  fiche_format propre;
  propre.couleur_fond = "#000000";
  propre.couleur_texte = "Annul";
  propre.drapeau_format = true;
  propre.etats_lien = "x**";

  etat.dans_table = true;
  fiche_format fusion = fusionner_fiches_format(etat, base, propre);
  EXPECT_EQ(fusion.couleur_fond, "#FFFFFF");
  EXPECT_EQ(fusion.graisse, "bold");
  EXPECT_EQ(fusion.couleur_texte, "Annul");
  EXPECT_FALSE(fusion.drapeau_format);
  EXPECT_EQ(fusion.selecteur, "");
  EXPECT_EQ(fusion.etats_lien, "");

  etat.dans_table = false;
  EXPECT_EQ(fusionner_fiches_format(etat, base, propre).couleur_fond, "#000000");
}

TEST_F(EtatFormatPage, RegisteringATagAgainReplacesItsWholeRecord) {
  const std::size_t indice = etat.selecteurs_balises.indice("b");
  fiche_format b;
  b.selecteur = "b";
  b.couleur_texte = "#0000FF";
  // The new record has no weight, and the old "bold" is not merged into it, so b now changes only
  // the colour. It keeps its index; a new key goes to the end, after the 58 built-in ones, as
  // number 59.
  enregistrer_format_balise(etat, b);
  EXPECT_EQ(etat.selecteurs_balises.indice("b"), indice);
  appliquer_format_balise(etat, "b");
  EXPECT_EQ(etat.format_texte.graisse, "normal");
  EXPECT_EQ(etat.format_texte.couleur_texte, "#0000FF");

  fiche_format nouveau;
  nouveau.selecteur = "blink";
  enregistrer_format_balise(etat, nouveau);
  EXPECT_EQ(etat.selecteurs_balises.indice("blink"), 59u);
}

TEST_F(EtatFormatPage, EndTagsRevertOnlyAsManyStartTagsAsAreOpen) {
  appliquer_format_balise(etat, "b");  // a tag counted before the next one is registered
  fiche_format ouverture;
  ouverture.selecteur = "blink";
  ouverture.taille_police = "30pt";
  enregistrer_format_balise(etat, ouverture);
  fiche_format fermeture;
  // An end tag is registered like any tag, under its name with the slash. Without this record
  // "/blink" would have nothing to pop.
  fermeture.selecteur = "/blink";
  fermeture.taille_police = std::string(valeur_annul);
  enregistrer_format_balise(etat, fermeture);
  appliquer_format_balise(etat, "blink");
  appliquer_format_balise(etat, "blink");
  EXPECT_EQ(etat.pile_taille, "12pt**30pt**30pt");
  // Two of the three end tags match an open blink and bring the stack back to 12pt; the third is
  // ignored.
  for (int i = 0; i < 3; ++i) appliquer_format_balise(etat, "/blink");
  EXPECT_EQ(etat.pile_taille, "12pt");
  EXPECT_EQ(etat.format_texte.graisse, "bold");
  // The b opened before blink was registered must still be counted as open, so the first end tag
  // works and the second does nothing.
  appliquer_format_balise(etat, "/b");
  appliquer_format_balise(etat, "/b");
  EXPECT_EQ(etat.pile_graisse, "normal");
  // The next page starts with no tag open.
  appliquer_format_balise(etat, "i");
  reinitialiser_format_page(etat);
  appliquer_format_balise(etat, "/i");
  EXPECT_EQ(etat.pile_style_police, "normal");
}

TEST(CopieFiche, EveryFieldEndsEqualWhateverItsLength) {
  // Values of every length up to past 16 bytes, each differing from the one
  // before at one place only (first, middle or last byte) or in length.
  std::vector<std::string> valeurs = {""};
  for (std::size_t n = 1; n <= 20; ++n) {
    // The plain value is added again after each variant, so every step of the list changes one
    // byte or the length, which a copy that skips equal fields has to notice.
    const std::string v(n, 'a');
    valeurs.push_back(v);
    for (const std::size_t place : {std::size_t{0}, n / 2, n - 1}) {
      std::string w = v;
      w[place] = 'b';
      valeurs.push_back(w);
      valeurs.push_back(v);
    }
  }
  // Kept from one round to the next on purpose: each copy lands on the previous value, and a fresh
  // record would hide a field wrongly taken as unchanged.
  fiche_format vers;
  for (const std::string& valeur : valeurs) {
    fiche_format depuis = vers;
    // Flipped each round, so the flag also has to be copied every time.
    depuis.drapeau_format = !vers.drapeau_format;
    depuis.selecteur = valeur;
    // Two characters longer than the other fields, so the fields of one record do not all reach a
    // given length in the same round.
    depuis.etats_lien = valeur + "**";
    for (const numero_propriete n : proprietes_format) champ_format(depuis, n) = valeur;
    copier_fiche(vers, depuis);
    ASSERT_EQ(vers, depuis) << valeur;
  }
  vider_fiche(vers);
  EXPECT_EQ(vers, fiche_format{});
}

// Indices start at 1, so 0 can mean "not found". A lookup must not create an entry, which the
// unchanged size of 58 confirms.
TEST_F(EtatFormatPage, LookingUpAnUnknownKeyAddsNothing) {
  EXPECT_EQ(etat.selecteurs_balises.indice("blink"), 0u);
  EXPECT_EQ(etat.selecteurs_balises.trouver("blink"), nullptr);
  EXPECT_EQ(etat.selecteurs_balises.taille(), 58u);
  EXPECT_EQ(etat.selecteurs_balises.indice(""), 0u);
}

// A registry that loses its last entries finds the others as before,
// short keys and long, and takes new ones after them; while followed, what
// it reads and writes is noted, and a copy does not note it.
TEST(RegistreSelecteurs, KeepingTheFirstEntriesLeavesTheRegistryAsItWasThen) {
  RegistreSelecteurs registre;
  // The colour is derived from the key, so a lookup that lands on the wrong record is noticed.
  const auto fiche = [](const std::string& cle) {
    fiche_format f;
    f.selecteur = cle;
    f.couleur_texte = "#" + cle;
    return f;
  };
  std::vector<std::string> cles;
  // Every third key is short and the others run to 15 characters or more, so both lengths occur on
  // each side of the cut at 120.
  for (int i = 0; i < 300; ++i)
    cles.push_back(i % 3 == 0 ? ".c" + std::to_string(i) : ".classe-longue" + std::to_string(i));
  for (const std::string& cle : cles) registre.enregistrer(cle, fiche(cle));
  // The reference is built from the first 120 entries alone; after the cut, the larger registry
  // must compare equal to it.
  const RegistreSelecteurs avant = [&] {
    RegistreSelecteurs r;
    for (std::size_t i = 0; i < 120; ++i) r.enregistrer(cles[i], fiche(cles[i]));
    return r;
  }();
  registre.garder_premieres(120);
  EXPECT_EQ(registre, avant);
  for (std::size_t i = 0; i < cles.size(); ++i) {
    const fiche_format* trouvee = registre.trouver(cles[i]);
    if (i < 120) {
      ASSERT_NE(trouvee, nullptr) << cles[i];
      EXPECT_EQ(trouvee->couleur_texte, "#" + cles[i]);
      EXPECT_EQ(registre.indice(cles[i]), i + 1);
    } else {
      EXPECT_EQ(trouvee, nullptr) << cles[i];
    }
  }
  // The number after the last one kept: the places of the removed entries are used again.
  EXPECT_EQ(registre.enregistrer(".c3000", fiche(".c3000")), 121u);
  EXPECT_EQ(registre.indice(".c3000"), 121u);

  // Followed: each key read once, before the registry wrote it, with what
  // was read; each key written once, with what it held before.
  SuiviClasses suivi;
  registre.suivre(&suivi);
  // Copied while the registry is being followed. The copy must not inherit the tracking, so its
  // lookup of ".autre" may not appear in the notes.
  const RegistreSelecteurs copie = registre;
  registre.trouver(".c0");
  registre.trouver(".absente");
  // A repeated reading is not noted again.
  registre.trouver(".c0");
  // consulter looks a key up without leaving a note, unlike trouver.
  registre.consulter(".cachee");
  copie.trouver(".autre");
  registre.enregistrer(".c3", fiche(".c3-bis"));
  registre.enregistrer(".nouvelle", fiche(".nouvelle"));
  registre.enregistrer(".c3", fiche(".c3-ter"));
  // Not a reading of earlier content, since the registry itself wrote the key just before; it must
  // not be noted.
  registre.trouver(".nouvelle");
  // Ends the tracking while suivi still exists, as the registry notes into that object; the next
  // lookup leaves no trace.
  registre.suivre(nullptr);
  registre.trouver(".encore");
  ASSERT_EQ(suivi.lues.size(), 2u);
  EXPECT_EQ(suivi.lues[0].first, ".c0");
  EXPECT_EQ(suivi.lues[0].second, fiche(".c0"));
  EXPECT_EQ(suivi.lues[1].first, ".absente");
  // An empty second part records that the key was looked for and not found.
  EXPECT_FALSE(suivi.lues[1].second);
  ASSERT_EQ(suivi.ecrites.size(), 2u);
  EXPECT_EQ(suivi.ecrites[0].first, ".c3");
  // Only the first writing of .c3 is noted, with the record from before it, so neither "-bis" nor
  // "-ter" appears here.
  EXPECT_EQ(suivi.ecrites[0].second, fiche(".c3"));
  EXPECT_EQ(suivi.ecrites[1].first, ".nouvelle");
  EXPECT_FALSE(suivi.ecrites[1].second);
}

TEST_F(EtatFormatPage, BuiltInRecordsInRegistrationOrder) {
  std::vector<std::string> cles;
  // Indices run from 1 up to and including the size. Key, index and record must agree for each
  // entry.
  for (std::size_t indice = 1; indice <= etat.selecteurs_balises.taille(); ++indice) {
    const std::string& cle = etat.selecteurs_balises.cle(indice);
    EXPECT_EQ(etat.selecteurs_balises.indice(cle), indice);
    EXPECT_EQ(etat.selecteurs_balises.fiche(indice).selecteur, cle);
    cles.push_back(cle);
  }
  ASSERT_EQ(cles.size(), 58u);
  EXPECT_EQ(
      std::vector<std::string>(cles.begin(), cles.begin() + 8),
      (std::vector<std::string>{"font", "basefont", "/font", "/basefont", "/b", "/i", "/u", "b"}));
  EXPECT_EQ(std::vector<std::string>(cles.end() - 4, cles.end()),
            (std::vector<std::string>{"s", "strike", "/s", "/strike"}));

  const fiche_format& listing = *etat.selecteurs_balises.trouver("listing");
  EXPECT_EQ(listing.famille_police, "monospace");
  EXPECT_EQ(listing.taille_police, "9pt");
  // The built-in font record holds nothing but its selector, so applying it sets no property.
  fiche_format font;
  font.selecteur = "font";
  EXPECT_EQ(*etat.selecteurs_balises.trouver("font"), font);
  EXPECT_EQ(etat.selecteurs_balises.trouver("/strike")->decoration, "Annul");
}

TEST_F(EtatFormatPage, ResetGivesDefaultsAndTheDefaultLinkStates) {
  // Everything changed from here to the reset is meant to be undone by it, except the class rule.
  appliquer_format_balise(etat, "h2");
  etat.defauts.couleur_defaut = "#333333";
  etat.couleur_lien = "#00FF00";
  etat.format_lien_page.couleur_fond = "#CCCCCC";
  fiche_format regle;
  regle.couleur_texte = "#FF0000";
  etat.selecteurs_classes.enregistrer(".x", regle);
  etat.selecteurs_id.enregistrer("#y", regle);

  reinitialiser_format_page(etat);

  fiche_format attendu;
  // The literal text "NULL", not an empty string.
  attendu.selecteur = "NULL";
  attendu.famille_police = "\"times new roman\"";
  attendu.couleur_texte = "#000000";
  attendu.couleur_fond = "transparent";
  attendu.graisse = "normal";
  attendu.style_police = "normal";
  attendu.decoration = "none";
  attendu.taille_police = "12pt";
  EXPECT_EQ(etat.format_texte, attendu);
  EXPECT_EQ(etat.format_courant, attendu);
  EXPECT_EQ(etat.pile_taille, "12pt");
  EXPECT_EQ(etat.pile_graisse, "normal");
  EXPECT_EQ(etat.format_lien_page.couleur_fond, "");
  // No weight or style: a link shows those of the text around it unless a
  // rule gives links their own.
  EXPECT_EQ(etat.format_lien_page.etats_lien,
            "****underline******underline******underline******underline**"
            "#FF0000**#0000FF**#0000FF**#8B008B**");
  EXPECT_EQ(etat.selecteurs_id.taille(), 0u);
  EXPECT_EQ(etat.selecteurs_classes.indice(".x"), 1u);  // class rules last the whole run
}

TEST_F(EtatFormatPage, InitialisingLeavesThePageLinkStatesAlone) {
  // Every kind of field gets an unusual value here, so an overwritten one would be noticed.
  const std::string etats = joindre_etats_lien(
      {"bold", "", "none", "", "italic", "", "", "", "", "", "", "", "#1", "#2", "#3", "#4"});
  etat.format_lien_page.etats_lien = etats;
  etat.defauts.graisse_defaut = "lighter";
  // Unlike the page reset, this keeps the defaults set by the caller and builds the stacks on
  // them, so "lighter" becomes the bottom of the weight stack.
  initialiser_etat_format(etat);
  EXPECT_EQ(etat.format_lien_page.etats_lien, etats);
  EXPECT_EQ(etat.pile_graisse, "lighter");
  EXPECT_EQ(etat.format_texte.graisse, "lighter");
}

// The marker search reads words from the end: every placement of stars
// across word and half-word boundaries, up to three windows long, must give
// what rfind gives (runs of three stars, a pair split across two windows,
// a lone star at either end).
TEST(PileValeurs, LastMarkerIsWhereRfindFindsIt) {
  for (std::size_t n = 0; n <= 17; ++n) {
    // Bit i of motif puts a star at position i, so each length goes through all its 2^n
    // placements.
    for (std::uint32_t motif = 0; motif < (1u << n); ++motif) {
      std::string texte(n, 'a');
      for (std::size_t i = 0; i < n; ++i)
        if (motif & (1u << i)) texte[i] = '*';
      // With no pair in the text both sides must give npos, including for the empty text. In "***"
      // the last pair starts at 1, not 0.
      ASSERT_EQ(derniere_marque(texte.data(), texte.size()), texte.rfind("**")) << texte;
    }
  }
  // Bytes above 127 and a byte that differs from '*' by its high bit alone.
  const std::string autres = "\xC2\xA7**\xAA*\xAA\xAA**\xC2\xA7#x";
  // The last real pair starts at byte 8; the 0xAA bytes before it must not be taken for stars.
  EXPECT_EQ(derniere_marque(autres.data(), autres.size()), autres.rfind("**"));
}

TEST(PileValeurs, TopAndPop) {
  // A stack without a marker is a single value, and the whole string is its top.
  EXPECT_EQ(sommet_pile("normal"), "normal");
  EXPECT_EQ(sommet_pile("normal**bold"), "bold");
  EXPECT_EQ(sommet_pile(""), "");
  EtatFormat etat;
  etat.pile_lien_taille = "**9pt";
  // The value returned is the new top, not the one removed: under "9pt" there is only the empty
  // bottom. Popping once more changes nothing.
  EXPECT_EQ(depiler_valeur_lien(etat, numero_propriete::taille_police), "");
  EXPECT_EQ(etat.pile_lien_taille, "");
  EXPECT_EQ(depiler_valeur_lien(etat, numero_propriete::taille_police), "");
}

}  // namespace
}  // namespace cassora
