/*
 * Checks how the value "05" is loaded, replaced by defaults and saved: seven fields, then thirteen
 * window records, each closed by "__". Tests of loading put a raw text in the fixture's folder,
 * load it, then look at the shared preferences, the interface language and the window table.
 * lire_preferences reports whether the value loaded; charger_preferences also falls back to the
 * defaults and writes them when it did not. Saving takes shown windows from registered callbacks
 * and the other records from the texts retained by the load, so a load has to come first.
 */
#include "app/core/preferences.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QDir>

#include "app/core/fiches_fenetres.h"
#include "app/core/registre.h"
#include "reglages_temporaires.h"

namespace cassora {
namespace {

// The value the defaults write in English: seven fields, then the thirteen
// default records in index order, every field followed by "__".
const QString valeur_defaut = QStringLiteral(
    "#EEEDF3__#FCFDA6__1__1__1__5000__1033__"
    "s1*11220*15480*-60*-60*0*0*1*0*0*0__"
    "s2*6525*3735*0*3690*3*0*0*3930*1850*0__"
    "s3*6870*11925*-60*-345*0*0*1*0*0*0__"
    "s6*10110*15405*-60*-345*0*0*1*0*0*0__"
    "s4*3480*7306*8054*435*1*1*0*3200*6660*0__"
    "s5*3480*8054*0*435*1*0*0*2855*5820*0__"
    "s7*2430*3045*6705*3450*0*0*0*0*0*0__"
    "s8*5000*6000*4785*4890*0*0*0*0*0*0__"
    "s10*3320*5555*5175*4575*0*0*0*0*0*0__"
    "s9*2175*1575*3965*4025*0*0*0*0*0*0__"
    "s11*4215*6150*5480*3375*0*0*0*0*0*0__"
    "s12*5745*6330*5610*3570*0*0*0*0*0*0__"
    "s13*1425*3330*2535*3555*0*0*0*0*0*0__");

// Replaces every occurrence of `avant`, so the pattern has to be long enough to hit one place
// only. The EXPECT catches a pattern that no longer matches the defaults: the text would come back
// unchanged and a case meant to fail would quietly test the valid value.
QString remplacer(QString texte, const char* avant, const char* apres) {
  const QString a = QString::fromUtf8(avant);
  EXPECT_TRUE(texte.contains(a)) << avant;
  return texte.replace(a, QString::fromUtf8(apres));
}

// The defaults' value with the fields of the preferences replaced.
QString valeur_avec_champs(const char* champs) {
  // The records start at the first "s1*"; the star keeps "s11*" and its neighbours from matching.
  // `champs` must therefore end with its own "__", or its last field would run into the first
  // record.
  return QString::fromUtf8(champs) + valeur_defaut.mid(valeur_defaut.indexOf(u"s1*"));
}

// Returns a reference into the shared table, not a copy: a later load, save or reset shows through
// it. A test that compares before and after has to copy the record first.
const fiche_fenetre& fiche(int index) { return etat_fenetres().tableau_fenetres[index]; }

// ---- Start-up: the settings folder and the first value -------------------

using ChargerPreferences = ReglagesTemporaires;

// The fixture's folder is empty, so there is no "05" to load and the defaults are both applied and
// written. In a record the height comes before the width, which is why 15480, the second number of
// s1, is `largeur`.
TEST_F(ChargerPreferences, FirstStartWritesTheDefaults) {
  charger_preferences();
  EXPECT_EQ(lire_brut(QStringLiteral("05")), valeur_defaut);
  EXPECT_EQ(preferences().limite_balises_texte, 5000);
  EXPECT_EQ(langue_interface, langue_anglais);
  EXPECT_EQ(fiche(index_fenetre::menu_general).nom_fenetre, QStringLiteral("menu_général"));
  EXPECT_EQ(fiche(index_fenetre::menu_general).largeur, 15480);
  EXPECT_EQ(fiche(index_fenetre::menu_general).agrandie, 1);
  // The defaults then load as they were written.
  EXPECT_TRUE(lire_preferences());
}

TEST_F(ChargerPreferences, WithoutTheFolderDefaultsApplyAndNothingIsCreated) {
  ASSERT_TRUE(QDir(dossier()).removeRecursively());
  // A colour unlike the default, so the check below proves that the defaults were applied again
  // and not merely left in place.
  preferences().couleur_survol = QStringLiteral("#000000");
  charger_preferences();
  EXPECT_EQ(langue_interface, langue_anglais);
  EXPECT_EQ(preferences().couleur_survol, QStringLiteral("#FCFDA6"));
  EXPECT_EQ(fiche(index_fenetre::changer_nom_style).largeur, 3330);
  // Neither the failed load nor this save may create the folder again; the listing includes hidden
  // entries so that a stray temporary file would show too.
  sauver_preferences();
  EXPECT_TRUE(QDir(racine_.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

// The damage is in the last record, after the language field has been read. French (1036)
// therefore survives, while the valid colour #123456 is dropped with the rest and the default
// #FCFDA6 returns.
TEST_F(ChargerPreferences, FailedLoadWritesTheDefaultsKeepingTheLanguageRead) {
  ecrire_brut(QStringLiteral("05"),
              remplacer(remplacer(valeur_defaut, "__1033__", "__1036__"), "#FCFDA6", "#123456")
                  .replace(QStringLiteral("s13*"), QStringLiteral("s14*")));
  // Zero is a valid limit but not the default, so finding 5000 afterwards shows that the field was
  // reset.
  preferences().limite_balises_texte = 0;
  charger_preferences();
  EXPECT_EQ(langue_interface, langue_francais);
  EXPECT_EQ(preferences().couleur_survol, QStringLiteral("#FCFDA6"));
  EXPECT_EQ(preferences().limite_balises_texte, 5000);
  EXPECT_EQ(lire_brut(QStringLiteral("05")), remplacer(valeur_defaut, "__1033__", "__1036__"));
  EXPECT_EQ(fiche(index_fenetre::changer_nom_style).nom_fenetre,
            QStringLiteral("changer_nom_style"));
}

// The sixth field, "05000", stops the load before the seventh is reached, so 1036 is never
// applied. Italian stays in force and the defaults are written with its identifier, 1040.
TEST_F(ChargerPreferences, LoadFailingBeforeTheLanguageKeepsTheLanguageInForce) {
  ecrire_brut(QStringLiteral("05"), QStringLiteral("#EEEDF3__#FCFDA6__1__1__1__05000__1036__"));
  langue_interface = langue_italien;
  charger_preferences();
  EXPECT_EQ(langue_interface, langue_italien);
  EXPECT_TRUE(lire_brut(QStringLiteral("05"))
                  .startsWith(QStringLiteral("#EEEDF3__#FCFDA6__1__1__1__5000__1040__s1*")));
}

// ---- The load rules, one table ------------------------------------------

struct CasChargement {
  // Also the suffix of the generated test's name, so it must be unique and hold only letters,
  // digits or underscores, as GoogleTest requires.
  const char* nom;
  // The whole text of "05", usually the defaults with one change. In a record the fifth and sixth
  // numbers are the dock state (0 floating, 1 top, 3 left) and the slot. The slots used in a band
  // must run from 0 without gap or repeat: by default s5 and s4 hold top slots 0 and 1, so adding
  // s2 at slot 2 loads, while moving s4 to slot 2 leaves 0 and 2 and fails.
  QString valeur;
  // Whether the complete value must load; one bad record rejects all of it. Limits are tested on
  // both sides: 12400 loads as the main window's width and 12399 does not, -32768 loads as a
  // position and 32768 does not.
  bool charge;
};

// GoogleTest prints parameters through this operator; the case name is far easier to read in a
// failure than the full value.
std::ostream& operator<<(std::ostream& os, const CasChargement& c) { return os << c.nom; }

// Each case is a separate test with a fresh folder and reset state, so nothing loaded by one case
// can help or hinder the next.
class RegleChargement : public ReglagesTemporaires,
                        public ::testing::WithParamInterface<CasChargement> {};

TEST_P(RegleChargement, LoadsOrFailsAsAWhole) {
  ecrire_brut(QStringLiteral("05"), GetParam().valeur);
  // The plain load comes first because charger_preferences overwrites a value it could not load,
  // which would hide the result being tested.
  EXPECT_EQ(lire_preferences(), GetParam().charge);
  // A failed load is followed by the defaults, written back.
  charger_preferences();
  if (!GetParam().charge) {
    // Equality with the English defaults holds because each rejected case either keeps 1033 or
    // fails while English, set by the fixture, is in force. A failing case with another language
    // would need its own expected text.
    EXPECT_EQ(lire_brut(QStringLiteral("05")), valeur_defaut);
  }
}

// Reverses the records and leaves the seven fields in front. SkipEmptyParts drops the empty piece
// after the last "__"; join only puts separators between records, so the final "__" is added by
// hand. Without it the value would fail for its missing terminator, not for the order.
QString inverser_fiches(const QString& valeur) {
  const auto debut = valeur.indexOf(u"s1*");
  QStringList fiches = valeur.mid(debut).split(QStringLiteral("__"), Qt::SkipEmptyParts);
  std::reverse(fiches.begin(), fiches.end());
  return valeur.left(debut) + fiches.join(QStringLiteral("__")) + QStringLiteral("__");
}

// clang-format off
const CasChargement cas_chargement[] = {
    {"Defaults", valeur_defaut, true},
    {"EmptyValue", QString(), false},
    {"RecordsInAnyOrder", inverser_fiches(valeur_defaut), true},
    {"TextAfterTheThirteenthRecordIgnored", valeur_defaut + QStringLiteral("s1*1*2__junk"), true},
    {"MissingLastTerminator", valeur_defaut.chopped(2), false},
    {"LimitZeroMeansNone", remplacer(valeur_defaut, "__5000__", "__0__"), true},
    {"LimitTenThousand", remplacer(valeur_defaut, "__5000__", "__10000__"), true},
    {"LimitWithLeadingZero", remplacer(valeur_defaut, "__5000__", "__05000__"), false},
    {"LimitWithSpace", remplacer(valeur_defaut, "__5000__", "__5000 __"), false},
    {"LimitOffTheList", remplacer(valeur_defaut, "__5000__", "__1500__"), false},
    {"RecordWithTenFields", remplacer(valeur_defaut, "s7*2430*3045*6705*3450*0*0*0*0*0*0", "s7*2430*3045*6705*3450*0*0*0*0*0"), false},
    {"RecordWithTwelveFields", remplacer(valeur_defaut, "s7*2430*3045*6705*3450*0*0*0*0*0*0", "s7*2430*3045*6705*3450*0*0*0*0*0*0*0"), false},
    {"UnknownRecordName", remplacer(valeur_defaut, "s13*", "s14*"), false},
    {"RecordNameInAnotherCase", remplacer(valeur_defaut, "s13*", "S13*"), false},
    {"SameRecordTwice", remplacer(valeur_defaut, "s13*", "s12*"), false},
    {"LettersInANumber", remplacer(valeur_defaut, "s7*2430*", "s7*24a0*"), false},
    {"EmptyNumber", remplacer(valeur_defaut, "s7*2430*", "s7**"), false},
    {"PlusSignInANumber", remplacer(valeur_defaut, "s7*2430*", "s7*+2430*"), false},
    {"NumberBeyond16Bits", remplacer(valeur_defaut, "s7*2430*3045*6705*", "s7*2430*3045*32768*"), false},
    {"SmallestNumberLoads", remplacer(valeur_defaut, "s7*2430*3045*6705*", "s7*2430*3045*-32768*"), true},
    {"MainWindow12399Wide", remplacer(valeur_defaut, "s1*11220*15480*", "s1*11220*12399*"), false},
    {"MainWindow12400Wide", remplacer(valeur_defaut, "s1*11220*15480*", "s1*11220*12400*"), true},
    {"MainWindow10299High", remplacer(valeur_defaut, "s1*11220*", "s1*10299*"), false},
    {"DialogOfAnySizeLoads", remplacer(valeur_defaut, "s7*2430*3045*", "s7*0*1*"), true},
    {"NegativeWidth", remplacer(valeur_defaut, "s7*2430*3045*", "s7*2430*-1*"), false},
    {"DockedTopTooShort", remplacer(valeur_defaut, "s4*3480*", "s4*3479*"), false},
    {"FloatingShortLoads", remplacer(valeur_defaut, "s4*3480*7306*8054*435*1*1*", "s4*100*7306*8054*435*0*0*"), true},
    {"DockedLeftTooNarrow", remplacer(valeur_defaut, "s2*6525*3735*", "s2*6525*3734*"), false},
    {"SiteWindowDockedTopTooShort", remplacer(valeur_defaut, "s6*10110*15405*-60*-345*0*", "s6*3000*15405*-60*-345*1*"), false},
    {"NegativeSavedSize", remplacer(valeur_defaut, "*3930*1850*0__", "*-1*1850*0__"), false},
    {"RolledUpWhileDocked", remplacer(valeur_defaut, "*3930*1850*0__", "*3930*1850*1__"), false},
    {"RolledUpWhileFloating", remplacer(valeur_defaut, "s2*6525*3735*0*3690*3*0*0*3930*1850*0", "s2*6525*3735*0*3690*0*0*0*3930*1850*1"), true},
    {"LoneLeftWindowAtSlot1", remplacer(valeur_defaut, "s2*6525*3735*0*3690*3*0*", "s2*6525*3735*0*3690*3*1*"), false},
    {"ThreeWindowsInTheTopBand", remplacer(valeur_defaut, "s2*6525*3735*0*3690*3*0*", "s2*6525*3735*0*3690*1*2*"), true},
    {"TopBandSlots0And2", remplacer(valeur_defaut, "s4*3480*7306*8054*435*1*1*", "s4*3480*7306*8054*435*1*2*"), false},
    {"TwoWindowsInOneSlot", remplacer(valeur_defaut, "s4*3480*7306*8054*435*1*1*", "s4*3480*7306*8054*435*1*0*"), false},
    {"FloatingSlotAbove2", remplacer(valeur_defaut, "s2*6525*3735*0*3690*3*0*", "s2*6525*3735*0*3690*0*3*"), false},
    {"DialogSlotIsNotChecked", remplacer(valeur_defaut, "s7*2430*3045*6705*3450*0*0*", "s7*2430*3045*6705*3450*1*9*"), true},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Preferences, RegleChargement, ::testing::ValuesIn(cas_chargement),
                         [](const auto& info) { return std::string(info.param.nom); });

// ---- Fields 1 to 7 --------------------------------------------------------

using ChampsPreferences = ReglagesTemporaires;

// A bad colour is replaced by its default and the load still succeeds, unlike a bad limit or
// record, which rejects the whole value.
TEST_F(ChampsPreferences, ColoursAreCheckedNotFailed) {
  struct Cas {
    const char* champ;
    const char* attendu;
  };
  // Order matters: "#abcdef" is loaded just before the malformed colours, so these prove that the
  // fallback is the default and not the colour held from the previous load.
  const Cas cas[] = {
      {"EEEDF3", "#EEEDF3"},   // no "#": the default, which is that same colour
      {"#abcdef", "#abcdef"},  // lower case held as it is
      {"#GGGGGG", "#EEEDF3"}, {"#ABCDE", "#EEEDF3"}, {"", "#EEEDF3"},
  };
  for (const auto& c : cas) {
    // With an empty `champ` the value begins with "__": the first field is empty but still
    // counted, so the following fields keep their places.
    ecrire_brut(QStringLiteral("05"), remplacer(valeur_defaut, "#EEEDF3", c.champ));
    EXPECT_TRUE(lire_preferences()) << c.champ;
    EXPECT_EQ(preferences().couleur_fond_inspecteur, QString::fromUtf8(c.attendu)) << c.champ;
  }
}

TEST_F(ChampsPreferences, OnlyTheExactTextZeroTurnsAFlagOff) {
  ecrire_brut(QStringLiteral("05"), valeur_avec_champs("#EEEDF3__#FCFDA6__0__0__0__5000__1033__"));
  ASSERT_TRUE(lire_preferences());
  EXPECT_FALSE(preferences().lien_badge_autorise);
  EXPECT_FALSE(preferences().valeur_reservee);
  EXPECT_FALSE(preferences().convertir_xhtml_defaut);
  // Here the three flags are an empty text, " 0" with a leading space, and "00". None is exactly
  // "0", so all three turn on again after the load above turned them off.
  ecrire_brut(QStringLiteral("05"), valeur_avec_champs("#EEEDF3__#FCFDA6____ 0__00__5000__1033__"));
  ASSERT_TRUE(lire_preferences());
  EXPECT_TRUE(preferences().lien_badge_autorise);
  EXPECT_TRUE(preferences().valeur_reservee);
  EXPECT_TRUE(preferences().convertir_xhtml_defaut);
  // Written back as "1" and "0".
  preferences().valeur_reservee = false;
  // With only the middle flag cleared, the fields must read 1, 0, 1; the odd texts " 0" and "00"
  // are not carried over as the retained record texts are.
  sauver_preferences();
  EXPECT_TRUE(lire_brut(QStringLiteral("05"))
                  .startsWith(QStringLiteral("#EEEDF3__#FCFDA6__1__0__1__5000__1033__")));
}

// An identifier outside the five known ones, such as 2057 or an empty field, loads as English and
// is written back as 1033, so the original text of that field is not kept.
TEST_F(ChampsPreferences, LanguageIdentifiers) {
  struct Cas {
    const char* identifiant;
    std::int16_t langue;
    const char* ecrit;
  };
  const Cas cas[] = {
      {"1036", langue_francais, "1036"}, {"1033", langue_anglais, "1033"},
      {"1031", langue_allemand, "1031"}, {"1040", langue_italien, "1040"},
      {"1034", langue_espagnol, "1034"}, {"2057", langue_anglais, "1033"},
      {"", langue_anglais, "1033"},
  };
  for (const auto& c : cas) {
    // French is set again before each load, so the cases expecting English show that an unknown
    // identifier changes the language instead of leaving the current one.
    langue_interface = langue_francais;
    ecrire_brut(
        QStringLiteral("05"),
        remplacer(valeur_defaut, "__1033__", (std::string("__") + c.identifiant + "__").c_str()));
    ASSERT_TRUE(lire_preferences()) << c.identifiant;
    EXPECT_EQ(langue_interface, c.langue) << c.identifiant;
    sauver_preferences();
    // The trailing "s" is the start of the first record, which pins the identifier to the seventh
    // field.
    EXPECT_TRUE(lire_brut(QStringLiteral("05"))
                    .contains(QStringLiteral("__5000__%1__s").arg(QString::fromUtf8(c.ecrit))))
        << c.identifiant;
  }
}

// ---- Records as held and as written back ---------------------------------

using FichesChargees = ReglagesTemporaires;

// The table and the retained text differ on purpose. s7 is a dialog, so its dock state 1, slot 2,
// maximised 1, saved height 7 and rolled-up 1 are held as 0, yet the save writes the record
// exactly as it was read.
TEST_F(FichesChargees, UnusedFieldsAreClearedButWrittenBackAsRead) {
  const QString valeur =
      remplacer(remplacer(valeur_defaut, "s7*2430*3045*6705*3450*0*0*0*0*0*0",
                          "s7*2430*3045*6705*3450*1*2*1*7*8*1"),
                "s3*6870*11925*-60*-345*0*0*1*", "s3*6870*11925*-60*-345*0*0*5*");
  ecrire_brut(QStringLiteral("05"), valeur);
  ASSERT_TRUE(lire_preferences());
  const auto& picolor = fiche(index_fenetre::picolor);
  EXPECT_EQ(picolor.etat_ancrage, 0);
  EXPECT_EQ(picolor.position_bande, 0);
  EXPECT_EQ(picolor.agrandie, 0);
  EXPECT_EQ(picolor.hauteur_memorisee, 0);
  EXPECT_EQ(picolor.enroulee, 0);
  EXPECT_EQ(fiche(index_fenetre::browserflottant).agrandie, 0);  // only 1 counts
  // The main window's own 1 is still held, so the zero for browserflottant comes from its value 5,
  // not from clearing the flag everywhere.
  EXPECT_EQ(fiche(index_fenetre::menu_general).agrandie, 1);
  EXPECT_EQ(fiche(index_fenetre::editionflottant).largeur_memorisee, 1850);  // dockable: kept
  sauver_preferences();                                                      // no window is shown
  EXPECT_EQ(lire_brut(QStringLiteral("05")), valeur);
}

// The limit applies to the table only: for s7, a left of -5000 and a top of -1001 are both held as
// -1000. The s13 record is exempt and keeps -5000.
TEST_F(FichesChargees, PositionsBelowMinus1000AreHeldAtMinus1000ButTheRenameDialogs) {
  const QString valeur =
      remplacer(remplacer(valeur_defaut, "s7*2430*3045*6705*3450*", "s7*2430*3045*-5000*-1001*"),
                "s13*1425*3330*2535*3555*", "s13*1425*3330*-5000*-5000*");
  ecrire_brut(QStringLiteral("05"), valeur);
  ASSERT_TRUE(lire_preferences());
  EXPECT_EQ(fiche(index_fenetre::picolor).gauche, -1000);
  EXPECT_EQ(fiche(index_fenetre::picolor).haut, -1000);
  EXPECT_EQ(fiche(index_fenetre::changer_nom_style).gauche, -5000);
  EXPECT_EQ(fiche(index_fenetre::changer_nom_style).haut, -5000);
  // No window is registered, so the save copies the retained texts; writing from the table would
  // turn -5000 into -1000 in the file.
  sauver_preferences();
  EXPECT_EQ(lire_brut(QStringLiteral("05")), valeur);
}

// ---- Saving with live windows --------------------------------------------

// Registers fake windows and forgets them at the end of the test.
class SauverPreferences : public ReglagesTemporaires {
 protected:
  // Windows are withdrawn by token before the base class resets the state. This override replaces
  // the base one, so the explicit call is needed; without it XDG_CONFIG_HOME would keep pointing
  // at this test's folder.
  void TearDown() override {
    for (const int j : jetons_) retirer_fenetre_vivante(j);
    ReglagesTemporaires::TearDown();
  }
  // The callback holds its own copy of `p` and returns it at each call. Flags such as `minimisee`
  // must be set before registering; a later change to the caller's variable has no effect.
  void fenetre(const char* nom, PlacementVivante p) {
    jetons_.push_back(inscrire_fenetre_vivante(QString::fromUtf8(nom), [p] { return p; }));
  }
  // Takes left, top, width, height, whereas a record stores height, width, left, top: visible(15,
  // 30, 45, 60) for s7 is written as s7*60*45*15*30.
  static PlacementVivante visible(std::int32_t g, std::int32_t h, std::int32_t l, std::int32_t ht) {
    PlacementVivante p;
    p.visible = true;
    p.gauche = g;
    p.haut = h;
    p.largeur = l;
    p.hauteur = ht;
    return p;
  }
  // Tokens returned at registration, needed to withdraw each window in TearDown.
  std::vector<int> jetons_;
};

// Only shown, non-minimised windows supply a new record; these are written first and the retained
// texts follow in their former order. s7 precedes s12 although configuration was registered first,
// so registration order does not decide.
TEST_F(SauverPreferences, LiveWindowsComeFirstThenTheRetainedTexts) {
  charger_preferences();
  fenetre("configuration", visible(1500, 3000, 4500, 6000));
  fenetre("PICOLOR", visible(15, 30, 45, 60));  // compared in lower case
  PlacementVivante cachee = visible(1, 2, 3, 4);
  cachee.visible = false;
  fenetre("fusion", cachee);
  // 13000 by 11000 is above the main window's minimum of 12400 by 10300, so only the minimised
  // flag can explain why the old s1 text is kept.
  PlacementVivante reduite = visible(1, 2, 13000, 11000);
  reduite.minimisee = true;
  fenetre("menu_général", reduite);

  sauver_preferences();
  const QString attendu =
      QStringLiteral("#EEEDF3__#FCFDA6__1__1__1__5000__1033__") +
      QStringLiteral("s7*60*45*15*30*0*0*0*0*0*0__s12*6000*4500*1500*3000*0*0*0*0*0*0__") +
      QStringLiteral(
          "s1*11220*15480*-60*-60*0*0*1*0*0*0__"
          "s2*6525*3735*0*3690*3*0*0*3930*1850*0__"
          "s3*6870*11925*-60*-345*0*0*1*0*0*0__"
          "s6*10110*15405*-60*-345*0*0*1*0*0*0__"
          "s4*3480*7306*8054*435*1*1*0*3200*6660*0__"
          "s5*3480*8054*0*435*1*0*0*2855*5820*0__"
          "s8*5000*6000*4785*4890*0*0*0*0*0*0__"
          "s10*3320*5555*5175*4575*0*0*0*0*0*0__"
          "s9*2175*1575*3965*4025*0*0*0*0*0*0__"
          "s11*4215*6150*5480*3375*0*0*0*0*0*0__"
          "s13*1425*3330*2535*3555*0*0*0*0*0*0__");
  EXPECT_EQ(lire_brut(QStringLiteral("05")), attendu);
  EXPECT_EQ(fiche(index_fenetre::configuration).gauche, 1500);
  EXPECT_EQ(fiche(index_fenetre::configuration).largeur, 4500);
  // Putting the live records first leaves a loadable value, because records are accepted in any
  // order.
  EXPECT_TRUE(lire_preferences());
}

// Size, position and the maximised flag come from the window; dock state, slot and saved sizes
// come from the table. For s4 this gives 3600*7000*300*450 from the window, then 1*1 and 3200*6660
// unchanged from the defaults.
TEST_F(SauverPreferences, MaximisedStateAndDockFieldsOfTheRecord) {
  charger_preferences();
  PlacementVivante site = visible(0, 0, 20000, 12000);
  site.agrandie = true;
  fenetre("treeviewflottant", site);
  fenetre("listviewflottant", visible(300, 450, 7000, 3600));
  sauver_preferences();
  const QString valeur = lire_brut(QStringLiteral("05"));
  EXPECT_TRUE(valeur.contains(
      QStringLiteral("__s6*12000*20000*0*0*0*0*1*0*0*0__s4*3600*7000*300*450*1*1*0*3200*6660*0__")))
      << valeur.toStdString();
}

// A parked tool window is written, and kept in the table, at the Left and Top
// it had before parking: whether the window says it is parked or only stands
// at the park position, exact or as the move through pixels left it.
TEST_F(SauverPreferences, ParkedToolWindowKeepsItsPlaceFromBeforeParking) {
  charger_preferences();
  // Left and top pairs, one per tool window: 1234, 567 for editionflottant, 2222, 890 for
  // special_cassora and 3333, 4444 for listviewflottant. This must follow the load and precede the
  // save that reads it.
  etat_fenetres().positions_parquees = {1234, 567, 2222, 890, 3333, 4444, 0, 0};
  PlacementVivante parquee = visible(-10000, -10000, 3735, 6525);
  parquee.parquee = true;
  fenetre("editionflottant", parquee);
  // No flag here: -10005 is close enough to -10000 to count as parked.
  fenetre("special_cassora", visible(-10005, -10005, 3735, 6525));
  // Only the left is at the park position, while the top is 300. That is enough: both coordinates,
  // 3333 and 4444, are taken from the saved pair.
  fenetre("listviewflottant", visible(pixels_en_twips(twips_en_pixels(-10000)), 300, 3735, 6525));
  sauver_preferences();
  const QString valeur = lire_brut(QStringLiteral("05"));
  EXPECT_TRUE(valeur.contains(QStringLiteral("__s2*6525*3735*1234*567*3*0*0*3930*1850*0__")))
      << valeur.toStdString();
  EXPECT_TRUE(valeur.contains(QStringLiteral("__s5*6525*3735*2222*890*1*0*0*2855*5820*0__")))
      << valeur.toStdString();
  // The slice runs from width to top, the part of the record that parking affects.
  EXPECT_TRUE(valeur.contains(QStringLiteral("*3735*3333*4444*"))) << valeur.toStdString();
  EXPECT_EQ(fiche(index_fenetre::editionflottant).gauche, 1234);
  EXPECT_EQ(fiche(index_fenetre::editionflottant).haut, 567);
  ASSERT_TRUE(lire_preferences());
  EXPECT_EQ(fiche(index_fenetre::editionflottant).gauche, 1234);
  EXPECT_EQ(fiche(index_fenetre::editionflottant).haut, 567);
  EXPECT_EQ(fiche(index_fenetre::special_cassora).haut, 890);
  EXPECT_EQ(fiche(index_fenetre::listviewflottant).gauche, 3333);
  EXPECT_EQ(fiche(index_fenetre::listviewflottant).haut, 4444);
}

// A window near the park position but not at it is where the user put it.
TEST_F(SauverPreferences, WindowBesideTheParkPositionIsWrittenWhereItIs) {
  charger_preferences();
  // The saved pair is filled in so that a wrong match would show up as 1234*567. At -9900 the
  // window is 100 away from the park position and is not taken for parked.
  etat_fenetres().positions_parquees = {1234, 567, 0, 0, 0, 0, 0, 0};
  fenetre("editionflottant", visible(-9900, 300, 3735, 6525));
  sauver_preferences();
  EXPECT_TRUE(lire_brut(QStringLiteral("05")).contains(QStringLiteral("*3735*-9900*300*")));
}

// Stored numbers are 16-bit, and a value outside that range would make the next load fail. Height,
// width and left are cut to 32767 and the top to -32768, in the file and in the table alike.
TEST_F(SauverPreferences, HugePlacementsAreBoundedToTheStoredRange) {
  charger_preferences();
  fenetre("menu_général", visible(pixels_en_twips(7680), -pixels_en_twips(5000),
                                  pixels_en_twips(7680), pixels_en_twips(4320)));
  sauver_preferences();
  const QString valeur = lire_brut(QStringLiteral("05"));
  EXPECT_TRUE(valeur.contains(QStringLiteral("__s1*32767*32767*32767*-32768*0*0*0*0*0*0__")));
  EXPECT_EQ(fiche(index_fenetre::menu_general).largeur, 32767);
  EXPECT_EQ(fiche(index_fenetre::menu_general).haut, -32768);
  EXPECT_TRUE(lire_preferences());
}

// The folder holds a valid value but nothing has loaded it. If the save went ahead, the visible
// picolor would put s7*60*45*15*30 at the front of the file.
TEST_F(SauverPreferences, NothingIsWrittenBeforeTheFirstLoad) {
  ecrire_brut(QStringLiteral("05"), valeur_defaut);
  fenetre("picolor", visible(15, 30, 45, 60));
  sauver_preferences();
  EXPECT_EQ(lire_brut(QStringLiteral("05")), valeur_defaut);
}

TEST_F(SauverPreferences, DialogPlacementSurvivesARestart) {
  charger_preferences();
  fenetre("lientexte", visible(4500, 1500, 3000, 2000));
  sauver_preferences();
  // Stands for the restart: table, preferences and language return to their initial state while
  // the file stays, so the placement checked below can only come from the file.
  remettre_a_zero();
  charger_preferences();
  const auto& f = fiche(index_fenetre::lientexte);
  EXPECT_EQ(f.gauche, 4500);
  EXPECT_EQ(f.haut, 1500);
  EXPECT_EQ(f.largeur, 3000);
  EXPECT_EQ(f.hauteur, 2000);
}

// ---- The single store ----------------------------------------------------

using MemoriserFiche = ReglagesTemporaires;

// The name match is case-sensitive here, unlike that of live windows: "Picolor" and an unknown
// name are both ignored without touching the picolor record.
TEST_F(MemoriserFiche, StoresByExactWindowNameUnlessAPlacementIsUnderWay) {
  charger_preferences();
  // A copy, since fiche() returns a reference that would follow the very change being tested.
  const fiche_fenetre avant = fiche(index_fenetre::picolor);
  fiche_fenetre f = avant;
  f.gauche = 42;

  f.nom_fenetre = QStringLiteral("Picolor");
  memoriser_fiche_fenetre(f);
  EXPECT_EQ(fiche(index_fenetre::picolor), avant);

  f.nom_fenetre = QStringLiteral("inconnue");
  memoriser_fiche_fenetre(f);
  EXPECT_EQ(fiche(index_fenetre::picolor), avant);

  f.nom_fenetre = QStringLiteral("picolor");
  etat_fenetres().placement_en_cours = true;
  memoriser_fiche_fenetre(f);
  EXPECT_EQ(fiche(index_fenetre::picolor), avant);

  // The same record is offered again with only the flag changed, which shows that the flag alone
  // had blocked it.
  etat_fenetres().placement_en_cours = false;
  memoriser_fiche_fenetre(f);
  EXPECT_EQ(fiche(index_fenetre::picolor), f);
}

}  // namespace
}  // namespace cassora
