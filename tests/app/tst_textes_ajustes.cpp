// Every window of the program, in each of the five interface languages, at
// the size it opens at: no label, button, option, tab, group title, column
// header or window title is cut off, and no text runs over another control.
//
// A text's room is what its control gives it: its width in its own font
// (QFontMetrics) plus the frame and margins its style draws around it must
// fit the control, the control must lie inside the visible part of its
// parents, and the text's rectangle must not cross another control.
//
// The program runs whole, with its own services: per language the site is
// opened through the site window and the processing window (steps 1, 2 and
// 3 checked on the way), the tool windows of Global by List mode are
// checked, then each dialog is opened, checked and closed, and the project
// is closed. Every button shown also has a name for assistive tools (a
// button that shows a picture only gets one from the window). Setting
// PNG_TEXTES=folder writes a picture of every window checked there.
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QRegularExpression>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSlider>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QWebEngineView>
#include <QtTest>
#include <functional>
#include <memory>

#include "app/noms_accessibles.h"
#include "app/apropos.h"
#include "app/configuration.h"
#include "app/core/demarrage_etat.h"
#include "app/core/textes.h"
#include "app/demarrage.h"
#include "app/programme_essai.h"
#include "app/services_programme.h"
#include "editors/changer_nom_style.h"
#include "editors/composeur_polices.h"
#include "editors/editeur_proprietes.h"
#include "editors/picolor.h"
#include "editors/uniformiser.h"
#include "localmode/lien_texte.h"
#include "mainwindow/etat_principal.h"
#include "mainwindow/fenetre_principale.h"
#include "mainwindow/fenetres_outils.h"
#include "mainwindow/textes_fenetres.h"
#include "site/arbre_dossiers.h"
#include "site/clics_site.h"
#include "site/core/analyse_programme.h"
#include "site/core/pages.h"
#include "site/fenetre_enregistrer_sous.h"
#include "site/fenetre_site.h"
#include "site/fenetre_traitement.h"
#include "site/liste_fichiers_site.h"
#include "views/fenetre_styles.h"
#include "views/core/etat_vues.h"
#include "views/core/lignes_liste_styles.h"
#include "views/liste_pages.h"
#include "views/services_vues.h"

using namespace cassora;

namespace {

// ---- The measure --------------------------------------------------------------------

// The widest line of a text in a font.
int largeur_texte(const QFontMetrics& mesure, const QString& texte) {
  int largeur = 0;
  for (const QString& ligne : texte.split(u'\n'))
    largeur = std::max(largeur, mesure.horizontalAdvance(ligne));
  return largeur;
}

QRect dans_fenetre(const QWidget* w, const QWidget* fenetre, const QRect& r) {
  return QRect(w->mapTo(fenetre, r.topLeft()), r.size());
}

// The part of a control that shows: its parents clip it.
QRect visible_dans_fenetre(const QWidget* w, const QWidget* fenetre) {
  QRect r = dans_fenetre(w, fenetre, w->rect());
  for (const QWidget* p = w->parentWidget(); p != nullptr && p != fenetre; p = p->parentWidget())
    r = r.intersected(dans_fenetre(p, fenetre, p->rect()));
  return r;
}

bool visible(const QWidget* w, const QWidget* fenetre) {
  return w->isVisible() && w->isVisibleTo(fenetre) && w->width() > 0 && w->height() > 0;
}

// Inside a browser or in the rows of a list, texts are the page's or the
// rows': they scroll, they are not laid out by the window.
bool hors_champ(const QWidget* w) {
  for (const QWidget* p = w; p != nullptr; p = p->parentWidget()) {
    if (qobject_cast<const QWebEngineView*>(p)) return true;
    if (p != w && qobject_cast<const QAbstractItemView*>(p) &&
        !qobject_cast<const QHeaderView*>(w))
      return true;
  }
  return false;
}

// A text and the rectangle it takes, in the window's coordinates.
struct TexteMesure {
  const QWidget* proprietaire;
  QString texte;
  QRect place;
};

class Controle {
 public:
  explicit Controle(QWidget* fenetre) : m_fenetre(fenetre) {}

  QStringList defauts() {
    QList<QWidget*> widgets = m_fenetre->findChildren<QWidget*>();
    widgets.prepend(m_fenetre);
    for (QWidget* w : widgets) {
      if (!visible(w, m_fenetre) || hors_champ(w)) continue;
      mesurer(w);
    }
    chevauchements();
    titre();
    return m_defauts;
  }

 private:
  QString nom(const QWidget* w) const {
    QString n = w->objectName();
    if (n.isEmpty()) n = QString::fromLatin1(w->metaObject()->className());
    return n;
  }

  void defaut(const QWidget* w, const QString& texte, const QString& quoi) {
    m_defauts << QStringLiteral("%1 \"%2\": %3").arg(nom(w), texte, quoi);
  }

  // The room a text takes must lie inside every parent up to the window.
  void dans_parents(const QWidget* w, const QString& texte, const QRect& place) {
    for (const QWidget* p = w->parentWidget(); p != nullptr && p != m_fenetre->parentWidget();
         p = p->parentWidget()) {
      if (qobject_cast<const QAbstractScrollArea*>(p->parentWidget())) return;  // scrolls
      const QRect parent = dans_fenetre(p, m_fenetre, p->rect()).adjusted(-1, -1, 1, 1);
      if (!parent.contains(place)) {
        defaut(w, texte, QStringLiteral("cut off by %1 (%2 outside %3)")
                             .arg(nom(p), rect_texte(place), rect_texte(parent)));
        return;
      }
      if (p == m_fenetre) return;
    }
  }

  static QString rect_texte(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
  }

  void largeur(const QWidget* w, const QString& texte, int besoin, int place) {
    if (besoin > place)
      defaut(w, texte, QStringLiteral("needs %1 px, has %2").arg(besoin).arg(place));
  }

  void hauteur(const QWidget* w, const QString& texte, int besoin, int place) {
    if (besoin > place + 2)
      defaut(w, texte, QStringLiteral("needs %1 px high, has %2").arg(besoin).arg(place));
  }

  void mesurer(QWidget* w) {
    if (auto* label = qobject_cast<QLabel*>(w)) return mesurer_label(label);
    if (auto* bouton = qobject_cast<QAbstractButton*>(w)) return mesurer_bouton(bouton);
    if (auto* cadre = qobject_cast<QGroupBox*>(w)) return mesurer_cadre(cadre);
    if (auto* onglets = qobject_cast<QTabBar*>(w)) return mesurer_onglets(onglets);
    if (auto* entete = qobject_cast<QHeaderView*>(w)) return mesurer_entete(entete);
    if (est_controle(w)) m_controles << TexteMesure{w, QString(), visible_dans_fenetre(w, m_fenetre)};
  }

  static bool est_controle(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractItemView*>(w) ||
           qobject_cast<const QSlider*>(w) || qobject_cast<const QProgressBar*>(w) ||
           (qobject_cast<const QScrollBar*>(w) &&
            !qobject_cast<const QAbstractScrollArea*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr));
  }

  void mesurer_label(QLabel* label) {
    const QString texte = label->text();
    if (texte.trimmed().isEmpty() || !label->pixmap().isNull()) return;
    const QRect contenu = label->contentsRect().adjusted(label->margin(), label->margin(),
                                                         -label->margin(), -label->margin());
    QSize taille;
    if (label->textFormat() == Qt::RichText ||
        (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(texte))) {
      QTextDocument document;
      document.setDefaultFont(label->font());
      document.setHtml(texte);
      document.setDocumentMargin(0);
      if (label->wordWrap()) document.setTextWidth(contenu.width());
      taille = document.size().toSize();
      if (label->wordWrap()) taille.setWidth(std::min(taille.width(), contenu.width()));
    } else if (label->wordWrap()) {
      const QRect r = label->fontMetrics().boundingRect(contenu, Qt::TextWordWrap | label->alignment(),
                                                         sans_mnemonique(texte));
      taille = r.size();
    } else {
      const QFontMetrics mesure = label->fontMetrics();
      taille = QSize(largeur_texte(mesure, label->hasSelectedText() ? texte : sans_mnemonique(texte)),
                     mesure.height() * static_cast<int>(texte.count(u'\n') + 1));
    }
    const QString vu = sans_mnemonique(texte);
    if (label->wordWrap()) {
      hauteur(label, vu, taille.height(), contenu.height());
    } else {
      largeur(label, vu, taille.width(), contenu.width());
      hauteur(label, vu, label->fontMetrics().ascent() + label->fontMetrics().descent(),
              contenu.height());
    }
    const QRect place = QStyle::alignedRect(label->layoutDirection(), label->alignment(),
                                            taille.boundedTo(contenu.size().expandedTo(taille)),
                                            contenu);
    ajouter_texte(label, vu, dans_fenetre(label, m_fenetre, place.intersected(label->rect())));
  }

  void mesurer_bouton(QAbstractButton* bouton) {
    const QString texte = sans_mnemonique(bouton->text());
    const QRect place = dans_fenetre(bouton, m_fenetre, bouton->rect());
    if (texte.trimmed().isEmpty()) {
      m_controles << TexteMesure{bouton, QString(), visible_dans_fenetre(bouton, m_fenetre)};
      return;
    }
    if (auto* outil = qobject_cast<QToolButton*>(bouton);
        outil && outil->toolButtonStyle() == Qt::ToolButtonIconOnly) {
      m_controles << TexteMesure{bouton, QString(), visible_dans_fenetre(bouton, m_fenetre)};
      return;
    }
    const QFontMetrics mesure = bouton->fontMetrics();
    if (qobject_cast<QPushButton*>(bouton)) {
      const QStyle* s = bouton->style();
      int besoin = largeur_texte(mesure, texte) + s->pixelMetric(QStyle::PM_ButtonMargin, nullptr, bouton) +
                   2 * s->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, bouton);
      if (!bouton->icon().isNull()) besoin += bouton->iconSize().width() + 4;
      largeur(bouton, texte, besoin, bouton->width());
      hauteur(bouton, texte, mesure.height(), bouton->height());
    } else {
      // Options and check boxes: indicator, spacing and text.
      largeur(bouton, texte, bouton->sizeHint().width(), bouton->width());
      hauteur(bouton, texte, mesure.height(), bouton->height());
    }
    ajouter_texte(bouton, texte, place);
  }

  void mesurer_cadre(QGroupBox* cadre) {
    const QString texte = sans_mnemonique(cadre->title());
    if (texte.trimmed().isEmpty()) return;
    QStyleOptionGroupBox option;
    option.initFrom(cadre);
    option.text = cadre->title();
    option.lineWidth = 1;
    option.midLineWidth = 0;
    option.textAlignment = Qt::Alignment(cadre->alignment());
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    option.features = cadre->isFlat() ? QStyleOptionFrame::Flat : QStyleOptionFrame::None;
    if (cadre->isCheckable()) option.subControls |= QStyle::SC_GroupBoxCheckBox;
    const QRect titre =
        cadre->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, cadre);
    largeur(cadre, texte, titre.right() + 1 + 2, cadre->width());
    ajouter_texte(cadre, texte, dans_fenetre(cadre, m_fenetre, titre.intersected(cadre->rect())));
  }

  void mesurer_onglets(QTabBar* onglets) {
    const QFontMetrics mesure = onglets->fontMetrics();
    const int espace = onglets->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, onglets);
    for (int i = 0; i < onglets->count(); ++i) {
      if (!onglets->isTabVisible(i)) continue;
      const QString texte = sans_mnemonique(onglets->tabText(i));
      const QRect r = onglets->tabRect(i);
      int besoin = largeur_texte(mesure, texte) + espace;
      if (!onglets->tabIcon(i).isNull()) besoin += onglets->iconSize().width() + 4;
      largeur(onglets, texte, besoin, r.width());
      if (r.right() >= onglets->width() + 1 || r.left() < -1)
        defaut(onglets, texte, QStringLiteral("tab outside its bar"));
      ajouter_texte(onglets, texte, dans_fenetre(onglets, m_fenetre, r));
    }
  }

  void mesurer_entete(QHeaderView* entete) {
    if (entete->orientation() != Qt::Horizontal || entete->model() == nullptr) return;
    const QFontMetrics mesure(entete->font());
    const int marge = 2 * entete->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, entete);
    for (int i = 0; i < entete->count(); ++i) {
      if (entete->isSectionHidden(i) || entete->sectionSize(i) == 0) continue;
      const QString texte = entete->model()->headerData(i, Qt::Horizontal).toString();
      if (texte.trimmed().isEmpty()) continue;
      int besoin = largeur_texte(mesure, texte) + marge;
      if (entete->isSortIndicatorShown() && entete->sortIndicatorSection() == i)
        besoin += entete->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, entete);
      largeur(entete, texte, besoin, entete->sectionSize(i));
    }
    m_controles << TexteMesure{entete, QString(), visible_dans_fenetre(entete, m_fenetre)};
  }

  void ajouter_texte(const QWidget* w, const QString& texte, const QRect& place) {
    dans_parents(w, texte, place);
    m_textes << TexteMesure{w, texte, place};
  }

  static bool lies(const QWidget* a, const QWidget* b) {
    return a == b || a->isAncestorOf(b) || b->isAncestorOf(a);
  }

  // A text must not cross another text or another control.
  void chevauchements() {
    QList<TexteMesure> autres = m_controles;
    autres << m_textes;
    for (qsizetype i = 0; i < m_textes.size(); ++i) {
      const TexteMesure& t = m_textes[i];
      for (const TexteMesure& c : autres) {
        if (lies(t.proprietaire, c.proprietaire)) continue;
        const QRect commun = t.place.intersected(c.place);
        if (commun.width() > 2 && commun.height() > 2) {
          defaut(t.proprietaire, t.texte,
                 QStringLiteral("overlaps %1%2").arg(nom(c.proprietaire),
                     c.texte.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(c.texte)));
        }
      }
    }
  }

  void titre() {
    const QString texte = m_fenetre->windowTitle();
    if (texte.isEmpty()) return;
    QFont police = m_fenetre->font();
    if (qobject_cast<QMdiSubWindow*>(m_fenetre)) police = QApplication::font("QMdiSubWindowTitleBar");
    const QFontMetrics mesure(police);
    // The icon and each of the title bar's buttons keep about 20 pixels.
    const Qt::WindowFlags f = m_fenetre->windowFlags();
    int boutons = 3;
    if (f & Qt::CustomizeWindowHint)
      boutons = int(bool(f & Qt::WindowCloseButtonHint)) + int(bool(f & Qt::WindowMinimizeButtonHint)) +
                int(bool(f & Qt::WindowMaximizeButtonHint));
    largeur(m_fenetre, texte, largeur_texte(mesure, texte) + 24 + 20 * boutons, m_fenetre->width());
  }

  QWidget* m_fenetre;
  QStringList m_defauts;
  QList<TexteMesure> m_textes;
  QList<TexteMesure> m_controles;
};

// ---- Names for assistive tools ------------------------------------------------------

// Whether a control belongs to a window's home-made title bar, whose arrows
// are the window's frame rather than its commands.
bool dans_barre_titre(const QWidget* w) {
  for (const QWidget* p = w; p != nullptr; p = p->parentWidget())
    if (p->objectName() == u"picTitle") return true;
  return false;
}

// The texts of the string table in the interface language, mnemonics left out.
QSet<QString> textes_de_la_langue() {
  QSet<QString> textes;
  for (int numero = 0; numero < 1000; ++numero)
    if (texte_existe(langue_interface * 1000 + numero)) textes.insert(sans_mnemonique(texte_langue(numero)));
  return textes;
}

// The buttons a screen reader would announce without a name: every visible
// button names itself, by its text or by the name the window gave it, and a
// name the window gave is a text of the interface language.
QStringList sans_nom_accessible(QWidget* fenetre) {
  QStringList defauts;
  const QSet<QString> textes = textes_de_la_langue();
  for (QAbstractButton* bouton : fenetre->findChildren<QAbstractButton*>()) {
    if (!visible(bouton, fenetre) || hors_champ(bouton) || dans_barre_titre(bouton)) continue;
    QString nom = bouton->objectName();
    for (const QWidget* p = bouton->parentWidget(); nom.isEmpty() && p; p = p->parentWidget())
      if (!p->objectName().isEmpty()) nom = p->objectName() + u'>' + bouton->metaObject()->className();
    if (!bouton->accessibleName().isEmpty() && !textes.contains(bouton->accessibleName()))
      defauts << QStringLiteral("%1: named \"%2\", not a text of the interface language")
                     .arg(nom, bouton->accessibleName());
    QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(bouton);
    if (interface && !interface->text(QAccessible::Name).trimmed().isEmpty()) continue;
    defauts << QStringLiteral("%1: a button without a name for assistive tools").arg(nom);
  }
  return defauts;
}


// ---- Texts of another language -----------------------------------------------------

// A text as the check compares it: mnemonics, blanks, digits and a closing
// colon left out ("Web Pages : 12" and "Web Pages : " are one text).
QString forme_comparee(const QString& texte) {
  QString t = sans_mnemonique(texte);
  t.remove(QRegularExpression(QStringLiteral("[0-9]")));
  t = t.trimmed();
  while (t.endsWith(u':') || t.endsWith(u'.')) t = t.chopped(1).trimmed();
  return t;
}

// For each text of the table, the languages it belongs to (bit 1 << language).
QHash<QString, int> langues_des_textes() {
  QHash<QString, int> langues;
  for (int langue = 1; langue <= 5; ++langue)
    for (int numero = 0; numero < 1000; ++numero) {
      const int id = langue * 1000 + numero;
      if (!texte_existe(id)) continue;
      const QString t = forme_comparee(texte_fixe(id));
      if (t.size() >= 3) langues[t] |= 1 << langue;
    }
  return langues;
}

// Every text the user sees on a window and its children (labels, buttons,
// group titles, headers, list and picker texts, title bars, toolbar tips and
// menus) that is a text of the table in another language only.
QStringList textes_d_une_autre_langue(QWidget* fenetre, const QHash<QString, int>& langues) {
  QStringList defauts;
  const int langue = 1 << langue_interface;
  auto voir = [&](const QObject* o, const QString& texte) {
    const auto it = langues.constFind(forme_comparee(texte));
    if (it == langues.constEnd() || (*it & langue)) return;
    QString nom = o->objectName();
    for (const QObject* p = o->parent(); nom.isEmpty() && p; p = p->parent())
      if (!p->objectName().isEmpty()) nom = p->objectName() + u'>' + o->metaObject()->className();
    defauts << QStringLiteral("%1 shows \"%2\"").arg(nom, texte);
  };
  QList<QWidget*> widgets = fenetre->findChildren<QWidget*>();
  widgets.prepend(fenetre);
  for (QWidget* w : widgets) {
    // A tool window parked out of sight in Navigation mode shows nothing.
    if (!visible(w, fenetre) || w->mapTo(fenetre, QPoint(0, 0)).x() < -600 || hors_champ(w)) continue;
    if (auto* label = qobject_cast<QLabel*>(w)) voir(w, label->text());
    if (auto* bouton = qobject_cast<QAbstractButton*>(w)) voir(w, bouton->text());
    if (auto* cadre = qobject_cast<QGroupBox*>(w)) voir(w, cadre->title());
    if (auto* liste = qobject_cast<QComboBox*>(w)) voir(w, liste->currentText());
    if (auto* entete = qobject_cast<QHeaderView*>(w); entete && entete->model())
      for (int i = 0; i < entete->count(); ++i)
        if (!entete->isSectionHidden(i))
          voir(w, entete->model()->headerData(i, entete->orientation()).toString());
    if (auto* barre = qobject_cast<QToolBar*>(w))
      for (QAction* a : barre->actions())
        if (a->isVisible()) voir(w, a->toolTip());
    if (w->objectName() == u"picTitle") voir(w, w->toolTip());
  }
  // The menus of the menu bar, down to their last item.
  if (auto* principale = qobject_cast<QMainWindow*>(fenetre)) {
    QList<QAction*> actions = principale->menuBar()->actions();
    while (!actions.isEmpty()) {
      QAction* a = actions.takeFirst();
      if (!a->isVisible()) continue;
      voir(a, a->text());
      if (a->menu()) actions << a->menu()->actions();
    }
  }
  return defauts;
}

// ---- The program ------------------------------------------------------------------


const char* const codes_langues[] = {"", "fr", "en", "de", "it", "es"};

}  // namespace

class TstTextesAjustes : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir m_temp;
  QString m_site;
  std::unique_ptr<test::Repondeur> m_repondeur;

  static ControlesMenuGeneral& p() { return menu_general()->controles(); }

  int m_langue_projet = 0;  // the language the open project was opened in, 0: none

  // Checks one window; its defects are the row's failure.
  void voir(const QString& nom, QWidget* fenetre) {
    QVERIFY2(fenetre, qPrintable(nom + " did not open"));
    QTRY_VERIFY(fenetre->isVisible());
    QApplication::processEvents();
    const QString dossier = qEnvironmentVariable("PNG_TEXTES");
    if (!dossier.isEmpty())
      fenetre->grab().save(dossier + u'/' + nom + u'-' +
                           QLatin1String(codes_langues[langue_interface]) + ".png");
    const QStringList defauts = Controle(fenetre).defauts() + sans_nom_accessible(fenetre);
    QVERIFY2(defauts.isEmpty(), qPrintable(u'\n' + defauts.join(u'\n')));
  }

  void fermer_projet() {
    m_langue_projet = 0;
    if (etat_principal().mode_travail == mode::sans_site) return;
    etat_projet().projet_modifie = false;
    if (fenetre_site() && etat_principal().mode_travail == mode::ouverture) {
      decharger_fenetre_site();
    } else {
      p().mnu_fermer->trigger();
    }
    QTRY_COMPARE(etat_principal().mode_travail, mode::sans_site);
  }

  // Step 1 in `langue`: the site window, its folder and start page chosen.
  void ouvrir_site(int langue) {
    fermer_projet();
    langue_interface = static_cast<std::int16_t>(langue);
    textes_fenetre_principale();
    p().mnuouvrir->trigger();
    FenetreSite* site = fenetre_site();
    QVERIFY(site);
    m_langue_projet = langue;
    ArbreDossiers* arbre = site->controles().TreeView1;
    QTreeWidgetItem* n = test::noeud_dossier(arbre, m_site);
    QVERIFY(n);
    arbre->scrollToItem(n);
    QTest::mouseClick(arbre->viewport(), Qt::LeftButton, {}, arbre->visualItemRect(n).center());
    test::cliquer_fichier(site->controles().ListView2, QStringLiteral("index.htm"));
    QVERIFY(site->controles().command_suivant1->isEnabled());
  }

  // Brings the program to the step a window needs, in `langue`.
  void atteindre(int etape, int langue) {
    if (m_langue_projet != langue || etape == 1) {
      ouvrir_site(langue);
      if (QTest::currentTestFailed()) return;
    }
    if (etape >= 2 && fenetre_site() && fenetre_site()->isVisible()) {
      QTest::mouseClick(fenetre_site()->controles().command_suivant1, Qt::LeftButton);
      QVERIFY(fenetre_traitement());
    }
    if (etape >= 3 && fenetre_traitement() && !fenetre_traitement()->etape_trois()) {
      const ControlesTraitement& c = fenetre_traitement()->controles();
      QTest::mouseClick(c.CommandOK, Qt::LeftButton);
      QTRY_VERIFY_WITH_TIMEOUT(c.Command_suivant2->isEnabled(), 20000);
      QTest::mouseClick(c.Command_suivant2, Qt::LeftButton);
      QVERIFY(fenetre_traitement()->etape_trois());
    }
    if (etape >= 4 && fenetre_traitement()) {
      QAction* liste = bouton_barre(fenetres_outils().traitement.Toolbar1[1], 1);
      QVERIFY(liste);
      liste->trigger();
      QTRY_COMPARE(etat_principal().mode_travail, mode::liste);
    }
  }

 private slots:
  void initTestCase() {
    QVERIFY(m_temp.isValid());
    m_repondeur = std::make_unique<test::Repondeur>();
    m_site = test::demarrer_programme_essai(m_temp.path(), QStringLiteral("parcours"));
    QVERIFY(!m_site.isEmpty());
    QVERIFY(QTest::qWaitForWindowExposed(menu_general()));
  }

  void cleanupTestCase() {
    fermer_programme();
    m_repondeur.reset();
  }

  // One row per window and language. The rows of a language run in order:
  // the site window, the processing window's two steps, then the windows of
  // an open project in Global by List mode.
  void TextsFit_data() {
    QTest::addColumn<QString>("fenetre");
    QTest::addColumn<int>("langue");
    const char* const fenetres[] = {"main",   "site",   "processing-2", "processing-3",
                                    "editor", "styles", "pages",        "standardise",
                                    "colour", "rename", "fonts",        "link",
                                    "saveas", "options", "about"};
    for (int langue = 1; langue <= 5; ++langue)
      for (const char* fenetre : fenetres)
        QTest::addRow("%s/%s", fenetre, codes_langues[langue]) << QString::fromLatin1(fenetre) << langue;
  }

  void TextsFit() {
    QFETCH(QString, fenetre);
    QFETCH(int, langue);
    using Ouvrir = std::function<QWidget*()>;
    struct Cas {
      const char* nom;
      int etape;  // 0 none, 1 site window, 2 and 3 processing steps, 4 Global by List
      Ouvrir ouvrir;
    };
    const Cas cas[] = {
        {"main", 0, [] { return static_cast<QWidget*>(menu_general()); }},
        {"site", 1, [] { return static_cast<QWidget*>(fenetre_site()); }},
        {"processing-2", 2, [] { return static_cast<QWidget*>(fenetre_traitement()); }},
        {"processing-3", 3, [] { return static_cast<QWidget*>(fenetre_traitement()); }},
        {"editor", 4, [] { return static_cast<QWidget*>(editeur_proprietes()); }},
        {"styles", 4, [] { return static_cast<QWidget*>(fenetres_outils().special_cassora.data()); }},
        {"pages", 4, [] { return static_cast<QWidget*>(fenetres_outils().listviewflottant.data()); }},
        {"standardise", 4, [] { afficher_fusion(); return static_cast<QWidget*>(fenetre_fusion()); }},
        {"colour", 4, [] { afficher_picolor(); return static_cast<QWidget*>(fenetre_picolor()); }},
        {"rename", 4, [] { afficher_changer_nom_style(); return static_cast<QWidget*>(fenetre_changer_nom_style()); }},
        {"fonts", 4, [] { afficher_composeur_polices(); return static_cast<QWidget*>(fenetre_composeur_polices()); }},
        {"link", 4, [] { afficher_lien_texte(); return static_cast<QWidget*>(lien_texte()); }},
        {"saveas", 4, [] { return static_cast<QWidget*>(afficher_fenetre_enregistre_sous()); }},
        {"options", 4, [] { afficher_configuration(); return static_cast<QWidget*>(fenetre_configuration()); }},
        {"about", 4, [] { afficher_a_propos(); return static_cast<QWidget*>(fenetre_a_propos()); }},
    };
    const Cas* c = nullptr;
    for (const Cas& un : cas)
      if (fenetre == QLatin1String(un.nom)) c = &un;
    QVERIFY(c);
    if (c->etape == 0) {
      fermer_projet();
      langue_interface = static_cast<std::int16_t>(langue);
      textes_fenetre_principale();
    } else {
      atteindre(c->etape, langue);
      if (QTest::currentTestFailed()) return;
    }
    QPointer<QWidget> w = c->ouvrir();
    const bool dialogue = c->etape == 4 && fenetre != u"editor" && fenetre != u"styles" &&
                          fenetre != u"pages";
    voir(fenetre, w);
    if (dialogue && w) {
      w->close();
      QTRY_VERIFY(w == nullptr || !w->isVisible());
    }
  }
  // With a project open, the language changed in the options window (by
  // mouse clicks on its list): every text the main window and its tool
  // windows show is then the new language's, in each working mode and
  // grouping, the styles list's headers, the status bar's panels and the
  // Navigation bar's pickers among them.
  void TextsFollowALanguageChangeWithAProjectOpen() {
    atteindre(4, langue_espagnol);
    if (QTest::currentTestFailed()) return;
    const QHash<QString, int> langues = langues_des_textes();
    struct Etape {
      int onglet;     // the mode's tab: 2 Global by List, 3 Global Hover, 4 Local, 5 Navigation
      int critere;    // Global by List's grouping, 0: as it is
      int langue;
    };
    const Etape etapes[] = {{2, 1, langue_anglais}, {2, 2, langue_allemand}, {4, 0, langue_italien},
                            {5, 0, langue_anglais}, {5, 0, langue_espagnol}, {3, 0, langue_francais},
                            {2, 1, langue_allemand}, {4, 0, langue_espagnol}};
    for (const Etape& e : etapes) {
      const QString etape = QStringLiteral("tab %1, criterion %2, language %3")
                                .arg(e.onglet).arg(e.critere).arg(codes_langues[e.langue]);
      QAction* onglet = p().Toolbar_tabstrip.bouton(e.onglet);
      QTRY_VERIFY_WITH_TIMEOUT(onglet->isEnabled(), 20000);
      if (!onglet->isChecked()) {
        onglet->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(onglet->isChecked() && p().Toolbar_tabstrip.bouton(2)->isEnabled(), 20000);
        QTest::qWait(300);
      }
      if (e.critere != 0) {
        p().mnuST_o1[e.critere - 1]->trigger();
        QTRY_COMPARE(etat_vues().critere_liste, std::int16_t(e.critere));
      }

      // The options window, the language picked in its list with the mouse.
      afficher_configuration();
      Configuration* options = fenetre_configuration();
      QVERIFY(options);
      QVERIFY(QTest::qWaitForWindowExposed(options));
      auto* langue = options->findChild<QComboBox*>(QStringLiteral("Combo1"));
      QTest::mouseClick(langue, Qt::LeftButton, {}, QPoint(langue->width() - 6, langue->height() / 2));
      QAbstractItemView* vue = langue->view();
      QTRY_VERIFY(vue->isVisible());
      QTest::qWait(QApplication::doubleClickInterval() + 50);
      const QModelIndex entree = vue->model()->index(e.langue - 1, 0);
      const QPoint point = vue->visualRect(entree).center();
      QTest::mouseMove(vue->viewport(), point);
      QTest::mouseClick(vue->viewport(), Qt::LeftButton, {}, point);
      QTRY_VERIFY(!vue->isVisible());
      QCOMPARE(int(langue_interface), e.langue);
      QPointer<Configuration> fermee = options;
      options->close();
      QTRY_VERIFY(fermee == nullptr || !fermee->isVisible());
      QApplication::processEvents();

      const QStringList defauts = textes_d_une_autre_langue(menu_general(), langues);
      QVERIFY2(defauts.isEmpty(), qPrintable(etape + u'\n' + defauts.join(u'\n')));
      // The styles list's headers are those of the mode and grouping.
      if (e.onglet != 5) {
        const std::array<QString, 3> attendus =
            entetes_liste_styles(etat_vues(), etat_principal().mode_travail);
        const QTreeWidgetItem* entetes = liste_styles()->headerItem();
        for (int i = 0; i < 3; ++i)
          QVERIFY2(entetes->text(i) == attendus[static_cast<std::size_t>(i)],
                   qPrintable(etape + QStringLiteral(": header %1 \"%2\"").arg(i).arg(entetes->text(i))));
      }
    }
  }
};

int main(int argc, char** argv) {
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
  qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication application(argc, argv);
  TstTextesAjustes test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_textes_ajustes.moc"
