// A box that opens a dialog when a character is typed in it: the character, and whatever is typed
// on before the dialog is on screen, belong in the dialog's first field that takes text, as if
// the user had typed them there. The opening waits until the keys already typed have come in.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

namespace ui {

// From the opener's character handler: `typed` is kept and `open` runs once the event queue has
// been read (the keys typed meanwhile into the opener are kept with it, and open nothing more).
// A character that is not text (Escape, a key code) opens at once and goes nowhere.
void OpenOnTypedCharacter(QWidget* opener, char32_t typed, std::function<void()> open);

// True while an opening asked for by a typed character is waiting to run on `opener`.
bool OpeningPending(const QWidget* opener);

// While it lives, the first dialog that shows starts with the focus on the field that takes `text`,
// holding it and the characters typed into the dialog before that, so that the keys typed on land
// there too. A figure goes to the first field of figures, a key typed into a check mark to the
// first mark. A figure whose field waits for its row's holder is typed there all the same; the
// row's holder, chosen afterwards, gets it back into the field.
class TypedIntoNextDialog : public QObject {
 public:
  explicit TypedIntoNextDialog(QString text, bool intoMark = false);
  ~TypedIntoNextDialog() override;
  // The integer digits of the box the text was typed into: a figure goes to a field as wide.
  void SetOpenerDigits(int digits) { openerDigits_ = digits; }
  TypedIntoNextDialog(const TypedIntoNextDialog&) = delete;
  TypedIntoNextDialog& operator=(const TypedIntoNextDialog&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Place();
  QString text_;
  bool intoMark_;
  QPointer<QWidget> dialog_;
  bool placed_ = false;
  int openerDigits_ = 0;
};

// The first field of `dialog`, in the order Tab follows, that takes typed text: a line edit that
// is not read-only and does not open a dialog itself, a combo box, a spin box. A figure typed
// (`text` beginning with a digit) goes to the first field of figures when there is one (a row's
// amount, not its holder code) that takes as many digits as the opener (`openerDigits`) or, when
// none is that wide, as the dialog's widest: an amount before a count or a percentage; with `intoMark`, the text goes to the first check mark when there
// is one. Null when none.
QWidget* FirstTypingField(QWidget* dialog, const QString& text = {}, bool intoMark = false, int openerDigits = 0);

// True while `field` has the focus with a figure typed into the dialog's opener before its row had
// a holder: the row's rules leave it open and its text in place until the user leaves it.
bool HoldsTypedFigure(const QWidget* field);

// Types `text` into `field` key by key, through its own key handling.
void TypeInto(QWidget* field, const QString& text);

}  // namespace ui
