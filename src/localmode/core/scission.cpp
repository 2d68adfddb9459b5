// Splitting a text-run span on the texts (see scission.h).
#include "localmode/core/scission.h"

#include <optional>

#include "localmode/core/table_elements.h"
#include "styles/outils_texte.h"

namespace cassora {

namespace {

constexpr std::string_view debut_span = "<span ";
constexpr std::string_view fin_span = "</span>";

std::string span_source(const std::string& id, std::string_view reste_balise,
                        const std::string& texte) {
  std::string s = "<span id=\"";
  s += id;
  s += '"';
  s += reste_balise;
  s += '>';
  s += texte;
  s += fin_span;
  return s;
}

// Where the element's span stands in a source text: the id attribute (p),
// the ">" that ends the start tag (g) and the "</span>" (e).
struct PlaceSpan {
  std::size_t p = 0, g = 0, e = 0;
};

std::optional<PlaceSpan> localiser_span(std::string_view source, const std::string& attribut) {
  const std::size_t p = chercher_sans_casse(source, attribut);
  if (p == std::string_view::npos || p < debut_span.size() ||
      !egal_sans_casse(source.substr(p - debut_span.size(), debut_span.size()), debut_span))
    return std::nullopt;
  const std::size_t g = source.find('>', p);
  if (g == std::string_view::npos) return std::nullopt;
  const std::size_t e = chercher_sans_casse(source, fin_span, g);
  if (e == std::string_view::npos) return std::nullopt;
  return PlaceSpan{p, g, e};
}

std::string attribut_id(const std::string& id) { return "id=\"" + id + "\""; }

}  // namespace

bool source_permet_scission(std::string_view source, const std::string& id) {
  return localiser_span(source, attribut_id(id)).has_value();
}

std::string nouvel_id_element(std::int16_t genre, std::int32_t& dernier_numero) {
  ++dernier_numero;
  if (genre != 0 && genre != 1) return {};
  return "l_" + std::to_string(dernier_numero) + (genre == 0 ? "lf" : "bf");
}

PlanScission planifier_scission(std::int16_t mode, const std::string& id,
                                std::int32_t& dernier_numero) {
  PlanScission plan;
  plan.ancien_id = id;
  plan.id_garde = id;
  if (mode == scission::apres) {
    plan.id_apres = nouvel_id_element(0, dernier_numero);
    return plan;
  }
  if (id.size() >= 2 && id[id.size() - 2] == 'b') {
    plan.id_avant = nouvel_id_element(1, dernier_numero);
    plan.id_garde = id.substr(0, id.size() - 2) + "lf";
    plan.renomme = true;
  } else {
    plan.id_avant = nouvel_id_element(0, dernier_numero);
  }
  if (mode == scission::deux) plan.id_apres = nouvel_id_element(0, dernier_numero);
  return plan;
}

std::string texte_garde(std::int16_t mode, const std::string& avant, const std::string& milieu,
                        const std::string& apres) {
  if (mode == scission::avant) return apres;
  std::string garde = mode == scission::apres ? avant : milieu;
  if (!apres.empty() && apres.front() == ' ' && (garde.empty() || garde.back() != ' '))
    garde += ' ';
  return garde;
}

bool scinder_source(std::string& source, std::int16_t mode, const PlanScission& plan,
                    const std::string& avant, const std::string& garde,
                    const std::string& apres) {
  const std::string attribut = attribut_id(plan.ancien_id);
  const std::optional<PlaceSpan> place = localiser_span(source, attribut);
  if (!place) return false;
  const auto [p, g, e] = *place;

  const std::string reste_balise = source.substr(p + attribut.size(), g - p - attribut.size());
  const std::string_view tete = std::string_view(source).substr(0, p - debut_span.size());
  const std::string_view queue = std::string_view(source).substr(e + fin_span.size());

  std::string texte;
  if (mode == scission::apres) {
    texte = source.substr(0, g + 1);
    texte += garde;
    texte += fin_span;
    texte += span_source(plan.id_apres, reste_balise, apres);
  } else {
    texte = tete;
    texte += span_source(plan.id_avant, reste_balise, avant);
    texte += span_source(plan.id_garde, reste_balise, garde);
    if (mode == scission::deux) texte += span_source(plan.id_apres, reste_balise, apres);
  }
  texte += queue;
  source = std::move(texte);
  return true;
}

void inserer_fiche_element_page(std::vector<fiche_element_page>& table, std::int16_t niveaux,
                                const std::string& nouvel_id, const std::string& classe,
                                const std::string& ancre, std::int16_t mode,
                                const std::string& avant, const std::string& milieu,
                                const std::string& apres) {
  const std::int32_t a = chercher_element_page(table, ancre);
  if (a < 0) return;
  fiche_element_page& fiche_ancre = table[static_cast<std::size_t>(a)];
  const std::size_t volume_milieu = milieu.size();
  if (mode == insertion::renommer) {
    fiche_ancre.id_element_page = nouvel_id;
    fiche_ancre.volume_element_page =
        std::to_string(volume_milieu ? volume_milieu : apres.size());
    return;
  }
  if (mode != insertion::avant && mode != insertion::apres) return;
  fiche_element_page nouvelle = fiche_ancre;
  nouvelle.id_element_page = nouvel_id;
  nouvelle.volume_element_page =
      std::to_string(mode == insertion::apres ? apres.size() : avant.size());
  // The part is the anchor's text: it carries the anchor's class at every
  // level, the undone ones included, so that Undo and Redo move it with the
  // anchor. Only levels the anchor's record lacks take the live class.
  if (niveaux >= 1 && nouvelle.classes_niveaux.size() < static_cast<std::size_t>(niveaux))
    nouvelle.classes_niveaux.resize(static_cast<std::size_t>(niveaux), classe);
  fiche_ancre.volume_element_page = std::to_string(
      volume_milieu ? volume_milieu : (mode == insertion::apres ? avant.size() : apres.size()));
  const std::size_t index = static_cast<std::size_t>(a) + (mode == insertion::apres ? 1 : 0);
  table.insert(table.begin() + static_cast<std::ptrdiff_t>(index), std::move(nouvelle));
}

void enregistrer_scission(std::vector<fiche_element_page>& table, std::int16_t niveaux,
                          std::int16_t mode, const PlanScission& plan, const std::string& classe,
                          const std::string& avant, const std::string& milieu,
                          const std::string& apres) {
  if (plan.renomme)
    inserer_fiche_element_page(table, niveaux, plan.id_garde, {}, plan.ancien_id,
                               insertion::renommer, avant, milieu, apres);
  if (mode == scission::apres) {
    inserer_fiche_element_page(table, niveaux, plan.id_apres, classe, plan.id_garde,
                               insertion::apres, avant, milieu, apres);
  } else {
    inserer_fiche_element_page(table, niveaux, plan.id_avant, classe, plan.id_garde,
                               insertion::avant, avant, milieu, apres);
    if (mode == scission::deux)
      inserer_fiche_element_page(table, niveaux, plan.id_apres, classe, plan.id_garde,
                                 insertion::apres, avant, milieu, apres);
  }
}

}  // namespace cassora
