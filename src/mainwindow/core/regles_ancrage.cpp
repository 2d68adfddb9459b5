// Rules of the dock bands, on the window records only (see regles_ancrage.h).
//
// Only the three dockable windows' records (indexes 1, 4, 5) take part in a
// band: a record of another window that says "docked" (a hand-edited setting)
// is not counted, since no such window can ever be in a band.
#include "mainwindow/core/regles_ancrage.h"

#include <array>
#include <cmath>

namespace cassora {

namespace {

// Indexes of the dockable windows' records, in table order.
constexpr std::array<int, 3> indexes_ancrables = {index_fenetre::editionflottant,
                                                  index_fenetre::listviewflottant,
                                                  index_fenetre::special_cassora};

// Returns a copy of the record, so changes made to it reach the table only once they are handed to
// stocker. The index is not checked here; -1 from index_fiche or index_emplacement must be
// filtered out first.
fiche_fenetre lire(int index) { return etat_fenetres().tableau_fenetres[index]; }

// Only the record is passed, not its index, so the record given should come from lire and be
// modified, not built from scratch.
void stocker(const fiche_fenetre& fiche) { memoriser_fiche_fenetre(fiche); }

// The dockable test comes first and short-circuits, so the table is not read for an index that
// cannot be in a band.
bool dans_bande(int index, std::int16_t bande) {
  return est_fenetre_ancrable(index) && lire(index).etat_ancrage == bande;
}

// Writes a place and a length along a band into the record at `index` and stores it.
void poser_le_long(int index, std::int16_t bande, double debut, double longueur) {
  // A negative index is what index_emplacement returns for an empty slot; such a write is dropped.
  if (index < 0) return;
  fiche_fenetre f = lire(index);
  // Only the start and length along the band are written; the position across it and the thickness
  // keep their recorded values. Any band other than the top one is treated as the left one.
  if (bande == ancrage::bande_haute) {
    f.gauche = arrondi_fiche(debut);
    f.largeur = arrondi_fiche(longueur);
  } else {
    f.haut = arrondi_fiche(debut);
    f.hauteur = arrondi_fiche(longueur);
  }
  stocker(f);
}

// Indexes of the records in slots 0, 1 and 2 of a band; false when a slot is empty.
bool trois_emplacements(std::int16_t bande, std::array<int, 3>& idx) {
  for (std::int16_t k = 0; k < 3; ++k) {
    idx[k] = index_emplacement(bande, k);
    // On failure idx is only partly filled, so callers must not use it after false.
    if (idx[k] < 0) return false;
  }
  return true;
}

}  // namespace

// ---- Small helpers ---------------------------------------------------------------

std::int16_t arrondi_fiche(double twips) {
  // NaN has to be caught first: both range tests below are false for it, and casting it to an
  // integer is undefined.
  if (std::isnan(twips)) return 0;
  if (twips < -32768.0) return -32768;
  if (twips > 32767.0) return 32767;
  // After the two range tests the rounded value fits in 16 bits. In the default rounding mode
  // nearbyint sends halves to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
  return static_cast<std::int16_t>(std::nearbyint(twips));
}

// Compares after conversion to pixels, so a difference in twips too small to change the pixel
// value does not count as a move or a resize.
bool meme_place(std::int32_t vivant, std::int32_t enregistre) {
  return twips_en_pixels(vivant) == twips_en_pixels(enregistre);
}

// Returns the first record whose name matches exactly, or -1 when none does.
int index_fiche(const QString& nom_fenetre) {
  const auto& table = etat_fenetres().tableau_fenetres;
  for (int i = 0; i < nombre_fiches; ++i)
    if (table[i].nom_fenetre == nom_fenetre) return i;
  return -1;
}

// If two docked records claim the same slot, the first in the order of indexes_ancrables is
// returned; -1 means that the slot is empty.
int index_emplacement(std::int16_t bande, std::int16_t emplacement) {
  for (int i : indexes_ancrables)
    if (dans_bande(i, bande) && lire(i).position_bande == emplacement) return i;
  return -1;
}

int nombre_dans_bande(std::int16_t bande) {
  int n = 0;
  for (int i : indexes_ancrables)
    if (dans_bande(i, bande)) ++n;
  return n;
}

// ---- Relayout of both bands ------------------------------------------------------

void limiter_bandes(const CadreAncrage& cadre, TaillesBandes tailles) {
  bool change = false;
  // Each band may take at most 40 % of the main window in its thickness: for a main width of 10000
  // twips, a left band of 5000 is cut to 4000.
  const double largeur_40 = cadre.largeur_principale * 40 / 100.0;
  if (largeur_40 < tailles.largeur_bande_gauche) {
    tailles.largeur_bande_gauche = arrondi_fiche(largeur_40);
    change = true;
  }
  const double hauteur_40 = cadre.hauteur_principale * 40 / 100.0;
  if (tailles.hauteur_bande_haute > hauteur_40) {
    tailles.hauteur_bande_haute = hauteur_40;
    change = true;
  }
  // Records are rewritten only if one of the limits was exceeded. In that case the records of both
  // bands are aligned on their band's thickness, even if just one band was cut.
  if (!change) return;
  for (int i : indexes_ancrables) {
    fiche_fenetre f = lire(i);
    if (f.etat_ancrage == ancrage::bande_haute)
      f.hauteur = arrondi_fiche(tailles.hauteur_bande_haute);
    if (f.etat_ancrage == ancrage::bande_gauche)
      f.largeur = borner_16_bits(tailles.largeur_bande_gauche);
    stocker(f);
  }
}

// Gives the window the full length of the band and the band's position, leaving its thickness
// alone. The count is not checked: with two windows in the band both would get the same place, so
// callers must make sure there is one.
void remplir_bande_une_fenetre(std::int16_t bande, const CadreAncrage& cadre) {
  for (int i : indexes_ancrables) {
    if (!dans_bande(i, bande)) continue;
    fiche_fenetre f = lire(i);
    if (bande == ancrage::bande_haute) {
      f.largeur = borner_16_bits(cadre.bande_haute.largeur);
      f.gauche = borner_16_bits(cadre.bande_haute.gauche);
      f.haut = borner_16_bits(cadre.bande_haute.haut);
    } else {
      f.hauteur = borner_16_bits(cadre.bande_gauche.hauteur);
      f.haut = borner_16_bits(cadre.bande_gauche.haut);
      f.gauche = borner_16_bits(cadre.bande_gauche.gauche);
    }
    stocker(f);
  }
}

namespace {

// The two-window share of a band (both bands; see the header).
void repartir_deux(std::int16_t bande, double debut, double longueur, std::int32_t minimum,
                   double position_travers) {
  // Sum of the recorded lengths, used to keep the proportions between the two windows when the
  // band's length changes.
  double somme = 0;
  for (int i : indexes_ancrables)
    if (dans_bande(i, bande))
      somme += bande == ancrage::bande_haute ? lire(i).largeur : lire(i).hauteur;
  bool premiere = true;
  double part = 0;
  // "First" here means first in table order, not slot 0. That window gets the computed share and
  // the other one the remainder, whichever slots they hold.
  for (int i : indexes_ancrables) {
    if (!dans_bande(i, bande)) continue;
    fiche_fenetre f = lire(i);
    std::int16_t longueur_fiche;
    if (premiere) {
      const double recue = bande == ancrage::bande_haute ? f.largeur : f.hauteur;
      // Records of no length at all share the band in halves rather than
      // dividing by zero.
      part = somme > 0 ? recue * longueur / somme : longueur / 2;
      // With recorded lengths 3000 and 1000 in a band of 8000, the first share is 3000 * 8000 /
      // 4000 = 6000. The second test below has the last word: in a band shorter than two minimums,
      // the first window goes under the minimum and the other keeps it. With a minimum of 1000 and
      // a length of 1500, the share becomes 1000, then 500.
      if (part < minimum) part = minimum;
      if (longueur - part < minimum) part = longueur - minimum;
      longueur_fiche = arrondi_fiche(part);
      premiere = false;
    } else {
      // The rounded share is subtracted, not the exact one, so the two stored lengths add up to
      // the band. Lengths 1 and 2 in a band of 1000 give 333 and 667.
      longueur_fiche = arrondi_fiche(longueur - arrondi_fiche(part));
    }
    if (bande == ancrage::bande_haute) {
      f.largeur = longueur_fiche;
      if (f.position_bande == 0) f.gauche = arrondi_fiche(debut);
      // Slot 1 is placed from the far end of the band, using its own length, so it ends exactly
      // where the band ends.
      if (f.position_bande == 1) f.gauche = arrondi_fiche(debut + longueur - f.largeur);
      f.haut = arrondi_fiche(position_travers);
    } else {
      f.hauteur = longueur_fiche;
      if (f.position_bande == 0) f.haut = arrondi_fiche(debut);
      if (f.position_bande == 1) f.haut = arrondi_fiche(debut + longueur - f.hauteur);
      f.gauche = arrondi_fiche(position_travers);
    }
    stocker(f);
  }
}

}  // namespace

void repartir_bande_haute_deux_fenetres(const CadreAncrage& cadre) {
  const RectTwips& b = cadre.bande_haute;
  // A band without width has nothing to share; the records keep their former widths.
  if (b.largeur == 0) return;
  // The least width of the left band also serves as the least width of a window along the top
  // band, and likewise for heights in the left band.
  repartir_deux(ancrage::bande_haute, b.gauche, b.largeur, largeur_min_bande_gauche, b.haut);
}

void repartir_bande_gauche_deux_fenetres(const CadreAncrage& cadre) {
  const RectTwips& b = cadre.bande_gauche;
  // While the left band is less high than an empty band is thick, the recorded heights are kept,
  // so their proportions are still there for the next layout.
  if (b.hauteur < epaisseur_bande_vide) return;
  repartir_deux(ancrage::bande_gauche, b.haut, b.hauteur, hauteur_min_bande_haute, b.gauche);
}

void repartir_bande_haute_trois_fenetres(const CadreAncrage& cadre) {
  const RectTwips& b = cadre.bande_haute;
  // The third stays unrounded so that rounding errors do not add up from slot to slot: a width of
  // 10000 gives starts at 0, 3333 and 6667 from the band's left edge.
  const double tiers = b.largeur / 3.0;
  for (int i : indexes_ancrables) {
    if (!dans_bande(i, ancrage::bande_haute)) continue;
    fiche_fenetre f = lire(i);
    f.largeur = arrondi_fiche(tiers);
    f.haut = borner_16_bits(b.haut);
    // A slot number outside 0 to 2 gets the width and the top, but keeps its recorded left
    // position.
    if (f.position_bande >= 0 && f.position_bande <= 2)
      f.gauche = arrondi_fiche(b.gauche + f.position_bande * tiers);
    stocker(f);
  }
}

// Stacks the three windows in equal thirds when a third exceeds the least height. Otherwise the
// two windows other than the page list get the least height and the list takes the rest.
void repartir_bande_gauche_trois_fenetres(const CadreAncrage& cadre) {
  const RectTwips& b = cadre.bande_gauche;
  const double H = b.hauteur;
  const double Y = b.haut;
  const double tiers = H / 3.0;
  const bool tiers_suffisant = arrondi_fiche(tiers) > hauteur_min_bande_haute;
  // The slot of the page list decides where the others start in the tight case, since its height
  // differs from theirs.
  const std::int16_t place_pages = lire(index_fenetre::listviewflottant).position_bande;
  const double minimum = hauteur_min_bande_haute;
  for (int i : indexes_ancrables) {
    if (!dans_bande(i, ancrage::bande_gauche)) continue;
    fiche_fenetre f = lire(i);
    f.gauche = borner_16_bits(b.gauche);
    const std::int16_t k = f.position_bande;
    if (tiers_suffisant) {
      f.hauteur = arrondi_fiche(tiers);
      if (k >= 0 && k <= 2) f.haut = arrondi_fiche(Y + k * tiers);
    } else {
      // The page list takes what the two others leave.
      f.hauteur = arrondi_fiche(i == index_fenetre::listviewflottant ? H - 2 * minimum : minimum);
      if (k == 0) f.haut = arrondi_fiche(Y);
      // Say H is 5000 and the minimum 2000: the list gets 1000. With the list in slot 0 the tops
      // are Y, Y + 1000 and Y + 3000; in slot 1, Y, Y + 2000 and Y + 3000; in slot 2, Y, Y + 2000
      // and Y + 4000.
      if (k == 1) f.haut = arrondi_fiche(place_pages == 0 ? Y + H - 2 * minimum : Y + minimum);
      if (k == 2) f.haut = arrondi_fiche(place_pages == 2 ? Y + 2 * minimum : Y + H - minimum);
    }
    stocker(f);
  }
}

// Recomputes the records of both bands from the frame: thicknesses first, then lengths and
// positions according to the number of windows in each band. Returns true when the property editor
// was made floating, so that the caller can act on it.
bool reorganiser_fiches(const CadreAncrage& cadre, TaillesBandes tailles) {
  limiter_bandes(cadre, tailles);
  // Both counts are taken before the editor may be released and are not refreshed afterwards.
  const int T = nombre_dans_bande(ancrage::bande_haute);
  const int L = nombre_dans_bande(ancrage::bande_gauche);

  // The property editor does not stay alone in the top band.
  bool editeur_libere = false;
  if (T == 1 && dans_bande(index_fenetre::editionflottant, ancrage::bande_haute)) {
    fiche_fenetre f = lire(index_fenetre::editionflottant);
    f.etat_ancrage = ancrage::flottante;
    f.haut = borner_16_bits(f.haut + 100);
    stocker(f);
    editeur_libere = true;
  }

  // If the editor has just been released, T is still 1 but no record is in the top band any more,
  // so this call changes nothing.
  if (T == 1) remplir_bande_une_fenetre(ancrage::bande_haute, cadre);
  if (T == 2) repartir_bande_haute_deux_fenetres(cadre);
  if (L == 2) repartir_bande_gauche_deux_fenetres(cadre);
  if (T == 3) repartir_bande_haute_trois_fenetres(cadre);
  if (L == 3) repartir_bande_gauche_trois_fenetres(cadre);
  if (L == 1) remplir_bande_une_fenetre(ancrage::bande_gauche, cadre);
  return editeur_libere;
}

// Gives the room that the bands take for a work mode. An unknown mode gives no value, which
// differs from two zero thicknesses.
std::optional<EpaisseursBandes> epaisseurs_bandes(std::int16_t mode_travail) {
  switch (mode_travail) {
    case 0:   // no site
    case 1:   // open a site
    case 98:  // the processing window is open
      return EpaisseursBandes{};
    case 5:  // Navigation: the windows are parked, the bands take no room
      return EpaisseursBandes{0, 0};
    case 2:     // Global by List
    case 3:     // Local
    case 8:     // Global Hover
    case 9898:  // parked windows return, processing hands over
    {
      EpaisseursBandes e;
      // The thickness of a band is read from its windows; if their records disagree, the last one
      // in table order wins.
      for (int i : indexes_ancrables) {
        const fiche_fenetre f = lire(i);
        if (f.etat_ancrage == ancrage::bande_haute) e.haute = f.hauteur;
        if (f.etat_ancrage == ancrage::bande_gauche) e.gauche = f.largeur;
      }
      // A docked record with a zero thickness would make its band vanish, so it falls back to the
      // empty band's thickness.
      if (e.haute == 0) e.haute = epaisseur_bande_vide;
      if (e.gauche == 0) e.gauche = epaisseur_bande_vide;
      return e;
    }
    default:
      return std::nullopt;
  }
}

// Brings a rectangle into the area right of the left band (R), below the top band (B), and short
// of M and F. Each axis is handled alone: moved first, and shrunk only if moving is not enough. A
// rectangle already inside comes back unchanged.
RectTwips contenir_rectangle(RectTwips r, const CadreAncrage& cadre) {
  const std::int32_t B = cadre.bande_haute.haut + cadre.bande_haute.hauteur;
  const std::int32_t R = cadre.bande_gauche.gauche + cadre.bande_gauche.largeur;
  const std::int32_t M = cadre.largeur_principale - 500;
  const std::int32_t F = cadre.haut_bande_etat - 360;
  if (r.gauche < R) r.gauche = R + 100;
  // With R at 2000 and M at 9500, a width of 3000 at 8000 moves to 6500. A width of 9000 would
  // have to start at 500, inside the left band, so it is pinned at 2100 and cut to 7400.
  if (r.gauche + r.largeur > M) {
    r.gauche = M - r.largeur;
    if (r.gauche < R) {
      r.gauche = R + 100;
      r.largeur = M - r.gauche;
    }
  }
  if (r.haut < B) r.haut = B + 100;
  // Same steps for the height, with F as the lower limit; the top edge is corrected before this
  // test because the test depends on it.
  if (r.haut + r.hauteur > F) {
    r.haut = F - r.hauteur;
    if (r.haut < B) {
      r.haut = B + 100;
      r.hauteur = F - r.haut;
    }
  }
  return r;
}

// Does nothing while windows are being placed by the program or for a window that cannot dock; no
// value then means that neither the record nor the window has to change.
std::optional<RectTwips> contenir_fiche(int index, RectTwips position, const CadreAncrage& cadre) {
  if (etat_fenetres().placement_en_cours || !est_fenetre_ancrable(index)) return std::nullopt;
  fiche_fenetre f = lire(index);
  // Only the position is taken from the argument; the size comes from the record, so the size
  // fields of position have no effect.
  const RectTwips r =
      contenir_rectangle({position.gauche, position.haut, f.largeur, f.hauteur}, cadre);
  f.gauche = borner_16_bits(r.gauche);
  f.haut = borner_16_bits(r.haut);
  f.largeur = borner_16_bits(r.largeur);
  f.hauteur = borner_16_bits(r.hauteur);
  stocker(f);
  return r;
}

// Derives the band thicknesses from the docked records. A band without a docked window, or with a
// zero thickness, leaves the former value as it is; the left width is held between its two limits,
// the top height has a lower limit only.
void tailles_bandes_depuis_fiches(TaillesBandes tailles) {
  for (int i : indexes_ancrables) {
    const fiche_fenetre f = lire(i);
    if (f.etat_ancrage == ancrage::bande_gauche && f.largeur > 0)
      tailles.largeur_bande_gauche =
          std::clamp<std::int32_t>(f.largeur, largeur_min_bande_gauche, largeur_max_bande_gauche);
    if (f.etat_ancrage == ancrage::bande_haute && f.hauteur > 0)
      tailles.hauteur_bande_haute = std::max<std::int32_t>(f.hauteur, hauteur_min_bande_haute);
  }
}

// Each step prepares the records of one docking: the editor on the left, then special_cassora on
// top, then the page list on top. The steps rely on being run in order, since the later ones keep
// slots set by step 1. Another step number does nothing.
void preparer_disposition_par_defaut(int etape, TaillesBandes tailles) {
  // Returns the changed copy without storing it, so that a step can add to it before the single
  // call to stocker. Without a slot given, the recorded one is kept.
  auto poser = [](int index, std::int16_t etat, std::optional<std::int16_t> emplacement) {
    fiche_fenetre f = lire(index);
    f.etat_ancrage = etat;
    if (emplacement) f.position_bande = *emplacement;
    return f;
  };
  switch (etape) {
    case 1: {
      fiche_fenetre e = poser(index_fenetre::editionflottant, ancrage::bande_gauche, 0);
      // The window must be unrolled before it docks: enrouler_fiche refuses any window that is not
      // floating and could not unroll it later.
      e.enroulee = 0;
      e.largeur = largeur_min_bande_gauche;
      tailles.largeur_bande_gauche = largeur_min_bande_gauche;
      stocker(e);
      stocker(poser(index_fenetre::listviewflottant, ancrage::flottante, 0));
      stocker(poser(index_fenetre::special_cassora, ancrage::flottante, 0));
      break;
    }
    case 2: {
      fiche_fenetre s = poser(index_fenetre::special_cassora, ancrage::bande_haute, 0);
      s.enroulee = 0;
      s.hauteur = hauteur_min_bande_haute;
      tailles.hauteur_bande_haute = hauteur_min_bande_haute;
      stocker(s);
      stocker(poser(index_fenetre::listviewflottant, ancrage::flottante, std::nullopt));
      break;
    }
    case 3: {
      // The slot is left as it was. The slot after special_cassora comes from ancrer_fiche, which
      // counts the windows once this record says docked.
      fiche_fenetre p = poser(index_fenetre::listviewflottant, ancrage::bande_haute, std::nullopt);
      p.enroulee = 0;
      p.hauteur = hauteur_min_bande_haute;
      tailles.hauteur_bande_haute = hauteur_min_bande_haute;
      stocker(p);
      break;
    }
    default:
      break;
  }
}

// ---- Docking by drag and roll-up ---------------------------------------------------

TailleTwips taille_hors_bande(int index, std::int16_t bande) {
  const bool haute = bande == ancrage::bande_haute;
  switch (index) {
    case index_fenetre::special_cassora:
      return haute ? TailleTwips{3900, 4300} : TailleTwips{3900, 4620};
    case index_fenetre::listviewflottant:
      return haute ? TailleTwips{2000, 2000} : TailleTwips{2565, 3500};
    default:  // the property editor
      return {2565, 3075};
  }
}

// Decides what a drop means from the window's top left corner against the inner edges of the two
// bands. The record is written only when the window leaves or enters a band; for the other
// outcomes it still holds the former place. The slot is not assigned here: ancrer_fiche does that
// once the record is marked as docked.
ResultatDeplacement terminer_deplacement_fiche(int index, RectTwips position,
                                               const CadreAncrage& cadre, TaillesBandes tailles) {
  const std::int32_t droite_gauche = cadre.bande_gauche.gauche + cadre.bande_gauche.largeur;
  const std::int32_t bas_haute = cadre.bande_haute.haut + cadre.bande_haute.hauteur;
  const bool sur_gauche = position.gauche < droite_gauche;
  const bool sur_haute = position.haut < bas_haute;
  fiche_fenetre f = lire(index);

  // A rolled-up window cannot dock by dragging: over a band it is sent back, elsewhere it stays
  // floating, and the record is not touched in either case.
  if (f.enroulee == 1) {
    if (sur_haute || sur_gauche) return {IssueDeplacement::retour_enroulee, f.etat_ancrage};
    return {IssueDeplacement::reste_flottante, ancrage::flottante};
  }

  // Makes the window floating at the drop point with the size planned for outside that band.
  // position_bande is kept on purpose of use: desancrer_fiche reads it to know which slot was
  // freed.
  auto quitter = [&](std::int16_t bande) {
    const TailleTwips t = taille_hors_bande(index, bande);
    f.gauche = borner_16_bits(position.gauche);
    f.haut = borner_16_bits(position.haut);
    f.largeur = borner_16_bits(t.largeur);
    f.hauteur = borner_16_bits(t.hauteur);
    f.etat_ancrage = ancrage::flottante;
    stocker(f);
    return ResultatDeplacement{IssueDeplacement::sortie_bande, bande};
  };

  if (f.etat_ancrage == ancrage::bande_haute) {
    // The corner must be strictly past the edge: with the band's bottom at 3000, a drop at 3000
    // goes back and one at 3001 leaves. Sideways moves are not looked at.
    if (position.haut > bas_haute) return quitter(ancrage::bande_haute);
    return {IssueDeplacement::retour_bande, ancrage::bande_haute};
  }
  if (f.etat_ancrage == ancrage::bande_gauche) {
    if (position.gauche <= droite_gauche)
      return {IssueDeplacement::retour_bande, ancrage::bande_gauche};
    if (!sur_haute) return quitter(ancrage::bande_gauche);
    // Dropped on the top band: it moves there in the same drag, the left
    // band closing the gap of its slot.
    desancrer_fiche(index, ancrage::bande_gauche);
    f.gauche = borner_16_bits(position.gauche);
    f.haut = borner_16_bits(position.haut);
    f.etat_ancrage = ancrage::bande_haute;
    f.hauteur = arrondi_fiche(tailles.hauteur_bande_haute);
    stocker(f);
    return {IssueDeplacement::entree_bande, ancrage::bande_haute};
  }

  // Floating: the left band wins when the drop is over both.
  if (sur_gauche || sur_haute) {
    // Only the thickness of the band entered is written. The length along the band is left to the
    // layout, which depends on how many windows the band then holds.
    f.gauche = borner_16_bits(position.gauche);
    f.haut = borner_16_bits(position.haut);
    if (sur_gauche) {
      f.etat_ancrage = ancrage::bande_gauche;
      f.largeur = borner_16_bits(tailles.largeur_bande_gauche);
    } else {
      f.etat_ancrage = ancrage::bande_haute;
      f.hauteur = arrondi_fiche(tailles.hauteur_bande_haute);
    }
    stocker(f);
    return {IssueDeplacement::entree_bande, f.etat_ancrage};
  }
  return {IssueDeplacement::reste_flottante, ancrage::flottante};
}

// Puts the window in the last slot of the band. Its record must already say that it is docked
// there, since the count includes it: with two others in place the count is 3 and the slot is 2.
void ancrer_fiche(int index, std::int16_t bande) {
  fiche_fenetre f = lire(index);
  f.position_bande = static_cast<std::int16_t>(nombre_dans_bande(bande) - 1);
  stocker(f);
}

// Closes the gap left by a window: if slot 0 goes, slots 1 and 2 become 0 and 1. It works whether
// the leaving record still says docked or not, because only its slot number is read, and that
// number must not have been changed yet.
void desancrer_fiche(int index, std::int16_t bande) {
  const std::int16_t ancienne = lire(index).position_bande;
  for (int i : indexes_ancrables) {
    if (!dans_bande(i, bande)) continue;
    fiche_fenetre f = lire(i);
    // The window's own slot equals ancienne, so this test also skips its own record.
    if (f.position_bande <= ancienne) continue;
    --f.position_bande;
    stocker(f);
  }
}

// Rolls a floating window up or down and returns the rectangle to apply. No value means a refusal:
// the window is docked, or already in the state asked for. The size fields of position are not
// used.
std::optional<RectTwips> enrouler_fiche(int index, bool derouler, RectTwips position,
                                        TailleTwips taille_enroulee) {
  fiche_fenetre f = lire(index);
  if (f.etat_ancrage != ancrage::flottante) return std::nullopt;
  const bool enroulee = f.enroulee != 0;
  // Refusing a second roll-up matters: it would save the rolled-up size over the remembered one,
  // and the full size would be lost.
  if (derouler != enroulee) return std::nullopt;
  if (derouler) {
    f.enroulee = 0;
    f.gauche = borner_16_bits(position.gauche);
    f.haut = borner_16_bits(position.haut);
    f.largeur = f.largeur_memorisee;
    f.hauteur = f.hauteur_memorisee;
  } else {
    f.enroulee = 1;
    // The full size has to be saved before the two lines below overwrite it. The recorded position
    // is not updated on roll-up; only the returned rectangle carries it.
    f.largeur_memorisee = f.largeur;
    f.hauteur_memorisee = f.hauteur;
    f.largeur = borner_16_bits(taille_enroulee.largeur);
    f.hauteur = borner_16_bits(taille_enroulee.hauteur);
  }
  stocker(f);
  return RectTwips{position.gauche, position.haut, f.largeur, f.hauteur};
}

// ---- A window resized by the user ---------------------------------------------------

std::int16_t etat_ancrage_fiche(int index, RectTwips fenetre, std::int32_t hauteur_interieure) {
  fiche_fenetre f = lire(index);
  // A docked window's record is not written here; its size follows the rules of its band.
  if (f.etat_ancrage != ancrage::flottante) return f.etat_ancrage;
  std::int32_t largeur = fenetre.largeur;
  std::int32_t hauteur = fenetre.hauteur;
  switch (index) {
    case index_fenetre::special_cassora:
      // The test is on the inner height but the correction sets the outer one: an inner height of
      // 2400 gives an outer height of 2760.
      if (hauteur_interieure < 2430) hauteur = 2760;
      if (largeur < 3735) largeur = 3735;
      break;
    case index_fenetre::listviewflottant:
      // Room for its toolbar and a few readable rows.
      if (hauteur < hauteur_min_bande_haute) hauteur = hauteur_min_bande_haute;
      if (largeur < largeur_min_bande_gauche) largeur = largeur_min_bande_gauche;
      break;
    case index_fenetre::editionflottant:
      if (hauteur_interieure < 3150) hauteur = 3480;
      if (largeur < 3735) largeur = 3735;
      break;
    default:
      break;
  }
  f.hauteur = borner_16_bits(hauteur);
  f.largeur = borner_16_bits(largeur);
  f.gauche = borner_16_bits(fenetre.gauche);
  f.haut = borner_16_bits(fenetre.haut);
  stocker(f);
  return ancrage::flottante;
}

// Applies the thickness limits after a docked window was resized, then gives the new thickness to
// every window of the band. A limit counts only while the window still touches the band's outer
// edge; a window pulled away from it does not change the band.
void verifier_limites_bande(int index, RectTwips fenetre, std::int16_t bande,
                            const CadreAncrage& cadre, TaillesBandes tailles) {
  fiche_fenetre f = lire(index);
  bool bande_changee = false;
  const bool au_bord_gauche = fenetre.gauche == cadre.bande_gauche.gauche;
  const bool en_haut = fenetre.haut == cadre.bande_haute.haut;

  // Each limit is reached inclusively: a window sized exactly to a limit keeps
  // that size rather than going back to the band's former one.
  if (bande == ancrage::bande_gauche && au_bord_gauche) {
    std::int32_t largeur = fenetre.largeur;
    if (largeur < largeur_min_bande_gauche) largeur = largeur_min_bande_gauche;
    if (largeur > largeur_max_bande_gauche) largeur = largeur_max_bande_gauche;
    f.largeur = borner_16_bits(largeur);
    tailles.largeur_bande_gauche = largeur;
    bande_changee = true;
  }
  if (bande == ancrage::bande_haute && fenetre.hauteur < hauteur_min_bande_haute && en_haut) {
    f.hauteur = hauteur_min_bande_haute;
    tailles.hauteur_bande_haute = hauteur_min_bande_haute;
    bande_changee = true;
  }
  const double hauteur_40 = cadre.hauteur_principale * 40 / 100.0;
  // With a main height of 10000 the upper limit is 4000: a height of 3000, if not below the
  // minimum, is kept as the new thickness, while 5000 is brought down to 4000.
  if (en_haut && fenetre.hauteur >= hauteur_min_bande_haute && fenetre.hauteur <= hauteur_40) {
    f.hauteur = borner_16_bits(fenetre.hauteur);
    tailles.hauteur_bande_haute = fenetre.hauteur;
    bande_changee = true;
  } else if (en_haut && fenetre.hauteur > hauteur_40) {
    f.hauteur = arrondi_fiche(hauteur_40);
    tailles.hauteur_bande_haute = hauteur_40;
    bande_changee = true;
  }
  // Must come before the loop, which reads this record again with the others and would otherwise
  // overwrite the change with an older copy.
  stocker(f);

  if (!bande_changee) return;
  for (int i : indexes_ancrables) {
    if (!dans_bande(i, bande)) continue;
    fiche_fenetre g = lire(i);
    if (bande == ancrage::bande_haute)
      g.hauteur = arrondi_fiche(tailles.hauteur_bande_haute);
    else
      g.largeur = borner_16_bits(tailles.largeur_bande_gauche);
    stocker(g);
  }
}

// Returns true when the window's live place breaks a rule of its band and has to be put back.
// Moved outer edges leave the record as it is; a width beyond the limits corrects the record
// first, so that the window goes back to an allowed width.
bool controler_redimension_ancree(int index, RectTwips fenetre, std::int16_t bande,
                                  const CadreAncrage& cadre) {
  fiche_fenetre f = lire(index);
  // The tests on the last window also require place != 0, because 0 is the last slot too when the
  // window is alone in the band. A changed length with an unchanged start means that the far edge
  // was the one dragged.
  const std::int16_t dernier = dernier_emplacement_bande(index);
  const std::int16_t place = f.position_bande;
  bool retour = false;

  if (bande == ancrage::bande_gauche) {
    if (fenetre.gauche != cadre.bande_gauche.gauche) retour = true;
    if (place == 0 && fenetre.haut != cadre.bande_gauche.haut) retour = true;
    // The bottom edge of the band's last window stays where it is.
    if (place == dernier && place != 0 && !meme_place(fenetre.hauteur, f.hauteur) &&
        meme_place(fenetre.haut, f.haut))
      retour = true;
  } else if (bande == ancrage::bande_haute) {
    const RectTwips& b = cadre.bande_haute;
    if (fenetre.haut != b.haut) retour = true;
    if (place == 0 && fenetre.gauche != b.gauche) retour = true;
    // The right edge of the band's last window stays where it is.
    if (place == dernier && place != 0 && !meme_place(fenetre.largeur, f.largeur) &&
        meme_place(fenetre.gauche, f.gauche))
      retour = true;

    const int n = nombre_dans_bande(ancrage::bande_haute);
    // The correction keeps one edge fixed: the band's start for slot 0, the window's live right
    // edge for slot 1, the band's end for slot 2. With a minimum of 1500, a slot 1 window at 5000
    // with width 1000 goes to 4500 and still ends at 6000.
    if (n > 1 && fenetre.largeur < largeur_min_bande_gauche) {
      f.largeur = largeur_min_bande_gauche;
      if (place == 0) f.gauche = borner_16_bits(b.gauche);
      if (place == 1)
        f.gauche = borner_16_bits(fenetre.largeur + fenetre.gauche - largeur_min_bande_gauche);
      if (place == 2) f.gauche = borner_16_bits(b.gauche + b.largeur - largeur_min_bande_gauche);
      stocker(f);
      retour = true;
    }
    // Here it is the neighbour that would become too narrow, so the window is cut to leave it
    // exactly the minimum.
    if (n == 2 && b.largeur - fenetre.largeur < largeur_min_bande_gauche) {
      f.largeur = borner_16_bits(b.largeur - largeur_min_bande_gauche);
      stocker(f);
      retour = true;
    }
  }
  return retour;
}

// Highest slot in use in the window's band. The result is 0 for a floating window as well as for
// one alone in slot 0.
std::int16_t dernier_emplacement_bande(int index) {
  const std::int16_t bande = lire(index).etat_ancrage;
  if (bande == ancrage::flottante) return 0;
  std::int16_t dernier = 0;
  for (int i : indexes_ancrables)
    if (dans_bande(i, bande) && lire(i).position_bande > dernier) dernier = lire(i).position_bande;
  return dernier;
}

// Records the resized window's position, held to the band's outer edge, then has its neighbours
// take up the change. Returns the number of windows in the band; with one window, only the
// position is written.
int ajuster_voisines_bande(int index, RectTwips fenetre, std::int16_t bande,
                           const CadreAncrage& cadre) {
  const int n = nombre_dans_bande(bande);
  fiche_fenetre f = lire(index);
  if (bande == ancrage::bande_gauche) {
    f.gauche = borner_16_bits(cadre.bande_gauche.gauche);
    f.haut = borner_16_bits(fenetre.haut);
  } else {
    f.gauche = borner_16_bits(fenetre.gauche);
    f.haut = borner_16_bits(cadre.bande_haute.haut);
  }
  // Stored before the calls below because they read the record again: the three-window versions
  // compute the window's far edge from this position.
  stocker(f);
  if (bande == ancrage::bande_haute) {
    if (n == 2) partager_bande_haute_deux_fenetres(index, fenetre, cadre);
    if (n == 3) ajuster_bande_haute_trois_fenetres(index, fenetre, cadre);
  } else if (bande == ancrage::bande_gauche) {
    if (n == 2) partager_bande_gauche_deux_fenetres(index, fenetre, cadre);
    if (n == 3) ajuster_bande_gauche_trois_fenetres(index, fenetre, cadre);
  }
  return n;
}

// The resized window keeps its live width and the other takes the rest of the band: in a band of
// 10000, a width of 4000 leaves 6000. The least widths are dealt with in
// controler_redimension_ancree, not here.
void partager_bande_haute_deux_fenetres(int index, RectTwips fenetre, const CadreAncrage& cadre) {
  const RectTwips& b = cadre.bande_haute;
  const std::int32_t w = fenetre.largeur;
  for (int i : indexes_ancrables) {
    if (i == index || !dans_bande(i, ancrage::bande_haute)) continue;
    fiche_fenetre autre = lire(i);
    autre.gauche = borner_16_bits(autre.position_bande == 0 ? b.gauche : b.gauche + w);
    autre.largeur = borner_16_bits(b.largeur - w);
    stocker(autre);
  }
  fiche_fenetre f = lire(index);
  f.gauche = borner_16_bits(f.position_bande == 0 ? b.gauche : fenetre.gauche);
  f.largeur = borner_16_bits(w);
  stocker(f);
}

// Shares the left band's height between the resized window and its neighbour, holding both to the
// least height.
void partager_bande_gauche_deux_fenetres(int index, RectTwips fenetre, const CadreAncrage& cadre) {
  const std::int32_t H = cadre.bande_gauche.hauteur;
  const std::int32_t Y = cadre.bande_gauche.haut;
  fiche_fenetre f = lire(index);
  f.gauche = borner_16_bits(cadre.bande_gauche.gauche);
  std::int32_t hauteur = fenetre.hauteur;
  if (f.position_bande == 0) f.haut = borner_16_bits(Y);
  bool corrigee = false;
  if (hauteur < hauteur_min_bande_haute) {
    hauteur = hauteur_min_bande_haute;
    corrigee = true;
  }
  // Tested second, so it prevails when the band is too short for two minimums: the neighbour then
  // gets its least height.
  if (H - hauteur < hauteur_min_bande_haute) {
    hauteur = H - hauteur_min_bande_haute;
    corrigee = true;
  }
  f.hauteur = borner_16_bits(hauteur);
  // A corrected height no longer matches the live top, so the top is recomputed to keep the bottom
  // on the band's end. With H at 8000 and a minimum of 2000, a height of 7000 becomes 6000 and the
  // top Y + 2000.
  if (f.position_bande == 1) f.haut = borner_16_bits(corrigee ? Y + H - hauteur : fenetre.haut);
  stocker(f);
  for (int i : indexes_ancrables) {
    if (i == index || !dans_bande(i, ancrage::bande_gauche)) continue;
    fiche_fenetre autre = lire(i);
    autre.haut = borner_16_bits(autre.position_bande == 1 ? Y + hauteur : Y);
    autre.hauteur = borner_16_bits(H - hauteur);
    stocker(autre);
  }
}

// Works in two passes. The neighbours first absorb the resize; then, if a window is too narrow or
// starts too early, the whole band is put back to its former layout or to one built on the least
// widths.
void ajuster_bande_haute_trois_fenetres(int index, RectTwips fenetre, const CadreAncrage& cadre) {
  constexpr std::int16_t bande = ancrage::bande_haute;
  const double X0 = cadre.bande_haute.gauche;
  const double fin = X0 + cadre.bande_haute.largeur;
  const double minimum = largeur_min_bande_gauche;
  std::array<int, 3> idx{};
  // Each slot must be held by a window; otherwise nothing is written.
  if (!trois_emplacements(bande, idx)) return;
  // Taken before any write, as the values to go back to. When called from ajuster_voisines_bande,
  // the resized window's start is already its live one, while its width is still the former one.
  std::array<double, 3> w{}, x{};
  for (int k = 0; k < 3; ++k) {
    w[k] = lire(idx[k]).largeur;
    x[k] = lire(idx[k]).gauche;
  }

  fiche_fenetre f = lire(index);
  const std::int16_t r = f.position_bande;
  f.largeur = arrondi_fiche(fenetre.largeur);
  stocker(f);
  const double e = f.gauche + fenetre.largeur;
  // Slot 0 grew or shrank: slot 1 now runs from its far edge to the unchanged start of slot 2.
  // With that start at 6000 and e at 2500, slot 1 gets 3500.
  if (r == 0) {
    poser_le_long(idx[1], bande, e, x[2] - e);
  } else if (r == 1) {
    const fiche_fenetre s0 = lire(idx[0]);
    // The middle window touches both neighbours: slot 0 is stretched to its start, and slot 2 runs
    // from its far edge to the band's end.
    poser_le_long(idx[0], bande, s0.gauche, f.gauche - s0.gauche);
    poser_le_long(idx[2], bande, e, fin - e);
  } else if (r == 2) {
    const fiche_fenetre s1 = lire(idx[1]);
    poser_le_long(idx[1], bande, s1.gauche, (fin - fenetre.largeur) - s1.gauche);
  }
  // Start of slot 1 after the first pass, kept because the corrections below may move it.
  const double g1 = lire(idx[1]).gauche;

  // Records are read again on each turn, so a correction made for one window is seen when the next
  // is checked.
  for (int i : indexes_ancrables) {
    if (!dans_bande(i, bande)) continue;
    const fiche_fenetre g = lire(i);
    const bool A = g.largeur < minimum;
    const bool B = g.position_bande == 1 && g.gauche < X0 + minimum;
    const bool C = g.position_bande == 2 && g.gauche < X0 + 2 * minimum;
    // Without a broken rule the first pass stands as it is, and the re-attachment at the end of
    // the loop body is skipped too.
    if (!A && !B && !C) continue;
    // The tests were evaluated before any correction, so A may hold along with B or C. Both of
    // those rewrite all three slots and therefore replace what A restored.
    if (A)
      for (int k = 0; k < 3; ++k) poser_le_long(idx[k], bande, x[k], w[k]);
    if (B) {
      poser_le_long(idx[0], bande, X0, minimum);
      poser_le_long(idx[1], bande, X0 + minimum, x[2] - (X0 + minimum));
      poser_le_long(idx[2], bande, x[2], w[2]);
    }
    // Slot 2 leaves too little room for two windows before it. From X0 = 0 with a minimum of 1000,
    // a start of 1500 is under 2000: slots 0 and 1 get 1000 each, and slot 2 runs from 2000 to the
    // end.
    if (C) {
      poser_le_long(idx[0], bande, X0, minimum);
      poser_le_long(idx[1], bande, X0 + minimum, minimum);
      poser_le_long(idx[2], bande, X0 + 2 * minimum, fin - (X0 + 2 * minimum));
    }
    // Slot 2 re-attached to slot 1 when its near edge no longer meets
    // slot 1's far edge: slot 1 at its least width, slot 2 to the band's end.
    const fiche_fenetre s1 = lire(idx[1]);
    const fiche_fenetre s2 = lire(idx[2]);
    if (r == 2 && s2.gauche != s1.gauche + s1.largeur) {
      poser_le_long(idx[1], bande, s1.gauche, minimum);
      poser_le_long(idx[2], bande, g1 + minimum, fin - (g1 + minimum));
    }
  }
}

// Counterpart of the top band version along the height, with the same two passes. It differs in
// how former heights are restored and in the final re-attachment, which applies whichever window
// was resized.
void ajuster_bande_gauche_trois_fenetres(int index, RectTwips fenetre, const CadreAncrage& cadre) {
  constexpr std::int16_t bande = ancrage::bande_gauche;
  const double Y = cadre.bande_gauche.haut;
  const double H = cadre.bande_gauche.hauteur;
  const double fin = Y + H;
  const double minimum = hauteur_min_bande_haute;
  std::array<int, 3> idx{};
  if (!trois_emplacements(bande, idx)) return;
  std::array<double, 3> h{}, y{};
  // Former heights and tops, read before the first write below.
  for (int k = 0; k < 3; ++k) {
    h[k] = lire(idx[k]).hauteur;
    y[k] = lire(idx[k]).haut;
  }

  fiche_fenetre f = lire(index);
  const std::int16_t r = f.position_bande;
  f.hauteur = arrondi_fiche(fenetre.hauteur);
  stocker(f);
  // Bottom edge of the resized window, from its recorded top and its live height; the neighbour
  // below starts there.
  const double e = f.haut + fenetre.hauteur;
  if (r == 0) {
    poser_le_long(idx[1], bande, e, y[2] - e);
  } else if (r == 1) {
    const fiche_fenetre s0 = lire(idx[0]);
    poser_le_long(idx[0], bande, s0.haut, f.haut - s0.haut);
    poser_le_long(idx[2], bande, e, fin - e);
  } else if (r == 2) {
    // The window above the last slot keeps its top and is stretched or cut to end where the
    // resized window starts when measured from the band's end.
    const fiche_fenetre s1 = lire(idx[1]);
    poser_le_long(idx[1], bande, s1.haut, (fin - fenetre.hauteur) - s1.haut);
  }

  for (int i : indexes_ancrables) {
    if (!dans_bande(i, bande)) continue;
    const fiche_fenetre g = lire(i);
    const bool A = g.hauteur < minimum;
    const bool B = g.position_bande == 1 && g.haut < Y + minimum;
    const bool C = g.position_bande == 2 && g.haut < Y + 2 * minimum;
    if (!A && !B && !C) continue;
    // Slots 0 and 1 are stacked again from the band's top with their former heights, rather than
    // put back at their former tops; slot 2 returns to its former top.
    if (A) {
      poser_le_long(idx[0], bande, Y, h[0]);
      poser_le_long(idx[1], bande, Y + h[0], h[1]);
      poser_le_long(idx[2], bande, y[2], h[2]);
    }
    if (B) {
      poser_le_long(idx[0], bande, Y, minimum);
      poser_le_long(idx[1], bande, Y + minimum, y[2] - minimum - Y);
      poser_le_long(idx[2], bande, y[2], h[2]);
    }
    if (C) {
      poser_le_long(idx[0], bande, Y, minimum);
      poser_le_long(idx[1], bande, Y + minimum, minimum);
      poser_le_long(idx[2], bande, Y + 2 * minimum, H - 2 * minimum);
    }
    // Slot 2 re-attached below slot 1 when they no longer meet.
    const fiche_fenetre s1 = lire(idx[1]);
    const fiche_fenetre s2 = lire(idx[2]);
    const double bas1 = s1.haut + s1.hauteur;
    // Slot 2 fills everything below slot 1: in a band from 0 to 9000, if slot 1 ends at 5000 and
    // slot 2 starts at 5200, slot 2 moves to 5000 and gets a height of 4000.
    if (s2.haut != bas1) poser_le_long(idx[2], bande, bas1, fin - bas1);
  }
}

}  // namespace cassora
