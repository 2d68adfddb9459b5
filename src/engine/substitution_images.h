// Preview placeholders for images, applets and objects that refer outside
// the site.
//
// In the preview pass the tag normaliser hands such a tag to
// `remplacer_par_image`, which answers an img tag of the same width and
// height whose picture is a bitmap "I100W50.bmp" (I img, A applet, O object)
// in the work folder's CSScassora/xw folder: a uniform background of the
// element's kind stretched to the size, with the largest label picture that
// fits in its top-left corner. Each kind and size is drawn once per analysis
// run.
//
// The engine decides the size, the names and the label; the drawing itself
// (QImage, QPainter, BMP) is window-side code installed as a hook
// (`installer_dessin_images`, site/images_substitution.h). Without a hook
// no placeholder is made and the tag keeps its reference.
//
// Sizes read from a page are clamped to 1..2000 pixels: a page asking for a
// 100000 x 100000 picture gets a 2000 x 2000 one.
#pragma once

#include <functional>
#include <string>

#include "styles/dictionnaire.h"
#include "styles/fiches_texte.h"

namespace cassora {

struct EtatBalise;
struct PageAnalyse;

// What the drawing receives: where to save the bitmap, its size, the
// background and label files (names inside the program's img folder) and
// the label's size (0 x 0: no label).
struct DemandeImage {
  std::string chemin;
  int largeur = 0;
  int hauteur = 0;
  std::string fond;
  std::string etiquette;
  int largeur_etiquette = 0;
  int hauteur_etiquette = 0;
};

// Draws and saves one placeholder bitmap; false when it could not.
using DessinateurImage = std::function<bool(const DemandeImage&)>;

// The placeholders of the current analysis run.
struct EtatSubstitution {
  // Full paths of the bitmaps already drawn (key and item the path);
  // cleared at the start of each analysis run.
  dictionnaire<std::string> dico_images_substitution;
  // The window-side drawing; empty: no placeholder is made.
  DessinateurImage dessiner_image;
};

struct ProjetAnalyse;
struct PageDifferee;

// Largest placeholder side in pixels.
inline constexpr int taille_image_maximale = 2000;

// The label for a placeholder of w x h of kind `nom`: position_trouvee the
// label's width, seconde_position its height, texte_trouve its file name;
// 0, 0 and "" for another name.
fiche_position_texte choisir_image_etiquette(int largeur, int hauteur, const std::string& nom);

// The placeholder tag of the normalised tag `balise` (name `nom`: img,
// applet or object) on page `numero_page`; the tag itself when none can be
// made. Sets applet_remplacee / objet_remplace of the tag handler's state.
// On a page analysed ahead of its turn (`differee` set), a placeholder not
// drawn yet is left to the page's turn: the tag stays and the page is marked
// to be analysed again.
std::string remplacer_par_image(ProjetAnalyse& projet, EtatBalise& etat_balise,
                                const std::string& balise, const std::string& nom, int numero_page,
                                PageDifferee* differee = nullptr);

// Installs the drawing and hands remplacer_par_image to the scan of the page
// value (an empty drawing takes it back).
void installer_dessin_images(ProjetAnalyse& projet, PageAnalyse& page, DessinateurImage dessiner);

// Forgets the bitmaps drawn (start of an analysis run).
void vider_images_substitution(EtatSubstitution& etat);

}  // namespace cassora
