// The formatting state: value stacks, state records, selector registries
// and the built-in records of the presentational tags. See format.h.
#include "engine/format.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

#include "styles/listes_styles.h"

namespace cassora {

// ---- Records and stacks ---------------------------------------------------

void empiler_valeur(std::string& pile, std::string_view valeur) {
  // One growth of the stack, then the marker and the value written in.
  const std::size_t depart = pile.size();
  pile.append(2 + valeur.size(), '*');
  copier_octets(pile.data() + depart + 2, valeur.data(), valeur.size());
}

std::string_view sommet_pile(std::string_view pile) noexcept {
  const std::size_t marque = derniere_marque(pile.data(), pile.size());
  return marque == std::string_view::npos ? pile : pile.substr(marque + 2);
}

namespace {

// Pops the top value unless the stack holds its bottom alone; answers the
// value now on top, as a view into the stack.
std::string_view retirer_sommet(std::string& pile) noexcept {
  const std::size_t marque = derniere_marque(pile.data(), pile.size());
  if (marque == std::string::npos) return pile;
  pile.erase(marque);
  const std::size_t avant = derniere_marque(pile.data(), marque);
  return avant == std::string::npos ? std::string_view(pile)
                                    : std::string_view(pile).substr(avant + 2);
}

std::string depiler(std::string& pile) { return std::string(retirer_sommet(pile)); }

}  // namespace

std::string depiler_valeur(EtatFormat& etat, numero_propriete n) {
  return depiler(pile_texte(etat, n));
}

std::string depiler_valeur_lien(EtatFormat& etat, numero_propriete n) {
  return depiler(pile_lien(etat, n));
}

namespace {

// Pushes or pops, for a set field of the record, the property's stack (text
// or link); the live field takes the value now on top. With `texte` (a tag's
// record, after which format_texte is made equal to format_courant) the
// text run's field takes it too, so that the alignment has nothing left to
// compare there.
template <bool lien, bool texte, numero_propriete n>
void appliquer_champ(EtatFormat& etat, fiche_format& vivant, const fiche_format& fiche) {
  static_assert(!(lien && texte));
  constexpr MembresPropriete m = membres_proprietes[static_cast<int>(n) - 1];
  const std::string& valeur = fiche.*m.champ;
  if (valeur.empty()) return;
  if constexpr (texte) {
    etat.champs_a_aligner &= static_cast<std::uint16_t>(~bit_champ(n));
  } else if constexpr (!lien) {
    etat.champs_a_aligner |= bit_champ(n);
  }
  std::string& valeurs = etat.*(lien ? m.pile_lien : m.pile);
  if (valeur == valeur_annul) {
    // The value now on top goes straight into the live field (it lies in
    // the stack, not in the field).
    std::string& champ = vivant.*m.champ;
    const std::string_view sommet = retirer_sommet(valeurs);
    ecrire_champ(champ, sommet);
    if constexpr (texte) ecrire_champ(etat.format_texte.*m.champ, sommet);
  } else {
    ecrire_champ(vivant.*m.champ, valeur);
    if constexpr (texte) ecrire_champ(etat.format_texte.*m.champ, valeur);
    empiler_valeur(valeurs, valeur);
  }
}

// appliquer_champ for each property in the given order, unrolled: most
// records set one field or two, and the others cost a test each.
template <bool lien, bool texte, const std::array<numero_propriete, 7>& ordre>
void appliquer_champs(EtatFormat& etat, fiche_format& vivant, const fiche_format& fiche) {
  [&]<std::size_t... i>(std::index_sequence<i...>) {
    (appliquer_champ<lien, texte, ordre[i]>(etat, vivant, fiche), ...);
  }(std::make_index_sequence<ordre.size()>{});
}

// appliquer_format, the text run's record taking each field written (the
// record is never format_texte itself).
void appliquer_format_et_texte(EtatFormat& etat, const fiche_format& fiche) {
  appliquer_champs<false, true, proprietes_format>(etat, etat.format_courant, fiche);
  if (etat.dans_lien)
    appliquer_champs<true, false, proprietes_lien>(etat, etat.format_lien_courant, fiche);
}

}  // namespace

void appliquer_format(EtatFormat& etat, const fiche_format& fiche) {
  appliquer_champs<false, false, proprietes_format>(etat, etat.format_courant, fiche);
  if (etat.dans_lien)
    appliquer_champs<true, false, proprietes_lien>(etat, etat.format_lien_courant, fiche);
}

// copier_fiche and vider_fiche name every field: a field added to the
// record must be added there too.
static_assert(sizeof(fiche_format) == alignof(std::string) + 9 * sizeof(std::string));

namespace {

// Writes the value over the field unless the field holds it already: most
// tags change no field, and comparing is cheaper than copying.
[[gnu::always_inline]] inline void ecrire_si_different(std::string& champ,
                                                       std::string_view valeur) {
  if (!cles_egales(champ, valeur)) ecrire_champ(champ, valeur);
}

}  // namespace

void copier_fiche(fiche_format& vers, const fiche_format& depuis) {
  vers.drapeau_format = depuis.drapeau_format;
  ecrire_si_different(vers.selecteur, depuis.selecteur);
  ecrire_si_different(vers.famille_police, depuis.famille_police);
  ecrire_si_different(vers.couleur_texte, depuis.couleur_texte);
  ecrire_si_different(vers.couleur_fond, depuis.couleur_fond);
  ecrire_si_different(vers.graisse, depuis.graisse);
  ecrire_si_different(vers.style_police, depuis.style_police);
  ecrire_si_different(vers.decoration, depuis.decoration);
  ecrire_si_different(vers.etats_lien, depuis.etats_lien);
  ecrire_si_different(vers.taille_police, depuis.taille_police);
}

void aligner_format_texte(EtatFormat& etat) {
  const std::uint16_t bits = etat.champs_a_aligner;
  if (bits == 0) return;
  etat.champs_a_aligner = 0;
  fiche_format& vers = etat.format_texte;
  const fiche_format& depuis = etat.format_courant;
  if (bits & bit_selecteur) {
    vers.drapeau_format = depuis.drapeau_format;
    ecrire_si_different(vers.selecteur, depuis.selecteur);
  }
  // Each field named: a loop over the properties reads their members from a
  // table.
  using enum numero_propriete;
  if (bits & bit_champ(graisse)) ecrire_si_different(vers.graisse, depuis.graisse);
  if (bits & bit_champ(style_police)) ecrire_si_different(vers.style_police, depuis.style_police);
  if (bits & bit_champ(decoration)) ecrire_si_different(vers.decoration, depuis.decoration);
  if (bits & bit_champ(couleur_texte))
    ecrire_si_different(vers.couleur_texte, depuis.couleur_texte);
  if (bits & bit_champ(taille_police))
    ecrire_si_different(vers.taille_police, depuis.taille_police);
  if (bits & bit_champ(famille_police))
    ecrire_si_different(vers.famille_police, depuis.famille_police);
  if (bits & bit_champ(couleur_fond)) ecrire_si_different(vers.couleur_fond, depuis.couleur_fond);
  if (bits & bit_etats_lien) ecrire_si_different(vers.etats_lien, depuis.etats_lien);
}

void vider_fiche(fiche_format& fiche) {
  // Each field named: a loop over their addresses builds the list first.
  fiche.drapeau_format = false;
  fiche.selecteur.clear();
  fiche.famille_police.clear();
  fiche.couleur_texte.clear();
  fiche.couleur_fond.clear();
  fiche.graisse.clear();
  fiche.style_police.clear();
  fiche.decoration.clear();
  fiche.etats_lien.clear();
  fiche.taille_police.clear();
}

void appliquer_format_balise(EtatFormat& etat, std::string_view nom_balise) {
  appliquer_format_balise(etat, nom_balise, etat.selecteurs_balises.indice(nom_balise));
}

void appliquer_format_balise(EtatFormat& etat, std::string_view nom_balise,
                             std::size_t indice_nom) {
  if (etat.fond_a_reinitialiser) {
    etat.format_courant.couleur_fond = etat.defauts.fond_defaut;
    etat.champs_a_aligner |= bit_champ(numero_propriete::couleur_fond);
  }
  std::vector<int>& ouvertures = etat.ouvertures_balises;
  if (nom_balise.starts_with('/')) {
    const std::size_t i = etat.selecteurs_balises.indice(nom_balise.substr(1));
    if (i != 0 && i <= ouvertures.size() && ouvertures[i - 1] > 0) {
      --ouvertures[i - 1];
      if (indice_nom != 0)
        appliquer_format_et_texte(etat, etat.selecteurs_balises.fiche(indice_nom));
    }
  } else if (indice_nom != 0) {
    if (ouvertures.size() < indice_nom) ouvertures.resize(etat.selecteurs_balises.taille());
    ++ouvertures[indice_nom - 1];
    appliquer_format_et_texte(etat, etat.selecteurs_balises.fiche(indice_nom));
  }
  aligner_format_texte(etat);
}

fiche_format fusionner_fiches_format(const EtatFormat& etat, const fiche_format& base,
                                     const fiche_format& specifique) {
  fiche_format fusion;
  for (const numero_propriete n : proprietes_format) {
    const std::string& propre = champ_format(specifique, n);
    const bool prendre_propre =
        !propre.empty() && (n != numero_propriete::couleur_fond || !etat.dans_table);
    champ_format(fusion, n) = prendre_propre ? propre : champ_format(base, n);
  }
  return fusion;
}

// ---- Registries -----------------------------------------------------------

namespace {

std::optional<fiche_format> copie_de(const fiche_format* fiche) {
  return fiche ? std::optional<fiche_format>(*fiche) : std::nullopt;
}

}  // namespace

void SuiviClasses::lire(std::string_view cle, const fiche_format* fiche) {
  if (vue(cle)) return;
  vues_.ajouter(std::string(cle));
  lues.emplace_back(std::string(cle), copie_de(fiche));
}

void SuiviClasses::base(std::string_view cle, const fiche_format* connue) {
  bases.emplace_back(std::string(cle), copie_de(connue));
}

void SuiviClasses::ecrire(std::string_view cle, const fiche_format* avant) {
  if (ecrits_.numero(cle) != 0) return;
  ecrits_.ajouter(std::string(cle));
  if (!vue(cle)) vues_.ajouter(std::string(cle));
  ecrites.emplace_back(std::string(cle), copie_de(avant));
  if (!avant && creations && *creations > 0) classe_apres_creation = true;
}

const fiche_format* RegistreSelecteurs::consulter(std::string_view cle) const {
  const std::size_t i = indice(cle);
  return i == 0 ? nullptr : &formats_[i - 1];
}

const fiche_format* RegistreSelecteurs::trouver(std::string_view cle) const {
  const fiche_format* fiche = consulter(cle);
  if (SuiviClasses* suivi = suivi_.suivi) suivi->lire(cle, fiche);
  return fiche;
}

void RegistreSelecteurs::garder_premieres(std::size_t n) noexcept {
  // The short keys' cases, like the index's, hold the keys as if placed in
  // the order of their numbers: the newest goes first.
  while (taille() > n) {
    const std::size_t numero = taille();
    const std::string& c = index_.cle(numero);
    if (c.size() - 1 < longueur_courte) {
      const std::uint64_t mot = mot_court(c.data(), c.size());
      const std::size_t masque = cases_courtes_.size() - 1;
      for (std::size_t i = case_courte(mot, c.size());; i = (i + 1) & masque) {
        if (cases_courtes_[i].numero == numero) {
          cases_courtes_[i] = CaseCourte{};
          break;
        }
      }
      --nombre_courtes_;
    }
    index_.garder_premieres(numero - 1);
    formats_.pop_back();
  }
}

std::size_t RegistreSelecteurs::enregistrer(const std::string& cle, fiche_format fiche) {
  if (SuiviClasses* suivi = suivi_.suivi) suivi->ecrire(cle, consulter(cle));
  if (const std::size_t i = indice(cle); i != 0) {
    formats_[i - 1] = std::move(fiche);
    return i;
  }
  formats_.push_back(std::move(fiche));
  const std::size_t i = index_.ajouter(cle);
  if (cle.size() - 1 < longueur_courte) {
    ++nombre_courtes_;
    if (nombre_courtes_ * 2 > cases_courtes_.size()) {
      // Twice as many cases, every short key placed again.
      const std::size_t taille = std::max<std::size_t>(16, cases_courtes_.size() * 2);
      cases_courtes_.assign(taille, CaseCourte{});
      decalage_ = 64 - std::countr_zero(taille);
      for (std::size_t k = 1; k <= index_.taille(); ++k)
        if (index_.cle(k).size() - 1 < longueur_courte) placer_courte(k);
    } else {
      placer_courte(i);
    }
  }
  return i;
}

void RegistreSelecteurs::placer_courte(std::size_t indice) {
  const std::string& cle = index_.cle(indice);
  const std::uint64_t mot = mot_court(cle.data(), cle.size());
  const std::size_t masque = cases_courtes_.size() - 1;
  std::size_t i = case_courte(mot, cle.size());
  while (cases_courtes_[i].numero != 0) i = (i + 1) & masque;
  cases_courtes_[i] = {mot, static_cast<std::uint32_t>(cle.size()),
                       static_cast<std::uint32_t>(indice)};
}

void RegistreSelecteurs::vider() {
  index_.vider();
  formats_.clear();
  cases_courtes_.clear();
  nombre_courtes_ = 0;
  decalage_ = 64;
}

void enregistrer_format_balise(EtatFormat& etat, const fiche_format& fiche) {
  RegistreSelecteurs& registre = etat.selecteurs_balises;
  // A known tag (a font tag registers its record at every start tag) has
  // its record rewritten in place, field by field.
  if (const std::size_t i = registre.indice(fiche.selecteur); i != 0) {
    copier_fiche(registre.fiche(i), fiche);
    return;
  }
  registre.enregistrer(fiche.selecteur, fiche);
}

// Every font start and end tag rewrites its record: the comparisons and
// copies of its three values are built into the function, not called.
[[gnu::flatten]] void enregistrer_format_police(EtatFormat& etat, const std::string& nom,
                                                std::string_view couleur, std::string_view famille,
                                                std::string_view taille) {
  RegistreSelecteurs& registre = etat.selecteurs_balises;
  const std::size_t i = registre.indice(nom);
  if (i == 0) {
    fiche_format fiche;
    fiche.selecteur = nom;
    fiche.couleur_texte = couleur;
    fiche.famille_police = famille;
    fiche.taille_police = taille;
    registre.enregistrer(nom, std::move(fiche));
    return;
  }
  // Rewritten in place, field by field, as copier_fiche does.
  fiche_format& fiche = registre.fiche(i);
  fiche.drapeau_format = false;
  ecrire_si_different(fiche.selecteur, nom);
  ecrire_si_different(fiche.famille_police, famille);
  ecrire_si_different(fiche.couleur_texte, couleur);
  ecrire_si_different(fiche.taille_police, taille);
  fiche.couleur_fond.clear();
  fiche.graisse.clear();
  fiche.style_police.clear();
  fiche.decoration.clear();
  fiche.etats_lien.clear();
}

// ---- Page state -----------------------------------------------------------

void initialiser_etat_format(EtatFormat& etat) {
  const DefautsPage& d = etat.defauts;
  etat.pile_graisse = d.graisse_defaut;
  etat.pile_style_police = d.style_police_defaut;
  etat.pile_decoration = d.decoration_defaut;
  etat.pile_couleur = d.couleur_defaut;
  etat.pile_fond = d.fond_defaut;
  etat.pile_taille = d.taille_defaut;
  etat.pile_famille = d.police_defaut;

  fiche_format courant;
  courant.selecteur = "NULL";
  for (const numero_propriete n : proprietes_format) champ_format(courant, n) = pile_texte(etat, n);
  etat.format_courant = courant;
  etat.format_texte = courant;
  etat.champs_a_aligner = 0;
}

namespace {

// One row of built-in records: the keys get the same fields.
struct FormatIntegre {
  std::array<const char*, 6> cles;  // unused slots are null
  const char* graisse = "";
  const char* style_police = "";
  const char* decoration = "";
  const char* taille_police = "";
  const char* famille_police = "";
};

// The presentational tags, in registration order. The elements shown in a
// fixed-pitch font take the browser's generic one, as the page asked. The font and basefont
// records carry nothing: they make those tags count as registered (their
// attributes are read by the tag handler).
const FormatIntegre formats_integres[] = {
    {{"font", "basefont", "/font", "/basefont"}},
    {{"/b"}, "Annul"},
    {{"/i"}, "", "Annul"},
    {{"/u"}, "", "", "Annul"},
    {{"b"}, "bold"},
    {{"u"}, "", "", "underline"},
    {{"i"}, "", "italic"},
    {{"/h1", "/h2", "/h3", "/h4", "/h5", "/h6"}, "Annul", "", "", "Annul"},
    {{"h1"}, "bold", "", "", "25pt"},
    {{"h2"}, "bold", "", "", "20pt"},
    {{"h3"}, "bold", "", "", "15pt"},
    {{"h4"}, "bold", "", "", "12pt"},
    {{"h5"}, "bold", "", "", "9pt"},
    {{"h6"}, "bold", "", "", "7pt"},
    {{"small"}, "", "", "", "9pt"},
    {{"/small"}, "", "", "", "Annul"},
    {{"big"}, "", "", "", "15pt"},
    {{"/big"}, "", "", "", "Annul"},
    {{"address"}, "", "italic"},
    {{"/address"}, "", "Annul"},
    {{"strong"}, "bold"},
    {{"/strong"}, "Annul"},
    {{"var"}, "", "italic"},
    {{"/var"}, "", "Annul"},
    {{"dfn"}, "", "italic"},
    {{"/dfn"}, "", "Annul"},
    {{"cite"}, "", "italic"},
    {{"/cite"}, "", "Annul"},
    {{"em"}, "", "italic"},
    {{"/em"}, "", "Annul"},
    {{"listing"}, "", "", "", "9pt", "monospace"},
    {{"/listing"}, "", "", "", "Annul", "Annul"},
    {{"code"}, "", "", "", "", "monospace"},
    {{"/code"}, "", "", "", "", "Annul"},
    {{"samp"}, "", "", "", "", "monospace"},
    {{"/samp"}, "", "", "", "", "Annul"},
    {{"kbd"}, "", "", "", "", "monospace"},
    {{"/kbd"}, "", "", "", "", "Annul"},
    {{"tt"}, "", "", "", "", "monospace"},
    {{"/tt"}, "", "", "", "", "Annul"},
    {{"pre"}, "", "", "", "", "monospace"},
    {{"/pre"}, "", "", "", "", "Annul"},
    {{"th"}, "bold"},
    {{"/th"}, "Annul"},
    // The body rule names ins with the main style's decoration: its own
    // underline must come from the text's style.
    {{"ins"}, "", "", "underline"},
    {{"/ins"}, "", "", "Annul"},
    {{"s", "strike"}, "", "", "line-through"},
    {{"/s", "/strike"}, "", "", "Annul"},
};

}  // namespace

void enregistrer_formats_integres(EtatFormat& etat) {
  for (const FormatIntegre& ligne : formats_integres) {
    for (const char* cle : ligne.cles) {
      if (cle == nullptr) break;
      fiche_format fiche;
      fiche.selecteur = cle;
      fiche.graisse = ligne.graisse;
      fiche.style_police = ligne.style_police;
      fiche.decoration = ligne.decoration;
      fiche.taille_police = ligne.taille_police;
      fiche.famille_police = ligne.famille_police;
      enregistrer_format_balise(etat, fiche);
    }
  }
}

std::string etats_lien_par_defaut(const EtatFormat& etat) {
  std::array<std::string, nombre_etats_lien> etats;
  for (std::size_t i = 2; i < 12; i += 3) etats[i] = "underline";
  etats[12] = etat.couleur_lien_actif;
  etats[13] = etat.couleur_lien_survol;
  etats[14] = etat.couleur_lien;
  etats[15] = etat.couleur_lien_visite;
  return joindre_etats_lien(etats);
}

namespace {

// What every page starts from, made once: a fresh state (built-in page
// defaults and link colours) whose tag registry holds the built-in records.
const EtatFormat& depart_page() {
  static const EtatFormat depart = [] {
    EtatFormat neuf;
    enregistrer_formats_integres(neuf);
    return neuf;
  }();
  return depart;
}

}  // namespace

void reinitialiser_format_page(EtatFormat& etat) {
  const EtatFormat& depart = depart_page();
  etat.defauts = depart.defauts;
  etat.dans_lien = false;
  etat.fond_a_reinitialiser = false;

  etat.couleur_lien_actif = depart.couleur_lien_actif;
  etat.couleur_lien_survol = depart.couleur_lien_survol;
  etat.couleur_lien = depart.couleur_lien;
  etat.couleur_lien_visite = depart.couleur_lien_visite;

  etat.ouvertures_balises.clear();
  etat.classes_lues_page.vider();
  etat.selecteurs_id.vider();
  etat.selecteurs_contextuels.vider();
  etat.selecteurs_liens.vider();

  etat.format_vide = fiche_format{};
  etat.format_lien_page.famille_police.clear();
  etat.format_lien_page.couleur_fond.clear();
  etat.format_lien_page.taille_police.clear();
  etat.format_lien_page.etats_lien = etats_lien_par_defaut(etat);

  initialiser_etat_format(etat);
  // The built-in records, copied from the ones made once rather than
  // registered again key by key.
  etat.selecteurs_balises = depart.selecteurs_balises;
}

}  // namespace cassora
