// Alt with a letter is its window's shortcut, taken on the program's one road: the application's
// filter (`ui::AltCharacters`, set here as the program's assembly sets it) sees the key before any
// editor and before Qt's own shortcuts. The button whose caption underlines the letter is pressed
// and the editor types nothing; a letter that no control answers does nothing. The keys come both
// ways a window gets them: in the active window (the shortcut override first, then the key) and in
// a window that does not have the keyboard (the key alone, past the shortcuts Qt answers only in
// the active window).
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <string>

#include "support/wait.h"
#include "support/window_manager.h"
#include "ui/alt_keys.h"
#include "ui/controls/calculator_dlg.h"
#include "ui/controls/profile_store.h"
#include "ui/date_edit.h"
#include "ui/double_edit.h"
#include "ui/edit_ex.h"
#include "ui/grid/rejilla_ctrl.h"
#include "ui/multiline_edit.h"
#include "ui/text_edits.h"

namespace {

// How a key reaches the editor: in the active window, where Qt first offers it to its shortcuts,
// or in a window that does not have the keyboard, to whose focus the window system hands the key.
enum class AltWindow { Active, WithoutKeyboard };
AltWindow g_altWindow = AltWindow::Active;

// Alt with `key` pressed in `w`'s window, as `g_altWindow` says.
void AltKeyTo(QWidget* w, Qt::Key key) {
  const QString text(QChar(key).toLower());
  if (g_altWindow == AltWindow::Active) {
    QTest::keyClick(w, key, Qt::AltModifier);
    return;
  }
  QKeyEvent press(QEvent::KeyPress, key, Qt::AltModifier, text);
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::AltModifier, text);
  QApplication::sendEvent(w, &release);
}

// The program's filter set for each test, and the keys of both kinds of window.
class AltKeys : public ::testing::TestWithParam<AltWindow> {
 protected:
  void SetUp() override { g_altWindow = GetParam(); }
  // Shows `w` with the keyboard as the window says.
  static void Show(QWidget& w) {
    w.show();
    if (g_altWindow == AltWindow::Active) {
      qxtest::GiveKeyboard(&w);
      ASSERT_TRUE(qxtest::WaitActive(&w));
    } else {
      qxtest::TakeKeyboard();
      ASSERT_TRUE(qxtest::WaitUntil([] { return QApplication::activeWindow() == nullptr; }));
    }
  }
  ui::AltCharacters altCharacters;
};

QString AltKeysShown(const QWidget* w) {
  if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
  if (auto* t = qobject_cast<const QPlainTextEdit*>(w)) return t->toPlainText();
  return {};
}

// A window with the button "Guardar" (Alt+G) and `field`, the focus in the field.
struct AltKeysWindow {
  QWidget window;
  QPushButton* save = new QPushButton(QStringLiteral("&Guardar"), &window);
  QWidget* field = nullptr;
  explicit AltKeysWindow(const std::function<QWidget*(QWidget*)>& make) {
    auto* layout = new QVBoxLayout(&window);
    field = make(&window);
    layout->addWidget(field);
    layout->addWidget(save);
    field->setFocus();
  }
};

TEST_P(AltKeys, AnEditorTypesNoAltLetterAndPressesItsWindowsButton) {
  const struct {
    const char* editor;
    std::function<QWidget*(QWidget*)> make;
  } cases[] = {
      {"text", [](QWidget* p) { auto* e = new CEditEx(10, p); e->setText(QStringLiteral("PABLO")); return e; }},
      {"letters", [](QWidget* p) { return new CAlfaEdit(10, p); }},
      {"date", [](QWidget* p) { auto* e = new CDateEdit(8, p); e->setText(QStringLiteral("01012000")); return e; }},
      {"amount", [](QWidget* p) { auto* e = new CDoubleEdit(12, 2, p); e->setText(QStringLiteral("12,5")); return e; }},
      {"text box", [](QWidget* p) { return new CMultiLineEdit(40, p); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.editor);
    AltKeysWindow w(c.make);
    Show(w.window);
    QSignalSpy pressed(w.save, &QAbstractButton::clicked);
    const QString before = AltKeysShown(w.field);
    AltKeyTo(w.field, Qt::Key_G);
    // A letter typed in place of the press: no press comes, and the wait is not worth it.
    if (AltKeysShown(w.field) != before) {
      ADD_FAILURE() << "Alt+G typed: " << AltKeysShown(w.field).toStdString();
      continue;
    }
    EXPECT_TRUE(qxtest::WaitUntil([&] { return pressed.count() == 1; }, qxtest::OnlyQueued))
        << "Alt+G did not press Guardar";
    // No control answers Z.
    AltKeyTo(w.field, Qt::Key_Z);
    qxtest::DeliverQueued();
    EXPECT_EQ(AltKeysShown(w.field).toStdString(), before.toStdString()) << "Alt+Z typed";
    EXPECT_EQ(pressed.count(), 1);
  }
}

// The grid opens no cell on an Alt letter, and its open cell types none.
TEST_P(AltKeys, TheGridOpensNoCellAndItsCellTypesNoAltLetter) {
  AltKeysWindow w([](QWidget* p) {
    auto* g = new qx::grid::CRejillaCtrl(p, 5, 3, 1, 1);
    for (int r = 0; r < 5; ++r)
      for (int c = 0; c < 3; ++c) g->SetItemText(r, c, QStringLiteral("r%1c%2").arg(r).arg(c));
    g->setMinimumSize(300, 150);
    return g;
  });
  Show(w.window);
  auto* grid = static_cast<qx::grid::CRejillaCtrl*>(w.field);
  grid->SetFocusCell(2, 1);
  QSignalSpy pressed(w.save, &QAbstractButton::clicked);
  AltKeyTo(grid, Qt::Key_G);
  ASSERT_EQ(grid->GetCellEditor(), nullptr) << "Alt+G opened the cell";
  EXPECT_TRUE(qxtest::WaitUntil([&] { return pressed.count() == 1; }, qxtest::OnlyQueued));
  QTest::keyClick(grid, Qt::Key_7);
  QWidget* cell = grid->GetCellEditor();
  ASSERT_NE(cell, nullptr);
  AltKeyTo(cell, Qt::Key_G);
  ASSERT_EQ(AltKeysShown(cell).toStdString(), "7");
  EXPECT_TRUE(qxtest::WaitUntil([&] { return pressed.count() == 2; }, qxtest::OnlyQueued));
}

// The calculator's display takes no Alt digit for its key; Alt+S is "Salir".
TEST_P(AltKeys, TheCalculatorPressesNoKeyForAnAltDigitAndLeavesWithAltS) {
  struct Profile {
    Profile() { ui::controls::SetActiveProfile(&store); }
    ~Profile() { ui::controls::SetActiveProfile(nullptr); }
    ui::controls::MemoryProfileStore store;
  } profile;
  CCalculadoraDlg dlg;
  Show(dlg);
  const QString before = dlg.Display()->text();
  AltKeyTo(dlg.Display(), Qt::Key_1);
  ASSERT_EQ(dlg.Display()->text().toStdString(), before.toStdString()) << "Alt+1 pressed the key 1";
  QSignalSpy pressed(dlg.Button(CCalculadoraDlg::IDC_EXIT), &QAbstractButton::clicked);
  AltKeyTo(dlg.Display(), Qt::Key_S);
  EXPECT_TRUE(qxtest::WaitUntil([&] { return pressed.count() == 1; }, qxtest::OnlyQueued));
}

// A key is an Alt character only with Alt alone and a character: arrows, Ctrl+Alt (AltGr on some
// keyboards) and plain letters are not.
INSTANTIATE_TEST_SUITE_P(BothWindows, AltKeys, ::testing::Values(AltWindow::Active, AltWindow::WithoutKeyboard),
                         [](const auto& info) { return info.param == AltWindow::Active ? "Active" : "WithoutKeyboard"; });

TEST(AltKeyEvents, OnlyAltWithACharacterIsAnAltCharacter) {
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    const char* text;
    int expected;
  } cases[] = {
      {Qt::Key_G, Qt::AltModifier, "g", Qt::Key_G},
      {Qt::Key_G, Qt::AltModifier | Qt::ShiftModifier, "G", Qt::Key_G},
      {Qt::Key_Ntilde, Qt::AltModifier, "ñ", Qt::Key_Ntilde},
      {Qt::Key_G, Qt::NoModifier, "g", 0},
      {Qt::Key_G, Qt::ControlModifier | Qt::AltModifier, "g", 0},
      {Qt::Key_Down, Qt::AltModifier, "", 0},
      {Qt::Key_F4, Qt::AltModifier, "", 0},
  };
  for (const auto& c : cases) {
    const QKeyEvent e(QEvent::KeyPress, c.key, c.mods, QString::fromUtf8(c.text));
    EXPECT_EQ(ui::AltCharacterKey(e), c.expected) << c.key << " " << c.mods.toInt();
    // Offered to the shortcuts first, the key is the same.
    const QKeyEvent offered(QEvent::ShortcutOverride, c.key, c.mods, QString::fromUtf8(c.text));
    EXPECT_EQ(ui::AltCharacterKey(offered), c.expected) << c.key << " " << c.mods.toInt();
  }
}

}  // namespace
