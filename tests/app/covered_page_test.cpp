// A window that covers the page while one of its boxes is open (the trial copy, the print's and the
// filing's dialogs cancelled, the findings window, the help, the program's information window):
// once it closes, the box's editor lies over the box it edits, in view, with the keyboard, and what
// the user types next is stored in the box the screen shows it over. Both forms; a box far down
// page 1, the holders' table at the foot of form 100's page 2.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QRect>
#include <QTest>
#include <QWindow>

#include <functional>
#include <string>

#include "app/declaration_document.h"
#include "app/main_frame.h"
#include "forms/page_positions.h"
#include "forms/print/trial_preview.h"
#include "platform/help.h"
#include "support/bound_box.h"
#include "support/focus_typist.h"
#include "support/modal_driver.h"
#include "support/wait.h"
#include "support/window_manager.h"
#include "page_clicks.h"
#include "typed_steps.h"
#include "ui/box_field.h"
#include "ui/edit_ex.h"

namespace apptest::covered_page {
namespace {

using namespace apptest::typed;

platform::HelpViewer* HelpOnScreen() {
  for (QWidget* w : QApplication::allWidgets())
    if (auto* h = qobject_cast<platform::HelpViewer*>(w); h && h->isVisible()) return h;
  return nullptr;
}

class CoveredPage : public TypedReturnTest {
 protected:
  struct Cover {
    const char* name;
    void (CoveredPage::*open)();
  };

  // The trial copy shown, then closed with its close button.
  void Preview() {
    ASSERT_TRUE(TriggerCommand(*program->MainFrame(), app::ID_FILE_PRINT_PREVIEW));
    const QPointer<forms::CPrevista> preview(Current()->Preview());
    ASSERT_TRUE(preview && preview->PreviewView());
    ASSERT_TRUE(qxtest::WaitUntil([&] { return preview && preview->isVisible(); }));
    qxtest::MouseClick(preview->PreviewView()->CloseButton());
    ASSERT_TRUE(qxtest::WaitUntil([&] { return !preview || !preview->isVisible(); }));
  }
  // Command `id`, each window it opens closed with Escape as it comes.
  void Escaped(int id) {
    bool came = false;
    Answering([&] { ASSERT_TRUE(TriggerCommand(*program->MainFrame(), id)); },
              [&](QWidget& m) {
                came = true;
                Front(m);
                QTest::keyClick(m.focusWidget() ? m.focusWidget() : &m, Qt::Key_Escape);
              },
              [] { return true; });
    EXPECT_TRUE(came) << "no window came for command " << id;
  }
  void PrintCancelled() { Escaped(app::ID_FILE_PRINT); }
  void FilingCancelled() { Escaped(app::ID_FILE_SEND); }
  void Findings() { Escaped(app::ID_ERRORS); }
  void About() { Escaped(app::ID_APP_ABOUT); }
  // F1 in the box, then the help's close button.
  void Help() {
    QTest::keyClick(Page()->Editor(), Qt::Key_F1);
    const QPointer<platform::HelpViewer> help(HelpOnScreen());
    ASSERT_TRUE(help) << "no help";
    qxtest::MouseClick(help->CloseButton());
    ASSERT_TRUE(qxtest::WaitUntil([&] { return !help || !help->isVisible(); }));
  }

  static constexpr Cover kCovers[] = {
      {"the trial copy", &CoveredPage::Preview},
      {"the print cancelled", &CoveredPage::PrintCancelled},
      {"the filing cancelled", &CoveredPage::FilingCancelled},
      {"the findings window", &CoveredPage::Findings},
      {"the help", &CoveredPage::Help},
      {"the information window", &CoveredPage::About},
  };

  // Box `position` of the page shown clicked, then each window of kCovers opened over the page and
  // closed: the editor is on its box, in view, with the keyboard; `keys` typed and Tab are stored
  // in the box drawn under the editor, which `stored` judges. At each pace of qxtest::Paces.
  void EveryCoverOn(int position, const QString& keys, const std::function<void(const std::string&)>& stored) {
    for (const int pace : qxtest::Paces())
      for (const Cover& cover : kCovers) {
        SCOPED_TRACE(testing::Message() << "box " << position << ", " << cover.name << ", " << pace << " ms a key");
        ClickBox(position);
        (this->*cover.open)();
        qxtest::DeliverQueued();
        forms::CFormView* page = Page();
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(qxtest::WaitUntil([&] { return page->Editor() && page->Editor()->isVisible(); },
                                      [&] { return !page->JumpPending(); }))
            << "no editor once the window closed";
        CEditEx* editor = page->Editor();
        ASSERT_EQ(page->EditedBox(), position - 1) << "the editor left its box";
        const QRect box = page->GetBox(position - 1)->Area().translated(-page->ScrollPosition());
        const QRect at = editor->geometry();
        EXPECT_TRUE(box.contains(at.center())) << "the editor at y " << at.y() << ", its box at y " << box.y();
        EXPECT_TRUE(page->viewport()->rect().contains(at)) << "the box out of view";
        const int under = page->HitTestBox(at.center());
        ASSERT_GE(under, 0) << "no box under the editor";
        Front(*page);
        ASSERT_TRUE(qxtest::WaitUntil([&] { return QApplication::focusWidget() == editor; },
                                      [] { return qxtest::ScreenSettled(); }))
            << "the keyboard is not in the editor: " << qxtest::KeyboardSeen();
        EXPECT_EQ(under, position - 1) << "box " << under + 1 << " drawn under the editor of box " << position;
        EXPECT_TRUE(qxtest::TypeAtPace(keys + QStringLiteral("\t"), pace));
        qxtest::DeliverQueued();
        stored(qxtest::BoundText(*page->GetBox(under)));
      }
  }
};

// The place of the signature on page 1 ("Lugar"), far down the page; the holders' table at the
// foot of page 2.
TEST_F(CoveredPage, TheEditorOfAnIncomeTaxReturnComesBackOnItsBox) {
  OpenSingleMan();
  TypeInBox(forms::boxes::ORD001::LUGARDECLP, QStringLiteral("ALACANT"));
  EveryCoverOn(forms::boxes::ORD001::LUGARDECLP, QStringLiteral("ELX"),
               [](const std::string& text) { EXPECT_NE(text.find("ELX"), std::string::npos) << text; });
  GoToPage(2);
  EveryCoverOn(57, QStringLiteral("D"), [](const std::string& holder) { EXPECT_FALSE(holder.empty()); });
}

// The place of the signature on form 714's page 1.
TEST_F(CoveredPage, TheEditorOfAWealthTaxReturnComesBackOnItsBox) {
  OpenNew(QStringLiteral("GARCIA LOPEZ, MARIA"), true);
  ASSERT_NE(Page(), nullptr);
  TypeInBox(40, QStringLiteral("ALACANT"));
  EveryCoverOn(40, QStringLiteral("ELX"),
               [](const std::string& text) { EXPECT_NE(text.find("ELX"), std::string::npos) << text; });
}

// A click on a box that another program's window lies over reaches that window, not the page:
// the page's click helper fails, naming the box, and the box stays as it was.
TEST_F(CoveredPage, AClickOnABoxAnotherWindowLiesOverIsNotTheBoxs) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "only the X server stacks windows";
  OpenNew(QStringLiteral("GARCIA LOPEZ, MARIA"), true);
  forms::CFormView* page = Page();
  ASSERT_NE(page, nullptr);
  ClickBox(40);
  // Over the box as the page shows it scrolled to it, as the click scrolls it again; the editor
  // moved on to the next box.
  const QRect shown = page->GetBox(39)->Area().translated(-page->ScrollPosition());
  ASSERT_TRUE(qxtest::TypeAtFocus(QStringLiteral("\t")));
  const int next = page->EditedBox();
  ASSERT_NE(next, 39);
  QWidget cover(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
  cover.setGeometry(QRect(page->viewport()->mapToGlobal(shown.topLeft()), shown.size()).adjusted(-4, -4, 4, 4));
  cover.show();
  ASSERT_TRUE(qxtest::WaitUntil([&] { return cover.windowHandle() && cover.windowHandle()->isExposed(); }));
  const testing::AssertionResult clicked = qxtest::ClickPageBox(*page, 39);
  EXPECT_FALSE(clicked);
  EXPECT_NE(std::string(clicked.message()).find("box 40: the click on"), std::string::npos) << clicked.message();
  qxtest::DeliverQueued();
  EXPECT_EQ(page->EditedBox(), next) << "the box the click never reached was opened";
}

}  // namespace
}  // namespace apptest::covered_page
