// Display and locking of the style edit panel (see the header).
#include "editors/panneau_edition.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QToolBar>
#include <algorithm>
#include <memory>
#include <vector>

#include "editors/core/etat_editeurs.h"
#include "editors/core/valeurs_panneau.h"
#include "app/core/textes.h"
#include "editors/editeur_proprietes.h"
#include "mainwindow/etat_principal.h"
#include "site/core/analyse_programme.h"
#include "styles/outils_texte.h"
#include "styles/style.h"
#include "styles/tables_voisines.h"
#include "styles/valeurs_css.h"
#include "views/core/etat_vues.h"
#include "views/services_vues.h"

namespace cassora {

namespace {

// "The styles are grouped by another property: ..."
constexpr int texte_ligne_verrouillee = 974;

QString depuis(const std::string& texte) { return QString::fromStdString(texte); }

QColor face_bouton() { return QApplication::palette().color(QPalette::Button); }

QColor couleur_verrou() {
  // Falls back to the palette's window colour while no valid lock colour is set.
  const QColor couleur = etat_principal().couleur_verrou;
  return couleur.isValid() ? couleur : QApplication::palette().color(QPalette::Window);
}

void peindre(QWidget* widget, QPalette::ColorRole role, const QColor& couleur) {
  QPalette palette = widget->palette();
  palette.setColor(role, couleur);
  widget->setPalette(palette);
  // A plain widget does not paint its Window colour by itself, so the fill is switched on for that
  // role. The Base role of lists and text boxes needs no such switch.
  if (role == QPalette::Window) widget->setAutoFillBackground(true);
}

// "#RRGGBB" read as red, green, blue from characters 1-2, 3-4, 5-6; a
// missing or non-hexadecimal character counts 0.
QColor couleur_diese(std::string_view texte) {
  // Skips the leading "#": "#FF8000" is passed on as "FF8000". The min keeps an empty text from
  // throwing, as substr(1) on it would be out of range.
  const fiche_rgb c = convertir_hexa_en_rgb(texte.substr(std::min<std::size_t>(1, texte.size())));
  return QColor(c.rouge, c.vert, c.bleu);
}

void ecrire_label3(ControlesEditeur& c, const QString& texte) {
  c.Label3->setText(texte);
  c.Label3->adjustSize();
}

// The criterion whose rows a style fills; 0 fills none.
std::int16_t critere_du_mode() {
  // Gives the criterion that remplir_panneau_depuis_style compares with its rows. List and hover
  // modes each have their own grouping, while local mode uses the style criterion and so fills
  // every row.
  switch (etat_principal().mode_travail) {
    case mode::liste:
      return etat_vues().critere_liste;
    case mode::survol:
      return etat_vues().critere_survol;
    case mode::local:
      return critere::style;
    default:
      return 0;
  }
}

void montrer_etat_lien_choisi() {
  if (const auto& lire = services_vues().lire_etat_lien_choisi) lire();
}

void activer_liste(ControlesEditeur& c, int ligne, bool actif) {
  QListWidget* liste = c.ListView3[static_cast<std::size_t>(ligne)];
  liste->setEnabled(actif);
  // The background is painted along with the enabled state, white for open and the lock colour for
  // closed, so that a locked row is recognisable.
  peindre(liste, QPalette::Base, actif ? QColor(0xFF, 0xFF, 0xFF) : couleur_verrou());
  c.Combo1[static_cast<std::size_t>(ligne)]->setEnabled(actif);
}

void activer_taille(ControlesEditeur& c, bool actif) {
  c.Command1->setEnabled(actif);
  c.VScroll1->setEnabled(actif);
  const QColor fond = actif ? QColor(0xFF, 0xFF, 0xFF) : couleur_verrou();
  c.Text1[0]->setEnabled(actif);
  peindre(c.Text1[0], QPalette::Base, fond);
  // The unit box stays disabled in both cases and only its background follows the row. The unit is
  // chosen with the scroll bar.
  c.Text1[1]->setEnabled(false);
  peindre(c.Text1[1], QPalette::Base, fond);
}

void activer_bouton(QToolBar* barre, int n, bool actif) {
  const QList<QAction*> boutons = barre->actions();
  // Buttons are counted from 1, so button 1 is actions()[0]. A number outside the toolbar is
  // ignored.
  if (n >= 1 && n <= boutons.size()) boutons[n - 1]->setEnabled(actif);
}

}  // namespace

// ---- Filling from a style ----------------------------------------------------------------

void remplir_panneau_depuis_style(const std::vector<std::string>& classes) {
  EditeurProprietes* editeur = editeur_proprietes();
  if (!editeur) return;
  ControlesEditeur& c = editeur->controles();

  // The registry keys carry the dot, the class names do not: "titre" is looked up as ".titre". An
  // empty list gives the key ".".
  const std::string cle = "." + (classes.empty() ? std::string() : classes.front());
  ref_style fiche = etat_styles().dico_styles.trouver(cle);
  // In local mode the page's entry replaces the registry's one, but only when the key exists and
  // its pointer is not null.
  if (etat_principal().mode_travail == mode::local) {
    const auto& page = tables_page_locale().dico_styles_page;
    if (auto trouve = page.find(cle); trouve != page.end() && trouve->second) fiche = trouve->second;
  }
  // An unknown class is shown as a default-built style, so the code below can read the fields
  // without testing for null.
  if (!fiche) fiche = std::make_shared<style>();
  // A copy: the link reading and the receivers may change the registry.
  const style s = *fiche;

  const std::int16_t choix = critere_du_mode();
  // The colour row is reset before the criterion is tested, so a mode without a criterion still
  // loses the previous style's colours.
  for (QWidget* nuance : {c.Picture31, c.Picture32}) peindre(nuance, QPalette::Window, face_bouton());
  for (QLabel* texte : c.Label100) texte->clear();
  if (choix < 1 || choix > 5) return;

  std::string nom = s.NOM;
  const bool lien = est_style_lien(etat_styles(), nom);

  if (choix == critere::style || choix == critere::taille) afficher_taille_panneau(s.T640);
  // Writing the controls runs their change handlers, and the editor may be gone afterwards. `c`
  // refers to its controls, so the editor is asked for again before `c` is used further; the same
  // test follows the other groups.
  if (!editeur_proprietes()) return;

  if (choix == critere::style || choix == critere::gisc) {
    // For a link style these rows are filled by the link state service instead of the values in
    // `s`. Under the style criterion that service is called a second time by the colour group.
    if (lien) {
      montrer_etat_lien_choisi();
    } else {
      // afficher_valeur_panneau lower-cases the string it is given, so a working copy is passed
      // and `s` stays unchanged.
      std::string valeur = s.GRAS;
      afficher_valeur_panneau(ligne_panneau::graisse, valeur);
      valeur = s.ITALIQUE;
      afficher_valeur_panneau(ligne_panneau::style, valeur);
      valeur = s.SOULIGNE;
      afficher_valeur_panneau(ligne_panneau::decoration, valeur);
    }
  }
  if (!editeur_proprietes()) return;

  if (choix == critere::style || choix == critere::couleur) {
    if (lien) {
      montrer_etat_lien_choisi();
    } else {
      // Seven characters means "#" plus six digits. Another value, such as "transparent", leaves
      // the button face painted above, while its text is still written in the label.
      if (s.COULEUR.size() == 7)
        peindre(c.Picture31, QPalette::Window, couleur_diese(s.COULEUR));
      c.Label100[0]->setText(depuis(s.COULEUR));
    }
    if (!editeur_proprietes()) return;
    // The background colour is shown for link styles too, as this part stands outside the link
    // test.
    peindre(c.Picture32, QPalette::Window,
            s.COULEUR_BG.size() == 7 ? couleur_diese(s.COULEUR_BG) : face_bouton());
    c.Label100[1]->setText(depuis(s.COULEUR_BG));
    // The row is laid out by its width once both texts are in place.
    disposer_panneau_edition();
  }

  if (choix == critere::style || choix == critere::police) {
    std::string valeur = s.POLICE;
    afficher_valeur_panneau(ligne_panneau::famille, valeur);
  }
}

// ---- One row ------------------------------------------------------------------------------

void afficher_valeur_panneau(std::int16_t ligne, std::string& valeur) {
  EditeurProprietes* editeur = editeur_proprietes();
  if (!editeur) return;
  ControlesEditeur& c = editeur->controles();

  if (ligne == ligne_panneau::decoration) {
    EtatEditeurs& editeurs = etat_editeurs();
    // The flag is raised just around the programmatic checks and lowered before the return, so the
    // boxes' handlers can tell them from the user's clicks.
    editeurs.cases_en_maj = -1;
    cocher_decorations_panneau(valeur);
    editeurs.cases_en_maj = 0;
    return;
  }
  // The row indexes the control arrays. Without this test a negative row would turn into a huge
  // index in the cast below.
  if (ligne < 0 || ligne > 3) return;
  const auto i = static_cast<std::size_t>(ligne);

  // This also changes the caller's string, which is why callers with a const value pass a copy.
  valeur = minuscules(valeur);
  const QString texte = texte_valeur_css(valeur);
  QListWidget* liste = c.ListView3[i];
  // The comparison is made on the readable text, as the items hold no raw value here. Without a
  // match the earlier selection stays, and only the combo shows the new value.
  for (int n = 0; n < liste->count(); ++n) {
    if (liste->item(n)->text() == texte) {
      liste->setCurrentItem(liste->item(n));
      break;
    }
  }
  if (QListWidgetItem* choisi = liste->currentItem()) liste->scrollToItem(choisi);
  c.Combo1[i]->setEditText(texte);
  // The remembered value is the lower-cased CSS form with its escapes, not the text shown in the
  // combo.
  etat_panneau_edition().valeurs_memorisees[i] = valeur;

  if (ligne == ligne_panneau::famille) {
    EtatEditeurs& editeurs = etat_editeurs();
    // With nothing selected ever, there is no family to follow: empty.
    const QListWidgetItem* choisi = liste->currentItem();
    // The family is read from the list's selection and converted back to its CSS form, rather than
    // taken from `valeur`. For a family missing from the list it is therefore the one selected
    // earlier.
    editeurs.famille_courante_panneau = choisi ? valeur_css_saisie(choisi->text()) : std::string();
    editeurs.famille_courante_renommee = 0;
  }
}

void afficher_taille_panneau(const std::string& valeur) {
  EditeurProprietes* editeur = editeur_proprietes();
  if (!editeur) return;
  ControlesEditeur& c = editeur->controles();

  ecrire_label3(c, depuis(valeur));
  // A size such as "x-large" belongs to the named-size row and ends here; the number and unit
  // boxes are not written. The copy is needed because the row function lower-cases its argument.
  if (est_taille_nommee(valeur)) {
    std::string copie = valeur;
    afficher_valeur_panneau(ligne_panneau::taille, copie);
    return;
  }
  // A size that is no named size: the named-size list and combo keep no
  // earlier style's value beside the one the box now shows.
  QListWidget* nommees = c.ListView3[ligne_panneau::taille];
  // The current item and the selection are separate in Qt, so both are dropped.
  nommees->setCurrentItem(nullptr);
  nommees->clearSelection();
  c.Combo1[ligne_panneau::taille]->setEditText(QString());
  // A size such as "12pt" is separated into its number and its unit. When no split comes back, the
  // boxes are not written.
  const std::optional<TailleDecoupee> taille = decouper_taille_panneau(valeur);
  if (!taille) return;
  // The number check runs on the number (with its messages).
  c.Text1[0]->setText(depuis(taille->nombre));
  // The check started by setText may have closed the editor, and the unit box would then be gone.
  if (!editeur_proprietes()) return;
  c.Text1[1]->setText(depuis(taille->unite));
  // A unit written otherwise (capitals) leaves the scroll bar where it was.
  if (const std::optional<int> position = valeur_unite(taille->unite))
    c.VScroll1->setValue(*position);
}

void cocher_decorations_panneau(const std::string& valeur) {
  EditeurProprietes* editeur = editeur_proprietes();
  if (!editeur) return;
  // The result holds one flag per box, in the order of Check1. Boxes whose flag is false are
  // unchecked, so nothing remains of an earlier value.
  const CasesDecoration cases = cases_de_decoration(valeur);
  for (std::size_t i = 0; i < cases.size(); ++i)
    editeur->controles().Check1[i]->setChecked(cases[i]);
}

// ---- Emptying ------------------------------------------------------------------------------

void vider_panneau_edition() {
  EditeurProprietes* editeur = editeur_proprietes();
  if (!editeur) return;
  ControlesEditeur& c = editeur->controles();

  for (QWidget* nuance : {c.Picture31, c.Picture32}) peindre(nuance, QPalette::Window, face_bouton());
  editeur->update();
  for (QLabel* texte : c.Label100) texte->clear();
  ecrire_label3(c, QString());
  // Clearing a filled number box emits its change signal just as typing does, so its change rule
  // runs here as well.
  c.Text1[0]->clear();
  c.Text1[1]->clear();
  EtatEditeurs& editeurs = etat_editeurs();
  editeurs.cases_en_maj = -1;
  for (QCheckBox* boite : c.Check1) boite->setChecked(false);
  editeurs.cases_en_maj = 0;
}

// ---- Locking by criterion ---------------------------------------------------------------------

void activer_panneau_selon_critere(std::int16_t choix) {
  EditeurProprietes* editeur = editeur_proprietes();
  if (!editeur) return;
  ControlesEditeur& c = editeur->controles();

  // Everything is first set to one state, then the switch reopens the rows of the criterion. With
  // the font criterion, for example, all four lists are locked, then the family list and the first
  // button of Toolbar2 are opened again.
  const bool tout = choix == critere::style;
  activer_bouton(c.Toolbar1, 1, tout);
  activer_bouton(c.Toolbar1, 2, tout);
  activer_bouton(c.Toolbar2, 1, tout);
  for (int ligne = 0; ligne < 4; ++ligne) activer_liste(c, ligne, tout);
  for (QCheckBox* boite : c.Check1) boite->setEnabled(tout);
  activer_taille(c, tout);
  // Grouped by style (tout), no case applies: every row is open already.
  switch (choix) {
    case critere::couleur:
      activer_bouton(c.Toolbar1, 1, true);
      activer_bouton(c.Toolbar1, 2, true);
      break;
    case critere::police:
      activer_bouton(c.Toolbar2, 1, true);
      activer_liste(c, ligne_panneau::famille, true);
      break;
    case critere::taille:
      activer_taille(c, true);
      activer_liste(c, ligne_panneau::taille, true);
      break;
    // This criterion covers two lists, style and weight, and also the decoration boxes.
    case critere::gisc:
      activer_liste(c, ligne_panneau::style, true);
      activer_liste(c, ligne_panneau::graisse, true);
      for (QCheckBox* boite : c.Check1) boite->setEnabled(true);
      break;
    default:
      break;
  }

  // A row the criterion locks says why, and how to reach it.
  const QString raison = texte_langue(texte_ligne_verrouillee);
  const auto expliquer = [&raison](QWidget* w) {
    // The attribute is also set when a parent is disabled, so the tip follows the widget's
    // effective state. An empty text removes the tip left by an earlier criterion.
    w->setToolTip(w->testAttribute(Qt::WA_Disabled) ? raison : QString());
  };
  for (std::size_t ligne = 0; ligne < 4; ++ligne) {
    expliquer(c.ListView3[ligne]);
    expliquer(c.Combo1[ligne]);
  }
  for (QCheckBox* boite : c.Check1) expliquer(boite);
  // Text1[1] is left out: it stays disabled under every criterion, so the reason would be
  // misleading there.
  expliquer(c.Text1[0]);
  expliquer(c.Command1);
  expliquer(c.VScroll1);
}

// ---- Colour row ------------------------------------------------------------------------------

void disposer_panneau_edition() {
  if (EditeurProprietes* editeur = editeur_proprietes()) editeur->disposer_ligne_couleur();
}

}  // namespace cassora
