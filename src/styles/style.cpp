// The style registry: lookups, the style of each run of text, generated
// names, the pages' style lists and the page map of every style.
//
// Crediting a run moves its style to the end of `dico_styles` (the sequenced
// index's relocate, constant time), so that the registry's order is "most
// recently credited last", which is the order of the style sheet's rules.
#include "styles/style.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "styles/listes_styles.h"
#include "styles/outils_texte.h"
#include "styles/tables_voisines.h"

namespace cassora {

namespace {

// The rank written in the digits of a provisional key; false when the text
// is not a number of decimal digits.
bool lire_rang(std::string_view chiffres, std::size_t& rang) {
  if (chiffres.empty() || chiffres.size() > 18) return false;
  rang = 0;
  for (const char c : chiffres) {
    if (c < '0' || c > '9') return false;
    rang = rang * 10 + static_cast<std::size_t>(c - '0');
  }
  return true;
}

// The rank of a provisional key (cle_provisoire); false for any other key.
bool rang_provisoire(std::string_view cle, std::size_t& rang) {
  return cle.size() > 3 && cle[0] == '.' && cle[1] == '\x01' && cle.back() == '\x02' &&
         lire_rang(cle.substr(2, cle.size() - 3), rang);
}

}  // namespace

// ---- Registry table --------------------------------------------------------

const ref_style* RegistreStyles::provisoire(std::string_view cle) const {
  std::size_t rang = 0;
  if (!provisoires_ || !rang_provisoire(cle, rang) || rang >= provisoires_->size()) return nullptr;
  return &(*provisoires_)[rang];
}

bool RegistreStyles::contient(std::string_view cle) const {
  if (provisoire(cle)) return true;
  const auto& par_cle = table_.get<1>();
  if (par_cle.find(cle) != par_cle.end()) return true;
  noter_absence(cle);
  return false;
}

ref_style RegistreStyles::trouver(std::string_view cle) const {
  if (const ref_style* p = provisoire(cle)) return *p;
  const auto& par_cle = table_.get<1>();
  const auto it = par_cle.find(cle);
  if (it != par_cle.end()) return it->fiche;
  noter_absence(cle);
  return nullptr;
}

style* RegistreStyles::fiche(std::string_view cle, bool noter) const {
  if (const ref_style* p = provisoire(cle)) return p->get();
  const auto& par_cle = table_.get<1>();
  const auto it = par_cle.find(cle);
  if (it != par_cle.end()) return it->fiche.get();
  if (noter) noter_absence(cle);
  return nullptr;
}

void RegistreStyles::ajouter_a_la_fin(const std::string& cle, ref_style fiche) {
  if (!fiche) return;  // the registry holds records only
  auto& par_cle = table_.get<1>();
  const auto it = par_cle.find(cle);
  if (it == par_cle.end()) {
    table_.get<0>().push_back(Entree{cle, std::move(fiche)});
    return;
  }
  par_cle.modify(it, [&](Entree& e) { e.fiche = std::move(fiche); });
  auto& ordre = table_.get<0>();
  ordre.relocate(ordre.end(), table_.project<0>(it));
}

bool RegistreStyles::deplacer_a_la_fin(std::string_view cle) {
  return amener_a_la_fin(cle) != nullptr;
}

style* RegistreStyles::amener_a_la_fin(std::string_view cle, bool noter) {
  const auto& par_cle = table_.get<1>();
  const auto it = par_cle.find(cle);
  if (it == par_cle.end()) {
    if (noter) noter_absence(cle);
    return nullptr;
  }
  auto& ordre = table_.get<0>();
  ordre.relocate(ordre.end(), table_.project<0>(it));
  return it->fiche.get();
}

bool RegistreStyles::retirer(std::string_view cle) {
  auto& par_cle = table_.get<1>();
  const auto it = par_cle.find(cle);
  if (it == par_cle.end()) return false;
  par_cle.erase(it);
  return true;
}

std::vector<std::string> RegistreStyles::cles() const {
  std::vector<std::string> cles;
  cles.reserve(table_.size());
  for (const auto& e : table_.get<0>()) cles.push_back(e.cle);
  return cles;
}

// ---- Signatures ------------------------------------------------------------

namespace {

// ASCII letters of the bytes put in lower case, eight bytes at a time: in
// each byte of a word, the top bit marks an ASCII capital and becomes the
// 0x20 bit. Other bytes are left as they are.
void minuscules_sur_place(char* texte, std::size_t taille) noexcept {
  const auto baisser_mot = [texte](std::size_t i) {
    std::uint64_t mot;
    std::memcpy(&mot, texte + i, 8);
    mot = minuscules_mot(mot);
    std::memcpy(texte + i, &mot, 8);
  };
  std::size_t i = 0;
  for (; i + 8 <= taille; i += 8) baisser_mot(i);
  if (i == taille) return;
  // The last, partial word: the last eight bytes, some of them lowered
  // already, which lowering leaves as they are.
  if (taille >= 8) {
    baisser_mot(taille - 8);
    return;
  }
  for (; i < taille; ++i) texte[i] = minuscule_ascii(texte[i]);
}

// Lower-cased concatenation of the values, without separators.
template <class... Valeurs>
std::string concatener_minuscules(const Valeurs&... valeurs) {
  std::string signature;
  signature.reserve((std::string_view(valeurs).size() + ...));
  (signature.append(valeurs), ...);
  minuscules_sur_place(signature.data(), signature.size());
  return signature;
}

}  // namespace

std::string signature_style(const style& s) {
  return concatener_minuscules(s.T640, s.POLICE, s.GRAS, s.ITALIQUE, s.SOULIGNE, s.CUMULGISC,
                               s.COULEUR, s.COULEUR_BG);
}

std::string signature_sans_lien(const style& s) {
  return concatener_minuscules(s.T640, s.POLICE, s.GRAS, s.ITALIQUE, s.SOULIGNE, s.COULEUR,
                               s.COULEUR_BG);
}

// ---- State -----------------------------------------------------------------

RegistreStyles vider_registre_styles(EtatStyles& etat, std::string radical_nom_style) {
  RegistreStyles anciennes = etat.dico_styles.extraire();
  // The interface names and the signature index were those of the styles
  // just dropped: a key of the index may go to another formatting in this
  // run, and a formatting found there would be credited to that style.
  etat.noms_interface.clear();
  etat.dico_signatures.clear();
  etat.radical_nom_style = std::move(radical_nom_style);
  return anciennes;
}

std::size_t chercher_nom_interface(std::string_view noms_interface, std::string_view nom) {
  std::size_t debut = 0;
  while (debut < noms_interface.size()) {
    std::size_t fin = noms_interface.find('*', debut);
    if (fin == std::string_view::npos) fin = noms_interface.size();
    const std::string_view entree = noms_interface.substr(debut, fin - debut);
    if (entree.size() == nom.size() + 1 && entree.front() == '.' &&
        egal_sans_casse(entree.substr(1), nom))
      return debut;
    debut = fin + 1;
  }
  return std::string_view::npos;
}

// ---- Style of a run ----------------------------------------------------------

namespace {

// A formatting field left empty (blanks only) takes the page default.
[[gnu::always_inline]] inline void remplir_si_vide(std::string& champ, const std::string& defaut) {
  if (champ_a_completer(champ, defaut)) champ = defaut;
}

}  // namespace

void completer_format_texte(const ChampsRun& f, const DefautsPage& d) {
  remplir_si_vide(f.couleur_fond, d.fond_defaut);
  remplir_si_vide(f.couleur_texte, d.couleur_defaut);
  f.etats_lien.clear();
  remplir_si_vide(f.graisse, d.graisse_defaut);
  remplir_si_vide(f.style_police, d.style_police_defaut);
  remplir_si_vide(f.decoration, d.decoration_defaut);
  remplir_si_vide(f.famille_police, d.police_defaut);
  remplir_si_vide(f.taille_police, d.taille_defaut);
}

namespace {

// Writes the run's formatting signature (signature_style's form) at the
// start of `tampon`, whose buffer serves again from run to run: it only
// grows, when a signature is longer than any before. Answers the signature,
// a view of those bytes, and its hash (hachage_cle), taken in the pass that
// lowers it.
std::string_view ecrire_signature(std::string& tampon, const ChampsRun& f, std::size_t& hachage) {
  const std::size_t taille = f.taille_police.size() + f.famille_police.size() + f.graisse.size() +
                             f.style_police.size() + f.decoration.size() + f.etats_lien.size() +
                             f.couleur_texte.size() + f.couleur_fond.size();
  if (tampon.size() < taille) tampon.resize(taille);
  char* sortie = tampon.data();
  const auto poser = [&sortie](const std::string& champ) {
    copier_octets(sortie, champ.data(), champ.size());
    sortie += champ.size();
  };
  poser(f.taille_police);
  poser(f.famille_police);
  poser(f.graisse);
  poser(f.style_police);
  poser(f.decoration);
  poser(f.etats_lien);
  poser(f.couleur_texte);
  poser(f.couleur_fond);
  hachage = baisser_et_hacher(tampon.data(), taille);
  return {tampon.data(), taille};
}

// Credits the run to the registered style under the key and moves it to the
// end; null (nothing credited) when the registry does not hold the key.
// On a copy of the registry the move is the credit's, made in the page's
// turn: the copy's order is nobody's, and is left as it is.
style* crediter(EtatStyles& etat, std::string_view cle, const RunAStyler& run,
               bool noter_absence = true) {
  if (CreditsDifferes* differes = etat.differes) {
    style* fiche = etat.dico_styles.fiche(cle, noter_absence);
    if (!fiche) return nullptr;
    noter_credit(*differes, cle, run.longueur_texte, !run.passe_apercu);
    return fiche;
  }
  style* fiche = etat.dico_styles.amener_a_la_fin(cle, noter_absence);
  if (!fiche) return nullptr;
  if (!run.passe_apercu) fiche->VOLUMEOCTETS += run.longueur_texte;
  return fiche;
}

// noter_credit_rang, inline where a run is credited.
[[gnu::always_inline]] inline void noter_credit_rang_en_ligne(CreditsDifferes& differes,
                                                              std::size_t rang, double longueur,
                                                              bool au_volume) {
  NotesCredits::Touche& touche = differes.notes.toucher(rang);
  if (!au_volume) return;
  // Whole numbers below 2^52 add up exactly, in any order.
  constexpr double limite = 4503599627370496.0;
  // In that range, a length is whole when its integer part, taken toward
  // zero (its floor), gives it back.
  if (!(longueur >= 0 && longueur < limite &&
        longueur == static_cast<double>(static_cast<std::int64_t>(longueur))) ||
      touche.volume + longueur >= limite)
    differes.longueur_inexacte = true;
  touche.volume += longueur;
}

// crediter for the key of an entry of the signature index, whose absence is
// not noted: the style credited and whether it was created in this run, no
// record when the registry does not hold the key. On a copy of the registry, a key credited before
// on the page needs no look-up (the copy is the same all through the page's pass), and a key a page
// before it looked up finds its record by the entry's rank.
EtatStyles::FicheSignature crediter_signature(EtatStyles& etat,
                                              dictionnaire<std::string>::const_iterator entree,
                                              const RunAStyler& run) {
  const std::string& cle = entree->second;
  CreditsDifferes* differes = etat.differes;
  if (!differes) {
    style* fiche = crediter(etat, cle, run, false);
    return {fiche, fiche && fiche->NOUVEAU};
  }
  NotesCredits& notes = differes->notes;
  const NotesCredits::Credite* credite = notes.credite(&cle);
  if (!credite) {
    const auto rang = static_cast<std::size_t>(entree - etat.dico_signatures.cbegin());
    if (rang >= etat.fiches_signatures.size())
      etat.fiches_signatures.resize(etat.dico_signatures.size());
    EtatStyles::FicheSignature& connue = etat.fiches_signatures[rang];
    if (!connue.fiche) {
      style* fiche = etat.dico_styles.fiche(cle, false);
      if (!fiche) return {};
      connue = {fiche, fiche->NOUVEAU};
    }
    credite = notes.retenir({&cle, connue.fiche, notes.rang(cle), connue.nouveau});
  }
  noter_credit_rang_en_ligne(*differes, credite->rang, run.longueur_texte, !run.passe_apercu);
  return {credite->fiche, credite->nouveau};
}

}  // namespace

std::string trouver_ou_creer_style(EtatStyles& etat, RunAStyler& run) {
  FormatRun& f = run.format;
  std::string signature;
  return std::string(
      trouver_ou_creer_style(etat, run,
                             {f.famille_police, f.couleur_texte, f.couleur_fond, f.graisse,
                              f.style_police, f.decoration, f.etats_lien, f.taille_police},
                             signature));
}

std::string_view trouver_ou_creer_style(EtatStyles& etat, const RunAStyler& run, const ChampsRun& f,
                                        std::string& tampon_signature) {
  if (!run.dans_lien && !run.format_complet) {
    static const DefautsPage defauts_integres;
    completer_format_texte(f, run.defauts ? *run.defauts : defauts_integres);
  }
  std::size_t hachage = 0;
  const std::string_view signature = ecrire_signature(tampon_signature, f, hachage);

  // Main style: on a page that links the program's own sheet, text with the
  // body's formatting belongs to the main style (a text run has no link-state
  // list: its signature is already in the body signature's form).
  if (!run.dans_lien && run.page_deja_traitee && !etat.cle_style_principal.empty() &&
      signature == run.signature_body && crediter(etat, etat.cle_style_principal, run))
    return etat.cle_style_principal;

  // Known signature. An index entry whose style has left the registry is
  // stale: the run then gets a new style, and the entry is replaced. On a
  // copy of the registry such a key need not be noted as looked up in vain:
  // the page's turn looks the signature up again (rejouer_operations), and
  // finds whatever a page before it has since given that key.
  const auto connu = [&](const style* fiche) {
    if (fiche && fiche->NOUVEAU) etat.page_nouveaux_styles = true;
    return fiche != nullptr;
  };
  if (const auto it = etat.dico_signatures.find(signature, hachage);
      it != etat.dico_signatures.end()) {
    if (const EtatStyles::FicheSignature credite = crediter_signature(etat, it, run);
        credite.fiche) {
      if (credite.nouveau) etat.page_nouveaux_styles = true;
      return it->second;
    }
  }

  // On a copy of the registry, a style the page created already: the page
  // keeps its new styles beside the copy, which it leaves as it was.
  CreditsDifferes* differes = etat.differes;
  if (const std::size_t n =
          differes ? differes->signatures_provisoires.numero(signature, hachage) : 0;
      n != 0) {
    // The key is kept for the caller until the next such run of the thread.
    thread_local std::string cle;
    cle = cle_provisoire(n - 1);
    if (connu(crediter(etat, cle, run, false))) return cle;
  }

  // New signature: the next free name. On a copy of the registry the name
  // depends on the pages before this one: the style takes a provisional key.
  if (differes && !differes->creation_permise) {
    differes->creation_refusee = true;
    return {};
  }
  auto fiche = std::make_shared<style>();
  fiche->NOUVEAU = true;
  fiche->NOM = differes ? cle_provisoire(differes->creations++)
                        : nouveau_nom_style(etat, run.est_selecteur_classe);
  fiche->VOLUMEOCTETS = run.passe_apercu ? 0 : run.longueur_texte;
  fiche->COULEUR = majuscules(f.couleur_texte);
  fiche->COULEUR_BG = f.couleur_fond;
  fiche->GRAS = f.graisse;
  fiche->ITALIQUE = f.style_police;
  fiche->POLICE = f.famille_police;
  fiche->SOULIGNE = f.decoration;
  fiche->T640 = f.taille_police;
  if (run.dans_lien) fiche->CUMULGISC = f.etats_lien;
  etat.page_nouveaux_styles = true;
  // The record's own key answers: the registry (or the page's provisional
  // styles) keeps the record.
  const std::string& cle = fiche->NOM;

  if (differes) {
    // The record itself goes with the operation: nothing writes it once made
    // (the copy's records are only read).
    noter_credit(*differes, cle, run.longueur_texte, !run.passe_apercu);
    // The signature joins the operation when the pass is over
    // (oublier_styles_provisoires).
    differes->signatures_provisoires.ajouter(std::string(signature), hachage);
    differes->provisoires.push_back(fiche);
    differes->operations.push_back({cle, std::move(fiche), {}, hachage});
    return cle;
  }
  etat.dico_signatures.insert_or_assign(std::string(signature), cle);
  etat.dico_styles.ajouter_a_la_fin(cle, std::move(fiche));
  return cle;
}

std::string cle_provisoire(std::size_t n) {
  std::string cle = ".\x01";
  cle += std::to_string(n);
  cle += '\x02';
  return cle;
}

std::string remplacer_cles_provisoires(std::string_view texte,
                                       const std::vector<std::string>& cles_reelles) {
  std::string resultat;
  resultat.reserve(texte.size());
  std::size_t debut = 0;
  for (std::size_t p = texte.find('\x01'); p != std::string_view::npos;
       p = texte.find('\x01', p + 1)) {
    const std::size_t fin = texte.find('\x02', p + 1);
    if (fin == std::string_view::npos) break;
    std::size_t rang = 0;
    if (!lire_rang(texte.substr(p + 1, fin - p - 1), rang) || rang >= cles_reelles.size()) continue;
    resultat.append(texte, debut, p - debut);
    const std::string& reelle = cles_reelles[rang];
    resultat.append(reelle, reelle.starts_with('.') ? 1 : 0);
    debut = fin + 1;
    p = fin;
  }
  resultat.append(texte, debut);
  return resultat;
}

std::size_t NotesCredits::rang(std::string_view cle) {
  // Hashed once, for the look-up and, the first time the notes meet the
  // key, the addition after it.
  const std::uint64_t h = hachage_cle{}(cle);
  std::size_t numero = cles_.numero(cle, h);
  if (numero == 0) {
    numero = cles_.ajouter_vue(cle, h);
    rangs_.emplace_back();
  }
  RangPage& rang = rangs_[numero - 1];
  if (rang.page == page_) return rang.rang;
  rang = {page_, static_cast<std::uint32_t>(touches_.size())};
  Touche& touche = touches_.emplace_back();
  touche.numero = static_cast<std::uint32_t>(numero);
  return rang.rang;
}

namespace {

std::size_t case_credite(const std::string* cle, std::size_t masque) noexcept {
  const auto a = reinterpret_cast<std::uintptr_t>(cle);
  return static_cast<std::size_t>((a >> 4) * facteur_hachage >> 20) & masque;
}

}  // namespace

const NotesCredits::Credite* NotesCredits::credite(const std::string* cle) const noexcept {
  if (nombre_credites_ == 0) return nullptr;
  const std::size_t masque = credites_.size() - 1;
  for (std::size_t i = case_credite(cle, masque);; i = (i + 1) & masque) {
    const Credite& c = credites_[i];
    if (c.page != page_) return nullptr;
    if (c.cle == cle) return &c;
  }
}

NotesCredits::Credite* NotesCredits::placer(const Credite& credite) noexcept {
  const std::size_t masque = credites_.size() - 1;
  std::size_t i = case_credite(credite.cle, masque);
  while (credites_[i].page == page_) i = (i + 1) & masque;
  credites_[i] = credite;
  credites_[i].page = page_;
  return &credites_[i];
}

const NotesCredits::Credite* NotesCredits::retenir(const Credite& credite) {
  if ((nombre_credites_ + 1) * 2 > credites_.size()) {
    std::vector<Credite> anciennes(std::max<std::size_t>(64, credites_.size() * 2));
    credites_.swap(anciennes);
    for (const Credite& c : anciennes)
      if (c.page == page_) placer(c);
  }
  ++nombre_credites_;
  return placer(credite);
}

void NotesCredits::vider() noexcept {
  touches_.clear();
  dernier_ = aucun;
  nombre_credites_ = 0;
  // The keys of a very large registry are not all kept: those of the next
  // pages are numbered afresh.
  if (cles_.taille() > cles_gardees) {
    cles_.vider();
    rangs_.clear();
  }
  // Every 2^32 pages, the numbers start again on cleared tables.
  if (++page_ == 0) {
    std::fill(rangs_.begin(), rangs_.end(), RangPage{});
    std::fill(credites_.begin(), credites_.end(), Credite{});
    page_ = 1;
  }
}

void noter_credit(CreditsDifferes& differes, std::string_view cle, double longueur,
                  bool au_volume) {
  noter_credit_rang(differes, differes.notes.rang(cle), longueur, au_volume);
}

void noter_credit_rang(CreditsDifferes& differes, std::size_t rang, double longueur,
                       bool au_volume) {
  noter_credit_rang_en_ligne(differes, rang, longueur, au_volume);
}

void resumer_operations(CreditsDifferes& differes) {
  const NotesCredits& notes = differes.notes;
  // The keys by their last touch. Every touch has a number of its own, the
  // page's between its first and the count of touches (which runs on from
  // page to page): each key is put in the place of its number, with no
  // comparison. Keys that share a number (none that noter_credit_rang
  // leaves), and pages of many more touches than keys, are sorted instead.
  constexpr std::size_t libre = std::numeric_limits<std::size_t>::max();
  std::size_t premier = notes.contacts;
  for (std::size_t r = 0; r < notes.nombre(); ++r)
    premier = std::min(premier, notes.touche(r).dernier_contact);
  bool places = notes.contacts - premier <= 8 * notes.nombre() + 64;
  std::vector<std::size_t> par_contact(places ? notes.contacts - premier : 0, libre);
  for (std::size_t r = 0; r < notes.nombre() && places; ++r) {
    const std::size_t contact = notes.touche(r).dernier_contact - premier;
    places = contact < par_contact.size() && par_contact[contact] == libre;
    if (places) par_contact[contact] = r;
  }
  // A record of a key and a sum per style: a page touches hundreds of
  // styles, and each record is memory the page's result takes afresh. Each
  // is made in its place, in the order found.
  std::vector<CreditResume>& credits = differes.credits;
  credits.clear();
  credits.reserve(notes.nombre());
  if (places) {
    for (const std::size_t r : par_contact)
      if (r != libre) credits.emplace_back(notes.cle(r), notes.touche(r).volume);
  } else {
    std::vector<std::size_t> ordre(notes.nombre());
    for (std::size_t r = 0; r < ordre.size(); ++r) ordre[r] = r;
    std::sort(ordre.begin(), ordre.end(), [&notes](std::size_t a, std::size_t b) {
      return notes.touche(a).dernier_contact < notes.touche(b).dernier_contact;
    });
    for (const std::size_t r : ordre) credits.emplace_back(notes.cle(r), notes.touche(r).volume);
  }
  differes.notes.vider();
}

std::vector<std::string> rejouer_operations(EtatStyles& etat, const CreditsDifferes& differes,
                                            const TestSelecteurClasse& est_selecteur_classe,
                                            std::vector<StyleRejoue>* creees) {
  std::vector<std::string> reelles;
  for (const OperationDifferee& op : differes.operations) {
    // What trouver_ou_creer_style does with a signature, in the page's turn:
    // a page before this one may have created the style meanwhile. The move
    // and the credit come with the page's credits.
    const std::size_t hachage = op.hachage_signature != 0
                                    ? op.hachage_signature
                                    : etat.dico_signatures.hash_function()(op.signature);
    if (const auto it = etat.dico_signatures.find(op.signature, hachage);
        it != etat.dico_signatures.end()) {
      if (etat.dico_styles.contient(it->second)) {
        reelles.push_back(it->second);
        continue;
      }
    }
    auto fiche = std::make_shared<style>(*op.creation);
    fiche->NOM = nouveau_nom_style(etat, est_selecteur_classe);
    fiche->VOLUMEOCTETS = 0;
    etat.dico_signatures.insert_or_assign(op.signature, fiche->NOM);
    reelles.push_back(fiche->NOM);
    std::string cle = fiche->NOM;
    if (creees) creees->push_back({cle, fiche, op.signature});
    etat.dico_styles.ajouter_a_la_fin(cle, std::move(fiche));
  }
  // A provisional key names the style its creation found or made.
  for (const CreditResume& credit : differes.credits) {
    std::size_t rang = 0;
    const std::string& cle = rang_provisoire(credit.cle, rang) && rang < reelles.size()
                                 ? reelles[rang]
                                 : credit.cle;
    if (style* fiche = etat.dico_styles.amener_a_la_fin(cle)) fiche->VOLUMEOCTETS += credit.longueur;
  }
  return reelles;
}

void ajouter_style_rejoue(EtatStyles& copie, const StyleRejoue& cree) {
  const auto [entree, ajoutee] = copie.dico_signatures.insert_or_assign(cree.signature, cree.cle);
  if (!ajoutee) {
    const auto rang = static_cast<std::size_t>(entree - copie.dico_signatures.begin());
    if (rang < copie.fiches_signatures.size()) copie.fiches_signatures[rang] = {};
  }
  copie.dico_styles.ajouter_a_la_fin(cree.cle, cree.fiche);
}

void oublier_styles_provisoires(CreditsDifferes& differes) noexcept {
  differes.provisoires.clear();
  // The pass's operations are its creations, in the order of the
  // signatures' numbers.
  std::vector<std::string> signatures = differes.signatures_provisoires.rendre_cles();
  for (std::size_t n = 0; n < signatures.size() && n < differes.operations.size(); ++n)
    differes.operations[n].signature = std::move(signatures[n]);
}

std::string nouveau_nom_style(const EtatStyles& etat,
                              const TestSelecteurClasse& est_selecteur_classe) {
  // Numbering starts above the count of styles: a free number below it is
  // not taken.
  for (std::size_t n = etat.dico_styles.size() + 1;; ++n) {
    std::string candidat = "." + etat.radical_nom_style + std::to_string(n);
    if (etat.dico_styles.contient(candidat)) continue;
    // A name the user gave a style would give the saved sheet two rules of
    // one selector.
    if (chercher_nom_interface(etat.noms_interface, std::string_view(candidat).substr(1)) !=
        std::string_view::npos)
      continue;
    if (est_selecteur_classe && est_selecteur_classe(minuscules(candidat))) continue;
    return candidat;
  }
}

bool nom_style_a_venir(const EtatStyles& etat, std::string_view cle,
                       const TestSelecteurClasse& est_selecteur_classe) {
  const std::size_t radical = etat.radical_nom_style.size() + 1;
  if (cle.size() <= radical || cle[0] != '.' ||
      cle.substr(1, radical - 1) != etat.radical_nom_style)
    return false;
  const std::string_view chiffres = cle.substr(radical);
  if (chiffres[0] == '0' ||
      !std::all_of(chiffres.begin(), chiffres.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  // Beyond what a count of styles can reach: taken as possible.
  if (chiffres.size() > 18) return true;
  std::size_t n = 0;
  for (const char c : chiffres) n = n * 10 + static_cast<std::size_t>(c - '0');
  if (n <= etat.dico_styles.size()) return false;
  return !(est_selecteur_classe && est_selecteur_classe(minuscules(cle)));
}

// ---- Page lists and page map -----------------------------------------------

void ajouter_style_page(std::string& styles_de_page, std::string_view cle) {
  // The "*" after each key keeps ".style1" from matching inside ".style12".
  std::string entree(cle);
  entree += '*';
  if (chercher_sans_casse(styles_de_page, entree) == std::string::npos) styles_de_page += entree;
}

namespace {

// True when the text holds an ASCII capital: eight bytes at a time (see
// minuscules_mot), the last word read again from the end.
[[gnu::always_inline]] inline bool a_des_capitales(std::string_view texte) noexcept {
  const auto capitales = [](std::uint64_t mot) { return minuscules_mot(mot) != mot; };
  const std::size_t n = texte.size();
  if (n == 0) return false;
  const char* p = texte.data();
  if (n < 8) return capitales(mot_court(p, n));
  for (std::size_t i = 0; i + 8 < n; i += 8) {
    std::uint64_t mot;
    std::memcpy(&mot, p + i, 8);
    if (capitales(mot)) return true;
  }
  std::uint64_t fin;
  std::memcpy(&fin, p + n - 8, 8);
  return capitales(fin);
}

// The key in lower case: the key itself when it holds no capital (keys are
// most often lower-case already), else its lower-case form, written into
// `tampon`.
[[gnu::always_inline]] inline std::string_view cle_en_minuscules(std::string_view cle,
                                                                 std::string& tampon) {
  if (!a_des_capitales(cle)) return cle;
  tampon = minuscules(cle);
  return tampon;
}

// ajouter_style_page, the key given in lower case too (`notee`); answers
// the key's number in the index.
[[gnu::always_inline]] inline std::size_t ajouter_style_page_minuscule(std::string& styles_de_page,
                                                                       IndexCles& cles_notees,
                                                                       std::string_view cle,
                                                                       std::string_view notee) {
  const std::uint64_t h = hachage_cle{}(notee);
  if (const std::size_t numero = cles_notees.numero(notee, h); numero != 0) return numero;
  const std::size_t numero = cles_notees.ajouter_vue(notee, h);
  styles_de_page.append(cle).push_back('*');
  return numero;
}

// ajouter_style_page, answering the key's number in the index.
std::size_t noter_style_page(std::string& styles_de_page, IndexCles& cles_notees,
                             std::string_view cle) {
  // A key met before is found without building a string; a key with
  // capitals is looked up in lower case (no text is made for the others).
  if (a_des_capitales(cle)) {
    const std::string minuscule = minuscules(cle);
    return ajouter_style_page_minuscule(styles_de_page, cles_notees, cle, minuscule);
  }
  return ajouter_style_page_minuscule(styles_de_page, cles_notees, cle, cle);
}

}  // namespace

void ajouter_style_page(std::string& styles_de_page, IndexCles& cles_notees, std::string_view cle) {
  noter_style_page(styles_de_page, cles_notees, cle);
}

void ClesNoteesPage::ajouter(std::string& styles_de_page, std::string_view cle) {
  if (NotesCredits* notes = notes_) {
    // The key touched last is the run's: the notes tell whether the list
    // holds it. Every key listed so far went in this way, and holds no
    // capital: a key without one that the list lacks is one the notes have
    // not marked listed.
    if (const std::size_t rang = notes->dernier();
        rang != NotesCredits::aucun && cles_egales(notes->cle(rang), cle)) {
      // Not listed yet: ajouter_style_page answered a listed one.
      if (!a_des_capitales(cle)) {
        styles_de_page.append(cle).push_back('*');
        notes->touche(rang).listee = true;
        return;
      }
    }
    // The index takes over for the rest of the pass, with the keys listed
    // so far (none of which has a capital).
    notes_ = nullptr;
    for (std::size_t r = 0; r < notes->nombre(); ++r)
      if (notes->touche(r).listee) index_.ajouter(notes->cle(r));
  }
  const auto a = reinterpret_cast<std::uintptr_t>(cle.data());
  Adresse& adresse =
      adresses_[static_cast<std::size_t>((a >> 3) * facteur_hachage >> (64 - bits_adresses))];
  // The index holds its keys in lower case: a key equal to the one held
  // under the number noted at its address has no capital, and the list
  // holds it. Another text may have come to that address since: that one
  // is looked up.
  if (adresse.numero != 0 && adresse.texte == cle.data() &&
      cles_egales(index_.cle(adresse.numero), cle))
    return;
  adresse = {cle.data(), noter_style_page(styles_de_page, index_, cle)};
}

[[gnu::flatten]] void ajouter_style_page(std::string& styles_de_page, ClesNoteesPage& notees,
                                         std::string_view cle) {
  // Most runs are of a key the page listed already, the one the run was
  // just credited to: the notes answer, with no look-up.
  if (const NotesCredits* notes = notees.notes_) {
    if (const std::size_t rang = notes->dernier(); rang != NotesCredits::aucun)
      if (notes->touche(rang).listee && cles_egales(notes->cle(rang), cle)) return;
  }
  notees.ajouter(styles_de_page, cle);
}

namespace {

// The indexes given back on this thread, empty, for the next pages. A page
// pass within another's (none today) takes one of its own.
std::vector<IndexCles>& index_pages_rendus() {
  thread_local std::vector<IndexCles> rendus;
  return rendus;
}

}  // namespace

ClesNoteesPage::ClesNoteesPage() {
  std::vector<IndexCles>& rendus = index_pages_rendus();
  if (rendus.empty()) return;
  index_ = std::move(rendus.back());
  rendus.pop_back();
}

ClesNoteesPage::~ClesNoteesPage() {
  index_.vider();
  // Without room to keep it, the index simply goes.
  try {
    index_pages_rendus().push_back(std::move(index_));
  } catch (...) {
  }
}

std::vector<style*> fiches_en_ordre(const EtatStyles& etat) {
  std::vector<style*> fiches;
  fiches.reserve(etat.dico_styles.size());
  for (const auto& entree : etat.dico_styles) fiches.push_back(entree.fiche.get());
  return fiches;
}

PresencePages::PresencePages(const EtatStyles& etat, std::size_t nombre_pages)
    : PresencePages(fiches_en_ordre(etat), nombre_pages) {}

PresencePages::PresencePages(std::vector<style*> fiches, std::size_t nombre_pages)
    : nombre_pages_(nombre_pages), fiches_(std::move(fiches)) {
  // Every map starts all "0"; each page's list then marks its own styles:
  // one look-up per entry of the lists, whatever the numbers of styles and
  // pages.
  for (style* fiche : fiches_) {
    style& s = *fiche;
    std::string nom = minuscules(s.NOM);
    std::size_t numero = noms_.numero(nom);
    if (numero == 0) {
      numero = noms_.ajouter(std::move(nom));
      groupes_.emplace_back();
    }
    groupes_[numero - 1].push_back(&s);
    volume_total_ += s.VOLUMEOCTETS;
  }
}

void PresencePages::remplir(std::size_t debut, std::size_t fin) const {
  for (std::size_t i = debut; i < fin && i < fiches_.size(); ++i)
    fiches_[i]->PAGES_01_HTML.assign(nombre_pages_, '0');
}

void PresencePages::marquer(std::span<const std::string_view> styles_de_page, std::size_t debut,
                            std::size_t fin) const {
  std::string minuscule;
  for (std::size_t i = debut; i < fin && i < styles_de_page.size(); ++i) {
    std::string_view liste = styles_de_page[i];
    for (auto p = liste.find('*'); p != std::string_view::npos; p = liste.find('*')) {
      const std::string_view nom = cle_en_minuscules(liste.substr(0, p), minuscule);
      liste.remove_prefix(p + 1);
      const std::size_t numero = noms_.numero(nom);
      if (numero == 0) continue;
      for (style* s : groupes_[numero - 1]) s->PAGES_01_HTML[i] = '1';
    }
  }
}

void calculer_presence_pages(EtatStyles& etat, std::span<const std::string_view> styles_de_page) {
  const PresencePages presence(etat, styles_de_page.size());
  etat.volume_total = presence.volume_total();
  presence.remplir(0, presence.nombre_styles());
  presence.marquer(styles_de_page, 0, styles_de_page.size());
}

void calculer_presence_pages(EtatStyles& etat, std::span<const std::string> styles_de_page) {
  const std::vector<std::string_view> vues(styles_de_page.begin(), styles_de_page.end());
  calculer_presence_pages(etat, std::span<const std::string_view>(vues));
}

// ---- Lookups ---------------------------------------------------------------

bool existe_style(const EtatStyles& etat, std::string_view nom_classe) {
  std::string cle = ".";
  cle += nom_classe;
  return etat.dico_styles.contient(cle);
}

ref_style trouver_style(const EtatStyles& etat, std::string_view cle) {
  if (auto fiche = etat.dico_styles.trouver(cle)) return fiche;
  const auto& classes = tables_page_locale().dico_classes_page;
  const auto it = classes.find(std::string(cle));
  return it == classes.end() ? nullptr : it->second;
}

bool est_style_lien(const EtatStyles& etat, std::string& cle) {
  if (!cle.starts_with('.')) cle.insert(0, 1, '.');
  ref_style fiche = etat.dico_styles.trouver(cle);
  if (!fiche) {
    const auto& styles_page = tables_page_locale().dico_styles_page;
    if (const auto it = styles_page.find(cle); it != styles_page.end()) fiche = it->second;
  }
  return fiche && !fiche->CUMULGISC.empty();
}

void changer_nom_interface(EtatStyles& etat, std::string_view cle, std::string_view nom_interface) {
  auto& registre = etat.dico_styles;
  if (const auto fiche = registre.trouver(cle)) {
    fiche->FAUX_NOM_INTERFACE = std::string(nom_interface);
    registre.deplacer_a_la_fin(cle);
    return;
  }
  auto& classes = tables_page_locale().dico_classes_page;
  const std::string cle_texte(cle);
  const auto it = classes.find(cle_texte);
  if (it == classes.end() || !it->second) return;  // unknown key: nothing to rename
  ref_style fiche = it->second;
  fiche->FAUX_NOM_INTERFACE = std::string(nom_interface);
  classes.erase(it);  // removed and added again: it moves to the end
  classes.insert({cle_texte, std::move(fiche)});
}

fiche_deux_textes noms_style_selectionne(const EtatStyles& etat, std::int16_t mode_travail,
                                         std::optional<std::string_view> styles_element_choisi,
                                         std::string_view classe_a_appliquer) {
  ref_style fiche;
  if (mode_travail == 2 || mode_travail == 8) {
    // The selected row's first style; no selected row, or a row without a
    // style, names no style.
    if (styles_element_choisi) {
      const auto fin = styles_element_choisi->find(marqueur_liste);
      if (fin != std::string_view::npos)
        fiche = etat.dico_styles.trouver(styles_element_choisi->substr(0, fin));
    }
  } else if (mode_travail == 3) {
    std::string cle = ".";
    cle += classe_a_appliquer;
    fiche = trouver_style(etat, cle);
  }
  if (!fiche) return {};
  const auto sans_point = [](std::string_view nom) {
    if (nom.starts_with('.')) nom.remove_prefix(1);
    return std::string(nom);
  };
  return {sans_point(fiche->NOM), sans_point(fiche->FAUX_NOM_INTERFACE)};
}

void recenser_polices_inconnues(const EtatStyles& etat) {
  auto& polices = tables_polices();
  for (const auto& entree : etat.dico_styles) {
    if (entree.fiche->VOLUMEOCTETS == 0) continue;
    std::string famille = minuscules(entree.fiche->POLICE);
    if (polices.dico_listes_polices.contains(famille) ||
        polices.dico_polices_installees.contains(famille) ||
        polices.dico_polices_inconnues.contains(famille))
      continue;
    polices.dico_polices_inconnues.insert({famille, famille});
  }
}

// ---- Neighbouring tables ---------------------------------------------------

TablesPageLocale& tables_page_locale() {
  static TablesPageLocale tables;
  return tables;
}

TablesPolices& tables_polices() {
  static TablesPolices tables;
  return tables;
}

}  // namespace cassora
