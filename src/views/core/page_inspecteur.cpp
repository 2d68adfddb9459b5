// The style inspector page: its texts, and the write of its scratch file.
//
// Helper verbs: `ligne` appends one line with its CR LF; `ecrire_*` append the
// lines of one part of the page to a Redaction; `html` and `css` make a stored
// value safe where it goes.
#include "views/core/page_inspecteur.h"

#include <QFile>
#include <array>
#include <charconv>
#include <cmath>

#include "app/core/dossier_travail.h"
#include "site/core/analyse_programme.h"
#include "styles/familles.h"
#include "styles/feuille_de_style.h"
#include "styles/listes_styles.h"
#include "styles/valeurs_css.h"

namespace cassora {

namespace {

// Builds the inspector's HTML pages as strings in memory, and writes a finished page to disk as a
// separate step. Each page function opens a Redaction, appends the head, the name and share of the
// styles and their properties line by line, then closes the body and returns the text. Stored
// style values pass through html or attribut when they go into markup, and through css when they
// go into a style block. The element page also gathers class rules while it writes its rows, and
// puts them out as one block after the table.
constexpr char dq = '"';

// The page's charset, declared in its head: values show their own characters.
constexpr std::string_view meta_jeu_caracteres = "<META charset=\"utf-8\">";

// The page being written, and the class rules gathered for its style block.
struct Redaction {
  // Held by reference, so a Redaction must not outlive the context given to the page function.
  // Redaction is filled as an aggregate in member order, so moving a member means changing each
  // `{ctx, {}, {}}`.
  const ContextePageInspecteur& ctx;
  std::string texte;
  // Class rules of the element page, each preceded by CR LF.
  std::string regles_page_inspecteur;

  void ligne(std::string_view l) {
    texte += l;
    texte += "\r\n";
  }
};

// Text of the page (UTF-8) escaped for HTML, in element content and in a
// quoted attribute alike.
std::string html_echappe(std::string_view texte) {
  // One pass into a new string, so the "&" of an entity just written is never escaped again: `a<b`
  // gives `a&lt;b`, not `a&amp;lt;b`.
  std::string r;
  r.reserve(texte.size());
  for (const char c : texte) {
    switch (c) {
      case '&': r += "&amp;"; break;
      case '<': r += "&lt;"; break;
      case '>': r += "&gt;"; break;
      case '"': r += "&quot;"; break;
      case '\'': r += "&#39;"; break;
      default: r += c;
    }
  }
  return r;
}

// A stored value inside the page's HTML: its characters as the user reads
// them, escaped.
std::string html(std::string_view valeur) {
  // The stored value is turned into readable characters first and escaped second. The other way
  // round, a "<" that appears only once its CSS escape is read would reach the markup raw.
  return html_echappe(texte_valeur_css(valeur).toUtf8().toStdString());
}

// A stored value as a quoted attribute value: the quotes and the value.
std::string attribut(std::string_view valeur) { return dq + html(valeur) + dq; }

// A stored value inside the page's style block: written as in the sheet, and
// no "<" or ">" that could end the block.
std::string css(std::string_view valeur) {
  // The replacements use six hex digits, the most a CSS escape can have. A shorter escape would
  // swallow a following character such as "a" or "5" as one more digit.
  std::string r;
  for (const char c : ecrire_valeur_css(valeur)) {
    if (c == '<')
      r += "\\00003c";
    else if (c == '>')
      r += "\\00003e";
    else
      r += c;
  }
  return r;
}

// Changes only the bytes "A" to "Z", whatever the locale, so the bytes of a multi-byte UTF-8
// character pass unchanged.
std::string minuscules_ascii(std::string texte) {
  for (char& c : texte)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return texte;
}

// Never returns null: callers dereference the result without a test. When the context supplies a
// lookup it replaces the registry altogether, and a key it does not find is not searched again in
// etat_styles().
ref_style trouver(const ContextePageInspecteur& ctx, const std::string& cle) {
  ref_style s = ctx.trouver ? ctx.trouver(cle) : trouver_style(etat_styles(), cle);
  return s ? s : std::make_shared<style>();
}

std::string part(const ContextePageInspecteur& ctx, const std::string& volume) {
  return ctx.part_volume ? ctx.part_volume(volume) : volume;
}

// NOM without its first character.
std::string nom_nu(const style& s) { return s.NOM.empty() ? std::string() : s.NOM.substr(1); }

// The name and the share of a style: its own, or its family's.
struct NomEtPart {
  // Shown name with one leading dot removed, not yet escaped for HTML.
  std::string nom;
  // Share without " %", not yet escaped either.
  std::string part;
};

// A style outside any family gives its own volume and name; otherwise both come from the family
// record, so different styles of one family give the same pair. The volume is handled as text
// because that is what the context's share function takes.
NomEtPart nom_et_part(const style& s, const ContextePageInspecteur& ctx) {
  const fiche_famille famille = lire_famille_style(s.STYLEFREREPERE);
  NomEtPart r;
  std::string volume;
  if (famille.genre_famille == GenreFamille::aucune) {
    volume = texte_nombre_general(s.VOLUMEOCTETS);
    // An empty interface name stands for the style's own name.
    r.nom = s.FAUX_NOM_INTERFACE.empty() ? s.NOM : s.FAUX_NOM_INTERFACE;
  } else {
    volume = famille.volume_famille;
    r.nom = famille.nom_interface_famille;
  }
  // Only one dot goes: ".a.b" is shown as "a.b".
  if (!r.nom.empty() && r.nom.front() == '.') r.nom.erase(0, 1);
  r.part = part(ctx, volume);
  return r;
}

// Lines H1 to H4.
void ecrire_entete(Redaction& p) {
  // Leaves BODY open for the caller's content; terminer must come last to close it.
  p.ligne("<HTML><HEAD>" + std::string(meta_jeu_caracteres));
  p.ligne(std::string("<LINK rel=stylesheet href=") + dq + p.ctx.nom_dossier_css + "/cassora.css" +
          dq + " type=" + dq + "text/css" + dq + ">");
  p.ligne("</HEAD><BODY BGCOLOR=" + attribut(p.ctx.couleur_fond) + ">");
  p.ligne("<STYLE>TD,DIV {font-size: 11 pt} </STYLE>");
}

void terminer(Redaction& p) { p.ligne("</body></html>"); }

// One table row "name: value" of the full property table.
std::string rangee(std::string_view propriete, std::string_view valeur) {
  // Inserts both arguments as they are, because the value may hold markup such as a FONT element.
  // The caller must escape stored text before passing it.
  return std::string("<TR><TD><NOBR>") + std::string(propriete) + ": " + "</NOBR></TD><TD><NOBR>" +
         std::string(valeur) + "</NOBR></TD></TR>";
}

// The value is written in the very colour it names. Callers leave this row out when the background
// is "transparent".
std::string rangee_fond(const style& s) {
  return rangee("background-color",
                "<FONT COLOR=" + attribut(s.COULEUR_BG) + ">" + html(s.COULEUR_BG) + "</FONT>");
}

// The property rows of a text style for a criterion (0 the full table).
void ecrire_lignes_proprietes(Redaction& p, const style& s, std::int16_t critere) {
  // A non-empty CUMULGISC marks a link style. Its values differ by link state, so they belong in
  // ecrire_table_etats_lien and nothing is written here.
  if (!s.CUMULGISC.empty()) return;
  const bool fond = s.COULEUR_BG != "transparent";
  switch (critere) {
    case 0:
      p.ligne(rangee("color", "<FONT COLOR=" + attribut(s.COULEUR) + ">" + html(s.COULEUR) + "</FONT>"));
      if (fond) p.ligne(rangee_fond(s));
      p.ligne(rangee("font-family", "<FONT FACE=" + attribut(s.POLICE) + ">" + html(s.POLICE) + "</FONT>"));
      p.ligne(rangee("font-size", html(s.T640)));
      p.ligne("<TR><TD><NOBR><B>font-weight:  </B></NOBR></TD><TD><NOBR>" + html(s.GRAS) +
              "</NOBR></TD></TR>");
      p.ligne("<TR><TD><NOBR><I>font-style:  </I></NOBR></TD><TD><NOBR>" + html(s.ITALIQUE) +
              "</NOBR></TD></TR>");
      p.ligne("<TR><TD><NOBR><U>text-decoration:  </U></NOBR></TD><TD><NOBR>" + html(s.SOULIGNE) +
              "</NOBR></TD></TR>");
      break;
    case 2:
      p.ligne("<TR><TD><NOBR>color: &nbsp;<FONT COLOR=" + attribut(s.COULEUR) + ">" + html(s.COULEUR) +
              "</FONT></NOBR></TD></TR>");
      if (fond) p.ligne(rangee_fond(s));
      break;
    case 3:
      p.ligne("<TR><TD><NOBR>font-family: &nbsp;<FONT FACE=" + attribut(s.POLICE) + ">" + html(s.POLICE) +
              "</FONT></NOBR></TD></TR>");
      break;
    case 4:
      p.ligne("<TR><TD><NOBR>font-size: &nbsp;" + html(s.T640) + "</NOBR></TD></TR>");
      break;
    case 5:
      p.ligne("<TR><NOBR><B>font-weight: </B>" + html(s.GRAS) + "<div><I>font-style: </I>" +
              html(s.ITALIQUE) + "<div><U>text-decoration: </U>" + html(s.SOULIGNE) +
              "</NOBR></TR>");
      break;
    // Criterion 1 ends here and writes nothing: page_element asks for the full table with 0 in
    // that case.
    default: break;
  }
}

// The link-state table of the style under the key, and the lines below it.
void ecrire_table_etats_lien(Redaction& p, const std::string& cle, bool radios) {
  const ref_style s = trouver(p.ctx, cle);
  // Splits the packed link values into an array that the state table below reads by fixed index;
  // those indexes must stay under nombre_etats_lien.
  const std::array<std::string, nombre_etats_lien> v = decouper_etats_lien(s->CUMULGISC);
  p.ligne(std::string("<table border=") + dq + "1" + dq + " cellpadding=" + dq + "3" + dq +
          " cellspacing=" + dq + "0" + dq + " style=" + dq + " border-collapse:collapse" + dq +
          "bordercolor=" + dq + "#999999" + dq + " >");
  // Both texts stay empty without radios, so the state rows below can add radio_etat in either
  // case.
  std::string radio_tous;
  std::string radio_etat;
  if (radios) {
    // The first radio carries the style's key after an "a": for ".lien" its id is "a.lien". The
    // inspector's reader drops that first character to get the key back, so the prefix must stay
    // one character long.
    radio_tous = std::string("<input type=radio id=") + dq + "a" + html(cle) + dq + "  name=R1>";
    radio_etat = std::string("<input type=radio id=") + dq + "a" + dq + " name=R1>";
    p.ligne("<TR><TD>" + radio_tous + p.ctx.texte_x4 +
            "</TD><TD align=center>color</TD><TD align=center><B>font-weight</B></TD>"
            "<TD align=center><I>font-style</I></TD><TD align=center><U>text-decoration</U></TD></TR>");
  } else {
    p.ligne(
        "<TR><TD></TD><TD>color</TD><TD  align=center><B>font-weight</B></TD>"
        "<TD  align=center><I>font-style</I></TD><TD  align=center><U>text-decoration</U></TD></TR>");
  }
  // `couleur` is the index of the state's colour. `base` is the index of its font weight, followed
  // directly by its font style and its text decoration.
  struct Etat {
    const char* mot;
    int couleur;
    int base;
    const char* ouverture_couleur;
    const char* ouverture_decoration;
  };
  // Row order is also radio order. After the all-states radio at 0, Link is input 1, Active 2,
  // Hover 3 and Visited 4, and the link-state choice is read by that position. For Hover the row
  // takes its colour from v[13], weight from v[6], style from v[7] and decoration from v[8].
  static constexpr std::array<Etat, 4> etats = {{
      {"Link", 14, 0, "<TD  align=center><FONT COLOR=", "<TD  align=center>"},
      {"Active", 12, 3, "<TD  align=center><FONT COLOR=", "<TD align=center>"},
      {"Hover", 13, 6, "<TD align=center><FONT COLOR=", "<TD align=center>"},
      {"Visited", 15, 9, "<TD align=center><FONT COLOR=", "<TD align=center>"},
  }};
  for (const Etat& e : etats) {
    p.ligne("<TR><TD>" + radio_etat + e.mot + "</TD>" + e.ouverture_couleur +
            attribut(v[e.couleur]) + ">" + html(v[e.couleur]) +
            "</FONT></TD><TD align=center>" + html(v[e.base]) + "</TD><TD align=center>" +
            html(v[e.base + 1]) + "</TD>" + e.ouverture_decoration + html(v[e.base + 2]) +
            "</TD></TR>");
  }
  p.ligne("</table>");
  p.ligne(std::string("<DIV STYLE=") + dq + "margin-top:6pt" + dq +
          ">font-family: </NOBR></TD><TD><NOBR><FONT FACE=" + attribut(s->POLICE) + ">" + html(s->POLICE) +
          "</FONT></DIV>");
  p.ligne("<DIV>font-size: </NOBR></TD><TD><NOBR>" + html(s->T640) + "</DIV>");
  if (s->COULEUR_BG != "transparent")
    p.ligne("<DIV>background-color: </NOBR></TD><TD><NOBR><FONT COLOR=" + attribut(s->COULEUR_BG) + ">" +
            html(s->COULEUR_BG) + "</FONT></DIV>");
}

// The style block of the four link states (visited, active, link, hover).
void ecrire_regles_etats_lien(Redaction& p, const style& s) {
  // Uses the same indexes as the table in ecrire_table_etats_lien; a change in the packed order
  // has to be made in both.
  const std::array<std::string, nombre_etats_lien> v = decouper_etats_lien(s.CUMULGISC);
  // The selector argument brings its own opening brace: for NOM ".lien" and ":hover {" the rule
  // starts ".lien:hover {color:" and the lambda adds the closing brace.
  const auto regle = [&](const char* selecteur, int couleur, int base) {
    return css(s.NOM) + selecteur + "color:" + css(minuscules_ascii(v[couleur])) +
           "; font-weight: " + css(v[base]) + " ; font-style: " + css(v[base + 1]) +
           "; text-decoration:" + css(v[base + 2]) + "}";
  };
  p.ligne("<style>");
  p.ligne(regle(":visited {", 15, 9));
  p.ligne(regle(":active {", 12, 3));
  p.ligne(regle(":link {", 14, 0));
  // The state rules have equal weight in CSS, so the later one wins. Hover comes last so that it
  // shows over the link and visited rules while the pointer is on the link.
  p.ligne(regle(":hover {", 13, 6));
  // Size and font do not vary by state, so one rule on the bare class serves them all.
  p.ligne(css(s.NOM) + "{font-size:" + css(s.T640) + "; font-family:" + css(s.POLICE) + "}");
  p.ligne("</style>");
}

// Goes to the side buffer and not to the page text, because the caller is in the middle of its
// table at this point.
void ajouter_regle_style_page(Redaction& p, const style& s) {
  p.regles_page_inspecteur += "\r\n" + css(s.NOM) + "{" + "color:" + css(s.COULEUR) +
                              "; font-weight: " + css(s.GRAS) + " ; font-style: " + css(s.ITALIQUE) +
                              "; text-decoration:" + css(s.SOULIGNE) + "; font-size:" + css(s.T640) +
                              "; font-family:" + css(s.POLICE) + "}";
}

}  // namespace

// to_chars ignores the locale, so the separator is a point, and 15 digits hide binary rounding
// noise: 0.1 + 0.2 gives "0.3". Trailing zeros are dropped, and 0.00001 gives "1E-05".
std::string texte_nombre_general(double nombre) {
  char tampon[64];
  const auto [fin, erreur] =
      std::to_chars(tampon, tampon + sizeof tampon, nombre, std::chars_format::general, 15);
  if (erreur != std::errc()) return "0";
  std::string texte(tampon, fin);
  // to_chars writes "1.2345e-05": the program's form has a capital E.
  const std::size_t e = texte.find('e');
  if (e != std::string::npos) texte[e] = 'E';
  return texte;
}

std::string page_aucun_style_survole(const ContextePageInspecteur& ctx) {
  // Writes its own head, since ecrire_entete would add the style-sheet link.
  Redaction p{ctx, {}, {}};
  p.ligne("<HTML><HEAD>" + std::string(meta_jeu_caracteres));
  p.ligne("</HEAD><BODY BGCOLOR=" + attribut(ctx.couleur_fond) + ">");
  p.ligne("<STYLE>DIV {font-size: 11 pt} </STYLE>");
  p.ligne("<DIV>" + ctx.texte_aucun_survol + "</DIV>");
  p.ligne("</body></html>");
  return p.texte;
}

std::string page_style(const style& s, const ContextePageInspecteur& ctx) {
  Redaction p{ctx, {}, {}};
  const NomEtPart np = nom_et_part(s, ctx);
  const std::string part_texte =
      "&nbsp;&nbsp;&nbsp; " + ctx.texte_volume + " : " + html(np.part) + " %";
  ecrire_entete(p);
  // The class is the style's own name without its dot, even when the text shown is the family's
  // name, so the sheet's rule for this style formats it.
  const std::string nu = attribut(nom_nu(s));
  if (!s.CUMULGISC.empty()) {
    p.ligne(std::string("<DIV><NOBR><A href=") + dq + dq + " CLASS=" + nu + ">" + html(np.nom) +
            "</A>" + part_texte + "</NOBR></DIV>");
    p.ligne("<DIV STYLE=margin-top:6pt>");
    // The table looks the style up again by its key and does not use `s`. A style passed here but
    // not found under its NOM would get a table of empty values.
    ecrire_table_etats_lien(p, s.NOM, false);
  } else {
    p.ligne("<DIV><NOBR><SPAN CLASS=" + nu + ">" + html(np.nom) + "</SPAN>" + part_texte +
            "</NOBR></DIV>");
    p.ligne("<TABLE>");
    ecrire_lignes_proprietes(p, s, 0);
  }
  terminer(p);
  return p.texte;
}

std::string page_element(const std::vector<std::string>& noms, std::int16_t critere,
                         bool avec_radios, const ContextePageInspecteur& ctx) {
  Redaction p{ctx, {}, {}};
  ecrire_entete(p);
  // The table is opened by the first style that gets a row, so that the shared property lines can
  // be written above it.
  bool table_en_attente = true;
  bool regles_presentes = false;
  const std::size_t n = noms.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Element names come without their dot, while styles are keyed with it.
    const ref_style s = trouver(ctx, "." + noms[i]);
    const bool lien = !s->CUMULGISC.empty();
    // Criteria 2 to 5 group styles by a shared value, so the first style is enough to state it
    // once at the top. A link style's colour and font attributes appear in its state table
    // instead. Under criteria 3 and 4 a first link style adds only the spacing DIV.
    if (i == 0 && (critere == 3 || critere == 4 || ((critere == 2 || critere == 5) && !lien))) {
      ecrire_lignes_proprietes(p, *s, critere);
      p.ligne("<DIV STYLE=margin-top:6pt>");
    }
    // A `frere` style gets no row: nom_et_part would give the family's name and share a second
    // time.
    if (lire_famille_style(s->STYLEFREREPERE).genre_famille != GenreFamille::frere) {
      if (table_en_attente) {
        p.ligne("<TABLE cellSpacing=1 cellPadding=1 border=0>");
        table_en_attente = false;
      }
      const NomEtPart np = nom_et_part(*s, ctx);
      // The test for a zero share compares this whole text, blanks and " %" included, so both must
      // change together.
      std::string part_texte = "&nbsp;&nbsp;&nbsp;" + html(np.part) + " %";
      const std::string nu = attribut(nom_nu(*s));
      // A lone style with no text shows no share.
      if (n == 1 && part_texte == "&nbsp;&nbsp;&nbsp;0 %") part_texte.clear();
      if (lien) {
        p.ligne("<TR><TD><NOBR><A href=ca7.htm class=" + nu + ">" + html(np.nom) +
                "</A></TD><TD><NOBR>" + part_texte + "</NOBR></TD></TR>");
      } else {
        const std::string attribut_classe = " class=" + nu + ">";
        // A lone text style is written as a simple line; with several, each takes a table row so
        // that the shares line up.
        if (n == 1)
          p.ligne("<DIV><NOBR><SPAN" + attribut_classe + html(np.nom) + "</SPAN>" + part_texte +
                  "</NOBR></DIV>");
        else
          p.ligne("<TR><TD><NOBR><SPAN" + attribut_classe + html(np.nom) + "</NOBR></SPAN></TD><TD><NOBR>" +
                  part_texte + "</NOBR></TD></TR>");
        // Only text styles gather a rule here; a link style's rules come from
        // ecrire_regles_etats_lien.
        ajouter_regle_style_page(p, *s);
        regles_presentes = true;
      }
      if (critere == 1) ecrire_lignes_proprietes(p, *s, 0);
    }
    // The end of the list is tested even when the last style was skipped as a `frere`. `lien`
    // describes that last style, so only its link states are tabulated, and earlier link styles
    // show just name and share.
    if (i + 1 == n) {
      p.ligne("</table>");
      if (lien && (critere == 1 || critere == 2 || critere == 5)) {
        p.ligne("<DIV STYLE=margin-top:6pt>");
        ecrire_table_etats_lien(p, s->NOM, avec_radios);
        ecrire_regles_etats_lien(p, *s);
      }
    }
  }
  // An element made only of link styles gathers no rule, and then no empty block is written.
  if (regles_presentes) {
    p.ligne("<style>");
    p.ligne(p.regles_page_inspecteur);
    p.ligne("</style>");
  }
  terminer(p);
  return p.texte;
}

bool ecrire_fichier_inspecteur(const QString& chemin, const std::string& texte) {
  if (chemin.isEmpty()) return false;
  attributs_fichier_normaux(chemin);
  QFile fichier(chemin);
  // Opened without the Text flag, so the CR LF pairs already in the text reach the file unchanged
  // on every platform.
  if (!fichier.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  const qint64 ecrits = fichier.write(texte.data(), static_cast<qint64>(texte.size()));
  fichier.close();
  // QFile buffers its writes, so a full disk may show only when close flushes. That is why the
  // error is read after the close, as well as the byte count.
  return ecrits == static_cast<qint64>(texte.size()) && fichier.error() == QFileDevice::NoError;
}

}  // namespace cassora
