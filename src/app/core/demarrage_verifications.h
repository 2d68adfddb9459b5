// The environment checks of start-up, as functions of what they read.
//
// Each check takes its inputs (folders, the list of executable folders, the
// screen's width and depth) so that tests can give their own; the start-up
// procedure (app/demarrage.h) reads the real ones, shows the message of a
// failed check under the title `message_demarrage::titre()` and ends the
// program. The messages are the same in every interface language, but for
// the one of a second start: a user who starts the program twice reads it in
// the language of the preferences, under its own title.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

#include "app/core/dossier_travail.h"

namespace cassora {

// Interface texts of the work folder's messages (number without the language).
inline constexpr int texte_travail_remplace = 963;    // "... works in a new private folder:"
inline constexpr int texte_travail_impossible = 964;  // "Cassora cannot make its work folder there ..."
inline constexpr int texte_travail_conseil = 967;    // "To use the usual folder again, ..."

// ---- Pictures of the img folder ---------------------------------------------

// The 16 pictures that the program's img folder must hold: the badge, the
// placeholders' backgrounds (uni*) and their labels (texte*).
inline constexpr std::array<QLatin1String, 16> noms_images = {
    QLatin1String("cassora.png"), QLatin1String("uni1.bmp"),    QLatin1String("uni2.bmp"),
    QLatin1String("uni3.bmp"),    QLatin1String("texte10.bmp"), QLatin1String("texte11.bmp"),
    QLatin1String("texte12.bmp"), QLatin1String("texte13.bmp"), QLatin1String("texte20.bmp"),
    QLatin1String("texte21.bmp"), QLatin1String("texte22.bmp"), QLatin1String("texte23.bmp"),
    QLatin1String("texte30.bmp"), QLatin1String("texte31.bmp"), QLatin1String("texte32.bmp"),
    QLatin1String("texte33.bmp"),
};

// The pictures missing from the img folder of `dossier_programme`, in the
// order of noms_images; every name is tested. A folder of that name is no
// picture. Names are compared as they are written (case counts).
QStringList images_manquantes(const QString& dossier_programme);

// ---- Program folder ---------------------------------------------------------

// Whether the program may run from `dossier`, given the root and the file-system
// type of its volume: not from the volume's root, and only from a fixed disk
// of this machine (not a network share, a memory disk, a removable medium
// mounted under /media or /run/media, nor an optical disc).
bool disque_fixe_accepte(const QString& dossier, const QString& racine_volume,
                         const QString& type_systeme);

// A folder with the volume that holds it.
struct VolumeDuDossier {
  QString dossier;       // the folder's path, links resolved
  QString racine;        // the volume's mount point
  QString type_systeme;  // the volume's file-system type ("ext4", "nfs4", "tmpfs" ...)
};

// Reads the volume of an existing folder; none when it can't be read.
std::optional<VolumeDuDossier> volume_du_dossier(const QString& dossier);

// The check on a volume as read (false when it could not be read).
bool verifier_disque_fixe(const std::optional<VolumeDuDossier>& volume);

// ---- One instance -----------------------------------------------------------

enum class ResultatInstance {
  seule,         // the lock is taken: this is the only instance of the user's
  deja_ouverte,  // a running instance holds the lock
  inconnue,      // the lock file can't be made or is not the user's
};

// The folder of the instance lock: the user's runtime folder
// (`dossier_execution`, XDG_RUNTIME_DIR) when it is a real folder of the
// user's that no one else may enter, else the user's work folder. Neither
// can be written by another user, so no one can plant the lock.
QString dossier_verrou_instance(const QString& dossier_execution, const QString& dossier_travail);

// The lock file of the user's instance in that folder.
QString chemin_verrou_instance(const QString& dossier);

// Takes the instance lock in `dossier` and holds it until
// `liberer_instance_unique` or the end of the program. The lock goes with
// the process that holds it: a lock file left by an instance that no longer
// runs is taken over. A lock name that is not the user's own plain file (a
// link, another user's file) is never opened: `inconnue`.
ResultatInstance verifier_instance_unique(const QString& dossier);

// Releases the lock (removes its file); nothing when none is held.
void liberer_instance_unique();

// ---- HTML Tidy ---------------------------------------------------------------

// The Tidy worker (cassora-tidy) beside the program; empty when there is
// none or it is not an executable file.
QString trouver_outil_tidy(const QString& dossier_programme);

// ---- Display ----------------------------------------------------------------

// Whether a screen of that width (device pixels) and colour depth will do:
// any width but exactly 640, and 16 bits per pixel or more.
bool resolution_suffisante(int largeur, int bits_par_pixel);

// ---- Mode commands ----------------------------------------------------------

// The tab that a mode command asks for: source 0 is a button of the mode tab
// strip, numbered 1 to 5 like the tabs; source 1 an item of the Mode menu,
// numbered 0 to 3 for tabs 2 to 5. None for any other number or source.
std::optional<std::int16_t> onglet_du_changement_mode(std::int16_t numero, std::int16_t source);

// ---- Messages -----------------------------------------------------------------

namespace message_demarrage {
QString titre();           // "End of the program"
QString images();          // a picture of the img folder is missing
QString disque();          // the program folder is refused
QString titre_instance();  // text 783 "End of the program", in the interface language
QString instance();        // another instance runs: text 782 "Cassora is already open", likewise
QString temporaire();      // the temporary folder can't be used
// The same, then the folder that failed, the cause and what the user can do
// (text 964), in the interface language; temporaire() alone when `refus` is empty.
QString temporaire(const RefusDossier& refus);
// The usual work folder was refused and `dossier_pris` is used instead:
// the folder, the cause, and what the user can do (text 963).
QString travail_remplace(const RefusDossier& refus, const QString& dossier_pris);
QString tidy();            // HTML Tidy is missing
QString affichage();       // the display is not sufficient
}  // namespace message_demarrage

}  // namespace cassora
