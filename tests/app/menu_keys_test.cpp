// The menus on the keyboard: every accelerator the menus show does its command from a page's box,
// where the box would otherwise take the key for itself (Ctrl+A selecting its text), and the edit
// keys edit the box; a declaration's filing, personal and family data and results summary are
// reached with Alt and the letters of their menu and item.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "annex/resumen_declaraciones_dlg.h"
#include "app/main_frame.h"
#include "app/program_assembly.h"
#include "blocks/form714.h"
#include "data/store/store.h"
#include "forms/filing/filing_dialogs.h"
#include "forms/page_positions.h"
#include "forms/print/member_selection_dlg.h"
#include "forms/view/goto_page_dlg.h"
#include "support/focus_typist.h"
#include "support/wait.h"
#include "support/window_manager.h"
#include "typed_steps.h"
#include "ui/avisos_errores_dlg.h"
#include "ui/controls/calculator_dlg.h"
#include "ui/message_dlg.h"
#include "ui/store/store_dialogs.h"
#include "wizards/datos_fam.h"

namespace apptest::menukeys {
namespace {

using namespace apptest::typed;
using T = qxtest::FocusTypist;

// The windows a key may open, by what the user sees.
std::string WindowName(QWidget& w) {
  if (dynamic_cast<ui::store_dlg::CIndiceDeclaracionesDlg*>(&w)) return "the index";
  if (dynamic_cast<forms::CIrPaginaDlg*>(&w)) return "go to page";
  if (dynamic_cast<CCalculadoraDlg*>(&w)) return "the calculator";
  if (dynamic_cast<forms::CSeleccionDeclaracionImprimirDlg*>(&w)) return "the member to file";
  if (dynamic_cast<checks::CAvisosErroresDlg*>(&w)) return "the findings";
  if (dynamic_cast<forms::CDlgInternet*>(&w)) return "the filing file";
  if (dynamic_cast<famwiz::CDatosFam*>(&w)) return "the family data";
  if (dynamic_cast<CResumenDeclaracionesDlg*>(&w)) return "the results summary";
  if (qobject_cast<QMessageBox*>(&w) || dynamic_cast<CMessageDlg*>(&w)) return "a question";
  return w.metaObject()->className();
}

// The windows that came, in order; each left as its Cancel leaves it, a question answered with
// its default button.
struct Windows {
  std::vector<std::string> seen;
  void Answer(QWidget& w) {
    seen.push_back(WindowName(w));
    if (auto* box = qobject_cast<QMessageBox*>(&w); box && box->defaultButton()) {
      qxtest::HandClick(box->defaultButton());
      return;
    }
    if (auto* d = qobject_cast<QDialog*>(&w)) d->reject();
  }
  // What came but the questions on the way.
  std::vector<std::string> Opened() const {
    std::vector<std::string> out;
    for (const std::string& s : seen)
      if (s != "a question") out.push_back(s);
    return out;
  }
};

std::string Joined(const std::vector<std::string>& v) {
  std::string out;
  for (const std::string& s : v) out += (out.empty() ? "" : ", ") + s;
  return "[" + out + "]";
}

// ---------------------------------------------------------------- accelerators

// What a key does, judged once pressed: the windows it opened (the index, go to page, the
// calculator) or what became of the box's "GARCIA" and of the clipboard.
enum class Outcome { Windows, Saved, Copied, Cut, Pasted, Undone };

struct AcceleratorCase {
  const char* name;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  std::vector<std::string> opens;
  Outcome outcome = Outcome::Windows;
};

void PrintTo(const AcceleratorCase& c, std::ostream* os) { *os << c.name; }

const AcceleratorCase kAccelerators[] = {
    {"CtrlA", Qt::Key_A, Qt::ControlModifier, {"the index"}},
    {"CtrlN", Qt::Key_N, Qt::ControlModifier, {"the index"}},
    {"CtrlI", Qt::Key_I, Qt::ControlModifier, {"go to page"}},
    {"F5", Qt::Key_F5, Qt::NoModifier, {"the calculator"}},
    {"CtrlG", Qt::Key_G, Qt::ControlModifier, {}, Outcome::Saved},
    {"CtrlC", Qt::Key_C, Qt::ControlModifier, {}, Outcome::Copied},
    {"CtrlX", Qt::Key_X, Qt::ControlModifier, {}, Outcome::Cut},
    {"CtrlV", Qt::Key_V, Qt::ControlModifier, {}, Outcome::Pasted},
    {"CtrlZ", Qt::Key_Z, Qt::ControlModifier, {}, Outcome::Undone},
};

class MenuKeys : public TypedReturnTest, public ::testing::WithParamInterface<AcceleratorCase> {};

// A new wealth-tax declaration, "GARCIA" typed into its first surname's box and the keyboard left
// there, its text selected for the edit keys; then the key.
TEST_P(MenuKeys, AnAcceleratorTheMenusShowWorksFromAPageBox) {
  namespace B = forms::boxes::PAT001;
  const AcceleratorCase& c = GetParam();
  OpenNew(QStringLiteral("MENU KEYS"), true);
  ASSERT_NE(Page(), nullptr);
  ClickBox(B::APELLIDO1);
  ASSERT_TRUE(qxtest::TypeAtFocus(QStringLiteral("GARCIA")));
  auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(box, Page()->Editor());
  ASSERT_EQ(box->text().trimmed(), QStringLiteral("GARCIA"));
  const std::string key = Current()->Key();
  QApplication::clipboard()->setText(QStringLiteral("LOPEZ"));
  if (c.outcome == Outcome::Copied || c.outcome == Outcome::Cut || c.outcome == Outcome::Pasted) {
    ASSERT_TRUE(qxtest::TypeAtFocus({T::Plain(Qt::Key_End), T::Plain(Qt::Key_Home, Qt::ShiftModifier)}));
  }

  Windows windows;
  bool pressed = false;
  Answering([&] { pressed = qxtest::TypeAtFocus({T::Plain(c.key, c.modifiers)}); }, [&](QWidget& w) { windows.Answer(w); },
            [&] { return pressed; });
  EXPECT_TRUE(pressed);
  EXPECT_EQ(Joined(windows.Opened()), Joined(c.opens)) << "the windows that came: " << Joined(windows.seen);
  const QString clipboard = QApplication::clipboard()->text();
  switch (c.outcome) {
    case Outcome::Windows:
      break;
    case Outcome::Saved: {
      ASSERT_NE(Current(), nullptr);
      const std::vector<std::uint8_t> stored = assembly->Store().Load(key) ? assembly->Store().Load(key)->block
                                                                            : std::vector<std::uint8_t>{};
      ASSERT_FALSE(stored.empty());
      EXPECT_EQ(f714::personal::Surname1.str(f714::record(stored.data(), f714::Personal)), "GARCIA         ");
      break;
    }
    case Outcome::Copied:
      EXPECT_EQ(clipboard, QStringLiteral("GARCIA"));
      EXPECT_EQ(box->text().trimmed(), QStringLiteral("GARCIA"));
      break;
    case Outcome::Cut:
      EXPECT_EQ(clipboard, QStringLiteral("GARCIA"));
      EXPECT_EQ(box->text().trimmed(), QString());
      break;
    case Outcome::Pasted:
      EXPECT_EQ(box->text().trimmed(), QStringLiteral("LOPEZ"));
      break;
    case Outcome::Undone:
      EXPECT_NE(box->text().trimmed(), QStringLiteral("GARCIA"));
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, MenuKeys, ::testing::ValuesIn(kAccelerators),
                         [](const ::testing::TestParamInfo<AcceleratorCase>& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------- menu letters

struct LetterCase {
  const char* name;
  bool wealthTax;
  Qt::Key menu, item;  // Alt+menu, then the item's letter
  std::vector<std::vector<std::string>> opens;  // the first window that comes: one of these
};

void PrintTo(const LetterCase& c, std::ostream* os) { *os << c.name; }

const LetterCase kLetters[] = {
    {"Form100Filing", false, Qt::Key_A, Qt::Key_T, {{"the member to file"}}},
    {"Form100FamilyData", false, Qt::Key_H, Qt::Key_D, {{"the family data"}}},
    {"Form100Summary", false, Qt::Key_H, Qt::Key_R, {{"the results summary"}}},
    // The findings of a declaration with nothing typed come first, unless it has none.
    {"Form714Filing", true, Qt::Key_A, Qt::Key_T, {{"the findings"}, {"the filing file"}}},
};

class MenuLetters : public TypedReturnTest, public ::testing::WithParamInterface<LetterCase> {};

// From a box of the declaration's first page, Alt and the menu's letter open the menu, and the
// item's letter runs its command: its first window comes.
TEST_P(MenuLetters, AltAndTheLettersRunTheDeclarationsCommand) {
  const LetterCase& c = GetParam();
  if (c.wealthTax) OpenNew(QStringLiteral("MENU LETTERS"), true);
  else OpenSingleMan();
  ASSERT_NE(Page(), nullptr);
  ClickBox(c.wealthTax ? forms::boxes::PAT001::APELLIDO1 : forms::boxes::ORD001::APELLIDO1);
  ASSERT_TRUE(qxtest::PressOnKeyboard(c.menu, Qt::AltModifier));
  ASSERT_TRUE(Settle([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; })) << "no menu opened";
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());

  Windows windows;
  bool pressed = false;
  Answering([&] { QTest::keyClick(menu, c.item); pressed = true; }, [&](QWidget& w) { windows.Answer(w); },
            [&] { return pressed; });
  if (QApplication::activePopupWidget()) QApplication::activePopupWidget()->close();
  ASSERT_FALSE(windows.seen.empty()) << "the item's letter ran nothing";
  const std::vector<std::string> first{windows.seen.front()};
  EXPECT_NE(std::find(c.opens.begin(), c.opens.end(), first), c.opens.end()) << "the windows that came: " << Joined(windows.seen);
}

INSTANTIATE_TEST_SUITE_P(Commands, MenuLetters, ::testing::ValuesIn(kLetters),
                         [](const ::testing::TestParamInfo<LetterCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace apptest::menukeys
