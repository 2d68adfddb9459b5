// Lock files in folders that other users may write into (the temporary
// folder, a shared output folder).
//
// A lock is a plain file held with flock(): the system lets it go with the
// process, so a lock left by a killed process counts for nothing and is
// never read. The name is judged as itself (lstat, O_NOFOLLOW): a symbolic
// link, or anything but a plain file of the user's own, is refused and
// never opened, read or written through. A lock file of the user's is
// taken over as it is; a missing one is created exclusively, readable and
// writable by its owner only.
#pragma once

#include <QString>
#include <string>

namespace cassora {

// Why a name in a shared folder is not the user's to use.
enum class NomEtranger {
  aucun,            // the user's own (or nothing stands there)
  lien,             // a symbolic link
  autre_proprietaire,  // owned by another user
  autre_genre,      // neither a plain file nor a folder as expected
};

// Interface texts of the causes (number without the language).
inline constexpr int texte_nom_lien = 960;               // "it is a symbolic link ..."
inline constexpr int texte_nom_autre_utilisateur = 961;  // "it belongs to another user"
inline constexpr int texte_nom_autre_genre = 962;        // "it is not a plain file"

// The cause, in the interface language (empty for `aucun`).
QString raison_nom_etranger(NomEtranger etranger);

// What stands at `chemin` (bytes, not followed), judged as a plain file
// (`dossier` false) or a folder (`dossier` true) of the user running the
// program; `aucun` as well when nothing stands there.
NomEtranger nom_etranger(const std::string& chemin, bool dossier);

class VerrouFichier {
 public:
  enum class Etat {
    pris,     // held until liberer() or the object's end
    occupe,   // another process holds it
    refuse,   // the name is not the user's (etranger()) or the system refused (erreur())
  };
  VerrouFichier() = default;
  VerrouFichier(const VerrouFichier&) = delete;
  VerrouFichier& operator=(const VerrouFichier&) = delete;
  ~VerrouFichier() { liberer(); }

  // Takes the lock at `chemin` without waiting.
  Etat prendre(const std::string& chemin);
  // Lets the lock go and removes its file (when the name still holds it).
  void liberer();

  bool tenu() const { return fd_ >= 0; }
  // After a refusal: what stands at the name, and the system's error
  // number (0 when the name was refused for what it is).
  NomEtranger etranger() const { return etranger_; }
  int erreur() const { return erreur_; }

 private:
  int fd_ = -1;
  std::string chemin_;
  NomEtranger etranger_ = NomEtranger::aucun;
  int erreur_ = 0;
};

}  // namespace cassora
