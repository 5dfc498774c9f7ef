// Typed-ahead selection in lists: the characters typed within the keyboard interval make one
// prefix, and the first line that begins with it becomes current; a character that leaves the
// prefix beginning no line changes nothing (and neither do those typed on from it). Lines are
// compared without case and without accents.
//
// A look-up list also names its rows by what is typed: a row's code, one of its names (in any of
// the program's languages the list has), or a beginning that only that row's code or names have.
#pragma once

#include <QElapsedTimer>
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

// The prefix typed into one list: a character typed on within the keyboard interval (and into the
// same list) extends it, any other starts it anew.
class TypedPrefix {
 public:
  // The prefix with `typed` added; `continued` tells whether it went on from the one before.
  QString Add(const QObject* list, const QString& typed, bool* continued = nullptr);
  void Reset() { list_ = nullptr; }
  // The prefix typed so far, when it is still being typed, goes on in `list` (a list opened by
  // the characters typed into its field).
  void MoveTo(const QObject* list) {
    if (Continues(list_)) list_ = list;
  }
  // Whether a character typed into `list` now would go on from the prefix (within the interval).
  bool Continues(const QObject* list) const;
  // Whether `typed`, typed into `list` now, would go on from the prefix (within the interval, or
  // as a name or a code under way).
  bool GoesOn(const QObject* list, const QString& typed) const;
  // The prefix typed so far.
  const QString& Text() const { return prefix_; }
  // The prefix is the first digits of a code, no whole one: a digit typed on into the same list
  // goes on from it however long after ("0", a pause, "1" is "01"). Until the next character.
  void SetCodeUnderway(bool underway) { underway_ = underway ? Underway::Code : Underway::None; }
  // The prefix begins the names of several rows and is shown as typed: whatever is typed on into
  // the same list goes on from it however long after. Until the next character.
  void SetNameUnderway(bool underway) { underway_ = underway ? Underway::Name : Underway::None; }
  // The prefix was refused: the characters typed on from it (within the interval) are refused
  // too, rather than starting a name of their own from the middle of the one refused.
  void SetRefused() { refused_ = true; }
  bool Refused() const { return refused_; }
  // Goes on in `list` as it went on in `other`'s (a name refused in an open list that closed:
  // what is typed on into its field belongs to that name).
  void Adopt(const TypedPrefix& other, const QObject* list);

 private:
  enum class Underway { None, Code, Name };
  QPointer<const QObject> list_;
  QString prefix_;
  QElapsedTimer last_;
  Underway underway_ = Underway::None;
  bool refused_ = false;
};

// The first of `count` lines whose text (`line(i)`) begins with `prefix`, or -1.
int FirstLineStartingWith(int count, const std::function<QString(int)>& line, const QString& prefix);

// A text as a typed name is compared: upper case, vowels without their accents, Ñ as N, Ç as C,
// a hyphen as a blank ("CASTILLA LA MANCHA" is CASTILLA-LA MANCHA).
QString FoldForLookup(const QString& text);

// A row of a look-up list as typed names find it: its codes and its names.
struct LookupRow {
  QStringList codes;
  QStringList names;
};
// What a typed name names in `rows`: the one row whose code or name it is, else the one row whose
// code or names it begins; several rows (the first of them, in the rows' order), or none.
struct TypedName {
  enum Verdict { kNone, kOne, kSeveral };
  Verdict verdict = kNone;
  int row = -1;
};
TypedName NameTyped(const std::vector<LookupRow>& rows, const QString& typed);

// The character a key press types into a list, or empty (a key with Ctrl, Alt or Meta, a control
// character).
QString TypedCharacter(const QKeyEvent* k);

// Makes current the first line of the list's column 0 that begins with the prefix typed so far
// (`alsoLine`, when given, is a second text of each line tried after the shown ones: the code a
// lookup line stands for). False when no line matched, and nothing changed.
bool SelectTypedLine(QAbstractItemView* view, TypedPrefix& prefix, const QString& typed,
                     const std::function<QString(int)>& alsoLine = {});
bool SelectTypedLine(QComboBox* combo, TypedPrefix& prefix, const QString& typed);

// Watches the application: a character typed into a list box (a combo box without edit part, its
// open list, a list of lines) selects as above instead of Qt's own search, which starts after the
// current line. A list that selects by itself sets the property "qx_own_type_ahead".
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
