// The look of a page carried across Tidy (see apparence_xhtml.h).
//
// Both steps read the page with one small tag reader (parcourir_balises)
// that hands over every start and end tag with its attributes, as positions
// in the page, and passes over comments and the content of the elements a
// browser reads as text. Each step notes its changes as retouches (a
// stretch of the page and what replaces it), in page order, and writes the
// page once with them: every other byte is copied as it is.
#include "engine/apparence_xhtml.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/retouches.h"
#include "engine/tidy.h"
#include "styles/outils_texte.h"

namespace cassora {

namespace {

// The attribute each of the page's own paragraphs carries until Tidy has
// run (Tidy keeps data- attributes; one in the tag, Tidy's line breaks in
// the text stay where they were).
constexpr std::string_view marque_paragraphe = "data-cassora-p";
// The alt given to an image without one until Tidy has run.
constexpr std::string_view marque_alt = "cassora:sans-alt";

// One attribute of a tag: positions in the page.
struct Attribut {
  std::size_t debut = 0;    // first byte of its name
  std::size_t fin = 0;      // one past its value (or its name)
  std::string_view nom;
  std::string_view valeur;  // without its quotes
};

// One start or end tag of the page.
struct Balise {
  std::size_t debut = 0;    // its "<"
  std::size_t fin_nom = 0;  // one past its name
  std::size_t fin = 0;      // one past its ">"
  std::string nom;          // lower-case
  bool fermeture = false;   // an end tag
  std::vector<Attribut> attributs;  // a start tag's, in order

  // The first attribute of that (lower-case) name, as a browser keeps it.
  const Attribut* attribut(std::string_view cherche) const {
    for (const Attribut& a : attributs)
      if (egal_sans_casse(a.nom, cherche)) return &a;
    return nullptr;
  }
};

// The elements whose content is text up to their end tag, to a browser and
// to Tidy, which writes it as it is (script, style) or with its "<"
// escaped. The content of a noscript, a noframes, an iframe or a noembed
// is text to a browser but markup to Tidy, which may move it out: it is
// read as markup, the same before Tidy and after.
constexpr std::string_view contenus_textes[] = {"script", "style", "xmp", "textarea", "title"};

// Calls `voir(balise)` for every start and end tag of the page, in order,
// leaving out comments, CDATA sections, "<!...>" and "<?...>" declarations
// and the content of the elements above. Quotes count as a browser counts them: an
// attribute value opened by a quote runs to the same quote, a ">" in it
// included. A tag, comment or text element left open at the end of the page
// ends the reading (a browser drops such a tag).
template <class Voir>
void parcourir_balises(std::string_view texte, Voir&& voir) {
  const std::size_t taille = texte.size();
  const auto sauter_blancs = [&](std::size_t k) {
    while (k < taille && est_blanc_html(texte[k])) ++k;
    return k;
  };
  Balise b;
  std::size_t i = 0;
  while ((i = texte.find('<', i)) != std::string_view::npos) {
    if (texte.substr(i, 4) == "<!--" || texte.substr(i, 9) == "<![CDATA[") {
      const std::string_view fin_bloc = texte[i + 2] == '-' ? "-->" : "]]>";
      const std::size_t fin = texte.find(fin_bloc, i + 4);
      if (fin == std::string_view::npos) return;
      i = fin + 3;
      continue;
    }
    if (i + 1 >= taille) return;
    const bool fermeture = texte[i + 1] == '/';
    const std::size_t debut_nom = i + (fermeture ? 2 : 1);
    const bool lettre = debut_nom < taille && ((texte[debut_nom] >= 'a' && texte[debut_nom] <= 'z') ||
                                               (texte[debut_nom] >= 'A' && texte[debut_nom] <= 'Z'));
    if (!lettre) {
      if (texte[i + 1] == '!' || texte[i + 1] == '?' || fermeture) {
        const std::size_t fin = texte.find('>', i + 1);
        if (fin == std::string_view::npos) return;
        i = fin + 1;
      } else {
        ++i;  // a "<" of the text
      }
      continue;
    }
    std::size_t k = debut_nom;
    while (k < taille && !est_blanc_html(texte[k]) && texte[k] != '/' && texte[k] != '>') ++k;
    b.debut = i;
    b.fin_nom = k;
    b.nom = minuscules(texte.substr(debut_nom, k - debut_nom));
    b.fermeture = fermeture;
    b.attributs.clear();
    bool termine = false;
    while (k < taille) {
      while (k < taille && (est_blanc_html(texte[k]) || texte[k] == '/')) ++k;
      if (k >= taille) break;
      if (texte[k] == '>') {
        termine = true;
        ++k;
        break;
      }
      Attribut a;
      a.debut = k++;
      while (k < taille && !est_blanc_html(texte[k]) && texte[k] != '/' && texte[k] != '>' &&
             texte[k] != '=')
        ++k;
      a.nom = texte.substr(a.debut, k - a.debut);
      std::size_t j = sauter_blancs(k);
      if (j < taille && texte[j] == '=') {
        j = sauter_blancs(j + 1);
        if (j < taille && (texte[j] == '"' || texte[j] == '\'')) {
          const std::size_t fin = texte.find(texte[j], j + 1);
          if (fin == std::string_view::npos) return;
          a.valeur = texte.substr(j + 1, fin - j - 1);
          k = fin + 1;
        } else {
          std::size_t fin = j;
          while (fin < taille && !est_blanc_html(texte[fin]) && texte[fin] != '>') ++fin;
          a.valeur = texte.substr(j, fin - j);
          k = fin;
        }
      }
      a.fin = k;
      if (!fermeture) b.attributs.push_back(a);
    }
    if (!termine) return;
    b.fin = k;
    voir(static_cast<const Balise&>(b));
    i = k;
    if (fermeture) continue;
    if (b.nom == "plaintext") return;
    if (std::find(std::begin(contenus_textes), std::end(contenus_textes), b.nom) !=
        std::end(contenus_textes)) {
      // Its end tag, which must be followed by something to be read.
      i = fin_texte_brut(texte, b.nom, i);
      if (i + 2 + b.nom.size() >= taille) return;
    }
  }
}

// ---- Tables centred by what is around them

// The elements that decide where a table stands, open around the tag read.
enum class Cadre { centre, bloc, table, section, ligne, cellule };
// Whether an element says how its content aligns (its align attribute, a
// text-align in its style, a header cell's own centring), or leaves it to
// the element around it.
enum class Alignement { aucun, sien };

struct Cadres {
  struct Entree {
    Cadre cadre;
    Alignement alignement;
  };
  std::vector<Entree> pile;

  // How far up the elements are looked through: past that, a page nested
  // that deep is read as if nothing were around.
  static constexpr std::size_t portee = 256;

  // The nearest open element of one of the `cherches` kinds, not past one
  // of the `bornes` kinds; none when there is none.
  std::optional<std::size_t> plus_proche(std::initializer_list<Cadre> cherches,
                                         std::initializer_list<Cadre> bornes) const {
    const std::size_t bas = pile.size() > portee ? pile.size() - portee : 0;
    for (std::size_t k = pile.size(); k > bas; --k) {
      const Cadre c = pile[k - 1].cadre;
      if (std::find(cherches.begin(), cherches.end(), c) != cherches.end()) return k - 1;
      if (std::find(bornes.begin(), bornes.end(), c) != bornes.end()) return std::nullopt;
    }
    return std::nullopt;
  }
  // The open elements from the nearest of the `cherches` kinds up are
  // closed (`avec`: it too), when one is open below the `bornes` kinds.
  void fermer_jusqua(std::initializer_list<Cadre> cherches, std::initializer_list<Cadre> bornes,
                     bool avec) {
    if (const auto k = plus_proche(cherches, bornes)) pile.resize(*k + (avec ? 0 : 1));
  }

  // Whether a table opened here, with no alignment of its own, is centred
  // by a <center> in a browser in standards mode: the nearest element that
  // says how its content aligns is a <center>. A table takes the centring
  // of a <center> for itself only: the browser gives its content the
  // start alignment, so a table in its cells is not centred by it. A div,
  // cell, row or table section that says how its content aligns keeps
  // doing so after Tidy (Tidy leaves their align alone).
  bool centree() const {
    const std::size_t bas = pile.size() > portee ? pile.size() - portee : 0;
    for (std::size_t k = pile.size(); k > bas; --k) {
      const Entree& e = pile[k - 1];
      if (e.cadre == Cadre::centre) return true;
      if (e.cadre == Cadre::table || e.alignement != Alignement::aucun) return false;
    }
    return false;
  }
};

// Whether the element says how its content aligns: an align attribute
// a browser reads, or a text-align in its style.
Alignement alignement_de(const Balise& b) {
  if (const Attribut* style = b.attribut("style");
      style && chercher_sans_casse(style->valeur, "text-align") != std::string_view::npos)
    return Alignement::sien;
  const Attribut* align = b.attribut("align");
  if (!align) return Alignement::aucun;
  std::string_view v = align->valeur;
  while (!v.empty() && est_blanc_html(v.front())) v.remove_prefix(1);
  while (!v.empty() && est_blanc_html(v.back())) v.remove_suffix(1);
  for (const std::string_view valeur : {"center", "middle", "left", "right", "justify"})
    if (egal_sans_casse(v, valeur)) return Alignement::sien;
  return Alignement::aucun;
}

// Notes the CSS declaration (without ";") put first in the start tag's style,
// where the page's own declarations win over it.
void ajouter_style(std::string_view page, const Balise& b, std::string_view declaration,
                   std::vector<Retouche>& retouches) {
  const Attribut* style = b.attribut("style");
  if (!style) {
    retouches.push_back({b.fin_nom, 0, " style=\"" + std::string(declaration) + "\""});
  } else if (style->valeur.data() == nullptr) {
    retouches.push_back({style->fin, 0, "=\"" + std::string(declaration) + "\""});
  } else {
    const auto valeur = static_cast<std::size_t>(style->valeur.data() - page.data());
    retouches.push_back({valeur, 0, std::string(declaration) + ";"});
  }
}

// Follows the elements that place tables, and notes what a table centred by
// a <center> needs: align="center" (centred in Tidy's div) and the start
// alignment of its content (the browser's, which the div's text-align
// would replace).
void suivre_cadres(std::string_view page, Cadres& cadres, const Balise& b,
                   std::vector<Retouche>& retouches) {
  using enum Cadre;
  const std::string& n = b.nom;
  const bool est_section = n == "tbody" || n == "thead" || n == "tfoot";
  const bool est_cellule = n == "td" || n == "th";
  if (b.fermeture) {
    if (n == "center") cadres.fermer_jusqua({centre}, {cellule, table}, true);
    else if (n == "div") cadres.fermer_jusqua({bloc}, {cellule, table}, true);
    else if (est_cellule) cadres.fermer_jusqua({cellule}, {table}, true);
    else if (n == "tr") cadres.fermer_jusqua({ligne}, {table}, true);
    else if (est_section) cadres.fermer_jusqua({section}, {table}, true);
    else if (n == "table") cadres.fermer_jusqua({table}, {}, true);
    return;
  }
  if (n == "center") {
    cadres.pile.push_back({centre, Alignement::sien});
  } else if (n == "div") {
    cadres.pile.push_back({bloc, alignement_de(b)});
  } else if (n == "table") {
    if (!b.attribut("align") && cadres.centree()) {
      retouches.push_back({b.fin_nom, 0, " align=\"center\""});
      ajouter_style(page, b, "text-align:start", retouches);
    }
    cadres.pile.push_back({table, Alignement::aucun});
  } else if (est_section) {
    cadres.fermer_jusqua({table}, {}, false);
    cadres.pile.push_back({section, alignement_de(b)});
  } else if (n == "tr") {
    cadres.fermer_jusqua({section, table}, {}, false);
    cadres.pile.push_back({ligne, alignement_de(b)});
  } else if (est_cellule) {
    cadres.fermer_jusqua({ligne, section, table}, {}, false);
    cadres.pile.push_back({cellule, n == "th" ? Alignement::sien : alignement_de(b)});
  }
}

// ---- Body margins

// The length an HTML length attribute gives ("10", " 5.5%", "0px"): its
// number, from its first digit, and its unit ("px", or "%" written after
// the number); empty when it does not start with a digit after its blanks.
std::string longueur_html(std::string_view valeur) {
  std::size_t i = 0;
  while (i < valeur.size() && est_blanc_html(valeur[i])) ++i;
  const std::size_t debut = i;
  const auto chiffres = [&] {
    while (i < valeur.size() && valeur[i] >= '0' && valeur[i] <= '9') ++i;
  };
  chiffres();
  if (i == debut) return {};
  if (i + 1 < valeur.size() && valeur[i] == '.' && valeur[i + 1] >= '0' && valeur[i + 1] <= '9') {
    ++i;
    chiffres();
  }
  return std::string(valeur.substr(debut, i - debut)) +
         (i < valeur.size() && valeur[i] == '%' ? "%" : "px");
}

// The body's margin attributes, in the order a browser applies them: those
// of the first body tag, then those of a later body tag that the body does
// not have yet.
struct MargesBody {
  std::vector<std::pair<std::string, std::string>> attributs;  // (lower-case name, value)

  void lire(const Balise& b) {
    for (const Attribut& a : b.attributs) {
      const std::string nom = minuscules(a.nom);
      if (nom != "leftmargin" && nom != "topmargin" && nom != "marginwidth" &&
          nom != "marginheight")
        continue;
      if (std::none_of(attributs.begin(), attributs.end(),
                       [&](const auto& x) { return x.first == nom; }))
        attributs.emplace_back(nom, std::string(a.valeur));
    }
  }

  // As CSS declarations: leftmargin and marginwidth set the left and right
  // margins, topmargin and marginheight the top and bottom ones, the later
  // attribute winning.
  std::string declarations() const {
    std::string cotes[4];  // top, right, bottom, left
    for (const auto& [nom, valeur] : attributs) {
      const std::string longueur = longueur_html(valeur);
      if (longueur.empty()) continue;
      if (nom == "leftmargin" || nom == "marginwidth") cotes[1] = cotes[3] = longueur;
      else cotes[0] = cotes[2] = longueur;
    }
    static constexpr std::string_view noms[4] = {"margin-top", "margin-right", "margin-bottom",
                                                 "margin-left"};
    std::string css;
    for (int k = 0; k < 4; ++k) {
      if (cotes[k].empty()) continue;
      if (!css.empty()) css += ' ';
      css.append(noms[k]).append(": ").append(cotes[k]).append(";");
    }
    return css;
  }
};

}  // namespace

ApparenceXhtml preparer_apparence_xhtml(std::string& page) {
  ApparenceXhtml apparence;
  const bool marquer_paragraphes = chercher_sans_casse(page, marque_paragraphe) == std::string::npos;
  apparence.paragraphes_marques = marquer_paragraphes;
  const bool marquer_images = chercher_sans_casse(page, marque_alt) == std::string::npos;
  std::vector<Retouche> retouches;
  Cadres cadres;
  MargesBody marges;
  int nobr_ouverts = 0;
  parcourir_balises(page, [&](const Balise& b) {
    suivre_cadres(page, cadres, b, retouches);
    const std::size_t debut_nom = b.debut + (b.fermeture ? 2 : 1);
    if (b.nom == "nobr") {
      if (b.fermeture) {
        if (nobr_ouverts == 0) return;
        --nobr_ouverts;
        retouches.push_back({debut_nom, b.fin_nom - debut_nom, "span"});
        return;
      }
      ++nobr_ouverts;
      retouches.push_back({debut_nom, b.fin_nom - debut_nom, "span"});
      ajouter_style(page, b, "white-space:nowrap", retouches);
      return;
    }
    if (b.fermeture) return;
    if (b.nom == "p" && marquer_paragraphes) {
      retouches.push_back({b.fin_nom, 0, " " + std::string(marque_paragraphe)});
    } else if (b.nom == "img" && marquer_images && !b.attribut("alt")) {
      retouches.push_back({b.fin_nom, 0, " alt=\"" + std::string(marque_alt) + "\""});
      apparence.images_marquees = true;
    } else if (b.nom == "body") {
      marges.lire(b);
    }
  });
  apparence.marges_body = marges.declarations();
  if (!retouches.empty()) page = retoucher(page, retouches);
  return apparence;
}

void rendre_apparence_xhtml(std::string& page, const ApparenceXhtml& apparence) {
  if (!apparence.paragraphes_marques && !apparence.images_marquees &&
      apparence.marges_body.empty())
    return;
  std::vector<Retouche> retouches;
  bool dans_tete = false;
  bool regle_body = apparence.marges_body.empty();  // written, or none to write
  // Takes out the attribute with the blanks before it.
  const auto retirer_attribut = [&](const Attribut& a) {
    std::size_t debut = a.debut;
    while (debut > 0 && est_blanc_html(page[debut - 1])) --debut;
    retouches.push_back({debut, a.fin - debut, {}});
  };
  parcourir_balises(page, [&](const Balise& b) {
    if (!regle_body && dans_tete &&
        ((b.fermeture && b.nom == "head") ||
         (!b.fermeture && (b.nom == "link" || b.nom == "style")))) {
      // Before the page's own rules.
      // On a line of its own, indented as the tag it comes before.
      std::size_t ligne = b.debut;
      while (ligne > 0 && (page[ligne - 1] == ' ' || page[ligne - 1] == '\t')) --ligne;
      const bool seule = ligne == 0 || page[ligne - 1] == '\n';
      retouches.push_back({b.debut, 0,
                           "<style type=\"text/css\">body {" + apparence.marges_body + "}</style>" +
                               (seule ? "\n" + page.substr(ligne, b.debut - ligne) : " ")});
      regle_body = true;
    }
    if (b.fermeture) return;
    if (apparence.paragraphes_marques) {
      // Tidy may have made another element of a paragraph (a line break
      // where no paragraph may stand): the marker goes wherever it is.
      if (const Attribut* marque = b.attribut(marque_paragraphe)) {
        retirer_attribut(*marque);
        return;
      }
    }
    if (b.nom == "head") {
      dans_tete = true;
    } else if (b.nom == "p" && apparence.paragraphes_marques) {
      std::size_t k = b.fin;
      while (k < page.size() && est_blanc_html(page[k])) ++k;
      if (b.attributs.empty() && page[b.fin - 2] != '/' &&
          !commence_par_sans_casse(std::string_view(page).substr(k), "</p"))
        // A paragraph Tidy made around text that stood in no paragraph.
        retouches.push_back({b.fin_nom, 0, " style=\"margin:0\""});
    } else if (b.nom == "img" && apparence.images_marquees) {
      if (const Attribut* alt = b.attribut("alt"); alt && alt->valeur == marque_alt)
        retirer_attribut(*alt);
    }
  });
  page = retoucher(page, retouches);
}

}  // namespace cassora
