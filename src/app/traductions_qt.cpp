// Qt's translations in the interface language (see traductions_qt.h).
#include "app/traductions_qt.h"

#include <QAction>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTranslator>
#include <array>
#include <memory>
#include <vector>

#include "app/core/textes.h"
#include "mainwindow/fenetre_principale.h"

namespace cassora {

namespace {

// The texts of the window menu Qt gives an inner window.
constexpr std::array<const char*, 7> textes_menu_fenetre = {"&Restore",  "&Move",        "&Size",  "Mi&nimize",
                                                             "Ma&ximize", "Stay on &Top", "&Close"};

// Null means that no translator is loaded: it is the result for any value outside the four cases.
const char* code_langue(std::int16_t langue) {
  switch (langue) {
    case langue_francais: return "fr";
    case langue_allemand: return "de";
    case langue_italien: return "it";
    case langue_espagnol: return "es";
    default: return nullptr;
  }
}

// Owns the installed translators. Each must stay alive while the application uses it, so they are
// taken out of the application before this vector is cleared.
std::vector<std::unique_ptr<QTranslator>>& traducteurs() {
  static std::vector<std::unique_ptr<QTranslator>> installes;
  return installes;
}

std::vector<QMenu*> menus_fenetres() {
  std::vector<QMenu*> menus;
  FenetrePrincipale* principale = menu_general();
  QMdiArea* zone = principale ? principale->controles().zone_mdi : nullptr;
  if (!zone) return menus;
  for (QMdiSubWindow* fenetre : zone->subWindowList())
    if (QMenu* menu = fenetre->systemMenu()) menus.push_back(menu);
  return menus;
}

// Dynamic property holding an action's English source text, so that later language changes need
// not recognise the entry by the text it shows.
constexpr char propriete_source[] = "cassora_texte_qt";

}  // namespace

void appliquer_traductions_qt() {
  // Each window menu's entries are known by their text in the language Qt
  // made them in, before that language's translations go.
  const std::vector<QMenu*> menus = menus_fenetres();
  for (QMenu* menu : menus) {
    for (QAction* action : menu->actions()) {
      if (action->property(propriete_source).isValid()) continue;
      for (const char* source : textes_menu_fenetre)
        if (action->text() == QCoreApplication::translate("QMdiSubWindow", source))
          action->setProperty(propriete_source, QByteArray(source));
    }
  }

  for (const std::unique_ptr<QTranslator>& traducteur : traducteurs())
    QCoreApplication::removeTranslator(traducteur.get());
  traducteurs().clear();
  if (const char* code = code_langue(langue_interface)) {
    const QString dossier = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char* module : {"qtbase_", "qtwebengine_"}) {
      auto traducteur = std::make_unique<QTranslator>();
      // A missing file skips its own module only: for French, qtbase_fr can be installed while
      // qtwebengine_fr is passed over.
      if (!traducteur->load(QString::fromLatin1(module) + QString::fromLatin1(code), dossier)) continue;
      QCoreApplication::installTranslator(traducteur.get());
      // Only ownership moves; the QTranslator stays at the address the application was given.
      traducteurs().push_back(std::move(traducteur));
    }
  }

  // Runs after the installation, so translate answers in the new language, or gives the source
  // back when no translator knows it. An entry marked "&Close" returns to "&Close" in English.
  // Entries without the property keep their text.
  for (QMenu* menu : menus)
    for (QAction* action : menu->actions())
      if (const QByteArray source = action->property(propriete_source).toByteArray(); !source.isEmpty())
        action->setText(QCoreApplication::translate("QMdiSubWindow", source.constData()));
}

}  // namespace cassora
