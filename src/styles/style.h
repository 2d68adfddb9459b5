// The style record and the style registry.
//
// Every distinct text formatting of the site is one `style` record, published
// as a CSS class whose name is the record's key (".style1", ".style2", ...).
// The site analysis hands each visible run of text to
// `trouver_ou_creer_style`, which finds the record whose formatting signature
// equals the run's, or creates the next numbered one, and credits the run's
// length to it. The registry `dico_styles` keeps insertion order, and that
// order is the order of the style sheet's rules: every credit moves the style
// to the end, in constant time.
//
// Records are shared: the registry and every caller hold the same record, so
// a property changed through any reference changes the registered style.
//
// What the registry reads of the page engine (the run's formatting, the page
// defaults, the body signature, the site's class selectors) is handed in by
// the caller through `RunAStyler`; the page table through the page lists.
#pragma once

#include <array>
#include <boost/multi_index/hashed_index.hpp>
#include <boost/multi_index/member.hpp>
#include <boost/multi_index/sequenced_index.hpp>
#include <boost/multi_index_container.hpp>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "styles/dictionnaire.h"
#include "styles/fiches_texte.h"

namespace cassora {

// One distinct text formatting. Fourteen properties and nothing else.
struct style {
  bool NOUVEAU = false;   // created by trouver_ou_creer_style in this analysis run
  std::string NOM;        // class selector with its dot (".style12"); the registry key
  std::string CUMULGISC;  // link style: 16 link-state values, each + "**"; empty: text style
  std::string FAUX_NOM_INTERFACE;  // name shown to the user, with its dot; empty = same as NOM
  std::string STYLEFREREPERE;      // family marker of identical styles; empty = no family
  std::string PAGES_01_HTML;       // one "1"/"0" per page of the page table, in page order
  double VOLUMEOCTETS = 0;         // characters of visible text set in this style; 0 = unused
  std::string GRAS;                // font-weight
  std::string ITALIQUE;            // font-style
  std::string SOULIGNE;            // text-decoration
  std::string T640;                // font-size, number + unit or keyword
  std::string POLICE;              // font-family list
  std::string COULEUR;             // text colour, upper case
  std::string COULEUR_BG;          // background colour, or "transparent"
};

using ref_style = std::shared_ptr<style>;

// The formatting signature: the lower-cased concatenation, without
// separators, of T640, POLICE, GRAS, ITALIQUE, SOULIGNE, CUMULGISC, COULEUR,
// COULEUR_BG.
std::string signature_style(const style& s);
// The same without CUMULGISC (the form of the body signature).
std::string signature_sans_lien(const style& s);

// The insertion-ordered table key -> style (`dico_styles`). Keys are exact
// (case-sensitive). Moving an entry to the end is constant time: a sequenced
// list for the order, a hash index for the keys.
class RegistreStyles {
 public:
  struct Entree {
    std::string cle;  // the style's NOM
    ref_style fiche;  // the shared record (never null)
  };

 private:
  using Table = boost::multi_index_container<
      Entree, boost::multi_index::indexed_by<
                  boost::multi_index::sequenced<>,
                  boost::multi_index::hashed_unique<
                      boost::multi_index::member<Entree, std::string, &Entree::cle>, hachage_cle,
                      egalite_cle>>>;
  Table table_;
  std::vector<std::string>* absences_ = nullptr;
  const std::vector<ref_style>* provisoires_ = nullptr;
  // The record of a provisional key beside the table; null for any other.
  const ref_style* provisoire(std::string_view cle) const;
  void noter_absence(std::string_view cle) const {
    if (absences_) absences_->emplace_back(cle);
  }

 public:
  using const_iterator = Table::nth_index<0>::type::const_iterator;

  std::size_t size() const noexcept { return table_.size(); }
  bool empty() const noexcept { return table_.empty(); }
  const_iterator begin() const noexcept { return table_.get<0>().begin(); }
  const_iterator end() const noexcept { return table_.get<0>().end(); }

  bool contient(std::string_view cle) const;
  // The record under the key, or null.
  ref_style trouver(std::string_view cle) const;
  // The same without sharing the record (the registry keeps it); a look-up
  // in vain is noted unless `noter` is false.
  style* fiche(std::string_view cle, bool noter = true) const;
  // Adds the record at the end under the key; a key already present takes
  // the new record and moves to the end (remove, then add again).
  void ajouter_a_la_fin(const std::string& cle, ref_style fiche);
  // Moves the entry to the end (remove and add again); false when absent.
  bool deplacer_a_la_fin(std::string_view cle);
  // The same, answering the moved entry's record (null when absent): one
  // look-up for the credit of a run. A look-up in vain is noted unless
  // `noter` is false.
  style* amener_a_la_fin(std::string_view cle, bool noter = true);
  // Removes the entry, keeping the order of the others; false when absent.
  bool retirer(std::string_view cle);
  void vider() noexcept { table_.clear(); }
  // Empties the registry, handing its entries over: the caller lets them go
  // when it suits it.
  RegistreStyles extraire() noexcept {
    RegistreStyles entrees;
    entrees.table_.swap(table_);
    return entrees;
  }
  // Keys looked up and not found are noted there while it is set (a copy
  // of the registry that a page analysed ahead of its turn works on).
  void noter_absences(std::vector<std::string>* absences) noexcept { absences_ = absences; }
  // While it is set, the look-ups find the styles under provisional keys
  // (cle_provisoire) there, by rank: a page analysed ahead of its turn
  // keeps the styles it creates beside its copy of the registry.
  void voir_provisoires(const std::vector<ref_style>* provisoires) noexcept {
    provisoires_ = provisoires;
  }
  // The keys in order, taken once (safe to walk while entries move).
  std::vector<std::string> cles() const;
};

// A style creation of a page analysed ahead of its turn, made later, in
// page order, on the project's registry: the run needed a style the
// registry's copy lacked; the page used a provisional key for it
// (cle_provisoire), and its turn finds the style or creates it, under the
// name the registry then gives.
struct OperationDifferee {
  std::string cle;
  std::shared_ptr<const style> creation;  // the record made for the run
  std::string signature;                  // its formatting signature
  // A creation's signature hashed as the signature index hashes it (0: not
  // noted), so that the page's turn does not hash it again.
  std::size_t hachage_signature = 0;
};

// One credit of a page in summed form (resumer_operations), made later, in
// page order, on the project's registry: the style under `cle` moves to the
// end and its volume grows by `longueur`, the sum of the lengths the page
// credited it (none in a preview pass).
struct CreditResume {
  std::string cle;
  double longueur = 0;
};

// The credits of a page as they come (noter_credit): the keys touched,
// ranked in the order of their first touch, each with the count of
// touches when it was last touched and the sum of the lengths credited to
// it. Emptied for the next page, it keeps its room, and the numbers it gave
// the keys: a worker's pages credit mostly the same styles, and a key met
// on a page before is ranked on the next without being copied and placed
// again.
class NotesCredits {
 public:
  struct Touche {
    std::size_t dernier_contact = 0;
    double volume = 0;
    std::uint32_t numero = 0;  // the key's number in cles_
    // The page's style list holds the key (see ClesNoteesPage::suivre).
    bool listee = false;
  };
  // The key's rank, the key added at the end when the page had not touched
  // it.
  std::size_t rang(std::string_view cle);
  std::size_t nombre() const noexcept { return touches_.size(); }
  const std::string& cle(std::size_t rang) const { return cles_.cle(touches_[rang].numero); }
  const Touche& touche(std::size_t rang) const { return touches_[rang]; }
  Touche& touche(std::size_t rang) { return touches_[rang]; }
  // A touch of the key of that rank: its count of touches noted, the rank
  // kept as the last touched.
  Touche& toucher(std::size_t rang) {
    dernier_ = rang;
    Touche& touche = touches_[rang];
    touche.dernier_contact = contacts++;
    return touche;
  }
  // The rank of the key touched last; aucun when none is.
  static constexpr std::size_t aucun = std::numeric_limits<std::size_t>::max();
  std::size_t dernier() const noexcept { return dernier_; }
  std::size_t contacts = 0;
  void vider() noexcept;

  // The styles the page credited under a key of the signature index of the
  // registry's copy, by the address of that key: a page's pass leaves the
  // copy as it is, so that the address stands for the key, and the record
  // found under it stays, for the whole pass. Emptied with the notes.
  struct Credite {
    const std::string* cle = nullptr;
    style* fiche = nullptr;
    std::size_t rang = 0;
    bool nouveau = false;  // the record's NOUVEAU, which never changes once made
    // The page the place was taken for (see page_); set by retenir.
    std::uint32_t page = 0;
  };
  const Credite* credite(const std::string* cle) const noexcept;
  const Credite* retenir(const Credite& credite);

 private:
  // Every key the notes met, on this page or one before, up to
  // cles_gardees of them.
  static constexpr std::size_t cles_gardees = std::size_t{1} << 16;
  IndexCles cles_;
  // By key number less one: the key's rank on the page of that number
  // (none on the page in hand when the number is another's).
  struct RangPage {
    std::uint32_t page = 0;
    std::uint32_t rang = 0;
  };
  std::vector<RangPage> rangs_;
  std::vector<Touche> touches_;  // by rank
  std::size_t dernier_ = aucun;
  std::vector<Credite> credites_;  // open addressing by address, at most half full
  std::size_t nombre_credites_ = 0;
  // The number of the page in hand. What rangs_ and credites_ hold for an
  // earlier page is void: emptying the notes moves on to the next number
  // instead of clearing tables as large as the most keys met.
  std::uint32_t page_ = 1;
  Credite* placer(const Credite& credite) noexcept;
};

// The provisional key of the n-th style a page analysed ahead of its turn
// created: ".", a 0x01 byte, n, a 0x02 byte. A page whose text holds a
// 0x01 byte creates none (see CreditsDifferes::creation_permise).
std::string cle_provisoire(std::size_t n);
// The text with every provisional key (without its dot) replaced by the
// real key of that rank (without its dot).
std::string remplacer_cles_provisoires(std::string_view texte,
                                       const std::vector<std::string>& cles_reelles);

// What a copy of the registry that a page analysed ahead of its turn works
// on keeps instead of writing the records (which it shares with the
// project's registry): the operations, summed as they come, and the keys
// the page looked up without finding them (a style created meanwhile by a
// page before it would have answered).
struct CreditsDifferes {
  // The creations in the order they came.
  std::vector<OperationDifferee> operations;
  // After resumer_operations, the credits in summed form: one per style the
  // page touched, in the order of its last touch.
  std::vector<CreditResume> credits;
  // The credits as they come.
  NotesCredits notes;
  // A length credited was not a whole number of characters (see
  // noter_credit): the page is left to its turn.
  bool longueur_inexacte = false;
  // The page may create styles under provisional keys; otherwise a run
  // needing a new style marks creation_refusee.
  bool creation_permise = false;
  bool creation_refusee = false;
  std::size_t creations = 0;
  std::vector<std::string> cles_absentes;
  // The styles the page created, by rank, and their signatures, numbered
  // from 1 in the same order: the page looks them up there, beside the
  // registry's copy, which it leaves as it was.
  std::vector<ref_style> provisoires;
  IndexCles signatures_provisoires;
};

// State of the style registry (a member of the project value).
struct EtatStyles {
  // Every formatting of the site, key (NOM) -> style; the order is the order
  // of the style sheet's rules and breaks ties in the main-style choice.
  RegistreStyles dico_styles;
  // Formatting signature -> key, for the used styles; rebuilt by every style
  // sheet write, emptied when a project closes.
  dictionnaire<std::string> dico_signatures;
  // Base word of generated style names (string-table text 1833), set at the
  // start of every analysis run.
  std::string radical_nom_style = "style";
  // The page being analysed used a style created in this run, or created one.
  // Reset for every page; read by the page verdict.
  bool page_nouveaux_styles = false;
  // Sum of the text volumes of all styles: the base of every percentage shown.
  double volume_total = 0;
  // Interface names (with their dot) of the used styles, each followed by
  // "*", in registry order; a new interface name must not occur in it.
  std::string noms_interface;
  // Key of the main style (the class that becomes the body rule); empty when
  // none. Chosen by the main-style rules; read here by the style lookup.
  std::string cle_style_principal;
  // Set on a copy of the registry that a page analysed ahead of its turn
  // works on: credits are noted there, records are never written and no
  // style is created. Null on the project's own registry.
  CreditsDifferes* differes = nullptr;
  // On such a copy, kept from page to page: the record found under the key
  // of each entry of dico_signatures, by the entry's rank, once a page
  // looked it up (with its NOUVEAU), so that the pages after it read
  // neither the registry nor the record. A copy only gains entries and
  // styles, and a key names the same record all through; an entry given
  // another key is forgotten here (ajouter_style_rejoue). Emptied when a
  // copy is made; empty on the project's own registry.
  struct FicheSignature {
    style* fiche = nullptr;
    bool nouveau = false;
  };
  std::vector<FicheSignature> fiches_signatures;
};

// Empties the registry, and the interface names of its styles, for a new
// analysis run, and sets the base word of generated names. Signatures and
// volumes are left to their owners. Answers the former entries, which the
// caller lets go when it suits it (thousands of records take a while).
RegistreStyles vider_registre_styles(EtatStyles& etat, std::string radical_nom_style);

// Start of the entry "." + nom in a list of interface names (each entry
// followed by "*"), compared entry by entry without regard to case, so that
// a name is never found inside a longer one; npos when it is not there.
std::size_t chercher_nom_interface(std::string_view noms_interface, std::string_view nom);

// The formatting fields of the engine's formatting record that make a style.
struct FormatRun {
  std::string famille_police;
  std::string couleur_texte;
  std::string couleur_fond;
  std::string graisse;
  std::string style_police;
  std::string decoration;
  std::string etats_lien;  // link-state list (16 values, each + "**"); text runs: empty
  std::string taille_police;
};

// The page defaults in force (values of the engine's formatting state).
struct DefautsPage {
  std::string fond_defaut = "transparent";
  std::string couleur_defaut = "#000000";
  std::string police_defaut = "\"times new roman\"";
  std::string taille_defaut = "12pt";
  std::string graisse_defaut = "normal";
  std::string style_police_defaut = "normal";
  std::string decoration_defaut = "none";
};

// Whether a text run's completion gives this field the page default: a
// field left empty or blank takes it, unless it holds it already. Most
// fields hold a value that starts with no blank, and are passed over
// inline.
[[gnu::always_inline]] inline bool champ_a_completer(const std::string& champ,
                                                     const std::string& defaut) {
  if (!champ.empty() && champ.front() != ' ') return false;
  return champ.find_first_not_of(' ') == std::string::npos && champ != defaut;
}

// Answers whether a lower-cased class selector (".style6") is one of the
// site's own class selectors (the engine's class selector registry).
using TestSelecteurClasse = std::function<bool(const std::string& selecteur_minuscules)>;

// One run of visible text as the engine hands it to the style lookup.
struct RunAStyler {
  // -1 in the engine: the run is link text and `format` is the record that
  // the link styling composed for it (taken unchanged, no default filled).
  bool dans_lien = false;
  // Text run: the run's formatting record (format_texte); its empty fields
  // are filled from `defauts` in place. Link run: the composed link record.
  FormatRun format;
  // The page defaults in force (text runs only).
  const DefautsPage* defauts = nullptr;
  // Text run: the caller has already filled the record's empty fields from
  // `defauts` and emptied its link-state list, which the lookup then leaves
  // alone.
  bool format_complet = false;
  // The run's length in characters, credited to its style.
  double longueur_texte = 0;
  // The page links the program's own style sheet.
  bool page_deja_traitee = false;
  // Preview pass of a page already analysed: nothing is credited.
  bool passe_apercu = false;
  // The main style's signature in the form of signature_sans_lien.
  std::string_view signature_body;
  // The site's class selectors, which generated names must avoid; may be empty.
  TestSelecteurClasse est_selecteur_classe;
};

// Finds or creates the run's style and credits the run's length to it;
// answers the style's key. The credited style moves to the end of
// dico_styles. Sets page_nouveaux_styles when the style is new in this run.
std::string trouver_ou_creer_style(EtatStyles& etat, RunAStyler& run);

// The formatting fields of a run where they live (the engine's record), in
// FormatRun's order: the lookup below reads them, and completes a text run's
// fields in place, without copying them.
struct ChampsRun {
  std::string& famille_police;
  std::string& couleur_texte;
  std::string& couleur_fond;
  std::string& graisse;
  std::string& style_police;
  std::string& decoration;
  std::string& etats_lien;
  std::string& taille_police;
};

// The same lookup on those fields (run.format is not read).
// `tampon_signature` is a scratch text the caller keeps from run to run, so
// that its buffer serves again; what it holds on entry or after does not
// matter (the signature is written in its first bytes). The key answered
// is a view of the key where the registry keeps it (the signature index,
// the main style's key, the new record): it holds until the registry or
// its index next changes, and no string is built for it. On a copy of the
// registry, a provisional key is kept for the thread: it holds until the
// thread's next look-up.
std::string_view trouver_ou_creer_style(EtatStyles& etat, const RunAStyler& run, const ChampsRun& f,
                                        std::string& tampon_signature);

// Gives a text run's empty fields (blanks only) the page defaults, and
// empties its link-state list.
void completer_format_texte(const ChampsRun& f, const DefautsPage& d);

// Notes a credit of a page analysed ahead of its turn: the style under
// `cle` is touched (it will move to the end) and, when `au_volume`, gets
// `longueur` added to its volume. A length is a count of characters,
// a whole number: added up, such lengths make an exact sum, which one
// addition then adds to the volume (a whole number too) exactly as the
// additions one by one would. A length that is not one marks the page
// (longueur_inexacte).
void noter_credit(CreditsDifferes& differes, std::string_view cle, double longueur,
                  bool au_volume);
// The same for the key of that rank in the page's notes.
void noter_credit_rang(CreditsDifferes& differes, std::size_t rang, double longueur,
                       bool au_volume);

// Puts a page's operations in summed form, which leaves a registry exactly
// as the operations one by one do, with one move per style: first the
// creations in their order (no credit, in `operations`), then one credit
// per style the page touched, in the order of its last touch, with the sum
// of its lengths (in `credits`).
// A registry's order is that of the last moves (untouched styles first);
// names depend only on the creations' order; volumes get the same additions
// in the same order.
void resumer_operations(CreditsDifferes& differes);

// A style the page's turn created for a provisional key: its key and
// record as the registry holds them, and its signature.
struct StyleRejoue {
  std::string cle;
  ref_style fiche;
  std::string signature;
};

// Makes the operations (in summed form: the creations, then the credits) a
// page analysed ahead of its turn noted; answers the real key of each of its
// provisional keys, in order. New styles avoid the site's class selectors as
// trouver_ou_creer_style's do; each is added to `creees` when given.
std::vector<std::string> rejouer_operations(EtatStyles& etat, const CreditsDifferes& differes,
                                            const TestSelecteurClasse& est_selecteur_classe,
                                            std::vector<StyleRejoue>* creees = nullptr);
// Puts a style created in the page's turn into a copy of the registry, as
// that turn put it into the registry (the copy then finds it by its
// signature and its key).
void ajouter_style_rejoue(EtatStyles& copie, const StyleRejoue& cree);
// Lets the page's provisional styles go once its pass is over: its
// creations keep their records, and take their signatures.
void oublier_styles_provisoires(CreditsDifferes& differes) noexcept;

// A free key: "." + radical_nom_style + n, n from the number of styles + 1 up,
// skipping keys of dico_styles, interface names in use (noms_interface, case
// ignored) and the site's class selectors. Registers nothing.
std::string nouveau_nom_style(const EtatStyles& etat,
                              const TestSelecteurClasse& est_selecteur_classe = {});

// True when nouveau_nom_style may yet answer `cle` while the registry only
// grows: "." + radical_nom_style + a number as it writes them (no leading
// zero), above the number of styles, that is not a class selector.
bool nom_style_a_venir(const EtatStyles& etat, std::string_view cle,
                       const TestSelecteurClasse& est_selecteur_classe = {});

// Records in a page's style list (its `styles_de_page`: keys each followed by
// "*") that the page uses the style, unless the list holds it already.
void ajouter_style_page(std::string& styles_de_page, std::string_view cle);
// The same for the pass that builds the list: `cles_notees` holds the list's
// keys lower-cased (the caller starts both empty), so a page of many styles
// costs one look-up per run, not a search through its list.
void ajouter_style_page(std::string& styles_de_page,
                        IndexCles& cles_notees,
                        std::string_view cle);

// An empty index for the keys of one page's style list, lent by the thread
// for as long as the page's pass holds it, then emptied and given back: the
// room it grew to serves the thread's next page, where an index made anew
// for every page would grow again and place every key again at each step.
// Beside it, the number each key was found or added under, by the address
// of the text the key was handed in (a run's key is most often a view of
// the key the registry keeps, at the same place from run to run).
class ClesNoteesPage {
 public:
  ClesNoteesPage();
  ~ClesNoteesPage();
  ClesNoteesPage(const ClesNoteesPage&) = delete;
  ClesNoteesPage& operator=(const ClesNoteesPage&) = delete;

  // On a copy of the registry, every run's key is credited to the page's
  // notes just before it is listed: the notes' numbering of the keys then
  // serves the list too, and a key is numbered once for both. Taken only
  // while the notes and the list are both empty (a page's pass starts
  // them so); the list's own index takes over, with the keys listed so
  // far, at the first key that is not the one touched last, or that holds
  // a capital (the list ignores case, the notes do not).
  void suivre(NotesCredits* notes) noexcept {
    notes_ = notes && notes->nombre() == 0 && index_.taille() == 0 ? notes : nullptr;
  }

 private:
  friend void ajouter_style_page(std::string& styles_de_page, ClesNoteesPage& notees,
                                 std::string_view cle);
  // ajouter_style_page but for a key the notes know listed; apart, so that
  // the common case costs a run no more than its few instructions.
  [[gnu::noinline]] void ajouter(std::string& styles_de_page, std::string_view cle);
  NotesCredits* notes_ = nullptr;
  // A key handed in at an address, and its number in the index; no
  // number: an empty place.
  struct Adresse {
    const char* texte = nullptr;
    std::size_t numero = 0;
  };
  static constexpr std::size_t bits_adresses = 9;
  IndexCles index_;
  std::array<Adresse, std::size_t{1} << bits_adresses> adresses_{};
};
// ajouter_style_page for a page's pass: a key handed in at the address it
// was before, and that the index holds as it is there, is known without a
// look-up; any other goes through the index, which decides.
void ajouter_style_page(std::string& styles_de_page, ClesNoteesPage& notees, std::string_view cle);

// True when "." + the class name is a key of dico_styles.
bool existe_style(const EtatStyles& etat, std::string_view nom_classe);

// The record under the key in dico_styles, else in the Local-mode page
// classes; null when neither holds it. Adds nothing.
ref_style trouver_style(const EtatStyles& etat, std::string_view cle);

// True when the style is a link style (CUMULGISC not empty). A key without
// its leading dot gets it in the caller's variable first. Looked up in
// dico_styles, then in the Local-mode page styles; unknown keys give false.
bool est_style_lien(const EtatStyles& etat, std::string& cle);

// Gives the style under the key (dico_styles, else the Local-mode page
// classes) the interface name and moves its entry to the end of its table.
// An unknown key changes nothing.
void changer_nom_interface(EtatStyles& etat, std::string_view cle, std::string_view nom_interface);

// Names of the style chosen in the styles window, without their dots:
// texte_a = NOM, texte_b = FAUX_NOM_INTERFACE (empty when it is empty).
// `mode_travail`: 2 and 8 (the global modes) read the selected row's style
// list (`styles_element_choisi`, the element's keys each + "**"; none when no
// row is selected), 3 (Local mode) the class to apply. No style: both empty.
fiche_deux_textes noms_style_selectionne(const EtatStyles& etat, std::int16_t mode_travail,
                                         std::optional<std::string_view> styles_element_choisi,
                                         std::string_view classe_a_appliquer);

// Adds the font families of used styles that no font table knows to the
// unknown-fonts table (tables of the style editing tools).
void recenser_polices_inconnues(const EtatStyles& etat);

// The registry's records, in its order.
std::vector<style*> fiches_en_ordre(const EtatStyles& etat);

// Sets every style's page map (PAGES_01_HTML: one "1"/"0" per page) from the
// pages' style lists, in page order, and sets volume_total. Registry order
// is kept.
void calculer_presence_pages(EtatStyles& etat, std::span<const std::string_view> styles_de_page);
void calculer_presence_pages(EtatStyles& etat, std::span<const std::string> styles_de_page);

// The same in steps, so that the work may be shared by several threads:
// the styles are gathered (their volumes summed: volume_total(); the
// registry is only read); each range of styles has its maps set all "0"
// (remplir); then each range of pages marks its own styles, touching only
// its own places in the maps. Every map is filled before any page is
// marked. Names are matched case ignored, so names that differ only in
// case share their marks.
class PresencePages {
 public:
  PresencePages(const EtatStyles& etat, std::size_t nombre_pages);
  // The same from the registry's records in its order, taken beforehand
  // (fiches_en_ordre): the registry itself is not read, and may meanwhile
  // change its order.
  PresencePages(std::vector<style*> fiches, std::size_t nombre_pages);
  std::size_t nombre_styles() const noexcept { return fiches_.size(); }
  double volume_total() const noexcept { return volume_total_; }
  void remplir(std::size_t debut, std::size_t fin) const;
  void marquer(std::span<const std::string_view> styles_de_page, std::size_t debut,
               std::size_t fin) const;

 private:
  std::size_t nombre_pages_ = 0;
  double volume_total_ = 0;
  std::vector<style*> fiches_;                // every style, in registry order
  IndexCles noms_;                            // lower-case key -> group number
  std::vector<std::vector<style*>> groupes_;  // the styles of each lower-case key
};

}  // namespace cassora
