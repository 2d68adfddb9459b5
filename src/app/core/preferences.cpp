// Loading, defaulting and saving value "05" (see preferences.h).
//
// Helper verbs:
//   couper_*      take the next field off the remaining text
//   lire_*        convert one field, none when it is not valid
//   verifier_*    one rule of the load; false fails the whole load
#include "app/core/preferences.h"

#include <QStringList>
#include <array>
#include <optional>

#include "app/core/fiches_fenetres.h"
#include "app/core/registre.h"
#include "app/core/textes.h"

namespace cassora {

namespace {

constexpr QLatin1String fin_champ("__");
constexpr QStringView masque_complet = u"1111111111111";

// The allowed texts of the text-element limit, exact.
constexpr std::array<QStringView, 11> limites_permises = {u"0",    u"1000", u"2000", u"3000",
                                                          u"4000", u"5000", u"6000", u"7000",
                                                          u"8000", u"9000", u"10000"};

// Position of each window in the read mask (index -> mask position).
constexpr std::array<int, nombre_fiches> position_masque = {0, 1, 2, 5,  3,  4, 6,
                                                            7, 8, 9, 10, 11, 12};

// Where each dockable window's pre-park Left sits in positions_parquees (its
// Top follows).
int element_parque(int index) {
  switch (index) {
    case index_fenetre::editionflottant:
      return 0;
    case index_fenetre::special_cassora:
      return 2;
    case index_fenetre::listviewflottant:
      return 4;
    default:
      return -1;
  }
}

// The text before the next "__"; the remaining text continues after it.
std::optional<QString> couper_champ(QStringView& reste) {
  const auto fin = reste.indexOf(fin_champ);
  if (fin < 0) return std::nullopt;
  QString champ = reste.left(fin).toString();
  reste = reste.mid(fin + fin_champ.size());
  return champ;
}

bool est_couleur_valide(QStringView texte) {
  if (texte.size() != 7 || texte[0] != u'#') return false;
  for (qsizetype i = 1; i < 7; ++i) {
    const char16_t c = texte[i].unicode();
    const bool hexa =
        (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
    if (!hexa) return false;
  }
  return true;
}

// A plain decimal 16-bit integer: an optional "-" and digits, nothing else.
std::optional<std::int16_t> lire_nombre_16_bits(QStringView texte) {
  qsizetype i = 0;
  const bool negatif = !texte.isEmpty() && texte[0] == u'-';
  if (negatif) ++i;
  if (i == texte.size()) return std::nullopt;
  std::int32_t valeur = 0;
  for (; i < texte.size(); ++i) {
    const char16_t c = texte[i].unicode();
    if (c < u'0' || c > u'9') return std::nullopt;
    valeur = valeur * 10 + (c - u'0');
    if (valeur > 32768) return std::nullopt;
  }
  if (negatif) valeur = -valeur;
  if (valeur > 32767) return std::nullopt;
  return static_cast<std::int16_t>(valeur);
}

// A record text split at every "*": a text with k asterisks gives k+1 fields.
QStringList decouper_fiche_texte(const QString& texte) { return texte.split(u'*'); }

struct FicheLue {
  int index;
  fiche_fenetre fiche;
};

// Splits a record text, converts its ten numbers and finds its window
// (no other test).
std::optional<FicheLue> lire_fiche_texte(const QString& texte) {
  const QStringList champs = decouper_fiche_texte(texte);
  if (champs.size() != 11) return std::nullopt;
  std::array<std::int16_t, 10> n{};
  for (int i = 0; i < 10; ++i) {
    const auto nombre = lire_nombre_16_bits(champs[i + 1]);
    if (!nombre) return std::nullopt;
    n[i] = *nombre;
  }
  const int index = index_de_nom_fiche(champs[0]);
  if (index < 0) return std::nullopt;
  fiche_fenetre f;
  f.nom_fenetre = nom_fenetre_index(index);
  f.hauteur = n[0];
  f.largeur = n[1];
  f.gauche = n[2];
  f.haut = n[3];
  f.etat_ancrage = n[4];
  f.position_bande = n[5];
  f.agrandie = n[6];
  f.hauteur_memorisee = n[7];
  f.largeur_memorisee = n[8];
  f.enroulee = n[9];
  return FicheLue{index, f};
}

// Fills the textes_fiches row of a record just read: the text is rebuilt from
// the numbers, so a record returns to the settings as read.
void retenir_texte_fiche(const FicheLue& lue) {
  auto& ligne = etat_fenetres().textes_fiches[lue.index];
  ligne.nom_fiche = nom_fiche(lue.index);
  ligne.nom_fenetre = nom_fenetre_index(lue.index);
  ligne.texte = texte_de_fiche(ligne.nom_fiche, lue.fiche) + fin_champ;
}

struct CompteBandes {
  int haute = 0;   // dockable windows docked in the top band
  int gauche = 0;  // dockable windows docked in the left band
};

// Only a floating dockable window may be rolled up; counts the docked ones.
bool verifier_ancrage_fiche(const FicheLue& lue, CompteBandes& bandes) {
  if (!est_fenetre_ancrable(lue.index)) return true;
  const auto& f = lue.fiche;
  if (!(f.enroulee == 0 || (f.enroulee == 1 && f.etat_ancrage == 0))) return false;
  if (f.etat_ancrage == 1) ++bandes.haute;
  if (f.etat_ancrage == 3) ++bandes.gauche;
  return true;
}

bool verifier_dimensions_fiche(const FicheLue& lue) {
  const auto& f = lue.fiche;
  if (f.hauteur < 0 || f.largeur < 0) return false;
  if (lue.index == index_fenetre::menu_general && (f.hauteur < 10300 || f.largeur < 12400))
    return false;
  if (lue.index == index_fenetre::treeviewflottant || est_fenetre_ancrable(lue.index)) {
    if (f.etat_ancrage == 1 && f.hauteur < 3480) return false;
    if (f.etat_ancrage == 3 && f.largeur < 3735) return false;
    if (f.largeur_memorisee < 0 || f.hauteur_memorisee < 0) return false;
  }
  return true;
}

void marquer_fiche_lue(QString& masque, int index) { masque[position_masque[index]] = u'1'; }

// Clears the fields a kind of window does not use.
void normaliser_fiche(FicheLue& lue) {
  auto& f = lue.fiche;
  if (!est_fenetre_ancrable(lue.index)) {
    f.etat_ancrage = 0;
    f.position_bande = 0;
    f.largeur_memorisee = 0;
    f.hauteur_memorisee = 0;
    f.enroulee = 0;
  }
  const bool peut_etre_agrandie = lue.index == index_fenetre::menu_general ||
                                  lue.index == index_fenetre::treeviewflottant ||
                                  lue.index == index_fenetre::browserflottant;
  if (!peut_etre_agrandie || f.agrandie != 1) f.agrandie = 0;
}

void borner_position_fiche(fiche_fenetre& f) {
  if (f.gauche < -1000) f.gauche = -1000;
  if (f.haut < -1000) f.haut = -1000;
}

// Every record but the rename dialog's.
void borner_positions_fiches() {
  auto& tableau = etat_fenetres().tableau_fenetres;
  for (int i = 0; i < index_fenetre::changer_nom_style; ++i) borner_position_fiche(tableau[i]);
}

// The k dockable windows of a band occupy its slots 0 to k-1, one each.
bool verifier_bande(std::int16_t etat_bande) {
  const auto& tableau = etat_fenetres().tableau_fenetres;
  std::array<int, 3> par_position{};
  int k = 0;
  for (const int i : {index_fenetre::editionflottant, index_fenetre::listviewflottant,
                      index_fenetre::special_cassora}) {
    if (tableau[i].etat_ancrage != etat_bande) continue;
    const int position = tableau[i].position_bande;
    if (position < 0 || position > 2) return false;
    ++par_position[position];
    ++k;
  }
  for (int position = 0; position < 3; ++position)
    if (par_position[position] != (position < k ? 1 : 0)) return false;
  return true;
}
bool verifier_bande_haute() { return verifier_bande(1); }
bool verifier_bande_gauche() { return verifier_bande(3); }

QString drapeau(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

// Fields 1 to 7 of the value, each followed by "__".
QString champs_preferences() {
  const auto& p = preferences();
  QString valeur;
  for (const QString& champ :
       {p.couleur_fond_inspecteur, p.couleur_survol, drapeau(p.lien_badge_autorise),
        drapeau(p.valeur_reservee), drapeau(p.convertir_xhtml_defaut),
        QString::number(p.limite_balises_texte), identifiant_langue(langue_interface)}) {
    valeur += champ;
    valeur += fin_champ;
  }
  return valeur;
}

}  // namespace

Preferences& preferences() {
  static Preferences p;
  return p;
}

QString identifiant_langue(std::int16_t langue) {
  switch (langue) {
    case langue_francais:
      return QStringLiteral("1036");
    case langue_allemand:
      return QStringLiteral("1031");
    case langue_italien:
      return QStringLiteral("1040");
    case langue_espagnol:
      return QStringLiteral("1034");
    default:
      return QStringLiteral("1033");
  }
}

std::int16_t langue_de_identifiant(QStringView identifiant) {
  if (identifiant == u"1036") return langue_francais;
  if (identifiant == u"1031") return langue_allemand;
  if (identifiant == u"1034") return langue_espagnol;
  if (identifiant == u"1040") return langue_italien;
  return langue_anglais;
}

bool lire_preferences() {
  auto& p = preferences();
  auto& etat = etat_fenetres();
  CompteBandes bandes;
  QString masque_fiches_lues(nombre_fiches, u'0');

  const QString valeur = lire_valeur_registre(valeur_preferences);
  QStringView reste(valeur);

  // Fields 1 to 7: each global is set as soon as its field is read.
  auto champ = couper_champ(reste);
  if (!champ) return false;
  p.couleur_fond_inspecteur = est_couleur_valide(*champ) ? *champ : QStringLiteral("#EEEDF3");
  if (!(champ = couper_champ(reste))) return false;
  p.couleur_survol = est_couleur_valide(*champ) ? *champ : QStringLiteral("#FCFDA6");
  if (!(champ = couper_champ(reste))) return false;
  p.lien_badge_autorise = *champ != u"0";
  if (!(champ = couper_champ(reste))) return false;
  p.valeur_reservee = *champ != u"0";
  if (!(champ = couper_champ(reste))) return false;
  p.convertir_xhtml_defaut = *champ != u"0";
  if (!(champ = couper_champ(reste))) return false;
  bool limite_permise = false;
  for (const QStringView limite : limites_permises) limite_permise |= (*champ == limite);
  if (!limite_permise) return false;
  p.limite_balises_texte = champ->toInt();
  if (!(champ = couper_champ(reste))) return false;
  langue_interface = langue_de_identifiant(*champ);

  // The thirteen record texts; whatever follows the thirteenth is ignored.
  std::array<QString, nombre_fiches> textes;
  for (auto& texte : textes) {
    auto fiche = couper_champ(reste);
    if (!fiche) return false;
    texte = *fiche;
  }

  for (auto& f : etat.tableau_fenetres) f = fiche_fenetre_vide();

  for (const QString& texte : textes) {
    auto lue = lire_fiche_texte(texte);
    if (!lue) return false;
    retenir_texte_fiche(*lue);
    if (!verifier_ancrage_fiche(*lue, bandes)) return false;
    if (!verifier_dimensions_fiche(*lue)) return false;
    marquer_fiche_lue(masque_fiches_lues, lue->index);
    normaliser_fiche(*lue);
    memoriser_fiche_fenetre(lue->fiche);
  }

  borner_positions_fiches();
  if (masque_fiches_lues != masque_complet) return false;
  for (const int i : {index_fenetre::editionflottant, index_fenetre::listviewflottant,
                      index_fenetre::special_cassora})
    if (etat.tableau_fenetres[i].position_bande > 2) return false;
  if (bandes.haute + bandes.gauche > 3) return false;
  if (bandes.haute > 0 && !verifier_bande_haute()) return false;
  if (bandes.gauche > 0 && !verifier_bande_gauche()) return false;
  return true;
}

void preferences_par_defaut() {
  preferences() = Preferences{};
  QString valeur;
  for (int i = 0; i < nombre_fiches; ++i) {
    const auto lue = lire_fiche_texte(texte_fiche_defaut(i));
    if (!lue) continue;  // the default texts are well formed
    retenir_texte_fiche(*lue);
    memoriser_fiche_fenetre(lue->fiche);
  }
  valeur = champs_preferences();
  for (int i = 0; i < nombre_fiches; ++i) valeur += texte_fiche_defaut(i) + fin_champ;
  ecrire_valeur_registre(valeur_preferences, valeur);
}

void charger_preferences() {
  if (!lire_preferences()) preferences_par_defaut();
}

void sauver_preferences() {
  auto& etat = etat_fenetres();
  for (const auto& ligne : etat.textes_fiches)
    if (ligne.texte.isEmpty()) return;  // never loaded: nothing complete to write

  QString valeur = champs_preferences();
  std::array<bool, nombre_fiches> prise{};

  // Live pass: every visible registered window, in index order.
  for (int i = 0; i < nombre_fiches; ++i) {
    const auto vivante = placement_vivant(etat.textes_fiches[i].nom_fenetre);
    if (!vivante) continue;
    if (i == index_fenetre::menu_general && vivante->minimisee) continue;
    if (!vivante->visible) continue;
    prise[i] = true;

    fiche_fenetre f = etat.tableau_fenetres[i];
    f.nom_fenetre = nom_fenetre_index(i);
    f.gauche = borner_16_bits(vivante->gauche);
    f.haut = borner_16_bits(vivante->haut);
    f.largeur = borner_16_bits(vivante->largeur);
    f.hauteur = borner_16_bits(vivante->hauteur);
    f.agrandie = vivante->agrandie ? 1 : 0;

    // A parked tool window keeps the place it had before parking, in the
    // text and in the table: the park position is no place to come back to.
    const bool parquee = vivante->parquee || est_position_parc(vivante->gauche) ||
                         est_position_parc(vivante->haut);
    if (est_fenetre_ancrable(i) && parquee) {
      const int element = element_parque(i);
      f.gauche = etat.positions_parquees[element];
      f.haut = etat.positions_parquees[element + 1];
    }
    memoriser_fiche_fenetre(f);

    const QString texte = texte_de_fiche(nom_fiche(i), f) + fin_champ;
    valeur += texte;
    etat.textes_fiches[i].texte = texte;
  }
  // Then the retained texts of the others.
  for (int i = 0; i < nombre_fiches; ++i)
    if (!prise[i]) valeur += etat.textes_fiches[i].texte;

  ecrire_valeur_registre(valeur_preferences, valeur);
}

}  // namespace cassora
