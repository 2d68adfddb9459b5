// Preview placeholders: size, names and label of the bitmap; the drawing is
// the installed hook's.
#include "engine/substitution_images.h"

#include <algorithm>
#include <charconv>

#include "engine/balayage.h"
#include "engine/balise.h"
#include "engine/page_analyse.h"
#include "engine/passe_page.h"
#include "engine/projet_analyse.h"
#include "styles/outils_texte.h"

namespace cassora {

// Turns an img, applet or object tag into an img tag pointing at a placeholder bitmap whose file
// name is built from kind and size. The tag's dimensions are read and bounded, the path is looked
// up in the dictionary of the run, and the drawing hook is called only for a path not yet entered
// there. Installing the hook also connects the page scan to this code. Clearing the dictionary
// makes later requests draw again.
void vider_images_substitution(EtatSubstitution& etat) { etat.dico_images_substitution.clear(); }

namespace {

// Rows are tried in order, and each row's label size equals the thresholds of the row before it.
// Reaching a row therefore proves that its label fits; keep the two in step when editing a table.
struct Ligne {
  int largeur_min, hauteur_min;  // the row holds when W < largeur_min or H < hauteur_min
  const char* fichier;
  int largeur, hauteur;
};

// The value of `attribut="..."` in the tag as a 16-bit number: 0 when the
// attribute is missing; false when the value is not a whole number.
bool lire_dimension(const std::string& balise, std::string_view attribut, int& valeur) {
  valeur = 0;
  const std::string motif = std::string(attribut) + "=\"";
  const std::size_t p = chercher_sans_casse(balise, motif);
  // A missing attribute is not a failure: the value stays 0, which the caller replaces with a
  // default.
  if (p == std::string::npos) return true;
  const std::size_t debut = p + motif.size();
  const std::size_t fin = balise.find('"', debut);
  if (fin == std::string::npos) return false;
  std::string_view texte = std::string_view(balise).substr(debut, fin - debut);
  while (!texte.empty() && texte.front() == ' ') texte.remove_prefix(1);
  while (!texte.empty() && texte.back() == ' ') texte.remove_suffix(1);
  int n = 0;
  const auto [fin_lue, erreur] = std::from_chars(texte.data(), texte.data() + texte.size(), n);
  // The whole trimmed text must be consumed, so "50%" or "12px" is refused, as is an empty value.
  if (erreur != std::errc{} || fin_lue != texte.data() + texte.size() || n < -32768 || n > 32767)
    return false;
  valeur = n;
  return true;
}

}  // namespace

fiche_position_texte choisir_image_etiquette(int w, int h, const std::string& nom) {
  static constexpr Ligne img[] = {{19, 10, "uni2.bmp", 0, 0},
                                  {36, 23, "texte23.bmp", 19, 10},
                                  {53, 34, "texte20.bmp", 36, 23},
                                  {161, 34, "texte21.bmp", 53, 34},
                                  {0, 0, "texte22.bmp", 161, 34}};
  static constexpr Ligne applet[] = {{19, 10, "uni3.bmp", 0, 0},
                                     {32, 12, "texte33.bmp", 19, 10},
                                     {46, 18, "texte30.bmp", 32, 12},
                                     {81, 32, "texte31.bmp", 46, 18},
                                     {0, 0, "texte32.bmp", 81, 32}};
  static constexpr Ligne objet[] = {{19, 10, "uni1.bmp", 0, 0},
                                    {32, 12, "texte13.bmp", 19, 10},
                                    {46, 18, "texte10.bmp", 32, 12},
                                    {81, 32, "texte11.bmp", 46, 18},
                                    {0, 0, "texte12.bmp", 81, 32}};
  const Ligne* table = nom == "img" ? img : nom == "applet" ? applet : nom == "object" ? objet : nullptr;
  fiche_position_texte r;
  r.position_trouvee = 0;
  if (!table) return r;
  for (int i = 0; i < 5; ++i) {
    const Ligne& l = table[i];
    // The last row has no thresholds and takes whatever is left. An img of 100 x 50 passes the
    // first three rows and stops at the fourth, since 100 < 161, giving "texte21.bmp" at 53 x 34.
    if (i == 4 || w < l.largeur_min || h < l.hauteur_min) {
      r.position_trouvee = static_cast<std::size_t>(l.largeur);
      r.seconde_position = l.hauteur;
      r.texte_trouve = l.fichier;
      break;
    }
  }
  return r;
}

std::string remplacer_par_image(ProjetAnalyse& projet_analyse, EtatBalise& etat_balise,
                                const std::string& balise, const std::string& nom,
                                int numero_page, PageDifferee* differee) {
  EtatSubstitution& etat = projet_analyse.substitution;
  if (!etat.dessiner_image) return balise;
  int largeur = 0, hauteur = 0;
  if (!lire_dimension(balise, "width", largeur) || !lire_dimension(balise, "height", hauteur))
    return balise;
  // Zero stands for both a missing attribute and an explicit 0. Negative sizes are not caught
  // here; the clamp below raises them to 1.
  if (largeur == 0) largeur = 100;
  if (hauteur == 0) hauteur = 50;
  largeur = std::clamp(largeur, 1, taille_image_maximale);
  hauteur = std::clamp(hauteur, 1, taille_image_maximale);

  const EtatProjet& projet = projet_analyse.projet;
  // The src is relative to the page, one "../" per level of depth, while the path given to the
  // drawing starts from the work folder.
  const int profondeur = projet_analyse.pages.profondeur(numero_page);
  std::string prefixe;
  for (int i = 0; i < profondeur; ++i) prefixe += "../";
  prefixe += projet.nom_dossier_css + "/xw/";
  const char lettre = nom == "img" ? 'I' : nom == "applet" ? 'A' : 'O';
  const std::string nom_image =
      lettre + std::to_string(largeur) + "W" + std::to_string(hauteur) + ".bmp";
  const std::string chemin = projet.dossier_travail + "/" + projet.nom_dossier_css + "/xw/" + nom_image;

  if (etat.dico_images_substitution.count(chemin) == 0) {
    // A placeholder not drawn yet in this run is drawn in the page's own
    // turn, not on a worker.
    if (differee) {
      // Leaving here comes before the dictionary entry and the hook call, so a page analysed ahead
      // changes neither.
      differee->a_refaire = true;
      return balise;
    }
    // Entered before drawing: a failed drawing is not tried again in the run.
    etat.dico_images_substitution[chemin] = chemin;
    DemandeImage demande;
    demande.chemin = chemin;
    demande.largeur = largeur;
    demande.hauteur = hauteur;
    // The same file as in the first row of the kind's label table.
    demande.fond = nom == "img" ? "uni2.bmp" : nom == "applet" ? "uni3.bmp" : "uni1.bmp";
    const fiche_position_texte etiquette = choisir_image_etiquette(largeur, hauteur, nom);
    demande.etiquette = etiquette.texte_trouve;
    demande.largeur_etiquette = static_cast<int>(etiquette.position_trouvee);
    demande.hauteur_etiquette = etiquette.seconde_position;
    // On failure the original tag goes back before the replacement flags below are set.
    if (!etat.dessiner_image(demande)) return balise;
  }
  // Also reached when the bitmap was already entered, so the flags follow each replacement and not
  // just the first drawing.
  if (nom == "applet") etat_balise.applet_remplacee = true;
  if (nom == "object") etat_balise.objet_remplace = true;
  return "<img border=\"1\" witdh=\"" + std::to_string(largeur) + "\" height=\"" +
         std::to_string(hauteur) + "\" src=\"" + prefixe + nom_image + "\">";
}

void installer_dessin_images(ProjetAnalyse& projet, PageAnalyse& page, DessinateurImage dessiner) {
  projet.substitution.dessiner_image = std::move(dessiner);
  // The member is tested because the parameter has just been moved from. The closure keeps
  // references to the project and the page, so both must outlive it or the hook must be taken back
  // first.
  if (projet.substitution.dessiner_image)
    page.balayage.remplacer_par_image = [&projet, &page](const std::string& balise,
                                                         const std::string& nom, int numero_page) {
      // The deferred state is read from the page at each call, not fixed at installation.
      return remplacer_par_image(projet, page.balise, balise, nom, numero_page, page.differee);
    };
  else
    page.balayage.remplacer_par_image = nullptr;
}

}  // namespace cassora
