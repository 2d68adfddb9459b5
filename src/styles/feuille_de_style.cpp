// The style sheet writer: preview and final forms of "cassora.css".
//
// Helper verbs: `ajouter_*` append one line (CRLF) or one piece to the
// sheet's text; `ecrire_*` give a value in its written form; `composer_*`
// build the whole text with the bookkeeping; `remplacer_*` replace a file.
//
// Comparisons with the main style's values are exact, on the stored values,
// before any case change or escape for output.
#include "styles/feuille_de_style.h"

#include <QByteArrayView>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

#include "styles/familles.h"
#include "styles/listes_styles.h"
#include "styles/outils_texte.h"
#include "styles/style.h"
#include "styles/tables_voisines.h"
#include "styles/valeurs_css.h"

namespace cassora {

namespace {

constexpr std::string_view fin_ligne = "\r\n";

void ajouter_ligne(std::string& texte, std::string_view ligne) {
  texte += ligne;
  texte += fin_ligne;
}

bool est_transparent(std::string_view couleur) { return egal_sans_casse(couleur, "transparent"); }

// ---- Written values ------------------------------------------------------------

// Characters that stay as they are: printable ASCII except those that would
// end a declaration or a rule.
bool passe_tel_quel(char32_t c) {
  return c >= 0x20 && c < 0x7F && c != '{' && c != '}' && c != ';';
}

bool est_guillemet(char32_t c) { return c == '"' || c == '\''; }

// A backslash that escapes the character after it: one that stays as it is,
// so that an escape of the value ("\5b8b", "\"") keeps its meaning and a
// backslash never escapes what the sheet writes after the value.
bool echappe_suivant(const std::u32string& t, std::size_t i) {
  return t[i] == '\\' && i + 1 < t.size() && passe_tel_quel(t[i + 1]);
}

// Position of the quote that closes the string opening at `i`; npos when the
// value leaves it open.
std::size_t fin_chaine(const std::u32string& t, std::size_t i) {
  for (std::size_t j = i + 1; j < t.size(); ++j) {
    if (echappe_suivant(t, j))
      ++j;
    else if (t[j] == t[i])
      return j;
  }
  return std::u32string::npos;
}

}  // namespace

std::string ecrire_valeur_css(std::string_view valeur) {
  std::string sortie;
  ajouter_valeur_css(sortie, valeur);
  return sortie;
}

void ajouter_valeur_css(std::string& sortie, std::string_view valeur) {
  // Most values ("12pt", "bold", "#FF0000", "arial") are printable ASCII
  // with nothing to escape: written as they are.
  if (std::all_of(valeur.begin(), valeur.end(), [](char c) {
        return passe_tel_quel(static_cast<unsigned char>(c)) && c != '\\' && c != '"' &&
               c != '\'' && c != '/';
      })) {
    sortie += valeur;
    return;
  }
  // The characters of the value: a stored value is ASCII with CSS escapes; a
  // raw byte left in it is read as UTF-8 when the bytes are valid UTF-8, else
  // as windows-1252.
  const std::u32string t = caracteres_octets(valeur, {});
  sortie.reserve(sortie.size() + valeur.size() + 8);
  std::size_t fin_chaine_ouverte = std::u32string::npos;  // closing quote of the open string
  for (std::size_t i = 0; i < t.size(); ++i) {
    const char32_t c = t[i];
    if (echappe_suivant(t, i)) {
      sortie.push_back('\\');
      sortie.push_back(static_cast<char>(t[++i]));
      continue;
    }
    if (est_guillemet(c)) {
      // A quote opens a string only when the value closes it: an open string
      // would run over the end of the declaration and of the rule.
      if (i == fin_chaine_ouverte) {
        fin_chaine_ouverte = std::u32string::npos;
      } else if (fin_chaine_ouverte == std::u32string::npos) {
        fin_chaine_ouverte = fin_chaine(t, i);
        if (fin_chaine_ouverte == std::u32string::npos) {
          ajouter_echappement_css(sortie, c);
          continue;
        }
      }
      sortie.push_back(static_cast<char>(c));
      continue;
    }
    // "/*" would open a comment that swallows the rest of the sheet; a
    // backslash that escapes nothing that stays would escape what follows.
    const bool ouvre_commentaire = c == '/' && i + 1 < t.size() && t[i + 1] == '*';
    if (passe_tel_quel(c) && !ouvre_commentaire && c != '\\') {
      sortie.push_back(static_cast<char>(c));
      continue;
    }
    ajouter_echappement_css(sortie, c);
    // The escape eats one blank after it: a blank that follows is doubled.
    if (i + 1 < t.size() && t[i + 1] == ' ') sortie.push_back(' ');
  }
}

namespace {

// ---- Link states ---------------------------------------------------------------

// One link state's rule: its selector piece and the indexes of its values in
// the link-state list.
struct EtatLien {
  std::string_view selecteur;
  std::size_t couleur, graisse, style_police, decoration;
};

// The four link rules, in the sheet's order.
constexpr std::array<EtatLien, 4> etats_lien_ecrits = {{
    {":visited{color:", 15, 9, 10, 11},
    {":active{color:", 12, 3, 4, 5},
    {":link{color:", 14, 0, 1, 2},
    {":hover{color:", 13, 6, 7, 8},
}};

// ---- Preview form --------------------------------------------------------------

// The preview rules go straight into the sheet's text: thousands of them
// follow an analysis.
void ajouter_regle_texte_apercu(std::string& texte, const style& s) {
  texte += minuscules(s.NOM);
  texte += " {font-size: ";
  ajouter_valeur_css(texte, s.T640);
  texte += "; font-weight: ";
  ajouter_valeur_css(texte, s.GRAS);
  texte += " ; font-style: ";
  ajouter_valeur_css(texte, s.ITALIQUE);
  texte += "; text-decoration:";
  ajouter_valeur_css(texte, s.SOULIGNE);
  texte += " ; font-family: ";
  ajouter_valeur_css(texte, s.POLICE);
  texte += " ;color: ";
  ajouter_valeur_css(texte, majuscules(s.COULEUR));
  if (!est_transparent(s.COULEUR_BG)) {
    texte += " ;background-color: ";
    ajouter_valeur_css(texte, majuscules(s.COULEUR_BG));
  }
  texte += '}';
  texte += fin_ligne;
}

void ajouter_regles_lien_apercu(std::string& texte, const style& s) {
  const auto valeurs = decouper_etats_lien(s.CUMULGISC);
  const std::string nom = minuscules(s.NOM);
  for (const auto& etat : etats_lien_ecrits) {
    texte += nom;
    texte += etat.selecteur;
    ajouter_valeur_css(texte, majuscules(valeurs[etat.couleur]));
    texte += " ;font-size: ";
    ajouter_valeur_css(texte, s.T640);
    texte += "; font-weight: ";
    ajouter_valeur_css(texte, valeurs[etat.graisse]);
    texte += " ; font-style: ";
    ajouter_valeur_css(texte, valeurs[etat.style_police]);
    texte += "; text-decoration:";
    ajouter_valeur_css(texte, valeurs[etat.decoration]);
    texte += " ; font-family: ";
    ajouter_valeur_css(texte, s.POLICE);
    if (!est_transparent(s.COULEUR_BG)) {
      texte += " ;background-color: ";
      ajouter_valeur_css(texte, majuscules(s.COULEUR_BG));
    }
    texte += '}';
    texte += fin_ligne;
  }
}

// ---- Final form ------------------------------------------------------------------

// The main style's seven values, read once before the rules (all empty when
// there is no main style).
struct ValeursPrincipales {
  std::string POLICE, T640, COULEUR, GRAS, ITALIQUE, SOULIGNE, COULEUR_BG;
};

// The final rule's name: the interface name when it differs from NOM.
std::string nom_regle_finale(const style& s) {
  return minuscules(textes_differents(s.FAUX_NOM_INTERFACE, s.NOM) ? s.FAUX_NOM_INTERFACE : s.NOM);
}

void ajouter_regle_texte_finale(std::string& texte, const style& s, const ValeursPrincipales& p,
                                bool est_principal) {
  const auto ecrit = [&](const std::string& valeur, const std::string& valeur_principale) {
    return est_principal || valeur != valeur_principale;
  };
  std::string ligne = nom_regle_finale(s);
  ligne += " {";
  if (ecrit(s.T640, p.T640)) ligne += "font-size: " + ecrire_valeur_css(s.T640) + " ;";
  if (ecrit(s.GRAS, p.GRAS)) ligne += "font-weight: " + ecrire_valeur_css(s.GRAS) + " ;";
  if (ecrit(s.ITALIQUE, p.ITALIQUE)) ligne += "font-style: " + ecrire_valeur_css(s.ITALIQUE) + " ;";
  if (ecrit(s.SOULIGNE, p.SOULIGNE))
    ligne += "text-decoration:" + ecrire_valeur_css(s.SOULIGNE) + " ;";
  if (ecrit(s.POLICE, p.POLICE)) ligne += "font-family: " + ecrire_valeur_css(s.POLICE) + " ;";
  if (ecrit(s.COULEUR, p.COULEUR))
    ligne += "color: " + ecrire_valeur_css(majuscules(s.COULEUR)) + " ;";
  if (ecrit(s.COULEUR_BG, p.COULEUR_BG)) {
    ligne += "background-color: ";
    ligne += est_transparent(s.COULEUR_BG) ? std::string("transparent")
                                           : ecrire_valeur_css(majuscules(s.COULEUR_BG));
  }
  ligne += '}';
  ajouter_ligne(texte, ligne);
}

void ajouter_regles_lien_finales(std::string& texte, const style& s, const ValeursPrincipales& p) {
  const auto valeurs = decouper_etats_lien(s.CUMULGISC);
  const std::string nom = nom_regle_finale(s);
  for (const auto& etat : etats_lien_ecrits) {
    std::string ligne = nom;
    ligne += etat.selecteur;
    ligne += ecrire_valeur_css(majuscules(valeurs[etat.couleur]));
    ligne += " ;";
    if (s.T640 != p.T640) ligne += "font-size: " + ecrire_valeur_css(s.T640) + " ;";
    if (valeurs[etat.graisse] != p.GRAS)
      ligne += "font-weight: " + ecrire_valeur_css(valeurs[etat.graisse]) + " ;";
    if (valeurs[etat.style_police] != p.ITALIQUE)
      ligne += "font-style: " + ecrire_valeur_css(valeurs[etat.style_police]) + " ;";
    if (valeurs[etat.decoration] != "underline")
      ligne += "text-decoration: " + ecrire_valeur_css(valeurs[etat.decoration]) + " ;";
    if (s.POLICE != p.POLICE) ligne += "font-family: " + ecrire_valeur_css(s.POLICE) + " ;";
    if (s.COULEUR_BG != p.COULEUR_BG && !est_transparent(s.COULEUR_BG))
      ligne += "background-color: " + ecrire_valeur_css(majuscules(s.COULEUR_BG));
    ligne += '}';
    ajouter_ligne(texte, ligne);
  }
}

}  // namespace

// ---- Whole sheet -------------------------------------------------------------------

std::string composer_feuille_de_style(EtatStyles& etat, EtatFamilles& familles,
                                      FormeFeuille mode_ecriture) {
  const bool finale = mode_ecriture == FormeFeuille::finale;

  // The preview form chooses the main style afresh; the final form keeps the
  // one the save rewrote the pages with.
  if (!finale) choisir_style_principal(etat, familles);

  ValeursPrincipales principal;
  if (finale && !etat.cle_style_principal.empty()) {
    if (const auto p = etat.dico_styles.trouver(etat.cle_style_principal))
      principal = {p->POLICE,   p->T640,     p->COULEUR,   p->GRAS,
                   p->ITALIQUE, p->SOULIGNE, p->COULEUR_BG};
  }

  etat.dico_signatures.clear();
  etat.noms_interface.clear();
  etat.volume_total = 0;

  std::string texte;
  texte.reserve(etat.dico_styles.size() * 160);
  for (const auto& entree : etat.dico_styles) {
    style& s = *entree.fiche;
    if (!(s.VOLUMEOCTETS > 0)) continue;
    etat.volume_total += s.VOLUMEOCTETS;
    const bool frere = lire_repere_famille(familles, s).genre_famille == GenreFamille::frere;
    if (s.FAUX_NOM_INTERFACE.empty()) s.FAUX_NOM_INTERFACE = s.NOM;
    etat.noms_interface += s.FAUX_NOM_INTERFACE;
    etat.noms_interface += '*';

    const bool lien = !s.CUMULGISC.empty();
    if (!finale) {
      if (lien)
        ajouter_regles_lien_apercu(texte, s);
      else
        ajouter_regle_texte_apercu(texte, s);
    } else if (!frere) {
      if (lien)
        ajouter_regles_lien_finales(texte, s, principal);
      else
        ajouter_regle_texte_finale(texte, s, principal, s.NOM == etat.cle_style_principal);
    }

    // The last used style of a signature, in registry order, keeps it.
    std::string signature = signature_style(s);
    etat.dico_signatures.erase(signature);
    etat.dico_signatures.insert({std::move(signature), s.NOM});
  }

  if (!finale) ajouter_ligne(texte, regle_base_apercu);
  ajouter_ligne(texte, regle_badge);
  ajouter_ligne(texte, regle_badge_image);
  return texte;
}

QString chemin_feuille_de_style(const QString& dossier, const QString& nom_dossier_css) {
  return dossier + u'/' + nom_dossier_css + QStringLiteral("/cassora.css");
}

namespace {

// A file replaced whole: the new text goes into a fresh file beside it
// (with the former file's permissions), which is then renamed over it, so
// that the file is never seen half written. Nothing is synced: a sheet lives
// in the work folder, or in a save's staging folder whose one sync comes
// before the staging folder takes the destination's place.
class Remplacement {
 public:
  explicit Remplacement(const QString& chemin) : chemin_(chemin) {}
  Remplacement(const Remplacement&) = delete;
  Remplacement& operator=(const Remplacement&) = delete;
  ~Remplacement() {
    if (temporaire_.isOpen()) temporaire_.close();
    if (!valide_ && !temporaire_.fileName().isEmpty()) temporaire_.remove();
  }

  // Creates the fresh file; false with the error when it cannot be.
  bool ouvrir(QString& erreur) {
    const QFileInfo ancien(chemin_);
    if (ancien.isDir()) {
      erreur = QStringLiteral("%1 is a folder").arg(chemin_);
      return false;
    }
    for (int essai = 0; essai < 100; ++essai) {
      const quint32 hasard = QRandomGenerator::global()->generate();
      const QString nom = chemin_ + QStringLiteral(".%1").arg(hasard, 8, 16, QLatin1Char('0'));
      if (QFileInfo::exists(nom)) continue;
      temporaire_.setFileName(nom);
      if (!temporaire_.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        erreur = temporaire_.errorString();
        temporaire_.setFileName(QString());
        return false;
      }
      if (ancien.exists()) temporaire_.setPermissions(ancien.permissions());
      return true;
    }
    erreur = QStringLiteral("no free name beside %1").arg(chemin_);
    return false;
  }

  // Writes the text and puts the file in place; false with the error.
  bool valider(std::string_view texte, QString& erreur) {
    const auto taille = static_cast<qint64>(texte.size());
    const bool ecrit = temporaire_.write(texte.data(), taille) == taille && temporaire_.flush();
    if (!ecrit) {
      erreur = temporaire_.errorString();
      return false;
    }
    temporaire_.close();
    std::error_code code;
    std::filesystem::rename(QFileInfo(temporaire_.fileName()).filesystemFilePath(),
                            QFileInfo(chemin_).filesystemFilePath(), code);
    if (code) {
      erreur = QString::fromLocal8Bit(code.message());
      return false;
    }
    valide_ = true;
    return true;
  }

 private:
  QString chemin_;
  QFile temporaire_;
  bool valide_ = false;
};

}  // namespace

ResultatEcriture remplacer_fichier(const QString& chemin, std::string_view texte) {
  ResultatEcriture resultat;
  resultat.chemin = chemin;
  Remplacement fichier(chemin);
  resultat.reussi = fichier.ouvrir(resultat.erreur) && fichier.valider(texte, resultat.erreur);
  return resultat;
}

ResultatEcriture ecrire_feuille_de_style(EtatStyles& styles, EtatFamilles& familles,
                                         FormeFeuille mode_ecriture, const QString& dossier_cible,
                                         const QString& nom_dossier_css,
                                         const EnMemeTemps& en_meme_temps) {
  ResultatEcriture resultat;
  resultat.chemin = chemin_feuille_de_style(dossier_cible, nom_dossier_css);
  // A file that cannot be opened (no style-sheet folder, no right to write)
  // fails before anything changes.
  Remplacement fichier(resultat.chemin);
  if (!fichier.ouvrir(resultat.erreur)) return resultat;
  const std::string texte = composer_feuille_de_style(styles, familles, mode_ecriture);
  const std::function<void()> ecrire = [&] {
    resultat.reussi = fichier.valider(texte, resultat.erreur);
  };
  const std::function<void()> reconstruire = [&] {
    regrouper_familles_styles(styles, familles);
    construire_dico_polices_styles(styles);
  };
  if (en_meme_temps) {
    en_meme_temps(ecrire, reconstruire);
  } else {
    ecrire();
    reconstruire();
  }
  return resultat;
}

// ---- Fonts by style ------------------------------------------------------------

void construire_dico_polices_styles(const EtatStyles& styles) {
  auto& table = tables_polices().dico_polices_styles;
  table.clear();
  // A family met again moves to the end with its longer list (removed and
  // added again), so the table's order follows each family's last style.
  for (const auto& entree : styles.dico_styles) {
    const std::string& police = entree.fiche->POLICE;
    std::string noms;
    if (auto trouve = table.find(police); trouve != table.end()) {
      noms = std::move(trouve.value());
      table.erase(trouve);
    }
    noms += entree.fiche->NOM;
    noms += marqueur_liste;
    table.insert({police, std::move(noms)});
  }
}

}  // namespace cassora
