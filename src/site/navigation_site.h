// The path labels of the site window and the navigations of the preview
// browsers to a page of the site.
#pragma once

#include <QString>
#include <functional>

class QLabel;
class QWebEngineView;
class QWidget;

namespace cassora {

// The path label update: both texts of `etat_chemins_site().chemins_etiquettes`
// become their absolute forms, shown in the two labels; a label that does
// not fit in its strip (`bande`, the labels' parent when none) shows the
// last components only ("../sites/demo" for the folder, "../index.htm" for
// the page), then "../...". The stored texts are never shortened.
void afficher_chemins_site(QLabel* etiquette_dossier, QLabel* etiquette_page,
                           const QWidget* bande = nullptr);

// The site window's preview shows a file; a failed navigation is ignored.
void naviguer_site(QWebEngineView* navigateur, const QString& chemin);

// The floating preview shows a page. The pointer becomes the hourglass
// until the caller restores it (once, whatever the number of calls). In
// Local mode the caller passes the loading of the page's copies, whose
// result is returned (false: it failed and has closed the project); in any
// other mode the result is true, even when the navigation failed.
bool naviguer_apercu(QWebEngineView* navigateur, const QString& chemin,
                     const std::function<bool()>& charger_copies_page = {});

}  // namespace cassora
