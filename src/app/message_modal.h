// The program's own message box.
//
// Every question and notice goes through `afficher_message_modal`: a box with a
// title, a text and either OK or a Yes/No pair. The caller waits inside the
// call while the event loop keeps running; the box makes itself modal by hand
// (fenetre_modale.h), has no close button, and ignores Escape and the window
// manager's close: only its buttons end it.
//
// Sizes follow the box's design in twips (15 to a pixel): the text on one
// line (line feeds in it start new lines), a box 3400 twips wide for a short
// text, else 400 twips wider than the text.
#pragma once

#include <QString>
#include <QWidget>
#include <array>

class QLabel;
class QPushButton;

namespace cassora {

// The four texts of the message box: title, text, kind ("1" OK, else Yes/No)
// and the answer of the last Yes/No box ("1" Yes, "0" No; OK leaves it as it was).
extern std::array<QString, 4> texte_message;

// Shows the box and returns element 3 of texte_message once a button is
// pressed. Kind 1 shows OK; any other kind Yes and No.
QString afficher_message_modal(const QString& titre, const QString& texte, int genre);

// The box itself, window `modale_msgbox`. Built from texte_message.
class ModaleMsgbox : public QWidget {
  Q_OBJECT

 public:
  ModaleMsgbox();
  ~ModaleMsgbox() override;

 signals:
  // A button was pressed and the box is closed.
  void repondu();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void disposer();
  void centrer_sur(const QWidget* proprietaire);
  void terminer();

  QLabel* m_label1;         // the text
  QPushButton* m_command1;  // OK
  QPushButton* m_command2;  // Yes
  QPushButton* m_command3;  // No
  bool m_termine = false;   // a button was pressed: the box may close
};

}  // namespace cassora
