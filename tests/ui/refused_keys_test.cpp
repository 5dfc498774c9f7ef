// A key a field refuses is heard and read: every kind of field, typed key by key as a person types,
// beeps once for each key it does not take and puts a line on the main window's status bar (the
// line that stays in view under a dialog) saying why, and keeps what it held. And a value a
// window's rules refuse as it is left keeps the keyboard in its field as the rules answer, whatever
// road they tell the user by, while a value they only tidy or let pass lets it move on.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QScopeGuard>
#include <QStatusBar>

#include <cstring>
#include <deque>
#include <functional>

#include <string>
#include <vector>

#include "blocks/field.h"
#include "data/doc/field_ref.h"
#include "platform/icons.h"
#include "platform/sound.h"
#include "platform/strings.h"
#include "support/focus_typist.h"
#include "support/ui_helpers.h"
#include "ui/date_edit.h"
#include "ui/double_edit.h"
#include "ui/edit_ex.h"
#include "ui/edit_host.h"
#include "ui/held_text.h"
#include "ui/message_source.h"
#include "ui/messages.h"
#include "ui/session.h"
#include "ui/controls/calculator_dlg.h"
#include "ui/list_type_ahead.h"
#include "ui/template_dlg.h"

using ui::Ctl;

namespace {

enum : int {
  kText = 1101, kPostal, kName, kLongName, kCode, kMoney, kWhole, kDate, kCount, kYesNo, kMark, kHeld, kLocked,
  kChoices, kLines, kCalculator
};

constexpr ui::ControlDef kFields[] = {
    {.id = kText, .kind = Ctl::Edit, .row = 0, .col = 0, .width = 5},
    {.id = kPostal, .kind = Ctl::Edit, .row = 1, .col = 0, .width = 5},
    {.id = kName, .kind = Ctl::Alfa, .row = 2, .col = 0, .width = 10},
    {.id = kLongName, .kind = Ctl::Alfa, .row = 3, .col = 0, .width = 15},
    {.id = kCode, .kind = Ctl::ANum, .row = 4, .col = 0, .width = 4},
    {.id = kMoney, .kind = Ctl::Money, .row = 5, .col = 0, .width = 5, .decimals = 2},
    {.id = kWhole, .kind = Ctl::Double, .row = 6, .col = 0, .width = 6, .decimals = 0},
    {.id = kDate, .kind = Ctl::Date, .row = 7, .col = 0, .width = 8},
    {.id = kCount, .kind = Ctl::Count, .row = 8, .col = 0, .width = 3},
    {.id = kYesNo, .kind = Ctl::YesNo, .row = 9, .col = 0},
    {.id = kMark, .kind = Ctl::Box, .row = 10, .col = 0},
    {.id = kLocked, .kind = Ctl::Edit, .row = 11, .col = 0, .width = 5},
    {.id = 1, .kind = Ctl::Ok, .text = "&Aceptar", .row = 12, .col = 0},
    {.id = 2, .kind = Ctl::Cancel, .text = "&Cancelar", .row = 12, .col = 1},
};
constexpr ui::DialogTemplate kFieldsDlg{.id = 9002, .caption = "Campos", .controls = kFields};

using Keys = std::vector<qxtest::FocusTypist::Key>;
Keys Ctrl(Qt::Key key) { return {qxtest::FocusTypist::Plain(key, Qt::ControlModifier)}; }

struct Case {
  int field;
  const char* typed;    // as a person types it, accents and all; null: `keys`
  int refused;          // keys the field does not take
  const char* held;     // what the field shows afterwards; null where its mask shows more
  const char* mention;  // what the line names (the width, the key), when it must
  Keys keys = {};
};

// What a field shows: a line's text, a list's current line.
QString Shown(QWidget* field) {
  if (auto* line = qobject_cast<QLineEdit*>(field)) return line->text();
  if (auto* combo = qobject_cast<QComboBox*>(field)) return combo->currentText();
  if (auto* list = qobject_cast<QListWidget*>(field)) return list->currentItem() ? list->currentItem()->text() : QString();
  return {};
}

class RefusedKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    main.setStatusBar(new QStatusBar);
    main.show();
    before = ui::CurrentSession().mainWindow;
    ui::CurrentSession().mainWindow = &main;
    dlg.EnsureCreated();
    dlg.Edit(kPostal)->SetTakesPostalCode(true);
    // A plain line edit (a name field, an editable list's), held to what it can keep.
    auto* held = new QLineEdit(&dlg);
    ui::SetControlId(held, kHeld);
    held->setMaxLength(4);
    ui::HoldOnly(held, [](char32_t c) { return c != U'\''; });
    dlg.Edit(kDate)->Bind(doc::BindBytes(fields, 0, 8));
    // A field the user cannot change.
    dlg.Edit(kLocked)->setReadOnly(true);
    // Plain lists, which name their lines as the look-up boxes do.
    const QStringList lines{QStringLiteral("ANDALUCÍA"), QStringLiteral("CASTILLA-LA MANCHA"), QStringLiteral("CASTILLA Y LEÓN")};
    auto* choices = new QComboBox(&dlg);
    choices->addItems(lines);
    ui::SetControlId(choices, kChoices);
    auto* list = new QListWidget(&dlg);
    list->addItems(lines);
    ui::SetControlId(list, kLines);
    // The calculator's display, typed into as its keys.
    ui::SetControlId(new CCalculatorDisplayEdit(&dlg), kCalculator);
    ASSERT_TRUE(qxtest::ShowActive(&dlg));
  }
  void TearDown() override { ui::CurrentSession().mainWindow = before; }

  doc::WorkingCopy fields{"dates", 8};
  QMainWindow main;
  ui::ListTypeAhead typeAhead;
  QWidget* before = nullptr;
  CTemplateDlg dlg{kFieldsDlg};
};

// Every kind of field, with a key it cannot take: a letter past its width, a sign a name does not
// hold, a letter in a figure, a minus, a digit past the decimals, a letter in a date or a count,
// an answer a yes or a mark does not know, an apostrophe in a field that holds none.
TEST_F(RefusedKeys, EveryKeyAFieldRefusesIsBeepedAndSaidOnTheStatusBar) {
  const Case cases[] = {
      {kText, "ABCDEFG", 2, "ABCDE", "5"},
      {kText, "A*", 1, "A", "*"},
      {kPostal, "28A01", 1, "2801", "A"},
      {kName, "ANA1", 1, "ANA", "1"},
      {kLongName, "LÓPEZ RIVAS, UXÍA", 2, "LOPEZ RIVAS, UX", "15"},
      {kCode, "12A", 1, "12", "A"},
      {kMoney, "12X", 1, "12", "X"},
      {kMoney, "-7", 1, "7", nullptr},
      {kMoney, "123456", 1, "12345", "5"},
      {kMoney, "1,234", 1, "1,23", "2"},
      {kWhole, "8,5", 1, "85", nullptr},
      {kDate, "1X", 1, nullptr, "X"},
      {kCount, "7Z", 1, "7", "Z"},
      {kYesNo, "Q", 1, nullptr, "Q"},
      {kMark, "Q", 1, nullptr, "Q"},
      {kHeld, "O'K", 1, "OK", "'"},
      {kHeld, "ABCDE", 1, "ABCD", "4"},
      // A field the user cannot change: the clipboard's keys and Delete.
      {kLocked, nullptr, 1, "", nullptr, Ctrl(Qt::Key_V)},
      {kLocked, nullptr, 1, "", nullptr, Ctrl(Qt::Key_X)},
      {kLocked, nullptr, 1, "", nullptr, {qxtest::FocusTypist::Plain(Qt::Key_Delete)}},
      // A plain list names a line by a word's beginning, as the look-up boxes do; a name that
      // begins no word is refused, and so is what is typed on from it.
      {kChoices, "MANCHA", 0, "CASTILLA-LA MANCHA", nullptr},
      {kChoices, "ZQ", 2, "ANDALUCÍA", "ZQ"},
      {kLines, "LEÓN", 0, "CASTILLA Y LEÓN", nullptr},
      {kLines, "LZ", 1, "CASTILLA-LA MANCHA", "LZ"},
      // The calculator's display takes its keys only.
      {kCalculator, "7A", 1, nullptr, "A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "control " << c.field << ", \"" << (c.typed ? c.typed : "(keys)") << "\" typed");
    QWidget* field = dlg.GetDlgItem(c.field);
    ASSERT_NE(field, nullptr);
    // Come from elsewhere: what each case types is a name of its own.
    QWidget* elsewhere = dlg.GetDlgItem(c.field == kText ? kPostal : kText);
    elsewhere->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(qxtest::WaitUntil([&] { return elsewhere->hasFocus(); }));
    field->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(qxtest::WaitUntil([&] { return field->hasFocus(); }));
    if (auto* line = qobject_cast<QLineEdit*>(field)) {
      line->selectAll();
      line->del();
    }
    if (auto* combo = qobject_cast<QComboBox*>(field)) combo->setCurrentIndex(0);
    if (auto* list = qobject_cast<QListWidget*>(field)) list->setCurrentRow(0);
    main.statusBar()->clearMessage();
    const int beeps = platform::BeepCount();
    EXPECT_TRUE(c.typed ? qxtest::TypeAtFocus(QString::fromUtf8(c.typed)) : qxtest::TypeAtFocus(c.keys));
    const QString line = main.statusBar()->currentMessage();
    EXPECT_EQ(platform::BeepCount() - beeps, c.refused) << "beeps";
    if (c.refused > 0) {
      EXPECT_FALSE(line.trimmed().isEmpty()) << "nothing on the status bar; the field shows \"" << Shown(field).toStdString() << "\"";
    } else {
      EXPECT_TRUE(line.isEmpty()) << "the status bar says \"" << line.toStdString() << "\"";
    }
    if (c.mention) {
      EXPECT_TRUE(line.contains(QString::fromUtf8(c.mention))) << "the status bar says \"" << line.toStdString() << "\"";
    }
    if (c.held) {
      EXPECT_EQ(Shown(field).toStdString(), c.held) << "what the field holds";
    }
  }
}

// The reason names what was typed in quotes once, in every language: a text that quotes its own
// %1 (a plain list's "no line begins with") gets the bare name, one that does not gets it quoted.
TEST_F(RefusedKeys, TheReasonQuotesWhatWasTypedOnceInEveryLanguage) {
  struct Quoting {
    int field;
    const char* typed;
    const char* quoted;  // what the line shows of it, quotes and all
  };
  const Quoting cases[] = {
      {kLines, "ZQ", "\u00ABZQ\u00BB"},   {kChoices, "ZQ", "\u00ABZQ\u00BB"}, {kCode, "12A", "\u00ABA\u00BB"},
      {kMoney, "12X", "\u00ABX\u00BB"}, {kDate, "1X", "\u00ABX\u00BB"},     {kCount, "7Z", "\u00ABZ\u00BB"},
  };
  const auto restore = qScopeGuard([] { platform::SetLanguage('e'); });
  for (const char language : {'e', 'c', 'g', 'v'}) {
    platform::SetLanguage(language);
    for (const Quoting& c : cases) {
      SCOPED_TRACE(testing::Message() << "language " << language << ", control " << c.field << ", \"" << c.typed << "\" typed");
      QWidget* field = dlg.GetDlgItem(c.field);
      ASSERT_NE(field, nullptr);
      QWidget* elsewhere = dlg.GetDlgItem(c.field == kText ? kPostal : kText);
      elsewhere->setFocus(Qt::TabFocusReason);
      ASSERT_TRUE(qxtest::WaitUntil([&] { return elsewhere->hasFocus(); }));
      field->setFocus(Qt::TabFocusReason);
      ASSERT_TRUE(qxtest::WaitUntil([&] { return field->hasFocus(); }));
      if (auto* line = qobject_cast<QLineEdit*>(field)) {
        line->selectAll();
        line->del();
      }
      if (auto* combo = qobject_cast<QComboBox*>(field)) combo->setCurrentIndex(0);
      if (auto* list = qobject_cast<QListWidget*>(field)) list->setCurrentRow(0);
      main.statusBar()->clearMessage();
      EXPECT_TRUE(qxtest::TypeAtFocus(QString::fromUtf8(c.typed)));
      const QString line = main.statusBar()->currentMessage();
      const QString quoted = QString::fromUtf8(c.quoted);
      EXPECT_EQ(line.count(quoted), 1) << "the status bar says \"" << line.toStdString() << "\"";
      for (const char* doubled : {"\u00AB\u00AB", "\u00BB\u00BB", "\"\u00AB", "\u00BB\""})
        EXPECT_FALSE(line.contains(QString::fromUtf8(doubled))) << "the status bar says \"" << line.toStdString() << "\"";
    }
  }
}

// ---------------------------------------------------------------- leaving a field

enum : int { kFirst = 1201, kSecond };
constexpr ui::ControlDef kTwoFields[] = {
    {.id = kFirst, .kind = Ctl::Edit, .row = 0, .col = 0, .width = 9},
    {.id = kSecond, .kind = Ctl::Edit, .row = 1, .col = 0, .width = 9},
    {.id = 1, .kind = Ctl::Ok, .text = "&Aceptar", .row = 2, .col = 0},
    {.id = 2, .kind = Ctl::Cancel, .text = "&Cancelar", .row = 2, .col = 1},
};
constexpr ui::DialogTemplate kTwoFieldsDlg{.id = 9003, .caption = "Dos campos", .controls = kTwoFields};

// A window whose rule runs as its first field is left.
class RuledDlg : public CTemplateDlg {
 public:
  RuledDlg() : CTemplateDlg(kTwoFieldsDlg) {}
  int OnEditKillFocus(int id) override {
    if (id == kFirst && rule) rule();
    return 0;
  }
  std::function<void()> rule;
};

class LeavingAField : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::SetMessageSource(qxtest::AuthoredMessages());
    dlg.EnsureCreated();
    dlg.Edit(kFirst)->Bind(doc::BindBytes(fields, 0, 9));
    dlg.Edit(kSecond)->Bind(doc::BindBytes(fields, 9, 9));
    ASSERT_TRUE(qxtest::ShowActive(&dlg));
  }
  // The rule's own change of the first field's value, shown as the window shows it.
  void Store(const char* nine) {
    std::memcpy(fields.Edit().data(), nine, 9);
    dlg.Edit(kFirst)->LoadFromData(1);
  }
  // Without its padding.
  std::string First() const {
    std::string t(blocks::Text{0, 9}.raw(fields.Bytes().data()));
    while (!t.empty() && (t.back() == ' ' || t.back() == '\0')) t.pop_back();
    return t;
  }

  doc::WorkingCopy fields{"two fields", 18};
  RuledDlg dlg;
};

// "1234567Z" typed into the first field and Tab, its rule answering each way a window's rules
// answer: where they refuse the value (a coded message and the field emptied, a plain message and
// the field emptied, a question answered with the button that corrects it) the keyboard is back in
// that field; where they tidy it and say so, or the user lets their warning pass, it goes on to the
// second field with the value as the rule left it.
TEST_F(LeavingAField, TheKeyboardStaysWhereTheRulesRefuseTheValueAndGoesOnWhereTheyKeepIt) {
  struct Case {
    const char* rule;
    std::deque<int> answers;  // the user's answers to the coded messages
    std::function<void()> run;
    int keyboard;       // where the keyboard is once the rule has answered
    const char* value;  // what the first field holds then
  };
  const auto coded = [this](const char* code) { ui::ShowMessage(&dlg, QString::fromLatin1(code), platform::kIconExclamation); };
  const Case cases[] = {
      {"a coded message, the field emptied", {}, [&] { coded("WIN004"); Store("         "); }, kFirst, ""},
      {"a plain message, the field emptied", {},
       [&] {
         ui::ShowPlain(&dlg, QStringLiteral("Dos campos"), QStringLiteral("El NIF no es correcto."), platform::kIconExclamation);
         Store("         ");
       },
       kFirst, ""},
      {"a question answered to correct it", {kAnsCorregir}, [&] { coded("100P006"); }, kFirst, "1234567Z"},
      {"a word of the NIF completed with its leading zero", {},
       [&] {
         ui::ShowMessage(&dlg, QString(), platform::kIconAsterisk, QStringLiteral("El NIF se ha completado con su cero inicial."));
         Store("01234567Z");
       },
       kSecond, "01234567Z"},
      {"a question let pass, the NIF completed", {kAnsAceptar}, [&] { coded("100P006"); Store("01234567Z"); }, kSecond,
       "01234567Z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    qxtest::ScriptedMessages user(c.answers);
    Store("         ");
    dlg.rule = {};
    QWidget* first = dlg.GetDlgItem(kFirst);
    first->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(qxtest::WaitUntil([&] { return first->hasFocus(); }));
    dlg.rule = c.run;
    EXPECT_TRUE(qxtest::TypeAtFocus(QStringLiteral("1234567Z\t")));
    qxtest::DeliverQueued();
    dlg.rule = {};
    EXPECT_EQ(ui::ControlId(QApplication::focusWidget()), c.keyboard) << "the keyboard once the rule has answered";
    EXPECT_EQ(First(), c.value) << "the first field's value";
  }
}

}  // namespace
