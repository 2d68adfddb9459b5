// Selection to whole elements, on the texts (see decoupe_selection.h).
#include "localmode/core/decoupe_selection.h"

#include "engine/fusion_spans.h"
#include "localmode/core/scission.h"
#include "styles/outils_texte.h"

namespace cassora {

namespace {

// Length of `id="` before the id's "l_".
constexpr std::size_t debut_valeur_id = 4;

// Mode and texts for S found at position p in T (S not the whole of T).
DecoupeElement classer(const std::string& t, const std::string& s, std::size_t p) {
  // Needs S shorter than T and found at p: the subtraction below is unsigned and would wrap for a
  // longer S. With T "bonjour" and S "jour", fin_choisie is 7 - 4 = 3. A p of 3 is therefore the
  // end of T and gives "bon" and "jour", with milieu left empty.
  DecoupeElement d;
  d.possible = true;
  const std::size_t fin_choisie = t.size() - s.size();
  if (p != 0 && p != fin_choisie) {
    d.mode = scission::deux;
    d.avant = t.substr(0, p);
    d.milieu = s;
    d.apres = t.substr(p + s.size());
  } else if (p == 0) {
    d.mode = scission::apres;
    d.avant = s;
    d.apres = t.substr(s.size());
  } else {
    d.mode = scission::avant;
    d.avant = t.substr(0, p);
    d.apres = s;
  }
  return d;
}

}  // namespace

// The caller must pass the position of a mark: only the room for one is checked here, not its
// presence. For id="l_12">abc< with p = 0, the value runs from 4 to the quote at 8, the ">" is at
// 9 and the "<" at 13, which gives "l_12" and "abc".
fiche_trois_textes lire_id_et_texte(std::size_t p, std::string_view h) {
  const fiche_trois_textes refus{"false", "", ""};
  // p is compared with the size first because the subtraction is unsigned and would wrap for a p
  // past the end.
  if (p > h.size() || h.size() - p < marque_id_element.size()) return refus;
  const std::size_t debut = p + debut_valeur_id;
  const std::size_t fin_id = h.find('"', debut);
  if (fin_id == std::string_view::npos) return refus;
  const std::size_t g = h.find('>', fin_id);
  if (g == std::string_view::npos) return refus;
  const std::size_t t = h.find('<', g);
  if (t == std::string_view::npos) return refus;
  return {"true", std::string(h.substr(debut, fin_id - debut)),
          std::string(h.substr(g + 1, t - g - 1))};
}

// `extremes` is written only when the result is `lue`; on the other results it keeps what it held.
LectureExtremes lire_elements_extremes(std::string_view h, ElementsExtremes& extremes) {
  const std::size_t premier = chercher_sans_casse(h, marque_id_element);
  if (premier == std::string_view::npos) return LectureExtremes::sans_element;
  const fiche_trois_textes a = lire_id_et_texte(premier, h);
  if (a.texte_1 != "true") return LectureExtremes::illisible;
  // Unlike the first search, rfind respects case. When it finds nothing, the first element serves
  // as the last one too. With a single element both searches normally meet at the same mark, and
  // both ends come out equal.
  const std::size_t dernier = h.rfind(marque_id_element);
  const fiche_trois_textes b =
      dernier == std::string_view::npos ? a : lire_id_et_texte(dernier, h);
  if (b.texte_1 != "true") return LectureExtremes::illisible;
  extremes = {a.texte_2, a.texte_3, b.texte_2, b.texte_3};
  return LectureExtremes::lue;
}

std::optional<std::string> texte_element(std::string_view corps, std::string_view id) {
  // The closing quote is part of the search, so that looking for l_1 does not stop at l_12.
  std::string attribut = "id=\"";
  attribut += id;
  attribut += '"';
  const std::size_t q = chercher_sans_casse(corps, attribut);
  if (q == std::string_view::npos) return std::nullopt;
  const std::size_t g = corps.find('>', q);
  if (g == std::string_view::npos) return std::nullopt;
  const std::size_t t = corps.find('<', g);
  if (t == std::string_view::npos) return std::nullopt;
  return std::string(corps.substr(g + 1, t - g - 1));
}

std::int16_t genre_entre_elements(const std::string& premier, const std::string& dernier,
                                  std::string_view corps) {
  if (premier == dernier) return est_id_lien(premier) ? genre::liens : genre::texte;
  // The two ends often settle the kind. When they are alike, the scan below looks for an element
  // of the other kind between them; if either end is not found, or they stand in reverse order,
  // the ends alone decide.
  bool lien = est_id_lien(premier) || est_id_lien(dernier);
  bool texte = !est_id_lien(premier) || !est_id_lien(dernier);
  if (lien && texte) return genre::mixte;

  const std::size_t debut = chercher_sans_casse(corps, "id=\"" + premier + "\"");
  const std::size_t fin = chercher_sans_casse(corps, "id=\"" + dernier + "\"");
  if (debut != std::string_view::npos && fin != std::string_view::npos && fin > debut) {
    // The part stops before the last element's mark, whose kind is already counted above.
    const std::string_view partie = corps.substr(debut, fin - debut);
    std::size_t pos = 0;
    while ((pos = chercher_sans_casse(partie, marque_id_element, pos)) != std::string_view::npos) {
      const std::size_t valeur = pos + debut_valeur_id;
      const std::size_t guillemet = partie.find('"', valeur);
      if (guillemet == std::string_view::npos) break;
      if (est_id_lien(partie.substr(valeur, guillemet - valeur)))
        lien = true;
      else
        texte = true;
      if (lien && texte) return genre::mixte;
      // Resuming at the closing quote moves past the id just read, so each turn advances and the
      // loop ends.
      pos = guillemet;
    }
  }
  return lien ? genre::liens : genre::texte;
}

// Looks for S from the place where W starts in T. With T "le chat et la", S "l" and W "la", W is
// at 11, so the answer is 11 and not the "l" at 0.
VerificationMot verifier_mot_selectionne(std::string_view t, std::string_view s,
                                         std::string_view w) {
  const std::size_t position_mot = chercher_sans_casse(t, w);
  // Without a usable word there is nothing to choose by, so the first occurrence of S is taken.
  if (w.empty() || position_mot == std::string_view::npos) {
    const std::size_t p = chercher_sans_casse(t, s);
    return {p != std::string_view::npos, p == std::string_view::npos ? 0 : p};
  }
  const std::size_t p = chercher_sans_casse(t, s, position_mot);
  if (p == std::string_view::npos) return {};
  // A second W further on leaves it open which one was selected, so the choice is refused.
  if (chercher_sans_casse(t, w, p + s.size()) != std::string_view::npos) return {};
  // S standing twice inside the word is ambiguous too: "pa" in "papa" is refused.
  const std::size_t dans_mot = chercher_sans_casse(w, s);
  if (dans_mot != std::string_view::npos &&
      chercher_sans_casse(w, s, dans_mot + s.size()) != std::string_view::npos)
    return {};
  return {true, p};
}

DecoupeElement decouper_un_element(const std::string& t, const std::string& s,
                                   const std::function<std::string()>& mot_etendu) {
  if (s.empty()) return {};
  // The whole text, or a text of the same length (the search ignores case):
  // no split, which would leave an empty span.
  if (s == t || s.size() == t.size()) {
    // Equal lengths can only match as a whole. A difference of case still counts as the whole
    // element; any other difference is refused.
    if (!egal_sans_casse(s, t)) return {};
    DecoupeElement d;
    d.possible = d.entier = true;
    return d;
  }
  std::size_t p = chercher_sans_casse(t, s);
  // An S longer than T is refused here, before classer subtracts the sizes.
  if (p == std::string::npos) return {};
  DecoupeElement d = classer(t, s, p);
  // In mode `avant` the first occurrence already ends T, so none can follow. The mode must be
  // excluded because `apres` then holds S itself and the search would find it every time.
  if (d.mode != scission::avant &&
      chercher_sans_casse(d.apres, s) != std::string::npos) {
    // An empty mot_etendu counts as no word, which keeps the first occurrence.
    const VerificationMot v = verifier_mot_selectionne(t, s, mot_etendu ? mot_etendu() : "");
    if (!v.ok) return {};
    p = v.position;
    // The chosen occurrence may lie further on, which changes the texts and possibly the mode, so
    // the cut is made again.
    d = classer(t, s, p);
  }
  return d;
}

DecoupeElement decouper_premier_element(const std::string& t1, const std::string& s1) {
  DecoupeElement d;
  // The comparison is exact, unlike the search in decouper_un_element. The empty case needs its
  // own test, since any text ends with an empty one.
  if (s1.empty() || s1.size() > t1.size() || !t1.ends_with(s1)) return d;
  d.possible = true;
  if (s1 == t1) {
    d.entier = true;
    return d;
  }
  d.mode = scission::avant;
  // The selected part goes into `apres`: "bonjour" with "jour" gives "bon" and "jour".
  d.avant = t1.substr(0, t1.size() - s1.size());
  d.apres = s1;
  return d;
}

DecoupeElement decouper_dernier_element(const std::string& t2, const std::string& s2) {
  DecoupeElement d;
  if (s2.empty() || s2.size() > t2.size() || !t2.starts_with(s2)) return d;
  d.possible = true;
  if (s2 == t2) {
    d.entier = true;
    return d;
  }
  d.mode = scission::apres;
  // Here the selected part goes into `avant`, the reverse of decouper_premier_element: "le chat"
  // with "le" gives "le" and " chat".
  d.avant = s2;
  d.apres = t2.substr(s2.size());
  return d;
}

}  // namespace cassora
