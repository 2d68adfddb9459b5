// The string table and the interface language.
//
// Every text the interface shows comes from one table held in five
// languages: the text of number n in language L (1 French, 2 English,
// 3 German, 4 Italian, 5 Spanish) has the id L*1000 + n. A few ids are
// fetched without the offset (the program's name, the style-sheet folder
// name, start-up messages, and French page status keys that are stored in
// page records whatever the interface language).
//
// The table is the UTF-8 resource ":/textes.tsv", one `id<TAB>"text"` per
// line (the text runs from the first to the last double quote, literally).
#pragma once

#include <cstdint>

#include <QString>

namespace cassora {

enum Langue : std::int16_t {
  langue_francais = 1,
  langue_anglais = 2,
  langue_allemand = 3,
  langue_italien = 4,
  langue_espagnol = 5,
};

// The interface language, 1 to 5; English until the preferences are read.
extern std::int16_t langue_interface;

// Text of number n in the interface language (id langue_interface*1000 + n).
QString texte_langue(int numero);

// Text of the id as it stands, no language offset.
QString texte_fixe(int id);

// Whether the table holds this id (for the table's own checks).
bool texte_existe(int id);

// A size text of the program ("13 Ko", "1,5 Mo", "2 Go": the records hold
// the French units) with its unit in the interface language ("13 KB" in
// English). Any other text is returned as it is.
QString taille_en_langue(const QString& taille);

// The text numbers used by the windows of several subsystems.
namespace numero_texte {
constexpr int question_page_locale = 701;  // "Do you want to save the changes to %1?"
constexpr int unite_ko = 706;              // "KB"
constexpr int unite_mo = 707;              // "MB"
constexpr int unite_go = 709;              // "GB"
}  // namespace numero_texte

// Ids fetched without the offset.
namespace id_fixe {
constexpr int nom_programme = 106;          // "Cassora"
constexpr int dossier_css = 107;            // "CSScassora"
constexpr int prefixe_element = 110;        // "Elément "
constexpr int a_reinstaller = 112;          // "Cassora has to be reinstalled"
constexpr int fin_programme = 120;          // "End of the program"
constexpr int resolution_minimale = 127;
constexpr int tidy_manquant = 128;          // "Tidy.exe is missing"
constexpr int permission_refusee = 129;     // "Permission denied"
constexpr int statut_sans_texte = 1149;     // "Page HTML sans texte "
constexpr int statut_avec_frame = 1159;     // "Page HTML avec Frame "
constexpr int statut_nouveau = 1708;        // "Nouveau"
constexpr int statut_non_modifie = 1710;    // "Non Modifié"
constexpr int statut_modifie = 1711;        // "Modifié"
constexpr int statut_exclu = 1712;          // "Exclu"
constexpr int mot_style = 1833;             // "style"
constexpr int nom_langue = 263;             // + language*1000: the language's own name
}  // namespace id_fixe

}  // namespace cassora
