// Standardising the styles (see uniformisation.h).
#include "editors/core/uniformisation.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "site/core/analyse_programme.h"
#include "styles/listes_styles.h"
#include "styles/outils_texte.h"

namespace cassora {

namespace {

// The entries of CUMULGISC that one Link value sets, per Link label.
constexpr std::array<std::size_t, 4> entrees_couleur = {15, 14, 13, 12};
// Entries 0 to 11 are four groups of three, one group per link state: state k has bold at 3k,
// italic at 3k+1 and decoration at 3k+2, so state 2 uses 6, 7 and 8. The four colours follow at 12
// to 15.
constexpr std::array<std::size_t, 4> entrees_gras = {0, 3, 6, 9};
constexpr std::array<std::size_t, 4> entrees_italique = {1, 4, 7, 10};
constexpr std::array<std::size_t, 4> entrees_decoration = {2, 5, 8, 11};

struct ProprieteLien {
  int etiquette;
  const std::array<std::size_t, 4>* entrees;
};
// Both the analysis and the merge walk this table, so they agree on which entries a label covers.
constexpr std::array<ProprieteLien, 4> proprietes_lien_uniformes = {{
    {etiquette::couleur_lien, &entrees_couleur},
    {etiquette::gras_lien, &entrees_gras},
    {etiquette::italique_lien, &entrees_italique},
    {etiquette::decoration_lien, &entrees_decoration},
}};

// A style with link states is judged by CUMULGISC; its own COULEUR, GRAS, ITALIQUE and SOULIGNE
// are then neither compared nor set.
bool est_lien(const style& s) { return !s.CUMULGISC.empty(); }

// The common value of one property while the styles are walked.
struct Commun {
  // Once false it stays false. A property that was never compared stays common, with an empty
  // reference.
  bool commun = true;
  // Needed because an empty text is a value like another: after "" a second value "x" must count
  // as different, not become the reference.
  bool reference_prise = false;
  std::string reference;

  void comparer(const std::string& valeur) {
    if (!commun) return;
    if (!reference_prise) {
      reference = valeur;
      reference_prise = true;
    } else if (valeur != reference) {
      commun = false;
    }
  }
};

// The single value of a link property's four states, or none when they differ.
std::optional<std::string> valeur_quatre_etats(
    const std::array<std::string, nombre_etats_lien>& etats, const std::array<std::size_t, 4>& entrees) {
  const std::string& premiere = etats[entrees[0]];
  for (std::size_t e : entrees)
    if (etats[e] != premiere) return std::nullopt;
  return premiere;
}

}  // namespace

// Serves both as the undo snapshot and as the test for a change, so a field left out here would be
// neither restored nor noticed. The "$" after each value keeps empty ones apart: "a" then "" gives
// "a$$", "" then "a" gives "$a$".
std::string ajoute_string(const style& s) {
  std::string texte;
  for (const std::string* valeur :
       {&s.T640, &s.COULEUR, &s.COULEUR_BG, &s.GRAS, &s.ITALIQUE, &s.SOULIGNE, &s.POLICE}) {
    texte += *valeur;
    texte += '$';
  }
  texte += s.CUMULGISC;
  return texte;
}

EtiquettesFusion analyser_caracteres_communs() {
  std::array<Commun, nombre_etiquettes_fusion> communs;
  for (const auto& entree : etat_styles().dico_styles) {
    const style& s = *entree.fiche;
    // Styles without volume have no say here, and the merge leaves their values alone too.
    if (!(s.VOLUMEOCTETS > 0)) continue;
    communs[etiquette::fond].comparer(s.COULEUR_BG);
    communs[etiquette::police].comparer(s.POLICE);
    communs[etiquette::taille].comparer(s.T640);
    if (!est_lien(s)) {
      communs[etiquette::couleur_texte].comparer(s.COULEUR);
      communs[etiquette::gras_texte].comparer(s.GRAS);
      communs[etiquette::italique_texte].comparer(s.ITALIQUE);
      communs[etiquette::decoration_texte].comparer(s.SOULIGNE);
      // Background, family and size are compared across text and link styles together; the other
      // labels keep the two kinds apart.
      continue;
    }
    const auto etats = decouper_etats_lien(s.CUMULGISC);
    for (const ProprieteLien& p : proprietes_lien_uniformes) {
      Commun& c = communs[p.etiquette];
      // A link style whose colours are a, a, a, b yields no value, which settles the colour label
      // as not common even if the other links agree.
      if (const auto valeur = valeur_quatre_etats(etats, *p.entrees)) {
        c.comparer(*valeur);
      } else {
        // States that differ within one style: not common, for good.
        c.reference_prise = true;
        c.commun = false;
      }
    }
  }
  EtiquettesFusion etiquettes;
  for (int i = 0; i < nombre_etiquettes_fusion; ++i)
    etiquettes[i] = communs[i].commun ? communs[i].reference : std::string(valeur_non_commune);
  return etiquettes;
}

bool fusion_choisie(const EtiquettesFusion& etiquettes) {
  return std::any_of(etiquettes.begin(), etiquettes.end(),
                     [](const std::string& e) { return e != valeur_non_commune; });
}

// Sets the chosen labels on the used styles and returns the undo slot holding the snapshots, or 0
// when nothing was chosen or nothing changed. A real slot is at least 1, so 0 is unambiguous.
std::int32_t fusion_partielle_styles(const EtiquettesFusion& etiquettes) {
  if (!fusion_choisie(etiquettes)) return 0;
  const auto choisi = [&](int i) { return etiquettes[i] != valeur_non_commune; };

  // Both arrays in their reset form at least (slots 0 and 1), then one slot
  // more: the slot just below the new top is this standardisation's.
  EtatAnnulation& annulation = etat_annulation();
  const std::size_t taille_avant = annulation.instantanes_avant.size();
  const std::size_t taille_apres = annulation.instantanes_apres.size();
  // The larger size is used so that slot n exists in both arrays. From sizes 0 or 2 this gives 2,
  // the arrays grow to 3 and n is 1; the next standardisation finds 3 and takes slot 2.
  std::size_t taille = std::max<std::size_t>({taille_avant, taille_apres, 2});
  annulation.instantanes_avant.resize(taille + 1);
  annulation.instantanes_apres.resize(taille + 1);
  const std::size_t n = taille - 1;
  // These references hold because neither array is resized again until the loop has finished with
  // them.
  dictionnaire<std::string>& avant = annulation.instantanes_avant[n];
  dictionnaire<std::string>& apres = annulation.instantanes_apres[n];
  // The slot may be the former top and still hold snapshots from a run that changed nothing.
  avant.clear();
  apres.clear();

  bool change = false;
  for (const auto& entree : etat_styles().dico_styles) {
    style& s = *entree.fiche;
    // Taken before any field is written, and for unused styles too, so both dictionaries have the
    // same keys.
    std::string instantane = ajoute_string(s);
    avant.insert_or_assign(entree.cle, instantane);
    if (s.VOLUMEOCTETS > 0) {
      if (est_lien(s)) {
        // Entries whose label was not chosen pass through unchanged: choosing bold alone rewrites
        // 0, 3, 6 and 9.
        auto etats = decouper_etats_lien(s.CUMULGISC);
        for (const ProprieteLien& p : proprietes_lien_uniformes)
          if (choisi(p.etiquette))
            for (std::size_t e : *p.entrees) etats[e] = etiquettes[p.etiquette];
        if (choisi(etiquette::fond)) s.COULEUR_BG = etiquettes[etiquette::fond];
        if (choisi(etiquette::police)) s.POLICE = etiquettes[etiquette::police];
        if (choisi(etiquette::taille)) s.T640 = etiquettes[etiquette::taille];
        // Written even when no link label was chosen, so splitting and joining must give back the
        // same text, or the style would count as changed.
        s.CUMULGISC = joindre_etats_lien(etats);
      } else {
        // The pointers lead into the current style, so the table is rebuilt for each one. Link
        // labels have no place in it.
        const std::array<std::pair<int, std::string*>, 7> champs = {{
            {etiquette::couleur_texte, &s.COULEUR},
            {etiquette::fond, &s.COULEUR_BG},
            {etiquette::police, &s.POLICE},
            {etiquette::taille, &s.T640},
            {etiquette::gras_texte, &s.GRAS},
            {etiquette::italique_texte, &s.ITALIQUE},
            {etiquette::decoration_texte, &s.SOULIGNE},
        }};
        for (const auto& [i, champ] : champs)
          if (choisi(i)) *champ = etiquettes[i];
      }
    }
    std::string nouveau = ajoute_string(s);
    // Compared before the move below empties the new text.
    change = change || nouveau != instantane;
    apres.insert_or_assign(entree.cle, std::move(nouveau));
  }
  if (!change) {
    // Every style already had the values: the slot is given back.
    annulation.instantanes_avant.resize(taille_avant);
    // Each array returns to its own earlier size, which may differ from the other's.
    annulation.instantanes_apres.resize(taille_apres);
    return 0;
  }
  return static_cast<std::int32_t>(n);
}

// The slot number travels as decimal text in valeur_avant, which is how the undo record leads back
// to the two snapshots.
fiche_annulation fiche_annulation_fusion(std::int32_t emplacement, std::string action,
                                         std::string page, std::int16_t critere,
                                         std::string etiquette_ligne) {
  fiche_annulation fiche;
  fiche.action_annulation = std::move(action);
  // The longest 32-bit value, with its sign, takes 11 characters. to_chars writes no terminator,
  // hence the assignment by range.
  char chiffres[16];
  const auto fin = std::to_chars(chiffres, chiffres + sizeof chiffres, emplacement).ptr;
  fiche.valeur_avant.assign(chiffres, fin);
  fiche.page_annulation = std::move(page);
  fiche.critere_annulation = critere;
  fiche.mode_annulation = 2;
  fiche.etiquette_avant = std::move(etiquette_ligne);
  fiche.etat_lien_annulation = 0;
  return fiche;
}

// ---- Size and decoration pickers ------------------------------------------------

namespace valeurs_fusion {

// "none" is looked at first so that a decoration word found afterwards unticks it: a value with
// both ends with the word's box alone. An empty value ticks nothing.
std::array<bool, 5> cases_depuis_decoration(std::string_view valeur) {
  std::array<bool, 5> cases{};
  if (chercher_sans_casse(valeur, "none") != std::string_view::npos) cases[4] = true;
  for (std::size_t i = 0; i < 4; ++i) {
    if (chercher_sans_casse(valeur, mots_decoration[i]) == std::string_view::npos) continue;
    cases[4] = false;
    cases[i] = true;
  }
  return cases;
}

}  // namespace valeurs_fusion

}  // namespace cassora
