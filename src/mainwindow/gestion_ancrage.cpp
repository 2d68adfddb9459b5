// The dock manager's window layer (see gestion_ancrage.h).
#include "mainwindow/gestion_ancrage.h"

#include <QToolButton>
#include <QWidget>

#include "app/placement_fenetres.h"
#include "mainwindow/ancrage_glisser.h"
#include "mainwindow/barres_titre.h"
#include "mainwindow/crochets_modes.h"
#include "mainwindow/etat_principal.h"
#include "mainwindow/fenetre_principale.h"
#include "mainwindow/redimension_outils.h"
#include "mainwindow/services_principaux.h"

namespace cassora {

namespace {

// Nested applies beyond this depth are cut off (see EtatAncrage).
constexpr int profondeur_maximale = 24;

TaillesBandes tailles_bandes() {
  EtatPrincipal& e = etat_principal();
  return {e.hauteur_bande_haute, e.largeur_bande_gauche};
}

// Windows the dock manager never moves nor clamps (lower-cased names).
bool fenetre_exclue(const QString& nom) {
  const QString n = nom.toLower();
  return n == QStringLiteral("menu_général") || n == QStringLiteral("browserflottant") ||
         n == QStringLiteral("treeviewflottant");
}

// The first loaded dockable window of a record's name.
QWidget* fenetre_de_nom(const QString& nom) {
  for (const QPointer<QWidget>& f : etat_ancrage().fenetres)
    if (f && f->objectName() == nom) return f.data();
  return nullptr;
}

// The frame the dockable windows are placed in: their parent.
QWidget* reference_cadre(FenetrePrincipale* principale) {
  for (const QPointer<QWidget>& f : etat_ancrage().fenetres)
    if (f && f->parentWidget()) return f->parentWidget();
  return principale;
}

QPoint origine_dans(const QWidget* widget, const QWidget* reference) {
  if (widget == reference) return {0, 0};
  if (reference->isAncestorOf(widget)) return widget->mapTo(reference, QPoint(0, 0));
  return reference->mapFromGlobal(widget->mapToGlobal(QPoint(0, 0)));
}

bool deja_en_place(const QWidget* fenetre, const fiche_fenetre& f) {
  return fenetre->x() == twips_en_pixels(f.gauche) && fenetre->y() == twips_en_pixels(f.haut) &&
         fenetre->width() == twips_en_pixels(f.largeur) &&
         fenetre->height() == twips_en_pixels(f.hauteur);
}

}  // namespace

EtatAncrage& etat_ancrage() {
  static EtatAncrage etat;
  return etat;
}

void inscrire_fenetre_ancrable(QWidget* fenetre, int numero) {
  if (!fenetre || !est_fenetre_ancrable(numero)) return;
  EtatAncrage& etat = etat_ancrage();
  if (etat.fenetres[numero] == fenetre) return;
  etat.fenetres[numero] = fenetre;
  const QString nom = nom_fenetre_index(numero);
  fenetre->setObjectName(nom);
  fenetre->setAutoFillBackground(true);
  const QMargins m = fenetre->contentsMargins();
  const int marge = marge_cadre_pixels;
  fenetre->setContentsMargins(m.left() + marge,
                              m.top() + marge + twips_en_pixels(hauteur_barre_titre),
                              m.right() + marge, m.bottom() + marge);
  installer_barre_titre(fenetre, numero);
  // A window starts at its record: its first resizes (at its show) would
  // otherwise store the size it was created at over the record (a floating
  // window's place, a docked window's band thickness). A docked window whose
  // record is still the default one (a first start) keeps its design size,
  // where its texts fit, and its band's rules take that.
  const EtatFenetres& fenetres = etat_fenetres();
  const fiche_fenetre& f = fenetres.tableau_fenetres[numero];
  const QString& texte = fenetres.textes_fiches[numero].texte;
  const QString defaut = texte_fiche_defaut(numero);
  const bool fiche_par_defaut = texte.size() == defaut.size() + 2 && texte.startsWith(defaut);
  if (f.etat_ancrage == ancrage::flottante || !fiche_par_defaut)
    deplacer_fenetre(fenetre, {f.gauche, f.haut, f.largeur, f.hauteur});
  suivre_redimension(fenetre, numero);
  suivre_placement_fenetre(fenetre, nom, [] { return etat_principal().fenetres_parquees; });
  placer_boutons_barre_titre(numero);
}

QWidget* fenetre_ancrable(int numero) {
  if (numero < 0 || numero >= nombre_fiches) return nullptr;
  return etat_ancrage().fenetres[numero].data();
}

int numero_fenetre_ancrable(const QWidget* fenetre) {
  if (!fenetre) return -1;
  const auto& fenetres = etat_ancrage().fenetres;
  for (int i = 0; i < nombre_fiches; ++i)
    if (fenetres[i] == fenetre) return i;
  return -1;
}

// ---- Geometry helpers ----------------------------------------------------------------

RectTwips rect_twips(const QWidget* fenetre) {
  if (!fenetre) return {};
  return {pixels_en_twips(fenetre->x()), pixels_en_twips(fenetre->y()),
          pixels_en_twips(fenetre->width()), pixels_en_twips(fenetre->height())};
}

void deplacer_fenetre(QWidget* fenetre, const RectTwips& r) {
  if (!fenetre) return;
  fenetre->setGeometry(twips_en_pixels(r.gauche), twips_en_pixels(r.haut),
                       std::max(0, twips_en_pixels(r.largeur)),
                       std::max(0, twips_en_pixels(r.hauteur)));
}

std::optional<CadreAncrage> lire_cadre_ancrage() {
  FenetrePrincipale* principale = menu_general();
  if (!principale) return std::nullopt;
  const ControlesMenuGeneral& c = principale->controles();
  if (!c.Picturedebord[0] || !c.Picturedebord[2] || !c.Picture_inerte) return std::nullopt;
  const QWidget* reference = reference_cadre(principale);

  // The left band lies right below the top band and reaches the status band;
  // its place is worked out from theirs, since a change of the top band's
  // thickness reaches the left band only when the main window's layout runs.
  const QPoint haute = origine_dans(c.Picturedebord[0], reference);
  const QPoint gauche = origine_dans(c.Picturedebord[2], reference);
  const int bas_haute = haute.y() + c.Picturedebord[0]->height();
  const int haut_etat = origine_dans(c.Picture_inerte, reference).y();

  CadreAncrage cadre;
  cadre.bande_haute = {pixels_en_twips(haute.x()), pixels_en_twips(haute.y()),
                       pixels_en_twips(c.Picturedebord[0]->width()),
                       pixels_en_twips(c.Picturedebord[0]->height())};
  cadre.bande_gauche = {pixels_en_twips(gauche.x()), pixels_en_twips(bas_haute),
                        pixels_en_twips(c.Picturedebord[2]->width()),
                        pixels_en_twips(std::max(0, haut_etat - bas_haute))};
  cadre.largeur_principale = pixels_en_twips(principale->width());
  cadre.hauteur_principale = pixels_en_twips(principale->height());
  cadre.haut_bande_etat = pixels_en_twips(haut_etat);
  return cadre;
}

// ---- Operations ------------------------------------------------------------------------

void reorganiser_bandes() {
  const std::optional<CadreAncrage> cadre = lire_cadre_ancrage();
  if (!cadre) return;
  if (reorganiser_fiches(*cadre, tailles_bandes())) {
    // The editor was floated: its roll-up arrow on top, the window repainted.
    if (BarreTitre* barre = barre_titre(fenetre_ancrable(index_fenetre::editionflottant))) {
      barre->PPNabla(0)->raise();
      barre->window()->update();
    }
    if (QWidget* editeur = fenetre_ancrable(index_fenetre::editionflottant)) editeur->update();
  }
  appliquer_fiches_fenetres(QStringLiteral("all"));
}

void appliquer_fiches_fenetres(const QString& nom) {
  EtatAncrage& etat = etat_ancrage();
  if (etat.profondeur_application >= profondeur_maximale) return;
  ++etat.profondeur_application;

  const std::optional<EpaisseursBandes> epaisseurs =
      epaisseurs_bandes(etat_principal().mode_travail);
  const bool toutes = nom == QStringLiteral("all");
  for (int i = 0; i < nombre_fiches; ++i) {
    const fiche_fenetre f = etat_fenetres().tableau_fenetres[i];
    if (!toutes && f.nom_fenetre != nom) continue;
    if (fenetre_exclue(f.nom_fenetre)) continue;
    QWidget* fenetre = fenetre_de_nom(f.nom_fenetre);
    if (!fenetre || deja_en_place(fenetre, f)) continue;
    deplacer_fenetre(fenetre, {f.gauche, f.haut, f.largeur, f.hauteur});
    if (i == index_fenetre::editionflottant)
      placer_boutons_barre_titre(index_fenetre::editionflottant);
  }

  if (FenetrePrincipale* principale = menu_general(); principale && epaisseurs) {
    principale->definir_epaisseur_bande(0, epaisseurs->haute);
    principale->definir_epaisseur_bande(2, epaisseurs->gauche);
  }
  contenir_fenetres_flottantes();
  --etat.profondeur_application;
}

void contenir_fenetres_flottantes() {
  if (etat_fenetres().placement_en_cours) return;
  for (int i = 0; i < nombre_fiches; ++i) {
    const fiche_fenetre f = etat_fenetres().tableau_fenetres[i];
    if (f.etat_ancrage != ancrage::flottante || fenetre_exclue(f.nom_fenetre)) continue;
    if (QWidget* fenetre = fenetre_de_nom(f.nom_fenetre)) contenir_fenetre_flottante(fenetre);
  }
}

void contenir_fenetre_flottante(QWidget* fenetre) {
  if (etat_fenetres().placement_en_cours) return;
  const int numero = numero_fenetre_ancrable(fenetre);
  if (numero < 0) return;
  const std::optional<CadreAncrage> cadre = lire_cadre_ancrage();
  if (!cadre) return;
  const std::optional<RectTwips> r = contenir_fiche(numero, rect_twips(fenetre), *cadre);
  if (r) deplacer_fenetre(fenetre, *r);
}

void disposition_par_defaut() {
  // Each window is docked in turn; a window that is not loaded still gets its
  // slot in its record, so that two records never share one.
  const std::array<std::pair<int, std::int16_t>, 3> etapes = {{
      {index_fenetre::editionflottant, ancrage::bande_gauche},
      {index_fenetre::special_cassora, ancrage::bande_haute},
      {index_fenetre::listviewflottant, ancrage::bande_haute},
  }};
  for (int etape = 1; etape <= 3; ++etape) {
    const auto [numero, bande] = etapes[etape - 1];
    preparer_disposition_par_defaut(etape, tailles_bandes());
    ancrer_fiche(numero, bande);
    reorganiser_bandes();
  }
}

void inscrire_services_ancrage() {
  crochets_modes().appliquer_fiches_fenetres = [](const QString& nom) {
    appliquer_fiches_fenetres(nom);
  };
  ServicesFenetrePrincipale& s = services_fenetre_principale();
  s.disposition_par_defaut = [] { disposition_par_defaut(); };
  s.reorganiser_bandes = [] { reorganiser_bandes(); };
  s.contenir_fenetres_flottantes = [] { contenir_fenetres_flottantes(); };
}

}  // namespace cassora
