// Window records: the fixed table, the single store, the live window list.
#include "app/core/fiches_fenetres.h"

#include <utility>
#include <vector>

namespace cassora {

namespace {

// A row's position is the window's index, so the rows must stay in the order of `index_fenetre`.
// Each default text must begin with its own row's record name: `lire_fiche_texte` finds the index
// from that name, not from the row.
struct DescriptionFiche {
  const char16_t* nom_fiche;
  const char16_t* nom_fenetre;
  const char16_t* texte_defaut;
};

// Index -> record name, window name, default record text.
constexpr DescriptionFiche descriptions[nombre_fiches] = {
    {u"s1", u"menu_général", u"s1*11220*15480*-60*-60*0*0*1*0*0*0"},
    {u"s2", u"editionflottant", u"s2*6525*3735*0*3690*3*0*0*3930*1850*0"},
    {u"s3", u"browserflottant", u"s3*6870*11925*-60*-345*0*0*1*0*0*0"},
    {u"s6", u"treeviewflottant", u"s6*10110*15405*-60*-345*0*0*1*0*0*0"},
    {u"s4", u"listviewflottant", u"s4*3480*7306*8054*435*1*1*0*3200*6660*0"},
    {u"s5", u"special_cassora", u"s5*3480*8054*0*435*1*0*0*2855*5820*0"},
    {u"s7", u"picolor", u"s7*2430*3045*6705*3450*0*0*0*0*0*0"},
    {u"s8", u"enregistre_sous", u"s8*5000*6000*4785*4890*0*0*0*0*0*0"},
    {u"s10", u"fusion", u"s10*3320*5555*5175*4575*0*0*0*0*0*0"},
    {u"s9", u"lientexte", u"s9*2175*1575*3965*4025*0*0*0*0*0*0"},
    {u"s11", u"poltext", u"s11*4215*6150*5480*3375*0*0*0*0*0*0"},
    {u"s12", u"configuration", u"s12*5745*6330*5610*3570*0*0*0*0*0*0"},
    {u"s13", u"changer_nom_style", u"s13*1425*3330*2535*3555*0*0*0*0*0*0"},
};

// Guards the three lookups by index below; outside 0 to 12 they give a null string instead of
// reading past the table.
bool index_valide(int index) { return index >= 0 && index < nombre_fiches; }

struct FenetreVivante {
  int jeton;
  QString nom_fenetre;
  LecteurPlacement lecteur;
};

struct RegistreVivant {
  std::vector<FenetreVivante> fenetres;  // in registration order
  // Goes up with each registration and never back on removal, so an old token can't remove a
  // window registered later.
  int prochain_jeton = 1;
};

RegistreVivant& registre_vivant() {
  static RegistreVivant registre;
  return registre;
}

}  // namespace

QString nom_fiche(int index) {
  return index_valide(index) ? QString::fromUtf16(descriptions[index].nom_fiche) : QString();
}

QString nom_fenetre_index(int index) {
  return index_valide(index) ? QString::fromUtf16(descriptions[index].nom_fenetre) : QString();
}

QString texte_fiche_defaut(int index) {
  return index_valide(index) ? QString::fromUtf16(descriptions[index].texte_defaut) : QString();
}

// Record names don't follow the index: "s6" gives 3 and "s4" gives 4.
int index_de_nom_fiche(const QString& nom) {
  for (int i = 0; i < nombre_fiches; ++i)
    if (nom == QStringView(descriptions[i].nom_fiche)) return i;
  return -1;
}

int index_de_fenetre(const QString& nom) {
  for (int i = 0; i < nombre_fiches; ++i)
    if (nom == QStringView(descriptions[i].nom_fenetre)) return i;
  return -1;
}

bool est_fenetre_ancrable(int index) {
  return index == index_fenetre::editionflottant || index == index_fenetre::listviewflottant ||
         index == index_fenetre::special_cassora;
}

// Built on first use with empty `textes_fiches`, which `sauver_preferences` takes as never loaded
// and then writes nothing.
EtatFenetres& etat_fenetres() {
  static EtatFenetres etat;
  return etat;
}

// Replaces the whole slot, so a caller changing a few fields must start from the stored record, as
// the save does.
void memoriser_fiche_fenetre(const fiche_fenetre& fiche) {
  auto& etat = etat_fenetres();
  if (etat.placement_en_cours) return;
  const int index = index_de_fenetre(fiche.nom_fenetre);
  if (index < 0) return;
  etat.tableau_fenetres[index] = fiche;
}

// The order must match the one `lire_fiche_texte` reads, height before width and left before top.
QString texte_de_fiche(const QString& nom, const fiche_fenetre& f) {
  QString texte = nom;
  for (const std::int16_t n :
       {f.hauteur, f.largeur, f.gauche, f.haut, f.etat_ancrage, f.position_bande, f.agrandie,
        f.hauteur_memorisee, f.largeur_memorisee, f.enroulee}) {
    // The asterisk goes before each number, so ten numbers give eleven fields; a trailing one
    // would make twelve, which the load refuses.
    texte += u'*';
    texte += QString::number(n);
  }
  return texte;
}

// Names aren't checked for duplicates: a second window of the same name is kept behind the first.
int inscrire_fenetre_vivante(const QString& nom_fenetre, LecteurPlacement lecteur) {
  auto& registre = registre_vivant();
  const int jeton = registre.prochain_jeton++;
  registre.fenetres.push_back({jeton, nom_fenetre, std::move(lecteur)});
  return jeton;
}

void retirer_fenetre_vivante(int jeton) {
  auto& fenetres = registre_vivant().fenetres;
  std::erase_if(fenetres, [jeton](const FenetreVivante& f) { return f.jeton == jeton; });
}

// Only the registered name is lowered, so `nom_fenetre` must already be in lower case: "Picolor"
// registered is found by "picolor", but never by "Picolor". The reader runs during the loop and
// must not register or remove windows, which could destroy it while it runs.
std::optional<PlacementVivante> placement_vivant(const QString& nom_fenetre) {
  for (const auto& f : registre_vivant().fenetres)
    if (f.nom_fenetre.toLower() == nom_fenetre) return f.lecteur();
  return std::nullopt;
}

}  // namespace cassora
