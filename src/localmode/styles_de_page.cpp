// The page's own styles in the styles window (see styles_de_page.h).
#include "localmode/styles_de_page.h"

#include <QHash>
#include <QIcon>
#include <QPixmap>
#include <QTreeWidget>

#include "app/core/textes.h"
#include "localmode/core/etat_local.h"
#include "localmode/core/styles_locaux.h"
#include "mainwindow/commandes_contextuelles.h"
#include "styles/listes_styles.h"
#include "styles/proprietes_styles.h"
#include "styles/tables_voisines.h"
#include "views/core/etat_vues.h"
#include "views/services_vues.h"

namespace cassora {

namespace {

// The element records this refresh added last time, so that the next one
// takes them out again: index of the first one, and their labels.
struct Fusion {
  std::string libelle;  // the element joined
  std::string entree;   // what its style list received (key + "**")
  double volume = 0;    // what its volume received
};
struct ElementsPageAjoutes {
  std::size_t premier = 0;
  std::vector<std::string> libelles;
  // Page styles joined to other rows' elements: taken out again by the next
  // refresh, so that refreshes do not pile them up.
  std::vector<Fusion> fusions;
};

ElementsPageAjoutes& ajoutes() {
  static ElementsPageAjoutes a;
  return a;
}

// Swatch images by colour text: one image per colour.
QIcon pastille(const std::string& couleur) {
  static QHash<QString, QIcon> images;
  const QString cle = QString::fromStdString(couleur);
  if (const auto it = images.constFind(cle); it != images.constEnd()) return *it;
  QPixmap image(16, 16);
  image.fill(QColor(cle));
  const QIcon icone(image);
  images.insert(cle, icone);
  return icone;
}

// Takes the page elements of the previous refresh out of the element table.
void retirer_elements_page(EtatVues& vues) {
  ElementsPageAjoutes& a = ajoutes();
  for (const Fusion& f : a.fusions) {
    const auto it = vues.dico_elements.find(f.libelle);
    if (it == vues.dico_elements.end() || it->second < 0 ||
        static_cast<std::size_t>(it->second) >= vues.tableau_elements.size())
      continue;
    fiche_element& element = vues.tableau_elements[static_cast<std::size_t>(it->second)];
    const std::size_t p = element.styles_element.rfind(f.entree);
    if (p == std::string::npos || p + f.entree.size() != element.styles_element.size()) continue;
    element.styles_element.erase(p);
    element.volume_element -= f.volume;
  }
  a.fusions.clear();
  if (!a.libelles.empty() && a.premier < vues.tableau_elements.size() &&
      vues.tableau_elements[a.premier].libelle_element == a.libelles.front()) {
    for (const std::string& libelle : a.libelles) {
      const auto it = vues.dico_elements.find(libelle);
      if (it != vues.dico_elements.end() && static_cast<std::size_t>(it->second) >= a.premier)
        vues.dico_elements.erase(it);
    }
    vues.tableau_elements.resize(a.premier);
  }
  a.libelles.clear();
  a.premier = vues.tableau_elements.size();
}

}  // namespace

std::string couleur_ligne_page(std::int32_t numero) {
  const auto& palette = etat_vues().palette_surlignage;
  const std::int32_t i =
      numero < 100 ? numero : deux_derniers_chiffres(static_cast<std::int16_t>(numero % 10000));
  return i >= 0 && i < static_cast<std::int32_t>(palette.size()) ? palette[static_cast<std::size_t>(i)]
                                                                  : std::string();
}

void rafraichir_styles_de_page() {
  EtatVues& vues = etat_vues();
  const EtatHistoriquePage& h = etat_historique_page();
  const std::int16_t niveau =
      static_cast<std::int16_t>(h.niveaux_historique_page - h.niveaux_annules_page - 1);
  QTreeWidget* liste = liste_styles();

  // Rows kept, with their grouping key and their element's label.
  std::vector<std::string> cles;
  std::vector<std::string> libelles;
  if (liste) {
    liste->setSortingEnabled(false);
    for (int i = 0; i < liste->topLevelItemCount();) {
      QTreeWidgetItem* ligne = liste->topLevelItem(i);
      const QString tag = ligne->data(0, role_tag_ligne).toString();
      if (tag.startsWith(QLatin1Char('P'))) {
        delete liste->takeTopLevelItem(i);
        continue;
      }
      cles.push_back(tag.mid(1).toStdString());
      libelles.push_back(ligne->data(0, role_cle_ligne).toString().toStdString());
      ++i;
    }
  }
  retirer_elements_page(vues);

  auto& classes = tables_page_locale().dico_classes_page;
  classes = recenser_classes_page(etat_local(), niveau);
  std::size_t restantes = classes.size();
  for (const auto& [cle, fiche] : classes) {
    const bool derniere = --restantes == 0;
    const style s = fiche ? *fiche : style{};
    const std::string groupe = cle_regroupement_style(s, critere::style);

    bool fusionne = false;
    for (std::size_t i = 0; i < cles.size() && !fusionne; ++i) {
      if (cles[i] != groupe) continue;
      const auto it = vues.dico_elements.find(libelles[i]);
      if (it == vues.dico_elements.end() || it->second < 0 ||
          static_cast<std::size_t>(it->second) >= vues.tableau_elements.size())
        continue;  // no element behind that row: no merge target
      fiche_element& element = vues.tableau_elements[static_cast<std::size_t>(it->second)];
      element.styles_element += s.NOM + "**";
      element.volume_element += s.VOLUMEOCTETS;
      ajoutes().fusions.push_back({libelles[i], s.NOM + "**", s.VOLUMEOCTETS});
      fusionne = true;
    }
    if (fusionne) continue;

    // A page row: numbered after the rows and the page rows before it.
    const std::int32_t numero = static_cast<std::int32_t>(cles.size()) + 2;
    fiche_element element;
    element.libelle_element = texte_fixe(id_fixe::prefixe_element).toStdString() +
                              std::to_string(numero);
    element.couleur_element = couleur_ligne_page(numero);
    element.element_coche = 0;
    element.volume_element = s.VOLUMEOCTETS;
    element.styles_element = s.NOM + "**";
    element.cle_element = groupe;
    vues.dico_elements.erase(element.libelle_element);
    vues.dico_elements.insert(
        {element.libelle_element, static_cast<std::int32_t>(vues.tableau_elements.size())});
    vues.tableau_elements.push_back(element);
    ajoutes().libelles.push_back(element.libelle_element);
    cles.push_back(groupe);
    libelles.push_back(element.libelle_element);

    if (!liste) continue;
    auto* ligne = new QTreeWidgetItem(liste);
    ligne->setData(0, role_cle_ligne, QString::fromStdString(element.libelle_element));
    ligne->setData(0, role_tag_ligne, QString::fromStdString("P" + groupe));
    ligne->setCheckState(0, Qt::Unchecked);
    const std::string& nom = s.FAUX_NOM_INTERFACE;
    ligne->setText(1, QString::fromStdString(nom.starts_with('.') ? nom.substr(1) : nom));
    ligne->setIcon(0, pastille(element.couleur_element));
    if (derniere) {
      liste->setCurrentItem(ligne);
      vues.classe_ligne_choisie = groupe;
    }
  }

  if (const auto& regrouper = services_vues().regrouper_et_rafraichir_styles)
    vues.resultat_regroupement = regrouper(0, -1, 0);
}

}  // namespace cassora
