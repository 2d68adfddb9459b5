// The source texts of the page shown in Local mode: its analysed working
// copy and, when the analysis wrote one, its preview copy. Local mode
// restyles them and writes them back when the edited page is saved.
#pragma once

#include <string>

namespace cassora {

struct EtatCopiesPage {
  // The working copy of the shown page (work folder + page name).
  std::string source_page;
  // Its preview copy (work folder + nom_copie_apercu), when it has one.
  std::string source_copie_apercu;
  // The shown page has a preview copy, loaded into source_copie_apercu.
  bool copie_apercu_chargee = false;
};

struct ProjetAnalyse;

// Loads the texts of page `page_courante` (its name relative to the site
// root). True in every normal case; false after a read error, when the
// project has been closed (read/write message shown, echec_projet set).
// Texts of an earlier page never stand for this one: a missing record or an
// empty file leaves empty texts and the flag clear.
bool charger_copies_page(ProjetAnalyse& projet, const std::string& page_courante);

}  // namespace cassora
