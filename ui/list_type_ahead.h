// Typed-ahead selection in lists: the characters typed within the keyboard interval make one
// prefix, and the first line that begins with it becomes current (the first line that begins with
// the last character when nothing begins with the whole prefix). Lines are compared without case
// and without accents.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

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
  // Whether a character typed into `list` now would go on from the prefix.
  bool Continues(const QObject* list) const;
  // The prefix typed so far.
  const QString& Text() const { return prefix_; }
  // The prefix is the first digits of a code, no whole one: a digit typed on into the same list
  // goes on from it however long after ("0", a pause, "1" is "01"). Until the next character.
  void SetCodeUnderway(bool underway) { codeUnderway_ = underway; }

 private:
  QPointer<const QObject> list_;
  QString prefix_;
  QElapsedTimer last_;
  bool codeUnderway_ = false;
};

// The first of `count` lines whose text (`line(i)`) begins with `prefix`, or -1.
int FirstLineStartingWith(int count, const std::function<QString(int)>& line, const QString& prefix);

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
