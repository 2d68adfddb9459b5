// The body rule written into the final style sheet at save.
//
// Helper verbs: `composer_*` build a rule's text; `diviser_*` rescale the
// sheet's relative sizes; `chercher_*` find the main style's rule.
#include "styles/regle_body.h"

#include <QFile>

#include "styles/outils_texte.h"
#include "styles/style.h"
#include "styles/tailles_relatives.h"
#include "styles/valeurs_css.h"

namespace cassora {

std::string nom_regle_principale(const style& principal) {
  return principal.FAUX_NOM_INTERFACE.empty() ? principal.NOM : principal.FAUX_NOM_INTERFACE;
}

namespace {

constexpr std::string_view fin_ligne = "\r\n";
constexpr std::string_view declaration_taille = "font-size:";

// A value of the main style in the body rule's form: lower case, escaped.
std::string valeur_body(std::string_view valeur) { return ecrire_valeur_css(minuscules(valeur)); }

// The properties that the body rule gives after its size, up to the colour.
std::string composer_proprietes_body(const style& p) {
  std::string texte = "font-weight: " + valeur_body(p.GRAS);
  texte += " ; font-style: " + valeur_body(p.ITALIQUE);
  texte += "; text-decoration:" + valeur_body(p.SOULIGNE);
  texte += " ; font-family: " + valeur_body(p.POLICE);
  texte += " ;color: " + valeur_body(p.COULEUR);
  return texte;
}

// Relative size: three lines, ending with the body's "}".
std::string composer_regle_body_relative(const style& p) {
  std::string texte(selecteurs_body);
  texte += " {";
  texte += composer_proprietes_body(p);
  texte += '}';
  texte += fin_ligne;
  texte += selecteurs_elements_texte;
  texte += " {font-size:1em}";
  texte += fin_ligne;
  texte += "body {font-size:";
  texte += ecrire_valeur_css(p.T640);
  texte += '}';
  return texte;
}

// Absolute size: one rule, closed by the old rule's "}".
std::string composer_regle_body_absolue(const style& p) {
  std::string texte(selecteurs_body);
  texte += " {font-size: ";
  texte += ecrire_valeur_css(p.T640);
  texte += "; ";
  texte += composer_proprietes_body(p);
  return texte;
}

// Divides every relative "font-size:" value of the sheet (up to its ";") by
// the body's number: "font-size: 1.2em ;" over 0.8 gives "font-size: 1.5em;".
// A value without a relative marker, or whose number cannot be read, stays.
void diviser_tailles_relatives(std::string& feuille, double nombre_body) {
  std::size_t depart = 0;
  for (;;) {
    const auto debut = chercher_sans_casse(feuille, declaration_taille, depart);
    if (debut == std::string::npos) return;
    const auto debut_valeur = debut + declaration_taille.size();
    const auto fin = feuille.find(';', debut_valeur);
    if (fin == std::string::npos) return;  // an unended value: nothing more to divide
    const auto nouvelle = diviser_taille_relative(
        std::string_view(feuille).substr(debut_valeur, fin - debut_valeur), nombre_body);
    if (!nouvelle) {
      depart = fin + 1;
      continue;
    }
    const std::string declaration = "font-size: " + *nouvelle;
    feuille.replace(debut, fin - debut, declaration);
    depart = debut + declaration.size() + 1;
  }
}

// The start of the first line that opens with the rule name and " {"
// (letter case ignored); npos when none does.
std::size_t chercher_regle_principale(std::string_view feuille, std::string_view nom_regle) {
  std::string motif(nom_regle);
  motif += " {";
  for (std::size_t p = chercher_sans_casse(feuille, motif); p != std::string::npos;
       p = chercher_sans_casse(feuille, motif, p + 1)) {
    if (p == 0 || feuille[p - 1] == '\n') return p;
  }
  return std::string::npos;
}

}  // namespace

std::string texte_avec_regle_body(std::string_view feuille, const style& principal) {
  std::string texte(feuille);
  const bool relative = est_taille_relative(principal.T640);
  if (relative) {
    const auto nombre_body = nombre_taille(principal.T640);
    if (nombre_body && *nombre_body != 0) diviser_tailles_relatives(texte, *nombre_body);
  }

  const auto debut = chercher_regle_principale(texte, nom_regle_principale(principal));
  if (debut == std::string::npos) return texte;
  const auto fin = texte.find('}', debut);
  if (fin == std::string::npos) return texte;
  if (relative)
    texte.replace(debut, fin + 1 - debut, composer_regle_body_relative(principal));
  else
    texte.replace(debut, fin - debut, composer_regle_body_absolue(principal));
  return texte;
}

ResultatEcriture reecrire_regle_body(const EtatStyles& etat, const QString& dossier_sortie,
                                     const QString& nom_dossier_css) {
  ResultatEcriture resultat;
  resultat.chemin = chemin_feuille_de_style(dossier_sortie, nom_dossier_css);
  const auto principal = etat.dico_styles.trouver(etat.cle_style_principal);
  if (!principal) {
    resultat.erreur = QStringLiteral("No main style");
    return resultat;
  }
  QFile fichier(resultat.chemin);
  if (!fichier.open(QIODevice::ReadOnly)) {
    resultat.erreur = fichier.errorString();
    return resultat;
  }
  const QByteArray lu = fichier.readAll();
  if (fichier.error() != QFileDevice::NoError) {
    resultat.erreur = fichier.errorString();
    return resultat;
  }
  fichier.close();
  return remplacer_fichier(
      resultat.chemin,
      texte_avec_regle_body(std::string_view(lu.constData(), lu.size()), *principal));
}

}  // namespace cassora
