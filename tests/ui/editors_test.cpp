// Bound editors driven by real key sequences inside a table-built dialog.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QInputMethodEvent>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>

#include "blocks/field.h"
#include "data/doc/field_ref.h"
#include "platform/help.h"
#include "platform/icons.h"
#include "platform/sound.h"
#include "platform/strings.h"
#include "support/focus_typist.h"
#include "support/local_db.h"
#include "support/member_view.h"
#include "support/modal_driver.h"
#include "support/popup_menu.h"
#include "support/scoped_locale.h"
#include "support/ui_helpers.h"
#include "support/wait.h"
#include "support/window_manager.h"
#include "ui/date_edit.h"
#include "ui/lista_edit.h"
#include "ui/lookup_catalogue.h"
#include "ui/controls/calculator_dlg.h"
#include "ui/controls/profile_store.h"
#include "ui/double_edit.h"
#include "ui/edit_ex.h"
#include "ui/template_dlg.h"
#include "ui/text_edits.h"
#include "ui/typed_text.h"

using ui::Ctl;

namespace {

constexpr ui::ControlDef kEditors[] = {
    {.id = 1001, .kind = Ctl::Edit, .row = 0, .col = 0, .width = 5},
    {.id = 1002, .kind = Ctl::Money, .row = 1, .col = 0, .width = 12, .decimals = 2},
    {.id = 1003, .kind = Ctl::Date, .row = 2, .col = 0, .width = 8},
    {.id = 1004, .kind = Ctl::YesNo, .row = 3, .col = 0},
    {.id = 1005, .kind = Ctl::Count, .row = 4, .col = 0, .width = 5},
    {.id = 1006, .kind = Ctl::Alfa, .row = 5, .col = 0, .width = 10},
    {.id = 1007, .kind = Ctl::Double, .row = 6, .col = 0, .width = 12, .decimals = 0},
    {.id = 1008, .kind = Ctl::Edit, .row = 6, .col = 1, .width = 20},
    {.id = 1, .kind = Ctl::Ok, .text = "&Aceptar", .row = 7, .col = 0},
    {.id = 2, .kind = Ctl::Cancel, .text = "&Cancelar", .row = 7, .col = 1},
};
constexpr ui::DialogTemplate kEditorsDlg{.id = 9001, .caption = "Editores", .controls = kEditors};

// Records every notification that reaches the dialog.
class RecordingDlg : public CTemplateDlg {
 public:
  RecordingDlg() : CTemplateDlg(kEditorsDlg) {}
  int OnCommand(int id, int code) override {
    notes.push_back({id, code});
    // A copy runs: a handler may clear or replace itself while it runs.
    if (react) {
      const auto run = react;
      run(id, code);
    }
    return CTemplateDlg::OnCommand(id, code);
  }
  // The dialog's own rule on a notification, when a test gives one.
  std::function<void(int id, int code)> react;
  bool Got(int id, int code) const {
    for (auto [i, c] : notes)
      if (i == id && c == code) return true;
    return false;
  }
  std::vector<std::pair<int, int>> notes;
};

// Where the fields the edits are bound to lie in the fixture's working copy.
constexpr std::size_t kText = 0, kNum = 128, kCount = 184, kDate = 192, kFlag = 208, kFieldsSize = 212;

class Editors : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::SetMessageSource(qxtest::AuthoredMessages());
    dlg.EnsureCreated();
    ASSERT_TRUE(qxtest::ShowActive(&dlg));
  }
  template <class T>
  T* Focus(int id) {
    T* e = dlg.Item<T>(id);
    e->setFocus();
    QApplication::processEvents();
    return e;
  }
  void Key(QWidget* w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(w, k, m); }
  // The date field focused over `stored` (eight characters), the caret at `caret`.
  CDateEdit* DateAt(const char* stored, int caret = 0) {
    auto* e = Focus<CDateEdit>(1003);
    std::memcpy(Field(kDate), stored, 8);
    e->Bind(At(kDate, 8));
    e->LoadFromData(0);
    e->setCursorPosition(caret);
    return e;
  }

  // The field's own menu, opened by the right button at its text's end, its item `item` (as the
  // program names it, its accelerator aside) clicked: false when the menu offered no such item
  // enabled, the menu closed.
  static bool ChooseInFieldMenu(CEditEx* e, const QString& item) { return qxtest::ChooseInFieldMenu(e, item).chosen; }

  doc::FieldRef At(std::size_t offset, std::size_t width) { return doc::BindBytes(fields, offset, width); }
  std::uint8_t* Field(std::size_t offset) { return fields.Edit().data() + offset; }
  std::string Text(std::size_t offset, std::size_t width) const {
    return std::string(blocks::Text{offset, width}.raw(fields.Bytes().data()));
  }
  void SetNum(double v) { blocks::F64{kNum}.set(Field(0), v); }
  double Num(int i = 0) const { return blocks::F64{kNum + 8 * static_cast<std::size_t>(i)}.get(fields.Bytes().data()); }
  std::uint8_t Flag() const { return blocks::U8{kFlag}.get(fields.Bytes().data()); }

  // Bound data outlives the dialog: hiding it at the end stores the focused field once more.
  doc::WorkingCopy fields{"edited fields", kFieldsSize};
  qxtest::ScriptedMessages messages;
  RecordingDlg dlg;
};

TEST_F(Editors, TextFieldShowsTrimmedRunAndStoresPaddedOnLeaving) {
  auto* e = dlg.Edit(1001);
  std::memcpy(Field(kText), "AB   ", 5);
  e->Bind(At(kText, 5));
  CTemplatePropPg::UpdateChildControls(&dlg, false);
  EXPECT_EQ(e->text(), "AB");
  Focus<CEditEx>(1001);
  Key(e, Qt::Key_End);  // the caret after the value the field was given with the keyboard
  qxtest::Type(e, "c");
  EXPECT_EQ(e->text(), "ABC");  // typed letters are shown in capitals
  Key(e, Qt::Key_Tab);
  EXPECT_EQ(Text(kText, 5), "ABC  ");
  EXPECT_TRUE(dlg.Got(1001, ui::kNotifyEnterTab));
  EXPECT_TRUE(dlg.Got(1001, ui::kEnKillFocus));
  EXPECT_EQ(QApplication::focusWidget(), dlg.GetDlgItem(1002));  // Tab moved to the next field
}

TEST_F(Editors, PerMemberTextUsesTheShownMembersRun) {
  qxtest::MemberView view(ui::kSpouse, {1, 1, 1, 0, 0});
  ui::AttachDeclaration(dlg, &view.Model(), true);
  CEditEx e(10, &dlg);
  e.Box()->occurrences = 5;
  e.SetEditableInMemberView(true);
  std::memset(Field(kText), ' ', 50);
  std::memcpy(Field(kText + 20), "MARIA", 5);
  e.Bind(At(kText, 10));
  e.LoadFromData(1);
  EXPECT_EQ(e.text(), "MARIA");
  e.setText("LUISA");
  e.StoreToData();
  EXPECT_EQ(Text(kText + 20, 10), "LUISA     ");
  EXPECT_EQ(Text(kText, 20), std::string(20, ' '));
}

TEST_F(Editors, MemberViewRefusesTypingWithMessage100R025) {
  auto* e = Focus<CEditEx>(1001);
  {
    qxtest::MemberView declarant(ui::kDeclarant, {1, 1, 1, 0, 0});
    ui::AttachDeclaration(dlg, &declarant.Model(), true);
    const int beeps = platform::BeepCount();
    qxtest::Type(e, "a");
    EXPECT_EQ(e->text(), "");
    EXPECT_EQ(platform::BeepCount(), beeps + 1);
    ASSERT_EQ(messages.Codes(), std::vector<QString>{"100R025"});
    EXPECT_EQ(messages.shown[0].icon, platform::kIconExclamation);
    e->SetEditableInMemberView(true);
    qxtest::Type(e, "a");
    EXPECT_EQ(e->text(), "A");
  }
  e->SetEditableInMemberView(false);
  qxtest::MemberView unit(ui::kFamilyUnit, {1, 1, 1, 0, 0});
  ui::AttachDeclaration(dlg, &unit.Model(), true);
  qxtest::Type(e, "b");
  EXPECT_EQ(e->text(), "AB");
  EXPECT_EQ(messages.shown.size(), 1u);
}

TEST_F(Editors, TextFilterFoldsAccentsAndOptionallyRefusesTheApostrophe) {
  auto* e = Focus<CEditEx>(1001);
  qxtest::Type(e, QString::fromUtf8("ñá'"));
  EXPECT_EQ(e->text(), QString::fromUtf8("ÑA'"));
  e->SetAllowApostrophe(false);
  qxtest::Type(e, "'");
  EXPECT_EQ(e->text(), QString::fromUtf8("ÑA'"));
}

// A surname typed or pasted with accents keeps every letter: the accented vowels become their
// plain vowels, Ñ and Ç stay.
TEST_F(Editors, NameBoxFoldsAccentedVowelsAndKeepsEnyeAndCedilla) {
  struct Case {
    const char* typed;
    const char* shown;
  };
  for (const Case& c : {Case{"García", "GARCIA"}, Case{"López", "LOPEZ"}, Case{"Ñandú", "ÑANDU"},
                        Case{"Güell", "GUELL"}, Case{"Çàèì", "ÇAEI"}, Case{"ÁÉÍÓÚÜ", "AEIOUU"}}) {
    auto* e = Focus<CAlfaEdit>(1006);
    e->clear();
    qxtest::Type(e, QString::fromUtf8(c.typed));
    EXPECT_EQ(e->text(), QString::fromUtf8(c.shown)) << c.typed << " typed";
    e->clear();
    QApplication::clipboard()->setText(QString::fromUtf8(c.typed));
    e->Paste();
    EXPECT_EQ(e->text(), QString::fromUtf8(c.shown)) << c.typed << " pasted";
  }
  // Composed through an input method (a dead key and its vowel) it is folded the same way.
  auto* e = Focus<CAlfaEdit>(1006);
  e->clear();
  QInputMethodEvent composed;
  composed.setCommitString(QString::fromUtf8("é"));
  QApplication::sendEvent(e, &composed);
  EXPECT_EQ(e->text(), QStringLiteral("E"));
}

// A paste is typing: what is pasted goes through the field's rules key by key, a line break or a
// tab within it as a blank, and the field takes all of it or, one key refused, none of it, holding
// again exactly what it held (the text typed before the paste, or the stored value under it) while
// the dialog hears nothing of it. Each field kind, on every road of a paste (Ctrl+V, Shift+Insert,
// Pegar in the field's own menu opened by the right button, where it has one), also in a member's
// view that takes no typing; judged on what it shows,
// the beep or message, and what it stores once Tab leaves it.
TEST_F(Editors, APasteIsTypedWholeOrLeavesTheFieldAsItWas) {
  platform::SetLanguage('e');  // the field's menu in the program's words
  constexpr std::size_t kName = kText + 16, kWhole = kNum + 8, kLine = kText + 32;
  struct Case {
    int id;
    std::size_t at, width;
    double storedAmount;  // under an amount before the keyboard comes
    const char* typed;    // before the paste
    const char* pasted;
    const char* shown;    // after the paste
    const char* stored;   // a text's or a date's bytes once left; null for an amount or an answer
    double amount;        // an amount or a yes/no byte once left
    bool refused;
    const char* message = nullptr;  // the message a refused paste shows, as typing its key does
    bool memberView = false;        // the declarant's view of a couple, where the field takes no typing
  } const cases[] = {
      {1002, kNum, 8, 0, "125", "7a", "125", nullptr, 125, true},
      {1002, kNum, 8, 0, "250", "7,5abc", "250", nullptr, 250, true},
      {1002, kNum, 8, 0, "250", "123456789012", "250", nullptr, 250, true},
      {1002, kNum, 8, 77, "", "1.234.567.890.123", "77", nullptr, 77, true},
      {1002, kNum, 8, 1234.5, "", "x", "1234,5", nullptr, 1234.5, true},
      {1002, kNum, 8, 1234.5, "9", "x", "9", nullptr, 9, true},
      {1002, kNum, 8, 1234.5, "9", "1.2345", "9", nullptr, 9, true, "WIN070"},
      {1002, kNum, 8, 0, "", "1.234,56", "1234,56", nullptr, 1234.56, false},
      {1002, kNum, 8, 0, "12", ",5\r\n", "12,5", nullptr, 12.5, false},
      {1002, kNum, 8, 0, "12", "3\n4", "12", nullptr, 12, true},  // a blank is no figure
      {1007, kWhole, 8, 0, "8", ",5", "8", nullptr, 8, true},
      {1006, kName, 10, 0, "GARCIA", "2", "GARCIA", "GARCIA    ", 0, true},
      {1006, kName, 10, 0, "GIL", " Peña", "GIL PEÑA", "GIL PE\xD1" "A  ", 0, false},  // stored in cp1252
      {1006, kName, 10, 0, "GIL", " PEÑA RUIZ", "GIL", "GIL       ", 0, true},
      {1006, kName, 10, 0, "", "GIL\r\nPEÑA", "GIL PEÑA", "GIL PE\xD1" "A  ", 0, false},
      {1001, kText, 5, 0, "AB", "C\tD", "ABC D", "ABC D", 0, false},
      {1001, kText, 5, 0, "AB", "CD\n", "ABCD", "ABCD ", 0, false},
      {1001, kText, 5, 0, "AB", "C\x01", "AB", "AB   ", 0, true},
      {1008, kLine, 20, 0, "", "LINEA UNO\nLINEA DOS", "LINEA UNO LINEA DOS", "LINEA UNO LINEA DOS ", 0, false},
      {1001, kText, 5, 0, "", "AB", "", "     ", 0, true, "100R025", true},
      {1005, kCount, 4, 0, "7", "12", "712", nullptr, 712, false},
      {1005, kCount, 4, 0, "7", "1a", "7", nullptr, 7, true},
      {1003, kDate, 8, 0, "", "15/06/1970", "15/06/1970", "15061970", 0, false},
      {1003, kDate, 8, 0, "", "15-06-1970", "  /  /    ", "        ", 0, true},
      {1003, kDate, 8, 0, "", "32061970", "  /  /    ", "        ", 0, true, "WIN009"},
      {1004, kFlag, 1, 0, "S", "N", "NO", nullptr, 0, false},
      {1004, kFlag, 1, 0, "S", "NX", "SÍ", nullptr, 1, true},
      {1004, kFlag, 1, 0, "", "N", " ", nullptr, 255, true, "100R025", true},
      {1004, kFlag, 1, 0, "", "NX", " ", nullptr, 255, true, "100R025", true},
  };
  // The roads of a paste into the field that has the keyboard.
  const auto byKeys = [this](Qt::Key key, Qt::KeyboardModifier modifier) {
    return [this, key, modifier](CEditEx* e) { Key(e, key, modifier); };
  };
  // The field's own menu, opened by the right button at its text's end, its Pegar clicked.
  const auto byMenu = [](CEditEx* e) { EXPECT_TRUE(ChooseInFieldMenu(e, QStringLiteral("Pegar"))) << "the field's menu offered no Pegar"; };
  const struct {
    const char* what;
    std::function<void(CEditEx*)> paste;
    bool menu = false;
  } roads[] = {
      {"Ctrl+V", byKeys(Qt::Key_V, Qt::ControlModifier)},
      {"Shift+Insert", byKeys(Qt::Key_Insert, Qt::ShiftModifier)},
      {"its menu's Pegar", byMenu, true},
  };
  qxtest::MemberView view(ui::kFamilyUnit, {1, 1, 1, 0, 0});
  ui::AttachDeclaration(dlg, &view.Model(), true);
  for (const auto& road : roads)
    for (const Case& c : cases) {
      // An amount in a dialog has no menu of its own.
      if (road.menu && (c.id == 1002 || c.id == 1007)) continue;
      SCOPED_TRACE(testing::Message() << road.what << ": control " << c.id << ", \"" << c.typed << "\" typed, \""
                                      << c.pasted << "\" pasted" << (c.memberView ? " in a member's view" : ""));
      view.Show(c.memberView ? ui::kDeclarant : ui::kFamilyUnit);
      std::fill(fields.Edit().begin(), fields.Edit().end(), std::uint8_t{0});
      std::memset(Field(kText), ' ', kNum - kText);
      std::memset(Field(kDate), ' ', 8);
      *Field(kFlag) = 255;
      if (!c.stored && c.id != 1005 && c.id != 1004) blocks::F64{c.at}.set(Field(0), c.storedAmount);
      auto* e = dlg.Edit(c.id);
      e->Bind(At(c.at, c.width));
      // The keyboard comes from the field before, as Tab brings it.
      dlg.Edit(c.id == 1001 ? 1006 : 1001)->setFocus(Qt::TabFocusReason);
      e->setFocus(Qt::TabFocusReason);
      QApplication::processEvents();
      ASSERT_TRUE(e->hasFocus());
      qxtest::Type(e, QString::fromUtf8(c.typed));
      QApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
      const int beeps = platform::BeepCount();
      const std::size_t said = messages.shown.size();
      dlg.notes.clear();
      road.paste(e);
      EXPECT_EQ(e->text().toStdString(), c.shown) << "what the field shows after the paste";
      if (c.message) {
        ASSERT_EQ(messages.shown.size(), said + 1) << "the message of the key typing refuses";
        EXPECT_EQ(messages.shown.back().code.toStdString(), c.message);
      } else {
        EXPECT_EQ(messages.shown.size(), said) << "a message for the paste";
        EXPECT_EQ(platform::BeepCount() - beeps, c.refused ? 1 : 0) << "beeps";
      }
      if (c.refused) {
        EXPECT_FALSE(dlg.Got(c.id, ui::kNotifyValueStored)) << "the dialog heard of a paste refused";
      }
      EXPECT_TRUE(e->hasFocus()) << "the keyboard left the field";
      Key(e, Qt::Key_Tab);
      if (c.stored) {
        EXPECT_EQ(Text(c.at, c.width), c.stored) << "stored once left";
      } else if (c.id == 1005) {
        EXPECT_EQ(blocks::I32{c.at}.get(fields.Bytes().data()), static_cast<std::int32_t>(c.amount)) << "stored once left";
      } else if (c.id == 1004) {
        EXPECT_EQ(Flag(), static_cast<std::uint8_t>(c.amount)) << "stored once left";
      } else {
        EXPECT_DOUBLE_EQ(blocks::F64{c.at}.get(fields.Bytes().data()), c.amount) << "stored once left";
      }
    }
  ui::AttachDeclaration(dlg, nullptr, true);
}

// Every edit that is not a typed key passes the rules of typing, on every road: a cut (Ctrl+X,
// Shift+Delete, Cortar in the field's own menu), a delete (Delete, Backspace, Borrar in the menu) and
// an undo (Ctrl+Z). In the declarant's view of a couple, where the fields take no typing, each is
// refused as a typed key is, with message 100R025, in every field kind: the field shows its value,
// and what it stores once Tab leaves it is what it held. In the family unit's view the menu's items
// are the field's keys: a date refuses Cortar as it refuses Ctrl+X, a yes/no refuses Borrar as it
// refuses Delete, a text's Cortar, Borrar and Deshacer change it as their keys do, and what they
// leave is stored.
TEST_F(Editors, ACutDeleteOrUndoOnEveryRoadPassesTheRulesOfTyping) {
  platform::SetLanguage('e');  // the field's menu in the program's words
  constexpr std::size_t kName = kText + 16, kWhole = kNum + 8;
  // Every field kind, each holding a value stored before the keyboard comes.
  struct Kind {
    int id;
    std::size_t at, width;
    const char* shown;  // its value as the field shows it
    bool menu;          // a menu of its own in a dialog (an amount has none)
  } const kinds[] = {
      {1001, kText, 5, "AB", true},         {1006, kName, 10, "GARCIA", true}, {1002, kNum, 8, "125", false},
      {1007, kWhole, 8, "8", false},        {1003, kDate, 8, "15/06/1970", true}, {1004, kFlag, 1, "SÍ", true},
      {1005, kCount, 4, "712", true},
  };
  const auto fill = [this] {
    std::fill(fields.Edit().begin(), fields.Edit().end(), std::uint8_t{0});
    std::memset(Field(kText), ' ', kNum - kText);
    std::memcpy(Field(kText), "AB", 2);
    std::memcpy(Field(kName), "GARCIA", 6);
    blocks::F64{kNum}.set(Field(0), 125);
    blocks::F64{kWhole}.set(Field(0), 8);
    std::memcpy(Field(kDate), "15061970", 8);
    *Field(kFlag) = 1;
    blocks::I32{kCount}.set(Field(0), 712);
  };
  // The keyboard comes to the field from the one before, as Tab brings it: its value selected.
  const auto arrive = [this](const Kind& k) {
    auto* e = dlg.Edit(k.id);
    e->Bind(At(k.at, k.width));
    dlg.Edit(k.id == 1001 ? 1006 : 1001)->setFocus(Qt::TabFocusReason);
    e->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    return e;
  };
  const auto blockNow = [this] { return std::vector<std::uint8_t>(fields.Bytes().begin(), fields.Bytes().end()); };
  const auto byKey = [this](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    return [this, key, modifiers](CEditEx* e) { Key(e, key, modifiers); };
  };
  const auto byMenu = [](const char* item) {
    return [item](CEditEx* e) { EXPECT_TRUE(ChooseInFieldMenu(e, QString::fromUtf8(item))) << "the field's menu offered no " << item; };
  };
  const struct Road {
    const char* what;
    std::function<void(CEditEx*)> edit;
    bool menu = false;
  } roads[] = {
      {"Ctrl+X", byKey(Qt::Key_X, Qt::ControlModifier)},
      {"Shift+Delete", byKey(Qt::Key_Delete, Qt::ShiftModifier)},
      {"Delete", byKey(Qt::Key_Delete)},
      {"Backspace", byKey(Qt::Key_Backspace)},
      {"Ctrl+Z", byKey(Qt::Key_Z, Qt::ControlModifier)},
      {"its menu's Cortar", byMenu("Cortar"), true},
      {"its menu's Borrar", byMenu("Borrar"), true},
  };
  qxtest::MemberView view(ui::kDeclarant, {1, 1, 1, 0, 0});
  ui::AttachDeclaration(dlg, &view.Model(), true);
  for (const Road& road : roads)
    for (const Kind& k : kinds) {
      if (road.menu && !k.menu) continue;
      SCOPED_TRACE(testing::Message() << road.what << " in the declarant's view: control " << k.id);
      fill();
      const std::vector<std::uint8_t> before = blockNow();
      auto* e = arrive(k);
      ASSERT_TRUE(e->hasFocus());
      ASSERT_EQ(e->text().toStdString(), k.shown);
      const std::size_t said = messages.shown.size();
      const int beeps = platform::BeepCount();
      road.edit(e);
      EXPECT_EQ(e->text().toStdString(), k.shown) << "what the field shows";
      EXPECT_EQ(messages.shown.size(), said + 1) << "the message typing gives there";
      if (messages.shown.size() > said) {
        EXPECT_EQ(messages.shown.back().code.toStdString(), "100R025");
      }
      EXPECT_GE(platform::BeepCount() - beeps, 1) << "beeps";
      EXPECT_TRUE(e->hasFocus()) << "the keyboard left the field";
      Key(e, Qt::Key_Tab);
      EXPECT_EQ(blockNow(), before) << "stored once left";
    }

  // The family unit's view takes typing: the menu's items go as the field's keys go.
  view.Show(ui::kFamilyUnit);
  struct Case {
    const char* what;
    int kind;  // index into kinds
    std::vector<Road> roads;
    const char* shown;
    const char* stored;  // the text's bytes, a date's, or the yes/no's byte as a figure
    int beeps;
  } const cases[] = {
      {"a date's cut", 4, {roads[0]}, "15/06/1970", "15061970", 1},
      {"a date's cut", 4, {roads[5]}, "15/06/1970", "15061970", 1},
      {"a yes/no's delete", 5, {roads[2]}, "SÍ", "1", 1},
      {"a yes/no's delete", 5, {roads[6]}, "SÍ", "1", 1},
      {"a text's cut", 0, {roads[5]}, "", "     ", 0},
      {"a text's delete", 0, {roads[6]}, "", "     ", 0},
      {"a text's cut undone", 0, {roads[0], {"its menu's Deshacer", byMenu("Deshacer"), true}}, "AB", "AB   ", 0},
      {"a text's cut undone", 0, {roads[0], roads[4]}, "AB", "AB   ", 0},
  };
  for (const Case& c : cases) {
    const Kind& k = kinds[c.kind];
    std::string how;
    for (const Road& r : c.roads) how += std::string(r.what) + "; ";
    SCOPED_TRACE(testing::Message() << c.what << " by " << how << "control " << k.id);
    fill();
    auto* e = arrive(k);
    ASSERT_TRUE(e->hasFocus());
    const std::size_t said = messages.shown.size();
    const int beeps = platform::BeepCount();
    for (const Road& r : c.roads) r.edit(e);
    EXPECT_EQ(e->text().toStdString(), c.shown) << "what the field shows";
    EXPECT_EQ(messages.shown.size(), said) << "a message";
    EXPECT_EQ(platform::BeepCount() - beeps, c.beeps) << "beeps";
    Key(e, Qt::Key_Tab);
    if (k.id == 1004) {
      EXPECT_EQ(std::to_string(Flag()), c.stored) << "stored once left";
    } else {
      EXPECT_EQ(Text(k.at, k.width), c.stored) << "stored once left";
    }
  }
  ui::AttachDeclaration(dlg, nullptr, true);
}

TEST_F(Editors, AmountTypedWithPointIsEditedWithCommaAndShownGrouped) {
  auto* e = Focus<CMoneda>(1002);
  SetNum(0);
  e->Bind(At(kNum, 8));
  EXPECT_EQ(e->EditWidth(), 16);
  qxtest::Type(e, "1234.5");
  EXPECT_EQ(e->text(), "1234,5");
  Key(e, Qt::Key_Tab);
  EXPECT_DOUBLE_EQ(Num(), 1234.5);
  EXPECT_EQ(e->text(), "1.234,50");
  Focus<CMoneda>(1002);
  EXPECT_EQ(e->text(), "1234,5");
}

// Under the users' own locale printf and strtod write and read a comma: the amount must not
// depend on it.
TEST_F(Editors, AmountTypedWithCommaUnderTheSpanishLocale) {
  qxtest::ScopedLocale spanish(qxtest::kSpanishLocale);
  if (!spanish.Active()) GTEST_SKIP() << qxtest::kSpanishLocale << " is not installed";
  const QLocale savedDefault;
  QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
  struct Case {
    const char* typed;
    double stored;
    const char* shown;
  } cases[] = {{"1234,5", 1234.5, "1.234,50"}, {"0,75", 0.75, "0,75"}, {"1234.5", 1234.5, "1.234,50"}};
  for (const Case& c : cases) {
    auto* e = Focus<CMoneda>(1002);
    SetNum(0);
    e->Bind(At(kNum, 8));
    e->setText("");
    qxtest::Type(e, c.typed);
    Key(e, Qt::Key_Tab);
    EXPECT_DOUBLE_EQ(Num(), c.stored) << c.typed;
    EXPECT_EQ(e->text(), c.shown) << c.typed;
    Focus<CMoneda>(1002);
    EXPECT_EQ(e->text(), QString::fromLatin1(c.typed).replace(u'.', u',')) << c.typed;
  }
  QLocale::setDefault(savedDefault);
}

// An amount left shows its whole value, every digit with its thousands points and both decimals,
// however long it is and however narrow the field is made.
TEST_F(Editors, AnAmountLeftShowsItsWholeValueAtAnyWidth) {
  auto* e = Focus<CMoneda>(1002);
  SetNum(0);
  e->Bind(At(kNum, 8));
  qxtest::Type(e, "123456789012,34");
  Key(e, Qt::Key_Tab);
  EXPECT_DOUBLE_EQ(Num(), 123456789012.34);
  ASSERT_EQ(e->text(), "123.456.789.012,34");
  const int laidOut = e->width();
  for (const int width : {laidOut, laidOut * 2, laidOut / 2, 60}) {
    SCOPED_TRACE(width);
    e->setFixedWidth(width);
    QApplication::processEvents();
    EXPECT_EQ(e->text(), "123.456.789.012,34");
    const int room = e->contentsRect().width() - 2 * e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e);
    EXPECT_LE(e->fontMetrics().horizontalAdvance(e->text()), room) << "the text is wider than the field";
  }
}

TEST_F(Editors, AmountRefusesDigitsBeyondTheFieldAndASecondComma) {
  auto* e = Focus<CMoneda>(1002);
  SetNum(0);
  e->Bind(At(kNum, 8));
  qxtest::Type(e, "1234567890123");  // 13 integer digits into 12
  EXPECT_EQ(e->text(), "123456789012");
  qxtest::Type(e, ",456,");
  EXPECT_EQ(e->text(), "123456789012,45");
  e->setCursorPosition(0);
  qxtest::Type(e, "9");
  EXPECT_EQ(e->text(), "123456789012,45");
}

TEST_F(Editors, AmountSignTogglesOnlyWhenNegativesAreAllowed) {
  auto* e = Focus<CMoneda>(1002);
  qxtest::Type(e, "125");
  const int beeps = platform::BeepCount();
  qxtest::Type(e, "-");
  EXPECT_EQ(e->text(), "125");
  EXPECT_EQ(platform::BeepCount(), beeps + 1);
  e->Box()->AdmitNega = 1;
  qxtest::Type(e, "-");
  EXPECT_EQ(e->text(), "-125");
  qxtest::Type(e, "-");
  EXPECT_EQ(e->text(), "125");
}

TEST_F(Editors, AmountEditingFormats) {
  struct Case {
    int id;
    double value;
    const char* edited;
  } cases[] = {{1002, 7.10, "7,1"}, {1002, 7.00, "7"}, {1002, 0.0, ""}, {1007, 15.7, "16"}};
  for (const Case& c : cases) {
    SetNum(c.value);
    auto* e = dlg.Item<CDoubleEdit>(c.id);
    e->Bind(At(kNum, 8));
    e->LoadFromData(0);
    EXPECT_EQ(e->text(), c.edited) << c.value;
  }
  auto* e = Focus<CMoneda>(1002);
  SetNum(99);
  e->Bind(At(kNum, 8));
  e->setText("");
  e->SetModifiedEx(true);
  Key(e, Qt::Key_Tab);
  EXPECT_EQ(Num(), 0.0);
}

TEST_F(Editors, AmountWithOccurrencesUsesTheShownMembersDouble) {
  qxtest::MemberView view(ui::kSpouse, {1, 1, 1, 0, 0});
  ui::AttachDeclaration(dlg, &view.Model(), true);
  CBoxField box;
  box.StrValidac = "R12*5.2";
  box.textFieldFlag = 1;
  box.ApplyFormatSpec();
  CMoneda e(&box, &dlg);
  for (int i = 0; i < 5; ++i) blocks::F64{kNum + 8 * static_cast<std::size_t>(i)}.set(Field(0), i + 1);
  e.Bind(At(kNum, 8));
  e.LoadFromData(0);
  EXPECT_EQ(e.text(), "3");
  e.setText("44,5");
  e.StoreToData();
  EXPECT_DOUBLE_EQ(Num(2), 44.5);
  EXPECT_DOUBLE_EQ(Num(1), 2.0);
}

TEST_F(Editors, DateTypedDigitByDigitJumpsOverSlashes) {
  auto* e = DateAt("        ");
  qxtest::Type(e, "311");
  EXPECT_EQ(e->cursorPosition(), 4);  // after the month's first digit, the "/" skipped
  qxtest::Type(e, "22003");
  EXPECT_EQ(e->text(), "31/12/2003");
  EXPECT_EQ(Text(kDate, 8), "31122003");
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Editors, DateRefusesDay32AndKeepsTheCaret) {
  auto* e = DateAt("        ");
  qxtest::Type(e, "32");
  EXPECT_EQ(messages.Codes(), std::vector<QString>{"WIN009"});
  EXPECT_EQ(messages.shown[0].icon, platform::kIconHand);
  EXPECT_EQ(e->cursorPosition(), 2);
  EXPECT_EQ(QApplication::focusWidget(), e);
}

TEST_F(Editors, DateTwoDigitYearsAreCompletedOnTab) {
  struct Case {
    const char* typed;
    const char* stored;
  } cases[] = {{"010305", "01032005"}, {"010398", "01031998"}, {"010310", "01031910"}};
  for (const Case& c : cases) {
    auto* e = DateAt("        ");
    qxtest::Type(e, c.typed);
    Key(e, Qt::Key_Tab);
    EXPECT_EQ(Text(kDate, 8), c.stored) << c.typed;
    EXPECT_NE(QApplication::focusWidget(), e) << c.typed;  // Tab in the year leaves the date
  }
}

TEST_F(Editors, DateDigitOnAFullYearPositionIsInsertedWhenTheLastIsBlank) {
  auto* e = DateAt("010320  ", 6);
  qxtest::Type(e, "1");
  EXPECT_EQ(e->text(), "01/03/120 ");
}

TEST_F(Editors, EmptyDateIsLeftWithTabWithoutMessage) {
  auto* e = DateAt("        ");
  Key(e, Qt::Key_Tab);
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(QApplication::focusWidget(), dlg.GetDlgItem(1004));
}

// The yes/no byte is the same in every language; the box shows and takes the answer in the
// user's words, typed by its first letter or whole ("NON" in Gallego, "SI" for "SÍ"), key by key or
// pasted, without a reason for a key that goes on spelling the answer shown. A key that is no
// answer is refused and a paste holding one leaves the box as it was.
TEST_F(Editors, YesNoByteInTheUsersWords) {
  struct Case {
    char language;
    const char* typed;  // key by key, or pasted
    const char* shown;
    std::uint8_t stored;
  };
  const Case cases[] = {
      {'g', "n", "NON", 0},   {'g', "non", "NON", 0}, {'g', "S", "SI", 1},    {'g', "si", "SI", 1},
      {'e', "n", "NO", 0},    {'e', "NO", "NO", 0},   {'e', "sí", "SÍ", 1},   {'e', "SI", "SÍ", 1},
      {'c', "no", "NO", 0},   {'v', "sí", "SÍ", 1},   {'g', " ", " ", 255},   {'g', "nonsi", "SI", 1},
  };
  for (const bool paste : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.language << ", \"" << c.typed << (paste ? "\" pasted" : "\" typed"));
      platform::SetLanguage(c.language);
      auto* e = Focus<CYesNoEdit>(1004);
      *Field(kFlag) = 7;
      e->Bind(At(kFlag, 1));
      e->LoadFromData(0);
      EXPECT_EQ(e->text(), "");
      const int beeps = platform::BeepCount();
      if (paste) {
        QApplication::clipboard()->setText(QString::fromUtf8(c.typed));
        e->Paste();
      } else {
        qxtest::Type(e, QString::fromUtf8(c.typed));
      }
      EXPECT_EQ(e->text(), QString::fromUtf8(c.shown));
      EXPECT_EQ(Flag(), c.stored);
      EXPECT_EQ(platform::BeepCount(), beeps) << "a reason said for a key that answers";
      EXPECT_TRUE(dlg.Got(1004, ui::kNotifyValueStored));
      // Stored again on leaving, the byte is the answer shown.
      e->StoreToData();
      EXPECT_EQ(Flag(), c.stored);
      // The words of the box read back in its language.
      e->LoadFromData(0);
      EXPECT_EQ(e->text(), QString::fromUtf8(c.shown));
    }
  platform::SetLanguage('g');
  auto* e = Focus<CYesNoEdit>(1004);
  qxtest::Type(e, "S");
  const int beeps = platform::BeepCount();
  qxtest::Type(e, "x");
  Key(e, Qt::Key_Delete);
  EXPECT_EQ(platform::BeepCount(), beeps + 2);
  EXPECT_EQ(Flag(), 1);
  // A paste with a character that is no answer changes nothing, the answer it began with included.
  QApplication::clipboard()->setText(QStringLiteral("NX"));
  e->Paste();
  EXPECT_EQ(platform::BeepCount(), beeps + 3);
  EXPECT_EQ(e->text(), "SI");
  EXPECT_EQ(Flag(), 1);
  platform::SetLanguage('e');
}

TEST_F(Editors, CountBackspaceTakesTheLastCharacter) {
  auto* e = Focus<CCountEdit>(1005);
  qxtest::Type(e, "123");
  e->setCursorPosition(1);
  Key(e, Qt::Key_Backspace);
  EXPECT_EQ(e->text(), "12");
  qxtest::Type(e, ".a");
  EXPECT_EQ(e->text(), "12");
}

TEST_F(Editors, NameEditRefusesDigits) {
  auto* e = Focus<CAlfaEdit>(1006);
  qxtest::Type(e, "o'neil 2");
  EXPECT_EQ(e->text(), "O'NEIL ");
}

TEST_F(Editors, ShiftTabAndEnterMoveBetweenFields) {
  auto* e = Focus<CMoneda>(1002);
  Key(e, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), dlg.GetDlgItem(1001));
  Key(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), dlg.GetDlgItem(1002));
}

// A field reached with Tab or Shift+Tab has its value selected: what is typed replaces it. Each key
// goes to the widget that has the focus when it comes, as the window system delivers it.
TEST_F(Editors, AFieldReachedWithTabTakesTheTypedValueInPlaceOfItsOwn) {
  const auto press = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), k, m);
    QApplication::processEvents();
  };
  const auto type = [&](const char* digits) {
    for (const char* c = digits; *c; ++c) press(static_cast<Qt::Key>(Qt::Key_0 + (*c - '0')));
  };
  auto* amount = dlg.Item<CMoneda>(1002);
  SetNum(100);
  amount->Bind(At(kNum, 8));
  amount->LoadFromData(0);
  Focus<CEditEx>(1001);
  press(Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), amount);
  type("50");
  press(Qt::Key_Tab);
  EXPECT_DOUBLE_EQ(Num(), 50);
  ASSERT_NE(QApplication::focusWidget(), amount);
  press(Qt::Key_Backtab, Qt::ShiftModifier);
  ASSERT_EQ(QApplication::focusWidget(), amount);
  type("75");
  press(Qt::Key_Tab);
  EXPECT_DOUBLE_EQ(Num(), 75);
}

// What typing replaces in a field reached with Tab or Enter is its whole value, also when the
// dialog changes that value as the field before is left or once the focus has come (a share set to
// 100 when its row's holder is left), or puts the caret at its end.
TEST_F(Editors, AValueTheDialogSetsAsTheFocusArrivesIsWhatTypingReplaces) {
  auto* amount = dlg.Item<CMoneda>(1002);
  amount->Bind(At(kNum, 8));
  const auto set100 = [this, amount] {
    SetNum(100);
    amount->LoadFromData(1);
  };
  struct Case {
    const char* what;
    double before;  // the amount's value as the field before is focused
    int on;         // the notification the dialog acts on: from the field before or the amount
    int code;
    bool posted;    // the dialog acts once the events waiting are handled
    bool caretToEnd;
  } const cases[] = {
      {"set as the field before is left", 0, 1001, ui::kEnKillFocus, false, false},
      {"set once the focus has come", 0, 1002, ui::kEnSetFocus, true, false},
      {"the caret put at its end", 100, 1002, ui::kEnSetFocus, true, true},
  };
  for (const Case& c : cases) {
    for (Qt::Key road : {Qt::Key_Tab, Qt::Key_Return}) {
      SCOPED_TRACE(testing::Message() << c.what << (road == Qt::Key_Tab ? ", Tab" : ", Enter"));
      dlg.react = nullptr;
      SetNum(c.before);
      amount->LoadFromData(1);
      Focus<CEditEx>(1001);
      const auto act = [&, c] {
        if (c.caretToEnd) amount->setCursorPosition(static_cast<int>(amount->text().size()));
        else set100();
      };
      dlg.react = [&, c, act](int id, int code) {
        if (id != c.on || code != c.code) return;
        dlg.react = nullptr;
        if (c.posted) QTimer::singleShot(0, &dlg, act);
        else act();
      };
      QTest::keyClick(QApplication::focusWidget(), road);
      QApplication::processEvents();
      ASSERT_EQ(QApplication::focusWidget(), amount);
      EXPECT_TRUE(dlg.react == nullptr) << "the dialog acted";
      for (Qt::Key k : {Qt::Key_5, Qt::Key_0, Qt::Key_Tab}) {
        QTest::keyClick(QApplication::focusWidget(), k);
        QApplication::processEvents();
      }
      EXPECT_DOUBLE_EQ(Num(), 50);
    }
  }
  dlg.react = nullptr;
}

TEST_F(Editors, F1OpensTheFieldsHelpTopic) {
  int topic = 0;
  platform::SetHelpHook([&](int t) { topic = t; });
  auto* e = Focus<CMoneda>(1002);
  e->Box()->NumeroDeCo = 3;
  Key(e, Qt::Key_F1);
  EXPECT_EQ(topic, 3);
  e->Box()->NumeroDeCo = 1200;  // beyond the help's numbers: the contents
  Key(e, Qt::Key_F1);
  EXPECT_EQ(topic, 1);
  platform::SetHelpHook({});
}

// A click on a line of a lookup list takes the line: the list closes, the field shows it and its
// code is written, and the next click reaches the button it aims at. A double click on a line takes it too: its
// second click, which comes into the window the closed list lay over, does not press the button
// that lies under the line.
TEST(LookupList, AClickedLineIsTakenAndADoubleClicksSecondClickPressesNothingBeneath) {
  ui::SetMessageSource(qxtest::AuthoredMessages());
  QDialog host;
  host.resize(400, 400);
  doc::WorkingCopy region("region", 32);
  auto* box = new CListaEdit(30, &qxtest::LocalDatabase::Get(), &host);
  box->SetLookupTable("COMAUTOE.TAB");
  ui::LookupLink link{.target = doc::BindBytes(region, 0, 2)};
  box->Bind(doc::BindBytes(region, 2, 30));
  box->HandOver(&link);
  box->SetupControl();
  box->setGeometry(10, 10, 240, 22);
  auto* beneath = new QPushButton(QStringLiteral("Beneath"), &host);
  int pressed = 0;
  QObject::connect(beneath, &QPushButton::clicked, [&pressed] { ++pressed; });
  ASSERT_TRUE(qxtest::ShowActive(&host));
  QWindow* hostWindow = host.windowHandle();
  // Into `window` at the global point `at`, at the time `ms`, as the window system sends it.
  const auto click = [](QWindow* window, QPoint at, int ms) {
    const QPointF local = window->mapFromGlobal(at);
    qt_handleMouseEvent(window, local, at, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress, {}, ms);
    qt_handleMouseEvent(window, local, at, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease, {}, ms + 40);
    QApplication::processEvents();
  };
  for (bool twice : {false, true}) {
    SCOPED_TRACE(twice ? "a double click" : "a click");
    std::fill(region.Edit().begin(), region.Edit().end(), std::uint8_t{' '});
    box->LoadFromData(1);
    int t = QTest::lastMouseTimestamp + 10000;
    click(hostWindow, box->Button()->mapToGlobal(box->Button()->rect().center()), t);
    ASSERT_TRUE(box->ListOpen());
    QListWidget* list = box->List();
    const QList<QListWidgetItem*> lines = list->findItems(QStringLiteral("CATALUÑA"), Qt::MatchExactly);
    ASSERT_EQ(lines.size(), 1);
    list->scrollToItem(lines[0]);
    const QPoint at = list->viewport()->mapToGlobal(list->visualItemRect(lines[0]).center());
    beneath->move(host.mapFromGlobal(at) - beneath->rect().center());
    t += 2000;
    click(list->window()->windowHandle(), at, t);
    EXPECT_FALSE(box->ListOpen());
    if (twice) click(hostWindow, at, t + 150);
    EXPECT_EQ(pressed, 0) << "the button under the line";
    EXPECT_EQ(box->text().trimmed(), QStringLiteral("CATALUÑA"));
    EXPECT_EQ(std::string(region.Bytes().begin(), region.Bytes().begin() + 2), "09");
    // The next click, well after, reaches the button.
    click(hostWindow, at, t + 3000);
    EXPECT_EQ(pressed, 1) << "the next click";
    pressed = 0;
  }
  QTest::lastMouseTimestamp += 20000;
}

// A look-up field's text read in another language's words: a row's name in any language, with or
// without its accents, cedilla or tilde, or another way of writing it, is the same row's name in the
// language asked for; a code, a cut too short to name a row and a name of no row are their own.
TEST(LookupList, ARowsNameInAnyLanguageIsTheSameRowInEveryOther) {
  db::CAdoConnection& local = qxtest::LocalDatabase::Get();
  const struct Case {
    const char* table;
    const char* text;
    std::size_t width;
    char letter;
    const char* expected;  // nullptr: the text is its own
  } cases[] = {
      {"MESES__E.TAB", "MARÇ", 10, 'e', "MARZO"},          {"MESES__E.TAB", "Marc", 10, 'e', "MARZO"},
      {"MESES__E.TAB", "MARZO", 10, 'c', "MARÇ"},          {"MESES__E.TAB", "XANEIRO", 10, 'v', "GENER"},
      {"MESES__E.TAB", "SETIEMBRE", 10, 'e', "SEPTIEMBRE"}, {"MESES__E.TAB", "XUNO", 10, 'e', "JUNIO"},
      {"MESES__E.TAB", "AGOSTO", 10, 'g', nullptr},        {"MESES__E.TAB", "03", 10, 'e', nullptr},
      {"MESES__E.TAB", "MURCIA", 10, 'e', nullptr},         {"COMAUTOE.TAB", "CATALUNYA", 30, 'e', "CATALUÑA"},
      {"COMAUTOE.TAB", "RÉGIMEN FORAL O EXTRANJERO", 30, 'c', "RÈGIM FORAL O ESTRANGER"},
      {"COMAUTOE.TAB", "EUSKADI", 30, 'e', "RÉGIMEN FORAL O EXTRANJERO"},
      {"COMAUTOE.TAB", "09", 30, 'c', nullptr},             {"COMAUTOE.TAB", "12", 2, 'c', nullptr},
      {"VINCESPE.TAB", "D", 1, 'c', nullptr},               {"VINCESPE.TAB", "O", 1, 'e', nullptr},
      {"PROVINCE.TAB", "MELILLA", 14, 'e', nullptr},        {"MESES__E.TAB", "Marzo", 10, 'e', nullptr},
      {"MESES__E.TAB", "MARC", 10, 'c', nullptr},          {"PROVINCE.TAB", "Alava", 14, 'e', nullptr},
      {"MUNICIPE.TAB", "MADRID", 34, 'e', nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.table) + " " + c.text + " in " + c.letter);
    const std::optional<std::string> read = ui::LookupTextIn(&local, c.table, c.text, c.width, c.letter);
    if (c.expected) {
      EXPECT_EQ(read, std::optional<std::string>(c.expected));
    } else {
      EXPECT_EQ(read, std::nullopt);
    }
  }
}

// The calculator that F5 opens hands its result to the field only as the field would take it
// typed: a negative figure where no sign is taken, more digits or more decimals than the field
// holds are told, and the field keeps its value; a figure it takes is stored.
TEST_F(Editors, TheCalculatorsResultGoesInOnlyAsTheFieldWouldTakeItTyped) {
  ui::controls::MemoryProfileStore profile;
  ui::controls::SetActiveProfile(&profile);
  // The program's calculator, run as the program runs it.
  CEditEx::SetCalculatorHook([](QWidget* parent, bool numeric) -> std::optional<QString> {
    CCalculadoraDlg calculator(parent);
    calculator.SetResultUsable(numeric ? 1 : 0);
    if (calculator.DoModal() != CCalculadoraDlg::kIdOk) return std::nullopt;
    return calculator.GetDisplayText();
  });
  struct Case {
    const char* what;
    int id;
    const char* keys;  // typed into the calculator
    const char* refusal;
    double stored;     // what the field holds afterwards (it held 7 before)
  };
  const Case cases[] = {
      {"a negative amount where no sign is taken", 1002, "0-5=", "WIN1141", 7},
      {"an amount with decimals", 1002, "1000+234,5=", nullptr, 1234.5},
      {"a figure with decimals where whole euros go", 1007, "5/2=", "WIN1142", 7},
      {"a whole figure where whole euros go", 1007, "5*2=", nullptr, 10},
      {"more digits than a count holds", 1005, "123456=", "100R147", 7},
      {"a negative count", 1005, "0-3=", "WIN1141", 7},
      {"a count with decimals", 1005, "7/2=", "WIN1142", 7},
      {"a count", 1005, "12*3=", nullptr, 36},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    messages.shown.clear();
    const bool count = c.id == 1005;
    auto* e = Focus<CEditEx>(c.id);
    if (count) {
      blocks::I32{kCount}.set(Field(0), 7);
      e->Bind(At(kCount, 4));
    } else {
      SetNum(7);
      e->Bind(At(kNum, 8));
    }
    e->LoadFromData(0);
    qxtest::ModalDriver drive;
    drive.Expect<CCalculadoraDlg>("the calculator", [&c](CCalculadoraDlg& calculator) {
      EXPECT_TRUE(qxtest::TypeAtFocus(QString::fromLatin1(c.keys)));
      QAbstractButton* copy = calculator.Button(CCalculadoraDlg::IDC_COPY_RESULT);
      ASSERT_TRUE(copy && copy->isVisible() && copy->isEnabled()) << "the result is offered";
      QTest::mouseClick(copy, Qt::LeftButton);
    });
    EXPECT_TRUE(qxtest::TypeAtFocus({qxtest::FocusTypist::Plain(Qt::Key_F5)}));
    ASSERT_TRUE(drive.RunUntilDone()) << drive.Next();
    if (c.refusal) {
      ASSERT_EQ(messages.Codes(), std::vector<QString>{QString::fromLatin1(c.refusal)});
      EXPECT_FALSE(messages.shown[0].text.isEmpty()) << "the message says why";
      EXPECT_EQ(ui::typed::ParseAmountText(e->text()), 7) << "the field keeps its value: " << e->text().toStdString();
    } else {
      EXPECT_TRUE(messages.shown.empty());
    }
    Key(e, Qt::Key_Tab);
    if (count) EXPECT_EQ(blocks::I32{kCount}.get(fields.Bytes().data()), static_cast<std::int32_t>(c.stored));
    else EXPECT_DOUBLE_EQ(Num(), c.stored);
  }
  CEditEx::SetCalculatorHook({});
  ui::controls::SetActiveProfile(nullptr);
}

TEST_F(Editors, EscapeInAFieldCancelsTheDialog) {
  auto* e = Focus<CMoneda>(1002);
  Key(e, Qt::Key_Escape);
  EXPECT_EQ(dlg.result(), ui::IDCANCEL);
  EXPECT_FALSE(dlg.isVisible());
}

// An edit whose dialog is running is not deleted under it when the page replaces the edit
// meanwhile: it goes once the dialog is done.
TEST(EditorLifetime, AnEditReplacedWhileItsDialogRunsGoesOnceTheDialogIsDone) {
  QPointer<CEditEx> edit = new CEditEx(5);
  {
    const CEditEx::DialogRunning running(*edit);
    edit->deleteLater();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(edit.isNull()) << "deleted while its dialog runs";
  }
  QCoreApplication::sendPostedEvents();
  EXPECT_TRUE(edit.isNull()) << "kept after its dialog was done";
  // Not replaced: the edit stays.
  CEditEx kept(5);
  { const CEditEx::DialogRunning running(kept); }
  QCoreApplication::sendPostedEvents();
}

}  // namespace
