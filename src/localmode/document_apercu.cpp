// The preview document through synchronous script calls (see
// document_apercu.h).
#include "localmode/document_apercu.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "mainwindow/fenetres_outils.h"
#include "views/fenetre_apercu.h"
#include "views/js_synchrone.h"

namespace cassora::document_apercu {

namespace {

// The encoding of the document last read; texts sent back use it too.
QByteArray& jeu_caracteres() {
  static QByteArray nom = "UTF-8";
  return nom;
}

void noter_jeu(const QVariant& nom) {
  const QByteArray n = nom.toString().toLatin1();
  if (!n.isEmpty()) jeu_caracteres() = n;
}

bool latin(const QByteArray& nom) {
  const QByteArray n = nom.toLower();
  return n == "windows-1252" || n == "iso-8859-1" || n == "latin1" || n == "us-ascii";
}

std::string en_octets(const QString& texte) {
  QStringEncoder codeur(jeu_caracteres().constData());
  if (codeur.isValid()) {
    const QByteArray octets = codeur.encode(texte);
    return octets.toStdString();
  }
  if (latin(jeu_caracteres())) return texte.toLatin1().toStdString();
  return texte.toUtf8().toStdString();
}

QString en_texte(const std::string& octets) {
  const QByteArray brut = QByteArray::fromStdString(octets);
  QStringDecoder decodeur(jeu_caracteres().constData());
  if (decodeur.isValid()) return decodeur.decode(brut);
  if (latin(jeu_caracteres())) return QString::fromLatin1(brut);
  return QString::fromUtf8(brut);
}

QString q(const std::string& ascii) { return QString::fromStdString(ascii); }

QVariant appeler(const char* fonction, const QJsonArray& arguments = {}) {
  return executer_js(page(), QString::fromUtf8(fonction), arguments);
}

// Moves the ends of a range off the edges of text nodes: a start at the end
// of a text node goes to the start of the next text, an end at the start of
// one to the end of the previous text, so that the selection's markup does
// not name an element of which nothing is selected.
const char* const js_normaliser = R"JS(
  function textes(racine) {
    var liste = [], w = document.createTreeWalker(racine, NodeFilter.SHOW_TEXT);
    for (var n = w.nextNode(); n; n = w.nextNode()) if (n.data.length) liste.push(n);
    return liste;
  }
  function normaliser(r) {
    if (r.collapsed || !document.body) return;
    var t = textes(document.body);
    var sc = r.startContainer, ec = r.endContainer;
    if (sc.nodeType === 3 && r.startOffset >= sc.data.length) {
      var i = t.indexOf(sc);
      if (i >= 0 && i + 1 < t.length) r.setStart(t[i + 1], 0);
    }
    if (ec.nodeType === 3 && r.endOffset === 0) {
      var j = t.indexOf(ec);
      if (j > 0) r.setEnd(t[j - 1], t[j - 1].data.length);
    }
  }
)JS";

}  // namespace

QWebEnginePage* page() {
  QWebEngineView* vue = fenetres_outils().apercu.WebBrowser11;
  return vue ? vue->page() : nullptr;
}

std::optional<SelectionLue> lire_selection() {
  const QString fonction = QStringLiteral("function() {") + QString::fromUtf8(js_normaliser) +
                           QStringLiteral(R"JS(
    var s = window.getSelection();
    if (!s || s.rangeCount === 0) return null;
    var r = s.getRangeAt(0).cloneRange();
    normaliser(r);
    window.cassoraPlage = r;
    var d = document.createElement('div');
    d.appendChild(r.cloneContents());
    var n = r.commonAncestorContainer;
    if (n && n.nodeType !== 1) n = n.parentElement;
    var id = '';
    for (var e = n; e; e = e.parentElement)
      if (e.id && e.id.indexOf('l_') === 0) { id = e.id; break; }
    if (!id && window.cassoraSousSouris) {
      var p = window.cassoraSousSouris;
      id = typeof p === 'string' ? p : (p.id || '');
    }
    return {html: d.innerHTML, id: id, cs: document.characterSet};
  })JS");
  const QVariant v = executer_js(page(), fonction);
  if (!v.isValid() || v.isNull()) return std::nullopt;
  const QVariantMap m = v.toMap();
  noter_jeu(m.value(QStringLiteral("cs")));
  return SelectionLue{en_octets(m.value(QStringLiteral("html")).toString()),
                      en_octets(m.value(QStringLiteral("id")).toString())};
}

std::optional<std::string> html_corps() {
  const QVariant v = appeler(
      "function() { return document.body ? {h: document.body.innerHTML, cs: document.characterSet}"
      " : null; }");
  if (!v.isValid() || v.isNull()) return std::nullopt;
  const QVariantMap m = v.toMap();
  noter_jeu(m.value(QStringLiteral("cs")));
  return en_octets(m.value(QStringLiteral("h")).toString());
}

bool selectionner_tout() {
  return appeler(R"JS(function() {
    if (!document.body) return false;
    var r = document.createRange();
    r.selectNodeContents(document.body);
    window.cassoraPlage = r;
    var s = window.getSelection();
    s.removeAllRanges();
    s.addRange(r);
    return true;
  })JS").toBool();
}

std::string etendre_plage_mot() {
  const QVariant v = appeler(R"JS(function() {
    var r = window.cassoraPlage;
    if (!r) return '';
    var mot = /[\p{L}\p{N}_]/u;
    var sc = r.startContainer, ec = r.endContainer, a = r.startOffset, b = r.endOffset;
    if (sc.nodeType === 3) { while (a > 0 && mot.test(sc.data.charAt(a - 1))) a--; r.setStart(sc, a); }
    if (ec.nodeType === 3) { while (b < ec.data.length && mot.test(ec.data.charAt(b))) b++; r.setEnd(ec, b); }
    var d = document.createElement('div');
    d.appendChild(r.cloneContents());
    return d.innerHTML;
  })JS");
  return en_octets(v.toString());
}

bool reselectionner(const std::string& premier, const std::string& dernier) {
  return appeler(R"JS(function(a, b) {
    var ea = document.getElementById(a), eb = document.getElementById(b);
    if (!ea || !eb) return false;
    var r = document.createRange();
    r.setStart(ea, 0);
    r.setEnd(eb, eb.childNodes.length);
    window.cassoraPlage = r;
    var s = window.getSelection();
    s.removeAllRanges();
    s.addRange(r);
    return true;
  })JS",
                 {q(premier), q(dernier)})
      .toBool();
}

void replier_plage() {
  appeler(R"JS(function() {
    var r = window.cassoraPlage;
    if (!r) return false;
    r.collapse(true);
    var s = window.getSelection();
    s.removeAllRanges();
    s.addRange(r);
    return true;
  })JS");
}

bool garder_selection_utilisateur() {
  return appeler(R"JS(function() {
    var s = window.getSelection();
    if (!s || s.rangeCount === 0 || s.isCollapsed) return false;
    window.cassoraPlage = null;
    return true;
  })JS").toBool();
}

std::vector<std::optional<std::string>> classes_elements(const std::vector<std::string>& ids) {
  QJsonArray liste;
  for (const std::string& id : ids) liste.append(q(id));
  const QVariantList v = appeler(R"JS(function(ids) {
    return ids.map(function(id) {
      var e = document.getElementById(id);
      return e ? e.className : null;
    });
  })JS",
                                 QJsonArray{QJsonValue(liste)})
                             .toList();
  std::vector<std::optional<std::string>> classes;
  for (qsizetype i = 0; i < static_cast<qsizetype>(ids.size()); ++i) {
    if (i < v.size() && !v[i].isNull())
      classes.push_back(v[i].toString().toStdString());
    else
      classes.push_back(std::nullopt);
  }
  return classes;
}

int poser_classes(const std::vector<fiche_deux_textes>& classes) {
  if (classes.empty()) return 0;
  etat_apercu().document_retouche = true;
  QJsonArray paires;
  for (const fiche_deux_textes& p : classes) paires.append(QJsonArray{q(p.texte_a), q(p.texte_b)});
  return appeler(R"JS(function(paires) {
    var n = 0;
    paires.forEach(function(p) {
      var e = document.getElementById(p[0]);
      if (e) { e.className = p[1]; n++; }
    });
    return n;
  })JS",
                 QJsonArray{QJsonValue(paires)})
      .toInt();
}

std::optional<std::string> scinder_element_page(int mode, const std::string& ancien_id,
                                                const std::string& id_garde,
                                                const std::string& id_avant,
                                                const std::string& id_apres,
                                                const std::string& avant,
                                                const std::string& garde,
                                                const std::string& apres) {
  etat_apercu().document_retouche = true;
  const QVariant v = appeler(R"JS(function(mode, id, kid, ida, idp, avant, garde, apres) {
    var e = document.getElementById(id);
    if (!e || !e.parentNode) return null;
    // A run's HTML text holds entities but no markup; anything else is shown
    // as plain text.
    function remplir(n, t) { if (t.indexOf('<') < 0) n.innerHTML = t; else n.textContent = t; }
    function span(nid, t) {
      var s = document.createElement('span');
      s.id = nid;
      s.className = e.className;
      remplir(s, t);
      return s;
    }
    e.id = kid;
    if (mode !== 0) e.parentNode.insertBefore(span(ida, avant), e);
    if (mode !== 2) e.parentNode.insertBefore(span(idp, apres), e.nextSibling);
    remplir(e, garde);
    return e.className;
  })JS",
                             {mode, q(ancien_id), q(id_garde), q(id_avant), q(id_apres),
                              en_texte(avant), en_texte(garde), en_texte(apres)});
  if (!v.isValid() || v.isNull()) return std::nullopt;
  return v.toString().toStdString();
}

namespace {

const char* const js_creer_feuille = R"JS(function() {
    var s = document.createElement('style');
    s.setAttribute('data-cassora', 'toto.css');
    (document.head || document.documentElement).appendChild(s);
    window.cassoraFeuille = s.sheet || null;
    return !!window.cassoraFeuille;
  })JS";

}  // namespace

bool feuille_presente() {
  return appeler("function() { return !!window.cassoraFeuille; }").toBool();
}

namespace {

// Whether a selector or a declaration text, read inside a style sheet's text
// between the braces of a rule, parses exactly as the rule-by-rule insertion
// parses it alone: nothing in it may end the rule early, run into the next
// rule or be read otherwise at the top of a sheet. Strings are followed so
// that quoted font names pass; anything doubtful does not.
bool lisible_dans_feuille(const QString& texte) {
  QChar guillemet;
  for (qsizetype i = 0; i < texte.size(); ++i) {
    const QChar c = texte[i];
    if (c == u'\\' || c == u'\n' || c == u'\r' || c == u'\f') return false;
    if (!guillemet.isNull()) {
      if (c == guillemet) guillemet = QChar();
      continue;
    }
    switch (c.unicode()) {
      case u'"':
      case u'\'':
        guillemet = c;
        break;
      case u'{':
      case u'}':
      case u'@':
      case u'<':
        return false;
      case u'/':
        if (i + 1 < texte.size() && texte[i + 1] == u'*') return false;
        break;
      case u'-':
        if (texte.mid(i, 3) == QLatin1String("-->")) return false;
        break;
      default:
        break;
    }
  }
  return guillemet.isNull();
}

// The rules the live sheet last received as one text (selector and
// declarations, in the order of `regles`), and the mark that text's sheet
// carries: an edit that changes only declarations is made in place, rule by
// rule, on the sheet that still carries that mark and holds as many rules.
// A new document, a new sheet, or rules inserted one by one carry no mark.
struct FeuilleEnvoyee {
  std::vector<std::pair<QString, QString>> textes;
  int marque = 0;  // 0: none
};

FeuilleEnvoyee& feuille_envoyee() {
  static FeuilleEnvoyee envoyee;
  return envoyee;
}

// Above this many changed rules the whole text goes again.
constexpr std::size_t changements_en_place_max = 64;

// The declarations changed since the last text, as [[sheet index,
// declarations], ...]; nullopt when the selectors, their number or their
// order changed, or too many declarations did.
std::optional<QString> changements_en_place(const std::vector<std::pair<QString, QString>>& textes) {
  const FeuilleEnvoyee& envoyee = feuille_envoyee();
  if (envoyee.marque == 0 || envoyee.textes.size() != textes.size()) return std::nullopt;
  QString liste = QStringLiteral("[");
  std::size_t modifiees = 0;
  const std::size_t n = textes.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (textes[i].first != envoyee.textes[i].first) return std::nullopt;
    if (textes[i].second == envoyee.textes[i].second) continue;
    if (++modifiees > changements_en_place_max) return std::nullopt;
    if (modifiees > 1) liste += QLatin1Char(',');
    // The text puts the last rule first.
    liste += QLatin1Char('[') + QString::number(n - 1 - i) + QLatin1Char(',') +
             chaine_json(textes[i].second) + QLatin1Char(']');
  }
  return liste + QLatin1Char(']');
}

}  // namespace

bool remplacer_regles(const std::vector<RegleCss>& regles, bool dynamique) {
  // The rules decoded one by one, as the insertion reads them.
  QStringDecoder decodeur(jeu_caracteres().constData());
  const auto decoder = [&](const std::string& octets) {
    if (!decodeur.isValid()) return en_texte(octets);
    const QString texte = decodeur.decode(QByteArray::fromStdString(octets));
    decodeur.resetState();
    return texte;
  };
  std::vector<std::pair<QString, QString>> textes;
  textes.reserve(regles.size());
  bool lisibles = true;
  for (const RegleCss& r : regles) {
    textes.emplace_back(decoder(r.selecteur), decoder(r.declarations));
    lisibles = lisibles && lisible_dans_feuille(textes.back().first) &&
               lisible_dans_feuille(textes.back().second);
  }

  // The usual case: the whole sheet as one text, the rules in the order the
  // insertion in front of each other leaves them, read by the browser in one
  // go. When the browser drops a rule (a selector it refuses), the rules go in
  // one by one instead, with their failure handling.
  FeuilleEnvoyee& envoyee = feuille_envoyee();
  if (lisibles) {
    // Only declarations changed on the sheet the last text made: those rules
    // are set in place (their text read as the whole text reads it).
    if (const std::optional<QString> changements = changements_en_place(textes)) {
      const QString arguments = QLatin1Char('[') + QString::number(envoyee.marque) + QLatin1Char(',') +
                                QString::number(textes.size()) + QLatin1Char(',') + *changements +
                                QLatin1Char(']');
      const bool fait = executer_js_json(page(), QStringLiteral(R"JS(function(marque, nombre, changements) {
        var f = window.cassoraFeuille;
        if (!f || f.cassoraMarque !== marque || !f.ownerNode || !f.ownerNode.isConnected ||
            f.cssRules.length !== nombre)
          return false;
        for (var i = 0; i < changements.length; i++)
          f.cssRules[changements[i][0]].style.cssText = changements[i][1];
        return true;
      })JS"),
                                         arguments)
                            .toBool();
      if (fait) {
        envoyee.textes = std::move(textes);
        return true;
      }
    }
    envoyee.marque = 0;
    QString feuille;
    qsizetype taille = 0;
    for (const auto& [selecteur, declarations] : textes) taille += selecteur.size() + declarations.size() + 3;
    feuille.reserve(taille);
    for (auto it = textes.rbegin(); it != textes.rend(); ++it)
      feuille += it->first + u'{' + it->second + QLatin1String("}\n");
    static int derniere_marque = 0;
    const int marque = ++derniere_marque;
    const QString arguments = QLatin1Char('[') + chaine_json(feuille) + QLatin1Char(',') +
                              QString::number(textes.size()) + QLatin1Char(',') + QString::number(marque) +
                              QLatin1Char(']');
    const int reponse = executer_js_json(page(), QStringLiteral(R"JS(function(texte, nombre, marque) {
      var f = window.cassoraFeuille;
      if (!f) return 0;
      var n = f.ownerNode;
      if (!n || !n.isConnected) return -1;
      n.textContent = texte;
      f = window.cassoraFeuille = n.sheet;
      if (!f) return 0;
      if (f.cssRules.length !== nombre) return -1;
      f.cassoraMarque = marque;
      return 1;
    })JS"),
                                         arguments)
                            .toInt();
    if (reponse == 1) {
      envoyee.marque = marque;
      envoyee.textes = std::move(textes);
    }
    if (reponse != -1) return reponse == 1;
  }

  return inserer_regles_une_a_une(regles, dynamique);
}

bool inserer_regles_une_a_une(const std::vector<RegleCss>& regles, bool dynamique) {
  feuille_envoyee().marque = 0;
  QJsonArray liste;
  for (const RegleCss& r : regles)
    liste.append(QJsonArray{en_texte(r.selecteur), en_texte(r.declarations), r.fond_simple,
                            r.groupe});
  return appeler(R"JS(function(regles, dynamique) {
    var f = window.cassoraFeuille;
    if (!f) return false;
    try {
      while (f.cssRules.length) f.deleteRule(0);
    } catch (e) {
      if (dynamique) { window.cassoraFeuille = null; return false; }
    }
    var fatale = dynamique, perdu = null;
    for (var i = 0; i < regles.length; i++) {
      var r = regles[i];
      if (r[3] === perdu) continue;
      try {
        f.insertRule(r[0] + '{}', 0);
        f.cssRules[0].style.cssText = r[1];
        if (r[2]) fatale = false;
      } catch (e) {
        if (fatale) { window.cassoraFeuille = null; return false; }
        perdu = r[3];
      }
    }
    return true;
  })JS",
                 {liste, dynamique})
      .toBool();
}

// A new sheet holds none of the rules sent before.
bool creer_feuille() {
  feuille_envoyee().marque = 0;
  return appeler(js_creer_feuille).toBool();
}

void creer_feuille_sans_attendre() {
  feuille_envoyee().marque = 0;
  executer_js_sans_attendre(page(), QString::fromUtf8(js_creer_feuille), {}, nullptr);
}

void recharger() {
  QWebEnginePage* p = page();
  if (p == nullptr) return;
  // The program's own reload: the preview's guard lets it through.
  etat_apercu().rechargement_demande = true;
  p->triggerAction(QWebEnginePage::ReloadAndBypassCache);
}

}  // namespace cassora::document_apercu
