// The keyboard handed on to the window left when a dialog goes: also when the dialog closes before
// the window system ever gave it the keyboard, after the window under it had already lost it (the
// server moves the focus to a new window before the toolkit hears of it). No window is then
// deactivated as it goes, so only the dialog's hiding can say where the keys are to go.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <string>

#include "support/focus_typist.h"
#include "support/wait.h"
#include "ui/keyboard_focus.h"

namespace {

TEST(KeyboardHandOn, ADialogClosedBeforeItHadTheKeyboardHandsItToTheWindowUnder) {
  ui::KeyboardToWindowLeft handOn;
  QWidget main;
  auto* field = new QLineEdit(&main);
  (new QVBoxLayout(&main))->addWidget(field);
  main.show();
  main.activateWindow();
  ASSERT_TRUE(qxtest::WaitActive(&main));
  field->setFocus();

  auto* dialog = new QDialog(&main);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setAttribute(Qt::WA_ShowWithoutActivating);
  dialog->show();
  // The server has taken the keyboard from the main window for the dialog, which closes before it
  // is told it has it.
  QApplication::setActiveWindow(nullptr);
  ASSERT_EQ(QApplication::activeWindow(), nullptr);
  const QPointer<QDialog> closing(dialog);
  dialog->close();

  // The hand-on is queued as the dialog hides, before its deletion: once it is deleted and what
  // is queued delivered, no window will take the keyboard any more.
  ASSERT_TRUE(qxtest::WaitUntil([&] { return QApplication::activeWindow() == &main; }, [&] { return !closing; },
                                [] { return std::string("the keyboard stayed with no window"); }));
  EXPECT_TRUE(qxtest::TypeAtFocus(QStringLiteral("12")));
  EXPECT_EQ(field->text(), QStringLiteral("12"));
}

}  // namespace
