// Where the program's windows open, under a window manager (on the X list) and without: each opens
// with its frame centred over the frame of the window that opened it (the main window for a page's
// dialogs and the declarations' index, the dialog for what a dialog opens), moved no further than
// needed to lie whole on the screen, and in the same place when it is opened again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QAbstractButton>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include "annex/divid6_dlg.h"
#include "annex/epigrafe_dlg.h"
#include "annex/inrega6_dlg.h"
#include "annex/rdto_trabajo_dlg.h"
#include "app/main_frame.h"
#include "app_fixture.h"
#include "platform/help.h"
#include "platform/strings.h"
#include "support/focus_typist.h"
#include "support/modal_driver.h"
#include "support/wait.h"
#include "support/window_manager.h"
#include "support/window_place.h"
#include "typed_steps.h"
#include "ui/dialog_template.h"
#include "ui/edit_ex.h"
#include "ui/message_dlg.h"
#include "data/store/index_controller.h"
#include "ui/store/store_dialogs.h"
#include "wizards/datos_fam.h"

namespace apptest::window_places {
namespace {

using namespace apptest::typed;
using Wizard = famwiz::CDatosFam;

using qxtest::OverOwner;
using qxtest::PlaceProblem;

class WindowPlaces : public TypedReturnTest {
 protected:
  QWidget& MainWindow() { return *program->MainFrame(); }
  // A single man's return made as the user makes it.
  void MakeReturn() {
    Answering([this] { StartProgram(); },
              [&](QWidget& m) {
                Answer(m, QStringLiteral("GARCIA LOPEZ, MARIA"), false, [](Wizard& w) {
                  ClickAndType(w.PersonalPage(), famwiz::CDatosFam1::kDeclNif, QStringLiteral("12345678Z"));
                  ClickAndType(w.PersonalPage(), famwiz::CDatosFam1::kDeclBirth, QStringLiteral("15061970"));
                  w.SetActivePage(Wizard::kAdditionalPage);
                  QCoreApplication::processEvents();
                  ClickMark(w.AdditionalPage(), famwiz::CDatosFam2::MarkId(f100::family_wizard::kMale, 2));
                });
              },
              [this] { return Page() != nullptr; });
    ASSERT_NE(Page(), nullptr);
  }
  // The dialog `T` that F7 opens on box `position` of the page shown, twice: each time over the
  // main window, then `inside` (when given) and Cancel.
  template <class T>
  void TwiceOverThePage(int position, const std::string& name, const std::function<void(T&)>& inside = {}) {
    for (int time = 1; time <= 2; ++time) {
      SCOPED_TRACE(name + ", opened " + (time == 1 ? "first" : "again"));
      ClickBox(position);
      qxtest::ModalDriver drive;
      drive.Expect<T>(name, [&](T& d) {
        EXPECT_TRUE(OverOwner(d, MainWindow()));
        if (inside) inside(d);
        Press(d, Plain(platform::LoadString(ui::kStrCancelButton)));
      });
      QTest::keyClick(Page()->Editor(), Qt::Key_F7);
      EXPECT_TRUE(qxtest::DriveUntilDone(drive)) << name << ": " << drive.Next();
      ASSERT_TRUE(Settle([this] { return !QApplication::activeModalWidget() && Page(); }));
    }
  }
};

// Page 2's wages, interest and dividends dialogs (F7), and the help asked for in the dividends'
// once the user has moved that dialog aside: over the dialog, not the main window.
TEST_F(WindowPlaces, APagesDialogsOpenOverTheMainWindowAndTheirHelpOverThem) {
  MakeReturn();
  GoToPage(2);
  TwiceOverThePage<CRdtoTrabajoDlg>(3, "the wages' dialog");
  TwiceOverThePage<CInrega6Dlg>(16, "the interest dialog");
  TwiceOverThePage<CDivid6Dlg>(17, "the dividends' dialog", [](CDivid6Dlg& d) {
    // Moved by the user up and left, as far as the help still fits around it.
    const QRect area = d.screen()->availableGeometry();
    // Once it stands framed where it opened, as the user sees it before moving it.
    ASSERT_TRUE(qxtest::WaitUntil([&] { return qxtest::ScreenSettled() && d.frameGeometry().contains(d.geometry()); }));
    d.move(area.left() + 150, area.top() + 60);
    ASSERT_TRUE(qxtest::WaitUntil([&] { return d.frameGeometry().topLeft() == QPoint(area.left() + 150, area.top() + 60); },
                                  [] { return qxtest::ScreenSettled(); },
                                  [&] { return "the dialog stands at " + qxtest::RectText(d.frameGeometry()); }));
    for (int time = 1; time <= 2; ++time) {
      Front(d);
      QWidget* field = nullptr;
      for (CEditEx* e : d.findChildren<CEditEx*>())
        if (!field && e->isVisible() && e->isEnabled()) field = e;
      ASSERT_NE(field, nullptr);
      ASSERT_TRUE(qxtest::ClickGivesKeyboard(field));
      qxtest::HandClick(field, qxtest::TextEnd(field));
      EXPECT_TRUE(qxtest::TypeAtFocus({qxtest::FocusTypist::Plain(Qt::Key_F1)}));
      platform::HelpViewer* help = platform::HelpViewer::Instance();
      ASSERT_TRUE(qxtest::WaitUntil([&] { return help->isVisible(); }, qxtest::OnlyQueued)) << "no help";
      EXPECT_TRUE(OverOwner(*help, d)) << "the help, opened " << (time == 1 ? "first" : "again");
      help->close();
      ASSERT_TRUE(qxtest::WaitUntil([&] { return !help->isVisible(); }, qxtest::OnlyQueued));
    }
  });
}

// Page 3's heading dialog (F7 on box 8, the declarant's professional activity), which drops its long
// list from where it stands, opens over the main window as the others do.
TEST_F(WindowPlaces, TheHeadingDialogOpensOverTheMainWindow) {
  MakeReturn();
  GoToPage(3);
  TypeInBox(4, QStringLiteral("D"));
  TypeInBox(5, QStringLiteral("5"));
  TypeInBox(6, QStringLiteral("X"));
  TwiceOverThePage<CEpigrafeDlg>(8, "the heading dialog");
}

// The declarations' index opened with Ctrl+A once the return is closed, twice.
TEST_F(WindowPlaces, TheDeclarationsIndexOpensOverTheMainWindowEachTime) {
  MakeReturn();
  Answering([this] { EXPECT_TRUE(TriggerCommand(*program->MainFrame(), app::ID_FILE_CLOSE)); },
            [](QWidget& m) {
              if (auto* msg = dynamic_cast<CMessageDlg*>(&m)) return Press(*msg, OkCaption());
              // Its changes are not kept.
              if (auto* box = qobject_cast<QMessageBox*>(&m)) Press(*box, QStringLiteral("No"));
            },
            [this] { return Current() == nullptr; });
  ASSERT_EQ(Current(), nullptr);
  for (int time = 1; time <= 2; ++time) {
    SCOPED_TRACE(time == 1 ? "Ctrl+A" : "Ctrl+A again");
    qxtest::ModalDriver drive;
    drive.Expect<ui::store_dlg::CIndiceDeclaracionesDlg>("the index", [&](ui::store_dlg::CIndiceDeclaracionesDlg& d) {
      EXPECT_TRUE(OverOwner(d, MainWindow()));
      Front(d);
      qxtest::HandClick(Control(d, store::index_id::kCancelar));
    });
    Front(MainWindow());
    EXPECT_TRUE(qxtest::PressOnKeyboard(Qt::Key_A, Qt::ControlModifier));
    EXPECT_TRUE(qxtest::DriveUntilDone(drive)) << drive.Next();
    ASSERT_TRUE(Settle([] { return !QApplication::activeModalWidget(); }));
  }
}

}  // namespace
}  // namespace apptest::window_places
