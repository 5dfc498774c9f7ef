// Typed-ahead selection in lists. What a user types into a list is one name: the characters typed
// into it one after another, whatever the pauses between them, from when it got the keyboard or
// since the name last ended (a key that types no character, a click, a line chosen, the keyboard
// leaving the list). No rule hangs on the time between two keys: a
// person types one key a second, and a loaded machine spaces keys as much.
//
// A plain list (a combo box without edit part, its open list, a list of lines) makes current the
// first line the name names as a look-up list's rows are named (NameTyped: the whole line, or the
// beginning of one of its words); a character that leaves the name naming no line is refused aloud
// (ui::RefuseKey) and changes nothing (a combo box's open list goes back to the line it opened on,
// as Escape leaves it), and so is every character typed on from it until the name ends. Lines are
// compared without case and without accents.
//
// A look-up list also names its rows by what is typed: a row's code, one of its names (in any of
// the program's languages the list has), or a beginning that only that row's code or a word of its
// names has (MURCIA is REGIÓN DE MURCIA, LEÓN CASTILLA Y LEÓN; CASTILLA begins two rows' names).
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QAbstractItemView;
class QComboBox;
class QKeyEvent;

namespace ui {

// The name typed into one list (see above): a character typed into the list the name is being
// typed into goes on from it; one typed into another list, or after the name ended, begins a new one.
class TypedPrefix {
 public:
  // The name with `typed` added; `continued` tells whether it went on from the one before.
  QString Add(const QObject* list, const QString& typed, bool* continued = nullptr);
  // The name ends: the next character typed begins another.
  void Reset() {
    list_ = nullptr;
    refused_ = false;
  }
  // The name typed so far goes on in `list` (a list opened by the characters typed into its field).
  void MoveTo(const QObject* list) {
    if (list_) list_ = list;
  }
  // Whether a character typed into `list` now would go on from the name.
  bool GoesOn(const QObject* list) const { return list && list_ == list; }
  // The name typed so far.
  const QString& Text() const { return prefix_; }
  // The name was refused: the characters typed on from it are refused too, rather than beginning
  // a name of their own from the middle of the one refused, until the name ends.
  void SetRefused() { refused_ = true; }
  bool Refused() const { return refused_; }
  // Goes on in `list` as it went on in `other`'s (a name refused in an open list that closed:
  // what is typed on into its field belongs to that name).
  void Adopt(const TypedPrefix& other, const QObject* list);

 private:
  QPointer<const QObject> list_;
  QString prefix_;
  bool refused_ = false;
};

// Whether a key press ends the name being typed: a key that types no character (Tab, Enter,
// Escape, an arrow, Delete, Backspace, a function key, a key with Ctrl or Alt). Shift and the other
// modifiers alone, and the dead keys that compose an accented letter, end nothing.
bool EndsTypedName(const QKeyEvent* k);

// A text as a typed name is compared: upper case, letters without their accents, Ñ as N, Ç as C,
// a hyphen as a blank ("CASTILLA LA MANCHA" is CASTILLA-LA MANCHA).
QString FoldForLookup(const QString& text);

// A row of a look-up list as typed names find it: its codes and its names.
struct LookupRow {
  QStringList codes;
  QStringList names;
};
// Whether `typed` is the beginning of `name` from the start of one of its words (both as
// FoldForLookup gives them): "RIOJA" and "LA R" of LA RIOJA, never "IOJA".
bool BeginsAWordOf(const QString& name, const QString& typed);

// What a typed name names in `rows`: the one row whose code or name it is, else the one row whose
// code it begins or one of whose names it begins from a word's start (BeginsAWordOf); several rows
// (the first of them, in the rows' order), or none.
struct TypedName {
  enum Verdict { kNone, kOne, kSeveral };
  Verdict verdict = kNone;
  int row = -1;
};
TypedName NameTyped(const std::vector<LookupRow>& rows, const QString& typed);

// The character a key press types into a list, or empty (a key with Ctrl, Alt or Meta, a control
// character).
QString TypedCharacter(const QKeyEvent* k);

// Makes current the first line of the list's column 0 that the name typed so far names (NameTyped;
// `alsoLine`, when given, is the code a lookup line stands for). False when no line matched, and nothing changed: the name is refused,
// and so is what is typed on from it.
bool SelectTypedLine(QAbstractItemView* view, TypedPrefix& prefix, const QString& typed,
                     const std::function<QString(int)>& alsoLine = {});
bool SelectTypedLine(QComboBox* combo, TypedPrefix& prefix, const QString& typed);

// The line a moving key takes an open list to from no line (a list opened on a box that holds
// none): the keys move as drawn from above the first line. Down, Up, Home and Page Up go to the
// first line, End to the last, Page Down to the last line of the first page (`pageLines` lines
// show at once). -1 for a key that moves nothing, or a list without lines.
int LineFromNone(int key, int count, int pageLines);
// Moves `view` (a list of lines) by `key` as above when no line of it is current, as its own
// moves would from a line; false, and nothing done, when a line is current or the key moves
// nothing.
bool MoveFromNoLine(QAbstractItemView* view, int key, Qt::KeyboardModifiers mods);

// Watches the application: a character typed into a list box (a combo box without edit part, its
// open list, a list of lines) selects as above instead of Qt's own search, which starts after the
// current line and begins a new search after a pause; a moving key in a list of lines with no
// line current moves as MoveFromNoLine says. A refused character is refused aloud. The keys, clicks
// and focus changes it sees end the name as above. A list that selects by itself sets the property
// "qx_own_type_ahead".
class ListTypeAhead : public QObject {
 public:
  ListTypeAhead();
  ~ListTypeAhead() override;
  ListTypeAhead(const ListTypeAhead&) = delete;
  ListTypeAhead& operator=(const ListTypeAhead&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TypedPrefix prefix_;
};

}  // namespace ui
