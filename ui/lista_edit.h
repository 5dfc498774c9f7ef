// The drop-down lookup edit: a bound edit with a square drop button at its right edge and a pop-up
// list of the rows of a lookup table, which table and which columns read from the catalogue TABLAS.
// What is typed names a row: its code, its name (in any of the program's languages the table has,
// with or without accents, in any case) or a beginning of its code or of a word of its name that is
// that row's alone (ui::NameTyped); a beginning that several rows share is shown as typed until it
// names one, and a name no row has is refused aloud, the field left as it was before the name
// began. The name is every letter typed since the field got the keyboard, or since its last choice
// or clearing or the refusal's message was answered, whatever the pauses between them
// (ui::TypedPrefix). A blank or Delete clears. A key refused is beeped and said on the window's
// prompt line; one Tab takes the line named in the open list and moves on.
#pragma once

#include <QHash>
#include <QPointer>

#include <cstdint>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "data/doc/byte_target.h"
#include "ui/edit_ex.h"
#include "ui/list_type_ahead.h"
#include "ui/companion_button.h"
#include "ui/lookup_catalogue.h"

class QFrame;
class QListWidget;

namespace db {
class CAdoConnection;
}
namespace ui {
constexpr int kLookupListId = 456;
// The messages of a name typed into a look-up edit that names no row of its list, and of one left
// beginning the names of several.
inline constexpr char kNameNotInList[] = "WIN1172";
inline constexpr char kNameOfSeveral[] = "WIN1173";
}  // namespace ui

class CListaEdit : public CEditEx {
  Q_OBJECT
 public:
  // Over a box descriptor (the page view's editor of a lookup box).
  CListaEdit(CBoxField* box, db::CAdoConnection* connection, QWidget* parent = nullptr);
  // For dialog fields: owns a text descriptor of `width` characters.
  explicit CListaEdit(int width, db::CAdoConnection* connection = ui::LookupConnection(), QWidget* parent = nullptr);
  ~CListaEdit() override;

  // --- CEditEx ---
  void SetLookupTable(const std::string& table) override;
  int FilterChar(char32_t ch, int repeat, int flags, bool fromKeyboard) override;
  int FilterKeyDown(int key, int repeat, int flags) override;
  bool HandleKey(int key, Qt::KeyboardModifiers mods) override;
  // A paste is one name typed key by key, into the field or its open list (every road of one: the
  // field's and the list's Ctrl+V and Shift+Insert, the menus, the middle button, a drop).
  void TakePaste(QString pasted) override;
  // A name left beginning several rows is refused when the field is left: the field keeps it.
  int CheckText(const QString&) override;
  int StoreToData() override;

  // --- the lookup edit's own operations ---
  // The row whose key is `key`: its description and its filter column's value (unchanged when none).
  virtual void LookUpKey(const std::string& key, std::string& description, std::string& filterValue);
  // A typed character (upper case): 0 the value was taken, 1 the caller opens the list.
  virtual int SearchWithFilter(char32_t ch);
  // The selected line becomes the value; 1 normally.
  virtual int ApplySelection();
  // Fills the open list, the line the field holds made current (HeldLine); 0 when the list is
  // refused.
  virtual int LoadTable();

  // Places the drop button (unless read-only) and reads the catalogue row again.
  unsigned SetupControl();
  void ReadCatalogue();
  void ToggleList();
  void CloseList();
  bool ListOpen() const { return popup_ != nullptr; }
  QListWidget* List() const { return list_; }
  ui::CCompanionButton* Button() const { return button_; }
  const ui::CatalogueRow& Catalogue() const { return catalogue_; }
  bool CatalogueRead() const { return catalogueRead_; }
  ui::LookupLink* Link() const { return box_ ? box_->Handed<ui::LookupLink>() : nullptr; }
  db::CAdoConnection* Connection() const { return connection_; }
  // The item text (the key) of a list line.
  QString ItemText(int line) const;
  // A click into the edit opens its list (a page's lookup box, whose list is all it offers).
  void SetClickOpensList(bool on) { clickOpensList_ = on; }
  bool ClickOpensList() const { return clickOpensList_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  // The keyboard lent to the field's own list is not the field left: its window's rules of leaving
  // and coming do not run as the list opens and closes.
  void focusOutEvent(QFocusEvent* e) override;
  // The table of the interface language.
  std::string TableName() const;
  // The filter of LoadTable; nothing and a message when the list is refused.
  bool BuildFilter(db::Filter& out);
  void AddLine(const QString& text, const QString& item);
  // The line of the open list that the field holds, whatever the field shows: the line whose key
  // is the field's code (in the link's target, or in the field itself), else the line whose text
  // the field shows, else the line the field names in another of the program's languages (a
  // month kept as MARZO, the list in Catalán); -1 when no line is.
  int HeldLine();
  void FitListToContents();
  void EnterChosen();
  // A character typed into the open list: the first line that begins with what was typed is the
  // value; a blank that starts nothing empties the field; a character no line begins with beeps.
  void TakeTypedLine(const QString& typed);
  // The list opened by what was typed into the field: the characters typed on go on from the
  // prefix typed there.
  void OpenListTyped();
  // The list closes keeping the line it made the value (Tab, a click outside it, the button): the
  // field is told of that value as when it is taken with Enter.
  void CloseKeepingChoice();
  // A click on a line: the line is taken and the list closes; the second click of a double click
  // on it, which would land on whatever lay under the list, is dropped.
  void TakeClickedLine(const QPoint& globalAt, quint64 pressedAt);
  // Browsing the open list writes each line it passes over, as drawn, its window told nothing
  // (the line only shown, not chosen): Escape puts back what the field, the link's target and the
  // edit held when the list opened, unheard.
  void KeepBeforeList();
  void RestoreBeforeList();
  // The current line, passed over, written as drawn; whether it changed the value.
  bool PreviewLine();
  // Whether ApplySelection writes a line only passed over: it is shown, the window not asked.
  bool Previewing() const { return previewing_; }
  // The list closes taking line `row` (-1: what the field held when it opened): what the lines
  // passed over wrote is put back and the line taken once, its window told.
  void CommitLine(int row);
  // The list closes as Escape closes it: the field, the link's target, the edit and the
  // declaration as they were when it opened, put back unheard.
  void CloseListAsOpened();
  // A name typed into the open list refused (`shared`: it begins several lines): the list closed as
  // Escape closes it, then the name refused as in the field.
  void RefuseNameInList(const QString& name, bool shared);
  // Ctrl+V or Shift+Insert.
  static bool IsPasteKey(int key, Qt::KeyboardModifiers mods);
  // What the field and the link's target are written into (one when both lie in the declaration).
  std::vector<doc::ByteTarget*> HeldTargets() const;
  // --- names typed into the field or its open list ---
  // The rows a typed name is matched against, in the list's order; nothing when the list is
  // refused (its message shown). Read once for each name.
  virtual std::optional<std::vector<ui::LookupRow>> NameRows();
  // Row `row` of NameRows made the value, as a name typed takes it.
  virtual void TakeNamedRow(int row);
  // Line `line` of the open list as a typed name finds it.
  virtual ui::LookupRow LineRow(int line);
  // `typed` (upper case) typed on into the name the field is being given: a row named is taken, a
  // beginning of several is shown as typed, a name of none is refused. `continued`: whether it
  // went on from the name before.
  ui::TypedName TypeIntoName(const QString& typed, bool* continued = nullptr);
  // What the field, its link's target and the edit held when the name began; put back (the parent
  // told when that changed the field).
  void KeepBeforeName();
  void RestoreBeforeName();
  // The name `typed` names no row (`shared`: begins several): said, and the field as it was before
  // the name began. Its message answered, what is typed next is another name.
  void RefuseName(const QString& typed, bool shared = false);
  // A key refused: the beep, and `why` on the window's prompt line, kept there when the keyboard
  // comes back from a message or list over the field.
  void SayRefused(const QString& why);
  // A key typed on from a refused name, refused with it: said as the name was.
  void SayRefusedAgain();
  // A key that would edit the text letter by letter (Backspace, the clipboard's keys), refused.
  void RefuseEditingKey();
  // What was refused is done with: the prompt line shows the field's own prompt again.
  void EndRefusalSaid();
  // A list that leaves out rows of a wider table on purpose: the message and the reason (string
  // id) that answer a name of one of them.
  struct RowsLeftOut {
    const char* list;   // the list's table, without its language letter
    const char* whole;  // the wider table's file
    const char* message;
    int reason;
  };
  // The rows left out of this list that `typed` names, answered; null when it names none.
  const RowsLeftOut* LeftOutNamed(const QString& typed);
  // A name left beginning several rows is refused; whether there was one.
  bool RefusePendingName();
  // The bound field's text (the shown member's run).
  std::string BoundText() const;
  // The bound text as the field shows it: a kept row in the user's words.
  std::string ShownBoundText() const;
  // Writes `value` (UTF-8) into the link's target, at most its width.
  void WriteTarget(const std::string& value, bool padToWidth);

  db::CAdoConnection* connection_ = nullptr;
  ui::CatalogueRow catalogue_;
  bool catalogueRead_ = false;
  QPointer<ui::CCompanionButton> button_;
  QFrame* popup_ = nullptr;
  QListWidget* list_ = nullptr;
  std::vector<QString> items_;
  bool filling_ = false;
  bool toggling_ = false;
  std::vector<std::uint8_t> fieldBefore_, targetBefore_;
  QString textBefore_;
  bool modifiedBefore_ = false;
  std::vector<std::pair<doc::ByteTarget*, doc::ByteTarget::Waypoint>> waypoints_;
  // Set once the user moves in the open list: the row the list makes current when it takes the
  // focus is not a choice.
  bool browsing_ = false;
  // A line passed over while browsing became the value since the list opened.
  bool taken_ = false;
  bool previewing_ = false;
  bool lentToList_ = false;
  // The line current as the list opened: the one the field holds, -1 when it holds none.
  int heldLine_ = -1;
  // The line under the left button's press in the open list, and when it was pressed.
  int pressedRow_ = -1;
  quint64 pressedAt_ = 0;
  bool clickOpensList_ = false;
  ui::TypedPrefix typed_, listTyped_;
  // Why the last key or name was refused, while the prompt line says it; how many were said.
  QString refusalSaid_;
  int refusals_ = 0;
  // A name typed that begins several rows is shown as typed, the field unchanged meanwhile.
  bool pending_ = false;
  // The rows of the name being typed and what taking each writes (the description and the value
  // returned, interface language).
  struct RowValue {
    std::string descr, ret;
  };
  std::vector<ui::LookupRow> nameRows_;
  std::vector<RowValue> nameValues_;
  bool nameRowsRead_ = false, nameRowsRefused_ = false;
  // The row the name being typed took (-1 none yet) and the field and target as the take left them.
  int takenRow_ = -1;
  std::vector<std::uint8_t> takenBytes_;
  // A row taken again by the name that took it is not told as a new choice.
  bool quietTake_ = false;
  // The bytes of the field and of the link's target.
  std::vector<std::uint8_t> HeldBytes() const;
  QHash<QString, int> rowOfCode_;  // the first row of each code
  // The field, the link's target and the edit as they were when the name began.
  std::vector<std::uint8_t> fieldBeforeName_, targetBeforeName_;
  bool modifiedBeforeName_ = false;
};

// The lookup edit of the activity-heading dialog: reads on its own connection and, since several
// headings share a number, takes the row of the section that the link's filter source names.
class CListaEpigrafe : public CListaEdit {
  Q_OBJECT
 public:
  CListaEpigrafe(int width, db::CAdoConnection* connection, QWidget* parent = nullptr);
  void LookUpKey(const std::string& key, std::string& description, std::string& filterValue) override;
  int FilterKeyDown(int key, int repeat, int flags) override;
};
