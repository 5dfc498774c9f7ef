// A box that opens a dialog when a character is typed in it: the character, and whatever is typed
// on before the dialog has the keyboard, belong in the dialog's field that the box shows, as if
// the user had typed them there, or in no field. Which field is the box's to say (TypedTarget, set
// by the opener for its launch; for a box of the launch table, ui::FigurePlace answers it): a
// figure goes to that field (for an opener that names none, to the dialog's only amount); a text
// and a mark key only to the field or mark the box names. Nothing is ever put into a field the box
// did not name. Once what was typed is refused, each key typed on is the field's that has the
// keyboard, or refused aloud. The opening waits until the keys already typed have come in.
#pragma once

#include <QObject>
#include <QAbstractButton>
#include <QPointer>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>

class QWidget;

namespace ui {

// What the box typed into takes, which says what the typed text is: a figure (a box of figures),
// a text (a box of text: never a figure, whatever its first character), or a key for a check mark.
enum class TypedKind : std::uint8_t { Text, Figure, Mark };

// Where what is typed into the box that opens a dialog belongs in that dialog: the field (or mark)
// whose value the box shows, found by where it lies in the dialog's copy of the record the box
// hands; nowhere when the dialog computes what the box shows; or, when the box says nothing, the
// dialog's only amount for a figure (where it has several, the one its description names for it)
// and no field for a text or a mark.
struct TypedTarget {
  enum class Kind : std::uint8_t { Unsaid, Field, Nowhere } kind = Kind::Unsaid;
  std::size_t offset = 0;     // in the copy; in a dialog of rows, in its first row
  std::size_t copyBytes = 0;  // the size of that copy; 0 when only the field's place tells
};

// While one lives (a launch), the dialog it opens takes what is typed into its opener as `target`
// says. The innermost one holds.
class TypedTargetScope {
 public:
  explicit TypedTargetScope(const TypedTarget& target);
  ~TypedTargetScope();
  TypedTargetScope(const TypedTargetScope&) = delete;
  TypedTargetScope& operator=(const TypedTargetScope&) = delete;
  // The target of the innermost scope; Unsaid outside every scope.
  static TypedTarget Current();

 private:
  TypedTarget target_;
  const TypedTargetScope* outer_;
};

// While one lives (a launch), the first dialog that shows a field `target` names starts with the
// keyboard in that field (the first cell of its column that takes input), its value selected, where
// the field takes input and holds a figure: a dialog reopened on a box's figure (F7, its "..."
// button, a double click) is on the amount the box shows, to be replaced, not on what comes first in
// Tab order (a radio button, a holder). A field its dialog opens only after showing (a sheet's page)
// is given the keyboard once it does.
class KeyboardToShownField : public QObject {
 public:
  explicit KeyboardToShownField(const TypedTarget& target);
  ~KeyboardToShownField() override;
  KeyboardToShownField(const KeyboardToShownField&) = delete;
  KeyboardToShownField& operator=(const KeyboardToShownField&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Whether `dialog` is the one the target is in; the keyboard given to its field where it takes input.
  bool Give(QWidget* dialog);
  // Where the field the target names takes no input in `dialog` (it waits for its holder, or
  // another datum locks it): the keyboard is put where a key can go (the holder it waits for,
  // else a field of the dialog), and the line says why the amount takes none. False where the
  // field takes input, or `dialog` has none.
  static bool KeyboardBesideLockedField(QWidget* dialog, const TypedTarget& target);
  TypedTarget target_;
  bool done_ = false;
};

// From the opener's character handler: `typed` is kept and `open` runs once the event queue has
// been read (the keys typed meanwhile into the opener are kept with it, and open nothing more).
// A character that is not text (Escape, a key code) opens at once and goes nowhere.
void OpenOnTypedCharacter(QWidget* opener, char32_t typed, std::function<void()> open);

// Whether `text`, as far as it is typed, may still be a figure: its sign first, then digits and
// separators. A letter or a blank anywhere makes it a text, whatever came before it.
bool MayBeFigure(const QString& text);

// True while an opening asked for by a typed character is waiting to run on `opener`.
bool OpeningPending(const QWidget* opener);

// The opening waiting on `opener` was asked for by a paste: the dialog's field takes the text as a
// paste (whole, or refused whole by the field's own rules, saying why), not key by key.
void OpeningIsPaste(const QWidget* opener);

// While it lives, the first dialog that shows starts with the focus on the field that takes `text`,
// holding it and the characters typed into the dialog before that, so that the keys typed on land
// there too: a figure in the field the box shows (or, the box saying nothing, the dialog's only
// amount; where neither takes it, the amount the dialog's description names for it), a text in the field the box shows, a key typed into a check
// mark in the mark the box shows (none where it says none).
// What is typed into a box of figures and is no figure (a letter or a blank anywhere in it), or a
// figure below zero for a field that takes none, goes to no field. A
// figure whose field waits for its row's holder is typed there all the same; the row's holder,
// chosen afterwards, gets it back into the field through every rule a typed figure passes. What
// belongs in no field (a field the dialog keeps locked or computes, a text the box names no field
// for) goes to none, nor does the rest of it typed on.
class TypedIntoNextDialog : public QObject {
 public:
  TypedIntoNextDialog(QString text, TypedKind kind, bool pasted = false);
  ~TypedIntoNextDialog() override;
  TypedIntoNextDialog(const TypedIntoNextDialog&) = delete;
  TypedIntoNextDialog& operator=(const TypedIntoNextDialog&) = delete;
  // A character typed on that reached the opener while the dialog opens: it follows the rest.
  void TypedOn(const QString& key);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Place();
  // The field a figure goes to: the box's own, taking input or waiting for its holder, else the
  // amount the dialog names for it; null where there is none.
  QWidget* FigureFieldFor() const;
  // The field a text or a mark key goes to: the one the box names, taking input; null when none is.
  QWidget* NamedFieldFor() const;
  // Whether `key` (a character typed on) is the rest of what was typed: a figure's digits and
  // separators, any character of a text.
  bool RestOfTyped(const QString& key) const;
  // Nothing of what was typed on is held back any more: the user has gone on.
  void UserGoesOn();
  // What was typed goes to no field: the dialog is on `field` (the box's own, when it takes input
  // or waits for its row's holder), and the user hears it.
  void RefuseTyped(QWidget* field);
  // The keys typed after the one refused, before the dialog came: each goes to the field that has
  // the keyboard, which takes it or refuses it aloud, or, the keyboard in none, is refused aloud.
  void TypeOnAfterRefusal(const QString& rest);
  // What was typed went to no field: the keys typed on go to the field that has the keyboard, or are
  // refused aloud, each one.
  void Swallow();
  // The figure typed into its field turns out a text: the field gets back what it held.
  void TakeBackFigure();
  // Puts text_ into `field`, replacing what it shows: typed key by key, or pasted.
  void PutInto(QWidget* field);
  QString text_;
  TypedKind kind_;
  bool pasted_;
  QPointer<QWidget> dialog_;
  bool placed_ = false;
  // The launch's target, taken when its dialog shows.
  TypedTarget target_;
  // What was typed went to no field: the keys typed on are the user's, never part of it.
  bool swallow_ = false;
  QPointer<QWidget> swallowedAt_;
  // The choice a code typed made, and the one it replaced: more typed after it is no code.
  QPointer<QAbstractButton> choice_, choiceBefore_;
  // The figure waits to be passed on to a field that opens a dialog of its own: the rest of it,
  // typed on, goes with it.
  QPointer<QObject> passOn_;
  // The field the figure or text was typed into: the rest of it, typed on, goes there or nowhere.
  QPointer<QWidget> typedInto_;
  // What that field showed before, and the hold of a figure waiting for its row's holder.
  QString shownBefore_;
  QPointer<QObject> held_;
};

// A window of rows whose amounts open only once a row has, besides its holder, another choice (an
// item's type).
class AwaitsRowChoice {
 public:
  // What else opens `field` once its row has its holder, while it takes input and holds nothing
  // yet; null where the field waits for nothing more.
  virtual QWidget* ChoiceAwaitedBy(const QWidget* field) const = 0;

 protected:
  AwaitsRowChoice() = default;
  ~AwaitsRowChoice() = default;
  AwaitsRowChoice(const AwaitsRowChoice&) = default;
  AwaitsRowChoice& operator=(const AwaitsRowChoice&) = default;
};

// Asked as OK is pressed in `window`: while a figure waits in a field for a row holder not chosen
// yet (typed into its opener, or into the field itself), the user is told (WIN1110) and put on that
// holder; while one waits, its holder chosen, for what else its row needs (an item's type), the
// user is told so (WIN1220) and put there; the answer is true: OK does not go on. No figure is
// stored in a row without what opens it, nor dropped for want of it without a word.
bool AsksForHolderOfTypedFigure(QWidget* window);

// The holder of the row a figure typed into the dialog's opener waits for in `field`, while the
// keyboard has stayed in the field since (its row's other cells locked until that holder is
// chosen); null otherwise.
QWidget* HolderAwaitedByTypedFigure(const QWidget* field);

// The field of a figure typed before its row's holder, left by the user and not visited since,
// when `choice` is that row's holder or the other choice the row still needs (an item's type):
// going on from `choice` goes on to what the figure waits for next, or to the figure. Null when no
// such figure is on it.
QWidget* FigureWaitingOn(const QWidget* choice);

// What `field`, waiting with a figure typed before its row's holder, waits for now: the holder
// while the row has none, else the other choice its row needs (an item's type); null when nothing.
QWidget* AwaitedChoice(const QWidget* field);

// True from the moment a figure typed into the dialog's opener goes into `field`, waiting for its
// row's holder, until its row opens the field and the figure is typed there (or the dialog goes):
// the field shows that figure, not its row's data, and its row's rules (emptying the row, loading
// or storing every field) leave it so, whatever has the keyboard.
bool HoldsTypedFigure(const QWidget* field);

// True while the keyboard is in `field`, holding such a figure before the user left it: the row's
// rules leave it open for the keys typed on.
bool TypingAwaitedFigure(const QWidget* field);

// Types `text` into `field` key by key, through its own key handling.
void TypeInto(QWidget* field, const QString& text);

}  // namespace ui
