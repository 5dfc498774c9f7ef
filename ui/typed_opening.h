// A box that opens a dialog when a character is typed in it: the character, and whatever is typed
// on before the dialog is on screen, belong in the dialog's first field that takes text, as if
// the user had typed them there. The opening waits until the keys already typed have come in.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>

class QWidget;

namespace ui {

// Where a figure typed into the box that opens a dialog belongs in that dialog: the field whose
// value the box shows, found by where it lies in the dialog's copy of the record the box hands;
// nowhere when the dialog computes what the box shows; or, when the box says nothing, the
// dialog's first amount.
struct TypedFigureTarget {
  enum class Kind : std::uint8_t { FirstAmount, Field, Nowhere } kind = Kind::FirstAmount;
  std::size_t offset = 0;     // in the copy; in a dialog of rows, in its first row
  std::size_t copyBytes = 0;  // the size of that copy; 0 when only the field's place tells
};

// While one lives (a launch), the dialog it opens takes a figure typed into its opener as
// `target` says. The innermost one holds.
class TypedFigureTargetScope {
 public:
  explicit TypedFigureTargetScope(const TypedFigureTarget& target);
  ~TypedFigureTargetScope();
  TypedFigureTargetScope(const TypedFigureTargetScope&) = delete;
  TypedFigureTargetScope& operator=(const TypedFigureTargetScope&) = delete;
  // The target of the innermost scope; FirstAmount outside every scope.
  static TypedFigureTarget Current();

 private:
  TypedFigureTarget target_;
  const TypedFigureTargetScope* outer_;
};

// The field of `dialog` that `target` names (Kind::Field): a field of figures bound at the
// target's place in a copy of the target's size; in a dialog of rows the first of that column
// that takes input, else the first whose row waits for its holder. Null when the dialog shows no
// such field, or keeps it locked (always, or while another amount of its row is there).
QWidget* TargetFigureField(QWidget* dialog, const TypedFigureTarget& target);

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
// row's holder, chosen afterwards, gets it back into the field through every rule a typed figure
// passes. A figure whose field the dialog keeps locked goes to no field, nor does the rest of it.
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
  // The field a figure goes to: the box's own, taking input or waiting for its holder; null where
  // the dialog computes it or keeps it locked.
  QWidget* FigureFieldFor() const;
  QString text_;
  bool intoMark_;
  QPointer<QWidget> dialog_;
  bool placed_ = false;
  int openerDigits_ = 0;
  // The launch's target, taken when its dialog shows.
  TypedFigureTarget target_;
  // The figure goes to no field: the rest of it, typed on, is swallowed.
  bool swallowFigure_ = false;
  // The figure waits to be passed on to a field that opens a dialog of its own: the rest of it,
  // typed on, goes with it.
  QPointer<QObject> passOn_;
  // The field the figure was typed into: the rest of it, typed on, goes there or nowhere.
  QPointer<QWidget> typedInto_;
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
