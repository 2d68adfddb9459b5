// Style attributes and the element stack. See attributs_balise.h.
//
// Helper verbs: lire_ (read an attribute of the tag), pousser_ (record what
// an element pushed), annuler_ (revert it at the end tag), retirer_ (take an
// attribute out of the tag).
#include "engine/attributs_balise.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "engine/balayage.h"
#include "engine/balise.h"
#include "engine/declarations_css.h"
#include "engine/page_analyse.h"
#include "engine/projet_analyse.h"
#include "engine/style_liens.h"
#include "styles/outils_texte.h"
#include "styles/style.h"

namespace cassora {

void effacer_contexte(EtatAttributs& etat) {
  // A record is empty while its flag is down (the flag and the record are
  // set together): only a record that was taken needs clearing.
  if (etat.contexte_trouve) etat.format_contextuel = fiche_format{};
  if (etat.contexte_lien_trouve) etat.format_contextuel_lien = fiche_format{};
  etat.contexte_trouve = false;
  etat.contexte_lien_trouve = false;
}

void reinitialiser_etat_attributs(EtatAttributs& etat) {
  etat.pile_elements.clear();
  etat.pile_spans.clear();
  etat.profondeur_spans = 0;
  etat.chemin_elements.clear();
  etat.classe_lien_traitee = false;
  effacer_contexte(etat);
}

// ---- Element path -------------------------------------------------------------

namespace {

constexpr std::string_view marque_segment = "**";
constexpr std::string_view marque_classe = "%%";
constexpr std::string_view marque_id = "\xC2\xA7\xC2\xA7";  // "§§"

// Appends the segment of a start tag without class or id: "**" + name +
// "%%" + "§§", in one growth of the path.
void ajouter_segment(std::string& chemin, std::string_view nom) {
  constexpr std::string_view fin_segment = "%%\xC2\xA7\xC2\xA7";
  static_assert(marque_segment.size() == 2 && fin_segment.size() == 6);
  static_assert(fin_segment.substr(0, 2) == marque_classe && fin_segment.substr(2) == marque_id);
  const std::size_t depart = chemin.size();
  chemin.resize(depart + 2 + nom.size() + 6);
  char* p = chemin.data() + depart;
  std::memcpy(p, marque_segment.data(), 2);
  // A tag name is a few bytes long: copied inline, without the library call.
  copier_octets(p + 2, nom.data(), nom.size());
  std::memcpy(p + 2 + nom.size(), fin_segment.data(), 6);
}

}  // namespace

void retirer_segment_chemin(EtatAttributs& etat) {
  // The last "**", as rfind finds it, looked for inline (every end tag
  // removes a segment).
  static_assert(marque_segment == "**");
  std::string& chemin = etat.chemin_elements;
  const std::size_t p = derniere_marque(chemin.data(), chemin.size());
  if (p != std::string::npos) chemin.erase(p);
}

// Told by length and first letter, then compared with the one name the tag
// can be (each comparison of known length stays inline).
bool element_vide(std::string_view nom) noexcept {
  switch (nom.size()) {
    case 2:
      return nom == "br" || nom == "hr";
    case 3:
      return nom == "col" || nom == "img" || nom == "wbr";
    case 4:
      return nom == "area";
    case 5:
      switch (nom[0]) {
        case 'e':
          return nom == "embed";
        case 'i':
          return nom == "input";
        case 'p':
          return nom == "param";
        default:
          return nom == "track";
      }
    case 6:
      return nom == "source";
    default:
      return false;
  }
}

void prendre_format_contextuel(PageAnalyse& page, std::string_view selecteur) {
  EtatAttributs& etat = page.attributs;
  if (const fiche_format* fiche = page.format.selecteurs_contextuels.trouver(selecteur)) {
    etat.format_contextuel = *fiche;
    etat.contexte_trouve = true;
  }
}

void prendre_format_contextuel_lien(PageAnalyse& page, std::string_view selecteur) {
  EtatAttributs& etat = page.attributs;
  if (const fiche_format* fiche = page.format.selecteurs_liens.trouver(selecteur)) {
    etat.format_contextuel_lien = *fiche;
    etat.contexte_lien_trouve = true;
  }
}

namespace {

// Whether the page has any contextual selector (most pages have none).
bool selecteurs_contextuels_presents(const EtatFormat& format) {
  return format.selecteurs_contextuels.taille() != 0 || format.selecteurs_liens.taille() != 0;
}

}  // namespace

void chercher_selecteurs_contextuels(PageAnalyse& page) {
  const EtatFormat& format = page.format;
  if (!selecteurs_contextuels_presents(format)) return;
  const std::string_view chemin = page.attributs.chemin_elements;
  const std::size_t d = chemin.rfind(marque_segment);
  if (d == std::string_view::npos) return;
  const std::string_view segment = chemin.substr(d + marque_segment.size());
  const std::size_t c_propre = segment.find(marque_classe);
  const std::string_view balise = segment.substr(0, c_propre);
  if (balise.empty()) return;
  // The element's own class (".name"), empty when it has none.
  std::string_view classe;
  if (c_propre != std::string_view::npos) {
    classe = segment.substr(c_propre + marque_classe.size());
    classe = classe.substr(0, classe.find(marque_id));
  }
  const bool lien = balise == "a";
  if ((lien ? format.selecteurs_liens : format.selecteurs_contextuels).taille() == 0) return;

  std::string_view parent_balise, parent_classe, parent_id;
  const std::string_view avant = chemin.substr(0, d);
  if (const std::size_t dp = avant.rfind(marque_segment); dp != std::string_view::npos) {
    const std::string_view parent = avant.substr(dp + marque_segment.size());
    const std::size_t c = parent.find(marque_classe);
    parent_balise = parent.substr(0, c);
    if (c != std::string_view::npos) {
      const std::string_view reste = parent.substr(c + marque_classe.size());
      const std::size_t i = reste.find(marque_id);
      parent_classe = reste.substr(0, i);
      if (i != std::string_view::npos) parent_id = reste.substr(i + marque_id.size());
    }
  }

  // The candidates are made one after the other in the same buffer; the
  // last one found wins. The element's class weighs more than its tag name.
  std::string candidat;
  candidat.reserve(parent_balise.size() + std::max(parent_classe.size(), parent_id.size()) + 1 +
                   std::max(balise.size(), classe.size()));
  const auto essayer = [&](std::string_view debut, std::string_view suite,
                           std::string_view element) {
    candidat.assign(debut);
    candidat += suite;
    candidat += ' ';
    candidat += element;
    if (lien) {
      prendre_format_contextuel_lien(page, candidat);
    } else {
      prendre_format_contextuel(page, candidat);
    }
  };
  const auto essayer_parents = [&](std::string_view element) {
    if (!parent_classe.empty()) essayer(parent_classe, {}, element);
    if (!parent_balise.empty() && !parent_classe.empty())
      essayer(parent_balise, parent_classe, element);
    if (!parent_id.empty()) essayer(parent_id, {}, element);
  };
  essayer_parents(balise);
  // ".tip .text": a rule of the page that stays in it too, but the run's
  // own class, on an element inside, would hide it.
  if (!lien && !classe.empty()) essayer_parents(classe);
}

// ---- Attributes -----------------------------------------------------------------

namespace {

// The record that reverts, once, every formatting field the given record
// sets.
fiche_format format_annulant(const fiche_format& pousse) {
  fiche_format annul;
  bool quelque_chose = false;
  for (const numero_propriete n : proprietes_format) {
    if (champ_format(pousse, n).empty()) continue;
    champ_format(annul, n) = valeur_annul;
    quelque_chose = true;
  }
  return quelque_chose ? annul : fiche_format{};
}

// The formatting a style attribute's value pushes (its declarations parsed
// in absorbing mode, merged over an empty record). The text starts with the
// attribute's quote.
fiche_declaration lire_style(EtatValeursCss& valeurs_css, const PageAnalyse& page,
                             const std::string& texte_style) {
  const char guillemet = texte_style.starts_with('\'') ? '\'' : '"';
  return analyser_declarations(valeurs_css, page, texte_style, true, 0, guillemet);
}

// The end tag of an element whose attributes pushed formatting: each record
// that pushed is reverted once, so a property set by both the class and the
// style attribute is popped twice, as it was pushed twice.
void annuler_element(EtatValeursCss& valeurs_css, PageAnalyse& page,
                     const fiche_pile_element& entree, std::string_view nom) {
  EtatFormat& format = page.format;
  const std::string& regles = entree.regles_pile;
  if (regles.size() > 1 && regles[1] == '1') {
    const fiche_format* classe =
        format.selecteurs_classes.trouver(std::string(nom) + entree.classe_pile);
    if (!classe) classe = format.selecteurs_classes.trouver(entree.classe_pile);
    if (classe) appliquer_format(format, format_annulant(*classe));
  }
  if (regles.size() > 2 && regles[2] == '1') {
    if (const fiche_format* id = format.selecteurs_id.trouver(entree.id_pile))
      appliquer_format(format, format_annulant(*id));
  }
  if (!regles.empty() && regles[0] == '1') {
    const fiche_declaration d = lire_style(valeurs_css, page, entree.style_pile);
    appliquer_format(format, format_annulant(fusionner_fiches_format(format, format.format_vide,
                                                                     d.format_declare)));
  }
}

// Takes the attribute starting at `debut` out of the tag, with the blank
// before it, through the closing quote of its value (nothing when it is not
// closed).
void retirer_attribut(std::string& jeton, std::size_t debut, char guillemet = '"') {
  const std::size_t q1 = jeton.find(guillemet, debut);
  if (q1 == std::string::npos) return;
  const std::size_t q2 = jeton.find(guillemet, q1 + 1);
  if (q2 == std::string::npos) return;
  const std::size_t depuis = avec_blanc_avant(jeton, debut);
  jeton.erase(depuis, q2 + 1 - depuis);
}

// True when the span start tag holds no attribute once the class that names
// one of the program's own styles (which the markers replace) is left
// aside: only then may the span leave the page without losing anything.
bool span_sans_attribut(std::string jeton, bool classe_du_programme) {
  if (classe_du_programme) {
    const std::size_t p = chercher_attribut(jeton, "class");
    if (p != std::string::npos) retirer_attribut(jeton, p);
  }
  std::string_view reste(jeton);
  if (!commence_par_sans_casse(reste, "<span")) return false;
  reste.remove_prefix(5);
  return reste.find_first_not_of(" />") == std::string_view::npos;
}

// A style attribute at i: style="..." or, when its value holds a double
// quote, style='...' (the regular form of a tag keeps those apostrophes).
bool attribut_style_en(std::string_view balise, std::size_t i) noexcept {
  if (attribut_en(balise, i, "style")) return true;
  return balise.size() - i >= 7 && balise[i + 5] == '=' && balise[i + 6] == '\'' &&
         egal_sans_casse(balise.substr(i, 5), "style");
}

// The rules flags of the entry of a container that pushed nothing.
constexpr std::string_view regles_sans_formatage = "000";

bool entree_sans_formatage(const fiche_pile_element& entree) {
  return entree.regles_pile == regles_sans_formatage;
}

// An anchor that took the element rule of "a" is open.
bool ancre_ouverte(const EtatFormat& format) {
  const std::size_t i = format.selecteurs_balises.indice("a");
  return i != 0 && i <= format.ouvertures_balises.size() && format.ouvertures_balises[i - 1] > 0;
}

// The entry pushed for the tag in hand, or null when none was pushed yet.
fiche_pile_element* entree_de_la_balise(EtatAttributs& etat, bool poussee) {
  return poussee ? &etat.pile_elements.back() : nullptr;
}

}  // namespace

PositionsAttributs reperer_attributs(std::string_view balise) noexcept {
  PositionsAttributs r;
  // The shortest of them, id=", starts after a blank and takes four bytes:
  // a tag of fewer than five bytes (<b>, <td>) holds none.
  if (balise.size() < 5) return r;
  parcourir_debuts_attributs(balise, 0, [&](std::size_t i) {
    switch (minuscule_ascii(balise[i])) {
      case 's':
        if (r.style == std::string::npos && attribut_style_en(balise, i)) r.style = i;
        break;
      case 'c':
        if (r.classe == std::string::npos && attribut_en(balise, i, "class")) r.classe = i;
        break;
      case 'i':
        if (r.id == std::string::npos && attribut_en(balise, i, "id")) r.id = i;
        break;
      case 'h':
        if (r.href == std::string::npos && attribut_en(balise, i, "href")) r.href = i;
        break;
      default:
        break;
    }
    return false;
  });
  return r;
}

void traiter_attributs_balise(ProjetAnalyse& projet, PageAnalyse& page,
                              const std::string& nom_balise, int /*numero_page*/) {
  EtatAttributs& etat = page.attributs;
  EtatFormat& format = page.format;
  EtatBalayage& balayage = page.balayage;
  // Read in place; only a step that changes the tag takes its own text.
  JetonCourant& jeton = balayage.jeton_courant;
  // Compared as a view: comparisons with a literal stay inline.
  const std::string_view n = nom_balise;
  const bool lien = n == "a";
  const bool span = n == "span";
  bool rafraichir = false;
  bool retirer_span = false;

  const bool fin = n.starts_with('/');
  if (fin) {
    const std::string_view t = n.substr(1);
    retirer_segment_chemin(etat);
    // The text formatting loses the override of a contextual selector here:
    // without a fresh copy, the runs after the element would keep it.
    if (etat.contexte_trouve) rafraichir = true;
    // (Most end tags find no override to clear.)
    if (etat.contexte_trouve || etat.contexte_lien_trouve) effacer_contexte(etat);
    // The entries of containers that pushed nothing stand aside for the end
    // tag of an element around them (the browser closes them with it).
    std::vector<fiche_pile_element>& pile = etat.pile_elements;
    auto entree = pile.end();
    while (entree != pile.begin() && std::prev(entree)->balise_pile != t &&
           entree_sans_formatage(*std::prev(entree)))
      --entree;
    if (entree != pile.begin() && std::prev(entree)->balise_pile == t) {
      --entree;
      if (!entree_sans_formatage(*entree)) {
        annuler_element(projet.valeurs_css, page, *entree, t);
        rafraichir = true;
      }
      pile.erase(entree, pile.end());
    }
  }

  // The tag's index in the tag registry, which nothing below changes (an a
  // tag's is looked up only when it is needed).
  std::size_t indice_balise = lien ? 0 : format.selecteurs_balises.indice(n);
  // The end of an a element has something to revert only after an anchor
  // that took the element rule of "a" (see below); a link's end changes
  // nothing here.
  if (indice_balise != 0 && n == "/a" && !ancre_ouverte(format)) indice_balise = 0;
  if (indice_balise != 0) rafraichir = true;

  bool classe_du_programme = false;
  const std::size_t taille_pile_avant = etat.pile_elements.size();
  if (!fin) {
    // The segment goes in whole; a class is put in before its "§§" and an
    // id after it.
    ajouter_segment(etat.chemin_elements, n);

    // One of the program's own inner link spans, written by an earlier run:
    // the scan drops it (the new inner span takes its place).
    if (span && format.dans_lien &&
        chercher_sans_casse(jeton.vue(), "id=\"ll") != std::string::npos) {
      balayage.span_lien_interne = true;
      balayage.retirer_span_lien_interne = true;
    }

    bool entree_poussee = false;
    // Where the three attributes stand; a step that changes the tag has the
    // later ones found again.
    PositionsAttributs positions = reperer_attributs(jeton.vue());
    bool jeton_change = false;

    // style="...": only the attribute's own value is parsed, so the other
    // attributes of the tag come out exactly as they went in.
    if (const std::size_t p = positions.style; p != std::string::npos) {
      const std::string_view balise = jeton.vue();
      const std::size_t q1 = p + 6;
      const char guillemet = balise[q1];
      const std::size_t q2 = balise.find(guillemet, q1 + 1);
      const bool fermee = q2 != std::string::npos;
      const std::string texte_style(fermee ? balise.substr(q1, q2 + 1 - q1) : balise.substr(q1));
      const fiche_declaration d = lire_style(projet.valeurs_css, page, texte_style);
      appliquer_format(format,
                       fusionner_fiches_format(format, format.format_vide, d.format_declare));
      rafraichir = true;
      if (fermee) {
        jeton_change = true;
        if (d.format_declare.drapeau_format) {
          retirer_attribut(jeton.texte(), p, guillemet);
        } else {
          jeton.texte().replace(q1, q2 + 1 - q1, d.reste_declarations);
        }
      }
      fiche_pile_element entree;
      entree.style_pile = texte_style;
      entree.balise_pile = nom_balise;
      entree.regles_pile = "100";
      etat.pile_elements.push_back(std::move(entree));
      entree_poussee = true;
      if (fermee && d.format_declare.drapeau_format && span) retirer_span = true;
    }

    // class="...".
    if (jeton_change) positions = reperer_attributs(jeton.vue());
    jeton_change = false;
    if (const std::size_t p = positions.classe; p != std::string::npos) {
      const std::string c = valeur_attribut(jeton.vue(), p);
      {
        std::string& chemin = etat.chemin_elements;
        const std::size_t avant_id = chemin.size() - marque_id.size();
        chemin.insert(avant_id, 1, '.');
        chemin.insert(avant_id + 1, c);
      }
      if (!etat.classe_lien_traitee) {
        if ((span || lien) && existe_style(projet.styles, c)) {
          if (span) {
            classe_du_programme = true;
            retirer_span = true;
            rafraichir = true;
          } else {
            retirer_attribut(jeton.texte(), p);
            jeton_change = true;
          }
        }
        if (!lien) {
          const fiche_format* k = format.selecteurs_classes.trouver(nom_balise + "." + c);
          if (!k) k = format.selecteurs_classes.trouver("." + c);
          if (k) {
            const fiche_format regle = *k;
            appliquer_format(format, regle);
            if (regle.drapeau_format) {
              const std::size_t pc = chercher_attribut(jeton.vue(), "class");
              if (pc != std::string::npos) retirer_attribut(jeton.texte(), pc);
              jeton_change = true;
              if (span) retirer_span = true;
            }
            rafraichir = true;
            if (fiche_pile_element* e = entree_de_la_balise(etat, entree_poussee)) {
              e->classe_pile = "." + c;
              e->regles_pile = "110";
            } else {
              fiche_pile_element entree;
              entree.classe_pile = "." + c;
              entree.balise_pile = nom_balise;
              entree.regles_pile = "010";
              etat.pile_elements.push_back(std::move(entree));
              entree_poussee = true;
            }
          }
        }
      }
    }

    // id="...".
    if (jeton_change) positions.id = chercher_attribut(jeton.vue(), "id");
    if (const std::size_t p = positions.id; p != std::string::npos) {
      const std::string d = valeur_attribut(jeton.vue(), p);
      etat.chemin_elements += '#';
      etat.chemin_elements += d;
      if (!lien) {
        retirer_span = false;  // a span with an id always stays
        if (const fiche_format* i = format.selecteurs_id.trouver("#" + d)) {
          appliquer_format(format, *i);
          rafraichir = true;
          if (fiche_pile_element* e = entree_de_la_balise(etat, entree_poussee)) {
            e->id_pile = "#" + d;
            e->regles_pile = e->regles_pile.substr(0, 2) + "1";
          } else {
            fiche_pile_element entree;
            entree.id_pile = "#" + d;
            entree.balise_pile = nom_balise;
            entree.regles_pile = "001";
            etat.pile_elements.push_back(std::move(entree));
          }
        }
      }
    }

    // A span or div that pushed nothing still takes an entry: its end tag
    // must end it, not the element around it.
    if ((span || n == "div") && etat.pile_elements.size() == taille_pile_avant) {
      fiche_pile_element entree;
      entree.balise_pile = nom_balise;
      entree.regles_pile = regles_sans_formatage;
      etat.pile_elements.push_back(std::move(entree));
    }

    // Most pages have none: the call is spared.
    if (selecteurs_contextuels_presents(format)) chercher_selecteurs_contextuels(page);

    // An empty element ends at once: the entry its attributes pushed would
    // stand in the way of the end tag of the element around it.
    if (etat.pile_elements.size() > taille_pile_avant && element_vide(n)) {
      annuler_element(projet.valeurs_css, page, etat.pile_elements.back(), n);
      etat.pile_elements.pop_back();
      rafraichir = true;
    }
  }

  if (span) {
    // A span leaves the page only when nothing of its own is left in it.
    if (retirer_span && span_sans_attribut(std::string(jeton.vue()), classe_du_programme)) {
      jeton.clear();
      etat.pile_spans.push_back(etat.profondeur_spans);
    } else {
      etat.pile_spans.push_back(span_garde);
    }
  }

  // An anchor without href= (no link open) takes the element rule of "a";
  // a link never does: its rules are in the link formatting.
  if (lien && !format.dans_lien) {
    indice_balise = format.selecteurs_balises.indice(n);
    if (indice_balise != 0) rafraichir = true;
  }
  if (rafraichir) {
    if (lien && format.dans_lien) indice_balise = 0;
    appliquer_format_balise(format, n, indice_balise);
  }

  if (etat.contexte_trouve) {
    static constexpr std::array<numero_propriete, 6> remplaces = {
        numero_propriete::couleur_texte,  numero_propriete::graisse,
        numero_propriete::style_police,   numero_propriete::decoration,
        numero_propriete::famille_police, numero_propriete::taille_police};
    for (const numero_propriete p : remplaces) {
      const std::string& valeur = champ_format(etat.format_contextuel, p);
      if (!valeur.empty()) {
        champ_format(format.format_texte, p) = valeur;
        format.champs_a_aligner |= bit_champ(p);
      }
    }
  }

  if (etat.contexte_lien_trouve) appliquer_regle_lien(format, etat.format_contextuel_lien);
}

// ---- Pages of a former project ------------------------------------------------

void adopter_style_principal(const EtatStyles& styles, PageAnalyse& page) {
  EtatFormat& format = page.format;
  const ref_style principal = styles.cle_style_principal.empty()
                                  ? nullptr
                                  : styles.dico_styles.trouver(styles.cle_style_principal);
  if (principal) {
    const style& s = *principal;
    DefautsPage& d = format.defauts;
    d.police_defaut = s.POLICE;
    if (d.police_defaut.find(' ') != std::string::npos &&
        d.police_defaut.find('"') == std::string::npos)
      d.police_defaut = "\"" + d.police_defaut + "\"";
    d.taille_defaut = s.T640;
    d.couleur_defaut = s.COULEUR;
    d.fond_defaut = s.COULEUR_BG;
    if (!s.GRAS.empty()) d.graisse_defaut = s.GRAS;
    if (!s.ITALIQUE.empty()) d.style_police_defaut = s.ITALIQUE;
    if (!s.SOULIGNE.empty()) d.decoration_defaut = s.SOULIGNE;

    fiche_format vivant;
    vivant.selecteur = "NULL";
    vivant.couleur_fond = s.COULEUR_BG;
    vivant.couleur_texte = s.COULEUR;
    vivant.graisse = s.GRAS;
    vivant.style_police = s.ITALIQUE;
    vivant.decoration = s.SOULIGNE;
    vivant.famille_police = s.POLICE;
    vivant.taille_police = s.T640;
    format.format_courant = vivant;
    format.format_texte = vivant;
    format.champs_a_aligner = 0;

    page.attributs.signature_body = signature_sans_lien(s);

    static constexpr std::string_view elements_texte[] = {
        "h1",   "h2",    "h3",     "h4",  "h5",   "h6",      "ins", "address", "dfn",
        "cite", "em",    "strong", "pre", "samp", "kbd",     "tt",  "code",    "listing",
        "big",  "small", "var",    "td",  "th",   "caption", "body"};
    for (const std::string_view nom : elements_texte) {
      fiche_format ouverture = vivant;
      ouverture.selecteur = nom;
      enregistrer_format_balise(format, ouverture);
    }
    for (const std::string_view nom : elements_texte) {
      fiche_format fermeture;
      fermeture.selecteur.assign(1, '/');
      fermeture.selecteur += nom;
      for (const numero_propriete p : proprietes_format) champ_format(fermeture, p) = valeur_annul;
      enregistrer_format_balise(format, fermeture);
    }
  }
  for (const numero_propriete p : proprietes_format) {
    std::string& pile = pile_texte(format, p);
    switch (p) {
      case numero_propriete::graisse:
        pile = format.defauts.graisse_defaut;
        break;
      case numero_propriete::style_police:
        pile = format.defauts.style_police_defaut;
        break;
      case numero_propriete::decoration:
        pile = format.defauts.decoration_defaut;
        break;
      case numero_propriete::couleur_texte:
        pile = format.defauts.couleur_defaut;
        break;
      case numero_propriete::taille_police:
        pile = format.defauts.taille_defaut;
        break;
      case numero_propriete::famille_police:
        pile = format.defauts.police_defaut;
        break;
      case numero_propriete::couleur_fond:
        pile = format.defauts.fond_defaut;
        break;
    }
  }
}

}  // namespace cassora
