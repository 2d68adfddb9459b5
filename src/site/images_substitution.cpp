// Placeholder bitmaps drawn with QImage and QPainter.
#include "site/images_substitution.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include "app/core/demarrage_etat.h"
#include "site/core/analyse_programme.h"

namespace cassora {

// Composes a placeholder in memory from a background and an optional label, and writes it to disk
// as the last step, so an early failure leaves no new file. The installer hands this drawing to
// the engine as a callback.
bool dessiner_image_substitution(const DemandeImage& demande, const QString& dossier_images) {
  // Rejects empty and oversized requests before the bitmap is allocated.
  if (demande.largeur <= 0 || demande.hauteur <= 0 ||
      demande.largeur > taille_image_maximale || demande.hauteur > taille_image_maximale)
    return false;
  const QDir dossier(dossier_images);
  const QImage fond(dossier.filePath(QString::fromStdString(demande.fond)));
  if (fond.isNull()) return false;
  QImage image(demande.largeur, demande.hauteur, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter peintre(&image);
  peintre.drawImage(QRect(0, 0, demande.largeur, demande.hauteur), fond);
  // A zero label width or height means no label, and its file is not opened.
  if (demande.largeur_etiquette > 0 && demande.hauteur_etiquette > 0) {
    const QImage etiquette(dossier.filePath(QString::fromStdString(demande.etiquette)));
    if (etiquette.isNull()) return false;
    peintre.drawImage(QPoint(0, 0), etiquette,
                      QRect(0, 0, demande.largeur_etiquette, demande.hauteur_etiquette));
  }
  // Painting must be finished before the image is saved.
  peintre.end();
  return image.save(QString::fromStdString(demande.chemin), "BMP");
}

void installer_images_substitution() {
  installer_dessin_images(
      projet_analyse_programme(), page_analyse_programme(), [](const DemandeImage& demande) {
        // The image folder is worked out at each drawing, so it follows the current start-up
        // state.
        return dessiner_image_substitution(
            demande, QDir(etat_demarrage().dossier_programme).filePath(QStringLiteral("img")));
      });
}

}  // namespace cassora
