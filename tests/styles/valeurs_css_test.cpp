/*
 * Checks how CSS and HTML style values from a page are brought to one stored form: colours, font
 * families, the font shorthand, escaped characters, sizes and numbers. Most tests walk a table of
 * inputs and expected texts, with unreadable input falling back to a default or an empty result.
 * The shorthand and size tests also share the state returned by etat_valeurs_css(), so they set it
 * up again for each row. Character tests go both ways, from page bytes or typed text to escapes
 * and back to readable text. The last tests pin number formatting that must not depend on the
 * locale.
 */
#include "styles/valeurs_css.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>

#include "site/core/analyse_programme.h"

namespace cassora {
namespace {

// ---- Colours ---------------------------------------------------------------

struct CasCouleur {
  // Also reused by the family and HTML size tests, where the pair is simply an input and its
  // expected text.
  const char* valeur;
  const char* attendu;
};

TEST(NormaliserCouleur, FormsNamesAndTextDefault) {
  // Written in lower case on purpose: the fallback comes back in upper case, so the default is
  // normalised as well.
  const std::string defaut = "#1a2b3c";  // the page's default text colour
  const CasCouleur cas[] = {
      {" #ff00cc ", "#FF00CC"},
      {"#12345z", "#12345Z"},  // seven characters: taken whatever they are
      {"#ccc", "#CCCCCC"},
      {"#abc", "#1A2B3C"},  // three different characters: not widened
      {"Red", "#FF0000"},
      {"transparent", "TRANSPARENT"},
      {"grey", "#1A2B3C"},
      {"lightgray", "#1A2B3C"},
      {"lightgrey", "#D3D3D3"},
      {"gray", "#808080"},
      {"fuschia", "#FF00FF"},
      {"FUCHIA", "#FF00FF"},
      {"darkseagreen", "#8FBC8B"},
      {"cornflowerblue", "#1A2B3C"},
      {"cornflower", "#6495ED"},
      {"midnightblue", "#1A2B3C"},
      {"ff0000", "#FF0000"},
      {"zzzzzz", "#ZZZZZZ"},  // any six characters get a "#"
      {"blue1", "#1A2B3C"},
      {"", "#1A2B3C"},
      {"rgb(1,2,3)", "#1A2B3C"},
  };
  // Names must match a known entry exactly, so blue1 falls back although it starts with a colour
  // name. The rgb() form is not read here; normaliser_couleur_css handles it.
  for (const auto& c : cas) EXPECT_EQ(normaliser_couleur(c.valeur, defaut), c.attendu) << c.valeur;
}

// Channels are clamped to 0..255 and rounded: 300 gives FF, -5 gives 00, 20.4 gives 14 in
// hexadecimal, and 50% is 127.5, which rounds to 128, or 80. Numbers and percentages cannot be
// mixed, and an alpha is accepted only when the colour is fully opaque.
TEST(NormaliserCouleur, RgbFunctionAsBrowsersReadIt) {
  struct Cas {
    const char* valeur;
    const char* couleur;  // empty: not a colour
  };
  const Cas cas[] = {
      {"rgb(204,0,0)", "#CC0000"},
      {"RGB( 204 , 0 , 0 )", "#CC0000"},
      {"rgb(100%, 50%, 0%)", "#FF8000"},
      {"rgb(300, -5, 20.4)", "#FF0014"},
      {"rgb(120%, -10%, 0%)", "#FF0000"},
      {"rgb(204 0 0)", "#CC0000"},
      {"rgba(204, 0, 0, 1)", "#CC0000"},
      {"rgb(204 0 0 / 100%)", "#CC0000"},
      {"rgba(204, 0, 0, 0.5)", ""},
      {"rgb(50%, 0, 0)", ""},
      {"rgb(204, 0)", ""},
      {"rgb(204, 0, 0, 0, 0)", ""},
      {"rgb(a, b, c)", ""},
      {"rgb(204,0,0", ""},
      {"#CC0000", ""},
  };
  for (const Cas& c : cas) EXPECT_EQ(lire_couleur_rgb(c.valeur), c.couleur) << c.valeur;
  // The wrapper accepts both rgb() and the plain forms, and uses the default only when neither can
  // be read: 102 is 66 and 51 is 33 in hexadecimal.
  EXPECT_EQ(normaliser_couleur_css("rgb(0, 102, 51)", "#000000"), "#006633");
  EXPECT_EQ(normaliser_couleur_css("red", "#000000"), "#FF0000");
  EXPECT_EQ(normaliser_couleur_css("rgb(x)", "#333333"), "#333333");
}

// yellow has six characters but still gives FFFF00, so names are looked up before the rule that
// puts a "#" before six characters.
TEST(NormaliserCouleur, BackgroundNeverFallsBackToTextColour) {
  const CasCouleur cas[] = {
      {"rgb(255, 0, 0)", "TRANSPARENT"}, {"inherit", "TRANSPARENT"}, {"", "TRANSPARENT"},
      {"grey", "TRANSPARENT"},           {"yellow", "#FFFF00"},      {"#ccc", "#CCCCCC"},
      {"transparent", "TRANSPARENT"},
  };
  for (const auto& c : cas) EXPECT_EQ(normaliser_couleur_fond(c.valeur), c.attendu) << c.valeur;
}

// ---- Families --------------------------------------------------------------

TEST(NormaliserPolice, ListsQuotesAndDefault) {
  // The default is already in stored form, with double quotes and lower case, because it is
  // returned when a name is unusable.
  const std::string defaut = "\"times new roman\"";
  const CasCouleur cas[] = {
      {"Arial, Helvetica, sans-serif", "arial,helvetica,sans-serif"},
      {"Verdana;Arial", "verdana,arial"},
      {"'Times New Roman', serif", "\"times new roman\",serif"},
      {"'Times New Roman'", "\"times new roman\""},
      {"\"Comic Sans MS\"", "\"comic sans ms\""},
      {"Verdana", "verdana"},
      {"  Verdana  ", "verdana"},
      {"'Times New Roman", "\"times new roman\""},  // unclosed quote: default
      {"o'neil", "\"times new roman\""},
      {"arial,", "arial,"},  // the empty last item stays
      {"a,,b", "a,,b"},
      {"", "\"times new roman\""},
      {"''", "\"times new roman\""},  // an empty name would write an empty family
      {"Gill Sans", "\"gill sans\""},
      {"\xCB\xCE\xCC\xE5", "\\0000cb\\0000ce\\0000cc\\0000e5"},  // no charset: windows-1252
  };
  // Commas and semicolons both separate names, and a name with blanks gets double quotes. Only
  // ASCII letters are folded: byte CB stays 0000cb, where a full lower-case fold would give
  // 0000eb.
  for (const auto& c : cas) EXPECT_EQ(normaliser_police(c.valeur, defaut), c.attendu) << c.valeur;
}

TEST(NormaliserPolice, FindsFirstSeparator) {
  EXPECT_EQ(premier_separateur_police("a;b,c"), 1u);
  EXPECT_EQ(premier_separateur_police("ab,c"), 2u);
  // npos tells the caller that the value is a single name.
  EXPECT_EQ(premier_separateur_police("abc"), std::string::npos);
}

// ---- "font:" shorthand -----------------------------------------------------

TEST(RaccourciFont, SplitsWordsKeepingQuotedAndListedNames) {
  struct Cas {
    const char* valeur;
    std::vector<std::string> mots;
  };
  const Cas cas[] = {
      {"12px 'arial black' serif", {"12px", "'arial black'", "serif"}},
      {"12px georgia, serif", {"12px", "georgia, serif"}},
      {"  bold   12px  arial ", {"bold", "12px", "arial"}},
      {"", {""}},
  };
  for (const auto& c : cas) {
    // Starts from a step other than 1 so that the check below proves the split resets it.
    etat_valeurs_css().etape_raccourci_font = 4;
    decouper_raccourci_font(etat_valeurs_css(), c.valeur);
    // A blank after a comma does not split, so "georgia, serif" stays one word. An empty value
    // still yields one empty word, not an empty list.
    EXPECT_EQ(etat_valeurs_css().mots_raccourci_font, c.mots) << c.valeur;
    EXPECT_EQ(etat_valeurs_css().etape_raccourci_font, 1);
  }
  EXPECT_TRUE(guillemets_equilibres("'a' \"b\""));
  EXPECT_FALSE(guillemets_equilibres("'a b"));
}

// The meaning of a word depends on the words before it. Three times "normal" gives three different
// codes, each leaving fewer properties open, and a word after the family continues the family
// name.
TEST(RaccourciFont, ClassifiesWordsInOrder) {
  using C = code_mot_font;
  struct Cas {
    const char* valeur;
    std::vector<C> codes;
  };
  const Cas cas[] = {
      {"italic bold 12px/30px georgia, serif",
       {C::style_police, C::graisse, C::taille, C::famille}},
      {"normal normal normal 10px verdana",
       {C::style_variante_graisse, C::variante_et_graisse, C::graisse, C::taille, C::famille}},
      {"bold 12px arial black", {C::graisse, C::taille, C::famille, C::suite_famille}},
      {"small-caps x-large serif", {C::variante, C::taille, C::famille}},
      {"inherit .8em arial", {C::style_variante_graisse, C::taille, C::famille}},
      {"arial", {C::famille}},
  };
  for (const auto& c : cas) {
    // The split must come before classification, because it puts the step back to 1; otherwise a
    // row would start from the step the previous one reached.
    decouper_raccourci_font(etat_valeurs_css(), c.valeur);
    std::vector<C> codes;
    for (const auto& mot : etat_valeurs_css().mots_raccourci_font)
      codes.push_back(classer_mot_font(etat_valeurs_css(), mot));
    EXPECT_EQ(codes, c.codes) << c.valeur;
  }
}

// ---- Characters of values ------------------------------------------------------

struct CasJeu {
  const char* jeu;
  // Raw bytes in the page's charset, not necessarily valid UTF-8.
  std::string octets;
  // Escapes have six hexadecimal digits, the most CSS allows, so a following letter or digit can
  // never be taken as part of the code.
  std::string stocke;
};

TEST(EchapperCaracteresPage, CodePointsComeFromThePagesCharset) {
  const CasJeu cas[] = {
      {"gb2312", "\xCB\xCE\xCC\xE5", "\\005b8b\\004f53"},  // GB2312 read as GBK
      {"GB2312", "\"\xCB\xCE \xCC\xE5\",arial", "\"\\005b8b  \\004f53\",arial"},
      {"utf-8", "\xE5\xAE\x8B\xE4\xBD\x93", "\\005b8b\\004f53"},
      {"iso-8859-1", "caf\xE9", "caf\\0000e9"},
      {"iso-8859-1", "\x93x\x94", "\\00201cx\\00201d"},  // read as windows-1252
      {"windows-1252", "\x80", "\\0020ac"},
      {"shift_jis", "\x83\x5C", "\\0030bd"},  // a trail byte that looks like a backslash
      {"", "caf\xC3\xA9", "caf\\0000e9"},       // undeclared, valid UTF-8
      {"", "caf\xE9", "caf\\0000e9"},           // undeclared, else windows-1252
      {"x-unknown", "caf\xE9", "caf\\0000e9"},
      {"gb2312", "arial", "arial"},
  };
  for (const CasJeu& c : cas) {
    SCOPED_TRACE(std::string(c.jeu) + " " + c.octets);
    // CSS swallows one blank after an escape, so a real blank there is stored as two. This is why
    // the quoted name has a double blank between its two escapes.
    EXPECT_EQ(echapper_caracteres_page(c.octets, c.jeu), c.stocke);
  }
}

TEST(NormaliserPolice, ReadsTheCharsetBeforeFoldingCase) {
  // Shift_JIS "ソ" ends in 0x5C; a lower-case fold or split before reading
  // the charset would break the character.
  EXPECT_EQ(normaliser_police("\x83\x5C, Arial", "serif", "shift_jis"), "\\0030bd,arial");
  EXPECT_EQ(normaliser_police("\xCB\xCE\xCC\xE5", "serif", "gb2312"), "\\005b8b\\004f53");
}

// The reverse of the escaping step, for display. It must also accept escapes with fewer than six
// digits, where the blank matters: in "\3c b" it keeps the b, itself a hexadecimal digit, out of
// the code.
TEST(TexteValeurCss, ShowsTheCharactersOfEscapesAndBytes) {
  const struct {
    std::string valeur;
    QString montre;
  } cas[] = {
      {"\\005b8b\\004f53", QString::fromUtf8("\xE5\xAE\x8B\xE4\xBD\x93")},
      {"\"\\005b8b  \\004f53\",arial", QString::fromUtf8("\"\xE5\xAE\x8B \xE4\xBD\x93\",arial")},
      {"\\005b8b \\004f53", QString::fromUtf8("\xE5\xAE\x8B\xE4\xBD\x93")},  // one blank eaten
      {"\\3c b\\3e", QStringLiteral("<b>")},       // short escape, its blank eaten
      {"a\\;b", QStringLiteral("a;b")},            // an escaped character
      {"caf\xC3\xA9", QString::fromUtf8("caf\xC3\xA9")},  // raw UTF-8
      {"caf\xE9", QString::fromUtf8("caf\xC3\xA9")},      // raw windows-1252
      {"\\0", QString(QChar(0xFFFD))},
      {"\\110000", QString(QChar(0xFFFD))},
      {"a\\", QStringLiteral("a\\")},
      {"arial", QStringLiteral("arial")},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.valeur);
    // Code 0 and codes above 10FFFF are not valid characters and show as U+FFFD, while a lone
    // backslash at the end is kept. Raw bytes are tried as UTF-8 first, then as windows-1252.
    EXPECT_EQ(texte_valeur_css(c.valeur), c.montre);
  }
}

TEST(ValeurCssSaisie, TypedCharactersComeBackAsTheStoredForm) {
  // The literal is cut before "buchet" because b is a hexadecimal digit and would otherwise extend
  // the \xA9 escape.
  const QString tape =
      QString::fromUtf8("\xE5\xAE\x8B\xE4\xBD\x93,tr\xC3\xA9" "buchet,\xF0\x9F\x98\x80,\xEF\xBC\xAD\xEF\xBC\xB3 p");
  const std::string stocke = valeur_css_saisie(tape);
  // A character outside the basic plane takes two UTF-16 units in the QString but must give one
  // escape, 01f600. The blank before p is doubled because it follows an escape.
  EXPECT_EQ(stocke, "\\005b8b\\004f53,tr\\0000e9buchet,\\01f600,\\00ff2d\\00ff33  p");
  EXPECT_EQ(texte_valeur_css(stocke), tape);
  // What a page gave and what the user types for the same characters match.
  EXPECT_EQ(valeur_css_saisie(QString::fromUtf8("\xE5\xAE\x8B\xE4\xBD\x93")),
            echapper_caracteres_page("\xCB\xCE\xCC\xE5", "gb2312"));
}

// ---- Sizes -----------------------------------------------------------------

TEST(TailleFontEnPoints, HtmlSizesAbsoluteAndRelative) {
  // Signed sizes count from 3: -2 gives size 1 or 7pt, and +4 gives size 7 or 35pt. Results
  // outside 1..7 are not clamped; -3, 8 and +5 all give the 12pt default.
  const CasCouleur cas[] = {
      {"1", "7pt"},   {"-2", "7pt"},   {"2", "9pt"},   {"-1", "9pt"}, {"3", "12pt"},
      {"0", "12pt"},  {"+0", "12pt"},  {"-0", "12pt"}, {"4", "15pt"}, {"+1", "15pt"},
      {"5", "20pt"},  {" 5 ", "20pt"}, {"+2", "20pt"}, {"6", "25pt"}, {"+3", "25pt"},
      {"7", "35pt"},  {"+4", "35pt"},  {"-3", "12pt"}, {"8", "12pt"}, {"", "12pt"},
      {"+5", "12pt"}, {"x", "12pt"},
  };
  for (const auto& c : cas) EXPECT_EQ(taille_font_en_points(c.valeur), c.attendu) << c.valeur;
}

// The part after a slash becomes a separate line-height declaration with its blanks kept. A number
// without a unit, a negative size and the word larger all give 12pt.
TEST(NormaliserTaillePolice, SizesExtraDeclarationAndRelativeFlag) {
  struct Cas {
    const char* valeur;
    const char* taille;
    const char* extra;
    bool relative;
  };
  const Cas cas[] = {
      {"14px/18px", "14px", "line-height:18px;", false},
      {"14px/ 1.2 ", "14px", "line-height: 1.2 ;", false},
      {"80%", "80%", "", true},
      {"1.2.3em", "1.2.3em", "", true},
      {"inherit", "12pt", "", false},
      {"x-small", "x-small", "", false},
      {" X-Large ", "x-large", "", false},
      {"bolder", "bolder", "", false},
      {"12 PT", "12pt", "", false},
      {"1.5EM", "1.5em", "", true},
      {"14", "12pt", "", false},
      {"-2px", "12pt", "", false},
      {"larger", "12pt", "", false},
      {"abcem", "12pt", "", true},  // relative unit met, number invalid: flag still set
      {"10pc", "10pc", "", false},
      {"", "12pt", "", false},
  };
  for (const auto& c : cas) {
    // Cleared for each row so that a flag set by an earlier relative size cannot satisfy a later
    // check.
    etat_valeurs_css().unite_relative_vue = false;
    const auto r = normaliser_taille_police(etat_valeurs_css(), c.valeur);
    EXPECT_EQ(r.texte_a, c.taille) << c.valeur;
    EXPECT_EQ(r.texte_b, c.extra) << c.valeur;
    EXPECT_EQ(etat_valeurs_css().unite_relative_vue, c.relative) << c.valeur;
  }
}

// Percentages become em by dividing by 100, so 62.5% gives 0.625 em. A number without a unit is
// not kept: 14 gives the default 12 pt. The keywords use the same point scale as HTML sizes 1 to
// 7.
TEST(DecouperTaille, KeywordsUnitsPercentAndDefault) {
  struct Cas {
    const char* taille;
    const char* nombre;
    const char* unite;
  };
  const Cas cas[] = {
      {"xx-small", "7", "pt"},  {"x-small", "9", "pt"}, {"small", "12", "pt"},
      {"medium", "15", "pt"},   {"large", "20", "pt"},  {"x-large", "25", "pt"},
      {"xx-large", "35", "pt"}, {"bolder", "12", "pt"}, {"lighter", "12", "pt"},
      {"1.2em", "1.2", "em"},   {"12pt", "12", "pt"},   {"14 px", "14", "px"},
      {"100%", "1", "em"},      {"80%", "0.8", "em"},   {"62.5%", "0.625", "em"},
      {"14", "12", "pt"},       {"", "12", "pt"},       {"em", "12", "pt"},
      {"1.2.3%", "12", "pt"},  // unreadable percentage: the size default
  };
  for (const auto& c : cas)
    EXPECT_EQ(decouper_taille(c.taille), (fiche_deux_textes{c.nombre, c.unite})) << c.taille;
}

TEST(DecouperTaille, UnitOrderIsTheListsNotTheValues) {
  // "em" comes first in the unit list, so it wins wherever it stands.
  EXPECT_EQ(decouper_taille("3pxem"), (fiche_deux_textes{"3px", "em"}));
  // A unit found only at the first character does not count.
  EXPECT_EQ(decouper_taille("em2px"), (fiche_deux_textes{"em2", "px"}));
}

// Here the leftmost marker wins, unlike decouper_taille, which follows its list order. The first
// field is the zero-based position of the marker: 3 in "1.5EM". The marker is reported in lower
// case, and a default record means none was found.
TEST(TrouverUniteRelative, FirstOfPercentOrEm) {
  EXPECT_EQ(trouver_unite_relative("12px"), fiche_position_texte{});
  EXPECT_EQ(trouver_unite_relative("1.5EM"), (fiche_position_texte{3, 0, "em"}));
  EXPECT_EQ(trouver_unite_relative("80%"), (fiche_position_texte{2, 0, "%"}));
  EXPECT_EQ(trouver_unite_relative("80% em"), (fiche_position_texte{2, 0, "%"}));
  EXPECT_EQ(trouver_unite_relative("2em%"), (fiche_position_texte{1, 0, "em"}));
}

TEST(MemesTailles, ComparesSplitForms) {
  EXPECT_TRUE(memes_tailles("80%", "0.8em"));
  // The numbers are compared as text after splitting, so 0.8 and 0.80 differ although their values
  // are equal.
  EXPECT_FALSE(memes_tailles("0.8em", "0.80em"));
  EXPECT_TRUE(memes_tailles("small", "12pt"));
  // 14 has no unit and splits into the default 12 pt, which is why the two match.
  EXPECT_TRUE(memes_tailles("14", "12pt"));
  EXPECT_FALSE(memes_tailles("12pt", "12px"));
}

// ---- Numbers ---------------------------------------------------------------

TEST(NombresCss, ReadDigitsWithOnePoint) {
  EXPECT_EQ(lire_nombre_css("1.5"), 1.5);
  EXPECT_EQ(lire_nombre_css(".5"), 0.5);
  EXPECT_EQ(lire_nombre_css("12"), 12.0);
  EXPECT_EQ(lire_nombre_css("1."), 1.0);
  // At least one digit is required, and signs, blanks, exponents and a decimal comma are refused.
  // Callers therefore have to trim first.
  for (const char* refuse : {"", ".", "1.2.3", "-1", "1,5", "1e3", "inf", " 1", "1 "})
    EXPECT_FALSE(lire_nombre_css(refuse).has_value()) << refuse;
}

// Fifteen digits hide binary rounding: 0.1 + 0.2 is stored as slightly more than 0.3 but is
// written 0.3. Trailing zeros are dropped, negative zero loses its sign, and 1e20 is written out
// in full.
TEST(NombresCss, WriteFifteenSignificantDigitsNoExponent) {
  struct Cas {
    double valeur;
    const char* texte;
  };
  const Cas cas[] = {
      {0.8, "0.8"},
      {150.0, "150"},
      {1.2 / 0.8, "1.5"},
      {2.0 / 3.0, "0.666666666666667"},
      {0.0, "0"},
      {-0.0, "0"},
      {1.0, "1"},
      {0.625, "0.625"},
      {12.5, "12.5"},
      {0.001, "0.001"},
      {-1.25, "-1.25"},
      {1e20, "100000000000000000000"},
      {123456789.123456789, "123456789.123457"},
      {0.1 + 0.2, "0.3"},
  };
  for (const auto& c : cas) EXPECT_EQ(ecrire_nombre_css(c.valeur), c.texte) << c.valeur;
}

// A numeric locale whose decimal separator is a comma.
struct VirguleDecimale : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return ' '; }
  // Groups of three digits, so a stream using this locale would write 1234567.5 as "1 234 567,5".
  std::string do_grouping() const override { return "\3"; }
};

TEST(NombresCss, PointWhateverTheLocale) {
  // Copied into a string because a later setlocale call may overwrite the text that the returned
  // pointer designates.
  const std::string c_avant = std::setlocale(LC_ALL, nullptr);
  // The C++ and C locales are set separately, since streams follow the first and functions such as
  // strtod the second. The new locale owns the facet and deletes it, so the bare new needs no
  // delete.
  const std::locale avant =
      std::locale::global(std::locale(std::locale::classic(), new VirguleDecimale));
  // A French locale where one is installed; the C++ facet above otherwise.
  for (const char* nom : {"fr_FR.UTF-8", "fr_FR.utf8", "fr_FR", "de_DE.UTF-8"})
    if (std::setlocale(LC_ALL, nom)) break;

  EXPECT_EQ(ecrire_nombre_css(2.0 / 3.0), "0.666666666666667");
  EXPECT_EQ(ecrire_nombre_css(1234567.5), "1234567.5");
  EXPECT_EQ(lire_nombre_css("1.5"), 1.5);
  EXPECT_EQ(decouper_taille("62.5%"), (fiche_deux_textes{"0.625", "em"}));
  EXPECT_TRUE(memes_tailles("80%", "0.8em"));
  EXPECT_EQ(ecrire_nombre_css(1.2 / 0.8).find(','), std::string::npos);

  // Both locales are global to the process and must be put back for later tests. The checks above
  // use EXPECT, which does not leave the function, so a failed one still reaches this point.
  std::setlocale(LC_ALL, c_avant.c_str());
  std::locale::global(avant);
}

}  // namespace
}  // namespace cassora
